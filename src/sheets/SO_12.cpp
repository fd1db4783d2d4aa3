#include "sheets/SO_12.h"

#include "cases/income_master_sync.h"
#include "cases/ui/income_cards.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/sheet_handover.h"
#include "core/common/file_settings.h"
#include "core/grid/kelmar_controls.h"
#include "masters/ui/frmListBox.h"
#include "platform/forms/message_box.h"
#include "sheets/case_sources.h"
#include "sheets/income_case_lists.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace sheets {

namespace so12 {

constexpr int kDirectList = 1000;

SheetTraits traits() {
    SheetTraits t;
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
    t.enterMoves = {{{'T', 1}, {'N', 1}},   {{'T', 2}, {'N', 10}},  {{'N', 3}, {'N', 5}},   {{'N', 5}, {'N', 7}},
                    {{'N', 7}, {'N', 21}},  {{'N', 9}, {'N', -1}},  {{'N', 12}, {'N', 14}}, {{'N', 19}, {'N', 21}},
                    {{'N', 20}, {'N', 18}}, {{'N', 22}, {'N', 24}}, {{'N', 25}, {'N', -1}}};
    t.clipboardTools = false;
    return t;
}

}  // namespace so12

SO_12::SO_12() : SheetPage(so12::traits()) {
    buildLayout();
    finishWindow();
}

SO_12::~SO_12() = default;

void SO_12::buildLayout() {
    auto& page = subPage(0);
    SSFrame1.setCaption("算定方法");
    SSFrame1.setParent(&page);
    static const char* const kMethods[] = {"直接法", "間接法", "算定不可能"};
    for (int i = 0; i < 3; ++i) {
        SSOption1.add(i).setCaption(kMethods[i]);
        SSOption1[i].setParent(&SSFrame1);
    }
    SSOption1.onClick([this](int i) { optionClicked(i); });

    auto number = [&](int i, const char* format, forms::Control& parent) -> forms::NumberBox& {
        auto& b = ImNumber1.add(i);
        b.setFormat(format);
        b.setParent(&parent);
        return b;
    };
    frameDirect.setCaption("直　接　法");
    frameDirect.setParent(&page);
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
        KEISAN_SO_12_1();
    };
    for (int i : {2, 3, 4, 5, 6, 8, 25}) number(i, "###,###,###,###", frameDirect);
    number(7, "#0.0000", frameDirect);
    number(9, "###,###,###,###", frameDirect);
    for (int i : {21, 22, 23}) number(i, "##0.0", frameDirect);
    number(24, "###,###,###,##0", frameDirect);

    frameIndirect.setCaption("間　接　法");
    frameIndirect.setParent(&page);
    ImText1.add(2).setMaxLength(50);
    ImText1[2].setParent(&frameIndirect);
    number(10, "######", frameIndirect);
    for (int i : {11, 13, 20}) number(i, "###,###,###,###", frameIndirect);
    number(12, "#0.0000", frameIndirect);
    for (int i = 14; i <= 19; ++i) number(i, "##0.0", frameIndirect);
    Label2.add(0).setParent(&frameIndirect);
    for (int i : {4, 6, 8, 9, 13, 23, 24, 25}) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }
    ImText1.onLostFocus([this](int) {
        if (pickList() && pickList()->isVisible()) HidePickList();
    });

    CSCmdBtn2.add(0).setCaption("直接法呼出");
    CSCmdBtn2[0].setParent(&frameDirect);
    CSCmdBtn2.add(1).setCaption("間接法呼出");
    CSCmdBtn2[1].setParent(&frameIndirect);
    CSCmdBtn2.onClick([this](int i) {
        if (i == 0) openDirectList();
        else if (i == 1) pickIndirectCase();
    });
    CSCmdBtn1.add(1).setCaption("直接法クリア");
    CSCmdBtn1[1].setParent(&frameDirect);
    CSCmdBtn1.add(2).setCaption("間接法クリア");
    CSCmdBtn1[2].setParent(&frameIndirect);
    CSCmdBtn1.onClick([this](int i) { clearButton(i); });
    cmdOpen.add(1).setCaption("表示");
    cmdOpen[1].setToolTip("ａ事例のマスタを表示します。");
    cmdOpen[1].setParent(&frameDirect);
    cmdOpen.add(2).setCaption("表示");
    cmdOpen[2].setToolTip("ｂ事例のマスタを表示します。");
    cmdOpen[2].setParent(&frameIndirect);
    cmdOpen[2].setEnabled(false);  // no action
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
    SetLabel.setParent(&page);
    SetLabel.setVisible(false);

    using forms::stretch;
    row({&SSOption1[0], &SSOption1[1], &SSOption1[2]}, &SSFrame1);
    row({&SSFrame1, &SetLabel, stretch()}, &page);
    row({"直接法管理番号", &ImText1[1], "－", &ImNumber1[1], &CSCmdBtn2[0], "手入力ﾓｰﾄﾞ", &cmdOpen[1], &CSCmdBtn1[1]},
        &frameDirect);
    row({"※収益還元法で採用した管理番号が採用されます。"}, &frameDirect);
    row({"※値が表示されない場合は、直接法の土地区分を●更地＋借地権にしてください。"}, &frameDirect);
    row({"標準画地地積", &ImNumber2[0], "㎡ ※直接法ｶｰﾄﾞの地積"}, &frameDirect);
    row({"総収益", &ImNumber1[2], "円 − 総費用", &ImNumber1[3], "円 ＝ 純収益", &ImNumber1[4], "円"}, &frameDirect);
    row({"建物に帰属する純収益", &ImNumber1[5], "円　借地権に帰属する純収益", &ImNumber1[6], "円"}, &frameDirect);
    row({"α＝", &ImNumber1[7], "未収入期間修正後の純収益", &ImNumber1[8], "円 (", &ImNumber1[9], "円/㎡)"}, &frameDirect);
    row({"還元利回り （ｒ", &ImNumber1[21], "－ ｇ", &ImNumber1[22], "）", &ImNumber1[23], "％"}, &frameDirect);
    row({"借地権の収益価格", &ImNumber1[25], "円 （", &ImNumber1[24], "円/㎡）"}, &frameDirect);
    row({&frameDirect}, &page);
    row({"間接法管理番号", &ImText1[2], "－", &ImNumber1[10], &CSCmdBtn2[1], &cmdOpen[2], &CSCmdBtn1[2]}, &frameIndirect);
    row({"事例地の借地権に帰属する純収益", &ImNumber1[11], "円/㎡ × α", &ImNumber1[12], "＝", &ImNumber1[13], "円/㎡"},
        &frameIndirect);
    row({"事情補正 100／", &ImNumber1[14], "時点修正", &ImNumber1[15], "／100"}, &frameIndirect);
    row({"標準化補正 a個別条件 100／", &ImNumber1[16], "b借地条件 100／", &ImNumber1[17]}, &frameIndirect);
    row({"地域格差 a地域条件 100／", &ImNumber1[18], "b借地条件 100／", &ImNumber1[19]}, &frameIndirect);
    row({"標準的な借地権に帰属する純収益", &ImNumber1[20], "円/㎡", &Label2[0]}, &frameIndirect);
    row({&frameIndirect}, &page);
}

IncomeMethod SO_12::method() const {
    if (SSOption1[0].value()) return IncomeMethod::Direct;
    if (SSOption1[1].value()) return IncomeMethod::Indirect;
    if (SSOption1[2].value()) return IncomeMethod::NotComputable;
    return IncomeMethod::None;
}

void SO_12::setDefaults() {
    forms::Form::BlockEvents quiet(*this);
    ImNumber2[0].setValue(0.0);
    for (auto& o : SSOption1) o.setValue(false);
    for (int i = 1; i <= 25; ++i) ImNumber1[i].setFont("ＭＳ ゴシック", 11);
}

void SO_12::putExtra(store::PageValues& v) {
    if (SSOption1[0].value()) v.head["算定方法"] = 1;
    else if (SSOption1[1].value()) v.head["算定方法"] = 2;
    else if (SSOption1[2].value()) v.head["算定方法"] = 3;
    v.numbers[{2, 0}] = ImNumber2[0].value();
}

void SO_12::getExtra(const store::LoadedPage& page) {
    for (auto& o : SSOption1) o.setValue(false);
    auto it = page.values.head.find("算定方法");
    const double m = it == page.values.head.end() || it->second.isNull() ? 0 : it->second.toDouble();
    if (m == 1) SSOption1[0].setValue(true);
    else if (m == 3) SSOption1[2].setValue(true);
    if (page.values.hasNumber({2, 0})) ImNumber2[0].setValue(page.values.number({2, 0}));
}

void SO_12::copyAdoptedCases() {
    const std::string land = ImText1[0].text();
    GET_SO_04(land);
    SO_KEISAN::SyncChokusetsuForLandKind(SOU_SOUZO::GetSeriesLandKind(land), land);
    auto& h = core::caseHandOver();
    h.OldDirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
    GET_Qv_SO_S01(0, h.OldDirectCaseKey.name, h.OldDirectCaseKey.number);
    h.IndirectCaseKey = {ImText1[2].text(), ImNumber1[10].value()};
    GET_SO_S02(1, h.IndirectCaseKey.name, h.IndirectCaseKey.number);
}

// --- taking over page 2 and the copies ------------------------------------------------------------

void SO_12::GET_SO_04(const std::string& numberIn) {
    const std::string number = KELMAR::TrimBlanks(numberIn);
    if (number.empty()) return;
    {
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText("");
        ImNumber1[1].setValue(0.0);
        for (auto& o : SSOption1) o.setValue(false);
    }
    CSCmdBtn1[1].setVisible(true);
    const std::string path = store::valuationFilePath("SO_04.MDB");
    if (!QvGlobal::FileExists(path)) return;
    store::LoadedPage income;
    {
        dao::Database db = SOU_SOUZO::OpenOrCreatePageDatabase("SO_04");
        income = store::loadPage(db, number);
    }
    if (income.found) {
        auto it = income.values.head.find("算定方法");
        const double m = it == income.values.head.end() || it->second.isNull() ? 0 : it->second.toDouble();
        if (m == 1) {
            forms::Form::BlockEvents quiet(*this);
            SSOption1[0].setValue(true);
        } else if (m == 3) {
            {
                forms::Form::BlockEvents quiet(*this);
                SSOption1[2].setValue(true);
            }
            ClearDirectMethod();
        }
        if (m == 1) {
            forms::Form::BlockEvents quiet(*this);
            if (income.values.hasNumber({1, 1})) ImNumber1[1].setValue(income.values.number({1, 1}));
            if (income.values.texts.count({1, 1})) ImText1[1].setText(income.values.text({1, 1}));
        }
        if (m == 1 && SSOption1[0].value() &&
            SO_KEISAN::GetChokusetsuTakuchiKubun(store::valuationFileFolder(), ImText1[1].text(),
                                                 ImNumber1[1].value()) == 1) {
            {
                forms::Form::BlockEvents quiet(*this);
                ImText1[1].setText("");
                ImNumber1[1].setValue(0.0);
                SSOption1[2].setValue(true);
            }
            ClearDirectMethod();
        }
    }
    CSCmdBtn1[1].setVisible(ImNumber1[1].value() == 0 && ImText1[1].text().empty());
}

void SO_12::GET_Qv_SO_S01(int, const std::string& name, double number) {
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
    static const std::pair<double, int> kRows[] = {{11, 2}, {12, 3}, {13, 4}, {14, 5},  {15, 6},  {17, 7}, {16, 8},
                                                   {18, 9}, {22, 21}, {23, 22}, {19, 23}, {20, 25}, {21, 24}};
    for (const auto& [value, box] : kRows) ImNumber1[box].setValue(c.value(6, value).value_or(0.0));
    if (const auto a = c.value(1, 17)) ImNumber2[0].setValue(*a);
}

void SO_12::GET_SO_S02(int, const std::string& name, double number) {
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
    static const std::pair<double, int> kControls[] = {{32, 11}, {35, 12}, {36, 13}, {33, 14},
                                                       {34, 15}, {11, 16}, {18, 17}};
    for (const auto& [control, box] : kControls)
        if (const auto v = c.value("SO_S02_6", control)) ImNumber1[box].setValue(*v);
    // The leasehold cap rate typed by hand (file setting 31) keeps r and g.
    if (KELMAR::GetSet01Value(31) != 1) {
        if (const auto r = c.value("SO_S02_4", 0)) ImNumber1[21].setValue(*r);
        if (const auto g = c.value("SO_S02_4", 4)) ImNumber1[22].setValue(*g);
    }
}

void SO_12::ClearDirectMethod() {
    {
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText("");
        for (int i = 1; i <= 9; ++i) ImNumber1[i].setValue(0.0);
        for (int i = 21; i <= 25; ++i) ImNumber1[i].setValue(0.0);
        ImNumber2[0].setValue(0.0);
    }
    KEISAN_SO_12_1();
    LockAdoptedSlots();
}

// --- arithmetic -----------------------------------------------------------------------------------

void SO_12::KEISAN_SO_12_1() {
    ResidualNumbers v;
    for (int i = 1; i <= 25; ++i) v.n[i] = ImNumber1[i].value();
    v.area = ImNumber2[0].value();
    const bool taxOffice = core::fileSettings().Set01Options[65] == 1;
    SetLabel.setVisible(taxOffice);
    if (!sheets::KEISAN_SO_12_1(v, method(), taxOffice)) return;
    forms::Form::BlockEvents quiet(*this);
    for (int i : {4, 6, 7, 8, 9, 13, 20, 23, 24, 25}) ImNumber1[i].setValue(v.n[i]);
}

void SO_12::KEISAN_SO_12_2(int) {
    ResidualNumbers v;
    for (int i = 1; i <= 25; ++i) v.n[i] = ImNumber1[i].value();
    const auto factor = sheets::KEISAN_SO_12_2(v);
    {
        forms::Form::BlockEvents quiet(*this);
        ImNumber1[13].setValue(v.n[13]);
    }
    if (factor) Label2[0].setCaption(impliedFactorCaption(*factor));
}

void SO_12::numberEnter(int index) {
    if (index == 20) KEISAN_SO_12_2(20);
    KEISAN_SO_12_1();
}

// --- method, clearing, locks ----------------------------------------------------------------------

void SO_12::optionClicked(int index) {
    if (isLoading()) return;
    HidePickList();
    if (index == 2 && SSOption1[2].value() && ImNumber1[1].value() != 0 && !KELMAR::TrimBlanks(ImText1[1].text()).empty()) {
        if (forms::MsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。\nよろしいですか？",
                          forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) {
            forms::Form::BlockEvents quiet(*this);
            SSOption1[0].setValue(true);
            return;
        }
        {
            forms::Form::BlockEvents quiet(*this);
            ImText1[1].setText("");
            for (int i = 1; i <= 9; ++i) ImNumber1[i].setValue(0.0);
            for (int i = 21; i <= 25; ++i) ImNumber1[i].setValue(0.0);
            ImNumber2[0].setValue(0.0);
        }
        LockAdoptedSlots();
    }
    KEISAN_SO_12_1();
}

void SO_12::clearButton(int index) {
    HidePickList();
    if (index == 1) {
        if (ImNumber1[1].value() != 0 || !ImText1[1].text().empty()) {
            forms::MsgBox("直接マスタが採用されています。収益還元法で管理番号をクリアしてから実行してください。",
                          forms::vbExclamation);
            return;
        }
        if (forms::MsgBox("直接法をクリアしますか？", forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) return;
        ClearDirectMethod();
    } else if (index == 2) {
        if (forms::MsgBox("間接法をクリアしますか？", forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) return;
        {
            forms::Form::BlockEvents quiet(*this);
            ImText1[2].setText("");
            for (int i = 10; i <= 20; ++i) ImNumber1[i].setValue(0.0);
        }
        KEISAN_SO_12_1();
        LockAdoptedSlots();
    }
}

void SO_12::LockAdoptedSlots() {
    const bool direct = ImNumber1[1].value() != 0 || !ImText1[1].text().empty();
    for (int i : {2, 3, 5, 11, 12, 14, 15, 16, 17, 21, 22}) KELMAR::SetControlReadOnly(ImNumber1[i], direct);
    cmdOpen[1].setEnabled(direct && cases::ui::DirectMethodCardAvailable());
}

// --- the two pick lists ---------------------------------------------------------------------------

void SO_12::openDirectList() {
    HidePickList();
    auto* list = pickList();
    if (!list) return;
    setPickTarget(so12::kDirectList);
    list->SetPos(ImText1[1], true);
    list->ScreenWidth(7900);
    list->ScreenHeight(4500);
    list->List1.Clear();
    list->List1.setBackColor(0x80FFFF);
    list->List1.setForeColor(0x000000);
    list->List1.setFont("ＭＳ ゴシック", 9);  // the lines are laid out in fixed byte columns
    list->Label1.setVisible(false);
    LOAD_Qv_SO_S01();
    if (PickTarget() == so12::kDirectList) list->ShowForm();
}

void SO_12::LOAD_Qv_SO_S01() {
    const auto lines = directMasterListLines({2, 3});
    if (!lines) return;
    if (lines->empty()) {
        forms::MsgBox("収益事例カード（直接法）マスタデータが存在しません！", forms::vbExclamation);
        HidePickList();
        return;
    }
    for (const auto& line : *lines) pickList()->AddItem(line);
}

bool SO_12::pageListEnter(int target, const std::string& line) {
    if (target != so12::kDirectList) return false;
    auto& h = core::caseHandOver();
    h.ResidualCasePickKind = 0;
    HidePickList();
    const PickedKey key = directMasterLineKey(line);
    h.DirectCaseKey = {key.name, key.number};
    {
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText(key.name);
        ImNumber1[1].setValue(key.number);
    }
    if (!SaveShownLand()) return true;
    GET_Qv_SO_S01(0, key.name, key.number);
    {
        forms::Form::BlockEvents quiet(*this);
        SSOption1[0].setValue(true);
    }
    LockAdoptedSlots();
    KEISAN_SO_12_1();
    h.ResidualCasePicked = 0;
    return true;
}

void SO_12::pickIndirectCase() {
    HidePickList();
    auto& h = core::caseHandOver();
    h.ResidualCasePickKind = 1;
    {
        SO_12_G list;
        list.Show(true);
    }
    if (h.ResidualCasePicked == 1) {
        GET_SO_S02(1, h.IndirectCaseKey.name, h.IndirectCaseKey.number);
        {
            forms::Form::BlockEvents quiet(*this);
            SSOption1[1].setValue(true);
        }
        KEISAN_SO_12_1();
    }
    LockAdoptedSlots();
    h.ResidualCasePicked = 0;
}

}  // namespace sheets
