// The row arithmetic of the worksheet: the first opinion price, the variation rates, the expected
// sale price, the branch price, the comparison base with the location correction and the second
// opinion price, and the rows based on a row.
#include <array>
#include <exception>
#include <functional>
#include <unordered_map>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/correction.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_private.h"
#include "opinion/worksheet_arithmetic.h"
#include "platform/forms/message_box.h"

using namespace opinion;

namespace {

// A step that fails leaves its cells as they were; the following steps still run.
void step(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

bool SO_OPT_11::LOCK_IKENKIN(int tick, int row) const { return text(tick == 1 ? 26 : 37, row) == "1"; }

std::string SO_OPT_11::Oya_Kubun_Check(int row) const {
    const std::string k = text(18, row);
    if ((k == "公" || k == "基") && c(22, row) != 0 && c(28, row) == 0) return k;
    return {};
}

void SO_OPT_11::KEISAN(int col, int row) {
    if (SettingsLoading) return;
    if (row == 0) row = vaSpread1.ActiveRow();
    if (col == 0) col = vaSpread1.ActiveCol();
    if (row <= 0 || trimmed(2, row).empty()) return;
    step([&] { Disp_Color_Row(row); });
    step([&] { KEISAN_1(col, row); });
    step([&] { KEISAN_3(col, row); });
    step([&] { KEISAN_4(col, row); });
    step([&] { KEISAN_5(col, row); });
    step([&] { KEISAN_2(col, row); });
    step([&] { Oya_Kakaku_Chenge(row); });
    step([&] { KEISAN_KAKAKU_CHECK(row); });
}

void SO_OPT_11::KEISAN_1(int, int row) {
    const double p = c(22, row);
    if (p == 0) {
        if (!LOCK_IKENKIN(1, row)) putText(25, row, "");
        return;
    }
    core::CorrectedPrice price(p * 1000);
    if (c(23, row) == 0) putText(23, row, "100");
    if (c(24, row) == 0) putText(24, row, "100");
    // Empty boxes were filled with 100 above; a correction typed as 0 or below corrects the price away.
    price.divideBy(c(23, row)).multiplyBy(c(24, row));
    const double v = price.defined() ? RoundFirstOpinionPrice(price.value() / 1000, opinionRounding()) : 0;
    if (!LOCK_IKENKIN(1, row)) put(25, row, v);
    const double first = c(25, row);
    const std::string kind = Oya_Kubun_Check(row);
    if (kind == "公" || kind == "基") put(7, row, first);
}

void SO_OPT_11::KEISAN_1_BAK(int row) {
    // Kept for the exchange of older sheets: the first opinion price without its copy into column 7.
    const double p = c(22, row);
    if (p == 0) return;
    const double s = c(23, row) == 0 ? 1 : 100 / c(23, row);
    const double t = c(24, row) == 0 ? 1 : c(24, row) / 100;
    if (!LOCK_IKENKIN(1, row)) put(25, row, RoundOpinionPrice(p * s * t, opinionRounding()));
}

void SO_OPT_11::KEISAN_HYOUJYUN(int row) {
    if (c(25, row) == 0) return;
    put(23, row, Round1(c(22, row) * c(24, row) / 100 / c(25, row) * 100));
}

double SO_OPT_11::KEISAN_HenNen(int row) {
    double a = c(9, row), b = c(10, row);
    if (a == 0 && b == 0) {
        putText(9, row, "100");
        putText(10, row, "100");
        if (c(11, row) == 0) putText(11, row, "100");
        return 100;
    }
    if (a == 0) putText(9, row, "100"), a = 100;
    if (b == 0) putText(10, row, "100"), b = 100;
    return Round1(a / 100 * b / 100 * 100);
}

double SO_OPT_11::KEISAN_HenSita(int row) {
    double a = c(9, row), y = c(11, row);
    if (a == 0 && y == 0) {
        putText(9, row, "100");
        putText(10, row, "100");
        if (c(11, row) == 0) putText(11, row, "100");
        return 100;
    }
    if (a == 0) putText(9, row, "100"), a = 100;
    if (y == 0) putText(11, row, "100"), y = 100;
    return Round1((y / 100) / (a / 100) * 100);
}

double SO_OPT_11::KEISAN_HenUe(int row) {
    double b = c(10, row), y = c(11, row);
    if (b == 0 && y == 0) {
        putText(9, row, "100");
        putText(10, row, "100");
        if (c(11, row) == 0) putText(11, row, "100");
        return 100;
    }
    if (b == 0) putText(10, row, "100"), b = 100;
    if (y == 0) putText(11, row, "100"), y = 100;
    return Round1((y / 100) / (b / 100) * 100);
}

void SO_OPT_11::KEISAN_3(int, int row) {
    const std::string kind = Oya_Kubun_Check(row);
    const bool lower = Check1[11].checked();
    if (kind == "公") {
        putText(11, row, text(24, row));
        if (lower) put(9, row, KEISAN_HenUe(row));
        else put(10, row, KEISAN_HenSita(row));
    } else if (kind == "基") {
        putText(10, row, text(24, row));
        if (c(6, row) != 0 && c(7, row) != 0) put(11, row, Round1(c(7, row) / c(6, row) * 100));
        put(9, row, KEISAN_HenUe(row));
        put(11, row, KEISAN_HenNen(row));
    } else {
        if (c(6, row) == 0 || c(7, row) == 0) {
            put(11, row, KEISAN_HenNen(row));
            return;
        }
        put(11, row, Round1(c(7, row) / c(6, row) * 100));
        if (lower) put(9, row, KEISAN_HenUe(row));
        else put(10, row, KEISAN_HenSita(row));
        put(11, row, KEISAN_HenNen(row));
    }
}

void SO_OPT_11::KEISAN_4(int, int row) {
    const double m = ImNumber1[1].value();
    if (m != 0 && c(7, row) != 0) put(12, row, RoundExpectedSale(c(7, row) * m, saleRounding()));
    const double e = c(12, row);
    if (c(7, row) != 0 && e != 0) put(13, row, Round1(e / c(7, row) * 100));
    if (e == 0) putText(13, row, "");
}

void SO_OPT_11::KEISAN_5(int, int row) {
    if (c(7, row) == 0 || c(16, row) == 0) {
        putText(17, row, "");
        return;
    }
    put(17, row, RoundOpinionPrice(c(7, row) * c(16, row) / 100, opinionRounding()));
}

void SO_OPT_11::KEISAN_2(int, int row) {
    const int mode = locationMode();
    Oya_Kakaku_Get(row);
    if (mode == 1 && c(28, row) != 0) {
        if (c(7, row) != 0 && !LOCK_IKENKIN(2, row)) put(36, row, c(7, row));
        if (c(36, row) == 0) putText(35, row, "100");
        else put(35, row, Round1(c(36, row) / c(28, row) * 100));
    }
    if (mode == 2 || mode == 4) KEISAN_UCHIWAKE(row);
    if (mode == 3) {
        if (c(28, row) != 0 && c(7, row) != 0 && !LOCK_IKENKIN(2, row)) put(36, row, c(7, row));
        KEISAN_KANKYOU(row);
    }
    if (c(28, row) == 0) {
        if (!LOCK_IKENKIN(2, row) && trimmed(18, row) != "鑑") putText(36, row, "");
        return;
    }
    // A correction formed from the breakdown that reaches 0 corrects the price away; an empty box
    // (typed modes) is no correction.
    const bool formed = (mode == 2 || mode == 4) && !text(35, row).empty();
    double l = c(35, row);
    if (!formed && l == 0) {
        putText(35, row, "100");
        l = 100;
    }
    if (!LOCK_IKENKIN(2, row)) put(36, row, SecondOpinionPrice(c(28, row), l, opinionRounding()));
}

void SO_OPT_11::KEISAN_UCHIWAKE(int row) {
    const int mode = locationMode();
    if (mode != 2 && mode != 4) return;
    if (row < 1) return;
    if (c(28, row) == 0) {
        putText(35, row, "");
        return;
    }
    const double d[5] = {c(30, row), c(31, row), c(32, row), c(33, row), c(34, row)};
    if (auto l = LocationCorrection(CombinationOf(Combo1[0].text()), d, 5)) put(35, row, *l);
}

void SO_OPT_11::KEISAN_KANKYOU(int row) {
    if (locationMode() != 3 || row < 1) return;
    if (c(28, row) == 0) {
        putText(35, row, "");
        putText(32, row, "");
        return;
    }
    const Combination method = CombinationOf(Combo1[0].text());
    auto l = RoundCorrection(method, c(36, row) / c(28, row) * 100);
    if (!l) return;
    if (*l == 0) l = 100;
    put(35, row, *l);
    const std::array<double, 4> others = {c(30, row), c(31, row), c(33, row), c(34, row)};
    // Another differential of -100 leaves nothing the environment could make up: no figure.
    if (auto env = EnvironmentDifferential(method, *l, others)) put(32, row, *env);
    else putText(32, row, "");
}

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
    if (c(6, row) != 0 && c(7, row) != 0) put(8, row, Round1(c(7, row) / c(6, row) * 100));
}

bool SO_OPT_11::Oya_Kakaku_Get(int row) {
    const std::string base = trimmed(27, row);
    if (base.empty()) return false;
    int i = 0;
    if (index_) {
        auto it = index_->firstByNumber.find(base);
        i = it == index_->firstByNumber.end() ? 0 : it->second;
    } else {
        const int last = lastDataRow();
        for (int r = 1; r <= last && i == 0; ++r)
            if (trimmed(2, r) == base) i = r;
    }
    if (i == 0) return false;
    if (i == row) put(28, row, c(25, i));
    else put(28, row, c(36, i) != 0 ? c(36, i) : c(25, i));
    return true;
}

void SO_OPT_11::Oya_Kakaku_Chenge(int row) {
    const std::string k = trimmed(2, row);
    if (k.empty()) return;
    const double a = c(25, row), b = c(36, row);
    auto pass = [&](int i) {
        put(28, i, i == row ? a : (b != 0 ? b : a));
        // One level deep: KEISAN_2 does not pass on again, so bases that name each other end here.
        KEISAN_2(0, i);
        KEISAN_KAKAKU_CHECK(i);
    };
    if (index_) {
        auto it = index_->byBase.find(k);
        if (it == index_->byBase.end()) return;
        for (int i : it->second) pass(i);
        return;
    }
    const int last = lastDataRow();
    for (int i = 1; i <= last; ++i) {
        const std::string base = trimmed(27, i);
        if (!base.empty() && base == k) pass(i);
    }
}

void SO_OPT_11::ReCALC() {
    const int last = lastDataRow();
    vaSpread1.setReDraw(false);
    try {
        CellCacheScope cache(*this, last);
        auto idx = std::make_unique<RowIndex>();
        idx->last = last;
        for (int r = 1; r <= last; ++r) {
            const std::string n = trimmed(2, r);
            if (!n.empty()) idx->firstByNumber.emplace(n, r);
            const std::string b = trimmed(27, r);
            if (!b.empty()) idx->byBase[b].push_back(r);
        }
        index_ = std::move(idx);
        for (int r = 1; r <= last; ++r)
            if (!trimmed(2, r).empty()) KEISAN(0, r);
    } catch (...) {
        index_.reset();
        vaSpread1.setReDraw(true);
        throw;
    }
    index_.reset();
    vaSpread1.setReDraw(true);
}

void SO_OPT_11::ReCALC_Kankyou() {
    if (locationMode() != 3) {
        forms::MsgBox("[設定事項]－[場所的修正]の設定にて\n\n『●環境条件を逆計算』に印をつけてください。\n\n\n",
                      forms::vbInformation);
        return;
    }
    if (forms::MsgBox("現在時点の状態を保存しますか？\n", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) {
        if (!DATA_PUT()) return;
    }
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (trimmed(2, r).empty()) continue;
        if (c(28, r) != 0) putText(36, r, text(7, r));
        KEISAN(0, r);
    }
}

void SO_OPT_11::ComboRecalc() {
    if (!FormActivated || SettingsLoading) return;
    HidePickers();
    const int mode = locationMode();
    if (mode == 2 || mode == 3) {
        const bool env = mode == 3;
        const int a = forms::MsgBox(env ? "環境条件逆算を再計算しますか？" : "場所的修正を内訳より再計算しますか？",
                                    forms::vbYesNo | forms::vbQuestion);
        if (a == forms::vbYes) {
            const int last = lastDataRow();
            for (int r = 1; r <= last; ++r) {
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
    switch (col) {
    case 6:
    case 7:
    case 8: KEISAN_HonNenRitu(col, row); break;
    case 10:
        if (Check1[11].checked() && c(6, row) != 0 && c(7, row) != 0 && text(18, row) != "基")
            put(9, row, KEISAN_HenUe(row));
        break;
    case 18:
    case 19:
    case 20:
    case 21:
        if (row > 1) {
            if (text(18, row) == "-") putText(18, row, text(18, row - 1));
            if (text(19, row) == "-") putText(19, row, text(19, row - 1));
        }
        Kakaku_Get(row, text(18, row), QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode), text(19, row),
                   c(20, row), c(21, row));
        SetupLocationColumns(row);
        break;
    case 27:
        if (Oya_Kakaku_Get(row) && !PasteInProgress) {
            const int mode = locationMode();
            const int target = mode == 0 ? 35 : mode == 1 ? 36 : (mode == 2 || mode == 4) ? 30 : 27;
            if (target != 27) vaSpread1.setActiveCell(target, row);
        }
        SetupLocationColumns(row);
        break;
    default: break;
    }
    KEISAN(col, row);
}
