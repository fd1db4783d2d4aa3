/*
 * Checks the land kind and era lookups against small database files written into a temporary
 * folder. The fixture points the global code and master folders at that folder, a test then
 * creates the file it needs, and the lookup finds it through those folders. Tests without a file
 * show what a lookup answers when there is nothing to read.
 */
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "core/common/kelmar_codes.h"
#include "platform/dao/database.h"
#include "support/temp_dir.h"

using testing_support::TempDir;

namespace {

class CodeLookups : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().UnifiedCodeFolder = dir.str();
        core::folders().CaseMasterFolder = dir.str();
    }
    // The folder settings are global, so they are reset before the temporary folder goes away with
    // the fixture.
    void TearDown() override { core::resetContext(); }

    // The column type is a parameter because the lookup has to match a number in both numeric and
    // text columns.
    void makeCodeList(dao::DataType codeType, const std::vector<dao::Variant>& codes) {
        dao::Database db = dao::Database::create(dir.file("CODE_106.MDB"));
        db.createTable({"コード表", {dao::FieldDef::of("コード", codeType), dao::FieldDef::text("内容", 50)}, {}});
        for (const auto& c : codes) db.execute("INSERT INTO コード表 (コード, 内容) VALUES (?, 'x')", {c});
    }

    TempDir dir;
};

TEST_F(CodeLookups, LandKindCodeAgainstTheCodeList) {
    // no code list: nothing is an earlier code
    EXPECT_EQ(KELMAR::CheckLandKindCode("41", "取引"), 0);
    EXPECT_EQ(KELMAR::CheckLandKindCode(" 41 ", "造成"), -2);
    EXPECT_EQ(KELMAR::CheckLandKindCode("", "取引"), -3);

    makeCodeList(dao::DataType::Long, {14, 41});
    EXPECT_EQ(KELMAR::CheckLandKindCode("41", "取引"), 0);
    EXPECT_EQ(KELMAR::CheckLandKindCode("14", "賃貸"), 0);
    EXPECT_EQ(KELMAR::CheckLandKindCode("15", "取引"), -1);
    // Code 41 is in the list, yet the kind of case is judged first, so the answer is -2 and not 0.
    EXPECT_EQ(KELMAR::CheckLandKindCode("41", "賃貸"), -2);
    EXPECT_EQ(KELMAR::CheckLandKindCode("' OR 1=1 --", "取引"), -1);
}

TEST_F(CodeLookups, TextCodeColumnsMatchTheNumber) {
    makeCodeList(dao::DataType::Text, {dao::Variant("25")});
    EXPECT_EQ(KELMAR::CheckLandKindCode("25", "取引"), 0);
    EXPECT_EQ(KELMAR::CheckLandKindCode("26", "取引"), -1);
}

TEST_F(CodeLookups, DamagedCodeListMarksNothing) {
    // An unreadable file counts like a missing one, so no code is reported as old.
    testing_support::writeFile(dir.file("CODE_106.MDB"), "not a database");
    EXPECT_EQ(KELMAR::CheckLandKindCode("99", "取引"), 0);
}

TEST_F(CodeLookups, EraCodeFromTheEraMaster) {
    EXPECT_EQ(KELMAR::GetEraCode("平成"), 0);   // no master
    {
        // The inner block destroys the Database before GetEraCode reads the file.
        dao::Database db = dao::Database::create(dir.file("MST_001.MDB"));
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::of("コード", dao::DataType::Double),
                         dao::FieldDef::text("内容", 50)},
                        {}});
        db.execute("INSERT INTO マスタ VALUES (1, 4, '平成'), (2, 5, '令和'), (3, 9, 'x''y')");
    }
    EXPECT_EQ(KELMAR::GetEraCode("平成"), 4);
    EXPECT_EQ(KELMAR::GetEraCode("令和"), 5);
    // The name holds a quote, which must reach the comparison as data. An unknown or empty name
    // gives 0, the same as a missing master.
    EXPECT_EQ(KELMAR::GetEraCode("x'y"), 9);
    EXPECT_EQ(KELMAR::GetEraCode("昭和"), 0);
    EXPECT_EQ(KELMAR::GetEraCode(""), 0);
}

}  // namespace
