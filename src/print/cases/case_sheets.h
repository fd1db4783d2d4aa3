// SO_JRI_PRN: the sheet fillers of comparable cases. Each opens the case database of the open
// valuation file, finds one case by its key, fills one page of its template (Cor_V8) and ends the
// page inside the caller's print job. A case missing from its database is a row of the shared message
// list (SO_KEISAN::CheckMessages) keyed by the standard-land number, and the caller goes on.
//
//   SO_JRI_PRN::PrintAS11(&form, "A", 1, "住宅地-1", "ａ", 1, 1, 2, 0, true, 0);
//   SO_JRI_PRN::PrintAS12(&form, "A", 1, "住宅地-1", "ａ", 1, 0, true, 0);
//   MduPrint_V7::EndPrintJob(1, 1, 0);
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace forms {
class Form;
}
namespace report {
class Page;
}

namespace SO_JRI_PRN {

// An empty standard-land number or symbol is one not given (the card print dialog gives neither).
// AdoptingPageCode: 1 sales-comparison page, 2 leasehold page, 0 neither. quality 0 (high) to 4.
void PrintAS11(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int AdoptingPageCode, int quality, int duplex, bool startFlag,
               int duplexKind);
void PrintAS12(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int duplex, bool startFlag, int duplexKind);

// The large-factory sheets, with the same arguments.
void PrintAF11(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int AdoptingPageCode, int quality, int duplex, bool startFlag,
               int duplexKind);
void PrintAF12(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int duplex, bool startFlag, int duplexKind);

// The golf-course sheet: AG-1-2 for a case of 土地区分 4, AG-1-1 for any other; one page.
void PrintAG11(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int quality, int duplex, bool startFlag, int duplexKind);

// The published-price card sheet of residential and commercial land (card "SO_K01_1"), drawn into the
// column of the card's kind on `page`, the page a report printer opened and will end; without one (the
// card print dialog) the sheet opens and ends a page of its own and strikes the other column. A
// symbol of 0 prints nothing.
void PrintAS41(forms::Form* form, std::unique_ptr<report::Page>* page, const std::string& caseName, double caseNumber,
               const std::string& standardLand, double symbol, int printMode, int duplex, bool startFlag,
               int duplexKind);

// The one-card published-price sheets of industrial land (card "SO_K02_1", AS-4-2) and large factory
// land ("SO_K03_1", AF-4): each call opens, fills and ends a page of its own, or none for a missing
// card. A symbol of 0 prints nothing.
void PrintAS42(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
               double symbol, int printMode, int duplex, bool startFlag, int duplexKind);
void PrintAF4(forms::Form* form, const std::string& caseName, double caseNumber, const std::string& standardLand,
              double symbol, int printMode, int duplex, bool startFlag, int duplexKind);

// The golf-course published-price card sheet (card "SO_K04_1"), with PrintAS41's arguments and page
// handling: 公示地 left, 基準地 right.
void PrintAG2(forms::Form* form, std::unique_ptr<report::Page>* page, const std::string& caseName, double caseNumber,
              const std::string& standardLand, double symbol, int printMode, int duplex, bool startFlag, int duplexKind);

// Pages the fillers ended since the program started (or the last reset), and the template items each
// template's filler set or showed, for the run's callers and the tests.
int SheetPagesPrinted();
// The pages that `print` adds.
int SheetPagesAdded(const std::function<void()>& print);
const std::set<std::string>& SheetItemsWritten(const std::string& templateName);
void ResetSheetCounters();

// Called with each filled page just before the template's drawing joins it and it is ended
// (benchmarks replay what the fillers drew); empty: none.
void SetSheetPageObserver(std::function<void(report::Page&)> observer);

}  // namespace SO_JRI_PRN

namespace Sou_jirei {

// The option mark around a word printed on the template, centred at x on line y: a box reaching
// 100 past the word's half width and from y - 200 to y + 250; `small` the square of 200 around a
// one-character word.
void DrawOptionMark(std::unique_ptr<report::Page>& page, long x, long y, long width, bool small = false);

}  // namespace Sou_jirei
