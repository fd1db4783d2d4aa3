// The prose preview from the pages' "置換後のイメージ" buttons: the box's text with the page's
// placeholders filled, the breakdown from the stored page, the caption, and the window sized around
// the box and centred.
#include <gtest/gtest.h>

#include "general_pages_fixture.h"
#include "print/SO_Bun_Prev.h"
#include "sheets/SO_08.h"
#include "sheets/SO_14.h"
#include "sheets/SO_16.h"

namespace {

class ProsePreview : public sheet_testing::GeneralPagesFixture {
protected:
    struct Shown {
        std::string text, caption, font;
        int width = 0, height = 0, left = 0, top = 0;
    };
    // Clicks the button and takes what the preview showed.
    Shown preview(forms::Button& button) {
        Shown s;
        ui.onModal("SO_Bun_Prev", [&](forms::Form& f) {
            auto& v = static_cast<SO_Bun_Prev&>(f);
            s = {v.ImText1[0].text(), v.caption(), v.ImText1[0].fontName(), v.width(), v.height(), v.left(), v.top()};
            v.CmdOK.click();
        });
        button.click();
        return s;
    }
};

TEST_F(ProsePreview, DecisionPageBoxesSixAndSeven) {
    core::fileSettings().Set01Options[36] = 1;
    addLand(1, "R-1");
    auto& p = open<sheets::SO_08>("SO_08");
    // The caller is told: a stale current-page name does not send the preview elsewhere.
    core::openFile().CurrentSheetName = "SO_03";
    p.ImNumber2[0].setValue(100000);
    p.ImNumber2[4].setValue(165.5);
    p.ImText1[6].setText("比準価格＄Ｊ円、地積＄Ｍ㎡、＄個性率内訳");
    p.ImText1[6].setFont("ＭＳ 明朝", 12);
    p.ImText1[6].setSize(9000, 6000);
    Shown s = preview(p.CSCmdBtn1[1]);
    EXPECT_EQ(s.text, "比準価格100,000円、地積165.50㎡、＄個性率内訳");
    EXPECT_EQ(s.caption, "文章イメージ  [■対象標準地の鑑定評価額の決定の理由]");
    EXPECT_EQ(s.font, "ＭＳ 明朝");
    EXPECT_EQ(s.width, 9800);
    EXPECT_EQ(s.height, 7800);
    EXPECT_EQ(s.left, (ui.screenWidthTwips() - 9800) / 2);
    EXPECT_EQ(s.top, (ui.screenHeightTwips() - 7800) / 2);

    // Box 7: the rows on screen are saved first and only the breakdown is filled.
    p.ImText1[9].setText("街路");
    p.ImText1[1].setText("幅員狭小");
    p.ImNumber1[1].type("-2");
    p.ImText1[2].setText("角地");
    p.ImNumber1[2].type("3");
    p.ImText1[7].setText("＄Ｊ：＄個性率内訳");
    s = preview(p.CSCmdBtn1[3]);
    EXPECT_EQ(s.text, "＄Ｊ：[街路] 幅員狭小 -2.0 ， 角地 +3.0");
    EXPECT_EQ(s.caption, "文章イメージ  [■対象標準地の個別的要因の比較]");
}

TEST_F(ProsePreview, LeaseholdAndOtherMethodPages) {
    addLand(1, "R-1");
    putRow("SO_06", "実数テーブル", "R-1", 1, 1, 120000.0);
    putRow("SO_02", "実数テーブル", "R-1", 1, 1, 200.0);
    auto& p14 = open<sheets::SO_14>("SO_14");
    p14.ImText1[1].setText("＄Ｈ/＄Ｒ/＄Ｍ/＄Ｋ/＄Ｚ");
    // No leasehold decision page saved: the rate reads 100.0, the figures of that page 0.
    EXPECT_EQ(preview(p14.CSCmdBtn1[2]).text, "120,000/100.0/200.00/0/0");
    p14.SSActiveToolBars1.run("ID_戻る");

    auto& p16 = open<sheets::SO_16>("SO_16");
    p16.ImText1[1].setText("幅員狭小");
    p16.ImNumber1[1].type("-2");
    p16.ImText1[7].setText("＄Ｈ円 ＄個性率内訳");
    const Shown s = preview(p16.CSCmdBtn1[3]);
    EXPECT_EQ(s.text, "0円  幅員狭小 -2.0");
    EXPECT_EQ(s.caption, "文章イメージ");
}

}  // namespace
