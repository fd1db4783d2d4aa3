/*
 * Builds the fixed description of the five survey sheets and hands it out by kind. One builder
 * fills a SurveySpec per sheet, with the residential and commercial sheets sharing a builder, and
 * small helpers supply the rows that several sheets have in common. Each finished spec passes once
 * through tidy, which breaks long rows, and is then kept for the life of the program. Box numbers
 * tie the parts together: an index in the layout rows has to mean the same box in the lists,
 * stored ranges, sentences, routes and facilities of that sheet.
 */
#include "sheets/survey/survey_tables.h"
#include "platform/text/whole_number.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace survey {

// Both ends are included. indexRange(2, 25, {22, 23}) gives 2 to 21, then 24 and 25, in ascending
// order. An exception outside the range has no effect, and from greater than to gives an empty
// vector.
std::vector<int> indexRange(int from, int to, std::vector<int> except) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i)
        if (std::find(except.begin(), except.end(), i) == except.end()) v.push_back(i);
    return v;
}

namespace {

// "5:4 6:C10 17-20:4 47:C9": box (or range of boxes) to master number or code list.
std::vector<ListEntry> listTable(const char* text) {
    std::vector<ListEntry> out;
    std::istringstream in(text);
    std::string item;
    // Items are split at white space, so a table may run over several adjoining string literals as
    // long as a blank separates the last item of one from the first of the next.
    while (in >> item) {
        const auto colon = item.find(':');
        const std::string boxes = item.substr(0, colon), list = item.substr(colon + 1);
        const auto dash = boxes.find('-');
        const int from = text::leadingWholeNumber<int>(boxes).value_or(0);
        // Without a dash the range is the one box. For "17-20" the first number read is 17 and the
        // text after the dash gives 20.
        const int to = dash == std::string::npos ? from : text::leadingWholeNumber<int>(boxes.c_str() + dash + 1).value_or(0);
        // The two code lists become negative numbers, which keeps them apart from the positive
        // master numbers in the same field.
        const int n = list == "C10" ? kRoadKindCodes : list == "C9" ? kStationFrontCodes : text::leadingWholeNumber<int>(list).value_or(0);
        // "17-20:4" therefore adds four entries, {17, 4} to {20, 4}. A range whose end lies below
        // its start adds none.
        for (int b = from; b <= to; ++b) out.push_back({b, n});
    }
    return out;
}

constexpr forms::Color kPurple = 0x800080;
constexpr const char* kGreyNote = "※ｸﾞﾚｰの項目は、標準宅地調書の印刷対象外です。比準項目として必要な場合のみ入力してください。";

// --- the residential and commercial sheets share most of their rows ---------------------------------

std::vector<LayoutRow> headRows(const char* pref, const char* city, const char* cityName, const char* lat,
                                const char* lon, const char* stationFront, bool otherStreet) {
    // A LayoutRow keeps bare pointers, not copies of the text. The tokens passed in must outlive
    // the specs, which string literals do; the c_str() of a local string would dangle.
    std::vector<LayoutRow> rows{
        {"近隣・街路条件"},
        {"所在及び地番（住居表示）", "T1/60y", "~"},
        {"（住居表示）", "T2/70y", "~"},
        {"県ｺｰﾄﾞ", pref, "市区町村ｺｰﾄﾞ", city, cityName, "緯度", lat, "経度", lon, "@MAP", "@CLR", "~"},
        {"地積", "N1=#######0.00", "㎡", "利用者（所有者）名", "T3/60y", "~"},
        {"近隣地域の状況と範囲", "~", "@B0"},
        {"T4/800m"},
        {"道路幅員", "N2=##0.0", "ｍ", "（舗装）", "T5/2", "道路の種別", "T6/10", "駅前区分", stationFront, "~"},
        {"路線名", "T7/50", "道路の系統・連続性", "T8/4", "~"},
    };
    if (otherStreet) rows.push_back({"街路 その他", "T9/100", "~"});
    return rows;
}

// The two sheets number their distance boxes differently. Beside T44 stands N19 on the commercial
// sheet but N24 on the residential one, and T16 has N24 or N25. The @P buttons shift as well: T16
// is served by @P5 or @P6, so a change here must be repeated in the facilities of residential().
std::vector<LayoutRow> residentialSection1(bool commercial) {
    auto rows = headRows("N22=##", "N23=###", "T46/20", "N20=#0.0000000", "N21=##0.0000000", "T47/12", true);
    const std::vector<LayoutRow> more = {
        {"交通・接近条件"},
        {"最寄駅", "T10/20", "線", "T11/20", "駅", "T40/4", "方", "直線約", "N14=####0.0", "C3", "道路約", "N3=####0.0", "C0",
         "@G0", "@P0", "※印刷の単位はｍ", "~"},
        {"最寄バス停", "T12/20", "T41/4", "方", "直線約", "N15=####0.0", "C4", "道路約", "N4=####0.0", "C1", "@G1", "@P1",
         "※印刷の単位はｍ", "~"},
        {commercial ? "商業中心への接近性" : "圏域の中心駅等への接近性", "T13/20g", "L27:線", "T14/20g", "L25:駅", "T42/4g", "方",
         "直線約", "N16=####0.0g", "C5g", "道路約", "N5=####0.0g", "C2g", "@G2", "@P2", "~"},
        // T15 (公共施設・商店街等 / 公共施設・駐車場等) is kept but never shown.
        {"都心への接近性", "T43/100", "N18=####0g", "ｍ", "@P3", "T15/50h", "~"},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    if (commercial) {
        rows.push_back({"官公署との接近性", "T44/100", "N19=####0g", "ｍ", "@P4", "~"});
        rows.push_back({"駐車場等の整備の状態", "T45/100", "~"});
        rows.push_back({"交通 その他", "T16/100", "N24=####0g", "ｍ", "@P5", "~"});
    } else {
        rows.push_back({"最寄商店街への接近性", "T44/100", "N24=####0g", "ｍ", "@P4", "~"});
        rows.push_back({"公共施設への接近性", "T45/100", "N19=####0g", "ｍ", "@P5", "~"});
        rows.push_back({"交通 その他", "T16/100", "N25=####0g", "ｍ", "@P6", "~"});
    }
    rows.push_back({kGreyNote});
    return rows;
}

// T22 to T24 hold different things on the two sheets, with other lengths: T22 takes 20 bytes for
// customer traffic but 6 for the natural state. Their entries in the list tables of residential()
// differ to match.
std::vector<LayoutRow> residentialSection2(bool commercial) {
    std::vector<LayoutRow> rows{
        {"環境・行政的条件"},
        {"上水道", "T17/2", "下水道", "T18/2", "都市ガス", "T19/2", "~"},
        {"公害・嫌悪施設の影響", "T20/2", "（施設名", "T21/30", "）", "~"},
    };
    if (commercial) {
        rows.push_back({"顧客の通行量", "T22/20", "店舗の連たん性", "T23/20", "~"});
        rows.push_back({"営業の種別", "T24/30", "~"});
    } else {
        rows.push_back({"自然的状態", "T22/6", "その他（", "T23/30", "）", "~"});
        rows.push_back({"日照・通風・眺望等", "T24/50", "~"});
    }
    const std::vector<LayoutRow> more = {
        {"土地区画整理事業／市街地再開発事業等", "T25/20", "~"},
        {"環境 その他", "T26/100", "~"},
        {"区域", "T27/30", "用途地域", "T28/6", "防火規制", "T29/10", "~"},
        {"建蔽率 指定", "N6=###0", "％　基準", "N17=###0", "％", "~"},
        {"容積率 指定", "N7=###0", "％　基準", "N8=###0", "％", "@TOOL", "~"},
        {"その他（地域・地区等）", "T30/20", "~"},
        {"", "T31/100", "~"},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

// Section 3 of the four sheets other than the golf sheet, by its indexes.
struct PlotIndexes {
    // Each field is a complete layout token, with its length or pattern, not a bare index. The
    // initialisers are positional, so the order of these two lines must stay as it is: first the
    // standard plot, then the land's own values and the best use.
    const char *size, *shape, *frontage, *depth, *contact, *other, *use;
    const char *ownFrontage, *ownDepth, *ownShape, *ownContact, *ownOther, *best;
};
// The sentence buttons appear in the order 1, 3, 2. The sentences of the calling sheet must
// therefore send button 1 to p.use, button 3 to p.ownOther and button 2 to p.best.
std::vector<LayoutRow> plotSection(const PlotIndexes& p) {
    return {
        {"標準的な土地"},
        {"規　模", p.size, "㎡", "形　状", p.shape, "間　口", p.frontage, "ｍ", "奥　行", p.depth, "ｍ", "~"},
        {"接面関係", p.contact, "そ　の　他", p.other, "~"},
        {"標　準　的　使　用", "~", "@B1"},
        {p.use},
        {"○　標準地（対象地）の画地条件等"},
        {"※　間　口", p.ownFrontage, "ｍ", "※　奥　行", p.ownDepth, "ｍ", "※　形　状", p.ownShape, "~"},
        {"接面関係", p.ownContact, "~"},
        {"そ　の　他", "~", "@B3"},
        {p.ownOther},
        {"最有効使用の判定", "~", "@B2"},
        {p.best},
    };
}

// Used by both the residential and the commercial sheet. The part after "!" narrows the range:
// "##0.0" alone would admit 999.9, while "!999" stops at 999.
const PlotIndexes kPlotH1{"N9=#######0.00!99999999", "T32/10", "N10=##0.0!999", "N11=##0.0!999", "T33/8", "T34/148",
                          "T35/294m", "N12=##0.0", "N13=##0.0", "T36/20", "T37/100", "T38/254m", "T39/294m"};

std::vector<RouteRow> commonRoutes() {
    return {{0, 11, "駅", "最寄り駅を入力してください。"}, {1, 12, "バス停", "最寄りバス停を入力してください。"}};
}

// Serves SO_H1 and SO_H2, which agree in most box numbers; the flag picks the captions and the few
// indexes, lists and buttons that differ.
SurveySpec residential(bool commercial) {
    // The vectors start empty, but the plain numbers, flags and pointers of SurveySpec have no
    // defaults. Each builder has to set all of them, or the sheet would read an indeterminate
    // value.
    SurveySpec s;
    s.formName = commercial ? "SO_H2" : "SO_H1";
    s.caption = commercial ? "標準宅地調書（一般の標準地・商業地）" : "標準宅地調書（一般の標準地・住宅地）";
    s.title = commercial ? "標準宅地調書（商業地）" : "標準宅地調書（住宅地）";
    s.kind = commercial ? 2 : 1;
    s.series = sheets::Series::General;
    s.mapCaption = commercial ? "全商業地の位置表示" : "全住宅地の位置表示";
    s.sectionColor = kPurple;
    s.textLast = 47;
    s.numberLast = commercial ? 24 : 25;
    s.comboCount = 6;
    s.checks = false;
    // Leaves out the prefecture and city code boxes 22 and 23. The commercial sheet gets 2 to 21
    // and 24; the residential one gets 25 as well.
    s.storedNumbers = indexRange(2, s.numberLast, {22, 23});
    // Box 46 shows the city name. It is in the commercial range and left out of the residential
    // one. T1 to T3 lie below both ranges.
    s.storedTexts = commercial ? indexRange(4, 47) : indexRange(4, 47, {46});
    // T4 takes 800 bytes, T35 and T39 take 294. T38 is multi-line too, but with its 254 bytes it
    // is not listed as a memo text.
    s.memoTexts = {4, 35, 39};
    s.memoFallback = {35, 39};
    s.twoDecimalBoxes = {12, 13};
    s.prefectureBox = 22;
    s.cityBox = 23;
    s.cityNameBox = 46;
    s.latitudeBox = 20;
    s.longitudeBox = 21;
    s.positionRule = true;
    // The list numbers must follow the meaning of the box on each sheet. T24 opens list 30 on the
    // commercial sheet, where it holds the kind of business, and list 17 on the residential one,
    // where it holds sunlight and view. Boxes without an entry, such as T4, have no list here.
    s.lists = listTable(
        commercial ? "5:4 6:C10 7:6 8:120 9:123 10:9 11:10 12:11 13:9 14:10 15:12 16:127 17-20:4 21:14 22:29 23:29 "
                     "24:30 25:121 26:128 27:20 28:21 29:131 30:31 31:129 32:122 33:26 34:130 36:25 37:26 40-42:105 "
                     "43:124 44:132 45:133 47:C9"
                   : "5:4 6:C10 7:6 8:120 9:123 10:9 11:10 12:11 13:9 14:10 15:12 16:127 17-20:4 21:14 22:15 23:16 "
                     "24:17 25:121 26:128 27:20 28:21 29:131 30:23 31:129 32:122 33:26 34:130 36:25 37:26 40-42:105 "
                     "43:124 44:125 45:126 47:C9");
    // The last number box of section 1 is the distance beside T16: N24 on the commercial sheet,
    // N25 on the residential one. It equals numberLast here, so a box added after it would need
    // this line changed.
    s.endOfSection1 = {'N', s.numberLast};
    s.endOfSection2 = {'T', 31};
    s.afterSection2 = 2;
    // Each entry names the button, the key, the length and the text box. The length repeats the
    // byte limit in the layout token, as with 294 for button 1 and "T35/294m", so both must change
    // together.
    s.sentences = {{0, "BUN_014", 800, 4}, {1, "BUN_015", 294, 35}, {2, "BUN_015", 294, 39}, {3, "BUN_066", 254, 38}};
    // These are number boxes of the floor-area ratio row: N7 is the designated ratio and N8 the
    // base ratio. The building-coverage row uses N6 and N17 and has no part in this.
    s.ratioBase = 8;
    s.ratioDesignated = 7;
    // A text box, T28, the use zone.
    s.zoneBox = 28;
    s.routes = commonRoutes();
    s.routes.push_back({2, 14, "駅", commercial ? "商業中心駅等を入力してください。" : "圏域の中心駅等を入力してください。"});
    // The numbers after the kind point into three arrays: line and name are text boxes, the
    // distances number boxes, the units combos. Row 0 reads as line T10, station T11, road
    // distance N3 in unit C0 and straight distance N14 in unit C3. A bus stop has no line, hence
    // -1.
    s.facilities = {{0, "駅", 10, 11, 3, 0, 14, 3}, {1, "バス停", -1, 12, 4, 1, 15, 4}, {2, "駅", 13, 14, 5, 2, 16, 5}};
    // A text row: the six -1 values skip the line, name, distance and unit fields, and 43 is the
    // text box that takes the result.
    s.facilities.push_back({3, "圏域の中心", -1, -1, -1, -1, -1, -1, 43});
    // From button 4 on the sheets part. The commercial sheet has two more rows, for T44 and T16;
    // the residential sheet has three, for T44, T45 and T16.
    if (commercial) {
        s.facilities.push_back({4, "公共施設", -1, -1, -1, -1, -1, -1, 44});
        s.facilities.push_back({5, "その他", -1, -1, -1, -1, -1, -1, 16});
    } else {
        s.facilities.push_back({4, "商業施設", -1, -1, -1, -1, -1, -1, 44});
        s.facilities.push_back({5, "公共施設", -1, -1, -1, -1, -1, -1, 45});
        s.facilities.push_back({6, "その他", -1, -1, -1, -1, -1, -1, 16});
    }
    s.sectionsShown = 3;
    s.sections[0] = residentialSection1(commercial);
    s.sections[1] = residentialSection2(commercial);
    s.sections[2] = plotSection(kPlotH1);
    return s;
}

// --- the industrial and large-factory sheets ---------------------------------------------------------

SurveySpec industrial() {
    SurveySpec s;
    s.formName = "SO_H3";
    s.caption = "標準宅地調書（一般の標準地・工業地）";
    s.title = "標準宅地調書（工業地）";
    s.kind = 3;
    s.series = sheets::Series::General;
    s.mapCaption = "全工業地の位置表示";
    s.sectionColor = kPurple;
    s.textLast = 55;
    s.numberLast = 28;
    s.comboCount = 10;
    s.checks = false;
    // Gives 2 to 24, 27 and 28. The latitude and longitude boxes 23 and 24 are stored with the
    // other numbers, while the codes in 25 and 26 are not.
    s.storedNumbers = indexRange(2, 28, {25, 26});
    s.storedTexts = indexRange(4, 55);
    s.memoTexts = {4, 39, 43};
    s.memoFallback = {39, 43};
    s.twoDecimalBoxes = {14, 15};
    s.prefectureBox = 25;
    s.cityBox = 26;
    s.cityNameBox = 54;
    s.latitudeBox = 23;
    s.longitudeBox = 24;
    s.positionRule = true;
    // T31 has no entry because it is a hidden box beside the use zone. It still lies within
    // storedTexts.
    s.lists = listTable(
        "5:4 6:C10 7:6 8:120 9:123 10:9 11:10 12:11 13:124 14:135 15:34 16:6 17:35 18:127 19:36 20:37 21:38 22:4 "
        "23:39 24:40 25:41 26:42 27:43 28:128 29:20 30:21 32:131 33:44 34:129 35:45 36:122 37:26 38:130 40:25 41:26 "
        "44-45:105 46:134 47-49:105 50-52:4 53:121 55:C9");
    s.endOfSection1 = {'N', 28};
    s.endOfSection2 = {'T', 35};
    s.afterSection2 = 2;
    s.sentences = {{0, "BUN_014", 800, 4}, {1, "BUN_015", 294, 39}, {2, "BUN_015", 294, 43}, {3, "BUN_066", 254, 42}};
    s.ratioBase = 10;
    s.ratioDesignated = 9;
    s.zoneBox = 30;
    s.routes = commonRoutes();
    // The suffix is empty for interchanges, trunk roads and airports, so nothing is added to the
    // name typed in the box, unlike the station and bus stop rows.
    s.routes.push_back({2, 15, "", "高速道路ICを入力してください。"});
    s.routes.push_back({3, 16, "", "幹線道路を入力してください。"});
    s.routes.push_back({4, 17, "", "空港を入力してください。"});
    // Buttons 5 and 6 do not follow the order on screen: 6 belongs to the city-centre row T13 near
    // the top, 5 to the "other" row T18 at the end. The large-factory sheet has these two the
    // other way round.
    s.facilities = {{0, "駅", 10, 11, 3, 0, 16, 5},       {1, "バス停", -1, 12, 4, 1, 17, 6},
                    {2, "幹線道路", -1, 15, 5, 2, 18, 7}, {3, "幹線道路", -1, 16, 6, 3, 19, 8},
                    {4, "空港", -1, 17, 7, 4, 20, 9},     {5, "その他", -1, -1, -1, -1, -1, -1, 18},
                    {6, "圏域の中心", -1, -1, -1, -1, -1, -1, 13}};
    s.sectionsShown = 3;
    auto rows = headRows("N25=##", "N26=###", "T54/20", "N23=#0.0000000", "N24=##0.0000000", "T55/12", true);
    const std::vector<LayoutRow> more = {
        {"交通・接近条件"},
        {"最寄駅", "T10/20", "線", "T11/20", "駅", "T44/4", "方", "直線約", "N16=####0.0", "C5", "道路約", "N3=####0.0", "C0",
         "@G0", "@P0", "※印刷の単位はｍ", "~"},
        {"最寄バス停", "T12/20", "T45/4", "方", "直線約", "N17=####0.0", "C6", "道路約", "N4=####0.0", "C1", "@G1", "@P1",
         "※印刷の単位はｍ", "~"},
        {"都心への接近性", "T13/100", "N22=####0g", "ｍ", "@P6", "~"},
        {"輸送施設の整備の状況", "T46/100", "~"},
        {"関連産業との接近性", "T14/100", "N27=####0g", "ｍ", "~"},
        {"高速道路Ｉ．Ｃ及び", "T15/100g", "Ｉ．Ｃより", "T47/4g", "方", "直線約", "N18=####0.0g", "C7g", "道路約", "N5=####0.0g",
         "C2g", "@G2", "@P2", "~"},
        {"幹線道路への接近性（道路名）", "T16/100g", "より", "T48/4g", "方", "直線約", "N19=####0.0g", "C8g", "道路約",
         "N6=####0.0g", "C3g", "@G3", "@P3", "~"},
        {"空港への接近性", "T17/20g", "空港より", "T49/4g", "方", "直線約", "N20=####0.0g", "C9g", "道路約", "N7=####0.0g", "C4g",
         "@G4", "@P4", "~"},
        {"交通 その他", "T18/100", "N28=####0g", "ｍ", "@P5", "~"},
        {kGreyNote},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    s.sections[0] = rows;
    s.sections[1] = {
        {"環境・行政的条件"},
        {"上水道", "T50/2", "下水道", "T51/2", "都市ガス", "T52/2", "~"},
        {"動力資源及び用排水に関する費用等", "（動力資源）", "T19/20g", "（工業用水）", "T20/20g", "（工場排水）", "T21/20g", "~"},
        {"公害発生の危険性", "T22/2", "（", "T23/30", "）", "~"},
        {"運送施設の整備の状況", "（鉄道）", "T24/100g", "~"},
        {"", "（港湾）", "T25/100g", "~"},
        {"", "（道路）", "T26/100g", "~"},
        {"地　質　・　地　盤　等", "T27/50g", "~"},
        {"土地区画整理事業／市街地再開発事業等", "T53/20", "~"},
        {"環境 その他", "T28/100", "~"},
        {"区域", "T29/30", "用途地域", "T30/6", "T31/30gh", "防火規制", "T32/10", "~"},
        {"建蔽率 指定", "N8=###0", "％　基準", "N21=###0", "％", "~"},
        {"容積率 指定", "N9=###0", "％　基準", "N10=###0", "％", "@TOOL", "~"},
        {"その他（地域・地区等）", "T33/20", "~"},
        {"", "T34/100", "~"},
        {"行政上の規制・助成", "T35/50", "~"},
    };
    // Positional, in the order of PlotIndexes. T39, T42 and T43 land on sentence buttons 1, 3 and
    // 2, which agrees with the sentences set above.
    s.sections[2] = plotSection({"N11=#######0.00!99999999", "T36/10", "N12=##0.0!999", "N13=##0.0!999", "T37/8", "T38/148",
                                 "T39/294m", "N14=##0.0", "N15=##0.0", "T40/20", "T41/100", "T42/254m", "T43/294m"});
    return s;
}

// Close to the industrial sheet but not index for index. T15 is the public quay here, so the
// interchange, trunk road and airport move from T15, T16 and T17 to T16, T17 and T18. Copying an
// index from one sheet to the other would hit the wrong box.
SurveySpec largeFactory() {
    SurveySpec s;
    s.formName = "SO_H4";
    s.caption = "標準宅地調書（大規模工場用地）";
    s.title = "標準宅地調書（大規模）";
    s.kind = 4;
    s.series = sheets::Series::LargeFactory;
    s.mapCaption = "全大規模工業用地の位置表示";
    s.sectionColor = 0x00C000;
    s.textLast = 49;
    s.numberLast = 26;
    s.comboCount = 7;
    s.checks = false;
    // Gives 2 to 23 and 26. The hidden boxes N27 to N29 in section 1 lie above numberLast and are
    // not stored.
    s.storedNumbers = indexRange(2, 26, {24, 25});
    s.storedTexts = indexRange(4, 49, {48});
    s.memoTexts = {4, 40, 44};
    s.prefectureBox = 24;
    s.cityBox = 25;
    s.cityNameBox = 48;
    s.latitudeBox = 22;
    s.longitudeBox = 23;
    s.positionRule = false;
    s.lists = listTable(
        "5:4 6:C10 7:6 8:120 9:123 10:9 11:10 12:11 13:124 14:135 15:92 16:34 17:6 18:35 19:127 20:36 21:37 22:38 "
        "23:4 24:39 25:40 26:41 27:42 28:43 29:128 30:20 31:21 33:131 34:44 35:129 36:45 37:122 38:26 39:130 41:25 "
        "42:26 45-46:105 47:134 49:C9");
    // Section 1 ends on a unit chooser: the airport row stands last here, and its combo C4 is the
    // last visible input.
    s.endOfSection1 = {'C', 4};
    s.endOfSection2 = {'T', 36};
    s.afterSection2 = 2;
    s.sentences = {{0, "BUN_014", 800, 4}, {1, "BUN_015", 294, 40}, {2, "BUN_015", 294, 44}, {3, "BUN_066", 254, 43}};
    s.ratioBase = 10;
    s.ratioDesignated = 9;
    s.zoneBox = 31;
    s.routes = commonRoutes();
    s.routes.push_back({2, 16, "", "高速道路ICを入力してください。"});
    s.routes.push_back({3, 17, "", "幹線道路を入力してください。"});
    s.routes.push_back({4, 18, "", "空港を入力してください。"});
    // Rows 2 to 4 stop after the road unit, so straight and straightUnit keep their default of -1.
    // The layout of this sheet has only a road distance for these three.
    s.facilities = {{0, "駅", 10, 11, 3, 0, 16, 5},   {1, "バス停", -1, 12, 4, 1, 17, 6},
                    {2, "幹線道路", -1, 16, 5, 2},  {3, "幹線道路", -1, 17, 6, 3},
                    {4, "空港", -1, 18, 7, 4},      {5, "圏域の中心", -1, -1, -1, -1, -1, -1, 13},
                    {6, "その他", -1, -1, -1, -1, -1, -1, 19}};
    s.sectionsShown = 3;
    auto rows = headRows("N24=##", "N25=###", "T48/20", "N22=#0.0000000", "N23=##0.0000000", "T49/12", true);
    const std::vector<LayoutRow> more = {
        {"交通・接近条件"},
        {"最寄駅", "T10/20", "線", "T11/20", "駅", "T45/4", "方", "直線約", "N16=####0.0", "C5", "道路約", "N3=####0.0", "C0",
         "@G0", "@P0", "※印刷の単位はｍ", "~"},
        {"最寄バス停", "T12/20", "T46/4", "方", "直線約", "N17=####0.0", "C6", "道路約", "N4=####0.0", "C1", "@G1", "@P1",
         "@NOTE2", "~"},
        {"都心への接近性", "T13/100", "N19=####0g", "ｍ", "@P5", "~"},
        {"輸送施設の整備の状況", "T47/100", "~"},
        {"関連産業との接近性", "T14/100", "N20=####0g", "ｍ", "~"},
        {"公　共　岸　壁", "T15/50g", "N21=####0g", "ｍ", "~"},
        {"交通 その他", "T19/100", "N26=####0g", "ｍ", "@P6", "~"},
        {"高速道路Ｉ．Ｃ及び", "T16/100g", "Ｉ．Ｃより 道路約", "N5=####0.0g", "C2g", "@G2", "@P2", "~"},
        {"幹線道路への接近性（道路名）", "T17/100g", "より 道路約", "N6=####0.0g", "C3g", "@G3", "@P3", "~"},
        {"空港への接近性", "T18/20g", "空港より 道路約", "N7=####0.0g", "C4g", "@G4", "@P4", "~"},
        {"N27=####0gh", "N28=####0gh", "N29=####0gh", kGreyNote},
    };
    rows.insert(rows.end(), more.begin(), more.end());
    s.sections[0] = rows;
    s.sections[1] = {
        {"環境・行政的条件"},
        {"動力資源及び用排水に関する費用等", "（動力資源）", "T20/20", "（工業用水）", "T21/20", "（工場排水）", "T22/20", "~"},
        {"公害発生の危険性", "T23/2", "（", "T24/30", "）", "~"},
        {"運送施設の整備の状況", "（鉄道）", "T25/100g", "~"},
        {"", "（港湾）", "T26/100g", "~"},
        {"", "（道路）", "T27/100g", "~"},
        {"地　質　・　地　盤　等", "T28/50", "~"},
        {"環境 その他", "T29/100", "~"},
        {"区域", "T30/30", "用途地域", "T31/6", "T32/20gh", "防火規制", "T33/10", "~"},
        {"建蔽率 指定", "N8=###0", "％　基準", "N18=###0", "％", "~"},
        {"容積率 指定", "N9=###0", "％　基準", "N10=###0", "％", "@TOOL", "~"},
        {"その他（地域・地区等）", "T34/20", "~"},
        {"", "T35/100", "~"},
        {"行政上の規制・助成", "T36/50g", "~"},
    };
    // Frontage and depth have one digit more than on the other sheets with this section:
    // "###0.0!9999" goes up to 9999 metres instead of 999.
    s.sections[2] = plotSection({"N11=#######0.00!99999999", "T37/10", "N12=###0.0!9999", "N13=###0.0!9999", "T38/8",
                                 "T39/148", "T40/294m", "N14=###0.0", "N15=###0.0", "T41/14", "T42/100", "T43/254m",
                                 "T44/294m"});
    return s;
}

// --- the golf-course sheet -------------------------------------------------------------------------

SurveySpec golf() {
    SurveySpec s;
    s.formName = "SO_H5";
    s.caption = "標準宅地調書（ゴルフ場用地等）";
    s.title = "標準宅地調書（ゴルフ場用地等）";
    s.kind = 5;
    s.series = sheets::Series::Golf;
    s.mapCaption = "全ゴルフ場用地の位置表示";
    s.sectionColor = 0xC00000;
    s.textLast = 54;
    s.numberLast = 23;
    s.comboCount = 9;
    s.checks = true;
    // No exceptions are needed, since the prefecture and city codes are the last two number boxes,
    // 22 and 23, and the range stops before them.
    s.storedNumbers = indexRange(2, 21);
    s.storedTexts = indexRange(4, 54, {53});
    // Here the list does not follow the length: T13 with 132 bytes is a memo text, while T49, also
    // multi-line and 132 bytes long, is not.
    s.memoTexts = {4, 13, 26, 27, 30, 31, 32};
    s.prefectureBox = 22;
    s.cityBox = 23;
    s.cityNameBox = 53;
    s.latitudeBox = 20;
    s.longitudeBox = 21;
    s.positionRule = false;
    s.lists = listTable(
        "5:4 6:C10 7:6 8:120 9:9 10:10 11:11 12:34 14-16:4 17:15 18:16 19:121 20:19 21:20 22:21 23:131 24:104 25:24 "
        "28-29:105 33-34:105 35:26 36-37:105 38:4 39:105 40:C10 41:6 42-43:105 44-45:116 46:C10 47:6 48:116 50:117 "
        "51:118 52:119 54:C9");
    s.endOfSection1 = {'T', 13};
    s.endOfSection2 = {'T', 25};
    // With two sections shown, Enter at the end of section 2 leads back to the first section
    // button instead of on to a third.
    s.afterSection2 = 0;
    // Buttons 3 to 5 use keys and boxes of their own: T26 for the standard land, T30 for the
    // course outline and T31 for other remarks, each with 350 bytes. Button 3 thus differs in
    // meaning from button 3 on the other sheets.
    s.sentences = {{0, "BUN_014", 800, 4}, {1, "BUN_015", 210, 27}, {2, "BUN_015", 210, 32},
                   {3, "BUN_021", 350, 26}, {4, "BUN_022", 350, 30}, {5, "BUN_023", 350, 31}};
    s.ratioBase = 8;
    s.ratioDesignated = 7;
    // T22, the use zone. The prefecture code has the same number, 22, but is a number box, so the
    // two do not clash.
    s.zoneBox = 22;
    s.routes = {{0, 10, "駅", "最寄り駅を入力してください。"},
                {1, 11, "バス停", "最寄りバス停を入力してください。"},
                {2, 12, "", "高速道路ICを入力してください。"}};
    s.facilities = {{0, "駅", 9, 10, 3, 0, 13, 5}, {1, "バス停", -1, 11, 4, 1, 14, 3}, {2, "幹線道路", -1, 12, 5, 2}};
    s.sectionsShown = 2;
    s.sections[0] = {
        {"近隣・街路条件"},
        {"所在及び地番（住居表示）", "T1/60y", "~"},
        {"（住居表示）", "T2/70y", "~"},
        {"県ｺｰﾄﾞ", "N22=##", "市区町村ｺｰﾄﾞ", "N23=###", "T53/20", "緯度", "N20=#0.0000000", "経度", "N21=##0.0000000",
         "@MAP", "@CLR", "~"},
        {"地積", "N1=#######0.00", "㎡", "利用者（所有者）名", "T3/60y", "~"},
        {"区　分", "K0:市街地", "K1:その他", "形状", "※　間　口", "T28/4h", "N9=####0.0g", "ｍ", "※　奥　行", "T29/4h",
         "N10=####0.0g", "ｍ", "~"},
        {"周辺の土地利用の状況", "~", "@B0"},
        {"T4/800m"},
        {"前面道路", "方位", "T33/4", "幅員", "N2=##0.0", "ｍ", "駅前区分", "T54/12", "舗装", "T5/2", "位置：標準地から見て", "T34/4",
         "~"},
        {"", "道路の種別", "T6/10", "道路名", "T7/50", "~"},
        {"側道背面道等", "接面状況", "T35/10", "方位", "T36/4", "道路の系統・連続性", "T8/4g", "~"},
        {"", "方位", "T37/4", "幅員", "N11=##0.0", "ｍ", "舗装", "T38/2", "位置", "T39/4", "~"},
        {"近接道路", "道路の種別", "T40/10", "道路名", "T41/50", "道路までの直線距離", "N12=####0.0", "ｍ", "~"},
        {"上水道", "T14/2", "下水道", "T15/2", "都市ガス", "T16/2", "~"},
        {"交通・接近条件"},
        {"最寄駅", "T9/20", "線", "T10/20", "駅", "T42/4", "方", "T44/10", "直線約", "N13=####0.0", "C5", "道路約", "N3=####0.0",
         "C0", "@G0", "@P0", "※印刷の単位は㎞", "~"},
        {"最寄バス停", "T11/20", "T43/4", "方", "T45/10", "直線約", "N14=####0.0", "C3", "道路約", "N4=####0.0", "C1", "@G1",
         "@P1", "※印刷の単位はｍ", "~"},
        {"主要道路との接近の状況", "T46/10", "T47/50", "T48/10", "直線約", "N15=####0.0", "C4", "道路約", "N16=####0.0", "C6",
         "~"},
        {"集落及び付近の建物等の目標物との接近の状況", "直線約", "N17=####0.0", "C7", "道路約", "N18=####0.0", "C8", "~"},
        {"T49/132m"},
        {"高速道路Ｉ．Ｃ", "T12/20g", "Ｉ．Ｃより", "N5=####0.0g", "C2g", "@G2", "@P2", "~"},
        {"交通 その他"},
        {"T13/132mg"},
        {kGreyNote},
    };
    s.sections[1] = {
        {"環境・行政的条件"},
        {"自　然　的　状　態", "T17/6g", "その他（", "T18/30g", "）", "~"},
        {"土地区画整理事業／市街地再開発事業等", "T19/20g", "~"},
        {"環境 その他", "T20/50g", "~"},
        {"森 林 法", "T50/30", "自然公園法", "T51/30", "~"},
        {"自然環境等", "T52/30", "~"},
        {"区域", "T21/30", "用途地域", "T22/6", "防火規制", "T23/10", "~"},
        {"建蔽率 指定", "N6=###0", "％　基準", "N19=###0", "％", "~"},
        {"容積率 指定", "N7=###0", "％　基準", "N8=###0", "％", "@TOOL", "~"},
        {"その他の地域・地区等", "T24/20", "~"},
        {"", "T25/60", "~"},
    };
    // Filled in although sectionsShown is 2. Its boxes T26, T27 and T30 to T32 belong to
    // storedTexts and memoTexts and are the targets of sentence buttons 1 to 5.
    s.sections[2] = {
        {"標準的な土地"},
        {"標　準　的　な　土　地", "~", "@B3"},
        {"T26/350mg"},
        {"標　準　的　使　用", "~", "@B1"},
        {"T27/210mg"},
        {"ゴ ル フ 場 の 概　要", "~", "@B4"},
        {"T30/350mg"},
        {"そ　　の　　他", "~", "@B5"},
        {"T31/350mg"},
        {"最有効使用の判定", "~", "@B2"},
        {"T32/210mg"},
    };
    return s;
}

// Rows that would not fit beside the land list on a 1366 pixel screen go on two lines: the distances
// of a transport row under its names, the position under the codes. A sentence button follows its
// caption.
SurveySpec tidy(SurveySpec s) {
    for (auto& section : s.sections) {
        std::vector<LayoutRow> rows;
        // Copies the row, so the swap below leaves the old section untouched until it is replaced
        // as a whole after the loop.
        for (LayoutRow r : section) {
            // Matches only rows of exactly three tokens, such as a caption, "~" and "@B0", and
            // turns them into caption, "@B0", "~". The size test comes first because it guards
            // r[1] and r[2].
            if (r.size() == 3 && std::string(r[1]) == "~" && std::string(r[2]).rfind("@B", 0) == 0) std::swap(r[1], r[2]);
            std::size_t cut = 0;
            // Starts at 2, so the first line keeps at least two tokens and 0 can stand for "no
            // cut". The golf row for nearby settlements has the straight-distance caption at
            // position 1 and therefore stays on one line. The first match ends the search, so a
            // row is split at most once.
            for (std::size_t i = 2; i < r.size() && cut == 0; ++i) {
                // Makes a string because comparing two const char* would compare addresses, not
                // text. The whole token must match: a longer caption that merely contains a
                // distance word does not cause a split.
                const std::string t = r[i];
                if (t == "直線約" || t == "緯度") cut = i;
            }
            if (cut == 0) {
                rows.push_back(r);
                continue;
            }
            // The code row, for example, is cut at position 5, the latitude caption. The two codes
            // and the city name stay above; the coordinates and the @MAP and @CLR buttons go
            // below. The upper part has lost its closing stretch to the lower one, so it gets a
            // new "~".
            rows.push_back(LayoutRow(r.begin(), r.begin() + static_cast<long>(cut)));
            rows.back().push_back("~");
            // The empty caption fills the caption position of the second line, as in the
            // continuation rows written by hand in the tables.
            LayoutRow rest{""};
            rest.insert(rest.end(), r.begin() + static_cast<long>(cut), r.end());
            rows.push_back(rest);
        }
        section = rows;
    }
    return s;
}

}  // namespace

// The specs are built on the first call and shared from then on, so callers hold a reference that
// stays valid until the program ends.
const SurveySpec& surveySpec(int kind) {
    // The order must follow the kinds 1 to 5, because the position alone decides which spec is
    // returned; the kind member is not looked at.
    static const SurveySpec specs[5] = {tidy(residential(false)), tidy(residential(true)), tidy(industrial()),
                                        tidy(largeFactory()), tidy(golf())};
    // A kind outside the range gets the nearest sheet instead of reading past the array: 0 gives
    // the residential sheet, 9 the golf sheet.
    return specs[std::clamp(kind, 1, 5) - 1];
}

// One string for the whole program, handed out for writing. It holds a single land, so a second
// store before a sheet has taken the first replaces it.
std::string& RestoredLandToShow() {
    static std::string land;
    return land;
}

}  // namespace survey
