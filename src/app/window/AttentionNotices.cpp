#include "app/window/AttentionNotices.h"

#include <algorithm>
#include <utility>

namespace ostrelin::app {

std::string AttentionNotices::PrinterTopic(const std::string& printer) {
    return "printer:" + printer;
}

void AttentionNotices::JobFailed(const std::string& name, const std::string& reason,
                                 bool windowHidden) {
    if (windowHidden) {
        notifier_.Notify({}, "Úlohu „" + name + "“ nelze vytisknout", reason);
    }
}

void AttentionNotices::PrinterState(const platform::printing::PrinterState& state,
                                    bool windowHidden) {
    // Jobs in trouble have notices of their own; the printer's tells the printer.
    platform::printing::PrinterState printer = state;
    printer.Troubles.clear();
    PrinterNeeds(printer, windowHidden);
    for (const platform::printing::JobTrouble& trouble : state.Troubles) {
        JobInTrouble(trouble, windowHidden);
    }
}

void AttentionNotices::PrinterNeeds(const platform::printing::PrinterState& state,
                                    bool windowHidden) {
    const std::string text = platform::printing::PrinterStateText(state);
    if (text == lastPrinterState_) {
        return;
    }
    // A change the user saw in the window is not told again once it is hidden.
    lastPrinterState_ = text;
    if (windowHidden && platform::printing::NeedsAttention(state)) {
        notifier_.Notify(PrinterTopic(state.Printer),
                         "Tiskárna „" + state.Printer + "“ potřebuje pozornost", text);
    }
}

void AttentionNotices::JobInTrouble(const platform::printing::JobTrouble& trouble,
                                    bool windowHidden) {
    // Held and stopped read alike: a job stopped after it was held is not told again.
    const bool aborted = trouble.State == platform::printing::JobTrouble::Kind::Aborted;
    const std::string verb = aborted ? "zrušila" : "zadržela";
    std::string told = trouble.Printer;
    told += '\n';
    told += std::to_string(trouble.JobId);
    told += '\n';
    told += verb;
    if (std::find(toldTroubles_.begin(), toldTroubles_.end(), told) != toldTroubles_.end()) {
        return;
    }
    // A trouble the user saw in the window is not told again once it is hidden.
    toldTroubles_.push_back(std::move(told));
    if (toldTroubles_.size() > kRememberedTroubles) {
        toldTroubles_.pop_front();
    }
    if (windowHidden) {
        std::string summary = "Úlohu „";
        summary += trouble.Title;
        summary += "“ tiskárna „";
        summary += trouble.Printer;
        summary += "“ ";
        summary += verb;
        notifier_.Notify({}, summary, trouble.Message);
    }
}

}  // namespace ostrelin::app
