/*
 * Runs the income page of the golf report: revenue, costs, building income and a yield go in, and
 * the land's income and price come out. KEISAN_SO_35_1 passes the boxes to GolfIncome and writes
 * back only the computed ones. The area comes from the page's stored values and is replaced by the
 * registry's through DATA_GET_MEN. A pair of options records whether the direct method was used or
 * no price could be found, and choosing the latter can clear the figures after a question.
 */
#include "sheets/SO_35.h"

#include <vector>

#include "core/base/paths.h"
#include "platform/forms/message_box.h"
#include "sheets/golf_arithmetic.h"
#include "sheets/sheet_values.h"
#include "store/creator.h"
#include "store/page_values.h"

namespace sheets {

namespace {

SheetTraits so35Traits() {
    SheetTraits s;
    s.formName = "SO_35";
    s.caption = "収益還元法";
    s.series = Series::Golf;
    s.numberFirst = 1;
    s.numberLast = 10;
    s.textFirst = 1;
    s.textLast = 1;
    s.memoTexts = {1};
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::PageMenu};
    s.leaseholdFilter = 2;
    s.fontBoxes = {{1, 11070, 885, 14760, 1065}};
    using M = EnterMove;
    auto N = [](int i) { return BoxRef{'N', i}; };
    // Enter skips the locked results: from 3 it passes over 4 to 5, and from 5 over 6 and 7 to 8,
    // the yield. -1 is no box number and ends the chain.
    s.enterMoves = {M{N(3), N(5)},  M{N(5), N(8)},  M{N(6), N(8)}, M{N(10), N(9)},
                    M{N(8), N(-1)}, M{N(9), N(-1)}, M{{'2', 0}, {'2', -1}}};
    s.clipboardTools = false;
    return s;
}

}  // namespace

SO_35::SO_35() : SheetPage(so35Traits()) {
    // The panel has to exist before buildLayout asks for subPage(0) and hangs every control on it.
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
}

void SO_35::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    for (int i = 1; i <= 10; ++i) {
        auto& b = ImNumber1.add(i);
        b.setFormat("###,###,###,##0");
        b.setRange(-999999999999, 999999999999);
        b.setParent(&body);
    }
    // Box 8 is a percentage, so its format and range replace the yen settings the loop gave it.
    // These lines must stay after the loop.
    ImNumber1[8].setFormat("##0.00");
    ImNumber1[8].setRange(-999.99, 999.99);
    // These five are the results that KEISAN_SO_35_1 writes. The two lists have to match, or a
    // typed figure would be overwritten or a result left open to typing.
    for (int i : {4, 6, 7, 9, 10}) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    // The land's net income per ㎡ and the price it gives are below 0 where that income is (the
    // report prints such a price as "／").
    for (int i : {7, 9, 10}) ImNumber1[i].setNeverBelowZero(false);
    // The area is the registry's, taken again at every load and by the pre-print check: a figure
    // typed here would be gone at the next visit, so the box takes none (標準地登録 holds the area).
    auto& area = ImNumber2.add(0);
    area.setFormat("###,###,##0.00");
    area.setRange(0, 999999999.99);
    area.setParent(&body);
    area.setLocked(true);
    area.setTabStop(false);
    auto& why = ImText1.add(1);
    why.setMultiLine(true);
    why.setMaxLength(488);
    why.setSize(11070, 885);
    why.setParent(&body);

    SSFrame1.setCaption("算定方法");
    SSFrame1.setParent(&body);
    const char* methods[] = {"直接法", "算定不可能"};
    for (int i = 0; i < 2; ++i) {
        SSOption1.add(i).setCaption(methods[i]);
        SSOption1[i].setParent(&SSFrame1);
    }
    SSOption1.onClick([this](int i) { optionClicked(i); });
    const char* buttons[] = {"文章メンテナンス", "直接法クリア", "理由クリア"};
    for (int i = 0; i < 3; ++i) {
        CSCmdBtn1.add(i).setCaption(buttons[i]);
        CSCmdBtn1[i].setParent(&body);
    }
    CSCmdBtn1.onClick([this](int i) { clearButton(i); });
    FontCheck.setParent(&body);

    row({&SSOption1[0], &SSOption1[1]}, &SSFrame1);
    row({&SSFrame1, stretch(), &CSCmdBtn1[1]}, &body);
    row({"総収益　売　上　高", &ImNumber1[1], "円", stretch()}, &body);
    row({"　　　　その他収入", &ImNumber1[2], "円", stretch()}, &body);
    row({"総　費　用", &ImNumber1[3], "円", stretch()}, &body);
    row({"純　収　益", &ImNumber1[4], "円", stretch()}, &body);
    row({"建物に帰属する純収益", &ImNumber1[5], "円", stretch()}, &body);
    row({"土地に帰属する純収益", &ImNumber1[6], "円", "（", &ImNumber1[7], "円/㎡）", stretch()}, &body);
    row({"還元利回り", &ImNumber1[8], "％", stretch()}, &body);
    row({"地積", &ImNumber2[0], "㎡", stretch()}, &body);
    row({"収益価格", &ImNumber1[10], "円", "（", &ImNumber1[9], "円/㎡）", stretch()}, &body);
    row({"■収益価格を求めることが出来なかった理由", stretch(), &FontCheck, &CSCmdBtn1[2], &CSCmdBtn1[0]}, &body);
    row({&ImText1[1], stretch()}, &body);
}

void SO_35::setDefaults() {
    Loading quiet(*this);
    for (auto& o : SSOption1) o.setValue(false);
    ImNumber2[0].setValue(0.0);
}

void SO_35::putExtra(store::PageValues& v) {
    // The method is written only while one is chosen.
    if (SSOption1[0].value()) putHead(v, "算定方法", 1, SSOption1[0]);
    else if (SSOption1[1].value()) putHead(v, "算定方法", 2, SSOption1[1]);
    put(v, {2, 0}, ImNumber2[0]);
}

void SO_35::getExtra(const store::LoadedPage& page) {
    Loading quiet(*this);
    // Both options are cleared first, so a page stored without a method does not show the choice
    // of the page before it. A missing or null entry counts as 0 and selects neither.
    for (auto& o : SSOption1) o.setValue(false);
    const auto it = page.values.head.find("算定方法");
    const double m = it == page.values.head.end() || it->second.isNull() ? 0.0 : it->second.toDouble();
    if (m == 1) SSOption1[0].setValue(true);
    else if (m == 2) SSOption1[1].setValue(true);
    if (page.values.hasNumber({2, 0})) ImNumber2[0].setValue(page.values.number({2, 0}));
}

void SO_35::DATA_GET_MEN(const std::string& number) {
    if (number.empty()) return;
    Loading quiet(*this);
    // A missing registry file sets the area to 0, unlike a missing row, which keeps it. An empty
    // number returns earlier and changes nothing.
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_02.MDB"))) {
        ImNumber2[0].setValue(0.0);
        return;
    }
    // The registry's area replaces whatever the page kept (a 0 too, as the check stores it);
    // without a row the loaded area stays.
    if (const std::optional<double> area = FindPageNumber("SO_02", number, 1)) ImNumber2[0].setValue(*area);
}

void SO_35::KEISAN_SO_35_1() {
    // Eleven elements let each index equal its box number; element 0 stays unused. GolfIncome
    // changes the vector in place, and the inputs 1, 2, 3, 5 and 8 are not written back.
    std::vector<double> n(11, 0.0);
    for (int i = 1; i <= 10; ++i) n[static_cast<std::size_t>(i)] = ImNumber1[i].value();
    GolfIncome(n, ImNumber2[0].value());
    Loading quiet(*this);
    for (int i : {4, 6, 7, 9, 10}) ImNumber1[i].setValue(n[static_cast<std::size_t>(i)]);
}

void SO_35::optionClicked(int index) {
    HidePickList();
    // The question comes only when the land's income is not 0. Cancel returns the choice to the
    // direct method and leaves the figures alone; OK sets all ten boxes to 0, inputs included. The
    // area is in ImNumber2 and is kept.
    if (index == 1 && SSOption1[1].value() && ImNumber1[6].value() != 0) {
        if (forms::MsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。\r\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
            Loading quiet(*this);
            SSOption1[0].setValue(true);
            return;
        }
        Loading quiet(*this);
        for (int i = 1; i <= 10; ++i) ImNumber1[i].setValue(0.0);
    }
    // Reached for either option, except after Cancel, so the results always match the inputs that
    // remain.
    KEISAN_SO_35_1();
}

void SO_35::clearButton(int index) {
    HidePickList();
    if (index == 0) {
        OpenSentenceEditor("BUN_030", 1);
    } else if (index == 1) {
        if (forms::MsgBox("直接法をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        {
            // The inner block ends the Loading guard before the recalculation. The chosen method
            // and the area are not cleared by this button.
            Loading quiet(*this);
            for (int i = 1; i <= 10; ++i) ImNumber1[i].setValue(0.0);
        }
        KEISAN_SO_35_1();
    } else if (index == 2) {
        if (forms::MsgBox("求めることが出来ない理由をクリアしますか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
            return;
        ImText1[1].setText("");
    }
}

}  // namespace sheets
