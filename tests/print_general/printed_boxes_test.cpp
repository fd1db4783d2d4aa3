// What the general report prints of single boxes, as a user typed them: the survey sheet's typed 0s
// and its frontage nobody chose, the road width's format, the cover's 不動産鑑定士 and the first print
// of a land whose half-year rate was typed on the decision page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "output/mdu_output.h"
#include "output/print_engine.h"
#include "platform/report/preview.h"
#include "print/checks/page_status.h"
#include "print/general/SO_PRN_01.h"
#include "print/general/general_print.h"
#include "sheets/general_sheets.h"
#include "sheets/page_fixture.h"
#include "sheets/survey/survey_sheets.h"
#include "core/base/settings.h"
#include "store/file_settings_store.h"
#include "store/title_page.h"
#include "support/source_data.h"
#include "support/store_dump.h"
#include "support_print/box_states.h"

namespace {

using untyped_pages::listed;

class PrintedBoxes : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        MduPrint_V7::ResetPrintEngine();
        MduOutput::outputGlobals() = MduOutput::OutputGlobals{};
        copyPrintTemplatesAndLayouts(dir.path());
        sheets::RegisterGeneralSheets();
        survey::RegisterSurveySheets();
        print::RegisterGeneralPrint();
        MduPrint_V7::SetPreviewWindow([](report::PreviewDocument&, int) {});
        dao::Database db = SOU_SOUZO::CreateSO01Database(SOU_SOUZO::TitlePagePath());
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 8)");
    }
    void TearDown() override {
        MduPrint_V7::SetPreviewWindow(nullptr);
        MduPrint_V7::ResetPrintEngine();
        SheetFixture::TearDown();
    }
    SO_PRN_01& screen() {
        auto* w = SOU_SOUZO::OpenWindow("SO_PRN_01");
        auto& s = static_cast<SO_PRN_01&>(*w);
        s.Disp(nullptr, false);
        return s;
    }
    untyped_pages::Picture picture(const std::vector<std::string>& lands) {
        return untyped_pages::picture(screen(), ui, lands, [](const std::string& land) {
            SO_KEISAN::SetPageStatusIppan(land);
            return SO_KEISAN::PageStatusIppan;
        });
    }
    static bool holds(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // A setting of the file (SO_SET01.MDB, which the print reads, and the settings the pages read).
    static void setting(int slot, double value) {
        const std::string path = SOU_SOUZO::SettingsPath();
        dao::Database set = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSettingsDatabase(path);
        if (!set.hasTable("実数テーブル")) SOU_SOUZO::CreateSettingsTable(set, "実数テーブル");
        set.execute("DELETE FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 = ?", {double(slot)});
        set.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, ?, ?)", {double(slot), value});
        core::fileSettings().Set01Options[slot] = static_cast<std::int16_t>(value);
    }
};

// A survey sheet holding entries but no 接面関係 prints 「その他」 marked for the standard parcel and
// the parcel, as the form has it for a frontage nobody chose, and the check says so: that mark, not a
// blank (a residential sheet with its road width, route and neighbourhood; a commercial one with its
// width alone). A frontage chosen marks its own word and is named nowhere.
TEST_F(PrintedBoxes, AFrontageNobodyChosePrintsOtherMarkedAndTheCheckSaysSo) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 2, 1);
    addLand(3, "市原-3", 1, 1);
    for (const char* land : {"市原-1", "市原-2", "市原-3"}) untyped_pages::fillRegistry(land, 165.29);
    untyped_pages::typeOnPage(ui, "SO_H1", "市原-1", "ImNumber1", 2, "8.5");
    untyped_pages::typeOnPage(ui, "SO_H1", "市原-1", "ImText1", 7, "市道１２号線");
    untyped_pages::typeOnPage(ui, "SO_H1", "市原-1", "ImText1", 4, "中規模一般住宅が建ち並ぶ住宅地域");
    untyped_pages::typeOnPage(ui, "SO_H2", "市原-2", "ImNumber1", 2, "8.5");
    untyped_pages::typeOnPage(ui, "SO_H1", "市原-3", "ImText1", 33, "角地");
    untyped_pages::typeOnPage(ui, "SO_H1", "市原-3", "ImText1", 37, "中間画地");
    const auto p = picture({"市原-1", "市原-2", "市原-3"});
    for (const char* land : {"市原-1", "市原-2"}) {
        SCOPED_TRACE(land);
        const std::string key = std::string(land) + "\tS-3\t";
        EXPECT_TRUE(holds(p.named, key + "標準的画地の接面関係\t標準的-ﾁｪｯｸ-その他\t✓標準的-ﾁｪｯｸ-その他")) << listed(p.named);
        EXPECT_TRUE(holds(p.named, key + "対象地の接面関係\t対象地-ﾁｪｯｸ-その他\t✓対象地-ﾁｪｯｸ-その他"));
        for (const char* what : {"標準的画地の接面関係", "対象地の接面関係"}) {
            const std::string line = "[" + std::string(land) + "] S-3の" + what;
            EXPECT_TRUE(holds(p.lines, line + "が入力されていません（「その他」の印で印刷されます）")) << listed(p.lines);
            EXPECT_FALSE(holds(p.lines, line + "が入力されていません（空欄で印刷されます）"));
        }
        EXPECT_FALSE(holds(p.lines, "[" + std::string(land) + "] S-3の標準的・接面関係が入力されていません（空欄で印刷されます）"));
    }
    EXPECT_TRUE(holds(p.named, "市原-3\tS-3\t標準的画地の接面関係\t標準的-ﾁｪｯｸ-角地\t✓標準的-ﾁｪｯｸ-角地"));
    EXPECT_TRUE(holds(p.named, "市原-3\tS-3\t対象地の接面関係\t対象地-ﾁｪｯｸ-中間画地\t✓対象地-ﾁｪｯｸ-中間画地"));
    for (const std::string& l : p.lines) EXPECT_EQ(l.find("[市原-3] S-3の標準的画地の接面関係"), std::string::npos) << l;
    EXPECT_EQ(box_states::linesAgainstPaper(p), std::vector<std::string>{});
}

// A 0 typed on the survey sheet is an entry like any other figure: 道路幅員 0 and 最寄駅 直線約 0 print
// 0 on S-3, as 100 and 150 typed into the same boxes print, and the check names neither.
TEST_F(PrintedBoxes, AFigureTyped0OnTheSurveySheetPrintsAndIsNoBlank) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 1);
    addLand(3, "市原-3", 1, 1);
    for (const auto& [land, typed] : {std::pair{"市原-1", "0"}, std::pair{"市原-2", "100"}, std::pair{"市原-3", "150"}}) {
        untyped_pages::typeOnPage(ui, "SO_H1", land, "ImNumber1", 2, typed);
        untyped_pages::typeOnPage(ui, "SO_H1", land, "ImNumber1", 14, typed);
    }
    const auto p = picture({"市原-1", "市原-2", "市原-3"});
    for (const auto& [land, printed] : {std::pair{"市原-1", "0"}, std::pair{"市原-2", "100"}, std::pair{"市原-3", "150"}}) {
        SCOPED_TRACE(land);
        EXPECT_TRUE(holds(p.boxes, std::string(land) + " Qv_S-3 幅員=" + printed)) << listed(p.boxes);
        EXPECT_TRUE(holds(p.boxes, std::string(land) + " Qv_S-3 交通-駅直線距離=" + printed));
        for (const char* what : {"幅員", "交通・駅直線距離"})
            EXPECT_FALSE(holds(p.lines, "[" + std::string(land) + "] S-3の" + MduPrint_V7::NotEntered(what))) << listed(p.lines);
    }
}

// The record of what was typed on the survey sheet damaged in one line (one cut short, one of
// another writer's): 道路幅員 typed 0 still prints 0 on S-3 and is named nowhere, as the record's other
// lines say, and the sheet left again after a visit keeps it.
TEST_F(PrintedBoxes, AFigureTyped0PrintsWhereALineOfItsRecordCannotBeRead) {
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 2);  // the investigated leasehold's page lists it
    for (const char* land : {"市原-1", "市原-2"}) untyped_pages::fillRegistry(land, 165.29);
    untyped_pages::typeOnPage(ui, "SO_H1", "市原-1", "ImNumber1", 2, "0");
    untyped_pages::typeOnPage(ui, "SO_H1", "市原-1", "ImText1", 7, "市道１２号線");
    untyped_pages::restart();
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H1"));
        const std::string table = std::string("\"") + store::kEntryRecordTable + "\"";
        auto rs = db.openRecordset("SELECT 記録 FROM " + table + " WHERE 標準地番号 = '市原-1'");
        ASSERT_FALSE(rs.Eof());
        const std::string damaged = "+\tN\t1\t99\tn\n" + rs[0].toText() + "x\tgarbage\n";
        rs.Close();
        db.execute("UPDATE " + table + " SET 記録 = ? WHERE 標準地番号 = '市原-1'", {damaged});
    }
    for (const char* when : {"as damaged", "after the sheet was opened and left"}) {
        SCOPED_TRACE(when);
        const auto p = picture({"市原-1"});
        EXPECT_TRUE(holds(p.boxes, "市原-1 Qv_S-3 幅員=0")) << listed(p.boxes);
        EXPECT_FALSE(holds(p.lines, "[市原-1] S-3の" + MduPrint_V7::NotEntered("幅員"))) << listed(p.lines);
        std::vector<std::string> said;
        untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
        untyped_pages::restart();
    }
}

// The road width prints as its form's pattern "#,###.#" gives it: 6.0 as 6, 8.5 as 8.5; with a note
// beside it (歩道有) as 6.5ｍ(歩道有), and a width typed 0 beside the note as 0ｍ(歩道有).
TEST_F(PrintedBoxes, TheRoadWidthPrintsAsItsPatternGivesIt) {
    struct Case {
        const char* land;
        const char* width;
        const char* note;
        const char* item;
        const char* printed;
    } const cases[] = {
        {"市原-1", "6.0", nullptr, "幅員", "6"},
        {"市原-2", "8.5", nullptr, "幅員", "8.5"},
        {"市原-3", "6.5", "歩道有", "幅員1", "6.5ｍ(歩道有)"},
        {"市原-4", "0", "歩道有", "幅員1", "0ｍ(歩道有)"},
    };
    std::vector<std::string> lands;
    for (const Case& c : cases) {
        addLand(double(lands.size() + 1), c.land, 1, 1);
        lands.emplace_back(c.land);
    }
    for (const Case& c : cases) {
        untyped_pages::typeOnPage(ui, "SO_H1", c.land, "ImNumber1", 2, c.width);
        if (c.note) untyped_pages::typeOnPage(ui, "SO_H1", c.land, "ImText1", 47, c.note);
    }
    const auto p = picture(lands);
    for (const Case& c : cases)
        EXPECT_TRUE(holds(p.boxes, std::string(c.land) + " Qv_S-3 " + c.item + "=" + c.printed)) << c.land << listed(p.boxes);
}

// The cover prints the 不動産鑑定士's name only while the print screen's 「表紙の不動産鑑定士名を印刷する」 is
// ticked: unticked, the check says the cover prints none; ticked with no 評価員名 on the title page, it
// names the blank; ticked with the name, it prints it and says nothing.
TEST_F(PrintedBoxes, TheCoversAppraiserNamePrintedBlankIsNamedBeforeAnythingPrints) {
    addLand(1, "市原-1", 1, 1);
    const std::string unticked =
        "[市原-1] S-1-1の不動産鑑定士名は、印刷条件「表紙の不動産鑑定士名を印刷する」にチェックがないため印刷されません（空欄で印刷されます）";
    const std::string blank = "[市原-1] S-1-1の" + MduPrint_V7::NotEntered("不動産鑑定士名");
    const auto print = [&](bool ticked) {
        auto& s = screen();
        if (s.SSCheck11.checked() != ticked) s.SSCheck11.click();
        return untyped_pages::picture(s, ui, {"市原-1"}, [](const std::string& land) {
            SO_KEISAN::SetPageStatusIppan(land);
            return SO_KEISAN::PageStatusIppan;
        });
    };
    auto p = print(false);
    EXPECT_TRUE(holds(p.lines, unticked)) << listed(p.lines);
    EXPECT_FALSE(holds(p.lines, blank));
    p = print(true);
    EXPECT_TRUE(holds(p.lines, blank)) << listed(p.lines);
    EXPECT_FALSE(holds(p.lines, unticked));
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        db.execute("UPDATE 主テーブル SET 評価員名 = '鑑定　太郎' WHERE 頁番号 = 1");
    }
    p = print(true);
    EXPECT_TRUE(holds(p.boxes, "市原-1 Qv_S-1-1 不動産鑑定士名=鑑定　太郎")) << listed(p.boxes);
    EXPECT_FALSE(holds(p.lines, blank));
    EXPECT_FALSE(holds(p.lines, unticked));
}

// The leasehold ratios worked out of the prices typed (12頁: 180,000 of the standard price 300,000 is 60
// %; 13頁: 186,000 of the appraised 300,000 is 62 %) print on S-4-3 as on the leasehold cover S-4-1,
// are named nowhere, and the check sheet answers items 18 and 19 ある and item 14 一致 as the paper
// prints them.
TEST_F(PrintedBoxes, TheLeaseholdRatiosWorkedOutOfThePricesPrintOnS43AsOnTheCover) {
    addLand(1, "市原-1", 1, 1);
    untyped_pages::fillRegistry("市原-1", 165.29);
    untyped_pages::typeOnPage(ui, "SO_06", "市原-1", "ImNumber1", 1, "300000");
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImNumber1", 8, "300000");
    untyped_pages::typeOnPage(ui, "SO_15", "市原-1", "ImNumber1", 1, "180000");
    untyped_pages::typeOnPage(ui, "SO_16", "市原-1", "ImNumber1", 7, "186000");
    const auto p = picture({"市原-1"});
    EXPECT_TRUE(holds(p.boxes, "市原-1 Qv_S-4-3 標準価格-借地権割合=60")) << listed(p.boxes);
    EXPECT_TRUE(holds(p.boxes, "市原-1 Qv_S-4-3 鑑定評価額-借地権割合=62"));
    EXPECT_TRUE(holds(p.boxes, "市原-1 Qv_S-4-1 借地権割合-鑑定評価=60"));
    for (const std::string& l : p.lines) EXPECT_EQ(l.find("借地権割合が入力されていません"), std::string::npos) << l;
    for (const char* answer : {"市原-1 14=1", "市原-1 18=1", "市原-1 19=1"}) EXPECT_TRUE(holds(p.answers, answer)) << listed(p.answers);
    EXPECT_EQ(box_states::linesAgainstPaper(p), std::vector<std::string>{});
}

// With the leasehold ratio typed by hand (手入力): a ratio typed 0 prints 0 on S-4-3 and on the cover
// S-4-1 and is named nowhere; on a land whose leasehold pages were opened and left with nothing
// typed, neither form prints a ratio (no 0) and both name it.
TEST_F(PrintedBoxes, ALeaseholdRatioTypedByHandPrintsAsTypedAndOneNobodyTypedPrintsBlank) {
    setting(20, 1);
    addLand(1, "市原-1", 1, 1);
    addLand(2, "市原-2", 1, 1);
    addLand(3, "市原-3", 1, 2);  // the investigated leasehold's page lists it
    for (const char* land : {"市原-1", "市原-2", "市原-3"}) untyped_pages::fillRegistry(land, 165.29);
    std::vector<std::string> said;
    untyped_pages::visitEveryPage(SOU_SOUZO::GeneralSheetSeries(), ui, said);
    untyped_pages::restart();
    untyped_pages::typeOnPage(ui, "SO_15", "市原-1", "ImNumber1", 2, "0");
    untyped_pages::typeOnPage(ui, "SO_16", "市原-1", "ImNumber1", 8, "0");
    const auto p = picture({"市原-1", "市原-2"});
    for (const char* item : {"Qv_S-4-3 標準価格-借地権割合", "Qv_S-4-3 鑑定評価額-借地権割合", "Qv_S-4-1 借地権割合-鑑定評価"}) {
        EXPECT_TRUE(holds(p.boxes, std::string("市原-1 ") + item + "=0")) << item << listed(p.boxes);
        EXPECT_TRUE(holds(p.boxes, std::string("市原-2 ") + item + "=")) << item;
    }
    for (const std::string& l : p.lines) EXPECT_FALSE(l.rfind("[市原-1] S-4-", 0) == 0 && l.find("借地権割合") != std::string::npos) << l;
    for (const char* what : {"S-4-3の標準価格・借地権割合", "S-4-3の鑑定評価額・借地権割合", "S-4-1の借地権割合・鑑定評価"})
        EXPECT_TRUE(holds(p.lines, std::string("[市原-2] ") + what + "が入力されていません（空欄で印刷されます）")) << what << listed(p.lines);
    EXPECT_EQ(box_states::linesAgainstPaper(p), std::vector<std::string>{});
}

// A land whose half-year rate was typed on the decision page only (the published-price page never
// opened on it, its row made by the rate alone): the first print writes nothing, and prints the rate.
TEST_F(PrintedBoxes, TheFirstPrintWritesNothingOfALandWhoseRateWasTypedOnTheDecisionPage) {
    addLand(1, "市原-1", 1, 1);
    untyped_pages::fillRegistry("市原-1", 165.29);
    untyped_pages::typeOnPage(ui, "SO_08", "市原-1", "ImNumber1", 25, "1.5");
    const auto before = testing_support::dumpStore(folder());
    const auto p = picture({"市原-1"});
    EXPECT_EQ(testing_support::describe(testing_support::storeChanges(before, testing_support::dumpStore(folder()))), "");
    EXPECT_TRUE(holds(p.boxes, "市原-1 Qv_S-1-2 地価変動上期=1.5")) << listed(p.boxes);
}

}  // namespace
