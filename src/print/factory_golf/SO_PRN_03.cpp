/*
 * Sets up and prints the valuation report for large-scale factory land, one land and one report
 * page at a time. A table built once holds the page columns, the check questions and references to
 * stored figures, and the base screen receives it at construction. Printing goes through
 * PrintColumn, which turns a column number into a page printer; that printer names a template and
 * the filler methods that put the land's values on it. Column numbers, template names and question
 * ranges therefore have to agree between the table and the methods below it. Land checks, page
 * status and navigation are handed on to shared large-factory routines.
 */
#include "print/factory_golf/SO_PRN_03.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "platform/forms/message_box.h"
#include "print/checks/page_checks.h"
#include "print/checks/page_status.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace {

// These labels are shared by the questions that concern the same section of a form. The line
// breaks are part of the printed text, so rewrapping one changes its layout wherever it is used.
constexpr const char* kF11Basic = "様式Ｆ－１－１\n「１　鑑定評価額\nの基本的事項」欄";
constexpr const char* kF11Values = "様式Ｆ－１－１\n「２　鑑定評価額等」欄";
constexpr const char* kF12 = "様式Ｆ－１－２\n「３　標準価格及び鑑定評価額\nの決定の理由の要旨」欄";
constexpr const char* kF42 = "様式Ｆ－４－２\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄";
constexpr const char* kF43 = "様式Ｆ－４－３\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄";
// Used by the last two questions only. The question before them spells out its own F-4-5 label,
// with full-width brackets and a different line break, so an edit here does not reach it.
constexpr const char* kF45 = "様式Ｆ－４－５\n「９ 標準地の借地権価格\n(割合)評価〔調査報告〕」欄";

// The table is built on the first call and lives until the program ends, so the reference stays
// valid for each screen constructed with it. It is const and shared: a change for one screen would
// be a change for all.
const print::SeriesReportConfig& factoryConfig() {
    static const print::SeriesReportConfig config = [] {
        // The values up to the closing brace are matched to the fields by position alone. A value
        // added, dropped or moved shifts those after it, and neighbours of the same type would
        // swap without a compile error.
        print::SeriesReportConfig c{
            "SO_PRN_03",
            "評価書（大規模工場用地）印刷",
            "  大規模工場用地一覧",
            "大規模工場用地",
            4,
            4,
            20,
            {{7, "F-1-1", "F-1-1", "表紙", " 【Ｆ-１-１】 "},
             {8, "F-1-2", "F-1-2", "標準公基鑑定", " 【Ｆ-１-２】 "},
             {9, "F-2-1", "F-2-1", "比準価格", " 【Ｆ-２-１】 "},
             {10, "F-2-2", "F-2-2", "積算収益", " 【Ｆ-２-２】 "},
             {11, "F-2-3", "F-2-3", "直接法1", " 【Ｆ-２-３】 "},
             {12, "F-2-4", "F-2-4", "直接法2", " 【Ｆ-２-４】 "},
             {13, "F-3", "F-3", "標準地調書", " 【Ｆ-３】 "},
             {14, "F-4-1", "F-4-1", "借地権表紙", " 【Ｆ-４-１】 "},
             {15, "F-4-2", "F-4-2", "借地権比準", " 【Ｆ-４-２】 "},
             {16, "F-4-3", "F-4-3", "借地権賃料", " 【Ｆ-４-３】 "},
             {17, "F-4-4", "F-4-4", "借地権条件", " 【Ｆ-４-４】 "},
             {18, "F-4-5", "F-4-5", "借地権割合", " 【Ｆ-４-５】 "},
             {19, "F-5", "F-5", "  ﾁｪｯｸ  ｼｰﾄ", " 【Ｆ-５】 "}},
            {"F-1-1", "F-2-1", "F-2-2", "F-3-1(A)", "F-3-2", "F-3-3(I)", "AF-4", "F-4"},
            13,
            "AF-4　公示価格・基準地価格カード",
            {
                {kF11Basic, "「不動産鑑定業者の所在地」、「不動産鑑定業者の名称」\n及び「電話番号」欄の入力があるか。", "ある", "ない"},
                {kF11Basic, "「１(7)実地調査日」が、「発行年月日」より\n前の日付になっているか。", "なっている", "なっていない"},
                {kF11Basic, "「１(6)鑑定評価日」が、「発行年月日」より\n前の日付になっているか｡", "なっている", "なっていない"},
                {kF11Basic, "「１(8)実地調査を行った不動産鑑定士」及び「１\n(10)実地調査を行った範囲」欄の入力があるか。", "ある", "ない"},
                {kF11Values, "「２(4)５万㎡の宅地としての標準価格」は、\n様式Ｆ－１－２の「３(3)５万㎡の宅地としての\n標準価格」と一致しているか。", "一致", "不一致"},
                {kF11Values, "「２(5)鑑定評価額」は、様式Ｆ－１－２の\n「３(6)1㎡当たりの価格」と一致しているか。", "一致", "不一致"},
                {kF12, "「３(1)①　比準価格」の表示があるか。", "ある", "ない"},
                {kF12, "「３(1)②　積算価格」の表示があるか\n又は様式F－２－２「４(2)-1　原価法が適用\nできない場合その理由」の入力があるか。", "ある", "ない"},
                {kF12, "「３(1)③　収益価格」の表示があるか\n又は様式F－２－２「４(3)-2　収益還元法が\n適用できない場合その理由」の入力があるか。", "ある", "ない"},
                {kF12, "「３(3)５万㎡の宅地としての標準価格」の\n入力があるか｡", "ある", "ない"},
                {kF12, "「３(4)⑥公示価格等規（比）準額」の入力があるか。", "ある", "ない"},
                {kF12, "「３(6)鑑定評価額」及び「３(6)１㎡当たりの\n価格」の入力があるか。", "ある", "ない"},
                {kF12, "「３(7)地価変動率」の入力があるか。", "ある", "ない"},
                {"様式Ｆ－４－１\n「７　借地権割合に係る鑑定評価額等」欄", "「７(5)①ハ　借地権割合」は、様式F－４－３\n「８(6)借地権割合」と一致しているか。", "一致", "不一致"},
                {kF42, "「８(1)⑯　比準価格」の入力があるか\n又は様式F－４－３「８(4) (1)～(3)の手法\nにより評価できなかった場合その理由」欄\nの入力があるか｡", "ある", "ない"},
                {kF42, "「８(2)-9　借地権の収益価格」の入力があ\nるか\n又は様式F－４－３「８(4) (1)～(3)の手法\nにより評価できなかった場合その理由」欄\nの入力があるか｡", "ある", "ない"},
                {kF43, "「８(3)⑦　賃料差額により求める収益価格」\nの入力があるか\n又は「８(4) (1)～(3)の手法により評価できなか\nった場合その理由」欄の入力があるか。", "ある", "ない"},
                {kF43, "「８(6)５万㎡の宅地としての標準価格」及び\n「８(6)借地権割合」の入力があるか｡", "ある", "ない"},
                {kF43, "８(7)鑑定評価額」及び「８(7)借地権割合」\nの入力があるか｡", "ある", "ない"},
                {"様式Ｆ－４－４\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄", "イ､ロ､ヘ､ヌ､ルの括弧内についてすべて\n入力されているか｡", "入力有", "無又は\n不完全"},
                {"様式Ｆ－４－１\n「７ 借地権割合等に係る鑑定評価額等」欄", "「７(5)②ロ　借地権割合」は、様式F－４－５\n「９(2)　借地権割合」と一致しているか。", "一致", "不一致"},
                {"様式Ｆ－４－５\n「９　標準地の借地権価格\n（割合）評価〔調査報告〕」欄", "査定根拠の入力があるか｡", "ある", "ない"},
                {kF45, "「９(1)５万㎡の宅地としての借地権価格」の\n入力があるか｡", "ある", "ない"},
                {kF45, "「９(2)借地権割合」の入力があるか。", "ある", "ない"},
            },
            {{14, "借地権割合を「鑑定評価書」として提出する場合（様式Ｆ－４－１～Ｆ－４－４）　　　※調査報告書の場合は不要"},
             {22, "借地権割合を「調査報告」として提出する場合（様式Ｆ－４－１、Ｆ－４－５）　　　※鑑定評価書の場合は不要"}},
            26,
            19,
            forms::rgb(0, 128, 0),
            "(F-2-2)評価額の計算式を印字する",
            "(F-4)①番号～④利用者を印刷しない",
            true,
            {{"SO_17", 1}, {"SO_18", 2}, {"SO_19", 3}, {"SO_20", 4}, {"SO_21", 5}, {"SO_22", 6}, {"SO_23", 7}, {"SO_24", 8},
             {"SO_26", 9}, {"SO_27", 10}, {"SO_28", 11}, {"SO_29", 12}, {"SO_30", 13}, {"SO_31", 14}, {"SO_25", 15},
             {"SO_H4", 16}},
            13,
            "F-3",
            "SO_H4",
            SO_KEISAN::CheckLandsDaikibo,
            "SO_18",
        };
        // First and last question on each check sheet, counted from 1 without the headings: 13 on
        // the first and 11 on the second make the 24 questions in the list. The split falls where
        // the leasehold questions begin. Adding a question means moving these bounds too. The
        // heading positions 14 and 22 fit a count that includes the headings: 13 questions, a
        // heading, 7 questions, a heading, 4 questions, 26 rows in all.
        c.checkSheets = {{"Qv_F-5-1", 1, 13}, {"Qv_F-5-2", 14, 24}};
        // Must stay the column number that PrintColumn sends to PRN_F_5, the page made from the
        // two check sheets above.
        c.twoPageColumn = 19;  // F-5
        // The same stored values that LookupLeaseholdTextPrices reads: value 1 of SO_20 and value
        // 8 of SO_22, the price per square metre and not the total.
        c.coverFigures = {{"SO_20", "標準価格", 1, "#,###"}, {"SO_22", "鑑定評価額", 8, "#,###"}};
        // Figures for a leasehold ratio submitted as an appraisal; the survey alternative below
        // takes both its figures from SO_25 instead. The ratio entries pass no number format,
        // unlike the prices.
        c.appraisedFigures = {{"SO_30", "標準価格", 1, "#,###"}, {"SO_30", "借地権割合-鑑定評価", 2, nullptr, true},
                              {"SO_31", "鑑定評価額", 1, "#,###"}};
        c.surveyedFigures = {{"SO_25", "借地権価格", 1, "#,###"}, {"SO_25", "借地権割合-調査報告", 2, nullptr, true}};
        return c;
    }();
    return config;
}

}  // namespace

SO_PRN_03::SO_PRN_03() : SeriesReportScreen(factoryConfig()) {}

void SO_PRN_03::CheckLand(const std::string& number) { SO_KEISAN::CheckReportDaikibo(this, number); }

// The setter has to run first, because it leaves its result in a shared array that would otherwise
// still hold an earlier state. The array is returned by value, so the caller's copy does not
// change when another land is looked up.
std::array<std::int16_t, 27> SO_PRN_03::PageStatusOf(const std::string& number) {
    SO_KEISAN::SetPageStatusDaikibo(number);
    return SO_KEISAN::PageStatusDaikibo;
}

void SO_PRN_03::NavigateSeries(int seiriNumber, const std::string& number, forms::Form* caller) {
    SOU_SOUZO::NavigateLargeFactorySeries(seiriNumber, number, caller);
}

// ---------------------------------------------------------------------------------------------
// Page printers

int SO_PRN_03::PrintColumn(int col, int row, const std::string& number, int duplex) {
    (void)row;
    // The cases repeat the column numbers 7 to 19 of the configuration table, so both must be
    // changed together. Any other column gives 0 without opening a page.
    switch (col) {
    case 7: return PRN_F_1_1(number, duplex, true);
    case 8: return PRN_F_1_2(number, duplex, true);
    case 9: return PRN_F_2_1(number, duplex, true);
    case 10: return PRN_F_2_2(number, duplex, true);
    case 11: return PRN_F_2_3(number, duplex, true);
    case 12: return PRN_F_2_4(number, duplex, true);
    // The kind has to match the literal compared in PRN_F_3 exactly, or the page comes out without
    // its SO_H4 values.
    case 13: return PRN_F_3("大規模", number, duplex, true);
    case 14: return PRN_F_4_1(number, duplex, true);
    case 15: return PRN_F_4_2(number, duplex, true);
    case 16: return PRN_F_4_3(number, duplex, true);
    case 17: return PRN_F_4_4(number, duplex, true);
    case 18: return PRN_F_4_5(number, duplex, true);
    case 19: return PRN_F_5(number, duplex, true);
    default: return 0;
    }
}

// The unnamed last parameter is ignored here, as in the other page printers, so passing true or
// false makes no difference.
int SO_PRN_03::PRN_F_1_1(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-1-1", "Ｆ-1-1", number, duplex, &SO_PRN_03::GET_SO_01, &SO_PRN_03::GET_SO_02);
}

int SO_PRN_03::PRN_F_1_2(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-1-2", "Ｆ-1-2", number, duplex, &SO_PRN_03::GET_SO_17,
                     &SO_PRN_03::GET_SO_18, &SO_PRN_03::GET_SO_19, &SO_PRN_03::GET_SO_20, &SO_PRN_03::GET_SO_21,
                     &SO_PRN_03::GET_SO_22);
}

int SO_PRN_03::PRN_F_2_1(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-2-1", "Ｆ-2-1", number, duplex, &SO_PRN_03::GET_SO_17);
}

int SO_PRN_03::PRN_F_2_2(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-2-2", "Ｆ-2-2", number, duplex, &SO_PRN_03::GET_SO_19, &SO_PRN_03::GET_SO_18);
}

// The direct-method case adopted on the land's income page (SO_18 文字(1, 1), 実数(1, 1)); an empty
// key when the page or the land is missing.
int SO_PRN_03::printDirectMethodPage(const char* templateName, const char* sheet, const std::string& number, int duplex) {
    // Nothing has been put on a page yet at this point, so leaving here needs no endPage.
    if (!openPage(templateName, sheet, duplex)) return 0;
    put("ヘッダ標準地番号", number);
    std::string caseName;
    double caseNumber = 0;
    if (const auto income = landPage("SO_18", number)) {
        caseName = income->values.text({1, 1});
        caseNumber = income->values.number({1, 1});
    }
    // Called even when no income page was found, with the empty name and 0 set above, so the page
    // is still completed. The template name tells the two direct-method pages apart, as both pass
    // the same case.
    LOAD_Qv_S01(templateName, caseName, caseNumber);
    return endPage(number);
}

int SO_PRN_03::PRN_F_2_3(const std::string& number, int duplex, bool) {
    return printDirectMethodPage("Qv_F-2-3", "Ｆ-2-3", number, duplex);
}

int SO_PRN_03::PRN_F_2_4(const std::string& number, int duplex, bool) {
    return printDirectMethodPage("Qv_F-2-4", "Ｆ-2-4", number, duplex);
}

int SO_PRN_03::PRN_F_3(const std::string& kind, const std::string& number, int duplex, bool) {
    if (!openPage("Qv_F-3", "Ｆ-3", duplex)) return 0;
    put("ヘッダ標準地番号", number);
    // Another kind still gives a finished page, with only the land number in its header.
    if (kind == "大規模") GET_SO_H4("Qv_F-3", number);
    return endPage(number);
}

// Takes the same two fillers as F-1-1, so a change to either of them affects both cover pages.
int SO_PRN_03::PRN_F_4_1(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-4-1", "Ｆ-4-1", number, duplex, &SO_PRN_03::GET_SO_01, &SO_PRN_03::GET_SO_02);
}

int SO_PRN_03::PRN_F_4_2(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-4-2", "Ｆ-4-2", number, duplex, &SO_PRN_03::GET_SO_26, &SO_PRN_03::GET_SO_27);
}

int SO_PRN_03::PRN_F_4_3(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-4-3", "Ｆ-4-3", number, duplex, &SO_PRN_03::GET_SO_28,
                     &SO_PRN_03::GET_SO_29, &SO_PRN_03::GET_SO_30, &SO_PRN_03::GET_SO_31);
}

int SO_PRN_03::PRN_F_4_4(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-4-4", "Ｆ-4-4", number, duplex, &SO_PRN_03::GET_SO_24);
}

int SO_PRN_03::PRN_F_4_5(const std::string& number, int duplex, bool) {
    return printPage("Qv_F-4-5", "Ｆ-4-5", number, duplex, &SO_PRN_03::GET_SO_25);
}

SO_PRN_03::LeaseholdTextPrices SO_PRN_03::LookupLeaseholdTextPrices(const std::string& number) {
    LeaseholdTextPrices p;
    p.standardPrice = landNumber("SO_20", number, 1);
    // Value 8 is the price per square metre and value 7 the total of the same page; swapping them
    // would still compile, as both are plain numbers.
    p.perSquareMetre = landNumber("SO_22", number, 8);
    p.total = landNumber("SO_22", number, 7);
    return p;
}

// Takes its sheets and question ranges from the configuration, so a change to the split needs no
// change here.
int SO_PRN_03::PRN_F_5(const std::string& number, int duplex, bool) {
    return printCheckList(config().checkSheets, number, duplex);
}
