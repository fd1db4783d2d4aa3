// The postal-code editor FrmPost on the headless backend.
#include <filesystem>

#include "core/base/settings.h"
#include "core/filter/FrmFilter.h"
#include "core/filter/FrmSort.h"
#include "core/filter/cls_filter.h"
#include "core/filter/sort_keys.h"
#include "core/grid/find_dialogs.h"
#include "fixture.h"
#include "masters/commands.h"
#include "masters/prefecture_masters.h"
#include "masters/ui/FrmPost.h"
#include "platform/forms/controls.h"
#include "store/master_databases.h"

using namespace masters;
using namespace masters::ui;
using masters_test::MastersTest;
namespace fs = std::filesystem;

namespace {

// The opening list window.
class Opener : public forms::Form {
public:
    Opener() : Form("SO_FILE", "ファイル選択") {}
};

// Each test starts from a fresh folder holding municipality masters for prefectures 40 and 13 but
// a postal database for prefecture 40 alone. Tests open prefecture 13 when they need a missing
// database.
class PostalTest : public MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // The sort test writes QvSystem.ini into this folder, so it has to exist first. The base
        // SetUp runs before this because it prepares the directory used here.
        fs::create_directories(dir.file("MST_KAN"));
        seedPrefectureMaster();
        KELMAR::CreatePrefectureMasterDatabase(5, 20, caseMaster("mst_003_40.MDB"));
        auto m = dao::Database::open(caseMaster("mst_003_40.MDB"));
        m.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (1, 131, '東区', '福岡市東区'), "
                  "(2, 132, '博多区', '福岡市博多区'), (3, 133, '中央区', '福岡市中央区')");
        KELMAR::CreatePrefectureMasterDatabase(5, 20, caseMaster("mst_003_13.MDB"));
        auto t = dao::Database::open(caseMaster("mst_003_13.MDB"));
        t.execute("INSERT INTO マスタ (行番号, コード, 内容, 印刷内容) VALUES (1, 101, '千代田区', '千代田区')");
        // The row data is chosen so that F_CODE order and postal-code order differ: codes 1, 2, 5,
        // 7 are shown as 7, 1, 2, 5. The gaps also matter, since a new row must get 8, one above
        // the highest code, rather than a free 3 or 4.
        auto y = postalDatabase(caseMaster("yuu_40.mdb"));
        y.execute("INSERT INTO KEN_ALL (F_CODE, フィールド1, フィールド3, フィールド6, フィールド8, フィールド9) VALUES "
                  "(1, 40133, '8100001', 'ﾃﾝｼﾞﾝ', '福岡市中央区', '天神'), "
                  "(2, 40132, '8120011', 'ﾊｶﾀｴｷﾏｴ', '福岡市博多区', '博多駅前'), "
                  "(5, 40131, '8130001', 'ｶｼｲ', '福岡市東区', '香椎'), "
                  "(7, 40131, '0810001', 'ｺｳｿｸ', '福岡市東区', '試験')");
        // The opener has to be visible before the editor opens, otherwise the checks that it is
        // hidden and later brought back would prove nothing.
        opener.Load();
        opener.Show();
    }
    // Builds KEN_ALL with its full set of fields although the tests fill only a few. フィールド3, the
    // postal code, is text, which is what lets 0810001 keep its leading zero.
    static dao::Database postalDatabase(const std::string& path) {
        auto db = dao::Database::create(path);
        dao::TableDef t{"KEN_ALL", {dao::FieldDef::of("F_CODE", dao::DataType::Long), dao::FieldDef::of("フィールド1", dao::DataType::Long)}, {}};
        for (int i = 2; i <= 9; ++i) t.fields.push_back(dao::FieldDef::text("フィールド" + std::to_string(i), 255));
        for (int i = 10; i <= 15; ++i) t.fields.push_back(dao::FieldDef::of("フィールド" + std::to_string(i), dao::DataType::Long));
        t.indexes.push_back(dao::IndexDef{"IDX1", {"F_CODE"}, true, true});
        db.createTable(t);
        return db;
    }
    // The fixture keeps ownership and the caller gets only a reference, which a second call to
    // open would leave dangling. A null result is dereferenced here, so the test that expects null
    // calls openPostalCodeEditor directly.
    FrmPost& open(int code = 40) {
        editor = openPostalCodeEditor(opener, code);
        return *static_cast<FrmPost*>(editor.get());
    }
    // Reads down to MaxRows, so the result includes the empty entry row at the bottom. Column 0
    // gives the row headers.
    std::vector<std::string> column(const forms::Grid& g, int col) {
        std::vector<std::string> out;
        for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(col, r));
        return out;
    }
    // Reads the database through a connection of its own, so it sees what was really stored and
    // not what the grid shows. The condition is pasted into the SQL as it stands; "1 = 1" counts
    // the whole table.
    long long count(const std::string& where) {
        auto db = dao::Database::open(caseMaster("yuu_40.mdb"));
        return db.openRecordset("SELECT COUNT(*) AS n FROM KEN_ALL WHERE " + where)["n"].toLong();
    }
    Opener opener;
    // Declared after opener so that it is destroyed first; the editor was opened with a reference
    // to that window.
    std::unique_ptr<forms::Form> editor;
};

}  // namespace

TEST_F(PostalTest, OpensEmptyAndShowsAllRowsInPostalCodeOrder) {
    FrmPost& s = open();
    EXPECT_FALSE(opener.isVisible());
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(s.windowState(), 2);
    // Opening loads no rows: the hint panel stands in for the grid until show-all is run. The
    // municipality choices are ready already, in the order of the master's rows.
    EXPECT_FALSE(s.vaSpread1.visible());
    EXPECT_TRUE(s.SSPanelHint.visible());
    EXPECT_EQ(s.vaSpread1.MaxRows(), 0);
    EXPECT_EQ(s.municipalityChoices(), "福岡市東区\t福岡市博多区\t福岡市中央区");

    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    EXPECT_TRUE(s.vaSpread1.visible());
    EXPECT_NE(s.caption().find("yuu_40.mdb"), std::string::npos);
    // Four stored rows plus the empty entry row, whose header is "*" instead of a number.
    EXPECT_EQ(column(s.vaSpread1, FrmPost::ColPostal), (std::vector<std::string>{"0810001", "8100001", "8120011", "8130001", ""}));
    EXPECT_EQ(column(s.vaSpread1, 0), (std::vector<std::string>{"1", "2", "3", "4", "*"}));
    EXPECT_EQ(s.vaSpread1.GetText(FrmPost::ColCode, 2), "1");
    EXPECT_EQ(s.vaSpread1.GetText(FrmPost::ColCity, 3), "福岡市博多区");
    EXPECT_EQ(s.vaSpread1.comboItems(FrmPost::ColCity, 5).size(), 3u);

    // Closing saves and brings the opener back.
    s.SSActiveToolBars1.run("ID_FILE_HOME");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_TRUE(opener.isVisible());
}

TEST_F(PostalTest, AMissingDatabaseIsReportedForTheSaveAndTheLoad) {
    FrmPost& s = open(13);
    // Two answers are queued because show-all first saves and then loads, and each step reports
    // the missing database.
    ui.answerMsgBox("県ｺｰﾄﾞ = 13が存在しません。", forms::vbOK);
    ui.answerMsgBox("県ｺｰﾄﾞ = 13が存在しません。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    EXPECT_TRUE(s.vaSpread1.visible());
    EXPECT_TRUE(ui.pending().empty());
    // Closing saves once more, so the message comes a third time.
    ui.answerMsgBox("県ｺｰﾄﾞ = 13が存在しません。", forms::vbOK);
    s.close();
}

TEST_F(PostalTest, TypedRowsAreMarkedAndSavedWithTheNextCode) {
    FrmPost& s = open();
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    auto& g = s.vaSpread1;
    // Only the 印 column changed: nothing to save.
    g.clickCell(FrmPost::ColMark, 1);
    EXPECT_EQ(g.GetText(FrmPost::ColEdited, 1), "0");
    // Typing into the empty last row marks it and brings a new empty row.
    g.typeCell(FrmPost::ColPostal, 5, "0600000");
    // The choice index counts from 0, so 1 picks 福岡市博多区, as the stored row below confirms.
    g.chooseCombo(FrmPost::ColCity, 5, 1);
    g.typeCell(FrmPost::ColTown, 5, "新町");
    EXPECT_EQ(g.GetText(FrmPost::ColEdited, 5), "1");
    EXPECT_EQ(g.MaxRows(), 6);
    EXPECT_EQ(g.GetText(0, 5), "5");
    EXPECT_EQ(g.GetText(0, 6), "*");
    // Grid row 2 is the stored row with code 1, so this save covers an update as well as the
    // insert of row 5.
    g.typeCell(FrmPost::ColTown, 2, "天神一丁目");
    s.SSActiveToolBars1.run("ID_FILE_SAVE");
    EXPECT_EQ(g.GetText(FrmPost::ColCode, 5), "8");
    EXPECT_EQ(g.GetText(FrmPost::ColEdited, 5), "0");
    EXPECT_EQ(count("F_CODE = 8 AND フィールド3 = '0600000' AND フィールド8 = '福岡市博多区' AND フィールド9 = '新町'"), 1);
    // The other fields of a stored row keep what they held.
    EXPECT_EQ(count("F_CODE = 1 AND フィールド9 = '天神一丁目' AND フィールド1 = 40133"), 1);
    s.close();
}

TEST_F(PostalTest, SaveFailuresAreReportedAndTheRowsStayMarked) {
    FrmPost& s = open();
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    auto& g = s.vaSpread1;
    {
        // The trigger makes SQLite refuse just one value of フィールド9. One row of the save therefore
        // fails while the next succeeds, and the block closes this connection before the editor
        // writes.
        auto db = dao::Database::open(caseMaster("yuu_40.mdb"));
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE OF フィールド9 ON KEN_ALL WHEN NEW.フィールド9 = '拒否' "
                   "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    g.typeCell(FrmPost::ColTown, 1, "拒否");
    g.typeCell(FrmPost::ColTown, 2, "通る");
    // The message gives the number of failed rows and the grid row of the first one. Row 2 is
    // still stored, so one refusal does not undo the rest of the save.
    ui.answerMsgBox("保存できなかった行があります。（1件、最初は1行目）", forms::vbOK);
    s.SSActiveToolBars1.run("ID_FILE_SAVE");
    EXPECT_EQ(g.GetText(FrmPost::ColEdited, 1), "1");
    EXPECT_EQ(g.GetText(FrmPost::ColEdited, 2), "0");
    EXPECT_EQ(count("フィールド9 = '通る'"), 1);
    // Show-all would drop the change: it stops, and so does closing.
    ui.answerMsgBox("保存できなかった行があります。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    EXPECT_EQ(g.GetText(FrmPost::ColTown, 1), "拒否");
    ui.answerMsgBox("保存できなかった行があります。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_FILE_HOME");
    EXPECT_TRUE(s.isLoaded());
    // A value the trigger lets through clears the failure, and the same close command now
    // succeeds.
    g.typeCell(FrmPost::ColTown, 1, "試験");
    s.SSActiveToolBars1.run("ID_FILE_HOME");
    EXPECT_FALSE(s.isLoaded());
}

TEST_F(PostalTest, PostalCodesMustBeSevenDigits) {
    FrmPost& s = open();
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    auto& g = s.vaSpread1;
    g.typeCell(FrmPost::ColPostal, 3, "81200AB");
    ui.answerMsgBox("郵便番号は7桁の数字で入力してください。（3行目）", forms::vbOK);
    s.SSActiveToolBars1.run("ID_FILE_SAVE");
    // The cursor is moved to the offending row, and the stored code stays as it was.
    EXPECT_EQ(g.ActiveRow(), 3);
    EXPECT_EQ(count("フィールド3 = '8120011'"), 1);
    // A code typed without its leading zero gets it back.
    g.typeCell(FrmPost::ColPostal, 3, "12345");
    // Short codes are filled with zeros on the left up to seven digits: 12345 becomes 0012345.
    s.SSActiveToolBars1.run("ID_FILE_SAVE");
    EXPECT_EQ(count("F_CODE = 2 AND フィールド3 = '0012345'"), 1);
    s.close();
}

TEST_F(PostalTest, DeletingMarkedRows) {
    FrmPost& s = open();
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    auto& g = s.vaSpread1;
    ui.answerMsgBox("削除する行に印を入れてください。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_EDIT_DELETE_ROW");
    // An inserted row never saved goes from the grid only.
    g.setActiveCell(FrmPost::ColPostal, 1);
    // The new row goes in at the active row 1 and pushes the others down, so 8100001 moves from
    // row 2 to row 3.
    s.SSActiveToolBars1.run("ID_EDIT_INSERT_ROW");
    EXPECT_EQ(g.MaxRows(), 6);
    g.clickCell(FrmPost::ColMark, 1);
    g.clickCell(FrmPost::ColMark, 3);  // 8100001, code 1
    ui.answerMsgBox("印を入れた2件のﾃﾞｰﾀを削除してもよろしいですか？", forms::vbNo);
    s.SSActiveToolBars1.run("ID_EDIT_DELETE_ROW");
    EXPECT_EQ(count("1 = 1"), 4);
    // Answering no keeps the marks, so the same two rows are offered again without being clicked
    // anew.
    ui.answerMsgBox("印を入れた2件のﾃﾞｰﾀを削除してもよろしいですか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_EDIT_DELETE_ROW");
    // Two grid rows go but only one record, because the inserted row had never been stored: 4 - 1
    // = 3.
    EXPECT_EQ(count("1 = 1"), 3);
    EXPECT_EQ(count("F_CODE = 1"), 0);
    EXPECT_EQ(column(g, 0), (std::vector<std::string>{"1", "2", "3", "*"}));

    // Deleting every row, the empty one included, leaves one empty row.
    s.SSActiveToolBars1.run("ID_EDIT_SELECT");
    // Select-all marks the empty entry row too, hence 3 stored rows + 1 = 4 in the question.
    ui.answerMsgBox("印を入れた4件のﾃﾞｰﾀを削除してもよろしいですか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_EDIT_DELETE_ROW");
    EXPECT_EQ(g.MaxRows(), 1);
    EXPECT_EQ(g.GetText(0, 1), "*");
    EXPECT_EQ(count("1 = 1"), 0);
    s.close();
}

TEST_F(PostalTest, MarksInsertsAndSortKeepTheEmptyRowLast) {
    FrmPost& s = open();
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    auto& g = s.vaSpread1;
    s.SSActiveToolBars1.run("ID_EDIT_SELECT");
    g.clickCell(FrmPost::ColMark, 2);
    s.SSActiveToolBars1.run("ID_EDIT_SELECTAS");
    // All five rows were marked, the click unmarked row 2, and the inversion then leaves row 2 as
    // the only marked one.
    EXPECT_EQ(column(g, FrmPost::ColMark), (std::vector<std::string>{"0", "1", "0", "0", "0"}));
    s.SSActiveToolBars1.run("ID_EDIT_SELECTCLA");

    // Three rows inserted at row 2 lie together there.
    g.setActiveCell(FrmPost::ColPostal, 2);
    // The handler is registered before the command because the dialog runs inside that command.
    ui.onModal("FrmRow", [](forms::Form& f) {
        auto& d = static_cast<core::FrmRow&>(f);
        d.ImNum[0].setValue(3);
        d.CmdOK.click();
    });
    s.SSActiveToolBars1.run("ID_EDIT_INSERT_ROWEX");
    EXPECT_EQ(column(g, FrmPost::ColPostal), (std::vector<std::string>{"0810001", "", "", "", "8100001", "8120011", "8130001", ""}));
    EXPECT_EQ(g.GetText(0, 8), "*");

    // 市区町村名 descending, then 所在 ascending.
    core::WriteSortKeys(dir.file("MST_KAN/QvSystem.ini"), "FrmPost", {{"市区町村名", false}, {"所在", true}});
    ui.onModal("FrmSort", [](forms::Form& f) { static_cast<core::FrmSort&>(f).CmdOK.click(); });
    s.SSActiveToolBars1.run("ID_DATA_SORT");
    EXPECT_EQ(g.GetText(FrmPost::ColTown, 1), "試験");
    // 試験 and 香椎 share 福岡市東区, so their order shows the second key at work.
    EXPECT_EQ(g.GetText(FrmPost::ColTown, 2), "香椎");
    EXPECT_EQ(g.GetText(FrmPost::ColTown, 3), "博多駅前");
    EXPECT_EQ(g.GetText(0, g.MaxRows()), "*");
    EXPECT_EQ(g.GetText(FrmPost::ColCity, 1), "福岡市東区");  // whole rows move, choices with them
    // The next show-all comes in postal-code order again.
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    EXPECT_EQ(g.GetText(FrmPost::ColPostal, 1), "0810001");
    s.close();
}

TEST_F(PostalTest, FilterNarrowsAndFollowsThePrefecture) {
    FrmPost& s = open();
    core::ClsFilter& f = s.filter();
    EXPECT_EQ(f.ItemCount(), 5);
    EXPECT_EQ(f.COLDATA("F_KEN_NAME", 1), "福岡県");
    EXPECT_EQ(f.CboCount("フィールド8"), 3);

    // Changing the prefecture in the dialog replaces the municipality choices, even by fewer.
    f.COLDATA("F_KEN_NAME", 1, "東京都");
    // The reload takes the prefecture from the name in the filter and switches the form's current
    // prefecture with it. The choices drop from 3 to 1, which would reveal leftovers from the
    // longer list.
    s.FilterShiReload(f);
    EXPECT_EQ(s.currentPrefecture(), 13);
    EXPECT_EQ(f.CboCount("フィールド8"), 1);
    EXPECT_EQ(f.CboData("フィールド8", 1), "千代田区");
    f.COLDATA("F_KEN_NAME", 1, "福岡県");
    // Switches back to prefecture 40, the one that has a postal database, before the filter is
    // applied.
    s.FilterShiReload(f);

    // Postal codes from 8100001 up, in 福岡市博多区 or 福岡市東区, town containing a quote-free text.
    f.COLDATA("フィールド3", 1, "8100001");
    f.Match("フィールド3", core::kMatchYes);
    f.COLDATA("フィールド8", 1, "福岡市博多区");
    f.COLDATA("フィールド8", 2, "福岡市東区");
    f.Match("フィールド8", core::kMatchYes);
    ui.onModal("FrmFilter", [](forms::Form& d) { static_cast<core::FrmFilter&>(d).CsCmd[3].click(); });
    s.SSActiveToolBars1.run("ID_DATA_FILTER");
    // Each condition removes one row. 0810001 lies in 福岡市東区 but is below the lower bound; 8100001
    // meets the bound but lies in 福岡市中央区. The two municipalities are alternatives, so a row needs
    // to match only one.
    EXPECT_EQ(column(s.vaSpread1, FrmPost::ColPostal), (std::vector<std::string>{"8120011", "8130001", ""}));
    s.close();
}

TEST_F(PostalTest, SearchingFromTheMarkColumnOrTheEmptyRowEndsWhenNothingMatches) {
    FrmPost& s = open();
    s.SSActiveToolBars1.run("ID_DATA_ALLDISP");
    auto& g = s.vaSpread1;
    // Runs one search through the dialog and then cancels it. The message is queued only when no
    // match is expected.
    auto search = [&](const std::string& text, bool found) {
        ui.onModal("FrmFind", [text](forms::Form& f) {
            auto& d = static_cast<core::FrmFind&>(f);
            d.ImTxt[0].setText(text);
            d.Cbo[0].setListIndex(d.Cbo[0].findItemData(1));  // the whole sheet
            d.Cbo[1].setListIndex(d.Cbo[1].findItemData(1));  // downwards
            d.cmdOK.click();
            d.cmdCancel.click();
        });
        if (!found) ui.answerMsgBox("検索文字列は見付かりませんでした。", forms::vbOK);
        s.SSActiveToolBars1.run("ID_EDIT_FIND");
    };
    g.setActiveCell(FrmPost::ColMark, 1);
    search("博多", true);
    // Row 3 holds 博多 in both its municipality and its town; the municipality cell is the one
    // reached first.
    EXPECT_EQ(g.ActiveRow(), 3);
    EXPECT_EQ(g.ActiveCol(), FrmPost::ColCity);
    // Covers the two awkward starting points, the mark column and the empty last row, from which a
    // fruitless search must still come to an end.
    for (int startRow : {1, 5}) {
        g.setActiveCell(startRow == 1 ? FrmPost::ColMark : FrmPost::ColPostal, startRow);
        search("存在しない町", false);
    }
    // An empty queue proves that both fruitless searches did show their message.
    EXPECT_TRUE(ui.pending().empty());
    s.close();
}

TEST_F(PostalTest, NoDefaultPrefectureOpensNothing) {
    ui.answerMsgBox("規定県ｺｰﾄﾞが設定されていません。", forms::vbOK);
    // Code 0 stands for no default prefecture: the result is null, and the opener must not be
    // hidden.
    EXPECT_EQ(openPostalCodeEditor(opener, 0), nullptr);
    EXPECT_TRUE(opener.isVisible());
}
