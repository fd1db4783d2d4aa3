/*
 * Builds the large-factory income page as an IncomeTwin: tables of box numbers, locks, clear
 * ranges and master rows, plus functions for layout, calculation and the implied factor. The
 * constructor passes the twin to IncomePage, which works from it. Box numbers are the shared key:
 * index i of ImNumber1 in the layout is the i named in the twin's tables, so a renumbering must be
 * made in both. The direct block holds boxes 1 to 9 and 18 to 24, the hidden indirect block 10 to
 * 17.
 */
#include "sheets/SO_18.h"

namespace sheets {

namespace so18_twin {

void layout(IncomePage& p) {
    auto& calc = p.page(0);
    auto& reasons = p.page(1);
    p.SSFrame1.setParent(&calc);
    p.SSOption1[1].setVisible(false);
    p.frameDirect.setParent(&calc);
    // The key holds a master name whole (管理１ is 40 characters).
    p.ImText1.add(1).setMaxLength(40, forms::LengthUnit::Chars);
    p.ImText1[1].setParent(&p.frameDirect);
    p.ImText1[1].setSize(4200, 0);
    p.numberBox(1, "######", p.frameDirect).setRange(-999999, 999999);
    p.ImNumber2[0].setZeroAsEmpty(true);
    for (int i : {2, 3, 4, 5, 6, 7, 8, 21, 24})
        p.numberBox(i, "###,###,###,###", p.frameDirect).setRange(-999999999999, 999999999999);
    p.numberBox(9, "###,###,###", p.frameDirect);
    p.numberBox(20, "#0.0000", p.frameDirect).setRange(-99.9999, 99.9999);
    for (int i : {18, 22, 23}) p.numberBox(i, "##0.0", p.frameDirect).setRange(-999.9, 999.9);
    p.numberBox(19, "###,###,###,##0", p.frameDirect).setRange(-999999999999, 999999999999);
    // Boxes of the form that carry nothing on this page, kept as stored.
    for (int i : {2, 3, 9}) p.ImNumber1[i].setVisible(false);
    // Results, as the row captions below show: net income 6, the land's part of it 8, ｒ less ｇ 18,
    // price per ㎡ 19, income after α 21 and income price 24. Locked so that typing can't part them
    // from their inputs.
    for (int i : {6, 8, 18, 19, 21, 24}) {
        p.ImNumber1[i].setLocked(true);
        p.ImNumber1[i].setTabStop(false);
    }

    p.SSPanel2.setParent(&calc);
    // The panel is hidden, but its boxes are still created: numberFirst and numberLast span 1 to
    // 24, and 15 and 17 are among the computed boxes.
    p.SSPanel2.setVisible(false);
    p.frameIndirect.setVisible(false);
    p.ImText1.add(2).setMaxLength(40);
    p.ImText1[2].setParent(&p.SSPanel2);
    p.numberBox(10, "######", p.SSPanel2);
    for (int i : {11, 15, 17}) p.numberBox(i, "###,###,###,###", p.SSPanel2);
    for (int i : {12, 13, 14, 16}) p.numberBox(i, "##0.0", p.SSPanel2).setRange(-999.9, 999.9);
    p.Label2.add(0).setParent(&p.SSPanel2);

    p.CSCmdBtn2.add(0).setCaption("直接法呼出");
    p.CSCmdBtn2[0].setParent(&p.frameDirect);
    p.CSCmdBtn2.add(1).setCaption("間接法呼出");
    p.CSCmdBtn2[1].setParent(&p.SSPanel2);
    p.cmdNew.setParent(&p.frameDirect);
    p.cmdOpen.add(1).setCaption("編集");
    p.cmdOpen[1].setToolTip("直接法のマスタを表示します。");
    p.cmdOpen[1].setParent(&p.frameDirect);
    static const char* const kButtons[] = {"文章メンテナンス", "直接法クリア", "間接法クリア", "理由クリア"};
    for (int i = 0; i < 4; ++i) p.CSCmdBtn1.add(i).setCaption(kButtons[i]);
    p.CSCmdBtn1[1].setParent(&p.frameDirect);
    p.CSCmdBtn1[2].setParent(&p.SSPanel2);
    p.SetLabel.setParent(&calc);

    // Comes before the rows at the end, which place ImText1[3], MsgPanel and Label1[60] on the
    // reasons tab; none of these is added in this function itself.
    p.buildReasons(reasons);

    using forms::stretch;
    p.row({&p.SSOption1[0], &p.SSOption1[1], &p.SSOption1[2]}, &p.SSFrame1);
    p.row({&p.SSFrame1, &p.SetLabel, stretch()}, &calc);
    p.row({"管理番号", &p.ImText1[1], "－", &p.ImNumber1[1], stretch()}, &p.frameDirect);
    p.row({"", &p.CSCmdBtn2[0], &p.cmdNew, &p.cmdOpen[1], &p.CSCmdBtn1[1], stretch()}, &p.frameDirect);
    p.row({"標準的な土地の規模", &p.ImNumber2[0], "㎡ ※直接法ｶｰﾄﾞの地積", stretch()}, &p.frameDirect);
    p.row({"総　　収　　益", &p.ImNumber1[4], "円 − 総　費　用", &p.ImNumber1[5], "円 ＝ 純　収　益", &p.ImNumber1[6], "円",
           &p.ImNumber1[2], &p.ImNumber1[3], stretch()},
          &p.frameDirect);
    p.row({"建物に帰属する純収益", &p.ImNumber1[7], "円　土地に帰属する純収益", &p.ImNumber1[8], "円", stretch()},
          &p.frameDirect);
    p.row({"α（未収入期間を考慮した修正率）", &p.ImNumber1[20], "未収入期間修正後の純収益", &p.ImNumber1[21], "円",
           &p.ImNumber1[9], stretch()},
          &p.frameDirect);
    // Box 18 is ｒ less ｇ, each shown to one decimal: 5.0 less 0.5 gives 4.5.
    p.row({"還元利回り （ｒ", &p.ImNumber1[22], "％ － ｇ", &p.ImNumber1[23], "％ ）＝", &p.ImNumber1[18], "％", stretch()},
          &p.frameDirect);
    p.row({"収益価格", &p.ImNumber1[24], "円 （", &p.ImNumber1[19], "円/㎡）", stretch()}, &p.frameDirect);
    p.row({&p.frameDirect}, &calc);
    p.row({"管理番号", &p.ImText1[2], "－", &p.ImNumber1[10], &p.CSCmdBtn2[1], &p.CSCmdBtn1[2]}, &p.SSPanel2);
    p.row({"事例地に帰属する純収益", &p.ImNumber1[11], "円/㎡ × 100／", &p.ImNumber1[12], "× ", &p.ImNumber1[13],
           "／100 × 100／", &p.ImNumber1[14], "＝", &p.ImNumber1[15]},
          &p.SSPanel2);
    p.row({"× 100／", &p.ImNumber1[16], "地域格差 ＝", &p.ImNumber1[17], "円/㎡", &p.Label2[0]}, &p.SSPanel2);
    p.row({&p.SSPanel2}, &calc);
    p.row({&p.Label4[1], &p.CSCmdBtn1[0], &p.FontCheck, stretch()}, &reasons);
    p.row({&p.MsgPanel[0], stretch()}, &reasons);
    p.row({&p.ImText1[3]}, &reasons);
    p.row({&p.Label1[60], &p.MsgPanel[1], stretch(), &p.CSCmdBtn1[3]}, &reasons);
}

IncomeTwin twin() {
    IncomeTwin w;
    SheetTraits& t = w.traits;
    t.formName = "SO_18";
    t.caption = "収益還元法";
    t.series = Series::LargeFactory;
    t.numberFirst = 1;
    t.numberLast = 24;
    t.textFirst = 1;
    t.textLast = 3;
    t.memoTexts = {3};
    t.hintLabels = 1;
    // The order matters: the master's figures are copied in first, so that the calculation works
    // on them, and locking follows.
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    t.tabs = {"算定", "求めることが出来ない理由"};
    t.fontBoxes = {{3, 9510, 930, 12615, 1020}};
    t.longTexts = {{3, 1, 416, 52}};
    auto N = [](int i) { return BoxRef{'N', i}; };
    // The land's area after the case.
    t.enterMoves = {{N(1), BoxRef{'2', 0}}, {BoxRef{'2', 0}, N(4)},   {N(4), N(5)},   {N(5), N(7)},   {N(6), N(7)},   {N(7), N(20)},
                    {N(18), N(19)}, {N(19), N(20)}, {N(20), N(22)}, {N(21), N(22)}, {N(22), N(23)},
                    {N(8), N(-1)},  {N(23), N(-1)}, {N(24), N(-1)}};
    t.clipboardTools = false;
    w.sync = MasterSync::FromSurveySheet;
    w.masterRows = {{6, 0, 4},  {6, 1, 5},  {6, 2, 6},        {6, 3, 7},        {6, 4, 8},  {6, 6, 20},
                    {6, 5, 21}, {4, 0, 22, true}, {4, 4, 23, true}, {6, 8, 18}, {6, 9, 24}, {6, 10, 19}};
    // Pairs of first and last box. 18 and 19 fall in neither the direct nor the indirect range;
    // both are computed boxes.
    w.directClear = {{1, 9}, {20, 24}};
    w.indirectClear = {10, 17};
    // Direct-block figures that the master supplies; the results 6, 8, 18, 19, 21 and 24 are
    // already locked in the layout.
    w.masterLocks = {2, 3, 4, 5, 7, 20, 22, 23};
    w.indirectLocks = {11, 12, 13, 14};
    w.listKinds = {1, 3};
    w.listColumn = 1;
    w.listKeepsKeys = true;
    w.listChecksLand = true;
    w.indirect = IndirectSource::FactoryCase;
    w.reasons = true;
    w.priceBox = 19;
    w.impliedBox = 17;
    w.impliedFactorBox = 16;
    // Same target as the enterMoves entry from ImNumber2[0]; change both together.
    w.areaEnterFocus = 4;
    w.hideSetLabel = false;
    w.calculate = calculateAs<FactoryIncomeNumbers, KEISAN_SO_18_1>;
    w.computedBoxes = {6, 8, 15, 17, 18, 19, 20, 21, 24};
    w.implied = [](std::vector<double>& n) { return impliedAs<FactoryIncomeNumbers>(n, [](auto& v) { return KEISAN_SO_18_2(v); }); };
    w.layout = layout;
    return w;
}

}  // namespace so18_twin

SO_18::SO_18() : IncomePage(so18_twin::twin()) {}

}  // namespace sheets
