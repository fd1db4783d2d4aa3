// Print texts the page readers of the three series share: the number formats under short names, the
// trimming of card texts, and the published-price block of the summary pages F-1-2 and G-1-2 (one layout on SO_21 and SO_37).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dao/variant.h"

namespace store {
struct PageValues;
}

namespace print::reportText {

// PRINT_V7.FormatNumber: zero prints empty under a pattern with a 0 or "#,###".
std::string FN(double v, const char* pattern);
// The plain pattern format: zero prints as the pattern gives it ("0" under "#,##0").
std::string F(double v, const char* pattern);
// A price of the report pages under "#,##0": one that is 0 was never worked out and prints blank on
// a page (the print check names it); a workbook's cell takes the 0.
std::string priceText(double v, bool workbook);
// PRINT_V7.FormatSignedNumber with zero printed by the pattern.
std::string signedText(double v, const char* pattern);
// The plain decimal text of a number (no grouping, all its digits; 0 gives "0").
std::string decimalText(double v);
// A time-adjustment rate of the published-price block: on the page signed with one decimal and "%"
// ("+2.5%", "0.0%"), in a workbook the fraction as a figure (0.025, 0).
std::string TimeRateText(double v, bool workbook);
// A formatted figure read back as a number (grouping commas dropped).
double readBack(const std::string& text);
// The line break inside a printed item.
inline constexpr const char* kCrLf = "\r\n";
// Trailing (rtrim) or both sides' (trim) spaces dropped; blank: nothing but spaces.
std::string rtrim(std::string s);
std::string trim(std::string s);
bool blank(const std::string& s);
// A number rounded to `decimals` places, no grouping ("%.*f": 0 gives "0").
std::string plain(double v, int decimals = 0);
// A leasehold ratio (実数 `value` of 頁番号 1 of `page`) as the leasehold pages print it ("60", "62.5"):
// the figure the page holds, worked out of its prices or typed; blank where it holds none and where
// it is a 0 nobody typed (one worked out of a price not entered).
std::string leaseholdRatioText(const store::PageValues& pv, std::string_view page, double value);

// A figure of a box of a report page as its page shows it: the value, and whether the user typed it
// (store::EnteredBox: a typed 0 among them; a figure worked out, copied in or a start value is none).
struct Figure {
    double value = 0;
    bool entered = false;
};
Figure figureOf(const store::PageValues& pv, std::string_view page, double group, double value);
// The figure under `pattern` (PRINT_V7.FormatNumber, which prints a 0 blank), but a 0 the user typed
// as 0 with the pattern's decimals ("0", "0.0", "0.00").
std::string figureText(const Figure& f, const char* pattern);
// A price as priceText prints it, but a 0 the user typed as 0 on a page too.
std::string priceText(const Figure& f, bool workbook);
// A 0 with the decimals `pattern` always shows ("#,##0.0" → "0.0", "#,###.#" → "0").
std::string zeroText(const char* pattern);

}  // namespace print::reportText

namespace print {

using PutItem = std::function<void(const std::string& item, const dao::Variant& value)>;

// The published-price block: the point of 公示 (実数 4 not 0) or else of 基準 (実数 29 not 0) with its
// breakdown, then the half-year land-price changes. `workbook`: rates go as fractions. `changeFromText`:
// the workbook's change is the printed "0.0" text ÷ 100 (golf), else the stored value ÷ 100.
// `regionalFont` is called before each regional row of a 基準 block when printing; `blankName` with
// what the check calls a breakdown line whose figure prints without the factor's name.
// `page` is the page's window, `noteFigure` told of each figure whether the user typed it (a typed 0
// prints as 0; a point whose price was typed 0 prints its block).
void PutPublishedPriceBlock(const store::PageValues& pv, std::string_view page, bool workbook, bool changeFromText,
                            const PutItem& put, const std::function<void(const std::string& item, bool entered)>& noteFigure,
                            const std::function<void()>& regionalFont,
                            const std::function<void(const std::string& what)>& blankName = {});
// What the check calls a breakdown line of the published-price block (時点修正, 標準化補正, 地域要因)
// whose figure prints without its factor's name.
std::string FactorNameOf(const char* breakdown, int line);

}  // namespace print
