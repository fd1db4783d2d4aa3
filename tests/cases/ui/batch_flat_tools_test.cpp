// The batch tools on rental, development and published-price card lists: dates, 丁目 texts,
// subcommittee and appraiser, drawing scales, run from the list with their dialogs answered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_fixture.h"
#include "caselist/ui/KAN_ATAICNV.h"
#include "caselist/ui/KAN_BUNKAKAI.h"
#include "caselist/ui/KAN_SHUBETU.h"
#include "caselist/ui/KAN_YEAR.h"
#include "masters/codes/code_databases.h"
#include "maps/KAN_SYUKUSYAKUCNV.h"
#include "cases/development_cases.h"
#include "cases/published_cases.h"
#include "cases/rental_cases.h"
#include "cases/transaction_databases.h"
#include "cases/ui/Qv_SO_S05.h"
#include "core/base/settings.h"
#include "store/title_page.h"
#include <filesystem>
#include "platform/forms/message_box.h"

namespace {

using RentalBatch = BatchTest<cases::ui::Qv_SO_S05>;
using CardKindBatch = BatchTest<SO_T01_1>;

// A rental case: its main row with the texts given, and number rows of tables 2 and 3.
void addRental(const std::string& path, const std::string& name, double number,
               std::vector<std::pair<const char*, std::string>> texts, std::vector<std::tuple<int, int, double>> second = {},
               std::vector<std::tuple<int, int, double>> third = {}) {
    // Column names are spliced into the UPDATE because SQL parameters can bind only values, so the
    // names must be trusted literals from the test. The values themselves are bound.
    auto db = dao::Database::open(path);
    // The main row has to exist before the loop below, since an UPDATE that matches no row would
    // drop the text without an error.
    db.execute("INSERT INTO 賃貸事例１ (管理１, 管理２) VALUES (?, ?)", {name, number});
    for (const auto& [f, v] : texts)
        db.execute(std::string("UPDATE 賃貸事例１ SET ") + f + " = ? WHERE 管理１ = ? AND 管理２ = ?", {v, name, number});
    // Each tuple is (page, value index, value): {1, 5, 29} stores 29 under 頁番号 1, 値番号 5. A
    // position left out has no row at all, which the tests use to tell editing from creating.
    for (const auto& [p, i, v] : second) db.execute("INSERT INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?, ?)", {name, number, p, i, v});
    for (const auto& [p, i, v] : third) db.execute("INSERT INTO 賃貸事例３ (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?, ?)", {name, number, p, i, v});
}

// Queues the dialog handler and the answer to the question, and runs nothing itself, so it must be
// called before the toolbar command. A month or day of 0 stands for "not given": 6, 0, 0 goes with
// the question 令和6年, and 7, 1, 0 with 令和7年1月.
void answerYear(forms::HeadlessUi& ui, const std::string& era, int y, int m, int d, const std::string& question) {
    // Captures by value, because the handler runs after this function has returned and references
    // to its parameters could dangle by then.
    ui.onModal("KAN_YEAR", [=](forms::Form& f) {
        auto& k = static_cast<KAN_YEAR&>(f);
        // The era box gets the focus first, as a user would do it, before the list is read.
        k.ImText1[0].focus();
        // Compares only the start of each entry with the era name, so text after the name in a
        // list entry does not matter.
        for (int i = 0; i < k.List1.ListCount(); ++i)
            if (k.List1.List(i).rfind(era, 0) == 0) k.List1.setListIndex(i);  // picks it (a click)
        // Picking an entry must close the list and set an era code. If no entry matched, the code
        // check fails and prints the third list entry as a hint.
        EXPECT_FALSE(k.List1.visible());
        EXPECT_NE(k.EraCode(), 0) << k.List1.List(2);
        k.ImNumber1[0].setValue(y);
        k.ImNumber1[1].setValue(m);
        k.ImNumber1[2].setValue(d);
        k.Command1[0].click();
    });
    ui.answerMsgBox(question, forms::vbYes);
}

}  // namespace

// Gives each test its own empty rental case database and short readers for its three tables. The
// readers select by 管理１ alone, so where two cases share a name, a test that needs a particular one
// must query by 管理２ itself.
class RentalFile : public RentalBatch {
protected:
    void SetUp() override {
        RentalBatch::SetUp();
        path = inFile("SO_S05.MDB");
        Sou_jirei::CreateS05DatabaseBySchema("SO_S05", 0, path);
    }
    // Gives -999999 when the row is missing and 0 when the value is Null, so a result of 0 does
    // not prove that a zero was stored.
    double second(const char* n, int page, int index) {
        return number(path, "SELECT 値 FROM 賃貸事例２ WHERE 管理１ = ? AND 頁番号 = ? AND 値番号 = ?", {n, page, index});
    }
    double third(const char* n, int page, int index) {
        return number(path, "SELECT 値 FROM 賃貸事例３ WHERE 管理１ = ? AND 頁番号 = ? AND 値番号 = ?", {n, page, index});
    }
    // Gives "<null>" for a missing row as well as for a Null, while a text cleared to empty comes
    // back as "".
    std::string main(const char* field, const char* n) {
        return text(path, std::string("SELECT ") + field + " FROM 賃貸事例１ WHERE 管理１ = ?", {n});
    }
    std::string path;
};

// 価格時点: KEY和暦 and the (1, 1) rows of the ticked rental cases, created when missing; a case
// deleted after the listing gets no rows; the dialog refuses an empty year and a month of 13.
TEST_F(RentalFile, PriceAndSurveyDates) {
    // A already has its (1, 1) rows, B has only survey rows, and C has no number rows, so editing,
    // creating and leaving missing rows alone are each met.
    addRental(path, "A", 1, {{"KEY和暦", "平成"}}, {{1, 1, 30}}, {{1, 1, 1988}});
    addRental(path, "B", 1, {{"KEY和暦", "平成"}, {"調査和暦", "平成"}}, {{1, 5, 29}, {1, 6, 1}, {1, 7, 1}}, {{1, 5, 1988}});
    addRental(path, "C", 1, {{"KEY和暦", "平成"}});
    addRental(path, "D", 1, {});
    withList("賃貸", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}, {"D", 1}});
        // Deletes D behind the open list, which still shows it as a ticked row, so the tool meets
        // a key without a stored case.
        exec(path, "DELETE FROM 賃貸事例１ WHERE 管理１ = 'D'");
        ui.onModal("KAN_YEAR", [this](forms::Form& f) {
            auto& k = static_cast<KAN_YEAR&>(f);
            EXPECT_EQ(k.caption(), "価格時点一括変換");
            // Rental price dates take a year only, so the month box is hidden.
            EXPECT_FALSE(k.ImNumber1[1].visible());
            // The answer is queued before the click because the message box opens during the
            // click.
            ui.answerMsgBox("価格時点は省略できません。", forms::vbOK);
            // The year is still empty here. The refusal leaves the dialog open, so the second
            // button is needed to leave it without converting.
            k.Command1[0].click();
            k.Command1[1].click();
        });
        w.SSActiveToolBars1.run("ID_価格時点一括変換");
        // Leaving the dialog keeps the ticks, so the same selection serves the next run. Only the
        // completed conversion clears them.
        EXPECT_TRUE(isTicked(w.vaSpread1, "A", 1));
        answerYear(ui, "令和", 6, 0, 0, "価格時点 ＝令和6年\n\nに変換します。");
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_価格時点一括変換");
        EXPECT_FALSE(isTicked(w.vaSpread1, "A", 1));

        // tick() first clears the whole column, so only B and C take part in the survey date run.
        tick(w.vaSpread1, {{"B", 1}, {"C", 1}});
        ui.onModal("KAN_YEAR", [this](forms::Form& f) {
            auto& k = static_cast<KAN_YEAR&>(f);
            k.ImText1[0].setText("令和");
            k.ImNumber1[0].setValue(6);
            // Year and day are valid, so the month of 13 alone causes the refusal.
            k.ImNumber1[1].setValue(13);
            k.ImNumber1[2].setValue(1);
            ui.answerMsgBox("調査年月日の日付が正しくありません。", forms::vbOK);
            k.Command1[0].click();
            k.Command1[1].click();
        });
        w.SSActiveToolBars1.run("ID_調査年月日一括変換");
        answerYear(ui, "令和", 6, 7, 15, "調査年月日 ＝令和6年7月15日");
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_調査年月日一括変換");
    });
    EXPECT_EQ(main("KEY和暦", "A"), "令和");
    // The year of the era and the era's base are stored apart: 6 in table 2 and 2018, the code of
    // 令和 in the era master, in table 3. A held 30 and 1988 before, from 平成30年.
    EXPECT_EQ(second("A", 1, 1), 6);
    EXPECT_EQ(third("A", 1, 1), 2018);
    EXPECT_EQ(main("KEY和暦", "B"), "令和");
    EXPECT_EQ(second("B", 1, 1), 6);  // created
    // Counts rows of any page and index, so a row left for the deleted case at an unexpected
    // position would also show.
    EXPECT_EQ(number(path, "SELECT COUNT(*) FROM 賃貸事例２ WHERE 管理１ = 'D'", {}), 0);
    EXPECT_EQ(main("調査和暦", "B"), "令和");
    EXPECT_EQ(second("B", 1, 5), 6);
    EXPECT_EQ(second("B", 1, 6), 7);
    EXPECT_EQ(second("B", 1, 7), 15);
    EXPECT_EQ(third("B", 1, 5), 2018);
    // The era text sits on the main row and changes even though C has no survey number rows.
    EXPECT_EQ(main("調査和暦", "C"), "令和");
    EXPECT_EQ(second("C", 1, 5), -999999);  // rows that do not exist are not created
    // Fails if a queued dialog or message never appeared, which the value checks alone could miss.
    EXPECT_TRUE(ui.pending().empty());
}

// 丁目 digits and kanji on rental cases; the card that opened the list shows the stored text of
// the case it shows; Cancel at the question changes nothing.
TEST_F(RentalFile, ChomeDigitsAndKanji) {
    // The three notations differ on purpose: 十 and 二十一 are read as numbers and become １０ and ２１,
    // while the digit-by-digit 一〇 is left as it is.
    addRental(path, "A", 1, {{"所在地番", "本町十丁目１番"}});
    addRental(path, "B", 1, {{"所在地番", "緑町二十一丁目５"}});
    addRental(path, "C", 1, {{"所在地番", "一〇丁目"}});
    withList("賃貸", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}, {"C", 1}});
        ui.answerMsgBox("漢数字から算用数字へ変換します。", forms::vbCancel);
        w.SSActiveToolBars1.run("ID_所在数字変換");
        // Cancelling must keep both the tick and the text, and the next run relies on the ticks
        // still being there.
        EXPECT_TRUE(isTicked(w.vaSpread1, "A", 1));
        EXPECT_EQ(main("所在地番", "A"), "本町十丁目１番");
        ui.answerMsgBox("漢数字から算用数字へ変換します。", forms::vbOK);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_所在数字変換");
        EXPECT_EQ(main("所在地番", "A"), "本町１０丁目１番");
        EXPECT_EQ(main("所在地番", "B"), "緑町２１丁目５");
        EXPECT_EQ(main("所在地番", "C"), "一〇丁目");
        // Only A goes back to kanji, as the completed run cleared the ticks.
        tick(w.vaSpread1, {{"A", 1}});
        ui.answerMsgBox("算用数字から漢数字へ変換します。", forms::vbOK);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_所在漢字変換");
    });
    // The way back is not an exact inverse: 十丁目 became １０丁目 and now becomes 一〇丁目, written digit by
    // digit.
    EXPECT_EQ(main("所在地番", "A"), "本町一〇丁目１番");
    EXPECT_TRUE(ui.pending().empty());
}

// 価格時点 of published-price cards: rows 58, 36, 37 for the first card kind, 60, 33, 34 for the
// golf kind, added or edited, under the kind's form name.
TEST_F(CardKindBatch, PriceDateOfPublishedPriceCards) {
    // One row per card kind: the caption passed to the list, the file and its creator, the form
    // name the values are stored under, and the control numbers of era, year and month. The era is
    // kept in 文字テーブル, the year and month in 実数テーブル.
    struct Kind {
        const char* caption;
        const char* file;
        void (*create)(const std::string&);
        const char* form;
        int era, year, month;
    } kinds[] = {{"(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01.MDB", Sou_jirei::CreateK01Database, "SO_K01_1", 58, 36, 37},
                 {"(ゴルフ場用地)公示地・基準地カード", "SO_K04.MDB", Sou_jirei::CreateK04Database, "SO_K04_1", 60, 33, 34}};
    for (const Kind& k : kinds) {
        // Names the card kind in a failure message, since both kinds run through the same checks.
        SCOPED_TRACE(k.caption);
        const std::string path = inFile(k.file);
        k.create(path);
        exec(path, "INSERT INTO 主テーブル (管理名, 管理番号) VALUES ('K', 1)");
        // Only the year row exists beforehand, with 5. The run therefore has to edit the year and
        // add the era and the month.
        exec(path, "INSERT INTO 実数テーブル VALUES ('K', 1, ?, ?, 5)", {k.form, k.year});
        withList(k.caption, path, [&](List& w) {
            tick(w.vaSpread1, {{"K", 1}});
            answerYear(ui, "令和", 7, 1, 0, "価格時点 ＝令和7年1月");
            ui.answerMsgBox("変換終了しました。", forms::vbOK);
            w.SSActiveToolBars1.run("ID_価格時点一括変換");
            EXPECT_EQ(w.vaSpread1.MaxRows(), 1);
        });
        // No case name is needed in the query, because each kind has its own file holding the
        // single case K.
        EXPECT_EQ(text(path, "SELECT 値 FROM 文字テーブル WHERE フォーム名 = ? AND コントロール番号 = ?", {k.form, k.era}), "令和");
        EXPECT_EQ(number(path, "SELECT 値 FROM 実数テーブル WHERE フォーム名 = ? AND コントロール番号 = ?", {k.form, k.year}), 7);
        EXPECT_EQ(number(path, "SELECT 値 FROM 実数テーブル WHERE フォーム名 = ? AND コントロール番号 = ?", {k.form, k.month}), 1);
    }
    EXPECT_TRUE(ui.pending().empty());
}

// 分科会・評価員: only an appraiser picked from the prefecture's master: 評価員 and its code change,
// 分科会 stays; a case of another prefecture keeps everything and is unticked.
TEST_F(RentalFile, AppraiserOfTheTickedCasesOfOnePrefecture) {
    {
        // The prefecture number is part of the master's file name, so 27 here must agree with
        // setKenCode(27) in the dialog handler.
        auto db = dao::Database::create(dir.file("MST_KAN/MST_004_27.MDB"));
        db.createTable({"マスタ",
                        {dao::FieldDef::of("行番号", dao::DataType::Long), dao::FieldDef::text("評価員", 20),
                         dao::FieldDef::of("コード", dao::DataType::Double)},
                        {{"IDX1", {"行番号"}, true, true}}});
        db.execute("INSERT INTO マスタ VALUES (1, '鑑定太郎', 5), (2, '鑑定花子', 6)");
    }
    // Row (1, 2) of table 2 holds the prefecture and row (1, 3) of table 3 the appraiser code. The
    // 9 in (1, 4) is there to show that the neighbouring row is not touched.
    addRental(path, "A", 1, {{"分科会", "第一"}, {"評価員", "旧評価員"}}, {{1, 2, 27}}, {{1, 3, 1}, {1, 4, 9}});
    addRental(path, "B", 1, {{"分科会", "第一"}, {"評価員", "旧評価員"}}, {{1, 2, 13}}, {{1, 3, 1}, {1, 4, 9}});
    addRental(path, "C", 1, {{"評価員", "旧評価員"}});  // no prefecture row: converted
    withList("賃貸", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}, {"C", 1}});
        ui.onModal("KAN_BUNKAKAI", [](forms::Form& f) {
            auto& d = static_cast<KAN_BUNKAKAI&>(f);
            d.setKenCode(27);
            // Nothing is entered yet, so this click brings the refusal queued first below, and the
            // dialog stays open for the pick.
            d.Command1[0].click();
            d.ImText1[1].focus();
            // Stops the handler if the master was not read, before an entry that may not exist is
            // selected.
            ASSERT_EQ(d.List1.ListCount(), 2);
            d.List1.setListIndex(0);
            EXPECT_EQ(d.Hyokain(), "鑑定太郎");
            d.Command1[0].click();
        });
        // The answers follow the order of the messages: refusal of the empty dialog, confirmation
        // showing code and name, then the end message.
        ui.answerMsgBox("分科会・評価員がいずれも入力されていません！", forms::vbOK);
        ui.answerMsgBox("分科会・評価員を変換します。\n　評価員：5鑑定太郎\nよろしいですか？", forms::vbYes);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_分科会一括変換");
    });
    EXPECT_EQ(main("評価員", "A"), "鑑定太郎");
    EXPECT_EQ(main("分科会", "A"), "第一");
    EXPECT_EQ(third("A", 1, 3), 5);
    EXPECT_EQ(third("A", 1, 4), 9);
    // B belongs to prefecture 13, so its name and code stay although it was ticked.
    EXPECT_EQ(main("評価員", "B"), "旧評価員");
    EXPECT_EQ(third("B", 1, 3), 1);
    EXPECT_EQ(second("B", 1, 2), 13);
    EXPECT_EQ(main("評価員", "C"), "鑑定太郎");
    // C takes the new name but has no code row to edit, so its name is stored without a code.
    EXPECT_EQ(third("C", 1, 3), -999999);  // no row is created
    EXPECT_TRUE(ui.pending().empty());
}

// 図面縮尺: only 地形図 ticked changes the plot-map rows (2, 24) of the rental cases; both cleared
// changes nothing and still unticks and reports.
TEST_F(RentalFile, DrawingScales) {
    // A has both scale rows and B only (2, 23), so B shows whether a missing (2, 24) row would be
    // created.
    addRental(path, "A", 1, {}, {{2, 23, 500}, {2, 24, 600}});
    addRental(path, "B", 1, {}, {{2, 23, 500}});
    withList("賃貸", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}});
        ui.onModal("KAN_SYUKUSYAKUCNV", [this](forms::Form& f) {
            auto& d = static_cast<KAN_SYUKUSYAKUCNV&>(f);
            EXPECT_EQ(d.caption(), "賃貸事例図面縮尺一括設定");
            EXPECT_TRUE(d.Check1[0].checked());
            d.Check1[0].setValue(0);
            // The 100 is entered under a cleared check box and must be ignored: (2, 23) stays 500
            // while (2, 24) goes from 600 to 2500.
            d.ImNum[0].setValue(100);
            d.ImNum[1].setValue(2500);
            d.Command1[0].click();
        });
        ui.answerMsgBox("入力した値に一括変換します。", forms::vbYes);
        ui.answerMsgBox("設定終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_図面縮尺一括変換");
        EXPECT_FALSE(isTicked(w.vaSpread1, "A", 1));
        // The first run cleared the tick, so A has to be ticked again for the second run to have a
        // case.
        tick(w.vaSpread1, {{"A", 1}});
        ui.onModal("KAN_SYUKUSYAKUCNV", [](forms::Form& f) {
            auto& d = static_cast<KAN_SYUKUSYAKUCNV&>(f);
            d.Check1[0].setValue(0);
            d.Check1[1].setValue(0);
            d.Command1[0].click();
        });
        ui.answerMsgBox("入力した値に一括変換します。", forms::vbYes);
        ui.answerMsgBox("設定終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_図面縮尺一括変換");
        // The tick is cleared even though no scale was chosen, and the values checked below are
        // still those of the first run.
        EXPECT_FALSE(isTicked(w.vaSpread1, "A", 1));
    });
    EXPECT_EQ(second("A", 2, 23), 500);
    EXPECT_EQ(second("A", 2, 24), 2500);
    EXPECT_EQ(second("B", 2, 23), 500);
    EXPECT_EQ(second("B", 2, 24), -999999);
    EXPECT_TRUE(ui.pending().empty());
}

namespace {

// A yearly price file of the KAKAKU folder with its points (prefecture 27).
void priceFile(const std::string& path, std::vector<std::tuple<const char*, int, int, double, double>> points) {
    // The KAKAKU folder is made first, so that the database can be created in it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    auto db = dao::Database::create(path);
    using dao::FieldDef;
    db.createTable({"価格テーブル",
                    {FieldDef::of("県ｺｰﾄﾞ", dao::DataType::Double), FieldDef::text("宅地番号", 20), FieldDef::of("用途区分", dao::DataType::Double),
                     FieldDef::of("連番", dao::DataType::Double), FieldDef::of("価格", dao::DataType::Double), FieldDef::text("所在並びに地番", 100),
                     FieldDef::text("住居表示", 100), FieldDef::of("地積", dao::DataType::Double), FieldDef::of("緯度", dao::DataType::Double),
                     FieldDef::of("経度", dao::DataType::Double), FieldDef::of("市区町村コード", dao::DataType::Double),
                     FieldDef::text("市・郡名", 20), FieldDef::text("区・町・村名", 20), FieldDef::text("周辺の土地の利用の現況", 100)},
                    {{"IDX1", {"県ｺｰﾄﾞ", "宅地番号", "用途区分", "連番"}, true, true}}});
    // Only land number, use class, serial, price and area vary per point. Prefecture, addresses,
    // position and municipality are the same constants in each row.
    for (const auto& [land, use, serial, price, area] : points)
        db.execute("INSERT INTO 価格テーブル VALUES (27, ?, ?, ?, ?, '大阪市北区梅田１－１', '梅田１－１－１', ?, 34.7, 135.5, 27127, "
                   "'', '大阪市北区', '商業ビル')",
                   {land, use, serial, price, area});
}

}  // namespace

// 公示地・基準地価格更新 with a price date of 令和7年: 令和06 files; the price, the price date (month 1 for
// 公示地, 7 for 基準地) and the location data; a 地積 of 0 in the file keeps the listed one; a point
// not in its file is skipped.
TEST_F(CardKindBatch, PublishedPricesFromTheYearlyFiles) {
    {
        // The price date lives in two tables, the era on the main row and the year 7 at (1, 0).
        // The tool looks one year back from it, hence the 令和06 files below.
        auto db = SOU_SOUZO::CreateSO01Database(inFile("SO_01.MDB"));
        db.execute("INSERT INTO 主テーブル (頁番号, 価格和暦) VALUES (1, '令和')");
        db.execute("INSERT INTO 実数テーブル (頁番号, 値番号, 値) VALUES (1, 0, 7)");
    }
    // Has to match the prefecture 27 that priceFile writes into its rows.
    KELMAR::WriteKelmarIni("KenCode", "", "27");
    const std::string kakaku = dir.file("program/KAKAKU/");
    priceFile(kakaku + "令和06地価公示.MDB", {{"5", 1, 1, 1250000, 300}});
    // The area of 0 is the case where the listed 250 must survive, while the price is still taken
    // over.
    priceFile(kakaku + "令和06地価調査.MDB", {{"5", 2, 3, 980000, 0}});
    const std::string path = inFile("SO_K01.MDB");
    Sou_jirei::CreateK01Database(path);
    // K is class 1 and finds point 5, 1, 1 in the 地価公示 file. L is class 2 and finds 5, 2, 3 in the
    // 地価調査 file. M asks for 5, 9, 9, which is in neither. All three start with a price of 100 and
    // an area of 250.
    for (const auto& [name, cls, no1, no2] : {std::tuple{"K", 1, 1, 1}, std::tuple{"L", 2, 2, 3}, std::tuple{"M", 1, 9, 9}}) {
        exec(path, "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 事例名, 事例番号, 事例番号２, 公示価格) VALUES (?, 1, ?, '5', ?, ?, 100)",
             {name, cls, no1, no2});
        exec(path, "INSERT INTO 実数テーブル VALUES (?, 1, 'SO_K01_1', 40, 250)", {name});
    }
    // Reads the value as text from either table, so numbers are compared as "6" or "300", and a
    // missing row gives "<null>".
    auto value = [&](const char* table, const char* n, int control) {
        return text(path, std::string("SELECT 値 FROM ") + table + " WHERE 管理名 = ? AND フォーム名 = 'SO_K01_1' AND コントロール番号 = ?", {n, control});
    };
    withList("(一般)公示地・基準地カード(住宅地・商業地)", path, [&](List& w) {
        tick(w.vaSpread1, {{"K", 1}, {"L", 1}, {"M", 1}});
        ui.answerMsgBox("令和06年の公示・令和06年の調査価格を取得します。", forms::vbYes);
        ui.answerMsgBox("処理は終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_公示地・基準地価格更新");
    });
    EXPECT_EQ(number(path, "SELECT 公示価格 FROM 主テーブル WHERE 管理名 = 'K'", {}), 1250000);
    EXPECT_EQ(number(path, "SELECT 公示価格 FROM 主テーブル WHERE 管理名 = 'L'", {}), 980000);
    EXPECT_EQ(number(path, "SELECT 公示価格 FROM 主テーブル WHERE 管理名 = 'M'", {}), 100);
    EXPECT_EQ(value("文字テーブル", "K", 58), "令和");
    // The stored year is that of the price file, 6, and not the 7 of the valuation file.
    EXPECT_EQ(value("実数テーブル", "K", 36), "6");
    EXPECT_EQ(value("実数テーブル", "K", 37), "1");
    EXPECT_EQ(value("実数テーブル", "L", 37), "7");
    EXPECT_EQ(value("実数テーブル", "K", 40), "300");
    EXPECT_EQ(value("実数テーブル", "L", 40), "250");
    EXPECT_EQ(value("文字テーブル", "K", 60), "大阪市北区梅田１－１");
    EXPECT_EQ(value("文字テーブル", "K", 63), "大阪市北区");
    EXPECT_EQ(value("実数テーブル", "K", 43), "27127");
    // A skipped point gets no location row either, besides keeping its price of 100.
    EXPECT_EQ(value("文字テーブル", "M", 60), "<null>");
    EXPECT_TRUE(ui.pending().empty());
}

// Without the price files of the file's price date the tool stops before asking.
TEST_F(CardKindBatch, PublishedPricesNeedBothFiles) {
    // No price file is written in this test, so the lookup cannot succeed for the ticked case.
    const std::string path = inFile("SO_K01.MDB");
    Sou_jirei::CreateK01Database(path);
    exec(path, "INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES ('K', 1, 1)");
    withList("(一般)公示地・基準地カード(住宅地・商業地)", path, [&](List& w) {
        tick(w.vaSpread1, {{"K", 1}});
        ui.answerMsgBox("価格時点に対応する価格情報ファイルが不足しています。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_公示地・基準地価格更新");
        // The early stop leaves the selection as it was.
        EXPECT_TRUE(isTicked(w.vaSpread1, "K", 1));
    });
    EXPECT_TRUE(ui.pending().empty());
}

// 土地の種別一括置換: the cases with an old land type listed and ticked, one dialog row per old text
// (two cases of 宅地見込地 share one), the choices remembered by text (a text that would break the
// settings file is not), the cases converted, and only cases still carrying an old type listed.
TEST_F(RentalFile, LandTypeReplacement) {
    // The current land types come from this code file, so the file and the folder setting must be
    // in place before the tool runs.
    masters::codes::writeCodeRows(dir.file("CODE/CODE_106.MDB"), masters::codes::builtInCodeRows(106));
    core::folders().UniCodeLoadFolder = dir.file("CODE");
    // The land type is stored twice, as text on the main row and as a code at (1, 12) of table 3.
    // C already carries a current type and must not be offered for replacement.
    addRental(path, "A", 1, {{"土地の種別", "宅地見込地"}}, {}, {{1, 12, 41}});
    addRental(path, "A", 2, {{"土地の種別", "宅地見込地"}}, {}, {{1, 12, 41}});
    addRental(path, "B", 1, {{"土地の種別", "旧商業"}}, {}, {{1, 12, 12}});
    addRental(path, "C", 1, {{"土地の種別", "住宅地（共同）"}}, {}, {{1, 12, 62}});
    addRental(path, "D", 1, {{"土地の種別", "旧[住宅]=地"}}, {}, {{1, 12, 13}});
    // Declared outside the handler because the dialog's contents are checked after the dialog has
    // closed.
    std::vector<std::string> rows;
    std::string detached, luxury;
    withList("賃貸", path, [&](List& w) {
        ui.answerMsgBox("続けて、土地の種別を一括置換しますか？", forms::vbYes);
        ui.onModal("KAN_SHUBETU", [&](forms::Form& f) {
            auto& d = static_cast<KAN_SHUBETU&>(f);
            for (int r = 1; r <= d.Spd.MaxRows(); ++r)
                rows.push_back(d.Spd.GetText(1, r) + "|" + d.Spd.GetText(2, r) + "|" + d.Spd.GetText(3, r));
            // Returns the first choice in the new-type column that contains the given part, or an
            // empty string if there is none.
            auto item = [&](const char* part) {
                for (const std::string& it : d.Spd.comboItems(3, 1))
                    if (it.find(part) != std::string::npos) return it;
                return std::string();
            };
            detached = item("戸建");
            luxury = item("高級");
            // GetRow takes the old code and returns the row number as text, hence the conversion.
            // Rows are addressed by code, so the test does not depend on their order here.
            d.Spd.SetText(3, std::stoi(d.GetRow("41")), detached);
            d.Spd.SetText(3, std::stoi(d.GetRow("13")), luxury);
            // An unknown code gives row "0" and an empty new type.
            EXPECT_EQ(d.GetRow("99"), "0");
            EXPECT_EQ(d.NewShubetu("99"), "");
            d.Command1[0].click();
        });
        // 旧商業 was given no new type, which brings up the warning that such cases are cleared.
        ui.answerMsgBox("新コードが指定されていない場合はクリアされます。", forms::vbOK);
        ui.answerMsgBox("選択した内容に変換します。", forms::vbYes);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        ui.answerMsgBox("対象データが存在しません！", forms::vbOK);  // no case left with an old type
        w.SSActiveToolBars1.run("ID_土地の種別一括置換");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);
    });
    // Four old cases make three rows, in order of their codes. 宅地見込地 is already filled in as its
    // own new type, while the other two start empty.
    EXPECT_EQ(rows, (std::vector<std::string>{"12|旧商業|", "13|旧[住宅]=地|", "41|宅地見込地|宅地見込地"}));
    // Guards the comparison below, which would also pass if the choice was not found and the text
    // had merely been cleared.
    ASSERT_FALSE(detached.empty());
    EXPECT_EQ(main("土地の種別", "A"), detached);
    // Asks for the second A by number, to show that one dialog row converts both cases sharing the
    // text.
    EXPECT_EQ(number(path, "SELECT 値 FROM 賃貸事例３ WHERE 管理１ = 'A' AND 管理２ = 2 AND 値番号 = 12", {}), 63);
    EXPECT_EQ(main("土地の種別", "B"), "");
    // The code row is kept for a cleared type: a deleted row would read as -999999, not 0.
    EXPECT_EQ(third("B", 1, 12), 0);
    EXPECT_EQ(main("土地の種別", "C"), "住宅地（共同）");
    EXPECT_EQ(main("土地の種別", "D"), luxury);
    EXPECT_EQ(third("D", 1, 12), 61);
    // The old text itself is the settings key, so brackets or an equals sign in it would clash
    // with the file's own syntax.
    EXPECT_EQ(KELMAR::ReadKelmarIni("土地の種別置換", "宅地見込地"), detached);
    EXPECT_EQ(KELMAR::ReadKelmarIni("土地の種別置換", "旧商業"), "");
    EXPECT_FALSE(KAN_SHUBETU::RememberableText("旧[住宅]=地"));
    EXPECT_TRUE(ui.pending().empty());
}

// 値一括変換 on rental cases: 9.非公開 chosen, every ticked case gets it and is saved.
TEST_F(RentalFile, DisclosureClassOfTheTickedCases) {
    addRental(path, "A", 1, {});
    addRental(path, "B", 1, {});
    // Both cases start from 0, so a 9 can come only from the tool, and B shows that an unticked
    // case is left alone.
    exec(path, "UPDATE 賃貸事例１ SET 事例区分公開 = 0");
    withList("賃貸", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}});
        ui.onModal("KAN_ATAICNV", [](forms::Form& f) {
            auto& d = static_cast<KAN_ATAICNV&>(f);
            // The panel of options for rental cases has to be the one on show before an option in
            // it is chosen.
            EXPECT_TRUE(d.SSPanel1[3].visible());
            // The option's index is not the stored value: option 4 stores 9.
            d.SSOption_S05_1[4].setValue(true);
            d.Command1[0].click();
        });
        ui.answerMsgBox("チェックの入っている値を一括変更します。", forms::vbYes);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_値一括変換");
    });
    EXPECT_EQ(number(path, "SELECT 事例区分公開 FROM 賃貸事例１ WHERE 管理１ = 'A'", {}), 9);
    EXPECT_EQ(number(path, "SELECT 事例区分公開 FROM 賃貸事例１ WHERE 管理１ = 'B'", {}), 0);
    EXPECT_TRUE(ui.pending().empty());
}
