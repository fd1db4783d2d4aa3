/*
 * Moves one flat-kind case between its database file and its card, keeping for each layout a
 * record of what the card showed after its last fill. A load drops that record, reads the case or
 * asks the user about a missing one, and hands the rows back for the caller to fill in.
 * noteFlatCardShown must run after that fill, because it rebuilds the rows from the card itself. A
 * save under the same path and key then leaves out whatever still equals the record; without a
 * matching record it writes everything the card builds.
 */
#include "cases/flat_card_store.h"

#include <algorithm>
#include <map>
#include <memory>

#include "cases/card_clear.h"
#include "cases/case_db.h"
#include "core/base/paths.h"
#include "core/common/print_v7_number.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/forms/form.h"
#include "platform/forms/message_box.h"
#include "store/page_values.h"
#include "store/transaction.h"

namespace cases {

namespace {

struct ShownFlatCase {
    std::string path;
    CaseKey key;
    FlatCase shown;
};

// Keyed by the layout's address, so load, note and save must pass the same FlatLayout object; an
// equal copy would find no record. There is at most one record per layout, that of its last noted
// case.
std::map<const FlatLayout*, ShownFlatCase>& shownFlatCases() {
    static std::map<const FlatLayout*, ShownFlatCase> shown;
    return shown;
}

}  // namespace

namespace {

// Keeps of `shown` what stands for a value `stored` holds (store::showsStoredValue).
template <class Map>
void keepShownOfStored(Map& shown, const Map& stored) {
    // An entry the stored case lacks, or one that differs from what a box would show for it, is
    // erased. The next save therefore still writes it, which is how a default put in by the load
    // reaches the file.
    for (auto it = shown.begin(); it != shown.end();) {
        const auto s = stored.find(it->first);
        if (s != stored.end() && store::showsStoredValue(it->second, s->second)) ++it;
        else it = shown.erase(it);
    }
}

}  // namespace

void noteFlatCardShown(const FlatLayout& layout, const std::string& path, const CaseKey& key, const FlatCase& stored,
                       const std::function<FlatCase(std::vector<std::string>&)>& build) {
    // Erased before the build, so that a build that throws leaves no record of an earlier case
    // behind.
    shownFlatCases().erase(&layout);
    try {
        std::vector<std::string> written;
        FlatCase shown = build(written);
        keepShownOfStored(shown.values, stored.values);
        keepShownOfStored(shown.codes, stored.codes);
        keepShownOfStored(shown.fields, stored.fields);
        shownFlatCases()[&layout] = ShownFlatCase{path, key, std::move(shown)};
    } catch (const std::exception&) {
    }
}

struct FlatLoadingGuard::Impl {
    explicit Impl(forms::Form& card) : loading(card) {}
    forms::Form::LoadingRecord loading;
};

FlatLoadingGuard::FlatLoadingGuard(bool& flag, forms::Form& card)
    : flag_(flag), impl_(std::make_unique<Impl>(card)) {
    // Set only after the card's loading record was built, so a throw there leaves the flag
    // untouched.
    flag_ = true;
}
// The flag falls first; the loading record ends afterwards, when impl_ is destroyed.
FlatLoadingGuard::~FlatLoadingGuard() { flag_ = false; }

FlatLoaded loadFlatCard(const FlatCardLoad& spec, const std::string& path, std::optional<int> mode,
                        const CaseKey& previous, bool batch) {
    const FlatLayout& layout = *spec.layout;
    // Dropped even if the load then fails or finds nothing; a save after that compares with
    // nothing and writes in full.
    shownFlatCases().erase(&layout);
    forms::Form& card = *spec.card;
    CaseKey& current = *spec.current;
    const int m = mode && (*mode == 1 || *mode == 2) ? *mode : 0;

    // Declared outside the try block because the copy and the second read below use the same open
    // database.
    std::unique_ptr<OpenCaseDatabase> db;
    FlatStep step;
    bool empty = false;
    std::optional<FlatCase> found;
    try {
        db = std::make_unique<OpenCaseDatabase>(path);
        if (m != 0) {
            step = stepFlatCase(db->db(), layout, current, m, spec.kind);
            empty = step.outcome == FlatStep::Empty;
        }
        // Only a completed move has a new key. At the first or last case the current key is read
        // again, so the card is refilled with the case it already stands on.
        if (!empty) found = readFlatCase(db->db(), layout, step.outcome == FlatStep::Moved ? step.key : current);
        // Mode 0 tells an empty file apart from a key that is not stored.
        if (mode && m == 0 && !found) empty = !flatKindHasCases(db->db(), layout, std::nullopt);
    } catch (...) {
        // Up to here neither the card nor the current key has been changed, so a read error leaves
        // both as they were.
        rethrowCaseFileError(path, "を読み込めません。");
    }

    FlatLoaded out;
    if (empty) {
        forms::MsgBox("対象データが存在しません。", forms::vbInformation);
        return out;
    }
    if (step.outcome == FlatStep::AtStart) forms::MsgBox("最初のデータです。", forms::vbInformation);
    if (step.outcome == FlatStep::AtEnd) forms::MsgBox("最後のデータです。", forms::vbInformation);
    if (step.outcome == FlatStep::Moved) {
        current = step.key;
        setFlatText(card, spec.keyNameBox, 0, current.name);
        setFlatNumber(card, spec.keyNumberBox, 0, current.number);
    }
    Sou_jirei::SetCardTitle(card);
    if (found) {
        current = found->key;  // as the file spells it
        out.result = FlatLoaded::Found;
        out.rows = std::move(found);
        return out;
    }

    const bool keep = forms::MsgBox(current.name + "－" + PRINT_V7::FormatPattern(current.number, "######") +
                                        "のデータは存在しません！　このデータを編集しますか？",
                                    forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
    if (keep) {
        if (!batch) copyFlatCase(db->db(), layout, previous, current, spec.copyLeftEmpty);
        out.result = FlatLoaded::Kept;
    } else {
        spec.clear();
        out.result = FlatLoaded::Cleared;
    }
    // Read after the copy, so a Yes outside batch runs returns the value rows just stored under
    // the new key.
    FlatCase rows;
    rows.key = current;
    try {
        readFlatValues(db->db(), layout, rows);
    } catch (...) {
        rethrowCaseFileError(path, "を読み込めません。");
    }
    out.rows = std::move(rows);
    return out;
}

SaveResult saveFlatCard(const FlatLayout& layout, const std::string& path, const CaseKey& key, std::optional<int> ask,
                        const std::function<void(const std::string&)>& create,
                        const std::function<FlatCase(std::vector<std::string>&)>& build) {
    if (key.isNoKey()) return SaveResult::NoKey;
    try {
        if (!QvGlobal::FileExists(path)) create(path);
        // A folder under the file's name is said with the save's own words, not in a box of the
        // opening's and then again as a save cancelled.
        if (QvGlobal::FolderExists(path)) dao::raise(dao::err::FileNotFound, path);
        OpenCaseDatabase db(path);
        // The overwrite question comes before the card is built, so any answer other than going
        // ahead ends the save with no rows touched.
        const bool exists = flatCaseExists(db.db(), layout, key);
        if (const SaveResult r = confirmOverwrite(key, exists, ask); r != SaveResult::Saved) return r;
        std::vector<std::string> written;
        FlatCase c = build(written);
        c.key = key;
        auto shown = shownFlatCases().find(&layout);
        // A record of another file or another key says nothing about this case and is treated as
        // absent.
        if (shown != shownFlatCases().end() && (shown->second.path != path || !(shown->second.key == key))) shown = shownFlatCases().end();
        // Entries are left out only when the case is stored already; a new case needs all its
        // rows. For example, a stored Null shown as 0 is recorded as 0; if the box still gives 0,
        // the entry is dropped and the Null stays, while a typed 5 differs and is written.
        if (shown != shownFlatCases().end() && exists) {
            const FlatCase& was = shown->second.shown;
            store::dropSame(c.values, was.values);
            store::dropSame(c.codes, was.codes);
            store::dropSame(c.fields, was.fields);
            // Keeps the list of written fields in step with the fields that remain after the
            // dropping.
            written.erase(std::remove_if(written.begin(), written.end(), [&](const std::string& f) { return !c.fields.count(f); }),
                          written.end());
        }
        store::Transaction transaction(db.db());
        writeFlatCase(db.db(), layout, c, written);
        transaction.commit();
        // Updated only after the commit, so a failed save leaves the record describing the file.
        // Without this, setting a value back to what it was before this save would look unchanged
        // and be left out of the next one.
        if (shown != shownFlatCases().end()) {
            // What was written is what the store holds now.
            store::takeWritten(shown->second.shown.values, c.values);
            store::takeWritten(shown->second.shown.codes, c.codes);
            store::takeWritten(shown->second.shown.fields, c.fields);
        }
    } catch (...) {
        rethrowCaseFileError(path, "に保存できません。");
    }
    return SaveResult::Saved;
}

}  // namespace cases
