/*
 * Tells what file system a path lies on: its free space, its entry in the mount table, its kind of
 * drive and a text to know it by. Paths go through existingRealPath first, so one that is yet to
 * be created is judged by its nearest existing ancestor. driveKind chains mountOf and
 * classifyMount, while fileSystemIdentity starts from an entry the caller already has. Failed
 * lookups come back as nullopt, an empty text or the unknown kind, not as exceptions of their own.
 */
#include "platform/shell/disk.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <dirent.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace shell {
namespace {

// The nearest existing ancestor of a path, made absolute with symbolic links resolved.
std::string existingRealPath(const std::string& path) {
    std::string p = path;
    if (p.empty()) return {};
    if (p.front() != '/') {
        char buf[PATH_MAX];
        if (!::getcwd(buf, sizeof buf)) return {};
        p = std::string(buf) + "/" + p;
    }
    // Cuts one component per round: for /mnt/a/new/file with only /mnt/a present, it tries the
    // file, then /mnt/a/new, then /mnt/a. The root is the last try, so the loop ends.
    while (true) {
        if (char* r = ::realpath(p.c_str(), nullptr)) {
            std::string out = r;
            std::free(r);
            return out;
        }
        std::size_t s = p.find_last_of('/');
        if (s == std::string::npos || p == "/") return {};
        p = s == 0 ? "/" : p.substr(0, s);
    }
}

// Mount table fields escape blanks and backslashes as octal (\040).
std::string unescapeMountField(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            // For \040 this is 0 * 64 + 4 * 8 + 0 = 32, a blank. The loop's own step passes the
            // backslash, the added 3 the digits.
            out.push_back(static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0')));
            i += 3;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool under(const std::string& path, const std::string& mountPoint) {
    // The root needs its own case, since the test below looks for a slash after the mount point
    // and "/" already ends in one.
    if (mountPoint == "/") return true;
    // The match must end at a component: /mnt/a covers /mnt/a and /mnt/a/x, but not /mnt/ab.
    return path.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

// A file that cannot be opened gives the empty text, which removableDevice takes as not removable.
std::string readFirstLine(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

bool removableDevice(const std::string& device) {
    if (device.rfind("/dev/", 0) != 0) return false;
    std::string name = device.substr(5);
    if (char* r = ::realpath(device.c_str(), nullptr)) {  // /dev/disk/by-uuid/... -> /dev/sdb1
        std::string real = r;
        std::free(r);
        if (real.rfind("/dev/", 0) == 0) name = real.substr(5);
    }
    if (name.empty() || name.find('/') != std::string::npos) return false;
    // The class entry is a link into the device tree, where a partition's directory lies inside
    // its disk's (.../sdb/sdb1). Resolving it is what makes the step up to the disk possible.
    char* sys = ::realpath(("/sys/class/block/" + name).c_str(), nullptr);
    if (!sys) return false;
    std::string dir = sys;
    std::free(sys);
    // A partition's flag lives on its disk.
    if (::access((dir + "/partition").c_str(), F_OK) == 0) dir = dir.substr(0, dir.find_last_of('/'));
    return readFirstLine(dir + "/removable") == "1";
}

}  // namespace

namespace {
FreeBytesHook freeBytesHook = nullptr;
}  // namespace

FreeBytesHook setFreeBytesHook(FreeBytesHook hook) noexcept {
    FreeBytesHook old = freeBytesHook;
    freeBytesHook = hook;
    return old;
}

std::optional<std::uint64_t> freeBytes(const std::string& path) {
    // An installed hook replaces the whole lookup and receives the path as given, unresolved.
    if (freeBytesHook) return freeBytesHook(path);
    std::string p = existingRealPath(path);
    if (p.empty()) return std::nullopt;
    struct statvfs v {};
    if (::statvfs(p.c_str(), &v) != 0) return std::nullopt;
    // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Both are widened
    // before multiplying: 2,000,000 blocks of 4096 bytes are 8,192,000,000, more than 32 bits
    // hold.
    return static_cast<std::uint64_t>(v.f_bavail) * static_cast<std::uint64_t>(v.f_frsize);
}

std::optional<MountEntry> mountOf(const std::string& path, const std::string& mountsFile) {
    std::string p = existingRealPath(path);
    if (p.empty()) return std::nullopt;
    std::ifstream in(mountsFile);
    std::optional<MountEntry> best;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        MountEntry m;
        // Lines with fewer than three fields are skipped.
        if (!(fields >> m.device >> m.mountPoint >> m.fsType)) continue;
        // Unescaped only after the split; done earlier, a blank inside a mount point would break
        // it into two fields.
        m.device = unescapeMountField(m.device);
        m.mountPoint = unescapeMountField(m.mountPoint);
        // The longest mount point wins; among equals the later mount hides the earlier.
        if (under(p, m.mountPoint) && (!best || m.mountPoint.size() >= best->mountPoint.size())) best = m;
    }
    return best;
}

// The order of the tests matters. Memory, optical and network types are settled first, and the
// removable test comes before the general /dev/ rule, which would otherwise call a USB stick
// fixed.
int classifyMount(const MountEntry& m) {
    const std::string& t = m.fsType;
    if (t == "tmpfs" || t == "ramfs") return kDriveRamDisk;
    if (t == "iso9660" || t == "udf" || m.device.rfind("/dev/sr", 0) == 0) return kDriveCdRom;
    static const char* network[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs",
                                    "ceph", "glusterfs", "davfs", "fuse.davfs2", "fuse.rclone", "fuse.gvfsd-fuse"};
    for (const char* n : network)
        if (t == n) return kDriveNetwork;
    // Catches network sources whose type is not listed, by their form: //server/share or
    // host:/export.
    if (m.device.rfind("//", 0) == 0 || m.device.find(":/") != std::string::npos) return kDriveNetwork;
    if (removableDevice(m.device)) return kDriveRemovable;
    if (m.device.rfind("/dev/", 0) == 0) return kDriveFixed;
    // For local file systems whose source is not a /dev/ path, such as an overlay or a zfs pool.
    static const char* local[] = {"ext2", "ext3", "ext4", "xfs", "btrfs", "zfs", "f2fs", "overlay", "vfat", "exfat",
                                  "ntfs", "ntfs3", "fuseblk"};
    for (const char* n : local)
        if (t == n) return kDriveFixed;
    return kDriveUnknown;
}

// Tries the most lasting mark first: the UUID, then the file system id with type, size and device,
// and last the device name with the type. It can be empty when statfs fails and the entry has no
// device.
std::string fileSystemIdentity(const MountEntry& m) {
    std::string id;
    if (m.device.rfind("/dev/", 0) == 0) {
        const std::string device = existingRealPath(m.device);
        const std::string byUuid = "/dev/disk/by-uuid";
        if (DIR* d = ::opendir(byUuid.c_str())) {
            while (const dirent* e = ::readdir(d)) {
                const std::string name = e->d_name;
                if (name == "." || name == ".." || device.empty()) continue;
                // The entries are links named by UUID; both sides are resolved, so a device given
                // through another link still matches.
                if (existingRealPath(byUuid + "/" + name) == device) {
                    id = "uuid " + name;
                    break;
                }
            }
            ::closedir(d);
        }
    }
    if (id.empty()) {
        struct statfs f {};
        if (::statfs(m.mountPoint.c_str(), &f) == 0) {
            int val[2];
            static_assert(sizeof val == sizeof f.f_fsid);
            // Copied as raw bytes because the members of fsid_t are not portably accessible; the
            // assertion above guards the size.
            std::memcpy(val, &f.f_fsid, sizeof val);
            char text[96];
            std::snprintf(text, sizeof text, "fsid %08x%08x %llx %llx ", static_cast<unsigned>(val[0]), static_cast<unsigned>(val[1]),
                          static_cast<unsigned long long>(f.f_type), static_cast<unsigned long long>(f.f_blocks));
            id = text + m.device;
        } else if (!m.device.empty()) {
            id = "device " + m.device + " " + m.fsType;
        }
    }
    // Keeps the text on one line and free of tabs, whatever the device name held.
    for (char& c : id)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return id;
}

int driveKind(const std::string& path, const std::string& mountsFile) {
    auto m = mountOf(path, mountsFile);
    // A path without a matching mount entry, or a mount table that cannot be read, gives the
    // unknown kind.
    return m ? classifyMount(*m) : kDriveUnknown;
}

}  // namespace shell
