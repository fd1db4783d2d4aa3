#include <filesystem>

#include "core/base/general.h"
#include "core/base/settings.h"
#include "fixture.h"
#include "masters/appraisers.h"
#include "masters/commands.h"
#include "masters/base_data.h"
#include "masters/db_access.h"
#include "masters/master_catalogue.h"
#include "masters/general_masters.h"
#include "masters/lookups.h"
#include "masters/pick_rows.h"
#include "masters/pickers.h"
#include "masters/reading.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/KAN_MST_003.h"
#include "masters/ui/MST_001.h"
#include "masters/ui/SO_MST2.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/form_registry.h"
#include "platform/text/cp932.h"
#include "store/master_databases.h"

using namespace masters;
using namespace masters::ui;
using masters_test::MastersTest;

namespace {

// A reading service that answers fixed readings, so the tests do not depend on the dictionary.
struct FixedReadings : ReadingService {
    std::string reading(std::string_view t) override { return "よみ" + std::to_string(t.size()); }
};

}  // namespace

// ---------------------------------------------------------------------------- pick list

TEST_F(MastersTest, PickListHandsBackTheFullTextOfMaster57) {
    const std::string route = "都営バス１４系";  // 14 bytes: what the maintenance screen accepts
    putMasterText(57, route, "トエイ");
    auto& list = ui.load<frmListBox>();
    std::string picked;
    list.ListEnter = [&](const std::string& s) { picked = s; };
    list.GET_MST(57);
    EXPECT_TRUE(list.isVisible());
    ASSERT_EQ(list.List1.ListCount(), 1);
    EXPECT_EQ(list.List1.backColor(), kNavy);
    EXPECT_TRUE(list.panFillter.visible());  // a reading master offers the reading filter
    list.List1.choose(0);
    EXPECT_EQ(rowText(picked), route);
    EXPECT_FALSE(list.isVisible());
}

TEST_F(MastersTest, PickListKindsCaptionsAndPicking) {
    auto& list = ui.load<frmListBox>();
    std::vector<std::string> picked;
    list.ListEnter = [&](const std::string& s) { picked.push_back(s); };

    // A lined master lists its non-blank lines; OK with nothing selected picks nothing (the field
    // keeps what was typed) and puts the list away.
    std::vector<std::string> lines(10);
    lines[0] = "令和";
    lines[2] = "平成";
    writeLinedMaster(2, lines);
    list.GET_MST(2);
    EXPECT_EQ(list.List1.ListCount(), 2);
    EXPECT_EQ(list.caption(), "マスタ － [MST_002]");
    EXPECT_EQ(list.lblMsg.caption(), "※規定値項目");
    EXPECT_TRUE(list.cmdShowMst.enabled());
    list.cmdOK.click();
    EXPECT_TRUE(picked.empty());
    EXPECT_FALSE(list.isVisible());
    list.GET_MST(2);
    list.List1.setListIndex(0);
    EXPECT_EQ(picked.back(), "令和");

    // Enter in the list picks the selected entry.
    list.GET_MST(2);
    list.List1.setListIndex(1);
    picked.clear();
    list.GET_MST(2);
    {
        // setListIndex from code fires Click, which picks.
        list.List1.setListIndex(1);
        EXPECT_EQ(picked.back(), "平成");
    }

    // An empty list: OK hands nothing back.
    list.GET_MST(14);
    EXPECT_TRUE(std::filesystem::exists(master("MST_014.MDB")));  // created, not reported missing
    const std::size_t before = picked.size();
    list.cmdOK.click();
    EXPECT_EQ(picked.size(), before);
    EXPECT_FALSE(list.isVisible());
    // Reused for another master, the list names only that one.
    EXPECT_EQ(list.caption(), "マスタ － [MST_014]");

    // Case names of the open valuation file; a missing database lists nothing.
    core::openFile().CurrentFileNumber = 3;
    list.GET_MST(1002);
    EXPECT_EQ(list.caption(), "取引事例大規模マスタ － [SO_T02]");
    EXPECT_EQ(list.List1.ListCount(), 0);
    EXPECT_FALSE(list.cmdShowMst.enabled());
}

TEST_F(MastersTest, PickListReadingFilter) {
    putMasterText(10, "渋谷", "シブヤ");
    putMasterText(10, "神田", "カンダ");
    putMasterText(10, "鎌倉", "カマクラ");
    auto& list = ui.load<frmListBox>();
    list.GET_MST(10);
    ASSERT_EQ(list.List1.ListCount(), 3);
    EXPECT_EQ(rowText(list.List1.List(0)), "鎌倉");  // by reading
    list.ImText1[0].type("ｶﾝ");
    list.cmdFillter[1].click();
    ASSERT_EQ(list.List1.ListCount(), 1);
    EXPECT_EQ(rowText(list.List1.List(0)), "神田");
    list.cmdFillter[0].click();
    EXPECT_EQ(list.List1.ListCount(), 3);
    EXPECT_EQ(list.ImText1[0].text(), "");
}

TEST_F(MastersTest, PickListBesideAFieldAndItsSettings) {
    forms::Form owner("Owner");
    forms::TextBox field(owner, "Text1");
    field.setGeometry(1000, 8000, 1000, 300);
    frmListBox::setScreenSize(15360, 11520);
    auto& list = ui.load<frmListBox>();
    list.SetPos(field, false);
    EXPECT_EQ(list.placement().top, 4760);  // no room below: above the field
    EXPECT_EQ(list.placement().left, 1000);
    list.ScreenWidth(2000);
    EXPECT_EQ(list.placement().width, 2100);
    frmListBox::setScreenSize(0, 0);
    EXPECT_EQ(list.left(), 1000);
    EXPECT_EQ(list.top(), 4760);

    list.imNumber1[2].setValue(12);
    list.Check1[0].setValue(1);
    list.Unload();
    EXPECT_EQ(KELMAR::ReadKelmarIni("frmListBox", "imNumber1(2)"), "12");
    EXPECT_EQ(KELMAR::ReadKelmarIni("frmListBox", "Check1(0)"), "1");
    // The close box hides the list and keeps it loaded.
    auto& again = ui.load<frmListBox>();
    EXPECT_EQ(again.imNumber1[2].value(), 12);
    again.Show();
    again.close();
    EXPECT_TRUE(again.isLoaded());
    EXPECT_FALSE(again.isVisible());
}

TEST_F(MastersTest, PickListOpensTheMaintenanceScreenAndRefills) {
    auto& list = ui.load<frmListBox>();
    list.GET_MST(14);
    ui.onModal("SO_MST2", [](forms::Form& f) {
        auto& s = static_cast<SO_MST2&>(f);
        EXPECT_EQ(s.currentMaster(), 14);
        s.ImText1.type("浄水場");
        s.ImText1.pressEnter();
        s.SSActiveToolBars1.run("ID_戻る");
    });
    list.cmdShowMst.click();
    ASSERT_EQ(list.List1.ListCount(), 1);
    EXPECT_EQ(rowText(list.List1.List(0)), "浄水場");
}

// ---------------------------------------------------------------------------- SO_MST2

TEST_F(MastersTest, MaintenanceOpensOnMaster2AndEditsLines) {
    auto& s = ui.load<SO_MST2>();
    s.Show();
    EXPECT_EQ(s.currentMaster(), 2);
    EXPECT_EQ(s.vaSpread2.MaxRows(), 10);
    EXPECT_FALSE(s.ImText1.visible());
    EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_行挿入"));

    // Master 59: 50 lines; deleting line 3 moves the later lines up; leaving writes all 50.
    s.vaSpread1.clickCell(1, 59);
    EXPECT_EQ(s.vaSpread2.MaxRows(), 50);
    for (int r = 1; r <= 5; ++r) s.vaSpread2.typeCell(2, r, "u" + std::to_string(r));
    s.vaSpread2.setActiveCell(2, 3);
    ui.answerMsgBox("3行目を削除しても良いですか", forms::vbOK);
    s.SSActiveToolBars1.run("ID_行削除");
    s.vaSpread2.setActiveCell(2, 1);
    ui.answerMsgBox("1行目に行を挿入しても良いですか", forms::vbOK);
    s.SSActiveToolBars1.run("ID_行挿入");
    s.vaSpread1.clickCell(1, 2);
    auto lines = readLinedMaster(59);
    ASSERT_EQ(lines.size(), 50u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "u1");
    EXPECT_EQ(lines[3], "u4");
    EXPECT_EQ(lines[4], "u5");
    EXPECT_EQ(lines[5], "");
    s.SSActiveToolBars1.run("ID_戻る");
}

TEST_F(MastersTest, MaintenanceFreeTextAddTickDelete) {
    auto& s = ui.load<SO_MST2>();
    s.Show();
    s.vaSpread1.clickCell(1, 14);
    EXPECT_TRUE(s.ImText1.visible());
    EXPECT_EQ(s.ImText1.maxLength(), 30);
    for (const char* t : {"変電所", "墓地", "変電所"}) {
        s.ImText1.type(t);
        s.ImText1.pressEnter();
    }
    ASSERT_EQ(s.vaSpread2.MaxRows(), 2);
    EXPECT_EQ(s.vaSpread2.ActiveRow(), 2);
    EXPECT_EQ(s.ImText1.text(), "");

    // Changing a row's text adds a new row and keeps the old one.
    s.vaSpread2.clickCell(2, 1);
    EXPECT_EQ(s.ImText1.text(), s.vaSpread2.GetText(2, 1));
    s.ImText1.type("火葬場");
    s.ImText1.pressEnter();
    EXPECT_EQ(readFreeMaster(14).size(), 3u);

    // Tick two rows and delete them.
    s.vaSpread2.clickCell(1, 1);
    s.vaSpread2.clickCell(1, 3);
    ui.answerMsgBox("印欄にチェックの入っている内容を削除しても良いですか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_行削除");
    EXPECT_EQ(readFreeMaster(14).size(), 1u);
    EXPECT_EQ(s.vaSpread2.MaxRows(), 1);

    // A text left in the entry box is saved when the screen closes.
    s.ImText1.type("ごみ焼却場");
    s.close();
    EXPECT_EQ(readFreeMaster(14).size(), 2u);
}

TEST_F(MastersTest, MaintenanceRangeTicksDownwardsOnly) {
    for (const char* t : {"a", "b", "c", "d"}) putMasterText(14, t);
    auto& s = ui.load<SO_MST2>();
    s.Show();
    s.vaSpread1.clickCell(1, 14);
    s.vaSpread2.clickCell(2, 1);
    ui.setShift(true);
    s.vaSpread2.clickCell(1, 3);
    ui.setShift(false);
    EXPECT_EQ(s.vaSpread2.GetText(1, 1), "1");
    EXPECT_EQ(s.vaSpread2.GetText(1, 2), "1");
    EXPECT_EQ(s.vaSpread2.GetText(1, 3), "1");
    EXPECT_NE(s.vaSpread2.GetText(1, 4), "1");
    s.CSCmdBtn1[1].click();
    s.vaSpread2.clickCell(2, 4);
    ui.setShift(true);
    s.vaSpread2.clickCell(1, 2);  // upwards: nothing
    ui.setShift(false);
    for (int r = 1; r <= 4; ++r) EXPECT_NE(s.vaSpread2.GetText(1, r), "1") << r;
    s.CSCmdBtn1[0].click();
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(s.vaSpread2.GetText(1, r), "1") << r;
}

TEST_F(MastersTest, MaintenanceReadingsAndRefusals) {
    auto previous = setReadingService(std::make_shared<FixedReadings>());
    putMasterText(10, "渋谷");
    auto& s = ui.load<SO_MST2>();
    s.Show();
    s.vaSpread1.clickCell(1, 10);
    EXPECT_TRUE(s.ImText2.visible());
    EXPECT_TRUE(s.SSActiveToolBars1.toolEnabled("ID_所在ｶﾅ取得"));

    ui.answerMsgBox("取得したい行の印をつけて下さい！", forms::vbOK);
    s.SSActiveToolBars1.run("ID_所在ｶﾅ取得");

    s.vaSpread2.clickCell(1, 1);
    ui.answerMsgBox("選択した行のカナを取得します。", forms::vbOK);
    ui.answerMsgBox("1件のデータを取得しました！", forms::vbOK);
    s.SSActiveToolBars1.run("ID_所在ｶﾅ取得");
    EXPECT_EQ(readFreeMaster(10)[0].reading, "ヨミ6");
    EXPECT_EQ(s.vaSpread2.GetText(3, 1), "ヨミ6");

    // A new text gets a proposed reading; the user's own reading is kept.
    s.ImText1.type("目黒");
    EXPECT_EQ(s.ImText2.text(), "ヨミ6");
    s.ImText2.type("メグロ");
    s.ImText1.type("目黒駅");
    EXPECT_EQ(s.ImText2.text(), "メグロ");
    s.ImText1.pressEnter();
    EXPECT_EQ(readFreeMaster(10, "ﾒ").size(), 1u);

    // A master without readings refuses the command.
    s.vaSpread1.clickCell(1, 14);
    EXPECT_FALSE(s.SSActiveToolBars1.toolEnabled("ID_所在ｶﾅ取得"));

    // A text longer than the master takes is refused with the message; nothing is stored.
    ui.answerMsgBox("文字数を少なくして再度行って下さい。", forms::vbOK);
    EXPECT_FALSE(s.SO_MST2_put(14, std::string(31, 'x'), "", true));
    EXPECT_TRUE(readFreeMaster(14).empty());
    setReadingService(previous);
}

TEST_F(MastersTest, MaintenanceBaseCopy) {
    // A shipped base copy of master 2.
    std::filesystem::create_directories(dir.file("KIHON/MST"));
    {
        auto db = dao::Database::create(dir.file("KIHON/MST/mst_002.MDB"));
        db.createTable({"主テーブル",
                        {dao::FieldDef::of("行番号", dao::DataType::Double), dao::FieldDef::text("内容", 255)},
                        {{"IDX1", {"行番号"}, true, true}}});
        db.execute("INSERT INTO 主テーブル VALUES (1,'明治'),(2,'大正')");
    }
    auto& s = ui.load<SO_MST2>();
    s.Show();
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbCancel);
    s.SSActiveToolBars1.run("ID_基本マスタから読込");
    EXPECT_EQ(s.vaSpread2.GetText(2, 1), "");
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
    ui.answerMsgBox("基本マスタから2件を読み込みました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_基本マスタから読込");
    EXPECT_EQ(s.vaSpread2.GetText(2, 2), "大正");

    // A master without lines has no base lines: it is read again from its own file, and says so.
    s.vaSpread1.clickCell(1, 14);
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
    ui.answerMsgBox("登録内容を読み直しました。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_基本マスタから読込");
    // A lined master whose base copy is missing: the screen says so and keeps its lines.
    s.vaSpread1.clickCell(1, 2);
    std::filesystem::remove(dir.file("KIHON/MST/mst_002.MDB"));
    ui.answerMsgBox("基本マスタから読み込みます。", forms::vbOK);
    ui.answerMsgBox("基本マスタが見つかりません。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_基本マスタから読込");
    EXPECT_EQ(s.vaSpread2.GetText(2, 2), "大正");
    s.close();
    EXPECT_EQ(readLinedMaster(2)[1], "大正");
    EXPECT_TRUE(ui.pending().empty());
}

// The base data the program folder ships: every general master in its layout, the era names in
// the era masters, the cards' word lists, the 47 prefectures.
TEST_F(MastersTest, ShippedBaseDataHasEveryMasterAndTheEras) {
    const std::string kihon = dir.file("Kihon");
    std::filesystem::create_directories(kihon);
    writeMasterBaseCopies(kihon);
    for (int n = 2; n <= kMasterCount; ++n)
        EXPECT_FALSE(findFile(kihon + "/Mst/" + masterFileName(n)).empty()) << n;
    auto eras = dao::Database::open(findFile(kihon + "/Mst/MST_002.MDB"));
    auto rs = eras.openRecordset("SELECT 内容 FROM 主テーブル WHERE 内容 <> '' ORDER BY 行番号");
    std::vector<std::string> names;
    for (; !rs.Eof(); rs.MoveNext()) names.push_back(rs["内容"].toText());
    EXPECT_EQ(names, (std::vector<std::string>{"明治", "大正", "昭和", "平成", "令和"}));
    auto prefectures = dao::Database::open(findFile(kihon + "/MST_KAN/mst_002.MDB"));
    EXPECT_EQ(prefectures.openRecordset("SELECT 内容 FROM マスタ WHERE 行番号 = 13")["内容"].toText(), "東京都");
    auto eraCodes = dao::Database::open(findFile(kihon + "/MST_KAN/mst_001.MDB"));
    // Each era's code is the Western year before its first year, so era year + code = Western year.
    std::vector<std::pair<std::string, long>> codes;
    for (auto rs = eraCodes.openRecordset("SELECT 内容, コード FROM マスタ ORDER BY 行番号"); !rs.Eof(); rs.MoveNext())
        codes.emplace_back(rs["内容"].toText(), static_cast<long>(rs["コード"].toLong()));
    EXPECT_EQ(codes, (std::vector<std::pair<std::string, long>>{
                         {"明治", 1867}, {"大正", 1911}, {"昭和", 1925}, {"平成", 1988}, {"令和", 2018}}));
    // Written again, nothing is added twice.
    writeMasterBaseCopies(kihon);
    EXPECT_EQ(eraCodes.openRecordset("SELECT COUNT(*) AS n FROM マスタ")["n"].toLong(), 5);
    // The folders of the running program are left as they were.
    EXPECT_EQ(core::folders().MasterFolder, dir.file("MST"));

    // The word lists of the cards reach the card's pick list once installed; the lists of places
    // and names start empty.
    for (int n : {136, 90, 54, 59, 6, 51}) {
        std::filesystem::create_directories(dir.file("MST"));
        std::filesystem::copy_file(findFile(kihon + "/Mst/" + masterFileName(n)), dir.file("MST/" + masterFileName(n)),
                                   std::filesystem::copy_options::overwrite_existing);
    }
    auto& list = ui.load<frmListBox>();
    std::vector<std::string> picked;
    list.ListEnter = [&](const std::string& s) { picked.push_back(rowText(s)); };
    const struct {
        int master;
        std::size_t count;
        const char* first;
    } cases[] = {{136, 11, "住宅地 (優良)"}, {90, 14, "１低専"}, {54, 3, "買進み"}, {59, 2, "ｍ"}, {6, 0, ""}, {51, 0, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(baseWordsOf(c.master).size(), c.count) << c.master;
        list.GET_MST(c.master);
        ASSERT_EQ(static_cast<std::size_t>(list.List1.ListCount()), c.count) << c.master;
        if (c.count == 0) continue;
        list.List1.choose(0);
        EXPECT_EQ(picked.back(), c.first) << c.master;
    }
}

// ---------------------------------------------------------------------------- MST_001

TEST_F(MastersTest, AppraiserRegistrationSavesTheLineBeingEdited) {
    auto& s = ui.load<MST_001>();
    EXPECT_TRUE(std::filesystem::exists(master("MST_001.MDB")));
    // Centred on the screen when it loads.
    EXPECT_EQ(s.left(), (forms::ui().screenWidthTwips() - s.width()) / 2);
    EXPECT_EQ(s.top(), (forms::ui().screenHeightTwips() - s.height()) / 2);
    EXPECT_EQ(s.editingLine(), 1);
    s.ImText1[7].type("鑑定一郎");
    s.ImText1[7].pressEnter();
    EXPECT_EQ(s.vaSpread1.GetText(2, 1), "鑑定一郎");
    s.SSOption1[2].click();
    s.vaSpread1.clickCell(2, 2);
    auto line1 = readAppraiser(1);
    ASSERT_TRUE(line1);
    EXPECT_EQ(line1->qualification, 3);
    EXPECT_EQ(line1->name, "鑑定一郎");
    // Line 2 has no row: everything empty, no option on.
    EXPECT_EQ(s.ImText1[7].text(), "");
    EXPECT_FALSE(s.SSOption1[2].value());

    // Copy line 2's fields to line 5; what was typed on line 2 stays there too.
    s.ImText1[7].type("鑑定二郎");
    ui.answerMsgBox("2行目のデータを5行目に複写しても良いですか？", forms::vbOK);
    s.vaSpread1.rightClickCell(2, 5);
    EXPECT_EQ(readAppraiser(5)->name, "鑑定二郎");
    EXPECT_EQ(readAppraiser(2)->name, "鑑定二郎");
    EXPECT_EQ(s.editingLine(), 5);

    // Tick lines 1 and 5 and delete them.
    s.vaSpread1.clickCell(1, 1);
    s.vaSpread1.clickCell(1, 5);
    ui.answerMsgBox("印欄にチェックの入っている内容を削除しても良いですか？", forms::vbYes);
    s.SSActiveToolBars1.run("ID_行削除");
    EXPECT_FALSE(readAppraiser(5));
    EXPECT_EQ(s.vaSpread1.GetText(2, 5), "");
    EXPECT_TRUE(readAppraiser(2));
    auto fill = KELMAR::FillMasterPicker(1);
    EXPECT_EQ(fill.rows, (std::vector<std::string>{"鑑定二郎"}));

    s.SSActiveToolBars1.run("ID_戻る");
    EXPECT_FALSE(s.isLoaded());
    EXPECT_FALSE(readAppraiser(1));  // the line on show was only looked at
}

// ---------------------------------------------------------------------------- KAN_MST_003

TEST_F(MastersTest, PrefectureRegistrationDefaultsAndMunicipalities) {
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    auto& s = ui.load<KAN_MST_003>();
    EXPECT_EQ(core::openFile().DefaultPrefectureCode, "13");
    EXPECT_EQ(s.vaSpread2.GetText(2, 13), "東京都");
    EXPECT_EQ(s.vaSpread2.ActiveRow(), 13);
    // Shown empty, not made: the file comes with the first municipality typed.
    EXPECT_FALSE(std::filesystem::exists(caseMaster("MST_003_13.MDB")));

    // A municipality code is never below 0, as the registry's 市区町村ｺｰﾄﾞ refuses one.
    EXPECT_NE(s.vaSpread1.typedTextProblem(1, 1, "-5").find("この欄に入力できるのは0"), std::string::npos);
    EXPECT_EQ(s.vaSpread1.typedTextProblem(1, 1, "999"), "");
    s.vaSpread1.typeCell(1, 1, "101");
    s.vaSpread1.typeCell(2, 1, "千代田区");
    s.vaSpread1.typeCell(5, 1, "千代田");
    s.vaSpread1.typeCell(1, 3, "102");
    ui.answerMsgBox("[基準地番号]を[標準地番号]へコピーします。", forms::vbOK);
    s.SSActiveToolBars1.run("ID_基準地番号複写");
    EXPECT_EQ(s.vaSpread1.GetText(4, 1), "千代田");
    // Delete row 2: row 3 moves up.
    s.vaSpread1.setActiveCell(1, 2);
    ui.answerMsgBox("2行目を削除しても良いですか", forms::vbOK);
    s.SSActiveToolBars1.run("ID_行削除");
    EXPECT_EQ(s.vaSpread1.GetText(1, 2), "102");

    // Choosing Kanagawa saves Tokyo and shows Kanagawa's new file.
    s.vaSpread2.clickCell(1, 14);
    EXPECT_EQ(s.ImNumber1[0].value(), 14);
    EXPECT_EQ(s.vaSpread1.GetText(1, 1), "");
    EXPECT_EQ(KELMAR::GetMunicipalityField(13, 101, "内容"), "千代田区");
    EXPECT_EQ(KELMAR::GetCityLandNumberLabel(13, 101, "標準地"), "千代田");
    {
        auto db = dao::Database::open(caseMaster("MST_003_13.MDB"));
        EXPECT_EQ(db.openRecordset("SELECT COUNT(*) AS n FROM マスタ")["n"].toLong(), 200);
        EXPECT_EQ(db.openRecordset("SELECT コード FROM マスタ WHERE 行番号 = 5")["コード"].toDouble(), 0);
    }

    s.ImNumber1[1].setValue(0.0);
    s.close();
    EXPECT_EQ(KELMAR::ReadKelmarIni("KenCode", ""), "14");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KenName", ""), "神奈川県");
    // The appraiser was not touched: its setting stays as it was (none).
    EXPECT_EQ(KELMAR::ReadKelmarIni("HyoukainCode", ""), "");
    EXPECT_EQ(core::openFile().DefaultPrefectureCode, "14");
    // Kanagawa was only looked at: it has no file.
    EXPECT_FALSE(std::filesystem::exists(caseMaster("MST_003_14.MDB")));
}

TEST_F(MastersTest, PrefectureRegistrationDefaultAppraiser) {
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    {
        std::filesystem::create_directories(dir.file("MST_KAN"));
        KELMAR::CreatePrefectureMasterDatabase(2, 0, caseMaster("MST_004_13.MDB"));
        auto db = dao::Database::open(caseMaster("MST_004_13.MDB"));
        for (int code = 1; code <= 70; ++code)
            db.execute("INSERT INTO マスタ (コード, 評価員) VALUES (?, ?)",
                       {code, code == 7 ? std::string(" ") : "評価員" + std::to_string(code)});
    }
    auto& s = ui.load<KAN_MST_003>();
    s.ImNumber1[1].focus();
    ASSERT_TRUE(s.List1.visible());
    ASSERT_EQ(s.List1.ListCount(), 70);
    EXPECT_EQ(s.List1.List(11), "   12|評価員12");
    EXPECT_EQ(s.List1.backColor(), kTeal);

    // Page Up goes towards the end of the list (a higher line), Page Down towards its top.
    s.List1.onClick = nullptr;
    s.List1.setListIndex(10);
    s.ImNumber1[1].pressKey(forms::vbKeyPageUp);
    EXPECT_EQ(s.List1.ListIndex(), 40);
    s.ImNumber1[1].pressKey(forms::vbKeyPageUp);
    s.ImNumber1[1].pressKey(forms::vbKeyPageUp);
    EXPECT_EQ(s.List1.ListIndex(), 69);
    s.ImNumber1[1].pressKey(forms::vbKeyPageDown);
    EXPECT_EQ(s.List1.ListIndex(), 39);
    s.ImNumber1[1].pressKey(forms::vbKeyPageDown);
    s.ImNumber1[1].pressKey(forms::vbKeyPageDown);
    EXPECT_EQ(s.List1.ListIndex(), 0);
}

TEST_F(MastersTest, PrefectureRegistrationAppraiserCodes) {
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    std::filesystem::create_directories(dir.file("MST_KAN"));
    KELMAR::CreatePrefectureMasterDatabase(2, 0, caseMaster("MST_004_13.MDB"));
    {
        auto db = dao::Database::open(caseMaster("MST_004_13.MDB"));
        db.execute("INSERT INTO マスタ (コード, 評価員) VALUES (12, '鑑定花子'), (13, ' ')");
    }
    auto& s = ui.load<KAN_MST_003>();
    s.ImNumber1[1].focus();
    s.List1.choose(0);
    EXPECT_FALSE(s.List1.visible());
    EXPECT_EQ(s.ImNumber1[1].value(), 12);
    EXPECT_EQ(s.ImText1[0].text(), "鑑定花子");
    // A line whose code has a blank name sets code 0 and an empty name.
    s.ImNumber1[1].focus();
    s.List1.choose(1);
    EXPECT_EQ(s.ImNumber1[1].value(), 0);
    EXPECT_EQ(s.ImText1[0].text(), "");
    // Enter with a code no row has keeps the code and clears the name, and says where appraisers
    // are added.
    s.ImNumber1[1].focus();
    s.ImNumber1[1].type("99");
    ui.answerMsgBox("規定評価員コード 99 の評価員は、東京都の鑑定評価員に登録されていません。\r\n一覧から選ぶか、ファイル選択画面の「県別マスタ」ボタンで「鑑定評価員」を選んで登録してください。", forms::vbOK);
    s.ImNumber1[1].pressEnter();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(s.ImNumber1[1].value(), 99);
    EXPECT_EQ(s.ImText1[0].text(), "");
    s.ImNumber1[1].focus();
    s.ImNumber1[1].type("12");
    s.ImNumber1[1].pressEnter();
    EXPECT_EQ(s.ImText1[0].text(), "鑑定花子");
    s.close();
    EXPECT_EQ(KELMAR::ReadKelmarIni("HyoukainCode", ""), "12");
    EXPECT_EQ(KELMAR::ReadKelmarIni("HyoukainName", ""), "鑑定花子");

    // A prefecture without an appraiser list: the code input says so each time it gets the focus,
    // offers nothing and makes no list (the appraisers are added in the prefecture masters).
    KELMAR::WriteKelmarIni("KenCode", "", "40");
    ui.clearMessages();
    auto& t = ui.load<KAN_MST_003>();
    for (int i = 0; i < 2; ++i) {
        ui.answerMsgBox("対象のファイルが存在しません！\r\n（福岡県の鑑定評価員：" + caseMaster("MST_004_40.MDB") +
                            "）\r\n評価員は、この画面を「戻る」で閉じ、ファイル選択画面の「県別マスタ」ボタンで「鑑定評価員」を選んで登録してください。",
                        forms::vbOK);
        t.ImNumber1[1].focus();
        t.ImNumber1[0].focus();
        EXPECT_FALSE(t.List1.visible());
    }
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_FALSE(std::filesystem::exists(caseMaster("MST_004_40.MDB")));
    t.close();
    ui.clearMessages();
    // Without a prefecture there is no list to look in: the code input offers nothing, each time
    // it gets the focus, and asks nothing.
    KELMAR::WriteKelmarIni("KenCode", "", "0");
    auto& u = ui.load<KAN_MST_003>();
    for (int i = 0; i < 2; ++i) {
        u.ImNumber1[1].focus();
        u.ImNumber1[0].focus();
    }
    EXPECT_FALSE(u.List1.visible());
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(std::filesystem::exists(caseMaster("MST_004_00.MDB")));
}

TEST_F(MastersTest, PrefectureRegistrationTakesOverFromBrontal) {
    KELMAR::WriteKelmarIni("KenCode", "", "13");
    const std::string brontal = dir.file("Brontal");
    std::filesystem::create_directories(brontal + "/MST");
    KELMAR::CreateMasterDatabase(5, 0, brontal + "/MST/MST_003_13.mdb");
    {
        auto db = dao::Database::open(brontal + "/MST/MST_003_13.mdb");
        db.execute("INSERT INTO マスタ (行番号, コード, 内容) VALUES (1, 201, '八王子市')");
    }
    auto& s = ui.load<KAN_MST_003>();
    s.ImTxtPath.setText(brontal);
    ui.answerMsgBox("県ｺｰﾄﾞ13番の市区町村データを取込んでも良いですか", forms::vbYes);
    s.CSCmdBtn1[0].click();
    EXPECT_EQ(s.vaSpread1.GetText(2, 1), "八王子市");
    // One file, whatever the case of its name.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.file("MST_KAN")))
        files += e.path().filename().string().find("003_13") != std::string::npos;
    EXPECT_EQ(files, 1);
    s.ImNumber1[0].setValue(14);
    ui.answerMsgBox("県ｺｰﾄﾞ14番の市区町村データは存在しませんでした。", forms::vbOK);
    s.CSCmdBtn1[0].click();
    s.ImTxtPath.setText("");
    ui.answerMsgBox("Brontalのフォルダ", forms::vbOK);
    s.CSCmdBtn1[0].click();
}

// ---------------------------------------------------------------------------- commands

TEST_F(MastersTest, CommandsOpenTheScreensModally) {
    ui.onModal("KAN_MST_003", [](forms::Form& f) {
        auto& s = static_cast<KAN_MST_003&>(f);
        s.vaSpread2.clickCell(1, 27);
        s.SSActiveToolBars1.run("ID_戻る");
    });
    showPrefectureRegistration();
    EXPECT_EQ(core::openFile().DefaultPrefectureCode, "27");
    EXPECT_EQ(KELMAR::ReadKelmarIni("KenName", ""), "大阪府");

    ui.onModal("MST_001", [](forms::Form& f) {
        auto& s = static_cast<MST_001&>(f);
        s.ImText1[7].type("鑑定三郎");
        s.SSActiveToolBars1.run("ID_戻る");
    });
    showAppraiserRegistration();
    EXPECT_EQ(readAppraiser(1)->name, "鑑定三郎");

    ui.onModal("SO_MST2", [](forms::Form& f) {
        auto& s = static_cast<SO_MST2&>(f);
        EXPECT_EQ(s.currentMaster(), 59);
        s.vaSpread2.typeCell(2, 1, "ｍ");
        s.SSActiveToolBars1.run("ID_戻る");
    });
    showMasterMaintenance(59);
    EXPECT_EQ(readLinedMaster(59)[0], "ｍ");
}

TEST_F(MastersTest, PickListShowsLookupRowsBesideAField) {
    forms::Form owner("Owner");
    forms::TextBox field(owner, "Text1");
    field.setGeometry(1000, 1000, 2000, 300);
    auto& list = ui.load<frmListBox>();
    std::string picked;
    list.ListEnter = [&](const std::string& s) { picked = s; };
    PickerFill fill;
    fill.rows = {"1010032岩本町", "1000011内幸町"};
    fill.backColor = kTeal;
    list.ShowFill(fill, &field);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.placement().width, 5000);
    EXPECT_EQ(list.placement().top, 1300);
    list.List1.choose(1);
    EXPECT_EQ(picked, "1000011内幸町");
    fill.visible = false;
    list.ShowFill(fill, &field);
    EXPECT_FALSE(list.isVisible());
}

// A backend that shows every control at one place on the screen.
struct PlacingUi : forms::HeadlessUi {
    std::optional<forms::ScreenRect> controlOnScreen(const forms::Control&) override {
        return forms::ScreenRect{3000, 2000, 2400, 300};
    }
};

TEST_F(MastersTest, PickListIsAToolWindowPlacedByTheBackendAndPicksByClickEnterAndOK) {
    forms::Form owner("Owner");
    forms::TextBox field(owner, "Text1");
    field.setGeometry(100, 100, 1000, 300);
    putMasterText(10, "渋谷", "シブヤ");
    putMasterText(10, "原宿", "ハラジュク");
    PlacingUi screen;
    auto& list = screen.load<frmListBox>();
    EXPECT_TRUE(list.isToolWindow());
    int activations = 0;
    list.onActivate = [&] { ++activations; };
    std::vector<std::string> picked;
    list.ListEnter = [&](const std::string& s) { picked.push_back(rowText(s)); };
    list.SetPos(field, false);
    EXPECT_EQ(list.placement().left, 3000);  // where the backend shows the field, not its geometry
    EXPECT_EQ(list.placement().top, 2300);
    EXPECT_EQ(list.placement().width, 2400);

    using Pick = std::function<void()>;
    const std::vector<std::pair<const char*, Pick>> ways = {
        {"click", [&] { list.List1.choose(1); }},
        {"double-click", [&] { list.List1.dblClick(); }},
        {"Enter", [&] { list.List1.pressEnter(); }},
        {"OK", [&] { list.cmdOK.click(); }},
    };
    for (const auto& [name, how] : ways) {
        SCOPED_TRACE(name);
        list.GET_MST(10);
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(list.List1.ListIndex(), -1);  // showing picks nothing
        picked.clear();
        const bool click = std::string(name) == "click";
        if (!click) {
            // With nothing selected the list only goes away: the field keeps what was typed.
            how();
            EXPECT_TRUE(picked.empty());
            EXPECT_FALSE(list.isVisible());
            list.GET_MST(10);
            list.Preselect(0);  // readings order シブヤ before ハラジュク
        }
        how();
        ASSERT_EQ(picked.size(), 1u);
        EXPECT_EQ(picked[0], click ? "原宿" : "渋谷");
        EXPECT_FALSE(list.isVisible());
    }
    EXPECT_EQ(activations, 0);
}

TEST_F(MastersTest, PickListHidesOnARightButtonReleaseWithoutAPick) {
    putMasterText(10, "渋谷", "シブヤ");
    auto& list = ui.load<frmListBox>();
    std::vector<std::string> picked;
    list.ListEnter = [&](const std::string& s) { picked.push_back(s); };
    list.GET_MST(10);
    ASSERT_TRUE(list.isVisible());
    list.List1.mouseDown(forms::vbLeftButton);
    list.List1.mouseUp(forms::vbLeftButton);  // a left release alone does nothing
    EXPECT_TRUE(list.isVisible());
    list.List1.rightClick();
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(picked.empty());
    EXPECT_EQ(list.List1.ListIndex(), -1);
}

TEST_F(MastersTest, PickListCaseNamesOfTheOpenFile) {
    core::openFile().CurrentFileNumber = 7;
    std::filesystem::create_directories(dir.file("DATA/0007"));
    {
        auto db = dao::Database::create(dir.file("DATA/0007/SO_T01.MDB"));
        db.createTable({"主テーブル", {dao::FieldDef::text("管理名", 40), dao::FieldDef::of("管理番号", dao::DataType::Double)}, {}});
        db.execute("INSERT INTO 主テーブル VALUES ('渋谷',1),('渋谷',2),('',3),(NULL,4),('赤坂',5)");
    }
    auto& list = ui.load<frmListBox>();
    list.GET_MST(1001);
    EXPECT_EQ(list.caption(), "取引事例一般マスタ － [SO_T01]");
    ASSERT_EQ(list.List1.ListCount(), 2);
    EXPECT_EQ(list.List1.List(0), "渋谷");  // collation order
    EXPECT_EQ(list.List1.List(1), "赤坂");
    EXPECT_EQ(list.List1.backColor(), kTeal);
}

TEST_F(MastersTest, ScreensCanBeCreatedByName) {
    for (const char* name : {"frmListBox", "SO_MST2", "MST_001", "KAN_MST_003"}) EXPECT_TRUE(forms::isFormRegistered(name)) << name;
    auto form = QvGlobal::LoadFormByName("frmListBox");
    ASSERT_NE(dynamic_cast<frmListBox*>(form.get()), nullptr);
    EXPECT_TRUE(form->isLoaded());
    EXPECT_EQ(KELMAR::FindLoadedForm("FRMLISTBOX"), form.get());
    QvGlobal::UnloadForm(form.get());
    EXPECT_FALSE(QvGlobal::IsFormLoaded("frmListBox"));
}
