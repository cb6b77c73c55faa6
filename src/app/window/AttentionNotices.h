#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/desktop/Notifier.h"
#include "platform/printing/PrinterState.h"

namespace ostrelin::app {

// When the spooler tells the desktop that something needs the user: a job that failed, the
// chosen printer stopping or needing attention, or a job of ours that the scheduler holds, stops
// or aborts, while the window is hidden. One notice per change: a state that stays as it was is
// never told again, nor a job's trouble. A printer's newer notice replaces its older one on the
// desktop; each job's notice stays its own.
class AttentionNotices {
  public:
    explicit AttentionNotices(platform::desktop::Notifier& notifier) : notifier_(notifier) {}

    // The topic of the notices about `printer`.
    static std::string PrinterTopic(const std::string& printer);

    // The job shown as `name` failed for `reason`.
    void JobFailed(const std::string& name, const std::string& reason, bool windowHidden);
    // The chosen printer's state as the window shows it now, with our jobs in trouble.
    void PrinterState(const platform::printing::PrinterState& state, bool windowHidden);

  private:
    // Enough for every job the scheduler is asked about, held and then aborted.
    static constexpr std::size_t kRememberedTroubles = 128;

    void PrinterNeeds(const platform::printing::PrinterState& state, bool windowHidden);
    void JobInTrouble(const platform::printing::JobTrouble& trouble, bool windowHidden);

    platform::desktop::Notifier& notifier_;
    std::string lastPrinterState_;
    std::deque<std::string> toldTroubles_;  // the newest last
};

}  // namespace ostrelin::app
