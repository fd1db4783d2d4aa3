// The one-card sheets of the published land-price cards: AS-4-2 (industrial land) and AF-4 (large
// factory land) print each card on a page of its own, its kind boxed in the heading, the point's
// conditions on the left half and the plot on the upper right.
#include <exception>
#include <memory>
#include <string>

#include "core/db/kelmar_db.h"
#include "output/print_v7_text.h"
#include "platform/dao/database.h"
#include "print/cases/case_sheets.h"
#include "print/cases/published_sheet_parts.h"
#include "print/cases/sheet_frame.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN {

namespace {


// What differs between the two sheets; every other position is shared by their templates.
struct SingleCardSheet {
    SheetKind kind;
    const char* screen;
    long kindX[2];  // 公示地, 基準地 in the heading
    long numberX;
    const char* roadList;
    const char* areaList;
    const char* shapeList;
    const char* frontList;
    const char* shapeText;
    const char* baggedText;  // the shape list when the card says 袋地等
    long triangleX;          // 三角地 (and 袋地等 in its place)
    bool largeFactory;       // pen set, one ground text, the neighbouring-land remarks
};

const SingleCardSheet kAS42{{"AS-4-2", "SO_K02.MDB", "公基カード", nullptr, 0},
                            "SO_K02_1", {4200, 4900}, 5600, "Label25", "Label28", "Label73", "Label75",
                            "整形地　・　三角地", "整形地　・　袋地等", 21100, false};
const SingleCardSheet kAF4{{"AF-4", "SO_K03.MDB", "公基カード", nullptr, 0},
                           "SO_K03_1", {3100, 3800}, 4500, "Label27", "Label30", "Label75", "Label77",
                           "整形地・三角地", "整形地・袋地等", 20540, true};

// Columns of the left half: texts, numbers' right ends, units; of the plot block: numbers, texts.
constexpr long kText = 7700, kNumber = 14400, kUnit = 14500, kPlotNumber = 23600, kPlotText = 19000;
// A transport text longer than this many Shift-JIS bytes is drawn narrower.
constexpr int kTransportLimit = 42;

std::string memoValue(CaseSheet& s, const char* screen, int n) {
    std::string v;
    try {
        auto rs = s.database().openRecordset(
            "SELECT 値 FROM メモテーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
            {s.args().caseName, s.args().caseNumber, std::string(screen), double(n)});
        if (!rs.Eof()) v = KELMAR::NullToText(rs["値"].value()).toText();
    } catch (const std::exception&) {
        // A card database without the table has no remarks.
    }
    return v;
}

void printSingleCard(const SingleCardSheet& sheet, const std::string& caseName, double caseNumber,
                     const std::string& standardLand, double symbol, int printMode, int duplex, int duplexKind) {
    CaseSheet s(sheet.kind, {caseName, caseNumber, standardLand, "", printMode, 0, duplex, duplexKind});
    if (!s.find()) return;
    const int kind = text::wholeNumber<int>(s.mainField("土地区分").toDouble()).value_or(0);
    s.openPage();
    if (sheet.largeFactory) {
        s.lineStyle(1);
        s.pen(0, 30, 0);
        s.defaultFont();
    }
    const char* c = sheet.screen;
    published::caseSymbol(s, symbol, 27500, 1600);
    if (kind == 1 || kind == 2) s.mark(sheet.kindX[kind - 1], 2900, 500);
    s.left(sheet.numberX, 2800, published::pointNumber(s, kind));

    // Street.
    s.right(kNumber, 3300, printed(s.number(c, 13), "0.0"));
    s.markWord(0, s.text(c, 15), {{"有", 7840, 3800, 0}, {"無", 8680, 3800, 0}});
    const std::string road = s.text(c, 16);
    static const long kRoadX[] = {7840, 8960, 10080, 11200, 12320};
    s.markRoadKind(road, kRoadX, 4200);
    if (const char* list = roadKindList(road)) s.item(sheet.roadList, list);
    s.markWord(0, s.text(c, 18), {{"良", 7840, 4600, 0}, {"普通", 8820, 4600, 560}, {"劣", 9800, 4600, 0}});
    s.left(kText, 4900, s.text(c, 19));
    s.left(kText, 5300, s.text(c, 20));
    s.left(kText, 5700, s.text(c, 14));

    // Access: the line and the station as stored, the template printing 線 and 駅 after them.
    // Each keeps before the word the template prints after it (線 at 10250, 駅 at 12650).
    s.leftWithin(kText, 6100, s.text(c, 22), 10250 - 60 - kText);
    s.leftWithin(10600, 6100, s.text(c, 23), 12650 - 60 - 10600);
    s.right(kNumber, 6100, printed(s.number(c, 17), "0.#"));
    s.left(kUnit, 6100, s.text(c, 24));
    struct Distance {
        long y;
        int place, distance, unit;
    };
    // A place keeps clear of its distance after it on the line.
    auto distanceRow = [&](const Distance& d) {
        const std::string n = printed(s.number(c, d.distance), "0.#");
        s.leftWithin(kText, d.y, s.text(c, d.place), kNumber - s.widthOf(n) - 60 - kText);
        s.right(kNumber, d.y, n);
        s.left(kUnit, d.y, s.text(c, d.unit));
    };
    for (const Distance& d : {Distance{6500, 28, 18, 29}, Distance{6900, 30, 19, 31}}) distanceRow(d);
    s.left(kText, 7300, s.text(c, 25));
    for (const Distance& d : {Distance{7700, 0, 0, 1}, Distance{8100, 12, 1, 21}, Distance{8500, 26, 2, 59}}) distanceRow(d);
    s.left(kText, 8900, s.text(c, 27));
    s.left(kText, 9300, s.text(c, 32));
    s.left(kText, 9700, s.text(c, 33));

    // Environment.
    s.left(kText, 10100, s.text(c, 34));
    s.left(kText, 10500, s.text(c, 35));
    s.left(kText, 10900, s.text(c, 36));
    s.markWord(0, s.text(c, 38), {{"有", 7840, 11400, 0}, {"無", 8680, 11400, 0}});
    s.left(9350, 11300, s.text(c, 39));
    s.left(kText, 11700, s.text(c, 37), 260, kTransportLimit);
    s.left(kText, 12100, s.text(c, 40), 260, kTransportLimit);
    s.left(kText, 12500, s.text(c, 41), 260, kTransportLimit);
    s.left(8000, 12900, s.text(c, 43));
    if (!sheet.largeFactory) s.left(11450, 12900, s.text(c, 42));
    s.right(kNumber, 13300, printed(s.number(c, 20), "#,##0.00"));
    for (int i = 0; i < 3; ++i) s.left(kText, 13700 + 400 * i, s.text(c, 44 + i));

    // Administration.
    const std::string area = s.text(c, 49);
    s.item(sheet.areaList, published::areaList(area));
    static const long kAreaX[] = {8120, 9100, 10080, 11200}, kAreaW[] = {840, 560, 840, 840};
    if (const int w = published::areaWord(area); w >= 0) s.mark(kAreaX[w], 15200, kAreaW[w]);
    const std::string zoning = s.text(c, 47);
    if (PRINT_V7::SameWord(zoning, "田園住")) s.show("lblYotoDenen", true);
    s.markWord(0, zoning,
              {{"１住専", 8120, 15600, 840},  {"２住専", 9240, 15600, 840},  {"住居", 10220, 15600, 560},
               {"近商", 11060, 15600, 560},   {"商業", 11900, 15600, 560},   {"準工業", 8120, 16000, 840},
               {"工業", 9100, 16000, 560},    {"工専", 9940, 16000, 560},    {"田園住", 10920, 16000, 840},
               {"１低専", 8120, 16400, 840},  {"２低専", 9240, 16400, 840},  {"１中専", 10360, 16400, 840},
               {"２中専", 11480, 16400, 840}, {"１住居", 8120, 16800, 840},  {"２住居", 9240, 16800, 840},
               {"準住居", 10360, 16800, 840}, {"指定無", 11480, 16800, 840}});
    s.right(14100, 17100, plain(s.number(c, 21), "#"));
    s.right(11400, 17500, plain(s.number(c, 22), "#"));
    s.right(14100, 17500, plain(s.number(c, 23), "#"));
    s.markWord(0, s.text(c, 48), {{"防火", 7980, 18000, 560}, {"準防火", 8960, 18000, 840}, {"無", 9800, 18000, 0}});
    for (int i = 0; i < 3; ++i) s.left(kText, 18300 + 400 * i, s.text(c, 50 + i));

    // Plot, upper right.
    s.right(kPlotNumber, 3300, printed(s.number(c, 25), "#,###"));
    s.right(kPlotNumber, 3700, printed(s.number(c, 26), "0.0"));
    s.right(kPlotNumber, 4100, printed(s.number(c, 27), "0.0"));
    const std::string shape = published::trimBlanks(s.text(c, 53));
    s.item(sheet.shapeList, PRINT_V7::SameWord(shape, "袋地等") ? sheet.baggedText : sheet.shapeText);
    if (PRINT_V7::SameWord(shape, "整形地")) s.mark(19420, 4600, 840);
    else if (PRINT_V7::SameWord(shape, "三角地") || PRINT_V7::SameWord(shape, "袋地等")) s.mark(sheet.triangleX, 4600, 840);
    else {
        if (PRINT_V7::SameWord(shape, "やや不整形")) s.mark(19280, 5000, 560);
        else if (PRINT_V7::SameWord(shape, "相当不整形")) s.mark(20120, 5000, 560);
        if (published::isAny(shape, {"やや不整形", "相当不整形", "不整形地", "不整形"})) s.mark(21240, 5000, 1120);
    }
    const std::string front = s.text(c, 54);
    s.item(sheet.frontList, published::frontageList(front));
    s.markWord(0, front,
              {{"中間画地", 19300, 5400, 600}, {"角地", 20200, 5400, 600}, {"準角地", 20350, 5400, 900},
               {"無道路地", 21700, 5400, 1200}});
    if (const std::string ways = published::frontageWays(front); !ways.empty()) s.left(21100, 5300, ways);
    for (int i = 0; i < 4; ++i) s.left(kPlotText, 5700 + 400 * i, s.text(c, i < 3 ? 56 + i : 55));

    if (sheet.largeFactory) s.item("近傍1", memoValue(s, c, 13));
    s.finish();
}

}  // namespace

void PrintAS42(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               double symbol, int printMode, int duplex, bool, int duplexKind) {
    printSingleCard(kAS42, caseName, caseNumber, standardLand, symbol, printMode, duplex, duplexKind);
}

void PrintAF4(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
              double symbol, int printMode, int duplex, bool, int duplexKind) {
    printSingleCard(kAF4, caseName, caseNumber, standardLand, symbol, printMode, duplex, duplexKind);
}

}  // namespace SO_JRI_PRN
