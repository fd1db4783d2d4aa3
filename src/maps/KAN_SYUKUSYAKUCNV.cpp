/*
 * Lets the user tick which of two drawing scales to change and type their denominators, then tells
 * the caller whether the change was confirmed. The constructor builds the controls and wires the
 * handlers; Disp resets the inputs, shows the form and returns result_. The button and close
 * handlers set result_ and then hide the form instead of unloading it, so the typed values can
 * still be read.
 */
#include "maps/KAN_SYUKUSYAKUCNV.h"

#include "core/base/general.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"

namespace {
forms::FormRegistration<KAN_SYUKUSYAKUCNV> scaleRegistration("KAN_SYUKUSYAKUCNV");
}

KAN_SYUKUSYAKUCNV::KAN_SYUKUSYAKUCNV() : Form("KAN_SYUKUSYAKUCNV", "図面縮尺一括設定") {
    setDialog(true);
    setSize(5200, 2800);
    Check1.add(0).setCaption("位置図を変更する");
    Check1.add(1).setCaption("地形図を変更する");
    for (int i = 0; i < 2; ++i) {
        auto& n = ImNum.add(i);
        n.setFormat("#####");
        n.setRange(-99999, 99999);
        n.setImeMode(forms::ImeMode::Off);
        Label1.add(i).setCaption("１／");
    }
    Command1.add(0).setCaption("OK");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);
    using forms::stretch;
    row({&Check1[0], &Label1[0], &ImNum[0], stretch()});
    row({&Check1[1], &Label1[1], &ImNum[1], stretch()});
    row({stretch(), &Command1[0], &Command1[1]});
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    // A close with mode 0 is cancelled and becomes a hide with a false answer, so it ends like
    // キャンセル; other modes let the unload go on.
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;
        cancel = true;
        result_ = false;
        Hide();
    };
    Command1.onClick([this](int i) {
        if (i == 1) {
            result_ = false;
            Hide();
            return;
        }
        if (forms::MsgBox("選択した事例の縮尺を\n入力した値に一括変換します。\nよろしいですか？", forms::vbYesNo | forms::vbQuestion) !=
            forms::vbYes)
            return;
        result_ = true;
        Hide();
    });
}

KAN_SYUKUSYAKUCNV::~KAN_SYUKUSYAKUCNV() = default;

bool KAN_SYUKUSYAKUCNV::Disp(const std::string&, const std::string& title) {
    if (!isLoaded()) Load();
    // Cleared before the form is shown, or a true answer from an earlier call could be returned
    // again.
    result_ = false;
    setCaption(title + "図面縮尺一括設定");
    for (int i = 0; i < 2; ++i) {
        Check1[i].setValue(1);
        ImNum[i].setValue(0.0);
    }
    Show(true);
    return result_;
}
