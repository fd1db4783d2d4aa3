/*
 * Lays out the destination step of a wizard and then carries a finished file to the chosen folder,
 * once per copy. The wizard passed in serves both halves: it browses and shows the folder while
 * the step is open, and during delivery it collects a note for each copy's outcome. A copy that is
 * declined or fails does not end the run; the loop moves on to the next one.
 */
#include "exchange/pubformat/ui/delivery.h"

#include "core/base/dialogs.h"
#include "exchange/ui/step_wizard.h"
#include "platform/forms/controls.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/shell_open.h"
#include "core/db/work_files.h"
#include "masters/db_access.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace exchange::pubformat {

void SetUpDestinationStep(exchange::ui::StepWizard& wizard, forms::Panel& step, forms::TextBox& drive,
                          forms::ControlArray<forms::Label>& labels, forms::Button& browse, forms::Button& show,
                          forms::NumberBox& copies) {
    drive.setSize(5200, 0);
    labels.add(0).setCaption("に複写します。");
    labels.add(1).setCaption("※変更する場合は『参照』で変更してください。");
    labels.add(2).setCaption("作成部数：");
    labels.add(3).setCaption("部");
    browse.setCaption("参照");
    show.setCaption("表示");
    show.setToolTip("フォルダ／ドライブの内容を表示します");
    copies.setFormat("#0");
    copies.setRange(1, 99);
    copies.setValue(1.0);
    copies.setSize(600, 0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&drive, &labels[0], &labels[1], &browse, &show, &labels[2],
                                                                     &copies, &labels[3]})
        c->setParent(&step);
    // Both handlers keep references to the wizard and the folder box, so these must outlive the
    // buttons.
    browse.onClick = [&wizard, &drive] { wizard.browseFolderInto(drive); };
    show.onClick = [&wizard, &drive] { wizard.showFolderOf(drive); };
}

bool DeliverCopies(exchange::ui::StepWizard& wizard, const std::string& folder, const std::string& destination, int copies,
                   const DeliveredFile& what, const std::function<void(const std::string&)>& status,
                   const DeliveredMarks& marks) {
    // A count of 0 or less still gives one copy. The upper limit of 99 is held by the number box
    // alone, not here.
    if (copies < 1) copies = 1;
    for (int n = 1; n <= copies; ++n) {
        if (copies >= 2) {
            std::string ask = std::to_string(n) + "部目のデータを作成します。\r\n";
            if (n > 1) ask += "次のフロッピーディスクに差し替えてください｡ \r\n";
            ask += "準備は良いですか？\r\n";
            // Cancelling ends the whole run but undoes nothing: with 3 copies, a cancel at the
            // second leaves the first delivered and its marks cleared.
            if (forms::MsgBox(ask, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
                status("");
                return false;
            }
        }
        const std::string target = QvGlobal::AddPathSeparator(destination) + what.file;
        const std::string copy = copies >= 2 ? std::to_string(n) + "部目：" : std::string();
        // Unlike the question above, a cancel here skips this copy only, and the function can
        // still return true.
        if (forms::MsgBox(destination + what.copyQuestion, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
            wizard.noteNotWritten(copy + target + "（複写しませんでした）");
            continue;
        }
        status(what.copyStatus + "複写中・・");
        const std::string source = masters::joinPath(folder, what.file);
        // Looked up anew for each copy, so a missing file leaves one failure note per copy
        // attempted.
        if (!QvGlobal::FileExists(source)) {
            forms::Beep();
            wizard.noteFailure(what.fileMessage + what.file + "]が存在しません");
            continue;
        }
        const T_sisan::CopyOutcome copied = T_sisan::CopyFileAsked(source, target, true);
        // The file there kept as the user chose is nothing that failed: it is named as not written.
        if (copied == T_sisan::CopyOutcome::Declined) {
            wizard.noteNotWritten(copy + target + "（上書きしませんでした）");
            continue;
        }
        if (copied != T_sisan::CopyOutcome::Copied) {
            wizard.noteFailure(copy + what.fileMessage + what.file + "]を[" + destination + "]に複写できませんでした。");
            continue;
        }
        // The first successful copy already clears the marks; later ones write the same "0" again.
        // Rows outside 1 to MaxRows are passed over.
        if (marks.list)
            for (int r : marks.rows)
                if (r >= 1 && r <= marks.list->MaxRows()) marks.list->SetText(1, r, "0");
        forms::MsgBox(what.fileMessage + what.file + "]を複写しました！", forms::vbInformation);
        wizard.noteWritten(copy + what.fileMessage + target + "]を複写しました！");
        mdlFileOperaiotn::ExploreFolder(&wizard, destination);
    }
    status("");
    // True means the run was not cancelled, not that a copy was made; the wizard's notes tell
    // that.
    return true;
}

// Builds the wording only and touches no file, so the caller must have left the earlier file
// intact for it to be true.
std::string StoppedFileNote(const std::string& file) {
    return file + "（中止したため作成しませんでした。前回作成したファイルは元のままです）";
}

}  // namespace exchange::pubformat
