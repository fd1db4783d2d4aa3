// The case-card print screens of the large-factory and golf-course series: their land lists with the
// marking rules and refusals, the per-case lists, and print runs to the preview and PDF files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/check_list.h"
#include "support_print/print_check.h"
#include "support/no_printers.h"
#include "support/print_choice.h"
#include "cases/old_income_files.h"
#include "cases/published_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/settings.h"
#include "output/frm_msg_list.h"
#include "output/frm_output_pdf.h"
#include "platform/forms/message_box.h"
#include "print/cases/case_sheets.h"
#include "print/factory_golf/SO_PRN_04.h"
#include "print/factory_golf/SO_PRN_06.h"
#include "print/checks/page_checks.h"
#include "print_factory_golf/fixture.h"
#include "store/creator.h"
#include "store/navigation.h"
#include "support_print/layout_guard.h"

namespace {

using fg_testing::FactoryGolfFixture;
namespace fs = std::filesystem;
using print::SeriesCardScreen;

class CardScreens : public FactoryGolfFixture {
protected:
    void SetUp() override {
        FactoryGolfFixture::SetUp();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& doc, int) {
            ++previews;
            for (int p = 1; p <= doc.pageCount(); ++p) pages.push_back(doc.page(p));
        });
    }

    // The print check list the sparse cases bring, answered as a user who goes on.
    void listGoesOn(const forms::Form& s) { testsupport::answerCheckList(ui, checks, s.name()); }
    testsupport::CheckList checks;

    template <class Screen>
    Screen& screen(const char* window) {
        auto* w = SOU_SOUZO::OpenWindow(window);
        EXPECT_NE(w, nullptr);
        w->Show();
        return static_cast<Screen&>(*w);
    }
    SO_PRN_04& factoryCards() { return screen<SO_PRN_04>("SO_PRN_04"); }
    SO_PRN_06& golfCards() { return screen<SO_PRN_06>("SO_PRN_06"); }

    dao::Database page(const std::string& name) {
        const std::string path = SOU_SOUZO::PageDatabasePath(name);
        return fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(name, path);
    }
    // A case key in the slot (文字 text, 実数 number) of a land's page.
    void adopt(const std::string& pageName, const std::string& land, int text, int number, const std::string& name,
               double no) {
        auto db = page(pageName);
        db.execute("INSERT OR IGNORE INTO 主テーブル (標準地番号) VALUES (?)", {land});
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, text, name});
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {land, number, no});
    }
    void method(const std::string& land, int m) {
        page("SO_18").execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES (?, ?)", {land, m});
    }
    // A case of a master: SO_T02 / SO_T03 transactions, SO_K03 / SO_K04 published-price cards.
    void addCase(const char* master, const std::string& name, double number, int division,
                 const std::string& caseName = "", double code = 0) {
        const std::string path = folder() + "/" + master;
        if (!fs::exists(path)) {
            const std::string m = master;
            if (m == "SO_T02.MDB") Sou_jirei::CreateT02Database(path);
            else if (m == "SO_T03.MDB") Sou_jirei::CreateT03Database(path);
            else if (m == "SO_K03.MDB") Sou_jirei::CreateK03Database(path);
            else Sou_jirei::CreateK04Database(path);
        }
        const bool card = std::string(master).find("_K") != std::string::npos;
        dao::Database::open(path).execute(
            std::string("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号") + (card ? ", 事例番号２" : "") +
                ") VALUES (?, ?, ?, ?, ?" + (card ? ", 7" : "") + ")",
            {name, number, double(division), caseName, code});
    }

    static int rowOf(const SeriesCardScreen& s, const std::string& number) {
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            if (s.vaSpread1.GetText(SeriesCardScreen::kColNumber, r) == number) return r;
        return 0;
    }
    static std::string marks(const SeriesCardScreen& s, int row) {
        std::string out;
        for (int c = SeriesCardScreen::kColFirstCard; c <= s.config().lastColumn; ++c) out += s.vaSpread1.GetText(c, row);
        return out;
    }
    // Per preview page: its form code, the slot letter and the land it names, "" for a blank page.
    std::vector<std::string> sheets(const std::vector<std::string>& lands) const {
        std::vector<std::string> out;
        for (const auto& p : pages) {
            std::string code, letter, land;
            for (const auto& c : p.commands)
                if (const auto* t = std::get_if<report::TextCmd>(&c)) {
                    if (code.empty() && (t->text.rfind("AF-", 0) == 0 || t->text.rfind("AG-", 0) == 0)) code = t->text;
                    for (const char* l : {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"})
                        if (t->text == l) letter = l;
                    for (const auto& n : lands)
                        if (t->text.find(n) != std::string::npos) land = n;
                }
            std::string one = code;
            for (const auto& part : {letter, land})
                if (!part.empty()) one += " " + part;
            out.push_back(one);
        }
        return out;
    }
    static bool hasLine(const report::PageImage& p, int x1, int y1, int x2, int y2) {
        for (const auto& c : p.commands)
            if (const auto* l = std::get_if<report::LineCmd>(&c))
                if (l->x1 == x1 && l->y1 == y1 && l->x2 == x2 && l->y2 == y2) return true;
        return false;
    }

    std::vector<report::PageImage> pages;
};

class FactoryCards : public CardScreens {
protected:
    // Ａ with the direct method, Ｉ with the indirect one, an empty 評価 without an income page row.
    void lands() {
        addLand(1, "大工場-A", 4, 1);
        addLand(2, "大工場-I", 4, 2);
        addLand(3, "大工場-空", 4, 0);
        addLand(4, "ゴルフ-1", 6, 1);
        method("大工場-A", 1);
        method("大工場-I", 2);
    }
};

TEST_F(FactoryCards, TheLandListFollowsTheMarkingRulesAndRefuses) {
    lands();
    auto& s = factoryCards();
    ASSERT_EQ(s.vaSpread1.MaxRows(), 3);
    EXPECT_EQ(s.caption(), "事例カード（大規模工場用地）印刷");
    const int a = rowOf(s, "大工場-A"), i = rowOf(s, "大工場-I"), e = rowOf(s, "大工場-空");
    EXPECT_EQ(s.vaSpread1.GetText(SeriesCardScreen::kColKind, a), "大工場");
    EXPECT_EQ(s.vaSpread1.GetText(SeriesCardScreen::kColClass, a), "Ａ");
    EXPECT_EQ(s.vaSpread1.GetText(SeriesCardScreen::kColClass, i), "Ｉ");
    EXPECT_EQ(s.vaSpread1.GetText(SeriesCardScreen::kColClass, e), "");
    EXPECT_EQ(s.vaSpread1.GetText(19, 0), "AF-4 (公基）");
    // Income locks: method 1 locks the indirect column, 2 the direct one, none both.
    EXPECT_TRUE(s.Locked(17, a) && !s.Locked(15, a));
    EXPECT_TRUE(s.Locked(15, i) && !s.Locked(17, i));
    EXPECT_TRUE(s.Locked(15, e) && s.Locked(17, e));

    s.CSCmdBtn1[2].click();  // 全On
    EXPECT_EQ(marks(s, a), "1111111111011");
    EXPECT_EQ(marks(s, i), "1111100000101");
    EXPECT_EQ(marks(s, e), "1111111101011");
    s.CSCmdBtn1[3].click();
    EXPECT_EQ(marks(s, a), "0000000000000");

    // The column command marks a leasehold column only for an evaluated land; the row's On is milder.
    s.SSActiveToolBars1.run("ID_AF-1-2(X)全てﾁｪｯｸOn");
    EXPECT_EQ(s.vaSpread1.GetText(12, a), "1");
    EXPECT_EQ(s.vaSpread1.GetText(12, i), "0");
    EXPECT_EQ(s.vaSpread1.GetText(12, e), "0");
    s.SSActiveToolBars1.run("ID_AF-3-1,2(間)全てﾁｪｯｸOn");
    EXPECT_EQ(s.vaSpread1.GetText(17, i), "1");
    EXPECT_EQ(s.vaSpread1.GetText(17, a), "0");
    s.SSActiveToolBars1.run("ID_AF-1-2(X)全てﾁｪｯｸOff");
    EXPECT_EQ(s.vaSpread1.GetText(12, a), "0");
    s.vaSpread1.clickCell(SeriesCardScreen::kColOn, e);
    EXPECT_EQ(marks(s, e), "1111111101011");
    s.vaSpread1.clickCell(SeriesCardScreen::kColOff, e);
    EXPECT_EQ(marks(s, e), "0000000000000");

    struct Refusal {
        int row, col;
        const char* message;
    };
    const Refusal refusals[] = {
        {i, 13, "この宅地は、評価区分が調査報告の為必要ありません！"},
        {i, 18, "この宅地は、評価区分が調査報告の為必要ありません！"},
        {a, 17, "この宅地は、算定方法が直接法の為必要ありません！"},
        {i, 15, "この宅地は、算定方法が間接法の為必要ありません！"},
        {e, 15, "この宅地は、算定方法が算定不可能の為必要ありません！"},
        {e, 17, "この宅地は、算定方法が算定不可能の為必要ありません！"},
    };
    for (const auto& r : refusals) {
        ui.clearMessages();
        ui.answerMsgBox(r.message, forms::vbOK);  // any other message fails the test
        s.vaSpread1.clickCell(r.col, r.row);
        EXPECT_TRUE(ui.pending().empty()) << r.col;
        EXPECT_EQ(s.vaSpread1.GetText(r.col, r.row), "0") << r.col;
    }
    ui.clearMessages();
    for (int c : {7, 13, 15, 19}) s.vaSpread1.clickCell(c, a);
    EXPECT_EQ(marks(s, a), "1000001010001");
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(FactoryCards, SettingsComeBackFromTheProgramsIni) {
    lands();
    {
        auto& s = factoryCards();
        EXPECT_EQ(s.imNumber2[0].value(), 2);
        EXPECT_FALSE(s.Frame1.visible());
        s.imNumber2[0].setValue(3.0);
        s.SSCheck10.click();
        EXPECT_TRUE(s.Frame1.visible());
        s.Option1[1].setValue(true);
        s.SSActiveToolBars1.run("ID_戻る");
    }
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_PRN_04", "SSCheck10"), "-1");
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_PRN_04", "Option1"), "1");
    auto& s = factoryCards();
    EXPECT_EQ(s.imNumber2[0].value(), 3);
    EXPECT_TRUE(s.SSCheck10.checked());
    EXPECT_TRUE(s.Option1[1].value());
    // The panels switch, the pressed one green.
    s.SSCommand1[1].click();
    EXPECT_EQ(s.ShownTab(), 1);
    EXPECT_TRUE(s.SSPanel1[1].visible());
    EXPECT_FALSE(s.SSPanel1[0].visible());
    EXPECT_EQ(s.SSCommand1[1].backColor(), forms::rgb(0, 128, 0));
}

// Duplex by pages: a leasehold transaction prints two sheets, a slot without a case none.
TEST_F(FactoryCards, EachLandStartsOnAFrontPageCountingItsPages) {
    lands();
    addCase("SO_T02.MDB", "V", 1, 1);
    addCase("SO_T02.MDB", "L", 2, 3);
    addCase("SO_K03.MDB", "K", 1, 2);
    adopt("SO_17", "大工場-A", 10, 37, "V", 1);  // slot (D)
    adopt("SO_26", "大工場-A", 4, 12, "L", 2);   // slot (Y), a leasehold case: AF-1-1 then AF-1-2
    adopt("SO_21", "大工場-空", 19, 26, "K", 1);  // only the second card slot
    auto& s = factoryCards();
    const int a = rowOf(s, "大工場-A"), e = rowOf(s, "大工場-空");
    s.SSCheck10.setChecked(true);
    for (int c : {10, 13, 16}) s.vaSpread1.clickCell(c, a);  // 16 prints nothing
    s.vaSpread1.clickCell(7, e);                               // an empty slot
    s.vaSpread1.clickCell(19, e);
    listGoesOn(s);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(sheets({"大工場-A", "大工場-空"}),
              (std::vector<std::string>{"AF-1-1 ｄ 大工場-A", "AF-1-1 ｂ 大工場-A", "AF-1-2 ｂ 大工場-A", "", "AF-4 大工場-空"}));
    EXPECT_EQ(s.Text1.caption(), "");
    EXPECT_EQ(s.vaSpread1.GetText(10, a), "1");  // the preview keeps the marks
    EXPECT_EQ(s.CSMeter1.max(), 5);              // the income mark counts in the total
    EXPECT_EQ(s.CSMeter1.value(), 5);            // and the finished run's meter stands full

    // A vacant-land case in the leasehold slot: one sheet, so two for the land and no blank.
    dao::Database::open(folder() + "/SO_T02.MDB").execute("UPDATE 主テーブル SET 土地区分 = 1 WHERE 管理名 = 'L'");
    pages.clear();
    listGoesOn(s);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(sheets({"大工場-A", "大工場-空"}),
              (std::vector<std::string>{"AF-1-1 ｄ 大工場-A", "AF-1-1 ｂ 大工場-A", "AF-4 大工場-空"}));
}

TEST_F(FactoryCards, TheTransactionSlotAndTheLeaseholdSlotReadTheirOwnValueNumbers) {
    lands();
    addCase("SO_T02.MDB", "D", 4, 1);
    adopt("SO_17", "大工場-A", 10, 37, "D", 4);
    adopt("SO_17", "大工場-A", 13, 49, "X", 9);  // a case the master lacks: a row of the message list
    auto& s = factoryCards();
    const int a = rowOf(s, "大工場-A");
    s.vaSpread1.clickCell(10, a);
    s.vaSpread1.clickCell(11, a);
    bool listed = false;
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        listed = true;
        f.Unload();
    });
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(sheets({"大工場-A"}), (std::vector<std::string>{"AF-1-1 ｄ 大工場-A"}));
    EXPECT_TRUE(listed);
}

// Only income columns marked: nothing prints, the run still ends, the marks stay for another run.
TEST_F(FactoryCards, IncomeMarksAlonePrintNothing) {
    lands();
    auto& s = factoryCards();
    const int a = rowOf(s, "大工場-A");
    s.vaSpread1.clickCell(15, a);
    s.vaSpread1.clickCell(16, a);
    {
        // With no printer 印刷開始 offers the preview, which has nothing to show either.
        testing_support::NoPrinters none;
        testsupport::choosePrint(ui, 1);
        s.SSActiveToolBars1.run("ID_印刷開始");
    }
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(pages.empty());
    EXPECT_FALSE(MduPrint_V7::ReportControlLoaded());
    // The run went through every mark: its meter stands full, not where the printed columns left it.
    EXPECT_EQ(s.CSMeter1.value(), s.CSMeter1.max());
    EXPECT_EQ(s.vaSpread1.GetText(15, a), "1");
    // No mark at all is refused before anything starts.
    s.CSCmdBtn1[3].click();
    ui.answerMsgBox("印刷したい様式に印をつけて下さい。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(previews, 0);
}

TEST_F(FactoryCards, OnePdfPerLandNamedByTheLandInTheChosenFolder) {
    lands();
    addLand(5, "../外/1", 4, 1);
    addCase("SO_T02.MDB", "V", 1, 1);
    adopt("SO_17", "大工場-A", 1, 1, "V", 1);
    adopt("SO_17", "../外/1", 1, 1, "V", 1);
    const fs::path out = dir.path() / "pdf";
    fs::create_directories(out);
    auto& s = factoryCards();
    s.vaSpread1.clickCell(7, rowOf(s, "大工場-A"));
    s.vaSpread1.clickCell(7, rowOf(s, "../外/1"));
    s.vaSpread1.clickCell(8, rowOf(s, "大工場-I"));  // a mark whose slot holds nothing: no file
    listGoesOn(s);  // the print check first: the folder is asked for once it lets the run go on
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        d.Opt[0].setValue(true);  // one file per land
        d.imTxt[1].setText(out.string());
        d.Cmd[0].click();
    });
    ui.answerMsgBox("PDFの作成が完了しました。", forms::vbCancel);
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(fs::exists(out / "大工場-Aの事例.pdf"));
    EXPECT_TRUE(fs::exists(out / "_外_1の事例.pdf"));
    EXPECT_FALSE(fs::exists(out / "大工場-Iの事例.pdf"));
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2);
    EXPECT_EQ(s.vaSpread1.GetText(7, rowOf(s, "大工場-A")), "1");
}

// Each line of a land's cards names the sheet and the case of its slot, and a choice the case's card
// leaves unmarked, whatever code draws it (the road kind), is named. The PDF's folder (the land tab)
// or file (the case tab) is asked for only once the check lets the run go on: stopped, never.
TEST_F(FactoryCards, ALineNamesTheSheetAndTheCaseOfItsSlotAndTheFileIsAskedForAfterTheCheck) {
    lands();
    addCase("SO_T02.MDB", "B", 2, 1);
    adopt("SO_17", "大工場-A", 4, 13, "B", 2);
    auto& s = factoryCards();
    s.vaSpread1.clickCell(8, rowOf(s, "大工場-A"));  // AF-1-1 (b)
    // Stopped at the list: no folder is asked for (the script answers the list alone).
    testsupport::CheckList stopped;
    testsupport::answerCheckList(ui, stopped, s.name(), true);
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(stopped.shown, 1);
    EXPECT_NE(std::find(stopped.lines.begin(), stopped.lines.end(),
                        "[大工場-A] AF-1-1（ｂ事例）の" + MduPrint_V7::NotEntered("道路の種別の選択")),
              stopped.lines.end())
        << stopped.listed();
    EXPECT_TRUE(ui.pending().empty());
    // Gone on from, the folder comes after the list (cancelled here: nothing is written).
    testsupport::CheckList goneOn;
    testsupport::answerCheckList(ui, goneOn, s.name());
    ui.onModal("FrmOutputPdf", [](forms::Form& f) { static_cast<FrmOutputPdf&>(f).Cmd[1].click(); });
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(goneOn.shown, 1);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(previews, 0);

    // The case tab: its one file likewise.
    s.SSCommand1[1].click();
    s.Combo1.setText("取引事例(大規模工場用地)");
    s.CSCmdBtn1[4].click();  // 呼出
    ASSERT_GE(s.vaSpread2.MaxRows(), 1);
    s.vaSpread2.clickCell(1, 1);
    testsupport::CheckList caseStopped;
    testsupport::answerCheckList(ui, caseStopped, s.name(), true);
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(caseStopped.shown, 1);
    EXPECT_TRUE(ui.pending().empty());
    testsupport::CheckList caseGoneOn;
    testsupport::answerCheckList(ui, caseGoneOn, s.name());
    ui.answerFileDialog(dir.file("case.pdf"));
    ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(fs::exists(dir.file("case.pdf")));
}

TEST_F(FactoryCards, ThePerCaseListShowsEachAdoptedCaseOnceWithItsLands) {
    lands();
    addCase("SO_T02.MDB", "B", 2, 1, "大規模B", 12);
    addCase("SO_T02.MDB", "A", 1, 2, "大規模A", 11);
    addCase("SO_T02.MDB", "Z", 1, 1);
    adopt("SO_17", "大工場-A", 1, 1, "B", 2);
    adopt("SO_26", "大工場-空", 1, 1, "B", 2);
    adopt("SO_17", "大工場-I", 4, 13, "A", 1);
    adopt("SO_17", "抹消済", 1, 1, "Z", 1);  // a land no longer registered
    adopt("SO_17", "大工場-I", 7, 25, "Q", 1);  // not in the master
    auto& s = factoryCards();
    s.SSCommand1[1].click();
    ASSERT_EQ(s.Combo1.ListCount(), 2);
    s.Combo1.setText("取引事例(大規模工場用地)");
    s.CSCmdBtn1[4].click();  // 呼出
    ASSERT_EQ(s.vaSpread2.MaxRows(), 2);
    EXPECT_EQ(s.vaSpread2.GetText(11, 0), "AF-1-1");
    EXPECT_EQ(s.vaSpread2.GetText(3, 1), "A");
    EXPECT_EQ(s.vaSpread2.GetText(5, 1), "大規模A");
    EXPECT_EQ(s.vaSpread2.GetText(8, 1), "借地権等");
    EXPECT_EQ(s.vaSpread2.GetText(10, 1), "大工場-I");
    EXPECT_EQ(s.vaSpread2.GetText(3, 2), "B");
    EXPECT_EQ(s.vaSpread2.GetText(8, 2), "更地等");
    EXPECT_EQ(s.vaSpread2.GetText(10, 2), "大工場-A,大工場-空");
    EXPECT_TRUE(s.vaSpread2.colHidden(12));

    s.vaSpread2.clickCell(1, 2);
    listGoesOn(s);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(sheets({"大工場-A,大工場-空"}), (std::vector<std::string>{"AF-1-1 大工場-A,大工場-空"}));

    // Printer mode clears each printed mark; no kind chosen is refused.
    s.Combo1.setText("");
    ui.answerMsgBox("事例種類を選択して下さい！", forms::vbOK);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(s.vaSpread2.GetText(11, 2), "1");

    // The published-price kind: one AF-4 page per marked card.
    addCase("SO_K03.MDB", "K", 3, 1, "千代田", 5);
    adopt("SO_21", "大工場-A", 19, 26, "K", 3);
    s.Combo1.setText("(大規模工業用地)公示地・基準地カード");
    s.CSCmdBtn1[4].click();
    ASSERT_EQ(s.vaSpread2.MaxRows(), 1);
    EXPECT_EQ(s.vaSpread2.GetText(11, 0), "AF-4-1");
    EXPECT_EQ(s.vaSpread2.GetText(5, 0), "宅地");
    EXPECT_EQ(s.vaSpread2.GetText(8, 1), "公示地");
    s.CSCmdBtn1[1].click();  // 全On
    pages.clear();
    listGoesOn(s);  // the sparse card leaves the choices of its sheet unchosen
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_TRUE(std::any_of(checks.lines.begin(), checks.lines.end(),
                            [](const std::string& l) { return l.find("の選択が入力されていません") != std::string::npos; }))
        << checks.listed();
    EXPECT_EQ(sheets({"大工場-A"}), (std::vector<std::string>{"AF-4 大工場-A"}));
    // Unknown masters or no adoptions say so and leave the list empty.
    fs::remove(folder() + "/SO_K03.MDB");
    ui.answerMsgBox("事例マスタのデータが存在しません！", forms::vbOK);
    s.CSCmdBtn1[4].click();
    EXPECT_EQ(s.vaSpread2.MaxRows(), 0);
    EXPECT_TRUE(ui.pending().empty());
}

// The income printers, which no run calls, print the case the income page adopts, front and back.
TEST_F(FactoryCards, TheIncomePrintersPrintTheAdoptedIncomeCase) {
    lands();
    store::createDatabase(folder() + "/SO_S03.MDB", cases::oldIncomeDatabase(3));
    dao::Database::open(folder() + "/SO_S03.MDB").execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES ('D', 1, 1)");
    adopt("SO_18", "大工場-A", 1, 1, "D", 1);
    auto& s = factoryCards();
    layout_guard::PrintRoutineAlone alone;  // the print routines themselves, not a screen's print
    s.PrintMode = 1;
    EXPECT_EQ(s.PRN_AF_2("大工場-A", 15, 0, true, 0), 2);
    EXPECT_EQ(s.PRN_AF_2("大工場-A", 16, 0, true, 0), 0);  // no leasehold income page
    EXPECT_EQ(s.PRN_AF_3("大工場-A", 17, 0, true, 0), 0);  // no indirect case
    MduPrint_V7::EndPrintJob(1, 1, 0);
    EXPECT_EQ(sheets({"大工場-A"}), (std::vector<std::string>{"AF-2-1 大工場-A", "AF-2-2 大工場-A"}));
}

// The large-factory case card print's check is found on its cards: each box the lands' cards write,
// left blank, is named before anything goes out, under the land.
TEST_F(FactoryCards, EachBoxTheCardsWriteIsNamedWhenItWouldPrintBlank) {
    lands();
    addCase("SO_T02.MDB", "L", 2, 3);
    addCase("SO_K03.MDB", "K", 1, 2);
    adopt("SO_26", "大工場-A", 4, 12, "L", 2);
    adopt("SO_21", "大工場-空", 19, 26, "K", 1);
    auto& s = factoryCards();
    s.vaSpread1.clickCell(13, rowOf(s, "大工場-A"));
    s.vaSpread1.clickCell(19, rowOf(s, "大工場-空"));
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        testsupport::answerCheckList(ui, checkList, s.name(), true);
        s.SSActiveToolBars1.run("ID_プレビュー");  // stopped at the list
        return checkList.lines;
    });
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(ui.pending().empty());
}

// A second start or closing the screen while a run lets events through is refused; the run goes on.
TEST_F(FactoryCards, ARunRefusesASecondStartAndClosing) {
    lands();
    addCase("SO_T02.MDB", "V", 1, 1);
    adopt("SO_17", "大工場-A", 1, 1, "V", 1);
    adopt("SO_17", "大工場-A", 4, 13, "V", 1);
    auto& s = factoryCards();
    s.vaSpread1.clickCell(7, rowOf(s, "大工場-A"));
    s.vaSpread1.clickCell(8, rowOf(s, "大工場-A"));
    int nested = 0;
    s.onBetweenCards = [&] {
        ++nested;
        s.SSActiveToolBars1.run("ID_プレビュー");
        s.SSActiveToolBars1.run("ID_戻る");
    };
    listGoesOn(s);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(nested, 2);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(pages.size(), 2u);
    EXPECT_TRUE(s.isLoaded());
}

class GolfCards : public CardScreens {
protected:
    void lands() {
        addLand(1, "見込地-1", 5, 0);
        addLand(2, "ゴルフ-1", 6, 1);
        addLand(3, "大工場-1", 4, 1);
    }
};

TEST_F(GolfCards, EveryCellTakesAMarkWithoutMessages) {
    lands();
    auto& s = golfCards();
    ASSERT_EQ(s.vaSpread1.MaxRows(), 2);
    EXPECT_EQ(s.caption(), "事例カード（ゴルフ場用地等）印刷");
    const int m = rowOf(s, "見込地-1"), g = rowOf(s, "ゴルフ-1");
    EXPECT_EQ(s.vaSpread1.GetText(SeriesCardScreen::kColKind, m), "見込地");
    EXPECT_EQ(s.vaSpread1.GetText(SeriesCardScreen::kColKind, g), "ゴルフ");
    EXPECT_EQ(s.vaSpread1.GetText(SeriesCardScreen::kColClass, g), "");
    EXPECT_EQ(s.vaSpread1.MaxCols(), 17);
    // The three pages' slot columns are told apart by their slot letters, as the legend names them.
    std::vector<std::string> heads;
    for (int c = 7; c <= 15; ++c) heads.push_back(s.vaSpread1.GetText(c, 0));
    EXPECT_EQ(heads, (std::vector<std::string>{"AG-1-1 (Ａ)", "AG-1-1 (Ｂ)", "AG-1-1 (Ｃ)", "AG-1-1 (イ)", "AG-1-1 (ロ)",
                                                "AG-1-1 (ハ)", "AG-1-1 (Ｘ)", "AG-1-1 (Ｙ)", "AG-1-1 (Ｚ)"}));
    s.CSCmdBtn1[2].click();
    EXPECT_EQ(marks(s, m), "11111111111");
    s.SSActiveToolBars1.run("ID_AG-1-1(ﾛ)全てﾁｪｯｸOff");
    EXPECT_EQ(marks(s, g), "11110111111");
    s.CSCmdBtn1[3].click();
    s.SSActiveToolBars1.run("ID_AG-2(公基)全てﾁｪｯｸOn");
    EXPECT_EQ(marks(s, m), "00000000001");
    s.vaSpread1.clickCell(16, g);
    EXPECT_EQ(s.vaSpread1.GetText(16, g), "1");
    EXPECT_TRUE(ui.messages().empty());
    s.SSCommand1[1].click();
    EXPECT_EQ(s.SSCommand1[1].backColor(), forms::rgb(0, 0, 192));
}

// Each slot group reads its own page; the published-price slots share one AG-2 sheet, a missing
// card's half struck through.
TEST_F(GolfCards, SlotGroupsPrintFromTheirPagesAndThePublishedPricesShareASheet) {
    lands();
    addCase("SO_T03.MDB", "G", 1, 1);
    addCase("SO_T03.MDB", "H", 2, 1);
    addCase("SO_T03.MDB", "J", 3, 1);
    addCase("SO_K04.MDB", "P", 1, 1);  // a 公示地 card
    adopt("SO_32", "ゴルフ-1", 7, 21, "G", 1);   // (Ｃ)
    adopt("SO_34", "ゴルフ-1", 4, 12, "H", 2);   // (ロ)
    adopt("SO_33", "ゴルフ-1", 1, 1, "J", 3);    // (Ｘ)
    adopt("SO_37", "ゴルフ-1", 1, 1, "P", 1);    // slot 1 filled, slot 2 empty
    auto& s = golfCards();
    const int g = rowOf(s, "ゴルフ-1");
    for (int c : {9, 11, 13, 16, 17}) s.vaSpread1.clickCell(c, g);
    listGoesOn(s);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(sheets({"ゴルフ-1"}), (std::vector<std::string>{"AG-1-1 ｃ ゴルフ-1", "AG-1-1 ｂ ゴルフ-1",
                                                              "AG-1-1 ａ ゴルフ-1", "AG-2 ゴルフ-1"}));
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_FALSE(pages[3].commands.empty());
    EXPECT_FALSE(hasLine(pages[3], 2000, 19300, 12000, 2200));
    EXPECT_TRUE(hasLine(pages[3], 12000, 19300, 22000, 2200));
}

TEST_F(GolfCards, ThePerCasePublishedPriceCardStrikesTheOtherClassHalf) {
    lands();
    addCase("SO_K04.MDB", "Q", 2, 2, "軽井沢", 3);  // a 基準地 card
    addCase("SO_T03.MDB", "G", 1, 1);
    adopt("SO_37", "見込地-1", 19, 26, "Q", 2);
    adopt("SO_34", "ゴルフ-1", 1, 1, "G", 1);
    adopt("SO_33", "見込地-1", 1, 1, "G", 1);  // names its land, but
    addCase("SO_T03.MDB", "S", 5, 1);
    adopt("SO_33", "ゴルフ-1", 4, 12, "S", 5);  // the survey page alone lists no case
    auto& s = golfCards();
    s.SSCommand1[1].click();
    s.Combo1.setText("(ゴルフ場用地)公示地・基準地カード");
    s.CSCmdBtn1[4].click();
    ASSERT_EQ(s.vaSpread2.MaxRows(), 1);
    EXPECT_EQ(s.vaSpread2.GetText(11, 0), "AG-4-1");
    EXPECT_EQ(s.vaSpread2.GetText(5, 0), "宅地");
    EXPECT_EQ(s.vaSpread2.GetText(6, 0), "番");
    EXPECT_EQ(s.vaSpread2.GetText(7, 0), "号");
    EXPECT_EQ(s.vaSpread2.GetText(8, 1), "基準地");
    s.vaSpread2.clickCell(1, 1);
    listGoesOn(s);
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(hasLine(pages[0], 2000, 19300, 12000, 2200));
    EXPECT_FALSE(hasLine(pages[0], 12000, 19300, 22000, 2200));

    s.Combo1.setText("取引事例(ゴルフ場用地)");
    s.CSCmdBtn1[4].click();
    ASSERT_EQ(s.vaSpread2.MaxRows(), 1);
    EXPECT_EQ(s.vaSpread2.GetText(10, 1), "見込地-1,ゴルフ-1");  // by page: SO_33, then SO_34
    EXPECT_EQ(s.vaSpread2.GetText(11, 0), "AG-1-1");
}

// The golf-course case card print's check is found on its cards, the published prices' shared sheet
// with them: each box they write, left blank, is named before anything goes out, under the land.
TEST_F(GolfCards, EachBoxTheCardsWriteIsNamedWhenItWouldPrintBlank) {
    lands();
    addCase("SO_T03.MDB", "G", 1, 1);
    addCase("SO_K04.MDB", "P", 1, 1);
    adopt("SO_32", "ゴルフ-1", 7, 21, "G", 1);
    adopt("SO_37", "ゴルフ-1", 1, 1, "P", 1);
    auto& s = golfCards();
    const int g = rowOf(s, "ゴルフ-1");
    for (int c : {9, 16}) s.vaSpread1.clickCell(c, g);
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        testsupport::answerCheckList(ui, checkList, s.name(), true);
        s.SSActiveToolBars1.run("ID_プレビュー");  // stopped at the list
        return checkList.lines;
    });
    EXPECT_EQ(previews, 0);
    EXPECT_TRUE(ui.pending().empty());
}

// The per-case PDF goes to the path of the save dialog; a PDF run keeps the marks.
TEST_F(GolfCards, APerCasePdfGoesToTheChosenPathAndKeepsTheMarks) {
    lands();
    addCase("SO_K04.MDB", "P", 1, 1);
    adopt("SO_37", "ゴルフ-1", 1, 1, "P", 1);
    const fs::path out = dir.path() / "cards.pdf";
    auto& s = golfCards();
    s.vaSpread1.clickCell(7, rowOf(s, "ゴルフ-1"));
    s.SSCommand1[1].click();
    s.Combo1.setText("(ゴルフ場用地)公示地・基準地カード");
    s.CSCmdBtn1[4].click();
    s.CSCmdBtn1[1].click();
    // The per-case PDF goes to the path the save dialog gives, asked for once the print check (the
    // sparse card leaves the choices of its sheet unchosen) lets the run go on.
    listGoesOn(s);
    ui.answerFileDialog(out.string());
    ui.answerMsgBox("PDFファイルを開きますか", forms::vbNo);
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_TRUE(fs::exists(out));
    EXPECT_EQ(checks.shown, 1);
    EXPECT_EQ(s.vaSpread2.GetText(11, 1), "1");  // PDF keeps the marks
    EXPECT_EQ(s.vaSpread1.GetText(7, rowOf(s, "ゴルフ-1")), "1");
}

}  // namespace
