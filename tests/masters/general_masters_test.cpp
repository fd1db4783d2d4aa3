#include <filesystem>

#include "fixture.h"
#include "masters/appraisers.h"
#include "masters/general_masters.h"
#include "masters/lookups.h"
#include "masters/master_catalogue.h"
#include "masters/pickers.h"
#include "masters/prefecture_masters.h"
#include "support/planted.h"
#include "platform/dao/database.h"

using namespace masters;
using masters_test::MastersTest;

namespace {

std::vector<std::string> fieldNames(const std::string& path) {
    auto db = dao::Database::open(path);
    std::vector<std::string> out;
    for (const auto& f : db.table("主テーブル").fields) out.push_back(f.name);
    return out;
}

long long rowCount(const std::string& path, const std::string& table = "主テーブル") {
    auto db = dao::Database::open(path);
    auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM " + table);
    return rs["n"].toLong();
}

}  // namespace

TEST_F(MastersTest, MissingMastersAreCreatedWithTheirCatalogueLayout) {
    EXPECT_EQ(ensureGeneralMaster(59), 4);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("MST")));
    EXPECT_EQ(fieldNames(master("MST_059.MDB")), (std::vector<std::string>{"行番号", "内容"}));
    EXPECT_EQ(rowCount(master("MST_059.MDB")), 0);

    ensureGeneralMaster(10);
    EXPECT_EQ(fieldNames(master("MST_010.MDB")), (std::vector<std::string>{"内容", "内容２"}));
    ensureGeneralMaster(14);
    EXPECT_EQ(fieldNames(master("MST_014.MDB")), (std::vector<std::string>{"内容"}));

    // An existing file is never changed.
    putMasterText(14, "工場");
    ensureGeneralMaster(14);
    EXPECT_EQ(rowCount(master("MST_014.MDB")), 1);
}

TEST_F(MastersTest, LinedMastersKeepEveryLine) {
    std::vector<std::string> lines(50);
    lines[0] = "m";
    lines[2] = "km";
    writeLinedMaster(59, lines);
    EXPECT_EQ(rowCount(master("MST_059.MDB")), 50);
    auto back = readLinedMaster(59);
    ASSERT_EQ(back.size(), 50u);
    EXPECT_EQ(back[0], "m");
    EXPECT_EQ(back[1], "");
    EXPECT_EQ(back[2], "km");

    // A line longer than the master takes is refused before anything is written.
    lines[1] = "長すぎる";
    EXPECT_THROW(writeLinedMaster(59, lines), TextTooLong);
    EXPECT_EQ(readLinedMaster(59)[1], "");
}

TEST_F(MastersTest, FreeTextAndReadingMasters) {
    putMasterText(14, "ごみ処理場");
    putMasterText(14, "ごみ処理場");  // the text is the key
    putMasterText(14, "  ");          // blank: nothing
    EXPECT_EQ(readFreeMaster(14).size(), 1u);

    putMasterText(10, "渋谷", "シブヤ");
    putMasterText(10, "赤坂", "アカサカ");
    putMasterText(10, "神田", "カンダ");
    auto rows = readFreeMaster(10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text, "赤坂");
    EXPECT_EQ(rows[1].text, "神田");
    EXPECT_EQ(rows[2].text, "渋谷");
    // A half-width prefix finds the full-width readings; wildcard characters are taken literally.
    auto ka = readFreeMaster(10, "ｶ");
    ASSERT_EQ(ka.size(), 1u);
    EXPECT_EQ(ka[0].text, "神田");
    EXPECT_TRUE(readFreeMaster(10, "*").empty());

    EXPECT_THROW(putMasterText(56, "とても長いバス会社"), TextTooLong);  // 10 bytes
    EXPECT_TRUE(readFreeMaster(56).empty());

    auto gone = deleteMasterTexts(10, {"神田", "無い"});
    EXPECT_EQ(gone, (std::vector<std::string>{"神田"}));
    EXPECT_EQ(readFreeMaster(10).size(), 2u);
}

TEST_F(MastersTest, AppraiserRegister) {
    EXPECT_FALSE(readAppraiser(1).has_value());
    EXPECT_TRUE(std::filesystem::exists(master("MST_001.MDB")));
    AppraiserLine a;
    a.details[0] = "東京都千代田区";
    a.details[5] = "03-0000-0000";
    a.qualification = 3;
    a.name = "鑑定太郎";
    writeAppraiser(2, a);
    auto back = readAppraiser(2);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->details[0], "東京都千代田区");
    EXPECT_EQ(back->details[5], "03-0000-0000");
    EXPECT_EQ(back->qualification, 3);
    EXPECT_EQ(readAppraiserNames()[1], "鑑定太郎");
    EXPECT_TRUE(deleteAppraiser(2));
    EXPECT_FALSE(deleteAppraiser(2));
}

// The masters that hold the office's personal data are made encrypted with the database password
// and readable by their owner alone whatever the umask: the appraiser register and a prefecture's
// appraisers with their addresses and telephones; the other masters are made as the older program
// made them.
TEST_F(MastersTest, TheMastersHoldingPersonalDataAreMadeEncryptedAndPrivate) {
    const testing_support::Umask usual(022);
    AppraiserLine a;
    a.details[4] = "03-1234-5678";
    a.name = "鑑定太郎";
    writeAppraiser(1, a);
    const std::string appraisers = ensurePrefectureMaster(4, 13), municipalities = ensurePrefectureMaster(3, 13);
    for (const std::string& p : {master("MST_001.MDB"), appraisers}) {
        SCOPED_TRACE(p);
        EXPECT_FALSE(dao::isPlainDatabaseFile(p));
        EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(p).permissions()) & 0777, 0600u);
    }
    EXPECT_EQ(readAppraiser(1)->details[4], "03-1234-5678");
    EXPECT_TRUE(dao::isPlainDatabaseFile(municipalities));
}
