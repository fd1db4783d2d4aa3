#include "core/base/dialogs.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "platform/shell/dialogs.h"

#include <algorithm>

namespace {

std::string startOrProgramFolder(const std::string& start) {
    if (start.find_first_not_of(' ') == std::string::npos) return core::folders().ProgramFolder;
    return start;
}

std::string withoutNul(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\0'), s.end());
    return s;
}

std::string programBaseName() {
    const std::string& n = core::folders().ProgramName;
    return n.empty() ? "merovin" : n;
}

}  // namespace

namespace mdlFileOperaiotn {

std::string ShowOpenDialog(const void* owner, const std::string& filter, const std::string& startFolder,
                           const std::string& title) {
    shell::FileDialogRequest r;
    r.kind = shell::FileDialogRequest::Kind::Open;
    r.owner = owner;
    r.title = title.empty() ? "ファイルを開く" : title;
    r.startFolder = startOrProgramFolder(startFolder);
    r.filters = shell::parseFilterText(filter);
    r.fileMustExist = true;
    r.pathMustExist = true;
    return withoutNul(shell::chooseFile(r));
}

std::string ShowSaveDialog(const void* owner, const std::string& filter, const std::string& startFolder,
                           const std::string& title, const std::string& defaultName) {
    shell::FileDialogRequest r;
    r.kind = shell::FileDialogRequest::Kind::Save;
    r.owner = owner;
    r.title = title.empty() ? "ファイルを保存する" : title;
    r.startFolder = startOrProgramFolder(startFolder);
    r.defaultName = defaultName;
    r.filters = shell::parseFilterText(filter);
    r.pathMustExist = true;
    r.overwritePrompt = true;
    return withoutNul(shell::chooseFile(r));
}

std::string ChoosePdfSavePath(const void* owner, const std::string& defaultName) {
    try {
        const std::string section = programBaseName();
        std::string start = GetAppSetting(section, "PDF保存場所");
        // Before the first PDF: where the user keeps documents, not the program folder (a folder
        // of the program's own in the user's data, hidden from them).
        if (start.find_first_not_of(' ') == std::string::npos) start = shell::documentsFolder();
        std::string path = ShowSaveDialog(owner, std::string("PDFﾌｧｲﾙ (*.pdf)") + '\0' + "*.PDF" + '\0', start, "PDF保存場所",
                                          defaultName.empty() ? std::string("新しいﾌｧｲﾙ.pdf") : defaultName);
        if (path.empty()) return {};
        std::string last = GetLastPathPart(path);
        SaveAppSetting(section, "PDF保存場所", path.substr(0, path.size() - last.size()));
        return path;
    } catch (...) {
        return {};
    }
}

}  // namespace mdlFileOperaiotn

namespace QvGlobal {

namespace {
std::string upToNul(const std::string& s) { return s.substr(0, s.find('\0')); }
}  // namespace

std::string BrowseFolder(const void* owner, const std::string& title) {
    shell::FolderDialogRequest r;
    r.owner = owner;
    r.title = title.empty() ? "該当ののﾌｫﾙﾀﾞを選択して下さい。" : title;
    return upToNul(shell::chooseFolder(r));
}

std::string BrowseFolderFrom(const void* owner, const std::string& title, const std::string& startFolder,
                             int newStyle) {
    shell::FolderDialogRequest r;
    r.owner = owner;
    r.title = title.empty() ? "該当のﾌｫﾙﾀﾞを選択して下さい。" : title;
    r.startFolder = startFolder;
    r.fileSystemOnly = true;
    r.showStatusPath = true;
    r.resizable = newStyle != 0;
    return upToNul(shell::chooseFolder(r));
}

std::string ChooseFolder(const void* owner) {
    shell::FolderDialogRequest r;
    r.owner = owner;
    r.title = "ﾌｫﾙﾀﾞを選択してください";
    return withoutNul(shell::chooseFolder(r));
}

}  // namespace QvGlobal
