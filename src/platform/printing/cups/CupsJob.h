#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/printing/cups/CupsDestination.h"
#include "platform/printing/cups/CupsScheduler.h"

namespace ostrelin::platform::printing::cups {

// Submits the PDF file `pdf` to `destination` as one job named `title` with the given job
// attributes, and checks at the scheduler that the job holds the whole document; returns the
// job's id. Throws ostrelin::Error naming the printer when the job cannot be handed on whole: the scheduler not answering, the queue
// gone or not accepting jobs, the job refused, the document cut on the way. A job the scheduler
// was left with then is cancelled there when it still answers. Never submits twice.
int SubmitPdfJob(const CupsScheduler& scheduler,
                 std::shared_ptr<const CupsDestination> destination, const std::string& title,
                 const std::vector<std::pair<std::string, std::string>>& options,
                 const std::filesystem::path& pdf);

}  // namespace ostrelin::platform::printing::cups
