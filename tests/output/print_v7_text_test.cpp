/*
 * Pins the exact strings that the report wording functions return for literal arguments, including
 * the blanks printed for zero or empty input. Most calls depend on their arguments alone. The
 * signed-number, standard-land-number and master-lookup tests also change process-wide settings,
 * context or folders, so each of them resets that state before its checks and again at the end.
 * The master lookup works on a real database file built in a temporary folder, and its steps must
 * run in the order written.
 */
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "output/print_v7_text.h"

using namespace PRINT_V7;
using dao::Variant;

// The second argument decides what a zero becomes: 1 prints it, 0 leaves the cell blank.
TEST(PrintWording, SignedRatesAndNumbers) {
    core::resetFileSettings();
    EXPECT_EQ(FormatSignedRate(0, 1), "0.0");
    EXPECT_EQ(FormatSignedRate(0, 0), "");
    // 2.25 is exact in binary, so this pins rounding half away from zero; half-to-even would give
    // +2.2.
    EXPECT_EQ(FormatSignedRate(2.25, 0), "+2.3");
    EXPECT_EQ(FormatSignedRate(-1.5, 0), "-1.5");
    // The mark takes the place of the minus sign, and the third argument picks it: -1 gives ▲, 0
    // gives △.
    EXPECT_EQ(FormatSignedRateMark(-1.5, 0, -1), "▲1.5");
    EXPECT_EQ(FormatSignedRateMark(-1.5, 0, 0), "△1.5");
    EXPECT_EQ(FormatSignedRateMark(0, 1, -1), "0.0");
    EXPECT_EQ(FormatSignedRateMark(0, 0, -1), "");
    EXPECT_EQ(FormatSignedNumber(12, 0, "#,##0"), "12");
    // With this option at 1 a positive number gains its plus sign; the same 12 printed bare one
    // line earlier.
    core::fileSettings().Set01Options[36] = 1;
    EXPECT_EQ(FormatSignedNumber(12, 0, "#,##0"), "+12");
    EXPECT_EQ(FormatSignedNumber(-1234, 0, "#,##0"), "-1,234");
    EXPECT_EQ(FormatSignedNumber(0, 1, "#,##0"), "0");
    EXPECT_EQ(FormatSignedNumber(0, 0, "#,##0"), "");
    core::resetFileSettings();
}

TEST(PrintWording, CountsTriplesPairsDistances) {
    EXPECT_EQ(FormatCountOrForest(Variant(13)), "(林)");
    EXPECT_EQ(FormatNumberOrForest(Variant(7)), "7");
    EXPECT_EQ(FormatCountOrForest(Variant(0)), "");
    EXPECT_EQ(FormatDottedTriple(1, 2, 3), "1.2.3");
    // A zero part turns into three spaces and the dots beside it go. One zero therefore gives
    // 1+3+1 = 5 characters, two give 3+1+3 = 7 and three give 9.
    EXPECT_EQ(FormatDottedTriple(1, 0, 3), "1   3");
    EXPECT_EQ(FormatDottedTriple(0, 2, 0), "   2   ");
    EXPECT_EQ(FormatDottedTriple(0, 0, 0), "         ");
    EXPECT_EQ(FormatNumberPair(60, 200, 0, 0), "(60,200)");
    // A nonzero third argument replaces the first number, so 80 is printed instead of 60; the
    // fourth, being 0, leaves 200 alone.
    EXPECT_EQ(FormatNumberPair(60, 200, 80, 0), "(80,200)");
    EXPECT_EQ(FormatNumberPair(0, 0, 0, 0), "");
    EXPECT_EQ(FormatDistance(Variant(999)), "999 m");
    // The change to kilometres includes 1000 itself: 999 stays in metres and 1500 / 1000 prints as
    // 1.5.
    EXPECT_EQ(FormatDistance(Variant(1000)), "1 ㎞");
    EXPECT_EQ(FormatDistance(Variant(1500)), "1.5 ㎞");
    EXPECT_EQ(FormatDistance(Variant("約500m")), "約500m");
    EXPECT_EQ(FormatDistance(Variant("")), "");
    EXPECT_EQ(FormatDistance(Variant(0)), "");
    EXPECT_EQ(AppendUnit(Variant(0), "㎡"), "");
    EXPECT_EQ(AppendUnit(Variant(""), "㎡"), "");
    EXPECT_EQ(AppendUnit(Variant(120.5), "㎡"), "120.5㎡");
    // A lower bound of 0 is written 0.0 when there is an upper bound, while 1 is written without
    // decimals. With an upper bound of 0 only the lower value is shown.
    EXPECT_EQ(TerrainRangeText("傾斜", 0, 2.5), "傾斜 ( 0.0 ～ 2.5 m )");
    EXPECT_EQ(TerrainRangeText("傾斜", 1, 2.5), "傾斜 ( 1 ～ 2.5 m )");
    EXPECT_EQ(TerrainRangeText(" 傾斜 ", 1.5, 0), "傾斜 ( 1.5 m )");
    EXPECT_EQ(TerrainRangeText("傾斜", 0, 0), "傾斜");
    // This name takes no range even with both bounds given, and it comes back with its leading
    // space, unlike 傾斜 above.
    EXPECT_EQ(TerrainRangeText(" 等高", 1, 2), " 等高");
    EXPECT_EQ(TerrainRangeText("", 1, 2), "");
}

TEST(PrintWording, TextRules) {
    EXPECT_EQ(PartyText("売主", ""), "契約当事者(売主)");
    EXPECT_EQ(PartyText("その他", ""), "その他");
    // The detail is used only with その他; 法人 below ignores it.
    EXPECT_EQ(PartyText("その他", "親族"), "その他(親族)");
    EXPECT_EQ(PartyText("法人", "x"), "法人");
    EXPECT_EQ(CircumstanceText("", "", "", "無"), "正常");
    EXPECT_EQ(CircumstanceText("事情なし", "", "", "有"), "事情なし");
    // The third argument wins over both the first text and the 無 that otherwise gives 正常.
    EXPECT_EQ(CircumstanceText("x", "", "上書2", "無"), "上書2");
    // For その他 the third argument goes in the brackets, for 限定価格 the second.
    EXPECT_EQ(AppendOtherDetail("その他", "限", "詳細"), "その他 ( 詳細 )");
    EXPECT_EQ(AppendOtherDetail("限定価格", "隣地", ""), "限定価格 ( 隣地 )");
    EXPECT_EQ(PavementText("未舗装"), "未舗装");
    EXPECT_EQ(PavementText("無"), "未舗装");
    EXPECT_EQ(PavementText("有"), "");
    EXPECT_EQ(AbbreviateFireZone("準防火地域"), "準防");
    EXPECT_EQ(AbbreviateFireZone("防火地域"), "防火");
    EXPECT_EQ(AbbreviateFireZone("無"), "");
    EXPECT_EQ(FactorGroupName("画地条件"), "画地");
    EXPECT_EQ(FactorGroupName("なし"), "");
    EXPECT_EQ(PlanningAreaAbbrev("市街化調整区域"), "｢調区｣");
    EXPECT_EQ(PlanningAreaAbbrev("市街化区域"), "");
    EXPECT_EQ(PlanningAreaAbbrev("市街化・調整"), "");  // the short pass meets 市街化 first
    EXPECT_EQ(PlanningAreaAbbrev("非線引"), "(都)");
    EXPECT_EQ(PlanningAreaAbbrev("その他"), "その他");
    // The number 3 counts as none, just as the text 無し does.
    EXPECT_EQ(BlankIfNone(Variant(3)), "");
    EXPECT_EQ(BlankIfNone(Variant("無し")), "");
    EXPECT_EQ(BlankIfNone(Variant("有")), "有");
    EXPECT_EQ(BlankIfIntermediateLot("中間画地"), "");
    EXPECT_EQ(OtherOrValue("その他", "詳細"), "詳細");
    EXPECT_EQ(PreferSecond("a", ""), "a");
    EXPECT_EQ(PreferSecond("a", "b"), "b");
}

TEST(PrintWording, StandardLandNumber) {
    core::resetContext();
    EXPECT_EQ(StandardLandNumberText(Variant(12), 13), "12");
    // Prefecture 13 prints the bare number. Another prefecture gets (県), unless the open file has
    // its own mark, which is trimmed before it is added.
    EXPECT_EQ(StandardLandNumberText(Variant(12), 1), "12(県)");
    core::openFile().PrefectureMark = " (都) ";
    EXPECT_EQ(StandardLandNumberText(Variant(12), 1), "12(都)");
    core::resetContext();
}

#include "output/print_v7_master.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "support/temp_dir.h"

TEST(PrintWording, MunicipalityPrintNameFromTheMaster) {
    testing_support::TempDir dir;
    core::resetContext();
    core::folders().CaseMasterFolder = dir.str();
    const std::string path = dir.file("MST_003_13.MDB");
    {
        // The inner block ends this handle's life before GetMasterPrintText works on the same file
        // and changes its table.
        auto db = dao::Database::create(path);
        dao::TableDef t;
        t.name = "マスタ";
        t.fields = {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::of("コード", dao::DataType::Long),
                    dao::FieldDef::text("内容", 50)};
        t.indexes = {dao::IndexDef{"IDX1", {"行番号"}, true, true}};
        db.createTable(t);
        // Rows 2 and 4 share code 102 with different print texts later, so the result shows which
        // of them the lookup used.
        db.execute("INSERT INTO マスタ (行番号, コード, 内容) VALUES (1, 101, '千代田区'), (2, 102, '中央区'), "
                   "(3, 0, ''), (4, 102, '後ろ')");
    }
    // No 印刷内容 yet: the field is added and the text comes back unchanged.
    EXPECT_EQ(GetMasterPrintText(1, 13, 102, "八重洲"), "八重洲");
    {
        auto db = dao::Database::open(path);
        // This update needs the 印刷内容 column that the lookup above has just added. The trailing
        // spaces are there to show that they are dropped before 八重洲 is joined on.
        db.execute("UPDATE マスタ SET 印刷内容 = '中央区  ' WHERE 行番号 = 2");
        db.execute("UPDATE マスタ SET 印刷内容 = '後ろ' WHERE 行番号 = 4");
    }
    EXPECT_EQ(GetMasterPrintText(1, 13, 102, "八重洲"), "中央区八重洲");  // row 3 ends the scan before row 4
    EXPECT_EQ(GetMasterPrintText(1, 13, 101, "丸の内"), "丸の内");           // Null 印刷内容
    EXPECT_EQ(GetMasterPrintText(0, 13, 102, "x"), "x");
    EXPECT_EQ(GetMasterPrintText(1, 14, 102, "x"), "x");                     // no master
    EXPECT_EQ(GetMasterPrintText(1, 13, 999, "x"), "x");
    core::resetContext();
}
