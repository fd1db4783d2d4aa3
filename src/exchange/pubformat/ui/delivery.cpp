#include "exchange/pubformat/ui/delivery.h"

#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/shell_open.h"
#include "core/db/work_files.h"
#include "masters/db_access.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"

namespace exchange::pubformat {

bool DeliverCopies(forms::Form* owner, const std::string& folder, const std::string& destination, int copies,
                   const DeliveredFile& what, const std::function<void(const std::string&)>& status) {
    if (copies < 1) copies = 1;
    for (int n = 1; n <= copies; ++n) {
        if (copies >= 2) {
            std::string ask = std::to_string(n) + "部目のデータを作成します。\r\n";
            if (n > 1) ask += "次のフロッピーディスクに差し替えてください｡ \r\n";
            ask += "準備は良いですか？\r\n";
            if (forms::MsgBox(ask, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
                status("");
                return false;
            }
        }
        if (forms::MsgBox(destination + what.copyQuestion, forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) continue;
        status(what.copyStatus + "複写中・・");
        const std::string source = masters::joinPath(folder, what.file);
        if (!QvGlobal::FileExists(source)) {
            forms::Beep();
            forms::MsgBox(what.fileMessage + what.file + "]が存在しません", forms::vbExclamation);
            continue;
        }
        const std::string target = QvGlobal::AddPathSeparator(destination) + what.file;
        if (!T_sisan::CopyFileChecked(source, target, true)) continue;
        forms::MsgBox(what.fileMessage + what.file + "]を複写しました！", forms::vbInformation);
        mdlFileOperaiotn::ExploreFolder(owner, destination);
    }
    status("");
    return true;
}

}  // namespace exchange::pubformat
