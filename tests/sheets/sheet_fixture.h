// Shared set-up of the report-page tests: a valuation-file folder (number 7) under a fresh root, the
// program folder beside it, and all program state reset before and after; helpers that write the
// published-price card databases the pages read.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "platform/dao/database.h"
#include "cases/case_fixture.h"

class SheetTest : public CaseStoreTest {
protected:


    // A published point in SO_K01 (card 1) or SO_K02 (card 2), created when missing.
    struct Point {
        std::string caseName;
        double caseNumber = 0;
        double landClass = 1;   // 1 公示地, 2 基準地
        std::string label;
        double number = 0, number2 = 0, price = 0, timeTotal = 100, standardTotal = 100;
        std::string timeItem1;
        double timeRate1 = 0;
        std::string standardItem1;
        double standardRate1 = 0;
        std::string era;
        double year = 0, month = 0;
    };
    void addPoint(int card, const Point& p) {
        const std::string path = inFile(card == 1 ? "SO_K01.MDB" : "SO_K02.MDB");
        if (!std::filesystem::exists(path)) {
            if (card == 1) Sou_jirei::CreateK01Database(path);
            else Sou_jirei::CreateK02Database(path);
        }
        dao::Database db = dao::Database::open(path);
        db.execute(
            "INSERT INTO 主テーブル (管理名, 管理番号, 事例名, 事例番号, 事例番号２, 土地区分, 公示価格, 時点修正, "
            "個別補正, 時点内訳１, 時点補正１, 個別内訳１, 個別補正１) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
            {p.caseName, p.caseNumber, p.label, p.number, p.number2, p.landClass, p.price, p.timeTotal,
             p.standardTotal, p.timeItem1, p.timeRate1, p.standardItem1, p.standardRate1});
        const std::string form = card == 1 ? "SO_K01_1" : "SO_K02_1";
        const double era = card == 1 ? 58 : 60, year = card == 1 ? 36 : 33;
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {p.caseName, p.caseNumber, form, era, p.era});
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {p.caseName, p.caseNumber, form, year, p.year});
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                   {p.caseName, p.caseNumber, form, year + 1, p.month});
    }

};
