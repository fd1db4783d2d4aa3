/*
 * Asks for the two case slots to exchange and reports the answer as a button code. Disp refills
 * both boxes, blocks in a modal Show and returns what Cmd_Click stored in result_. OK is accepted
 * only for two different, non-empty slots.
 */
#include "caselist/ui/KAN_JireiSaiyo.h"

#include "core/base/general.h"
#include "platform/forms/message_box.h"

namespace caselist::ui {

namespace {
const char* const kSwapSlots[] = {"ａ事例", "ｂ事例", "ｃ事例", "ｄ事例", "ｅ事例"};
}  // namespace

int KAN_JireiSaiyo::slotNumber(const std::string& text) {
    for (int i = 0; i < 5; ++i)
        if (text == kSwapSlots[i]) return i + 1;
    return 0;
}

KAN_JireiSaiyo::KAN_JireiSaiyo() : Form("KAN_JireiSaiyo", "事例入替ダイアログ") {
    setDialog(true);
    for (int i = 0; i < 2; ++i) {
        Cbo.add(i).setStyle(2);
        Cbo[i].setSize(1500, 0);
    }
    Label1.add(0).setCaption("を");
    Label1.add(1).setCaption("に入替えします。");
    Cmd.add(0).setCaption("OK");
    Cmd.add(1).setCaption("ｷｬﾝｾﾙ");
    Cmd[0].setDefault(true);
    Cmd[1].setCancel(true);
    for (int i = 0; i < 2; ++i) Cmd[i].setParent(&SSPanel1);
    Cmd.onClick([this](int i) { Cmd_Click(i); });
    row({&Cbo[0], &Label1[0], &Cbo[1], &Label1[1]});
    row({forms::stretch(), &Cmd[0], &Cmd[1]}, &SSPanel1);
    row({&SSPanel1});
    setSize(6000, 2200);
    onLoad = [this] { QvGlobal::CenterForm(*this); };
}

int KAN_JireiSaiyo::Disp() {
    // Closing the window without a button leaves this value, so it counts as a cancel.
    result_ = BUTTON_CANCEL;
    for (int i = 0; i < 2; ++i) {
        Cbo[i].Clear();
        Cbo[i].AddItem("");
        for (const char* s : kSwapSlots) Cbo[i].AddItem(s);
        Cbo[i].setListIndex(-1);
    }
    Show(true);
    return result_;
}

void KAN_JireiSaiyo::Cmd_Click(int index) {
    if (index == 1) {
        result_ = BUTTON_CANCEL;
        Hide();
        return;
    }
    const std::string from = Cbo[0].text(), to = Cbo[1].text();
    // Two empty boxes are equal too, so they get this message rather than the ones below.
    if (from == to) {
        forms::MsgBox("移行元と移行先が同じです。", forms::vbInformation);
        return;
    }
    if (to.empty()) {
        forms::MsgBox("移行先を選択してください。", forms::vbInformation);
        return;
    }
    if (from.empty()) {
        forms::MsgBox("移行元を選択してください。", forms::vbInformation);
        return;
    }
    result_ = BUTTON_OK;
    // Hidden, not unloaded, so the page can still read the chosen slots from the boxes.
    Hide();
}

}  // namespace caselist::ui
