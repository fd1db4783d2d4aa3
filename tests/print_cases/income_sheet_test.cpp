// The older-format income case sheets: the direct method's front and back (AS-2-1/AF-2-1,
// AS-2-2/AF-2-2) and the indirect method's (AS-3-1/AF-3-1, AS-3-2/AF-3-2), from cases of each land
// division; the back sheet's figures and rate forms; missing cases; the items of the templates.
#include "print_cases/sheet_fixture.h"

#include <cstring>
#include <map>
#include <tuple>

#include <QString>

#include "cases/old_income_files.h"
#include "core/common/file_settings.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "core/base/settings.h"
#include "platform/forms/grid.h"
#include "platform/report/render.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "print/cases/income_sheets.h"
#include "print/checks/page_checks.h"
#include "store/creator.h"
#include "support/check_list.h"
#include "support_print/layout_guard.h"

namespace {

using namespace sheet_test;

const char* const kOldFiles[] = {"", "SO_S01.MDB", "SO_S02.MDB", "SO_S03.MDB", "SO_S04.MDB"};

class IncomeSheets : public SheetTest {
protected:
    // A case of old kind 1-4 with its main row and values (screen, n, value: number or text).
    void addIncome(int kind, const std::string& name, int division, const std::vector<Value>& values = {},
                   const std::string& caseTitle = "") {
        const std::string path = inFile(kOldFiles[kind]);
        if (!fs::exists(path)) store::createDatabase(path, cases::oldIncomeDatabase(kind));
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 土地区分) VALUES (?, 1, ?, ?)", {name, caseTitle, division});
        // The indirect-method cases whole as their sheets print them: with their place.
        if (kind == 2 || kind == 4) db.execute("UPDATE 主テーブル SET 所在 = '千代田区一番町' WHERE 管理名 = ?", {name});
        for (const auto& v : values)
            db.execute(std::string("INSERT INTO ") + (v.v.isText() ? "文字テーブル" : "実数テーブル") + " VALUES (?, 1, ?, ?, ?)",
                       {name, std::string(v.screen), v.n, v.v});
    }
    void addGrid(int kind, const std::string& name, const char* screen, int row, int col, const dao::Variant& v) {
        auto db = dao::Database::open(inFile(kOldFiles[kind]));
        db.execute(std::string("INSERT INTO ") + (v.isText() ? "SS文字テーブル" : "SS実数テーブル") + " VALUES (?, 1, ?, 1, ?, ?, ?)",
                   {name, std::string(screen), row, col, v});
    }
    // The right-aligned text ending at x on line y.
    static std::string rightAt(const report::PageImage& p, int x, int y) {
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c))
                if (t->y == y && t->align == report::Align::Right && t->x + t->w == x) return t->text;
        return "(none)";
    }
    static std::string leftAt(const report::PageImage& p, int x, int y) {
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c))
                if (t->y == y && t->align == report::Align::Left && t->x == x) return t->text;
        return "(none)";
    }
    static std::string itemText(const report::PageImage& p, int x, int y) {
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c))
                if (t->x <= x && x <= t->x + t->w && t->y <= y && y <= t->y + std::max(t->h, 300)) return t->text;
        return "(none)";
    }
};

TEST_F(IncomeSheets, DirectBackSheetFiguresAndTheCorrectionRateForms) {
    addIncome(1, "A", 1,
              {{"SO_S01_5", 10, 1400000.0}, {"SO_S01_5", 7, 10000000.0}, {"SO_S01_5", 8, 60.0}, {"SO_S01_5", 9, 14.0},
               {"SO_S01_5", 2, 0.0}, {"SO_S01_5", 0, 500000.0}, {"SO_S01_5", 17, 90000.0}, {"SO_S01_5", 15, 2700000.0},
               {"SO_S01_5", 16, 30.0}, {"SO_S01_4", 7, 0.95238}, {"SO_S01_4", 4, 0.0}, {"SO_S01_6", 4, -5.0},
               {"SO_S01_6", 5, 77.0}});
    struct Case {
        double slot49;
        const char* printed;
    } forms[] = {{1, "95.24"}, {0, "0.9524"}};
    for (const auto& f : forms) {
        pages.clear();
        core::fileSettings().Set01Options[49] = f.slot49;
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAS22(nullptr, "A", 1, "住宅地-1", 1);
        MduPrint_V7::EndPrintJob(1, 1, 0);
        ASSERT_EQ(pages.size(), 1u);
        const auto& p = pages[0];
        EXPECT_EQ(rightAt(p, 27500, 13500), f.printed);
        EXPECT_EQ(rightAt(p, 12700, 4800), "10,000,000　×");
        EXPECT_EQ(rightAt(p, 14500, 4800), "60.0 ％ ×");
        EXPECT_EQ(rightAt(p, 16800, 4800), "14.00　／ 1000");
        EXPECT_EQ(rightAt(p, 8900, 4800), "1,400,000");
        EXPECT_EQ(rightAt(p, 8900, 3800), "－");           // an amount of 0: no operands
        EXPECT_EQ(rightAt(p, 12700, 3800), "(none)");
        EXPECT_EQ(rightAt(p, 14500, 7300), " １ ／ 30");
        EXPECT_EQ(rightAt(p, 19500, 13000), "0.0");         // 賃料の変動率 of 0
        EXPECT_EQ(rightAt(p, 14400, 17200), "-5");         // negative: printed, the lines below stay empty
        EXPECT_EQ(rightAt(p, 11200, 18000), "(none)");
        EXPECT_EQ(rightAt(p, 12300, 9300), "0");            // 総費用 prints 0
        EXPECT_TRUE(hasLine(p, 17300, 12700, 28000, 3200));  // the right half struck out
        EXPECT_TRUE(hasLine(p, 21100, 19300, 28000, 15100));
        EXPECT_EQ(text(p, "未収入期間を考慮した修正率（％）") != nullptr, f.slot49 == 1);  // Label148 emptied for the rate
    }
}

TEST_F(IncomeSheets, BothDirectSheetsForEveryLandDivision) {
    for (int d : {0, 1, 2, 3}) {
        addIncome(1, "G" + std::to_string(d), d, {{"SO_S01_1", 5, std::string("事務所")}, {"SO_S01_5", 21, 1000.0},
                                                  {"SO_S01_5", 2, 100.0}},
                  "事例" + std::to_string(d));
        addIncome(3, "F" + std::to_string(d), d, {{"SO_S03_4", 21, 2000.0}});
    }
    for (int d : {0, 1, 2, 3}) {
        SCOPED_TRACE(d);
        pages.clear();
        const std::string g = "G" + std::to_string(d), f = "F" + std::to_string(d);
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAS21(nullptr, g, 1, "", 1);
        SO_JRI_PRN::PrintAS22(nullptr, g, 1, "", 1);
        SO_JRI_PRN::PrintAF21(nullptr, f, 1, "大工場-1", 1);
        SO_JRI_PRN::PrintAF22(nullptr, f, 1, "大工場-1", 1);
        MduPrint_V7::EndPrintJob(1, 1, 0);
        ASSERT_EQ(pages.size(), 4u);
        // Without a standard land the header names the case.
        EXPECT_NE(text(pages[0], "事例" + std::to_string(d)), nullptr);
        EXPECT_EQ(leftAt(pages[0], 3900, 3500), "事務所");
        // Ticks: 更地等 at 15100, 借地権等 at 17800.
        EXPECT_EQ(hasLine(pages[0], 15100, 1900, 15200, 2100), d == 1 || d == 3);
        EXPECT_EQ(hasLine(pages[0], 17800, 1900, 17900, 2100), d == 2 || d == 3);
        // The halves: 100 at R 8900 (left) and R 19700 (right) on line 3800.
        EXPECT_EQ(rightAt(pages[1], 8900, 3800) == "100", d == 1 || d == 3);
        EXPECT_EQ(rightAt(pages[1], 19700, 3800) == "100", d == 2 || d == 3);
        EXPECT_EQ(hasLine(pages[1], 6600, 12700, 17300, 3200), d == 2);
        EXPECT_EQ(hasLine(pages[3], 17300, 14100, 28000, 3800), d == 1);
        EXPECT_EQ(rightAt(pages[3], 8900, 11600) == "2,000", d == 1 || d == 3);
    }
}

// The front sheets' composed texts: the structure with its floors, the zoning, the district, the
// floor rows, the rental case's dash flag, and the large-factory months and key-money line.
TEST_F(IncomeSheets, DirectFrontSheetTextsAreComposedByTheirRules) {
    addIncome(1, "G", 1,
              {{"SO_S01_1", 7, std::string("RC")}, {"SO_S01_1", 8, 5.0}, {"SO_S01_1", 9, 1.0},
               {"SO_S01_1", 8, std::string("S")}, {"SO_S01_1", 10, 0.0}, {"SO_S01_1", 11, 2.0},
               {"SO_S01_1", 9, std::string("市街化区域")}, {"SO_S01_1", 10, std::string("商業")},
               {"SO_S01_1", 11, std::string("その他")}, {"SO_S01_1", 12, std::string("特別用途地区")},
               {"SO_S01_1", 13, std::string("無")}, {"SO_S01_2", 10, 105.0}, {"SO_S01_2", 200, 1.0},
               {"SO_S01_2", 22, 98.0}});
    const struct {
        int row;
        double mark;
        const char* kind;
        double first, last, rent;
    } floors[] = {{1, 1, "駐車場", 1, 3, 0}, {2, 1, "駐車場", 1, 0, 0}, {3, 0, "事務所", 2, 0, 0}, {8, 0, "店舗", 1, 1, 5000}};
    for (const auto& f : floors) {
        addGrid(1, "G", "SO_S01_3", f.row, 1, f.mark);
        addGrid(1, "G", "SO_S01_3", f.row, 2, std::string(f.kind));
        addGrid(1, "G", "SO_S01_3", f.row, 3, f.first);
        addGrid(1, "G", "SO_S01_3", f.row, 4, f.last);
        addGrid(1, "G", "SO_S01_3", f.row, 8, f.rent);
    }
    addIncome(3, "F", 1, {{"SO_S03_3", 9, 0.0}, {"SO_S03_3", 5, 10.0}});
    addGrid(3, "F", "SO_S03_3", 1, 10, 0.0);
    addGrid(3, "F", "SO_S03_3", 1, 11, 2.0);
    addGrid(3, "F", "SO_S03_3", 2, 10, 1.5);
    pages.clear();
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS21(nullptr, "G", 1, "R-1", 1);
    SO_JRI_PRN::PrintAF21(nullptr, "F", 1, "R-1", 1);
    MduPrint_V7::EndPrintJob(1, 1, 0);
    ASSERT_EQ(pages.size(), 2u);
    const report::PageImage& as = pages[0];
    EXPECT_EQ(leftAt(as, 3900, 4700), "RC 5F 1B");
    EXPECT_EQ(leftAt(as, 3900, 5300), "S 2B");
    EXPECT_EQ(leftAt(as, 11800, 3500), "商業");           // 市街化区域: the zoning alone
    EXPECT_EQ(leftAt(as, 11800, 3800), "特別用途地区");   // その他: its own text
    EXPECT_TRUE(leftAt(as, 11800, 4100) == "(none)" || leftAt(as, 11800, 4100).empty());  // 防火 無
    EXPECT_EQ(leftAt(as, 2000, 7700), "○駐車場1～3");
    EXPECT_EQ(leftAt(as, 2000, 8300), "○駐車場1");
    EXPECT_EQ(leftAt(as, 2000, 8900), "事務所2");
    EXPECT_EQ(rightAt(as, 13400, 7700 + 7 * 600), "(none)");  // row 8 prints no rent per ㎡
    EXPECT_EQ(rightAt(as, 22100, 15700), "－");             // case a's dash flag
    EXPECT_EQ(rightAt(as, 22300, 15700), "(none)");
    EXPECT_EQ(rightAt(as, 20300, 17200), "98.0");           // case b's standardisation
    const report::PageImage& af = pages[1];
    EXPECT_EQ(rightAt(af, 17500, 7700), "(none)");          // no deposit months: no "保 "
    EXPECT_EQ(rightAt(af, 19400, 7700), "権 2.0");
    EXPECT_EQ(rightAt(af, 17500, 8300), "保 1.5");
    EXPECT_EQ(leftAt(af, 7000, 16600), "(none)");           // no key money: no amortisation line
    EXPECT_EQ(rightAt(af, 9000, 15800), "(none)");
}

TEST_F(IncomeSheets, IndirectBackSheetPagesByDivision) {
    for (int d : {0, 1, 2, 3}) {
        addIncome(2, "S" + std::to_string(d), d, {{"SO_S02_3", 3, 2.5}, {"SO_S02_6", 4, 100.0}, {"SO_S02_6", 28, 200.0}});
        addIncome(4, "S" + std::to_string(d), d, {{"SO_S04_6", 20, 300.0}, {"SO_S04_6", 8, 400.0}});
    }
    addGrid(2, "S3", "SO_S02_3", 1, 1, 1.0);
    addGrid(2, "S3", "SO_S02_3", 1, 3, 3.0);
    addGrid(2, "S3", "SO_S02_3", 1, 4, 5.0);
    addGrid(2, "S3", "SO_S02_3", 2, 3, 0.0);
    addGrid(2, "S3", "SO_S02_3", 2, 4, 5.0);
    const std::size_t as32[] = {0, 1, 1, 2};
    for (int d : {0, 1, 2, 3}) {
        SCOPED_TRACE(d);
        pages.clear();
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAS32(nullptr, "S" + std::to_string(d), 1, "住宅地-1", 1);
        const std::size_t n = pages.size();
        SO_JRI_PRN::PrintAF32(nullptr, "S" + std::to_string(d), 1, "大工場-1", 1);
        MduPrint_V7::EndPrintJob(1, 1, 0);
        ASSERT_EQ(pages.size(), as32[d] + 1) << n;
        const auto& af = pages.back();
        EXPECT_EQ(rightAt(af, 23200, 15600) == "300", d == 1 || d == 3);
        EXPECT_EQ(rightAt(af, 27200, 15600) == "400", d == 2 || d == 3);
    }
    // 土地区分 3: page 1 (vacant land) first, then page 2 (leasehold).
    pages.clear();
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS32(nullptr, "S3", 1, "住宅地-1", 1);
    MduPrint_V7::EndPrintJob(1, 1, 0);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(rightAt(pages[0], 12100, 12600), "2.50％");
    EXPECT_EQ(rightAt(pages[1], 12100, 12600), "2.50");
    EXPECT_EQ(rightAt(pages[0], 23300, 17100), "100");
    EXPECT_EQ(rightAt(pages[1], 27300, 17100), "200");
    EXPECT_TRUE(hasLine(pages[0], 24000, 19300, 28000, 14900));
    EXPECT_TRUE(hasLine(pages[1], 19900, 19300, 24000, 14900));
    EXPECT_EQ(leftAt(pages[0], 2400, 4300 - 150), "○");
    EXPECT_EQ(leftAt(pages[0], 2400, 4300 + 100), "3～5");
    EXPECT_EQ(leftAt(pages[0], 2400, 4900 + 100), "5");
}

TEST_F(IncomeSheets, IndirectFrontMarksAndLabelRewrites) {
    addIncome(2, "M", 3,
              {{"SO_S02_1", 8, std::string("区道")}, {"SO_S02_1", 12, std::string("RC")}, {"SO_S02_1", 13, std::string("造")},
               {"SO_S02_1", 12, 5.0}, {"SO_S02_1", 13, 1.0}, {"SO_S02_1", 11, std::string("令和")}, {"SO_S02_1", 8, 1.0},
               {"SO_S02_2", 53, std::string(" やや不整形 ")}, {"SO_S02_2", 4, std::string("三方路地")},
               {"SO_S02_2", 46, std::string("準都計")}});
    addIncome(2, "N", 0, {{"SO_S02_1", 8, std::string("")}, {"SO_S02_2", 53, std::string("整形")},
                          {"SO_S02_2", 4, std::string("準角地")}});
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS31(nullptr, "M", 1, "住宅地-1", 1);
    SO_JRI_PRN::PrintAS31(nullptr, "N", 1, "住宅地-1", 1);
    MduPrint_V7::EndPrintJob(1, 1, 0);
    ASSERT_EQ(pages.size(), 2u);
    const auto& m = pages[0];
    EXPECT_TRUE(hasRect(m, 7750 - 200, 16850 - 200, 7750 + 200, 16850 + 200));  // 区道: the second place
    EXPECT_NE(text(m, "国　・　区　・　市　・　私　・　他"), nullptr);
    EXPECT_EQ(leftAt(m, 4300, 9100), "地上 5 階　地下 1 階");
    EXPECT_EQ(leftAt(m, 4300, 8300), "RC　造");
    EXPECT_EQ(rightAt(m, 7900, 10700), "元");
    EXPECT_TRUE(hasRect(m, 17800 - 450, 17500 - 200, 17800 + 450, 17500 + 250));  // やや
    EXPECT_TRUE(hasRect(m, 20400 - 850, 17500 - 200, 20400 + 850, 17500 + 250));  // 不整形地
    EXPECT_EQ(leftAt(m, 19400, 17800), "三");
    EXPECT_NE(text(m, "市街化・調整・非線引・準都計"), nullptr);
    EXPECT_TRUE(hasLine(m, 15400, 2100, 15500, 2300));
    EXPECT_TRUE(hasLine(m, 17700, 2100, 17800, 2300));
    const auto& n = pages[1];
    EXPECT_FALSE(hasRect(n, 11050 - 200, 16850 - 200, 11050 + 200, 16850 + 200));  // empty road kind: no mark on 他
    EXPECT_NE(text(n, "中間・準角地・（　）方路地"), nullptr);
    EXPECT_TRUE(hasRect(n, 18200 - 600, 17900 - 200, 18200 + 600, 17900 + 250));
    EXPECT_FALSE(hasLine(n, 15400, 2100, 15500, 2300));
}

TEST_F(IncomeSheets, MissingCasesAreListedByTheFrontSheetsOnly) {
    addIncome(1, "A", 1);
    addIncome(2, "A", 1);
    SO_KEISAN::StartCheckRun();
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS21(nullptr, "X", 3, "住宅地-1", 1);
    SO_JRI_PRN::PrintAS22(nullptr, "X", 3, "住宅地-1", 1);
    SO_JRI_PRN::PrintAS31(nullptr, "Y", 4, "住宅地-2", 1);
    SO_JRI_PRN::PrintAS32(nullptr, "Y", 4, "住宅地-2", 1);
    SO_JRI_PRN::PrintAF21(nullptr, "A", 1, "大工場-1", 1);  // no SO_S03.MDB: nothing at all
    SO_JRI_PRN::PrintAS21(nullptr, "", 0, "住宅地-1", 1);     // empty key: nothing
    EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
    auto& list = SO_KEISAN::CheckMessages();
    ASSERT_EQ(list.SSErr_Mess.MaxRows(), 2);
    EXPECT_EQ(list.SSErr_Mess.GetText(1, 1),
              "[住宅地-1] で採用している、X－3の事例が、収益直接マスタの中に存在しません。確認をしてください！");
    EXPECT_EQ(list.SSErr_Mess.GetText(1, 2),
              "[住宅地-2] で採用している、Y－4の事例が、収益間接マスタの中に存在しません。確認をしてください！");
    list.Unload();
}

// Every item the eight templates have is one the sheets write (pictures: the drawings'), and each
// template item lies in its cell.
TEST_F(IncomeSheets, TemplateItemsAreWrittenAndLieInTheirCells) {
    addIncome(1, "A", 3, {{"SO_S01_1", 5, std::string("事務所")}}, "事例A");
    addIncome(2, "A", 3, {{"SO_S02_1", 8, std::string("市道")}, {"SO_S02_2", 46, std::string("準都計")},
                          {"SO_S02_2", 53, std::string("袋地等")}, {"SO_S02_2", 4, std::string("準角地")}});
    addIncome(3, "A", 3);
    addIncome(4, "A", 3, {{"SO_S04_1", 8, std::string("町道")}});
    // Every value of the sheets a number (its value number), to look at the filled pages.
    const char* screens[] = {"", "SO_S0%d_1", "SO_S0%d_2", "SO_S0%d_3", "SO_S0%d_4", "SO_S0%d_5", "SO_S0%d_6"};
    for (int kind = 1; kind <= 4; ++kind) {
        auto db = dao::Database::open(inFile(kOldFiles[kind]));
        for (int sc = 1; sc <= 6; ++sc) {
            char screen[16];
            std::snprintf(screen, sizeof screen, screens[sc], kind);
            for (int n = 0; n <= 60; ++n)
                db.execute("INSERT OR IGNORE INTO 実数テーブル VALUES ('A', 1, ?, ?, ?)", {std::string(screen), n, 1000.0 + n});
            for (int r = 1; r <= 10; ++r)
                for (int c = 1; c <= 13; ++c)
                    db.execute("INSERT INTO SS実数テーブル VALUES ('A', 1, ?, 1, ?, ?, ?)",
                               {std::string(screen), r, c, c == 1 ? 1.0 : double(10 * r + c)});
        }
    }
    core::fileSettings().Set01Options[49] = 0;
    MduPrint_V7::printGlobals().PdfOutputPath = pdfPath("income-sheets");
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS21(nullptr, "A", 1, "", 2);
    SO_JRI_PRN::PrintAS22(nullptr, "A", 1, "", 2);
    SO_JRI_PRN::PrintAF21(nullptr, "A", 1, "", 2);
    SO_JRI_PRN::PrintAF22(nullptr, "A", 1, "", 2);
    SO_JRI_PRN::PrintAS31(nullptr, "A", 1, "住宅地-1", 2);
    SO_JRI_PRN::PrintAS32(nullptr, "A", 1, "住宅地-1", 2);
    SO_JRI_PRN::PrintAF31(nullptr, "A", 1, "大工場-1", 2);
    SO_JRI_PRN::PrintAF32(nullptr, "A", 1, "大工場-1", 2);
    MduPrint_V7::EndPrintJob(2, 1, 1);
    const std::set<std::string> pictures{"位置図", "地形図"};
    struct Sheet {
        const char* name;
        std::set<std::string> items;
    } sheets[] = {
        {"AS-2-1", {"標準地番号1", "その他1", "レンタブル1", "最有効理由1", "その他の収入1", "所在1", "所在2", "所在3"}},
        {"AF-2-1", {"標準地番号1", "その他", "ﾚﾝﾀﾌﾞﾙ", "その他収入", "補正内訳"}},
        {"AS-2-2", {"標準地番号1", "Label148"}},
        {"AF-2-2", {"標準地番号1"}},
        {"AS-3-1", {"標準地番号1", "所在地1", "Label31", "Label74", "Label93", "Label95", "位置図", "地形図"}},
        {"AF-3-1", {"標準地番号1", "所在地1", "Label31", "Label74", "Label93", "Label95", "位置図", "地形図"}},
        {"AS-3-2", {"標準地番号1"}},
        {"AF-3-2", {"標準地番号1", "その他収入", "補正理由", "修正理由"}},
    };
    for (const auto& s : sheets) {
        SCOPED_TRACE(s.name);
        std::set<std::string> written = SO_JRI_PRN::SheetItemsWritten(s.name);
        if (s.items.count("位置図")) written.insert(pictures.begin(), pictures.end());
        form_kit::expectItemCoverage(MduPrint_V7::TemplatePath(std::string(s.name) + ".crf"), written, s.items);
        form_kit::expectPositions(std::string(s.name) + ".crf", pdfPath(std::string("items-") + s.name));
    }
}

// AF-3-2's operator texts and operands where the form puts them: each operator text drawn by the
// sheet left-aligned from its place, each operand right-aligned at its own, in the gap the text
// leaves for it (the months in the smaller font, the 固定資産税 row in its own). Read back from the
// page's drawing and, through the PDF, from the words printed.
TEST_F(IncomeSheets, TheLargeFactoryBackSheetsOperatorsAndOperandsStandWhereTheFormPutsThem) {
    addIncome(4, "P", 3,
              {{"SO_S04_3", 0, 1'200'000.0}, {"SO_S04_3", 1, 14'400'000.0}, {"SO_S04_3", 2, 500'000.0},
               {"SO_S04_3", 20, 6.0},        {"SO_S04_3", 3, 1.25},          {"SO_S04_3", 4, 3'750'000.0},
               {"SO_S04_3", 5, 10'000.0},    {"SO_S04_3", 6, 2.5},           {"SO_S04_3", 7, 40'000.0},
               {"SO_S04_3", 8, 0.0512},      {"SO_S04_3", 9, 2'048.0},       {"SO_S04_4", 14, 300'000.0},
               {"SO_S04_4", 15, 0.85},       {"SO_S04_4", 5, 255'000.0},     {"SO_S04_4", 7, 50'000.0},
               {"SO_S04_4", 8, 600'000.0},   {"SO_S04_4", 9, 12.0},          {"SO_S04_4", 10, 40'000.0},
               {"SO_S04_4", 11, 480'000.0},  {"SO_S04_4", 12, 12.0},         {"SO_S04_5", 2, 36'000.0},
               {"SO_S04_5", 0, 1'200'000.0}, {"SO_S04_5", 1, 3.0},           {"SO_S04_5", 5, 24'000.0},
               {"SO_S04_5", 3, 1'200'000.0}, {"SO_S04_5", 4, 2.0},           {"SO_S04_5", 10, 7'500.0},
               {"SO_S04_5", 7, 1'000'000.0}, {"SO_S04_5", 8, 50.0},          {"SO_S04_5", 9, 1.5},
               {"SO_S04_5", 13, 4'000.0},    {"SO_S04_5", 11, 400'000.0},    {"SO_S04_5", 12, 1.0},
               {"SO_S04_5", 17, 10'000.0},   {"SO_S04_5", 15, 300'000.0},    {"SO_S04_5", 16, 30.0}});
    const std::string pdf = pdfPath("af-3-2-operands");
    {
        layout_guard::PrintRoutineAlone alone;  // the print routine itself, not a screen's print
        SO_JRI_PRN::PrintAF32(nullptr, "P", 1, "大工場-1", 1);
        MduPrint_V7::EndPrintJob(1, 1, 0);
        MduPrint_V7::printGlobals().PdfOutputPath = pdf;
        SO_JRI_PRN::PrintAF32(nullptr, "P", 1, "大工場-1", 2);
        MduPrint_V7::EndPrintJob(2, 1, 1);
    }
    ASSERT_EQ(pages.size(), 1u);
    const auto& p = pages[0];
    struct At {
        long y;
        char align;  // 'L' from x, 'R' ending at x
        long x;
        const char* text;
        int font = 0;  // the font width it is drawn in (0: not looked at)
    } places[] = {
        {9700, 'L', 7000, "×  12カ月　＝"},      {9700, 'R', 6800, "1,200,000"},     {9700, 'R', 11400, "14,400,000"},
        {10300, 'L', 6500, "×  ヶ月× 　　＝", 300}, {10300, 'R', 6300, "500,000"},     {10300, 'R', 7100, "6", 230},
        {10300, 'R', 8750, "1.25", 300},           {10300, 'R', 11400, "3,750,000"},   {10900, 'R', 7000, "10,000"},
        {10900, 'R', 10500, "2.50"},               {11500, 'L', 7000, "×　　　　　＝"}, {11500, 'R', 6800, "40,000"},
        {11500, 'R', 8400, "0.0512"},              {11500, 'R', 11400, "2,048"},
        {18700, 'L', 5400, "×　　　＝", 230},      {18700, 'R', 5300, "300,000", 230}, {18700, 'R', 6200, "0.85", 230},
        {18700, 'R', 8100, "255,000", 230},
        {4500, 'R', 20400, "50,000 円"},           {4500, 'L', 22800, "×  1 ／ "},      {4500, 'R', 22700, "600,000"},
        {4500, 'R', 24400, "12"},                  {5200, 'L', 22800, "×  1 ／ "},      {5200, 'R', 22700, "480,000"},
        {5200, 'R', 24300, "12"},                  {6600, 'L', 22800, "×　　　　％"},   {6600, 'R', 22700, "1,200,000"},
        {6600, 'R', 24100, "3.0"},                 {7300, 'L', 22800, "×　　　　％"},   {7300, 'R', 22700, "1,200,000"},
        {7300, 'R', 24100, "2.0"},                 {8000, 'L', 22500, "×    　％×      /1000", 250},
        {8000, 'R', 22400, "1,000,000", 250},      {8000, 'R', 23400, "50.0", 250},     {8000, 'R', 24650, "1.50", 250},
        {9400, 'R', 20000, "－"},                  {10100, 'L', 22800, "×　　　　％"},  {10100, 'R', 22700, "400,000"},
        {10100, 'R', 24000, "1.00"},               {11500, 'L', 22800, "×　1／"},       {11500, 'R', 22700, "300,000"},
        {11500, 'R', 24200, "30"},
    };
    for (const At& a : places) {
        SCOPED_TRACE(std::string(1, a.align) + " " + std::to_string(a.x) + " / " + std::to_string(a.y) + " 「" + a.text + "」");
        const report::TextCmd* found = nullptr;
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c); t && t->text == a.text && t->y == a.y) found = t;
        ASSERT_NE(found, nullptr);
        if (a.align == 'L') {
            EXPECT_EQ(found->align, report::Align::Left);
            EXPECT_EQ(found->x, a.x);
        } else {
            EXPECT_EQ(found->align, report::Align::Right);
            EXPECT_EQ(found->x + found->w, a.x);
        }
        if (a.font) EXPECT_EQ(found->font.width, a.font);
    }
    // The PDF: each operand's last character ends where its place ends (within 1 mm), however the
    // words it printed in run together.
    const auto words = form_kit::pdfWords(pdf);
    auto units = [](const std::string& t) {
        int n = 0;
        for (std::size_t i = 0; i < t.size();) {
            const unsigned char c = static_cast<unsigned char>(t[i]);
            const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            n += len == 1 ? 1 : 2;
            i += len;
        }
        return n;
    };
    for (const At& a : places) {
        if (a.align != 'R' || std::string(a.text).find(' ') != std::string::npos) continue;
        SCOPED_TRACE(std::string("PDF R ") + std::to_string(a.x) + " / " + std::to_string(a.y) + " 「" + a.text + "」");
        double best = 1e9;
        for (const auto& w : words) {
            if (std::abs((w.y0 + w.y1) / 2 - (a.y + 150)) > 300) continue;
            for (std::size_t at = w.text.find(a.text); at != std::string::npos; at = w.text.find(a.text, at + 1)) {
                const double perUnit = (w.x1 - w.x0) / units(w.text);
                const double end = w.x0 + perUnit * units(w.text.substr(0, at + std::strlen(a.text)));
                if (std::abs(end - a.x) < std::abs(best)) best = end - a.x;
            }
        }
        EXPECT_LT(std::abs(best), 100);
    }
}

// The texts of the sheets' items at the longest their fields hold (a case's name of 50 characters,
// texts of 100, the memos of the large-factory cards at what their boxes hold) beside the figures
// around them, the widest of those at nine digits: every page reads cleanly (the layout guard) and
// every value prints whole.
TEST_F(IncomeSheets, ItemTextsAtTheirLongestPrintBesideTheFigures) {
    layout_guard::AtTheirLongest atLongest;
    auto many = [](const char* c, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += c;
        return s;
    };
    const std::string name = many("事", 50), text = many("所", 100);
    // A memo as long as its box holds.
    auto memo = [&](const char* templ, const char* item) { return many("理", MduPrint_V7::ScreenChars({{templ, item}})); };
    const double wide = 999999999;
    addIncome(1, "A", 3,
              {{"SO_S01_1", 1, text}, {"SO_S01_1", 22, 999.9}, {"SO_S01_1", 15, text}, {"SO_S01_1", 16, text}, {"SO_S01_3", 0, text},
               {"SO_S01_2", 1, text}, {"SO_S01_2", 3, text}, {"SO_S01_2", 4, text}, {"SO_S01_3", 7, wide},
               {"SO_S01_3", 9, wide}, {"SO_S01_3", 10, wide}, {"SO_S01_2", 4, wide}, {"SO_S01_2", 5, wide},
               {"SO_S01_2", 18, wide}, {"SO_S01_2", 19, wide}, {"SO_S01_2", 32, wide}, {"SO_S01_2", 33, wide}},
              name);
    addIncome(3, "A", 3,
              {{"SO_S03_3", 0, text}, {"SO_S03_3", 7, wide}, {"SO_S03_3", 9, wide}, {"SO_S03_3", 10, wide},
               {"SO_S03_3", 12, wide}, {"SO_S03_3", 13, wide}},
              name);
    addIncome(4, "A", 3,
              {{"SO_S04_3", 0, text}, {"SO_S04_3", 7, wide}, {"SO_S04_3", 9, wide}, {"SO_S04_3", 10, wide}});
    addIncome(2, "A", 3,
              {{"SO_S02_3", 0, text}, {"SO_S02_3", 7, wide}, {"SO_S02_3", 9, wide}, {"SO_S02_3", 10, wide}}, name);
    {
        // The back sheet's expenses: every amount of the direct method's back at nine
        // digits (the stored figures have no limit of their own; the sheet's widest columns hold nine).
        auto db = dao::Database::open(inFile(kOldFiles[1]));
        for (const char* screen : {"SO_S01_5"})
            for (int n = 0; n <= 40; ++n)
                db.execute("INSERT OR REPLACE INTO 実数テーブル VALUES ('A', 1, ?, ?, ?)", {std::string(screen), n, wide});
    }
    {
        auto db = dao::Database::open(inFile(kOldFiles[3]));
        for (const auto& [screen, n, item] : std::vector<std::tuple<std::string, int, const char*>>{
                 {"SO_S03_1", 10, "その他"}, {"SO_S03_1", 11, "ﾚﾝﾀﾌﾞﾙ"}, {"SO_S03_2", 1, "補正内訳"}})
            db.execute("INSERT INTO メモテーブル VALUES ('A', 1, ?, ?, ?)", {screen, n, memo("AF-2-1.crf", item)});
    }
    {
        auto db = dao::Database::open(inFile(kOldFiles[4]));
        for (const auto& [screen, n, item] :
             std::vector<std::tuple<std::string, int, const char*>>{{"SO_S04_3", 3, "補正理由"}, {"SO_S04_4", 1, "修正理由"}})
            db.execute("INSERT INTO メモテーブル VALUES ('A', 1, ?, ?, ?)", {screen, n, memo("AF-3-2.crf", item)});
        db.execute("UPDATE 主テーブル SET 所在 = ? WHERE 管理名 = 'A'", {text});
    }
    {
        auto db = dao::Database::open(inFile(kOldFiles[2]));
        db.execute("UPDATE 主テーブル SET 所在 = ? WHERE 管理名 = 'A'", {text});
    }
    storeDrawings({{"(一般)収益事例マスタ(間接法)", "A"}, {"(大規模工場用地)収益事例マスタ(間接法)", "A"}});
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    SO_JRI_PRN::PrintAS21(nullptr, "A", 1, "", 1);
    SO_JRI_PRN::PrintAF21(nullptr, "A", 1, "", 1);
    SO_JRI_PRN::PrintAF31(nullptr, "A", 1, "", 1);
    SO_JRI_PRN::PrintAF32(nullptr, "A", 1, "", 1);
    SO_JRI_PRN::PrintAS22(nullptr, "A", 1, "", 1);
    SO_JRI_PRN::PrintAF22(nullptr, "A", 1, "", 1);
    SO_JRI_PRN::PrintAS31(nullptr, "A", 1, "", 1);
    SO_JRI_PRN::PrintAS32(nullptr, "A", 1, "", 1);
    MduPrint_V7::EndPrintJob(1, 1, 0);
    ASSERT_EQ(pages.size(), 9u);  // AS-3-2 of a case of both divisions: a page for the leasehold too
    std::map<std::string, int> whole, cut;
    for (const auto& p : pages)
        for (const auto& c : p.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c); t && !t->item.empty() && !t->text.empty()) {
                std::size_t shown = 0;
                bool marked = false;
                for (const auto& line : report::layoutText(*t)) {
                    shown += line.size();
                    if (!line.empty() && line.back().ch == U'\u2026') marked = true;
                }
                if (marked) ++cut[t->item];
                else if (qsizetype(shown) == QString::fromStdString(t->text).toUcs4().size()) ++whole[t->item];
            }
    for (const char* item : {"標準地番号1", "その他1", "レンタブル1", "最有効理由1", "その他の収入1", "所在1", "所在2", "所在3",
                             "その他収入", "所在地1", "その他", "ﾚﾝﾀﾌﾞﾙ", "補正内訳", "補正理由", "修正理由"})
        EXPECT_GT(whole[item], 0) << item;
    EXPECT_TRUE(cut.empty());
}

}  // namespace

namespace {

// The case list of an old income kind opens the card print dialog on the kind's panel: the ticked
// cases print their two sheets, each chosen on its own.
TEST_F(IncomeSheets, CaseListOpensThePanelOfTheOldIncomeKind) {
    addIncome(2, "A", 1);
    addIncome(2, "B", 2);
    forms::Form list("KAN_JireiIchiran");
    forms::Grid grid(list, "vaSpread1");
    grid.setMaxCols(6);
    grid.setMaxRows(3);
    const char* keys[] = {"A", "X", "B"};
    for (int r = 1; r <= 3; ++r) {
        grid.SetText(1, r, r == 2 ? "0" : "1");
        grid.SetText(2, r, keys[r - 1]);
        grid.SetText(3, r, "1");
    }
    struct Case {
        bool front, back;
        std::size_t pages;
    } runs[] = {{true, true, 4}, {false, true, 2}, {false, false, 0}};
    for (const auto& c : runs) {
        pages.clear();
        print::SOU_JireiPrn d;
        d.Load();
        d.setCaseList(&grid);
        d.Disp(list, "(一般)収益事例マスタ(間接法)", inFile("SO_S02.MDB"), true, "", 0, "", false);
        EXPECT_EQ(d.CardPanelNumber, 5);
        for (int p = 1; p <= 11; ++p) EXPECT_EQ(d.SSPanel1[p].visible(), p == 5) << p;
        EXPECT_FALSE(d.Frame2.visible());
        d.SSOption1[c.front ? 14 : 15].setValue(true);
        d.SSOption1[c.back ? 16 : 17].setValue(true);
        // The sparse cases leave the front's choices unmarked (its marks drawn by its own code, the road
        // kind's among them): named under each case and its sheet, and gone on from.
        testsupport::CheckList checks;
        testsupport::answerCheckList(ui, checks, "SOU_JireiPrn");
        d.CSCmdBtn1[2].click();  // プレビュー
        EXPECT_EQ(pages.size(), c.pages);
        for (const char* key : {"[A－1] ", "[B－1] "})
            EXPECT_EQ(std::count(checks.lines.begin(), checks.lines.end(),
                                 key + std::string("AS-3-1の") + MduPrint_V7::NotEntered("道路の種別の選択")),
                      c.front ? 1 : 0)
                << key << checks.listed();
    }
    EXPECT_EQ(KELMAR::ReadKelmarIni("SOU_JireiPrn", "SSOption1(17)"), "1");
}

}  // namespace
