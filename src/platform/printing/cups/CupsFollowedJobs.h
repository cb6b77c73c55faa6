#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "platform/printing/PrinterState.h"

namespace ostrelin::platform::printing::cups {

// A job of ours that the scheduler took.
struct FollowedJob {
    std::string Printer;  // the queue it went to
    int JobId = 0;
    std::string Title;  // the job as the user knows it

    friend bool operator==(const FollowedJob&, const FollowedJob&) = default;
};

// What the scheduler answered of a followed job.
struct JobAnswer {
    enum class Kind {
        Waiting,  // pending or processing: it goes on
        Ended,    // completed, canceled, or no longer known to the scheduler
        Held,
        Stopped,
        Aborted,
    };

    std::string Printer;
    int JobId = 0;
    Kind State = Kind::Waiting;
    std::string Message = {};  // the scheduler's reason for the state; may be empty
};

// Our jobs that the scheduler took and has not ended yet, followed until it does. Jobs are added
// by the thread that submits them and asked about by the thread that asks for printer states.
// Only the newest kMostJobs are followed; an older one is let go.
class CupsFollowedJobs {
  public:
    static constexpr std::size_t kMostJobs = 64;

    // Follows the job `jobId` that the scheduler took for queue `printer`.
    void Add(const std::string& printer, int jobId, const std::string& title);

    // The jobs followed now, oldest first.
    std::vector<FollowedJob> Jobs() const;

    // Takes what the scheduler answered of some of the followed jobs and returns those in
    // trouble. An ended job is let go; a held or stopped one is told for as long as it stays so;
    // an aborted one is told once and let go at its next answer. A job without an answer, such as
    // one added since it was asked about, stays as it was.
    std::vector<JobTrouble> Answered(const std::vector<JobAnswer>& answers);

  private:
    struct Followed {
        FollowedJob Job;
        bool AbortTold = false;
    };

    mutable std::mutex lock_;
    std::deque<Followed> jobs_;
};

}  // namespace ostrelin::platform::printing::cups
