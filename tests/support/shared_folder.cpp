#include "support/shared_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace testing_support {
namespace fs = std::filesystem;

namespace {

gid_t officeGroup() {
    const gid_t own = ::getegid();
    std::vector<gid_t> groups(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    if (!groups.empty()) groups.resize(static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(groups.size()), groups.data()), 0)));
    for (gid_t g : groups)
        if (g != own) return g;
    // Root may give a file any group: one that is not its own shows a group the program forgot.
    return ::geteuid() == 0 ? static_cast<gid_t>(4242) : own;
}

void giveToGroup(const fs::path& root, gid_t group) {
    std::error_code ec;
    auto share = [group](const fs::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
        if (::lchown(p.c_str(), static_cast<uid_t>(-1), group) != 0) std::perror(p.c_str());
        ::chmod(p.c_str(), S_ISDIR(st.st_mode) ? 02775 : (st.st_mode & 07777) | S_IRGRP | S_IWGRP);
    };
    fs::create_directories(root, ec);
    share(root);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        share(it->path());
}

std::string octal(unsigned mode) {
    char text[16];
    std::snprintf(text, sizeof text, "%04o", mode);
    return text;
}

}  // namespace

SharedDataFolders::SharedDataFolders(std::vector<fs::path> dataFolders, fs::path programFolder)
    : data_(std::move(dataFolders)), program_(std::move(programFolder)), group_(officeGroup()), umask_(::umask(022)) {
    std::error_code ec;
    fs::create_directories(program_, ec);
    ::chmod(program_.c_str(), 0700);
    shareAgain();
}

SharedDataFolders::~SharedDataFolders() { ::umask(umask_); }

void SharedDataFolders::shareAgain() {
    before_.clear();
    for (const fs::path& d : data_) {
        giveToGroup(d, group_);
        before_.push_back(folderState(d, {}, false));
    }
    programBefore_ = folderState(program_, {}, false);
}

std::string SharedDataFolders::problems() const {
    std::string out;
    auto made = [](const FolderState& before, const std::string& name, const FileState& now) {
        const auto it = before.find(name);
        return it == before.end() || it->second.inode != now.inode || it->second.mode != now.mode;
    };
    for (std::size_t i = 0; i < data_.size(); ++i) {
        for (const auto& [name, s] : folderState(data_[i], {}, false)) {
            if (!made(before_[i], name, s)) continue;
            struct stat st {};
            const fs::path p = data_[i] / name;
            if (::lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
            const unsigned want = S_ISDIR(st.st_mode) ? (02000 | S_IRWXG) : (S_IRGRP | S_IWGRP);
            if ((st.st_mode & want) != want || st.st_gid != group_)
                out += p.string() + ": mode " + octal(st.st_mode & 07777) + " group " + std::to_string(st.st_gid) + "\n";
        }
    }
    struct stat ps {};
    if (::stat(program_.c_str(), &ps) != 0 || (ps.st_mode & 0777) != 0700)
        out += program_.string() + ": mode " + octal(ps.st_mode & 07777) + " (the program folder is the user's alone)\n";
    for (const auto& [name, s] : folderState(program_, {}, false))
        if (made(programBefore_, name, s) && (s.mode & (S_IWGRP | S_IWOTH)))
            out += (program_ / name).string() + ": mode " + octal(s.mode) + " (others may write it)\n";
    return out;
}

}  // namespace testing_support
