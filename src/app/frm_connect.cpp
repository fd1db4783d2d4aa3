/*
 * Two dialogs around the internet connection check: FrmConnect asks whether to make it and keeps
 * the answer in intSelect, and SSConnect shows a waiting text while it runs. Neither does any
 * checking itself.
 */
#include "app/frm_connect.h"

FrmConnect::FrmConnect() : Form("FrmConnect", "接続確認") {
    setDialog(true);
    setControlBox(false);
    setSize(6600, 2900);
    Label1.setCaption("インターネットとの接続確認を行いますか？");
    Label1.setForeColor(0x0000FF);
    Label1.setFont("ＭＳ ゴシック", 12, true);
    Label2.setCaption(
        "※このフォームは、前回の接続確認で「いいえ」を選択したか、インターネットとの接続が出来なかった場合に表示されます。");
    Label2.setWordWrap(true);
    Label2.setSize(6300, 700);
    SSCommand.add(0).setCaption("はい");
    SSCommand.add(1).setCaption("いいえ");
    for (int i : {0, 1}) SSCommand[i].setSize(1500, 420);
    SSCommand[0].setDefault(true);
    row({&Label1, forms::stretch()});
    row({&Label2});
    row({forms::stretch(), &SSCommand[0], &SSCommand[1], forms::stretch()});
    // The answer is stored before the form unloads: 1 for yes, 0 for no.
    SSCommand.onClick([this](int i) {
        intSelect = i == 0 ? 1 : 0;
        Unload();
    });
}

// Modal, so intSelect can be read once this returns.
void FrmConnect::Disp() {
    try {
        Show(true);
    } catch (...) {
        // A failure to show leaves the answer as it was (check).
    }
}

const char* const SSConnect::kLines[6] = {
    "ただ今、インターネット接続確認中・・・",
    "もしもこの状態が継続し、処理が終了しない場合は、",
    "Ctrl+Alt+Delでタスクマネージャーを起動し、当システムのタスクを終了をして、",
    "再度プログラムを起動してください。",
    "再起動後、接続確認の画面が表示されますので、「いいえ」を選択すると、",
    "システムを続行することができます。",
};

// Has no button, control box or handler, so the code that shows it must also take it down. The
// loop count must match the size of kLines; the first line is the bold heading.
SSConnect::SSConnect() : Form("SSConnect", "接続確認中") {
    setDialog(true);
    setControlBox(false);
    setSize(7800, 2400);
    for (int i = 0; i < 6; ++i) {
        Line.add(i).setCaption(kLines[i]);
        if (i == 0) Line[i].setFont("ＭＳ ゴシック", 11, true);
        row({&Line[i], forms::stretch()});
    }
}
