// The cover-sheet writers (title page, registry, headline amounts) and the survey-sheet writers.
#include "import_fixture.h"

#include "exchange/xls_import/writers.h"
#include "store/page_databases.h"

using namespace xls_test;
using namespace xls_import;

class TitleTest : public ImportTest {};

TEST_F(TitleTest, CoverSheetFillsTheTitlePageAndRegistersTheLand) {
    // SO_06 is made beforehand and SO_08 is not, so one run shows both what happens to a page that
    // exists and to one that does not.
    SOU_SOUZO::CreatePageDatabase("SO_06", inFile("SO_06.MDB")).close();
    const std::string address = "東京都千代田区丸の内一丁目一番地一号ビル";  // 40 bytes
    // In these sheet lists a leading # marks a number cell; the other values are text cells. The
    // last two arguments set the land number and land kind that the writers take from run().
    oneSheet({"S-1-1",
              {{"価格和暦", ""}, {"価格年", "元"}, {"担当部署", "資産評価 第一 課"}, {"不動産鑑定業者の所在地", address},
               {"不動産鑑定業者名", "鑑定事務所"}, {"ＴＥＬ番号", "03-1234-5678"}, {"不動産鑑定士資格", "不動産鑑定士（補）"},
               {"発行番号1", "第1号"}, {"発行年", "元"}, {"発行月", "#4"}, {"利害関係の有無", " 有 "}, {"利害内容", "親族"},
               {"標準価格", "#123456"}, {"鑑定評価額", "#999"}}},
             "住-1", 1);
    // WriteSO01 leaves the price year and era in run() besides storing them, which is how later
    // writers come to know the price time.
    WriteSO01("S-1-1");
    WriteSO02("S-1-1");
    EXPECT_EQ(real("SO_01.MDB", "", 1, 0), 1) << "価格年 元";
    EXPECT_EQ(run().priceYear, 1);
    // The cover's era cell is empty, so R7 supplies today's era, both in run() and in the stored
    // row.
    EXPECT_EQ(run().priceEra, TodayEraName());
    EXPECT_EQ(field("SO_01.MDB", "SELECT 価格和暦 FROM 主テーブル WHERE 頁番号 = 1").toText(), TodayEraName());
    EXPECT_EQ(field("SO_01.MDB", "SELECT 担当部署1 FROM 主テーブル").toText(), "資産評価");
    EXPECT_EQ(field("SO_01.MDB", "SELECT 担当部署2 FROM 主テーブル").toText(), "第一");
    // The address is 20 two-byte characters. The first field holds 30 bytes, or 15 characters, and
    // the other 5 go to the second field.
    EXPECT_EQ(field("SO_01.MDB", "SELECT 所在地１ FROM 主テーブル").toText(), "東京都千代田区丸の内一丁目一番");
    EXPECT_EQ(field("SO_01.MDB", "SELECT 所在地２ FROM 主テーブル").toText(), "地一号ビル");
    EXPECT_TRUE(field("SO_01.MDB", "SELECT 名称２ FROM 主テーブル").isNull()) << "a short name leaves the second field";
    EXPECT_EQ(field("SO_01.MDB", "SELECT 不動産鑑定士 FROM 主テーブル").toInt(), 2);
    EXPECT_EQ(field("SO_02.MDB", "SELECT 整理番号 FROM 主テーブル WHERE 標準地番号 = '住-1'").toInt(), 1);
    EXPECT_EQ(field("SO_02.MDB", "SELECT 宅地区分 FROM 主テーブル WHERE 標準地番号 = '住-1'").toInt(), 1);
    EXPECT_EQ(field("SO_02.MDB", "SELECT 利害関係 FROM 主テーブル").toInt(), 1);
    EXPECT_EQ(field("SO_02.MDB", "SELECT 借地権 FROM 主テーブル").toInt(), 1) << "a new land has a report mode";
    // The interest's description is page text in SO_02, while the yes or no before it is a column
    // of the registry row.
    EXPECT_EQ(text("SO_02.MDB", "住-1", 1, 8), "親族");
    EXPECT_EQ(real("SO_02.MDB", "住-1", 1, 5), 1);
    EXPECT_EQ(real("SO_02.MDB", "住-1", 1, 6), 4);
    EXPECT_EQ(real("SO_06.MDB", "住-1", 1, 1), 123456) << "a page that exists takes the headline amount";
    EXPECT_FALSE(std::filesystem::exists(inFile("SO_08.MDB"))) << "a missing page is not created for it";

    // A second land gets the next number; the first, imported again, keeps its row and number.
    run().target = "住-3";
    // Only the target in run() has changed and the sheet is the same, so the new row comes from
    // the land number alone.
    WriteSO02("S-1-1");
    run().target = "住-1";
    run().landKind = 2;
    // The changed land kind makes the update visible: 宅地区分 goes from 1 to 2 while 整理番号 stays 1.
    WriteSO02("S-1-1");
    EXPECT_EQ(field("SO_02.MDB", "SELECT COUNT(*) FROM 主テーブル").toInt(), 2);
    EXPECT_EQ(field("SO_02.MDB", "SELECT 整理番号 FROM 主テーブル WHERE 標準地番号 = '住-3'").toInt(), 2);
    EXPECT_EQ(field("SO_02.MDB", "SELECT 整理番号 FROM 主テーブル WHERE 標準地番号 = '住-1'").toInt(), 1);
    EXPECT_EQ(field("SO_02.MDB", "SELECT 宅地区分 FROM 主テーブル WHERE 標準地番号 = '住-1'").toInt(), 2);
}

TEST_F(TitleTest, LeaseholdCoverSetsTheModeAndItsAmounts) {
    // Only SO_16 exists here, so the appraised amount of 700 has a page to go to, and SO_15 must
    // not appear.
    SOU_SOUZO::CreatePageDatabase("SO_16", inFile("SO_16.MDB")).close();
    oneSheet({"S-4-1", {{"鑑定区分", "鑑定評価"}, {"標準価格", "#500"}, {"鑑定評価額", "#700"}, {"価格和暦", "令和"}, {"価格年", "#7"}}});
    WriteSO01("S-4-1");
    WriteSO02("S-4-1");
    EXPECT_EQ(field("SO_02.MDB", "SELECT 借地権 FROM 主テーブル").toInt(), 1);
    EXPECT_FALSE(std::filesystem::exists(inFile("SO_15.MDB")));
    EXPECT_EQ(real("SO_16.MDB", "住-1", 1, 7), 700);
    // kMissing means that no row was written, which is different from a stored 0.
    EXPECT_EQ(real("SO_01.MDB", "", 1, 0), kMissing) << "the leasehold cover gives the era only";
    EXPECT_EQ(run().priceYear, 7);
    // Any other text of 鑑定区分 leaves the mode as it was.
    oneSheet({"S-4-1", {{"鑑定区分", "その他"}}});
    // This import changes the land's existing row, so the mode of 1 checked below was left by the
    // first import.
    WriteSO02("S-4-1");
    EXPECT_EQ(field("SO_02.MDB", "SELECT 借地権 FROM 主テーブル").toInt(), 1);
}

class SurveyTest : public ImportTest {};

TEST_F(SurveyTest, GeneralSheetDistancesRoadsAndFrontages) {
    // One sheet covers many branches at once: distances above and below 1 km, a word in place of a
    // distance, ticked boxes and a text of several lines. The second import below reuses the same
    // land to show what is cleared and what is kept.
    oneSheet({"S-3",
              {{"標準地番号", "住-1"}, {"住居表示", "（ 1-2-3 ）"}, {"地積", "#165.5"}, {"交通-駅直線距離", "#999.96"},
               {"交通-駅道路距離", "#1234.56"}, {"交通-バス停直線距離", "#850"}, {"交通-バス停道路距離", "近接"},
               {"道路の種別-その他", "市道 青山通り 北"}, {"行政-地域地区", "第一種高度地区\r\n景観地区\r\n三行目"},
               {"行政-建蔽率-基準", "#60"}, {"行政-容積率-基準", "#200"}, {"対象地-方路地", "三"},
               {"環境-公害嫌悪施設", "工場"}, {"交通-最寄商店街への接近性", "近い"}},
              {{"街路-ﾁｪｯｸ-市町村道", true}, {"標準的-ﾁｪｯｸ-中間画地", true}, {"標準的-ﾁｪｯｸ-角地", true},
               {"対象地-ﾁｪｯｸ-方路地", true}, {"環境-ﾁｪｯｸ-公害-有", true}, {"環境-ﾁｪｯｸ-施行中", true}}});
    WriteSOH1("S-3");
    const std::string h1 = "SO_H1.MDB";
    EXPECT_EQ(real(h1, "住-1", 1, 14), 1);
    // Distance and unit are stored apart: 1 in the unit slot means kilometres and 0 means metres.
    EXPECT_EQ(real(h1, "住-1", 2, 7), 1) << "999.96 is formatted 1000: 1 km";
    // 1234.56 m is 1.23456 km, which is rounded to four decimals.
    EXPECT_DOUBLE_EQ(real(h1, "住-1", 1, 3), 1.2346);
    EXPECT_EQ(real(h1, "住-1", 2, 1), 1);
    // 850 is below 1000, so it stays in metres and its unit slot holds 0.
    EXPECT_EQ(real(h1, "住-1", 1, 15), 850);
    EXPECT_EQ(real(h1, "住-1", 2, 9), 0);
    EXPECT_EQ(real(h1, "住-1", 2, 3), 2) << "近接";
    EXPECT_EQ(real(h1, "住-1", 1, 4), kMissing) << "近接 writes no distance";
    // The full-width brackets and the blanks inside them are removed. Address and area go to the
    // registry file SO_02, not to the survey page.
    EXPECT_EQ(text("SO_02.MDB", "住-1", 1, 2), "1-2-3");
    EXPECT_EQ(real("SO_02.MDB", "住-1", 1, 1), 165.5);
    // The ticked box supplies the road kind, so the first word of the text, 市道, is not used for
    // it. The second word is the road name and the third is dropped.
    EXPECT_EQ(text(h1, "住-1", 1, 6), "市町村道");
    EXPECT_EQ(text(h1, "住-1", 1, 7), "青山通り");
    EXPECT_EQ(text(h1, "住-1", 1, 30), "第一種高度地区");
    EXPECT_EQ(text(h1, "住-1", 1, 31), "景観地区");
    EXPECT_EQ(text(h1, "住-1", 1, 33), "角地") << "the later box wins";
    // The cell's 三 is put before the box's own text 方路地.
    EXPECT_EQ(text(h1, "住-1", 1, 37), "三方路地");
    EXPECT_EQ(text(h1, "住-1", 1, 20), "有");
    EXPECT_EQ(text(h1, "住-1", 1, 21), "工場");
    EXPECT_EQ(text(h1, "住-1", 1, 25), "施行中");
    EXPECT_EQ(text(h1, "住-1", 1, 44), "近い");
    // The base ratios are also kept in run(), beside the survey page.
    EXPECT_EQ(run().SurveyBaseCoverageRatio, 60);
    EXPECT_EQ(run().SurveyBaseFloorAreaRatio, 200);
    EXPECT_EQ(field(h1, "SELECT COUNT(*) FROM 主テーブル").toInt(), 1);

    // Again with the pollution box off, "その他" as road kind and one zoning line.
    oneSheet({"S-3", {{"標準地番号", "住-1"}, {"道路の種別-その他", "農道 畦道"}, {"行政-地域地区", "景観地区"}},
              {{"街路-ﾁｪｯｸ-その他", true}}});
    WriteSOH1("S-3");
    // With the box その他 ticked, the kind comes from the first word of the text.
    EXPECT_EQ(text(h1, "住-1", 1, 6), "農道");
    EXPECT_EQ(text(h1, "住-1", 1, 7), "畦道");
    EXPECT_EQ(text(h1, "住-1", 1, 20), "無");
    EXPECT_EQ(text(h1, "住-1", 1, 21), "工場") << "the facility text is kept when the box is now off";
    EXPECT_EQ(text(h1, "住-1", 1, 30), "景観地区");
    EXPECT_EQ(text(h1, "住-1", 1, 31), "景観地区") << "the second line is kept when the text has one";
    // Boxes that are now off clear this text, unlike the facility text above, which survives. The
    // two slots follow different rules.
    EXPECT_EQ(text(h1, "住-1", 1, 33), "");
    EXPECT_EQ(real(h1, "住-1", 1, 14), 0) << "an empty distance stores 0";
    EXPECT_EQ(real(h1, "住-1", 2, 7), 0);
    // The second import found the land's row and added no other.
    EXPECT_EQ(field(h1, "SELECT COUNT(*) FROM 主テーブル").toInt(), 1);
}

// A cell's lines as the spreadsheet application breaks them (a line feed alone) fill the two
// zoning targets as lines broken by a carriage return and line feed do; a third line is dropped.
TEST_F(SurveyTest, ZoningLinesSplitAtTheCellsOwnLineBreaks) {
    struct Case {
        const char* cell;
        const char* first;
        const char* second;
    };
    // All cases write to the same land. A text with one line leaves the old second line in place,
    // so each case gives at least two lines; otherwise a value from the case before could pass
    // unnoticed.
    for (const Case& c : {Case{"第一種高度地区\r\n景観地区", "第一種高度地区", "景観地区"},
                          Case{"第二種高度地区\n風致地区", "第二種高度地区", "風致地区"},
                          Case{"防火地域\n準防火地域\n三行目", "防火地域", "準防火地域"},
                          Case{"高度地区\r\n美観地区\n三行目", "高度地区", "美観地区"}}) {
        oneSheet({"S-3", {{"標準地番号", "住-1"}, {"行政-地域地区", c.cell}}});
        WriteSOH1("S-3");
        EXPECT_EQ(text("SO_H1.MDB", "住-1", 1, 30), c.first) << c.cell;
        EXPECT_EQ(text("SO_H1.MDB", "住-1", 1, 31), c.second) << c.cell;
    }
}

TEST_F(SurveyTest, CommercialAndIndustrialClassesUseTheirOwnRows) {
    oneSheet({"S-3", {{"交通-官公署との接近性", "至近"}, {"交通-駅方位", "北"}, {"環境-上水道", "有"}}});
    WriteSOH2("S-3");
    EXPECT_EQ(text("SO_H2.MDB", "住-1", 1, 44), "至近");
    // The same sheet is read by both writers, but text 44 holds the nearness to public offices in
    // SO_H2 and the station's direction in SO_H3. Slot numbers cannot be carried over between
    // classes.
    WriteSOH3("S-3");
    EXPECT_EQ(text("SO_H3.MDB", "住-1", 1, 44), "北");
    EXPECT_EQ(text("SO_H3.MDB", "住-1", 1, 50), "有");
}

// 交通-幹線 is the line of the nearest station (the survey sheet's 線, text 10; on the golf sheet 9)
// and 交通-駅名 the station (駅, text 11; golf 10), as the sheets' prints write the same two items:
// the labels are not swapped.
TEST_F(SurveyTest, TheLineAndTheStationGoToTheirOwnBoxes) {
    struct Case {
        // The writer is held as a function pointer, so the three sheets share one body and differ
        // just in file and slot numbers.
        void (*write)(const std::string&);
        const char* sheet;
        const char* file;
        int line, station;
    };
    for (const Case& c : {Case{WriteSOH1, "S-3", "SO_H1.MDB", 10, 11}, Case{WriteSOH4, "Ｆ-3", "SO_H4.MDB", 10, 11},
                          Case{WriteSOH5, "Ｇ-3", "SO_H5.MDB", 9, 10}}) {
        oneSheet({c.sheet, {{"標準地番号", "住-1"}, {"交通-幹線", "ＪＲ山手線"}, {"交通-駅名", "目黒"}}});
        c.write(c.sheet);
        EXPECT_EQ(text(c.file, "住-1", 1, c.line), "ＪＲ山手線") << c.file;
        EXPECT_EQ(text(c.file, "住-1", 1, c.station), "目黒") << c.file;
    }
}

// The golf sheet gives its station distances in kilometres (stored in metres below 1000 m) and keeps
// no base ratios for the income master, whatever its 基準 ratios say.
TEST_F(SurveyTest, GolfSheetStationDistancesInKilometresAndNoKeptRatios) {
    oneSheet({"Ｇ-3",
              {{"標準地番号", "住-1"}, {"交通-駅直線距離", "#0.5"}, {"交通-駅道路距離", "#1.2"}, {"交通-バス停直線距離", "接面"},
               {"行政-建蔽率-基準", "#60"}, {"行政-容積率-基準", "#200"}}});
    // The sheet is named with a full-width Ｇ and asked for with a half-width G; the lookup must
    // treat both as the same name.
    WriteSOH5("G-3");
    const std::string h5 = "SO_H5.MDB";
    // 0.5 km is 500 m, which is below 1000 and so is stored in metres. The 1.2 km below stays in
    // kilometres with unit 1.
    EXPECT_EQ(real(h5, "住-1", 1, 13), 500);
    EXPECT_EQ(real(h5, "住-1", 2, 11), 0) << "500 m";
    EXPECT_DOUBLE_EQ(real(h5, "住-1", 1, 3), 1.2);
    EXPECT_EQ(real(h5, "住-1", 2, 1), 1) << "1.2 km";
    EXPECT_EQ(real(h5, "住-1", 2, 7), 3) << "接面";
    EXPECT_EQ(real(h5, "住-1", 1, 14), kMissing) << "接面 writes no distance";
    // The coverage ratio still reaches the survey page; it is just not kept in run(), as the next
    // two checks show.
    EXPECT_EQ(real(h5, "住-1", 1, 19), 60);
    EXPECT_EQ(run().SurveyBaseCoverageRatio, 0);
    EXPECT_EQ(run().SurveyBaseFloorAreaRatio, 0);
}
