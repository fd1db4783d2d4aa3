// The standard-land registry readers and the page header.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "store/page_databases.h"
#include "core/common/kelmar_address.h"
#include "maps/address.h"
#include "store/registry.h"
#include "support/temp_dir.h"

using namespace SOU_SOUZO;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        core::folders().ValuationRootFolder = dir.str();
        core::openFile().CurrentFileNumber = 3;
        std::filesystem::create_directories(dir.path() / "0003");
    }
    void TearDown() override { core::resetContext(); }

    void addLand(const std::string& number, double seq, dao::Variant kind,
                 std::map<int, std::string> texts = {}) {
        dao::Database db = std::filesystem::exists(RegistryPath()) ? dao::Database::open(RegistryPath())
                                                                   : CreateSO02Database(RegistryPath());
        {
            dao::Recordset rs = db.openTable("主テーブル");
            rs.AddNew();
            rs["整理番号"] = seq;
            rs["標準地番号"] = number;
            rs["宅地区分"] = kind;
            rs["借地権"] = 0;
            rs.Update();
        }
        dao::Recordset t = db.openTable("文字テーブル");
        for (const auto& [index, text] : texts) {
            t.AddNew();
            t["標準地番号"] = number;
            t["頁番号"] = 1.0;
            t["値番号"] = double(index);
            t["値"] = text;
            t.Update();
        }
    }

    testing_support::TempDir dir;
};

}  // namespace

TEST_F(RegistryTest, LandKindReaders) {
    EXPECT_EQ(GetLandKind("A-1"), 0);  // no registry yet
    addLand("A-1", 1, 1);
    addLand("A-5", 2, 5);
    addLand("A-6", 3, 6);
    addLand("A-0", 4, 0);
    addLand("A-N", 5, dao::Null);
    addLand("A-9", 6, 9);
    struct Case { const char* number; int kind; int series; };
    const Case cases[] = {{"A-1", 1, 1}, {"A-5", 5, 6}, {"A-6", 6, 6}, {"A-0", 0, 0},
                          {"A-N", 0, 0}, {"A-9", 0, 0}, {"missing", 0, 0}, {"", 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetLandKind(c.number), c.kind) << c.number;
        EXPECT_EQ(GetSeriesLandKind(c.number), c.series) << c.number;
    }
    EXPECT_EQ(LandKindName(5), "宅地見込地");
    EXPECT_EQ(LandKindName(4), "大規模工場用地");
    EXPECT_EQ(LandKindName(0), "");
    EXPECT_EQ(LandKindName(7), "");
    EXPECT_EQ(LandKindShortWord(5), "見込地");
    EXPECT_EQ(LandKindShortWord(4), "大工場");
}

TEST_F(RegistryTest, PageHeaderCaption) {
    addLand("B-2 ", 7, 2, {{3, "甲"}, {10, "北区"}, {1, "中町一丁目2番"}});
    addLand("B-3", 8, 2, {{3, "甲"}, {10, "北区"}, {1, "北区中町一丁目2番"}});
    addLand("B-4", 9, 0, {{3, "乙"}});
    addLand("B-5", 10, 3, {{1, "南町3番"}});
    struct Case { const char* number; bool found; const char* caption; };
    const Case cases[] = {
        {"B-2 ", true, "商業地[ 甲 ] 北区中町一丁目2番"},
        {"B-3", true, "商業地[ 甲 ] 北区中町一丁目2番"},  // the city is not repeated
        {"B-4", true, "[ 乙 ] "},                         // no kind word
        {"B-5", true, "工業地南町3番"},                    // no owner row, no city
        {"Z-9", false, ""},
    };
    for (const auto& c : cases) {
        const HeaderResult r = LoadStandardLandHeader(c.number);
        EXPECT_TRUE(r.applies);
        EXPECT_EQ(r.header.found, c.found) << c.number;
        EXPECT_EQ(r.header.caption, c.caption) << c.number;
    }
    const HeaderResult r = LoadStandardLandHeader("B-2 ");
    EXPECT_EQ(r.header.number, "B-2");
    EXPECT_EQ(r.header.sequenceNumber, 7);
    EXPECT_FALSE(LoadStandardLandHeader("   ").applies);
}

TEST_F(RegistryTest, AFreshRegistryIsEmpty) {
    dao::Database db = CreateSO02Database(RegistryPath());
    EXPECT_EQ(db.tableNames(), (std::vector<std::string>{"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル",
                                                          "SS実数テーブル", "SS文字テーブル"}));
    for (const auto& t : db.tableNames()) {
        dao::Recordset rs = db.openRecordset("SELECT COUNT(*) FROM " + t);
        EXPECT_EQ(rs[0].toLong(), 0) << t;
    }
}

namespace {
class Page : public forms::Form {
public:
    Page() : forms::Form("SO_03") {
        ImNumber1.add(0);
        ImText1.add(0);
        LabelTop.setGeometry(0, 0, 5000, 300);
    }
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::Label LabelTop{*this, "LabelTop"};
};
}  // namespace

TEST_F(RegistryTest, PageHeaderOnTheWindow) {
    addLand("B-2 ", 7, 2, {{3, "甲"}, {10, "北区"}, {1, "中町一丁目2番"}});
    forms::HeadlessUi ui;
    auto& page = ui.load<Page>();
    page.ImNumber1[0].setValue(99.0);
    page.ImText1[0].setText("Z-9");
    LoadStandardLandHeader(page, "Z-9");  // not registered: the boxes keep what the caller put there
    EXPECT_EQ(page.ImNumber1[0].value(), 99.0);
    EXPECT_EQ(page.LabelTop.caption(), "");
    EXPECT_EQ(page.LabelTop.geometry().width, 8340);
    LoadStandardLandHeader(page, "B-2 ");
    EXPECT_EQ(page.ImNumber1[0].value(), 7.0);
    EXPECT_EQ(page.ImText1[0].text(), "B-2");
    EXPECT_EQ(page.LabelTop.caption(), "商業地[ 甲 ] 北区中町一丁目2番");
    page.LabelTop.setCaption("kept");
    LoadStandardLandHeader(page, " ");
    EXPECT_EQ(page.LabelTop.caption(), "kept");
}

TEST(AddressPart, PartGoesInFrontOnlyWhenTheTextLacksIt) {
    struct Case { const char* part; const char* text; const char* prefix; const char* want; };
    for (const Case& c : {Case{"港区", "南青山1-1", "", "港区南青山1-1"},
                          Case{"港区", "東京都港区南青山1-1", "", "東京都港区南青山1-1"},
                          Case{"", "南青山1-1", "", "南青山1-1"},
                          Case{"港区", "", "", "港区"},
                          Case{"港区", "南青山", "所在：", "所在：港区南青山"},
                          Case{"港区", "港区南青山", "所在：", "所在：港区南青山"},
                          Case{"ﾐﾅﾄ", "ミナト区", "", "ﾐﾅﾄミナト区"},  // compared exactly, widths count
                          // A print name that holds the prefecture before a place that holds the city.
                          Case{"東京都世田谷区", "世田谷区世田谷四丁目21番3", "", "東京都世田谷区世田谷四丁目21番3"},
                          Case{"横浜市中区", "中区山下町1番", "", "横浜市中区山下町1番"},
                          Case{"北海道札幌市中央区", "札幌市中央区北1条", "", "北海道札幌市中央区北1条"},
                          // Only whole units overlap: 区 alone is no municipality.
                          Case{"港区", "区役所前1番", "", "港区区役所前1番"},
                          Case{"東京都港区", "区役所前1番", "", "東京都港区区役所前1番"}})
        EXPECT_EQ(MduMap::AddMissingAddressPart(c.part, c.text, c.prefix), c.want) << c.part << "|" << c.text;
    // The lot numbers after the location: 地番, then その他の地番等 after "、".
    EXPECT_EQ(KELMAR::JoinLots("18番5", "18番6の一部"), "18番5、18番6の一部");
    EXPECT_EQ(KELMAR::JoinLots("18番5", ""), "18番5");
    EXPECT_EQ(KELMAR::JoinLots("", "18番6の一部"), "18番6の一部");
}

// The registry screen shows 住居表示 between its own "（" and "）": a text typed with a pair round it
// as well (of either width, or one of each) prints in one pair only, the print's own (and its spacing);
// a text that holds brackets of its own inside (two bracketed parts, a part in brackets at one end)
// keeps them.
TEST(ResidenceInBrackets, OnePairOfBracketsWhateverTheBoxHolds) {
    struct Case {
        const char* typed;
        const char* printed;
        const char* spaced;
    } const cases[] = {
        {"一番町1-2", "（一番町1-2）", "（ 一番町1-2 ）"},
        {"（住居表示未実施）", "（住居表示未実施）", "（ 住居表示未実施 ）"},
        {"(住居表示未実施)", "（住居表示未実施）", "（ 住居表示未実施 ）"},
        {"　（ 一番町1-2 ）　", "（一番町1-2）", "（ 一番町1-2 ）"},
        {"（（二重））", "（二重）", "（ 二重 ）"},
        {"（住居表示未実施)", "（住居表示未実施）", "（ 住居表示未実施 ）"},
        {"(住居表示未実施）", "（住居表示未実施）", "（ 住居表示未実施 ）"},
        {"（(二重)）", "（二重）", "（ 二重 ）"},
        {"(仮）一番町（北側)", "（(仮）一番町（北側)）", "（ (仮）一番町（北側) ）"},
        {"（仮）一番町1-2（北側）", "（（仮）一番町1-2（北側））", "（ （仮）一番町1-2（北側） ）"},
        {"一番町（北側）", "（一番町（北側））", "（ 一番町（北側） ）"},
        {"（北側）一番町", "（（北側）一番町）", "（ （北側）一番町 ）"},
        {"", "", ""},
        {"　 ", "", ""},
        {"（）", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ResidenceInBrackets(c.typed), c.printed) << c.typed;
        EXPECT_EQ(ResidenceInBrackets(c.typed, "（ ", " ）"), c.spaced) << c.typed;
    }
}

// 実地調査の一部を実施できなかった理由 has nothing to hold only where 実地調査を行った範囲 says the survey
// took in the whole land; a range that says part of it, or nothing, leaves the reason to be given.
TEST(SurveyCoveredWholeLand, OnlyARangeThatSaysTheWholeLand) {
    struct Case {
        const char* range;
        bool whole;
    } const cases[] = {
        {"対象地の全部", true},        {"対象標準地の全域", true},  {"敷地全体及び周辺", true},
        {"標準地の全て", true},        {"すべて", true},            {"全面", true},
        {"全筆", true},                {"対象地及び近隣地域", false}, {"対象地の一部", false},
        {"建物内部を除く全部", false}, {"外観のみ", false},          {"", false},
        {"全部（ただし一部立入不可）", false},
        // A whole said and taken back, hedged, or fallen short of: the reason is asked for.
        {"土地全体", true},              {"敷地全部", true},            {"全て実施", true},
        {"一部のみ", false},             {"北側を除く全域", false},      {"全部は実施できなかった", false},
        {"全域を予定したが立入りできず", false}, {"ほぼ全域", false},   {"全体の約8割", false},
        {"全体の半分", false},           {"全部ではない", false},       {"全筆のうち3筆", false},
        {"全域（崖地部分は立入不可）", false}, {"全体を外観から目視", false}, {"全域。北側斜面は未調査", false},
        {"全体（但し建物内部は除く）", false}, {"おおむね全域", false},  {"全部（進入困難な箇所あり）", false},
    };
    for (const Case& c : cases) EXPECT_EQ(SurveyCoveredWholeLand(c.range), c.whole) << c.range;
}
