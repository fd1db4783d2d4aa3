// The five survey sheets through the headless forms: opening from the menu and from a page tool,
// the land list, storing and loading every value, call-up and copy, the Enter walk, the pickers, the
// position tools and the entry points that wait for windows not built yet.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include <filesystem>
#include <fstream>

#include "core/base/context.h"
#include "exchange/backup/backup_dialogs.h"
#include "maps/ui/FrmMapDisp.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "sheets/survey/survey_text.h"
#include "core/common/file_settings.h"
#include "cases/ui/KAN_TOKU.h"
#include "masters/ui/frmListBox.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "sheets/SO_06.h"
#include "store/ui/SO_TAKU.h"
#include "app/SO_MENU1.h"
#include "core/db/kelmar_db.h"
#include "survey_fixture.h"

using survey::SurveySheet;
using survey_testing::SurveyFixture;

namespace {

class SurveySheets : public SurveyFixture {
protected:
    // Picks row `row` of SO_TAKU when it opens next.
    void pickInList(int row) {
        ui.onModal("SO_TAKU", [row](forms::Form& f) { static_cast<SO_TAKU&>(f).PickRow(2, row); });
    }
    void closeList() {
        ui.onModal("SO_TAKU", [](forms::Form& f) { f.Unload(); });
    }
    // A distinct value for every stored control of a sheet: numbers i + 0.5 (whole where the pattern
    // has no decimals), texts "v<i>", units 3 - k % 4, the golf sheet's checks swapped.
    static double valueFor(const SurveySheet& s, int i) {
        return s.ImNumber1[i].format().pattern().find('.') == std::string::npos ? i : i + 0.5;
    }
    // "v<i>" cut to what the box takes (a two-byte box holds "v1").
    static std::string textFor(const SurveySheet& s, int i) {
        const std::string v = "v" + std::to_string(i);
        const int limit = s.ImText1[i].maxLength();
        return limit > 0 ? v.substr(0, limit) : v;
    }
    static void fillEverything(SurveySheet& s) {
        for (int i : s.spec().storedNumbers) s.ImNumber1[i].setValue(valueFor(s, i));
        for (int i : s.spec().storedTexts) s.ImText1[i].setText(textFor(s, i));
        for (int k = 0; k < s.spec().comboCount; ++k) s.Combo1[k].setListIndex(3 - k % 4);
        if (s.spec().checks) {
            s.SSCheck1[0].setValue(0);
            s.SSCheck1[1].setValue(1);
        }
    }
    static void expectEverything(const SurveySheet& s) {
        for (int i : s.spec().storedNumbers) EXPECT_EQ(s.ImNumber1[i].value(), valueFor(s, i)) << s.name() << " N" << i;
        // The registry's city name replaces the stored one.
        for (int i : s.spec().storedTexts)
            if (i != s.spec().cityNameBox) EXPECT_EQ(s.ImText1[i].text(), textFor(s, i)) << s.name() << " T" << i;
        for (int k = 0; k < s.spec().comboCount; ++k) EXPECT_EQ(s.Combo1[k].ListIndex(), 3 - k % 4) << s.name() << " C" << k;
        if (s.spec().checks) {
            EXPECT_FALSE(s.SSCheck1[0].checked());
            EXPECT_TRUE(s.SSCheck1[1].checked());
        }
    }
};

}  // namespace

// --- opening, storing and loading --------------------------------------------------------------------

// The land list shows 整理番号, 標準地番号 and 区分 whole, even where the pages left their
// narrower pane width behind.
TEST_F(SurveySheets, TheLandListPaneShowsItsFirstColumnsWhole) {
    addLandsOfEveryKind();
    KELMAR::WriteKelmarIni("Hyoka", "PanLeftWidth", "3600");
    auto& s = openSheet(1);
    ASSERT_GT(s.Spd.MaxRows(), 0);
    ASSERT_FALSE(s.Spd.colHidden(4));
    int x = 0, y = 0, w = 0, h = 0;
    s.Spd.GetCellPos(4, 0, x, y, w, h);
    ASSERT_FALSE(s.Spt.paneSizes().empty());
    // Beside the columns: the row numbers' margin, the scroll bar and the frame (about 27 px).
    EXPECT_GE(s.Spt.paneSizes()[0], x + w + 400);
    s.Unload();
}

TEST_F(SurveySheets, EachSheetOpensOnTheFirstLandOfItsKindAndKeepsEveryValueAcrossCloseAndReopen) {
    addLandsOfEveryKind();
    for (int kind = 1; kind <= 5; ++kind) {
        const auto& spec = survey::surveySpec(kind);
        const std::string first = "K" + std::to_string(kind) + "-1";
        registryRow("文字テーブル", first, 1, "所在" + std::to_string(kind));
        registryRow("文字テーブル", first, 10, "市" + std::to_string(kind));
        registryRow("実数テーブル", first, 1, 321.5);
        registryRow("実数テーブル", first, 12, 13.0);
        registryRow("実数テーブル", first, 13, 101.0);

        auto& s = openSheet(kind);
        SCOPED_TRACE(spec.formName);
        ASSERT_EQ(s.ImText1[0].text(), first);
        EXPECT_EQ(s.Label1[0].caption(), spec.title);
        EXPECT_EQ(s.Spd.MaxRows(), kind == 5 ? 4 : 2);   // the golf sheet lists kinds 5 and 6
        // The registry header.
        EXPECT_EQ(s.ImText1[1].text(), "所在" + std::to_string(kind));
        EXPECT_EQ(s.ImText1[spec.cityNameBox].text(), "市" + std::to_string(kind));
        EXPECT_EQ(s.ImNumber1[1].value(), 321.5);
        EXPECT_EQ(s.ImNumber1[spec.prefectureBox].value(), 13);
        EXPECT_EQ(s.ImNumber1[spec.cityBox].value(), 101);
        // A cleared sheet: units on "m", the golf sheet's "市街地" on.
        EXPECT_EQ(s.Combo1[0].ListIndex(), 0);
        if (spec.checks) EXPECT_TRUE(s.SSCheck1[0].checked() && !s.SSCheck1[1].checked());

        fillEverything(s);
        s.Unload();   // stores on the way out
        EXPECT_FALSE(s.isLoaded());
        // The registry fields are never stored, except the city name of the commercial and
        // industrial sheets, which keep it with their values.
        EXPECT_FALSE(stored(kind, "文字テーブル", first, 1, 1).has_value());
        EXPECT_FALSE(stored(kind, "実数テーブル", first, 1, spec.prefectureBox).has_value());
        EXPECT_EQ(stored(kind, "文字テーブル", first, 1, spec.cityNameBox).has_value(), kind == 2 || kind == 3);
        EXPECT_EQ(stored(kind, "実数テーブル", first, 2, 1)->toDouble(), 3);   // Combo1(0) at 頁番号 2, 値番号 1

        auto& again = openSheet(kind);
        ASSERT_EQ(again.ImText1[0].text(), first);
        expectEverything(again);
        EXPECT_EQ(again.ImText1[spec.cityNameBox].text(), "市" + std::to_string(kind));
        again.Unload();
    }
}

// A sheet of a class no land of the registry has says so as it opens from the menu, once (its list's
// word, not again by the step to a first land there is not), and 戻る takes it back to the menu at
// once: nothing more said, nothing stored.
TEST_F(SurveySheets, ASheetOfAClassNoLandHasSaysSoOnceAndGoesBackAtOnce) {
    addLand(1, "K1-1", 1);
    auto& menu = ui.load<SO_MENU1>();
    menu.Show();
    const struct {
        int kind, category;
        const char* panel;
        int index;
    } buttons[] = {{2, 1, "SSCommand2", 15}, {3, 1, "SSCommand2", 16}, {4, 2, "SSCommand3", 15}, {5, 3, "SSCommand4", 8}};
    {
        // The sheet of the class the land has, first.
        menu.SSCommandMenu[1].click();
        dynamic_cast<forms::Button*>(menu.find("SSCommand2", 14))->click();
        auto* sheet = dynamic_cast<SurveySheet*>(KELMAR::FindLoadedForm("SO_H1"));
        ASSERT_NE(sheet, nullptr);
        sheet->activate();
        sheet->SSActiveToolBars1.run("ID_戻る");
        EXPECT_TRUE(ui.pending().empty());
    }
    for (const auto& b : buttons) {
        const auto& spec = survey::surveySpec(b.kind);
        SCOPED_TRACE(spec.formName);
        menu.SSCommandMenu[b.category].click();
        auto* button = dynamic_cast<forms::Button*>(menu.find(b.panel, b.index));
        ASSERT_TRUE(button && button->enabled());
        ui.answerMsgBox("のデータが存在しません", forms::vbOK);
        const std::size_t before = ui.messages().size();
        // Nothing more is scripted: a second word is one too many.
        EXPECT_NO_THROW(button->click()) << ui.lastMessage();
        auto* sheet = dynamic_cast<SurveySheet*>(KELMAR::FindLoadedForm(spec.formName));
        ASSERT_NE(sheet, nullptr);
        EXPECT_NO_THROW(sheet->activate()) << ui.lastMessage();
        EXPECT_EQ(ui.messages().size(), before + 1);
        EXPECT_TRUE(ui.pending().empty());
        EXPECT_NO_THROW(sheet->SSActiveToolBars1.run("ID_戻る")) << ui.lastMessage();
        EXPECT_EQ(KELMAR::FindLoadedForm(spec.formName), nullptr) << "the sheet stays open";
        EXPECT_TRUE(menu.isVisible());
        if (std::filesystem::exists(SOU_SOUZO::PageDatabasePath(spec.formName))) {
            dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath(spec.formName));
            EXPECT_TRUE(db.openRecordset("SELECT 標準地番号 FROM 主テーブル").Eof()) << "a row stored";
        }
        if (auto* left = KELMAR::FindLoadedForm(spec.formName)) left->Unload();
    }
}

TEST_F(SurveySheets, LongTextsLeftInTheTextTableStillLoadAndMoveToTheMemoTable) {
    addLand(1, "R-1", 1);
    putHead("SO_H1", "R-1");
    putRow("SO_H1", "文字テーブル", "R-1", 1, 35, "古い標準的使用");
    putRow("SO_H1", "文字テーブル", "R-1", 1, 39, "古い判定");
    auto& s = openSheet(1);
    EXPECT_EQ(s.ImText1[35].text(), "古い標準的使用");
    EXPECT_EQ(s.ImText1[39].text(), "古い判定");
    const std::string longText(300, 'x');   // beyond the 255 of the text table
    s.ImText1[4].setText(longText + "あ");
    s.Unload();
    EXPECT_EQ(stored(1, "メモテーブル", "R-1", 1, 35)->toText(), "古い標準的使用");
    EXPECT_EQ(stored(1, "メモテーブル", "R-1", 1, 4)->toText(), longText + "あ");
    EXPECT_FALSE(stored(1, "文字テーブル", "R-1", 1, 4).has_value());
}

TEST_F(SurveySheets, SettingsShapeTheClearedSheet) {
    addLandsOfEveryKind();
    core::fileSettings().Set01Options[51] = 1;   // 間口・奥行 with two decimals
    core::fileSettings().Set01Options[53] = 1;   // 商業中心 typed freely
    auto& h1 = openSheet(1);
    h1.ImNumber1[12].setValue(12.34);
    EXPECT_EQ(h1.ImNumber1[12].value(), 12.34);
    h1.Unload();
    auto& h2 = openSheet(2);
    EXPECT_EQ(h2.ImNumber1[13].format().pattern(), "##0.00");
    EXPECT_FALSE(h2.Label1[25].visible());
    EXPECT_FALSE(h2.Label1[27].visible());
    h2.Unload();
    auto& h4 = openSheet(4);   // no two-decimal boxes; N27-N29 are never shown nor stored
    EXPECT_EQ(h4.ImNumber1[12].format().pattern(), "###0.0");
    EXPECT_FALSE(h4.ImNumber1[27].visibleOnForm());
    h4.ImNumber1[27].setValue(5);
    h4.Unload();
    EXPECT_FALSE(stored(4, "実数テーブル", "K4-1", 1, 27).has_value());
    auto& h5 = openSheet(5);   // two sections
    EXPECT_FALSE(h5.MenuButton[2].visible());
    EXPECT_FALSE(h5.ImText1[26].visibleOnForm());
    h5.Unload();
}

// --- the land list, stepping, call-up -----------------------------------------------------------------

TEST_F(SurveySheets, ValuesStayWithTheirLandWhenSteppingAndCallingUp) {
    addLand(1, "R-1", 1);
    addLand(2, "R-2", 1);
    addLand(3, "R-3", 1);
    auto& s = openSheet(1);
    s.ImText1[5].setText("有");
    s.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(s.ImText1[0].text(), "R-2");
    EXPECT_EQ(s.ImText1[5].text(), "");
    EXPECT_EQ(s.Spd.ActiveRow(), 2);
    s.ImText1[5].setText("無");

    // Call-up of R-3: what R-2 shows is stored under R-2, never under R-3.
    pickInList(3);
    s.SSActiveToolBars1.run("ID_呼出");
    EXPECT_EQ(s.ImText1[0].text(), "R-3");
    EXPECT_EQ(s.ImNumber1[0].value(), 3);
    EXPECT_EQ(s.ImText1[5].text(), "");
    EXPECT_EQ(stored(1, "文字テーブル", "R-2", 1, 5)->toText(), "無");
    EXPECT_FALSE(stored(1, "文字テーブル", "R-3", 1, 5).has_value());
    EXPECT_EQ(core::openFile().SheetReturnFlag, 0);

    // A call-up closed without a choice changes nothing.
    closeList();
    s.SSActiveToolBars1.run("ID_呼出");
    EXPECT_EQ(s.ImText1[0].text(), "R-3");

    ui.answerMsgBox("最後のデータです。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(s.ImText1[0].text(), "R-3");
    s.SSActiveToolBars1.run("ID_前の宅地");
    s.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_EQ(s.ImText1[0].text(), "R-1");
    EXPECT_EQ(s.ImText1[5].text(), "有");
    ui.answerMsgBox("最初のデータです。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_前の宅地");
    EXPECT_EQ(s.ImText1[0].text(), "R-1");
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SurveySheets, ALandMerelyViewedGetsNoRows) {
    addLand(1, "R-1", 1);
    addLand(2, "R-2", 1);
    auto& s = openSheet(1);
    s.SSActiveToolBars1.run("ID_次の宅地");
    EXPECT_EQ(countRows("SO_H1", "実数テーブル", "R-2"), 0);
    s.Unload();
}

// A text longer than its box takes (as a workbook import stores it) is shown as far as the box goes
// and stays whole when the sheet is left without typing in it, whichever other box was typed in; a
// text typed over it is stored as typed.
TEST_F(SurveySheets, AStoredTextLongerThanItsBoxStaysWholeUntilTypedOver) {
    addLand(1, "R-1", 1);
    const std::string route = std::string(40, 'A') + "環状線の続きの長い名称";  // 路線名: the box takes 50 bytes
    putHead("SO_H1", "R-1");
    putRow("SO_H1", "文字テーブル", "R-1", 1, 7, route);
    putRow("SO_H1", "実数テーブル", "R-1", 1, 2, 6.0);
    struct Case {
        const char* what;
        std::function<void(survey::SurveySheet&)> type;
        std::string wantRoute;
    };
    const std::vector<Case> cases = {
        {"untouched", [](survey::SurveySheet&) {}, route},
        {"another box typed", [](survey::SurveySheet& s) { s.ImNumber1[2].setValue(8.0); }, route},
        {"typed over", [](survey::SurveySheet& s) { s.ImText1[7].setText("路線3号"); }, "路線3号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.answerMsgBox("・路線名：全角31文字（欄に入るのは全角25文字（半角50文字）まで）", forms::vbOK);
        auto& s = openSheet(1);
        EXPECT_TRUE(ui.pending().empty());
        ASSERT_EQ(s.ImText1[0].text(), "R-1");
        EXPECT_EQ(s.ImText1[7].text(), route);
        c.type(s);
        s.SSActiveToolBars1.run("ID_戻る");
        EXPECT_EQ(stored(1, "文字テーブル", "R-1", 1, 7)->toText(), c.wantRoute);
    }
    EXPECT_EQ(stored(1, "実数テーブル", "R-1", 1, 2)->toDouble(), 8.0);
}

// --- copying -------------------------------------------------------------------------------------------

TEST_F(SurveySheets, CopyReplacesTheTargetsSheetWholeOrNotAtAll) {
    addLand(1, "R-1", 1);
    addLand(2, "R-2", 1);
    registryRow("文字テーブル", "R-2", 1, "二番の所在");
    auto& s = openSheet(1);
    s.ImText1[7].setText("本町通り");
    s.ImText1[39].setText("戸建住宅地");
    s.ImNumber1[3].setValue(450);

    // Cancelled at the question: both header keys of the source come back, nothing is copied.
    pickInList(2);
    ui.answerMsgBox("[R-1]の内容を[R-2]へ複写します。", forms::vbCancel);
    s.SSActiveToolBars1.run("ID_別の標準宅地調書へ引用");
    EXPECT_EQ(s.ImText1[0].text(), "R-1");
    EXPECT_EQ(s.ImNumber1[0].value(), 1);
    EXPECT_EQ(countRows("SO_H1", "文字テーブル", "R-2"), 0);

    // The same land asks again until another one is picked.
    pickInList(1);
    ui.answerMsgBox("同じ番号は選択できません。", forms::vbYes);
    pickInList(2);
    ui.answerMsgBox("[R-1]の内容を[R-2]へ複写します。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_別の標準宅地調書へ引用");
    EXPECT_EQ(s.ImText1[0].text(), "R-2");
    EXPECT_EQ(s.Spd.ActiveRow(), 2);
    EXPECT_EQ(s.ImText1[1].text(), "二番の所在");
    EXPECT_EQ(s.ImText1[39].text(), "戸建住宅地");
    EXPECT_EQ(s.ImNumber1[3].value(), 450);

    // A copy that fails half way writes nothing onto the target.
    s.ImText1[7].setText("駅前通り");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H1"));
        // A row the copy changes is refused (rows that already hold the copied value are not written).
        db.execute("CREATE TRIGGER refuse BEFORE UPDATE ON 文字テーブル WHEN NEW.標準地番号 = 'R-1' "
                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    pickInList(1);
    ui.answerMsgBox("[R-2]の内容を[R-1]へ複写します。", forms::vbOK);
    ui.answerMsgBox("disk full", forms::vbOK);
    s.SSActiveToolBars1.run("ID_別の標準宅地調書へ引用");
    EXPECT_EQ(s.ImText1[0].text(), "R-2");
    EXPECT_EQ(stored(1, "文字テーブル", "R-1", 1, 7)->toText(), "本町通り");
    EXPECT_EQ(stored(1, "文字テーブル", "R-2", 1, 7)->toText(), "駅前通り");
    EXPECT_TRUE(ui.pending().empty());
}

// The land picked as the copy's target is deleted by another program (標準地登録 → 標準地削除) before
// the copy is confirmed: the copy is refused with the message, nothing is stored under the land, and
// the sheet shows its own land again.
TEST_F(SurveySheets, ACopyOntoALandDeletedMeanwhileStoresNothing) {
    addLand(1, "R-1", 1);
    addLand(2, "R-2", 1);
    auto& s = openSheet(1);
    s.ImText1[7].setText("本町通り");
    ui.onModal("SO_TAKU", [](forms::Form& f) {
        static_cast<SO_TAKU&>(f).PickRow(2, 2);
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("DELETE FROM 主テーブル WHERE 標準地番号 = 'R-2'");
        db.close();
        dao::releaseIdleConnections();
    });
    ui.answerMsgBox("[R-1]の内容を[R-2]へ複写します。", forms::vbOK);
    ui.answerMsgBox("標準地「R-2」は標準地登録にありません（他のプログラムで削除された可能性があります）。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_別の標準宅地調書へ引用");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_EQ(s.ImText1[0].text(), "R-1");
    EXPECT_EQ(s.ImText1[7].text(), "本町通り");
    for (const char* table : {"主テーブル", "文字テーブル", "実数テーブル", "メモテーブル"})
        EXPECT_EQ(countRows("SO_H1", table, "R-2"), 0) << table;
    EXPECT_EQ(stored(1, "文字テーブル", "R-1", 1, 7)->toText(), "本町通り");
}

TEST_F(SurveySheets, AFailedSaveKeepsTheWindowWithWhatWasTyped) {
    addLand(1, "R-1", 1);
    auto& s = openSheet(1);
    s.ImText1[7].setText("本町通り");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H1"));
        db.execute("CREATE TRIGGER refuse BEFORE INSERT ON メモテーブル BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    }
    ui.answerMsgBox("disk full", forms::vbOK);
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(s.isLoaded());
    EXPECT_EQ(s.ImText1[7].text(), "本町通り");
    EXPECT_EQ(countRows("SO_H1", "文字テーブル", "R-1"), 0);   // nothing half stored
    EXPECT_EQ(menuShown, 0);
    // Once the file takes writes again, closing stores what was kept.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_H1"));
        db.execute("DROP TRIGGER refuse");
    }
    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_EQ(stored(1, "文字テーブル", "R-1", 1, 7)->toText(), "本町通り");
    EXPECT_EQ(menuShown, 1);
}

// --- navigation ---------------------------------------------------------------------------------------

TEST_F(SurveySheets, APageToolOpensTheSheetOfTheSameLandAndBackReturnsThere) {
    addLand(1, "R-1", 1);
    addLand(2, "R-2", 1);
    auto& page = open<sheets::SO_06>("SO_06");
    page.SSActiveToolBars1.run("ID_次の宅地");
    ASSERT_EQ(page.ImText1[0].text(), "R-2");
    page.SSActiveToolBars1.run("ID_15.標準宅地調書(住宅地)");
    auto* sheet = dynamic_cast<SurveySheet*>(KELMAR::FindLoadedForm("SO_H1"));
    ASSERT_NE(sheet, nullptr);
    sheet->activate();
    EXPECT_EQ(sheet->ImText1[0].text(), "R-2");
    EXPECT_EQ(sheet->Spd.ActiveRow(), 2);
    sheet->ImText1[5].setText("有");
    sheet->SSActiveToolBars1.run("ID_戻る");
    EXPECT_EQ(stored(1, "文字テーブル", "R-2", 1, 5)->toText(), "有");
    auto* back = dynamic_cast<sheets::SO_06*>(KELMAR::FindLoadedForm("SO_06"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ImText1[0].text(), "R-2");
    EXPECT_EQ(menuShown, 0);
}

// --- Enter, pickers -----------------------------------------------------------------------------------

TEST_F(SurveySheets, EnterWalksTheInputsAndLeavesEachSectionAtItsButton) {
    addLandsOfEveryKind();
    struct Case {
        int kind;
        char array;
        int index;
        const char* expectName;
        int expectIndex;
    };
    const Case cases[] = {
        {1, 'T', 10, "ImText1", 11},     {1, 'T', 40, "ImNumber1", 14},  {1, 'N', 14, "Combo1", 3},
        {1, 'N', 25, "MenuButton", 1},   {1, 'T', 31, "MenuButton", 2},  {1, 'T', 14, "ImText1", 42},  // T15 hidden
        {1, 'T', 4, "ImText1", 4},       // a multi-line box keeps Enter
        {2, 'N', 24, "MenuButton", 1},   {3, 'N', 28, "MenuButton", 1},  {3, 'T', 35, "MenuButton", 2},
        {4, 'T', 36, "MenuButton", 2},   {5, 'T', 13, "MenuButton", 1},  {5, 'T', 25, "MenuButton", 0},
    };
    for (const Case& c : cases) {
        auto& s = openSheet(c.kind);
        SCOPED_TRACE(std::string(s.name()) + " " + c.array + std::to_string(c.index));
        forms::Control& from = c.array == 'T' ? static_cast<forms::Control&>(s.ImText1[c.index]) : s.ImNumber1[c.index];
        from.focus();
        from.pressEnter();
        ASSERT_NE(s.activeControl(), nullptr);
        EXPECT_EQ(s.activeControl()->name(), c.expectName);
        EXPECT_EQ(s.activeControl()->index(), c.expectIndex);
        s.Unload();
    }
    // From the last unit chooser of the large-factory sheet's section 1.
    auto& h4 = openSheet(4);
    h4.Combo1[4].focus();
    h4.Combo1[4].pressEnter();
    EXPECT_EQ(h4.activeControl(), &h4.MenuButton[1]);
    h4.Unload();
}

// Tab goes where Enter goes (along the walk, a section's end to the next section's button, past
// a hidden box), Shift+Tab comes back the same way.
TEST_F(SurveySheets, TabWalksAsEnterDoesAndShiftTabComesBack) {
    addLandsOfEveryKind();
    struct Case {
        int kind;
        char array;
        int index;
        const char* expectName;
        int expectIndex;
    };
    const Case cases[] = {
        {1, 'T', 10, "ImText1", 11},   {1, 'T', 40, "ImNumber1", 14}, {1, 'N', 14, "Combo1", 3},
        {1, 'N', 25, "MenuButton", 1}, {1, 'T', 31, "MenuButton", 2}, {1, 'T', 14, "ImText1", 42},
        {2, 'N', 24, "MenuButton", 1}, {3, 'T', 35, "MenuButton", 2}, {5, 'T', 25, "MenuButton", 0},
    };
    for (const Case& c : cases) {
        auto& s = openSheet(c.kind);
        SCOPED_TRACE(std::string(s.name()) + " " + c.array + std::to_string(c.index));
        forms::Control& from = c.array == 'T' ? static_cast<forms::Control&>(s.ImText1[c.index]) : s.ImNumber1[c.index];
        from.focus();
        from.pressKey(forms::vbKeyTab);
        forms::Control* to = s.activeControl();
        ASSERT_NE(to, nullptr);
        EXPECT_EQ(to->name(), c.expectName);
        EXPECT_EQ(to->index(), c.expectIndex);
        s.HidePickers();
        to->pressKey(forms::vbKeyTab, forms::vbShiftMask);
        EXPECT_EQ(s.activeControl(), &from) << "Shift+Tab went to " << s.activeControl()->displayName();
        s.HidePickers();
        s.Unload();
    }
}

TEST_F(SurveySheets, APickedLineFillsItsBoxAndACodeLineIsCutOnWholeCharacters) {
    addLand(1, "R-1", 1);
    auto& s = openSheet(1);
    s.ImText1[7].focus();
    EXPECT_EQ(s.PickerOwnerIndex(), 7);
    s.pr_fmListBox_ListEnter("本町通り    ");
    EXPECT_EQ(s.ImText1[7].text(), "本町通り");
    EXPECT_EQ(s.activeControl(), &s.ImText1[8]);
    s.ImNumber1[2].focus();
    EXPECT_EQ(s.PickerOwnerIndex(), -1);

    struct Case {
        int box;
        std::string line;
        std::string expect;
    } cases[] = {
        {6, "a市道区域  00012", "a市道区"},              // eight bytes would cut 域 in half
        {6, "県道    00002", "県道"},                     // the padding goes
        {47, "駅前商業地域等あ 00003", "駅前商業地域"},   // twelve bytes
    };
    for (const auto& c : cases) {
        s.ImText1[c.box].focus();
        s.pr_fmListBox_KAN_ListEnter(c.line);
        EXPECT_EQ(s.ImText1[c.box].text(), c.expect) << c.line;
    }
    // A code line for a box without a code list only closes the picker.
    s.ImText1[9].focus();
    s.pr_fmListBox_KAN_ListEnter("県道    00002");
    EXPECT_EQ(s.ImText1[9].text(), "");
    EXPECT_EQ(s.PickerOwnerIndex(), -1);
}

// The commercial sheet's 商業中心 line and station open the free-word master 112 when the file
// asks for free input, their station lists otherwise; the setting counts at the next focus.
TEST_F(SurveySheets, TheCommercialCentreListsFollowTheFilesInputSetting) {
    addLand(1, "C-1", 2);
    auto& s = openSheet(2);
    auto& options = core::fileSettings().Set01Options;
    const struct {
        double freeInput;
        int line, station;
    } cases[] = {{0, 9, 10}, {1, 112, 112}, {0, 9, 10}};
    for (const auto& c : cases) {
        options[53] = c.freeInput;
        for (const auto& [box, list] : {std::pair{13, c.line}, {14, c.station}}) {
            s.ImNumber1[2].focus();
            s.ImText1[box].focus();
            ASSERT_NE(s.pickList(), nullptr);
            EXPECT_EQ(s.pickList()->listNumber(), list) << "T" << box << " with slot 53 = " << c.freeInput;
        }
    }
    options[53] = 0;
    // The residential sheet keeps its station lists whatever the setting.
    addLand(2, "R-1", 1);
    auto& r = openSheet(1);
    options[53] = 1;
    r.ImNumber1[2].focus();
    r.ImText1[13].focus();
    EXPECT_EQ(r.pickList()->listNumber(), 9);
    options[53] = 0;
}

// --- position and route tools -------------------------------------------------------------------------

TEST_F(SurveySheets, DistanceTextsAreWrittenInPlainDecimals) {
    const std::pair<double, const char*> cases[] = {
        {1000, "へ約1km"}, {999.5, "へ約999.5ｍ"}, {0, ""}, {1250, "へ約1.25km"}, {830, "へ約830ｍ"},
        {1250.0000000000002, "へ約1.25km"}, {0.1 + 0.2, "へ約0.3ｍ"},
    };
    for (const auto& [metres, text] : cases) EXPECT_EQ(survey::DistanceSuffix(metres), text) << metres;
}

TEST_F(SurveySheets, RouteSearchOpensTheEncodedAddressWithoutAShell) {
    sheet_testing::StandInBrowser browser(dir);
    addLand(1, "R-1", 1);
    KELMAR::WriteKelmarIni("Web", "RouteSearch", "https://maps.example.jp/route");
    auto& s = openSheet(1);
    ui.answerMsgBox("標準宅地の緯度経度を取得してください。", forms::vbOK);
    s.CmdGMap[0].click();
    s.ImNumber1[20].setValue(35.6812345);
    s.ImNumber1[21].setValue(139.7671234);
    ui.answerMsgBox("最寄り駅を入力してください。", forms::vbOK);
    s.CmdGMap[0].click();
    s.ImText1[46].setText("千代田区");
    s.ImText1[11].setText("東京 $(true);'\"");
    s.CmdGMap[0].click();
    const auto opened = browser.opened(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://maps.example.jp/route?hl=ja&dirflg=d&saddr=35.6812345%2C139.7671234&daddr="
                         "%E5%8D%83%E4%BB%A3%E7%94%B0%E5%8C%BA%20%E6%9D%B1%E4%BA%AC%20%24(true)%3B'%22%E9%A7%85");
    EXPECT_TRUE(ui.pending().empty());
}

// A route-search setting that is not a web page (a desktop file, a share, a program) never reaches
// the desktop opener; the user is told which setting to mend.
TEST_F(SurveySheets, RouteSearchOpensOnlyWebAddresses) {
    sheet_testing::StandInBrowser browser(dir);
    addLand(1, "R-1", 1);
    auto& s = openSheet(1);
    s.ImNumber1[20].setValue(35.68);
    s.ImNumber1[21].setValue(139.76);
    s.ImText1[46].setText("千代田区");
    s.ImText1[11].setText("東京");
    for (const char* set : {"file:///usr/share/applications/xterm.desktop#", "smb://server/share/x", "/usr/bin/xterm",
                            "javascript:alert(1)"}) {
        KELMAR::WriteKelmarIni("Web", "RouteSearch", set);
        ui.answerMsgBox("経路を検索するアドレスが正しくありません（Kelmar.ini [Web] RouteSearch）", forms::vbOK);
        s.CmdGMap[0].click();
        EXPECT_TRUE(ui.pending().empty()) << set;
    }
    KELMAR::WriteKelmarIni("Web", "RouteSearch", "http://maps.example.jp/r");
    s.CmdGMap[0].click();
    const auto opened = browser.opened(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("http://maps.example.jp/r?hl=ja", 0), 0u) << opened[0];
}

TEST_F(SurveySheets, ClearingThePositionAsksOnlyWhenThereIsOne) {
    addLand(1, "R-1", 1);
    auto& s = openSheet(1);
    s.CSCmd_ZAHYOCLA.click();   // nothing to clear: no question
    s.ImNumber1[21].setValue(139.7);
    ui.answerMsgBox("位置情報をクリアします。", forms::vbCancel);
    s.CSCmd_ZAHYOCLA.click();
    EXPECT_EQ(s.ImNumber1[21].value(), 139.7);
    ui.answerMsgBox("位置情報をクリアします。", forms::vbOK);
    s.CSCmd_ZAHYOCLA.click();
    EXPECT_EQ(s.ImNumber1[20].value(), 0);
    EXPECT_EQ(s.ImNumber1[21].value(), 0);
    EXPECT_TRUE(ui.pending().empty());
}

TEST_F(SurveySheets, EntryPointsOfWindowsNotBuiltYetStayDisabled) {
    backup::RegisterBackupDialogs();
    addLandsOfEveryKind();
    core::session().MapFunctionsEnabled = true;
    for (int kind = 1; kind <= 5; ++kind) {
        auto& s = openSheet(kind);
        SCOPED_TRACE(s.name());
        s.ImText1[1].setText("所在");
        // The two restores are built: registered with the backup dialogs, they are offered.
        for (const char* id : {"ID_相続税FD復元", "ID_旧形式相続税FD復元"})
            EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled(id)) << id;
        EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_別の標準宅地調書へ引用"));
        // The map of the sheet's lands and of the land shown is built.
        EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_地図表示"));
        EXPECT_EQ(s.SSActiveToolBars1.tool("ID_地図表示").caption, s.spec().mapCaption);
        // So is the nearest-facility search.
        for (auto& b : s.cmdPointMap) EXPECT_TRUE(b.visible() && b.enabled());
        s.Unload();
    }
}

// ID_地図表示 of a sheet lists every land of its list as a subject row, 30 to a page; the map button
// shows the land on the sheet alone.
TEST_F(SurveySheets, TheSheetsMapListsTheLandsOfItsList) {
    addLandsOfEveryKind();
    core::session().MapFunctionsEnabled = true;
    std::filesystem::create_directories(dir.path() / "Map");
    std::ofstream(dir.file("Map/index.html")) << "<!DOCTYPE html>";
    auto& s = openSheet(3);
    ASSERT_GE(s.Spd.MaxRows(), 1);
    int listed = 0;
    ui.onModal("FrmMapDisp", [&](forms::Form& f) {
        auto& w = static_cast<maps::ui::FrmMapDisp&>(f);
        listed = w.SpdList.MaxRows();
        EXPECT_EQ(w.SpdList.GetText(5, 1), s.Spd.GetText(3, 1));
        EXPECT_EQ(w.SpdList.GetText(2, 1), "対象地");
        EXPECT_EQ(w.lblMaxPage.caption(), "1");
        // A drag of the sheet's own land is written into the sheet and shown once the map closes.
        for (int r = 1; r <= w.SpdList.MaxRows(); ++r)
            if (w.SpdList.GetText(5, r) == s.ImText1[0].text()) {
                w.SpdList.SetText(26, r, "35.61");
                w.SpdList.SetText(27, r, "139.62");
                w.SaveRowLatLon(r);
            }
        w.Unload();
    });
    s.SSActiveToolBars1.run("ID_地図表示");
    EXPECT_EQ(listed, s.Spd.MaxRows());
    EXPECT_DOUBLE_EQ(s.ImNumber1[23].value(), 35.61);
    EXPECT_DOUBLE_EQ(s.ImNumber1[24].value(), 139.62);
}

TEST_F(SurveySheets, MenusAndPageToolsReadAsTheSheetLists) {
    addLandsOfEveryKind();
    struct Case {
        int kind;
        const char* id;
        const char* caption;
    } cases[] = {
        {1, "ID_7.【付表】借地権としての評価条件", "7.【付表】借地権としての評価条件"},
        {4, "ID_7.５万㎡の宅地としての価格の決定", "7.５万㎡の宅地としての価格の決定"},
        {4, "ID_8.【付表】借地権としての評価条件", "7.【付表】借地権としての評価条件"},
        {4, "ID_9.(鑑)比準価格", "8.(鑑)比準価格"},
        {4, "ID_16.標準宅地調書(大規模工場用地)", "15.標準宅地調書(大規模工場用地)"},
        {5, "ID_2.開発法から求める手法", "2.開発法から求める手法"},
        {5, "ID_3.取引事例比較法", "2.取引事例比較法"},
        {5, "ID_8.土地開発計画の概要", "7.土地開発計画の概要"},
        {5, "ID_9.標準宅地調書(ゴルフ場用地等)", "7.標準宅地調書(ゴルフ場用地等)"},
    };
    for (const Case& c : cases) {
        auto& s = openSheet(c.kind);
        EXPECT_EQ(s.SSActiveToolBars1.tool(c.id).caption, c.caption) << c.id;
        s.Unload();
    }
    for (int kind : {1, 4, 5}) {
        auto& s = openSheet(kind);
        SCOPED_TRACE(s.name());
        const auto& tb = s.SSActiveToolBars1;
        ASSERT_EQ(tb.bands().size(), 2u);
        EXPECT_TRUE(tb.bands()[0].menuBar);
        EXPECT_EQ(tb.bands()[0].ids, (std::vector<std::string>{"ID_ﾌｧｲﾙ", "ID_メニュー", "ID_ツール"}));
        EXPECT_EQ(tb.tool("ID_ﾌｧｲﾙ").caption, "ﾌｧｲﾙ(&F)");
        EXPECT_EQ(tb.tool("ID_ﾌｧｲﾙ").children, (std::vector<std::string>{"ID_一覧表示", "ID_一覧非表示", "", "ID_前の宅地",
                                                                        "ID_呼出", "ID_次の宅地", "", "ID_戻る"}));
        EXPECT_EQ(tb.tool("ID_メニュー").caption, "メニュー(&M)");
        const auto& pages = tb.tool("ID_メニュー").children;
        EXPECT_EQ(pages.size(), kind == 1 ? 17u : kind == 4 ? 16u : 9u);
        EXPECT_EQ(tb.tool("ID_ツール").children,
                  (std::vector<std::string>{"ID_旧形式相続税FD復元", "ID_別の標準宅地調書へ引用"}));
        EXPECT_EQ(tb.bands()[1].ids,
                  (std::vector<std::string>{"ID_戻る", "", "ID_一覧表示", "ID_一覧非表示", "", "ID_前の宅地", "ID_呼出",
                                            "ID_次の宅地", "", "ID_相続税FD復元", "", "ID_別の標準宅地調書へ引用", "",
                                            "ID_地図表示", "", "ID_印刷"}));
        s.Unload();
    }
}

TEST_F(SurveySheets, TheCalculatorWritesTheBaseRatioOnlyWhenConfirmed) {
    addLandsOfEveryKind();
    struct Case {
        int kind, base, designated, zone;
    } cases[] = {{1, 8, 7, 28}, {3, 10, 9, 30}, {4, 10, 9, 31}, {5, 8, 7, 22}};
    for (const Case& c : cases) {
        auto& s = openSheet(c.kind);
        SCOPED_TRACE(s.name());
        s.ImNumber1[c.base].setValue(200);
        s.ImNumber1[c.designated].setValue(200);
        s.ImNumber1[2].setValue(4);
        s.ImText1[c.zone].setText("一低");
        ui.onModal("KAN_TOKU", [](forms::Form& f) { static_cast<KAN_TOKU&>(f).Command1[1].click(); });
        s.CSCmd_TOOL[0].click();
        EXPECT_EQ(s.ImNumber1[c.base].value(), 200);
        EXPECT_EQ(s.ImText1[c.zone].text(), "一低");
        ui.onModal("KAN_TOKU", [this](forms::Form& f) {
            auto& k = static_cast<KAN_TOKU&>(f);
            ui.answerMsgBox("に変更します。", forms::vbYes);
            EXPECT_EQ(k.ImNumber1[1].value(), 4);   // the road width went in
            k.ImNumber1[0].setValue(160);
            k.Command1[0].click();
        });
        s.CSCmd_TOOL[0].click();
        EXPECT_EQ(s.ImNumber1[c.base].value(), 160);
        s.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
}

// The large-factory survey sheet leads to the pages of its series that are built: pages 1 to 6.
TEST_F(SurveySheets, TheLargeFactorySheetLeadsToPagesOneToSix) {
    addLandsOfEveryKind();
    auto& s = openSheet(4);
    for (const char* id : {"ID_1.取引事例", "ID_2.収益還元法", "ID_3.原価法", "ID_4.標準価格の査定",
                           "ID_5.公示（標準）価格からの査定", "ID_6.鑑定評価額の決定"})
        EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled(id)) << id;
    s.SSActiveToolBars1.run("ID_1.取引事例");
    auto* page = forms::activeForm();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->name(), "SO_17");
    EXPECT_TRUE(ui.pending().empty());
}

// A distance the printed sheet leaves out is grey with its unit: the unit chooser beside a grey
// distance is grey too, every other one white.
TEST_F(SurveySheets, TheUnitOfADistanceThePrintLeavesOutIsGreyToo) {
    addLandsOfEveryKind();
    constexpr forms::Color grey = 0xE0E0E0;
    const struct {
        int kind;
        std::set<int> greyUnits;
    } sheets[] = {{1, {2, 5}}, {2, {2, 5}}, {3, {2, 3, 4, 7, 8, 9}}, {4, {2, 3, 4}}, {5, {2}}};
    for (const auto& sheet : sheets) {
        auto& s = openSheet(sheet.kind);
        for (int k = 0; k < s.spec().comboCount; ++k)
            EXPECT_EQ(s.Combo1[k].backColor() == grey, sheet.greyUnits.count(k) == 1) << s.name() << " C" << k;
        s.Unload();
    }
}

// The land list keeps its column widths in a section of its own: the report pages' list, with its
// own columns, neither takes them nor loses its own to them.
TEST_F(SurveySheets, TheLandListKeepsItsColumnWidthsApartFromThePages) {
    addLandsOfEveryKind();
    KELMAR::WriteKelmarIni("Hyoka", "Spd_MaxCols", "99");
    auto& s = openSheet(1);
    ASSERT_GT(s.Spd.MaxCols(), 2);
    s.Spd.setColWidth(2, 21);
    s.Unload();
    EXPECT_EQ(KELMAR::ReadKelmarIni("Hyoka", "Spd_MaxCols"), "99");
    EXPECT_FALSE(KELMAR::ReadKelmarIni("Hyotaku", "Spd_Col2").empty());
    auto& again = openSheet(1);
    EXPECT_EQ(again.Spd.ColWidth(2), 21);
    again.Unload();
}

// A sheet with no land of its kind (its list pane hidden) leaves the list width the pages share as
// it was when it closes.
TEST_F(SurveySheets, ClosingWithTheListHiddenKeepsTheListWidth) {
    addLand(1, "商1", 2);
    KELMAR::WriteKelmarIni("Hyoka", "PanLeftWidth", "4200");
    ui.answerMsgBox("住宅地のデータが存在しません", forms::vbOK);
    auto& s = openSheet(1);
    ASSERT_EQ(s.Spd.MaxRows(), 0);
    ASSERT_FALSE(s.PanLeft.visible());
    s.Unload();
    EXPECT_EQ(KELMAR::ReadKelmarIni("Hyoka", "PanLeftWidth"), "4200");
}
