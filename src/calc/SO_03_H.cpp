#include "calc/SO_03_H.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/common/calclib.h"
#include "core/common/correction.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/form_registry.h"
#include "store/page_databases.h"
#include "store/page_values.h"

namespace {

forms::FormRegistration<SO_03_H> regionalInputRegistration("SO_03_H");

const char* const kRegionalLetters[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
constexpr int kRegionalCols = 13;

}  // namespace

SO_03_H::SO_03_H() : Form("SO_03_H", "地域要因補正一覧入力") {
    setDialog(true);
    auto& g = vaSpread1;
    g.setMaxCols(kRegionalCols);
    g.setMaxRows(5);
    const char* const titles[] = {"事例", "管理名", "管理番号", "所在", "推定価格", "", "", "", "", "", "地域格差", "", "試算価格"};
    const double widths[] = {4, 12, 8, 28, 11, 0, 0, 0, 0, 0, 9, 0, 11};
    for (int c = 1; c <= kRegionalCols; ++c) {
        g.SetText(c, 0, titles[c - 1]);
        g.setColWidth(c, widths[c - 1]);
        g.setColHiddenAt(c, widths[c - 1] == 0);
        for (int r = 1; r <= 5; ++r) {
            if (c == 11) {
                g.setCellProp(c, r, forms::CellProp::CellType, long(forms::CellTypeNumber));
                g.setCellProp(c, r, forms::CellProp::FloatDecimalPlaces, 1L);
                g.setCellProp(c, r, forms::CellProp::FloatMin, 0.0);
                g.setCellProp(c, r, forms::CellProp::FloatMax, 999.9);
            } else {
                g.setCellProp(c, r, forms::CellProp::Lock, 1L);
            }
        }
    }
    for (int r = 1; r <= 5; ++r) g.SetText(1, r, kRegionalLetters[r - 1]);
    g.onCellChange = [this](int col, int) {
        if (col == 11 && !isLoading()) Recalculate();
    };
    ImNumber1.add(0).setFormat("###,###,##0");
    ImNumber1[0].setLocked(true);
    ImNumber1.add(1).setFormat("###,###,##0");
    CSCmdBtn1.add(0).setCaption("反映");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    CSCmdBtn1.onClick([this](int i) {
        accepted_ = i == 0;
        Hide();
    });
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, nullptr, true);
    row({"試算価格平均", &ImNumber1[0], "円/㎡", "比準価格", &ImNumber1[1], "円/㎡", forms::stretch()});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;  // the close box answers as キャンセル; the caller unloads the window
        accepted_ = false;
        Hide();
    };
}

bool SO_03_H::Disp(const std::string& pageName, const std::string& number, int caseRow) {
    accepted_ = false;
    store::PageValues v;
    const std::string path = SOU_SOUZO::PageDatabasePath(pageName);
    if (std::filesystem::exists(path)) {
        dao::Database db = dao::Database::open(path);
        v = store::loadPage(db, number).values;
    }
    {
        Loading quiet(*this);
        for (int r = 1; r <= 5; ++r) {
            const int n = 12 * r;
            vaSpread1.SetText(2, r, v.text({1, double(3 * r - 2)}));
            const double caseNumber = v.number({1, double(n - 11)});
            vaSpread1.SetText(3, r, caseNumber == 0 ? std::string() : std::to_string(static_cast<long long>(caseNumber)));
            vaSpread1.SetText(4, r, v.text({1, double(3 * r - 1)}));
            vaSpread1.SetText(5, r, std::to_string(static_cast<long long>(v.number({1, double(n - 2)}))));
            const double regional = v.number({1, double(n - 1)});
            vaSpread1.SetText(11, r, std::to_string(regional == 0 ? 100.0 : regional));
            vaSpread1.SetText(12, r, "0");
        }
        ImNumber1[1].setValue(v.number({1, 62}));
    }
    Recalculate();
    vaSpread1.setActiveCell(11, caseRow >= 1 && caseRow <= 5 ? caseRow : 1);
    Show(true);
    return accepted_;
}

void SO_03_H::Recalculate() {
    const bool toYen = core::fileSettings().Set01Options[13] == 1;
    double sum = 0;
    int count = 0;
    Loading quiet(*this);
    for (int r = 1; r <= 5; ++r) {
        const double estimated = std::atof(vaSpread1.GetText(5, r).c_str());
        const double regional = std::atof(vaSpread1.GetText(11, r).c_str());
        double trial = 0;
        // An empty (0) differential is no correction; one below 0, a correction beyond -100 %, leaves
        // the case without a trial price.
        core::CorrectedPrice chain(estimated);
        chain.divideByBox(regional);
        if (const double raw = chain.value(); raw != 0)
            trial = toYen ? CALCLIB::RoundByMode(raw, 1, 0) : CALCLIB::RoundByMode(raw, 3, 0);
        vaSpread1.SetText(13, r, trial == 0 ? std::string() : std::to_string(static_cast<long long>(trial)));
        if (trial != 0) {
            sum += trial;
            ++count;
        }
    }
    ImNumber1[0].setValue(count == 0 ? 0.0 : CALCLIB::RoundByMode(sum / count, 1, 0));
}
