// The registry screen on the headless backend: registering and loading lands, what is refused, the
// tools on marked lands (deletion, renumbering, copying, issue numbers, bulk dates) and the
// deletion of lands from every database of the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <map>
#include <vector>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "masters/prefecture_masters.h"
#include "masters/ui/frmListBox_KAN.h"
#include "store/aux_databases.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/registry.h"
#include "store/ui/FrmNo.h"
#include "store/ui/SO_02.h"
#include "store/ui/SO_DATE.h"
#include "store/ui/land_deletion.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"
#include "support/valuation_file.h"

namespace fs = std::filesystem;

namespace {

class RegistryScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::openValuationFileTwo(dir);
    }
    void TearDown() override { core::resetContext(); }

    SO_02& open() {
        auto& s = ui.load<SO_02>();
        s.Show();
        return s;
    }

    // Types a number into the number box and presses Enter; a new number is answered OK.
    void enter(SO_02& s, const std::string& number, bool isNew = true) {
        if (isNew) ui.answerMsgBox("の標準地は存在しません", forms::vbOK);
        s.ImText1[0].setText(number);
        s.ImText1[0].pressEnter();
    }

    dao::Database registry() { return dao::Database::open(SOU_SOUZO::RegistryPath()); }

    std::map<std::string, double> head(const std::string& land) {
        dao::Database db = registry();
        auto rs = db.openRecordset("SELECT 整理番号, 宅地区分, 借地権, 利害関係 FROM 主テーブル WHERE 標準地番号 = ?", {land});
        if (rs.Eof()) return {};
        return {{"整理番号", rs[0].toDouble()}, {"宅地区分", rs[1].toDouble()}, {"借地権", rs[2].toDouble()},
                {"利害関係", rs[3].toDouble()}};
    }
    std::string text(const std::string& land, int n) {
        dao::Database db = registry();
        auto rs = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                   {land, double(n)});
        return rs.Eof() ? "<none>" : rs[0].toText();
    }
    double number(const std::string& land, int n) {
        dao::Database db = registry();
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                   {land, double(n)});
        return rs.Eof() ? -1 : rs[0].toDouble();
    }
    int rowOf(SO_02& s, const std::string& land) {
        for (int r = 1; r <= s.vaSpread1.MaxRows(); ++r)
            if (s.vaSpread1.GetText(3, r) == land) return r;
        return 0;
    }
    void mark(SO_02& s, const std::string& land) { s.vaSpread1.clickCell(1, rowOf(s, land)); }

    // Three lands of different kinds and leasehold modes, saved through the screen.
    void registerThree(SO_02& s) {
        enter(s, "住-1");
        s.SSOption1[0].click();
        s.SSOption2[1].click();
        s.ImText1[1].setText("東京都千代田区一番町1");
        s.ImNumber1[1].setValue(165.5);
        s.ImText1[4].setText("令和");
        s.ImNumber1[2].setValue(7);
        s.ImNumber1[3].setValue(1);
        s.ImNumber1[4].setValue(1);
        enter(s, "商-1");
        s.SSOption1[1].click();
        s.SSOption2[0].click();
        s.ImText1[1].setText("東京都中央区銀座1");
        enter(s, "ゴ-1");
        s.SSOption1[5].click();
        s.SSOption2[1].click();
        s.SSOption3[1].click();
        s.ImText1[8].setText("顧問");
        s.SSActiveToolBars1.run("ID_標準地保存");
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(RegistryScreen, LandsAreRegisteredListedAndLoadedBack) {
    auto& s = open();
    ASSERT_TRUE(fs::exists(SOU_SOUZO::RegistryPath()));
    EXPECT_EQ(s.vaSpread1.MaxRows(), 0);
    EXPECT_TRUE(s.SSOption1[0].value());
    EXPECT_TRUE(s.SSOption2[1].value());
    registerThree(s);

    ASSERT_EQ(s.vaSpread1.MaxRows(), 3);
    EXPECT_EQ(s.vaSpread1.GetText(3, 1), "住-1");
    EXPECT_EQ(s.vaSpread1.GetText(4, 2), "商業地");
    EXPECT_EQ(s.vaSpread1.GetText(9, 2), "Ａ");
    EXPECT_EQ(s.vaSpread1.GetText(4, 3), "ゴルフ");
    EXPECT_EQ(s.vaSpread1.GetText(7, 1), "165.5");
    EXPECT_EQ(s.vaSpread1.GetText(7, 2), "165.5") << "a new land starts from the land shown before";
    EXPECT_EQ(s.vaSpread1.GetText(15, 1), "7");
    EXPECT_EQ(s.vaSpread1.GetText(12, 1), "") << "zero shows as an empty cell";
    EXPECT_EQ(head("住-1"), (std::map<std::string, double>{{"整理番号", 1}, {"宅地区分", 1}, {"借地権", 2}, {"利害関係", 0}}));
    EXPECT_EQ(head("商-1")["宅地区分"], 2);
    EXPECT_EQ(head("商-1")["借地権"], 1);
    EXPECT_EQ(head("ゴ-1")["整理番号"], 3);
    EXPECT_EQ(head("ゴ-1")["利害関係"], 1);
    EXPECT_EQ(text("ゴ-1", 8), "顧問");
    EXPECT_EQ(number("住-1", 2), 7);
    EXPECT_EQ(text("住-1", 14), "") << "every value row is written";
    EXPECT_EQ(number("住-1", 13), 0);

    // A click in the list saves the loaded land and loads the clicked one.
    s.ImText1[3].setText("所有者");
    s.vaSpread1.clickCell(5, 1);
    EXPECT_EQ(s.LoadedLandNumber(), "住-1");
    EXPECT_EQ(text("ゴ-1", 3), "所有者");
    EXPECT_EQ(s.ImText1[1].text(), "東京都千代田区一番町1");
    EXPECT_EQ(s.ImNumber1[1].value(), 165.5);
    EXPECT_TRUE(s.SSOption3[0].value());

    // A new number answered Cancel keeps only the number; the next 整理番号 is offered.
    ui.answerMsgBox("の標準地は存在しません", forms::vbCancel);
    s.ImText1[0].setText("新-9");
    s.ImText1[0].pressEnter();
    EXPECT_EQ(s.ImText1[1].text(), "");
    EXPECT_EQ(s.ImNumber1[0].value(), 4);
    EXPECT_TRUE(s.SSOption1[0].value());
    EXPECT_TRUE(head("新-9").empty()) << "nothing is written before the next save";

    // Closing goes back through the navigation; the land answered ｷｬﾝｾﾙ and left as it was
    // emptied is not registered.
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(head("新-9").empty());
}

TEST_F(RegistryScreen, StoredKindAndLeaseholdOutsideTheChoicesAreKept) {
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権, 利害関係) VALUES (1, 'A', 0, 0, 0)");
        db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権, 利害関係) VALUES (2, 'B', 7, 2, 0)");
    }
    auto& s = open();
    EXPECT_EQ(s.vaSpread1.GetText(4, 1), "");
    EXPECT_EQ(s.vaSpread1.GetText(9, 1), "");
    enter(s, "A", false);
    for (auto& o : s.SSOption1) EXPECT_FALSE(o.value());
    for (auto& o : s.SSOption2) EXPECT_FALSE(o.value());
    enter(s, "B", false);
    s.SSActiveToolBars1.run("ID_標準地保存");
    EXPECT_EQ(head("A")["宅地区分"], 0);
    EXPECT_EQ(head("A")["借地権"], 0);
    EXPECT_EQ(head("B")["宅地区分"], 7);
    // A choice the user makes is stored.
    s.SSOption1[2].click();
    s.SSActiveToolBars1.run("ID_標準地保存");
    EXPECT_EQ(head("B")["宅地区分"], 3);
}

TEST_F(RegistryScreen, BadInputIsRefusedAndNothingIsStored) {
    auto& s = open();
    enter(s, "1");
    s.SSActiveToolBars1.run("ID_標準地保存");
    struct Case {
        int era, year, month, day;
        const char* message;
    };
    for (const Case& c : {Case{6, 5, 6, 7, "発行年月日"}, Case{4, 2, 3, 4, "鑑定評価日"}, Case{7, 9, 10, 11, "実地調査日"}}) {
        s.ImText1[c.era].setText("平成");
        s.ImNumber1[c.year].setValue(3);
        s.ImNumber1[c.month].setValue(2);
        s.ImNumber1[c.day].setValue(30);
        ui.answerMsgBox(c.message, forms::vbOK);
        s.SSActiveToolBars1.run("ID_標準地保存");
        EXPECT_EQ(text("1", c.era), "") << c.message;
        // Moving to another land is refused too: the panel stays on the land.
        ui.answerMsgBox(c.message, forms::vbOK);
        s.ImText1[0].setText("2");
        s.ImText1[0].pressEnter();
        EXPECT_EQ(s.LoadedLandNumber(), "1");
        EXPECT_TRUE(head("2").empty());
        s.ImNumber1[c.day].setValue(28);
        s.SSActiveToolBars1.run("ID_標準地保存");
        EXPECT_EQ(number("1", c.day), 28);
    }
    // Quotes and wildcards are ordinary characters of a land number: stored and loaded back as typed,
    // never taken for a pattern ("C*" is not "C1").
    for (const char* odd : {"A'1", "B\"2", "C*", "D%", "E_1", "F?", "G[1]"}) {
        ui.answerMsgBox("の標準地は存在しません！このまま編集しますか？", forms::vbOK);
        s.ImText1[0].setText(odd);
        s.ImText1[0].pressEnter();
        EXPECT_EQ(s.LoadedLandNumber(), odd) << odd;
        s.SSActiveToolBars1.run("ID_標準地保存");
        EXPECT_FALSE(head(odd).empty()) << odd;
    }
    s.ImText1[0].setText("C*");
    s.ImText1[0].pressEnter();
    EXPECT_EQ(s.LoadedLandNumber(), "C*");
    EXPECT_TRUE(ui.pending().empty());
    // Over-long input is refused whole at what the field stores, and said.
    EXPECT_EQ(s.ImText1[0].maxLength(), 30);
    EXPECT_EQ(s.ImText1[5].maxLength(), 20);
    ui.answerMsgBox("この欄に入力できるのは全角10文字（半角20文字）までです。", forms::vbOK);
    EXPECT_FALSE(s.ImText1[5].type("１２３４５６７８９０１"));
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(s.ImText1[5].type("１２３４５６７８９０"));
}

// A date that does not exist is refused as it is typed, in each of the panel's three dates, not at
// 標準地保存 only: 令和7年2月30日, the month 13, the day 0, an era outside the list; each box says
// what it takes and keeps the typed text for correction, and the save waits for it.
TEST_F(RegistryScreen, ADateThatDoesNotExistIsRefusedAsItIsTyped) {
    auto& s = open();
    enter(s, "1");
    const std::string february = "この欄に入力できるのは1から28までです。\r\n令和7年2月は28日までです。";
    const std::string months = "この欄に入力できるのは1から12までです。";
    const std::string eras = "この欄に入力できるのは明治、大正、昭和、平成、令和です。";
    for (const int era : {6, 4, 7}) {
        const int year = era == 6 ? 5 : era == 4 ? 2 : 9;
        SCOPED_TRACE(era);
        s.ImText1[era].focus();
        s.ImText1[era].type("令和");
        EXPECT_TRUE(s.ImNumber1[year].type("7"));
        EXPECT_TRUE(s.ImNumber1[year + 1].type("2"));
        // A day its month lacks waits, without a word, while the month may still be put right.
        EXPECT_FALSE(s.ImNumber1[year + 2].type("30"));
        EXPECT_EQ(s.ImNumber1[year + 2].heldText().value_or(""), "30");
        // The save waits, saying it.
        ui.answerMsgBox(february, forms::vbOK);
        s.SSActiveToolBars1.run("ID_標準地保存");
        s.ImNumber1[year + 2].pressKey(forms::vbKeyEscape);
        ui.answerMsgBox(february, forms::vbOK);
        EXPECT_FALSE(s.ImNumber1[year + 2].type("0"));
        s.ImNumber1[year + 2].pressKey(forms::vbKeyEscape);
        ui.answerMsgBox(months, forms::vbOK);
        EXPECT_FALSE(s.ImNumber1[year + 1].type("13"));
        s.ImNumber1[year + 1].pressKey(forms::vbKeyEscape);
        s.ImText1[era].focus();
        s.ImText1[era].type("3");
        ui.answerMsgBox(eras, forms::vbOK);
        s.ImText1[era].pressEnter();
        s.ImText1[era].pressKey(forms::vbKeyEscape);
        EXPECT_EQ(s.ImText1[era].text(), "令和");
        EXPECT_TRUE(s.ImNumber1[year + 2].type("28"));
    }
    s.SSActiveToolBars1.run("ID_標準地保存");
    for (const int era : {6, 4, 7}) {
        const int year = era == 6 ? 5 : era == 4 ? 2 : 9;
        EXPECT_EQ(text("1", era), "令和");
        EXPECT_EQ(number("1", year + 1), 2);
        EXPECT_EQ(number("1", year + 2), 28);
    }
    EXPECT_TRUE(ui.pending().empty());
}

// A day outside its era (令和元年4月1日, 平成31年5月1日, 昭和64年1月8日) is refused as the date is left,
// in each of the three dates, with the era's first and last day; one stored so (brought in) is
// refused at 標準地保存 with the date and the era's days named.
TEST_F(RegistryScreen, ADayOutsideItsEraIsRefusedAsItIsTypedAndAtTheSave) {
    auto& s = open();
    enter(s, "1");
    struct Case {
        const char *era, *y, *m, *d;
        int refusedBy;  // 1 the month box, 2 the day box
        const char* said;
    };
    const Case cases[] = {
        {"令和", "1", "4", "1", 1, "令和元年4月はありません（令和は元年5月1日からです）。"},
        {"平成", "31", "5", "1", 1, "平成31年5月はありません（平成は元年1月8日から31年4月30日までです）。"},
        {"昭和", "64", "1", "8", 2, "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。"},
        {"平成", "1", "1", "7", 2, "平成元年1月7日はありません（平成は元年1月8日から31年4月30日までです）。"},
    };
    for (const int era : {6, 4, 7}) {
        const int year = era == 6 ? 5 : era == 4 ? 2 : 9;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(era) + c.said);
            for (int k = 0; k < 3; ++k) s.ImNumber1[year + k].setValue(0);
            s.ImText1[era].focus();
            s.ImText1[era].type(c.era);
            EXPECT_TRUE(s.ImNumber1[year].type(c.y));
            if (c.refusedBy == 2) EXPECT_TRUE(s.ImNumber1[year + 1].type(c.m));
            forms::NumberBox& box = s.ImNumber1[year + c.refusedBy];
            EXPECT_FALSE(box.type(c.refusedBy == 1 ? c.m : c.d));
            // Said as the date is left (for 利用者名): the focus comes back to the part.
            ui.answerMsgBox(c.said, forms::vbOK);
            s.ImText1[3].mouseClick();
            EXPECT_TRUE(box.hasFocus());
            box.pressKey(forms::vbKeyEscape);
        }
        s.ImNumber1[year].setValue(7);
        s.ImNumber1[year + 1].setValue(1);
        s.ImNumber1[year + 2].setValue(1);
    }
    s.SSActiveToolBars1.run("ID_標準地保存");
    EXPECT_EQ(number("1", 2), 7);
    EXPECT_EQ(number("1", 3), 1);
    // Stored so from elsewhere: the save names the date and the era's days.
    s.ImText1[4].setText("平成");
    s.ImNumber1[2].setValue(31);
    s.ImNumber1[3].setValue(5);
    s.ImNumber1[4].setValue(1);
    ui.answerMsgBox("鑑定評価日が正しくありません。\r\n平成31年5月1日はありません（平成は元年1月8日から31年4月30日までです）。",
                    forms::vbOK);
    s.SSActiveToolBars1.run("ID_標準地保存");
    EXPECT_EQ(number("1", 2), 7) << "nothing of it is stored";
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(RegistryScreen, DeletingMarkedLandsKeepsTheLoadedLandsEditsAndTakesTheirRemarks) {
    auto& s = open();
    registerThree(s);
    {
        dao::Database db = registry();
        db.execute("INSERT INTO メモテーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('商-1', 1, 1, '備考')");
    }
    // Nothing marked.
    ui.answerMsgBox("対象のデータに印をつけてください。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_標準地削除");
    // Cancel clears every mark.
    s.SSActiveToolBars1.run("ID_全ON");
    EXPECT_TRUE(s.marked(1) && s.marked(2) && s.marked(3));
    ui.answerMsgBox("削除しても良いですか？", forms::vbCancel);
    s.SSActiveToolBars1.run("ID_標準地削除");
    EXPECT_FALSE(s.marked(1) || s.marked(2) || s.marked(3));
    EXPECT_EQ(s.vaSpread1.MaxRows(), 3);

    // ゴ-1 is loaded with an unsaved edit; 商-1 goes.
    mark(s, "商-1");
    s.vaSpread1.clickCell(5, rowOf(s, "ゴ-1"));
    s.ImText1[3].setText("未保存の利用者");
    ui.answerMsgBox("削除しても良いですか？", forms::vbOK);
    s.SSActiveToolBars1.run("ID_標準地削除");
    EXPECT_EQ(s.vaSpread1.MaxRows(), 2);
    EXPECT_TRUE(head("商-1").empty());
    EXPECT_EQ(text("ゴ-1", 3), "未保存の利用者");
    EXPECT_EQ(s.LoadedLandNumber(), "");
    dao::Database db = registry();
    for (const char* table : {"実数テーブル", "文字テーブル", "メモテーブル"}) {
        auto rs = db.openRecordset(std::string("SELECT COUNT(*) FROM ") + table + " WHERE 標準地番号 = '商-1'");
        EXPECT_EQ(rs[0].toDouble(), 0) << table;
    }
}

TEST_F(RegistryScreen, RenumberingFollowsTheNumbersAsText) {
    auto& s = open();
    ui.answerMsgBox("自動的に割り付けても良いですか", forms::vbOK);
    ui.answerMsgBox("全部で、番まで番号を設定しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_整理番号自動割付");
    for (const char* n : {"2", "10", "1", "11"}) enter(s, n);
    ui.answerMsgBox("自動的に割り付けても良いですか", forms::vbOK);
    ui.answerMsgBox("全部で、4番まで番号を設定しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_整理番号自動割付");
    EXPECT_EQ(head("1")["整理番号"], 1);
    EXPECT_EQ(head("10")["整理番号"], 2);
    EXPECT_EQ(head("11")["整理番号"], 3);
    EXPECT_EQ(head("2")["整理番号"], 4);
    EXPECT_EQ(s.vaSpread1.GetText(3, 2), "10");
    EXPECT_EQ(s.LoadedLandNumber(), "");
}

TEST_F(RegistryScreen, CopyingGivesTheMarkedLandsTheSurveyAndDateItems) {
    auto& s = open();
    ui.answerMsgBox("宅地が読み込まれていません！", forms::vbOK);
    s.SSCommand1[0].click();
    registerThree(s);
    ui.answerMsgBox("『印』にﾁｪｯｸされていません。", forms::vbOK);
    s.SSCommand1[0].click();
    // Marking a row moves the list onto it (and loads that land): ゴ-1 is loaded again after.
    mark(s, "住-1");
    s.vaSpread1.clickCell(5, rowOf(s, "ゴ-1"));
    ASSERT_EQ(s.LoadedLandNumber(), "ゴ-1");
    s.ImText1[6].setText("令和");
    s.ImNumber1[5].setValue(7);
    s.ImText1[14].setText("鑑定太郎");
    ui.answerMsgBox("複写しても良いですか", forms::vbOK);
    ui.answerMsgBox("1件のデータに複写しました！", forms::vbOK);
    s.SSCommand1[0].click();
    EXPECT_EQ(text("住-1", 6), "令和");
    EXPECT_EQ(number("住-1", 5), 7);
    EXPECT_EQ(text("住-1", 14), "鑑定太郎");
    EXPECT_EQ(text("住-1", 8), "顧問");
    EXPECT_EQ(head("住-1")["利害関係"], 1);
    EXPECT_EQ(text("住-1", 1), "東京都千代田区一番町1") << "the location is not copied";
    EXPECT_EQ(head("住-1")["宅地区分"], 1);
    EXPECT_EQ(text("ゴ-1", 14), "鑑定太郎") << "the loaded land is saved first";
    EXPECT_TRUE(s.marked(rowOf(s, "住-1")));
}

TEST_F(RegistryScreen, IssueNumbersGoToTheMarkedLandsInListOrder) {
    auto& s = open();
    registerThree(s);
    ui.answerMsgBox("対象のデータに印をつけてください。", forms::vbOK);
    s.SSCommand1[12].click();
    mark(s, "住-1");
    mark(s, "ゴ-1");
    ui.onModal("FrmNo", [](forms::Form& f) {
        auto& d = static_cast<store::ui::FrmNo&>(f);
        // The defaults of a file without settings.
        EXPECT_EQ(d.ImNumber1[1].value(), 1);
        EXPECT_TRUE(d.Option1[0].value());
        EXPECT_EQ(d.TextPrev.text(), "0\r\n1\r\n2");
        d.ImText1[0].setText("東税");
        d.ImText1[1].setText("A-");
        d.ImNumber1[0].setValue(1);
        d.Option1[2].click();
        EXPECT_EQ(d.TextPrev.text(), "A-001\r\nA-002\r\nA-003");
        d.Check1[0].click();
        EXPECT_EQ(d.TextPrev.text(), "A-００１\r\nA-００２\r\nA-００３");
        d.Check1[0].click();
        d.CmdOK.click();
    });
    ui.answerMsgBox("番号を作成しても良いですか", forms::vbOK);
    s.SSCommand1[12].click();
    EXPECT_EQ(text("住-1", 9), "東税");
    EXPECT_EQ(text("住-1", 5), "A-001");
    EXPECT_EQ(text("ゴ-1", 5), "A-002");
    EXPECT_EQ(text("商-1", 5), "");
    EXPECT_FALSE(s.marked(rowOf(s, "住-1")));
    EXPECT_EQ(s.LoadedLandNumber(), "ゴ-1") << "the land loaded before is shown again";
    // The settings are kept in the file's Kelmar.ini.
    EXPECT_EQ(QvGlobal::ReadIni("FrmNo", "ImText1_01", dir.file("SOUZO/0002/Kelmar.ini")), "A-");
    EXPECT_EQ(QvGlobal::ReadIni("FrmNo", "Option1", dir.file("SOUZO/0002/Kelmar.ini")), "2");

    // The dialog takes a run whose number passes 20 bytes for a later land: the lands before it get
    // theirs, that land keeps its number and its mark, and the run says so after the loop.
    mark(s, "商-1");
    mark(s, "住-1");
    ui.onModal("FrmNo", [](forms::Form& f) {
        auto& d = static_cast<store::ui::FrmNo&>(f);
        d.ImText1[1].setText("ABCDEFGHIJKLMNOPQ");  // 17 bytes: 999 fits, 1000 does not
        d.Option1[0].click();
        d.ImNumber1[0].setValue(999);
        EXPECT_TRUE(d.LabelLen.visible());
        d.CmdOK.click();
        EXPECT_FALSE(d.isVisible());
    });
    ui.answerMsgBox("番号を作成しても良いですか", forms::vbOK);
    ui.answerMsgBox("文字数オーバーにより番号が作成されなかった宅地が存在します。", forms::vbOK);
    s.SSCommand1[12].click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(text("住-1", 5), "ABCDEFGHIJKLMNOPQ999");
    EXPECT_FALSE(s.marked(rowOf(s, "住-1")));
    EXPECT_EQ(text("商-1", 5), "");
    EXPECT_TRUE(s.marked(rowOf(s, "商-1")));
    EXPECT_EQ(s.LoadedLandNumber(), "住-1") << "the land loaded before (the last one clicked) is shown again";
}

TEST_F(RegistryScreen, FrmNoSamplesAndLengths) {
    auto& d = ui.load<store::ui::FrmNo>();
    struct Case {
        const char* fixed;
        double start, step;
        int digits;
        bool wide;
        const char* samples;
        bool over;
    };
    const Case cases[] = {
        {"", 0, 1, 0, false, "0\r\n1\r\n2", false},
        {"第", 5, 0, 0, false, "第5\r\n第5\r\n第5", false},
        {"A-", 1, 1, 2, false, "A-001\r\nA-002\r\nA-003", false},
        {"A-", 1, 1, 2, true, "A-００１\r\nA-００２\r\nA-００３", false},
        {"12345678901234567", 1, 1, 3, false, "123456789012345670001\r\n123456789012345670002\r\n123456789012345670003", true},
        {"X", 1234567, 1, 4, false, "X1234567\r\nX1234568\r\nX1234569", false},
    };
    for (const Case& c : cases) {
        d.ImText1[1].setText(c.fixed);
        d.ImNumber1[0].setValue(c.start);
        d.ImNumber1[1].setValue(c.step);
        d.Option1[c.digits].click();
        d.Check1[0].setValue(c.wide ? 1 : 0);
        EXPECT_EQ(d.TextPrev.text(), c.samples) << c.fixed;
        EXPECT_EQ(d.LabelLen.visible(), c.over) << c.fixed;
        d.HakkoNo2(2);
        EXPECT_EQ(d.OverMaxLength, c.over) << c.fixed;
    }
}

TEST_F(RegistryScreen, BulkDateChangeWritesTheCheckedItemsIntoTheMarkedLands) {
    auto& s = open();
    registerThree(s);
    ui.answerMsgBox("対象のデータに印をつけてください。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_日付一括変換");
    mark(s, "住-1");
    mark(s, "商-1");
    // Cancel changes nothing and keeps the marks.
    ui.onModal("SO_DATE", [](forms::Form& f) { static_cast<store::ui::SO_DATE&>(f).Command1[1].click(); });
    s.SSActiveToolBars1.run("ID_日付一括変換");
    EXPECT_TRUE(s.marked(rowOf(s, "住-1")));

    ui.onModal("SO_DATE", [this](forms::Form& f) {
        auto& d = static_cast<store::ui::SO_DATE&>(f);
        ui.answerMsgBox("変換する項目にﾁｪｯｸをしてください。", forms::vbOK);
        d.Command1[0].click();
        // The first part of the issue number ticks nothing; the second ticks its row.
        d.ImText1[7].type("東");
        EXPECT_EQ(d.HakkoNoFlg(), 0);
        d.ImText1[5].type("99");
        EXPECT_EQ(d.HakkoNoFlg(), 1);
        d.ImText1[0].type("令和");
        d.ImNumber1[0].type("7");
        d.ImNumber1[1].type("2");
        // 2月30日 is refused as the date is left; put there from code, OK refuses it.
        EXPECT_FALSE(d.ImNumber1[8].type("30"));
        ui.answerMsgBox("この欄に入力できるのは1から28までです。\r\n令和7年2月は28日までです。", forms::vbOK);
        d.ImNumber1[8].pressEnter();
        d.ImNumber1[8].pressKey(forms::vbKeyEscape);
        d.ImNumber1[8].setValue(30);
        EXPECT_EQ(d.JichiFlg(), 1);
        ui.answerMsgBox("実地調査日が正しくありません。", forms::vbOK);
        d.Command1[0].click();
        EXPECT_TRUE(d.isVisible());
        d.ImNumber1[8].setValue(3);
        ui.answerMsgBox("実地調査日 = 令和7年2月3日\r\n発行番号1 = 東\r\n発行番号2 = 99\r\n", forms::vbYes);
        d.Command1[0].click();
    });
    s.SSActiveToolBars1.run("ID_日付一括変換");
    for (const char* land : {"住-1", "商-1"}) {
        EXPECT_EQ(text(land, 7), "令和") << land;
        EXPECT_EQ(number(land, 9), 7) << land;
        EXPECT_EQ(number(land, 11), 3) << land;
        EXPECT_EQ(text(land, 9), "東") << land;
        EXPECT_EQ(text(land, 5), "99") << land;
        EXPECT_FALSE(s.marked(rowOf(s, land))) << land;
    }
    EXPECT_EQ(number("住-1", 2), 7) << "the appraisal date stays";
    EXPECT_EQ(text("ゴ-1", 5), "");
    EXPECT_EQ(s.LoadedLandNumber(), "商-1") << "the land loaded before is shown again";
}

namespace {

// A valuation file with pages, breakdown rows and a direct-method master for three lands.
void writeFileWideFixture(const testing_support::TempDir& dir) {
    auto path = [&](const char* f) { return store::valuationFilePath(f); };
    {
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_03", path("SO_03.MDB"));
        for (const char* l : {"住-1", "商-1", "ゴ-1"}) {
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 'x')", {std::string(l)});
            // What the user typed on the land, kept beside its rows.
            store::EntryRecord typed;
            typed.entered[store::BoxKey::text({1, 1})];
            store::WriteEntryRecord(db, l, typed);
        }
    }
    {
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_04", path("SO_04.MDB"));
        for (const char* l : {"住-1", "商-1"}) {
            db.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES (?, 1)", {std::string(l)});
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 'M')", {std::string(l)});
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)",
                       {std::string(l), std::string(l) == "住-1" ? 1.0 : 2.0});
        }
        db.execute("INSERT INTO 主テーブル (標準地番号, 算定方法) VALUES ('ゴ-1', 1)");
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('ゴ-1', 1, 1, 'M')");
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('ゴ-1', 1, 1, 2)");
    }
    ASSERT_TRUE(SOU_SOUZO::CreateFactorBreakdownDatabase("SO_HOSEI", path("SO_HOSEI.MDB")));
    {
        dao::Database db = dao::Database::open(path("SO_HOSEI.MDB"));
        const auto table = db.tableNames().front();
        db.execute("INSERT INTO [" + table + "] (管理番号, 事例種類, 番号１, 番号２, 条件, 要因) VALUES ('住-1', 'SO_02', 0, 0, '', '')");
        db.execute("INSERT INTO [" + table + "] (管理番号, 事例種類, 番号１, 番号２, 条件, 要因) VALUES ('住-1', 'T01', 0, 0, '', '')");
    }
    {
        store::DatabaseLayout layout;
        layout.name = "Qv_SO_S01";
        layout.keepOpen = true;
        for (const char* t : {"直接法１", "直接法２", "直接法３"})
            layout.tables.push_back({t, {store::Txt("管理１", 30), store::Dbl("管理２")}, {}});
        dao::Database db = store::createDatabase(path("Qv_SO_S01.MDB"), layout);
        for (double n : {1.0, 2.0})
            for (const char* t : {"直接法１", "直接法２", "直接法３"})
                db.execute(std::string("INSERT INTO ") + t + " (管理１, 管理２) VALUES ('M', ?)", {n});
    }
    (void)dir;
}

long long count(const std::string& file, const std::string& sql) {
    dao::Database db = dao::Database::open(store::valuationFilePath(file));
    auto rs = db.openRecordset(sql);
    return static_cast<long long>(rs[0].toDouble());
}

}  // namespace

TEST_F(RegistryScreen, FileWideDeletionTakesTheLandFromEveryDatabaseAndKeepsSharedMasters) {
    auto& s = open();
    registerThree(s);
    writeFileWideFixture(dir);

    ui.answerMsgBox("削除したい標準地に印をつけて下さい。", forms::vbOK);
    EXPECT_FALSE(SOU_SOUZO::DeleteLandFromAllFiles(s.vaSpread1));
    mark(s, "住-1");
    mark(s, "商-1");
    ui.answerMsgBox("削除しても良いですか？", forms::vbCancel);
    EXPECT_FALSE(SOU_SOUZO::DeleteLandFromAllFiles(s.vaSpread1));
    EXPECT_EQ(count("SO_03.MDB", "SELECT COUNT(*) FROM 文字テーブル"), 3);

    // Master 2 is adopted by ゴ-1 too: the question names it and it stays.
    ui.answerMsgBox("削除しても良いですか？", forms::vbOK);
    ui.answerMsgBox("M 2：ゴ-1", forms::vbYes);
    ui.answerMsgBox("処理を完了しました。", forms::vbOK);
    EXPECT_TRUE(SOU_SOUZO::DeleteLandFromAllFiles(s.vaSpread1));
    EXPECT_EQ(count("SO_02.MDB", "SELECT COUNT(*) FROM 主テーブル"), 1);
    EXPECT_EQ(count("SO_02.MDB", "SELECT COUNT(*) FROM 文字テーブル WHERE 標準地番号 <> 'ゴ-1'"), 0);
    EXPECT_EQ(count("SO_03.MDB", "SELECT COUNT(*) FROM 文字テーブル"), 1);
    {
        // What was typed on a land goes with it.
        dao::Database db = dao::Database::open(store::valuationFilePath("SO_03.MDB"));
        EXPECT_EQ(store::LoadEntryRecord(db, "住-1"), std::nullopt);
        EXPECT_EQ(store::LoadEntryRecord(db, "商-1"), std::nullopt);
        EXPECT_NE(store::LoadEntryRecord(db, "ゴ-1"), std::nullopt);
    }
    EXPECT_EQ(count("SO_04.MDB", "SELECT COUNT(*) FROM 主テーブル"), 1);
    EXPECT_EQ(count("Qv_SO_S01.MDB", "SELECT COUNT(*) FROM 直接法１ WHERE 管理２ = 1"), 0);
    EXPECT_EQ(count("Qv_SO_S01.MDB", "SELECT COUNT(*) FROM 直接法２ WHERE 管理２ = 2"), 1);
    {
        dao::Database db = dao::Database::open(store::valuationFilePath("SO_HOSEI.MDB"));
        auto rs = db.openRecordset("SELECT 事例種類 FROM [" + db.tableNames().front() + "] WHERE 管理番号 = '住-1'");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs[0].toText(), "T01") << "a case's breakdown with the same number stays";
    }
}

TEST_F(RegistryScreen, FileWideDeletionIsAllOrNothing) {
    auto& s = open();
    registerThree(s);
    writeFileWideFixture(dir);
    // A database that cannot be read stops the deletion with every file as it was.
    {
        std::FILE* f = std::fopen(store::valuationFilePath("SO_10.MDB").c_str(), "wb");
        std::fputs("not a database", f);
        std::fclose(f);
    }
    mark(s, "住-1");
    ui.answerMsgBox("削除しても良いですか？", forms::vbOK);
    ui.answerMsgBox("直接法で採用しているマスタも削除しますか？", forms::vbYes);
    ui.answerMsgBox("ファイルは元のままです。", forms::vbOK);
    EXPECT_FALSE(SOU_SOUZO::DeleteLandFromAllFiles(s.vaSpread1));
    EXPECT_EQ(count("SO_02.MDB", "SELECT COUNT(*) FROM 主テーブル"), 3);
    EXPECT_EQ(count("SO_03.MDB", "SELECT COUNT(*) FROM 文字テーブル"), 3);
    EXPECT_EQ(count("Qv_SO_S01.MDB", "SELECT COUNT(*) FROM 直接法１"), 2);
}

namespace {

std::vector<std::string> layoutCaptions(const forms::Form& f) {
    std::vector<std::string> out;
    if (const forms::Layout* l = f.findLayout(nullptr))
        for (const auto& row : l->rows)
            for (const auto& item : row.items)
                if (!item.caption.empty()) out.push_back(item.caption);
    return out;
}

}  // namespace

// The panel as its description gives it: the row-8 label in full, the note beside the copy button,
// the prefecture list starting at the installation's prefecture, and Enter from 整理番号 walking
// the land kind, the codes and the location before the lower rows.
TEST_F(RegistryScreen, PanelCaptionsPrefectureListAndEnterOrder) {
    masters::seedPrefectureMaster();
    core::openFile().DefaultPrefectureCode = "13";
    auto& s = open();
    const auto captions = layoutCaptions(s);
    for (const char* text : {"関与不動産鑑定士及び関与不動産鑑定業者に係る利害関係等", "※現在の宅地の内容（発行年月日以降）を複写します。"})
        EXPECT_NE(std::find(captions.begin(), captions.end(), text), captions.end()) << text;

    enter(s, "1");
    ASSERT_TRUE(s.ImNumber1[0].hasFocus());
    std::vector<std::string> walked;
    for (int i = 0; i < 8; ++i) {
        forms::Control* c = s.activeControl();
        ASSERT_NE(c, nullptr);
        walked.push_back(c->name() + "(" + std::to_string(c->index()) + ")");
        c->pressEnter();
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"ImNumber1(0)", "SSOption1(0)", "ImNumber1(12)", "ImNumber1(13)",
                                                "ImText1(1)", "ImText1(2)", "ImNumber1(1)", "ImText1(3)"}));

    // The prefecture box, still 0, opened its list on 東京都 (code 13, line 12).
    s.ImNumber1[12].setValue(0);
    s.ImNumber1[12].focus();
    ASSERT_NE(s.casePickList(), nullptr);
    EXPECT_EQ(s.casePickList()->List1.ListIndex(), 12);
}

// Tab on the registry page goes where Enter goes (県コード, 市区町村, 所在, ... in the page's order),
// Shift+Tab back; Tab out of the land number loads nothing.
TEST_F(RegistryScreen, TabFollowsTheEnterOrder) {
    auto& s = open();
    enter(s, "住-1");
    auto& T = s.ImText1;
    auto& N = s.ImNumber1;
    struct Step { forms::Control* from; bool back; forms::Control* to; } steps[] = {
        {&N[12], false, &N[13]}, {&N[13], false, &T[1]}, {&T[2], false, &N[1]}, {&N[1], false, &T[3]},
        {&T[9], false, &T[5]},   {&N[4], false, &T[7]},  {&T[14], false, &T[11]},
        {&T[1], true, &N[13]},   {&N[1], true, &T[2]},   {&T[5], true, &T[9]},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.from->displayName() + (st.back ? " Shift+Tab" : " Tab"));
        st.from->setFocus();
        st.from->pressKey(forms::vbKeyTab, st.back ? forms::vbShiftMask : 0);
        EXPECT_EQ(s.activeControl(), st.to) << (s.activeControl() ? s.activeControl()->displayName() : "(none)");
    }
    EXPECT_TRUE(ui.pending().empty());
}

// Another program deletes a land (標準地登録 → 標準地削除 on the same file) while this registry
// shows it: no save of this screen registers it again - the panel's save of it, the copy, the issue
// numbers and the bulk dates for the marked lands. Each says so, stores nothing for it, does what
// it does for the other lands and leaves the panel as it was.
TEST_F(RegistryScreen, ALandDeletedMeanwhileIsNotRegisteredAgainByAnySave) {
    auto& s = open();
    registerThree(s);
    auto deleteElsewhere = [this](const std::string& land) {
        dao::Database db = registry();
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
            db.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = ?", {land});
        db.close();
        dao::releaseIdleConnections();
    };
    auto rowsOf = [this](const std::string& land) {
        dao::Database db = registry();
        double n = 0;
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
            n += db.openRecordset(std::string("SELECT COUNT(*) FROM ") + t + " WHERE 標準地番号 = ?", {land})[0].toDouble();
        return n;
    };
    constexpr const char* kGone = "標準地「住-1」は標準地登録にありません（他のプログラムで削除された可能性があります）。";

    // The panel's own save of the land it shows: refused, the typed text stays on the panel.
    s.vaSpread1.clickCell(5, rowOf(s, "住-1"));
    ASSERT_EQ(s.LoadedLandNumber(), "住-1");
    s.ImText1[1].setText("東京都千代田区二番町2");
    deleteElsewhere("住-1");
    ui.answerMsgBox(kGone, forms::vbOK);
    s.SSActiveToolBars1.run("ID_標準地保存");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(rowsOf("住-1"), 0);
    EXPECT_EQ(s.ImText1[1].text(), "東京都千代田区二番町2");
    // The panel holds no land any more: the next move goes on and stores nothing of it.
    s.vaSpread1.clickCell(5, rowOf(s, "商-1"));
    EXPECT_NE(s.LoadedLandNumber(), "住-1");
    EXPECT_EQ(rowsOf("住-1"), 0);
    EXPECT_EQ(rowOf(s, "住-1"), 0) << "the list read again shows it gone";

    // The tools on marked lands: 住-1 (registered again, marked, then deleted elsewhere) and ゴ-1.
    struct Case {
        const char* what;
        std::function<void()> run;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"copy",
         [&] {
             ui.answerMsgBox("複写しても良いですか", forms::vbOK);
             ui.answerMsgBox(kGone + std::string(), forms::vbOK);
             ui.answerMsgBox("1件のデータに複写しました！", forms::vbOK);
             s.SSCommand1[0].click();
         },
         [&] { EXPECT_EQ(text("ゴ-1", 1), "東京都中央区銀座1") << "the other marked land is copied to"; }},
        {"issue numbers",
         [&] {
             ui.onModal("FrmNo", [](forms::Form& f) {
                 auto& d = static_cast<store::ui::FrmNo&>(f);
                 d.ImText1[1].setText("B-");
                 d.CmdOK.click();
             });
             ui.answerMsgBox(kGone, forms::vbOK);
             ui.answerMsgBox("番号を作成しても良いですか", forms::vbOK);
             s.SSCommand1[12].click();
         },
         [&] { EXPECT_EQ(text("ゴ-1", 5).substr(0, 2), "B-"); }},
        {"bulk dates",
         [&] {
             ui.onModal("SO_DATE", [&](forms::Form& f) {
                 auto& d = static_cast<store::ui::SO_DATE&>(f);
                 d.ImText1[5].type("77");
                 ui.answerMsgBox("発行番号2 = 77", forms::vbYes);
                 ui.answerMsgBox(kGone, forms::vbOK);
                 d.Command1[0].click();
             });
             s.SSActiveToolBars1.run("ID_日付一括変換");
         },
         [&] { EXPECT_EQ(text("ゴ-1", 5), "77"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enter(s, "住-1");
        s.SSActiveToolBars1.run("ID_標準地保存");
        ASSERT_GT(rowsOf("住-1"), 0);
        for (const char* land : {"住-1", "ゴ-1"})
            if (!s.marked(rowOf(s, land))) mark(s, land);
        s.vaSpread1.clickCell(5, rowOf(s, "商-1"));
        ASSERT_EQ(s.LoadedLandNumber(), "商-1");
        deleteElsewhere("住-1");
        c.run();
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        EXPECT_EQ(rowsOf("住-1"), 0) << "nothing stored for the land deleted meanwhile";
        c.check();
    }
}

// Lands whose registry rows hold less than the panel shows (as an import or an older version left
// them: no value rows, an unset 利害関係, a text longer than its box), clicked through in the list
// and left: nothing is written; a box typed into is written, and nothing else.
TEST_F(RegistryScreen, ALandOnlyLookedAtIsNotWrittenAndATypedBoxAlone) {
    const std::string longText(200, 'x');
    {
        dao::Database db = SOU_SOUZO::CreateSO02Database(SOU_SOUZO::RegistryPath());
        db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (1, 'A', 1, 1)");
        db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権, 利害関係) VALUES (2, 'B', 2, 2, 1)");
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('B', 1, 1, ?)", {longText});
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('B', 1, 1, 330.25)");
    }
    const auto before = testing_support::dumpStore(fs::path(SOU_SOUZO::RegistryPath()).parent_path());
    auto& s = open();
    ASSERT_EQ(s.vaSpread1.MaxRows(), 2);
    for (int r : {1, 2, 1, 2}) {
        s.vaSpread1.clickCell(5, r);
        EXPECT_EQ(s.LoadedLandNumber(), s.vaSpread1.GetText(3, r));
    }
    s.SSActiveToolBars1.run("ID_標準地保存");
    s.vaSpread1.clickCell(3, 1);
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.messages().empty()) << ui.lastMessage();
    const auto after = testing_support::dumpStore(fs::path(SOU_SOUZO::RegistryPath()).parent_path());
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, after)), "");

    auto& again = open();
    again.vaSpread1.clickCell(5, 1);
    again.ImText1[3].setText("所有者");
    again.vaSpread1.clickCell(5, 2);
    again.SSActiveToolBars1.run("ID_戻る");
    const auto changes = testing_support::storeChanges(before, testing_support::dumpStore(fs::path(SOU_SOUZO::RegistryPath()).parent_path()));
    EXPECT_TRUE(changes.removed.empty()) << testing_support::describe(changes);
    ASSERT_EQ(changes.added.size(), 1u) << testing_support::describe(changes);
    EXPECT_EQ(text("A", 3), "所有者");
    EXPECT_EQ(text("B", 1), longText);
}
