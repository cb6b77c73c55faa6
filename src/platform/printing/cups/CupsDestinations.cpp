/*
 * Lists the scheduler's destinations in one conversation, under `patience`, as "queue" or
 * "queue/instance" names in libcups' order. The libcups array is freed before the list is
 * returned.
 */
#include "platform/printing/cups/CupsDestinations.h"

#include <cups/cups.h>

#include "platform/printing/cups/CupsDestination.h"

namespace ostrelin::platform::printing::cups {

SchedulerReply<CupsDestinationList> ReadCupsDestinations(
    const CupsScheduler& scheduler, std::optional<SchedulerPatience> patience) {
    return scheduler.Ask<CupsDestinationList>(
        [](const Conversation& conversation) {
            CupsDestinationList list;
            cups_dest_t* dests = nullptr;
            const int count = cupsGetDests2(conversation.Http(), &dests);
            for (int index = 0; index < count; ++index) {
                const cups_dest_t& dest = dests[index];
                std::string name = DestinationName(dest);
                // Only the first entry flagged as default is kept. An empty DefaultName therefore
                // means that no entry was flagged.
                if (dest.is_default != 0 && list.DefaultName.empty()) {
                    list.DefaultName = name;
                }
                list.Names.push_back(std::move(name));
            }
            cupsFreeDests(count, dests);
            return list;
        },
        patience);
}

}  // namespace ostrelin::platform::printing::cups
