#include "platform/printing/SystemPrinting.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <string_view>

#include "platform/Error.h"
#include "platform/files/posix/PosixFileSystem.h"
#include "platform/printing/cups/CupsDestination.h"
#include "platform/printing/cups/CupsDestinations.h"
#include "platform/printing/cups/CupsFollowedJobs.h"
#include "platform/printing/cups/CupsPrinterDriver.h"
#include "platform/printing/cups/CupsPrinterState.h"
#include "platform/printing/cups/CupsScheduler.h"
#include "platform/printing/pdf/PdfFileName.h"
#include "platform/printing/pdf/PdfPrinterDriver.h"

namespace ostrelin::platform::printing {

namespace {

using Clock = std::chrono::steady_clock;
using cups::DestinationLookup;
using cups::SchedulerVerdict;

// Long enough for a busy scheduler, short enough that a hung one is reported at the next tick and
// never holds up the program's end.
constexpr std::chrono::milliseconds kStateTimeout{1000};
// What the list of printers may cost the program's start: a scheduler slower than this has its
// list read again once it answers.
constexpr cups::SchedulerPatience kStartPatience{.Connect = std::chrono::milliseconds(1000),
                                                 .Reply = std::chrono::milliseconds(500)};
// How long one answer about a destination, or its silence, stands: a job asks for its printer
// several times while it is set up, and the scheduler once.
constexpr std::chrono::seconds kAnswerLifetime{3};

PrinterState PdfPrinterState() {
    return {.Printer = std::string(kPdfPrinterName),
            .OutputFolder = pdf::PdfOutputFolder().string()};
}

// CUPS queues first, the built-in PDF printer last. The list is read once: the printer choice
// shown to the user and every job's printer index refer to the same list for the whole run, so a
// queue added or removed meanwhile can never shift a job onto another printer. Only a list the
// scheduler could not give in full at the start is read again, when the program asks for it. A
// queue that has gone fails when its job opens it. The default printer is asked for whenever a
// job needs it, so it may be a queue that came after the list was read.
class SystemPrinting final : public PrintingSystem {
  public:
    explicit SystemPrinting(std::function<void()> betweenPages)
        : betweenPages_(std::move(betweenPages)), scheduler_(betweenPages_) {
        ReadList(kStartPatience);
    }

    std::vector<std::string> Printers() const override { return printers_; }
    bool PrinterListComplete() const override { return listComplete_; }

    bool ReadPrinterListAgain() override {
        if (!listComplete_) {
            ReadList({});
        }
        return listComplete_;
    }

    // The built-in printer stands in where the machine has no scheduler, or the scheduler names
    // no default; a scheduler that does not answer is never a reason to print elsewhere.
    std::string DefaultPrinter() const override {
        const cups::SchedulerReply<DestinationLookup>& reply = LookUp({});
        switch (reply.Verdict) {
            case SchedulerVerdict::NoneThere:
                return std::string(kPdfPrinterName);
            case SchedulerVerdict::Silent:
                throw Error(cups::SchedulerNotRunningText({}));
            case SchedulerVerdict::Answered:
                break;
        }
        if (!reply.Found || reply.Found->Result == DestinationLookup::Outcome::NoDefault) {
            return std::string(kPdfPrinterName);
        }
        return reply.Found->Destination ? reply.Found->Destination->Name()
                                        : std::string(kPdfPrinterName);
    }

    std::unique_ptr<PrinterDriver> OpenDriver(const std::string& device) const override {
        if (device == kPdfPrinterName) {
            return pdf::MakePdfPrinterDriver();
        }
        const cups::SchedulerReply<DestinationLookup>& reply = LookUp(device);
        if (reply.Verdict != SchedulerVerdict::Answered || !reply.Found) {
            throw Error(cups::SchedulerNotRunningText(device));
        }
        switch (reply.Found->Result) {
            case DestinationLookup::Outcome::Found:
                return cups::MakeCupsPrinterDriver(
                    scheduler_, *reply.Found,
                    [this](const std::string& printer, int jobId, const std::string& title) {
                        followedJobs_.Add(printer, jobId, title);
                    });
            case DestinationLookup::Outcome::Unknown:
            case DestinationLookup::Outcome::NoDefault:
                throw Error(cups::QueueGoneText(device));
            case DestinationLookup::Outcome::Refused:
                break;
        }
        throw Error(cups::JobRefusedText(device, reply.Found->Reason));
    }

    // The default is the built-in printer wherever DefaultPrinter() says so.
    PrinterState StateOf(const std::string& device) const override {
        if (device == kPdfPrinterName) {
            return PdfPrinterState();
        }
        PrinterState state = cups::AskPrinterState(device, kStateTimeout, followedJobs_);
        const bool unreachable = state.State == PrinterState::Kind::Unreachable;
        const bool noneThere = unreachable && !scheduler_.Configured();
        scheduler_.NoteVerdict(noneThere     ? SchedulerVerdict::NoneThere
                               : unreachable ? SchedulerVerdict::Silent
                                             : SchedulerVerdict::Answered);
        return device.empty() && (noneThere || (!unreachable && state.Printer.empty()))
                   ? PdfPrinterState()
                   : state;
    }

    void BetweenPages() const override {
        if (betweenPages_) {
            betweenPages_();
        }
    }

    bool WaitsForScheduler(const std::string& device) const override {
        return device != kPdfPrinterName && scheduler_.LastVerdict() == SchedulerVerdict::Silent;
    }

    void Hurry() const override { scheduler_.Hurry(); }

  private:
    struct Remembered {
        Clock::time_point When;
        cups::SchedulerReply<DestinationLookup> Reply;
    };

    void ReadList(std::optional<cups::SchedulerPatience> patience) {
        const cups::SchedulerReply<cups::CupsDestinationList> reply =
            cups::ReadCupsDestinations(scheduler_, patience);
        const bool answered = reply.Verdict == SchedulerVerdict::Answered && reply.Found;
        printers_ = answered ? reply.Found->Names : std::vector<std::string>();
        printers_.emplace_back(kPdfPrinterName);
        listComplete_ = answered;
        if (reply.Verdict == SchedulerVerdict::Silent) {
            answers_[{}] = {Clock::now(), {.Verdict = SchedulerVerdict::Silent, .Found = {}}};
        }
    }

    // The scheduler's answer about `device` (empty: the default), asked again once it is older
    // than kAnswerLifetime. A silent scheduler stands for every device meanwhile, so that a job
    // waits for it once.
    const cups::SchedulerReply<DestinationLookup>& LookUp(const std::string& device) const {
        const Clock::time_point now = Clock::now();
        std::erase_if(answers_, [&](const auto& entry) {
            return now - entry.second.When >= kAnswerLifetime;
        });
        if (const auto silent = answers_.find({});
            silent != answers_.end() && silent->second.Reply.Verdict == SchedulerVerdict::Silent) {
            return silent->second.Reply;
        }
        if (const auto known = answers_.find(device); known != answers_.end()) {
            return known->second.Reply;
        }
        Remembered answer{now, cups::LookUpDestination(scheduler_, device)};
        const bool silent = answer.Reply.Verdict == SchedulerVerdict::Silent;
        if (!silent && device.empty() && answer.Reply.Found && answer.Reply.Found->Destination) {
            answers_[answer.Reply.Found->Destination->Name()] = answer;
        }
        Remembered& kept = answers_[silent ? std::string() : device];
        kept = std::move(answer);
        return kept.Reply;
    }

    std::function<void()> betweenPages_;
    cups::CupsScheduler scheduler_;
    std::vector<std::string> printers_;
    bool listComplete_ = true;
    mutable std::map<std::string, Remembered> answers_;
    // Our jobs the scheduler took, followed by every state question whichever printer it asks for.
    mutable cups::CupsFollowedJobs followedJobs_;
};

class BuiltInPrinting final : public PrintingSystem {
  public:
    std::vector<std::string> Printers() const override { return {std::string(kPdfPrinterName)}; }
    bool PrinterListComplete() const override { return true; }
    std::string DefaultPrinter() const override { return std::string(kPdfPrinterName); }
    std::unique_ptr<PrinterDriver> OpenDriver(const std::string& device) const override {
        return device == kPdfPrinterName ? pdf::MakePdfPrinterDriver() : nullptr;
    }
    PrinterState StateOf(const std::string&) const override { return PdfPrinterState(); }
    void BetweenPages() const override {}
};

}  // namespace

std::unique_ptr<PrintingSystem> MakeBuiltInPrinting() {
    return std::make_unique<BuiltInPrinting>();
}

std::unique_ptr<PrintingSystem> MakeSystemPrinting(std::function<void()> betweenPages) {
    return std::make_unique<SystemPrinting>(std::move(betweenPages));
}

void RemoveAbandonedDocuments() {
    const files::PosixFileSystem files;
    const auto removeIn = [&](const std::filesystem::path& folder, std::string_view pattern) {
        const std::string directory = folder.string() + "/";
        for (const files::FoundFile& found :
             files.FindFiles(directory, std::string(pattern), files::faHidden)) {
            if ((found.Attributes & files::faDirectory) == 0) {
                files.DeleteUnlessLocked(directory + found.Name);
            }
        }
    };
    removeIn(pdf::PdfOutputFolder(), pdf::kPartFilePattern);
    removeIn(std::filesystem::temp_directory_path(), cups::kJobFilePattern);
}

}  // namespace ostrelin::platform::printing
