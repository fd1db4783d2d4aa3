// Cases of the sibling appraisal product's backups taken over onto the transaction cards and the
// rental card: files built here by the item tables of every tag, the listed own cases, the items
// that land in the cards, drawings, allocation sheets and PDFs, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "cases/allocation_store.h"
#include "cases/case_state.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/transaction_cases.h"
#include "cases/ui/Qv_SO_S05.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/card_fixture.h"
#include "core/base/context.h"
#include "core/base/frm_msg.h"
#include "core/common/cls_text_file.h"
#include "core/common/record_value.h"
#include "core/db/backup_sets.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/sibling_records.h"
#include "exchange/backup/sibling_restore.h"
#include "exchange/case_exchange_dialogs.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/security.h"
#include "platform/forms/message_box.h"
#include "platform/forms/toolbar.h"
#include "platform/text/cp932.h"
#include "store/aux_databases.h"

namespace {

namespace fs = std::filesystem;

// Block starts (1-based item positions) of a "T01.TXT" record by tag, and its length.
struct Blocks {
    // M is 0 for a layout without that block, and items is the full length of the record.
    int B, C, D, E, F, G, H, I, J, L, M, items;
};
// The tags named here have their own layouts; any other tag takes the last line. The comparison
// there is by character: "H24固定" sorts before "H30KO" and gets 463 items, while "H31KO1" and
// "KO2022" sort after it and get 464.
Blocks blocksOf(const std::string& tag) {
    if (tag == "H10") return {3, 37, 63, 90, 162, 197, 207, 231, 269, 303, 0, 385};
    if (tag == "H11") return {3, 39, 65, 93, 165, 200, 210, 234, 272, 306, 0, 390};
    if (tag == "H16") return {3, 39, 65, 94, 166, 201, 211, 235, 273, 307, 0, 393};
    if (tag == "H20") return {3, 39, 65, 96, 168, 203, 213, 237, 284, 327, 0, 415};
    return {3, 39, 65, 96, 168, 203, 213, 237, 284, 327, 416, tag >= "H30KO" ? 464 : 463};
}

// A sibling record: items by name ("B6", "F27", "D29" ...) as text (quoted) or number.
class SiblingRecord {
public:
    // b_ is worked out from tag_, so tag_ must stay declared ahead of it. The items start empty
    // except for a few that must be numbers, which start as 0; M0 is set only where the layout has
    // block M.
    explicit SiblingRecord(std::string tag) : tag_(std::move(tag)), b_(blocksOf(tag_)) {
        items_.assign(static_cast<std::size_t>(b_.items), "");
        for (const char* whole : {"B0", "C2", "D30"}) number(whole, 0);
        if (b_.M) number("M0", 0);
    }
    // Wraps the value in quotes as it is, so a value passed here must not contain a quote.
    // Returning the record lets a case be written as one chain.
    SiblingRecord& text(const std::string& name, const std::string& v) {
        items_.at(index(name)) = "\"" + v + "\"";
        return *this;
    }
    // Uses the stream's default six significant digits: 150.5 and 300000 are written as they
    // stand, but 45000000 becomes 4.5e+07, which the reader has to accept as well.
    SiblingRecord& number(const std::string& name, double v) {
        std::ostringstream s;
        s << v;
        items_.at(index(name)) = s.str();
        return *this;
    }
    SiblingRecord& raw(const std::string& name, const std::string& v) {
        items_.at(index(name)) = v;
        return *this;
    }
    // Joins the items with commas and ends with CR LF. drop leaves items off the end: line(1) on a
    // record of 464 items gives 463, a record one item short.
    std::string line(int drop = 0) const {
        std::string out;
        for (std::size_t i = 0; i + static_cast<std::size_t>(drop) < items_.size(); ++i) out += (i ? "," : "") + items_[i];
        return out + "\r\n";
    }

private:
    // Turns a name into a zero-based place. With tag H20, "G3" is item 213 + 3 = 216, place 215.
    // Blocks E and F count from 1, so "F27" is item 203 + 27 - 1 = 229, place 228. An M name on a
    // layout without block M would land among the first items, so callers set those for the later
    // tags alone.
    std::size_t index(const std::string& name) const {
        const char block = name[0];
        const int n = std::stoi(name.substr(1));
        int pos = 0;
        switch (block) {
        case 'K': pos = n; break;
        case 'B': pos = b_.B + n; break;
        case 'C': pos = b_.C + n; break;
        // The last items of block D are counted back from the start of E, because the length of D
        // differs by layout. For H20, D24 is item 120, while D30 is item 167, just before E at
        // 168.
        case 'D': pos = n <= 24 ? b_.D + n : n == 30 ? b_.E - 1 : n == 29 ? b_.E - 2 : b_.E - 3; break;
        case 'E': pos = b_.E + n - 1; break;
        case 'F': pos = b_.F + n - 1; break;
        case 'G': pos = b_.G + n; break;
        case 'H': pos = b_.H + n; break;
        case 'I': pos = b_.I + n; break;
        case 'J': pos = b_.J + n; break;
        case 'M': pos = b_.M + n; break;
        // An unknown letter leaves pos at 0. The subtraction below then wraps to a huge place, and
        // at() throws instead of writing to a wrong item.
        default: break;
        }
        return static_cast<std::size_t>(pos - 1);
    }
    std::string tag_;
    Blocks b_;
    std::vector<std::string> items_;
};

// Reads the bytes unchanged, for CP932 texts as well as drawings. A file that cannot be opened
// gives an empty string.
std::string siblingFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// A stored value of a case, "" when the row is missing.
std::string siblingStored(const std::string& db, const char* table, const std::string& name, double number,
                        const std::string& form, double control) {
    auto d = dao::Database::open(db);
    auto rs = d.openRecordset(std::string("SELECT 値 FROM ") + table +
                                  " WHERE 管理名 = ?1 AND 管理番号 = ?2 AND フォーム名 = ?3 AND コントロール番号 = ?4",
                              {name, number, form, control});
    // An empty stored text also comes back as "", so a check against "" accepts both a missing row
    // and an empty one. A null is told apart.
    if (rs.Eof()) return "";
    return rs[0].isNull() ? "(null)" : rs[0].toText();
}

// A database that does not exist gives an empty list rather than an error. The keys come as
// name-number, in the order of the number.
std::vector<std::string> keysOf(const std::string& db) {
    std::vector<std::string> out;
    if (!fs::exists(db)) return out;
    auto rs = dao::Database::open(db).openRecordset("SELECT 管理名, 管理番号 FROM 主テーブル ORDER BY 管理番号");
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].toText() + "-" + rs[1].toText());
    return out;
}

// Shared by three cards: the tests differ in the card type, and with it in the toolbar command and
// the database that receives the cases. Members of the base are reached through this-> because the
// base depends on the template parameter.
template <class Card>
class SiblingTest : public CardFileTest<Card> {
protected:
    void SetUp() override {
        backup::RegisterBackupDialogs();
        CardFileTest<Card>::SetUp();
        fs::create_directories(this->dir.path() / "dest");
        fs::create_directories(this->dir.path() / "pack");
    }
    // The store cards are released after the base class has taken its card down.
    void TearDown() override {
        CardFileTest<Card>::TearDown();
        cases::releaseStoreCards();
    }

    // An archive of the sibling holding the files given (name → text, written as CP932).
    std::string archive(const std::string& name, const std::map<std::string, std::string>& files) {
        const std::string work = this->dir.file("pack/" + name);
        // The same name is packed several times in one test, so the folder is emptied here and the
        // old zip removed below. A file of an earlier round would otherwise be packed again.
        fs::remove_all(work);
        fs::create_directories(work);
        for (const auto& [file, text] : files) {
            // A name may contain a folder, as in "PDF/甲-1.PDF", which has to exist before the file
            // is written.
            fs::create_directories(fs::path(work + "/" + file).parent_path());
            // The texts in CP932, anything else (PDF prints, drawing sets) as given.
            const bool isText = file.size() > 4 && (file.substr(file.size() - 4) == ".TXT" || file.substr(file.size() - 4) == ".txt");
            std::ofstream(work + "/" + file, std::ios::binary) << (isText ? text::toCp932(text) : text);
        }
        const std::string zip = this->dir.file("dest/" + name + ".zip");
        fs::remove(zip);
        archives::createZip(zip, archives::filesOf(work, "*.*"), dao::databasePassword());
        return zip;
    }

    // The card's command opens the dialog; `inside` works it.
    void run(const std::string& command, const std::string& zip, std::function<void(backup::SO_KAN_REST_Zip&)> inside,
             std::function<void()> answers = {}) {
        // The script sets the path, has the dialog list the file, notes the rows, hands over to
        // inside and then clicks button 4. Tests therefore do not close the dialog themselves.
        this->ui.onModal("SO_KAN_REST_Zip", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_KAN_REST_Zip&>(f);
            d.imText1[0].setText(zip);
            d.CSCmdBtn1[2].click();
            listed.clear();
            for (int r = 1; r <= d.grid().MaxRows(); ++r)
                if (!d.grid().rowHidden(r)) listed.push_back(d.grid().GetText(2, r) + "-" + d.grid().GetText(3, r));
            inside(d);
            d.CSCmdBtn1[4].click();
        });
        // Called after the script is queued and before the command runs. The messages must be
        // waiting by then, since they appear inside the command.
        if (answers) answers();
        this->card->SSActiveToolBars1.run(command);
    }

    std::vector<std::string> listed;
};

using SiblingGeneral = SiblingTest<SO_T01_1>;
using SiblingFactory = SiblingTest<SO_T02_1>;
using SiblingRental = SiblingTest<cases::ui::Qv_SO_S05>;

// A case of the general card with the items the figures name.
SiblingRecord generalCase(const std::string& tag, const std::string& name, double number) {
    // One set of values for every layout, placed by item name. Several of them must be translated
    // on the card: 借地権 is expected as 借地権単独, 市街化区域 as 市街化, 準防 as 準防火, and the -3 in F27 as the
    // text 低い with the number 3.
    SiblingRecord r(tag);
    r.text("K1", name).number("K2", number);
    r.number("B0", 1).text("B3", "鑑定太郎").text("B6", "港区南青山一丁目2番3").text("B11", "住宅地").text("B12", "借地権");
    r.text("B17", "Ｗ").text("B20", "令和").text("B22", "有").text("B23", "買進み").text("B25", "隣地");
    r.text("C5", "アスファルト").text("C21", "水道").text("C24", "特になし").text("C25", std::string(40, 'x'));
    r.text("D3", "ほぼ整形").text("D13", "市街化区域").text("D15", "高度地区").text("D17", "最高").text("D24", "準防");
    r.number("F8", 150.5).number("F9", 999).number("F10", 0.5).number("F11", 2000).number("F12", 300000).number("F13", 45000000);
    r.number("F14", 500);  // land and building: the total 2,500 the card computes again

    // F24, F25 and F26 are the year, month and day of the date that goes with the era in B20, so
    // this case is dated 令和 5, 4, 3.
    r.number("F17", 2500).number("F22", 2).number("F23", 0).number("F24", 5).number("F25", 4).number("F26", 3).number("F27", -3);
    r.number("G2", 0).number("G3", 850).number("H13", 20);
    return r;
}

}  // namespace

TEST_F(SiblingGeneral, OwnCasesOfEveryLayoutComeOntoTheGeneralCard) {
    struct Case {
        const char* tag;  // nullptr: the count first ("H10")
    } cases[] = {{nullptr}, {"H20"}, {"H31KO1"}};
    for (const Case& c : cases) {
        const std::string tag = c.tag ? c.tag : "H10";
        SCOPED_TRACE(tag);
        // Each layout starts without stored cases. Otherwise the keys of the round before would
        // satisfy the checks, or the same keys would already exist.
        fs::remove_all(dir.path() / "0007");
        fs::create_directories(dir.path() / "0007");
        QvGlobal::WriteIni("Calc", "Tochi", inFile("JireiOpt.ini"), "0");
        QvGlobal::WriteIni("Calc", "Tatemono", inFile("JireiOpt.ini"), "0");
        // The H10 file starts with the bare count, the others with the tag and then the count. The
        // count of 3 includes the national case, which is in the file although it is not offered.
        std::string text = (c.tag ? "\"" + tag + "\"," : std::string()) + "3\r\n";
        SiblingRecord national = generalCase(tag, "国", 2);
        national.text("B2", "国交").number("F4", 5);  // a national case number: not listed
        SiblingRecord later = generalCase(tag, "乙", 3);
        // H10 and H20 have no block M. Here M6 is the era, M21 the year and M20 the month, so the
        // date differs from 令和 5 on purpose and shows which of the two was used.
        if (c.tag && tag != "H20") later.text("M1", "-4").text("M6", "平成").number("M20", 6).number("M21", 30).number("M22", 15);
        // The national case stands in the middle, so a restore that mixed up visible rows and
        // records would bring back the wrong case.
        text += generalCase(tag, "甲", 1).line() + national.line() + later.line();
        const std::string zip = archive("T01", {{"T01.TXT", text}});
        run("ID_鑑定FD復元", zip, [&](backup::SO_KAN_REST_Zip& d) {
            EXPECT_EQ(d.lblTxtName.caption(), "T01.zip");
            // The national case keeps its row in the grid, out of sight, so that row numbers still
            // match record numbers.
            EXPECT_TRUE(d.grid().rowHidden(2));
            d.CSCmdBtn1[0].click();  // 全印 On: the hidden row stays unmarked
            EXPECT_EQ(d.grid().GetText(1, 2), "0");
            d.Check1[1].setValue(0);
            d.CSCmdBtn1[3].click();
        }, [&] { ui.answerMsgBox("2件データを復元しました。", forms::vbOK); });
        EXPECT_EQ(listed, (std::vector<std::string>{"甲-1", "乙-3"}));
        const std::string db = inFile("SO_T01.MDB");
        EXPECT_EQ(keysOf(db), (std::vector<std::string>{"甲-1", "乙-3"}));
        // Short forms for reading one stored text or number by its control number; the form can be
        // changed for numbers that sit on another sheet of the card.
        auto t = [&](const std::string& n, double no, int i) { return siblingStored(db, "文字テーブル", n, no, "SO_T01_1", i); };
        auto v = [&](const std::string& n, double no, int i, const char* form = "SO_T01_1") {
            return siblingStored(db, "実数テーブル", n, no, form, i);
        };
        EXPECT_EQ(t("甲", 1, 7), "木造2階建の敷地");
        EXPECT_EQ(t("甲", 1, 12), "低い");
        EXPECT_EQ(v("甲", 1, 12), "3");
        // 2.5 has to come out as 3, so halves are rounded up here; rounding to the even number
        // would give 2.
        EXPECT_EQ(v("甲", 1, 25, "SO_T01_2"), "3");  // 2,500 in thousands
        EXPECT_EQ(v("甲", 1, 17), "850");
        EXPECT_EQ(t("甲", 1, 24), "ｍ");
        EXPECT_EQ(t("甲", 1, 9), "借地権単独");
        EXPECT_EQ(t("甲", 1, 15), "有");
        EXPECT_EQ(t("甲", 1, 38), "無");
        EXPECT_EQ(t("甲", 1, 43), std::string(32, 'x'));  // the first 32 characters, held whole by a box of 30
        EXPECT_EQ(t("甲", 1, 46), "市街化");
        EXPECT_EQ(t("甲", 1, 48), "準防火");
        EXPECT_EQ(t("甲", 1, 49), "有");  // 高度地区 "最高"
        EXPECT_EQ(v("甲", 1, 24), "20");
        EXPECT_EQ(v("甲", 1, 10), "150");  // F8 - F10 with the area basis 1
        // The transaction date: B20 and F24-F26, or the contract date of block M where it has one.
        if (c.tag && tag != "H20") {
            EXPECT_EQ(t("乙", 3, 8), "平成");
            // Control 2 is the year and control 3 the month: M21 and M20, not F24 and F25.
            EXPECT_EQ(v("乙", 3, 2), "30");
            EXPECT_EQ(v("乙", 3, 3), "6");
            EXPECT_EQ(t("乙", 3, 94), "-4");
        } else {
            EXPECT_EQ(t("乙", 3, 8), "令和");
            EXPECT_EQ(v("乙", 3, 2), "5");
            EXPECT_EQ(t("乙", 3, 2), "");  // 所在 only from the newer layouts
        }
        EXPECT_EQ(t("甲", 1, 8), "令和");
    }
}

// The rows in between must be read and passed over. If an unticked record were not consumed, row 2
// would bring back the case of row 1.
TEST_F(SiblingGeneral, RowsTwoAndFourOfFiveAreRestoredWhileEveryRecordIsRead) {
    std::string text = "\"H31KO1\",5\r\n";
    for (int i = 1; i <= 5; ++i) text += generalCase("H31KO1", "事例" + std::to_string(i), i).line();
    const std::string zip = archive("T01", {{"T01.TXT", text}});
    run("ID_鑑定FD復元", zip, [&](backup::SO_KAN_REST_Zip& d) {
        d.Check1[1].setValue(0);
        for (int r : {2, 4}) d.grid().SetText(1, r, "1");
        d.CSCmdBtn1[3].click();
    }, [&] { ui.answerMsgBox("2件データを復元しました。", forms::vbOK); });
    EXPECT_EQ(keysOf(inFile("SO_T01.MDB")), (std::vector<std::string>{"事例2-2", "事例4-4"}));
}

// The length is checked twice, while listing and again while restoring, and this test reaches both
// checks.
TEST_F(SiblingGeneral, ARecordOfAnotherLengthStopsTheRunAndNothingOfItIsSaved) {
    // Record 2 is one item short: it is named, record 1 stays restored, nothing of 2 or 3 is saved.
    const std::string text = "\"H31KO1\",3\r\n" + generalCase("H31KO1", "甲", 1).line() + generalCase("H31KO1", "乙", 2).line(1) +
                             generalCase("H31KO1", "丙", 3).line();
    const std::string zip = archive("T01", {{"T01.TXT", text}});
    // The listing reads every record whole: the file is refused there already.
    run("ID_鑑定FD復元", zip, [&](backup::SO_KAN_REST_Zip& d) { EXPECT_FALSE(d.grid().visible()); },
        [&] { ui.answerMsgBox("2件目のデータ：項目の数が正しくありません", forms::vbOK); });
    // A file refused while listing must not even create the card's database.
    EXPECT_FALSE(fs::exists(inFile("SO_T01.MDB")));
    // The file replaced behind a listing: the run stops at record 2 and keeps record 1.
    const std::string good = "\"H31KO1\",3\r\n" + generalCase("H31KO1", "甲", 1).line() + generalCase("H31KO1", "乙", 2).line() +
                             generalCase("H31KO1", "丙", 3).line();
    const std::string zip2 = archive("T01", {{"T01.TXT", good}});
    run("ID_鑑定FD復元", zip2, [&](backup::SO_KAN_REST_Zip& d) {
        // Overwrites the unpacked text in the dialog's work folder after the listing has accepted
        // the good one. Only in this way does the restore itself meet the short record.
        std::ofstream(d.workFolder() + "/T01.TXT", std::ios::binary) << text::toCp932(text);
        d.Check1[1].setValue(0);
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
    }, [&] { ui.answerMsgBox("復元を途中で中止しました。\r\n2件目のデータ：", forms::vbOK); });
    EXPECT_EQ(keysOf(inFile("SO_T01.MDB")), (std::vector<std::string>{"甲-1"}));
}

// The archive is packed under another password than the one of the database. The user must be told
// this reason, and no list may appear.
TEST_F(SiblingGeneral, AnArchiveOfAnotherInstallationSaysWhy) {
    const std::string work = dir.file("pack/foreign");
    fs::create_directories(work);
    // The content hardly matters, because the archive cannot be opened far enough to read it.
    std::ofstream(work + "/T01.TXT") << "\"H31KO1\",0\r\n";
    const std::string zip = dir.file("dest/T01.zip");
    archives::createZip(zip, archives::filesOf(work, "*.*"), "another-installation");
    run("ID_鑑定FD復元", zip, [&](backup::SO_KAN_REST_Zip& d) { EXPECT_FALSE(d.grid().visible()); },
        [&] { ui.answerMsgBox("この環境のパスワードで作成されたファイルではないか", forms::vbOK); });
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SiblingGeneral, DrawingsAllocationSheetsAndPdfsComeWithTheCases) {
    // The sibling's drawing set: its own kind label in the dump, this system's on restore.
    const std::string maps = dir.file("pack/maps");
    fs::create_directories(maps);
    // The dump has its own header with tag and count, then one line per drawing with the kind
    // label, the case key and the picture file. The label is the sibling's and must be exchanged
    // on restore.
    std::ofstream(maps + "/SO_MAP.txt", std::ios::binary)
        << text::toCp932("\"H31\",2\r\n\"取引(宅地・見込地)\",\"甲\",1,0,\"k1.bmp\",\"\",\r\n\"取引(宅地・見込地)\",\"乙\",2,0,\"k2.bmp\",\"\",\r\n");
    std::ofstream(maps + "/k1.bmp") << "drawing 1";
    std::ofstream(maps + "/k2.bmp") << "drawing 2";
    const std::string setFolder = dir.file("pack/set");
    fs::create_directories(setFolder);
    // Packs the folder the way a drawing backup is stored, and the resulting files are added to
    // the archive below.
    ASSERT_TRUE(SO_TXT_COPY::PackLzhBackup(maps, setFolder, "Qv_KAN_MAPT01_Bk"));
    // An allocation sheet of the later layout for each case.
    core::ClsTextFile companion;
    const std::string sheetsPath = dir.file("pack/T01_DENTAKU.TXT");
    ASSERT_TRUE(companion.WriteOpenText(sheetsPath, true));
    companion.FileWriteNonObj(core::RecordValue::text("H31KO1"), false);
    companion.FileWriteNonObj(core::RecordValue::number(2), true);
    for (int i = 1; i <= 2; ++i) {
        cases::allocation::Sheet s;
        cases::allocation::ClearSheet(s);
        s.remark = "配分" + std::to_string(i);
        ASSERT_TRUE(cases::allocation::SAVE_SO_DENTAKU_TXT(s, {i == 1 ? "甲" : "乙", double(i)}, companion));
    }
    // Closed before it is read back for the archive, so that nothing is still waiting in a buffer.
    ASSERT_TRUE(companion.CloseText());
    const std::string text =
        "\"H31KO1\",2\r\n" + generalCase("H31KO1", "甲", 1).line() + generalCase("H31KO1", "乙", 2).line();
    // The sheets were written in CP932 and are turned back to UTF-8 here, because archive converts
    // each text file to CP932 itself. Without this they would be converted twice.
    std::map<std::string, std::string> files = {{"T01.TXT", text},
                                                {"T01_DENTAKU.TXT", text::fromCp932(siblingFile(sheetsPath))},
                                                {"PDF/甲-1.PDF", "%PDF-1.4 甲"}};
    // The files of the drawing set go in by their bare names, at the top level beside T01.TXT.
    for (const auto& e : fs::directory_iterator(setFolder)) files[e.path().filename().string()] = siblingFile(e.path().string());
    const std::string zip = archive("QvZip_取引宅地202401011200", files);
    // The PDF folder already holds a file of the user's: it stays.
    fs::create_directories(dir.file("dest/QvZip_取引宅地202401011200/PDF"));
    std::ofstream(dir.file("dest/QvZip_取引宅地202401011200/keep.txt")) << "mine";
    run("ID_BrontalZip読込", zip, [&](backup::SO_KAN_REST_Zip& d) {
        // The twelve digits of the time stamp are left out of the name that the dialog shows.
        EXPECT_EQ(d.lblTxtName.caption(), "QvZip_取引宅地.zip");
        // Both boxes are switched on here, where the archive holds more than the case text. The
        // tests that pack just the text switch Check1(1) off.
        d.Check1[1].setValue(1);
        d.Check1[2].setValue(1);
        // Ticks 甲 alone, so the drawing and the sheet of 乙, which are in the same archive, must
        // stay out.
        d.grid().SetText(1, 1, "1");
        d.CSCmdBtn1[3].click();
    }, [&] { ui.answerMsgBox("1件データを復元しました。\r\n\r\nPDFファイルは[", forms::vbOK); });
    // Drawings of the restored row only, under this system's kind.
    auto rs = dao::Database::open(inFile("SO_MAP.MDB")).openRecordset("SELECT 事例区分, 管理番号, 位置図 FROM 図形１");
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) rows.push_back(rs[0].toText() + "|" + rs[1].toText() + "|" + rs[2].toText());
    // The label has changed from 取引(宅地・見込地) to 取引事例(一般の標準地), and the second column holds the case
    // name, not a number.
    EXPECT_EQ(rows, (std::vector<std::string>{"取引事例(一般の標準地)|甲|k1.bmp"}));
    EXPECT_EQ(siblingFile(inFile("k1.bmp")), "drawing 1");
    // The picture file is left out together with its row, not just the row.
    EXPECT_FALSE(fs::exists(inFile("k2.bmp")));
    cases::allocation::Sheet sheet;
    ASSERT_TRUE(cases::allocation::DATA_GET(sheet, inFile("SO_T01_DENTAKU.MDB"), {"甲", 1}, 11));
    EXPECT_EQ(sheet.remark, "配分1");
    // The PDF joins a folder that was there before, and the check on the next line shows that the
    // folder was not replaced.
    EXPECT_TRUE(fs::exists(dir.file("dest/QvZip_取引宅地202401011200/PDF/甲-1.PDF")));
    EXPECT_EQ(siblingFile(dir.file("dest/QvZip_取引宅地202401011200/keep.txt")), "mine");
}

TEST_F(SiblingGeneral, AKeptCaseIsCountedApart) {
    const std::string text = "\"H31KO1\",1\r\n" + generalCase("H31KO1", "甲", 1).line();
    const std::string zip = archive("T01", {{"T01.TXT", text}});
    // Restores the same archive once per call. A button of -1 means that no question about an
    // existing case is expected; otherwise it is the button to click in msg1.
    auto restoreWith = [&](int button, const std::string& message) {
        run("ID_鑑定FD復元", zip, [&](backup::SO_KAN_REST_Zip& d) {
            d.Check1[1].setValue(0);
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[3].click();
        }, [&] {
            if (button >= 0) ui.onModal("msg1", [button](forms::Form& f) { static_cast<msg1&>(f).Command1[button].click(); });
            ui.answerMsgBox(message, forms::vbOK);
        });
        // Compared in full, because the queued answer also accepts a message of which it is just a
        // part; an added line about kept cases would go unnoticed in the first run.
        EXPECT_EQ(ui.lastMessage(), message);
    };
    restoreWith(-1, "1件データを復元しました。");
    // 甲-1 is stored by now, so the question comes up. Button 1 keeps the stored case, which is
    // counted as kept and not as restored.
    restoreWith(1, "0件データを復元しました。\r\n1件は既にあるデータをそのまま残しました。");
}

TEST_F(SiblingFactory, TheLargeFactoryCardTakesTheTransactionFile) {
    // The same T01.TXT as for the general card. The card that runs the command decides where the
    // case goes, here SO_T02.MDB with its own control numbers: the place name is text 37.
    const std::string text = "\"H31KO1\",1\r\n" + generalCase("H31KO1", "工", 1).text("C0", "工場").line();
    const std::string zip = archive("T01", {{"T01.TXT", text}});
    run("ID_鑑定FD復元", zip, [&](backup::SO_KAN_REST_Zip& d) {
        d.Check1[1].setValue(0);
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
    }, [&] { ui.answerMsgBox("1件データを復元しました。", forms::vbOK); });
    const std::string db = inFile("SO_T02.MDB");
    EXPECT_EQ(keysOf(db), (std::vector<std::string>{"工-1"}));
    EXPECT_EQ(siblingStored(db, "文字テーブル", "工", 1, "SO_T02_1", 7), "工場");
    EXPECT_EQ(siblingStored(db, "文字テーブル", "工", 1, "SO_T02_1", 37), "港区南青山一丁目2番3");
}

namespace {

// A rental record: 所在地番 with its lot number, 事例区分 9 where the tag has it.
std::string rentalLine(const std::string& tag, const std::string& name, double number, int items) {
    // Places in v count from 0, and a place that is not set below holds the number 0. items must
    // come from siblingRentalItems for the same tag, since the writes below are not checked
    // against the length.
    std::vector<std::string> v(static_cast<std::size_t>(items), "0");
    v[0] = "\"" + name + "\"";
    v[1] = std::to_string(static_cast<int>(number));
    // Makes places 2 to 30 empty texts first; the lines after it fill in the few that the tests
    // look at.
    for (int i = 2; i <= 30; ++i) v[static_cast<std::size_t>(i)] = "\"\"";
    v[3] = "\"事例" + name + "\"";
    v[8] = "\"107\"";
    v[9] = "\"港区南青山一丁目2番3号\"";
    v[19] = "\"住宅\"";
    // The blanks around the word are intended, as part of the data that the restore has to cope
    // with.
    v[25] = "\" 有 \"";
    // The tags H10 to H19 have 20 texts in the second run and the others 21, which moves all that
    // follows by one place.
    const bool short20 = tag >= "H10" && tag <= "H19";
    const std::size_t texts2 = 31, count2 = short20 ? 20 : 21;
    for (std::size_t i = texts2; i < texts2 + count2; ++i) v[i] = "\"\"";
    const std::size_t afterTexts = texts2 + count2;
    // Four runs of numbers, 77 places in all, lie between the texts and the flags. For H31 the
    // texts end at 52, so the flags start at 129.
    const std::size_t flags = afterTexts + 25 + 23 + 6 + 23;
    for (std::size_t i = flags; i < flags + 3; ++i) v[i] = "\"0\"";
    // These four layouts end before the class item. For H20, cls would be 129 + 26 = 155, but the
    // record has 155 items, so the last place is 154. For H31 the same place lies inside its 178
    // items.
    if (!(tag == "H10" || tag == "H11" || tag == "H16" || tag == "H20")) {
        const std::size_t cls = flags + 3 + 3 + 20;
        v[cls] = "9";
        for (std::size_t i = cls + 1; i <= cls + 7; ++i) v[i] = "\"オートロック\"";
    }
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) out += (i ? "," : "") + v[i];
    return out + "\r\n";
}

}  // namespace

TEST_F(SiblingRental, RentalCasesOfEveryLayoutComeOntoTheRentalCard) {
    for (const std::string tag : {"H19", "H31", "KO2022"}) {
        SCOPED_TRACE(tag);
        fs::remove_all(dir.path() / "0007");
        fs::create_directories(dir.path() / "0007");
        const int items = backup::siblingRentalItems(tag);
        // The literal lengths keep the test independent of the function that also builds the
        // records; a wrong length would otherwise agree with itself.
        EXPECT_EQ(items, tag == "H19" ? 176 : tag == "H31" ? 178 : 180);
        const std::string text = "\"" + tag + "\",2\r\n" + rentalLine(tag, "賃A", 1, items) + rentalLine(tag, "賃B", 2, items);
        const std::string zip = archive("S05", {{"S05.TXT", text}});
        run("ID_BrontalシステムのＦＤ復元", zip, [&](backup::SO_KAN_REST_Zip& d) {
            // Column 4 shows the item at place 19 of the record and column 5 the one at place 3.
            EXPECT_EQ(d.grid().GetText(4, 1), "住宅");
            EXPECT_EQ(d.grid().GetText(5, 1), "事例賃A");
            d.Check1[1].setValue(0);
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[3].click();
        }, [&] {
            // The question comes before the result message. Yes cuts the lot number, so
            // 港区南青山一丁目2番3号 is stored as 港区南青山一丁目.
            ui.answerMsgBox("所在の番地は自動的にカットしてもよろしいですか？", forms::vbYes);
            ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
        });
        EXPECT_EQ(listed, (std::vector<std::string>{"賃A-1", "賃B-2"}));
        const std::string db = inFile("SO_S05.MDB");
        auto rs = dao::Database::open(db).openRecordset("SELECT 所在地番, 事例区分公開 FROM 賃貸事例１ WHERE 管理１ = '賃A'");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs[0].toText(), "港区南青山一丁目");
        if (tag != "H19") EXPECT_EQ(rs[1].toDouble(), 9);
    }
}

TEST_F(SiblingRental, AStoredRentalCaseIsOverwrittenOnlyWhenTheUserSaysSo) {
    const int items = backup::siblingRentalItems("H31");
    const std::string zip = archive("S05", {{"S05.TXT", "\"H31\",1\r\n" + rentalLine("H31", "賃A", 1, items)}});
    // question queues what is to happen when the case already exists. It is empty for the first
    // run, where no such dialog may open, and the lot number question is answered with No in both
    // runs.
    auto restore = [&](std::function<void()> question, const std::string& message) {
        run("ID_BrontalシステムのＦＤ復元", zip, [&](backup::SO_KAN_REST_Zip& d) {
            d.Check1[1].setValue(0);
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[3].click();
        }, [&] {
            ui.answerMsgBox("所在の番地は自動的にカットしてもよろしいですか？", forms::vbNo);
            if (question) question();
            ui.answerMsgBox(message, forms::vbOK);
        });
    };
    restore({}, "1件データを復元しました。");
    // Changed on the card since, then the backup again: 無視 keeps what the user changed.
    auto db = dao::Database::open(inFile("SO_S05.MDB"));
    // Changes the row directly in the database to act as the user's later edit. Had the second
    // restore overwritten the case, this text would be gone.
    db.execute("UPDATE 賃貸事例１ SET 所在地番 = '直した所在' WHERE 管理１ = '賃A'");
    restore([&] { ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[1].click(); }); },
            "0件データを復元しました。\r\n1件は既にあるデータをそのまま残しました。");
    // Opened again after the restore, so the check reads what is stored now.
    auto rs = dao::Database::open(inFile("SO_S05.MDB")).openRecordset("SELECT 所在地番 FROM 賃貸事例１ WHERE 管理１ = '賃A'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toText(), "直した所在");
}

// The lengths are written out as numbers, apart from blocksOf above. They do not simply grow with
// the tag: a rental record has 176 items for H19 but 155 for H20, so the tags cannot be put in one
// rising order.
TEST(SiblingRecords, RecordLengthsByTag) {
    const std::pair<const char*, int> t[] = {{"H10", 385}, {"H11", 390}, {"H16", 393}, {"H20", 415},
                                             {"H24固定", 463}, {"H30KO", 464}, {"H31KO1", 464}, {"KO2022", 464}};
    for (const auto& [tag, n] : t) EXPECT_EQ(backup::siblingTransactionItems(tag), n) << tag;
    const std::pair<const char*, int> s[] = {{"H11", 154}, {"H16", 154}, {"H19", 176}, {"H20", 155}, {"H23", 175},
                                             {"H23KO", 175}, {"H25", 177}, {"H30KO", 178}, {"KO2022", 180}};
    for (const auto& [tag, n] : s) EXPECT_EQ(backup::siblingRentalItems(tag), n) << tag;
    // A file that starts with a number has no tag, and H10 counts as untagged too, which is why
    // the H10 case above writes the bare count. Tags start with H11.
    EXPECT_FALSE(backup::siblingTransactionTagged("3"));
    EXPECT_FALSE(backup::siblingTransactionTagged("H10"));
    EXPECT_TRUE(backup::siblingTransactionTagged("H11"));
}

// A count the first record cannot hold (too large, negative, a fraction, letters) stops the listing
// with the file's name; it never lists nothing in silence.
TEST_F(SiblingGeneral, ACountItCannotHoldIsRefusedNamingTheFile) {
    for (const std::string count : {"1e30", "-1", "2.5", "abc", "99999999999"}) {
        SCOPED_TRACE(count);
        // The record itself is complete, so the count is the one thing that can be refused.
        const std::string text = "\"H31KO1\"," + count + "\r\n" + generalCase("H31KO1", "甲", 1).line();
        run("ID_鑑定FD復元", archive("T01", {{"T01.TXT", text}}), [&](backup::SO_KAN_REST_Zip& d) { EXPECT_FALSE(d.grid().visible()); },
            [&] { ui.answerMsgBox("「T01.TXT」の件数（" + count + "）が正しくありません。", forms::vbOK); });
        // Shows that the message really appeared: an answer that was never used would still be
        // waiting.
        EXPECT_TRUE(ui.pending().empty());
    }
}

// The rental file goes through the same check on its count, and the message names S05.TXT.
TEST_F(SiblingRental, ACountItCannotHoldIsRefusedNamingTheFile) {
    const int items = backup::siblingRentalItems("H31");
    for (const std::string count : {"1e30", "-3"}) {
        SCOPED_TRACE(count);
        const std::string zip = archive("S05", {{"S05.TXT", "\"H31\"," + count + "\r\n" + rentalLine("H31", "賃A", 1, items)}});
        run("ID_BrontalシステムのＦＤ復元", zip, [&](backup::SO_KAN_REST_Zip&) {},
            [&] { ui.answerMsgBox("「S05.TXT」の件数（" + count + "）が正しくありません。", forms::vbOK); });
        EXPECT_TRUE(ui.pending().empty());
    }
}

// A rental text longer than its field (a postal code with its hyphen, 8 of the field's 7): the case
// is restored without it, the run goes on, and the record and field are named.
TEST_F(SiblingRental, ATextLongerThanItsFieldIsLeftOutAndTheRecordNamed) {
    const int items = backup::siblingRentalItems("H31");
    std::string second = rentalLine("H31", "賃B", 2, items);
    // Five characters are replaced, the three digits and both quotes. This is done on record 2
    // before the lines are joined, so the records on either side keep their 107.
    second.replace(second.find("\"107\""), 5, "\"107-0062\"");
    const std::string zip = archive("S05", {{"S05.TXT", "\"H31\",3\r\n" + rentalLine("H31", "賃A", 1, items) + second +
                                                           rentalLine("H31", "賃C", 3, items)}});
    run("ID_BrontalシステムのＦＤ復元", zip, [&](backup::SO_KAN_REST_Zip& d) {
        d.Check1[1].setValue(0);
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
    }, [&] {
        ui.answerMsgBox("所在の番地は自動的にカットしてもよろしいですか？", forms::vbNo);
        // All three cases count as restored, including the one that lost a text. The note about it
        // is in the same message, which is read below.
        ui.answerMsgBox("3件データを復元しました。", forms::vbOK);
    });
    const std::string message = ui.lastMessage();
    EXPECT_NE(message.find("2件目（賃B－2）の郵便番号"), std::string::npos) << message;
    // The records that fitted must not be named, so the user is sent just to the one that needs
    // attention.
    EXPECT_EQ(message.find("賃A"), std::string::npos) << message;
    auto db = dao::Database::open(inFile("SO_S05.MDB"));
    auto rs = db.openRecordset("SELECT 管理１, 郵便番号, 住居表示 FROM 賃貸事例１ ORDER BY 管理１");
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) rows.push_back(rs[0].toText() + ":" + (rs[1].isNull() ? "" : rs[1].toText()));
    // 賃B is there with an empty postal code. The text was left out whole and not cut to seven
    // characters, and 賃C after it shows that the run went on.
    EXPECT_EQ(rows, (std::vector<std::string>{"賃A:107", "賃B:", "賃C:107"}));
}
