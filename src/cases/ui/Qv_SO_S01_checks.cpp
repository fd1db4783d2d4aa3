// The direct-method card's link to the survey sheet of its land and its consistency checks of the
// assumed building, the breakdown grid and the standard floor.
#include <cmath>
#include <string>

#include "cases/case_state.h"
#include "cases/flat_store.h"
#include "cases/direct_method_calc.h"
#include "cases/direct_method_cases.h"
#include "cases/income_master_sync.h"
#include "cases/ui/Qv_SO_S01.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "platform/dao/database.h"
#include "store/creator.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace direct_card_checks {

constexpr forms::Color kLockedBack = 0xC0FFFF;
constexpr forms::Color kOpenBack = 0xFFFFFF;

// 値番号 on page 1 of the survey sheet of each district (H1/H2, H3, H4).
struct SurveyNumbers {
    // Each member is the second half of a {1, n} key that linkSurveySheet looks up in the loaded
    // page: a zone of 27 means the text is read at {1, 27}.
    int zone, use, fire, road;                                      // 文字
    int area, frontage, depth, coverage, farGiven, farStandard, width, latitude, longitude;  // 実数
};
// linkSurveySheet picks the row by its district argument: 0 for H1 and H2, 1 for H3, 2 for H4. The
// figures meet the members by position alone, so a new member needs its figure at the same place
// in every row.
constexpr SurveyNumbers kSurveyNumbers[] = {
    {27, 28, 29, 6, 9, 10, 11, 17, 7, 8, 2, 20, 21},   // 住宅地, 商業地
    {29, 30, 32, 6, 11, 12, 13, 21, 9, 10, 2, 23, 24},  // 工業地
    {30, 31, 33, 6, 11, 12, 13, 18, 9, 10, 2, 22, 23},  // 大規模工場用地
};

// Strips ASCII spaces at both ends and keeps inner ones. A text of spaces alone becomes empty, so
// such a class cell compares like a blank one.
std::string trimmedClass(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

std::string formatted(double v, const char* pattern) { return PRINT_V7::FormatPattern(v, pattern); }

}  // namespace direct_card_checks


// --- survey-sheet link ----------------------------------------------------------------------------

void Qv_SO_S01::SetControlLocked(forms::Control& c, bool locked) {
    // State and colour change together, so a locked box can be told by its background.
    // linkSurveySheet uses the same call to open a single box again after applyLinkStates has
    // locked it.
    c.setEnabled(!locked);
    c.setBackColor(locked ? direct_card_checks::kLockedBack : direct_card_checks::kOpenBack);
}

// Kinds 2, 3 and 4 have sheets of their own; every other answer, a failed lookup included, falls
// to the H1 sheet. The lock states are renewed on each run, so it can be called again whenever the
// land changes.
void Qv_SO_S01::SetChokusetsuhouLayout() {
    const std::string land = ImT_S01_1[2].text();
    int kind = 0;
    try {
        kind = SOU_SOUZO::GetSeriesLandKind(land);
    } catch (...) {
        kind = 0;  // an unreadable registry links like an unknown land
    }
    switch (kind) {
    case 2: LinkSurveySheetH2(land); break;
    case 3: LinkSurveySheetH3(land); break;
    case 4: LinkSurveySheetH4(land); break;
    default: LinkSurveySheetH1(land); break;
    }
}

void Qv_SO_S01::LinkSurveySheetH1(const std::string& land) { linkSurveySheet("SO_H1.MDB", 0, "標準宅地調書（住宅地）", land); }
void Qv_SO_S01::LinkSurveySheetH2(const std::string& land) { linkSurveySheet("SO_H2.MDB", 0, "標準宅地調書（商業地）", land); }
void Qv_SO_S01::LinkSurveySheetH3(const std::string& land) { linkSurveySheet("SO_H3.MDB", 1, "標準宅地調書（工業地）", land); }
void Qv_SO_S01::LinkSurveySheetH4(const std::string& land) { linkSurveySheet("SO_H4.MDB", 2, "標準宅地調書（大規模）", land); }

// An empty sheet name means that no survey page was found, and then the boxes handled here are
// opened and their tooltips cleared. A title locks them and goes into the tooltip.
void Qv_SO_S01::applyLinkStates(const std::string& sheet) {
    const bool found = !sheet.empty();
    // A box the survey sheet feeds is rewritten from it whenever the income page or its print syncs
    // the record: it is locked here and says where its value is changed.
    const std::string source = found ? "「" + sheet + "」の値です。標準宅地調書で変更してください。" : std::string();
    auto lock = [&](forms::Control& c, bool locked) {
        SetControlLocked(c, locked);
        c.setToolTip(locked ? source : std::string());
    };
    for (int i : {9, 10, 13, 14}) lock(ImT_S01_1[i], found);
    for (int i : {17, 18, 19, 15, 20}) lock(ImN_S01_1[i], found);
    // Boxes 14 and 16 each have a check box that hands them to the user: while it is on, the box
    // stays open even with a sheet, and linkSurveySheet leaves its value alone. The two conditions
    // here and the two there must stay the same.
    lock(ImN_S01_1[14], found && !SSCheck_S01_1[0].value());
    lock(ImN_S01_1[16], found && !SSCheck_S01_1[1].value());
    for (int i : {0, 1}) SSCheck_S01_1[i].setEnabled(found);
    if (found) {
        MsgPanel_S01_1[3].setVisible(ImN_S01_1[16].value() == 0 || ImN_S01_1[14].value() == 0);
        MsgPanel_S01_1[0].setVisible(false);
    } else {
        MsgPanel_S01_1[3].setVisible(false);
        // Without a sheet, the notice waits until the card has a key or a text in its first box,
        // so an empty card stays quiet.
        MsgPanel_S01_1[0].setVisible(ImN_S01_1[0].value() != 0 || !ImT_S01_1[0].text().empty());
    }
}

// Runs in two steps: it first opens the fields, then locks and fills them once the page of this
// land has been read. Each early return therefore leaves the card in the unlinked state, with the
// values it already had.
void Qv_SO_S01::linkSurveySheet(const char* file, int district, const char* title, const std::string& landIn) {
    applyLinkStates({});
    const std::string land = direct_card_checks::trimmedClass(landIn);
    if (land.empty()) return;
    const std::string path = store::valuationFilePath(file);
    if (!QvGlobal::FileExists(path)) return;
    store::LoadedPage page;
    try {
        dao::Database db = dao::Database::open(path);
        page = store::loadPage(db, land);
    } catch (const std::exception&) {
        return;  // an unreadable sheet counts as no sheet: every field stays editable
    }
    if (!page.found) return;
    applyLinkStates(title);
    const direct_card_checks::SurveyNumbers& at = direct_card_checks::kSurveyNumbers[district];
    const auto& v = page.values;
    // Holds back the card's events to the end of the method, so that writing the boxes does not
    // set off the change handlers, which would look up codes and rerun checks halfway through the
    // fill.
    forms::Form::BlockEvents quiet(*this);
    // Pairs a text box of the card with the sheet number that feeds it. The position k is also
    // what tells SurveySheetShortText which kind of text it gets, so the order matters.
    const std::pair<int, int> texts[] = {{9, at.zone}, {10, at.use}, {13, at.fire}, {14, at.road}};
    for (int k = 0; k < 4; ++k) {
        const auto shortText = SO_KEISAN::SurveySheetShortText(k, v.text({1, double(texts[k].second)}));
        if (shortText) {
            ImT_S01_1[texts[k].first].setText(*shortText);
        } else {
            // A text without a short form cannot be taken over: the box keeps its old text and is
            // opened again, for the user to fill in by hand.
            SetControlLocked(ImT_S01_1[texts[k].first], false);
            ImT_S01_1[texts[k].first].setToolTip({});
        }
    }
    auto number = [&](int n) { return v.number({1, double(n)}); };
    ImN_S01_1[17].setValue(number(at.area));
    ImN_S01_1[18].setValue(number(at.frontage));
    ImN_S01_1[19].setValue(number(at.depth));
    if (!SSCheck_S01_1[0].value()) ImN_S01_1[14].setValue(number(at.coverage));
    ImN_S01_1[15].setValue(number(at.farGiven));
    if (!SSCheck_S01_1[1].value()) ImN_S01_1[16].setValue(number(at.farStandard));
    ImN_S01_1[20].setValue(number(at.width));
    // The position is rewritten from the sheet like the other figures, though applyLinkStates does
    // not lock these two boxes.
    ImNumber1[0].setValue(number(at.latitude));
    ImNumber1[1].setValue(number(at.longitude));
}

// --- input rule of the breakdown grid -------------------------------------------------------------

void Qv_SO_S01::CheckS01InputRule(int) {
    auto& g = vaSpread_S01_3;
    auto num = [&](int c, int r) { return cases::leadingNumber(g.GetText(c, r)); };
    SSPanel1_S01_3[3].setCaption("");
    SSPanel1_S01_3[3].setVisible(false);
    SSPanel1_S01_3[0].setVisible(false);
    int broken = 0;
    for (int r = 1; r <= 5 && broken == 0; ++r) {
        // A ratio above 100 has its own panel and does not count as a broken line, so both
        // messages can show together.
        if (num(7, r) > 100) SSPanel1_S01_3[0].setVisible(true);
        const bool parking = g.GetText(5, r).find("駐車場") != std::string::npos;
        // The word may stand anywhere in the use text. A line without it must not have 1 in column
        // 8.
        if (!parking) {
            if (num(8, r) == 1) broken = r;
            continue;
        }
        // A parking line needs column 8 set and the columns listed below at zero. Column 6 is not
        // tested, so an area may stand there.
        bool keeps = num(8, r) != 0;
        for (int c : {7, 9, 10, 11, 12, 13, 14, 15})
            if (num(c, r) != 0) keeps = false;
        if (!keeps) broken = r;
    }
    if (broken == 0) return;
    SSPanel1_S01_3[3].setCaption(direct_card_checks::formatted(broken, "##") + "行目は画面右側にある補足説明の入力ﾙｰﾙと違います。");
    SSPanel1_S01_3[3].setVisible(true);
}

// --- the standard floor ---------------------------------------------------------------------------

bool Qv_SO_S01::HasKijunkaiRow(double f, double b, double) {
    // The row found is left in the shared case state, where CheckKijunkaiUnitRent and
    // GetKijunkaiMessages read it straight after this call. It counts from 1, and the reset to 0
    // means that no line matches.
    auto& st = cases::caseState();
    st.KijunkaiRowS01 = 0;
    std::array<cases::FloorRow, 5> rows;
    for (int r = 1; r <= 5; ++r)
        rows[r - 1] = {vaSpread_S01_3.GetText(2, r), cases::leadingNumber(vaSpread_S01_3.GetText(3, r)),
                       cases::leadingNumber(vaSpread_S01_3.GetText(4, r))};
    st.KijunkaiRowS01 = cases::kijunkaiRow(f, b, rows);
    return st.KijunkaiRowS01 != 0;
}

void Qv_SO_S01::CheckKijunkaiUnitRent() {
    SSPanel1_S01_2[4].setVisible(false);
    const double paid = ImN_S01_2[43].value();
    if (!HasKijunkaiRow(ImN_S01_2[44].value(), ImN_S01_2[45].value(), paid)) return;
    const double v = cases::leadingNumber(vaSpread_S01_3.GetText(10, cases::caseState().KijunkaiRowS01));
    // A rent missing on either side is no contradiction. With 2500 in the box and 2400 in the
    // line, the panel shows 2,400.
    if (v == 0 || paid == 0 || v == paid) return;
    SSPanel1_S01_2[4].setCaption("確認！(２)総収益算出内訳には、" + direct_card_checks::formatted(v, "###,###,##0") + " 円/㎡と入力されています！");
    SSPanel1_S01_2[4].setVisible(true);
}

// Works back from the rent in box 42 to the monthly payment that would yield it, using the months
// in columns 12 and 13 of the standard floor's line, and writes the results to boxes 48 to 54. Any
// missing input ends it before a box is written.
void Qv_SO_S01::SyncKijunkaiMonths() {
    SSPanel1_S01_3[1].setVisible(false);
    const double f = ImN_S01_2[44].value(), b = ImN_S01_2[45].value();
    if (ImN_S01_2[42].value() == 0 || ImN_S01_3[6].value() == 0 || (f == 0 && b == 0)) return;
    // This rule differs from the standard-floor search: only blank or 一括 lines above ground, the
    // first match winning.
    int m = 0;
    for (int r = 1; r <= 5 && m == 0; ++r) {
        const std::string k = direct_card_checks::trimmedClass(vaSpread_S01_3.GetText(2, r));
        const double lo = cases::leadingNumber(vaSpread_S01_3.GetText(3, r));
        const double hi = cases::leadingNumber(vaSpread_S01_3.GetText(4, r));
        double target;
        // The standard floor lies either above ground (f) or below it (b). With both filled in
        // there is no single target, and the method ends.
        if (f != 0 && b == 0) {
            if (!k.empty() && k != "一括") continue;
            target = f;
        } else if (f == 0 && b != 0) {
            if (k != "地下") continue;
            target = b;
        } else {
            return;
        }
        if (lo == 0 && hi == 0) continue;
        // With both ends given, the floors are walked in steps of one, so 2 to 5 contains 4. With
        // one end given, the line stands for that floor alone.
        if (lo != 0 && hi != 0) {
            for (double x = lo; x <= hi; x += 1)
                if (x == target) m = r;
        } else if ((lo != 0 ? lo : hi) == target) {
            m = r;
        }
    }
    if (m == 0) return;
    const double e = ImN_S01_2[42].value(), d = ImN_S01_3[6].value() / 100, c = ImN_S01_3[5].value();
    const double cm = cases::leadingNumber(vaSpread_S01_3.GetText(12, m));
    const double dm = cases::leadingNumber(vaSpread_S01_3.GetText(13, m));
    if (cm == 0 && dm == 0) return;
    // A year's rent is twelve payments, the yield on cm months and the write-off of dm months over
    // c years. For e = 1000, d = 0.02, cm = 10, dm = 2, c = 4 the divisor is about 12.725 and the
    // candidate 943. With c = 0 the power term would divide by zero, so the dm part is dropped and
    // the candidate is 984.
    const double divisor = c == 0 ? 12 + cm * d : 12 + cm * d + dm * (d + d / (std::pow(1 + d, c) - 1));
    const double candidate = CALCLIB::RoundByMode(12 * e / divisor, CALCLIB::ModeHalfUp, 0);
    // Nothing is suggested when the result is not a finite number or when box 43 already holds
    // that very rent.
    if (!std::isfinite(candidate) || ImN_S01_2[43].value() == candidate) return;
    // The candidate needs only the rent boxes of pane 1.
    cases::DirectMethodValues v;
    for (int i = 0; i <= 54; ++i)
        if (ImN_S01_2.exists(i)) v.n2[i] = ImN_S01_2[i].value();
    // Slots 48 to 51 are overwritten with the inputs just used, because the boxes of those numbers
    // may still show an earlier run.
    v.n2[48] = ImN_S01_3[6].value();
    v.n2[49] = c;
    v.n2[50] = cm;
    v.n2[51] = dm;
    cases::CalcShiharaiChinryoKouho(v);
    forms::Form::BlockEvents quiet(*this);
    for (int i = 48; i <= 54; ++i)
        if (ImN_S01_2.exists(i)) ImN_S01_2[i].setValue(v.n2[i]);
    PanelJituChin_S01_2.setVisible(v.candidateShown);
}

// Returns the first finding, or an empty text when there is none. The order matters: the standard
// floor has to be known before its line can be sought, and the line has to be found before the
// rents can be compared.
std::string Qv_SO_S01::GetKijunkaiMessages() {
    if (ImN_S01_1[7].value() == 0) return "注意!①建物の利用状況で入力した最有効建築面積が未入力です！";
    const double f = ImN_S01_2[44].value(), b = ImN_S01_2[45].value();
    if (f != 0 && b != 0) return "";
    if (f == 0 && b == 0) return "注意!(３)㎡当たりの月額支払賃料算出根拠の⑩標準地基準階の賃料にて「基準階」が未入力です！";
    const double paid = ImN_S01_2[43].value();
    if (!HasKijunkaiRow(f, b, paid)) {
        return f != 0 ? "(確認) 基準階 " + direct_card_checks::formatted(f, "##0") + "階が内訳に存在しません！"
                      : "(確認) 基準階 地下" + direct_card_checks::formatted(b, "##0") + "階が内訳に存在しません！";
    }
    const double v = cases::leadingNumber(vaSpread_S01_3.GetText(10, cases::caseState().KijunkaiRowS01));
    if (paid != 0 && v != 0 && paid != v)
        return "(確認) 基準階の月額支払賃料は " + direct_card_checks::formatted(paid, "###,###,##0") + " 円/㎡ですが、" + "内訳には " +
               direct_card_checks::formatted(v, "###,###,##0") + " 円/㎡と入力されています！";
    return "";
}

// Compares the assumed building with the lines of the grid, first by floors and then by area.
// Without a building area it says nothing.
std::string Qv_SO_S01::GetFloorConsistencyMessages() {
    const double area = ImN_S01_1[7].value();
    if (area == 0) return "";
    auto& g = vaSpread_S01_3;
    auto num = [&](int c, int r) { return cases::leadingNumber(g.GetText(c, r)); };
    const double fb = std::trunc(ImN_S01_1[10].value()), bb = std::trunc(ImN_S01_1[11].value());
    std::string out;
    auto add = [&](const std::string& m) { out += (out.empty() ? "" : "\r\n") + m; };
    bool top = false, bottom = false;
    for (int r = 1; r <= 5; ++r) {
        const std::string k = direct_card_checks::trimmedClass(g.GetText(2, r));
        const double lo = num(3, r), hi = num(4, r);
        if (k == "地下") {
            if (lo > bb || hi > bb) {
                top = false;
                break;
            }
            if (bb != 0 && (lo == bb || hi == bb)) bottom = true;
        } else if (k == "塔屋" || k == "駐車") {
            continue;
        } else if (k == "一括") {
            if (fb != 0 && (lo == fb || hi == fb)) top = true;
        } else {
            if (lo > fb || hi > fb) {
                top = false;
                break;
            }
            if (fb != 0 && (lo == fb || hi == fb)) top = true;
        }
    }
    if (!top || (bb != 0 && !bottom)) add("(確認) 想定建物の階層と総収益内訳の階層の整合性を確認してください！");
    if (num(6, 8) != 0) {
        const std::string a = direct_card_checks::formatted(area, "#,##0.00");
        int same = 0;
        bool over = false;
        for (int r = 1; r <= 5; ++r) {
            const std::string k = direct_card_checks::trimmedClass(g.GetText(2, r));
            const double lo = num(3, r), hi = num(4, r), l = num(6, r);
            // A 一括 line over several floors may well exceed the area of one floor, so just blank
            // lines and single-floor lumps are tested for excess.
            const bool singleLump = k == "一括" && lo != 0 && lo == hi;
            if (!over && (k.empty() || singleLump) && l > area) over = true;
            // A lump with differing ends counts as a match whatever its area: for a building of
            // 100㎡, 一括 1 to 3 with 300 raises neither message.
            if ((k.empty() && l == area) || (k == "一括" && lo == hi && l == area) || (k == "一括" && lo != hi)) ++same;
        }
        if (over) add("(確認) 総収益内訳の床面積が想定建物の建築面積［" + a + "㎡］を超える内訳行があります！");
        if (same == 0) add("(確認) 総収益内訳の床面積が想定建物の建築面積［" + a + "㎡］と同じ行がありません！");
    }
    return out;
}

// Box 3 takes both texts and box 0 the building's alone. Both are hidden first, so a finding that
// has been settled disappears.
void Qv_SO_S01::CheckChokusetsuhouFloors() {
    ImTErrMsg[3].setVisible(false);
    ImTErrMsg[0].setVisible(false);
    const std::string floor = GetKijunkaiMessages();
    const std::string building = GetFloorConsistencyMessages();
    const std::string text = floor + (!floor.empty() && !building.empty() ? "\r\n" : "") + building;
    if (!text.empty()) {
        ImTErrMsg[3].setText(text);
        ImTErrMsg[3].setVisible(true);
    }
    if (!building.empty()) {
        ImTErrMsg[0].setText(building);
        ImTErrMsg[0].setVisible(true);
    }
}
