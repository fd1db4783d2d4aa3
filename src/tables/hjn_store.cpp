/*
 * Keeps comparison tables in three database tables that share a four-text key: a head row with the
 * sizes, a row per grade and a row per matrix cell. Functions taking a path open and close the
 * database through withHjnDatabase. Reading starts with the head, because its counts size the
 * vectors that the other rows fill; writing replaces head, grades and cells in one transaction.
 * The placeholders in kHjnKeyWhere and the values from keyParams must keep the same order.
 */
#include "tables/hjn_store.h"

#include <algorithm>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "store/creator.h"
#include "platform/text/whole_number.h"

namespace T_sisan {

namespace {

const char* const kHjnKeyWhere = "用途区域=? AND 比準表名=? AND 条件=? AND 項目名=?";

std::vector<dao::Variant> keyParams(const tables::HjnKey& k) { return {k.zone, k.setName, k.condition, k.item}; }

store::DatabaseLayout hjnLayout() {
    using namespace store;
    const std::vector<FieldLayout> keys{Txt("用途区域", 100), Txt("比準表名", 100), Txt("条件", 100), Txt("項目名", 100)};
    TableLayout head{"主テーブル",
                     {Txt("用途区域", 100), Dbl("用途区域番号", "0"), Txt("比準表名", 100), Dbl("条件番号", "0"),
                      Txt("条件", 100), Txt("項目名", 100), Dbl("カテゴリー", "0"), Dbl("表示桁数", "0"),
                      Dbl("端数処理", "0"), Dbl("見出最大行数", "0"), Dbl("格差最大行数", "0"), Dbl("格差最大列数", "0")},
                     {Primary({"用途区域", "比準表名", "条件", "項目名"})}};
    // The row number completes the primary key, which lets INSERT OR REPLACE overwrite a stored
    // grade; the cell table adds the column number for the same reason.
    TableLayout titles{"見出しテーブル", keys, {Primary({"用途区域", "比準表名", "条件", "項目名", "行番号"})}};
    titles.fields.push_back(Dbl("行番号", "0"));
    titles.fields.push_back(Txt("行タイトル", 100));
    titles.fields.push_back(Dbl("格差", "0"));
    TableLayout cells{"格差テーブル", keys,
                      {Primary({"用途区域", "比準表名", "条件", "項目名", "行番号", "列番号"}),
                       IndexLayout{"IDX2", {"用途区域", "比準表名", "条件", "項目名", "行タイトル", "列タイトル"}, false, false}}};
    for (FieldLayout f : {Dbl("行番号", "0"), Dbl("列番号", "0"), Txt("行タイトル", 100), Txt("列タイトル", 100),
                          Dbl("格差率", "0")})
        cells.fields.push_back(std::move(f));
    return DatabaseLayout{"SO_HJN", {std::move(head), std::move(titles), std::move(cells)}, true, false};
}

// Opens the database for one operation and closes it however the work ends.
template <typename Work>
auto withHjnDatabase(const std::string& path, Work work) -> decltype(work(std::declval<dao::Database&>())) {
    dao::Database db;
    // A failed open returns the empty value of the work's result type: nullopt for a read, an
    // empty list for a listing.
    if (!KELMAR::OpenDatabase(db, path)) return {};
    try {
        auto out = work(db);
        KELMAR::CloseDatabase(db);
        return out;
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
}

// Rows of one multi-row INSERT: few statements to prepare, every value bound.
constexpr int kHjnBatch = 100;

// params must hold whole rows of `columns` values each: 14 values at 7 columns build two groups of
// seven placeholders. It is cleared after the insert so the caller can fill the next batch, and an
// empty one returns early.
void insertRows(dao::Database& db, const std::string& head, int columns, std::vector<dao::Variant>& params) {
    const int rows = static_cast<int>(params.size()) / columns;
    if (rows == 0) return;
    std::string one = "(";
    for (int c = 0; c < columns; ++c) one += c ? ",?" : "?";
    one += ")";
    std::string sql = head;
    for (int r = 0; r < rows; ++r) sql += (r ? "," : "") + one;
    db.execute(sql, params);
    params.clear();
}

}  // namespace

// Two of the counted columns lie before the matrix. With 3 grades matrixColumns is 5 and width 3,
// so rate(2, 3) reads index 1 * 3 + 2 = 5. Without a matrix the width is 0 or less, and the range
// test returns before indexing.
std::optional<double> HjnTable::rate(int row, int column) const {
    const int width = matrixColumns - 2;
    if (row < 1 || row > matrixRows || column < 1 || column > width) return std::nullopt;
    return rates[static_cast<std::size_t>((row - 1) * width + column - 1)];
}

void HjnTable::setRate(int row, int column, std::optional<double> value) {
    const int width = matrixColumns - 2;
    if (row < 1 || row > matrixRows || column < 1 || column > width) return;
    rates[static_cast<std::size_t>((row - 1) * width + column - 1)] = value;
}

// n must not be negative, as the casts to size_t would turn it into a huge length. Old titles and
// rates are discarded, not carried over.
void HjnTable::resize(int n) {
    titles.assign(static_cast<std::size_t>(n), {});
    differentials.assign(static_cast<std::size_t>(n), 0.0);
    matrixRows = n;
    matrixColumns = n > 0 ? n + 2 : 0;
    rates.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), std::nullopt);
}

std::string HjnPath() { return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + kHjnFileName; }

void CreateHjnDatabase(const std::string& path, const std::string&, int) { store::createDatabase(path, hjnLayout()); }

// The head row alone decides whether a table exists; grade or cell rows without one are not looked
// at.
std::optional<HjnTable> ReadHjnTable(dao::Database& db, const tables::HjnKey& key) {
    const auto params = keyParams(key);
    auto head = db.openRecordset(std::string("SELECT * FROM 主テーブル WHERE ") + kHjnKeyWhere, params);
    if (head.Eof()) return std::nullopt;
    HjnTable t;
    t.key = key;
    t.key.zoneNumber = KELMAR::NullToZero(head["用途区域番号"]).toDouble();
    t.key.conditionNumber = KELMAR::NullToZero(head["条件番号"]).toDouble();
    // A null, or a number that wholeNumber gives nothing for, becomes 0 here, not the default 1 of
    // HjnTable.
    t.category = text::wholeNumber<int>(KELMAR::NullToZero(head["カテゴリー"]).toDouble()).value_or(0);
    t.digits = text::wholeNumber<int>(KELMAR::NullToZero(head["表示桁数"]).toDouble()).value_or(0);
    t.rounding = text::wholeNumber<int>(KELMAR::NullToZero(head["端数処理"]).toDouble()).value_or(0);
    // The clamp keeps a negative stored count out of the size_t casts below and caps the length.
    const int grades = std::clamp(text::wholeNumber<int>(KELMAR::NullToZero(head["見出最大行数"]).toDouble()).value_or(0), 0, 100000);
    t.matrixRows = std::clamp(text::wholeNumber<int>(KELMAR::NullToZero(head["格差最大行数"]).toDouble()).value_or(0), 0, 100000);
    t.matrixColumns = std::clamp(text::wholeNumber<int>(KELMAR::NullToZero(head["格差最大列数"]).toDouble()).value_or(0), 0, 100002);
    t.titles.assign(static_cast<std::size_t>(grades), {});
    t.differentials.assign(static_cast<std::size_t>(grades), 0.0);
    t.gradeStored.assign(static_cast<std::size_t>(grades), false);
    const int width = std::max(0, t.matrixColumns - 2);
    t.rates.assign(static_cast<std::size_t>(t.matrixRows) * static_cast<std::size_t>(width), std::nullopt);
    if (grades > 0) {
        auto p = params;
        p.push_back(static_cast<double>(grades));
        auto rs = db.openRecordset(std::string("SELECT 行番号, 行タイトル, 格差 FROM 見出しテーブル WHERE ") + kHjnKeyWhere +
                                       " AND 行番号 >= 1 AND 行番号 <= ?",
                                   p);
        for (; !rs.Eof(); rs.MoveNext()) {
            const double i = rs["行番号"].toDouble();
            // Row numbers are stored as doubles; a fractional one such as 2.5 would be cut to 2
            // and overwrite grade 2, so it is skipped. The query's bounds keep the index inside
            // the vectors.
            if (!text::exactWholeNumber<int>(i)) continue;
            const auto at = static_cast<std::size_t>(i) - 1;
            t.titles[at] = KELMAR::NullToText(rs["行タイトル"]).toText();
            t.differentials[at] = KELMAR::NullToZero(rs["格差"]).toDouble();
            t.gradeStored[at] = true;
        }
    }
    if (t.matrixRows > 0 && width > 0) {
        auto p = params;
        p.push_back(static_cast<double>(t.matrixRows));
        p.push_back(static_cast<double>(t.matrixColumns));
        auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号, 格差率 FROM 格差テーブル WHERE ") + kHjnKeyWhere +
                                       " AND 行番号 >= 1 AND 行番号 <= ? AND 列番号 >= 3 AND 列番号 <= ?",
                                   p);
        for (; !rs.Eof(); rs.MoveNext()) {
            const double i = rs["行番号"].toDouble(), j = rs["列番号"].toDouble();
            if (!text::exactWholeNumber<int>(i) || !text::exactWholeNumber<int>(j)) continue;
            // Stored column 5 goes to matrix column 3. A null 格差率 reads as 0, while a cell with no
            // row stays nullopt.
            t.setRate(static_cast<int>(i), static_cast<int>(j) - 2, KELMAR::NullToZero(rs["格差率"]).toDouble());
        }
    }
    return t;
}

std::optional<HjnTable> ReadHjnTable(const std::string& path, const tables::HjnKey& key) {
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    return withHjnDatabase(path, [&](dao::Database& db) { return ReadHjnTable(db, key); });
}

// titles and differentials must have equal length, and rates must hold matrixRows * (matrixColumns
// - 2) entries, as the loops index them by those counts. The head is edited or added, surplus rows
// are deleted, then all rows are inserted; an exception on the way leads to a rollback.
void WriteHjnTable(dao::Database& db, const HjnTable& t) {
    const auto params = keyParams(t.key);
    const int grades = t.grades();
    const int width = std::max(0, t.matrixColumns - 2);
    db.beginTrans();
    try {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", params);
        if (head.NoMatch()) head.AddNew();
        else head.Edit();
        head["用途区域"] = t.key.zone;
        head["比準表名"] = t.key.setName;
        head["条件"] = t.key.condition;
        head["項目名"] = t.key.item;
        head["用途区域番号"] = t.key.zoneNumber;
        head["条件番号"] = t.key.conditionNumber;
        head["カテゴリー"] = static_cast<double>(t.category);
        head["表示桁数"] = static_cast<double>(t.digits);
        head["端数処理"] = static_cast<double>(t.rounding);
        head["見出最大行数"] = static_cast<double>(grades);
        head["格差最大行数"] = static_cast<double>(t.matrixRows);
        head["格差最大列数"] = static_cast<double>(t.matrixColumns);
        head.Update();
        head.Close();

        // Rows of the key beyond the table, within the editor's grid, go: a table saved with fewer
        // grades leaves nothing of the longer one behind.
        auto p = params;
        p.push_back(static_cast<double>(grades));
        p.push_back(static_cast<double>(kHjnRows));
        db.execute(std::string("DELETE FROM 見出しテーブル WHERE ") + kHjnKeyWhere + " AND 行番号 > ? AND 行番号 <= ?", p);
        // Shrinking from 5 grades to 3 leaves matrixRows at 3 and matrixColumns at 5, so rows 4
        // and 5 and columns 6 and 7 are deleted.
        p = params;
        p.push_back(static_cast<double>(t.matrixRows));
        p.push_back(static_cast<double>(std::max(t.matrixColumns, 2)));
        p.push_back(static_cast<double>(kHjnRows));
        p.push_back(static_cast<double>(kHjnCols));
        // The brackets around the OR matter: without them the delete would also reach rows of
        // other keys.
        db.execute(std::string("DELETE FROM 格差テーブル WHERE ") + kHjnKeyWhere +
                       " AND (行番号 > ? OR 列番号 > ?) AND 行番号 <= ? AND 列番号 <= ?",
                   p);

        std::vector<dao::Variant> batch;
        const std::string titleHead =
            "INSERT OR REPLACE INTO 見出しテーブル (用途区域, 比準表名, 条件, 項目名, 行番号, 行タイトル, 格差) VALUES ";
        for (int i = 1; i <= grades; ++i) {
            batch.insert(batch.end(), params.begin(), params.end());
            batch.emplace_back(static_cast<double>(i));
            batch.emplace_back(t.titles[static_cast<std::size_t>(i) - 1]);
            batch.emplace_back(t.differentials[static_cast<std::size_t>(i) - 1]);
            // With 250 grades, statements go out at 100 and 200, and the call after the loop sends
            // the last 50. That call also empties batch before the nine-column cell rows reuse it.
            if (i % kHjnBatch == 0) insertRows(db, titleHead, 7, batch);
        }
        insertRows(db, titleHead, 7, batch);

        const std::string cellHead = "INSERT OR REPLACE INTO 格差テーブル (用途区域, 比準表名, 条件, 項目名, 行番号, 列番号, "
                                     "行タイトル, 列タイトル, 格差率) VALUES ";
        // Counts cells across row boundaries, as batch runs on from one row to the next: 12 grades
        // give 144 cells, sent as 100 and 44.
        int pending = 0;
        for (int i = 1; i <= t.matrixRows; ++i) {
            // The matrix may be larger than the grade list; cells beyond it get empty titles.
            // Titles are copied into each cell row, so a renamed grade needs its cells written
            // again too.
            const std::string rowTitle = i <= grades ? t.titles[static_cast<std::size_t>(i) - 1] : std::string();
            for (int j = 1; j <= width; ++j) {
                const std::string columnTitle = j <= grades ? t.titles[static_cast<std::size_t>(j) - 1] : std::string();
                batch.insert(batch.end(), params.begin(), params.end());
                batch.emplace_back(static_cast<double>(i));
                batch.emplace_back(static_cast<double>(j + 2));
                batch.emplace_back(rowTitle);
                batch.emplace_back(columnTitle);
                // A cell without a rate is written as 0, so it reads back as 0 and no longer as
                // nullopt.
                batch.emplace_back(t.rate(i, j).value_or(0.0));
                if (++pending % kHjnBatch == 0) insertRows(db, cellHead, 9, batch);
            }
        }
        insertRows(db, cellHead, 9, batch);
        db.commitTrans();
    } catch (...) {
        // A failing rollback is swallowed so that the throw below passes on the first exception,
        // the one that tells what went wrong.
        try {
            db.rollback();
        } catch (...) {
        }
        throw;
    }
}

void WriteHjnTable(const std::string& path, const HjnTable& table) {
    if (!QvGlobal::FileExists(path)) CreateHjnDatabase(path);
    withHjnDatabase(path, [&](dao::Database& db) {
        WriteHjnTable(db, table);
        return true;
    });
}

// Starts no transaction of its own: a caller that wants the three deletes to stand or fall
// together has to open one around the call.
void DeleteHjnTable(dao::Database& db, const tables::HjnKey& key) {
    const auto params = keyParams(key);
    for (const char* table : {"主テーブル", "見出しテーブル", "格差テーブル"})
        db.execute(std::string("DELETE FROM ") + table + " WHERE " + kHjnKeyWhere, params);
}

std::vector<HjnListRow> ListHjnTables(const std::string& path, const std::string& zone, const std::string& setName,
                                      const std::string& condition) {
    if (!QvGlobal::FileExists(path)) return {};
    std::string where;
    std::vector<dao::Variant> params;
    // Adds one condition per filled filter: zone and condition alone give " WHERE 用途区域=? AND 条件=?"
    // with two values in that order. A blank filter adds neither text nor value, which keeps both
    // in step.
    auto add = [&](const char* field, const std::string& value) {
        if (KELMAR::TrimBlanks(value).empty()) return;
        where += (where.empty() ? " WHERE " : " AND ") + std::string(field) + "=?";
        params.emplace_back(value);
    };
    add("用途区域", zone);
    add("比準表名", setName);
    add("条件", condition);
    return withHjnDatabase(path, [&](dao::Database& db) {
        std::vector<HjnListRow> out;
        auto rs = db.openRecordset("SELECT * FROM 主テーブル" + where + " ORDER BY 用途区域番号,比準表名,条件番号,項目名",
                                   params);
        for (; !rs.Eof(); rs.MoveNext()) {
            HjnListRow r;
            r.key.zone = KELMAR::NullToText(rs["用途区域"]).toText();
            r.key.setName = KELMAR::NullToText(rs["比準表名"]).toText();
            r.key.condition = KELMAR::NullToText(rs["条件"]).toText();
            r.key.item = KELMAR::NullToText(rs["項目名"]).toText();
            r.key.zoneNumber = KELMAR::NullToZero(rs["用途区域番号"]).toDouble();
            r.key.conditionNumber = KELMAR::NullToZero(rs["条件番号"]).toDouble();
            r.category = text::wholeNumber<int>(KELMAR::NullToZero(rs["カテゴリー"]).toDouble()).value_or(0);
            r.grades = text::wholeNumber<int>(KELMAR::NullToZero(rs["見出最大行数"]).toDouble()).value_or(0);
            out.push_back(std::move(r));
        }
        return out;
    });
}

std::vector<std::string> HjnSetNames(const std::string& path) {
    if (!QvGlobal::FileExists(path)) return {};
    return withHjnDatabase(path, [&](dao::Database& db) {
        std::vector<std::string> out;
        auto rs = db.openRecordset("SELECT 比準表名 FROM 主テーブル GROUP BY 比準表名 ORDER BY 比準表名");
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string name = KELMAR::NullToText(rs["比準表名"]).toText();
            // A null name reads as empty and is left out; one made of blanks is kept, as nothing
            // is trimmed.
            if (!name.empty()) out.push_back(std::move(name));
        }
        return out;
    });
}

// The filters work as in ListHjnTables, so three blank ones give the items of the whole file. An
// item stored under several zones or sets appears once, and without an ORDER BY no order is
// promised.
std::vector<std::string> HjnItemNames(const std::string& path, const std::string& zone, const std::string& setName,
                                      const std::string& condition) {
    if (!QvGlobal::FileExists(path)) return {};
    std::string where;
    std::vector<dao::Variant> params;
    auto add = [&](const char* field, const std::string& value) {
        if (KELMAR::TrimBlanks(value).empty()) return;
        where += (where.empty() ? " WHERE " : " AND ") + std::string(field) + "=?";
        params.emplace_back(value);
    };
    add("用途区域", zone);
    add("比準表名", setName);
    add("条件", condition);
    return withHjnDatabase(path, [&](dao::Database& db) {
        std::vector<std::string> out;
        auto rs = db.openRecordset("SELECT 項目名 FROM 主テーブル" + where + " GROUP BY 項目名", params);
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string name = KELMAR::NullToText(rs["項目名"]).toText();
            if (!name.empty()) out.push_back(std::move(name));
        }
        return out;
    });
}

}  // namespace T_sisan
