#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printing/PrinterDriver.h"
#include "platform/printing/cups/CupsDestination.h"
#include "platform/printing/cups/CupsScheduler.h"

namespace ostrelin::platform::printing::cups {

// The names of the temporary files a document is written into before it is submitted.
inline constexpr std::string_view kJobFilePattern = "ostrelin-job-*.pdf";

// Told of every job a destination took whole: its printer, job id and title.
using JobTaken = std::function<void(const std::string&, int, const std::string&)>;

// The driver of the destination `found` describes (with its capabilities): each document is
// drawn into a PDF and submitted through `scheduler`, which must outlive the driver, as one job
// when it ends; `taken` (may be empty) hears of it then.
std::unique_ptr<PrinterDriver> MakeCupsPrinterDriver(const CupsScheduler& scheduler,
                                                     const DestinationLookup& found,
                                                     JobTaken taken);

}  // namespace ostrelin::platform::printing::cups
