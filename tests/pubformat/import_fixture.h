// The import tests' set-up: a valuation-file folder with the masters the import looks in, the
// export of file A's general cases, archives packed as an outside sender packs them, the import
// wizard driven to its last step, and readers of the stored rows and card values.
#pragma once

#include <gtest/gtest.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include "caselist/code_text.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "cases/card_arithmetic.h"
#include "cases/card_wordings.h"
#include "core/base/context.h"
#include "core/base/frm_msg.h"
#include "core/db/archive_password.h"
#include "core/base/settings.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "exchange/pubformat/ui/FrmKenShiSelect.h"
#include "exchange/pubformat/ui/KAN_WizPub2025.h"
#include "exchange/pubformat/ui/transaction_reader.h"
#include "exchange/pubformat/ui/transaction_writer.h"
#include "masters/codes/mdu_code.h"
#include "masters/codes/uni_code.h"
#include "platform/forms/forms.h"
#include "platform/shell/launch.h"
#include "pubformat_fixture.h"

namespace import_test {

namespace fs = std::filesystem;
using namespace pubformat_test;
namespace pf = exchange::pubformat;
using exchange::pubformat::ui::KAN_WizPub2025;

class ImportListForm : public forms::Form {
public:
    forms::Grid list{*this, "vaSpread1", 0};
    ImportListForm() : Form("ImportListForm") {}
};

class ImportTest : public PubFormatTest {
protected:
    void SetUp() override {
        PubFormatTest::SetUp();
        core::folders().MasterFolder = dir.file("MST");
        fs::create_directories(core::folders().MasterFolder);
        const char* old = std::getenv("XDG_DATA_HOME");
        oldData_ = old ? old : "";
        hadData_ = old != nullptr;
        setenv("XDG_DATA_HOME", dir.file("xdg").c_str(), 1);
        MduCode::LoadCodeIni(0);
        appraiserMaster(13, {{101, "山田太郎"}, {102, "鈴木一郎"}});
        // The code file of the plot types, as the unified code folder holds it.
        core::folders().UnifiedCodeFolder = dir.file("UNI");
        fs::create_directories(core::folders().UnifiedCodeFolder);
        auto codes = dao::Database::create(core::folders().UnifiedCodeFolder + "/CODE_052.MDB");
        codes.createTable({"コード表",
                           {dao::FieldDef::of("行番号", dao::DataType::Double), dao::FieldDef::of("コード", dao::DataType::Double),
                            dao::FieldDef::text("内容", 40), dao::FieldDef::text("評価書", 40), dao::FieldDef::text("官報公示", 40)},
                           {{"IDX1", {"行番号"}, true, true}}});
        codes.execute("INSERT INTO コード表 VALUES (1, 1, '更地', '更地', '更地'), (2, 2, '底地', '底地', '底地')");
        codes.close();
        cityMaster(13, {{1, 103, "港区", "港区"}});
    }
    void TearDown() override {
        if (hadData_) setenv("XDG_DATA_HOME", oldData_.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        PubFormatTest::TearDown();
    }

    // File A (number 7): five cases whose values all survive the trip through the format.
    void fillFileA() {
        auto db = generalCases();
        for (int i = 1; i <= 5; ++i) {
            addCase(db, "港区", i, "商業地 (高度)", 3, 1,
                    {{62, 35.6 + i / 1000.0}, {63, 139.7}, {64, 13}, {65, 103}, {12, 10}, {2, 5}, {3, 4}, {4, 10 + i},
                     {17, 1.5}, {6, 1000000.0 * i}, {7, 50000.0 + i}, {0, 50000.0 + i}, {8, 2000000}, {9, 150000}, {1, 7},
                     {31, 101.5}, {42, 0.25}, {33, 98.5}, {13, 6}, {26, 12.5}, {27, 20}, {21, 60}, {45, 60}, {22, 200},
                     {23, 180}, {52, 4}, {96, 15}, {97, 3}, {28, 180.5}, {44, 300}, {61, 800}, {72, 30}, {73, 480000},
                     {70, 102}, {66, 6}, {67, 1}, {68, 20}, {69, 10.0 * i}, {46, 1}, {47, 10}},
                    {{11, i == 2 ? "買進み" : "売急ぎ"}, {8, "令和"}, {24, "ｋｍ"}, {46, "市街化"}, {60, "山田太郎"},
                     {59, "港区南青山" + std::to_string(i) + "丁目"}, {53, "整形地"}, {54, "二方路地"}, {47, "商業"}, {48, "防火"},
                     {15, "有"}, {17, "青山通り"}, {18, "良"}, {22, "銀座線"}, {23, "表参道"}, {27, "南青山"},
                     {35, "有"}, {36, "無"}, {38, "無"}, {61, "更地"}, {62, "駐車場"}, {98, "1070062"}, {94, "1-2-" + std::to_string(i)},
                     {96, "南青山" + std::to_string(i)}, {97, ""}, {99, "平成"}, {90, "令和"}, {91, "LOG" + std::to_string(i)},
                     {92, "C-港区"}, {93, "TOVALEN"}},
                    {{3, 3}, {4, 120.5}});
        }
        db.close();
    }

    // The five cases of A delivered as an archive; its lines.
    std::vector<std::string> exportFileA(const std::string& arrivesAs) {
        auto& form = ui.load<ImportListForm>();
        form.list.setMaxCols(3);
        form.list.setMaxRows(5);
        for (int i = 1; i <= 5; ++i) {
            form.list.SetText(1, i, "1");
            form.list.SetText(2, i, "港区");
            form.list.SetText(3, i, std::to_string(i));
        }
        pf::ExportRun r;
        r.list = &form.list;
        r.markedCount = 5;
        r.uni = &uni;
        r.pub = &pub;
        const auto result = pf::WriteGeneralCases(folder(), "SO_T01.MDB", r);
        EXPECT_EQ(result.failure, "");
        fs::create_directories(fs::path(arrivesAs).parent_path());
        fs::copy_file(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf", arrivesAs, fs::copy_options::overwrite_existing);
        return archiveLines(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf");
    }

    // Lines packed as an outside sender would: AES by 7-Zip, with the archive password.
    std::string packWith7z(const std::vector<std::string>& utf8Lines, const std::string& archive) {
        const std::string text = dir.file("send/20250401120000");
        fs::create_directories(dir.file("send"));
        std::string bytes;
        for (const auto& l : utf8Lines) bytes += text::toCp932(l) + "\r\n";
        std::ofstream(text, std::ios::binary) << bytes;
        fs::create_directories(fs::path(archive).parent_path());
        fs::remove(archive);
        const auto r = shell::startProgram("7z", {"a", "-tzip", "-mem=AES256", "-p" + KELMAR::ArchivePassword(), archive, text}, {},
                                           true);
        EXPECT_TRUE(r.started && r.exitStatus == 0) << "7z (p7zip-full) is needed";
        return archive;
    }

    // The era master of the case-master folder, which gives the rental card's era codes.
    void eraMaster() {
        auto eras = dao::Database::create(core::folders().CaseMasterFolder + "/MST_001.MDB");
        eras.createTable({"マスタ",
                          {dao::FieldDef::of("コード", dao::DataType::Double), dao::FieldDef::text("内容", 20)},
                          {{"IDX1", {"コード"}, true, true}}});
        eras.execute("INSERT INTO マスタ VALUES (3, '昭和'), (4, '平成'), (5, '令和')");
    }

    void openFile(int number) {
        core::openFile().CurrentFileNumber = number;
        char no[8];
        std::snprintf(no, sizeof no, "%04d", number);
        fs::create_directories(dir.file(no));
    }
    std::string fileFolder(int number) const {
        char no[8];
        std::snprintf(no, sizeof no, "%04d", number);
        return dir.file(no);
    }

    // The wizard driven from STEP 1 to Start on one archive; the answers are scripted by the caller.
    KAN_WizPub2025& wizard(int kindIndex, const std::string& source, bool folder = false, int target = 0) {
        auto& w = ui.load<KAN_WizPub2025>();
        w.Prepare();
        w.SSOption1[kindIndex].setValue(true);
        if (target != 0) w.SSOption2[target].setValue(true);
        if (folder) w.SSOption4[1].setValue(true);
        w.CmdNext.click();
        w.ImTxtDrive.setText(source);
        w.CmdNext.click();
        return w;
    }

    // The whole import of one archive into the open file: the wizard to Start, the archive's removal
    // accepted, closed when done.
    void importAll(int kindIndex, const std::string& source, int target = 0) {
        auto& w = wizard(kindIndex, source, false, target);
        w.CmdNext.click();
        w.CmdNext.click();
        ui.answerMsgBox("は削除します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
    }

    double number(const std::string& db, const char* sql, const std::vector<dao::Variant>& params) {
        dao::Database d;
        EXPECT_TRUE(KELMAR::OpenDatabase(d, db));
        auto rs = d.openRecordset(sql, params);
        const double v = rs.Eof() ? -1 : rs[0].value().toDouble();
        rs = {};
        KELMAR::CloseDatabase(d);
        return v;
    }
    std::string text(const std::string& db, const char* sql, const std::vector<dao::Variant>& params) {
        dao::Database d;
        EXPECT_TRUE(KELMAR::OpenDatabase(d, db));
        auto rs = d.openRecordset(sql, params);
        const std::string v = rs.Eof() ? "<none>" : rs[0].value().toText();
        rs = {};
        KELMAR::CloseDatabase(d);
        return v;
    }
    double grid(const std::string& db, const std::string& name, double no, const char* form, int row, int col) {
        return number(db,
                      "SELECT 値 FROM SS実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = 0 "
                      "AND 行番号 = ? AND 列番号 = ?",
                      {name, no, form, row, col});
    }
    std::string memo(const std::string& db, const std::string& name, double no, int control, const char* form) {
        return text(db, "SELECT 値 FROM メモテーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                    {name, no, form, control});
    }
    double card(const std::string& db, const std::string& name, double no, int control, const char* form = "SO_T01_1") {
        return number(db, "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                      {name, no, form, control});
    }
    std::string cardText(const std::string& db, const std::string& name, double no, int control, const char* form = "SO_T01_1") {
        return text(db, "SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                    {name, no, form, control});
    }

    masters::clsUniCode2011 uni;
    masters::clsPubCode2013 pub;
    std::string oldData_;
    bool hadData_ = false;
};

// The four kinds of import, each into its own master.
struct ImportKind {
    const char* what;
    int kindIndex;    // SSOption1: 0 ①取引事例, 4 賃貸事例
    int target;       // SSOption2: 0 一般, 1 大規模工場用地, 2 ゴルフ場
    const char* database;
    const char* mainTable;
    const char* keyName;
    const char* keyNumber;
    const char* valueTables[2];
};

inline const ImportKind kKinds[] = {
    {"general", 0, 0, "SO_T01.MDB", "主テーブル", "管理名", "管理番号", {"実数テーブル", "文字テーブル"}},
    {"large factory", 0, 1, "SO_T02.MDB", "主テーブル", "管理名", "管理番号", {"実数テーブル", "文字テーブル"}},
    {"golf course", 0, 2, "SO_T03.MDB", "主テーブル", "管理名", "管理番号", {"実数テーブル", "文字テーブル"}},
    {"rental", 4, 0, "SO_S05.MDB", "賃貸事例１", "管理１", "管理２", {"賃貸事例２", "賃貸事例３"}},
};


// The import of each kind run through the wizard into a master of its own, and what it stored.
class ImportKindsTest : public ImportTest {
protected:
    // Eight rental lines of this system, as a PCF text.
    std::string rentalSource() {
        exchange::clsPubFmt2025 rec;
        rec.InitClass(1, 3);
        std::string bytes;
        for (int i = 1; i <= 8; ++i) {
            rec.ClearData();
            rec.setCOLDATA("[賃貸事例番号][賃貸事例番号1]", std::string("渋谷"));
            rec.setCOLDATA("[賃貸事例番号][賃貸事例番号2]", static_cast<double>(i));
            rec.setCOLDATA("[所在及び地番][所在地]", "渋谷区神宮前" + std::to_string(i) + "丁目");
            rec.setCOLDATA("[賃貸契約内容][月額支払賃料総額]", 100000.0 * i);
            rec.setCOLDATA("[区分][識別コード]", std::string("TOVALEN"));
            std::string line;
            EXPECT_TRUE(rec.ComposeLine(true, line));
            bytes += line;
        }
        const std::string path = dir.file("in/X_PCF.TXT");
        fs::create_directories(dir.file("in"));
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // The kind's master of file `number`, made empty before the disk fills (a master the run makes
    // itself and cannot finish says so before any case: 作成できません).
    void makeMaster(const ImportKind& k, int number) {
        openFile(number);
        const std::string path = fileFolder(number) + "/" + k.database;
        if (k.kindIndex == 4) Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
        else if (k.target == 1) Sou_jirei::CreateT02Database(path);
        else if (k.target == 2) Sou_jirei::CreateT03Database(path);
        else Sou_jirei::CreateT01Database(path);
    }

    // The import run through the wizard into file `number`; the message that ended it. `overwrite`
    // answers the overwrite question, when the run asks one.
    std::string runImport(const ImportKind& k, const std::string& source, int number,
                          std::function<void(forms::Form&)> overwrite = {}) {
        openFile(number);
        auto& w = wizard(k.kindIndex, source, false, k.target);
        EXPECT_EQ(w.currentStep(), 2);
        while (w.currentStep() < 4) w.CmdNext.click();
        if (k.kindIndex == 0) ui.answerMsgBox("は削除します。よろしいですか？", forms::vbOK);
        if (overwrite) ui.onModal("msg1", std::move(overwrite));
        ui.answerMsgBox("", forms::vbOK);  // the end of the run, whatever it says
        w.CmdOK.click();
        EXPECT_TRUE(ui.pending().empty());
        unticked_ = 0;
        for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) unticked_ += w.vaSpread1.GetText(1, r) == "0" ? 1 : 0;
        w.Unload();
        return ui.lastMessage();
    }

    // The stored cases of the kind, each with the number of its value rows.
    std::map<std::string, int> storedCases(const ImportKind& k, int number) {
        std::map<std::string, int> out;
        const std::string path = fileFolder(number) + "/" + k.database;
        if (!fs::exists(path)) return out;
        dao::Database d;
        EXPECT_TRUE(KELMAR::OpenDatabase(d, path));
        {
            auto rs = d.openRecordset(std::string("SELECT ") + k.keyName + ", " + k.keyNumber + " FROM " + k.mainTable);
            for (; !rs.Eof(); rs.MoveNext()) out[rs[0].value().toText() + "-" + rs[1].value().toText()] = 0;
        }
        for (const char* table : k.valueTables) {
            auto rs = d.openRecordset(std::string("SELECT ") + k.keyName + ", " + k.keyNumber + ", COUNT(*) FROM " + table +
                                      " GROUP BY 1, 2");
            for (; !rs.Eof(); rs.MoveNext())
                out[rs[0].value().toText() + "-" + rs[1].value().toText()] += static_cast<int>(rs[2].value().toLong());
        }
        KELMAR::CloseDatabase(d);
        return out;
    }

    int unticked_ = 0;
};

}  // namespace import_test
