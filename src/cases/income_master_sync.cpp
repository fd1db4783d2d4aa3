/*
 * Carries the figures of a land's survey sheet into the direct-method master case named on its
 * income page. A sync translates the sheet's wordings into short texts and codes, finds the master
 * by the key on the income page, recomputes the figures that depend on the area and writes only
 * what differs. It writes only when the master's 宅地番号 equals the land. A single call opens its own
 * files and commits its own transaction; ChokusetsuSyncRun keeps both open over many lands and
 * remembers the last master looked up. Call Finish to hear of a failed commit, since the
 * destructor swallows it.
 */
#include "cases/income_master_sync.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "cases/case_db.h"
#include "cases/direct_method_cases.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/recordset.h"
#include "store/creator.h"
#include "store/page_values.h"
#include "platform/text/whole_number.h"

namespace SO_KEISAN {

namespace master_sync {

// Where a sheet keeps each item on page 1. The numbers differ between the sheets, so sync reads
// through one of the constants below instead of branching. They are filled by position, so a
// change in the order of members must be made in each constant too.
struct SheetNumbers {
    int zoneClass, useDistrict, fireZone, road;                     // 文字 値番号
    int area, frontage, depth, coverage, farDesignated, farStandard, width;  // 実数 値番号
};

// Shared by sheets 1 and 2. The area, for instance, is read from (1, 9) here but from (1, 11) with
// kH3 and kH4.
const SheetNumbers kH1H2{27, 28, 29, 6, 9, 10, 11, 17, 7, 8, 2};
const SheetNumbers kH3{29, 30, 32, 6, 11, 12, 13, 21, 9, 10, 2};
const SheetNumbers kH4{30, 31, 33, 6, 11, 12, 13, 18, 9, 10, 2};

using Translation = std::vector<std::pair<std::vector<const char*>, std::pair<const char*, int>>>;

// Each entry pairs the wordings of one meaning with the short text and the code to store. The
// short text is itself among the wordings, so a text that is already short translates to itself.
const Translation& zoneClasses() {
    static const Translation t{
        {{"市街化", "市街化区域"}, {"市街化区域", 1}},
        {{"非線引", "非線引都市計画区域", "(都)", "未線引都市計画区域"}, {"(都)", 2}},
        {{"市街化調整", "市街化調整区域", "「調区」"}, {"「調区」", 3}},
        {{"都市計画区域外", "都計外"}, {"都計外", 9}},
    };
    return t;
}

// Wordings are compared whole, so 近隣商業地域 cannot be taken for 商業地域 and the order of entries does
// not matter. Each spelling needs its own word, as with 第１種 and 第一種.
const Translation& useDistricts() {
    static const Translation t{
        {{"近隣商業地域", "近商"}, {"近商", 4}},
        {{"商業地域", "商業"}, {"商業", 5}},
        {{"工業専用地域", "工専"}, {"工専", 6}},
        {{"工業地域", "工業"}, {"工業", 7}},
        {{"準工業地域", "準工"}, {"準工", 8}},
        {{"第１種低層住居専用地域", "１低専", "第一種低層住居専用地域", "一低専"}, {"１低専", 11}},
        {{"第２種低層住居専用地域", "２低専", "第二種低層住居専用地域", "二低専"}, {"２低専", 12}},
        {{"第１種中高層住居専用地域", "１中専", "第一種中高層住居専用地域", "一中専"}, {"１中専", 13}},
        {{"第２種中高層住居専用地域", "２中専", "第二種中高層住居専用地域", "二中専"}, {"２中専", 14}},
        {{"第１種住居地域", "１住居", "第一種住居地域", "一住居"}, {"１住居", 15}},
        {{"第２種住居地域", "２住居", "第二種住居地域", "二住居"}, {"２住居", 16}},
        {{"準住居地域", "準住居"}, {"準住居", 17}},
        {{"記載無し", "無", "指定無"}, {"無", 0}},
        {{"田園住居地域", "田園住"}, {"田園住", 18}},
    };
    return t;
}

// Code 0 is a result like the others: 無 is written with its 0, whereas an unlisted wording gives
// no result and changes nothing.
const Translation& fireZones() {
    static const Translation t{
        {{"防火地域", "防火"}, {"防火", 1}},
        {{"準防火地域", "準防", "準防火"}, {"準防", 2}},
        {{"無指定", "無"}, {"無", 0}},
    };
    return t;
}

// The short text equals the wording throughout, so this table serves to supply the code and to
// hold back road names it does not list.
const Translation& roads() {
    static const Translation t{
        {{"国道"}, {"国道", 10}}, {{"都道"}, {"都道", 21}}, {{"道道"}, {"道道", 22}}, {{"府道"}, {"府道", 23}},
        {{"県道"}, {"県道", 24}}, {{"市道"}, {"市道", 31}}, {{"区道"}, {"区道", 32}}, {{"町道"}, {"町道", 33}},
        {{"村道"}, {"村道", 34}}, {{"私道"}, {"私道", 40}}, {{"農道"}, {"農道", 51}}, {{"林道"}, {"林道", 52}},
        {{"区画街路"}, {"区画街路", 60}}, {{"道路"}, {"道路", 0}},
    };
    return t;
}

// Exact comparison, first match wins. No table lists an empty word, so an empty cell gives
// nothing.
std::optional<std::pair<std::string, int>> translate(const Translation& table, const std::string& text) {
    for (const auto& [words, result] : table)
        for (const char* w : words)
            if (text == w) return std::make_pair(std::string(result.first), result.second);
    return std::nullopt;
}

double per(double value, double area) { return cases::PerSquareMetre(value, area); }

// The files of one sync, each opened at its first use and closed at its end. A run of many lands
// writes the master in one transaction with a savepoint per land: a commit per land waits on the
// disk twice and made the run slow.
struct OpenFiles {
    // Owns the databases by full path; the pointers that get and master hand out stay valid as
    // long as this object.
    std::map<std::string, std::unique_ptr<cases::OpenCaseDatabase>> open;
    bool run = false;
    dao::Database* runMaster = nullptr;  // the master once the run's transaction began
    // The master the last land looked up, as written (a run's caller reads it from here).
    bool lastKnown = false;
    // The key as the income page gives it, not as the master file spells it. With lastKnown set
    // and `last` empty, the lookup took place and found no such case.
    cases::CaseKey lastKey;
    std::optional<cases::FlatCase> last;
    ChokusetsuSyncRun::PageReader reader;  // pages from the caller rather than the files
    // The master's values read beside the sync's own (a run's caller reads the rest itself); with
    // none named a run's records are read whole.
    std::optional<std::vector<cases::ValueKey>> alsoRead;

    dao::Database* get(const std::string& file) {
        // The folder is asked for on each call and is part of the map key, so a change of folder
        // leads to the other file instead of one already open.
        const std::string path = store::valuationFileFolder() + "/" + file;
        auto it = open.find(path);
        if (it != open.end()) return &it->second->db();
        // Absence is not remembered: a file that appears during a run is found at its next use.
        if (!QvGlobal::FileExists(path)) return nullptr;
        return &open.emplace(path, std::make_unique<cases::OpenCaseDatabase>(path)).first->second->db();
    }
    dao::Database* master() {
        if (runMaster) return runMaster;
        dao::Database* db = get("Qv_SO_S01.MDB");
        // In a run the first use begins the transaction, and runMaster then keeps it from
        // beginning twice. Outside a run the database comes back without a transaction, and sync
        // begins one around its writes.
        if (db && run) {
            db->beginTrans();
            runMaster = db;
        }
        return db;
    }
    void finish() {
        if (!runMaster) return;
        dao::Database* db = runMaster;
        // Cleared before the commit, so a second call does nothing, such as the destructor after
        // Finish, and a later use of the master begins a new transaction.
        runMaster = nullptr;
        try {
            db->commitTrans();
        } catch (...) {
            db->rollback();
            throw;
        }
    }
};

// Long and Double compare by value, so a stored 5 of either kind counts as equal. A stored Null or
// text never does, and its row is rewritten as a number.
bool sameNumber(const dao::Variant& a, const dao::Variant& b) {
    using K = dao::Variant::Kind;
    auto numeric = [](const dao::Variant& v) { return v.kind() == K::Double || v.kind() == K::Long; };
    return numeric(a) && numeric(b) && a.toDouble() == b.toDouble();
}

bool sameText(const dao::Variant& a, const dao::Variant& b) {
    using K = dao::Variant::Kind;
    return a.kind() == K::Text && b.kind() == K::Text && a.toText() == b.toText();
}

// The land's rows written over the master just read (`stored`, the same key, in this transaction):
// what already holds the value is left, the rest is one cached statement each, with no seek and no
// recordset, since the read told which rows exist.
void writeOver(dao::Database& db, const cases::FlatLayout& layout, const cases::FlatCase& stored,
               const cases::FlatCase& c, const std::vector<std::string>& written) {
    const dao::Variant name(stored.key.name), number(stored.key.number);
    std::string sets;
    std::vector<dao::Variant> params;
    for (const std::string& f : written) {
        const auto it = c.fields.find(f);
        if (it == c.fields.end()) continue;
        const auto was = stored.fields.find(f);
        if (was != stored.fields.end() && sameText(was->second, it->second)) continue;
        // The column list and the parameters grow together and must keep the same order; the two
        // key values follow them for the WHERE part.
        sets += std::string(sets.empty() ? "" : ", ") + "\"" + f + "\" = ?";
        params.push_back(it->second);
    }
    // With every text unchanged there is no column to set, and an UPDATE without one would not be
    // valid SQL.
    if (!sets.empty()) {
        params.push_back(name);
        params.push_back(number);
        db.execute("UPDATE " + layout.caseTable + " SET " + sets + " WHERE 管理１ = ? AND 管理２ = ?", params);
    }
    auto rows = [&](const std::string& table, const std::map<cases::ValueKey, dao::Variant>& now,
                    const std::map<cases::ValueKey, dao::Variant>& before) {
        const std::string update = "UPDATE " + table + " SET 値 = ? WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?";
        const std::string insert = "INSERT INTO " + table + " (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?, ?)";
        for (const auto& [k, v] : now) {
            const auto was = before.find(k);
            // An address missing from `before` is taken as missing from the table and inserted.
            // `stored` must therefore have been read with every address that `c` writes, or the
            // insert meets a row that exists.
            if (was == before.end()) db.execute(insert, {name, number, k.first, k.second, v});
            else if (!sameNumber(was->second, v)) db.execute(update, {v, name, number, k.first, k.second});
        }
    };
    rows(layout.valueTable, c.values, stored.values);
    rows(layout.codeTable, c.codes, stored.codes);
}

// The master's rows the sync reads or writes: 直接法２ (頁番号, 値番号) and 直接法３ codes.
const std::vector<cases::ValueKey> kSyncValues = {{1, 14}, {1, 15}, {1, 16}, {1, 17}, {1, 18}, {1, 19}, {1, 20},
                                                  {3, 11}, {3, 12}, {4, 17}, {4, 18}, {5, 22}, {5, 23}, {5, 24},
                                                  {6, 5},  {6, 7},  {6, 9},  {6, 10}};
// An address newly written by sync must be added to these lists: readMaster fetches only what they
// name, and writeOver would otherwise insert over an existing row.
const std::vector<cases::ValueKey> kSyncCodes = {{1, 9}, {1, 10}, {1, 13}, {1, 14}};

// "(頁番号 = p AND 値番号 IN (..)) OR .." for the given rows.
std::string rowsWhere(std::vector<cases::ValueKey> keys) {
    // Sorting brings the numbers of a page together, and unique drops those the caller named
    // again. (5, 22), (3, 12), (3, 11) give "(頁番号 = 3 AND 値番号 IN (11, 12)) OR (頁番号 = 5 AND 値番号 IN
    // (22))".
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    auto integer = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.15g", v);
        return std::string(buf);
    };
    std::string where;
    // The outer loop has no step of its own: the inner one moves `i` past all keys of the page.
    for (std::size_t i = 0; i < keys.size();) {
        std::string numbers;
        const double page = keys[i].first;
        for (; i < keys.size() && keys[i].first == page; ++i) numbers += (numbers.empty() ? "" : ", ") + integer(keys[i].second);
        where += (where.empty() ? "(" : " OR (") + std::string("頁番号 = ") + integer(page) + " AND 値番号 IN (" + numbers + "))";
    }
    return where;
}

void readSomeRows(dao::Database& db, const std::string& table, const cases::CaseKey& key, const std::string& where,
                  std::map<cases::ValueKey, dao::Variant>& out) {
    // The brackets around `where` are needed: AND binds tighter than OR, so without them the later
    // pages would match rows of every case.
    auto rs = db.openRecordset("SELECT 頁番号, 値番号, 値 FROM " + table + " WHERE 管理１ = ? AND 管理２ = ? AND (" + where + ")",
                               {key.name, key.number});
    for (; !rs.Eof(); rs.MoveNext()) {
        try {
            out[{rs[0].toDouble(), rs[1].toDouble()}] = rs[2].value();
        } catch (const std::exception&) {
            // A damaged row is left out, as a whole read leaves it.
        }
    }
}

// The land's master with every field and the values the sync and its caller read: a record holds
// some 450 value rows, the sync needs a few dozen. Read whole where the caller takes whole records.
std::optional<cases::FlatCase> readMaster(OpenFiles& files, dao::Database& db, const cases::CaseKey& key) {
    const auto& layout = cases::directMethodLayout();
    // A single sync is not a run and takes the short read below.
    if (files.run && !files.alsoRead) return cases::readFlatCase(db, layout, key);
    cases::FlatCase c;
    {
        auto rs = db.openRecordset("SELECT * FROM " + layout.caseTable + " WHERE 管理１ = ? AND 管理２ = ?", {key.name, key.number});
        if (rs.Eof()) return std::nullopt;
        for (int i = 0; i < rs.fieldCount(); ++i) c.fields[rs.field(i).name] = rs[i].value();
    }
    // The key as the file spells it, as a whole read gives it.
    c.key = {c.text("管理１", false), KELMAR::NullToZero(c.field("管理２")).toDouble()};
    std::vector<cases::ValueKey> values = kSyncValues;
    // The caller's addresses are added to the sync's own and cannot replace them, so the
    // calculation has its inputs whatever the caller names.
    if (files.alsoRead) values.insert(values.end(), files.alsoRead->begin(), files.alsoRead->end());
    readSomeRows(db, layout.valueTable, key, rowsWhere(values), c.values);
    readSomeRows(db, layout.codeTable, key, rowsWhere(kSyncCodes), c.codes);
    return c;
}

// A land's values of a page; `held` keeps them when read here.
const store::PageValues* loadLand(OpenFiles& files, const std::string& file, const std::string& land,
                                  store::LoadedPage& held) {
    // A page from the caller's reader is used in place. The sheet page is still read after the
    // income page has been asked for, so the reader must keep the first valid while it supplies
    // the second.
    if (files.reader) return files.reader(file, land);
    dao::Database* db = files.get(file);
    if (!db) return nullptr;
    held = store::loadPage(*db, land);
    // The result points into `held`, which must outlive its use; sync keeps one holder for each of
    // its two pages.
    return held.found ? &held.values : nullptr;
}

void sync(OpenFiles& files, const char* sheetFile, const SheetNumbers& at, const char* incomeFile,
          const std::string& land) {
    store::LoadedPage sheetHeld, incomeHeld;
    const store::PageValues* sheet = loadLand(files, sheetFile, land, sheetHeld);
    // A missing sheet, income page or master file ends the sync quietly, with nothing written.
    if (!sheet) return;
    const auto& sv = *sheet;
    auto text = [&](int n) { return KELMAR::TrimBlanks(sv.text({1, double(n)})); };
    const auto zone = translate(zoneClasses(), text(at.zoneClass));
    const auto use = translate(useDistricts(), text(at.useDistrict));
    const auto fire = translate(fireZones(), text(at.fireZone));
    const auto road = translate(roads(), text(at.road));
    auto number = [&](int n) { return sv.number({1, double(n)}); };
    const double area = number(at.area);

    const store::PageValues* income = loadLand(files, incomeFile, land, incomeHeld);
    if (!income) return;
    // Page 1 value 1 holds both halves of the key, the name among the texts and the number among
    // the numbers.
    const cases::CaseKey key{income->text({1, 1}), income->number({1, 1})};

    dao::Database* master = files.master();
    if (!master) return;
    auto& db = *master;
    const auto& layout = cases::directMethodLayout();
    // Forgotten before the read, so that if it throws, Record does not go on offering the previous
    // land's master.
    files.lastKnown = false;
    files.last.reset();
    auto stored = readMaster(files, db, key);
    // The master must belong to this land. The text is taken with its trailing blanks, so `land`
    // has to match it exactly. A run still remembers the outcome, so its caller can use the
    // record, or learn that there is none, without a second read.
    if (!stored || stored->text("宅地番号", false) != land) {
        if (files.run) {
            files.lastKnown = true;
            files.lastKey = key;
            files.last = std::move(stored);
        }
        return;
    }
    // A missing row, a Null and a value that is no number all count as 0 in the calculation.
    auto value = [&](double p, double n) { return stored->value(p, n).value_or(0.0); };

    cases::FlatCase c;
    c.key = stored->key;
    std::vector<std::string> written;
    // Text and code are set together or not at all: a wording that no table knows leaves both as
    // the master has them.
    auto field = [&](const char* name, const std::optional<std::pair<std::string, int>>& t, double codeNumber) {
        if (!t) return;
        c.fields[name] = t->first;
        written.push_back(name);
        c.codes[{1, codeNumber}] = static_cast<double>(t->second);
    };
    field("道路種類", road, 14);
    field("区域区分", zone, 9);
    field("用途地域", use, 10);
    field("防火区分", fire, 13);

    // A flag other than 0 keeps the master's own rate, and the sheet's figure is not copied. An
    // absent or Null flag reads as 0, so the sheet's figure is taken.
    const bool coverageTyped = KELMAR::NullToZero(stored->field("基準建ぺい率手入力")).toDouble() != 0;
    const bool farTyped = KELMAR::NullToZero(stored->field("基準容積率手入力")).toDouble() != 0;
    c.values[{1, 17}] = area;
    if (!coverageTyped) c.values[{1, 14}] = number(at.coverage);
    c.values[{1, 15}] = number(at.farDesignated);
    if (!farTyped) c.values[{1, 16}] = number(at.farStandard);
    c.values[{1, 20}] = number(at.width);
    c.values[{1, 18}] = number(at.frontage);
    c.values[{1, 19}] = number(at.depth);
    // The amounts come from the stored master and are not changed by the sync; only their figures
    // per area follow the sheet's area.
    const double income312 = per(value(3, 11), area);
    const double cost523 = per(value(5, 22), area);
    c.values[{3, 12}] = income312;
    c.values[{4, 18}] = per(value(4, 17), area);
    c.values[{5, 23}] = cost523;
    // The cost as a percentage of the income: 500 against 2000 gives 25 before rounding. If either
    // is 0 the result is 0, which also keeps the division from meeting a zero income.
    c.values[{5, 24}] = (income312 == 0 || cost523 == 0)
                            ? 0.0
                            : CALCLIB::RoundByMode(cost523 / income312 * 100, CALCLIB::ModeHalfUp, -1);
    c.values[{6, 7}] = per(value(6, 5), area);
    // An area of 0 gives a price of 0 instead of a division by zero.
    const double price = area == 0 ? 0.0 : value(6, 9) / area;
    // The size of the price picks the rounding mode: 90000 over an area of 120 is 750 and takes
    // ModeHalfUp, 240000 over 120 is 2000 and takes ModeThreeFigures. Exactly 1000 already takes
    // the latter.
    c.values[{6, 10}] = price < 1000 ? CALCLIB::RoundByMode(price, CALCLIB::ModeHalfUp, 0)
                                     : CALCLIB::RoundByMode(price, CALCLIB::ModeThreeFigures, 0);
    if (files.run) {
        // The land's rows all or none, inside the run's transaction.
        db.execute("SAVEPOINT land");
        try {
            writeOver(db, layout, *stored, c, written);
            db.execute("RELEASE land");
        } catch (...) {
            try {
                // ROLLBACK TO undoes the land's writes but leaves the savepoint in place; RELEASE
                // then removes it, so the next land starts with a fresh one and the earlier lands
                // stay in the transaction.
                db.execute("ROLLBACK TO land");
                db.execute("RELEASE land");
            } catch (...) {
            }
            // An error while undoing is dropped above so that the caller sees the one that stopped
            // the writing.
            throw;
        }
        // What a fresh read would give now: the stored record with this land's rows over it.
        for (const std::string& name : written) stored->fields[name] = c.fields[name];
        for (const auto& [k, v] : c.values) stored->values[k] = v;
        for (const auto& [k, v] : c.codes) stored->codes[k] = v;
        files.lastKnown = true;
        files.lastKey = key;
        // Moved out last, because the loops above still write into it.
        files.last = std::move(stored);
        return;
    }
    // Begun only once everything is read and calculated, so the transaction covers just the
    // writes.
    db.beginTrans();
    try {
        writeOver(db, layout, *stored, c, written);
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
}

// Sheets 1 to 3 find the master's key through SO_04.MDB, sheet 4 through SO_18.MDB. Any other
// number does nothing.
void sync(OpenFiles& files, int sheet, const std::string& land) {
    switch (sheet) {
    case 1: sync(files, "SO_H1.MDB", kH1H2, "SO_04.MDB", land); break;
    case 2: sync(files, "SO_H2.MDB", kH1H2, "SO_04.MDB", land); break;
    case 3: sync(files, "SO_H3.MDB", kH3, "SO_04.MDB", land); break;
    case 4: sync(files, "SO_H4.MDB", kH4, "SO_18.MDB", land); break;
    default: break;
    }
}

// `run` stays false here, so sync commits by itself and the files close on return.
void syncOne(int sheet, const std::string& land) {
    OpenFiles files;
    sync(files, sheet, land);
}

}  // namespace master_sync

std::optional<std::string> SurveySheetShortText(int field, const std::string& text) {
    using namespace master_sync;
    const Translation* tables[] = {&zoneClasses(), &useDistricts(), &fireZones(), &roads()};
    // The range is tested before `field` picks one of the four tables: 0 zone class, 1 use
    // district, 2 fire zone, 3 road.
    if (field < 0 || field > 3) return std::nullopt;
    const auto t = translate(*tables[field], KELMAR::TrimBlanks(text));
    if (!t) return std::nullopt;
    return t->first;
}

struct ChokusetsuSyncRun::Files : master_sync::OpenFiles {};

// Setting `run` is what makes master() begin the shared transaction and sync use savepoints.
ChokusetsuSyncRun::ChokusetsuSyncRun() : files_(std::make_unique<Files>()) { files_->run = true; }

ChokusetsuSyncRun::~ChokusetsuSyncRun() {
    // Left early by an error: the lands synchronised before it are kept.
    try {
        // No exception may leave a destructor, so a failed commit goes unreported here.
        files_->finish();
    } catch (...) {
    }
}

void ChokusetsuSyncRun::FromSheet(int sheet, const std::string& land) { master_sync::sync(*files_, sheet, land); }
// Applies to the lands synchronised after this call, so set it before the first FromSheet.
void ChokusetsuSyncRun::ReadPagesThrough(PageReader reader) { files_->reader = std::move(reader); }
// Also to be set before FromSheet. From then on Record gives every field, but of the value rows
// only the sync's own and those named here.
void ChokusetsuSyncRun::ReadOnlyValues(std::vector<std::pair<double, double>> values) { files_->alsoRead = std::move(values); }
// Begins the run's transaction if no land has yet, so what the caller writes through it is
// committed by Finish along with the lands. Null when the master file does not exist.
dao::Database* ChokusetsuSyncRun::Master() { return files_->master(); }
// True when the last master looked up had exactly this key, spelled as on the income page; a null
// `record` then means that no such case is stored. The pointer leads into the run's own copy,
// which the next land replaces.
bool ChokusetsuSyncRun::Record(const std::string& name, double number, const cases::FlatCase*& record) const {
    record = nullptr;
    if (!files_->lastKnown || files_->lastKey.name != name || files_->lastKey.number != number) return false;
    if (files_->last) record = &*files_->last;
    return true;
}
// The run can go on afterwards: the next use of the master begins another transaction.
void ChokusetsuSyncRun::Finish() { files_->finish(); }

void SyncChokusetsuFromH1(const std::string& land) { master_sync::syncOne(1, land); }
void SyncChokusetsuFromH2(const std::string& land) { master_sync::syncOne(2, land); }
void SyncChokusetsuFromH3(const std::string& land) { master_sync::syncOne(3, land); }
void SyncChokusetsuFromH4(const std::string& land) { master_sync::syncOne(4, land); }

// Only kinds 1 to 3 lead to a sheet; sheet 4 is reached through SyncChokusetsuFromH4 alone.
void SyncChokusetsuForLandKind(int landKind, const std::string& land) {
    switch (landKind) {
    case 1: SyncChokusetsuFromH1(land); break;
    case 2: SyncChokusetsuFromH2(land); break;
    case 3: SyncChokusetsuFromH3(land); break;
    default: break;
    }
}

int GetChokusetsuTakuchiKubun(const std::string& folder, const std::string& name, double number) {
    // An empty name with the number 0 is no key, but an empty name with another number is still
    // looked up.
    if (folder.empty() || (name.empty() && number == 0)) return 0;
    const std::string path = folder + "/Qv_SO_S01.MDB";
    if (!QvGlobal::FileExists(path)) return 0;
    cases::OpenCaseDatabase open(path);
    auto c = cases::readFlatCase(open.db(), cases::directMethodLayout(), cases::CaseKey{name, number});
    if (!c) return 0;
    // The result 0 covers a missing file, a missing case, a Null field and a number that does not
    // convert to an int, so callers cannot tell these apart. Database errors are not caught here.
    return text::wholeNumber<int>(KELMAR::NullToZero(c->field("宅地区分")).toDouble()).value_or(0);
}

}  // namespace SO_KEISAN
