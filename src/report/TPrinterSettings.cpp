/*
 * Reads a printer's device settings into plain fields and writes them back. SetPrinter binds a
 * Printer and calls ReadSettings, which takes names, resolution, copies, bin, duplex, offsets,
 * paper size, sheet size and the list of available papers. The setters accept a value only where
 * the driver's settings declare the matching field. ApplySettings then copies the fields into the
 * device mode and hands it to the printer with SetPrinter. Supported and MarkField work on the
 * Fields bit mask of the shared device mode.
 */
#include "report/TPrinterSettings.h"

#include "report/Rounding.h"

namespace ostrelin::report {

namespace pp = platform::printing;

namespace {

constexpr std::size_t kDriverNameLength = 63;

// Device pixels to tenths of a millimetre at `dpi`.
int PixelsToTenths(int pixels, int dpi) {
    // Example: 300 pixels at 300 dpi is one inch, 300 / 300 * 254 = 254 tenths. A dpi of zero or
    // less yields 0 instead of dividing by it.
    return dpi > 0 ? Round(static_cast<double>(pixels) / dpi * 254.0) : 0;
}

}  // namespace

void TPrinterSettings::SetPrinter(pp::Printer* printer) {
    printer_ = printer;
    // A printer with an empty name list keeps whatever the fields held before.
    if (printer_ != nullptr && !printer_->Printers().empty()) {
        ReadSettings();
    }
}

void TPrinterSettings::ReadNames() {
    const pp::PrinterNames names = printer_->GetPrinter(deviceMode_);
    device_ = names.Device;
    port_ = names.Port;
    // Only the last path component is kept, cut to kDriverNameLength characters:
    // "/usr/lib/drv/foo" gives "foo".
    const std::string path = printer_->DriverPath();
    const auto slash = path.find_last_of('/');
    driver_ =
        (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, kDriverNameLength);
}

bool TPrinterSettings::Supported(std::uint32_t field) const {
    // Every bit of `field` must be set: a mask of two bits where the mode declares only one gives
    // false.
    return printer_ != nullptr && deviceMode_ && (Mode().Fields & field) == field;
}

void TPrinterSettings::MarkField(std::uint32_t field) {
    if (deviceMode_) {
        Mode().Fields |= field;
    }
}

void TPrinterSettings::ReadSettings() {
    if (printer_ == nullptr) {
        return;
    }
    ReadNames();
    const pp::Resolution dpi = printer_->LogPixels();
    pixelsPerX_ = dpi.X;
    pixelsPerY_ = dpi.Y;

    // A driver that does not declare copies counts as one copy.
    copies_ = Supported(pp::kFieldCopies) ? Mode().Copies : 1;

    outputBin_ = TQRBin::First;
    if (Supported(pp::kFieldDefaultSource)) {
        outputBin_ = BinOfCode(Mode().DefaultSource).value_or(TQRBin::First);
    }

    duplex_ = Supported(pp::kFieldDuplex) && Mode().Duplex != pp::kDuplexSimplex;
    // Only a vertical mode survives as it is; any other value, simplex included, becomes
    // horizontal, so a later switch to two-sided has a mode to use.
    twoSidedMode_ = Mode().Duplex == pp::kDuplexVertical ? pp::kDuplexVertical
                                                          : pp::kDuplexHorizontal;

    const auto offset = printer_->PrintingOffset();
    // Each axis uses its own resolution, so 50 pixels at 600 dpi across and 300 dpi down give 21
    // and 42 tenths.
    leftOffset_ = offset ? PixelsToTenths(offset->X, pixelsPerX_) : 0;
    topOffset_ = offset ? PixelsToTenths(offset->Y, pixelsPerY_) : 0;

    paperSize_ = TQRPaperSize::Default;
    if (Supported(pp::kFieldPaperSize)) {
        paperSize_ = PaperSizeOfCode(Mode().PaperSize).value_or(TQRPaperSize::Default);
    }

    const auto sheet = printer_->PhysicalPageSize();
    // The measured sheet is what PaperWidth and PaperLength report for Default and Custom; it is 0
    // when the printer gives no size.
    paperWidth_ = sheet ? PixelsToTenths(sheet->X, pixelsPerX_) : 0;
    paperLength_ = sheet ? PixelsToTenths(sheet->Y, pixelsPerY_) : 0;

    // Cleared first so that a paper of the previously selected printer is never listed; codes with
    // no matching TQRPaperSize are skipped.
    paperAvailable_.reset();
    for (const std::int16_t code : printer_->Papers()) {
        if (const auto size = PaperSizeOfCode(code)) {
            paperAvailable_.set(static_cast<std::size_t>(*size));
        }
    }
}

void TPrinterSettings::ApplySettings() {
    if (printer_ == nullptr) {
        return;
    }
    // Refreshes device_ before the final SetPrinter call, which uses it.
    ReadNames();
    pp::DeviceMode& mode = Mode();
    // A custom size is written and marked whether or not the driver declared those fields.
    if (paperSize_ == TQRPaperSize::Custom) {
        MarkField(pp::kFieldPaperLength);
        mode.PaperLength = static_cast<std::int16_t>(paperLength_);
        MarkField(pp::kFieldPaperWidth);
        mode.PaperWidth = static_cast<std::int16_t>(paperWidth_);
    }
    // Duplex is only ever switched on here; with duplex_ false the driver keeps the value it had.
    if (Supported(pp::kFieldDuplex) && duplex_) {
        MarkField(pp::kFieldDuplex);
        mode.Duplex = twoSidedMode_;
    }
    // Default leaves the driver's own paper in place.
    if (Supported(pp::kFieldPaperSize) && paperSize_ != TQRPaperSize::Default) {
        MarkField(pp::kFieldPaperSize);
        mode.PaperSize = PaperCode(paperSize_);
    }
    if (Supported(pp::kFieldCopies)) {
        MarkField(pp::kFieldCopies);
        mode.Copies = static_cast<std::int16_t>(copies_);
    }
    if (Supported(pp::kFieldDefaultSource)) {
        MarkField(pp::kFieldDefaultSource);
        // That bit of the driver's current value is carried over, and the bin code fills the rest.
        mode.DefaultSource =
            static_cast<std::int16_t>(BinCode(outputBin_) | (mode.DefaultSource & 256));
    }
    if (Supported(pp::kFieldOrientation)) {
        MarkField(pp::kFieldOrientation);
        mode.Orientation =
            orientation_ == poLandscape ? pp::kOrientationLandscape : pp::kOrientationPortrait;
    }
    printer_->SetPrinter(device_, deviceMode_);
}

void TPrinterSettings::SetCopies(int copies) {
    if (Supported(pp::kFieldCopies)) {
        copies_ = copies;
    }
}

void TPrinterSettings::SetOrientation(TPrinterOrientation orientation) {
    if (Supported(pp::kFieldOrientation)) {
        orientation_ = orientation;
    }
}

void TPrinterSettings::SetOutputBin(TQRBin bin) {
    if (Supported(pp::kFieldDefaultSource)) {
        outputBin_ = bin;
    }
}

bool TPrinterSettings::PaperAvailable(TQRPaperSize size) const {
    return paperAvailable_.test(static_cast<std::size_t>(size));
}

void TPrinterSettings::SetPaperSize(TQRPaperSize size) {
    // Custom is accepted only when the driver lists it; Default needs no listing.
    if (PaperAvailable(size) || size == TQRPaperSize::Default) {
        paperSize_ = size;
    }
}

int TPrinterSettings::PaperWidth() const {
    const auto mm = PaperDimensions(paperSize_);
    // Table sizes are in millimetres: 210 mm gives 2100 tenths.
    return mm ? Round(mm->Width * 10.0) : paperWidth_;
}

int TPrinterSettings::PaperLength() const {
    const auto mm = PaperDimensions(paperSize_);
    return mm ? Round(mm->Length * 10.0) : paperLength_;
}

void TPrinterSettings::SetPaperWidth(int width) {
    // The paper size has to be set to Custom before a width or length is taken.
    if (paperSize_ == TQRPaperSize::Custom) {
        paperWidth_ = width;
    }
}

void TPrinterSettings::SetPaperLength(int length) {
    if (paperSize_ == TQRPaperSize::Custom) {
        paperLength_ = length;
    }
}

}  // namespace ostrelin::report
