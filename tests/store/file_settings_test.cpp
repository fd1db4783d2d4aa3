// The settings database of a valuation file and its load into the open file's settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <set>
#include <algorithm>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/profile/ini_file.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/layouts.h"
#include "support/temp_dir.h"

using namespace SOU_SOUZO;

namespace {

// Both the context and the loaded settings are global, so both are reset around each test. The
// valuation root and the program folder share one temporary folder, and file 1 is open at the
// start.
class FileSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        core::folders().ValuationRootFolder = dir.str();
        core::folders().ProgramFolder = dir.str();
        openFile(1);
    }
    void TearDown() override {
        core::resetContext();
        core::resetFileSettings();
    }

    // Switches the open file but leaves the loaded settings alone. Until the next LoadFileSettings
    // the slots still hold the previous file's values, which the leak test below depends on.
    void openFile(int n) {
        core::openFile().CurrentFileNumber = n;
        std::filesystem::create_directories(store::valuationFileFolder());
    }

    // Writes a value straight into the open file's database, past the slots in memory; a test sees
    // it in the slots only after another load. The database must already exist.
    static void putValue(int n, double v) {
        dao::Database db = dao::Database::open(SettingsPath());
        dao::Recordset rs = db.openTable("実数テーブル", "IDX1");
        rs.Seek("=", {1.0, n});
        // Edits the row if the number is there and adds it if not, so it serves both to change a
        // default and to fill a table that starts empty.
        if (rs.NoMatch()) rs.AddNew();
        else rs.Edit();
        rs["頁番号"] = 1.0;
        rs["値番号"] = double(n);
        rs["値"] = v;
        rs.Update();
    }

    // Adds without looking for an existing row, so it is meant for a number the file has no text
    // for yet.
    static void putText(int n, const std::string& v) {
        dao::Database db = dao::Database::open(SettingsPath());
        dao::Recordset rs = db.openTable("文字テーブル", "IDX1");
        rs.AddNew();
        rs["頁番号"] = 1.0;
        rs["値番号"] = double(n);
        rs["値"] = v;
        rs.Update();
    }

    // Returns a copy of the 89 slots (0 to 88), so it has to be called again after each load.
    static std::array<double, 89> options() { return core::fileSettings().Set01Options; }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(FileSettingsTest, ANewFileGetsTheDefaultsOfItsPrefecture) {
    struct Case { const char* code; int slot; };
    // Slots 14 to 17 form one group of which exactly one is 1. Codes 13, 26, 27 and 1 each pick a
    // different slot of it.
    const Case cases[] = {{"13", 15}, {"26", 14}, {"27", 16}, {"1", 17}, {"", 14}};
    int file = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Each case needs a file number of its own. Defaults are written when the settings
        // database does not exist yet; in a reused file the previous case's choice would be read
        // back.
        openFile(file++);
        core::openFile().PrefectureCodeSetting = c.code;
        LoadFileSettings(false, "", SettingsStyle{});
        ASSERT_TRUE(std::filesystem::exists(SettingsPath()));
        for (int s : {14, 15, 16, 17}) EXPECT_EQ(options()[s], s == c.slot ? 1 : 0) << s;
        EXPECT_EQ(options(), defaultOptionValues(SettingsStyle{}, std::atof(c.code)));
        // GetSet01Value reads the database, so this shows that the default was stored and not
        // merely set in memory.
        EXPECT_EQ(KELMAR::GetSet01Value(c.slot), 1);
    }
}

TEST_F(FileSettingsTest, TheThreeDefaultSetsLoadAsWritten) {
    core::openFile().PrefectureCodeSetting = "13";
    LoadFileSettings(false, "", SettingsStyle{});
    const SettingsStyle styles[] = {{true, false, false}, {true, false, true}, {false, false, false}, {false, true, false}};
    for (const auto& style : styles) {
        SCOPED_TRACE(testing::Message() << style.landPricePublication << style.tokyoBureau << style.unitPriceByPriceBand);
        // With true as first argument the load replaces the values of an existing file by the
        // defaults of the style; with false it would keep those of the load before.
        LoadFileSettings(true, "", style);
        EXPECT_EQ(options(), defaultOptionValues(style, 13));
        const auto flags = defaultKindFlags(style);
        const auto& rules = core::fileSettings().RoundingRules;
        for (int kind = 1; kind <= 18; ++kind) {
            EXPECT_EQ(rules.Flags[kind], flags[kind - 1]) << kind;
            // The flags of the price kinds are stored as values 200 to 217. Kind 18, for example,
            // is value 217, Flags[18] in the rules and flags[17] in the zero-based array.
            EXPECT_EQ(KELMAR::GetSet01Value(199 + kind), flags[kind - 1]) << kind;
        }
        for (int column = 0; column <= 2; ++column)
            for (int item = 1; item <= 6; ++item) {
                EXPECT_EQ(rules.Method[column][item], "四捨五入");
                EXPECT_EQ(rules.Digits[column][item][4], 2);
                EXPECT_EQ(rules.Digits[column][item][5], 3);
            }
    }
    // The bulk land-price-publication command with unit prices by price band.
    LoadFileSettings(true, "", {true, false, true});
    // Price bands move the choice within two groups: 69 takes the place of 21, and 66 that of 24.
    for (int s : {66, 69}) EXPECT_EQ(options()[s], 1);
    for (int s : {21, 24}) EXPECT_EQ(options()[s], 0);
    // The Tokyo bureau variant.
    LoadFileSettings(true, "", {false, true, false});
    // Compared with the plain workbook set, 64 is chosen instead of 65 and 68 instead of 67.
    for (int s : {64, 68}) EXPECT_EQ(options()[s], 1);
    for (int s : {65, 67}) EXPECT_EQ(options()[s], 0);
}

// The choice of every group after each of the four presets, as the settings table gives them: the
// land-price publication set (LP), the same with price bands (LP+B), the tax-office workbook set (X)
// and its Tokyo variant (XT); and the price-kind check boxes each preset leaves ticked.
TEST(SettingsPresets, EveryGroupTakesTheChoiceOfItsPreset) {
    // The choices of a group exclude each other. The four numbers name the value that is 1 under
    // each preset: the group 18, 19, 20, 27 has 18 for LP and LP+B, and 27 for X and XT.
    struct Group {
        std::vector<int> choices;
        int lp, lpb, x, xt;
    };
    const Group groups[] = {
        {{0, 1, 2}, 2, 2, 2, 2},           {{3, 4, 5}, 5, 5, 5, 5},          {{6, 7, 8}, 8, 8, 8, 8},
        {{9, 10, 11}, 11, 11, 11, 11},     {{12, 13}, 12, 12, 12, 12},        {{14, 15, 16, 17}, 15, 15, 15, 15},
        {{18, 19, 20, 27}, 18, 18, 27, 27}, {{21, 22, 23, 69}, 21, 69, 69, 69}, {{24, 25, 26, 66, 87}, 24, 66, 66, 66},
        {{28, 29}, 29, 29, 29, 29},        {{30, 31}, 31, 31, 31, 31},        {{32, 33, 58}, 32, 32, 32, 32},
        {{34, 35, 59}, 34, 34, 34, 34},    {{36, 37}, 36, 36, 37, 37},        {{38, 39}, 38, 38, 38, 38},
        {{40, 41}, 41, 41, 41, 41},        {{42, 43}, 42, 42, 42, 42},        {{44, 45}, 45, 45, 45, 45},
        {{46, 47}, 46, 46, 47, 47},        {{48, 49}, 48, 48, 48, 48},        {{50, 51}, 50, 50, 50, 50},
        {{52, 53}, 52, 52, 52, 52},        {{54, 55}, 54, 54, 54, 54},        {{56, 57}, 57, 57, 57, 57},
        {{60, 61}, 60, 60, 60, 60},        {{62, 63}, 62, 62, 63, 63},        {{64, 65}, 64, 64, 65, 64},
        {{67, 68, 86}, 67, 67, 67, 68},    {{70, 71}, 70, 70, 71, 71},        {{72, 73}, 72, 72, 73, 73},
        {{74, 75}, 74, 74, 75, 75},        {{76, 77}, 77, 77, 77, 77},        {{78, 79}, 79, 79, 79, 79},
        {{80, 81}, 80, 80, 80, 80},        {{82, 83, 84, 85, 88}, 84, 84, 84, 84},
    };
    struct Preset {
        const char* name;
        SettingsStyle style;
        // A pointer to member picks the column of the group table that belongs to this preset, so
        // one loop can check all four.
        int Group::*chosen;
        std::vector<int> ticked;  // price kinds whose check box is ticked
    };
    const Preset presets[] = {
        {"LP", {true, false, false}, &Group::lp, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"LP+B", {true, false, true}, &Group::lpb, {5, 6, 11, 12, 17, 18}},
        {"X", {false, false, false}, &Group::x, {6, 12, 18}},
        {"XT", {false, true, false}, &Group::xt, {}},
    };
    std::set<int> covered;
    for (const Group& g : groups) covered.insert(g.choices.begin(), g.choices.end());
    // A number missing from the table would go unchecked in the loops below, so the table is first
    // shown to cover all 89.
    ASSERT_EQ(covered.size(), 89u) << "every value 0-88 belongs to one group";
    for (const Preset& p : presets) {
        SCOPED_TRACE(p.name);
        // The prefecture code matters for the group 14 to 17 only; the table expects 15 there,
        // which is the choice for 13.
        const auto values = defaultOptionValues(p.style, 13);  // 東京: （都）
        for (const Group& g : groups)
            for (int n : g.choices) EXPECT_EQ(values[n], n == g.*p.chosen ? 1 : 0) << "value " << n;
        // The list of ticked kinds is turned into 1 or 0 for each kind; the empty list of XT
        // therefore expects all 18 flags to be 0.
        const auto flags = defaultKindFlags(p.style);
        for (int kind = 1; kind <= 18; ++kind)
            EXPECT_EQ(flags[kind - 1], std::count(p.ticked.begin(), p.ticked.end(), kind) ? 1 : 0) << "kind " << kind;
    }
}

TEST_F(FileSettingsTest, NothingOfThePreviousFileLeaksIntoTheNext) {
    LoadFileSettings(false, "", SettingsStyle{});
    // These changes differ from what file 2 will give, so anything carried over from file 1 shows
    // up in the checks at the end.
    putValue(41, 1);
    putValue(88, 1);
    putText(100, "独自比準表");
    putText(101, "１㎡価格");
    {
        dao::Database db = dao::Database::open(SettingsPath());
        // The column number is one above the item: column 3 of index 1 is Method[1][2].
        db.execute("UPDATE SS文字テーブル SET データ = ? WHERE インデックス番号 = 1 AND 列番号 = 3", {"切り捨て"});
    }
    LoadFileSettings(false, "", SettingsStyle{});
    // Asserts, because the checks on file 2 prove nothing unless file 1's values really were in
    // memory first.
    ASSERT_EQ(options()[88], 1);
    ASSERT_EQ(core::openFile().CurrentHijunName, "独自比準表");
    // Text 101 arrives in slot 1, while text 100 becomes the current name checked above.
    ASSERT_EQ(core::fileSettings().Set01Texts[1], "１㎡価格");
    ASSERT_EQ(core::fileSettings().RoundingRules.Method[1][2], "切り捨て");

    // File 2 holds values 0-40 only and no texts or grids.
    openFile(2);
    store::DatabaseLayout older = store::settingsDatabase();
    // Cutting the layout down to its first table leaves the file without the text table and the
    // two grid tables.
    older.tables.resize(1);
    store::createDatabase(SettingsPath(), older);
    // Every third value is 1, so slot 3 can show below that the rows present were read, while 41
    // to 88 have no row at all.
    for (int n = 0; n <= 40; ++n) putValue(n, n % 3 == 0 ? 1 : 0);
    LoadFileSettings(false, "", SettingsStyle{});
    // Missing rows read as 0; the fixed groups are written into the file only after the slots were read.
    for (int n = 41; n <= 88; ++n) EXPECT_EQ(options()[n], 0) << n;
    // The file already holds 1 for value 80 although the slot was just seen as 0: the slots are
    // filled first and the fixed values written afterwards.
    EXPECT_EQ(KELMAR::GetSet01Value(80), 1);
    EXPECT_EQ(options()[3], 1);
    // Without text rows the name falls back to 標準 and the other text to empty. The rounding method
    // likewise returns to its default instead of keeping file 1's 切り捨て.
    EXPECT_EQ(core::openFile().CurrentHijunName, "標準");
    EXPECT_EQ(core::fileSettings().Set01Texts[1], "");
    EXPECT_EQ(core::fileSettings().RoundingRules.Method[1][2], "四捨五入");
}

TEST_F(FileSettingsTest, AnOlderFileWithoutTextTableIsCompletedBeforeItIsRead) {
    store::DatabaseLayout older = store::settingsDatabase();
    older.tables.resize(1);  // 実数テーブル only
    store::createDatabase(SettingsPath(), older);
    putValue(7, 1);
    EXPECT_NO_THROW(LoadFileSettings(false, "", SettingsStyle{}));
    // Completing the file adds the missing tables but keeps the rows already there.
    EXPECT_EQ(options()[7], 1);
    dao::Database db = dao::Database::open(SettingsPath());
    // The added tables follow the existing one, in the order of the full layout.
    EXPECT_EQ(db.tableNames(), (std::vector<std::string>{"実数テーブル", "文字テーブル", "SS文字テーブル", "SS数値テーブル"}));
}

// The tax office's forms fix both groups: every load ends with 38 = 1, 39 = 0, 80 = 1, 81 = 0 in the
// file, while the slots keep what was read before, until the next load.
TEST_F(FileSettingsTest, EveryLoadFixesTheTwoGroupsInTheFileAfterTheSlotsWereRead) {
    LoadFileSettings(false, "", SettingsStyle{});
    // Each of the four is set to the opposite of its fixed value, so that slots and file can be
    // told apart after the load.
    putValue(38, 0);
    putValue(39, 1);
    putValue(80, 0);
    putValue(81, 1);
    LoadFileSettings(false, "", SettingsStyle{});
    // The session sees the user's choice ...
    EXPECT_EQ(options()[38], 0);
    EXPECT_EQ(options()[39], 1);
    EXPECT_EQ(options()[80], 0);
    EXPECT_EQ(options()[81], 1);
    // ... the file holds the fixed one, and direct readers see that.
    for (auto [n, v] : {std::pair{38, 1}, std::pair{39, 0}, std::pair{80, 1}, std::pair{81, 0}})
        EXPECT_EQ(KELMAR::GetSet01Value(n), v) << n;
    // The next load reads the fixed values.
    LoadFileSettings(false, "", SettingsStyle{});
    EXPECT_EQ(options()[38], 1);
    EXPECT_EQ(options()[39], 0);
    EXPECT_EQ(options()[80], 1);
    EXPECT_EQ(options()[81], 0);

    // Rows missing altogether are written too; the slots, not read, stay 0.
    {
        dao::Database db = dao::Database::open(SettingsPath());
        // Removes the rows themselves, so the load has nothing to update and must add them.
        db.execute("DELETE FROM 実数テーブル WHERE 値番号 IN (38, 39, 80, 81)");
    }
    LoadFileSettings(false, "", SettingsStyle{});
    EXPECT_EQ(options()[38], 0);
    EXPECT_EQ(options()[80], 0);
    EXPECT_EQ(KELMAR::GetSet01Value(38), 1);
    EXPECT_EQ(KELMAR::GetSet01Value(80), 1);

    // Without a settings database nothing is created.
    openFile(3);
    // Called directly, because a full load would create the settings database of a new file and
    // hide the case.
    ForceFixedSettings();
    EXPECT_FALSE(std::filesystem::exists(SettingsPath()));
}

TEST_F(FileSettingsTest, RoundingRulesFromTheFileOrTheBuiltInDefaults) {
    // A reference to the global rules, not a copy, so the checks below see the result of each
    // load.
    auto& rules = core::fileSettings().RoundingRules;
    // A value other than the default is put in first; otherwise the check could not tell a reload
    // from rules left untouched.
    rules.Method[0][1] = "切り捨て";
    LoadRoundingSettings();  // no settings database: the built-in rules
    EXPECT_EQ(rules.Method[0][1], "四捨五入");
    // Kind 3 is flagged in the built-in rules but not in the workbook style loaded next, which
    // flags only 6, 12 and 18.
    EXPECT_EQ(rules.Flags[3], 1);

    LoadFileSettings(false, "", SettingsStyle{false, false, false});
    {
        dao::Database db = dao::Database::open(SettingsPath());
        // Row and column are both one above the indexes: row 5, column 4 of index 2 is
        // Digits[2][3][4].
        db.execute("UPDATE SS数値テーブル SET データ = 4 WHERE インデックス番号 = 2 AND 行番号 = 5 AND 列番号 = 4");
        db.execute("UPDATE SS文字テーブル SET データ = NULL WHERE インデックス番号 = 0 AND 列番号 = 7");
    }
    LoadRoundingSettings();
    EXPECT_EQ(rules.Digits[2][3][4], 4);
    // The neighbouring digit keeps its default, so the change reached just the one cell.
    EXPECT_EQ(rules.Digits[2][3][3], 2);
    EXPECT_EQ(rules.Method[0][6], "");  // Null reads as the empty text
    EXPECT_EQ(rules.Flags[6], 1);       // workbook style: item 6 flags set
    EXPECT_EQ(rules.Flags[1], 0);
}

TEST_F(FileSettingsTest, DefaultOfficeCodesFromKelmarIni) {
    // There is no Kelmar.ini yet: a missing code reads as "0", a missing name as empty text.
    LoadDefaultOfficeCodes();
    EXPECT_EQ(core::openFile().DefaultPrefectureCode, "0");
    EXPECT_EQ(core::openFile().DefaultAppraiserName, "");
    // The file is looked for in the program folder, which SetUp points at the temporary folder.
    const std::string ini = dir.file("Kelmar.ini");
    profile::writeString(ini, "KenCode", "", "13");
    profile::writeString(ini, "KenName", "", "東京都");
    profile::writeString(ini, "HyoukainCode", "", "00123");
    profile::writeString(ini, "HyoukainName", "", "鑑定　太郎");
    LoadDefaultOfficeCodes();
    EXPECT_EQ(core::openFile().DefaultPrefectureCode, "13");
    EXPECT_EQ(core::openFile().DefaultPrefectureName, "東京都");
    // The leading zeros are gone: "00123" comes back as "123".
    EXPECT_EQ(core::openFile().DefaultAppraiserCode, "123");
    EXPECT_EQ(core::openFile().DefaultAppraiserName, "鑑定　太郎");
}

TEST_F(FileSettingsTest, GetSet01ValueReadsTheFileAfresh) {
    EXPECT_EQ(KELMAR::GetSet01Value(31), 0);  // no file
    LoadFileSettings(false, "", SettingsStyle{});
    EXPECT_EQ(KELMAR::GetSet01Value(31), 1);
    putValue(31, 0);
    // No load lies between the write and this read, so the value comes from the database and not
    // from the loaded slots.
    EXPECT_EQ(KELMAR::GetSet01Value(31), 0);
    // Number 150 lies between the option values (0 to 88) and the kind flags (200 to 217). A
    // missing row gives 0, the same as a stored 0, so the caller cannot tell them apart.
    EXPECT_EQ(KELMAR::GetSet01Value(150), 0);  // no such row
}
