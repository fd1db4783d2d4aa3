// The sheets of the published land-price cards (公示地・基準地): AS-4-1 prints a residential or
// commercial card into the column of its kind, 公示地 left and 基準地 right, on a page the report
// printer opened or, from the card print dialog, on a page of its own with the other column struck.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "output/print_v7_text.h"
#include "platform/forms/form.h"
#include "print/cases/case_sheets.h"
#include "print/cases/sheet_frame.h"

namespace SO_JRI_PRN {

namespace {

constexpr const char* kResidentialCard = "SO_K01_1";
constexpr long kBasePointShift = 10300;

const SheetKind kAS41{"AS-4-1", "SO_K01.MDB", "公基カード", nullptr, 0};

struct PublishedMark {
    const char* value;
    long x, y, w;  // w 0: the small mark
};

void publishedMark(CaseSheet& s, long dx, const std::string& value, std::initializer_list<PublishedMark> marks) {
    for (const auto& m : marks)
        if (value == m.value) {
            m.w == 0 ? s.small(m.x + dx, m.y) : s.mark(m.x + dx, m.y, m.w);
            return;
        }
}

bool publishedAny(const std::string& v, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (v == w) return true;
    return false;
}

std::string publishedTrim(std::string v) {
    while (!v.empty() && v.front() == ' ') v.erase(0, 1);
    while (!v.empty() && v.back() == ' ') v.pop_back();
    return v;
}

const std::pair<const char*, const char*> kPublishedRoadLines[] = {
    {"都道", "国　・　都　・　市　・　私　・　他"}, {"道道", "国　・　道　・　市　・　私　・　他"},
    {"府道", "国　・　府　・　市　・　私　・　他"}, {"県道", "国　・　県　・　市　・　私　・　他"},
    {"市道", "国　・　県　・　市　・　私　・　他"}, {"区道", "国　・　区　・　市　・　私　・　他"},
    {"町道", "国　・　県　・　町　・　私　・　他"}, {"村道", "国　・　県　・　村　・　私　・　他"}};

// The point number: the name (with the prefecture mark for a 基準地), the use code, and the serial.
std::string pointNumber(CaseSheet& s, int kind) {
    const dao::Variant name = s.mainField("事例名"), code = s.mainField("事例番号"), serial = s.mainField("事例番号２");
    const bool basePoint = kind == 2;
    std::string text = basePoint ? PRINT_V7::StandardLandNumberText(name, int(code.toDouble()))
                                 : PRINT_V7::ValueText(name);
    text += " " + (basePoint ? PRINT_V7::FormatNumberOrForest(code) : PRINT_V7::FormatCountOrForest(code));
    const std::string serialText = PRINT_V7::ValueText(serial);
    const bool hasSerial = !serialText.empty() && serialText != "0";
    if (hasSerial) {
        const bool namedOrCoded = !(PRINT_V7::ValueText(name) + PRINT_V7::ValueText(code)).empty();
        text += (namedOrCoded ? " － " : "") + serialText;
    }
    return text;
}

void drawCaseNumber(CaseSheet& s, double symbol, long x, long y) {
    if (symbol != 0) s.right(x, y, plain(symbol, "#"));
}

}  // namespace

void PrintAS41(forms::Form* form, std::unique_ptr<report::Page>* page, const std::string& caseName, double caseNumber,
               const std::string& standardLand, double symbol, int printMode, int duplex, bool, int duplexKind) {
    CaseSheet s(kAS41, {caseName, caseNumber, standardLand, "", printMode, 0, duplex, duplexKind});
    if (!s.find()) return;
    const int kind = int(s.mainField("土地区分").toDouble());
    // The dialog has no page of its own: the sheet opens one and strikes the other kind's column.
    const bool ownPage = (form && form->name() == "SOU_JireiPrn") || !page || !*page;
    std::unique_ptr<report::Page> spare;
    std::unique_ptr<report::Page>& callerPage = page ? *page : spare;
    if (ownPage) {
        s.openPage();
        if (kind == 1) s.line(15200, 19300, 25500, 2700);
        else if (kind == 2) s.line(4300, 19300, 15200, 2700);
    } else {
        s.usePage(callerPage);
    }
    const long dx = kind == 2 ? kBasePointShift : 0;
    const char* c = kResidentialCard;
    // Items bound to a column; a card of neither kind changes none of them.
    auto columnItem = [&](const char* left, const char* right) -> const char* {
        return kind == 1 ? left : kind == 2 ? right : nullptr;
    };
    // The area and shape lists belong to the card's column too, so a second card on the page
    // cannot change the words under the first card's marks.
    const char* areaItem = kind == 2 ? "Label86" : "Label112";
    const char* shapeItem = kind == 2 ? "Label97" : "Label126";

    drawCaseNumber(s, symbol, 28000, 1100);
    s.left(6600 + dx, 2800, pointNumber(s, kind));

    // Street.
    s.right(14400 + dx, 3300, printed(s.number(c, 13), "0.0"));
    publishedMark(s, dx, s.text(c, 15), {{"有", 10350, 3700, 0}, {"無", 12250, 3700, 0}});
    const std::string road = s.text(c, 16);
    long roadX = 13700;
    if (road == "国道") roadX = 9250;
    else if (publishedAny(road, {"都道府県道", "都道", "道道", "府道", "県道", "区道"})) roadX = 10350;
    else if (publishedAny(road, {"市町村道", "市道", "町道", "村道"})) roadX = 11450;
    else if (road == "私道") roadX = 12550;
    s.small(roadX + dx, 4100);
    if (const char* roadItem = columnItem("Label127", "Label77"))
        for (const auto& [word, text] : kPublishedRoadLines)
            if (road == word) s.item(roadItem, text);
    publishedMark(s, dx, s.text(c, 18), {{"良", 9800, 4500, 0}, {"普通", 11650, 4500, 600}, {"劣", 13450, 4500, 0}});
    s.left(9100 + dx, 4900, s.text(c, 19));
    s.left(9100 + dx, 5300, s.text(c, 20));

    // Access.
    std::string station;
    if (const std::string line = s.text(c, 22); !line.empty()) station += line + "線 ";
    if (const std::string name = s.text(c, 23); !name.empty()) station += name + "駅 ";
    s.left(9100 + dx, 5700, station, 200, 24);
    s.right(14400 + dx, 5700, printed(s.number(c, 17), "0.#"));
    s.left(14500 + dx, 5700, s.text(c, 24));
    const int distances[][3] = {{28, 18, 29}, {30, 19, 31}, {32, 35, 21}};
    for (int i = 0; i < 3; ++i) {
        const long y = 6100 + 400 * i;
        s.left(9100 + dx, y, s.text(c, distances[i][0]));
        s.right(14400 + dx, y, printed(s.number(c, distances[i][1]), "0.#"));
        s.left(14500 + dx, y, s.text(c, distances[i][2]));
    }
    s.left(9100 + dx, 7300, s.text(c, 33));
    s.left(9100 + dx, 7700, s.text(c, 34));

    // Environment.
    static const long kSupplyX[] = {9700, 11600, 13600};
    static const long kSupplyW[] = {1200, 1200, 1600};
    for (int i = 0; i < 3; ++i)
        if (s.text(c, 35 + i) == "有") s.mark(kSupplyX[i] + dx, 8100, kSupplyW[i]);
    publishedMark(s, dx, s.text(c, 38), {{"有", 9250, 8500, 0}, {"無", 14450, 8500, 0}});
    s.left(9100 + dx, 8900, s.text(c, 40));
    s.left(9600 + dx, 9300, s.text(c, 41));
    s.left(12900 + dx, 9300, s.text(c, 42));
    s.right(14400 + dx, 9700, printed(s.number(c, 20), "#,##0.00"));
    s.left(9100 + dx, 10100, s.text(c, 12));
    s.left(9100 + dx, 10500, s.text(c, 1));
    s.left(9100 + dx, 10900, s.text(c, 0));

    // Administration.
    const std::string area = s.text(c, 46);
    s.item(areaItem, "市街化・調整・非線引・都計外");
    if (area == "準都計") {
        s.item(areaItem, "市街化・調整・非線引・準都計");
        s.mark(13900 + dx, 11300, 1100);
    } else {
        publishedMark(s, dx, area, {{"市街化", 9700, 11300, 1100}, {"調整", 11000, 11300, 700},
                                    {"未線引", 12400, 11300, 1200}, {"非線引", 12400, 11300, 1200},
                                    {"都計外", 13900, 11300, 1100}});
    }
    const std::string zoning = s.text(c, 47);
    if (zoning == "田園住")
        if (const char* rural = columnItem("lblYotoDenen", "lblYotoDenen1")) s.show(rural, true);
    publishedMark(s, dx, zoning,
                  {{"１住専", 9600, 11700, 900},  {"２住専", 10900, 11700, 900}, {"住居", 12100, 11700, 600},
                   {"近商", 13100, 11700, 600},   {"商業", 14100, 11700, 600},   {"準工業", 9600, 12100, 1000},
                   {"工業", 11000, 12100, 700},   {"工専", 12200, 12100, 700},   {"田園住", 13400, 12100, 1000},
                   {"１低専", 9600, 12500, 1000}, {"２低専", 11000, 12500, 1000}, {"１中専", 12500, 12500, 1000},
                   {"２中専", 13900, 12500, 1000}, {"１住居", 9600, 12900, 1000}, {"２住居", 11000, 12900, 1000},
                   {"準住居", 12500, 12900, 1000}, {"指定無", 13900, 12900, 1000}});
    s.right(14400 + dx, 13300, plain(s.number(c, 21), "#"));
    s.right(11600 + dx, 13700, plain(s.number(c, 22), "#"));
    s.right(14400 + dx, 13700, plain(s.number(c, 23), "#"));
    publishedMark(s, dx, s.text(c, 48), {{"防火", 10300, 14100, 800}, {"準防火", 12100, 14100, 1400}, {"無", 13650, 14100, 0}});
    for (int i = 0; i < 3; ++i) s.left(9100 + dx, 14500 + 400 * i, s.text(c, 50 + i));

    // Plot.
    s.right(14400 + dx, 15700, printed(s.number(c, 25), "#,###"));
    s.right(14400 + dx, 16100, printed(s.number(c, 26), "0.0"));
    s.right(14400 + dx, 16500, printed(s.number(c, 27), "0.0"));
    const std::string shape = publishedTrim(s.text(c, 53));
    s.item(shapeItem, "整　形　地　　　・　　　三　角　地");
    if (shape == "整形地") s.mark(10600 + dx, 16900, 1600);
    else if (shape == "三角地") s.mark(12900 + dx, 16900, 1500);
    else if (shape == "袋地等") {
        s.item(shapeItem, "整　形　地　　　・　　　袋　地　等");
        s.mark(12900 + dx, 16900, 1500);
    } else if (shape == "やや不整形") {
        s.mark(10500 + dx, 17300, 700);
        s.mark(13100 + dx, 17300, 1500);
    } else if (shape == "相当不整形") {
        s.mark(11600 + dx, 17300, 700);
        s.mark(13100 + dx, 17300, 1500);
    } else if (shape == "不整形地" || shape == "不整形") {
        s.mark(13100 + dx, 17300, 1500);
    }
    const std::string front = s.text(c, 54);
    const char* frontItem = columnItem("Label125", "Label99");
    if (frontItem) s.item(frontItem, "中間・角地・（　）方路地");
    if (front == "中間画地") s.mark(9700 + dx, 17700, 800);
    else if (front == "角地") s.mark(10800 + dx, 17700, 800);
    else if (front == "準角地") {
        if (frontItem) s.item(frontItem, "中間・準角地・（　）方路地");
        s.mark(10900 + dx, 17700, 1000);
    } else if (front == "無道路地") {
        if (frontItem) s.item(frontItem, "中間・準角地・無道路地");
        s.mark(13100 + dx, 17700, 1800);
    }
    static const std::pair<const char*, const char*> kWays[] = {
        {"一方路地", "一"}, {"二方路地", "二"}, {"三方路地", "三"}, {"四方路地", "四"}};
    for (const auto& [word, numeral] : kWays)
        if (front == word) s.left(12100 + dx, 17600, numeral);
    s.left(9100 + dx, 18300, s.text(c, 56));
    s.left(9100 + dx, 18700, s.text(c, 57));

    if (ownPage) s.finish();
    else s.returnPage(callerPage);
}

}  // namespace SO_JRI_PRN
