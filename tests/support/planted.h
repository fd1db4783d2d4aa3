// What another member of an office plants in a shared data folder, for the tests of the program's
// housekeeping files there: files given to another user, a process that runs as that user, a hot
// rollback journal made of any bytes, and a run that must end within a time.
//
//   if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
//   testing_support::giveToOtherUser(dir.path() / "shared/.merovin-lock");
//   const auto end = testing_support::RunWithin(std::chrono::seconds(1), [&] { return run() ? 0 : 1; });
//   EXPECT_FALSE(end.hung);
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

inline constexpr const char* kNeedsRoot =
    "needs root: files of another user are planted with chown, and a second user runs through setresuid";

// What "nothing hangs" allows a look at a planted file.
inline constexpr std::chrono::milliseconds kNoHang{1000};

// Whether the program noted a housekeeping file it left alone (shell::untrustedFilesToTell) whose
// line holds `what` and `why`, in the process that ran the reader (the child of RunWithin).
bool toldOf(const std::string& what, const std::string& why = {});

// The user (and group) another member is: ids no account of the machine has.
inline constexpr uid_t kOtherUid = 54321;
inline constexpr gid_t kOtherGid = 54321;

// True where this process may give files away and become another user (root).
bool canActAsOtherUser();
// For a case of a table that needs another user: true (said on the output, with why) where this
// process cannot be one, and the case is to be skipped.
bool skippedWithoutOtherUser(const std::string& what, bool needsOtherUser = true);
// Gives `path` (a link itself, not what it names) to the other user, keeping its group; false when not root.
bool giveToOtherUser(const std::filesystem::path& path);
// Gives `path` and everything under it to the other user.
bool giveTreeToOtherUser(const std::filesystem::path& path);

struct RunEnd {
    bool hung = false;     // still running at the limit (then killed)
    bool crashed = false;  // ended by a signal (a crash)
    int exitCode = -1;     // when it ended by itself
    bool ok() const { return !hung && !crashed && exitCode == 0; }
};
// Runs `body` in a child process (fork) and waits for it at most `limit`. With `asOtherUser` the
// child first becomes the other user (real, effective and saved ids; the group given stays among
// its groups) and fails with 97 when it cannot.
RunEnd RunWithin(std::chrono::milliseconds limit, const std::function<int()>& body, bool asOtherUser = false,
                 gid_t group = kOtherGid);

// A child process that runs `hold` (as the other user where asked) and keeps what it made (a lock,
// an open file) until this object goes; ok() once `hold` returned true.
class Holding {
public:
    explicit Holding(const std::function<bool()>& hold, bool asOtherUser = false);
    ~Holding();
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    bool ok() const { return ok_; }

private:
    pid_t pid_ = -1;
    int go_ = -1;
    bool ok_ = false;
};

// Puts a named pipe in the place of the file at `path`; returns the path.
std::string pipeInPlaceOf(const std::string& path);

// A hot rollback journal that gives back `pages` (the file's bytes, a whole number of pages of
// `pageSize`) as the file was before a transaction: played back, the file becomes those bytes.
std::string hotJournal(const std::string& pages, unsigned pageSize);

}  // namespace testing_support
