#pragma once

#include <string>
#include <vector>

namespace ostrelin::platform::printing {

// A job of ours that the printing system took and then held, stopped or aborted.
struct JobTrouble {
    enum class Kind {
        Held,     // kept back until someone or something releases it
        Stopped,  // stopped while printing
        Aborted,  // given up by the printing system
    };

    std::string Title = {};    // the job as the user knows it
    std::string Printer = {};  // the queue it went to
    int JobId = 0;             // the printing system's number of it
    Kind State = Kind::Held;
    std::string Message = {};  // the printing system's reason, as it says it; may be empty

    friend bool operator==(const JobTrouble&, const JobTrouble&) = default;
};

// What the printing system says of one printer at one moment.
struct PrinterState {
    enum class Kind {
        Idle,         // waiting for jobs
        Processing,   // printing a job
        Stopped,      // stopped by its administrator or by a fault
        Unreachable,  // its printing system did not answer in time
        Gone,         // its printing system does not know it
    };

    std::string Printer = {};  // the printer asked about; the default's own name for the default
    Kind State = Kind::Idle;
    bool AcceptingJobs = true;
    // Why the printer is as it is, as IPP's printer-state-reasons keywords without their
    // "-error", "-warning" and "-report" endings; "none" is left out.
    std::vector<std::string> Reasons = {};
    // Where a printer that writes files puts them; empty for others.
    std::string OutputFolder = {};
    // The printer's own words on its state, such as its administrator's reason for stopping it
    // (IPP's printer-state-message); empty when it gives none.
    std::string Message = {};
    // Our own jobs that the printing system holds, has stopped or has just aborted, on any printer.
    std::vector<JobTrouble> Troubles = {};

    friend bool operator==(const PrinterState&, const PrinterState&) = default;
};

// The state in the user's words, naming the printer, then its message and its troubled jobs:
// "Tiskárna „laser“: zastavena – došel papír – Porucha: došel toner – úloha „Faktura“ zadržena: …".
std::string PrinterStateText(const PrinterState& state);

// True when the printer cannot print, or needs the user: it is stopped, unreachable, gone, does
// not take jobs, reports a fault such as no paper, or one of our jobs is in trouble.
bool NeedsAttention(const PrinterState& state);

}  // namespace ostrelin::platform::printing
