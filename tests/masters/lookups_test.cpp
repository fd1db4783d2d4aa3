#include <filesystem>

#include "fixture.h"
#include "masters/general_masters.h"
#include "masters/lookups.h"
#include "masters/personal_data.h"
#include "core/base/settings.h"
#include "masters/prefecture_masters.h"

using namespace masters;
using masters_test::MastersTest;
using dao::DataType;
using dao::FieldDef;
namespace fs = std::filesystem;

namespace {

FieldDef lookupTxt(const char* n) { return FieldDef::text(n, 255); }

void municipalities(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto db = dao::Database::create(path);
    db.createTable({"マスタ",
                    {FieldDef::of("行番号", DataType::Double), FieldDef::of("コード", DataType::Double), lookupTxt("内容"),
                     lookupTxt("印刷内容"), lookupTxt("標準地番号"), lookupTxt("基準地番号")},
                    {{"IDX1", {"行番号"}, true, true}}});
    // Row 2 missing; the code order differs from the row order; rows 4 and 5 are unused lines.
    db.execute("INSERT INTO マスタ VALUES (1,102,'中央区','東京都中央区','中央','中央(県)'),"
               "(3,101,'千代田区','東京都千代田区','千代田',NULL),(4,0,'',NULL,NULL,NULL),(5,0,NULL,NULL,NULL,NULL)");
}

void postalCodes(const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto db = dao::Database::create(path);
    db.createTable({"KEN_ALL", {lookupTxt("フィールド1"), lookupTxt("フィールド3"), lookupTxt("フィールド6"), lookupTxt("フィールド9")}, {}});
    db.execute("INSERT INTO KEN_ALL VALUES "
               "('13101','1000000','ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ','以下に掲載がない場合'),"
               "('13101','1010032','ｲﾜﾓﾄﾁｮｳ','岩本町'),"
               "('13101','1000011','ｳﾁｻｲﾜｲﾁｮｳ','内幸町'),"
               "('13101','1010000','ｲ''ﾊ*','記号町'),"
               "('13102','1040061','ｷﾞﾝｻﾞ','銀座')");
}

}  // namespace

TEST_F(MastersTest, PrefectureNamesComeFromTheGeneratedMaster) {
    EXPECT_EQ(KELMAR::GetPrefectureName(13), "東京都");
    EXPECT_EQ(KELMAR::GetPrefectureName(40), "福岡県");
    EXPECT_EQ(KELMAR::GetPrefectureName(48), "");
    // The generated master is a real database: row n holds prefecture n.
    auto db = dao::Database::open(caseMaster("mst_002.MDB"));
    auto rs = db.openTable("マスタ", "IDX1");
    rs.Seek("=", {27.0});
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["内容"].toText(), "大阪府");
    EXPECT_EQ(rs["コード"].toDouble(), 27);
    // A user's change to the master is kept and read back.
    db.execute("UPDATE マスタ SET 内容 = '東京' WHERE コード = 13");
    db.close();
    EXPECT_EQ(seedPrefectureMaster(), 0);
    EXPECT_EQ(KELMAR::GetPrefectureName(13), "東京");
}

TEST_F(MastersTest, MunicipalityLookups) {
    municipalities(caseMaster("MST_003_13.MDB"));
    EXPECT_EQ(KELMAR::GetMunicipalityField(13, 101), "東京都千代田区");
    EXPECT_EQ(KELMAR::GetMunicipalityField(13, 101, "内容"), "千代田区");
    EXPECT_EQ(KELMAR::GetMunicipalityField(13, 999), "");
    EXPECT_EQ(KELMAR::GetMunicipalityField(14, 101), "");
    EXPECT_EQ(KELMAR::GetCityLandNumberLabel(13, 102, "標準地"), "中央");
    EXPECT_EQ(KELMAR::GetCityLandNumberLabel(13, 102, " 基準地 "), "中央(県)");
    EXPECT_EQ(KELMAR::GetCityLandNumberLabel(13, 101, "基準地"), "");
    EXPECT_EQ(KELMAR::GetCityLandNumberLabel(13, 102, "地価公示"), "");
    EXPECT_EQ(KELMAR::GetCityLandNumberLabel(13, 0, "標準地"), "");
    EXPECT_EQ(KELMAR::GetMasterFieldByCode(caseMaster("MST_003_13.MDB"), "0102", "内容"), "中央区");

    // Row order, not code order; the missing row and the unused lines skipped (no bare "0" rows).
    auto fill = KELMAR::FillMunicipalityList(13);
    EXPECT_EQ(fill.rows, (std::vector<std::string>{"102中央区", "101千代田区"}));
    EXPECT_EQ(fill.backColor, kTeal);
    // A prefecture without a file: the list is hidden again, the file is said missing and not made.
    ui.answerMsgBox("対象のファイルが存在しません！", forms::vbOK);
    fill = KELMAR::FillMunicipalityList(40);
    EXPECT_FALSE(fill.visible);
    EXPECT_TRUE(fill.rows.empty());
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(std::filesystem::exists(caseMaster("MST_003_40.MDB")));
    EXPECT_FALSE(KELMAR::FillMunicipalityList(0).visible);
}

TEST_F(MastersTest, PostalCodeList) {
    ui.answerMsgBox("対象の郵便番号ファイルが見つかりません！", forms::vbOK);
    EXPECT_FALSE(KELMAR::ShowPostalCodeList(13, 101, "").visible);

    postalCodes(caseMaster("YUU_13.MDB"));
    auto fill = KELMAR::ShowPostalCodeList(13, 101, "");
    ASSERT_EQ(fill.rows.size(), 4u);
    EXPECT_EQ(fill.rows[0], "1000000以下に掲載がない場合");
    EXPECT_EQ(fill.rows[1], "1010000記号町");
    fill = KELMAR::ShowPostalCodeList(13, 101, "ｲﾜ ");
    EXPECT_EQ(fill.rows, (std::vector<std::string>{"1000000以下に掲載がない場合", "1010032岩本町"}));
    // Quote and wildcard characters of the prefix match only themselves.
    fill = KELMAR::ShowPostalCodeList(13, 101, "ｲ'ﾊ*");
    EXPECT_EQ(fill.rows.back(), "1010000記号町");
    EXPECT_EQ(fill.rows.size(), 2u);
    fill = KELMAR::ShowPostalCodeList(13, 101, "*");
    EXPECT_EQ(fill.rows.size(), 1u);
    // A municipality with no rows hides the list.
    EXPECT_FALSE(KELMAR::ShowPostalCodeList(13, 999, "").visible);
}

TEST_F(MastersTest, RegisteringTypedTexts) {
    EXPECT_TRUE(KELMAR::RegisterMasterText(14, "変電所"));
    EXPECT_TRUE(KELMAR::RegisterMasterText(14, "変電所"));
    EXPECT_EQ(readFreeMaster(14).size(), 1u);
    EXPECT_FALSE(KELMAR::RegisterMasterText(14, "   "));
    EXPECT_FALSE(KELMAR::RegisterMasterText(5, "公道"));  // lined: not a free-text master
    EXPECT_FALSE(std::filesystem::exists(master("MST_005.MDB")));

    // Longer than the master lists: refused with the message, nothing stored.
    ui.answerMsgBox("マスタの登録に失敗しました。", forms::vbOK);
    EXPECT_FALSE(KELMAR::RegisterMasterText(56, "東西南北バス株式会社"));
    EXPECT_TRUE(readFreeMaster(56).empty());
    // Reading masters take the text with an empty reading.
    EXPECT_TRUE(KELMAR::RegisterMasterText(57, "都営バス１４系"));  // 14 bytes
    ASSERT_EQ(readFreeMaster(57).size(), 1u);
    EXPECT_EQ(readFreeMaster(57)[0].reading, "");

    core::openFile().CurrentMdbPath = master("MST_950.MDB");
    EXPECT_TRUE(KELMAR::AddToCurrentMaster(10, "項目"));
    EXPECT_TRUE(KELMAR::AddToCurrentMaster(10, "項目"));
    auto db = dao::Database::open(master("MST_950.MDB"));
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) AS n FROM マスタ")["n"].toLong(), 1);
    ui.answerMsgBox("文字数を少なくして", forms::vbOK);
    EXPECT_FALSE(KELMAR::AddToCurrentMaster(4, "長い項目"));
}

TEST_F(MastersTest, Master110StartsFromMaster107) {
    putMasterText(107, "住宅地域");
    putMasterText(107, "商業地域");
    KELMAR::SeedMaster110();
    auto rows = readFreeMaster(110);
    ASSERT_EQ(rows.size(), 2u);
    // Once it exists it is left alone.
    putMasterText(107, "工業地域");
    KELMAR::SeedMaster110();
    EXPECT_EQ(readFreeMaster(110).size(), 2u);
}

// The start clears the lists an older version stamped (what it shipped held other appraisers'
// telephones and addresses); a list without a stamp cannot be told from one the user typed (its
// folder copied without QvSystem.ini, a list made here) and is only stamped as it stands. The
// user's own command clears every list. The start once cleared every list without a stamp.
TEST_F(MastersTest, ClearingAppraisersPersonalData) {
    ui.answerMsgBox("規定県コードが設定されていません！", forms::vbOK);
    EXPECT_EQ(KELMAR::ClearAppraiserPersonalData(true), 0);

    KELMAR::WriteKelmarIni("KenCode", "", "13");
    KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
    for (int pref : {13, 14}) {
        const std::string path = ensurePrefectureMaster(4, pref);
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO マスタ (コード, 評価員, TEL, 住所, 自宅住所, FAX) VALUES "
                   "(12,'本人','03','港区','品川区','04'),(13,'他人','05','新宿区','中野区','06')");
    }
    QvGlobal::WriteIni("mst_004_13", "Ver", caseMaster("QvSystem.ini"), "20190401");
    EXPECT_EQ(KELMAR::ClearAppraiserPersonalData(true), -1);
    auto tel = [&](int pref, int code) {
        auto db = dao::Database::open(ensurePrefectureMaster(4, pref));
        auto rs = db.openRecordset("SELECT TEL, 自宅住所 FROM マスタ WHERE コード = ?", {code});
        return rs["TEL"].toText() + "/" + rs["自宅住所"].toText();
    };
    EXPECT_EQ(tel(13, 12), "03/品川区");  // the user's own row
    EXPECT_EQ(tel(13, 13), "/");
    EXPECT_EQ(tel(14, 12), "03/品川区");  // no stamp: the list as it stands
    EXPECT_EQ(tel(14, 13), "05/中野区");
    for (const char* section : {"mst_004_13", "mst_004_14", "mst_004_01"})  // 01: no list, still stamped
        EXPECT_EQ(QvGlobal::ReadIni(section, "Ver", caseMaster("QvSystem.ini")), "20201001") << section;

    // The stamps' file gone (a folder copied without it): every list stays as it is.
    fs::remove(caseMaster("QvSystem.ini"));
    KELMAR::ClearAppraiserPersonalData(true);
    EXPECT_EQ(tel(14, 13), "05/中野区");
    // Once per version: a stamped file is left alone.
    {
        auto db = dao::Database::open(ensurePrefectureMaster(4, 14));
        db.execute("UPDATE マスタ SET TEL = '07' WHERE コード = 13");
    }
    KELMAR::ClearAppraiserPersonalData(true);
    EXPECT_EQ(tel(14, 13), "07/中野区");
    KELMAR::ClearAppraiserPersonalData(false);
    EXPECT_EQ(tel(14, 13), "/");
    EXPECT_EQ(tel(14, 12), "/");
    EXPECT_EQ(tel(13, 12), "03/品川区");
}
