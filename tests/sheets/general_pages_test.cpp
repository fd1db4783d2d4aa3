// Pages 4, 5 and 6 of the general series through the headless forms: what they read from the
// earlier pages, their arithmetic on Enter, the published points of page 5 and its pick list, the
// half-year rates the two pages share, the web pages of page 4, and saving.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "cases/case_state.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "general_pages_fixture.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_03.h"
#include "sheets/SO_06.h"
#include "support/tab_steps.h"
#include "sheets/SO_07.h"
#include "sheets/SO_07_G.h"
#include "calc/correction/SO_03_H.h"
#include "sheets/SO_08.h"
#include "sheets/SO_10.h"
#include "sheets/SO_14.h"
#include "sheets/SO_15.h"
#include "sheets/SO_16.h"
#include "masters/general_masters.h"
#include "masters/ui/frmListBox.h"
#include "tables/you4_store.h"
#include "store/master_databases.h"

using sheet_testing::GeneralPagesFixture;
using sheet_testing::StandInBrowser;

namespace {

class GeneralPages : public GeneralPagesFixture {
protected:
    void SetUp() override {
        GeneralPagesFixture::SetUp();
        cases::resetCaseState();
        sheets::publishedPick() = {};
    }
    void enter(forms::NumberBox& box, const std::string& text) {
        box.type(text);
        box.pressEnter();
    }
};

}  // namespace

// --- page 4 ---------------------------------------------------------------------------------------

// Page 1's reasons take what their note says, "※１行に全角６３文字、6行まで": six full lines with their
// line breaks are no overrun; a seventh line is.
TEST_F(GeneralPages, Page1ReasonsTakeSixFullLinesWithTheirBreaks) {
    addLand(1, "R-1");
    auto& p = open<SO_03>("SO_03");
    std::string line;
    for (int i = 0; i < 63; ++i) line += "あ";
    std::string six;
    for (int i = 0; i < 6; ++i) six += (i ? "\r\n" : "") + line;
    p.ImText1[16].setText(six);
    EXPECT_FALSE(p.MsgPanel[0].visible());
    p.ImText1[16].setText(six + "\r\nい");
    EXPECT_TRUE(p.MsgPanel[0].visible());
    EXPECT_EQ(p.MsgPanel[0].caption(), "文字数がオーバーしています。");
}

TEST_F(GeneralPages, Page4ShowsTheTrialPricesAndBringsTheRoutePriceToThePriceLevel) {
    addLand(1, "R-1");
    addLand(2, "R-2");
    putRow("SO_03", "実数テーブル", "R-1", 1, 62, 250000.0);
    putRow("SO_04", "実数テーブル", "R-1", 1, 22, 240000.0);
    // Page 3's database is missing: its price shows 0.
    auto& p = open<sheets::SO_06>("SO_06");
    ASSERT_EQ(p.ImText1[0].text(), "R-1");
    EXPECT_EQ(p.ImNumber2[0].value(), 250000);
    EXPECT_EQ(p.ImNumber2[1].value(), 240000);
    EXPECT_EQ(p.ImNumber2[2].value(), 0);

    enter(p.ImNumber1[2], "123000");   // 153,750 to three figures
    EXPECT_EQ(p.ImNumber1[3].value(), 154000);
    EXPECT_EQ(p.ImNumber1[4].value(), 0);   // no standard price yet
    EXPECT_EQ(p.activeControl(), &p.ImNumber1[1]);   // the route price leads to the standard price
    enter(p.ImNumber1[1], "140000");
    EXPECT_EQ(p.ImNumber1[4].value(), 90.9);
    enter(p.ImNumber1[2], "640");
    EXPECT_EQ(p.ImNumber1[3].value(), 800);

    // The ratio is stored as the inputs give it, even when the route price was typed without Enter.
    p.ImNumber1[2].type("123000");
    p.ImText1[1].type("理由");
    p.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(p.ImText1[0].text(), "R-2");
    EXPECT_EQ(p.ImNumber2[0].value(), 0);   // another land's prices
    p.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_EQ(p.ImNumber1[1].value(), 140000);
    EXPECT_EQ(p.ImNumber1[3].value(), 154000);
    EXPECT_EQ(p.ImNumber1[4].value(), 90.9);
    EXPECT_EQ(p.ImText1[1].text(), "理由");
}

TEST_F(GeneralPages, Page4LongTextsWarnOverTheirLimit) {
    addLand(1, "R-1");
    auto& p = open<sheets::SO_06>("SO_06");
    p.ImText1[1].type(std::string(825, 'x').replace(0, 0, "") + std::string(825, 'y'));   // 1650 bytes
    EXPECT_FALSE(p.MsgPanel[0].visible());
    p.ImText1[1].setSelection(1650, 0);
    p.ImText1[1].setSelText("z");
    EXPECT_TRUE(p.MsgPanel[0].visible());
    EXPECT_EQ(p.MsgPanel[0].caption(), "文字数がオーバーしています。");
    EXPECT_EQ(p.ImText1[1].text().size(), 1651u);   // nothing is cut
}

TEST_F(GeneralPages, Page4MapButtonOpensTheLandPriceMapOfTheSurveySheetsPosition) {
    StandInBrowser browser(dir);
    addLand(1, "R-1", 1);
    addLand(2, "F-1", 4);   // a large-factory land: not of this series, nothing happens
    auto& p = open<sheets::SO_06>("SO_06");

    // No survey sheet: nothing opens, nothing is said.
    p.SSCommand3.click();
    EXPECT_TRUE(ui.pending().empty());

    // Only the latitude: the user is asked for the position.
    putRow("SO_H1", "実数テーブル", "R-1", 1, 20, 35.6812);
    ui.answerMsgBox("標準宅地調書にて、対象地の緯度経度を指定してください。", forms::vbOK);
    p.SSCommand3.click();
    EXPECT_TRUE(ui.pending().empty());

    // Both, without a server setting: the address is missing.
    putRow("SO_H1", "実数テーブル", "R-1", 1, 21, 139.7671);
    ui.answerMsgBox("接続先のアドレスが設定されていません。", forms::vbOK);
    p.SSCommand3.click();

    KELMAR::WriteKelmarIni("Web", "Server", "https://maps.example.jp");
    p.SSCommand3.click();
    browser.opened(1);   // the opener runs in the background: one at a time keeps the order
    p.sscRosankaMap.click();
    const auto opened = browser.opened(2);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "https://maps.example.jp/~jirei/QvMap/rosen.php?lon=139.7671&lat=35.6812&wpflg=1");
    EXPECT_EQ(opened[1], "https://www.rosenka.nta.go.jp/index.htm");
}

// --- page 5 and its pick list ---------------------------------------------------------------------

TEST_F(GeneralPages, Page5AdoptsPointsThroughThePickListAndStandardisesThem) {
    core::fileSettings().Set01Options[1] = 1;   // 時点修正: 積整
    addLand(1, "R-1", 2);
    addPoint(1, {"公示", 5, 1, "中央", 5, 12, 500000, "変動率", 3.0, "", 0, "令和", 6, 1});
    addPoint(1, {"公示", 6, 1, "港", 1, 0, 800000});
    addPoint(1, {"基準", 1, 2, "千代田", 3, 0, 600000, "", 0, "形状", -4.0, "令和", 5, 7});
    auto& p = open<sheets::SO_07>("SO_07");
    EXPECT_EQ(p.Label2[0].caption(), "積整");
    EXPECT_EQ(p.Label2[3].caption(), "積整");
    EXPECT_EQ(p.Label2[1].caption(), "和");

    ui.onModal("SO_07_G", [](forms::Form& f) {
        auto& list = static_cast<sheets::SO_07_G&>(f);
        ASSERT_EQ(list.vaSpread1.MaxRows(), 2);   // the 公示地 points only
        EXPECT_EQ(list.vaSpread1.GetText(1, 1), "中央");
        list.vaSpread1.dblClickCell(1, 1);
    });
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(p.ImText1[1].text(), "公示");
    EXPECT_EQ(p.ImNumber1[1].value(), 5);
    EXPECT_EQ(p.ImText1[2].text(), "中央");
    EXPECT_EQ(p.ImNumber1[3].value(), 12);
    EXPECT_EQ(p.ImText1[3].text(), "変動率");
    EXPECT_EQ(p.ImText1[37].text(), "令和");
    EXPECT_EQ(p.ImNumber1[51].value(), 6);
    EXPECT_EQ(p.ImNumber1[5].value(), 103);                 // the total by its rule
    EXPECT_EQ(p.ImNumber1[8].value(), 515000);              // 500,000 x 1.03, three figures
    EXPECT_TRUE(p.ImNumber1[4].locked());                   // an adopted slot's price is the card's
    EXPECT_FALSE(p.ImNumber1[19].locked());                 // its regional breakdown stays open

    ui.onModal("SO_07_G", [](forms::Form& f) {
        auto& list = static_cast<sheets::SO_07_G&>(f);
        ASSERT_EQ(list.vaSpread1.MaxRows(), 1);
        list.vaSpread1.dblClickCell(2, 1);
    });
    p.CSCmdBtn2[1].click();
    EXPECT_EQ(p.ImText1[19].text(), "基準");
    EXPECT_EQ(p.ImNumber1[31].value(), 96);                 // 100 - 4
    EXPECT_EQ(p.ImNumber1[33].value(), 625000);             // 600,000 x 100/96

    // A regional differential typed into the breakdown counts after Enter.
    p.ImNumber1[19].type("10");
    p.ImNumber1[19].pressEnter();
    EXPECT_EQ(p.ImNumber1[7].value(), 110);
    EXPECT_EQ(p.ImNumber1[8].value(), 468000);              // 515,000 / 1.1 = 468,181.8

    // Picking the point already in the slot changes nothing; closing the list picks nothing.
    p.ImText1[13].type("街路");
    ui.onModal("SO_07_G", [](forms::Form& f) { static_cast<sheets::SO_07_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(p.ImText1[13].text(), "街路");
    ui.onModal("SO_07_G", [](forms::Form& f) { static_cast<sheets::SO_07_G&>(f).CSCmdBtn1[0].click(); });
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(p.ImText1[1].text(), "公示");

    // Another point replaces the slot whole.
    ui.onModal("SO_07_G", [](forms::Form& f) { static_cast<sheets::SO_07_G&>(f).vaSpread1.dblClickCell(1, 2); });
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(p.ImNumber1[1].value(), 6);
    EXPECT_EQ(p.ImText1[13].text(), "");
    EXPECT_EQ(p.ImNumber1[7].value(), 100);
    EXPECT_EQ(p.ImNumber1[8].value(), 800000);

    // Clearing a slot keeps the other one.
    ui.answerMsgBox("基準地の標準価格を比準した価格をクリアしますか？", forms::vbCancel);
    p.CSCmdBtn1[1].click();
    EXPECT_EQ(p.ImText1[19].text(), "基準");
    ui.answerMsgBox("基準地の標準価格を比準した価格をクリアしますか？", forms::vbOK);
    p.CSCmdBtn1[1].click();
    EXPECT_EQ(p.ImText1[19].text(), "");
    EXPECT_EQ(p.ImNumber1[33].value(), 0);
    EXPECT_EQ(p.ImNumber1[31].value(), 100);
    EXPECT_FALSE(p.ImNumber1[29].locked());
    EXPECT_EQ(p.ImNumber1[8].value(), 800000);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GeneralPages, Page5PickListSaysWhenThereIsNothingToPick) {
    addLand(1, "R-1", 3);   // 工業地: SO_K02
    auto& p = open<sheets::SO_07>("SO_07");
    // No card database: the list opens empty and picks nothing.
    ui.onModal("SO_07_G", [](forms::Form& f) {
        auto& list = static_cast<sheets::SO_07_G&>(f);
        EXPECT_EQ(list.vaSpread1.MaxRows(), 0);
        list.CSCmdBtn1[0].click();
    });
    p.CSCmdBtn2[0].click();
    Sou_jirei::CreateK02Database(store::valuationFilePath("SO_K02.MDB"));
    ui.answerMsgBox("公示地基準地データが存在しません！", forms::vbOK);
    p.CSCmdBtn2[0].click();
    addPoint(2, {"基準", 1, 2, "大田", 1, 0, 300000});
    ui.answerMsgBox("対象事例データが存在しません！", forms::vbOK);
    p.CSCmdBtn2[0].click();
    EXPECT_EQ(p.ImText1[1].text(), "");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GeneralPages, Page5FollowsTheCardOnLoadAndDeletesTheOldPointsRegionalGrading) {
    addLand(1, "R-1", 1);
    addPoint(1, {"公示", 5, 1, "中央", 5, 0, 500000});
    // The regional grading of the point kept on page 1's grid columns 19-21 (land kind 1).
    const std::string so03 = SOU_SOUZO::PageDatabasePath("SO_03");
    {
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_03", so03);
        for (double col : {18.0, 19.0, 21.0, 22.0})
            db.execute("INSERT INTO SS実数テーブル (標準地番号, 頁番号, SS番号, 行番号, 列番号, 値) VALUES ('R-1', 2, 1, 6, ?, 1)",
                       {col});
    }
    auto& p = open<sheets::SO_07>("SO_07");
    ui.onModal("SO_07_G", [](forms::Form& f) { static_cast<sheets::SO_07_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p.CSCmdBtn2[0].click();
    {
        dao::Database db = dao::Database::open(so03);
        auto rs = db.openRecordset("SELECT 列番号 FROM SS実数テーブル ORDER BY 列番号");
        std::vector<double> left;
        for (; !rs.Eof(); rs.MoveNext()) left.push_back(rs["列番号"].toDouble());
        EXPECT_EQ(left, (std::vector<double>{18, 22}));   // the 公示地 slot's three columns went
    }
    p.SSActiveToolBars1.run("ID_戻る");

    // The card's price changes; the page shows the card as it now stands.
    {
        dao::Database db = dao::Database::open(store::valuationFilePath("SO_K01.MDB"));
        db.execute("UPDATE 主テーブル SET 公示価格 = 520000");
    }
    auto& again = open<sheets::SO_07>("SO_07");
    EXPECT_EQ(again.ImNumber1[4].value(), 520000);
    EXPECT_EQ(again.ImNumber1[8].value(), 520000);

    // A card that is gone keeps its key and its figures, the page's own now (not locked), and the page
    // says so.
    {
        dao::Database db = dao::Database::open(store::valuationFilePath("SO_K01.MDB"));
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DELETE FROM 主テーブル");
    }
    again.SSActiveToolBars1.run("ID_戻る");
    auto& third = open<sheets::SO_07>("SO_07");
    EXPECT_EQ(third.ImText1[1].text(), "公示");
    EXPECT_EQ(third.ImNumber1[1].value(), 5);
    EXPECT_EQ(third.ImNumber1[4].value(), 520000);
    EXPECT_FALSE(third.ImNumber1[4].locked());
    EXPECT_TRUE(third.adoptedCaseGone(1));
    EXPECT_EQ(third.GoneCaseLine.caption(), "※公示地は公示地マスタにありません。");

    // A land whose land kind is gone from the registry: the page says so on loading it and on 呼出.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("UPDATE 主テーブル SET 宅地区分 = NULL");
    }
    third.DATA_CLA(1, 1);
    ui.answerMsgBox("この宅地の宅地区分が、標準地登録で登録されていません！", forms::vbOK);
    third.DATA_GET("R-1");
    ui.answerMsgBox("この宅地の宅地区分が、標準地登録で登録されていません！", forms::vbOK);
    third.CSCmdBtn2[0].click();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GeneralPages, HalfYearPeriodsTakeTheEraOfTheirOwnStart) {
    // Price time 令和2: the year before is 2019, whose 1 January is 平成31 and 1 July 令和元年. Page 5
    // shows the era of 1 January for both periods, page 6 the era of 1 July for the second.
    setPriceTime("令和", 2);
    addLand(1, "R-1");
    auto& p5 = open<sheets::SO_07>("SO_07");
    EXPECT_EQ(p5.ImText1[18].text(), "平成");
    EXPECT_EQ(p5.ImNumber1[24].value(), 31);
    EXPECT_EQ(p5.ImText1[36].text(), "平成");
    EXPECT_EQ(p5.ImNumber1[49].value(), 31);
    // Typing the first era carries it to the second; emptying it clears the first year.
    p5.ImText1[18].setText("昭和");
    EXPECT_EQ(p5.ImText1[36].text(), "昭和");
    p5.ImText1[18].setText("");
    EXPECT_EQ(p5.ImNumber1[24].value(), 0);
    p5.ImNumber1[25].type("1.5");
    p5.SSActiveToolBars1.run("ID_戻る");

    auto& p6 = open<sheets::SO_08>("SO_08");
    EXPECT_EQ(p6.ImText1[18].text(), "平成");   // the title page's, whatever was typed
    EXPECT_EQ(p6.ImNumber1[24].value(), 31);
    EXPECT_EQ(p6.ImText1[36].text(), "令和");
    EXPECT_EQ(p6.ImNumber1[49].value(), 1);
    EXPECT_EQ(p6.ImNumber1[25].value(), 1.5);   // page 5's rate
}

// --- page 6 ---------------------------------------------------------------------------------------

// Page 6 offers the factor-comparison symbol only while its box has the focus; clearing a page
// gives its number boxes the page font again.
TEST_F(GeneralPages, Page6SymbolToolFollowsTheFocusAndClearingResetsTheNumberFont) {
    addLand(1, "R-1");
    auto& p = open<sheets::SO_08>("SO_08");
    auto& tb = p.SSActiveToolBars1;
    EXPECT_FALSE(tb.toolVisible("ID_個性率内訳記号挿入"));
    p.ImText1[7].focus();
    EXPECT_TRUE(tb.toolVisible("ID_個性率内訳記号挿入"));
    EXPECT_FALSE(tb.toolVisible("ID_価格記号挿入"));
    p.ImText1[6].focus();
    EXPECT_FALSE(tb.toolVisible("ID_個性率内訳記号挿入"));
    EXPECT_TRUE(tb.toolVisible("ID_価格記号挿入"));
    p.ImText1[1].focus();
    EXPECT_FALSE(tb.toolVisible("ID_個性率内訳記号挿入"));

    p.ImNumber1[3].setFont("ＭＳ 明朝", 9);
    p.DATA_CLA(1, 1);
    EXPECT_EQ(p.ImNumber1[3].fontName(), "ＭＳ ゴシック");
    EXPECT_EQ(p.ImNumber1[3].fontSize(), 11);
}

// A word typed into a 内容 box goes into the individual-factor master (list 49) on a double-click
// only: a word typed and left (a typo too) goes nowhere.
TEST_F(GeneralPages, Page6RegistersATypedFactorItemOnADoubleClickOnly) {
    addLand(1, "R-1");
    auto& p = open<sheets::SO_08>("SO_08");
    auto words = [] {
        std::vector<std::string> texts;
        for (const auto& e : masters::readFreeMaster(49)) texts.push_back(e.text);
        return texts;
    };
    auto holds = [&](const std::string& w) {
        const auto t = words();
        return std::find(t.begin(), t.end(), w) != t.end();
    };
    for (int box : {1, 8}) {
        SCOPED_TRACE(box);
        const std::string typo = box == 1 ? "角地ｋ" : "間口狭ｓ";
        p.ImText1[box].type(typo);
        p.ImText1[box].pressKey(forms::vbKeyTab);
        p.ImText1[box].focus();
        p.ImNumber1[3].focus();
        EXPECT_FALSE(holds(typo));
        const std::string word = box == 1 ? "角地の利" : "間口狭小";
        p.ImText1[box].type(word);
        p.ImText1[box].dblClick();
        EXPECT_TRUE(holds(word));
    }
}

TEST_F(GeneralPages, Page6GradesTheFactorsAndRoundsByTheFilesRules) {
    auto& o = core::fileSettings().Set01Options;
    o[11] = 1;   // 積小
    o[21] = 1;   // total: 上３桁
    o[24] = 1;   // unit: 上３桁
    addLand(1, "R-1");
    putRow("SO_06", "実数テーブル", "R-1", 1, 1, 123456.0);
    putRow("SO_02", "実数テーブル", "R-1", 1, 1, 200.0);
    auto& p = open<sheets::SO_08>("SO_08");
    EXPECT_EQ(p.Label2[0].caption(), "積小");
    EXPECT_EQ(p.Label2[1].caption(), "上３桁");
    EXPECT_EQ(p.Label2[2].caption(), "上３桁");
    EXPECT_EQ(p.ImNumber2[3].value(), 123456);
    EXPECT_EQ(p.ImNumber2[4].value(), 200);
    EXPECT_EQ(p.ImNumber1[6].value(), 100);
    EXPECT_EQ(p.ImNumber1[8].value(), 123000);
    EXPECT_EQ(p.ImNumber1[7].value(), 24600000);

    p.ImText1[9].setText("街路");
    p.ImNumber1[1].type("3");
    p.ImText1[10].setText("街路");
    p.ImNumber1[2].type("-1.5");
    p.ImText1[11].setText("画地");
    p.ImNumber1[3].type("-10");
    p.ImText1[14].setText("画地");
    p.ImNumber1[9].type("-5");
    EXPECT_EQ(p.ImNumber1[10].value(), 1.5);
    EXPECT_EQ(p.ImNumber1[13].value(), -14.5);
    EXPECT_EQ(p.ImNumber1[6].value(), 86.8);
    EXPECT_EQ(p.ImNumber1[16].value(), -13.2);
    EXPECT_EQ(p.ImNumber1[8].value(), 107000);      // 107,159.8
    EXPECT_EQ(p.ImNumber1[7].value(), 21400000);

    // 内訳クリア asks; No keeps the lines.
    ui.answerMsgBox("個性率の内容を、全クリアしても良いですか？", forms::vbNo);
    p.cmdClear.click();
    EXPECT_EQ(p.ImText1[9].text(), "街路");
    ui.answerMsgBox("個性率の内容を、全クリアしても良いですか？", forms::vbYes);
    p.cmdClear.click();
    EXPECT_EQ(p.ImText1[9].text(), "");
    EXPECT_EQ(p.ImNumber1[6].value(), 100);
    EXPECT_EQ(p.ImNumber1[8].value(), 123000);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(GeneralPages, Page6UnitValueByHandAndTheHalfYearCandidates) {
    auto& o = core::fileSettings().Set01Options;
    o[11] = 1;
    o[23] = 1;   // total: 手入力
    o[26] = 1;   // unit: 手入力
    addLand(1, "R-1");
    putRow("SO_06", "実数テーブル", "R-1", 1, 1, 150000.0);
    putRow("SO_02", "実数テーブル", "R-1", 1, 1, 100.0);
    // The tax-office price list: this year 153 and last year 150 thousand yen, index 103.0.
    SOU_SOUZO::CreateDocumentDatabase("SO_OPT_03", store::valuationFilePath("SO_OPT_03.MDB")).close();
    putRow("SO_OPT_03", "実数テーブル", "R-1", 1, 8, 153.0);
    putRow("SO_OPT_03", "実数テーブル", "R-1", 1, 9, 150.0);
    putRow("SO_OPT_03", "実数テーブル", "R-1", 1, 10, 103.0);
    auto& p = open<sheets::SO_08>("SO_08");
    EXPECT_EQ(p.ImNumber1[17].value(), 153000);
    EXPECT_EQ(p.ImNumber1[19].value(), 3.0);
    EXPECT_TRUE(p.MsgPanel[2].visible());
    EXPECT_EQ(p.MsgPanel[2].caption(), "(上期：0.0 下期：3.0)");

    enter(p.ImNumber1[8], "151000");
    EXPECT_EQ(p.ImNumber1[8].value(), 151000);     // typed, kept
    enter(p.ImNumber1[7], "15000000");
    EXPECT_EQ(p.ImNumber1[7].value(), 15000000);

    enter(p.ImNumber1[25], "1.0");
    EXPECT_EQ(p.ImNumber1[50].value(), 2.0);       // (103 / 101) x 100 - 100
    EXPECT_EQ(p.MsgPanel[2].caption(), "(上期：1.0 下期：2.0)");
    enter(p.ImNumber1[25], "0.5");
    EXPECT_EQ(p.ImNumber1[50].value(), 2.0);       // a second half already given stays

    // Saved into page 5's database and shown there.
    p.SSActiveToolBars1.run("ID_戻る");
    auto& p5 = open<sheets::SO_07>("SO_07");
    EXPECT_EQ(p5.ImNumber1[25].value(), 0.5);
    EXPECT_EQ(p5.ImNumber1[50].value(), 2.0);
}

TEST_F(GeneralPages, Page5LandNumbersWithQuotesStayData) {
    addLand(1, "R'1", 1);
    addPoint(1, {"公示", 5, 1, "中央", 5, 0, 500000});
    const std::string so03 = SOU_SOUZO::PageDatabasePath("SO_03");
    {
        dao::Database db = SOU_SOUZO::CreatePageDatabase("SO_03", so03);
        for (const char* land : {"R'1", "R"})
            db.execute("INSERT INTO SS実数テーブル (標準地番号, 頁番号, SS番号, 行番号, 列番号, 値) VALUES (?, 2, 1, 6, 19, 1)",
                       {std::string(land)});
    }
    auto& p = open<sheets::SO_07>("SO_07");
    ASSERT_EQ(p.ImText1[0].text(), "R'1");
    ui.onModal("SO_07_G", [](forms::Form& f) { static_cast<sheets::SO_07_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p.CSCmdBtn2[0].click();
    dao::Database db = dao::Database::open(so03);
    auto rs = db.openRecordset("SELECT 標準地番号 FROM SS実数テーブル");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["標準地番号"].toText(), "R");   // only the land's own row went
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
}

TEST_F(GeneralPages, Page5CheckBoxRecomputesItsSlotAndComesBackUnticked) {
    addLand(1, "R-1", 1);
    auto& p = open<sheets::SO_07>("SO_07");
    p.ImNumber1[4].type("100000");
    p.ImNumber1[19].type("-50");
    p.SSCheck1[0].click();
    EXPECT_FALSE(p.SSCheck1[0].checked());   // the computation unticks it
    EXPECT_EQ(p.ImNumber1[7].value(), 50);
    EXPECT_EQ(p.ImNumber1[8].value(), 200000);
}

TEST_F(GeneralPages, Page5PointLabelsComeFromThePrefecturesMunicipalityMaster) {
    addLand(1, "R-1", 1);
    core::folders().CaseMasterFolder = dir.file("MST_KAN");
    std::filesystem::create_directories(dir.path() / "MST_KAN");
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    auto& p = open<sheets::SO_07>("SO_07");
    // No municipality master: the user is told and no list opens.
    ui.answerMsgBox("対象のファイルが存在しません！", forms::vbOK);
    p.ImText1[2].setFocus();
    EXPECT_EQ(p.PickTarget(), -1);

    const std::string master = dir.file("MST_KAN/MST_003_13.MDB");
    ASSERT_TRUE(KELMAR::CreatePrefectureMasterDatabase(5, 40, master));
    {
        dao::Database db = dao::Database::open(master);
        db.execute("INSERT INTO マスタ (行番号, コード, 内容, 標準地番号, 基準地番号) VALUES (1, 101, '千代田区', '千代田', '千代田(県)')");
        db.execute("INSERT INTO マスタ (行番号, コード, 内容, 標準地番号, 基準地番号) VALUES (2, 102, '中央区', '中央', '中央(県)')");
    }
    p.ImNumber1[2].setFocus();
    p.ImText1[2].setFocus();
    ASSERT_EQ(p.PickTarget(), 2);
    auto* list = p.pickList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->List1.ListCount(), 2);
    EXPECT_EQ(list->List1.List(1).substr(0, 6), "中央");
    list->ListEnter(list->List1.List(1));
    EXPECT_EQ(p.ImText1[2].text(), "中央");
    EXPECT_EQ(p.activeControl(), &p.ImNumber1[2]);
    // The 基準地 slot lists the benchmark labels.
    p.ImText1[20].setFocus();
    EXPECT_EQ(list->List1.List(0).rfind("千代田(県)", 0), 0u);
    EXPECT_TRUE(ui.pending().empty());
}

// Page 5 opens the correction on its 公示 point: the cases a-e are locked, the point's block is
// its own, and on Yes only the groups that differ come back, packed from the first pair.
TEST_F(GeneralPages, Page5TakesThePackedGroupsOfTheCorrection) {
    addLand(1, "R-1", 1);
    addPoint(1, {"公示", 5, 1, "中央", 5, 12, 500000, "", 0, "", 0, "令和", 6, 1});
    {
        // 交通その他1と距離: the facility, its distance and unit joined; the prefecture is the configured one.
        dao::Database db = dao::Database::open(store::valuationFilePath("SO_K01.MDB"));
        for (auto [n, t] : {std::pair{32.0, "公園"}, {21.0, "ｍ"}})
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('公示', 5, 'SO_K01_1', ?, ?)",
                       {n, std::string(t)});
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('公示', 5, 'SO_K01_1', 35, 350)");
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES ('公示', 5, 'SO_K01_1', 64, 13)");
    }
    KELMAR::WriteKelmarIni("KenCode", "", "27");
    {
        core::openFile().BaseDataFolder = core::openFile().CurrentFileFolder;
        T_sisan::You4Format f;
        f.zone = "住宅地";
        f.name = "標準";
        f.zoneNumber = 1;
        f.rowCount = 72;
        f.rows[3] = {"道路幅員", "リニア", "道路幅員", "道路の幅員", "道路の幅員", "道路の幅員", 0};
        f.rows[24] = {"", "", "交通その他", "", "", "交通その他1と距離", 0};
        T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    }
    auto& p = open<sheets::SO_07>("SO_07");
    ui.onModal("SO_07_G", [](forms::Form& f) { static_cast<sheets::SO_07_G&>(f).vaSpread1.dblClickCell(1, 1); });
    p.CSCmdBtn2[0].click();
    ASSERT_TRUE(p.CSCmdBtn2[4].enabled());
    EXPECT_TRUE(p.CSCmdBtn2[2].enabled());
    ui.onModal("SO_03_H", [this](forms::Form& f) {
        auto& h = static_cast<SO_03_H&>(f);
        auto& g = h.grid();
        EXPECT_EQ(h.vaSpread1.GetText(1, 6), "公示");
        EXPECT_EQ(h.vaSpread1.GetText(19, 6), "27");
        EXPECT_EQ(g.GetText(19, 24), "公園350ｍ");
        EXPECT_EQ(h.vaSpread1.GetText(5, 6), "500000");
        EXPECT_EQ(g.ActiveCol(), 19);             // the point's column is in view
        EXPECT_TRUE(g.cellLong(5, 3, forms::CellProp::Lock));
        EXPECT_FALSE(h.picKakaku.visible());
        EXPECT_FALSE(h.SSActiveToolBars1.toolEnabled("ID_全クリア"));
        g.typeCell(20, 31, "-3");                  // 環境
        g.typeCell(20, 3, "1.5");                  // 街路
        EXPECT_EQ(h.vaSpread1.GetText(13, 6), "508000");  // 500,000 / 0.985, three figures
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", forms::vbYes);
        h.SSActiveToolBars1.run("ID_戻る");
    });
    p.CSCmdBtn2[4].click();
    EXPECT_EQ(p.ImText1[13].text(), "街路条件");
    EXPECT_EQ(p.ImNumber1[19].value(), 1.5);
    EXPECT_EQ(p.ImText1[14].text(), "環境条件");
    EXPECT_EQ(p.ImNumber1[20].value(), -3);
    EXPECT_EQ(p.ImText1[15].text(), "");
    EXPECT_EQ(p.ImNumber1[7].value(), 98.5);       // 和: 100 + 1.5 - 3
    EXPECT_EQ(p.ImNumber1[8].value(), 508000);     // 500,000 / 0.985, three figures
    EXPECT_TRUE(ui.pending().empty());
}

// Tab on the report pages goes where Enter goes (each page's own table, the next box elsewhere),
// Shift+Tab back: page 1's rows (case name, location, era and on), page 4's route price.
TEST_F(GeneralPages, TabFollowsEachPagesEnterTable) {
    addLand(1, "R-1");
    {
        auto& p = open<SO_03>("SO_03");
        auto& T = p.ImText1;
        auto& N = p.ImNumber1;
        testing_support::expectTabSteps(p, {
            {&T[1], false, &N[1]}, {&N[1], false, &T[2]}, {&T[2], false, &N[2]}, {&N[2], false, &T[3]},
            // After the factors the case's 地域格差, its 試算価格, the next case.
            {&N[9], false, &N[11]}, {&N[11], false, &N[12]}, {&N[12], false, &T[4]}, {&N[21], false, &N[23]},
            {&N[23], false, &N[24]}, {&N[24], false, &T[7]}, {&N[57], false, &N[59]}, {&N[59], false, &N[60]},
            {&N[60], false, &N[62]},
            {&N[1], true, &T[1]}, {&T[2], true, &N[1]}, {&T[4], true, &N[12]}, {&T[7], true, &N[24]},
        });
        p.HidePickList();
        p.Unload();
    }
    auto& p = open<sheets::SO_06>("SO_06");
    testing_support::expectTabSteps(p, {{&p.ImNumber1[2], false, &p.ImNumber1[1]}, {&p.ImNumber1[1], true, &p.ImNumber1[2]}});
    p.Unload();
}

// The price-symbol menu of every general page that has one holds the symbols of the page's tool
// bar, in their order; page 6's breakdown symbol has a menu of its own.
TEST_F(GeneralPages, EveryPagesPriceSymbolMenuHoldsItsSymbols) {
    using Ids = std::vector<std::string>;
    const struct {
        const char* page;
        std::function<std::unique_ptr<sheets::SheetPage>()> make;
        Ids symbols;
    } pages[] = {
        {"SO_03", [] { return std::make_unique<SO_03>(); },
         {"ID_円／㎡", "ID_Ａ事例推定価格", "ID_Ｂ事例推定価格", "ID_Ｃ事例推定価格", "ID_Ｄ事例推定価格",
          "ID_Ｅ事例推定価格", "ID_平均", "ID_比準価格", "ID_ａ事例", "ID_ｂ事例", "ID_ｃ事例", "ID_ｄ事例", "ID_ｅ事例"}},
        {"SO_06", [] { return std::make_unique<sheets::SO_06>(); },
         {"ID_円／㎡", "ID_比準価格", "ID_収益価格", "ID_積算価格", "ID_標準価格"}},
        {"SO_08", [] { return std::make_unique<sheets::SO_08>(); },
         {"ID_円／㎡", "ID_比準価格", "ID_収益価格", "ID_積算価格", "ID_標準価格", "ID_地積", "ID_個性率",
          "ID_鑑定評価額", "ID_㎡鑑定評価額", "ID_鑑定評価額計算式"}},
        {"SO_10", [] { return std::make_unique<sheets::SO_10>(); },
         {"ID_円／㎡", "ID_標準価格", "ID_㎡鑑定評価額", "ID_鑑定評価額", "ID_借地権価格", "ID_借地権割合"}},
        {"SO_14", [] { return std::make_unique<sheets::SO_14>(); },
         {"ID_円／㎡", "ID_標準価格", "ID_借地権割合", "ID_借地権標準価格", "ID_借地権標準価格計算式", "ID_比準価格",
          "ID_土地残余法", "ID_賃料差額", "ID_鑑定評価額", "ID_個性率", "ID_㎡鑑定評価額", "ID_地積",
          "ID_借地権評価額（総額）", "ID_借地権評価額計算式", "ID_個性率内訳"}},
        {"SO_15", [] { return std::make_unique<sheets::SO_15>(); },
         {"ID_円／㎡", "ID_比準価格", "ID_土地残余法", "ID_賃料差額", "ID_標準価格", "ID_標準価格（査定後）",
          "ID_借地権割合"}},
        {"SO_16", [] { return std::make_unique<sheets::SO_16>(); },
         {"ID_円／㎡", "ID_比準価格", "ID_土地残余法", "ID_賃料差額", "ID_標準価格", "ID_鑑定評価額", "ID_個性率",
          "ID_㎡鑑定評価額", "ID_借地権割合", "ID_地積", "ID_借地権評価額（総額）", "ID_個性率内訳",
          "ID_借地権評価額計算式"}},
    };
    for (const auto& p : pages) {
        const auto page = p.make();
        const auto& tools = page->SSActiveToolBars1;
        ASSERT_TRUE(tools.hasTool("ID_価格記号挿入")) << p.page;
        EXPECT_EQ(tools.tool("ID_価格記号挿入").children, p.symbols) << p.page;
    }
    const sheets::SO_08 page6;
    EXPECT_EQ(page6.SSActiveToolBars1.tool("ID_個性率内訳記号挿入").children, Ids{"ID_個性率内訳"});
}
