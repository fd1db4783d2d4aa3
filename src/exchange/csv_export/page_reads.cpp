/*
 * Collects the values an export wants and reads them from the folder's databases in batches. The
 * want calls only record keys; the first lookup on a file runs load, which queries everything
 * recorded for it and fills the maps that later lookups search. A lookup therefore finds only what
 * was wanted beforehand, and gives an empty result for anything else. Wanting more of a file makes
 * its next lookup read the file again.
 */
#include "exchange/csv_export/page_reads.h"

#include <cstdlib>

#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/shell/files.h"

namespace exchange::csv {

namespace {

// Applied to the land both when a record is stored and when it is looked up, so keys padded with
// blanks to different lengths still match.
std::string trimmedRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

void PageReads::want(const std::string& file, const std::string& table, double page, const std::vector<double>& values) {
    auto& w = wanted_[file][table];
    // Sets drop duplicates, so several parts of an export may want the same value without
    // lengthening the query.
    for (double v : values) w.values.insert({page, v});
    // Forgets the earlier load, since its queries did not include the new keys.
    loaded_.erase(file);
}

void PageReads::wantGrid(const std::string& file, const std::string& table, double page, double grid,
                         const std::vector<double>& cols) {
    auto& w = wanted_[file][table];
    for (double c : cols) w.cells.insert({page, grid, c});
    loaded_.erase(file);
}

bool PageReads::exists(const std::string& file) const {
    return shell::isFile(shell::resolveCase(QvGlobal::AddPathSeparator(folder_) + file));
}

void PageReads::load(const std::string& file) {
    if (loaded_.count(file)) return;
    // Entered before the file is tried, so a missing or unopenable database is not tried again at
    // each lookup.
    loaded_[file] = false;
    const std::string path = shell::resolveCase(QvGlobal::AddPathSeparator(folder_) + file);
    if (!shell::isFile(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    loaded_[file] = true;
    try {
        for (const auto& [table, w] : wanted_[file]) {
            if (!db.hasTable(table)) continue;
            if (!w.values.empty()) {
                // One query per page: wanting (1,62), (1,63) and (2,5) runs two, the first with IN
                // (?,?) and the parameters 1, 62, 63.
                std::set<double> pages;
                for (const auto& pv : w.values) pages.insert(pv.first);
                for (double page : pages) {
                    std::string in;
                    std::vector<dao::Variant> params{page};
                    for (const auto& [p, v] : w.values)
                        if (p == page) {
                            in += in.empty() ? "?" : ",?";
                            // Placeholders and parameters grow together; the page comes first
                            // because its ? stands first in the SQL.
                            params.emplace_back(v);
                        }
                    // The query has no land condition: the records of every land on the page are
                    // kept, so lookups for other lands need no further query.
                    auto rs = db.openRecordset("SELECT 標準地番号, 値番号, 値 FROM " + table + " WHERE 頁番号=? AND 値番号 IN (" + in + ")",
                                               params);
                    auto& out = values_[file][table];
                    for (; !rs.Eof(); rs.MoveNext()) {
                        const std::string land = rs[0].isNull() ? std::string() : trimmedRight(rs[0].toText());
                        out[{land, page, rs[1].toDouble()}] = rs[2].value();
                    }
                }
            }
            if (!w.cells.empty()) {
                auto& out = cells_[file][table];
                for (const auto& [page, grid, col] : w.cells) {
                    // Rows are not known beforehand, so each wanted column is read whole and the
                    // row number comes from the record.
                    auto rs = db.openRecordset("SELECT 行番号, 値 FROM " + table + " WHERE 頁番号=? AND SS番号=? AND 列番号=?",
                                               {page, grid, col});
                    for (; !rs.Eof(); rs.MoveNext()) out[{page, grid, rs[0].toDouble(), col}] = rs[1].value();
                }
            }
        }
    } catch (...) {
        // The database is closed on the error path too, before the exception goes on to the
        // caller.
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

dao::Variant PageReads::value(const std::string& file, const std::string& table, const std::string& land, double page,
                              double valueNo) {
    load(file);
    auto f = values_.find(file);
    if (f == values_.end()) return {};
    auto t = f->second.find(table);
    if (t == f->second.end()) return {};
    // Page and value number are compared as exact doubles, which suits whole numbers.
    auto v = t->second.find({trimmedRight(land), page, valueNo});
    return v == t->second.end() ? dao::Variant() : v->second;
}

double PageReads::number(const std::string& file, const std::string& land, double page, double valueNo) {
    const dao::Variant v = value(file, "実数テーブル", land, page, valueNo);
    if (v.isNull() || v.isEmpty()) return 0;
    // Text gives its leading number, and 0 when it does not start with one.
    if (v.isText()) return v.toText().empty() ? 0 : std::atof(v.toText().c_str());
    return v.toDouble();
}

std::string PageReads::text(const std::string& file, const std::string& land, double page, double valueNo) {
    const dao::Variant v = value(file, "文字テーブル", land, page, valueNo);
    return v.isNull() || v.isEmpty() ? std::string() : v.toText();
}

std::string PageReads::memo(const std::string& file, const std::string& land, double page, double valueNo) {
    const dao::Variant v = value(file, "メモテーブル", land, page, valueNo);
    return v.isNull() || v.isEmpty() ? std::string() : v.toText();
}

dao::Variant PageReads::cell(const std::string& file, const std::string& table, double page, double grid, double row,
                             double col) {
    load(file);
    auto f = cells_.find(file);
    if (f == cells_.end()) return {};
    auto t = f->second.find(table);
    if (t == f->second.end()) return {};
    auto v = t->second.find({page, grid, row, col});
    return v == t->second.end() ? dao::Variant() : v->second;
}

std::vector<double> PageReads::gridRows(const std::string& file, const std::string& table, double page, double grid,
                                        double col) {
    load(file);
    std::vector<double> out;
    auto f = cells_.find(file);
    if (f == cells_.end()) return out;
    auto t = f->second.find(table);
    if (t == f->second.end()) return out;
    // The map is sorted by page, grid, row and column, so for a fixed page, grid and column the
    // rows come out ascending without a sort.
    for (const auto& [k, v] : t->second)
        if (std::get<0>(k) == page && std::get<1>(k) == grid && std::get<3>(k) == col) out.push_back(std::get<2>(k));
    return out;
}

}  // namespace exchange::csv
