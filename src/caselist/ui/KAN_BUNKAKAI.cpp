#include "caselist/ui/KAN_BUNKAKAI.h"

#include <cmath>
#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/grid/kelmar_controls.h"
#include "masters/pickers.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/decimal_text.h"
#include "platform/text/whole_number.h"

namespace {

forms::FormRegistration<KAN_BUNKAKAI> bunkakaiRegistration("KAN_BUNKAKAI");

std::string masterFile(const std::string& name) {
    return QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + name;
}

std::string twoDigits(int code) {
    char b[16];
    std::snprintf(b, sizeof b, "%02d", code);
    return b;
}

}  // namespace

KAN_BUNKAKAI::KAN_BUNKAKAI() : Form("KAN_BUNKAKAI", "分科会・評価員一括変換") {
    setDialog(true);
    setSize(7400, 4800);
    auto& pref = ImNumber1.add(0);
    pref.setFormat("##");
    pref.setRange(-99, 99);
    pref.setImeMode(forms::ImeMode::Off);
    ImText1.add(0).setMaxLength(16);
    ImText1.add(1).setMaxLength(20);
    Label1.add(3).setCaption("県ｺｰﾄﾞ");
    Label1.add(8).setCaption("分科会");
    Label1.add(7).setCaption("評価員");
    Label2.add(0).setCaption("入力後『OK』ﾎﾞﾀﾝを押下すると");
    Label2.add(1).setCaption("印をﾁｪｯｸした事例を全て変換します。");
    Label2.add(2).setCaption("『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押下すると何もせずに当画面を閉じます。");
    Label2.add(3).setCaption("※県コードが違う事例は変換できません。");
    Label2[3].setForeColor(0x0000FF);
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);
    List1.setVisible(false);

    using forms::stretch;
    row({&Label1[3], &Label1[8], &Label1[7], stretch()});
    row({&ImNumber1[0], &ImText1[0], &ImText1[1], stretch()});
    for (int i = 0; i < 4; ++i) row({&Label2[i]});
    std::vector<forms::LayoutItem> buttons = {stretch(), {}, {}, {}};
    buttons[1].control = &Command1[0];
    buttons[2].control = &Command1[1];
    buttons[3].control = &List1;
    row(buttons);

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onActivate = [this] {
        if (!activated_) return;
        activated_ = false;
        QvGlobal::FocusControl(*this, ImNumber1[0]);
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;
        result_ = false;
        Hide();
    };
    ImNumber1.onGotFocus([this](int) { openList(100); });
    ImText1.onGotFocus([this](int i) { openList(i); });
    ImText1.onDblClick([this](int i) { ClearBox(i); });
    List1.onClick = [this] { pick(); };
    List1.onMouseUp = [this](int button, int, int, int) {
        if (button == 2) List1.setVisible(false);
    };
    Command1.onClick([this](int i) {
        if (i == 0) return ok();
        result_ = false;
        Hide();
    });
}

KAN_BUNKAKAI::~KAN_BUNKAKAI() = default;

bool KAN_BUNKAKAI::Disp() {
    {
        forms::BusyPointer busy;
        if (!isLoaded()) Load();
        activated_ = true;
        result_ = false;
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KenCode", "")));
        ImText1[0].setText("");
        ImText1[1].setText("");
        codes_[0] = codes_[1] = "0";
        setCaption(std::string(kWord) + "一括変換");
    }
    Show(true);
    return result_;
}

int KAN_BUNKAKAI::KenCode() const { return static_cast<int>(std::lround(ImNumber1[0].value())); }
void KAN_BUNKAKAI::setKenCode(int code) { ImNumber1[0].setValue(code); }
std::string KAN_BUNKAKAI::Bunkakai() const { return ImText1[0].text(); }
double KAN_BUNKAKAI::BunkakaiCode() const { return QvGlobal::LeadingNumber(codes_[0]); }
std::string KAN_BUNKAKAI::Hyokain() const { return ImText1[1].text(); }
double KAN_BUNKAKAI::HyokainCode() const { return QvGlobal::LeadingNumber(codes_[1]); }

void KAN_BUNKAKAI::openList(int target) {
    List1.setVisible(false);
    if (core::folders().CaseMasterFolder.empty()) return;
    List1.Clear();
    List1.setBackColor(0x808000);
    target_ = target;
    const std::string pp = twoDigits(KenCode());
    if (target == 100) {
        List1.setVisible(true);
        KELMAR::FillPickerList(List1, masterFile("MST_002.MDB"), 2, 8);
        const int def = text::wholeNumber<int>(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KenCode", ""))).value_or(0);
        // Only the list row of the default prefecture is chosen: no box is filled by it.
        if (KenCode() == 0 && def > 0 && def <= List1.ListCount()) {
            const int saved = target_;
            target_ = -1;
            List1.setListIndex(def - 1);
            target_ = saved;
            List1.setVisible(true);
        }
        return;
    }
    const std::string file = masterFile((target == 0 ? "MST_005_" : "MST_004_") + pp + ".MDB");
    List1.setVisible(true);
    // A prefecture without that master offers an empty list.
    if (!QvGlobal::FileExists(file)) return;
    if (target == 0) KELMAR::FillPickerList(List1, file, 2, 16);
    else KELMAR::FillPickerList(List1, file, 0, 20);
}

void KAN_BUNKAKAI::pick() {
    const int i = List1.ListIndex();
    if (i < 0) return;
    const std::string item = List1.List(i);
    if (target_ == 100) {
        const std::string tail = item.size() >= 2 ? item.substr(item.size() - 2) : item;
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail)));
        List1.setVisible(false);
        QvGlobal::FocusControl(*this, ImText1[0]);
        return;
    }
    if (target_ == 0 || target_ == 1) {
        ImText1[target_].setText(KELMAR::TrimBlanks(QvGlobal::MidSjisBytes(item, 1, target_ == 0 ? 16 : 20)));
        const std::string tail = item.size() >= 5 ? item.substr(item.size() - 5) : item;
        codes_[target_] = text::FixedDecimals(QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail)), 0);
    }
    List1.setVisible(false);
}

void KAN_BUNKAKAI::ClearBox(int index) {
    if (index != 0 && index != 1) return;
    ImText1[index].setText("");
    codes_[index] = "0";
    openList(index);
}

void KAN_BUNKAKAI::ok() {
    if (Bunkakai().empty() && Hyokain().empty()) {
        forms::MsgBox(std::string(kWord) + "がいずれも入力されていません！", forms::vbExclamation);
        return;
    }
    if (KenCode() == 0) {
        forms::MsgBox("県コードを指定して下さい！", forms::vbExclamation);
        return;
    }
    auto code = [](double c) { return text::FixedDecimals(c, 0); };
    std::string q = std::string(kWord) + "を変換します。";
    if (!Bunkakai().empty()) q += "\n　分科会：" + code(BunkakaiCode()) + Bunkakai();
    if (!Hyokain().empty()) q += "\n　評価員：" + code(HyokainCode()) + Hyokain();
    q += "\nよろしいですか？";
    if (forms::MsgBox(q, forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    result_ = true;
    Hide();
}
