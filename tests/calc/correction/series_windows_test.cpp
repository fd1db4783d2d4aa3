// The large-factory (SO_17_H) and golf-series (SO_34_H) correction windows on a file the tests write:
// their pages, survey sheets and cards, the rows values always go to, the lock rules by caller and
// mode, the target text, the golf trial price and what they keep.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/correction/SO_03_H.h"
#include "calc/correction/SO_17_H.h"
#include "calc/correction/SO_34_H.h"
#include "calc/correction/regional_correction.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "platform/forms/message_box.h"
#include "sheets/page_fixture.h"
#include "store/aux_databases.h"
#include "store/factor_items.h"
#include "store/page_values.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"

namespace fs = std::filesystem;

namespace {

class SeriesWindows : public sheet_testing::SheetFixture {
protected:
    void SetUp() override {
        SheetFixture::SetUp();
        // The comparison tables of the file itself: the table name in force is "標準".
        core::openFile().BaseDataFolder = folder();
    }

    // A format of the zone naming, by grid row: 項目名 (free rows), 標宅項目, 取引項目, 公基項目.
    struct FormatRow {
        int row;
        std::string name, survey, transaction, published;
    };
    void writeFormat(const std::string& zone, std::vector<FormatRow> rows) {
        T_sisan::You4Format f;
        f.zone = zone;
        f.name = "標準";
        f.zoneNumber = T_sisan::GetYotoNo(zone);
        f.rowCount = tables::You4Layout(T_sisan::GetYotoNo(zone)).rows;
        for (const auto& r : rows) f.rows[r.row] = {"", "", r.name, r.survey, r.transaction, r.published, 0};
        T_sisan::WriteYou4Format(T_sisan::You4Path(), f);
    }

    // A card (主テーブル row and values) in a card database of the file.
    void putCard(const std::string& file, const std::string& form, const std::string& name, double number,
                 std::map<int, double> numbers, std::map<int, std::string> texts) {
        const std::string path = folder() + "/" + file;
        if (!fs::exists(path)) {
            // The card store's three tables, as far as the windows read them.
            dao::Database db = dao::Database::create(path);
            db.execute("CREATE TABLE 主テーブル (管理名 TEXT, 管理番号 DOUBLE)");
            for (const char* t : {"実数テーブル", "文字テーブル"})
                db.execute(std::string("CREATE TABLE ") + t + " (管理名 TEXT, 管理番号 DOUBLE, フォーム名 TEXT, コントロール番号 DOUBLE, 値 " +
                           (std::string(t) == "実数テーブル" ? "DOUBLE" : "TEXT") + ")");
        }
        dao::Database db = dao::Database::open(path);
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号) VALUES (?, ?)", {name, number});
        for (auto& [n, v] : numbers)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                       {name, number, form, double(n), v});
        for (auto& [n, v] : texts)
            db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?,?,?,?,?)",
                       {name, number, form, double(n), v});
    }
    void putValues(const std::string& page, const std::string& land, std::map<std::pair<int, int>, double> numbers,
                   std::map<int, std::string> texts) {
        putHead(page, land);
        for (auto& [k, v] : numbers) putRow(page, "実数テーブル", land, k.first, k.second, v);
        for (auto& [n, v] : texts) putRow(page, "文字テーブル", land, 1, n, v);
    }

    void closeWith(SO_03_H& w, int answer) {
        ui.answerMsgBox("地域格差を評価書へ代入しますか？", answer);
        w.SSActiveToolBars1.run("ID_戻る");
    }
};

// The large-factory file: case a on SO_17, the 公示 point on SO_21, their cards, the survey sheet.
class LargeFactory : public SeriesWindows {
protected:
    void SetUp() override {
        SeriesWindows::SetUp();
        addLand(1, "大-1", 4);
        writeFormat("大規模工場用地", {{3, "", "道路の幅員", "道路の幅員", ""},
                                      {5, "", "", "", "道路の幅員"},       // a point's width still goes to row 3
                                      {18, "", "最寄り駅の接近性", "最寄り駅の接近性", ""},
                                      {26, "交通その他", "", "交通その他1", ""},
                                      {42, "規模２", "規模（標準的な土地のもの）", "規模", "規模"},  // sizes go to row 41
                                      {44, "岸壁", "", "関連産業との接近性", "公共岸壁距離"}});
        putValues("SO_H4", "大-1", {{{1, 2}, 25.0}, {{1, 3}, 1.2}, {{2, 1}, 1.0}, {{1, 11}, 150000.0}, {{1, 22}, 35.5}}, {});
        putValues("SO_17", "大-1", {{{1, 1}, 1.0}, {{1, 5}, 100000.0}, {{1, 10}, 96000.0}, {{1, 62}, 100000.0}},
                  {{1, "大工"}, {2, "千葉県市原市"}});
        putValues("SO_21", "大-1", {{{1, 1}, 7.0}, {{1, 4}, 200000.0}}, {{1, "公示"}});
        putCard("SO_T02.MDB", "SO_T02_1", "大工", 1, {{13, 12.0}, {17, 3.0}, {35, 2.5}, {43, 80000.0}, {0, 3.0}, {76, 55000.0}},
                {{24, "㎞"}, {39, "工業団地"}, {42, "km"}, {25, "km"}});
        putCard("SO_K03.MDB", "SO_K03_1", "公示", 7, {{13, 16.0}, {20, 120000.0}, {3, 4.0}, {36, 35.1}}, {{61, "市原市五井"}, {25, "五井"}});
    }
};

}  // namespace

TEST_F(LargeFactory, SourcesFillTheirRowsAndTheLandKindIsAlwaysLargeFactory) {
    SO_17_H w;
    w.Load();
    w.Prepare("SO_17", "大-1", 0);
    auto& g = w.grid();
    EXPECT_EQ(&g, &w.vaSpread2[4]);
    EXPECT_EQ(w.caption(), "地域要因一覧補正入力（大規模） － 大規模工場用地 ［大-1］");
    EXPECT_EQ(w.lblTakuKubun.caption(), "大規模工場用地");
    EXPECT_EQ(w.ImNumber1[20].value(), 35.5);
    struct Cell {
        int col, row;
        const char* text;
    } cells[] = {
        {3, 3, "25.0"},  {3, 18, "1200"},  {3, 41, "150000.00"},  // survey sheet: km in metres, size in row 41
        {4, 3, "12.0"},  {4, 18, "3000"},  {4, 41, "80000.00"},   // the case's card
        {4, 26, "工業団地2.5km"}, {4, 44, "3000"},                 // name, distance and unit joined; ㎞ on 関連産業
        {19, 3, "16.0"}, {19, 41, "120000.00"}, {19, 44, "4"},     // the point: width to row 3, 公共岸壁距離 never converted
    };
    for (const auto& c : cells) EXPECT_EQ(g.GetText(c.col, c.row), c.text) << c.col << "," << c.row;
    EXPECT_EQ(g.GetText(19, 5), "");
    EXPECT_EQ(w.vaSpread1.GetText(15, 1), "55000");
    EXPECT_EQ(w.vaSpread1.GetText(4, 6), "市原市五井");
    EXPECT_EQ(w.vaSpread1.GetText(17, 6), "35.1");
    // From the sales page in card mode: both read-only; the points' columns locked, the panel shown.
    EXPECT_TRUE(g.cellLong(4, 3, forms::CellProp::Lock));
    EXPECT_TRUE(w.picKakaku.visible());
    EXPECT_TRUE(w.SSActiveToolBars1.toolEnabled("ID_全クリア"));
    closeWith(w, forms::vbNo);
    w.Unload();

    // A land of another kind still opens as large factory land; only its sheet's position is not read.
    addLand(2, "住-9", 1);
    putValues("SO_H4", "住-9", {{{1, 2}, 9.0}, {{1, 22}, 36.0}}, {});
    SO_17_H other;
    other.Load();
    other.Prepare("SO_17", "住-9", 0);
    EXPECT_EQ(other.lblTakuKubun.caption(), "大規模工場用地");
    EXPECT_EQ(other.grid().GetText(3, 3), "9.0");
    EXPECT_EQ(other.ImNumber1[20].value(), 0);
    other.Unload();
}

TEST_F(LargeFactory, LockRulesFollowTheCallerAndTheMode) {
    core::fileSettings().Set01Options[43] = 1;  // manual mode
    struct Case {
        const char* caller;
        bool caseLocked, pointLocked;
    } cases[] = {{"SO_17", false, true}, {"SO_21", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caller);
        SO_17_H w;
        w.Load();
        w.Prepare(c.caller, "大-1", std::string(c.caller) == "SO_21" ? 7 : 0);
        auto& g = w.grid();
        EXPECT_EQ(bool(g.cellLong(4, 3, forms::CellProp::Lock)), c.caseLocked);
        EXPECT_EQ(bool(g.cellLong(19, 3, forms::CellProp::Lock)), c.pointLocked);
        EXPECT_EQ(w.picKakaku.visible(), !c.caseLocked);
        EXPECT_EQ(w.SSActiveToolBars1.toolEnabled("ID_全再読込"), !c.caseLocked);
        if (c.caseLocked) {
            EXPECT_EQ(g.ActiveCol(), 22);  // jumped to the 基準 block
            g.setActiveCell(4, 3);
            ui.answerMsgBox("有効な列が選択されていません。", forms::vbOK);
            w.SSActiveToolBars1.run("ID_クリア");
            EXPECT_EQ(g.GetText(4, 3), "12.0");
        }
        closeWith(w, forms::vbNo);
        w.Unload();
    }
    EXPECT_TRUE(ui.pending().empty());
    // Manual mode keeps the typed contents under the series' own case kinds.
    dao::Database db = dao::Database::open(folder() + "/SO_HOSEI.MDB");
    for (const char* kind : {"SO_02", "SO_T02", "SO_K03"}) {
        auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM 主テーブル WHERE 事例種類 = ?", {std::string(kind)});
        EXPECT_GT(rs["n"].value().toDouble(), 0) << kind;
    }
}

TEST_F(LargeFactory, TargetGoesToTheEnvironmentSubtotalRowAndTheGridIsKeptInItsPage) {
    SO_17_H w;
    w.Load();
    w.Prepare("SO_17", "大-1", 0);
    auto& g = w.grid();
    // 確定率 subtotals 5.0 (街路, row 16) and -3.0 (交通接近, row 32); the case is at 96 % of 比準価格.
    g.typeCell(5, 3, "5.0");
    g.typeCell(5, 17, "-3.0");
    EXPECT_EQ(g.GetText(5, 16), "5.0");
    EXPECT_EQ(g.GetText(5, 32), "-3.0");
    EXPECT_EQ(g.GetText(4, 48), "目標= -5.7");
    closeWith(w, forms::vbYes);
    EXPECT_TRUE(w.Answer());
    EXPECT_EQ(w.vaSpread1.GetText(11, 1), "102");  // 和: 100 + 5 - 3
    w.Unload();
    // The grid lives in SO_17.MDB under SS番号 4 and comes back on reopening.
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_17"));
        auto rs = db.openRecordset("SELECT 値 FROM SS実数テーブル WHERE 標準地番号 = '大-1' AND 頁番号 = 2 AND SS番号 = 4 "
                                   "AND 行番号 = 3 AND 列番号 = 5");
        ASSERT_FALSE(rs.Eof());
        EXPECT_EQ(rs["値"].value().toDouble(), 5.0);
    }
    SO_17_H again;
    again.Load();
    again.Prepare("SO_17", "大-1", 0);
    EXPECT_EQ(again.grid().GetText(5, 17), "-3.0");
    again.Unload();
}

// Another program deletes the land (標準地登録 → 標準地削除) while its correction window is open:
// closing says so, keeps nothing of the grid under the land and hands nothing back to the page.
TEST_F(LargeFactory, ALandDeletedMeanwhileKeepsNothingAndGivesThePageNothing) {
    SO_17_H w;
    w.Load();
    w.Prepare("SO_17", "大-1", 0);
    w.grid().typeCell(5, 3, "5.0");
    {
        dao::Database db = dao::Database::open(SOU_SOUZO::RegistryPath());
        db.execute("DELETE FROM 主テーブル WHERE 標準地番号 = '大-1'");
        dao::Database page = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_17"));
        for (const char* t : {"主テーブル", "実数テーブル", "文字テーブル", "SS実数テーブル", "SS文字テーブル"})
            page.execute(std::string("DELETE FROM ") + t + " WHERE 標準地番号 = '大-1'");
    }
    dao::releaseIdleConnections();
    ui.answerMsgBox("標準地「大-1」は標準地登録にありません（他のプログラムで削除された可能性があります）。", forms::vbOK);
    w.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
    EXPECT_FALSE(w.Answer()) << "nothing goes back to the page";
    EXPECT_EQ(w.grid().GetText(5, 3), "5.0") << "the window shows what it showed";
    w.Unload();
    dao::Database page = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_17"));
    for (const char* t : {"主テーブル", "SS実数テーブル", "SS文字テーブル"})
        EXPECT_TRUE(page.openRecordset(std::string("SELECT * FROM ") + t + " WHERE 標準地番号 = '大-1'").Eof()) << t;
    EXPECT_TRUE(ui.pending().empty()) << ui.lastMessage();
}

namespace {

class Golf : public SeriesWindows {
protected:
    void SetUp() override {
        SeriesWindows::SetUp();
        addLand(1, "ゴ-1", 6);
        addLand(2, "見-1", 5);
        for (const char* zone : {"ゴルフ場", "宅地見込地"})
            writeFormat(zone, {{3, "", "道路の幅員", "道路の幅員", "道路の幅員"},
                               {15, "", "最寄り駅の接近性", "最寄り駅の接近性", ""},
                               {19, "", "高速道路Ｉ．Ｃへの接近性", "", ""},
                               {20, "Ｉ．Ｃ他", "交通その他距離", "", ""},
                               {21, "交通その他", "", "交通その他1と距離", "交通その他1と距離"},
                               {37, "規模２", "", "規模", "規模"}});
        for (const char* land : {"ゴ-1", "見-1"}) {
            putValues("SO_H5", land, {{{1, 2}, 6.0}, {{1, 5}, 3.0}, {{2, 5}, 1.0}, {{1, 20}, 35.2}}, {});
            // Case a: 1,000,000 × 100/100 × 98.5/100 × 100/105 × 100/90 (建付減価 0 counts as 1).
            putValues("SO_34", land,
                      {{{1, 1}, 1.0}, {{1, 5}, 1000000.0}, {{1, 6}, 100.0}, {{1, 7}, 98.5}, {{1, 9}, 105.0},
                       {{1, 10}, 90.0}, {{1, 36}, 900000.0}, {{1, 35}, 950000.0}, {{3, 0}, 1.0}, {{3, 2}, 1.0}},
                      {{1, "ゴルフ"}, {4, ""}});
            putValues("SO_37", land, {{{1, 26}, 3.0}, {{1, 29}, 500000.0}}, {{19, "基準"}});
        }
        putCard("SO_T03.MDB", "SO_T03_1", "ゴルフ", 1, {{13, 8.0}, {17, 1.2}, {20, 500000.0}, {35, 0.0}}, {{24, "ｋｍ"}, {32, "駅"}});
        putCard("SO_K04.MDB", "SO_K04_1", "基準", 3, {{13, 5.0}, {35, 300.0}, {20, 250000.0}}, {{32, "ＩＣ"}, {21, "m"}});
    }
};

}  // namespace

TEST_F(Golf, BothKindsShareTheGridAndTakeTheirOwnZoneAndCaption) {
    struct Kind {
        const char* land;
        const char* name;
    } kinds[] = {{"ゴ-1", "ゴルフ場"}, {"見-1", "宅地見込地"}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.land);
        SO_34_H w;
        w.Load();
        w.Prepare("SO_34", k.land, 0);
        auto& g = w.grid();
        EXPECT_EQ(&g, &w.vaSpread2[6]);
        EXPECT_EQ(w.caption(), std::string("地域要因一覧補正入力（ゴルフ場） － ") + k.name + " ［" + k.land + "］");
        EXPECT_EQ(w.lblTakuKubun.caption(), k.name);
        EXPECT_EQ(KELMAR::FactorItemTable().use, k.name);
        EXPECT_EQ(g.GetText(3, 3), "6.0");
        EXPECT_EQ(g.GetText(3, 19), "3000");  // Ｉ．Ｃ in km …
        EXPECT_EQ(g.GetText(3, 20), "3000");  // … and the same value as the other distance
        EXPECT_EQ(g.GetText(4, 15), "1200");  // ｋｍ on the card
        EXPECT_EQ(g.GetText(4, 21), "駅");    // no distance: the name alone
        EXPECT_EQ(g.GetText(4, 36), "500000.00");
        EXPECT_EQ(g.GetText(22, 21), "ＩＣ300m");
        EXPECT_EQ(g.GetText(22, 36), "250000.00");
        // Blocks ニ and ホ stay hidden whatever the table name; a-c and the points show their 比準格差.
        for (int c = 13; c <= 18; ++c) EXPECT_TRUE(g.colHidden(c)) << c;
        EXPECT_FALSE(g.colHidden(6));
        EXPECT_EQ(w.Label1[7].caption(), "評価書重視ac平均");
        EXPECT_EQ(w.vaSpread1.GetText(0, 4), "ｄ");
        for (int c = 1; c <= calc::kSumCols; ++c) EXPECT_EQ(w.vaSpread1.GetText(c, 5), "") << c;  // never a case
        closeWith(w, forms::vbNo);
        w.Unload();
    }
}

TEST_F(Golf, CaseTrialPricesComeFromTheTradePrice) {
    struct Rounding {
        int slot13;
        const char* trial;
    } roundings[] = {{0, "1040000"}, {1, "1042328"}};
    for (const auto& r : roundings) {
        core::fileSettings().Set01Options[13] = r.slot13;
        SO_34_H w;
        w.Load();
        w.Prepare("SO_34", "ゴ-1", 0);
        w.grid().typeCell(5, 3, "-10.0");  // 地域要因 90 under 和
        EXPECT_EQ(w.vaSpread1.GetText(13, 1), r.trial);
        closeWith(w, forms::vbNo);
        w.Unload();
    }
}

TEST_F(Golf, FromTheStandardisationPageTheCasesAreLockedEvenInManualMode) {
    core::fileSettings().Set01Options[43] = 1;
    SO_34_H w;
    w.Load();
    w.Prepare("SO_37", "ゴ-1", 6);
    auto& g = w.grid();
    EXPECT_EQ(g.ActiveCol(), 19);
    EXPECT_TRUE(g.cellLong(4, 3, forms::CellProp::Lock));
    EXPECT_FALSE(g.cellLong(22, 3, forms::CellProp::Lock));
    EXPECT_FALSE(w.picKakaku.visible());
    EXPECT_FALSE(w.SSActiveToolBars1.toolEnabled("ID_一括比準格差複写"));
    closeWith(w, forms::vbNo);
    w.Unload();
    // Kept in SO_34.MDB under SS番号 6.
    dao::Database db = dao::Database::open(SOU_SOUZO::PageDatabasePath("SO_34"));
    auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM SS文字テーブル WHERE 標準地番号 = 'ゴ-1' AND SS番号 = 6");
    EXPECT_GT(rs["n"].value().toDouble(), 0);
}

TEST_F(Golf, WithNoTableNameTheItemTableIsTheZonesOwnAndTheRatioColumnsHide) {
    core::openFile().BaseDataFolder = dir.file("Kihon");  // another set: no name in force
    KELMAR::LoadFactorItems("住宅地", "標準", "");         // the table of a land shown before
    SO_34_H w;
    w.Load();
    w.Prepare("SO_34", "ゴ-1", 0);
    EXPECT_EQ(w.lblHijunName.caption(), "");
    EXPECT_EQ(KELMAR::FactorItemTable().use, "ゴルフ場");
    EXPECT_EQ(KELMAR::FactorItemTable().formatName, "");
    for (int c : {6, 9, 12, 21, 24}) EXPECT_TRUE(w.grid().colHidden(c)) << c;
    EXPECT_FALSE(w.grid().colHidden(4));
    closeWith(w, forms::vbNo);
    w.Unload();
}

// A 格差 cell takes a difference from the standard land (+3), not an index (103): the window says so
// beside the grid, and a differential of -100 or less, or 100 or more, is kept only when confirmed.
TEST_F(LargeFactory, AnIndexTypedAsADifferentialIsQuestioned) {
    SO_17_H w;
    w.Load();
    w.Prepare("SO_17", "大-1", 0);
    EXPECT_NE(w.lblKakusaUnit.caption().find("指数（102 など）ではありません"), std::string::npos);
    auto& g = w.grid();
    // Case b has no trial price: its grades are locked and look it; case a's are open and white.
    EXPECT_TRUE(g.cellLong(8, 3, forms::CellProp::Lock));
    EXPECT_NE(g.cellLong(8, 3, forms::CellProp::BackColor), g.cellLong(5, 3, forms::CellProp::BackColor));
    EXPECT_FALSE(g.cellLong(5, 3, forms::CellProp::Lock));
    struct Case {
        const char* typed;
        int answer;  // 0: no question
        const char* kept;
    } cases[] = {{"99.9", 0, "99.9"},  {"103", forms::vbNo, ""},     {"103", forms::vbYes, "103"},
                 {"-99.9", 0, "-99.9"}, {"-100", forms::vbNo, ""}, {"-100", forms::vbYes, "-100"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.answer) ui.answerMsgBox(std::string("格差に「") + c.typed, c.answer);
        g.typeCell(5, 3, c.typed);
        EXPECT_EQ(g.GetText(5, 3), c.kept);
        EXPECT_TRUE(ui.pending().empty());
    }
    closeWith(w, forms::vbNo);
    w.Unload();
}

// Differentials are typed as figures: the factor grid closes the input method whenever it takes the
// focus, and gives the context back when the window unloads.
TEST_F(LargeFactory, TheFactorGridTakesTheFocusWithTheInputMethodClosed) {
    SO_17_H w;
    w.Load();
    w.Prepare("SO_17", "大-1", 0);
    w.Show();
    auto& g = w.grid();
    g.setImeOpen(true);
    g.setFocus();
    EXPECT_FALSE(g.imeOpen());
    closeWith(w, forms::vbNo);
    w.Unload();
}

// What the general window shows for the standard land's survey-sheet values: distances in metres when
// the sheet's unit box (page 2) says kilometres, widths with one decimal, sizes with two.
TEST(StandardLandSources, SurveyValuesAsTheWindowShowsThem) {
    struct Case {
        const char* what;
        int kind;  // 1 住宅地 (SO_H1), 3 工業地 (SO_H3)
        const char* item;
        std::vector<std::pair<store::ValueKey, double>> values;
        const char* shown;
    } cases[] = {
        {"station 1.2 in km", 1, "最寄り駅の接近性", {{{1, 3}, 1.2}, {{2, 1}, 1}}, "1200"},
        {"station 1.2, unit box 0", 1, "最寄り駅の接近性", {{{1, 3}, 1.2}, {{2, 1}, 0}}, "1.2"},
        {"station 1.2, no unit stored", 1, "最寄り駅の接近性", {{{1, 3}, 1.2}}, "1.2"},
        {"airport straight line takes unit 19", 3, "空港への接近性直線", {{{1, 20}, 2}, {{2, 19}, 1}}, "2000"},
        {"trunk road straight line takes unit 17, not 19", 3, "幹線道路への接近性直線", {{{1, 19}, 2}, {{2, 19}, 1}}, "2"},
        {"road width 6", 1, "道路の幅員", {{{1, 2}, 6}}, "6.0"},
        {"road width absent", 1, "道路の幅員", {}, "0.0"},
        {"size 165.3", 1, "規模（標準的な土地のもの）", {{{1, 9}, 165.3}}, "165.30"},
        {"size of 工業地 from 実数 11", 3, "規模（標準的な土地のもの）", {{{1, 11}, 990}, {{1, 9}, 1}}, "990.00"},
    };
    for (const Case& c : cases) {
        store::PageValues v;
        for (auto [k, x] : c.values) v.numbers[k] = x;
        EXPECT_EQ(SO_03_H::SurveyCellText(v, c.item, c.kind), c.shown) << c.what;
    }
    EXPECT_FALSE(SO_03_H::IsSurveyItem("最寄商店街への接近性", 2)) << "an item of another land use";
    store::PageValues v;
    v.numbers[{1, 5}] = 3;
    EXPECT_EQ(SO_03_H::SurveyCellText(v, "商業中心への接近性", 3), "") << "recognised on 工業地, nothing written";
}
