/*
 * Both dialogs share one builder for the label and the row of four buttons, and both talk to their
 * caller only through the session. The prompt text is read from it when the form loads, and a
 * click stores the button's index there and hides the form. The close box stores 3, the index of
 * the last button, so the caller finds an answer either way.
 */
#include "core/base/frm_msg.h"

#include "core/base/context.h"

namespace {

// Needs at least four captions, because the indexes 0 to 3 are used below. Their order is the
// meaning of the stored answer.
void buildButtons(forms::Form& f, forms::Label& label, forms::ControlArray<forms::Button>& buttons,
                  std::initializer_list<const char*> captions) {
    f.setDialog(true);
    f.setSize(6400, 2200);
    label.setWordWrap(true);
    label.setSize(6100, 900);
    int i = 0;
    for (const char* c : captions) {
        buttons.add(i).setCaption(c);
        buttons[i].setSize(1400, 400);
        ++i;
    }
    // Enter takes button 0 and Esc takes button 3, the same index the close box stores.
    buttons[0].setDefault(true);
    buttons[3].setCancel(true);
    f.row({&label});
    f.row({forms::stretch(), &buttons[0], &buttons[1], &buttons[2], &buttons[3]});
}

}  // namespace

msg1::msg1() : Form("msg1", "メッセージ") {
    buildButtons(*this, Label1, Command1, {"上書き", "無視", "すべて上書き", "ｷｬﾝｾﾙ"});
    onActivate = [this] { Label1.setCaption(core::session().OverwritePromptText); };
    // Shown again for the next item: the prompt follows before the dialog is seen.
    onLoad = [this] { Label1.setCaption(core::session().OverwritePromptText); };
    Command1.onClick([this](int i) {
        core::session().OverwriteChoice = i;
        Hide();
    });
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {  // the close box answers as the cancel button
            core::session().OverwriteChoice = 3;
            cancel = true;
            Hide();
        }
    };
}

msg2::msg2() : Form("msg2", "メッセージ") {
    buildButtons(*this, Label1, Command1, {"はい", "いいえ", "すべて上書き", "中止"});
    onLoad = [this] { Label1.setCaption(core::session().ConfirmPromptText); };
    Command1.onClick([this](int i) {
        // Stored before Hide, so that the answer is in place when the modal call returns.
        core::session().ConfirmChoice = i;
        Hide();
    });
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {
            core::session().ConfirmChoice = 3;
            // Refusing the unload leaves the form loaded and merely hidden.
            cancel = true;
            Hide();
        }
    };
}
