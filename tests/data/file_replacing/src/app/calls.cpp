// Every call that can remove, rename, truncate or write over a file, one a line.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>

namespace fs = std::filesystem;

namespace app {

void systemCalls(const std::string& a, const std::string& b, int dir, int fd) {
    ::unlink(a.c_str());  /* finds */
    unlinkat(dir, a.c_str(), 0);  /* finds */
    std::rename(a.c_str(), b.c_str());  /* finds */
    renameat(dir, a.c_str(), dir, b.c_str());  /* finds */
    ::renameat2(dir, a.c_str(), dir, b.c_str(), 0);  /* finds */
    std::remove(a.c_str());  /* finds */
    ::truncate(a.c_str(), 0);  /* finds */
    ftruncate(fd, 0);  /* finds */
    ::link(a.c_str(), b.c_str());  /* finds */
    ::linkat(dir, a.c_str(), dir, b.c_str(), 0);  /* finds */
    copy_file_range(fd, nullptr, fd + 1, nullptr, 4096, 0);  /* finds */
    int t = ::open(a.c_str(), O_WRONLY | O_TRUNC);  /* finds */
    int c = ::openat(dir, a.c_str(), O_WRONLY | O_CREAT, 0600);  /* finds */
    int w = ::open(a.c_str(), O_RDWR);  /* finds */
    std::FILE* f1 = std::fopen(a.c_str(), "w");  /* finds */
    std::FILE* f2 = fopen(a.c_str(), "ab");  /* finds */
    std::FILE* f3 = std::fopen(a.c_str(), "w+");  /* finds */
}

void libraryCalls(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    fs::remove(a, ec);  /* finds */
    std::filesystem::remove_all(a, ec);  /* finds */
    fs::rename(a, b, ec);  /* finds */
    fs::copy_file(a, b, fs::copy_options::overwrite_existing, ec);  /* finds */
    fs::copy(a, b, fs::copy_options::recursive | fs::copy_options::update_existing, ec);  /* finds */
    fs::resize_file(a, 0, ec);  /* finds */
    std::ofstream out(a);  /* finds */
    std::ofstream log(b, std::ios::app);  /* finds */
}

void qtCalls(const QString& a, const QString& b) {
    QFile::remove(a);  /* finds */
    QFile::rename(a, b);  /* finds */
    QFile::copy(a, b);  /* finds */
    QFile file(a);
    file.open(QIODevice::WriteOnly);  /* finds */
    file.resize(0);  /* finds */
    QFile fresh(b);
    fresh.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    QSaveFile save(a);  /* finds */
    QDir dir(a);
    dir.remove(b);  /* finds */
    dir.removeRecursively();  /* finds */
    dir.rename(a, b);  /* finds */
    QDir(a).rmdir(b);  /* finds */
    QTemporaryFile temp;
    temp.rename(b);  /* finds */
}

void programCalls(const std::string& a, const std::string& b) {
    KELMAR::CopyWithShell(a, b);  /* finds */
    QvGlobal::CopyFile(a, b);  /* finds */
    KELMAR::CopyFile(a, b);  /* finds */
    QvGlobal::DeleteFiles(a + "/*.tmp");  /* finds */
    KELMAR::DeleteFilesQuietly(a);  /* finds */
    shell::putInPlace(a, b);  /* finds */
    shell::putInPlace(a, b, true);  /* finds */
    shell::moveToTrash(a);  /* finds */
    shell::copyFilesSafely({{a, b}});  /* finds */
    shell::copyFilesSafely({{a, b}}, true, [](const std::string& x, const std::string& y) { return f(x, false); });  /* finds */
    shell::createFile(a, O_WRONLY | O_APPEND);  /* finds */
    KELMAR::Store store;
    store.save(b);  /* finds */
    KELMAR::NamedStore named;
    named.save(b);  /* finds */
    KELMAR::Scratch scratch;  /* finds */
    shell::SafeWriter writer(b);  /* finds */
    std::function<void(const std::string&)> later = QvGlobal::DeleteFiles;  /* finds */
}

// Calls itself nothing but the program's own wrapper: a wrapper in its turn, its callers found.
void replaceSettings(const std::string& to) { QvGlobal::CopyFile("preset.ini", to); }  /* finds */

void callsTheNewWrapper() { replaceSettings("a.ini"); }  /* finds */

void leftAlone(const std::string& a, const std::string& b, std::vector<int>& v) {
    // ::unlink(a) and fs::remove(a) in a comment
    const char* text = "::unlink( fs::remove( QFile::remove(";
    v.erase(std::remove(v.begin(), v.end(), 3), v.end());
    shell::renameNoReplace(a, b);
    shell::putInPlace(a, b, false);
    shell::copyFilesSafely({{a, b}}, false);
    shell::copyFilesSafely({{a, b}}, false, [](const std::string& x, const std::string& y) { return f(x, y, true); });
    shell::createFile(a, O_WRONLY | O_CREAT | O_EXCL);
    std::FILE* in = std::fopen(a.c_str(), "rb");
    fs::copy_file(a, b);
    list.remove(3);
    shell::Replacement set(a);
    set.commit();
    KELMAR::CopyWithShell(a, b);  // lets go: a work file of the program's own, in its work folder
    // lets go: a call marked on the comment line above it,
    // its reason going on over the next comment line
    QvGlobal::DeleteFiles(a);
}

// Macros are judged like functions: what their bodies call, and where they are used.
#define WIPE_WORK(p) ::unlink(p)  /* finds */
#define TRASH_OLD(p) shell::moveToTrash(p)  /* finds */
#define DROP_SCRATCH(p) ::unlink(p)  // lets go: the program's own scratch file
#define CLEAR_TARGET(p) ::unlink(p)  // lets go for its callers

namespace stdfs = std::filesystem;

void moreForms(const std::string& a, const std::string& b, const QString& q, int fd) {
    int made = ::creat(a.c_str(), 0644);  /* finds */
    remove(a.c_str());  /* finds */
    remove("settings.ini");  /* finds */
    stdfs::rename(a, b);  /* finds */
    QFile(q).remove();  /* finds */
    QFile(q).open(QIODevice::WriteOnly);  /* finds */
    QFile(q).open(QIODevice::ReadOnly);
    const int flags = O_WRONLY | O_APPEND;  /* finds */
    const int reading = O_RDONLY;
    shell::ReachedPath at = shell::reachPath(a, false);
    int w = at.open(O_RDWR | O_NONBLOCK);  /* finds */
    int r = at.open(O_RDONLY);
    int own = shell::makeOwnFileIn(fd, "x", O_WRONLY);
    WIPE_WORK(a.c_str());  /* finds */
    TRASH_OLD(a);  /* finds */
    DROP_SCRATCH(a.c_str());
    CLEAR_TARGET(b.c_str());  /* finds */
    auto later = &replaceSettings;  /* finds */
    std::function<void(const std::string&)> then = replaceSettings;  /* finds */
}

void marksThatFail(const std::string& a) {
    shell::moveToTrash(a);  /* finds */  // lets go:
    int n = 0;  // lets go: a mark where nothing lets a file go /* finds */
}

}  // namespace app
