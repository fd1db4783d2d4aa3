/*
 * Describes the income page as data and leaves the running of it to IncomePage. twin() fills in
 * the box ranges, the steps after loading, the Enter moves, the clear and lock lists and the
 * arithmetic, and layout() creates and places the controls. The SO_04 constructor hands both to
 * the base class, layout as a function pointer. The box numbers tie the two together: a number
 * changed in layout() has to change in the lists of twin() as well.
 */
#include "sheets/SO_04.h"

namespace sheets {

namespace so04_twin {

void layout(IncomePage& p) {
    auto& calc = p.page(0);
    auto& reasons = p.page(1);
    p.SSFrame1.setParent(&calc);
    p.frameDirect.setParent(&calc);
    p.ImText1.add(1).setMaxLength(40);
    p.ImText1[1].setParent(&p.frameDirect);
    p.numberBox(1, "######", p.frameDirect);
    // Created in groups by format, not in the order shown; the rows further down give each box its
    // place and meaning.
    for (int i : {2, 3, 4, 5, 6, 8, 23}) p.numberBox(i, "###,###,###,###", p.frameDirect);
    p.numberBox(7, "#0.0000", p.frameDirect);
    p.numberBox(9, "###,###,###", p.frameDirect);
    for (int i : {19, 20, 21}) p.numberBox(i, "##0.0", p.frameDirect);
    p.numberBox(22, "###,###,###,##0", p.frameDirect);

    p.SSPanel2.setParent(&calc);
    // The indirect method is laid out in SSPanel2, so this frame stays hidden.
    p.frameIndirect.setVisible(false);
    p.ImText1.add(2).setMaxLength(50);
    p.ImText1[2].setParent(&p.SSPanel2);
    p.numberBox(10, "######", p.SSPanel2);
    for (int i : {11, 13, 18}) p.numberBox(i, "###,###,###,###", p.SSPanel2);
    p.numberBox(12, "#0.0000", p.SSPanel2);
    for (int i : {14, 15, 16, 17}) p.numberBox(i, "##0.0", p.SSPanel2);
    p.Label2.add(0).setParent(&p.SSPanel2);
    // Results of the formulas in the rows below. Box 18 is computed too but is not locked here,
    // because a price typed into it yields the differential in box 17.
    for (int i : {4, 6, 8, 9, 13, 21, 22, 23}) {
        p.ImNumber1[i].setLocked(true);
        p.ImNumber1[i].setTabStop(false);
    }

    p.CSCmdBtn2.add(0).setCaption("直接法呼出");
    p.CSCmdBtn2[0].setParent(&p.frameDirect);
    p.cmdNew.setParent(&p.frameDirect);
    p.cmdOpen.add(1).setCaption("編集");
    p.cmdOpen[1].setToolTip("直接法カードを表示します。");
    p.cmdOpen[1].setParent(&p.frameDirect);
    p.cmdOpen.add(2).setCaption("表示");
    p.cmdOpen[2].setToolTip("間接法カードを表示します。");
    p.cmdOpen[2].setParent(&p.SSPanel2);
    p.cmdOpen[2].setEnabled(false);  // no action
    static const char* const kButtons[] = {"文章メンテナンス", "直接法クリア", "間接法クリア", "理由クリア"};
    for (int i = 0; i < 4; ++i) p.CSCmdBtn1.add(i).setCaption(kButtons[i]);
    p.CSCmdBtn1[1].setParent(&p.frameDirect);
    p.CSCmdBtn1[2].setParent(&p.SSPanel2);
    p.SetLabel.setParent(&calc);

    // Comes before the last rows, which place ImText1[3] and other reason controls that this
    // function does not add itself.
    p.buildReasons(reasons);

    using forms::stretch;
    p.row({&p.SSOption1[0], &p.SSOption1[1], &p.SSOption1[2]}, &p.SSFrame1);
    p.row({&p.SSFrame1, &p.SetLabel, stretch()}, &calc);
    p.row({"管理番号", &p.ImText1[1], "－", &p.ImNumber1[1], &p.CSCmdBtn2[0], &p.cmdNew, &p.cmdOpen[1], &p.CSCmdBtn1[1]},
          &p.frameDirect);
    p.row({"標準的な土地の規模", &p.ImNumber2[0], "㎡ ※直接法ｶｰﾄﾞの地積"}, &p.frameDirect);
    p.row({"総収益", &p.ImNumber1[2], "円 − 総費用", &p.ImNumber1[3], "円 ＝ 純収益", &p.ImNumber1[4], "円"}, &p.frameDirect);
    p.row({"建物に帰属する純収益", &p.ImNumber1[5], "円　土地に帰属する純収益", &p.ImNumber1[6], "円"}, &p.frameDirect);
    p.row({"α＝", &p.ImNumber1[7], "未収入期間修正後の純収益", &p.ImNumber1[8], "円 (", &p.ImNumber1[9], "円/㎡)"},
          &p.frameDirect);
    // Box 21 is the difference of the two rates: 5.0 less 0.5 gives 4.5.
    p.row({"還元利回り （ｒ", &p.ImNumber1[19], "－ ｇ", &p.ImNumber1[20], "）", &p.ImNumber1[21], "％"}, &p.frameDirect);
    p.row({"収益価格", &p.ImNumber1[23], "円 （", &p.ImNumber1[22], "円/㎡）"}, &p.frameDirect);
    p.row({&p.frameDirect}, &calc);
    p.row({"管理番号", &p.ImText1[2], "－", &p.ImNumber1[10], &p.cmdOpen[2], &p.CSCmdBtn1[2]}, &p.SSPanel2);
    p.row({"事例地に帰属する純収益", &p.ImNumber1[11], "円/㎡ × α", &p.ImNumber1[12], "＝", &p.ImNumber1[13]},
          &p.SSPanel2);
    // Boxes 14, 16 and 17 divide and 15 multiplies: 5,000 with 100, 98, 100 and 98 gives 5,000
    // again in box 18.
    p.row({"× 100／", &p.ImNumber1[14], "事情補正 ×", &p.ImNumber1[15], "／100 時点修正 × 100／", &p.ImNumber1[16],
           "標準化補正 × 100／", &p.ImNumber1[17], "地域格差"},
          &p.SSPanel2);
    p.row({"土地に帰属する純収益 ＝", &p.ImNumber1[18], "円/㎡", &p.Label2[0]}, &p.SSPanel2);
    p.row({&p.SSPanel2}, &calc);
    p.row({&p.Label4[1], &p.CSCmdBtn1[0], &p.FontCheck, &p.MsgPanel[0], stretch()}, &reasons);
    p.row({&p.ImText1[3]}, &reasons);
    p.row({&p.Label1[60], &p.MsgPanel[1], stretch(), &p.CSCmdBtn1[3]}, &reasons);
}

IncomeTwin twin() {
    IncomeTwin w;
    SheetTraits& t = w.traits;
    t.formName = "SO_04";
    t.caption = "収益還元法";
    t.numberFirst = 1;
    t.numberLast = 23;
    t.textFirst = 1;
    t.textLast = 3;
    t.memoTexts = {3};
    t.hintLabels = 1;
    // The order matters: the arithmetic needs the figures freshly copied from the cases.
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    t.leaseholdFilter = 2;
    t.tabs = {"算定", "求めることが出来ない理由"};
    t.fontBoxes = {{3, 9510, 930, 12615, 1020}};
    t.longTexts = {{3, 1, 416, 52}};
    // The land's area after the case; the indirect case's price before its 地域格差 (the differential
    // the price typed shows), then the reason the price cannot be found.
    t.enterMoves = {{{'T', 1}, {'N', 1}},   {{'N', 1}, {'2', 0}},   {{'2', 0}, {'N', 2}},   {{'T', 2}, {'N', 10}},
                    {{'N', 3}, {'N', 5}},   {{'N', 5}, {'N', 7}},   {{'N', 7}, {'N', 19}},  {{'N', 12}, {'N', 14}},
                    {{'N', 16}, {'N', 18}}, {{'N', 18}, {'N', 17}}, {{'N', 17}, {'T', 3}},  {{'N', 9}, {'N', -1}},
                    {{'N', 20}, {'N', -1}}};
    t.clipboardTools = false;
    w.masterRows = {{6, 0, 2},  {6, 1, 3},  {6, 2, 4},        {6, 3, 5},        {6, 4, 6},  {6, 6, 7},  {6, 5, 8},
                    {6, 18, 9}, {4, 0, 19, true}, {4, 4, 20, true}, {6, 8, 21}, {6, 9, 23}, {6, 10, 22}};
    // Inclusive ranges. With indirectClear's 10 to 18 they cover boxes 1 to 23 without overlap, so
    // clearing one method leaves the other's figures alone.
    w.directClear = {{1, 9}, {19, 23}};
    w.indirectClear = {10, 18};
    w.masterLocks = {2, 3, 5, 19, 20};
    // Box 17 is not in this list, since it takes the differential implied by a typed price.
    w.indirectLocks = {11, 12, 14, 15, 16};
    w.listKinds = {1, 3};
    w.listChecksLand = true;
    w.indirect = IndirectSource::IncomeCase;
    w.recopyOnOptionMouse = true;
    w.reasons = true;
    w.priceBox = 22;
    // By the row's formula, 5,000 before the differential and 4,000 typed into box 18 imply 125 in
    // box 17.
    w.impliedBox = 18;
    w.impliedFactorBox = 17;
    w.areaEnterFocus = 2;
    w.calculate = calculateAs<IncomeNumbers, KEISAN_SO_04_1>;
    w.computedBoxes = {4, 6, 7, 8, 9, 13, 18, 21, 22, 23};
    // Wraps KEISAN_SO_04_2, which works on IncomeNumbers, so that it can be called with the plain
    // vector of box values.
    w.implied = [](std::vector<double>& n) { return impliedAs<IncomeNumbers>(n, [](auto& v) { return KEISAN_SO_04_2(v); }); };
    w.impliedRefreshes = {13};
    w.layout = layout;
    return w;
}

}  // namespace so04_twin

SO_04::SO_04() : IncomePage(so04_twin::twin()) {}

}  // namespace sheets
