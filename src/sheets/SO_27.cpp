/*
 * Turns the shared IncomePage into the leasehold land-residual page. twin() gathers the value
 * ranges, Enter moves, master mapping and box lists, and carries layout() and the calculation
 * along as functions for IncomePage. The box numbers tie the two together: a number added, moved
 * or locked in layout() also has to agree with the lists in twin().
 */
#include "sheets/SO_27.h"

namespace sheets {

namespace so27_twin {

// Relies on SSOption1[0]-[2], ImNumber2[0] and the frames being there already. The other boxes are
// added before the rows, since a row takes their addresses.
void layout(IncomePage& p) {
    auto& page = p.page(0);
    p.SSFrame1.setParent(&page);
    p.SSOption1[1].setVisible(false);
    p.frameDirect.setParent(&page);
    p.frameDirect.setCaption("直接法（借地権）");
    p.ImText1.add(1).setMaxLength(40, forms::LengthUnit::Chars);
    p.ImText1[1].setParent(&p.frameDirect);
    p.ImText1[1].setSize(4200, 0);
    p.numberBox(1, "######", p.frameDirect).setRange(-999999, 999999);
    p.ImNumber2[0].setZeroAsEmpty(true);
    // Values of the indirect method: no box on this page, loaded and saved as they are.
    for (int i = 2; i <= 10; ++i) {
        // Boxes 2, 9 and 10 take a whole-number format, the other hidden ones one decimal.
        const bool yen = i == 2 || i == 9 || i == 10;
        p.numberBox(i, yen ? "###,###,###,###" : "##0.0", p.frameDirect).setVisible(false);
    }
    // The ranges reach as far below zero as above, so a net income that turns negative still fits.
    for (int i : {12, 13, 14, 15, 16, 18, 22})
        p.numberBox(i, "###,###,###,###", p.frameDirect).setRange(-999999999999, 999999999999);
    p.numberBox(17, "#0.0000", p.frameDirect).setRange(-99.9999, 99.9999);
    for (int i : {19, 20, 21}) p.numberBox(i, "##0.0", p.frameDirect).setRange(-999.9, 999.9);
    p.numberBox(11, "###,###,###,##0", p.frameDirect).setRange(-999999999999, 999999999999);
    // Worked out from the boxes above them: grey, and passed by.
    for (int i : {14, 16, 18, 21}) {
        p.ImNumber1[i].setLocked(true);
        p.ImNumber1[i].setTabStop(false);
    }

    p.SSPanel2.setVisible(false);
    p.frameIndirect.setVisible(false);
    p.cmdNew.setVisible(false);
    p.CSCmdBtn2.add(0).setVisible(false);   // the page offers no list: the key comes from page 2
    p.cmdOpen.add(1).setCaption("表示");
    p.cmdOpen[1].setToolTip("事例のマスタを表示します。");
    p.cmdOpen[1].setParent(&p.frameDirect);
    p.CSCmdBtn1.add(1).setCaption("ク リ ア");
    p.CSCmdBtn1[1].setParent(&p.frameDirect);
    p.SetLabel.setParent(&page);

    using forms::stretch;
    p.row({&p.SSOption1[0], &p.SSOption1[1], &p.SSOption1[2]}, &p.SSFrame1);
    p.row({&p.SSFrame1, &p.SetLabel, stretch()}, &page);
    p.row({"管理番号", &p.ImText1[1], "－", &p.ImNumber1[1], &p.cmdOpen[1], &p.CSCmdBtn1[1], stretch()}, &p.frameDirect);
    p.row({"※収益還元法で採用した管理番号が採用されます。", stretch()}, &p.frameDirect);
    p.row({"標準画地地積", &p.ImNumber2[0], "㎡ ※直接法ｶｰﾄﾞの地積", stretch()}, &p.frameDirect);
    p.row({"総　　収　　益", &p.ImNumber1[12], "円 − 総　費　用", &p.ImNumber1[13], "円 ＝ 純　収　益", &p.ImNumber1[14],
           "円", stretch()},
          &p.frameDirect);
    p.row({"建物に帰属する純収益", &p.ImNumber1[15], "円　土地に帰属する純収益", &p.ImNumber1[16], "円", stretch()},
          &p.frameDirect);
    p.row({"α（未収入期間を考慮した修正率）", &p.ImNumber1[17], "未収入期間修正後の純収益", &p.ImNumber1[18], "円",
           stretch()},
          &p.frameDirect);
    p.row({"還元利回り （ｒ", &p.ImNumber1[19], "％ － ｇ", &p.ImNumber1[20], "％ ）＝", &p.ImNumber1[21], "％", stretch()},
          &p.frameDirect);
    p.row({"収益価格", &p.ImNumber1[22], "円 （", &p.ImNumber1[11], "円/㎡）", stretch()}, &p.frameDirect);
    p.row({&p.ImNumber1[2], &p.ImNumber1[3], &p.ImNumber1[4], &p.ImNumber1[5], &p.ImNumber1[6], &p.ImNumber1[7],
           &p.ImNumber1[8], &p.ImNumber1[9], &p.ImNumber1[10]},
          &p.frameDirect);
    p.row({"※値が表示されない場合は、直接法の土地区分を●更地＋借地権にしてください。", stretch()}, &p.frameDirect);
    p.row({&p.frameDirect}, &page);
}

IncomeTwin twin() {
    IncomeTwin w;
    SheetTraits& t = w.traits;
    t.formName = "SO_27";
    t.caption = "土地残余法により求める収益価格";
    t.series = Series::LargeFactory;
    t.numberFirst = 1;
    t.numberLast = 22;
    t.textFirst = 1;
    t.textLast = 1;
    // The order matters: the master's figures are copied before the calculation uses them, and the
    // locks come after both.
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    t.leaseholdFilter = 1;
    t.tabs = {"土地残余法"};
    auto N = [](int i) { return BoxRef{'N', i}; };
    // Enter from 13 goes to 15, from 15 to 17 and from 17 to 19, passing the locked results 14, 16
    // and 18.
    t.enterMoves = {{N(11), N(12)}, {N(12), N(13)}, {N(13), N(15)}, {N(14), N(15)}, {N(15), N(17)}, {N(16), N(17)},
                    {N(17), N(19)}, {N(18), N(19)}, {N(19), N(20)}, {N(21), N(22)}, {N(1), N(-1)},  {N(20), N(-1)},
                    {N(22), N(-1)}, {{'2', 0}, {'2', -1}}};
    t.clipboardTools = false;
    w.followsPage = "SO_18";
    w.sync = MasterSync::FromSurveySheet;
    // The third number is the box on this page; the second reaches 23, past the last box. Boxes
    // 11-22 appear once each, but with no fixed offset: 11 goes to 12, 17 to 17 and 16 to 18, so a
    // plain loop could not replace the list.
    w.masterRows = {{6, 11, 12}, {6, 12, 13}, {6, 13, 14}, {6, 14, 15}, {6, 15, 16}, {6, 17, 17},
                    {6, 16, 18}, {6, 22, 19}, {6, 23, 20}, {6, 19, 21}, {6, 20, 22}, {6, 21, 11}};
    w.directClear = {{1, 22}};
    w.masterLocks = {2, 3, 4, 5, 6, 10, 12, 13, 15, 17, 19, 20};
    w.hideSetLabel = false;
    w.clearQuestion = "画面をクリアしますか？";
    w.calculate = calculateAs<FactoryResidualNumbers, KEISAN_SO_27_1>;
    // Longer than the four boxes layout() locks: 11, 17 and 22 are listed as well, though layout()
    // leaves them open to typing.
    w.computedBoxes = {11, 14, 16, 17, 18, 21, 22};
    w.layout = layout;
    return w;
}

}  // namespace so27_twin

SO_27::SO_27() : IncomePage(so27_twin::twin()) {}

}  // namespace sheets
