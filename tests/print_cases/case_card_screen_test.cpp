// The case-card screen of the general report: its land grid and marking rules, the adopted cases per
// kind, and print runs to the preview and PDF files with duplex by pages, file names that stay in the
// chosen folder and the message list of missing cases.
#include "print_cases/sheet_fixture.h"
#include "sheets/case_store_fixture.h"
#include "support/check_list.h"
#include "support_print/print_check.h"
#include "support_print/preview_on_screen.h"

#include <map>

#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/old_income_files.h"
#include "cases/published_cases.h"
#include "core/base/settings.h"
#include "output/frm_msg_list.h"
#include "output/frm_output_pdf.h"
#include "platform/forms/form_registry.h"
#include "print/cases/SO_PRN_02.h"
#include "print/checks/page_checks.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/creator.h"
#include "store/registry.h"

namespace {

using namespace sheet_test;
using print::SO_PRN_02;

class CaseCardScreen : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        // Lands: 1001 (Ａ), 1002 (Ｉ), 1003 (評価 not chosen), 1004 (借地権 never set: not listed).
        land(1, "1001", 1, 1);
        land(2, "1002", 2, 2);
        land(3, "1003", 3, 0);
        land(4, "1004", 1, -1);
        method("1001", 1);
        method("1003", 3);
        addCase("V", 1, 1);  // vacant land: one page
        addCase("L", 2, 2);  // leasehold: AS-1-1 and AS-1-2
        addCase("B", 3, 3);  // vacant land with leasehold
    }

    void land(double seq, const std::string& number, int kind, int leasehold) {
        const std::string path = SOU_SOUZO::RegistryPath();
        dao::Database db = fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSO02Database(path);
        auto head = db.openTable("主テーブル");
        head.AddNew();
        head["整理番号"] = seq;
        head["標準地番号"] = number;
        head["宅地区分"] = kind;
        if (leasehold >= 0) head["借地権"] = leasehold;
        head.Update();
    }
    dao::Database page(const std::string& name) {
        const std::string path = SOU_SOUZO::PageDatabasePath(name);
        return fs::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(name, path);
    }
    void method(const std::string& number, int m) {
        auto db = page("SO_04");
        db.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES (?, ?)", {number, m});
    }
    // Slot i (1-based) of the sales-comparison page (SO_03) or the leasehold page (SO_11).
    void adopt(const std::string& pageName, const std::string& number, int slot, const std::string& name, double no) {
        auto db = page(pageName);
        db.execute("INSERT OR IGNORE INTO 主テーブル (標準地番号) VALUES (?)", {number});
        const int text = 3 * slot - 2, num = pageName == "SO_03" ? 12 * slot - 11 : 11 * slot - 10;
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {number, text, name});
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {number, num, no});
    }

    // The income page's (SO_04 / SO_12) method and its case: direct at (1, 1), indirect at 文字(1, 2), 実数(1, 10).
    void income(const std::string& pageName, const std::string& number, int m, const std::string& name, bool direct) {
        auto db = page(pageName);
        db.execute("INSERT OR REPLACE INTO 主テーブル (標準地番号, 算定方法) VALUES (?, ?)", {number, m});
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)",
                   {number, direct ? 1 : 2, name});
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, 1)", {number, direct ? 1 : 10});
    }
    // An older-format income case (kind 1 direct, 2 indirect) numbered 1.
    void incomeCase(int kind, const std::string& name) {
        const std::string path = inFile(kind == 1 ? "SO_S01.MDB" : "SO_S02.MDB");
        if (!fs::exists(path)) store::createDatabase(path, cases::oldIncomeDatabase(kind));
        dao::Database::open(path).execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES (?, 1, 1)", {name});
    }

    SO_PRN_02& screen() {
        auto& s = ui.load<SO_PRN_02>();
        s.Show();
        return s;
    }
    // The print check list the sparse cases bring, answered as a user who goes on.
    void listGoesOn() { testsupport::answerCheckList(ui, checks, "SO_PRN_02"); }
    testsupport::CheckList checks;
    int rowOf(SO_PRN_02& s, const std::string& number) {
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            if (s.vaSpread1.GetText(SO_PRN_02::kColNumber, r) == number) return r;
        return 0;
    }
    std::string marks(SO_PRN_02& s, int row) {
        std::string out;
        for (int c = SO_PRN_02::kColFirstCard; c <= SO_PRN_02::kColLastCard; ++c) out += s.vaSpread1.GetText(c, row);
        return out;
    }
    // The header number ("標準地番号1") and symbol of each sheet page, in order, "" for a blank page.
    std::vector<std::string> sheetHeads() {
        std::vector<std::string> out;
        for (const auto& p : pages) {
            std::string head;
            for (const auto& c : p.commands)
                if (const auto* t = std::get_if<report::TextCmd>(&c))
                    if (t->text == "ａ" || t->text == "ｂ" || t->text == "ｃ") head += t->text;
            out.push_back(head);
        }
        return out;
    }
};

TEST_F(CaseCardScreen, TheLandGridFollowsTheMarkingRules) {
    income("SO_04", "1001", 1, "D", true);   // 1001's income page: the direct method and its case
    income("SO_12", "1001", 2, "S", false);  // its leasehold income page: the indirect method and its case
    auto& s = screen();
    ASSERT_EQ(s.vaSpread1.MaxRows(), 3);  // 1004, whose 借地権 was never set, is not listed
    const int a = rowOf(s, "1001"), i = rowOf(s, "1002"), e = rowOf(s, "1003");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_02::kColKind, i), "商業地");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_02::kColClass, a), "Ａ");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_02::kColClass, i), "Ｉ");
    EXPECT_EQ(s.vaSpread1.GetText(SO_PRN_02::kColClass, e), "");

    s.CSCmdBtn1[2].click();  // 全On: the survey-report land gets no leasehold view; unbuilt cards stay off
    EXPECT_EQ(marks(s, a), "1111111110011");  // each income page's card by its own method
    EXPECT_EQ(marks(s, i), "1111100000001");
    EXPECT_EQ(marks(s, e), "1111111100001");  // 算定不可能 and no income case: no income card; 工業地: AS-4-2
    s.CSCmdBtn1[3].click();
    EXPECT_EQ(marks(s, a), "0000000000000");

    // The column command is stricter: a land without 評価 gets no leasehold view.
    s.SSActiveToolBars1.run("ID_AS-1-2(X)全てﾁｪｯｸOn");
    EXPECT_EQ(s.vaSpread1.GetText(12, a), "1");
    EXPECT_EQ(s.vaSpread1.GetText(12, i), "0");
    EXPECT_EQ(s.vaSpread1.GetText(12, e), "0");
    EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_AS-4-1(公基)全てﾁｪｯｸOn"));

    // The row buttons.
    s.vaSpread1.clickCell(SO_PRN_02::kColOn, e);
    EXPECT_EQ(marks(s, e), "1111111100001");
    s.vaSpread1.clickCell(SO_PRN_02::kColOff, e);
    EXPECT_EQ(marks(s, e), "0000000000000");

    struct Refusal {
        int row, col;
        const char* message;
    };
    const Refusal refusals[] = {
        {i, 13, "この宅地は、評価区分が調査報告の為必要ありません！"},
        {a, 17, "この宅地は、算定方法が直接法の為必要ありません！"},   // 算定方法 1
        {i, 15, "この宅地は、算定方法が算定不可能の為必要ありません！"},  // no SO_04 row
        {e, 17, "この宅地は、算定方法が算定不可能の為必要ありません！"},  // 算定方法 3
    };
    for (const auto& r : refusals) {
        ui.clearMessages();
        ui.answerMsgBox(r.message, forms::vbOK);  // any other message fails the test
        s.vaSpread1.clickCell(r.col, r.row);
        EXPECT_TRUE(ui.pending().empty()) << r.col;
        EXPECT_EQ(s.vaSpread1.GetText(r.col, r.row), "0");
    }
    // The income columns with a case mark, and so does a 工業地 land's column 19.
    for (int c : {15, 18}) {
        s.vaSpread1.clickCell(c, a);
        EXPECT_EQ(s.vaSpread1.GetText(c, a), "1") << c;
    }
    s.vaSpread1.clickCell(19, e);
    EXPECT_EQ(s.vaSpread1.GetText(19, e), "1");
    s.vaSpread1.clickCell(8, a);
    EXPECT_EQ(s.vaSpread1.GetText(8, a), "1");
}

TEST_F(CaseCardScreen, SettingsComeBackAndAFirstStartOffersTheDefaults) {
    {
        auto& s = screen();
        EXPECT_EQ(s.ImNumber2[0].value(), 2);
        EXPECT_FALSE(s.SSCheck10.checked());
        EXPECT_FALSE(s.Frame1[0].visible());
        EXPECT_TRUE(s.Option1[0].value());
        s.ImNumber2[0].setValue(4.0);
        s.SSCheck10.click();
        EXPECT_TRUE(s.Frame1[0].visible());
        s.Option1[1].setValue(true);
        s.SSActiveToolBars1.run("ID_戻る");
    }
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_PRN_02", "SSCheck10"), "-1");
    auto& s = screen();
    EXPECT_EQ(s.ImNumber2[0].value(), 4);
    EXPECT_TRUE(s.SSCheck10.checked());
    EXPECT_TRUE(s.Frame1[0].visible());
    EXPECT_TRUE(s.Option1[1].value());
}

TEST_F(CaseCardScreen, DuplexStartsEachLandOnAFrontPageCountingPages) {
    // 1001: two cards, three pages (L prints its supplement); 1003: one card.
    adopt("SO_03", "1001", 1, "L", 2);
    adopt("SO_03", "1001", 2, "V", 1);
    adopt("SO_03", "1003", 1, "V", 1);
    auto& s = screen();
    s.SSCheck10.setChecked(true);
    s.vaSpread1.clickCell(7, rowOf(s, "1001"));
    s.vaSpread1.clickCell(8, rowOf(s, "1001"));
    s.vaSpread1.clickCell(7, rowOf(s, "1003"));
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    // A, A's supplement, b, the blank back, then 1003 on a front.
    EXPECT_EQ(sheetHeads(), (std::vector<std::string>{"ａ", "ａ", "ｂ", "", "ａ"}));
    EXPECT_EQ(s.Text1.caption(), "");
    // Preview keeps the marks.
    EXPECT_EQ(s.vaSpread1.GetText(7, rowOf(s, "1001")), "1");

    // Two pages for the first land: no blank page.
    pages.clear();
    s.vaSpread1.clickCell(8, rowOf(s, "1001"));
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(sheetHeads(), (std::vector<std::string>{"ａ", "ａ", "ａ"}));
}

// An income column prints a card only where its page adopts a case by the column's method; elsewhere
// it takes no tick, from a click, the row's On or the column's mark.
TEST_F(CaseCardScreen, IncomeColumnsThatWouldPrintNothingTakeNoTick) {
    income("SO_04", "1001", 1, "D", true);  // 1001: the direct method with its case; nothing on SO_12
    land(5, "1005", 1, 1);
    method("1005", 2);  // 1005: the indirect method, no case adopted
    auto& s = screen();
    const int a = rowOf(s, "1001"), e = rowOf(s, "1005");
    ASSERT_TRUE(a && e);
    s.vaSpread1.clickCell(15, a);
    EXPECT_EQ(s.vaSpread1.GetText(15, a), "1");
    for (int col : {16, 18}) {
        s.vaSpread1.clickCell(col, a);
        EXPECT_EQ(s.vaSpread1.GetText(col, a), "0") << col;
    }
    for (int col : {16, 17, 18}) {
        s.vaSpread1.clickCell(col, e);
        EXPECT_EQ(s.vaSpread1.GetText(col, e), "0") << col;
    }
    EXPECT_TRUE(ui.pending().empty());
    s.vaSpread1.clickCell(SO_PRN_02::kColOn, e);
    for (int col = 15; col <= 18; ++col) EXPECT_EQ(s.vaSpread1.GetText(col, e), "0") << col;
}

// On screen (Qt, off-screen): the preview window closed by its 閉じる, twice, and the screen goes on.
TEST_F(CaseCardScreen, ThePreviewWindowClosesAndTheScreenGoesOn) {
    adopt("SO_03", "1001", 1, "L", 2);
    adopt("SO_03", "1001", 2, "V", 1);
    forms::qt::installQtUi();
    auto& s = screen();
    for (int round = 0; round < 2; ++round) {
        s.vaSpread1.clickCell(7, rowOf(s, "1001"));
        s.vaSpread1.clickCell(8, rowOf(s, "1001"));
        const auto closed = preview_on_screen::runClosingPreviews([&] { s.SSActiveToolBars1.run("ID_プレビュー"); });
        EXPECT_EQ(closed.previews, 1) << round;
        EXPECT_TRUE(closed.otherWindows.empty()) << closed.otherWindows.front();
        EXPECT_EQ(s.vaSpread1.GetText(7, rowOf(s, "1001")), "1");  // the marks stay
        s.vaSpread1.clickCell(7, rowOf(s, "1001"));
        s.vaSpread1.clickCell(8, rowOf(s, "1001"));
    }
    EXPECT_EQ(s.vaSpread1.MaxRows(), 3);
    s.Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(CaseCardScreen, TheLeaseholdViewPrintsTheSupplementForBothLeaseholdKinds) {
    adopt("SO_11", "1001", 1, "B", 3);
    adopt("SO_11", "1001", 2, "V", 1);
    adopt("SO_03", "1003", 1, "B", 3);  // 土地区分 3 on the sales page: AS-1-1 only
    auto& s = screen();
    s.vaSpread1.clickCell(12, rowOf(s, "1001"));
    s.vaSpread1.clickCell(13, rowOf(s, "1001"));
    s.vaSpread1.clickCell(7, rowOf(s, "1003"));
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(sheetHeads(), (std::vector<std::string>{"ａ", "ａ", "ｂ", "ａ"}));
}

TEST_F(CaseCardScreen, IncomeCardsPrintTheCaseTheIncomePageAdoptsByItsMethod) {
    // 1001 uses the direct method (D); 1005 the indirect one (S), its land-residual page T.
    land(5, "1005", 1, 1);
    adopt("SO_03", "1001", 1, "V", 1);
    income("SO_04", "1001", 1, "D", true);
    income("SO_04", "1005", 2, "S", false);
    income("SO_12", "1005", 2, "T", false);
    income("SO_12", "1005", 2, "D", true);  // a direct key left on an indirect page: not printed
    incomeCase(1, "D");
    incomeCase(2, "S");
    incomeCase(2, "T");
    const fs::path out = fs::path(pdfPath("income")).parent_path() / "income";  // kept where MEROVIN_FORM_PDFS says
    fs::create_directories(out);
    auto& s = screen();
    const int a = rowOf(s, "1001"), b = rowOf(s, "1005");
    // The locks by 算定方法 still hold for the new land.
    ui.answerMsgBox("この宅地は、算定方法が間接法の為必要ありません！", forms::vbOK);
    s.vaSpread1.clickCell(15, b);
    EXPECT_EQ(s.vaSpread1.GetText(15, b), "0");
    s.SSCheck10.setChecked(true);
    for (int c : {7, 15}) s.vaSpread1.clickCell(c, a);
    for (int c : {16, 17, 18}) s.vaSpread1.clickCell(c, b);
    listGoesOn();  // the print check first: the folder is asked for once it lets the run go on
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        d.Opt[1].setValue(true);  // one file for all lands
        d.imTxt[1].setText(out.string());
        d.Cmd[0].click();
    });
    ui.answerMsgBox("を開きますか", forms::vbCancel);
    bool listed = false;
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        listed = true;
        f.Unload();
    });
    s.SSActiveToolBars1.run("ID_PDF出力");
    EXPECT_EQ(s.Text1.caption(), "印刷終了しました！");
    EXPECT_FALSE(listed);
    // Per page: its form code and the land in its header ("" for the blank back).
    std::map<int, std::string> codes, lands;
    int last = 0;
    for (const auto& w : form_kit::pdfWords((out / "事例.pdf").string())) {
        last = std::max(last, w.page);
        if (w.text.rfind("AS-", 0) == 0) codes[w.page] = w.text;
        if (w.text == "1001" || w.text == "1005") lands[w.page] = w.text;
    }
    std::vector<std::string> got;
    for (int p = 1; p <= last; ++p) got.push_back(codes[p] + " " + lands[p]);
    // 1001: three pages, so a blank back before 1005's indirect cases S and T.
    EXPECT_EQ(got, (std::vector<std::string>{"AS-1-1 1001", "AS-2-1 1001", "AS-2-2 1001", " ", "AS-3-1 1005",
                                             "AS-3-2 1005", "AS-3-1 1005", "AS-3-2 1005"}));
}

TEST_F(CaseCardScreen, TheIncomePagesDirectRecordIsCheckedInTheMasterTheCardSaves) {
    // The income page adopts 世田谷収-1 of the direct-method master; the old-format file has none.
    income("SO_04", "1001", 1, "世田谷収", true);
    using P = std::pair<double, double>;
    case_store_testing::putDirectMaster(fileFolder(), "世田谷収", 1, 1, "1001",
                                        {{P{1, 17}, 200}, {P{3, 106}, 120}, {P{3, 109}, 100}, {P{3, 110}, 2000},
                                         {P{4, 0}, 5}, {P{4, 5}, 50}, {P{6, 8}, 5}});
    const fs::path out = dir.path() / "direct";
    fs::create_directories(out);
    auto& s = screen();
    s.vaSpread1.clickCell(15, rowOf(s, "1001"));
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        d.Opt[1].setValue(true);
        d.imTxt[1].setText(out.string());
        d.Cmd[0].click();
    });
    std::vector<std::string> messages;  // the list after the run
    ui.onModal("frmMsgList", [&](forms::Form& f) {
        auto& g = static_cast<frmMsgList&>(f).SSErr_Mess;
        for (int r = 1; r <= g.MaxRows(); ++r) messages.push_back(g.GetText(1, r) + g.GetText(2, r));
        f.Unload();
    });
    s.SSActiveToolBars1.run("ID_PDF出力");
    for (const auto& m : messages) EXPECT_EQ(m.find("の収益直接法データが存在しません。"), std::string::npos) << m;
    // The check brought the record up to date where the card keeps it: ⑥ of its breakdown line.
    auto db = dao::Database::open(inFile("Qv_SO_S01.MDB"));
    const auto c = cases::readFlatCase(db, cases::directMethodLayout(), {"世田谷収", 1});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->value(3, 111), 200'000);
    EXPECT_FALSE(fs::exists(inFile("SO_S01.MDB")));
}

TEST_F(CaseCardScreen, OnePdfPerLandStaysInTheChosenFolder) {
    land(5, "../x", 1, 1);
    land(6, "x_", 1, 1);
    land(7, "x\x01", 1, 1);  // another land, whose number makes the same file name
    adopt("SO_03", "1001", 1, "V", 1);
    adopt("SO_03", "../x", 1, "Q", 9);  // a case the master does not hold
    adopt("SO_03", "../x", 2, "L", 2);
    adopt("SO_03", "x_", 1, "V", 1);
    adopt("SO_03", "x\x01", 1, "V", 1);
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    auto& s = screen();
    s.vaSpread1.clickCell(7, rowOf(s, "1001"));
    s.vaSpread1.clickCell(7, rowOf(s, "../x"));
    s.vaSpread1.clickCell(8, rowOf(s, "../x"));
    s.vaSpread1.clickCell(7, rowOf(s, "x_"));
    s.vaSpread1.clickCell(7, rowOf(s, "x\x01"));
    listGoesOn();  // the print check first: the folder is asked for once it lets the run go on
    ui.onModal("FrmOutputPdf", [&](forms::Form& f) {
        auto& d = static_cast<FrmOutputPdf&>(f);
        d.Opt[0].setValue(true);  // one file per land
        d.imTxt[1].setText(out.string());
        d.Cmd[0].click();
    });
    ui.answerMsgBox("を開きますか？", forms::vbCancel);
    s.SSActiveToolBars1.run("ID_PDF出力");
    // The case the master lacks is named before anything is written, and not put again after.
    EXPECT_EQ(checks.shown, 1);
    EXPECT_NE(checks.listed().find("[../x] で採用している、Q－9の事例が、取引事例マスタの中に存在しません。"), std::string::npos)
        << checks.listed();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(fs::exists(out / "1001の事例.pdf"));
    EXPECT_TRUE(fs::exists(out / "_xの事例.pdf"));
    EXPECT_TRUE(fs::exists(out / "x_の事例.pdf"));
    EXPECT_TRUE(fs::exists(out / "x_ (2)の事例.pdf"));
    EXPECT_FALSE(fs::exists(dir.path() / "xの事例.pdf"));
    const auto& rows = SO_KEISAN::CheckMessages().SSErr_Mess;
    ASSERT_EQ(rows.MaxRows(), 1);
    EXPECT_NE(rows.GetText(1, 1).find("[../x] で採用している、Q－9の事例が、取引事例マスタの中に存在しません。"),
              std::string::npos)
        << rows.GetText(1, 1);
}

TEST_F(CaseCardScreen, RefusalsLeaveNothingPrinted) {
    auto& s = screen();
    ui.answerMsgBox("印刷したい様式に印をつけて下さい。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(ui.lastMessage(), "印刷したい様式に印をつけて下さい。");
    // A marked slot that holds no case prints no page and ends no job.
    s.vaSpread1.clickCell(9, rowOf(s, "1001"));
    ui.clearMessages();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(ui.messages().empty());
    // The case tab without a kind.
    s.SSCommand1[1].click();
    s.Combo1.setText("");
    ui.answerMsgBox("事例種類を選択して下さい！", forms::vbOK);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(ui.lastMessage(), "事例種類を選択して下さい！");
}

TEST_F(CaseCardScreen, TheCaseTabListsEachAdoptedCaseOnceWithItsLands) {
    adopt("SO_03", "1003", 1, "L", 2);
    adopt("SO_03", "1001", 2, "L", 2);
    adopt("SO_03", "1001", 1, "V", 1);
    adopt("SO_11", "1001", 1, "L", 2);
    adopt("SO_03", "1003", 2, "GONE", 7);  // deleted from the master: not listed
    auto& s = screen();
    s.SSCommand1[1].click();
    EXPECT_TRUE(s.SSPanel1[1].visible());
    EXPECT_FALSE(s.SSPanel1[0].visible());

    s.Combo1.setText("");
    ui.clearMessages();
    ui.answerMsgBox("事例の種類を選択してください！", forms::vbOK);
    ui.answerMsgBox("対象データが存在しません！", forms::vbOK);
    s.CSCmdBtn1[4].click();  // 呼出 without a kind
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].prompt, "事例の種類を選択してください！");
    EXPECT_EQ(ui.messages()[1].prompt, "対象データが存在しません！");
    EXPECT_EQ(s.vaSpread2.MaxRows(), 0);

    s.Combo1.choose(0);
    s.CSCmdBtn1[4].click();
    ASSERT_EQ(s.vaSpread2.MaxRows(), 2);
    EXPECT_EQ(s.vaSpread2.GetText(3, 1), "L");
    EXPECT_EQ(s.vaSpread2.GetText(8, 1), "借地権等");
    // The shared service names a land adopting on two pages once.
    EXPECT_EQ(s.vaSpread2.GetText(SO_PRN_02::kCaseLands, 1), "1001,1003");
    EXPECT_EQ(s.vaSpread2.GetText(3, 2), "V");
    EXPECT_EQ(s.vaSpread2.GetText(8, 2), "更地等");
    EXPECT_EQ(s.vaSpread2.GetText(11, 0), "AS-1-1");

    s.CSCmdBtn1[1].click();  // 全On
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(pages.size(), 3u);  // L with its supplement, then V; no blank pages
    EXPECT_NE(text(pages[0], "1001,1003"), nullptr);  // the header names the adopting lands

    // A published-price kind without adopted cards lists nothing.
    s.Combo1.choose(1);
    ui.answerMsgBox("対象データが存在しません！", forms::vbOK);  // no card adopted in this file
    s.CSCmdBtn1[4].click();
    EXPECT_EQ(s.vaSpread2.GetText(11, 0), "AS-4-1");
}

TEST_F(CaseCardScreen, PublishedCardsOfALandShareOneSheetAndAMissingCardIsStruck) {
    // 1001 (住宅地) adopts card P and the unknown card Q on its page SO_07; 1002 (商業地) has no row.
    Sou_jirei::CreateK01Database(inFile("SO_K01.MDB"));
    dao::Database::open(inFile("SO_K01.MDB"))
        .execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号) VALUES ('P', 1, 2, '北-', 5)");
    {
        auto db = page("SO_07");
        db.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('1001')");
        for (const auto& [n, v] : std::vector<std::pair<int, std::string>>{{1, "P"}, {19, "Q"}})
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('1001', 1, ?, ?)", {double(n), v});
        for (const auto& [n, v] : std::vector<std::pair<int, double>>{{1, 1}, {26, 2}})
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('1001', 1, ?, ?)", {double(n), v});
    }
    auto& s = screen();
    s.vaSpread1.clickCell(19, rowOf(s, "1001"));
    s.vaSpread1.clickCell(19, rowOf(s, "1002"));
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(pages.size(), 1u);  // 1002's page holds no cards: no page
    EXPECT_TRUE(hasLine(pages[0], 15200, 19300, 25500, 2700));    // the second card's column struck
    EXPECT_FALSE(hasLine(pages[0], 4300, 19300, 15200, 2700));
    const auto* number = text(pages[0], "北-(県) 5");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->x, 6600 + 10300);  // a 基準地 card in its own column whatever its slot
    const auto& rows = SO_KEISAN::CheckMessages().SSErr_Mess;
    ASSERT_EQ(rows.MaxRows(), 1);
    EXPECT_EQ(rows.GetText(1, 1), "[1001] で採用している、Q－2の事例が、公基カードの中に存在しません。確認をしてください！");

    // The case tab's residential kind prints each card on a page of its own.
    pages.clear();
    s.SSCommand1[1].click();
    s.Combo1.choose(1);
    s.CSCmdBtn1[4].click();
    ASSERT_GE(s.vaSpread2.MaxRows(), 1);
    EXPECT_EQ(s.vaSpread2.GetText(3, 1), "P");
    s.CSCmdBtn1[1].click();  // 全On
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_FALSE(hasLine(pages[0], 15200, 19300, 25500, 2700));
    EXPECT_NE(text(pages[0], "北-(県) 5"), nullptr);
}

TEST_F(CaseCardScreen, IndustrialCardsPrintAPageEachAndTheCaseTabPrintsTheIndustrialKind) {
    // 1003 (工業地) adopts card P and the unknown card Q on its page SO_07.
    Sou_jirei::CreateK02Database(inFile("SO_K02.MDB"));
    dao::Database::open(inFile("SO_K02.MDB"))
        .execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号) VALUES ('P', 1, 1, '工-', 5)");
    {
        auto db = page("SO_07");
        db.execute("INSERT INTO 主テーブル (標準地番号) VALUES ('1003')");
        for (const auto& [n, v] : std::vector<std::pair<int, std::string>>{{1, "P"}, {19, "Q"}})
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('1003', 1, ?, ?)", {double(n), v});
        for (const auto& [n, v] : std::vector<std::pair<int, double>>{{1, 1}, {26, 2}})
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('1003', 1, ?, ?)", {double(n), v});
    }
    land(5, "1005", 1, 1);
    adopt("SO_03", "1005", 1, "V", 1);
    auto& s = screen();
    const int e = rowOf(s, "1003");
    s.vaSpread1.clickCell(19, e);
    ASSERT_EQ(s.vaSpread1.GetText(19, e), "1");
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(pages.size(), 1u);  // the missing card adds no page
    EXPECT_TRUE(hasRect(pages[0], 4200 - 350, 2700, 4200 + 350, 3150));  // 公示地 boxed
    EXPECT_NE(text(pages[0], "工- 5"), nullptr);
    EXPECT_NE(text(pages[0], "1003"), nullptr);
    const auto& rows = SO_KEISAN::CheckMessages().SSErr_Mess;
    ASSERT_EQ(rows.MaxRows(), 1);
    EXPECT_EQ(rows.GetText(1, 1), "[1003] で採用している、Q－2の事例が、公基カードの中に存在しません。確認をしてください！");

    // Duplex counts the one page printed: its blank back comes before the next land.
    pages.clear();
    s.SSCheck10.setChecked(true);
    s.vaSpread1.clickCell(7, rowOf(s, "1005"));
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_NE(text(pages[0], "工- 5"), nullptr);
    EXPECT_TRUE(pages[1].commands.empty() || text(pages[1], "工- 5") == nullptr);
    EXPECT_EQ(sheetHeads(), (std::vector<std::string>{"", "", "ａ"}));
    s.SSCheck10.setChecked(false);

    // The case tab's industrial kind: one AS-4-2 page per card, headed by the adopting lands.
    pages.clear();
    s.SSCommand1[1].click();
    s.Combo1.choose(2);
    ASSERT_EQ(s.Combo1.text(), "(一般)公示地・基準地カード(工業地)");
    s.CSCmdBtn1[4].click();
    ASSERT_EQ(s.vaSpread2.MaxRows(), 1);
    EXPECT_EQ(s.vaSpread2.GetText(3, 1), "P");
    s.CSCmdBtn1[1].click();  // 全On
    EXPECT_EQ(s.vaSpread2.GetText(SO_PRN_02::kCaseMark, 1), "1");
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(hasRect(pages[0], 4200 - 350, 2700, 4200 + 350, 3150));
    EXPECT_NE(text(pages[0], "工- 5"), nullptr);
}

// The case card print's check is found on its cards: each box of the lands' cards the sheets write,
// left blank, is named before anything goes out, under the land.
TEST_F(CaseCardScreen, EachBoxTheCardsWriteIsNamedWhenItWouldPrintBlank) {
    adopt("SO_03", "1001", 1, "L", 2);
    adopt("SO_03", "1001", 2, "V", 1);
    auto& s = screen();
    s.vaSpread1.clickCell(7, rowOf(s, "1001"));
    s.vaSpread1.clickCell(8, rowOf(s, "1001"));
    print_check::expectEveryWrittenBlankNamed([&] {
        testsupport::CheckList checkList;
        testsupport::answerCheckList(ui, checkList, s.name(), true);
        s.SSActiveToolBars1.run("ID_プレビュー");  // stopped at the list
        return checkList.lines;
    });
    EXPECT_TRUE(pages.empty());
    EXPECT_TRUE(ui.pending().empty());
}

// A case gone from its master is named before anything goes out or a file is asked for: 中止 writes
// nothing and the printer keeps every mark; このまま出力 prints the cards that are there and the list
// does not come again after the output.
TEST_F(CaseCardScreen, ADeletedCaseIsNamedBeforeAnythingGoesOut) {
    adopt("SO_03", "1001", 1, "Q", 9);  // a case the master does not hold
    adopt("SO_03", "1001", 2, "V", 1);
    auto& s = screen();
    s.vaSpread1.clickCell(7, rowOf(s, "1001"));
    s.vaSpread1.clickCell(8, rowOf(s, "1001"));
    const std::string gone = "[1001] で採用している、Q－9の事例が、取引事例マスタの中に存在しません。";
    testsupport::CheckList stopped;
    testsupport::answerCheckList(ui, stopped, s.name(), true);
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_NE(stopped.listed().find(gone), std::string::npos) << stopped.listed();
    EXPECT_TRUE(pages.empty());
    EXPECT_EQ(s.vaSpread1.GetText(7, rowOf(s, "1001")), "1");
    EXPECT_EQ(s.vaSpread1.GetText(8, rowOf(s, "1001")), "1");
    listGoesOn();
    s.SSActiveToolBars1.run("ID_プレビュー");
    EXPECT_EQ(checks.shown, 1);
    EXPECT_NE(checks.listed().find(gone), std::string::npos) << checks.listed();
    EXPECT_EQ(sheetHeads(), std::vector<std::string>{"ｂ"});
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(CaseCardScreen, TheMainMenuFindsTheScreen) {
    EXPECT_TRUE(SOU_SOUZO::IsWindowBuilt("SO_PRN_02"));
}

}  // namespace
