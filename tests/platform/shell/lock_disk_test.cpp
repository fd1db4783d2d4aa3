#include "platform/shell/disk.h"
#include "platform/shell/instance_lock.h"

#include "env_guard.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::TempDir;
using testing_support::writeFile;

namespace {

TEST(InstanceLock, SecondHolderIsRefusedUntilRelease) {
    TempDir t;
    EnvGuard run("XDG_RUNTIME_DIR", t.str());
    shell::InstanceLock first("Merovin-Merovin");
    ASSERT_TRUE(first.owned()) << first.error();
    EXPECT_EQ(first.path(), t.file("Merovin-Merovin.lock"));

    shell::InstanceLock second("Merovin-Merovin");
    EXPECT_FALSE(second.owned());
    EXPECT_TRUE(second.heldElsewhere());

    // Another process is refused too.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        shell::InstanceLock child("Merovin-Merovin");
        ::_exit(child.owned() ? 1 : (child.heldElsewhere() ? 0 : 2));
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    first.release();
    EXPECT_TRUE(second.tryAcquire());
    shell::InstanceLock other("Other-Name");
    EXPECT_TRUE(other.owned());
}

// Without a runtime folder the lock lies in a folder of the user's own home, which no other user
// can make first: a folder another user made in the temporary folder under the old name is no
// obstacle, and a folder of the lock's own name that is not the user's is said, not taken.
TEST(InstanceLock, WithoutARuntimeFolderTheLockLiesInTheUsersOwnFolder) {
    TempDir t;
    std::filesystem::create_directories(t.file("home"));
    EnvGuard home("HOME", t.file("home"));
    EnvGuard run("XDG_RUNTIME_DIR", "");
    ::unsetenv("XDG_RUNTIME_DIR");
    EnvGuard state("XDG_STATE_HOME", "");
    ::unsetenv("XDG_STATE_HOME");
    const std::string squatted = "/tmp/merovin-" + std::to_string(::getuid());
    const bool root = ::geteuid() == 0;
    const bool made = root && ::mkdir(squatted.c_str(), 0777) == 0 && ::chown(squatted.c_str(), 4242, 4242) == 0;
    {
        shell::InstanceLock lock("Merovin-Merovin");
        EXPECT_TRUE(lock.owned()) << lock.error();
        EXPECT_EQ(lock.path(), t.file("home") + "/.local/state/Merovin/Merovin-Merovin.lock");
        struct stat st {};
        ASSERT_EQ(::stat(t.file("home/.local/state/Merovin").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    if (made) ::rmdir(squatted.c_str());
    {
        EnvGuard other("XDG_STATE_HOME", t.file("state"));
        EXPECT_EQ(shell::InstanceLock::lockFilePath("Merovin-Merovin"), t.file("state") + "/Merovin/Merovin-Merovin.lock");
        if (root) {
            std::filesystem::create_directories(t.file("state/Merovin"));
            ASSERT_EQ(::chown(t.file("state/Merovin").c_str(), 4242, 4242), 0);
            shell::InstanceLock lock("Merovin-Merovin");
            EXPECT_FALSE(lock.owned());
            EXPECT_FALSE(lock.heldElsewhere());
            EXPECT_EQ(lock.failedPath(), t.file("state/Merovin"));
            EXPECT_EQ(lock.failedErrno(), 0);
        }
    }
}

// The state folder a link of the user's own to a folder of theirs (a home laid out with links):
// the lock lies in the folder it leads to. A link another user owns, or one that leads to another
// user's folder, is refused as the folder of another user is.
TEST(InstanceLock, TheStateFolderMayBeTheUsersOwnLink) {
    TempDir t;
    EnvGuard run("XDG_RUNTIME_DIR", "");
    ::unsetenv("XDG_RUNTIME_DIR");
    EnvGuard state("XDG_STATE_HOME", t.file("state"));
    std::filesystem::create_directories(t.file("state"));
    std::filesystem::create_directories(t.file("elsewhere/Merovin"));
    ::chmod(t.file("elsewhere/Merovin").c_str(), 0700);
    std::filesystem::create_symlink(t.file("elsewhere/Merovin"), t.file("state/Merovin"));
    {
        shell::InstanceLock lock("Merovin-Merovin");
        EXPECT_TRUE(lock.owned()) << lock.error() << " (" << lock.failedPath() << ")";
        EXPECT_TRUE(std::filesystem::is_regular_file(t.file("elsewhere/Merovin/Merovin-Merovin.lock")));
        shell::InstanceLock second("Merovin-Merovin");
        EXPECT_TRUE(second.heldElsewhere());
    }
    if (::geteuid() != 0) GTEST_SKIP() << "a link or folder of another user's needs root";
    struct Case {
        const char* what;
        bool linkTheirs, targetTheirs;
    };
    for (const Case c : {Case{"another user's link", true, false}, Case{"a link to another user's folder", false, true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(::lchown(t.file("state/Merovin").c_str(), c.linkTheirs ? 4242 : 0, c.linkTheirs ? 4242 : 0), 0);
        ASSERT_EQ(::chown(t.file("elsewhere/Merovin").c_str(), c.targetTheirs ? 4242 : 0, c.targetTheirs ? 4242 : 0), 0);
        shell::InstanceLock lock("Other-" + std::to_string(c.linkTheirs));
        EXPECT_FALSE(lock.owned());
        EXPECT_FALSE(lock.heldElsewhere());
        EXPECT_EQ(lock.failedErrno(), 0);
        EXPECT_EQ(lock.failedPath(), t.file("state/Merovin"));
    }
}

TEST(Disk, MountKindsFromTable) {
    TempDir t;
    writeFile(t.file("mounts"),
              "/dev/vda1 / ext4 rw 0 0\n"
              "tmpfs " + t.str() + "/ram tmpfs rw 0 0\n"
              "server:/export " + t.str() + "/net nfs4 rw 0 0\n"
              "//srv/share " + t.str() + "/smb\\040share cifs rw 0 0\n"
              "/dev/sr0 " + t.str() + "/cd iso9660 ro 0 0\n");
    for (const char* d : {"ram", "net", "smb share", "cd", "plain"}) std::filesystem::create_directory(t.file(d));
    const std::string m = t.file("mounts");
    EXPECT_EQ(shell::driveKind(t.file("ram/x/y.mdb"), m), shell::kDriveRamDisk);
    EXPECT_EQ(shell::driveKind(t.file("net"), m), shell::kDriveNetwork);
    EXPECT_EQ(shell::driveKind(t.file("smb share/a"), m), shell::kDriveNetwork);
    EXPECT_EQ(shell::driveKind(t.file("cd"), m), shell::kDriveCdRom);
    EXPECT_EQ(shell::mountOf(t.file("plain"), m)->mountPoint, "/");
    EXPECT_EQ(shell::driveKind("", m), shell::kDriveUnknown);
    EXPECT_EQ(shell::classifyMount({"proc", "/proc", "proc"}), shell::kDriveUnknown);
}

// A mount's file system is told by what it is, the same at each look, and two mounted file
// systems are told apart: neither the mount point nor the kind of disk says which one is there.
TEST(Disk, AFileSystemIsToldFromAnotherMountedElsewhere) {
    const auto root = shell::mountOf("/");
    const auto proc = shell::mountOf("/proc/self");
    ASSERT_TRUE(root && proc);
    const std::string id = shell::fileSystemIdentity(*root);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_of("\t\n"), std::string::npos) << id;
    EXPECT_EQ(shell::fileSystemIdentity(*shell::mountOf("/")), id);
    EXPECT_NE(shell::fileSystemIdentity(*proc), id);
}

TEST(Disk, FreeBytesOfMissingPathUsesItsFolder) {
    TempDir t;
    auto here = shell::freeBytes(t.str());
    auto below = shell::freeBytes(t.file("not/yet/there.mdb"));
    ASSERT_TRUE(here && below);
    EXPECT_GT(*here, 0u);
    EXPECT_NEAR(static_cast<double>(*here), static_cast<double>(*below), 64.0 * 1024 * 1024);
}

}  // namespace
