// The batch change of standard-land numbers SO_KeyChange: the grid of each mode, the marks that
// 変換開始 recomputes from the trimmed numbers, the conversion of the whole file from the main menu
// (one unit: a damaged database leaves the file and the grid as they were), and the worksheet modes.
#include "app/SO_KeyChange.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/SO_MENU1.h"
#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "platform/text/cp932.h"
#include "store/land_number_change.h"
#include "store/page_databases.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// A stand-in for the worksheets that open the dialog: a form of that name with its grid.
class Worksheet : public forms::Form {
public:
    // Thirty columns leave room for the highest columns the tests fill: 12 for the SO_OPT_04
    // references and 27 for those of SO_OPT_11.
    explicit Worksheet(const std::string& name) : Form(name) { vaSpread1.add(0).setMaxCols(30); }
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
};

// Each test gets its own folder and a headless UI. Members are destroyed in reverse order, so the
// UI, with the forms it holds, goes before the temporary folder does.
class KeyChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ProgramFolder = dir.str();
        core::folders().ValuationRootFolder = dir.str();
        // The dialog is given only a mode, no path, so it finds the file through this context. The
        // number must agree with the "0002" folder made below, or mode 1 would look elsewhere.
        core::openFile().CurrentFileNumber = 2;
        folder = dir.path() / "0002";
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The reader is registered on the class, not on one dialog, so it would outlive its test.
        // One test registers a lambda that holds a reference to a local variable. Clearing it here
        // keeps that reference from being called later and lets the layout test run with the
        // dialog's own reader.
        SO_KeyChange::RegisterTaxOfficeCsvReader({});
        core::resetContext();
    }
    // Registers lands (in 整理番号 order as given, numbers as stored) with a page of values each.
    void addLands(std::vector<std::string> numbers) {
        // An empty list still creates both databases, only without rows. Otherwise 整理番号 counts
        // from 1, and since seq is raised by the first insert, the page value is one higher:
        // "A-2", "A-1", "A-3" are registered as 1, 2, 3 with the values 2, 3, 4.
        dao::Database reg = SOU_SOUZO::CreateSO02Database((folder / "SO_02.MDB").string());
        dao::Database page = SOU_SOUZO::CreatePageDatabase("SO_03", (folder / "SO_03.MDB").string());
        double seq = 1;
        for (const auto& n : numbers) {
            reg.execute("INSERT INTO 主テーブル (整理番号, 標準地番号) VALUES (?, ?)", {seq++, n});
            page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, 1, 1, ?)", {n, seq});
        }
    }
    // Results come sorted by number, not in registry order, so expected lists must be written
    // sorted. The query drops no duplicates: two lands merged under one number would show up as a
    // repeated entry.
    std::vector<std::string> numbersIn(const std::string& file, const std::string& table) {
        std::vector<std::string> out;
        dao::Database db = dao::Database::open((folder / file).string());
        for (auto rs = db.openRecordset("SELECT 標準地番号 FROM " + table + " ORDER BY 標準地番号"); !rs.Eof(); rs.MoveNext())
            out.push_back(rs["標準地番号"].toText());
        return out;
    }
    // Comparing two of these maps catches a file added or removed as well as changed content, so a
    // work file left behind by a conversion that was given up also fails the test.
    std::map<std::string, std::string> bytes() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out[e.path().filename().string()] = readFile(e.path());
        return out;
    }
    // Opens the dialog in `mode`, runs `script` on it while it is shown and answers the boxes in order.
    void open(int mode, std::function<void(SO_KeyChange&)> script, std::vector<std::pair<std::string, int>> boxes = {}) {
        auto& d = ui.load<SO_KeyChange>();
        // The script and the answers must be queued before Disp, because the dialog is modal and
        // the script runs inside that call. An ASSERT that fails in the script leaves only the
        // script; Hide still runs and ends the modal loop.
        ui.onModal("SO_KeyChange", [script](forms::Form& f) {
            script(static_cast<SO_KeyChange&>(f));
            f.Hide();
        });
        // The text need not be the whole message: the tests also pass a fragment, such as a
        // database's name, that the box has to contain.
        for (const auto& [text, answer] : boxes) ui.answerMsgBox(text, answer);
        d.Disp(mode);
    }

    TempDir dir;
    fs::path folder;
    forms::HeadlessUi ui;
};

}  // namespace

// Rows 1 to 3 hold A-2, A-1 and A-3. Only row 2 gets a number that differs after trimming, so
// exactly one land is converted although all three rows are marked by hand.
TEST_F(KeyChangeTest, TheMenuToolConvertsTheWholeFileWithTheTrimmedNumber) {
    addLands({"A-2", "A-1", "A-3"});
    SO_MENU1 menu;
    menu.Load();
    ui.onModal("SO_KeyChange", [](forms::Form& f) {
        auto& d = static_cast<SO_KeyChange&>(f);
        auto& g = d.vaSpread1[0];
        EXPECT_EQ(d.mode(), 1);
        ASSERT_EQ(g.MaxRows(), 3);
        EXPECT_EQ(g.GetText(2, 1), "A-2") << "registry order";
        // Columns 3 and 6 take the present and the new location in the SO_OPT_11 mode; the
        // whole-file mode hides them.
        EXPECT_TRUE(g.colHidden(3));
        EXPECT_TRUE(g.colHidden(6));
        for (int i : {0, 1, 2}) EXPECT_FALSE(d.SSCommand1[i].visible()) << i;
        EXPECT_TRUE(d.Check1.visible());
        EXPECT_TRUE(d.Check1.checked());
        // The trailing blank is a full-width space, so trimming has to remove that as well as
        // ordinary spaces.
        g.typeCell(5, 2, "  B-1　");
        g.typeCell(5, 3, " A-3 ");  // the same number once trimmed: not converted
        d.SetAllMarks(true);        // manual marks do not decide
        d.Command1[0].click();
        // All marks end as "0": row 2 because it was converted, rows 1 and 3 because the
        // recomputation dropped the marks set by hand.
        EXPECT_EQ(g.GetText(1, 2), "0");
        EXPECT_EQ(g.GetText(1, 3), "0");
        EXPECT_EQ(g.GetText(1, 1), "0");
        EXPECT_EQ(g.GetText(2, 2), "B-1");
        d.Command1[1].click();
    });
    // These answers are used while the tool below runs, so they have to be queued first. The count
    // in the second one shows that the rows marked only by hand were not converted.
    ui.answerMsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYes);
    ui.answerMsgBox("1件変換しました。", forms::vbOK);
    menu.SSActiveToolBars1.run("ID_標準地番号一括変換");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(menu.ReturnToFileList, 0);
    EXPECT_EQ(numbersIn("SO_02.MDB", "主テーブル"), (std::vector<std::string>{"A-2", "A-3", "B-1"}));
    EXPECT_EQ(numbersIn("SO_03.MDB", "実数テーブル"), (std::vector<std::string>{"A-2", "A-3", "B-1"}));
    menu.ReturnToFileList = 0;
    menu.Unload();
}

TEST_F(KeyChangeTest, NothingToConvertRefusedRowsAndDeclinedQuestions) {
    // An empty registry: an empty grid and nothing to convert.
    addLands({});
    open(1, [](SO_KeyChange& d) {
        EXPECT_EQ(d.vaSpread1[0].MaxRows(), 0);
        d.Command1[0].click();
    }, {{"変換可能な番号はありませんでした。", forms::vbOK}});
    // The databases of the empty registry are removed so that the next part starts from newly
    // created ones.
    fs::remove_all(folder);
    fs::create_directories(folder);
    addLands({"A-1", "A-2"});
    const auto before = bytes();
    // A swap refuses both rows, which stay marked.
    open(1, [](SO_KeyChange& d) {
        auto& g = d.vaSpread1[0];
        // Row 1 asks for A-2 while row 2 still has it, and row 2 asks for A-1 while row 1 still
        // has it. Each target is taken, so each row is refused with its own message, in row order,
        // and the count is 0.
        g.typeCell(5, 1, "A-2");
        g.typeCell(5, 2, "A-1");
        d.Command1[0].click();
        EXPECT_EQ(g.GetText(1, 1), "1");
        EXPECT_EQ(g.GetText(1, 2), "1");
        // Declining the question converts nothing.
        d.Command1[0].click();
    }, {{"変換しても良いですか", forms::vbYes}, {"A-2 は既に存在しているので変換できませんでした。", forms::vbOK}, {"A-1 は既に存在しているので変換できませんでした。", forms::vbOK}, {"0件変換しました。", forms::vbOK}, {"変換しても良いですか", forms::vbNo}});
    // An empty queue proves that every box appeared, including the second question, the one
    // answered No.
    EXPECT_EQ(ui.pending().size(), 0u);
    EXPECT_EQ(bytes(), before);
}

TEST_F(KeyChangeTest, ADamagedDatabaseLeavesTheFileAndTheGridAsTheyWere) {
    addLands({"A-1", "A-2"});
    // These 4096 bytes are no database, so the conversion fails on this file. SO_02 and SO_03 are
    // sound and must still come out byte for byte as they were.
    writeFile(folder / "SO_20.MDB", std::string(4096, 'x'));
    const auto before = bytes();
    open(1, [](SO_KeyChange& d) {
        auto& g = d.vaSpread1[0];
        g.typeCell(5, 1, "B-1");
        d.Command1[0].click();
        EXPECT_EQ(g.GetText(2, 1), "A-1");
        // The mark and the old number stay and both buttons are usable, so the user can start
        // again without typing the row anew.
        EXPECT_EQ(g.GetText(1, 1), "1");
        EXPECT_EQ(d.Command1[1].caption(), "閉じる");
        EXPECT_TRUE(d.Command1[0].enabled());
    }, {{"変換しても良いですか", forms::vbYes}, {"SO_20.MDB", forms::vbOK}});
    EXPECT_NE(ui.lastMessage().find("ファイルは変更していません"), std::string::npos);
    EXPECT_EQ(bytes(), before);
}

TEST_F(KeyChangeTest, LeftoversUnderTheNewNumberAreKeptUnlessTheUserAgrees) {
    addLands({"A-1"});
    {
        // Z-9 has page values but no entry in the registry. The number therefore does not count as
        // taken, and the dialog asks about the values in SO_03.MDB instead. The block ends the
        // handle's life before the dialog opens the file.
        dao::Database page = dao::Database::open((folder / "SO_03.MDB").string());
        page.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('Z-9', 1, 1, 99)");
    }
    open(1, [](SO_KeyChange& d) {
        d.vaSpread1[0].typeCell(5, 1, "Z-9");
        d.Command1[0].click();
    }, {{"変換しても良いですか", forms::vbYes}, {"SO_03.MDB", forms::vbNo}, {"0件変換しました。", forms::vbOK}});
    EXPECT_EQ(numbersIn("SO_03.MDB", "実数テーブル"), (std::vector<std::string>{"A-1", "Z-9"}));
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(KeyChangeTest, GridButtonsCopyAndClear) {
    addLands({"A-1"});
    open(1, [](SO_KeyChange& d) {
        auto& g = d.vaSpread1[0];
        // Cells are addressed column first, then row. Column 4 acts as a button that copies the
        // present number from column 2 to column 5; column 7 clears the new number and the new
        // location together.
        g.clickCell(4, 1);
        EXPECT_EQ(g.GetText(5, 1), "A-1");
        g.SetText(6, 1, "所在");
        g.clickCell(7, 1);
        EXPECT_EQ(g.GetText(5, 1), "");
        EXPECT_EQ(g.GetText(6, 1), "");
    });
}

// The older worksheets: column 2 and the references in column 12 (SO_OPT_04) or column 2 alone
// (SO_OPT_08), in memory; hidden rows are converted as well.
TEST_F(KeyChangeTest, WorksheetModesChangeTheWorksheetsGrid) {
    struct Case {
        const char* form;
        int mode;
        bool references;
    };
    for (Case c : {Case{"SO_OPT_04", 2, true}, Case{"SO_OPT_08", 8, false}}) {
        SCOPED_TRACE(c.form);
        auto& sheet = ui.load<Worksheet>(c.form);
        auto& sg = sheet.vaSpread1[0];
        sg.setMaxRows(3);
        for (int r = 1; r <= 3; ++r) sg.SetText(2, r, "S-" + std::to_string(r));
        sg.SetText(12, 3, "S-1");
        open(c.mode, [&](SO_KeyChange& d) {
            auto& g = d.vaSpread1[0];
            ASSERT_EQ(g.MaxRows(), 3);
            EXPECT_TRUE(g.colHidden(3));
            EXPECT_FALSE(d.Check1.visible());
            EXPECT_TRUE(d.SSCommand1[2].visible());
            // Row 2 is marked but gets no new number, while rows 1 and 3 get one and are hidden by
            // the filter. The count of 2 shows that neither the hand-set mark nor the hiding
            // decides what is converted.
            g.SetText(1, 2, "1");
            d.ShowMarkedRowsOnly(true);
            EXPECT_TRUE(g.rowHidden(1));
            g.SetText(5, 1, "T-1");
            g.SetText(5, 3, "T-3");
            d.Command1[0].click();
        }, {{"変換しても良いですか", forms::vbYes}, {"2件変換しました。", forms::vbOK}});
        EXPECT_EQ(sg.GetText(2, 1), "T-1");
        EXPECT_EQ(sg.GetText(2, 2), "S-2");
        EXPECT_EQ(sg.GetText(2, 3), "T-3");
        // Cell (12, 3) refers to row 1 by its number. It follows S-1 to T-1 only in the mode that
        // treats column 12 as references; in the other it is ordinary content and stays.
        EXPECT_EQ(sg.GetText(12, 3), c.references ? "T-1" : "S-1");
        EXPECT_TRUE(ui.pending().empty());
        sheet.Unload();
    }
}

// SO_OPT_11: its grid and its history database, which changes in one transaction or not at all.
TEST_F(KeyChangeTest, TheOpinionWorksheetAndItsHistoryChangeTogether) {
    SOU_SOUZO::CreateOpt11HDatabase((folder / "SO_OPT_11_H.MDB").string());
    {
        dao::Database db = dao::Database::open((folder / "SO_OPT_11_H.MDB").string());
        for (const char* n : {"S-1", "S-2"}) {
            db.execute("INSERT INTO 主テーブル (標準地番号) VALUES (?)", {n});
            db.execute("INSERT INTO サブテーブル (標準地番号, 条件, 項目名) VALUES (?, '街路', '幅員')", {n});
        }
    }
    auto& sheet = ui.load<Worksheet>("SO_OPT_11");
    auto& sg = sheet.vaSpread1[0];
    sg.setMaxRows(2);
    sg.SetText(2, 1, "S-1");
    sg.SetText(4, 1, "中央1-1");
    sg.SetText(2, 2, "S-2");
    // Column 27 of row 2 refers to S-1, so renaming row 1 has to change this cell too.
    sg.SetText(27, 2, "S-1");
    // A new number that the history holds already: refused as a whole.
    open(11, [](SO_KeyChange& d) {
        auto& g = d.vaSpread1[0];
        EXPECT_FALSE(g.colHidden(3));
        // The sheet holds the location in half-width characters and the dialog shows it in full
        // width, the form in which the tax office's locations are compared.
        EXPECT_EQ(g.GetText(3, 1), "中央１－１");
        EXPECT_TRUE(d.SSCommand1[0].visible());
        EXPECT_TRUE(d.SSCommand1[0].enabled()) << "the tax office's CSV is read by its own reader";
        g.SetText(5, 1, "S-2");
        d.Command1[0].click();
    }, {{"変換しても良いですか", forms::vbYes}, {"SO_OPT_11_H.MDB", forms::vbOK}});
    EXPECT_EQ(sg.GetText(2, 1), "S-1");
    EXPECT_EQ(numbersIn("SO_OPT_11_H.MDB", "主テーブル"), (std::vector<std::string>{"S-1", "S-2"}));
    open(11, [](SO_KeyChange& d) {
        d.vaSpread1[0].SetText(5, 1, "T-1");
        d.Command1[0].click();
    }, {{"変換しても良いですか", forms::vbYes}, {"1件変換しました。", forms::vbOK}});
    EXPECT_EQ(sg.GetText(2, 1), "T-1");
    EXPECT_EQ(sg.GetText(27, 2), "T-1");
    EXPECT_EQ(numbersIn("SO_OPT_11_H.MDB", "主テーブル"), (std::vector<std::string>{"S-2", "T-1"}));
    EXPECT_EQ(numbersIn("SO_OPT_11_H.MDB", "サブテーブル"), (std::vector<std::string>{"S-2", "T-1"}));
    EXPECT_TRUE(ui.pending().empty());
}

// Row 1 matches 北１ but already has number S-1, so it stays blank. Rows 2 and 3 share 南２, and only
// row 2 takes N-2. The record for 西９ has no row and is passed over.
TEST_F(KeyChangeTest, TheTaxOfficeCsvFillsTheNewNumbersByLocation) {
    auto& sheet = ui.load<Worksheet>("SO_OPT_11");
    auto& sg = sheet.vaSpread1[0];
    sg.setMaxRows(3);
    for (int r = 1; r <= 3; ++r) sg.SetText(2, r, "S-" + std::to_string(r));
    sg.SetText(4, 1, "北1");
    sg.SetText(4, 2, "南2");
    sg.SetText(4, 3, "南2");
    // The content does not matter here: the registered reader returns fixed records and only notes
    // the path it was given.
    writeFile(dir.path() / "tax.csv", "csv");
    std::string readPath;
    SO_KeyChange::RegisterTaxOfficeCsvReader([&](const std::string& path) {
        readPath = path;
        return std::optional<std::vector<SO_KeyChange::TaxOfficeRecord>>(
            {{"S-1", "北１"}, {"N-2", "南２"}, {"X-9", "西９"}});
    });
    auto& d = ui.load<SO_KeyChange>();
    ui.onModal("SO_KeyChange", [](forms::Form& f) {
        auto& d = static_cast<SO_KeyChange&>(f);
        auto& g = d.vaSpread1[0];
        EXPECT_TRUE(d.SSCommand1[0].enabled());
        // The filter is on before the file is read, so the check further down shows that a row
        // marked by the reading comes into view at once.
        d.ShowMarkedRowsOnly(true);
        d.SSCommand1[0].click();
        EXPECT_EQ(g.GetText(5, 1), "") << "same number: nothing to change";
        EXPECT_EQ(g.GetText(5, 2), "N-2");
        EXPECT_EQ(g.GetText(6, 2), "南２");
        EXPECT_EQ(g.GetText(1, 2), "1");
        EXPECT_FALSE(g.rowHidden(2));
        EXPECT_EQ(g.GetText(5, 3), "") << "only the first row of a location";
        f.Hide();
    });
    ui.answerFileDialog((dir.path() / "tax.csv").string());
    ui.answerMsgBox("同じ所在の標準宅地で番号の違うものだけを抽出しました。", forms::vbOK);
    d.Disp(11);
    EXPECT_EQ(readPath, (dir.path() / "tax.csv").string());
    EXPECT_TRUE(ui.pending().empty());
}

// The tax office's own file, read by its layout: number in field 4, location in field 7, the title
// line dropped, lines without a number passed over; a file that is not CP932 fills nothing and is named.
TEST_F(KeyChangeTest, TheTaxOfficeFileIsReadByItsLayout) {
    // Indexes 3 and 6 are fields 4 and 7, counted from one. For N-2 and 南２ the line begins
    // "T01,,,N-2,,,南２" and goes on with empty fields up to 59.
    auto line = [](const std::string& number, const std::string& location) {
        std::vector<std::string> f(59);
        f[0] = "T01";
        f[3] = number;
        f[6] = location;
        std::string out;
        for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "," : "") + f[i];
        return out + "\r\n";
    };
    // In the first case row 3 stays blank because no line names 西３. In the second, 0x81 opens a
    // two-byte character that 0x20 cannot complete, so the third line is not CP932. N-2 on the
    // sound second line must not be filled in either.
    struct Case { std::string bytes; std::vector<std::string> newNumbers; std::string message; } cases[] = {
        {text::toCp932("ファイルＩＤ,局署番号,精通者番号（連番）,主要標準地番号（連番）,市区町村名,税務署名,主要標準地所在地\r\n" +
                       line("N-2", "南２") + line("", "北１") + line("S-1", "北１")),
         {"", "N-2", ""}, "同じ所在の標準宅地で番号の違うものだけを抽出しました。"},
        {text::toCp932("見出し\r\n" + line("N-2", "南２")) + "\x81\x20,x\r\n", {"", "", ""}, "3行目はShift-JIS(CP932)のテキストではありません。"},
    };
    for (const auto& c : cases) {
        auto& sheet = ui.load<Worksheet>("SO_OPT_11");
        auto& sg = sheet.vaSpread1[0];
        sg.setMaxRows(3);
        for (int r = 1; r <= 3; ++r) sg.SetText(2, r, "S-" + std::to_string(r));
        sg.SetText(4, 1, "北１");
        sg.SetText(4, 2, "南２");
        sg.SetText(4, 3, "西３");
        writeFile(dir.path() / "tax.csv", c.bytes);
        auto& d = ui.load<SO_KeyChange>();
        // The new numbers are copied out while the dialog is still shown and compared after Disp
        // has returned.
        std::vector<std::string> got;
        ui.onModal("SO_KeyChange", [&](forms::Form& f) {
            auto& d = static_cast<SO_KeyChange&>(f);
            EXPECT_TRUE(d.SSCommand1[0].enabled());
            d.SSCommand1[0].click();
            for (int r = 1; r <= 3; ++r) got.push_back(d.vaSpread1[0].GetText(5, r));
            f.Hide();
        });
        ui.answerFileDialog((dir.path() / "tax.csv").string());
        ui.answerMsgBox(c.message, forms::vbOK);
        d.Disp(11);
        EXPECT_EQ(got, c.newNumbers) << c.message;
        EXPECT_TRUE(ui.pending().empty());
        // Both forms are unloaded so that the next case does not start with this one's rows and
        // new numbers.
        d.Unload();
        sheet.Unload();
    }
}

TEST_F(KeyChangeTest, TheStoreOpensTheDialogThroughItsEntry) {
    addLands({"A-1"});
    EXPECT_TRUE(store::LandNumberChangeDialogAvailable());
    // The flag becomes true only if the dialog really opened and in mode 1; a call that returned
    // true without showing it would leave the flag false.
    bool shown = false;
    ui.onModal("SO_KeyChange", [&](forms::Form& f) {
        shown = static_cast<SO_KeyChange&>(f).mode() == 1;
        f.Hide();
    });
    EXPECT_TRUE(store::ShowLandNumberChangeDialog(1));
    EXPECT_TRUE(shown);
}
