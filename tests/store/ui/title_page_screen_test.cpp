// The title page screen on the headless backend: a new file's defaults, the save on closing (the
// file, the file list, the version stamp), loading back, the price-time note, the pick lists,
// the Enter moves, and a save that fails keeping the window open.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "masters/general_masters.h"
#include "masters/ui/frmListBox.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "store/file_list.h"
#include "store/master_databases.h"
#include "store/navigation.h"
#include "store/title_page.h"
#include "store/ui/SO_01.h"
#include "support/temp_dir.h"
#include "support/valuation_file.h"

namespace fs = std::filesystem;

namespace {

class TitlePageScreen : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::openValuationFileTwo(dir);
        SOU_SOUZO::SetMainMenu([this](bool refreshTitle) {
            ++menuShown;
            titleRefreshed = refreshTitle;
        });
    }
    void TearDown() override {
        SOU_SOUZO::SetMainMenu(nullptr);
        core::resetContext();
    }

    SO_01& open() {
        auto& page = ui.load<SO_01>();
        page.Disp(nullptr);
        return page;
    }

    // An appraiser register whose second row has no name (the pick list leaves it out).
    void writeAppraisers() {
        fs::create_directories(dir.path() / "MST");
        const std::string path = dir.file("MST/MST_001.MDB");
        KELMAR::CreateMasterDatabase(1, 0, path);
        dao::Database db = dao::Database::open(path);
        auto rs = db.openTable("主テーブル");
        struct A {
            double row;
            const char* name;
            const char* address;
            int qualification;
        };
        for (const A& a : {A{1, "鑑定一郎", "東京都千代田区", 3}, A{2, "", "空き行", 1}, A{3, "鑑定花子", "横浜市中区", 2}}) {
            rs.AddNew();
            rs["行番号"] = a.row;
            rs["評価員名"] = a.name;
            rs["所在地1"] = a.address;
            rs["所在地2"] = "二行目";
            rs["名称1"] = "鑑定所";
            rs["名称2"] = "";
            rs["電話番号"] = "03-1111-2222";
            rs["FAX"] = "03-1111-3333";
            rs["評価員番号"] = "第123号";
            rs["不動産鑑定士"] = a.qualification;
            rs.Update();
        }
    }

    double storedNumber(int index) {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        auto rs = db.openTable("実数テーブル", "IDX1");
        rs.Seek("=", {1, index});
        return rs.NoMatch() ? -1 : rs["値"].toDouble();
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    int menuShown = 0;
    bool titleRefreshed = false;
};

}  // namespace

TEST_F(TitlePageScreen, ANewFileShowsTheDefaultsAndClosingStoresThePage) {
    auto& page = open();
    // Opening creates the file, with no row yet.
    ASSERT_TRUE(fs::exists(SOU_SOUZO::TitlePagePath()));
    EXPECT_TRUE(page.SSOption1[0].value());
    EXPECT_TRUE(page.SSOption3[1].value());
    EXPECT_TRUE(page.SSOption2[2].value());
    EXPECT_FALSE(page.SSOption2[0].visible());
    EXPECT_TRUE(page.SSPanelMsg.visible());  // no price time yet
    EXPECT_NE(page.SSPanelBottom.caption().find("まずは、タイトルと価格時点を編集してください。"), std::string::npos);
    EXPECT_EQ(page.ImText2[0].text(), "№ 0002");

    page.ImText1[0].type("令和７年分　相続税評価");
    page.ImText1[1].type("令和");
    page.ImNumber1[0].type("7");
    EXPECT_FALSE(page.SSPanelMsg.visible());
    page.ImText1[4].type("東京国税局");
    page.ImText1[6].type("123");
    page.ImNumber1[5].type("12");
    page.SSOption1[1].click();
    page.ImText1[2].type("親族");
    page.SSOption3[3].click();
    page.SSOption2[1].click();
    page.ImText1[13].type("03-0000-1111");
    page.SSCommandPage[1].click();
    page.Check1[1].click();
    page.ImText1[17].type("更地として評価する。");
    page.SSActiveToolBars1.run("ID_戻る");

    EXPECT_FALSE(page.isLoaded());
    EXPECT_EQ(menuShown, 1);  // through the series navigator, title line read anew
    EXPECT_TRUE(titleRefreshed);
    dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
    {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        ASSERT_FALSE(head.NoMatch());
        EXPECT_EQ(head["タイトル"].toText(), "令和７年分　相続税評価");
        EXPECT_EQ(head["価格和暦"].toText(), "令和");
        EXPECT_EQ(head["担当部署1"].toText(), "東京国税局");
        EXPECT_EQ(head["利害関係"].toDouble(), 2);
        EXPECT_EQ(head["利害内容"].toText(), "親族");
        EXPECT_EQ(head["番号"].toDouble(), 4);
        EXPECT_EQ(head["不動産鑑定士"].toDouble(), 2);
        EXPECT_EQ(head["ＦＡＸ"].toText(), "03-0000-1111");
        EXPECT_EQ(head["評価条件1チェック"].toDouble(), 1);
        EXPECT_EQ(head["価格の種類との関係チェック"].toDouble(), 0);
        EXPECT_EQ(head["評価条件1"].toText(), "更地として評価する。");
    }
    db.close();
    for (int i = 0; i <= 6; ++i) EXPECT_EQ(storedNumber(i), i == 0 ? 7 : i == 5 ? 12 : 0) << i;

    // The file list shows title and price time; the file's data version is stamped.
    auto row = SOU_SOUZO::ReadFileListRow(2);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, "令和７年分　相続税評価");
    EXPECT_EQ(row->era, "令和");
    EXPECT_EQ(row->year, 7);
    KELMAR::MakeFileTitleLine(1, 2, 0);
    EXPECT_EQ(core::openFile().FileTitleLine, "№ 0002 ： 『 令和７年分　相続税評価』  価格時点：令和7年");
    EXPECT_EQ(QvGlobal::ReadIni("MDB", "Ver", dir.file("SOUZO/0002/SouzoFile.ini")).size(), 8u);
}

TEST_F(TitlePageScreen, ASavedPageComesBackAsStored) {
    {
        auto& page = open();
        page.ImText1[0].type("題");
        page.ImText1[1].type("平成");
        page.ImNumber1[0].type("31");
        page.ImText1[3].type("令和");
        page.ImNumber1[1].type("1");
        page.ImNumber1[2].type("6");
        page.ImNumber1[3].type("30");
        page.SSOption2[1].click();
        page.ImText1[14].type("第9号");
        page.SSCommandPage[1].click();
        page.Check1[2].click();
        page.ImText1[18].type("ゴルフ場の条件");
        page.close();  // the close box saves as well
    }
    auto& page = open();
    EXPECT_EQ(page.ImText1[0].text(), "題");
    EXPECT_EQ(page.ImText1[1].text(), "平成");
    EXPECT_EQ(page.ImNumber1[0].value(), 31);
    EXPECT_EQ(page.ImNumber1[3].value(), 30);
    EXPECT_TRUE(page.SSOption2[1].value());
    EXPECT_FALSE(page.SSOption2[2].value());
    EXPECT_TRUE(page.Check1[2].checked());
    EXPECT_FALSE(page.Check1[1].checked());
    EXPECT_EQ(page.ImText1[18].text(), "ゴルフ場の条件");
    EXPECT_EQ(page.ImText1[14].text(), "第9号");
    EXPECT_EQ(page.ImText2[0].text(), "№ 0002 ：『 題 』 \n価格時点：『 平成31年1月1日 』 ");
    EXPECT_FALSE(page.SSPanelMsg.visible());

    // A stored label number of 0 means "評価員番号"; a cleared page means "登録番号".
    page.Unload();
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        db.execute("UPDATE 主テーブル SET 番号 = 0, 利害関係 = 0");
    }
    auto& again = open();
    EXPECT_TRUE(again.SSOption3[0].value());
    EXPECT_FALSE(again.SSOption3[1].value());
    EXPECT_FALSE(again.SSOption1[0].value());
    EXPECT_FALSE(again.SSOption1[1].value());
}

TEST_F(TitlePageScreen, PriceTimeNoteFollowsEraAndYear) {
    auto& page = open();
    struct Case {
        const char* era;
        const char* year;
        bool note;
    };
    const Case cases[] = {
        {"令和", "1", true},   // 1 January of 令和1 lies before the era
        {"平成", "1", true},   // the first year of 平成 passes, noted as a day before the era
        {"", "0", true},
        {"令和", "7", false},
        {"昭和", "64", false},
        {"平成", "31", false},
        {"明治", "0", true},
    };
    for (const Case& c : cases) {
        page.ImNumber1[0].type("0");
        page.ImText1[1].type(c.era);
        page.ImNumber1[0].type(c.year);
        EXPECT_EQ(page.SSPanelMsg.visible(), c.note) << c.era << c.year;
    }
    // Correcting the era alone updates the note.
    page.ImText1[1].type("令和");
    page.ImNumber1[0].type("1");
    ASSERT_TRUE(page.SSPanelMsg.visible());
    EXPECT_EQ(page.SSPanelMsg.caption(), "注：和暦が正しくありません！");
    // 平成1 is taken (its 1 January is 昭和64年1月1日): the note says so rather than that the era is wrong.
    page.ImText1[1].type("平成");
    ASSERT_TRUE(page.SSPanelMsg.visible());
    EXPECT_EQ(page.SSPanelMsg.caption(), "注：平成元年1月1日は平成の始まる前です（平成元年1月8日から）");
    page.ImNumber1[0].type("2");
    EXPECT_FALSE(page.SSPanelMsg.visible());
    // A year of which no day lies in the era is refused as the date is left, the era's days said;
    // the price time stays as it was.
    EXPECT_FALSE(page.ImNumber1[0].type("32"));
    ui.answerMsgBox("平成32年はありません（平成は元年1月8日から31年4月30日までです）。", forms::vbOK);
    page.ImNumber1[0].pressEnter();
    EXPECT_TRUE(page.ImNumber1[0].hasFocus());
    page.ImNumber1[0].pressKey(forms::vbKeyEscape);
    EXPECT_EQ(page.ImNumber1[0].value(), 2);
    EXPECT_FALSE(page.SSPanelMsg.visible());
    EXPECT_TRUE(ui.pending().empty());
    page.Unload();
}

// 提出日 and 発行年月日 take no day outside its era (昭和64年1月8日, 平成31年5月1日), and nothing of it is
// stored; a page whose stored dates name such a day says so as it is shown.
TEST_F(TitlePageScreen, ADayOutsideItsEraIsRefusedAndAStoredOneIsSaid) {
    {
        auto& page = open();
        struct Case {
            int era, year;
            const char *eraText, *y, *m, *d;
            int refusedBy;  // 1 the month box, 2 the day box
            const char* said;
        };
        const Case cases[] = {
            {3, 1, "昭和", "64", "1", "8", 2, "昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。"},
            {3, 1, "平成", "31", "5", "1", 1, "平成31年5月はありません（平成は元年1月8日から31年4月30日までです）。"},
            {7, 4, "令和", "1", "4", "1", 1, "令和元年4月はありません（令和は元年5月1日からです）。"},
        };
        for (const Case& c : cases) {
            for (int k = 0; k < 3; ++k) page.ImNumber1[c.year + k].clear();
            page.ImText1[c.era].focus();
            page.ImText1[c.era].type(c.eraText);
            EXPECT_TRUE(page.ImNumber1[c.year].type(c.y));
            const char* const parts[] = {c.m, c.d};
            for (int k = 1; k <= c.refusedBy; ++k) {
                forms::NumberBox& box = page.ImNumber1[c.year + k];
                if (k < c.refusedBy) {
                    EXPECT_TRUE(box.type(parts[k - 1]));
                    continue;
                }
                EXPECT_FALSE(box.type(parts[k - 1])) << c.said;
                // Every way out of the date waits for it, saying it; Escape gives it up.
                ui.answerMsgBox(c.said, forms::vbOK);
                EXPECT_FALSE(page.commitEdits());
                box.pressKey(forms::vbKeyEscape);
                EXPECT_TRUE(box.isNull()) << c.said;
            }
        }
        page.close();
        EXPECT_EQ(storedNumber(3), 0);
        EXPECT_EQ(storedNumber(6), 0);
    }
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::TitlePagePath());
        db.execute("UPDATE 主テーブル SET 提出和暦 = '昭和', 発行和暦 = '平成'");
        for (const auto& [v, x] : std::vector<std::pair<int, double>>{{1, 64}, {2, 1}, {3, 8}, {4, 31}, {5, 5}, {6, 1}})
            db.execute("UPDATE 実数テーブル SET 値 = ? WHERE 頁番号 = 1 AND 値番号 = ?", {x, double(v)});
    }
    ui.answerMsgBox("表題入力の日付に、存在しない日付があります。\r\n"
                    "提出日：昭和64年1月8日はありません（昭和は元年12月25日から64年1月7日までです）。\r\n"
                    "発行年月日：平成31年5月1日はありません（平成は元年1月8日から31年4月30日までです）。\r\n"
                    "正しい日付を入力してください。",
                    forms::vbOK);
    auto& page = open();
    EXPECT_EQ(page.ImNumber1[3].value(), 8) << "the stored date is shown as stored, to be put right";
    EXPECT_TRUE(ui.pending().empty());
    page.Unload();
}

TEST_F(TitlePageScreen, PickListsFillTheEraAndTheAppraiser) {
    std::vector<std::string> eras(3);
    eras[0] = "令和";
    eras[1] = "平成";
    masters::writeLinedMaster(2, eras);
    writeAppraisers();
    auto& page = open();

    page.ImText1[1].focus();
    ASSERT_NE(page.pickList(), nullptr);
    EXPECT_TRUE(page.pickList()->isVisible());
    EXPECT_EQ(page.openPickList(), 1);
    page.pickList()->List1.choose(1);
    EXPECT_EQ(page.ImText1[1].text(), "平成");
    EXPECT_TRUE(page.ImNumber1[0].hasFocus());
    EXPECT_FALSE(page.pickList()->isVisible());

    // A number box closes the list; a box without a list opens none.
    page.ImText1[7].focus();
    EXPECT_TRUE(page.pickList()->isVisible());
    page.ImNumber1[4].focus();
    EXPECT_FALSE(page.pickList()->isVisible());
    EXPECT_EQ(page.openPickList(), -1);
    page.ImText1[0].focus();
    EXPECT_FALSE(page.pickList()->isVisible());

    // The appraiser list leaves out the nameless row; the second line is the third register row.
    page.SSOption3[0].click();
    page.ImText1[8].focus();
    ASSERT_EQ(page.pickList()->List1.ListCount(), 2);
    page.pickList()->List1.choose(1);
    EXPECT_EQ(page.ImText1[8].text(), "横浜市中区");
    EXPECT_EQ(page.ImText1[9].text(), "二行目");
    EXPECT_EQ(page.ImText1[10].text(), "鑑定所");
    EXPECT_EQ(page.ImText1[12].text(), "03-1111-2222");
    EXPECT_EQ(page.ImText1[13].text(), "03-1111-3333");
    EXPECT_EQ(page.ImText1[14].text(), "第123号");
    EXPECT_EQ(page.ImText1[15].text(), "鑑定花子");
    EXPECT_TRUE(page.SSOption2[1].value());
    EXPECT_FALSE(page.SSOption2[2].value());
    EXPECT_TRUE(page.SSOption3[1].value());
    page.Unload();
}

TEST_F(TitlePageScreen, EnterWalksTheCoverAndYearBoxesTakeTheCurrentYear) {
    auto& page = open();
    struct Move {
        bool number;
        int from;
        const char* to;
    };
    const Move moves[] = {{false, 0, "ImText1(1)"},   {false, 1, "ImNumber1(0)"}, {true, 0, "ImText1(4)"},
                          {false, 5, "ImText1(6)"},   {false, 6, "ImText1(7)"},   {false, 7, "ImNumber1(4)"},
                          {true, 4, "ImNumber1(5)"},  {true, 6, "ImText1(2)"},    {false, 2, "ImText1(3)"},
                          {false, 3, "ImNumber1(1)"}, {true, 3, "ImText1(8)"},    {false, 14, "ImText1(15)"}};
    for (const Move& m : moves) {
        forms::Control& from = m.number ? static_cast<forms::Control&>(page.ImNumber1[m.from])
                                        : static_cast<forms::Control&>(page.ImText1[m.from]);
        from.focus();
        from.pressEnter();
        ASSERT_NE(page.activeControl(), nullptr);
        EXPECT_EQ(page.activeControl()->displayName(), m.to) << from.displayName();
    }
    page.ImText1[15].focus();
    page.ImText1[15].pressEnter();
    EXPECT_EQ(page.activeControl()->displayName(), "ImText1(15)");

    page.ImNumber1[1].dblClick();
    EXPECT_GT(page.ImNumber1[1].value(), 0);
    page.ImNumber1[4].type("3");
    page.ImNumber1[4].dblClick();
    EXPECT_EQ(page.ImNumber1[4].value(), 3);
    page.ImNumber1[2].dblClick();  // a month box is no year box
    EXPECT_EQ(page.ImNumber1[2].value(), 0);
    page.Unload();
}

// The two pages stand one below the other in one scrolling area; a page button brings its page's
// top up, the other page staying where it is, in reach of the scroll bar.
TEST_F(TitlePageScreen, PageButtonsScrollToTheirPagesTop) {
    auto& page = open();
    EXPECT_TRUE(page.SSPanelPage[0].visible());
    EXPECT_TRUE(page.SSPanelPage[1].visible());
    EXPECT_EQ(page.SSPanelPage[0].parent(), &page.SSScroll1);
    EXPECT_EQ(page.SSPanelPage[1].parent(), &page.SSScroll1);
    page.SSCommandPage[1].click();
    EXPECT_EQ(page.currentPage(), 1);
    EXPECT_TRUE(page.SSPanelPage[0].visible());
    EXPECT_TRUE(page.SSPanelPage[1].visible());
    EXPECT_EQ(page.SSScroll1.scrollTarget(), &page.SSPanelPage[1]);
    EXPECT_EQ(page.SSCommandPage[1].backColor(), 0x0080FF);
    EXPECT_EQ(page.SSCommandPage[0].backColor(), forms::kDefaultColor);
    page.SSCommandPage[0].click();
    EXPECT_EQ(page.SSScroll1.scrollTarget(), &page.SSPanelPage[0]);
    EXPECT_TRUE(page.SSPanelPage[1].visible());
    EXPECT_EQ(page.SSCommandPage[0].backColor(), 0x0080FF);
    EXPECT_EQ(page.SSCommandPage[1].backColor(), forms::kDefaultColor);
    page.Unload();
}

TEST_F(TitlePageScreen, ASaveThatFailsKeepsTheWindowAndWhatWasTyped) {
    auto& page = open();
    page.ImText1[0].type("消えない題");
    // The file gives way to a folder of its name: nothing can be written there.
    fs::remove(SOU_SOUZO::TitlePagePath());
    fs::create_directory(SOU_SOUZO::TitlePagePath());
    ui.answerMsgBox("ｴﾗｰ番号：", forms::vbOK);
    page.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(page.isLoaded());
    EXPECT_EQ(page.ImText1[0].text(), "消えない題");
    EXPECT_EQ(menuShown, 0);
    EXPECT_FALSE(SOU_SOUZO::ReadFileListRow(2));

    fs::remove(SOU_SOUZO::TitlePagePath());
    page.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(page.isLoaded());
    EXPECT_EQ(SOU_SOUZO::ReadFileListRow(2)->title, "消えない題");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(TitlePageScreen, FieldLimits) {
    auto& page = open();
    // Every box counts Shift-JIS bytes, the room its print has: a full-width character takes two.
    struct Case {
        int box;
        std::size_t bytes;
    } cases[] = {{0, 40}, {2, 50}, {4, 30}, {6, 20}, {8, 30}, {10, 30}, {12, 30}, {13, 30},
                 {14, 30}, {15, 30}, {16, 220}};
    for (const Case& c : cases) {
        // Boxes of the second page are out of view: their limits are read, not typed against.
        EXPECT_EQ(page.ImText1[c.box].maxLength(), static_cast<int>(c.bytes)) << c.box;
        EXPECT_EQ(page.ImText1[c.box].lengthUnit(), forms::LengthUnit::Bytes) << c.box;
    }
    page.ImText1[1].setText("");
    // Typed beyond its limit a box refuses the typing whole and says so once: nothing cut is stored.
    ui.answerMsgBox("この欄に入力できるのは全角2文字（半角4文字）までです。", forms::vbOK);
    EXPECT_FALSE(page.ImText1[1].type("令和7"));  // an era takes two characters, no more
    EXPECT_EQ(page.ImText1[1].text(), "");
    EXPECT_FALSE(page.ImText1[1].type("令和元年"));  // said once
    EXPECT_TRUE(page.ImText1[1].type("令和"));
    page.ImText1[8].setText("");
    ui.answerMsgBox("この欄に入力できるのは全角15文字（半角30文字）までです。", forms::vbOK);
    EXPECT_FALSE(page.ImText1[8].type("東京都世田谷区太子堂一丁目2番3号"));  // 32 bytes
    EXPECT_EQ(page.ImText1[8].text(), "");
    EXPECT_TRUE(ui.pending().empty());
    page.Unload();
}

// Tab goes where Enter goes (the cover's walk), Shift+Tab back; where Enter stays, the reading order.
TEST_F(TitlePageScreen, TabFollowsTheEnterWalk) {
    auto& page = open();
    struct Step {
        const char* from;
        bool back;
        const char* to;
    };
    const Step steps[] = {
        {"ImText1(0)", false, "ImText1(1)"},   {"ImText1(1)", false, "ImNumber1(0)"},
        {"ImNumber1(0)", false, "ImText1(4)"},  {"ImText1(5)", false, "ImText1(6)"},
        {"ImText1(6)", false, "ImText1(7)"},   {"ImText1(7)", false, "ImNumber1(4)"},
        {"ImNumber1(6)", false, "ImText1(2)"}, {"ImText1(2)", false, "ImText1(3)"},
        {"ImText1(3)", false, "ImNumber1(1)"}, {"ImNumber1(3)", false, "ImText1(8)"},
        {"ImNumber1(0)", true, "ImText1(1)"},  {"ImText1(1)", true, "ImText1(0)"},
        {"ImNumber1(4)", true, "ImText1(7)"},
    };
    for (const Step& s : steps) {
        const std::string from = s.from;
        const auto open = from.find('('), close = from.find(')');
        forms::Control* c = page.find(from.substr(0, open), std::stoi(from.substr(open + 1, close - open - 1)));
        ASSERT_NE(c, nullptr) << s.from;
        c->focus();
        c->pressKey(forms::vbKeyTab, s.back ? forms::vbShiftMask : 0);
        ASSERT_NE(page.activeControl(), nullptr);
        EXPECT_EQ(page.activeControl()->displayName(), s.to) << s.from << (s.back ? " Shift+Tab" : " Tab");
    }
    page.Unload();
}
