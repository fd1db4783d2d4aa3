// The import's write batch and the card values of a case gathered before they are stored
// (reader_support.h).
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <utility>

#include "core/db/save_failure.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/reader_support.h"
#include "exchange/pubformat/ui/transaction_reader.h"
#include "platform/dao/errors.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"

namespace exchange::pubformat::reading {

namespace {

// Enough to keep what a batch holds in memory and what a failed commit stores again small, few
// enough that the commits cost nothing beside the run.
constexpr std::size_t kCasesPerCommit = 500;

// The innermost live batch. RunBatch sets it when built and puts the outer one back when
// destroyed, so commitBeforeQuestion can reach the batch from inside a saver that was not handed
// it.
RunBatch* g_activeRun = nullptr;
thread_local ImportPreview* g_preview = nullptr;

}  // namespace

// ---- what an import would store ----

const dao::Variant* ImportPreview::value(const std::string& table, std::initializer_list<dao::Variant> key) const {
    // The key is only pointed at, so the slot built here must not outlive the call. Batches are
    // searched from the front and the first hit answers; null means the table or the row is
    // unknown.
    const auto t = tables_.find(table);
    if (t == tables_.end()) return nullptr;
    const RowSlot at{t->second, key.begin(), key.size()};
    for (const Batch& b : batches_)
        if (const auto it = b.slots.find(at); it != b.slots.end()) return &b.rows[it->second].params.back();
    return nullptr;
}

const dao::Variant* ImportPreview::field(const std::string& table, const std::string& name) const {
    const auto it = fields_.find(table + "\x1e" + name);
    return it == fields_.end() ? nullptr : &it->second;
}

void ImportPreview::put(const std::string& table, const std::vector<dao::Variant>& key, const dao::Variant& v) {
    // A row given apart from a saver's store: kept as a batch of its own.
    const auto t = tables_.find(table);
    // Tables become known through adopt(), so a value for a table that no adopted row has used is
    // not kept.
    if (t == tables_.end()) return;
    Batch b;
    // Two empty parts take the places of case name and number, so the key starts at index 2 as in
    // the rows CaseRows::put makes, and the value comes last, where value() reads it.
    std::vector<dao::Variant> params{dao::Variant(), dao::Variant()};
    params.insert(params.end(), key.begin(), key.end());
    params.push_back(v);
    b.rows.push_back({t->second, std::move(params)});
    b.slots.emplace(rowSlotOf(b.rows.back()), 0);
    batches_.insert(batches_.begin(), std::move(b));  // looked at first: it is the later value
}

void ImportPreview::putField(const std::string& table, const std::string& name, const dao::Variant& v) {
    fields_[table + "\x1e" + name] = v;
}

// The slot keys point into the parameter buffers of these rows, so both must be handed over
// together. Moving a vector leaves its buffer, and with it those pointers, in place.
void ImportPreview::adopt(std::vector<CaseRow>&& rows, RowSlots&& slots) {
    const ValueTable* last = nullptr;
    for (const CaseRow& r : rows) {
        if (r.table == last) continue;
        last = r.table;
        tables_.try_emplace(r.table->name, r.table);
    }
    batches_.push_back({std::move(rows), std::move(slots)});
}

// Cleared parameter vectors keep their capacity and the map nodes are lifted out whole, for
// takeParams and takeSlot to hand out again. The keys in spare nodes are stale and must be
// overwritten before use. The known tables stay.
void ImportPreview::clear() {
    for (Batch& b : batches_) {
        for (CaseRow& r : b.rows) {
            r.params.clear();
            spareParams_.push_back(std::move(r.params));
        }
        while (!b.slots.empty()) spareSlots_.push_back(b.slots.extract(b.slots.begin()));
    }
    batches_.clear();
    fields_.clear();
}

std::vector<dao::Variant> ImportPreview::takeParams() {
    if (spareParams_.empty()) return {};
    std::vector<dao::Variant> p = std::move(spareParams_.back());
    spareParams_.pop_back();
    return p;
}

RowSlots::node_type ImportPreview::takeSlot() {
    if (spareSlots_.empty()) return {};
    RowSlots::node_type n = std::move(spareSlots_.back());
    spareSlots_.pop_back();
    return n;
}

std::map<std::string, double>& eraCodeAnswers() {
    static std::map<std::string, double> answers;
    return answers;
}

PreviewScope::PreviewScope(ImportPreview& preview) : outer_(g_preview) { g_preview = &preview; }
PreviewScope::~PreviewScope() { g_preview = outer_; }
ImportPreview* activePreview() { return g_preview; }

// ---- the values of a case ----

ValueTable::ValueTable(const char* table, const char* caseName, const char* caseNumber, std::initializer_list<const char*> keys) {
    // Both statements number their parameters alike, so one vector serves either. With the keys
    // フォーム名 and コントロール番号, name and number are ?1 and ?2, the keys ?3 and ?4, and the value ?5,
    // also in the UPDATE, where it is written first.
    std::string fields = std::string(caseName) + ", " + caseNumber;
    std::string marks = "?1, ?2";
    std::string where = std::string(caseName) + " = ?1 AND " + caseNumber + " = ?2";
    int n = 2;
    for (const char* k : keys) {
        const std::string at = "?" + std::to_string(++n);
        fields += std::string(", ") + k;
        marks += ", " + at;
        where += std::string(" AND ") + k + " = " + at;
    }
    const std::string value = "?" + std::to_string(n + 1);
    name = table;
    insert = "INSERT INTO " + std::string(table) + " (" + fields + ", 値) VALUES (" + marks + ", " + value + ")";
    update = "UPDATE " + std::string(table) + " SET 値 = " + value + " WHERE " + where;
}

namespace {
bool textPart(const dao::Variant& v) { return v.isText(); }
}  // namespace

// Identifies a row by the address of its table description and its key parts, which stay owned by
// the caller. Parts that are not text are hashed by the bits of their double, so a whole number 5
// and a double 5.0 give the same slot.
RowSlot::RowSlot(const ValueTable* t, const dao::Variant* k, std::size_t n) : table(t), key(k), count(n) {
    std::size_t h = std::hash<const void*>()(t);
    for (std::size_t i = 0; i < n; ++i) {
        const dao::Variant& part = k[i];
        std::uint64_t p;
        if (textPart(part)) {
            // FNV-1a: the parts are form names, a few bytes each.
            p = 1469598103934665603ULL;
            for (unsigned char c : part.text()) p = (p ^ c) * 1099511628211ULL;
        } else {
            const double d = part.toDouble();
            std::memcpy(&p, &d, sizeof p);
        }
        h ^= static_cast<std::size_t>(p) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    hash = h;
}

// Must agree with the hash: numbers are compared by bits, not with ==, so 0.0 and -0.0 are
// different keys, and a text "5" does not equal a number 5.
bool RowSlot::operator==(const RowSlot& o) const {
    if (hash != o.hash || table != o.table || count != o.count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const dao::Variant &a = key[i], &b = o.key[i];
        if (textPart(a) != textPart(b)) return false;
        if (textPart(a)) {
            if (a.text() != b.text()) return false;
        } else {
            const double x = a.toDouble(), y = b.toDouble();
            if (std::memcmp(&x, &y, sizeof x) != 0) return false;
        }
    }
    return true;
}

// A second value for the same key replaces the first in place, so a saver may write a default and
// correct it later; the row keeps its first position in the store order.
void CaseRows::put(const ValueTable& table, std::initializer_list<dao::Variant> key, dao::Variant value) {
    const RowSlot at{&table, key.begin(), key.size()};
    if (auto it = slots_.find(at); it != slots_.end()) {
        rows_[it->second].params.back() = std::move(value);
        return;
    }
    // In a preview the room of an earlier case's row is taken again.
    ImportPreview* preview = activePreview();
    std::vector<dao::Variant> params = preview ? preview->takeParams() : std::vector<dao::Variant>();
    params.reserve(key.size() + 3);
    params.emplace_back(name_);
    params.emplace_back(number_);
    params.insert(params.end(), key.begin(), key.end());
    params.push_back(std::move(value));
    rows_.push_back({&table, std::move(params)});
    RowSlot stored = at;  // the same parts, now the row's own
    // The key still points at the caller's temporary list, which ends with the call. It is turned
    // to the row's own parts, past name and number; the hash stays right because the parts are
    // equal.
    stored.key = rows_.back().params.data() + 2;
    if (preview) {
        if (RowSlots::node_type node = preview->takeSlot()) {
            node.key() = stored;
            node.mapped() = rows_.size() - 1;
            slots_.insert(std::move(node));
            return;
        }
    }
    slots_.emplace(stored, rows_.size() - 1);
}

const dao::Variant* CaseRows::given(const ValueTable& table, std::initializer_list<dao::Variant> key) const {
    const auto it = slots_.find(RowSlot{&table, key.begin(), key.size()});
    return it == slots_.end() ? nullptr : &rows_[it->second].params.back();
}

void CaseRows::store() {
    if (ImportPreview* preview = activePreview()) {
        preview->adopt(std::move(rows_), std::move(slots_));
        // A moved-from container has no promised content, so both are emptied before the next case
        // uses them.
        rows_.clear();
        slots_.clear();
        return;
    }
    for (const Row& r : rows_) {
        storeValue(label_, [&] {
            // A new case tries INSERT first, which spares an UPDATE that would find nothing. An
            // existing case, or a duplicate key, goes to UPDATE, and INSERT follows when that
            // changed no row.
            if (newCase_) {
                try {
                    db_.execute(r.table->insert, r.params);
                    return;
                } catch (const dao::DaoError& e) {
                    // A row left over from an earlier case of the key: changed like an existing case's.
                    if (e.number() != dao::err::DuplicateKey) throw;
                }
            }
            if (db_.execute(r.table->update, r.params) == 0) db_.execute(r.table->insert, r.params);
        });
    }
    rows_.clear();
    slots_.clear();
}

const ValueTable& CardWriter::numbers() {
    // The description is a static because rows are told apart by its address; a fresh object per
    // call would make equal keys look different.
    static const ValueTable t("実数テーブル", "管理名", "管理番号", {"フォーム名", "コントロール番号"});
    return t;
}
const ValueTable& CardWriter::texts() {
    static const ValueTable t("文字テーブル", "管理名", "管理番号", {"フォーム名", "コントロール番号"});
    return t;
}
const ValueTable& CardWriter::memos() {
    static const ValueTable t("メモテーブル", "管理名", "管理番号", {"フォーム名", "コントロール番号"});
    return t;
}
const ValueTable& CardWriter::gridTexts() {
    static const ValueTable t("SS文字テーブル", "管理名", "管理番号", {"フォーム名", "コントロール番号", "行番号", "列番号"});
    return t;
}
const ValueTable& CardWriter::gridNumbers() {
    static const ValueTable t("SS実数テーブル", "管理名", "管理番号", {"フォーム名", "コントロール番号", "行番号", "列番号"});
    return t;
}

MainRowWriter::MainRowWriter(dao::Database& db, const std::string& name, double number, bool emptyPlace)
    : label_(caseLabel(name, number)), preview_(activePreview()) {
    // In a preview no row is opened: set() goes to the preview, held() gives an empty value and
    // update() does nothing.
    if (preview_) return;
    row_.emplace(db.openTable("主テーブル", "IDX1"));
    row_->Seek("=", {name, number});
    if (!row_->NoMatch()) {
        row_->Edit();
        return;
    }
    row_->AddNew();
    (*row_)["管理名"] = name;
    (*row_)["管理番号"] = number;
    if (emptyPlace) (*row_)["所在"] = std::string();
}

void MainRowWriter::set(const char* field, const dao::Variant& v) {
    if (preview_) preview_->putField("主テーブル", field, v);
    else storeValue(label_, [&] { (*row_)[field] = v; });
}

dao::Variant MainRowWriter::held(const char* field) { return row_ ? (*row_)[field].value() : dao::Variant(); }

void MainRowWriter::update() {
    if (row_) row_->Update();
}

// Values put but not yet stored come first, since the database still holds the old ones. The
// answer is for the form currently selected, and a value that is not a number counts as 0.
double CardWriter::stored(int control) {
    if (const dao::Variant* v = rows_.given(numbers(), {form_, control}))
        return v->isNull() || v->isEmpty() || !v->isNumeric() ? 0 : v->toDouble();
    if (activePreview()) return 0;  // a preview takes the case as new
    return GET_CARD_VALUE(db_, "実数テーブル", name_, number_, form_, control);
}

// ---- the run's batch ----

RunBatch::RunBatch(forms::Grid& list, ImportResult& result, std::string textPath, int layout, Store store)
    : list_(list), result_(result), textPath_(std::move(textPath)), layout_(layout), store_(std::move(store)),
      outer_(g_activeRun) {
    g_activeRun = this;
}

RunBatch::~RunBatch() { g_activeRun = outer_; }

// Unticks and counts the case before it is committed; notStored takes both back if the commit
// fails. A case that raised a question is committed at once, so that it is not among those a later
// failure stores again.
bool RunBatch::stored(int row, long line, const std::string& key1, double key2, bool asked) {
    list_.SetText(1, row, "0");
    ++result_.stored;
    held_.push_back({row, line, key1, key2});
    if (asked || held_.size() >= kCasesPerCommit) return commit();
    return true;
}

bool RunBatch::commit() {
    try {
        batch_.commit();
        held_.clear();
        return true;
    } catch (const std::exception& e) {
        if (held_.empty()) return true;  // a failure of a case that is already said (its own error)
        // The held list is emptied before the replay, so a later commit does not take the same
        // cases up again.
        return storeOneByOne(std::exchange(held_, {}), core::FailureCause(e));
    }
}

// Cases before `from` are already committed and keep their state; the rest are ticked again and
// taken off the count.
void RunBatch::notStored(const std::vector<Held>& cases, std::size_t from, core::SaveError error) {
    for (std::size_t k = from; k < cases.size(); ++k) {
        list_.SetText(1, cases[k].row, "1");
        --result_.stored;
    }
    result_.error = std::move(error);
    result_.stopped = true;
}

// The master is back at its last commit: each case again from its line, committed on its own.
bool RunBatch::storeOneByOne(std::vector<Held> cases, const std::string& cause) {
    // While the flag is set, commitBeforeQuestion returns at once. The destructor clears it on
    // each way out, exceptions included.
    struct Replaying {
        bool& flag;
        explicit Replaying(bool& f) : flag(f) { flag = true; }
        ~Replaying() { flag = false; }
    } replaying(replaying_);
    clsPubFmt2025 rec;
    rec.InitClass(static_cast<std::int16_t>(layout_), 3);
    if (!rec.FileReadOpenText(textPath_)) {
        notStored(cases, 0, core::SaveError(caseLabel(cases.front().key1, cases.front().key2), cause));
        return false;
    }
    long at = 0;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const Held& c = cases[k];
        const std::string label = caseLabel(c.key1, c.key2);
        int r = 0;
        while (at < c.line && (r = rec.FileReadExJIREI(0)) != -2) ++at;
        if (at != c.line || r != 0) {
            rec.FileCloseText();
            notStored(cases, k, core::SaveError(label, cause));
            return false;
        }
        try {
            const int saved = store_(rec, c.key1, c.key2);
            batch_.commit();
            // The saver declined the case this time: it is ticked again and taken off the count,
            // and the replay goes on.
            if (saved != 1) {
                list_.SetText(1, c.row, "1");
                --result_.stored;
            }
        } catch (const core::SaveError& e) {
            rec.FileCloseText();
            notStored(cases, k, e);
            return false;
        } catch (const std::exception& e) {
            rec.FileCloseText();
            notStored(cases, k, core::SaveError(label, core::FailureCause(e)));
            return false;
        }
    }
    rec.FileCloseText();
    return true;
}

void commitBeforeQuestion() {
    RunBatch* run = g_activeRun;
    if (!run) {
        dao::commitWriteBatch();
        return;
    }
    if (run->replaying_) return;  // the cases stored again were never asked about
    // The run compares this count before and after a save to learn whether the case raised a
    // question.
    ++run->questions_;
    // A failed commit has already put its error into the result; throwing it takes the saver out
    // before the question is shown.
    if (!run->commit()) throw *run->result_.error;
}

}  // namespace exchange::pubformat::reading
