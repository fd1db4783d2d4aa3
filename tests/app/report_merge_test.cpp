// The report merge of the file list: the ticked lands of one valuation file with their survey
// sheet, registry row and the pages of their series, into another file; a failure changes nothing.
#include "app/backup/SO_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/headless.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "store/title_page.h"
#include "upgrade/data_upgrades.h"
#include "support/disk_full.h"
#include "support/fault_run.h"
#include "support/folder_state.h"
#include "support/shared_folder.h"
#include "support/store_dump.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

class ReportMerge : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.file("SOUZO");
        f.MasterFolder = dir.file("MST");
        fs::create_directories(dir.path() / "SOUZO/0003");
        fs::create_directories(dir.path() / "MST");
        core::openFile().CurrentFileNumber = 3;
    }
    void TearDown() override { core::resetContext(); }

    std::string db(int row, const std::string& name) {
        char folder[8];
        std::snprintf(folder, sizeof folder, "%04d", row);
        return dir.file(std::string("SOUZO/") + folder + "/" + name + ".MDB");
    }
    dao::Database openOrCreate(int row, const std::string& name) {
        const std::string path = db(row, name);
        fs::create_directories(fs::path(path).parent_path());
        if (fs::exists(path)) return dao::Database::open(path);
        if (name == "SO_01") return SOU_SOUZO::CreateSO01Database(path);
        return name == "SO_02" ? SOU_SOUZO::CreateSO02Database(path) : SOU_SOUZO::CreatePageDatabase(name, path);
    }
    void land(int row, double seq, const std::string& number, int kind, const std::string& address) {
        auto d = openOrCreate(row, "SO_02");
        d.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, 1)", {seq, number, kind});
        d.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)", {number, address});
        d.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, 123.45)", {number});
    }
    void value(int row, const std::string& page, const std::string& number, int index, const dao::Variant& v) {
        auto d = openOrCreate(row, page);
        auto head = d.openRecordset("SELECT 1 FROM 主テーブル WHERE 標準地番号 = ?", {number});
        if (head.Eof()) d.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {number});
        d.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {number, index, v});
    }
    // The values of a land in a page database ("index=value"), empty when the file is missing.
    std::set<std::string> values(int row, const std::string& page, const std::string& number) {
        std::set<std::string> out;
        if (!fs::exists(db(row, page))) return out;
        auto rs = dao::Database::open(db(row, page)).openRecordset("SELECT 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ?", {number});
        for (; !rs.Eof(); rs.MoveNext()) out.insert(rs[0].toText() + "=" + rs[1].toText());
        return out;
    }
    void merge(int target, const std::vector<int>& ticks, std::function<void(SO_import&)> check = {},
               std::function<void()> answers = {}) {
        ui.onModal("SO_import", [&](forms::Form& f) {
            auto& d = static_cast<SO_import&>(f);
            EXPECT_EQ(d.ImNumber1[0].value(), 3);
            d.ImNumber1[1].setValue(target);
            d.CSCmdBtn1[9].click();
            listed.clear();
            for (int r = 1; r <= d.vaSpread1.MaxRows(); ++r)
                listed.push_back(d.vaSpread1.GetText(2, r) + "|" + d.vaSpread1.GetText(3, r) + "|" + d.vaSpread1.GetText(4, r) +
                                 "|" + d.vaSpread1.GetText(5, r));
            for (int r : ticks) d.vaSpread1.SetText(1, r, "1");
            d.CSCmdBtn1[2].click();
            if (check) check(d);
            d.CSCmdBtn1[3].click();
        });
        // A merge that went through says so once it is done.
        if (answers) answers();
        else ui.answerMsgBox("行目に結合しました。", forms::vbOK);
        SO_import dialog;
        dialog.Disp(3);
        if (dialog.isLoaded()) dialog.Unload();
    }

    TempDir dir;
    forms::HeadlessUi ui;
    std::vector<std::string> listed;
};

}  // namespace

TEST_F(ReportMerge, EachLandTakesItsSheetRegistryAndTheSeriesOfItsKind) {
    land(3, 1, "住'1", 1, "南青山1丁目");
    land(3, 2, "大1", 4, "工場町");
    land(3, 3, "ゴ1", 6, "高原");
    land(3, 4, "無1", 0, "どこか");
    for (const char* page : {"SO_H1", "SO_03", "SO_16", "SO_17"}) value(3, page, "住'1", 5, 11.0);
    for (const char* page : {"SO_H4", "SO_03", "SO_17", "SO_31"}) value(3, page, "大1", 5, 22.0);
    for (const char* page : {"SO_H5", "SO_32", "SO_39", "SO_16"}) value(3, page, "ゴ1", 5, 33.0);
    merge(7, {1, 2, 3, 4}, [](SO_import& d) { EXPECT_EQ(d.ImText2[1].text(), "処理は終了しました。"); });
    EXPECT_EQ(listed, (std::vector<std::string>{"1|住'1|住宅地|南青山1丁目", "2|大1|大工場|工場町", "3|ゴ1|ゴルフ|高原",
                                                "4|無1||どこか"}));
    // The merge ends with a message that counts what it merged and names what it left out.
    EXPECT_EQ(ui.lastMessage(), "3件の宅地を7行目に結合しました。\r\n\r\n区分がないため、次の宅地は結合していません。\r\n無1");
    // A residential land: SO_H1, SO_02 and SO_03 ... SO_16 only.
    EXPECT_EQ(values(7, "SO_H1", "住'1"), (std::set<std::string>{"5=11"}));
    EXPECT_EQ(values(7, "SO_16", "住'1"), (std::set<std::string>{"5=11"}));
    EXPECT_TRUE(values(7, "SO_17", "住'1").empty());
    // A large factory: SO_H4 and SO_17 ... SO_31, not the residential pages.
    EXPECT_EQ(values(7, "SO_31", "大1"), (std::set<std::string>{"5=22"}));
    EXPECT_TRUE(values(7, "SO_03", "大1").empty());
    // A golf land: SO_H5 and SO_32 ... SO_39.
    EXPECT_EQ(values(7, "SO_39", "ゴ1"), (std::set<std::string>{"5=33"}));
    EXPECT_TRUE(values(7, "SO_16", "ゴ1").empty());
    // The registry rows of the three; nothing of the land without a kind word.
    auto rs = dao::Database::open(db(7, "SO_02")).openRecordset("SELECT 標準地番号 FROM 主テーブル ORDER BY 整理番号");
    std::vector<std::string> lands;
    for (; !rs.Eof(); rs.MoveNext()) lands.push_back(rs[0].toText());
    EXPECT_EQ(lands, (std::vector<std::string>{"住'1", "大1", "ゴ1"}));
    EXPECT_EQ(values(7, "SO_02", "住'1"), (std::set<std::string>{"1=123.45"}));
    // No work folder is left in the target.
    for (const auto& e : fs::directory_iterator(dir.path() / "SOUZO/0007")) EXPECT_TRUE(e.is_regular_file()) << e.path();
}

TEST_F(ReportMerge, AMergedLandReplacesTheTargetsOwnRowsAndOtherLandsStay) {
    land(3, 1, "住1", 1, "新しい所在");
    value(3, "SO_H1", "住1", 5, 1.0);
    land(8, 9, "住1", 1, "古い所在");
    value(8, "SO_H1", "住1", 5, 100.0);
    value(8, "SO_H1", "住1", 6, 200.0);  // a value of the target's older land, not in the source
    land(8, 2, "別", 1, "別の所在");
    value(8, "SO_H1", "別", 5, 7.0);
    merge(8, {1});
    EXPECT_EQ(values(8, "SO_H1", "住1"), (std::set<std::string>{"5=1"}));
    EXPECT_EQ(values(8, "SO_H1", "別"), (std::set<std::string>{"5=7"}));
    auto rs = dao::Database::open(db(8, "SO_02")).openRecordset("SELECT 整理番号 FROM 主テーブル WHERE 標準地番号 = '住1'");
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(rs[0].toDouble(), 1);
}

TEST_F(ReportMerge, AFailureHalfwayLeavesTheTargetAsItWas) {
    land(3, 1, "住1", 1, "所在");
    for (const char* page : {"SO_H1", "SO_03", "SO_04"}) value(3, page, "住1", 5, 1.0);
    land(8, 1, "住1", 1, "古い所在");
    value(8, "SO_H1", "住1", 5, 100.0);
    // A page database of the target that cannot be opened.
    testing_support::writeFile(db(8, "SO_04"), std::string(4096, 'x'));
    merge(8, {1}, {}, [&] { ui.answerMsgBox("結合できませんでした。結合先は元のままです。", forms::vbOK); });
    EXPECT_EQ(values(8, "SO_H1", "住1"), (std::set<std::string>{"5=100"}));
    EXPECT_FALSE(fs::exists(db(8, "SO_03")));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(ReportMerge, RowsAreCheckedBeforeAnythingIsListed) {
    ui.onModal("SO_import", [&](forms::Form& f) {
        auto& d = static_cast<SO_import&>(f);
        d.ImNumber1[1].setValue(3);
        d.CSCmdBtn1[9].click();
        d.ImNumber1[1].setValue(0);
        d.CSCmdBtn1[9].click();
        d.ImNumber1[1].setValue(5);
        d.CSCmdBtn1[9].click();
        EXPECT_EQ(d.vaSpread1.MaxRows(), 0);
        d.CSCmdBtn1[3].click();
    });
    ui.answerMsgBox("選択された行は同じです。", forms::vbOK);
    ui.answerMsgBox("結合先を入力してください。", forms::vbOK);
    ui.answerMsgBox("3行目に宅地が存在しません", forms::vbOK);
    SO_import dialog;
    dialog.Disp(3);
    EXPECT_TRUE(ui.pending().empty());
}

// Into a target that has the land: each value arrives as the source stores it, and a page whose source
// lacks the land's head row keeps the target's head row while its values are the source's.
TEST_F(ReportMerge, ValuesArriveAsStoredAndAPageWithoutASourceHeadRowKeepsTheTargets) {
    land(3, 1, "住1", 1, "所在");
    value(3, "SO_H1", "住1", 5, 1.25);
    openOrCreate(3, "SO_03").execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('住1', 1, 7, 3)");
    land(8, 1, "住1", 1, "古い所在");
    value(8, "SO_H1", "住1", 5, 100.0);
    value(8, "SO_03", "住1", 7, 70.0);
    value(8, "SO_03", "住1", 8, 80.0);
    merge(8, {1});
    auto stored = [&](const std::string& page) {
        std::vector<std::string> out;
        auto rs = dao::Database::open(db(8, page))
                      .openRecordset("SELECT 値番号 || ':' || typeof(値) || ':' || quote(値) FROM 実数テーブル WHERE 標準地番号 = '住1' "
                                     "ORDER BY 値番号");
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].toText());
        return out;
    };
    EXPECT_EQ(stored("SO_H1"), (std::vector<std::string>{"5.0:real:1.25"}));
    EXPECT_EQ(stored("SO_03"), (std::vector<std::string>{"7.0:real:3.0"}));
    auto head = dao::Database::open(db(8, "SO_03")).openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 標準地番号 = '住1'");
    EXPECT_EQ(head[0].toInt(), 1);
}

// More lands than one pass over a page table takes: every ticked land brings its own rows in their
// stored order (also rows stored under a full-width spelling of its number), an unticked one none,
// and a land ticked into a target that already holds it has only the source's rows.
TEST_F(ReportMerge, ManyLandsBringTheirOwnRowsInStoredOrderAndUntickedOnesNone) {
    const int lands = 620;
    {
        auto registry = openOrCreate(3, "SO_02");
        auto sheet = openOrCreate(3, "SO_H1");
        registry.beginTrans();
        sheet.beginTrans();
        for (int i = 1; i <= lands; ++i) {
            const std::string number = "A" + std::to_string(i);
            registry.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, 1, 1)", {double(i), number});
            sheet.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {number});
            // Stored out of key order: the copy keeps the order they were stored in.
            const std::string stored = i == 7 ? "Ａ７" : number;
            for (int index : {9, 2, 5})
                sheet.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {stored, index, i * 10.0 + index});
        }
        registry.commitTrans();
        sheet.commitTrans();
    }
    land(8, 1, "A3", 1, "古い所在");
    value(8, "SO_H1", "A3", 4, 4.0);
    std::vector<int> ticks;
    for (int r = 1; r <= lands; ++r)
        if (r != 2 && r != 600) ticks.push_back(r);
    merge(8, ticks, [](SO_import& d) { EXPECT_EQ(d.ImText2[1].text(), "処理は終了しました。"); });
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(lands));

    auto order = [&](const std::string& number) {
        std::vector<std::string> out;
        auto rs = dao::Database::open(db(8, "SO_H1"))
                      .openRecordset("SELECT 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ? ORDER BY rowid", {number});
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].toText() + "=" + rs[1].toText());
        return out;
    };
    EXPECT_EQ(order("A1"), (std::vector<std::string>{"9=19", "2=12", "5=15"}));
    EXPECT_EQ(order("A3"), (std::vector<std::string>{"9=39", "2=32", "5=35"})) << "the target's own row 4 goes";
    EXPECT_EQ(order("A7"), (std::vector<std::string>{"9=79", "2=72", "5=75"}));
    EXPECT_EQ(order("A620"), (std::vector<std::string>{"9=6209", "2=6202", "5=6205"}));
    EXPECT_TRUE(order("A2").empty());
    EXPECT_TRUE(order("A600").empty());
    auto count = dao::Database::open(db(8, "SO_H1")).openRecordset("SELECT COUNT(*) FROM 実数テーブル");
    EXPECT_EQ(count[0].toInt(), 3 * (lands - 2));
}

// On a disk that fills up at several points (the merged rows' room, the work copies' room) the merge
// says why and leaves both files as they were.
TEST_F(ReportMerge, AFullDiskLeavesBothFilesAsTheyWereAndSaysWhy) {
    for (int i = 1; i <= 30; ++i) {
        const std::string n = "住" + std::to_string(i);
        land(3, i, n, 1, "所在" + std::to_string(i));
        for (const char* page : {"SO_H1", "SO_03"})
            for (int k = 1; k <= 40; ++k) value(3, page, n, k, 1000.5 + k);
    }
    land(8, 1, "既存", 1, "古い所在");
    value(8, "SO_H1", "既存", 5, 100.0);
    // Both files brought up to date first (the merge does it on its way, with its own message).
    KELMAR::UpgradeDataFolder(3);
    KELMAR::UpgradeDataFolder(8);
    auto bytesOf = [&](int row) {
        std::map<std::string, std::string> out;
        char folder[8];
        std::snprintf(folder, sizeof folder, "%04d", row);
        for (const auto& e : fs::directory_iterator(dir.file(std::string("SOUZO/") + folder)))
            if (e.is_regular_file()) out[e.path().filename().string()] = testing_support::readFile(e.path());
        return out;
    };
    const auto source = bytesOf(3), target = bytesOf(8);
    std::vector<int> all;
    for (int r = 1; r <= 30; ++r) all.push_back(r);
    const std::string refused = "結合できませんでした。結合先は元のままです。\r\nディスクの空き容量が不足しています。";
    for (long long room : {0LL, 20000LL, 100000LL}) {
        SCOPED_TRACE(room);
        {
            testing_support::FullDisk disk(room);
            merge(8, all, {}, [&] { ui.answerMsgBox(refused, forms::vbOK); });
        }
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_EQ(bytesOf(8), target);
        EXPECT_EQ(bytesOf(3), source);
    }
    {
        testing_support::DiskFull limit(4096);  // no work copy of the target's files can be made
        merge(8, all, {}, [&] { ui.answerMsgBox(refused, forms::vbOK); });
    }
    EXPECT_EQ(bytesOf(8), target);
    EXPECT_EQ(bytesOf(3), source);
}

// Two valuation files whose lands have every field of their registry, survey sheet and pages filled,
// compared field by field before and after the merge: the source stays as it was; in the target,
// each merged land takes the source's rows in the databases its kind copies (its own rows there
// go), and nothing else changes - no other land, no page outside the land's series, no title page.
// Its 整理番号 is the source's unless another land of the target holds it (住2 once took 2, which
// 別 keeps): then a land the target had keeps its own (住1: 5) and a new one takes the number after
// the largest (住2: 6), in every database it lands in, and the closing message names them.
TEST_F(ReportMerge, EveryStoredFieldChangesOnlyWhereAMergedLandsRowsLand) {
    struct Land {
        int row;
        std::string number;
        double seq;
        int kind;
        int seed;
    };
    const std::vector<Land> lands = {
        {3, "住1", 1, 1, 1}, {3, "住2", 2, 1, 2}, {3, "大1", 3, 4, 3}, {3, "残", 4, 1, 4},
        {8, "住1", 5, 1, 5}, {8, "別", 2, 1, 6},  {8, "大9", 1, 4, 7},
    };
    const std::vector<std::string> valueTables = {"実数テーブル", "文字テーブル", "メモテーブル"};
    const std::vector<std::string> gridTables = {"SS実数テーブル", "SS文字テーブル"};
    for (const Land& l : lands) {
        // Its registry, its survey sheet, two pages of its series and one page of another series.
        const bool factory = l.kind == 4;
        for (const std::string& name : {std::string("SO_02"), std::string(factory ? "SO_H4" : "SO_H1"),
                                        std::string(factory ? "SO_17" : "SO_03"), std::string(factory ? "SO_31" : "SO_16"),
                                        std::string(factory ? "SO_03" : "SO_17")}) {
            auto d = openOrCreate(l.row, name);
            std::vector<std::pair<std::string, dao::Variant>> head = {{"標準地番号", l.number}, {"整理番号", l.seq}};
            if (name == "SO_02") head.emplace_back("宅地区分", l.kind);
            if (d.hasTable("主テーブル")) testing_support::fillEveryField(d, "主テーブル", head, l.seed);
            // What the user typed or chose on the page, kept beside the rows.
            if (name != "SO_02") {
                store::EntryRecord typed;
                typed.entered[store::BoxKey::number({1, double(l.seed)})];
                typed.shown[store::BoxKey::text({1, 2})] = dao::Variant(name + " " + l.number);
                store::WriteEntryRecord(d, l.number, typed);
            }
            // Value rows at keys both files use, and one the target alone has.
            for (int index : {1, 2, l.row == 8 ? 9 : 3}) {
                for (const std::string& t : valueTables)
                    if (d.hasTable(t))
                        testing_support::fillEveryField(d, t, {{"標準地番号", l.number}, {"頁番号", 1}, {"値番号", index}},
                                                        l.seed * 10 + index);
                for (const std::string& t : gridTables)
                    if (d.hasTable(t))
                        testing_support::fillEveryField(
                            d, t, {{"標準地番号", l.number}, {"頁番号", 1}, {"SS番号", 0}, {"行番号", index}, {"列番号", 2}},
                            l.seed * 10 + index);
            }
        }
    }
    // The title pages, which no merge touches.
    for (int row : {3, 8}) {
        auto d = openOrCreate(row, "SO_01");
        for (const std::string& t : d.tableNames()) testing_support::fillEveryField(d, t, {{"頁番号", 1}, {"値番号", 1}}, row);
    }
    // Both files brought up to date first (the merge does it on its way).
    KELMAR::UpgradeDataFolder(3);
    KELMAR::UpgradeDataFolder(8);
    const fs::path source = dir.path() / "SOUZO/0003", target = dir.path() / "SOUZO/0008";
    // On an office's shared data folder: what the merge makes there is the group's.
    testing_support::SharedDataFolders shared({dir.path() / "SOUZO"}, dir.path());
    const auto sourceBefore = testing_support::dumpStore(source), targetBefore = testing_support::dumpStore(target);
    // The file merged from is only read: its files keep their names, bytes and times.
    const testing_support::OutsideFiles sourceFiles(source, {});

    merge(8, {1, 2, 3}, [](SO_import& d) { EXPECT_EQ(d.ImText2[1].text(), "処理は終了しました。"); });
    EXPECT_EQ(ui.lastMessage(), "3件の宅地を8行目に結合しました。\r\n\r\n結合先の別の宅地と整理番号が重なるため、次の宅地の整理番号を変えました。"
                                "\r\n住1：5\r\n住2：6");
    EXPECT_EQ(shared.problems(), "");
    ASSERT_EQ(listed.size(), 4u);
    EXPECT_TRUE(testing_support::storeChanges(sourceBefore, testing_support::dumpStore(source)).empty());
    EXPECT_EQ(sourceFiles.changes(), "");

    // What the target should hold: its own lines, each merged land's lines of the copied databases
    // the source holds replaced by the source's.
    auto keyOf = [&](const std::string& line) {
        const std::string file = line.substr(0, line.find('\t'));
        const std::size_t tab = line.find('\t', file.size() + 1);
        const std::string table = line.substr(file.size() + 1, tab - file.size() - 1);
        std::string key = file + "|" + table;
        for (const auto& [field, value] : testing_support::fieldsOf(line)) {
            const bool valueKey = field == "頁番号" || field == "値番号" || field == "SS番号" || field == "行番号" || field == "列番号";
            const bool part = field == "標準地番号" || (table != "主テーブル" && valueKey);
            if (part) key += "|" + field + "=" + value;
        }
        return key;
    };
    // Whether a line is a merged land's in a database its kind copies and the source holds.
    auto copied = [&](const std::string& line) {
        for (const auto& [number, kind] : std::vector<std::pair<std::string, std::string>>{{"住1", "住宅地"}, {"住2", "住宅地"}, {"大1", "大工場"}}) {
            if (line.find("\t標準地番号=\"" + number + "\"") == std::string::npos) continue;
            const std::string file = line.substr(0, line.find('\t'));
            for (const std::string& name : SO_import::DatabasesOf(kind))
                if (file == name + ".MDB") return fs::exists(source / file);
        }
        return false;
    };
    std::map<std::string, std::string> expected;
    for (const std::string& l : targetBefore)
        if (!copied(l) || l.find("\t主テーブル\t") != std::string::npos) expected[keyOf(l)] = l;
    auto renumbered = [](std::string l) {
        if (l.find("\t主テーブル\t") == std::string::npos) return l;
        for (const auto& [number, from, to] : std::vector<std::tuple<std::string, std::string, std::string>>{{"住1", "1", "5"}, {"住2", "2", "6"}})
            if (l.find("\t標準地番号=\"" + number + "\"") != std::string::npos) {
                const std::string was = "\t整理番号=" + from + "\t";
                if (const auto at = l.find(was); at != std::string::npos) l.replace(at, was.size(), "\t整理番号=" + to + "\t");
            }
        return l;
    };
    for (const std::string& l : sourceBefore)
        if (copied(l)) expected[keyOf(l)] = renumbered(l);
    std::vector<std::string> wanted;
    for (const auto& [key, line] : expected) wanted.push_back(line);
    std::sort(wanted.begin(), wanted.end());
    const auto targetAfter = testing_support::dumpStore(target);
    EXPECT_GT(testing_support::storeChanges(targetBefore, targetAfter).added.size(), 100u);
    const auto changes = testing_support::storeChanges(wanted, targetAfter);
    EXPECT_TRUE(changes.empty()) << testing_support::describe(changes);
    // No two lands of the target share a 整理番号.
    std::set<std::string> numbers;
    for (const std::string& l : testing_support::linesOf(targetAfter, "SO_02.MDB", "主テーブル"))
        for (const auto& [field, value] : testing_support::fieldsOf(l))
            if (field == "整理番号") EXPECT_TRUE(numbers.insert(value).second) << l;
    EXPECT_EQ(numbers.size(), 5u);
}
