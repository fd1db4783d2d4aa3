/*
 * Shows five prices from other large-factory pages as locked references above one price and its
 * grounds, which the user enters. The constructor builds sub-page 0 with its boxes and handlers;
 * DATA_GET_KIN fills the references for a given number. The table kSo23Shown and the ImNumber2
 * boxes share one index, so table, boxes and row captions must change together. The symbols listed
 * in the traits stand for prices inside the grounds text.
 */
#include "sheets/SO_23.h"

#include "print/SO_Bun_Prev.h"
#include "sheets/sheet_values.h"

namespace sheets {

namespace {

// The reference prices: page database and value.
constexpr std::pair<const char*, int> kSo23Shown[] = {
    {"SO_17", 62}, {"SO_18", 19}, {"SO_19", 19}, {"SO_20", 1}, {"SO_22", 8}};

SheetTraits so23Traits() {
    SheetTraits s;
    s.formName = "SO_23";
    s.caption = "５万㎡の宅地としての価格の決定";
    s.series = Series::LargeFactory;
    s.numberFirst = 1;
    s.numberLast = 1;
    s.textFirst = 1;
    s.textLast = 1;
    s.memoTexts = {1};
    // There is no Calculate step: nothing here works out ImNumber1[1], which is left unlocked for
    // typing.
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::PageMenu};
    s.enterMoves = {{{'N', 1}, {'N', -1}}};
    s.symbolBoxes = {1};
    s.symbols = {{"ID_円／㎡", "円／㎡"},     {"ID_比準価格", "＄Ｊ"}, {"ID_収益価格", "＄Ｓ"},
                 {"ID_積算価格", "＄Ｇ"},     {"ID_標準価格", "＄Ｈ"}, {"ID_㎡鑑定評価額", "＄Ｋ"},
                 {"ID_５万㎡価格", "＄Ｎ"}};
    return s;
}

}  // namespace

SO_23::SO_23() : SheetPage(so23Traits()) {
    // Must precede buildLayout, which parents its controls to subPage(0).
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
}

void SO_23::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    for (int i = 0; i < 5; ++i) {
        auto& b = ImNumber2.add(i);
        b.setFormat("###,###,###,##0");
        b.setRange(-999999999999, 999999999999);
        b.setLocked(true);
        b.setTabStop(false);
        b.setParent(&body);
    }
    auto& price = ImNumber1.add(1);
    price.setFormat("###,###,##0");
    price.setRange(-999999999, 999999999);
    price.setParent(&body);
    auto& grounds = ImText1.add(1);
    grounds.setMultiLine(true);
    grounds.setMaxLength(1316);
    grounds.setSize(11505, 2700);
    grounds.setParent(&body);
    CSCmdBtn1.add(0).setCaption("文章メンテナンス");
    CSCmdBtn1.add(1).setCaption("置換後のイメージ");
    CSCmdBtn1[0].setParent(&body);
    Frame2.setCaption("価格記号");
    Frame2.setParent(&body);
    CSCmdBtn1[1].setParent(&Frame2);
    // Either button first closes the pick list. Button 1 previews text 1; the other, 0, opens the
    // sentences of BUN_017 for the same text.
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 1) SO_Bun_Prev::Open(*this, 1);
        else OpenSentenceEditor("BUN_017", 1);
    });
    ImText1.onMouseDown([this](int i, int button, int, int, int) {
        if (button == forms::vbRightButton && i == 1) SSActiveToolBars1.popup("ID_価格記号挿入", &ImText1[1]);
    });

    row({"比準価格", &ImNumber2[0], "円/㎡", stretch()}, &body);
    row({"収益価格", &ImNumber2[1], "円/㎡", stretch()}, &body);
    row({"積算価格", &ImNumber2[2], "円/㎡", stretch()}, &body);
    row({"標準価格", &ImNumber2[3], "円/㎡", stretch()}, &body);
    row({"㎡当価格", &ImNumber2[4], "円/㎡", stretch()}, &body);
    row({"５万㎡の宅地としての価格", &ImNumber1[1], "円/㎡", stretch(), &CSCmdBtn1[0]}, &body);
    row({&ImText1[1], &Frame2, stretch()}, &body);
    for (const char* legend : {"標準価格→＄H", "積算価格→＄G", "収益価格→＄S", "比準価格→＄J", "５万㎡価格→＄N",
                               "㎡鑑定評価額→＄K", "マウスの右ボタンで", "価格記号挿入ができます。"})
        row({legend}, &Frame2);
    row({&CSCmdBtn1[1]}, &Frame2);
}

void SO_23::DATA_GET_KIN(const std::string& number) {
    // Lives to the end of the function, so it spans all five setValue calls.
    Loading quiet(*this);
    // Box i takes its page and value number from entry i: box 3, the 標準価格 row, reads value 1 of
    // SO_20.
    for (int i = 0; i < 5; ++i) ImNumber2[i].setValue(ReadPageNumber(kSo23Shown[i].first, number, kSo23Shown[i].second));
}

}  // namespace sheets
