/*
 * Keeps a bounded, mutex-guarded list of submitted jobs and turns the scheduler's answers about
 * them into JobTrouble reports. Add, Jobs and Answered all take the same lock over one deque, so a
 * submitting thread and a polling thread can share it. The poller asks the scheduler about the
 * snapshot that Jobs returns, then passes the replies to Answered.
 */
#include "platform/printing/cups/CupsFollowedJobs.h"

#include <algorithm>
#include <optional>

namespace ostrelin::platform::printing::cups {

namespace {

// Only held, stopped and aborted map to a trouble. Waiting and Ended give nothing.
std::optional<JobTrouble::Kind> TroubleOf(JobAnswer::Kind kind) {
    switch (kind) {
        case JobAnswer::Kind::Held:
            return JobTrouble::Kind::Held;
        case JobAnswer::Kind::Stopped:
            return JobTrouble::Kind::Stopped;
        case JobAnswer::Kind::Aborted:
            return JobTrouble::Kind::Aborted;
        case JobAnswer::Kind::Waiting:
        case JobAnswer::Kind::Ended:
            break;
    }
    return std::nullopt;
}

}  // namespace

void CupsFollowedJobs::Add(const std::string& printer, int jobId, const std::string& title) {
    const std::scoped_lock guard(lock_);
    jobs_.push_back({.Job = {.Printer = printer, .JobId = jobId, .Title = title}});
    // Once 64 jobs are followed, adding a 65th drops the oldest, which is never reported again.
    if (jobs_.size() > kMostJobs) {
        jobs_.pop_front();
    }
}

std::vector<FollowedJob> CupsFollowedJobs::Jobs() const {
    const std::scoped_lock guard(lock_);
    std::vector<FollowedJob> jobs;
    jobs.reserve(jobs_.size());
    for (const Followed& followed : jobs_) {
        jobs.push_back(followed.Job);
    }
    return jobs;
}

std::vector<JobTrouble> CupsFollowedJobs::Answered(const std::vector<JobAnswer>& answers) {
    const std::scoped_lock guard(lock_);
    std::vector<JobTrouble> troubles;
    for (const JobAnswer& answer : answers) {
        // A match needs both the job id and the queue. Answers about jobs that are not followed
        // are ignored.
        const auto followed = std::find_if(jobs_.begin(), jobs_.end(), [&](const Followed& job) {
            return job.Job.JobId == answer.JobId && job.Job.Printer == answer.Printer;
        });
        if (followed == jobs_.end()) {
            continue;
        }
        const std::optional<JobTrouble::Kind> trouble = TroubleOf(answer.State);
        const bool aborted = answer.State == JobAnswer::Kind::Aborted;
        // The first Aborted answer is reported and marks the job. A second Aborted answer erases
        // it silently.
        if (answer.State == JobAnswer::Kind::Ended || (aborted && followed->AbortTold)) {
            jobs_.erase(followed);
            continue;
        }
        // Any answer other than Aborted clears the mark, so a job that aborts again later is
        // reported again.
        followed->AbortTold = aborted;
        if (trouble) {
            troubles.push_back({.Title = followed->Job.Title,
                                .Printer = followed->Job.Printer,
                                .JobId = followed->Job.JobId,
                                .State = *trouble,
                                .Message = answer.Message});
        }
    }
    return troubles;
}

}  // namespace ostrelin::platform::printing::cups
