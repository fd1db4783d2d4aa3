// The golf-course case sheet: the template by 土地区分, the division tick, the corrected unit price,
// the marks of both templates, the missing case and the golf card's "カード印刷".
#include <utility>

#include "print_cases/sheet_fixture.h"

#include <algorithm>

#include "cases/ui/SO_T03_1.h"
#include "platform/forms/grid.h"
#include "print/SOU_JireiPrn.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "output/frm_msg_list.h"
#include "output/print_rehearsal.h"
#include "print/checks/page_checks.h"
#include "support/check_list.h"
#include "support_print/print_check.h"
#include "support_print/layout_guard.h"

namespace {

using namespace sheet_test;

class GolfSheet : public SheetTest {
protected:
    std::string t03() { return inFile("SO_T03.MDB"); }
    void addGolf(const std::string& name, double number, int division, const std::vector<Value>& values = {},
                 const std::vector<std::pair<std::string, dao::Variant>>& mainFields = {}) {
        if (!fs::exists(t03())) Sou_jirei::CreateT03Database(t03());
        auto db = dao::Database::open(t03());
        std::string cols = "管理名, 管理番号, 土地区分", marks = "?, ?, ?";
        std::vector<dao::Variant> args{name, number, division};
        for (const auto& [f, v] : mainFields) {
            cols += ", " + f;
            marks += ", ?";
            args.push_back(v);
        }
        db.execute("INSERT INTO 主テーブル (" + cols + ") VALUES (" + marks + ")", args);
        for (const auto& v : values)
            db.execute(std::string("INSERT INTO ") + (v.v.isText() ? "文字テーブル" : "実数テーブル") + " VALUES (?, ?, ?, ?, ?)",
                       {name, number, std::string("SO_T03_1"), v.n, v.v});
    }
    // The preview pages of one case, each with the template it came from.
    std::vector<std::string> printed(const std::string& name, double number, const std::string& land = "ゴルフ-1",
                                     const std::string& symbol = "ａ") {
        pages.clear();
        templates.clear();
        SO_JRI_PRN::SetSheetPageObserver([this](report::Page& p) { templates.push_back(p.templ().path); });
        layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
        SO_JRI_PRN::PrintAG11(nullptr, name, number, land, symbol, 1, 0, 0, true, 0);
        SO_JRI_PRN::SetSheetPageObserver(nullptr);
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(1, 1, 0);
        return templates;
    }
    std::vector<std::string> templates;
};

TEST_F(GolfSheet, TheLandDivisionChoosesTheTemplateAndTheTick) {
    struct Row {
        int division;
        const char* templ;
        long tickX;  // 0: none
    };
    const Row rows[] = {{1, "AG-1-1", 10500}, {2, "AG-1-1", 15000}, {3, "AG-1-1", 19400}, {0, "AG-1-1", 0}, {4, "AG-1-2", 0}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "G" + std::to_string(n++);
        addGolf(name, 1, r.division);
        const auto t = printed(name, 1);
        ASSERT_EQ(pages.size(), 1u) << r.division;
        EXPECT_NE(t.at(0).find(r.templ), std::string::npos) << r.division << " " << t.at(0);
        for (long x : {10500L, 15000L, 19400L})
            EXPECT_EQ(hasLine(pages[0], x, 2100, x + 100, 2300), x == r.tickX) << r.division << " x " << x;
        ASSERT_NE(text(pages[0], "ａ"), nullptr);
    }
}

TEST_F(GolfSheet, TheCorrectedUnitPriceShowsOnlyWhenItDiffers) {
    struct Row {
        double corrected, unitPrice;
        bool shown;
    };
    const Row rows[] = {{0, 12000, false}, {12000.4, 12000, false}, {12345, 12000, true}};
    int n = 0;
    for (const Row& r : rows) {
        const std::string name = "H" + std::to_string(n++);
        addGolf(name, 1, 1, {{"SO_T03_1", 1, r.corrected}}, {{"土地単価", r.unitPrice}});
        printed(name, 1);
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_EQ(text(pages[0], "12,345") != nullptr, r.shown) << r.corrected;
        EXPECT_NE(text(pages[0], "12,000"), nullptr);
    }
    // AG-1-2 never prints it.
    addGolf("H9", 1, 4, {{"SO_T03_1", 1, 12345.0}}, {{"土地単価", 12000.0}});
    printed("H9", 1);
    EXPECT_EQ(text(pages.at(0), "12,345"), nullptr);
}

TEST_F(GolfSheet, MarksAndRewritesFollowTheSheet) {
    const std::vector<Value> values = {{"SO_T03_1", 3, std::string("住宅地（別荘その他）")}, {"SO_T03_1", 16, std::string("市道")},
                                       {"SO_T03_1", 47, std::string("田園住")},            {"SO_T03_1", 53, std::string(" 整形地 ")},
                                       {"SO_T03_1", 54, std::string("角地 ")},              {"SO_T03_1", 15, std::string("有")},
                                       {"SO_T03_1", 17, 2.0},                               {"SO_T03_1", 13, 6.0}};
    addGolf("M", 1, 1, values, {{"取引年", 1.0}});
    addGolf("N", 1, 4, values);
    printed("M", 1);
    ASSERT_EQ(pages.size(), 1u);
    const auto& p = pages[0];
    EXPECT_TRUE(hasRect(p, 10400 - 800, 4000, 10400 + 800, 4450));  // 別荘その他
    EXPECT_TRUE(hasRect(p, 8850 - 200, 14500, 8850 + 200, 14900));   // 市道: the third word
    EXPECT_TRUE(hasRect(p, 20700 - 600, 11300, 20700 + 600, 11750)); // 田園住
    EXPECT_TRUE(hasRect(p, 17900 - 900, 16800, 17900 + 900, 17250)); // 整形地, trimmed
    EXPECT_FALSE(hasRect(p, 18200 - 500, 17600, 18200 + 500, 18050)); // 角地 with a blank: no mark
    EXPECT_TRUE(hasRect(p, 7750 - 200, 13800, 7750 + 200, 14200));   // 舗装 有
    EXPECT_NE(text(p, "元"), nullptr);
    EXPECT_NE(text(p, "2"), nullptr);
    EXPECT_NE(text(p, "6.0"), nullptr);
    const auto& items = SO_JRI_PRN::SheetItemsWritten("AG-1-1");
    for (const char* item : {"Label94", "Label42", "lblYotoDenen", "Label66", "Label82", "Label84", "Lbl_H24", "所在1"})
        EXPECT_TRUE(items.count(item)) << item;

    printed("N", 1);
    ASSERT_EQ(pages.size(), 1u);
    const auto& q = pages[0];
    EXPECT_FALSE(hasRect(q, 10400 - 800, 4000, 10400 + 800, 4450));  // no mark and no rewrite on AG-1-2
    EXPECT_TRUE(hasRect(q, 8750 - 200, 13900, 8750 + 200, 14300));
    EXPECT_TRUE(hasRect(q, 20700 - 600, 7000, 20700 + 600, 7450));
    const auto& items12 = SO_JRI_PRN::SheetItemsWritten("AG-1-2");
    EXPECT_FALSE(items12.count("Label94"));
    EXPECT_TRUE(items12.count("Label41"));
}

// No road kind entered marks no word of the road line on either sheet; a kind the line does not
// name marks 他.
TEST_F(GolfSheet, NoRoadKindMarksNoWord) {
    addGolf("E", 1, 1, {{"SO_T03_1", 15, std::string("有")}});
    addGolf("F", 1, 4, {{"SO_T03_1", 15, std::string("有")}});
    addGolf("O", 1, 1, {{"SO_T03_1", 16, std::string("農道")}});
    for (const auto& [name, y] : {std::pair{"E", 14700}, std::pair{"F", 14100}}) {
        printed(name, 1);
        ASSERT_EQ(pages.size(), 1u);
        SCOPED_TRACE(name);
        for (const auto& r : rects(pages[0])) EXPECT_FALSE(r.mark && r.askY + 200 == y) << "a mark at x " << r.askX + 200;
    }
    printed("O", 1);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(hasRect(pages[0], 11100 - 200, 14500, 11100 + 200, 14900));  // 農道: 他
}

TEST_F(GolfSheet, AMissingCaseIsListedAndPrintsNoPage) {
    addGolf("A", 1, 1);
    SO_KEISAN::StartCheckRun();
    printed("Z", 3, "ゴルフ-7");
    EXPECT_TRUE(pages.empty());
    const auto& rows = SO_KEISAN::CheckMessages().SSErr_Mess;
    ASSERT_EQ(rows.MaxRows(), 1);
    EXPECT_EQ(rows.GetText(1, 1),
              "[ゴルフ-7] で採用している、Z－3の事例が、取引事例マスタの中に存在しません。確認をしてください！");
    // An empty key or no database: nothing, silently.
    printed("", 0);
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(rows.MaxRows(), 1);
}

struct GolfCardPrint : CardFileTest<SO_T03_1> {
    // The case print with its templates and an empty golf master.
    void printReady() {
        print::RegisterCasePrint();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "program" / "Cor_V8", fs::copy_options::recursive);
        MduPrint_V7::ResetPrintEngine();
        Sou_jirei::CreateT03Database(inFile("SO_T03.MDB"));
    }
    // A case whole as the sheets print it: its place and use.
    void golfCase(const char* name, int number, int division) {
        dao::Database db = dao::Database::open(inFile("SO_T03.MDB"));
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在) VALUES (?, ?, ?, '栃木県那須町大字湯本')",
                   {std::string(name), double(number), double(division)});
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T03_1', 7, '山林')",
                   {std::string(name), double(number)});
    }
};

TEST_F(GolfCardPrint, TheGolfCardPrintsItsCase) {
    printReady();
    int previewed = 0;
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) { previewed += pv.pageCount(); });
    EXPECT_TRUE(SOU_JireiPrn::Available("SO_T03_1"));
    golfCase("G", 1, 4);
    print::SOU_JireiPrn d;
    d.Load();
    d.Disp(*card, "取引事例(ゴルフ場用地)", inFile("SO_T03.MDB"), false, "G", 1, "", false);
    EXPECT_EQ(d.CardPanelNumber, 3);
    EXPECT_TRUE(d.Frame2.visible());
    // The case leaves the sheet's choices unchosen, the shape and the frontage among them: each is
    // named, and gone on from.
    // Under the case and its sheet (AG-1-2 for a case of 土地区分 4, AG-1-1 for another).
    auto unchosen = [](const std::string& key, const std::string& words, const char* sheet = "AG-1-2") {
        return MduPrint_V7::NotEntered("「" + words + "」の選択").insert(0, "[" + key + "] " + sheet + "の");
    };
    auto names = [](const testsupport::CheckList& l, const std::string& line) {
        return std::find(l.lines.begin(), l.lines.end(), line) != l.lines.end();
    };
    testsupport::CheckList first;
    testsupport::answerCheckList(ui, first, "SOU_JireiPrn");
    d.CSCmdBtn1[2].click();  // プレビュー
    EXPECT_EQ(first.shown, 1);
    for (const char* words : {"買進み・売急ぎ・事情なし", "良・普通・劣", "整形地・三角地・袋地等・やや不整形・相当不整形・不整形地"})
        EXPECT_TRUE(names(first, unchosen("G－1", words))) << words << first.listed();
    EXPECT_EQ(previewed, 1);

    // From the case list, which is no card: the list's kind gives the panel, the ticked rows print.
    golfCase("H", 2, 1);
    TickedCaseList cases{{"1", "G", "1"}, {"0", "G", "1"}, {"1", "H", "2"}};
    previewed = 0;
    print::SOU_JireiPrn l;
    l.Load();
    l.setCaseList(&cases.grid);
    l.Disp(cases.list, "取引事例(ゴルフ場用地)", inFile("SO_T03.MDB"), true, "", 0, "", false);
    EXPECT_EQ(l.CardPanelNumber, 3);
    testsupport::CheckList listed;
    testsupport::answerCheckList(ui, listed, "SOU_JireiPrn");
    l.CSCmdBtn1[2].click();
    EXPECT_EQ(listed.shown, 1);
    EXPECT_TRUE(names(listed, unchosen("H－2", "中間画地・角地・準角地・無道路地・方路地", "AG-1-1"))) << listed.listed();
    EXPECT_FALSE(names(listed, unchosen("H－2", "高い・低い", "AG-1-1")));  // a choice a case may leave unanswered
    EXPECT_EQ(previewed, 2);
    MduPrint_V7::SetPreviewWindow(nullptr);
    MduPrint_V7::ResetPrintEngine();
}

// The case print's check is found on its sheets: each box of a case's card the sheet writes, left
// blank, is named before anything goes out, under the case.
TEST_F(GolfCardPrint, EachBoxTheSheetWritesIsNamedWhenItWouldPrintBlank) {
    printReady();
    golfCase("G", 1, 4);
    print::SOU_JireiPrn d;
    d.Load();
    d.Disp(*card, "取引事例(ゴルフ場用地)", inFile("SO_T03.MDB"), false, "G", 1, "", false);
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        testsupport::answerCheckList(ui, checkList, "SOU_JireiPrn", true);
        d.CSCmdBtn1[2].click();  // プレビュー, stopped at the list
        return checkList.lines;
    });
    EXPECT_TRUE(ui.pending().empty());
    MduPrint_V7::ResetPrintEngine();
}

// The case print names a case deleted from its master before anything goes out or a file is asked
// for: 中止 writes nothing and leaves the dialog as it was; このまま出力 asks for the file and writes
// the cases that are there, and the list does not come again after the output.
TEST_F(GolfCardPrint, ADeletedCaseIsNamedBeforeTheFileIsAsked) {
    printReady();
    golfCase("G", 1, 4);
    TickedCaseList cases{{"1", "G", "1"}, {"1", "Z", "3"}};  // Z－3: gone from the master
    const std::string pdf = dir.file("cards.pdf");
    std::vector<std::string> listed;
    bool fileThen = true;
    auto answerList = [&](bool stop) {
        ui.onModal("frmMsgList", [&, stop](forms::Form& f) {
            auto& l = static_cast<frmMsgList&>(f);
            listed.clear();
            for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) listed.push_back(l.SSErr_Mess.GetText(1, r));
            fileThen = fs::exists(pdf);
            if (stop) l.cmdCancel.click();
            else l.cmdGoOn.click();
        });
    };
    const std::string gone = "で採用している、Z－3の事例が、取引事例マスタの中に存在しません。確認をしてください！";
    auto named = [&] {
        return std::any_of(listed.begin(), listed.end(), [&](const std::string& l) { return l.find(gone) != std::string::npos; });
    };
    print::SOU_JireiPrn d;
    d.Load();
    d.setCaseList(&cases.grid);
    d.Disp(cases.list, "取引事例(ゴルフ場用地)", inFile("SO_T03.MDB"), true, "", 0, "", false);
    answerList(true);
    d.CSCmdBtn1[3].click();  // PDF出力, stopped at the list
    EXPECT_TRUE(named());
    EXPECT_FALSE(fileThen);
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(d.isLoaded());
    EXPECT_TRUE(ui.pending().empty());  // no file was asked for
    answerList(false);
    ui.answerFileDialog(pdf);
    ui.answerMsgBox("ＰＤＦファイルを作成しました。", forms::vbNo);
    d.CSCmdBtn1[3].click();
    EXPECT_TRUE(named());
    EXPECT_FALSE(fileThen);
    EXPECT_TRUE(fs::exists(pdf));
    EXPECT_TRUE(ui.pending().empty());  // nor does the list come again after the output
    MduPrint_V7::ResetPrintEngine();
}

}  // namespace
