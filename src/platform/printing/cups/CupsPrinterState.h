#pragma once

#include <chrono>
#include <string>

#include "platform/printing/PrinterState.h"
#include "platform/printing/cups/CupsFollowedJobs.h"

namespace ostrelin::platform::printing::cups {

// Asks the scheduler for the state of queue `name` ("queue" or "queue/instance"), or of its
// default destination for an empty name, on a connection of its own that gives up after
// `timeout`. Asked for the default, a scheduler without one gives an empty Printer. On the same
// connection it asks how each of the `followed` jobs is doing, lets go of those that ended and
// tells those in trouble, whichever queue they went to; the jobs it could not ask about stay.
PrinterState AskPrinterState(const std::string& name, std::chrono::milliseconds timeout,
                             CupsFollowedJobs& followed);

}  // namespace ostrelin::platform::printing::cups
