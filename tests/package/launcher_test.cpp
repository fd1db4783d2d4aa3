// The launcher of the package: each user's program folder, made on the first start and brought up
// to date after an upgrade, the user's files kept. The package is laid out here as dpkg unpacks
// it (<root>/usr/bin/merovin, <root>/opt/merovin), with a stand-in for the program that notes the
// folder it runs from as the program finds it: through its executable's real path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(tmp.path() / "root/usr/bin");
        root = fs::canonical(tmp.path() / "root");  // as the launcher finds it, links resolved
        installed = root / "opt/merovin";
        home = tmp.path() / "利用者 の家";
        fs::copy_file(MEROVIN_LAUNCHER, root / "usr/bin/merovin");
        fs::permissions(root / "usr/bin/merovin", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                      fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(home);
    }

    // The package at one version: the program, templates, base data, the map pages with the map
    // library linked from its own package, and the CSV templates.
    void layPackage(int version) {
        const std::string v = std::to_string(version);
        program("# version " + v + "\n");
        writeFile(installed / "Cor_V8/A.crf", "form A " + v);
        writeFile(installed / "Kihon/Mst/MST_010.MDB", "base masters " + v);
        fs::create_directories(installed / "Kihon/Kakaku");
        writeFile(installed / "HyokaExcel_H31.ini", "[map]\r\n");
        writeFile(installed / "Map/index.html", "<html>page " + v + "</html>");
        writeFile(library(), "leaflet " + v);
        fs::create_directories(installed / "Map/leaflet");
        if (!fs::is_symlink(installed / "Map/leaflet/leaflet.js"))
            fs::create_symlink(library(), installed / "Map/leaflet/leaflet.js");
        writeFile(installed / "Template/H22CSV.INI", "[Header]\r\nVersion=" + v + "\r\n");
        writeFile(installed / "Template/SO2025CSV_N.ini", "[Header]\r\nVersion=" + v + "\r\n");
    }

    // The stand-in program; each version carries a later time, as an upgrade's files do.
    void program(const std::string& marker) {
        const fs::path exe = installed / "merovin";
        writeFile(exe, "#!/bin/sh\n" + marker +
                           "printf '%s\\n' \"$(dirname \"$(readlink -f \"$0\")\")\" \"$@\" >\"$MEROVIN_TEST_RUN\"\n");
        fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::last_write_time(exe, fs::file_time_type::clock::now() + std::chrono::hours(++programs_));
    }

    fs::path library() const { return root / "usr/share/javascript/leaflet/leaflet.js"; }
    fs::path folder() const { return home / ".local/share/Merovin"; }
    fs::path runNote() const { return tmp.path() / "run.txt"; }

    // Runs the launcher as the desktop would, with only the environment given; its exit status.
    int start(std::vector<std::string> env = {}, std::vector<std::string> args = {}) {
        fs::remove(runNote());
        if (env.empty()) env = {"HOME=" + home.string()};
        env.push_back("PATH=/usr/bin:/bin");
        env.push_back("MEROVIN_TEST_RUN=" + runNote().string());
        const std::string launcher = (root / "usr/bin/merovin").string();
        args.insert(args.begin(), launcher);
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        for (auto& e : env) envp.push_back(e.data());
        argv.push_back(nullptr);
        envp.push_back(nullptr);
        const std::string err = (tmp.path() / "stderr.txt").string();
        pid_t pid = ::fork();
        if (pid == 0) {
            int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd >= 0) ::dup2(fd, 2);
            ::execve(launcher.c_str(), argv.data(), envp.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        errors = readFile(err);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    static bool isLinkTo(const fs::path& p, const fs::path& target) {
        return fs::is_symlink(p) && fs::read_symlink(p) == target;
    }
    static bool isOwnFile(const fs::path& p) { return !fs::is_symlink(p) && fs::is_regular_file(p); }

    TempDir tmp;
    fs::path root, installed, home;
    std::string errors;
    int programs_ = 0;
};

}  // namespace

TEST_F(LauncherTest, FirstStartMakesAFolderOfLinksAndCopiesAndRunsTheProgramFromIt) {
    layPackage(1);
    ASSERT_EQ(start({}, {"-x", "二 語"}), 0) << errors;

    // The program ran from the user's folder, as its own real path tells it, with the arguments.
    EXPECT_EQ(readFile(runNote()), folder().string() + "\n-x\n二 語\n");
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all) << "private to the user";

    // What the program only reads: links into the installed folder, in folders of the user's own.
    EXPECT_TRUE(isLinkTo(folder() / "Cor_V8/A.crf", installed / "Cor_V8/A.crf"));
    EXPECT_TRUE(isLinkTo(folder() / "Kihon/Mst/MST_010.MDB", installed / "Kihon/Mst/MST_010.MDB"));
    EXPECT_TRUE(isLinkTo(folder() / "HyokaExcel_H31.ini", installed / "HyokaExcel_H31.ini"));
    for (const char* dir : {"Cor_V8", "Kihon", "Kihon/Mst", "Kihon/Kakaku"})
        EXPECT_TRUE(fs::is_directory(folder() / dir) && !fs::is_symlink(folder() / dir)) << dir;

    // The executable, the map pages with their library and the CSV templates: copies.
    EXPECT_TRUE(isOwnFile(folder() / "merovin"));
    EXPECT_EQ(readFile(folder() / "merovin"), readFile(installed / "merovin"));
    EXPECT_TRUE(isOwnFile(folder() / "Map/index.html"));
    EXPECT_TRUE(isOwnFile(folder() / "Map/leaflet/leaflet.js"));
    EXPECT_EQ(readFile(folder() / "Map/leaflet/leaflet.js"), "leaflet 1");
    EXPECT_TRUE(isOwnFile(folder() / "Template/H22CSV.INI"));
    EXPECT_EQ(readFile(folder() / "Template/H22CSV.INI"), readFile(installed / "Template/H22CSV.INI"));

    // A second start changes nothing and runs the program again.
    const auto copied = fs::last_write_time(folder() / "Template/H22CSV.INI");
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_TRUE(fs::exists(runNote()));
    EXPECT_EQ(fs::last_write_time(folder() / "Template/H22CSV.INI"), copied);
}

TEST_F(LauncherTest, AnUpgradeRenewsWhatIsInstalledAndKeepsWhatIsTheUsers) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;

    // The user's work: settings and a valuation file the program wrote, a form of their own in
    // place of the installed one, one CSV template changed and the other left as it came.
    writeFile(folder() / "Kelmar.ini", "[KenCode]\r\n=13\r\n");
    writeFile(folder() / "SOUZO/0001/SO_02.MDB", "a valuation file");
    fs::remove(folder() / "Cor_V8/A.crf");
    writeFile(folder() / "Cor_V8/A.crf", "the office's own form A");
    writeFile(folder() / "Template/H22CSV.INI", "[Header]\r\nVersion=mine\r\n");

    // The next package: a new form, base data dropped, every other file changed, and the map
    // library's own package upgraded too.
    layPackage(2);
    writeFile(installed / "Cor_V8/B.crf", "form B");
    fs::remove(installed / "Kihon/Mst/MST_010.MDB");
    ASSERT_EQ(start(), 0) << errors;

    EXPECT_EQ(readFile(folder() / "Kelmar.ini"), "[KenCode]\r\n=13\r\n");
    EXPECT_EQ(readFile(folder() / "SOUZO/0001/SO_02.MDB"), "a valuation file");
    EXPECT_EQ(readFile(folder() / "Cor_V8/A.crf"), "the office's own form A");
    EXPECT_EQ(readFile(folder() / "Template/H22CSV.INI"), "[Header]\r\nVersion=mine\r\n");

    EXPECT_TRUE(isLinkTo(folder() / "Cor_V8/B.crf", installed / "Cor_V8/B.crf"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder() / "Kihon/Mst/MST_010.MDB"))) << "no link left to nothing";
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), "[Header]\r\nVersion=2\r\n");
    EXPECT_EQ(readFile(folder() / "Map/index.html"), "<html>page 2</html>");
    EXPECT_EQ(readFile(folder() / "Map/leaflet/leaflet.js"), "leaflet 2");
    EXPECT_EQ(readFile(folder() / "merovin"), readFile(installed / "merovin"));
    EXPECT_TRUE(fs::exists(runNote()));

    // A template changed after an upgrade is the user's from then on, also at the next one.
    writeFile(folder() / "Template/SO2025CSV_N.ini", "[Header]\r\nVersion=mine too\r\n");
    layPackage(3);
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), "[Header]\r\nVersion=mine too\r\n");
    EXPECT_EQ(readFile(folder() / "Template/H22CSV.INI"), "[Header]\r\nVersion=mine\r\n");
    EXPECT_EQ(readFile(folder() / "Map/index.html"), "<html>page 3</html>");

    // Going back to an older program (its time earlier than the copy's) renews the copy as well.
    const auto copyTime = fs::last_write_time(folder() / "merovin");
    program("# an older build\n");
    fs::last_write_time(installed / "merovin", copyTime - std::chrono::hours(100));
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(readFile(folder() / "merovin"), readFile(installed / "merovin"));
}

TEST_F(LauncherTest, TheFolderLiesInTheUsersDataHomeAndWithoutAHomeNothingStarts) {
    layPackage(1);
    const fs::path data = tmp.path() / "data home";
    ASSERT_EQ(start({"HOME=" + home.string(), "XDG_DATA_HOME=" + data.string()}), 0) << errors;
    EXPECT_EQ(readFile(runNote()), (data / "Merovin").string() + "\n");
    EXPECT_FALSE(fs::exists(folder()));

    // A relative data home counts as none; then without HOME there is no folder to run in.
    EXPECT_NE(start({"XDG_DATA_HOME=relative"}), 0);
    EXPECT_NE(errors.find("HOME"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(runNote())) << "the program must not start";
}

TEST_F(LauncherTest, AMissingProgramIsSaidAndNothingIsMade) {
    fs::create_directories(installed);
    EXPECT_NE(start(), 0);
    EXPECT_NE(errors.find((installed / "merovin").string()), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(folder()));
}
