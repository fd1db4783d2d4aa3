// Shared set-up of the case-list tests: a valuation-file folder (number 7), a form with a list
// grid and a condition grid, and small case databases built here.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "caselist/case_list.h"
#include "cases/case_state.h"
#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/forms.h"
#include "platform/forms/grid.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace caselist_test {

// The Form base is constructed before the members, so each grid can be handed *this while the form
// is still being built.
class ListForm : public forms::Form {
public:
    forms::Grid list{*this, "vaSpread1", 0};
    forms::Grid cond{*this, "vaSpread2", 0};
    ListForm() : Form("ListForm") {}
};

inline dao::FieldDef Txt(const std::string& n, int size = 50) { return dao::FieldDef::text(n, size); }
inline dao::FieldDef Dbl(const std::string& n) { return dao::FieldDef::of(n, dao::DataType::Double); }

inline dao::TableDef table(const std::string& name, std::vector<dao::FieldDef> fields, std::vector<std::string> key) {
    return {name, std::move(fields), {{"IDX1", std::move(key), true, true}}};
}

// A key-value case database: 主テーブル with the fields given, and the three value tables.
inline dao::Database keyValueDb(const std::string& path, std::vector<dao::FieldDef> mainFields) {
    auto db = dao::Database::create(path);
    // The two key columns come first and the caller's fields follow, so the third column of 主テーブル
    // is the first entry of mainFields.
    std::vector<dao::FieldDef> f = {Txt("管理名"), Dbl("管理番号")};
    for (auto& x : mainFields) f.push_back(x);
    db.createTable(table("主テーブル", f, {"管理名", "管理番号"}));
    // The three tables differ only in the type of 値. The four columns before it are the key: one
    // value per case, form and control. text() and number() insert by position, so this column
    // order must stay in step with them.
    for (auto [t, v] : {std::pair{"文字テーブル", Txt("値", 100)}, std::pair{"実数テーブル", Dbl("値")},
                        std::pair{"メモテーブル", dao::FieldDef::of("値", dao::DataType::Memo)}})
        db.createTable(table(t, {Txt("管理名"), Dbl("管理番号"), Txt("フォーム名"), Dbl("コントロール番号"), v},
                             {"管理名", "管理番号", "フォーム名", "コントロール番号"}));
    return db;
}

// A flat case database: table 1 with the fields given, tables 2 and 3 of values by page and index.
inline dao::Database flatDb(const std::string& path, const std::string& t1, const std::string& t2,
                            const std::string& t3, std::vector<dao::FieldDef> mainFields) {
    auto db = dao::Database::create(path);
    std::vector<dao::FieldDef> f = {Txt("管理１", 40), Dbl("管理２")};
    for (auto& x : mainFields) f.push_back(x);
    db.createTable(table(t1, f, {"管理１", "管理２"}));
    // Both tables get the same layout, so value() can write to either; it binds its values in this
    // column order.
    for (const auto& t : {t2, t3})
        db.createTable(table(t, {Txt("管理１", 40), Dbl("管理２"), Dbl("頁番号"), Dbl("値番号"), Dbl("値")},
                             {"管理１", "管理２", "頁番号", "値番号"}));
    return db;
}

inline void text(dao::Database& db, const std::string& name, double no, const std::string& form, int ctl,
                 const std::string& v) {
    db.execute("INSERT INTO 文字テーブル VALUES (?, ?, ?, ?, ?)", {name, no, form, ctl, v});
}
inline void number(dao::Database& db, const std::string& name, double no, const std::string& form, int ctl, double v) {
    db.execute("INSERT INTO 実数テーブル VALUES (?, ?, ?, ?, ?)", {name, no, form, ctl, v});
}
inline void value(dao::Database& db, const std::string& t, const std::string& name, double no, int page, int index,
                  double v) {
    // A placeholder can stand for a value but not for a table name, so t is joined into the SQL
    // and must be a plain table name.
    db.execute("INSERT INTO " + t + " VALUES (?, ?, ?, ?, ?)", {name, no, page, index, v});
}

// The keys (column 2, column 3) of a list's rows, sorted.
inline std::vector<std::string> sortedListKeys(const forms::Grid& g) {
    // Row 0 holds the headings, so data starts at 1. Duplicates stay in the result, and the sort
    // is by text: "A-10" comes before "A-2".
    std::vector<std::string> out;
    for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(2, r) + "-" + g.GetText(3, r));
    std::sort(out.begin(), out.end());
    return out;
}

class CaseListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first so that the paths set below are the ones in force. Number 7 goes
        // with the "0007" folder that inFile() and folder() use.
        resetAll();
        core::folders().ValuationRootFolder = dir.str();
        core::folders().ProgramFolder = (dir.path() / "program").string();
        core::openFile().CurrentFileNumber = 7;
        std::filesystem::create_directories(dir.path() / "0007");
        std::filesystem::create_directories(dir.path() / "program");
    }
    void TearDown() override {
        // TearDown runs before dir is destroyed, so idle connections to databases in the folder
        // are let go while it still exists.
        dao::releaseIdleConnections();
        resetAll();
    }
    static void resetAll() {
        core::resetContext();
        cases::resetCaseState();
        caselist::resetListState();
    }
    std::string inFile(const std::string& name) const { return (dir.path() / "0007" / name).string(); }
    std::string folder() const { return (dir.path() / "0007").string() + "/"; }

    // The keys (column 2, column 3) of the list rows in order.
    std::vector<std::string> keys() const {
        std::vector<std::string> out;
        for (int r = 1; r <= form.list.MaxRows(); ++r)
            out.push_back(form.list.GetText(2, r) + "-" + form.list.GetText(3, r));
        return out;
    }
    // A condition grid of n rows, columns 1-6 ("" everywhere).
    void conditions(int rows) {
        form.cond.setMaxCols(6);
        // Going through zero rows drops the texts of an earlier call, which matters when one test
        // runs many condition sets.
        form.cond.setMaxRows(0);
        form.cond.setMaxRows(rows);
    }
    // The row comes first here but the column comes first in SetText: cond(6, 2, t) fills column 2
    // of row 6.
    void cond(int row, int col, const std::string& t) { form.cond.SetText(col, row, t); }

    // The declaration order matters: form is loaded through ui, so ui must come before it, and
    // members are destroyed in reverse, with dir last.
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    ListForm& form = ui.load<ListForm>();
};

}  // namespace caselist_test
