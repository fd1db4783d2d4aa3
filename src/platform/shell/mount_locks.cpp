/*
 * Judges from a folder's mount whether file locks reach other programs, and words the refusal when
 * they do not. mountLocksRefusal drives it: statfs gives the kind of file system, mountOf the
 * matching line of the mount table, and mountKeepsNoLocks turns the two, once reconciled, into a
 * reason. An empty string means no objection all the way through. Nothing is cached, so a remount
 * shows at the next call. The one shared state is g_setAside, filled and cleared by
 * MountTypeSetAside objects and read before the table is.
 */
#include "platform/shell/mount_locks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace shell {

namespace {

constexpr unsigned long kFuseMagic = 0x65735546;
constexpr unsigned long kOverlayMagic = 0x794C7630;
constexpr unsigned long kNfsMagic = 0x6969;
constexpr unsigned long kCifsMagic = 0xFF534D42;
constexpr unsigned long kSmb2Magic = 0xFE534D42;

// The devices of the mounts set aside (MountTypeSetAside): slots, so that a child of fork finds them
// without a lock it may have inherited held.
std::array<std::atomic<dev_t>, 8> g_setAside{};

// Zero marks a free slot, so device 0 must not match or any unused slot would set it aside.
bool setAside(dev_t device) {
    for (const auto& d : g_setAside)
        if (device != 0 && d.load() == device) return true;
    return false;
}

// A field of mountinfo, its blanks and backslashes written as \040, \011, \012, \134.
std::string unescaped(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const auto octal = [&](std::size_t at, char most) { return field[at] >= '0' && field[at] <= most; };
        // The first digit stops at 3 so that the value fits a byte (at most 255); "\040" gives
        // 0*64 + 4*8 + 0 = 32, a blank. A backslash without three such digits after it is copied
        // as it is.
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1, '3') && octal(i + 2, '7') && octal(i + 3, '7')) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            out += field[i];
        }
    }
    return out;
}

bool startsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// The value of `key=value` among the comma-separated options; nullopt where it is not there.
std::optional<std::string> optionValue(const std::string& options, std::string_view key) {
    std::istringstream in(options);
    for (std::string o; std::getline(in, o, ',');) {
        // A bare option gives an engaged but empty string, so callers test has_value for presence,
        // not the text.
        if (o == key) return std::string();
        // The "=" must stand right after the key: for "local_lock", "local_lock=none" gives
        // "none", while a longer name with the same beginning is passed over.
        if (o.size() > key.size() && startsWith(o, key) && o[key.size()] == '=') return o.substr(key.size() + 1);
    }
    return std::nullopt;
}

// "P にマウントされた S": where the mount stands and where it comes from.
std::string where(const MountSeen& m) {
    std::string text = m.point.empty() ? std::string() : m.point + " にマウントされた";
    if (!m.source.empty()) text += (text.empty() ? "" : " ") + m.source;
    return text.empty() ? std::string() : "、" + text;
}

constexpr const char* kBreaks = "このまま保存すると、お互いの保存が重なってデータベースが壊れるおそれがあります。";

}  // namespace

std::optional<MountSeen> mountOf(const std::string& folder) {
    // O_PATH needs no read permission on the folder, and the one descriptor makes statx, fstat and
    // readlink all speak of the same folder even if its path changes meanwhile.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct statx sx {};
    // A kernel that does not know STATX_MNT_ID still succeeds but leaves the bit out of the mask,
    // so the result alone proves nothing.
    const bool byId = ::statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &sx) == 0 && (sx.stx_mask & STATX_MNT_ID) != 0;
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    char real[4096] = {};
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), real, sizeof real - 1);
    ::close(fd);
    const std::string path = n > 0 ? std::string(real, static_cast<std::size_t>(n)) : std::string();
    std::ifstream in("/proc/self/mountinfo");
    std::optional<MountSeen> found;
    std::size_t longest = 0;
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f;
        std::istringstream fields(line);
        for (std::string field; fields >> field;) f.push_back(field);
        // A varying number of optional fields follows the first six, ended by "-". In "41 27 0:52
        // / /srv/team rw shared:9 - nfs4 host:/team rw" the dash is field 7, the type 8, the
        // source 9 and the options 10.
        std::size_t dash = 6;
        while (dash < f.size() && f[dash] != "-") ++dash;
        if (f.size() < 7 || dash + 2 >= f.size()) continue;
        MountSeen m{f[dash + 1], unescaped(f[dash + 2]), unescaped(f[4]), dash + 3 < f.size() ? f[dash + 3] : std::string()};
        if (byId) {
            if (f[0] == std::to_string(sx.stx_mnt_id)) return m;
            continue;
        }
        // Without the mount's number: the innermost mount of the folder's device on its path.
        if (!statted || f[2] != std::to_string(major(st.st_dev)) + ":" + std::to_string(minor(st.st_dev))) continue;
        // The added "/" keeps "/srv/team" from matching "/srv/team2"; the root is tested by
        // itself, as "//" would match no resolved path.
        const bool on = m.point == "/" || path == m.point || startsWith(path, m.point + "/");
        // With equal lengths the later line wins, since a mount made later on the same point
        // covers the earlier one.
        if (on && m.point.size() >= longest) {
            longest = m.point.size();
            found = std::move(m);
        }
    }
    return found;
}

std::string mountKeepsNoLocks(const MountSeen& m) {
    const std::string& t = m.type;
    // A FUSE driver of a disk (ntfs-3g) leaves the locks to the system, and the disk is reached
    // through that one mount alone: its locks are kept.
    if (t == "fuseblk" || startsWith(t, "fuseblk.")) return {};
    // A virtual machine's folder of its host (virtiofs) is FUSE too, as its file system reports itself.
    if (t == "fuse" || startsWith(t, "fuse.") || t == "virtiofs") {
        std::string text = "このフォルダは FUSE のマウント（種類 " + t + where(m) +
                           "）の中にあり、FUSE のマウントではロックがほかのプログラムまで届きません。ロックを転送しないマウントでは、"
                           "マウントを通らずにフォルダを使うプログラムまで届かず、転送するマウント（bindfs --enable-lock-forwarding など）"
                           "では、同じマウントを通るプログラムどうしのロックが一つになります。" +
                           kBreaks + "\n全員が、このフォルダをロックの届く方法で使うようにしてから、やり直してください";
        struct stat st {};
        // A source such as "host:/dir" is no local path, so the hint to use the original folder
        // appears just for an existing local directory.
        if (startsWith(m.source, "/") && ::stat(m.source.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            text += "（このコンピュータでは、元のフォルダ " + m.source + " をそのまま使えます）";
        return text + "。";
    }
    if (t == "overlay") {
        const auto upper = optionValue(m.options, "upperdir");
        return "このフォルダはオーバーレイのマウント（種類 overlay" + where(m) +
               "）の中にあり、オーバーレイのロックはそのマウントだけのもので、元のフォルダを直接使うプログラムまで届きません。" + kBreaks +
               "\n全員が元のフォルダ" + (upper && !upper->empty() ? " " + *upper + " " : std::string()) +
               "を直接使うようにしてから、やり直してください。";
    }
    if (t == "nfs" || t == "nfs4") {
        const auto local = optionValue(m.options, "local_lock");
        const bool nolock = optionValue(m.options, "nolock").has_value();
        // nolock outweighs local_lock; with neither, or with local_lock=none, the locks go to the
        // server and there is no objection.
        if (!nolock && (!local || *local == "none")) return {};
        const std::string how = nolock ? std::string("nolock") : "local_lock=" + *local;
        return "このフォルダは NFS の共有（種類 " + t + where(m) + "）の中にあり、" + how +
               " でマウントされているため、ロックがこのコンピュータの中にしか届かず、ほかのコンピュータのプログラムまで届きません。" +
               kBreaks +
               "\nnolock を付けずに（local_lock=none で）マウントし直してから、やり直してください（NFS のバージョン3 では、"
               "サーバとこのコンピュータの両方でロックのサービス（rpc.statd）が動いている必要があります）。";
    }
    if (t == "cifs" || t == "smb3") {
        if (!optionValue(m.options, "nobrl")) return {};
        return "このフォルダは SMB/CIFS の共有（種類 " + t + where(m) +
               "）の中にあり、nobrl でマウントされているため、ロックがサーバに送られず、ほかのコンピュータのプログラムまで届きません。" +
               kBreaks + "\nnobrl を付けずにマウントし直してから、やり直してください。";
    }
    return {};
}

std::string sharesThatKeepLocks() {
    return "ロックが届くのは、同じパスで使うこのコンピュータのディスク（そのバインドマウントも）、nolock を付けずにマウントした NFS "
           "の共有（バージョン4、またはロックのサービスが動いているバージョン3）、nobrl を付けずにマウントした SMB/CIFS "
           "の共有です。FUSE のマウント（sshfs、bindfs など。ロックを転送する設定でも）とオーバーレイのマウントでは届きません。";
}

std::string mountLocksRefusal(const std::string& folder) {
    const std::string at = folder.empty() ? std::string(".") : folder;
    struct stat st {};
    struct statfs fs {};
    if (::stat(at.c_str(), &st) != 0 || ::statfs(at.c_str(), &fs) != 0 || setAside(st.st_dev)) return {};
    // f_type is signed on some platforms, and the SMB numbers have the top bit of 32 set, so the
    // comparison is made unsigned.
    const auto type = static_cast<unsigned long>(fs.f_type);
    std::optional<MountSeen> m = mountOf(at);
    // The file system's own word decides the kind where the table of mounts says otherwise or nothing.
    if (type == kFuseMagic && (!m || !startsWith(m->type, "fuse"))) m = MountSeen{"fuse", m ? m->source : "", m ? m->point : "", ""};
    // Source and mount point are kept from the table if it had them, but the options are dropped,
    // so the refusal then names no upperdir.
    if (type == kOverlayMagic && (!m || m->type != "overlay")) m = MountSeen{"overlay", m ? m->source : "", m ? m->point : "", ""};
    std::string why;
    if (m) {
        why = mountKeepsNoLocks(*m);
    } else if (type == kNfsMagic || type == kCifsMagic || type == kSmb2Magic) {
        why = std::string("このフォルダはネットワークの共有（") + (type == kNfsMagic ? "NFS" : "SMB/CIFS") +
              "）の中にありますが、そのマウントの設定（/proc/self/mountinfo）を読めないため、ロックがほかのコンピュータのプログラムまで届くか確かめられません。" +
              kBreaks + "\n/proc を読めるようにしてから、やり直してください。";
    }
    if (why.empty()) return {};
    return "フォルダ「" + folder + "」には何も書き込みませんでした。\n" + why + "\n" + sharesThatKeepLocks();
}

MountTypeSetAside::MountTypeSetAside(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || st.st_dev == 0) return;
    for (auto& d : g_setAside) {
        // Declared anew for each slot, because a failed exchange overwrites it with the slot's
        // value. Two objects for one device take a slot each, so the first to end leaves the other
        // in force. With no slot free, device_ stays 0 and nothing is set aside.
        dev_t none = 0;
        if (d.compare_exchange_strong(none, st.st_dev)) {
            device_ = st.st_dev;
            return;
        }
    }
}

MountTypeSetAside::~MountTypeSetAside() {
    if (device_ == 0) return;
    for (auto& d : g_setAside) {
        dev_t mine = device_;
        // Frees one slot and stops: it may be one another object took for the same device, but the
        // number left stays right.
        if (d.compare_exchange_strong(mine, 0)) return;
    }
}

}  // namespace shell
