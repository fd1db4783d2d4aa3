// The public-format import on a disk that fills up: for every kind of import the wizard is run with
// the room running out at several points; the run stops at the case that could not be stored,
// names it and the cause and says how many cases it stored, exactly those cases are in the master
// (each whole) and unticked, and the source is left as it was.
#include "support/fault_run.h"

#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "exchange/pubformat/ui/rental_reader.h"
#include "import_fixture.h"

using namespace import_test;

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

struct ImportKind {
    const char* what;
    int kindIndex;    // SSOption1: 0 ①取引事例, 4 賃貸事例
    int target;       // SSOption2: 0 一般, 1 大規模工場用地, 2 ゴルフ場
    const char* database;
    const char* mainTable;
    const char* keyName;
    const char* keyNumber;
    const char* valueTables[2];
};

const ImportKind kKinds[] = {
    {"general", 0, 0, "SO_T01.MDB", "主テーブル", "管理名", "管理番号", {"実数テーブル", "文字テーブル"}},
    {"large factory", 0, 1, "SO_T02.MDB", "主テーブル", "管理名", "管理番号", {"実数テーブル", "文字テーブル"}},
    {"golf course", 0, 2, "SO_T03.MDB", "主テーブル", "管理名", "管理番号", {"実数テーブル", "文字テーブル"}},
    {"rental", 4, 0, "SO_S05.MDB", "賃貸事例１", "管理１", "管理２", {"賃貸事例２", "賃貸事例３"}},
};

}  // namespace

class ImportFaultsTest : public ImportTest {
protected:
    // Eight rental lines of this system, as a PCF text.
    std::string rentalSource() {
        exchange::clsPubFmt2025 rec;
        rec.InitClass(1, 3);
        std::string bytes;
        for (int i = 1; i <= 8; ++i) {
            rec.ClearData();
            rec.setCOLDATA("[賃貸事例番号][賃貸事例番号1]", std::string("渋谷"));
            rec.setCOLDATA("[賃貸事例番号][賃貸事例番号2]", static_cast<double>(i));
            rec.setCOLDATA("[所在及び地番][所在地]", "渋谷区神宮前" + std::to_string(i) + "丁目");
            rec.setCOLDATA("[賃貸契約内容][月額支払賃料総額]", 100000.0 * i);
            rec.setCOLDATA("[区分][識別コード]", std::string("TOVALEN"));
            std::string line;
            EXPECT_TRUE(rec.ComposeLine(true, line));
            bytes += line;
        }
        const std::string path = dir.file("in/X_PCF.TXT");
        fs::create_directories(dir.file("in"));
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The kind's master of file `number`, made empty before the disk fills (a master the run makes
    // itself and cannot finish says so before any case: 作成できません).
    void makeMaster(const ImportKind& k, int number) {
        openFile(number);
        const std::string path = fileFolder(number) + "/" + k.database;
        if (k.kindIndex == 4) Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
        else if (k.target == 1) Sou_jirei::CreateT02Database(path);
        else if (k.target == 2) Sou_jirei::CreateT03Database(path);
        else Sou_jirei::CreateT01Database(path);
    }

    // The import run through the wizard into file `number`; the message that ended it.
    std::string runImport(const ImportKind& k, const std::string& source, int number) {
        openFile(number);
        auto& w = wizard(k.kindIndex, source, false, k.target);
        EXPECT_EQ(w.currentStep(), 2);
        while (w.currentStep() < 4) w.CmdNext.click();
        if (k.kindIndex == 0) ui.answerMsgBox("は削除します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("", forms::vbOK);  // the end of the run, whatever it says
        w.CmdOK.click();
        EXPECT_TRUE(ui.pending().empty());
        unticked_ = 0;
        for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) unticked_ += w.vaSpread1.GetText(1, r) == "0" ? 1 : 0;
        w.Unload();
        return ui.lastMessage();
    }

    // The stored cases of the kind, each with the number of its value rows.
    std::map<std::string, int> storedCases(const ImportKind& k, int number) {
        std::map<std::string, int> out;
        const std::string path = fileFolder(number) + "/" + k.database;
        if (!fs::exists(path)) return out;
        dao::Database d;
        EXPECT_TRUE(KELMAR::OpenDatabase(d, path));
        {
            auto rs = d.openRecordset(std::string("SELECT ") + k.keyName + ", " + k.keyNumber + " FROM " + k.mainTable);
            for (; !rs.Eof(); rs.MoveNext()) out[rs[0].value().toText() + "-" + rs[1].value().toText()] = 0;
        }
        for (const char* table : k.valueTables) {
            auto rs = d.openRecordset(std::string("SELECT ") + k.keyName + ", " + k.keyNumber + ", COUNT(*) FROM " + table +
                                      " GROUP BY 1, 2");
            for (; !rs.Eof(); rs.MoveNext())
                out[rs[0].value().toText() + "-" + rs[1].value().toText()] += static_cast<int>(rs[2].value().toLong());
        }
        KELMAR::CloseDatabase(d);
        return out;
    }

    int unticked_ = 0;
};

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
