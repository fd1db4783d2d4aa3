#include "sheets/SO_18.h"

#include "cases/income_master_sync.h"
#include "cases/ui/income_cards.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/sheet_handover.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "masters/ui/frmListBox.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "sheets/case_sources.h"
#include "sheets/income_case_lists.h"
#include "store/creator.h"
#include "store/page_values.h"
#include "store/registry.h"

namespace sheets {

namespace so18 {

constexpr int kDirectList = 1000;

SheetTraits traits() {
    SheetTraits t;
    t.formName = "SO_18";
    t.caption = "収益還元法";
    t.series = Series::LargeFactory;
    t.numberFirst = 1;
    t.numberLast = 24;
    t.textFirst = 1;
    t.textLast = 3;
    t.memoTexts = {3};
    t.hintLabels = 1;
    t.afterLoad = {AfterLoad::CopyCases, AfterLoad::Calculate, AfterLoad::LockPass, AfterLoad::PageMenu};
    t.tabs = {"算定", "求めることが出来ない理由"};
    t.fontBoxes = {{3, 9510, 930, 12615, 1020}};
    t.longTexts = {{3, 1, 416}};
    auto N = [](int i) { return BoxRef{'N', i}; };
    t.enterMoves = {{N(1), N(4)},   {N(4), N(5)},   {N(5), N(7)},   {N(6), N(7)},   {N(7), N(20)},
                    {N(18), N(19)}, {N(19), N(20)}, {N(20), N(22)}, {N(21), N(22)}, {N(22), N(23)},
                    {N(8), N(-1)},  {N(23), N(-1)}, {N(24), N(-1)}};
    t.clipboardTools = false;
    return t;
}

// Boxes a direct-method master fills (read-only while one is adopted).
constexpr int kMasterBoxes[] = {2, 3, 4, 5, 7, 20, 22, 23};
// Boxes of the old indirect case.
constexpr int kIndirectBoxes[] = {11, 12, 13, 14};

}  // namespace so18

SO_18::SO_18() : SheetPage(so18::traits()) {
    buildLayout();
    finishWindow();
}

SO_18::~SO_18() = default;

void SO_18::buildLayout() {
    auto& calc = subPage(0);
    auto& reasons = subPage(1);
    SSFrame1.setCaption("算定方法");
    SSFrame1.setParent(&calc);
    static const char* const kMethods[] = {"直接法", "間接法", "算定不可能"};
    for (int i = 0; i < 3; ++i) {
        SSOption1.add(i).setCaption(kMethods[i]);
        SSOption1[i].setParent(&SSFrame1);
    }
    SSOption1[1].setVisible(false);
    SSOption1.onClick([this](int i) { optionClicked(i); });

    auto number = [&](int i, const char* format, forms::Control& parent) -> forms::NumberBox& {
        auto& b = ImNumber1.add(i);
        b.setFormat(format);
        b.setParent(&parent);
        return b;
    };
    frameDirect.setCaption("直　接　法");
    frameDirect.setParent(&calc);
    // The key holds a master name whole (管理１ is 40 characters).
    ImText1.add(1).setMaxLength(40, forms::LengthUnit::Chars);
    ImText1[1].setParent(&frameDirect);
    ImText1[1].setSize(4200, 0);
    number(1, "######", frameDirect).setRange(-999999, 999999);
    auto& area = ImNumber2.add(0);
    area.setFormat("########0.00");
    area.setRange(-999999999.99, 999999999.99);
    area.setParent(&frameDirect);
    area.setZeroAsEmpty(true);
    area.onKeyDown = [this](int& key, int) {
        if (key != 13) return;
        key = 0;
        KEISAN_SO_18_1();
        focusBox({'N', 4});
    };
    for (int i : {2, 3, 4, 5, 6, 7, 8, 21, 24}) number(i, "###,###,###,###", frameDirect).setRange(-999999999999, 999999999999);
    number(9, "###,###,###", frameDirect);
    number(20, "#0.0000", frameDirect).setRange(-99.9999, 99.9999);
    for (int i : {18, 22, 23}) number(i, "##0.0", frameDirect).setRange(-999.9, 999.9);
    number(19, "###,###,###,##0", frameDirect).setRange(-999999999999, 999999999999);
    // Boxes of the form that carry nothing on this page, kept as stored.
    for (int i : {2, 3, 9}) ImNumber1[i].setVisible(false);
    for (int i : {6, 8, 18, 19, 21, 24}) {
        ImNumber1[i].setLocked(true);
        ImNumber1[i].setTabStop(false);
    }

    SSPanel2.setCaption("間　接　法");
    SSPanel2.setParent(&calc);
    SSPanel2.setVisible(false);
    ImText1.add(2).setMaxLength(40);
    ImText1[2].setParent(&SSPanel2);
    number(10, "######", SSPanel2);
    for (int i : {11, 15, 17}) number(i, "###,###,###,###", SSPanel2);
    for (int i : {12, 13, 14, 16}) number(i, "##0.0", SSPanel2).setRange(-999.9, 999.9);
    Label2.add(0).setParent(&SSPanel2);

    CSCmdBtn2.add(0).setCaption("直接法呼出");
    CSCmdBtn2[0].setParent(&frameDirect);
    CSCmdBtn2.add(1).setCaption("間接法呼出");
    CSCmdBtn2[1].setParent(&SSPanel2);
    CSCmdBtn2.onClick([this](int i) {
        if (i == 0) openDirectList();
        else if (i == 1) pickIndirectCase();
    });
    cmdNew.setCaption("新規作成");
    cmdNew.setToolTip("直接法カードを表示します。");
    cmdNew.setParent(&frameDirect);
    cmdNew.onClick = [this] { openCard(true); };
    cmdOpen.add(1).setCaption("編集");
    cmdOpen[1].setToolTip("直接法のマスタを表示します。");
    cmdOpen[1].setParent(&frameDirect);
    cmdOpen.onClick([this](int i) {
        if (i == 1) openCard(false);
    });
    static const char* const kButtons[] = {"文章メンテナンス", "直接法クリア", "間接法クリア", "理由クリア"};
    for (int i = 0; i < 4; ++i) CSCmdBtn1.add(i).setCaption(kButtons[i]);
    CSCmdBtn1[1].setParent(&frameDirect);
    CSCmdBtn1[2].setParent(&SSPanel2);
    CSCmdBtn1[0].setParent(&reasons);
    CSCmdBtn1[3].setParent(&reasons);
    CSCmdBtn1.onClick([this](int i) { clearButton(i); });

    SetLabel.setCaption("※税務署エクセル仕様で実行中");
    SetLabel.setForeColor(0x0000FF);
    SetLabel.setParent(&calc);
    SetLabel.setVisible(false);

    Label4.add(1).setCaption("■収益還元法が適用できない場合その理由");
    Label4[1].setParent(&reasons);
    FontCheck.setParent(&reasons);
    // MsgPanel(0) above the reason guides; MsgPanel(1) under it warns of a long text.
    for (int i = 0; i < 2; ++i) {
        MsgPanel.add(i).setParent(&reasons);
        MsgPanel[i].setVisible(false);
        MsgPanel[i].setForeColor(0x0000FF);
    }
    auto& why = ImText1.add(3);
    why.setMultiLine(true);
    why.setMaxLength(0);
    why.setSize(9510, 930);
    why.setParent(&reasons);
    Label1.add(60).setCaption("※１行に全角５２文字、4行まで");
    Label1[60].setParent(&reasons);

    using forms::stretch;
    row({&SSOption1[0], &SSOption1[1], &SSOption1[2]}, &SSFrame1);
    row({&SSFrame1, &SetLabel, stretch()}, &calc);
    row({"管理番号", &ImText1[1], "－", &ImNumber1[1], stretch()}, &frameDirect);
    row({"", &CSCmdBtn2[0], &cmdNew, &cmdOpen[1], &CSCmdBtn1[1], stretch()}, &frameDirect);
    row({"標準的な土地の規模", &ImNumber2[0], "㎡ ※直接法ｶｰﾄﾞの地積", stretch()}, &frameDirect);
    row({"総　　収　　益", &ImNumber1[4], "円 − 総　費　用", &ImNumber1[5], "円 ＝ 純　収　益", &ImNumber1[6], "円",
         &ImNumber1[2], &ImNumber1[3], stretch()},
        &frameDirect);
    row({"建物に帰属する純収益", &ImNumber1[7], "円　土地に帰属する純収益", &ImNumber1[8], "円", stretch()}, &frameDirect);
    row({"α（未収入期間を考慮した修正率）", &ImNumber1[20], "未収入期間修正後の純収益", &ImNumber1[21], "円",
         &ImNumber1[9], stretch()},
        &frameDirect);
    row({"還元利回り （ｒ", &ImNumber1[22], "％ － ｇ", &ImNumber1[23], "％ ）＝", &ImNumber1[18], "％", stretch()},
        &frameDirect);
    row({"収益価格", &ImNumber1[24], "円 （", &ImNumber1[19], "円/㎡）", stretch()}, &frameDirect);
    row({&frameDirect}, &calc);
    row({"管理番号", &ImText1[2], "－", &ImNumber1[10], &CSCmdBtn2[1], &CSCmdBtn1[2]}, &SSPanel2);
    row({"事例地に帰属する純収益", &ImNumber1[11], "円/㎡ × 100／", &ImNumber1[12], "× ", &ImNumber1[13],
         "／100 × 100／", &ImNumber1[14], "＝", &ImNumber1[15]},
        &SSPanel2);
    row({"× 100／", &ImNumber1[16], "地域格差 ＝", &ImNumber1[17], "円/㎡", &Label2[0]}, &SSPanel2);
    row({&SSPanel2}, &calc);
    row({&Label4[1], &CSCmdBtn1[0], &FontCheck, stretch()}, &reasons);
    row({&MsgPanel[0], stretch()}, &reasons);
    row({&ImText1[3]}, &reasons);
    row({&Label1[60], &MsgPanel[1], stretch(), &CSCmdBtn1[3]}, &reasons);
}

IncomeMethod SO_18::method() const {
    if (SSOption1[0].value()) return IncomeMethod::Direct;
    if (SSOption1[1].value()) return IncomeMethod::Indirect;
    if (SSOption1[2].value()) return IncomeMethod::NotComputable;
    return IncomeMethod::None;
}

void SO_18::setDefaults() {
    ImNumber2[0].setValue(0.0);
    for (auto& o : SSOption1) o.setValue(false);
    MsgPanel[0].setVisible(false);
}

void SO_18::putExtra(store::PageValues& v) {
    // A method is written only while one is chosen; otherwise the stored one stays.
    if (SSOption1[0].value()) v.head["算定方法"] = 1;
    else if (SSOption1[1].value()) v.head["算定方法"] = 2;
    else if (SSOption1[2].value()) v.head["算定方法"] = 3;
    v.numbers[{2, 0}] = ImNumber2[0].nullableValue();
}

void SO_18::getExtra(const store::LoadedPage& page) {
    for (auto& o : SSOption1) o.setValue(false);
    auto it = page.values.head.find("算定方法");
    const double m = it == page.values.head.end() || it->second.isNull() ? 0 : it->second.toDouble();
    if (m == 1) SSOption1[0].setValue(true);
    else if (m == 3) SSOption1[2].setValue(true);
    if (page.values.hasNumber({2, 0})) ImNumber2[0].setValue(page.values.number({2, 0}));
}

void SO_18::copyAdoptedCases() {
    const std::string land = ImText1[0].text();
    SO_KEISAN::SyncChokusetsuFromH4(land);
    auto& h = core::caseHandOver();
    h.DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
    GET_Qv_SO_S01(0, h.DirectCaseKey.name, h.DirectCaseKey.number);
    h.IndirectCaseKey = {ImText1[2].text(), ImNumber1[10].value()};
    GET_SO_S04(1, h.IndirectCaseKey.name, h.IndirectCaseKey.number);
}

// --- copies of the master and the old income case ------------------------------------------------

void SO_18::GET_Qv_SO_S01(int, const std::string& name, double number) {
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
    static const Row kRows[] = {{6, 0, 4, false},  {6, 1, 5, false}, {6, 2, 6, false},  {6, 3, 7, false},
                                {6, 4, 8, false},  {6, 6, 20, false}, {6, 5, 21, false}, {4, 0, 22, true},
                                {4, 4, 23, true},  {6, 8, 18, false}, {6, 9, 24, false}, {6, 10, 19, false}};
    for (const Row& r : kRows) {
        const auto v = c.value(r.page, r.value);
        if (!v && r.optional) continue;
        ImNumber1[r.box].setValue(v.value_or(0.0));
    }
    if (const auto a = c.value(1, 17)) ImNumber2[0].setValue(*a);
}

void SO_18::GET_SO_S04(int, const std::string& name, double number) {
    const std::string path = store::valuationFilePath("SO_S04.MDB");
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db = dao::Database::open(path);
    auto head = db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
    forms::Form::BlockEvents quiet(*this);
    if (head.Eof()) {
        ImText1[2].setText("");
        ImNumber1[10].setValue(0.0);
        return;
    }
    ImText1[2].setText(name);
    ImNumber1[10].setValue(number);
    static const std::pair<double, int> kValues[] = {{17, 11}, {16, 12}, {15, 13}, {14, 14}, {12, 15}, {23, 18}};
    for (const auto& [control, box] : kValues) {
        auto rs = db.openRecordset(
            "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_S04_6' AND コントロール番号 = ?",
            {name, number, control});
        if (!rs.Eof()) ImNumber1[box].setValue(KELMAR::NullToZero(rs["値"].value()).toDouble());
    }
}

// --- arithmetic -----------------------------------------------------------------------------------

void SO_18::KEISAN_SO_18_1() {
    FactoryIncomeNumbers v;
    for (int i = 1; i <= 24; ++i) v.n[i] = ImNumber1[i].value();
    v.area = ImNumber2[0].value();
    const bool taxOffice = core::fileSettings().Set01Options[65] == 1;
    if (taxOffice) SetLabel.setVisible(true);
    if (!sheets::KEISAN_SO_18_1(v, method(), taxOffice)) return;
    forms::Form::BlockEvents quiet(*this);
    for (int i : {6, 8, 15, 17, 18, 19, 20, 21, 24}) ImNumber1[i].setValue(v.n[i]);
}

void SO_18::KEISAN_SO_18_2() {
    FactoryIncomeNumbers v;
    for (int i = 1; i <= 24; ++i) v.n[i] = ImNumber1[i].value();
    if (const auto factor = sheets::KEISAN_SO_18_2(v)) Label2[0].setCaption(impliedFactorCaption(*factor));
}

void SO_18::numberEnter(int index) {
    if (index == 17) KEISAN_SO_18_2();
    KEISAN_SO_18_1();
}

// --- method, reasons, locks -----------------------------------------------------------------------

void SO_18::clearDirect() {
    forms::Form::BlockEvents quiet(*this);
    ImText1[1].setText("");
    for (int i = 1; i <= 9; ++i) ImNumber1[i].setValue(0.0);
    for (int i = 20; i <= 24; ++i) ImNumber1[i].setValue(0.0);
    ImNumber2[0].setValue(0.0);
}

void SO_18::optionClicked(int index) {
    if (isLoading()) return;
    HidePickList();
    if (index == 1 && SSOption1[1].value()) {
        // 間接法 cannot be chosen on this page.
        forms::Form::BlockEvents quiet(*this);
        SSOption1[1].setValue(false);
    }
    if (index == 2 && SSOption1[2].value() && ImNumber1[1].value() != 0 &&
        !KELMAR::TrimBlanks(ImText1[1].text()).empty()) {
        if (forms::MsgBox("算定不可能に設定されましたので、直接法ﾃﾞｰﾀｸﾘｱします。\nよろしいですか？",
                          forms::vbQuestion | forms::vbOKCancel) != forms::vbOK) {
            forms::Form::BlockEvents quiet(*this);
            SSOption1[0].setValue(true);
            return;
        }
        clearDirect();
        LockCopiedValues();
    }
    KEISAN_SO_18_1();
    DispLabelShuekiBun();
}

void SO_18::DispLabelShuekiBun() {
    MsgPanel[0].setVisible(false);
    std::string reason = ImText1[3].text();
    const std::string text = KELMAR::TrimBlanks(QvGlobal::RemoveCrLf(reason));
    std::string message;
    if (SSOption1[2].value() && text.empty())
        message = "↓算定方法が【算定不可能】で文章が未入力です。";
    else if (SSOption1[0].value() && ImNumber1[19].value() > 0 && !text.empty())
        message = "↓算定方法が【直接法】の場合、文章入力は不要です。";
    else if (SSOption1[0].value() && ImNumber1[19].value() <= 0 && text.empty())
        message = "↓算定方法が【直接法】で収益価格が試算出来なかった場合、その理由記載してください。";
    if (message.empty()) return;
    MsgPanel[0].setCaption(message);
    MsgPanel[0].setVisible(true);
}

void SO_18::LockCopiedValues() {
    const bool direct = !ImText1[1].text().empty() || ImNumber1[1].value() != 0;
    for (int i : so18::kMasterBoxes) KELMAR::SetControlReadOnly(ImNumber1[i], direct);
    cmdNew.setEnabled(!direct && cases::ui::DirectMethodCardAvailable());
    cmdOpen[1].setEnabled(direct && cases::ui::DirectMethodCardAvailable());
    const bool indirect = !ImText1[2].text().empty() || ImNumber1[10].value() != 0;
    for (int i : so18::kIndirectBoxes) KELMAR::SetControlReadOnly(ImNumber1[i], indirect);
}

void SO_18::clearButton(int index) {
    HidePickList();
    auto ask = [](const char* q) { return forms::MsgBox(q, forms::vbQuestion | forms::vbOKCancel) == forms::vbOK; };
    switch (index) {
    case 0: OpenSentenceEditor("BUN_002", 3); return;
    case 1:
        if (!ask("直接法をクリアしますか？")) return;
        clearDirect();
        break;
    case 2:
        if (!ask("間接法をクリアしますか？")) return;
        {
            forms::Form::BlockEvents quiet(*this);
            ImText1[2].setText("");
            for (int i = 10; i <= 17; ++i) ImNumber1[i].setValue(0.0);
        }
        break;
    case 3:
        if (ask("求めることが出来ない理由をクリアしますか？")) ImText1[3].setText("");
        return;
    default: return;
    }
    KEISAN_SO_18_1();
    LockCopiedValues();
}

void SO_18::openCard(bool fresh) {
    HidePickList();
    auto& h = core::caseHandOver();
    if (fresh) {
        if (!SaveShownLand()) return;
        h.IncomeNewCaseKey = {ImText1[0].text(), 0};
        const std::string land = KELMAR::TrimBlanks(ImText1[0].text());
        if (readDirectMaster(land, 0).state == SourceState::Found &&
            forms::MsgBox("[" + land + "－0は既に存在します。新規作成してもよろしいですか？",
                          forms::vbQuestion | forms::vbOKCancel | forms::vbDefaultButton2) != forms::vbOK)
            return;
        h.DirectCaseKey = {};
    } else {
        if (ImText1[1].text().empty() && ImNumber1[1].value() == 0) {
            forms::MsgBox("先に事例を代入してください。", forms::vbExclamation);
            return;
        }
        if (!SaveShownLand()) return;
        h.DirectCaseKey = {ImText1[1].text(), ImNumber1[1].value()};
    }
    if (cases::ui::OpenDirectMethodCard(*this)) core::openFile().SheetReturnFlag = 1;
}

// The old indirect case from the list SO_18_G (the button sits on the indirect block, not shown).
void SO_18::pickIndirectCase() {
    HidePickList();
    auto& lists = factoryIncomeLists();
    lists.IncomeListPickKind = 1;
    {
        SO_18_G list;
        list.Load();
        list.Show(true);
        if (list.isLoaded()) list.Unload();
    }
    if (lists.IncomeListPicked == 1) {
        const auto& key = core::caseHandOver().IndirectCaseKey;
        GET_SO_S04(1, key.name, key.number);
        {
            forms::Form::BlockEvents quiet(*this);
            SSOption1[1].setValue(true);
        }
        KEISAN_SO_18_1();
    }
    LockCopiedValues();
    lists.IncomeListPicked = 0;
}

// --- the list of direct-method masters ------------------------------------------------------------

void SO_18::openDirectList() {
    HidePickList();
    auto* list = pickList();
    if (!list) return;
    setPickTarget(so18::kDirectList);
    list->SetPos(ImText1[1], true);
    list->ScreenWidth(7900);
    list->ScreenHeight(4500);
    list->List1.Clear();
    list->List1.setBackColor(0x80FFFF);
    list->List1.setForeColor(0x000000);
    list->List1.setFont("ＭＳ ゴシック", 9);  // the lines are laid out in fixed byte columns
    list->Label1.setVisible(false);
    LOAD_Qv_SO_S01();
    if (PickTarget() == so18::kDirectList) list->ShowForm();
}

void SO_18::LOAD_Qv_SO_S01() {
    listKeys_.clear();
    const auto entries = directMasterListEntries({1, 3}, 1);
    if (!entries) return;
    if (entries->empty()) {
        forms::MsgBox("収益事例カード（直接法）マスタデータが存在しません！", forms::vbExclamation);
        HidePickList();
        return;
    }
    for (const auto& e : *entries) {
        pickList()->AddItem(e.line);
        listKeys_.push_back(e.key);
    }
}

bool SO_18::pageListEnter(int target, const std::string& line) {
    if (target != so18::kDirectList) return false;
    // The line's own master, not a key read back from its cut columns.
    PickedKey key = directMasterLineKey(line);
    const int index = pickList()->List1.ListIndex();
    auto trimRight = [](std::string t) {
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.pop_back();
        return t;
    };
    if (index >= 0 && index < static_cast<int>(listKeys_.size()) &&
        trimRight(pickList()->List1.List(index)) == trimRight(line))
        key = listKeys_[static_cast<std::size_t>(index)];
    if (key.landNumber != KELMAR::TrimBlanks(ImText1[0].text())) {
        forms::MsgBox("マスタの宅地番号と、作業中の宅地番号が違うので読み込めません。\r\n先にマスタの宅地番号を修正してください。",
                      forms::vbExclamation);
        return true;
    }
    HidePickList();
    auto& h = core::caseHandOver();
    h.DirectCaseKey = {key.name, key.number};
    {
        forms::Form::BlockEvents quiet(*this);
        ImText1[1].setText(key.name);
        ImNumber1[1].setValue(key.number);
    }
    if (!SaveShownLand()) return true;
    SO_KEISAN::SyncChokusetsuFromH4(ImText1[0].text());
    GET_Qv_SO_S01(0, key.name, key.number);
    {
        forms::Form::BlockEvents quiet(*this);
        SSOption1[0].setValue(true);
    }
    LockCopiedValues();
    KEISAN_SO_18_1();
    return true;
}

}  // namespace sheets
