/*
 * Builds a page of two free texts, the reasons why other methods were not used and the price found
 * by other means, with no calculation behind them. Text 1 is the price text and text 2 the
 * reasons, although the reasons stand first on the page. The twin supplies the sizes, the sentence
 * library and the price symbols, which are inserted into text 1 as ＄ marks. The preview works on
 * the stored page, so it saves the land first.
 */
#include "sheets/SO_14.h"

#include "masters/commands.h"
#include "print/SO_Bun_Prev.h"

namespace sheets {

namespace {

// The marks in this block are the same ones the single-symbol tools insert, so a mark changed here
// has to change in the symbol list too.
const char* const kSo14Formula =
    "\r\n　　　　　　標準価格　　　　　借地権割合　　　借地権の標準価格"
    "\r\n　　　　　　＄Ｈ円／㎡　×　　＄Ｗ％　　＝　　＄Ｙ円／㎡\r\n";
const char* const kSo14ValueFormula =
    "\r\n　　　　　　標準価格　　　　　　個性率　　　　　鑑定評価額（単価）"
    "\r\n　　　　　　＄Ｈ円／㎡　×　　＄Ｒ％　　＝　　＄Ｋ円／㎡"
    "\r\n　　　　　　単　　価　　　　　　地　積　　　　　鑑定評価額（総額）"
    "\r\n　　　　　　＄Ｋ円／㎡　×　　＄Ｍ㎡　　≒　＄Ｚ円\r\n";

// A default OtherMethodsTwin has an empty symbol list, so the general page has to be built from
// this function and not from a bare twin.
OtherMethodsTwin so14Twin() {
    OtherMethodsTwin w;
    // The price text may quote every figure of the leasehold pages, the value of page 13 included.
    w.symbols = {{"ID_円／㎡", "円／㎡"},
                 {"ID_標準価格", "＄Ｈ"},
                 {"ID_借地権割合", "＄Ｗ"},
                 {"ID_借地権標準価格", "＄Ｙ"},
                 {"ID_借地権標準価格計算式", kSo14Formula},
                 {"ID_比準価格", "＄Ｊ"},
                 {"ID_土地残余法", "＄Ｔ"},
                 {"ID_賃料差額", "＄Ｃ"},
                 {"ID_鑑定評価額", "＄Ｎ"},
                 {"ID_個性率", "＄Ｒ"},
                 {"ID_㎡鑑定評価額", "＄Ｋ"},
                 {"ID_地積", "＄Ｍ"},
                 {"ID_借地権評価額（総額）", "＄Ｚ"},
                 {"ID_借地権評価額計算式", kSo14ValueFormula},
                 {"ID_個性率内訳", "＄個性率内訳"}};
    return w;
}

SheetTraits so14Traits(const OtherMethodsTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.caption = twin.caption;
    s.series = twin.series;
    s.numberFirst = 1;
    s.numberLast = 0;   // no figures
    s.textFirst = 1;
    s.textLast = 2;
    s.memoTexts = {1, 2};
    s.afterLoad = {AfterLoad::PageMenu};
    s.leaseholdFilter = 1;
    // Text 1 allows 63 × 2 × 12 = 1512 and text 2 allows 63 × 2 × 8 = 1008. The same limits stand
    // in buildLayout and in the calls to openSentences; keep all three equal.
    s.longTexts = {{1, 0, 63 * 2 * 12, 63}, {2, 1, 63 * 2 * 8, 63}};
    s.fontBoxes = {{2, 11505, 1620, 15240, twin.reasonsLargeHeight},
                   {1, 11505, twin.priceHeight, 15240, twin.priceLargeHeight}};
    s.symbolBoxes = {1};
    s.symbols = twin.symbols;
    return s;
}

}  // namespace

SO_14::SO_14() : SO_14(so14Twin()) {}

SO_14::SO_14(const OtherMethodsTwin& twin) : SheetPage(so14Traits(twin)), twin_(twin) {
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
}

void SO_14::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    const int limits[] = {0, 1512, 1008};
    for (int i = 1; i <= 2; ++i) {
        auto& t = ImText1.add(i);
        t.setMultiLine(true);
        t.setMaxLength(limits[i]);
        t.setParent(&body);
        // Message panels count from 0 and texts from 1, so panel 0 belongs to text 1 and panel 1
        // to text 2.
        auto& p = MsgPanel.add(i - 1);
        p.setVisible(false);
        p.setForeColor(0x0000FF);
        p.setParent(&body);
    }
    ImText1[2].setSize(11505, 1620);
    ImText1[1].setSize(11505, twin_.priceHeight);
    const char* captions[] = {"文章メンテナンス", "文章メンテナンス", "置換後のイメージ"};
    for (int i = 0; i <= 2; ++i) {
        auto& b = CSCmdBtn1.add(i);
        b.setCaption(captions[i]);
        b.setParent(&body);
    }
    // Buttons 0 and 1 open the sentences for texts 1 and 2. Button 2 previews text 1, and does
    // nothing more when the save fails.
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 0) openSentences(1, twin_.priceSentences, 1512);
        else if (i == 1) openSentences(2, "BUN_041", 1008);
        // The figures come from the stored pages: what is on screen is saved first.
        else if (i == 2 && SaveShownLand()) SO_Bun_Prev::Open(*this, 1);
    });
    Frame2.setCaption("価格記号");
    Frame2.setParent(&body);
    FontCheck.setParent(&body);

    row({"■比準・収益・賃料差額により評価できなかった理由", "※１行に全角６３文字、8行まで", &MsgPanel[1], stretch(),
         &FontCheck, &CSCmdBtn1[1]},
        &body);
    row({&ImText1[2], stretch()}, &body);
    row({"■その他の手法により求めた価格", "※１行に全角６３文字、12行まで", &MsgPanel[0], stretch(), &CSCmdBtn1[0],
         &CSCmdBtn1[2]},
        &body);
    row({&ImText1[1], &Frame2, stretch()}, &body);
    for (const char* legend : {"標準価格→＄H", "借地権割合→＄Ｗ", "借地権標準価格→＄Y", "マウスの右ボタンで",
                               "価格記号挿入ができます。"})
        row({legend}, &Frame2);
    ImText1.onMouseDown([this](int i, int button, int, int, int) {
        if (button == forms::vbRightButton && i == 1) SSActiveToolBars1.popup("ID_価格記号挿入", &ImText1[1]);
    });
}

void SO_14::openSentences(int box, const char* key, int maxLength) {
    masters::showSentencesFor(*this, box, ImText1[box], key, maxLength);
}

}  // namespace sheets
