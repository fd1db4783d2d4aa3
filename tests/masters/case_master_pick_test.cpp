// The case-master pick list frmListBox_KAN and its list types.
#include <filesystem>

#include "core/base/settings.h"
#include "fixture.h"
#include "masters/case_master_lists.h"
#include "masters/case_masters.h"
#include "masters/pick_rows.h"
#include "masters/prefecture_masters.h"
#include "masters/ui/KAN_MST1.h"
#include "masters/ui/KAN_MST2.h"
#include "masters/ui/frmListBox_KAN.h"
#include "platform/forms/controls.h"
#include "store/master_databases.h"

using namespace masters;
using namespace masters::ui;
using masters_test::MastersTest;
namespace fs = std::filesystem;

namespace {

// Gives the tests master files inside the fixture's temporary folder and reads the list back as
// plain strings, so that whole rows, padding and tabs included, can be compared in list order.
class KanPickTest : public MastersTest {
protected:
    void SetUp() override {
        MastersTest::SetUp();
        // The databases the tests create lie in these two folders, so the folders have to exist
        // before a database is opened or created in them.
        fs::create_directories(dir.file("MST_KAN"));
        fs::create_directories(dir.file("CODE"));
    }
    // Writes four appraisers out of code order. Code 7 has a blank name, and codes 12, 7 and 9
    // belong to subcommittee 3, so the full list must read 5, 9, 12 and the list of subcommittee 3
    // must read 9, 12.
    void appraisers(const std::string& path) {
        KELMAR::CreatePrefectureMasterDatabase(2, 0, path);
        auto db = dao::Database::open(path);
        db.execute("INSERT INTO マスタ (コード, 評価員, TEL, 住所, 自宅住所, 分科会コード) VALUES "
                   "(12, '鈴木', '03-1', '千代田', '自宅A', 3), (5, '田中', '03-2', '港', '自宅B', 1), "
                   "(7, '', '03-3', '空', '', 3), (9, '佐藤', '03-4', '新宿', '自宅C', 3)");
    }
    void codeTable(const std::string& path) {
        auto db = dao::Database::create(path);
        db.createTable({"コード表",
                        {dao::FieldDef::of("行番号", dao::DataType::Double), dao::FieldDef::of("コード", dao::DataType::Double),
                         dao::FieldDef::text("内容", 255), dao::FieldDef::text("評価書", 255), dao::FieldDef::text("官報公示", 255)},
                        {{"IDX1", {"行番号"}, true, true}}});
        db.execute("INSERT INTO コード表 VALUES (2, 20, '商業地', '商', '商業'), (1, 10, '住宅地', '住', '住宅'), "
                   "(3, 0, '未定', '', ''), (4, 40, '', '', '')");
    }
    std::vector<std::string> rows(const frmListBox_KAN& l) {
        std::vector<std::string> out;
        for (int i = 0; i < l.List1.ListCount(); ++i) out.push_back(l.List1.List(i));
        return out;
    }
};

}  // namespace

TEST_F(KanPickTest, PrefecturesWithCodesAndTheRightTrimmedPick) {
    seedPrefectureMaster();
    auto& l = ui.load<frmListBox_KAN>();
    std::vector<std::string> picked;
    // Collects what the form hands over, so one vector shows both the number of picks and their
    // exact text.
    l.ListEnter = [&](const std::string& s) { picked.push_back(s); };
    l.GET_MST(caseMaster("mst_002.MDB"), 2, 8, "SO_T01_1", false);
    EXPECT_TRUE(l.isVisible());
    ASSERT_EQ(l.List1.ListCount(), 47);
    // Rows count from 0, so row 12 holds prefecture 13. The name takes 6 of the 8 bytes asked for
    // and gets two blanks, then come two tabs and the code right-aligned in five places.
    EXPECT_EQ(l.List1.List(12), "東京都  \t\t   13");
    EXPECT_EQ(l.caption(), "県別マスタ － [mst_002]");
    EXPECT_EQ(l.target(), frmListBox_KAN::Target::PrefectureMasters);
    EXPECT_EQ(l.targetMaster(), 2);
    EXPECT_TRUE(l.cmdShowMst.enabled());
    // Choosing a row both calls ListEnter and hides the form. This row ends in its code, so
    // cutting trailing blanks changes nothing in it and the code can still be read from its end.
    l.List1.choose(12);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], "東京都  \t\t   13");
    EXPECT_EQ(rowCode(picked[0]), 13);
    EXPECT_FALSE(l.isVisible());

    // A text padded to its width comes back without the trailing blanks.
    putCaseMasterText(20, "国道3号");
    // The text takes 7 bytes of the 24, so the row would end in 17 blanks if they were not cut
    // from the pick.
    l.GET_MST(caseMaster("mst_020.MDB"), 6, 24, "", false);
    l.List1.choose(0);
    EXPECT_EQ(picked.back(), "国道3号");
}

TEST_F(KanPickTest, AppraisersAndTheSubcommitteeFilter) {
    appraisers(caseMaster("MST_004_13.MDB"));
    auto& l = ui.load<frmListBox_KAN>();
    l.GET_MST(caseMaster("MST_004_13.MDB"), 0, 20, "", false);
    EXPECT_TRUE(l.panBunka.visible());
    EXPECT_EQ(l.target(), frmListBox_KAN::Target::PrefectureMasters);
    // Master and prefecture both come from the file name: MST_004_13 gives master 4 and prefecture
    // 13.
    EXPECT_EQ(l.targetMaster(), 4);
    EXPECT_EQ(l.targetPrefecture(), 13);
    const auto all = rows(l);
    ASSERT_EQ(all.size(), 3u);  // the blank name is left out
    EXPECT_EQ(rowText(all[0]).rfind("田中", 0), 0u);
    // An appraiser row is name, telephone and address in fixed widths of 20, 15 and 60 bytes, then
    // the code column. The lowest code, 5, comes first although it was inserted second.
    EXPECT_EQ(all[0], paddedText("田中", 20) + paddedText("03-2", 15) + paddedText("港", 60) + codeColumn(5));

    // 3 in the box and 抽出 ticked: only subcommittee 3.
    l.GET_MST(caseMaster("MST_004_13.MDB"), 0, 20, "", false, 0, 3);
    // The last argument only fills the subcommittee box. The list stays whole until Check1[0] is
    // ticked.
    EXPECT_EQ(l.imNumber1[2].value(), 3);
    EXPECT_EQ(rows(l).size(), 3u);  // not ticked yet
    // The tick refills the list at once, without another GET_MST. Codes 9 and 12 remain; code 7 is
    // in subcommittee 3 too but has no name.
    l.Check1[0].click();
    ASSERT_EQ(rows(l).size(), 2u);
    EXPECT_EQ(rowCode(rows(l)[0]), 9);
    EXPECT_EQ(rowCode(rows(l)[1]), 12);

    // Type 10 shows the home address.
    l.GET_MST(caseMaster("MST_004_13.MDB"), 10, 20, "", false);
    // With the box still ticked, 佐藤 with code 9 leads. In code order without the filter, 田中 with
    // 自宅B would come first.
    EXPECT_NE(rows(l)[0].find("自宅C"), std::string::npos);
    l.Unload();
    // Unload writes the tick to the ini file under the form's name, so the value has to be read
    // after it.
    EXPECT_EQ(KELMAR::ReadKelmarIni("frmListBox_KAN", "Check1(0)"), "1");
}

TEST_F(KanPickTest, ReadingMastersFilterByTheReadingBox) {
    // The three entries are stored out of reading order. By reading they run トウゴウ, トバタ, ハカタ, which
    // puts 東郷 before 戸畑.
    putCaseMasterText(22, "戸畑", "トバタ");
    putCaseMasterText(22, "博多", "ハカタ");
    putCaseMasterText(22, "東郷", "トウゴウ");
    auto& l = ui.load<frmListBox_KAN>();
    l.GET_MST(caseMaster("MST_022.MDB"), 6, 20, "", false);
    EXPECT_TRUE(l.panFillter.visible());
    EXPECT_FALSE(l.lblMsg.visible());
    EXPECT_EQ(l.target(), frmListBox_KAN::Target::CaseMasters);
    // For a case master the target is its row in the maintenance screen and not its file number.
    // The masters start at 8, so the row is the number less 7: 22 gives 15.
    EXPECT_EQ(l.targetMaster(), 15);
    EXPECT_EQ(rows(l).size(), 3u);
    l.ImText1[0].setText("ト");
    // Button 1 applies the text in the reading box as the start of a reading, so ト keeps トウゴウ and
    // トバタ and drops ハカタ. Button 0 brings back the whole list.
    l.cmdFillter[1].click();
    ASSERT_EQ(rows(l).size(), 2u);
    EXPECT_EQ(rowText(rows(l)[0]), "東郷");  // by reading
    EXPECT_EQ(rowText(rows(l)[1]), "戸畑");
    l.cmdFillter[0].click();
    EXPECT_EQ(rows(l).size(), 3u);

    // A case master without readings: no reading box, every row in index order.
    putCaseMasterText(20, "県道");
    putCaseMasterText(20, "国道");
    l.GET_MST(caseMaster("MST_020.MDB"), 6, 24, "", false);
    EXPECT_FALSE(l.panFillter.visible());
    EXPECT_TRUE(l.lblMsg.visible());
    EXPECT_EQ(l.caption(), "マスタ － [MST_020]");
    EXPECT_EQ(rows(l).size(), 2u);

    // Case master 4 (mst_011) shows the subcommittee panel as well.
    ensureCaseMaster(11);
    // Master 11 is row 4 by the same subtraction of 7. Its file is created just before, since
    // nothing else in this test has made it.
    l.GET_MST(caseMaster("mst_011.MDB"), 6, 40, "", false);
    EXPECT_TRUE(l.panBunka.visible());
}

TEST_F(KanPickTest, CodeTablesFactorGroupsAndStandardLands) {
    const std::string code = dir.file("CODE/CODE_010.MDB");
    codeTable(code);
    auto& l = ui.load<frmListBox_KAN>();
    l.GET_MST(code, 7, 10, "", false);
    EXPECT_EQ(l.caption(), "統一コード － [CODE_010]");
    // A code table has no maintenance screen to open, so the target is None and the button is off.
    EXPECT_FALSE(l.cmdShowMst.enabled());
    EXPECT_EQ(l.target(), frmListBox_KAN::Target::None);
    // Type 7 goes by line number and drops the row with code 0, yet keeps code 40, whose text is
    // blank and shows as ten blanks.
    EXPECT_EQ(rows(l), (std::vector<std::string>{paddedText("住宅地", 10) + codeColumn(10),
                                                 paddedText("商業地", 10) + codeColumn(20),
                                                 paddedText("", 10) + codeColumn(40)}));
    l.GET_MST(code, 3, 10, "", false);
    // Types 3, 4 and 5 show two texts and the code. Type 3 leads with 内容 and adds 官報公示; type 4
    // swaps those two; type 5 leads with 評価書 and adds 内容.
    EXPECT_EQ(rows(l)[0], paddedText("住宅地", 10) + "\t\t住宅\t" + codeField(10));
    // Here 未定 with code 0 is kept and code 40 is dropped, the reverse of type 7.
    EXPECT_EQ(rows(l).size(), 3u);  // the blank text is left out
    l.GET_MST(code, 4, 6, "", false);
    EXPECT_EQ(rows(l)[1], paddedText("商業", 6) + "\t\t商業地\t" + codeField(20));
    l.GET_MST(code, 5, 4, "", false);
    EXPECT_EQ(rows(l)[0], paddedText("住", 4) + "\t\t住宅地\t" + codeField(10));

    // The factor groups, whatever existing file is named; none for a missing file.
    l.GET_MST(code, 11, 10, "", false);
    EXPECT_EQ(rows(l), (std::vector<std::string>{"街路", "交通接近", "環境", "画地", "行政", "その他"}));
    l.GET_MST(dir.file("CODE/CODE_999.MDB"), 11, 10, "", false);
    EXPECT_TRUE(rows(l).empty());

    // Standard lands of the registry: residential or large-factory land.
    const std::string registry = dir.file("SO_02.MDB");
    {
        // The inner block ends the test's own handle on the registry before the form reads the
        // file.
        auto db = dao::Database::create(registry);
        db.createTable({"主テーブル",
                        {dao::FieldDef::text("標準地番号", 20), dao::FieldDef::of("宅地区分", dao::DataType::Integer)},
                        {}});
        // 福岡-1 is stored twice, with divisions 1 and 2, to show that a number is listed once.
        // Division 4 belongs to the other list.
        db.execute("INSERT INTO 主テーブル VALUES ('福岡-1', 1), ('福岡-2', 4), ('福岡-1', 2), ('福岡-3', 3)");
    }
    l.GET_MST(registry, 9000, 20, "", false);
    // Without the sixth argument the lands of divisions 1, 2 and 3 are listed. With 1 in its
    // place, the land of division 4 is.
    EXPECT_EQ(rows(l), (std::vector<std::string>{"福岡-1", "福岡-3"}));
    EXPECT_EQ(l.caption(), "統一コード － [SO_02]");
    l.GET_MST(registry, 9000, 20, "", false, 1);
    EXPECT_EQ(rows(l), (std::vector<std::string>{"福岡-2"}));
}

TEST_F(KanPickTest, DirectMethodCases) {
    const std::string path = dir.file("Qv_SO_S01.MDB");
    {
        auto db = dao::Database::create(path);
        db.createTable({"直接法１",
                        {dao::FieldDef::text("管理１", 40), dao::FieldDef::of("管理２", dao::DataType::Double),
                         dao::FieldDef::text("宅地番号", 20), dao::FieldDef::text("用途１", 24),
                         dao::FieldDef::of("一般大規模区分", dao::DataType::Integer)},
                        {{"IDX1", {"管理１", "管理２"}, true, true}}});
        // Holds the figures of a case, one row for each value, tied to 直接法１ by 管理１ and 管理２ and
        // told apart by page and value number.
        db.createTable({"直接法２",
                        {dao::FieldDef::text("管理１", 40), dao::FieldDef::of("管理２", dao::DataType::Double),
                         dao::FieldDef::of("頁番号", dao::DataType::Double), dao::FieldDef::of("値番号", dao::DataType::Double),
                         dao::FieldDef::of("値", dao::DataType::Double)},
                        {{"IDX1", {"管理１", "管理２", "頁番号", "値番号"}, true, true}}});
        db.execute("INSERT INTO 直接法１ VALUES ('収益A', 12, '福岡-1', '店舗', 0), ('収益B', 3, '福岡-2', '事務所', 1)");
        // Only 収益A gets figures, values 4 and 5 of page 1, so the other row shows how a case
        // without them is listed.
        db.execute("INSERT INTO 直接法２ VALUES ('収益A', 12, 1, 4, 7), ('収益A', 12, 1, 5, 123)");
    }
    auto& l = ui.load<frmListBox_KAN>();
    l.GET_MST(path, 1000, 20, "", false);
    EXPECT_EQ(l.caption(), "直接法マスタ － [Qv_SO_S01]");
    EXPECT_EQ(l.List1.backColor(), 0x80FFFF);
    EXPECT_FALSE(l.cmdShowMst.enabled());
    // The row starts with the lot number in 20 bytes, then value 4 in two places and value 5 in
    // six, then both management keys in brackets and the use.
    EXPECT_EQ(rows(l)[0], paddedText("福岡-1", 20) + " 7－   123（" + paddedText("収益A", 40) + "－    12）店舗");
    // Missing figures leave blanks of the same width, so the columns stay in line.
    EXPECT_EQ(rows(l)[1], paddedText("福岡-2", 20) + "  －      （" + paddedText("収益B", 40) + "－     3）事務所");
    l.GET_MST(path, 2010, 4, "", false, 1);
    // The sixth argument 1 picks the case whose 一般大規模区分 is 1. Its name takes 5 bytes and is listed
    // whole although the width given is 4.
    EXPECT_EQ(rows(l), std::vector<std::string>{"収益B"});
    EXPECT_EQ(l.caption(), "直接マスタ － [Qv_SO_S01]");
}

TEST_F(KanPickTest, MasterButtonOpensTheMaintenanceScreenAndRefills) {
    putCaseMasterText(14, "赤坂一丁目");
    auto& l = ui.load<frmListBox_KAN>();
    l.GET_MST(caseMaster("mst_014.MDB"), 6, 60, "", false);
    // The handler must be registered before the click, because the modal screen runs inside it and
    // the click returns only when the screen has closed.
    ui.onModal("KAN_MST2", [](forms::Form& f) {
        auto& s = static_cast<KAN_MST2&>(f);
        EXPECT_EQ(s.currentMaster(), 14);
        // Typing and Enter store a second entry, and ID_戻る closes the screen. The list then holds
        // two rows without a new GET_MST, which shows that the button refills it.
        s.ImText1.type("大名二丁目");
        s.ImText1.pressEnter();
        s.Tool_Menu("ID_戻る");
    });
    l.cmdShowMst.click();
    EXPECT_EQ(rows(l).size(), 2u);

    appraisers(caseMaster("mst_004_40.MDB"));
    l.GET_MST(caseMaster("mst_004_40.MDB"), 0, 20, "", false);
    ui.onModal("KAN_MST1", [](forms::Form& f) {
        auto& s = static_cast<KAN_MST1&>(f);
        EXPECT_EQ(s.currentMaster(), 4);
        EXPECT_EQ(s.savePrefecture(), 40);
        // Four appraisers are stored, the blank-named one among them, so row 5 is a new one. The
        // list leaves the blank name out and therefore grows from three rows to four.
        s.vaSpread2.typeCell(1, 5, "20");
        s.vaSpread2.typeCell(2, 5, "山田");
        s.SSActiveToolBars1.run("ID_戻る");
    });
    l.cmdShowMst.click();
    EXPECT_EQ(rows(l).size(), 4u);
}

TEST_F(KanPickTest, PlacedAtTheOwnersActiveField) {
    // A stand-alone owner form with one field at a known place: left 1000, top 2000, height 300.
    struct Card : forms::Form {
        forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
        Card() : Form("SO_T01_1", "取引事例") { ImText1.add(0).setGeometry(1000, 2000, 2400, 300); }
    };
    auto& card = ui.load<Card>();
    card.Show();
    // The list is placed by the owner's active field, so the focus and setOwner both have to come
    // before GET_MST.
    card.ImText1[0].setFocus();
    PickListForm::setScreenSize(15360, 11520);
    seedPrefectureMaster();
    auto& l = ui.load<frmListBox_KAN>();
    l.setOwner(&card);
    l.GET_MST(caseMaster("mst_002.MDB"), 2, 8);
    EXPECT_EQ(l.placement().left, 1000);  // below the field
    // The field's top 2000 plus its height 300.
    EXPECT_EQ(l.placement().top, 2300);
    EXPECT_EQ(l.placement().width, 1900);  // only moved: the size stays
    appraisers(caseMaster("mst_004_40.MDB"));
    l.GET_MST(caseMaster("mst_004_40.MDB"), 0, 20);
    // The appraiser list needs wider rows, so type 0 also sets the size, while type 2 above left
    // it alone.
    EXPECT_EQ(l.placement().width, 3800);
    EXPECT_EQ(l.placement().height, 5000);
    // The screen size is set on the class and outlives the form, so it is put back for the tests
    // that follow.
    PickListForm::setScreenSize(0, 0);
}
