/*
 * Runs one report through a print: BeginDoc prepares, NewPage opens each page, and EndDoc or Abort
 * closes the run, moving status_ from Ready to Busy to Finished. For the printer, pages inside the
 * page range are drawn straight onto the printer's canvas, and the printer document starts lazily
 * at the first such page. Pages outside the range, and every page for the other destinations, are
 * drawn on a RecordingCanvas; for those destinations each finished page goes to pageList_, backed
 * by pageStream_. Report positions are in tenths of a millimetre, turned into pixels through
 * xFactor_ and yFactor_, which are the resolution divided by 254.
 */
#include "report/TQRPrinter.h"

#include "report/EQRError.h"
#include "report/Rounding.h"

namespace ostrelin::report {

namespace pp = platform::printing;

namespace {

constexpr std::size_t kPageStreamMemoryLimit = 100000;

}  // namespace

TQRPrinter::TQRPrinter(const pp::PrintingSystem& system, int screenPixelsPerInch)
    : printer_(system), screenPixelsPerInch_(screenPixelsPerInch) {
    // Settings stay unbound without printers, so every Supported check in them is false.
    printersAvailable_ = !printer_.Printers().empty();
    if (printersAvailable_) {
        settings_.SetPrinter(&printer_);
    }
    // Copied now so that positions are usable before a document begins; BeginDoc sets them again.
    topOffset_ = settings_.TopOffset();
    leftOffset_ = settings_.LeftOffset();
}

TQRPrinter::~TQRPrinter() {
    if (status_ == TQRPrinterStatus::Busy) {
        Cancel();
    }
    // The list lets go of the stream before the stream is destroyed, so it never points at a freed
    // stream.
    pageList_.SetStream(nullptr);
    pageStream_.reset();
    pageList_.Clear();
}

void TQRPrinter::SetPrinterIndex(int index) {
    if (!printersAvailable_) {
        return;
    }
    printer_.SetPrinterIndex(index);
    // Selecting the same printer again without settings makes the driver hand out fresh ones,
    // so nothing of an earlier print carries over.
    pp::DeviceModeHandle unused;
    const pp::PrinterNames names = printer_.GetPrinter(unused);
    printer_.SetPrinter(names.Device, nullptr);
    // Reads the fresh settings the driver gave out for the new selection.
    settings_.ReadSettings();
}

int TQRPrinter::PaperWidth() const {
    // Landscape swaps the sheet's sides: an A4 sheet of 2100 by 2970 tenths is 2970 wide.
    return settings_.Orientation() == poLandscape ? settings_.PaperLength()
                                                  : settings_.PaperWidth();
}

int TQRPrinter::PaperLength() const {
    return settings_.Orientation() == poLandscape ? settings_.PaperWidth()
                                                  : settings_.PaperLength();
}

int TQRPrinter::XPos(double value) const {
    // Example at 300 dpi with a left offset of 40: a value of 100 gives (100 - 40) * 300 / 254 =
    // 70.87, rounded to 71 pixels.
    return Round((value - leftOffset_) * xFactor_);
}

int TQRPrinter::YPos(double value) const {
    return Round((value - topOffset_) * yFactor_);
}

int TQRPrinter::XSize(double value) const {
    return Round(value * xFactor_);
}

int TQRPrinter::YSize(double value) const {
    return Round(value * yFactor_);
}

void TQRPrinter::BeginDoc() {
    pageMetafile_.reset();
    progressPage_ = 0;
    cancelled_ = false;
    const bool toPrinter = destination_ == TQRDestination::Printer;
    if (toPrinter) {
        settings_.ApplySettings();
    }
    // The offsets were measured when the printer was selected, before this report's paper and
    // orientation reached the driver.
    topOffset_ = toPrinter ? settings_.TopOffset() : 0;
    // Preview and page store have no printable margin to allow for.
    leftOffset_ = toPrinter ? settings_.LeftOffset() : 0;
    if (status_ != TQRPrinterStatus::Ready) {
        throw EQRError("QRPrinter not ready");
    }
    pagesBegun_ = 0;
    pageNumber_ = 0;
    status_ = TQRPrinterStatus::Busy;
    if (toPrinter) {
        const pp::Resolution dpi = printer_.LogPixels();
        xFactor_ = dpi.X / 254.0;
        yFactor_ = dpi.Y / 254.0;
    } else {
        pageStream_ = std::make_unique<TQRStream>(kPageStreamMemoryLimit);
        pageList_.SetStream(pageStream_.get());
        // At 96 dpi the factor is 96 / 254, about 0.378 pixels per tenth of a millimetre.
        xFactor_ = yFactor_ = screenPixelsPerInch_ / 254.0;
    }
}

bool TQRPrinter::PageInRange() const {
    // A bound of zero or less leaves that side open: with first 3 and last 0, every page from 3 on
    // is in range.
    return (firstPage_ <= 0 || firstPage_ <= pageNumber_) &&
           (lastPage_ <= 0 || lastPage_ >= pageNumber_);
}

void TQRPrinter::NewPageMetafile() {
    const int dpiX =
        destination_ == TQRDestination::Printer ? settings_.PixelsPerX() : screenPixelsPerInch_;
    const int dpiY =
        destination_ == TQRDestination::Printer ? settings_.PixelsPerY() : screenPixelsPerInch_;
    pageMetafile_ = std::make_unique<platform::canvas::RecordingCanvas>(
        XSize(PaperWidth()), YSize(PaperLength()), dpiX, dpiY);
    canvas_ = pageMetafile_.get();
}

void TQRPrinter::StorePageMetafile() {
    // Does nothing when no page is being recorded.
    if (pageMetafile_) {
        pageList_.AddPage(pageMetafile_->ToBytes());
        pageMetafile_.reset();
        canvas_ = nullptr;
    }
}

void TQRPrinter::StartPrinterDocument() {
    printer_.SetTitle(title_);
    printer_.BeginDoc();
    // Duplex and paper source go to the device once more now that the document exists, without
    // the driver's extra source bit this time.
    if (const pp::DeviceModeHandle& mode = settings_.DeviceMode()) {
        if (settings_.Supported(pp::kFieldDuplex) && settings_.Duplex()) {
            mode->Duplex = settings_.TwoSidedMode();
        }
        mode->DefaultSource = BinCode(settings_.OutputBin());
    }
    printer_.ResetDC();
}

void TQRPrinter::NewPage() {
    if (status_ != TQRPrinterStatus::Busy) {
        throw EQRError("Illegal call to NewPage");
    }
    const bool toPrinter = destination_ == TQRDestination::Printer;
    // Before a new page begins, the page before it is closed: stored for preview, continued on the
    // printer, or dropped when it lay outside the range.
    if (pagesBegun_ > 0) {
        if (!toPrinter) {
            StorePageMetafile();
        } else if (PageInRange()) {
            // The last page of the range stays open until the document ends.
            if (printer_.Printing() && pageNumber_ != lastPage_) {
                printer_.NewPage();
            }
        } else {
            pageMetafile_.reset();
            canvas_ = nullptr;
        }
        SetProgressPage(progressPage_ + 1);
    }
    ++pageNumber_;
    ++pagesBegun_;
    // Pages outside the range are still drawn on a throwaway recording, so the report always has a
    // canvas; with a first page of 3, pages 1 and 2 go there.
    if (!toPrinter || !PageInRange()) {
        NewPageMetafile();
        return;
    }
    // The printer document begins only at the first page in range, so a range that ends up empty
    // never starts a job.
    if (!printer_.Printing()) {
        StartPrinterDocument();
    }
    canvas_ = &printer_.Canvas();
}

void TQRPrinter::EndDoc() {
    if (destination_ == TQRDestination::Printer) {
        canvas_ = nullptr;
        pageMetafile_.reset();
        printer_.EndDoc();
    } else if (pageNumber_ > 0) {
        StorePageMetafile();
    }
    // Counts the last page, which no following NewPage has counted.
    SetProgressPage(progressPage_ + 1);
    status_ = TQRPrinterStatus::Finished;
    // The page store finishes its list instead of calling AfterPrint.
    if (destination_ == TQRDestination::PageStore) {
        pageList_.Finish();
    } else if (AfterPrint) {
        AfterPrint(*this);
    }
}

void TQRPrinter::Abort() {
    if (destination_ == TQRDestination::Printer) {
        canvas_ = nullptr;
        pageMetafile_.reset();
        // A document whose pages all lay before the range never started; there is nothing to drop.
        if (printer_.Printing()) {
            printer_.Abort();
        }
    } else {
        // The page drawn so far is kept, so the stored pages run up to the point of abort.
        StorePageMetafile();
    }
    status_ = TQRPrinterStatus::Finished;
}

void TQRPrinter::SetProgressPage(int page) {
    progressPage_ = page;
    if (progressForm_ != nullptr) {
        // The form, when there is one, is told of each change.
        progressForm_->PostPage(page);
    }
}

void TQRPrinter::SetProgressPercent(int percent) {
    progressPercent_ = percent;
    if (progressForm_ != nullptr) {
        progressForm_->PostPercent(percent);
    }
}

}  // namespace ostrelin::report
