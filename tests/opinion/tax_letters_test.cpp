// The cover letter, the statement of grounds with its pages and other layouts, the surveys and the
// grounds of leasehold ratios, driven through the headless forms: opened from the document
// navigation as the menu opens them, filled, paged, saved, reopened; and the faults of their pages.
#include <gtest/gtest.h>

#include <chrono>

#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "opinion/SO_OPT_01.h"
#include "opinion/SO_OPT_06.h"
#include "opinion/SO_OPT_12.h"
#include "opinion/SO_OPT_13.h"
#include "platform/dao/database.h"
#include "store/navigation.h"
#include "store/page_values.h"
#include "tax_documents_fixture.h"

using namespace opinion_testing;

namespace {

class TaxLetters : public TaxDocumentFixture {
protected:
    // Opens document `code` as the main menu's buttons and the document lists do.
    template <class T>
    T& open(int code) {
        auto& o = core::openFile();
        o.PageJumpTarget = static_cast<std::int16_t>(code);
        o.PageJumpPending = 1;
        SOU_SOUZO::NavigateTaxOfficeDocuments();
        forms::Form* f = forms::activeForm();
        EXPECT_NE(f, nullptr);
        return *static_cast<T*>(f);
    }
    void leave(opinion::TaxOfficeDocument& d) { d.SSActiveToolBars1.run("ID_戻る"); }
    std::string repeat(const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    }
    void titleFields(const std::map<std::string, dao::Variant>& fields) {
        dao::Database db = dao::Database::open(path("SO_01.MDB"));
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {dao::Variant(1.0)});
        head.Edit();
        for (const auto& [k, v] : fields) head[k] = v;
        head.Update();
    }
};

TEST_F(TaxLetters, CoverLetterTotalsAddresseeModesAndReopen) {
    titleFields({{"担当部署1", dao::Variant(std::string("東京国税局"))},
                 {"担当部署2", dao::Variant(std::string("資産評価官"))},
                 {"番号", dao::Variant(2.0)},
                 {"評価員番号", dao::Variant(std::string("第12345号"))},
                 {"名称１", dao::Variant(std::string("鑑定事務所"))}});
    auto& w = open<opinion::SO_OPT_01>(1);
    EXPECT_EQ(w.name(), "SO_OPT_01");
    EXPECT_EQ(w.ImText1[7].text(), "鑑定評価等送付書");
    EXPECT_EQ(w.Combo1[0].text(), "様");
    EXPECT_EQ(w.ImText2[0].text(), "東京国税局");
    EXPECT_EQ(w.ImText2[7].text(), "令和");
    EXPECT_EQ(w.ImNumber2[0].value(), 7);
    EXPECT_EQ(w.Label1[11].caption(), "登　録　番　号");
    EXPECT_TRUE(w.SSPanelAtena[0].visible());
    EXPECT_FALSE(w.ImText1[4].visible());
    w.ImNumber1[3].type("1");
    w.ImNumber1[4].type("2");
    w.ImNumber1[5].type("3");
    EXPECT_EQ(w.ImNumber1[6].value(), 6);
    w.ImNumber1[4].type("");
    EXPECT_EQ(w.ImNumber1[6].value(), 4);
    w.ImNumber1[4].type("2");
    w.ImNumber1[7].type("10");
    w.ImNumber1[9].type("5");
    EXPECT_EQ(w.ImNumber1[10].value(), 15);
    // The year box fills the current era year on a double-click only while empty.
    w.ImNumber1[0].dblClick();
    EXPECT_GT(w.ImNumber1[0].value(), 0);
    w.ImNumber1[0].setValue(6.0);
    w.ImNumber1[0].dblClick();
    EXPECT_EQ(w.ImNumber1[0].value(), 6);
    w.Check1[1].click();
    w.Check1[4].click();
    w.ImText1[1].setText("標準地位置図");
    // Typed addressee.
    w.Check1[5].click();
    EXPECT_FALSE(w.SSPanelAtena[0].visible());
    EXPECT_TRUE(w.ImText1[4].visible());
    w.ImText1[4].setText("麹町税務署長");
    w.Combo1[0].setText("殿");
    // Title editing: editable after タイトル編集, resting again when the box is left.
    EXPECT_TRUE(w.ImText1[7].locked());
    w.CSCmdBtn2[0].click();
    EXPECT_FALSE(w.ImText1[7].locked());
    w.ImText1[7].setText("鑑定評価書等送付書");
    w.CSCmdBtn2[1].click();
    EXPECT_TRUE(w.ImText1[7].locked());
    leave(w);
    EXPECT_GE(menuShown, 1);

    auto& again = open<opinion::SO_OPT_01>(1);
    EXPECT_EQ(again.ImNumber1[6].value(), 6);
    EXPECT_EQ(again.ImNumber1[10].value(), 15);
    EXPECT_EQ(again.ImNumber1[0].value(), 6);
    EXPECT_TRUE(again.Check1[1].checked());
    EXPECT_FALSE(again.Check1[0].checked());
    EXPECT_TRUE(again.Check1[5].checked());
    EXPECT_TRUE(again.ImText1[4].visible());
    EXPECT_EQ(again.ImText1[4].text(), "麹町税務署長");
    EXPECT_EQ(again.Combo1[0].text(), "殿");
    EXPECT_EQ(again.ImText1[1].text(), "標準地位置図");
    EXPECT_EQ(again.ImText1[7].text(), "鑑定評価書等送付書");
    // An emptied title comes back as the default.
    again.ImText1[7].setText("");
    leave(again);
    auto& third = open<opinion::SO_OPT_01>(1);
    EXPECT_EQ(third.ImText1[7].text(), "鑑定評価等送付書");
    leave(third);
}

// Part of the statement's page arithmetic over its cases; the rate combinations by rule.
TEST_F(TaxLetters, StatementPageArithmetic) {
    auto& w = open<opinion::SO_OPT_12>(5);
    EXPECT_EQ(w.ImText1[3].text(), "令和");
    EXPECT_EQ(w.ImNumber1[5].value(), 7);
    EXPECT_EQ(w.ImText1[2].text(), "鑑定　太郎");
    EXPECT_TRUE(w.Option1[0].value());
    EXPECT_TRUE(w.Option1[3].value());
    auto set = [&](int i, double v) { w.ImNumber1[i].setValue(v); };
    // No opinion price, no guide: nothing stands under 予想売買価格 (no lone 0).
    w.KEISAN();
    EXPECT_EQ(w.lblYoso.caption(), "");
    set(0, 300000);
    set(1, 5.0);
    set(2, 2.0);
    w.KEISAN();
    EXPECT_DOUBLE_EQ(w.ImNumber1[13].value(), 7.1);
    EXPECT_EQ(w.lblYoso.caption(), "321,300");
    set(2, 0);
    w.KEISAN();
    EXPECT_DOUBLE_EQ(w.ImNumber1[13].value(), 5.0);
    // Percentage form.
    w.Option1[2].click();
    set(1, 105);
    set(2, 102);
    w.KEISAN();
    EXPECT_DOUBLE_EQ(w.ImNumber1[13].value(), 107.1);
    w.Option1[3].click();
    // Time breakdown by 和 and by 積整.
    set(12, 250000);
    set(8, 3.0);
    set(9, 2.0);
    w.KEISAN();
    EXPECT_DOUBLE_EQ(w.ImNumber1[10].value(), 5.0);
    EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), 105.0);
    w.Label2[0].setCaption("積整");
    w.KEISAN();
    EXPECT_DOUBLE_EQ(w.ImNumber1[10].value(), 5.0);
    w.Label2[0].setCaption("和");
    // 下期 adopted.
    set(9, 1.5);
    w.Option1[1].click();
    EXPECT_DOUBLE_EQ(w.ImNumber1[6].value(), 101.5);
    // Standardisation 5 and -3 by 和; regional items empty: 100.
    set(14, 5);
    set(24, -3);
    w.KEISAN();
    EXPECT_DOUBLE_EQ(w.ImNumber1[11].value(), 102.0);
    EXPECT_DOUBLE_EQ(w.ImNumber1[17].value(), 100.0);
    // 250000 × 1.015 × 100/102, rounded by the file's rules for prices.
    EXPECT_NEAR(w.ImNumber1[23].value(), 250000 * 1.015 * 100 / 102, 1000);
    // 公示価格等 0: no price, and the three grades back at 100.
    set(12, 0);
    w.KEISAN();
    EXPECT_EQ(w.ImNumber1[23].value(), 0);
    for (int i : {6, 11, 17}) EXPECT_EQ(w.ImNumber1[i].value(), 100) << i;
    // Combination rules on their own (rate and percentage form), with empty boxes left out.
    struct Case {
        const char* mode;
        bool percent;
        double a, b;
        double want;
    };
    for (const Case& c : {Case{"積小", false, 3.0, 2.0, 105.1}, Case{"和", false, 3.0, 2.0, 105}, Case{"積小", true, 103, 102, 105.1},
                          Case{"和", true, 103, 102, 105}, Case{"積整", false, 5.0, -2.0, 103},
                          Case{"和", true, 103, 0, 103}, Case{"積小", true, 0, 0, 100}, Case{"他", false, 1, 1, 0}}) {
        set(1, c.a);
        set(2, c.b);
        const double got = c.percent ? w.KEISAN_SO_OPT_12_Hendo(c.mode, 1, 2, -1, -1) : w.KEISAN_SO_OPT_12(c.mode, 1, 2, -1, -1);
        EXPECT_NEAR(got, c.want, 1e-9) << c.mode << " " << c.a << " " << c.b;
    }
    leave(w);
}

TEST_F(TaxLetters, CombinationCaptionsFollowTheFileSettings) {
    auto& s = core::fileSettings().Set01Options;
    s[0] = 1;  // 和 and 積(小数点) both: 積小
    s[2] = 1;
    s[4] = 1;  // 積(整数)
    auto& w = open<opinion::SO_OPT_12>(5);
    EXPECT_EQ(w.Label2[0].caption(), "積小");
    EXPECT_EQ(w.Label2[1].caption(), "積整");
    EXPECT_EQ(w.Label2[2].caption(), "和");
    leave(w);
}

TEST_F(TaxLetters, StatementOverFivePagesDeleteAndReopen) {
    auto& w = open<opinion::SO_OPT_12>(5);
    EXPECT_EQ(w.PageCount(), 1);
    // The commands work on the page the box shows: only they write it.
    EXPECT_TRUE(w.ImN1[0].locked());
    for (int p = 1; p <= 5; ++p) {
        if (p > 1) w.SSActiveToolBars1.run("ID_新規ページ");
        EXPECT_EQ(w.shownPage(), p);
        EXPECT_EQ(w.lblMax.caption(), "／ " + std::to_string(p) + " ページ");
        w.ImText1[7].setText("世田谷-" + std::to_string(p));
        w.ImNumber1[0].setValue(100000.0 * p);
        w.ImText1[0].setText("理由" + std::to_string(p));
    }
    // Next on the last page and previous on the first stay where they are.
    ui.answerMsgBox("最後のページです。", forms::vbOK);
    w.SSActiveToolBars1.run("ID_次へ");
    EXPECT_EQ(w.shownPage(), 5);
    for (int p = 4; p >= 1; --p) w.SSActiveToolBars1.run("ID_前へ");
    EXPECT_EQ(w.ImText1[7].text(), "世田谷-1");
    ui.answerMsgBox("最初のページです。", forms::vbOK);
    w.SSActiveToolBars1.run("ID_前へ");
    EXPECT_EQ(w.shownPage(), 1);
    leave(w);

    auto& again = open<opinion::SO_OPT_12>(5);
    EXPECT_EQ(again.PageCount(), 5);
    // The last page deleted: the new last page shows.
    for (int i = 0; i < 4; ++i) again.SSActiveToolBars1.run("ID_次へ");
    ui.answerMsgBox("[ 5 ]ページのデータを削除します。", forms::vbOK);
    again.SSActiveToolBars1.run("ID_ページ削除");
    EXPECT_EQ(again.shownPage(), 4);
    EXPECT_EQ(again.ImText1[7].text(), "世田谷-4");
    EXPECT_EQ(again.PageCount(), 4);
    for (int i = 0; i < 2; ++i) again.SSActiveToolBars1.run("ID_前へ");
    EXPECT_EQ(again.ImText1[7].text(), "世田谷-2");
    // Cancel keeps the page.
    ui.answerMsgBox("[ 2 ]ページのデータを削除します。", forms::vbCancel);
    again.SSActiveToolBars1.run("ID_ページ削除");
    EXPECT_EQ(again.PageCount(), 4);
    // Page 2 of 4: pages 3 and 4 become 2 and 3, the former page 3 shows.
    ui.answerMsgBox("[ 2 ]ページのデータを削除します。", forms::vbOK);
    again.SSActiveToolBars1.run("ID_ページ削除");
    EXPECT_EQ(again.PageCount(), 3);
    EXPECT_EQ(again.lblMax.caption(), "／ 3 ページ");
    EXPECT_EQ(again.shownPage(), 2);
    EXPECT_EQ(again.ImText1[7].text(), "世田谷-3");
    EXPECT_EQ(again.ImNumber1[0].value(), 300000);
    again.SSActiveToolBars1.run("ID_次へ");
    EXPECT_EQ(again.ImText1[7].text(), "世田谷-4");
    leave(again);
    dao::Database db = dao::Database::open(path("SO_OPT_12.MDB"));
    std::vector<double> pages;
    for (auto rs = db.openRecordset("SELECT 頁番号 FROM 主テーブル ORDER BY 頁番号"); !rs.Eof(); rs.MoveNext())
        pages.push_back(rs["頁番号"].toDouble());
    EXPECT_EQ(pages, (std::vector<double>{1, 2, 3}));
    auto memo = db.openRecordset("SELECT 値 FROM メモテーブル WHERE 頁番号 = 3 AND 値番号 = 0");
    EXPECT_EQ(memo["値"].toText(), "理由4");
}

TEST_F(TaxLetters, DeletingTheOnlyPageClearsIt) {
    auto& w = open<opinion::SO_OPT_13>(26);
    w.ImText1[0].setText("世田谷-1");
    ui.answerMsgBox("[ 1 ]ページのデータを削除します。", forms::vbOK);
    w.SSActiveToolBars1.run("ID_ページ削除");
    EXPECT_EQ(w.ImText1[0].text(), "");
    EXPECT_EQ(w.PageCount(), 1);
    // A page added and deleted before it was saved removes no rows and shows the page before.
    w.ImText1[0].setText("世田谷-1");
    w.SSActiveToolBars1.run("ID_新規ページ");
    ui.answerMsgBox("[ 2 ]ページのデータを削除します。", forms::vbOK);
    w.SSActiveToolBars1.run("ID_ページ削除");
    EXPECT_EQ(w.PageCount(), 1);
    EXPECT_EQ(w.ImText1[0].text(), "世田谷-1");
    leave(w);
}

// A delete that fails part-way leaves every page as it was: no gap, no page number twice.
TEST_F(TaxLetters, AFailedDeleteChangesNoPage) {
    auto& w = open<opinion::SO_OPT_13>(26);
    for (int p = 1; p <= 3; ++p) {
        if (p > 1) w.SSActiveToolBars1.run("ID_新規ページ");
        w.ImText1[0].setText("No" + std::to_string(p));
        w.ImText1[1].setText("根拠" + std::to_string(p));
    }
    w.SSActiveToolBars1.run("ID_前へ");
    {
        dao::Database db = dao::Database::open(path("SO_OPT_13.MDB"));
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON メモテーブル BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    ui.answerMsgBox("[ 2 ]ページのデータを削除します。", forms::vbOK);
    ui.answerMsgBox("ページを削除できません。", forms::vbOK);
    w.SSActiveToolBars1.run("ID_ページ削除");
    EXPECT_EQ(w.PageCount(), 3);
    EXPECT_EQ(w.ImText1[0].text(), "No2");
    dao::Database db = dao::Database::open(path("SO_OPT_13.MDB"));
    db.execute("DROP TRIGGER refuse");
    for (int p = 1; p <= 3; ++p) {
        auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 頁番号 = ? AND 値番号 = 0", {dao::Variant(double(p))});
        ASSERT_FALSE(rs.Eof()) << p;
        EXPECT_EQ(rs["値"].toText(), "No" + std::to_string(p));
    }
    leave(w);
}

// A save that fails part-way stores nothing of the page and keeps the window open with its values.
TEST_F(TaxLetters, AFailedSaveStoresNothingAndKeepsTheWindow) {
    auto& w = open<opinion::SO_OPT_01>(1);
    w.ImNumber1[3].setValue(4.0);
    w.Check1[0].setValue(1);
    {
        dao::Database db = dao::Database::open(path("SO_OPT_01.MDB"));
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON チェックテーブル BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    ui.answerMsgBox("SO_OPT_01.MDB に保存できません。", forms::vbOK);
    leave(w);
    EXPECT_TRUE(w.isLoaded());
    {
        dao::Database db = dao::Database::open(path("SO_OPT_01.MDB"));
        EXPECT_TRUE(db.openRecordset("SELECT * FROM 実数テーブル").Eof());
        db.execute("DROP TRIGGER refuse");
    }
    EXPECT_EQ(w.ImNumber1[3].value(), 4);
    leave(w);
    auto& again = open<opinion::SO_OPT_01>(1);
    EXPECT_EQ(again.ImNumber1[3].value(), 4);
    EXPECT_TRUE(again.Check1[0].checked());
    leave(again);
}

// Long texts come back whole: a text as long as its box takes keeps its end.
TEST_F(TaxLetters, LongTextsKeepTheirEnd) {
    // As many full-width characters as the box takes, the last one 終.
    auto longest = [this](const forms::TextBox& box) { return repeat("地", box.maxLength() / 2 - 1) + "終"; };
    auto& w = open<opinion::SO_OPT_12>(5);
    const std::string text = longest(w.ImText1[0]);
    w.ImText1[0].setText(text);
    EXPECT_EQ(w.ImText1[0].text(), text);
    leave(w);
    auto& again = open<opinion::SO_OPT_12>(5);
    EXPECT_EQ(again.ImText1[0].text(), text);
    leave(again);
    auto& survey = open<opinion::SO_OPT_07>(7);
    const std::string text7 = longest(survey.ImText1[6]);
    survey.ImText1[6].setText(text7);
    EXPECT_EQ(survey.ImText1[6].text(), text7);
    leave(survey);
    auto& s2 = open<opinion::SO_OPT_07>(7);
    EXPECT_EQ(s2.ImText1[6].text(), text7);
    leave(s2);
}

TEST_F(TaxLetters, LayoutsOpenOverTheStatementAndKeepItsEdits) {
    auto& w = open<opinion::SO_OPT_12>(5);
    w.SSActiveToolBars1.run("ID_新規ページ");
    w.ImText1[7].setText("未保存の番号");
    w.SSActiveToolBars1.run("ID_福岡書式");
    EXPECT_FALSE(w.isVisible());
    auto& fk = *static_cast<opinion::SO_OPT_09*>(forms::activeForm());
    ASSERT_EQ(fk.name(), "SO_OPT_09");
    EXPECT_TRUE(fk.Option3[0].value());
    for (int i : {6, 7, 9, 10, 14, 15, 17, 18}) EXPECT_EQ(fk.ImNumber1[i].value(), 1) << i;
    EXPECT_EQ(fk.ImText1[3].text(), "");
    fk.Option3[1].click();
    fk.ImText1[7].setText("世田谷-1");
    leave(fk);
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_09", "Option3", path("Kelmar.ini")), "1");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.shownPage(), 2);
    EXPECT_EQ(w.ImText1[7].text(), "未保存の番号");
    w.SSActiveToolBars1.run("ID_旧書式");
    auto& old = *static_cast<opinion::SO_OPT_05*>(forms::activeForm());
    ASSERT_EQ(old.name(), "SO_OPT_05");
    old.ImNumber1[0].setValue(512.5);
    old.ImNumber1[2].setFocus();
    old.ImNumber1[2].pressKey(13);
    EXPECT_TRUE(old.ImText1[0].hasFocus());
    leave(old);
    EXPECT_TRUE(w.isVisible());
    leave(w);
}

// Closing everything (the program or the file) while a layout is open keeps the hidden page.
TEST_F(TaxLetters, ClosingEverythingKeepsTheHiddenStatementPage) {
    auto& w = open<opinion::SO_OPT_12>(5);
    w.ImText1[7].setText("隠れた頁");
    w.SSActiveToolBars1.run("ID_旧書式");
    EXPECT_TRUE(SOU_SOUZO::CloseAllWindows());
    dao::Database db = dao::Database::open(path("SO_OPT_12.MDB"));
    auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 頁番号 = 1 AND 値番号 = 7");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["値"].toText(), "隠れた頁");
}

// A layout opened without its statement (the menu's document list) ends at the menu.
TEST_F(TaxLetters, ALayoutOpenedAloneEndsAtTheMenu) {
    forms::Form* f = SOU_SOUZO::OpenWindow("SO_OPT_05");
    ASSERT_NE(f, nullptr);
    f->Show();
    const int menus = menuShown;
    leave(*static_cast<opinion::SO_OPT_05*>(f));
    EXPECT_EQ(menuShown, menus + 1);
    for (forms::Form* g : forms::loadedForms()) EXPECT_NE(g->name(), "SO_OPT_12");
}

TEST_F(TaxLetters, LeaseholdSurveyPagesSwitchAndKeep) {
    auto& w = open<opinion::SO_OPT_07>(7);
    EXPECT_EQ(w.shownPage(), 1);
    w.ImText1[0].setText("世田谷-1");
    w.ImText1[1].setText("世田谷区三軒茶屋1丁目");
    w.ImNumber1[0].setValue(60.0);
    w.SSPanelPage[2].click();
    EXPECT_EQ(w.shownPage(), 2);
    EXPECT_EQ(w.ImText1[0].text(), "");
    EXPECT_EQ(w.SSPanelPage[2].backColor(), 0x80FF);
    w.ImText1[2].setText("世田谷5-1");
    w.SSPanelPage[3].click();
    w.ImText1[4].setText("世田谷9-1");
    w.SSPanelPage[1].click();
    EXPECT_EQ(w.ImText1[0].text(), "世田谷-1");
    EXPECT_EQ(w.ImNumber1[0].value(), 60);
    w.SSPanelPage[3].click();
    w.ImText1[5].setText("閉じる時の頁");
    leave(w);
    auto& again = open<opinion::SO_OPT_07>(7);
    EXPECT_EQ(again.ImText1[0].text(), "世田谷-1");
    again.SSPanelPage[2].click();
    EXPECT_EQ(again.ImText1[2].text(), "世田谷5-1");
    again.SSPanelPage[3].click();
    EXPECT_EQ(again.ImText1[5].text(), "閉じる時の頁");
    leave(again);
}

// A pick from a text box's master list is written as the box takes it (trimmed; on the
// leasehold-ratio survey's places only without its trailing blanks) and leaves the focus where the
// box sends it.
TEST_F(TaxLetters, APickFromAMasterListIsWrittenAsItsBoxTakesIt) {
    struct Case {
        int code, box;
        std::string picked, written, focus;
        int focusIndex;
    };
    const Case cases[] = {
        {1, 0, " 令和 ", "令和", "ImNumber1", 0},
        {1, 2, "　鑑定評価書確認書 ", "鑑定評価書確認書", "ImText1", 2},
        {7, 1, " 世田谷区三軒茶屋１丁目  ", " 世田谷区三軒茶屋１丁目", "ImText1", 1},
        {7, 5, "世田谷区太子堂 ", "世田谷区太子堂", "ImText1", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + "/" + std::to_string(c.box));
        auto& w = open<opinion::TaxOfficeDocument>(c.code);
        w.ImText1[c.box].setFocus();
        EXPECT_EQ(w.ListTargetIndex, c.box);
        w.pr_fmListBox_ListEnter(c.picked);
        EXPECT_EQ(w.ImText1[c.box].text(), c.written);
        const forms::Control* focused = w.activeControl();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused->name(), c.focus);
        EXPECT_EQ(focused->index(), c.focusIndex);
        leave(w);
    }
}

TEST_F(TaxLetters, TrendSurveyKeepsItsTextsInTheMemoTable) {
    auto& w = open<opinion::SO_OPT_06>(6);
    for (int i = 0; i <= 5; ++i) w.ImText1[i].setText("動向" + std::to_string(i));
    leave(w);
    dao::Database db = dao::Database::open(path("SO_OPT_06.MDB"));
    EXPECT_TRUE(db.openRecordset("SELECT * FROM 文字テーブル").Eof());
    auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM メモテーブル WHERE 頁番号 = 1");
    EXPECT_EQ(rs["n"].toDouble(), 6);
    auto& again = open<opinion::SO_OPT_06>(6);
    EXPECT_EQ(again.ImText1[5].text(), "動向5");
    leave(again);
}

// Empty or zero boxes in the page calculation count as no change: no division by zero.
TEST_F(TaxLetters, EmptyBoxesInThePageCalculation) {
    auto& w = open<opinion::SO_OPT_12>(5);
    w.ImNumber1[12].setValue(250000.0);
    for (int i : {6, 11, 17}) w.ImNumber1[i].setValue(0.0);
    w.KEISAN();
    EXPECT_DOUBLE_EQ(w.ImNumber1[23].value(), 250000);
    w.ImNumber1[14].setValue(-100.0);  // standardisation 0 → taken as 1
    w.KEISAN();
    EXPECT_DOUBLE_EQ(w.ImNumber1[11].value(), 0);
    EXPECT_DOUBLE_EQ(w.ImNumber1[23].value(), 250000);
    leave(w);
}

TEST_F(TaxLetters, StatementDates) {
    EXPECT_EQ(opinion::StatementDate("", 5, 1, 1, true), "");
    EXPECT_EQ(opinion::StatementDate("令和", 5, 1, 1, true), "令和 5年 1月 1日");
    EXPECT_EQ(opinion::StatementDate("平成", 31, 4, 30, true), "平成31年 4月30日");
    EXPECT_EQ(opinion::StatementDate("令和", 1, 1, 1, true), "令和 元年 1月 1日");
    EXPECT_EQ(opinion::StatementDate("令和", 1, 1, 1, false), "令和 1年 1月 1日");
}

TEST_F(TaxLetters, StatementTitlePageOccupation) {
    struct Case {
        double qualification;
        const char* want;
    };
    for (const Case& c : {Case{3, "不動産鑑定士"}, Case{2, "不動産鑑定士（補）"}, Case{1, ""}}) {
        titleFields({{"不動産鑑定士", dao::Variant(c.qualification)}});
        auto& w = open<opinion::SO_OPT_12>(5);
        EXPECT_EQ(w.ImText1[5].text(), c.want);
        EXPECT_EQ(w.ImNumber1[4].value(), 1);
        EXPECT_EQ(w.ImNumber1[3].value(), 1);
        w.SkipSaveOnUnload = true;
        leave(w);
    }
}

}  // namespace
