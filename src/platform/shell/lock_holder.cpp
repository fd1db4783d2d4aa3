#include "platform/shell/lock_holder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

#include "platform/text/whole_number.h"

namespace shell {

namespace {

// The id /proc gives this process. In a PID namespace of its own under the computer's /proc (a
// sandbox) that is not getpid()'s, and this process's own locks would be named as another's.
long selfInProc() {
    char link[32];
    const ssize_t n = ::readlink("/proc/self", link, sizeof link);
    if (n > 0)
        if (const auto pid = text::leadingWholeNumber<long>(std::string_view(link, static_cast<std::size_t>(n)), 1)) return *pid;
    return static_cast<long>(::getpid());
}

// One pass over /proc/locks. The kernel hands the list out a page at a time and goes on by position,
// so a lock taken away meanwhile by any process can make the next page skip a line: a pass that
// finds nothing is no proof.
long holderInOnePass(const struct stat& st, long self) {
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        // "1: POSIX  ADVISORY  WRITE 1234 08:01:123456 1073741824 1073742335" (a blocked waiter's line
        // carries "->" and is skipped).
        if (line.find("->") != std::string::npos) continue;
        std::istringstream in(line);
        std::string number, kind, mode, access, device;
        long pid = 0;
        if (!(in >> number >> kind >> mode >> access >> pid >> device)) continue;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        if (std::sscanf(device.c_str(), "%x:%x:%llu", &major, &minor, &inode) != 3) continue;
        if (inode != static_cast<unsigned long long>(st.st_ino) || major != ::major(st.st_dev) ||
            minor != ::minor(st.st_dev))
            continue;
        if (pid > 0 && pid != self) return pid;
    }
    return 0;
}

}  // namespace

// Read from /proc/locks rather than asked with F_GETLK: opening and closing the file here would drop
// the locks this process's own database connections hold on it.
long fileLockHolder(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    const long self = selfInProc();
    for (int pass = 0; pass < 16; ++pass)
        if (const long pid = holderInOnePass(st, self)) return pid;
    return 0;
}

std::string processDescription(long pid) {
    std::string text = "プロセス番号 " + std::to_string(pid);
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (comm && std::getline(comm, name) && !name.empty()) text += "、" + name;
    return text;
}

}  // namespace shell
