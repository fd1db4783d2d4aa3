#include "platform/shell/files.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <set>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

namespace {

TEST(FileNameFor, UserTextsBecomeSafeNames) {
    struct Case { const char* text; const char* ext; const char* name; };
    const Case cases[] = {
        {"中央-1", ".pdf", "中央-1.pdf"},
        {"東京都 千代田区", "", "東京都 千代田区"},
        {"a/b\\c", ".csv", "a_b_c.csv"},
        {"..", ".pdf", "_.pdf"},
        {"../../etc/passwd", "", "_._etc_passwd"},
        {".hidden", "", "hidden"},
        {"a..b...c", ".txt", "a.b.c.txt"},
        {"name. . ", ".pdf", "name.pdf"},
        {"tab\there\nline\x7f", "", "tab_here_line_"},
        {"q?<>:\"|*", "", "q_______"},
        {"CON", ".txt", "_CON.txt"},
        {"lpt1.x", "", "_lpt1.x"},
        {"COM10", "", "COM10"},
        {"", ".pdf", "_.pdf"},
        {"\xff\xfe", "", "__"},  // bytes that are no UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(shell::fileNameFor(c.text, c.ext), c.name) << c.text;
}

TEST(FileNameFor, LongTextsFitTheFileSystemAndStayInTheFolder) {
    testing_support::TempDir dir;
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "標準地";  // 1,800 bytes
    const std::string texts[] = {longText, std::string(300, 'a') + "/../x", "../" + longText, "a/../../b"};
    for (const auto& t : texts) {
        std::string path = shell::pathInFolder(dir.str(), t, ".pdf");
        std::filesystem::path p(path);
        EXPECT_EQ(p.parent_path(), dir.path()) << t;
        std::string name = p.filename().string();
        EXPECT_LE(name.size(), 255u);
        EXPECT_EQ(name.substr(name.size() - 4), ".pdf");
        // Cut between characters: the name is still whole UTF-8 (each kanji is three bytes).
        if (t == longText) {
            EXPECT_EQ((name.size() - 4) % 3, 0u);
        }
        int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        EXPECT_GE(fd, 0) << name;
        if (fd >= 0) ::close(fd);
    }
    // The extension is kept whole even when the folder takes short names only through it.
    EXPECT_EQ(shell::fileNameFor(std::string(400, 'x'), ".pdf").size(), 255u);
}

}  // namespace

// One file per land of a print run: numbers that make one name ("A/1" and "A_1", "." and "_") get
// different files, each inside the folder; a land asked for again keeps its file.
TEST(FileNameFor, DifferentLandsOfOneRunNeverShareAFile) {
    shell::DistinctFileNames names("/out/", "の評価書.pdf");
    const char* lands[] = {"A/1", "A_1", "A／1", "A\x01", "A_", ".", "_", "__", "A\\1", "A:1", "A_1 (2)"};
    std::set<std::string> paths;
    for (const char* land : lands) {
        const std::string path = names.pathFor(land);
        EXPECT_EQ(path.rfind("/out/", 0), 0u) << path;
        EXPECT_EQ(path.find('/', 5), std::string::npos) << path;
        EXPECT_TRUE(paths.insert(path).second) << land << " shares " << path;
    }
    EXPECT_EQ(names.pathFor("A/1"), "/out/A_1の評価書.pdf");
    EXPECT_EQ(names.pathFor("A_1"), "/out/A_1 (2)の評価書.pdf");
    EXPECT_EQ(names.pathFor("A/1"), "/out/A_1の評価書.pdf");
}
