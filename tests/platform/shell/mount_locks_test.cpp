// The mounts whose locks do not reach, as the program tells them from what the kernel says of a
// mount: the table of docs/shared-folder.md, every row, is what the program does, and every kind
// the program refuses is a row of it.
#include "platform/shell/mount_locks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row {
    std::string line, type, options;
    bool keeps;
};

// The rows of the table "Locks kept between two members": the mount as the system names it (its
// type, and an option where one is given) and whether the program takes it by its type for one
// that keeps the locks (not refused by it).
std::vector<Row> docsTable() {
    std::ifstream in(std::string(MEROVIN_SOURCE_DIR) + "/docs/shared-folder.md");
    std::vector<Row> rows;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.find("| Locks kept between two members |") != std::string::npos) inTable = true;
        else if (inTable && line.rfind("| ---", 0) == 0) continue;
        else if (inTable && line.rfind("| ", 0) != 0) break;
        else if (inTable) {
            std::vector<std::string> cells;
            std::istringstream fields(line.substr(1));
            for (std::string cell; std::getline(fields, cell, '|');) cells.push_back(cell);
            if (cells.size() < 3) continue;
            std::vector<std::string> code;
            const std::regex ticks("`([^`]+)`");
            for (auto it = std::sregex_iterator(cells[1].begin(), cells[1].end(), ticks); it != std::sregex_iterator(); ++it)
                code.push_back((*it)[1]);
            const std::string verdict = cells[2].substr(cells[2].find_first_not_of(' '));
            // Kept ("yes"), refused, or neither told by its type (left to the look at the members).
            rows.push_back({line, code.empty() ? "" : code[0], code.size() > 1 ? code[1] : "", verdict.find("refused") == std::string::npos});
        }
    }
    return rows;
}

bool keeps(const std::string& type, const std::string& options) {
    return shell::mountKeepsNoLocks({type, "src", "/mnt/point", options}).empty();
}

}  // namespace

TEST(MountLocks, TheDocsTableOfMountsIsWhatTheProgramDoes) {
    const auto rows = docsTable();
    ASSERT_GE(rows.size(), 8u) << "the table of docs/shared-folder.md";
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        ASSERT_FALSE(r.type.empty());
        EXPECT_EQ(keeps(r.type, r.options), r.keeps);
    }
    // Every kind the program refuses, as mountinfo may name it, stands in the table by its type
    // and, where an option decides, that option.
    const std::pair<std::string, std::string> refused[] = {
        {"fuse", ""},          {"fuse.sshfs", ""},       {"fuse.gvfsd-fuse", ""},   {"virtiofs", ""},
        {"overlay", ""},       {"nfs", "nolock"},        {"nfs", "local_lock=all"}, {"nfs4", "local_lock=posix"},
        {"nfs4", "local_lock=flock"}, {"cifs", "nobrl"}, {"smb3", "nobrl"},
    };
    const auto family = [](const std::string& t) {
        return t.rfind("fuse", 0) == 0 && t.rfind("fuseblk", 0) != 0 ? std::string("fuse") : t == "nfs4" ? std::string("nfs") : t == "smb3" ? std::string("cifs") : t;
    };
    for (const auto& [type, option] : refused) {
        SCOPED_TRACE(type + " " + option);
        EXPECT_FALSE(keeps(type, "rw,vers=4.2," + option + ",addr=10.0.0.1"));
        const std::string key = option.substr(0, option.find('='));
        bool named = false;
        for (const Row& r : rows)
            named = named || (!r.keeps && family(r.type) == family(type) && r.options.substr(0, r.options.find('=')) == key);
        EXPECT_TRUE(named) << "no row of the docs' table names it";
    }
    for (const auto& [type, options] : std::vector<std::pair<std::string, std::string>>{
             {"ext4", "rw,relatime"}, {"nfs4", "rw,vers=4.2,local_lock=none"}, {"nfs", "rw,vers=3,local_lock=none"}, {"cifs", "rw,vers=3.1.1"}, {"btrfs", "rw"}, {"fuseblk", "rw,user_id=0,allow_other,blksize=4096"}})
        EXPECT_TRUE(keeps(type, options)) << type << " " << options;
}

// The words name the mount, where it stands and comes from, and what the user can do.
TEST(MountLocks, TheWordsNameTheMountAndWhatToDo) {
    const struct {
        shell::MountSeen mount;
        std::vector<std::string> words;
    } cases[] = {
        {{"fuse.sshfs", "taro@server:/srv/SOUZO", "/home/taro/SOUZO", "rw,user_id=1000"},
         {"FUSE のマウント（種類 fuse.sshfs、/home/taro/SOUZO にマウントされた taro@server:/srv/SOUZO）", "やり直してください"}},
        {{"virtiofs", "hostshare", "/mnt/host", "rw,relatime"},
         {"FUSE のマウント（種類 virtiofs、/mnt/host にマウントされた hostshare）", "やり直してください"}},
        {{"overlay", "overlay", "/mnt/view", "rw,lowerdir=/e,upperdir=/srv/SOUZO,workdir=/w"},
         {"オーバーレイのマウント（種類 overlay、/mnt/view にマウントされた overlay）", "元のフォルダ /srv/SOUZO を直接使う"}},
        {{"nfs", "server:/srv", "/mnt/srv", "rw,vers=3,nolock,local_lock=all"}, {"nolock でマウント", "nolock を付けずに"}},
        {{"nfs4", "server:/srv", "/mnt/srv", "rw,vers=4.2,local_lock=posix"}, {"local_lock=posix でマウント", "local_lock=none で"}},
        {{"cifs", "//server/share", "/mnt/share", "rw,vers=3.1.1,nobrl"}, {"nobrl でマウント", "nobrl を付けずに"}},
    };
    for (const auto& c : cases) {
        const std::string said = shell::mountKeepsNoLocks(c.mount);
        for (const std::string& w : c.words) EXPECT_NE(said.find(w), std::string::npos) << said << "\n(" << w << ")";
    }
}
