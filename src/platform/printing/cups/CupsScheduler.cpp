#include "platform/printing/cups/CupsScheduler.h"

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <memory>
#include <mutex>
#include <string_view>

namespace ostrelin::platform::printing::cups {

namespace {

using Clock = std::chrono::steady_clock;

// How often the waiting thread handles its events.
constexpr std::chrono::milliseconds kWaitStep{20};
// How often libcups asks whether to wait on while nothing comes, in seconds.
constexpr double kSilenceCheck = 0.5;
// The patience left for a scheduler while the program is ending.
constexpr std::chrono::milliseconds kHurriedReply{2000};
// How long a conversation that went silent may take to end before it is given up.
constexpr std::chrono::milliseconds kEndingMargin{500};

// What a conversation's thread shares with the thread that waits for it.
struct Exchange {
    explicit Exchange(SchedulerPatience patience, std::shared_ptr<std::atomic<bool>> hurrying)
        : Patience(patience), Hurrying(std::move(hurrying)) {}

    std::chrono::milliseconds ReplyLimit() const {
        return Hurrying->load() ? std::min(Patience.Reply, kHurriedReply) : Patience.Reply;
    }
    void MarkProgress() { LastProgress.store(Clock::now().time_since_epoch().count()); }
    Clock::time_point LastProgressTime() const {
        return Clock::time_point(Clock::duration(LastProgress.load()));
    }

    const SchedulerPatience Patience;
    const std::shared_ptr<std::atomic<bool>> Hurrying;
    std::mutex Mutex;
    std::condition_variable Done;
    bool Finished = false;  // guarded by Mutex
    SchedulerVerdict Verdict = SchedulerVerdict::Silent;  // guarded by Mutex
    std::atomic<bool> Silenced{false};
    std::atomic<Clock::rep> SilencedAt{0};
    std::atomic<bool> GivenUp{false};
    std::atomic<Clock::rep> LastProgress{Clock::now().time_since_epoch().count()};
    int CancelConnect = 0;  // read by httpConnect2 while it waits
    // The silence the conversation's thread measures; touched by that thread only.
    Clock::time_point LastCheck{};
    Clock::time_point SilentSince{};
};

// libcups asks this after every kSilenceCheck seconds in which nothing came or could be sent.
int WaitOn(http_t*, void* data) {
    Exchange& exchange = *static_cast<Exchange*>(data);
    const Clock::time_point now = Clock::now();
    const auto check = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(kSilenceCheck));
    if (now - exchange.LastCheck > 3 * check) {
        exchange.SilentSince = now - check;  // a new silence: things moved since the last check
    }
    exchange.LastCheck = now;
    if (exchange.Silenced.load() || exchange.GivenUp.load() ||
        now - exchange.SilentSince >= exchange.ReplyLimit()) {
        if (!exchange.Silenced.load()) {
            exchange.SilencedAt.store(now.time_since_epoch().count());
            exchange.Silenced.store(true);
        }
        return 0;
    }
    return 1;
}

// The status libcups gives a request that never reached the scheduler or got no reply.
bool WithoutAnswer(ipp_status_t status) {
    return status == IPP_STATUS_ERROR_INTERNAL || status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

struct HttpCloser {
    void operator()(http_t* http) const { httpClose(http); }
};

SchedulerVerdict Converse(Exchange& exchange,
                          const std::function<void(const Conversation&)>& talk) {
    const std::unique_ptr<http_t, HttpCloser> http(
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                     static_cast<int>(exchange.Patience.Connect.count()), &exchange.CancelConnect));
    if (http == nullptr) {
        // Asked on this thread: libcups reads its configuration for every thread anew.
        return CupsScheduler::Configured() ? SchedulerVerdict::Silent
                                           : SchedulerVerdict::NoneThere;
    }
    exchange.MarkProgress();
    httpSetTimeout(http.get(), kSilenceCheck, WaitOn, &exchange);
    const Conversation conversation(http.get(), exchange.Silenced,
                                    [&exchange] { exchange.MarkProgress(); });
    talk(conversation);
    return conversation.Silenced() || WithoutAnswer(cupsLastError()) ? SchedulerVerdict::Silent
                                                                     : SchedulerVerdict::Answered;
}

}  // namespace

CupsScheduler::CupsScheduler(std::function<void()> whileWaiting, SchedulerPatience patience)
    : whileWaiting_(std::move(whileWaiting)),
      patience_(patience),
      home_(std::this_thread::get_id()) {}

bool CupsScheduler::Configured() {
    const std::string server = cupsServer();
    if (server.starts_with('/')) {
        // A scheduler on this machine listens on its socket; without the socket there is none.
        std::error_code unknown;
        return std::filesystem::exists(server, unknown);
    }
    const char* named = std::getenv("CUPS_SERVER");
    return (named != nullptr && *named != '\0') || server != "localhost";
}

CupsScheduler::Outcome CupsScheduler::Run(std::function<void(const Conversation&)> talk,
                                          SchedulerPatience patience) const {
    auto exchange = std::make_shared<Exchange>(patience, hurrying_);
    std::thread([exchange, talk = std::move(talk)] {
        const SchedulerVerdict verdict = Converse(*exchange, talk);
        {
            const std::lock_guard lock(exchange->Mutex);
            exchange->Finished = true;
            exchange->Verdict = verdict;
        }
        exchange->Done.notify_all();
    }).detach();

    // A conversation whose libcups call ignores the silence it is given, or that went silent and
    // does not end, is given up: its thread goes on alone.
    const auto overdue = [&] {
        const Clock::time_point now = Clock::now();
        const bool hung = now - exchange->LastProgressTime() >
                          exchange->Patience.Connect + exchange->ReplyLimit() + kEndingMargin;
        const Clock::time_point silenced{Clock::duration(exchange->SilencedAt.load())};
        return hung || (exchange->Silenced.load() && now - silenced > kEndingMargin);
    };
    const bool handlesEvents = whileWaiting_ && std::this_thread::get_id() == home_;
    // Events are handled once for every conversation and then every few milliseconds until it
    // ends.
    std::unique_lock lock(exchange->Mutex);
    for (bool first = true; first || (!exchange->Finished && !overdue()); first = false) {
        if (handlesEvents) {
            lock.unlock();
            whileWaiting_();
            lock.lock();
        }
        if (!exchange->Finished) {
            exchange->Done.wait_for(lock, kWaitStep);
        }
    }
    Outcome outcome{SchedulerVerdict::Silent, exchange->Finished};
    if (outcome.Finished) {
        outcome.Verdict = exchange->Verdict;
    } else {
        exchange->GivenUp.store(true);
        exchange->CancelConnect = 1;
    }
    lastVerdict_.store(outcome.Verdict);
    return outcome;
}

}  // namespace ostrelin::platform::printing::cups
