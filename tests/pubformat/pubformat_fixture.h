// Shared set-up of the public-format tests: a valuation-file folder (number 7) with a general
// transaction-case master built by the case store's own creator, the prefecture masters, and
// readers of the delivered archive - through the program and independently through 7-Zip.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "cases/case_state.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/db/archive_password.h"
#include "core/db/kelmar_db.h"
#include "exchange/pubformat/ui/FrmPubChanges.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/shell/launch.h"
#include "platform/text/cp932.h"
#include "support/temp_dir.h"

namespace pubformat_test {

namespace fs = std::filesystem;

inline std::vector<std::string> splitLines(const std::string& cp932) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < cp932.size()) {
        std::size_t end = cp932.find("\r\n", start);
        if (end == std::string::npos) end = cp932.size();
        out.push_back(text::fromCp932(cp932.substr(start, end - start)));
        start = end + 2;
    }
    return out;
}

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The number of fields of a line whose texts hold no comma.
inline int fieldCount(const std::string& line) { return static_cast<int>(std::count(line.begin(), line.end(), ',')) + 1; }

class PubFormatTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        auto& f = core::folders();
        f.ProgramFolder = dir.file("program");
        f.ValuationRootFolder = dir.str();
        f.CaseMasterFolder = dir.file("MST_KAN");
        fs::create_directories(f.ProgramFolder);
        fs::create_directories(f.CaseMasterFolder);
        fs::create_directories(folder());
        core::openFile().CurrentFileNumber = 7;
    }
    void TearDown() override {
        dao::releaseIdleConnections();
        reset();
    }
    static void reset() {
        core::resetContext();
        cases::resetCaseState();
    }
    std::string folder() const { return dir.file("0007"); }

    // "SO_T01.MDB" made by the case store, open for filling.
    dao::Database generalCases() {
        const std::string path = folder() + "/SO_T01.MDB";
        Sou_jirei::CreateT01Database(path);
        dao::Database db;
        EXPECT_TRUE(KELMAR::OpenDatabase(db, path));
        return db;
    }
    static void addCase(dao::Database& db, const std::string& name, double no, const std::string& kind, double division,
                        double slash, const std::map<int, double>& numbers, const std::map<int, std::string>& texts,
                        const std::map<int, double>& secondNumbers = {}) {
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 種別, 土地区分, 土地建付ハイホン) VALUES (?, ?, ?, ?, ?)",
                   {name, no, kind, division, slash});
        for (const auto& [ctl, v] : numbers)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T01_1', ?, ?)",
                       {name, no, ctl, v});
        for (const auto& [ctl, v] : secondNumbers)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T01_2', ?, ?)",
                       {name, no, ctl, v});
        for (const auto& [ctl, v] : texts)
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T01_1', ?, ?)",
                       {name, no, ctl, v});
    }
    // One row of the card's factor grid: group (column 1), item (3), wording (4), rate (5).
    static void addFactor(dao::Database& db, const std::string& name, double no, int row, const std::string& group,
                          const std::string& item, const std::string& wording, double rate) {
        const char* sql =
            "INSERT INTO SS文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号, 値) VALUES (?, ?, 'SO_T01_1', 0, ?, ?, ?)";
        db.execute(sql, {name, no, row, 1, group});
        db.execute(sql, {name, no, row, 3, item});
        db.execute(sql, {name, no, row, 4, wording});
        db.execute("INSERT INTO SS実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号, 値) "
                   "VALUES (?, ?, 'SO_T01_1', 0, ?, 5, ?)",
                   {name, no, row, rate});
    }
    // The appraiser master of a prefecture: code and name per row.
    void appraiserMaster(int pref, const std::vector<std::pair<int, std::string>>& rows) {
        char file[32];
        std::snprintf(file, sizeof file, "/MST_004_%02d.MDB", pref);
        auto db = dao::Database::create(core::folders().CaseMasterFolder + file);
        db.createTable({"マスタ",
                        {dao::FieldDef::of("コード", dao::DataType::Double), dao::FieldDef::text("評価員", 40)},
                        {{"IDX1", {"コード", "評価員"}, true, true}}});
        for (const auto& [code, name] : rows) db.execute("INSERT INTO マスタ VALUES (?, ?)", {code, name});
    }
    // The municipality master of a prefecture: row, code, name, print name.
    void cityMaster(int pref, const std::vector<std::tuple<int, int, std::string, std::string>>& rows) {
        char file[32];
        std::snprintf(file, sizeof file, "/MST_003_%02d.MDB", pref);
        auto db = dao::Database::create(core::folders().CaseMasterFolder + file);
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Double), dao::FieldDef::of("コード", dao::DataType::Double),
                         dao::FieldDef::text("内容", 40), dao::FieldDef::text("印刷内容", 30)},
                        {{"IDX1", {"行番号"}, true, true}}});
        for (const auto& [row, code, name, print] : rows)
            db.execute("INSERT INTO マスタ VALUES (?, ?, ?, ?)", {row, code, name, print});
    }

    // The lines of the one text in the archive, unpacked by the program with the archive password.
    std::vector<std::string> archiveLines(const std::string& archive) {
        const std::string out = dir.file("unpacked" + std::to_string(++unpacks_));
        const auto r = archives::extract(archive, out, KELMAR::ArchivePassword());
        EXPECT_EQ(r.extracted.size(), 1u);
        if (r.extracted.empty()) return {};
        return splitLines(readAll(out + "/" + r.extracted[0]));
    }
    // The same, unpacked by 7-Zip.
    std::vector<std::string> sevenZipLines(const std::string& archive, const std::string& password) {
        const std::string out = dir.file("seven" + std::to_string(++unpacks_));
        fs::create_directories(out);
        const auto r = shell::startProgram("7z", {"x", "-y", "-p" + password, "-o" + out, archive}, {}, true);
        EXPECT_TRUE(r.started) << "7z (p7zip-full) is needed";
        EXPECT_EQ(r.exitStatus, 0);
        std::vector<std::string> lines;
        for (const auto& e : fs::directory_iterator(out))
            for (auto& l : splitLines(readAll(e.path().string()))) lines.push_back(l);
        return lines;
    }

    // Scripts the export's question about values that come back otherwise (FrmPubChanges): the
    // values it lists land in `listedChanges`, each of `lines` ("\r\n" after each) must be among
    // them in that order, and the answer is はい (or いいえ).
    void answerChanges(const std::string& lines, bool yes = true) {
        ui.onModal("FrmPubChanges", [this, lines, yes](forms::Form& f) {
            auto& d = static_cast<exchange::pubformat::ui::FrmPubChanges&>(f);
            ++changeQuestions;
            listedChanges.clear();
            std::string all;
            for (int i = 0; i < d.List1.ListCount(); ++i) {
                listedChanges.push_back(d.List1.List(i));
                all += d.List1.List(i) + "\r\n";
            }
            EXPECT_NE(all.find(lines), std::string::npos) << all;
            d.Command1[yes ? 0 : 1].click();
        });
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    int unpacks_ = 0;
    std::vector<std::string> listedChanges;
    int changeQuestions = 0;
};

}  // namespace pubformat_test
