// Two members of an office saving into its shared data folder, one of them through a second mount
// of it (another computer's view of the share): through a mount whose locks do not reach the other
// (a FUSE mount that does not forward them, an overlay mount), whoever comes second while the other
// saves is refused, told which shares keep locks, and writes nothing there; through one that
// forwards them both save and nothing is lost. A program that ended (killed, or on another computer
// and no longer renewing its presence) is no member, and a user alone is never refused. Each under
// the umasks 000, 022 and 077.
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/internal.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/mount_locks.h"
#include "platform/shell/presence.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "support/planted.h"
#include "support/second_mount.h"
#include "support/shared_folder.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace dao;
using testing_support::SecondMount;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace shared_locks {


std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(mode));
    return text;
}

// The words of the refusal: why, whose program (the other user's unless told), and which shares keep locks.
bool toldTheShareKeepsNoLocks(const std::string& said, const std::string& whose = std::to_string(testing_support::kOtherUid)) {
    return said.find("ロックが、このプログラムまで届いていません") != std::string::npos &&
           said.find("利用者 " + whose + " のプログラム") != std::string::npos &&
           said.find("NFS") != std::string::npos && said.find("sshfs") != std::string::npos &&
           said.find("bindfs") != std::string::npos;
}

void makeFile(const std::string& path) {
    auto db = Database::create(path, {.encrypted = true});
    db.createTable({"主テーブル", {FieldDef::text("番号", 20)}, {{"IDX1", {"番号"}, true, true}}});
}

// One save over both files: a row named `row` in each.
void saveBatch(const std::string& a, const std::string& b, const std::string& row) {
    WriteBatch batch;
    for (const std::string& f : {a, b}) Database::open(f).execute("INSERT INTO 主テーブル VALUES (?)", {row});
    batch.commit();
}

// Why one save over both files was refused: "" when it was saved.
std::string refusedSave(const std::string& a, const std::string& b, const std::string& row) {
    try {
        saveBatch(a, b, row);
    } catch (const DaoError& e) {
        return e.description();
    }
    return {};
}

std::vector<std::string> rowsOf(const std::string& path, const std::string& like) {
    std::vector<std::string> out;
    auto db = Database::open(path);
    auto rs = db.openRecordset("SELECT 番号 FROM 主テーブル WHERE 番号 LIKE ? ORDER BY 番号", {like});
    for (; !rs.Eof(); rs.MoveNext()) out.push_back(rs[0].value().toText());
    return out;
}

bool sound(const std::string& path) { return Database::open(path).integrityCheck().empty(); }

// The office's folder (2770, the group's) with its two databases, her folder, the user's own.
struct SharedOffice {
    TempDir dir;
    std::string office = dir.file("office"), program = dir.file("taro"), hers = dir.file("hanako");
    std::optional<testing_support::SharedDataFolders> shared;
    std::string a = office + "/A.MDB", b = office + "/B.MDB", c = office + "/C.MDB", d = office + "/D.MDB";

    explicit SharedOffice(mode_t mask) {
        ::chmod(dir.path().c_str(), 0711);
        fs::create_directories(office);
        fs::create_directories(hers);
        testing_support::giveToOtherUser(hers);
        shared.emplace(std::vector<fs::path>{office}, program);
        ::umask(mask);
        made([&] {
            makeFile(a);
            makeFile(b);
        });
    }
    // What sets the office up is made by a program that ended: the test's own program is present
    // in the folder from its first write there until it ends.
    static void made(const std::function<void()>& make) {
        const auto end = testing_support::RunWithin(testing_support::kNoHang, [&] {
            make();
            releaseIdleConnections();
            std::exit(0);  // as a program ends: its presences go with it
            return 0;
        });
        EXPECT_EQ(end.exitCode, 0) << "the office's files made";
    }
    gid_t group() const { return shared->group(); }
    // Two more databases (C, D), for saves that leave A and B alone.
    void makeTwoMore() const;
    // The folder's entries of the user's own.
    std::set<std::string> ours() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(office)) {
            struct stat st {};
            if (::lstat(e.path().c_str(), &st) == 0 && st.st_uid == ::geteuid()) out.insert(e.path().filename().string());
        }
        return out;
    }
};

void SharedOffice::makeTwoMore() const {
    made([this] {
        makeFile(c);
        makeFile(d);
    });
}

// The other member's program saving over and over (as she does while he works): one batch a step,
// each named anew, `most` of them at most, one refused saved again; her saves told saved are counted, and each one leaves a
// mark in her folder, so that the test can wait for the first.
struct HerSaves {
    testing_support::Flipping saves;
    HerSaves(const SharedOffice& o, const std::string& a, const std::string& b, int most = 1 << 30)
        : saves(
              [a, b, most, marks = o.hers + "/saved"] {
                  static int n = 0;
                  if (n >= most) {
                      std::this_thread::sleep_for(std::chrono::milliseconds(5));
                      return 0L;
                  }
                  try {
                      saveBatch(a, b, "h" + std::to_string(100000 + n));  // a save refused is saved again
                      ++n;
                  } catch (const DaoError& e) {
                      std::fprintf(stderr, "her save refused: %s\n", e.description().c_str());
                      return 0L;
                  }
                  const int fd = ::open(marks.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
                  if (fd >= 0) {
                      (void)!::write(fd, "s", 1);
                      ::close(fd);
                  }
                  return 1L;
              },
              true, o.group()) {}
};

// Waits (generously: a loaded machine) until `path` holds at least `bytes` bytes.
bool waitForBytes(const std::string& path, long bytes) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    struct stat st {};
    while (std::chrono::steady_clock::now() < until) {
        if (::stat(path.c_str(), &st) == 0 && st.st_size >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A journal beside `file` of a page size the program never writes: none of the file's own.
std::string plantedJournal(const std::string& file) {
    std::string journal(1024, '\0');
    const unsigned char head[28] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7, 0, 0, 0, 1, 0, 0, 0, 0,
                                    0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 2, 0};
    std::memcpy(journal.data(), head, sizeof head);
    testing_support::writeFile(file + "-journal", journal);
    return journal;
}

}  // namespace shared_locks

namespace shared_locks {

// The words of a refusal by the mount's type: the folder, the mount (its kind and where it stands),
// what to do, and which shares keep locks; no member named, for none was looked at.
bool toldTheMountKeepsNoLocks(const std::string& said, const std::string& kind, const std::string& point) {
    return said.find("には何も書き込みませんでした") != std::string::npos && said.find(kind) != std::string::npos &&
           said.find(point + " にマウントされた") != std::string::npos && said.find("やり直してください") != std::string::npos &&
           said.find("NFS") != std::string::npos && said.find("のプログラム（記録の上では") == std::string::npos;
}

// Why a program of his (a process of its own, as root) could not save one batch: "" when it saved.
std::string hisProgramsSave(const std::string& a, const std::string& b, const std::string& row, bool asOtherUser, gid_t group) {
    int told[2];
    if (::pipe(told) != 0) return "(no pipe)";
    const auto end = testing_support::RunWithin(
        testing_support::kNoHang,
        [&] {
            const std::string said = refusedSave(a, b, row);
            (void)!::write(told[1], said.data(), said.size());
            return 0;
        },
        asOtherUser, group);
    ::close(told[1]);
    std::string said;
    char buf[4096];
    for (ssize_t n; (n = ::read(told[0], buf, sizeof buf)) > 0;) said.append(buf, static_cast<std::size_t>(n));
    ::close(told[0]);
    return end.exitCode == 0 ? said : "(his program did not answer)";
}

}  // namespace shared_locks

using shared_locks::HerSaves;
using shared_locks::octal;
using shared_locks::rowsOf;
using shared_locks::refusedSave;
using shared_locks::saveBatch;
using shared_locks::sound;
using shared_locks::toldTheShareKeepsNoLocks;
using shared_locks::waitForBytes;

// She saves over and over by one way to the folder, and he tries to save by the other, one of
// them a mount whose locks do not reach the folder's: each of his saves is refused naming her and
// the shares that keep locks, and leaves nothing of his in the folder; every save of hers told
// saved is there, in both files, whole.
TEST(SharedLocks, ASecondMountWhoseLocksDoNotReachIsRefusedWhileAnotherSavesAndWritesNothing) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    for (const SecondMount::Kind kind : {SecondMount::Kind::FuseWithoutLocks, SecondMount::Kind::Overlay,
                                         SecondMount::Kind::FuseWithoutLocksShowingOwnModes}) {
        for (const mode_t mask : testing_support::kUmasks) {
            for (const bool sheThroughTheMount : {false, true}) {
                SCOPED_TRACE(std::string(SecondMount::name(kind)) + (sheThroughTheMount ? ", she through it" : ", he through it") +
                             ", umask " + octal(mask));
                shared_locks::SharedOffice o(mask);
                // The group's to write by its path, not taking its group (a mount cannot hide that bit).
                if (kind == SecondMount::Kind::FuseWithoutLocksShowingOwnModes) ASSERT_EQ(::chmod(o.office.c_str(), 0770), 0);
                SecondMount view(o.office, o.dir.file("view"), kind);
                if (!view.ok()) GTEST_SKIP() << view.why();
                view.setTypeAside();  // what the look finds where the mount's type cannot tell
                const auto hersOf = [&](const std::string& f) { return sheThroughTheMount ? view.of(f) : f; };
                const auto hisOf = [&](const std::string& f) { return sheThroughTheMount ? f : view.of(f); };
                const std::set<std::string> oursBefore = o.ours();
                long saved = 0;
                {
                    HerSaves her(o, hersOf(o.a), hersOf(o.b));
                    ASSERT_TRUE(her.saves.started());
                    ASSERT_TRUE(waitForBytes(o.hers + "/saved", 1)) << "her first save";
                    for (int i = 0; i < 2; ++i) {
                        std::string said;
                        try {
                            saveBatch(hisOf(o.a), hisOf(o.b), "t" + std::to_string(i));
                        } catch (const DaoError& e) {
                            said = e.description();
                        }
                        EXPECT_TRUE(toldTheShareKeepsNoLocks(said)) << "save " << i << ": " << said;
                        // A database of his own made in the folder is refused as well.
                        try {
                            shared_locks::makeFile(hisOf(o.office + "/C.MDB"));
                            ADD_FAILURE() << "a database made";
                        } catch (const DaoError& e) {
                            EXPECT_TRUE(toldTheShareKeepsNoLocks(e.description())) << e.description();
                        }
                    }
                    releaseIdleConnections();
                    saved = her.saves.finish();
                }
                // Looked at once she stopped: a FUSE mount makes each journal of hers as its own before it hands it to her.
                EXPECT_EQ(o.ours(), oursBefore) << "his entries in the folder";
                EXPECT_GT(saved, 0);
                for (const std::string& f : {o.a, o.b}) {
                    SCOPED_TRACE(f);
                    EXPECT_TRUE(sound(f));
                    EXPECT_TRUE(rowsOf(f, "t%").empty()) << "his rows";
                    EXPECT_EQ(static_cast<long>(rowsOf(f, "h%").size()), saved) << "her saves told saved";
                }
                EXPECT_EQ(rowsOf(o.a, "h%"), rowsOf(o.b, "h%")) << "a save split";
                releaseIdleConnections();
            }
        }
    }
}

// A journal beside his file that is none of its own is refused and left as it is, as always; but
// where another member's program is there beyond locks that do not reach her, what looks like no
// journal of the file may be her save under way, and the refusal names the share, the cause he can
// put right. By the folder's own path, where the locks reach her, the journal is named as before.
TEST(SharedLocks, AJournalBesideAFileWhereTheLocksDoNotReachAnotherIsToldAsTheShare) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    view.setTypeAside();  // what the look finds where the mount's type cannot tell
    o.makeTwoMore();
    const std::string journal = shared_locks::plantedJournal(o.a);
    {
        HerSaves her(o, o.c, o.d, 1);  // saves once into the folder, then stays there
        ASSERT_TRUE(her.saves.started());
        ASSERT_TRUE(waitForBytes(o.hers + "/saved", 1)) << "her save";
        const std::string beyond = refusedSave(view.of(o.a), view.of(o.b), "t1");
        EXPECT_TRUE(toldTheShareKeepsNoLocks(beyond)) << beyond;
        releaseIdleConnections();
        const std::string by = refusedSave(o.a, o.b, "t1");
        EXPECT_NE(by.find("書きかけの記録ではない"), std::string::npos) << by;
        releaseIdleConnections();
        her.saves.finish();
    }
    // Her program ended: he is alone there, and the journal is named again.
    const std::string alone = refusedSave(view.of(o.a), view.of(o.b), "t1");
    EXPECT_NE(alone.find("書きかけの記録ではない"), std::string::npos) << alone;
    EXPECT_FALSE(toldTheShareKeepsNoLocks(alone)) << alone;
    EXPECT_EQ(testing_support::readFile(o.a + "-journal"), journal);
    fs::remove(o.a + "-journal");
    EXPECT_TRUE(rowsOf(o.a, "t%").empty());
    EXPECT_TRUE(rowsOf(o.b, "t%").empty());
    releaseIdleConnections();
}

// Through a mount that forwards the locks to the folder, he saves through it while she saves by
// the folder's path, both at once, a hundred saves each: his saves that her write kept out a while
// are saved again until each lands, and every save told saved is in both files, whole, none split.
TEST(SharedLocks, ASecondMountThatForwardsLocksLetsBothSaveAndLosesNothing) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    constexpr int kEach = 100;
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        shared_locks::SharedOffice o(mask);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::AnotherComputersShare);
        if (!view.ok()) GTEST_SKIP() << view.why();
        long saved = 0;
        int his = 0, keptOut = 0;
        {
            HerSaves her(o, o.a, o.b, kEach);
            ASSERT_TRUE(her.saves.started());
            ASSERT_TRUE(waitForBytes(o.hers + "/saved", 1)) << "her first save";
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(300);
            while (his < kEach && std::chrono::steady_clock::now() < until) {
                try {
                    saveBatch(view.of(o.a), view.of(o.b), "t" + std::to_string(100000 + his));
                    ++his;
                } catch (const DaoError& e) {
                    ASSERT_FALSE(toldTheShareKeepsNoLocks(e.description())) << e.description();
                    ++keptOut;  // her write held the file: saved again
                }
            }
            ASSERT_TRUE(waitForBytes(o.hers + "/saved", kEach)) << "her saves";
            saved = her.saves.finish();
        }
        std::printf("saved: hers %ld, his %d (%d kept out a while and saved again)\n", saved, his, keptOut);
        EXPECT_EQ(his, kEach);
        EXPECT_EQ(saved, kEach);
        for (const std::string& f : {o.a, o.b}) {
            SCOPED_TRACE(f);
            EXPECT_TRUE(sound(f));
            EXPECT_EQ(static_cast<int>(rowsOf(f, "t%").size()), his);
            EXPECT_EQ(static_cast<long>(rowsOf(f, "h%").size()), saved);
        }
        EXPECT_EQ(rowsOf(o.a, "h%"), rowsOf(o.b, "h%"));
        EXPECT_EQ(rowsOf(o.a, "t%"), rowsOf(o.b, "t%"));
        releaseIdleConnections();
    }
}

namespace shared_locks {

// The presence files in the folder, by name.
std::set<std::string> presences(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(shell::kPresencePrefix, 0) == 0) out.insert(e.path().filename().string());
    return out;
}

// A presence file as another computer's program writes it, held by nobody and never renewed.
std::string plantedPresence(const std::string& folder, const std::string& computer) {
    const std::string path = folder + "/" + shell::kPresencePrefix + "otherpc1";
    testing_support::writeFile(path, "merovin-present 1\nidentity\t0123456789abcdef0123456789abcdef\ncomputer\t" + computer +
                                         "\tpid:[4026531836]\totherpc\nprocess\t4242\t1234\nuser\thanako\nstamp\t0000000000000007\n");
    ::chmod(path.c_str(), 0640);
    testing_support::giveToOtherUser(path);
    return path;
}

}  // namespace shared_locks

using shared_locks::presences;

// Her program saved through a mount whose locks do not reach the folder's and ended (killed, as
// a power cut ends it) without taking its presence away: his saves by the folder's path land, and
// her presence goes. So too for a presence another computer's program left (held by nobody and
// not renewed while his look waits), and for a copy of her running program's presence she made
// into another folder (a folder copied or backed up while her program ran there). A user alone
// saves by the folder's path and through the mount alike, his own presence seen both ways.
TEST(SharedLocks, AProgramThatEndedIsNoMemberAndAUserAloneIsNeverRefused) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::milliseconds(300));  // a presence never renewed: any wait tells
    for (const mode_t mask : testing_support::kUmasks) {
        SCOPED_TRACE("umask " + octal(mask));
        shared_locks::SharedOffice o(mask);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();  // what the look finds where the mount's type cannot tell
        {
            testing_support::MemberProgram her([&] { saveBatch(view.of(o.a), view.of(o.b), "h1"); }, o.group());
            ASSERT_TRUE(her.saved());
            her.kill();
        }
        const auto left = presences(o.office);
        ASSERT_EQ(left.size(), 1u) << "her presence, left as she was killed";
        // His saves by programs of his that end (one that runs on stays present, and a member
        // beyond locks that do not reach is then refused, as she should be).
        EXPECT_EQ(shared_locks::hisProgramsSave(o.a, o.b, "t1", false, o.group()), "");
        EXPECT_EQ(presences(o.office).count(*left.begin()), 0u) << "her presence, left as she was killed";

        const std::string planted = shared_locks::plantedPresence(o.office, "6b1e3c50-0000-4000-8000-00000000beef");
        const auto second = testing_support::RunWithin(testing_support::kNoHang, [&] {
            saveBatch(o.a, o.b, "t2");
            return 0;
        });
        EXPECT_EQ(second.exitCode, 0) << "his second program's save";
        EXPECT_FALSE(fs::exists(planted)) << "another computer's presence that was not renewed";
        {
            const std::string other = o.office + "/0002";
            ASSERT_EQ(::mkdir(other.c_str(), 0700), 0);
            ASSERT_EQ(::chown(other.c_str(), static_cast<uid_t>(-1), o.group()), 0);
            ASSERT_EQ(::chmod(other.c_str(), 02770), 0);
            shared_locks::SharedOffice::made([&] { shared_locks::makeFile(other + "/C.MDB"); });
            testing_support::MemberProgram her(
                [&] {
                    saveBatch(view.of(o.a), view.of(o.b), "h2");
                    for (const std::string& name : presences(o.office))
                        testing_support::writeFile(other + "/" + name, testing_support::readFile(o.office + "/" + name));
                },
                o.group());
            ASSERT_TRUE(her.saved());
            const auto copy = presences(other);
            ASSERT_EQ(copy.size(), 1u) << "her copy";
            EXPECT_NO_THROW(Database::open(other + "/C.MDB").execute("INSERT INTO 主テーブル VALUES ('t')"));
            EXPECT_EQ(presences(other).count(*copy.begin()), 0u) << "her copy, never renewed, taken away";
            her.kill();
            releaseIdleConnections();
        }
        // Alone, by both ways, a file of his open by the folder's path meanwhile (so his presence
        // there stays, and his look through the mount meets it). A way's files are closed before he
        // goes by the other: the mount keeps pages of a file open through it.
        {
            const Database his = Database::open(o.a);
            for (int i = 3; i < 9; ++i) {
                releaseIdleConnections();
                EXPECT_NO_THROW(saveBatch(i % 2 ? view.of(o.a) : o.a, i % 2 ? view.of(o.b) : o.b, "t" + std::to_string(i)));
            }
        }
        releaseIdleConnections();
        for (const std::string& f : {o.a, o.b}) {
            EXPECT_TRUE(sound(f));
            EXPECT_EQ(rowsOf(f, "t%").size(), 8u);
            EXPECT_EQ(rowsOf(f, "h%").size(), 2u);
        }
        releaseIdleConnections();
    }
}

// Her program on another computer (a computer of another name) saves through a mount whose locks
// do not reach his: her program renews its presence, so his save by the folder's path is refused
// once his look sees it renewed, naming her computer; through a mount that forwards the locks his
// save lands at once.
TEST(SharedLocks, AnotherComputersProgramIsKnownAliveByItsRenewal) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    for (const SecondMount::Kind kind : {SecondMount::Kind::FuseWithoutLocks, SecondMount::Kind::AnotherComputersShare}) {
        SCOPED_TRACE(SecondMount::name(kind));
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), kind);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();  // what the look finds where the mount's type cannot tell
        testing_support::MemberProgram her([&] { saveBatch(view.of(o.a), view.of(o.b), "h1"); }, o.group(), "otherpc");
        ASSERT_TRUE(her.saved());
        std::string said;
        try {
            saveBatch(o.a, o.b, "t1");
        } catch (const DaoError& e) {
            said = e.description();
        }
        if (kind == SecondMount::Kind::FuseWithoutLocks) {
            EXPECT_TRUE(toldTheShareKeepsNoLocks(said)) << said;
            EXPECT_NE(said.find("コンピュータ名 otherpc"), std::string::npos) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        her.kill();
        releaseIdleConnections();
        EXPECT_EQ(rowsOf(o.a, "t%").size(), kind == SecondMount::Kind::FuseWithoutLocks ? 0u : 1u);
        releaseIdleConnections();
    }
}

// What another member put under a presence file's name that is no presence of a running program:
// a named pipe, a link to a file of his, a second name of a file of his, a file of other bytes, a
// presence that says it is a running process of this computer that is not its owner's (the
// system's first), an empty one. None holds his save or makes him wait, each is left as it was,
// and what is no presence is named; his file keeps every byte.
TEST(SharedLocks, WhatIsNoPresenceOfARunningProgramHoldsNoSaveAndIsLeftAsItWas) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    enum class Kind { Pipe, Link, SecondName, OtherBytes, NotTheOwnersProcess, Empty };
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::Pipe, "名前付きパイプ"},
        {Kind::Link, "リンク"},
        {Kind::SecondName, "ほかにも名前のあるファイル"},
        {Kind::OtherBytes, "このプログラムの記録ではありません"},
        {Kind::NotTheOwnersProcess, "持ち主のものではありません"},
        {Kind::Empty, ""},
    };
    for (const mode_t mask : testing_support::kUmasks) {
        for (const auto& [kind, told] : kinds) {
            SCOPED_TRACE(std::string(told) + ", umask " + octal(mask));
            shared_locks::SharedOffice o(mask);
            const std::string his = o.program + "/notes.txt", planted = o.office + "/" + shell::kPresencePrefix + "otherpc1";
            testing_support::writeFile(his, "私のメモ\n");
            ::chmod(his.c_str(), 0600);
            switch (kind) {
            case Kind::Pipe: ::mkfifo(planted.c_str(), 0666); break;
            case Kind::Link: fs::create_symlink(his, planted); break;
            case Kind::SecondName: ASSERT_EQ(::link(his.c_str(), planted.c_str()), 0); break;
            case Kind::OtherBytes: testing_support::writeFile(planted, "otherpc\t1\t社長（管理者）\n"); break;
            case Kind::NotTheOwnersProcess: {
                std::string boot;
                std::getline(std::ifstream("/proc/sys/kernel/random/boot_id") >> std::ws, boot);
                char ns[128] = {};
                (void)!::readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
                char host[256] = {};
                ::gethostname(host, sizeof host - 1);
                std::string start;
                {
                    std::ifstream stat("/proc/1/stat");
                    std::string line;
                    std::getline(stat, line);
                    std::istringstream fields(line.substr(line.rfind(')') + 1));
                    for (int i = 3; i <= 22; ++i) fields >> start;
                }
                testing_support::writeFile(planted, "merovin-present 1\nidentity\t0123456789abcdef0123456789abcdef\ncomputer\t" + boot +
                                                        "\t" + ns + "\t" + host + "\nprocess\t1\t" + start + "\nuser\troot\nstamp\t0000000000000001\n");
                break;
            }
            case Kind::Empty: testing_support::writeFile(planted, ""); break;
            }
            if (kind != Kind::SecondName) testing_support::giveToOtherUser(planted);
            struct stat before {};
            ASSERT_EQ(::lstat(planted.c_str(), &before), 0);
            const auto end = testing_support::RunWithin(std::chrono::seconds(20), [&, told = told] {
                try {
                    saveBatch(o.a, o.b, "t1");
                } catch (const DaoError& e) {
                    std::printf("said: %s\n", e.description().c_str());
                    return 2;
                }
                return std::string(told).empty() || testing_support::toldOf(planted, told) ? 0 : 3;
            });
            EXPECT_EQ(end.exitCode, 0) << "2: his save refused, 3: not named";
            struct stat after {};
            ASSERT_EQ(::lstat(planted.c_str(), &after), 0) << "taken away";
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(testing_support::readFile(his), "私のメモ\n");
            EXPECT_EQ(rowsOf(o.a, "t%").size(), 1u);
            releaseIdleConnections();
        }
    }
}

namespace shared_locks {

// Her program, running on after its first save ("h0"), that saves once more ("h" + n) each time it
// is asked and answers with what it was told ("" when saved).
class HerProgram {
public:
    HerProgram(const SharedOffice& o, const std::string& a, const std::string& b) {
        if (::pipe(ask_) != 0 || ::pipe(answer_) != 0) return;
        const int ask = ask_[0], answer = answer_[1];
        program_.emplace(
            [=] {
                saveBatch(a, b, "h0");
                std::thread([=] {
                    for (char n; ::read(ask, &n, 1) == 1;) {
                        std::string said;
                        try {
                            saveBatch(a, b, "h" + std::to_string(n));
                        } catch (const DaoError& e) {
                            said = e.description().empty() ? std::string("(refused)") : e.description();
                        }
                        const auto size = static_cast<std::uint32_t>(said.size());
                        (void)!::write(answer, &size, sizeof size);
                        (void)!::write(answer, said.data(), size);
                    }
                }).detach();
            },
            o.group());
        ::close(ask_[0]);
        ::close(answer_[1]);
    }
    ~HerProgram() {
        program_.reset();
        ::close(ask_[1]);
        ::close(answer_[0]);
    }
    bool saved() const { return program_ && program_->saved(); }
    void stop() { program_.reset(); }
    pid_t pid() const { return program_ ? program_->pid() : -1; }
    // What her save told her, once she answered (nullopt when she did not within a generous wait).
    std::optional<std::string> saveAgain(char n) {
        if (::write(ask_[1], &n, 1) != 1) return std::nullopt;
        std::uint32_t size = 0;
        if (!readWithin(&size, sizeof size)) return std::nullopt;
        std::string said(size, '\0');
        if (size > 0 && !readWithin(said.data(), size)) return std::nullopt;
        return said;
    }

private:
    int ask_[2] = {-1, -1}, answer_[2] = {-1, -1};
    std::optional<testing_support::MemberProgram> program_;
    bool readWithin(void* to, std::size_t size) {
        auto* at = static_cast<char*>(to);
        while (size > 0) {
            pollfd p{answer_[0], POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(testing_support::kGenerousWait.count())) != 1) return false;
            const ssize_t n = ::read(answer_[0], at, size);
            if (n <= 0) return false;
            at += n;
            size -= static_cast<std::size_t>(n);
        }
        return true;
    }
};

// The state /proc gives a process ('R', 'S', 'T' for one stopped ...).
char processState(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// The presence files in the folder that are the other user's.
std::set<std::string> hersIn(const std::string& folder) {
    std::set<std::string> out;
    for (const std::string& name : presences(folder)) {
        struct stat st {};
        if (::lstat((folder + "/" + name).c_str(), &st) == 0 && st.st_uid == testing_support::kOtherUid) out.insert(name);
    }
    return out;
}

}  // namespace shared_locks

// Her program saves through a mount whose locks do not reach his and is then held up (stopped, as
// a program under a debugger or a computer put to sleep is), or her presence is taken away by hand
// while it runs: his look does not find her running, and his saves land. Once she goes on, her
// program finds its presence was taken for an ended program's and looks again before her next
// write: it is refused while he works there, and nothing of hers lands over his.
TEST(SharedLocks, AProgramTakenForOneThatEndedLooksAgainBeforeItWritesAgain) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // the renewal of a running program may come late on a loaded machine
    const std::pair<bool, bool> cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};  // removed, she through the mount
    for (const auto& [removed, sheThroughTheMount] : cases) {
        SCOPED_TRACE(std::string(removed ? "her presence removed by hand" : "her program stopped") +
                     (sheThroughTheMount ? ", she through the mount" : ", he through the mount"));
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();  // what the look finds where the mount's type cannot tell
        const auto hersOf = [&, sheThroughTheMount = sheThroughTheMount](const std::string& f) { return sheThroughTheMount ? view.of(f) : f; };
        const auto hisOf = [&, sheThroughTheMount = sheThroughTheMount](const std::string& f) { return sheThroughTheMount ? f : view.of(f); };
        shared_locks::HerProgram her(o, hersOf(o.a), hersOf(o.b));
        ASSERT_TRUE(her.saved());
        const auto before = shared_locks::hersIn(o.office);
        ASSERT_EQ(before.size(), 1u) << "her presence";
        // Held up while he looks, so that nothing of the test counts on when her renewal comes.
        ASSERT_EQ(::kill(her.pid(), SIGSTOP), 0);
        ASSERT_TRUE(testing_support::waitFor([&] { return shared_locks::processState(her.pid()) == 'T'; }));
        if (removed) {
            ASSERT_EQ(::unlink((o.office + "/" + *before.begin()).c_str()), 0);
            EXPECT_NO_THROW(saveBatch(hisOf(o.a), hisOf(o.b), "t1"));
        } else {
            const shell::PresenceWait briefly(std::chrono::milliseconds(300));  // she renews nothing while stopped
            EXPECT_NO_THROW(saveBatch(hisOf(o.a), hisOf(o.b), "t1"));
            EXPECT_TRUE(shared_locks::hersIn(o.office).empty()) << "her presence, taken for an ended program's";
        }
        const Database his = Database::open(hisOf(o.a));  // he goes on working there
        ASSERT_EQ(::kill(her.pid(), SIGCONT), 0);
        ASSERT_TRUE(testing_support::waitFor([&] {
            const auto now = shared_locks::hersIn(o.office);
            return !now.empty() && now != before;
        })) << "her presence made again";
        const auto said = her.saveAgain(1);
        ASSERT_TRUE(said) << "her program did not answer";
        EXPECT_TRUE(toldTheShareKeepsNoLocks(*said, "root")) << "her save once she went on: " << *said;
        EXPECT_NO_THROW(saveBatch(hisOf(o.a), hisOf(o.b), "t2"));
        her.stop();
        releaseIdleConnections();
        for (const std::string& f : {o.a, o.b}) {
            SCOPED_TRACE(f);
            EXPECT_TRUE(sound(f));
            EXPECT_EQ(rowsOf(f, "t%").size(), 2u);
            EXPECT_EQ(rowsOf(f, "h%"), std::vector<std::string>{"h0"});
        }
        releaseIdleConnections();
    }
}

namespace shared_locks {

// A member's program that starts its save when told (go()), with another member's at the same
// moment, and runs on (present there) until it goes; result() says how it went.
class SavingAtOnce {
public:
    SavingAtOnce(const int go[2], const std::string& a, const std::string& b, const std::string& row, bool asOtherUser, gid_t group) {
        int told[2];
        if (::pipe(told) != 0) return;
        std::fflush(nullptr);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(told[0]);
            ::close(go[1]);
            if (asOtherUser && !testing_support::becomeOtherUser(group)) ::_exit(97);
            char c;
            (void)!::read(go[0], &c, 1);
            char result = 'r';
            try {
                saveBatch(a, b, row);
                result = 's';
            } catch (const DaoError&) {
            }
            // Its idle connections keep it present there while it runs.
            (void)!::write(told[1], &result, 1);
            for (;;) ::pause();
        }
        ::close(told[1]);
        told_ = told[0];
    }
    ~SavingAtOnce() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (told_ >= 0) ::close(told_);
    }
    // 's' saved, 'r' refused, '?' no answer.
    char result() {
        pollfd p{told_, POLLIN, 0};
        char c = '?';
        if (::poll(&p, 1, static_cast<int>(testing_support::kGenerousWait.count())) == 1 && ::read(told_, &c, 1) != 1) c = '?';
        return c;
    }

private:
    pid_t pid_ = -1;
    int told_ = -1;
};

}  // namespace shared_locks

// Two members start a save at the same moment, one through a mount whose locks do not reach the
// other's: never do both go ahead, however their looks fall between each other's steps.
TEST(SharedLocks, TwoProgramsLookingAtOnceNeverBothGoAhead) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));
    shared_locks::SharedOffice o(022);
    SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    view.setTypeAside();  // what the look finds where the mount's type cannot tell
    int both = 0, one = 0, none = 0;
    for (int round = 0; round < 30; ++round) {
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        {
            shared_locks::SavingAtOnce hers(go, view.of(o.a), view.of(o.b), "h" + std::to_string(100 + round), true, o.group());
            shared_locks::SavingAtOnce his(go, o.a, o.b, "t" + std::to_string(100 + round), false, o.group());
            ::close(go[0]);
            ::close(go[1]);  // both read the end at once
            const char a = hers.result(), b = his.result();
            ASSERT_NE(a, '?');
            ASSERT_NE(b, '?');
            (a == 's' && b == 's' ? both : a == 's' || b == 's' ? one : none)++;
        }
    }
    std::printf("both %d, one %d, none %d\n", both, one, none);
    EXPECT_EQ(both, 0);
}

// While she saves through a mount whose locks do not reach his, he writes no file of any other
// kind into the folder either: a settings file written whole, a set of files replaced (an export, a
// copy of a file of his), a file opened to add lines to. Each is refused with the words of a
// refused save, and nothing of his is there once she stopped.
TEST(SharedLocks, NoFileIsWrittenWhereTheLocksDoNotReachAnotherWhoSaves) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    for (const bool sheThroughTheMount : {true, false}) {
        SCOPED_TRACE(sheThroughTheMount ? "she through the mount" : "he through the mount");
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();  // what the look finds where the mount's type cannot tell
        const auto hersOf = [&](const std::string& f) { return sheThroughTheMount ? view.of(f) : f; };
        const std::string folder = sheThroughTheMount ? o.office : view.path();
        const std::string his = o.program + "/his.txt";
        testing_support::writeFile(his, "his\n");
        testing_support::writeFile(o.office + "/LOG.TXT", "");
        const std::set<std::string> oursBefore = o.ours();
        {
            HerSaves her(o, hersOf(o.a), hersOf(o.b));
            ASSERT_TRUE(her.saves.started());
            ASSERT_TRUE(waitForBytes(o.hers + "/saved", 1)) << "her first save";
            std::string why;
            EXPECT_FALSE(shell::writeFileSafely(folder + "/Kelmar.ini", "[共通]\nキー=値\n", &why));
            EXPECT_TRUE(toldTheShareKeepsNoLocks(why)) << "settings: " << why;
            {
                shell::Replacement set(folder);
                set.write("EXPORT.CSV").write("番号\n1\n");
                set.copy(his, "HIS.TXT");
                EXPECT_FALSE(set.commit());
                EXPECT_TRUE(toldTheShareKeepsNoLocks(set.errorText())) << "a set: " << set.errorText();
            }
            errno = 0;
            const int fd = shell::createFile(folder + "/LOG.TXT", O_WRONLY | O_APPEND);
            EXPECT_LT(fd, 0) << "a file opened to add lines to";
            EXPECT_TRUE(toldTheShareKeepsNoLocks(shell::createRefusal())) << "a file opened to add lines to: " << shell::createRefusal();
            if (fd >= 0) ::close(fd);
            releaseIdleConnections();
            her.saves.finish();
        }
        EXPECT_EQ(o.ours(), oursBefore) << "his entries in the folder";
        EXPECT_EQ(testing_support::readFile(o.office + "/LOG.TXT"), "");
        releaseIdleConnections();
    }
}

namespace shared_locks {

// His save by the folder's path while she saves through a mount whose locks do not reach his: refused, nothing of it kept.
void refusedWhileSheSavesThroughAMount(const SharedOffice& o) {
    SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    view.setTypeAside();  // what the look finds where the mount's type cannot tell
    testing_support::MemberProgram her([&] { saveBatch(view.of(o.a), view.of(o.b), "h1"); }, o.group());
    ASSERT_TRUE(her.saved());
    std::string said;
    try {
        saveBatch(o.a, o.b, "t9");
    } catch (const DaoError& e) {
        said = e.description();
    }
    EXPECT_TRUE(toldTheShareKeepsNoLocks(said)) << said;
    her.kill();
    releaseIdleConnections();
    EXPECT_EQ(rowsOf(o.a, "t9").size(), 0u);
    releaseIdleConnections();
}

}  // namespace shared_locks

// While she saves through a mount whose locks do not reach his, his program is refused in the
// folder however its path reaches it and whatever it knew of the path before: a folder of his own
// given to the group while a database of it was open, a folder put in the place of one he was
// present in (the first renamed away), a path through the process's private temporary folder and
// "..", a link to the folder, a path relative to the working folder.
TEST(SharedLocks, WhatTheProgramKnewOfAPathOrHowItIsSpeltLetsNothingThrough) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    {
        SCOPED_TRACE("his folder given to the group while a database of it is open");
        shared_locks::SharedOffice o(022);
        ASSERT_EQ(::chmod(o.office.c_str(), 0700), 0);
        const Database his = Database::open(o.a);
        EXPECT_NO_THROW(saveBatch(o.a, o.b, "t1"));  // alone in a folder of his own
        ASSERT_EQ(::chmod(o.office.c_str(), 02770), 0);
        shared_locks::refusedWhileSheSavesThroughAMount(o);
    }
    {
        SCOPED_TRACE("another folder put in the place of the one he was present in");
        shared_locks::SharedOffice o(022);
        const Database his = Database::open(o.a);
        EXPECT_NO_THROW(saveBatch(o.a, o.b, "t1"));  // present there, alone
        ASSERT_EQ(::rename(o.office.c_str(), (o.office + ".old").c_str()), 0);
        // Made elsewhere (so that he is not present in it), then moved in.
        const std::string made = o.dir.file("made");
        ASSERT_EQ(::mkdir(made.c_str(), 0700), 0);
        ASSERT_EQ(::chown(made.c_str(), static_cast<uid_t>(-1), o.group()), 0);
        ASSERT_EQ(::chmod(made.c_str(), 02770), 0);
        releaseIdleConnections();  // his database of the folder renamed away stays open
        shared_locks::SharedOffice::made([&] {
            shared_locks::makeFile(made + "/A.MDB");
            shared_locks::makeFile(made + "/B.MDB");
        });
        ASSERT_EQ(::rename(made.c_str(), o.office.c_str()), 0);
        shared_locks::refusedWhileSheSavesThroughAMount(o);
    }
    {
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();  // what the look finds where the mount's type cannot tell
        testing_support::MemberProgram her([&] { saveBatch(view.of(o.a), view.of(o.b), "h1"); }, o.group());
        ASSERT_TRUE(her.saved());
        // Up from the private temporary folder to the root, then down to the folder.
        const std::string own = shell::privateTemporaryFolder();
        ASSERT_FALSE(own.empty());
        std::string up = own;
        for (std::size_t i = 1; i < own.size(); ++i)
            if (own[i] == '/') up += "/..";
        up += "/..";
        ASSERT_EQ(::symlink(o.office.c_str(), o.dir.file("link").c_str()), 0);
        char here[PATH_MAX];
        ASSERT_NE(::getcwd(here, sizeof here), nullptr);
        ASSERT_EQ(::chdir(o.dir.path().c_str()), 0);
        for (const std::string& folder : {up + o.office, o.dir.file("link"), std::string("office"), std::string("link/../office")}) {
            SCOPED_TRACE(folder);
            ASSERT_TRUE(fs::equivalent(folder, o.office));
            const std::set<std::string> before = o.ours();
            int err = 0;
            EXPECT_EQ(shell::createTemporaryFile(folder + "/EXPORT.CSV", &err), "");
            EXPECT_EQ(err, EBUSY);
            EXPECT_TRUE(toldTheShareKeepsNoLocks(shell::createRefusal())) << "a temporary file: " << shell::createRefusal();
            err = 0;
            EXPECT_EQ(shell::createTemporaryFolder(folder, "work", &err), "");
            EXPECT_TRUE(toldTheShareKeepsNoLocks(shell::createRefusal())) << "a temporary folder: " << shell::createRefusal();
            std::string why;
            EXPECT_FALSE(shell::writeFileSafely(folder + "/Kelmar.ini", "[共通]\nキー=値\n", &why));
            EXPECT_TRUE(toldTheShareKeepsNoLocks(why)) << "settings: " << why;
            EXPECT_TRUE(toldTheShareKeepsNoLocks(refusedSave(folder + "/A.MDB", folder + "/B.MDB", "t9")));
            releaseIdleConnections();
            EXPECT_EQ(o.ours(), before) << "his entries in the folder";
        }
        ASSERT_EQ(::chdir(here), 0);
        her.kill();
        releaseIdleConnections();
    }
}

// Another member gives her presence file a second name (a backup made of links, a link made by
// hand): the others' looks pass such a file by, so her program makes its presence anew, and his
// save through a mount whose locks do not reach hers is refused as before.
TEST(SharedLocks, APresenceGivenASecondNameIsMadeAnew) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    shared_locks::SharedOffice o(022);
    SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    view.setTypeAside();  // what the look finds where the mount's type cannot tell
    testing_support::MemberProgram her([&] { saveBatch(view.of(o.a), view.of(o.b), "h1"); }, o.group());
    ASSERT_TRUE(her.saved());
    const auto before = presences(o.office);
    ASSERT_EQ(before.size(), 1u) << "her presence";
    const std::string second = o.office + "/backup-" + *before.begin();
    ASSERT_EQ(::link((o.office + "/" + *before.begin()).c_str(), second.c_str()), 0);
    ASSERT_TRUE(testing_support::waitFor([&] {
        const auto now = presences(o.office);
        return now.size() == 1 && now != before;
    })) << "her presence made anew";
    std::string said;
    try {
        saveBatch(o.a, o.b, "t1");
    } catch (const DaoError& e) {
        said = e.description();
    }
    EXPECT_TRUE(toldTheShareKeepsNoLocks(said)) << said;
    her.kill();
    releaseIdleConnections();
    EXPECT_EQ(rowsOf(o.a, "t%").size(), 0u);
    releaseIdleConnections();
}

// Alone in the folder, by its path or through a mount whose locks do not reach it, he opens a file
// (to work in it, or only to read it) beside which stands a journal of none of its own, or reads a
// file he opened to read before the journal came: he is refused naming the journal, and nothing of
// his is left in the folder. No presence of his stays there with nothing of the folder open for
// writing (for his program's whole run, or while he reads), which would have her, saving by the
// other way, refused as though he were saving.
TEST(SharedLocks, AJournalRefusedToAUserAloneLeavesNoPresenceOfHisToKeepAnotherOut) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    view.setTypeAside();  // what the look finds where the mount's type cannot tell
    const std::string away = o.dir.file("journal");
    o.makeTwoMore();
    const std::string journal = shared_locks::plantedJournal(o.a);
    enum class Way { Open, OpenToRead, ReadWhileOpen };
    int round = 0;
    for (const bool throughTheMount : {false, true}) {
        for (const auto& [way, what] : {std::pair{Way::Open, "opens it to work in it"}, std::pair{Way::OpenToRead, "opens it to read"},
                                        std::pair{Way::ReadWhileOpen, "reads it, open to read"}}) {
            SCOPED_TRACE(std::string(throughTheMount ? "he through the mount " : "he by the folder's path ") + what);
            const auto hisOf = [&view, throughTheMount](const std::string& f) { return throughTheMount ? view.of(f) : f; };
            const std::set<std::string> oursBefore = o.ours();
            std::optional<Database> reading;
            if (way == Way::ReadWhileOpen) {
                ASSERT_EQ(::rename((o.a + "-journal").c_str(), away.c_str()), 0);
                reading.emplace(Database::open(hisOf(o.a), {.readOnly = true}));
                ASSERT_EQ(::rename(away.c_str(), (o.a + "-journal").c_str()), 0);
            }
            std::string said;
            try {
                if (reading) reading->openRecordset("SELECT count(*) FROM 主テーブル");
                else Database::open(hisOf(o.a), {.readOnly = way == Way::OpenToRead}).openRecordset("SELECT count(*) FROM 主テーブル");
            } catch (const DaoError& e) {
                said = e.description();
            }
            EXPECT_NE(said.find("書きかけの記録ではない"), std::string::npos) << said;
            EXPECT_FALSE(toldTheShareKeepsNoLocks(said, "root")) << said;
            releaseIdleConnections();
            EXPECT_EQ(o.ours(), oursBefore) << "his entries in the folder";
            {
                const auto herWay = [&view, throughTheMount](const std::string& f) { return throughTheMount ? f : view.of(f); };
                const std::string row = "h" + std::to_string(++round);
                testing_support::MemberProgram her([&] { saveBatch(herWay(o.c), herWay(o.d), row); }, o.group());
                EXPECT_TRUE(her.saved()) << "her save, refused by a presence of his";
                her.kill();
            }
            reading.reset();
            EXPECT_EQ(testing_support::readFile(o.a + "-journal"), journal);
        }
    }
    fs::remove(o.a + "-journal");
    EXPECT_TRUE(rowsOf(o.a, "t%").empty());
    releaseIdleConnections();
}

// Where the locks reach every member there, or the member beyond them ended, a journal refused
// beside his file is told as the journal, never as the share: she saves by the folder's path while
// he opens through a mount that forwards the locks, and the other way round; her program that
// saved through a mount whose locks do not reach was killed; another computer's program left its
// presence and renews it no more. Each journal is left byte for byte.
TEST(SharedLocks, AJournalIsToldAsItselfWhereTheLocksReachEveryMemberThere) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const auto refusedOpen = [](const std::string& file) {
        try {
            Database::open(file).openRecordset("SELECT count(*) FROM 主テーブル");
        } catch (const DaoError& e) {
            return e.description();
        }
        return std::string("opened");
    };
    const auto toldTheJournal = [](const std::string& said) {
        return said.find("書きかけの記録ではない") != std::string::npos && !toldTheShareKeepsNoLocks(said) &&
               !toldTheShareKeepsNoLocks(said, "root");
    };
    for (const bool sheThroughTheMount : {false, true}) {
        SCOPED_TRACE(sheThroughTheMount ? "she through a mount that forwards the locks" : "he through a mount that forwards the locks");
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::AnotherComputersShare);
        if (!view.ok()) GTEST_SKIP() << view.why();
        const auto herWay = [&view, sheThroughTheMount](const std::string& f) { return sheThroughTheMount ? view.of(f) : f; };
        const auto hisWay = [&view, sheThroughTheMount](const std::string& f) { return sheThroughTheMount ? f : view.of(f); };
        o.makeTwoMore();
        const std::string journal = shared_locks::plantedJournal(o.a);
        {
            HerSaves her(o, herWay(o.b), herWay(o.c), 1);
            ASSERT_TRUE(her.saves.started());
            ASSERT_TRUE(waitForBytes(o.hers + "/saved", 1)) << "her save";
            const std::string said = refusedOpen(hisWay(o.a));
            EXPECT_TRUE(toldTheJournal(said)) << said;
            releaseIdleConnections();
            her.saves.finish();
        }
        EXPECT_EQ(testing_support::readFile(o.a + "-journal"), journal);
    }
    {
        SCOPED_TRACE("a member who ended");
        const shell::PresenceWait wait(std::chrono::milliseconds(300));  // a presence never renewed: any wait tells
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();  // what the look finds where the mount's type cannot tell
        o.makeTwoMore();
        const std::string journal = shared_locks::plantedJournal(o.a);
        for (const bool throughTheMount : {false, true}) {
            const std::string his = throughTheMount ? view.of(o.a) : o.a;
            const auto herWay = [&view, throughTheMount](const std::string& f) { return throughTheMount ? f : view.of(f); };
            {
                const std::string row = throughTheMount ? "h2" : "h1";
                testing_support::MemberProgram her([&] { saveBatch(herWay(o.b), herWay(o.c), row); }, o.group());
                ASSERT_TRUE(her.saved());
                her.kill();
            }
            ASSERT_EQ(presences(o.office).size(), 1u) << "her presence, left as she was killed";
            const std::string said = refusedOpen(his);
            EXPECT_TRUE(toldTheJournal(said)) << (throughTheMount ? "through the mount: " : "by the path: ") << said;
            releaseIdleConnections();
        }
        const std::string planted = shared_locks::plantedPresence(o.office, "6b1e3c50-0000-4000-8000-00000000beef");
        const std::string said = refusedOpen(view.of(o.a));
        EXPECT_TRUE(toldTheJournal(said)) << "another computer's presence: " << said;
        releaseIdleConnections();
        EXPECT_TRUE(presences(o.office).empty()) << "a presence left";
        EXPECT_EQ(testing_support::readFile(o.a + "-journal"), journal);
    }
}

// A journal of his beside a file of the folder, which she may not write: opened by the folder's
// path while his program is there by the same path, her open names the journal and its owner;
// while his program is there through a mount whose locks do not reach hers, it names the share,
// for the journal may be his save under way. The journal is left byte for byte.
TEST(SharedLocks, AnotherMembersJournalSheMayNotWriteIsToldAsTheShareOnlyWhereItsLocksDoNotReach) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // his renewal may come late on a loaded machine
    for (const bool heThroughTheMount : {false, true}) {
        SCOPED_TRACE(heThroughTheMount ? "he through a mount whose locks do not reach" : "he by the folder's path");
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();  // what the look finds where the mount's type cannot tell
        o.makeTwoMore();
        shared_locks::makeFile(o.dir.file("other.MDB"));
        releaseIdleConnections();
        const std::string journal = testing_support::hotJournal(testing_support::readFile(o.dir.file("other.MDB")), 1024);
        testing_support::writeFile(o.a + "-journal", journal);
        ASSERT_EQ(::chmod((o.a + "-journal").c_str(), 0644), 0);  // his: hers to read, not to write
        // His program present there: a save of his into two other files, its connections kept.
        saveBatch(heThroughTheMount ? view.of(o.c) : o.c, heThroughTheMount ? view.of(o.d) : o.d, "t1");
        const auto end = testing_support::RunWithin(
            testing_support::kNoHang,
            [&] {
                std::string said;
                try {
                    Database::open(o.a).openRecordset("SELECT count(*) FROM 主テーブル");
                } catch (const DaoError& e) {
                    said = e.description();
                }
                const bool share = toldTheShareKeepsNoLocks(said, "root");
                const bool owner = said.find(o.a + "-journal") != std::string::npos && said.find("利用者 root") != std::string::npos;
                if (heThroughTheMount ? share : owner && !share) return 0;
                std::printf("said: %s\n", said.c_str());
                return 1;
            },
            true, o.group());
        EXPECT_EQ(end.exitCode, 0);
        releaseIdleConnections();
        EXPECT_EQ(testing_support::readFile(o.a + "-journal"), journal);
        fs::remove(o.a + "-journal");
        EXPECT_TRUE(rowsOf(o.a, "%").empty());
        releaseIdleConnections();
    }
}

// A program is present in a folder from its first look there until it ends, whatever it does with
// the folder's files: a look before a write with nothing of the folder open, and a save whose files
// are all closed again, leave his presence there while his program runs, and it goes as his program
// ends. A tool's hold of the folder (a file's opening, a tool's run) takes it away at its end.
TEST(SharedLocks, AProgramStaysPresentFromItsFirstLookUntilItEnds) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    const auto run = testing_support::RunWithin(testing_support::kNoHang, [&] {
        if (shell::writeRefusal(o.office) != "" || presences(o.office).size() != 1) return 1;
        saveBatch(o.a, o.b, "t1");
        releaseIdleConnections();
        if (presences(o.office).size() != 1) return 2;
        std::exit(0);  // as a program ends
        return 0;
    });
    EXPECT_EQ(run.exitCode, 0) << "1: no presence after a look with nothing open, 2: none after his save, its files closed";
    EXPECT_TRUE(presences(o.office).empty()) << "his presence, once his program ended";
    const auto tool = testing_support::RunWithin(testing_support::kNoHang, [&] {
        {
            const shell::FolderPresence held(o.office, true);
            if (held.refusal() != "" || presences(o.office).size() != 1) return 1;
            Database::open(o.a).execute("INSERT INTO 主テーブル VALUES ('t2')");
            releaseIdleConnections();
        }
        return presences(o.office).empty() ? 0 : 2;
    });
    EXPECT_EQ(tool.exitCode, 0) << "1: no presence while a tool holds the folder, 2: one left after it";
}

// Another computer's program left its presence in a folder of restricted deletion, where she may
// not take it away. Her look waits it out once; her later looks, and her open of a file refused
// for a journal beside it (which looks more than once), do not wait for it again while it holds
// the same, and her save lands. Renewed again, it is a member once more and her look is refused.
TEST(SharedLocks, APresenceWaitedOutThatCannotBeTakenAwayIsNotWaitedForAgain) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    ASSERT_EQ(::chmod(o.office.c_str(), 03770), 0);
    const std::string planted = shared_locks::plantedPresence(o.office, "6b1e3c50-0000-4000-8000-00000000beef");
    ASSERT_EQ(::lchown(planted.c_str(), ::geteuid(), static_cast<gid_t>(-1)), 0);  // his: hers to read, not to take away
    const std::string journal = shared_locks::plantedJournal(o.b);
    const auto waitedOut = testing_support::RunWithin(
        testing_support::kNoHang,
        [&] {
            {
                const shell::PresenceWait briefly(std::chrono::milliseconds(300));
                if (!shell::sharedLocksLook(o.office).empty()) return 1;
            }
            // Were it waited for again, any look from now on would outlast the run.
            const shell::PresenceWait long_(std::chrono::hours(1));
            if (!shell::sharedLocksLook(o.office).empty()) return 2;
            try {
                Database::open(o.b).openRecordset("SELECT count(*) FROM 主テーブル");
                return 3;
            } catch (const DaoError& e) {
                if (e.description().find(o.b + "-journal") == std::string::npos || toldTheShareKeepsNoLocks(e.description(), "root")) return 4;
            }
            try {
                Database::open(o.a).execute("INSERT INTO 主テーブル VALUES ('h1')");
            } catch (const DaoError& e) {
                std::fprintf(stderr, "her save: %s\n", e.description().c_str());
                return 5;
            }
            return 0;
        },
        true, o.group());
    EXPECT_FALSE(waitedOut.hung) << "a presence waited for again";
    EXPECT_EQ(waitedOut.exitCode, 0) << "1, 2: a look refused; 3, 4: the journal not told; 5: her save refused";
    EXPECT_TRUE(fs::exists(planted));
    EXPECT_EQ(testing_support::readFile(o.b + "-journal"), journal);
    // Its program renews it again (on its computer, through a share whose locks do not reach hers).
    std::atomic<bool> renewing{true};
    std::thread renew([&] {
        const std::string text = testing_support::readFile(planted);
        const std::string stamp = "stamp\t";
        const std::size_t at = text.find(stamp) + stamp.size();
        const int fd = ::open(planted.c_str(), O_WRONLY | O_CLOEXEC);
        for (unsigned long long n = 8; fd >= 0 && renewing; ++n) {
            char digits[17];
            std::snprintf(digits, sizeof digits, "%016llx", n);
            (void)!::pwrite(fd, digits, 16, static_cast<off_t>(at));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (fd >= 0) ::close(fd);
    });
    const auto renewed = testing_support::RunWithin(
        testing_support::kNoHang,
        [&] {
            const shell::PresenceWait wait(std::chrono::seconds(50));  // its renewal may come late on a loaded machine
            return toldTheShareKeepsNoLocks(shell::sharedLocksLook(o.office), "root") ? 0 : 1;
        },
        true, o.group());
    renewing = false;
    renew.join();
    EXPECT_EQ(renewed.exitCode, 0) << "a presence renewed again, not taken for a member";
    EXPECT_EQ(rowsOf(o.a, "h%"), std::vector<std::string>{"h1"});
    fs::remove(o.b + "-journal");
    releaseIdleConnections();
}

// A journal the engine could neither make nor open beside a file of the folder is said as what it
// is: another member's save under way where the locks do not reach her; her journal there (her
// save under way, or one cut off) with whose it is and what to do; none there any more (a save
// that ended meanwhile) as a save to make again; never as a journal that cannot be made.
TEST(SharedLocks, AJournalThatCouldNotBeOpenedIsSaidAsItsCause) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    auto said = [](const std::string& file) {
        try {
            dao::fail(nullptr, SQLITE_CANTOPEN, file);
        } catch (const DaoError& e) {
            return e.description();
        }
        return std::string();
    };
    const std::string cannot = "を作れないか開けない";
    std::string none = said(o.a);
    EXPECT_NE(none.find("もう一度保存してください"), std::string::npos) << none;
    EXPECT_EQ(none.find(cannot), std::string::npos) << none;
    testing_support::writeFile(o.a + "-journal", std::string(512, 'j'));
    ASSERT_TRUE(testing_support::giveToOtherUser(o.a + "-journal"));
    const std::string hers = said(o.a);
    EXPECT_NE(hers.find("利用者 " + std::to_string(testing_support::kOtherUid) + " の書きかけの記録"), std::string::npos) << hers;
    EXPECT_NE(hers.find("しばらくしてから保存し直してください"), std::string::npos) << hers;
    EXPECT_EQ(hers.find(cannot), std::string::npos) << hers;
    fs::remove(o.a + "-journal");
    SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    view.setTypeAside();  // a share whose type tells nothing: the look at her finds it out
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    testing_support::MemberProgram her([&] { saveBatch(view.of(o.a), view.of(o.b), "h1"); }, o.group());
    ASSERT_TRUE(her.saved());
    const std::string share = said(o.a);
    EXPECT_TRUE(toldTheShareKeepsNoLocks(share)) << share;
    her.kill();
    releaseIdleConnections();
}

// Through a mount whose locks do not reach by what it is, a member alone in the folder (nobody else
// there to be met, whenever anyone else saves) is refused at once: his save, a database of his and a
// settings file, each naming the mount and what to do, and nothing of his is left in the folder;
// the same save by the folder's own path lands.
TEST(SharedLocks, EveryMountThatKeepsNoLocksIsRefusedByItsTypeWhoeverIsThere) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const std::pair<SecondMount::Kind, const char*> kinds[] = {
        {SecondMount::Kind::FuseWithoutLocks, "FUSE のマウント（種類 fuse"},
        {SecondMount::Kind::FuseForwardingLocks, "FUSE のマウント（種類 fuse"},
        {SecondMount::Kind::FuseForwardingLocksKeepingPages, "FUSE のマウント（種類 fuse"},
        {SecondMount::Kind::FuseWithoutLocksShowingOwnModes, "FUSE のマウント（種類 fuse"},
        {SecondMount::Kind::Overlay, "オーバーレイのマウント（種類 overlay"},
    };
    for (const auto& k : kinds) {
        const SecondMount::Kind kind = k.first;
        const std::string told = k.second;
        SCOPED_TRACE(SecondMount::name(kind));
        shared_locks::SharedOffice o(022);
        if (kind == SecondMount::Kind::FuseWithoutLocksShowingOwnModes) ASSERT_EQ(::chmod(o.office.c_str(), 0770), 0);
        SecondMount view(o.office, o.dir.file("view"), kind);
        if (!view.ok()) GTEST_SKIP() << view.why();
        const auto seen = shell::mountOf(view.path());
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->point, view.path());
        const std::set<std::string> before = o.ours();
        const std::string said = shared_locks::hisProgramsSave(view.of(o.a), view.of(o.b), "t1", false, o.group());
        EXPECT_TRUE(shared_locks::toldTheMountKeepsNoLocks(said, told, view.path())) << said;
        const auto more = testing_support::RunWithin(testing_support::kNoHang, [&] {
            try {
                shared_locks::makeFile(view.of(o.office + "/C.MDB"));
                return 1;
            } catch (const DaoError& e) {
                if (!shared_locks::toldTheMountKeepsNoLocks(e.description(), told, view.path())) return 2;
            }
            std::string why;
            if (shell::writeFileSafely(view.of(o.office + "/Kelmar.ini"), "[共通]\nキー=値\n", &why)) return 3;
            if (!shared_locks::toldTheMountKeepsNoLocks(why, told, view.path())) return 4;
            // A new file's folder (a row of the list, a copy's target).
            if (shell::createFolders(view.of(o.office + "/0007/sub")) || errno != EBUSY) return 5;
            return shared_locks::toldTheMountKeepsNoLocks(shell::createRefusal(), told, view.path()) ? 0 : 6;
        });
        EXPECT_EQ(more.exitCode, 0) << "1, 3, 5: a database, a settings file or a folder made; 2, 4, 6: not told of the mount";
        EXPECT_EQ(o.ours(), before) << "his entries in the folder";
        EXPECT_EQ(shared_locks::hisProgramsSave(o.a, o.b, "t2", false, o.group()), "") << "by the folder's own path";
        for (const std::string& f : {o.a, o.b}) EXPECT_EQ(rowsOf(f, "t%"), std::vector<std::string>{"t2"});
        releaseIdleConnections();
    }
}

// Two members through one bindfs mount that forwards locks: its one process takes each member's
// lock as its own, so neither would keep the other out. Each is refused by the mount's type, told
// of the mount, never that a lock of the other's could be taken; a save by the folder's path lands.
TEST(SharedLocks, TwoMembersThroughOneMountThatForwardsLocksAreEachRefusedByItsType) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseForwardingLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    for (int round = 0; round < 3; ++round) {
        for (const bool her : {true, false}) {
            SCOPED_TRACE(std::string(her ? "her save" : "his save") + ", round " + std::to_string(round));
            const std::string said = shared_locks::hisProgramsSave(view.of(o.a), view.of(o.b), "x" + std::to_string(round), her, o.group());
            EXPECT_TRUE(shared_locks::toldTheMountKeepsNoLocks(said, "FUSE のマウント（種類 fuse", view.path())) << said;
            EXPECT_EQ(said.find("このプログラムが取れました"), std::string::npos) << said;
        }
    }
    EXPECT_EQ(shared_locks::hisProgramsSave(o.a, o.b, "t1", false, o.group()), "");
    for (const std::string& f : {o.a, o.b}) {
        EXPECT_TRUE(rowsOf(f, "x%").empty());
        EXPECT_EQ(rowsOf(f, "t%").size(), 1u);
    }
    releaseIdleConnections();
}

// She saves again and again through a mount without lock forwarding, her program letting go of the
// folder's files after each save, while he saves by the folder's path and lets go of them too: each
// of her saves is refused by the mount's type, whenever his program holds the files or not, and
// every save of his is in both files, whole.
TEST(SharedLocks, SavesThatLetGoOfTheirFilesBetweenThemLoseNothingThroughAMountWithoutLocks) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
    if (!view.ok()) GTEST_SKIP() << view.why();
    constexpr int kHis = 30;
    const std::string refusals = o.hers + "/refused";
    testing_support::Flipping hers(
        [&, n = 0]() mutable {
            const std::string said = refusedSave(view.of(o.a), view.of(o.b), "h" + std::to_string(100000 + n++));
            releaseIdleConnections();
            const int fd = ::open(refusals.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            if (fd >= 0) {
                (void)!::write(fd, said.empty() ? "s" : "r", 1);
                ::close(fd);
            }
            return said.empty() ? 1L : 0L;
        },
        true, o.group());
    ASSERT_TRUE(hers.started());
    ASSERT_TRUE(waitForBytes(refusals, 1)) << "her first save";
    for (int i = 0; i < kHis; ++i) {
        EXPECT_NO_THROW(saveBatch(o.a, o.b, "t" + std::to_string(100 + i)));
        releaseIdleConnections();
    }
    const long herSaved = hers.finish();
    EXPECT_EQ(herSaved, 0) << "her saves through the mount told saved";
    EXPECT_EQ(testing_support::readFile(refusals).find('s'), std::string::npos);
    for (const std::string& f : {o.a, o.b}) {
        SCOPED_TRACE(f);
        EXPECT_TRUE(sound(f));
        EXPECT_EQ(static_cast<int>(rowsOf(f, "t%").size()), kHis);
        EXPECT_TRUE(rowsOf(f, "h%").empty());
    }
    releaseIdleConnections();
}

// Where the mount's type cannot tell (set aside here), the look at the members stands: her program
// saved once through a mount whose locks do not reach his and let go of every file of the folder,
// and runs on; it is still there, and his save by the folder's path is refused naming her, as hers
// is once he saved and let go of his files in turn.
TEST(SharedLocks, AMemberWhoLetGoOfTheFolderBetweenSavesIsStillMet) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    const shell::PresenceWait wait(std::chrono::seconds(120));  // her renewal may come late on a loaded machine
    for (const bool sheFirst : {true, false}) {
        SCOPED_TRACE(sheFirst ? "she saved first" : "he saved first");
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();
        if (sheFirst) {
            testing_support::MemberProgram her(
                [&] {
                    saveBatch(view.of(o.a), view.of(o.b), "h1");
                    releaseIdleConnections();
                },
                o.group());
            ASSERT_TRUE(her.saved());
            const std::string said = refusedSave(o.a, o.b, "t1");
            EXPECT_TRUE(toldTheShareKeepsNoLocks(said)) << said;
            releaseIdleConnections();
        } else {
            saveBatch(o.a, o.b, "t1");
            releaseIdleConnections();
            const std::string said = shared_locks::hisProgramsSave(view.of(o.a), view.of(o.b), "h1", true, o.group());
            EXPECT_TRUE(toldTheShareKeepsNoLocks(said, "root")) << said;
        }
        for (const std::string& f : {o.a, o.b}) EXPECT_EQ(rowsOf(f, "%").size(), 1u) << f;
        releaseIdleConnections();
    }
}

// Where the mount's type cannot tell (set aside here), he began a save by reading the file, and
// meanwhile she saved through a mount whose locks do not reach his read lock, then her program
// ended (killed, or as a program ends) or let go of the folder: nobody is there when he looks, yet
// what he read is no longer the file. His save is refused, saying so, and writes nothing over
// hers; both files stay whole with her save, and his next save (reading anew) lands.
TEST(SharedLocks, ASaveOverWhatAnotherSavedSinceItsReadIsRefusedThoughSheIsGone) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    enum class Her { Killed, Ended, LetGo };
    for (const Her how : {Her::Killed, Her::Ended, Her::LetGo}) {
        SCOPED_TRACE(how == Her::Killed ? "her program killed" : how == Her::Ended ? "her program ended" : "her program let go of the folder");
        shared_locks::SharedOffice o(022);
        SecondMount view(o.office, o.dir.file("view"), SecondMount::Kind::FuseWithoutLocks);
        if (!view.ok()) GTEST_SKIP() << view.why();
        view.setTypeAside();
        std::optional<testing_support::MemberProgram> running;
        std::string said;
        {
            Database his = Database::open(o.a);
            his.beginTrans();
            EXPECT_EQ(his.openRecordset("SELECT COUNT(*) FROM 主テーブル")[0].toText(), "0");
            if (how == Her::Ended) {
                shared_locks::SharedOffice::made([&] { saveBatch(view.of(o.a), view.of(o.b), "h1"); });
            } else {
                running.emplace(
                    [&, how] {
                        const shell::FolderPresence opened(view.of(o.office), true);  // a valuation file opened, then closed
                        saveBatch(view.of(o.a), view.of(o.b), "h1");
                        releaseIdleConnections();
                    },
                    o.group());
                ASSERT_TRUE(running->saved());
                if (how == Her::Killed) running.reset();
            }
            try {
                his.execute("INSERT INTO 主テーブル VALUES ('t1')");
                his.commitTrans();
            } catch (const DaoError& e) {
                said = e.description();
                his.rollback();
            }
        }
        EXPECT_NE(said.find("を読んでいる間に、ほかのプログラムがそのファイルに保存しました"), std::string::npos) << said;
        EXPECT_NE(said.find("には何も書き込みませんでした"), std::string::npos) << said;
        for (const std::string& f : {o.a, o.b}) {
            SCOPED_TRACE(f);
            EXPECT_TRUE(sound(f));
            EXPECT_EQ(rowsOf(f, "h%"), std::vector<std::string>{"h1"});
            EXPECT_TRUE(rowsOf(f, "t%").empty());
        }
        EXPECT_NO_THROW(saveBatch(o.a, o.b, "t2"));
        for (const std::string& f : {o.a, o.b}) EXPECT_EQ(rowsOf(f, "%"), (std::vector<std::string>{"h1", "t2"})) << f;
        EXPECT_TRUE(sound(o.a));
        releaseIdleConnections();
    }
}

// Each member through an sshfs mount of his own to this computer: the locks stay within each
// mount, and each is refused by the mount's type, told of sshfs.
TEST(SharedLocks, SshfsToThisComputerIsRefusedByItsType) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    SecondMount hersView(o.office, o.dir.file("hers"), SecondMount::Kind::Sshfs);
    if (!hersView.ok()) GTEST_SKIP() << hersView.why();
    SecondMount hisView(o.office, o.dir.file("his"), SecondMount::Kind::Sshfs);
    if (!hisView.ok()) GTEST_SKIP() << hisView.why();
    const std::set<std::string> before = o.ours();
    for (const SecondMount* view : {&hersView, &hisView}) {
        const std::string said = shared_locks::hisProgramsSave(view->of(o.a), view->of(o.b), "t1", view == &hersView, o.group());
        EXPECT_TRUE(shared_locks::toldTheMountKeepsNoLocks(said, "FUSE のマウント（種類 fuse.sshfs", view->path())) << said;
    }
    EXPECT_EQ(o.ours(), before);
    for (const std::string& f : {o.a, o.b}) EXPECT_TRUE(rowsOf(f, "t%").empty());
    releaseIdleConnections();
}

namespace shared_locks {

// Whether a write lock one process holds on `held` (as the engine takes it, by fcntl) keeps a
// second process from taking one on `tried`, the same file reached another way.
bool lockKept(const std::string& held, const std::string& tried) {
    int ready[2], done[2];
    if (::pipe(ready) != 0 || ::pipe(done) != 0) return false;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        const char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &l) == 0 ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        char c;
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char ok = 'n';
    (void)!::read(ready[0], &ok, 1);
    bool kept = false;
    if (ok == 'y') {
        const int fd = ::open(tried.c_str(), O_RDWR | O_CLOEXEC);
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        kept = fd >= 0 && ::fcntl(fd, F_SETLK, &l) != 0 && (errno == EAGAIN || errno == EACCES);
        if (fd >= 0) ::close(fd);
    }
    (void)!::write(done[1], "x", 1);
    ::waitpid(pid, nullptr, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
    return kept;
}

}  // namespace shared_locks

// What docs/shared-folder.md says of each mount is what the mounts do with two members' locks on
// one file (a fault of the mounts' own, mended some day, shows here first): by the folder's path
// and through a bind mount of it they are kept; through bindfs without lock forwarding and an
// overlay, kept only between members through the mount, not with one by the folder's path; through
// one bindfs that forwards locks, kept with the folder's path, not between two members through it.
TEST(SharedLocks, WhatEachMountDoesWithTwoMembersLocksIsWhatTheDocsSay) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    shared_locks::SharedOffice o(022);
    const std::string bound = o.dir.file("bound");
    ASSERT_EQ(::mkdir(bound.c_str(), 0700), 0);
    ASSERT_EQ(::mount(o.office.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr), 0) << std::strerror(errno);
    EXPECT_TRUE(shared_locks::lockKept(o.a, o.a)) << "by the folder's path";
    EXPECT_TRUE(shared_locks::lockKept(bound + "/A.MDB", o.a)) << "a bind mount and the folder's path";
    EXPECT_EQ(shell::mountLocksRefusal(bound), "") << "a bind mount of a disk of this computer";
    ::umount2(bound.c_str(), MNT_DETACH);
    const struct {
        SecondMount::Kind kind;
        bool betweenTwoThroughIt, withTheFoldersPath;
    } kinds[] = {
        {SecondMount::Kind::FuseWithoutLocks, true, false},
        {SecondMount::Kind::Overlay, true, false},
        {SecondMount::Kind::FuseForwardingLocks, false, true},
        {SecondMount::Kind::FuseForwardingLocksKeepingPages, false, true},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(SecondMount::name(k.kind));
        SecondMount view(o.office, o.dir.file("view"), k.kind);
        if (!view.ok()) GTEST_SKIP() << view.why();
        EXPECT_EQ(shared_locks::lockKept(view.of(o.a), view.of(o.a)), k.betweenTwoThroughIt) << "two members through it";
        EXPECT_EQ(shared_locks::lockKept(view.of(o.a), o.a), k.withTheFoldersPath) << "one through it, one by the folder's path";
        EXPECT_EQ(shared_locks::lockKept(o.a, view.of(o.a)), k.withTheFoldersPath) << "one by the folder's path, one through it";
        EXPECT_NE(shell::mountLocksRefusal(view.path()), "") << "refused by its type";
    }
    // sshfs, each member through a mount of his own: the locks stay within each.
    SecondMount one(o.office, o.dir.file("ssh1"), SecondMount::Kind::Sshfs);
    if (!one.ok()) GTEST_SKIP() << one.why();
    SecondMount two(o.office, o.dir.file("ssh2"), SecondMount::Kind::Sshfs);
    if (!two.ok()) GTEST_SKIP() << two.why();
    EXPECT_FALSE(shared_locks::lockKept(one.of(o.a), two.of(o.a))) << "two members through sshfs mounts of their own";
    EXPECT_FALSE(shared_locks::lockKept(one.of(o.a), o.a)) << "one through sshfs, one by the folder's path";
}

// Thousands of presences another computer's programs left (another member's), never renewed: the
// first look of hers waits them out once, takes away those she may (a folder without restricted
// deletion: every one) and notes the others in her own program folder; no later program of hers
// waits for them again while they hold the same, and each of her saves lands.
TEST(SharedLocks, ThousandsOfStalePresencesAreWaitedOutOnceForEveryProgramOfTheUser) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    constexpr int kStale = 3000;
    for (const bool restricted : {false, true}) {
        SCOPED_TRACE(restricted ? "a folder of restricted deletion" : "the folder as the office makes it");
        shared_locks::SharedOffice o(022);
        if (restricted) ASSERT_EQ(::chmod(o.office.c_str(), 03770), 0);
        const std::string text =
            "merovin-present 1\nidentity\t%032x\ncomputer\t6b1e3c50-0000-4000-8000-00000000beef\tpid:[4026531836]\totherpc\n"
            "process\t4242\t1234\nuser\thanako\nstamp\t0000000000000007\n";
        for (int i = 0; i < kStale; ++i) {
            char body[512];
            std::snprintf(body, sizeof body, text.c_str(), i + 1);
            const std::string path = o.office + "/" + shell::kPresencePrefix + "stale" + std::to_string(i);
            testing_support::writeFile(path, body);
            ASSERT_EQ(::chmod(path.c_str(), 0640), 0);  // his: hers to read
        }
        for (int program = 0; program < 3; ++program) {
            SCOPED_TRACE("her program " + std::to_string(program));
            const auto end = testing_support::RunWithin(testing_support::kNoHang, [&] {
                shell::setOwnFolder(o.hers);
                // The first waits briefly; were a later one to wait for them again, it would outlast the run.
                const shell::PresenceWait wait(program == 0 ? std::chrono::milliseconds(300) : std::chrono::milliseconds(std::chrono::hours(1)));
                return refusedSave(o.a, o.b, "t" + std::to_string(program)).empty() ? 0 : 1;
            }, true, o.group());
            EXPECT_FALSE(end.hung) << "stale presences waited for again";
            EXPECT_EQ(end.exitCode, 0) << "her save";
            std::size_t stale = 0;
            for (const std::string& name : presences(o.office)) stale += name.find("stale") != std::string::npos;
            EXPECT_EQ(stale, restricted ? static_cast<std::size_t>(kStale) : 0u) << "the stale presences she may take away";
        }
        for (const std::string& f : {o.a, o.b}) EXPECT_EQ(rowsOf(f, "t%").size(), 3u);
        releaseIdleConnections();
    }
}

// A disk through a FUSE driver (ntfs-3g on a disk image): the driver leaves the locks to the
// system, two members through it (or through a bind mount of it) keep each other out, and the
// program takes it for a disk that keeps locks.
TEST(SharedLocks, ADiskThroughAFuseDriverKeepsTwoMembersLocksAndIsNotRefused) {
    if (!testing_support::canActAsOtherUser()) GTEST_SKIP() << testing_support::kNeedsRoot;
    TempDir dir;
    const std::string image = dir.file("ntfs.img"), at = dir.file("disk"), bound = dir.file("bound");
    fs::create_directories(at);
    fs::create_directories(bound);
    const auto sh = [](const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; };
    if (!sh("truncate -s 16M '" + image + "'") || !sh("mkntfs -q -F -f '" + image + "'"))
        GTEST_SKIP() << "no mkntfs here (scripts/install-deps.sh installs ntfs-3g)";
    char device[64] = {};
    if (FILE* p = ::popen(("losetup -f --show '" + image + "' 2>/dev/null").c_str(), "r")) {
        if (!std::fgets(device, sizeof device, p)) device[0] = 0;
        ::pclose(p);
    }
    std::string loop = device;
    while (!loop.empty() && loop.back() == '\n') loop.pop_back();
    if (loop.empty()) GTEST_SKIP() << "no loop device here for a disk image";
    if (!sh("ntfs-3g '" + loop + "' '" + at + "'")) {
        sh("losetup -d '" + loop + "'");
        GTEST_SKIP() << "ntfs-3g did not mount the disk image";
    }
    testing_support::writeFile(at + "/A.MDB", "x");
    const auto seen = shell::mountOf(at);
    EXPECT_TRUE(seen && seen->type.rfind("fuseblk", 0) == 0) << (seen ? seen->type : "no mount");
    EXPECT_TRUE(shared_locks::lockKept(at + "/A.MDB", at + "/A.MDB")) << "two members through the driver";
    if (::mount(at.c_str(), bound.c_str(), nullptr, MS_BIND, nullptr) == 0) {
        EXPECT_TRUE(shared_locks::lockKept(at + "/A.MDB", bound + "/A.MDB")) << "through the driver and a bind mount of it";
        ::umount2(bound.c_str(), MNT_DETACH);
    }
    EXPECT_EQ(shell::mountLocksRefusal(at), "");
    ::umount2(at.c_str(), MNT_DETACH);
    sh("losetup -d '" + loop + "'");
}
