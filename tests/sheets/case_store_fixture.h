// Shared set-up of the report-sheet tests: a valuation-file folder (number 7) under a fresh root and
// helpers that write the case stores the pages read (direct-method masters, old income cases,
// development cases) and the page databases.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "cases/case_state.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/old_income_files.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "cases/case_fixture.h"

namespace case_store_testing {

// A flat case (direct-method master or development case) with its fields and value rows.
inline void putFlatCase(const std::string& folder, const std::string& file, const cases::FlatLayout& layout, const std::string& dbName,
                 const std::string& name, double number, const std::map<std::string, dao::Variant>& fields,
                 const std::map<std::pair<double, double>, double>& values,
                 const std::map<std::pair<double, double>, double>& codes = {}) {
    // The file is created on the first call for it; later calls add their cases to the same file,
    // which lets a test build up a list.
    if (!std::filesystem::exists((folder + "/" + file))) store::createDatabase((folder + "/" + file), layout.database(dbName));
    auto db = dao::Database::open((folder + "/" + file));
    cases::FlatCase c;
    c.key = {name, number};
    // Names the fields the caller gave, so that writeFlatCase receives them along with the case. A
    // field the caller leaves out is absent both here and from c.fields.
    std::vector<std::string> written;
    for (const auto& [k, v] : fields) {
        c.fields[k] = v;
        written.push_back(k);
    }
    for (const auto& [k, v] : values) c.values[k] = v;
    for (const auto& [k, v] : codes) c.codes[k] = v;
    // The case's fields and value rows are committed together. The commit comes after
    // writeFlatCase has returned, so an exception there skips it.
    db.beginTrans();
    cases::writeFlatCase(db, layout, c, written);
    db.commitTrans();
}
// landKind is 1 for freehold, 2 for leasehold and 3 for both; largeFactory 0 makes an ordinary
// master and 1 a large-factory one.
inline void putDirectMaster(const std::string& folder, const std::string& name, double number, int landKind, const std::string& landNumber,
                     const std::map<std::pair<double, double>, double>& values, int largeFactory = 0) {
    // The use is the same for each master; a test varies just what the parameters offer.
    putFlatCase(folder, "Qv_SO_S01.MDB", cases::directMethodLayout(), "Qv_SO_S01", name, number,
                {{"一般大規模区分", largeFactory}, {"宅地区分", landKind}, {"宅地番号", landNumber}, {"用途１", "共同住宅"}},
                values);
}
// Unlike putDirectMaster this fills in no fields itself, so a test that depends on the ordinary or
// large-factory list has to pass 一般大規模区分.
inline void putDevelopmentCase(const std::string& folder, const std::string& name, double number, const std::map<std::string, dao::Variant>& fields,
                        const std::map<std::pair<double, double>, double>& values) {
    putFlatCase(folder, "Qv_SO_Z01.MDB", cases::developmentLayout(), "Qv_SO_Z01", name, number, fields, values);
}
// An old-format income case (kind 1 SO_S01, 2 SO_S02) with fields and card values ((form, control), value).
inline void putOldIncomeCase(const std::string& folder, int kind, const std::string& name, double number, const std::map<std::string, dao::Variant>& fields,
                      const std::map<std::pair<std::string, double>, double>& values = {}) {
    // The kind becomes the last digit of the file name and also selects the layout: 2 gives
    // SO_S02.MDB.
    const std::string file = folder + "/SO_S0" + std::to_string(kind) + ".MDB";
    if (!std::filesystem::exists(file)) store::createDatabase(file, cases::oldIncomeDatabase(kind));
    auto db = dao::Database::open(file);
    // The column list, the placeholders and params must stay in step, starting with the two key
    // columns. One field 土地区分 = 3 gives the columns 管理名, 管理番号, 土地区分, the marks ?, ?, ? and three
    // parameters.
    std::string cols = "管理名, 管理番号", marks = "?, ?";
    std::vector<dao::Variant> params{name, number};
    for (const auto& [k, v] : fields) {
        // Field names go into the SQL text itself, so they must be real column names of 主テーブル; the
        // values are bound as parameters.
        cols += ", " + k;
        marks += ", ?";
        params.push_back(v);
    }
    // This is a plain insert, so a second call with the same name and number does not update the
    // earlier case. Columns not named in fields are not set here.
    db.execute("INSERT INTO 主テーブル (" + cols + ") VALUES (" + marks + ")", params);
    // Each card value is a row of its own, tied to the case by the same name and number. With the
    // default empty map the case has no card values.
    for (const auto& [k, v] : values)
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                   {name, number, k.first, k.second, v});
}

}  // namespace case_store_testing

// Binds the free helpers to this fixture's fileFolder(), so tests name only the case. Tests on
// another fixture can call the free functions with their own folder.
class CaseStoreSheetTest : public CaseStoreTest {
protected:


    void putDirectMaster(const std::string& name, double number, int landKind, const std::string& landNumber,
                         const std::map<std::pair<double, double>, double>& values, int largeFactory = 0) {
        // The namespace must be spelled out: inside the class the bare name finds this member,
        // which hides the free function.
        case_store_testing::putDirectMaster(fileFolder(), name, number, landKind, landNumber, values, largeFactory);
    }
    void putDevelopmentCase(const std::string& name, double number, const std::map<std::string, dao::Variant>& fields,
                            const std::map<std::pair<double, double>, double>& values) {
        case_store_testing::putDevelopmentCase(fileFolder(), name, number, fields, values);
    }
    void putOldIncomeCase(int kind, const std::string& name, double number, const std::map<std::string, dao::Variant>& fields,
                          const std::map<std::pair<std::string, double>, double>& values = {}) {
        // The folder goes in front of the kind; the defaulted values are passed on, so leaving
        // them out still writes the main row.
        case_store_testing::putOldIncomeCase(fileFolder(), kind, name, number, fields, values);
    }
    // One land's values on a page database (created when missing).
    void putPage(const std::string& page, const std::string& land, const store::PageValues& values) {
        // The page name is both the file name and the layout that CreatePageDatabase builds, so
        // the two cannot drift apart. Further lands are saved into the existing file.
        const std::string file = inFile(page + ".MDB");
        if (!std::filesystem::exists(file)) SOU_SOUZO::CreatePageDatabase(page, file);
        auto db = dao::Database::open(file);
        store::savePage(db, land, values);
    }
    // Does not create the database as putPage does, so the file must exist first. It opens the
    // file anew on each call and therefore returns what is stored, not what a page on screen
    // holds.
    store::LoadedPage readPage(const std::string& page, const std::string& land) {
        auto db = dao::Database::open(inFile(page + ".MDB"));
        return store::loadPage(db, land);
    }

};
