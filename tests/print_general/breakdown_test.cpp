// "＄個性率内訳": the breakdown rows of the stored decision page written out on one line.
#include <gtest/gtest.h>

#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "print/SO_Bun_Prev.h"
#include "sheets/page_fixture.h"
#include "store/page_values.h"

namespace {

class Breakdown : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        core::fileSettings().Set01Options[36] = 1;
    }
    void put(const std::string& page, const std::string& land, const store::PageValues& v) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path)
                                                         : SOU_SOUZO::CreatePageDatabase(page, path);
        store::savePage(db, land, v);
    }
};

TEST_F(Breakdown, GeneralLayoutRowsAndSkips) {
    store::PageValues v;
    v.texts[{1, 9}] = "街路";
    v.texts[{1, 1}] = " 幅員狭小 ";
    v.numbers[{1, 1}] = -2;
    v.texts[{1, 2}] = "角地";
    v.numbers[{1, 2}] = 3;
    v.texts[{1, 11}] = "環境";  // label and rate 0 without a name: skipped
    v.texts[{1, 13}] = "画地";  // label and a rate without a name
    v.numbers[{1, 5}] = 1.5;
    v.texts[{1, 8}] = "地積過大";  // sixth row: name 文字(1, 8), rate 実数(1, 9), rate 0 kept
    put("SO_08", "Ａ1", v);
    EXPECT_EQ(SO_Bun_Prev::Kosei_Bun_Conv("内訳:＄個性率内訳/＄個性率内訳", "SO_08", "Ａ1"),
              "内訳:[街路] 幅員狭小 -2.0 ， 角地 +3.0 ，[画地]  +1.5 ， 地積過大 0.0/"
              "[街路] 幅員狭小 -2.0 ， 角地 +3.0 ，[画地]  +1.5 ， 地積過大 0.0");

    core::fileSettings().Set01Options[36] = 0;
    EXPECT_EQ(SO_Bun_Prev::Kosei_Bun_Conv("＄個性率内訳", "SO_08", "Ａ1"),
              "[街路] 幅員狭小 -2.0 ， 角地 3.0 ，[画地]  1.5 ， 地積過大 0.0");
}

TEST_F(Breakdown, KeysDatabasesAndMissingLands) {
    store::PageValues general;
    general.texts[{1, 2}] = "角地";
    general.numbers[{1, 2}] = 3;
    put("SO_16", "Ａ1", general);
    store::PageValues factory;  // large-factory leasehold rows: name 文字(1, r+1), rate 実数(1, r+2)
    factory.texts[{1, 9}] = "街路";
    factory.texts[{1, 3}] = "幅員狭小";
    factory.numbers[{1, 4}] = -2;
    put("SO_31", "Ａ1", factory);
    store::PageValues empty;
    put("SO_22", "Ａ1", empty);

    const struct {
        const char *key, *land, *text, *want;
    } rows[] = {
        {"SO_14", "Ａ1", "＄個性率内訳", " 角地 +3.0"},
        {"SO_16", "Ａ1", "＄個性率内訳", " 角地 +3.0"},
        {"SO_29", "Ａ1", "＄個性率内訳", "[街路] 幅員狭小 -2.0"},
        {"SO_31", "Ａ1", "＄個性率内訳", "[街路] 幅員狭小 -2.0"},
        {"SO_22", "Ａ1", "a＄個性率内訳b", "ab"},          // every row skipped: the placeholder goes
        {"SO_16", "Ｚ9", "＄個性率内訳", "＄個性率内訳"},  // land without a row
        {"SO_38", "Ａ1", "＄個性率内訳", "＄個性率内訳"},  // no database
        {"SO_03", "Ａ1", "＄個性率内訳", "＄個性率内訳"},  // key without a breakdown
        {"SO_16", "Ａ1", "＄Ｊ 個性率", "＄Ｊ 個性率"},
    };
    for (const auto& r : rows) EXPECT_EQ(SO_Bun_Prev::Kosei_Bun_Conv(r.text, r.key, r.land), r.want) << r.key << r.land;
}

// A print that has read the decision page already expands the placeholder from those values: the
// same text as the reading from the file, for either row layout.
TEST_F(Breakdown, ThePageAlreadyReadGivesWhatTheFileGives) {
    store::PageValues general;
    general.texts[{1, 9}] = "街路";
    general.texts[{1, 1}] = " 幅員狭小 ";
    general.numbers[{1, 1}] = -2;
    general.texts[{1, 13}] = "画地";
    general.numbers[{1, 5}] = 1.5;
    general.texts[{1, 8}] = "地積過大";
    put("SO_08", "Ａ1", general);
    store::PageValues factory;
    factory.texts[{1, 9}] = "街路";
    factory.texts[{1, 3}] = "幅員狭小";
    factory.numbers[{1, 4}] = -2;
    put("SO_31", "Ａ1", factory);
    const struct {
        const char *key, *page, *text;
    } rows[] = {
        {"SO_08", "SO_08", "内訳:＄個性率内訳/＄個性率内訳"},
        {"SO_29", "SO_31", "＄個性率内訳"},
        {"SO_31", "SO_31", "a＄個性率内訳b"},
        {"SO_03", "SO_08", "＄個性率内訳"},  // key without a breakdown
        {"SO_08", "SO_08", "＄Ｊ 個性率"},  // no placeholder
    };
    for (const auto& r : rows) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(r.page));
        const store::LoadedPage loaded = store::loadPage(db, "Ａ1");
        ASSERT_TRUE(loaded.found);
        EXPECT_EQ(SO_Bun_Prev::Kosei_Bun_Conv(r.text, r.key, loaded.values), SO_Bun_Prev::Kosei_Bun_Conv(r.text, r.key, "Ａ1"))
            << r.key << " " << r.text;
    }
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_08"));
    EXPECT_EQ(SO_Bun_Prev::Kosei_Bun_Conv("＄個性率内訳", "SO_08", store::loadPage(db, "Ａ1").values),
              "[街路] 幅員狭小 -2.0 ，[画地]  +1.5 ， 地積過大 0.0");
}

}  // namespace

namespace {

// The other-methods pages' prose: each leasehold figure from the stored page that holds it.
class OtherMethodsProse : public Breakdown {};

TEST_F(OtherMethodsProse, FiguresFromTheStoredPages) {
    auto number = [](double x) {
        store::PageValues v;
        v.numbers[{1, 1}] = x;
        return v;
    };
    addLand(1, "Ａ1");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        store::saveLandValues(db, "Ａ1", number(165.5));
    }
    put("SO_06", "Ａ1", number(120000));
    store::PageValues p15;
    p15.numbers[{1, 1}] = 72000;
    p15.numbers[{1, 2}] = 60;
    put("SO_15", "Ａ1", p15);
    const std::string text = "＄Ｈ|＄Ｗ|＄Ｙ|＄Ｊ|＄Ｒ|＄Ｋ|＄Ｍ|＄Ｚ|＄Ｑ";
    // No leasehold decision page: the rate prints 100.0 for the general page, 0.0 for the large-factory one.
    EXPECT_EQ(SO_Bun_Prev::SO_14_Bun_Conv("Ａ1", text), "120,000|60.0|72,000|0|100.0|0|165.50|0|＄Ｑ");
    EXPECT_EQ(SO_Bun_Prev::SO_29_Bun_Conv("Ａ1", "＄Ｒ|＄Ｍ"), "0.0|165.50");

    store::PageValues p16;
    p16.numbers[{1, 6}] = 1050;
    p16.numbers[{1, 7}] = 70000;
    put("SO_16", "Ａ1", p16);
    core::fileSettings().Set01Options[21] = 1;  // totals to three figures
    EXPECT_EQ(SO_Bun_Prev::SO_14_Bun_Conv("Ａ1", "＄Ｒ|＄Ｋ|＄Ｚ"),
              "1,050.0|70,000|" + PRINT_V7::FormatPattern(CALCLIB::RoundBySettings(70000 * 165.5, 5, 0),
                                                          SO_Bun_Prev::kWhole));
    EXPECT_EQ(SO_Bun_Prev::SO_14_Bun_Conv("", "＄Ｈ＄Ｍ"), "00.00");
}

}  // namespace
