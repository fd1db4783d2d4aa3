/*
 * These tests drive the rounding-rule form SO_SET_01_KAKAKU without a display, then check what
 * reached memory and the settings database. Each test registers a modal handler first and opens
 * the form second, because the handler plays the user while the form is shown. Values set in the
 * handler count only once OK is clicked, so the checks on the shared file settings come after Disp
 * returns.
 */
#include "app/SO_SET_01_KAKAKU.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/SO_SET_01.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "core/grid/cla_spread.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/file_settings_store.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

class PriceBandsTest : public ::testing::Test {
protected:
    // The file number 1 set here and the folder 0001 belong together: db() opens the settings
    // database in that same folder.
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.str() + "/SOUZO";
        f.MasterFolder = dir.str() + "/MST";
        fs::create_directories(dir.path() / "SOUZO" / "0001");
        core::openFile().CurrentFileNumber = 1;
        SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});  // a new file: every flag ticked
    }
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }
    dao::Database db() { return dao::Database::open((dir.path() / "SOUZO" / "0001" / "SO_SET01.MDB").string()); }

    // Declared before the headless UI, so it is destroyed after it and the folder outlives the
    // forms' backend.
    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(PriceBandsTest, ShowsTheRulesAndStoresOnOk) {
    SO_SET_01_KAKAKU bands;
    ui.onModal("SO_SET_01_KAKAKU", [&](forms::Form& f) {
        auto& b = static_cast<SO_SET_01_KAKAKU&>(f);
        for (int i = 0; i < 18; ++i) EXPECT_TRUE(b.SSCheck1[i].checked()) << i;
        core::ClaSpread spd;
        spd.StartObject(b.vaSpread1[1]);
        long sel = -2;
        EXPECT_EQ(spd.CellCboSelValue(3, 1, sel), "四捨五入");
        EXPECT_EQ(spd.CellValue(3, 2), "2");
        EXPECT_EQ(spd.CellValue(3, 12), "3");
        EXPECT_EQ(spd.CellValue(1, 1), "端数処理方法");
        // Grid cells are addressed column first. Column 1 holds captions, so column 3 is item 2:
        // row 1 of grid 1 arrives as Method[1][2], and row 6 below as Digits[1][2][5].
        spd.CellCboSelValue(3, 1, -1, "切り捨て");
        spd.CellValue(3, 6, 4.0);
        spd.EndObject();
        b.SSCheck1[7].click();  // series 1, item 2
        b.cmdOK.click();
    });
    bands.Disp(nullptr);
    EXPECT_FALSE(bands.isLoaded());
    const auto& rules = core::fileSettings().RoundingRules;
    // Boxes count from 0 and flags from 1: box 7 is Flags[8], while its neighbour Flags[7] must
    // stay ticked.
    EXPECT_EQ(rules.Flags[8], 0);
    EXPECT_EQ(rules.Flags[7], 1);
    EXPECT_EQ(rules.Method[1][2], "切り捨て");
    EXPECT_EQ(rules.Method[0][2], "四捨五入");
    EXPECT_EQ(rules.Digits[1][2][5], 4);
    auto d = db();
    // Memory alone would not prove the save, so the cell is read back from the table by grid, row
    // and column.
    auto rs = d.openRecordset("SELECT データ FROM SS文字テーブル WHERE 頁番号 = 1 AND インデックス番号 = 1 AND 行番号 = 1 AND 列番号 = 3");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["データ"].toText(), "切り捨て");
    auto labels = d.openRecordset("SELECT COUNT(*) AS n FROM SS文字テーブル WHERE 列番号 = 1");
    EXPECT_EQ(labels["n"].toDouble(), 0) << "caption cells are not stored";
}

TEST_F(PriceBandsTest, CancelStoresNothingAndResetTicksFiveOfItsSeries) {
    {
        SO_SET_01_KAKAKU bands;
        ui.onModal("SO_SET_01_KAKAKU", [&](forms::Form& f) {
            auto& b = static_cast<SO_SET_01_KAKAKU&>(f);
            b.SSCheck1[0].click();
            b.cmdCancel.click();
        });
        bands.Disp(nullptr);
        EXPECT_EQ(core::fileSettings().RoundingRules.Flags[1], 1);
    }
    {
        // The flags are cleared behind the form's back. The next opening must show box 6 clear,
        // which proves that it reads the database and not the ticked flags left in memory. The
        // block closes this connection first.
        auto d = db();
        d.execute("UPDATE 実数テーブル SET 値 = 0 WHERE 頁番号 = 1 AND 値番号 BETWEEN 200 AND 217");
    }
    SO_SET_01_KAKAKU bands;
    ui.onModal("SO_SET_01_KAKAKU", [&](forms::Form& f) {
        auto& b = static_cast<SO_SET_01_KAKAKU&>(f);
        EXPECT_FALSE(b.SSCheck1[6].checked());
        // The answer is queued before the click that raises the question. Cancel must leave the
        // boxes alone; only the second click, answered OK, resets them.
        ui.answerMsgBox("標準に戻します。よろしいですか？", forms::vbCancel);
        b.cmdDefault[1].click();
        EXPECT_FALSE(b.SSCheck1[6].checked());
        ui.answerMsgBox("標準に戻します。よろしいですか？", forms::vbOK);
        b.cmdDefault[1].click();
        // Series 1 has boxes 6 to 11. The reset ticks 6 to 10 and leaves 11 clear, hence Flags[7]
        // is 1 and Flags[12] is 0 after OK.
        for (int i = 0; i < 18; ++i) EXPECT_EQ(b.SSCheck1[i].checked(), i >= 6 && i <= 10) << i;
        b.Command1[2].click();
        EXPECT_EQ(b.Command1[2].backColor(), 5010214);
        EXPECT_EQ(b.Command1[0].backColor(), forms::kDefaultColor);
        EXPECT_EQ(b.SSScroll1.scrollTarget(), &b.SSPanel1[2]);  // the golf panel comes to the top
        b.cmdOK.click();
    });
    bands.Disp(nullptr);
    EXPECT_EQ(core::fileSettings().RoundingRules.Flags[7], 1);
    EXPECT_EQ(core::fileSettings().RoundingRules.Flags[12], 0);
}

TEST_F(PriceBandsTest, OpenedFromThePriceBandChoiceOfTheSettingsScreen) {
    SO_SET_01 s;
    s.Disp();
    s.activate();
    bool opened = false;
    ui.onModal("SO_SET_01_KAKAKU", [&](forms::Form& f) {
        opened = true;
        static_cast<SO_SET_01_KAKAKU&>(f).cmdCancel.click();
    });
    // The click runs the modal form to its end before returning. Cancelling that form does not
    // undo the choice: the option stays selected and its toolbar entry enabled.
    s.Option1[69].click();
    EXPECT_TRUE(opened);
    EXPECT_TRUE(s.Option1[69].value());
    EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_価格帯設定"));
    s.Unload();
}
