// The worksheet's row arithmetic written once over any store of its cells: the grid itself, for an
// edit (each read and write goes through the sheet's cell helpers), or plain numbers held beside
// the grid, for a walk over every row. A store X answers:
//
//   double c(col, row)               the number a cell holds (0 when empty)
//   void put(col, row, v)            a number written as the cell keeps it
//   void clear(col, row)             the cell emptied
//   void copy(to, from, row)         a cell's text written into another cell of the row
//   int kind(row)                    1 for 公 and 2 for 基 in column 18, 0 otherwise
//   bool appraisal(row)              column 18 (trimmed) is 鑑
//   bool locked(tick, row)           ①手入力 (1) or ②手入力 (2) ticked
//   bool numbered(row)               column 2 holds a land number
//   int base(row)                    the row of the land named in column 27: -1 none named, 0 not found
//   void eachChild(row, f)           f(i) for every row whose column 27 names this row's land
//   void colour(col, row, back, c)   a cell's fore or back colour
#pragma once

#include <array>
#include <exception>

#include "core/common/correction.h"
#include "opinion/worksheet_arithmetic.h"
#include "opinion/worksheet_columns.h"

namespace opinion::rowcalc {

struct Options {
    int rounding = 0;         // Option3
    int mode = 0;             // Option4: the location-correction mode
    int sale = 0;             // Option7
    bool lower = false;       // Check1(11): the first half from the second
    double multiplier = 0;    // ImNumber1(1): the expected-sale multiplier
    Combination method = Combination::None;
};

// A step that fails leaves its cells as they were; the following steps still run.
template <class F>
void step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

template <class X>
struct Row {
    X& x;
    const Options& o;

    bool lock(int tick, int row) { return x.locked(tick, row); }

    // 1 公 or 2 基 when the row is a principal land priced from its published point.
    int principalKind(int row) {
        const int k = x.kind(row);
        return (k == 1 || k == 2) && x.c(22, row) != 0 && x.c(28, row) == 0 ? k : 0;
    }

    void colourLock(int tick, int row) {
        if (tick == 1) {
            x.colour(25, row, false, x.c(26, row) != 0 ? kBlack : kRed);
            return;
        }
        x.colour(36, row, false, x.c(37, row) != 0 ? kBlack : (o.mode == 1 || o.mode == 3) ? kBlack : kRed);
    }

    void colourRow(int row) {
        const int k = principalKind(row);
        long f7 = kBlack, f9 = kBlack, f10 = kBlack, f11 = kRed;
        if (k == 1) f7 = kBlue, f11 = kBlue;
        else if (k == 2) f7 = kBlue, f9 = kRed, f10 = kBlue, f11 = kRed;
        x.colour(7, row, false, f7);
        x.colour(9, row, false, f9);
        x.colour(10, row, false, f10);
        x.colour(11, row, false, f11);
        colourLock(1, row);
        colourLock(2, row);
    }

    void firstOpinion(int row) {
        const double p = x.c(22, row);
        if (p == 0) {
            if (!lock(1, row)) x.clear(25, row);
            return;
        }
        core::CorrectedPrice price(p * 1000);
        if (x.c(23, row) == 0) x.put(23, row, 100);
        if (x.c(24, row) == 0) x.put(24, row, 100);
        // Empty boxes were filled with 100 above; a correction typed as 0 or below corrects the price away.
        price.divideBy(x.c(23, row)).multiplyBy(x.c(24, row));
        const double v = price.defined() ? RoundFirstOpinionPrice(price.value() / 1000, o.rounding) : 0;
        if (!lock(1, row)) x.put(25, row, v);
        const double first = x.c(25, row);
        if (principalKind(row) != 0) x.put(7, row, first);
    }

    // The three rates with an empty pair filled with 100; they return the rate the name gives.
    bool fillRates(int row, int a, int b, double& va, double& vb) {
        va = x.c(a, row), vb = x.c(b, row);
        if (va == 0 && vb == 0) {
            x.put(9, row, 100);
            x.put(10, row, 100);
            if (x.c(11, row) == 0) x.put(11, row, 100);
            return false;
        }
        if (va == 0) x.put(a, row, 100), va = 100;
        if (vb == 0) x.put(b, row, 100), vb = 100;
        return true;
    }
    double yearRate(int row) {
        double a, b;
        return fillRates(row, 9, 10, a, b) ? Round1(a / 100 * b / 100 * 100) : 100;
    }
    double secondHalf(int row) {
        double a, y;
        return fillRates(row, 9, 11, a, y) ? Round1((y / 100) / (a / 100) * 100) : 100;
    }
    double firstHalf(int row) {
        double b, y;
        return fillRates(row, 10, 11, b, y) ? Round1((y / 100) / (b / 100) * 100) : 100;
    }

    void rates(int row) {
        const int k = principalKind(row);
        if (k == 1) {
            x.copy(11, 24, row);
            if (o.lower) x.put(9, row, firstHalf(row));
            else x.put(10, row, secondHalf(row));
        } else if (k == 2) {
            x.copy(10, 24, row);
            if (x.c(6, row) != 0 && x.c(7, row) != 0) x.put(11, row, Round1(x.c(7, row) / x.c(6, row) * 100));
            x.put(9, row, firstHalf(row));
            x.put(11, row, yearRate(row));
        } else {
            if (x.c(6, row) == 0 || x.c(7, row) == 0) {
                x.put(11, row, yearRate(row));
                return;
            }
            x.put(11, row, Round1(x.c(7, row) / x.c(6, row) * 100));
            if (o.lower) x.put(9, row, firstHalf(row));
            else x.put(10, row, secondHalf(row));
            x.put(11, row, yearRate(row));
        }
    }

    void expectedSale(int row) {
        if (o.multiplier != 0 && x.c(7, row) != 0) x.put(12, row, RoundExpectedSale(x.c(7, row) * o.multiplier, o.sale));
        const double e = x.c(12, row);
        if (x.c(7, row) != 0 && e != 0) x.put(13, row, Round1(e / x.c(7, row) * 100));
        if (e == 0) x.clear(13, row);
    }

    void branchPrice(int row) {
        if (x.c(7, row) == 0 || x.c(16, row) == 0) {
            x.clear(17, row);
            return;
        }
        x.put(17, row, RoundOpinionPrice(x.c(7, row) * x.c(16, row) / 100, o.rounding));
    }

    // The base price from the row the land names; false when it names none that is there.
    bool basePrice(int row) {
        const int i = x.base(row);
        if (i <= 0) return false;
        if (i == row) x.put(28, row, x.c(25, i));
        else x.put(28, row, x.c(36, i) != 0 ? x.c(36, i) : x.c(25, i));
        return true;
    }

    void breakdown(int row) {
        if (o.mode != 2 && o.mode != 4) return;
        if (row < 1) return;
        if (x.c(28, row) == 0) {
            x.clear(35, row);
            return;
        }
        const double d[5] = {x.c(30, row), x.c(31, row), x.c(32, row), x.c(33, row), x.c(34, row)};
        if (auto l = LocationCorrection(o.method, d, 5)) x.put(35, row, *l);
    }

    void environment(int row) {
        if (o.mode != 3 || row < 1) return;
        if (x.c(28, row) == 0) {
            x.clear(35, row);
            x.clear(32, row);
            return;
        }
        auto l = RoundCorrection(o.method, x.c(36, row) / x.c(28, row) * 100);
        if (!l) return;
        if (*l == 0) l = 100;
        x.put(35, row, *l);
        const std::array<double, 4> others = {x.c(30, row), x.c(31, row), x.c(33, row), x.c(34, row)};
        // Another differential of -100 leaves nothing the environment could make up: no figure.
        if (auto env = EnvironmentDifferential(o.method, *l, others)) x.put(32, row, *env);
        else x.clear(32, row);
    }

    void secondOpinion(int row) {
        const int mode = o.mode;
        basePrice(row);
        if (mode == 1 && x.c(28, row) != 0) {
            if (x.c(7, row) != 0 && !lock(2, row)) x.put(36, row, x.c(7, row));
            if (x.c(36, row) == 0) x.put(35, row, 100);
            else x.put(35, row, Round1(x.c(36, row) / x.c(28, row) * 100));
        }
        if (mode == 2 || mode == 4) breakdown(row);
        if (mode == 3) {
            if (x.c(28, row) != 0 && x.c(7, row) != 0 && !lock(2, row)) x.put(36, row, x.c(7, row));
            environment(row);
        }
        if (x.c(28, row) == 0) {
            if (!lock(2, row) && !x.appraisal(row)) x.clear(36, row);
            return;
        }
        // A correction of 0, typed or formed from the breakdown, is no correction.
        double l = x.c(35, row);
        if (l == 0) {
            x.put(35, row, 100);
            l = 100;
        }
        if (!lock(2, row)) x.put(36, row, SecondOpinionPrice(x.c(28, row), l, o.rounding));
    }

    void priceCheck(int row) {
        const double a = x.c(7, row), b = x.c(25, row), p = x.c(36, row);
        long back25 = kPaleYellow, back36 = kWhite;
        if (a != 0) {
            if (p != 0 && p != a) back36 = kDisagree;
            if (p == 0 && b != 0 && b != a) back25 = kDisagree;
        }
        x.colour(25, row, true, back25);
        x.colour(36, row, true, back36);
    }

    // The rows based on this one take its price.
    void passOn(int row) {
        if (!x.numbered(row)) return;
        const double a = x.c(25, row), b = x.c(36, row);
        x.eachChild(row, [&](int i) {
            x.put(28, i, i == row ? a : (b != 0 ? b : a));
            // One level deep: secondOpinion does not pass on again, so bases that name each other end here.
            secondOpinion(i);
            priceCheck(i);
        });
    }

    void all(int row) {
        if (row <= 0 || !x.numbered(row)) return;
        step([&] { colourRow(row); });
        step([&] { firstOpinion(row); });
        step([&] { rates(row); });
        step([&] { expectedSale(row); });
        step([&] { branchPrice(row); });
        step([&] { secondOpinion(row); });
        step([&] { passOn(row); });
        step([&] { priceCheck(row); });
    }
};

template <class X>
Row<X> rowOf(X& x, const Options& o) {
    return Row<X>{x, o};
}

}  // namespace opinion::rowcalc
