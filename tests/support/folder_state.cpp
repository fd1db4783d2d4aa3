#include "support/folder_state.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

namespace testing_support {
namespace fs = std::filesystem;

namespace {

std::uint64_t digestOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 1099511628211ull;
        }
    }
    return h;
}

bool skipped(const std::string& name, const std::vector<std::string>& skip) {
    for (const std::string& s : skip)
        if (name == s || (name.size() > s.size() && name.compare(0, s.size(), s) == 0 && name[s.size()] == '/')) return true;
    return false;
}

}  // namespace

FolderState folderState(const fs::path& root, const std::vector<std::string>& skip, bool bytes) {
    FolderState out;
    std::error_code ec;
    if (!fs::exists(root, ec)) return out;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().lexically_relative(root).generic_string();
        if (skipped(name, skip)) {
            if (it->is_directory(ec)) it.disable_recursion_pending();
            continue;
        }
        struct stat st {};
        if (::lstat(it->path().c_str(), &st) != 0) continue;
        FileState s;
        s.folder = S_ISDIR(st.st_mode);
        s.mode = st.st_mode & 07777;
        s.changedAt = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        s.inode = st.st_ino;
        if (!s.folder) {
            s.size = static_cast<std::uintmax_t>(st.st_size);
            if (bytes && S_ISREG(st.st_mode)) s.digest = digestOf(it->path());
        }
        out[name] = s;
    }
    return out;
}

std::vector<std::string> folderChanges(const FolderState& before, const FolderState& after) {
    std::vector<std::string> out;
    for (const auto& [name, was] : before) {
        const auto it = after.find(name);
        if (it == after.end()) {
            out.push_back("- " + name);
            continue;
        }
        const FileState& now = it->second;
        std::string what;
        auto add = [&](const char* w) { what += what.empty() ? w : std::string(", ") + w; };
        if (was.folder != now.folder) add("kind");
        if (was.size != now.size || was.digest != now.digest) add("bytes");
        if (was.changedAt != now.changedAt) add("time");
        if (was.mode != now.mode) add("mode");
        if (was.inode != now.inode) add("replaced");
        if (!what.empty()) out.push_back("~ " + name + ": " + what);
    }
    for (const auto& [name, now] : after)
        if (!before.count(name)) out.push_back("+ " + name);
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) { return a.substr(2) < b.substr(2); });
    return out;
}

OutsideFiles::OutsideFiles(fs::path root, std::vector<std::string> inside)
    : root_(std::move(root)), inside_(std::move(inside)), before_(folderState(root_, inside_)) {}

std::string OutsideFiles::changes() const {
    std::string out;
    for (const std::string& line : folderChanges(before_, folderState(root_, inside_))) {
        // The program's presence in a shared folder comes and goes as it opens the folder's
        // databases and lets go of them, and is renewed while it is there.
        const auto colon = line.find(": ", 2);
        const std::string path = line.substr(2, colon == std::string::npos ? std::string::npos : colon - 2);
        if (fs::path(path).filename().string().rfind(".merovin-present-", 0) == 0) continue;
        out += line + "\n";
    }
    return out;
}

}  // namespace testing_support
