// Whether the mount a shared folder lies on keeps the locks of two programs that write one file,
// as the kernel says of it, before anyone there is looked at.
//
// The database engine keeps two programs from writing one file at once by locks on the file. Some
// mounts hand a lock another program holds to the next one whatever the timing, and are told by
// their type and options as /proc/self/mountinfo (and statfs) give them:
//   - every FUSE mount of a folder (sshfs, bindfs, any "fuse" or "fuse.*", virtiofs): one that does not
//     forward locks keeps them only among the programs that go through it, and one that forwards
//     them takes every program's lock as the lock of its own one process, so two programs through
//     it both get it (a FUSE driver of a disk, "fuseblk", which is reached through that one mount
//     alone and leaves the locks to the system, keeps them);
//   - an overlay: its locks are its own, not those of the folder beneath, which others use directly;
//   - NFS mounted "nolock", or with "local_lock" other than "none": the locks stay on this computer;
//   - SMB/CIFS mounted "nobrl": the locks are not sent to the server.
// Any other mount (a disk of this computer, a bind mount of it, NFS and SMB/CIFS with their locks)
// is left to the look at the other members (presence.h), which finds what the type cannot tell.
//
//   if (const std::string why = shell::mountLocksRefusal(folder); !why.empty()) ... refuse with why ...
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace shell {

// What the kernel says of a mount: its file system's type as it names it ("ext4", "nfs4",
// "fuse.sshfs"), where it comes from, where it is mounted, and its file system's options.
struct MountSeen {
    std::string type, source, point, options;
};

// The mount `folder` lies on, as /proc/self/mountinfo has it; nullopt where it does not say.
std::optional<MountSeen> mountOf(const std::string& folder);

// Why a mount of this type and these options does not keep the locks between two programs, in
// Japanese (what it is, why its locks do not reach, what the user can do); "" where it does, or
// where its type cannot tell.
std::string mountKeepsNoLocks(const MountSeen& mount);

// "フォルダ「folder」には何も書き込みませんでした。…" where the mount of `folder` keeps no locks
// (mountKeepsNoLocks, naming the mount); "" where it does or cannot tell. Where the kernel says it is
// a network's share that can be mounted without locks but its options cannot be read, it is refused.
std::string mountLocksRefusal(const std::string& folder);

// The mounts that keep locks and those that do not, in words, as every refusal of a shared folder
// whose locks do not reach ends with them.
std::string sharesThatKeepLocks();

// For tests of the look at the other members, which stands where a mount's type cannot tell (a
// network share whose lock service is down): while this lives, the mount `folder` lies on is taken
// for one whose type says nothing, in this process and those it starts.
class MountTypeSetAside {
public:
    explicit MountTypeSetAside(const std::string& folder);
    ~MountTypeSetAside();
    MountTypeSetAside(const MountTypeSetAside&) = delete;
    MountTypeSetAside& operator=(const MountTypeSetAside&) = delete;

private:
    dev_t device_ = 0;
};

}  // namespace shell
