// The copy run of the exchange wizard: the marked rows of the list, one at a time, loaded or converted
// onto the hidden cards of a CardRun and saved into the open valuation file, with their drawings.
#include "exchange/cards/KAN_WizCRD.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "cases/card_clear.h"
#include "cases/case_db.h"
#include "cases/case_state.h"
#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_cards.h"
#include "cases/published_cases.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "cases/development/case_map_images.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/print_v7_number.h"
#include "core/db/save_failure.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "store/aux_databases.h"
#include "upgrade/data_upgrades.h"
#include "platform/shell/files.h"

namespace exchange::cards {

namespace fs = std::filesystem;

namespace {

bool isMarked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

int transactionKindOf(const std::string& kind) {
    if (kind == "取引事例(一般の標準地)") return 1;
    if (kind == "取引事例(大規模工場用地)") return 2;
    if (kind == "取引事例(ゴルフ場用地)") return 3;
    return 0;
}

int publishedKindOf(const std::string& kind) {
    if (kind == "(一般)公示地・基準地カード(住宅地・商業地)") return 1;
    if (kind == "(一般)公示地・基準地カード(工業地)") return 2;
    if (kind == "(大規模工業用地)公示地・基準地カード") return 3;
    if (kind == "(ゴルフ場用地)公示地・基準地カード") return 4;
    return 0;
}

// The current keys of a kind, picked without a conditional expression: a braced assignment through
// one was seen to write the wrong object with this compiler.
cases::CaseKey& transactionKey(cases::CaseState& state, int kind) {
    if (kind == 1) return state.CurrentCaseT01;
    if (kind == 2) return state.CurrentCaseT02;
    return state.CurrentCaseT03;
}

cases::CaseKey& publishedKey(cases::CaseState& state, int kind) {
    if (kind == 1) return state.CurrentCaseK01;
    if (kind == 2) return state.CurrentCaseK02;
    if (kind == 3) return state.CurrentCaseK03;
    return state.CurrentCaseK04;
}

// The user's card of a kind: its form, its key boxes and the kind's current key (the case it has open).
struct KeyedCard {
    std::string form;
    const char* textArray;
    const char* numberArray;
    cases::CaseKey* current;
};

std::optional<KeyedCard> keyedCardOf(const std::string& kind, cases::CaseState& state) {
    if (const int t = transactionKindOf(kind)) return KeyedCard{"SO_T0" + std::to_string(t) + "_1", "ImT1", "ImN1", &transactionKey(state, t)};
    if (const int k = publishedKindOf(kind)) return KeyedCard{"SO_K0" + std::to_string(k) + "_1", "ImT1", "ImN1", &publishedKey(state, k)};
    if (kind == "造成") return KeyedCard{"Qv_SO_Z01", "ImT_Z01_1", "ImN_Z01_1", &state.CurrentCaseZ01};
    if (kind == "(新書式)純収益算定・直接法") return KeyedCard{"Qv_SO_S01", "ImT_S01_1", "ImN_S01_1", &state.CurrentCaseS01};
    if (kind == "賃貸") return KeyedCard{"Qv_SO_S05", "ImT_S05_1", "ImN_S05_1", &state.CurrentCaseS05};
    return std::nullopt;
}

cases::CaseKey shownKey(forms::Form& card, const char* textArray, const char* numberArray) {
    auto* t = dynamic_cast<forms::TextBox*>(card.find(textArray, 0));
    auto* n = dynamic_cast<forms::NumberBox*>(card.find(numberArray, 0));
    return {t ? t->text() : std::string(), n ? n->value() : 0.0};
}

// Keys compare as the store's look-up does, without regard to case or width.
bool keyAmong(const std::vector<cases::CaseKey>& keys, const cases::CaseKey& key) {
    if (key.isNoKey()) return false;
    for (const cases::CaseKey& k : keys)
        if (k.number == key.number && dao::compareJapanese(k.name, key.name) == 0) return true;
    return false;
}

std::string keyLabel(const cases::CaseKey& key) { return key.name + "－" + PRINT_V7::FormatPattern(key.number, "######"); }

void setKeyBoxes(forms::Form& card, const std::string& textArray, const std::string& numberArray, const cases::CaseKey& key) {
    if (auto* t = dynamic_cast<forms::TextBox*>(card.find(textArray, 0))) t->setText(key.name);
    if (auto* n = dynamic_cast<forms::NumberBox*>(card.find(numberArray, 0))) n->setValue(key.number);
}

// A case key's place in the database: the row exists.
bool caseExists(const std::string& path, const std::string& table, const std::string& nameField, const std::string& numberField,
                const cases::CaseKey& key) {
    if (!QvGlobal::FileExists(path)) return false;
    cases::OpenCaseDatabase open(path);
    auto rs = open.db().openRecordset("SELECT COUNT(*) FROM " + table + " WHERE " + nameField + " = ? AND " + numberField + " = ?",
                                      {dao::Variant(key.name), dao::Variant(key.number)});
    return !rs.Eof() && rs[0].toDouble() > 0;
}

// The tables each source kind is read from; a source database without them is refused before any
// row is copied.
std::vector<std::string> SourceTables(const std::string& sourceKind) {
    if (sourceKind == "取引事例(一般の標準地)" || sourceKind == "(一般)公示地・基準地カード(住宅地・商業地)")
        return {"主テーブル", "文字テーブル"};
    if (sourceKind == "取引事例(公示)" || sourceKind == "取引事例(調査)") return {"取引宅地１", "取引宅地２"};
    if (sourceKind == "賃貸事例(公示)" || sourceKind == "賃貸事例(調査)") return {"賃貸事例１", "賃貸事例２", "賃貸事例３"};
    return {};
}

void checkSourceTables(dao::Database& db, const std::string& sourceKind, const std::string& path) {
    const std::vector<std::string> present = db.tableNames();
    for (const std::string& t : SourceTables(sourceKind)) {
        bool found = false;
        for (const std::string& p : present) found = found || p == t;
        if (!found) throw forms::NumberedError(5, "取込元のファイル '" + path + "' に「" + t + "」がありません。");
    }
}

}  // namespace

// Every row saves under its list key. A card the user has open on one of those keys would lose what
// is typed there if it were emptied after the run, and would save its older values over the copied
// case if it were not: such a run is refused before anything is written, the card as it was.
bool KAN_WizCRD::CheckCardsOfCopiedCases() {
    const auto target = keyedCardOf(KindCaption, cases::caseState());
    if (!target) return true;
    std::vector<cases::CaseKey> rows;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (isMarked(vaSpread1, r)) rows.push_back({vaSpread1.GetText(2, r), QvGlobal::LeadingNumber(vaSpread1.GetText(3, r))});
    for (forms::Form* card : forms::loadedForms()) {
        if (!QvGlobal::TextEqualsIgnoreCase(card->name(), target->form) || cases::isStoreCard(*card)) continue;
        const cases::CaseKey shown = shownKey(*card, target->textArray, target->numberArray);
        const bool showing = keyAmong(rows, shown);
        if (!showing && !keyAmong(rows, *target->current)) continue;
        const std::string caption = card->caption().empty() ? KindCaption : card->caption();
        forms::MsgBox("「" + caption + "」に複写する事例（" + keyLabel(showing ? shown : *target->current) + "）が" +
                          (showing ? "表示されています。" : "開かれています。") +
                          "何も複写していません。\nカードを保存してクリアするか閉じてから、もう一度実行してください。",
                      forms::vbExclamation);
        return false;
    }
    return true;
}

void KAN_WizCRD::COPY_START() {
    const std::string sourceKind = GetSourceKind();
    processed_ = 0;
    written_.clear();
    stopped_ = false;
    CSMeter1.setValue(0);
    CSMeter1.setVisible(true);
    int count = 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) count += isMarked(vaSpread1, r) ? 1 : 0;
    if (count == 0) return;
    CSMeter1.setRange(0, count);
    auto& session = core::session();
    session.BatchRunning = 0;
    if (!ConvertWorkCopy()) {
        noteFailure(kWorkCopyFailed);
        return;
    }
    const std::string path = SourceFolder + SourceFileName;
    core::openFile().CurrentMdbPath = path;
    if (!QvGlobal::FileExists(path)) {
        noteFailure("取込元のファイル '" + path + "' が存在しません。");
        return;
    }
    struct End {
        KAN_WizCRD& w;
        ~End() {
            // Every loop writes into the caller's kind only.
            w.ResetCardsAfterCopy(w.KindCaption);
            core::session().BatchRunning = 0;
            w.SetStatusText("");
        }
    };
    {
        // Made before the run, so it resets the user's cards and keys once the run has given them back.
        End end{*this};
        // The cards of the run are hidden buffers: the user's open card never shows a half-copied case.
        cases::CardRun run;
        try {
            if (sourceKind == KindCaption) CopySameKind();
            else if (isOlderLayout(sourceKind)) CopyOlderSystemCases();
            else CopyCrossKind();
        } catch (const forms::CancelledError&) {
            requestStop();
        } catch (const core::SaveError& e) {
            noteFailure(core::StoppedRunText(e, processed_, "データ") + "\n\n保存できなかった事例には印が残っています。");
        } catch (const std::exception& e) {
            noteFailure(e.what());
        }
    }
    if (processed_ > 0) noteWritten(PRINT_V7::FormatPattern(processed_, "###0") + "件の事例（" + TargetFolder + "）");
    if (!QvGlobal::FileExists(TargetFolder + "Qv_SO_Z01.MDB")) return;
    KELMAR::UpgradeGasValues(TargetFolder, "Qv_SO_Z01.MDB", 0);
}

bool KAN_WizCRD::placeDrawings() {
    // One set per folder the drawings go to: each whole, or the folder's drawings as they were.
    std::vector<std::string> folders;
    for (const auto& [from, to] : pendingDrawings_) {
        const std::string folder = fs::path(to).parent_path().string();
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    std::string failed;
    for (const std::string& folder : folders) {
        if (!shell::isFolder(folder) && !shell::createFolders(folder)) {
            failed += "\n[" + folder + "]";
            continue;
        }
        shell::Replacement set(folder);
        for (const auto& [from, to] : pendingDrawings_)
            if (fs::path(to).parent_path().string() == folder) set.copy(from, fs::path(to).filename().string());
        if (!set.commit()) failed += "\n" + set.errorText();
    }
    pendingDrawings_.clear();
    if (failed.empty()) return true;
    noteFailure("事例は複写しましたが、図面を複写できませんでした。複写先の図面は元のままです。" + failed);
    stopped_ = true;
    return false;
}

void KAN_WizCRD::runRows(const std::function<RowOutcome(const std::string&, double)>& copyRow) {
    // The rows' saves are savepoints of one transaction per file, committed before any question to
    // the user and before the closing message: a failed row undoes itself alone, and a break or an
    // error keeps every row saved before it.
    dao::WriteBatch batch;
    std::vector<int> held;  // rows saved since the last commit, marked again when it fails
    std::vector<cases::CaseKey> heldKeys;  // the cases those rows wrote
    // `report`: the failure is said here (else the row's own error, said by the caller, covers it).
    auto commit = [&](bool report = true) {
        try {
            batch.commit();
            held.clear();
            written_.insert(written_.end(), heldKeys.begin(), heldKeys.end());
            heldKeys.clear();
            return placeDrawings() || !report;
        } catch (const std::exception& e) {
            pendingDrawings_.clear();
            for (int r : held) vaSpread1.SetText(1, r, "1");
            processed_ -= static_cast<int>(held.size());
            held.clear();
            heldKeys.clear();
            CSMeter1.setValue(processed_);
            if (report)
                noteFailure("保存したデータを書き込めませんでした。\n" + core::FailureCause(e) + "\n\n保存できなかった事例には印が残っています。");
            stopped_ = true;
            return false;
        }
    };
    try {
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
            if (BreakRequested() && !commit()) return;
            if (CheckBreak()) {
                stopped_ = true;
                return;
            }
            core::openFile().CurrentMdbPath = SourceFolder + SourceFileName;
            if (!isMarked(vaSpread1, r)) continue;
            const std::string name = vaSpread1.GetText(2, r);
            const double number = QvGlobal::LeadingNumber(vaSpread1.GetText(3, r));
            const std::string label = keyLabel({name, number});
            SetStatusText("ただ今、「" + label + "」読込中・・・");
            // A case and its companion rows (allocation sheet, drawings) land together: a row that
            // fails is taken back from every file.
            RowOutcome outcome = RowOutcome::NotFound;
            const std::size_t drawingsBefore = pendingDrawings_.size();
            try {
                dao::BatchUnit unit;
                outcome = copyRow(name, number);
                unit.keep();
            } catch (const forms::CancelledError&) {
                pendingDrawings_.resize(drawingsBefore);
                throw;
            } catch (const std::exception& e) {
                pendingDrawings_.resize(drawingsBefore);
                throw core::SaveError(label, core::FailureCause(e));
            }
            if (outcome == RowOutcome::Stop) {
                stopped_ = true;
                requestStop();
                commit();
                return;
            }
            vaSpread1.SetText(1, r, "0");
            held.push_back(r);
            if (outcome == RowOutcome::Saved) heldKeys.push_back({name, number});
            ++processed_;
            CSMeter1.setValue(processed_);
            if (onRowDone) onRowDone(r);
            forms::DoEvents();
        }
    } catch (...) {
        // The row's own error is the one shown, with the count of the rows that landed: the rows
        // before it are committed first.
        commit(false);
        throw;
    }
    if (!commit()) return;
    forms::MsgBox(PRINT_V7::FormatPattern(processed_, "###0") + "件データを読込しました。", forms::vbInformation);
}

// --- same kind from another valuation file ---

KAN_WizCRD::RowOutcome KAN_WizCRD::copySameKindRow(const std::string& name, double number) {
    auto& state = cases::caseState();
    const std::string source = SourceFolder + SourceFileName;
    const std::string target = TargetFolder + TargetFileName;
    const cases::CaseKey key{name, number};
    cases::SaveResult res = cases::SaveResult::NoKey;
    if (const int t = transactionKindOf(KindCaption)) {
        cases::LoadTransactionCase(t, name, number, source, false);
        res = cases::SaveTransactionCase(t, name, number, 1);
    } else if (const int k = publishedKindOf(KindCaption)) {
        cases::LoadPublishedCase(k, name, number, source, false);
        res = cases::SavePublishedCase(k, name, number, 1);
    } else if (KindCaption == "(新書式)純収益算定・直接法") {
        setKeyBoxes(cases::directMethodCard().cardForm(), "ImT_S01_1", "ImN_S01_1", key);
        state.CurrentCaseS01 = key;
        int notice = 1;
        Sou_jirei::LoadS01(0, LargeScaleFlag, notice);
        core::openFile().CurrentMdbPath = target;
        res = Sou_jirei::SaveS01(1);
    } else if (KindCaption == "賃貸") {
        setKeyBoxes(cases::rentalCard().cardForm(), "ImT_S05_1", "ImN_S05_1", key);
        state.CurrentCaseS05 = key;
        Sou_jirei::LoadS05(0);
        core::openFile().CurrentMdbPath = target;
        res = Sou_jirei::SaveS05(1);
    } else if (KindCaption == "造成") {
        setKeyBoxes(cases::developmentCard().cardForm(), "ImT_Z01_1", "ImN_Z01_1", key);
        state.CurrentCaseZ01 = key;
        int address = 0;
        Sou_jirei::LoadZ01(0, LargeScaleFlag, address);
        core::openFile().CurrentMdbPath = target;
        res = Sou_jirei::SaveZ01(1);
    } else {
        return RowOutcome::NotFound;
    }
    if (res == cases::SaveResult::Cancelled) return RowOutcome::Kept;  // キャンセル keeps the case and goes on
    if (res != cases::SaveResult::Saved) return RowOutcome::Kept;
    // A kept case keeps its own drawings too.
    if (Check1[1].visible()) MAP_SAVE(name, number);
    return RowOutcome::Saved;
}

void KAN_WizCRD::CopySameKind() {
    const int n = static_cast<int>(Combo1.ItemData(Combo1.ListIndex()));
    if (n > 0 && !KELMAR::UpgradeDataFolder(n)) return;
    core::session().OverwriteChoice = 0;  // an earlier "すべて上書き" does not carry into this run
    core::session().BatchRunning = 1;
    runRows([this](const std::string& name, double number) { return copySameKindRow(name, number); });
}

void KAN_WizCRD::CopyCrossKind() {
    const std::string sourceKind = GetSourceKind();
    const int published = publishedKindOf(KindCaption);
    const int transaction = transactionKindOf(KindCaption);
    const bool fromPublished = published >= 2 && sourceKind == "(一般)公示地・基準地カード(住宅地・商業地)";
    const bool fromGeneral = transaction >= 2 && sourceKind == "取引事例(一般の標準地)";
    if (!fromPublished && !fromGeneral) throw forms::NumberedError(5, "この組み合わせのデータ授受はまだありません。");
    cases::OpenCaseDatabase SourceDatabase(SourceFolder + SourceFileName);
    checkSourceTables(SourceDatabase.db(), sourceKind, SourceFolder + SourceFileName);
    // A case of the same key in the open file is replaced only after the overwrite question.
    core::session().OverwriteChoice = 0;
    core::session().BatchRunning = 1;
    runRows([&](const std::string& name, double number) {
        auto& state = cases::caseState();
        cases::SaveResult res;
        if (fromPublished) {
            (published == 2 ? state.CurrentCaseK02 : published == 3 ? state.CurrentCaseK03 : state.CurrentCaseK04) = {name, number};
            if (!ConvertK01ToPublished(published, SourceDatabase.db(), name, number)) return RowOutcome::NotFound;
            core::openFile().CurrentMdbPath = SourceFolder + SourceFileName;
            res = cases::SavePublishedCase(published, name, number, 1);
        } else {
            (transaction == 2 ? state.CurrentCaseT02 : state.CurrentCaseT03) = {name, number};
            if (!ConvertGeneralCase(transaction, *this, SourceDatabase.db(), name, number)) return RowOutcome::NotFound;
            core::openFile().CurrentMdbPath = SourceFolder + SourceFileName;
            res = cases::SaveTransactionCase(transaction, name, number, 1);
        }
        if (res != cases::SaveResult::Saved) return RowOutcome::Kept;
        if (fromGeneral && Check1[1].visible()) MAP_SAVE(name, number);
        return RowOutcome::Saved;
    });
}

void KAN_WizCRD::CopyOlderSystemCases() {
    const std::string sourceKind = GetSourceKind();
    const int target = transactionKindOf(KindCaption);
    const bool rental = KindCaption == "賃貸" && (sourceKind == "賃貸事例(公示)" || sourceKind == "賃貸事例(調査)");
    const bool development = KindCaption == "造成" && (sourceKind == "造成事例(公示)" || sourceKind == "造成事例(調査)");
    const bool transaction =
        (target == 1 || target == 2) && (sourceKind == "取引事例(公示)" || sourceKind == "取引事例(調査)");
    if (!rental && !transaction && !development) throw forms::NumberedError(5, "この組み合わせのデータ授受はまだありません。");
    if (rental) {
        const int answer = forms::MsgBox("※確認\n所在の番地は自動的にカットしてもよろしいですか？\n",
                                         forms::vbYesNoCancel | forms::vbQuestion);
        if (answer == forms::vbCancel) {
            requestStop();
            return;
        }
        LotNumberCutFlag = answer == forms::vbYes;
    }
    cases::OpenCaseDatabase SourceDatabase(SourceFolder + SourceFileName);
    checkSourceTables(SourceDatabase.db(), sourceKind, SourceFolder + SourceFileName);
    // An existing case of the same key is replaced only after the overwrite question.
    core::session().OverwriteChoice = 0;
    core::session().BatchRunning = 1;
    const bool finished = [&] {
        runRows([&](const std::string& name, double number) {
            auto& state = cases::caseState();
            cases::SaveResult res;
            shell::createFolders(TargetFolder);
            if (development) {
                state.CurrentCaseZ01 = {name, number};
                if (!ConvertOldDevelopmentCase(*this, SourceFolder + SourceFileName, name, number)) return RowOutcome::NotFound;
                core::openFile().CurrentMdbPath = TargetFolder + TargetFileName;
                res = Sou_jirei::SaveZ01(1);
            } else if (rental) {
                state.CurrentCaseS05 = {name, number};
                if (!ConvertOldRentalCase(*this, SourceDatabase.db(), name, number)) return RowOutcome::NotFound;
                core::openFile().CurrentMdbPath = TargetFolder + TargetFileName;
                res = Sou_jirei::SaveS05(1);
            } else {
                (target == 1 ? state.CurrentCaseT01 : state.CurrentCaseT02) = {name, number};
                const bool found = target == 1 ? ConvertOldTransactionToGeneral(*this, SourceDatabase.db(), name, number)
                                               : ConvertOldTransactionToLargeFactory(*this, SourceDatabase.db(), name, number);
                if (!found) return RowOutcome::NotFound;
                core::openFile().CurrentMdbPath = TargetFolder + TargetFileName;
                res = cases::SaveTransactionCase(target, name, number, 1);
            }
            if (res != cases::SaveResult::Saved) return RowOutcome::Kept;
            if (Check1[1].value() == 1) MAP_SAVE(name, number);
            return RowOutcome::Saved;
        });
        return !stopped_;
    }();
    if (rental && finished) {
        auto& state = cases::caseState();
        state.CurrentCaseS05 = {};
        Sou_jirei::ClearS05Card();
        KELMAR::UpgradeRentalUtilityValues(TargetFolder);
    }
}

// --- after the run ---

// A card of the written kind whose key, shown or current, names a case the run wrote would save its
// older values over that case: it is emptied with its key. Start refused the run while a card the user
// can type on showed or had open such a key, so what is left here holds nothing typed: a card the
// store keeps hidden, one opened while the (modal) run went on, a current key without its card.
void KAN_WizCRD::ResetCardsAfterCopy(const std::string& kind) {
    if (written_.empty()) return;
    auto& state = cases::caseState();
    const auto wrote = [this](const cases::CaseKey& key) { return keyAmong(written_, key); };
    const auto shows = [&](forms::Form* card, const char* textArray, const char* numberArray) {
        return card && wrote(shownKey(*card, textArray, numberArray));
    };
    // A card with key boxes of its own: emptied with them when it shows or holds a key the run wrote.
    auto clearKeyedCard = [&](const char* name, const char* textArray, const char* numberArray, cases::CaseKey& current,
                              const std::function<void()>& clear) {
        forms::Form* card = KELMAR::FindLoadedForm(name);
        if (!shows(card, textArray, numberArray) && !wrote(current)) return;
        if (card) {
            setKeyBoxes(*card, textArray, numberArray, {});
            clear();
        }
        current = cases::CaseKey();
    };
    try {
        if (const int t = transactionKindOf(kind)) {
            cases::TransactionCard* c = cases::loadedTransactionCard(t);
            cases::CaseKey& current = transactionKey(state, t);
            if (!shows(c ? &c->cardForm() : nullptr, "ImT1", "ImN1") && !wrote(current)) return;
            if (c) cases::ClearTransactionCard(t, c->cardForm(), c->supplementForm(), 1);
            current = cases::CaseKey();
        } else if (kind == "造成") {
            clearKeyedCard("Qv_SO_Z01", "ImT_Z01_1", "ImN_Z01_1", state.CurrentCaseZ01, [] { Sou_jirei::ClearZ01Card(0); });
        } else if (kind == "(新書式)純収益算定・直接法") {
            clearKeyedCard("Qv_SO_S01", "ImT_S01_1", "ImN_S01_1", state.CurrentCaseS01,
                           [this] { Sou_jirei::ClearS01Card(LargeScaleFlag); });
        } else if (const int k = publishedKindOf(kind)) {
            forms::Form* card = KELMAR::FindLoadedForm("SO_K0" + std::to_string(k) + "_1");
            cases::CaseKey& current = publishedKey(state, k);
            if (!shows(card, "ImT1", "ImN1") && !wrote(current)) return;
            if (card) Sou_jirei::ClearCardForm(*card, 1);
            current = cases::CaseKey();
        } else if (kind == "賃貸") {
            clearKeyedCard("Qv_SO_S05", "ImT_S05_1", "ImN_S05_1", state.CurrentCaseS05, [] { Sou_jirei::ClearS05Card(); });
        }
    } catch (const std::exception&) {
        // Clearing a card that is gone changes nothing worth a message.
    }
}

// --- drawings ---

std::string KAN_WizCRD::drawingCategory(const std::string& sourceKind) const {
    if (sourceKind == KindCaption) return KindCaption;
    if (!isOlderLayout(sourceKind)) return "取引事例(一般の標準地)";
    if (KindCaption == "取引事例(一般の標準地)" || KindCaption == "取引事例(大規模工場用地)") return "取引(宅地・見込地)";
    if (KindCaption == "賃貸") return "賃貸事例";
    if (KindCaption == "造成") return "造成事例";
    return {};
}

void KAN_WizCRD::MAP_SAVE(const std::string& caseName, double caseNumber) {
    const std::string category = drawingCategory(GetSourceKind());
    if (KindCaption.empty() || category.empty()) return;
    const std::string sourceMap = SourceFolder + SourceMapFileName;
    if (!QvGlobal::FileExists(sourceMap)) return;
    const std::string targetMap = TargetFolder + TargetMapFileName;
    if (!QvGlobal::FileExists(targetMap)) SOU_SOUZO::CreateDrawingDatabase(targetMap);
    std::string names[2];
    double key1 = caseNumber, key2 = 0;
    std::string keyName = caseName;
    {
        cases::OpenCaseDatabase src(sourceMap);
        auto rs = src.db().openRecordset(
            "SELECT * FROM 図形１ WHERE 事例区分 = ? AND 管理番号 = ? AND 管理番号１ = ? AND 管理番号２ = 0",
            {dao::Variant(category), dao::Variant(caseName), dao::Variant(caseNumber)});
        if (rs.Eof()) return;
        keyName = rs["管理番号"].isNull() ? caseName : rs["管理番号"].toText();
        key1 = rs["管理番号１"].toDouble();
        key2 = rs["管理番号２"].toDouble();
        for (int i = 0; i < 2; ++i) {
            const auto& v = rs[i == 0 ? "位置図" : "地形図"];
            names[i] = v.isNull() ? std::string() : v.toText();
        }
    }
    cases::OpenCaseDatabase dst(targetMap);
    dao::Database& db = dst.db();
    // A file of the open file's folder that another case names is that case's drawing (its card may
    // be showing it): the copy does not replace it, and the copied case comes without it.
    const auto heldByAnother = [&](const std::string& name, const std::string& to) {
        for (const auto& [f, t] : pendingDrawings_)
            if (t == to) return false;  // this run's own copy of it
        return !db.openRecordset("SELECT 管理番号 FROM 図形１ WHERE (位置図 = ? OR 地形図 = ?) AND NOT (事例区分 = ? AND 管理番号 = ? "
                                 "AND 管理番号１ = ? AND 管理番号２ = ?)",
                                 {dao::Variant(name), dao::Variant(name), dao::Variant(KindCaption), dao::Variant(keyName),
                                  dao::Variant(key1), dao::Variant(key2)})
                    .Eof();
    };
    // A drawing is a file named relative to the data folder. A name that would leave the folder is
    // neither read nor written; a copy that fails leaves the name empty.
    for (std::string& name : names) {
        if (name.empty()) continue;
        if (!SO_JRI_PRN::DrawingNameInFolder(name)) {
            name.clear();
            continue;
        }
        const std::string from = SourceFolder + name, to = TargetFolder + name;
        if (!QvGlobal::FileExists(from)) {
            name.clear();
            continue;
        }
        if (QvGlobal::FileExists(to) && heldByAnother(name, to)) {
            noteNotWritten("図面「" + name + "」（" + keyLabel({caseName, caseNumber}) + "）：複写先の別の事例の図面と同じ名前です");
            name.clear();
            continue;
        }
        pendingDrawings_.emplace_back(from, to);
    }
    db.beginTrans();
    try {
        db.execute("DELETE FROM 図形１ WHERE 事例区分 = ? AND 管理番号 = ? AND 管理番号１ = ? AND 管理番号２ = ?",
                   {dao::Variant(KindCaption), dao::Variant(keyName), dao::Variant(key1), dao::Variant(key2)});
        db.execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, ?, ?, ?, ?, ?)",
                   {dao::Variant(KindCaption), dao::Variant(keyName), dao::Variant(key1), dao::Variant(key2),
                    dao::Variant(names[0]), dao::Variant(names[1])});
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
}

}  // namespace exchange::cards
