#include "support/shared_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <set>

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

// The folder relative to `root` when it lies inside it (a test's program folder inside its data root).
std::vector<std::string> inside(const fs::path& root, const fs::path& folder) {
    const fs::path rel = folder.lexically_relative(root);
    if (rel.empty() || rel == "." || *rel.begin() == "..") return {};
    return {rel.generic_string()};
}

void giveToGroup(const fs::path& root, gid_t group, const fs::path& program) {
    std::error_code ec;
    auto share = [group](const fs::path& p) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || S_ISLNK(st.st_mode)) return;
        if (::lchown(p.c_str(), static_cast<uid_t>(-1), group) != 0) std::perror(p.c_str());
        ::chmod(p.c_str(), S_ISDIR(st.st_mode) ? 02770 : (st.st_mode & 07777) | S_IRGRP | S_IWGRP);
    };
    fs::create_directories(root, ec);
    share(root);
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path() == program) {
            it.disable_recursion_pending();
            continue;
        }
        share(it->path());
    }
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
        giveToGroup(d, group_, program_);
        before_.push_back(folderState(d, inside(d, program_), false));
    }
    programBefore_ = folderState(program_, {}, false);  // entries of data folders inside are never judged here
}

std::string SharedDataFolders::problems() const {
    std::string out;
    auto made = [](const FolderState& before, const std::string& name, const FileState& now) {
        const auto it = before.find(name);
        return it == before.end() || it->second.inode != now.inode || it->second.mode != now.mode;
    };
    for (std::size_t i = 0; i < data_.size(); ++i) {
        for (const auto& [name, s] : folderState(data_[i], inside(data_[i], program_), false)) {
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
    // A test's program folder may hold its data folders: those are the data folders' to judge.
    std::vector<std::string> dataInside;
    for (const fs::path& d : data_)
        for (const std::string& rel : inside(program_, d)) dataInside.push_back(rel);
    // What a tool moved out of a data folder (into the user's trash) keeps the mode it had there.
    std::set<std::uint64_t> fromData;
    for (const FolderState& b : before_)
        for (const auto& [name, s] : b) fromData.insert(s.inode);
    for (const auto& [name, s] : folderState(program_, dataInside, false))
        if (made(programBefore_, name, s) && !fromData.count(s.inode) && (s.mode & (S_IWGRP | S_IWOTH)))
            out += (program_ / name).string() + ": mode " + octal(s.mode) + " (others may write it)\n";
    return out;
}

}  // namespace testing_support
