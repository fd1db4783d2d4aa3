// File and folder choosers. Like message boxes they go through an installed backend: the Qt
// forms backend on screen, a scripted one in tests. With no backend installed every dialog
// answers as if cancelled (the empty text), since there is no window to ask in.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace shell {

struct FileFilter {
    std::string description;  // "PDFﾌｧｲﾙ (*.pdf)"
    std::string patterns;     // "*.PDF", several separated by ";"
};

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    const void* owner = nullptr;  // the owner window, as the forms layer identifies it
    std::string title;
    std::string startFolder;
    std::string defaultName;      // save dialogs
    std::vector<FileFilter> filters;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool overwritePrompt = false;
};

struct FolderDialogRequest {
    const void* owner = nullptr;
    std::string title;
    std::string startFolder;     // empty: the desktop / home folder
    bool fileSystemOnly = false;
    bool showStatusPath = false;  // show the selected path while browsing
    bool resizable = false;
};

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // The chosen path, or the empty text on cancel.
    virtual std::string chooseFile(const FileDialogRequest& request) = 0;
    virtual std::string chooseFolder(const FolderDialogRequest& request) = 0;
};

// Installs the backend; returns the previous one. nullptr restores the cancelling default.
std::shared_ptr<DialogBackend> setDialogBackend(std::shared_ptr<DialogBackend> backend);
DialogBackend& dialogBackend();

std::string chooseFile(const FileDialogRequest& request);
std::string chooseFolder(const FolderDialogRequest& request);

// The folder where the user keeps documents, for a dialog with no folder of its own to start in:
// the desktop's documents folder (XDG_DOCUMENTS_DIR in $XDG_CONFIG_HOME/user-dirs.dirs) when it
// exists, else the home folder; "" without either.
std::string documentsFolder();

// The platform's filter text: description, NUL, pattern, NUL, ... (a trailing NUL optional).
std::vector<FileFilter> parseFilterText(const std::string& nulSeparated);

}  // namespace shell
