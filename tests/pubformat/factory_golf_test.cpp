// Large-factory and golf-course transaction cases through the public format: marked cases of one
// valuation file leave through the export wizard, come back into another file through the import
// wizard, and are delivered again; every column the two maps carry comes back as it left, and the
// values the kinds convert differently are checked on the card.
#include "cases/transaction_databases.h"
#include "exchange/pubformat/ui/KAN_WizPub01.h"
#include "import_fixture.h"
#include "masters/codes/code_databases.h"

using namespace import_test;
using exchange::pubformat::ui::KAN_WizPub01;

namespace {

using Numbers = std::map<int, double>;
using Texts = std::map<int, std::string>;

void addCard(dao::Database& db, const char* form, const std::string& name, double no, const Numbers& numbers, const Texts& texts) {
    for (const auto& [ctl, v] : numbers)
        db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                   {name, no, form, ctl, v});
    for (const auto& [ctl, v] : texts)
        db.execute("INSERT INTO 文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                   {name, no, form, ctl, v});
}

void addFactorRow(dao::Database& db, const char* form, const std::string& name, double no, int row, const std::string& group,
                  const std::string& item, double rate) {
    const char* sql =
        "INSERT INTO SS文字テーブル (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号, 値) VALUES (?, ?, ?, 0, ?, ?, ?)";
    db.execute(sql, {name, no, form, row, 1, group});
    db.execute(sql, {name, no, form, row, 3, item});
    db.execute("INSERT INTO SS実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号, 値) VALUES (?, ?, ?, 0, ?, 5, ?)",
               {name, no, form, row, rate});
}

const std::string kLongOther = [] {
    std::string s;
    for (int i = 0; i < 75; ++i) s += i < 30 ? "あ" : i < 60 ? "い" : "う";
    return s;
}();

}  // namespace

class FactoryGolfTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        // The unified code files as installed, so that wordings and codes meet both ways.
        masters::codes::writeBaseCodeDatabases(core::folders().UnifiedCodeFolder);
        fs::create_directories(dir.file("bin"));
        const std::string opener = dir.file("bin/xdg-open");
        std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
        fs::permissions(opener, fs::perms::owner_all);
        oldPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
        setenv("PATH", (dir.file("bin") + ":" + oldPath_).c_str(), 1);
        fs::create_directories(dir.file("USB"));
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        ImportTest::TearDown();
    }

    // The export wizard of the open file: the kind, every listed case marked, delivered to USB.
    // `changes`: a part of the question about values that come back otherwise, answered Yes.
    void exportThroughWizard(int kindOption, const std::string& copyQuestion, const std::string& changes = {}) {
        ui.onModal("KAN_WizPub01", [&](forms::Form& f) {
            auto& w = static_cast<KAN_WizPub01&>(f);
            ASSERT_TRUE(w.SSOption1[kindOption].enabled());
            w.SSOption1[kindOption].setValue(true);
            w.CmdNext.click();
            w.CSCmdBtn1[0].click();
            w.CmdNext.click();
            w.ImTxtDrive.setText(dir.file("USB"));
            w.CmdNext.click();
            if (!changes.empty()) answerChanges(changes);
            ui.answerMsgBox(copyQuestion, forms::vbOK);
            ui.answerMsgBox("]を複写しました！", forms::vbOK);
            ui.answerMsgBox("完了しました。", forms::vbOK);
            w.CmdOK.click();
            EXPECT_TRUE(ui.pending().empty());
            w.CmdCancel.click();
        });
        KAN_WizPub01 wizard;
        wizard.Load();
        wizard.Disp(0);
        // Delivered by its copies, the archive leaves no work file in the valuation folder.
        EXPECT_FALSE(fs::exists(folder() + "/SOUZOKU_ZOKUSEI_2025.ptf"));
        EXPECT_TRUE(fs::exists(dir.file("USB/SOUZOKU_ZOKUSEI_2025.ptf")));
    }

    // The import wizard on an archive into the target (1 大規模工場用地, 2 ゴルフ場), as a first import.
    void importThroughWizard(const std::string& archive, int target) {
        auto& w = wizard(0, archive, false, target);
        ASSERT_EQ(w.currentStep(), 2);
        w.CmdNext.click();
        w.CmdNext.click();
        ASSERT_EQ(w.currentStep(), 4);
        ui.answerMsgBox("は削除します。よろしいですか？", forms::vbOK);
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        EXPECT_TRUE(ui.pending().empty());
        w.Unload();
    }

    // The lines of file `number` delivered again by the writer of the kind.
    std::vector<std::string> deliverAgain(int number, pf::ExportResult (*writer)(const std::string&, const std::string&, pf::ExportRun&),
                                          const char* database, int cases) {
        core::openFile().CurrentFileNumber = number;
        auto& form = ui.load<ImportListForm>();
        form.list.setMaxCols(3);
        form.list.setMaxRows(cases);
        for (int i = 1; i <= cases; ++i) {
            form.list.SetText(1, i, "1");
            form.list.SetText(2, i, "芝浦");
            form.list.SetText(3, i, std::to_string(i));
        }
        pf::ExportRun r;
        r.list = &form.list;
        r.markedCount = cases;
        r.uni = &uni;
        r.pub = &pub;
        EXPECT_EQ(writer(fileFolder(number), database, r).failure, "");
        return archiveLines(fileFolder(number) + "/SOUZOKU_ZOKUSEI_2025.ptf");
    }

    // Every column of the two deliveries alike but the ones named (with the reason in the caller).
    int compareLines(const std::vector<std::string>& a, const std::vector<std::string>& b, const std::set<std::string>& skip) {
        exchange::clsPubFmt2025 x, y;
        x.InitClass(0, 3);
        y.InitClass(0, 3);
        int compared = 0;
        EXPECT_EQ(a.size(), b.size());
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
            EXPECT_EQ(x.ParseLine(a[i]), 0);
            EXPECT_EQ(y.ParseLine(b[i]), 0);
            for (int c = 1; c <= x.DataCnt(); ++c) {
                if (skip.count(x.LongName(c))) continue;
                EXPECT_EQ(x.COLDATA(c).toText(), y.COLDATA(c).toText()) << "case " << i + 1 << " " << x.LongName(c);
                ++compared;
            }
        }
        return compared;
    }

    std::string oldPath_;
};

TEST_F(FactoryGolfTest, LargeFactoryCasesLeaveAndComeBackWithEveryMappedControl) {
    {
        Sou_jirei::CreateT02Database(folder() + "/SO_T02.MDB");
        dao::Database db;
        ASSERT_TRUE(KELMAR::OpenDatabase(db, folder() + "/SO_T02.MDB"));
        // 1: 更地等 (the B rows), a distressed sale; 2: 借地権等 (the A rows), a buying-up.
        for (int i = 1; i <= 2; ++i) {
            const bool lease = i == 2;
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 種別, 土地区分, 土地建付ハイホン) VALUES ('芝浦', ?, '工業地 (大工場)', ?, 0)",
                       {i, lease ? 2 : 1});
            addCard(db, "SO_T02_1", "芝浦", i,
                    {{69, 35.64}, {70, 139.75}, {73, 3}, {71, 13}, {72, 103}, {10, 5000}, {26, 50}, {27, 100}, {13, 8}, {55, 6},
                     {81, 10}, {82, 4}, {6, 500000000}, {7, 100000}, {74, 3000000}, {45, 98000}, {12, 10}, {2, 5}, {3, 4}, {4, 15},
                     {31, 101.5}, {24, 0.3}, {32, 95}, {33, 98.5}, {58, 1.5}, {34, 90000}, {39, 102}, {44, 0.2}, {38, 95},
                     {36, 80000}, {75, 30}, {76, 480000}, {17, 1.2}, {47, 300}, {15, 2.5}, {35, 800}, {49, 1}, {50, 10}, {21, 60},
                     {48, 60}, {22, 200}, {23, 180}, {28, 3000}, {68, 102}, {64, 6}, {65, 1}, {66, 15}, {67, 30.0 + i}},
                    {{106, "1080023"}, {37, "港区芝浦一丁目"}, {64, lease ? "借地権" : "建付地"}, {66, "南"}, {68, "有"}, {87, "北"},
                     {88, "舗装"}, {89, "市道"}, {110, "平成"}, {11, lease ? "買進み" : "売急ぎ"}, {8, "令和"}, {61, "山田太郎"},
                     {107, "平成"}, {67, "駅前広場"}, {72, "東"}, {71, "近接"}, {76, "芝浦"}, {77, "西"}, {32, "第一京浜"},
                     {40, "km"}, {36, "優"}, {39, "芝浦ふ頭"}, {42, "ｍ"}, {46, "市街化"}, {47, "工業"}, {48, "無"}, {78, "高度地区"},
                     {80, "最高"}, {97, "令和"}, {98, "LOG" + std::to_string(i)}, {99, "C-芝浦"}, {53, "整形地"}, {56, kLongOther},
                     {54, "二方路地"}, {15, "有"}, {16, "市道"}, {17, "第一京浜"}, {18, "良"}, {22, "ゆりかもめ"}, {23, "芝浦ふ頭"},
                     {24, "km"}});
            addCard(db, "SO_T02_2", "芝浦", i, {{3, 3}, {4, 1200}}, {{21, "工場"}});
            addFactorRow(db, "SO_T02_1", "芝浦", i, 1, "街路", "道路の幅員", -2);
        }
        KELMAR::CloseDatabase(db);
    }
    // The distances in km come back in metres, and the ground's 優 as the card's 良: said before the delivery.
    exportThroughWizard(1, "に取引事例（大規模）を複写しても良いですか？",
                        "芝浦－1：最寄り駅への距離「1.2」→「1200」\r\n芝浦－1：最寄り駅への距離（単位）「km」→「ｍ」\r\n"
                        "芝浦－1：幹線道路への接近性「2.5」→「2500」\r\n芝浦－1：幹線道路への接近性（単位）「km」→「ｍ」\r\n"
                        "芝浦－1：地盤・地質等「優」→「良」");
    const std::string delivered = dir.file("USB/SOUZOKU_ZOKUSEI_2025.ptf");
    ASSERT_TRUE(fs::exists(delivered));
    const auto linesA = archiveLines(delivered);
    ASSERT_EQ(linesA.size(), 2u);
    {
        exchange::clsPubFmt2025 rec;
        rec.InitClass(0, 3);
        ASSERT_EQ(rec.ParseLine(linesA[1]), 0);
        EXPECT_EQ(rec.COLDATA("[標準化補正率]").toDouble(), 95) << "実数 38 at 土地区分 2";
        EXPECT_EQ(rec.COLDATA("[交通接近情報][最寄幹線道路距離]").toDouble(), 2500);
        EXPECT_EQ(rec.COLDATA("[交通接近情報][バス停道路距離]").toDouble(), 300) << "as stored";
        EXPECT_EQ(rec.COLDATA("[環境条件][供給施設・水道]").toText(), "");
        EXPECT_EQ(rec.COLDATA("[交通接近情報][最寄幹線道路名]").toText(), "第一京浜");
        EXPECT_EQ(rec.COLDATA("[環境条件][地質地盤地勢等]").toText(), "1");
        EXPECT_EQ(rec.COLDATA("[建物][用途]").toText(), "工場");
    }
    const std::string archive = dir.file("in/DL_SOUZOKU_2025.ptf");
    fs::create_directories(dir.file("in"));
    fs::copy_file(delivered, archive);

    openFile(8);
    importThroughWizard(archive, 1);
    const std::string b = fileFolder(8) + "/SO_T02.MDB";
    ASSERT_TRUE(fs::exists(b));
    // 110 gives "高い" and 10, 90 "低い" and 10; 75 full-width characters fill the two 30-byte lines
    // 56 and 57 (15 characters each), the rest does not fit the card.
    EXPECT_EQ(cardText(b, "芝浦", 2, 12, "SO_T02_1"), "高い");
    EXPECT_EQ(card(b, "芝浦", 2, 12, "SO_T02_1"), 10);
    EXPECT_EQ(cardText(b, "芝浦", 1, 12, "SO_T02_1"), "低い");
    EXPECT_EQ(cardText(b, "芝浦", 1, 56, "SO_T02_1"), kLongOther.substr(0, 45));
    EXPECT_EQ(cardText(b, "芝浦", 1, 57, "SO_T02_1"), kLongOther.substr(45, 45));
    EXPECT_EQ(number(b, "SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 2}), 2);
    EXPECT_EQ(card(b, "芝浦", 2, 301, "SO_T02_1"), 1);
    EXPECT_EQ(card(b, "芝浦", 2, 40, "SO_T02_1"), 110) << "the leasehold circumstance of 借地権等";
    EXPECT_EQ(number(b, "SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 1}), 3);
    EXPECT_EQ(card(b, "芝浦", 1, 302, "SO_T02_1"), 1);
    EXPECT_EQ(cardText(b, "芝浦", 1, 36, "SO_T02_1"), "良") << "優 of the format's ground list, in the card's word";
    EXPECT_EQ(cardText(b, "芝浦", 1, 32, "SO_T02_1"), "第一京浜");
    EXPECT_EQ(card(b, "芝浦", 1, 15, "SO_T02_1"), 2500);
    EXPECT_EQ(cardText(b, "芝浦", 1, 40, "SO_T02_1"), "ｍ");
    EXPECT_EQ(card(b, "芝浦", 1, 35, "SO_T02_1"), 800);
    EXPECT_EQ(card(b, "芝浦", 1, 68, "SO_T02_1"), 102) << "the browsing keys of a first import";
    EXPECT_EQ(cardText(b, "芝浦", 1, 97, "SO_T02_1"), "令和");
    EXPECT_EQ(card(b, "芝浦", 1, 66, "SO_T02_1"), 15);
    EXPECT_EQ(cardText(b, "芝浦", 1, 100, "SO_T02_1"), "TOVALEN");
    EXPECT_EQ(cardText(b, "芝浦", 1, 101, "SO_T02_1"), "港区");
    EXPECT_EQ(cardText(b, "芝浦", 1, 2, "SO_T02_1"), "港区芝浦一丁目") << "the municipality once, as 所在 holds it";
    EXPECT_EQ(card(b, "芝浦", 1, 25, "SO_T02_2"), 503000) << "thousands of yen of land, building and the rest";
    EXPECT_EQ(cardText(b, "芝浦", 1, 21, "SO_T02_2"), "工場");
    EXPECT_EQ(cardText(b, "芝浦", 1, 2, "SO_T02_2"), "平成");
    EXPECT_EQ(grid(b, "芝浦", 1, "SO_T02_1", 1, 5), -2);

    // Delivered again from B: what the maps carry is what A delivered. Left out: the prices and
    // totals the import computes anew, the ground (A's 優 comes back as the card's 良) and the plot
    // text cut to the two lines of the card.
    const auto linesB = deliverAgain(8, pf::WriteLargeFactoryCases, "SO_T02.MDB", 2);
    const std::set<std::string> skip = {"[補正後価格]", "[標準化補正率]", "[標準化補正率][街路条件計]", "[標準化補正率][交通接近条件計]",
                                        "[標準化補正率][環境条件計]", "[標準化補正率][画地条件計]", "[標準化補正率][行政条件計]",
                                        "[標準化補正率][その他条件計]", "[環境条件][地質地盤地勢等]", "[画地条件][画地条件・その他]"};
    EXPECT_GT(compareLines(linesA, linesB, skip), 2 * 280);
}

TEST_F(FactoryGolfTest, GolfCasesLeaveAndComeBackWithTheirOwnControls) {
    {
        Sou_jirei::CreateT03Database(folder() + "/SO_T03.MDB");
        dao::Database db;
        ASSERT_TRUE(KELMAR::OpenDatabase(db, folder() + "/SO_T03.MDB"));
        // 土地区分 2 on the golf card still takes the B rows.
        db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 種別, 土地区分, 土地建付ハイホン) VALUES ('芝浦', 1, 'ゴルフ場', 2, 0)");
        addCard(db, "SO_T03_1", "芝浦", 1,
                {{58, 35.9}, {59, 139.1}, {62, 120}, {60, 13}, {61, 103}, {10, 800000}, {26, 500}, {27, 1600}, {13, 6}, {44, 4},
                 {69, 52}, {70, 5}, {6, 900000000}, {7, 1125}, {11, 5000000}, {1, 1100}, {12, 5}, {2, 4}, {3, 10}, {4, 1},
                 {31, 99.5}, {36, -0.1}, {32, 100}, {33, 100}, {47, 0}, {34, 1000}, {63, 30}, {64, 22000}, {0, 1.2}, {35, 3},
                 {21, 40}, {37, 40}, {22, 80}, {23, 80}, {28, 600}, {57, 102}, {53, 6}, {54, 1}, {55, 0}, {56, 7}},
                {{101, "1920001"}, {63, "八王子市上川町"}, {65, "建付地"}, {67, "東"}, {69, "無"}, {82, "南"}, {83, "未舗装"},
                 {84, "私道"}, {105, "昭和"}, {11, "買進み"}, {8, "令和"}, {64, "山田太郎"}, {102, "平成"}, {68, "その他"},
                 {71, "北"}, {70, "近接"}, {27, "上川霊園"}, {72, "南東"}, {0, "km"}, {32, "八王子IC"}, {55, "ｋｍ"}, {35, "有"},
                 {36, "無"}, {46, "調整"}, {47, "指定無"}, {73, "風致地区"}, {92, "令和"}, {93, "LOG9"}, {94, "C-八王子"},
                 {53, "台形"}, {56, kLongOther}, {54, "二方路地"}, {15, "無"}, {16, "私道"}, {18, "劣"}, {22, "ＪＲ中央線"},
                 {23, "八王子"}, {24, "km"}});
        KELMAR::CloseDatabase(db);
    }
    // A golf-course land kind has no code in the format's list, and a 台形 comes back as the card's
    // やや不整形: the export says so before it delivers.
    exportThroughWizard(2, "に取引事例（ゴルフ場）を複写しても良いですか？", "芝浦－1：種別「ゴルフ場」→「その他」\r\n");
    EXPECT_NE(std::find(listedChanges.begin(), listedChanges.end(), "芝浦－1：形状「台形」→「やや不整形」"), listedChanges.end())
        << ::testing::PrintToString(listedChanges);
    const std::string delivered = dir.file("USB/SOUZOKU_ZOKUSEI_2025.ptf");
    const auto linesA = archiveLines(delivered);
    ASSERT_EQ(linesA.size(), 1u);
    {
        exchange::clsPubFmt2025 rec;
        rec.InitClass(0, 3);
        ASSERT_EQ(rec.ParseLine(linesA[0]), 0);
        EXPECT_EQ(rec.COLDATA("[交通接近情報][バス停道路距離]").toDouble(), 1200) << "1.2 km";
        EXPECT_EQ(rec.COLDATA("[時点修正率]").toDouble(), 99.5) << "the B rows whatever the division";
        EXPECT_EQ(rec.COLDATA("[建付減価][補正率]").toDouble(), 100);
        EXPECT_EQ(rec.COLDATA("[建物][階数・地上]").toDouble(), 0);
        EXPECT_EQ(rec.COLDATA("[建物][用途]").toText(), "");
        EXPECT_EQ(rec.COLDATA("[交通接近情報][その他施設距離]").toDouble(), 3000);
        EXPECT_EQ(rec.COLDATA("[環境条件][危険嫌悪施設有無]").toText(), "");
    }
    const std::string archive = dir.file("in/DL_SOUZOKU_2025.ptf");
    fs::create_directories(dir.file("in"));
    fs::copy_file(delivered, archive);

    openFile(8);
    importThroughWizard(archive, 2);
    const std::string b = fileFolder(8) + "/SO_T03.MDB";
    EXPECT_EQ(number(b, "SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 1}), 1);
    EXPECT_EQ(card(b, "芝浦", 1, 300, "SO_T03_1"), 1) << "原価法における素地";
    EXPECT_EQ(card(b, "芝浦", 1, 303, "SO_T03_1"), 0);
    EXPECT_EQ(card(b, "芝浦", 1, 0, "SO_T03_1"), 1200) << "the bus-stop distance in metres";
    EXPECT_EQ(cardText(b, "芝浦", 1, 0, "SO_T03_1"), "ｍ");
    EXPECT_EQ(cardText(b, "芝浦", 1, 12, "SO_T03_1"), "高い");
    EXPECT_EQ(card(b, "芝浦", 1, 12, "SO_T03_1"), 5);
    EXPECT_EQ(cardText(b, "芝浦", 1, 35, "SO_T03_1"), "有");
    EXPECT_EQ(cardText(b, "芝浦", 1, 36, "SO_T03_1"), "無");
    EXPECT_EQ(cardText(b, "芝浦", 1, 37, "SO_T03_1"), "");
    EXPECT_EQ(cardText(b, "芝浦", 1, 56, "SO_T03_1"), kLongOther.substr(0, 45));
    EXPECT_EQ(cardText(b, "芝浦", 1, 57, "SO_T03_1"), kLongOther.substr(45, 45));
    EXPECT_EQ(cardText(b, "芝浦", 1, 58, "SO_T03_1"), kLongOther.substr(90, 45));
    EXPECT_EQ(cardText(b, "芝浦", 1, 93, "SO_T03_1"), "LOG9");
    EXPECT_EQ(card(b, "芝浦", 1, 57, "SO_T03_1"), 102);
    EXPECT_EQ(cardText(b, "芝浦", 1, 96, "SO_T03_1"), "港区");
    EXPECT_EQ(cardText(b, "芝浦", 1, 53, "SO_T03_1"), "やや不整形");
    EXPECT_EQ(card(b, "芝浦", 1, 33, "SO_T03_1"), 100) << "the overall rate of the detail rows";
    EXPECT_EQ(number(b, "SELECT COUNT(*) FROM 実数テーブル WHERE フォーム名 <> 'SO_T03_1'", {}), 0) << "one form only";

    // Delivered again: left out are the computed price and totals, the plot text (its three lines) and the
    // shape (台形 comes back as the card's やや不整形, which goes out as 不整形).
    const auto linesB = deliverAgain(8, pf::WriteGolfCases, "SO_T03.MDB", 1);
    const std::set<std::string> skip = {"[補正後価格]", "[標準化補正率][街路条件計]", "[標準化補正率][交通接近条件計]",
                                        "[標準化補正率][環境条件計]", "[標準化補正率][画地条件計]", "[標準化補正率][行政条件計]",
                                        "[標準化補正率][その他条件計]", "[画地条件][画地条件・その他]", "[画地条件][形状]"};
    EXPECT_GT(compareLines(linesA, linesB, skip), 280);
}

namespace {

// A PTF record holding the values given by long name.
void setAll(exchange::clsPubFmt2025& rec, const std::vector<std::pair<const char*, dao::Variant>>& values) {
    rec.InitClass(0, 3);
    rec.ClearData();
    for (const auto& [ln, v] : values) rec.setCOLDATA(ln, v);
}

}  // namespace

TEST_F(FactoryGolfTest, TheLargeFactorySaverKeepsEachValueOnItsOwnAndCutsOnWholeCharacters) {
    const std::string path = folder() + "/SO_T02.MDB";
    Sou_jirei::CreateT02Database(path);
    dao::Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, path));
    exchange::clsPubFmt2025 rec;
    const std::string longAddress(120, 'x');
    setAll(rec, {{"[市区町村][都道府県コード]", 13.0},
                 {"[市区町村][市区町村コード]", 103.0},
                 {"[所在及び地番][所在地]", longAddress},
                 {"[住居表示]", std::string(101, 'y')},
                 {"[仮換地番号]", "仮1"},
                 {"[建物][用途]", "x倉庫倉庫倉庫倉庫倉庫倉庫"},
                 {"[土地][宅地類型]", "3"},
                 {"[取引の事情][事情補正率]", 95.0},
                 {"[時点修正率]", 102.0},
                 {"[取引価格][土地単価]", 1000.0},
                 {"[路線価][相続路線価年1]", 2020.0},
                 {"[路線価][相続路線価1]", 300000.0},
                 {"[標準化補正率]", 97.0},
                 {"[標準化補正率][詳細項目01コード]", "1144"},
                 {"[標準化補正率][詳細項目01率]", -3.0},
                 {"[標準化補正率][詳細項目02コード]", "1111"},
                 {"[標準化補正率][詳細項目02率]", 2.0}});
    pf::ImportOptions options;
    options.routePriceToLevel = true;
    options.levelRate = true;
    options.rate = 1.25;
    ASSERT_EQ(pf::SAVE_SO_T02(db, rec, "芝浦", 1, 0, true, options), 1);
    KELMAR::CloseDatabase(db);

    // An address too long for 所在 leaves it empty, and the case is stored all the same.
    EXPECT_EQ(text(path, "SELECT 所在 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 1}), "");
    EXPECT_EQ(number(path, "SELECT 土地単価 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 1}), 1000);
    // A text the store refuses is passed over; the values after it are stored all the same.
    EXPECT_EQ(cardText(path, "芝浦", 1, 104, "SO_T02_1"), "<none>");
    EXPECT_EQ(cardText(path, "芝浦", 1, 105, "SO_T02_1"), "仮1");
    EXPECT_EQ(cardText(path, "芝浦", 1, 21, "SO_T02_2"), "x倉庫倉庫倉庫倉庫倉庫倉") << "24 bytes on whole characters";
    // 宅地類型 3: 借地権等, only the second price-level block, the leasehold rates.
    EXPECT_EQ(number(path, "SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 1}), 2);
    EXPECT_EQ(card(path, "芝浦", 1, 301, "SO_T02_1"), 1);
    EXPECT_EQ(card(path, "芝浦", 1, 92, "SO_T02_1"), 2) << "令和2";
    EXPECT_EQ(card(path, "芝浦", 1, 95, "SO_T02_1"), 300000);
    EXPECT_EQ(card(path, "芝浦", 1, 96, "SO_T02_1"), 1.25);
    EXPECT_EQ(card(path, "芝浦", 1, 83, "SO_T02_1"), -1) << "the first block is not written";
    EXPECT_EQ(cardText(path, "芝浦", 1, 112, "SO_T02_1"), "令和");
    EXPECT_EQ(card(path, "芝浦", 1, 40, "SO_T02_1"), 95);
    EXPECT_EQ(card(path, "芝浦", 1, 39, "SO_T02_1"), 102);
    EXPECT_EQ(card(path, "芝浦", 1, 99, "SO_T02_1"), 375000);
    // A leasehold case carries the leasehold chain: the land chain's factor rows stay as they were.
    EXPECT_EQ(grid(path, "芝浦", 1, "SO_T02_1", 1, 2), -1);
    EXPECT_EQ(card(path, "芝浦", 1, 38, "SO_T02_1"), 97) << "its individual conditions";

    // The same line as 更地 (宅地類型 1): the direction row is cut, its code and rate are 0 and the
    // rate is made of the other rows.
    ASSERT_TRUE(KELMAR::OpenDatabase(db, path));
    rec.setCOLDATA("[土地][宅地類型]", "1");
    ASSERT_EQ(pf::SAVE_SO_T02(db, rec, "芝浦", 2, 0, true, options), 1);
    KELMAR::CloseDatabase(db);
    EXPECT_EQ(grid(path, "芝浦", 2, "SO_T02_1", 1, 2), 0);
    EXPECT_EQ(grid(path, "芝浦", 2, "SO_T02_1", 2, 5), 2);
    EXPECT_EQ(card(path, "芝浦", 2, 33, "SO_T02_1"), 102);
    EXPECT_EQ(number(path, "SELECT 土地標準化補正 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 2}), 102);
    // The leasehold circumstance is the line's rate for every 土地区分 (the card works both out of its
    // one 事情), the 更地+借地権等 case's too, not 0.
    for (double no : {1.0, 2.0}) {
        EXPECT_EQ(number(path, "SELECT 借地事情補正 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", no}), 95) << no;
        EXPECT_EQ(card(path, "芝浦", no, 40, "SO_T02_1"), 95) << no;
    }
    EXPECT_EQ(number(path, "SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 2}), 3);
}

TEST_F(FactoryGolfTest, TheGolfSaverAsksInBothModesAndFillsItsOneBlock) {
    const std::string path = folder() + "/SO_T03.MDB";
    Sou_jirei::CreateT03Database(path);
    dao::Database db;
    ASSERT_TRUE(KELMAR::OpenDatabase(db, path));
    exchange::clsPubFmt2025 rec;
    setAll(rec, {{"[取引価格][土地単価]", 1000.0},
                 {"[標準化補正率]", 90.0},
                 {"[標準化補正率][詳細項目01コード]", "1111"},
                 {"[標準化補正率][詳細項目01率]", 5.0},
                 {"[閲覧情報][評価員番号]", 102.0},
                 {"[閲覧情報][閲覧日]", 202401.0}});
    pf::ImportOptions options;
    options.routePriceToLevel = true;
    ASSERT_EQ(pf::SAVE_SO_T03(db, rec, "芝浦", 1, 0, false, options), 1);
    EXPECT_EQ(card(path, "芝浦", 1, 71, "SO_T03_1"), 0) << "no route year";
    EXPECT_EQ(card(path, "芝浦", 1, 72, "SO_T03_1"), 0);
    EXPECT_EQ(cardText(path, "芝浦", 1, 106, "SO_T03_1"), "");
    EXPECT_EQ(card(path, "芝浦", 1, 33, "SO_T03_1"), 105) << "the detail rows' rate, also without the cut";
    EXPECT_EQ(number(path, "SELECT 土地標準化補正 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 1}), 90);
    EXPECT_EQ(card(path, "芝浦", 1, 55, "SO_T03_1"), 0) << "a six-digit date has day 0";
    EXPECT_EQ(card(path, "芝浦", 1, 54, "SO_T03_1"), 1);

    // The update import (mode 1) asks too; 無視 leaves the case as it is.
    rec.setCOLDATA("[取引価格][土地単価]", 2000.0);
    rec.setCOLDATA("[閲覧情報][評価員番号]", 101.0);
    core::session().OverwriteChoice = 0;
    ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[1].click(); });
    EXPECT_EQ(pf::SAVE_SO_T03(db, rec, "芝浦", 1, 1, false, options), 0);
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_EQ(number(path, "SELECT 土地単価 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 1}), 1000);
    // 上書き in mode 1: everything but the browsing keys is replaced.
    ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[0].click(); });
    EXPECT_EQ(pf::SAVE_SO_T03(db, rec, "芝浦", 1, 1, false, options), 1);
    KELMAR::CloseDatabase(db);
    EXPECT_EQ(number(path, "SELECT 土地単価 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {"芝浦", 1}), 2000);
    EXPECT_EQ(card(path, "芝浦", 1, 57, "SO_T03_1"), 102);
}

// Both exports carry 地域の特性, so an update takes the line's text as it stands: one emptied in the
// sending file empties the receiving card's, as any other text of the line does.
TEST_F(FactoryGolfTest, AnUpdateTakesTheRegionTextOfTheLineAlsoWhenItIsEmpty) {
    struct Kind {
        const char* file;
        const char* form;
        void (*create)(const std::string&);
        int (*save)(dao::Database&, exchange::clsPubFmt2025&, const std::string&, double, int, bool, const pf::ImportOptions&);
    } kinds[] = {{"SO_T02.MDB", "SO_T02_1", Sou_jirei::CreateT02Database, pf::SAVE_SO_T02},
                 {"SO_T03.MDB", "SO_T03_1", Sou_jirei::CreateT03Database, pf::SAVE_SO_T03}};
    core::session().OverwriteChoice = 2;  // 全て上書き: no question
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.form);
        const std::string path = folder() + "/" + k.file;
        k.create(path);
        exchange::clsPubFmt2025 rec;
        setAll(rec, {{"[取引価格][土地単価]", 1000.0}, {"[地域の特性]", "工場地域"}});
        pf::ImportOptions options;
        for (const std::string region : {"工場地域", ""}) {
            rec.setCOLDATA("[地域の特性]", region);
            dao::Database db;
            ASSERT_TRUE(KELMAR::OpenDatabase(db, path));
            for (int mode : {0, 1}) ASSERT_EQ(k.save(db, rec, "芝浦", 1, mode, false, options), 1);
            KELMAR::CloseDatabase(db);
            EXPECT_EQ(cardText(path, "芝浦", 1, 7, k.form), region);
        }
    }
}

// The price level's inputs stay as the card has them, but its product and the ratio to the
// estimate are worked out again on every import, so an update that changes the estimate without the
// price-level options leaves no ratio of the old estimate.
TEST_F(FactoryGolfTest, EveryImportWorksThePriceLevelAndItsRatioOutFromTheEstimate) {
    struct Kind {
        const char* file;
        const char* form;
        void (*create)(const std::string&);
        int (*save)(dao::Database&, exchange::clsPubFmt2025&, const std::string&, double, int, bool, const pf::ImportOptions&);
        int level, ratio;  // the product and the ratio of the land block
    } kinds[] = {{"SO_T02.MDB", "SO_T02_1", Sou_jirei::CreateT02Database, pf::SAVE_SO_T02, 90, 91},
                 {"SO_T03.MDB", "SO_T03_1", Sou_jirei::CreateT03Database, pf::SAVE_SO_T03, 78, 79}};
    core::session().OverwriteChoice = 2;  // 全て上書き: no question
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.form);
        const std::string path = folder() + "/" + k.file;
        k.create(path);
        exchange::clsPubFmt2025 rec;
        setAll(rec, {{"[取引価格][土地単価]", 1000.0}, {"[路線価][相続路線価年1]", 2023.0}, {"[路線価][相続路線価1]", 1000.0}});
        pf::ImportOptions filled;
        filled.routePriceToLevel = true;
        filled.levelRate = true;
        filled.rate = 1.25;
        struct Step {
            double unitPrice;
            const pf::ImportOptions options;
            double level, ratio;
        } steps[] = {{1000, filled, 1250, 0.8}, {2000, pf::ImportOptions{}, 1250, 1.6}};
        for (const Step& s : steps) {
            rec.setCOLDATA("[取引価格][土地単価]", s.unitPrice);
            dao::Database db;
            ASSERT_TRUE(KELMAR::OpenDatabase(db, path));
            ASSERT_EQ(k.save(db, rec, "芝浦", 1, 0, false, s.options), 1);
            KELMAR::CloseDatabase(db);
            EXPECT_EQ(card(path, "芝浦", 1, 34, k.form), s.unitPrice) << "the estimate";
            EXPECT_EQ(card(path, "芝浦", 1, k.level, k.form), s.level);
            EXPECT_EQ(card(path, "芝浦", 1, k.ratio, k.form), s.ratio);
        }
    }
}
