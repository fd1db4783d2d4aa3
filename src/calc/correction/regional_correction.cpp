/*
 * Computes the regional-factor correction on two text grids, a factor grid with three columns per
 * case and a summary grid with one row per case. Get_Kakusa fills a case's looked-up rates from
 * the comparison tables, and KEISAN_HIJUN then totals that column. KEISAN_KAKUTEI totals the
 * confirmed column and carries the result on into the summary row, the trial price, the targets
 * and the averages. Each step reads its input back from cell text, so a step sees only what an
 * earlier one has already written. The passes that write cells raise the shared recalculating
 * counter while they run, and they nest.
 */
#include "calc/correction/regional_correction.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <tuple>

#include "calc/comparison_table_rules.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/kelmar_text.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/text/decimal_text.h"
#include "store/page_values.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"
#include "tables/you4_layout.h"
#include "platform/text/whole_number.h"

namespace calc {

namespace {

// Numbers written into cells: no float noise, no trailing zeros.
std::string numberText(double v) {
    // A result that is not finite leaves the cell empty, which reads back as 0.
    if (!std::isfinite(v)) return {};
    char buf[64];
    // Rounding to eight decimals first drops binary residue: 0.1 + 0.2 is written as 0.3, and 97.0
    // as 97.
    std::snprintf(buf, sizeof buf, "%.10g", std::round(v * 1e8) / 1e8);
    std::string s = buf;
    // A tiny negative value rounds to negative zero, which printf would show with its sign.
    return s == "-0" ? "0" : s;
}

// Guards every rounding here against NaN and infinity, which become 0. Callers use mode 1 with
// digits -1 for one decimal and with digits 0 for a whole number; mode 3 is the three-figure
// rounding of trial prices.
double safeRound(double v, int mode, int digits) {
    if (!std::isfinite(v)) return 0;
    return CALCLIB::RoundByMode(v, static_cast<std::int16_t>(mode), static_cast<std::int16_t>(digits));
}

}  // namespace

// Column 9 gives 9 - (5 % 3) = 7, so all three columns of a case lead to its content column. There
// is no upper limit: column 25 gives 25, which is why callers test the result against
// kLastCaseCol.
int BLOCK_COL(int c) {
    if (c < 3) return 0;
    if (c == 3) return 3;
    return c - ((c - 4) % 3);
}
// Columns 4 to 6 give row 1 and 22 to 24 give row 7. Column 3 also gives 1, so the caller must
// have ruled out the standard land's column first.
int JIREI_ROW(int c) { return (BLOCK_COL(c) - 3) / 3 + 1; }
int JIREI_COL(int n) { return 3 * n + 1; }

namespace {

// A grid's rows as the format editor lays them out (one layout for every screen of a zone): fixed
// items keep their label; the rows the format names are laid out as その他1, その他2, ….
std::vector<FactorRow> rowsOfLayout(int gridIndex) {
    // Entry 0 of the result is grid row 3, because rows 1 and 2 are the head and the totals.
    const auto& lay = tables::You4Layout(gridIndex);
    std::vector<FactorRow> rows;
    int free = 0, group = -1;
    for (int r = 3; r <= lay.rows; ++r) {
        const auto& y = lay.row(r);
        // The numbering of free rows starts again at 1 in each group, so a label is unique only
        // together with its group.
        if (y.group != group) {
            group = y.group;
            free = 0;
        }
        FactorRow f;
        if (y.groupStart) f.group = tables::You4GroupName(y.group);
        if (y.kind == tables::You4RowKind::Free) {
            f.item = "その他" + std::to_string(++free);
            f.fixedLabel = false;
        } else {
            f.item = y.item;
        }
        rows.push_back(std::move(f));
    }
    return rows;
}

}  // namespace

// The grids are built once, on the first call, and live until the program ends, so the returned
// reference stays valid and may be kept.
const std::vector<FactorRow>& FactorRowsOf(int landKind) {
    static const std::map<int, std::vector<FactorRow>> grids = [] {
        std::map<int, std::vector<FactorRow>> m;
        for (int k : {1, 2, 3, 4, 6}) m[k] = rowsOfLayout(k);
        return m;
    }();
    static const std::vector<FactorRow> none;
    // Kind 5 is mapped before the search because only kind 6 is built; ZoneOfLandKind still gives
    // the two kinds different words.
    if (landKind == 5) landKind = 6;
    auto it = grids.find(landKind);
    return it == grids.end() ? none : it->second;
}

std::string ZoneOfLandKind(int landKind) {
    switch (landKind) {
    case 1: return "住宅地";
    case 2: return "商業地";
    case 3: return "工業地";
    case 4: return "大規模工場用地";
    case 5: return "宅地見込地";
    case 6: return "ゴルフ場";
    default: return {};
    }
}

std::string CombineRuleOf(const std::array<double, 3>& s) {
    std::string rule = "和";
    if (s[0] == 1) rule = "和";
    if (s[1] == 1) rule = "積整";
    if (s[2] == 1) rule = "積小";
    return rule;
}

// Groups 10 and 8 give 118 under 和, 119 under 積整 and 118.8 under 積小, the product being 118.8. Any
// other rule word multiplies too but leaves the product unrounded. TotalsPass repeats this
// arithmetic on the grid, so a change here has to be made there as well.
double CombineGroups(const std::vector<double>& groups, const std::string& rule) {
    double total = 100;
    for (double g : groups) {
        g = safeRound(g, 1, -1);
        if (g == 0) continue;
        total = rule == "和" ? total + g : total * (1 + g / 100);
    }
    if (rule == "積整") return safeRound(total, 1, 0);
    if (rule == "積小") return safeRound(total, 1, -1);
    return total;
}

// Interpolates on the segment that ends at the first title above x. With points (5, -2), (10, 0),
// (20, 3), x = 12 gives (12 - 20) / 10 * 3 + 3 = 0.6. The titles must ascend for the segment to be
// the right one.
double LinearAt(const std::vector<std::pair<double, double>>& points, double x) {
    if (points.empty()) return 0;
    // When no title lies above x the last point stays chosen, so the last segment is extended: x =
    // 25 in the same table gives 4.5.
    std::size_t k = points.size() - 1;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].first > x) {
            k = i;
            break;
        }
    const auto [t1, g1] = points[k];
    // Below the first title the line runs from the origin: x = 3 gives (3 - 5) / 5 * -2 - 2 =
    // -1.2.
    const auto [t0, g0] = k == 0 ? std::pair<double, double>{0, 0} : points[k - 1];
    // Two equal titles, or a first title of 0, leave no slope to divide by.
    if (t1 - t0 == 0) return 0;
    return (x - t1) / (t1 - t0) * (g1 - g0) + g1;
}

double TableDifferential(const T_sisan::HjnTable& t, const std::string& method, const std::string& standard,
                         const std::string& subject) {
    if (method == "マトリクス") {
        if (standard.empty() || subject.empty()) return 0;
        if (t.category == 1) {
            // Grades count from 1, so 0 means not found yet. Titles must match the contents
            // exactly as text, and the first of two equal titles wins.
            int row = 0, col = 0;
            for (int i = 1; i <= t.grades(); ++i) {
                if (row == 0 && t.titles[i - 1] == standard) row = i;
                if (col == 0 && t.titles[i - 1] == subject) col = i;
            }
            if (row == 0 || col == 0) return 0;
            return t.rate(row, col).value_or(0);
        }
        if (t.category == 2) {
            // Only cells that hold a rate take part. The column number is the grade plus 2, the
            // same offset HeadDifferential uses for the stored 列番号.
            std::vector<HjnCell> cells;
            for (int i = 1; i <= t.grades(); ++i)
                for (int j = 1; j <= t.grades(); ++j)
                    if (auto r = t.rate(i, j))
                        cells.push_back({double(i), double(j + 2), t.titles[i - 1], t.titles[j - 1], *r});
            const double x = QvGlobal::LeadingNumber(standard), y = QvGlobal::LeadingNumber(subject);
            const auto at = FindNumericCell(cells, x, y);
            return at ? cells[*at].rate : 0;
        }
        return 0;
    }
    if (method == "リニア" || method == "リニア差") {
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < t.grades(); ++i)
            points.emplace_back(QvGlobal::LeadingNumber(t.titles[i]), t.differentials[i]);
        const double gs = LinearAt(points, QvGlobal::LeadingNumber(standard));
        const double gc = LinearAt(points, QvGlobal::LeadingNumber(subject));
        // Converts the table's stored settings to the rounding call's arguments: 表示桁数 2 and 端数処理 1
        // become digits -1 and mode 0.
        const int digits = 1 - t.digits, mode = t.rounding - 1;
        double d = 0;
        // リニア compares the two grades as a ratio, リニア差 subtracts them. With the standard at 5 and
        // the case at -3, the first gives (97 / 105 - 1) * 100, about -7.62, and the second -8.
        if (method == "リニア") {
            if (100 + gs == 0) return 0;
            d = ((100 + gc) / (100 + gs) - 1) * 100;
        } else {
            d = gc - gs;
        }
        return std::isfinite(d) ? T_sisan::RoundHasuAt(d, digits, mode) : 0;
    }
    return 0;
}

// The zero test follows the rounding, so 0.04 is shown as an empty cell, while 3 is shown as 3.0.
std::string DifferentialText(double d) {
    if (!std::isfinite(d)) return {};
    const double r = safeRound(d, 1, -1);
    if (r == 0) return {};
    return text::FixedDecimals(r, 1);
}

// --- the grids -------------------------------------------------------------------------------

double RegionalCorrection::Number(int col, int row) const { return QvGlobal::LeadingNumber(factors_.GetText(col, row)); }
// Takes the row first, unlike Number and the grid's own GetText and SetText, which take the column
// first.
double RegionalCorrection::SummaryNumber(int row, int col) const {
    return QvGlobal::LeadingNumber(summary_.GetText(col, row));
}

int RegionalCorrection::LastRow() const { return factors_.MaxRows(); }

int RegionalCorrection::SubtotalRow(const std::string& group) const {
    std::string current;
    // The group word stands only on a group's first row, so it is carried down until another word
    // appears; the subtotal row itself normally has none.
    for (int r = 3; r <= LastRow(); ++r) {
        const std::string word = factors_.GetText(1, r);
        if (!word.empty() && word != current) current = word;
        if (current == group && factors_.GetText(2, r) == kSubtotalName) return r;
    }
    return 0;
}

// The three per-grade lists, numbers here and titles and differentials in the table, run in
// parallel: one index names the same grade in each.
struct TableHead {
    std::array<std::string, 4> key;  // 用途区域, 比準表名, 条件, 項目名
    T_sisan::HjnTable table;         // head and grades only
    std::vector<double> numbers;     // 行番号 of each grade
};

std::optional<TableHead> ReadTableHead(dao::Database& db, const std::array<std::string, 4>& key) {
    const std::vector<dao::Variant> k = {key[0], key[1], key[2], key[3]};
    auto h = db.openRecordset(
        "SELECT カテゴリー, 表示桁数, 端数処理 FROM 主テーブル WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ?", k);
    if (h.Eof()) return std::nullopt;
    TableHead t;
    t.key = key;
    auto num = [](const dao::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    // A null or unusable category becomes 0, which matches no matrix kind, so matrix lookups in
    // that table give 0.
    t.table.category = text::wholeNumber<int>(num(h["カテゴリー"].value())).value_or(0);
    t.table.digits = text::wholeNumber<int>(num(h["表示桁数"].value())).value_or(0);
    t.table.rounding = text::wholeNumber<int>(num(h["端数処理"].value())).value_or(0);
    auto rs = db.openRecordset(
        "SELECT 行番号, 行タイトル, 格差 FROM 見出しテーブル WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ? "
        "ORDER BY 行番号",
        k);
    for (; !rs.Eof(); rs.MoveNext()) {
        t.numbers.push_back(num(rs["行番号"].value()));
        t.table.titles.push_back(rs["行タイトル"].value().isNull() ? std::string() : rs["行タイトル"].value().toText());
        t.table.differentials.push_back(num(rs["格差"].value()));
    }
    return t;
}

std::optional<std::pair<int, std::vector<std::string>>> TableGrades(dao::Database& db, const std::string& zone,
                                                                    const std::string& name, const std::string& condition,
                                                                    const std::string& item) {
    auto t = ReadTableHead(db, {zone, name, condition, item});
    if (!t) return std::nullopt;
    return std::make_pair(t->table.category, t->table.titles);
}

// Does the work of TableDifferential without loading the matrix: linear kinds need only the head,
// and matrix kinds query the cell they want.
double HeadDifferential(dao::Database& db, const TableHead& t, const std::string& method, const std::string& standard,
                        const std::string& subject) {
    if (method != "マトリクス") return TableDifferential(t.table, method, standard, subject);
    if (standard.empty() || subject.empty()) return 0;
    std::vector<dao::Variant> k = {t.key[0], t.key[1], t.key[2], t.key[3]};
    const char* const where = " FROM 格差テーブル WHERE 用途区域 = ? AND 比準表名 = ? AND 条件 = ? AND 項目名 = ?";
    auto rate = [](dao::Recordset& rs) { return rs.Eof() || rs["格差率"].value().isNull() ? 0.0 : rs["格差率"].value().toDouble(); };
    // Category 1 matches both contents as text in the query itself. The ordering makes the lowest
    // row and column win when titles repeat.
    if (t.table.category == 1) {
        k.push_back(standard);
        k.push_back(subject);
        auto rs = db.openRecordset(std::string("SELECT 格差率") + where + " AND 行タイトル = ? AND 列タイトル = ? ORDER BY 行番号, 列番号", k);
        return rate(rs);
    }
    if (t.table.category != 2) return 0;
    // The grade of each value: the smallest title above it; that one cell is read when it is stored.
    const double x = QvGlobal::LeadingNumber(standard), y = QvGlobal::LeadingNumber(subject);
    // The title must be strictly greater: with titles 100, 200 and 300, a value of 200 falls in
    // the grade 300, and 350 finds none and gives -1. The titles need not be in ascending order.
    auto gradeAbove = [&](double v) {
        int at = -1;
        for (int i = 0; i < static_cast<int>(t.numbers.size()); ++i) {
            const double title = QvGlobal::LeadingNumber(t.table.titles[i]);
            if (title > v && (at < 0 || title < QvGlobal::LeadingNumber(t.table.titles[at]))) at = i;
        }
        return at;
    };
    const int row = gradeAbove(x), col = gradeAbove(y);
    if (row >= 0 && col >= 0) {
        // The key is copied because the fallback query below binds k with its four values only.
        auto cell = k;
        cell.push_back(t.numbers[row]);
        cell.push_back(t.numbers[col] + 2);
        auto rs = db.openRecordset(std::string("SELECT 格差率") + where + " AND 行番号 = ? AND 列番号 = ?", cell);
        // A stored cell with a null rate ends the search with 0; only an absent cell goes on to
        // the full scan.
        if (!rs.Eof()) return rate(rs);
    }
    // Cells missing from the matrix: the first stored cell whose titles lie above the values.
    std::vector<HjnCell> cells;
    auto rs = db.openRecordset(std::string("SELECT 行番号, 列番号, 行タイトル, 列タイトル, 格差率") + where, k);
    for (; !rs.Eof(); rs.MoveNext()) {
        auto text = [&](const char* f) { return rs[f].value().isNull() ? std::string() : rs[f].value().toText(); };
        cells.push_back({rs["行番号"].value().toDouble(), rs["列番号"].value().toDouble(), text("行タイトル"), text("列タイトル"),
                         rs["格差率"].value().isNull() ? 0.0 : rs["格差率"].value().toDouble()});
    }
    const auto at = FindNumericCell(cells, x, y);
    return at ? cells[*at].rate : 0;
}

void RegionalCorrection::Get_Kakusa(std::optional<int> column, std::optional<int> row) {
    // An absent argument means all, but a given one of 0 or less means nothing, so the two must
    // not be merged.
    if ((column && *column <= 0) || (row && *row <= 0)) return;
    std::vector<int> blocks;
    if (column) {
        const int b = BLOCK_COL(*column);
        if (b < kFirstCaseCol || b > kLastCaseCol) return;
        blocks.push_back(b);
    } else {
        for (int b = kFirstCaseCol; b <= kLastCaseCol; b += 3) blocks.push_back(b);
    }
    const int first = row ? *row : 3, last = row ? *row : LastRow();
    ++recalculating;
    dao::Database db;
    // If the tables cannot be opened, the rate column of every case is blanked from row 2 down,
    // whatever column and row were asked for.
    const bool open = !hjnPath.empty() && QvGlobal::FileExists(hjnPath) && KELMAR::OpenDatabase(db, hjnPath);
    if (!open) {
        // No comparison tables: nothing can be looked up.
        for (int b = kFirstCaseCol; b <= kLastCaseCol; b += 3)
            for (int r = 1; r <= LastRow(); ++r)
                if (r != 1) factors_.SetText(b + 2, r, "");
        --recalculating;
        return;
    }
    // Heads are shared by all cases of this call. A table that is missing or failed to read is
    // cached as empty, so it is not queried again for each case.
    std::map<std::tuple<std::string, std::string>, std::optional<TableHead>> cache;
    for (int b : blocks) {
        // A case without a trade price has its rates cleared and nothing looked up.
        const bool empty = SummaryNumber(JIREI_ROW(b), kSumPrice) == 0;
        for (int r = std::max(first, 3); r <= last; ++r) {
            // Cleared before any test, so every early exit leaves a blank rather than an old rate.
            // Subtotal rows in the range are cleared too, and KEISAN_HIJUN has to run afterwards
            // to restore them.
            factors_.SetText(b + 2, r, "");
            if (empty) continue;
            const std::string condition = T_sisan::GetJoukenOfRow(factors_, r);
            const std::string item = factors_.GetText(kTableItemCol, r);
            if (zone.empty() || tableName.empty() || condition.empty() || item.empty()) continue;
            auto key = std::make_tuple(condition, item);
            auto it = cache.find(key);
            if (it == cache.end()) {
                std::optional<TableHead> t;
                try {
                    t = ReadTableHead(db, {zone, tableName, condition, item});
                } catch (...) {
                    t.reset();
                }
                it = cache.emplace(key, std::move(t)).first;
            }
            if (!it->second) continue;
            double d = 0;
            try {
                d = HeadDifferential(db, *it->second, factors_.GetText(kMethodCol, r), factors_.GetText(kStandardCol, r),
                                     factors_.GetText(b, r));
            } catch (...) {
                // One failing lookup blanks its own cell and the pass goes on with the rest.
                d = 0;
            }
            factors_.SetText(b + 2, r, DifferentialText(d));
        }
    }
    KELMAR::CloseDatabase(db);
    --recalculating;
}

// Sums the visible item rows of each group into its subtotal row and combines the subtotals into
// row 2. It relies on each subtotal row standing below its items.
void RegionalCorrection::TotalsPass(int a) {
    ++recalculating;
    double total = 100, group = 0;
    std::string current;
    for (int j = 3; j <= LastRow(); ++j) {
        const std::string word = factors_.GetText(1, j);
        if (!word.empty() && word != current) {
            current = word;
            group = 0;
        }
        // The group word is read before this test, so a hidden first row still opens its group
        // while its number is left out.
        if (factors_.rowHidden(j)) continue;
        if (factors_.GetText(2, j) != kSubtotalName) {
            group += Number(a, j);
            continue;
        }
        group = safeRound(group, 1, -1);
        factors_.SetText(a, j, DifferentialText(group));
        // The subtotal enters the total as rounded and shown. Subtotals 2.0 and -5.0 give 97 under
        // 和 and 1.02 * 0.95 = 96.9 under 積小.
        if (group != 0) total = rule == "和" ? total + group : total * (1 + group / 100);
    }
    if (rule == "積整") total = safeRound(total, 1, 0);
    else if (rule == "積小") total = safeRound(total, 1, -1);
    factors_.SetText(a, 2, numberText(total));
    --recalculating;
}

void RegionalCorrection::KEISAN_HIJUN(int column) {
    const int b = BLOCK_COL(column);
    if (b < kFirstCaseCol || b > kLastCaseCol) return;
    TotalsPass(b + 2);
}

void RegionalCorrection::KEISAN_KAKUTEI(int column) {
    const int b = BLOCK_COL(column);
    if (b < kFirstCaseCol || b > kLastCaseCol) return;
    // The totals must come first, because CaseFigures reads the case's regional figure from row 2
    // of this column.
    TotalsPass(b + 1);
    CaseFigures(b);
}

void RegionalCorrection::CaseFigures(int b) {
    ++recalculating;
    const int n = JIREI_ROW(b);
    factors_.SetText(b, 2, "");
    // Without a trade price the total is forced to 0 before it is copied to the summary, so the
    // fresh 100 of an empty column does not pass for a real figure.
    if (SummaryNumber(n, kSumPrice) == 0) {
        factors_.SetText(b + 1, 2, "0");
        factors_.SetText(b, 2, "0");
    }
    const double estimated = SummaryNumber(n, kSumEstimated);
    summary_.SetText(kSumRegional, n, factors_.GetText(b + 1, 2));
    const double regional = SummaryNumber(n, kSumRegional);
    // Only the factor grid shows 100 here; the summary keeps its 0, which the trial price below
    // treats as a factor of 1.
    if (estimated != 0 && regional == 0) factors_.SetText(b + 1, 2, "100");
    summary_.SetText(kSumCheck, n, factors_.GetText(b, 2));
    // An estimated price of 200000 with a regional figure of 95 gives 210526 to the yen.
    const double trial = estimated * (regional == 0 ? 1 : 100 / regional);
    summary_.SetText(kSumTrial, n, numberText(roundToYen ? safeRound(trial, 1, 0) : safeRound(trial, 3, 0)));
    // Rows 1 to 5 are the cases a to e, and rows 6 and 7 the 公示 and 基準 slots. KEISAN_SO_34 and
    // KEISAN_SO_07 overwrite the trial price just written, so they have to run after it and before
    // the averages.
    if (n <= 5) {
        const double ratio =
            reportComparativePrice == 0 ? 0 : safeRound(SummaryNumber(n, kSumRoadPrice) / reportComparativePrice * 100, 1, -1);
        summary_.SetText(kSumRoadRatio, n, numberText(ratio));
        Keisan_Mokuhyou(n);
        if (tradePriceTrial) KEISAN_SO_34(n);
    } else {
        Keisan_Mokuhyou(n);  // environment targets of every row
        KEISAN_SO_07(n);
    }
    double sum = 0, emphasisSum = 0;
    int count = 0, emphasisCount = 0;
    // The averages use the rounded trial prices as shown, and a row with 0 counts as no case.
    for (int i = 1; i <= 5; ++i) {
        const double v = SummaryNumber(i, kSumTrial);
        if (v == 0) continue;
        sum += v;
        ++count;
        // Rows past the series' case rows never hold a case of their own: their flags weigh nothing.
        if (i <= caseRows && emphasis[i - 1]) {
            emphasisSum += v;
            ++emphasisCount;
        }
    }
    trialAverage = count == 0 ? 0 : safeRound(sum / count, 1, 0);
    emphasisAverage = emphasisCount == 0 ? 0 : safeRound(emphasisSum / emphasisCount, 1, 0);
    --recalculating;
}

void RegionalCorrection::KEISAN_SO_07(long n) {
    if (n != 6 && n != 7) return;
    const double price = SummaryNumber(int(n), kSumPrice);
    const double time = SummaryNumber(int(n), kSumTime), standardise = SummaryNumber(int(n), kSumStandardise),
                 regional = SummaryNumber(int(n), kSumRegional);
    // The time figure multiplies and the other two divide, each counting as 1 when it is 0. A
    // price of 100000 with time 102, standardisation 100 and regional 98 gives about 104082 before
    // rounding.
    const double t = time == 0 ? 1 : time / 100, s = standardise == 0 ? 1 : 100 / standardise,
                 r = regional == 0 ? 1 : 100 / regional;
    summary_.SetText(kSumTrial, int(n), numberText(safeRound(price * t * s * r, 3, 0)));
}

void RegionalCorrection::KEISAN_SO_34(int row) {
    if (row < 1 || row > 5) return;
    // The flag tells a divisor from a multiplier: 110 gives 100 / 110 when dividing and 1.1
    // otherwise.
    auto factor = [&](int col, bool divide) {
        const double v = SummaryNumber(row, col);
        return v == 0 ? 1 : divide ? 100 / v : v / 100;
    };
    const double value = SummaryNumber(row, kSumPrice) * factor(kSumCircumstance, true) * factor(kSumTime, false) *
                         factor(kSumBuilding, true) * factor(kSumStandardise, true) * factor(kSumRegional, true);
    summary_.SetText(kSumTrial, row, numberText(roundToYen ? safeRound(value, 1, 0) : safeRound(value, 3, 0)));
}

// Refreshes the target ratio of one case row, or of all of them for 0. Any other n, such as 6 or
// 7, changes no ratio but still rewrites the environment targets of every slot.
void RegionalCorrection::Keisan_Mokuhyou(double n) {
    ++recalculating;
    std::vector<int> rows;
    if (n == 0)
        for (int i = 1; i <= caseRows; ++i) rows.push_back(i);
    else if (n >= 1 && n <= caseRows && n == std::floor(n)) rows = {int(n)};
    for (int i : rows) {
        const double estimated = SummaryNumber(i, kSumEstimated);
        // With either price missing the ratio falls back to 100, meaning no difference.
        const double target = estimated == 0 || comparativePrice == 0 ? 100 : estimated / comparativePrice * 100;
        targets_[i] = target;
        // The cell holds the ratio as computed: the environment target and the pages read it whole.
        summary_.SetText(kSumTarget, i, KELMAR::UnroundedNumberText(target));
    }
    const int street = SubtotalRow("街路"), traffic = SubtotalRow("交通接近"), environment = SubtotalRow("環境"),
              administrative = SubtotalRow("行政"), other = SubtotalRow("その他");
    if (environment == 0) {
        --recalculating;
        return;
    }
    for (int i = 1; i <= kCaseSlots; ++i) {
        const int kakutei = 3 * i + 2;
        double product = 1;
        // Environment is left out of the product because it is the unknown: the target is what it
        // must be for the product of all groups to reach the ratio. A ratio of 110 with the others
        // at 1.05 gives (1.10 / 1.05 - 1) * 100, shown as 4.8.
        for (int row : {street, traffic, administrative, other}) {
            const double g = row == 0 ? 0 : Number(kakutei, row);
            if (g != 0) product *= 1 + g / 100;
        }
        // The grid shows 目標地域 to one decimal; the target works from the unrounded ratio.
        const double f = (targets_[i] ? *targets_[i] : SummaryNumber(i, kSumTarget)) / 100, price = SummaryNumber(i, kSumEstimated);
        std::string text;
        if (price != 0 && f != 0 && product != 0) {
            const double target = safeRound((f / product - 1) * 100, 1, -1);
            text = "目標= " + text::FixedDecimals(target, 1);
        }
        // Written even when empty, so an outdated target disappears. It goes into the content
        // column, which the totals do not add up.
        factors_.SetText(JIREI_COL(i), environment, text);
    }
    --recalculating;
}

// Reads the subtotals as they stand in the cells, so the case's totals must be up to date. Case 2
// is read from column 8.
long RegionalCorrection::GetJokenUtiwake(int n, std::vector<std::string>& names, std::vector<double>& differentials) const {
    names.clear();
    differentials.clear();
    std::string current;
    for (int r = 3; r <= LastRow(); ++r) {
        const std::string word = factors_.GetText(1, r);
        if (!word.empty() && word != current) current = word;
        if (factors_.GetText(2, r) != kSubtotalName) continue;
        names.push_back(current);
        differentials.push_back(Number(3 * n + 2, r));
    }
    return static_cast<long>(names.size());
}

// Decides which table a cell belongs to, for loading and saving alike, so a change here affects
// grids already stored. Columns 5 and 6 are numeric from row 2 on, column 4 only in row 2, and
// column 3 nowhere.
bool RegionalCorrection::IsNumericCell(int col, int row) {
    if (col < kFirstCaseCol || col > kLastCaseCol + 2 || row < 2) return false;
    const int b = BLOCK_COL(col);
    return col != b || row == 2;
}

void RegionalCorrection::LOAD_SS_SO_03(dao::Database& db, const std::string& land) {
    if (land.empty()) return;
    ++recalculating;
    const std::vector<dao::Variant> key = {land, double(landKind)};
    auto numbers = db.openRecordset(
        "SELECT 行番号, 列番号, 値 FROM SS実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 2 AND SS番号 = ?", key);
    for (; !numbers.Eof(); numbers.MoveNext()) {
        const int r = text::wholeNumber<int>(numbers["行番号"].toDouble()).value_or(0), c = text::wholeNumber<int>(numbers["列番号"].toDouble()).value_or(0);
        const double v = numbers["値"].isNull() ? 0 : numbers["値"].toDouble();
        // Positions outside the present grid are skipped, including unusable numbers, which became
        // 0. A stored 0 is skipped too, and the cell keeps what it held, as loading does not clear
        // the grid first.
        if (r < 1 || r > LastRow() || c < 3 || c > kLastCaseCol + 2 || !IsNumericCell(c, r) || v == 0) continue;
        factors_.SetText(c, r, IsNumericCell(c, r) && c != BLOCK_COL(c) ? DifferentialText(v) : numberText(v));
    }
    auto texts = db.openRecordset(
        "SELECT 行番号, 列番号, 値 FROM SS文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 2 AND SS番号 = ?", key);
    for (; !texts.Eof(); texts.MoveNext()) {
        const int r = text::wholeNumber<int>(texts["行番号"].toDouble()).value_or(0), c = text::wholeNumber<int>(texts["列番号"].toDouble()).value_or(0);
        if (r < 1 || r > LastRow() || c < 3 || c > kLastCaseCol + 2 || IsNumericCell(c, r)) continue;
        // Button cells are left as they are, even if a text is stored for them.
        if (factors_.cellType(c, r) == forms::CellTypeButton) continue;
        factors_.SetText(c, r, texts["値"].isNull() ? std::string() : texts["値"].toText());
    }
    --recalculating;
}

void RegionalCorrection::SAVE_SS_SO_03(dao::Database& db, const std::string& land) const {
    if (land.empty()) return;
    std::map<store::CellKey, std::optional<double>> numbers;
    std::map<store::CellKey, std::optional<std::string>> texts;
    for (int r = 1; r <= LastRow(); ++r)
        for (int c = 1; c <= kLastCaseCol + 2; ++c) {
            const store::CellKey k{2, double(landKind), double(r), double(c)};
            const std::string text = factors_.GetText(c, r);
            // Empty cells and zeros are not stored: restoring leaves them empty either way.
            if (IsNumericCell(c, r)) {
                // A numeric cell is saved as its leading number only; other text in it is not
                // kept.
                if (const double v = QvGlobal::LeadingNumber(text); v != 0 && std::isfinite(v)) numbers[k] = v;
            } else if (!text.empty()) {
                texts[k] = text;
            }
        }
    store::replaceGrid(db, land, 2, landKind, numbers, texts);
}

}  // namespace calc
