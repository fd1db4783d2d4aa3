// The one reader of a case's road, transport and legal boxes on the sales and leasehold pages of
// the report series, each series' rules read from its CaseBlockSeries.
#include "print/series/series_case_blocks.h"

#include "core/base/general.h"
#include "output/print_v7_text.h"
#include "print/series/case_cards.h"
#include "print/series/report_text.h"
#include "print/series/series_report_screen.h"

namespace print {

// Named: the files of a unity batch share one anonymous namespace.
namespace caseBlocks {

// Trimmed leaves the switch for the last return, so a value outside the enum would be compared
// trimmed on both sides as well.
bool isOther(OtherMatch match, const std::string& text) {
    switch (match) {
    case OtherMatch::AsStored: return text == "その他";
    case OtherMatch::RightTrimmed: return reportText::rtrim(text) == "その他";
    case OtherMatch::Trimmed: break;
    }
    return reportText::trim(text) == "その他";
}

// The line break before a line: none at the start of the text.
const char* breakBefore(const std::string& text) { return text.empty() ? "" : reportText::kCrLf; }

}  // namespace caseBlocks

CaseBox CaseRoadBox(const CaseBlockSeries& s, const CaseCard& card) {
    using namespace reportText;
    CaseBox box;
    // This flag replaces the whole box: no road and no parcel position follow, and narrow stays
    // false.
    if (card.number(200) == 1) {
        box.text = "接面道路なし";
        return box;
    }
    int lines = 0;
    // The order of the add calls is the order of priority. Once a three-line series has its lines,
    // later ones are dropped before they can set narrow. An empty line uses up none of the three.
    auto add = [&](const std::string& line) {
        if (s.roadKeepsSpaces ? line.empty() : blank(line)) return;
        if (s.roadThreeLines && lines >= 3) return;
        const std::string printed = s.roadKeepsSpaces ? line : rtrim(line);
        box.text += caseBlocks::breakBefore(box.text) + printed;
        ++lines;
        // A full-width character counts two bytes, so five fit and a sixth sets narrow. One long
        // line narrows the whole box.
        if (QvGlobal::SjisByteLength(s.roadNarrowsTrimmed ? printed : line) > 10) box.narrow = true;
    };
    const std::string width = card.text(s.roadWidth);
    // The measured distance 13 stands in for a missing width, or for "その他" when a distance was
    // entered. With "その他" and distance 0 the else branch prints the word itself, without text 16.
    if (width.empty() || (caseBlocks::isOther(s.widthOther, width) && card.number(13) != 0))
        add(card.text(s.roadKind) + PRINT_V7::FormatDistance(card.number(13)) + PRINT_V7::PavementText(card.text(15)) +
            card.text(16));
    else
        add(card.text(s.roadKind) + width + PRINT_V7::PavementText(card.text(15)));
    for (int k = 0; k < s.moreRoadCount; ++k) {
        const int* r = s.moreRoads[k];
        add(card.text(r[0]) + PRINT_V7::FormatDistance(card.number(r[1])) + PRINT_V7::PavementText(card.text(r[2])));
    }
    // The parcel position comes last, so it is the first to go when three roads already fill a
    // limited box.
    add(PRINT_V7::BlankIfIntermediateLot(card.text(54)));
    return box;
}

CaseBox CaseTransportBox(const CaseBlockSeries& s, const CaseCard& card) {
    using namespace reportText;
    CaseBox box;
    std::string& text = box.text;
    auto line = [&](const std::string& l) { text += caseBlocks::breakBefore(text) + l; };
    // The station or bus stop with its direction, on the first line.
    auto place = [&](int name, const char* mark, int direction) {
        if (!blank(card.text(name))) text += card.text(name) + mark;
        const std::string towards = card.text(direction);
        if (!blank(towards)) text += towards + "方";
        // The length is taken over the whole text. That equals the place line because both calls
        // of place happen while the text is still empty.
        if ((!blank(towards) || s.narrowsWithoutDirection) && QvGlobal::SjisByteLength(text) > 10) box.narrow = true;
    };
    place(23, "駅", s.direction);
    // Figure and unit are joined before the test, so a unit alone is enough to make a line.
    const std::string distance = FN(card.number(17), "#,###.#") + card.text(24);
    if (s.distanceKeepsSpaces ? !distance.empty() : !blank(distance)) line(distance);
    const std::string rail = card.text(s.railLine);
    if ((s.railLineKeepsSpaces ? !rail.empty() : !blank(rail)) && !caseBlocks::isOther(s.railLineOther, rail)) line(rail);
    // The bus stop is a fallback for a box with no station, direction, distance or rail line. A
    // rail line of "その他" printed nothing, so it does not hold the bus stop back.
    if (text.empty()) {
        place(s.busStop, "", s.busDirection);
        const double walk = card.number(s.busDistance);
        if (s.busUnit < 0) {
            if (walk != 0) line(FN(walk, s.busPattern) + "ｍ");
        } else if (const std::string l = FN(walk, s.busPattern) + card.text(s.busUnit); !blank(l)) {
            line(l);
        }
    }
    return box;
}

std::string CaseDistrictLine(const CaseBlockSeries& s, const CaseCard& card, int row) {
    using namespace reportText;
    const int* d = s.districts[row];
    std::string line = PRINT_V7::OtherOrValue(card.text(d[0]), card.text(d[1]));
    if (const double kind = card.number(d[2]); kind != 0)
        line += s.classMarkAlways ? FN(kind, "#") + "種" : PRINT_V7::AppendUnit(FN(kind, "#"), "種");
    const std::string suffix = card.text(d[3]);
    // The two rules part on "無" stored with a trailing space: the first prints "無", the second
    // leaves it out.
    if (s.suffixPrintedTrimmed) {
        if (suffix != "無") line += rtrim(suffix);
    } else if (rtrim(suffix) != "無") {
        line += suffix;
    }
    if (const double height = card.number(d[4]); height != 0) line += s.heightText(height);
    return line;
}

CaseBox CaseLegalBox(const CaseBlockSeries& s, const CaseCard& card) {
    using namespace reportText;
    CaseBox box;
    std::string& text = box.text;
    int lines = 0;
    // Blank lines and lines over the limit return before the count and the width test, so they
    // affect neither.
    auto add = [&](const std::string& line, bool keepsSpaces, bool narrows) {
        if (keepsSpaces ? line.empty() : blank(line)) return;
        if (s.legalThreeLines && lines >= 3) return;
        text += ((s.areaStartsText ? blank(text) : text.empty()) ? "" : kCrLf) + line;
        ++lines;
        if (narrows && QvGlobal::SjisByteLength(line) > 14) box.narrow = true;
    };
    const std::string area = PRINT_V7::PlanningAreaAbbrev(card.text(46)) + PRINT_V7::BlankIfNone(card.text(47));
    // Set directly, the area is not counted: a three-line series could still add three lines below
    // it. Through add it takes one of the three.
    if (s.areaStartsText) text = area;
    else add(area, s.headKeepsSpaces, false);
    add(PRINT_V7::FormatNumberPair(card.number(21), card.number(22), card.number(s.thirdRatio), card.number(23)),
        s.headKeepsSpaces, true);
    if (const std::string fire = PRINT_V7::AbbreviateFireZone(card.text(48)); !blank(fire)) {
        // A joined fire zone uses no line and is not measured for narrowing. On its own line it is
        // the third after area and ratios, which leaves a three-line series no room for the
        // districts.
        if (s.fireJoins) text += (text.empty() ? "" : " ") + fire;
        else add(fire, false, false);
    }
    add(CaseDistrictLine(s, card, 0), false, true);
    add(CaseDistrictLine(s, card, 1), false, true);
    return box;
}

void SeriesReportScreen::putCaseBoxes(const CaseBlockSeries& series, const CaseCard& card, const std::string& n) {
    auto putBox = [&](const char* item, const CaseBox& box, int narrowWidth) {
        // Narrowing applies to printed pages; for workbook output the flag is ignored and the text
        // goes out alone.
        if (!ExcelFlag && box.narrow) object(item + n).ZenFontWidth(narrowWidth);
        put(item + n, box.text);
    };
    putBox("接面道路", CaseRoadBox(series, card), 160);
    putBox("交通施設", CaseTransportBox(series, card), 180);
    putBox("法令", CaseLegalBox(series, card), 160);
}

}  // namespace print
