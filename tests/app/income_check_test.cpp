// The income-approach figures: the settings files and their defaults, the range test, the window's
// saving, loading, class changes and entry, and the check run over a caller's marked rows.
#include "support/print_choice.h"
#include "app/KAN_OPT_002_SET.h"

#include <gtest/gtest.h>

#include "support_print/print_check.h"

#include "masters/prefecture_masters.h"

#include <filesystem>
#include <map>
#include <variant>

#include "app/income_check_print.h"
#include "app/income_check_settings.h"
#include "caselist/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "cases/case_state.h"
#include "cases/case_db.h"
#include "cases/direct_method_cases.h"
#include "core/base/context.h"
#include "exchange/ui/KAN_WizOPT_002.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/profile/ini_file.h"
#include "store/page_databases.h"
#include "platform/report/preview.h"
#include "support/source_data.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// A caller form of a given name with its grid (the main menu, the case list, the income-price list).
class Caller : public forms::Form {
public:
    // Forty columns leave room for the widest layout used here, where the case name and number sit
    // in columns 32 and 33.
    explicit Caller(const std::string& name) : Form(name) { vaSpread1.setMaxCols(40); }
    forms::Grid vaSpread1{*this, "vaSpread1"};
};

// A failed ASSERT in a helper returns from the helper only: the test is marked as failed but goes
// on running.
void writeSettings(const std::string& file, const std::vector<profile::Entry>& entries) {
    ASSERT_TRUE(profile::writeSection(file, income_check::kSection, entries));
}

// Sets up one open file, number 5, whose folder is the four-digit "0005", beside a case master
// folder MST_KAN. Both folders exist but hold no settings, so a test decides which classes have a
// file, and where, by calling writeSettings with inFile or inMasters.
class IncomeCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.ValuationRootFolder = dir.str();
        f.CaseMasterFolder = dir.str() + "/MST_KAN";
        core::openFile().CurrentFileNumber = 5;
        folder = dir.path() / "0005";
        fs::create_directories(folder);
        fs::create_directories(dir.path() / "MST_KAN");
    }
    void TearDown() override {
        // The current case is global state like the context, so it is cleared here to keep one
        // test's case out of the next.
        cases::resetCaseState();
        core::resetContext();
    }
    struct Card {
        std::string name;
        double number;
        std::string structure2;
        std::map<std::pair<int, int>, double> values;  // (頁番号, 値番号) -> 値
    };
    // The direct-method income database of the open file as the case store creates it.
    void makeCards(const std::vector<Card>& cards) {
        const fs::path file = folder / "Qv_SO_S01.MDB";
        // Starts from an empty database on every call; removing a file that is not there is no
        // error.
        fs::remove(file);
        Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, file.string());
        cases::OpenCaseDatabase open(file.string());
        dao::Database& db = open.db();
        for (const Card& c : cards) {
            db.execute("INSERT INTO 直接法１ (管理１, 管理２, 構造２) VALUES (?, ?, ?)", {c.name, c.number, c.structure2});
            // The insert names no columns, so the order counts: case name, case number, page
            // number, value number, value.
            for (const auto& [at, v] : c.values)
                db.execute("INSERT INTO 直接法２ VALUES (?, ?, ?, ?, ?)",
                           {c.name, c.number, double(at.first), double(at.second), v});
        }
    }
    // Grid rows count from 1, so an empty check list gives an empty vector.
    static std::vector<std::string> checkList(KAN_OPT_002_SET& w) {
        std::vector<std::string> rows;
        for (int r = 1; r <= w.vaSpread2.MaxRows(); ++r) rows.push_back(w.vaSpread2.GetText(1, r));
        return rows;
    }
    // The open file's own settings for a class; inMasters gives the same file name in the case
    // master folder, which serves as the source when this one is absent.
    std::string inFile(const std::string& cls) const { return (folder / income_check::SettingsFileName(cls)).string(); }
    std::string inMasters(const std::string& cls) const {
        return (dir.path() / "MST_KAN" / income_check::SettingsFileName(cls)).string();
    }
    // Shows the window for the caller and runs the script while it is open.
    int show(forms::Form& caller, const std::string& word, std::function<void(KAN_OPT_002_SET&)> script,
             std::vector<std::pair<std::string, int>> boxes = {},
             std::vector<std::pair<std::string, int>> beforeShowing = {}) {
        // Answers for boxes that come up before the window is shown are registered ahead of the
        // script, the others after it, so that they stand in the order in which the boxes appear.
        // The return value is that of Disp: 1 after the cancel button, 2 after the close box.
        auto& w = ui.load<KAN_OPT_002_SET>();
        for (const auto& [text, answer] : beforeShowing) ui.answerMsgBox(text, answer);
        ui.onModal("KAN_OPT_002_SET", [script](forms::Form& f) {
            auto& win = static_cast<KAN_OPT_002_SET&>(f);
            script(win);
            // A script may already have ended the window through its cancel button or close box;
            // only a window still open is hidden here, which lets Disp return.
            if (win.isLoaded() && win.isVisible()) win.Hide();
        });
        for (const auto& [text, answer] : boxes) ui.answerMsgBox(text, answer);
        return w.Disp(&caller, word);
    }

    TempDir dir;
    fs::path folder;
    forms::HeadlessUi ui;
};

}  // namespace

TEST(IncomeCheckSettings, KeysInTheirOrderAndDefaultsThatAreRanges) {
    const auto& cells = income_check::SettingCells();
    // The terms follow the layout: 2 cells for the common rent row, 4 regional rows of 4 cells
    // (start, end, prefecture, municipality), 19 for the other general items, then 14 for each of
    // 5 structures and 3 for each of 5 structures. That puts LS at 37 + 14 = 51 and the unit
    // prices at 37 + 70 = 107.
    ASSERT_EQ(cells.size(), 2u + 16 + 19 + 70 + 15);
    EXPECT_EQ(cells[0].key, "支払賃料開始");
    EXPECT_EQ(cells[2].key, "支払賃料2開始");
    EXPECT_EQ(cells[5].key, "支払賃料2市区町村");
    EXPECT_EQ(cells[18].key, "敷金開始");
    EXPECT_EQ(cells[22].key, "一時金開始");
    EXPECT_EQ(cells[23].key, "償却期間開始");
    EXPECT_EQ(cells[36].key, "賃料の変動率開始");
    EXPECT_EQ(cells[37].key, "耐用年数躯体W開始");
    EXPECT_EQ(cells[38].key, "耐用年数躯体W終了");
    EXPECT_EQ(cells[51].key, "耐用年数躯体LS開始");
    EXPECT_EQ(cells[107].key, "建築単価W開始");
    EXPECT_EQ(cells[109].key, "設計管理料率W開始");
    EXPECT_EQ(cells.back().key, "設計管理料率SRC開始");
    // Every default range starts at or below its end.
    std::map<std::string, double> starts;
    for (const auto& c : cells) {
        const auto at = c.key.rfind("開始");
        // The marker is two characters of three bytes each in UTF-8, so position + 6 == size means
        // that the key ends with it. Cells with an empty default are left out, as they have no
        // number to compare.
        if (at != std::string::npos && at + 6 == c.key.size() && !c.initial.empty())
            starts[c.key.substr(0, at)] = income_check::SettingNumber(c.initial);
    }
    int ranges = 0;
    for (const auto& c : cells) {
        const auto at = c.key.rfind("終了");
        if (at == std::string::npos || at + 6 != c.key.size() || c.initial.empty()) continue;
        const std::string item = c.key.substr(0, at);
        ASSERT_TRUE(starts.count(item)) << item;
        EXPECT_LE(starts[item], income_check::SettingNumber(c.initial)) << item;
        ++ranges;
    }
    // The common rent, 7 general items, 7 items for each of 5 structures, and the building price
    // of each of the 5 structures. The count guards against the loop passing because it skipped
    // everything.
    EXPECT_EQ(ranges, 1 + 7 + 35 + 5);
}

TEST(IncomeCheckSettings, ClassesAndStructures) {
    // An unknown word or land kind gives an empty class rather than a fallback, whereas
    // StructureOf below turns anything it does not recognise, even an empty string, into W.
    EXPECT_EQ(income_check::ClassOfShortWord("住宅"), "住宅地");
    EXPECT_EQ(income_check::ClassOfShortWord("ゴルフ場"), "ゴルフ場");
    EXPECT_EQ(income_check::ClassOfShortWord("大工"), "");
    EXPECT_EQ(income_check::ClassOfLandKind(5), "ゴルフ場");
    EXPECT_EQ(income_check::ClassOfLandKind(7), "");
    for (auto [in, out] : std::vector<std::pair<const char*, const char*>>{
             {"ＬＳ", "LS"}, {"Ｓ  ", "S"}, {"ＲＣ", "RC"}, {"ＳＲＣ", "SRC"}, {"木造", "W"}, {"", "W"}})
        EXPECT_EQ(income_check::StructureOf(in), out) << in;
    // SettingText drops trailing zeros, and the decimal point with them, so a grid cell showing
    // "500.00" is stored as "500".
    EXPECT_EQ(income_check::SettingText("500.00"), "500");
    EXPECT_EQ(income_check::SettingText("0.30"), "0.3");
    EXPECT_EQ(income_check::SettingText(""), "");
}

TEST(IncomeCheckSettings, RangeTest) {
    TempDir dir;
    const std::string file = dir.file("KAN_OPT_002_住宅地.ini");
    writeSettings(file, {{"支払賃料開始", "500"},   {"支払賃料終了", "2500"},   {"支払賃料2開始", "1500"},
                         {"支払賃料2終了", "3000"}, {"支払賃料2県", "13"},      {"支払賃料2市区町村", "101"},
                         {"支払賃料3開始", ""},     {"支払賃料3終了", ""},      {"支払賃料3県", "14"},
                         {"支払賃料3市区町村", "1"}, {"基本利率開始", "5.2"},   {"空室率開始", "4"},
                         {"空室率終了", "15"},      {"修繕費開始", ""},         {"修繕費終了", ""},
                         {"償却期間終了", "2"}});
    struct Case {
        const char* item;
        double value, pref, muni;
        bool pass;
    };
    // Rent 1200 fails at 13/101 because the regional row 1500 to 3000 replaces the common 500 to
    // 2500, but passes at 13/102, where only the common row applies. A start without an end
    // demands equality (5.2 passes, 5.0 and 5.3 fail), an end without a start is an upper limit,
    // and an item with empty or absent bounds passes whatever the value. Both ends are inclusive,
    // so 4 and 15 pass for a range of 4 to 15.
    for (Case c : {Case{"支払賃料", 1200, 13, 101, false}, Case{"支払賃料", 1200, 13, 102, true},
                   Case{"支払賃料", 3000, 13, 101, true}, Case{"支払賃料", 2600, 0, 0, false},
                   Case{"支払賃料", 1200, 14, 1, true},  // a regional row without bounds: the common row
                   Case{"基本利率", 5.2, 0, 0, true}, Case{"基本利率", 5.0, 0, 0, false},
                   Case{"基本利率", 5.3, 0, 0, false}, Case{"空室率", 4, 0, 0, true}, Case{"空室率", 15, 0, 0, true},
                   Case{"空室率", 15.01, 0, 0, false}, Case{"空室率", 3.9, 0, 0, false},
                   Case{"修繕費", 99, 0, 0, true}, Case{"未収入期間W", -5, 0, 0, true},
                   Case{"償却期間", 2, 0, 0, true}, Case{"償却期間", 3, 0, 0, false}})
        EXPECT_EQ(income_check::RangeCheck(file, c.item, c.value, c.pref, c.muni), c.pass)
            << c.item << " " << c.value << " " << c.pref << "/" << c.muni;
}

// With no settings file in either folder, the message about the missing file comes before the
// window opens, and the grid keeps its built-in values. The cancel button then saves them together
// with the edit.
TEST_F(IncomeCheckTest, FromTheMenuTheDefaultsAreSavedIntoTheFileOnClosing) {
    Caller menu("SO_MENU1");
    const int result = show(menu, "住宅", [](KAN_OPT_002_SET& w) {
        EXPECT_EQ(w.selectedClass(), "住宅地");
        EXPECT_FALSE(w.CsCmdOK.visible());
        EXPECT_FALSE(w.SSCommand1[1].visible());
        EXPECT_TRUE(w.SSPanel1[0].visible());
        EXPECT_EQ(w.vaSpread1[0].GetText(1, 1), "500.00") << "the initial values stay";
        EXPECT_EQ(w.ssToolBars.toolEnabled("ID_ファイル複写"), KAN_WizOPT_002::Available());
        // Grid row 10 is 修繕費: row 1 is the common rent, rows 2 to 5 the regional ones, and the
        // general items start at row 6.
        w.vaSpread1[0].typeCell(1, 10, "0.4");
        w.CsCmdCancel.click();
    }, {}, {{"/MST_KAN/にファイルがありません！", forms::vbOK}});
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(ui.pending().empty());
    const auto entries = profile::readSection(inFile("住宅地"), income_check::kSection);
    // Every key is written, those with an empty value included, so the entry count must equal the
    // number of setting cells.
    ASSERT_EQ(entries.size(), income_check::SettingCells().size()) << "locked cells are never written";
    EXPECT_EQ(entries[0], (profile::Entry{"支払賃料開始", "500"}));
    EXPECT_EQ(entries[2], (profile::Entry{"支払賃料2開始", ""}));
    EXPECT_EQ(profile::readString(inFile("住宅地"), income_check::kSection, "修繕費開始"), "0.4");
    EXPECT_EQ(profile::readString(inFile("住宅地"), income_check::kSection, "建築単価W開始"), "100000");
}

TEST_F(IncomeCheckTest, TheCaseMasterDefaultsAreLoadedAndARefusedSaveKeepsTheClass) {
    // Only the case master folder holds a file for this class, so the window has to fall back to
    // it; 住宅地 has its own file in the open file's folder.
    writeSettings(inMasters("商業地"), {{"支払賃料開始", "900"}, {"敷金開始", "1"}});
    writeSettings(inFile("住宅地"), {{"支払賃料開始", "700"}});
    Caller menu("SO_MENU1");
    const int result = show(menu, "商業", [](KAN_OPT_002_SET& w) {
        auto& g = w.vaSpread1[0];
        EXPECT_EQ(g.GetText(1, 1), "900.00");
        EXPECT_EQ(g.GetText(3, 1), "") << "a key the file lacks gives an empty cell";
        EXPECT_EQ(g.GetText(1, 6), "1.00");
        // A regional rent row with a start but no municipality refuses the save and the class change.
        g.typeCell(1, 2, "1000");
        g.typeCell(4, 2, "13");
        // Choosing another class saves the current one first. The save is refused here, so the old
        // class must stay both as the selected class and as the combo's visible entry; otherwise
        // the grid would show one class under the name of another.
        w.Combo1.choose("住宅地");
        EXPECT_EQ(w.selectedClass(), "商業地");
        EXPECT_EQ(w.Combo1.List(w.Combo1.ListIndex()), "商業地");
        // With the municipality the change goes through: 商業地 saved, 住宅地 loaded.
        g.typeCell(5, 2, "101");
        w.Combo1.choose("住宅地");
        EXPECT_EQ(w.selectedClass(), "住宅地");
        EXPECT_EQ(g.GetText(1, 1), "700.00");
        // The close box saves nothing.
        g.typeCell(1, 1, "800");
        w.close();
    }, {{"支払賃料で市区町村が指定されていない行があります。", forms::vbOK}});
    EXPECT_EQ(result, 2);
    // The values came from the case master folder, but the save goes to the open file's folder.
    EXPECT_EQ(profile::readString(inFile("商業地"), income_check::kSection, "支払賃料2市区町村"), "101");
    EXPECT_EQ(profile::readString(inFile("住宅地"), income_check::kSection, "支払賃料開始"), "700");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(IncomeCheckTest, DefaultsAreRegisteredAndRestoredThroughTheCaseMasterFolder) {
    writeSettings(inFile("工業地"), {{"支払賃料開始", "600"}});
    Caller menu("SO_MENU1");
    show(menu, "工業", [](KAN_OPT_002_SET& w) {
        // Registering copies the settings on screen to the case master folder, so the 600 is there
        // before the edit to 650; restoring reads it back and discards the edit.
        w.ssToolBars.run("ID_初期値へ登録");
        w.vaSpread1[0].typeCell(1, 1, "650");
        w.ssToolBars.run("ID_初期値へ戻す");
        EXPECT_EQ(w.vaSpread1[0].GetText(1, 1), "600.00");
    }, {{"初期値へ登録します。", forms::vbOK}, {"初期値へ戻します。", forms::vbOK}});
    EXPECT_EQ(profile::readString(inMasters("工業地"), income_check::kSection, "支払賃料開始"), "600");
}

TEST_F(IncomeCheckTest, EnterWalksTheInputCellsAcrossTheGrids) {
    Caller menu("SO_MENU1");
    show(menu, "", [](KAN_OPT_002_SET& w) {
        auto& g0 = w.vaSpread1[0];
        g0.setFocus();
        g0.moveTo(1, 1);
        g0.pressKey(forms::vbKeyReturn);
        EXPECT_EQ(g0.ActiveCol(), 3) << "the ～ column takes no input";
        // Column 3 holds the end of a range, the last input of row 7, so Enter goes on to the
        // start cell of the next row.
        g0.moveTo(3, 7);
        g0.pressKey(forms::vbKeyReturn);
        EXPECT_EQ(g0.ActiveRow(), 8);
        EXPECT_EQ(g0.ActiveCol(), 1);
        g0.pressKey(forms::vbKeyReturn);
        EXPECT_EQ(g0.ActiveRow(), 9) << "a single-value row has no end";
        // Row 17 is the last row of the first grid and has a single value, so Enter moves the
        // focus to the first cell of the second grid.
        g0.moveTo(1, 17);
        g0.pressKey(forms::vbKeyReturn);
        auto& g1 = w.vaSpread1[1];
        EXPECT_EQ(w.activeControl(), &g1);
        EXPECT_EQ(g1.ActiveCol(), 1);
        EXPECT_EQ(g1.ActiveRow(), 1);
        auto& g2 = w.vaSpread1[2];
        g2.setFocus();
        // This is the last input cell of the last grid; Enter there switches to the check list
        // tab.
        g2.moveTo(5, 4);
        g2.pressKey(forms::vbKeyReturn);
        EXPECT_TRUE(w.SSPanel1[1].visible());
        EXPECT_FALSE(w.SSPanel1[0].visible());
    });
}

TEST_F(IncomeCheckTest, TheRegionListFillsTheCodeColumns) {
    masters::seedPrefectureMaster();  // the 47 prefectures, as every installation has them
    {
        // Tokyo's municipalities: a list to open (an empty one would not).
        dao::Database db = dao::Database::open(masters::ensurePrefectureMaster(3, 13));
        db.execute("INSERT INTO マスタ (行番号, コード, 内容) VALUES (1, 101, '千代田区')");
    }
    Caller menu("SO_MENU1");
    show(menu, "", [](KAN_OPT_002_SET& w) {
        auto& g = w.vaSpread1[0];
        g.setFocus();
        // Column 5 takes the municipality, whose list depends on the prefecture code in column 4
        // of the same row. With column 4 empty there is nothing to look up.
        g.clickCell(5, 2);
        EXPECT_FALSE(w.List1.visible()) << "no prefecture yet";
        g.clickCell(4, 2);
        ASSERT_TRUE(w.List1.visible());
        // The list is replaced by one known line, so the result does not depend on the position of
        // a prefecture in the master. The choice puts the code after the tabs into the cell, not
        // the name.
        w.List1.Clear();
        w.List1.AddItem("東京都  \t\t   13");
        w.List1.choose(0);
        EXPECT_EQ(g.GetText(4, 2), "13");
        EXPECT_FALSE(w.List1.visible());
        // The prefecture code 13 just entered leads to the municipality master seeded above, so
        // this time the list opens.
        g.clickCell(5, 2);
        EXPECT_TRUE(w.List1.visible());
        // A click on a cell that takes no code closes the list.
        g.clickCell(1, 6);
        EXPECT_FALSE(w.List1.visible());
    });
}

// The check run over the case list's marked rows: each case against its own class's file, the
// combo following the class, the mark cleared after the check, rows of lands without a class
// skipped and left marked, and the stop after a class whose settings are missing everywhere.
TEST_F(IncomeCheckTest, TheCheckRunOverTheCaseListsMarkedRows) {
    {
        // Maps each standard land to a land kind: L-1 to 住宅地, L-2 to 商業地 and L-4 to 大規模. X-9, used
        // in a row below, is left out on purpose.
        dao::Database reg = SOU_SOUZO::CreateSO02Database((folder / "SO_02.MDB").string());
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (1, 'L-1', 1)");
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (2, 'L-2', 2)");
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (3, 'L-4', 4)");
    }
    writeSettings(inFile("住宅地"), {{"支払賃料開始", "500"}, {"支払賃料終了", "2500"}, {"基本利率開始", "5.2"}});
    writeSettings(inMasters("商業地"), {{"支払賃料開始", "3000"}, {"支払賃料終了", "9000"}});
    // Page 2, value 43 is the rent of the standard floor and page 4, value 0 the base rate. K-1
    // meets both 住宅地 settings; K-2 breaks both, since 2600 is above 2500 and 5.0 is not 5.2.
    makeCards({{"K", 1, "ＲＣ", {{{2, 43}, 1200}, {{4, 0}, 5.2}}},
               {"K", 2, "木造", {{{2, 43}, 2600}, {{4, 0}, 5.0}}},
               {"K", 3, "", {{{2, 43}, 1200}, {{4, 0}, 5.2}}}});

    // A plain form is enough here: the window goes by the caller's name and reads column 1 for the
    // mark, 2 and 3 for the case, and 6 for the land.
    auto& list = ui.load<Caller>("KAN_JireiIchiran");
    auto& g = list.vaSpread1;
    g.setMaxRows(6);
    struct Row {
        const char* mark;
        const char* name;
        const char* number;
        const char* land;
    };
    // One row for each path: a passing case, an unmarked row, a failing case, a case number absent
    // from the database, an unregistered land, and a case of another class.
    const Row rows[] = {{"1", "K", "1", "L-1"}, {"0", "K", "2", "L-1"}, {"1", "K", "2", "L-1"},
                        {"1", "K", "9", "L-1"}, {"1", "K", "3", "X-9"}, {"1", "K", "3", "L-2"}};
    for (int r = 1; r <= 6; ++r) {
        g.SetText(1, r, rows[r - 1].mark);
        g.SetText(2, r, rows[r - 1].name);
        g.SetText(3, r, rows[r - 1].number);
        g.SetText(6, r, rows[r - 1].land);
    }
    std::vector<std::string> messages;
    show(list, "住宅", [&](KAN_OPT_002_SET& w) {
        EXPECT_TRUE(w.CsCmdOK.visible());
        EXPECT_TRUE(w.CsCmdOK.enabled());
        w.CsCmdOK.click();
        EXPECT_TRUE(w.SSPanel1[1].visible());
        messages = checkList(w);
        EXPECT_EQ(w.selectedClass(), "商業地") << "the combo followed the last case's class";
        EXPECT_EQ(w.Text1.text(), "");
    }, {{"収益チェックを行います。", forms::vbOK}});
    // K-1 adds no line because it passes. K-3 is tested against the 商業地 file from the case master
    // folder, where 1200 is below 3000; that file sets no base rate, so its 5.2 is not reported.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "K－2支払賃料(基準階)が範囲外です。",
                            "K－2基本利率(％)が範囲外です。",
                            "K－9マスタが存在しません。",
                            "K－3支払賃料(基準階)が範囲外です。",
                        }));
    // The mark means "still to check", not "passed": it is cleared for failing cases and for the
    // missing K-9 too. Row 2 was "0" from the start.
    for (int r : {1, 3, 4, 6}) EXPECT_EQ(g.GetText(1, r), "0") << r;
    EXPECT_EQ(g.GetText(1, 5), "1") << "a land without a class stays marked";
    EXPECT_TRUE(ui.pending().empty());

    // A class whose settings are nowhere: one row, and the run stops.
    for (int r = 1; r <= 6; ++r) g.SetText(1, r, "1");
    // Both first rows now point to a land of kind 4, for which neither folder has a settings file.
    // With two such rows the test can tell a stop from a mere skip.
    g.SetText(6, 1, "L-4");
    g.SetText(6, 2, "L-4");
    messages.clear();
    show(list, "住宅", [&](KAN_OPT_002_SET& w) {
        w.ShowTab(1);
        // The check list tab has its own button for starting the run, so this goes through
        // CSCmdBtn1[6] instead of CsCmdOK.
        w.CSCmdBtn1[6].click();
        messages = checkList(w);
    }, {{"収益チェックを行います。", forms::vbOK}, {"/MST_KAN/にファイルがありません！", forms::vbOK}});
    EXPECT_EQ(messages, (std::vector<std::string>{"K－1[大規模]の設定値が入力されていません！"}));
    EXPECT_EQ(g.GetText(1, 2), "1") << "the run stopped before the second row";
}

// The case list's own tool: enabled once the window is registered, it opens the window with the
// land use of the first ticked row's standard land.
TEST_F(IncomeCheckTest, TheCaseListsToolOpensTheWindowForTheFirstTickedLand) {
    {
        dao::Database reg = SOU_SOUZO::CreateSO02Database((folder / "SO_02.MDB").string());
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (1, 'L-1', 1)");
        reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号, 宅地区分) VALUES (2, 'L-3', 3)");
    }
    writeSettings(inFile("工業地"), {{"支払賃料開始", "500"}});
    auto& s = KAN_JireiIchiran::state();
    // The list's state is shared by the whole process, so it is emptied before use and again at
    // the end of the test.
    s = {};
    s.szListKubun = "(新書式)純収益算定・直接法";
    auto& list = ui.load<caselist::ui::KAN_JireiIchiran>();
    list.Disp_INI();
    EXPECT_TRUE(list.SSActiveToolBars1.toolEnabled("ID_収益チェック"));
    auto& g = list.vaSpread1;
    g.setMaxRows(2);
    const char* const lands[] = {"L-1", "L-3"};
    // Only row 2 is ticked. Its land L-3 has kind 3, 工業地; taking the first row regardless of its
    // mark would give 住宅地 instead.
    for (int r = 1; r <= 2; ++r) {
        g.SetText(1, r, r == 2 ? "1" : "0");
        g.SetText(2, r, "K");
        g.SetText(3, r, std::to_string(r));
        g.SetText(6, r, lands[r - 1]);
    }
    std::string shown;
    ui.onModal("KAN_OPT_002_SET", [&](forms::Form& f) {
        auto& w = static_cast<KAN_OPT_002_SET&>(f);
        shown = w.selectedClass();
        EXPECT_TRUE(w.CsCmdOK.visible()) << "called from the list, the check can run";
        w.Hide();
    });
    // The tool shows the window modally, so the script has to be registered by now; the class is
    // copied out and compared after the window has gone.
    list.Tool_Menu("ID_収益チェック");
    EXPECT_EQ(shown, "工業地");
    EXPECT_TRUE(ui.pending().empty());
    s = {};
}

// Every figure is read from its place in 直接法２ and tested against its own item: a settings file
// that allows exactly 7 for the LS column, 99 elsewhere, and a regional rent row of 13/101. A case
// holding 7 everywhere but its standard floor's deposit fails only that; one holding 8 fails every figure, in the list's order, without the
// deposit and key money when the store's lookup finds no standard-floor row. The income-price list
// keeps its marks.
TEST_F(IncomeCheckTest, EveryFigureFromItsPlaceAgainstItsItem) {
    // The value 99 marks the wrong choices: a 7 passes only if the run picks the regional rent
    // row, 維持管理費有 and 建物の課税割合非堅固, so a mix-up shows as an extra message.
    std::vector<profile::Entry> settings = {{"支払賃料開始", "99"}, {"支払賃料終了", "99"},
                                            {"支払賃料2開始", "7"}, {"支払賃料2終了", "7"},
                                            {"支払賃料2県", "13"},  {"支払賃料2市区町村", "101"},
                                            {"維持管理費無開始", "99"}, {"建物の課税割合堅固開始", "99"}};
    // These items get a start without an end, which the range test treats as an exact value: 7
    // passes and 8 does not.
    for (const char* item : {"敷金", "権利金", "一時金", "償却期間", "修繕費", "維持管理費有", "建物の課税割合非堅固",
                             "空室率", "基本利率", "賃料の変動率"})
        settings.push_back({std::string(item) + "開始", "7"});
    for (const std::string s : {"W", "LS"})
        for (const char* item : {"耐用年数躯体", "耐用年数仕上", "耐用年数設備", "割合躯体", "割合仕上", "割合設備",
                                 "未収入期間", "建築単価", "設計管理料率"})
            settings.push_back({item + s + "開始", s == "LS" ? "7" : "99"});
    writeSettings(inFile("住宅地"), settings);
    const std::vector<std::pair<int, int>> places = {
        {2, 43}, {3, 212}, {3, 213}, {3, 3}, {3, 5}, {5, 1}, {5, 4}, {5, 8}, {3, 20}, {4, 0},
        {4, 4},  {4, 5},   {4, 20},  {4, 6}, {4, 1}, {4, 19}, {4, 2}, {4, 3}, {4, 8}, {4, 10}};
    auto valuesOf = [&](double v) {
        // The prefecture and municipality of the case, matching the codes of the regional rent
        // row, so that its bounds of 7 apply instead of the common 99.
        std::map<std::pair<int, int>, double> values = {{{1, 2}, 13}, {{1, 3}, 101}, {{3, 15}, 1}};
        for (const auto& p : places) values[p] = v;
        return values;
    };
    // The first case's standard floor, the third above ground, lies in breakdown row 2 (floors 1-5).
    auto first = valuesOf(7);
    first[{2, 44}] = 3;
    first[{3, 203}] = 1;
    first[{3, 204}] = 5;
    first[{3, 212}] = 8;  // that row's deposit months: outside
    // The first case's structure carries trailing spaces, so it reaches the LS settings only if
    // they are trimmed; without that its 7s would be tested against the 99s of W. The second case
    // gets no floor data, which leaves its deposit and key money untested.
    makeCards({{"S", 1, "ＬＳ  ", first}, {"S", 2, "ＬＳ", valuesOf(8)}});

    auto& prices = ui.load<Caller>("SO_TOOL_02");
    auto& g = prices.vaSpread1;
    g.setMaxRows(3);
    // The last two entries are the case name and number, which this list holds in columns 32 and
    // 33. Row 2 is unmarked and names a case that does not exist, so checking it by mistake would
    // add a line.
    const char* const rows[][7] = {{"1", "住宅", "大田", "-", "1", "S", "1"},
                                   {"0", "住宅", "大田", "-", "9", "S", "9"},
                                   {"1", "住宅", "大田", "-", "2", "S", "2"}};
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 5; ++c) g.SetText(c, r, rows[r - 1][c - 1]);
        g.SetText(32, r, rows[r - 1][5]);
        g.SetText(33, r, rows[r - 1][6]);
    }
    std::vector<std::string> messages;
    show(prices, "住宅", [&](KAN_OPT_002_SET& w) {
        w.CsCmdOK.click();
        messages = checkList(w);
    }, {{"収益チェックを行います。", forms::vbOK}});
    // The second case fails 18 of the 20 figures, all but the deposit and key money.
    const std::vector<std::string> expected = {
        "S－1敷金(月数)が範囲外です。",
        "S－2支払賃料(基準階)が範囲外です。",   "S－2一時金の運用利回りが範囲外です。", "S－2償却期間が範囲外です。",
        "S－2修繕費(％)が範囲外です。",         "S－2維持管理費(％)が範囲外です。",     "S－2建物の課税割合(％)が範囲外です。",
        "S－2空室率(％)が範囲外です。",         "S－2基本利率(％)が範囲外です。",       "S－2賃料の変動率(％)が範囲外です。",
        "S－2耐用年数(躯体)が範囲外です。",     "S－2耐用年数(仕上)が範囲外です。",     "S－2耐用年数(設備)が範囲外です。",
        "S－2割合(躯体)が範囲外です。",         "S－2割合(仕上)が範囲外です。",         "S－2割合(設備)が範囲外です。",
        "S－2未収入期間が範囲外です。",         "S－2建築単価が範囲外です。",           "S－2設計管理料率が範囲外です。"};
    EXPECT_EQ(messages, expected);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(g.GetText(1, r), rows[r - 1][0]) << "the income-price list keeps its marks";
}

// Opened from the direct-method card the run checks the card's case; without the income database
// the case gets one row naming the file.
TEST_F(IncomeCheckTest, TheCardsLoadedCase) {
    writeSettings(inFile("住宅地"), {{"基本利率開始", "5.2"}});
    // The card has no marked rows to go through; the case to check comes from the shared case
    // state, so the caller's grid stays empty.
    cases::caseState().CurrentCaseS01 = {"M", 4};
    Caller card("Qv_SO_S01");
    std::vector<std::string> messages;
    auto run = [&] {
        show(card, "住宅", [&](KAN_OPT_002_SET& w) {
            w.CsCmdOK.click();
            messages = checkList(w);
        }, {{"収益チェックを行います。", forms::vbOK}});
    };
    run();
    EXPECT_EQ(messages, (std::vector<std::string>{"M－4[" + (folder / "Qv_SO_S01.MDB").string() + "]が存在しません！"}));
    makeCards({{"M", 4, "ＲＣ", {{{4, 0}, 5.3}}}});
    run();
    // Exactly one line is expected, so the message of the first run must be gone from the list.
    // The 5.3 differs from the single value 5.2, and the figures without a setting pass.
    EXPECT_EQ(messages, (std::vector<std::string>{"M－4基本利率(％)が範囲外です。"}));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(IncomeCheckTest, TheWizardCommandsWaitForTheWizardAndAnEmptyListPrintsNothing) {
    Caller list("SO_TOOL_02");
    show(list, "", [](KAN_OPT_002_SET& w) {
        EXPECT_TRUE(w.CsCmdOK.visible());
        EXPECT_TRUE(w.CsCmdOK.enabled());
        // The tools are compared with Available() rather than with a fixed value, so the test
        // holds whether or not the wizard can be used.
        EXPECT_EQ(w.ssToolBars.toolEnabled("ID_ファイル複写"), KAN_WizOPT_002::Available());
        EXPECT_EQ(w.ssToolBars.toolEnabled("ID_ファイル復元"), KAN_WizOPT_002::Available());
        w.ShowTab(1);
        w.CSCmdBtn1[7].click();
    }, {{"印刷する内容はありません！", forms::vbOK}});
    EXPECT_TRUE(ui.pending().empty());
}

// Printing: the check list page by page under its heading, and the window's picture 1 cm from the
// top left, scaled down to the page when it is larger; without a picture nothing is printed.
TEST_F(IncomeCheckTest, PrintingTheCheckListAndAPictureOfTheWindow) {
    fs::copy(sourceDataFolder() / "Cor_V8", dir.path() / "Cor_V8", fs::copy_options::recursive);
    // The print engine keeps its state between tests, so it is reset before the first job and
    // again after the last.
    MduPrint_V7::ResetPrintEngine();
    std::vector<std::vector<report::PageImage>> jobs;
    // Stands in for the preview window and keeps a copy of each page, one entry in jobs for each
    // previewed job; pages count from 1.
    MduPrint_V7::SetPreviewWindow([&](report::PreviewDocument& pv, int) {
        jobs.emplace_back();
        for (int p = 1; p <= pv.pageCount(); ++p) jobs.back().push_back(pv.page(p));
    });
    // Three rows more than one page holds, which forces a second page.
    const int rows = income_check::CheckListRowsPerPage() + 3;
    Caller list("SO_TOOL_02");
    show(list, "", [&](KAN_OPT_002_SET& w) {
        ui.setWindowPictureSize(forms::PictureSize{1366, 768});
        testsupport::choosePrint(ui, 1, "この画面を印刷します。よろしいですか？");
        w.CSCmdBtn1[2].click();
        ui.setWindowPictureSize(forms::PictureSize{400, 300});
        testsupport::choosePrint(ui, 1);
        w.CSCmdBtn1[2].click();
        ui.setWindowPictureSize(std::nullopt);
        w.CSCmdBtn1[2].click();  // no picture: nothing asked, nothing printed
        w.ShowTab(1);
        // Fills the check list directly, without a run, since only the printing matters here.
        for (int i = 1; i <= rows; ++i) w.Check_Msg_IN("K－" + std::to_string(i) + "基本利率(％)が範囲外です。");
        testsupport::choosePrint(ui, 1, "チェックリストを印刷しても良いですか？");
        w.CSCmdBtn1[7].click();
        // A PDF's file is asked for once the print check has run.
        print_check::FileAfterCheck order(ui);
        // This choice sends the list to a PDF file instead of the preview, so it adds nothing to
        // jobs.
        testsupport::choosePrint(ui, 2);
        ui.answerFileDialog(dir.file("チェックリスト.pdf"));
        ui.answerMsgBox("", forms::vbNo);
        w.CSCmdBtn1[7].click();
        EXPECT_TRUE(order.checked);
        EXPECT_TRUE(order.fileAskedAfter);
        EXPECT_TRUE(fs::exists(dir.file("チェックリスト.pdf")));
    });
    // The callback holds a reference to the local jobs, so it must be taken out before this
    // function returns.
    MduPrint_V7::SetPreviewWindow({});
    MduPrint_V7::ResetPrintEngine();
    EXPECT_TRUE(ui.pending().empty());
    // Two pictures and one list; neither the attempt without a picture nor the PDF reaches the
    // preview.
    ASSERT_EQ(jobs.size(), 3u);
    struct Expected {
        int w, h;
    };
    // 1366 x 768 pixels are 361.4 x 203.2 mm: narrowed to the 277 mm between the margins.
    const Expected pictures[] = {{27700, 15573}, {10582, 7937}};
    // Sizes are in hundredths of a millimetre. At 96 dots per inch, 400 x 300 pixels are 105.8 x
    // 79.4 mm, which fits and is not enlarged; the large picture keeps its proportions, 27700 *
    // 768 / 1366 = 15573. The tolerance of 1 absorbs rounding.
    for (int j = 0; j < 2; ++j) {
        ASSERT_EQ(jobs[j].size(), 1u);
        EXPECT_EQ(jobs[j][0].setup.orientation, report::Orientation::Landscape);
        const report::PictureCmd* pic = nullptr;
        for (const auto& c : jobs[j][0].commands)
            if (const auto* p = std::get_if<report::PictureCmd>(&c)) pic = p;
        ASSERT_NE(pic, nullptr) << j;
        EXPECT_EQ(pic->x, 1000);
        EXPECT_EQ(pic->y, 1000);
        EXPECT_NEAR(pic->w, pictures[j].w, 1) << j;
        EXPECT_NEAR(pic->h, pictures[j].h, 1) << j;
        EXPECT_FALSE(fs::exists(pic->file)) << "the picture is removed after printing";
    }
    // The list: two pages, each under the heading, every row once and in order.
    ASSERT_EQ(jobs[2].size(), 2u);
    // Collects the rows across both pages in drawing order, so the count, the first entry and the
    // last one together show a row lost or repeated at the page break.
    std::vector<std::string> printed;
    for (const auto& page : jobs[2]) {
        int headings = 0;
        for (const auto& c : page.commands)
            if (const auto* t = std::get_if<report::TextCmd>(&c)) {
                // rfind with position 0 can match only at the start of the text, which makes it a
                // prefix test.
                if (t->text.rfind("チェックリスト", 0) == 0) ++headings;
                if (t->text.rfind("K－", 0) == 0) printed.push_back(t->text);
            }
        EXPECT_EQ(headings, 1);
    }
    ASSERT_EQ(static_cast<int>(printed.size()), rows);
    EXPECT_EQ(printed.front(), "K－1基本利率(％)が範囲外です。");
    EXPECT_EQ(printed.back(), "K－" + std::to_string(rows) + "基本利率(％)が範囲外です。");
}
