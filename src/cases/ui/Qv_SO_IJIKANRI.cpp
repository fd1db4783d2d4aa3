/*
 * Works out the maintenance-cost rate in a modal dialog and hands it back to the card that opened
 * it. Disp restores the figures stored for the land, Data_IN copies areas and incomes from the
 * card, and KEISAN fills the worked boxes, then and again whenever a box changes. loading_ keeps
 * the code's own writes from starting that recalculation. The rate reaches the card through
 * Data_OUT once the user confirms, while the typed figures are stored when the sheet unloads.
 */
#include "cases/ui/Qv_SO_IJIKANRI.h"

#include <cmath>
#include <functional>

#include "cases/flat_store.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/worksheet_settings.h"
#include "core/common/calclib.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace {

forms::FormRegistration<Qv_SO_IJIKANRI> registrationOfQvSOIJIKANRI("Qv_SO_IJIKANRI");

// The boxes the user types in. The constructor leaves the same four unlocked, so a box added in
// one place belongs in the other too, or its figure is not kept for the land.
constexpr int kIjikanriKept[] = {0, 1, 8, 11};

// One step of the sheet: a result that is no number leaves the box as it was.
void ijikanriStep(forms::NumberBox& box, double value, int digits) {
    const double v = CALCLIB::RoundByMode(value, CALCLIB::ModeHalfUp, static_cast<std::int16_t>(digits));
    if (std::isfinite(v)) box.setValue(v);
}

}  // namespace

Qv_SO_IJIKANRI::Qv_SO_IJIKANRI() : Form("Qv_SO_IJIKANRI", "維持管理費計算表(都心部用)") {
    setDialog(true);
    Label1.setCaption("維 持 管 理 費 計 算 表 (都心部用)");
    const char* const formats[] = {"###,##0",   "#0.00",       "###,##0.00", "###,###,###,##0", "###,###,###,##0",
                                   "###,###,###,##0", "###,###,###,##0", "###,###,###,##0", "#0.00", "###,###,###,##0",
                                   "###,###,###,##0", "#0.0",   "#0.0",       "###,###,###,##0", "###,###,###,##0",
                                   "##0.0"};
    for (int i = 0; i <= 15; ++i) {
        ImNumber1.add(i).setFormat(formats[i]);
        ImNumber1[i].setLocked(i != 0 && i != 1 && i != 8 && i != 11);
    }
    CSCmdBtn1.add(0).setCaption("評価書に代入");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);

    using forms::stretch;
    setSize(11400, 6200);
    row({&Label1, stretch()});
    // The assessed amounts in one column, their bases beside them.
    using forms::caption;
    for (int i : {3, 9, 13, 14, 15}) ImNumber1[i].setSize(1600, 300);
    auto head = [](const char* text) { return caption(text, 2600); };
    const auto none = caption("", 1600);
    row({head(""), caption("査定額", 1600), "算　出　根　拠", stretch()});
    row({head("建物管理費（ＢＭ）"), &ImNumber1[3], "①単価(円/㎡)", &ImNumber1[0], "×12ケ月×", stretch()});
    row({head(""), none, "②有効面積の合計", &ImNumber1[2], "×", "③率", &ImNumber1[1], stretch()});
    row({head("PMフィ"), &ImNumber1[9], "満室想定の総収益⑨+⑩a+⑪", &ImNumber1[7], "×", "料率(%)", &ImNumber1[8], stretch()});
    row({head(""), none, "⑨年額支払賃料", &ImNumber1[4], "⑩ａ共益費（管理費）", &ImNumber1[5], stretch()});
    row({head(""), none, "⑪その他の収入", &ImNumber1[6], stretch()});
    row({head("テナント募集費用等"), &ImNumber1[13], "⑥月額支払賃料計", &ImNumber1[10], "×1ケ月×", stretch()});
    row({head(""), none, "入替率(1/平均回転期間)", &ImNumber1[12], "平均回転期間(年)", &ImNumber1[11], stretch()});
    row({head("合  計"), &ImNumber1[14], "建物管理費（ＢＭ）＋PMフィ＋テナント募集費用等)", stretch()});
    row({head("建物維持管理費率"), &ImNumber1[15], "％", "合計/満室想定の総収益", stretch()});
    row({stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});

    ImNumber1.onChange([this](int) {
        if (!loading_) KEISAN();
    });
    // Enter (and Tab) from the figures typed: 0 -> 1 -> 8 -> 11 -> 計算.
    enterOrder = [this](const forms::Control& from) -> forms::Control* {
        if (from.name() != "ImNumber1") return nullptr;
        switch (from.index()) {
        case 0: return &ImNumber1[1];
        case 1: return &ImNumber1[8];
        case 8: return &ImNumber1[11];
        case 11: return &CSCmdBtn1[0];
        default: return nullptr;
        }
    };
    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key != 13) return;
        key = 0;
        if (forms::Control* to = enterOrder(ImNumber1[i])) to->setFocus();
    });
    CSCmdBtn1.onClick([this](int i) {
        if (i == 1) {
            Unload();
            return;
        }
        if (forms::MsgBox("建物維持管理費率を評価書に代入しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
            return;
        Data_OUT();
        Unload();
    });
    onActivate = [this] { ImNumber1[0].setFocus(); };
    // Storing hangs on the unload, so the typed figures are kept after キャンセル as well; that button
    // just leaves the card's rate untouched.
    onUnload = [this] { SaveSheetValues(); };
}

void Qv_SO_IJIKANRI::Disp(Qv_SO_S01& caller, const std::string& land) {
    caller_ = &caller;
    land_ = land;
    // The flag is held until both sources are in the boxes, since a recalculation between the
    // writes would work on a half-filled sheet. KEISAN then runs once by hand.
    loading_ = true;
    LoadSheetValues();
    Data_IN();
    loading_ = false;
    KEISAN();
    Show(true);
}

void Qv_SO_IJIKANRI::LoadSheetValues() {
    const cases::ui::WorksheetSettings ini(name(), land_);
    for (int i : kIjikanriKept) ImNumber1[i].setValue(ini.number("ImNumber1(" + std::to_string(i) + ")"));
}

void Qv_SO_IJIKANRI::SaveSheetValues() {
    const cases::ui::WorksheetSettings ini(name(), land_);
    for (int i : kIjikanriKept) ini.write("ImNumber1(" + std::to_string(i) + ")", ImNumber1[i].value());
}

void Qv_SO_IJIKANRI::Data_IN() {
    // The rate ③ is a plain factor, so 0 would wipe out the building-management amount; a 0
    // becomes the neutral 1.
    if (ImNumber1[1].value() == 0) ImNumber1[1].setValue(1);
    if (!caller_) return;
    auto& g = caller_->vaSpread_S01_3;
    // Row 8 of the card's breakdown is its total row: column 9 the effective area, column 11 the
    // monthly rent.
    ImNumber1[2].setValue(cases::leadingNumber(g.GetText(9, 8)));
    ImNumber1[4].setValue(caller_->ImN_S01_3[1].value());
    ImNumber1[5].setValue(caller_->ImN_S01_3[15].value());
    ImNumber1[6].setValue(caller_->ImN_S01_3[10].value());
    ImNumber1[10].setValue(cases::leadingNumber(g.GetText(11, 8)));
}

void Qv_SO_IJIKANRI::Data_OUT() {
    if (caller_) caller_->ImN_S01_5[4].setValue(ImNumber1[15].value());
}

void Qv_SO_IJIKANRI::KEISAN() {
    // The sheet's own writes start no second recalculation.
    const bool was = loading_;
    loading_ = true;
    auto v = [this](int i) { return ImNumber1[i].value(); };
    // Order matters, as later steps read the rounded boxes of earlier ones. With a unit price of
    // 1,000, factor 1 and 100 ㎡ the management is 1,200,000; a 3 % fee on an income of 20,000,000
    // is 600,000; a 5-year turnover gives 0.2, which times a monthly rent of 1,500,000 is 300,000.
    // The total 2,100,000 over the income gives 10.5 %.
    ijikanriStep(ImNumber1[3], v(2) * (v(1) * (12 * v(0))), 0);
    ijikanriStep(ImNumber1[7], v(4) + v(5) + v(6), 0);
    ijikanriStep(ImNumber1[9], v(8) == 0 ? 0.0 : v(8) / 100 * v(7), 0);
    // A period of 0 yields a rate of 0 instead of a division by zero, and with it no recruitment
    // cost.
    ijikanriStep(ImNumber1[12], v(11) == 0 ? 0.0 : 1 / v(11), -1);
    ijikanriStep(ImNumber1[13], v(12) * v(10), 0);
    ijikanriStep(ImNumber1[14], v(3) + v(9) + v(13), 0);
    ijikanriStep(ImNumber1[15], v(7) == 0 ? 0.0 : 100 * (v(14) / v(7)), -1);
    // Put back rather than cleared, so a call made during loading leaves the flag up.
    loading_ = was;
}
