// The price list of appraised standard lands: every land a row, ticks by kind, the imports from the
// report pages, the provisional reports and the survey sheets, the indexes, and its store.
#include <gtest/gtest.h>

#include "core/base/settings.h"
#include "tax_documents_fixture.h"

using namespace opinion_testing;

namespace {

class PriceList : public TaxDocumentFixture {
protected:
    void SetUp() override {
        TaxDocumentFixture::SetUp();
        thirtyLands();
    }
    std::string cell(opinion::SO_OPT_03& w, const std::string& land, int col) {
        return w.list().GetText(col, rowOf(w.list(), 4, land));
    }
};

TEST_F(PriceList, TicksByKindAndTheSurveySheetTexts) {
    // The survey sheet of a residential land and of a golf course.
    {
        dao::Database db = page("SO_02");
        store::PageValues v;
        v.numbers[{1, 1}] = 165.3;
        store::saveLandValues(db, "世田谷1-1", v);
    }
    pageValues("SO_H1", "世田谷1-1", {{2, 6}, {3, 800}, {6, 50}, {7, 100}},
               {{6, "市道"}, {17, "有"}, {18, "有"}, {19, "有"}, {10, "東西"}, {11, "中央"}, {27, "市街化区域"}, {28, "１低専"}, {29, "準防火地域"}},
               {{{2, 1}, 0}});
    pageValues("SO_H1", "世田谷1-2", {{2, 4.5}, {4, 30}}, {{6, "市道"}, {17, "有"}, {18, "有"}, {19, "無"}, {12, "市役所前"}, {27, "市街化調整"}, {28, "無"}},
               {{{2, 3}, 0}});
    pageValues("SO_H5", "世田谷6-1", {{2, 12}, {3, 1.2}}, {{6, "県道"}, {14, "無"}, {15, "無"}, {16, "無"}, {10, "中央"}}, {{{2, 1}, 1}});
    auto& w = priceList();
    auto& g = w.list();
    EXPECT_EQ(g.MaxRows(), 30);
    w.SSActiveToolBars1.run("ID_全ON");
    w.SSActiveToolBars1.run("ID_宅地ON");
    int ticked = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) ticked += g.GetText(1, r) == "1";
    EXPECT_EQ(ticked, 15);
    EXPECT_EQ(cell(w, "世田谷4-1", 1), "0");
    w.SSActiveToolBars1.run("ID_ゴルフON");
    EXPECT_EQ(cell(w, "世田谷5-2", 1), "1");
    EXPECT_EQ(cell(w, "世田谷1-1", 1), "0");
    g.SetText(1, rowOf(g, 4, "世田谷1-1"), "1");
    g.SetText(1, rowOf(g, 4, "世田谷1-2"), "1");
    ui.answerMsgBox("標準宅地調書(対象地の画地条件)より", forms::vbOK);
    w.SSActiveToolBars1.run("ID_標準宅地調書(対象地の画地条件)より読込");
    EXPECT_EQ(cell(w, "世田谷1-1", 16), "165.30");
    EXPECT_EQ(cell(w, "世田谷1-1", 20), "6ｍ市道");
    EXPECT_EQ(cell(w, "世田谷1-1", 21), "水道、ガス、下水");
    EXPECT_EQ(cell(w, "世田谷1-1", 22), "東西線中央駅 800ｍ");
    EXPECT_EQ(cell(w, "世田谷1-1", 23), "１低専 (50,100) 準防");
    EXPECT_EQ(cell(w, "世田谷1-2", 20), "4.5ｍ市道");
    EXPECT_EQ(cell(w, "世田谷1-2", 21), "水道、下水");
    EXPECT_EQ(cell(w, "世田谷1-2", 22), "市役所前バス停 近接");
    EXPECT_EQ(cell(w, "世田谷1-2", 23), "｢調区｣  ");  // "無" and no ratios
    EXPECT_EQ(cell(w, "世田谷6-1", 22), "中央駅 1.2㎞");
    EXPECT_EQ(cell(w, "世田谷6-1", 21), "  － ");
    // 地積複写: the area into the ※1 column of the ticked rows.
    ui.answerMsgBox("地積等※1欄に複写", forms::vbYes);
    w.SSActiveToolBars1.run("ID_地積複写");
    EXPECT_EQ(cell(w, "世田谷1-1", 31), "165.30");
    w.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(PriceList, PricesIndexesAndTheStore) {
    pageValues("SO_06", "世田谷1-1", {{1, 213300}});
    pageValues("SO_16", "世田谷1-1", {{8, 60}});
    pageValues("SO_20", "世田谷4-1", {{1, 45678}});
    pageValues("SO_25", "世田谷4-2", {{2, 40}});
    pageValues("SO_06", "世田谷1-2", {{1, 123456}});
    pageValues("SO_06", "世田谷2-1", {{1, 8640}});
    pageValues("SO_06", "世田谷1-4", {{1, 0}});
    auto& w = priceList();
    auto& g = w.list();
    auto& ref = w.reference();
    g.SetText(8, rowOf(g, 4, "世田谷1-4"), "99.9");
    EXPECT_EQ(ref.GetText(2, 1), "(参考)");
    ref.SetText(8, 1, "250.0");
    ref.SetText(9, 1, "200.0");
    w.Keisan_Color();
    w.SSActiveToolBars1.run("ID_全ON");
    ui.answerMsgBox("評価書より印のついている宅地の土地価格を取り込みますか？", forms::vbYes);
    w.SSActiveToolBars1.run("ID_評価書より土地価格取込");
    EXPECT_EQ(cell(w, "世田谷1-1", 8), "213.3");
    EXPECT_EQ(cell(w, "世田谷1-1", 15), "60.0");
    EXPECT_EQ(cell(w, "世田谷4-1", 8), "45.7");
    EXPECT_EQ(cell(w, "世田谷4-2", 15), "40.0");
    EXPECT_EQ(cell(w, "世田谷1-2", 8), "123.5");
    EXPECT_EQ(cell(w, "世田谷2-1", 8), "8.6");
    EXPECT_EQ(cell(w, "世田谷1-4", 8), "") << "a stored 標準価格 of 0 empties the cell";
    // Indexes against the reference line by the digits chosen.
    const int r = rowOf(g, 4, "世田谷1-1");
    struct {
        int option;
        const char* want;
    } cases[] = {{1, "85.32"}, {2, "85.3"}, {0, "85"}};
    for (const auto& c : cases) {
        w.Option5[c.option].setValue(true);
        w.ApplyIndexFormat();
        w.KEISAN(0, r);
        EXPECT_DOUBLE_EQ(w.num(0, 11, r), std::stod(c.want)) << c.option;
    }
    // The change against last year: ± and ％.
    g.SetText(9, r, "100.0");
    g.SetText(8, r, "95.0");
    w.KEISAN(0, r);
    EXPECT_DOUBLE_EQ(w.num(0, 10, r), -5.0);
    w.Option3[0].setValue(true);
    g.SetText(8, r, "120.0");
    w.KEISAN(0, r);
    EXPECT_DOUBLE_EQ(w.num(0, 10, r), 120.0);
    // A ratio its row works out takes no typing (the figure would be replaced as the row is left);
    // without last year's price the change is the user's to type.
    EXPECT_FALSE(g.typeCell(10, r, "12"));
    EXPECT_FALSE(g.takesEntry(10, r));
    EXPECT_DOUBLE_EQ(w.num(0, 10, r), 120.0);
    const int other = rowOf(g, 4, "世田谷1-4");
    w.KEISAN(0, other);
    EXPECT_TRUE(g.typeCell(10, other, "12"));
    EXPECT_DOUBLE_EQ(w.num(0, 10, other), 12.0);
    // 本年を前年に複写 copies every row.
    ui.answerMsgBox("本年の価格と指数を、前年に複写しても良いですか？", forms::vbYes);
    w.SSActiveToolBars1.run("ID_本年を前年に複写");
    EXPECT_EQ(cell(w, "世田谷1-1", 9), "120.0");
    // Equal prices under ±: 0 comes back as 0.
    w.Option3[1].setValue(true);
    w.KEISAN(0, r);
    EXPECT_EQ(cell(w, "世田谷1-1", 10), "0.0");
    g.SetText(30, r, "概ね妥当");
    w.ImText1[0].setText("世田谷");
    w.Option1[1].setValue(true);
    w.SSActiveToolBars1.run("ID_戻る");
    auto& again = priceList();
    EXPECT_EQ(cell(again, "世田谷1-1", 8), "120.0");
    EXPECT_EQ(cell(again, "世田谷1-1", 10), "0.0");
    EXPECT_EQ(cell(again, "世田谷1-1", 30), "概ね妥当");
    EXPECT_EQ(cell(again, "世田谷1-1", 1), "1");
    EXPECT_EQ(again.reference().GetText(8, 1), "250.0");
    EXPECT_EQ(again.ImText1[0].text(), "世田谷");
    EXPECT_TRUE(again.Option1[1].value());
    EXPECT_TRUE(again.Option3[1].value());
    again.SSActiveToolBars1.run("ID_戻る");
    // SO_08 reads columns 8 to 10 by land.
    EXPECT_EQ(pageNumber("SO_OPT_03", "世田谷1-1", 8), 120.0);
}

// The stored cells come back by their land whatever their order in the file: the registry's own
// columns stay the registry's, an empty or zero cell changes nothing (the reference row keeps its
// fixed 100s), and cells of a land no longer registered or of another page are passed over.
TEST_F(PriceList, TheStoredCellsComeBackByTheirLand) {
    {
        dao::Database db = SOU_SOUZO::CreateDocumentDatabase("SO_OPT_03", path("SO_OPT_03.MDB"));
        const auto number = [&](const char* land, double page, int col, dao::Variant v) {
            db.execute("INSERT INTO 実数テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?)",
                       {dao::Variant(land), dao::Variant(page), dao::Variant(double(col)), v});
        };
        const auto text = [&](const char* land, double page, int col, dao::Variant v) {
            db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?)",
                       {dao::Variant(land), dao::Variant(page), dao::Variant(double(col)), v});
        };
        // Lands in turn, cell after cell, as no save writes them.
        number("世田谷1-1", 1, 8, 213.3);
        number("世田谷2-2", 1, 8, 99.5);
        number("世田谷1-1", 1, 9, 200.0);
        number("世田谷2-2", 1, 13, 0.0);
        number("世田谷1-1", 1, 24, 4.0);     // the registry's kind stays
        number("世田谷1-1", 1, 36, 77.0);    // and its number
        number("消えた土地", 1, 8, 500.0);   // no longer registered
        number("世田谷1-1", 3, 8, 1.0);      // no such page
        number("最高標準宅地", 2, 8, 250.0);
        number("最高標準宅地", 2, 11, 0.0);  // the fixed 100 stays
        number("最高標準宅地", 1, 8, 9.0);   // the reference key on the list's page
        text("世田谷2-2", 1, 30, "概ね妥当");
        text("世田谷1-1", 1, 5, "書き換えられた所在");  // the registry's location stays
        text("世田谷1-1", 1, 30, "");
        text("世田谷2-2", 1, 18, dao::Variant(dao::Null));
        text("世田谷1-1", 1, 7, "Ａ地区");
        text("世田谷2-2", 1, 8, "123");  // a text in a number column is not a number
        text("最高標準宅地", 2, 2, "書き換え");  // the reference row's fixed texts stay
        text("最高標準宅地", 2, 5, "最高地の所在");
    }
    auto& w = priceList();
    auto& g = w.list();
    const int a = rowOf(g, 4, "世田谷1-1"), b = rowOf(g, 4, "世田谷2-2");
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_EQ(g.GetText(8, a), "213.3");
    EXPECT_EQ(g.GetText(9, a), "200.0");
    EXPECT_EQ(g.GetText(10, a), "0.0");  // both prices and no change stored: 0
    EXPECT_EQ(g.GetText(8, b), "99.5");
    EXPECT_EQ(g.GetText(13, b), "");
    EXPECT_EQ(g.GetText(24, a), "1");
    EXPECT_NE(g.GetText(36, a), "77");
    EXPECT_EQ(g.GetText(5, a).find("書き換え"), std::string::npos);
    EXPECT_EQ(g.GetText(30, a), "");
    EXPECT_EQ(g.GetText(30, b), "概ね妥当");
    EXPECT_EQ(g.GetText(18, b), "");
    EXPECT_EQ(g.GetText(7, a), "Ａ地区");
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (r != a && r != b) EXPECT_EQ(g.GetText(8, r), "") << g.GetText(4, r);
    auto& ref = w.reference();
    EXPECT_EQ(ref.GetText(8, 1), "250.0");
    EXPECT_EQ(ref.GetText(11, 1), "100.0");
    EXPECT_EQ(ref.GetText(2, 1), "(参考)");
    EXPECT_EQ(ref.GetText(5, 1), "最高地の所在");
    w.SkipSaveOnUnload = true;
    w.Unload();
}

// Whatever a stored cell holds that shows in a cell comes back: negative figures, a text of blanks,
// a figure kept in a text column, the reference row's own columns where the list has the registry's;
// the registry's columns of the list stay the registry's.
TEST_F(PriceList, EveryStoredValueThatFillsACellComesBack) {
    struct Case {
        const char* land;
        double page;
        int col;
        bool number;
        dao::Variant stored;
        const char* shown;  // in the list (頁番号 1) or the reference row (頁番号 2)
    };
    const Case cases[] = {
        {"世田谷1-1", 1, 8, true, dao::Variant(-5.0), "-5.0"},
        {"世田谷1-1", 1, 16, true, dao::Variant(0.01), "0.01"},
        {"世田谷1-1", 1, 30, false, dao::Variant(" "), " "},
        {"世田谷1-1", 1, 17, false, dao::Variant(12.5), "12.5"},
        {"世田谷1-1", 1, 35, false, dao::Variant("０"), "０"},
        {"最高標準宅地", 2, 24, true, dao::Variant(3.0), "3"},
        {"最高標準宅地", 2, 26, false, dao::Variant("Ａ"), "Ａ"},
        {"最高標準宅地", 2, 11, true, dao::Variant(-1.5), "-1.5"},
    };
    {
        dao::Database db = SOU_SOUZO::CreateDocumentDatabase("SO_OPT_03", path("SO_OPT_03.MDB"));
        for (const Case& c : cases)
            db.execute(std::string("INSERT INTO ") + (c.number ? "実数テーブル" : "文字テーブル") +
                           " (標準地番号, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?)",
                       {dao::Variant(c.land), dao::Variant(c.page), dao::Variant(double(c.col)), c.stored});
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('世田谷1-1', 1, 25, '（別の住居表示）')");
        db.execute("INSERT INTO 文字テーブル (標準地番号, 頁番号, 値番号, 値) VALUES ('世田谷1-1', 1, 26, 'Ｉ')");
    }
    auto& w = priceList();
    const int a = rowOf(w.list(), 4, "世田谷1-1");
    ASSERT_GT(a, 0);
    for (const Case& c : cases) {
        forms::Grid& g = c.page == 1 ? w.list() : w.reference();
        EXPECT_EQ(g.GetText(c.col, c.page == 1 ? a : 1), c.shown) << c.page << ", " << c.col;
    }
    EXPECT_EQ(w.list().GetText(25, a).find("別の"), std::string::npos);
    EXPECT_NE(w.list().GetText(26, a), "Ｉ");
    w.SkipSaveOnUnload = true;
    w.Unload();
}

TEST_F(PriceList, ProvisionalValuesComeFromTheReports) {
    auto& rep = general();
    rep.vaSpread1.SetText(4, rowOf(rep.vaSpread1, 2, "世田谷2-2"), "88.8");
    rep.vaSpread1.SetText(5, rowOf(rep.vaSpread1, 2, "世田谷2-2"), "70");
    rep.SSActiveToolBars1.run("ID_戻る");
    auto& w = priceList();
    ui.answerMsgBox("概報で入力した土地価格と借地権を、取り込んでも良いですか？", forms::vbYes);
    w.SSActiveToolBars1.run("ID_概報より土地価格を取込");
    EXPECT_EQ(cell(w, "世田谷2-2", 8), "88.8");
    EXPECT_EQ(cell(w, "世田谷2-2", 15), "70.0");
    EXPECT_EQ(cell(w, "世田谷2-1", 8), "");
    // Back to the report pages: only rows whose page row exists are updated and counted.
    pageValues("SO_06", "世田谷2-2", {{1, 1}});
    w.list().SetText(1, rowOf(w.list(), 4, "世田谷2-2"), "1");
    w.list().SetText(1, rowOf(w.list(), 4, "世田谷2-3"), "1");
    w.list().SetText(8, rowOf(w.list(), 4, "世田谷2-3"), "10.0");
    ui.answerMsgBox("標準価格へ転送しますか？", forms::vbYes);
    ui.answerMsgBox("1件のデータを更新しました！", forms::vbOK);
    w.SSActiveToolBars1.run("ID_評価書へ土地価格転送");
    EXPECT_EQ(pageNumber("SO_06", "世田谷2-2", 1), 88800);
    w.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(PriceList, ALongTextIsRefusedNotCut) {
    auto& w = priceList();
    std::string longText;
    for (int i = 0; i < 300; ++i) longText += "位";
    w.list().SetText(33, 1, longText);
    ui.answerMsgBox("255文字を超えているため保存できません。", forms::vbOK);
    ui.answerMsgBox("入力し直さない限りそのまま保存します。", forms::vbOK);  // held whole, told once
    w.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(w.isLoaded());
    EXPECT_EQ(w.list().ActiveCol(), 33);
    w.list().SetText(33, 1, longText.substr(0, 255 * 3));
    w.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(w.isLoaded());
    auto& again = priceList();
    EXPECT_EQ(again.list().GetText(33, 1), longText.substr(0, 255 * 3));
    again.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(PriceList, AFailedSaveStoresNothing) {
    auto& w = priceList();
    w.list().SetText(8, 1, "111.1");
    w.SSActiveToolBars1.run("ID_戻る");
    auto& again = priceList();
    again.list().SetText(8, 1, "222.2");
    again.list().SetText(30, 1, "text");
    {
        // The text table goes: the save fails after the number cells were written.
        dao::Database db = dao::Database::open(path("SO_OPT_03.MDB"));
        dao::LettingGo go;  // the test lays the file as it wants it
        db.execute("DROP TABLE 文字テーブル");
    }
    ui.answerMsgBox("SO_OPT_03.MDB に保存できません。", forms::vbOK);
    again.SSActiveToolBars1.run("ID_戻る");
    EXPECT_TRUE(again.isLoaded());
    {
        dao::Database db = dao::Database::open(path("SO_OPT_03.MDB"));
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = 8",
                                   {dao::Variant(again.list().GetText(4, 1))});
        ASSERT_FALSE(rs.Eof());
        EXPECT_DOUBLE_EQ(rs[0].toDouble(), 111.1);
    }
    again.SkipSaveOnUnload = true;
    again.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(PriceList, ZoningTexts) {
    using W = opinion::SO_OPT_03;
    EXPECT_EQ(W::KenpeiYoseki_Get("準工", 0, 200, 0, 0), "(200)");
    EXPECT_EQ(W::KenpeiYoseki_Get("１低専", 50, 0, 0, 0), "(50,  )");
    EXPECT_EQ(W::KenpeiYoseki_Get("1低専", 50, 0, 0, 0), "(50,  )");
    EXPECT_EQ(W::KenpeiYoseki_Get("", 0, 0, 60, 200), "(60,200)");
    EXPECT_EQ(W::KUIKI_Get("市街化調整"), "｢調区｣");
    EXPECT_EQ(W::KUIKI_Get("未線引"), "(都)");
    EXPECT_EQ(W::Yototiiki_Get("市街化区域", "２中専"), "２中専");
    EXPECT_EQ(W::Yototiiki_Get("都市計画区域外", "無 "), "都計外");
}

TEST_F(PriceList, EnterMovesAndTheEditMenu) {
    auto& w = priceList();
    auto& g = w.list();
    g.setActiveCell(3, 1);
    int key = 13;
    g.onKeyDown(key, 0);
    EXPECT_EQ(g.ActiveCol(), 7);
    g.setActiveCell(31, 1);
    key = 13;
    g.onKeyDown(key, 0);
    EXPECT_EQ(g.ActiveCol(), 2);
    EXPECT_EQ(g.ActiveRow(), 2);
    w.Option2[1].setValue(true);  // 下に移動
    g.setActiveCell(3, 2);
    key = 13;
    g.onKeyDown(key, 0);
    EXPECT_EQ(g.ActiveCol(), 3);
    EXPECT_EQ(g.ActiveRow(), 3);
    // 記憶 and 貼り付け of the edit menu, on the opinion column.
    g.SetText(30, 1, "概ね妥当");
    g.setActiveCell(30, 1);
    ui.answerPopup("ID_記憶");
    g.rightClickCell(30, 1);
    g.setActiveCell(30, 4);
    ui.answerPopup("ID_貼り付け");
    g.rightClickCell(30, 4);
    EXPECT_EQ(g.GetText(30, 4), "概ね妥当");
    ui.answerPopup("ID_クリア");
    g.rightClickCell(30, 4);
    EXPECT_EQ(g.GetText(30, 4), "");
    // The registry's columns have no menu.
    const auto shown = ui.popups().size();
    g.rightClickCell(4, 1);
    EXPECT_EQ(ui.popups().size(), shown);
    w.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(PriceList, NoLandClosesWithoutStoring) {
    fs::remove(path("SO_02.MDB"));
    page("SO_02");
    const int menus = menuShown;
    ui.answerMsgBox("対象の宅地が存在しません", forms::vbOK);
    forms::Form* f = SOU_SOUZO::OpenWindow("SO_OPT_03");
    f->Show();
    EXPECT_FALSE(f->isLoaded());
    EXPECT_EQ(menuShown, menus + 1);
    EXPECT_EQ(QvGlobal::ReadIni("SO_OPT_03", "Option4", path("Kelmar.ini")), "");
}

}  // namespace

namespace {

// The provisional report (概報) and the price list show the registry's 住居表示 in one pair of
// brackets, whether or not the box holds a pair of its own.
TEST_F(PriceList, TheResidenceStandsInOnePairOfBrackets) {
    const std::pair<const char*, const char*> cases[] = {
        {"三軒茶屋1-1", "（三軒茶屋1-1）"}, {"（住居表示未実施）", "（住居表示未実施）"},
        {"(住居表示未実施)", "（住居表示未実施）"}, {"　", ""}};
    for (const auto& [typed, shown] : cases) {
        SCOPED_TRACE(typed);
        dao::Database::open(path("SO_02.MDB"))
            .execute("UPDATE 文字テーブル SET 値 = ? WHERE 標準地番号 = '世田谷1-1' AND 頁番号 = 1 AND 値番号 = 2", {std::string(typed)});
        auto& report = general();
        EXPECT_EQ(report.vaSpread1.GetText(8, rowOf(report.vaSpread1, 2, "世田谷1-1")), shown);
        report.SSActiveToolBars1.run("ID_戻る");
        auto& list = priceList();
        EXPECT_EQ(cell(list, "世田谷1-1", 25), shown);
        list.SSActiveToolBars1.run("ID_戻る");
    }
}

}  // namespace

// The display of the change against last year (％/±) and the digits of the index, chosen by the keys
// (a button's Space or arrow, no mouse button released over it) as by the mouse: every row is worked
// out again at once, and the list stored and opened again shows the figures of the choice shown.
// Before, only a mouse button released over the choice worked the rows out; chosen by the keys the
// rows kept the figures of the other choice beside it, and were stored and printed so.
TEST_F(PriceList, AChoiceOfTheChangeOrTheIndexDigitsByTheKeysWorksEveryRowOut) {
    pageValues("SO_06", "世田谷1-1", {{1, 213300}});
    auto& w = priceList();
    auto& g = w.list();
    w.reference().SetText(8, 1, "250.0");
    w.reference().SetText(9, 1, "200.0");
    const int r = rowOf(g, 4, "世田谷1-1");
    g.SetText(9, r, "100.0");
    g.SetText(8, r, "95.0");
    w.KEISAN(0, r);
    ASSERT_DOUBLE_EQ(w.num(0, 10, r), -5.0);  // ±
    w.Option3[0].focus();
    w.Option3[0].click();  // ％
    EXPECT_DOUBLE_EQ(w.num(0, 10, r), 95.0);
    g.SetText(8, r, "213.3");
    w.KEISAN(0, r);
    ASSERT_DOUBLE_EQ(w.num(0, 11, r), 85.0);  // 小数点第1位(.0ｶｯﾄ)
    w.Option5[1].focus();
    w.Option5[1].click();  // 小数点第2位
    EXPECT_DOUBLE_EQ(w.num(0, 11, r), 85.32);
    w.SSActiveToolBars1.run("ID_戻る");
    auto& again = priceList();
    EXPECT_DOUBLE_EQ(again.num(0, 10, rowOf(again.list(), 4, "世田谷1-1")), 213.3);
    EXPECT_DOUBLE_EQ(again.num(0, 11, rowOf(again.list(), 4, "世田谷1-1")), 85.32);
    again.SSActiveToolBars1.run("ID_戻る");
}
