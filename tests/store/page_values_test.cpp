// Saving and loading a page's values for one standard land, across the page layouts.
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "support/temp_dir.h"

using namespace store;

namespace {

class PageValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ValuationRootFolder = dir.str();
        core::openFile().CurrentFileNumber = 12;
        std::filesystem::create_directories(dir.path() / "0012");
    }
    void TearDown() override { core::resetContext(); }

    // Every row of every value table for one land, as text, so two snapshots can be compared.
    static std::vector<std::string> rowsOf(dao::Database& db, const std::string& land) {
        std::vector<std::string> out;
        for (const char* t : {"実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"}) {
            dao::Recordset rs = db.openRecordset(std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = ?", {land});
            for (; !rs.Eof(); rs.MoveNext()) {
                std::string row = t;
                for (int i = 0; i < rs.fieldCount(); ++i) row += "|" + rs[i].toText();
                out.push_back(row);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    static long long count(dao::Database& db, const std::string& table) {
        dao::Recordset rs = db.openRecordset("SELECT COUNT(*) FROM " + table);
        return rs[0].toLong();
    }

    // A page as SO_03 stores it: number boxes and texts in group 1, SSCheck1 in group 2, Chk in group 3,
    // the reasons text in メモテーブル, and a grid.
    static PageValues samplePage(int salt) {
        PageValues v;
        for (int i = 1; i <= 60; ++i) v.numbers[{1, double(i)}] = i * 100.5 + salt;
        v.numbers[{1, 61}] = std::nullopt;  // an empty number box
        for (int i = 1; i <= 15; ++i) v.texts[{1, double(i)}] = "所在" + std::to_string(i + salt);
        v.memos[{1, 16}] = std::string(2000, 'r') + "理由" + std::to_string(salt);
        for (int i = 1; i <= 5; ++i) v.numbers[{2, double(i)}] = (i + salt) % 2;
        for (int i = 1; i <= 3; ++i) v.numbers[{3, double(i)}] = 1;
        v.gridNumbers[{1, 0, 1, 2}] = 1.5 + salt;
        v.gridTexts[{1, 0, 1, 1}] = "街路" + std::to_string(salt);
        return v;
    }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(PageValuesTest, EveryPageLayoutRoundTripsAPage) {
    // One case per head-table variant, with the page's own head fields.
    struct Case {
        const char* page;
        std::map<std::string, dao::Variant> head;
    };
    const Case cases[] = {
        {"SO_03", {}},
        {"SO_04", {{"算定方法", 2}}},
        {"SO_05", {{"算定方法", 1}, {"地域条件１", "街路"}, {"地域内容１２", "幅員６ｍ"}, {"地域その他内容３", "その他"}}},
        {"SO_H2", {}},
        {"SO_TOOL_01", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase(c.page);
        ASSERT_TRUE(db.isOpen());
        PageValues v = samplePage(0);
        v.head = c.head;
        ASSERT_TRUE(savePage(db, "A-1 ", v));
        db.close();

        dao::Database again = SOU_SOUZO::OpenOrCreatePageDatabase(c.page);
        const LoadedPage p = loadPage(again, "A-1 ");
        ASSERT_TRUE(p.found);
        EXPECT_EQ(p.standardLandNumber, "A-1");
        EXPECT_FALSE(p.sequenceNumber.has_value());  // page windows never set 整理番号
        for (const auto& [name, value] : c.head) EXPECT_TRUE(p.values.head.at(name).looseEquals(value)) << name;
        EXPECT_EQ(p.values.numbers, v.numbers);
        EXPECT_EQ(p.values.texts, v.texts);
        EXPECT_EQ(p.values.memos, v.memos);
        EXPECT_EQ(p.values.gridNumbers, v.gridNumbers);
        EXPECT_EQ(p.values.gridTexts, v.gridTexts);
        EXPECT_EQ(p.values.number({1, 61}), 0);  // an empty number box reads back as 0
    }
}

TEST_F(PageValuesTest, SavingOneLandNeverTouchesAnother) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    ASSERT_TRUE(savePage(db, "A-1", samplePage(1)));
    ASSERT_TRUE(savePage(db, "A-2", samplePage(2)));
    ASSERT_TRUE(savePage(db, "a-10", samplePage(3)));
    const auto before2 = rowsOf(db, "A-2");
    const auto before10 = rowsOf(db, "a-10");

    PageValues changed = samplePage(7);
    changed.numbers[{1, 99}] = 5;
    ASSERT_TRUE(savePage(db, "A-1", changed));
    replaceGrid(db, "A-1", 1, 0, {{{1, 0, 2, 2}, 9.0}}, {});

    EXPECT_EQ(rowsOf(db, "A-2"), before2);
    EXPECT_EQ(rowsOf(db, "a-10"), before10);
    EXPECT_EQ(loadPage(db, "A-2").values.numbers, samplePage(2).numbers);
    EXPECT_EQ(loadPage(db, "A-1").values.number({1, 99}), 5);
}

TEST_F(PageValuesTest, SavingTwiceKeepsOneRowPerControl) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    savePage(db, "A-1", samplePage(0));
    savePage(db, "A-1", samplePage(1));
    EXPECT_EQ(count(db, "主テーブル"), 1);
    EXPECT_EQ(count(db, "実数テーブル"), 61 + 5 + 3);
    EXPECT_EQ(count(db, "文字テーブル"), 15);
    EXPECT_EQ(count(db, "メモテーブル"), 1);
    EXPECT_EQ(loadPage(db, "A-1").values.texts, samplePage(1).texts);
}

// A second save finds each row by its key: a key read as given is left alone, one found under another
// spelling (the key comparison ignores letter case and width) takes the given one; either way one row
// per control. The grids can be left unread.
TEST_F(PageValuesTest, ASaveRespellsAKeyOnlyWhereItDiffers) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    ASSERT_TRUE(savePage(db, "A-1", samplePage(1)));
    const auto rowsBefore = count(db, "実数テーブル");
    PageValues changed;
    changed.numbers[{1, 5}] = 55;
    changed.numbers[{2, 1}] = 21;
    ASSERT_TRUE(saveLandValues(db, "A-1", changed));
    EXPECT_EQ(count(db, "実数テーブル"), rowsBefore);
    EXPECT_EQ(loadPage(db, "A-1").values.number({1, 5}), 55);

    PageValues respelled;
    respelled.numbers[{1, 5}] = 56;
    ASSERT_TRUE(saveLandValues(db, "ａ-1", respelled));
    EXPECT_EQ(count(db, "実数テーブル"), rowsBefore);
    auto rs = db.openRecordset("SELECT 標準地番号, 値 FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = 5");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "ａ-1");
    EXPECT_EQ(rs[1].toDouble(), 56);
    auto other = db.openRecordset("SELECT 標準地番号 FROM 実数テーブル WHERE 頁番号 = 2 AND 値番号 = 1");
    EXPECT_EQ(other[0].toText(), "A-1");

    replaceGrid(db, "A-1", 1, 0, {{{1, 0, 2, 2}, 9.0}}, {});
    const LoadedPage whole = loadPage(db, "A-1");
    const LoadedPage lean = loadPage(db, "A-1", false);
    EXPECT_FALSE(whole.values.gridNumbers.empty());
    EXPECT_TRUE(lean.values.gridNumbers.empty());
    EXPECT_EQ(lean.values.numbers, whole.values.numbers);
    EXPECT_EQ(lean.values.texts, whole.values.texts);
}

TEST_F(PageValuesTest, ASaveIsAllOrNothing) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    ASSERT_TRUE(savePage(db, "A-1", samplePage(1)));
    const auto before = rowsOf(db, "A-1");

    // The last text is longer than 文字テーブル takes: the engine refuses it after many rows were written.
    PageValues bad = samplePage(5);
    bad.texts[{1, 99}] = std::string(256, 'x');
    EXPECT_THROW(savePage(db, "A-1", bad), dao::DaoError);
    EXPECT_EQ(rowsOf(db, "A-1"), before);

    // A new land whose save fails leaves no head row: it still reads as never saved.
    EXPECT_THROW(savePage(db, "B-1", bad), dao::DaoError);
    EXPECT_FALSE(loadPage(db, "B-1").found);
    EXPECT_EQ(count(db, "主テーブル"), 1);

    // And the database goes on working after the rollback.
    EXPECT_TRUE(savePage(db, "B-1", samplePage(2)));
    EXPECT_TRUE(loadPage(db, "B-1").found);
}

TEST_F(PageValuesTest, SeveralLandsAreSavedTogetherOrNotAtAll) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_13");
    ASSERT_TRUE(savePage(db, "A-1", samplePage(1)));
    const auto before = rowsOf(db, "A-1");
    PageValues bad = samplePage(3);
    bad.texts[{1, 99}] = std::string(256, 'x');
    // The later land fails: the earlier one of the same run is not written either.
    EXPECT_THROW(savePages(db, {{"A-1", samplePage(2)}, {"Z-9", bad}}), dao::DaoError);
    EXPECT_EQ(rowsOf(db, "A-1"), before);
    EXPECT_FALSE(loadPage(db, "Z-9").found);

    savePages(db, {{"A-1", samplePage(2)}, {"B-1", samplePage(4)}, {"  ", samplePage(5)}});
    EXPECT_EQ(rowsOf(db, "A-1").size(), before.size());
    EXPECT_NE(rowsOf(db, "A-1"), before);
    EXPECT_TRUE(loadPage(db, "B-1").found);
    EXPECT_EQ(count(db, "主テーブル"), 2);
}

TEST_F(PageValuesTest, LandsSavedTogetherIntoAnEmptyFileAsOneByOne) {
    // "Ａ－１" is "A-1" to the tables: its values replace those the run has just written.
    const std::vector<std::pair<std::string, PageValues>> lands = {
        {"A-1", samplePage(1)}, {"B-1", samplePage(3)}, {"Ａ－１", samplePage(2)}};
    core::openFile().CurrentFileNumber = 13;
    std::filesystem::create_directories(dir.path() / "0013");
    dao::Database one = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    for (const auto& [number, values] : lands) ASSERT_TRUE(savePage(one, number, values));
    core::openFile().CurrentFileNumber = 12;
    dao::Database together = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    savePages(together, std::map<std::string, PageValues>(lands.begin(), lands.end()));
    for (const char* land : {"A-1", "B-1"}) EXPECT_EQ(rowsOf(together, land), rowsOf(one, land)) << land;
    for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル", "SS文字テーブル"})
        EXPECT_EQ(count(together, t), count(one, t)) << t;
    EXPECT_EQ(loadPage(together, "A-1").values.number({1, 1}), 100.5 + 2);
}

TEST_F(PageValuesTest, BlankNumbersAndUnsavedLands) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    EXPECT_FALSE(savePage(db, "", samplePage(0)));
    EXPECT_FALSE(savePage(db, "   ", samplePage(0)));
    EXPECT_EQ(count(db, "主テーブル"), 0);
    EXPECT_EQ(count(db, "実数テーブル"), 0);
    EXPECT_FALSE(loadPage(db, "  ").found);

    // Stray value rows without a head row are ignored: the page reads as never saved.
    db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 5)", {"C-1"});
    const LoadedPage p = loadPage(db, "C-1");
    EXPECT_FALSE(p.found);
    EXPECT_TRUE(p.values.numbers.empty());
}

TEST_F(PageValuesTest, ImportNumbersNewHeadRows) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_04");
    EXPECT_EQ(core::openFile().CurrentMdbPath, SOU_SOUZO::PageDatabasePath("SO_04"));
    savePage(db, "W-1", samplePage(0));  // a page window: no 整理番号
    EXPECT_FALSE(loadPage(db, "W-1").sequenceNumber.has_value());
    savePage(db, "X-1", samplePage(0), true);
    savePage(db, "X-2", samplePage(0), true);
    savePage(db, "X-1", samplePage(1), true);  // an existing row keeps its number
    EXPECT_EQ(loadPage(db, "X-1").sequenceNumber, 1);
    EXPECT_EQ(loadPage(db, "X-2").sequenceNumber, 2);
    EXPECT_EQ(nextSequenceNumber(db), 3);
}

TEST_F(PageValuesTest, ValueEncodings) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_H1");
    PageValues v;
    v.numbers[{2, 1}] = 1;    // check box on
    v.numbers[{2, 2}] = 2;    // odd values read as off
    v.numbers[{2, 3}] = -1;
    v.numbers[{2, 4}] = -1;   // combo box with nothing chosen keeps -1
    v.texts[{1, 5}] = std::nullopt;
    savePage(db, "H-1", v);
    const PageValues r = loadPage(db, "H-1").values;
    EXPECT_TRUE(r.checked({2, 1}));
    EXPECT_FALSE(r.checked({2, 2}));
    EXPECT_FALSE(r.checked({2, 3}));
    EXPECT_EQ(r.number({2, 4}), -1);
    EXPECT_EQ(r.text({1, 5}), "");
    EXPECT_FALSE(r.hasNumber({2, 9}));  // a control never saved keeps its cleared state
}

TEST_F(PageValuesTest, GridBlockRewriteWithAnApostropheInTheNumber) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    const std::string odd = "O'Neil-1";
    PageValues v;
    v.gridNumbers[{1, 0, 1, 1}] = 1;
    v.gridNumbers[{1, 0, 5, 1}] = 5;
    v.gridTexts[{1, 0, 5, 2}] = "残る？";
    v.gridNumbers[{1, 1, 1, 1}] = 7;  // another grid of the page
    savePage(db, odd, v);
    savePage(db, "O", v);
    replaceGrid(db, odd, 1, 0, {{{1, 0, 1, 1}, 2.0}}, {{{1, 0, 1, 2}, std::string("新")}});
    const PageValues r = loadPage(db, odd).values;
    EXPECT_EQ(r.gridNumbers.size(), 2u);
    EXPECT_EQ(r.gridNumber({1, 0, 1, 1}), 2);
    EXPECT_EQ(r.gridNumber({1, 1, 1, 1}), 7);
    EXPECT_EQ(r.gridTexts.size(), 1u);
    EXPECT_EQ(r.gridText({1, 0, 1, 2}), "新");
    EXPECT_EQ(loadPage(db, "O").values.gridNumbers.size(), 3u);
}

TEST_F(PageValuesTest, LandKeyedAndPageKeyedDocuments) {
    {
        dao::Database db = SOU_SOUZO::OpenOrCreateDocumentDatabase("SO_OPT_03");
        PageValues v = samplePage(0);
        DocumentValues head;
        head.head = {{"市区町村", "北区"}, {"提出年", 7.0}};
        saveDocumentPage(db, 1, head);
        ASSERT_TRUE(saveLandValues(db, "A-1", v));
        ASSERT_TRUE(saveLandValues(db, "A-2", samplePage(1)));
        EXPECT_EQ(loadLandValues(db, "A-1").numbers, v.numbers);
        EXPECT_EQ(loadLandValues(db, "A-1").memos, v.memos);
        EXPECT_EQ(loadDocumentPage(db, 1).head.at("市区町村").toText(), "北区");
    }
    dao::Database db = SOU_SOUZO::OpenOrCreateDocumentDatabase("SO_OPT_11");
    DocumentValues d;
    d.head = {{"署", "北税務署"}, {"最大行", 40.0}};
    d.numbers[{2, 1}] = 3.5;
    d.texts[{2, 1}] = "表題";
    d.memos[{2, 2}] = "長文";
    d.options[{2, 1}] = 1;
    d.checks[{2, 3}] = 0;
    d.gridNumbers[{2, 0, 3, 4}] = 120000;
    d.gridTexts[{2, 0, 3, 1}] = "A-1";
    saveDocumentPage(db, 2, d);
    DocumentValues other;
    other.numbers[{1, 1}] = 9;
    saveDocumentPage(db, 1, other);
    const DocumentValues r = loadDocumentPage(db, 2);
    EXPECT_EQ(r.head.at("署").toText(), "北税務署");
    EXPECT_EQ(r.numbers, d.numbers);
    EXPECT_EQ(r.texts, d.texts);
    EXPECT_EQ(r.memos, d.memos);
    EXPECT_EQ(r.options, d.options);
    EXPECT_EQ(r.checks, d.checks);
    EXPECT_EQ(r.gridNumbers, d.gridNumbers);
    EXPECT_EQ(r.gridTexts, d.gridTexts);
    EXPECT_EQ(loadDocumentPage(db, 1).numbers.size(), 1u);
}

// The save of a whole grid document: new lands inserted, changed values rewritten, a land stored in
// another spelling found by its key (no second row), and a failure storing nothing.
TEST_F(PageValuesTest, ManyLandsInOneSave) {
    dao::Database db = SOU_SOUZO::OpenOrCreateDocumentDatabase("SO_OPT_03");
    std::vector<std::pair<std::string, PageValues>> lands(2);
    lands[0].first = "A-1";
    lands[0].second.numbers[{1, 8}] = 120.5;
    lands[0].second.texts[{1, 30}] = "概ね妥当";
    lands[1].first = "B-1";
    lands[1].second.numbers[{1, 8}] = 88;
    saveManyLandValues(db, lands);
    EXPECT_EQ(count(db, "実数テーブル"), 2);
    lands[0].second.numbers[{1, 8}] = 121;
    lands[1].first = "ｂ-1";  // the same land, typed in another width
    lands[1].second.numbers[{1, 8}] = 89;
    saveManyLandValues(db, lands);
    EXPECT_EQ(count(db, "実数テーブル"), 2);
    EXPECT_EQ(loadLandValues(db, "A-1").number({1, 8}), 121);
    EXPECT_EQ(loadLandValues(db, "B-1").number({1, 8}), 89);
    EXPECT_EQ(loadLandValues(db, "A-1").text({1, 30}), "概ね妥当");
    // A value that the table refuses ends the save: the values before it are not kept either.
    lands[0].second.numbers[{1, 8}] = 500;
    lands[1].second.texts[{1, 30}] = std::string(300, 'x');
    EXPECT_ANY_THROW(saveManyLandValues(db, lands));
    EXPECT_EQ(loadLandValues(db, "A-1").number({1, 8}), 121);
}

// A whole page saved again finds each stored row once whatever the land's spelling: rows under
// another spelling take the given one, new controls get one row, another land is left alone.
TEST_F(PageValuesTest, AWholePageSavedUnderAnotherSpellingKeepsOneRowPerControl) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    ASSERT_TRUE(savePage(db, "A-1", samplePage(1)));
    ASSERT_TRUE(savePage(db, "B-1", samplePage(9)));
    const auto numbers = count(db, "実数テーブル"), texts = count(db, "文字テーブル"), grid = count(db, "SS実数テーブル");
    const auto otherLand = rowsOf(db, "B-1");
    auto spelledAs = [&](const char* table, const std::string& land) {
        return db.openRecordset(std::string("SELECT COUNT(*) FROM ") + table + " WHERE CAST(標準地番号 AS BLOB) = CAST(? AS BLOB)",
                                {land})[0]
            .toLong();
    };

    PageValues next = samplePage(2);
    next.numbers[{1, 99}] = 99;
    next.gridNumbers[{1, 0, 5, 5}] = 5.5;
    for (const char* land : {"ａ-1", "A-1", "A-1"}) {
        ASSERT_TRUE(savePage(db, land, next));
        EXPECT_EQ(count(db, "実数テーブル"), numbers + 1) << land;
        EXPECT_EQ(count(db, "文字テーブル"), texts) << land;
        EXPECT_EQ(count(db, "SS実数テーブル"), grid + 1) << land;
        EXPECT_EQ(spelledAs("実数テーブル", land), numbers / 2 + 1) << land << ": every row respelled";
        EXPECT_EQ(spelledAs("SS実数テーブル", land), grid / 2 + 1) << land;
        EXPECT_EQ(loadPage(db, land).values.numbers, next.numbers) << land;
        EXPECT_EQ(loadPage(db, land).values.gridNumbers, next.gridNumbers) << land;
        EXPECT_EQ(rowsOf(db, "B-1"), otherLand) << land;
    }
    PageValues changed = next;
    changed.numbers[{1, 5}] = 7;
    changed.texts[{1, 3}] = std::nullopt;
    ASSERT_TRUE(savePage(db, "A-1", changed));
    EXPECT_EQ(loadPage(db, "A-1").values.numbers, changed.numbers);
    EXPECT_EQ(loadPage(db, "A-1").values.texts, changed.texts);
}

// One run naming a new land twice, in two spellings, and a land stored before under another
// spelling: one row per control, the value written last kept.
TEST_F(PageValuesTest, ManyLandsInOneSaveFindTheirOtherSpellings) {
    dao::Database db = SOU_SOUZO::OpenOrCreateDocumentDatabase("SO_OPT_03");
    std::vector<std::pair<std::string, PageValues>> lands(1);
    lands[0].first = "ｄ-1";
    lands[0].second.numbers[{1, 8}] = 1;
    saveManyLandValues(db, lands);
    lands.assign(4, {});
    lands[0].first = "C-1";
    lands[1].first = "ｃ-1";
    lands[2].first = "C-1";
    lands[3].first = "D-1";
    for (int i = 0; i < 4; ++i) {
        lands[static_cast<std::size_t>(i)].second.numbers[{1, 8}] = 10 + i;
        lands[static_cast<std::size_t>(i)].second.texts[{1, 30}] = "理由" + std::to_string(i);
    }
    saveManyLandValues(db, lands);
    EXPECT_EQ(count(db, "実数テーブル"), 2);
    EXPECT_EQ(count(db, "文字テーブル"), 2);
    EXPECT_EQ(loadLandValues(db, "C-1").number({1, 8}), 12);
    EXPECT_EQ(loadLandValues(db, "C-1").text({1, 30}), "理由2");
    EXPECT_EQ(loadLandValues(db, "d-1").number({1, 8}), 13);
}

TEST_F(PageValuesTest, GridsAddedToAPageReadWithoutThemAreTheGridsReadWithIt) {
    dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_03");
    ASSERT_TRUE(savePage(db, "A-1", samplePage(1)));
    ASSERT_TRUE(savePage(db, "A-2", samplePage(2)));
    // A land stored in one spelling and asked in another, a land with grid rows but no head row.
    ASSERT_TRUE(savePage(db, "ｂ-1", samplePage(3)));
    saveLandValues(db, "C-1", samplePage(4));
    for (const char* land : {"A-1", "ｂ-1", "B-1", "C-1"}) {
        const LoadedPage whole = loadPage(db, land);
        LoadedPage topped = loadPage(db, land, false);
        loadPageGrids(db, land, topped);
        EXPECT_EQ(topped.found, whole.found) << land;
        EXPECT_EQ(topped.standardLandNumber, whole.standardLandNumber) << land;
        EXPECT_EQ(topped.values.head, whole.values.head) << land;
        EXPECT_EQ(topped.values.numbers, whole.values.numbers) << land;
        EXPECT_EQ(topped.values.texts, whole.values.texts) << land;
        EXPECT_EQ(topped.values.memos, whole.values.memos) << land;
        EXPECT_EQ(topped.values.gridNumbers, whole.values.gridNumbers) << land;
        EXPECT_EQ(topped.values.gridTexts, whole.values.gridTexts) << land;
    }
    LoadedPage a1 = loadPage(db, "A-1", false);
    loadPageGrids(db, "A-1", a1);
    EXPECT_EQ(a1.values.gridNumbers, samplePage(1).gridNumbers);
    EXPECT_EQ(a1.values.gridTexts, samplePage(1).gridTexts);
    LoadedPage c1 = loadPage(db, "C-1", false);
    loadPageGrids(db, "C-1", c1);
    EXPECT_FALSE(c1.found);
    EXPECT_TRUE(c1.values.gridNumbers.empty());
}
