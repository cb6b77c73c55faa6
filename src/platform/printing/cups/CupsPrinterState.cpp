/*
 * Asks a CUPS scheduler over IPP how one print queue is doing and how the program's followed jobs
 * are doing, all on one short-lived connection. AskPrinterState connects with the given timeout
 * and resolves an empty name to the scheduler's default destination. AskQueue then reads the
 * queue's state, reasons and message, and AskFollowedJobs queries each followed job in turn
 * through AskJob and hands the answers to the followed-jobs list. A failure to connect or get a
 * reply yields Unreachable and skips the jobs; a queue the scheduler does not know yields Gone,
 * and the jobs are still asked about.
 */
#include "platform/printing/cups/CupsPrinterState.h"

#include <cups/cups.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrelin::platform::printing::cups {

namespace {

// Deleters that tie connections, IPP messages and the looked-up destination to unique_ptr, so each
// early return frees them.
struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};
struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
struct DestFreer {
    // cupsGetNamedDest returns a single destination, hence the count of 1.
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};

// Drops one severity suffix: media-empty-error becomes media-empty, and a reason with no such
// suffix stays as it is.
std::string WithoutSeverity(std::string_view reason) {
    for (const std::string_view suffix : {"-error", "-warning", "-report"}) {
        if (reason.ends_with(suffix)) {
            reason.remove_suffix(suffix.size());
            break;
        }
    }
    return std::string(reason);
}

// Any state other than processing or stopped, unknown values included, reads as idle.
PrinterState::Kind KindOf(int printerState) {
    switch (printerState) {
        case IPP_PSTATE_PROCESSING:
            return PrinterState::Kind::Processing;
        case IPP_PSTATE_STOPPED:
            return PrinterState::Kind::Stopped;
        default:
            return PrinterState::Kind::Idle;
    }
}

// Successful IPP status codes are the lowest ones, ending at successful-ok-events-complete, so any
// higher status counts as no answer.
bool Answered(ipp_status_t status) {
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The text attribute `name` of `response`; empty when it has none.
std::string TextOf(ipp_t* response, const char* name) {
    ipp_attribute_t* attribute = ippFindAttribute(response, name, IPP_TAG_TEXT);
    const char* text = attribute != nullptr ? ippGetString(attribute, 0, nullptr) : nullptr;
    return text != nullptr ? text : "";
}

// Canceled and completed jobs both count as ended; pending, processing and any unknown state count
// as waiting.
JobAnswer::Kind JobKindOf(int jobState) {
    switch (jobState) {
        case IPP_JSTATE_HELD:
            return JobAnswer::Kind::Held;
        case IPP_JSTATE_STOPPED:
            return JobAnswer::Kind::Stopped;
        case IPP_JSTATE_ABORTED:
            return JobAnswer::Kind::Aborted;
        case IPP_JSTATE_CANCELED:
        case IPP_JSTATE_COMPLETED:
            return JobAnswer::Kind::Ended;
        default:
            return JobAnswer::Kind::Waiting;
    }
}

// How the scheduler says `job` is doing; nothing when it does not answer. A job it no longer
// knows has ended: its history was cleared. One it refuses to tell of is taken as going on, so
// that it never keeps the jobs after it from being asked about.
std::optional<JobAnswer> AskJob(http_t* http, const FollowedJob& job) {
    JobAnswer answer{.Printer = job.Printer, .JobId = job.JobId};
    std::array<char, HTTP_MAX_URI> uri{};
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                     "localhost", 0, "/jobs/%d", job.JobId);
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.data());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    constexpr std::array kWanted{"job-state", "job-state-message", "job-printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(kWanted.size()), nullptr, kWanted.data());
    const std::unique_ptr<ipp_t, IppDeleter> response(cupsDoRequest(http, request, "/"));
    // Checked before the response, so a not-found status counts as an ended job even when libcups
    // returns no response with it.
    if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) {
        answer.State = JobAnswer::Kind::Ended;
        return answer;
    }
    if (response == nullptr) {
        return std::nullopt;
    }
    // An error status that came with a response returns the answer as built, holding only the
    // printer and the id.
    if (!Answered(cupsLastError())) {
        return answer;
    }
    if (ipp_attribute_t* state = ippFindAttribute(response.get(), "job-state", IPP_TAG_ENUM)) {
        answer.State = JobKindOf(ippGetInteger(state, 0));
    }
    // CUPS keeps its reason, such as the backend's last error, as the printer's message of the job.
    answer.Message = TextOf(response.get(), "job-state-message");
    // Falls back to the printer's message for the job when the job has no message of its own.
    if (answer.Message.empty()) {
        answer.Message = TextOf(response.get(), "job-printer-state-message");
    }
    return answer;
}

// Asks about each followed job until the scheduler stops answering, and takes the answers.
std::vector<JobTrouble> AskFollowedJobs(http_t* http, CupsFollowedJobs& followed) {
    std::vector<JobAnswer> answers;
    // Stops at the first job the scheduler gives no answer for; only the answers gathered so far
    // are handed on, and the jobs after it are left to be asked next time.
    for (const FollowedJob& job : followed.Jobs()) {
        std::optional<JobAnswer> answer = AskJob(http, job);
        if (!answer) {
            break;
        }
        answers.push_back(std::move(*answer));
    }
    return followed.Answered(answers);
}

// The state of a queue the scheduler was asked about; Unreachable or Gone when it did not tell.
PrinterState AskQueue(http_t* http, const std::string& name) {
    PrinterState state{.Printer = name};
    // The instance part is cut off, so office/draft asks about queue office; a name without a
    // slash is used whole.
    const std::string queue = name.substr(0, name.find('/'));
    std::array<char, HTTP_MAX_URI> uri{};
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri.data(), static_cast<int>(uri.size()), "ipp", nullptr,
                     "localhost", 0, "/printers/%s", queue.c_str());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.data());
    constexpr std::array kWanted{"printer-state", "printer-state-reasons",
                                 "printer-is-accepting-jobs", "printer-state-message"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  static_cast<int>(kWanted.size()), nullptr, kWanted.data());
    const std::unique_ptr<ipp_t, IppDeleter> response(cupsDoRequest(http, request, "/"));
    // A missing reply and an error reply are treated alike: a not-found status means the queue is
    // gone, anything else unreachable.
    if (response == nullptr || !Answered(cupsLastError())) {
        state.State = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                          ? PrinterState::Kind::Gone
                          : PrinterState::Kind::Unreachable;
        return state;
    }
    if (ipp_attribute_t* kind = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM)) {
        state.State = KindOf(ippGetInteger(kind, 0));
    }
    if (ipp_attribute_t* accepting =
            ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN)) {
        state.AcceptingJobs = ippGetBoolean(accepting, 0) != 0;
    }
    if (ipp_attribute_t* reasons =
            ippFindAttribute(response.get(), "printer-state-reasons", IPP_TAG_KEYWORD)) {
        for (int index = 0; index < ippGetCount(reasons); ++index) {
            // Reasons lose their severity, and the placeholder none is left out, so a printer with
            // no reasons has an empty list.
            const std::string reason = WithoutSeverity(ippGetString(reasons, index, nullptr));
            if (reason != "none") {
                state.Reasons.push_back(reason);
            }
        }
    }
    state.Message = TextOf(response.get(), "printer-state-message");
    // The scheduler's own stock words repeat what the state already says, in English.
    constexpr std::array kStockMessages{"Rejecting Jobs", "Paused", "Ready to print.", "Stopped"};
    // Only an exact match is cleared; any other message is kept as the scheduler wrote it.
    if (std::find(kStockMessages.begin(), kStockMessages.end(), state.Message) !=
        kStockMessages.end()) {
        state.Message.clear();
    }
    return state;
}

// The state of `name`, with our jobs in trouble, unless the scheduler stopped answering.
PrinterState AskQueueAndJobs(http_t* http, const std::string& name, CupsFollowedJobs& followed) {
    PrinterState state = AskQueue(http, name);
    // A gone queue still has its jobs asked about, since the scheduler did answer.
    if (state.State != PrinterState::Kind::Unreachable) {
        state.Troubles = AskFollowedJobs(http, followed);
    }
    return state;
}

}  // namespace

PrinterState AskPrinterState(const std::string& name, std::chrono::milliseconds timeout,
                             CupsFollowedJobs& followed) {
    // A blocking connection whose connect wait is the timeout in milliseconds.
    const std::unique_ptr<http_t, HttpCloser> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                     static_cast<int>(timeout.count()), nullptr));
    if (http == nullptr) {
        return {.Printer = name, .State = PrinterState::Kind::Unreachable};
    }
    // Without a callback, a request that waits longer than this fails.
    httpSetTimeout(http.get(), std::chrono::duration<double>(timeout).count(), nullptr, nullptr);
    if (!name.empty()) {
        return AskQueueAndJobs(http.get(), name, followed);
    }
    const std::unique_ptr<cups_dest_t, DestFreer> defaultDest(
        cupsGetNamedDest(http.get(), nullptr, nullptr));
    if (defaultDest == nullptr) {
        // A null result with a success or not-found status means the scheduler answered but has no
        // default; only then are the jobs asked about, under an empty printer name.
        const bool answered =
            Answered(cupsLastError()) || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND;
        if (!answered) {
            return {.Printer = {}, .State = PrinterState::Kind::Unreachable};
        }
        return {.Printer = {}, .Troubles = AskFollowedJobs(http.get(), followed)};
    }
    // An instance is written as queue/instance, the form AskQueue splits again.
    std::string defaultName = defaultDest->name;
    if (defaultDest->instance != nullptr) {
        defaultName += std::string("/") + defaultDest->instance;
    }
    return AskQueueAndJobs(http.get(), defaultName, followed);
}

}  // namespace ostrelin::platform::printing::cups
