// Shared set-up of the CSV export tests: a valuation root with files of standard lands, their page
// databases, survey sheets, price lists and worksheets written through the store's creators, the
// masters the exports look names up in, and a reader of the written CSV.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/base/context.h"
#include "core/common/cls_csv_reader.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/master_databases.h"
#include "store/page_databases.h"
#include "store/title_page.h"
#include "support/temp_dir.h"

class CsvExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.file("program");
        f.RootFolder = dir.file("program");
        f.ValuationRootFolder = dir.file("SOUZO");
        f.CaseMasterFolder = dir.file("MST_KAN");
        f.MasterFolder = dir.file("MST");
        for (const char* d : {"program", "SOUZO", "MST_KAN", "MST", "out", "home"}) std::filesystem::create_directories(dir.file(d));
        setenv("XDG_DATA_HOME", dir.file("home").c_str(), 1);
        // The era master, the prefecture master and Tokyo's municipalities.
        {
            dao::Database db = dao::Database::create(dir.file("MST_KAN/MST_001.MDB"));
            db.createTable({"マスタ",
                            {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::of("コード", dao::DataType::Double),
                             dao::FieldDef::text("内容", 50)},
                            {{"IDX1", {"行番号"}, true, true}}});
            db.execute("INSERT INTO マスタ VALUES (1, 1925, '昭和'), (2, 1988, '平成'), (3, 2018, '令和')");
        }
        ASSERT_TRUE(KELMAR::CreatePrefectureMasterDatabase(1, 20, dir.file("MST_KAN/MST_002.MDB")));
        {
            auto db = dao::Database::open(dir.file("MST_KAN/MST_002.MDB"));
            for (int i = 1; i <= 47; ++i)
                db.execute("INSERT INTO マスタ (行番号, コード, 内容) VALUES (?, ?, ?)",
                           {double(i), double(i), i == 13 ? std::string("東京都") : i == 27 ? std::string("大阪府") : "県" + std::to_string(i)});
        }
        ASSERT_TRUE(KELMAR::CreatePrefectureMasterDatabase(5, 20, dir.file("MST_KAN/MST_003_13.MDB")));
        {
            auto db = dao::Database::open(dir.file("MST_KAN/MST_003_13.MDB"));
            db.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (1, 1, '千代田区', '千代田区'), (2, 103, '港区', '港区')");
        }
        core::openFile().CurrentFileNumber = 5;
        core::openFile().CurrentFileFolder = folder(5);
    }
    void TearDown() override {
        core::resetContext();
        unsetenv("XDG_DATA_HOME");
    }

    std::string folder(int n) const {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%04d", n);
        return dir.file(std::string("SOUZO/") + buf) + "/";
    }

    // The title page of file n: era and year of the price time, the issue number and date.
    void titlePage(int n, const std::string& era, double year, const std::string& issue = "東京第１",
                   const std::string& issueEra = "令和", double iy = 7, double im = 3, double id = 15) {
        std::filesystem::create_directories(folder(n));
        auto db = SOU_SOUZO::CreateSO01Database(folder(n) + "SO_01.MDB");
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦, 発行番号, 発行和暦, 担当部署1, 担当部署2) VALUES (1, ?, ?, ?, '課税第一部', '資産評価')",
                   {era, issue, issueEra});
        for (auto [v, x] : std::vector<std::pair<double, double>>{{0, year}, {4, iy}, {5, im}, {6, id}})
            db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, ?, ?)", {v, x});
    }

    // A land of the registry of file n with its texts and numbers of page 1.
    void land(int n, double sequence, const std::string& number, int kind, const std::map<int, std::string>& texts,
              const std::map<int, double>& numbers, int lease = 1) {
        std::filesystem::create_directories(folder(n));
        const std::string path = folder(n) + "SO_02.MDB";
        if (!std::filesystem::exists(path)) SOU_SOUZO::CreateSO02Database(path);
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES (?, ?, ?, ?)",
                   {sequence, number, static_cast<double>(kind), static_cast<double>(lease)});
        for (auto& [k, v] : texts) db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {number, double(k), v});
        for (auto& [k, v] : numbers) db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {number, double(k), v});
    }

    // Values of a land on a page database of file n (created when missing): (page, value) -> value.
    void numbers(int n, const std::string& page, const std::string& number, const std::map<std::pair<int, int>, double>& values) {
        dao::Database db = open(n, page);
        for (auto& [k, v] : values)
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?)",
                       {number, double(k.first), double(k.second), v});
    }
    void texts(int n, const std::string& page, const std::string& number, const std::map<int, std::string>& values,
               const std::string& table = "文字テーブル") {
        dao::Database db = open(n, page);
        for (auto& [k, v] : values)
            db.execute("INSERT INTO " + table + " (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {number, double(k), v});
    }
    // A cell of the expert-opinion worksheet of file n (grid 0 of page 1).
    void worksheet(int n, int row, const std::map<int, std::string>& textCells, const std::map<int, double>& numberCells) {
        const std::string path = folder(n) + "SO_OPT_11.MDB";
        std::filesystem::create_directories(folder(n));
        if (!std::filesystem::exists(path)) SOU_SOUZO::CreateDocumentDatabase("SO_OPT_11", path);
        auto db = dao::Database::open(path);
        for (auto& [c, v] : textCells)
            db.execute("INSERT INTO SS文字テーブル (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, ?, ?, ?)", {double(row), double(c), v});
        for (auto& [c, v] : numberCells)
            db.execute("INSERT INTO SS実数テーブル (頁番号, SS番号, 行番号, 列番号, 値) VALUES (1, 0, ?, ?, ?)", {double(row), double(c), v});
    }

    // The records of a written CSV, field by field, through the program's reader.
    static std::vector<std::vector<std::string>> read(const std::string& path) {
        core::ClsCsvReader r;
        EXPECT_TRUE(r.OpenStream(path)) << path;
        std::vector<std::vector<std::string>> out;
        for (auto& rec : r.ReadToEnd()) out.push_back(rec.Fields());
        // The text after the last line end is no record.
        if (!out.empty() && out.back().size() == 1 && out.back()[0].empty()) out.pop_back();
        return out;
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;

private:
    dao::Database open(int n, const std::string& page) {
        std::filesystem::create_directories(folder(n));
        const std::string path = folder(n) + page + ".MDB";
        if (!std::filesystem::exists(path)) {
            if (page == "SO_OPT_03") SOU_SOUZO::CreateOpt03Database(path);
            else SOU_SOUZO::CreatePageDatabase(page, path);
        }
        return dao::Database::open(path);
    }
};
