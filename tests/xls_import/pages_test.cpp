// The page writers of the summary, comparison, income, cost and leasehold sheets.
#include "import_fixture.h"

#include "exchange/xls_import/writers.h"
#include "masters/codes/code_databases.h"
#include "masters/general_masters.h"
#include "store/page_databases.h"
#include "store/title_page.h"

using namespace xls_test;
using namespace xls_import;

class SummaryPagesTest : public ImportTest {
protected:
    // The page of land 住-1 made afresh with five old time lines 古い1-5 at 99 % after the value
    // numbers text and rate: what an import must replace or keep.
    void pageWithOldLines(const char* page, int text, int rate) {
        // Removes the page left by an earlier turn of the caller's loop; a file that does not
        // exist is no error. The target must be set before PageDb is opened, as PageDb is given no
        // land itself.
        std::filesystem::remove(inFile(std::string(page) + ".MDB"));
        run().target = "住-1";
        PageDb old(page, true);
        // Line n lies at value numbers text + n and rate + n: with 2 and 8 the texts take 3-7 and
        // the rates 9-13.
        for (int n = 1; n <= 5; ++n) {
            old.text(text + n, "古い" + std::to_string(n));
            old.num(rate + n, 99.0);
        }
        old.save();
    }
};

TEST_F(SummaryPagesTest, StandardPriceRoundsInTheGeneralSeriesOnly) {
    // Amounts are given as texts with separators and fractions. 1,234.5 shows the direction of
    // rounding: halves go up to 1235, where rounding to even would give 1234.
    oneSheet({"S-1-2", {{"標準価格", "1,234.5"}, {"個性街路", "#-2"}, {"個性行政", "#0"}, {"鑑定評価額", "1,234,567.4"}}});
    WriteSO06("S-1-2");
    WriteSO08("S-1-2");
    EXPECT_EQ(real("SO_06.MDB", "住-1", 1, 1), 1235);
    EXPECT_EQ(real("SO_08.MDB", "住-1", 1, 7), 1234567);
    // Filled factors close up: 行政 takes the second slot although other factors stand between it
    // and 街路 in the sheet's series. The values from 10 on keep one place per factor, so 交通, which
    // is empty, shows as 0 at 11.
    EXPECT_EQ(text("SO_08.MDB", "住-1", 1, 9), "街路");
    EXPECT_EQ(text("SO_08.MDB", "住-1", 1, 10), "行政") << "a factor of 0 counts as filled";
    EXPECT_EQ(real("SO_08.MDB", "住-1", 1, 1), -2);
    EXPECT_EQ(real("SO_08.MDB", "住-1", 1, 2), 0);
    EXPECT_EQ(real("SO_08.MDB", "住-1", 1, 10), -2);
    EXPECT_EQ(real("SO_08.MDB", "住-1", 1, 11), 0) << "an empty factor keeps its fixed place";
    EXPECT_EQ(real("SO_08.MDB", "住-1", 1, 3), kMissing) << "and takes no slot";
    // The large-factory twin reads the same text by R3, in its own section of the layout.
    aliasSection("S-1-2", "F-1-2");
    oneSheet({"F-1-2", {{"標準価格", "1,234.5"}}});
    WriteSO20("F-1-2");
    // The grouping comma ends the number for this writer: "1,234.5" gives 1, not 1235.
    EXPECT_EQ(real("SO_20.MDB", "住-1", 1, 1), 1);
    // Another sheet id only makes sure of the page row.
    WriteSO36("S-1-1");
    EXPECT_EQ(field("SO_36.MDB", "SELECT COUNT(*) FROM 主テーブル").toInt(), 1);
    // The page row exists, but no value was written to it.
    EXPECT_EQ(field("SO_36.MDB", "SELECT COUNT(*) FROM 実数テーブル").toInt(), 0);
}

TEST_F(SummaryPagesTest, AllSixFactorsFillTheSlotsOneToFiveAndNine) {
    std::map<std::string, std::string> v;
    for (const char* f : {"個性街路", "個性交通", "個性環境", "個性画地", "個性行政", "個性その他"}) v[f] = "#1";
    oneSheet({"S-1-2", v});
    WriteSO08("S-1-2");
    // The numbers of the first five slots are consecutive and the sixth is stored at 9, while its
    // label stands at text 14, in line with the first label at text 9.
    for (int slot : {1, 2, 3, 4, 5, 9}) EXPECT_EQ(real("SO_08.MDB", "住-1", 1, slot), 1) << slot;
    EXPECT_EQ(text("SO_08.MDB", "住-1", 1, 14), "その他");
}

TEST_F(SummaryPagesTest, StandardisationBlocksAndTheLandPriceChange) {
    // The year and era belong to the run, not the sheet, and are set before the writer is called.
    run().priceYear = 7;
    run().priceEra = "令和";
    oneSheet({"S-1-2",
              {{"公番号1", "(林)"}, {"公番号2", "#3"}, {"公示等年", "元"}, {"公示価格等", "98,765.4"}, {"時点修正", "／"},
               {"時点格差2", "#0.012"}, {"地価変動上期", "+1.5%"}}});
    WriteSO07("S-1-2");
    // A bracketed 林 is turned into the code 13, while the plain number 3 of the next item is kept.
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 2), 13);
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 3), 3);
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 51), 1);
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 4), 98765);
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 5), 0);
    EXPECT_DOUBLE_EQ(real("SO_07.MDB", "住-1", 1, 9), 1.2);
    // 基番号1 is not filled in, so nothing of the second block is written.
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 27), kMissing) << "the benchmark block stays";
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 24), 6);
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 49), 6);
    // The text "+1.5%" is read as 1.5 and stored times 100.
    EXPECT_EQ(real("SO_07.MDB", "住-1", 1, 25), 150);
    EXPECT_EQ(text("SO_07.MDB", "住-1", 1, 18), "") << "setting 38 is not 1";
    // The golf-course page leaves its era texts alone then.
    aliasSection("S-1-2", "G-1-2");
    oneSheet({"G-1-2", {{"基番号1", "#5"}}});
    WriteSO37("G-1-2");
    EXPECT_EQ(real("SO_37.MDB", "住-1", 1, 27), 5);
    // The general page stored an empty text at the same place; here there is no row at all.
    EXPECT_EQ(text("SO_37.MDB", "住-1", 1, 18), "<missing>");
}

// The sheet's time breakdown lines are the page's five lines, where each summary print writes them
// (S-1-2 on lines 2-6, F-1-2 and G-1-2 on lines 1-5; the rates as fractions): every one read back in
// order, in both blocks, and lines the sheet leaves empty clear what the page held before (on F-1-2
// and G-1-2 once the sheet holds one of lines 3-5, which the next test covers).
TEST_F(SummaryPagesTest, TimeBreakdownReadsAllFiveLinesAndReplacesTheOldOnes) {
    struct Series {
        const char* id;
        const char* sheet;   // the worksheet's name
        const char* page;
        void (*write)(const std::string&);
        int firstItem;   // the sheet's item of the page's first line
        int some;        // the lines a sheet that holds only some fills
    };
    const Series series[] = {{"S-1-2", "S-1-2", "SO_07", WriteSO07, 2, 2},
                             {"F-1-2", "Ｆ-1-2", "SO_21", WriteSO21, 1, 3},
                             {"G-1-2", "Ｇ-1-2", "SO_37", WriteSO37, 1, 3}};
    struct Case {
        const char* number;  // the block's first number item
        int text, rate;      // the page's value numbers before its first line
        bool all;            // the sheet holds all five lines, else the series' `some`
    };
    // Both blocks, first full and then partly filled. The 公番号 block has texts 3-7 and rates 9-13,
    // the 基番号 block texts 21-25 and rates 34-38.
    const Case cases[] = {{"公番号1", 2, 8, true}, {"基番号1", 20, 33, true}, {"公番号1", 2, 8, false}, {"基番号1", 20, 33, false}};
    // The sheet's fraction beside the percentage expected on the page. The negative rate and the 0
    // show that sign and zero are carried over, and five different values reveal a swapped line.
    const std::pair<const char*, double> rates[] = {{"0.07", 7}, {"0.0126", 1.26}, {"-0.005", -0.5}, {"0", 0}, {"0.123", 12.3}};
    for (const Series& se : series) {
        const std::string file = std::string(se.page) + ".MDB";
        for (const Case& c : cases) {
            const int filled = c.all ? 5 : se.some;
            SCOPED_TRACE(std::string(se.id) + " " + c.number + " " + std::to_string(filled));
            pageWithOldLines(se.page, c.text, c.rate);
            // The number makes the writer take this block; a block without one is left as it was.
            std::map<std::string, std::string> v{{c.number, "#4"}};
            for (int n = 1; n <= filled; ++n) {
                // For the general series n = 1 gives item 2, for the other two item 1.
                const std::string item = std::to_string(se.firstItem + n - 1);
                v["時点内訳" + item] = "期間" + std::to_string(n);
                v["時点格差" + item] = std::string("#") + rates[n - 1].first;
            }
            // The worksheet name has a full-width letter in two of the series, while the writer is
            // called with the half-width id.
            oneSheet({se.sheet, v});
            se.write(se.id);
            for (int n = 1; n <= 5; ++n) {
                SCOPED_TRACE(n);
                const bool held = n <= filled;
                // A line the sheet leaves empty must read as an empty text and 0, not as 古い and
                // 99, and not as missing rows.
                EXPECT_EQ(text(file, "住-1", 1, c.text + n), held ? "期間" + std::to_string(n) : std::string());
                // Compared with a tolerance, because a product such as 0.07 * 100 is not exactly 7
                // in binary floating point.
                EXPECT_NEAR(real(file, "住-1", 1, c.rate + n), held ? rates[n - 1].second : 0, 1e-9);
            }
        }
    }
}

// An F-1-2 or G-1-2 workbook of an earlier layout holds time lines 1-2 only, its cells of lines 3-5
// empty: importing it keeps the page's lines 3-5, while a sheet that fills any cell of lines 3-5 (a
// rate of 0 too) replaces all five, its empty lines clearing the page's.
TEST_F(SummaryPagesTest, TimeBreakdownLinesThreeToFiveComeOnlyFromASheetThatHoldsThem) {
    struct Series {
        const char* id;
        const char* sheet;
        const char* page;
        void (*write)(const std::string&);
    };
    const Series series[] = {{"F-1-2", "Ｆ-1-2", "SO_21", WriteSO21}, {"G-1-2", "Ｇ-1-2", "SO_37", WriteSO37}};
    // An empty cell and a cell holding 0 are different cases here, so the rate is kept as text
    // with nullptr for empty.
    struct Line {
        int n;
        const char* text;  // nullptr: the cell is empty
        const char* rate;  // the sheet's fraction, nullptr: the cell is empty
        double percent;    // the page's rate
    };
    struct Case {
        const char* what;
        const char* number;      // the block's first number item
        int text, rate;          // the page's value numbers before its first line
        std::vector<Line> lines;
        bool replaced;           // lines 3-5 come from the sheet
    };
    const Line one{1, "期間1", "0.07", 7}, two{2, "期間2", "-0.005", -0.5};
    const Case cases[] = {
        {"two lines", "公番号1", 2, 8, {one, two}, false},
        {"two lines", "基番号1", 20, 33, {one, two}, false},
        {"no line", "公番号1", 2, 8, {}, false},
        {"five lines", "公番号1", 2, 8, {one, two, {3, "期間3", "0.0126", 1.26}, {4, "期間4", "0", 0}, {5, "期間5", "0.123", 12.3}}, true},
        {"five lines", "基番号1", 20, 33, {one, two, {3, "期間3", "0.0126", 1.26}, {4, "期間4", "0", 0}, {5, "期間5", "0.123", 12.3}}, true},
        {"line 4's rate of 0 alone", "基番号1", 20, 33, {{4, nullptr, "0", 0}}, true},
        {"line 5's text alone", "公番号1", 2, 8, {one, {5, "期間5", nullptr, 0}}, true},
    };
    for (const Series& se : series) {
        const std::string file = std::string(se.page) + ".MDB";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(se.id) + " " + c.number + " " + c.what);
            pageWithOldLines(se.page, c.text, c.rate);
            std::map<std::string, std::string> v{{c.number, "#4"}};
            for (const Line& l : c.lines) {
                // A nullptr leaves the item out of the sheet, so its cell stays empty.
                if (l.text) v["時点内訳" + std::to_string(l.n)] = l.text;
                if (l.rate) v["時点格差" + std::to_string(l.n)] = std::string("#") + l.rate;
            }
            oneSheet({se.sheet, v});
            se.write(se.id);
            for (int n = 1; n <= 5; ++n) {
                SCOPED_TRACE(n);
                std::string wantText = "古い" + std::to_string(n);
                double wantRate = 99;
                if (n <= 2 || c.replaced) {
                    // The expectation starts as a cleared line and is filled in just when the case
                    // lists line n.
                    wantText.clear();
                    wantRate = 0;
                    for (const Line& l : c.lines)
                        if (l.n == n) {
                            wantText = l.text ? l.text : "";
                            wantRate = l.percent;
                        }
                }
                EXPECT_EQ(text(file, "住-1", 1, c.text + n), wantText);
                EXPECT_NEAR(real(file, "住-1", 1, c.rate + n), wantRate, 1e-9);
            }
        }
    }
}

class ComparisonTest : public ImportTest {
protected:
    void SetUp() override {
        // The base set-up must run first: it creates the CODE folder written to next and sets the
        // paths.
        ImportTest::SetUp();
        // These lists decide how sheet texts are sorted into the case: 市道 is listed and kept as a
        // road kind, while 底地 is not among the land types and ends up under その他.
        masters::codes::writeCodeRows(dir.file("CODE/CODE_052.MDB"), {{1, "建付地", "", ""}, {2, "更地", "", ""}});
        masters::codes::writeCodeRows(dir.file("CODE/CODE_010.MDB"), {{1, "国道", "", ""}, {2, "市道", "", "市道"}});
        masters::ensureGeneralMaster(90);
        // Gives the use districts that can be recognised inside a longer 法令 text.
        masters::writeLinedMaster(90, {"１住居", "準住居"});
    }
    std::string caseField(const std::string& file, const std::string& field, const std::string& name, double number) {
        // The column name is joined into the SQL because a parameter can stand just for a value.
        // this-> is needed since the parameter `field` hides the method of that name.
        return this->field(file, "SELECT " + field + " FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?",
                           {dao::Variant(name), dao::Variant(number)})
            .toText();
    }
};

TEST_F(ComparisonTest, GeneralSlotsGoToThePageAndTheirCases) {
    // Slot 1 has a key and amounts, slot 2 a key alone, slot 3 an amount but no key. Between them
    // they show when the page is written and when a case is.
    oneSheet({"S-2-1",
              {{"事例番号1", "A-12"}, {"所在1", "港区"}, {"取引和暦1", "H"}, {"取引年1", "元"}, {"取引月1", "#5"},
               {"類型1", "底地"}, {"取引地積1", "約250"}, {"接面道路1", "6m 市道"}, {"交通施設1", "青山駅 1.2km"},
               {"法令1", "調区 １住居(60,200)準防"}, {"取引金額1", "123,456.7"}, {"更地金額1", "#120000"},
               {"取引事情1", "／"}, {"取引時点1", "#101.5"}, {"取引地域1", "#98"}, {"地域-街路1", "#1.5"},
               {"事情内容1", "正常"}, {"標準-街路1", "#-3"},
               // Slot 2: no amounts: skipped; slot 3: a blank key.
               {"事例番号2", "B-1"}, {"取引金額3", "#5000"}, {"所在3", "渋谷区"}, {"比準価格", "54,321.5"}}},
             "住-1", 1);
    WriteSO03("S-2-1");
    const std::string page = "SO_03.MDB";
    // "A-12" is split at the dash into the text A and the number 12, which together are also the
    // key of the case.
    EXPECT_EQ(text(page, "住-1", 1, 1), "A");
    EXPECT_EQ(real(page, "住-1", 1, 1), 12);
    // The era letter H is written out as 平成.
    EXPECT_EQ(text(page, "住-1", 1, 3), "平成");
    EXPECT_EQ(real(page, "住-1", 1, 3), 1) << "取引年 元";
    // The leading 約 is skipped when the number is read.
    EXPECT_EQ(real(page, "住-1", 1, 2), 250);
    EXPECT_EQ(real(page, "住-1", 1, 5), 120000);
    EXPECT_EQ(real(page, "住-1", 1, 6), 0) << "／";
    EXPECT_EQ(real(page, "住-1", 1, 62), 54322);
    EXPECT_EQ(grid(page, "住-1", 2, 1, 16, 5), 1.5) << "breakdown of a slot whose 取引地域 is not 0";
    // The page has three texts per slot, so slot 2 starts at 4 and the place of slot 3 is 8.
    EXPECT_EQ(text(page, "住-1", 1, 4), "<missing>") << "slot 2 has no amounts";
    EXPECT_EQ(text(page, "住-1", 1, 8), "渋谷区") << "a slot without a key writes its page values";
    // One case: slot 2 was skipped and slot 3 has no key to store a case under.
    EXPECT_EQ(field("SO_T01.MDB", "SELECT COUNT(*) FROM 主テーブル").toInt(), 1);
    const std::string cases = "SO_T01.MDB";
    EXPECT_EQ(caseField(cases, "土地区分", "A", 12), "3");
    EXPECT_EQ(caseField(cases, "所在", "A", 12), "港区");
    EXPECT_EQ(caseField(cases, "土地単価", "A", 12), "123457");
    // "6m 市道" gives the width 6, a flag 有 that there is a road, and the road kind.
    EXPECT_EQ(cardNumber(cases, "A", 12, "SO_T01_1", 13), 6);
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 15), "有");
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 16), "市道");
    // "青山駅 1.2km" is taken apart into the name without 駅, the distance and its unit.
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 23), "青山");
    EXPECT_DOUBLE_EQ(cardNumber(cases, "A", 12, "SO_T01_1", 17), 1.2);
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 24), "km");
    // One 法令 text fills five controls: 調区 becomes 調整, １住居 is matched with the master, (60,200)
    // gives the two ratios, and 準防 becomes 準防火.
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 46), "調整");
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 47), "１住居");
    EXPECT_EQ(cardNumber(cases, "A", 12, "SO_T01_1", 45), 60);
    EXPECT_EQ(cardNumber(cases, "A", 12, "SO_T01_1", 23), 200);
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 48), "準防火");
    // A type outside the code list is stored as その他, with the sheet's own word in the next
    // control.
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 61), "その他");
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 62), "底地");
    EXPECT_EQ(cardText(cases, "A", 12, "SO_T01_1", 11), "");
    // The setting decides between two controls for the same amount: 7 here, 5 when it is 1. The
    // other one gets no row.
    EXPECT_EQ(cardNumber(cases, "A", 12, "SO_T01_1", 7), 123457) << "slot 68 is not 1";
    EXPECT_EQ(cardNumber(cases, "A", 12, "SO_T01_1", 5), kMissing);
    EXPECT_EQ(cardNumber(cases, "A", 12, "SO_T01_1", 55), -3);
}

TEST_F(ComparisonTest, TotalsSettingRoutesTheAmountAndNoFrontageRoadTicksTheBox) {
    // Set before the writer runs, as it decides where the amount goes; the fixture resets the
    // settings afterwards.
    core::fileSettings().Set01Options[68] = 1;
    oneSheet({"S-2-1", {{"事例番号1", "C-3"}, {"取引金額1", "#1000.4"}, {"接面道路1", "接面道路なし"}}});
    WriteSO03("S-2-1");
    EXPECT_EQ(cardNumber("SO_T01.MDB", "C", 3, "SO_T01_1", 5), 1000);
    EXPECT_EQ(cardNumber("SO_T01.MDB", "C", 3, "SO_T01_1", 7), kMissing);
    // The phrase for no road ticks control 200, and the flag text used for a real road is not
    // written.
    EXPECT_EQ(cardNumber("SO_T01.MDB", "C", 3, "SO_T01_1", 200), 1);
    EXPECT_EQ(cardText("SO_T01.MDB", "C", 3, "SO_T01_1", 15), "<missing>");
}

TEST_F(ComparisonTest, LeaseholdSlotsKeepTheLandPriceFieldsOfTheCase) {
    // The first import creates case A-12. The second uses the same key from a leasehold sheet and
    // so meets the existing case.
    oneSheet({"S-2-1", {{"事例番号1", "A-12"}, {"取引金額1", "#5000"}, {"取引推定1", "#4800"}}});
    WriteSO03("S-2-1");
    oneSheet({"S-4-2", {{"事例番号1", "A-12"}, {"取引金額1", "#600"}, {"更地金額1", "#900"}, {"取引推定1", "#550"}}});
    core::fileSettings().Set01Options[86] = 1;
    WriteSO11("S-4-2");
    // The land estimate of 4800 survives beside the new leasehold estimate of 550; a writer that
    // replaced the whole row would lose it.
    EXPECT_EQ(caseField("SO_T01.MDB", "土地推定価格", "A", 12), "4800");
    EXPECT_EQ(caseField("SO_T01.MDB", "借地推定価格", "A", 12), "550");
    // With setting 86 at 1 the amount 600 is stored in thousands as 0.6, while 更地金額 keeps its 900.
    EXPECT_DOUBLE_EQ(cardNumber("SO_T01.MDB", "A", 12, "SO_T01_2", 11), 0.6);
    EXPECT_EQ(cardNumber("SO_T01.MDB", "A", 12, "SO_T01_2", 12), 900);
    EXPECT_EQ(real("SO_11.MDB", "住-1", 1, 4), 900);
    EXPECT_EQ(real("SO_11.MDB", "住-1", 1, 11), 550);
}

TEST_F(ComparisonTest, AGeneralCaseNumberThatIsNoNumberEndsTheWriter) {
    // "A-" has a name but nothing after the dash, so there is no number to key the case by and the
    // writer throws instead of storing a wrong one.
    oneSheet({"S-2-1", {{"事例番号1", "A-"}, {"取引金額1", "#5000"}}});
    EXPECT_THROW(WriteSO03("S-2-1"), std::exception);
    // With blanks around the dash and nothing else, both halves are empty: no error, and the page
    // values are still written.
    oneSheet({"S-2-1", {{"事例番号1", " - "}, {"取引金額1", "#5000"}, {"所在1", "目黒区"}}});
    WriteSO03("S-2-1");
    EXPECT_EQ(text("SO_03.MDB", "住-1", 1, 2), "目黒区") << "a lone dash is a blank key";
}

TEST_F(ComparisonTest, GolfCostPageReadsItsDateText) {
    // Adds two items at cells Z1 and Z2 to the copied section, so that the workbook has somewhere
    // to put them.
    aliasSection("S-2-1", "G-2-1", {{"取引年月1", "Z1"}, {"直接法1-付帯費用", "Z2"}});
    oneSheet({"G-2-1", {{"事例番号1", "G-2"}, {"更地金額1", "#3000"}, {"取引年月1", "H30 年 5 月"},
                        {"直接法1-付帯費用", "－－－　　"}, {"積算価格", "#77"}}});
    WriteSO32("G-2-1");
    // One text carries the whole date: "H30 年 5 月" becomes 平成, 30 and 5, in spite of the blanks.
    EXPECT_EQ(text("SO_32.MDB", "住-1", 1, 3), "平成");
    EXPECT_EQ(real("SO_32.MDB", "住-1", 1, 3), 30);
    EXPECT_EQ(real("SO_32.MDB", "住-1", 1, 4), 5);
    // A run of full-width dashes with trailing full-width spaces counts as 0, and the row is
    // written.
    EXPECT_EQ(real("SO_32.MDB", "住-1", 1, 37), 0);
    EXPECT_EQ(caseField("SO_T03.MDB", "事例番号", "G", 2), "2");
}

class IncomeCostTest : public ImportTest {};

TEST_F(IncomeCostTest, IncomeMasterFromTheDirectMethodSheets) {
    masters::ensureGeneralMaster(90);
    masters::writeLinedMaster(90, {"１住居"});
    // The survey's coverage ratio is what the sheet's 80 is compared with further down, so it must
    // be set before the import.
    run().SurveyBaseCoverageRatio = 60;
    oneSheet({"S-2-3",
              {{"T_構造", "ＳＲＣ  10 F  2 B"}, {"T_用途地域等", "調区 １住居 準防"}, {"N_基準建蔽率", "#80"},
               {"N_基準容積率", "#0"}, {"T_事例番号1", "東京-15"}, {"T_事例番号2", "大阪"}, {"N_地域要因2", "／"},
               {"N_建築面積", "#123.456"}, {"N_有効率", "#0.85"}}});
    WriteDirectMethodLink("S-2-3");
    const std::string m = "Qv_SO_S01.MDB";
    // The income page stores the key 住-1 and 0, which leads to the row of 直接法１ that holds the
    // figures.
    EXPECT_EQ(text("SO_04.MDB", "住-1", 1, 1), "住-1");
    EXPECT_EQ(real("SO_04.MDB", "住-1", 1, 1), 0);
    // Reads one column of that same row; the numbers beside it lie in 直接法２ and are read with
    // flat().
    auto head = [&](const char* f) { return field(m, std::string("SELECT ") + f + " FROM 直接法１ WHERE 管理１ = '住-1' AND 管理２ = 0"); };
    // "ＳＲＣ  10 F  2 B" splits into the structure, 10 and 2, whatever the number of blanks between
    // them.
    EXPECT_EQ(head("構造２").toText(), "ＳＲＣ");
    EXPECT_EQ(flat(m, "直接法２", "住-1", 0, 1, 10), 10);
    EXPECT_EQ(flat(m, "直接法２", "住-1", 0, 1, 11), 2);
    EXPECT_EQ(head("区域区分").toText(), "調整");
    EXPECT_EQ(head("防火区分").toText(), "準防火");
    EXPECT_EQ(head("用途地域").toText(), "１住居");
    // Flags are stored as -1 for yes and 0 for no.
    EXPECT_EQ(head("基準建ぺい率手入力").toInt(), -1) << "80 differs from the survey's 60";
    EXPECT_EQ(head("基準容積率手入力").toInt(), 0) << "0 is no hand input";
    EXPECT_EQ(head("事例番号１").toText(), "東京");
    // 東京-15 gives the number 15; 大阪 has no dash and so gets the number 0 further down.
    EXPECT_EQ(flat(m, "直接法２", "住-1", 0, 2, 3), 15);
    EXPECT_EQ(head("事例番号２").toText(), "大阪");
    EXPECT_EQ(flat(m, "直接法２", "住-1", 0, 2, 17), 0);
    // A slash sets a flag, and the figure itself gets no row, so it can't be mistaken for a factor
    // of 0.
    EXPECT_EQ(head("地域スラッシュ２").toInt(), -1);
    EXPECT_EQ(flat(m, "直接法２", "住-1", 0, 2, 24), kMissing);
    // The area is rounded to two decimals, and the fraction 0.85 below is stored as 85 percent.
    EXPECT_DOUBLE_EQ(flat(m, "直接法２", "住-1", 0, 1, 7), 123.46);
    EXPECT_DOUBLE_EQ(flat(m, "直接法２", "住-1", 0, 1, 22), 85);
    EXPECT_EQ(head("一般大規模区分").toInt(), 0);
    // Sheet 2-4 of the formal form: the yield times 100; the same record gains its values.
    oneSheet({"S-2-4", {{"N_還元利回り", "#0.045"}, {"N_内訳_設計管理料率", "#0.00015"}}});
    WriteDirectMethodLink("S-2-4");
    EXPECT_DOUBLE_EQ(flat(m, "直接法２", "住-1", 0, 6, 8), 4.5);
    // The design-fee rate of the formal S-2-4 times 100 twice: 1.5 %, as the report's kind-2 workbook gives it.
    EXPECT_DOUBLE_EQ(flat(m, "直接法２", "住-1", 0, 4, 10), 1.5);
    EXPECT_EQ(head("公租公課").toText(), "固定資産税、都市計画税の査定額");
    EXPECT_EQ(field(m, "SELECT COUNT(*) FROM 直接法１").toInt(), 1);
    // The same sheet imported again as kind 1: the yield is stored without the factor of 100 and
    // replaces the 4.5.
    MduOutput::outputGlobals().ExcelOutputKind = 1;
    WriteDirectMethodLink("S-2-4");
    EXPECT_DOUBLE_EQ(flat(m, "直接法２", "住-1", 0, 6, 8), 0.045);
}

TEST_F(IncomeCostTest, IncomeAndCostSheetsWithAReason) {
    // One sheet feeds both the income and the cost writer, and each finds its own reason in it.
    oneSheet({"S-2-2", {{"収益価格理由", "算定できない"}, {"総収益", "1,234.5"}, {"収益価格", "#0"}, {"原価法理由", "該当なし"},
                        {"取得価格", "#500"}}});
    WriteSO05("S-2-2");
    WriteSO04("S-2-2");
    // A filled reason sets the method to 3.
    EXPECT_EQ(field("SO_04.MDB", "SELECT 算定方法 FROM 主テーブル").toInt(), 3);
    EXPECT_EQ(real("SO_04.MDB", "住-1", 1, 2), 1235) << "the general page writes its numbers all the same";
    EXPECT_EQ(real("SO_04.MDB", "住-1", 1, 22), kMissing) << "a price of 0 is not written";
    EXPECT_EQ(field("SO_05.MDB", "SELECT 算定方法 FROM 主テーブル").toInt(), 3);
    EXPECT_EQ(real("SO_05.MDB", "住-1", 1, 2), kMissing) << "no case: no cost figures";
    // Without 造成事例番号1 there is no development case, so its database is not even created.
    EXPECT_FALSE(std::filesystem::exists(inFile("Qv_SO_Z01.MDB")));
    aliasSection("S-2-2", "F-2-2");
    oneSheet({"F-2-2", {{"収益価格理由", "算定できない"}, {"総収益", "#99"}}});
    WriteSO18("F-2-2");
    EXPECT_EQ(field("SO_18.MDB", "SELECT 算定方法 FROM 主テーブル").toInt(), 3);
    // Unlike the general page, this one leaves out the income figure when a reason is given, so
    // the 99 has no row.
    EXPECT_EQ(real("SO_18.MDB", "住-1", 1, 4), kMissing);
    // The general income page numbers the row it adds; the large-factory one leaves it unnumbered.
    EXPECT_EQ(field("SO_04.MDB", "SELECT 整理番号 FROM 主テーブル").toInt(), 1);
    EXPECT_TRUE(field("SO_18.MDB", "SELECT 整理番号 FROM 主テーブル").isNull());
    WriteSO19("F-2-2");
    EXPECT_EQ(real("SO_19.MDB", "住-1", 1, 2), 0) << "the large-factory page writes its block without a case";
}

TEST_F(IncomeCostTest, DevelopmentCaseOfTheCostSheet) {
    // Filling 造成事例番号1 brings in the development case: the page and the case database are both
    // written from this one sheet.
    oneSheet({"S-2-2", {{"造成事例番号1", "造成-7"}, {"取得価格-事情補正", "#5"}, {"地域格差", "#95.27"},
                        {"素地-事情の内容", "正常"}, {"造成工事費-補修正後", "1,234,567"}}});
    WriteSO05("S-2-2");
    EXPECT_EQ(text("SO_05.MDB", "住-1", 1, 1), "造成");
    EXPECT_EQ(real("SO_05.MDB", "住-1", 1, 20), 7);
    // 95.27 is kept to one decimal on the page, in two places, and to a whole 95 in the case
    // record.
    EXPECT_DOUBLE_EQ(real("SO_05.MDB", "住-1", 1, 16), 95.3);
    EXPECT_DOUBLE_EQ(real("SO_05.MDB", "住-1", 1, 26), 95.3);
    EXPECT_EQ(real("SO_05.MDB", "住-1", 1, 9), 1234567);
    // The sheet gives no such label; the writer puts this one in by itself.
    EXPECT_EQ(field("SO_05.MDB", "SELECT 地域条件２ FROM 主テーブル").toText(), "交通接近");
    const std::string z = "Qv_SO_Z01.MDB";
    EXPECT_EQ(flat(z, "造成２", "造成", 7, 1, 32), 95);
    EXPECT_EQ(flat(z, "造成２", "造成", 7, 5, 1), 5);
    // 正常 means that nothing special applied, so it is stored as 無 with an empty description, not
    // as a word.
    EXPECT_EQ(field(z, "SELECT 事情の有無 FROM 造成１").toText(), "無");
    EXPECT_EQ(field(z, "SELECT 事情の内容 FROM 造成１").toText(), "");
}

class LeaseholdPagesTest : public ImportTest {};

TEST_F(LeaseholdPagesTest, RatesTimesAHundredAndTheConditionOptions) {
    oneSheet({"S-4-2", {{"還元利回り", "#0.05"}}});
    WriteSO12("S-4-2");
    // The fraction 0.05 is stored as 5 under kind 2.
    EXPECT_EQ(real("SO_12.MDB", "住-1", 1, 23), 5);
    EXPECT_EQ(field("Qv_SO_S01.MDB", "SELECT COUNT(*) FROM 直接法１").toInt(), 1) << "the land-residual page writes the master";
    MduOutput::outputGlobals().ExcelOutputKind = 1;
    oneSheet({"S-4-2", {{"還元利回り", "#0.05"}}}, "住-1");
    WriteSO27("F-4-2");
    // Under kind 1 this page keeps the fraction as it stands.
    EXPECT_DOUBLE_EQ(real("SO_27.MDB", "住-1", 1, 21), 0.05);
    oneSheet({"S-4-3", {{"還元利回り", "#0.045"}}});
    WriteSO13("S-4-3");
    // The kind is still 1, yet this page multiplies by 100: here the scaling does not depend on
    // it.
    EXPECT_DOUBLE_EQ(real("SO_13.MDB", "住-1", 1, 10), 4.5);
    EXPECT_EQ(real("SO_13.MDB", "住-1", 1, 11), 0);
    EXPECT_DOUBLE_EQ(real("SO_13.MDB", "住-1", 1, 12), 4.5);

    oneSheet({"S-4-4", {{"契約形態", "地上権"}, {"年額", "不明"}}});
    WriteSO09("S-4-4");
    // The options lie on page 2, one value number per possible answer: 地上権 sets number 0 to 1.
    EXPECT_EQ(real("SO_09.MDB", "住-1", 2, 0), 1);
    // 不明 is an answer of its own: number 10 is ticked and the amount on page 1 becomes 0.
    EXPECT_EQ(real("SO_09.MDB", "住-1", 2, 10), 1);
    EXPECT_EQ(real("SO_09.MDB", "住-1", 1, 1), 0);
    // Imported again with the other kind: one answer per question.
    oneSheet({"S-4-4", {{"契約形態", "賃借権"}, {"年額", "#120000"}, {"使用建物", "不明な値"}}});
    WriteSO09("S-4-4");
    EXPECT_EQ(real("SO_09.MDB", "住-1", 2, 1), 1);
    // The earlier answer must be set back to 0, or the page would show both 地上権 and 賃借権.
    EXPECT_EQ(real("SO_09.MDB", "住-1", 2, 0), 0);
    // An amount in 年額 likewise takes back the tick for 不明.
    EXPECT_EQ(real("SO_09.MDB", "住-1", 2, 10), 0);
    EXPECT_EQ(real("SO_09.MDB", "住-1", 1, 1), 120000);
    EXPECT_EQ(real("SO_09.MDB", "住-1", 2, 2), kMissing) << "an unknown answer writes nothing";
    EXPECT_TRUE(field("SO_09.MDB", "SELECT 整理番号 FROM 主テーブル").isNull());
}
