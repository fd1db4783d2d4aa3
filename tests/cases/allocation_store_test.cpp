// Where an allocation sheet is kept: its database rows, its backup text record, the allocation
// master, the templates and the calculation-condition defaults.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "cases/allocation_store.h"
#include "case_fixture.h"
#include "core/common/cls_text_file.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/profile/ini_file.h"
#include "platform/text/cp932.h"
#include "support/source_data.h"

using namespace cases::allocation;

namespace {

// Gives the western year before the era's year 1, so base plus era year is the western year: 令和 2
// is 2018 + 2 = 2020. An era it does not know gives 0.
int storeTestEras(const std::string& era) { return era == "平成" ? 1988 : era == "令和" ? 2018 : 0; }

// Binary mode keeps CR LF and the CP932 bytes unchanged, which the byte-for-byte comparisons need.
// A file that cannot be opened reads as an empty string, so the callers first assert that it
// exists or was closed properly.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held before. The stream is flushed and closed when it goes out of scope,
// so a reader opened after the call finds the complete bytes.
void spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A land-and-building sheet as a user leaves it.
Sheet filledSheet() {
    // setNumber and at take the column first and then the row, while number takes the row first
    // with the column as an optional second argument. Mixing them up still compiles.
    Sheet s;
    ClearSheet(s);
    s.activated = true;
    s.setNumber(3, 2, 165.3);
    s.setNumber(3, 3, 30000000);
    s.setNumber(3, 5, 11000000);
    // CellChanged follows the value it reports, as it would after an entry by hand. Row 12 below
    // is reported the same way, once its value and row 35 are in.
    CellChanged(s, 3, 5);
    s.setNumber(3, 9, 41000000);
    s.at(3, 11) = "ＲＣ";
    s.setNumber(3, 12, 250000);
    s.setNumber(3, 35, 120);
    CellChanged(s, 3, 12);
    s.setNumber(3, 14, 5);
    s.setNumber(3, 15, 10);
    s.at(3, 16) = "平成";
    s.setNumber(4, 16, 20);
    s.setNumber(5, 16, 4);
    s.setNumber(6, 16, 12);
    s.at(3, 17) = "令和";
    s.setNumber(4, 17, 2);
    s.setNumber(5, 17, 10);
    s.setNumber(6, 17, 3);
    for (int r : {22, 23, 24}) s.setNumber(3, r, r == 22 ? 50 : r == 23 ? 30 : 15);
    s.setNumber(3, 25, 40);
    s.setNumber(3, 26, 40);
    s.setNumber(3, 41, 10);
    s.at(6, 37) = "税";
    s.option = 1;
    s.unit = "千円";
    // Calculated only after the inputs, the option and the unit are in, so the round trips below
    // also cover result cells such as row 45.
    CalcSheet(s, storeTestEras);
    // The line break and the quotes are deliberate: both need special treatment inside a quoted
    // field of the text record.
    s.remark = "備考の一行目\r\n\"二行目\"";
    return s;
}

}  // namespace

class AllocationStoreTest : public CaseStoreTest {
protected:
    // The folder settings are shared state. RootFolder is pointed into the test's own directory
    // because MasterFilePath builds its path from it, so the tests write there and not into a real
    // installation.
    void SetUp() override {
        CaseStoreTest::SetUp();
        core::folders().RootFolder = (dir.path() / "root").string();
        std::filesystem::create_directories(dir.path() / "root");
    }
};

TEST_F(AllocationStoreTest, SheetRoundTripsThroughItsDatabase) {
    const std::string path = AllocationDatabasePath(1);
    EXPECT_EQ(path, inFile("SO_T01_DENTAKU.MDB"));
    Sheet s = filledSheet();
    // The sheet is stored under the key {"A", 1} together with the kind number 11. The database
    // file does not have to exist beforehand: this call creates it.
    DATA_PUT(s, path, {"A", 1}, 11);
    ASSERT_TRUE(std::filesystem::exists(path));

    Sheet back;
    ClearSheet(back);
    // Emptied after the clearing, so that the 千円 expected further down can only have come from the
    // database.
    back.unit = "";
    ASSERT_TRUE(DATA_GET(back, path, {"A", 1}, 11));
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= 4; ++col)
            if (CellType(col, row) != kLabel && CellType(col, row) != kButton) {
                // A number cell left empty is stored as a number and comes back as "0". Text and
                // choice cells must come back exactly as they were, empty ones included.
                EXPECT_EQ(back.at(col, row), s.at(col, row) == "" && CellType(col, row) == kNumber ? "0" : s.at(col, row))
                    << col << "," << row;
            }
    EXPECT_EQ(back.remark, s.remark);
    EXPECT_EQ(back.option, 1);
    EXPECT_EQ(back.unit, "千円");
    // A composed remark is longer than the stored field: kept whole, and a shorter one after it
    // leaves no old pieces behind.
    Sheet longer = s;
    MakeTokkiText(longer);
    // size() counts bytes, not characters. The check makes sure that the composed remark really is
    // long enough to exercise the storage in pieces.
    ASSERT_GT(longer.remark.size(), 400u);
    DATA_PUT(longer, path, {"A", 1}, 11);
    ASSERT_TRUE(DATA_GET(back, path, {"A", 1}, 11));
    EXPECT_EQ(back.remark, longer.remark);
    DATA_PUT(s, path, {"A", 1}, 11);
    // Read into the sheet that still holds the long remark, so equality also shows that loading
    // replaces the text rather than adding to it.
    ASSERT_TRUE(DATA_GET(back, path, {"A", 1}, 11));
    EXPECT_EQ(back.remark, s.remark);
    // Columns 5-8 are not kept: the days come back empty.
    EXPECT_EQ(back.at(6, 16), "");

    // The rows as stored: column in 行番号, row in 列番号; the check box under 100.
    dao::Database db = dao::Database::open(path);
    // The result is tested before it is dereferenced, because a control without a stored row
    // yields no value, as the Label1 lookup below shows.
    auto land = GET_DENTAKU(db, "配分法計算表", {"A", 1}, 11, "vaSpread1", 0, 3, 45, "13");
    ASSERT_TRUE(land);
    EXPECT_EQ(*land, s.at(3, 45));
    // Reads the same cell past GET_DENTAKU to pin the table layout itself: 行番号 = 3 is the sheet's
    // column 3 and 列番号 = 45 is its row 45.
    dao::Recordset rs = db.openRecordset("SELECT データ FROM SS数値テーブル WHERE 行番号 = 3 AND 列番号 = 45");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs["データ"].toDouble(), s.number(45));
    EXPECT_EQ(*GET_DENTAKU(db, "配分法計算表", {"A", 1}, 11, "Check1", 100, 0, 0, ""), "1");
    // The index is part of the lookup: the check box stored under 100 is not found under 0.
    EXPECT_FALSE(GET_DENTAKU(db, "配分法計算表", {"A", 1}, 11, "Check1", 0, 0, 0, ""));
    EXPECT_EQ(*GET_DENTAKU(db, "配分法計算表", {"A", 1}, 11, "vaSpread1", 0, 3, 11, "1"), "ＲＣ");
    EXPECT_FALSE(GET_DENTAKU(db, "配分法計算表", {"A", 1}, 11, "Label1", 0, 0, 0, ""));
}

TEST_F(AllocationStoreTest, DefaultsAndKindsAreKeptApart) {
    Sheet fresh;
    ClearSheet(fresh);
    DATA_PUT(fresh, AllocationDatabasePath(1), {"B", 2}, 11);
    Sheet other = filledSheet();
    DATA_PUT(other, AllocationDatabasePath(2), {"B", 2}, 12);
    EXPECT_TRUE(std::filesystem::exists(inFile("SO_T02_DENTAKU.MDB")));

    Sheet back = filledSheet();
    ClearSheet(back);
    // Set to 0 so that the 1 expected after loading must come from the stored defaults.
    back.check = 0;
    ASSERT_TRUE(DATA_GET(back, AllocationDatabasePath(1), {"B", 2}, 11));
    EXPECT_EQ(back.number(1), 10);
    EXPECT_EQ(back.at(2, 18), "自動計算");
    EXPECT_EQ(back.at(2, 42), "建物現価率と同じ");
    EXPECT_EQ(back.at(1, 7), "付帯費用に含める");
    EXPECT_EQ(back.check, 1);
    EXPECT_EQ(back.at(3, 45), "0");

    // Another kind number under the same key is another sheet; a missing file changes nothing.
    Sheet none;
    ClearSheet(none);
    // The second file holds only kind 12, yet the call returns true for kind 11. True therefore
    // means that the file was there, not that the sheet was found; the cells tell whether anything
    // was loaded.
    ASSERT_TRUE(DATA_GET(none, AllocationDatabasePath(2), {"B", 2}, 11));
    EXPECT_EQ(none.at(3, 11), "");
    EXPECT_FALSE(DATA_GET(none, AllocationDatabasePath(3), {"B", 2}, 13));

    // A stored amount-unit text outside the list comes back as stored (no item matches it).
    dao::Database db = dao::Database::open(AllocationDatabasePath(1));
    db.execute("UPDATE 文字テーブル SET データ = 'x' WHERE コントロール名 = 'Combo2' AND インデックス番号 = 1");
    // Closed before DATA_GET opens the same file again, so the changed row is written and the file
    // is released.
    db.close();
    ASSERT_TRUE(DATA_GET(none, AllocationDatabasePath(1), {"B", 2}, 11));
    EXPECT_EQ(none.unit, "x");
}

TEST_F(AllocationStoreTest, TextRecordRoundTripsWithTheStructureAndTheEras) {
    const Sheet s = filledSheet();
    const std::string file = (dir.path() / "rec.txt").string();
    {
        core::ClsTextFile out;
        ASSERT_TRUE(out.WriteOpenText(file, true));
        ASSERT_TRUE(SAVE_SO_DENTAKU_TXT(s, {"A", 1}, out));
        // CloseText is checked as well, since the bytes are read back from disk right afterwards
        // and must be complete.
        ASSERT_TRUE(out.CloseText());
    }
    const std::string bytes = slurp(file);
    const std::string utf8 = text::fromCp932(bytes);
    // rfind with position 0 is a prefix test. After the remark come the option 1, the check box 1,
    // then row 1 with 10 and row 2 with 165.3. Quotes inside the remark are doubled and its CR LF
    // stays, so one record can span several physical lines.
    EXPECT_EQ(utf8.rfind("\"A\",1,0,\"備考の一行目\r\n\"\"二行目\"\"\",1,1,10,165.3,", 0), 0u) << utf8;
    // Each field ends with a comma, the last one too, and the record closes with CR LF. That makes
    // three one-byte characters.
    EXPECT_EQ(utf8.substr(utf8.size() - 3), ",\r\n");
    EXPECT_NE(utf8.find("\"ＲＣ\""), std::string::npos);
    EXPECT_NE(utf8.find("\"整数\",\"千円\",\"付帯費用に含める\",\"自動計算\",\"自動計算\","), std::string::npos);

    Sheet back;
    ClearSheet(back);
    core::ClsTextFile in;
    ASSERT_TRUE(in.ReadOpenText(file));
    LOAD_SO_DENTAKU_TXT(back, "SO2020", in, true);
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= 6; ++col)
            if (CellType(col, row) == kNumber) {
                EXPECT_EQ(back.number(row, col), s.number(row, col)) << col << "," << row;
            }
    EXPECT_EQ(back.at(3, 11), "ＲＣ");
    EXPECT_EQ(back.at(3, 16), "平成");
    EXPECT_EQ(back.at(3, 17), "令和");
    EXPECT_EQ(back.at(6, 16), "12");
    EXPECT_EQ(back.remark, s.remark);
    EXPECT_EQ(back.unit, "千円");
    EXPECT_EQ(back.option, 1);

    // Written again, the record is the same bytes.
    const std::string again = (dir.path() / "again.txt").string();
    core::ClsTextFile out2;
    ASSERT_TRUE(out2.WriteOpenText(again, true));
    ASSERT_TRUE(SAVE_SO_DENTAKU_TXT(back, {"A", 1}, out2));
    ASSERT_TRUE(out2.CloseText());
    // Comparing the files covers what the cell checks above cannot see: field order, quoting and
    // the way numbers are written.
    EXPECT_EQ(slurp(again), bytes);
}

TEST_F(AllocationStoreTest, TextRecordMatchesTheFixtureByteForByte) {
    const auto fixture = sourceDataFolder().parent_path() / "tests" / "cases" / "data" / "allocation_record.txt";
    // Without this stop a missing fixture would read as empty bytes and the failure would show up
    // later, in a less obvious place.
    ASSERT_TRUE(std::filesystem::exists(fixture)) << fixture;
    const std::string bytes = slurp(fixture.string());
    Sheet s;
    ClearSheet(s);
    core::ClsTextFile in;
    ASSERT_TRUE(in.ReadOpenText(fixture.string()));
    LOAD_SO_DENTAKU_TXT(s, "SO2020", in, true);
    // The loader must consume the record to its very end. A field too few in its layout would
    // leave input behind here.
    EXPECT_TRUE(in.EOFText());
    const std::string out = (dir.path() / "out.txt").string();
    core::ClsTextFile w;
    ASSERT_TRUE(w.WriteOpenText(out, true));
    // The key is passed in separately from the sheet and has to equal the one in the fixture,
    // because it is part of the compared bytes.
    ASSERT_TRUE(SAVE_SO_DENTAKU_TXT(s, {"ＡＢ", 12}, w));
    ASSERT_TRUE(w.CloseText());
    EXPECT_EQ(slurp(out), bytes);
}

TEST_F(AllocationStoreTest, OlderRecordLayouts) {
    const Sheet s = filledSheet();
    // An "H30KO" record: the head and the first part only.
    std::string rec = "\"A\",1,0,\"\",2,0,";
    // Counts the cells written by hand into the record, as a guard on the loops below.
    int fields = 0;
    for (int row = 1; row <= kRows; ++row)
        for (int col = 2; col <= 6; ++col) {
            const int t = CellType(col, row);
            if (t == kLabel || t == kButton || (col == 2 && (row == 33 || row == 39))) continue;
            if (col == 6 && (row == 37 || row == 38)) continue;  // the older layout lacks these two
            ++fields;
            // Choices are quoted text. Edit cells and empty cells are written as a bare 0, which
            // is how the structure in column 3, row 11 becomes a 0 that the loader must not copy
            // over the sheet.
            if (t == kCombo) rec += "\"" + s.at(col, row) + "\",";
            else if (t == kEdit || s.at(col, row).empty()) rec += "0,";
            else rec += s.at(col, row) + ",";
        }
    // If the cell types change, this count fails and points to the record built here rather than
    // to the loader.
    EXPECT_EQ(fields, 58);
    rec += "\r\n";
    const std::string file = (dir.path() / "old.txt").string();
    spit(file, text::toCp932(rec));

    Sheet back;
    ClearSheet(back);
    // These three values are set before loading and differ from what filledSheet holds or the
    // record carries, so finding them afterwards proves that they were kept.
    back.unit = "１円";
    back.at(2, 33) = "手入力";
    back.at(3, 11) = "Ｓ";
    core::ClsTextFile in;
    ASSERT_TRUE(in.ReadOpenText(file));
    LOAD_SO_DENTAKU_TXT(back, "H30KO", in, false);
    EXPECT_EQ(back.unit, "１円");           // not in the record: kept
    EXPECT_EQ(back.at(2, 33), "手入力");
    EXPECT_EQ(back.at(3, 11), "Ｓ");        // 0 in the record: kept
    EXPECT_EQ(back.option, 2);
    EXPECT_EQ(back.check, 0);
    EXPECT_EQ(back.at(3, 45), s.at(3, 45));
    EXPECT_EQ(back.at(6, 16), "12");
}

TEST_F(AllocationStoreTest, DamagedRecordsLeaveTheSheetAsItWas) {
    const Sheet s = filledSheet();
    const std::string good = (dir.path() / "good.txt").string();
    {
        core::ClsTextFile out;
        ASSERT_TRUE(out.WriteOpenText(good, true));
        ASSERT_TRUE(SAVE_SO_DENTAKU_TXT(s, {"A", 1}, out));
        ASSERT_TRUE(out.CloseText());
    }
    const std::string bytes = slurp(good);
    struct Case {
        const char* what;
        std::string bytes;
        std::string ver;
        bool textCells;
    };
    // Each entry pairs bytes with the version and flag they are read under. The fourth has
    // undamaged bytes but the wrong version; the third breaks the encoding after 20 bytes, as 0x7F
    // cannot follow the lead byte 0x81 in CP932.
    const std::vector<Case> cases{
        {"cut short", bytes.substr(0, bytes.size() / 2), "SO2020", true},
        {"empty", "", "SO2020", true},
        {"not CP932", bytes.substr(0, 20) + "\x81\x7f\xff" + bytes.substr(20), "SO2020", true},
        {"older layout read as current", bytes, "H30KO", false},
        {"UTF-8 text", text::fromCp932(bytes), "SO2020", true},
    };
    for (const Case& c : cases) {
        const std::string file = (dir.path() / "bad.txt").string();
        spit(file, c.bytes);
        Sheet back;
        ClearSheet(back);
        // A marker that no record contains. The record has ＲＣ in this cell, so a loader that
        // filled cells before noticing the damage would overwrite it.
        back.at(3, 11) = "keep";
        core::ClsTextFile in;
        ASSERT_TRUE(in.ReadOpenText(file));
        try {
            LOAD_SO_DENTAKU_TXT(back, c.ver, in, c.textCells);
            // Reached only if nothing was thrown. An exception of another type is not caught below
            // and fails the test too.
            ADD_FAILURE() << c.what << " was read";
        } catch (const forms::NumberedError& e) {
            EXPECT_NE(std::string(e.what()).find("配分法シートの記録"), std::string::npos) << c.what;
        }
        EXPECT_EQ(back.at(3, 11), "keep") << c.what;
        EXPECT_EQ(back.number(1), 10) << c.what;
    }
}

TEST_F(AllocationStoreTest, MasterWritesReadsAndRefusesDuplicates) {
    const std::string path = MasterFilePath();
    EXPECT_EQ(path, (dir.path() / "root" / "Template" / "HAI" / "更地等価格テンプレート.ini").string());
    Master m = DefaultMaster();
    // Groups count from 0 and the file's sections from 1, so groups[3] is written as section [4],
    // where value[2] appears as 建物再調達原価（税抜・付帯費用抜）.
    m.groups[3].value[2] = 250000;
    m.groups[3].value[11] = 50;
    m.groups[6].structure = "ＳＲＣ２";
    m.groups[6].value[35] = 5;
    WriteMaster(path, m);
    EXPECT_EQ(profile::readString(path, "4", "建物再調達原価（税抜・付帯費用抜）"), "250000");
    EXPECT_EQ(profile::readString(path, "Qv_SO_T01_HAI", "付帯費用現価率"), "建物現価率と同じ");
    // The key is 付帯費用現価率 joined with the text of the choice, and it is read as a yes/no value.
    EXPECT_TRUE(profile::readValue(path, "1", "付帯費用現価率建物現価率と同じ"));
    EXPECT_NE(slurp(path).find(text::toCp932("[4]")), std::string::npos);
    EXPECT_NE(slurp(path).find(text::toCp932("構造=ＲＣ")), std::string::npos);  // CP932 on disk

    Master back;
    ASSERT_TRUE(ReadMaster(path, back));
    EXPECT_EQ(back.groups[3].structure, "ＲＣ");
    EXPECT_EQ(back.groups[3].value[2], 250000);
    EXPECT_EQ(back.groups[9].structure, "");
    EXPECT_EQ(back.groups[9].value[26], 0);  // not a kept row
    // Names come in group order and unnamed groups are skipped: between ＲＣ at index 3 and ＳＲＣ２ at
    // index 6 there are two groups but only one name.
    EXPECT_EQ(MasterStructures(path), (std::vector<std::string>{"Ｗ", "ＬＳ", "Ｓ", "ＲＣ", "ＳＲＣ", "ＳＲＣ２"}));

    Master dup = m;
    dup.groups[8].structure = "ＲＣ";
    const std::string before = slurp(path);
    EXPECT_THROW(WriteMaster(path, dup), forms::NumberedError);
    // The duplicate, ＲＣ in groups 3 and 8, has to be found before the file is touched, so a
    // refused write leaves the old master byte for byte.
    EXPECT_EQ(slurp(path), before);

    // A file that is not CP932 text: a message and the master kept.
    const std::string bad = (dir.path() / "bad.ini").string();
    spit(bad, "[1]\r\n構造=\xff\xfe\r\n");
    // Starts as a copy of a good master, so the ＲＣ checked below shows that a failed read does not
    // change its target.
    Master kept = back;
    EXPECT_THROW(ReadMaster(bad, kept), forms::NumberedError);
    EXPECT_EQ(kept.groups[3].structure, "ＲＣ");
    // The length is given because a plain literal would end at the first NUL: "[1]" with CR LF is
    // 5 bytes, plus 3 NULs makes 8.
    spit(bad, std::string("[1]\r\n\0\0\0", 8));
    EXPECT_THROW(CheckMasterFile(bad), forms::NumberedError);
}

TEST_F(AllocationStoreTest, SheetReadsAStructureOfTheMaster) {
    const std::string path = MasterFilePath();
    // The only structure stands in section 7 with no sections before it, so it must be found by
    // its name and not by its position.
    spit(path, text::toCp932("[Qv_SO_T01_HAI]\r\n付帯費用現価率=手入力\r\n[7]\r\n構造=木造\r\n建物再調達原価（税抜・付帯費用抜）=180000\r\n"
                             "設計監理料=3\r\n残価率=abc\r\n耐用年数躯体=22\r\n割合躯体=50\r\n観察減価率=5\r\n新築時の付帯費用割合=8\r\n"));
    EXPECT_EQ(MasterStructures(path), std::vector<std::string>{"木造"});
    for (Formula f : {Formula::First, Formula::Second}) {
        Sheet s;
        s.formula = f;
        ClearSheet(s);
        // Fills in the initial texts only where the clearing left columns 1 and 2 empty, so
        // defaults it has already set stay.
        for (int col = 1; col <= 2; ++col)
            for (int row = 1; row <= kRows; ++row) s.at(col, row) = s.at(col, row).empty() ? InitialText(col, row) : s.at(col, row);
        EXPECT_FALSE(LoadHaiMaster(s, path, "ＲＣ"));
        EXPECT_FALSE(LoadHaiMaster(s, path, ""));
        ASSERT_TRUE(LoadHaiMaster(s, path, "木造"));
        EXPECT_EQ(s.number(12), 180000);
        EXPECT_EQ(s.number(14), 3);
        // The master has 残価率=abc: text that is not a number counts as 0 and does not make the load
        // fail.
        EXPECT_EQ(s.number(15), 0);
        EXPECT_EQ(s.number(22), 22);
        EXPECT_EQ(s.number(25), 50);
        EXPECT_EQ(s.number(32), 5);
        // The rows for these two entries are asked from the sheet instead of being fixed numbers,
        // as the same checks run for both formulas. The choice 手入力 comes from the common section,
        // not from section 7.
        EXPECT_EQ(s.number(s.rowA()), 8);
        EXPECT_EQ(s.at(2, s.rowB()), "手入力");
    }
}

TEST_F(AllocationStoreTest, TemplatesDefaultsAndMemos) {
    // Builds a cleared sheet of the given formula and puts the initial texts into its label and
    // button cells; choices in columns 1 and 2 stay as the clearing left them.
    auto titled = [](Formula f) {
        Sheet s;
        s.formula = f;
        ClearSheet(s);
        for (int col = 1; col <= 2; ++col)
            for (int row = 1; row <= kRows; ++row)
                if (CellType(col, row) == kLabel || CellType(col, row) == kButton) s.at(col, row) = InitialText(col, row);
        return s;
    };
    Sheet first = titled(Formula::First);
    first.setNumber(3, 13, 9000000);
    first.setNumber(3, 22, 40);
    first.setNumber(3, 41, 12);
    first.at(2, 42) = "手入力";
    first.setNumber(3, 42, 70);
    const std::string folder = TemplateFolder(Formula::First);
    EXPECT_EQ(FirstFreeTemplateName(folder), "更地等価格テンプレート.ini");
    const std::string path = folder + "/" + FirstFreeTemplateName(folder);
    SaveSheetTemplate(first, path);
    // Saving took the plain name, so the next free one gets the number 1 before the extension.
    EXPECT_EQ(FirstFreeTemplateName(folder), "更地等価格テンプレート1.ini");
    // Keys are made of the row's title and a suffix: -Data for the number and -Combo for the
    // choice. The section name separates the 総額 rows from the 更地 rows, which is what lets one file
    // serve both formulas below.
    EXPECT_EQ(profile::readString(path, "総額", "耐用年数躯体-Data"), "40");
    EXPECT_EQ(profile::readString(path, "更地", "付帯費用現価率-Combo"), "手入力");

    Sheet second = titled(Formula::Second);
    LoadSheetTemplate(second, path);
    EXPECT_EQ(second.number(13), 9000000);
    EXPECT_EQ(second.number(22), 40);
    EXPECT_EQ(second.at(3, 43), "");           // only the 総額 rows
    Sheet again = titled(Formula::First);
    LoadSheetTemplate(again, path);
    EXPECT_EQ(again.number(41), 12);
    EXPECT_EQ(again.number(42), 70);
    EXPECT_EQ(again.at(2, 42), "手入力");
    EXPECT_EQ(again.at(3, 13), "");            // only rows 41 and 42

    // Calculation-condition defaults: saved, then read by a clearing.
    Sheet c = titled(Formula::First);
    c.at(2, 39) = "アンケート総額";
    c.option = 2;
    c.check = 0;
    c.unit = "千円";
    SaveCalcConditions(c);
    Sheet d = titled(Formula::First);
    LoadCalcConditions(d);
    EXPECT_EQ(d.at(2, 39), "アンケート総額");
    EXPECT_EQ(d.option, 2);
    EXPECT_EQ(d.check, 0);
    EXPECT_EQ(d.unit, "千円");

    Sheet m = titled(Formula::First);
    // An ini value has to fit on one line, so the CR LF is stored as ##RETURN## and turned back on
    // loading. The row gives the key with two digits: row 3 is Memo03.
    m.at(8, 3) = "一行目\r\n二行目";
    SaveMemos(m);
    EXPECT_EQ(profile::readString(MemoFilePath(), "Qv_SO_T01_SAR", "Memo03"), "一行目##RETURN##二行目");
    Sheet n = titled(Formula::First);
    LoadMemos(n);
    EXPECT_EQ(n.at(8, 3), "一行目\r\n二行目");
    EXPECT_EQ(n.at(8, 4), "");
}

TEST_F(AllocationStoreTest, EraTableOfTheCaseMasterFolder) {
    core::folders().CaseMasterFolder = (dir.path() / "kan").string();
    std::filesystem::create_directories(dir.path() / "kan");
    // The folder exists but holds no database yet; that gives an empty table, not an error.
    EXPECT_TRUE(LoadEraTable().empty());  // no master: every era reads as unknown
    {
        dao::Database db = dao::Database::create((dir.path() / "kan" / "MST_001.MDB").string());
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::of("コード", dao::DataType::Double),
                         dao::FieldDef::text("内容", 50)},
                        {}});
        // Row numbers and codes are deliberately in different orders. Dropping 不明 with its 0
        // leaves 1925, 1988, 2018 and 2100, so 昭和 comes first although it was the fourth row
        // inserted.
        db.execute("INSERT INTO マスタ VALUES (1, 2018, '令和'), (2, 0, '不明'), (3, 1988, '平成'), (4, 1925, '昭和'), "
                   "(5, 2100, '平成')");
    }
    const auto table = LoadEraTable();
    ASSERT_EQ(table.size(), 4u);  // コード > 0, in コード order
    EXPECT_EQ(table.front().name, "昭和");
    const EraBase eras = EraTableLookup(table);
    // 平成 occurs twice, with 1988 and 2100. Searching from the end meets 2100 first, so the higher
    // code wins.
    EXPECT_EQ(eras("平成"), 2100);  // searched from the last entry backwards
    EXPECT_EQ(eras("令和"), 2018);
    // 不明 was left out of the table when it was loaded, so it gets the same 0 as an era that was
    // never listed.
    EXPECT_EQ(eras("不明"), 0);
    EXPECT_EQ(WesternYear(eras, "令和", 2), 2020);
}
