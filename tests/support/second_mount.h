// A second mount of a shared data folder, as a member of the office reaches its network share from
// another computer: the same files under another path and with another device number. Of these
// kinds: an overlay mount whose upper layer is the folder itself; a FUSE mount of it (bindfs) that
// forwards the locks taken through it to the folder or not (passing every read and write through,
// or keeping pages), the last also as a share that shows modes of its own does (a CIFS share
// mounted with its own modes and owner: every entry the other member's to her, nobody else's to
// write); sshfs to this computer (an ssh server of the test's own on a free port); and another
// computer's share of the folder that keeps locks, the default, which no mount here is: a bindfs
// that forwards locks to the folder, whose type the program is told to set aside
// (shell::MountTypeSetAside), for one member through it and the others by the folder's path. The program refuses
// every other kind by its type; setTypeAside() has it take any kind as a share whose type tells
// nothing, for the tests of the look at the other members. Needs root, and the kernel's overlay
// file system or FUSE (/dev/fuse, bindfs, sshfs and sshd, which scripts/install-deps.sh installs);
// where one is missing the test says so and skips.
//
//   testing_support::SecondMount view(office, dir.file("view"));
//   if (!view.ok()) GTEST_SKIP() << view.why();
//   ... view.path() + "/B.MDB" is office + "/B.MDB" with another st_dev ...
#pragma once

#include <memory>
#include <string>

namespace shell {
class MountTypeSetAside;
}

namespace testing_support {

class SecondMount {
public:
    enum class Kind {
        AnotherComputersShare,
        Overlay,
        FuseWithoutLocks,
        FuseWithoutLocksPassingThrough,
        FuseForwardingLocks,
        FuseWithoutLocksShowingOwnModes,
        FuseForwardingLocksKeepingPages,
        Sshfs,
    };
    // `at` (and for an overlay `at` + ".work", ".empty", for sshfs `at` + ".ssh") are made for it
    // (beside the folder, on its disk).
    SecondMount(const std::string& folder, const std::string& at, Kind kind = Kind::AnotherComputersShare);
    ~SecondMount();
    SecondMount(const SecondMount&) = delete;
    SecondMount& operator=(const SecondMount&) = delete;
    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return at_; }
    // A path under the folder, as the second mount shows it.
    std::string of(const std::string& inFolder) const;
    Kind kind() const { return kind_; }
    static const char* name(Kind kind);
    // The program takes this mount for one whose type tells nothing while it stands (in the
    // processes the test starts after this too).
    void setTypeAside();

private:
    std::string folder_, at_, why_;
    Kind kind_;
    bool mounted_ = false;
    long sshd_ = -1;  // the ssh server of an sshfs mount
    std::unique_ptr<shell::MountTypeSetAside> setAside_;
};

}  // namespace testing_support
