#include "app/backup/SOU_COPY.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/window_pos.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/db/later_version.h"
#include "core/db/tool_lock.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/trash.h"
#include "store/file_list.h"
#include "upgrade/folder_work.h"
#include "platform/text/whole_number.h"

namespace fs = std::filesystem;

namespace {

std::string copyRowFolder(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + buf;
}

// The row's files: not the program's records beside them (who has the file open, a tool's lock,
// the work files the folder holds), which are neither copied nor taken away with the old files.
std::vector<fs::path> plainFiles(const std::string& folder) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.path().filename().string()[0] != '.' && e.is_regular_file(ec)) out.push_back(e.path());
    return out;
}

}  // namespace

SOU_COPY::SOU_COPY() : Form("SOU_COPY", "データの複写") {
    setDialog(true);
    setSize(6200, 2400);
    ImNumber1.add(0).setFormat("##0");
    ImNumber1.add(1).setFormat("##0");
    for (int i : {0, 1}) {
        ImNumber1[i].setRange(0, 999);
        ImNumber1[i].setZeroAsEmpty(true);
    }
    Label1.add(0).setCaption("行目のデータを");
    Label1.add(1).setCaption("行目に複写します。");
    Command1.add(0).setCaption("複写開始");
    Command1.add(1).setCaption("キャンセル");
    Command1[1].setCancel(true);
    row({&Kubun, forms::stretch()});
    row({&ImNumber1[0], &Label1[0], &ImNumber1[1], &Label1[1], forms::stretch()});
    row({forms::stretch(), &Command1[0], &Command1[1]});
    ImNumber1[0].onKeyPress = [this](int& key) {
        if (key == 13) {
            key = 0;
            ImNumber1[1].setFocus();
        }
    };
    ImNumber1[1].onKeyPress = [this](int& key) {
        if (key == 13) {
            key = 0;
            Command1[0].setFocus();
        }
    };
    Command1.onClick([this](int i) {
        if (i == 0) start();
        else Unload();
    });
    onLoad = [this] { MduWnd::RestoreWindowPos(*this); };
    onUnload = [this] { MduWnd::SaveWindowPos(*this); };
}

void SOU_COPY::Disp(const std::string& kindText, int sourceRow, int targetRow) {
    if (!isLoaded()) Load();
    Kubun.setCaption(kindText);
    ImNumber1[0].setValue(sourceRow);
    ImNumber1[1].setValue(targetRow);
    Show(true);
}

void SOU_COPY::start() {
    const int source = static_cast<int>(ImNumber1[0].value());
    const int target = static_cast<int>(ImNumber1[1].value());
    if (source == target) {
        forms::MsgBox("選択された行は同じです。", forms::vbInformation);
        ImNumber1[1].setFocus();
        return;
    }
    if (target == 0) {
        forms::MsgBox("複写先を指定してください。", forms::vbInformation);
        ImNumber1[1].setFocus();
        return;
    }
    // Row 0 of the list is its record of the file opened last, no file: copied, it emptied the
    // target and gave it that record (" 1") for a title.
    if (source == 0) {
        forms::MsgBox("複写元を指定してください。", forms::vbInformation);
        ImNumber1[0].setFocus();
        return;
    }
    DATA_COPY(source, target);
    if (isLoaded()) Unload();
}

bool SOU_COPY::DATA_COPY(int sourceRow, int targetRow) {
    // A file a later version wrote is neither copied from nor replaced.
    for (int row : {sourceRow, targetRow})
        if (KELMAR::RefuseLaterVersionFolder(copyRowFolder(row))) return false;
    // A row without a file has nothing to copy: the target's files would only go.
    if (sourceRow < 1 || plainFiles(copyRowFolder(sourceRow)).empty()) {
        forms::MsgBox("複写元の" + PRINT_V7::FormatPattern(sourceRow, "##0") + "行目にはデータがありません。\r\n複写先は元のままです。",
                      forms::vbExclamation);
        return false;
    }
    const std::string from = copyRowFolder(sourceRow);
    const std::string to = copyRowFolder(targetRow);
    // A file another program has open would be replaced under it: its next save refused, what was typed there lost.
    if (QvGlobal::FolderExists(to))
        if (const auto others = core::OthersWithValuationFileOpen(to); !others.empty()) {
            forms::MsgBox(PRINT_V7::FormatPattern(targetRow, "##0") + "行目のファイルは、他のプログラムで開かれています。\r\n" +
                              core::OpenByOthersText(others) + "\r\nそのファイルを閉じてから、やり直してください。複写先は元のままです。",
                          forms::vbExclamation);
            return false;
        }
    if (forms::MsgBox(PRINT_V7::FormatPattern(sourceRow, "##0") + "行目のデーターを" + PRINT_V7::FormatPattern(targetRow, "##0") +
                          "行目にデーターを複写しても良いですか？",
                      forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
        return false;
    core::openFile().CurrentFileNumber = targetRow;
    if (!QvGlobal::FolderExists(to) && !QvGlobal::CreateFolderPath(to)) {
        const std::string why = shell::createRefusal();  // a share whose locks do not reach: said as such
        forms::MsgBox("複写先のフォルダ[" + to + "]が作成できません。" + (why.empty() ? std::string() : "\n" + why), forms::vbExclamation);
        return false;
    }
    const std::vector<fs::path> old = plainFiles(to);
    if (!old.empty() &&
        forms::MsgBox("注意！ 複写先の" + PRINT_V7::FormatPattern(targetRow, "###") +
                          "行目には既にファイルが存在しますが、本当にデータ複写を行っても良いですか？",
                      forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
        forms::MsgBox("データ複写を中止します！", forms::vbExclamation);
        return false;
    }
    // Both rows held as a file-wide tool holds its folder: no save of another program lands in the
    // source while its files are copied one by one, nor in the target before it is replaced.
    std::vector<std::unique_ptr<core::ToolLock>> locks;
    for (const std::string& folder : {from, to}) {
        core::LockHolder holder;
        locks.push_back(core::ToolLock::acquire(core::FolderLockFile(folder), "データ複写", &holder));
        if (!locks.back()) {
            forms::MsgBox(core::LockRefusedText("他のプログラムがこのフォルダを処理中です。終わってからやり直してください。", holder) + "\r\n[" +
                              folder + "]\r\n複写先は元のままです。",
                          forms::vbExclamation);
            return false;
        }
    }
    // The copy replaces the row's files as a whole (shell::Replacement): every file copied beside
    // them and read back, then they take their names, the old set going to the trash only then; a
    // failure at any step, or a crash, leaves the target as it was or whole.
    std::string why;
    bool whole = true;
    {
        shell::Replacement copy(to);
        copy.keepReplacedInTrash();
        copy.beforeSwap = beforeMove;
        std::vector<std::string> names;
        for (const fs::path& f : plainFiles(from)) {
            const std::string name = f.filename().string();
            names.push_back(name);
            // The row's databases are files of their own from now on: no batch's record of the source
            // row's files takes them for those.
            const bool copied = upgrade::isDatabaseFileName(name)
                                    ? copy.copy(f.string(), name, shell::Replacement::Presence::Either, dao::ownIdentityChange)
                                    : copy.copy(f.string(), name);
            if (!copied) break;
        }
        for (const fs::path& f : old)
            if (std::find(names.begin(), names.end(), f.filename().string()) == names.end()) copy.remove(f.filename().string());
        whole = copy.commit();
        why = copy.errorText();
        for (const std::string& file : copy.untrashed())
            forms::MsgBox("複写先の元のファイルをごみ箱に移動できませんでした。次の起動時にもう一度移動します。\r\n" + file,
                          forms::vbExclamation);
    }
    if (!whole) {
        forms::MsgBox("データを複写できませんでした。複写先は元のままです。\r\n" + why, forms::vbExclamation);
        return false;
    }

    SOU_SOUZO::FileListRow copied;
    if (auto r = SOU_SOUZO::ReadFileListRow(sourceRow)) copied = *r;
    SOU_SOUZO::WriteFileListRow(targetRow, copied);
    if (listGrid && targetRow <= listGrid->MaxRows()) {
        listGrid->SetText(1, targetRow, copied.title);
        // As the list shows a price time: nothing for a row without a year.
        listGrid->SetText(2, targetRow, copied.year == 0 ? std::string()
                                                         : copied.era + KELMAR::FormatEraYear(text::wholeNumber<int>(copied.year).value_or(0), "##") + "年");
    }
    return true;
}
