#include "cases/ui/Qv_SO_S01_H.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include "cases/case_kinds.h"
#include "cases/ui/rental_arithmetic.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/window_pos.h"
#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "store/aux_databases.h"
#include "store/creator.h"
#include "store/open_file_context.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace {
namespace diffTable {

constexpr forms::Color hKLockedYellow = 0x80FFFF;
constexpr forms::Color hKWhite = 0xFFFFFF;

const char* const hKLabels[Qv_SO_S01_H::kItemRows + 1] = {
    "",
    "【建物格差修正】", "建物延床面積", "構造・階数", "経過年数", "品等", "その他", "その他2",
    "【地域要因】", "街路(幅員)", "交通(最寄り駅)", "交通(最寄り駅距離)", "交通(最寄バス停)", "交通(最寄バス停距離)",
    "交通(圏域の中心駅)[住]", "交通(圏域の中心駅距離)[住]", "交通(商業の中心)[商]", "交通(商業の中心距離)[商]",
    "交通(公共施設等)[住商]", "交通(都心)[工]", "交通(関連産業)[工]", "交通(高速道路ＩＣ)[工]", "交通(高速道路ＩＣ距離)[工]",
    "交通(幹線道路)[工]", "交通(幹線道路距離)[工]", "交通(空港)[工]", "交通(空港)[工]",
    "環境(居住性)", "環境(繁華性)", "環境(自然環境)", "環境(周辺利用状況)", "行政(区域区分)", "行政(用途地域)", "その他", "その他2",
    "【基準階格差修正】", "契約面積", "間取り", "方位", "開口部方位", "基準階", "その他", "その他2"};

const char* const hKCaseHeads[] = {"",         "事例",     "番号",       "名称",         "用途",           "実質賃料",
                                  "(支払賃料)", "事情補正", "時点修正",   "標準化補正",   "建物格差",       "地域要因",
                                  "基準階修正", "試算実質賃料", "(試算支払賃料)", "格差代入", "管理", "番号", "地域ｽﾗｯｼｭ"};
const char* const hKSlotLetters[] = {"", "ａ", "ｂ", "ｃ"};

std::string hTrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

std::string hFmt(double v, const char* pattern) { return PRINT_V7::FormatPattern(v, pattern); }
double hNum(const std::string& s) { return std::atof(s.c_str()); }
// A whole number without decimals, else up to two.
std::string hNumberText(double v) { return v == std::floor(v) ? hFmt(v, "##########0") : hFmt(v, "#########0.0#"); }

}  // namespace diffTable
}  // namespace

using namespace diffTable;

Qv_SO_S01_H::Qv_SO_S01_H(forms::Form& master) : Form("Qv_SO_S01_H", "賃貸事例格差計算表"), master_(master) {
    setDialog(true);
    setSize(11940, 7950);
    vaSpread1.setMaxCols(18);
    vaSpread1.setMaxRows(3);
    for (int c = 1; c <= 18; ++c) vaSpread1.SetText(c, 0, hKCaseHeads[c]);
    for (int r = 1; r <= 3; ++r) {
        vaSpread1.SetText(0, r, hKSlotLetters[r]);
        vaSpread1.setCellProp(15, r, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(15, r, forms::CellProp::ButtonText, std::string("代入"));
        for (int c = 1; c <= 18; ++c)
            if (c != 15) vaSpread1.setCellProp(c, r, forms::CellProp::Lock, 1L);
    }
    const double w1[] = {0, 5, 5, 10, 8, 7, 7, 6, 6, 6, 6, 6, 6, 8, 8, 5, 8, 5, 5};
    for (int c = 1; c <= 18; ++c) vaSpread1.setColWidth(c, w1[c]);
    vaSpread1.setSize(11600, 1700);
    vaSpread2.setMaxCols(13);
    vaSpread2.setMaxRows(kItemRows);
    static const char* const kHeads2[] = {"", "要因", "単位", "", "対象地", "", "ａ事例", "率", "", "b事例", "率", "", "ｃ事例", "率"};
    for (int c = 1; c <= 13; ++c) vaSpread2.SetText(c, 0, kHeads2[c]);
    for (int r = 1; r <= kItemRows; ++r) {
        vaSpread2.SetText(1, r, hKLabels[r]);
        vaSpread2.setCellProp(1, r, forms::CellProp::Lock, 1L);
        vaSpread2.setCellProp(2, r, forms::CellProp::Lock, 1L);
        const bool group = r == 1 || r == 8 || r == 35;
        for (int k = 1; k <= 3; ++k) {
            if (group) vaSpread2.setCellProp(3 * k + 4, r, forms::CellProp::Lock, 1L);
            if (r == 8) {
                vaSpread2.setCellProp(3 * k + 3, r, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
                vaSpread2.setCellProp(3 * k + 3, r, forms::CellProp::CheckText, std::string("／(近隣地域)"));
                vaSpread2.SetText(3 * k + 3, r, "0");
            }
        }
        if (group) vaSpread2.setCellProp(4, r, forms::CellProp::Lock, 1L);
    }
    vaSpread2.SetText(2, 2, "㎡");
    vaSpread2.SetText(2, 4, "月");
    vaSpread2.SetText(2, 9, "ｍ");
    const double w2[] = {0, 22, 3, 0, 18, 0, 16, 5, 0, 16, 5, 0, 16, 5};
    for (int c = 1; c <= 13; ++c) {
        vaSpread2.setColWidth(c, w2[c]);
        if (w2[c] == 0) vaSpread2.setColHiddenAt(c, true);
    }
    vaSpread2.setSize(11600, 5200);
    ImNumber1.addRange(0, 3);
    for (int i = 0; i <= 3; ++i) {
        ImNumber1[i].setFormat("###,###,##0");
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setSize(1400, 300);
    }
    for (int i : {0, 5}) Label1.add(i);
    Label1[0].setCaption("黄色：手入力不可");
    Label1[0].setBackColor(hKLockedYellow);
    Label1[0].setVisible(false);
    Label2.setForeColor(0x000080);
    Label2.setFont("ＭＳ ゴシック", 9, true);
    CSCmdBtn1.add(0).setCaption("閉じる");
    row({"実質賃料平均", &ImNumber1[0], "円／㎡", "（支払賃料平均", &ImNumber1[1], "円／㎡）", "対象基準階の月額実質賃料",
         &ImNumber1[2], "（月額支払賃料", &ImNumber1[3], "円／㎡）", forms::stretch(), &CSCmdBtn1[0]});
    row({&Label1[5], &Label2, &Label1[0], forms::stretch()});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread2)}, nullptr, true);

    CSCmdBtn1.onClick([this](int) { Unload(); });
    vaSpread1.onButtonClicked = [this](int col, int r, bool) {
        if (col != 15 || r < 1 || r > 3 || !slotHasKey(r)) return;
        if (forms::MsgBox(std::string(hKSlotLetters[r]) + "事例の結果を事例マスタに代入しても良いですか？",
                          forms::vbYesNo | forms::vbQuestion) != forms::vbNo)
            JIREI_OUT(r, false);
    };
    vaSpread2.onCellChange = [this](int col, int r) {
        if (busy_) return;
        for (int k = 1; k <= 3; ++k) {
            if (col == 3 * k + 4) KEISAN(col, k);
            if (col == 3 * k + 3 && r == 8 && isVisible()) KEISAN(col + 1, k);
        }
    };
    vaSpread2.onButtonClicked = [this](int col, int r, bool) {
        if (busy_ || r != 8 || !isVisible()) return;
        for (int k = 1; k <= 3; ++k)
            if (col == 3 * k + 3) KEISAN(col + 1, k);
    };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
        MduWnd::RestoreWindowPos(*this);
        activated_ = false;
    };
    onActivate = [this] { formActivate(); };
    onResize = [this] { ArrangeGrids(); };
    onQueryUnload = [this](bool&, int) { formQueryUnload(); };
}

std::string Qv_SO_S01_H::GroupOf(int row) {
    if (row >= 1 && row <= 7) return "建物格差修正";
    if (row >= 8 && row <= 34) return "地域要因";
    if (row >= 35 && row <= kItemRows) return "基準階格差修正";
    return {};
}

// Rows 25 and 26 show the same words; the distance row is kept under a label of its own so that
// the two rows do not overwrite each other's record.
std::string Qv_SO_S01_H::StoredLabelOf(int row) {
    if (row == 26) return "交通(空港距離)[工]";
    return row >= 1 && row <= kItemRows ? hKLabels[row] : "";
}

double Qv_SO_S01_H::masterNumber(const char* array, int index) const {
    auto* b = dynamic_cast<forms::NumberBox*>(master_.find(array, index));
    return b ? b->value() : 0;
}

std::string Qv_SO_S01_H::masterText(const char* array, int index) const {
    auto* t = dynamic_cast<forms::TextBox*>(master_.find(array, index));
    return t ? t->text() : std::string();
}

bool Qv_SO_S01_H::slotHasKey(int k) const {
    return !hTrimRight(vaSpread1.GetText(16, k)).empty() || hNum(vaSpread1.GetText(17, k)) != 0;
}

void Qv_SO_S01_H::SetLockedCell(int col, int row, const std::string& value) {
    vaSpread2.SetText(col, row, value);
    vaSpread2.setCellProp(col, row, forms::CellProp::BackColor, long(hKLockedYellow));
    vaSpread2.setCellProp(col, row, forms::CellProp::Lock, 1L);
}

void Qv_SO_S01_H::whiten(int col) {
    for (int r = 1; r <= kItemRows; ++r) {
        if (r == 1 || r == 8 || r == 35) continue;
        vaSpread2.setCellProp(col, r, forms::CellProp::BackColor, long(hKWhite));
        vaSpread2.setCellProp(col, r, forms::CellProp::Lock, 0L);
    }
}

void Qv_SO_S01_H::formActivate() {
    if (activated_) return;
    activated_ = true;
    busy_ = true;
    JIREI_SET();
    const std::string target = masterText("ImT_S01_1", 0);
    const double target1 = masterNumber("ImN_S01_1", 0);
    LOAD_Qv_SO_S01_H("対象地", target, target1, 0, "", 0, 0, 4);
    for (int k = 1; k <= 3; ++k)
        LOAD_Qv_SO_S01_H("賃貸事例", target, target1, 0, vaSpread1.GetText(16, k), hNum(vaSpread1.GetText(17, k)), 0,
                         3 * k + 3);
    GET_TAISHOU();
    GET_JIREI();
    busy_ = false;
    KEISAN(7, 1);
    KEISAN(10, 2);
    KEISAN(13, 3);
    ImNumber1[2].setValue(masterNumber("ImN_S01_2", 42));
    ImNumber1[3].setValue(masterNumber("ImN_S01_2", 43));
    Label1[5].setCaption(cases::rental::KijunkaiFloors(masterNumber("ImN_S01_2", 44), masterNumber("ImN_S01_2", 45)));
}

void Qv_SO_S01_H::JIREI_SET() {
    for (int k = 1; k <= 3; ++k) {
        const int b = 14 * (k - 1);
        const std::string name = masterText("ImT_S01_2", 2 * (k - 1));
        const double number = masterNumber("ImN_S01_2", b);
        if (hTrimRight(name).empty() && number == 0) {
            for (int c = 3 * k + 3; c <= 3 * k + 5; ++c)
                for (int r = 1; r <= kItemRows; ++r) vaSpread2.setCellProp(c, r, forms::CellProp::Lock, 1L);
            continue;
        }
        vaSpread1.SetText(16, k, name);
        vaSpread1.SetText(17, k, hFmt(number, "######"));
        vaSpread1.SetText(1, k, masterText("ImT_S01_2", 2 * (k - 1) + 1));
        vaSpread1.SetText(2, k, hFmt(masterNumber("ImN_S01_2", b + 3), "######"));
        for (int c = 5; c <= 9; ++c) vaSpread1.SetText(c, k, hNumberText(masterNumber("ImN_S01_2", b + c - 1)));
    }
}

void Qv_SO_S01_H::LOAD_Qv_SO_S01_H(const std::string& kind, const std::string& targetName, double target1,
                                   double target2, const std::string& caseName, double case1, double case2, int column) {
    const bool target = kind == "対象地";
    const std::string keyName = target ? targetName : caseName;
    const double k1 = target ? target1 : case1, k2 = target ? target2 : case2;
    if (hTrimRight(keyName).empty() && k1 == 0 && k2 == 0) return;
    Label2.setCaption(kind + "－" + keyName + "－" + hFmt(k1, "######") + "－" + hFmt(k2, "######") + "呼出中・・");
    const std::string path = store::valuationFilePath("Qv_SO_S01_H.MDB");
    try {
        if (!QvGlobal::FileExists(path)) {
            SOU_SOUZO::CreateFactorBreakdownDatabase("Qv_SO_S01_H", path);
            Label2.setCaption("");
            return;
        }
        dao::Database db = dao::Database::open(path);
        auto rs = db.openTable("主テーブル", "IDX1");
        for (int r = 1; r <= kItemRows; ++r) {
            const std::string group = GroupOf(r);
            if (group.empty()) continue;
            rs.Seek("=", {kind, targetName, target1, target2, caseName, case1, case2, group, StoredLabelOf(r)});
            if (rs.NoMatch()) continue;
            vaSpread2.SetText(column, r, KELMAR::NullToText(rs["内容"].value()).toText());
            if (target) continue;
            const double diff = KELMAR::NullToZero(rs["格差"].value()).toDouble();
            if (r == 8) vaSpread2.SetText(column, r, diff != 0 ? "1" : "0");
            else if (diff != 0) vaSpread2.SetText(column + 1, r, hFmt(diff, "##0.0"));
        }
    } catch (const std::exception& e) {
        forms::MsgBox("格差計算表を読めませんでした。" + forms::errorWords(e), forms::vbExclamation);
    }
    Label2.setCaption("");
}

void Qv_SO_S01_H::SAVE_Qv_SO_S01_H(const std::string& kind, const std::string& targetName, double target1,
                                   double target2, const std::string& caseName, double case1, double case2, int column) {
    const bool target = kind == "対象地";
    const std::string keyName = target ? targetName : caseName;
    const double k1 = target ? target1 : case1, k2 = target ? target2 : case2;
    if (hTrimRight(keyName).empty() && k1 == 0 && k2 == 0) return;
    Label2.setCaption(kind + "－" + keyName + "－" + hFmt(k1, "######") + "－" + hFmt(k2, "######") + "保存中・・");
    const std::string path = store::valuationFilePath("Qv_SO_S01_H.MDB");
    if (!QvGlobal::FileExists(path)) SOU_SOUZO::CreateFactorBreakdownDatabase("Qv_SO_S01_H", path);
    dao::Database db = dao::Database::open(path);
    db.beginTrans();
    try {
        auto rs = db.openTable("主テーブル", "IDX1");
        for (int r = 1; r <= kItemRows; ++r) {
            const std::string group = GroupOf(r);
            if (group.empty()) continue;
            const std::string label = StoredLabelOf(r);
            rs.Seek("=", {kind, targetName, target1, target2, caseName, case1, case2, group, label});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["種類"] = kind;
            rs["対象地番号"] = targetName;
            rs["対象地番号１"] = target1;
            rs["対象地番号２"] = target2;
            rs["管理番号"] = caseName;
            rs["番号１"] = case1;
            rs["番号２"] = case2;
            rs["条件"] = group;
            rs["要因"] = label;
            // 内容 holds 60 characters; a longer cell is kept to its first 60.
            rs["内容"] = cases::rental::LeftChars(vaSpread2.GetText(column, r), 60);
            double diff = 0;
            if (!target) diff = r == 8 ? hNum(vaSpread2.GetText(column, r)) : hNum(vaSpread2.GetText(column + 1, r));
            rs["格差"] = diff;
            rs.Update();
        }
        db.commitTrans();
    } catch (...) {
        db.rollback();
        Label2.setCaption("");
        throw;
    }
    Label2.setCaption("");
}

void Qv_SO_S01_H::GET_TAISHOU() {
    whiten(4);
    const double floor = masterNumber("ImN_S01_1", 13);
    if (floor != 0) SetLockedCell(4, 2, hFmt(floor, "######0.00"));
    auto floors = [&](double up, double down) {
        std::string s;
        if (up != 0) s += hFmt(up, "##") + "F";
        if (down != 0) s += hFmt(down, "##") + "B";
        return s;
    };
    SetLockedCell(4, 3, masterText("ImT_S01_1", 8) + " " + floors(masterNumber("ImN_S01_1", 10), masterNumber("ImN_S01_1", 11)));
    const double road = masterNumber("ImN_S01_1", 20);
    if (road != 0) SetLockedCell(4, 9, hFmt(road, "##0.0"));
    SetLockedCell(4, 31, masterText("ImT_S01_1", 9));
    SetLockedCell(4, 32, masterText("ImT_S01_1", 10));
    SetLockedCell(4, 40, masterText("ImT_S01_1", 8) + " " + floors(masterNumber("ImN_S01_2", 44), masterNumber("ImN_S01_2", 45)));
    const std::string land = hTrimRight(masterText("ImT_S01_1", 2));
    if (land.empty()) return;
    const int kind = SOU_SOUZO::GetSeriesLandKind(land);
    if (kind < 1 || kind > 3) return;
    const std::string path = store::valuationFilePath("SO_H" + std::to_string(kind) + ".MDB");
    if (!QvGlobal::FileExists(path)) return;
    try {
        dao::Database db = dao::Database::open(path);
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {land});
        if (head.NoMatch()) return;
        auto texts = db.openTable("文字テーブル", "IDX1");
        auto numbers = db.openTable("実数テーブル", "IDX1");
        if (kind == 1) GET_TAISHOU1(texts, numbers, land);
        else if (kind == 2) GET_TAISHOU2(texts, numbers, land);
        else GET_TAISHOU3(texts, numbers, land);
    } catch (...) {
        // A survey sheet that cannot be read leaves the target's cells as they are.
    }
}

std::string Qv_SO_S01_H::ReadPageValue(dao::Recordset& table, const std::string& land, int page, int index) {
    table.Seek("=", {land, page, index});
    if (table.NoMatch()) return {};
    return KELMAR::NullToText(table["値"].value()).toText();
}

std::string Qv_SO_S01_H::FormatDistanceText(const std::string& distance, const std::string& unitKind) {
    const double d = hNum(distance);
    if (d == 0) return {};
    std::string s = hFmt(d, "#,##0.0");
    if (hTrimRight(unitKind).empty()) return s;
    const int u = text::wholeNumber<int>(hNum(unitKind)).value_or(0);
    return s + (u == 0 ? "m" : u == 1 ? "km" : u == 2 ? "近接" : u == 3 ? "接面" : "");
}

// The rows every survey-sheet kind fills, and the distances of a kind.
void Qv_SO_S01_H::fillTargetRows(dao::Recordset& texts, dao::Recordset& numbers, const std::string& land,
                                 const std::vector<std::array<int, 3>>& rows) {
    for (const auto& [row, index, unit] : rows) {
        if (unit < 0) SetLockedCell(4, row, hTrimRight(ReadPageValue(texts, land, 1, index)));
        else
            SetLockedCell(4, row, FormatDistanceText(ReadPageValue(numbers, land, 1, index),
                                                     ReadPageValue(numbers, land, 2, unit)));
    }
}

void Qv_SO_S01_H::GET_TAISHOU1(dao::Recordset& texts, dao::Recordset& numbers, const std::string& land) {
    fillTargetRows(texts, numbers, land, {{10, 11, -1}, {11, 3, 1}, {12, 12, -1}, {13, 4, 3}, {14, 14, -1}, {15, 5, 5}, {18, 15, -1}});
}

void Qv_SO_S01_H::GET_TAISHOU2(dao::Recordset& texts, dao::Recordset& numbers, const std::string& land) {
    fillTargetRows(texts, numbers, land, {{10, 11, -1}, {11, 3, 1}, {12, 12, -1}, {13, 4, 3}, {16, 14, -1}, {17, 5, 5}, {18, 15, -1}});
}

void Qv_SO_S01_H::GET_TAISHOU3(dao::Recordset& texts, dao::Recordset& numbers, const std::string& land) {
    fillTargetRows(texts, numbers, land,
                   {{10, 11, -1}, {11, 3, 1}, {12, 12, -1}, {13, 4, 3}, {19, 13, -1}, {20, 14, -1}, {21, 15, -1},
                    {22, 5, 5}, {23, 16, -1}, {24, 6, 7}, {25, 17, -1}, {26, 7, 9}});
}

void Qv_SO_S01_H::ArrangeGrids() {
    try {
        vaSpread1.setSize(std::max(2000, width() - 400), vaSpread1.geometry().height);
        vaSpread2.setSize(std::max(2000, width() - 400), vaSpread2.geometry().height);
    } catch (...) {
    }
}

std::string Qv_SO_S01_H::Keika_KEISAN(double y1, double m1, double y2, double m2) {
    return cases::rental::KeikaKeisan(y1, m1, y2, m2);
}

void Qv_SO_S01_H::GET_JIREI() {
    const std::string path = Sou_jirei::GetSoFilePath("S05.MDB");
    if (!QvGlobal::FileExists(path)) return;
    try {
        dao::Database db = dao::Database::open(path);
        auto main = db.openTable("賃貸事例１", "IDX1");
        auto values = db.openTable("賃貸事例２", "IDX1");
        auto codes = db.openTable("賃貸事例３", "IDX1");
        for (int k = 1; k <= 3; ++k) {
            if (!slotHasKey(k)) continue;
            const int c = 3 * k + 3;
            whiten(c);
            const std::string name = vaSpread1.GetText(16, k);
            const double number = hNum(vaSpread1.GetText(17, k));
            main.Seek("=", {name, number});
            if (main.NoMatch()) continue;
            auto text = [&](const char* field) { return hTrimRight(KELMAR::NullToText(main[field].value()).toText()); };
            auto value = [&](dao::Recordset& rs, int page, int index, bool* found = nullptr) {
                rs.Seek("=", {name, number, page, index});
                if (found) *found = !rs.NoMatch();
                return rs.NoMatch() ? 0.0 : KELMAR::NullToZero(rs["値"].value()).toDouble();
            };
            vaSpread1.SetText(3, k, text("ビルアパート名"));
            vaSpread1.SetText(4, k, text("建物用途"));
            bool found = false;
            const double floorArea = value(values, 2, 2, &found);
            if (found && floorArea != 0) SetLockedCell(c, 2, hFmt(floorArea, "########0.00"));
            std::string floors;
            if (const double up = value(values, 2, 0); up != 0) floors += hFmt(up, "##") + "F";
            if (const double down = value(values, 2, 1); down != 0) floors += hFmt(down, "##") + "B";
            SetLockedCell(c, 3, text("構造") + " " + floors);
            const double builtYear = value(codes, 2, 4) + value(values, 2, 3);
            const double builtMonth = value(values, 2, 4);
            const double refEra = value(codes, 1, 1), refYear = value(values, 1, 1);
            double refMonth = 0;
            if (builtYear != 0 && builtMonth != 0 && refEra != 0 && refYear != 0 && value(codes, 2, 4) != 0 &&
                value(values, 2, 3) != 0) {
                try {
                    refMonth = KELMAR::GetPriceTimeMonth();
                } catch (...) {
                    refMonth = 0;
                }
                if (refMonth != 0) SetLockedCell(c, 4, Keika_KEISAN(builtYear, builtMonth, refEra + refYear, refMonth));
            }
            SetLockedCell(c, 5, text("品等"));
            SetLockedCell(c, 9, hFmt(value(values, 2, 8), "########0.0"));
            SetLockedCell(c, 10, text("最寄り駅"));
            if (const double d = value(values, 2, 9, &found); found) SetLockedCell(c, 11, hFmt(d, "###,###,###"));
            SetLockedCell(c, 12, text("最寄りバス停"));
            if (const double d = value(values, 2, 10, &found); found) SetLockedCell(c, 13, hFmt(d, "###,###,###"));
            SetLockedCell(c, 29, text("自然環境"));
            SetLockedCell(c, 30, text("周辺利用状況"));
            SetLockedCell(c, 31, text("区域区分"));
            SetLockedCell(c, 32, text("用途地域"));
            if (const double a = value(values, 1, 10, &found); found) SetLockedCell(c, 36, hFmt(a, "########0.00"));
            SetLockedCell(c, 37, text("間取り"));
            SetLockedCell(c, 38, text("方位"));
        }
    } catch (...) {
        // The rental store that cannot be read leaves the case cells as they are.
    }
}

void Qv_SO_S01_H::KEISAN(int r, int k) {
    if (k < 1 || k > 3 || !slotHasKey(k)) return;
    const bool wasBusy = busy_;
    busy_ = true;
    auto sum = [&](int from, int to) {
        double s = 0;
        for (int row = from; row <= to; ++row) s += hNum(vaSpread2.GetText(r, row));
        return CALCLIB::RoundByMode(s, CALCLIB::ModeHalfUp, -1);
    };
    const double sb = sum(2, 7), sr = sum(9, 34), sf = sum(36, 42);
    vaSpread2.SetText(r, 1, hFmt(sb, "##0.0"));
    vaSpread2.SetText(r, 8, hFmt(sr, "##0.0"));
    vaSpread2.SetText(r, 35, hFmt(sf, "##0.0"));
    if (sr != 0 && vaSpread2.GetText(r - 1, 8) == "1") {
        // Regional differences and the neighbourhood mark exclude each other.
        forms::Beep();
        vaSpread2.SetText(r - 1, 8, "0");
    }
    const bool near = vaSpread2.GetText(r - 1, 8) == "1";
    cases::rental::DifferenceRow row;
    row.effective = hNum(vaSpread1.GetText(5, k));
    row.paid = hNum(vaSpread1.GetText(6, k));
    row.circumstance = hNum(vaSpread1.GetText(7, k));
    row.time = hNum(vaSpread1.GetText(8, k));
    row.standardise = hNum(vaSpread1.GetText(9, k));
    cases::rental::DifferenceKeisan(row, sb, sr, sf, near);
    vaSpread1.SetText(10, k, hFmt(row.building, "##0.0"));
    vaSpread1.SetText(11, k, hFmt(row.regional, "##0.0"));
    vaSpread1.SetText(12, k, hFmt(row.floor, "##0.0"));
    vaSpread1.SetText(13, k, hFmt(row.trialEffective, "#######0"));
    vaSpread1.SetText(14, k, hFmt(row.trialPaid, "#######0"));
    vaSpread1.SetText(18, k, near ? "1" : "0");
    double eff[3], paid[3];
    for (int i = 0; i < 3; ++i) {
        eff[i] = hNum(vaSpread1.GetText(13, i + 1));
        paid[i] = hNum(vaSpread1.GetText(14, i + 1));
    }
    ImNumber1[0].setValue(cases::rental::NonZeroMean(eff, 3));
    ImNumber1[1].setValue(cases::rental::NonZeroMean(paid, 3));
    busy_ = wasBusy;
}

void Qv_SO_S01_H::JIREI_OUT(int k, bool silent) {
    if (k < 1 || k > 3) return;
    const int b = 14 * (k - 1);
    if (hTrimRight(masterText("ImT_S01_2", 2 * (k - 1))).empty() && masterNumber("ImN_S01_2", b) == 0) return;
    for (int c = 10; c <= 14; ++c)
        if (auto* box = dynamic_cast<forms::NumberBox*>(master_.find("ImN_S01_2", b + c - 1)))
            box->setValue(hNum(vaSpread1.GetText(c, k)));
    if (auto* strike = dynamic_cast<forms::CheckBox*>(master_.find("SSCheck_S01_2", k - 1)))
        strike->setValue(hNum(vaSpread1.GetText(18, k)) != 0 ? 1 : 0);
    if (!silent) forms::MsgBox(std::string(hKSlotLetters[k]) + "事例を転送しました", forms::vbInformation);
}

void Qv_SO_S01_H::formQueryUnload() {
    if (forms::MsgBox("計算表の結果を事例マスタに転送して閉じますか？\r\n『はい』を押すと事例マスタに転送して閉じます\r\n"
                      "『いいえ』を押すと事例マスタに転送せずに閉じます\r\n",
                      forms::vbYesNo | forms::vbQuestion) == forms::vbYes)
        for (int k = 1; k <= 3; ++k)
            if (slotHasKey(k)) JIREI_OUT(k, true);
    const std::string target = masterText("ImT_S01_1", 0);
    const double target1 = masterNumber("ImN_S01_1", 0);
    try {
        SAVE_Qv_SO_S01_H("対象地", target, target1, 0, "", 0, 0, 4);
        for (int k = 1; k <= 3; ++k)
            if (slotHasKey(k))
                SAVE_Qv_SO_S01_H("賃貸事例", target, target1, 0, vaSpread1.GetText(16, k), hNum(vaSpread1.GetText(17, k)), 0,
                                 3 * k + 3);
    } catch (const std::exception& e) {
        forms::MsgBox("格差計算表を保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);
    }
    MduWnd::SaveWindowPos(*this);
}
