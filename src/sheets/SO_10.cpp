#include "sheets/SO_10.h"

#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "masters/commands.h"
#include "print/SO_Bun_Prev.h"
#include "platform/forms/message_box.h"
#include "sheets/leasehold_arithmetic.h"
#include "sheets/sheet_values.h"

namespace sheets {

namespace {

SheetTraits so10Traits(const SurveyGroundsTwin& twin) {
    SheetTraits s;
    s.formName = twin.page;
    s.series = twin.series;
    s.caption = "鑑定評価によらなかった査定根拠";
    s.numberFirst = 1;
    s.numberLast = 2;
    s.textFirst = 1;
    s.textLast = 1;
    s.memoTexts = {1};
    s.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::PageMenu};
    s.leaseholdFilter = 2;
    s.longTexts = {{1, 0, 63 * 2 * 70, 63}};
    s.enterMoves = {{{'N', 1}, {'N', 2}}, {{'N', 2}, {'N', -1}}};
    s.symbolBoxes = {1};
    s.symbols = {{"ID_円／㎡", "円／㎡"},  {"ID_標準価格", "＄Ｈ"},   {"ID_㎡鑑定評価額", "＄Ｋ"},
                 {"ID_鑑定評価額", "＄Ｎ"}, {"ID_借地権価格", "＄Ｆ"}, {"ID_借地権割合", "＄Ｉ"}};
    s.numberBoxes = twin.numberBoxes;
    return s;
}

double so10Option(int slot) { return core::fileSettings().Set01Options.at(slot); }

}  // namespace

SO_10::SO_10() : SO_10(SurveyGroundsTwin{}) {}

SO_10::SO_10(const SurveyGroundsTwin& twin) : SheetPage(so10Traits(twin)), twin_(twin) {
    sspPage.add(0).setParent(&SSScrollMain);
    buildLayout();
    finishWindow();
    // The conditions commands join the edit menu.
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_評価条件代入", "評価条件代入");
    tb.addTool("ID_評価条件", "評価条件挿入");
    std::vector<std::string> edit = tb.hasTool("ID_編集") ? tb.tool("ID_編集").children : std::vector<std::string>{};
    edit.insert(edit.end(), {"", "ID_評価条件代入", "ID_評価条件"});
    tb.addMenu("ID_編集", "編集(&E)", edit);
}

void SO_10::buildLayout() {
    using forms::stretch;
    forms::Panel& body = subPage(0);
    const char* formats[] = {"###,###,##0", "###,###,##0", "###,###,###,###,##0", "###,###,##0.00"};
    for (int i = 0; i < 4; ++i) {
        auto& b = ImNumber2.add(i);
        b.setFormat(formats[i]);
        b.setLocked(true);
        b.setTabStop(false);
        b.setParent(&body);
    }
    ImNumber1.add(1).setFormat("###,###,###,##0");
    ImNumber1.add(2).setFormat("##0.0");
    for (int i = 1; i <= 2; ++i) ImNumber1[i].setParent(&body);
    Label2.add(1).setParent(&body);
    SSPanel2.setParent(&body);
    Label2.add(0).setCaption("候補値：");
    Label2.add(2);
    Label1.add(7).setCaption("円/㎡");
    for (int i : {0, 2}) Label2[i].setParent(&SSPanel2);
    Label1[7].setParent(&SSPanel2);
    auto& grounds = ImText1.add(1);
    grounds.setMultiLine(true);
    grounds.setMaxLength(8820);
    grounds.setSize(11505, 5400);
    grounds.setParent(&body);
    auto& panel = MsgPanel.add(0);
    panel.setVisible(false);
    panel.setForeColor(0x0000FF);
    panel.setParent(&body);
    CSCmdBtn1.add(0).setCaption("文章メンテナンス");
    CSCmdBtn1.add(1).setCaption("置換後のイメージ");
    CSCmdBtn1[0].setParent(&body);
    Frame2.setCaption("価格記号");
    Frame2.setParent(&body);
    CSCmdBtn1[1].setParent(&Frame2);
    CSCmdBtn1.onClick([this](int i) {
        HidePickList();
        if (i == 1) SO_Bun_Prev::Open(*this, 0);
        if (i != 0) return;
        masters::showSentencesFor(*this, 1, ImText1[1], "BUN_007", 8820);
    });

    row({&Label2[0], &Label2[2], &Label1[7]}, &SSPanel2);
    row({"標準価格", &ImNumber2[0], "円/㎡", stretch()}, &body);
    row({"１㎡価格", &ImNumber2[1], "円/㎡", stretch()}, &body);
    row({"鑑定評価額", &ImNumber2[2], "円", stretch()}, &body);
    row({"借 地 権 価 格", &ImNumber1[1], "円/㎡", &SSPanel2, stretch()}, &body);
    row({"借地権割合", &ImNumber1[2], "％", &Label2[1], stretch()}, &body);
    row({"借地権/鑑定評価額", &ImNumber2[3], "％", stretch()}, &body);
    row({"■鑑定評価によらなかった査定根拠", stretch(), &CSCmdBtn1[0]}, &body);
    row({"(注) 鑑定評価によらなかった理由、調査経過、借地権価格(割合)等の査定根拠を明確に記載する。"}, &body);
    row({&ImText1[1], &Frame2, stretch()}, &body);
    row({"※１行に全角６３文字、70行まで", &MsgPanel[0], stretch()}, &body);
    for (const char* legend : {"標準価格→＄H", "借地権価格→＄Ｆ", "㎡鑑定評価額→＄K", "借地権割合→＄Ｉ", "鑑定評価額→＄N",
                               "マウスの右ボタンで", "価格記号挿入ができます。"})
        row({legend}, &Frame2);
    row({&CSCmdBtn1[1]}, &Frame2);
}

void SO_10::DATA_CLA(int firstNumber, int firstText) {
    SheetPage::DATA_CLA(firstNumber, firstText);
    if (Label2.exists(2)) Label2[2].setCaption("");
}

void SO_10::DISP_INIT() {
    Label2[1].setCaption(SurveyPriceCaption(so10Option));
    SSPanel2.setVisible(SurveyPriceByHand(so10Option));
}

void SO_10::DATA_GET_KIN(const std::string& number) {
    Loading quiet(*this);
    ImNumber2[0].setValue(ReadPageNumber(twin_.standardPage, number, 1));
    ImNumber2[1].setValue(ReadPageNumber(twin_.decisionPage, number, 8));
    ImNumber2[2].setValue(ReadPageNumber(twin_.decisionPage, number, 7));
}

void SO_10::KEISAN_SO_10_1() {
    SurveyLeaseholdInput in;
    in.standardPrice = ImNumber2[0].value();
    in.unitValue = ImNumber2[1].value();
    in.appraisedValue = ImNumber2[2].value();
    in.baseIsUnitValue = core::fileSettings().Set01Texts[1] == "１㎡価格";
    in.ratio = ImNumber1[2].value();
    in.typedPrice = ImNumber1[1].value();
    const SurveyLeaseholdResult r = ComputeSurveyLeasehold(
        in, SurveyPriceRuleOf(so10Option), [](double v) { return CALCLIB::RoundBySettings(v, 8, 1); });
    Loading quiet(*this);
    ImNumber1[1].setValue(r.price);
    ImNumber1[1].setLocked(r.priceLocked);
    ImNumber1[1].setTabStop(!r.priceLocked);
    ImNumber2[3].setValue(r.share);
    Label2[2].setCaption(PRINT_V7::FormatPattern(r.candidate, "#,##0"));
}

void SO_10::PutConditions(bool replace) {
    HidePickList();
    const char* question = replace ? "文章をクリアして、評価条件を代入しても良いですか？"
                                   : "カーソル位置に、評価条件を挿入しても良いですか？";
    if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes) return;
    // The conditions the user asked for are the user's text.
    const forms::UsersChoice chosen(&ImText1[1]);
    if (replace) ImText1[1].setText(BuildConditionsTemplate());
    else ImText1[1].setSelText(BuildConditionsTemplate());
}

bool SO_10::pageCommand(const std::string& id) {
    if (id == "ID_評価条件代入") PutConditions(true);
    else if (id == "ID_評価条件") PutConditions(false);
    else return false;
    return true;
}

}  // namespace sheets
