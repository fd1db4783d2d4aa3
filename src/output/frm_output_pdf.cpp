/*
 * Runs a modal dialog that asks how the PDFs are split and where they go, and remembers both
 * answers in the settings. Disp resets the controls and results, fills in the remembered choices,
 * shows the dialog and returns result_ once it is hidden. The buttons end the dialog by setting
 * result_ and hiding, so the form and its public results outlive the closing and the caller can
 * still read them. The folder and the split are stored only after start has accepted the folder.
 */
#include "output/frm_output_pdf.h"

#include <filesystem>

#include "core/base/dialogs.h"
#include "core/base/settings.h"
#include "core/base/general.h"
#include "core/base/window_pos.h"

namespace {

// Takes off spaces only, at both ends: "  a b " gives "a b", and a text of nothing but spaces
// gives an empty one.
std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

bool isFolder(const std::string& path) {
    // The error_code overload keeps an unreadable or malformed path from throwing; it simply
    // counts as no folder.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(path, ec);
}

}  // namespace

FrmOutputPdf::FrmOutputPdf() : Form("FrmOutputPdf", "PDF出力条件") {
    setDialog(true);
    setSize(6300, 3900);
    Frame1.setCaption("出力タイプ");
    Opt.add(0).setCaption("標準宅地毎");
    Opt.add(1).setCaption("一括");
    Opt[0].setParent(&Frame1);
    Opt[1].setParent(&Frame1);
    Label1.add(0).setCaption("XX-XXXX（標準地番号）.pdf が作成されます。");
    Label1.add(2).setVisible(false);
    Label2.setCaption("評価書.pdf が作成されます。");
    imTxt.add(1);
    Cmd.add(0).setCaption("ＰＤＦ出力開始");
    Cmd.add(1).setCaption("キャンセル");
    Cmd.add(2).setCaption("参照");
    Cmd[1].setCancel(true);

    row({&Opt[0], &Label1[0]}, &Frame1);
    row({&Opt[1], &Label2}, &Frame1);
    row({&Frame1});
    row({"出力先フォルダ"});
    row({&imTxt[1], &Cmd[2]});
    row({&Label1[2]});
    row(std::vector<forms::LayoutItem>{forms::stretch(), {&Cmd[0]}, {&Cmd[1]}});

    Cmd.onClick([this](int i) {
        if (i == 0) start();
        else if (i == 1) { result_ = 2; Hide(); }
        else browse();
    });
    onLoad = [this] { MduWnd::RestoreWindowPos(*this, false); };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, false);
        QvGlobal::UnloadForm(this);
    };
    // The close box (mode 0) is turned into a cancel: the unload is refused and the form only
    // hidden, so Disp can return 2 from a form that is still loaded.
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {
            cancel = true;
            result_ = 2;
            Hide();
        }
    };
}

int FrmOutputPdf::Disp(const forms::Form* caller, int /*mode*/) {
    Load();
    {
        // Events are held back while the controls are emptied, so no handler runs on the
        // half-reset state; the block ends with this scope.
        BlockEvents quiet(*this);
        imTxt[1].setText({});
        Opt[0].setValue(false);
        Opt[1].setValue(false);
    }
    // Cleared on each call, so that after a cancel the caller does not find the folder or the
    // choice of an earlier run.
    pu_iPdfKbn = 0;
    pu_sHyokainNo.clear();
    pu_sPdfFolderPath.clear();
    const std::string who = caller ? caller->name() : std::string();
    if (who == "SO_PRN_02" || who == "SO_PRN_04" || who == "SO_PRN_06") {
        // The note names the files the case-card print writes, one per land or one for all.
        Label1[0].setCaption("XX-XXXX（標準地番号）の事例.pdf が作成されます。");
        Label2.setCaption("事例.pdf が作成されます。");
    } else {
        Label1[0].setCaption("XX-XXXX（標準地番号）の評価書.pdf が作成されます。");
        Label2.setCaption("評価書.pdf が作成されます。");
        setCaption("PDF出力条件");
        Frame1.setVisible(true);
        Cmd[0].setCaption("ＰＤＦ出力開始");
    }
    Label1[2].setVisible(false);
    Opt[0].setValue(true);
    // The folder the same print screen's last PDFs went to (another screen's are not offered), else
    // the last of any screen.
    caller_ = who;
    std::string folder = who.empty() ? std::string() : KELMAR::ReadKelmarIni("SavePdfFolder", who);
    if (folder.empty()) folder = KELMAR::ReadKelmarIni("SavePdfFolder", "FrmOutputPdf");
    imTxt[1].setText(folder);
    // One file per land is the default set above; only a stored "1" changes it, so a missing or
    // odd setting keeps the default.
    if (KELMAR::ReadKelmarIni("PdfOutType", "FrmOutputPdf") == "1") Opt[1].setValue(true);
    // Cancel is assumed before showing. Only start sets 1, so any other way out of the dialog
    // reads as cancelled.
    result_ = 2;
    Show(true);
    return result_;
}

// A refused folder returns without hiding, which leaves the dialog open for another try with
// nothing stored.
void FrmOutputPdf::start() {
    const std::string folder = trimmed(imTxt[1].text());
    if (folder.empty()) {
        forms::MsgBox("保存先フォルダを指定してください。", forms::vbExclamation);
        return;
    }
    if (!isFolder(imTxt[1].text())) {
        forms::MsgBox("有効な保存先フォルダを指定してください。", forms::vbExclamation);
        return;
    }
    pu_iPdfKbn = Opt[1].value() ? 1 : 0;
    pu_sPdfFolderPath = imTxt[1].text();
    KELMAR::WriteKelmarIni("SavePdfFolder", "FrmOutputPdf", pu_sPdfFolderPath);
    // Stored a second time under the print screen's name; Disp reads this entry first and the
    // shared one only when it is empty.
    if (!caller_.empty()) KELMAR::WriteKelmarIni("SavePdfFolder", caller_, pu_sPdfFolderPath);
    KELMAR::WriteKelmarIni("PdfOutType", "FrmOutputPdf", Opt[1].value() ? "1" : "0");
    result_ = 1;
    Hide();
}

void FrmOutputPdf::browse() {
    const std::string current = imTxt[1].text();
    const std::string chosen =
        isFolder(current) ? QvGlobal::BrowseFolderFrom(this, {}, current, 1) : QvGlobal::BrowseFolder(this);
    // An empty answer means no folder was chosen; the typed text then stays.
    if (!chosen.empty()) imTxt[1].setText(chosen);
}
