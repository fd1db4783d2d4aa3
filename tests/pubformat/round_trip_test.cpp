// Every stored value of a transaction case through the public format: a case of every kind is
// entered on its real card with every box filled (the card computing what it computes), exported
// from file A, imported into file B, and every row of the case databases compared. Each stored
// value is listed once with what the trip does to it: carried as a value, carried as a code (the
// wording comes back through its code list), or not carried (empty after a first import, kept as
// B holds it after an update).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>

#include "cases/transaction_cases.h"
#include "cases/ui/SO_T01_1.h"
#include "cases/ui/SO_T01_2.h"
#include "cases/ui/SO_T02_1.h"
#include "cases/ui/SO_T03_1.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "import_fixture.h"
#include "masters/codes/code_databases.h"

using namespace import_test;

namespace {

enum class Carry { Value, Code, None };

// One stored value: table, form, control (grid cells: row and column too).
struct Key {
    std::string table, form;
    int control = 0, row = 0, col = 0;
    auto tie() const { return std::tie(table, form, control, row, col); }
    bool operator<(const Key& o) const { return tie() < o.tie(); }
};

std::string describe(const Key& k) {
    std::ostringstream s;
    s << k.table << " " << k.form << " " << k.control;
    if (k.row || k.col) s << " (" << k.row << ", " << k.col << ")";
    return s.str();
}

using Rows = std::map<Key, dao::Variant>;

bool isEmpty(const dao::Variant& v) { return v.isNull() || v.isEmpty() || (v.isText() && v.text().empty()); }

std::string shown(const dao::Variant& v) {
    if (v.isNull()) return "<Null>";
    if (v.isEmpty()) return "<empty>";
    return v.toText();
}

bool same(const dao::Variant& a, const dao::Variant& b) {
    if (isEmpty(a) || isEmpty(b)) return isEmpty(a) == isEmpty(b);
    if (a.isNumeric() && b.isNumeric()) return std::fabs(a.toDouble() - b.toDouble()) < 1e-6;
    return a.toText() == b.toText();
}

}  // namespace

namespace {

using Numbers = std::map<int, double>;
using Texts = std::map<int, std::string>;

// What a case holds on its card before it leaves: the boxes named here take these values, every
// other box a distinct value of its own (so that a value that lands in the wrong box shows).
struct CardFill {
    std::string name;
    double number = 0;
    int division = 1;  // the 土地区分 option: 1 更地等, 2 借地権等, 3 更地+借地権等
    Numbers numbers;
    Texts texts;
    Numbers supplementNumbers;
    Texts supplementTexts;
    // Factor rows: group, code, item, wording, rate.
    std::vector<std::tuple<std::string, int, std::string, std::string, double>> factors;
};

void fillForm(forms::ControlArray<forms::NumberBox>& numbers, forms::ControlArray<forms::TextBox>& texts, const Numbers& n,
              const Texts& t, int seed) {
    for (forms::NumberBox& b : numbers) {
        const auto it = n.find(b.index());
        b.setValue(it != n.end() ? it->second : seed + b.index() + 0.25);
    }
    for (forms::TextBox& b : texts) {
        const auto it = t.find(b.index());
        b.setText(it != t.end() ? it->second : "記" + std::to_string(seed + b.index()));
    }
}

}  // namespace

class RoundTripTest : public ImportTest {
public:
    struct Trip {
        std::vector<Rows> a, b;
    };

protected:
    void SetUp() override {
        ImportTest::SetUp();
        core::folders().RootFolder = core::folders().ProgramFolder;
        masters::codes::writeBaseCodeDatabases(core::folders().UnifiedCodeFolder);
        core::openFile().PriceTimeYear = 2021;
        for (int f : {7, 8}) {
            openFile(f);
            QvGlobal::WriteIni("Calc", "Tochi", fileFolder(f) + "/JireiOpt.ini", "0");
            QvGlobal::WriteIni("Calc", "Tatemono", fileFolder(f) + "/JireiOpt.ini", "0");
        }
        openFile(7);
    }
    void TearDown() override {
        cases::releaseTransactionCards();
        core::resetFileSettings();
        ImportTest::TearDown();
    }

    // The cases entered on the kind's real card in file A (7), exported, imported into file B (8)
    // through the wizard with its built-in traffic assignment; every stored row of both.
    template <class Card>
    Trip roundTrip(int kind, const std::vector<CardFill>& fills, int target) {
        openFile(7);
        auto& card = ui.load<Card>();
        forms::Form* supplementForm = card.supplementForm();
        auto* supplement = dynamic_cast<SO_T01_2*>(supplementForm);
        for (const CardFill& f : fills) {
            {
                forms::Form::Loading hold(card);
                std::optional<forms::Form::Loading> holdSupplement;
                if (supplementForm) holdSupplement.emplace(*supplementForm);
                card.ImT1[0].setText(f.name);
                card.ImN1[0].setValue(f.number);
                card.ImT1[1].setText("事" + f.name);
                card.ImN1[1].setValue(f.number + 100);
                fillForm(card.ImNumber1, card.ImText1, f.numbers, f.texts, 0);
                if (supplement) fillForm(supplement->ImNumber1, supplement->ImText1, f.supplementNumbers, f.supplementTexts, 1000);
                card.Option1[f.division - 1].setValue(true);
                forms::Grid& g = card.vaSpread1[0];
                int r = 0;
                for (const auto& [group, code, item, words, rate] : f.factors) {
                    ++r;
                    g.SetText(1, r, group);
                    g.SetText(2, r, std::to_string(code));
                    g.SetText(3, r, item);
                    g.SetText(4, r, words);
                    g.SetText(5, r, std::to_string(rate));
                }
            }
            card.recalculate();
            EXPECT_EQ(cases::SaveTransactionCase(kind, f.name, f.number), cases::SaveResult::Saved);
        }
        card.Unload();
        cases::releaseTransactionCards();
        const char* file = kind == 1 ? "SO_T01.MDB" : kind == 2 ? "SO_T02.MDB" : "SO_T03.MDB";
        auto& form = ui.load<ImportListForm>();
        form.list.setMaxCols(3);
        form.list.setMaxRows(static_cast<int>(fills.size()));
        for (std::size_t i = 0; i < fills.size(); ++i) {
            const int row = static_cast<int>(i) + 1;
            form.list.SetText(1, row, "1");
            form.list.SetText(2, row, fills[i].name);
            form.list.SetText(3, row, std::to_string(static_cast<int>(fills[i].number)));
        }
        pf::ExportRun run;
        run.list = &form.list;
        run.markedCount = static_cast<int>(fills.size());
        run.uni = &uni;
        run.pub = &pub;
        run.confirmUncoded = [this](const std::vector<std::string>& u) {
            uncoded = u;
            return true;
        };
        auto writer = kind == 1 ? pf::WriteGeneralCases : kind == 2 ? pf::WriteLargeFactoryCases : pf::WriteGolfCases;
        EXPECT_EQ(writer(fileFolder(7), file, run).failure, "");
        form.Unload();
        const std::string archive = dir.file("in/DL_SOUZOKU_2025_" + std::to_string(kind) + ".ptf");
        fs::create_directories(dir.file("in"));
        fs::copy_file(fileFolder(7) + "/SOUZOKU_ZOKUSEI_2025.ptf", archive, fs::copy_options::overwrite_existing);
        openFile(8);
        importAll(0, archive, target);
        Trip t;
        for (const CardFill& f : fills) {
            t.a.push_back(storedRows(fileFolder(7) + "/" + file, f.name, f.number));
            t.b.push_back(storedRows(fileFolder(8) + "/" + file, f.name, f.number));
        }
        return t;
    }
    std::vector<std::string> uncoded;

    // The archive of the trip read again into B as an update (②), with the target's assignment.
    std::vector<Rows> updateB(int kind, const std::vector<CardFill>& fills, int target) {
        const std::string archive = dir.file("in2/X_SOUZOKU_ZOKUSEI_2025.ptf");
        fs::create_directories(dir.file("in2"));
        fs::copy_file(fileFolder(7) + "/SOUZOKU_ZOKUSEI_2025.ptf", archive, fs::copy_options::overwrite_existing);
        openFile(8);
        auto& w = wizard(12, archive, false, target);
        w.CmdNext.click();
        w.CmdNext.click();
        // The large-factory and golf-course savers ask before they overwrite, also in an update.
        if (kind != 1) ui.onModal("msg1", [](forms::Form& f) { static_cast<msg1&>(f).Command1[2].click(); });  // すべて上書き
        ui.answerMsgBox("完了しました。", forms::vbOK);
        w.CmdOK.click();
        w.Unload();
        const char* file = kind == 1 ? "SO_T01.MDB" : kind == 2 ? "SO_T02.MDB" : "SO_T03.MDB";
        std::vector<Rows> out;
        for (const CardFill& f : fills) out.push_back(storedRows(fileFolder(8) + "/" + file, f.name, f.number));
        return out;
    }

    // Every row of the case in the five value tables and its main row (as table "主テーブル",
    // control = the field's position).
    Rows storedRows(const std::string& db, const std::string& name, double no) {
        Rows out;
        dao::Database d;
        EXPECT_TRUE(KELMAR::OpenDatabase(d, db));
        for (const char* t : {"実数テーブル", "文字テーブル", "メモテーブル"}) {
            auto rs = d.openRecordset(std::string("SELECT フォーム名, コントロール番号, 値 FROM ") + t + " WHERE 管理名 = ? AND 管理番号 = ?",
                                      {name, no});
            for (; !rs.Eof(); rs.MoveNext()) out[{t, rs[0].value().toText(), static_cast<int>(rs[1].value().toDouble())}] = rs[2].value();
        }
        for (const char* t : {"SS実数テーブル", "SS文字テーブル"}) {
            auto rs = d.openRecordset(std::string("SELECT フォーム名, コントロール番号, 行番号, 列番号, 値 FROM ") + t +
                                          " WHERE 管理名 = ? AND 管理番号 = ?",
                                      {name, no});
            for (; !rs.Eof(); rs.MoveNext())
                out[{t, rs[0].value().toText(), static_cast<int>(rs[1].value().toDouble()), static_cast<int>(rs[2].value().toDouble()),
                     static_cast<int>(rs[3].value().toDouble())}] = rs[4].value();
        }
        auto rs = d.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, no});
        if (!rs.Eof())
            for (int i = 0; i < rs.fieldCount(); ++i) out[{"主テーブル", rs.field(i).name, 0}] = rs[i].value();
        rs = {};
        KELMAR::CloseDatabase(d);
        return out;
    }
};



namespace {

const std::string kOtherPlot1(15 * 3, '\0');

std::string repeat(const char* ch, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += ch;
    return s;
}

// A general case of 土地区分 1 on a built-on plot, its boxes as an appraiser fills them.
CardFill generalCase() {
    CardFill f;
    f.name = "港区";
    f.number = 1;
    f.division = 1;
    f.numbers = {{24, 31},       {0, 640000},    {1, 500000},   {2, 5},        {3, 4},        {4, 15},       {6, 94842000}, {7, 632280},
                 {8, 20000000},  {9, 150000},   {10, 150.25},  {11, 60},      {12, 10},      {13, 6.5},     {17, 850},
                 {18, 3200},     {19, 1200},    {21, 60},      {22, 200},     {23, 180},     {26, 12.5},    {27, 12},
                 {28, 180.5},    {31, 101.8},   {32, 95},      {35, 450},     {38, 98},      {39, 100},     {42, 0.25},
                 {43, 0.15},     {44, 300},     {45, 70},      {46, 1},       {47, 31},      {48, 2},       {49, 20},
                 {50, 3},        {51, 15},      {52, 4},       {53, 5},       {54, 6},       {61, 700},     {62, 35.6812345},
                 {63, 139.7654321}, {64, 13},   {65, 103},     {66, 6},       {67, 2},       {68, 20},      {69, 30},
                 {70, 102},      {71, 12.5},    {72, 30},      {73, 480000},  {74, 1},       {75, 500000},  {76, 2},
                 {77, 510000},   {96, 15},      {97, 3}};
    f.texts = {{2, "港区南青山五丁目"}, {3, "商業地 (高度)"}, {7, "戸建住宅"}, {8, "令和"}, {9, ""}, {11, "売急ぎ"},
               {12, "低い"}, {13, "隣地との合意"}, {14, "近隣の標準的な取引"}, {15, "有"}, {16, "区道"}, {17, "青山通り"},
               {18, "良"}, {22, "銀座線"}, {23, "表参道"}, {24, "ｍ"}, {25, "都営バス"}, {26, "渋８８"}, {27, "南青山五丁目"},
               {28, "東京駅"}, {29, "ｍ"}, {30, "青山"}, {31, "ｍ"}, {32, "青山霊園"}, {33, "交通その他二"}, {34, "交通その他三"},
               {35, "有"}, {36, "有"}, {37, "有"}, {38, "有"}, {39, "変電所"}, {46, "市街化"}, {47, "商業"}, {48, "防火"},
               {49, "有"}, {53, "整形地"}, {54, "二方路地"}, {55, "ｍ"}, {56, repeat("あ", 15)}, {57, repeat("い", 15)},
               {58, repeat("う", 15)}, {59, "南青山五丁目"}, {60, "山田太郎"}, {61, "建付地"}, {62, "駐車場"}, {63, "南"},
               {64, "駅前広場"}, {65, "有"}, {66, "近接"}, {67, "北"}, {68, "高度地区"}, {69, "地区その他一"}, {70, "最高"},
               {71, "特別用途地区"}, {72, "地区その他二"}, {73, "最低"}, {74, "風致地区"}, {75, "地区その他三"}, {76, "無"},
               {77, "東"}, {78, "舗装"}, {79, "市道"}, {80, "西"}, {81, "未舗装"}, {82, "私道"}, {83, "北東"}, {84, "舗装"},
               {85, "区道"}, {86, "南西"}, {87, "区役所"}, {88, "港区"}, {89, "鈴木一郎"}, {90, "令和"}, {91, "LOG001"},
               {92, "C-港区"}, {93, "TOVALEN"}, {94, "1-2-3"}, {95, "その他の地番一"}, {96, "南青山五丁目１番"}, {97, "仮換地一"},
               {98, "1070062"}, {99, "平成"}, {100, "令和"}, {101, "令和"}, {104, "平成"}};
    f.supplementNumbers = {{3, 3}, {4, 120.5}};
    f.supplementTexts = {{21, "店舗"}, {14, ""}};
    f.factors = {{"街路", 1111, "道路の系統・連続性", "", 2.0}, {"画地", 1143, "形状", "", -3.0}, {"環境", 1139, "その他", "騒音", -1.0}};
    return f;
}

// The same land as leasehold (土地区分 2): the leasehold chain is what the format carries.
CardFill generalLeaseholdCase() {
    CardFill f = generalCase();
    f.number = 2;
    f.division = 2;
    f.texts[61] = "借地権";
    f.texts[9] = "借地権単独";
    f.numbers[32] = 0;
    f.numbers[39] = 101.2;
    f.numbers[69] = 31;
    f.texts[91] = "LOG002";
    f.supplementTexts[14] = "借地権";
    f.supplementNumbers[11] = 40000;
    return f;
}

}  // namespace


namespace {

// A large-factory case of 土地区分 1, its boxes as an appraiser fills them.
CardFill largeFactoryCase() {
    CardFill f;
    f.name = "芝浦";
    f.number = 1;
    f.division = 1;
    f.numbers = {{0, 1500},      {2, 5},       {3, 4},        {4, 15},       {6, 900000000}, {7, 180000},  {8, 300000000},
                 {9, 100000},    {10, 5000.5}, {12, 5},       {13, 12.5},    {15, 800},      {17, 1200},   {18, 5000},
                 {21, 60},       {22, 200},    {23, 180},     {24, -0.1},    {26, 60},       {27, 80},     {28, 3000},
                 {31, 99.5},     {32, 95},     {35, 450},     {39, 100},     {44, 0.1},      {45, 185000}, {47, 300},
                 {48, 70},       {49, 1},      {50, 31},      {51, 2},       {52, 20},       {53, 3},      {54, 15},
                 {55, 4},        {56, 5},      {57, 6},       {64, 6},       {65, 2},        {66, 20},     {67, 40},
                 {68, 102},      {69, 35.6412345}, {70, 139.7512345}, {71, 13}, {72, 103},    {73, 3.5},    {74, 5000000},
                 {75, 30},       {76, 300000}, {77, 1},       {78, 310000},  {79, 2},        {80, 320000}, {81, 40},
                 {82, 6}};
    f.texts = {{2, "港区芝浦四丁目"}, {3, "工業地 (大工場)"}, {5, "物流センター"}, {7, "大規模な工場の集まる地域"}, {8, "令和"},
               {9, ""}, {11, "買進み"}, {12, "高い"}, {13, "隣地との合意"}, {14, "近隣の標準的な取引"}, {15, "有"}, {16, "都道"},
               {17, "海岸通り"}, {18, "普通"}, {22, "ゆりかもめ"}, {23, "芝浦ふ頭"}, {24, "ｍ"}, {25, "ｍ"}, {28, "東京駅"},
               {29, "ｍ"}, {32, "第一京浜"}, {33, "交通その他二"}, {34, "交通その他三"}, {36, "良"}, {37, "芝浦四丁目"},
               {39, "倉庫群"}, {40, "ｍ"}, {42, "ｍ"}, {46, "市街化"}, {47, "準工業"}, {48, "準防火"}, {49, "有"},
               {52, "変電所"}, {53, "整形地"}, {54, "二方路地"}, {56, repeat("え", 15)}, {57, repeat("お", 15)},
               {61, "山田太郎"}, {64, "建付地"}, {65, "倉庫"}, {66, "南"}, {67, "駅前広場"}, {68, "有"}, {71, "近接"},
               {72, "北"}, {76, "芝浦四丁目"}, {77, "西"}, {78, "高度地区"}, {79, "地区その他一"}, {80, "最高"},
               {81, "特別用途地区"}, {82, "地区その他二"}, {83, "最低"}, {84, "臨港地区"}, {85, "地区その他三"}, {86, "無"},
               {87, "東"}, {88, "舗装"}, {89, "都道"}, {90, "西"}, {91, "未舗装"}, {92, "私道"}, {93, "北東"}, {94, "舗装"},
               {95, "区道"}, {96, "鈴木一郎"}, {97, "令和"}, {98, "LOG101"}, {99, "C-芝浦"}, {100, "TOVALEN"}, {101, "港区"},
               {102, "4-1-1"}, {103, "その他の地番二"}, {104, "芝浦四丁目１番"}, {105, "仮換地二"}, {106, "1080023"},
               {107, "平成"}, {108, "令和"}, {109, "令和"}, {110, "昭和"}};
    f.supplementNumbers = {{3, 5}, {4, 2500.5}};
    f.supplementTexts = {{21, "工場"}, {14, ""}};
    f.factors = {{"街路", 1111, "道路の系統・連続性", "", 2.0}, {"画地", 1143, "形状", "", -3.0}};
    return f;
}

CardFill largeFactoryLeaseholdCase() {
    CardFill f = largeFactoryCase();
    f.number = 2;
    f.division = 2;
    f.texts[64] = "借地権";
    f.texts[9] = "借地権単独";
    f.numbers[32] = 0;
    f.numbers[38] = 97.5;
    f.numbers[39] = 101.2;
    f.numbers[67] = 41;
    f.texts[98] = "LOG102";
    f.supplementTexts[14] = "借地権";
    f.supplementNumbers[11] = 400000;
    return f;
}

// A golf-course case as an appraiser fills it.
CardFill golfCase() {
    CardFill f;
    f.name = "八王子";
    f.number = 1;
    f.division = 1;
    f.numbers = {{0, 1500},     {1, 1300},   {2, 5},       {3, 4},       {4, 15},      {6, 900000000}, {7, 1125},
                 {8, 50000000}, {9, 60000},  {10, 800000}, {11, 5000000}, {12, 5},     {13, 6},        {17, 3200},
                 {18, 8000},    {21, 40},    {22, 80},     {23, 80},     {26, 500},    {27, 1600},     {28, 600},
                 {31, 99.5},    {32, 95},    {35, 3000},   {36, -0.1},   {37, 40},     {38, 1},        {39, 31},
                 {40, 2},       {41, 20},    {42, 3},      {43, 15},     {44, 4},      {45, 5},        {46, 6},
                 {53, 6},       {54, 2},     {55, 20},     {56, 7},      {57, 102},    {58, 35.6612345}, {59, 139.3312345},
                 {60, 13},      {61, 103},   {62, 120.5},  {63, 30},     {64, 22000},  {65, 1},        {66, 23000},
                 {67, 2},       {68, 24000}, {69, 52},     {70, 5}};
    f.texts = {{0, "ｍ"}, {2, "港区上川町"}, {3, "商業地 (近隣)"}, {7, "丘陵地の別荘地"}, {8, "令和"}, {11, "売急ぎ"},
               {12, "低い"}, {13, "隣地との合意"}, {14, "近隣の標準的な取引"}, {15, "無"}, {16, "私道"}, {17, "霊園通り"},
               {18, "劣"}, {22, "ＪＲ中央線"}, {23, "八王子"}, {24, "ｍ"}, {27, "上川霊園"}, {28, "八王子IC"}, {29, "ｍ"},
               {32, "上川の里"}, {33, "交通その他二"}, {34, "交通その他三"}, {35, "有"}, {36, "無"}, {37, "無"},
               {46, "調整"}, {47, "指定無"}, {48, "無"}, {53, "整形地"}, {54, "二方路地"}, {55, "ｍ"},
               {56, repeat("か", 15)}, {57, repeat("き", 15)}, {58, repeat("く", 15)}, {63, "上川町"}, {64, "山田太郎"},
               {65, "建付地"}, {66, "コース"}, {67, "東"}, {68, "その他"}, {69, "無"}, {70, "近接"}, {71, "北"}, {72, "南東"},
               {73, "風致地区"}, {74, "地区その他一"}, {75, "最高"}, {76, "特別用途地区"}, {77, "地区その他二"}, {78, "最低"},
               {79, "高度地区"}, {80, "地区その他三"}, {81, "無"}, {82, "南"}, {83, "未舗装"}, {84, "私道"}, {85, "東"},
               {86, "舗装"}, {87, "市道"}, {88, "西"}, {89, "舗装"}, {90, "農道"}, {91, "鈴木一郎"}, {92, "令和"},
               {93, "LOG9"}, {94, "C-八王子"}, {95, "TOVALEN"}, {96, "港区"}, {97, "1234"}, {98, "その他の地番三"},
               {99, "上川町１番"}, {100, "仮換地三"}, {101, "1920001"}, {102, "平成"}, {103, "令和"}, {104, "令和"},
               {105, "昭和"}};
    f.factors = {{"街路", 1111, "道路の系統・連続性", "", 2.0}, {"画地", 1143, "形状", "", -3.0}};
    return f;
}

}  // namespace

namespace {

// What the trip does to a stored value. Carried as a value or as a code, it comes back as it
// left (a code's wording through its list); not carried, it is empty after a first import (or the
// value the import gives a new case, `firstImport`) and stays as B holds it after an update.
struct Entry {
    const char* table;
    const char* form;    // the form, or the field of 主テーブル
    const char* controls;  // "11 14-16 20"; grid cells: the columns
    Carry carry;
    int division = 0;    // 0 every case; 2 only a leasehold case; -2 every other case
    const char* firstImport = nullptr;
};

std::vector<int> controlsOf(const char* list) {
    std::vector<int> out;
    std::istringstream in(list);
    std::string item;
    while (in >> item) {
        const auto dash = item.find('-');
        const int from = std::stoi(item.substr(0, dash));
        const int to = dash == std::string::npos ? from : std::stoi(item.substr(dash + 1));
        for (int c = from; c <= to; ++c) out.push_back(c);
    }
    return out;
}

bool applies(const Entry& e, const Key& k, int division) {
    if (e.division == 2 && division != 2) return false;
    if (e.division == -2 && division == 2) return false;
    if (k.table != e.table) return false;
    if (k.table == "主テーブル") return k.form == e.form;
    if (k.form != e.form) return false;
    const int which = k.table.rfind("SS", 0) == 0 ? k.col : k.control;
    const auto cs = controlsOf(e.controls);
    return std::find(cs.begin(), cs.end(), which) != cs.end();
}

// The class of a stored value: the one entry that names it, else carried as a value.
const Entry* classOf(const std::vector<Entry>& table, const Key& k, int division) {
    const Entry* found = nullptr;
    for (const Entry& e : table)
        if (applies(e, k, division)) {
            EXPECT_EQ(found, nullptr) << describe(k) << " is listed twice";
            found = &e;
        }
    return found;
}

// The fields of the main row that mirror a card value, and the cases' keys, which the list of
// each kind does not need to name.
bool keyField(const Key& k) { return k.table == "主テーブル" && (k.form == "管理名" || k.form == "管理番号"); }

}  // namespace

// The three transaction cards. The codes and the values that have no column are listed; every
// other stored value is carried as a value.
const std::vector<Entry> kGeneral = {
    {"文字テーブル", "SO_T01_1", "3 8 11 12 15 16 18 24 29 31 35-38 46-49 53-55 60 61 63-68 70 71 73 74 76-86 88-90 99-101 104",
     Carry::Code},
    {"主テーブル", "種別", "0", Carry::Code},
    {"主テーブル", "取引年号", "0", Carry::Code},
    {"文字テーブル", "SO_T01_2", "2 10 14", Carry::Code},
    {"SS文字テーブル", "SO_T01_1", "1 3", Carry::Code, -2},
    // No column: the contract, the leasehold ratio, the reason, the pavement widths, the bus
    // company and route, the other street, environment and planning lines, the lot numbers, the
    // price levels, the mixed/prospect/other kinds.
    {"実数テーブル", "SO_T01_1", "11 14-16 20 37 38 41 78-95", Carry::None},
    {"文字テーブル", "SO_T01_1", "4-6 10 14 19-21 25 26 40-45 50-52 94 96 97 102 103", Carry::None},
    {"メモテーブル", "SO_T01_1", "95", Carry::None},
    {"主テーブル", "種別混在", "0", Carry::None},
    {"主テーブル", "種別見込地", "0", Carry::None},
    {"主テーブル", "種別その他", "0", Carry::None},
    {"主テーブル", "借地取引価格", "0", Carry::None},
    {"主テーブル", "借地個別条件", "0", Carry::None},
    {"主テーブル", "借地借地条件", "0", Carry::None},
    // The land's use: the format has no column; a new case gets the words made of its building.
    {"文字テーブル", "SO_T01_1", "7", Carry::None, 0, "3階建の敷地"},
    // The land division: the format tells only leasehold from the rest.
    {"主テーブル", "土地区分", "0", Carry::None, -2, "3"},
    {"実数テーブル", "SO_T01_1", "300", Carry::None, -2, "0"},
    {"実数テーブル", "SO_T01_1", "302", Carry::None, -2, "1"},
    // The case number: a first import keeps the collection number there, by which an update
    // finds the case again.
    {"主テーブル", "事例名", "0", Carry::None, 0, "C-港区"},
    {"主テーブル", "事例番号", "0", Carry::None, 0, "=collection"},
    // The supplement's contract and valuation lines have no column.
    {"実数テーブル", "SO_T01_2", "8-21 23 24 70-91", Carry::None},
    {"文字テーブル", "SO_T01_2", "3-9 12 13 15 16 37-57", Carry::None},
    {"メモテーブル", "SO_T01_2", "11", Carry::None},
    // Each case carries one chain: the leasehold chain for a leasehold case, else the land chain.
    {"実数テーブル", "SO_T01_1", "36 39 43", Carry::None, -2},
    {"主テーブル", "借地時点修正", "0", Carry::None, -2},
    {"主テーブル", "借地推定価格", "0", Carry::None, -2},
    {"実数テーブル", "SO_T01_1", "31-34 42 55-60", Carry::None, 2},
    {"SS実数テーブル", "SO_T01_1", "2 5", Carry::None, 2},
    {"SS文字テーブル", "SO_T01_1", "1 3 4", Carry::None, 2},
    {"主テーブル", "土地時点修正", "0", Carry::None, 2},
    {"主テーブル", "土地建付減価", "0", Carry::None, 2},
    {"主テーブル", "土地建付ハイホン", "0", Carry::None, 2},
    {"主テーブル", "土地標準化補正", "0", Carry::None, 2},
    {"主テーブル", "土地推定価格", "0", Carry::None, 2},
};

const std::vector<Entry> kLargeFactory = {
    {"文字テーブル", "SO_T02_1", "3 8 11 12 15 16 18 24 25 29 36 40 42 46-49 53 54 61 64 66-68 71 72 77 78 80 81 83 84 86-97 101 107-110",
     Carry::Code},
    {"主テーブル", "種別", "0", Carry::Code},
    {"主テーブル", "取引年号", "0", Carry::Code},
    {"文字テーブル", "SO_T02_2", "2 10 14", Carry::Code},
    {"SS文字テーブル", "SO_T02_1", "1 3", Carry::Code, -2},
    // No column: the quay, motorway junction and airport items, the contract, the reason, the
    // pavement widths, the other lines, the lot numbers, the price levels.
    {"実数テーブル", "SO_T02_1", "1 11 14 16 19 20 37 41-43 46 83-100", Carry::None},
    {"文字テーブル", "SO_T02_1", "0 1 4 6 10 14 19-21 26 27 30 31 35 38 41 43-45 50 51 55 58-60 63 69 70 73-75 102 104 105 111 112",
     Carry::None},
    {"メモテーブル", "SO_T02_1", "103", Carry::None},
    {"主テーブル", "種別混在", "0", Carry::None},
    {"主テーブル", "種別その他", "0", Carry::None},
    {"主テーブル", "借地取引価格", "0", Carry::None},
    {"主テーブル", "借地個別条件", "0", Carry::None},
    {"主テーブル", "借地借地条件", "0", Carry::None},
    {"主テーブル", "土地区分", "0", Carry::None, -2, "3"},
    {"実数テーブル", "SO_T02_1", "300", Carry::None, -2, "0"},
    {"実数テーブル", "SO_T02_1", "302", Carry::None, -2, "1"},
    {"主テーブル", "事例名", "0", Carry::None, 0, "C-芝浦"},
    {"主テーブル", "事例番号", "0", Carry::None, 0, "=collection"},
    {"実数テーブル", "SO_T02_2", "8-21 23 24 70-91", Carry::None},
    {"文字テーブル", "SO_T02_2", "3-9 12 13 15 16 37-57", Carry::None},
    {"メモテーブル", "SO_T02_2", "11", Carry::None},
    {"実数テーブル", "SO_T02_1", "36 38 39 44", Carry::None, -2},
    {"主テーブル", "借地時点修正", "0", Carry::None, -2},
    {"主テーブル", "借地推定価格", "0", Carry::None, -2},
    {"実数テーブル", "SO_T02_1", "24 31-34 58-63", Carry::None, 2},
    {"SS実数テーブル", "SO_T02_1", "2 5", Carry::None, 2},
    {"SS文字テーブル", "SO_T02_1", "1 3 4", Carry::None, 2},
    {"主テーブル", "土地時点修正", "0", Carry::None, 2},
    {"主テーブル", "土地建付減価", "0", Carry::None, 2},
    {"主テーブル", "土地建付ハイホン", "0", Carry::None, 2},
    {"主テーブル", "土地標準化補正", "0", Carry::None, 2},
    {"主テーブル", "土地推定価格", "0", Carry::None, 2},
};

const std::vector<Entry> kGolf = {
    {"文字テーブル", "SO_T03_1", "0 3 8 11 12 15 16 18 24 35-37 46-48 53-55 64 65 67-73 75 76 78 79 81-92 96 102-105", Carry::Code},
    {"主テーブル", "種別", "0", Carry::Code},
    {"主テーブル", "取引年号", "0", Carry::Code},
    {"SS文字テーブル", "SO_T03_1", "1 3", Carry::Code},
    // No column: the motorway junction, the bus company and route, the contract, the reason, the
    // other lines, the lot numbers, the price level.
    {"実数テーブル", "SO_T03_1", "18 20 24 71-79", Carry::None},
    {"文字テーブル", "SO_T03_1", "1 4-6 9 10 14 19-21 25 26 28-31 38-45 49-52 59-62 97 99 100 106", Carry::None},
    {"メモテーブル", "SO_T03_1", "98", Carry::None},
    {"主テーブル", "種別混在", "0", Carry::None},
    {"主テーブル", "種別見込地", "0", Carry::None},
    {"主テーブル", "種別その他", "0", Carry::None},
    {"主テーブル", "事例名", "0", Carry::None, 0, "C-八王子"},
    {"主テーブル", "事例番号", "0", Carry::None, 0, "=collection"},
};

class RoundTripCheck {
public:
    RoundTripCheck(RoundTripTest& t, const std::vector<Entry>& table, const std::vector<CardFill>& fills, std::string collectionControl)
        : table_(table), fills_(fills), collection_(std::move(collectionControl)) {
        (void)t;
    }

    // After a first import: every value of A in its class.
    void firstImport(const RoundTripTest::Trip& trip) const {
        for (std::size_t i = 0; i < fills_.size(); ++i) {
            const int division = fills_[i].division;
            for (const auto& [k, av] : trip.a[i]) {
                if (keyField(k)) continue;
                const auto it = trip.b[i].find(k);
                const dao::Variant bv = it == trip.b[i].end() ? dao::Variant() : it->second;
                const Entry* e = classOf(table_, k, division);
                const std::string where = fills_[i].name + "-" + std::to_string(static_cast<int>(fills_[i].number)) + " " + describe(k);
                if (!e || e->carry != Carry::None) {
                    EXPECT_TRUE(same(av, bv)) << where << ": A " << shown(av) << ", B " << shown(bv);
                } else if (e->firstImport && std::string(e->firstImport) == "=collection") {
                    EXPECT_TRUE(same(trip.a[i].at({"実数テーブル", collectionForm(i), collectionControl()}), bv)) << where;
                } else if (e->firstImport) {
                    EXPECT_EQ(shown(bv), e->firstImport) << where;
                } else {
                    EXPECT_TRUE(isEmpty(bv)) << where << ": B holds " << shown(bv);
                }
            }
        }
    }

    // B's own values put into what the format does not carry, as the appraiser of B would have them.
    static dao::Variant sentinel(const Key& k, const dao::Variant& a) {
        if (k.table == "主テーブル" && k.form == "土地区分") return 1.0;
        if (k.control == 300) return 1.0;
        if (k.control == 302) return 0.0;
        const bool number = k.table == "実数テーブル" || k.table == "SS実数テーブル" || a.isNumeric();
        return number ? dao::Variant(4242.0) : dao::Variant("Ｂの値");
    }
    static bool movable(const Entry& e) { return std::string(e.form) != "事例名" && std::string(e.form) != "事例番号"; }

    void putSentinels(const std::string& db, const RoundTripTest::Trip& trip) const {
        dao::Database d;
        ASSERT_TRUE(KELMAR::OpenDatabase(d, db));
        for (std::size_t i = 0; i < fills_.size(); ++i)
            for (const auto& [k, av] : trip.a[i]) {
                const Entry* e = classOf(table_, k, fills_[i].division);
                if (!e || e->carry != Carry::None || !movable(*e)) continue;
                const dao::Variant v = sentinel(k, av);
                const std::vector<dao::Variant> key{fills_[i].name, fills_[i].number};
                if (k.table == "主テーブル") {
                    d.execute("UPDATE 主テーブル SET " + k.form + " = ? WHERE 管理名 = ? AND 管理番号 = ?", {v, key[0], key[1]});
                } else if (k.table.rfind("SS", 0) == 0) {
                    d.execute("INSERT OR REPLACE INTO " + k.table +
                                  " (管理名, 管理番号, フォーム名, コントロール番号, 行番号, 列番号, 値) VALUES (?, ?, ?, ?, ?, ?, ?)",
                              {key[0], key[1], k.form, k.control, k.row, k.col, v});
                } else {
                    d.execute("INSERT OR REPLACE INTO " + k.table + " (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                              {key[0], key[1], k.form, k.control, v});
                }
            }
        KELMAR::CloseDatabase(d);
    }

    // After an update of those cases: what the format carries is A's again, the rest is B's own.
    void update(const RoundTripTest::Trip& trip, const std::vector<Rows>& b) const {
        for (std::size_t i = 0; i < fills_.size(); ++i)
            for (const auto& [k, av] : trip.a[i]) {
                if (keyField(k)) continue;
                const auto it = b[i].find(k);
                const dao::Variant bv = it == b[i].end() ? dao::Variant() : it->second;
                const Entry* e = classOf(table_, k, fills_[i].division);
                const std::string where = fills_[i].name + "-" + std::to_string(static_cast<int>(fills_[i].number)) + " " + describe(k);
                if (!e || e->carry != Carry::None) EXPECT_TRUE(same(av, bv)) << where << ": A " << shown(av) << ", B " << shown(bv);
                else if (movable(*e)) EXPECT_TRUE(same(sentinel(k, av), bv)) << where << " kept: B " << shown(bv);
            }
    }

    std::string collectionForm(std::size_t) const { return collection_.substr(0, collection_.find(' ')); }
    int collectionControl() const { return std::stoi(collection_.substr(collection_.find(' ') + 1)); }

private:
    const std::vector<Entry>& table_;
    const std::vector<CardFill>& fills_;
    std::string collection_;
};

TEST_F(RoundTripTest, EveryStoredValueOfAGeneralCaseComesBackOrIsListedAsNotCarried) {
    const std::vector<CardFill> fills = {generalCase(), generalLeaseholdCase()};
    const Trip trip = roundTrip<SO_T01_1>(1, fills, 0);
    EXPECT_TRUE(uncoded.empty());
    const RoundTripCheck check(*this, kGeneral, fills, "SO_T01_1 69");
    check.firstImport(trip);
    // B's own values where the format has no column survive an update from the same archive.
    check.putSentinels(fileFolder(8) + "/SO_T01.MDB", trip);
    check.update(trip, updateB(1, fills, 0));
}

TEST_F(RoundTripTest, EveryStoredValueOfALargeFactoryCaseComesBackOrIsListedAsNotCarried) {
    const std::vector<CardFill> fills = {largeFactoryCase(), largeFactoryLeaseholdCase()};
    const Trip trip = roundTrip<SO_T02_1>(2, fills, 1);
    EXPECT_TRUE(uncoded.empty());
    const RoundTripCheck check(*this, kLargeFactory, fills, "SO_T02_1 67");
    check.firstImport(trip);
    // B's own values where the format has no column survive an update from the same archive.
    check.putSentinels(fileFolder(8) + "/SO_T02.MDB", trip);
    check.update(trip, updateB(2, fills, 1));
}

TEST_F(RoundTripTest, EveryStoredValueOfAGolfCaseComesBackOrIsListedAsNotCarried) {
    const std::vector<CardFill> fills = {golfCase()};
    const Trip trip = roundTrip<SO_T03_1>(3, fills, 2);
    EXPECT_TRUE(uncoded.empty());
    const RoundTripCheck check(*this, kGolf, fills, "SO_T03_1 56");
    check.firstImport(trip);
    // B's own values where the format has no column survive an update from the same archive.
    check.putSentinels(fileFolder(8) + "/SO_T03.MDB", trip);
    check.update(trip, updateB(3, fills, 2));
}
