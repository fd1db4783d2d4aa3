// The regional-factor formats: the zone grids, the store, the editor SO_YOU_4 with its lists and
// commands, the format list SO_YOU_0 and the bulk copy SO_HJN_3 of formats and comparison tables.
#include <gtest/gtest.h>

#include "core/db/kelmar_db.h"

#include <filesystem>
#include <fstream>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"
#include "core/base/frm_msg.h"
#include "tables/SO_HJN_0.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_HJN_3.h"
#include "tables/SO_YOU_0.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_store.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"

namespace {

using tables::You4RowKind;

TEST(You4Layout, ZoneGridsKeepTheirRows) {
    struct Case {
        const char* zone;
        int grid, rows;
        std::vector<int> separators;
        int otherFrom;  // first row of その他
    };
    const Case cases[] = {
        {"住宅地", 1, 72, {16, 30, 47, 61, 72}, 62},       {"商業地", 2, 73, {16, 29, 48, 62, 73}, 63},
        {"工業地", 3, 79, {16, 33, 53, 68, 79}, 69},       {"大規模工場用地", 4, 74, {16, 32, 48, 63, 74}, 64},
        {"宅地見込地", 6, 68, {13, 27, 43, 57, 68}, 58}, {"ゴルフ場", 6, 68, {13, 27, 43, 57, 68}, 58},
        {"山林", 1, 72, {16, 30, 47, 61, 72}, 62},         {"", 1, 72, {16, 30, 47, 61, 72}, 62},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        ASSERT_EQ(T_sisan::GetYotoNo(c.zone), c.grid);
        EXPECT_EQ(tables::you4State().You4GridIndex, c.grid);
        const auto& g = tables::You4Layout(c.grid);
        EXPECT_EQ(g.rows, c.rows);
        for (int s : c.separators) {
            EXPECT_EQ(g.row(s).kind, You4RowKind::Separator);
            EXPECT_EQ(g.row(s).item, "条件格差");
        }
        EXPECT_TRUE(g.row(c.otherFrom).groupStart);
        EXPECT_EQ(g.row(c.otherFrom).group, 4);
        EXPECT_EQ(g.row(c.otherFrom).kind, You4RowKind::Free);
        EXPECT_EQ(g.row(3).item, "道路幅員");
        EXPECT_EQ(g.row(3).publicItem, "道路の幅員");
    }
    // Items and their published-land-price names at rows other screens read by number.
    EXPECT_EQ(tables::You4Layout(1).row(50).item, "建蔽率（法定）");
    EXPECT_EQ(tables::You4Layout(1).row(50).publicItem, "建蔽率");
    EXPECT_EQ(tables::You4Layout(2).row(35).item, "繁華性の程度（店舗の連たん性）");
    EXPECT_EQ(tables::You4Layout(3).row(45).item, "地勢・地盤");
    EXPECT_EQ(tables::You4Layout(4).row(56).item, "高度制限");
    EXPECT_EQ(tables::You4Layout(6).row(35).item, "区画整理事業等");
    EXPECT_EQ(tables::You4Layout(1).title, "条件　(住宅地)");
    EXPECT_EQ(tables::You4Layout(6).title, "条件 （宅地見込地・ゴルフ場）");
    // Linked lists: shared by the grids the tables name; none for その他.
    EXPECT_EQ(tables::You4LinkedList(2, 5, 3), tables::You4LinkedList(1, 5, 3));
    EXPECT_EQ(tables::You4LinkedList(6, 7, 3).back(), "行政その他");
    EXPECT_EQ(tables::You4LinkedList(3, 6, 1).size(), 13u);
    EXPECT_TRUE(tables::You4LinkedList(1, 5, 4).empty());
}

class You4Test : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        tables::resetHjnState();
        tables::resetYou4State();
        auto& o = core::openFile();
        o.CurrentFileFolder = dir.str() + "/0001/";
        o.BaseDataFolder = dir.str() + "/Kihon/";
        std::filesystem::create_directories(o.CurrentFileFolder);
        std::filesystem::create_directories(o.BaseDataFolder);
        table("道路幅員", "街路条件", 2);
        table("道路の種別", "街路条件", 1);
        table("道路の幅員", "街路条件", 1);
        T_sisan::You4Format base;
        base.zone = "住宅地";
        base.name = "標準";
        base.zoneNumber = 1;
        base.rowCount = 72;
        base.rows[3] = {"道路幅員", "リニア", "道路幅員", "", "", "", 1};
        T_sisan::WriteYou4Format(o.BaseDataFolder + "SO_YOU_4.MDB", base);
    }
    void TearDown() override {
        tables::resetHjnState();
        tables::resetYou4State();
        core::resetContext();
    }
    static void table(const std::string& item, const std::string& condition, int category, const std::string& set = "標準",
                      int grades = 3) {
        T_sisan::HjnTable t;
        t.key = {"住宅地", set, condition, item, 1, double(T_sisan::GetJoukenNo(condition))};
        t.category = category;
        t.resize(grades);
        for (int i = 1; i <= grades; ++i) {
            t.titles[i - 1] = std::to_string(i * 10);
            t.differentials[i - 1] = i;
            for (int j = 1; j <= grades; ++j) t.setRate(i, j, j - i);
        }
        T_sisan::WriteHjnTable(T_sisan::HjnPath(), t);
    }
    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

TEST_F(You4Test, EditorFlowFromListsToBulkCopyAndDelete) {
    SO_YOU_4& ed = ui.load<SO_YOU_4>();
    ui.onModal("SO_YOU_4", [&](forms::Form&) {
        EXPECT_EQ(ed.caption(), "地域格差　　比準項目 [" + core::openFile().CurrentFileFolder + "]");
        EXPECT_TRUE(ed.SS1[1].visible());
        // Zone through the number box's list, then the set name through its list.
        ed.ImNumber1[0].focus();
        ASSERT_TRUE(ed.List1.visible());
        ASSERT_EQ(ed.List1.ListCount(), 6);
        ed.List1.choose(0);
        EXPECT_EQ(ed.ImText1[0].text(), "住宅地");
        EXPECT_EQ(ed.ImNumber1[0].value(), 1);
        ed.ImText1[3].focus();
        ASSERT_TRUE(ed.List1.visible());
        ui.answerMsgBox("'住宅地-標準' のデータは存在しません！　このデータを編集しますか？", forms::vbNo);
        ed.List1.choose("標準");
        forms::Grid& g = ed.SS1[1];
        // SetDefault: the base format's row and the built-in linked items.
        EXPECT_EQ(g.GetText(3, 3), "道路幅員");
        EXPECT_EQ(g.GetText(4, 3), "リニア");
        EXPECT_EQ(g.GetText(9, 3), "1");
        EXPECT_EQ(g.GetText(2, 3), "道路幅員");  // label cell keeps the editor's own text
        // The item name and the lookup kind take typed text too; the linked items are picked only.
        for (int c = 3; c <= 7; ++c) {
            EXPECT_EQ(g.cellLong(c, 3, forms::CellProp::CellType), long(forms::CellTypeComboBox)) << c;
            EXPECT_EQ(g.cellLong(c, 3, forms::CellProp::ComboEditable), c <= 4 ? 1L : 0L) << c;
        }

        // A numeric table offers three kinds, a word table マトリクス only.
        ASSERT_TRUE(g.moveTo(4, 3));
        EXPECT_EQ(g.comboItems(4, 3), (std::vector<std::string>{"マトリクス", "リニア", "リニア差"}));
        g.typeCell(3, 8, "道路の種別");
        EXPECT_EQ(g.GetText(4, 8), "マトリクス");
        ASSERT_TRUE(g.moveTo(4, 8));
        EXPECT_EQ(g.comboItems(4, 8), (std::vector<std::string>{"マトリクス"}));
        ui.answerMsgBox("リストと一致しないデータは入力できません！", forms::vbOK);
        g.typeCell(4, 8, "リニア");
        EXPECT_EQ(g.GetText(4, 8), "マトリクス");
        // Entering column 4 of a row without an item empties its kind.
        g.SetText(4, 9, "マトリクス");
        ASSERT_TRUE(g.moveTo(4, 9));
        EXPECT_EQ(g.GetText(4, 9), "");
        // Column 3 offers the set's items of the row's condition.
        ASSERT_TRUE(g.moveTo(3, 10));
        const auto items = g.comboItems(3, 10);
        EXPECT_EQ(items.front(), "");
        EXPECT_EQ(items.size(), 4u);

        // 精通者比準ON: fixed rows and a free row typed "その他１".
        g.typeCell(2, 62, "その他１");
        ed.SSActiveToolBars1.run("ID_精通者比準ON");
        for (int r : {17, 18, 49, 50, 51, 62}) EXPECT_EQ(g.GetText(9, r), "1") << r;
        EXPECT_NE(g.GetText(9, 19), "1");
        EXPECT_EQ(g.cellType(9, 16), forms::CellTypeStaticText);  // separator: no check box

        // 地価公示要因項目変更: rows whose published name has a table take it.
        ui.answerMsgBox("比準表項目名を、地価公示の要因項目名に変更しても良いですか？", forms::vbYes);
        ed.SSActiveToolBars1.run("ID_地価公示要因項目変更");
        EXPECT_EQ(g.GetText(3, 3), "道路の幅員");
        EXPECT_EQ(g.GetText(4, 3), "マトリクス");
        EXPECT_EQ(g.GetText(3, 7), "");  // 道路の舗装状態: no table

        ed.CSCmdBtn1[3].click();
        const auto saved = T_sisan::ReadYou4Format(T_sisan::You4Path(), "住宅地", "標準");
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->rowCount, 72);
        EXPECT_EQ(saved->rows.size(), 70u);
        EXPECT_EQ(saved->rows.at(3).compareItem, "道路の幅員");
        EXPECT_EQ(saved->rows.at(8).compareMethod, "マトリクス");
        EXPECT_EQ(saved->rows.at(62).itemName, "その他１");
        EXPECT_EQ(saved->rows.at(62).expertItem, 1);
        EXPECT_EQ(saved->rows.at(16).itemName, "条件格差");

        // The list, the bulk copy under another name, 全表示 and the deletion.
        ui.onModal("SO_YOU_0", [&](forms::Form& f) {
            auto& list = static_cast<SO_YOU_0&>(f);
            ASSERT_EQ(list.vaSpread1.MaxRows(), 1);
            EXPECT_EQ(list.vaSpread1.GetText(2, 1), "住宅地");
            EXPECT_EQ(list.vaSpread1.GetText(4, 1), "1");
            list.vaSpread1.clickCell(1, 1);
            ui.onModal("SO_HJN_3", [&](forms::Form& w) {
                auto& copy = static_cast<SO_HJN_3&>(w);
                EXPECT_FALSE(copy.ImText1[0].visible());
                copy.ImText1[3].setText("写し");
                copy.CSCmdBtn1[0].click();
            });
            list.CSCmdBtn1[7].click();
            EXPECT_EQ(list.vaSpread1.GetText(1, 1), "0");
            list.CSCmdBtn1[4].click();
            ASSERT_EQ(list.vaSpread1.MaxRows(), 2);
            EXPECT_EQ(list.vaSpread1.GetText(3, 1), "写し");
            list.vaSpread1.clickCell(1, 1);
            ui.answerMsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYes);
            list.CSCmdBtn1[5].click();
            list.CSCmdBtn1[2].click();
        });
        ed.CSCmdBtn1[0].click();
        // The copy kept every row; the deletion took it and cleared the editor.
        EXPECT_FALSE(T_sisan::ReadYou4Format(T_sisan::You4Path(), "住宅地", "写し"));
        EXPECT_EQ(ed.ImText1[0].text(), "");
        EXPECT_EQ(g.GetText(3, 8), "");
        EXPECT_FALSE(ed.SSActiveToolBars1.toolEnabled("ID_データ授受"));
        ed.SSActiveToolBars1.run("ID_戻る");
    });
    ed.DispOn("", "");
    EXPECT_TRUE(ui.pending().empty());
    // The source format survives the deletion of its copy.
    EXPECT_TRUE(T_sisan::ReadYou4Format(T_sisan::You4Path(), "住宅地", "標準"));
}

}  // namespace

namespace {

// A format written into a file that cannot be opened is a failed save: the caller hears of it, with
// the file named, and the file keeps what it held.
TEST_F(You4Test, WritingIntoAFileThatCannotBeOpenedFails) {
    const std::string path = core::openFile().BaseDataFolder + "SO_YOU_4.MDB";
    T_sisan::You4Format f;
    f.zone = "住宅地";
    f.name = "標準";
    f.zoneNumber = 1;
    f.rowCount = 72;
    f.rows[3] = {"変えた", "リニア", "", "", "", "", 1};
    {
        auto holder = dao::Database::open(path, {.exclusive = true});
        try {
            T_sisan::WriteYou4Format(path, f);
            ADD_FAILURE() << "reported as saved";
        } catch (const dao::DaoError& e) {
            EXPECT_NE(e.description().find("SO_YOU_4.MDB"), std::string::npos) << e.description();
        }
    }
    EXPECT_TRUE(ui.pending().empty());
    const auto stored = T_sisan::ReadYou4Format(path, "住宅地", "標準");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->rows.at(3).compareItem, "道路幅員");
}

TEST_F(You4Test, LoadingKeepsTheKeyOfTheRowsOnScreen) {
    SO_YOU_4& ed = ui.load<SO_YOU_4>();
    auto& st = tables::you4State();
    forms::Grid& g = ed.SS1[1];
    // A stored format with fewer rows than the grid loads only those rows.
    T_sisan::You4Format f;
    f.zone = "住宅地";
    f.name = "A";
    f.zoneNumber = 1;
    f.rowCount = 10;
    f.rows[3] = {"道路幅員", "マトリクス", "x", "", "", "", 0};
    f.rows[12] = {"late", "", "", "", "", "", 0};
    T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    ed.ImText1[0].setText("住宅地");
    ed.ImText1[3].setText("A");
    ed.LoadScreenFormat();
    EXPECT_EQ(g.GetText(3, 3), "道路幅員");
    EXPECT_EQ(g.GetText(3, 12), "");
    EXPECT_EQ(st.CurrentYou4Key.name, "A");
    // An empty name on screen: the load stops and the key still names format A, so the next save
    // writes A's rows under A and not under some other key.
    // A linked item picked from its list (the street group's of the residential grid).
    const std::string edited = tables::You4LinkedList(1, 5, 0).back();
    g.SetText(5, 3, edited);
    ed.ImText1[3].setText("");
    ed.LoadScreenFormat();
    EXPECT_EQ(st.CurrentYou4Key.name, "A");
    ed.ImText1[3].setText("B");
    ui.answerMsgBox("'住宅地-B' のデータは存在しません", forms::vbYes);  // keep the rows on screen
    ed.LoadScreenFormat();
    EXPECT_EQ(st.CurrentYou4Key.name, "B");
    const auto a = T_sisan::ReadYou4Format(T_sisan::You4Path(), "住宅地", "A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->rowCount, 72);
    EXPECT_EQ(a->rows.at(3).surveyItem, edited);
    EXPECT_FALSE(T_sisan::ReadYou4Format(T_sisan::You4Path(), "住宅地", "B"));
    T_sisan::SaveYou4(&ed);
    EXPECT_EQ(T_sisan::ReadYou4Format(T_sisan::You4Path(), "住宅地", "B")->rows.at(3).surveyItem, edited);
    // 宅地見込地 and ゴルフ場 show grid 6; 精通者比準ON is off there.
    ed.ImText1[0].setText("ゴルフ場");
    ui.answerMsgBox("のデータは存在しません", forms::vbNo);
    ed.LoadScreenFormat();
    EXPECT_TRUE(ed.SS1[6].visible());
    EXPECT_FALSE(ed.SS1[1].visible());
    EXPECT_FALSE(ed.SSActiveToolBars1.toolEnabled("ID_精通者比準ON"));
    // 前 / 次 walk the formats in name order; the ends say so.
    ed.ImText1[0].setText("住宅地");
    ed.ImText1[3].setText("A");
    ed.LoadScreenFormat();
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    ed.CSCmdBtn1[1].click();
    ed.CSCmdBtn1[2].click();
    EXPECT_EQ(ed.ImText1[3].text(), "B");
    ed.Unload();
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(You4Test, SiblingFormatFillsNamedAndFreeRows) {
    const std::string path = dir.file("HI_YOU_01.MDB");
    {
        auto db = dao::Database::create(path);
        db.createTable({"主テーブル",
                        {dao::FieldDef::text("用途区域", 100), dao::FieldDef::text("書式名", 100),
                         dao::FieldDef::of("用途区域番号", dao::DataType::Double)},
                        {}});
        db.createTable({"サブテーブル",
                        {dao::FieldDef::text("用途区域", 100), dao::FieldDef::text("比準表名", 100),
                         dao::FieldDef::of("要因行", dao::DataType::Double), dao::FieldDef::text("要因条件名", 100),
                         dao::FieldDef::text("要因項目", 100), dao::FieldDef::text("比準方法", 100)},
                        {}});
        db.execute("INSERT INTO 主テーブル VALUES ('住宅','B1',1)");
        db.execute("INSERT INTO サブテーブル VALUES ('住宅','B1',1,'街路','道路の幅員','リニア'),"
                   "('住宅','B1',2,'街路','角地','マトリクス'),('住宅','B1',3,'街路','二方路',''),"
                   "('住宅','B1',4,'行政','','マトリクス')");
    }
    SO_YOU_4& ed = ui.load<SO_YOU_4>();
    tables::you4State().CurrentYou4Key = {"住宅", "B1", 0};
    core::openFile().CurrentMdbPath = path;
    tables::hjnState().BatchMode = 1;
    T_sisan::LoadYou4Factors("住宅地", &ed);
    forms::Grid& g = ed.SS1[1];
    // Named row (its published name), then the condition's free rows one after the other.
    EXPECT_EQ(g.GetText(3, 3), "道路の幅員");
    EXPECT_EQ(g.GetText(4, 3), "リニア");
    EXPECT_EQ(g.GetText(2, 10), "角地");
    EXPECT_EQ(g.GetText(3, 10), "角地");
    EXPECT_EQ(g.GetText(2, 11), "二方路");
    EXPECT_EQ(g.GetText(3, 11), "");
    EXPECT_EQ(ed.ImText1[0].text(), "住宅");
    EXPECT_EQ(ed.ImNumber1[0].value(), 1);
    tables::hjnState().BatchMode = 0;
    tables::you4State().CurrentYou4Key = {};
    ed.Unload();
}

// A bulk copy into a comparison-table file that is already damaged writes nothing into it: the
// user is told which file, and the file stays byte for byte as it was.
TEST_F(You4Test, BulkCopyNeverWritesIntoADamagedFile) {
    table("歩道", "街路条件", 1);
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    SO_HJN_0& list = ui.load<SO_HJN_0>(ed);
    forms::Grid& g = list.vaSpread1;
    list.DATA_LOAD(true);
    ASSERT_GE(g.MaxRows(), 1);
    for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, "1");
    dao::releaseIdleConnections();
    const std::string path = T_sisan::HjnPath();
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(path) - 3000));
        const std::string junk(200, '\x5a');
        f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    const std::string before = testing_support::readFile(path);
    ui.onModal("SO_HJN_3", [](forms::Form& w) {
        auto& copy = static_cast<SO_HJN_3&>(w);
        copy.ImText1[3].setText("別");
        copy.CSCmdBtn1[0].click();
    });
    ui.answerMsgBox("「SO_HJN.MDB」は壊れているため、書き込みませんでした。", forms::vbOK);
    list.Command1[6].click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(testing_support::readFile(path) == before);
}

// The comparison tables' file turned into a folder (holding a file) by another member of the office
// after the list was read: the bulk copy writes nothing and says what stands there, in words naming
// it, never calling it a damaged file to repair; the folder with what it holds stays.
TEST_F(You4Test, BulkCopyIntoAFolderAtTheTablesNameSaysItIsAFolder) {
    table("歩道", "街路条件", 1);
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    SO_HJN_0& list = ui.load<SO_HJN_0>(ed);
    forms::Grid& g = list.vaSpread1;
    list.DATA_LOAD(true);
    ASSERT_GE(g.MaxRows(), 1);
    for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, "1");
    dao::releaseIdleConnections();
    const std::string path = T_sisan::HjnPath();
    std::filesystem::remove(path);
    testing_support::writeFile(std::filesystem::path(path) / "memo.txt", "kept");
    ui.onModal("SO_HJN_3", [](forms::Form& w) {
        auto& copy = static_cast<SO_HJN_3&>(w);
        copy.ImText1[3].setText("別");
        copy.CSCmdBtn1[0].click();
    });
    KELMAR::InstallCausesInWords();  // as the program's start does
    for (int i = 0; i < 3; ++i) ui.answerMsgBox("", forms::vbOK);
    list.Command1[6].click();
    forms::setCauseDescriber({});
    ASSERT_FALSE(ui.messages().empty());
    for (const auto& m : ui.messages()) {
        EXPECT_EQ(m.prompt.find("壊れている"), std::string::npos) << m.prompt;
        EXPECT_EQ(m.prompt.find("ｴﾗｰ番号"), std::string::npos) << m.prompt;
    }
    const std::string& said = ui.messages().front().prompt;
    EXPECT_NE(said.find("「" + path + "」の場所に、ファイルではなくフォルダがあります。"), std::string::npos) << said;
    EXPECT_EQ(testing_support::readFile(std::filesystem::path(path) / "memo.txt"), "kept");
}

TEST_F(You4Test, TablesCopyUnderTheAnswersOfThePrompt) {
    table("歩道", "街路条件", 1);
    table("道路幅員", "街路条件", 2, "別");
    table("歩道", "街路条件", 1, "別", 5);
    SO_HJN_1& ed = ui.load<SO_HJN_1>();
    SO_HJN_0& list = ui.load<SO_HJN_0>(ed);
    forms::Grid& g = list.vaSpread1;
    auto tickSet = [&](const std::string& set) {
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, g.GetText(3, r) == set ? "1" : "0");
    };
    auto answer = [&](int button) {
        ui.onModal("msg1", [button](forms::Form& f) {
            EXPECT_EQ(f.caption(), "上書き確認");
            static_cast<msg1&>(f).Command1[button].click();
        });
    };
    auto copyTo = [&](const std::string& set, std::vector<int> answers) {
        ui.onModal("SO_HJN_3", [set](forms::Form& w) {
            auto& copy = static_cast<SO_HJN_3&>(w);
            EXPECT_TRUE(copy.ImText1[0].visible());
            copy.ImText1[3].setText(set);
            copy.CSCmdBtn1[0].click();
        });
        for (int a : answers) answer(a);
        list.Command1[6].click();
    };
    auto ticked = [&] {
        int n = 0;
        for (int r = 1; r <= g.MaxRows(); ++r) n += g.GetText(1, r) == "1";
        return n;
    };
    list.DATA_LOAD(true);
    ASSERT_EQ(g.MaxRows(), 6);

    // Onto themselves: a prompt for the first table; ｷｬﾝｾﾙ leaves it and every later one ticked.
    tickSet("標準");
    copyTo("", {3});
    EXPECT_EQ(ticked(), 4);
    // 無視 skips each target but unticks its row.
    copyTo("", {1, 1, 1, 1});
    EXPECT_EQ(ticked(), 0);
    // すべて上書き at the first prompt: no other prompt; the longer target keeps its extra grades.
    tickSet("標準");
    copyTo("別", {2});
    EXPECT_EQ(ticked(), 0);
    EXPECT_TRUE(ui.pending().empty());
    const auto copied = T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "別", "街路条件", "道路の種別"});
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->category, 1);
    EXPECT_EQ(copied->grades(), 3);
    EXPECT_EQ(copied->rate(1, 3), 2);
    const auto over = T_sisan::ReadHjnTable(T_sisan::HjnPath(), {"住宅地", "別", "街路条件", "歩道"});
    ASSERT_TRUE(over);
    EXPECT_EQ(over->grades(), 3);
    dao::Database db = dao::Database::open(T_sisan::HjnPath());
    auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM 見出しテーブル WHERE 比準表名='別' AND 項目名='歩道'");
    EXPECT_EQ(rs["n"].toDouble(), 5);
}

}  // namespace
