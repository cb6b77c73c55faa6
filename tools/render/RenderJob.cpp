/*
 * Carries out one command-line render. It reads the spool file, classifies it as text or raster,
 * rejects switches that do not fit that kind, and optionally writes the job's kind and
 * description. Decoding then goes through a capturing output that can keep RTF or PBM and, when
 * the options ask to print, also feeds the report form built on the given printing system. The
 * decoder's printer choice is the position of the requested printer, the PDF printer when none is
 * named. A PDF target, created when an output path is given, collects the printed file afterwards.
 */
#include "tools/render/RenderJob.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "decode/ByteStream.h"
#include "decode/ClassifyJob.h"
#include "decode/Cp1250.h"
#include "decode/DescriptionLine.h"
#include "decode/RasterJob.h"
#include "decode/TextJob.h"
#include "platform/Error.h"
#include "platform/files/posix/PosixFileSystem.h"
#include "platform/printing/SystemPrinting.h"
#include "print/PrinterChoice.h"
#include "print/TPrintQReport.h"
#include "tools/render/CapturingOutputs.h"
#include "tools/render/PdfFileTarget.h"

namespace ostrelin::tools::render {

namespace {

namespace fs = std::filesystem;

// No window shows a cursor in a command-line run.
class NoWaitCursor final : public print::WaitCursor {
  public:
    void ShowWait() override {}
    void RestoreDefault() override {}
};

std::string ReadJobFile(const std::string& path) {
    std::error_code error;
    // The error-code overloads keep these checks from throwing. A path that exists but is not a
    // regular file, such as a directory, gets its own reason.
    if (!fs::is_regular_file(path, error)) {
        throw Error("soubor úlohy " + path + " nelze přečíst: " +
                    (fs::exists(path, error) ? "není to obyčejný soubor" : "soubor neexistuje"));
    }
    std::ifstream file(path, std::ios::binary);
    // The whole file is read in binary mode, so no byte of the spool data is translated. An empty
    // regular file reads as an empty string.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad() || !file.is_open()) {
        throw Error("soubor úlohy " + path + " nelze přečíst");
    }
    return bytes;
}

// The printer choice's position of the printer named `name`: its place in the list plus 1.
int PrinterPosition(const platform::printing::PrintingSystem& printing, const std::string& name) {
    const std::vector<std::string> printers = printing.Printers();
    const auto found = std::find(printers.begin(), printers.end(), name);
    // A name missing from the list is first checked against the scheduler. A queue that only looks
    // absent because CUPS does not answer then gets that reason instead of "not installed".
    if (found == printers.end() && printing.WaitsForScheduler(name)) {
        throw Error("tiskový systém CUPS neodpovídá, tiskárnu „" + name + "“ nelze najít");
    }
    if (found == printers.end()) {
        std::string known;
        for (const std::string& printer : printers) {
            known += "\n  " + printer;
        }
        throw Error("tiskárna „" + name + "“ není nainstalována; nainstalované tiskárny:" + known);
    }
    // For example, with ostrelin_alt, ostrelin_pdf and the PDF printer listed, ostrelin_pdf is
    // position 2. Position 0 is what RenderJob passes when it does not print.
    return static_cast<int>(found - printers.begin()) + 1;
}

}  // namespace

void RenderJob(const RenderOptions& options, const platform::printing::PrintingSystem& printing,
               platform::richtext::TextMetrics& metrics, std::ostream& out, std::ostream& notes) {
    // One stream is both classified and then handed to the matching decoder.
    decode::ByteStream stream(ReadJobFile(options.Job));
    const decode::JobKind kind = decode::ClassifyJob(stream);
    const bool text = kind == decode::JobKind::Text;
    if (options.Rtf && !text) {
        throw Error("přepínač --rtf je jen pro textovou úlohu, ale " + options.Job +
                    " je rastrová úloha");
    }
    if (options.Pbm && text) {
        throw Error("přepínač --pbm je jen pro rastrovou úlohu, ale " + options.Job +
                    " je textová úloha");
    }
    // Info is written and flushed before any decoding, so it appears even if a later step throws.
    if (options.Info) {
        const platform::files::PosixFileSystem files;
        out << "kind: " << (text ? "text" : "raster") << '\n'
            << "description: "
            << decode::Cp1250ToUtf8(decode::ReadDescriptionLine(files, options.Job)) << '\n';
        out.flush();
    }
    // With nothing to print or capture, the run ends after the switch checks and the optional
    // info.
    if (!options.Prints() && !options.Rtf && !options.Pbm) {
        return;
    }

    std::optional<print::HeldPrinterChoice> choice;
    std::optional<PdfFileTarget> pdf;
    if (options.Prints()) {
        // Without a named printer, output goes to the built-in PDF printer, which is looked up by
        // name like any other.
        const std::string printer =
            options.Printer ? *options.Printer : std::string(platform::printing::kPdfPrinterName);
        choice.emplace(PrinterPosition(printing, printer));
        if (options.Output) {
            pdf.emplace(*options.Output);
        }
    } else {
        // The decoders need a choice even when nothing prints, so 0 is given.
        choice.emplace(0);
    }
    NoWaitCursor cursor;
    std::optional<print::TPrintQReport> form;
    if (options.Prints()) {
        form.emplace(printing, metrics, cursor);
    }
    // Without a form the outputs receive a null printer and only capture.
    print::TPrintQReport* printer = form ? &*form : nullptr;
    if (text) {
        CapturingRichTextOutput output(options.Rtf, printer);
        decode::DecodeTextJob(stream, *choice, output);
    } else {
        CapturingBitmapOutput output(options.Pbm, printer);
        decode::DecodeRasterJob(stream, *choice, output);
    }
    // Collect runs only when a PDF target exists. A false result means no page was printed and no
    // file was produced, which is reported as a note rather than as an error.
    if (pdf && !pdf->Collect()) {
        notes << "ostrelin-render: úloha nevytiskla žádnou stránku, soubor " << *options.Output
              << " proto nevznikl\n";
    }
}

}  // namespace ostrelin::tools::render
