/*
 * Shows a fixed notice in a modal dialog and reports how it was closed. Disp sets the answer to 2,
 * fills in the text and blocks in Show; the OK handler changes the answer to 1 and hides the form,
 * which lets Disp return it.
 */
#include "app/FrmSet01MakeMsg.h"

#include "core/base/general.h"
#include "core/base/window_pos.h"

FrmSet01MakeMsg::FrmSet01MakeMsg() : Form("FrmSet01MakeMsg") {
    setDialog(true);
    setControlBox(false);
    Text1.setMultiLine(true);
    Text1.setLocked(true);
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdCancel.setCaption("ｷｬﾝｾﾙ");
    cmdCancel.setVisible(false);
    row({&Text1});
    row({forms::stretch(), &cmdOK, &cmdCancel});
    cmdOK.onClick = [this] {
        result = 1;
        Hide();
    };
    onLoad = [this] { MduWnd::RestoreWindowPos(*this, false); };
    // Every close request of the user only hides the note; the answer stays 2.
    onQueryUnload = [this](bool& cancel, int mode) {
        // A non-zero mode is not the user's close request and goes through, so code can still
        // unload the form.
        if (mode != 0) return;
        cancel = true;
        Hide();
    };
    onUnload = [this] { MduWnd::SaveWindowPos(*this, false); };
}

std::int16_t FrmSet01MakeMsg::Disp(forms::Form* caller) {
    // Reset for each showing; otherwise an OK from an earlier call would be returned again.
    result = 2;
    caller_ = caller;
    Load();
    Text1.setText("");
    setCaption("システム設定作成確認");
    Text1.setText(
        "旧システムで設定していた「システム設定」は、破棄され、\r\n"
        "地価公示仕様の設定に切り替わります。\r\n"
        "移行後、必ず「システム設定」の確認を行ってください。\r\n"
        "\r\n"
        "--------------------- 注意！！ --------------------- \r\n"
        "システム設定の「直接法入力方法」は\r\n"
        "○地価公示仕様と○税務署エクセル仕様で、計算値が大きく変わります。\r\n"
        "\r\n"
        "○税務署エクセル仕様に設定し、入力した場合は、\r\n"
        "計算値の端数を保持したまま計算しますので\r\n"
        "印刷した紙でのチェックは不可能です。\r\n"
        "\r\n"
        "上記内容を認識した上で、\r\n"
        "税務署配布のエクセル計算式に合わせて入力する場合は、\r\n"
        "●税務署エクセル仕様に変更を行ってください。\r\n");
    Show(true);
    return result;
}
