// Shared set-up of the case-drawing tests: valuation file 7 under a fresh root, the program folder
// beside it, the trash inside the test folder, and case databases and images made by the tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cases/case_layouts.h"
#include "cases/case_state.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "maps/ui/KAN_MAP.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/imaging/image.h"
#include "store/aux_databases.h"
#include "store/creator.h"
#include "support/temp_dir.h"

// Tests run against a fresh folder per test: the helpers write case databases, register rows and
// pictures into it, openFromMenu or a card opens the window on them, and row() reads back what the
// window saved. The databases a listing needs have to be made before the window lists them. The
// folders, the open file number and the settings are process-wide, so they are reset on both sides
// of a test.
class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        // Copied into a string because setenv may invalidate the pointer getenv returned. Unset
        // and empty both end up as "", so TearDown removes the variable in either case.
        oldData_ = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
        // The variable decides where the desktop trash lives; trashed() looks below the same
        // trash-home folder.
        setenv("XDG_DATA_HOME", dir.file("trash-home").c_str(), 1);
        core::folders().ValuationRootFolder = dir.str();
        core::folders().ProgramFolder = (dir.path() / "program").string();
        core::folders().CaseMasterFolder = (dir.path() / "program" / "MST_KAN").string();
        core::openFile().CurrentFileNumber = 7;
        // The folder is the file number padded to four digits, 7 to 0007, and has to match
        // CurrentFileNumber. It must exist before the register is created inside it.
        std::filesystem::create_directories(dir.path() / "0007");
        std::filesystem::create_directories(dir.path() / "program");
        SOU_SOUZO::CreateDrawingDatabase(inFile("SO_MAP.MDB"));
    }
    void TearDown() override {
        resetAll();
        if (oldData_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
    }
    static void resetAll() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }

    std::string work() const { return (dir.path() / "0007").string(); }
    std::string inFile(const std::string& name) const { return work() + "/" + name; }
    // Makes the folder but not the file, so the path can go straight to picture(). The folder is a
    // sibling of 0007, hence outside the work folder.
    std::string elsewhere(const std::string& name) const {
        std::filesystem::create_directories(dir.path() / "outside");
        return (dir.path() / "outside" / name).string();
    }

    // For makeT01 an empty location or a latitude of 0 means that no value row is written, so a
    // stored 0 cannot be set up this way. makeS05 ignores the latitude and writes the location
    // even when empty.
    struct Case {
        std::string name;
        double number;
        std::string location = {};
        double latitude = 0;
    };
    // Location and latitude are not columns of the main table: they are rows of the text and
    // number tables, found by case, page SO_T01_1 and value number (59 and 62).
    void makeT01(const std::vector<Case>& cs) {
        store::createDatabase(inFile("SO_T01.MDB"), cases::transactionDatabase(1));
        auto db = dao::Database::open(inFile("SO_T01.MDB"));
        for (const Case& c : cs) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号) VALUES (?, ?, '事例', 3)", {c.name, c.number});
            if (!c.location.empty())
                db.execute("INSERT INTO 文字テーブル VALUES (?, ?, 'SO_T01_1', 59, ?)", {c.name, c.number, c.location});
            if (c.latitude != 0)
                db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', 62, ?)", {c.name, c.number, c.latitude});
        }
    }
    // A rental case is split over two tables joined by name and number, so both rows are written.
    // The closing 77 is the value the rental test expects in list column 7.
    void makeS05(const std::vector<Case>& cs) {
        store::createDatabase(inFile("SO_S05.MDB"), cases::rentalLayout().database("SO_S05"));
        auto db = dao::Database::open(inFile("SO_S05.MDB"));
        for (const Case& c : cs) {
            db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 事例番号, 所在地番) VALUES (?, ?, 'R1', ?)",
                       {c.name, c.number, c.location});
            db.execute("INSERT INTO 賃貸事例２ VALUES (?, ?, 1, 4, 77)", {c.name, c.number});
        }
    }
    // A register row as another part of the program writes it.
    void addRow(const std::string& kind, const std::string& name, double no, const std::string& a, const std::string& b) {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        db.execute("INSERT INTO 図形１ VALUES (?, ?, ?, 0, ?, ?)", {kind, name, no, a, b});
    }
    struct Row {
        std::string a, b;
        // Tells a missing row from one whose two names are empty.
        bool found = false;
    };
    // Opens the register anew, so it sees what was saved to the file and not what only stands in
    // the window's list.
    Row row(const std::string& kind, const std::string& name, double no) {
        auto db = dao::Database::open(inFile("SO_MAP.MDB"));
        auto rs = db.openRecordset("SELECT 位置図, 地形図 FROM 図形１ WHERE 事例区分 = ? AND 管理番号 = ? AND 管理番号１ = ?",
                                   {kind, name, no});
        if (rs.Eof()) return {};
        return {rs[0].value().toText(), rs[1].value().toText(), true};
    }
    // The format comes from f and not from the path's extension, which lets a test put JPEG data
    // under a .bmp name.
    static void picture(const std::string& path, int w, int h, imaging::Format f, double dpi = 96) {
        imaging::Image::blank(w, h, imaging::ColorKind::Color, dpi).save(path, f);
    }
    static bool trashed(const std::string& base, const std::string& name) {
        return std::filesystem::exists(std::filesystem::path(base) / "trash-home" / "Trash" / "files" / name);
    }

    // The window opened from the main menu, with a kind listed.
    maps::ui::KAN_MAP& openFromMenu(const std::string& kind = {}) {
        auto& w = ui.load<maps::ui::KAN_MAP>();
        w.Disp(nullptr, "", 0);
        if (!kind.empty()) {
            w.Combo1.setText(kind);
            w.Command1_Click(0);
        }
        return w;
    }

    // Members are destroyed in reverse order: declared first, the folder outlives the UI and the
    // windows working in it.
    testing_support::TempDir dir;
    forms::HeadlessUi ui;

private:
    std::string oldData_;
};
