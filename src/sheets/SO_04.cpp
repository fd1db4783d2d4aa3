#include "sheets/SO_04.h"

#include "cases/income_master_sync.h"
#include "cases/ui/income_cards.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/sheet_handover.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_text.h"
#include "core/grid/kelmar_controls.h"
#include "masters/ui/frmListBox.h"
#include "platform/forms/message_box.h"
#include "sheets/case_sources.h"
#include "store/creator.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace sheets {

namespace so04 {

constexpr int kDirectList = 1000;

SheetTraits traits() {
    SheetTraits t;
    t.formName = "SO_04";
    t.caption = "収益還元法";
    t.numberFirst = 1;
    t.numberLast = 23;
    t.textFirst = 1;
    t.textLast = 3;
    t.memoTexts = {3};
    t.hintLabels = 1;
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    t.leaseholdFilter = 2;
    t.tabs = {"算定", "求めることが出来ない理由"};
    t.fontBoxes = {{3, 9510, 930, 12615, 1020}};
    t.longTexts = {{3, 1, 416}};
    t.enterMoves = {{{'T', 1}, {'N', 1}},   {{'T', 2}, {'N', 10}},  {{'N', 3}, {'N', 5}},  {{'N', 5}, {'N', 7}},
                    {{'N', 7}, {'N', 19}},  {{'N', 12}, {'N', 14}}, {{'N', 17}, {'N', 19}}, {{'N', 18}, {'N', 17}},
                    {{'N', 9}, {'N', -1}},  {{'N', 20}, {'N', -1}}};
    t.clipboardTools = false;
    return t;
}

}  // namespace so04

SO_04::SO_04() : SheetPage(so04::traits()) {
    buildLayout();
    finishWindow();
}

SO_04::~SO_04() = default;

void SO_04::buildLayout() {
    auto& calc = subPage(0);
    auto& reasons = subPage(1);
    SSFrame1.setCaption("算定方法");
    SSFrame1.setParent(&calc);
    static const char* const kMethods[] = {"直接法", "間接法", "算定不可能"};
    for (int i = 0; i < 3; ++i) {
        SSOption1.add(i).setCaption(kMethods[i]);
        SSOption1[i].setParent(&SSFrame1);
    }
    SSOption1.onClick([this](int i) { optionClicked(i); });
    SSOption1.onMouseUp([this](int i, int, int, int, int) { optionMouse(i); });

    auto number = [&](int i, const char* format, forms::Control& parent) -> forms::NumberBox& {
        auto& b = ImNumber1.add(i);
        b.setFormat(format);
        b.setParent(&parent);
        return b;
    };
    frameDirect.setCaption("直　接　法");
    frameDirect.setParent(&calc);
    ImText1.add(1).setMaxLength(40);
    ImText1[1].setParent(&frameDirect);
    number(1, "######", frameDirect);
    auto& area = ImNumber2.add(0);
    area.setFormat("########0.00");
    area.setParent(&frameDirect);
    area.onKeyDown = [this](int& key, int) {
        if (key != 13) return;
        key = 0;
        focusBox({'N', 2});
        KEISAN_SO_04_1();
    };
    for (int i : {2, 3, 4, 5, 6, 8, 23}) number(i, "###,###,###,###", frameDirect);
    number(7, "#0.0000", frameDirect);
    number(9, "###,###,###", frameDirect);
    for (int i : {19, 20, 21}) number(i, "##0.0", frameDirect);
    number(22, "###,###,###,##0", frameDirect);

    SSPanel2.setCaption("間　接　法");
    SSPanel2.setParent(&calc);
    ImText1.add(2).setMaxLength(50);
    ImText1[2].setParent(&SSPanel2);
    number(10, "######", SSPanel2);
    for (int i : {11, 13, 18}) number(i, "###,###,###,###", SSPanel2);
    number(12, "#0.0000", SSPanel2);
    for (int i : {14, 15, 16, 17}) number(i, "##0.0", SSPanel2);
    Label2.add(0).setParent(&SSPanel2);
    for (int i : {4, 6, 8, 9, 13, 21, 22, 23}) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }

    CSCmdBtn2.add(0).setCaption("直接法呼出");
    CSCmdBtn2[0].setParent(&frameDirect);
    CSCmdBtn2.onClick([this](int i) {
        if (i == 0) openDirectList();
    });
    cmdNew.setCaption("新規作成");
    cmdNew.setToolTip("直接法カードを表示します。");
    cmdNew.setParent(&frameDirect);
    cmdOpen.add(1).setCaption("編集");
    cmdOpen[1].setToolTip("直接法カードを表示します。");
    cmdOpen[1].setParent(&frameDirect);
    cmdOpen.add(2).setCaption("表示");
    cmdOpen[2].setToolTip("間接法カードを表示します。");
    cmdOpen[2].setParent(&SSPanel2);
    cmdOpen[2].setEnabled(false);  // no action
    static const char* const kClear[] = {"文章メンテナンス", "直接法クリア", "間接法クリア", "理由クリア"};
    for (int i = 0; i < 4; ++i) CSCmdBtn1.add(i).setCaption(kClear[i]);
    CSCmdBtn1[1].setParent(&frameDirect);
    CSCmdBtn1[2].setParent(&SSPanel2);
    CSCmdBtn1[0].setParent(&reasons);
    CSCmdBtn1[3].setParent(&reasons);
    CSCmdBtn1.onClick([this](int i) { clearButton(i); });
    // The direct-method income master card is not built yet: new and edit stay off.
    cmdNew.onClick = [this] {
        HidePickList();
        if (!SaveShownLand()) return;
        auto& h = core::caseHandOver();
        h.IncomeNewCaseKey = {ImText1[0].text(), 0};
        if (DirectCardExists(h.IncomeNewCaseKey.name, 0) &&
            forms::MsgBox("[" + h.IncomeNewCaseKey.name + "－0は既に存在します。新規作成してもよろしいですか？",
                          forms::vbQuestion | forms::vbOKCancel | forms::vbDefaultButton2) != forms::vbOK)
            return;
        h.DirectCaseKey = {};
        if (cases::ui::OpenDirectMethodCard(*this)) core::openFile().SheetReturnFlag = 1;
    };
    cmdOpen.onClick([this](int i) {
        if (i != 1) return;
        HidePickList();
        if (ImText1[1].text().empty() && ImNumber1[1].value() == 0) {
            forms::MsgBox("先に事例を代入してください。", forms::vbExclamation);
            return;
        }
        if (!SaveShownLand()) return;
        core::caseHandOver().DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
        if (cases::ui::OpenDirectMethodCard(*this)) core::openFile().SheetReturnFlag = 1;
    });

    SetLabel.setCaption("※税務署エクセル仕様で実行中");
    SetLabel.setForeColor(0x0000FF);
    SetLabel.setParent(&calc);
    SetLabel.setVisible(false);

    Label4.add(1).setCaption("■収益還元法が適用できない場合その理由");
    Label4[1].setParent(&reasons);
    FontCheck.setParent(&reasons);
    MsgPanel.add(0).setParent(&reasons);
    MsgPanel[0].setVisible(false);
    MsgPanel[0].setForeColor(0x0000FF);
    auto& why = ImText1.add(3);
    why.setMultiLine(true);
    why.setMaxLength(0);
    why.setSize(9510, 930);
    why.setParent(&reasons);
    Label1.add(60).setCaption("※１行に全角５２文字、4行まで");
    Label1[60].setParent(&reasons);
    MsgPanel.add(1).setParent(&reasons);
    MsgPanel[1].setVisible(false);
    MsgPanel[1].setForeColor(0x0000FF);

    using forms::stretch;
    row({&SSOption1[0], &SSOption1[1], &SSOption1[2]}, &SSFrame1);
    row({&SSFrame1, &SetLabel, stretch()}, &calc);
    row({"管理番号", &ImText1[1], "－", &ImNumber1[1], &CSCmdBtn2[0], &cmdNew, &cmdOpen[1], &CSCmdBtn1[1]}, &frameDirect);
    row({"標準的な土地の規模", &ImNumber2[0], "㎡ ※直接法ｶｰﾄﾞの地積"}, &frameDirect);
    row({"総収益", &ImNumber1[2], "円 − 総費用", &ImNumber1[3], "円 ＝ 純収益", &ImNumber1[4], "円"}, &frameDirect);
    row({"建物に帰属する純収益", &ImNumber1[5], "円　土地に帰属する純収益", &ImNumber1[6], "円"}, &frameDirect);
    row({"α＝", &ImNumber1[7], "未収入期間修正後の純収益", &ImNumber1[8], "円 (", &ImNumber1[9], "円/㎡)"}, &frameDirect);
    row({"還元利回り （ｒ", &ImNumber1[19], "－ ｇ", &ImNumber1[20], "）", &ImNumber1[21], "％"}, &frameDirect);
    row({"収益価格", &ImNumber1[23], "円 （", &ImNumber1[22], "円/㎡）"}, &frameDirect);
    row({&frameDirect}, &calc);
    row({"管理番号", &ImText1[2], "－", &ImNumber1[10], &cmdOpen[2], &CSCmdBtn1[2]}, &SSPanel2);
    row({"事例地に帰属する純収益", &ImNumber1[11], "円/㎡ × α", &ImNumber1[12], "＝", &ImNumber1[13]}, &SSPanel2);
    row({"× 100／", &ImNumber1[14], "事情補正 ×", &ImNumber1[15], "／100 時点修正 × 100／", &ImNumber1[16],
         "標準化補正 × 100／", &ImNumber1[17], "地域格差"}, &SSPanel2);
    row({"土地に帰属する純収益 ＝", &ImNumber1[18], "円/㎡", &Label2[0]}, &SSPanel2);
    row({&SSPanel2}, &calc);
    row({&Label4[1], &CSCmdBtn1[0], &FontCheck, &MsgPanel[0], stretch()}, &reasons);
    row({&ImText1[3]}, &reasons);
    row({&Label1[60], &MsgPanel[1], stretch(), &CSCmdBtn1[3]}, &reasons);
}

IncomeMethod SO_04::method() const {
    if (SSOption1[0].value()) return IncomeMethod::Direct;
    if (SSOption1[1].value()) return IncomeMethod::Indirect;
    if (SSOption1[2].value()) return IncomeMethod::NotComputable;
    return IncomeMethod::None;
}

void SO_04::setDefaults() {
    ImNumber2[0].setValue(0.0);
    for (auto& o : SSOption1) o.setValue(false);
    for (int i = 1; i <= 23; ++i) ImNumber1[i].setFont("ＭＳ ゴシック", 11);
    MsgPanel[0].setVisible(false);
}

void SO_04::putExtra(store::PageValues& v) {
    if (SSOption1[0].value()) v.head["算定方法"] = 1;
    else if (SSOption1[1].value()) v.head["算定方法"] = 2;
    else if (SSOption1[2].value()) v.head["算定方法"] = 3;
    v.numbers[{2, 0}] = ImNumber2[0].value();
}

void SO_04::getExtra(const store::LoadedPage& page) {
    for (auto& o : SSOption1) o.setValue(false);
    auto it = page.values.head.find("算定方法");
    const double m = it == page.values.head.end() || it->second.isNull() ? 0 : it->second.toDouble();
    if (m == 1) SSOption1[0].setValue(true);
    else if (m == 3) SSOption1[2].setValue(true);
    if (page.values.hasNumber({2, 0})) ImNumber2[0].setValue(page.values.number({2, 0}));
}

void SO_04::copyAdoptedCases() {
    const std::string land = ImText1[0].text();
    SO_KEISAN::SyncChokusetsuForLandKind(SOU_SOUZO::GetSeriesLandKind(land), land);
    auto& h = core::caseHandOver();
    h.DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
    GET_Qv_SO_S01(0, h.DirectCaseKey.name, h.DirectCaseKey.number);
    h.IndirectCaseKey = {ImText1[2].text(), ImNumber1[10].value()};
    GET_SO_S02(1, h.IndirectCaseKey.name, h.IndirectCaseKey.number);
}

// --- copies of the master and the income case -----------------------------------------------------

void SO_04::GET_Qv_SO_S01(int, const std::string& name, double number) {
    const FlatSource src = readDirectMaster(name, number);
    if (src.state == SourceState::NoFile) return;
    forms::Form::BlockEvents quiet(*this);
    if (src.state == SourceState::NotFound) {
        ImText1[1].setText("");
        ImNumber1[1].setValue(0.0);
        return;
    }
    const auto& c = src.c;
    ImText1[1].setText(name);
    ImNumber1[1].setValue(number);
    struct Row {
        double page, value;
        int box;
        bool optional;
    };
    static const Row kRows[] = {{6, 0, 2, false},  {6, 1, 3, false},  {6, 2, 4, false},  {6, 3, 5, false},
                                {6, 4, 6, false},  {6, 6, 7, false},  {6, 5, 8, false},  {6, 18, 9, false},
                                {4, 0, 19, true},  {4, 4, 20, true},  {6, 8, 21, false}, {6, 9, 23, false},
                                {6, 10, 22, false}};
    for (const Row& r : kRows) {
        const auto v = c.value(r.page, r.value);
        if (!v && r.optional) continue;
        ImNumber1[r.box].setValue(v.value_or(0.0));
    }
    if (const auto a = c.value(1, 17)) ImNumber2[0].setValue(*a);
}

void SO_04::GET_SO_S02(int, const std::string& name, double number) {
    const IndirectCase c = readIndirectCase(name, number);
    if (c.state == SourceState::NoFile) return;
    forms::Form::BlockEvents quiet(*this);
    if (c.state == SourceState::NotFound) {
        ImText1[2].setText("");
        ImNumber1[10].setValue(0.0);
        return;
    }
    ImText1[2].setText(name);
    ImNumber1[10].setValue(number);
    static const std::pair<const char*, int> kFields[] = {{"純収益", 11},   {"修正後純収益率", 12}, {"修正後純収益", 13},
                                                          {"事情補正", 14}, {"時点修正", 15},       {"標準化補正", 16}};
    for (const auto& [field, box] : kFields) {
        auto it = c.fields.find(field);
        ImNumber1[box].setValue(it == c.fields.end() ? 0.0 : it->second);
    }
    if (const auto r = c.value("SO_S02_4", 0)) ImNumber1[19].setValue(*r);
    if (const auto g = c.value("SO_S02_4", 4)) ImNumber1[20].setValue(*g);
    ImNumber1[21].setValue(ImNumber1[19].value() - ImNumber1[20].value());
}

bool SO_04::DirectCardExists(const std::string& name, double number) {
    return readDirectMaster(name, number).state == SourceState::Found;
}

// --- arithmetic -----------------------------------------------------------------------------------

void SO_04::KEISAN_SO_04_1() {
    IncomeNumbers v;
    for (int i = 1; i <= 23; ++i) v.n[i] = ImNumber1[i].value();
    v.area = ImNumber2[0].value();
    const bool taxOffice = core::fileSettings().Set01Options[65] == 1;
    SetLabel.setVisible(taxOffice);
    if (!sheets::KEISAN_SO_04_1(v, method(), taxOffice)) return;
    forms::Form::BlockEvents quiet(*this);
    for (int i : {4, 6, 7, 8, 9, 13, 18, 21, 22, 23}) ImNumber1[i].setValue(v.n[i]);
}

void SO_04::KEISAN_SO_04_2() {
    IncomeNumbers v;
    for (int i = 1; i <= 23; ++i) v.n[i] = ImNumber1[i].value();
    const auto factor = sheets::KEISAN_SO_04_2(v);
    {
        forms::Form::BlockEvents quiet(*this);
        ImNumber1[13].setValue(v.n[13]);
    }
    if (factor) Label2[0].setCaption(impliedFactorCaption(*factor));
}

void SO_04::numberEnter(int index) {
    if (index == 18) KEISAN_SO_04_2();
    KEISAN_SO_04_1();
}

// --- method, reasons, locks -----------------------------------------------------------------------

void SO_04::optionClicked(int index) {
    if (isLoading()) return;
    HidePickList();
    if (index == 1 && SSOption1[1].value()) {
        // 間接法 cannot be chosen on this page.
        forms::Form::BlockEvents quiet(*this);
        SSOption1[1].setValue(false);
    }
    if (index == 2 && SSOption1[2].value() && (!ImText1[1].text().empty() && ImNumber1[1].value() != 0)) {
        if (forms::MsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。\nよろしいですか？",
                          forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) {
            forms::Form::BlockEvents quiet(*this);
            SSOption1[0].setValue(true);
            return;
        }
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText("");
        for (int i = 1; i <= 9; ++i) ImNumber1[i].setValue(0.0);
        for (int i = 19; i <= 23; ++i) ImNumber1[i].setValue(0.0);
        ImNumber2[0].setValue(0.0);
    }
    LockAdoptedSlots();
    KEISAN_SO_04_1();
    DispLabelShuekiBun();
}

void SO_04::optionMouse(int) {
    if (isLoading()) return;
    auto& h = core::caseHandOver();
    if (SSOption1[0].value()) {
        h.DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
        GET_Qv_SO_S01(0, h.DirectCaseKey.name, h.DirectCaseKey.number);
    } else if (SSOption1[1].value()) {
        h.IndirectCaseKey = {ImText1[2].text(), ImNumber1[10].value()};
        GET_SO_S02(1, h.IndirectCaseKey.name, h.IndirectCaseKey.number);
    }
    KEISAN_SO_04_1();
}

void SO_04::DispLabelShuekiBun() {
    MsgPanel[0].setVisible(false);
    std::string text = ImText1[3].text();
    text = KELMAR::TrimBlanks(QvGlobal::RemoveCrLf(text));
    std::string message;
    if (SSOption1[2].value() && text.empty()) message = "↓算定方法が【算定不可能】で文章が未入力です。";
    if (SSOption1[0].value() && ImNumber1[22].value() > 0 && !text.empty())
        message = "↓算定方法が【直接法】の場合、文章入力は不要です。";
    if (SSOption1[0].value() && ImNumber1[22].value() <= 0 && text.empty())
        message = "↓算定方法が【直接法】で収益価格が試算出来なかった場合、その理由記載してください。";
    if (message.empty()) return;
    MsgPanel[0].setCaption(message);
    MsgPanel[0].setVisible(true);
}

void SO_04::LockAdoptedSlots() {
    const bool direct = !ImText1[1].text().empty() || ImNumber1[1].value() != 0;
    for (int i : {2, 3, 5}) KELMAR::SetControlReadOnly(ImNumber1[i], direct);
    cmdNew.setEnabled(!direct && cases::ui::DirectMethodCardAvailable());
    cmdOpen[1].setEnabled(direct && cases::ui::DirectMethodCardAvailable());
    const bool indirect = !ImText1[2].text().empty() || ImNumber1[10].value() != 0;
    for (int i : {11, 12, 14, 15, 16}) KELMAR::SetControlReadOnly(ImNumber1[i], indirect);
    for (int i : {19, 20}) KELMAR::SetControlReadOnly(ImNumber1[i], direct);
}

void SO_04::clearButton(int index) {
    HidePickList();
    auto ask = [](const char* q) { return forms::MsgBox(q, forms::vbQuestion | forms::vbOKCancel) == forms::vbOK; };
    switch (index) {
    case 0: OpenSentenceEditor("BUN_002", 3); return;
    case 1:
        if (!ask("直接法をクリアしますか？")) return;
        {
            forms::Form::BlockEvents quiet(*this);
            ImText1[1].setText("");
            for (int i = 1; i <= 9; ++i) ImNumber1[i].setValue(0.0);
            for (int i = 19; i <= 23; ++i) ImNumber1[i].setValue(0.0);
            ImNumber2[0].setValue(0.0);
        }
        break;
    case 2:
        if (!ask("間接法をクリアしますか？")) return;
        {
            forms::Form::BlockEvents quiet(*this);
            ImText1[2].setText("");
            for (int i = 10; i <= 18; ++i) ImNumber1[i].setValue(0.0);
        }
        break;
    case 3:
        if (ask("求めることが出来ない理由をクリアしますか？")) ImText1[3].setText("");
        return;
    default: return;
    }
    KEISAN_SO_04_1();
    LockAdoptedSlots();
}

// --- the list of direct-method masters ------------------------------------------------------------

void SO_04::openDirectList() {
    HidePickList();
    auto* list = pickList();
    if (!list) return;
    setPickTarget(so04::kDirectList);
    list->SetPos(ImText1[1], true);
    list->ScreenWidth(7900);
    list->ScreenHeight(4500);
    list->List1.Clear();
    list->List1.setBackColor(0x80FFFF);
    list->List1.setForeColor(0x000000);
    list->List1.setFont("ＭＳ ゴシック", 9);  // the lines are laid out in fixed byte columns
    list->Label1.setVisible(false);
    LOAD_Qv_SO_S01();
    if (PickTarget() == so04::kDirectList) list->ShowForm();
}

void SO_04::LOAD_Qv_SO_S01() {
    const auto lines = directMasterListLines({1, 3});
    if (!lines) return;
    if (lines->empty()) {
        forms::MsgBox("収益事例カード（直接法）マスタデータが存在しません！", forms::vbExclamation);
        HidePickList();
        return;
    }
    for (const auto& line : *lines) pickList()->AddItem(line);
}

bool SO_04::pageListEnter(int target, const std::string& line) {
    if (target != so04::kDirectList) return false;
    auto& h = core::caseHandOver();
    h.CasePickKind = 0;
    const PickedKey key = directMasterLineKey(line);
    if (key.landNumber != KELMAR::TrimBlanks(ImText1[0].text())) {
        forms::MsgBox("マスタの宅地番号と、作業中の宅地番号が違うので読み込めません。\n先にマスタの宅地番号を修正してください。",
                      forms::vbExclamation);
        return true;
    }
    HidePickList();
    h.DirectCaseKey = {key.name, key.number};
    {
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText(key.name);
        ImNumber1[1].setValue(key.number);
    }
    if (!SaveShownLand()) return true;
    const std::string land = ImText1[0].text();
    SO_KEISAN::SyncChokusetsuForLandKind(SOU_SOUZO::GetSeriesLandKind(land), land);
    GET_Qv_SO_S01(0, key.name, key.number);
    {
        forms::Form::BlockEvents quiet(*this);
        SSOption1[0].setValue(true);
    }
    LockAdoptedSlots();
    KEISAN_SO_04_1();
    h.CasePicked = 0;
    return true;
}

}  // namespace sheets
