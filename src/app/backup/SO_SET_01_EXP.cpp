/*
 * Builds one dialog layout for two jobs, writing the settings screen's values to a text file in a
 * chosen folder and reading them back. The base class owns the controls, the folder picking and
 * the remembered folder; each derived class supplies start(), which the first button runs. Disp()
 * must settle which settings screen is used before the dialog shows, because start() hands the
 * folder to that screen and the screen does the reading or writing. The answer to the overwrite
 * question comes back through the shared session, so it is reset before each run.
 */
#include "app/backup/SO_SET_01_EXP.h"

#include <exception>

#include "app/KAN_EXP.h"
#include "app/SO_SET_01.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/frm_msg.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"

namespace {

// Used for the export's overwrite check and the import's existence check. The settings screen is
// given only the folder, so the name it uses itself has to agree with this one.
const char* const kSettingsText = "SO_SET01.TXT";

}  // namespace

SettingsTransferDialog::SettingsTransferDialog(const char* name, const char* caption, bool exporting) : Form(name, caption) {
    setDialog(true);
    setSize(7400, exporting ? 3800 : 3200);
    lblTitle.setParent(&SSPanelTop);
    lblTitle.setCaption(caption);
    lblTitle.setFont("", 12, true);
    ImText1.add(0);
    cmdTool1.setCaption("参照");
    cmdExp.setCaption("...");
    cmdExp.setToolTip("フォルダ／ドライブの内容を表示します");
    CSCmdBtn1.add(0).setCaption(exporting ? "複写開始" : "復元開始");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    Frame1.setCaption("ファイル形式");
    SSOption1.setCaption("SO2025");
    SSOption1.setValue(true);
    SSOption1.setParent(&Frame1);
    SSPanel1.add(0).setCaption("複写しています...　");
    SSPanel1[0].setVisible(false);
    Frame1.setVisible(exporting);
    row({&lblTitle, forms::stretch()}, &SSPanelTop);
    row({&SSPanelTop});
    row({forms::caption("ﾌｧｲﾙの場所：", 1200), forms::grow(ImText1[0]), &cmdTool1, &cmdExp});
    row({&SSOption1, forms::stretch()}, &Frame1);
    row({&Frame1, &SSPanel1[0], forms::stretch()});
    row({forms::grow(Text1)});
    row({forms::grow(CSMeter1)});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});
    // Browsing starts from the typed folder only if that exists. An empty result leaves the typed
    // text as it was.
    cmdTool1.onClick = [this] {
        const std::string cur = KELMAR::TrimBlanks(ImText1[0].text());
        const std::string chosen = !cur.empty() && QvGlobal::FolderExists(cur) ? QvGlobal::BrowseFolderFrom(this, "", cur, 1)
                                                                               : QvGlobal::BrowseFolder(this);
        if (!chosen.empty()) ImText1[0].setText(chosen);
    };
    cmdExp.onClick = [this] {
        KAN_EXP browser;
        browser.Load();
        browser.Disp(ImText1[0].text());
        if (browser.isLoaded()) browser.Unload();
    };
    // start() is pure virtual here; calling it from the click, after construction, reaches the
    // derived class's version.
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) start();
        else Unload();
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        ImText1[0].setText(KELMAR::LoadLastDrive());
    };
    onUnload = [this] {
        try {
            KELMAR::SaveLastDrive(ImText1[0].text());
        } catch (const std::exception&) {
            // The remembered folder is a convenience: a failed write only loses it.
        }
        KELMAR::CleanWorkFiles("", true);
    };
}

void SettingsTransferDialog::Disp(SO_SET_01* screen) {
    settings = screen;
    // With no screen given, the loaded forms are searched without stopping at a match, so the last
    // one found wins. If none is loaded the pointer stays null, which is why both start() methods
    // test it.
    if (!settings)
        for (forms::Form* f : forms::loadedForms())
            if (auto* s = dynamic_cast<SO_SET_01*>(f)) settings = s;
    if (!isLoaded()) Load();
    Show(true);
}

// Text of blanks alone comes back empty, so both start() methods treat it as no folder.
std::string SettingsTransferDialog::folder() const { return KELMAR::TrimBlanks(ImText1[0].text()); }

SO_SET_01_EXP::SO_SET_01_EXP() : SettingsTransferDialog("SO_SET_01_EXP", "ファイル複写", true) {}

void SO_SET_01_EXP::start() {
    const std::string dest = folder();
    if (dest.empty() || !QvGlobal::FolderExists(dest)) {
        forms::MsgBox("複写先が存在しないか無効です！", forms::vbInformation);
        return;
    }
    CSMeter1.setRange(0, 1);
    CSMeter1.setValue(0);
    if (forms::MsgBox("'" + dest + "' に複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    SSPanel1[0].setVisible(true);
    auto& session = core::session();
    session.OverwriteChoice = 0;
    CSMeter1.setValue(1);
    // Once the panel is visible, each way out of the export has to run this, or the "copying"
    // panel stays on the screen.
    auto done = [this] {
        SSPanel1[0].setVisible(false);
        Text1.setCaption("");
    };
    const std::string target = QvGlobal::AddPathSeparator(dest) + kSettingsText;
    bool write = true;
    if (QvGlobal::FileExists(target)) {
        session.OverwritePromptText = "[" + target + "]は既に存在します。上書きしてもよろしいですか？";
        msg1 question;
        question.Show(true);
        // 3 stops the whole export, 1 keeps the existing file and skips the write, and any other
        // value, including the 0 set above, overwrites.
        if (session.OverwriteChoice == 3) {
            forms::Beep();
            forms::MsgBox("処理を中止しました。", 0);
            done();
            return;
        }
        write = session.OverwriteChoice != 1;
    }
    if (write) {
        Text1.setCaption(std::string(kSettingsText) + "を出力しています...");
        try {
            if (settings) settings->DATA_PUT_TXT(dest);
        } catch (const std::exception& e) {
            done();
            forms::MsgBox(std::string("設定を書き込めませんでした。\r\n") + forms::errorWords(e), forms::vbExclamation);
            return;
        }
    }
    // A file kept at the question was not written: only a written one is reported as copied.
    forms::MsgBox(write ? "複写しました！" : "複写しませんでした。既にあるファイルはそのままです。", forms::vbInformation);
    done();
}

SO_SET_01_IMP::SO_SET_01_IMP() : SettingsTransferDialog("SO_SET_01_IMP", "ファイル復元", false) {}

void SO_SET_01_IMP::start() {
    // The valuation folder is tested first, so without it the import ends before the source is
    // looked at.
    if (!QvGlobal::FolderExists(store::valuationFileFolder())) {
        forms::MsgBox("復元先が存在しないか無効です！", forms::vbInformation);
        return;
    }
    const std::string source = folder();
    if (!source.empty() && QvGlobal::FileExists(QvGlobal::AddPathSeparator(source) + kSettingsText)) {
        if (forms::MsgBox("復元します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
        CSMeter1.setRange(0, 1);
        core::session().OverwriteChoice = 0;
        CSMeter1.setValue(1);
        Text1.setCaption("復元しています...");
        if (settings) settings->DATA_GET_TXT(source);
        forms::MsgBox("復元しました！", forms::vbInformation);
    } else {
        forms::MsgBox("復元するファイルが存在しません！", forms::vbExclamation);
    }
    Text1.setCaption("");
}
