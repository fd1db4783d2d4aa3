/*
 * Lets the user tick kinds of data folder and re-creates the databases in each, one folder after
 * another. Disp fills the list of valuation files and shows the dialog modally; the start button
 * leads through RunRemake to RemakeKind, which resolves the folder with KindFolder and passes it
 * to the store. Events are processed during the work, so a click can set stop_ while RunRemake is
 * still on the stack. The dialog is hidden, not unloaded, by its own buttons, and Disp then
 * returns result_.
 */
#include "app/frmDlgFileRemake.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/window_pos.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "store/file_list.h"
#include "store/rebuild.h"
#include "platform/text/whole_number.h"

namespace fs = std::filesystem;

namespace {

struct Kind {
    const char* caption;
    const char* label;
};
// The index is the kind number used by Check1, LabelFolder, KindFolder and RemakeKind, so the
// order here is bound to theirs. Kind 0 has no label text because its row holds the combo box
// instead.
const Kind kKinds[] = {{"データフォルダ", ""},   {"事例マスタ", "/MST_KAN"}, {"マスタ", "/MST"},
                       {"固評文章マスタ", "/BUN_SI"}, {"文章マスタ", "/BUN"},   {"固評コード", "/CODE_SI"},
                       {"コード", "/CODE"}};

// File number 12 gives "0012", used both in the list's text and as the folder name under the
// valuation root.
std::string remakeFourDigits(long n) {
    char s[16];
    std::snprintf(s, sizeof s, "%04ld", n);
    return s;
}

// Strips plain spaces only; tabs and full-width spaces stay. A text of nothing but spaces becomes
// empty.
std::string trimmed(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

frmDlgFileRemake::frmDlgFileRemake() : Form("frmDlgFileRemake", "データベースの再作成") {
    setDialog(true);
    setSize(8400, 6200);
    Label1.setCaption("フォルダ内のデータベースファイル（*.MDB)を再作成します。\n"
                      "※この機能は、サポートにて指示があった場合に実行してください。");
    Label1.setWordWrap(true);
    Label1.setSize(8000, 560);
    Frame1.setCaption("種類");
    for (int k = 0; k < 7; ++k) {
        Check1.add(k).setCaption(kKinds[k].caption);
        Check1[k].setParent(&Frame1);
        Check1[k].setSize(2200, 300);
        if (k > 0) {
            LabelFolder.add(k).setCaption(kKinds[k].label);
            LabelFolder[k].setParent(&Frame1);
        }
    }
    Combo1.add(1).setStyle(2);
    Combo1[1].setParent(&Frame1);
    Combo1[1].setSize(5000, 300);
    imTxt.add(1).setLocked(true);
    Cmd.add(0).setCaption("開始");
    Cmd.add(1).setCaption("キャンセル");
    Cmd.add(2).setCaption("参照");
    for (int i : {0, 1, 2}) Cmd[i].setSize(1300, 400);
    Cmd[1].setCancel(true);

    row({&Label1});
    row({&Check1[0], &Combo1[1], forms::stretch()}, &Frame1);
    for (int k = 1; k < 7; ++k) row({&Check1[k], &LabelFolder[k], forms::stretch()}, &Frame1);
    row({&Frame1});
    row({forms::caption("場所：", 700), &imTxt[1], &Cmd[2]});
    row({&CSMeter1});
    row({&lblMsg, forms::stretch()});
    row({forms::stretch(), &Cmd[0], &Cmd[1]});

    // Choosing a real file ticks kind 0, and going back to the first item, whose data is 0, clears
    // the tick.
    Combo1[1].onClick = [this] { Check1[0].setValue(QvGlobal::SelectedItemData(Combo1[1]) != 0 ? 1 : 0); };
    Cmd.onClick([this](int i) {
        if (i == 0) {
            // A second start can arrive through DoEvents while a run is under way; it is ignored
            // so that runs never nest.
            if (running_) return;
            RunRemake();
            // Set after RunRemake whatever came of it, so 1 says that start was pressed, not that
            // anything was re-created.
            result_ = 1;
            Hide();
        } else if (i == 1) {
            if (running_) {
                stop_ = true;  // taken between two files
                return;
            }
            result_ = 2;
            Hide();
        } else if (i == 2) {
            const std::string current = imTxt[1].text();
            const std::string chosen = QvGlobal::FolderExists(current)
                                           ? QvGlobal::BrowseFolderFrom(this, {}, current, 0)
                                           : QvGlobal::BrowseFolder(this);
            if (!chosen.empty()) imTxt[1].setText(chosen);
        }
    });
    onLoad = [this] { formLoad(); };
    onUnload = [this] { formUnload(); };
    onQueryUnload = [this](bool& cancel, int mode) {
        if (mode != 0) return;  // closed by its caller
        // The close box never unloads the form itself. During a run it acts as a stop request and
        // the dialog stays; otherwise it hides the dialog like the cancel button.
        cancel = true;
        if (running_) {
            stop_ = true;
            return;
        }
        result_ = 2;
        Hide();
    };
}

void frmDlgFileRemake::formLoad() {
    // Cancel is the answer until start has been pressed.
    result_ = 2;
    MduWnd::RestoreWindowPos(*this);
}

void frmDlgFileRemake::formUnload() { MduWnd::SaveWindowPos(*this); }

int frmDlgFileRemake::Disp() {
    InitDialog();
    Show(true);
    return result_;
}

void frmDlgFileRemake::InitDialog() {
    auto& combo = Combo1[1];
    combo.Clear();
    // Item data 0 marks "no file chosen"; the Combo1 handler relies on it.
    combo.AddItem("（ファイルを選択してください）", 0, -1);
    const std::string list = SOU_SOUZO::FileListPath();
    if (!QvGlobal::FileExists(list)) {
        forms::MsgBox("ファイルが見つかりません。\r\n[" + list + "]", forms::vbExclamation);
    } else {
        try {
            dao::Database db = dao::Database::open(list);
            auto rs = db.openRecordset("SELECT * FROM ファイル選択 WHERE 行番号 > 0 ORDER BY 行番号");
            for (; !rs.Eof(); rs.MoveNext()) {
                // A row number that cannot be taken as a whole number becomes 0 instead of ending
                // the load.
                const long number = text::wholeNumber<long>(rs["行番号"].toDouble()).value_or(0);
                const std::string title = trimmed(KELMAR::NullToTrimmedText(rs["タイトル"]));
                const double year = KELMAR::NullToZero(rs["年"]).toDouble();
                // Rows with neither title nor year are left out of the list.
                if (title.empty() && year == 0) continue;
                std::string text = remakeFourDigits(number) + " " + title;
                if (year != 0)
                    text += "［" + KELMAR::NullToTrimmedText(rs["和暦"]) +
                            KELMAR::FormatEraYear(text::wholeNumber<int>(year).value_or(0), "##") + "年］";
                combo.AddItem(text, number, -1);
            }
        } catch (const std::exception&) {
            // The list is a convenience: without it only the first item is offered.
        }
    }
    combo.setListIndex(0);
    // Preselects the valuation file now open, if there is one.
    if (core::openFile().CurrentFileNumber != 0)
        QvGlobal::SelectComboItemData(combo, std::to_string(core::openFile().CurrentFileNumber));
    Check1[0].setValue(1);
}

std::string frmDlgFileRemake::KindFolder(int kind) const {
    const auto& f = core::folders();
    switch (kind) {
    case 0:
        // With file 12 chosen, this is the valuation root followed by "0012".
        return QvGlobal::AddPathSeparator(f.ValuationRootFolder) + remakeFourDigits(QvGlobal::SelectedItemData(Combo1[1]));
    case 1: return f.CaseMasterFolder;
    case 2: return f.MasterFolder;
    case 4: return f.SentenceMasterFolder;
    case 6: return f.UnifiedCodeFolder;
    // Kinds 3 and 5 have no folder here. RemakeKind meets the empty text with a message and counts
    // 0 files.
    default: return {};
    }
}

// All checks and the confirmation come before running_ is set, so each early return leaves the
// buttons and flags untouched. stop_ is the user's request, while stopped_ and failed_ are what
// RemakeKind reports back.
void frmDlgFileRemake::RunRemake() {
    bool any = false;
    for (int k = 0; k < 7; ++k) any = any || Check1[k].checked();
    if (!any) {
        forms::MsgBox("対象の種類にチェックをつけてください！", forms::vbExclamation);
        return;
    }
    // A valuation file of a later version is not rebuilt in today's layouts.
    if (Check1[0].checked() && KELMAR::RefuseLaterVersionFolder(KindFolder(0))) return;
    if (forms::MsgBox("印のついたフォルダ内のデータベース(*.mdb)を再作成します。\r\nよろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    running_ = true;
    stop_ = stopped_ = failed_ = false;
    Cmd[0].setEnabled(false);
    Cmd[1].setCaption("中止");
    int total = 0;
    // A stop or failure ends the loop, but folders finished earlier stay re-created and counted.
    // If the first folder gave 5 files and the second is stopped, total is 5. A missing or empty
    // folder only adds 0 and the next kind still runs.
    for (int k = 0; k < 7 && !stopped_ && !failed_; ++k)
        if (Check1[k].checked()) total += RemakeKind(k);
    running_ = false;
    Cmd[0].setEnabled(true);
    Cmd[1].setCaption("キャンセル");
    CSMeter1.setValue(0);
    lblMsg.setCaption("");
    if (stopped_) forms::MsgBox("中止しました。作業中だったフォルダのファイルは元のままです。", forms::vbInformation);
    if (total < 1)
        forms::MsgBox("再作成するファイルはありません！", forms::vbInformation);
    else
        forms::MsgBox(std::to_string(total) + "個のファイルを再作成しました！", forms::vbInformation);
}

int frmDlgFileRemake::RemakeKind(int kind) {
    const std::string folder = KindFolder(kind);
    imTxt[1].setText(folder);
    if (trimmed(folder).empty()) {
        forms::MsgBox("フォルダを指定してください。", forms::vbExclamation);
        return 0;
    }
    if (!QvGlobal::FolderExists(folder)) {
        forms::MsgBox(folder + "が有効ではないか存在しません！", forms::vbExclamation);
        return 0;
    }
    lblMsg.setCaption(std::string(kKinds[kind].caption) + "[" + folder + "]を再作成しています...");
    CSMeter1.setValue(0);
    // Lets the window paint the new caption and the emptied meter before the work begins.
    forms::DoEvents();
    // Every database of the folder goes through the database layer: an idle connection must not
    // keep a replaced file open.
    dao::releaseIdleConnections();
    // The callback reports progress and also decides whether to go on: DoEvents delivers a waiting
    // click on the stop button, and the returned false then asks the store to stop. stop_ is not
    // cleared between folders, so a late click takes effect in the next one.
    const auto result = store::RebuildFolderDatabases(folder, kind == 0, [&](int done, int count, const std::string& name) {
        // The range goes 50 beyond the file count, so with 10 files the meter stands at 10 of 60
        // when all are done and is not yet full.
        CSMeter1.setRange(0, count + 50);
        CSMeter1.setValue(done);
        if (!name.empty()) lblMsg.setCaption(std::string(kKinds[kind].caption) + "[" + folder + "] " + name + " を再作成しています...");
        forms::DoEvents();
        return !stop_;
    });
    if (result.stopped) {
        stopped_ = true;
        // A stopped or failed folder counts as 0, since its files change together or not at all.
        return 0;
    }
    if (result.failed) {
        failed_ = true;
        forms::MsgBox(result.message, forms::vbCritical);
        return 0;
    }
    // Unreadable files do not fail the folder: they are named in one message, and the files that
    // were re-created still count.
    if (!result.unreadable.empty()) {
        std::string text = "次のファイルは読み込めないため再作成できませんでした。ファイルは元のままです。\r\n";
        for (const auto& f : result.unreadable) text += "\r\n" + f.message;
        forms::MsgBox(text, forms::vbExclamation);
    }
    return result.rebuilt;
}
