// The page set-up arithmetic of the print engine: paper codes, the scale correction when a document
// prints on other paper than its template, and the offsets that mirror even pages for duplex.
// Pure functions, so the tables are tested without a page.
#pragma once

#include <string>

namespace MduPrint_V7 {

// Rounds halves to even (70.5 -> 70, 71.5 -> 72): one rounding for every print scale and shift
// read from the settings, so a value lands on the same page offset wherever it is used.
long RoundHalfEven(double value);

// Printer paper code of a paper name: 8 "A3", 11 "A5", 12 "B4", 13 "B5", 9 for anything else.
int PaperCodeOf(const std::string& paperName);

// The printer scale for a page: `scale` (outside 50..400 taken as 100) corrected for the paper the
// document prints on and rounded. Not clamped again (400 on "A3" gives 564).
int CorrectedScale(int scale, const std::string& paperOverride, int templatePaperCode, const std::string& paperName);

// True for the four case-card templates, which keep the caller's base offsets.
bool KeepsBaseOffsets(const std::string& templatePath);

struct PageOffset {
    long x = 0;
    long y = 0;
};

// Page offsets in 1/100 mm. pageNumber is PrintPageCount after it counted this page;
// shiftX/shiftY are PaperXidou/PaperYidou in millimetres; landscape is the template's orientation.
PageOffset PageOffsets(long baseX, long baseY, double shiftX, double shiftY, int duplex, bool landscape,
                       int duplexKind, long pageNumber);

// Printer duplex for the job: 1 simplex unless duplex = 1; then 3 (short edge) for duplexKind 1, else 2.
int PrinterDuplex(int duplex, int duplexKind);

// The pen style the report page takes for a caller's style: 0 -> 1, 1 -> 2, 2 -> 0, 4 -> 5, others unchanged.
int PageStyleOfPen(int style);

}  // namespace MduPrint_V7
