// The provisional-value reports: rows from the registry, values kept by land through re-sorting and
// reclassification, the exchange with the report pages, and the faults of their close and transfer.
#include <gtest/gtest.h>

#include "core/base/settings.h"
#include "opinion/document_lands.h"
#include "sheets/SO_06.h"
#include "store/creator.h"
#include "tax_documents_fixture.h"

using namespace opinion_testing;

namespace {

class ProvisionalReport : public TaxDocumentFixture {
protected:
    void SetUp() override {
        TaxDocumentFixture::SetUp();
        thirtyLands();
    }
    // Leaves the window through 戻る (the window saves).
    void leave(opinion::TaxOfficeDocument& d) { d.SSActiveToolBars1.run("ID_戻る"); }
};

TEST_F(ProvisionalReport, RowsComeFromTheRegistryOfTheGroup) {
    auto& w = general();
    auto& g = w.vaSpread1;
    // Kinds 1 to 3, five lands each, without 世田谷1-3 whose leasehold mode is Null.
    EXPECT_EQ(g.MaxRows(), 14);
    EXPECT_EQ(rowOf(g, 2, "世田谷1-3"), 0);
    const int r = rowOf(g, 2, "世田谷1-2");
    ASSERT_GT(r, 0);
    // The location names its city once; the address in brackets; the method mark; the user.
    EXPECT_EQ(g.GetText(3, r), "杉並区三軒茶屋2丁目11番");
    EXPECT_EQ(g.GetText(3, rowOf(g, 2, "世田谷1-1")), "目黒区三軒茶屋1丁目11番");
    EXPECT_EQ(g.GetText(8, r), "（三軒茶屋2-1）");
    EXPECT_EQ(g.GetText(8, rowOf(g, 2, "世田谷1-4")), "");
    EXPECT_EQ(g.GetText(7, r), "Ｉ");
    EXPECT_EQ(g.GetText(7, rowOf(g, 2, "世田谷1-1")), "Ａ");
    EXPECT_EQ(g.GetText(10, r), "山田　太郎1");
    leave(w);
    auto& golf = openDocument<opinion::SO_OPT_023>("SO_OPT_023");
    EXPECT_EQ(golf.vaSpread1.MaxRows(), 10);
    EXPECT_EQ(golf.vaSpread1.MaxCols(), 10);
    leave(golf);
}

// The report's own figures: thousands with one decimal, half up, and back to whole yen.
TEST_F(ProvisionalReport, ThousandsWithOneDecimalBothWays) {
    pageValues("SO_06", "世田谷1-1", {{1, 85349}});
    pageValues("SO_06", "世田谷1-2", {{1, 85350}});
    auto& w = general();
    auto& g = w.vaSpread1;
    const int a = rowOf(g, 2, "世田谷1-1"), b = rowOf(g, 2, "世田谷1-2");
    w.SSActiveToolBars1.run("ID_全ON");
    ui.answerMsgBox("評価書より [標準価格]・[借地権割合]を取り込みますか？", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書より読込");
    EXPECT_EQ(g.GetText(4, a), "85.3");
    EXPECT_EQ(g.GetText(4, b), "85.4");
    g.SetText(4, b, "85.3");
    ui.answerMsgBox("印のついている宅地のデータを評価書へ転送しますか？", forms::vbOK);
    ui.answerMsgBox("件のデータを転送しました！", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書へ転送");
    EXPECT_EQ(pageNumber("SO_06", "世田谷1-2", 1), 85300);
    w.SSActiveToolBars1.run("ID_全ON");
    ui.answerMsgBox("評価書より [標準価格]・[借地権割合]を取り込みますか？", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書より読込");
    EXPECT_EQ(g.GetText(4, b), "85.3");
    EXPECT_TRUE(ui.pending().empty());
    leave(w);
}

TEST_F(ProvisionalReport, ImportTransferAndReopen) {
    pageValues("SO_06", "世田谷1-1", {{1, 123449}});
    pageValues("SO_06", "世田谷1-2", {{1, 123450}});
    pageValues("SO_06", "世田谷2-1", {{1, 0}});
    pageValues("SO_15", "世田谷1-1", {{2, 60}});
    pageValues("SO_10", "世田谷1-2", {{2, 50}});
    auto& w = general();
    auto& g = w.vaSpread1;
    const int a = rowOf(g, 2, "世田谷1-1"), b = rowOf(g, 2, "世田谷1-2"), c = rowOf(g, 2, "世田谷2-1");
    g.SetText(4, c, "99.9");
    w.SSActiveToolBars1.run("ID_全ON");
    ui.answerMsgBox("評価書より [標準価格]・[借地権割合]を取り込みますか？", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書より読込");
    EXPECT_EQ(g.GetText(4, a), "123.4");
    EXPECT_EQ(g.GetText(4, b), "123.5");
    EXPECT_EQ(g.GetText(4, c), "");  // a standard price of 0 empties the cell
    EXPECT_EQ(g.GetText(5, a), "60.0");
    EXPECT_EQ(g.GetText(5, b), "50.0");
    EXPECT_EQ(g.GetText(1, a), "1");  // reading leaves the ticks
    // Back to the pages: 123.5 becomes 123,500; the ratio goes to the page of the method.
    g.SetText(4, a, "123.5");
    g.SetText(5, a, "62.5");
    ui.answerMsgBox("印のついている宅地のデータを評価書へ転送しますか？", forms::vbOK);
    ui.answerMsgBox("件のデータを転送しました！", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書へ転送");
    EXPECT_EQ(pageNumber("SO_06", "世田谷1-1", 1), 123500);
    EXPECT_EQ(pageNumber("SO_15", "世田谷1-1", 2), 62.5);
    EXPECT_EQ(pageNumber("SO_06", "世田谷1-2", 1), 123500);
    EXPECT_EQ(g.GetText(1, a), "0");  // writing unticks
    // Two lands had a page row to take a value: the count says so.
    EXPECT_EQ(ui.messages().back().prompt, "2件のデータを転送しました！");
    // Every cell comes back with its land, in either order.
    g.SetText(6, a, "1");
    g.SetText(9, b, "見込鑑定評価額");
    w.ImText1[0].setText("令和");
    w.ImNumber1[0].setValue(7);
    w.Combo1[0].setText("標準宅地番号順");
    leave(w);
    auto& again = general();
    auto& h = again.vaSpread1;
    const int a2 = rowOf(h, 2, "世田谷1-1"), b2 = rowOf(h, 2, "世田谷1-2");
    EXPECT_EQ(h.GetText(4, a2), "123.5");
    EXPECT_EQ(h.GetText(5, a2), "62.5");
    EXPECT_EQ(h.GetText(6, a2), "1");
    EXPECT_EQ(h.GetText(9, b2), "見込鑑定評価額");
    EXPECT_EQ(again.ImText1[0].text(), "令和");
    EXPECT_EQ(again.ImNumber1[0].value(), 7);
    EXPECT_EQ(again.Combo1[0].text(), "標準宅地番号順");
    EXPECT_EQ(h.GetText(2, 1), "世田谷1-1");
    EXPECT_EQ(h.GetText(2, 5), "世田谷2-1");  // 世田谷1-3 has no row
    leave(again);
}

TEST_F(ProvisionalReport, AReclassifiedLandTakesItsValuesAlong) {
    auto& w = general();
    w.vaSpread1.SetText(4, rowOf(w.vaSpread1, 2, "世田谷1-1"), "321.0");
    leave(w);
    setKind("世田谷1-1", 4);
    auto& w2 = general();
    EXPECT_EQ(rowOf(w2.vaSpread1, 2, "世田谷1-1"), 0);
    leave(w2);
    auto& large = openDocument<opinion::SO_OPT_022>("SO_OPT_022");
    const int r = rowOf(large.vaSpread1, 2, "世田谷1-1");
    ASSERT_GT(r, 0);
    EXPECT_EQ(large.vaSpread1.GetText(4, r), "");
    leave(large);
    setKind("世田谷1-1", 1);
    auto& w3 = general();
    EXPECT_EQ(w3.vaSpread1.GetText(4, rowOf(w3.vaSpread1, 2, "世田谷1-1")), "321.0");
    leave(w3);
}

TEST_F(ProvisionalReport, ATransferWithoutValuesCountsNothing) {
    auto& w = general();
    auto& g = w.vaSpread1;
    // Ticked, but with no amount and no page row: nothing is written, the rows are unticked.
    g.SetText(1, 1, "1");
    g.SetText(1, 2, "1");
    ui.answerMsgBox("評価書へ転送しますか？", forms::vbOK);
    ui.answerMsgBox("0件のデータを転送しました！", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書へ転送");
    EXPECT_EQ(g.GetText(1, 1), "0");
    ui.answerMsgBox("評価書へ転送しますか？", forms::vbOK);
    ui.answerMsgBox("対象の行に印をつけてください！", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書へ転送");
    leave(w);
}

TEST_F(ProvisionalReport, ATransferReachesAnOpenPageWindow) {
    pageValues("SO_06", "世田谷1-1", {{1, 100000}});
    auto& pageWindow = ui.load<sheets::SO_06>();
    pageWindow.DATA_GET("世田谷1-1");
    ASSERT_EQ(pageWindow.shownLand(), "世田谷1-1");
    auto& w = general();
    auto& g = w.vaSpread1;
    const int r = rowOf(g, 2, "世田谷1-1");
    g.SetText(1, r, "1");
    g.SetText(4, r, "150.0");
    ui.answerMsgBox("評価書へ転送しますか？", forms::vbOK);
    ui.answerMsgBox("1件のデータを転送しました！", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書へ転送");
    EXPECT_EQ(pageWindow.ImNumber1[1].value(), 150000);
    // The page's own later save keeps the transferred value.
    pageWindow.DATA_PUT("世田谷1-1");
    EXPECT_EQ(pageNumber("SO_06", "世田谷1-1", 1), 150000);
    leave(w);
}

TEST_F(ProvisionalReport, NoRegistryClosesWithoutStoringAndEndsAtTheMenu) {
    auto& w = general();
    w.ImText1[1].setText("資産評価官");
    w.Option3[1].setValue(true);
    leave(w);
    const std::string ini = path("Kelmar.ini");
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_02", "Option3", ini), "1");
    fs::remove(path("SO_02.MDB"));
    // Reached through a document switch from the price list's tool: the message, then the menu.
    const int menus = menuShown;
    auto& o = core::openFile();
    o.PageJumpTarget = 21;
    o.PageJumpPending = 1;
    ui.answerMsgBox("標準地の登録を先に行ってください", forms::vbOK);
    SOU_SOUZO::NavigateTaxOfficeDocuments();
    EXPECT_EQ(menuShown, menus + 1);
    EXPECT_EQ(o.PageJumpPending, 0);
    EXPECT_FALSE(SOU_SOUZO::IsWindowBuilt("SO_OPT_02") && forms::activeForm() && forms::activeForm()->name() == "SO_OPT_02" &&
                 forms::activeForm()->isLoaded());
    // The saved settings and header stay as they were.
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_02", "Option3", ini), "1");
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_02", "ImText1(1)", ini), "資産評価官");
}

TEST_F(ProvisionalReport, DocumentSwitchOpensTheNextDocument) {
    auto& w = general();
    w.SSActiveToolBars1.run("ID_鑑定標準地の価格一覧表");
    forms::Form* next = forms::activeForm();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "SO_OPT_03");
    EXPECT_EQ(core::openFile().PageJumpPending, 0);
    // Every document of the menu is offered, the older forms among them.
    auto& list = *static_cast<opinion::SO_OPT_03*>(next);
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_精通者意見価格調書(宅地用)"));
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_鑑定評価等送付書"));
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_評定根基等明細書・意見価格調書"));
    list.SSActiveToolBars1.run("ID_戻る");
}

}  // namespace

namespace {

// An import opens each page file once for the whole run: a file that goes away after the first
// row still serves the rows after it (opened once a row, the second row would find no file).
TEST_F(ProvisionalReport, APageFileIsOpenedOnceARun) {
    pageValues("SO_06", "世田谷1-1", {{1, 100000}});
    pageValues("SO_06", "世田谷1-2", {{1, 200000}});
    opinion::PageValueReader pages;
    EXPECT_EQ(pages.number("SO_06.MDB", "世田谷1-1", 1, 1).value_or(-1), 100000);
    fs::remove(path("SO_06.MDB"));
    EXPECT_EQ(pages.number("SO_06.MDB", "世田谷1-2", 1, 1).value_or(-1), 200000);
    EXPECT_FALSE(pages.number("SO_06.MDB", "世田谷9-9", 1, 1).has_value());
}

// Another program deletes a land (標準地登録 → 標準地削除, which takes its rows of these documents
// too) while a provisional-value report or the price list shows it: the close says so, stores
// nothing under it and stores the other lands as typed.
TEST_F(ProvisionalReport, ALandDeletedMeanwhileKeepsNoRowOfTheLandKeyedDocuments) {
    struct Case {
        const char* file;
        std::function<opinion::TaxOfficeDocument&()> open;
        std::function<forms::Grid&(opinion::TaxOfficeDocument&)> grid;
        int keyCol, valueCol;
    };
    const Case cases[] = {
        {"SO_OPT_02", [&]() -> opinion::TaxOfficeDocument& { return general(); },
         [](opinion::TaxOfficeDocument& d) -> forms::Grid& { return static_cast<opinion::SO_OPT_02&>(d).vaSpread1; }, 2, 4},
        {"SO_OPT_03", [&]() -> opinion::TaxOfficeDocument& { return priceList(); },
         [](opinion::TaxOfficeDocument& d) -> forms::Grid& { return static_cast<opinion::SO_OPT_03&>(d).vaSpread1[0]; }, 4, 8},
    };
    const std::string gone = "世田谷1-1", kept = "世田谷1-2";
    auto rowsOf = [&](const std::string& file, const std::string& land) {
        dao::Database db = dao::Database::open(path(file + ".MDB"));
        double n = 0;
        for (const char* t : {"実数テーブル", "文字テーブル"})
            n += db.openRecordset(std::string("SELECT COUNT(*) FROM ") + t + " WHERE 標準地番号 = ?", {land})[0].toDouble();
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        registerLand({gone, 1, 1, "三軒茶屋1丁目11番", "", "", "世田谷区"});
        auto& d = c.open();
        forms::Grid& g = c.grid(d);
        const int a = rowOf(g, c.keyCol, gone), b = rowOf(g, c.keyCol, kept);
        ASSERT_GT(a, 0);
        ASSERT_GT(b, 0);
        g.SetText(c.valueCol, a, "111.1");
        g.SetText(c.valueCol, b, "222.2");
        {
            dao::Database db = page("SO_02");
            for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル"})
                db.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = ?", {gone});
            dao::Database doc = dao::Database::open(path(std::string(c.file) + ".MDB"));
            for (const char* t : {"実数テーブル", "文字テーブル"})
                doc.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = ?", {gone});
        }
        dao::releaseIdleConnections();
        ui.answerMsgBox("標準地「" + gone + "」は標準地登録にありません（他のプログラムで削除された可能性があります）。", forms::vbOK);
        leave(d);
        EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
        EXPECT_EQ(rowsOf(c.file, gone), 0) << "nothing stored under the land deleted meanwhile";
        EXPECT_GT(rowsOf(c.file, kept), 0);
        EXPECT_EQ(pageNumber(c.file, kept, c.valueCol), 222.2);
    }
}

}  // namespace
