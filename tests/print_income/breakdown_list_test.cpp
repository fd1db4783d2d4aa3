// The income-price breakdown list (SO_TOOL_02): rows rebuilt from the direct-method records, the
// ratios, what SO_TOOL_02.MDB keeps, the ticks by land kind and adoption, and the printed pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "cases/flat_layouts.h"
#include "cases/ui/Qv_SO_S01.h"
#include "support/check_list.h"
#include "output/form_kit.h"
#include "output/print_engine.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/report/preview.h"
#include "print/income/SO_TOOL_02.h"
#include "sheets/case_store_fixture.h"
#include "sheets/page_fixture.h"
#include "store/aux_databases.h"
#include "store/navigation.h"
#include "store/title_page.h"
#include "support/source_data.h"

namespace {

namespace fs = std::filesystem;
using Values = std::map<std::pair<double, double>, double>;

class BreakdownList : public sheet_testing::SheetFixture {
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
    void record(const std::string& name, double number, const std::string& land, const std::string& structure,
                const Values& values) {
        case_store_testing::putFlatCase(folder(), "Qv_SO_S01.MDB", cases::directMethodLayout(), "Qv_SO_S01", name, number,
                                        {{"一般大規模区分", 0}, {"宅地区分", 1}, {"宅地番号", land}, {"構造２", structure}},
                                        values);
    }
    void saved(const std::string& name, double number, const std::string& word, const std::string& structure2,
               double expected) {
        const std::string path = folder() + "/SO_TOOL_02.MDB";
        if (!fs::exists(path)) SOU_SOUZO::CreateIncomeSummaryDatabase(path);
        dao::Database db = dao::Database::open(path);
        db.execute("INSERT INTO 収益価格算定内訳一覧表２ VALUES (?, ?, ?, '', ?, ?)", {name, number, word, structure2, expected});
    }
    SO_TOOL_02& open() {
        list = &ui.load<SO_TOOL_02>();
        list->Show();
        return *list;
    }
    int rowOf(const std::string& name) {
        for (int r = 1; r <= list->vaSpread1.MaxRows(); ++r)
            if (list->vaSpread1.GetText(32, r) == name) return r;
        return 0;
    }
    std::string at(const std::string& name, int col) { return list->vaSpread1.GetText(col, rowOf(name)); }
    static const report::TextCmd* drawn(const report::PageImage& page, const std::string& text) {
        for (const auto& c : page.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c); t && t->text == text) return t;
        return nullptr;
    }

    SO_TOOL_02* list = nullptr;
    std::vector<report::PageImage> pages;
};

TEST_F(BreakdownList, RowsRatiosKeptValuesAndTicks) {
    addLand(1, "A-1", 1);
    addLand(2, "B-1", 5);
    record("D1", 1, "A-1", "その他",
           {{{1, 17}, 200}, {{1, 16}, 400}, {{1, 13}, 640}, {{3, 809}, 500}, {{3, 11}, 12000000}, {{6, 10}, 250000},
            {{1, 10}, 5}, {{1, 11}, 1}, {{5, 24}, 35.5}, {{3, 809}, 500}});
    record("D2", 1, "B-1", "ＲＣ", {{{1, 17}, 0}, {{1, 16}, 300}});
    record("D3", 1, "Z-9", "ＲＣ", {});
    saved("D1", 1, "住宅", "木造", 0);
    saved("D3", 1, "商業", "", 3000);
    auto& l = open();
    ASSERT_EQ(l.vaSpread1.MaxRows(), 3);
    EXPECT_EQ(at("D1", 17), "80");      // 640 / (200 x 400 %) 
    EXPECT_EQ(at("D1", 29), "781");     // 250,000 x 200 / 640 x 0.01 = 781.25
    EXPECT_EQ(at("D1", 22), "2000");    // 12,000,000 / 500 / 12
    EXPECT_EQ(at("D1", 13), "木造");    // typed over "その他"
    EXPECT_EQ(at("D1", 31), "");        // no expected price
    EXPECT_EQ(at("D1", 23), "35.5");
    EXPECT_EQ(at("D2", 17), "") << "no plot";
    EXPECT_EQ(at("D2", 2), "大工");
    EXPECT_EQ(at("D3", 2), "商業") << "not in the registry: the saved word";

    // A category ticks exactly its rows; the saved word counts where the registry is silent.
    l.SSOption1[3].click();
    EXPECT_EQ(at("D2", 1), "1");
    EXPECT_EQ(at("D1", 1), "0");
    l.SSOption1[1].click();
    EXPECT_EQ(at("D3", 1), "1");
    EXPECT_EQ(at("D2", 1), "0");

    // Reloading shows the master's structure again.
    ui.answerMsgBox("表をクリアして再読込を行います。", forms::vbYes);
    l.CSCmdBtn1[4].click();
    EXPECT_EQ(at("D1", 13), "その他");

    // Typed prices and texts are kept (texts to their stored widths) when the list closes.
    l.vaSpread1.SetText(30, rowOf("D1"), "312500");
    l.KEISAN(rowOf("D1"));
    EXPECT_EQ(at("D1", 31), "80");
    l.vaSpread1.SetText(13, rowOf("D1"), "鉄骨鉄筋コンクリート造");
    l.Unload();
    dao::Database db = dao::Database::open(folder() + "/SO_TOOL_02.MDB");
    auto rs = db.openRecordset("SELECT 構造2, 見込価格 FROM 収益価格算定内訳一覧表２ WHERE 管理番号１ = 'D1'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["構造2"].toText(), "鉄骨鉄筋コン");
    EXPECT_EQ(rs["見込価格"].toDouble(), 312500);
    auto head = db.openRecordset("SELECT 区分 FROM 収益価格算定内訳一覧表１");
    EXPECT_EQ(head["区分"].toInt(), 2);
}

// A list whose cases could not be read as it opened (the master damaged: said) shows nothing of the
// user's, and closing it keeps what SO_TOOL_02.MDB holds, its header (the appraiser's name) and its
// rows, as they were.
TEST_F(BreakdownList, AListWhoseCasesCannotBeReadKeepsWhatItsFileHolds) {
    addLand(1, "A-1", 1);
    record("D1", 1, "A-1", "ＲＣ", {{{6, 10}, 1000}});
    saved("D1", 1, "住宅", "木造", 312500);
    const std::string summary = folder() + "/SO_TOOL_02.MDB";
    {
        dao::Database db = dao::Database::open(summary);
        db.execute("INSERT INTO 収益価格算定内訳一覧表１ (頁番号, 県コード, 所属分科会, 氏名, 区分) VALUES (1, 13, '第一', '鑑定太郎', 2)");
    }
    dao::releaseIdleConnections();
    const std::string kept = testing_support::readFile(summary);
    testing_support::damageFile(folder() + "/Qv_SO_S01.MDB");
    ui.answerMsgBox("Qv_SO_S01.MDB", forms::vbOK);
    auto& l = open();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(l.vaSpread1.MaxRows(), 0);
    l.Unload();
    dao::releaseIdleConnections();
    EXPECT_TRUE(testing_support::readFile(summary) == kept) << "SO_TOOL_02.MDB was written";
}

TEST_F(BreakdownList, AdoptedRowsReportPricesAndTheCheckWithoutTicks) {
    addLand(1, "A-1", 1);
    record("D1", 1, "A-1", "ＲＣ", {{{6, 10}, 1000}});
    record("D2", 2, "A-1", "ＲＣ", {{{6, 10}, 1000}});
    putHead("SO_04", "A-1");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_04"));
        db.execute("UPDATE 主テーブル SET 算定方法 = 1");
    }
    putRow("SO_04", "文字テーブル", "A-1", 1, 1, "D2");
    putRow("SO_04", "実数テーブル", "A-1", 1, 1, 2);
    auto& l = open();
    ui.answerMsgBox("チェックしたい宅地に印をつけて下さい", forms::vbOK);
    l.RunToolCommand("ID_全印Off");
    l.RunToolCommand("ID_収益チェック");
    EXPECT_EQ(l.MarkAdoptedRows(), 1);
    EXPECT_EQ(at("D2", 1), "1");
    EXPECT_EQ(at("D1", 1), "0");

    // The report's price per ㎡ replaces the expected price, also one typed before; none empties it.
    putHead("SO_06", "A-1");
    l.vaSpread1.SetText(30, rowOf("D1"), "5000");
    ui.answerMsgBox("評価書より1㎡価格を読み込んでも良いですか？", forms::vbYes);
    l.CSCmdBtn1[5].click();
    EXPECT_EQ(at("D1", 30), "");
    EXPECT_EQ(at("D1", 31), "");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(BreakdownList, TenTickedRowsPrintOnTwoPagesWithTheirSizes) {
    addLand(1, "A-1", 1);
    const std::string title = SOU_SOUZO::TitlePagePath();
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(title);
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦, 評価員名) VALUES (1, '令和', '鑑定 一郎')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 1)");
    }
    for (int i = 1; i <= 10; ++i)
        record("D" + std::to_string(i), i, "A-1", "ＲＣ",
               {{{1, 17}, i == 1 ? 123456.78 : 200}, {{1, 16}, i == 2 ? 1000 : 400}, {{5, 24}, i == 3 ? 12345.6 : 20},
                {{1, 10}, 5}, {{1, 11}, i == 4 ? 0 : 1}});
    auto& l = open();
    l.SSOption1[0].click();
    l.RunToolCommand("ID_プレビュー");
    ASSERT_EQ(pages.size(), 2u);
    const auto& p1 = pages[0];
    ASSERT_NE(drawn(p1, "元"), nullptr);
    ASSERT_NE(drawn(pages[1], "（住宅地）"), nullptr) << "every page has its heading";
    ASSERT_NE(drawn(p1, "123,456.78"), nullptr);
    EXPECT_EQ(drawn(p1, "123,456.78")->font.width, 230);
    ASSERT_NE(drawn(p1, "1000"), nullptr);
    EXPECT_EQ(drawn(p1, "1000")->font.width, 330);
    ASSERT_NE(drawn(p1, "12345.6"), nullptr);
    EXPECT_EQ(drawn(p1, "12345.6")->font.width, 260);
    EXPECT_NE(drawn(p1, "ＲＣ 5F1B"), nullptr);
    EXPECT_NE(drawn(p1, "ＲＣ 5"), nullptr);
    EXPECT_EQ(l.Text1.caption(), "プレビューを表示しました。");  // a preview prints nothing
    form_kit::keepPages(pages, "Tool-02.pdf");
}

// Every row at the longest its case can hold: each number the list reads at the end of its box's
// range on the direct-method card that prints the most characters, the land number and the
// structure at their fields' lengths; the page passes the layout check (values whole, readable).
TEST_F(BreakdownList, RowsWithTheLongestValuesTheirCasesHold) {
    layout_guard::AtTheirLongest atLongest;
    const std::string land = form_kit::fullWidth(20, "地");
    addLand(1, land, 1);
    const std::string title = SOU_SOUZO::TitlePagePath();
    {
        dao::Database db = SOU_SOUZO::CreateSO01Database(title);
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦, 評価員名) VALUES (1, '令和', ?)", {form_kit::fullWidth(10, "員")});
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 99)");
    }
    // The values the list reads, by (page, value) of the card's number boxes ImN_S01_<page>(value).
    const std::pair<int, int> read[] = {{1, 4},  {1, 5},  {1, 17}, {1, 13}, {1, 8},  {1, 9},  {1, 10},
                                        {1, 11}, {1, 16}, {1, 22}, {3, 11}, {5, 22}, {2, 43}, {5, 24},
                                        {4, 0},  {4, 4},  {4, 8},  {6, 9},  {6, 10}, {1, 3}};
    Qv_SO_S01 card;
    Values values;
    for (const auto& [page, value] : read) {
        auto* box = dynamic_cast<forms::NumberBox*>(card.find("ImN_S01_" + std::to_string(page), value));
        ASSERT_NE(box, nullptr) << page << "," << value;
        // A box the card leaves without a range of its own (the paid rent of the standard floor)
        // shows nine digits.
        const bool limited = box->maxValue() < 1e15;
        // An area or an amount the card takes no longer below 0 may still be stored so, by an
        // older program: the list prints it as it is.
        const double least = box->takesNothingBelowZero() ? -box->maxValue() : box->minValue();
        values[{page, value}] = limited ? form_kit::longestNumber(least, box->maxValue(), box->format().decimals())
                                        : -999999999.0;
    }
    values[{3, 809}] = values[{1, 17}];  // the effective area, at most the plot's
    for (int i = 1; i <= SO_TOOL_02::kRowsPerPage; ++i) record("L" + std::to_string(i), i, land, form_kit::fullWidth(6, "構"), values);
    auto& l = open();
    l.SSOption1[0].click();
    for (int r = 1; r <= l.vaSpread1.MaxRows(); ++r) l.vaSpread1.SetText(30, r, "999999999"), l.KEISAN(r);
    // What the longest values would print too narrow to read is named before anything goes out:
    // stopped there, nothing is shown.
    testsupport::CheckList checks;
    testsupport::answerCheckList(ui, checks, l.name(), true);
    l.RunToolCommand("ID_プレビュー");
    EXPECT_EQ(checks.shown, 1);
    EXPECT_TRUE(pages.empty());
    // The nine-digit negative rent of the standard floor is the one value at its longest that its
    // column narrows below reading, named by its land.
    ASSERT_EQ(checks.lines.size(), 1u) << checks.listed();
    EXPECT_NE(checks.lines[0].find("[" + land), std::string::npos) << checks.lines[0];
    EXPECT_NE(checks.lines[0].find("「-10,000,000,…」は欄に入りきらないため"), std::string::npos) << checks.lines[0];
    testsupport::answerCheckList(ui, checks, l.name());
    l.RunToolCommand("ID_プレビュー");
    ASSERT_EQ(pages.size(), 1u);
    form_kit::keepPages(pages, "Tool-02-longest.pdf");
}

}  // namespace

namespace {

// A list longer than a screen: the first rows are complete (values, kept prices, ratios, ticks) when
// they are shown, the rest follow, and the whole list equals the one the routines build one by one.
TEST_F(BreakdownList, LongListShowsACompleteFirstScreenFirst) {
    addLand(1, "A-1", 1);
    addLand(2, "B-1", 2);
    const int records = SO_TOOL_02::kFirstScreenRows + 7;
    for (int i = 1; i <= records; ++i) {
        const std::string name = "R" + std::to_string(100 + i);
        // Sorted by 市区町村 (1, 3) first, then land and the numbers: not the file's order.
        record(name, i, i % 2 ? "A-1" : "B-1", "ＲＣ",
               {{{1, 3}, double((records - i) % 5)}, {{1, 4}, double(i % 3)}, {{1, 17}, 200}, {{1, 13}, 400.0 + i},
                {{6, 10}, 1000.0 * i}, {{3, 11}, 120000}, {{3, 809}, 300}});
        if (i % 4 == 0) saved(name, i, "商業", "", 500.0 * i);
    }
    {
        dao::Database db = dao::Database::open(folder() + "/SO_TOOL_02.MDB");
        db.execute("INSERT INTO 収益価格算定内訳一覧表１ (頁番号, 区分) VALUES (1, 2)");
    }
    list = &ui.load<SO_TOOL_02>();
    auto texts = [&](int fromRow, int toRow) {
        std::vector<std::string> out;
        for (int r = fromRow; r <= toRow; ++r)
            for (int c = 1; c <= SO_TOOL_02::kCols; ++c) out.push_back(list->vaSpread1.GetText(c, r));
        return out;
    };
    int shownRows = 0;
    std::vector<std::string> firstScreen;
    list->onFirstScreen = [&](int rows) {
        shownRows = rows;
        firstScreen = texts(1, rows);
        EXPECT_EQ(list->vaSpread1.GetText(28, rows + 1), "") << "the rest is read after the first screen";
    };
    list->Show();
    ASSERT_EQ(shownRows, SO_TOOL_02::kFirstScreenRows);
    ASSERT_EQ(list->vaSpread1.MaxRows(), records);
    EXPECT_EQ(texts(1, shownRows), firstScreen) << "the first screen is already as it ends";
    for (int r = 2; r <= records; ++r) EXPECT_LE(list->number(34, r - 1), list->number(34, r)) << r;
    int ticked = 0, prices = 0;
    for (int r = 1; r <= records; ++r) {
        ticked += list->vaSpread1.GetText(1, r) == "1";
        prices += !list->vaSpread1.GetText(31, r).empty();
        EXPECT_FALSE(list->vaSpread1.GetText(28, r).empty()) << r;
    }
    EXPECT_EQ(ticked, records / 2) << "商業地 restored with the header ticks the rows of B-1";
    EXPECT_EQ(prices, records / 4);

    const std::vector<std::string> whole = texts(1, records);
    list->LOAD_DATA();
    list->SO_TOOL_02_LOAD(0);
    list->LOAD_SO_01();
    EXPECT_EQ(texts(1, records), whole);
}

}  // namespace

namespace {

// The sort values read through the master's small indexes (made when the list first closes) give
// the list the value tables give, first screen and whole, also after records change with the
// indexes in place; and the indexes stay out of the tables' definitions that copies are made from.
TEST_F(BreakdownList, SortIndexesLeaveTheListAsTheValueTablesGiveIt) {
    addLand(1, "A-1", 1);
    addLand(2, "B-1", 2);
    const int records = SO_TOOL_02::kFirstScreenRows + 12;
    for (int i = 1; i <= records; ++i) {
        // Ties on every key but the last, missing and negative sort values, records in no sorted order.
        Values v{{{1, 17}, 200}, {{1, 13}, 400.0 + i}, {{3, 11}, 120000}};
        if (i % 7 != 0) v[{1, 3}] = i % 3 == 0 ? -1 : 2;
        v[{1, 4}] = i % 2;
        if (i % 5 != 0) v[{1, 5}] = (i * 7) % 4;
        Values codes;
        if (i % 6 != 0) codes[{1, 3}] = i % 4;
        case_store_testing::putFlatCase(folder(), "Qv_SO_S01.MDB", cases::directMethodLayout(), "Qv_SO_S01",
                                        "R" + std::to_string(i % 9), 100 - i,
                                        {{"宅地区分", 1}, {"宅地番号", i % 4 ? "A-1" : "B-1"}, {"構造２", "ＲＣ"}}, v, codes);
    }
    const std::string master = folder() + "/Qv_SO_S01.MDB";
    auto indexes = [&] {
        dao::Database db = dao::Database::open(master);
        int n = 0;
        for (auto rs = db.openRecordset("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE '%一覧順'");
             !rs.Eof(); rs.MoveNext())
            ++n;
        return n;
    };
    using Grid = std::vector<std::string>;
    auto shown = [&] {
        auto texts = [&](int rows) {
            Grid out;
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= SO_TOOL_02::kCols; ++c) out.push_back(list->vaSpread1.GetText(c, r));
            return out;
        };
        list = &ui.load<SO_TOOL_02>();
        Grid first;
        list->onFirstScreen = [&](int rows) { first = texts(rows); };
        list->Show();
        const Grid whole = texts(list->vaSpread1.MaxRows());
        list->Unload();
        return std::make_pair(first, whole);
    };

    ASSERT_EQ(indexes(), 0);
    const auto plain = shown();
    ASSERT_EQ(plain.first.size(), std::size_t(SO_TOOL_02::kFirstScreenRows * SO_TOOL_02::kCols));
    ASSERT_EQ(indexes(), 2) << "made when the list closed";
    EXPECT_EQ(shown(), plain);

    {
        // Sort values changed, removed and added through the value tables, and a new record.
        dao::Database db = dao::Database::open(master);
        db.execute("UPDATE 直接法２ SET 値 = -5 WHERE 管理１ = 'R3' AND 管理２ = 88 AND 頁番号 = 1 AND 値番号 = 3");
        db.execute("DELETE FROM 直接法２ WHERE 管理１ = 'R1' AND 管理２ = 90 AND 頁番号 = 1 AND 値番号 = 4");
        db.execute("UPDATE 直接法３ SET 値 = 9 WHERE 管理２ = 97 AND 頁番号 = 1 AND 値番号 = 3");
        db.execute("INSERT INTO 直接法２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES ('R5', 95, 1, 5, -2)");
        for (const auto& name : {"直接法２", "直接法３"})
            for (const auto& ix : db.table(name).indexes) EXPECT_EQ(ix.name.find("一覧順"), std::string::npos) << name;
    }
    record("R0", 1, "B-1", "ＲＣ", {{{1, 3}, -1}, {{1, 4}, 0}});
    const auto indexed = shown();
    EXPECT_NE(indexed.second, plain.second);
    {
        dao::Database db = dao::Database::open(master);
        db.execute("DROP INDEX \"直接法２_一覧順\"");
        db.execute("DROP INDEX \"直接法３_一覧順\"");
    }
    EXPECT_EQ(shown(), indexed);
}

}  // namespace
