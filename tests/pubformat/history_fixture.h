// The history tests' set-up: a valuation-file folder with a registry of four standard lands of
// the three series, their report pages adopting ten cases, the case masters with the browsing
// records, and the appraiser registered on this computer (12, 鈴木一郎).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "cases/transaction_databases.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "pubformat_fixture.h"
#include "store/page_databases.h"

namespace history_test {

namespace fs = std::filesystem;
using namespace pubformat_test;

struct Slot {
    const char* land;
    int text, number;
    std::string name;
    double no;
};

inline void fillPage(dao::Database db, const std::vector<Slot>& filled) {
    for (const Slot& s : filled) {
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {s.land, s.text, s.name});
        db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, ?, ?)", {s.land, s.number, s.no});
    }
    db.close();
}

// A case with its browsing record on the card's form: log, era, year, month, day, appraiser and name.
struct Browse {
    std::string log, era;
    double year = 0, month = 0, day = 0, browser = 0;
    std::string browserName;
};

inline void addBrowsedCase(const std::string& path, const char* form, const std::vector<int>& controls, const std::string& name,
                    double no, const std::string& caseName, double caseNo, const Browse& b) {
    // controls: log, era, year, month, day, browser, browser name, prefecture, city
    dao::Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, path));
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, ?, ?, ?)", {name, no, caseName, caseNo});
    auto text = [&](int c, const std::string& v) {
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)", {name, no, form, c, v});
    };
    auto num = [&](int c, double v) {
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)", {name, no, form, c, v});
    };
    if (!b.log.empty()) text(controls[0], b.log);
    text(controls[1], b.era);
    num(controls[2], b.year);
    num(controls[3], b.month);
    num(controls[4], b.day);
    num(controls[5], b.browser);
    text(controls[6], b.browserName);
    num(controls[7], 13);
    num(controls[8], 103);
    KELMAR::CloseDatabase(db);
}

class HistoryTest : public PubFormatTest {
protected:
    void SetUp() override {
        PubFormatTest::SetUp();
        core::resetFileSettings();
        fs::create_directories(dest());
        fs::create_directories(dir.file("bin"));
        const std::string opener = dir.file("bin/xdg-open");
        std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
        fs::permissions(opener, fs::perms::owner_all);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", (dir.file("bin") + ":" + oldPath_).c_str(), 1);
        KELMAR::WriteKelmarIni("HyoukainCode", "", "12");
        KELMAR::WriteKelmarIni("HyoukainName", "", "鈴木一郎");
        fillFile();
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        core::resetFileSettings();
        PubFormatTest::TearDown();
    }
    std::string dest() const { return dir.file("USB"); }

    // Four standard lands: L1 住宅地 with its leasehold by appraisal, L2 商業地 with one by survey,
    // L3 a large factory, L4 a golf course; ten adopted cases in all.
    void fillFile() {
        const std::string f = folder() + "/";
        {
            auto db = SOU_SOUZO::CreateSO02Database(f + "SO_02.MDB");
            db.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分, 借地権) VALUES "
                       "(1, 'L1', 2, 1), (2, 'L2', 1, 2), (3, 'L3', 4, 0), (4, 'L4', 6, 1)");
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('L1', 1, 5, '発行1  '), ('L3', 1, 5, '発行3')");
            db.close();
        }
        // Slot a and slot c of L1 name the same case: one row.
        fillPage(SOU_SOUZO::CreateSO03Database(f + "SO_03.MDB"),
                 {{"L1", 1, 1, "港区", 1}, {"L1", 4, 13, "港区", 2}, {"L1", 7, 25, "港区", 1}, {"L2", 1, 1, "港区", 3},
                  {"L2", 4, 13, "", 0}, {"L2", 10, 37, "名だけ", 0}});
        fillPage(SOU_SOUZO::CreateSO11Database(f + "SO_11.MDB"), {{"L1", 1, 1, "港区", 4}, {"L2", 1, 1, "港区", 5}});
        fillPage(SOU_SOUZO::CreateSO17Database(f + "SO_17.MDB"), {{"L3", 1, 1, "芝浦", 1}});
        fillPage(SOU_SOUZO::CreateSO33Database(f + "SO_33.MDB"), {{"L4", 1, 1, "ゴルフ", 1}});
        fillPage(SOU_SOUZO::CreateSO32Database(f + "SO_32.MDB"), {{"L4", 4, 11, "ゴルフ", 2}});
        fillPage(SOU_SOUZO::CreateSO34Database(f + "SO_34.MDB"), {{"L4", 1, 1, "ゴルフ", 3}, {"L4", 4, 12, "ゴルフ", 4}});
        const std::vector<int> general = {91, 90, 66, 67, 68, 70, 89, 64, 65};
        Sou_jirei::CreateT01Database(f + "SO_T01.MDB");
        addBrowsedCase(f + "SO_T01.MDB", "SO_T01_1", general, "港区", 1, "C-港区", 10, {"1001", "令和", 6, 1, 15, 12, "鈴木一郎"});
        addBrowsedCase(f + "SO_T01.MDB", "SO_T01_1", general, "港区", 2, "C-港区", 20, {"1002", "令和", 6, 2, 0, 15, "佐藤"});
        addBrowsedCase(f + "SO_T01.MDB", "SO_T01_1", general, "港区", 3, "C-港区", 30, {"1003", "令和", 6, 0, 1, 12, "鈴木一郎"});
        addBrowsedCase(f + "SO_T01.MDB", "SO_T01_1", general, "港区", 4, "C-港区", 40, {"", "", 0, 0, 0, 0, ""});
        Sou_jirei::CreateT02Database(f + "SO_T02.MDB");
        addBrowsedCase(f + "SO_T02.MDB", "SO_T02_1", {98, 97, 64, 65, 66, 68, 96, 71, 72}, "芝浦", 1, "C-芝浦", 1,
                       {"1005", "令和", 100, 1, 1, 0, ""});
        Sou_jirei::CreateT03Database(f + "SO_T03.MDB");
    }

    std::string oldPath_;
};

}  // namespace history_test
