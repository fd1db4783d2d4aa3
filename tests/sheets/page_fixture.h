// What the page tests share: an open valuation file 1 in a fresh folder, standard lands in its
// registry, rows written straight into a page database, and the main menu as a flag.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "support/temp_dir.h"

namespace sheet_testing {

class SheetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::resetFileSettings();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.MasterFolder = dir.file("MST");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.SentenceMasterFolder = dir.file("BUN");
        f.ValuationRootFolder = dir.file("SOUZO");
        core::openFile().CurrentFileNumber = 1;
        core::openFile().CurrentFileFolder = (dir.path() / "SOUZO" / "0001").string();
        std::filesystem::create_directories(dir.path() / "SOUZO" / "0001");
        std::filesystem::create_directories(dir.path() / "MST");
        SOU_SOUZO::SetMainMenu([this](bool) { ++menuShown; });
    }
    void TearDown() override {
        SOU_SOUZO::CloseAllWindows();
        SOU_SOUZO::SetMainMenu(nullptr);
        core::resetContext();
        core::resetFileSettings();
    }

    std::string folder() const { return (dir.path() / "SOUZO" / "0001").string(); }

    // A land of the registry: 整理番号, 標準地番号, 宅地区分, 借地権.
    void addLand(double seq, const std::string& number, int kind = 1, int leasehold = 1) {
        const std::string path = SOU_SOUZO::RegistryPath();
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreateSO02Database(path);
        auto head = db.openTable("主テーブル");
        head.AddNew();
        head["整理番号"] = seq;
        head["標準地番号"] = number;
        head["宅地区分"] = kind;
        head["借地権"] = leasehold;
        head.Update();
    }

    // A row of a page's value table written directly ("実数テーブル", "文字テーブル", "メモテーブル").
    void putRow(const std::string& page, const std::string& table, const std::string& number, int group, int index,
                const dao::Variant& value) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        auto rs = db.openTable(table);
        rs.AddNew();
        rs["標準地番号"] = number;
        rs["頁番号"] = group;
        rs["値番号"] = index;
        rs["値"] = value;
        rs.Update();
    }

    // The head row of a land in a page database (主テーブル), as a first save leaves it.
    void putHead(const std::string& page, const std::string& number) {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        dao::Database db = std::filesystem::exists(path) ? dao::Database::open(path) : SOU_SOUZO::CreatePageDatabase(page, path);
        auto rs = db.openTable("主テーブル");
        rs.AddNew();
        rs["標準地番号"] = number;
        rs.Update();
    }

    // Rows of a page table for a land (all groups).
    long countRows(const std::string& page, const std::string& table, const std::string& number) {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(page));
        auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM " + table + " WHERE 標準地番号 = ?", {number});
        return static_cast<long>(rs["n"].value().toDouble());
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    int menuShown = 0;
};

}  // namespace sheet_testing
