// The outside CSV import over the worksheet on the headless backend: the mapping grid (worksheet
// columns and the location-correction items of SO_YOU_4), an import of a file written by the test
// (a known land, new lands, a repeated key, a key with blanks, prices in yen, a short record), the
// items written into SO_OPT_11_H.MDB, templates saved, loaded, copied and deleted, and the refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/fault_run.h"
#include "support/replace_faults.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "exchange/opinion/SO_OPT_11_CsvImp.h"
#include "exchange/opinion/worksheet_exchange_dialogs.h"
#include "exchange/opinion_exchange.h"
#include "opinion/opinion_fixture.h"
#include "opinion/opinion_windows.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/message_box.h"
#include "platform/shell/replacement.h"
#include "platform/text/cp932.h"
#include "store/page_databases.h"
#include "tables/you4_store.h"

using namespace opinion_testing;
using Screen = opinion_exchange::SO_OPT_11_CsvImp;

namespace {

class OutsideCsv : public WorksheetFixture {
protected:
    void SetUp() override {
        WorksheetFixture::SetUp();
        core::folders().RootFolder = dir.str();
        opinion::RegisterOpinionWindows();
        opinion_exchange::RegisterWorksheetExchange();
    }
    void TearDown() override {
        ::SO_OPT_11_CsvImp::RegisterDialog(nullptr);
        ::SO_WizOpt11_IN::RegisterDialog(nullptr);
        ::SO_OPT_TXTCOPY::RegisterDialog(nullptr);
        ::SO_OPT_TXTREST::RegisterDialog(nullptr);
        ::SO_WizOpt11_OUT::RegisterDialog(nullptr);
        ::SO_WizOpt11_OUTN::RegisterDialog(nullptr);
        WorksheetFixture::TearDown();
    }

    // Factor formats of two uses; the 商業地 幅員 repeats a pair, 条件格差 and the unnamed row stay out.
    void factorFormats() {
        auto format = [](const char* zone, std::vector<std::pair<int, const char*>> rows) {
            T_sisan::You4Format f;
            f.zone = zone;
            f.name = "標準";
            f.zoneNumber = T_sisan::GetYotoNo(zone);
            f.rowCount = 70;
            for (auto [r, name] : rows) f.rows[r] = {"", "", name, "", "", "", 1};
            T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
        };
        format("住宅地", {{3, "幅員"}, {4, ""}, {10, "条件格差"}, {17, "駅距離"}, {40, "上水道"}, {50, "区域"}, {62, "その他要因"}});
        format("商業地", {{5, "幅員"}, {30, "駅距離"}});
    }

    std::string csv(const std::string& name, const std::string& utf8) {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << text::toCp932(utf8);
        return path;
    }

    // The worksheet with one known land, and the screen opened from its tool bar.
    Screen& openScreen() {
        auto& s = open();
        s.vaSpread1.SetText(2, 1, "A-1");
        s.vaSpread1.SetText(4, 1, "旧所在");
        EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_外部CSV取込"));
        s.SSActiveToolBars1.run("ID_外部CSV取込");
        auto* screen = dynamic_cast<Screen*>(s.CompanionScreen.get());
        EXPECT_NE(screen, nullptr);
        return *screen;
    }
    void assign(Screen& d, int mappingRow, int sourceColumn) {
        d.Spd[0].setActiveCell(2, mappingRow);
        d.Spd[1].setActiveCell(1, sourceColumn);
        d.CSCmd[0].click();
    }
    void run(Screen& d, const std::string& done) {
        ui.answerMsgBox("取込を開始します。よろしいですか？", forms::vbYes);
        ui.answerMsgBox(done, forms::vbOK);
        d.Cmd[6].click();
    }
    // The user picks a template in the list (a pick of the item already shown loads it again).
    void pick(Screen& d, const std::string& name) {
        d.Cbo[0].setListIndex(-1);
        d.Cbo[0].choose(name);
    }
    std::string templateFile(const std::string& name) const { return dir.file("CsvTemplate/Imp/" + name + ".ini"); }

    const std::string sample =
        "番号,所在,前年,本年,幅員,駅距離,備考,街路\r\n"
        "A-1,千代田1,120000,123456,4.0m,,x,98\r\n"
        "B-2,港2,,,6.0m,500m,x,100\r\n"
        "B-2,港2改,,200000,,,x,\r\n"
        " C-3 ,新宿,1000,1000,,,x,\r\n"
        " C-3 ,新宿,1000,1000,,,x,\r\n"
        "short,1\r\n";
};

}  // namespace

TEST_F(OutsideCsv, TheMappingListsTheWorksheetColumnsAndTheFactorItems) {
    factorFormats();
    auto& d = openScreen();
    ASSERT_TRUE(d.isVisible());
    EXPECT_FALSE(d.isModal());
    const forms::Grid& m = d.Spd[0];
    ASSERT_EQ(m.MaxRows(), 41);
    EXPECT_EQ(m.GetText(2, 1), "主要・枝の標準地番号　");  // the worksheet's own heading
    EXPECT_EQ(m.GetText(1, 5), "6");
    EXPECT_EQ(m.GetText(2, 5), "前年意見価格 （千円）");
    EXPECT_EQ(m.GetText(1, 35), "74");
    EXPECT_TRUE(m.colHidden(1));
    EXPECT_EQ(m.cellLong(2, 1, forms::CellProp::BackColor), 0xC0E0FF);
    const std::vector<std::pair<std::string, std::string>> items = {
        {"街路", "幅員"}, {"交通接近", "駅距離"}, {"環境", "駅距離"}, {"環境", "上水道"}, {"行政", "区域"}, {"その他", "その他要因"}};
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int r = 36 + static_cast<int>(i);
        EXPECT_EQ(m.GetText(1, r), "0") << r;
        EXPECT_EQ(m.GetText(2, r), items[i].first) << r;
        EXPECT_EQ(m.GetText(3, r), items[i].second) << r;
    }
    // The worksheet stays usable while the screen is open, and takes it along when it closes.
    EXPECT_TRUE(sheet->vaSpread1.typeCell(5, 1, "山田"));
    sheet->SkipSaveOnUnload = true;
    sheet->Unload();
    EXPECT_FALSE(d.isLoaded());
    sheet = nullptr;
}

TEST_F(OutsideCsv, AnImportFillsRowsDividesPricesAndWritesTheItems) {
    factorFormats();
    SOU_SOUZO::CreateOpt11HDatabase(folder() + "/SO_OPT_11_H.MDB");
    {
        dao::Database h = dao::Database::open(folder() + "/SO_OPT_11_H.MDB");
        h.execute("INSERT INTO 主テーブル (標準地番号, 行番号, 比準表名) VALUES ('A-1', 4, '標準')");
        h.execute("INSERT INTO サブテーブル (標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差) VALUES ('A-1', 2, '街路', '幅員', '3m', 5, 7)");
        h.close();
    }
    const std::string file = csv("outside.csv", sample);
    auto& d = openScreen();
    d.imTxt[0].setText(file);
    d.PreviewSource();
    ASSERT_EQ(d.Spd[1].MaxRows(), 8);
    EXPECT_EQ(d.Spd[1].GetText(2, 3), "前年");
    EXPECT_EQ(d.Chk[0].value(), 1);  // no saved choice: the first record is a heading
    for (auto [row, col] : {std::pair{1, 1}, {3, 2}, {5, 3}, {6, 4}, {22, 8}, {36, 5}, {37, 6}}) assign(d, row, col);
    EXPECT_EQ(d.Spd[0].GetText(4, 3), "2");
    EXPECT_EQ(d.Spd[0].GetText(5, 3), "所在");
    run(d, "完了しました。(5件)");
    EXPECT_EQ(d.importedCount(), 5);  // the heading and the short record are not counted

    EXPECT_EQ(at(4, 1), "千代田1");
    EXPECT_EQ(at(6, 1), "120.0");
    EXPECT_EQ(at(7, 1), "123.5");
    EXPECT_EQ(at(30, 1), "98.0");
    // A new key gets the row after the last; its second record updates that row.
    EXPECT_EQ(at(2, 2), "B-2");
    EXPECT_EQ(at(4, 2), "港2改");
    EXPECT_EQ(QvGlobal::LeadingNumber(at(6, 2)), 0);
    EXPECT_EQ(at(7, 2), "200.0");
    // A key with blanks: looked up trimmed, stored as it came, so its repeat is a row of its own.
    EXPECT_EQ(at(2, 3), " C-3 ");
    EXPECT_EQ(at(2, 4), " C-3 ");
    EXPECT_EQ(at(7, 3), "1.0");
    EXPECT_EQ(at(2, 5), "");

    dao::Database h = dao::Database::open(folder() + "/SO_OPT_11_H.MDB");
    auto content = [&](const char* land, const char* condition, const char* item) {
        auto rs = h.openRecordset("SELECT 内容, 格差, 比準格差 FROM サブテーブル WHERE 標準地番号 = ? AND 条件 = ? AND 項目名 = ?",
                                  {std::string(land), std::string(condition), std::string(item)});
        return rs.Eof() ? std::string("(none)")
                        : rs["内容"].value().toText() + "/" + std::to_string(rs["格差"].value().toLong()) + "/" +
                              std::to_string(rs["比準格差"].value().toLong());
    };
    EXPECT_EQ(content("A-1", "街路", "幅員"), "4.0m/5/7");  // the differentials are kept
    EXPECT_EQ(content("A-1", "交通接近", "駅距離"), "(none)");  // an empty field writes nothing
    EXPECT_EQ(content("B-2", "街路", "幅員"), "6.0m/0/0");   // the empty repeat left it
    EXPECT_EQ(content("B-2", "交通接近", "駅距離"), "500m/0/0");
    auto head = h.openRecordset("SELECT 標準地番号, 行番号, 比準表名 FROM 主テーブル ORDER BY 標準地番号");
    std::vector<std::string> lands;
    for (; !head.Eof(); head.MoveNext())
        lands.push_back(head["標準地番号"].value().toText() + ":" + std::to_string(head["行番号"].value().toLong()) + ":" +
                        KELMAR::NullToText(head["比準表名"].value()).toText());
    EXPECT_EQ(lands, (std::vector<std::string>{"A-1:0:標準", "B-2:0:"}));  // C-3 had no item
    h.close();

    // The heading box and the file are remembered: the box in the valuation file's Sisan.ini.
    d.Chk[0].setValue(0);
    d.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_11_CsvImp", "TitleFlg", folder() + "/Sisan.ini"), "0");
}

TEST_F(OutsideCsv, RecordCountsFollowThePreviewAndAFaultyFileChangesNothing) {
    auto& d = openScreen();
    // Without SO_YOU_4.MDB only the worksheet's columns are targets.
    EXPECT_EQ(d.Spd[0].MaxRows(), 35);
    ui.answerMsgBox("CSVファイルを指定して下さい。", forms::vbOK);
    d.Cmd[6].click();

    // The first record is shorter than the rest, the heading box unticked: only it is imported.
    const std::string file = csv("short_first.csv", "K-1,所在1\r\nK-2,所在2,余分\r\nK-3,所在3,余分\r\n");
    d.imTxt[0].setText(file);
    d.PreviewSource();
    d.Chk[0].setValue(0);
    ui.answerMsgBox("必須項目が設定されていません。", forms::vbOK);
    d.Spd[0].setActiveCell(2, 7);
    d.Cmd[6].click();
    EXPECT_EQ(d.Spd[0].ActiveRow(), 1);
    assign(d, 1, 1);
    assign(d, 3, 2);
    run(d, "完了しました。(1件)");
    EXPECT_EQ(at(2, 2), "K-1");
    EXPECT_EQ(at(2, 3), "");

    // A quote left open: the reader refuses the file before any row changes.
    const std::string broken = csv("broken.csv", "Z-1,所在\r\nZ-2,\"開いたまま\r\n");
    d.imTxt[0].setText(broken);
    d.PreviewSource();
    ui.answerMsgBox("取込を開始します。よろしいですか？", forms::vbYes);
    ui.answerMsgBox("CSVファイルを読み込めません。何も取り込みませんでした。", forms::vbOK);
    d.Cmd[6].click();
    EXPECT_EQ(at(2, 3), "");
    EXPECT_EQ(sheet->lastDataRow(), 2);
}

TEST_F(OutsideCsv, TemplatesSaveLoadCopyAndDeleteInsideTheirFolder) {
    factorFormats();
    const std::string file = csv("outside.csv", sample);
    auto& d = openScreen();
    d.imTxt[0].setText(file);
    d.PreviewSource();
    assign(d, 1, 1);
    assign(d, 6, 4);
    assign(d, 37, 6);

    // A name that would leave the template folder is refused.
    d.Cbo[0].setText("../外");
    ui.answerMsgBox("設定リスト名に使えない文字", forms::vbOK);
    d.Cmd[2].click();
    EXPECT_FALSE(fs::exists(dir.file("CsvTemplate/外.ini")));

    d.Cbo[0].setText("税務署A");
    ui.answerMsgBox("設定された内容を保存します。\nよろしいですか？", forms::vbYes);
    d.Cmd[2].click();
    ASSERT_TRUE(fs::exists(templateFile("税務署A")));
    const std::string saved = QvGlobal::ReadIniSection("税務署A", templateFile("税務署A"));
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '\0') + 1, 41);
    EXPECT_EQ(QvGlobal::ReadIni("税務署A", "6", templateFile("税務署A")), "4");
    EXPECT_EQ(QvGlobal::ReadIni("税務署A", "37", templateFile("税務署A")), "6");
    EXPECT_TRUE(d.Cmd[1].enabled());

    ui.answerMsgBox("全設定内容をクリアしても良いですか？", forms::vbYes);
    d.Cmd[4].click();
    EXPECT_EQ(d.Spd[0].GetText(4, 6), "");
    // Loading binds row numbers; an entry beyond the source keeps column 5, rows beyond the grid are ignored.
    QvGlobal::WriteIni("税務署A", "7", templateFile("税務署A"), "99");
    QvGlobal::WriteIni("税務署A", "500", templateFile("税務署A"), "1");
    d.Spd[0].SetText(5, 7, "前の文字");
    pick(d, "税務署A");
    EXPECT_EQ(d.Spd[0].GetText(4, 6), "4");
    EXPECT_EQ(d.Spd[0].GetText(5, 6), "本年");
    EXPECT_EQ(d.Spd[0].GetText(4, 37), "6");
    EXPECT_EQ(d.Spd[0].GetText(5, 37), "駅距離");
    EXPECT_EQ(d.Spd[0].GetText(4, 7), "99");
    EXPECT_EQ(d.Spd[0].GetText(5, 7), "前の文字");
    EXPECT_EQ(d.Spd[0].GetText(4, 2), "");

    // A file copied in as B.ini whose section is [A] loads nothing.
    const std::string other = dir.file("B.ini");
    QvGlobal::WriteIni("A", "2", other, "3");
    ui.answerFileDialog(other);
    ui.answerMsgBox("設定ファイルのコピーが完了しました。", forms::vbOK);
    d.Cmd[8].click();
    ASSERT_TRUE(fs::exists(templateFile("B")));
    EXPECT_EQ(d.Cbo[0].text(), "B");
    pick(d, "B");
    EXPECT_EQ(d.Spd[0].GetText(4, 2), "");

    // 設定出力 copies the named template to a folder.
    fs::create_directories(dir.file("USB"));
    pick(d, "税務署A");
    ui.answerFolderDialog(dir.file("USB"));
    ui.answerMsgBox("設定ファイルのコピーが完了しました。", forms::vbOK);
    d.Cmd[3].click();
    EXPECT_TRUE(fs::exists(dir.file("USB/税務署A.ini")));

    // 削除 asks nothing; the file goes to the trash.
    d.Cbo[0].setText("税務署A");
    d.Cmd[1].click();
    EXPECT_FALSE(fs::exists(templateFile("税務署A")));
    EXPECT_TRUE(fs::exists(dir.file("share/Trash/files/税務署A.ini")));
    EXPECT_EQ(d.Cbo[0].ListCount(), 1);
    EXPECT_TRUE(ui.pending().empty());
}

// 削除 of a name a folder stands at in the template folder leaves the folder and what it holds,
// and says why.
TEST_F(OutsideCsv, DeletingATemplateLeavesAFolderOfItsName) {
    factorFormats();
    fs::create_directories(templateFile("税務署F"));
    testing_support::writeFile(templateFile("税務署F") + "/memo.txt", "mine");
    auto& d = openScreen();
    d.Cbo[0].setText("税務署F");
    ui.answerMsgBox("]は同じ名前のフォルダです。", forms::vbOK);
    d.Cmd[1].click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(testing_support::readFile(templateFile("税務署F") + "/memo.txt"), "mine");
    EXPECT_FALSE(fs::exists(dir.file("share/Trash/files/税務署F.ini")));
}

// 設定出力 and 設定取込 over a template of the same name: いいえ leaves it byte for byte and says
// nothing was copied; はい replaces it whole and read back (the old one to the trash), or leaves it
// as it was and says so, whichever step of the copy fails.
TEST_F(OutsideCsv, ACopyOverATemplateOfTheSameNameAsksAndReplacesItWholeOrNotAtAll) {
    auto& d = openScreen();
    fs::create_directories(dir.file("USB"));
    for (const bool out : {true, false}) {
        SCOPED_TRACE(out ? "設定出力" : "設定取込");
        const std::string source = out ? templateFile("税務署A") : dir.file("USB/税務署A.ini");
        const std::string target = out ? dir.file("USB/税務署A.ini") : templateFile("税務署A");
        const std::string before = "[税務署A]\r\n6=9\r\n", after = "[税務署A]\r\n6=4\r\n37=6\r\n";
        std::vector<std::string> prompts;
        auto lay = [&] {
            fs::remove_all(dir.file("share/Trash"));
            testing_support::writeFile(source, after);
            testing_support::writeFile(target, before);
            d.FillTemplateList("税務署A");
        };
        auto copy = [&](int answer) {
            if (out) ui.answerFolderDialog(dir.file("USB"));
            else ui.answerFileDialog(source);
            auto boxes = testing_support::RuleBoxes::install({{"上書きしてもよろしいですか", answer}});
            d.Cmd[out ? 3 : 8].click();
            boxes->uninstall();
            prompts = boxes->prompts;
        };
        auto told = [&](const std::string& part) { return !prompts.empty() && prompts.back().find(part) != std::string::npos; };
        lay();
        copy(forms::vbNo);
        EXPECT_EQ(testing_support::readFile(target), before);
        ASSERT_GE(prompts.size(), 2u);
        EXPECT_NE(prompts[0].find("[税務署A.ini]は既に存在します。"), std::string::npos) << prompts[0];
        EXPECT_TRUE(told("設定ファイルはコピーしませんでした。")) << prompts.back();
        auto state = [&] {
            shell::recoverReplacements(fs::path(target).parent_path().string());  // the next start
            const std::string now = testing_support::readFile(target);
            const bool trashed = fs::exists(dir.file("share/Trash/files/税務署A.ini"));
            if (now == before) return std::string("old") + (trashed ? ", trashed" : "") + (told("失敗しました") ? ", said" : "");
            if (now == after) return std::string("new") + (trashed ? ", the old in the trash" : "") + (told("完了しました") ? ", said" : "");
            return std::string("mixed");
        };
        const auto refused = testing_support::RefuseEachStep(
            lay, [&] { copy(forms::vbYes); }, state, "old, said", "new, the old in the trash, said",
            [&](const std::string& p) { return p.rfind(fs::path(target).parent_path().string() + "/", 0) == 0; });
        EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
        EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
    }
    EXPECT_TRUE(ui.pending().empty());
}

// On a full disk the import stops at the land whose items it could not write, names it and the
// cause, and nothing of that land is left in SO_OPT_11_H.MDB.
TEST_F(OutsideCsv, AFullDiskStopsTheImportAtTheLandItCouldNotWrite) {
    factorFormats();
    SOU_SOUZO::CreateOpt11HDatabase(folder() + "/SO_OPT_11_H.MDB");
    const std::string h = folder() + "/SO_OPT_11_H.MDB";
    std::string many = "番号,所在,前年,本年,幅員,駅距離,備考,街路\r\n";
    for (int i = 1; i <= 40; ++i) many += "L-" + std::to_string(i) + ",所" + std::to_string(i) + ",,,幅員" + std::to_string(i) + "m,駅" + std::to_string(i) + "m,x,\r\n";
    const std::string file = csv("many.csv", many);
    auto& d = openScreen();
    d.imTxt[0].setText(file);
    d.PreviewSource();
    for (auto [row, col] : {std::pair{1, 1}, {3, 2}, {36, 5}, {37, 6}}) assign(d, row, col);
    const std::string before = testing_support::readFile(h);
    {
        testing_support::FullDisk disk(0);
        run(d, "取込を途中で中止しました。\n「L-1の場所的修正の内訳」を保存できませんでした。\r\nディスクの空き容量が不足しています。");
    }
    EXPECT_TRUE(ui.pending().empty());
    dao::Database db = dao::Database::open(h);
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM サブテーブル")[0].toLong(), 0);
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM 主テーブル")[0].toLong(), 0);
    db.close();
    // Room for some lands: those whole, the rest none, the first left out named.
    {
        testing_support::FullDisk disk(6000);
        run(d, "取込を途中で中止しました。\n「L-");
    }
    db = dao::Database::open(h);
    const long long lands = db.openRecordset("SELECT COUNT(*) FROM 主テーブル")[0].toLong();
    EXPECT_GT(lands, 0);
    EXPECT_LT(lands, 40);
    EXPECT_EQ(db.openRecordset("SELECT COUNT(*) FROM サブテーブル")[0].toLong(), 2 * lands) << "each land whole";
    EXPECT_NE(ui.lastMessage().find("「L-" + std::to_string(lands + 1) + "の場所的修正の内訳」"), std::string::npos) << ui.lastMessage();
}
