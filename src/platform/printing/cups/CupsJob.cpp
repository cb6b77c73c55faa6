/*
 * Hands a PDF file to a CUPS destination as a one-document job and turns the outcome into a job id
 * or a thrown ostrelin::Error. SubmitPdfJob runs Submit in one scheduler conversation. Submit
 * creates the job, starts the document, streams the file in 64 KiB pieces, finishes the document
 * and then asks whether the scheduler holds all of it. Each failure is classified as a Submission
 * outcome. A job that was created but not taken is cancelled again on a fresh connection with
 * short timeouts, and then the matching error is thrown.
 */
#include "platform/printing/cups/CupsJob.h"

#include <cups/cups.h>

#include <array>
#include <fstream>
#include <string_view>

#include "platform/Error.h"

namespace ostrelin::platform::printing::cups {

namespace {

// Owns an option array built with cupsAddOption.
class Options {
  public:
    // cupsAddOption may reallocate the array and returns the new count, so both members are
    // updated on each call. An option name given twice keeps one entry, holding the later value.
    explicit Options(const std::vector<std::pair<std::string, std::string>>& values) {
        for (const auto& [name, value] : values) {
            count_ = cupsAddOption(name.c_str(), value.c_str(), count_, &options_);
        }
    }
    ~Options() { cupsFreeOptions(count_, options_); }
    Options(const Options&) = delete;
    Options& operator=(const Options&) = delete;

    int Count() const { return count_; }
    cups_option_t* Items() const { return options_; }

  private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};

// What came of handing a document on.
struct Submission {
    enum class Outcome { Taken, NoAnswer, NotAccepting, Unknown, Refused, Cut };
    Outcome Result = Outcome::NoAnswer;
    int JobId = 0;
    std::string Reason = {};
};

// IPP statuses up to IPP_STATUS_OK_EVENTS_COMPLETE are successful; anything above them is an
// error.
bool Failed(ipp_status_t status) {
    return status > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// Why the scheduler turned the last request down.
Submission Turned(int jobId) {
    const ipp_status_t status = cupsLastError();
    Submission submission{.JobId = jobId};
    // These two statuses are treated as no answer, which SubmitPdfJob reports as the scheduler not
    // running.
    if (status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) {
        submission.Result = Submission::Outcome::NoAnswer;
    } else if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        submission.Result = Submission::Outcome::NotAccepting;
    } else if (status == IPP_STATUS_ERROR_NOT_FOUND) {
        submission.Result = Submission::Outcome::Unknown;
    } else {
        // Only a refusal carries the scheduler's words, which are shown to the user.
        submission.Result = Submission::Outcome::Refused;
        submission.Reason = cupsLastErrorString();
    }
    return submission;
}

// True when the scheduler says that job `jobId` holds its document and waits for nothing more.
// Nothing when it does not say.
std::optional<bool> HoldsWholeDocument(http_t* http, const CupsDestination& destination,
                                       int jobId) {
    // The job is addressed by printer URI plus job id when the destination lists
    // printer-uri-supported, and by a job URI on localhost otherwise.
    const char* printerUri = cupsGetOption("printer-uri-supported", destination.Dest()->num_options,
                                           destination.Dest()->options);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    if (printerUri != nullptr) {
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    } else {
        const std::string jobUri = "ipp://localhost/jobs/" + std::to_string(jobId);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, jobUri.c_str());
    }
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    constexpr std::array kWanted{"job-state", "job-state-reasons", "number-of-documents"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(kWanted.size()), nullptr, kWanted.data());
    const std::unique_ptr<ipp_t, IppDeleter> response(cupsDoRequest(http, request, "/"));
    // A missing reply or an error status gives no verdict, which Submit treats as no answer.
    if (response == nullptr || Failed(cupsLastError())) {
        return std::nullopt;
    }
    // A job reporting fewer than one document never received its data.
    if (ipp_attribute_t* documents =
            ippFindAttribute(response.get(), "number-of-documents", IPP_TAG_INTEGER);
        documents != nullptr && ippGetInteger(documents, 0) < 1) {
        return false;
    }
    if (ipp_attribute_t* reasons =
            ippFindAttribute(response.get(), "job-state-reasons", IPP_TAG_KEYWORD)) {
        for (int index = 0; index < ippGetCount(reasons); ++index) {
            const std::string_view reason = ippGetString(reasons, index, nullptr);
            // Either reason means the scheduler still expects document data.
            if (reason == "job-incoming" || reason == "job-data-insufficient") {
                return false;
            }
        }
    }
    return true;
}

Submission Submit(const Conversation& conversation, const CupsDestination& destination,
                  const std::string& title,
                  const std::vector<std::pair<std::string, std::string>>& options,
                  const std::filesystem::path& pdf) {
    // This uses the state copied at lookup. A queue that stopped accepting since then is caught by
    // cupsCreateDestJob's status, which Turned maps to NotAccepting.
    if (!destination.AcceptingJobs()) {
        return {.Result = Submission::Outcome::NotAccepting};
    }
    http_t* http = conversation.Http();
    const Options jobOptions(options);
    int jobId = 0;
    if (Failed(cupsCreateDestJob(http, destination.Dest(), destination.Info(), &jobId,
                                 title.c_str(), jobOptions.Count(), jobOptions.Items()))) {
        // JobId 0 tells SubmitPdfJob that no job exists to cancel.
        return Turned(0);
    }
    conversation.Progress();
    // The final 1 marks this as the job's last document. The scheduler answers
    // HTTP_STATUS_CONTINUE when it is ready for data.
    if (cupsStartDestDocument(http, destination.Dest(), destination.Info(), jobId, title.c_str(),
                              CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
        // The error is read before cancelling, because the cancel request replaces cupsLastError.
        Submission turned = Turned(jobId);
        cupsCancelDestJob(http, destination.Dest(), jobId);
        return turned;
    }
    // A file that cannot be opened leaves `sent` false, so the loop never runs and the job ends as
    // cut.
    std::ifstream file(pdf, std::ios::binary);
    std::array<char, 65536> buffer{};
    bool sent = file.good();
    // A 150000-byte file is read as 65536, 65536 and 18928 bytes; the short read sets EOF and ends
    // the loop. A zero-byte read counts as sent.
    while (sent && file) {
        file.read(buffer.data(), buffer.size());
        const auto count = static_cast<std::size_t>(file.gcount());
        sent = count == 0 ||
               cupsWriteRequestData(http, buffer.data(), count) == HTTP_STATUS_CONTINUE;
        conversation.Progress();
    }
    // The document is finished even after a failed write, so that the request is closed on the
    // connection.
    const bool finished =
        !Failed(cupsFinishDestDocument(http, destination.Dest(), destination.Info()));
    conversation.Progress();
    // When the conversation was silenced, the failure counts as no answer instead of a cut
    // document.
    const Submission cut{.Result = conversation.Silenced() ? Submission::Outcome::NoAnswer
                                                           : Submission::Outcome::Cut,
                         .JobId = jobId};
    if (!sent || !finished) {
        return cut;
    }
    const std::optional<bool> whole = HoldsWholeDocument(http, destination, jobId);
    if (!whole) {
        return {.Result = Submission::Outcome::NoAnswer, .JobId = jobId};
    }
    // This cancel happens on the same connection. Because JobId is set, SubmitPdfJob also cancels
    // the job on a connection of its own.
    if (!*whole) {
        cupsCancelDestJob(http, destination.Dest(), jobId);
        return cut;
    }
    return {.Result = Submission::Outcome::Taken, .JobId = jobId};
}

// Cancels a job that did not get its whole document, on a connection of its own: the one it was
// sent on may be broken. A scheduler that does not answer drops such a job itself in the end.
void CancelCutJob(const CupsScheduler& scheduler,
                  const std::shared_ptr<const CupsDestination>& destination, int jobId) {
    // One second to connect and two to reply; the cancel's result is ignored.
    constexpr SchedulerPatience kBriefly{.Connect = std::chrono::milliseconds(1000),
                                         .Reply = std::chrono::milliseconds(2000)};
    scheduler.Ask<bool>(
        [destination, jobId](const Conversation& conversation) {
            return cupsCancelDestJob(conversation.Http(), destination->Dest(), jobId) ==
                   IPP_STATUS_OK;
        },
        kBriefly);
}

}  // namespace

int SubmitPdfJob(const CupsScheduler& scheduler,
                 std::shared_ptr<const CupsDestination> destination, const std::string& title,
                 const std::vector<std::pair<std::string, std::string>>& options,
                 const std::filesystem::path& pdf) {
    const SchedulerReply<Submission> reply = scheduler.Ask<Submission>(
        [destination, title, options, pdf](const Conversation& conversation) {
            return Submit(conversation, *destination, title, options, pdf);
        });
    // A reply with no Found value becomes the default Submission: NoAnswer with JobId 0. No cancel
    // is then tried, and the scheduler-not-running error is thrown.
    const Submission submission = reply.Found.value_or(Submission{});
    const std::string& name = destination->Name();
    // Every job that was created but not taken is cancelled, including one whose document was sent
    // before the scheduler stopped answering.
    if (submission.Result != Submission::Outcome::Taken && submission.JobId != 0) {
        CancelCutJob(scheduler, destination, submission.JobId);
    }
    switch (submission.Result) {
        case Submission::Outcome::Taken:
            return submission.JobId;
        case Submission::Outcome::NotAccepting:
            throw Error(NotAcceptingJobsText(name));
        case Submission::Outcome::Unknown:
            throw Error(QueueGoneText(name));
        case Submission::Outcome::Refused:
            throw Error(JobRefusedText(name, submission.Reason));
        case Submission::Outcome::Cut:
            throw Error(DocumentCutText(name));
        // Falls through to the shared throw below the switch.
        case Submission::Outcome::NoAnswer:
            break;
    }
    throw Error(SchedulerNotRunningText(name));
}

}  // namespace ostrelin::platform::printing::cups
