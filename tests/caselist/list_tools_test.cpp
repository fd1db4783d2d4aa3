// The case list's tool bar and its special extractions: adopted cases, duplicate locations, the
// ticking tools, list copy and deletion with the re-extraction, driven as a user would.
#include <algorithm>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/adopted_slots.h"
#include "caselist/flat_kinds.h"
#include "caselist/special_extractions.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist_fixture.h"
#include "cases/published_cases.h"
#include "cases/rental_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "print/SOU_JireiPrn.h"

using namespace caselist_test;
using caselist::ui::KAN_JireiSearch;
using ListWindow = caselist::ui::KAN_JireiIchiran;

namespace {

// A transaction card as the list sees it: the search state it receives and its side list, filled
// by the saved search mode.
class ToolsCard : public forms::Form, public KAN_JireiIchiran::Caller {
public:
    forms::TextBox ImTxtKanriNo{*this, "ImTxtKanriNo"};
    forms::TextBox imTxtSearch{*this, "imTxtSearch"};
    forms::Grid vaSpread2{*this, "vaSpread2", 0};
    forms::Grid Spd{*this, "Spd", 0};

    // The form carries the screen name of the transaction card whatever kind is passed in; the
    // kind and path only steer the side list.
    ToolsCard(std::string kind, std::string path) : Form("SO_T01_1"), kind_(std::move(kind)), path_(std::move(path)) {}
    void LoadListCase(const std::string&, double) override {}
    // Order matters here: the search state gets the path and kind first, then the grid its
    // columns, and only then does an extraction run, since the extractions take no path or kind
    // themselves. The search mode comes from the settings section named after the kind, so the
    // card repeats what the list window last saved: 7 for adopted cases, 4 for shared locations,
    // and otherwise the search by the name in the text box.
    void ZpfSearchReDisp(bool, const std::string&) override {
        ++reDisplays;
        KAN_JireiIchiran::pu_ReDisp_Ini(path_, kind_, 0);
        KAN_JireiIchiran::ZpfSetupSpd(Spd, kind_);
        const std::string mode = KELMAR::ReadKelmarIni(kind_ + "_検索", "検索方法");
        if (mode == "7") KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(Spd);
        else if (mode == "4") KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(Spd);
        else KAN_JireiIchiran::KanriBangou_Kensaku(ImTxtKanriNo.text(), Spd, 0);
    }
    int reDisplays = 0;

private:
    std::string kind_, path_;
};

// Gives the rows in grid order as name-number keys, so a comparison checks the order as well as
// the content. Hidden rows are included.
std::vector<std::string> listed(const forms::Grid& g) {
    std::vector<std::string> out;
    for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(2, r) + "-" + g.GetText(3, r));
    return out;
}

std::vector<std::string> tickedKeys(const forms::Grid& g) {
    std::vector<std::string> out;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (g.GetText(1, r) == "1") out.push_back(g.GetText(2, r) + "-" + g.GetText(3, r));
    return out;
}

// Creates the registry of standard lands, one row per land with its class in 宅地区分. Cases count as
// adopted only through lands found here.
void standardLands(const std::string& path, std::vector<std::pair<const char*, int>> lands) {
    auto db = dao::Database::create(path);
    db.createTable(table("主テーブル", {Txt("標準地番号", 30), Dbl("宅地区分")}, {"標準地番号"}));
    for (auto& [l, c] : lands) db.execute("INSERT INTO 主テーブル VALUES (?, ?)", {l, c});
}

// One adoption entry in a report. The name and the number of the adopted case live in different
// tables, so an entry needs two value numbers: {"0001", 4, 13, "A", 1} puts A at text value 4 and
// 1 at number value 13.
struct Slot {
    const char* land;
    int text, number;
    const char* name;
    double no;
};

void reportPage(const std::string& path, std::vector<Slot> slots) {
    auto db = dao::Database::create(path);
    db.createTable(table("主テーブル", {Txt("標準地番号", 30)}, {"標準地番号"}));
    db.createTable(table("文字テーブル", {Txt("標準地番号", 30), Dbl("頁番号"), Dbl("値番号"), Txt("値", 255)},
                         {"標準地番号", "頁番号", "値番号"}));
    db.createTable(table("実数テーブル", {Txt("標準地番号", 30), Dbl("頁番号"), Dbl("値番号"), Dbl("値")},
                         {"標準地番号", "頁番号", "値番号"}));
    for (const Slot& s : slots) {
        // A land may fill several slots of the same report, as 0001 does in SO_03, but has one row
        // in the main table; the repeat must be ignored, not fail on the key.
        db.execute("INSERT OR IGNORE INTO 主テーブル VALUES (?)", {s.land});
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {s.land, s.text, s.name});
        db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, ?)", {s.land, s.number, s.no});
    }
}

struct Tx {
    const char* name;
    double number;
    const char* place;  // 所在 (文字 59)
    const char* lot;    // 地番 (文字 94)
    const char* other;  // その他地番 (メモ 95); nullptr: no row
    double price, area, day;
};

// Adds cases to an existing file. The 所在 goes into both the summary and the card values, while the
// lots exist only as card values. Class, era, year and month are the same for all cases, so they
// differ only in what Tx carries.
void transactions(const std::string& path, std::vector<Tx> cases) {
    auto db = dao::Database::open(path);
    for (const Tx& c : cases) {
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 所在, 取引年号, 取引年, 取引月, 取引日, 土地取引価格, 土地規模) "
                   "VALUES (?, ?, 1, ?, '令和', 4, 5, ?, ?, ?)",
                   {c.name, c.number, c.place, c.day, c.price, c.area});
        text(db, c.name, c.number, "SO_T01_1", 59, c.place);
        text(db, c.name, c.number, "SO_T01_1", 94, c.lot);
        // An empty string still writes a memo row, whereas nullptr writes none, so both forms of
        // "no other lots" occur in the data.
        if (c.other)
            db.execute("INSERT INTO メモテーブル VALUES (?, ?, 'SO_T01_1', 95, ?)", {c.name, c.number, c.other});
    }
}

}  // namespace

class ListTools : public CaseListTest {
protected:
    void SetUp() override {
        CaseListTest::SetUp();
        // The search state is shared by the whole program, so a mode or kind left by an earlier
        // test has to be cleared before the list opens.
        KAN_JireiIchiran::state() = {};
        path = inFile("SO_T01.MDB");
        Sou_jirei::CreateT01Database(path);
        // Lands 0001-0003 registered; 0004 has left the registry.
        standardLands(inFile("SO_02.MDB"), {{"0001", 1}, {"0002", 1}, {"0003", 2}});
        // The list is given only the path of the transaction file; the registry and the reports
        // are found by their file names in the same folder. Together they adopt A-1 three times
        // and B-2 once for registered lands. E-5 is adopted only by 0004, which is not registered.
        reportPage(inFile("SO_03.MDB"), {{"0003", 1, 1, "A", 1}, {"0001", 4, 13, "A", 1}, {"0004", 1, 1, "E", 5},
                                         {"0001", 7, 25, "G", 9}});  // G-9 is not a case of the file
        reportPage(inFile("SO_11.MDB"), {{"0002", 1, 1, "A", 1}, {"0002", 7, 23, "B", 2}});
        // A and B agree in everything but the 地番, C and D in everything but the その他地番, and E is
        // like no other. Each duplicate search draws the line elsewhere, so these pairs tell the
        // searches apart.
        transactions(path, {{"A", 1, "北区", "1", "", 100, 150, 1},
                            {"B", 2, "北区", "2", "", 100, 150, 1},
                            {"C", 3, "南区", "5", "", 200, 90, 1},
                            {"D", 4, "南区", "5", "x", 200, 90, 1},  // C and D: duplicates, same area
                            {"E", 5, "東区", "9", nullptr, 300, 80, 1}});
    }
    // Opens the list from the card with the extraction dialog cancelled, and runs `script` in it.
    void withList(ToolsCard& card, const std::function<void(ListWindow&)>& script) {
        // Both handlers must be in place before Disp, which opens the windows and runs them to
        // their end before it returns. The script therefore runs inside Disp, and the check for
        // pending answers comes after the window has closed.
        ui.onModal("KAN_JireiSearch", [](forms::Form& d) { static_cast<KAN_JireiSearch&>(d).SSActiveToolBars1.run("ID_戻る"); });
        ui.onModal("KAN_JireiIchiran", [&](forms::Form& w) { script(static_cast<ListWindow&>(w)); });
        KAN_JireiIchiran::Disp(card, kGeneral, path, "", true, 0);
        EXPECT_TRUE(ui.pending().empty());
    }
    // Finds the row by its key, because each extraction may move the rows. A key that is not
    // listed ticks nothing and raises no error.
    void tick(ListWindow& w, const std::string& key) {
        for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r)
            if (w.vaSpread1.GetText(2, r) + "-" + w.vaSpread1.GetText(3, r) == key) w.vaSpread1.SetText(1, r, "1");
    }
    static constexpr const char* kGeneral = "取引事例(一般の標準地)";
    std::string path;
};

TEST_F(ListTools, TheGeneralListFromAdoptedCasesToDeletion) {
    // The lands come report by report and sorted within each: 0001 and 0003 from SO_03, then 0002
    // from SO_11.
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands(kGeneral, "A", 1), "0001,0003,0002");
    ToolsCard card(kGeneral, path);
    card.Load();
    withList(card, [&](ListWindow& w) {
        auto& tb = w.SSActiveToolBars1;
        auto& s = KAN_JireiIchiran::state();
        // Cancelling the dialog leaves the mode at -1: no extraction has run yet.
        EXPECT_EQ(s.nSearchMode, -1);

        tb.run("ID_採用呼出");  // each adopted case of registered lands once
        EXPECT_EQ(listed(w.vaSpread1), (std::vector<std::string>{"A-1", "B-2"}));
        EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 2]");
        EXPECT_EQ(s.nSearchMode, 7);

        // Answers are scripted before the tool runs, because the box opens and is answered during
        // the call.
        ui.answerMsgBox("重複事例として表示します", forms::vbCancel);
        tb.run("ID_重複呼出");  // Cancel changes nothing
        EXPECT_EQ(listed(w.vaSpread1), (std::vector<std::string>{"A-1", "B-2"}));
        EXPECT_EQ(s.nSearchMode, 7);
        ui.answerMsgBox("重複事例として表示します", forms::vbOK);
        tb.run("ID_重複呼出");
        // C and D share 所在, 地番, price, area and day, and their different その他地番 does not matter
        // here. A and B fail on the 地番.
        EXPECT_EQ(listed(w.vaSpread1), (std::vector<std::string>{"C-3", "D-4"}));
        EXPECT_EQ(s.nSearchMode, 5);
        ui.answerMsgBox("地積が同じもの", forms::vbOK);
        tb.run("ID_同一地積呼出");
        // Area 150 joins A with B and area 90 joins C with D, leaving out E with 80. The keys are
        // sorted first, so the test does not depend on the order of this list.
        auto shown = listed(w.vaSpread1);
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, (std::vector<std::string>{"A-1", "B-2", "C-3", "D-4"}));
        EXPECT_EQ(s.nSearchMode, 6);

        const int beeps = ui.beeps();
        ui.answerMsgBox("重複データは存在しません！", forms::vbOK);
        // This search also compares the その他地番, and the x of D now separates it from C. Finding
        // nothing still empties the grid and records mode 4, unlike 重複呼出, which at the end of this
        // test keeps both the list and the mode.
        tb.run("ID_所在重複抽出");  // no case shares 所在, 地番 and その他地番
        EXPECT_EQ(ui.beeps(), beeps + 1);
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
        EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 0]");
        EXPECT_EQ(s.nSearchMode, 4);

        ui.answerMsgBox("データがありません。", forms::vbOK);
        tb.run("ID_一覧コピー");

        w.CSCmdBtn1[1].click();  // every case
        EXPECT_EQ(listed(w.vaSpread1), (std::vector<std::string>{"A-1", "B-2", "C-3", "D-4", "E-5"}));
        ui.answerMsgBox("2件の該当しました。", forms::vbOK);
        tb.run("ID_採用事例ON");
        EXPECT_EQ(tickedKeys(w.vaSpread1), (std::vector<std::string>{"A-1", "B-2"}));
        tb.run("ID_選択の反転");
        EXPECT_EQ(tickedKeys(w.vaSpread1), (std::vector<std::string>{"C-3", "D-4", "E-5"}));
        // The ticks left by the inversion have to go first, so that the deletion meets a list with
        // nothing ticked.
        tb.run("ID_全印Off");
        ui.answerMsgBox("『印』にﾁｪｯｸされていません。", forms::vbOK);
        tb.run("ID_データ削除");

        ui.answerMsgBox("予めエクセルを起動しておきます。", forms::vbOK);
        tb.run("ID_一覧コピー");
        const std::string clip = ui.clipboardText();
        // The copy starts with the heading row, which is grid row 0, and with column 2: the tick
        // column is not part of it. Lines end in CR LF and cells are separated by tabs.
        EXPECT_EQ(clip.substr(0, clip.find('\t')), w.vaSpread1.GetText(2, 0));
        EXPECT_NE(clip.find("\r\nA\t1\t"), std::string::npos);

        // One adopted and one free case are ticked, so the second question about adopted cases has
        // to follow the general one.
        tick(w, "A-1");
        tick(w, "C-3");
        const int shownBefore = card.reDisplays;
        ui.answerMsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYes);
        ui.answerMsgBox("次の事例は標準地の評価書に採用されています。", forms::vbYes);
        tb.run("ID_データ削除");
        EXPECT_EQ(listed(w.vaSpread1), (std::vector<std::string>{"B-2", "D-4", "E-5"}));  // 全呼出 again
        EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 3]");
        // The card's side list must be refreshed exactly once by the deletion, otherwise it would
        // still offer the deleted cases.
        EXPECT_EQ(card.reDisplays, shownBefore + 1);
        EXPECT_EQ(listed(card.Spd), (std::vector<std::string>{"B-2", "D-4", "E-5"}));
        // With C-3 gone nothing is duplicated: said so, and the list and its search are kept.
        const int mode = s.nSearchMode;
        ui.answerMsgBox("重複事例として表示します", forms::vbOK);
        ui.answerMsgBox("重複事例はありません。", forms::vbOK);
        tb.run("ID_重複呼出");
        EXPECT_EQ(listed(w.vaSpread1), (std::vector<std::string>{"B-2", "D-4", "E-5"}));
        EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 3]");
        EXPECT_EQ(s.nSearchMode, mode);
        tb.run("ID_閉じる");
    });
    card.Unload();
}


// The condition dialog's 採用呼出 is there for the list window as its table shows it, with no
// promise of a later version: it lists the cases the lands adopt.
TEST_F(ListTools, TheConditionDialogListsTheAdoptedCases) {
    ToolsCard card(kGeneral, path);
    card.Load();
    withList(card, [&](ListWindow& w) {
        // Registered anew inside the script, because the handler from withList only goes back;
        // here the dialog opened by button 6 has to run the extraction itself.
        ui.onModal("KAN_JireiSearch", [&](forms::Form& f) {
            auto& d = static_cast<caselist::ui::KAN_JireiSearch&>(f);
            EXPECT_TRUE(d.SSActiveToolBars1.toolVisible("ID_採用呼出"));
            EXPECT_TRUE(d.SSActiveToolBars1.toolEnabled("ID_採用呼出"));
            EXPECT_EQ(d.SSActiveToolBars1.tool("ID_採用呼出").toolTip, "");
            d.SSActiveToolBars1.run("ID_採用呼出");
        });
        w.CSCmdBtn1[6].click();
        EXPECT_EQ(listed(w.vaSpread1), (std::vector<std::string>{"A-1", "B-2"}));
        EXPECT_EQ(KAN_JireiIchiran::state().nSearchMode, 7);
        w.SSActiveToolBars1.run("ID_閉じる");
    });
    card.Unload();
}
// Refuses the deletion at each of its two questions and finds all rows and the tick kept, then
// answers yes to both and checks the grid and the file.
TEST_F(ListTools, DeletionAnsweredNoOrKeepingAdoptedCasesDeletesNothing) {
    ToolsCard card(kGeneral, path);
    card.Load();
    withList(card, [&](ListWindow& w) {
        auto& tb = w.SSActiveToolBars1;
        w.CSCmdBtn1[1].click();
        tick(w, "A-1");
        ui.answerMsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbNo);
        tb.run("ID_データ削除");
        // After the first No, no question about adoption was scripted, so the deletion must have
        // stopped there. This time the second question is reached and refused.
        ui.answerMsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYes);
        // The question names the lands whose reports adopt the case (page 1 of 0001 and 0003, page 8 of 0002).
        ui.answerMsgBox("次の事例は標準地の評価書に採用されています。\n　A－1（標準地 0001、0002、0003）\n", forms::vbNo);
        tb.run("ID_データ削除");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 5);
        EXPECT_EQ(tickedKeys(w.vaSpread1), std::vector<std::string>{"A-1"});
        // Where no extraction is run again (the old land-type list, mode 3), the deleted rows still go.
        KAN_JireiIchiran::state().nSearchMode = 3;
        // A-1 is still ticked from before, so two rows go, and the adoption question comes again
        // because of it.
        tick(w, "E-5");
        ui.answerMsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYes);
        ui.answerMsgBox("次の事例は標準地の評価書に採用されています。", forms::vbYes);
        tb.run("ID_データ削除");
        EXPECT_EQ(listed(w.vaSpread1), (std::vector<std::string>{"B-2", "C-3", "D-4"}));
        tb.run("ID_閉じる");
    });
    // The grid alone would not show whether the file changed, so the file is read again once the
    // window is closed: A must be gone and B still there.
    auto db = dao::Database::open(path);
    EXPECT_TRUE(db.openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名 = 'A'").Eof());
    EXPECT_FALSE(db.openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名 = 'B'").Eof());
    card.Unload();
}

TEST_F(ListTools, CardPrintIsOfferedForTheKindsWhoseSheetsPrint) {
    // The second function tells which card screens can print. The button is enabled only when the
    // kind has a screen and this function accepts it: the golf course maps to SO_T03_1 and passes,
    // while 賃貸 has no screen.
    SOU_JireiPrn::RegisterDialog(
        [](forms::Form&, const std::string&, const std::string&, int, const std::string&, double, const std::string&, bool) {},
        [](const std::string& screen) { return screen == "SO_T01_1" || screen == "SO_T03_1"; });
    ListWindow w;
    w.Load();
    auto& tb = w.SSActiveToolBars1;
    auto& s = KAN_JireiIchiran::state();
    const std::pair<const char*, bool> kinds[] = {{"取引事例(一般の標準地)", true}, {"取引事例(ゴルフ場用地)", true},
                                                  {"取引事例(大規模工場用地)", false}, {"(一般)公示地・基準地カード(工業地)", false},
                                                  {"取引事例(公示)", false}, {"賃貸", false}};
    for (const auto& [kind, on] : kinds) {
        s.szListKubun = kind;
        w.Disp_INI();
        EXPECT_EQ(tb.toolEnabled("ID_カード印刷"), on) << kind;
    }
    EXPECT_EQ(SOU_JireiPrn::CardScreen("取引事例(ゴルフ場用地)"), "SO_T03_1");
    EXPECT_EQ(SOU_JireiPrn::CardScreen("賃貸"), "");
    w.Unload();
    SOU_JireiPrn::RegisterDialog({}, {});
}

TEST_F(ListTools, ToolsOfferedByKindAndScreensNotBuiltStayDisabled) {
    ListWindow w;
    w.Load();
    auto& tb = w.SSActiveToolBars1;
    auto& s = KAN_JireiIchiran::state();
    // The land class goes into DaikiboKbn. The same direct-method label appears with 0 and 1,
    // because the ticking tools by land use are offered only for class 0.
    struct Case {
        const char* kind;
        int landClass;
        std::vector<const char*> shown, hidden;
    } cases[] = {
        {"取引事例(一般の標準地)", 0, {"ID_事例分析", "ID_所在分割", "ID_重複呼出", "ID_ツール", "ID_地図表示"}, {"ID_収益チェック"}},
        {"取引事例(ゴルフ場用地)", 0, {"ID_重複呼出", "ID_方位補正ｶｯﾄ"}, {"ID_事例分析", "ID_所在分割"}},
        {"(新書式)純収益算定・直接法", 0, {"ID_収益チェック", "ID_住宅ON"}, {"ID_ツール", "ID_所在重複抽出", "ID_地図表示"}},
        {"(新書式)純収益算定・直接法", 1, {"ID_収益チェック"}, {"ID_住宅ON", "ID_商業ON", "ID_工業ON"}},
        {"造成", 0, {"ID_土地の種別一括置換", "ID_所在重複抽出"}, {"ID_地図表示", "ID_重複呼出"}},
        {"(ゴルフ場用地)公示地・基準地カード", 0, {"ID_公示地・基準地価格更新", "ID_所在重複抽出"}, {"ID_一覧印刷"}},
    };
    // One window goes through all the kinds, so each Disp_INI must also bring back what the
    // previous kind hid: ID_収益チェック is hidden for the first two and shown for the third.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + std::to_string(c.landClass));
        s.szListKubun = c.kind;
        s.DaikiboKbn = c.landClass;
        w.Disp_INI();
        for (const char* id : c.shown) EXPECT_TRUE(tb.toolVisible(id)) << id;
        for (const char* id : c.hidden) EXPECT_FALSE(tb.toolVisible(id)) << id;
        for (const char* id : {"ID_閉じる", "ID_全印On", "ID_採用事例ON", "ID_一覧コピー", "ID_データ削除", "ID_採用呼出"})
            EXPECT_TRUE(tb.toolVisible(id) && tb.toolEnabled(id)) << id;
    }
    // Visible and enabled are separate: the map tool is shown for the general list and the income
    // check for the direct method, yet both stay disabled. These checks run once, in the state the
    // last kind left.
    for (const char* id : {"ID_カード印刷", "ID_一覧印刷", "ID_FD複写", "ID_MerovinZip作成", "ID_地図表示", "ID_収益チェック"})
        EXPECT_FALSE(tb.toolEnabled(id)) << id;
    // The batch tools are built.
    for (const char* id : {"ID_事例分析", "ID_値一括変換", "ID_緯度経度取得", "ID_公示地・基準地価格更新", "ID_方位補正ｶｯﾄ"})
        EXPECT_TRUE(tb.toolEnabled(id)) << id;
    w.Unload();
}

TEST_F(ListTools, CopiedCellsWithTabsOrLineBreaksStayInTheirColumns) {
    ListWindow w;
    w.Load();
    KAN_JireiIchiran::state().szListKubun = kGeneral;
    KAN_JireiIchiran::state().szListDbPath = path;
    w.Disp_INI();
    w.vaSpread1.setMaxRows(1);
    w.vaSpread1.SetText(2, 1, "a\tb");
    w.vaSpread1.SetText(3, 1, "1");
    w.vaSpread1.SetText(4, 1, "line\r\nbreak \"x\"");
    ui.answerMsgBox("予めエクセルを起動しておきます。", forms::vbOK);
    w.SSActiveToolBars1.run("ID_一覧コピー");
    const std::string clip = ui.clipboardText();
    const std::string row = clip.substr(clip.find("\r\n") + 2);
    // A cell with a tab, line break or quote is wrapped in quotes and its inner quotes doubled,
    // while the plain 1 stays bare. The tabs at the end belong to the empty columns that follow.
    // Searching from position 0 makes this a check of how the line begins.
    EXPECT_EQ(row.rfind("\"a\tb\"\t1\t\"line\r\nbreak \"\"x\"\"\"\t\t", 0), 0u) << row.substr(0, 80);
    // Every other cell is copied as the list shows it.
    const char* values[] = {"1234567", "-7", "12.5", "0.125", "-0", "1e3", "abc", ""};
    // Texts that look like numbers are where a copy could drift from the screen, so the expected
    // value is the grid's own display text for the column, not the text put in.
    for (const char* v : values) {
        SCOPED_TRACE(v);
        w.vaSpread1.setMaxRows(1);
        for (int c = 2; c <= w.vaSpread1.MaxCols(); ++c) w.vaSpread1.SetText(c, 1, v);
        ui.answerMsgBox("予めエクセルを起動しておきます。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_一覧コピー");
        std::string line = ui.clipboardText().substr(ui.clipboardText().find("\r\n") + 2);
        for (int c = 2; c <= w.vaSpread1.MaxCols(); ++c) {
            // A cell ends at a tab, or at the CR after the last column. Cutting at the next
            // separator works only because none of these values contains a tab, line break or
            // quote.
            const std::size_t end = line.find_first_of("\t\r");
            EXPECT_EQ(line.substr(0, end), w.vaSpread1.displayText(c, 1)) << c;
            line = line.substr(end + 1);
        }
    }
    w.Unload();
}

TEST_F(ListTools, SharedLocationsOfTransactionsRentalsAndCards) {
    // F and G agree in all three location parts and differ in price, area and day, which must not
    // matter. J and K have no lots at all but share a 所在, and that is enough.
    transactions(path, {{"F", 6, "西区", "3", "他", 1, 1, 1}, {"G", 7, "西区", "3", "他", 2, 2, 2},
                        {"H", 8, "西区", "3", "別", 3, 3, 3},   // differs in その他地番
                        {"I", 9, "", "3", "他", 4, 4, 4},      // no 所在: never
                        {"J", 10, "中区", "", "", 5, 5, 5}, {"K", 11, "中区", "", "", 6, 6, 6}});
    // Counts the tables, indexes and other objects in the file before the search, so that a helper
    // table left behind would show up as a larger count afterwards.
    std::size_t objects = 0;
    {
        auto db = dao::Database::open(path);
        auto rs = db.openRecordset("SELECT COUNT(*) FROM sqlite_master");
        objects = static_cast<std::size_t>(rs[0].toLong());
    }
    KAN_JireiIchiran::pu_ReDisp_Ini(path, kGeneral, 0);
    KAN_JireiIchiran::ZpfSetupSpd(form.list, kGeneral);
    KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(form.list);
    // The pairs are ordered by location before key: 中区 comes before 西区, so J and K stand ahead of
    // F and G.
    EXPECT_EQ(listed(form.list), (std::vector<std::string>{"J-10", "K-11", "F-6", "G-7"}));
    {
        auto db = dao::Database::open(path);
        auto rs = db.openRecordset("SELECT COUNT(*) FROM sqlite_master");
        EXPECT_EQ(static_cast<std::size_t>(rs[0].toLong()), objects);  // nothing written into the file
    }

    const std::string rental = inFile("SO_S05.MDB");
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, rental);
    {
        auto db = dao::Database::open(rental);
        for (auto [n, place] : {std::pair{"R3", "港区1"}, std::pair{"R1", "港区1"}, std::pair{"R2", "港区1"},
                                std::pair{"S", "港区2"}, std::pair{"T", ""}, std::pair{"U", ""}})
            db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２, 所在地番) VALUES (?, 1, ?)", {n, place});
    }
    KAN_JireiIchiran::pu_ReDisp_Ini(rental, "賃貸", 0);
    KAN_JireiIchiran::ZpfSetupSpd(form.list, "賃貸");
    KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(form.list);
    // Three cases at one place are all listed, in key order although R3 was written first. S is
    // alone at its place, and the empty places of T and U do not count as equal.
    EXPECT_EQ(listed(form.list), (std::vector<std::string>{"R1-1", "R2-1", "R3-1"}));

    const std::string cards = inFile("SO_K02.MDB");
    Sou_jirei::CreateK02Database(cards);
    {
        auto db = dao::Database::open(cards);
        for (auto [n, place] : {std::pair{"P", "緑町"}, std::pair{"Q", "緑町"}, std::pair{"Q2", "ミドリ町"}})
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES (?, 1)", {n});
        // For the cards the location is text value 61. The comparison is by spelling: ミドリ町 reads
        // like 緑町 but is another place.
        for (auto [n, place] : {std::pair{"P", "緑町"}, std::pair{"Q", "緑町"}, std::pair{"Q2", "ミドリ町"}})
            text(db, n, 1, "SO_K02_1", 61, place);
    }
    KAN_JireiIchiran::pu_ReDisp_Ini(cards, "(一般)公示地・基準地カード(工業地)", 0);
    KAN_JireiIchiran::ZpfSetupSpd(form.list, "(一般)公示地・基準地カード(工業地)");
    KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(form.list);
    EXPECT_EQ(listed(form.list), (std::vector<std::string>{"P-1", "Q-1"}));

    // A kind outside the nine leaves the grid as it is.
    KAN_JireiIchiran::pu_ReDisp_Ini(inFile("SO_S01.MDB"), "(一般)純収益算定・直接法", 0);
    KAN_JireiIchiran::Jirei_Kensaku_JufukuShozai(form.list);
    // The two rows are P-1 and Q-1 from the search before, still standing.
    EXPECT_EQ(form.list.MaxRows(), 2);
}

TEST_F(ListTools, AdoptedCardsByLandClassAndRentalsThroughTheIncomeCases) {
    // SetUp already made this file, so open connections are let go before it is removed and
    // rebuilt with other land classes.
    dao::releaseIdleConnections();
    std::filesystem::remove(inFile("SO_02.MDB"));
    standardLands(inFile("SO_02.MDB"), {{"0001", 1}, {"0002", 3}, {"0003", 2}});
    reportPage(inFile("SO_07.MDB"), {{"0001", 1, 1, "P", 1}, {"0002", 19, 26, "Q", 1}, {"0003", 1, 1, "Q", 1}});
    const std::string cards = inFile("SO_K02.MDB");
    Sou_jirei::CreateK02Database(cards);
    {
        auto db = dao::Database::open(cards);
        for (const char* n : {"P", "Q"}) db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES (?, 1)", {n});
    }
    KAN_JireiIchiran::pu_ReDisp_Ini(cards, "(一般)公示地・基準地カード(工業地)", 0);
    KAN_JireiIchiran::ZpfSetupSpd(form.list, "(一般)公示地・基準地カード(工業地)");
    KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(form.list);
    // P-1 is adopted only by 0001, a land of class 1, and so drops out although it is a case of
    // the file.
    EXPECT_EQ(listed(form.list), std::vector<std::string>{"Q-1"});  // industrial lands only

    // Rental cases named by new-format direct-method cases adopted on SO_04 (registered lands).
    reportPage(inFile("SO_04.MDB"), {{"0001", 1, 1, "D'1", 1}, {"0009", 1, 1, "X", 1}});
    const std::string direct = inFile("Qv_SO_S01.MDB"), rental = inFile("SO_S05.MDB");
    Sou_jirei::CreateChokusetsuhouDatabase("SO_S01", 0, direct);
    Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, rental);
    {
        auto db = dao::Database::open(direct);
        // The names of the three rental cases stand in this row, and their numbers in 直接法２ on page
        // 2 at indexes 0, 14 and 28. Name and number pair up as R-5, R-5 and Z-7. The doubled
        // quote stores the name D'1, which the search must carry through its own queries.
        db.execute("INSERT INTO 直接法１ (管理１, 管理２, ㎡管理番号１, ㎡管理番号２, ㎡管理番号３) VALUES ('D''1', 1, 'R', 'R', 'Z')");
        db.execute("INSERT INTO 直接法１ (管理１, 管理２, ㎡管理番号１) VALUES ('X', 1, 'S')");
        value(db, "直接法２", "D'1", 1, 2, 0, 5);
        value(db, "直接法２", "D'1", 1, 2, 14, 5);   // the same rental case twice: once
        value(db, "直接法２", "D'1", 1, 2, 28, 7);   // Z-7 is not a rental case of the file
        value(db, "直接法２", "X", 1, 2, 0, 9);
        auto r = dao::Database::open(rental);
        for (auto [n, no] : {std::pair{"R", 5.0}, std::pair{"S", 9.0}})
            r.execute("INSERT INTO 賃貸事例１ (管理１, 管理２) VALUES (?, ?)", {n, no});
    }
    KAN_JireiIchiran::pu_ReDisp_Ini(rental, "賃貸", 0);
    KAN_JireiIchiran::ZpfSetupSpd(form.list, "賃貸");
    KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(form.list);
    // The way leads from the registered lands through the report SO_04 and the direct-method case
    // to the rental. S-9 exists in the file but hangs on X, adopted only by the unregistered 0009.
    EXPECT_EQ(listed(form.list), std::vector<std::string>{"R-5"});

    // The old income kinds keep no list of adoptions.
    KAN_JireiIchiran::pu_ReDisp_Ini(inFile("SO_S02.MDB"), "(一般)収益事例マスタ(間接法)", 0);
    KAN_JireiIchiran::Jirei_Kensaku_SaiyoJirei(form.list);
    // R-5 was still listed before this call, so here the grid is emptied, while the search for
    // shared locations leaves it alone for a kind it does not cover.
    EXPECT_EQ(form.list.MaxRows(), 0);
}
