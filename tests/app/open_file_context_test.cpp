/*
 * Checks what the KELMAR readers take from the current valuation file: the price time from
 * SO_01.MDB and a lot's text from SO_02.MDB. The fixture points the global context at folder 0003
 * of a temporary directory, and each test builds the databases it needs there. No path is passed
 * to the readers, which find the file through that context. Missing databases and rows are cases
 * of their own.
 */
#include "store/open_file_context.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

class OpenFileContextTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
        core::folders().ValuationRootFolder = dir.str() + "/SOUZO";
        // The folder name has to be the file number below padded to four digits, or the readers
        // would look elsewhere.
        fs::create_directories(dir.path() / "SOUZO" / "0003");
        core::openFile().CurrentFileNumber = 3;
    }
    void TearDown() override { core::resetContext(); }

    std::string titlePage() const { return (dir.path() / "SOUZO" / "0003" / "SO_01.MDB").string(); }

    // A title page with (optionally) its head row and era year.
    void makeTitlePage(std::optional<std::string> era, std::optional<double> eraYear) {
        // Only the columns these tests need. A value left out of the call leaves its row out
        // altogether, which is a different case from an empty era or a year of 0.
        store::DatabaseLayout layout;
        layout.name = "SO_01";
        layout.tables = {
            {"主テーブル", {store::Dbl("頁番号"), store::Txt("価格和暦", 4)}, {store::Primary({"頁番号"})}},
            {"実数テーブル", {store::Dbl("頁番号"), store::Dbl("値番号"), store::Dbl("値")},
             {store::Primary({"頁番号", "値番号"})}},
        };
        layout.keepOpen = true;
        dao::Database db = store::createDatabase(titlePage(), layout);
        if (era) db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, ?)", {dao::Variant(*era)});
        if (eraYear) db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, ?)", {dao::Variant(*eraYear)});
        db.close();
    }

    // A check box needs a form as its owner, and this one has nothing else on it.
    struct Host : forms::Form {
        forms::CheckBox Check1{*this, "Check1"};
        Host() : Form("Host") {}
    };

    TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace

TEST_F(OpenFileContextTest, PriceTimeYear) {
    ui.answerMsgBox("表題入力にて価格時点を入力してください。", forms::vbOK);
    // A stale year, to show that a failed load resets it to 0 and does not leave the old one
    // standing.
    core::openFile().PriceTimeYear = 1999;
    KELMAR::LoadPriceTimeYear();
    EXPECT_EQ(core::openFile().PriceTimeYear, 0);

    makeTitlePage("令和", 7);
    KELMAR::LoadPriceTimeYear();
    // 令和 1 is 2019, so year 7 gives 2018 + 7 = 2025.
    EXPECT_EQ(core::openFile().PriceTimeYear, 2025);
    EXPECT_EQ(KELMAR::GetPriceTimePart("価格年"), 2025);
    // The page holds no month or day, so the month comes out as 1 and the day as 0.
    EXPECT_EQ(KELMAR::GetPriceTimePart("価格月"), 1);
    EXPECT_EQ(KELMAR::GetPriceTimePart("価格日"), 0);
    EXPECT_EQ(KELMAR::GetPriceTimeMonth(), 1);
    EXPECT_EQ(core::openFile().CurrentMdbPath, titlePage());
}

TEST_F(OpenFileContextTest, IncompletePriceTimeStaysZero) {
    // Three ways to be incomplete: a year of 0, an era of blanks only, and no year row at all.
    for (auto [era, year] : {std::pair<std::string, std::optional<double>>{"平成", 0.0},
                             {"   ", 20.0}, {"平成", std::nullopt}}) {
        fs::remove(titlePage());
        makeTitlePage(era, year);
        core::openFile().PriceTimeYear = 1;
        KELMAR::LoadPriceTimeYear();
        EXPECT_EQ(core::openFile().PriceTimeYear, 0) << era;
    }
    // The month is 1 whenever the title row exists, even without the era year.
    EXPECT_EQ(KELMAR::GetPriceTimePart("価格月"), 1);
    fs::remove(titlePage());
    makeTitlePage(std::nullopt, std::nullopt);
    EXPECT_EQ(KELMAR::GetPriceTimePart("価格月"), 0) << "no title row";
    EXPECT_EQ(KELMAR::GetPriceTimeMonth(), 0);
}

TEST_F(OpenFileContextTest, MissingTitlePageForMonth) {
    ui.answerMsgBox("表題入力で、価格時点を入力して下さい！", forms::vbOK);
    EXPECT_EQ(KELMAR::GetPriceTimeMonth(), 0);
    EXPECT_EQ(KELMAR::GetPriceTimePart("価格年"), 0) << "no message for the part reader";
    // Just the month reader spoke up, although both calls met the missing page.
    EXPECT_EQ(ui.messages().size(), 1u);
}

TEST_F(OpenFileContextTest, Before2005) {
    auto& host = ui.load<Host>();
    host.Check1.setValue(1);
    // A missing page returns -1 just as a year before 2005 does; the box tells them apart, being
    // cleared here and kept for 2004.
    EXPECT_EQ(KELMAR::CheckPriceTimeBefore2005(host.Check1), -1);
    EXPECT_EQ(host.Check1.value(), 0) << "missing title page clears the box";

    // 平成 1 is 1989, so 17 is 1988 + 17 = 2005, the first year that no longer counts as before, and
    // 16 is the last that does.
    makeTitlePage("平成", 17);  // 2005
    host.Check1.setValue(1);
    EXPECT_EQ(KELMAR::CheckPriceTimeBefore2005(host.Check1), 0);
    EXPECT_EQ(host.Check1.value(), 0);

    fs::remove(titlePage());
    makeTitlePage("平成", 16);  // 2004
    host.Check1.setValue(1);
    EXPECT_EQ(KELMAR::CheckPriceTimeBefore2005(host.Check1), -1);
    EXPECT_EQ(host.Check1.value(), 1);
}

TEST_F(OpenFileContextTest, RegistryText6) {
    EXPECT_EQ(KELMAR::ReadLotText6("1"), "") << "no registry";
    const std::string path = (dir.path() / "SOUZO" / "0003" / "SO_02.MDB").string();
    dao::Database db = SOU_SOUZO::CreateSO02Database(path);
    db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('1', 1, 6, '東京都千代田区')");
    // Lot 2 has a text under number 5 but none under 6, so it reads as empty, the same as lot 9,
    // which has no rows.
    db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('2', 1, 5, '別の値')");
    db.close();
    EXPECT_EQ(KELMAR::ReadLotText6("1"), "東京都千代田区");
    EXPECT_EQ(KELMAR::ReadLotText6("2"), "");
    EXPECT_EQ(KELMAR::ReadLotText6("9"), "");
}
