/*
 * Turns stored card values into the words, numerals and positions that the published-price sheets
 * draw. The word functions are pure lookups, while the point number, case symbol and access rows
 * read from or draw on the CaseSheet they are given. A sheet must have its page in place before it
 * calls the drawing ones.
 */
#include "print/cases/published_sheet_parts.h"

#include "core/base/general.h"

#include <algorithm>
#include <utility>

#include "output/print_v7_text.h"
#include "print/cases/sheet_frame.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN::published {

bool isAny(const std::string& v, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (PRINT_V7::SameWord(v, w)) return true;
    return false;
}

// Strips only ASCII blanks; a full-width space stays. A text of blanks alone becomes empty.
std::string trimBlanks(std::string v) {
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
}

// Any value but 準都計, an empty one included, gives the 都計外 ending, so areaList("") yields the
// default list.
std::string areaList(const std::string& area, bool abbreviated) {
    const std::string head = abbreviated ? "市・調・非線引・" : "市街化・調整・非線引・";
    return head + (PRINT_V7::SameWord(area, "準都計") ? "準都計" : "都計外");
}

// The result indexes the callers' four-element position arrays, so test for -1 first. 未線引 and 非線引
// share 2, as 都計外 and 準都計 share 3.
int areaWord(const std::string& area) {
    if (PRINT_V7::SameWord(area, "市街化")) return 0;
    if (PRINT_V7::SameWord(area, "調整")) return 1;
    if (PRINT_V7::SameWord(area, "未線引") || PRINT_V7::SameWord(area, "非線引")) return 2;
    if (PRINT_V7::SameWord(area, "都計外") || PRINT_V7::SameWord(area, "準都計")) return 3;
    return -1;
}

const char* frontageList(const std::string& front) {
    if (PRINT_V7::SameWord(front, "準角地")) return "中間・準角地・（　）方路地";
    if (PRINT_V7::SameWord(front, "無道路地")) return "中間・準角地・無道路地";
    return "中間・角地・（　）方路地";
}

const char* frontageWays(const std::string& front) {
    static const std::pair<const char*, const char*> ways[] = {
        {"一方路地", "一"}, {"二方路地", "二"}, {"三方路地", "三"}, {"四方路地", "四"}};
    for (const auto& [word, numeral] : ways)
        if (PRINT_V7::SameWord(front, word)) return numeral;
    return "";
}

std::string pointNumber(CaseSheet& s, int kind) {
    const dao::Variant name = s.mainField("事例名"), code = s.mainField("事例番号"), serial = s.mainField("事例番号２");
    const bool basePoint = kind == 2;
    std::string text = basePoint ? PRINT_V7::StandardLandNumberText(name, text::wholeNumber<int>(code.toDouble()).value_or(0))
                                 : PRINT_V7::ValueText(name);
    text += " " + (basePoint ? PRINT_V7::FormatNumberOrForest(code) : PRINT_V7::FormatCountOrForest(code));
    const std::string serialText = PRINT_V7::ValueText(serial);
    // An empty serial and "0" both count as none.
    const bool hasSerial = !serialText.empty() && serialText != "0";
    if (hasSerial) {
        // Tests the stored values, because the text already holds at least the blank added above.
        // With a name or code, serial 3 is appended as " － 3"; with neither, as "3".
        const bool namedOrCoded = !(PRINT_V7::ValueText(name) + PRINT_V7::ValueText(code)).empty();
        text += (namedOrCoded ? " － " : "") + serialText;
    }
    return text;
}

void caseSymbol(CaseSheet& s, double symbol, long x, long y) {
    if (symbol != 0) s.right(x, y, plain(symbol, "#"));
}

void accessRows(CaseSheet& s, const char* c, long textX, long numberX, long unitX, long y) {
    std::string station;
    if (const std::string line = s.text(c, 22); !line.empty()) station += line + "線 ";
    if (const std::string name = s.text(c, 23); !name.empty()) station += name + "駅 ";
    // Each place keeps clear of its distance after it on the line.
    auto row = [&](long at, const std::string& place, int distance, int unit, int narrow, int limit) {
        const std::string d = printed(s.number(c, distance), "0.#");
        // The distance is measured first, in the default font, to find what is left for the place.
        // With textX 9100, numberX 14400 and a distance 500 wide, 14400 - 500 - 30 - 9100 leaves
        // 4770.
        long room = numberX - s.widthOf(d) - 30 - textX;
        const bool narrowed = narrow > 0 && QvGlobal::SjisByteLength(place) > limit;
        if (narrowed) s.font(narrow);
        // A blank at the end prints no ink: it may reach under the distance.
        std::string trailing = place.substr(std::min(place.size(), place.find_last_not_of(' ') + 1));
        // For "A " this is the last blank. For a text of blanks alone, npos + 1 wraps to 0 and the
        // whole text counts as trailing. It is measured after the font change, so its width
        // matches the font it is drawn in.
        room += s.widthOf(trailing);
        s.leftWithin(textX, at, place, room);
        if (narrowed) s.defaultFont();
        s.right(numberX, at, d);
        s.left(unitX, at, s.text(c, unit));
    };
    row(y, station, 17, 24, 200, 24);
    // Field numbers of place, distance and unit for each row. With y 5700 the rows fall at 6100,
    // 6500 and 6900, and the two texts below at 7300 and 7700.
    const int distances[][3] = {{28, 18, 29}, {30, 19, 31}, {32, 35, 21}};
    for (int i = 0; i < 3; ++i) row(y + 400 * (i + 1), s.text(c, distances[i][0]), distances[i][1], distances[i][2], 0, 0);
    s.left(textX, y + 1600, s.text(c, 33));
    s.left(textX, y + 2000, s.text(c, 34));
}

}  // namespace SO_JRI_PRN::published
