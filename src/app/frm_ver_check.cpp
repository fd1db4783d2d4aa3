/*
 * Shows the update message with buttons for the home page and the download, and a tick box for the
 * start-up notice. Disp keeps the mode, loads the form and calls Fill before showing it; the mode
 * decides which message and which download address are read from the version file. Addresses are
 * tested as web addresses both when the buttons are enabled and when they are clicked.
 */
#include "app/frm_ver_check.h"

#include "app/mdu_ftp_ver.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "platform/net/http.h"

namespace {

// "\n" written as two characters in the version file stands for a line break.
std::string withLineBreaks(std::string text) {
    for (size_t at = 0; (at = text.find("\\n", at)) != std::string::npos;) {
        text.replace(at, 2, "\n");
        // Steps past the line break just put in. In the four characters a, \, n, b the match is at
        // 1, the text shrinks to three, and the search goes on at 2, the b.
        at += 1;
    }
    return text;
}

}  // namespace

FrmVerCheck::FrmVerCheck() : Form("FrmVerCheck", "最新バージョン情報") {
    setDialog(true);
    setSize(7200, 4400);
    imTxt.setPlain(true);
    imTxt.setMultiLine(true);
    imTxt.setLocked(true);
    imTxt.setSize(6900, 2600);
    Chk.setCaption("起動時に最新バージョン情報を表示しない");
    const char* captions[] = {"Tovalenホームページへ", "閉じる", "今すぐダウンロード"};
    for (int i = 0; i < 3; ++i) {
        Cmd.add(i).setCaption(captions[i]);
        Cmd[i].setSize(2200, 400);
    }
    Cmd[1].setCancel(true);
    Cmd[1].setDefault(true);
    row(std::vector<forms::LayoutItem>{forms::LayoutItem{&imTxt}}, nullptr, true);
    row({&Chk, forms::stretch()});
    row({&Cmd[0], forms::stretch(), &Cmd[2], &Cmd[1]});

    Cmd.onClick([this](int i) {
        switch (i) {
        case 0: {
            std::string home = MduFtpVer::Settings().HomePage;
            if (net::isHttpUrl(home)) KELMAR::ShellOpen(home);
            break;
        }
        case 1: Unload(); break;
        case 2: {
            std::string url = DownloadAddress();
            if (!url.empty()) KELMAR::ShellOpen(url);
            break;
        }
        default: break;
        }
    });
    // Saved on unload, so the tick is kept however the dialog is closed, not only through the
    // close button.
    onUnload = [this] { mdlFileOperaiotn::SaveAppSetting("FrmVerCheck", "ExeOpen", Chk.value() == 1 ? "1" : "0"); };
}

void FrmVerCheck::Disp(int mode) {
    // Must come before Fill, which reads mode_ itself and again through DownloadAddress.
    mode_ = mode;
    Load();
    Fill();
    Show(true);
}

void FrmVerCheck::Fill() {
    BlockEvents quiet(*this);
    // Mode 9 needs no text from the version file, and there is nothing to download.
    if (mode_ == 9) {
        imTxt.setText("現在のバージョンは最新です。");
        Cmd[2].setEnabled(false);
    } else {
        imTxt.setText(withLineBreaks(
            MduFtpVer::ReadVersionIni(MduFtpVer::Settings().Edition, mode_ != 0 ? "Msg2" : "Msg")));
        Cmd[2].setEnabled(!DownloadAddress().empty());
    }
    Cmd[0].setEnabled(net::isHttpUrl(MduFtpVer::Settings().HomePage));
    Chk.setValue(QvGlobal::LeadingNumber(mdlFileOperaiotn::GetAppSetting("FrmVerCheck", "ExeOpen")) == 1 ? 1 : 0);
}

std::string FrmVerCheck::DownloadAddress() const {
    if (mode_ == 9) return {};
    std::string url = MduFtpVer::ReadVersionIni(MduFtpVer::Settings().Edition, mode_ != 0 ? "DownloadUrl2" : "DownloadUrl");
    // The address comes from the network: only a web page is handed to the desktop.
    return net::isHttpUrl(url) ? url : std::string();
}
