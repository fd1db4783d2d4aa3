// The sheets of a transaction case: AS-1-1 / AF-1-1, the case card of general and large-factory
// land, and AS-1-2 / AF-1-2, its leasehold supplement, filled from the cards "SO_T01_1"/"SO_T01_2"
// and "SO_T02_1"/"SO_T02_2".
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/base/general.h"
#include "print/cases/case_sheets.h"
#include "output/print_rehearsal.h"
#include "output/print_v7_text.h"
#include "print/cases/sheet_frame.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN {

namespace {

// The rate column of the leasehold conditions: from its rule at 26950 to the figures' right edge at
// 27800; a long rate ("-123.5") is narrowed to stay clear of the rule.
constexpr long kRateRoom = 27800 - 26950 - 60;

// Text and number fields are numbered apart, and each card has its own series. Text 9 of kCard is
// the kind of deal, number 9 of kCard is a figure, and number 9 of kSupplement is another figure
// again, so an index means nothing without its card and its accessor.
constexpr const char* kCard = "SO_T01_1";
constexpr const char* kSupplement = "SO_T01_2";

// Each supplement names the same database file as its main sheet and passes null for the two
// captions. kAF12 is the one entry that gives a sixth value; the others take the member's default.
const SheetKind kAS11{"AS-1-1", "SO_T01.MDB", "取引事例マスタ", "取引事例(一般の標準地)", 2100};
const SheetKind kAS12{"AS-1-2", "SO_T01.MDB", nullptr, nullptr, 2100};
const SheetKind kAF11{"AF-1-1", "SO_T02.MDB", "取引事例マスタ", "取引事例(大規模工場用地)", 2200};
const SheetKind kAF12{"AF-1-2", "SO_T02.MDB", nullptr, nullptr, 2100, false};

// One row ties a stored type to its place on the sheet. x, y and w go straight to Choice::mark,
// while item and text are both set or both null, because the text is written only when item is
// given.
struct TypeRow {
    const char* value;
    long x, y, w;
    const char* item;  // the type line rewritten, or nullptr
    const char* text;
};

// Types the three type lines print, and those whose line is rewritten to show them.
const std::vector<TypeRow>& landTypes() {
    // Built once, on the first call, and shared by later sheets. The y of a row follows its
    // printed line: 4500 for Label16, 5000 for Label17, 5500 for Label18. A rewritten line and its
    // x belong together: 住宅地（高級） puts 高級 into Label16 and marks it at 9700 with width 600, so a
    // change to the wording shifts what the mark covers.
    static const std::vector<TypeRow> rows = {
        {"住宅地（優良）", 5800, 4500, 600, nullptr, nullptr},
        {"住宅地（標準）", 6605, 4500, 600, nullptr, nullptr},
        {"住宅地（混在）", 7500, 4500, 600, nullptr, nullptr},
        {"住宅地（農家集落）", 8580, 4500, 1100, nullptr, nullptr},
        {"住宅地（準優良）", 9800, 4500, 800, "Label16", "住宅地（優良、標準、混在、農家集落、準優良　　　　　）"},
        {"住宅地（農家）", 9700, 4500, 600, "Label16", "住宅地（優良、標準、混在、農家集落、農家　　　　　　）"},
        {"住宅地（その他）", 9800, 4500, 800, "Label16", "住宅地（優良、標準、混在、農家集落、その他　　　　　）"},
        {"住宅地（高級）", 9700, 4500, 600, "Label16", "住宅地（優良、標準、混在、農家集落、高級　　　　　　）"},
        {"住宅地（共同）", 9700, 4500, 600, "Label16", "住宅地（優良、標準、混在、農家集落、共同　　　　　　）"},
        {"住宅地（戸建）", 9700, 4500, 600, "Label16", "住宅地（優良、標準、混在、農家集落、戸建　　　　　　）"},
        {"住宅地（別荘その他）", 10100, 4500, 1400, "Label16", "住宅地（優良、標準、混在、農家集落、別荘その他　　　）"},
        {"商業地（高度）", 5800, 5000, 600, nullptr, nullptr},
        {"商業地（準高度）", 6780, 5000, 800, nullptr, nullptr},
        {"商業地（普通）", 7705, 5000, 600, nullptr, nullptr},
        {"商業地（近隣）", 8600, 5000, 600, nullptr, nullptr},
        {"商業地（路線）", 9400, 5000, 600, nullptr, nullptr},
        {"商業地（一般高度）", 10500, 5000, 1100, "Label17", "商業地（高度、準高度、普通、近隣、路線、一般高度　　）"},
        {"商業地（業務高度）", 10500, 5000, 1100, "Label17", "商業地（高度、準高度、普通、近隣、路線、業務高度　　）"},
        {"商業地（複合高度）", 10500, 5000, 1100, "Label17", "商業地（高度、準高度、普通、近隣、路線、複合高度　　）"},
        {"商業地（オフィス街）", 10655, 5000, 1400, "Label17", "商業地（高度、準高度、普通、近隣、路線、オフィス街　）"},
        {"工業地（大工場）", 5955, 5500, 800, nullptr, nullptr},
        {"工業地（中小工場）", 7200, 5500, 1100, nullptr, nullptr},
        {"工業地（工業）", 6900, 5500, 600, "Label18", "工業地（大工業、工業　　）混在（　　　　　　　　　　）"},
        {"工業地（工場）", 6900, 5500, 600, "Label18", "工業地（大工場、工場　　）混在（　　　　　　　　　　）"},
        {"工業地（大工業）", 5955, 5500, 800, "Label18", "工業地（大工業、中工業　）混在（　　　　　　　　　　）"},
        {"工業地（中工業）", 7000, 5500, 800, "Label18", "工業地（大工業、中工業　）混在（　　　　　　　　　　）"},
        {"工業地（小工業）", 7000, 5500, 800, "Label18", "工業地（大工業、小工業　）混在（　　　　　　　　　　）"},
        {"工業地（家内）", 6900, 5500, 600, "Label18", "工業地（大工場、家内　　）混在（　　　　　　　　　　）"},
        {"工業地（流通業務）", 7200, 5500, 1100, "Label18", "工業地（大工場、流通業務）混在（　　　　　　　　　　）"},
    };
    return rows;
}

constexpr std::pair<const char*, const char*> kWayNumerals[] = {
    {"一方路地", "一"}, {"二方路地", "二"}, {"三方路地", "三"}, {"四方路地", "四"}};

// Strips the ordinary one-byte space only, so a full-width blank at either end stays and takes
// part in the comparison. Text made up of spaces alone comes back empty, and the loops test for
// empty before they look at an end character.
std::string trimSheetBlanks(std::string v) {
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
}

// Whole numbers as the card keeps them: halves go to the even neighbour.
long wholeNumber(double v) { return long(std::nearbyint(v)); }

// The plot shape's list (item `label`) and its marks: the regular words on the row at `top`, the
// irregular ones on the row below.
void shapeBlock(CaseSheet& s, const std::string& shape, const char* label, long top) {
    // The second row is tied to the first: AS-1-1 passes 17000 and marks the irregular shapes at
    // 17400, AF-1-1 passes 17300 and marks them at 17700.
    const long below = top + 400;
    // 三角地 and 袋地等 share one place on the sheet. The label is rewritten to show the word that
    // applies, which is why both shapes are marked at the same x of 20200 below.
    s.item(label, PRINT_V7::SameWord(shape, "袋地等") ? "整形地・袋地等" : "整形地・三角地");
    // The Choice is opened before the shape is tested, so an empty or unlisted shape still passes
    // through it with no mark made.
    CaseSheet::Choice c(s, "「整形地・三角地・袋地等・やや不整形・相当不整形・不整形地」");
    if (PRINT_V7::SameWord(shape, "整形地")) c.mark(17900, top, 1600);
    else if (PRINT_V7::SameWord(shape, "三角地") || PRINT_V7::SameWord(shape, "袋地等")) c.mark(20200, top, 1500);
    else if (PRINT_V7::SameWord(shape, "やや不整形")) {
        // Two marks give one answer: the qualifier やや at 17800 or 相当 at 18900, and the shared word
        // at 20400. A plain 不整形地 gets the second mark alone, so dropping either mark here would
        // turn one shape into another.
        c.mark(17800, below, 700);
        c.mark(20400, below, 1500);
    } else if (PRINT_V7::SameWord(shape, "相当不整形")) {
        c.mark(18900, below, 700);
        c.mark(20400, below, 1500);
    } else if (PRINT_V7::SameWord(shape, "不整形地") || PRINT_V7::SameWord(shape, "不整形")) {
        c.mark(20400, below, 1500);
    }
}

// Fills the land type of AS-1-1 in two ways. A type found in landTypes() is marked on its printed
// line; the remaining known types and the three free texts are written out as words. The type
// comes from the card, the three texts from the main fields.
void landTypeBlock(CaseSheet& s) {
    const std::string type = s.text(kCard, 3);
    const std::string mixed = s.mainField("種別混在").toText();
    const std::string prospect = s.mainField("種別見込地").toText();
    const std::string other = s.mainField("種別その他").toText();
    bool listed = false;
    CaseSheet::Choice c(s, "土地の種別");
    // A type of words of its own (見込地, 林地) or the texts the card keeps answer it too.
    for (const std::string* t : {&type, &mixed, &prospect, &other})
        if (!MduPrint_V7::PrintsBlank(*t)) c.answer();
    // The search stops at the first match, so at most one type is marked and at most one type line
    // is rewritten.
    for (const auto& r : landTypes())
        if (PRINT_V7::SameWord(type, r.value)) {
            c.mark(r.x, r.y, r.w);
            if (r.item) s.item(r.item, r.text);
            listed = true;
            break;
        }
    // The 見込地 row's value stands after its word, kept whole on its line.
    constexpr int prospectX = 4800;
    // Written only when the type was not marked above. Each word also needs the matching free text
    // to be empty, because that text is printed at the very same position further down: 宅地見込地 and
    // prospect both start at 4800, 5900, and 林地 and other both at 8900, 5900. Without the empty
    // test the two would print over each other.
    if (!listed) {
        if (PRINT_V7::SameWord(type, "宅地見込地") && prospect.empty()) s.left(prospectX, 5900, type);
        if (PRINT_V7::SameWord(type, "宅地見込地（森林）") && prospect.empty()) s.left(prospectX, 5900, type, 200, 0);
        if ((PRINT_V7::SameWord(type, "林地") || PRINT_V7::SameWord(type, "現況林地")) && other.empty()) s.left(8900, 5900, type);
    }
    s.left(8900, 5400, mixed, 260, 18);
    s.left(prospectX, 5900, prospect, 200, 12);
    s.left(8900, 5900, other, 260, 18);
}

}  // namespace

// Prints the main card of a general case. AdoptingPageCode matters only when 土地区分 is 3: the two
// land-grid columns pass 1 or 2 for the page that adopts the case, and the case grid passes 0.
// Nothing is drawn when begin() fails, and finish() is then not called either.
void PrintAS11(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int AdoptingPageCode, int quality, int duplex, bool,
               int duplexKind) {
    CaseSheet s(kAS11, {caseName, caseNumber, standardLand, symbol, printMode, quality, duplex, duplexKind});
    if (!s.begin()) return;
    // A division that cannot be had as a whole int becomes 0. With 0 neither box is ticked, and
    // the leasehold block is neither struck out nor filled.
    const int division = text::wholeNumber<int>(s.mainField("土地区分").toDouble()).value_or(0);

    // Ticks: box 1 更地等, box 2 借地権等; a case of both takes the box of the page that adopts it.
    const bool box1 = division == 1 || (division == 3 && AdoptingPageCode != 2);
    // For a case of division 3, code 1 ticks only box 1, code 2 only box 2, and code 0 ticks both,
    // since neither page rules the other out. Divisions 1 and 2 ignore the code.
    const bool box2 = division == 2 || (division == 3 && AdoptingPageCode != 1);
    if (box1) s.tick(15500, 2000);
    if (box2) s.tick(17800, 2000);

    s.item("所在１", s.mainField("所在").toText());
    landTypeBlock(s);

    s.left(4400, 6900, s.text(kCard, 7));
    s.left(5800, 7800, s.mainField("取引年号").toText());
    s.right(7200, 7800, eraYear(s.mainField("取引年").toDouble()));
    s.right(8200, 7800, printed(s.mainField("取引月").toDouble(), "#"));
    s.right(9300, 7800, printed(s.mainField("取引日").toDouble(), "#"));
    s.right(10800, 8500, plain(s.number(kCard, 5), "#,###"));
    s.right(10800, 8900, plain(s.number(kCard, 6), "#,###"));
    // The unit price, the corrected price and the building stand one short row apart: the outer two
    // keep a little further off so the three figures do not touch.
    const double unitPrice = s.mainField("土地単価").toDouble();
    s.right(10000, 9260, plain(unitPrice, "#,###"));
    // The second unit price shows only when it says something the land unit price does not.
    const double second = s.number(kCard, 0);
    // Both tests work on rounded values. A second price of 0.5 rounds to 0 and is hidden, and
    // 120000.4 beside a unit price of 120000 counts as equal and is hidden too. The label Lbl_H24
    // follows the same flag, so it does not stand without its figure.
    const bool secondShown = !(wholeNumber(second) < 1 || wholeNumber(second) == wholeNumber(unitPrice));
    s.show("Lbl_H24", secondShown);
    if (secondShown) s.right(10000, 9600, plain(second, "#,###"));
    s.right(10800, 9940, plain(s.number(kCard, 8), "#,###"));
    s.right(10000, 10300, plain(s.number(kCard, 9), "#,###"));
    s.right(10800, 10700, printed(s.number(kCard, 28), "#,##0.00"));
    s.right(10800, 11100, plain(s.number(kCard, 1), "#,###"));

    // Leasehold block: struck out where the case is printed as vacant land.
    if (division == 1 || (division == 3 && AdoptingPageCode == 1)) {
        // The first stroke crosses the whole upper row. The lower row is struck in two pieces,
        // which leaves the stretch from 6500 to 9500 clear.
        s.line(4000, 12200, 12000, 11500);
        s.line(4000, 12900, 6500, 12200);
        s.line(9500, 12900, 12000, 12200);
    } else if (division == 2 || division == 3) {
        // Division 3 arrives here with code 2 or 0; with code 1 it was struck out above and these
        // fields are left unprinted. The leading 0 is the sideways shift of the marks: this sheet
        // has a single column, while the supplement passes its column offset in the same place.
        s.markWord(0, s.text(kCard, 9), {{"借地権単独", 6000, 11800, 1400}, {"複合不動産", 8000, 11800, 1400}, {"底地", 9600, 11800, 600}});
        s.markWord(0, s.text(kCard, 10), {{"新規", 4700, 12500, 600}, {"移転", 5800, 12500, 600}});
        s.right(11200, 12400, printed(s.number(kCard, 11), "0.00"));
    }

    s.right(8500, 13100, printed(s.number(kCard, 12), "0.0"));
    s.left(7200, 13500, s.text(kCard, 13));
    s.left(5200, 13900, s.text(kCard, 14));
    // Numbers 13 to 16 go on four rows 400 apart, at 14500, 14900, 15300 and 15700.
    for (int i = 0; i < 4; ++i) s.right(10700, 14500 + 400 * i, printed(s.number(kCard, 13 + i), "0.0"));
    s.left(6600, 17000, s.text(kCard, 17));
    for (int i = 0; i < 3; ++i) s.left(6300, 18100 + 400 * i, s.text(kCard, 19 + i));

    s.markWord(0, s.text(kCard, 11), {{"買進み", 5400, 13200, 800}, {"売急ぎ", 6900, 13200, 800}, {"事情なし", 4800, 13600, 1100}});
    s.markOptionalWord(0, s.text(kCard, 12), {{"高い", 9850, 13200, 500}, {"低い", 10650, 13200, 500}});
    // One-character words such as 有, 無, 良 and 劣 carry a width of 0 in these tables, while longer
    // words give the width their mark has to cover.
    s.markWord(0, s.text(kCard, 15), {{"有", 7750, 16200, 0}, {"無", 9650, 16200, 0}});

    // Road kind: the word of the road line; an unknown kind is "他", none entered marks nothing (named).
    const std::string road = s.text(kCard, 16);
    // One x for each word of the road line, handed to markRoadKind together with the row. The
    // order of the entries is what links a road kind to its place, so they cannot be rearranged
    // freely.
    static const long kRoadX[] = {6650, 7750, 8850, 9950, 11100};
    s.markRoadKind(road, kRoadX, 16700);
    // A null list means the label keeps the wording it already has.
    if (const char* list = roadKindList(road)) s.item("Label59", list);

    s.markWord(0, s.text(kCard, 18), {{"良", 7200, 17710, 0}, {"普通", 9050, 17710, 600}, {"劣", 10850, 17710, 0}});

    // Right column.
    s.left(16400, 3100, s.text(kCard, 22), 240, 16);
    s.left(19200, 3100, s.text(kCard, 23), 230, 16);
    s.right(21400, 3500, printed(s.number(kCard, 17), "0.#"));
    s.left(21500, 3500, s.text(kCard, 24));
    s.left(18200, 3900, s.text(kCard, 25));
    s.left(20400, 3900, s.text(kCard, 26));
    s.left(18500, 4300, s.text(kCard, 27));
    // Each road's text keeps clear of its distance after it on the line.
    for (const auto& [y, name, distance, unit] : {std::array<int, 4>{4700, 28, 18, 29}, {5100, 30, 19, 31}, {5500, 32, 35, 55}}) {
        // The four values are the row, the text field, the distance's number field and the unit's
        // text field. The distance is formatted first because its printed width sets the room left
        // for the text: with a width of 1000 the text gets 21400 - 1000 - 60 - 16400 = 3940.
        // Measuring anything but the string printed at 21400 would let the two overlap.
        const std::string d = printed(s.number(kCard, distance), "0.#");
        s.leftWithin(16400, y, s.text(kCard, name), 21400 - s.widthOf(d) - 60 - 16400);
        s.right(21400, y, d);
        s.left(21500, y, s.text(kCard, unit));
    }
    s.left(16400, 5900, s.text(kCard, 33));
    s.left(16400, 6300, s.text(kCard, 34));
    s.left(17900, 7500, s.text(kCard, 39));
    s.left(16400, 7900, s.text(kCard, 40));
    s.left(16900, 8300, s.text(kCard, 41));
    s.left(19800, 8300, s.text(kCard, 42));
    s.right(21200, 8700, printed(s.number(kCard, 20), "#,##0.00"));
    for (int i = 0; i < 3; ++i) s.left(16400, 9100 + 400 * i, s.text(kCard, 43 + i));
    s.right(20700, 12600, plain(s.number(kCard, 21), "#"));
    s.right(18600, 13000, plain(s.number(kCard, 22), "#"));
    s.right(21200, 13000, plain(s.number(kCard, 23), "#"));
    s.right(19500, 13800, printed(s.number(kCard, 24), "0.0"));
    s.left(16400, 14700, s.text(kCard, 51));
    s.left(16400, 15100, s.text(kCard, 52));
    s.right(21200, 15700, printed(s.number(kCard, 25), "#,##0.00"));
    s.right(21200, 16100, printed(s.number(kCard, 26), "0.0"));
    s.right(21200, 16500, printed(s.number(kCard, 27), "0.0"));
    for (int i = 0; i < 3; ++i) s.left(16400, 18100 + 400 * i, s.text(kCard, 56 + i));

    // Supply facilities: a "有" marks the facility's word.
    static const long kFacilityX[] = {17000, 18900, 20900};
    // Runs in step with kFacilityX. Text fields 35, 36 and 37 each open a Choice of their own,
    // because the facilities are independent answers and several can be marked on one sheet.
    static const long kFacilityW[] = {1200, 1200, 1600};
    for (int i = 0; i < 3; ++i)
        if (CaseSheet::Choice c(s, "供給処理施設", true); PRINT_V7::SameWord(s.text(kCard, 35 + i), "有"))
            c.mark(kFacilityX[i], 7200, kFacilityW[i]);
    s.markWord(0, s.text(kCard, 38), {{"有", 16550, 7600, 0}, {"無", 21750, 7600, 0}});

    // Area division.
    const std::string area = s.text(kCard, 46);
    // The usual wording is set first and replaced only for 準都計, which takes over the last place,
    // at 21200, from 都計外. The mark therefore lands on the right word only when the label has been
    // rewritten along with it.
    s.item("Label102", "市街化・調整・非線引・都計外");
    if (PRINT_V7::SameWord(area, "準都計")) {
        s.item("Label102", "市街化・調整・非線引・準都計");
        CaseSheet::Choice(s, "「市街化・調整・未線引・非線引・都計外」").mark(21200, 10700, 1100);
    } else {
        // 未線引 and 非線引 are marked at the same place, as the label has one position for both.
        s.markWord(0, area, {{"市街化", 16950, 10700, 1100}, {"調整", 18300, 10700, 700}, {"未線引", 19775, 10700, 1200},
                         {"非線引", 19775, 10700, 1200}, {"都計外", 21200, 10700, 1100}});
    }

    // Zoning; the word 田園住 is the template's hidden item, shown for its own case.
    s.show("lblYotoDenen", false);
    const std::string zoning = s.text(kCard, 47);
    // This test and the 田園住 entry in the table below depend on each other: the mark falls at
    // 20700, 11500, and with the label still hidden it would surround an empty spot.
    if (PRINT_V7::SameWord(zoning, "田園住")) s.show("lblYotoDenen", true);
    s.markWord(0, zoning, {{"１住専", 16900, 11100, 900}, {"２住専", 18200, 11100, 900}, {"住居", 19400, 11100, 600},
                       {"近商", 20400, 11100, 600},   {"商業", 21400, 11100, 600},   {"準工業", 16900, 11500, 1000},
                       {"工業", 18300, 11500, 700},   {"工専", 19500, 11500, 700},   {"田園住", 20700, 11500, 1000},
                       {"１低専", 16900, 11900, 1000}, {"２低専", 18300, 11900, 1000}, {"１中専", 19800, 11900, 1000},
                       {"２中専", 21200, 11900, 1000}, {"１住居", 16900, 12300, 1000}, {"２住居", 18300, 12300, 1000},
                       {"準住居", 19800, 12300, 1000}, {"指定無", 21200, 12300, 1000}});

    s.markWord(0, s.text(kCard, 48), {{"防火", 17600, 13500, 800}, {"準防火", 19400, 13500, 1400}, {"無", 20950, 13500, 0}});
    s.markWord(0, s.text(kCard, 49), {{"無", 20950, 13900, 0}});
    s.markOptionalWord(0, s.text(kCard, 50), {{"駐車場整備", 17500, 14300, 1600}, {"中高層階住宅専用", 19900, 14300, 2600}});

    // Plot shape, compared without its surrounding blanks.
    const std::string shape = trimSheetBlanks(s.text(kCard, 53));
    shapeBlock(s, shape, "Label121", 17000);

    // Frontage.
    const std::string front = s.text(kCard, 54);
    // The standard wording is set before the frontage is tested; the branches for 準角地 and 無道路地
    // then overwrite it.
    s.item("Label123", "中間・角地・（　）方路地");
    {
        // The braces end the life of this Choice before finish() is reached. The other Choice
        // objects of the sheet are also gone by then, being locals of helpers, loop variables or
        // temporaries.
        CaseSheet::Choice c(s, "「中間画地・角地・準角地・無道路地・方路地」");
        if (PRINT_V7::SameWord(front, "中間画地")) c.mark(17010, 17800, 800);
        else if (PRINT_V7::SameWord(front, "角地")) c.mark(18100, 17800, 800);
        else if (PRINT_V7::SameWord(front, "準角地")) {
            // The longer word 準角地 replaces 角地 in the label, so its mark starts a little further
            // right, at 18180, and is 1000 wide instead of 800.
            s.item("Label123", "中間・準角地・（　）方路地");
            c.mark(18180, 17800, 1000);
        } else if (PRINT_V7::SameWord(front, "無道路地")) {
            s.item("Label123", "中間・角地・無道路地");
            c.mark(20400, 17800, 1800);
        }
        for (const auto& [word, numeral] : kWayNumerals)
            if (PRINT_V7::SameWord(front, word)) {
                // For 三方路地 the numeral 三 is written into the label's empty brackets. That numeral
                // is itself the answer, so the Choice is told of it with answer() and no mark is
                // drawn.
                s.left(19400, 17700, numeral);
                c.answer();
            }
    }

    s.finish();
}

namespace {

// The leasehold supplement of a general or large-factory case: one column per kind of leasehold deal,
// then the standardisation of the conditions.
void printSupplement(const SheetKind& kind, const char* cardScreen, const char* c, long useX, long paymentX,
                     long termsX, SheetArgs args) {
    // args was taken by value and is handed on here, so it must not be read after this line.
    CaseSheet s(kind, std::move(args));
    if (!s.begin()) return;
    // The kind of deal is read from the main card, although nearly everything else on this sheet
    // comes from the supplement card c. It decides which column is filled.
    const std::string deal = s.text(cardScreen, 9);
    // k shifts a whole column: 0 for 借地権単独, 5700 for 複合不動産, 11400 for 底地. A right edge of 11100
    // thus becomes 22500 for 底地. An empty or unlisted deal also gets 0 and prints in the first
    // column.
    const long k = PRINT_V7::SameWord(deal, "複合不動産") ? 5700 : PRINT_V7::SameWord(deal, "底地") ? 11400 : 0;

    s.right(11100 + k, 3900, plain(s.number(c, 7), "#,##0.00"));
    // The land's price and the total keep to their halves of the column.
    s.right(9000 + k, 4500, plain(s.number(c, 25), "#,###"), 2900);
    // The last argument limits the width. The figure before it may reach from 9000 back to 6100,
    // and this one from 11300 back to 9100, so the two cannot meet however long they are.
    s.right(11300 + k, 4500, plain(s.number(c, 2), "#,###"), 2200);
    s.right(11000 + k, 5100, plain(s.number(c, 3), "#"));
    s.left(useX + k, 5700, s.text(c, 21));
    s.right(11200 + k, 6300, plain(s.number(c, 4), "#,##0.00"));
    s.right(10200 + k, 6900, eraYear(s.number(c, 5)));
    s.right(11200 + k, 6900, plain(s.number(c, 6), "#"));
    s.right(11200 + k, 7500, plain(s.number(c, 8), "#"));
    s.right(11200 + k, 8100, plain(s.number(c, 9), "#,###"));
    s.right(11200 + k, 8700, plain(s.number(c, 10), "#,###"));
    // Since k is 0 both for 借地権単独 and for an unlisted deal, the offset cannot tell them apart. The
    // words are compared again so that this row stays blank when the deal is not one of the three.
    if (PRINT_V7::SameWord(deal, "借地権単独") || PRINT_V7::SameWord(deal, "複合不動産") || PRINT_V7::SameWord(deal, "底地")) {
        // In the 底地 column this row sits 200 lower than in the other two.
        const long y = PRINT_V7::SameWord(deal, "底地") ? 9800 : 9600;
        s.right(8900 + k, y, plain(s.number(c, 11), "#,###"));
        s.right(11300 + k, y, plain(s.number(c, 12), "#,###"));
    }
    s.right(8900 + k, 10400, plain(s.number(c, 13), "#,###"));
    s.right(11300 + k, 10400, plain(s.number(c, 14), "#,###"));
    s.right(9600 + k, 11000, plain(s.number(c, 15), "0.0"));
    s.right(11200 + k, 11000, plain(s.number(c, 16), "0.0"));
    // The font setting stays in force for whatever is printed next, so it is set for these two
    // figures only and put back right after them.
    s.font(230);
    s.right(9400 + k, 12800, plain(s.number(c, 24), "#,###"));
    s.right(11500 + k, 12800, plain(s.number(c, 23), "#,###"));
    s.defaultFont();
    s.right(7100 + k, 13400, eraYear(s.number(c, 17)));
    s.right(8000 + k, 13400, plain(s.number(c, 18), "#"));
    s.right(9300 + k, 13400, eraYear(s.number(c, 19)));
    s.right(10200 + k, 13400, plain(s.number(c, 20), "#"));
    s.right(11300 + k, 13400, plain(s.number(c, 21), "#"));
    // The special terms between the words 有 and 無, on the row's two lines above its rule at 15700
    // when they are long.
    s.leftWithin(8400 + k, 15200, s.text(c, 6), 2900, 480);
    s.left(paymentX + k, 16400, s.text(c, 8));
    s.left(termsX + k, 17000, s.text(c, 9));
    s.right(11200 + k, 17600, plain(s.number(c, 22), "0.0"));
    s.left(6800 + k, 18500, s.text(c, 11));

    // Lets one table of positions serve all three columns, because k is added to every mark. 堅固,
    // listed at 7500, is marked at 13200 for 複合不動産 and at 18900 for 底地.
    auto markK = [&](int n, std::initializer_list<WordMark> marks) { s.markWord(k, s.text(c, n), marks); };
    markK(3, {{"堅固", 7500, 5200, 600}, {"非堅固", 8700, 5200, 800}});
    markK(2, {{"昭和", 7200, 7000, 600}, {"平成", 8100, 7000, 600}, {"令和", 9000, 7000, 600}});
    markK(14, {{"地上権", 8700, 11700, 1200}, {"賃借権", 10700, 11700, 1200}});
    markK(15, {{"原借地", 8700, 12300, 1200}, {"転借地", 10700, 12300, 1200}});
    markK(16, {{"売主", 8500, 14100, 900}, {"買主", 10800, 14100, 900}});
    markK(4, {{"書面", 8500, 14700, 800}, {"口頭", 10800, 14700, 800}});
    markK(5, {{"有", 7850, 15300, 0}, {"無", 11450, 15300, 0}});
    markK(7, {{"第三者", 8400, 15900, 1100}, {"賃貸当事者", 10500, 15900, 1700}});
    markK(10, {{"事情なし", 7500, 17700, 1100}, {"買進み", 8800, 17700, 900}, {"売急ぎ", 9900, 17700, 800}});

    // Standardisation of the leasehold conditions, one row per condition.
    long y = 4500;
    // Twenty-one conditions, text fields 37 to 57. y is carried from row to row instead of being
    // computed from i, because two rows are taller than the rest.
    for (int i = 37; i <= 57; ++i) {
        // Row 44 starts at 8700 and takes 900, row 45 starts at 9600 and takes 800, and row 46
        // follows at 10400. The pitch is also the second-line room given to leftWithin, so it has
        // to be known before the row is printed.
        const long pitch = i == 44 ? 900 : i == 45 ? 800 : 600;
        // A condition longer than its column takes the row's second line.
        s.leftWithin(23700, y, s.text(c, i), 26950 - 60 - 23700, pitch);
        // The rate of condition i is number i + 33, so text 37 pairs with number 70 and text 57
        // with number 90. Inserting a condition in the middle would break this pairing.
        s.right(27800, y, rate(s.number(c, i + 33)), kRateRoom);
        y += pitch;
    }
    // Number 91 comes directly after the last row's 90 but stands at a fixed height, apart from
    // the running y, which has reached 17600 by now.
    s.right(27800, 18600, rate(s.number(c, 91)), kRateRoom);
    s.finish();
}

}  // namespace

// Does not test 土地区分 itself; the print run decides whether the supplement is needed, and calls
// this after PrintAS11 for the same case.
void PrintAS12(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int duplex, bool, int duplexKind) {
    // The three x values are the left edges of texts 21, 8 and 9 of the supplement card. The 0
    // inside the braces fills the quality slot, as this function has no such parameter.
    printSupplement(kAS12, kCard, kSupplement, 6900, 7000, 7000,
                    {caseName, caseNumber, standardLand, symbol, printMode, 0, duplex, duplexKind});
}

// Follows the same course as PrintAS11 for a large-factory case, but the field numbers of this
// card differ. The second unit price, for instance, is number 45 here and number 0 there, so a
// line cannot be copied between the two functions without checking its indices.
void PrintAF11(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int AdoptingPageCode, int quality, int duplex, bool,
               int duplexKind) {
    constexpr const char* c = "SO_T02_1";
    CaseSheet s(kAF11, {caseName, caseNumber, standardLand, symbol, printMode, quality, duplex, duplexKind});
    if (!s.begin()) return;
    const int division = text::wholeNumber<int>(s.mainField("土地区分").toDouble()).value_or(0);
    // The rule for the boxes is the one of AS-1-1: division 3 is settled by the adopting page's
    // code, and code 0 ticks both.
    if (division == 1 || (division == 3 && AdoptingPageCode != 2)) s.tick(16000, 2000);
    if (division == 2 || (division == 3 && AdoptingPageCode != 1)) s.tick(18400, 2000);
    s.item("所在1", s.mainField("所在").toText());

    // Land type: the industrial types only.
    static const TypeRow kTypes[] = {
        {"工業地（大工場）", 5910, 4000, 800, nullptr, nullptr},
        {"工業地（中小工場）", 7160, 4000, 1100, nullptr, nullptr},
        {"工業地（工業）", 6900, 4000, 600, "Label16", "工業地（大工業、工業　　）混在（　　　　　　　　　　）"},
        {"工業地（工場）", 6900, 4000, 600, "Label16", "工業地（大工場、工場　　）混在（　　　　　　　　　　）"},
        {"工業地（大工業）", 5910, 4000, 800, "Label16", "工業地（大工業、中工業　）混在（　　　　　　　　　　）"},
        {"工業地（中工業）", 7000, 4000, 800, "Label16", "工業地（大工業、中工業　）混在（　　　　　　　　　　）"},
        {"工業地（小工業）", 7000, 4000, 800, "Label16", "工業地（大工業、小工業　）混在（　　　　　　　　　　）"},
        {"工業地（家内）", 6900, 4000, 600, "Label16", "工業地（大工場、家内　　）混在（　　　　　　　　　　）"},
        {"工業地（流通業務）", 6905, 4000, 1100, "Label16", "工業地（大工場、流通業務）混在（　　　　　　　　　　）"},
    };
    // Read ahead of the block below, where the name c means the Choice and no longer the card.
    const std::string type = s.text(c, 3);
    const std::string other = s.mainField("種別その他").toText();
    bool listed = false;
    {
        CaseSheet::Choice c(s, "土地の種別");
        // A type of words of its own or the texts the card keeps answer it too.
        for (const std::string& t : {type, other, s.mainField("種別混在").toText()})
            if (!MduPrint_V7::PrintsBlank(t)) c.answer();
        for (const auto& r : kTypes)
            if (PRINT_V7::SameWord(type, r.value)) {
                c.mark(r.x, r.y, r.w);
                if (r.item) s.item(r.item, r.text);
                listed = true;
            }
    }
    // Any unlisted type is written out here, unlike on AS-1-1, which does so for a few known
    // words. It needs other to be empty because that text is printed at the same 5600, 4400 a few
    // lines on.
    if (!listed && other.empty()) s.left(5600, 4400, type);
    {
        // Inside the brackets of 混在（　）, which end at 11400.
        const std::string mixed = s.mainField("種別混在").toText();
        // Eighteen Shift-JIS bytes are nine full-width characters. Longer text gets the 260 font
        // and must still fit the 11400 - 60 - 8900 = 2440 left inside the brackets. The default
        // font is restored in either case.
        if (QvGlobal::SjisByteLength(mixed) > 18) s.font(260);
        s.leftWithin(8900, 3900, mixed, 11400 - 60 - 8900);
        s.defaultFont();
    }
    s.left(5600, 4400, other);
    s.item("利用の現況1", s.text(c, 7));

    // Left half.
    s.left(6000, 6700, s.mainField("取引年号").toText());
    s.right(7200, 6700, eraYear(s.mainField("取引年").toDouble()));
    s.right(8200, 6700, printed(s.mainField("取引月").toDouble(), "#"));
    s.right(9200, 6700, printed(s.mainField("取引日").toDouble(), "#"));
    s.right(10800, 7600, plain(s.number(c, 5), "#,###"));
    s.right(10800, 8100, plain(s.number(c, 6), "#,###"));
    const double unitPrice = s.mainField("土地単価").toDouble();
    s.right(10000, 8460, plain(unitPrice, "#,###"));
    const double second = s.number(c, 45);
    // Same test as on AS-1-1, on rounded values: a second price that rounds below 1 or to the same
    // amount as the land unit price is left off along with its label.
    const bool secondShown = !(wholeNumber(second) < 1 || wholeNumber(second) == wholeNumber(unitPrice));
    s.show("Lbl_H24", secondShown);
    if (secondShown) s.right(10000, 8800, plain(second, "#,###"));
    s.right(10800, 9140, plain(s.number(c, 8), "#,###"));
    s.right(10000, 9500, plain(s.number(c, 9), "#,###"));
    s.right(10800, 9900, printed(s.number(c, 28), "#,##0.00"));
    s.right(10800, 10300, plain(s.number(c, 74), "#,###"));
    // Division 3 is struck out only for code 1. With code 2 or 0 it goes to the other branch and
    // the leasehold fields are filled.
    if (division == 1 || (division == 3 && AdoptingPageCode == 1)) {
        s.line(3900, 11400, 12000, 10700);
        s.line(3900, 12100, 6400, 11400);
        s.line(9400, 12100, 12000, 11400);
    } else if (division == 2 || division == 3) {
        s.markWord(0, s.text(c, 9), {{"借地権単独", 5800, 11000, 1700}, {"複合不動産", 7900, 11000, 1400}, {"底地", 9500, 11000, 600}});
        s.markWord(0, s.text(c, 10), {{"新規", 4600, 11700, 600}, {"移転", 5700, 11700, 600}});
        s.right(11200, 11600, printed(s.number(c, 11), "0.00"));
    }
    s.markWord(0, s.text(c, 11), {{"買進み", 5300, 12400, 800}, {"売急ぎ", 6800, 12400, 800}, {"事情なし", 4800, 12800, 1100}});
    s.right(8400, 12300, printed(s.number(c, 12), "0.0"));
    s.markOptionalWord(0, s.text(c, 12), {{"高い", 9750, 12400, 500}, {"低い", 10550, 12400, 500}});
    s.left(7200, 12700, s.text(c, 13));
    s.left(5100, 13100, s.text(c, 14));
    s.right(11200, 13800, printed(s.number(c, 13), "0.0"));
    s.right(9000, 14300, printed(s.number(c, 14), "0.0"));
    s.right(11200, 14300, printed(s.number(c, 16), "0.0"));
    s.markWord(0, s.text(c, 15), {{"有", 7650, 14900, 0}, {"無", 9550, 14900, 0}});
    const std::string road = s.text(c, 16);
    static const long kRoadX[] = {6550, 7650, 8750, 9850, 11000};
    s.markRoadKind(road, kRoadX, 15600);
    if (const char* list = roadKindList(road)) s.item("Label56", list);
    s.left(6500, 15900, s.text(c, 17));
    s.markWord(0, s.text(c, 18), {{"良", 6550, 16600, 0}, {"普通", 8700, 16600, 1200}, {"劣", 10950, 16600, 0}});
    s.left(6500, 16900, s.text(c, 0));
    s.right(11200, 17300, printed(s.number(c, 20), "0.0"));
    s.left(6300, 17700, s.text(c, 19));
    s.left(6300, 18100, s.text(c, 20));
    s.left(6300, 18500, s.text(c, 21));
    s.left(6300, 18900, s.text(c, 1));

    // Right half.
    s.left(16400, 2900, s.text(c, 22), 240, 16);
    s.left(19200, 2900, s.text(c, 23), 230, 14);
    s.right(21400, 3200, printed(s.number(c, 17), "0.#"));
    s.left(21500, 3200, s.text(c, 24));
    // Each row holds the y, the text field, the distance's number field and the unit's text field.
    // The indices follow no sequence: the row at 4000 takes text 5, number 0 and text 25. Each of
    // the four values must therefore be checked by itself when a row is changed.
    static const int kAccess[][4] = {{3600, 28, 18, 29}, {4000, 5, 0, 25},   {4400, 26, 1, 27},  {4800, 30, 19, 31},
                                     {5200, 32, 15, 40}, {5600, 38, 42, 41}, {6000, 39, 35, 42}};
    for (const auto& r : kAccess) {
        // The text keeps clear of the distance after it on the line.
        const std::string d = printed(s.number(c, r[2]), "0.#");
        s.leftWithin(16400, r[0], s.text(c, r[1]), 21400 - s.widthOf(d) - 60 - 16400);
        s.right(21400, r[0], d);
        s.left(21500, r[0], s.text(c, r[3]));
    }
    s.left(16400, 6300, s.text(c, 33));
    s.left(16400, 6600, s.text(c, 34));
    s.left(17900, 7100, s.text(c, 43));
    s.left(17900, 7500, s.text(c, 44));
    s.left(17900, 7900, s.text(c, 45));
    s.markWord(0, s.text(c, 49), {{"有", 16550, 8400, 0}, {"無", 21650, 8400, 0}});
    s.left(17000, 8300, s.text(c, 52), 280, 28);
    s.left(17200, 8700, s.text(c, 55), 180, 24);
    s.left(17200, 9100, s.text(c, 58), 180, 24);
    s.left(17200, 9500, s.text(c, 59), 180, 24);
    s.left(16400, 9900, s.text(c, 36));
    s.right(21200, 10300, printed(s.number(c, 43), "#,##0.00"));
    s.left(16400, 10600, s.text(c, 60));
    s.left(16400, 11000, s.text(c, 63));
    s.left(16400, 11400, s.text(c, 35));

    const std::string area = s.text(c, 46);
    s.item("Label89", "市街化・調整・非線引・都計外");
    if (PRINT_V7::SameWord(area, "準都計")) {
        s.item("Label89", "市街化・調整・非線引・準都計");
        // As the label was rewritten just above, the place at 21200 now reads 準都計, and the mark is
        // made directly because the table in the other branch has no entry for that word.
        CaseSheet::Choice(s, "「市街化・調整・未線引・非線引・都計外」").mark(21200, 12000, 1100);
    } else {
        s.markWord(0, area, {{"市街化", 16900, 12000, 1100}, {"調整", 18300, 12000, 700}, {"未線引", 19760, 12000, 1200},
                         {"非線引", 19760, 12000, 1200}, {"都計外", 21200, 12000, 1100}});
    }
    s.show("lblYotoDenen", false);
    const std::string zoning = s.text(c, 47);
    // Shown only for the zoning that is marked at 20700, 12800 below, so the word and its mark
    // appear together.
    if (PRINT_V7::SameWord(zoning, "田園住")) s.show("lblYotoDenen", true);
    s.markWord(0, zoning, {{"１住専", 16900, 12400, 900}, {"２住専", 18200, 12400, 900}, {"住居", 19400, 12400, 600},
                       {"近商", 20400, 12400, 600},   {"商業", 21400, 12400, 600},   {"準工業", 16900, 12800, 1000},
                       {"工業", 18300, 12800, 700},   {"工専", 19500, 12800, 700},   {"田園住", 20700, 12800, 1000},
                       {"１低専", 16900, 13200, 1000}, {"２低専", 18300, 13200, 1000}, {"１中専", 19800, 13200, 1000},
                       {"２中専", 21200, 13200, 1000}, {"１住居", 16900, 13600, 1000}, {"２住居", 18300, 13600, 1000},
                       {"準住居", 19800, 13600, 1000}, {"指定無", 21200, 13600, 1000}});
    s.right(20600, 13900, plain(s.number(c, 21), "#"));
    s.right(18600, 14300, plain(s.number(c, 22), "#"));
    s.right(21200, 14300, plain(s.number(c, 23), "#"));
    s.markWord(0, s.text(c, 48), {{"防火", 17600, 14800, 800}, {"準防火", 19400, 14800, 1400}, {"無", 20950, 14800, 0}});
    s.left(16400, 15100, s.text(c, 50));
    s.left(16400, 15500, s.text(c, 51));
    s.right(21200, 16000, printed(s.number(c, 25), "#,##0.00"));
    s.right(21200, 16400, printed(s.number(c, 26), "0.0"));
    s.right(21200, 16800, printed(s.number(c, 27), "0.0"));

    const std::string shape = trimSheetBlanks(s.text(c, 53));
    shapeBlock(s, shape, "Label105", 17300);
    const std::string front = s.text(c, 54);
    s.item("Label107", "中間・角地・（　）方路地");
    {
        // From here to the end of the block c is the Choice and hides the card's name, so front
        // had to be read beforehand.
        CaseSheet::Choice c(s, "「中間画地・角地・準角地・無道路地・方路地」");
        if (PRINT_V7::SameWord(front, "中間画地")) c.mark(17010, 18100, 800);
        else if (PRINT_V7::SameWord(front, "角地")) c.mark(18100, 18100, 800);
        else if (PRINT_V7::SameWord(front, "準角地")) {
            s.item("Label107", "中間・準角地・（　）方路地");
            c.mark(18180, 18100, 1000);
        } else if (PRINT_V7::SameWord(front, "無道路地")) {
            // The label drops the bracketed part and ends in 無道路地, which is the word the wide mark
            // at 20400 covers.
            s.item("Label107", "中間・角地・無道路地");
            c.mark(20400, 18100, 1800);
        }
        for (const auto& [word, numeral] : kWayNumerals)
            if (PRINT_V7::SameWord(front, word)) {
                // Written at 18000, 100 above the row of the marks, to sit inside the label's
                // brackets; answer() then records the reply without a mark.
                s.left(19400, 18000, numeral);
                c.answer();
            }
    }
    s.left(16400, 18400, s.text(c, 56));
    s.left(16400, 18800, s.text(c, 57));
    s.finish();
}

void PrintAF12(forms::Form*, const std::string& caseName, double caseNumber, const std::string& standardLand,
               const std::string& symbol, int printMode, int duplex, bool, int duplexKind) {
    // The deal is read from SO_T02_1 and the details from SO_T02_2. All three texts start at 6800
    // on this sheet, while AS-1-2 uses 6900 for the first and 7000 for the other two.
    printSupplement(kAF12, "SO_T02_1", "SO_T02_2", 6800, 6800, 6800,
                    {caseName, caseNumber, standardLand, symbol, printMode, 0, duplex, duplexKind});
}

}  // namespace SO_JRI_PRN
