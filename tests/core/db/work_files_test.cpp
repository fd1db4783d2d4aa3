#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/db/work_files.h"
#include "platform/archive/archive.h"
#include "platform/forms/message_box.h"
#include "support/disk_full.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "support/replace_faults.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <deque>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

class ScriptedBoxes : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override {
        shown.push_back(r);
        if (answers.empty()) return forms::vbOK;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    std::vector<forms::MessageBoxRequest> shown;
    std::deque<int> answers;
};

struct WorkFiles : ::testing::Test {
    TempDir dir;
    std::shared_ptr<ScriptedBoxes> boxes = std::make_shared<ScriptedBoxes>();
    std::shared_ptr<forms::MessageBoxBackend> previous;
    WorkFiles() {
        previous = forms::setMessageBoxBackend(boxes);
        core::folders().ProgramFolder = dir.file("prog");
        core::folders().ValuationRootFolder = dir.file("root");
    }
    ~WorkFiles() override {
        forms::setMessageBoxBackend(previous);
        core::resetContext();
    }
    std::vector<std::uintmax_t> pieceSizes(const std::string& folder, const std::string& base) {
        std::vector<std::uintmax_t> sizes;
        for (int n = 0; n < 20; ++n) {
            char ext[8];
            std::snprintf(ext, sizeof ext, "%03d", n);
            fs::path p = fs::path(folder) / (base + "." + ext);
            if (!fs::exists(p)) break;
            sizes.push_back(fs::file_size(p));
        }
        return sizes;
    }
};

}  // namespace

TEST_F(WorkFiles, ZipAndUnzipThroughCommandLines) {
    writeFile(dir.path() / "src" / "事例.csv", "a,b\r\n");
    writeFile(dir.path() / "src" / "x.txt", "x");
    const std::string pw = "Merovin#Jet-Key17";
    ASSERT_TRUE(KELMAR::ZipFiles(dir.file("src") + "/*.*", dir.file("case.zip"), pw));
    ASSERT_TRUE(KELMAR::UnzipFiles(dir.file("out"), dir.file("case.zip"), pw));
    EXPECT_EQ(readFile(dir.path() / "out" / "事例.csv"), "a,b\r\n");
    EXPECT_TRUE(boxes->shown.empty());
    // "a" on an existing archive adds to it.
    writeFile(dir.path() / "more" / "y.txt", "y");
    ASSERT_TRUE(KELMAR::ZipFiles(dir.file("more") + "/y.txt", dir.file("case.zip"), pw));
    EXPECT_EQ(archives::list(dir.file("case.zip"), pw).size(), 3u);
    // A path with a double quote in it travels through the quoting.
    writeFile(dir.path() / "q\"uote" / "z.txt", "z");
    ASSERT_TRUE(KELMAR::ZipFiles(dir.file("q\"uote") + "/z.txt", dir.file("q.zip"), ""));
    EXPECT_FALSE(archives::list(dir.file("q.zip")).front().encrypted);
    // Failures answer false and show the archiver's message.
    EXPECT_FALSE(KELMAR::UnzipFiles(dir.file("out2"), dir.file("case.zip"), "wrong"));
    EXPECT_FALSE(KELMAR::ZipFiles(dir.file("nothing") + "/*.*", dir.file("n.zip"), ""));
    EXPECT_EQ(boxes->shown.size(), 2u);
    for (const auto& b : boxes->shown) EXPECT_EQ(b.prompt.find(pw), std::string::npos);  // never shows the password
}

TEST_F(WorkFiles, UnzipRefusesEntriesThatLeaveTheFolder) {
    writeFile(dir.path() / "p", "evil");
    archives::createZip(dir.file("evil.zip"), {{dir.file("p"), "../../escaped.txt"}, {dir.file("p"), "fine.txt"}});
    EXPECT_FALSE(KELMAR::UnzipFiles(dir.file("a/b"), dir.file("evil.zip"), ""));
    EXPECT_FALSE(fs::exists(dir.path() / "escaped.txt"));
    EXPECT_TRUE(fs::exists(dir.path() / "a/b/fine.txt"));
    ASSERT_EQ(boxes->shown.size(), 1u);
}

TEST_F(WorkFiles, SplitIntoPieces) {
    struct Case { std::uintmax_t length; int mode; double size; int result; int count; std::vector<std::uintmax_t> pieces; };
    const Case cases[] = {
        {25000, 1, 0, 0, 2, {20000, 5000}},
        {5000, 1, 0, 0, 1, {5000}},
        {25000, 0, 0, 0, 2, {20000, 5000}},
        {25000, 2, 10000, 0, 3, {10000, 10000, 5000}},
        {25000, 2, 30000, -4, 1, {}},
        {25000, 2, 0, -3, -9, {}},
    };
    int k = 0;
    for (const auto& c : cases) {
        std::string out = dir.file("pieces" + std::to_string(k++));
        fs::create_directories(out);
        writeFile(dir.path() / "backup.2024.lzh", std::string(c.length, 'q'));
        int mode = c.mode, count = -9;
        double size = c.size;
        EXPECT_EQ(QvGlobal::SplitFileToPieces(dir.file("backup.2024.lzh"), out, mode, size, count), c.result);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(pieceSizes(out, "backup"), c.pieces) << c.length << " mode " << c.mode;
        if (c.mode == 0) {
            EXPECT_EQ(mode, 1);
        }
        if (c.result == 0) {
            EXPECT_EQ(out.back(), '/');
        }
    }
    std::string folder = dir.str();
    int mode = 1, count = 0;
    double size = 0;
    EXPECT_EQ(QvGlobal::SplitFileToPieces(dir.file("none.lzh"), folder, mode, size, count), -1);
    std::string missing = dir.file("no-folder");
    EXPECT_EQ(QvGlobal::SplitFileToPieces(dir.file("backup.2024.lzh"), missing, mode, size, count), -2);
}

TEST_F(WorkFiles, JoiningTakesEveryPiece) {
    std::string data;
    for (int i = 0; i < 3000; ++i) data += "row " + std::to_string(i) + "\n";
    writeFile(dir.path() / "data.lzh", data);
    std::string out = dir.file("media");
    fs::create_directories(out);
    int mode = 2, count = 0;
    double size = 10000;
    ASSERT_EQ(QvGlobal::SplitFileToPieces(dir.file("data.lzh"), out, mode, size, count), 0);
    ASSERT_GT(count, 2);
    // An older restore others could read is replaced by one for its owner only, as are the pieces.
    writeFile(dir.path() / "restored.lzh", "older");
    fs::permissions(dir.path() / "restored.lzh", fs::perms(0644));
    ASSERT_TRUE(QvGlobal::JoinFilePieces(dir.file("restored.lzh"), out + "data.000"));
    EXPECT_TRUE(readFile(dir.path() / "restored.lzh") == data);
    for (const std::string& f : {out + "data.000", out + "data.001", dir.file("restored.lzh")})
        EXPECT_EQ(fs::status(f).permissions() & fs::perms::all, fs::perms(0600)) << f;
    EXPECT_TRUE(fs::exists(out + "data.000"));  // the backup medium keeps its pieces
    EXPECT_FALSE(QvGlobal::JoinFilePieces(dir.file("x.lzh"), out + "none.000"));
}

TEST_F(WorkFiles, JoiningNeverReportsAHalfFile) {
    std::string out = dir.file("media");
    fs::create_directories(out);
    writeFile(fs::path(out) / "big.000", std::string(150000, 'a'));
    writeFile(fs::path(out) / "big.001", std::string(150000, 'b'));
    writeFile(dir.path() / "restored.lzh", "the previous restore");
    {
        // The disk fills while the joined file is written: false, and the old file stays.
        testing_support::DiskFull full(200000);
        EXPECT_FALSE(QvGlobal::JoinFilePieces(dir.file("restored.lzh"), out + "/big.000"));
    }
    EXPECT_EQ(readFile(dir.path() / "restored.lzh"), "the previous restore");
    std::size_t files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "a temporary was left behind";
    ASSERT_TRUE(QvGlobal::JoinFilePieces(dir.file("restored.lzh"), out + "/big.000"));
    EXPECT_EQ(fs::file_size(dir.path() / "restored.lzh"), 300000u);

    // Edge pieces: what splitting an empty file makes, and a number too long to be ours.
    writeFile(fs::path(out) / "empty.000", "");
    EXPECT_TRUE(QvGlobal::JoinFilePieces(dir.file("empty.lzh"), out + "/empty.000"));
    EXPECT_EQ(fs::file_size(dir.path() / "empty.lzh"), 0u);
    writeFile(fs::path(out) / "odd.99999999999999999999", "x");
    EXPECT_FALSE(QvGlobal::JoinFilePieces(dir.file("odd.lzh"), out + "/odd.99999999999999999999"));
    EXPECT_FALSE(fs::exists(dir.path() / "odd.lzh"));
}

TEST_F(WorkFiles, CleaningDeletesOnlyWhatTheProgramWrote) {
    const std::string folder = dir.file("root/0001");
    for (const char* mine : {"PTF.txt", "export.csv", "case.zip", "back.lzh", "back.lst", "back.000", "back.010"})
    {
        writeFile(fs::path(folder) / mine, "work");
        KELMAR::RecordWorkFile(folder + "/" + mine);
    }
    for (const char* users : {"my notes.txt", "prices.csv", "old.zip", "photos.lzh", "list.lst", "keep.000", "SO_01.MDB"})
        writeFile(fs::path(folder) / users, "user");
    writeFile(fs::path(KELMAR::RunWorkFolder("TMP")) / "t.txt", "tmp");
    writeFile(fs::path(KELMAR::RunWorkFolder("ZIP")) / "sub/z.zip", "zip");
    core::openFile().CurrentFileNumber = 1;
    EXPECT_TRUE(KELMAR::CleanWorkFiles("", true));
    for (const char* mine : {"PTF.txt", "export.csv", "case.zip", "back.lzh", "back.lst", "back.000", "back.010"})
        EXPECT_FALSE(fs::exists(fs::path(folder) / mine)) << mine;
    for (const char* users : {"my notes.txt", "prices.csv", "old.zip", "photos.lzh", "list.lst", "keep.000", "SO_01.MDB"})
        EXPECT_EQ(readFile(fs::path(folder) / users), "user") << users;
    EXPECT_FALSE(fs::exists(dir.path() / "prog/TMP"));
    EXPECT_FALSE(fs::exists(dir.path() / "prog/ZIP"));
    // A folder that does not exist still gets the program's work folders cleaned.
    writeFile(fs::path(KELMAR::RunWorkFolder("TMP")) / "t.txt", "tmp");
    EXPECT_TRUE(KELMAR::CleanWorkFiles(dir.file("root/0099"), true));
    EXPECT_FALSE(fs::exists(dir.path() / "prog/TMP"));
}

// The extracted copies a run left in the program's work folders (a run that died before its
// dialog cleaned them): the cleaning finds the folders whatever their letter case, and the start of
// the only run of the program folder removes them; the program folder's own files stay.
TEST_F(WorkFiles, WorkFoldersOfARunThatDiedGoAtTheNextStart) {
    for (const char* left : {"prog/TMP/SO_T01.TXT", "prog/TMP/SO_T01_DENTAKU.TXT", "prog/Zip/SO_H1.TXT", "prog/ZIP/PTF.csv"})
        writeFile(dir.path() / left, "cases");
    writeFile(dir.path() / "prog/Kelmar.ini", "[Path]\r\n");
    KELMAR::RemoveLeftWorkFolders();
    for (const char* gone : {"prog/TMP", "prog/Zip", "prog/ZIP"}) EXPECT_FALSE(fs::exists(dir.path() / gone)) << gone;
    EXPECT_TRUE(fs::exists(dir.path() / "prog/Kelmar.ini"));
    writeFile(fs::path(KELMAR::RunWorkFolder("Zip")) / "SO_H1.TXT", "cases");
    EXPECT_TRUE(KELMAR::CleanWorkFiles("", true));
    EXPECT_FALSE(fs::exists(dir.path() / "prog/Zip")) << "the survey restore's work folder is cleaned too";
}

TEST_F(WorkFiles, OneTimeCleanUpOfAllFolders) {
    for (const char* f : {"root/0001", "root/0003"}) {
        writeFile(dir.path() / f / "w.csv", "work");
        KELMAR::RecordWorkFile(dir.file(f) + "/w.csv");
        writeFile(dir.path() / f / "mine.csv", "user");
    }
    writeFile(fs::path(KELMAR::RunWorkFolder("TMP")) / "t.txt", "tmp");
    KELMAR::CleanAllFileFoldersOnce();
    EXPECT_FALSE(fs::exists(dir.path() / "root/0001/w.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "root/0003/w.csv"));
    EXPECT_TRUE(fs::exists(dir.path() / "root/0003/mine.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "prog/TMP"));
    EXPECT_EQ(QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "Data", dir.file("root/QvSystem.ini")), "20220818");
    writeFile(dir.path() / "root/0001/w2.csv", "work");
    KELMAR::RecordWorkFile(dir.file("root/0001") + "/w2.csv");
    KELMAR::CleanAllFileFoldersOnce();  // stamped: nothing happens
    EXPECT_TRUE(fs::exists(dir.path() / "root/0001/w2.csv"));
}

TEST_F(WorkFiles, PrepareWorkFolder) {
    const fs::path own = KELMAR::RunWorkFolder("TMP");
    EXPECT_FALSE(fs::exists(dir.path() / "prog/TMP")) << "its path alone makes nothing";
    EXPECT_TRUE(KELMAR::PrepareWorkFolder(""));
    EXPECT_EQ(fs::status(dir.path() / "prog/TMP").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(own.parent_path(), dir.path() / "prog/TMP");
    EXPECT_TRUE(fs::is_directory(own));
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::owner_all);
    writeFile(own / "a.txt", "a");
    writeFile(own / "sub/b.txt", "b");
    EXPECT_TRUE(KELMAR::PrepareWorkFolder(""));
    EXPECT_TRUE(fs::is_empty(own));
    writeFile(dir.path() / "afile", "x");
    EXPECT_FALSE(KELMAR::PrepareWorkFolder(dir.file("afile/work")));
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt, "作業フォルダ[" + dir.file("afile/work") + "]が作成できないので作業を続行できません。");
    EXPECT_EQ(boxes->shown[0].style, forms::vbCritical);
}

namespace {

// Another program of the user started from the same program folder (a second window of it, or a
// tool of the suite): a process of its own that stages a case in its work folders and waits until
// it is told to end, or is killed as a crash would end it.
class OtherRun {
public:
    OtherRun() {
        int ready[2], told[2];
        if (::pipe(ready) != 0 || ::pipe(told) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(told[1]);
            const std::string tmp = KELMAR::RunWorkFolder("TMP"), zip = KELMAR::RunWorkFolder("ZIP");
            const bool staged = KELMAR::PrepareWorkFolder("") && KELMAR::MakeEmptyWorkFolder(zip) &&
                                shell::writeFileSafely(tmp + "/SO_T01.TXT", "the other's cases") &&
                                shell::writeFileSafely(zip + "/SO_T01.zip", "the other's archive");
            const std::string said = staged ? tmp + "\n" + zip + "\n" : std::string("\n");
            if (::write(ready[1], said.data(), said.size()) < 0) ::_exit(2);
            char c;
            while (::read(told[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(told[0]);
        told_ = told[1];
        std::string heard;
        char buf[512];
        for (ssize_t n; (n = ::read(ready[0], buf, sizeof buf)) > 0;) {
            heard.append(buf, static_cast<std::size_t>(n));
            if (std::count(heard.begin(), heard.end(), '\n') >= 2 || heard == "\n") break;
        }
        ::close(ready[0]);
        std::istringstream lines(heard);
        std::getline(lines, tmp);
        std::getline(lines, zip);
    }
    ~OtherRun() { end(false); }
    OtherRun(const OtherRun&) = delete;
    OtherRun& operator=(const OtherRun&) = delete;
    // Ends it: by SIGKILL (nothing of it cleaned), or as told.
    void end(bool killed) {
        if (pid_ <= 0) return;
        if (killed) ::kill(pid_, SIGKILL);
        if (told_ >= 0) ::close(told_);
        told_ = -1;
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = 0;
    }
    std::string tmp, zip;  // its own folders in TMP and ZIP; empty when it could not stage

private:
    pid_t pid_ = -1;
    int told_ = -1;
};

}  // namespace

// Two programs of the user share the program folder's TMP and ZIP: each stages in a folder of its
// own there, and nothing one prepares, empties or cleans, nor its start, takes or removes a file of
// the other's while that one runs; once it is gone (killed), the next start clears what it left,
// and the shared folders when nothing else is in them.
TEST_F(WorkFiles, TwoProgramsSharingTheWorkFoldersNeverTakeEachOthersFiles) {
    // A run on another computer sharing the program folder: whether it runs cannot be seen here.
    const fs::path elsewhere = dir.path() / "prog/TMP/.~run.0badc0de-4242-abcdef.tmp";
    writeFile(elsewhere / "SO_H1.TXT", "another computer's cases");
    OtherRun other;
    ASSERT_FALSE(other.tmp.empty()) << "the other program staged nothing";
    const fs::path otherTmp = other.tmp, otherZip = other.zip;
    EXPECT_EQ(otherTmp.parent_path(), dir.path() / "prog/TMP");
    EXPECT_EQ(otherZip.parent_path(), dir.path() / "prog/ZIP");
    auto othersStand = [&] {
        EXPECT_EQ(readFile(otherTmp / "SO_T01.TXT"), "the other's cases");
        EXPECT_EQ(readFile(otherZip / "SO_T01.zip"), "the other's archive");
        EXPECT_EQ(readFile(elsewhere / "SO_H1.TXT"), "another computer's cases");
    };

    const std::string tmp = KELMAR::RunWorkFolder("TMP"), zip = KELMAR::RunWorkFolder("ZIP");
    EXPECT_NE(tmp, other.tmp);
    EXPECT_NE(zip, other.zip);
    EXPECT_EQ(KELMAR::RunWorkFolder("TMP"), tmp) << "one folder for the whole run";
    ASSERT_TRUE(KELMAR::PrepareWorkFolder(""));
    ASSERT_TRUE(KELMAR::MakeEmptyWorkFolder(zip));
    writeFile(fs::path(tmp) / "SO_T01.TXT", "this run's cases");
    writeFile(fs::path(zip) / "SO_T01.zip", "this run's archive");
    othersStand();

    // What is not this run's own is never emptied, by its path in any spelling.
    for (const std::string& f : {other.tmp, other.zip, other.tmp + "/", dir.file("prog/TMP"), dir.file("prog/ZIP/"),
                                 dir.file("prog/TMP/../ZIP"), elsewhere.string()}) {
        SCOPED_TRACE(f);
        EXPECT_FALSE(KELMAR::MakeEmptyWorkFolder(f));
    }
    EXPECT_FALSE(KELMAR::PrepareWorkFolder(other.tmp));
    othersStand();

    // This run's cleaning and a start while the other runs: only this run's files go.
    EXPECT_TRUE(KELMAR::CleanWorkFiles("", true));
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_FALSE(fs::exists(zip));
    othersStand();
    KELMAR::RemoveStaleTemporaries();
    KELMAR::RemoveLeftWorkFolders();
    othersStand();
    ASSERT_TRUE(KELMAR::PrepareWorkFolder(""));
    EXPECT_TRUE(fs::is_directory(tmp)) << "made again, the same for the whole run";

    // The other killed before it cleaned: the next start takes what it left, never the other
    // computer's, and an older version's file left loose in ZIP.
    writeFile(dir.path() / "prog/ZIP/PTF.csv", "an older version's work file");
    other.end(true);
    KELMAR::RemoveStaleTemporaries();
    KELMAR::RemoveLeftWorkFolders();
    EXPECT_FALSE(fs::exists(otherTmp));
    EXPECT_FALSE(fs::exists(otherZip));
    EXPECT_FALSE(fs::exists(dir.path() / "prog/ZIP")) << "nothing else was in it";
    EXPECT_EQ(readFile(elsewhere / "SO_H1.TXT"), "another computer's cases");
    fs::remove_all(elsewhere);
    KELMAR::RemoveLeftWorkFolders();
    EXPECT_FALSE(fs::exists(dir.path() / "prog/TMP"));
}

TEST_F(WorkFiles, CopyWithConfirmation) {
    writeFile(dir.path() / "s.mdb", "new");
    writeFile(dir.path() / "t.mdb", "old");
    EXPECT_TRUE(T_sisan::CopyFileChecked(dir.file("s.mdb"), dir.file("t.mdb"), false));
    EXPECT_EQ(readFile(dir.path() / "t.mdb"), "new");
    EXPECT_TRUE(boxes->shown.empty());
    writeFile(dir.path() / "t.mdb", "old");
    boxes->answers = {forms::vbNo};
    EXPECT_FALSE(T_sisan::CopyFileChecked(dir.file("s.mdb"), dir.file("t.mdb"), true));
    EXPECT_EQ(readFile(dir.path() / "t.mdb"), "old");
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[0].title, "複写確認");
    EXPECT_EQ(boxes->shown[1].prompt, " 処理は中断します。");
    EXPECT_EQ(boxes->shown[1].title, "複写中止");
    boxes->answers = {forms::vbYes};
    EXPECT_TRUE(T_sisan::CopyFileChecked(dir.file("s.mdb"), dir.file("t.mdb"), true));
    EXPECT_EQ(readFile(dir.path() / "t.mdb"), "new");
}

TEST_F(WorkFiles, ACopyCutShortByAFullDiskLeavesTheTargetAsItWas) {
    writeFile(dir.path() / "s.ptf", std::string(64 * 1024, 'x'));
    writeFile(dir.path() / "t.ptf", "the copy of last week");
    {
        testing_support::DiskFull full(16 * 1024);
        EXPECT_FALSE(T_sisan::CopyFileChecked(dir.file("s.ptf"), dir.file("t.ptf"), false));
    }
    EXPECT_EQ(readFile(dir.path() / "t.ptf"), "the copy of last week");
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].prompt, "ディスクの空き容量不足が発生しました。");
    EXPECT_EQ(boxes->shown[0].title, "複写エラー");
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_TRUE(e.path().filename() == "s.ptf" || e.path().filename() == "t.ptf") << "a left-over " << e.path();
}

TEST_F(WorkFiles, ACopyToAPathThatCannotBeReachedAsksToTryAgain) {
    writeFile(dir.path() / "s.ptf", "data");
    writeFile(dir.path() / "plain", "a file, not a folder");
    boxes->answers = {forms::vbYes, forms::vbNo, forms::vbOK};
    EXPECT_FALSE(T_sisan::CopyFileChecked(dir.file("s.ptf"), dir.file("plain/t.ptf"), true));
    ASSERT_EQ(boxes->shown.size(), 3u);
    EXPECT_EQ(boxes->shown[0].prompt, "パスが見つかりません。 継続しますか？");
    EXPECT_EQ(boxes->shown[0].title, "複写エラー");
    EXPECT_EQ(boxes->shown[1].prompt, "パスが見つかりません。 継続しますか？");
    EXPECT_EQ(boxes->shown[2].prompt, " 正常に複写できませんでした。");
}

// What stands at the source's name but is no file (a folder holding a file, a link to nothing: the
// data folder is written by others too) is not copied, said in words naming it, never as an error
// number, and neither it nor the file at the target changes.
TEST_F(WorkFiles, ASourceThatIsAFolderOrALinkToNothingIsSaidInWordsAndNothingChanges) {
    const std::vector<std::pair<const char*, std::function<void()>>> sources = {
        {"a folder holding a file", [&] { writeFile(dir.path() / "s.ptf" / "inside.txt", "kept"); }},
        {"a link to nothing", [&] { fs::create_symlink(dir.path() / "gone.ptf", dir.path() / "s.ptf"); }},
    };
    for (const auto& [what, make] : sources) {
        SCOPED_TRACE(what);
        std::error_code ec;
        fs::remove_all(dir.path() / "s.ptf", ec);
        make();
        writeFile(dir.path() / "t.ptf", "the copy of last week");
        boxes->shown.clear();
        boxes->answers = {forms::vbYes, forms::vbNo, forms::vbOK};
        EXPECT_NE(T_sisan::CopyFileAsked(dir.file("s.ptf"), dir.file("t.ptf"), true), T_sisan::CopyOutcome::Copied);
        EXPECT_EQ(readFile(dir.path() / "t.ptf"), "the copy of last week");
        if (fs::is_directory(dir.path() / "s.ptf")) EXPECT_EQ(readFile(dir.path() / "s.ptf" / "inside.txt"), "kept");
        ASSERT_FALSE(boxes->shown.empty());
        bool named = false;
        for (const auto& b : boxes->shown) {
            EXPECT_EQ(b.prompt.find("番号"), std::string::npos) << b.prompt;
            if (b.prompt.find(dir.file("s.ptf")) != std::string::npos) named = true;
        }
        EXPECT_TRUE(named) << boxes->shown.back().prompt;
    }
}

// A copy over a file of the same name takes its place whole and read back, or leaves it byte for
// byte with nothing beside it and says so, whichever step of the copy fails.
TEST_F(WorkFiles, ACopyOverAFileStandsWholeOrLeavesItAsItWas) {
    writeFile(dir.path() / "s.ptf", std::string(70000, 'n'));
    auto state = [&] {
        shell::recoverReplacements(dir.str());  // the next start
        std::set<std::string> entries;
        for (const auto& e : fs::directory_iterator(dir.path())) entries.insert(e.path().filename().string());
        std::string names;
        for (const auto& n : entries) names += " " + n;
        const std::string now = readFile(dir.path() / "t.ptf");
        const bool said = !boxes->shown.empty() && boxes->shown.back().title == "複写エラー";
        if (now == "the copy of last week") return std::string(said ? "old, said" : "old") + names;
        if (now == std::string(70000, 'n')) return std::string(boxes->shown.empty() ? "new" : "new, said") + names;
        return "mixed" + names;
    };
    const auto refused = testing_support::RefuseEachStep(
        [&] {
            writeFile(dir.path() / "t.ptf", "the copy of last week");
            boxes->shown.clear();
            boxes->answers = {forms::vbNo};  // not tried again
        },
        [&] { T_sisan::CopyFileChecked(dir.file("s.ptf"), dir.file("t.ptf"), false); }, state, "old, said s.ptf t.ptf",
        "new s.ptf t.ptf", [&](const std::string& p) { return p.find("s.ptf") == std::string::npos; });
    EXPECT_GT(refused.steps, 3) << "the copy goes through the routine: written, read back, put in place";
    EXPECT_TRUE(refused.otherwise.empty()) << ::testing::PrintToString(refused.otherwise);
}

namespace {

// A pid that ran on this computer and is gone.
long deadPid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A run folder's name as a run of this computer with that pid would make it.
std::string runNameOf(long pid) {
    std::string name = shell::newTemporaryName("run");  // .~run.<computer>-<pid>-<tag>.tmp
    const std::size_t dash = name.find('-'), next = name.find('-', dash + 1);
    return name.substr(0, dash + 1) + std::to_string(pid) + name.substr(next);
}

}  // namespace

// What is planted in the work folders, or reached through them, is no run's of this user's: a
// link in TMP's place or a run's, and another user's folder under this computer's name, are not
// followed or removed by a start or a cleaning; only the program folder's own TMP is cleared.
TEST_F(WorkFiles, CleaningNeverFollowsALinkNorTakesAnotherUsersRunFolder) {
    const fs::path outside = dir.path() / "documents", outsideToo = dir.path() / "photos";
    writeFile(outside / "見積.TXT", "the user's own document");
    writeFile(outsideToo / "PTF.csv", "another document");
    fs::create_directories(dir.path() / "prog/ZIP");
    fs::create_directory_symlink(outside, dir.path() / "prog/TMP");
    fs::create_directory_symlink(outsideToo, dir.path() / "prog/ZIP" / runNameOf(deadPid()));
    // Another user's run of this computer, gone, and their file left loose: theirs to clear.
    const fs::path theirs = dir.path() / "prog/ZIP" / runNameOf(deadPid());
    writeFile(theirs / "SO_H1.TXT", "another user's cases");
    writeFile(dir.path() / "prog/ZIP/SO_H2.TXT", "another user's loose file");
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((theirs / "SO_H1.TXT").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown((dir.path() / "prog/ZIP/SO_H2.TXT").c_str(), 65534, 65534), 0);
    auto nothingOutsideGone = [&] {
        EXPECT_EQ(readFile(outside / "見積.TXT"), "the user's own document");
        EXPECT_EQ(readFile(outsideToo / "PTF.csv"), "another document");
        EXPECT_EQ(readFile(theirs / "SO_H1.TXT"), "another user's cases");
        EXPECT_EQ(readFile(dir.path() / "prog/ZIP/SO_H2.TXT"), "another user's loose file");
    };
    // Through the user's own link (TMP on a larger disk) the runs' folders are the runs' still: a
    // gone run's goes, a live one's is never emptied.
    const fs::path gone = outside / runNameOf(deadPid());
    writeFile(gone / "SO_T01.TXT", "a killed run's cases");
    OtherRun other;
    ASSERT_FALSE(other.tmp.empty());
    EXPECT_FALSE(KELMAR::MakeEmptyWorkFolder(other.tmp));
    EXPECT_FALSE(KELMAR::PrepareWorkFolder(other.tmp));
    KELMAR::RemoveStaleTemporaries();
    KELMAR::RemoveLeftWorkFolders();
    nothingOutsideGone();
    EXPECT_FALSE(fs::exists(gone));
    EXPECT_EQ(readFile(fs::path(other.tmp) / "SO_T01.TXT"), "the other's cases");
    ASSERT_TRUE(KELMAR::PrepareWorkFolder(""));
    EXPECT_TRUE(KELMAR::CleanWorkFiles("", true));
    nothingOutsideGone();
    EXPECT_FALSE(fs::exists(KELMAR::RunWorkFolder("TMP"))) << "this run's own goes through the link as well";
    EXPECT_EQ(readFile(fs::path(other.tmp) / "SO_T01.TXT"), "the other's cases");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "prog/TMP"));
}

// A run killed long ago whose process number now belongs to another live process (a shell, a
// second program) left its folder: the start clears it, as it clears a gone run's, while the live
// run's own folder stays, and so do those of another computer of the same name.
TEST_F(WorkFiles, ARunFolderIsJudgedByWhichProcessAndComputerMadeIt) {
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t live = ::fork();
    if (live == 0) {
        ::close(told[1]);
        char c;
        while (::read(told[0], &c, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(told[0]);
    // The folder's name as that run made it: this computer, the process number, and which
    // process of that number it was (one that started at the boot's first tick).
    const std::string own = shell::newTemporaryName("run");
    const std::string tag = own.substr(own.find('.', 2) + 1, 8);
    const std::string machine = readFile("/etc/machine-id").substr(0, 8), boot = readFile("/proc/sys/kernel/random/boot_id").substr(0, 8);
    auto runName = [&](const std::string& computer, long pid) {
        return ".~run_" + computer + boot + "x1." + tag + "-" + std::to_string(pid) + "-abcdef.tmp";
    };
    const fs::path left = dir.path() / "prog/TMP" / runName(machine, live);
    writeFile(left / "SO_H1.TXT", "a killed run's cases");
    // Another computer of the same name (both left as the system named them) runs from the shared
    // program folder: its run, of a number that runs here or not, is not this computer's to judge.
    const std::string otherComputer = machine == "00000000" ? "11111111" : "00000000";
    const fs::path elsewhere = dir.path() / "prog/ZIP" / runName(otherComputer, deadPid()),
                   elsewhereToo = dir.path() / "prog/ZIP" / runName(otherComputer, ::getpid());
    writeFile(elsewhere / "SO_H1.zip", "another computer's archive");
    writeFile(elsewhereToo / "SO_H2.zip", "another computer's archive");
    OtherRun other;
    ASSERT_FALSE(other.tmp.empty());
    KELMAR::RemoveStaleTemporaries();
    KELMAR::RemoveLeftWorkFolders();
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(readFile(fs::path(other.tmp) / "SO_T01.TXT"), "the other's cases");
    EXPECT_FALSE(KELMAR::MakeEmptyWorkFolder(elsewhereToo.string()));
    EXPECT_TRUE(KELMAR::CleanWorkFiles("", true));
    EXPECT_EQ(readFile(elsewhere / "SO_H1.zip"), "another computer's archive");
    EXPECT_EQ(readFile(elsewhereToo / "SO_H2.zip"), "another computer's archive");
    other.end(false);  // it holds the pipe's end as well
    ::close(told[1]);
    int status = 0;
    ::waitpid(live, &status, 0);
}

// An older version on another computer sharing the program folder stages its files loose in TMP
// and ZIP: whether it runs cannot be seen, so a run's cleaning never takes them; only a start that
// is the only run does (as an older version's left files).
TEST_F(WorkFiles, ARunsCleaningLeavesAnOlderVersionsStagingLooseInTheSharedFolder) {
    writeFile(dir.path() / "prog/TMP/SO_H1.TXT", "an older version's cases, being exported");
    writeFile(dir.path() / "prog/Zip/SO_H1.zip", "an older version's archive, being written");
    const std::string tmp = KELMAR::RunWorkFolder("TMP");
    ASSERT_TRUE(KELMAR::PrepareWorkFolder(""));
    writeFile(fs::path(tmp) / "SO_T01.TXT", "this run's cases");
    EXPECT_TRUE(KELMAR::CleanWorkFiles("", true));
    EXPECT_FALSE(fs::exists(tmp));
    EXPECT_EQ(readFile(dir.path() / "prog/TMP/SO_H1.TXT"), "an older version's cases, being exported");
    EXPECT_EQ(readFile(dir.path() / "prog/Zip/SO_H1.zip"), "an older version's archive, being written");
    KELMAR::RemoveLeftWorkFolders();
    EXPECT_FALSE(fs::exists(dir.path() / "prog/TMP"));
    EXPECT_FALSE(fs::exists(dir.path() / "prog/Zip"));
}
