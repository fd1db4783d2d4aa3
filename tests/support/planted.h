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

// What "nothing hangs" allows a look at a planted file: a look that waits on a named pipe never
// ends, so the limit is one no loaded machine comes near and nothing counts on its speed.
inline constexpr std::chrono::milliseconds kNoHang{60000};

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
// Makes this process the other user (real, effective and saved ids; `group` stays among its
// groups): for a child that runs as that member. False when it cannot.
bool becomeOtherUser(gid_t group = kOtherGid);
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

// A member who flips names in a shared folder while the user works: a child process that runs
// `step` over and over (as the other user, `group` among its groups, where asked) until finish().
// The user's steps count on nothing of its speed: they go on until it made as many steps as they
// need meanwhile (stepsSoFar()), however fast either runs.
//
//   testing_support::Flipping flips([&] { ::symlink(secret, name); ::unlink(name); return 0L; });
//   const long from = flips.stepsSoFar();
//   for (int i = 0; i < 400 || flips.stepsSoFar() < from + 1000; ++i) ... the user's opens ...
//   const long seen = flips.finish();   // the sum of what the steps returned
class Flipping {
public:
    explicit Flipping(const std::function<long()>& step, bool asOtherUser = true, gid_t group = kOtherGid);
    ~Flipping();
    Flipping(const Flipping&) = delete;
    Flipping& operator=(const Flipping&) = delete;
    // It runs (as the user asked for), its first step made.
    bool started() const { return started_; }
    // The steps it has made so far (while it runs; 0 when it did not start).
    long stepsSoFar() const;
    // Stops it: the sum of its steps' returns, and how many steps it made (-1 when it did not run).
    long finish(long* steps = nullptr);

private:
    pid_t pid_ = -1;
    int stop_ = -1, result_ = -1;
    bool started_ = false;
    long sum_ = -1, steps_ = -1;
    void* shared_ = nullptr;  // the step count, in memory both processes see
};

// Another member's program as a process of its own: it becomes the other user (`group` among its
// groups; on a computer named `computer` where given: a namespace of its own for the name), runs
// `work` (her saves, say), and runs on until it is killed; saved() once `work` returned.
//
//   testing_support::MemberProgram her([&] { save(view.of(a)); }, group);
//   ASSERT_TRUE(her.saved());  ... the user's steps while her program runs ...
//   her.kill();                // as kill -9 ends it: what it left in the folder stays
class MemberProgram {
public:
    MemberProgram(const std::function<void()>& work, gid_t group, const char* computer = nullptr);
    ~MemberProgram();
    MemberProgram(const MemberProgram&) = delete;
    MemberProgram& operator=(const MemberProgram&) = delete;
    bool saved() const { return saved_; }
    pid_t pid() const { return pid_; }
    void kill();

private:
    pid_t pid_ = -1;
    bool saved_ = false;
};

// Sets the umask while it lives (the three a user may have: 000, 022, 077).
class Umask {
public:
    explicit Umask(mode_t mask);
    ~Umask();
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t before_;
};
inline constexpr mode_t kUmasks[] = {000, 022, 077};

// Puts a named pipe in the place of the file at `path`; returns the path.
std::string pipeInPlaceOf(const std::string& path);

// A hot rollback journal that gives back `pages` (the file's bytes, a whole number of pages of
// `pageSize`) as the file was before a transaction: played back, the file becomes those bytes.
std::string hotJournal(const std::string& pages, unsigned pageSize);

}  // namespace testing_support
