#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "platform/shell/file_faults.h"

#include "support/temp_dir.h"
#include "platform/shell/replacement.h"
#include "support/replace_faults.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

#include <cerrno>
#include <cstdlib>

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
namespace fs = std::filesystem;

namespace {

TEST(PathTexts, Table) {
    using namespace mdlFileOperaiotn;
    EXPECT_EQ(QvGlobal::AddPathSeparator("/data"), "/data/");
    EXPECT_EQ(QvGlobal::AddPathSeparator("/data/"), "/data/");
    EXPECT_EQ(QvGlobal::AddPathSeparator("/data/  "), "/data/  ");
    EXPECT_EQ(QvGlobal::AddPathSeparator(""), "/");
    EXPECT_EQ(EnsureTrailingSeparator("/data/  "), "/data/  /");
    EXPECT_EQ(EnsureTrailingSeparator(""), "/");
    EXPECT_EQ(GetFolderPart("/a/b.txt"), "/a");
    EXPECT_EQ(GetFolderPart("b.txt"), "");
    EXPECT_EQ(GetFileNamePart("/a/"), "");
    EXPECT_EQ(GetFileNamePart("b.txt"), "b.txt");
    EXPECT_EQ(GetLastPathPart("b.txt"), "");
    EXPECT_EQ(QvGlobal::GetLastPathPart("/a/b.txt"), "b.txt");
    EXPECT_EQ(GetExtensionPart("x.tar.gz"), "gz");
    EXPECT_EQ(QvGlobal::GetExtension("/a.b/file"), "");
    EXPECT_EQ(QvGlobal::GetExtension("/dir/x.MDB"), "MDB");
    EXPECT_EQ(QvGlobal::GetExtension("noext"), "");
    EXPECT_EQ(QvGlobal::RemoveExtension("/a.b/file"), "/a");
    EXPECT_EQ(KELMAR::RemoveExtension("/d/x.MDB"), "/d/x");
    EXPECT_EQ(mdlFileOperaiotn::RemoveExtension("plain"), "plain");
    EXPECT_EQ(AnsiByteLength("ｱア1"), 4);
    EXPECT_EQ(GetDriveRoot(""), "");
    EXPECT_FALSE(GetDriveRoot("/").empty());
}

TEST(Folders, CreateAndTest) {
    TempDir t;
    std::string p = t.file("a/b/c/");
    writeFile(t.file("a/.keep"), "");
    EXPECT_TRUE(mdlFileOperaiotn::MakeFolderPath(p));
    EXPECT_EQ(p, t.file("a/b/c"));
    EXPECT_TRUE(QvGlobal::FolderExists(p));
    EXPECT_TRUE(QvGlobal::CreateFolderPath(t.file("x y/-z")));
    writeFile(t.file("file"), "1");
    EXPECT_FALSE(QvGlobal::CreateFolderPath(t.file("file")));
    EXPECT_FALSE(mdlFileOperaiotn::IsFile(t.file("missing")));
    EXPECT_TRUE(mdlFileOperaiotn::IsFile(t.file("file")));
    EXPECT_FALSE(mdlFileOperaiotn::HasSubfolders(t.file("a/b/c")));
    EXPECT_TRUE(mdlFileOperaiotn::HasSubfolders(t.file("a")));
}

// Only a name where nothing stands is no file: a folder or a link to nothing in a file's place is something to open (and be told about), never a file to make anew
// or to read as empty.
TEST(Folders, FileExistsIsFalseOnlyWhereNothingStands) {
    TempDir t;
    writeFile(t.file("SO_02.MDB"), "1");
    fs::create_directories(t.file("SO_15.MDB"));
    fs::create_symlink(t.file("gone"), t.file("SO_16.MDB"));
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {t.file("SO_02.MDB"), true},
        {t.file("so_02.mdb"), true},  // another letter case
        {t.file("SO_15.MDB"), true},  // a folder in the file's place
        {t.file("so_15.mdb"), true},
        {t.file("SO_16.MDB"), true},  // a link to nothing
        {t.file("SO_17.MDB"), false},
        {t.file("SO_02.MDB/x"), false},  // under a file
        {t.file("nowhere/SO_02.MDB"), false},
        {t.file("a/"), false},  // a name that only a folder can have
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(QvGlobal::FileExists(c.path), c.exists) << c.path;
    // What deletes the file leaves a folder at its name standing, and says it did not delete.
    EXPECT_FALSE(mdlFileOperaiotn::DeleteFileIfExists(t.file("SO_15.MDB")));
    EXPECT_TRUE(fs::is_directory(t.file("SO_15.MDB")));
    EXPECT_TRUE(mdlFileOperaiotn::DeleteFileIfExists(t.file("SO_17.MDB")));
}

namespace {

// While it lives, the trash is the one under `home` (XDG_DATA_HOME), as it was afterwards.
class TrashIn {
public:
    explicit TrashIn(const std::string& home) {
        if (const char* v = std::getenv("XDG_DATA_HOME")) saved_ = v;
        had_ = std::getenv("XDG_DATA_HOME") != nullptr;
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    }
    ~TrashIn() {
        if (had_) ::setenv("XDG_DATA_HOME", saved_.c_str(), 1);
        else ::unsetenv("XDG_DATA_HOME");
    }

private:
    std::string saved_;
    bool had_ = false;
};

}  // namespace

TEST(FileOps, ReplaceFolderSendsOldTargetToTrash) {
    TempDir t;
    TrashIn trash(t.file("data"));
    writeFile(t.file("SO_HJN.MDB"), "new");
    writeFile(t.file("bak/SO_HJN.MDB"), "old");
    EXPECT_FALSE(KELMAR::ReplaceFolder(t.file("SO_HJN.MDB"), t.file("SO_HJN.MDB")));
    EXPECT_FALSE(KELMAR::ReplaceFolder("", t.file("x")));
    EXPECT_FALSE(KELMAR::ReplaceFolder(t.file("bak"), t.file("x")));
    EXPECT_TRUE(KELMAR::ReplaceFolder(t.file("SO_HJN.MDB"), t.file("bak/SO_HJN.MDB")));
    EXPECT_EQ(readFile(t.file("bak/SO_HJN.MDB")), "new");
    EXPECT_EQ(readFile(t.file("data/Trash/files/SO_HJN.MDB")), "old");

    // The copy stands before the old target goes: a copy that fails (here a target folder that turned
    // read-only) leaves the old target as it was and nothing in the trash; when the old target then
    // cannot go to the trash it stays beside the new one under a hidden name, never lost.
    fs::remove_all(t.file("data"));
    writeFile(t.file("SO_HJN.MDB"), "newer");
    shell::faults::setStepFailure([](shell::faults::Step s, const std::string&) { return s == shell::faults::Step::In ? EROFS : 0; });
    EXPECT_FALSE(KELMAR::ReplaceFolder(t.file("SO_HJN.MDB"), t.file("bak/SO_HJN.MDB")));
    shell::faults::setStepFailure(nullptr);
    EXPECT_EQ(readFile(t.file("bak/SO_HJN.MDB")), "new");
    EXPECT_FALSE(fs::exists(t.file("data/Trash/files/SO_HJN.MDB")));
    writeFile(t.file("data/Trash"), "blocked");
    EXPECT_TRUE(KELMAR::ReplaceFolder(t.file("SO_HJN.MDB"), t.file("bak/SO_HJN.MDB")));
    EXPECT_EQ(readFile(t.file("bak/SO_HJN.MDB")), "newer");
    std::vector<std::string> kept;
    for (const auto& e : fs::directory_iterator(t.file("bak")))
        if (e.is_regular_file() && readFile(e.path().string()) == "new") kept.push_back(e.path().filename().string());
    EXPECT_EQ(kept.size(), 1u) << "the old target is kept";
}

TEST(FileOps, CopyDeleteAndCollect) {
    TempDir t;
    writeFile(t.file("r/a.mdb"), "A");
    writeFile(t.file("r/s1/b.MDB"), "B");
    writeFile(t.file("r/s1/deep/c.mdb"), "C");
    writeFile(t.file("r/s1/deep/deeper/d.mdb"), "D");
    writeFile(t.file("r/s2/e.txt"), "E");
    EXPECT_TRUE(KELMAR::CopyWithShell(t.file("r/a.mdb"), t.file("copy/a.mdb")));
    EXPECT_FALSE(KELMAR::CopyWithShell("", t.file("copy")));
    EXPECT_TRUE(QvGlobal::CopyFile(t.file("r/a.mdb"), t.file("copy/a.mdb")));
    EXPECT_FALSE(QvGlobal::CopyFile(t.file("r/none"), t.file("copy/none")));

    std::string folder = t.file("r");
    std::vector<std::string> subs;
    mdlFileOperaiotn::CollectSubfolders(folder, subs, true);
    EXPECT_EQ(folder, t.file("r/"));
    EXPECT_EQ(subs, (std::vector<std::string>{t.file("r/s1"), t.file("r/s1/deep"), t.file("r/s2")}));

    std::vector<std::string> files;
    folder = t.file("r");
    mdlFileOperaiotn::CollectFiles(folder, files, true, "*.mdb");
    EXPECT_EQ(files, (std::vector<std::string>{t.file("r/a.mdb"), t.file("r/s1/b.MDB"), t.file("r/s1/deep/c.mdb")}));

    QvGlobal::DeleteFiles(t.file("r/s1/*.mdb"));
    EXPECT_FALSE(fs::exists(t.file("r/s1/b.MDB")));
    EXPECT_TRUE(fs::exists(t.file("r/s1/deep")));
    QvGlobal::DeleteFiles(t.file("r/nothing*.x"));
    EXPECT_TRUE(mdlFileOperaiotn::DeleteFileIfExists(t.file("r/none")));
    EXPECT_TRUE(mdlFileOperaiotn::DeleteFileIfExists(t.file("r/a.mdb")));
    EXPECT_FALSE(fs::exists(t.file("r/a.mdb")));
}

TEST(FileOps, ImageKindFreeSpaceDriveKind) {
    TempDir t;
    writeFile(t.file("bm"), "BM");
    writeFile(t.file("jpg"), std::string("\xFF\xD8\xFF\xE1", 4));
    writeFile(t.file("png"), std::string("\x89PNG", 4));
    writeFile(t.file("gif"), "GIF8");
    EXPECT_EQ(mdlFileOperaiotn::GetImageType(t.file("bm")), 1);
    EXPECT_EQ(mdlFileOperaiotn::GetImageType(t.file("jpg")), 3);
    EXPECT_EQ(mdlFileOperaiotn::GetImageType(t.file("png")), 4);
    EXPECT_EQ(mdlFileOperaiotn::GetImageType(t.file("gif")), 0);
    EXPECT_EQ(mdlFileOperaiotn::GetImageType(t.file("none")), 0);
    EXPECT_EQ(QvGlobal::HasFreeSpaceFor(t.str(), t.file("bm")), 0);
    EXPECT_EQ(QvGlobal::HasFreeSpaceFor(t.str(), t.file("none")), -1);
    int kind = mdlFileOperaiotn::GetDriveKind(t.str());
    EXPECT_GE(kind, 1);
    EXPECT_LE(kind, 6);
    EXPECT_EQ(mdlFileOperaiotn::GetDriveKind(""), 1);
}

}  // namespace

// The safety copies of a folder's files replace the earlier ones as one set: refused at any step,
// the earlier copies are there byte for byte and nothing else; whole, the new copies stand and the
// earlier ones are in the trash.
TEST(FileOps, SafetyCopiesReplaceTheEarlierOnesWholeOrNotAtAll) {
    TempDir t;
    TrashIn trash(t.file("data"));
    writeFile(t.file("folder/SO_01.MDB"), "the file's title page");
    writeFile(t.file("folder/SO_02.MDB"), "the file's registry");
    const std::vector<std::string> files = {t.file("folder/SO_01.MDB"), t.file("folder/SO_02.MDB")};
    auto lay = [&] {
        fs::remove_all(t.file("keep"));
        fs::remove_all(t.file("data"));
        writeFile(t.file("keep/SO_01.MDB"), "the earlier copy");
        writeFile(t.file("keep/SO_09.MDB"), "an earlier copy of a file no longer there");
    };
    std::string why;
    auto state = [&] {
        shell::recoverReplacements(t.file("keep"));  // the next start
        std::map<std::string, std::string> kept;  // in name order, whatever the disk's listing
        for (const auto& e : fs::directory_iterator(t.file("keep"))) kept[e.path().filename().string()] = readFile(e.path().string());
        std::string s;
        for (const auto& [name, bytes] : kept) s += " " + name + "=" + bytes;
        if (fs::exists(t.file("data/Trash/files/SO_09.MDB"))) s += " | in the trash";
        return s;
    };
    const std::string before = " SO_01.MDB=the earlier copy SO_09.MDB=an earlier copy of a file no longer there";
    const std::string after = " SO_01.MDB=the file's title page SO_02.MDB=the file's registry | in the trash";
    bool said = true;
    const auto refused = testing_support::RefuseEachStep(
        lay,
        [&] {
            why.clear();
            if (!KELMAR::ReplaceSafetyCopies(files, t.file("keep"), &why)) said = said && !why.empty();
        },
        state, before, after);
    EXPECT_GT(refused.steps, 5) << "the copies go through the routine";
    for (const auto& o : refused.otherwise) ADD_FAILURE() << o;
    EXPECT_TRUE(said);
}
