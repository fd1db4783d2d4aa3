// 値一括変換: the values chosen in KAN_ATAICNV set on every ticked case, each case loaded, changed,
// recomputed and saved on a hidden card of a cases::CardRun.
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist/ui/KAN_ATAICNV.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "cases/case_state.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_cards.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"

namespace KAN_JireiIchiran {

using namespace caselist::batch;

namespace {

// The dialog of the run under way (hidden, loaded): the writers read the chosen values from it.
KAN_ATAICNV*& valuesDialog() {
    // Set by BatchConvertValues before its loop and cleared on both ways out. The writers
    // dereference it without a null test, so they may only be called while that loop runs.
    static KAN_ATAICNV* d = nullptr;
    return d;
}

void setNumber(forms::Form& f, const char* array, int index, double v) {
    // A control that is absent or of another type is skipped silently, so a wrong array name or
    // index shows up as a value that is not set, not as an error.
    if (auto* b = dynamic_cast<forms::NumberBox*>(f.find(array, index))) b->setValue(v);
}
void setText(forms::Form& f, const char* array, int index, const std::string& v) {
    if (auto* b = dynamic_cast<forms::TextBox*>(f.find(array, index))) b->setText(v);
}
void setOption(forms::Form& f, const char* array, int index) {
    if (auto* o = dynamic_cast<forms::OptionButton*>(f.find(array, index))) o->setValue(true);
}

void valuesTransaction(int kind, const std::string& name, double number) {
    const KAN_ATAICNV& d = *valuesDialog();
    auto& st = cases::caseState();
    // A reference to the flag of this kind, so that the load and the save below switch the same
    // one on and off.
    int& background = kind == 1 ? st.BackgroundLoadT01 : kind == 2 ? st.BackgroundLoadT02 : st.BackgroundLoadT03;
    cases::TransactionCard& tc = cases::transactionCard(kind);
    forms::Form& card = tc.cardForm();
    background = 1;
    // The stored case is loaded first, so that the fields whose check is not ticked go back to the
    // store with their own values.
    cases::LoadTransactionCase(kind, name, number, "", false);
    background = 0;
    // Kind 3 has four options (0 to 3), the other kinds three (0 to 2). The option chosen in the
    // dialog is switched on at the same index of the card.
    if (d.ticked(10))
        for (int i = 0; i <= (kind == 3 ? 3 : 2); ++i)
            if (d.SSOption_T01_1[i].value()) setOption(card, "Option1", i);
    if (d.ticked(11)) tc.CopySoroKakaku(1);
    // The same dialog value goes to a different box for each kind: 82 for kind 1, 87 for kind 2,
    // 75 for kind 3.
    if (d.ticked(15)) setNumber(card, "ImNumber1", kind == 1 ? 82 : kind == 2 ? 87 : 75, d.value(15));
    // Checks 16 and 17 are ignored for kind 3, which is why the index below chooses between two
    // kinds only.
    if (kind != 3) {
        if (d.ticked(16)) tc.CopySoroKakaku(2);
        if (d.ticked(17)) setNumber(card, "ImNumber1", kind == 1 ? 91 : 96, d.value(17));
    }
    // Runs after the last value is set and before the save, so the stored results agree with the
    // new inputs.
    tc.recalculate();
    background = 1;
    cases::SaveTransactionCase(kind, name, number);
    background = 0;
}

}  // namespace

void BatchConvertValuesT01(const std::string& name, double number) { valuesTransaction(1, name, number); }
void BatchConvertValuesT02(const std::string& name, double number) { valuesTransaction(2, name, number); }
void BatchConvertValuesT03(const std::string& name, double number) { valuesTransaction(3, name, number); }

void BatchConvertValuesDirect(const std::string& name, double number) {
    const KAN_ATAICNV& d = *valuesDialog();
    auto& st = cases::caseState();
    forms::Form& card = cases::directMethodCard().cardForm();
    // The load below is passed neither name nor number, so the card's key boxes must hold the case
    // beforehand.
    setText(card, "ImT_S01_1", 0, name);
    setNumber(card, "ImN_S01_1", 0, number);
    // Keeps the load from first saving what the card showed, which at this point would be other
    // contents under the new key.
    st.NoSaveBeforeLoadS01 = 1;
    int notice = -1;
    Sou_jirei::LoadS01(std::nullopt, state().DaikiboKbn, notice);
    // Each row links a dialog check to one target box. Check 9 has three rows, so its one value
    // lands in three boxes; check 1 with value 5 sets only ImN_S01_4 element 4 to 5.
    const struct {
        int check;
        const char* array;
        int index;
    } targets[] = {{0, "ImN_S01_4", 0}, {1, "ImN_S01_4", 4}, {2, "ImN_S01_4", 3}, {7, "ImN_S01_6", 22}, {8, "ImN_S01_6", 23},
                   {9, "ImN_S01_2", 48}, {9, "ImN_S01_3", 3}, {9, "ImN_S01_3", 6}, {18, "ImN_S01_5", 9}};
    for (const auto& t : targets)
        if (d.ticked(t.check)) setNumber(card, t.array, t.index, d.value(t.check));
    Sou_jirei::CalcChokusetsuhou("Qv_SO_S01_4");
    Sou_jirei::SaveS01();
}

void BatchConvertValuesRental(const std::string& name, double number) {
    const KAN_ATAICNV& d = *valuesDialog();
    auto& st = cases::caseState();
    cases::RentalCard& rc = cases::rentalCard();
    forms::Form& card = rc.cardForm();
    setText(card, "ImT_S05_1", 0, name);
    setNumber(card, "ImN_S05_1", 0, number);
    st.NoSaveBeforeLoadS05 = 1;
    Sou_jirei::LoadS05();
    // Dialog and card use the same indexes here, 2 to 4, so the chosen index is passed on
    // unchanged.
    if (d.ticked(14))
        for (int i = 2; i <= 4; ++i)
            if (d.SSOption_S05_1[i].value()) setOption(card, "SSOption_S05_1", i);
    // Set before CalcS05Card so that the calculation works with the new number; SetChinKoho
    // follows on the calculated card.
    if (d.ticked(12)) setNumber(card, "ImN_S05_1", 15, d.value(12));
    rc.CalcS05Card();
    if (d.ticked(13)) rc.SetChinKoho("支払実質候補値代入");
    // SaveS05 takes no path, so the current database is pointed at the list's own one just before
    // it. The setting remains after the return.
    core::openFile().CurrentMdbPath = state().szListDbPath;
    Sou_jirei::SaveS05();
}

// The old direct-method kinds have no card to convert through.
void BatchConvertValuesS01(const std::string&, double) {}
void BatchConvertValuesS03(const std::string&, double) {}

// Asks once for the values, then handles the ticked rows one by one and remembers the converted
// keys. Open cards and the list are refreshed only after the loop, when the database and the
// hidden cards of the run are closed.
void BatchConvertValues(Window& w) {
    const std::string kind = state().szListKubun;
    const int t = transactionKind(kind);
    const bool direct = kind == "(新書式)純収益算定・直接法", rental = kind == "賃貸";
    if (kind == "(一般)純収益算定・直接法" || kind == "(大規模工業用地)純収益算定・直接法") {
        // Nothing would be converted: said so, instead of unticking and reporting a conversion.
        forms::MsgBox("この事例の種類は値一括変換できません。", forms::vbExclamation);
        return;
    }
    // Kinds that this tool does not know end here without a message.
    if (!t && !direct && !rental) return;
    KAN_ATAICNV dialog;
    dialog.Load();
    if (!dialog.Disp(kind)) {
        dialog.Unload();
        return;
    }
    // The dialog lives on this function's stack, so the pointer must be cleared before every
    // return or throw from here on.
    valuesDialog() = &dialog;
    auto& g = w.vaSpread1;
    std::vector<Key> changed;
    try {
        forms::BusyPointer busy;
        if (listDatabaseThere()) {
            cases::OpenCaseDatabase list(state().szListDbPath);
            cases::CardRun run;
            for (int r = 1; r <= g.MaxRows(); ++r) {
                if (!ticked(g, r)) continue;
                // Transaction keys keep their fraction, other keys are rounded: 2.6 stays 2.6 for
                // a transaction but becomes 3 for a rental case.
                const Key k = rowKey(g, r, !t);
                bool stored = false;
                if (!k.empty()) {
                    if (t) {
                        auto rs = list.db().openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {k.name, k.number});
                        stored = !rs.Eof();
                    } else {
                        stored = caselist::flatCaseExists(list.db(), caselist::flatKind(kind), k.name, k.number);
                    }
                }
                // A case deleted since the listing is not created again from what a card holds.
                if (stored) {
                    if (t == 1) BatchConvertValuesT01(k.name, k.number);
                    else if (t == 2) BatchConvertValuesT02(k.name, k.number);
                    else if (t == 3) BatchConvertValuesT03(k.name, k.number);
                    else if (direct) BatchConvertValuesDirect(k.name, k.number);
                    else BatchConvertValuesRental(k.name, k.number);
                    // Reached only when the writer returned normally, so the reloads below concern
                    // converted cases alone.
                    changed.push_back(k);
                }
                // Rows with an empty key or a deleted case lose their tick too. If a writer
                // throws, its row and the rows after it stay ticked.
                untick(g, r);
            }
        }
    } catch (...) {
        valuesDialog() = nullptr;
        dialog.Unload();
        throw;
    }
    valuesDialog() = nullptr;
    dialog.Unload();
    // Both reloads can be called for every key: each one checks the caller's form name and the key
    // it shows, so at most one of them acts.
    for (const Key& k : changed) {
        reloadTransactionCaller(w, k);
        reloadFlatCaller(w, k);
    }
    w.RerunLastExtraction();
    forms::MsgBox("変換終了しました。", forms::vbInformation);
}

}  // namespace KAN_JireiIchiran
