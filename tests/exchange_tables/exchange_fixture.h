// Shared set-up of the comparison-table exchange tests: the valuation root with the open file 1
// and a second file 2 in SO_FILE.MDB, the base master "Kihon", the program folder, and helpers that
// write and read whole comparison tables and factor formats.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "exchange/comparison_tables/register.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/headless.h"
#include "store/file_list.h"
#include "support/temp_dir.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"

// Gives each test its own temporary folder tree and points the program's process-wide context at
// it, so the wizards under test read and write real databases there. SetUp fills the context and
// creates the folders, and derived fixtures call it before storing tables of their own. The static
// helpers then build, store and read back data by folder path, whichever file is open. TearDown
// resets the shared state for the next test.
class ExchangeTablesTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        ::tables::resetHjnState();
        ::tables::resetYou4State();
        exchange::comparison::RegisterComparisonTableWizards();
        auto& f = core::folders();
        f.ProgramFolder = dir.file("program");
        f.RootFolder = dir.file("program");
        f.ValuationRootFolder = dir.file("SOUZO");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.MasterFolder = dir.file("MST");
        auto& o = core::openFile();
        o.CurrentFileNumber = 1;
        o.CurrentFileFolder = folder(1);
        // The trailing slash matters: put, get and putFormat append the file name directly to the
        // folder path.
        o.BaseDataFolder = dir.file("SOUZO/Kihon") + "/";
        for (const char* d : {"program", "SOUZO/0001", "SOUZO/0002", "SOUZO/Kihon", "MST_KAN", "MST", "out", "home"})
            std::filesystem::create_directories(dir.file(d));
        // Redirects the user's data folder into the temporary tree, so replaced archives land in
        // home/Trash/files there and not in the real trash.
        setenv("XDG_DATA_HOME", dir.file("home").c_str(), 1);
        SOU_SOUZO::WriteFileListRow(1, {"開いているファイル", "令和", 7});
        SOU_SOUZO::WriteFileListRow(2, {"昨年の評価", "令和", 6});
    }
    void TearDown() override {
        ::tables::resetHjnState();
        ::tables::resetYou4State();
        core::resetContext();
        unsetenv("XDG_DATA_HOME");
    }

    // Pads the number to four digits, so 2 gives SOUZO/0002/ under the temporary folder.
    std::string folder(int n) const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d", n);
        return dir.file(std::string("SOUZO/") + buf) + "/";
    }
    // Read from the context on each call, so it holds the base master's path only after SetUp.
    std::string base() const { return core::openFile().BaseDataFolder; }

    // A table of n grades: titles "10", "20" ..., differentials 0, 1.5, 3 ..., rates from the seed.
    static T_sisan::HjnTable table(const std::string& zone, const std::string& set, const std::string& condition,
                                   const std::string& item, double zoneNumber, int grades = 3, double seed = 1) {
        T_sisan::HjnTable t;
        t.key = {zone, set, condition, item, zoneNumber, 1};
        t.category = 2;
        t.digits = 3;
        t.rounding = 3;
        t.resize(grades);
        for (int i = 1; i <= grades; ++i) {
            t.titles[i - 1] = std::to_string(i * 10);
            t.differentials[i - 1] = (i - 1) * 1.5;
            // Row and column count from 1 here, while the title and differential vectors count
            // from 0. With seed 1 and three grades, rate (1,3) is 2.25 and (3,1) is -1.75; the
            // diagonal is 0.25 for any seed.
            for (int j = 1; j <= grades; ++j) t.setRate(i, j, (j - i) * seed + 0.25);
        }
        return t;
    }
    static void put(const std::string& folderPath, const T_sisan::HjnTable& t) {
        T_sisan::WriteHjnTable(folderPath + T_sisan::kHjnFileName, t);
    }
    static std::optional<T_sisan::HjnTable> get(const std::string& folderPath, const std::string& zone, const std::string& set,
                                                const std::string& condition, const std::string& item) {
        // The four names find the table. The zone number is passed as 0, so a test can learn the
        // stored one from the result.
        return T_sisan::ReadHjnTable(folderPath + T_sisan::kHjnFileName, {zone, set, condition, item, 0, 0});
    }
    static T_sisan::You4Format format(const std::string& zone, const std::string& name, double number) {
        T_sisan::You4Format f;
        f.zone = zone;
        f.name = name;
        f.zoneNumber = number;
        f.rowCount = 72;
        // Only rows 3 and 10 of the 72 are filled; tests check the method リニア of row 3 after a
        // copy.
        f.rows[3] = {"道路幅員", "リニア", "道路幅員", "", "", "", 1};
        f.rows[10] = {"角地", "マトリクス", "", "", "", "", 0};
        return f;
    }
    static void putFormat(const std::string& folderPath, const T_sisan::You4Format& f) {
        T_sisan::WriteYou4Format(folderPath + T_sisan::kYou4FileName, f);
    }
    // Every row of a table of the file, as texts joined by "|", in rowid order.
    static std::vector<std::string> rows(const std::string& path, const std::string& table) {
        std::vector<std::string> out;
        auto db = dao::Database::open(path);
        // Sorting by the key columns makes two files comparable even if their rows were stored in
        // a different order. The table name goes into the SQL as it stands, so pass only fixed
        // names.
        auto rs = db.openRecordset("SELECT * FROM " + table + " ORDER BY 用途区域, 比準表名, 条件, 項目名" +
                                   (table == "主テーブル" ? "" : table == "見出しテーブル" ? ", 行番号" : ", 行番号, 列番号"));
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string line;
            // NULL is spelled out to differ from an empty text. A row with an empty zone starts
            // with "|", which the round-trip test uses to drop it.
            for (int i = 0; i < rs.fieldCount(); ++i) line += (i ? "|" : "") + (rs[i].isNull() ? std::string("NULL") : rs[i].toText());
            out.push_back(line);
        }
        return out;
    }

    // Declared before ui, so the folder is there before SetUp runs and is destroyed last.
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};
