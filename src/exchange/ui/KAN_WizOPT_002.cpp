/*
 * Copies the settings files whose names start with kPrefix between the valuation-file folder and a
 * folder the user chooses, inwards in mode 0 and outwards in mode 1. Box 0 is the source and box 1
 * the target in both modes, so one routine, copyTicked, serves both; mode_ decides which box is
 * fixed and how messages are worded. Leaving the first step fills the grid from the source,
 * checkStart validates boxes and ticks, and runJob copies the ticked rows. mode_ has to be set
 * before the boxes are filled or settings are read, since both depend on it.
 */
#include "exchange/ui/KAN_WizOPT_002.h"

#include <algorithm>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/frm_msg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/width.h"
#include "core/grid/cla_spread.h"
#include "platform/shell/replacement.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "store/creator.h"

namespace fs = std::filesystem;

namespace exchange::ui {

namespace {

// FillFileList spells this prefix out again in its search pattern and strips it by length, so the
// two must change together.
constexpr const char* kPrefix = "KAN_OPT_002_";

// Takes out spaces and tabs anywhere in the text, not just at its ends.
std::string withoutBlanks(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t') out += c;
    return out;
}

}  // namespace

KAN_WizOPT_002::KAN_WizOPT_002()
    : StepWizard("KAN_WizOPT_002", "収益チェックデータ授受ウィザード",
                 {"ファイルの場所を指定してください。", "対象データを選択してください。", "準備完了！"}) {
    setBarStart();
    setSize(9000, 6600);
    // Replaces the first seven bytes of the caption set by the base class. substr throws when the
    // caption is shorter than that, so the base captions must keep a lead of at least this length.
    for (int i = 0; i < 3; ++i) lblStep[i].setCaption("STEP" + std::to_string(i + 1) + " " + lblStep[i].caption().substr(7));
    Label1.add(0).setCaption("読込元：");
    Label1.add(1).setCaption("複写／復元先：");
    for (int i = 0; i < 2; ++i) {
        ImText1.add(i);
        cmdBrowse.add(i).setCaption("参照...");
        cmdExp.add(i).setCaption("ﾌｫﾙﾀﾞ");
        cmdExp[i].setToolTip("フォルダ／ドライブの内容を表示します");
        // The button is shown only when a folder viewer has been set; the click handler tests for
        // it again before calling.
        cmdExp[i].setVisible(static_cast<bool>(folderViewer()));
        for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[i], &ImText1[i], &cmdBrowse[i], &cmdExp[i]})
            c->setParent(&PanWiz[0]);
    }
    Command1.add(0).setCaption("全印On");
    Command1.add(1).setCaption("全印Oｆｆ");
    Command1.add(2).setCaption("再表示");
    for (int i = 0; i < 3; ++i) Command1[i].setParent(&PanWiz[1]);
    vaSpread1.setParent(&PanWiz[1]);
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxCols(2);
    vaSpread1.setMaxRows(0);
    spd.CellValue(1, 0, "印");
    spd.CellValue(2, 0, "用途区分");
    spd.ColWidth(1, 4);
    spd.ColWidth(2, 30);
    spd.CellLock(2, -1, true);

    for (int i = 0; i < 3; ++i) row({&lblStep[i]}, &PanWiz[i]);
    row({&Label1[0], &ImText1[0], &cmdBrowse[0], &cmdExp[0]}, &PanWiz[0]);
    row({&Label1[1], &ImText1[1], &cmdBrowse[1], &cmdExp[1]}, &PanWiz[0]);
    row({&Command1[0], &Command1[1], forms::stretch(), &Command1[2]}, &PanWiz[1]);
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, &PanWiz[1], true);
    finishLayout();
    lblTitle[0].setCaption("ファイル複写");

    cmdBrowse.onClick([this](int i) { browseFolderInto(ImText1[i]); });
    cmdExp.onClick([this](int i) {
        if (folderViewer()) folderViewer()(ImText1[i].text());
    });
    Command1.onClick([this](int i) {
        if (i == 2) FillFileList();
        else setAllChecks(vaSpread1, i == 0);
    });
    // The base class's unload handler is kept and run first. An exception while remembering the
    // drive is swallowed, so the folder settings are still saved and the form can close. The path
    // remembered is the outside one: box 0 in mode 0, box 1 in mode 1.
    auto restoreUnload = onUnload;
    onUnload = [this, restoreUnload] {
        if (restoreUnload) restoreUnload();
        try {
            KELMAR::SaveLastDrive(ImText1[mode_ == 0 ? 0 : 1].text());
        } catch (const std::exception&) {
        }
        SaveFolderSettings();
    };
}

std::string KAN_WizOPT_002::settingsFile() const { return store::valuationFileFolder() + "/Kelmar.ini"; }
// Gives each direction its own section, "KAN_WizOPT_0020" or "KAN_WizOPT_0021", so the folder last
// used for restoring does not turn up when copying out.
std::string KAN_WizOPT_002::section() const { return "KAN_WizOPT_002" + std::to_string(mode_); }

// Any mode other than 0 counts as 1. LoadFolderSettings must follow InitLayout: the remembered
// folder replaces the last drive that InitLayout puts in as default, and the other order would
// lose it.
void KAN_WizOPT_002::Disp(int mode) {
    mode_ = mode == 0 ? 0 : 1;
    Load();
    InitLayout();
    LoadFolderSettings();
    ShowStep(0);
    Show(true);
}

void KAN_WizOPT_002::InitLayout() {
    const std::string fileFolder = store::valuationFileFolder();
    // Restoring (mode 0) fixes the target, box 1, to the valuation-file folder and leaves box 0
    // open; copying out fixes the source, box 0.
    const int fixed = mode_ == 0 ? 1 : 0;
    const int outside = 1 - fixed;
    lblTitle[0].setCaption(mode_ == 0 ? "ファイル復元" : "ファイル複写");
    ImText1[outside].setText(KELMAR::LoadLastDrive());
    ImText1[fixed].setText(fileFolder);
    fixFolderBox(ImText1[fixed], &cmdBrowse[fixed], &cmdExp[fixed]);
}

// Only the outside box is read back. The fixed one always follows the present valuation-file
// folder, and an empty entry keeps the default.
void KAN_WizOPT_002::LoadFolderSettings() {
    const int outside = mode_ == 0 ? 0 : 1;
    const std::string remembered =
        QvGlobal::ReadIni(section(), "ImText1(" + std::to_string(outside) + ")", settingsFile());
    if (!remembered.empty()) ImText1[outside].setText(remembered);
}

void KAN_WizOPT_002::SaveFolderSettings() {
    // The settings file lies in this folder, so without the folder there is nowhere to write.
    if (!QvGlobal::FolderExists(store::valuationFileFolder())) return;
    for (int i = 0; i < 2; ++i)
        QvGlobal::WriteIni(section(), "ImText1(" + std::to_string(i) + ")", settingsFile(), ImText1[i].text());
}

// Uses the same test for a tick as copyTicked, which makes the count fit as the end of its
// progress bar.
long KAN_WizOPT_002::GetCheckCount() {
    long n = 0;
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
        if (QvGlobal::LeadingNumber(vaSpread1.GetText(1, r)) != 0) ++n;
    return n;
}

void KAN_WizOPT_002::leaveStep(int n) {
    if (n == 0) FillFileList();
}

// Rebuilds the grid from the source folder. Rows are dropped first, so ticks the user changed are
// lost and every file found comes back ticked.
void KAN_WizOPT_002::FillFileList() {
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxRows(0);
    const std::string source = QvGlobal::AddPathSeparator(ImText1[0].text());
    std::vector<std::string> names;
    for (const auto& path : shell::expandPattern(source + "KAN_OPT_002_*.ini")) {
        if (!shell::isFile(path)) continue;
        const std::string name = QvGlobal::RemoveExtension(fs::path(path).filename().string());
        // Cuts the prefix and the extension away: "KAN_OPT_002_A.ini" is listed as "A". copyTicked
        // puts both back to find the file.
        names.push_back(name.substr(std::string(kPrefix).size()));
    }
    for (const auto& use : names) {
        const int r = vaSpread1.MaxRows() + 1;
        vaSpread1.setMaxRows(r);
        spd.SetupCellTypeCheck(1, r, true, "");
        vaSpread1.SetText(2, r, use);
    }
    if (!names.empty()) setAllChecks(vaSpread1, true);
}

bool KAN_WizOPT_002::CheckInputs() {
    auto warn = [](const char* text) {
        forms::MsgBox(text, forms::vbExclamation);
        return false;
    };
    if (ImText1[0].text().empty()) return warn("読込元が指定されていません。");
    // The folder is narrowed before it is tested, so the folder tested is the one read.
    const std::string source = withoutBlanks(core::toNarrow(ImText1[0].text()));
    if (!QvGlobal::FolderExists(source)) return warn("読込元が存在しないか無効です。");
    // copyTicked reads the source from this box, so the checked form has to be written back.
    ImText1[0].setText(source);
    if (ImText1[1].text().empty()) return warn("複写／復元先が指定されていません。");
    if (!QvGlobal::FolderExists(ImText1[1].text())) return warn("複写／復元先が存在しないか無効です。");
    if (GetCheckCount() == 0) return warn("対象のデータを選択してください！");
    return true;
}

bool KAN_WizOPT_002::checkStart() { return CheckInputs(); }

void KAN_WizOPT_002::runJob() {
    if (mode_ == 0) RestoreIn();
    else CopyOut();
}

void KAN_WizOPT_002::RestoreIn() { copyTicked(); }
void KAN_WizOPT_002::CopyOut() { copyTicked(); }

void KAN_WizOPT_002::copyTicked() {
    const std::string source = QvGlobal::AddPathSeparator(ImText1[0].text());
    const std::string target = QvGlobal::AddPathSeparator(ImText1[1].text());
    SetProgressRange(0, static_cast<double>(GetCheckCount()), 0);
    const std::string question =
        mode_ == 0 ? std::string("復元します。よろしいですか？") : "'" + ImText1[1].text() + "' に複写しても良いですか？";
    if (forms::MsgBox(question, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
        requestStop();
        return;
    }
    auto& session = core::session();
    // Cleared so that "overwrite all" from an earlier run does not carry over into this one.
    session.OverwriteChoice = 0;
    int copied = 0;
    auto tellCopied = [&] {
        if (copied > 0)
            noteWritten(std::to_string(copied) + (mode_ == 0 ? "件のデータを復元しました！" : "件のデータを複写しました！") + "（" + target + "）");
    };
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (QvGlobal::LeadingNumber(vaSpread1.GetText(1, r)) == 0) continue;
        // Stepped before the skips below, so skipped files count too and the bar reaches its end.
        StepProgress();
        const std::string use = vaSpread1.GetText(2, r);
        if (use.empty()) continue;
        const std::string file = kPrefix + use + ".ini";
        if (mode_ == 1) SetStatusText(file + "をエクスポート中...");
        const std::string from = shell::resolveCase(source + file);
        // The file may have gone since the list was filled; it is noted and the run carries on
        // with the next.
        if (!QvGlobal::FileExists(from)) {
            noteNotWritten(file + "（読込元にありません）");
            continue;
        }
        const std::string to = shell::resolveCase(target + file);
        // A folder of the file's name is in the way: the copy would land inside it, and no answer
        // to an overwrite question changes that.
        if (shell::isFolder(to)) {
            noteFailure(file + "を複写できませんでした。\n複写先[" + to + "]は同じ名前のフォルダです。");
            continue;
        }
        // The dialog answers through the session: 1 skips this file, 2 overwrites it and stops the
        // asking for the rest of the run, 3 ends the run, and any other value overwrites this file
        // alone.
        if (QvGlobal::FileExists(to) && session.OverwriteChoice != 2) {
            session.OverwritePromptText = "[" + file + "]は既に存在します。上書きしてもよろしいですか？";
            msg1 dialog;
            dialog.Show(true);
            if (session.OverwriteChoice == 1) {
                noteNotWritten(file + "（上書きしませんでした）");
                continue;
            }
            if (session.OverwriteChoice == 3) {
                forms::Beep();
                requestStop();
                // Files copied before the stop stay in place, so they are still reported.
                tellCopied();
                SetProgressRange(0, 100, 0);
                SetStatusText("");
                return;
            }
        }
        SetStatusText(file + "をコピーしています...");
        if (std::string why; shell::replaceByCopy(from, to, &why) == 0) {
            // Clearing the tick leaves the skipped and failed rows marked, so a second start takes
            // up just those.
            vaSpread1.SetText(1, r, "0");
            ++copied;
        } else {
            noteFailure(file + "を複写できませんでした。" + (why.empty() ? std::string() : "\n" + why));
        }
    }
    tellCopied();
    // Nothing copied is said by the last message, with why each file was not.
    if (!runFailed() && copied > 0)
        forms::MsgBox(std::to_string(copied) + (mode_ == 0 ? "件のデータを復元しました！" : "件のデータを複写しました！"), forms::vbInformation);
    SetProgressRange(0, 100, 0);
    SetStatusText("");
}

}  // namespace exchange::ui

namespace KAN_WizOPT_002 {

bool Available() { return true; }

void Disp(int mode) {
    // The wizard is a local object destroyed when this function returns, so its Show(true) must
    // not come back before the form is closed.
    exchange::ui::KAN_WizOPT_002 wizard;
    wizard.Disp(mode);
}

}  // namespace KAN_WizOPT_002
