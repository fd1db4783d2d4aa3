/*
 * Runs a modal dialog that collects a base workbook, an output folder and a workbook kind for the
 * screen that calls it. Disp resets the controls, fills them from the caller's section of the
 * settings file, shows the form and returns result_. The OK button goes through ok(), which checks
 * the input and copies it to the members behind the getters; the kind goes to the shared output
 * globals instead. The settings are written back when the form unloads, under the caller named in
 * the latest Disp.
 */
#include "output/so_prn_opt.h"

#include <filesystem>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "output/mdu_output.h"
#include "core/base/general.h"
#include "core/base/window_pos.h"
#include "platform/profile/ini_file.h"

namespace {

std::string optTrimmed(const std::string& s) {
    // Strips ASCII spaces only, so tabs and full-width spaces stay. "  a b " gives b = 2 and a
    // last index of 4, hence 3 characters, "a b".
    const auto b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

SO_PRN_OPT::SO_PRN_OPT() : Form("SO_PRN_OPT", "エクセル出力条件") {
    setDialog(true);
    setControlBox(false);
    setSize(7800, 6000);
    for (int i = 0; i < 4; ++i) imTxt.add(i);
    imTxt[2].setVisible(false);
    imTxt[3].setVisible(false);
    imTxt[2].setPassword(true);
    imTxt[3].setPassword(true);
    Command1.add(0).setCaption("参照(&R)...");
    Command1.add(1).setCaption("参照(&R)...");
    Frame1.setCaption("エクセルの種類");
    Option2.setCaption("【正式版】計算式無し");
    Option1.setCaption("【参考版】計算式入り");
    Option2.setParent(&Frame1);
    Option1.setParent(&Frame1);
    Option2.setValue(true);
    Check1.setCaption("出力先に同一名のファイルがある場合に指定したシートのみ更新する。");
    Check1.setVisible(false);
    CmdOK.setCaption("OK");
    CmdOK.setDefault(true);
    CmdCancel.setCaption("ｷｬﾝｾﾙ");
    CmdCancel.setCancel(true);

    // The base workbook is the tax office's own file, which the program does not carry: the dialog says so.
    LabelBase.setCaption("※原本は税務署から配布された評価書のExcelファイルです（本プログラムには含まれていません）。\n"
                         "受け取ったファイルを任意のフォルダ（例：評価ファイルのフォルダ）に置き、「参照」で指定してください。");
    row({"配布されたExcelファイルの原本："});
    row({&imTxt[0], &Command1[0]});
    row({&LabelBase});
    row({"作成するExcelファイルの出力フォルダを指定："});
    row({&imTxt[1], &Command1[1]});
    row({&Option2}, &Frame1);
    row({&Option1}, &Frame1);
    row({&Frame1});
    LabelName.setCaption("作成するExcelファイルは標準地番号.xlsx の名前で作成されます。");
    row({&LabelName});
    row({"同一名のファイルがある場合、ファイルは上書きされます。"});
    row({&Check1});
    row({"パスワード(読取り用)：", &imTxt[2]});
    row({"パスワード(書込み用)：", &imTxt[3]});
    row(std::vector<forms::LayoutItem>{forms::stretch(), {&CmdOK}, {&CmdCancel}});

    // The flag is copied into the mutable lambda and lives there, so only the first activation
    // moves the focus; later ones leave it where the user had it.
    bool first = true;
    onActivate = [this, first]() mutable {
        if (first) imTxt[0].setFocus();
        first = false;
    };
    Command1.onClick([this](int i) {
        if (i == 0) {
            const std::string file = MduOutput::OpenFileDialog(
                this, "ｴｸｾﾙﾌｧｲﾙ(*.XLS;*.XLSX)|*.xls;*.XLS;*.xlsx;*.XLSX|すべてのﾌｧｲﾙ(*.*)|*.*",
                MduOutput::FolderOfPath(imTxt[0].text()),
                "配布されたExcelファイルの原本を指定して下さい。");
            // An empty result or a path that does not exist leaves the box as it was.
            if (!file.empty() && std::filesystem::exists(file)) imTxt[0].setText(file);
        } else {
            const std::string folder = MduOutput::BrowseForFolder(this, MduOutput::FolderOfPath(imTxt[1].text()),
                                                                  "作成するExcelファイルの出力フォルダを指定して下さい。");
            if (!folder.empty()) imTxt[1].setText(folder);
        }
    });
    CmdOK.onClick = [this] { ok(); };
    CmdCancel.onClick = [this] {
        result_ = 2;
        Hide();
    };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode == 0) {  // no control box: a close request from the window system only hides
            cancel = true;
            Hide();
        }
    };
    onLoad = [this] { MduWnd::RestoreWindowPos(*this, false); };
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, false);
        saveSettings();
    };
}

std::string SO_PRN_OPT::SettingsPath() {
    const auto& folder = core::openFile().CurrentFileFolder;
    return folder.empty() ? std::string() : folder + "/ExcelOutput.ini";  // no file open: nothing kept
}

std::string SO_PRN_OPT::WorkbookExtension(const std::string& callerName) {
    // Exactly two caller names get .xls; any other name, an empty one included, gets .xlsx.
    return callerName == "SO_PRN_03" || callerName == "SO_PRN_05" ? ".xls" : ".xlsx";
}

int SO_PRN_OPT::Disp(const forms::Form* caller) {
    Load();
    // Set before showing, so every way out except a successful ok() returns 2.
    result_ = 2;
    caller_ = caller ? caller->name() : std::string();
    LabelName.setCaption("作成するExcelファイルは標準地番号" + WorkbookExtension(caller_) + " の名前で作成されます。");
    {
        // Clears what an earlier showing left, passwords included. The guard covers this block
        // only; the values set below are outside it.
        BlockEvents quiet(*this);
        for (auto& t : imTxt) t.setText({});
        Check1.setValue(0);
        Option1.setValue(false);
        Option2.setValue(false);
    }
    const std::string file = SettingsPath();
    if (file.empty()) {
        Option2.setValue(true);
        Show(true);
        return result_;
    }
    imTxt[0].setText(QvGlobal::ReadIni(caller_, "元フルパス", file));
    imTxt[1].setText(QvGlobal::ReadIni(caller_, "後フルパス", file));
    // Only "1" selects Option1; a missing or different entry falls back to Option2.
    if (QvGlobal::ReadIni(caller_, "様式フラグ", file) == "1") Option1.setValue(true);
    else Option2.setValue(true);
    Show(true);
    return result_;
}

void SO_PRN_OPT::ok() {
    auto refuse = [](const std::string& text) { forms::MsgBox(text, forms::vbExclamation); };
    // With an error code the file checks below return false on failure instead of throwing.
    std::error_code ec;
    // Trimming serves only the emptiness test; the paths are checked and stored as typed.
    if (optTrimmed(imTxt[0].text()).empty()) return refuse("エクセルの原本を指定してください。");
    if (optTrimmed(imTxt[1].text()).empty()) return refuse("エクセルの出力先を指定してください。");
    if (!std::filesystem::is_regular_file(imTxt[0].text(), ec))
        return refuse("エクセルの原本が見つかりません。\nファイルを再度選択してください。");
    if (!std::filesystem::is_directory(imTxt[1].text(), ec))
        return refuse("エクセルの出力先が見つかりません。\nフォルダを再度選択してください。");
    // Reached only when all four checks pass. A refused or cancelled dialog keeps the previous
    // values, so the getters describe this showing only if Disp returned 1.
    basePath_ = imTxt[0].text();
    newPath_ = imTxt[1].text();
    readPass_.clear();
    writePass_ = imTxt[3].text();
    updateOnly_ = Check1.value() == 1;
    // The same numbers as the saved flag: 2 for Option2, 1 for Option1.
    MduOutput::outputGlobals().ExcelOutputKind = Option2.value() ? 2 : 1;
    result_ = 1;
    Hide();
}

void SO_PRN_OPT::saveSettings() {
    const std::string file = SettingsPath();
    if (file.empty()) return;
    // Loaded first so that the sections of other callers survive the save.
    auto doc = profile::IniDocument::load(file);
    doc.set(caller_, "元フルパス", imTxt[0].text());
    doc.set(caller_, "後フルパス", imTxt[1].text());
    doc.set(caller_, "様式フラグ", Option2.value() ? "2" : "1");
    // Passwords never sit in a plain settings file; old entries are taken out.
    doc.remove(caller_, "パスワード");
    doc.remove(caller_, "保存パスワード");
    doc.save(file);  // lets go: the open file's folder's export settings (ExcelOutput.ini), written whole by its writer
}
