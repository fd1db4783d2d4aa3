#include "core/base/dialogs.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "platform/forms/form.h"
#include "platform/shell/dialogs.h"
#include "platform/shell/files.h"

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

// The per-user settings' section of each print screen's last PDF folder (key: the screen's name).
constexpr const char* kPdfFolderSection = "PDF保存場所";

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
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

std::string PdfDocumentFileName(const forms::Form* owner, const std::string& documentName) {
    std::string name = documentName;
    if (name.empty() && owner) {
        // A screen's caption names what it prints, but for the print dialogs' 【印刷】.
        name = owner->caption();
        if (name.rfind("【", 0) == 0) name.clear();
        const std::string print = "印刷";
        if (name.size() > print.size() && name.compare(name.size() - print.size(), print.size(), print) == 0)
            name.resize(name.size() - print.size());
        // A caption spaced out for the title bar ("鑑 定 標 準 地 の 価 格 一 覧 表") names its
        // file without the spaces.
        std::string closed;
        for (std::size_t i = 0; i < name.size(); ++i) {
            if (name[i] == ' ') continue;
            if (name.compare(i, 3, "\xE3\x80\x80") == 0) {  // the full-width blank
                i += 2;
                continue;
            }
            closed += name[i];
        }
        name = closed;
    }
    if (name.find_first_not_of(' ') == std::string::npos) return "新しいﾌｧｲﾙ.pdf";
    if (name.size() > 4 && upperAscii(name.substr(name.size() - 4)) == ".PDF") name.resize(name.size() - 4);
    return shell::fileNameFor(name, ".pdf");
}

std::string ChoosePdfSavePath(const forms::Form* owner, const std::string& documentName) {
    try {
        const std::string section = programBaseName();
        const std::string proposal = PdfDocumentFileName(owner, documentName);
        // Each print screen starts where its own last PDF went (one screen's folder is not
        // another's), else where the last PDF of any went.
        const std::string screen = owner ? owner->name() : proposal;
        std::string start = GetAppSetting(kPdfFolderSection, screen);
        if (start.find_first_not_of(' ') == std::string::npos) start = GetAppSetting(section, "PDF保存場所");
        // Before the first PDF: where the user keeps documents, not the program folder (a folder
        // of the program's own in the user's data, hidden from them).
        if (start.find_first_not_of(' ') == std::string::npos) start = shell::documentsFolder();
        std::string path = ShowSaveDialog(owner, std::string("PDFﾌｧｲﾙ (*.pdf)") + '\0' + "*.PDF" + '\0', start, "PDF保存場所",
                                          proposal);
        if (path.empty()) return {};
        std::string last = GetLastPathPart(path);
        const std::string folder = path.substr(0, path.size() - last.size());
        SaveAppSetting(section, "PDF保存場所", folder);
        SaveAppSetting(kPdfFolderSection, screen, folder);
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
