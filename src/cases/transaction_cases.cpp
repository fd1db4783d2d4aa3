/*
 * Moves a transaction case between the controls of its card and the case files, for the three
 * kinds of card. Loading reads the main row first, then empties and fills the card, recalculates
 * it, brings in the allocation sheet and notes what the card shows; saving writes row, controls
 * and sheet as one batch unit and notes again. SaveTransactionCaseIfChanged compares that note
 * with the card to decide whether to write. One field table drives both directions, so a column is
 * read and written through the same control. The functions share the current case keys and loading
 * flags in caseState, and the CurrentMdbPath of core::openFile.
 */
#include "cases/transaction_cases.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "cases/card_clear.h"
#include "cases/card_support.h"
#include "cases/card_transfer.h"
#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/transaction_card.h"
#include "cases/store_cards.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/frm_msg.h"
#include "core/base/paths.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace cases {

namespace {

// Whatever is not 1 or 2 counts as the golf course here, so callers run checkKind first.
const char* cardName(int kind) { return kind == 1 ? "SO_T01_1" : kind == 2 ? "SO_T02_1" : "SO_T03_1"; }

// The interface is not a base of forms::Form, so only a run-time cast can tell whether a given
// form also implements it.
bool isTransactionCard(forms::Form& f) { return dynamic_cast<TransactionCard*>(&f) != nullptr; }

// Guards the public functions: the choices by kind below take 3 as their last branch, so without
// this a kind of 0 or 4 would quietly work on the golf-course card and file.
void checkKind(int kind) {
    if (kind < 1 || kind > 3) throw std::out_of_range("transaction kind " + std::to_string(kind));
}

}  // namespace

const char* transactionKindLabel(int kind) {
    checkKind(kind);
    return kind == 1 ? kKindT01 : kind == 2 ? kKindT02 : kKindT03;
}

// The bare file name; loading without a path and saving both put the year data folder in front of
// it.
const char* transactionDatabaseFile(int kind) {
    checkKind(kind);
    return kind == 1 ? "SO_T01.MDB" : kind == 2 ? "SO_T02.MDB" : "SO_T03.MDB";
}

TransactionCard* loadedTransactionCard(int kind) {
    checkKind(kind);
    forms::Form* f = loadedStoreCard(cardName(kind), isTransactionCard);
    return f ? dynamic_cast<TransactionCard*>(f) : nullptr;
}

TransactionCard& transactionCard(int kind) {
    checkKind(kind);
    // A cast to a reference throws std::bad_cast where the pointer form would give null, so the
    // caller never has to test the result.
    return dynamic_cast<TransactionCard&>(storeCardForm(cardName(kind), isTransactionCard, "取引事例カード"));
}

void releaseTransactionCards() { releaseStoreCards(); }

namespace {

// Where a field of 主テーブル lives on the card.
enum class Ctl { CaseNameText, CaseNumber, Text, Number, Check };

// Ties one column of the main table to one control. The Ctl value chooses the control name (ImT1,
// ImN1, ImText1, ImNumber1 or Check1) and index is the place in that control array, not the
// column's position.
struct MainField {
    const char* field;
    Ctl ctl;
    int index;
    unsigned kinds;  // bit 1 general, 2 large factory, 4 golf course
};

// Sums of the kind bits: kNoLarge is 5 and kNoGolf is 3. A column whose mask lacks the kind is
// neither read from nor written to that kind's file.
constexpr unsigned kAll = 7, kNoLarge = 1 | 4, kNoGolf = 1 | 2;

// The fields after 管理名, 管理番号 and 土地区分, in the table's order.
const MainField kMainFields[] = {
    {"事例名", Ctl::CaseNameText, 1, kAll},  {"事例番号", Ctl::CaseNumber, 1, kAll},
    {"所在", Ctl::Text, 2, kAll},            {"種別", Ctl::Text, 3, kAll},
    {"種別混在", Ctl::Text, 4, kAll},        {"種別見込地", Ctl::Text, 5, kNoLarge},
    {"種別その他", Ctl::Text, 6, kAll},      {"取引年号", Ctl::Text, 8, kAll},
    {"取引年", Ctl::Number, 2, kAll},        {"取引月", Ctl::Number, 3, kAll},
    {"取引日", Ctl::Number, 4, kAll},        {"土地規模", Ctl::Number, 10, kAll},
    {"土地単価", Ctl::Number, 7, kAll},      {"土地取引価格", Ctl::Number, 29, kAll},
    {"土地事情補正", Ctl::Number, 30, kAll}, {"土地時点修正", Ctl::Number, 31, kAll},
    {"土地建付減価", Ctl::Number, 32, kAll}, {"土地建付ハイホン", Ctl::Check, 0, kAll},
    {"土地標準化補正", Ctl::Number, 33, kAll}, {"土地推定価格", Ctl::Number, 34, kAll},
    {"借地取引価格", Ctl::Number, 41, kNoGolf}, {"借地事情補正", Ctl::Number, 40, kNoGolf},
    {"借地時点修正", Ctl::Number, 39, kNoGolf}, {"借地個別条件", Ctl::Number, 38, kNoGolf},
    {"借地借地条件", Ctl::Number, 37, kNoGolf}, {"借地推定価格", Ctl::Number, 36, kNoGolf},
};

// Kind n tests bit n-1. For kind 3 the bit is 4: kAll (7) contains it, while kNoGolf (3) does not,
// so the leasehold columns are skipped for the golf course.
bool hasField(const MainField& f, int kind) { return (f.kinds & (1u << (kind - 1))) != 0; }

// Gives nullptr when the form has no such control or has one of another type. The setters below
// then do nothing and the getters return an empty text or 0, so the three cards need not carry
// identical controls.
template <class T>
T* control(forms::Form& form, const char* name, int index) {
    return dynamic_cast<T*>(form.find(name, index));
}

forms::TextBox* textBox(forms::Form& f, const char* name, int index) { return control<forms::TextBox>(f, name, index); }
forms::NumberBox* numberBox(forms::Form& f, const char* name, int index) {
    return control<forms::NumberBox>(f, name, index);
}

void setText(forms::Form& f, const char* name, int index, const std::string& v) {
    if (auto* t = textBox(f, name, index)) t->setText(v);
}
void setNumber(forms::Form& f, const char* name, int index, double v) {
    if (auto* n = numberBox(f, name, index)) n->setValue(v);
}
std::string textOf(forms::Form& f, const char* name, int index) {
    auto* t = textBox(f, name, index);
    return t ? t->text() : std::string();
}
double numberOf(forms::Form& f, const char* name, int index) {
    auto* n = numberBox(f, name, index);
    return n ? n->value() : 0.0;
}

// Returns a reference into the shared state, so assigning to the result changes which case is
// current.
CaseKey& currentCase(int kind) {
    auto& st = caseState();
    return kind == 1 ? st.CurrentCaseT01 : kind == 2 ? st.CurrentCaseT02 : st.CurrentCaseT03;
}
// What each kind's card showed as its case was loaded (or emptied for a new one), under its key.
struct ShownCase {
    std::string name;
    double number = 0;
    std::string values;
};
// Keyed by kind. A kind without an entry counts as changed, so SaveTransactionCaseIfChanged goes
// on to save it.
std::map<int, ShownCase>& shownCases() {
    static std::map<int, ShownCase> shown;
    return shown;
}
// Joins the values of card, supplement and allocation sheet into one text, so a change in one of
// them makes it differ. Forms the card does not have are skipped.
std::string shownValuesOf(int kind) {
    TransactionCard& tc = transactionCard(kind);
    std::string values = ShownValues(tc.cardForm());
    if (forms::Form* s = tc.supplementForm()) values += ShownValues(*s);
    if (forms::Form* a = tc.allocationForm()) values += ShownValues(*a);
    return values;
}
// Call this only after the recalculation and the allocation sheet are through; otherwise the
// figures they fill in would later look like changes made by the user.
void noteCaseShown(int kind, const std::string& caseName, double caseNumber) {
    shownCases()[kind] = {caseName, caseNumber, shownValuesOf(kind)};
}

// A reference, because LoadingGuard keeps it to lower the same flag again when it ends.
bool& cardLoading(int kind) {
    auto& st = caseState();
    return kind == 1 ? st.CardLoadingT01 : kind == 2 ? st.CardLoadingT02 : st.CardLoadingT03;
}
int backgroundLoad(int kind) {
    const auto& st = caseState();
    return kind == 1 ? st.BackgroundLoadT01 : kind == 2 ? st.BackgroundLoadT02 : st.BackgroundLoadT03;
}

// CardLoadingT0n is true, and the card and its supplement are loading, exactly while this lives.
class LoadingGuard {
public:
    // The loading records are built before the flag goes up, so if one of them throws, the flag
    // stays down even though the destructor does not run.
    LoadingGuard(int kind, forms::Form& card, forms::Form* supplement)
        : flag_(cardLoading(kind)), card_(card), supplement_(supplement ? std::make_unique<forms::Form::LoadingRecord>(*supplement) : nullptr) {
        flag_ = true;
    }
    // Sets false instead of restoring an earlier value, so guards of the same kind must not be
    // nested: the inner one would end the loading state for the outer one. The flag falls before
    // the forms' loading records end.
    ~LoadingGuard() { flag_ = false; }
    // A copy would lower the flag when it is destroyed, while the original is still loading.
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    bool& flag_;
    forms::Form::LoadingRecord card_;
    std::unique_ptr<forms::Form::LoadingRecord> supplement_;
};

using Row = std::map<std::string, dao::Variant>;

// The case's 主テーブル row with every field of the kind, or nothing when the case is missing.
std::optional<Row> readMainRow(dao::Database& db, int kind, const std::string& caseName, double caseNumber) {
    // The key compares as IDX1 does (width and letter case aside).
    auto rs = db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {caseName, caseNumber});
    if (rs.Eof()) return std::nullopt;
    Row row;
    // These three are not in kMainFields: two form the key and the land class lives in option
    // buttons, so LoadTransactionCase places them itself.
    for (const char* f : {"管理名", "管理番号", "土地区分"}) row[f] = rs[f].value();
    for (const MainField& f : kMainFields)
        if (hasField(f, kind)) row[f.field] = rs[f.field].value();
    return row;
}

// row.at throws for an absent column, so the row must come from readMainRow with the same kind;
// both use hasField to choose the columns. Null becomes an empty text or 0 on the way to the
// control.
void putMainFields(forms::Form& card, int kind, const Row& row) {
    for (const MainField& f : kMainFields) {
        if (!hasField(f, kind)) continue;
        const dao::Variant& v = row.at(f.field);
        switch (f.ctl) {
        case Ctl::CaseNameText: setText(card, "ImT1", f.index, KELMAR::NullToText(v).toText()); break;
        case Ctl::CaseNumber: setNumber(card, "ImN1", f.index, KELMAR::NullToZero(v).toDouble()); break;
        case Ctl::Text: setText(card, "ImText1", f.index, KELMAR::NullToText(v).toText()); break;
        case Ctl::Number: setNumber(card, "ImNumber1", f.index, KELMAR::NullToZero(v).toDouble()); break;
        // A stored number that gives no int sets the box to 0.
        case Ctl::Check:
            if (auto* c = control<forms::CheckBox>(card, "Check1", f.index))
                c->setValue(text::wholeNumber<int>(KELMAR::NullToZero(v).toDouble()).value_or(0));
            break;
        }
    }
}

// The way back of putMainFields, used for saving; a new Ctl value needs a branch in both.
dao::Variant fieldValue(forms::Form& card, const MainField& f) {
    switch (f.ctl) {
    case Ctl::CaseNameText: return textOf(card, "ImT1", f.index);
    case Ctl::CaseNumber: return numberOf(card, "ImN1", f.index);
    case Ctl::Text: return textOf(card, "ImText1", f.index);
    case Ctl::Number: {
        auto* n = numberBox(card, "ImNumber1", f.index);
        // An empty number box is stored as Null, which keeps it apart from an entered 0. The case
        // number above has no such distinction and is stored as 0.
        if (!n || n->isNull()) return dao::Null;
        return n->value();
    }
    case Ctl::Check: {
        auto* c = control<forms::CheckBox>(card, "Check1", f.index);
        return c ? c->value() : 0;
    }
    }
    // Every Ctl value returns inside the switch; this gives the function a result for the path
    // after it.
    return dao::Null;
}

void setOption(forms::Form& card, int index, bool on) {
    if (auto* o = control<forms::OptionButton>(card, "Option1", index)) o->setValue(on);
}
bool optionOn(forms::Form& card, int index) {
    auto* o = control<forms::OptionButton>(card, "Option1", index);
    return o && o->value();
}

// Option buttons 0 to 2 stand for classes 1 to 3, and the first one that is on wins: button 1 on
// gives 2. With none on, the golf course gives 4 and the other kinds 0.
double landClassOf(forms::Form& card, int kind) {
    for (int i = 0; i < 3; ++i)
        if (optionOn(card, i)) return i + 1;
    return kind == 3 ? 4 : 0;
}

// Index 1 holds the case's own name and number, while index 0 holds the key that putKey writes.
// The supplement repeats both, so it has to be refreshed whenever the card's pair changes.
void copyCaseNumberToSupplement(forms::Form& card, forms::Form* supplement) {
    if (!supplement) return;
    setText(*supplement, "ImT1", 1, textOf(card, "ImT1", 1));
    setNumber(*supplement, "ImN1", 1, numberOf(card, "ImN1", 1));
}

// Accepts a null form, so callers can pass the supplement without asking whether the card has one.
void putKey(forms::Form* form, const std::string& caseName, double caseNumber) {
    if (!form) return;
    setText(*form, "ImT1", 0, caseName);
    setNumber(*form, "ImN1", 0, caseNumber);
}

// The two answers described in the text match the branches of LoadTransactionCase: yes keeps the
// contents and clears the case number, anything else empties the card.
std::string missingCaseQuestion(const std::string& caseName, double caseNumber) {
    const std::string crlf = "\r\n";
    return caseName + "－" + PRINT_V7::FormatPattern(caseNumber, "######") +
           "のデータは存在しません！　このデータを編集しますか？" + crlf + crlf +
           "［はい］現在の内容はクリアせず、新規に独自事例を作成する。" + crlf + "　※事例番号はクリアされます。" + crlf +
           "［いいえ］全項目をクリアし、新規に独自事例を作成する。" + crlf + crlf +
           "※管理番号のみを変更したい場合は、メニューバーの［管理番号置換］にて変換をしてください。";
}

// The allocation database for the kind, for example SO_T02_DENTAKU.MDB for kind 2.
std::string allocationFile(int kind) { return "SO_T0" + std::to_string(kind) + "_DENTAKU.MDB"; }

}  // namespace

// Holds the loading state of the kind while both forms are cleared. The key flag is passed on
// unchanged to both.
void ClearTransactionCard(int kind, forms::Form& card, forms::Form* supplement, int keyFlag) {
    checkKind(kind);
    LoadingGuard loading(kind, card, supplement);
    Sou_jirei::ClearCardForm(card, keyFlag);
    if (supplement) Sou_jirei::ClearCardForm(*supplement, keyFlag);
}

// A key that IsNoKey rejects returns before anything changes. An empty path means the kind's file
// in the year data folder. A missing file is treated like a missing case: the question is asked if
// ask is set, and the card becomes a new case.
void LoadTransactionCase(int kind, const std::string& caseName, double caseNumber, const std::string& path, bool ask) {
    checkKind(kind);
    if (IsNoKey(caseName, caseNumber)) return;
    currentCase(kind) = {caseName, caseNumber};
    auto& open = core::openFile();
    open.CurrentMdbPath = path.empty() ? Sou_jirei::GetYearDataPath() + "/" + transactionDatabaseFile(kind) : path;
    const std::string dbPath = open.CurrentMdbPath;
    // Taken from the case file's own path, so a case loaded from another folder also brings the
    // allocation sheet from that folder.
    const std::string sourceFolder = mdlFileOperaiotn::GetFolderPart(dbPath);

    TransactionCard& tc = transactionCard(kind);
    forms::Form& card = tc.cardForm();
    forms::Form* supplement = tc.supplementForm();

    // The case is read whole before the card changes, so a file that cannot be read leaves it as it was.
    std::optional<Row> row;
    // Held by pointer because the file stays open after the row is read, for the control values,
    // and is then closed before the card is recalculated.
    std::unique_ptr<OpenCaseDatabase> db;
    if (QvGlobal::FileExists(dbPath)) {
        try {
            db = std::make_unique<OpenCaseDatabase>(dbPath);
            row = readMainRow(db->db(), kind, caseName, caseNumber);
        } catch (...) {
            rethrowCaseFileError(dbPath, "を読み込めません。");
        }
    }

    if (row) {
        // The card emptied for the case read (its handlers run) and filled with it (they do not):
        // what was typed for the case shown before gives way.
        forms::Form::ShowingRecord emptied(card);
        std::optional<forms::Form::ShowingRecord> emptiedSupplement;
        if (supplement) emptiedSupplement.emplace(*supplement);
        // ClearTransactionCard would not do here, since it holds the loading state while it
        // clears.
        Sou_jirei::ClearCardForm(card, 1);
        if (supplement) Sou_jirei::ClearCardForm(*supplement, 1);
        // Lives until the return below, so the recalculation and the loading of the allocation
        // sheet also run in the loading state.
        LoadingGuard loading(kind, card, supplement);
        // The key as the file spells it (lookups ignore width and letter case).
        const std::string storedName = KELMAR::NullToText(row->at("管理名")).toText();
        const double storedNumber = KELMAR::NullToZero(row->at("管理番号")).toDouble();
        // Replaces the key as it was asked for, so that current case, key boxes and the note of
        // shown values carry one spelling; the check before a save compares names exactly.
        currentCase(kind) = {storedName, storedNumber};
        putKey(&card, storedName, storedNumber);
        const int landClass = text::wholeNumber<int>(KELMAR::NullToZero(row->at("土地区分")).toDouble()).value_or(0);
        if (kind != 3) {
            // All three go off first, so a class of 0 or one outside 1 to 3 leaves no button on.
            // Class 2 turns on button 1.
            for (int i = 0; i < 3; ++i) setOption(card, i, false);
            if (landClass >= 1 && landClass <= 3) setOption(card, landClass - 1, true);
        } else if (landClass != 0) {
            // The golf course's class 4 means button 3. A card without that button is left alone
            // by setOption, and landClassOf still gives 4 when no earlier button is on.
            setOption(card, landClass - 1, true);
        }
        putMainFields(card, kind, *row);
        std::string formName;
        Sou_jirei::GetFormControls(db->db(), card, storedName, storedNumber, formName);
        if (supplement) {
            // Emptied again so that the supplement's call starts as the card's did.
            formName.clear();
            Sou_jirei::GetFormControls(db->db(), *supplement, storedName, storedNumber, formName);
        }
        // Comes after the stored controls are put back, so the key set here stands whatever those
        // controls held.
        putKey(supplement, storedName, storedNumber);
        copyCaseNumberToSupplement(card, supplement);
        db.reset();

        // Needs the main fields and the stored controls in place, as it works from what the card
        // holds.
        tc.recalculate();
        // Background and batch loads do without the map pictures.
        if (backgroundLoad(kind) != 1 && core::session().BatchRunning != 1)
            Sou_jirei::LoadCardMapImages(card, storedName, storedNumber);
        // From here CurrentMdbPath names the allocation file and no longer the case file.
        open.CurrentMdbPath = sourceFolder + "/" + allocationFile(kind);
        tc.loadAllocationSheet(open.CurrentMdbPath);
        Sou_jirei::MarkCaseNameFields(transactionKindLabel(kind));
        // Under the key the card is now saved under.
        noteCaseShown(kind, storedName, storedNumber);
        return;
    }
    db.reset();

    // Without ask no box opens and the card is emptied, as if the answer had been no.
    const bool keep = ask && forms::MsgBox(missingCaseQuestion(caseName, caseNumber),
                                           forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
    if (keep) {
        // The card becomes a new case of its own: only the case's own number goes.
        setText(card, "ImT1", 1, "");
        setNumber(card, "ImN1", 1, 0);
        copyCaseNumberToSupplement(card, supplement);
        Sou_jirei::ClearCardMapImages(card);
        Sou_jirei::MarkCaseNameFields(transactionKindLabel(kind));
        putKey(supplement, caseName, caseNumber);
        // What the card holds is to be the new case's: it is saved as the card is left.
        shownCases().erase(kind);
    } else {
        // Clears with key flag 0, where a case that was found clears with 1.
        ClearTransactionCard(kind, card, supplement, 0);
        putKey(supplement, caseName, caseNumber);
        copyCaseNumberToSupplement(card, supplement);
        // An emptied card becomes a case once something is typed into it.
        noteCaseShown(kind, caseName, caseNumber);
    }
}

// Returns NoKey for an unusable key, or the answer of confirmOverwrite when that is not Saved; in
// both cases the case's row and sheet are not written. File errors leave as exceptions.
SaveResult SaveTransactionCase(int kind, const std::string& caseName, double caseNumber, std::optional<int> ask) {
    checkKind(kind);
    if (IsNoKey(caseName, caseNumber)) return SaveResult::NoKey;
    auto& open = core::openFile();
    open.CurrentMdbPath = Sou_jirei::GetYearDataPath() + "/" + transactionDatabaseFile(kind);
    const std::string path = open.CurrentMdbPath;
    TransactionCard& tc = transactionCard(kind);
    forms::Form& card = tc.cardForm();
    forms::Form* supplement = tc.supplementForm();

    // The card and its allocation sheet land in their two files together or not at all: one unit of
    // a batch (the caller's, else one of its own committed here), so a failure or a kill at any
    // write leaves both as they were.
    std::optional<dao::WriteBatch> own;
    // With a batch already active, the commit is left to the caller that opened it.
    if (!dao::writeBatchActive()) own.emplace();
    const char* const notSaved = "に保存できません。この事例は事例カードも配分法計算表も保存前のままです。";
    // Names the file being worked on, so that an error reports the right one; it moves on to the
    // allocation file once the case file is written.
    std::string failing = path;
    try {
        if (!QvGlobal::FileExists(path)) {
            if (kind == 1) Sou_jirei::CreateT01Database(path);
            else if (kind == 2) Sou_jirei::CreateT02Database(path);
            else Sou_jirei::CreateT03Database(path);
        }
        OpenCaseDatabase db(path);
        const bool exists =
            !db.db().openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {caseName, caseNumber}).Eof();
        // Saved means go ahead here. Any other answer leaves before the unit begins, and a batch
        // opened above ends uncommitted.
        if (const SaveResult r = confirmOverwrite({caseName, caseNumber}, exists, ask); r != SaveResult::Saved) return r;

        // Spans the writes to both files. An exception skips keep, so the unit ends unkept; being
        // declared after db, it also ends before the database object does.
        dao::BatchUnit unit;
        {
            // Has its own block so that the case file's transaction is finished before the
            // allocation sheet is saved.
            store::Transaction transaction(db.db());
            auto rs = db.db().openTable("主テーブル", "IDX1");
            // Finds the row to overwrite, or shows that a new one is needed. The index ignores
            // width and letter case, so the row found may spell its name differently; writing the
            // key below gives it the caller's spelling.
            rs.Seek("=", {caseName, caseNumber});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["管理名"] = caseName;
            rs["管理番号"] = caseNumber;
            rs["土地区分"] = landClassOf(card, kind);
            for (const MainField& f : kMainFields)
                if (hasField(f, kind)) rs[f.field] = fieldValue(card, f);
            rs.Update();
            // Stores the control values under the same key, inside the same transaction as the
            // main row, so the two cannot part.
            PutFormControls(db.db(), card, caseName, caseNumber);
            if (supplement) PutFormControls(db.db(), *supplement, caseName, caseNumber);
            transaction.commit();
        }
        failing = Sou_jirei::GetYearDataPath() + "/" + allocationFile(kind);
        tc.saveAllocationSheet(caseName, caseNumber);
        unit.keep();
    } catch (...) {
        rethrowCaseFileError(failing, notSaved);
    }
    // Runs only for a batch opened here, and after the block above has ended, so the database
    // object is already gone.
    if (own) {
        try {
            own->commit();
        } catch (const dao::DaoError& e) {
            // The batch's failure names the file that refused.
            throw forms::NumberedError(e.number(), std::string("事例データ「") + transactionDatabaseFile(kind) + "」と「" +
                                                       allocationFile(kind) + "」" + notSaved + e.description());
        }
    }
    // Makes the saved state the new basis for comparison: a second SaveTransactionCaseIfChanged
    // without edits writes nothing.
    noteCaseShown(kind, caseName, caseNumber);
    return SaveResult::Saved;
}

// Returns Saved without touching a file when nothing changed. Any doubt leads to a save: no note
// for the kind, another current case, or a note under another key. An unusable key also gets past
// the check, and SaveTransactionCase then answers NoKey.
SaveResult SaveTransactionCaseIfChanged(int kind, const std::string& caseName, double caseNumber) {
    checkKind(kind);
    const auto shown = shownCases().find(kind);
    // The case still the card's (not one deleted or emptied since), showing what it showed.
    if (!IsNoKey(caseName, caseNumber) && currentCase(kind) == CaseKey{caseName, caseNumber} && shown != shownCases().end() &&
        shown->second.name == caseName && shown->second.number == caseNumber && shown->second.values == shownValuesOf(kind))
        return SaveResult::Saved;
    // The card's arithmetic follows a box as it is left: a figure a command or the window's closing
    // took, or a unit price a rounding setting worked out, has not been followed yet. The case is
    // stored as the card works it out, which is what it shows when it is opened again.
    transactionCard(kind).recalculate();
    return SaveTransactionCase(kind, caseName, caseNumber);
}

}  // namespace cases

namespace Sou_jirei {

// This and the five functions after it only fix the kind; all rules are those of the shared load
// and save.
void LoadT01(const std::string& n, double no, const std::string& path, bool ask) {
    cases::LoadTransactionCase(1, n, no, path, ask);
}
void LoadT02(const std::string& n, double no, const std::string& path, bool ask) {
    cases::LoadTransactionCase(2, n, no, path, ask);
}
void LoadT03(const std::string& n, double no, const std::string& path, bool ask) {
    cases::LoadTransactionCase(3, n, no, path, ask);
}
cases::SaveResult SaveT01(const std::string& n, double no, std::optional<int> ask) {
    return cases::SaveTransactionCase(1, n, no, ask);
}
cases::SaveResult SaveT02(const std::string& n, double no, std::optional<int> ask) {
    return cases::SaveTransactionCase(2, n, no, ask);
}
cases::SaveResult SaveT03(const std::string& n, double no, std::optional<int> ask) {
    return cases::SaveTransactionCase(3, n, no, ask);
}

// Shows the two map pictures of a case. Errors in clearing, reading or showing are swallowed, so a
// damaged picture or map file does not stop the case from loading.
void LoadCardMapImages(forms::Form& card, const std::string& caseName, double caseNumber) {
    try {
        // Comes before the early returns, so the previous case's pictures are cleared even when
        // this case has none.
        ClearCardMapImages(card);
    } catch (...) {
    }
    const std::string& name = card.name();
    // The map file is shared by five kinds of card, so the kind is the first part of its key. A
    // card of another name ends here.
    const char* kind = name == "SO_T01_1"    ? cases::kKindT01
                       : name == "SO_T02_1"  ? cases::kKindT02
                       : name == "SO_T03_1"  ? cases::kKindT03
                       : name == "Qv_SO_S05" ? "賃貸"
                       : name == "Qv_SO_Z01" ? "造成"
                                             : nullptr;
    if (!kind) return;
    const std::string folder = GetYearDataPath();
    const std::string mapPath = folder + "/SO_MAP.MDB";
    if (!QvGlobal::FileExists(mapPath)) return;
    std::string captions[2];
    try {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, mapPath)) {
            {
                // The inner block ends the recordset before the database is closed.
                auto rs = db.openTable("図形１", "IDX1");
                rs.Seek("=", {kind, caseName, caseNumber, 0});
                if (!rs.NoMatch()) {
                    // Null gives an empty caption, which below means that there is no picture.
                    captions[0] = KELMAR::NullToText(rs["位置図"].value()).toText();
                    captions[1] = KELMAR::NullToText(rs["地形図"].value()).toText();
                }
            }
            KELMAR::CloseDatabase(db);
        }
    } catch (...) {
    }
    const char* labels[2] = {"J_Map1", "J_Map2"};
    for (int i = 0; i < 2; ++i) {
        // One try for each picture, so a failure with the first still lets the second appear.
        try {
            // Set even when the caption is empty, which blanks the text left by an earlier case.
            if (auto* label = card.find(labels[i])) label->setCaption(captions[i]);
            if (captions[i].empty()) continue;
            const std::string file = folder + "/" + captions[i];
            // A file of image type 0 is not handed to ShowCardMapImage at all. For such a file, or
            // when that call gives 0, the panel is made visible instead.
            if (mdlFileOperaiotn::GetImageType(file) != 0 && ShowCardMapImage(card, i, file) != 0) continue;
            if (auto* panel = card.find("SSPanel1", i)) panel->setVisible(true);
        } catch (...) {
        }
    }
}

}  // namespace Sou_jirei
