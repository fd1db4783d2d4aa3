// Shared set-up of the exchange wizard tests: the open valuation file 7 with the general card, a
// second valuation file 8 listed in SO_FILE.MDB, and helpers that store cases and drawings there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cases/case_db.h"
#include "cases/case_state.h"
#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/card_fixture.h"
#include "core/base/context.h"
#include "exchange/cards/KAN_WizCRD.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "store/aux_databases.h"
#include "store/file_list.h"

class ExchangeTest : public CardFileTest<SO_T01_1> {
protected:
    void SetUp() override {
        exchange::cards::RegisterCaseExchangeWizard();
        CardFileTest<SO_T01_1>::SetUp();
        std::filesystem::create_directories(dir.path() / "0008");
        SOU_SOUZO::WriteFileListRow(7, {"開いているファイル", "令和", 3});
        SOU_SOUZO::WriteFileListRow(8, {"隣の評価", "令和", 4});
    }

    // A general case of valuation file n, its boxes told apart by the seed.
    void storeGeneralCase(int fileNumber, const std::string& name, double number, int seed) {
        const int was = core::openFile().CurrentFileNumber;
        core::openFile().CurrentFileNumber = fileNumber;
        cases::ClearTransactionCard(1, *card, card->supplementForm(), 1);
        card->ImT1[0].setText(name);
        card->ImN1[0].setValue(number);
        card->ImText1[59].setText("港区南青山" + std::to_string(seed) + "丁目");
        card->ImText1[60].setText("評価員" + std::to_string(seed));
        card->ImNumber1[6].setValue(1000000.0 * seed);
        card->ImNumber1[7].setValue(10000.0 * seed);
        card->ImNumber1[10].setValue(100.0);
        card->recalculate();
        const auto saved = cases::SaveTransactionCase(1, name, number);
        core::openFile().CurrentFileNumber = was;
        cases::ClearTransactionCard(1, *card, card->supplementForm(), 1);
        ASSERT_EQ(saved, cases::SaveResult::Saved);
    }

    // A drawing row of SO_MAP.MDB in the folder (created when missing).
    void storeDrawing(const std::string& folder, const std::string& kind, const std::string& name, double number,
                      const std::string& site, const std::string& shape) {
        const std::string path = dir.file(folder + "/SO_MAP.MDB");
        if (!std::filesystem::exists(path)) SOU_SOUZO::CreateDrawingDatabase(path);
        cases::OpenCaseDatabase db(path);
        db.db().execute("INSERT INTO 図形１ (事例区分, 管理番号, 管理番号１, 管理番号２, 位置図, 地形図) VALUES (?, ?, ?, 0, ?, ?)",
                        {dao::Variant(kind), dao::Variant(name), dao::Variant(number), dao::Variant(site), dao::Variant(shape)});
    }

    static void writeText(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string readText(const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // The stored text box of a general case of the open file (empty when absent).
    std::string storedText(const std::string& name, double number, int box) {
        cases::OpenCaseDatabase db(dir.file("0007/SO_T01.MDB"));
        auto rs = db.db().openRecordset(
            "SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = ?",
            {dao::Variant(name), dao::Variant(number), dao::Variant(box)});
        return rs.Eof() || rs[0].isNull() ? std::string() : rs[0].toText();
    }
    // Keys of the open file's general cases, "name-number", in key order.
    std::vector<std::string> storedKeys() {
        std::vector<std::string> out;
        const std::string path = dir.file("0007/SO_T01.MDB");
        if (!std::filesystem::exists(path)) return out;
        cases::OpenCaseDatabase db(path);
        auto rs = db.db().openRecordset("SELECT 管理名, 管理番号 FROM 主テーブル ORDER BY 管理名, 管理番号");
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].toText() + "-" + rs[1].toText());
        return out;
    }

    // The wizard as the general card opens it, on source `source`.
    exchange::cards::KAN_WizCRD& openWizard(int source = 1) {
        wizard = std::make_unique<exchange::cards::KAN_WizCRD>();
        wizard->Prepare("SO_T01_1", "取引事例(一般の標準地)", 0, source);
        wizard->Show(false);
        return *wizard;
    }
    void TearDown() override {
        if (wizard && wizard->isLoaded()) wizard->Unload();
        wizard.reset();
        CardFileTest<SO_T01_1>::TearDown();
    }

    std::unique_ptr<exchange::cards::KAN_WizCRD> wizard;
};
