// The large-factory direct-method pages F-2-3 and F-2-4 in a workbook run, kind by kind: each item's
// cell as the layout file of the kind places it.
#include <gtest/gtest.h>

#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "output/mdu_output.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "print_factory_golf/report_data.h"

namespace {

using fg_testing::ReportData;
namespace fs = std::filesystem;

class FactoryDirectWorkbook : public ReportData {
protected:
    void findings() {
        ui.onModal("frmMsgList", [](forms::Form& f) { f.Hide(); });
    }
};

// Where the workbook differs from the page, and from the general series' pages: the land's area rows
// only in the second kind, one zoning line less, the totals row's rate as the floor rows' fraction,
// zero figures kept empty or as "0", the maintenance rate without grouping, shares as fractions. The
// run's check works the case's figures out again before they are written.
TEST_F(FactoryDirectWorkbook, CellsOfTheDirectMethodPagesByKind) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "no spreadsheet engine";
    factoryLandA();
    setting(65, 1);  // the income pages keep their figures through the check
    store::PageValues income;
    income.texts[{1, 1}] = std::string("D02");
    income.numbers[{1, 1}] = 1;
    save("SO_18", "大工場-A", income);
    case_store_testing::putFlatCase(folder(), "Qv_SO_S01.MDB", cases::directMethodLayout(), "Qv_SO_S01", "D02", 1,
                                    {{"一般大規模区分", 1}, {"宅地区分", 2}, {"宅地番号", "大工場-A"},
                                     {"区域区分", "市街化区域"}, {"用途地域", "工業"}, {"地域地区", "その他"},
                                     {"その他地域地区", "高度地区"}, {"地域地区２", "景観地区"}, {"防火区分", "無"}},
                                    {{{1, 17}, 200}, {{1, 18}, 12.5}, {{3, 106}, 120}, {{3, 107}, 90}, {{3, 806}, 120}, {{3, 807}, 88.5},
                                     {{5, 4}, 1234.5}, {{5, 24}, 0}, {{4, 19}, 30}, {{4, 22}, 40}, {{4, 15}, 25},
                                     {{6, 2}, 1}, {{6, 4}, 1}, {{6, 8}, 4.5}, {{5, 8}, 60}, {{5, 9}, 14}});
    const std::string base = dir.file("原本.xlsx");
    {
        xlsx::NewWorkbook wb(base);
        for (const char* sheet : {"Ｆ-2-3", "Ｆ-2-4"}) {
            wb.addSheet(sheet);
            wb.set(sheet, "A1", std::string(sheet));
        }
        wb.save();
    }
    const struct Cell {
        const char* sheet;
        const char* item;
        const char* kind1;
        const char* kind2;
    } cells[] = {
        {"Ｆ-2-3", "T_用途地域等", "工業\n高度地区", "工業\n高度地区"},
        {"Ｆ-2-3", "N_間口", "", "12.5"},
        {"Ｆ-2-3", "N_内訳有効率1", "0.9", "0.9"},
        {"Ｆ-2-3", "N_内訳有効率8", "0", "0"},
        {"Ｆ-2-3", "N_年額支払賃料", "0", "0"},
        {"Ｆ-2-4", "N_内訳_維持管理費2", "1234.5", "1234.5"},
        {"Ｆ-2-4", "N_総費用_経費率", "", ""},
        {"Ｆ-2-4", "N_仕上割合", "0.3", "0.3"},
        {"Ｆ-2-4", "N_設備割合", "0", "0"},
        {"Ｆ-2-4", "N_内訳_元利逓増償還率_躯体部分", "", ""},
        {"Ｆ-2-4", "N_内訳_元利逓増償還率_仕上部分", "30", "0.3"},
        {"Ｆ-2-4", "N_内訳_元利逓増償還率_設備部分", "0", "0"},
        {"Ｆ-2-4", "N_内訳_公租公課_建物2", "0.6", "0.6"},
        {"Ｆ-2-4", "N_内訳_公租公課_建物3", "1.4", "1.4"},
    };
    for (int kind : {1, 2}) {
        MduOutput::outputGlobals().ExcelOutputKind = kind;
        auto& s = factory();
        const fs::path out = dir.path() / ("xls" + std::to_string(kind));
        fs::create_directories(out);
        s.BaseExcelPath = base;
        s.NewExcelPath = out.string();
        s.ExcelSavePass = "";
        for (int c : {11, 12}) s.vaSpread1.SetText(c, rowOf(s, "大工場-A"), "1");
        findings();
        ASSERT_TRUE(s.PRN_MAIN(true));
        auto book = xlsx::openWorkbook((out / "大工場-A.xls").string(), "");
        ASSERT_TRUE(book);
        const std::string layout = dir.file(kind == 2 ? "HyokaExcel_H31ALL.ini" : "HyokaExcel_H31.ini");
        for (const Cell& c : cells) {
            const std::string address = QvGlobal::ReadIni(c.sheet, c.item, layout);
            ASSERT_FALSE(address.empty()) << c.sheet << " " << c.item;
            EXPECT_EQ(book->text(c.sheet, address), kind == 1 ? c.kind1 : c.kind2)
                << c.sheet << " " << c.item << " " << kind;
        }
        s.SSActiveToolBars1.run("ID_戻る");
    }
}

}  // namespace
