// The price and assumed-building list (SO_TOOL_01) on a valuation file of fixtures: the columns and
// their sources, the ratios, what is kept in SO_TOOL_01.MDB, and the print of the marked lands.
#include <gtest/gtest.h>

#include <algorithm>

#include "output/form_kit.h"
#include "output/print_engine.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "print/income/SO_TOOL_01.h"
#include "sheets/case_store_fixture.h"
#include "sheets/page_fixture.h"
#include "store/creator.h"
#include "store/navigation.h"
#include "support/check_list.h"
#include "support/source_data.h"

namespace {

namespace fs = std::filesystem;

class PriceList : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
        MduPrint_V7::ResetPrintEngine();
        MduPrint_V7::SetPreviewWindow([this](report::PreviewDocument& pv, int) {
            for (int p = 1; p <= pv.pageCount(); ++p) pages.push_back(pv.page(p));
        });
    }
    void TearDown() override {
        if (list && list->isLoaded()) list->Unload();
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }
    // Two lands with every source; a land of another kind the list leaves out.
    void fixture() {
        addLand(1, "A-1", 1);
        addLand(2, "A-2", 2);
        addLand(3, "X-9", 5);
        putRow("SO_02", "文字テーブル", "A-1", 1, 10, "千代田区");
        putRow("SO_02", "文字テーブル", "A-1", 1, 1, "丸の内1-1");
        putRow("SO_02", "文字テーブル", "A-1", 1, 2, "丸の内一丁目1番1号");
        putRow("SO_02", "実数テーブル", "A-1", 1, 1, 210.5);
        putHead("SO_H1", "A-1");
        for (auto [i, v] : {std::pair{2, 6.0}, {9, 200.0}, {10, 10.0}, {11, 20.0}, {7, 400.0}, {8, 360.0}})
            putRow("SO_H1", "実数テーブル", "A-1", 1, i, v);
        putHead("SO_04", "A-1");
        putHead("SO_04", "A-2");
        {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
            db.execute("UPDATE 主テーブル SET 算定方法 = 1 WHERE 標準地番号 = 'A-1'");
            db.execute("UPDATE 主テーブル SET 算定方法 = 2 WHERE 標準地番号 = 'A-2'");
        }
        putRow("SO_04", "文字テーブル", "A-1", 1, 1, "D");
        putRow("SO_04", "実数テーブル", "A-1", 1, 1, 1);
        case_store_testing::putDirectMaster(folder(), "D", 1, 1, "A-1",
                                            {{{1, 7}, 150}, {{1, 10}, 5}, {{1, 11}, 1}, {{1, 13}, 700}, {{2, 44}, 3},
                                             {{3, 103}, 1}, {{3, 104}, 1}, {{3, 107}, 80}, {{3, 110}, 2000},
                                             {{3, 203}, 2}, {{3, 204}, 5}, {{3, 207}, 85}, {{1, 17}, 200},
                                             {{3, 106}, 120}, {{3, 109}, 100}, {{4, 0}, 5}, {{4, 5}, 50}, {{6, 8}, 5},
                                             {{6, 9}, 18000000}});
        putHead("SO_06", "A-1");
        putHead("SO_06", "A-2");
        putRow("SO_06", "実数テーブル", "A-1", 1, 1, 100000);
        putRow("SO_06", "実数テーブル", "A-2", 1, 1, 102500);
        putHead("SO_08", "A-1");
        putRow("SO_08", "実数テーブル", "A-1", 1, 6, 105);
        putRow("SO_08", "実数テーブル", "A-1", 1, 8, 21000000);
        putRow("SO_08", "メモテーブル", "A-1", 1, 7, "角地");
        putHead("SO_03", "A-1");
        putRow("SO_03", "実数テーブル", "A-1", 1, 62, 80000);
    }
    SO_TOOL_01& open() {
        list = &ui.load<SO_TOOL_01>();
        list->Show();
        return *list;
    }
    std::string at(int col, int row) { return list->vaSpread1[0].GetText(col, row); }
    static std::vector<std::string> texts(const report::PageImage& page) {
        std::vector<std::string> out;
        for (const auto& c : page.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c)) out.push_back(t->text);
        return out;
    }
    static bool has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

    SO_TOOL_01* list = nullptr;
    std::vector<report::PageImage> pages;
};

TEST_F(PriceList, ColumnsComeFromTheRegistryTheSheetsTheMasterAndThePages) {
    fixture();
    auto& l = open();
    ASSERT_EQ(l.landColumns(), 2);
    EXPECT_EQ(at(1, 2), "A-1");
    EXPECT_EQ(at(2, 3), "商業地");
    EXPECT_EQ(at(1, 4), "千代田区丸の内1-1\r\n（丸の内一丁目1番1号）");
    EXPECT_EQ(at(1, 7), "210.50");
    EXPECT_EQ(at(1, 8), "200");
    EXPECT_EQ(at(1, 6), "6.0");
    EXPECT_EQ(at(1, 14), "150.00");
    EXPECT_EQ(at(1, 15), "75");  // 150 / 200
    EXPECT_EQ(at(1, 17), " 5F 1B");
    EXPECT_EQ(at(1, 21), "85.0") << "standard floor 3 lies in line 2";
    EXPECT_EQ(at(1, 22), "80.0");
    EXPECT_EQ(at(1, 24), "2,000");
    EXPECT_EQ(at(1, 36), "90,000") << "the master's price per ㎡ over the sheet's plot of 200 ㎡";
    EXPECT_EQ(at(1, 37), "90.0");  // 90,000 / 100,000
    EXPECT_EQ(at(1, 35), "125.0");  // 100,000 / 80,000
    EXPECT_EQ(at(2, 15), "") << "no plot size";
    EXPECT_EQ(at(1, 27), "105.0");
    EXPECT_EQ(at(1, 28), "角地");
    EXPECT_EQ(at(1, 33), "21,000,000");

    // Typed previous prices: equal prices show ".0", 100,000 to 102,500 is 2.5.
    auto& g = l.vaSpread1[0];
    g.SetText(1, 30, "100000");
    g.SetText(2, 30, "100000");
    g.SetText(2, 34, "99000");  // as if stored before SO_03 lost A-2
    l.CalcColumnRatios(0);
    EXPECT_EQ(at(1, 32), ".0");
    EXPECT_EQ(at(2, 32), "2.5");
    // Kept over a refresh; a land whose page adopts no direct-method record loses the master rows.
    g.SetText(2, 13, "事務所");
    l.RunToolCommand("ID_再表示");
    EXPECT_EQ(at(1, 30), "100,000");
    EXPECT_EQ(at(2, 32), "2.5");
    EXPECT_EQ(at(2, 34), "") << "SO_03 lacks A-2: no price of an earlier page stays";
    EXPECT_EQ(at(2, 13), "");

    // Both marked: one page with "±0" for the equal prices and the rate of the other. What the
    // lands leave blank is named first; nothing of theirs prints too narrow to read.
    l.RunToolCommand("ID_全ON");
    testsupport::CheckList check;
    testsupport::answerCheckList(ui, check, l.name());
    l.RunToolCommand("ID_プレビュー");
    EXPECT_EQ(form_kit::tooNarrowLines(check.lines), "");
    ASSERT_EQ(pages.size(), 1u);
    const auto v = texts(pages[0]);
    EXPECT_TRUE(has(v, "±0"));
    EXPECT_TRUE(has(v, "2.5"));
    EXPECT_TRUE(has(v, "75"));
    EXPECT_TRUE(has(v, "千代田区丸の内1-1\r\n（丸の内一丁目1番1号）"));
    form_kit::keepPages(pages, "Tool-01.pdf");
}

// 本年標準価格 (row 31) and 比準価格 (row 34) follow their pages whenever the pages' files exist: a land
// the pages no longer hold shows neither, whatever SO_TOOL_01.MDB kept for it.
TEST_F(PriceList, APriceThePageNoLongerHoldsIsNotKept) {
    fixture();
    {
        auto& l = open();
        auto& g = l.vaSpread1[0];
        g.SetText(2, 31, "102,500");
        g.SetText(2, 34, "99,000");
        l.Unload();  // stored
    }
    for (const char* table : {"主テーブル", "実数テーブル"}) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_06"));
        db.execute(std::string("DELETE FROM ") + table + " WHERE 標準地番号 = 'A-2'");
    }
    open();
    EXPECT_EQ(at(2, 31), "");
    EXPECT_EQ(at(2, 34), "");
    EXPECT_EQ(at(1, 31), "100,000");
    EXPECT_EQ(at(1, 34), "80,000");
}

// Every cell of the seven columns of a page at the longest a user may type or a page may give (the
// location its 520 characters, the building and owner its 255): the page still reads (the template
// kit's layout check of every printed page), kept to be looked at, and the print check names what
// prints narrower than a reader reads under each land before the preview.
TEST_F(PriceList, LongestValuesPrintInTheirCells) {
    layout_guard::AtTheirLongest atLongest;
    fixture();
    for (int i = 3; i <= 7; ++i) addLand(i, "L-" + std::to_string(i), 1);
    auto& l = open();
    ASSERT_EQ(l.landColumns(), 7);
    auto& g = l.vaSpread1[0];
    std::string words;
    for (int i = 0; i < 30; ++i) words += "所";
    // Each row a text where the first land shows one, else a number (the other lands' cells start
    // empty, and so do the first land's rows of figures its pages do not give).
    for (int col = 1; col <= l.landColumns(); ++col)
        for (int row = 1; row <= g.MaxRows(); ++row) {
            const std::string now = g.GetText(1, row);
            const bool number = now.empty() || std::isdigit(static_cast<unsigned char>(now[0])) || now[0] == '.' || now[0] == '-';
            g.SetText(col, row, number ? "99,999,999" : words);
        }
    for (int col = 1; col <= l.landColumns(); ++col) {
        g.SetText(col, 4, form_kit::fullWidth(520, "所"));
        g.SetText(col, 5, form_kit::fullWidth(255, "ビ"));
    }
    l.RunToolCommand("ID_全ON");
    testsupport::CheckList check;
    testsupport::answerCheckList(ui, check, l.name());
    l.RunToolCommand("ID_プレビュー");
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(check.shown, 1);
    for (const char* what : {"所在地（住居表示）", "ビル名・所有者"})
        EXPECT_TRUE(form_kit::namesTooNarrow(check.lines, words, what)) << what << form_kit::tooNarrowLines(check.lines);
    form_kit::keepPages(pages, "Tool-01-longest.pdf");
    // The land numbers typed over name no registered land: the close stores nothing under them.
    ui.answerMsgBox("「" + words + "」は標準地登録にありません", forms::vbOK);
    l.Unload();
    list = nullptr;
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
}

TEST_F(PriceList, EightLandsPrintOnTwoPagesAndNothingMarkedIsRefused) {
    for (int i = 1; i <= 8; ++i) addLand(i, "L-" + std::to_string(i), 1);
    auto& l = open();
    ASSERT_EQ(l.landColumns(), 8);
    ui.answerMsgBox("印刷したい宅地に印をつけてください。", forms::vbOK);
    l.RunToolCommand("ID_プレビュー");
    EXPECT_TRUE(pages.empty());
    l.RunToolCommand("ID_全ON");
    testsupport::CheckList check;  // what the lands leave blank, named first
    testsupport::answerCheckList(ui, check, l.name());
    l.RunToolCommand("ID_プレビュー");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(has(texts(pages[1]), "L-8"));
    EXPECT_FALSE(has(texts(pages[1]), "L-1"));
    EXPECT_TRUE(has(texts(pages[1]), "8")) << "the column number";
}

TEST_F(PriceList, OnlyOtherKindsOrNoRegistry) {
    addLand(1, "X-1", 4);
    addLand(2, "X-2", 6);
    ui.answerMsgBox("対象の宅地が存在しません", forms::vbOK);
    auto& l = open();
    EXPECT_EQ(l.landColumns(), 0);
    l.Unload();
    fs::remove(SOU_SOUZO::RegistryPath());
    ui.answerMsgBox("標準地の登録を先に行ってください", forms::vbOK);
    auto& again = open();
    EXPECT_FALSE(again.isLoaded());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(PriceList, TemplateItemsLieInTheirCells) {
    form_kit::expectPositions("Tool-01.crf", dir.file("tool01-positions.pdf"));
}

}  // namespace

namespace {

// The adopted record's rows as the list shows them after its refresh (the sync run hands over the
// values it read) equal the rows filled again from the whole record; the pages, read whole for all
// lands, find a land their rows spell in other letter case.
TEST_F(PriceList, AdoptedRecordShowsAsTheWholeRecordReads) {
    addLand(1, "A-1", 1);
    putHead("SO_H1", "A-1");
    for (auto [i, v] : {std::pair{2, 6.0}, {9, 250.0}, {10, 10.0}, {11, 20.0}, {7, 400.0}, {8, 360.0}})
        putRow("SO_H1", "実数テーブル", "A-1", 1, i, v);
    putHead("SO_04", "A-1");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
        db.execute("UPDATE 主テーブル SET 算定方法 = 1");
    }
    putRow("SO_04", "文字テーブル", "A-1", 1, 1, "D");
    putRow("SO_04", "実数テーブル", "A-1", 1, 1, 1);
    // Every value a different number; floor 3 and floor 1 lie in breakdown lines 2 and 1.
    std::map<std::pair<double, double>, double> values;
    for (int p = 1; p <= 6; ++p)
        for (int n = 0; n <= 60; ++n) values[{p, n}] = 1000 * p + n + 0.5;
    for (int k = 1; k <= 5; ++k)
        for (int n = 1; n <= 10; ++n) values[{3, 100 * k + n}] = 10 * k + n;
    values[{2, 44}] = 3;
    values[{2, 45}] = 0;
    values[{1, 10}] = 5;
    values[{1, 11}] = 1;
    values[{3, 103}] = 1, values[{3, 104}] = 2, values[{3, 203}] = 3, values[{3, 204}] = 4;
    case_store_testing::putDirectMaster(folder(), "D", 1, 1, "A-1", values);
    putHead("SO_06", "a-1");
    putRow("SO_06", "実数テーブル", "a-1", 1, 1, 100000);

    auto& l = open();
    auto& g = l.vaSpread1[0];
    ASSERT_EQ(l.landColumns(), 1);
    EXPECT_EQ(at(1, 31), "100,000") << "the page's row spelt in other case";
    EXPECT_EQ(at(1, 21), "27.0") << "line 2's rate (3, 207)";
    std::vector<std::string> shown;
    for (int r = 1; r <= g.MaxRows(); ++r) shown.push_back(at(1, r));
    l.GET_Qv_SO_S01("D", 1, 1);
    for (int r = 1; r <= g.MaxRows(); ++r) EXPECT_EQ(at(1, r), shown[static_cast<std::size_t>(r - 1)]) << "row " << r;
}

}  // namespace

// Another program deletes a land (標準地登録 → 標準地削除) while the list shows its column: the
// close says so, stores nothing under it and keeps what was typed for the other land.
TEST_F(PriceList, ALandDeletedMeanwhileKeepsNoColumn) {
    fixture();
    auto& l = open();
    ASSERT_EQ(at(1, 2), "A-1");
    l.vaSpread1[0].SetText(1, 30, "100000");
    l.vaSpread1[0].SetText(2, 30, "99000");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル"})
            db.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = 'A-1'");
        dao::Database tool = dao::Database::open(store::valuationFilePath("SO_TOOL_01.MDB"));
        for (const char* t : {"主テーブル", "実数テーブル", "メモテーブル"})
            tool.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = 'A-1'");
    }
    dao::releaseIdleConnections();
    ui.answerMsgBox("標準地「A-1」は標準地登録にありません（他のプログラムで削除された可能性があります）。", forms::vbOK);
    l.RunToolCommand("ID_戻る");
    list = nullptr;
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    dao::Database tool = dao::Database::open(store::valuationFilePath("SO_TOOL_01.MDB"));
    for (const char* t : {"主テーブル", "実数テーブル", "メモテーブル"})
        EXPECT_TRUE(tool.openRecordset(std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = 'A-1'").Eof()) << t;
    auto rs = tool.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = 'A-2' AND 頁番号 = 1 AND 値番号 = 30");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toDouble(), 99000);
}
