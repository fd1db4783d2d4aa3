/*
 * Reads and writes the values of valuation pages: one head row per land in 主テーブル, with its
 * numbers, texts, memos and grid cells as rows of separate tables. Each saving function puts
 * whatever it writes into one transaction; the loading functions collect the same tables into maps
 * keyed by group and index, or by cell. A second family compares what was shown with what is
 * stored, so that a save can be narrowed to the values that differ. Document pages use the same
 * kind of tables with the page number as key in place of a land.
 */
#include "store/page_values.h"

#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>

#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/names.h"
#include "store/owner_rows.h"
#include "store/page_entries.h"
#include "store/transaction.h"
#include "store/upserter.h"

namespace store {

// Declared ahead because upsertHead calls it and its definition comes much later.
double nextSequenceNumber(dao::Database& db);

namespace {

const char* const kPageValuesNumber = "標準地番号";

// Strips only the plain space character; a text of nothing but spaces becomes empty. The savers
// and loaders use it to recognise a blank land number, but pass the untrimmed number on to the
// tables.
std::string trimRight(const std::string& s) {
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// An entry without a value is written as Null, so it clears the stored value; a key that is absent
// from the map leaves its row alone.
template <class T>
dao::Variant toVariant(const std::optional<T>& v) {
    if (!v) return dao::Null;
    return dao::Variant(*v);
}

// True when the row was there before.
bool upsertHead(dao::Database& db, const char* keyField, const dao::Variant& key,
                const std::map<std::string, dao::Variant>& head, bool numberNewRow = false) {
    // The maximum is read before the new row is added, so the row cannot count itself. The number
    // is used only if the seek below finds nothing; an existing row keeps its 整理番号.
    const double next = numberNewRow ? nextSequenceNumber(db) : 0;
    dao::Recordset rs = db.openTable("主テーブル", "IDX1");
    rs.Seek("=", {key});
    const bool there = !rs.NoMatch();
    if (!there) {
        rs.AddNew();
        if (numberNewRow) rs["整理番号"] = next;
    } else {
        rs.Edit();
    }
    // The key is assigned on an edit too, so a row found under another spelling of the land takes
    // the spelling given here. Fields that head does not name keep their stored contents.
    rs[keyField] = key;
    for (const auto& [name, value] : head) rs[name] = value;
    rs.Update();
    return there;
}

// What a save tells the land's record, in the save's transaction.
void putEntries(dao::Database& db, const std::string& number, const PageValues& values, const EntryUpdate& update,
                bool rowWasThere) {
    // Runs after the head row has been written, when a seek would find the row in either case.
    // That is why rowWasThere has to be handed in from upsertHead.
    const std::string page = PageOfDatabase(db);
    if (!KeepsEntryRecords(page)) return;
    const std::optional<EntryRecord> stored = LoadEntryRecord(db, number);
    const std::optional<EntryRecord> next = UpdatedEntryRecord(page, stored, values, update, rowWasThere);
    // No record is written when the update yields none or yields the one already stored. With
    // nothing stored, a resulting record differs from the empty optional and is written.
    if (next && next != stored) WriteEntryRecord(db, number, *next);
}

// One value table's rows of a run of lands, its statements prepared once for the run.
struct TableRows {
    std::optional<OwnerRows> rows;
    bool emptyAtStart = false;  // the table held no row when the run began
};

// The land's rows read once, each value then written in place (as a seek on IDX1 would find it);
// not read at all when the table had none and no earlier land of the run was this one.
OwnerRows& landRows(dao::Database& db, const char* table, const dao::Variant& land, const std::vector<std::string>& items,
                    TableRows& t, bool firstOfRun) {
    // The first land with values for this table builds the reader and its statements; later lands
    // only move it. A land whose map is empty never gets here, so the reader may still stand on a
    // land several places back.
    if (t.rows) t.rows->moveTo({land});
    else t.rows.emplace(db, table, std::vector<std::string>{kPageValuesNumber}, std::vector<dao::Variant>{land}, items, "値");
    // Both conditions matter. If a run writes "A1" and then "a1" into a table that began empty,
    // the second is the same land and its rows exist by now, so they have to be read.
    if (t.emptyAtStart && firstOfRun) t.rows->startEmpty();
    return *t.rows;
}

template <class Map>
void putValues(dao::Database& db, const char* table, const dao::Variant& land, const Map& values, TableRows& t,
               bool firstOfRun = false) {
    if (values.empty()) return;
    // The order of these columns is the order of the values in each put below; changing one
    // without the other would store an index as a page number. putCells depends on the same match
    // for its four columns.
    OwnerRows& rows = landRows(db, table, land, {"頁番号", "値番号"}, t, firstOfRun);
    for (const auto& [k, v] : values) rows.put({k.group, k.index}, toVariant(v));
}

template <class Map>
void putCells(dao::Database& db, const char* table, const dao::Variant& land, const Map& values, TableRows& t,
              bool firstOfRun = false) {
    if (values.empty()) return;
    OwnerRows& rows = landRows(db, table, land, {"頁番号", "SS番号", "行番号", "列番号"}, t, firstOfRun);
    for (const auto& [k, v] : values) rows.put({k.group, k.grid, k.row, k.col}, toVariant(v));
}

// Document tables have no land column, so group and index alone form the key. The 頁番号 written is
// the group of each key, so the keys have to carry the page they are saved for.
template <class Map>
void putDocValues(dao::Database& db, const char* table, double page, const Map& values) {
    (void)page;
    if (values.empty()) return;
    Upserter u(db, table, {"頁番号", "値番号"}, "値");
    for (const auto& [k, v] : values) u.put({k.group, k.index}, toVariant(v));
}

template <class Map>
void putDocCells(dao::Database& db, const char* table, const Map& values) {
    if (values.empty()) return;
    Upserter u(db, table, {"頁番号", "SS番号", "行番号", "列番号"}, "値");
    for (const auto& [k, v] : values) u.put({k.group, k.grid, k.row, k.col}, toVariant(v));
}

// Keeps "no value" apart from a stored 0, a difference that showsStoredFigure and
// PageValues::number depend on.
std::optional<double> numberOf(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toDouble();
}

std::optional<std::string> textOf(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return v.toText();
}

// Reads rows of a value table: the key columns then 値, for the land (or every row of a document page).
// Read forward, one row at a time: a page's rows go straight into its values, never through a
// snapshot of them all.
template <class Key, class Map, class Conv>
void readRows(dao::Database& db, const std::string& sql, const std::vector<dao::Variant>& params, Map& out,
              Conv conv) {
    dao::Statement rows = db.prepare(sql);
    // Parameters are counted from 1 and result columns from 0, hence the shift here and not below.
    for (std::size_t i = 0; i < params.size(); ++i) rows.bind(static_cast<int>(i) + 1, params[i]);
    while (rows.step()) {
        Key k;
        // Settled at compile time, since a ValueKey has no grid, row or column members. The SELECT
        // has to deliver three columns for a ValueKey and five for a cell key, in exactly this
        // order. If a key came twice, the later row would win.
        if constexpr (std::is_same_v<Key, ValueKey>) {
            k.group = rows.column(0).toDouble();
            k.index = rows.column(1).toDouble();
            out[k] = conv(rows.column(2));
        } else {
            k.group = rows.column(0).toDouble();
            k.grid = rows.column(1).toDouble();
            k.row = rows.column(2).toDouble();
            k.col = rows.column(3).toDouble();
            out[k] = conv(rows.column(4));
        }
    }
}

}  // namespace

namespace {

// Keeps the shown entries whose key is stored and whose figure or head value agrees with the
// stored one. Other value types, such as optional texts, are kept on the key alone. A shown 0 over
// a stored Null stays, while a shown 0 over a stored 5 is left out.
template <class Map>
Map keysOf(const Map& shown, const Map& stored) {
    Map out;
    for (const auto& [k, v] : shown) {
        const auto it = stored.find(k);
        if (it == stored.end()) continue;
        using Value = typename Map::mapped_type;
        if constexpr (std::is_same_v<Value, std::optional<double>>) {
            if (!showsStoredFigure(v, it->second)) continue;
        } else if constexpr (std::is_same_v<Value, dao::Variant>) {
            if (!showsStoredValue(v, it->second)) continue;
        }
        out.emplace(k, v);
    }
    return out;
}

}  // namespace

namespace {

// Calls f on each pair of value maps of the two.
template <class F>
void eachMap(PageValues& a, const PageValues& b, F f) {
    f(a.head, b.head);
    f(a.numbers, b.numbers);
    f(a.texts, b.texts);
    f(a.memos, b.memos);
    f(a.gridNumbers, b.gridNumbers);
    f(a.gridTexts, b.gridTexts);
}

// The head is not visited, unlike that of a land's page, so dropUnchanged leaves a document's head
// whole.
template <class F>
void eachMap(DocumentValues& a, const DocumentValues& b, F f) {
    f(a.numbers, b.numbers);
    f(a.texts, b.texts);
    f(a.memos, b.memos);
    f(a.options, b.options);
    f(a.checks, b.checks);
    f(a.gridNumbers, b.gridNumbers);
    f(a.gridTexts, b.gridTexts);
}

template <class Values>
Values shownKeysOf(const Values& shown, const Values& stored) {
    // Starting from a copy carries over the members that eachMap does not visit. Each visited map
    // is then replaced by its filtered form, which keysOf builds completely before the assignment
    // overwrites its source.
    Values out = shown;
    eachMap(out, stored, [](auto& o, const auto& s) { o = keysOf(o, s); });
    return out;
}

}  // namespace

// The three functions here work as a cycle around a save: shownOfStored builds the basis for
// comparison, dropUnchanged thins the values against it, and noteWritten carries the written
// values back into it. Without the last step, the next save would be compared with figures from
// before this one.
void dropUnchanged(PageValues& values, const PageValues& asShown) {
    eachMap(values, asShown, [](auto& v, const auto& s) { dropSame(v, s); });
}
PageValues shownOfStored(const PageValues& shown, const PageValues& stored) { return shownKeysOf(shown, stored); }
void noteWritten(PageValues& asShown, const PageValues& written) {
    eachMap(asShown, written, [](auto& s, const auto& w) { takeWritten(s, w); });
}

void dropUnchanged(DocumentValues& values, const DocumentValues& asShown) {
    eachMap(values, asShown, [](auto& v, const auto& s) { dropSame(v, s); });
}
DocumentValues shownOfStored(const DocumentValues& shown, const DocumentValues& stored) { return shownKeysOf(shown, stored); }
void noteWritten(DocumentValues& asShown, const DocumentValues& written) {
    eachMap(asShown, written, [](auto& s, const auto& w) { takeWritten(s, w); });
}

// The rule is one-sided. A stored Null counts as shown by an empty figure or by 0, but a stored 0
// is not shown by an empty figure. Two figures have to be exactly equal; there is no tolerance for
// rounding.
bool showsStoredFigure(std::optional<double> shown, std::optional<double> stored) {
    if (!stored) return !shown || *shown == 0;
    return shown && *shown == *stored;
}

bool showsStoredValue(const dao::Variant& shown, const dao::Variant& stored) {
    auto figure = [](const dao::Variant& v) -> std::optional<double> {
        if (v.isNull() || v.isEmpty()) return std::nullopt;
        return v.toDouble();
    };
    // As soon as one side is text, both are compared as text, with Null and empty as "".
    if (stored.isText() || shown.isText()) {
        const std::string was = stored.isNull() || stored.isEmpty() ? std::string() : stored.toText();
        const std::string is = shown.isNull() || shown.isEmpty() ? std::string() : shown.toText();
        // A shown beginning of the stored text is enough: "ABC" shows a stored "ABCDEF". An empty
        // shown text has to be excluded, since it begins every text; it matches only an empty
        // stored one. A shown "ABCD" does not match a stored "ABC", because the comparison covers
        // the longer text.
        return was.compare(0, is.size(), is) == 0 && (is.size() == was.size() || !is.empty());
    }
    // Null and numbers go through the figure rule, so a shown 0 matches a stored Null here too.
    // Other types, such as a date on either side, fall through to plain equality.
    if ((stored.isNull() || stored.isEmpty() || stored.isNumeric()) && (shown.isNull() || shown.isEmpty() || shown.isNumeric()))
        return showsStoredFigure(figure(shown), figure(stored));
    return shown == stored;
}

void ShownValues::dropUnchanged(const std::string& land, PageValues& values) const {
    // A land with no noted values keeps all of its values, so everything is saved. The store::
    // prefix is required because the member of the same name hides the free function.
    if (auto it = shown_.find(land); it != shown_.end()) store::dropUnchanged(values, it->second);
}

void ShownValues::written(const std::string& land, const PageValues& values) {
    // Only a land already noted is updated. Writing to an unknown land does not create an entry,
    // because the few values written would not be the whole of what was shown.
    if (auto it = shown_.find(land); it != shown_.end()) noteWritten(it->second, values);
}

// The fallback applies only when the key is absent. With missing = -1, an absent key gives -1, but
// a key stored as Null gives 0.
double PageValues::number(ValueKey k, double missing) const {
    auto it = numbers.find(k);
    if (it == numbers.end()) return missing;
    return it->second.value_or(0);
}

std::string PageValues::text(ValueKey k) const {
    auto it = texts.find(k);
    return it == texts.end() ? std::string() : it->second.value_or(std::string());
}

std::string PageValues::memo(ValueKey k) const {
    auto it = memos.find(k);
    return it == memos.end() ? std::string() : it->second.value_or(std::string());
}

// Absent and Null both read as 0 here, and as an empty string in the text getters. A caller that
// needs to tell them apart has to look in the map itself.
double PageValues::gridNumber(CellKey k) const {
    auto it = gridNumbers.find(k);
    return it == gridNumbers.end() ? 0 : it->second.value_or(0);
}

std::string PageValues::gridText(CellKey k) const {
    auto it = gridTexts.find(k);
    return it == gridTexts.end() ? std::string() : it->second.value_or(std::string());
}

namespace {

// The value tables' rows of the lands a save writes.
struct LandRows {
    TableRows numbers, texts, memos, gridNumbers, gridTexts;

    // Notes which tables hold no row yet.
    void findEmptyTables(dao::Database& db) {
        const std::pair<const char*, TableRows*> tables[] = {
            {"実数テーブル", &numbers}, {"文字テーブル", &texts}, {"メモテーブル", &memos},
            {"SS実数テーブル", &gridNumbers}, {"SS文字テーブル", &gridTexts}};
        // Has to run before the first write of the run, or the flags would describe the run's own
        // rows. The table check comes first so that a file lacking the table is not queried; its
        // flag stays false. LIMIT 1 ends the query at the first row found.
        for (const auto& [name, rows] : tables)
            rows->emptyAtStart = db.hasTable(name) &&
                                 db.openRecordset(std::string("SELECT 1 FROM ") + name + " LIMIT 1").Eof();
    }
};

void putLandValues(dao::Database& db, const dao::Variant& land, const PageValues& values, LandRows& rows,
                   bool firstOfRun = false) {
    putValues(db, "実数テーブル", land, values.numbers, rows.numbers, firstOfRun);
    putValues(db, "文字テーブル", land, values.texts, rows.texts, firstOfRun);
    putValues(db, "メモテーブル", land, values.memos, rows.memos, firstOfRun);
    putCells(db, "SS実数テーブル", land, values.gridNumbers, rows.gridNumbers, firstOfRun);
    putCells(db, "SS文字テーブル", land, values.gridTexts, rows.gridTexts, firstOfRun);
}

// For a single land there is nothing to reuse, and no table is marked as empty, so the land's
// stored rows are read before writing.
void putLandValues(dao::Database& db, const dao::Variant& land, const PageValues& values) {
    LandRows rows;
    putLandValues(db, land, values, rows);
}

// Separate from the other values so that a page loaded without grids can have them filled in later
// by loadPageGrids.
void readLandGrids(dao::Database& db, const std::vector<dao::Variant>& key, PageValues& v) {
    readRows<CellKey>(db, "SELECT 頁番号, SS番号, 行番号, 列番号, 値 FROM SS実数テーブル WHERE 標準地番号 = ?", key,
                      v.gridNumbers, numberOf);
    readRows<CellKey>(db, "SELECT 頁番号, SS番号, 行番号, 列番号, 値 FROM SS文字テーブル WHERE 標準地番号 = ?", key,
                      v.gridTexts, textOf);
}

void readLandValues(dao::Database& db, const std::string& number, PageValues& v, bool withGrids) {
    const std::vector<dao::Variant> key{dao::Variant(number)};
    readRows<ValueKey>(db, "SELECT 頁番号, 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ?", key, v.numbers, numberOf);
    readRows<ValueKey>(db, "SELECT 頁番号, 値番号, 値 FROM 文字テーブル WHERE 標準地番号 = ?", key, v.texts, textOf);
    readRows<ValueKey>(db, "SELECT 頁番号, 値番号, 値 FROM メモテーブル WHERE 標準地番号 = ?", key, v.memos, textOf);
    if (withGrids) readLandGrids(db, key, v);
}

// A save that begins its transaction takes the file's write lock first, waiting its turn behind
// another program's save: begun with a read, it could not wait for it (the engine refuses at once
// rather than risk a deadlock), and the save would fail while the other program commits.
void takeWriteLock(dao::Database& db, bool outermost) {
    // Inside a transaction that the caller has begun, taking the lock early is up to the caller.
    if (!outermost) return;
    try {
        db.execute("DELETE FROM 主テーブル WHERE 0");  // deletes nothing; takes the lock
    } catch (const dao::DaoError& e) {
        if (e.number() == dao::err::Locked || e.number() == dao::err::FileInUse) throw;
        // A file without the table: the save's own first write takes the lock.
    }
}

}  // namespace

// Writes the value tables only; neither the head row nor the entry record is touched. A blank
// number returns false before any transaction begins.
bool saveLandValues(dao::Database& db, const std::string& number, const PageValues& values) {
    if (trimRight(number).empty()) return false;
    // Has to be asked before the Transaction below exists, since afterwards the database would be
    // in a transaction in every case.
    const bool outermost = !db.inTransaction();
    Transaction t(db);
    takeWriteLock(db, outermost);
    putLandValues(db, dao::Variant(number), values);
    t.commit();
    return true;
}

// Meant for runs over many lands: both the number and text tables are read whole, each new value
// is compared in memory, and only differing ones are written. Head rows and entry records are not
// part of it.
void saveManyLandValues(dao::Database& db, const std::vector<std::pair<std::string, PageValues>>& lands) {
    const bool outermost = !db.inTransaction();
    Transaction t(db);
    takeWriteLock(db, outermost);
    // What is stored now, by exact key; a key stored in another spelling goes through the seek.
    using Key = std::tuple<std::string, double, double>;
    std::map<Key, dao::Variant> numbers, texts;
    // Rows without a land are skipped, as no land of the run could match them. The key keeps the
    // stored spelling byte for byte, so a find below succeeds only for the same spelling.
    for (auto [table, into] : {std::pair{"実数テーブル", &numbers}, std::pair{"文字テーブル", &texts}})
        for (auto rs = db.openRecordset(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + table); !rs.Eof(); rs.MoveNext())
            if (!rs[0].isNull()) (*into)[Key{rs[0].toText(), rs[1].toDouble(), rs[2].toDouble()}] = rs[3].value();
    std::set<std::string> storedLands;
    for (const auto* m : {&numbers, &texts})
        for (const auto& [k, _] : *m) storedLands.insert(std::get<0>(k));
    std::set<std::string> foldedLands;
    for (const std::string& land : storedLands) foldedLands.insert(dao::foldText(land));
    std::optional<Upserter> seekNumbers, seekTexts;
    // Each statement prepared once for the run (a run writes tens of thousands of values).
    struct Writes {
        dao::Statement update, insert;
    };
    std::optional<Writes> numberWrites, textWrites;
    // Prepares the pair for a table at its first write, so a run in which nothing changed prepares
    // neither. The caller chooses the slot that belongs to the table.
    auto statements = [&](const char* table, std::optional<Writes>& w) -> Writes& {
        if (!w)
            w.emplace(Writes{db.prepare(std::string("UPDATE ") + table + " SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?"),
                             db.prepare(std::string("INSERT INTO ") + table + " (標準地番号, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?)")});
        return *w;
    };
    // One key is reused for all lookups, which spares building a new land string for each value.
    Key probe;
    auto write = [&](const char* table, std::map<Key, dao::Variant>& stored, bool sameSpelling, const std::string& land,
                     const ValueKey& k, const dao::Variant& v) {
        std::get<0>(probe) = land;
        std::get<1>(probe) = k.group;
        std::get<2>(probe) = k.index;
        auto it = stored.find(probe);
        const bool numbersTable = &stored == &numbers;
        if (it != stored.end()) {
            // An equal value costs only the lookup in memory.
            if (it->second == v) return;
            dao::Statement& st = statements(table, numbersTable ? numberWrites : textWrites).update;
            st.bind(1, v);
            st.bind(2, dao::Variant(land));
            st.bind(3, dao::Variant(k.group));
            st.bind(4, dao::Variant(k.index));
            st.run();
        } else if (sameSpelling) {
            dao::Statement& st = statements(table, numbersTable ? numberWrites : textWrites).insert;
            st.bind(1, dao::Variant(land));
            st.bind(2, dao::Variant(k.group));
            st.bind(3, dao::Variant(k.index));
            st.bind(4, v);
            st.run();
        } else {
            // The land exists under another spelling, so a plain insert could add a second row for
            // a key the index treats as equal. The upserter seeks first, and is built only when
            // such a land turns up.
            auto& u = numbersTable ? seekNumbers : seekTexts;
            if (!u) u.emplace(db, table, std::vector<const char*>{kPageValuesNumber, "頁番号", "値番号"}, "値");
            u->put({dao::Variant(land), dao::Variant(k.group), dao::Variant(k.index)}, v);
        }
    };
    for (const auto& [land, values] : lands) {
        if (trimRight(land).empty()) continue;
        // A land stored under exactly this spelling, or not at all, takes plain inserts for its new
        // values; one stored in another spelling (width, letter case: the key columns compare the
        // folded forms) is found by the index. Lands of this run count as stored.
        std::string folded = dao::foldText(land);
        // With "A1" stored, "A1" gives true and "B2" gives true, but "a1" gives false, since its
        // folded form is known and its own spelling is not. Adding the folded form afterwards
        // makes a new "B2" followed by "b2" seek for the second one.
        const bool sameSpelling = storedLands.count(land) != 0 || foldedLands.count(folded) == 0;
        foldedLands.insert(std::move(folded));
        for (const auto& [k, v] : values.numbers) write("実数テーブル", numbers, sameSpelling, land, k, toVariant(v));
        for (const auto& [k, v] : values.texts) write("文字テーブル", texts, sameSpelling, land, k, toVariant(v));
        // Numbers and texts are already written, so they stay empty in rest and putLandValues
        // passes over their tables. Memos and grid cells take the usual way through the land's
        // rows.
        PageValues rest;
        rest.memos = values.memos;
        rest.gridNumbers = values.gridNumbers;
        rest.gridTexts = values.gridTexts;
        putLandValues(db, dao::Variant(land), rest);
    }
    t.commit();
}

PageValues loadLandValues(dao::Database& db, const std::string& number, bool withGrids) {
    PageValues v;
    if (trimRight(number).empty()) return v;
    const ReadBurst reads(db);
    readLandValues(db, number, v, withGrids);
    return v;
}

// On a table without numbers the maximum is Null and counting starts at 1; with 1, 2 and 5 in use
// the next is 6, so gaps are not filled.
double nextSequenceNumber(dao::Database& db) {
    dao::Recordset rs = db.openRecordset("SELECT Max(整理番号) AS 整理番号の最大 FROM 主テーブル");
    const dao::Variant max = rs[0].value();
    return max.isNull() ? 1 : max.toDouble() + 1;
}

// Head row and values are committed together, so a land does not appear with only one of them.
// With numberNewHeadRow set, a land without a row also receives the next 整理番号.
bool savePage(dao::Database& db, const std::string& number, const PageValues& values, bool numberNewHeadRow) {
    if (trimRight(number).empty()) return false;
    const dao::Variant land(number);
    const bool outermost = !db.inTransaction();
    Transaction t(db);
    takeWriteLock(db, outermost);
    upsertHead(db, kPageValuesNumber, land, values.head, numberNewHeadRow);
    putLandValues(db, land, values);
    t.commit();
    return true;
}

bool savePage(dao::Database& db, const std::string& number, const PageValues& values, const EntryUpdate& entries) {
    if (trimRight(number).empty()) return false;
    const dao::Variant land(number);
    const bool outermost = !db.inTransaction();
    Transaction t(db);
    takeWriteLock(db, outermost);
    // The result has to be kept from here: once the row is written, putEntries could no longer
    // find out whether the land is new.
    const bool there = upsertHead(db, kPageValuesNumber, land, values.head, false);
    putLandValues(db, land, values);
    putEntries(db, number, values, entries, there);
    t.commit();
    return true;
}

void savePages(dao::Database& db, const std::map<std::string, PageValues>& lands,
               const std::map<std::string, EntryUpdate>& entries) {
    const bool outermost = !db.inTransaction();
    Transaction t(db);
    takeWriteLock(db, outermost);
    {
        // The row readers and their statements live in this block, so they are gone before the
        // commit. They are shared by all lands of the run, and the emptiness of the tables is
        // noted before the first land is written.
        LandRows rows;
        rows.findEmptyTables(db);
        // Numbers that differ only in width or letter case are one land to the tables.
        std::set<std::string, dao::JapaneseLess> written;
        for (const auto& [number, values] : lands) {
            if (trimRight(number).empty()) continue;
            const dao::Variant land(number);
            const bool there = upsertHead(db, "標準地番号", land, values.head, false);
            // insert reports true only for the first spelling of a land, which is what allows its
            // rows to be taken as empty without reading them.
            putLandValues(db, land, values, rows, written.insert(number).second);
            // A land without an update in entries has its values saved and its entry record left
            // alone. The lookup uses the number exactly as it is spelled in lands.
            if (const auto e = entries.find(number); e != entries.end()) putEntries(db, number, values, e->second, there);
        }
    }
    t.commit();
}

namespace {

// The head row the recordset stands on, into the page: its number, 整理番号 and every other field.
void readHead(dao::Recordset& head, LoadedPage& page) {
    page.found = true;
    page.standardLandNumber = trimRight(head[kPageValuesNumber].toText());
    for (int i = 0; i < head.fieldCount(); ++i) {
        const std::string& name = head.field(i).name;
        if (dao::sameName(name, kPageValuesNumber)) continue;
        if (dao::sameName(name, "整理番号")) {
            page.sequenceNumber = numberOf(head[i].value());
            continue;
        }
        page.values.head[name] = head[i].value();
    }
}

}  // namespace

LoadedPage loadPage(dao::Database& db, const std::string& number, bool withGrids) {
    LoadedPage page;
    if (trimRight(number).empty()) return page;
    const ReadBurst reads(db);
    {
        dao::Recordset head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {dao::Variant(number)});
        // Without a head row the land counts as not found, and value rows that may exist for it
        // are not read. loadPages keeps to the same rule.
        if (head.NoMatch()) return page;
        readHead(head, page);
    }
    readLandValues(db, number, page.values, withGrids);
    if (KeepsEntryRecords(PageOfDatabase(db))) page.values.entries = LoadEntryRecord(db, number);
    return page;
}

void loadPageGrids(dao::Database& db, const std::string& number, LoadedPage& page) {
    // Also covers a blank number, for which loadPage leaves found unset. Cells already in the page
    // are overwritten key by key and not cleared first.
    if (!page.found) return;
    const ReadBurst reads(db);
    readLandGrids(db, {dao::Variant(number)}, page.values);
}

// Goes through each table once and hands its rows out to the lands, where loadPage would query
// every table for each land. The cost depends on the size of the file more than on how many
// numbers are asked for.
std::map<std::string, LoadedPage> loadPages(dao::Database& db, const std::vector<std::string>& numbers, bool withGrids) {
    // Lands equal under the tables' collation are one land, as a seek or a WHERE on one of them finds.
    std::map<std::string, LoadedPage, dao::JapaneseLess> pages;
    std::map<std::string, LoadedPage> out;
    const ReadBurst reads(db);
    {
        dao::Recordset head = db.openRecordset("SELECT * FROM 主テーブル");
        for (; !head.Eof(); head.MoveNext()) {
            const std::string stored = head[kPageValuesNumber].toText();
            // If two head rows are equal under the collation, the first one read stands for the
            // land.
            if (pages.count(stored)) continue;
            LoadedPage page;
            readHead(head, page);
            pages.emplace(stored, std::move(page));
        }
    }
    // The land of a row: the collated search once per spelling.
    std::unordered_map<std::string, LoadedPage*> spelled;
    auto pageOf = [&](const std::string& land) -> LoadedPage* {
        auto known = spelled.find(land);
        if (known != spelled.end()) return known->second;
        auto it = pages.find(land);
        LoadedPage* page = it == pages.end() ? nullptr : &it->second;
        spelled.emplace(land, page);
        return page;
    };
    auto valueRows = [&](const char* table, auto member, auto conv) {
        dao::Recordset rs = db.openRecordset(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + table);
        for (; !rs.Eof(); rs.MoveNext()) {
            LoadedPage* page = pageOf(rs[0].toText());
            if (!page) continue;
            (page->values.*member)[ValueKey{rs[1].toDouble(), rs[2].toDouble()}] = conv(rs[3].value());
        }
    };
    auto cellRows = [&](const char* table, auto member, auto conv) {
        dao::Recordset rs =
            db.openRecordset(std::string("SELECT 標準地番号, 頁番号, SS番号, 行番号, 列番号, 値 FROM ") + table);
        for (; !rs.Eof(); rs.MoveNext()) {
            LoadedPage* page = pageOf(rs[0].toText());
            if (!page) continue;
            CellKey k;
            k.group = rs[1].toDouble();
            k.grid = rs[2].toDouble();
            k.row = rs[3].toDouble();
            k.col = rs[4].toDouble();
            (page->values.*member)[k] = conv(rs[5].value());
        }
    };
    valueRows("実数テーブル", &PageValues::numbers, numberOf);
    valueRows("文字テーブル", &PageValues::texts, textOf);
    valueRows("メモテーブル", &PageValues::memos, textOf);
    if (withGrids) {
        cellRows("SS実数テーブル", &PageValues::gridNumbers, numberOf);
        cellRows("SS文字テーブル", &PageValues::gridTexts, textOf);
    }
    if (KeepsEntryRecords(PageOfDatabase(db)))
        for (auto& [land, record] : LoadEntryRecords(db))
            if (LoadedPage* page = pageOf(land)) page->values.entries = std::move(record);
    for (const std::string& number : numbers) {
        if (trimRight(number).empty()) continue;
        auto it = pages.find(number);
        // Copied, not moved, because two requested spellings may lead to the same page and both
        // need it whole. The result is keyed by the spelling asked for; an unknown land gets an
        // empty page, a blank number no entry at all.
        out[number] = it == pages.end() ? LoadedPage{} : it->second;
    }
    return out;
}

// Afterwards the grid holds exactly the given cells: everything stored under this group and grid
// is deleted first, so empty maps clear it. The keys in the maps have to carry the same group and
// grid, because the rows are written from the keys. The transaction opens with a write, so it
// needs no separate step to take the lock.
void replaceGrid(dao::Database& db, const std::string& number, double group, double grid,
                 const std::map<CellKey, std::optional<double>>& numbers,
                 const std::map<CellKey, std::optional<std::string>>& texts) {
    if (trimRight(number).empty()) return;
    const dao::Variant land(number);
    Transaction t(db);
    for (const char* table : {"SS実数テーブル", "SS文字テーブル"}) {
        db.execute(std::string("DELETE FROM ") + table + " WHERE 標準地番号 = ? AND 頁番号 = ? AND SS番号 = ?",
                   {land, group, grid});
    }
    {
        // Created after the deletion, so the rows they read for the land no longer include the old
        // cells of this grid.
        TableRows numberRows, textRows;
        putCells(db, "SS実数テーブル", land, numbers, numberRows);
        putCells(db, "SS文字テーブル", land, texts, textRows);
    }
    t.commit();
}

// Adds or changes the rows that values names and deletes none; a stored value missing from the
// maps stays as it was.
void saveDocumentPage(dao::Database& db, double page, const DocumentValues& values) {
    Transaction t(db);
    upsertHead(db, "頁番号", dao::Variant(page), values.head);
    putDocValues(db, "実数テーブル", page, values.numbers);
    putDocValues(db, "文字テーブル", page, values.texts);
    putDocValues(db, "メモテーブル", page, values.memos);
    putDocValues(db, "オプションテーブル", page, values.options);
    putDocValues(db, "チェックテーブル", page, values.checks);
    putDocCells(db, "SS実数テーブル", values.gridNumbers);
    putDocCells(db, "SS文字テーブル", values.gridTexts);
    t.commit();
}

DocumentValues loadDocumentPage(dao::Database& db, double page) {
    DocumentValues v;
    {
        dao::Recordset head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {dao::Variant(page)});
        // A missing head row does not end the load, unlike in loadPage: the values of the page are
        // still read, and the result does not say whether the head was there.
        if (!head.NoMatch()) {
            for (int i = 0; i < head.fieldCount(); ++i) {
                const std::string& name = head.field(i).name;
                if (!dao::sameName(name, "頁番号")) v.head[name] = head[i].value();
            }
        }
    }
    // The land-keyed documents keep only their head here; their values go by land (loadLandValues).
    if (!db.hasTable("オプションテーブル")) return v;
    const std::vector<dao::Variant> key{dao::Variant(page)};
    // The page is both the condition and the first column, so each key read here has the page as
    // its group, which is the form putDocValues writes back.
    readRows<ValueKey>(db, "SELECT 頁番号, 値番号, 値 FROM 実数テーブル WHERE 頁番号 = ?", key, v.numbers, numberOf);
    readRows<ValueKey>(db, "SELECT 頁番号, 値番号, 値 FROM 文字テーブル WHERE 頁番号 = ?", key, v.texts, textOf);
    readRows<ValueKey>(db, "SELECT 頁番号, 値番号, 値 FROM メモテーブル WHERE 頁番号 = ?", key, v.memos, textOf);
    readRows<ValueKey>(db, "SELECT 頁番号, 値番号, 値 FROM オプションテーブル WHERE 頁番号 = ?", key, v.options, numberOf);
    readRows<ValueKey>(db, "SELECT 頁番号, 値番号, 値 FROM チェックテーブル WHERE 頁番号 = ?", key, v.checks, numberOf);
    readRows<CellKey>(db, "SELECT 頁番号, SS番号, 行番号, 列番号, 値 FROM SS実数テーブル WHERE 頁番号 = ?", key,
                      v.gridNumbers, numberOf);
    readRows<CellKey>(db, "SELECT 頁番号, SS番号, 行番号, 列番号, 値 FROM SS文字テーブル WHERE 頁番号 = ?", key,
                      v.gridTexts, textOf);
    return v;
}

}  // namespace store
