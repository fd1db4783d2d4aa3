// Every way a developer here might write a call that lets a file go, one a line, marked "finds":
// built as the program is, each is found by the reading of the machine code whatever its spelling.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>

#include "store_fs.h"

extern "C" int sqlite3_exec(void*, const char*, int (*)(void*, int, char**, char**), void*, char**);
// The engine's own tables of functions: its file system's and an open file's.
struct sqlite3_vfs_stub {
    int version, size, pathname;
    sqlite3_vfs_stub* next;
    const char* name;
    void* data;
    int (*xOpen)(sqlite3_vfs_stub*, const char*, void*, int, int*);
    int (*xDelete)(sqlite3_vfs_stub*, const char*, int);
};
extern "C" sqlite3_vfs_stub* sqlite3_vfs_find(const char*);
extern "C" int sqlite3_file_control(void*, const char*, int, void*);

// The toolkit's classes the fixture names without their headers (only their calls are read).
class QPageLayout;
class QPageRanges;
class QWebEngineView {
public:
    void printToPdf(const QString& filePath, const QPageLayout& layout, const QPageRanges& ranges);
};
class QWebEngineProfile {
public:
    explicit QWebEngineProfile(const QString& storageName, QObject* parent = nullptr);
};
class QFileSystemModel {
public:
    explicit QFileSystemModel(QObject* parent = nullptr);
};

namespace shell {
int putInPlace(const std::string& temporary, const std::string& target, bool replace = true);
class SafeWriter {
public:
    bool openFor(const std::string& target);
    std::string target_;
};
}  // namespace shell

namespace ways {

// What the text check finds too.
void spelledPlainly(const std::string& a, const std::string& b, int fd) {
    ::unlink(a.c_str());  /* finds */
    std::rename(a.c_str(), b.c_str());  /* finds */
    std::remove(a.c_str());  /* finds */
    ::truncate(a.c_str(), 0);  /* finds */
    ::ftruncate(fd, 0);  /* finds */
    std::filesystem::remove(a);  /* finds */
    std::filesystem::rename(a, b);  /* finds */
    std::filesystem::copy_file(a, b, std::filesystem::copy_options::overwrite_existing);  /* finds */
    std::ofstream out(a);  /* finds */
    QFile::remove(QString::fromStdString(a));  /* finds */
    QDir(QString::fromStdString(b)).removeRecursively();  /* finds */
    ::close(::open(a.c_str(), O_WRONLY | O_TRUNC));  /* finds */
    std::fclose(std::fopen(b.c_str(), "w"));  /* finds */
}

void savedWhole(const QString& name) {
    QSaveFile save(name);  /* finds */
    save.commit();  /* finds */
}

// What the text check let through.
void filebufOpenedToWrite(const std::string& a) {
    std::filebuf buf;
    buf.open(a, std::ios::out);  /* finds */
}

void opened64(const std::string& a) {
    std::fclose(fopen64(a.c_str(), "w"));  /* finds */
}

void startedByTheShell(const std::string& a, const std::string& b) {
    std::system(("rm -f " + a).c_str());  /* finds */
    std::system(("mv " + a + " " + b).c_str());  /* finds */
}

void startedAsAProcess(const QString& a, const QString& b) {
    QProcess::execute("rm", {a});  /* finds */
    QProcess::execute("cp", {b, a});  /* finds */
}

void openedWithNumericFlags(const std::string& a) {
    ::close(::open(a.c_str(), 01101, 0644));  /* finds */
}

bool openedWithAModeKept(const QString& name) {
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate;
    QFile file(name);  // lets go: the fixture's own file, its opening judged below
    return file.open(mode);  /* finds */
}

int openedWithFlagsChosenAsItRuns(const std::string& a, bool write) {
    return ::open(a.c_str(), write ? O_RDWR : O_RDONLY);  /* finds */
}

void removedThroughAUsingDeclaration(const std::filesystem::path& p) {
    using std::filesystem::remove_all;
    remove_all(p);  /* finds */
}

void removedThroughAnAliasFromAHeader(const std::string& p) {
    store_fs::remove_all(p);  /* finds */
}

void removedFoundByArgumentDependentLookup(const std::filesystem::path& p) {
    remove_all(p);  /* finds */
}

#define FILE_CALL(verb) ::verb##link
void calledByAPastedName(const std::string& p) {
    FILE_CALL(un)(p.c_str());  /* finds */
}

// A wrapper its callers answer for: called, marked where called, or reached where its callers hide.
void dropWorkFile(const std::string& p) {
    ::unlink(p.c_str());  // lets go for its callers
}

void callsTheWrapper(const std::string& p) {
    dropWorkFile(p);  /* finds */
}

void callsTheWrapperWithAReason(const std::string& p) {
    dropWorkFile(p);  // lets go: the fixture's own work file
}

std::function<void(const std::string&)> keptInAStdFunction() {
    return dropWorkFile;  /* finds */
}

struct Cleaner {
    virtual ~Cleaner() = default;
    virtual void clean(const std::string& p) = 0;
};

struct WorkCleaner : Cleaner {
    void clean(const std::string& p) override {  /* finds */
        ::unlink(p.c_str());  // lets go for its callers
    }
};

Cleaner* makeCleaner() { return new WorkCleaner; }

void dropPieceFile(const std::string& p) {  /* finds */
    ::unlink(p.c_str());  // lets go for its callers
}

using Drop = void (*)(const std::string&);
extern const Drop kDrops[];
const Drop kDrops[] = {dropPieceFile, nullptr};

void callsThroughTheTable(int k, const std::string& p) {
    if (kDrops[k]) kDrops[k](p);
}

// A wrapper found so though nothing marks it: its callers are found too.
void dropsUnmarked(const std::string& p) {
    std::filesystem::remove(p);  /* finds */
}

void callsTheUnmarked(const std::string& p) {
    dropsUnmarked(p);  /* finds */
}

// An object whose end lets a file go: judged where it is made.
struct Scratch {
    std::string path;
    ~Scratch() { ::unlink(path.c_str()); }  // lets go for its callers
};

void usesAScratch(const std::string& p) {
    Scratch s{p};  /* finds */
    std::fclose(std::fopen(p.c_str(), "rb"));
}

// A lambda written in its function: the function's callers answer for it.
void dropsInALambda(const std::string& p) {
    auto drop = [&](const std::string& name) {
        ::unlink(name.c_str());  // lets go for its callers
    };
    drop(p);
    drop(p + ".bak");
}

void callsTheLambdasFunction(const std::string& p) {
    dropsInALambda(p);  /* finds */
}

// An opening whose flags its caller gives: judged where they are given.
int openWith(const std::string& p, int flags) { return ::open(p.c_str(), flags | O_CLOEXEC); }  // lets go for its callers

FILE* openStream(const std::string& p, const char* mode) { return std::fopen(p.c_str(), mode); }  // lets go for its callers

void givesTheFlags(const std::string& p) {
    ::close(openWith(p, O_RDONLY));
    ::close(openWith(p, O_RDWR));  /* finds */
    std::fclose(openStream(p, "rb"));
    std::fclose(openStream(p, "a"));  /* finds */
}

// The routine's one-file form: only where it may take a name that is there.
void putsInPlace(const std::string& a, const std::string& b) {
    shell::putInPlace(a, b, false);
    shell::putInPlace(a, b, true);  /* finds */
}

// A writer opened on the file whose name it takes.
bool opensAWriter(shell::SafeWriter& w, const std::string& p) {
    return w.openFor(p);  /* finds */
}

// The engine reached outside the database layer, whose guard judges its statements.
void reachesTheEngine(void* db) {
    sqlite3_exec(db, "DELETE FROM t", nullptr, nullptr, nullptr);  /* finds */
}

// A system call made by the code itself, not through the C library: which one, the check cannot tell.
long callsTheSystemItself(const char* p) {
    long r;
    asm volatile("syscall" : "=a"(r) : "a"(87L), "D"(p) : "rcx", "r11", "memory");  /* finds */
    return r;
}

// A call the check does not know: it says so until it is told what the call does.
void callsWhatTheCheckDoesNotKnow() {
    ::sync();  /* finds */
}

// An object's end is judged at every line that may make it: each object of its class the function
// declares, a temporary, one held otherwise.
struct Quiet {
    const char* path;
    ~Quiet() { ::unlink(path); }  // lets go for its callers
};

void aTemporaryAfterAMarkedDeclaration(const char* p, const char* q) {
    Quiet* none = nullptr;  // lets go: a declaration that makes no object of its own
    (void)none;
    Quiet{p};  /* finds */
    Quiet{q};  // lets go: the fixture's own work file
}

void twoObjectsTheLaterMarked(const char* p, const char* q) {
    Quiet first{p};  /* finds */
    Quiet second{q};  // lets go: the fixture's own work file
}

void anOuterObjectAndMarkedInnerOnes(const char* p, const char* q, const char* r) {
    Quiet outer{p};  /* finds */
    {
        Quiet inner{q};  // lets go: the fixture's own work file
        Quiet next{r};  // lets go: the fixture's own scratch file
    }
}

// A head's line stands for the body's first statement only for the body's own first
// instructions: not for a member initializer's call, nor a capture's.
int dropAndTell(const std::string& p) { return ::unlink(p.c_str()); }  // lets go for its callers

struct InitializedByDropping {
    int dropped;
    InitializedByDropping(const std::string& p, const std::string& w) : dropped(dropAndTell(p)) {  /* finds */
        ::unlink(w.c_str());  // lets go: the fixture's own work file
    }
};

struct InitializedOnAnotherLine {
    int dropped;
    InitializedOnAnotherLine(const std::string& p, const std::string& w)
        : dropped(dropAndTell(p)) {  /* finds */
        ::unlink(w.c_str());  // lets go: the fixture's own work file
    }
};

int capturedByDropping(const std::string& p) {
    auto f = [dropped = dropAndTell(p), &p] {  /* finds */
        return dropped + ::unlink(p.c_str());  // lets go: the fixture's own work file
    };
    return f();
}

void makesThem(const std::string& p) {
    InitializedByDropping a(p, p);  /* finds */
    InitializedOnAnotherLine b(p, p);  /* finds */
    (void)a.dropped;
    (void)b.dropped;
}

// The engine's own tables of functions, handed out outside the database layer: its file system
// removes or opens any file, an open file is truncated or written, by calls the check cannot see.
void reachesTheEnginesFileSystem(const char* p, void* db) {
    sqlite3_vfs_stub* vfs = sqlite3_vfs_find(nullptr);  /* finds */
    vfs->xDelete(vfs, p, 0);
    void* file = nullptr;
    sqlite3_file_control(db, "main", 7, &file);  /* finds */
}

// The toolkit's classes that write over or rename a file, though others of theirs are harmless.
void printsAViewOverAFile(QWebEngineView& view, const QString& name, const QPageLayout& l, const QPageRanges& r) {
    view.printToPdf(name, l, r);  /* finds */
}

QWebEngineProfile* keepsTheEnginesFilesOnTheDisk() { return new QWebEngineProfile(QStringLiteral("fixture")); }  /* finds */

QFileSystemModel* aModelWhoseVirtualsRenameFiles() { return new QFileSystemModel; }  /* finds */

// Marks.
void marked(const std::string& a) {
    ::unlink(a.c_str());  // lets go: the fixture's own scratch file
    // lets go: a call marked on the comment line above it,
    // its reason going on over the next comment line
    std::filesystem::remove(a + ".tmp");
    ::unlink((a + ".old").c_str());  /* finds */  // lets go:
    int n = 0;  /* finds */  // lets go: a mark where nothing lets a file go
    (void)n;
}

// Nothing here lets a file go.
void onlyReads(const std::string& a) {
    ::close(::open(a.c_str(), O_RDONLY | O_CLOEXEC));
    ::close(::open(a.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600));
    std::fclose(std::fopen(a.c_str(), "rb"));
    std::ifstream in(a);
    std::filesystem::copy_file(a, a + ".copy");
    QFile file;
    file.open(0, QIODevice::ReadOnly);
    const std::string text = "::unlink( std::filesystem::remove(";
    std::fclose(std::fopen(text.c_str(), "r"));
}

}  // namespace ways

// Two functions whose machine code is the same are compiled as one, the copy's calls put on its
// head's line: judged there, not at its first statement.
void dropsBothMarked(const char* p, const char* q) {
    ::unlink(q);  // lets go: the fixture's own work file
    ::unlink(p);  // lets go: the fixture's own scratch file
}

void dropsTheSameOneUnmarked(const char* p, const char* q) {
    ::unlink(q);  // lets go: the fixture's own work file
    ::unlink(p);  /* finds */
}

// A line directive puts the calls below it on another line, a marked one (the file's last lines).
namespace ways {
void movedByALineDirective(const char* p) {
#line 283  /* finds */
    ::unlink(p);
}
}  // namespace ways
