/*
 * Shows a small modal dialog whose controls themselves hold the values between showings. Both ways
 * of closing only hide it, so what was typed stays in the controls until the form is unloaded; the
 * result of Disp tells just which way was taken. Enter moves through the boxes by enterOrder, and
 * the window position is restored on load and saved on unload.
 */
#include "cases/ui/SO_SFKK.h"

#include "core/base/list_helpers.h"
#include "core/base/window_pos.h"
#include "platform/forms/form_registry.h"

namespace {
forms::FormRegistration<SO_SFKK> registrationOfSOSFKK("SO_SFKK");
}

SO_SFKK::SO_SFKK() : Form("SO_SFKK", "埼玉SFKK") {
    setDialog(true);
    setSize(7230, 4350);
    SSPanelTitle.setCaption("埼玉ＳＦＫＫフォーマット追加項目を入力してください。");
    SSPanelTitle.setFont("ＭＳ ゴシック", 9, true);
    FraKubun.setCaption("");
    SSOption1.add(0).setCaption("公示");
    SSOption1.add(1).setCaption("基準");
    for (int i : {0, 1}) SSOption1[i].setParent(&FraKubun);
    ImText1.add(0).setSize(4200, 300);
    ImText1.add(6).setSize(4200, 300);
    for (int i : {21, 0}) {
        ImNumber1.add(i).setFormat("##0.0000000");
        ImNumber1[i].setRange(-999, 999);
        ImNumber1[i].setSize(2000, 300);
    }
    SSCheck1.add(0).setCaption("（秘）");
    cmdOK.setCaption("閉じる(&C)");
    cmdOK.onClick = [this] {
        result_ = true;
        Hide();
    };
    row({&SSPanelTitle});
    row({&SSOption1[0], &SSOption1[1]}, &FraKubun);
    field("公示基準区分", {&FraKubun});
    field("カナ", {&ImText1[0]});
    field("所在及び地番", {&ImText1[6]});
    field("緯度", {&ImNumber1[21]});
    field("経度", {&ImNumber1[0]});
    field("公開サイン", {&SSCheck1[0]});
    row({forms::stretch(), &cmdOK});
    // Enter: カナ (where the caret opens) → 所在及び地番 → 緯度 → 経度 → （秘）; Tab goes the same
    // way. From 所在及び地番 back to カナ, nothing would bring the keys to 所在及び地番.
    enterOrder = [this](const forms::Control& from) -> forms::Control* {
        if (&from == &ImText1[0]) return &ImText1[6];
        if (&from == &ImText1[6]) return &ImNumber1[21];
        if (&from == &ImNumber1[21]) return &ImNumber1[0];
        if (&from == &ImNumber1[0]) return &SSCheck1[0];
        return nullptr;
    };
    // Builds the key handler for one control. The handler keeps a reference to that control, which
    // is a member of this form and so outlives the call that builds it.
    auto enter = [this](forms::Control& from) {
        return [this, &from](int& key, int) {
            if (key != 13) return;
            // Zeroing the key consumes Enter, even where enterOrder has no next control and the
            // focus stays.
            key = 0;
            if (forms::Control* to = enterOrder(from)) QvGlobal::FocusControl(*this, *to);
        };
    };
    // The check box ends the chain and gets no handler here.
    for (forms::Control* c : {static_cast<forms::Control*>(&ImText1[6]), static_cast<forms::Control*>(&ImText1[0]),
                              static_cast<forms::Control*>(&ImNumber1[21]), static_cast<forms::Control*>(&ImNumber1[0])})
        c->onKeyDown = enter(*c);
    onActivate = [this] { ImText1[0].setFocus(); };
    onLoad = [this] { MduWnd::RestoreWindowPos(*this); };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box hides: the values stay with the case on the card.
        if (mode == 0) {
            cancel = true;
            Hide();
        }
    };
    onUnload = [this] { MduWnd::SaveWindowPos(*this); };
}

bool SO_SFKK::Disp() {
    // Cleared at each showing, so an earlier 閉じる does not count when the close box is used this
    // time.
    result_ = false;
    Show(true);
    return result_;
}
