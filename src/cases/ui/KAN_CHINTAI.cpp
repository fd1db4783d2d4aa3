#include <algorithm>
#include "cases/ui/KAN_CHINTAI.h"

#include <array>

#include "cases/ui/rental_arithmetic.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/form_registry.h"

namespace {
namespace chintai {

forms::FormRegistration<KAN_CHINTAI> chRegistration("KAN_CHINTAI");

// Worksheet field → card field (ImN_S05_1), and which the worksheet reads on opening.
struct chCardLink {
    int sheet, card;
    bool read;
};
const chCardLink chKLinks[] = {{0, 17, true},  {1, 18, false}, {2, 21, true},  {3, 22, false},
                           {4, 23, true},  {5, 24, false}, {6, 15, true},  {7, 16, true},
                           {8, 10, true},  {9, 19, false}, {10, 20, false}};

forms::NumberBox* chCardBox(forms::Form* card, int index) {
    return card ? dynamic_cast<forms::NumberBox*>(card->find("ImN_S05_1", index)) : nullptr;
}

}  // namespace chintai
}  // namespace

using namespace chintai;

KAN_CHINTAI::KAN_CHINTAI() : Form("KAN_CHINTAI", "実質賃料計算表") {
    setDialog(true);
    setSize(8400, 6000);
    Label1.setCaption("実 質 賃 料 計 算 表");
    Label1.setFont("ＭＳ 明朝", 14, true);
    ImNumber1.addRange(0, 10);
    for (int i = 0; i <= 10; ++i) {
        const bool yen = i <= 5 || i >= 9;
        ImNumber1[i].setFormat(yen ? "###,###,###,##0" : i == 6 ? "#0.00" : i == 7 ? "##0" : "###,##0.00");
        ImNumber1[i].setRange(0, yen ? 99999999999.0 : i == 8 ? 999999.99 : 999);
        ImNumber1[i].setSize(1900, 300);
    }
    static const char* const kFormula[] = {"Ａ ＋ ［（Ｃ×ｒ） ＋ ｛Ｄ×（ｒ＋", "ｒ", "（１＋ｒ）^n－１", "）｝］ × 1/12"};
    for (int i = 0; i < 4; ++i) LabelFormula.add(i).setCaption(kFormula[i]);
    CSCmdBtn1.add(0).setCaption("ＯＫ");
    CSCmdBtn1.add(2).setCaption("キャンセル");
    CSCmdBtn1[2].setCancel(true);

    auto& n = ImNumber1;
    row({forms::stretch(), &Label1, forms::stretch()});
    row({&LabelFormula[0], &LabelFormula[1], "／", &LabelFormula[2], &LabelFormula[3], forms::stretch()});
    row({"Ａ：", "月額支払賃料", &n[0], "円", &n[1], "円／㎡", forms::stretch()});
    row({"Ｃ：", "保証金等", &n[2], "円", &n[3], "円／㎡", forms::stretch()});
    row({"Ｄ：", "権利金等", &n[4], "円", &n[5], "円／㎡", forms::stretch()});
    row({"ｒ：", "運用利回り", &n[6], "％", "ｎ：", "償却期間", &n[7], "年", forms::stretch()});
    row({"χ：", "契約面積", &n[8], "㎡", forms::stretch()});
    row({"Ｂ：", "月額実質賃料", &n[9], "円", &n[10], "円／㎡", forms::stretch()});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[2]});

    // Enter recalculates, then moves down the sheet as it reads: each amount, its value per ㎡, the
    // next amount; Ｄ per ㎡ → ｒ → ｎ → χ → Ｂ → Ｂ/㎡, where it stays. A box no Enter came to
    // (the per-㎡ values, the yield and the years past Ｄ → ＯＫ) would be out of the keys' reach.
    // Tab goes the same way.
    enterOrder = [this](const forms::Control& from) -> forms::Control* {
        const int i = from.index();
        if (from.name() != "ImNumber1" || i < 0 || i > 10) return nullptr;
        return &ImNumber1[std::min(i + 1, 10)];
    };
    ImNumber1.onKeyDown([this](int i, int& key, int) {
        if (key != 13) return;
        key = 0;
        KEISAN();
        if (forms::Control* to = enterOrder(ImNumber1[i])) QvGlobal::FocusControl(*this, *to);
    });
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) OK();
        else Unload();
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
        activated_ = 0;
    };
    onActivate = [this] { formActivate(); };
    onUnload = [this] { activated_ = 0; };
}

forms::Form* KAN_CHINTAI::card() { return card_ ? card_ : KELMAR::FindLoadedForm("Qv_SO_S05"); }

void KAN_CHINTAI::DATA_CLA() {
    for (int i = 0; i <= 10; ++i) ImNumber1[i].setValue(0.0);
}

void KAN_CHINTAI::formActivate() {
    if (activated_ != 0) return;
    DATA_CLA();
    if (core::openFile().CurrentSheetName == "Qv_SO_S05")
        for (const chCardLink& l : chKLinks)
            if (l.read)
                if (auto* b = chCardBox(card(), l.card)) ImNumber1[l.sheet].setValue(b->value());
    KEISAN();
    activated_ = 1;
}

void KAN_CHINTAI::KEISAN() {
    std::array<double, 11> f{};
    for (int i = 0; i <= 10; ++i) f[i] = ImNumber1[i].value();
    cases::rental::ChintaiKeisan(f);
    // What the terms work out is grey and passed by (grey before it takes its figure): a figure
    // typed there would be replaced by the next recalculation. Without a contract area the amounts
    // per ㎡ are the user's to type, without a yield the effective rent.
    const bool perArea = f[8] != 0;
    for (int i : {1, 3, 5, 10}) ImNumber1[i].setLocked(perArea);
    ImNumber1[9].setLocked(f[6] != 0);
    for (int i = 0; i <= 10; ++i)
        if (ImNumber1[i].value() != f[i]) ImNumber1[i].setValue(f[i]);
}

void KAN_CHINTAI::OK() {
    if (core::openFile().CurrentSheetName == "Qv_SO_S05") {
        // A term typed and left without Enter still gives the card the rent it works out.
        KEISAN();
        forms::Form* c = card();
        for (const chCardLink& l : chKLinks)
            if (auto* b = chCardBox(c, l.card)) b->setValue(ImNumber1[l.sheet].value());
    }
    Unload();
}
