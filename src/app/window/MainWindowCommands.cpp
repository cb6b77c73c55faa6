// What the main window does: the queue's commands, the processing cycle, showing and hiding.

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeView>

#include "app/tray/TTrayIconKelmor.h"
#include "app/window/AttentionNotices.h"
#include "app/window/ElidingLabel.h"
#include "app/window/MainWindowTexts.h"
#include "app/window/PrinterStateField.h"
#include "app/window/QueueListModel.h"
#include "app/window/TAboutDlg.h"
#include "app/window/TPreviewDlg.h"
#include "app/window/TTarvokCalcOstrelin.h"
#include "app/window/TextRoutines.h"
#include "platform/Error.h"
#include "platform/desktop/qt/HelpViewer.h"

namespace ostrelin::app {

namespace desktop = platform::desktop;

namespace {

constexpr const char* kQuestionCaption = "Upozornění";
constexpr const char* kHelpFile = "Ostrelin.hlp";

}  // namespace

// The list's repaints are held off while the queue rescans the spool folder. Clearing the cycle's
// rescan flag last keeps FormIdle from rescanning again on its next call.
void TTarvokCalcOstrelin::RefreshQueue() {
    lvFiles_->setUpdatesEnabled(false);
    queue_.Rescan(spoolDir_, services_.Now());
    lvFiles_->setUpdatesEnabled(true);
    FillColumn(lvFiles_, QueueListModel::ColDescription);
    UpdateCommands();
    cycle_.SetRescanPending(false);
}

// The view's current row comes first, then the first selected row. Either is taken directly as a
// position in the queue. With neither, there is no entry and the document commands do nothing.
std::optional<std::size_t> TTarvokCalcOstrelin::CurrentEntry() const {
    const QModelIndex current = lvFiles_->currentIndex();
    if (current.isValid()) {
        return static_cast<std::size_t>(current.row());
    }
    const QModelIndexList selected = lvFiles_->selectionModel()->selectedRows();
    if (!selected.isEmpty()) {
        return static_cast<std::size_t>(selected.first().row());
    }
    return std::nullopt;
}

std::optional<std::size_t> TTarvokCalcOstrelin::FirstWaitingEntry() const {
    return cycle_.FirstWaitingEntry();
}

void TTarvokCalcOstrelin::DocumentEnDis() {
    if (queue_.Empty()) {
        return;
    }
    const std::optional<std::size_t> entry = CurrentEntry();
    if (!entry) {
        return;
    }
    queue_.ToggleEntry(*entry);
    UpdateCommands();
}

void TTarvokCalcOstrelin::DocumentDelete() {
    if (queue_.Empty()) {
        return;
    }
    const std::optional<std::size_t> entry = CurrentEntry();
    if (!entry) {
        return;
    }
    const int answer =
        services_.MessageBoxes.MessageBox("Opravdu chcete odstranit tiskový dokument z fronty?",
                                          kQuestionCaption, desktop::ConfirmationStyle);
    // The position is checked against the queue's size only after the answer. A queue that became
    // shorter while the question stood then has no row past its end deleted.
    if (answer == desktop::IDYES && *entry < queue_.Count()) {
        queue_.DeleteEntry(*entry, spoolDir_);
    }
    UpdateCommands();
}

void TTarvokCalcOstrelin::PrinterDeleteAll() {
    if (queue_.Empty()) {
        return;
    }
    const int answer = services_.MessageBoxes.MessageBox(
        "Opravdu chcete odstranit všechny tiskové dokumenty z fronty?", kQuestionCaption,
        desktop::ConfirmationStyle);
    if (answer == desktop::IDYES) {
        queue_.DeleteAll(spoolDir_);
    }
}

void TTarvokCalcOstrelin::DocumentPreview() {
    if (queue_.Empty()) {
        return;
    }
    const std::optional<std::size_t> entry = CurrentEntry();
    if (!entry || *entry >= queue_.Count()) {
        return;
    }
    // Read, not claimed: the job stays in the queue as it is and may print while it is looked at.
    std::string bytes = LoadForPreview(*entry);
    platform::printing::preview::PreviewPages pages = services_.Previews.Render(std::move(bytes));
    if (pages.empty()) {
        throw Error("Dokument nemá žádnou stránku.");
    }
    // Owned by the window, and deleted as soon as the user closes it.
    auto* dialog = new TPreviewDlg(std::move(pages), this);
    dialog->show();
}

std::string TTarvokCalcOstrelin::LoadForPreview(std::size_t entry) const {
    // A job that is printing stands under its claim name until it ends; PathOf knows where.
    return services_.Files.LoadWholeFile(queue_.PathOf(entry, spoolDir_));
}

bool TTarvokCalcOstrelin::ApplicationIdle() {
    bool done = true;
    // FormIdle sets done to true before any step that can raise. An error therefore returns
    // "done", and the step is not retried at once.
    Guarded([this, &done] { FormIdle(done); });
    return done;
}

void TTarvokCalcOstrelin::TimerIdle() {
    cycle_.TimerTick();
    RefreshPrinterState();
    // Events that came in during the tick and the state query are handled before the timer call
    // returns.
    QCoreApplication::processEvents();
}

void TTarvokCalcOstrelin::FormIdle(bool& done) {
    done = true;
    // After FormQuit, the idle handler neither rescans nor starts jobs.
    if (quitting_) {
        return;
    }
    // The first idle call hides the window into the tray once, when a tray exists. The flag also
    // lets changeEvent treat later minimising as hiding.
    if (!minimizeHandlerInstalled_) {
        minimizeHandlerInstalled_ = true;
        if (CanHideToTray()) {
            trayIcon_->HideApplication();
        }
    }
    // Each call does one step: a pending rescan goes before starting a job. Paused printing, a job
    // already running or a scheduler that does not answer keeps the queue waiting.
    if (cycle_.RescanPending()) {
        RefreshQueue();
    } else if (!queue_.Empty() && cycle_.StartAllowed() && !cycle_.JobBusy() &&
               !WaitsForScheduler()) {
        StartJob(FirstWaitingEntry());
    }
    // Done stays false while the cycle still has idle work, so the application keeps calling.
    done = !cycle_.HasIdleWork();
}

bool TTarvokCalcOstrelin::WaitsForScheduler() {
    const bool waits = services_.WaitsForScheduler && services_.WaitsForScheduler(ChosenDevice());
    // A waiting printer, a list known to be complete, or no way to read the list again each answer
    // at once. Only an incomplete list with a reader goes on.
    if (waits || services_.PrinterListComplete || !services_.ReadPrinterListAgain) {
        return waits;
    }
    // The list is read again before any job takes a printer from it, so that a job never goes
    // to another printer than the stored one for want of the list.
    if (std::optional<std::vector<std::string>> printers = services_.ReadPrinterListAgain()) {
        AdoptPrinterList(std::move(*printers));
    }
    // Asked again because adopting the list may have changed which printer is chosen.
    return services_.WaitsForScheduler && services_.WaitsForScheduler(ChosenDevice());
}

void TTarvokCalcOstrelin::AdoptPrinterList(std::vector<std::string> printers) {
    // The name is taken before FillPrinters refills the combo box. A stored printer that could not
    // be listed at start takes precedence over the box's current text.
    const std::string chosen =
        unlistedPrinterName_.value_or(cboxPrinters_->currentText().toStdString());
    services_.InstalledPrinters = std::move(printers);
    // Marking the list complete makes later WaitsForScheduler calls skip reading it again.
    services_.PrinterListComplete = true;
    FillPrinters();
    unlistedPrinterName_.reset();
    const int position =
        cboxPrinters_->findText(QString::fromStdString(chosen), Qt::MatchFixedString);
    // The match ignores case. A name that is not found gives -1, which becomes position 0, the
    // default printer's item.
    cboxPrinters_->setCurrentIndex(std::max(position, 0));
    RefreshPrinterState();
}

void TTarvokCalcOstrelin::StartJob(std::optional<std::size_t> entry) {
    try {
        cycle_.StartJob(entry, spoolDir_);
    } catch (...) {
        UpdateCommands();  // the entry now shows why it failed
        TellFailure(entry);
        // Rethrown so that the caller's error report still shows the failure after the notice.
        throw;
    }
}

void TTarvokCalcOstrelin::TellFailure(std::optional<std::size_t> entry) {
    if (notices_ == nullptr || !entry || *entry >= queue_.Entries().size()) {
        return;
    }
    const QueueEntry& failed = queue_.Entries()[*entry];
    // Only an entry left in the failed state is told. With the window visible, AttentionNotices
    // tells nothing.
    if (failed.State == kStateFailed) {
        notices_->JobFailed(failed.FileName, failed.ErrorText, !isVisible());
    }
}

void TTarvokCalcOstrelin::SetRescanPending(bool pending) {
    cycle_.SetRescanPending(pending);
}

void TTarvokCalcOstrelin::SetPrinterEnabled(bool enabled) {
    cycle_.SetPrinterEnabled(enabled);
    // The toolbar button is checked while printing is paused, so its state is the inverse of
    // `enabled`.
    tbPrinterEnDis_->setChecked(!enabled);
    const QString caption = enabled ? texts::kCaptionPrinterPause : texts::kCaptionPrinterResume;
    menuPrinterEnDis_->setText(caption);
    puMenuPrinterEnDis_->setText(caption);
    tbPrinterEnDis_->setToolTip(StripAmpersands(caption));
    statusText_->setText(enabled ? texts::kStatusReady : texts::kStatusPaused);
}

void TTarvokCalcOstrelin::PrinterEnDis() {
    SetPrinterEnabled(!cycle_.PrinterEnabled());
}

void TTarvokCalcOstrelin::UpdateCommands() {
    const std::optional<std::size_t> current = CurrentEntry();
    // Every document command needs a non-empty queue and a current entry. The queue-wide delete
    // uses the same rule.
    const bool enabled = !queue_.Empty() && current.has_value();
    // A failed job's reason stands in the status bar while its entry is the current one.
    const QString reason = enabled && *current < queue_.Count()
                               ? QString::fromStdString(queue_.Entries()[*current].ErrorText)
                               : QString();
    jobReason_->SetText(reason);
    // An empty reason hides the label, so it takes no room in the status bar.
    jobReason_->setVisible(!reason.isEmpty());
    for (QToolButton* button : {tbPrinterDeleteAll_, tbDocumentEnDis_, tbDocumentDelete_}) {
        button->setEnabled(enabled);
    }
    for (QAction* action : {menuPrinterDeleteAll_, puMenuPrinterDeleteAll_, menuDocumentEnDis_,
                            puMenuDocumentEnDis_, menuDocumentDelete_, puMenuDocumentDelete_,
                            menuDocumentPreview_, puMenuDocumentPreview_}) {
        action->setEnabled(enabled);
    }
}

void TTarvokCalcOstrelin::LVChange() {
    UpdateCommands();
}

void TTarvokCalcOstrelin::FormChange() {
    UpdateCommands();
}

void TTarvokCalcOstrelin::FormAbout() {
    if (aboutDlg_ != nullptr) {
        aboutDlg_->exec();
    }
}

void TTarvokCalcOstrelin::FormHelp() {
    desktop::WinHelp(this, kHelpFile, desktop::HELP_CONTEXT, 0);
}

void TTarvokCalcOstrelin::FormQuit() {
    // The flag stops FormIdle before printing is told to hurry and the event loop ends.
    quitting_ = true;
    if (services_.Ending) {
        services_.Ending();
    }
    // exit(), not quit(): quit() first asks the windows to close, and closing only hides ours.
    QCoreApplication::exit(0);
}

void TTarvokCalcOstrelin::ShowTrayBalloon(const std::string& title, const std::string& text) {
    trayIcon_->ShowBalloon(QString::fromStdString(title), QString::fromStdString(text));
}

void TTarvokCalcOstrelin::TrayIconAppHide() {
    if (CanHideToTray()) {
        trayIcon_->HideApplication();
    } else {
        showMinimized();
    }
}

void TTarvokCalcOstrelin::TrayIconAppShow() {
    if (appMinimized_) {
        // Only the minimised bit is cleared, so a maximised window comes back maximised.
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    appMinimized_ = false;
    trayIcon_->ShowApplication();
    raise();
    activateWindow();
    if (isVisible()) {
        lvFiles_->setFocus();
    }
    UpdateCommands();
}

void TTarvokCalcOstrelin::FormMinimize() {
    appMinimized_ = true;
    if (CanHideToTray()) {
        trayIcon_->HideApplication();
    }
}

void TTarvokCalcOstrelin::WMShowRequest(std::int64_t wParam, std::int64_t lParam) {
    // Both parameters must equal kShowRequestParam. Any other message of this kind is ignored.
    if (wParam == kShowRequestParam && lParam == kShowRequestParam) {
        TrayIconAppShow();
    }
}

int TTarvokCalcOstrelin::PrinterIndex() const {
    // Position 0 is the default printer's item, giving -1. Position 3 gives 2, the third installed
    // printer.
    return cboxPrinters_->currentIndex() - 1;
}

std::string TTarvokCalcOstrelin::ChosenDevice() const {
    const int index = PrinterIndex();
    // An index outside the list becomes the empty name, meaning the default printer. An empty box
    // gives -1 - 1 = -2, which also becomes empty.
    return index < 0 || index >= std::ssize(services_.InstalledPrinters)
               ? std::string()
               : services_.InstalledPrinters[static_cast<std::size_t>(index)];
}

void TTarvokCalcOstrelin::RefreshPrinterState() {
    if (printerState_ != nullptr) {
        printerState_->Refresh(ChosenDevice());
    }
}

std::optional<int> TTarvokCalcOstrelin::SelectedPosition() const {
    const int position = cboxPrinters_->currentIndex();
    // The combo box reports -1 when nothing is selected, which becomes "no position" for the job
    // decoders.
    return position < 0 ? std::nullopt : std::optional<int>(position);
}

void TTarvokCalcOstrelin::SelectPosition(int position) {
    cboxPrinters_->setCurrentIndex(position);
}

void TTarvokCalcOstrelin::closeEvent(QCloseEvent* event) {
    // The close is refused: closing only hides or minimises the window, and the program ends
    // through FormQuit alone.
    event->ignore();
    Guarded([this] { TrayIconAppHide(); });
}

void TTarvokCalcOstrelin::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimising counts only after the first idle call has installed the handler. A window
    // minimised before then just stays minimised.
    if (event->type() == QEvent::WindowStateChange && minimizeHandlerInstalled_ && isMinimized()) {
        Guarded([this] { FormMinimize(); });
    }
}

}  // namespace ostrelin::app
