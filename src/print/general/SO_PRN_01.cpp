/*
 * Supplies the general series' settings and check questions to the shared series screen, which the
 * constructor starts with them. The settings are built once, on first use, and every screen of
 * this class is handed the same object. The question table, the headings at rows 14 and 22, the
 * two check-sheet ranges and CheckItemRow all describe one layout, so adding or moving a question
 * means changing them together. The remaining overrides pass a single land on to the calculation
 * checks or to the series navigator.
 */
#include "print/general/SO_PRN_01.h"

#include <iterator>

#include "core/base/context.h"
#include "print/checks/page_checks.h"
#include "store/navigation.h"

namespace {

using CheckItem = print::CheckSheetItem;

// These headings are each shared by several questions; a heading used by one question is written
// directly in the table. The line breaks are part of the printed text.
constexpr const char* kS11Basic = "様式Ｓ－１－１\n「１　鑑定評価額\nの基本的事項」欄";
constexpr const char* kS11Values = "様式Ｓ－１－１\n「２　鑑定評価額等」欄";
constexpr const char* kS12 = "様式Ｓ－１－２\n「３　標準価格及び鑑定評価額の決定の理由の要旨」\n欄";
constexpr const char* kS42 = "様式Ｓ－４－２\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄";
constexpr const char* kS43 = "様式Ｓ－４－３\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄";
constexpr const char* kS45 = "様式Ｓ－４－５\n「９ 標準地の借地権価格(割合)評価〔調査報告〕」欄";

// The 24 questions, word for word.
const CheckItem kCheckItems[24] = {
    {kS11Basic, "「不動産鑑定業者の所在地」、「不動産鑑定業者の名称」及び「電話番号」欄の入力があるか。", "ある", "ない"},
    {kS11Basic, "「１(7)実地調査日」が、「発行年月日」より\n前の日付になっているか。", "なっている", "なっていない"},
    {kS11Basic, "「１(6)鑑定評価日」が、「発行年月日」より\n前の日付になっているか｡", "なっている", "なっていない"},
    {kS11Basic, "「１(8)実地調査を行った不動産鑑定士」及び「１\n(10)実地調査を行った範囲」欄の入力があるか。", "ある", "ない"},
    {kS11Values, "「２(4)標準価格」は、様式Ｓ－１－２の\n「３(3)標準価格」と一致しているか。", "一致", "不一致"},
    {kS11Values, "「２(5)鑑定評価額」は、様式Ｓ－１－２の\n「３(6)1㎡当たりの価格」と一致しているか。", "一致", "不一致"},
    {kS12, "「３(1)①　比準価格」の表示があるか。", "ある", "ない"},
    {kS12, "「３(1)②　積算価格」の表示があるか\n又は様式Ｓ－２－２「４(2)-1　原価法が適用\nできない場合その理由」の入力があるか。", "ある", "ない"},
    {kS12, "「３(1)③　収益価格」の表示があるか\n又は様式Ｓ－２－２「４(3)-2　収益還元法が\n適用できない場合その理由」の入力があるか。", "ある", "ない"},
    {kS12, "「３(3)標準価格」の入力があるか｡", "ある", "ない"},
    {kS12, "「３(4)⑥公示価格等規（比）準額」の入力があるか。", "ある", "ない"},
    {kS12, "「３(6)鑑定評価額」及び「３(6)１㎡当たりの\n価格」の入力があるか。", "ある", "ない"},
    {kS12, "「３(7)地価変動率」の入力があるか。", "ある", "ない"},
    {"様式Ｓ－４－１\n「７　借地権割合に係る鑑定評価額等」欄", "「７(5)①ハ　借地権割合」は、様式Ｓ－４－３\n「８(6)借地権割合」と一致しているか。", "一致", "不一致"},
    {kS42, "「８(1)⑯　比準価格」の入力があるか\n又は様式Ｓ－４－３「８(4) (1)～(3)の手法\nにより評価できなかった場合その理由」欄\nの入力があるか｡", "ある", "ない"},
    {kS42, "「８(2)-9　借地権の収益価格」の入力があ\nるか\n又は様式Ｓ－４－３「８(4) (1)～(3)の手法\nにより評価できなかった場合その理由」欄\nの入力があるか｡", "ある", "ない"},
    {kS43, "「８(3)-⑦　賃料差額により求める収益価格」\nの入力があるか\n又は「８(4) (1)～(3)の手法により評価できなか\nった場合その理由」欄の入力があるか。", "ある", "ない"},
    {kS43, "「８(6)標準価格」及び「８(6)借地権割合」の\n入力があるか｡", "ある", "ない"},
    {kS43, "８(7)鑑定評価額」及び「８(7)借地権割合」\nの入力があるか｡", "ある", "ない"},
    {"様式Ｓ－４－４\n「８　借地権価格\n(割合)の算定内訳〔鑑定評価〕」欄", "イ､ロ､ヘ､ヌ､ルの括弧内についてすべて\n入力されているか｡", "入力有", "無又は\n不完全"},
    {"様式Ｓ－４－１\n「７ 借地権割合等に係る鑑定評価額等」欄", "「７(5)②ロ　借地権割合」は、様式Ｓ－４－５\n「９(2)　借地権割合」と一致しているか。", "一致", "不一致"},
    {"様式Ｓ－４－５\n「９　標準地の借地権価格（割合）評価〔調査報告〕」欄", "査定根拠の入力があるか｡", "ある", "ない"},
    {kS45, "「９(1)借地権価格」の入力があるか｡", "ある", "ない"},
    {kS45, "「９(2)借地権割合」の入力があるか。", "ある", "ない"},
};

// The static is initialised on the first call and lives until the program ends, so the returned
// reference stays valid for every screen. The braced values are matched to the members of
// SeriesReportConfig by position, so inserting or reordering one shifts the meaning of those after
// it; the later settings are assigned by name.
const print::SeriesReportConfig& generalConfig() {
    // The lambda is called at once, which lets the named settings be filled in while the finished
    // object is const.
    static const print::SeriesReportConfig config = [] {
        print::SeriesReportConfig c{
            "SO_PRN_01",
            "評価書（一般の標準地）印刷",
            "一般の標準地一覧",
            "一般の標準地",
            1,
            3,
            SO_PRN_01::kColDirect,
            {{7, "S-1-1", "S-1-1", "表紙", " 【Ｓ-１-１】 "},
             {8, "S-1-2", "S-1-2", "標準公基鑑定", " 【Ｓ-１-２】 "},
             {9, "S-2-1", "S-2-1", "比準価格", " 【Ｓ-２-１】 "},
             {10, "S-2-2", "S-2-2", "積算収益", " 【Ｓ-２-２】 "},
             {11, "S-2-3", "S-2-3", "直接法1", " 【Ｓ-２-３】 "},
             {12, "S-2-4", "S-2-4", "直接法2", " 【Ｓ-２-４】 "},
             {13, "S-3", "S-3", "標準地調書", " 【Ｓ-３】 "},
             {14, "S-4-1", "S-4-1", "借地権表紙", " 【Ｓ-４-１】 "},
             {15, "S-4-2", "S-4-2", "借地権比準", " 【Ｓ-４-２】 "},
             {16, "S-4-3", "S-4-3", "借地権賃料", " 【Ｓ-４-３】 "},
             {17, "S-4-4", "S-4-4", "借地権条件", " 【Ｓ-４-４】 "},
             {18, "S-4-5", "S-4-5", "借地権割合", " 【Ｓ-４-５】 "},
             {19, "S-5", "S-5", "  ﾁｪｯｸ  ｼｰﾄ", " 【Ｓ-５】 "}},
            // No print reads the page numbers, so the tab's button stays hidden, while the numbering
            // and a saved "保存した頁番号を常に表示する" still act.
            {"S-1-1", "S-1-2", "S-2-1", "S-2-2", "S-2-3", "S-2-4", "S-3", "S-4-1", "S-4-2", "S-4-3", "S-4-4", "S-4-5"},
            13,
            "AS-4-1　公示価格・基準地価格カード",
            std::vector<print::SeriesCheckItem>(std::begin(kCheckItems), std::end(kCheckItems)),
            {{14, "借地権割合を「鑑定評価書」として提出する場合（様式Ｓ－４－１、Ｓ－４－４）　　　※調査報告書の場合は不要"},
             {22, "借地権割合を「調査報告」として提出する場合（様式Ｓ－４－１、Ｓ－４－５）　　　※鑑定評価書の場合は不要"}},
            26,
            26,
            forms::rgb(128, 0, 128),
            "(S-2-2)評価額の計算式を印字する",
            "(S-3)①番号～④利用者を印刷しない",
            true,
            {{"SO_03", 1}, {"SO_04", 2}, {"SO_05", 3}, {"SO_06", 4}, {"SO_07", 5}, {"SO_08", 6},
             {"SO_09", 7}, {"SO_11", 8}, {"SO_12", 9}, {"SO_13", 10}, {"SO_14", 11}, {"SO_15", 12},
             {"SO_16", 13}, {"SO_10", 14}, {"SO_H1", 15}, {"SO_H2", 16}, {"SO_H3", 17}},
        };
        // The check over the listed lands is handed over as a function here, whereas the check of
        // one land goes through the CheckLand override.
        c.checkLands = SO_KEISAN::CheckLandsIppan;
        // 13 is the grid column given to S-3 in the form list above, so column and form name must
        // change together if the forms are renumbered.
        c.surveyColumn = 13;
        c.surveyForm = "S-3";
        // The land-kind word picks the survey database, for example 商業地 gives SO_H2. The words are
        // compared as text, so they must match the stored kind exactly.
        c.surveyDatabaseByKind = {{"住宅地", "SO_H1"}, {"商業地", "SO_H2"}, {"工業地", "SO_H3"}};
        c.directMethodPage = "SO_04";
        c.tabWidth = 2000;
        c.pageColumnWidth = 6.5;
        c.pageNumberTab = false;
        c.caseNumberFrame = "取引事例番号の印刷";
        c.fontFrame = false;
        c.checkListKindColumn = false;
        c.checkHeadingHeight = 0;
        c.restoresCheck6 = true;
        c.activeCellsToTop = false;
        c.statusKeptOnRefusal = false;
        // The same break is used inside the question texts and their headings.
        c.lineBreak = "\n";
        c.readersNameTheirFile = false;
        // The ranges are question numbers, not grid rows: 1 to 13 go on the first page and 14 to
        // 24 on the second. They meet without gap or overlap, so each question prints once, and
        // the second page begins where the first heading row falls.
        c.checkSheets = {{"Qv_S-5-1", 1, 13}, {"Qv_S-5-2", 14, 24}};
        c.coverFigures = {{"SO_06", "標準価格", 1, "#,###"}, {"SO_08", "鑑定評価額", 8, "#,###"}};
        // The ratio entries have no format string and set the trailing flag, while the price
        // entries give a grouped format and leave the flag at its default.
        c.appraisedFigures = {{"SO_15", "標準価格", 1, "#,###"}, {"SO_15", "借地権割合-鑑定評価", 2, nullptr, true},
                              {"SO_16", "鑑定評価額", 7, "#,###"}};
        c.surveyedFigures = {{"SO_10", "借地権価格", 1, "#,###"}, {"SO_10", "借地権割合-調査報告", 2, nullptr, true}};
        c.conflictForUnlisted = true;
        c.compositeEraYear = false;
        return c;
    }();
    return config;
}

}  // namespace

// generalConfig is a free function with its own static, so it can run before the base class is
// constructed.
SO_PRN_01::SO_PRN_01() : SeriesReportScreen(generalConfig()) {}

// Each heading row passed pushes the questions down by one: item 13 stays on row 13, 14 goes to
// 15, 20 to 21, 21 to 23 and 24 to 26. The number is not range-checked, so callers must pass 1 to
// 24.
int SO_PRN_01::CheckItemRow(int n) { return n <= 13 ? n : n <= 20 ? n + 1 : n + 2; }

// The screen passes itself along with the land number, so the check works against this window.
void SO_PRN_01::CheckLand(const std::string& number) { SO_KEISAN::CheckReportIppan(this, number); }

// The caller form is handed on unchanged to the general series' own navigator.
void SO_PRN_01::NavigateSeries(int seiriNumber, const std::string& number, forms::Form* caller) {
    SOU_SOUZO::NavigateGeneralSeries(seiriNumber, number, caller);
}
