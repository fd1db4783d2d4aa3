/*
 * Passes file and folder questions to one shared backend that can be exchanged, and offers helpers
 * for filling in a request. The free functions look the backend up at each call, so a newly
 * installed one takes effect with the next dialog.
 */
#include "platform/shell/dialogs.h"

#include "platform/shell/read_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace shell {
namespace {

class NoWindowDialogs : public DialogBackend {
public:
    std::string chooseFile(const FileDialogRequest&) override { return {}; }
    std::string chooseFolder(const FolderDialogRequest&) override { return {}; }
};

// Built on first use, so it is ready even for code that runs during static initialisation.
std::shared_ptr<DialogBackend>& storage() {
    static std::shared_ptr<DialogBackend> backend = std::make_shared<NoWindowDialogs>();
    return backend;
}

}  // namespace

std::shared_ptr<DialogBackend> setDialogBackend(std::shared_ptr<DialogBackend> backend) {
    auto previous = storage();
    // Null is never stored, which is what lets dialogBackend() dereference without a test.
    storage() = backend ? std::move(backend) : std::make_shared<NoWindowDialogs>();
    return previous;
}

DialogBackend& dialogBackend() { return *storage(); }

std::string chooseFile(const FileDialogRequest& request) {
    std::string chosen = dialogBackend().chooseFile(request);
    // A cancelled dialog passes its empty text here as well.
    noteChosenByUser(chosen);  // the user's choice, through whatever links lead to it
    return chosen;
}
std::string chooseFolder(const FolderDialogRequest& request) { return dialogBackend().chooseFolder(request); }

std::string documentsFolder() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const char* h = std::getenv("HOME");
    // A HOME that is unset or not absolute counts as none.
    const std::string home = h && *h == '/' ? h : "";
    const char* x = std::getenv("XDG_CONFIG_HOME");
    const std::string config = x && *x == '/' ? x : home.empty() ? "" : home + "/.config";
    // Lines as xdg-user-dirs writes them: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path.
    std::ifstream dirs(config + "/user-dirs.dirs");
    // The first line that names an existing folder wins; one whose folder is missing lets the
    // search go on.
    for (std::string line; !config.empty() && std::getline(dirs, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=";
        if (line.rfind(key, 0) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With HOME=/home/u, "$HOME/Documents" becomes /home/u/Documents.
        if (value.rfind("$HOME", 0) == 0) value = home.empty() ? "" : home + value.substr(5);
        if (!value.empty() && value.front() == '/' && fs::is_directory(value, ec)) return value;
    }
    return !home.empty() && fs::is_directory(home, ec) ? home : "";
}

std::vector<FileFilter> parseFilterText(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t end = s.find('\0', pos);
        if (end == std::string::npos) end = s.size();
        // Empty parts in the middle are kept, so that descriptions and patterns stay paired.
        parts.push_back(s.substr(pos, end - pos));
        pos = end + 1;
    }
    while (!parts.empty() && parts.back().empty()) parts.pop_back();
    std::vector<FileFilter> out;
    // A last description without a pattern gets "*": the parts A, *.a, B give A with *.a and B
    // with *.
    for (std::size_t i = 0; i < parts.size(); i += 2)
        out.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : std::string("*")});
    return out;
}

}  // namespace shell
