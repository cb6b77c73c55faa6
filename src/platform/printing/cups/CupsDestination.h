#pragma once

#include <cups/cups.h>

#include <memory>
#include <string>

#include "platform/printing/cups/CupsCapabilities.h"
#include "platform/printing/cups/CupsScheduler.h"

namespace ostrelin::platform::printing::cups {

// "queue" or "queue/instance".
std::string DestinationName(const cups_dest_t& dest);

// One CUPS destination as the scheduler described it, with its IPP information; both are copies
// of the program's own, released with the object, and may be used on any connection.
class CupsDestination {
  public:
    // Copies `dest` and takes `info` over.
    CupsDestination(const cups_dest_t& dest, cups_dinfo_t* info);
    ~CupsDestination();
    CupsDestination(const CupsDestination&) = delete;
    CupsDestination& operator=(const CupsDestination&) = delete;

    // "queue" or "queue/instance".
    const std::string& Name() const { return name_; }
    cups_dest_t* Dest() const { return dest_; }
    cups_dinfo_t* Info() const { return info_; }
    // Whether the queue took new jobs when it was asked.
    bool AcceptingJobs() const;

  private:
    std::string name_;
    cups_dest_t* dest_ = nullptr;
    cups_dinfo_t* info_ = nullptr;
};

// What the scheduler said when asked for a destination.
struct DestinationLookup {
    enum class Outcome {
        Found,
        Unknown,    // the scheduler does not know the name
        NoDefault,  // asked for the default, the scheduler names none
        Refused,    // the scheduler would not describe the destination
    };
    Outcome Result = Outcome::Refused;
    std::shared_ptr<const CupsDestination> Destination = {};
    CupsCapabilities Capabilities = {};
    std::string Reason = {};  // the scheduler's words when it refused
};

// Asks the scheduler, in one conversation, for destination `name` ("queue" or "queue/instance";
// empty: the default destination) and what it can do.
SchedulerReply<DestinationLookup> LookUpDestination(const CupsScheduler& scheduler,
                                                    const std::string& name);

// The texts the user reads about a CUPS printer, each naming it (an empty name: the default).
std::string SchedulerNotRunningText(const std::string& name);
std::string QueueGoneText(const std::string& name);
std::string NotAcceptingJobsText(const std::string& name);
std::string JobRefusedText(const std::string& name, const std::string& reason);
std::string DocumentCutText(const std::string& name);

}  // namespace ostrelin::platform::printing::cups
