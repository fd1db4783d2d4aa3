// The row arithmetic of the worksheet: the first opinion price, the variation rates, the expected
// sale price, the branch price, the comparison base with the location correction and the second
// opinion price, and the rows based on a row. The formulas are worksheet_row_calc.h's, run over
// the grid for an edit and over plain numbers for a walk over every row (ReCALC).
#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <unordered_map>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/correction.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_private.h"
#include "opinion/older_worksheets.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/worksheet_row_calc.h"
#include "platform/forms/message_box.h"

using namespace opinion;

// The grid as the row arithmetic's store: every read and write through the sheet's cell helpers.
struct SO_OPT_11::GridCells {
    // The sheet is held by reference and nothing is cached: each read sees what an earlier step of
    // the same calculation has just written.
    SO_OPT_11& s;
    double c(int col, int row) { return s.c(col, row); }
    void put(int col, int row, double v) { s.put(col, row, v); }
    void clear(int col, int row) { s.putText(col, row, ""); }
    void copy(int to, int from, int row) { s.putText(to, row, s.text(from, row)); }
    int kind(int row) {
        const std::string k = s.text(18, row);
        return k == "公" ? 1 : k == "基" ? 2 : 0;
    }
    bool appraisal(int row) { return s.trimmed(18, row) == "鑑"; }
    bool locked(int tick, int row) { return s.LOCK_IKENKIN(tick, row); }
    bool numbered(int row) { return !s.trimmed(2, row).empty(); }
    int base(int row) { return s.baseRow(row); }
    template <class F>
    void eachChild(int row, F f) {
        // Matches the land's number in column 2 against the base number in column 27 of every row.
        // Empty base numbers are passed over, so a row without a number has no children.
        const std::string k = s.trimmed(2, row);
        const int last = s.lastDataRow();
        for (int i = 1; i <= last; ++i) {
            const std::string b = s.trimmed(27, i);
            if (!b.empty() && b == k) f(i);
        }
    }
    void colour(int col, int row, bool back, long c) { s.cellColour(col, row, back, c); }
};


// ReCALC's rows as the row arithmetic's store: plain numbers, the grid untouched until the end.
struct SO_OPT_11::WalkCells {
    WalkState& w;
    // Gives null for a row outside the walk or a column that has no slot. Reads of such a cell
    // then give 0 and writes are dropped.
    WalkState::Cell* at(int col, int row) {
        if (row < 1 || row > w.last || col < 1 || col > kCols) return nullptr;
        const int i = w.slot[static_cast<std::size_t>(col)];
        return i < 0 ? nullptr : &w.rows[static_cast<std::size_t>(row - 1)].cell[i];
    }
    WalkState::RowData& data(int row) { return w.rows[static_cast<std::size_t>(row - 1)]; }
    double c(int col, int row) {
        const WalkState::Cell* x = at(col, row);
        return x ? x->v : 0;
    }
    // The cell's state before the walk's first change of it, for the write back.
    void touch(WalkState::Cell* x, int col, int row) {
        // One entry per cell and walk, holding the state before the first change. writeWalk
        // compares the end state with it, so a cell that changes and changes back is not written.
        if (x->touched) return;
        x->touched = true;
        w.changes.push_back({row, w.slot[static_cast<std::size_t>(col)], x->v, x->empty});
    }
    void put(int col, int row, double v) {
        WalkState::Cell* x = at(col, row);
        if (!x) return;
        // A number the cell stored unaltered would be stored the same way again, so nothing needs
        // doing.
        if (x->kept && x->v == v) return;
        double out = 0;
        bool empty = false, slow = false;
        // The formulas must go on with the number as the cell would hold it, cut to its type and
        // decimal places, not with the raw result. The quick rule covers numeric cells where it
        // can; the rest go through the grid's own text rule.
        if (!x->numeric || !FastStoredNumber(v, x->type == forms::CellTypeInteger ? 0 : x->places, out)) {
            // The cell's own rule, as the grid applies it.
            WalkState::SlowText& s = w.texts[key(col, row)];
            // The normalised text is kept per cell and made again only when the number, the type
            // or the decimal places differ from last time, which spares the text conversion on
            // repeated walks.
            if (!s.made || s.in != v || s.type != x->type || s.places != x->places) {
                std::string t = forms::Grid::normaliseAs(x->type, x->places, NumberText(v));
                s.made = true;
                s.in = v;
                s.type = x->type;
                s.places = x->places;
                s.out = CellNumber(t);
                s.empty = t.empty();
                s.text = std::move(t);
            }
            out = s.out;
            empty = s.empty;
            slow = true;
        }
        touch(x, col, row);
        x->v = out;
        x->empty = empty;
        x->slow = slow;
        // Set only if rounding changed nothing; otherwise the same raw number has to pass through
        // the rule again next time.
        x->kept = !slow && out == v;
    }
    void clear(int col, int row) {
        if (WalkState::Cell* x = at(col, row)) {
            touch(x, col, row);
            x->v = 0, x->empty = true, x->slow = false, x->kept = false;
        }
    }
    void copy(int to, int from, int row) {
        const WalkState::Cell* f = at(from, row);
        // An empty source empties the target instead of writing 0 into it.
        if (!f || f->empty) clear(to, row);
        else put(to, row, f->v);
    }
    int kind(int row) { return data(row).kind; }
    bool appraisal(int row) { return data(row).appraisal; }
    bool locked(int tick, int row) { return tick == 1 ? data(row).lock1 : data(row).lock2; }
    bool numbered(int row) { return row >= 1 && row <= w.last && data(row).numbered; }
    int base(int row) { return data(row).base; }
    template <class F>
    void eachChild(int row, F f) {
        const int list = data(row).children;
        if (list < 0) return;
        for (int i : w.childLists[static_cast<std::size_t>(list)]) f(i);
    }
    void colour(int col, int row, bool back, long c) {
        // Colours are only noted here, a later one replacing an earlier one; writeWalk applies the
        // last. Columns without a colour slot are ignored.
        const int i = WalkState::colourIndex(col, back);
        if (i < 0) return;
        auto& d = data(row);
        d.colour[i] = static_cast<std::uint32_t>(c);
        d.coloured[i] = true;
    }
    // Row by row, kSlots numbers to a row. writeWalk works out the same index itself to find a
    // text, so both have to change together.
    std::size_t key(int col, int row) const {
        return static_cast<std::size_t>(row - 1) * WalkState::kSlots + static_cast<std::size_t>(w.slot[static_cast<std::size_t>(col)]);
    }
};

// Reads the settings that the formulas depend on once, so a walk over many rows uses the same ones
// throughout.
rowcalc::Options SO_OPT_11::calcOptions() const {
    rowcalc::Options o;
    o.rounding = opinionRounding();
    o.mode = locationMode();
    o.sale = saleRounding();
    o.lower = Check1[11].checked();
    o.multiplier = ImNumber1[1].value();
    o.method = CombinationOf(Combo1[0].text());
    return o;
}

// Tick 1 is kept in column 26, any other tick in column 37; "1" means locked.
bool SO_OPT_11::LOCK_IKENKIN(int tick, int row) const { return text(tick == 1 ? 26 : 37, row) == "1"; }

// Two results mean no base row, and they differ: -1 when column 27 is empty, 0 when it names a
// land that is not in the sheet. If a number occurs twice the first row counts, which gatherWalk
// keeps to as well.
int SO_OPT_11::baseRow(int row) const {
    const std::string b = trimmed(27, row);
    if (b.empty()) return -1;
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r)
        if (trimmed(2, r) == b) return r;
    return 0;
}

// Returns 公 or 基 only for a row that has a figure in column 22 and none in column 28; otherwise
// the result is empty.
std::string SO_OPT_11::Oya_Kubun_Check(int row) const {
    const std::string k = text(18, row);
    if ((k == "公" || k == "基") && c(22, row) != 0 && c(28, row) == 0) return k;
    return {};
}

// Row or column 0 stands for the active cell. Nothing is calculated while the settings load, a
// test that the single steps below do not make.
void SO_OPT_11::KEISAN(int col, int row) {
    if (SettingsLoading) return;
    if (row == 0) row = vaSpread1.ActiveRow();
    if (col == 0) col = vaSpread1.ActiveCol();
    GridCells g{*this};
    const auto o = calcOptions();
    rowcalc::rowOf(g, o).all(row);
}

// Sets up what each single step needs, the grid store, the current options and the row calculator
// k, and then runs the statement passed in. The statement may be a return, which is how the steps
// with a result hand it back.
#define MEROVIN_WORKSHEET_STEP(call)        \
    GridCells g{*this};                     \
    const auto o = calcOptions();           \
    auto k = rowcalc::rowOf(g, o);          \
    call

void SO_OPT_11::KEISAN_1(int, int row) { MEROVIN_WORKSHEET_STEP(k.firstOpinion(row);) }
void SO_OPT_11::KEISAN_2(int, int row) { MEROVIN_WORKSHEET_STEP(k.secondOpinion(row);) }
void SO_OPT_11::KEISAN_3(int, int row) { MEROVIN_WORKSHEET_STEP(k.rates(row);) }
void SO_OPT_11::KEISAN_4(int, int row) { MEROVIN_WORKSHEET_STEP(k.expectedSale(row);) }
void SO_OPT_11::KEISAN_5(int, int row) { MEROVIN_WORKSHEET_STEP(k.branchPrice(row);) }
void SO_OPT_11::KEISAN_UCHIWAKE(int row) { MEROVIN_WORKSHEET_STEP(k.breakdown(row);) }
void SO_OPT_11::KEISAN_KANKYOU(int row) { MEROVIN_WORKSHEET_STEP(k.environment(row);) }
double SO_OPT_11::KEISAN_HenNen(int row) { MEROVIN_WORKSHEET_STEP(return k.yearRate(row);) }
double SO_OPT_11::KEISAN_HenSita(int row) { MEROVIN_WORKSHEET_STEP(return k.secondHalf(row);) }
double SO_OPT_11::KEISAN_HenUe(int row) { MEROVIN_WORKSHEET_STEP(return k.firstHalf(row);) }
bool SO_OPT_11::Oya_Kakaku_Get(int row) { MEROVIN_WORKSHEET_STEP(return k.basePrice(row);) }
void SO_OPT_11::Oya_Kakaku_Chenge(int row) { MEROVIN_WORKSHEET_STEP(k.passOn(row);) }
void SO_OPT_11::Disp_Color_Row(int row) { MEROVIN_WORKSHEET_STEP(k.colourRow(row);) }
void SO_OPT_11::Disp_Color_Lock(int tick, int row) { MEROVIN_WORKSHEET_STEP(k.colourLock(tick, row);) }
void SO_OPT_11::KEISAN_KAKAKU_CHECK(int row) { MEROVIN_WORKSHEET_STEP(k.priceCheck(row);) }

#undef MEROVIN_WORKSHEET_STEP

void SO_OPT_11::KEISAN_1_BAK(int row) {
    // Kept for the exchange of older sheets: the first opinion price without its copy into column 7.
    const double p = c(22, row);
    if (p == 0) return;
    // An empty percentage counts as 100, so it neither changes the price nor divides by zero. With
    // 200 in column 22, 80 in column 23 and 110 in column 24 the price is 200 × 1.25 × 1.1 = 275
    // before rounding. A locked price is left alone.
    const double s = c(23, row) == 0 ? 1 : 100 / c(23, row);
    const double t = c(24, row) == 0 ? 1 : c(24, row) / 100;
    if (!LOCK_IKENKIN(1, row)) put(25, row, RoundOpinionPrice(p * s * t, opinionRounding()));
}

// Solves the first price formula for column 23: 200, 110 and a price of 275 in column 25 give 200
// × 1.1 / 275 × 100 = 80. Without a price it leaves the column unchanged, which also avoids a
// division by zero.
void SO_OPT_11::KEISAN_HYOUJYUN(int row) {
    if (c(25, row) == 0) return;
    put(23, row, Round1(c(22, row) * c(24, row) / 100 / c(25, row) * 100));
}

// A typed rate gives whichever price it can: this year's from last year's if that is there,
// otherwise last year's from this year's. So 200 at 103 gives 206, and 206 alone at 103 gives 200.
// For an edit of a price itself, only the rate at the end is worked out.
void SO_OPT_11::KEISAN_HonNenRitu(int col, int row) {
    const int option3 = opinionRounding();
    if (col == 8) {
        const double r = c(8, row), p = c(6, row), b = r / 100;
        if (r != 0 && p != 0) {
            double v;
            if (option3 == 1) v = Round1(Round1(p * b));
            else if (option3 == 2) v = Round0(Round1(p * b));
            else v = Sig3(Round1(p * 1000 * b)) / 1000;
            put(7, row, v);
        } else if (p == 0 && r != 0 && c(7, row) != 0) {
            double v;
            if (option3 == 1) v = Round1(Round1(c(7, row) / b));
            else if (option3 == 2) v = Round0(Round1(c(7, row) / b));
            else v = Sig3(Round1(c(7, row) * 1000 / b)) / 1000;
            put(6, row, v);
        }
    }
    // The rate is what the two prices give, a typed one too once it has given the other price.
    if (c(6, row) != 0 && c(7, row) != 0) put(8, row, Round1(c(7, row) / c(6, row) * 100));
}


// Copies the sheet into the walk's plain rows. Values are read every time; cell rules and shown
// colours only when styles changed or for rows not covered by the last reading, since they cost
// more grid calls. Both tables of land numbers are built here once, in place of the search through
// the rows that baseRow and eachChild make on the grid.
void SO_OPT_11::gatherWalk(WalkState& w, int last, bool styles) {
    const auto& g = vaSpread1;
    const int before = w.stylesRead ? w.last : 0;
    w.last = std::max(last, 0);
    w.rows.resize(static_cast<std::size_t>(w.last));
    w.childLists.clear();
    w.changes.clear();
    if (styles) w.texts.clear();
    std::unordered_map<std::string, int> firstByNumber;
    std::unordered_map<std::string, int> listByBase;
    std::vector<std::string> numbers(static_cast<std::size_t>(w.last));
    firstByNumber.reserve(static_cast<std::size_t>(w.last));
    auto stored = [&](int col, int r) -> const std::string& {
        static const std::string none;
        const std::string* v = g.storedValue(col, r);
        return v ? *v : none;
    };
    for (int r = 1; r <= w.last; ++r) {
        WalkState::RowData& d = w.rows[static_cast<std::size_t>(r - 1)];
        const bool rules = styles || r > before;
        std::string& number = numbers[static_cast<std::size_t>(r - 1)];
        number = KELMAR::TrimBlanks(stored(2, r));
        d.numbered = !number.empty();
        // emplace keeps the first row when a number occurs twice, as baseRow does.
        if (d.numbered) firstByNumber.emplace(number, r);
        const std::string& k = stored(18, r);
        d.kind = k == "公" ? 1 : k == "基" ? 2 : 0;
        d.appraisal = KELMAR::TrimBlanks(k) == "鑑";
        d.lock1 = g.GetText(26, r) == "1";
        d.lock2 = g.GetText(37, r) == "1";
        for (int i = 0; i < WalkState::kSlots; ++i) {
            const int col = WalkState::kColumns[i];
            WalkState::Cell& x = d.cell[i];
            if (rules) {
                const auto rule = g.textRule(col, r);
                x.type = static_cast<std::int8_t>(rule.type);
                // Limited to a range that fits the one-byte field.
                x.places = static_cast<std::int8_t>(std::clamp(rule.places, -1, 100));
                x.numeric = rule.type == forms::CellTypeFloat || rule.type == forms::CellTypeInteger ||
                            rule.type == forms::CellTypeNumber || rule.type == forms::CellTypePercent;
                // The rule may have changed, so a number that fitted the old one has to be tested
                // again.
                x.kept = false;
            }
            const std::string& t = stored(col, r);
            const double v = CellNumber(t);
            // A number the cell kept of itself stays so while its rule and text are unchanged.
            x.kept = x.kept && !t.empty() && v == x.v;
            x.v = v;
            x.empty = t.empty();
            x.slow = false;
            x.touched = false;
        }
        for (int i = 0; i < 8; ++i) {
            d.coloured[i] = false;
            if (rules) {
                const int col = i < 6 ? WalkState::kColoured[i] : i == 6 ? 25 : 36;
                // The colour the grid shows now, against which writeWalk decides whether a colour
                // has to be set. Slots 0 to 5 are text colours, 6 and 7 the backgrounds of columns
                // 25 and 36.
                d.shown[i] = static_cast<std::uint32_t>(g.cellLong(col, r, i < 6 ? forms::CellProp::ForeColor : forms::CellProp::BackColor));
            }
        }
    }
    w.stylesRead = true;
    // Columns 2 and 27 do not change during a walk: the bases and the rows based on each land, once.
    for (int r = 1; r <= w.last; ++r) {
        WalkState::RowData& d = w.rows[static_cast<std::size_t>(r - 1)];
        const std::string b = KELMAR::TrimBlanks(stored(27, r));
        if (b.empty()) {
            d.base = -1;
        } else {
            const auto it = firstByNumber.find(b);
            d.base = it == firstByNumber.end() ? 0 : it->second;
            // Rows are listed under their base number even if no land has it; such a list is
            // simply never linked to a row. Within a list the rows run from top to bottom, the
            // same order as on the grid.
            auto [list, added] = listByBase.emplace(b, static_cast<int>(w.childLists.size()));
            if (added) w.childLists.emplace_back();
            w.childLists[static_cast<std::size_t>(list->second)].push_back(r);
        }
    }
    for (int r = 1; r <= w.last; ++r) {
        WalkState::RowData& d = w.rows[static_cast<std::size_t>(r - 1)];
        // Rows that share a number share the list too, and -1 stands for a land on which nothing
        // is based.
        const auto it = d.numbered ? listByBase.find(numbers[static_cast<std::size_t>(r - 1)]) : listByBase.end();
        d.children = it == listByBase.end() ? -1 : it->second;
    }
}

void SO_OPT_11::writeWalk(WalkState& w) {
    auto& g = vaSpread1;
    // Changes were noted in the order of calculation, which may jump between rows. Sorted by row
    // and slot, they can be taken up in one pass beside the rows.
    std::sort(w.changes.begin(), w.changes.end(),
              [](const WalkState::Change& a, const WalkState::Change& b) { return a.row != b.row ? a.row < b.row : a.slot < b.slot; });
    auto change = w.changes.begin();
    for (int r = 1; r <= w.last; ++r) {
        WalkState::RowData& d = w.rows[static_cast<std::size_t>(r - 1)];
        for (; change != w.changes.end() && change->row == r; ++change) {
            const int i = change->slot;
            WalkState::Cell& x = d.cell[i];
            x.touched = false;
            // A cell that ended as it began is not written, so it does not count as a change of
            // the grid.
            if (x.empty == change->empty && (x.empty || x.v == change->v)) continue;
            const int col = WalkState::kColumns[i];
            // A slow cell gets the text already normalised for it, the others the number's own
            // text.
            if (x.empty) g.SetText(col, r, "");
            else if (x.slow) g.SetText(col, r, w.texts[static_cast<std::size_t>(r - 1) * WalkState::kSlots + static_cast<std::size_t>(i)].text);
            else g.SetText(col, r, NumberText(x.v));
        }
        // The last colour given to a cell is the one it keeps, as when they were set one by one.
        for (int i = 0; i < 8; ++i) {
            if (!d.coloured[i]) continue;
            d.coloured[i] = false;
            // Setting a colour the cell already shows is skipped, and the shown colour is updated
            // after a write so the next walk can compare without asking the grid.
            if (d.colour[i] == d.shown[i]) continue;
            const int col = i < 6 ? WalkState::kColoured[i] : i == 6 ? 25 : 36;
            g.setCellProp(col, r, i < 6 ? forms::CellProp::ForeColor : forms::CellProp::BackColor, static_cast<long>(d.colour[i]));
            d.shown[i] = d.colour[i];
        }
    }
    w.changes.clear();
}

// Calculates every numbered row from top to bottom in memory and writes back the differences. The
// rows are kept between calls and reused while the grid's change counts stand still. The
// calculation itself runs even then, because the options may differ though no cell has changed.
void SO_OPT_11::ReCALC() {
    if (SettingsLoading) return;
    if (!walk_) walk_ = std::make_unique<WalkState>();
    WalkState& w = *walk_;
    auto& g = vaSpread1;
    const bool values = w.valid && w.valuesAt == g.valueChangeCount();
    const bool styles = w.valid && w.stylesAt == g.styleChangeCount();
    // An unchanged grid is what the last walk left: its rows are used as they stand.
    if (!values || !styles) gatherWalk(w, lastDataRow(), !styles);
    // Stays false until the end, so an exception on the way makes the next call read the sheet
    // afresh instead of trusting half-finished rows.
    w.valid = false;
    const auto o = calcOptions();
    WalkCells cells{w};
    auto calc = rowcalc::rowOf(cells, o);
    for (int r = 1; r <= w.last; ++r)
        if (w.rows[static_cast<std::size_t>(r - 1)].numbered) calc.all(r);
    // Drawing is off while the cells are written and is switched on again on both ways out, or the
    // grid would stay frozen after an exception.
    g.setReDraw(false);
    try {
        writeWalk(w);
    } catch (...) {
        g.setReDraw(true);
        throw;
    }
    g.setReDraw(true);
    // Taken after the write back, since the walk's own writes move the counts; with the earlier
    // counts the next call would always read the sheet again.
    w.valuesAt = g.valueChangeCount();
    w.stylesAt = g.styleChangeCount();
    w.valid = true;
}

void SO_OPT_11::ReCALC_Kankyou() {
    if (locationMode() != 3) {
        forms::MsgBox("[設定事項]－[場所的修正]の設定にて\n\n『●環境条件を逆計算』に印をつけてください。\n\n\n",
                      forms::vbInformation);
        return;
    }
    if (forms::MsgBox("現在時点の状態を保存しますか？\n", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) {
        // A save that fails stops the recalculation, as the user asked to keep the present state
        // first. Answering no goes on without saving.
        if (!DATA_PUT()) return;
    }
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (trimmed(2, r).empty()) continue;
        // Where column 28 has a figure, this year's price is copied to column 36 before the row is
        // calculated, so that KEISAN works from it.
        if (c(28, r) != 0) putText(36, r, text(7, r));
        KEISAN(0, r);
    }
}

void SO_OPT_11::ComboRecalc() {
    if (!FormActivated || SettingsLoading) return;
    HidePickers();
    const int mode = locationMode();
    // Modes 2 and 3 can be worked out again from the row itself. Mode 4 takes its correction from
    // the comparison sheet, so the user is sent there, and the other modes need nothing.
    if (mode == 2 || mode == 3) {
        const bool env = mode == 3;
        const int a = forms::MsgBox(env ? "環境条件逆算を再計算しますか？" : "場所的修正を内訳より再計算しますか？",
                                    forms::vbYesNo | forms::vbQuestion);
        if (a == forms::vbYes) {
            const int last = lastDataRow();
            for (int r = 1; r <= last; ++r) {
                // The single step comes before the whole row, so KEISAN already finds its result
                // in the cells.
                if (env) KEISAN_KANKYOU(r);
                else KEISAN_UCHIWAKE(r);
                KEISAN(0, r);
            }
        }
        vaSpread1.setFocus();
    } else if (mode == 4) {
        forms::MsgBox("比準計算を開いて場所的修正を再計算してください！", forms::vbInformation);
    }
}

void SO_OPT_11::vaSpread1Change(int, int col, int row) { cellChanged(col, row); }

void SO_OPT_11::cellChanged(int col, int row) {
    if (row <= 0 || SettingsLoading) return;
    // The remembered cursor target holds for one edit; an edit of column 27 below may set a new
    // one.
    baseCursorCol_ = baseCursorRow_ = 0;
    switch (col) {
    case 6:
    case 7:
    case 8: {
        // The rate is worked out again from the two prices: a rate the user typed that it replaces
        // is said (typed now, or typed before and still standing as typed).
        const std::string rate = text(8, row);
        const auto typed = typedRates_.find(row);
        const bool users = col == 8 || (typed != typedRates_.end() && typed->second == rate);
        KEISAN_HonNenRitu(col, row);
        const std::string now = text(8, row);
        // A rate is remembered as typed only if it stood unaltered. It is forgotten once a typed
        // one is replaced or a price edit gives another, so the message below is not repeated for
        // a rate the sheet worked out itself.
        if (col == 8 && !rate.empty() && now == rate) typedRates_[row] = rate;
        else if (col == 8 || now != rate) typedRates_.erase(row);
        if (users && !rate.empty() && now != rate)
            forms::MsgBox(forms::replacedTypedMessage("←前年×率", rate, "前年意見価格と本年意見価格から求めた", now),
                          forms::vbInformation);
        break;
    }
    case 10:
        // Column 9 is filled from column 10 only with Check1[11] ticked, both opinion prices
        // present and a row that is not 基.
        if (Check1[11].checked() && c(6, row) != 0 && c(7, row) != 0 && text(18, row) != "基")
            put(9, row, KEISAN_HenUe(row));
        break;
    case 18:
    case 19:
    case 20:
    case 21:
        // A "-" repeats the entry of the row above, which the first row does not have. It is
        // replaced before Kakaku_Get, which is passed the resulting texts.
        if (row > 1) {
            if (text(18, row) == "-") putText(18, row, text(18, row - 1));
            if (text(19, row) == "-") putText(19, row, text(19, row - 1));
        }
        Kakaku_Get(row, text(18, row), QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode), text(19, row),
                   c(20, row), c(21, row));
        SetupLocationColumns(row);
        break;
    case 27:
        // The base price is fetched during a paste as well; only the cursor move is left out then.
        if (Oya_Kakaku_Get(row) && !PasteInProgress) {
            const int mode = locationMode();
            // The cursor goes to the cell where the location mode expects the next entry: 35 in
            // mode 0, 36 in mode 1, 30 in modes 2 and 4. In the remaining case 27 means it stays.
            const int target = mode == 0 ? 35 : mode == 1 ? 36 : (mode == 2 || mode == 4) ? 30 : 27;
            if (target != 27) {
                vaSpread1.setActiveCell(target, row);
                baseCursorCol_ = target, baseCursorRow_ = row;
            }
        }
        SetupLocationColumns(row);
        break;
    default: break;
    }
    // The whole row is calculated after the cases above have put their derived entries in place,
    // and the locks are set last, on the finished row.
    KEISAN(col, row);
    LockWorkedCells(row);
}
