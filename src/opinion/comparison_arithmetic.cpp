/*
 * Turns comparison-table records and prices into differentials, corrections and rounded prices.
 * Differential fetches its entry through the cache in entry(), then looks up a matrix cell or
 * hands the cached rows to LinearDifference or LinearRatio, which both rest on
 * InterpolateDifferential. GroupCorrection yields the correction that ComparisonOpinionPrice
 * takes, and EnvironmentTarget works that arithmetic in reverse, so a change of rounding or zero
 * handling in one of them has to be weighed against the others.
 */
#include "opinion/comparison_arithmetic.h"

#include <exception>

#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "tables/hjn_rounding.h"
#include "platform/text/whole_number.h"

namespace opinion {

namespace {

double number(const dao::Variant& v) { return KELMAR::NullToZero(v).toDouble(); }
double leading(const std::string& text) { return QvGlobal::LeadingNumber(KELMAR::TrimBlanks(text)); }
double round1(double v) { return CALCLIB::RoundByMode(v, 1, -1); }

}  // namespace

// The search takes the first title above x, so the rows must come in ascending title order. With
// rows (10, 2) and (20, 5), x = 15 stops at the second row and gives 5 + (15 - 20) / 10 * 3 = 3.5;
// x = 5 stops at the first and gives 2 + (5 - 10) / 10 * 2 = 1.
double InterpolateDifferential(const std::vector<LinearRow>& rows, double x) {
    if (rows.empty()) return 0;
    std::size_t j = 0;
    while (j < rows.size() && !(rows[j].title > x)) ++j;
    // No title lies above x, so the slope of the last interval is carried on: with the same rows x
    // = 30 gives 5 + (30 - 20) / 10 * 3 = 8. A single row leaves the interval from (0, 0).
    if (j == rows.size()) j = rows.size() - 1;
    const double tJ = rows[j].title, gK = rows[j].differential;
    const double tI = j > 0 ? rows[j - 1].title : 0, gH = j > 0 ? rows[j - 1].differential : 0;
    if (tJ == tI) return 0;
    return gK + (x - tJ) / (tJ - tI) * (gK - gH);
}

double LinearDifference(const std::vector<LinearRow>& rows, double x1, double x2) {
    return InterpolateDifferential(rows, x2) - InterpolateDifferential(rows, x1);
}

double LinearRatio(const std::vector<LinearRow>& rows, double x1, double x2) {
    const double y1 = InterpolateDifferential(rows, x1), y2 = InterpolateDifferential(rows, x2);
    if (100 + y1 == 0) return 0;
    return ((100 + y2) / (100 + y1) - 1) * 100;
}

ComparisonTables::Entry& ComparisonTables::entry(const std::vector<std::string>& key) {
    auto it = entries_.find(key);
    if (it != entries_.end()) return it->second;
    // An entry that is not found is cached as well, with found still false, so a missing table
    // costs one query. If the query throws, nothing is stored and the next call asks again.
    Entry e;
    auto head = db_.openRecordset(
        "SELECT カテゴリー, 表示桁数, 端数処理 FROM 主テーブル WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ?",
        {key[0], key[1], key[2], key[3]});
    if (!head.Eof()) {
        e.found = true;
        e.category = number(head[0].value());
        e.digits = text::wholeNumber<int>(number(head[1].value())).value_or(0);
        e.rounding = text::wholeNumber<int>(number(head[2].value())).value_or(0);
    }
    return entries_.emplace(key, std::move(e)).first->second;
}

double ComparisonTables::Differential(const std::string& use, const std::string& table, const std::string& condition,
                                      const std::string& item, const std::string& method, const std::string& x1,
                                      const std::string& x2) {
    if (use.empty() || table.empty() || condition.empty() || item.empty()) return 0;
    const std::vector<dao::Variant> key = {use, table, condition, item};
    const std::string where = " WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ?";
    try {
        Entry& e = entry({use, table, condition, item});
        if (!e.found) return 0;
        if (method == "マトリクス") {
            if (x1.empty() || x2.empty()) return 0;
            if (e.category == 1) {
                std::vector<dao::Variant> k = key;
                k.emplace_back(x1);
                k.emplace_back(x2);
                auto cell = db_.openRecordset("SELECT 格差率 FROM 格差テーブル" + where + " AND 行タイトル = ? AND 列タイトル = ?", k);
                return cell.Eof() ? 0 : number(cell[0].value());
            }
            if (e.category == 2) {
                // Each title is the exclusive upper bound of its range: the first cell, by numeric row
                // title then numeric column title, above both numbers.
                const double a = leading(x1), b = leading(x2);
                // The cells come unordered, so the whole table is scanned and the smallest
                // qualifying pair kept. With titles 10 and 20 on both sides, contents 12 and 10
                // give row 20 and column 20, because a title equal to the content does not
                // qualify.
                auto cells = db_.openRecordset("SELECT 行タイトル, 列タイトル, 格差率 FROM 格差テーブル" + where, key);
                bool found = false;
                double bestRow = 0, bestCol = 0, rate = 0;
                for (; !cells.Eof(); cells.MoveNext()) {
                    const double r = leading(KELMAR::NullToText(cells[0].value()).toText());
                    const double c = leading(KELMAR::NullToText(cells[1].value()).toText());
                    if (!(r > a && c > b)) continue;
                    if (!found || r < bestRow || (r == bestRow && c < bestCol)) {
                        found = true;
                        bestRow = r, bestCol = c, rate = number(cells[2].value());
                    }
                }
                return found ? rate : 0;
            }
            return 0;
        }
        if (method == "リニア" || method == "リニア差") {
            if (!e.rowsRead) {
                auto titles = db_.openRecordset("SELECT 行タイトル, 格差 FROM 見出しテーブル" + where + " ORDER BY 行番号", key);
                for (; !titles.Eof(); titles.MoveNext())
                    e.rows.push_back({leading(KELMAR::NullToText(titles[0].value()).toText()), number(titles[1].value())});
                e.rowsRead = true;
            }
            const double v = method == "リニア差" ? LinearDifference(e.rows, leading(x1), leading(x2))
                                                  : LinearRatio(e.rows, leading(x1), leading(x2));
            // Both stored settings are shifted for the rounding call: 表示桁数 2 goes in as -1 and
            // 端数処理 1 as 0.
            return T_sisan::RoundHasuAt(v, 1 - e.digits, e.rounding - 1);
        }
        return 0;
    } catch (const std::exception&) {
        return 0;  // a comparison table that cannot be read gives no differential
    }
}

// Percentages are compounded or added onto 100. For 2, -3 and 5 the product is 100 * 1.02 * 0.97 *
// 1.05 = 103.887, rounded once at the end to 103.9 or 104, and the sum is 104. A method that is
// neither leaves 100.
double GroupCorrection(Combination method, const std::vector<double>& totals) {
    double t = 100;
    for (double g : totals) {
        if (g == 0) continue;
        if (method == Combination::Product1 || method == Combination::ProductInt) t *= 1 + g / 100;
        else if (IsSum(method)) t += g;
    }
    if (method == Combination::Product1) return round1(t);
    if (method == Combination::ProductInt) return CALCLIB::RoundByMode(t, 1, 0);
    return t;
}

// A price of 1234.5 with a correction of 103.9 comes to 1282.6455: Option3 1 gives 1282.6, 0 goes
// through yen (1,282,645.5 to 1,280,000) and gives 1280, and any other value gives 1283.
double ComparisonOpinionPrice(double price, double correction, int option3) {
    const double r = correction == 0 ? 1 : correction / 100;
    if (option3 == 1) return round1(price * r);
    if (option3 == 0) return CALCLIB::RoundByMode(price * 1000 * r, 3, -1) / 1000;
    return CALCLIB::RoundByMode(price * r, 1, 0);
}

// Opinion 110 against comparison price 100 makes q = 110. With one other total of 2, the product
// methods leave (110 / 102 - 1) * 100 = 7.8 and the sum methods 110 - 102 = 8.
double EnvironmentTarget(Combination method, double opinion, double comparisonPrice, const std::vector<double>& others) {
    if (comparisonPrice == 0) return 0;
    double q = opinion / comparisonPrice * 100;
    q = (method == Combination::Product1 || method == Combination::Sum1) ? round1(q) : CALCLIB::RoundByMode(q, 1, 0);
    // An opinion price of 0 counts as a correction of 100, so the result then just offsets the
    // other totals: with a single 2 among them, the sum methods give -2.
    if (q == 0) q = 100;
    if (method == Combination::Product1 || method == Combination::ProductInt) {
        double t = 100;
        for (double v : others)
            if (v != 0) t *= 1 + v / 100;
        if (t == 0) return 0;  // a -100 among the others: nothing the environment could make up
        return round1((q / t - 1) * 100);
    }
    if (IsSum(method)) {
        double t = 100;
        for (double v : others) t += v;
        return round1(q - t);
    }
    return 0;
}

}  // namespace opinion
