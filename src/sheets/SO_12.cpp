#include "sheets/SO_12.h"

#include "masters/ui/frmListBox.h"

namespace sheets {

namespace so12_twin {

void layout(IncomePage& p) {
    auto& page = p.page(0);
    p.SSFrame1.setParent(&page);
    p.frameDirect.setParent(&page);
    p.ImText1.add(1).setMaxLength(40);
    p.ImText1[1].setParent(&p.frameDirect);
    p.numberBox(1, "######", p.frameDirect);
    for (int i : {2, 3, 4, 5, 6, 8, 25}) p.numberBox(i, "###,###,###,###", p.frameDirect);
    p.numberBox(7, "#0.0000", p.frameDirect);
    p.numberBox(9, "###,###,###,###", p.frameDirect);
    for (int i : {21, 22, 23}) p.numberBox(i, "##0.0", p.frameDirect);
    p.numberBox(24, "###,###,###,##0", p.frameDirect);

    p.frameIndirect.setParent(&page);
    p.SSPanel2.setVisible(false);
    p.cmdNew.setVisible(false);
    p.ImText1.add(2).setMaxLength(50);
    p.ImText1[2].setParent(&p.frameIndirect);
    p.numberBox(10, "######", p.frameIndirect);
    for (int i : {11, 13, 20}) p.numberBox(i, "###,###,###,###", p.frameIndirect);
    p.numberBox(12, "#0.0000", p.frameIndirect);
    for (int i = 14; i <= 19; ++i) p.numberBox(i, "##0.0", p.frameIndirect);
    p.Label2.add(0).setParent(&p.frameIndirect);
    for (int i : {4, 6, 8, 9, 13, 23, 24, 25}) {
        p.ImNumber1[i].setLocked(true);
        p.ImNumber1[i].setTabStop(false);
    }
    p.ImText1.onLostFocus([&p](int) {
        if (p.pickList() && p.pickList()->isVisible()) p.HidePickList();
    });

    p.CSCmdBtn2.add(0).setCaption("直接法呼出");
    p.CSCmdBtn2[0].setParent(&p.frameDirect);
    p.CSCmdBtn2.add(1).setCaption("間接法呼出");
    p.CSCmdBtn2[1].setParent(&p.frameIndirect);
    p.CSCmdBtn1.add(1).setCaption("直接法クリア");
    p.CSCmdBtn1[1].setParent(&p.frameDirect);
    p.CSCmdBtn1.add(2).setCaption("間接法クリア");
    p.CSCmdBtn1[2].setParent(&p.frameIndirect);
    p.cmdOpen.add(1).setCaption("表示");
    p.cmdOpen[1].setToolTip("ａ事例のマスタを表示します。");
    p.cmdOpen[1].setParent(&p.frameDirect);
    p.cmdOpen.add(2).setCaption("表示");
    p.cmdOpen[2].setToolTip("ｂ事例のマスタを表示します。");
    p.cmdOpen[2].setParent(&p.frameIndirect);
    p.cmdOpen[2].setEnabled(false);  // no action
    p.SetLabel.setParent(&page);

    using forms::stretch;
    p.row({&p.SSOption1[0], &p.SSOption1[1], &p.SSOption1[2]}, &p.SSFrame1);
    p.row({&p.SSFrame1, &p.SetLabel, stretch()}, &page);
    p.row({"直接法管理番号", &p.ImText1[1], "－", &p.ImNumber1[1], &p.CSCmdBtn2[0], "手入力ﾓｰﾄﾞ", &p.cmdOpen[1],
           &p.CSCmdBtn1[1]},
          &p.frameDirect);
    p.row({"※収益還元法で採用した管理番号が採用されます。"}, &p.frameDirect);
    p.row({"※値が表示されない場合は、直接法の土地区分を●更地＋借地権にしてください。"}, &p.frameDirect);
    p.row({"標準画地地積", &p.ImNumber2[0], "㎡ ※直接法ｶｰﾄﾞの地積"}, &p.frameDirect);
    p.row({"総収益", &p.ImNumber1[2], "円 − 総費用", &p.ImNumber1[3], "円 ＝ 純収益", &p.ImNumber1[4], "円"}, &p.frameDirect);
    p.row({"建物に帰属する純収益", &p.ImNumber1[5], "円　借地権に帰属する純収益", &p.ImNumber1[6], "円"}, &p.frameDirect);
    p.row({"α＝", &p.ImNumber1[7], "未収入期間修正後の純収益", &p.ImNumber1[8], "円 (", &p.ImNumber1[9], "円/㎡)"},
          &p.frameDirect);
    p.row({"還元利回り （ｒ", &p.ImNumber1[21], "－ ｇ", &p.ImNumber1[22], "）", &p.ImNumber1[23], "％"}, &p.frameDirect);
    p.row({"借地権の収益価格", &p.ImNumber1[25], "円 （", &p.ImNumber1[24], "円/㎡）"}, &p.frameDirect);
    p.row({&p.frameDirect}, &page);
    p.row({"間接法管理番号", &p.ImText1[2], "－", &p.ImNumber1[10], &p.CSCmdBtn2[1], &p.cmdOpen[2], &p.CSCmdBtn1[2]},
          &p.frameIndirect);
    p.row({"事例地の借地権に帰属する純収益", &p.ImNumber1[11], "円/㎡ × α", &p.ImNumber1[12], "＝", &p.ImNumber1[13],
           "円/㎡"},
          &p.frameIndirect);
    p.row({"事情補正 100／", &p.ImNumber1[14], "時点修正", &p.ImNumber1[15], "／100"}, &p.frameIndirect);
    p.row({"標準化補正 a個別条件 100／", &p.ImNumber1[16], "b借地条件 100／", &p.ImNumber1[17]}, &p.frameIndirect);
    p.row({"地域格差 a地域条件 100／", &p.ImNumber1[18], "b借地条件 100／", &p.ImNumber1[19]}, &p.frameIndirect);
    p.row({"標準的な借地権に帰属する純収益", &p.ImNumber1[20], "円/㎡", &p.Label2[0]}, &p.frameIndirect);
    p.row({&p.frameIndirect}, &page);
}

IncomeTwin twin() {
    IncomeTwin w;
    SheetTraits& t = w.traits;
    t.formName = "SO_12";
    t.caption = "土地残余法により求める収益価格";
    t.numberFirst = 1;
    t.numberLast = 25;
    t.textFirst = 1;
    t.textLast = 2;
    t.hintLabels = 1;
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    t.leaseholdFilter = 1;
    t.tabs = {"土地残余法"};
    // The land's area after the case; the indirect case's price before its last two factors.
    t.enterMoves = {{{'T', 1}, {'N', 1}},   {{'N', 1}, {'2', 0}},   {{'2', 0}, {'N', 2}},   {{'T', 2}, {'N', 10}},
                    {{'N', 3}, {'N', 5}},   {{'N', 5}, {'N', 7}},   {{'N', 7}, {'N', 21}},  {{'N', 9}, {'N', -1}},
                    {{'N', 12}, {'N', 14}}, {{'N', 17}, {'N', 20}}, {{'N', 19}, {'N', 21}}, {{'N', 20}, {'N', 18}},
                    {{'N', 22}, {'N', 24}}, {{'N', 25}, {'N', -1}}};
    t.clipboardTools = false;
    w.followsPage = "SO_04";
    w.masterRows = {{6, 11, 2}, {6, 12, 3},  {6, 13, 4},  {6, 14, 5},  {6, 15, 6},  {6, 17, 7}, {6, 16, 8},
                    {6, 18, 9}, {6, 22, 21}, {6, 23, 22}, {6, 19, 23}, {6, 20, 25}, {6, 21, 24}};
    w.directClear = {{1, 9}, {21, 25}};
    w.indirectClear = {10, 20};
    w.masterLocks = {2, 3, 5, 11, 12, 14, 15, 16, 17, 21, 22};
    w.listKinds = {2, 3};
    w.indirect = IndirectSource::ResidualCase;
    w.indirectChoosable = true;
    w.impliedBox = 20;
    w.impliedFactorBox = 18;
    w.areaEnterFocus = 2;
    w.calculate = calculateAs<ResidualNumbers, KEISAN_SO_12_1>;
    w.computedBoxes = {4, 6, 7, 8, 9, 13, 20, 23, 24, 25};
    w.implied = [](std::vector<double>& n) { return impliedAs<ResidualNumbers>(n, [](auto& v) { return KEISAN_SO_12_2(v); }); };
    w.impliedRefreshes = {13};
    w.layout = layout;
    return w;
}

}  // namespace so12_twin

SO_12::SO_12() : IncomePage(so12_twin::twin()) {}

}  // namespace sheets
