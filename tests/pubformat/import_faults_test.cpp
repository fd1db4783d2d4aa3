// The public-format import on a disk that fills up: for every kind of import the wizard is run with
// the room running out at several points; the run stops at the case that could not be stored,
// names it and the cause and says how many cases it stored, exactly those cases are in the master
// (each whole) and unticked, and the source is left as it was.
#include "support/fault_run.h"

#include "import_fixture.h"

using namespace import_test;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

}  // namespace

class ImportFaultsTest : public ImportKindsTest {};

TEST_F(ImportFaultsTest, AFullDiskStopsEachKindOfImportAtTheCaseItCouldNotStore) {
    fillFileA();
    const std::string archive = dir.file("src/DL_SOUZOKU_2025_01.ptf");
    exportFileA(archive);
    const std::string rental = rentalSource();
    int number = 20;
    for (const ImportKind& k : kKinds) {
        SCOPED_TRACE(k.what);
        const std::string source = k.kindIndex == 0 ? archive : rental;
        const std::string original = fileBytes(source);
        // The whole run, on a copy of the source (a first import trashes its own), measures the room
        // the run takes and the value rows of a whole case.
        const std::string copy = dir.file(std::string("whole/") + (k.kindIndex == 0 ? "W_SOUZOKU_2025.ptf" : "W_PCF.TXT"));
        fs::create_directories(dir.file("whole"));
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        long long taken = 0;
        makeMaster(k, ++number);
        {
            testing_support::FullDisk disk(1LL << 40);
            EXPECT_NE(runImport(k, copy, number).find("完了しました。"), std::string::npos);
            taken = (1LL << 40) - *dao::faults::freeSpace();
        }
        const auto whole = storedCases(k, number);
        const int cases = static_cast<int>(whole.size());
        ASSERT_GE(cases, 5);
        ASSERT_GT(taken, 0);
        const int rowsOfACase = whole.begin()->second;
        for (const auto& [key, n] : whole) EXPECT_EQ(n, rowsOfACase) << key;

        std::set<int> storedCounts;
        for (int part = 0; part < 4; ++part) {
            const long long room = taken * (2 * part + 1) / 8;
            std::string message;
            makeMaster(k, ++number);
            {
                testing_support::FullDisk disk(room);
                message = runImport(k, source, number);
            }
            SCOPED_TRACE("room " + std::to_string(room) + ": " + message);
            EXPECT_NE(message.find("を保存できませんでした。"), std::string::npos);
            EXPECT_NE(message.find("ディスクの空き容量が不足しています。"), std::string::npos);
            EXPECT_EQ(message.find("完了しました。"), std::string::npos);
            const auto stored = storedCases(k, number);
            const int n = static_cast<int>(stored.size());
            EXPECT_LT(n, cases);
            EXPECT_NE(message.find("処理を中止しました。" + std::to_string(n) + "件の事例を保存しました。"), std::string::npos)
                << "the count said is the count stored";
            for (const auto& [key, rows] : stored) EXPECT_EQ(rows, rowsOfACase) << "a stored case is whole: " << key;
            EXPECT_EQ(unticked_, n) << "exactly the stored rows are unticked";
            EXPECT_TRUE(fs::exists(source));
            EXPECT_EQ(fileBytes(source), original) << "the source is left as it was";
            storedCounts.insert(n);
        }
        EXPECT_GE(storedCounts.size(), 2u) << "the disk filled at different cases";
    }
}

// A value the store refuses for its own sake is passed over, the case is stored and named at the end.
TEST_F(ImportFaultsTest, ATextLongerThanItsFieldIsPassedOverAndTheCaseNamed) {
    fillFileA();
    auto lines = exportFileA(dir.file("src/A_SOUZOKU_2025.ptf"));
    ASSERT_EQ(lines.size(), 5u);
    // Case 3 carries 120 characters of 地域の特性, which the large-factory card keeps in 100.
    exchange::clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    ASSERT_EQ(rec.ParseLine(lines[2]), 0);
    rec.setCOLDATA("[地域の特性]", std::string(120, 'x'));
    std::string cp932;
    ASSERT_TRUE(rec.ComposeLine(true, cp932));
    lines[2] = text::fromCp932(cp932.substr(0, cp932.size() - 2));
    const std::string archive = packWith7z(lines, dir.file("in/B_SOUZOKU_2025.ptf"));
    const std::string message = runImport(kKinds[1], archive, 8);
    EXPECT_NE(message.find("完了しました。"), std::string::npos) << message;
    EXPECT_NE(message.find("一部の値を取り込んでいません。"), std::string::npos) << message;
    EXPECT_NE(message.find("港区－3"), std::string::npos) << message;
    EXPECT_EQ(message.find("港区－2"), std::string::npos) << message;
    const std::string b = fileFolder(8) + "/SO_T02.MDB";
    EXPECT_EQ(number(b, "SELECT COUNT(*) FROM 主テーブル", {}), 5);
    EXPECT_EQ(cardText(b, "港区", 3, 7, "SO_T02_1"), "<none>") << "the refused value alone is passed over";
    // Case 2 went out with the same texts but for 地域の特性.
    const std::string othersOf =
        "SELECT COUNT(*) FROM 文字テーブル WHERE 管理番号 = ? AND NOT (フォーム名 = 'SO_T02_1' AND コントロール番号 = 7)";
    EXPECT_EQ(number(b, othersOf.c_str(), {3.0}), number(b, othersOf.c_str(), {2.0})) << "the case's other values are stored";
    EXPECT_FALSE(fs::exists(archive)) << "a whole first import hands its source to the trash";
}
