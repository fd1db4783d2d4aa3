// Print settings of the program folder: "PrinterOpt.ini" (paper, scale and shifts per group of
// documents, written by the print settings dialog) and "QvPrinter.ini" (duplex flags per document,
// read only), plus the module-wide values the page set-up shares with the dialog.
#pragma once

#include <string>

namespace MduPrint_V7 {

// Module-wide values of the print engine and its settings. One instance; reset for tests.
struct PrintGlobals {
    std::string PdfOutputPath;       // the file a PDF job writes
    long PrintPageCount = 0;         // pages opened since the print screen set it to 0
    bool ReportControlFresh = false; // BeginPrintJob had to load the report control for this job
    int CurrentPaperScale = 100;     // scale of the last settings read
    int DuplexSetting = 0;
    int DuplexOnSetting = 0;
    // The name a printer job carries (its title in the queue, the file name a PDF printer
    // writes): the document the print command names; when it names none, the title of the
    // document's first form. Cleared when the job ends.
    std::string PrintDocumentName;
};
PrintGlobals& printGlobals();
// The names the income-card printing uses for the same two globals.
inline long& PrintJobPageCount() { return printGlobals().PrintPageCount; }
inline std::string& PrintPdfPath() { return printGlobals().PdfOutputPath; }

// "印刷設定" + "SO_OPT_11" for the document "SO_OPT_11" and every name holding "OPT-04" or "OPT-08"
// (in any case); "印刷設定" otherwise.
std::string PrintSettingsSection(const std::string& documentName);

// Paths of the two files in the program folder.
std::string PrinterOptIniPath();
std::string QvPrinterIniPath();

// Name of a printer paper bin number: "上段カセット" ... "UNKNOWN(n)", "USER(n)".
std::string PaperBinName(int bin);

}  // namespace MduPrint_V7

namespace QvGlobal {

struct PrintSettings {
    std::string paper = "A4";
    int scale = 100;
    double shiftX = 0;
    double shiftY = 0;
};

// Reads the document's section of PrinterOpt.ini with its defaults (paper "A4", scale 50..400 else
// 100), sets CurrentPaperScale, then reads DuplexSetting and DuplexOnSetting from QvPrinter.ini.
// paperSaved (when given) tells whether the section holds a paper at all.
void ReadPrintSettings(const std::string& documentName, std::string& paper, int& scale, double& shiftX, double& shiftY,
                       bool* paperSaved = nullptr);
PrintSettings ReadPrintSettings(const std::string& documentName);

// The document's paper and scale (ReadPrintSettings, which also loads them into the print engine), the
// scale enlarged for a page laid out for A4: "B4" x 1.22, "A3" x 1.41, halves to even; other papers
// keep the scale read.
void GetPaperScale(const std::string& documentName, std::string& paper, int& scale);
// The same for callers that only need the settings loaded and use neither result.
void GetPaperScale(const std::string& documentName);

// Writes the nine keys of the document's section in their order. False when the file cannot be written.
bool WritePrintSettings(const std::string& documentName, const std::string& paper, double scale, double shiftX,
                        double shiftY);

}  // namespace QvGlobal
