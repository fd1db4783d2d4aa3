// The sheet of a golf-course transaction case (card "SO_T03_1"): AG-1-2 for golf-course land proper
// (土地区分 4), AG-1-1 for every other case. One page per case; the two templates show the same blocks
// at different places, so every position is given for both.
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/base/general.h"
#include "print/cases/case_sheets.h"
#include "output/print_v7_text.h"
#include "print/cases/sheet_frame.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN {

namespace {

constexpr const char* kGolfCard = "SO_T03_1";

const SheetKind kAG11{"AG-1-1", "SO_T03.MDB", "取引事例マスタ", "取引事例(ゴルフ場用地)", 2200};
const SheetKind kAG12{"AG-1-2", "SO_T03.MDB", "取引事例マスタ", "取引事例(ゴルフ場用地)", 2200, false, false};

struct GolfMark {
    const char* value;
    long x11, y11, x12, y12, w;  // w 0: the small mark
};

// `optional`: a choice a case may leave unanswered, never named when blank.
void golfMarks(CaseSheet& s, bool g12, const std::string& value, std::initializer_list<GolfMark> marks,
               bool optional = false) {
    std::string words;
    for (const GolfMark& m : marks) {
        words += (words.empty() ? "" : "・") + std::string(m.value);
        if (value != m.value) continue;
        const long x = g12 ? m.x12 : m.x11, y = g12 ? m.y12 : m.y11;
        if (m.w == 0) s.small(x, y);
        else s.mark(x, y, m.w);
    }
    if (!optional && marks.size() >= 2) s.noteUnchosen(value, words);
}

struct GolfType {
    const char* value;
    long x, y, w;
    const char* item;  // rewritten on AG-1-1 before the mark; nullptr: none
    const char* text;
    long x12, y12;     // AG-1-2's mark, x12 0: none
};

const std::vector<GolfType>& golfTypes() {
    static const std::vector<GolfType> rows = {
        {"住宅地（優良）", 5820, 4200, 600, nullptr, nullptr, 5655, 4200},
        {"住宅地（標準）", 6700, 4200, 600, nullptr, nullptr, 6605, 4200},
        {"住宅地（混在）", 7560, 4200, 600, nullptr, nullptr, 7555, 4200},
        {"住宅地（農家集落）", 8700, 4200, 1200, nullptr, nullptr, 8805, 4200},
        {"商業地（高度）", 5800, 4700, 600, nullptr, nullptr, 5655, 4800},
        {"商業地（準高度）", 6770, 4700, 800, nullptr, nullptr, 6705, 4800},
        {"商業地（普通）", 7760, 4700, 600, nullptr, nullptr, 7755, 4800},
        {"商業地（近隣）", 8570, 4700, 600, nullptr, nullptr, 8705, 4800},
        {"商業地（路線）", 9380, 4700, 600, nullptr, nullptr, 9655, 4800},
        {"工業地（大工場）", 5905, 5200, 800, nullptr, nullptr, 5755, 5400},
        {"工業地（中小工場）", 7105, 5200, 1100, nullptr, nullptr, 7055, 5400},
        {"住宅地（準優良）", 10100, 4200, 800, "Label94", "（優良、標準、混在、農家集落、準優良　　　　）", 0, 0},
        {"住宅地（農家）", 10000, 4200, 600, "Label94", "（優良、標準、混在、農家集落、農家　　　　　）", 0, 0},
        {"住宅地（その他）", 10100, 4200, 800, "Label94", "（優良、標準、混在、農家集落、その他　　　　）", 0, 0},
        {"住宅地（高級）", 10000, 4200, 600, "Label94", "（優良、標準、混在、農家集落、高級　　　　　）", 0, 0},
        {"住宅地（共同）", 10000, 4200, 600, "Label94", "（優良、標準、混在、農家集落、共同　　　　　）", 0, 0},
        {"住宅地（戸建）", 10000, 4200, 600, "Label94", "（優良、標準、混在、農家集落、戸建　　　　　）", 0, 0},
        {"住宅地（別荘その他）", 10400, 4200, 1400, "Label94", "（優良、標準、混在、農家集落、別荘その他　　）", 0, 0},
        {"商業地（一般高度）", 10600, 4700, 1100, "Label95", "（高度、準高度、普通、近隣、路線、一般高度　　）", 0, 0},
        {"商業地（業務高度）", 10600, 4700, 1100, "Label95", "（高度、準高度、普通、近隣、路線、業務高度　　）", 0, 0},
        {"商業地（複合高度）", 10600, 4700, 1100, "Label95", "（高度、準高度、普通、近隣、路線、複合高度　　）", 0, 0},
        {"商業地（オフィス街）", 10800, 4700, 1400, "Label95", "（高度、準高度、普通、近隣、路線、オフィス街　）", 0, 0},
        {"工業地（工業）", 6900, 5200, 600, "Label11", "（大工業、工業　　）混在（　　　　　　　　　　）", 0, 0},
        {"工業地（工場）", 6900, 5200, 600, "Label11", "（大工場、工場　　）混在（　　　　　　　　　　）", 0, 0},
        {"工業地（大工業）", 5905, 5200, 800, "Label11", "（大工業、中工業　）混在（　　　　　　　　　　）", 0, 0},
        {"工業地（中工業）", 7000, 5200, 800, "Label11", "（大工業、中工業　）混在（　　　　　　　　　　）", 0, 0},
        {"工業地（小工業）", 7000, 5200, 800, "Label11", "（大工業、小工業　）混在（　　　　　　　　　　）", 0, 0},
        {"工業地（家内）", 6900, 5200, 600, "Label11", "（大工場、家内　　）混在（　　　　　　　　　　）", 0, 0},
        {"工業地（流通業務）", 7150, 5200, 1100, "Label11", "（大工場、流通業務）混在（　　　　　　　　　　）", 0, 0},
    };
    return rows;
}

std::string golfTrim(std::string v) {
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
}

}  // namespace

void PrintAG11(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int quality, int duplex, bool, int duplexKind) {
    CaseSheet s(kAG11, {caseName, caseNumber, standardLand, symbol, printMode, quality, duplex, duplexKind});
    // The template follows the case's land division: golf-course land proper prints on AG-1-2.
    int division = 0;
    if (!s.begin([&](CaseSheet& found) -> const SheetKind& {
            division = text::wholeNumber<int>(found.mainField("土地区分").toDouble()).value_or(0);
            return division == 4 ? kAG12 : kAG11;
        }))
        return;
    const bool g12 = division == 4;
    auto at = [&](long a, long b) { return g12 ? b : a; };
    if (g12) s.lineStyle(1);
    s.pen(0, 30, 0);
    s.defaultFont();

    if (!g12) {
        const long tickX = division == 1 ? 10500 : division == 2 ? 15000 : division == 3 ? 19400 : 0;
        if (tickX) {
            s.line(tickX, 2100, tickX + 100, 2300);
            s.line(tickX + 100, 2300, tickX + 300, 2000);
        }
    }

    s.item("所在1", s.mainField("所在").toText());

    // Land type.
    const std::string type = s.text(kGolfCard, 3);
    const std::string mixed = s.mainField("種別混在").toText();
    const std::string prospect = s.mainField("種別見込地").toText();
    const std::string other = s.mainField("種別その他").toText();
    for (const GolfType& r : golfTypes()) {
        if (!PRINT_V7::SameWord(type, r.value)) continue;
        if (!g12) {
            if (r.item) s.item(r.item, r.text);
            s.mark(r.x, r.y, r.w);
        } else if (r.x12) {
            s.mark(r.x12, r.y12, r.w);
        }
    }
    if (!g12) {
        if (PRINT_V7::SameWord(type, "宅地見込地") && prospect.empty()) s.left(4400, 5600, type);
        if (PRINT_V7::SameWord(type, "宅地見込地（森林）") && prospect.empty()) s.left(4400, 5600, type, 200, 0);
        if ((PRINT_V7::SameWord(type, "林地") || PRINT_V7::SameWord(type, "現況林地")) && other.empty()) s.left(8900, 5600, type);
    }
    s.left(8900, at(5100, 5300), mixed, 260, 18);
    s.left(at(4400, 4600), at(5600, 5900), prospect, 200, 12);
    s.left(at(8900, 9100), at(5600, 5900), other, 260, 18);

    s.item("利用の現況1", s.text(kGolfCard, 7));
    const long ty = at(7600, 8000);
    s.left(at(5700, 5400), ty, s.mainField("取引年号").toText());
    s.right(at(7100, 6800), ty, eraYear(s.mainField("取引年").toDouble()));
    s.right(at(8500, 8400), ty, printed(s.mainField("取引月").toDouble(), "#"));
    s.right(10000, ty, printed(s.mainField("取引日").toDouble(), "#"));
    s.right(10700, at(8300, 8700), plain(s.number(kGolfCard, 5), "#,###"));
    s.right(10700, at(8900, 9100), plain(s.number(kGolfCard, 6), "#,###"));
    const double unitPrice = s.mainField("土地単価").toDouble();
    s.right(10000, at(9260, 9500), plain(unitPrice, "#,###"));
    if (!g12) {
        // The corrected unit price shows only when it differs from the land unit price.
        const double second = s.number(kGolfCard, 1);
        const long t = text::wholeNumber<long>(std::nearbyint(unitPrice)).value_or(0), u = text::wholeNumber<long>(std::nearbyint(second)).value_or(0);
        const bool shown = !(u < 1 || u == t);
        s.show("Lbl_H24", shown);
        if (shown) s.right(10000, 9600, plain(second, "#,###"));
    }
    s.right(10700, at(9940, 9900), plain(s.number(kGolfCard, 8), "#,###"));
    s.right(10000, 10300, plain(s.number(kGolfCard, 9), "#,###"));
    s.right(10700, 10700, printed(s.number(kGolfCard, 28), "#,##0.00"));
    s.right(10700, 11100, plain(s.number(kGolfCard, 11), "#,###"));

    golfMarks(s, g12, s.text(kGolfCard, 11),
              {{"買進み", 5300, 11800, 4600, 11800, 800}, {"売急ぎ", 6800, 11800, 6100, 11800, 800},
               {"事情なし", 4700, 12200, 4700, 12200, 1100}});
    s.right(8500, 11700, printed(s.number(kGolfCard, 12), "0.0"));
    golfMarks(s, g12, s.text(kGolfCard, 12), {{"高い", 9750, 11800, 9750, 11800, 500}, {"低い", 10550, 11800, 10550, 11800, 500}},
              true);
    s.left(7200, 12100, s.text(kGolfCard, 13));
    s.left(5200, 12500, s.text(kGolfCard, 14));
    s.right(11200, at(13200, 13100), printed(s.number(kGolfCard, 13), "0.0"));
    golfMarks(s, g12, s.text(kGolfCard, 15), {{"有", 7750, 14000, 7650, 13700, 0}, {"無", 9600, 14000, 9550, 13700, 0}});

    // Road kind: an unknown kind marks 他, none entered marks nothing (named).
    const std::string road = s.text(kGolfCard, 16);
    const long roadX[] = {at(6650, 6550), at(7750, 7650), at(8850, 8750), at(9950, 9900), at(11100, 11000)};
    if (const char* list = roadKindList(road)) s.item(g12 ? "Label41" : "Label42", list);
    s.markRoadKind(road, roadX, at(14700, 14100));

    s.left(at(6600, 6500), at(15100, 14400), s.text(kGolfCard, 17));
    golfMarks(s, g12, s.text(kGolfCard, 18),
              {{"良", 6650, 15900, 6550, 14900, 0}, {"普通", 8900, 15900, 8800, 14900, 1200}, {"劣", 11050, 15900, 10950, 14900, 0}});
    for (int i = 0; i < 3; ++i) s.left(6100, at(16300 + 400 * i, 15200 + 300 * i), s.text(kGolfCard, 19 + i));

    // Access: the right column's top on AG-1-1, the left column's foot on AG-1-2.
    const long ax = at(16400, 6100), dx = at(21400, 11200), ux = at(21500, 11300);
    const long ay = at(3000, 16300);  // the station line; the rows below keep their own steps
    s.left(ax, ay, s.text(kGolfCard, 22), 240, 16);
    s.left(at(19200, 9100), ay, s.text(kGolfCard, 23), 230, 16);
    s.right(dx, at(3400, 16600), printed(s.number(kGolfCard, 17), "0.#"));
    s.left(ux, at(3400, 16600), s.text(kGolfCard, 24));
    s.left(at(18200, 7100), at(4000, 17000), s.text(kGolfCard, 25));
    s.left(at(20400, 10200), at(4000, 17000), s.text(kGolfCard, 26));
    // Each text keeps clear of the distance after it on the line.
    auto before = [&](long x, long y, const std::string& t, const std::string& distance, int narrow = 0, int limit = 0) {
        const long room = dx - s.widthOf(distance) - 60 - x;
        if (narrow > 0 && QvGlobal::SjisByteLength(t) > limit) s.font(narrow);
        s.leftWithin(x, y, t, room);
        if (narrow > 0) s.defaultFont();
        s.right(dx, y, distance);
    };
    before(at(18300, 8100), at(4400, 17400), s.text(kGolfCard, 27), printed(s.number(kGolfCard, 0), "0.#"), 200, 12);
    s.left(ux, at(4400, 17400), s.text(kGolfCard, 0));
    before(ax, at(5000, 17800), s.text(kGolfCard, 28), printed(s.number(kGolfCard, 18), "0.#"));
    s.left(ux, at(5000, 17800), s.text(kGolfCard, 29));
    before(ax, at(5400, 18200), s.text(kGolfCard, 32), printed(s.number(kGolfCard, 35), "0.#"));
    s.left(ux, at(5400, 18200), s.text(kGolfCard, 55));
    s.left(ax, at(5800, 18600), s.text(kGolfCard, 33));
    // The last line stands on the sheet's foot rule (19300 on AG-1-2): lifted clear of it.
    s.left(ax, at(6200, 18970), s.text(kGolfCard, 34));

    // Environment.
    golfMarks(s, g12, s.text(kGolfCard, 35), {{"有", 17000, 7100, 16900, 3000, 1200}});
    golfMarks(s, g12, s.text(kGolfCard, 36), {{"有", 18900, 7100, 18900, 3000, 1200}});
    golfMarks(s, g12, s.text(kGolfCard, 37), {{"有", 21000, 7100, 21100, 3000, 1300}});
    s.left(16400, at(7500, 3400), s.text(kGolfCard, 40));
    s.left(16900, at(8000, 3900), s.text(kGolfCard, 41));
    s.left(19800, at(8000, 3900), s.text(kGolfCard, 42));
    s.right(21300, at(8500, 4400), printed(s.number(kGolfCard, 20), "#,##0.00"));
    for (int i = 0; i < 3; ++i) s.left(16400, at(9100, 4900) + 400 * i, s.text(kGolfCard, 43 + i));

    // Administrative conditions.
    const char* areaItem = g12 ? "Label65" : "Label66";
    s.item(areaItem, "市街化・調整・非線引・都計外");
    const std::string area = s.text(kGolfCard, 46);
    const long areaY = at(10700, 6400);
    if (PRINT_V7::SameWord(area, "準都計")) {
        s.item(areaItem, "市街化・調整・非線引・準都計");
        s.mark(at(21100, 20900), areaY, 1100);
    } else {
        golfMarks(s, g12, area,
                  {{"市街化", 16850, 10700, 17220, 6400, 1100}, {"調整", 18200, 10700, 18400, 6400, 700},
                   {"未線引", 19675, 10700, 19600, 6400, g12 ? 1100 : 1200},
                   {"非線引", 19675, 10700, 19600, 6400, g12 ? 1100 : 1200},
                   {"都計外", 21100, 10700, 20900, 6400, 1100}});
    }
    if (!g12) s.show("lblYotoDenen", false);
    const std::string zoning = s.text(kGolfCard, 47);
    if (PRINT_V7::SameWord(zoning, "田園住")) s.show("lblYotoDenen", true);
    const long dz = at(0, -4300);  // AG-1-2's rows stand 4300 higher
    golfMarks(s, g12, zoning,
              {{"１住専", 16900, 11100, 16900, 11100 + dz, 900}, {"２住専", 18200, 11100, 18200, 11100 + dz, 900},
               {"住居", 19400, 11100, 19400, 11100 + dz, 600},   {"近商", 20400, 11100, 20400, 11100 + dz, 600},
               {"商業", 21400, 11100, 21400, 11100 + dz, 600},   {"準工業", 16700, 11500, 16800, 11500 + dz, 800},
               {"工業", 18100, 11500, 18100, 11500 + dz, 700},   {"工専", 19400, 11500, 19400, 11500 + dz, 700},
               {"田園住", 20700, 11500, 20700, 11500 + dz, 1000}, {"１低専", 16900, 11900, 16900, 11900 + dz, 1000},
               {"２低専", 18300, 11900, 18300, 11900 + dz, 1000}, {"１中専", 19800, 11900, 19800, 11900 + dz, 1000},
               {"２中専", 21200, 11900, 21200, 11900 + dz, 1000}, {"１住居", 16900, 12300, 16900, 12300 + dz, 1000},
               {"２住居", 18300, 12300, 18300, 12300 + dz, 1000}, {"準住居", 19800, 12300, 19800, 12300 + dz, 1000},
               {"指定無", 21200, 12300, 21200, 12300 + dz, 1000}});
    s.right(20500, at(12700, 8300), plain(s.number(kGolfCard, 21), "#"));
    s.right(18500, at(13100, 8700), plain(s.number(kGolfCard, 22), "#"));
    s.right(21300, at(13100, 8700), plain(s.number(kGolfCard, 23), "#"));
    golfMarks(s, g12, s.text(kGolfCard, 48),
              {{"防火", 17600, 13600, 17600, 9200, 800}, {"準防火", 19400, 13600, 19400, 9200, 1400}, {"無", 20950, 13600, 20950, 9200, 0}});
    s.right(19100, at(13900, 9500), printed(s.number(kGolfCard, 24), "0.0"));
    golfMarks(s, g12, s.text(kGolfCard, 49), {{"無", 21000, 14000, 21200, 9600, 0}});
    for (int i = 0; i < 3; ++i) s.left(16400, at(14300, 9900) + 400 * i, s.text(kGolfCard, 50 + i));

    // Plot.
    s.right(21200, at(15700, 11200), printed(s.number(kGolfCard, 25), "#,##0.00"));
    s.right(21200, at(16100, 11600), printed(s.number(kGolfCard, 26), "0.0"));
    s.right(21200, at(16500, 12000), printed(s.number(kGolfCard, 27), "0.0"));
    const char* shapeItem = g12 ? "Label81" : "Label82";
    s.item(shapeItem, "整形地・三角地");
    const std::string shape = golfTrim(s.text(kGolfCard, 53));
    const long sy1 = at(17000, 12500), sy2 = at(17400, 12900);
    s.noteUnchosen(shape, "整形地・三角地・袋地等・やや不整形・相当不整形・不整形地");
    if (PRINT_V7::SameWord(shape, "整形地")) s.mark(17900, sy1, 1600);
    else if (PRINT_V7::SameWord(shape, "三角地")) s.mark(20200, sy1, 1500);
    else if (PRINT_V7::SameWord(shape, "袋地等")) {
        s.item(shapeItem, "整形地・袋地等");
        s.mark(20200, sy1, 1500);
    } else if (PRINT_V7::SameWord(shape, "やや不整形") || PRINT_V7::SameWord(shape, "相当不整形")) {
        s.mark(PRINT_V7::SameWord(shape, "やや不整形") ? 17800 : 18900, sy2, 700);
        s.mark(20500, sy2, 1500);
    } else if (PRINT_V7::SameWord(shape, "不整形地") || PRINT_V7::SameWord(shape, "不整形")) {
        s.mark(20500, sy2, 1500);
    }
    const std::string front = s.text(kGolfCard, 54);
    const long fy = at(17800, 13300);
    s.noteUnchosen(front, g12 ? "中間画地・角地・方路地" : "中間画地・角地・準角地・無道路地・方路地");
    if (!g12) s.item("Label84", "中間・角地・（　）方路地");
    if (PRINT_V7::SameWord(front, "中間画地")) s.mark(17000, fy, 800);
    else if (PRINT_V7::SameWord(front, "角地")) s.mark(18195, fy, 800);
    else if (!g12 && PRINT_V7::SameWord(front, "準角地")) {
        s.item("Label84", "中間・準角地・（　）方路地");
        s.mark(18090, fy, 1000);
    } else if (!g12 && PRINT_V7::SameWord(front, "無道路地")) {
        s.item("Label84", "中間・角地・無道路地");
        s.mark(20400, fy, 2100);
    }
    static const std::pair<const char*, const char*> kWays[] = {
        {"一方路地", "一"}, {"二方路地", "二"}, {"三方路地", "三"}, {"四方路地", "四"}};
    for (const auto& [word, numeral] : kWays)
        if (PRINT_V7::SameWord(front, word)) s.left(at(19255, 19400), fy - 100, numeral);
    for (int i = 0; i < 3; ++i) s.left(16400, at(18100, 13600) + 400 * i, s.text(kGolfCard, 56 + i));

    if (g12) {
        // The golf-course block.
        const int golf[] = {1, 9, 10, 30, 31, 38, 39, 59, 60, 61, 62};
        for (int i = 0; i < 11; ++i) s.left(16400, 14900 + 400 * i, s.text(kGolfCard, golf[i]));
    }
    s.finish();
}

}  // namespace SO_JRI_PRN
