#pragma once

#include <cups/cups.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace ostrelin::platform::printing::cups {

// How long the program gives the scheduler: to take a connection, and to say or take anything
// once connected (a document that flows counts as an answer all along).
struct SchedulerPatience {
    std::chrono::milliseconds Connect{3000};
    std::chrono::milliseconds Reply{10000};
};

// What came of one conversation with the scheduler.
enum class SchedulerVerdict {
    Answered,    // it answered, whatever it said
    Silent,      // it could not be reached, or did not answer in time
    NoneThere,   // no scheduler is configured and none runs on this machine
};

// One connection to the scheduler, as a conversation on it sees it.
class Conversation {
  public:
    Conversation(http_t* http, const std::atomic<bool>& silenced, std::function<void()> progress)
        : http_(http), silenced_(silenced), progress_(std::move(progress)) {}
    http_t* Http() const { return http_; }
    // True once the scheduler stayed silent longer than it was given: every later request on
    // this connection fails at once.
    bool Silenced() const { return silenced_.load(); }
    // Tells that the conversation moves on (a request answered, a piece of a document taken).
    void Progress() const { progress_(); }

  private:
    http_t* http_;
    const std::atomic<bool>& silenced_;
    std::function<void()> progress_;
};

// What a conversation came to: the verdict, and what it found when it ended in time.
template <typename Result>
struct SchedulerReply {
    SchedulerVerdict Verdict = SchedulerVerdict::Silent;
    std::optional<Result> Found;
};

// The CUPS scheduler the program prints through (CUPS_SERVER, or the client configuration), and
// the policy for talking to it: every conversation runs on a thread of its own with a connection
// of its own and the patience above, while the thread that asked keeps handling its events, so
// that a scheduler that is down, hangs or cuts a transfer never holds up the window for longer
// than it is given. A conversation the scheduler does not finish in time is given up; its thread
// ends on its own once libcups returns and touches nothing of the caller's. Thread-safe.
class CupsScheduler {
  public:
    // `whileWaiting` runs once for every conversation and every few milliseconds while the thread
    // that made the scheduler waits for its end (the program handles its events there); it may
    // be empty.
    explicit CupsScheduler(std::function<void()> whileWaiting, SchedulerPatience patience = {});

    // Runs `talk` on a fresh connection. Its result comes back when it ended before the
    // conversation was given up, also when the scheduler went silent on the way. `talk` owns what
    // it uses: it may outlive the call. A conversation whose last request failed for want of a
    // connection counts as silent.
    template <typename Result, typename Talk>
    SchedulerReply<Result> Ask(Talk talk, std::optional<SchedulerPatience> patience = {}) const {
        auto result = std::make_shared<std::optional<Result>>();
        SchedulerReply<Result> reply;
        const Outcome outcome = Run(
            [result, talk](const Conversation& conversation) { *result = talk(conversation); },
            patience.value_or(patience_));
        reply.Verdict = outcome.Verdict;
        if (outcome.Finished) {
            reply.Found = std::move(*result);
        }
        return reply;
    }

    // What came of the last conversation that ended, or was given up.
    SchedulerVerdict LastVerdict() const { return lastVerdict_.load(); }
    // Records what a question asked on a connection of its own came to.
    void NoteVerdict(SchedulerVerdict verdict) const { lastVerdict_.store(verdict); }
    // False when no scheduler is configured (nothing names one) or the one named is a local
    // socket that does not exist: a scheduler that then cannot be reached is not there at all.
    static bool Configured();

    // From now on the program is ending: a scheduler that stays silent for two seconds counts
    // as not answering, so that ending the program never waits long for it.
    void Hurry() const { hurrying_->store(true); }

  private:
    struct Outcome {
        SchedulerVerdict Verdict;
        bool Finished;  // the conversation's thread is done with what it shares
    };
    Outcome Run(std::function<void(const Conversation&)> talk,
                         SchedulerPatience patience) const;

    std::function<void()> whileWaiting_;
    SchedulerPatience patience_;
    std::thread::id home_;
    mutable std::atomic<SchedulerVerdict> lastVerdict_{SchedulerVerdict::Answered};
    // Shared with the conversations' threads, which may outlive the scheduler.
    std::shared_ptr<std::atomic<bool>> hurrying_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace ostrelin::platform::printing::cups
