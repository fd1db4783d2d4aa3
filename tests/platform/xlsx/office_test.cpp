// .xls and password-protected workbooks through the spreadsheet engine run headless.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell/safe_file.h"
#include "platform/xlsx/office.h"
#include "platform/xlsx/xlsx.h"
#include "platform/shell/replacement.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

std::string plainBook(const TempDir& dir) {
    const std::string path = dir.file("元.xlsx");
    xlsx::NewWorkbook wb(path);
    wb.addSheet("Ｆ-2-1");
    wb.set("Ｆ-2-1", "B3", std::string("標準宅地"));
    wb.set("Ｆ-2-1", "C4", 1234.5);
    wb.save();
    return path;
}

// The fields of a process's stat line after its name: state, parent, group...
std::vector<std::string> statOf(const std::string& pid) {
    std::ifstream in("/proc/" + pid + "/stat");
    std::string line;
    std::vector<std::string> fields;
    if (!std::getline(in, line) || line.rfind(')') == std::string::npos) return fields;
    std::istringstream rest(line.substr(line.rfind(')') + 1));
    for (std::string f; rest >> f;) fields.push_back(f);
    return fields;
}

// The processes of this computer, by number.
std::vector<std::string> processes() {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        if (pid.find_first_not_of("0123456789") == std::string::npos) out.push_back(pid);
    }
    return out;
}

// Whether a process of the group `group` runs (a zombie waiting for its parent does not).
bool groupRuns(pid_t group) {
    for (const std::string& pid : processes()) {
        const auto f = statOf(pid);
        if (f.size() > 2 && f[2] == std::to_string(group) && f[0] != "Z" && f[0] != "X") return true;
    }
    return false;
}

// Stops the engine's helper (the group it leads) the moment this process starts it, so that the
// conversion cannot finish whatever the machine's speed; its time limit ends it.
class HeldHelper {
public:
    HeldHelper() : watch_([this] {
        const std::string self = std::to_string(::getpid());
        while (!done_) {
            for (const std::string& pid : processes()) {
                const auto f = statOf(pid);
                std::ifstream comm("/proc/" + pid + "/comm");
                std::string name;
                std::getline(comm, name);
                if (f.size() > 1 && f[1] == self && name.rfind("python", 0) == 0) {
                    ::kill(-std::stoi(pid), SIGSTOP);
                    helper_ = std::stoi(pid);
                    return;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }) {}
    ~HeldHelper() { (void)helper(); }
    pid_t helper() {
        done_ = true;
        if (watch_.joinable()) watch_.join();
        return helper_;
    }

private:
    std::atomic<bool> done_{false};
    std::atomic<pid_t> helper_{0};
    std::thread watch_;
};

}  // namespace

TEST(OfficeEngine, XlsRoundTripWithAndWithoutPassword) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "the spreadsheet engine is not installed (scripts/install-deps.sh)";
    TempDir dir;
    auto book = xlsx::openWorkbook(plainBook(dir), "");
    book->setValue("Ｆ-2-1", "D5", std::string("記入"));

    // An open .xls and a protected one; only the protected one asks for its password.
    const std::string open = dir.file("開.XLS"), locked = dir.file("鍵.xls");
    xlsx::saveWorkbook(*book, open, "");
    xlsx::saveWorkbook(*book, locked, "p@ss 鍵");
    EXPECT_FALSE(xlsx::workbookNeedsPassword(open));
    EXPECT_TRUE(xlsx::workbookNeedsPassword(locked));
    EXPECT_FALSE(xlsx::workbookNeedsPassword(plainBook(dir)));

    for (const auto& [path, password] : {std::pair{open, std::string()}, std::pair{locked, std::string("p@ss 鍵")}}) {
        auto back = xlsx::openWorkbook(path, password);
        EXPECT_EQ(back->text("Ｆ-2-1", "B3"), "標準宅地") << path;
        EXPECT_EQ(back->text("Ｆ-2-1", "C4"), "1234.5");
        EXPECT_EQ(back->text("Ｆ-2-1", "D5"), "記入");
    }
}

TEST(OfficeEngine, FailuresAreClearAndWriteNothing) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "the spreadsheet engine is not installed (scripts/install-deps.sh)";
    TempDir dir;
    auto book = xlsx::openWorkbook(plainBook(dir), "");
    const std::string locked = dir.file("鍵.xls");
    xlsx::saveWorkbook(*book, locked, "right");

    for (const std::string password : {"", "wrong"}) {
        try {
            xlsx::openWorkbook(locked, password);
            ADD_FAILURE() << "opened with \"" << password << "\"";
        } catch (const xlsx::OfficeError& e) {
            EXPECT_EQ(e.kind(), xlsx::OfficeError::Password);
            EXPECT_NE(std::string(e.what()).find("パスワード"), std::string::npos);
        }
    }

    // A file that is no workbook.
    const std::string junk = dir.file("壊.xls");
    std::ofstream(junk) << "not a workbook";
    try {
        xlsx::openWorkbook(junk, "");
        ADD_FAILURE() << "opened junk";
    } catch (const xlsx::OfficeError& e) {
        EXPECT_EQ(e.kind(), xlsx::OfficeError::Unreadable);
    } catch (const xlsx::XlsxError&) {
    }

    // The engine cannot protect an .xlsx here: rather than an open copy, nothing at all.
    const std::string target = dir.file("保護.xlsx");
    try {
        xlsx::saveWorkbook(*book, target, "secret");
        EXPECT_TRUE(xlsx::workbookNeedsPassword(target)) << "saved without its password";
    } catch (const xlsx::OfficeError& e) {
        EXPECT_EQ(e.kind(), xlsx::OfficeError::NotWritten);
        EXPECT_FALSE(fs::exists(target));
    }

    // A time limit the engine cannot keep, however fast the machine: its helper is held (stopped)
    // from the moment it starts. It is ended with all it started, the old target stays as it was.
    const std::string keep = dir.file("前.xls");
    std::ofstream(keep) << "old";
    HeldHelper held;
    try {
        xlsx::convertWorkbook(locked, "right", keep, "", 1);
        ADD_FAILURE() << "finished within its time limit";
    } catch (const xlsx::OfficeError& e) {
        EXPECT_EQ(e.kind(), xlsx::OfficeError::TimedOut);
    }
    const pid_t helper = held.helper();
    EXPECT_GT(helper, 0) << "no helper was seen";
    EXPECT_FALSE(groupRuns(helper)) << "the helper or what it started still runs";
    std::ifstream in(keep);
    std::string old;
    std::getline(in, old);
    EXPECT_EQ(old, "old");
}

// A conversion killed mid-way leaves its work folder (with the password file) behind: the next
// conversion removes the folders of programs that no longer run, and the older form once it is old,
// and leaves those of running programs alone. The engine's pipe name cannot be guessed.
TEST(OfficeEngine, WorkFoldersOfKilledConversionsGoAtTheNextOne) {
    TempDir dir;
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", dir.str().c_str(), 1);
    // A program that made its work folder and its password file, then was killed.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t killed = ::fork();
    ASSERT_GE(killed, 0);
    if (killed == 0) {
        const std::string work = shell::createTemporaryFolder(dir.str(), "merovin-office");
        testing_support::writeFile(work + "/in", "{\"open\":\"秘密\"}");
        (void)!::write(report[1], work.c_str(), work.size());
        ::_exit(0);
    }
    ::close(report[1]);
    char buf[512] = {};
    ASSERT_GT(::read(report[0], buf, sizeof buf - 1), 0);
    ::waitpid(killed, nullptr, 0);
    const std::string deadWork = buf;
    ASSERT_TRUE(fs::exists(deadWork + "/in"));
    const std::string legacy = dir.file("merovin-office.Ab12Cd"), recent = dir.file("merovin-office.Zz98Yx");
    fs::create_directories(legacy);
    fs::create_directories(recent);
    testing_support::writeFile(legacy + "/in", "{\"open\":\"秘密\"}");
    fs::last_write_time(legacy, fs::file_time_type::clock::now() - std::chrono::hours(3));
    const std::string running = shell::createTemporaryFolder(dir.str(), "merovin-office");

    EXPECT_THROW(xlsx::convertWorkbook(dir.file("無い.xlsx"), "", dir.file("先.xls"), ""), xlsx::OfficeError);
    EXPECT_FALSE(fs::exists(deadWork));
    EXPECT_FALSE(fs::exists(legacy));
    EXPECT_TRUE(fs::exists(recent));   // perhaps a conversion of an older program still running
    EXPECT_TRUE(fs::exists(running));  // ours
    if (savedTmp.empty()) ::unsetenv("TMPDIR");
    else ::setenv("TMPDIR", savedTmp.c_str(), 1);

    const std::string a = xlsx::newPipeName(), b = xlsx::newPipeName();
    EXPECT_NE(a, b);
    EXPECT_GE(a.size(), std::string("merovin_office_").size() + 32);
}

// A workbook the engine converts over one of its name: the converted one takes its place whole and
// read back, or the old stays byte for byte and the conversion says it could not write, whichever
// step of putting it in place fails.
TEST(OfficeEngine, AConvertedWorkbookStandsWholeOverTheOldOneOrLeavesItAsItWas) {
    if (!xlsx::officeAvailable()) GTEST_SKIP() << "the spreadsheet engine is not installed (scripts/install-deps.sh)";
    TempDir dir;
    const std::string source = plainBook(dir);
    fs::create_directories(dir.file("out"));
    const std::string target = dir.file("out/先.xls");
    bool failed = false;
    auto state = [&] {
        shell::recoverReplacements(dir.file("out"));  // the next start
        std::string names;
        for (const auto& e : fs::directory_iterator(dir.file("out"))) names += " " + e.path().filename().string();
        std::ifstream in(target, std::ios::binary);
        const std::string now((std::istreambuf_iterator<char>(in)), {});
        if (now == "the workbook of last year") return std::string(failed ? "old, said" : "old") + names;
        return std::string(xlsx::openWorkbook(target, "")->text("Ｆ-2-1", "B3") == "標準宅地" ? "new" : "other") + names;
    };
    const auto refused = testing_support::RefuseEachStep(
        [&] {
            std::ofstream(target, std::ios::binary | std::ios::trunc) << "the workbook of last year";
            failed = false;
        },
        [&] {
            try {
                xlsx::convertWorkbook(source, "", target, "");
            } catch (const xlsx::OfficeError&) {
                failed = true;
            }
        },
        state, "old, said 先.xls", "new 先.xls", [&](const std::string& p) { return p.rfind(dir.file("out") + "/", 0) == 0; });
    EXPECT_GT(refused.steps, 3) << "the workbook goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
}
