/*
 * Loads and saves a document's paper, scale, shifts and duplex flags, and holds the one
 * PrintGlobals instance the print code shares. Both GetPaperScale forms and the struct overload
 * end in the ReadPrintSettings that fills separate results, which also overwrites the scale and
 * duplex values in the globals. WritePrintSettings takes its duplex values from those globals, so
 * it stores whatever was last put there, even by a read for another document.
 */
#include "output/print_settings.h"

#include <cctype>
#include <sstream>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "output/page_setup.h"
#include "platform/profile/ini_file.h"

namespace MduPrint_V7 {

PrintGlobals& printGlobals() {
    static PrintGlobals g;
    return g;
}

// The full name is compared with its case, the two fragments in an upper-cased copy: "opt-04a"
// gets the separate section, "so_opt_11" the common one.
std::string PrintSettingsSection(const std::string& documentName) {
    std::string upper = documentName;
    // The cast matters for names with non-ASCII bytes: toupper is undefined for a negative char.
    for (auto& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    const bool opt = documentName == "SO_OPT_11" || upper.find("OPT-04") != std::string::npos ||
                     upper.find("OPT-08") != std::string::npos;
    return opt ? "印刷設定SO_OPT_11" : "印刷設定";
}

std::string PrinterOptIniPath() { return core::folders().ProgramFolder + "/PrinterOpt.ini"; }
std::string QvPrinterIniPath() { return core::folders().ProgramFolder + "/QvPrinter.ini"; }

std::string PaperBinName(int bin) {
    switch (bin) {
    case 1: return "上段カセット";
    case 2: return "下段カセット";
    case 3: return "中央カセット";
    case 4: return "手差し(トレイ)";
    case 5: return "封筒";
    case 6: return "封筒手差し";
    case 7: return "自動";
    case 8: return "トラクタフィーダ";
    case 9: return "小型カセット";
    case 10: return "大型カセット";
    case 11: return "大容量カセット";
    case 14: return "カセット";
    default: break;
    }
    // Numbers without a name end here: 12 gives "UNKNOWN(12)", 256 gives "USER(256)".
    return (bin < 256 ? "UNKNOWN(" : "USER(") + std::to_string(bin) + ")";
}

}  // namespace MduPrint_V7

namespace QvGlobal {

namespace {

// Numbers as the settings file holds them: no exponent, no trailing zeros ("12.5", "100", "-3").
std::string numberText(double v) {
    std::ostringstream os;
    // Fifteen digits drop binary noise: 0.1 + 0.2 is written as "0.3".
    os.precision(15);
    os << v;
    return os.str();
}

}  // namespace

void ReadPrintSettings(const std::string& documentName, std::string& paper, int& scale, double& shiftX, double& shiftY,
                       bool* paperSaved) {
    auto& g = MduPrint_V7::printGlobals();
    // Each file read once for all its keys (a page of a long run opens its template with these).
    const auto opt = profile::IniDocument::load(MduPrint_V7::PrinterOptIniPath());
    const std::string section = MduPrint_V7::PrintSettingsSection(documentName);
    paper = opt.readString(section, "PaperSize");
    // Must come before the default goes in, after which the paper is never empty.
    if (paperSaved) *paperSaved = !paper.empty();
    if (paper.empty()) paper = "A4";
    // Rounded first, then checked: 49.6 becomes 50 and is kept, while 49.4 becomes 49 and falls
    // back to 100, not to the nearest limit.
    const long s = MduPrint_V7::RoundHalfEven(LeadingNumber(opt.readString(section, "PaperScale")));
    scale = (s < 50 || s > 400) ? 100 : int(s);
    shiftX = LeadingNumber(opt.readString(section, "PaperXidou"));
    shiftY = LeadingNumber(opt.readString(section, "PaperYidou"));
    g.CurrentPaperScale = scale;
    const auto qv = profile::IniDocument::load(MduPrint_V7::QvPrinterIniPath());
    // Keyed by the document's own name, so documents sharing a paper section still have separate
    // duplex flags.
    g.DuplexSetting = LeadingInt(qv.readString("Duplex", documentName));
    g.DuplexOnSetting = LeadingInt(qv.readString("DuplexOn", documentName));
}

PrintSettings ReadPrintSettings(const std::string& documentName) {
    PrintSettings s;
    ReadPrintSettings(documentName, s.paper, s.scale, s.shiftX, s.shiftY);
    return s;
}

void GetPaperScale(const std::string& documentName, std::string& paper, int& scale) {
    const PrintSettings read = ReadPrintSettings(documentName);
    paper = read.paper;
    scale = EnlargePaperScale(read.paper, read.scale);
}

void GetPaperScale(const std::string& documentName) {
    std::string paper;
    int scale = 0;
    GetPaperScale(documentName, paper, scale);
}

bool WritePrintSettings(const std::string& documentName, const std::string& paper, double scale, double shiftX,
                        double shiftY) {
    const auto& g = MduPrint_V7::printGlobals();
    const std::string file = MduPrint_V7::PrinterOptIniPath();
    const std::string section = MduPrint_V7::PrintSettingsSection(documentName);
    // One read-modify-write of the file, so the nine keys land together or not at all.
    auto doc = profile::IniDocument::load(file);
    // The chain stops at the first key that fails and the save is then skipped, leaving the file
    // as it was. The scale goes out without the 50..400 check: 30 is stored as "30" and read back
    // as 100.
    const bool ok = doc.set(section, "PaperSize", paper) && doc.set(section, "PaperScale", numberText(scale)) &&
                    doc.set(section, "PaperXidou", numberText(shiftX)) &&
                    doc.set(section, "PaperYidou", numberText(shiftY)) && doc.set(section, "PrinterName", "") &&
                    doc.set(section, "PaperBin", "0") && doc.set(section, "PaperBinName", "") &&
                    doc.set(section, "Duplex", std::to_string(g.DuplexSetting)) &&
                    doc.set(section, "DuplexOn", std::to_string(g.DuplexOnSetting));
    return ok && doc.save(file);  // lets go: the program folder's print settings (PrinterOpt.ini), written whole by its writer
}

}  // namespace QvGlobal
