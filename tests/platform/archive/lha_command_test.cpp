// The archiver command lines that the backup and restore screens send, run in process.
#include "platform/archive/archive.h"
#include "support/disk_full.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/text/cp932.h"

using namespace archives;
using testing_support::TempDir;
using testing_support::readFile;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

std::string q(const fs::path& p) { return "\"" + p.string() + "\""; }

void writeWork(const fs::path& work) {
    writeFile(work / "SO_MAP.txt", "\"H20\",2\r\n");
    writeFile(work / "東京-12_SOT01位.bmp", std::string(30000, 'B') + "end");
    writeFile(work / "東京-12_SOT01地.jpg", std::string(20000, 'J'));
    writeFile(work / "sub" / "inner.csv", "a,b\r\n");
}

}  // namespace

TEST(LhaCommands, BackupPackListAndFlatExtractRoundTrip) {
    TempDir dir;
    const fs::path work = dir.path() / "TMP";
    writeWork(work);
    std::string out;
    // The packing line of the drawing and case backups: the archive lies in the folder it packs.
    const std::string pack = "a -n1 -d1 " + q(work / "Qv_SO_MAPT01_Bk.lzh") + " " + q(work / "*.*");
    ASSERT_EQ(Unlha(pack, out, 255), 0) << out;
    EXPECT_LT(out.size(), 255u);

    std::string listing;
    ASSERT_EQ(Unlha("l " + q(work / "Qv_SO_MAPT01_Bk.lzh"), listing), 0);
    EXPECT_NE(listing.find("sub/inner.csv"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("Qv_SO_MAPT01_Bk"), std::string::npos) << "packed into itself";
    EXPECT_EQ(list((work / "Qv_SO_MAPT01_Bk.lzh").string()).size(), 4u);

    // The restore lines: "e" writes every entry into the folder itself; the archive is named in
    // another letter case than on disk.
    const fs::path target = dir.path() / "restore";
    fs::create_directories(target);
    fs::copy_file(work / "Qv_SO_MAPT01_Bk.lzh", target / "Qv_SO_MAPT01_Bk.lzh");
    struct Line {
        const char* text;
    } lines[] = {
        {"e -+ -n1 -a1 -x0 -c1 -f0 -jp1 -jyo1 {a} {t}/ *.*"},
        {"e -+ -n1 -a1 -x0 -c1 -f0 -jp1 {a} {t}/ *.*"},
    };
    for (const auto& l : lines) {
        SCOPED_TRACE(l.text);
        std::string cmd = l.text;
        cmd.replace(cmd.find("{a}"), 3, q(target / "Qv_SO_MAPT01_Bk.LZH"));
        cmd.replace(cmd.find("{t}"), 3, "\"" + target.string());
        cmd.replace(cmd.find("/ "), 2, "/\" ");
        ASSERT_EQ(Unlha(cmd, out, 2048), 0) << out;
        EXPECT_EQ(readFile(target / "東京-12_SOT01位.bmp"), readFile(work / "東京-12_SOT01位.bmp"));
        EXPECT_EQ(readFile(target / "東京-12_SOT01地.jpg"), readFile(work / "東京-12_SOT01地.jpg"));
        EXPECT_EQ(readFile(target / "SO_MAP.txt"), readFile(work / "SO_MAP.txt"));
        EXPECT_EQ(readFile(target / "inner.csv"), "a,b\r\n");  // flat
        EXPECT_FALSE(fs::exists(target / "sub"));
        fs::remove(target / "inner.csv");
    }
    // Backslashes as the screens' paths may carry them.
    std::string back = "x " + q(target / "Qv_SO_MAPT01_Bk.lzh") + " \"" + (dir.path() / "tree").string() + "\\\"";
    ASSERT_EQ(Unlha(back, out), 0) << out;
    EXPECT_EQ(readFile(dir.path() / "tree" / "sub" / "inner.csv"), "a,b\r\n");
}

// The packing report in the backup's 255-byte buffer: whole lines only, the count of what was
// stored last, and a line for the ones left out - never a line cut to "格納：".
TEST(LhaCommands, AReportLongerThanItsBufferKeepsWholeLinesAndTheCount) {
    TempDir dir;
    const fs::path work = dir.path() / "SOUZO";
    for (int i = 1; i <= 17; ++i) writeFile(work / ("SO_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".MDB"), "x");
    std::string out;
    ASSERT_EQ(Unlha("a -n1 -d1 " + q(dir.path() / "Merovin_Bk.lzh") + " " + q(work / "*.*"), out, 255), 0) << out;
    EXPECT_LE(text::sjisLength(out), 254u);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out.substr(out.size() - 2), "\r\n");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < out.size();) {
        const std::size_t end = out.find("\r\n", at);
        lines.push_back(out.substr(at, end - at));
        at = end + 2;
    }
    EXPECT_EQ(lines.back(), "17 個のファイルを格納しました。");
    std::size_t stored = 0;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("格納：SO_", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i].size(), std::string("格納：SO_01.MDB").size()) << lines[i];
        ++stored;
    }
    EXPECT_EQ(lines[lines.size() - 2], "（ほか " + std::to_string(17 - stored) + " 行）");
    // A report that fits is left whole.
    ASSERT_EQ(Unlha("a -n1 -d1 " + q(dir.path() / "whole.lzh") + " " + q(work / "*.*"), out, 2048), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 18);
}

TEST(LhaCommands, PatternListsWithoutSubFoldersAndAddingToAnArchive) {
    TempDir dir;
    const fs::path data = dir.path() / "data";
    writeWork(data);
    writeFile(data / "SO_01.MDB", "db");
    std::string out;
    // Whole-set backup with images left out: one pattern per extension found.
    const std::string arc = (data / "Merovin_Bk.lzh").string();
    ASSERT_EQ(Unlha("a -d1 \"" + arc + "\" " + q(data / "*.txt") + " " + q(data / "*.mdb"), out), 0) << out;
    std::vector<std::string> names;
    for (const auto& e : list(arc)) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"SO_MAP.txt", "SO_01.MDB"}));
    // "a" onto an existing archive keeps what it holds and replaces entries of the same name.
    writeFile(data / "SO_MAP.txt", "new");
    ASSERT_EQ(Unlha("a " + q(arc) + " " + q(data / "*.jpg") + " " + q(data / "SO_MAP.txt"), out), 0) << out;
    auto r = extract(arc, dir.file("check"));
    EXPECT_EQ(r.extracted.size(), 3u);
    EXPECT_EQ(readFile(dir.path() / "check" / "SO_MAP.txt"), "new");
    EXPECT_FALSE(fs::exists(dir.path() / "check" / "sub")) << "no sub-folders without -d1";
}

TEST(LhaCommands, FailuresAnswerNonZeroWithAText) {
    TempDir dir;
    writeFile(dir.file("bad.lzh"), "this is no archive");
    struct Case {
        std::string line;
        int rc;
    } cases[] = {
        {"", kLhaCommandError},
        {"z " + dir.file("bad.lzh"), kLhaCommandError},
        {"a " + dir.file("new.lzh") + " " + dir.file("nothing*.xyz"), kLhaNoFiles},
        {"e " + dir.file("bad.lzh") + " " + dir.str() + "/out/ *.*", kLhaArchiveError},
        {"e " + dir.file("missing.lzh") + " " + dir.str() + "/out/ *.*", kLhaArchiveError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string out;
        EXPECT_EQ(Unlha(c.line, out), c.rc);
        EXPECT_FALSE(out.empty());
    }
    EXPECT_FALSE(fs::exists(dir.file("new.lzh")));
    // A damaged archive writes nothing into the folder.
    EXPECT_TRUE(!fs::exists(dir.path() / "out") || fs::is_empty(dir.path() / "out"));
}

// A packing the window stops (its poll answers false) writes no archive and answers kLhaStopped; one
// whose archive does not fit on the disk answers kLhaDiskFull, as an extraction does, so the window
// can say which it was.
TEST(LhaCommands, APackingStoppedOrOnAFullDiskWritesNothingAndSaysWhich) {
    TempDir dir;
    const fs::path work = dir.path() / "TMP";
    writeWork(work);
    const fs::path archive = dir.path() / "out" / "set.lzh";
    fs::create_directories(archive.parent_path());
    const std::string pack = "a -n1 -d1 " + q(archive) + " " + q(work / "*.*");
    std::string out;
    int polls = 0;
    {
        PackingPoll poll([&] { return ++polls < 3; });
        EXPECT_EQ(Unlha(pack, out, 255), kLhaStopped) << out;
    }
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(fs::exists(archive));
    {
        testing_support::DiskFull full(200);
        EXPECT_EQ(Unlha(pack, out, 255), kLhaDiskFull) << out;
    }
    EXPECT_FALSE(fs::exists(archive));
    // Without a poll, or with one that lets it go on, it packs.
    {
        PackingPoll poll([] { return true; });
        ASSERT_EQ(Unlha(pack, out, 255), 0) << out;
    }
    EXPECT_EQ(list(archive.string()).size(), 4u);
}
