#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/printing/cups/CupsScheduler.h"

namespace ostrelin::platform::printing::cups {

// The scheduler's destinations at one moment.
struct CupsDestinationList {
    std::vector<std::string> Names;  // "queue" or "queue/instance", in libcups' order
    std::string DefaultName;         // empty when CUPS has no default destination
};

// Asks the scheduler for its destinations, giving it `patience` (the scheduler's own when none).
SchedulerReply<CupsDestinationList> ReadCupsDestinations(
    const CupsScheduler& scheduler, std::optional<SchedulerPatience> patience = {});

}  // namespace ostrelin::platform::printing::cups
