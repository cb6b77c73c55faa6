/*
 * Looks up one CUPS destination by name and wraps a copy of it, together with its IPP information,
 * in a CupsDestination that frees both when destroyed. LookUpDestination does its work in a single
 * scheduler conversation: it lists the destinations, picks the named one or the default, copies
 * its information and reads its capabilities, reporting progress after each network step. The file
 * also builds the user-facing Czech messages about a printer. Each message names the printer, or
 * the default printer when the name is empty.
 */
#include "platform/printing/cups/CupsDestination.h"

#include <string_view>

namespace ostrelin::platform::printing::cups {

namespace {

// Owns the array that cupsGetDests2 allocates.
class DestArray {
  public:
    explicit DestArray(http_t* http) : count_(cupsGetDests2(http, &dests_)) {}
    ~DestArray() { cupsFreeDests(count_, dests_); }
    DestArray(const DestArray&) = delete;
    DestArray& operator=(const DestArray&) = delete;

    int Count() const { return count_; }
    cups_dest_t* Items() const { return dests_; }

  private:
    // This member is declared before count_ so that its null initialiser runs first, before
    // count_'s initialiser fills it through cupsGetDests2. In the reverse order, the null would
    // overwrite the returned array.
    cups_dest_t* dests_ = nullptr;
    int count_ = 0;
};

// An empty name picks the first entry flagged as default, or null when none is. Otherwise the name
// is split at its first slash: "laser/duplex" gives queue "laser" and instance "duplex", and
// "laser" gives no instance. The pointer points into `dests` and is valid only while `dests`
// lives.
const cups_dest_t* Find(const DestArray& dests, const std::string& name) {
    if (name.empty()) {
        for (int index = 0; index < dests.Count(); ++index) {
            if (dests.Items()[index].is_default != 0) {
                return &dests.Items()[index];
            }
        }
        return nullptr;
    }
    const auto slash = name.find('/');
    const std::string queue = name.substr(0, slash);
    const std::string instance =
        slash == std::string::npos ? std::string() : name.substr(slash + 1);
    return cupsGetDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(), dests.Count(),
                       dests.Items());
}

// The phrase naming the printer inside SchedulerNotRunningText. An empty name gives the phrase for
// the default printer.
std::string Printer(const std::string& name) {
    return name.empty() ? std::string("na výchozí tiskárně") : "na tiskárně „" + name + "“";
}

}  // namespace

std::string DestinationName(const cups_dest_t& dest) {
    std::string name = dest.name;
    if (dest.instance != nullptr) {
        name += '/';
        name += dest.instance;
    }
    return name;
}

std::string SchedulerNotRunningText(const std::string& name) {
    std::string text = "Tiskový systém CUPS neodpovídá, ";
    text += Printer(name);
    text += " teď nelze tisknout.";
    return text;
}

std::string QueueGoneText(const std::string& name) {
    return "Tiskárna „" + name + "“ v systému CUPS už není.";
}

std::string NotAcceptingJobsText(const std::string& name) {
    return "Tiskárna „" + name + "“ nyní nepřijímá úlohy.";
}

std::string JobRefusedText(const std::string& name, const std::string& reason) {
    std::string text = "Tiskárna „" + name + "“ úlohu odmítla: ";
    text += reason;
    return text;
}

std::string DocumentCutText(const std::string& name) {
    return "Tiskárna „" + name +
           "“ nedostala celou úlohu: spojení s tiskovým systémem CUPS se přerušilo.";
}

CupsDestination::CupsDestination(const cups_dest_t& dest, cups_dinfo_t* info)
    : name_(DestinationName(dest)), info_(info) {
    // Copies `dest` into a new one-element array owned by dest_, which the destructor frees with
    // cupsFreeDests(1, ...). The const_cast is needed only because cupsCopyDest takes a non-const
    // pointer.
    cupsCopyDest(const_cast<cups_dest_t*>(&dest), 0, &dest_);
}

CupsDestination::~CupsDestination() {
    // `info` is taken over as given and may be null. Only dest_ is certain to exist.
    if (info_ != nullptr) {
        cupsFreeDestInfo(info_);
    }
    cupsFreeDests(1, dest_);
}

bool CupsDestination::AcceptingJobs() const {
    const char* accepting =
        cupsGetOption("printer-is-accepting-jobs", dest_->num_options, dest_->options);
    // An absent option counts as accepting. Only the exact value "false" means the queue refuses
    // jobs.
    return accepting == nullptr || std::string_view(accepting) != "false";
}

SchedulerReply<DestinationLookup> LookUpDestination(const CupsScheduler& scheduler,
                                                    const std::string& name) {
    return scheduler.Ask<DestinationLookup>([name](const Conversation& conversation) {
        DestinationLookup lookup;
        // The list is freed when the lambda returns. Nothing refers to it afterwards, because
        // CupsDestination copies the chosen entry.
        const DestArray dests(conversation.Http());
        conversation.Progress();
        const cups_dest_t* dest = Find(dests, name);
        // An empty name with no default gives NoDefault. A named destination the scheduler lacks
        // gives Unknown.
        if (dest == nullptr) {
            lookup.Result = name.empty() ? DestinationLookup::Outcome::NoDefault
                                         : DestinationLookup::Outcome::Unknown;
            return lookup;
        }
        cups_dinfo_t* info = cupsCopyDestInfo(conversation.Http(), const_cast<cups_dest_t*>(dest));
        conversation.Progress();
        // Result stays at its default, Refused, and carries libcups' last error text as the
        // reason.
        if (info == nullptr) {
            lookup.Reason = cupsLastErrorString();
            return lookup;
        }
        // The destination takes ownership of `info` and frees it when the last shared owner lets
        // go.
        auto destination = std::make_shared<CupsDestination>(*dest, info);
        lookup.Capabilities = ReadCupsCapabilities(conversation.Http(), *destination);
        lookup.Destination = std::move(destination);
        lookup.Result = DestinationLookup::Outcome::Found;
        return lookup;
    });
}

}  // namespace ostrelin::platform::printing::cups
