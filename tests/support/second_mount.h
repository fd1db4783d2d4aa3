// A second mount of a shared data folder, as a member of the office reaches its network share from
// another computer: the same files under another path and with another device number (an overlay
// mount whose upper layer is the folder itself). Needs root and the kernel's overlay file system;
// where either is missing the test says so and skips.
//
//   testing_support::SecondMount view(office, dir.file("view"));
//   if (!view.ok()) GTEST_SKIP() << view.why();
//   ... view.path() + "/B.MDB" is office + "/B.MDB" with another st_dev ...
#pragma once

#include <string>

namespace testing_support {

class SecondMount {
public:
    // `at` and `at` + ".work", ".empty" are made for it (beside the folder, on its disk).
    SecondMount(const std::string& folder, const std::string& at);
    ~SecondMount();
    SecondMount(const SecondMount&) = delete;
    SecondMount& operator=(const SecondMount&) = delete;
    bool ok() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::string& path() const { return at_; }
    // A path under the folder, as the second mount shows it.
    std::string of(const std::string& inFolder) const;

private:
    std::string folder_, at_, why_;
    bool mounted_ = false;
};

}  // namespace testing_support
