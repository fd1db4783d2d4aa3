// The drawing register, the case list and opening the window from a card and the menu.
#include "drawing_fixture.h"

#include "maps/map_windows.h"
#include "maps/ui/drawing_windows.h"

using Window = maps::ui::KAN_MAP;

// The cases go in as A10, B1, A2 and must come out as A2, A10, B1: by name, then by number as a
// number, since as text "10" would precede "2". The register row of A10 has to land on its own
// line after that sorting.
TEST_F(DrawingTest, ListAllLoadsRowsAndTheirDrawingsAndClosingSavesThem) {
    makeT01({{"A", 10, "東京都1-1", 35.5}, {"B", 1}, {"A", 2}});
    addRow("取引事例(一般の標準地)", "A", 10, "a10.jpg", "");
    // Same name and number as the listed case, so only the kind keeps the two rows apart.
    addRow("造成", "A", 10, "other.jpg", "");  // another kind's row stays as it is
    auto& w = openFromMenu("取引事例(一般の標準地)");
    auto& g = w.vaSpread1;
    ASSERT_EQ(g.MaxRows(), 3);
    EXPECT_EQ(g.GetText(2, 1) + g.GetText(3, 1), "A2");
    EXPECT_EQ(g.GetText(2, 2) + g.GetText(3, 2), "A10");
    EXPECT_EQ(g.GetText(2, 3) + g.GetText(3, 3), "B1");
    EXPECT_EQ(g.GetText(4, 2), "a10.jpg");
    EXPECT_EQ(g.GetText(8, 2), "東京都1-1");
    EXPECT_EQ(g.GetText(10, 2), "35.5000000");
    // Case A2 has no latitude row: the cell stays blank and does not show a zero.
    EXPECT_EQ(g.GetText(10, 1), "");
    EXPECT_TRUE(g.colHidden(5));
    EXPECT_EQ(w.LoadedKind, "取引事例(一般の標準地)");

    g.SetText(4, 3, "b1.jpg");
    // The kind box changed without reloading: the rows are still written under the kind loaded.
    w.Combo1.setText("造成");
    w.Unload();
    EXPECT_EQ(row("取引事例(一般の標準地)", "B", 1).a, "b1.jpg");
    // Every listed row is written, also those without drawings.
    EXPECT_TRUE(row("取引事例(一般の標準地)", "A", 2).found);
    EXPECT_EQ(row("造成", "A", 10).a, "other.jpg");
}

// Answers are queued before the click that raises the message, and an empty pending() at the end
// proves that both messages came. The first click fails for want of a kind, the second for want of
// a case database. LoadedKind must stay empty, because it names the kind that listed rows are
// saved under.
TEST_F(DrawingTest, FailedLoadsLeaveTheListEmptyAndSaveNothing) {
    auto& w = openFromMenu();
    ui.answerMsgBox("事例の種類を選択してください！", forms::vbOK);
    w.Command1_Click(0);
    EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
    w.Combo1.setText("取引事例(一般の標準地)");
    ui.answerMsgBox("事例マスタのデータが存在しません！", forms::vbOK);
    w.Command1_Click(0);
    EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
    EXPECT_TRUE(w.LoadedKind.empty());
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(DrawingTest, RentalListShowsThePlotMapAndTheStandardName) {
    makeS05({{"東京", 12, "新宿1-2"}});
    auto& w = openFromMenu("賃貸");
    EXPECT_FALSE(w.vaSpread1.colHidden(5));
    EXPECT_TRUE(w.SSPanelMap2.visible());
    EXPECT_EQ(w.vaSpread1.GetText(7, 1), "77");
    // GetPicName is given no row: it builds the name from the active one, here 東京 and 12.
    w.vaSpread1.setActiveCell(4, 1);
    // The first argument picks the drawing, 1 for 位 and 2 for 地. A second argument of 5 has no
    // name and gives an empty string.
    EXPECT_EQ(w.GetPicName(1, 0, ""), "東京-12_SOS05位.bmp");
    // The name ends in .bmp although .png is passed: the extension follows the scanner's pixel
    // type setting. With "1" it turns to .jpg, and with "2" GetType_BMP holds again.
    EXPECT_EQ(w.GetPicName(2, 1, ".png"), "東京-12_SOS05地.bmp");
    EXPECT_EQ(w.GetPicName(1, 5, ""), "");
    KELMAR::WriteKelmarIni("スキャナ設定", "ピクセルタイプ", "1");
    EXPECT_EQ(w.GetPicName(1, 1, ""), "東京-12_SOS05位.jpg");
    KELMAR::WriteKelmarIni("スキャナ設定", "ピクセルタイプ", "2");
    EXPECT_TRUE(Window::GetType_BMP());
}

// Opening without a kind is enough to write the sizes, so they are there before any list is
// loaded. They are compared as text, the form in which settings are read.
TEST_F(DrawingTest, MenuOpeningWritesTheCropFrameSizes) {
    openFromMenu();
    EXPECT_EQ(KELMAR::ReadKelmarIni("位置図 (取引事例他)", "WIDTH"), "411");
    EXPECT_EQ(KELMAR::ReadKelmarIni("地形図 (取引事例他)", "HALFHEIGHT"), "135");
    EXPECT_EQ(KELMAR::ReadKelmarIni("位置図 (賃貸事例)", "HEIGHT"), "533");
    EXPECT_EQ(KELMAR::ReadKelmarIni("位置図 (相続事例他)", "HALFWIDTH"), "85");
    EXPECT_EQ(KELMAR::ReadKelmarIni("PRNINFO", "SHOSIKI"), "2");
    EXPECT_EQ(KELMAR::ReadKelmarIni("SPREAD", "CURSOL"), "5");
}

// Goes through the registered opener, as a card does, where the next test calls the window
// directly. The card's form name decides the kind: Qv_SO_S05 leads to 賃貸, SO_T01_1 to
// 取引事例(一般の標準地).
TEST_F(DrawingTest, ACardOpensItsCaseAndIsShownAgainOnClosing) {
    makeS05({{"東京", 12}});
    addRow("賃貸", "東京", 12, "東京位.jpg", "");
    picture(inFile("東京位.jpg"), 300, 200, imaging::Format::Jpeg);
    maps::ui::RegisterDrawingWindows();
    // The registered opener is global and would reach into later tests. A destructor clears it
    // even when a failing ASSERT leaves the test early.
    struct Uninstall {
        ~Uninstall() { ::KAN_MAP::RegisterWindow({}); }
    } uninstall;
    ASSERT_TRUE(::KAN_MAP::Available());
    forms::Form card("Qv_SO_S05", "stand-in card");
    card.Load();
    ::KAN_MAP::Disp(card, "東京", 12);
    // Hidden by the test itself, so that being visible after Unload can only come from the window
    // showing it again.
    card.Hide();
    auto& w = Window::open();
    EXPECT_EQ(w.Combo1.text(), "賃貸");
    ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
    EXPECT_TRUE(w.SSPanel2[1].visible());  // a drawing is registered: the drawing panel
    EXPECT_EQ(w.J_Map1.caption(), "東京位.jpg");
    EXPECT_GT(w.drawnSize(0).first, 0);
    w.vaSpread1.SetText(5, 1, "地.jpg");
    w.Unload();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(row("賃貸", "東京", 12).b, "地.jpg");
    card.Unload();
}

// No register row is added beforehand. The list still shows the case with an empty drawing name,
// and closing writes a row for it; found matters here, since a missing row would also give two
// empty names.
TEST_F(DrawingTest, ACardWithoutARegisterRowCreatesOneOnClosing) {
    makeT01({{"大阪", 5}});
    forms::Form card("SO_T01_1", "stand-in card");
    card.Load();
    auto& w = ui.load<Window>();
    w.Disp(&card, "大阪", 5);
    ASSERT_EQ(w.vaSpread1.MaxRows(), 1);
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "");
    w.Unload();
    const auto r = row("取引事例(一般の標準地)", "大阪", 5);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.a + r.b, "");
}

// A refused save raises two messages in order: the failure, then whether to close without saving.
// No keeps the window loaded with the edit still in the list, so the user can try again; Yes drops
// the edit and closes.
TEST_F(DrawingTest, AFailedSaveAtClosingKeepsTheWindowUnlessTheUserGivesUp) {
    makeT01({{"A", 1}});
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.vaSpread1.SetText(4, 1, "a.jpg");
    // The register is damaged behind the window's back.
    testing_support::writeFile(inFile("SO_MAP.MDB"), "not a database");
    ui.answerMsgBox("図面の設定を保存できませんでした", forms::vbOK);
    ui.answerMsgBox("保存せずに閉じますか", forms::vbNo);
    w.Unload();
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "a.jpg");
    ui.answerMsgBox("図面の設定を保存できませんでした", forms::vbOK);
    ui.answerMsgBox("保存せずに閉じますか", forms::vbYes);
    w.Unload();
    EXPECT_FALSE(w.isLoaded());
}

// The command asks once for the whole run, then once per unregistered image, and reports the end.
// Only the file answered with Yes moves; notes.txt and the register are no images and have no
// answer queued.
TEST_F(DrawingTest, UnregisteredImagesGoToTheTrashAfterAsking) {
    makeT01({{"A", 1}});
    // Keeps used.jpg from being offered: names are compared without regard to letter case and
    // against rows of all kinds, not just the listed one.
    addRow("造成", "Z", 1, "USED.JPG", "");  // registered under another kind, other letter case
    picture(inFile("used.jpg"), 10, 10, imaging::Format::Jpeg);
    picture(inFile("plan.bmp"), 10, 10, imaging::Format::Jpeg);  // a JPEG named .bmp, named by no row
    picture(inFile("keep.png"), 10, 10, imaging::Format::Png);
    testing_support::writeFile(inFile("notes.txt"), "text");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    ui.answerMsgBox("設定されていない図面ファイルを", forms::vbYes);
    // Listing order is the folder's: answer by name.
    std::vector<std::string> offered;
    // Answers are used up in the order queued, so this loop has to see the same files as the
    // command. Creating or removing a file in between could change the order.
    for (const auto& e : std::filesystem::directory_iterator(work())) {
        const std::string n = e.path().filename().string();
        if (n == "plan.bmp" || n == "keep.png") offered.push_back(n);
    }
    for (const auto& n : offered) ui.answerMsgBox(n, n == "plan.bmp" ? forms::vbYes : forms::vbNo);
    ui.answerMsgBox("処理は終了しました。", forms::vbOK);
    w.ToolCommand("ID_未設定ファイルの削除");
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(std::filesystem::exists(inFile("plan.bmp")));
    EXPECT_TRUE(trashed(dir.str(), "plan.bmp"));
    EXPECT_TRUE(std::filesystem::exists(inFile("keep.png")));
    EXPECT_TRUE(std::filesystem::exists(inFile("used.jpg")));
    EXPECT_TRUE(std::filesystem::exists(inFile("SO_MAP.MDB")));
}

// The name ../secret.jpg leads from 0007 up to the test root, where a real picture lies. A drawn
// size of 0 therefore comes from the name being refused and not from a missing file.
TEST_F(DrawingTest, RegisterNamesThatLeaveTheWorkFolderAreNeitherShownNorTrashed) {
    makeT01({{"A", 1}});
    picture(dir.file("secret.jpg"), 20, 20, imaging::Format::Jpeg);
    addRow("取引事例(一般の標準地)", "A", 1, "../secret.jpg", "");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    w.CsCmdChange_Click(1);
    EXPECT_EQ(w.drawnSize(0).first, 0);
    EXPECT_TRUE(w.SSPanel1[0].visible());
    picture(elsewhere("new.jpg"), 20, 20, imaging::Format::Jpeg);
    ui.answerMsgBox("現在登録されている図面は「ごみ箱」へ移動します。", forms::vbYes);
    // Replacing a drawing normally sends the old file to the trash. Here the question is still
    // asked and the new name is entered, but the file outside the work folder must stay where it
    // is.
    w.SetPicFile(elsewhere("new.jpg"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir.file("secret.jpg")));
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "new.jpg");
}

TEST_F(DrawingTest, TheSaveWritesOneRowPerKeyAndReadsNumbersLeniently) {
    makeT01({{"A", 1}});
    auto& w = openFromMenu("取引事例(一般の標準地)");
    auto& g = w.vaSpread1;
    // Grows the list past its single case so that rows can be typed in, including two with the
    // same key.
    g.setMaxRows(3);
    struct R {
        const char* name;
        const char* number;
        const char* a;
    } rows[] = {{"A", "1", "first.jpg"}, {"A", "1", "second.jpg"}, {"C", "abc", "c.jpg"}};
    for (int r = 1; r <= 3; ++r) {
        g.SetText(2, r, rows[r - 1].name);
        g.SetText(3, r, rows[r - 1].number);
        g.SetText(4, r, rows[r - 1].a);
    }
    ASSERT_TRUE(w.DATA_SAVE());
    EXPECT_EQ(row("取引事例(一般の標準地)", "A", 1).a, "second.jpg");
    EXPECT_EQ(row("取引事例(一般の標準地)", "C", 0).a, "c.jpg");
    // A name beyond the register's 60 characters is refused whole, with nothing written.
    g.SetText(4, 3, std::string(61, 'x'));
    ui.answerMsgBox("60文字を超えています", forms::vbOK);
    EXPECT_FALSE(w.DATA_SAVE());
    EXPECT_EQ(row("取引事例(一般の標準地)", "C", 0).a, "c.jpg");
    // Empties the list so that the overlong name cannot raise the message again when the window is
    // closed.
    g.setMaxRows(0);
}

TEST_F(DrawingTest, WindowSettingsListButtonsAndTheEnterKey) {
    // The left pane opens at least 6750 wide; a layout saved from another column count is ignored.
    struct C {
        const char* stored;
        int width;
    } widths[] = {{"5000", 6750}, {"8000", 8000}, {"", 6750}};
    for (const C& c : widths) {
        // Written again in each pass and before Load: closing the window stores its own layout, as
        // the MaxCols of 13 read at the end shows. The stored count of 12 differs from those 13
        // columns, so the Col2 entry is not applied and column 2 stays visible.
        KELMAR::WriteKelmarIni("KAN_MAP", "PanPicWidth", c.stored);
        KELMAR::WriteKelmarIni("KAN_MAP", "MaxCols", "12");
        KELMAR::WriteKelmarIni("KAN_MAP", "Col2", "1,5");
        Window w;
        w.Load();
        EXPECT_EQ(w.SSSplitter1.paneSizes()[0], c.width) << c.stored;
        EXPECT_FALSE(w.vaSpread1.colHidden(2));
        w.Unload();
    }
    // Two cases are needed for Enter to have a next row, and the rental kind for column 5 to be
    // shown.
    makeS05({{"A", 1}, {"A", 2}});
    auto& w = openFromMenu("賃貸");
    auto& g = w.vaSpread1;
    g.SetText(4, 1, "a.jpg");
    // ｸﾘｱ with nothing marked asks and changes nothing; ON marks all, and the rows lose their names.
    ui.answerMsgBox("印の入っている事例の位置図と地形図をクリアしても良いですか？", forms::vbYes);
    w.Command1_Click(3);
    EXPECT_EQ(g.GetText(4, 1), "a.jpg");
    // Button 1 marks all rows and button 3 clears the marked ones. Clearing also takes the mark
    // off again, so column 1 is back at "0".
    w.Command1_Click(1);
    ui.answerMsgBox("印の入っている事例の位置図と地形図をクリアしても良いですか？", forms::vbYes);
    w.Command1_Click(3);
    EXPECT_EQ(g.GetText(4, 1), "");
    EXPECT_EQ(g.GetText(1, 1), "0");
    // Enter in the drawing columns: "↓" goes down, "→" goes across and then to the next row.
    g.setActiveCell(4, 1);
    g.pressKey(13);
    // Column and row are packed into one number: 42 is column 4, row 2. From 4/1, "↓" gives 42;
    // "→" gives 51 first and then, past the last drawing column, 42.
    EXPECT_EQ(g.ActiveCol() * 10 + g.ActiveRow(), 42);
    w.Option1[1].setValue(true);
    g.setActiveCell(4, 1);
    g.pressKey(13);
    EXPECT_EQ(g.ActiveCol() * 10 + g.ActiveRow(), 51);
    g.pressKey(13);
    EXPECT_EQ(g.ActiveCol() * 10 + g.ActiveRow(), 42);
    w.Unload();
    EXPECT_EQ(KELMAR::ReadKelmarIni("KAN_MAP", "MaxCols"), "13");
    EXPECT_EQ(QvGlobal::ReadIni("KAN_MAP", "イメージ保存パス", inFile("Kelmar.ini")), work());
}

// The adopted cases are B1, A10 and C3, in slot order. C3 is not in the case database and is
// skipped, Z9 is there but not adopted, so A10 and B1 remain, sorted by name.
TEST_F(DrawingTest, AdoptedCasesAreListedSortedAndMissingOnesSkipped) {
    using dao::DataType;
    auto txt = [](const char* n, int size) { return dao::FieldDef::text(n, size); };
    auto dbl = [](const char* n) { return dao::FieldDef::of(n, DataType::Double); };
    {
        auto db = dao::Database::create(inFile("SO_02.MDB"));
        db.createTable({"主テーブル", {txt("標準地番号", 30), dbl("宅地区分")}, {{"IDX1", {"標準地番号"}, true, true}}});
        db.execute("INSERT INTO 主テーブル VALUES ('0001', 1)");
    }
    {
        auto db = dao::Database::create(inFile("SO_03.MDB"));
        db.createTable({"主テーブル", {txt("標準地番号", 30), dbl("算定方法")}, {{"IDX1", {"標準地番号"}, true, true}}});
        for (const char* t : {"文字テーブル", "実数テーブル"})
            db.createTable({t,
                            {txt("標準地番号", 30), dbl("頁番号"), dbl("値番号"),
                             std::string(t) == "文字テーブル" ? txt("値", 255) : dbl("値")},
                            {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}});
        db.execute("INSERT INTO 主テーブル VALUES ('0001', 1)");
        const std::pair<int, std::pair<const char*, double>> slots[] = {{1, {"B", 1}}, {4, {"A", 10}}, {7, {"C", 3}}};
        // Name and number of a case sit in different tables at different steps: names at 1, 4, 7
        // and numbers at 1, 13, 25. The second case is thus text 4 with number 13, giving A and
        // 10.
        const int numberIndex[] = {1, 13, 25};
        for (int i = 0; i < 3; ++i) {
            db.execute("INSERT INTO 文字テーブル VALUES ('0001', 1, ?, ?)", {slots[i].first, std::string(slots[i].second.first)});
            db.execute("INSERT INTO 実数テーブル VALUES ('0001', 1, ?, ?)", {numberIndex[i], slots[i].second.second});
        }
    }
    makeT01({{"A", 10}, {"B", 1}, {"Z", 9}});
    auto& w = openFromMenu();
    w.Combo1.setText("取引事例(一般の標準地)");
    // Button 6 lists the adopted cases and takes the kind from the box; button 0 is not pressed
    // first.
    w.Command1_Click(6);
    auto& g = w.vaSpread1;
    ASSERT_EQ(g.MaxRows(), 2);
    EXPECT_EQ(g.GetText(2, 1) + g.GetText(3, 1) + g.GetText(2, 2) + g.GetText(3, 2), "A10B1");
    EXPECT_EQ(w.LoadedKind, "取引事例(一般の標準地)");
}

// When the old drawing cannot be moved, the whole replacement is given up: the old file and its
// name stay, and no copy of the new picture is left in the work folder.
TEST_F(DrawingTest, ADrawingThatCannotGoToTheTrashKeepsItsPlace) {
    makeT01({{"A", 1}});
    picture(inFile("old.jpg"), 10, 10, imaging::Format::Jpeg);
    picture(elsewhere("new.jpg"), 10, 10, imaging::Format::Jpeg);
    addRow("取引事例(一般の標準地)", "A", 1, "old.jpg", "");
    // A trash that cannot be made: its place is a plain file.
    testing_support::writeFile(dir.file("trash-home"), "x");
    auto& w = openFromMenu("取引事例(一般の標準地)");
    ui.answerMsgBox("現在登録されている図面は「ごみ箱」へ移動します。", forms::vbYes);
    ui.answerMsgBox("ごみ箱に移動できませんでした", forms::vbOK);
    w.SetPicFile(elsewhere("new.jpg"), 1);
    EXPECT_TRUE(std::filesystem::exists(inFile("old.jpg")));
    EXPECT_FALSE(std::filesystem::exists(inFile("new.jpg")));
    EXPECT_EQ(w.vaSpread1.GetText(4, 1), "old.jpg");
    EXPECT_TRUE(ui.pending().empty());
}

// One window serves both cards. The second Disp first finishes with the first card, saving its
// edit under its own kind and showing it again, and only then lists the rental case.
TEST_F(DrawingTest, OpenedAgainForAnotherCardTheFirstCardComesBack) {
    makeT01({{"A", 1}});
    makeS05({{"B", 2}});
    forms::Form first("SO_T01_1", "stand-in card"), second("Qv_SO_S05", "stand-in card");
    first.Load();
    second.Load();
    auto& w = ui.load<Window>();
    first.Hide();
    w.Disp(&first, "A", 1);
    w.vaSpread1.SetText(4, 1, "a.jpg");
    second.Hide();
    w.Disp(&second, "B", 2);
    EXPECT_TRUE(first.isVisible());
    EXPECT_EQ(row("取引事例(一般の標準地)", "A", 1).a, "a.jpg");
    EXPECT_EQ(w.Combo1.text(), "賃貸");
    // Closed while both cards still exist, since the window was given their addresses and shows
    // the second one again here.
    w.Unload();
    EXPECT_TRUE(second.isVisible());
    first.Unload();
    second.Unload();
}
