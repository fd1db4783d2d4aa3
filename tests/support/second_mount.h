// A second mount of a shared data folder, as a member of the office reaches its network share from
// another computer: the same files under another path and with another device number. Of four
// kinds: an overlay mount whose upper layer is the folder itself, and a FUSE mount of it (bindfs)
// that forwards the locks taken through it to the folder (and passes every read and write through)
// or not, the last also as a share that shows modes of its own does (a CIFS share mounted with
// its own modes and owner): every entry the other member's to her, nobody else's to write. Only the one that forwards locks carries the locks of one mount to the other, as the
// shares an office may use do; through the others a lock taken by one member is free to the other
// (a share that keeps no locks). Needs root,
// and the kernel's overlay file system or FUSE (/dev/fuse and bindfs, which scripts/install-deps.sh
// installs); where one is missing the test says so and skips.
//
//   testing_support::SecondMount view(office, dir.file("view"));
//   if (!view.ok()) GTEST_SKIP() << view.why();
//   ... view.path() + "/B.MDB" is office + "/B.MDB" with another st_dev ...
#pragma once

#include <string>

namespace testing_support {

class SecondMount {
public:
    enum class Kind { Overlay, FuseWithoutLocks, FuseForwardingLocks, FuseWithoutLocksShowingOwnModes };
    // `at` (and for an overlay `at` + ".work", ".empty") are made for it (beside the folder, on its disk).
    SecondMount(const std::string& folder, const std::string& at, Kind kind = Kind::Overlay);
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

private:
    std::string folder_, at_, why_;
    Kind kind_;
    bool mounted_ = false;
};

}  // namespace testing_support
