/*
 * Builds and runs the two modal name dialogs from one shared constructor. Disp resets the answer,
 * fills the boxes and blocks in Show. While the dialog is up, focusing a box opens List1 with its
 * choices, and a double-click there copies the choice back. The buttons end in confirm, which the
 * second dialog overrides, or in a plain hide. The form is hidden rather than unloaded in each
 * case, so the caller can still read the boxes after Disp returns.
 */
#include "tables/SO_YOUTOHJN.h"

#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "tables/hjn_store.h"

SO_YOUTOHJN::SO_YOUTOHJN() : SO_YOUTOHJN("SO_YOUTOHJN", false) {}

// ImText1[0] and Label1[2] are created when withZone is true and do not exist otherwise, so other
// code must test withZone_ or ImText1.exists before touching box 0.
SO_YOUTOHJN::SO_YOUTOHJN(const std::string& name, bool withZone) : Form(name, "比準表名"), withZone_(withZone) {
    setDialog(true);
    Label1.add(0).setCaption(withZone ? "変更したい比準表名・用途区域を入力してください。" : "変更したい比準表名を入力してください。");
    Label1.add(9).setCaption("比準表名");
    Label1.add(1).setCaption("※比準表名を空欄にすると、システム設定の［採用比準表名］が採用されます。");
    Label1[1].setWordWrap(true);
    if (withZone) {
        Label1.add(2).setCaption("用途区域");
        auto& z = ImText1.add(0);
        z.setMaxLength(100, forms::LengthUnit::Chars);
        z.setSize(3000, 0);
    }
    auto& t = ImText1.add(1);
    t.setMaxLength(100, forms::LengthUnit::Chars);
    t.setSize(3000, 0);
    static const char* const buttons[] = {"OK", "キャンセル", "システム設定に戻す"};
    for (int i = 0; i < 3; ++i) Command1.add(i).setCaption(buttons[i]);
    List1.setBackColor(0x808000);
    List1.setVisible(false);
    row({&Label1[0]});
    if (withZone) field(&Label1[2], {&ImText1[0]});
    field(&Label1[9], {&ImText1[1]});
    row({&Label1[1]});
    row({&Command1[0], &Command1[1], forms::stretch(), &Command1[2]});

    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    onActivate = [this] {
        // The first activation after Disp places the focus; later ones leave the user where they
        // were.
        if (!firstActivation_) return;
        firstActivation_ = false;
        try {
            if (withZone_ && ImText1[0].text().empty()) QvGlobal::FocusControl(*this, ImText1[0]);
            else QvGlobal::FocusControl(*this, ImText1[1]);
        } catch (...) {
        }
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;  // the close box acts as キャンセル
        // The unload is cancelled and turned into a hide, because the caller unloads the dialog
        // itself after reading it.
        cancel = true;
        result_ = false;
        Hide();
    };
    ImText1.onGotFocus([this](int i) { boxFocus(i); });
    ImText1.onDblClick([this](int i) { ClearAndList(i); });
    ImText1.onKeyPress([this](int i, int& key) {
        if (key != 13) return;
        // Enter is consumed in both boxes; in the name box it also moves on to OK.
        key = 0;
        if (i == 1) QvGlobal::FocusControl(*this, Command1[0]);
    });
    List1.onDblClick = [this] { listChosen(); };
    Command1.onClick([this](int i) {
        List1.setVisible(false);
        switch (i) {
        case 0: confirm(); break;
        case 1:
            result_ = false;
            Hide();
            break;
        case 2:
            ImText1[1].setText("");
            if (withZone_) ImText1[0].setText("");
            confirm();
            break;
        default: break;
        }
    });
}

bool SO_YOUTOHJN::Disp(const std::string& currentName) {
    {
        forms::BusyPointer busy;
        firstActivation_ = true;
        result_ = false;
        // An empty argument leaves the box untouched, so a name put in beforehand through
        // setHijunName stays.
        if (!currentName.empty()) ImText1[1].setText(currentName);
    }
    Show(true);
    return result_;
}

void SO_YOUTOHJN::boxFocus(int index) {
    List1.setVisible(false);
    List1.setGeometry(4700, List1.geometry().top, List1.geometry().width, List1.geometry().height);
    // Box 0 counts just in the dialog with a zone; for other indexes the list stays hidden and
    // listTarget_ keeps its value.
    if (index != 1 && !(withZone_ && index == 0)) return;
    listTarget_ = index;
    List1.Clear();
    List1.setGeometry(1200, index == 0 ? 1300 : 1800, 3300, 1860);
    List1.setVisible(true);
    if (index == 0) {
        for (const char* z : {"住宅地", "商業地", "工業地"}) List1.AddItem(z);
        return;
    }
    for (std::string& n : T_sisan::HjnSetNames(T_sisan::HjnPath())) List1.AddItem(std::move(n));
}

void SO_YOUTOHJN::ClearAndList(int index) {
    if (!ImText1.exists(index)) return;
    ImText1[index].setText("");
    boxFocus(index);
}

void SO_YOUTOHJN::listChosen() {
    const int i = List1.ListIndex();
    if (i < 0 || listTarget_ < 0 || !ImText1.exists(listTarget_)) return;
    std::string text = List1.List(i);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    ImText1[listTarget_].setText(text);
    // Taken before the focus moves: focusing the name box runs boxFocus, which sets listTarget_ to
    // 1 and opens the name list.
    const int target = listTarget_;
    List1.setVisible(false);
    if (target == 0) QvGlobal::FocusControl(*this, ImText1[1]);
    else QvGlobal::FocusControl(*this, Command1[0]);
    // Closes the list that boxFocus opens when the focus goes to the name box after a zone was
    // picked.
    List1.setVisible(false);
}

// An empty name is a valid answer here and has its own question; on refusal the dialog stays open
// and result_ stays false.
void SO_YOUTOHJN::confirm() {
    const std::string name = ImText1[1].text();
    if (!name.empty()) {
        if (forms::MsgBox("現在の宅地の採用比準表を\r\n\r\n" + name + "\r\n\r\nに設定します。よろしいですか？",
                          forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
            return;
    } else if (forms::MsgBox("システム設定の採用比準表に戻します。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
               forms::vbOK) {
        return;
    }
    result_ = true;
    Hide();
}

SO_YOUTOHJN2::SO_YOUTOHJN2() : SO_YOUTOHJN("SO_YOUTOHJN2", true) {}

bool SO_YOUTOHJN2::Disp(const std::string& currentZone, const std::string& currentName) {
    {
        forms::BusyPointer busy;
        firstActivation_ = true;
        result_ = false;
        if (!currentZone.empty()) ImText1[0].setText(currentZone);
        if (!currentName.empty()) ImText1[1].setText(currentName);
    }
    Show(true);
    return result_;
}

void SO_YOUTOHJN2::confirm() {
    const std::string zone = ImText1[0].text(), name = ImText1[1].text();
    // Unlike the base dialog, this one needs both boxes filled and stays open until they are.
    if (zone.empty() || name.empty()) {
        forms::MsgBox("用途区域または比準表名が指定されていません！", forms::vbOKOnly);
        return;
    }
    if (forms::MsgBox("現在の宅地の設定を\r\n\r\n用途区域：" + zone + "\r\n\r\n採用比準表：" + name +
                          "\r\n\r\nに変更します。よろしいですか？",
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    result_ = true;
    Hide();
}
