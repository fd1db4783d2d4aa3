// The batch tools that recompute cases through their cards: the time-adjustment rates, the removal
// of direction-correction rows and the lot-number cut of the general card. Each case is loaded,
// changed, recomputed and saved on a hidden card of a cases::CardRun, so the card the user has
// open keeps what it shows and what is typed there; it reloads a converted case it shows.
#include <map>
#include <set>
#include <vector>

#include "calc/KAN_JITENCNV.h"
#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/development_cases.h"
#include "cases/flat_cards.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/time_adjustment.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/kelmar_address.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/whole_number.h"

namespace KAN_JireiIchiran {

// The list row writer of the kind (list_batch_tools.cpp).
void reloadListRow(Window& w, dao::Database& db, int row, const std::string& name, double number);

}  // namespace KAN_JireiIchiran

namespace caselist::batch {

namespace {

// Looks a control up by array name and index and casts it. The result is null when the card has no
// such control or it isn't a number box, so the helpers below test the pointer before using it.
forms::NumberBox* cardNumber(forms::Form& f, const char* array, int index) {
    return dynamic_cast<forms::NumberBox*>(f.find(array, index));
}
forms::TextBox* cardText(forms::Form& f, const char* array, int index) {
    return dynamic_cast<forms::TextBox*>(f.find(array, index));
}
// A control that isn't found is passed over in silence. A wrong array name or index therefore
// leaves the card unchanged without an error, so check indexes against the card when changing
// them.
void setCardNumber(forms::Form& f, const char* array, int index, double v) {
    if (auto* b = cardNumber(f, array, index)) b->setValue(v);
}
void setCardText(forms::Form& f, const char* array, int index, const std::string& v) {
    if (auto* b = cardText(f, array, index)) b->setText(v);
}
// A missing control reads as 0.0, the same as a box that holds zero. Callers can't tell the two
// apart.
double cardValue(forms::Form& f, const char* array, int index) {
    auto* b = cardNumber(f, array, index);
    return b ? b->value() : 0.0;
}

// Only the existence of the record counts, so the query selects a constant. Both parts of the key
// must match in the database that is passed in.
bool transactionCaseStored(dao::Database& db, const Key& k) {
    auto rs = db.openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {k.name, k.number});
    return !rs.Eof();
}

// The caller card reloads the converted cases it shows, once the run's hidden cards are gone.
void reloadCallerAfterRun(Window& w, const std::vector<Key>& changed) {
    // Each key goes to both reload functions, because the kind of the run isn't passed here. With
    // no changed cases the loop does nothing.
    for (const Key& k : changed) {
        reloadTransactionCaller(w, k);
        reloadFlatCaller(w, k);
    }
}

// The redraw of the list is off while a walk rewrites its rows.
class NoRedraw {
public:
    // Remembers the earlier setting instead of assuming the redraw was on, so a guard inside
    // another one puts back the outer state.
    explicit NoRedraw(forms::Grid& g) : g_(g), was_(g.ReDraw()) { g_.setReDraw(false); }
    // Runs on every way out of the scope, an exception included, so the list can't be left with
    // its redraw off by a walk that fails.
    ~NoRedraw() { g_.setReDraw(was_); }
    NoRedraw(const NoRedraw&) = delete;
    NoRedraw& operator=(const NoRedraw&) = delete;

private:
    forms::Grid& g_;
    bool was_;
};

// --- time-adjustment rates --------------------------------------------------------------------

void timeRateTransaction(Window& w, int kind, KAN_JITENCNV& dialog) {
    // Walks the ticked list rows. Each stored case is loaded on the hidden card, given the new
    // rate if one was chosen, recalculated, saved and shown again in its row. Keys are collected
    // in changed, and the caller's card is reloaded from them only after the inner scope has
    // ended.
    const auto& s = ::KAN_JireiIchiran::state();
    auto& open = core::openFile();
    open.CurrentMdbPath = s.szListDbPath;
    // Without the list file the walk ends quietly: no message appears and the ticks stay.
    if (!QvGlobal::FileExists(s.szListDbPath)) return;
    const bool newRate = dialog.Option1[1].value();
    // Used only when newRate is set. Otherwise each case keeps the rate it was loaded with and is
    // just recalculated.
    const double rate = dialog.ImNumber1[1].value();
    auto& g = w.vaSpread1;
    std::vector<Key> changed;
    {
        forms::BusyPointer busy;
        NoRedraw quiet(g);
        // The saves share one transaction per file (a failed one undoes itself alone; an error keeps
        // the cases saved before it), committed before the closing message. The list file is opened
        // for each read and closed again, so that the saves and the reads after them share the
        // batch's connection and a list row shows what the run wrote.
        dao::WriteBatch batch;
        // Declared after the batch, so it is destroyed before it: the hidden cards go first, then
        // the batch, the redraw guard and the busy pointer.
        cases::CardRun run;
        auto& st = cases::caseState();
        // A reference to the flag of this kind, so the loop can set and clear it without choosing
        // again. It is 1 from before the load until the list row has been rewritten.
        int& background = kind == 1 ? st.BackgroundLoadT01 : kind == 2 ? st.BackgroundLoadT02 : st.BackgroundLoadT03;
        cases::TransactionCard& tc = cases::transactionCard(kind);
        forms::Form& card = tc.cardForm();
        // Box indexes in the ImNumber1 array, which differ by card. Kind 1 writes the rate to 42
        // and 43, kind 2 to 24 and 44, and kind 3 to 36 alone, because the second write is skipped
        // for it.
        const int landRate = kind == 1 ? 42 : kind == 2 ? 24 : 36;
        const int leaseRate = kind == 1 ? 43 : 44;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r);
            // A row without a key stands for no case. It loses its tick and the walk goes on.
            if (k.empty()) {
                untick(g, r);
                continue;
            }
            // A case deleted since the listing is left out: the card would store what it holds under
            // that key and so create the case again.
            bool stored = false;
            {
                cases::OpenCaseDatabase list(s.szListDbPath);
                stored = transactionCaseStored(list.db(), k);
            }
            if (stored) {
                background = 1;
                // The load has to come before the rate is set, since it fills the card from the
                // stored case and would replace a rate entered earlier.
                cases::LoadTransactionCase(kind, k.name, k.number, "", false);
                if (newRate) {
                    setCardNumber(card, "ImNumber1", landRate, rate);
                    if (kind != 3) setCardNumber(card, "ImNumber1", leaseRate, rate);
                }
                // The order matters: the rates are in their boxes first, then the time adjustment
                // is worked out from them, then the whole card is recalculated, and only then is
                // the case saved. Kinds 1 and 2 have a second part to adjust, kind 3 has one.
                Sou_jirei::CalcJitenSyuusei(card, 1, 1);
                if (kind != 3) Sou_jirei::CalcJitenSyuusei(card, 1, 2);
                tc.recalculate();
                cases::SaveTransactionCase(kind, k.name, k.number);
                {
                    cases::OpenCaseDatabase list(s.szListDbPath);
                    ::KAN_JireiIchiran::reloadListRow(w, list.db(), r, k.name, k.number);
                }
                background = 0;
                changed.push_back(k);
            }
            // Reached for cases that are no longer stored as well, so a finished walk leaves no
            // row ticked. Only saved cases are in changed.
            untick(g, r);
        }
        batch.commit();
    }
    forms::MsgBox("変換終了しました。", forms::vbInformation);
    reloadCallerAfterRun(w, changed);
}

// The rental (1) or development (3) cases: the dialog's price date into each case, then its rates.
void timeRateFlat(Window& w, int flat, KAN_JITENCNV& dialog) {
    // Differs from the transaction walk in that the list database stays open for the whole loop
    // and the list rows aren't rewritten here.
    const auto& s = ::KAN_JireiIchiran::state();
    if (!QvGlobal::FileExists(s.szListDbPath)) return;
    const bool rental = flat == 1;
    // In both arrays index 0 holds the case key (name and number) and index 1 the price date (era
    // name and year).
    const char* texts = rental ? "ImT_S05_1" : "ImT_Z01_1";
    const char* numbers = rental ? "ImN_S05_1" : "ImN_Z01_1";
    const bool newRate = dialog.Option1[1].value();
    const double rate = dialog.ImNumber1[1].value();
    auto& g = w.vaSpread1;
    std::vector<Key> changed;
    {
        forms::BusyPointer busy;
        NoRedraw quiet(g);
        cases::OpenCaseDatabase list(s.szListDbPath);
        cases::CardRun run;
        auto& st = cases::caseState();
        forms::Form& card = rental ? cases::rentalCard().cardForm() : cases::developmentCard().cardForm();
        (rental ? st.NoSaveBeforeLoadS05 : st.NoSaveBeforeLoadZ01) = 1;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r, true);
            if (!k.empty() && caselist::flatCaseExists(list.db(), flat, k.name, k.number)) {
                // The load functions aren't given a key, so the name and number have to be on the
                // card before they are called.
                setCardText(card, texts, 0, k.name);
                setCardNumber(card, numbers, 0, k.number);
                // Set again before each load and each save, so that neither depends on a path left
                // by the calls in between.
                core::openFile().CurrentMdbPath = s.szListDbPath;
                int address = 0;
                if (rental) Sou_jirei::LoadS05();
                else Sou_jirei::LoadZ01(std::nullopt, s.DaikiboKbn, address);
                // The price date; the card finds the era's base year by its name.
                setCardText(card, texts, 1, dialog.ImText1[0].text());
                // The date is entered after the load, which would overwrite it, and before the
                // adjustment is calculated.
                setCardNumber(card, numbers, 1, dialog.ImNumber1[0].value());
                // Pairs of box indexes: the first takes the dialog's rate, the second holds the
                // calculated result. Rental has one pair, 3 and 4; development has three, for
                // example rate in 2 and result in 3.
                const std::vector<std::pair<int, int>> groups =
                    rental ? std::vector<std::pair<int, int>>{{3, 4}} : std::vector<std::pair<int, int>>{{2, 3}, {7, 8}, {12, 13}};
                const char* rates = rental ? "ImN_S05_3" : "ImN_Z01_5";
                if (newRate)
                    for (const auto& [monthly, result] : groups) setCardNumber(card, rates, monthly, rate);
                // First pass, made once the date and rates are in place, so that the result boxes
                // can be checked below.
                Sou_jirei::CalcJitenSyuusei(card, 1, 0);
                // A result of 0 is replaced by 100 before the card's own calculation runs; a
                // result such as 98.5 stays as it is. For development each of boxes 3, 8 and 13 is
                // checked by itself.
                for (const auto& [monthly, result] : groups)
                    if (cardValue(card, rates, result) == 0) setCardNumber(card, rates, result, 100);
                if (rental) SO_KEISAN::CalcS05Card("Qv_SO_S05");
                else Sou_jirei::CalcZouseiCost("Qv_SO_Z01");
                // The adjustment is run a second time after the card's calculation and before the
                // save, this time with 0 as its second argument.
                Sou_jirei::CalcJitenSyuusei(card, 0, 0);
                core::openFile().CurrentMdbPath = s.szListDbPath;
                if (rental) Sou_jirei::SaveS05();
                else Sou_jirei::SaveZ01();
                changed.push_back(k);
            }
            untick(g, r);
        }
    }
    // Shown after the inner scope has closed, so the pointer and the list redraw are already
    // restored while the message waits.
    forms::MsgBox("変換終了しました。", forms::vbInformation);
    reloadCallerAfterRun(w, changed);
}

}  // namespace

}  // namespace caselist::batch

namespace KAN_JireiIchiran {

using namespace caselist::batch;

namespace {

// The dialog, then the kind's walk: transaction kind 1-3, or flat kind 1 (rental) / 3 (development).
void runTimeRate(Window& w, int t, int flat) {
    // A nonzero t selects the transaction walk and flat is then ignored; with t at 0, flat selects
    // the walk.
    const std::string kind = state().szListKubun;
    KAN_JITENCNV dialog;
    dialog.Load();
    // The dialog stays loaded after it returns, because the walks read the chosen option, rate and
    // date straight from its controls. If it returns false no case is touched.
    const bool ok = dialog.Disp(kind);
    try {
        if (ok) {
            if (t) timeRateTransaction(w, t, dialog);
            else timeRateFlat(w, flat, dialog);
        }
    } catch (...) {
        // The dialog is unloaded on the failing path too, and the exception then goes on to the
        // caller.
        if (dialog.isLoaded()) dialog.Unload();
        throw;
    }
    if (dialog.isLoaded()) dialog.Unload();
}

}  // namespace

void BatchConvertTimeAdjustRateT01(Window& w) { runTimeRate(w, 1, 0); }
void BatchConvertTimeAdjustRateT02(Window& w) { runTimeRate(w, 2, 0); }
void BatchConvertTimeAdjustRateT03(Window& w) { runTimeRate(w, 3, 0); }
void BatchConvertTimeAdjustRateRental(Window& w) { runTimeRate(w, 0, 1); }
void BatchConvertTimeAdjustRateDevelopment(Window& w) { runTimeRate(w, 0, 3); }

// Chooses the walk by the kind of the current list. A kind without a time adjustment returns at
// once and skips the closing click.
void BatchConvertTimeAdjustRate(Window& w) {
    const std::string kind = state().szListKubun;
    const int t = transactionKind(kind);
    if (t == 1) BatchConvertTimeAdjustRateT01(w);
    else if (t == 2) BatchConvertTimeAdjustRateT02(w);
    else if (t == 3) BatchConvertTimeAdjustRateT03(w);
    else if (kind == "賃貸") BatchConvertTimeAdjustRateRental(w);
    else if (kind == "造成") BatchConvertTimeAdjustRateDevelopment(w);
    else return;
    // Runs for every kind handled above, also when the dialog was cancelled, because the walks
    // report nothing back.
    w.CSCmdBtn1_Click(1);
}

// --- direction-correction rows ----------------------------------------------------------------

namespace {

// Works on every matching case in the year's database of this kind, not on the ticked rows. It
// first collects the rows to delete and closes that database, then edits the cases one by one on
// the hidden card.
void cutDirection(Window& w, int kind) {
    const std::string card = kind == 1 ? "SO_T01_1" : kind == 2 ? "SO_T02_1" : "SO_T03_1";
    if (forms::MsgBox("全事例の標準化補正の方位補正をカットします。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    const std::string path = Sou_jirei::GetYearDataPath() + "/" + cases::transactionDatabaseFile(kind);
    if (!QvGlobal::FileExists(path)) return;
    // The rows of each case, highest first: a deletion moves the rows below it up, so deleting
    // from the bottom removes exactly the rows that hold the direction factor.
    std::map<std::pair<std::string, double>, std::set<long, std::greater<>>> rows;
    int count = 0;
    {
        cases::OpenCaseDatabase db(path);
        auto rs = db.db().openRecordset(
            "SELECT 管理名, 管理番号, 行番号 FROM SS実数テーブル WHERE フォーム名 = ? AND コントロール番号 = 0 AND 列番号 = 2 "
            "AND 値 = 1144",
            {card});
        for (; !rs.Eof(); rs.MoveNext()) {
            ++count;
            // Groups the hits by case, so a case with several such rows is loaded and saved once.
            // Null names become empty text, null numbers become 0, and so does a row number that
            // can't be converted.
            rows[{KELMAR::NullToText(rs[0].value()).toText(), KELMAR::NullToZero(rs[1].value()).toDouble()}].insert(
                text::wholeNumber<long>(KELMAR::NullToZero(rs[2].value()).toDouble()).value_or(0));
        }
    }
    std::vector<Key> changed;
    // The hidden cards are set up only when there is something to delete.
    if (!rows.empty()) {
        forms::BusyPointer busy;
        cases::CardRun run;
        auto& st = cases::caseState();
        int& background = kind == 1 ? st.BackgroundLoadT01 : kind == 2 ? st.BackgroundLoadT02 : st.BackgroundLoadT03;
        cases::TransactionCard& tc = cases::transactionCard(kind);
        for (const auto& [key, lines] : rows) {
            background = 1;
            cases::LoadTransactionCase(kind, key.first, key.second, "", false);
            // The set is sorted in descending order. With rows 2 and 5, row 5 goes first and row 2
            // is still in its place; the other way round, the former row 5 would have moved to 4.
            for (long line : lines) tc.DeleteHoseiRow(line);
            cases::SaveTransactionCase(kind, key.first, key.second);
            background = 0;
            changed.push_back({key.first, key.second});
        }
    }
    reloadCallerAfterRun(w, changed);
    if (count > 0) forms::MsgBox("該当事例" + std::to_string(count) + "件を処理しました！", forms::vbInformation);
    else forms::MsgBox("該当事例はありませんでした。", forms::vbInformation);
}

}  // namespace

void CutDirectionCorrectionT01(Window& w) { cutDirection(w, 1); }
void CutDirectionCorrectionT02(Window& w) { cutDirection(w, 2); }
void CutDirectionCorrectionT03(Window& w) { cutDirection(w, 3); }

// The kind follows from the card that opened the list, not from the list's own kind. For other
// callers nothing happens.
void CutDirectionCorrection(Window& w) {
    const std::string card = callerName(w);
    if (card == "SO_T01_1") CutDirectionCorrectionT01(w);
    else if (card == "SO_T02_1") CutDirectionCorrectionT02(w);
    else if (card == "SO_T03_1") CutDirectionCorrectionT03(w);
}

// --- lot-number cut ---------------------------------------------------------------------------

void SplitLocationT01(Window& w) {
    const std::string q = "選択されている事例の所在及び地番の[字・番地]をカットします。\r\nよろしいですか？"
                          "[はい] ・・・地番のみカット\r\n[いいえ] ・・小字＋地番をカット\r\n\r\nよろしいですか？";
    const int answer = forms::MsgBox(q, forms::vbYesNoCancel | forms::vbQuestion);
    if (answer == forms::vbCancel) return;
    // Yes gives mode 2, which the question describes as cutting the lot number only; No gives mode
    // 1, the small section name and the lot number. Cancel has already returned.
    const int mode = answer == forms::vbYes ? 2 : 1;
    const auto& s = state();
    core::openFile().CurrentMdbPath = s.szListDbPath;
    if (!QvGlobal::FileExists(s.szListDbPath)) return;
    auto& g = w.vaSpread1;
    int count = 0;
    std::vector<Key> changed;
    {
        forms::BusyPointer busy;
        NoRedraw quiet(g);
        cases::OpenCaseDatabase list(s.szListDbPath);
        cases::CardRun run;
        auto& st = cases::caseState();
        cases::TransactionCard& tc = cases::transactionCard(1);
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r);
            // The stored check keeps the save below from creating a deleted case again.
            if (!k.empty() && transactionCaseStored(list.db(), k)) {
                st.BackgroundLoadT01 = 1;
                cases::LoadTransactionCase(1, k.name, k.number, "", false);
                tc.ShozaiBunkatu(mode);
                cases::SaveTransactionCase(1, k.name, k.number);
                // Has to follow the save, since the row is filled from the database and would
                // otherwise show the location before the cut.
                reloadListRow(w, list.db(), r, k.name, k.number);
                st.BackgroundLoadT01 = 0;
                changed.push_back(k);
                // Counts only cases that were cut and saved; a ticked row whose case is gone
                // doesn't add to it.
                ++count;
            }
            untick(g, r);
        }
    }
    reloadCallerAfterRun(w, changed);
    if (count > 0) forms::MsgBox("変換終了しました。", forms::vbInformation);
    else forms::MsgBox("対象の行に印をつけてください！", forms::vbExclamation);
}

// Needs no hidden card: the location is read, cut and written back directly in the table, and no
// other column of the case changes.
void SplitLocationRental(Window& w) {
    if (forms::MsgBox("選択されている事例の所在及び地番の地番をカットします。\r\nよろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return;
    const auto& s = state();
    if (!QvGlobal::FileExists(s.szListDbPath)) return;
    auto& g = w.vaSpread1;
    int count = 0;
    std::vector<Key> changed;
    {
        cases::OpenCaseDatabase list(s.szListDbPath);
        dao::Database& db = list.db();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r, true);
            if (k.empty()) continue;  // passed over, still ticked
            auto rs = db.openRecordset("SELECT 所在地番 FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ?", {k.name, k.number});
            if (!rs.Eof()) {
                const std::string cut = KELMAR::StripLotNumber(KELMAR::NullToText(rs[0].value()).toText());
                // The recordset is closed before the same record is updated.
                rs.Close();
                db.execute("UPDATE 賃貸事例１ SET 所在地番 = ? WHERE 管理１ = ? AND 管理２ = ?", {cut, k.name, k.number});
                changed.push_back(k);
            }
            ++count;
            untick(g, r);
        }
    }
    // The rental card keeps what the user typed unless it shows a case that was cut: that case
    // comes back from the store.
    reloadCallerAfterRun(w, changed);
    if (count > 0) forms::MsgBox(std::to_string(count) + "件のデータを変換しました。", forms::vbInformation);
    else forms::MsgBox("対象データはありません。", forms::vbInformation);
    // The loop rewrites no list row itself, so the list is dealt with here, once all updates are
    // done.
    listByNameBox(w);
}

// Only these two calling cards have a lot-number cut; from another card the call does nothing.
void SplitLocation(Window& w) {
    const std::string card = callerName(w);
    if (card == "SO_T01_1") SplitLocationT01(w);
    else if (card == "Qv_SO_S05") SplitLocationRental(w);
}

}  // namespace KAN_JireiIchiran
