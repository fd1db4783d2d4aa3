/*
 * Writes and reads the sheet's lands, with one head record per land number and one factor record
 * per land, condition and item. SaveComparisonLands opens the file, starts a transaction, loads
 * the stored state of a land through the same connection with LoadComparisonLand, and inserts or
 * updates what differs. It deletes nothing, so a factor missing from the given list stays stored.
 * Saving and loading build their column lists from kValueFields, which ties the positions in
 * values to columns.
 */
#include "opinion/comparison_store.h"

#include <exception>
#include <map>

#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "store/page_databases.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace opinion {

namespace {
// The order must match ComparisonLand::values: position 0 is 本年意見価格 on both the write and the
// read. Moving a name here without moving its value would put a price into another column.
const char* const kValueFields[11] = {"本年意見価格", "比準する価格", "街路条件", "交通条件", "環境条件", "行政条件",
                                      "その他条件",   "場所的修正",   "場所的修正比準", "意見価格", "目標格差"};
}

bool SaveComparisonLands(const std::string& path, const std::vector<ComparisonLand>& lands, std::string& error) {
    try {
        // Noted before the file is created, because it later decides whether stored lands are
        // looked up at all.
        const bool created = !QvGlobal::FileExists(path);
        if (created) SOU_SOUZO::CreateOpt11HDatabase(path);
        dao::Database db;
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) {
            error = path + " を開けません。";
            return false;
        }
        store::Transaction tx(db);
        // Three strings grow in step with the bound values. INSERT binds the number, use, table,
        // the 11 values and the row; UPDATE binds the same without the number, which comes last
        // for the WHERE. A new column has to enter the strings and head at the same place.
        std::string fields = "標準地番号, 用途区域, 比準表名", marks = "?, ?, ?", set = "用途区域 = ?, 比準表名 = ?";
        for (const char* f : kValueFields) {
            fields += std::string(", ") + f, marks += ", ?";
            set += std::string(", ") + f + " = ?";
        }
        fields += ", 行番号", marks += ", ?", set += ", 行番号 = ?";
        for (const ComparisonLand& land : lands) {
            if (land.number.empty()) continue;
            // Only what differs from the stored land is written: a sheet closed after a few edits
            // touches a few records, and the result is the same.
            const std::optional<ComparisonLand> stored = created ? std::nullopt : LoadComparisonLand(db, land.number);
            std::vector<dao::Variant> head = {land.use, land.table};
            for (double v : land.values) head.emplace_back(v);
            head.emplace_back(static_cast<double>(land.row));
            if (!stored) {
                head.insert(head.begin(), land.number);
                db.execute("INSERT INTO 主テーブル (" + fields + ") VALUES (" + marks + ")", head);
            } else if (stored->use != land.use || stored->table != land.table || stored->values != land.values ||
                       stored->row != land.row) {
                head.emplace_back(land.number);
                db.execute("UPDATE 主テーブル SET " + set + " WHERE 標準地番号 = ?", head);
            }
            // Without a use or a table the land's head record is still written, but its stored
            // factors stay untouched.
            if (land.use.empty() || land.table.empty()) continue;
            // The pointers lead into stored->factors and land.factors; neither vector changes
            // while the map lives.
            std::map<std::pair<std::string, std::string>, const ComparisonFactor*> kept;
            if (stored)
                for (const ComparisonFactor& f : stored->factors) kept[{f.condition, f.item}] = &f;
            for (const ComparisonFactor& f : land.factors) {
                if (f.item.empty()) continue;
                auto it = kept.find({f.condition, f.item});
                if (it == kept.end()) {
                    db.execute("INSERT INTO サブテーブル (標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?)",
                               {land.number, static_cast<double>(f.row), f.condition, f.item, f.content, f.differential,
                                f.tableDifferential});
                    // Remembered so that a second factor with the same condition and item in this
                    // list updates the new record instead of inserting another.
                    kept[{f.condition, f.item}] = &f;
                    continue;
                }
                const ComparisonFactor& old = *it->second;
                if (old.row == f.row && old.content == f.content && old.differential == f.differential &&
                    old.tableDifferential == f.tableDifferential)
                    continue;
                db.execute("UPDATE サブテーブル SET 行番号 = ?, 内容 = ?, 格差 = ?, 比準格差 = ? "
                           "WHERE 標準地番号 = ? AND 条件 = ? AND 項目名 = ?",
                           {static_cast<double>(f.row), f.content, f.differential, f.tableDifferential, land.number,
                            f.condition, f.item});
                // A later duplicate must be compared with what was just written. With 2 stored and
                // 3 then 2 in the list, a comparison against the old record would skip the last
                // write and leave 3.
                it->second = &f;
            }
        }
        // An exception before this point leaves the transaction uncommitted, and the caller gets
        // its text in error.
        tx.commit();
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

std::optional<ComparisonLand> LoadComparisonLand(const std::string& path, const std::string& number) {
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return std::nullopt;
    return LoadComparisonLand(db, number);
}

std::optional<ComparisonLand> LoadComparisonLand(dao::Database& db, const std::string& number) {
    std::string fields = "用途区域, 比準表名, 行番号";
    for (const char* f : kValueFields) fields += std::string(", ") + f;
    auto head = db.openRecordset("SELECT " + fields + " FROM 主テーブル WHERE 標準地番号 = ?", {number});
    // A land without a head record counts as missing, even if factor records exist for it.
    if (head.Eof()) return std::nullopt;
    ComparisonLand land;
    land.number = number;
    land.use = KELMAR::NullToText(head[0].value()).toText();
    land.table = KELMAR::NullToText(head[1].value()).toText();
    land.row = text::wholeNumber<long>(KELMAR::NullToZero(head[2].value()).toDouble()).value_or(0);
    // The values start at column 3, after use, table and row, in kValueFields order.
    for (int i = 0; i < 11; ++i) land.values[static_cast<std::size_t>(i)] = KELMAR::NullToZero(head[3 + i].value()).toDouble();
    auto sub = db.openRecordset("SELECT 行番号, 条件, 項目名, 内容, 格差, 比準格差 FROM サブテーブル WHERE 標準地番号 = ? "
                                "ORDER BY 行番号",
                                {number});
    for (; !sub.Eof(); sub.MoveNext()) {
        ComparisonFactor f;
        f.row = text::wholeNumber<long>(KELMAR::NullToZero(sub[0].value()).toDouble()).value_or(0);
        f.condition = KELMAR::NullToText(sub[1].value()).toText();
        f.item = KELMAR::NullToText(sub[2].value()).toText();
        f.content = KELMAR::NullToText(sub[3].value()).toText();
        f.differential = KELMAR::NullToZero(sub[4].value()).toDouble();
        f.tableDifferential = KELMAR::NullToZero(sub[5].value()).toDouble();
        land.factors.push_back(std::move(f));
    }
    return land;
}

}  // namespace opinion
