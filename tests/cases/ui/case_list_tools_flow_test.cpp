// The case list's tool bar from the general transaction card: the adopted cases of the file, the
// duplicate and same-area listings, the ticks and the deletion that the card's side list follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card_fixture.h"
#include "caselist/adopted_slots.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_JireiSearch.h"
#include "cases/transaction_databases.h"
#include "core/base/settings.h"
#include "platform/dao/database.h"
#include "platform/forms/toolbar.h"

namespace {

std::vector<std::string> keysOf(const forms::Grid& g) {
    std::vector<std::string> out;
    for (int r = 1; r <= g.MaxRows(); ++r) out.push_back(g.GetText(2, r) + "-" + g.GetText(3, r));
    return out;
}

// A report page database with its filled slots (land, text index, number index, name, number).
void adoptingPage(const std::string& path, std::vector<std::tuple<const char*, int, int, const char*, double>> slots) {
    auto db = dao::Database::create(path);
    auto tbl = [](const char* name, dao::FieldDef value) {
        return dao::TableDef{name,
                             {dao::FieldDef::text("標準地番号", 30), dao::FieldDef::of("頁番号", dao::DataType::Double),
                              dao::FieldDef::of("値番号", dao::DataType::Double), value},
                             {{"IDX1", {"標準地番号", "頁番号", "値番号"}, true, true}}};
    };
    db.createTable({"主テーブル", {dao::FieldDef::text("標準地番号", 30)}, {{"IDX1", {"標準地番号"}, true, true}}});
    db.createTable(tbl("文字テーブル", dao::FieldDef::text("値", 255)));
    db.createTable(tbl("実数テーブル", dao::FieldDef::of("値", dao::DataType::Double)));
    for (auto [land, t, n, name, no] : slots) {
        db.execute("INSERT OR IGNORE INTO 主テーブル VALUES (?)", {land});
        db.execute("INSERT INTO 文字テーブル VALUES (?, 1, ?, ?)", {land, t, name});
        db.execute("INSERT INTO 実数テーブル VALUES (?, 1, ?, ?)", {land, n, no});
    }
}

}  // namespace

using ListToolsFlow = CardTest;

TEST_F(ListToolsFlow, AdoptedDuplicateAndDeletedCasesFromTheGeneralCard) {
    const std::string path = inFile("SO_T01.MDB");
    Sou_jirei::CreateT01Database(path);
    {
        auto db = dao::Database::open(path);
        struct C {
            const char* name;
            double no, price, area;
            const char* lot;
        } cases[] = {{"A", 1, 100, 150, "1"}, {"B", 2, 100, 150, "2"}, {"C", 3, 200, 90, "5"}, {"D", 4, 200, 90, "5"},
                     {"E", 5, 300, 80, "9"}};
        for (const C& c : cases) {
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分, 取引年号, 取引年, 取引月, 取引日, 土地取引価格, 土地規模) "
                       "VALUES (?, ?, 1, '令和', 4, 5, 1, ?, ?)",
                       {c.name, c.no, c.price, c.area});
            db.execute("INSERT INTO 文字テーブル VALUES (?, ?, 'SO_T01_1', 59, '北区')", {c.name, c.no});
            db.execute("INSERT INTO 文字テーブル VALUES (?, ?, 'SO_T01_1', 94, ?)", {c.name, c.no, c.lot});
        }
    }
    // Lands 0001-0003 are registered; 0004 has left the registry. Page 1 (SO_03) and page 8 (SO_11).
    {
        auto db = dao::Database::create(inFile("SO_02.MDB"));
        db.createTable({"主テーブル", {dao::FieldDef::text("標準地番号", 30), dao::FieldDef::of("宅地区分", dao::DataType::Double)},
                        {{"IDX1", {"標準地番号"}, true, true}}});
        for (const char* l : {"0001", "0002", "0003"}) db.execute("INSERT INTO 主テーブル VALUES (?, 1)", {l});
    }
    adoptingPage(inFile("SO_03.MDB"), {{"0003", 1, 1, "A", 1}, {"0001", 4, 13, "A", 1}, {"0004", 7, 25, "E", 5}});
    adoptingPage(inFile("SO_11.MDB"), {{"0002", 1, 1, "A", 1}, {"0002", 4, 12, "B", 2}});
    EXPECT_EQ(Sou_jirei::GetAdoptingStandardLands("取引事例(一般の標準地)", "A", 1), "0001,0003,0002");
    KELMAR::WriteKelmarIni("取引事例(一般の標準地)_検索", "検索方法", "1");  // the card's side list: every case

    ui.onModal("KAN_JireiSearch", [](forms::Form& f) { static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_戻る"); });
    ui.onModal("KAN_JireiIchiran", [&](forms::Form& f) {
        auto& w = static_cast<caselist::ui::KAN_JireiIchiran&>(f);
        auto& tb = w.SSActiveToolBars1;
        tb.run("ID_採用呼出");
        EXPECT_EQ(keysOf(w.vaSpread1), (std::vector<std::string>{"A-1", "B-2"}));
        EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 2]");
        ui.answerMsgBox("重複事例として表示します。\nよろしいですか？", forms::vbCancel);
        tb.run("ID_重複呼出");
        EXPECT_EQ(keysOf(w.vaSpread1), (std::vector<std::string>{"A-1", "B-2"}));
        ui.answerMsgBox("重複事例として表示します。", forms::vbOK);
        tb.run("ID_重複呼出");
        EXPECT_EQ(keysOf(w.vaSpread1), (std::vector<std::string>{"C-3", "D-4"}));
        ui.answerMsgBox("地積が同じものが存在する事例を表示します。", forms::vbOK);
        tb.run("ID_同一地積呼出");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 4);
        ui.answerMsgBox("重複データは存在しません！", forms::vbOK);
        tb.run("ID_所在重複抽出");
        EXPECT_EQ(w.vaSpread1.MaxRows(), 0);

        w.CSCmdBtn1[1].click();
        ui.answerMsgBox("2件の該当しました。", forms::vbOK);
        tb.run("ID_採用事例ON");
        EXPECT_EQ(w.vaSpread1.GetText(1, 1), "1");
        ui.answerMsgBox("予めエクセルを起動しておきます。", forms::vbOK);
        tb.run("ID_一覧コピー");
        EXPECT_EQ(ui.clipboardText().substr(0, ui.clipboardText().find('\t')), w.vaSpread1.GetText(2, 0));  // titles from column 2

        tb.run("ID_全印Off");
        w.vaSpread1.SetText(1, 3, "1");  // C-3
        w.vaSpread1.SetText(1, 5, "1");  // E-5 (adopted only by a land no longer registered)
        ui.answerMsgBox("印欄にチェックの入っているデータ削除しても良いですか？", forms::vbYes);
        tb.run("ID_データ削除");
        EXPECT_EQ(keysOf(w.vaSpread1), (std::vector<std::string>{"A-1", "B-2", "D-4"}));
        EXPECT_EQ(w.JireiCount.caption(), "[表示件数: 3]");
        EXPECT_EQ(keysOf(card->Spd), (std::vector<std::string>{"A-1", "B-2", "D-4"}));
        tb.run("ID_閉じる");
    });
    card->SSActiveToolBars1.run("ID_開く");
    EXPECT_TRUE(ui.pending().empty());
    auto db = dao::Database::open(path);
    EXPECT_TRUE(db.openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名 IN ('C', 'E')").Eof());
}
