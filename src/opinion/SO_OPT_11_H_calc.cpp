// The comparison sheet's lookups and totals over its factor grid: the table differential of each
// child's factor, the group totals combined into the location correction and the second opinion
// price, the environment differential solved back, and taking the table differentials over.
#include <cmath>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_H.h"
#include "opinion/comparison_arithmetic.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"
#include "tables/you4_layout.h"

namespace {

constexpr forms::Color kBackSolvedBlue = forms::rgb(0, 0, 255);
constexpr const char* kGroupTotalCaption = "条件格差";

// One decimal place throughout: 5 is written as "5.0" in the table column and in an adopted column
// filled from it.
std::string differentialText(double v) { return PRINT_V7::FormatNumber(v, std::string_view("0.0")); }

// The top-grid column of a group's total: 街路 8, 交通接近 9, 環境 10, 行政 11, その他 12.
int topColumnOfCaption(const std::string& caption) {
    // The match is exact. A result of 0 tells SumKakusa that the group has no column in the top
    // grid, so its total then stays in the factor grid alone.
    if (caption == "街路") return 8;
    if (caption == "交通接近") return 9;
    if (caption == "環境") return 10;
    if (caption == "行政") return 11;
    if (caption == "その他") return 12;
    return 0;
}

// Keeps `Calculating` set while the totals write into the grid (grid buttons wait meanwhile).
class CalculatingScope {
public:
    // The earlier value is put back rather than false, so a scope opened inside another one does
    // not end the outer one early.
    explicit CalculatingScope(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~CalculatingScope() { flag_ = was_; }

private:
    bool& flag_;
    bool was_;
};

}  // namespace

// Returns the first column of each block to work on. Column 0 stands for every child, any other
// column for the child whose block holds it. Land r has its content in column 3r+2, the adopted
// differential in the next and the table differential in the one after, so column 9 gives block 8,
// land 2. The principal's block at 5 is left out: for a principal or heading column the list is
// empty and the callers' loops do nothing. A block that does not fit within MaxCols is dropped
// too.
std::vector<int> SO_OPT_11_H::childBlocks(int col) const {
    std::vector<int> out;
    const int cols = grid().MaxCols();
    if (col == 0) {
        for (int b = ContentColumn(2); b + 2 <= cols; b += 3) out.push_back(b);
    } else {
        const int b = BlockStartColumn(col);
        if (b > 5 && b + 2 <= cols) out.push_back(b);
    }
    return out;
}

// Hidden rows are included, so a caller that needs a visible row has to test for it, as
// EnvironmentTargetRow does.
std::vector<int> SO_OPT_11_H::groupRows(int group) const {
    const auto& lay = tables::You4Layout(ZoneGridIndex);
    std::vector<int> rows;
    for (int r = 3; r <= lay.rows; ++r)
        if (lay.row(r).group == group && lay.row(r).kind != tables::You4RowKind::Separator) rows.push_back(r);
    return rows;
}

// Gives 0 when the layout of the land use in force has no total row for the group; a row that is
// found is 3 or higher.
int SO_OPT_11_H::groupTotalRow(int group) const {
    const auto& lay = tables::You4Layout(ZoneGridIndex);
    for (int r = 3; r <= lay.rows; ++r)
        if (lay.row(r).group == group && lay.row(r).kind == tables::You4RowKind::Separator) return r;
    return 0;
}

// Column 0 means every child and row 0 every row from 3 down. Only differentials are written here,
// no totals: SumHijunKakusa and RecalcLand have to follow, as they do in factorCellChanged.
void SO_OPT_11_H::Get_Kakusa(int col, int row) {
    if (col < 0 || row < 0) return;
    auto& g = grid();
    const int last = g.MaxRows();
    CalculatingScope calc(Calculating);
    const std::string path = T_sisan::HjnPath();
    if (!QvGlobal::FileExists(path)) {
        // Without the table file no differential can stand, so the table column of every child is
        // blanked from row 2 down, whatever column and row were asked for.
        for (int b : childBlocks(0))
            for (int r = 2; r <= last; ++r) g.SetText(b + 2, r, "");
        return;
    }
    dao::Database db;
    // A file that exists but does not open leaves the earlier differentials as they are.
    if (!KELMAR::OpenDatabase(db, path)) return;
    opinion::ComparisonTables tables(db);
    const std::vector<int> blocks = childBlocks(col);
    const int first = row > 0 ? row : 3, to = row > 0 ? row : last;
    for (int b : blocks) {
        const int land = LandRowOfColumn(b);
        // A child with no price in column 7 of the top grid gets blanks, while a priced child gets
        // 0.0 in a row that has no item in column 3.
        const bool priced = topNumber(land, 7) != 0;
        for (int i = first; i <= to; ++i) {
            g.SetText(b + 2, i, "");
            if (!priced || i < 3) continue;
            const std::string item = g.GetText(3, i);
            double v = 0;
            if (!item.empty())
                v = tables.Differential(YotoName(), HijunName(), T_sisan::GetJoukenOfRow(g, i), item, g.GetText(4, i),
                                        g.GetText(5, i), g.GetText(b, i));
            const std::string text = differentialText(v);
            g.SetText(b + 2, i, text);
            // With automatic copying on, the adopted column takes the same figure. Rows without a
            // table item are passed over, so a figure typed there survives.
            if (Check1[0].checked() && HasTableItem(i)) g.SetText(b + 1, i, text);
        }
    }
    KELMAR::CloseDatabase(db);
}

// Adds up the adopted differentials down to each group's total row, then works the rounded total
// into T, which starts at 100. Totals of 5 and -3 give 100 × 1.05 × 0.97 = 101.85 under a product
// method, rounded at the end, and 100 + 5 - 3 = 102 under a sum. Under a method that is neither, T
// stays 100. T goes to row 2 and top column 13, and the price worked out from it to column 15.
void SO_OPT_11_H::SumKakusa(int col) {
    for (int b : childBlocks(col)) {
        CalculatingScope calc(Calculating);
        auto& g = grid();
        const int a = b + 1, land = LandRowOfColumn(b);
        const auto method = opinion::CombinationOf(Label2[2].caption());
        double T = 100, sum = 0;
        std::string current;
        for (int j = 3; j <= g.MaxRows(); ++j) {
            const std::string caption = g.GetText(1, j);
            // The caption is read before hidden rows are skipped, because a hidden row may be the
            // one that opens a group. Rows with an empty caption belong to the group above them.
            if (!caption.empty() && caption != current) {
                current = caption;
                sum = 0;
            }
            if (g.rowHidden(j)) continue;
            if (g.GetText(2, j) != kGroupTotalCaption) {
                sum += cellNumber(a, j);
                continue;
            }
            sum = CALCLIB::RoundByMode(sum, 1, -1);
            g.SetText(a, j, opinion::NumberText(sum));
            if (const int top = topColumnOfCaption(current)) setTopNumber(land, top, sum, true);
            if (sum != 0) {
                if (method == opinion::Combination::Product1 || method == opinion::Combination::ProductInt) T *= 1 + sum / 100;
                else if (opinion::IsSum(method)) T += sum;
            }
        }
        if (method == opinion::Combination::Product1) T = CALCLIB::RoundByMode(T, 1, -1);
        else if (method == opinion::Combination::ProductInt) T = CALCLIB::RoundByMode(T, 1, 0);
        g.SetText(a, 2, opinion::NumberText(T));
        setTopNumber(land, 13, T, false);
        const double price = opinion::ComparisonOpinionPrice(topNumber(land, 7), T, ws_.opinionRounding());
        setTopNumber(land, 15, price, false);
        // Comes last because the target is worked out from the group totals just written to the
        // top grid. For a land without a price it blanks columns 10 and 13 again.
        KEISAN_KANKYOU(land);
    }
}

// The same walk as SumKakusa, over the table column. Group totals stay in the factor grid and the
// combined figure goes to top column 14, which Keisan_Mokuhyou reads; no price comes from it.
void SO_OPT_11_H::SumHijunKakusa(int col) {
    for (int b : childBlocks(col)) {
        CalculatingScope calc(Calculating);
        auto& g = grid();
        const int a = b + 2, land = LandRowOfColumn(b);
        const auto method = opinion::CombinationOf(Label2[2].caption());
        double T = 100, sum = 0;
        std::string current;
        for (int j = 3; j <= g.MaxRows(); ++j) {
            const std::string caption = g.GetText(1, j);
            if (!caption.empty() && caption != current) {
                current = caption;
                sum = 0;
            }
            if (g.rowHidden(j)) continue;
            if (g.GetText(2, j) != kGroupTotalCaption) {
                sum += cellNumber(a, j);
                continue;
            }
            sum = CALCLIB::RoundByMode(sum, 1, -1);
            g.SetText(a, j, opinion::NumberText(sum));
            if (sum != 0) {
                if (method == opinion::Combination::Product1 || method == opinion::Combination::ProductInt) T *= 1 + sum / 100;
                else if (opinion::IsSum(method)) T += sum;
            }
        }
        if (method == opinion::Combination::Product1) T = CALCLIB::RoundByMode(T, 1, -1);
        else if (method == opinion::Combination::ProductInt) T = CALCLIB::RoundByMode(T, 1, 0);
        g.SetText(a, 2, opinion::NumberText(T));
        setTopNumber(land, 14, T, false);
    }
}

// The back-solve needs two passes: the first brings the other groups' totals in the top grid up to
// date, the target is solved from them, and the second takes the solved environment figure into
// the correction and the price.
void SO_OPT_11_H::RecalcLand(int col) {
    for (int b : childBlocks(col)) {
        SumKakusa(b);
        if (Check2[0].checked()) {
            ApplyEnvironmentBackSolve(b);
            SumKakusa(b);
        }
    }
}

void SO_OPT_11_H::KEISAN_KANKYOU(int r) {
    if (r < 1) return;
    if (topNumber(r, 7) == 0) {
        vaSpread1.SetText(13, r, "");
        vaSpread1.SetText(10, r, "");
        return;
    }
    const int total = groupTotalRow(2);
    const int c = ContentColumn(r);
    if (total > 0 && c <= grid().MaxCols())
        grid().SetText(c, total, "目標= " + PRINT_V7::FormatNumber(EnvironmentTarget(r), std::string_view("##0.0")));
}

// The environment's own total, column 10, is not among the four totals passed, so a solved figure
// cannot feed back into its own target.
double SO_OPT_11_H::EnvironmentTarget(int r) const {
    if (r <= 0 || topNumber(r, 7) == 0) return 0;
    const auto method = opinion::CombinationOf(Label2[2].caption());
    return opinion::EnvironmentTarget(method, topNumber(r, 6), topNumber(r, 7),
                                      {topNumber(r, 8), topNumber(r, 9), topNumber(r, 11), topNumber(r, 12)});
}

// Picks the one row that carries the solved figure: the first visible factor row of kind Free, or
// of kind Fixed if there is none. With 0 the back-solve does nothing.
int SO_OPT_11_H::EnvironmentTargetRow() const {
    const auto& g = grid();
    const auto& lay = tables::You4Layout(ZoneGridIndex);
    for (auto kind : {tables::You4RowKind::Free, tables::You4RowKind::Fixed})
        for (int r : groupRows(2))
            if (lay.row(r).kind == kind && !g.rowHidden(r) && RowKind(r) == 0) return r;
    return 0;
}

void SO_OPT_11_H::ApplyEnvironmentBackSolve(int col) {
    if (!Check2[0].checked()) return;
    const int t = EnvironmentTargetRow();
    if (t == 0) return;
    for (int b : childBlocks(col)) {
        // Has to come before the write below, since locking blanks every environment row, the
        // target row among them.
        LockEnvironmentRows(b);
        CalculatingScope calc(Calculating);
        grid().SetText(b + 1, t, opinion::NumberText(EnvironmentTarget(LandRowOfColumn(b))));
    }
}

// Switching on empties the adopted environment entries so that the solved figure is the group's
// whole total. Switching off unlocks them but leaves the last figures in place.
void SO_OPT_11_H::LockEnvironmentRows(int col) {
    auto& g = grid();
    const bool on = Check2[0].checked();
    CalculatingScope calc(Calculating);
    for (int b : childBlocks(col))
        for (int r : groupRows(2)) {
            if (on) g.SetText(b + 1, r, "");
            g.setCellProp(b + 1, r, forms::CellProp::Lock, on ? 1L : 0L);
            g.setCellProp(b + 1, r, forms::CellProp::ForeColor, on ? long(kBackSolvedBlue) : 0L);
        }
}

void SO_OPT_11_H::CopyHijunToKakusa(int col, bool ask) {
    auto& g = grid();
    const std::vector<int> blocks = childBlocks(col);
    if (ask) {
        const std::string prompt = col == 0 ? std::string("比準格差を格差に代入しても良いですか？")
                                            : g.GetText(BlockStartColumn(col), 0) + "の比準格差を格差に代入しても良いですか？";
        if (forms::MsgBox(prompt, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    }
    for (int b : blocks) {
        {
            CalculatingScope calc(Calculating);
            for (int i = 3; i <= g.MaxRows(); ++i) {
                // Rows with nothing in column 4 keep the adopted figure they have.
                if (KELMAR::TrimBlanks(g.GetText(4, i)).empty()) continue;
                g.SetText(b + 1, i, differentialText(QvGlobal::LeadingNumber(g.GetText(b + 2, i))));
            }
        }
        RecalcLand(b);
    }
}

// Locks just the factor rows that have a table item, so the others can still be typed in.
// Unlocking frees every factor row.
void SO_OPT_11_H::LockCopiedKakusa(bool lock) {
    auto& g = grid();
    for (int b : childBlocks(0))
        for (int i = 3; i <= g.MaxRows(); ++i) {
            if (RowKind(i) != 0) continue;
            const bool on = lock && HasTableItem(i);
            g.setCellProp(b + 1, i, forms::CellProp::Lock, on ? 1L : 0L);
            g.setCellProp(b + 1, i, forms::CellProp::ForeColor, on ? long(kBackSolvedBlue) : 0L);
        }
}

void SO_OPT_11_H::ClearKakusa(int col) {
    const int b = BlockStartColumn(col);
    if (b <= 5) return;
    if (forms::MsgBox(grid().GetText(b, 0) + "の確定率をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    {
        CalculatingScope calc(Calculating);
        for (int i = 3; i <= grid().MaxRows(); ++i) grid().SetText(b + 1, i, "");
    }
    RecalcLand(b);
}

// Solves the environment differential that would bring the adopted groups to the table's combined
// figure in column 14. The other four totals are multiplied into H: with 110 in column 14 and a
// single total of 5, H is 1.05 and the target (1.1 / 1.05 - 1) × 100, about 4.8. The text goes
// into the same cell as the one KEISAN_KANKYOU writes, so the later call wins.
void SO_OPT_11_H::Keisan_Mokuhyou(int) {
    auto& g = grid();
    const int env = groupTotalRow(2);
    for (int i = 1; i <= vaSpread1.MaxRows(); ++i) {
        const int a = 3 * i + 3;
        if (a > g.MaxCols()) break;
        double H = 1;
        for (int group : {0, 1, 3, 4}) {
            const double total = cellNumber(a, groupTotalRow(group));
            if (total != 0) H *= 1 + total / 100;
        }
        const double c14 = topNumber(i, 14);
        if (topNumber(i, 10) != 0 && c14 != 0 && H != 0) {
            const double x = CALCLIB::RoundByMode((c14 / 100 / H - 1) * 100, 1, -1);
            g.SetText(ContentColumn(i), env, "目標= " + PRINT_V7::FormatNumber(x, std::string_view("##0.0")));
        } else {
            g.SetText(ContentColumn(i), env, "");
        }
    }
}

// Fills two parallel lists, caption and adopted total, in row order and returns their length. A
// land whose column lies beyond the grid still gets the captions, with totals of 0.
long SO_OPT_11_H::GetJokenUtiwake(int nJireiRow, std::vector<std::string>& szJokenArray, std::vector<double>& dKakusaArray) const {
    szJokenArray.clear();
    dKakusaArray.clear();
    const auto& g = grid();
    const int a = 3 * nJireiRow + 3;
    std::string current;
    for (int r = 3; r <= g.MaxRows(); ++r) {
        if (!g.GetText(1, r).empty()) current = g.GetText(1, r);
        if (g.GetText(2, r) != kGroupTotalCaption) continue;
        szJokenArray.push_back(current);
        dKakusaArray.push_back(a <= g.MaxCols() ? cellNumber(a, r) : 0);
    }
    return static_cast<long>(szJokenArray.size());
}
