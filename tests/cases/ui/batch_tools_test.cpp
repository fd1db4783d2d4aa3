// The case list's batch tools run from the list as a user would: ticked rows, the tools' dialogs
// answered, then what is stored, what the list shows, and the user's card.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch_fixture.h"
#include "caselist/ui/KAN_ATAICNV.h"
#include "caselist/ui/KAN_JireiBunseki.h"
#include "caselist/ui/list_batch_tools.h"
#include "calc/KAN_JITENCNV.h"
#include "core/common/file_settings.h"
#include "cases/transaction_databases.h"
#include "platform/forms/message_box.h"
#include "platform/net/local_http_server.h"
#include "core/base/settings.h"

namespace {

using GeneralBatch = BatchTest<SO_T01_1>;

// A general transaction case: main fields and SO_T01_1 / SO_T01_2 boxes.
void addT01(const std::string& path, const std::string& name, double number, int division,
            std::vector<std::pair<const char*, double>> main, std::vector<std::pair<int, double>> boxes,
            std::vector<std::pair<int, double>> leaseBoxes = {}) {
    auto db = dao::Database::open(path);
    db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES (?, ?, ?)", {name, number, division});
    for (const auto& [f, v] : main)
        db.execute(std::string("UPDATE 主テーブル SET ") + f + " = ? WHERE 管理名 = ? AND 管理番号 = ?", {v, name, number});
    for (const auto& [c, v] : boxes) db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_1', ?, ?)", {name, number, c, v});
    for (const auto& [c, v] : leaseBoxes) db.execute("INSERT INTO 実数テーブル VALUES (?, ?, 'SO_T01_2', ?, ?)", {name, number, c, v});
}

}  // namespace

// 事例分析: sums, counts and averages over the ticked cases; leasehold rows only for leasehold cases;
// a case deleted after the listing adds nothing; the ticks stay.
TEST_F(GeneralBatch, CaseAnalysisOfTheTickedCases) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addT01(path, "A", 1, 1, {{"土地推定価格", 100000}, {"借地推定価格", 5000}}, {{13, 4.0}, {10, 100}}, {{12, 7000}});
    addT01(path, "A", 2, 2, {{"土地推定価格", 0}, {"借地推定価格", 3000}}, {{13, 4.0}, {10, 200}}, {{12, 6000}});
    addT01(path, "B", 1, 3, {}, {{13, 5.0}, {10, 200}, {5, 12000000}});
    addT01(path, "C", 1, 1, {{"土地推定価格", 999999}}, {{13, 9.0}});  // not ticked
    addT01(path, "D", 1, 1, {{"土地推定価格", 500000}}, {{13, 9.0}});  // deleted after the listing
    std::vector<std::string> shown;
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"A", 2}, {"B", 1}, {"D", 1}});
        exec(path, "DELETE FROM 主テーブル WHERE 管理名 = 'D'");
        ui.onModal("KAN_JireiBunseki", [&](forms::Form& f) {
            auto& a = static_cast<caselist::ui::KAN_JireiBunseki&>(f);
            EXPECT_EQ(a.caption(), "事例分析");
            for (int r = 1; r <= 16; ++r)
                shown.push_back(a.vaSpread1.GetText(2, r) + "|" + a.vaSpread1.GetText(3, r) + "|" + a.vaSpread1.GetText(4, r) +
                                "|" + a.vaSpread1.GetText(5, r) + "|" + a.vaSpread1.GetText(6, r));
            a.SSActiveToolBars1.run("ID_戻る");
        });
        w.SSActiveToolBars1.run("ID_事例分析");
        EXPECT_TRUE(isTicked(w.vaSpread1, "A", 1));
        EXPECT_TRUE(isTicked(w.vaSpread1, "D", 1));
        EXPECT_FALSE(isTicked(w.vaSpread1, "C", 1));
    });
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown[0], "土地推定価格|100,000|100,000|円／㎡|1");
    EXPECT_EQ(shown[1], "取引価格||0|円／㎡|");  // no value anywhere: empty sum and count, average 0
    EXPECT_EQ(shown[3], "借地権推定価格|3,000|3,000|円／㎡|1");  // the 更地等 case adds nothing
    EXPECT_EQ(shown[4], "借地権価格|6,000|6,000|円／㎡|1");
    EXPECT_EQ(shown[11], "取引総額|12,000,000|12,000,000|円|1");
    EXPECT_EQ(shown[12], "幅員|13.0|4.3|ｍ|3");
    EXPECT_EQ(shown[13], "規模|500.00|166.67|㎡|3");
    EXPECT_TRUE(ui.pending().empty());
}

// Another kind opens the window with its items and units and no figures.
TEST_F(GeneralBatch, CaseAnalysisOfAnotherKindShowsNoFigures) {
    forms::Form list("KAN_JireiIchiran");
    caselist::ui::KAN_JireiBunseki a;
    a.Load();
    ui.onModal("KAN_JireiBunseki", [](forms::Form& f) { f.Unload(); });
    a.Disp(list, inFile("SO_T01.MDB"), "賃貸");
    EXPECT_EQ(a.vaSpread1.GetText(2, 16), "奥行");
    EXPECT_EQ(a.vaSpread1.GetText(3, 1), "");
    EXPECT_EQ(a.vaSpread1.GetText(4, 1), "");
}

// 法定・実効容積率入替 swaps the two ratios of the ticked cases; twice gives the first values back;
// a case without the rows gets them; the ticks go.
TEST_F(GeneralBatch, FloorAreaRatioSwapIsItsOwnInverse) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addT01(path, "A", 1, 1, {}, {{22, 300}, {23, 240}});
    addT01(path, "B", 1, 1, {}, {{22, 200}});
    addT01(path, "C", 1, 1, {}, {{22, 400}, {23, 400}});
    auto ratios = [&](const char* n) {
        return std::pair{number(path, "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 22", {n}),
                         number(path, "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 23", {n})};
    };
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        EXPECT_TRUE(w.CSCmdBtn1[5].visible());
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}});
        ui.answerMsgBox("法定容積率を実効容積率へ入れ替えても良いですか？", forms::vbNo);
        w.CSCmdBtn1[5].click();
        EXPECT_EQ(ratios("A"), std::pair(300.0, 240.0));
        EXPECT_TRUE(isTicked(w.vaSpread1, "A", 1));
        ui.answerMsgBox("法定容積率を実効容積率へ入れ替えても良いですか？", forms::vbYes);
        ui.answerMsgBox("処理は修了しました。", forms::vbOK);
        w.CSCmdBtn1[5].click();
        EXPECT_EQ(ratios("A"), std::pair(240.0, 300.0));
        EXPECT_EQ(ratios("B"), std::pair(0.0, 200.0));
        EXPECT_FALSE(isTicked(w.vaSpread1, "A", 1));
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}});
        ui.answerMsgBox("法定容積率を実効容積率へ入れ替えても良いですか？", forms::vbYes);
        ui.answerMsgBox("処理は修了しました。", forms::vbOK);
        w.CSCmdBtn1[5].click();
    });
    EXPECT_EQ(ratios("A"), std::pair(300.0, 240.0));
    EXPECT_EQ(ratios("B"), std::pair(200.0, 0.0));
    EXPECT_EQ(ratios("C"), std::pair(400.0, 400.0));
    EXPECT_TRUE(ui.pending().empty());
}

namespace {

// A general case dated 令和5年2月15日 with its monthly rates (land 42, leasehold 43).
void datedT01(const std::string& path, const std::string& name, double number, double land, double lease) {
    addT01(path, name, number, 3, {{"取引年", 5}, {"取引月", 2}, {"取引日", 15}, {"土地時点修正", 100}}, {{42, land}, {43, lease}});
    dao::Database::open(path).execute("UPDATE 主テーブル SET 取引年号 = '令和' WHERE 管理名 = ?", {name});
}

void answerTimeRate(forms::HeadlessUi& ui, bool newRate, double rate) {
    ui.onModal("KAN_JITENCNV", [=](forms::Form& f) {
        auto& d = static_cast<KAN_JITENCNV&>(f);
        d.ImText1[0].setText("令和");
        d.ImNumber1[0].setValue(6);
        d.Option1[newRate ? 1 : 0].setValue(true);
        if (newRate) d.ImNumber1[1].setValue(rate);
        d.Command1[0].click();
    });
    ui.answerMsgBox(newRate ? "の設定で再計算します。" : "既存のままで再計算します。", forms::vbYes);
}

}  // namespace

// 時点修正率: each ticked case recomputed and saved on a hidden card (105.0; tax-office mode 105.5 with
// the monthly rate rounded to two decimals); a case deleted after the listing is not created again;
// the user's card keeps what is typed on it.
TEST_F(GeneralBatch, TimeAdjustmentRatesOfTheTickedCases) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    datedT01(path, "A", 1, 0.5, 0.456);
    datedT01(path, "A", 2, 0.5, 0.456);
    datedT01(path, "B", 1, 0.5, 0.5);  // not ticked
    datedT01(path, "D", 1, 0.5, 0.5);  // deleted after the listing
    core::openFile().PriceTimeYear = 2024;
    card->ImT1[0].setText("Z");
    card->ImN1[0].setValue(9);
    card->ImText1[2].setText("入力中の所在");
    auto rate = [&](const char* field, const char* n, double no) {
        return number(path, std::string("SELECT ") + field + " FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {n, no});
    };
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"D", 1}});
        exec(path, "DELETE FROM 主テーブル WHERE 管理名 = 'D'");
        answerTimeRate(ui, false, 0);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_時点修正率一括変換");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 3);  // all cases listed again
        EXPECT_FALSE(isTicked(w.vaSpread1, "A", 1));

        core::fileSettings().Set01Options[61] = 1;  // 税務署エクセル仕様
        tick(w.vaSpread1, {{"A", 2}});
        answerTimeRate(ui, false, 0);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_時点修正率一括変換");
    });
    EXPECT_EQ(rate("土地時点修正", "A", 1), 105.0);
    EXPECT_EQ(rate("借地時点修正", "A", 1), 104.6);
    EXPECT_EQ(rate("土地時点修正", "A", 2), 105.5);
    EXPECT_EQ(rate("借地時点修正", "A", 2), 105.1);  // 0.456 used as 0.46 over 11 months
    EXPECT_EQ(rate("土地時点修正", "B", 1), 100.0);
    EXPECT_EQ(number(path, "SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = 'D'", {}), 0);
    EXPECT_EQ(number(path, "SELECT 値 FROM 実数テーブル WHERE 管理名 = 'A' AND 管理番号 = 1 AND コントロール番号 = 42", {}), 0.5);
    EXPECT_EQ(card->ImText1[2].text(), "入力中の所在");
    EXPECT_EQ(card->ImT1[0].text(), "Z");
    EXPECT_TRUE(ui.pending().empty());
}

// The run's saves share one transaction per file: each list row it writes again shows what the run
// saved (as a new listing shows it), and the file holds every case once the closing message is up.
TEST_F(GeneralBatch, TimeAdjustmentRowsShowWhatTheRunSaved) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    datedT01(path, "A", 1, 0.5, 0.456);
    datedT01(path, "A", 2, 0.4, 0.4);
    datedT01(path, "B", 1, 0.5, 0.5);  // not ticked
    core::openFile().PriceTimeYear = 2024;
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        auto& g = w.vaSpread1;
        tick(g, {{"A", 1}, {"A", 2}});
        auto rowTexts = [&](const std::string& n, double no) {
            std::vector<std::string> texts;
            for (int c = 2; c <= g.MaxCols(); ++c) texts.push_back(g.GetText(c, rowOf(g, n, no)));
            return texts;
        };
        const auto before = rowTexts("A", 1);
        answerTimeRate(ui, false, 0);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        ::KAN_JireiIchiran::BatchConvertTimeAdjustRateT01(w);
        const auto a1 = rowTexts("A", 1), a2 = rowTexts("A", 2), b1 = rowTexts("B", 1);
        EXPECT_NE(a1, before);
        w.RerunLastExtraction();
        EXPECT_EQ(a1, rowTexts("A", 1));
        EXPECT_EQ(a2, rowTexts("A", 2));
        EXPECT_EQ(b1, rowTexts("B", 1));
    });
    const auto rate = [&](double no) {
        return number(path, "SELECT 土地時点修正 FROM 主テーブル WHERE 管理名 = 'A' AND 管理番号 = ?", {no});
    };
    EXPECT_EQ(rate(1), 105.0);
    EXPECT_EQ(rate(2), 104.0);  // 0.4 over 11 months, cut to the whole percent as 5.5 is
    EXPECT_TRUE(ui.pending().empty());
}

// One monthly rate for all, the golf kind (land rate only), and a cancel that changes nothing but
// lists all cases.
TEST_F(GeneralBatch, TimeAdjustmentWithOneRateAndCancel) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    datedT01(path, "A", 1, 0.5, 0.5);
    core::openFile().PriceTimeYear = 2024;
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}});
        ui.onModal("KAN_JITENCNV", [](forms::Form& f) { static_cast<KAN_JITENCNV&>(f).Command1[1].click(); });
        w.SSActiveToolBars1.run("ID_時点修正率一括変換");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 1);  // listed again
        EXPECT_EQ(number(path, "SELECT 土地時点修正 FROM 主テーブル", {}), 100.0);
        tick(w.vaSpread1, {{"A", 1}});
        answerTimeRate(ui, true, 0);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_時点修正率一括変換");
    });
    EXPECT_EQ(number(path, "SELECT 土地時点修正 FROM 主テーブル", {}), 100.0);
    EXPECT_EQ(number(path, "SELECT 値 FROM 実数テーブル WHERE コントロール番号 = 42", {}), 0);
    EXPECT_TRUE(ui.pending().empty());
}

// 方位補正ｶｯﾄ: every direction row of every case goes, also two in one case (from the bottom up, so
// the factor below the first one stays); other grids and columns stay.
TEST_F(GeneralBatch, DirectionCorrectionRowsRemoved) {
    writeFactorCodes();
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addT01(path, "A", 1, 1, {}, {});
    addT01(path, "B", 1, 1, {}, {});
    auto factor = [&](const char* n, int control, int row, double code) {
        exec(path, "INSERT INTO SS実数テーブル VALUES (?, 1, 'SO_T01_1', ?, ?, 2, ?)", {n, control, row, code});
    };
    // A: rows 1 1144, 2 1101, 3 1144, 4 1102. B: 1144 only in grid 1 and in column 3 of grid 0.
    factor("A", 0, 1, 1144);
    factor("A", 0, 2, 1101);
    factor("A", 0, 3, 1144);
    factor("A", 0, 4, 1102);
    factor("B", 1, 1, 1144);
    exec(path, "INSERT INTO SS実数テーブル VALUES ('B', 1, 'SO_T01_1', 0, 1, 3, 1144)");
    auto codes = [&](const char* n) {
        std::vector<double> out;
        auto db = dao::Database::open(path);
        auto rs = db.openRecordset("SELECT 値 FROM SS実数テーブル WHERE 管理名 = ? AND コントロール番号 = 0 AND 列番号 = 2 AND 値 <> 0 ORDER BY 行番号", {n});
        for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].value().toDouble());
        return out;
    };
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        ui.answerMsgBox("方位補正をカットします。", forms::vbCancel);
        w.SSActiveToolBars1.run("ID_方位補正ｶｯﾄ");
        EXPECT_EQ(codes("A"), (std::vector<double>{1144, 1101, 1144, 1102}));
        ui.answerMsgBox("方位補正をカットします。", forms::vbOK);
        ui.answerMsgBox("該当事例2件を処理しました！", forms::vbOK);
        w.SSActiveToolBars1.run("ID_方位補正ｶｯﾄ");
        ui.answerMsgBox("方位補正をカットします。", forms::vbOK);
        ui.answerMsgBox("該当事例はありませんでした。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_方位補正ｶｯﾄ");
    });
    EXPECT_EQ(codes("A"), (std::vector<double>{1101, 1102}));
    EXPECT_EQ(number(path, "SELECT COUNT(*) FROM SS実数テーブル WHERE 管理名 = 'B' AND 値 = 1144", {}), 2);
    EXPECT_TRUE(ui.pending().empty());
}

// 番地カット on general cases: Yes keeps the small district, No drops it; a case without 所在 is
// counted and left; rows rewritten from the store.
TEST_F(GeneralBatch, LotNumberCutOfGeneralCases) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    for (const char* n : {"A", "B"}) {
        addT01(path, n, 1, 1, {}, {});
        for (const auto& [c, t] : {std::pair{88, "横浜市"}, std::pair{59, "中区字北山"}, std::pair{94, "１２番３"}, std::pair{2, "旧所在"}})
            exec(path, "INSERT INTO 文字テーブル VALUES (?, 1, 'SO_T01_1', ?, ?)", {n, c, t});
    }
    addT01(path, "C", 1, 1, {}, {});
    exec(path, "INSERT INTO 文字テーブル VALUES ('C', 1, 'SO_T01_1', 2, '旧所在')");
    auto printed = [&](const char* n) {
        return text(path, "SELECT 値 FROM 文字テーブル WHERE 管理名 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 2", {n});
    };
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"C", 1}});
        ui.answerMsgBox("[はい] ・・・地番のみカット", forms::vbYes);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_所在分割");
        EXPECT_FALSE(isTicked(w.vaSpread1, "C", 1));
        tick(w.vaSpread1, {{"B", 1}});
        ui.answerMsgBox("[はい] ・・・地番のみカット", forms::vbNo);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_所在分割");
    });
    EXPECT_EQ(printed("A"), "横浜市中区字北山");
    EXPECT_EQ(printed("B"), "横浜市中区");
    EXPECT_EQ(printed("C"), "旧所在");
    EXPECT_EQ(text(path, "SELECT 所在 FROM 主テーブル WHERE 管理名 = 'A'", {}), "横浜市中区字北山");
    EXPECT_TRUE(ui.pending().empty());
}

// 緯度経度取得 against a local service: a found address stores both values; an address the service
// does not know stores 0 and 0 only where the case had no position; a failed request stores
// nothing and is reported; an empty address asks nothing.
TEST_F(GeneralBatch, LatitudeAndLongitudeFromTheGeocodingService) {
    testing_support::LocalHttpServer server([](const std::string& path) {
        testing_support::LocalHttpServer::Reply r;
        if (path.find("%E6%A2%85%E7%94%B0") != std::string::npos)  // 梅田
            r.body = R"([{"geometry":{"coordinates":[135.4983,34.7025]}}])";
        else if (path.find("%E5%A4%B1%E6%95%97") != std::string::npos)  // 失敗
            r.status = 500;
        else
            r.body = "[]";
        return r;
    });
    KELMAR::WriteKelmarIni("Web", "Geocoder", server.base() + "search?q=");
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    for (const char* n : {"A", "B", "C", "D", "E"}) addT01(path, n, 1, 1, {}, {});
    addT01(path, "B", 2, 1, {}, {{62, 35.0}, {63, 139.0}});
    auto position = [&](const char* n, double no, int control) {
        return number(path, "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND コントロール番号 = ?", {n, no, control});
    };
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        auto& g = w.vaSpread1;
        tick(g, {{"A", 1}, {"B", 2}, {"C", 1}, {"D", 1}, {"E", 1}});
        auto address = [&](const char* n, double no, const char* place) {
            const int r = rowOf(g, n, no);
            g.SetText(42, r, "大阪府");
            g.SetText(43, r, "大阪市北区");
            g.SetText(12, r, place);
        };
        address("A", 1, "梅田１丁目１番");
        address("B", 2, "不明町１番");
        address("C", 1, "不明町２番");
        address("D", 1, "失敗町３番");
        ui.answerMsgBox("1件の緯度経度を取得できませんでした。", forms::vbOK);
        ui.answerMsgBox("終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_緯度経度取得");
    });
    EXPECT_EQ(position("A", 1, 62), 34.7025);
    EXPECT_EQ(position("A", 1, 63), 135.4983);
    EXPECT_EQ(position("B", 2, 62), 35.0);
    EXPECT_EQ(position("C", 1, 62), 0);
    EXPECT_EQ(position("C", 1, 63), 0);
    EXPECT_EQ(position("D", 1, 62), -999999);
    EXPECT_EQ(position("E", 1, 62), -999999);
    EXPECT_TRUE(ui.pending().empty());
}

// 値一括変換 on general cases: typing a factor ticks its box; a factor of 0 is refused; the land
// division and the factor are set on every ticked case through a hidden card and saved.
TEST_F(GeneralBatch, ValuesOfTheTickedCases) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    addT01(path, "A", 1, 1, {}, {});
    addT01(path, "B", 1, 1, {}, {});
    addT01(path, "C", 1, 1, {}, {});
    withList("取引事例(一般の標準地)", path, [&](List& w) {
        tick(w.vaSpread1, {{"A", 1}, {"B", 1}});
        ui.onModal("KAN_ATAICNV", [](forms::Form& f) {
            auto& d = static_cast<KAN_ATAICNV&>(f);
            EXPECT_TRUE(d.SSPanel1[2].visible());
            EXPECT_FALSE(d.SSOption_T01_1[3].visible());
            d.Check1[15].setValue(1);
            d.Command1[0].click();  // factor 0: refused
            d.ImNumber1[15].setValue(0.95);
            EXPECT_TRUE(d.Check1[15].checked());
            d.SSOption_T01_1[1].setValue(true);
            EXPECT_TRUE(d.Check1[10].checked());
            d.Command1[0].click();
        });
        ui.answerMsgBox("土地価格水準補正率を入力して下さい！", forms::vbOK);
        ui.answerMsgBox("チェックの入っている値を一括変更します。", forms::vbYes);
        ui.answerMsgBox("変換終了しました。", forms::vbOK);
        w.SSActiveToolBars1.run("ID_値一括変換");
        EXPECT_FALSE(isTicked(w.vaSpread1, "A", 1));
    });
    auto division = [&](const char* n) { return number(path, "SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ?", {n}); };
    auto factor = [&](const char* n) {
        return number(path, "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND フォーム名 = 'SO_T01_1' AND コントロール番号 = 82", {n});
    };
    EXPECT_EQ(division("A"), 2);
    EXPECT_EQ(division("B"), 2);
    EXPECT_EQ(division("C"), 1);
    EXPECT_EQ(factor("A"), 0.95);
    EXPECT_EQ(factor("C"), -999999);
    EXPECT_TRUE(ui.pending().empty());
}

// The golf kind refuses the land division alone; the four golf divisions are offered.
TEST_F(GeneralBatch, ValuesDialogOfTheGolfKind) {
    KAN_ATAICNV d;
    d.Load();
    ui.onModal("KAN_ATAICNV", [](forms::Form& f) {
        auto& d = static_cast<KAN_ATAICNV&>(f);
        EXPECT_TRUE(d.SSOption_T01_1[3].visible());
        EXPECT_EQ(d.SSOption_T01_1[0].caption(), "原価法における素地");
        EXPECT_FALSE(d.Check1[17].enabled());
        d.SSOption_T01_1[3].setValue(true);
        d.Command1[0].click();
        d.Command1[1].click();
    });
    ui.answerMsgBox("変換したい値にチェックをつけて下さい！", forms::vbOK);
    EXPECT_FALSE(d.Disp("取引事例(ゴルフ場用地)"));
    EXPECT_TRUE(ui.pending().empty());
}
