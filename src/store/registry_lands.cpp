/*
 * Reads and edits the registry database that the caller passes in. The list comes first from the
 * head table; an index from land number to row then lets each value table be attached in a single
 * pass. The writers each open a Transaction, work through SQL or recordsets, and commit as their
 * last database step. Value rows are read and copied for page 1 only, while a delete covers all
 * pages of a land.
 */
#include "store/registry_lands.h"

#include <unordered_map>

#include "platform/dao/database.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace store {

namespace {

int whole(const dao::Variant& v) { return v.isNull() ? 0 : text::wholeNumber<int>(v.toDouble()).value_or(0); }

}  // namespace

std::vector<RegistryListRow> readRegistryList(dao::Database& db) {
    std::vector<RegistryListRow> rows;
    // Holds positions in rows, not pointers, because rows may move its elements as it grows.
    std::unordered_map<std::string, std::size_t> at;
    {
        dao::Recordset rs =
            db.openRecordset("SELECT 整理番号, 標準地番号, 宅地区分, 借地権 FROM 主テーブル ORDER BY 整理番号, 標準地番号");
        for (; !rs.Eof(); rs.MoveNext()) {
            RegistryListRow r;
            const dao::Variant seiri = rs[0].value();
            if (!seiri.isNull()) r.seiri = seiri.toDouble();
            r.number = rs[1].toText();
            r.kind = whole(rs[2].value());
            r.leasehold = whole(rs[3].value());
            // Has to come before push_back: rows.size() is then the index this row is about to
            // get, and r.number has not been moved away yet. For a repeated number emplace keeps
            // the first entry, so the values go to the first of those rows.
            at.emplace(r.number, rows.size());
            rows.push_back(std::move(r));
        }
    }
    if (rows.empty()) return rows;
    {
        dao::Recordset rs = db.openRecordset("SELECT 標準地番号, 値番号, 値 FROM 実数テーブル WHERE 頁番号 = 1");
        for (; !rs.Eof(); rs.MoveNext()) {
            // A value row whose land has no head row finds nothing here and is left out of the
            // list.
            auto it = at.find(rs[0].toText());
            if (it != at.end()) rows[it->second].numbers[text::wholeNumber<int>(rs[1].toDouble()).value_or(0)] = rs[2].toDouble();
        }
    }
    {
        dao::Recordset rs = db.openRecordset("SELECT 標準地番号, 値番号, 値 FROM 文字テーブル WHERE 頁番号 = 1");
        for (; !rs.Eof(); rs.MoveNext()) {
            auto it = at.find(rs[0].toText());
            if (it != at.end()) rows[it->second].texts[text::wholeNumber<int>(rs[1].toDouble()).value_or(0)] = rs[2].toText();
        }
    }
    return rows;
}

void deleteRegistryLands(dao::Database& db, const std::vector<std::string>& numbers) {
    if (numbers.empty()) return;
    Transaction t(db);
    // The table name comes from the fixed list and is joined into the SQL, while the land number
    // is bound as a parameter. A table the database lacks is skipped, so the others are still
    // cleared.
    for (const std::string& number : numbers)
        for (const char* table : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"})
            if (db.hasTable(table)) db.execute(std::string("DELETE FROM ") + table + " WHERE 標準地番号 = ?", {number});
    t.commit();
}

int renumberRegistry(dao::Database& db) {
    Transaction t(db);
    // The rows are walked by 標準地番号 and only 整理番号 is written, so the edits do not disturb the order
    // being walked.
    dao::Recordset rs = db.openDynaset("主テーブル", {}, {}, "標準地番号");
    int n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        ++n;
        rs.Edit();
        rs["整理番号"] = static_cast<double>(n);
        rs.Update();
    }
    rs.Close();
    t.commit();
    return n;
}

int copyToRegistryLands(dao::Database& db, const std::vector<std::string>& targets, const RegistryCopyItems& items) {
    if (targets.empty()) return 0;
    Transaction t(db);
    {
        dao::Recordset head = db.openTable("主テーブル", "IDX1");
        dao::Recordset numbers = db.openTable("実数テーブル", "IDX1");
        dao::Recordset texts = db.openTable("文字テーブル", "IDX1");
        auto put = [](dao::Recordset& rs, const std::string& land, int index, const dao::Variant& value) {
            // The key is land, page, value number: text value 6 of land "10" is sought as ("10",
            // 1.0, 6.0).
            rs.Seek("=", {dao::Variant(land), 1.0, static_cast<double>(index)});
            if (rs.NoMatch()) return;
            rs.Edit();
            rs["値"] = value;
            rs.Update();
        };
        for (const std::string& land : targets) {
            for (const auto& [index, value] : items.texts) put(texts, land, index, value);
            for (const auto& [index, value] : items.numbers) put(numbers, land, index, value);
            head.Seek("=", {dao::Variant(land)});
            if (!head.NoMatch()) {
                head.Edit();
                head["利害関係"] = static_cast<double>(items.interest);
                head.Update();
            }
        }
    }
    t.commit();
    // Counts the lands asked for, not the rows changed: a target without a single row still
    // counts.
    return static_cast<int>(targets.size());
}

}  // namespace store
