#include "platform/shell/lock_holder.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

void lockByte(int fd, off_t at, short type) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    (void)::fcntl(fd, F_SETLK, &fl);
}

// The holder of a database's lock is named while other programs take and let go of locks of their
// own all the while, as the other programs of a busy computer do: the list the kernel gives of them
// changes as it is read.
TEST(LockHolder, TheHolderIsFoundWhileOtherLocksComeAndGo) {
    testing_support::TempDir dir;
    const std::string held = dir.file("held.mdb"), other = dir.file("other.mdb");
    testing_support::writeFile(held, "x");
    testing_support::writeFile(other, "x");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        const int fd = ::open(held.c_str(), O_RDWR);
        lockByte(fd, 0, F_WRLCK);
        (void)!::write(ready[1], "r", 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    std::vector<pid_t> churn;
    for (int k = 0; k < 3; ++k) {
        const pid_t p = ::fork();
        ASSERT_GE(p, 0);
        if (p == 0) {
            const int fd = ::open(other.c_str(), O_RDWR);
            for (;;) {
                for (int r = 0; r < 200; r += 2) lockByte(fd, k * 1000 + r, F_WRLCK);
                for (int r = 0; r < 200; r += 2) lockByte(fd, k * 1000 + r, F_UNLCK);
            }
        }
        churn.push_back(p);
    }
    ::usleep(100000);
    int missed = 0;
    const int lookups = 2000;
    for (int i = 0; i < lookups; ++i)
        if (shell::fileLockHolder(held) != holder) ++missed;
    for (pid_t p : churn) ::kill(p, SIGKILL);
    ::kill(holder, SIGKILL);
    for (pid_t p : churn) ::waitpid(p, nullptr, 0);
    ::waitpid(holder, nullptr, 0);
    EXPECT_EQ(missed, 0) << "of " << lookups << " lookups";
    EXPECT_EQ(shell::fileLockHolder(held), 0) << "a holder gone holds nothing";
}


// Only a process /proc names is named: another's OFD lock (shown as -1) names none, and this
// process's own lock, seen from a PID namespace of its own under the computer's /proc (a sandbox),
// is not another program's.
TEST(LockHolder, NoWrongProcessIsNamed) {
    testing_support::TempDir dir;
    const std::string held = dir.file("held.mdb");
    testing_support::writeFile(held, "x");
    {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t ofd = ::fork();
        ASSERT_GE(ofd, 0);
        if (ofd == 0) {
            const int fd = ::open(held.c_str(), O_RDWR);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_len = 1;
            (void)::fcntl(fd, F_OFD_SETLK, &fl);
            (void)!::write(ready[1], "r", 1);
            ::pause();
            ::_exit(0);
        }
        char c;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        EXPECT_EQ(shell::fileLockHolder(held), 0) << "an OFD lock";
        ::kill(ofd, SIGKILL);
        ::waitpid(ofd, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    const pid_t outer = ::fork();
    ASSERT_GE(outer, 0);
    if (outer == 0) {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) ::_exit(77);
        const pid_t inner = ::fork();  // the first process of the new namespace
        if (inner < 0) ::_exit(78);
        if (inner == 0) {
            const int fd = ::open(held.c_str(), O_RDWR);
            lockByte(fd, 0, F_WRLCK);
            ::_exit(shell::fileLockHolder(held) == 0 ? 0 : 1);
        }
        int status = 0;
        ::waitpid(inner, &status, 0);
        ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 79);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(outer, &status, 0), outer);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no PID namespace of its own may be made here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "its own lock, in a PID namespace of its own, was named as another program's";
}

}  // namespace
