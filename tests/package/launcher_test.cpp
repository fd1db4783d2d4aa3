// The launcher of the package: each user's program folder, made on the first start and brought up
// to date after an upgrade, the user's files kept; the installed program run with that folder as
// its program folder. The package is laid out here as dpkg unpacks it (<root>/usr/bin/merovin,
// <root>/opt/merovin), with a stand-in for the program that notes its version and its arguments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "support/disk_full.h"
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
        program("version " + v);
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

    // The stand-in program: it notes its version and its arguments, one a line (a message window
    // apart, in a note of its own). Every version carries the same time, as two packages built
    // from one commit do.
    void program(const std::string& version) {
        const fs::path exe = installed / "merovin";
        writeFile(exe, "#!/bin/sh\nif [ \"$1\" = --message ]; then printf '%s\\n' \"$2\" >\"$MEROVIN_TEST_RUN.message\"; exit 0; fi\n"
                       "printf '%s\\n' '" + version + "' \"$@\" >\"$MEROVIN_TEST_RUN\"\n"
                       "env | grep -E '^(LANG|LC_[A-Z]+)=' | sort >\"$MEROVIN_TEST_RUN.locale\"\n");
        fs::permissions(exe, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
        fs::last_write_time(exe, fs::file_time_type(std::chrono::hours(24 * 365 * 50)));
    }

    fs::path library() const { return root / "usr/share/javascript/leaflet/leaflet.js"; }
    fs::path folder() const { return home / ".local/share/Merovin"; }
    fs::path runNote() const { return tmp.path() / "run.txt"; }
    std::string ran() const { return fs::exists(runNote()) ? readFile(runNote()) : std::string("(not run)"); }
    // What a message window of the program said.
    std::string said() const {
        const fs::path note = runNote().string() + ".message";
        return fs::exists(note) ? readFile(note) : std::string("(nothing)");
    }
    std::string ranInFolder(int version) const {
        return "version " + std::to_string(version) + "\n--program-folder\n" + folder().string() + "\n";
    }

    // Runs the launcher as the desktop would, with only the environment given (and a display,
    // offscreen, unless the environment names one); its exit status.
    int start(std::vector<std::string> env = {}, std::vector<std::string> args = {}) {
        fs::remove(runNote());
        fs::remove(runNote().string() + ".message");
        if (env.empty()) env = {"HOME=" + home.string()};
        if (std::none_of(env.begin(), env.end(), [](const std::string& e) {
                return e.rfind("DISPLAY=", 0) == 0 || e.rfind("WAYLAND_DISPLAY=", 0) == 0 || e.rfind("QT_QPA_PLATFORM=", 0) == 0;
            }))
            env.push_back("QT_QPA_PLATFORM=offscreen");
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
    // Every file the folder holds that could be run.
    static std::vector<std::string> executables(const fs::path& dir) {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (!e.is_symlink() && e.is_regular_file() &&
                (e.status().permissions() & (fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec)) !=
                    fs::perms::none)
                found.push_back(e.path().string());
        return found;
    }

    TempDir tmp;
    fs::path root, installed, home;
    std::string errors;
};

}  // namespace

TEST_F(LauncherTest, FirstStartMakesAFolderOfLinksAndCopiesAndRunsTheInstalledProgramInIt) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;

    // The installed program ran, told to use the user's folder.
    EXPECT_EQ(ran(), ranInFolder(1));
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all) << "private to the user";

    // What the program only reads: links into the installed folder, in folders of the user's own.
    EXPECT_TRUE(isLinkTo(folder() / "Cor_V8/A.crf", installed / "Cor_V8/A.crf"));
    EXPECT_TRUE(isLinkTo(folder() / "Kihon/Mst/MST_010.MDB", installed / "Kihon/Mst/MST_010.MDB"));
    EXPECT_TRUE(isLinkTo(folder() / "HyokaExcel_H31.ini", installed / "HyokaExcel_H31.ini"));
    for (const char* dir : {"Cor_V8", "Kihon", "Kihon/Mst", "Kihon/Kakaku"})
        EXPECT_TRUE(fs::is_directory(folder() / dir) && !fs::is_symlink(folder() / dir)) << dir;

    // The map pages with their library and the CSV templates are copies; nothing executable is.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder() / "merovin")));
    EXPECT_EQ(executables(folder()), std::vector<std::string>{});
    EXPECT_TRUE(isOwnFile(folder() / "Map/index.html"));
    EXPECT_TRUE(isOwnFile(folder() / "Map/leaflet/leaflet.js"));
    EXPECT_EQ(readFile(folder() / "Map/leaflet/leaflet.js"), "leaflet 1");
    EXPECT_TRUE(isOwnFile(folder() / "Template/H22CSV.INI"));
    EXPECT_EQ(readFile(folder() / "Template/H22CSV.INI"), readFile(installed / "Template/H22CSV.INI"));

    // A second start changes nothing and runs the program again.
    const auto copied = fs::last_write_time(folder() / "Template/H22CSV.INI");
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(ran(), ranInFolder(1));
    EXPECT_EQ(fs::last_write_time(folder() / "Template/H22CSV.INI"), copied);
}

// The program and the toolkit's own windows speak Japanese whatever the session's language: the
// launcher makes the locale settings the toolkit reads Japanese (no Japanese locale need exist).
TEST_F(LauncherTest, TheProgramRunsWithAJapaneseLocale) {
    layPackage(1);
    const std::string ja = "ja_JP.UTF-8";
    for (const auto& [env, wanted] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, "LANG=" + ja + "\n"},
             {{"LANG=C.UTF-8", "LC_TIME=en_GB.UTF-8", "LC_PAPER=de_DE.UTF-8"},
              "LANG=" + ja + "\nLC_PAPER=de_DE.UTF-8\nLC_TIME=" + ja + "\n"},
             {{"LANG=ja_JP.eucJP"}, "LANG=ja_JP.eucJP\n"},
             {{"LC_ALL=C", "LANG=en_US.UTF-8"}, "LANG=en_US.UTF-8\nLC_ALL=" + ja + "\n"},
         }) {
        std::vector<std::string> e = env;
        e.push_back("HOME=" + home.string());
        ASSERT_EQ(start(e), 0) << errors;
        EXPECT_EQ(readFile(runNote().string() + ".locale"), wanted) << testing::PrintToString(env);
    }
}

// Asked for its help or version the program answers at once, and nothing is made for it.
TEST_F(LauncherTest, ArgumentsGoToTheProgramWithoutMakingAFolder) {
    layPackage(1);
    ASSERT_EQ(start({}, {"--version"}), 0) << errors;
    EXPECT_EQ(ran(), "version 1\n--version\n");
    ASSERT_EQ(start({"PATH=/bin"}, {"--help", "二 語"}), 0) << errors;
    EXPECT_EQ(ran(), "version 1\n--help\n二 語\n") << "no HOME needed either";
    EXPECT_FALSE(fs::exists(folder()));
}

// First starts at the same moment make the folder once between them, and each goes on with it.
TEST_F(LauncherTest, FirstStartsAtTheSameMomentAllStart) {
    layPackage(1);
    const std::string launcher = (root / "usr/bin/merovin").string();
    std::string script = "cd / && for i in 1 2 3 4 5 6 7 8; do (env -i HOME='" + home.string() +
                         "' PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen MEROVIN_TEST_RUN='" + runNote().string() +
                         ".'$i '" + launcher + "' 2>'" + tmp.path().string() + "/err.'$i; echo $? >'" +
                         tmp.path().string() + "/status.'$i) & done; wait";
    ASSERT_EQ(std::system(script.c_str()), 0);
    for (int i = 1; i <= 8; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(readFile(tmp.path() / ("status." + n)), "0\n") << readFile(tmp.path() / ("err." + n));
        EXPECT_EQ(readFile(runNote().string() + "." + n), ranInFolder(1)) << n;
    }
}

TEST_F(LauncherTest, AnUpgradeRenewsWhatIsInstalledAndKeepsWhatIsTheUsers) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;

    // The user's work: settings and a valuation file the program wrote, a form of their own in
    // place of the installed one, one CSV template changed and the other left as it came. And a
    // copy of the executable that an earlier package made.
    writeFile(folder() / "Kelmar.ini", "[KenCode]\r\n=13\r\n");
    writeFile(folder() / "SOUZO/0001/SO_02.MDB", "a valuation file");
    fs::remove(folder() / "Cor_V8/A.crf");
    writeFile(folder() / "Cor_V8/A.crf", "the office's own form A");
    writeFile(folder() / "Template/H22CSV.INI", "[Header]\r\nVersion=mine\r\n");
    writeFile(folder() / "merovin", "an executable copied by an earlier package");
    fs::permissions(folder() / "merovin", fs::perms::owner_all);

    // The next package, from the same sources (the program's time unchanged): a new form, base
    // data dropped, every other file changed, and the map library's own package upgraded too.
    layPackage(2);
    writeFile(installed / "Cor_V8/B.crf", "form B");
    fs::remove(installed / "Kihon/Mst/MST_010.MDB");
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(ran(), ranInFolder(2)) << "the new program runs";

    EXPECT_EQ(readFile(folder() / "Kelmar.ini"), "[KenCode]\r\n=13\r\n");
    EXPECT_EQ(readFile(folder() / "SOUZO/0001/SO_02.MDB"), "a valuation file");
    EXPECT_EQ(readFile(folder() / "Cor_V8/A.crf"), "the office's own form A");
    EXPECT_EQ(readFile(folder() / "Template/H22CSV.INI"), "[Header]\r\nVersion=mine\r\n");

    EXPECT_TRUE(isLinkTo(folder() / "Cor_V8/B.crf", installed / "Cor_V8/B.crf"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder() / "Kihon/Mst/MST_010.MDB"))) << "no link left to nothing";
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), "[Header]\r\nVersion=2\r\n");
    EXPECT_EQ(readFile(folder() / "Map/index.html"), "<html>page 2</html>");
    EXPECT_EQ(readFile(folder() / "Map/leaflet/leaflet.js"), "leaflet 2");
    EXPECT_FALSE(fs::exists(folder() / "merovin")) << "the old copy of the executable is gone";

    // A template changed after an upgrade is the user's from then on, also at the next one.
    writeFile(folder() / "Template/SO2025CSV_N.ini", "[Header]\r\nVersion=mine too\r\n");
    layPackage(3);
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(ran(), ranInFolder(3));
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), "[Header]\r\nVersion=mine too\r\n");
    EXPECT_EQ(readFile(folder() / "Template/H22CSV.INI"), "[Header]\r\nVersion=mine\r\n");
    EXPECT_EQ(readFile(folder() / "Map/index.html"), "<html>page 3</html>");
}

// A start on a full disk: the copy that does not fit is not left under its name and the record of
// the copies is not replaced; the start after, with room, makes the copy whole and the template
// still follows the installed one at the next upgrade (it is not taken for the user's own).
TEST_F(LauncherTest, AFullDiskLeavesNoPartCopyAndNoPartRecord) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;
    const std::string record = readFile(folder() / ".launcher/copies");
    ASSERT_NE(record.find("Template/SO2025CSV_N.ini"), std::string::npos) << record;

    layPackage(2);
    const std::string big = "[Header]\r\nVersion=2\r\n" + std::string(64 * 1024, ';') + "\r\n";
    writeFile(installed / "Template/SO2025CSV_N.ini", big);
    {
        testing_support::DiskFull full(16 * 1024);
        EXPECT_NE(start(), 0);
    }
    EXPECT_NE(errors.find("プログラムフォルダ " + folder().string() + " をインストールされたプログラムに合わせられません（CSVの雛形を写せませんでした）"),
              std::string::npos) << errors;
    EXPECT_EQ(errors.find("Template)"), std::string::npos) << "said in Japanese words: " << errors;
    EXPECT_EQ(ran(), "(not run)");
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), "[Header]\r\nVersion=1\r\n") << "kept whole";
    EXPECT_EQ(readFile(folder() / ".launcher/copies"), record) << "the record written whole or not at all";
    EXPECT_FALSE(fs::exists(folder() / ".launcher/copies.new"));
    std::vector<std::string> launcherFiles;
    for (const auto& e : fs::directory_iterator(folder() / ".launcher")) launcherFiles.push_back(e.path().filename().string());
    std::sort(launcherFiles.begin(), launcherFiles.end());
    EXPECT_EQ(launcherFiles, (std::vector<std::string>{"copies", "lock"})) << "no part copy or record under a made name";

    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), big);
    layPackage(3);
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), "[Header]\r\nVersion=3\r\n");
}

// A record of the copies left empty by an earlier launcher: templates still as they came follow
// the installed ones again, and one the user changed stays theirs.
TEST_F(LauncherTest, AnEmptyRecordMakesNoTemplateTheUsersThatIsAsItCame) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;
    writeFile(folder() / ".launcher/copies", "");
    writeFile(folder() / "Template/H22CSV.INI", "[Header]\r\nVersion=mine\r\n");
    ASSERT_EQ(start(), 0) << errors;
    layPackage(2);
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), "[Header]\r\nVersion=2\r\n");
    EXPECT_EQ(readFile(folder() / "Template/H22CSV.INI"), "[Header]\r\nVersion=mine\r\n");
}

// A folder others can write, or a link where the launcher writes, would let someone else's
// files take the user's writes: the launcher says so and starts nothing, and writes nowhere.
TEST_F(LauncherTest, AFolderOthersCanWriteOrLinksWhereItWritesAreRefused) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;
    const fs::path elsewhere = tmp.path() / "elsewhere";
    const fs::path victim = tmp.path() / "victim.txt";
    fs::create_directories(elsewhere);
    writeFile(victim, "someone's file");

    struct Case {
        const char* what;
        std::function<void()> plant, undo;
        const char* said;
    };
    const fs::path f = folder();
    auto relink = [&](const fs::path& p, const fs::path& to) {
        fs::remove_all(p);
        fs::create_symlink(to, p);
    };
    const std::vector<Case> cases = {
        {"a folder everyone can write", [&] { fs::permissions(f, fs::perms::all); },
         [&] { fs::permissions(f, fs::perms::owner_all); }, "chmod -R go-rwx"},
        {"a group that can write", [&] { fs::permissions(f, fs::perms::owner_all | fs::perms::group_all); },
         [&] { fs::permissions(f, fs::perms::owner_all); }, "他の利用者も書き込めます"},
        {"base data linked elsewhere", [&] { relink(f / "Kihon", elsewhere); },
         [&] { fs::remove(f / "Kihon"); }, "/Kihon がリンクです"},
        {"templates linked elsewhere", [&] { relink(f / "Template", elsewhere); },
         [&] { fs::remove(f / "Template"); }, "/Template がリンクです"},
        {"map library linked elsewhere", [&] { relink(f / "Map/leaflet", elsewhere); },
         [&] { fs::remove(f / "Map/leaflet"); }, "/Map/leaflet がリンクです"},
        {"the lock linked to a file", [&] { relink(f / ".launcher/lock", victim); },
         [&] { fs::remove(f / ".launcher/lock"); }, "/.launcher/lock がリンクです"},
        {"the new record linked to a file", [&] { relink(f / ".launcher/copies.new", victim); },
         [&] { fs::remove(f / ".launcher/copies.new"); }, "/.launcher/copies.new がリンクです"},
        {"the launcher's folder linked elsewhere", [&] { relink(f / ".launcher", elsewhere); },
         [&] { fs::remove(f / ".launcher"); }, "/.launcher がリンクです"},
        {"a pipe in place of the lock", [&] { fs::remove(f / ".launcher/lock"); ::mkfifo((f / ".launcher/lock").c_str(), 0600); },
         [&] { fs::remove(f / ".launcher/lock"); }, "普通のファイルではありません"},
    };
    for (const Case& c : cases) {
        c.plant();
        EXPECT_NE(start(), 0) << c.what;
        EXPECT_NE(errors.find(c.said), std::string::npos) << c.what << ": " << errors;
        EXPECT_NE(errors.find(f.string()), std::string::npos) << c.what << ": " << errors;
        EXPECT_EQ(ran(), "(not run)") << c.what;
        EXPECT_TRUE(fs::is_empty(elsewhere)) << c.what;
        EXPECT_EQ(readFile(victim), "someone's file") << c.what;
        c.undo();
        ASSERT_EQ(start(), 0) << c.what << " undone: " << errors;
    }
}

// A folder above the user's that others may write (without the sticky bit that keeps their names
// their owners') would let them put a folder of theirs in its place while the program starts.
TEST_F(LauncherTest, AFolderAboveThatOthersCanWriteIsRefused) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;
    const fs::path share = home / ".local/share", local = home / ".local";
    const auto before = fs::status(share).permissions();
    for (const auto& [above, mode, said] : std::vector<std::tuple<fs::path, fs::perms, std::string>>{
             {share, fs::perms::owner_all | fs::perms::others_all, "上のフォルダ " + share.string() + " に他の利用者も書き込めます"},
             {local, fs::perms::owner_all | fs::perms::group_all, "上のフォルダ " + local.string() + " に他の利用者も書き込めます"},
         }) {
        fs::permissions(above, mode);
        EXPECT_NE(start(), 0) << above;
        EXPECT_NE(errors.find(said), std::string::npos) << errors;
        EXPECT_EQ(ran(), "(not run)") << above;
        // With the sticky bit (as /tmp) only the owner of a name may take it away: that is safe.
        fs::permissions(above, mode | fs::perms::sticky_bit);
        EXPECT_EQ(start(), 0) << above << " with the sticky bit: " << errors;
        fs::permissions(above, before);
    }
    // Where a link leads counts as well: the data home a link into a folder others may write.
    const fs::path open = tmp.path() / "open to all", data = open / "data";
    fs::create_directories(data);
    fs::permissions(open, fs::perms::all);
    fs::create_symlink(data, tmp.path() / "data link");
    EXPECT_NE(start({"HOME=" + home.string(), "XDG_DATA_HOME=" + (tmp.path() / "data link").string()}), 0);
    EXPECT_NE(errors.find("上のフォルダ " + open.string() + " に他の利用者も書き込めます"), std::string::npos) << errors;
    EXPECT_EQ(ran(), "(not run)");
}

// A folder of another user's is not used, and is said as whose it is, whether the user may look
// into it or not (needs the right to give a folder away).
TEST_F(LauncherTest, AFolderOfAnotherUsersIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) GTEST_SKIP() << "no user nobody";
    layPackage(1);
    fs::create_directories(folder());
    for (const fs::perms mode : {fs::perms(0755), fs::perms(0700)}) {
        fs::permissions(folder(), mode);
        ASSERT_EQ(::chown(folder().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        EXPECT_NE(start(), 0);
        EXPECT_NE(errors.find(folder().string() + " は他の利用者（nobody）のものです"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("確かめられません"), std::string::npos) << errors;
        EXPECT_EQ(ran(), "(not run)");
        EXPECT_FALSE(fs::exists(folder() / ".launcher/lock"));
    }
    fs::permissions(folder(), fs::perms(0755));
    ASSERT_EQ(::chown(folder().c_str(), 4242, 4242), 0);

    // A folder of the user's in it, made while it stood open, is refused too.
    ASSERT_EQ(::chown(folder().c_str(), 0, 0), 0);
    fs::create_directories(folder() / "Cor_V8");
    ASSERT_EQ(::chown((folder() / "Cor_V8").c_str(), 4242, 4242), 0);
    EXPECT_NE(start(), 0);
    EXPECT_NE(errors.find(folder().string() + "/Cor_V8 が他の利用者のもの"), std::string::npos) << errors;

    // A link another user planted while the folder stood open (the settings to a file of theirs)
    // stays refused once the folder is closed again.
    ASSERT_EQ(::chown((folder() / "Cor_V8").c_str(), 0, 0), 0);
    const fs::path theirs = tmp.path() / "theirs.ini";
    writeFile(theirs, "[KAN_SETFOLDER]\r\n");
    fs::create_symlink(theirs, folder() / "Kelmar.ini");
    ASSERT_EQ(::lchown((folder() / "Kelmar.ini").c_str(), 4242, 4242), 0);
    fs::permissions(folder(), fs::perms::owner_all);
    EXPECT_NE(start(), 0);
    EXPECT_NE(errors.find(folder().string() + "/Kelmar.ini は他の利用者のリンクです"), std::string::npos) << errors;
    EXPECT_EQ(ran(), "(not run)");
    EXPECT_EQ(readFile(theirs), "[KAN_SETFOLDER]\r\n");
}

// The folder's path is resolved once, each link on it checked, and the program is given the path
// that was checked: a link of the user's in the system's temporary folder leads to their folder,
// and the program runs there whatever the link says later. Another user's link there (which they
// may point anywhere at any moment) is refused, and nothing is made through it.
TEST_F(LauncherTest, TheProgramRunsInThePathThatWasCheckedAndAnotherUsersLinkIsRefused) {
    layPackage(1);
    const fs::path sticky = tmp.path() / "tmp", mine = tmp.path() / "mine";
    fs::create_directories(sticky);
    fs::create_directories(mine);
    fs::permissions(sticky, fs::perms::all | fs::perms::sticky_bit);
    fs::create_symlink(mine, sticky / "data");
    ASSERT_EQ(start({"HOME=" + home.string(), "XDG_DATA_HOME=" + (sticky / "data").string()}), 0) << errors;
    EXPECT_EQ(ran(), "version 1\n--program-folder\n" + (mine / "Merovin").string() + "\n");
    EXPECT_TRUE(fs::is_directory(mine / "Merovin/Cor_V8"));

    if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root";
    ASSERT_EQ(::lchown((sticky / "data").c_str(), 4242, 4242), 0);
    fs::remove_all(mine / "Merovin");
    EXPECT_EQ(start({"HOME=" + home.string(), "XDG_DATA_HOME=" + (sticky / "data").string()}), 1);
    EXPECT_NE(errors.find((sticky / "data").string() + " は他の利用者のリンクです"), std::string::npos) << errors;
    EXPECT_EQ(ran(), "(not run)");
    EXPECT_TRUE(fs::is_empty(mine));
}

// A start that is refused writes nothing first: the data home an office's shared folder (its group
// may write it) gets no folder of the launcher's, and the advice to close it (chmod go-w, which
// would shut the office out) is given only for a folder of the user's that no group shares.
TEST_F(LauncherTest, ARefusedStartWritesNothingAndAdvisesNothingThatBreaksASharedFolder) {
    layPackage(1);
    const fs::path office = tmp.path() / "office", open = tmp.path() / "open";
    for (const auto& [folder, mode, advice, not_advised] :
         std::vector<std::tuple<fs::path, fs::perms, std::string, std::string>>{
             {office, fs::perms::owner_all | fs::perms::group_all | fs::perms::set_gid, "共有のフォルダ", "chmod"},
             {open, fs::perms::owner_all | fs::perms::others_all, "chmod go-w '" + open.string() + "' で直せます", "共有"},
         }) {
        fs::create_directories(folder);
        fs::permissions(folder, mode);
        EXPECT_EQ(start({"HOME=" + home.string(), "XDG_DATA_HOME=" + folder.string()}), 1) << folder;
        EXPECT_NE(errors.find("上のフォルダ " + folder.string() + " に他の利用者も書き込めます"), std::string::npos) << errors;
        EXPECT_NE(errors.find(advice), std::string::npos) << errors;
        EXPECT_EQ(errors.find(not_advised), std::string::npos) << errors;
        EXPECT_TRUE(fs::is_empty(folder)) << folder;
        EXPECT_EQ(ran(), "(not run)");
    }
}

// The command a refusal gives is run as told whatever the path holds (a space, Japanese, quotes, a
// dollar sign), and mends what the refusal named: the program folder open to others, and the
// user's own folders above it that a session under umask 000 made open (group-writable by the
// user's own group alone, as ~/.local is then), all of them in one command.
TEST_F(LauncherTest, TheCommandThatMendsAFolderOpenToOthersRunsAsToldWhateverItsPathHolds) {
    layPackage(1);
    auto told = [&](const std::string& begins) {
        const std::size_t at = errors.find("(" + begins);
        const std::size_t end = at == std::string::npos ? at : errors.find(" で", at);
        return end == std::string::npos ? std::string() : errors.substr(at + 1, end - at - 1);
    };
    const fs::path data = tmp.path() / "O'Neil's 資料 $HOME";
    const std::vector<std::string> env = {"HOME=" + home.string(), "XDG_DATA_HOME=" + data.string()};
    ASSERT_EQ(start(env), 0) << errors;
    for (const auto& e : fs::recursive_directory_iterator(data / "Merovin"))
        if (!e.is_symlink()) fs::permissions(e.path(), e.is_directory() ? fs::perms::all : fs::perms(0666));
    fs::permissions(data / "Merovin", fs::perms::all);
    EXPECT_EQ(start(env), 1);
    const std::string privately = told("chmod -R go-rwx ");
    ASSERT_FALSE(privately.empty()) << errors;
    ASSERT_EQ(std::system(privately.c_str()), 0) << privately;
    EXPECT_EQ(start(env), 0) << errors;

    ASSERT_EQ(start(), 0) << errors;
    // Where the user's primary group is not a group of theirs alone, only the others' write is theirs to close.
    const group* primary = ::getgrgid(::getgid());
    const passwd* user = ::getpwuid(::getuid());
    const bool ownGroup = primary && user && std::string(primary->gr_name) == user->pw_name;
    for (const fs::path& above : {home / ".local", home / ".local/share"})
        fs::permissions(above, ownGroup ? fs::perms::all : fs::perms::owner_all | fs::perms::others_all);
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(ran(), "(not run)");
    EXPECT_EQ(errors.find("共有のフォルダ"), std::string::npos) << errors;
    const std::string closed = told("chmod go-w ");
    EXPECT_EQ(closed, "chmod go-w '" + (home / ".local").string() + "' '" + (home / ".local/share").string() + "'") << errors;
    ASSERT_EQ(std::system(closed.c_str()), 0) << closed;
    EXPECT_EQ(start(), 0) << errors;
    EXPECT_EQ(ran(), ranInFolder(1));
}

TEST_F(LauncherTest, TheFolderLiesInTheUsersDataHomeAndWithoutAHomeNothingStarts) {
    layPackage(1);
    const fs::path data = tmp.path() / "data home";
    ASSERT_EQ(start({"HOME=" + home.string(), "XDG_DATA_HOME=" + data.string()}), 0) << errors;
    EXPECT_EQ(ran(), "version 1\n--program-folder\n" + (data / "Merovin").string() + "\n");
    EXPECT_FALSE(fs::exists(folder()));

    // A relative data home counts as none; then without HOME there is no folder to run in.
    EXPECT_NE(start({"XDG_DATA_HOME=relative"}), 0);
    EXPECT_NE(errors.find("HOME"), std::string::npos) << errors;
    EXPECT_EQ(ran(), "(not run)") << "the program must not start";

    // A relative HOME would put the folder wherever the launcher was started from.
    EXPECT_NE(start({"HOME=relative/home"}), 0);
    EXPECT_NE(errors.find("HOME (relative/home) が / で始まる完全なパスではない"), std::string::npos) << errors;
    EXPECT_EQ(ran(), "(not run)");
    EXPECT_FALSE(fs::exists("relative"));
}

// Started from the desktop's menu there is no terminal: what keeps the program from starting is
// said in a window too, by the installed program; before it only the launcher's own words.
TEST_F(LauncherTest, WithoutATerminalTheReasonIsShownInAWindow) {
    layPackage(1);
    EXPECT_NE(start({"DISPLAY=:98"}), 0);
    const std::string why = "HOME が設定されていないため、プログラムフォルダを決められません。";
    EXPECT_EQ(said(), why + "\n");
    EXPECT_EQ(ran(), "(not run)");
    EXPECT_EQ(errors, "merovin: " + why + "\n");

    ASSERT_EQ(start(), 0) << errors;
    fs::permissions(folder(), fs::perms::all);
    EXPECT_NE(start({"HOME=" + home.string(), "WAYLAND_DISPLAY=wayland-0"}), 0);
    EXPECT_EQ(said().rfind("プログラムフォルダ " + folder().string(), 0), 0u) << said();
    EXPECT_EQ(errors.rfind("merovin: プログラムフォルダ", 0), 0u) << errors;
}

// Without a display the program could not show a window: that is said before anything is made
// (the program folder of a first start is hundreds of entries).
TEST_F(LauncherTest, WithoutADisplayThatIsSaidBeforeAnythingIsMade) {
    layPackage(1);
    for (const std::vector<std::string>& env : {std::vector<std::string>{"HOME=" + home.string(), "QT_QPA_PLATFORM="},
                                                {"HOME=" + home.string(), "QT_QPA_PLATFORM=xcb"}}) {
        EXPECT_EQ(start(env), 1) << env.back();
        EXPECT_NE(errors.find("画面に接続できません"), std::string::npos) << errors;
        EXPECT_EQ(ran(), "(not run)");
        EXPECT_FALSE(fs::exists(home / ".local")) << env.back();
    }
}

TEST_F(LauncherTest, AMissingProgramIsSaidAndNothingIsMade) {
    fs::create_directories(installed);
    EXPECT_NE(start(), 0);
    EXPECT_NE(errors.find((installed / "merovin").string()), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(folder()));
}

// Whatever the session's umask, nothing the launcher makes in the user's folder is writable by
// anyone else (nor is the folder), nor open beyond what the umask leaves, so the next start takes
// the folder as the user's own again.
TEST_F(LauncherTest, UnderEveryUmaskTheFolderStaysTheUsersAndTheNextStartTakesIt) {
    layPackage(1);
    for (const mode_t mask : {mode_t{0}, mode_t{022}, mode_t{077}}) {
        SCOPED_TRACE("umask " + std::to_string(mask));
        fs::remove_all(home / ".local");
        const mode_t old = ::umask(mask);
        const int first = start();
        const std::string firstErrors = errors;
        const int second = start();
        ::umask(old);
        EXPECT_EQ(first, 0) << firstErrors;
        EXPECT_EQ(second, 0) << errors;
        EXPECT_EQ(ran(), ranInFolder(1));
        // Nothing carries a right the umask takes away (nor others' write under any), the copies of
        // the installed files included.
        const auto taken = static_cast<fs::perms>((mask | 022) & 077);
        std::vector<std::string> open;
        for (const auto& e : fs::recursive_directory_iterator(home / ".local"))
            if (!e.is_symlink() && (e.status().permissions() & taken) != fs::perms::none) open.push_back(e.path().string());
        EXPECT_EQ(open, std::vector<std::string>{}) << "open to others beyond the umask";
    }
}

// A folder an earlier version made under umask 000 (its folders 0777, its files 0666): the start
// names the first of them, how many there are, and the one command that makes every one private;
// once it is run, the folder starts as a first start made it. Nothing is changed without the user.
TEST_F(LauncherTest, AFolderMadeUnderUmaskZeroIsToldWholeWithTheOneCommandThatMendsIt) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;
    writeFile(folder() / "Kelmar.ini", "[KenCode]\r\n");
    fs::create_directories(folder() / "SOUZO/0001");
    int opened = 0;
    auto open = [&](const fs::path& p) {
        fs::permissions(p, fs::is_directory(p) ? fs::perms::all : fs::perms(0666));
        ++opened;
    };
    open(folder());
    for (const auto& e : fs::recursive_directory_iterator(folder()))
        if (!e.is_symlink()) open(e.path());
    const auto before = [&] {
        std::vector<std::pair<std::string, fs::perms>> modes;
        for (const auto& e : fs::recursive_directory_iterator(folder())) modes.emplace_back(e.path().string(), e.symlink_status().permissions());
        return modes;
    }();
    ASSERT_GT(opened, 10);

    EXPECT_EQ(start(), 1);
    EXPECT_EQ(ran(), "(not run)");
    const std::string command = "chmod -R go-rwx '" + folder().string() + "'";
    EXPECT_NE(errors.find(folder().string() + " ほか " + std::to_string(opened - 1) + " 個に他の利用者も書き込めます"),
              std::string::npos) << errors;
    ASSERT_NE(errors.find(command), std::string::npos) << errors;
    std::vector<std::pair<std::string, fs::perms>> after;
    for (const auto& e : fs::recursive_directory_iterator(folder())) after.emplace_back(e.path().string(), e.symlink_status().permissions());
    EXPECT_EQ(after, before) << "a refused start changes no mode";

    ASSERT_EQ(std::system(command.c_str()), 0);
    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(ran(), ranInFolder(1));
    EXPECT_EQ(fs::status(folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(readFile(folder() / "Kelmar.ini"), "[KenCode]\r\n");
}

// What a session under umask 000 made open, above the program folder and in it, is said by one
// start, all of it, each with the command that mends it: run both, and the next start goes.
TEST_F(LauncherTest, EveryStartSaysAllItRefusesAtOnce) {
    layPackage(1);
    ASSERT_EQ(start(), 0) << errors;
    const group* primary = ::getgrgid(::getgid());
    const passwd* user = ::getpwuid(::getuid());
    const bool ownGroup = primary && user && std::string(primary->gr_name) == user->pw_name;
    const fs::perms open = ownGroup ? fs::perms::all : fs::perms::owner_all | fs::perms::others_all;
    for (const fs::path& above : {home / ".local", home / ".local/share"}) fs::permissions(above, open);
    fs::permissions(folder(), open);
    writeFile(folder() / "Kelmar.ini", "[KenCode]\r\n");
    fs::permissions(folder() / "Kelmar.ini", fs::perms(0666));
    EXPECT_EQ(start(), 1);
    EXPECT_EQ(ran(), "(not run)");
    auto told = [&](const std::string& begins) {
        const std::size_t at = errors.find("(" + begins);
        const std::size_t end = at == std::string::npos ? at : errors.find(" で", at);
        return end == std::string::npos ? std::string() : errors.substr(at + 1, end - at - 1);
    };
    const std::string above = told("chmod go-w "), inside = told("chmod -R go-rwx ");
    EXPECT_FALSE(above.empty()) << errors;
    EXPECT_FALSE(inside.empty()) << errors;
    EXPECT_EQ(errors.find("上のフォルダ " + (home / ".local/share").string() + " に"), std::string::npos)
        << "named once, in the command for the folder above it: " << errors;
    ASSERT_EQ(std::system(above.c_str()), 0) << above;
    ASSERT_EQ(std::system(inside.c_str()), 0) << inside;
    EXPECT_EQ(start(), 0) << errors;
    EXPECT_EQ(ran(), ranInFolder(1));
}

// A first start that cannot finish the folder (the disk full while it copies) leaves nothing
// behind: no part of the folder, no folder above it that it made; the next start with room makes
// it whole.
TEST_F(LauncherTest, AFirstStartThatCannotFinishLeavesNothing) {
    layPackage(1);
    writeFile(installed / "Template/SO2025CSV_N.ini", "[Header]\r\nVersion=1\r\n" + std::string(64 * 1024, ';') + "\r\n");
    {
        testing_support::DiskFull full(16 * 1024);
        EXPECT_NE(start(), 0);
    }
    EXPECT_NE(errors.find("プログラムフォルダ " + folder().string() + " を作成できません（CSVの雛形を写せませんでした）"), std::string::npos)
        << errors;
    EXPECT_EQ(errors.find("更新"), std::string::npos) << "a first start makes the folder: " << errors;
    EXPECT_EQ(ran(), "(not run)");
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(home)) left.push_back(e.path().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << "the home holds what the refused start made";

    ASSERT_EQ(start(), 0) << errors;
    EXPECT_EQ(ran(), ranInFolder(1));
    EXPECT_TRUE(isLinkTo(folder() / "Cor_V8/A.crf", installed / "Cor_V8/A.crf"));
    EXPECT_EQ(readFile(folder() / "Template/SO2025CSV_N.ini"), readFile(installed / "Template/SO2025CSV_N.ini"));
    std::vector<std::string> beside;
    for (const auto& e : fs::directory_iterator(folder().parent_path())) beside.push_back(e.path().filename().string());
    EXPECT_EQ(beside, std::vector<std::string>{"Merovin"}) << "no work folder left beside it";
}
