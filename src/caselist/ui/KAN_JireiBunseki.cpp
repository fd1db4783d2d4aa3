#include "caselist/ui/KAN_JireiBunseki.h"

#include <array>
#include <map>
#include <utility>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "output/grid_print.h"
#include "output/print_target.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/number_format.h"
#include "platform/text/whole_number.h"

namespace caselist::ui {

namespace {

// The sixteen rows: item, unit, source (a 主テーブル field, or a card box), decimals of the average,
// and whether only leasehold cases (土地区分 not 1) count.
struct AnalysisItem {
    const char* item;
    const char* unit;
    const char* field;  // 主テーブル field, or nullptr
    const char* form;   // 実数テーブル フォーム名
    int control;
    int decimals;
    bool leasehold;
};
const std::array<AnalysisItem, 16> kAnalysisItems = {{
    {"土地推定価格", "円／㎡", "土地推定価格", nullptr, 0, 0, false},
    {"取引価格", "円／㎡", "土地単価", nullptr, 0, 0, false},
    {"補正後価格", "円／㎡", "土地取引価格", nullptr, 0, 0, false},
    {"借地権推定価格", "円／㎡", "借地推定価格", nullptr, 0, 0, true},
    {"借地権価格", "円／㎡", nullptr, "SO_T01_2", 12, 0, true},
    {"借地権補正後価格", "円／㎡", nullptr, "SO_T01_2", 14, 0, true},
    {"相続税路線価格１", "円／㎡", nullptr, "SO_T01_1", 73, 0, false},
    {"建物価格", "円／㎡", nullptr, "SO_T01_1", 9, 0, false},
    {"土地総額", "円", nullptr, "SO_T01_1", 6, 0, false},
    {"建物総額", "円", nullptr, "SO_T01_1", 8, 0, false},
    {"その他総額", "円", nullptr, "SO_T01_1", 1, 0, false},
    {"取引総額", "円", nullptr, "SO_T01_1", 5, 0, false},
    {"幅員", "ｍ", nullptr, "SO_T01_1", 13, 1, false},
    {"規模", "㎡", nullptr, "SO_T01_1", 10, 2, false},
    {"間口", "ｍ", nullptr, "SO_T01_1", 26, 1, false},
    {"奥行", "ｍ", nullptr, "SO_T01_1", 27, 1, false},
}};

forms::FormRegistration<KAN_JireiBunseki> bunsekiRegistration("KAN_JireiBunseki");

}  // namespace

KAN_JireiBunseki::KAN_JireiBunseki() : Form("KAN_JireiBunseki", "事例分析") {
    setDialog(true);
    setSize(10500, 6900);
    SSActiveToolBars1.addTool("ID_戻る", "戻る");
    SSActiveToolBars1.addTool("ID_印刷", "印刷");
    SSActiveToolBars1.addBand("ToolBar1", {"ID_戻る", "", "ID_印刷"});
    SSActiveToolBars1.onCommand = [this](const std::string& id) {
        try {
            HandleToolCommand(id);
        } catch (const std::exception& e) {
            forms::showEventError(e);
        }
    };
    auto& g = vaSpread1;
    g.setMaxCols(6);
    g.setMaxRows(static_cast<int>(kAnalysisItems.size()));
    g.setColHiddenAt(1, true);
    const std::pair<int, const char*> heads[] = {{2, "内容"}, {3, "合計"}, {4, "平均値"}, {5, "単位"}, {6, "件数"}};
    for (const auto& [c, t] : heads) g.SetText(c, 0, t);
    for (const auto& [c, w] : {std::pair{2, 18.0}, std::pair{3, 18.0}, std::pair{4, 14.0}, std::pair{5, 7.0}, std::pair{6, 7.0}})
        g.setColWidth(c, w);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        g.SetText(2, r, kAnalysisItems[static_cast<std::size_t>(r - 1)].item);
        g.SetText(5, r, kAnalysisItems[static_cast<std::size_t>(r - 1)].unit);
        for (int c : {3, 4, 6}) g.setCellProp(c, r, forms::CellProp::HAlign, 1L);  // right
    }
    g.setCol(-1);
    g.setRow(-1);
    g.setLock(true);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, nullptr, true);
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onResize = [this] { LayoutGrid(); };
}

KAN_JireiBunseki::~KAN_JireiBunseki() = default;

void KAN_JireiBunseki::Disp(forms::Form& caller, const std::string& databasePath, const std::string& kind) {
    caller_ = &caller;
    databasePath_ = databasePath;
    kind_ = kind;
    RunAnalysis();
    Show(true);
}

void KAN_JireiBunseki::RunAnalysis() {
    ClearResults();
    if (kind_ == "取引事例(一般の標準地)") AnalyseTransactionCases();
}

void KAN_JireiBunseki::ClearResults() {
    for (int r = 1; r <= static_cast<int>(kAnalysisItems.size()); ++r)
        for (int c : {1, 3, 4, 6}) vaSpread1.SetText(c, r, "");
}

void KAN_JireiBunseki::AnalyseTransactionCases() {
    auto* list = dynamic_cast<KAN_JireiIchiran*>(caller_);
    if (databasePath_.empty() || !QvGlobal::FileExists(databasePath_) || !list) return;
    // The ticked keys, each counted as often as it is ticked.
    std::map<std::pair<std::string, double>, int> ticks;
    const forms::Grid& g = list->vaSpread1;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!batch::ticked(g, r)) continue;
        const batch::Key k = batch::rowKey(g, r);
        if (!k.name.empty() || k.number != 0) ++ticks[{k.name, k.number}];
    }
    std::array<double, 16> sum{};
    std::array<int, 16> count{};
    auto add = [&](std::size_t i, double v, int times) {
        sum[i] += v * times;
        if (v != 0) count[i] += times;
    };
    // One pass over each table instead of a seek per case and value: the ticked cases found in
    // 主テーブル, with whether they are leasehold cases; then the card boxes of those cases.
    std::map<std::pair<std::string, double>, std::pair<int, bool>> found;
    cases::OpenCaseDatabase open(databasePath_);
    dao::Database& db = open.db();
    {
        auto rs = db.openRecordset("SELECT 管理名, 管理番号, 土地区分, 土地推定価格, 土地単価, 土地取引価格, 借地推定価格 FROM 主テーブル");
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::pair<std::string, double> key{KELMAR::NullToText(rs[0].value()).toText(),
                                                     KELMAR::NullToZero(rs[1].value()).toDouble()};
            const auto t = ticks.find(key);
            if (t == ticks.end() || found.count(key)) continue;
            const bool leasehold = KELMAR::NullToZero(rs[2].value()).toDouble() != 1;
            found[key] = {t->second, leasehold};
            for (std::size_t i = 0; i < 4; ++i)
                if (!kAnalysisItems[i].leasehold || leasehold) add(i, KELMAR::NullToZero(rs[static_cast<int>(3 + i)].value()).toDouble(), t->second);
        }
    }
    if (!found.empty()) {
        std::map<std::pair<std::string, int>, std::size_t> rowOf;
        for (std::size_t i = 4; i < kAnalysisItems.size(); ++i) rowOf[{kAnalysisItems[i].form, kAnalysisItems[i].control}] = i;
        auto rs = db.openRecordset(
            "SELECT 管理名, 管理番号, フォーム名, コントロール番号, 値 FROM 実数テーブル WHERE "
            "(フォーム名 = 'SO_T01_1' AND コントロール番号 IN (73, 9, 6, 8, 1, 5, 13, 10, 26, 27)) OR "
            "(フォーム名 = 'SO_T01_2' AND コントロール番号 IN (12, 14))");
        for (; !rs.Eof(); rs.MoveNext()) {
            const auto f = found.find({KELMAR::NullToText(rs[0].value()).toText(), KELMAR::NullToZero(rs[1].value()).toDouble()});
            if (f == found.end()) continue;
            const auto r = rowOf.find({KELMAR::NullToText(rs[2].value()).toText(),
                                       text::wholeNumber<int>(KELMAR::NullToZero(rs[3].value()).toDouble()).value_or(0)});
            if (r == rowOf.end()) continue;
            if (kAnalysisItems[r->second].leasehold && !f->second.second) continue;
            add(r->second, KELMAR::NullToZero(rs[4].value()).toDouble(), f->second.first);
        }
    }
    for (std::size_t i = 0; i < kAnalysisItems.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        if (sum[i] != 0 || count[i] != 0) vaSpread1.SetText(3, row, forms::formatNumber(sum[i], kAnalysisItems[i].decimals, true));
        if (count[i] != 0) vaSpread1.SetText(6, row, std::to_string(count[i]));
    }
    ComputeAverages();
}

void KAN_JireiBunseki::ComputeAverages() {
    for (std::size_t i = 0; i < kAnalysisItems.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        const int places = kAnalysisItems[i].decimals;
        const double n = QvGlobal::LeadingNumber(vaSpread1.GetText(6, row));
        double sum = 0;
        {
            std::string t = vaSpread1.GetText(3, row);
            std::erase(t, ',');
            sum = QvGlobal::LeadingNumber(t);
        }
        const double avg = n != 0 ? CALCLIB::RoundByMode(sum / n, CALCLIB::ModeHalfUp, static_cast<std::int16_t>(-places)) : 0.0;
        vaSpread1.SetText(4, row, forms::formatNumber(avg, places, true));
    }
}

void KAN_JireiBunseki::LayoutGrid() {
    // The grid fills the window; the layout sizes it, nothing to fail here.
}

void KAN_JireiBunseki::HandleToolCommand(const std::string& id) {
    if (id == "ID_戻る") Unload();
    else if (id == "ID_印刷") PrintAnalysis();
}

void KAN_JireiBunseki::PrintAnalysis() {
    if (vaSpread1.MaxRows() <= 0) {
        forms::MsgBox("データが存在しません。", forms::vbExclamation);
        return;
    }
    // The question offers the printer, the preview and a PDF file; a missing printer leaves the other two.
    // A PDF's file is asked for after the grid's print check.
    output::ChooseCheckedPrintTarget("表示されている内容を印刷します。よろしいですか？", "事例分析.pdf",
                                     [this](int mode) { PrintAnalysisTo(mode); });
}

void KAN_JireiBunseki::PrintAnalysisTo(int mode) {
    output::GridPrintOptions o;
    o.jobName = "事例分析";
    o.header = caption() + " － " + kind_;
    o.headerRight = QvGlobal::NowText();
    o.marginTop = 1000;
    o.marginBottom = 1000;
    o.marginLeft = 80;
    o.marginRight = 80;
    o.landscape = false;
    output::PrintGridSheet(vaSpread1, o, mode);
}

}  // namespace caselist::ui

namespace KAN_JireiIchiran {

void OpenCaseAnalysis(Window& w) {
    caselist::ui::KAN_JireiBunseki dialog;
    dialog.Load();
    dialog.Disp(w, state().szListDbPath, state().szListKubun);
    if (dialog.isLoaded()) dialog.Unload();
}

}  // namespace KAN_JireiIchiran
