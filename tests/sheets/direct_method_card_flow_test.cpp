// The direct-method income card opened from page 2 (SO_04) and from the main menu, through the
// headless forms: a new record of the page's land prefilled from the title page and the registry,
// figures typed and recomputed, the card closed and its record adopted into the page, which then
// shows the price; an existing record of the land opened rather than blanked; an adoption that
// cannot be written leaving the page as it was; the large-factory series.
#include <gtest/gtest.h>

#include "case_store_fixture.h"
#include "cases/case_state.h"
#include "cases/income_master_sync.h"
#include "cases/store_cards.h"
#include "cases/ui/Qv_SO_S01.h"
#include "cases/ui/income_cards.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "maps/map_windows.h"
#include "general_pages_fixture.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_04.h"

namespace {

using P = std::pair<double, double>;

class DirectMethodCardFlow : public sheet_testing::GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        core::fileSettings().RoundingRules.Flags[6] = 1;
        addLand(1, "A-1");
        setPriceTime("令和", 8);
        auto db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('A-1', 1, 12, 11)");
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('A-1', 1, 13, 201)");
    }
    void TearDown() override {
        GeneralPagesFixture::TearDown();
        cases::releaseStoreCards();
    }
    Qv_SO_S01* card() {
        for (forms::Form* f : forms::loadedForms())
            if (auto* c = dynamic_cast<Qv_SO_S01*>(f); c && c->isVisible()) return c;
        return nullptr;
    }
    // 100 ㎡ let at 2,000 円/㎡ a month, r 5 %, na 50 on 200 ㎡: ⑥ 2,400,000 a year.
    static void typeFigures(Qv_SO_S01& c) {
        c.ImN_S01_1[17].setValue(200.0);
        c.vaSpread_S01_3.SetText(6, 1, "120");
        c.vaSpread_S01_3.SetText(9, 1, "100");
        c.vaSpread_S01_3.SetText(10, 1, "2000");
        c.ImN_S01_4[0].setValue(5.0);
        c.ImN_S01_4[5].setValue(50.0);
        c.CalcChokusetsuhou();
    }
    double pageNumber(const char* table, int index) {
        auto db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
        auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table +
                                       " WHERE 標準地番号 = 'A-1' AND 頁番号 = 1 AND 値番号 = ?",
                                   {double(index)});
        return rs.Eof() ? -1 : rs["値"].value().toDouble();
    }
};

TEST_F(DirectMethodCardFlow, NewRecordFromPageTwoIsPrefilledComputedAdoptedAndShownOnThePage) {
    auto& p = open<sheets::SO_04>("SO_04");
    ASSERT_TRUE(p.cmdNew.enabled());
    p.cmdNew.click();
    Qv_SO_S01* c = card();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(c->ImT_S01_1[2].text(), "A-1");
    EXPECT_EQ(c->ImT_S01_1[0].text(), "A-1");
    EXPECT_EQ(c->ImN_S01_1[0].value(), 0);
    EXPECT_EQ(c->ImT_S01_1[1].text(), "令和");
    EXPECT_EQ(c->ImN_S01_1[1].value(), 8);
    EXPECT_EQ(c->ImN_S01_1[2].value(), 11);
    EXPECT_EQ(c->ImN_S01_1[3].value(), 201);
    EXPECT_TRUE(c->SSOption_S01_1[3].value());
    EXPECT_FALSE(c->SSOption_S01_1[4].enabled());

    c->SSOption_S01_1[0].click();  // 更地等
    typeFigures(*c);
    EXPECT_EQ(c->vaSpread_S01_3.GetText(11, 1), "200000");
    EXPECT_EQ(c->ImN_S01_3[11].value(), 2'400'000);
    const double price = c->ImN_S01_6[9].value();
    EXPECT_EQ(price, CALCLIB::RoundBySettings(48'000'000, 6, 0));
    EXPECT_NE(c->Label5.caption().find("土地："), std::string::npos);

    ui.answerMsgBox("このデータを評価書に採用しても良いですか？", forms::vbYes);
    c->SSActiveToolBars1.run("ID_終了");
    EXPECT_EQ(card(), nullptr);
    EXPECT_EQ(pageNumber("実数テーブル", 1), 0);
    auto db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
    auto head = db.openRecordset("SELECT 算定方法 FROM 主テーブル WHERE 標準地番号 = 'A-1'");
    ASSERT_FALSE(head.Eof());
    EXPECT_EQ(head[0].toDouble(), 1);
    db.close();

    ASSERT_TRUE(p.isVisible());
    EXPECT_EQ(p.ImText1[1].text(), "A-1");
    EXPECT_TRUE(p.SSOption1[0].value());
    EXPECT_EQ(p.ImNumber1[23].value(), price);
    EXPECT_FALSE(p.cmdNew.enabled());
    EXPECT_TRUE(p.cmdOpen[1].enabled());
    EXPECT_TRUE(ui.pending().empty());

    // Opened again on the adopted record: the figures come back; closing asks nothing now.
    p.cmdOpen[1].click();
    c = card();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ImN_S01_6[9].value(), price);
    EXPECT_EQ(c->vaSpread_S01_3.GetText(10, 1), "2000");
    c->SSActiveToolBars1.run("ID_終了");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectMethodCardFlow, ANewRecordTakesWhatTheSurveySheetFeedsAndTheSyncKeepsIt) {
    // The land's survey sheet: 地積 165, 基準容積率 160 (a record typed with 165.30 and 200 would be
    // rewritten by the sync of the next print).
    putHead("SO_H1", "A-1");
    putRow("SO_H1", "実数テーブル", "A-1", 1, 9, 165.0);
    putRow("SO_H1", "実数テーブル", "A-1", 1, 8, 160.0);
    putRow("SO_H1", "実数テーブル", "A-1", 1, 17, 60.0);
    auto& p = open<sheets::SO_04>("SO_04");
    p.cmdNew.click();
    Qv_SO_S01* c = card();
    ASSERT_NE(c, nullptr);
    for (int i : {17, 16}) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(c->ImN_S01_1[i].enabled()) << "fed by the survey sheet";
        EXPECT_NE(c->ImN_S01_1[i].toolTip().find("標準宅地調書（住宅地）"), std::string::npos);
    }
    EXPECT_EQ(c->ImN_S01_1[17].value(), 165);
    EXPECT_EQ(c->ImN_S01_1[16].value(), 160);
    EXPECT_THROW(c->ImN_S01_1[17].type("165.30"), forms::UserActionError);
    EXPECT_TRUE(c->ImN_S01_1[4].enabled());
    EXPECT_EQ(c->ImN_S01_1[4].toolTip(), "");
    // Typed by hand, the standard ratio is the user's again and says nothing of the sheet.
    c->SSCheck_S01_1[1].click();
    EXPECT_TRUE(c->ImN_S01_1[16].enabled());
    EXPECT_EQ(c->ImN_S01_1[16].toolTip(), "");

    ui.answerMsgBox("このデータを評価書に採用しても良いですか？", forms::vbYes);
    c->SSActiveToolBars1.run("ID_終了");
    auto area = [&] {
        auto db = dao::Database::open(folder() + "/Qv_SO_S01.MDB");
        auto rs = db.openRecordset("SELECT 値 FROM 直接法２ WHERE 管理１ = 'A-1' AND 頁番号 = 1 AND 値番号 = 17");
        return rs.Eof() ? -1.0 : rs[0].toDouble();
    };
    EXPECT_EQ(area(), 165);
    SO_KEISAN::SyncChokusetsuFromH1("A-1");
    EXPECT_EQ(area(), 165) << "the print's sync finds the figure the card showed";
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectMethodCardFlow, NewRecordCommandOpensAnExistingRecordOfTheLandInsteadOfBlankingIt) {
    case_store_testing::putDirectMaster(folder(), "A-1", 0, 1, "A-1", {{P{1, 17}, 321}, {P{4, 0}, 4.5}});
    auto& p = open<sheets::SO_04>("SO_04");
    ui.answerMsgBox("は既に存在します。新規作成してもよろしいですか？", forms::vbOK);
    p.cmdNew.click();
    Qv_SO_S01* c = card();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ImN_S01_1[17].value(), 321);
    ui.answerMsgBox("このデータを評価書に採用しても良いですか？", forms::vbNo);
    c->SSActiveToolBars1.run("ID_終了");
    // The silent save on close kept the record's figures.
    auto db = dao::Database::open(folder() + "/Qv_SO_S01.MDB");
    auto rs = db.openRecordset("SELECT 値 FROM 直接法２ WHERE 管理１ = 'A-1' AND 頁番号 = 4 AND 値番号 = 0");
    ASSERT_FALSE(rs.Eof());
    EXPECT_DOUBLE_EQ(rs[0].toDouble(), 4.5);
    EXPECT_EQ(p.ImText1[1].text(), "");  // No: nothing adopted
    EXPECT_TRUE(p.cmdNew.enabled());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectMethodCardFlow, AnAdoptionThatCannotBeWrittenLeavesThePageAsItWas) {
    auto& p = open<sheets::SO_04>("SO_04");
    p.cmdNew.click();
    Qv_SO_S01* c = card();
    ASSERT_NE(c, nullptr);
    typeFigures(*c);
    // The value rows cannot be written once the method is (a save leaves a row that already holds its
    // value alone, so the name's row is refused too).
    auto db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
    db.execute("CREATE TRIGGER refuse BEFORE INSERT ON 実数テーブル BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    db.execute("CREATE TRIGGER refuse2 BEFORE UPDATE ON 実数テーブル BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    db.execute("CREATE TRIGGER refuse3 BEFORE INSERT ON 文字テーブル BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    db.execute("CREATE TRIGGER refuse4 BEFORE UPDATE ON 文字テーブル BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    ui.answerMsgBox("このデータを評価書に採用しても良いですか？", forms::vbYes);
    ui.answerMsgBox("評価書に採用できませんでした。", forms::vbOK);
    c->SSActiveToolBars1.run("ID_終了");
    db.execute("DROP TRIGGER refuse");
    db.execute("DROP TRIGGER refuse2");
    db.execute("DROP TRIGGER refuse3");
    db.execute("DROP TRIGGER refuse4");
    EXPECT_EQ(p.ImText1[1].text(), "");
    auto text = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = 'A-1' AND 頁番号 = 1 AND 値番号 = 1");
    if (!text.Eof()) EXPECT_EQ(text[0].toText(), "");
    auto head = db.openRecordset("SELECT 算定方法 FROM 主テーブル WHERE 標準地番号 = 'A-1'");
    if (!head.Eof()) EXPECT_NE(head[0].toDouble(), 1);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DirectMethodCardFlow, MenuOpensTheLargeFactorySeriesWithItsRounding) {
    core::fileSettings().RoundingRules.Flags[12] = 1;
    core::fileSettings().RoundingRules.Flags[10] = 1;
    forms::Form menu("SO_MENU1");
    ASSERT_TRUE(cases::ui::OpenDirectMethodCardFromMenu(&menu, 1));
    Qv_SO_S01* c = card();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->SSOption_S01_1[4].value());
    EXPECT_FALSE(c->SSOption_S01_1[3].enabled());
    EXPECT_EQ(c->MenuButton[0].backColor(), forms::Color(0x008000));
    c->SSOption_S01_1[0].click();
    typeFigures(*c);
    EXPECT_EQ(c->ImN_S01_6[9].value(), CALCLIB::RoundBySettings(48'000'000, 12, 1));
    EXPECT_EQ(c->ImN_S01_6[10].value(), CALCLIB::RoundBySettings(c->ImN_S01_6[9].value() / 200, 10, 1));
    // Without a key the card has nothing to save or check.
    ui.answerMsgBox("データを呼び出してください！", forms::vbOK);
    c->SSActiveToolBars1.run("ID_収益チェック");
    c->SSActiveToolBars1.run("ID_終了");
    EXPECT_FALSE(std::filesystem::exists(folder() + "/Qv_SO_S01.MDB") &&
                 dao::Database::open(folder() + "/Qv_SO_S01.MDB").openRecordset("SELECT * FROM 直接法１").Eof() == false);
    EXPECT_TRUE(ui.pending().empty());
}

// Under the tax office's workbook convention the card says so, and what the workbook does otherwise;
// without it the notes stay away.
TEST_F(DirectMethodCardFlow, TheWorkbookConventionShowsItsThreeNotes) {
    const struct {
        double slot65;
        bool shown;
    } cases[] = {{0, false}, {1, true}};
    const std::pair<int, const char*> notes[] = {{12, "※ｴｸｾﾙでの⑭空室等による損失相当額は端数を保持しています。"},
                                                 {13, "※税務署エクセル仕様で実行中"},
                                                 {14, "※ｴｸｾﾙは、階数分の床面積合計が出来ません。"}};
    for (const auto& k : cases) {
        core::fileSettings().Set01Options[65] = k.slot65;
        forms::Form menu("SO_MENU1");
        ASSERT_TRUE(cases::ui::OpenDirectMethodCardFromMenu(&menu, 0));
        Qv_SO_S01* c = card();
        ASSERT_NE(c, nullptr);
        for (const auto& [i, text] : notes) {
            ASSERT_TRUE(c->SetLabel.exists(i)) << i;
            EXPECT_EQ(c->SetLabel[i].caption(), text);
            EXPECT_EQ(c->SetLabel[i].visible(), k.shown) << i << " slot 65 = " << k.slot65;
        }
        c->SSActiveToolBars1.run("ID_終了");
        cases::releaseStoreCards();
    }
    core::fileSettings().Set01Options[65] = 0;
}

// "対象地と事例の位置表示" keeps the record first, so the map finds the land and its rental cases in the
// file, and opens the map of this card modally.
TEST_F(DirectMethodCardFlow, TheMapButtonSavesTheRecordAndOpensTheMapOfTheCard) {
    struct Opened {
        forms::Form* card = nullptr;
        int flag = -1;
        forms::Form* second = nullptr;
        bool modal = false;
        bool stored = false;
    } opened;
    ::KELMAR::RegisterMapWindow(
        [&](forms::Form& f, int flag, forms::Form* second, bool modal) {
            opened = {&f, flag, second, modal, false};
            auto db = dao::Database::open(folder() + "/Qv_SO_S01.MDB");
            opened.stored = !db.openRecordset("SELECT * FROM 直接法１ WHERE 管理１ = 'M' AND 管理２ = 7").Eof();
        },
        [](const std::string& caller) { return caller == "Qv_SO_S01"; });
    struct Unregister {
        ~Unregister() { ::KELMAR::RegisterMapWindow({}, {}); }
    } unregister;
    forms::Form menu("SO_MENU1");
    ASSERT_TRUE(cases::ui::OpenDirectMethodCardFromMenu(&menu, 0));
    Qv_SO_S01* c = card();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->CSCmd_MAP.caption(), "対象地と事例の位置表示");
    EXPECT_TRUE(c->CSCmd_MAP.enabled());
    c->ImT_S01_1[0].setText("M");
    c->ImN_S01_1[0].setValue(7.0);
    c->ImT_S01_1[2].setText("A-1");
    c->CSCmd_MAP.click();
    EXPECT_EQ(opened.card, c);
    EXPECT_EQ(opened.flag, 0);
    EXPECT_EQ(opened.second, nullptr);
    EXPECT_TRUE(opened.modal);
    EXPECT_TRUE(opened.stored);
    c->SSActiveToolBars1.run("ID_終了");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
}

// Another program deletes the land (標準地登録 → 標準地削除) while its new direct-method record is
// open: closing the card says so and adopts nothing into the land's page (no row of it is made).
TEST_F(DirectMethodCardFlow, ANewRecordOfALandDeletedMeanwhileIsNotAdopted) {
    auto& p = open<sheets::SO_04>("SO_04");
    p.cmdNew.click();
    Qv_SO_S01* c = card();
    ASSERT_NE(c, nullptr);
    typeFigures(*c);
    {
        auto db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("DELETE FROM 主テーブル WHERE 標準地番号 = 'A-1'");
        auto page = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル"})
            page.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = 'A-1'");
    }
    dao::releaseIdleConnections();
    ui.answerMsgBox("標準地「A-1」は標準地登録にありません（他のプログラムで削除された可能性があります）。", forms::vbOK);
    c->SSActiveToolBars1.run("ID_終了");
    EXPECT_EQ(p.ImText1[1].text(), "");
    auto page = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル"})
        EXPECT_TRUE(page.openRecordset(std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = 'A-1'").Eof()) << t;
    page.close();
    // The page of the land says so too when it goes, and keeps nothing either.
    ui.answerMsgBox("標準地「A-1」は標準地登録にありません", forms::vbOK);
    p.Unload();
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
}

}  // namespace
