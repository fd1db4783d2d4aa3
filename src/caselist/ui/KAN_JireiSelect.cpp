#include "caselist/ui/KAN_JireiSelect.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "cases/case_kinds.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace caselist::ui {

namespace {

forms::FormRegistration<KAN_JireiSelect> selectRegistration("KAN_JireiSelect");

struct SelectColumn {
    const char* title;
    double width;
};
const SelectColumn kSelectColumns[] = {{"管理名", 14}, {"管理番号", 8}, {"事例番号", 8}, {"所在", 30},
                                       {"取引時点", 11}, {"地積(㎡)", 10}, {"取引価格(円/㎡)", 14}};
constexpr int kSelectColumnCount = 7;

std::string selectNumberText(const dao::Variant& v) {
    if (v.isNull()) return {};
    const double d = v.toDouble();
    char buf[64];
    if (d == static_cast<long long>(d)) std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(d));
    else std::snprintf(buf, sizeof buf, "%.2f", d);
    return buf;
}

const char* const kSlotLetters[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};

}  // namespace

int& JireiSelectAccepted() {
    static int accepted = 0;
    return accepted;
}

KAN_JireiSelect::KAN_JireiSelect() : Form("KAN_JireiSelect", "事例選択") {
    setDialog(true);
    vaSpread1.setMaxCols(kSelectColumnCount);
    vaSpread1.setMaxRows(0);
    for (int c = 1; c <= kSelectColumnCount; ++c) {
        vaSpread1.SetText(c, 0, kSelectColumns[c - 1].title);
        vaSpread1.setColWidth(c, kSelectColumns[c - 1].width);
        vaSpread1.setCol(c);
        vaSpread1.setRow(-1);
        vaSpread1.setLock(true);
    }
    vaSpread1.setOperationMode(3);
    vaSpread1.onCellDblClick = [this](int, int row) {
        if (row >= 1) PutRowIntoSlot(row, targetSlot());
    };
    FraSlots.setCaption("採用する事例");
    for (int i = 0; i < 5; ++i) {
        Label1.add(i).setCaption(kSlotLetters[i]);
        Label1[i].setParent(&FraSlots);
        auto& name = ImText1.add(i);
        name.setMaxLength(40);
        name.setParent(&FraSlots);
        auto& number = ImNumber1.add(i);
        number.setFormat("######");
        number.setRange(0, 999999);
        number.setParent(&FraSlots);
        auto& place = ImText4.add(i);
        place.setLocked(true);
        place.setTabStop(false);
        place.setSize(4200, 0);
        place.setParent(&FraSlots);
        cmdClear.add(i).setCaption("クリア");
        cmdClear[i].setParent(&FraSlots);
        row({&Label1[i], &ImText1[i], "－", &ImNumber1[i], &ImText4[i], &cmdClear[i]}, &FraSlots);
    }
    ImText1.onGotFocus([this](int i) { lastSlot_ = i; });
    ImNumber1.onGotFocus([this](int i) { lastSlot_ = i; });
    cmdClear.onClick([this](int i) {
        ImText1[i].setText("");
        ImNumber1[i].setValue(0.0);
        ImText4[i].setText("");
        lastSlot_ = i;
    });
    CSCmdBtn.add(0).setCaption("採用");
    CSCmdBtn.add(1).setCaption("キャンセル");
    CSCmdBtn.add(2).setCaption("代入");
    CSCmdBtn[2].setToolTip("一覧で選んだ事例を欄に入れます。");
    CSCmdBtn[1].setCancel(true);
    CSCmdBtn.onClick([this](int i) {
        if (i == 0) Accept();
        else if (i == 1) Cancel();
        else if (vaSpread1.ActiveRow() >= 1 && vaSpread1.ActiveRow() <= vaSpread1.MaxRows())
            PutRowIntoSlot(vaSpread1.ActiveRow(), targetSlot());
    });
    row({"事例一覧（ダブルクリックで欄に入れます）", forms::stretch(), &LabelCount});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, nullptr, true);
    row({&FraSlots});
    row({&CSCmdBtn[2], forms::stretch(), &CSCmdBtn[0], &CSCmdBtn[1]});
    setSize(12000, 9000);
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box only hides the dialog: it stays loaded for the next use.
        if (mode == 0) {
            cancel = true;
            Cancel();
        }
    };
}

void KAN_JireiSelect::setSlotCount(int n) {
    slots_ = n < 1 ? 1 : n > 5 ? 5 : n;
    for (int i = 0; i < 5; ++i) {
        const bool on = i < slots_;
        for (forms::Control* c : {static_cast<forms::Control*>(&Label1[i]), static_cast<forms::Control*>(&ImText1[i]),
                                  static_cast<forms::Control*>(&ImNumber1[i]), static_cast<forms::Control*>(&ImText4[i]),
                                  static_cast<forms::Control*>(&cmdClear[i])})
            c->setVisible(on);
    }
}

void KAN_JireiSelect::fill(const std::string& kind, const std::string& condition) {
    vaSpread1.setMaxRows(0);
    const std::string file = Sou_jirei::GetJireiFileName(kind);
    const std::string path = Sou_jirei::GetYearDataPath() + "/" + file;
    if (file.empty() || !std::filesystem::exists(path)) {
        LabelCount.setCaption("0 件");
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    if (kind == "賃貸") {
        fillRental(db);
        KELMAR::CloseDatabase(db);
        return;
    }
    for (int c = 1; c <= kSelectColumnCount; ++c) vaSpread1.SetText(c, 0, kSelectColumns[c - 1].title);
    std::string sql =
        "SELECT 管理名, 管理番号, 事例番号, 所在, 取引年号, 取引年, 取引月, 土地規模, 土地取引価格 FROM 主テーブル";
    if (!condition.empty()) sql += " WHERE " + condition;
    sql += " ORDER BY 管理名, 管理番号";
    auto rs = db.openRecordset(sql);
    int r = 0;
    vaSpread1.setReDraw(false);
    while (!rs.Eof()) {
        ++r;
        vaSpread1.setMaxRows(r);
        vaSpread1.SetText(1, r, KELMAR::NullToTrimmedText(rs["管理名"].value()));
        vaSpread1.SetText(2, r, selectNumberText(rs["管理番号"].value()));
        vaSpread1.SetText(3, r, selectNumberText(rs["事例番号"].value()));
        vaSpread1.SetText(4, r, KELMAR::NullToTrimmedText(rs["所在"].value()));
        std::string when = KELMAR::NullToTrimmedText(rs["取引年号"].value());
        if (!rs["取引年"].isNull()) when += selectNumberText(rs["取引年"].value()) + "年";
        if (!rs["取引月"].isNull()) when += selectNumberText(rs["取引月"].value()) + "月";
        vaSpread1.SetText(5, r, when);
        vaSpread1.SetText(6, r, selectNumberText(rs["土地規模"].value()));
        vaSpread1.SetText(7, r, selectNumberText(rs["土地取引価格"].value()));
        rs.MoveNext();
    }
    vaSpread1.setReDraw(true);
    rs.Close();
    KELMAR::CloseDatabase(db);
    LabelCount.setCaption(std::to_string(r) + " 件");
    if (r > 0) vaSpread1.setActiveCell(1, 1);
}

// The rental cases: their key, case number, location, rental date, let area and paid rent per ㎡
// from 賃貸事例１ and the values of 賃貸事例２.
void KAN_JireiSelect::fillRental(dao::Database& db) {
    static const char* const kRentalTitles[] = {"管理名", "管理番号", "事例番号", "所在", "賃貸時点", "契約面積(㎡)",
                                                "支払賃料(円/㎡)"};
    for (int c = 1; c <= kSelectColumnCount; ++c) vaSpread1.SetText(c, 0, kRentalTitles[c - 1]);
    std::map<std::pair<std::string, double>, std::map<int, double>> values;
    {
        auto rs = db.openRecordset("SELECT 管理１, 管理２, 値番号, 値 FROM 賃貸事例２ WHERE 頁番号 = 1 AND 値番号 IN (4, 10, 11, 12, 18)");
        while (!rs.Eof()) {
            values[{KELMAR::NullToTrimmedText(rs["管理１"].value()), rs["管理２"].value().toDouble()}]
                  [static_cast<int>(rs["値番号"].value().toDouble())] = KELMAR::NullToZero(rs["値"].value()).toDouble();
            rs.MoveNext();
        }
    }
    auto rs = db.openRecordset("SELECT 管理１, 管理２, 事例番号, 所在地番, 賃貸和暦 FROM 賃貸事例１ ORDER BY 管理１, 管理２");
    int r = 0;
    vaSpread1.setReDraw(false);
    while (!rs.Eof()) {
        const std::string name = KELMAR::NullToTrimmedText(rs["管理１"].value());
        const double number = rs["管理２"].value().toDouble();
        const auto& v = values[{name, number}];
        auto value = [&](int i) {
            auto it = v.find(i);
            return it == v.end() ? 0.0 : it->second;
        };
        ++r;
        vaSpread1.setMaxRows(r);
        vaSpread1.SetText(1, r, name);
        vaSpread1.SetText(2, r, selectNumberText(rs["管理２"].value()));
        std::string caseNo = KELMAR::NullToTrimmedText(rs["事例番号"].value());
        if (value(4) != 0) caseNo += "－" + selectNumberText(value(4));
        vaSpread1.SetText(3, r, caseNo);
        vaSpread1.SetText(4, r, KELMAR::NullToTrimmedText(rs["所在地番"].value()));
        std::string when = KELMAR::NullToTrimmedText(rs["賃貸和暦"].value());
        if (value(11) != 0) when += selectNumberText(value(11)) + "年";
        if (value(12) != 0) when += selectNumberText(value(12)) + "月";
        vaSpread1.SetText(5, r, when);
        vaSpread1.SetText(6, r, value(10) != 0 ? selectNumberText(value(10)) : "");
        vaSpread1.SetText(7, r, value(18) != 0 ? selectNumberText(value(18)) : "");
        rs.MoveNext();
    }
    vaSpread1.setReDraw(true);
    LabelCount.setCaption(std::to_string(r) + " 件");
    if (r > 0) vaSpread1.setActiveCell(1, 1);
}

void KAN_JireiSelect::Disp(forms::Form*, const std::string& kind, const std::string& condition) {
    JireiSelectAccepted() = 0;
    lastSlot_ = -1;
    fill(kind, condition);
    Show(true);
}

int KAN_JireiSelect::targetSlot() const {
    if (lastSlot_ >= 0 && lastSlot_ < slots_) return lastSlot_;
    for (int i = 0; i < slots_; ++i)
        if (KELMAR::TrimBlanks(ImText1[i].text()).empty() && ImNumber1[i].value() == 0) return i;
    return -1;
}

void KAN_JireiSelect::PutRowIntoSlot(int row, int slot) {
    if (slot < 0 || slot >= slots_) {
        forms::MsgBox("空いている欄がありません。入れ替える欄を選んでから代入してください。", forms::vbExclamation);
        return;
    }
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    ImText1[slot].setText(vaSpread1.GetText(1, row));
    ImNumber1[slot].setValue(std::atof(vaSpread1.GetText(2, row).c_str()));
    ImText4[slot].setText(vaSpread1.GetText(4, row));
    lastSlot_ = -1;
}

bool KAN_JireiSelect::Accept() {
    std::set<std::pair<std::string, double>> candidates, seen;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        candidates.insert({vaSpread1.GetText(1, r), std::atof(vaSpread1.GetText(2, r).c_str())});
    for (int i = 0; i < slots_; ++i) {
        const std::string name = KELMAR::TrimBlanks(ImText1[i].text());
        const double number = ImNumber1[i].value();
        if (name.empty() && number == 0) continue;
        const std::string letter = Label1[i].caption();
        if (!seen.insert({name, number}).second) {
            forms::MsgBox(letter + "の事例は、ほかの欄と重複しています。", forms::vbExclamation);
            return false;
        }
        if (!candidates.count({name, number})) {
            forms::MsgBox(letter + "の事例（" + name + "－" + std::to_string(static_cast<long long>(number)) +
                              "）は選択できる事例の中にありません。\n削除されたか、種類の違う事例です。",
                          forms::vbExclamation);
            return false;
        }
    }
    JireiSelectAccepted() = 1;
    Hide();
    return true;
}

void KAN_JireiSelect::Cancel() {
    JireiSelectAccepted() = 0;
    Hide();
}

}  // namespace caselist::ui
