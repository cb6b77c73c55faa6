/*
 * Implements the printer driver and device contexts for one CUPS destination. The driver answers
 * capability questions from the capabilities captured when it was made. Each device context it
 * creates collects one document's pages in a locked temporary PDF: StartDoc comes first, pages are
 * drawn through Canvas after StartPage, and EndDoc finishes the PDF, submits it with job options
 * from the current mode, and reports the job id to the taken callback. AbortDoc, a failed
 * submission or destruction removes the temporary file instead.
 */
#include "platform/printing/cups/CupsPrinterDriver.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/Error.h"
#include "platform/files/posix/FileLock.h"
#include "platform/printing/Sheet.h"
#include "platform/printing/cups/CupsJob.h"
#include "platform/printing/cups/CupsMapping.h"
#include "platform/printing/pdf/PdfFileName.h"
#include "platform/printing/pdf/PdfPageWriter.h"

namespace ostrelin::platform::printing::cups {

namespace {

// A new empty file in the temporary folder for a job's PDF, locked from the moment it exists
// until the job is done with it.
pdf::PartFile CreateJobFile() {
    // mkstemps replaces the six X characters and keeps the 4-character .pdf suffix, so the file is
    // created under a unique name and already open.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ostrelin-job-XXXXXX.pdf").string();
    files::UniqueFd lock{mkstemps(pattern.data(), 4)};
    // Failing to create the file or to lock it exclusively both end in an error; the descriptor
    // moves into the part file so the lock lasts as long as the part file does.
    if (!lock || !files::LockExclusively(lock.Get())) {
        throw Error("Nelze vytvořit dočasný soubor pro tiskovou úlohu ve složce " +
                    std::filesystem::temp_directory_path().string() + ".");
    }
    return pdf::PartFile{pattern, std::move(lock)};
}

// One document: pages go into a temporary PDF, which is submitted when the document ends and
// removed in any case.
class CupsDeviceContext final : public DeviceContext {
  public:
    CupsDeviceContext(const CupsScheduler& scheduler,
                      std::shared_ptr<const CupsDestination> destination, CupsCapabilities caps,
                      const DeviceMode& mode, JobTaken taken)
        : scheduler_(scheduler),
          destination_(std::move(destination)),
          caps_(std::move(caps)),
          mode_(mode),
          taken_(std::move(taken)) {}

    ~CupsDeviceContext() override { Discard(); }

    void SetAbortProc(std::function<void()> proc) override { abortProc_ = std::move(proc); }

    void StartDoc(const std::string& documentName) override {
        title_ = documentName;
        // Each document gets a file of its own, and the PDF's resolution follows the
        // destination's, or 600 dpi.
        job_ = CreateJobFile();
        writer_.emplace(job_->Path, documentName, ResolutionOf(caps_));
    }

    void StartPage() override {
        // Pages can only start between StartDoc and the end or abort of the document.
        if (!writer_) {
            throw Error("Printer is not currently printing");
        }
        const DeviceMode defaults = DefaultDeviceModeOf(caps_);
        // A paper the program has no size for is printed on A4, turned as asked.
        writer_->StartPage(SheetOfMode(mode_, defaults.PaperSize)
                               .value_or(Sheet{21000, 29700,
                                               mode_.Orientation == kOrientationLandscape}));
    }

    void EndPage() override {}

    void EndDoc() override {
        // With no document started, or one already ended or aborted, ending does nothing.
        if (!writer_) {
            return;
        }
        // The abort procedure, when set, is called once, before the PDF is finished.
        if (abortProc_) {
            abortProc_();
        }
        // The PDF is finished and the writer dropped before submission, so the file is written out
        // before the scheduler is handed it.
        writer_->Finish();
        writer_.reset();
        // If submission throws, the callback is not called and the temporary file stays until
        // AbortDoc or the destructor removes it.
        const int jobId =
            SubmitPdfJob(scheduler_, destination_, title_, JobOptionsOf(caps_, mode_), job_->Path);
        Discard();
        if (taken_) {
            taken_(destination_->Name(), jobId, title_);
        }
    }

    void AbortDoc() override { Discard(); }

    // StartPage and EndDoc read mode_, so a new mode applies from the next page and to the job's
    // options.
    void ResetDC(const DeviceMode& mode) override { mode_ = mode; }

    canvas::Canvas& Canvas() override {
        if (!writer_) {
            throw Error("Printer is not currently printing");
        }
        return writer_->Canvas();
    }

  private:
    // Repeatable: the file is removed at most once and a failed removal is ignored; the writer is
    // dropped first.
    void Discard() {
        writer_.reset();
        if (job_) {
            std::error_code ignored;
            std::filesystem::remove(job_->Path, ignored);
            job_.reset();
        }
    }

    const CupsScheduler& scheduler_;
    std::shared_ptr<const CupsDestination> destination_;
    CupsCapabilities caps_;
    DeviceMode mode_;
    JobTaken taken_;
    std::function<void()> abortProc_;
    std::string title_;
    std::optional<pdf::PartFile> job_;
    std::optional<pdf::PdfPageWriter> writer_;
};

class CupsPrinterDriver final : public PrinterDriver {
  public:
    CupsPrinterDriver(const CupsScheduler& scheduler, const DestinationLookup& found,
                      JobTaken taken)
        : scheduler_(scheduler),
          destination_(found.Destination),
          caps_(found.Capabilities),
          taken_(std::move(taken)) {}

    std::string Port() const override { return caps_.DeviceUri; }
    std::string DriverPath() const override {
        std::string path = "/usr/lib/cups/";
        // The path ends in the make and model, or in the destination's name when the destination
        // reports none.
        path += caps_.MakeAndModel.empty() ? destination_->Name() : caps_.MakeAndModel;
        return path;
    }
    DeviceMode DefaultDeviceMode() const override { return DefaultDeviceModeOf(caps_); }
    std::vector<std::int16_t> Papers(const DeviceMode&) const override {
        return PaperCodesOf(caps_);
    }
    Resolution LogPixels(const DeviceMode&) const override { return ResolutionOf(caps_); }
    // The PDF a queue receives is placed by its own coordinates, whose origin is the sheet's
    // corner, whatever margins the printer cannot print on: the device has no printing offset.
    std::optional<canvas::Point> PrintingOffset(const DeviceMode&) const override {
        return canvas::Point{0, 0};
    }
    std::optional<canvas::Point> PhysicalPageSize(const DeviceMode& mode) const override {
        // Unlike StartPage, a paper with no known size gives no size here rather than A4.
        const auto sheet = SheetOfMode(mode, DefaultDeviceModeOf(caps_).PaperSize);
        if (!sheet) {
            return std::nullopt;
        }
        const Resolution dpi = ResolutionOf(caps_);
        const int width = HundredthsToPixels(sheet->Width, dpi.X);
        const int length = HundredthsToPixels(sheet->Length, dpi.Y);
        // Landscape swaps the axes, so the result is width by length of the page as turned.
        return sheet->Landscape ? canvas::Point{length, width} : canvas::Point{width, length};
    }
    std::unique_ptr<DeviceContext> CreateDC(const DeviceMode& mode) override {
        // Each context gets its own copy of the capabilities and shares the destination and the
        // scheduler.
        return std::make_unique<CupsDeviceContext>(scheduler_, destination_, caps_, mode, taken_);
    }

  private:
    const CupsScheduler& scheduler_;
    std::shared_ptr<const CupsDestination> destination_;
    CupsCapabilities caps_;
    JobTaken taken_;
};

}  // namespace

std::unique_ptr<PrinterDriver> MakeCupsPrinterDriver(const CupsScheduler& scheduler,
                                                     const DestinationLookup& found,
                                                     JobTaken taken) {
    return std::make_unique<CupsPrinterDriver>(scheduler, found, std::move(taken));
}

}  // namespace ostrelin::platform::printing::cups
