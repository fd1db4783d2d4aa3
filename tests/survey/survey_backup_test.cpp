// The survey-sheet backup from the land list and its restores into an empty valuation file: every
// class round trip, older tags written by hand, lands of another class and taken 整理番号.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <optional>
#include <set>

#include "app/SO_MENU1.h"
#include "core/base/settings.h"
#include "core/base/context.h"
#include "core/db/work_files.h"
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/backup_internal.h"
#include "exchange/backup/survey_backup.h"
#include "platform/archive/archive.h"
#include "platform/dao/security.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/replacement.h"
#include "platform/text/cp932.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/page_databases.h"
#include "store/page_entries.h"
#include "survey_fixture.h"
#include "support/disk_full.h"
#include "support/small_disk.h"
#include "support/fault_run.h"
#include "support/folder_state.h"
#include "support/shared_folder.h"
#include "support/store_dump.h"
#include "support/replace_faults.h"
#include "tables/hjn_text.h"

using survey::SurveySheet;
using survey_testing::SurveyFixture;

namespace {

class ListStandIn : public forms::Form {
public:
    forms::Grid vaSpread1{*this, "vaSpread1"};
    ListStandIn() : Form("SO_TAKU", "標準宅地一覧表") { vaSpread1.setMaxCols(4); }
};

class SurveyBackup : public SurveyFixture {
protected:
    void SetUp() override {
        SurveyFixture::SetUp();
        backup::RegisterBackupDialogs();
        std::filesystem::create_directories(dir.path() / "dest");
    }
    void TearDown() override {
        if (list.isLoaded()) list.Unload();
        SurveyFixture::TearDown();
    }

    void useFile(int n) {
        char name[8];
        std::snprintf(name, sizeof name, "%04d", n);
        core::openFile().CurrentFileNumber = n;
        core::openFile().CurrentFileFolder = (dir.path() / "SOUZO" / name).string();
        std::filesystem::create_directories(dir.path() / "SOUZO" / name);
    }

    // The sheet of the land filled with values of its own and stored.
    // A sheet the user filled in: every value the user's own.
    void storeSheet(int landClass, const std::string& number, int seed) {
        auto& s = openSheet(landClass);
        const forms::UsersChoice typed;
        s.DATA_CLA(0, 0);
        s.ImText1[0].setText(number);
        for (int i : s.spec().storedNumbers) s.ImNumber1[i].setValue(seed * 100 + i);
        for (int i : s.spec().storedTexts) {
            const int limit = s.ImText1[i].maxLength();
            // Commas and ASCII double quotes travel as they were typed.
            const std::string v = std::to_string(seed) + ",\"" + std::to_string(i) + "\"";
            s.ImText1[i].setText(limit > 0 ? v.substr(0, static_cast<std::size_t>(limit)) : v);
        }
        for (int k = 0; k < s.spec().comboCount; ++k) s.Combo1[k].setListIndex((k + seed) % 3);
        if (s.spec().checks) {
            s.SSCheck1[0].setValue(0);
            s.SSCheck1[1].setValue(1);
        }
        s.DATA_PUT(number);
        s.Unload();
    }

    void registryValues(const std::string& number, int seed) {
        for (int i = 1; i <= 13; ++i) registryRow("実数テーブル", number, i, seed * 10.0 + i + 0.25);
        for (int i = 1; i <= 10; ++i)
            registryRow("文字テーブル", number, i,
                        i == 3   ? "路線3号, \"引用\"付"
                        : i == 4 ? std::string(seed == 1 ? "令和" : "平成")  // the era of 鑑定評価日, as long as its box takes
                                 : "登" + std::to_string(seed) + "," + std::to_string(i));
    }

    // The backup of the listed lands (all ticked) of the class into dest/.
    void backupLands(int landClass, const std::vector<std::string>& lands) {
        if (!list.isLoaded()) list.Load();
        list.vaSpread1.setMaxRows(static_cast<int>(lands.size()));
        for (int r = 1; r <= static_cast<int>(lands.size()); ++r) {
            list.vaSpread1.SetText(1, r, "1");
            list.vaSpread1.SetText(3, r, lands[r - 1]);
        }
        core::openFile().ListLandKind = landClass;
        ui.onModal("SO_H_TXTCOPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_H_TXTCOPY&>(f);
            EXPECT_EQ(d.lblTxtName.caption(), "SO_H" + std::to_string(landClass) + ".zip");
            d.ImText1[0].setText(dir.file("dest"));
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
        if (landClass == 3) ui.answerMsgBox(std::to_string(lands.size()) + "件のデータを複写しました。", forms::vbOK);
        ui.answerMsgBox(std::to_string(lands.size()) + "件のデータを複写しました。\r\n\r\nフォルダを開きますか？", forms::vbCancel);
        auto dialog = forms::createForm("SO_H_TXTCOPY");
        dialog->Load();
        dialog->Show(true);
        if (dialog->isLoaded()) dialog->Unload();
    }

    // The zip restore of the class, the rows given ticked; `answers` scripts the messages.
    void restoreZip(int landClass, const std::string& archive, const std::vector<int>& ticks, std::function<void()> answers,
                    const std::string& dialogName = "SO_H_TXTREST_Zip", const std::string& folder = {}) {
        core::openFile().ListLandKind = landClass;
        listed.clear();
        ui.onModal(dialogName, [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_H_TXTREST_Zip&>(f);
            d.ImText1[0].setText(folder.empty() ? archive : folder);
            d.Disp_Data();
            for (int r = 1; r <= d.vaSpread1.MaxRows(); ++r) {
                std::string row;
                for (int c = 2; c <= 13; ++c) row += (c > 2 ? "|" : "") + d.vaSpread1.GetText(c, r);
                listed.push_back(row);
            }
            for (int r : ticks) d.vaSpread1.SetText(1, r, "1");
            d.CSCmdBtn1[3].click();
            d.CSCmdBtn1[4].click();
        });
        answers();
        auto dialog = forms::createForm(dialogName);
        dialog->Load();
        dialog->Show(true);
        if (dialog->isLoaded()) dialog->Unload();
    }

    // Rows of the value tables of a database for the lands, as "table|land|page|index|value".
    static std::vector<std::string> rowsOf(const std::string& path, const std::set<std::string>& lands,
                                           const std::set<std::string>& left = {}) {
        std::vector<std::string> out;
        auto db = dao::Database::open(path);
        for (const char* t : {"実数テーブル", "文字テーブル", "メモテーブル"}) {
            auto rs = db.openRecordset(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") + t);
            for (; !rs.Eof(); rs.MoveNext()) {
                const std::string land = rs[0].toText();
                if (!lands.count(land)) continue;
                const std::string key = std::string(t) + "|" + rs[1].toText() + "|" + rs[2].toText();
                if (left.count(key)) continue;
                out.push_back(key + "|" + land + "|" + (rs[3].isNull() ? std::string() : rs[3].toText()));
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    ListStandIn list;
    std::vector<std::string> listed;
};

}  // namespace

TEST_F(SurveyBackup, EveryClassBacksUpAndComesBackIntoAnEmptyFile) {
    // What no backup carries: those items come back cleared.
    const std::set<std::string> notCarried[6] = {
        {},
        {"実数テーブル|1|22", "実数テーブル|1|23", "文字テーブル|1|46"},
        {"実数テーブル|1|22", "実数テーブル|1|23", "文字テーブル|1|46"},
        {"実数テーブル|1|25", "実数テーブル|1|26", "文字テーブル|1|54"},
        {"実数テーブル|1|24", "実数テーブル|1|25", "文字テーブル|1|48"},
        {"文字テーブル|1|53"}};
    for (int c = 1; c <= 5; ++c) {
        SCOPED_TRACE(c);
        useFile(10 + c);
        const std::string a = "A" + std::to_string(c), b = "B" + std::to_string(c);
        addLand(c * 10 + 1, a, c);
        addLand(c * 10 + 2, b, c == 5 ? 6 : c, 2);  // the golf class holds kinds 5 and 6
        registryValues(a, 1);
        registryValues(b, 2);
        storeSheet(c, a, c);  // b has no sheet yet
        backupLands(c, {a, b});
        const std::string zip = dir.file("dest/SO_H" + std::to_string(c) + ".zip");
        ASSERT_TRUE(std::filesystem::exists(zip)) << ui.lastMessage();
        // The text: tag and count, one line per land, each ending with a comma before the line end.
        const std::string out = dir.file("unpacked" + std::to_string(c));
        archives::extract(zip, out, dao::databasePassword());
        const std::string text = text::fromCp932(testing_support::readFile(out + "/SO_H" + std::to_string(c) + ".TXT"));
        EXPECT_EQ(text.substr(0, text.find("\r\n")), "\"SO2023_1\",2");
        {
            T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromUtf8(text);
            in.field();
            in.field();
            const auto first = backup::readSurveyRecord(c, in, "SO2023_1");
            const auto second = backup::readSurveyRecord(c, in, "SO2023_1");
            EXPECT_TRUE(in.atEnd());
            EXPECT_EQ(static_cast<int>(first.sheet.size()), backup::surveySheetItems(c, "SO2023_1"));
            EXPECT_EQ(first.sheet.front(), a);
            EXPECT_EQ(second.sheet.front(), "");  // no sheet: an empty key, zeros and empty texts
            EXPECT_EQ(first.registry.texts[0], "登1,1");
        }
        std::size_t lineEnds = 0;
        for (std::size_t p = text.find(",\r\n"); p != std::string::npos; p = text.find(",\r\n", p + 1)) ++lineEnds;
        EXPECT_EQ(lineEnds, 2u);
        if (c == 3) EXPECT_TRUE(std::filesystem::exists(dir.file("dest/SO_H3.TXT")));

        const std::string fromRegistry = SOU_SOUZO::RegistryPath();
        const std::string fromSheets = SOU_SOUZO::PageDatabasePath(survey::surveySpec(c).formName);
        useFile(20 + c);
        restoreZip(c, zip, {1, 2}, [&] { ui.answerMsgBox("2件データを復元しました。", forms::vbOK); });
        EXPECT_EQ(ui.lastMessage(), "2件データを復元しました。");
        ASSERT_EQ(listed.size(), 2u);
        EXPECT_EQ(listed[0].substr(0, listed[0].find('|', listed[0].find('|') + 1)), std::to_string(c * 10 + 1) + "|" + a);
        EXPECT_NE(listed[1].find(c == 5 ? "ゴルフ" : "|" + b + "|"), std::string::npos) << listed[1];
        EXPECT_EQ(rowsOf(SOU_SOUZO::RegistryPath(), {a, b}), rowsOf(fromRegistry, {a, b}));
        {
            const auto before = rowsOf(fromSheets, {a}, notCarried[c]);
            const auto after = rowsOf(SOU_SOUZO::PageDatabasePath(survey::surveySpec(c).formName), {a}, notCarried[c]);
            std::vector<std::string> lost, extra;
            std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
            std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(extra));
            EXPECT_TRUE(lost.empty() && extra.empty()) << ::testing::PrintToString(lost) << "\n" << ::testing::PrintToString(extra);
        }
        auto kinds = dao::Database::open(SOU_SOUZO::RegistryPath()).openRecordset("SELECT 整理番号, 宅地区分, 借地権 FROM 主テーブル ORDER BY 整理番号");
        ASSERT_FALSE(kinds.Eof());
        EXPECT_EQ(kinds[0].toDouble(), c * 10 + 1);
        EXPECT_EQ(core::openFile().SheetReturnFlag, 1);
        core::openFile().SheetReturnFlag = 0;
    }
}

TEST_F(SurveyBackup, OlderFilesCarryTheirOwnItemsAndTheRestStartsCleared) {
    // Hand-made: class 1 without a tag (the count first: 11 registry numbers, 9 texts, N2-19), and
    // class 4 tagged "H28" (N22 and N23 after the texts, no N26).
    struct Case {
        int landClass;
        const char* tag;
        std::vector<int> numbersRead;
    } cases[] = {{1, nullptr, {}}, {4, "H28", {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.landClass);
        useFile(30 + c.landClass);
        const std::string land = "旧" + std::to_string(c.landClass);
        const std::string tag = c.tag ? c.tag : "H20";
        T_sisan::TextRecordWriter w;
        if (c.tag) w.text(c.tag);
        w.number(1);
        w.endRecord();
        w.number(7);
        w.text(land);
        w.number(c.landClass);
        w.number(1);
        w.number(0);
        const int numbers = tag >= "H26" ? 13 : 11, texts = tag >= "H26" ? 10 : 9;
        for (int i = 1; i <= numbers; ++i) w.number(i);
        for (int i = 1; i <= texts; ++i) w.text("t" + std::to_string(i));
        for (const backup::SurveySegment& s : backup::surveySheetLayout(c.landClass)) {
            if (!(tag >= s.since)) continue;
            for (int i : s.indexes) {
                if (s.array == 'K') w.text(land);
                else if (s.array == 'T') w.text("文" + std::to_string(i));
                else if (s.array == 'N') w.number(i);
                else w.number(1);
            }
        }
        w.number(0);  // the item that closes an older record
        w.endRecord();
        const std::string folder = dir.file("older" + std::to_string(c.landClass));
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(w.saveCp932(folder + "/SO_H" + std::to_string(c.landClass) + ".TXT"));
        // Earlier values of the land in this file: what the record carries replaces them, the rest
        // of the sheet starts cleared, the registry rows it lacks stay.
        addLand(7, land, c.landClass);
        registryRow("実数テーブル", land, 12, 99.0);
        putRow(survey::surveySpec(c.landClass).formName, "実数テーブル", land, 1, 26, 77.0);
        restoreZip(c.landClass, "", {1}, [&] { ui.answerMsgBox("1件データを復元しました。", forms::vbOK); }, "SO_H_TXTREST", folder);
        EXPECT_EQ(listed.size(), 1u);
        auto n = [&](int group, int index) {
            auto v = stored(c.landClass, "実数テーブル", land, group, index);
            return v ? v->toDouble() : -1;
        };
        EXPECT_EQ(n(1, 2), 2);
        if (c.landClass == 1) {
            EXPECT_EQ(n(1, 19), 19);
            EXPECT_EQ(n(1, 20), 0);  // from "H26" on only
            auto last = stored(1, "文字テーブル", land, 1, 47);
            EXPECT_TRUE(!last || last->toText().empty());
            auto reg = dao::Database::open(SOU_SOUZO::RegistryPath())
                           .openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 値番号 = 12", {land});
            ASSERT_FALSE(reg.Eof());
            EXPECT_EQ(reg[0].toDouble(), 99);  // not carried by an untagged file
        } else {
            EXPECT_EQ(n(1, 22), 22);
            EXPECT_EQ(n(1, 23), 23);
            EXPECT_EQ(n(1, 26), 0);  // from "H30" on only
        }
    }
}

// The backup's 整理番号 come back, into a new land and over an existing one (under its stored
// spelling), where no other land carries them: a taken number is never shared - a new land takes
// the number after the largest, a land already there keeps its own; a land the file holds under
// another class stays as it is.
TEST_F(SurveyBackup, TheBackupsSequenceNumbersComeBackUnlessAnotherLandHoldsThemAndALandOfAnotherClassStays) {
    useFile(41);
    addLand(1, "甲", 1);
    addLand(2, "乙", 1);
    addLand(5, "A1", 1);
    registryValues("甲", 1);
    registryValues("乙", 2);
    storeSheet(1, "甲", 1);
    storeSheet(1, "乙", 2);
    storeSheet(1, "A1", 3);
    backupLands(1, {"甲", "乙", "A1"});
    const std::string zip = dir.file("dest/SO_H1.zip");
    // The other file: 甲 is a commercial land there, 整理番号 2 belongs to 丙, and A1 is stored as Ａ１.
    useFile(42);
    addLand(5, "甲", 2);
    addLand(2, "丙", 1);
    addLand(9, "Ａ１", 1);
    restoreZip(1, zip, {1, 2, 3}, [&] {
        ui.answerMsgBox("2件データを復元しました。\r\n1件は別の区分の標準地のため復元していません。", forms::vbOK);
    });
    EXPECT_EQ(ui.lastMessage(), "2件データを復元しました。\r\n1件は別の区分の標準地のため復元していません。");
    auto db = dao::Database::open(SOU_SOUZO::RegistryPath());
    auto rs = db.openRecordset("SELECT 標準地番号, 整理番号, 宅地区分 FROM 主テーブル ORDER BY 標準地番号");
    std::vector<std::string> rows;
    for (; !rs.Eof(); rs.MoveNext()) rows.push_back(rs[0].toText() + "|" + rs[1].toText() + "|" + rs[2].toText());
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> expected = {"丙|2|1", "乙|10|1", "甲|5|2", "Ａ１|9|1"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);
    // The commercial land got no residential sheet; the others got theirs.
    EXPECT_FALSE(stored(1, "実数テーブル", "甲", 1, 2).has_value());
    EXPECT_EQ(stored(1, "実数テーブル", "乙", 1, 2)->toDouble(), 202);
    EXPECT_EQ(stored(1, "実数テーブル", "Ａ１", 1, 2)->toDouble(), 302);
}

// A restore through the sheet's command, compared field by field: the ticked lands' rows of the
// registry and the sheets change to the backup's (整理番号 included, unless another land holds it)
// and nothing else does, whatever the sheet stores around the dialog: the land it
// showed keeps every value, its position included, when the sheet moves on or closes afterwards.
// The last land restored has no sheet in the backup, so its record names no land of its own.
TEST_F(SurveyBackup, ARestoreThroughTheSheetChangesTheTickedLandsAndNothingElse) {
    useFile(71);
    for (const auto& [seq, land] : std::vector<std::pair<int, std::string>>{{1, "世田谷-1"}, {2, "世田谷-2"}, {4, "世田谷-4"}}) {
        addLand(seq, land, 1);
        registryValues(land, seq);
    }
    storeSheet(1, "世田谷-1", 1);
    storeSheet(1, "世田谷-2", 2);
    // Positions as the map keeps them on the sheet.
    auto position = [&](const std::string& land, double latitude, double longitude) {
        auto db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H1"));
        for (const auto& [index, v] : std::vector<std::pair<int, double>>{{20, latitude}, {21, longitude}})
            db.execute("UPDATE 実数テーブル SET 値 = ? WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?", {v, land, index});
    };
    position("世田谷-2", 35.65514, 139.65341);
    backupLands(1, {"世田谷-1", "世田谷-2", "世田谷-4"});
    const auto fileA = testing_support::dumpStore(dir.path() / "SOUZO" / "0071");

    useFile(72);
    addLand(7, "世田谷-2", 1);
    addLand(9, "世田谷-9", 1);
    addLand(2, "世田谷-5", 1);
    for (const auto& [seed, land] : std::vector<std::pair<int, std::string>>{{5, "世田谷-2"}, {6, "世田谷-9"}, {8, "世田谷-5"}}) {
        registryValues(land, seed);
        storeSheet(1, land, seed);
    }
    position("世田谷-9", 35.7, 139.7);
    const std::filesystem::path fileB = dir.path() / "SOUZO" / "0072";
    // The file in an office's shared data folder: what the restore makes there is the group's.
    testing_support::SharedDataFolders shared({fileB}, dir.path());
    const auto before = testing_support::dumpStore(fileB);
    // The backup handed to the restore, and the file it was made of, keep their names, bytes and times.
    const testing_support::OutsideFiles backup(dir.path() / "dest", {}), fileAFiles(dir.path() / "SOUZO" / "0071", {});

    auto& s = openSheet(1);
    for (int r = 1; r <= s.Spd.MaxRows(); ++r)
        if (s.Spd.GetText(3, r) == "世田谷-9") ASSERT_TRUE(s.SelectListRow(r));
    ASSERT_EQ(s.shownLand(), "世田谷-9");
    ui.onModal("SO_H_TXTREST_Zip", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_H_TXTREST_Zip&>(f);
        d.ImText1[0].setText(dir.file("dest/SO_H1.zip"));
        d.Disp_Data();
        d.vaSpread1.SetText(1, 2, "1");
        d.vaSpread1.SetText(1, 3, "1");
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerMsgBox("2件データを復元しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_相続税FD復元");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(s.shownLand(), "世田谷-4");  // the last land restored, read from the store
    EXPECT_EQ(s.ImText1[0].text(), "世田谷-4");
    // The user goes on to the next land and closes the sheet: each save stores what it shows.
    s.SSActiveToolBars1.run("ID_次の宅地");
    s.Unload();

    EXPECT_EQ(backup.changes(), "");
    EXPECT_EQ(fileAFiles.changes(), "");
    EXPECT_EQ(shared.problems(), "");
    const auto after = testing_support::dumpStore(fileB);
    const auto changes = testing_support::storeChanges(before, after);
    auto ofRestored = [](const std::string& line) {
        const bool file = line.rfind("SO_02.MDB\t", 0) == 0 || line.rfind("SO_H1.MDB\t", 0) == 0;
        return file && (line.find("\t標準地番号=\"世田谷-2\"") != std::string::npos ||
                        line.find("\t標準地番号=\"世田谷-4\"") != std::string::npos);
    };
    for (const auto* side : {&changes.removed, &changes.added})
        for (const std::string& line : *side) EXPECT_TRUE(ofRestored(line)) << line << "\n" << testing_support::describe(changes);
    // What changed is the backup's: the restored lands' registry rows and sheet rows are file A's,
    // a Null the backup writes as 0 apart, and 世田谷-2 keeps its 整理番号 7 (the backup's 2 is
    // 世田谷-5's). The backup does not say what was typed on them: no record of it stays beside a
    // restored land's sheet row, which reads as the rows of earlier versions do.
    const std::string recordTable = std::string("\t") + store::kEntryRecordTable + "\t";
    for (const std::string& land : {"世田谷-2", "世田谷-4"})
        for (const std::string& l : testing_support::linesOf(after, "SO_H1.MDB"))
            EXPECT_FALSE(l.find(recordTable) != std::string::npos && l.find("\t標準地番号=\"" + land + "\"") != std::string::npos)
                << l;
    auto landLines = [&](const std::vector<std::string>& lines, const char* file, const std::string& land) {
        std::vector<std::string> out;
        for (std::string l : testing_support::linesOf(lines, file)) {
            if (l.find("\t標準地番号=\"" + land + "\"") == std::string::npos || l.find(recordTable) != std::string::npos) continue;
            if (const auto at = l.find("\t利害関係=<Null>"); at != std::string::npos) l.replace(at, std::string("\t利害関係=<Null>").size(), "\t利害関係=0");
            out.push_back(l);
        }
        return out;
    };
    auto withSequence = [](std::vector<std::string> lines, const std::string& from, const std::string& to) {
        for (std::string& l : lines)
            if (const auto at = l.find("\t整理番号=" + from + "\t"); at != std::string::npos)
                l.replace(at, from.size() + std::string("\t整理番号=\t").size(), "\t整理番号=" + to + "\t");
        return lines;
    };
    EXPECT_EQ(landLines(after, "SO_02.MDB", "世田谷-2"), withSequence(landLines(fileA, "SO_02.MDB", "世田谷-2"), "2", "7"));
    EXPECT_EQ(landLines(after, "SO_H1.MDB", "世田谷-2"), landLines(fileA, "SO_H1.MDB", "世田谷-2"));
    EXPECT_EQ(landLines(after, "SO_02.MDB", "世田谷-4"), landLines(fileA, "SO_02.MDB", "世田谷-4"));
    EXPECT_EQ(landLines(after, "SO_H1.MDB", "世田谷-9"), landLines(before, "SO_H1.MDB", "世田谷-9"));
}

TEST_F(SurveyBackup, TheIndustrialPlainCopyReplacesItsOldFileOnlyWhenTheNewOneIsWhole) {
    useFile(51);
    addLand(1, "工", 3);
    storeSheet(3, "工", 1);
    // A destination entry that cannot be replaced: the copy fails and nothing there is removed.
    std::filesystem::create_directories(dir.file("dest/SO_H3.TXT/inside"));
    if (!list.isLoaded()) list.Load();
    list.vaSpread1.setMaxRows(1);
    list.vaSpread1.SetText(1, 1, "1");
    list.vaSpread1.SetText(3, 1, "工");
    core::openFile().ListLandKind = 3;
    ui.onModal("SO_H_TXTCOPY", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_H_TXTCOPY&>(f);
        d.ImText1[0].setText(dir.file("dest"));
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[1].click();
    });
    ui.answerMsgBox("に複写しても良いですか？", forms::vbOK);
    ui.answerMsgBox("SO_H3.TXT を複写できませんでした。", forms::vbOK);  // the cause, not a disk that is full
    ui.answerMsgBox("1件のデータを複写しました。\r\n\r\nフォルダを開きますか？", forms::vbCancel);
    auto dialog = forms::createForm("SO_H_TXTCOPY");
    dialog->Load();
    dialog->Show(true);
    if (dialog->isLoaded()) dialog->Unload();
    EXPECT_TRUE(std::filesystem::exists(dir.file("dest/SO_H3.TXT/inside")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("dest/SO_H3.zip")));
}

// The land list's ﾌｧｲﾙ複写 with the archive of an earlier backup at the destination, the
// destination read-only during the run: キャンセル at 「複写先に書き込めません…継続しますか？」 ends with
// a message that nothing was written there, the earlier archive stays, and キャンセル and the close
// box while the question stands wait for the run's end.
TEST_F(SurveyBackup, AGivenUpCopySaysItWroteNothingAndLeavesTheEarlierArchive) {
    useFile(51);
    addLand(1, "住", 1);
    storeSheet(1, "住", 1);
    const std::string dest = dir.file("dest");
    std::ofstream(dest + "/SO_H1.zip", std::ios::binary) << "the backup of last week";
    if (!list.isLoaded()) list.Load();
    list.vaSpread1.setMaxRows(1);
    list.vaSpread1.SetText(1, 1, "1");
    list.vaSpread1.SetText(3, 1, "住");
    core::openFile().ListLandKind = 1;
    std::optional<testing_support::ReadOnlyFolder> locked;
    backup::SO_H_TXTCOPY* running = nullptr;
    ui.onModal("SO_H_TXTCOPY", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_H_TXTCOPY&>(f);
        running = &d;
        d.ImText1[0].setText(dest);
        d.CSCmdBtn1[0].click();
        locked.reset();
        d.CSCmdBtn1[1].click();
    });
    ui.answerMsgBox("に複写しても良いですか？", forms::vbOK, [&] { locked.emplace(dest); });
    ui.answerMsgBox("複写先に書き込めません。", forms::vbCancel, [&] {
        running->CSCmdBtn1[1].click();
        running->close();
        EXPECT_TRUE(running->isLoaded());
    });
    ui.answerMsgBox("複写を中止しました。複写先には何も書き込んでいません。", forms::vbOK);
    auto dialog = forms::createForm("SO_H_TXTCOPY");
    dialog->Load();
    dialog->Show(true);
    if (dialog->isLoaded()) dialog->Unload();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(list.vaSpread1.GetText(1, 1), "1");
    std::ifstream in(dest + "/SO_H1.zip", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the backup of last week");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dest), {}), 1);
}

// The industrial class's archive and its plain text delivered over the earlier ones, as one set:
// both take their places whole and read back, or both stay byte for byte with nothing beside them
// and the words say nothing was written, whichever step of the delivery fails.
TEST_F(SurveyBackup, TheArchiveAndTheTextDeliveredOverEarlierOnesStandWholeOrLeaveThemAsTheyWere) {
    useFile(51);
    addLand(1, "工", 3);
    storeSheet(3, "工", 1);
    const std::string dest = dir.file("dest");
    if (!list.isLoaded()) list.Load();
    core::openFile().ListLandKind = 3;
    std::vector<std::string> prompts;
    auto lay = [&] {
        std::filesystem::remove_all(dest);
        std::filesystem::create_directories(dest);
        std::ofstream(dest + "/SO_H3.zip", std::ios::binary) << "the backup of last week";
        std::ofstream(dest + "/SO_H3.TXT", std::ios::binary) << "the text of last week";
        list.vaSpread1.setMaxRows(1);
        list.vaSpread1.SetText(1, 1, "1");
        list.vaSpread1.SetText(3, 1, "工");
    };
    auto run = [&] {
        auto boxes = testing_support::RuleBoxes::install({{"に複写しても良いですか？", forms::vbOK}, {"複写先に書き込めません。", forms::vbCancel},
                                                          {"フォルダを開きますか？", forms::vbCancel}});
        ui.onModal("SO_H_TXTCOPY", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_H_TXTCOPY&>(f);
            d.ImText1[0].setText(dest);
            d.CSCmdBtn1[0].click();
            d.CSCmdBtn1[1].click();
        });
        auto dialog = forms::createForm("SO_H_TXTCOPY");
        dialog->Load();
        dialog->Show(true);
        if (dialog->isLoaded()) dialog->Unload();
        boxes->uninstall();
        prompts = boxes->prompts;
    };
    auto state = [&] {
        shell::recoverReplacements(dest);  // the next start
        auto read = [](const std::string& p) {
            std::ifstream in(p, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), {});
        };
        const std::string last = prompts.empty() ? std::string() : prompts.back();
        std::string names;
        for (const auto& e : std::filesystem::directory_iterator(dest)) names += " " + e.path().filename().string();
        const std::string zip = read(dest + "/SO_H3.zip"), text = read(dest + "/SO_H3.TXT");
        std::string s = zip == "the backup of last week"                                          ? "archive old"
                        : archives::list(dest + "/SO_H3.zip", dao::databasePassword()).empty() ? "archive broken"
                                                                                                : "archive new";
        s += text == "the text of last week" ? ", text old" : text.find("SO2023") != std::string::npos || !text.empty() ? ", text new" : ", text empty";
        if (s == "archive old, text old") s += last.find("複写先には何も書き込んでいません") != std::string::npos ? ", said" : ", told: " + last;
        if (s == "archive new, text new") s += last.find("件のデータを複写しました。") != std::string::npos ? ", said" : ", told: " + last;
        return s + " |" + std::to_string(std::distance(std::filesystem::directory_iterator(dest), {})) + names;
    };
    const auto refused = testing_support::RefuseEachStep(
        lay, run, [&] { std::string s = state(); return s.substr(0, s.find(" |")); }, "archive old, text old, said",
        "archive new, text new, said", [&](const std::string& p) { return p.rfind(dest + "/", 0) == 0; });
    EXPECT_GT(refused.steps, 6) << "both go through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    lay();
    run();
    const std::string whole = state();
    EXPECT_EQ(whole.substr(0, whole.find(" |") + 3), "archive new, text new, said |2") << whole;
}

TEST_F(SurveyBackup, ARestoreWithNoSheetOpenKeepsTheSheetsScreenSettings) {
    useFile(63);
    addLand(1, "住1", 1);
    storeSheet(1, "住1", 4);
    backupLands(1, {"住1"});
    KELMAR::WriteKelmarIni("Hyoka", "PanLeftWidth", "3600");
    KELMAR::WriteKelmarIni("SO_H1", "FontCheck", "1");
    useFile(64);
    restoreZip(1, dir.file("dest/SO_H1.zip"), {1}, [&] { ui.answerMsgBox("1件データを復元しました。", forms::vbOK); });
    EXPECT_EQ(ui.lastMessage(), "1件データを復元しました。");
    EXPECT_EQ(stored(1, "実数テーブル", "住1", 1, 2)->toDouble(), 402);
    // The restore's own unseen sheet wrote none of its screen settings over the user's.
    EXPECT_EQ(KELMAR::ReadKelmarIni("Hyoka", "PanLeftWidth"), "3600");
    EXPECT_EQ(KELMAR::ReadKelmarIni("SO_H1", "FontCheck"), "1");
}

TEST_F(SurveyBackup, TheSheetsRestoreCommandShowsTheRestoredLandAfterwards) {
    useFile(61);
    addLand(1, "住1", 1);
    storeSheet(1, "住1", 4);
    backupLands(1, {"住1"});
    useFile(62);
    addLand(1, "住0", 1);
    auto& s = openSheet(1);
    EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_相続税FD復元"));
    ui.onModal("SO_H_TXTREST_Zip", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_H_TXTREST_Zip&>(f);
        EXPECT_EQ(d.landClass(), 1);
        d.ImText1[0].setText(dir.file("dest/SO_H1.zip"));
        d.Disp_Data();
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerMsgBox("1件データを復元しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_相続税FD復元");
    EXPECT_TRUE(ui.pending().empty());
    // The sheet's list holds the restored land, and its values are stored under it.
    bool inList = false;
    for (int r = 1; r <= s.Spd.MaxRows(); ++r) inList = inList || s.Spd.GetText(3, r) == "住1";
    EXPECT_TRUE(inList);
    EXPECT_EQ(stored(1, "実数テーブル", "住1", 1, 2)->toDouble(), 402);
    EXPECT_EQ(core::openFile().SheetReturnFlag, 0);
    s.Unload();
}

// A list item of a backup record beyond its list - far beyond any int too - keeps the cleared choice;
// an item with a fraction names the position of its whole part.
TEST_F(SurveyBackup, AListItemBeyondItsListKeepsTheClearedChoice) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"1e+30", std::nullopt}, {"-1e+30", std::nullopt}, {"4294967296", std::nullopt}, {"4", std::nullopt},
        {"-1", std::nullopt},    {"2.5", 2},               {"3", 3},                     {"0", 0}};
    for (const auto& [item, index] : cases) EXPECT_EQ(backup::surveyListIndex(item, 4), index) << item;
    // Through a restore: the record's six unit choosers of class 1.
    useFile(81);
    T_sisan::TextRecordWriter w;
    w.text("SO2023_1");
    w.number(1);
    w.endRecord();
    w.number(3);
    w.text("項1");
    for (double v : {1.0, 1.0, 0.0}) w.number(v);
    for (int i = 0; i < 13; ++i) w.number(0);
    for (int i = 0; i < 10; ++i) w.text("");
    const std::vector<std::string> units = {"1e+30", "4294967296", "-1e+30", "2.5", "3", "7"};
    for (const backup::SurveySegment& seg : backup::surveySheetLayout(1))
        for (std::size_t i = 0; i < seg.indexes.size(); ++i) {
            if (seg.array == 'K') w.text("項1");
            else if (seg.array == 'T') w.text("");
            else if (seg.array == 'C') w.numberText(units[i]);
            else w.number(0);
        }
    w.emptyItem();
    w.endRecord();
    const std::string folder = dir.file("units");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(w.saveCp932(folder + "/SO_H1.TXT"));
    restoreZip(1, "", {1}, [&] { ui.answerMsgBox("1件データを復元しました。", forms::vbOK); }, "SO_H_TXTREST", folder);
    std::vector<double> stored;
    for (int k = 0; k < 6; ++k) stored.push_back(this->stored(1, "実数テーブル", "項1", 2, 2 * k + 1)->toDouble());
    EXPECT_EQ(stored, (std::vector<double>{0, 0, 0, 2, 3, 0}));
}

// A file without any land: the menu opens its survey sheet (empty, saying so), and the sheet's
// restore gives the file its first land.
TEST_F(SurveyBackup, ASheetOpensOnAFileWithoutLandsAndItsRestoreGivesItTheFirst) {
    useFile(65);
    addLand(1, "住1", 1);
    storeSheet(1, "住1", 4);
    backupLands(1, {"住1"});
    useFile(66);
    ASSERT_FALSE(std::filesystem::exists(SOU_SOUZO::RegistryPath()));
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    menu.SSCommandMenu[1].click();
    ui.answerMsgBox("住宅地のデータが存在しません", forms::vbOK);
    menu.SSCommand2[14].click();
    auto* sheet = dynamic_cast<SurveySheet*>(backup::detail::loadedForm("SO_H1"));
    ASSERT_NE(sheet, nullptr) << ui.lastMessage();
    EXPECT_TRUE(sheet->isVisible());
    ui.onModal("SO_H_TXTREST_Zip", [&](forms::Form& f) {
        auto& d = static_cast<backup::SO_H_TXTREST_Zip&>(f);
        d.ImText1[0].setText(dir.file("dest"));  // the folder: its one archive of the class is taken
        d.Disp_Data();
        d.CSCmdBtn1[0].click();
        d.CSCmdBtn1[3].click();
        d.CSCmdBtn1[4].click();
    });
    ui.answerMsgBox("1件データを復元しました。", forms::vbOK);
    sheet->SSActiveToolBars1.run("ID_相続税FD復元");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(stored(1, "実数テーブル", "住1", 1, 2)->toDouble(), 402);
    // The sheet behind the dialog is still the window in hand, on the land restored; the menu
    // stays hidden.
    ASSERT_EQ(backup::detail::loadedForm("SO_H1"), sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_FALSE(menu.isVisible());
    EXPECT_EQ(sheet->shownLand(), "住1");
    EXPECT_EQ(sheet->ImText1[0].text(), "住1");
    sheet->Unload();
    EXPECT_TRUE(menu.isVisible()) << "the menu comes back when the sheet closes";
}

// A count the survey file's first record cannot hold stops the listing with the file's name.
TEST_F(SurveyBackup, ACountItCannotHoldIsRefusedNamingTheFile) {
    for (const std::string count : {"1e30", "-2", "0.5"}) {
        SCOPED_TRACE(count);
        const std::string folder = dir.file("bad" + std::to_string(listed.size()));
        std::filesystem::create_directories(folder);
        testing_support::writeFile(folder + "/SO_H1.TXT", "\"H30\"," + count + "\r\n");
        core::openFile().ListLandKind = 1;
        ui.onModal("SO_H_TXTREST", [&](forms::Form& f) {
            auto& d = static_cast<backup::SO_H_TXTREST_Zip&>(f);
            d.ImText1[0].setText(folder);
            ui.answerMsgBox("「SO_H1.TXT」の件数（" + count + "）が正しくありません。", forms::vbOK);
            d.Disp_Data();
            EXPECT_EQ(d.vaSpread1.MaxRows(), 0);
            d.CSCmdBtn1[4].click();
        });
        auto dialog = forms::createForm("SO_H_TXTREST");
        dialog->Load();
        dialog->Show(true);
        if (dialog->isLoaded()) dialog->Unload();
        EXPECT_TRUE(ui.pending().empty());
    }
}

// On a disk that fills up at several points the survey restore stores the run's lands in the
// registry and the sheets together or not at all, says why, and leaves the archive as it was; a
// restore killed at any write leaves the same after the next start.
TEST_F(SurveyBackup, AFullDiskOrAKillLeavesTheRegistryAndTheSheetsTogether) {
    useFile(11);
    const std::vector<std::string> lands = {"A1", "A2", "A3", "A4"};
    for (std::size_t i = 0; i < lands.size(); ++i) {
        addLand(static_cast<int>(10 + i), lands[i], 1);
        registryValues(lands[i], static_cast<int>(i) + 1);
        storeSheet(1, lands[i], static_cast<int>(i) + 1);
    }
    backupLands(1, lands);
    const std::string zip = dir.file("dest/SO_H1.zip");
    ASSERT_TRUE(std::filesystem::exists(zip));
    const std::string archiveBytes = testing_support::readFile(zip);
    const std::set<std::string> all(lands.begin(), lands.end());
    auto stored = [&](int file) {
        useFile(file);
        const std::string reg = SOU_SOUZO::RegistryPath(), sheets = SOU_SOUZO::PageDatabasePath(survey::surveySpec(1).formName);
        return std::make_pair(std::filesystem::exists(reg) ? rowsOf(reg, all) : std::vector<std::string>{},
                              std::filesystem::exists(sheets) ? rowsOf(sheets, all) : std::vector<std::string>{});
    };
    auto fresh = [&](int file) {
        dao::releaseIdleConnections();
        char name[8];
        std::snprintf(name, sizeof name, "%04d", file);
        std::filesystem::remove_all(dir.path() / "SOUZO" / name);
        useFile(file);
        // The run's files exist, empty: the disk fills during the run, not while they are made.
        auto registry = store::openOrCreate(SOU_SOUZO::RegistryPath(), store::registryDatabase());
        auto sheets = SOU_SOUZO::OpenOrCreatePageDatabase("SO_H1");
    };
    fresh(12);
    long long taken = 0;
    {
        testing_support::FullDisk disk(1LL << 40);
        restoreZip(1, zip, {1, 2, 3, 4}, [&] { ui.answerMsgBox("4件データを復元しました。", forms::vbOK); });
        taken = (1LL << 40) - *dao::faults::freeSpace();
    }
    const auto whole = stored(12);
    ASSERT_FALSE(whole.first.empty());
    ASSERT_FALSE(whole.second.empty());
    for (int part = 1; part <= 4; ++part) {
        SCOPED_TRACE(part);
        fresh(13);
        {
            testing_support::FullDisk disk(taken * part / 5);
            restoreZip(1, zip, {1, 2, 3, 4}, [&] { ui.answerMsgBox("", forms::vbOK); });
        }
        const std::string message = ui.lastMessage();
        EXPECT_NE(message.find("復元を途中で中止しました。"), std::string::npos) << message;
        EXPECT_NE(message.find("ディスクの空き容量が不足しています。"), std::string::npos) << message;
        EXPECT_NE(message.find("0件データを復元しました。"), std::string::npos) << message;
        const auto got = stored(13);
        EXPECT_TRUE(got.first.empty() && got.second.empty()) << "nothing of the run in either file";
        EXPECT_EQ(testing_support::readFile(zip), archiveBytes);
    }
    auto run = [&] { restoreZip(1, zip, {1, 2, 3, 4}, [&] { ui.answerMsgBox("4件データを復元しました。", forms::vbOK); }); };
    fresh(14);
    const auto measured = testing_support::RunChild(run);
    ASSERT_EQ(measured.exitCode, 0);
    std::vector<long long> points = testing_support::KillPoints(measured.writes, 6);
    for (long long at = std::max(1LL, measured.writes - 30); at <= measured.writes; ++at) points.push_back(at);
    for (long long at : points) {
        fresh(14);
        testing_support::RunChild(run, at);
        KELMAR::RemoveStaleTemporaries();  // the next start
        const auto got = stored(14);
        const bool none = got.first.empty() && got.second.empty();
        EXPECT_TRUE(none || got == whole) << "write " << at;
    }
}
