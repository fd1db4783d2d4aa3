#include "platform/xlsx/office.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/xlsx/xlsx.h"
#include "platform/shell/read_file.h"
#include "platform/shell/replacement.h"

extern char** environ;

namespace xlsx {

namespace {

namespace fs = std::filesystem;

// The Debian interpreter, which the engine's Python bridge is installed for, and the engine itself.
constexpr const char* kPython = "/usr/bin/python3";
constexpr const char* kBridge = "/usr/lib/python3/dist-packages/uno.py";
constexpr const char* kEngine = "/usr/lib/libreoffice/program/soffice";

// The helper: starts the engine on a private pipe with the given profile, opens the source with the
// password given, and stores the target with its filter and password. Exit codes: 0 done, 3 the
// source did not open, 4 not written, 5 the engine did not start.
constexpr const char* kHelper = R"PY(
import json, os, subprocess, sys, time
import uno
from com.sun.star.beans import PropertyValue

def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p

def main():
    profile, source, target, filt, engine, infilt = sys.argv[1:7]
    secrets = json.loads(sys.stdin.read() or "{}")
    pipe = secrets.get("pipe") or "merovin_office_" + os.urandom(16).hex()
    office = subprocess.Popen([engine, "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
                               "--nolockcheck", "-env:UserInstallation=" + profile,
                               "--accept=pipe,name=%s;urp;" % pipe],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    desktop = None
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
        # Waited for as long as it runs, however slowly it starts: the caller's time limit ends both.
        ctx = None
        while ctx is None:
            try:
                ctx = resolver.resolve("uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            except Exception:
                if office.poll() is not None:
                    return 5
                time.sleep(0.1)
        desktop = ctx.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", ctx)
        args = [prop("Hidden", True), prop("MacroExecutionMode", 0)]
        if infilt != "-":
            args.append(prop("FilterName", infilt))
        if secrets.get("open"):
            args.append(prop("Password", secrets["open"]))
        try:
            doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(source), "_blank", 0, tuple(args))
        except Exception:
            doc = None
        if doc is None:
            return 3
        args = [prop("FilterName", filt), prop("Overwrite", True)]
        if secrets.get("save"):
            args.append(prop("Password", secrets["save"]))
        try:
            doc.storeToURL(uno.systemPathToFileUrl(target), tuple(args))
        except Exception:
            return 4
        finally:
            doc.close(True)
        return 0
    finally:
        try:
            if desktop is not None:
                desktop.terminate()
        except Exception:
            pass
        try:
            office.wait(timeout=15)
        except Exception:
            office.kill()

sys.exit(main())
)PY";

std::string lower(std::string s) {
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* filterFor(const std::string& target) {
    const std::string ext = lower(fs::path(target).extension().string());
    if (ext == ".xls") return "MS Excel 97";
    if (ext == ".xlsx") return "Calc MS Excel 2007 XML";
    if (ext == ".ods") return "calc8";
    throw OfficeError(OfficeError::NotWritten, "ブックの形式「" + ext + "」には保存できません。");
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') out += '\\', out += char(c);
        else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else out += char(c);
    }
    return out + "\"";
}

// The work folders of conversions whose program was killed: those named for a process of this
// machine that no longer runs, and the older "merovin-office.XXXXXX" form once older than any
// conversion runs. They may hold a workbook password.
void removeStaleWorkFolders() { shell::removeDeadTemporaryFolders("merovin-office."); }

// A private working folder (mode 0700), removed with everything in it when done; named for this
// process so that the next conversion removes it should the program be killed meanwhile.
struct WorkFolder {
    fs::path path;
    WorkFolder() {
        int err = 0;
        path = shell::createTemporaryFolder(shell::privateTemporaryFolder(), "merovin-office", &err);
        if (path.empty()) throw OfficeError(OfficeError::NotWritten, "作業フォルダを作れません。");
    }
    ~WorkFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);  // lets go: the spreadsheet helper's own work folder
    }
};

// Runs the helper; answers its exit code. Ends the helper and all it started, by its process id
// (the helper leads its own process group), when the time limit passes or when it is done.
int runHelper(const WorkFolder& work, const std::string& source, const std::string& target, const char* filter,
              const char* sourceFilter, const std::string& secrets, int timeoutSeconds) {
    const std::string script = (work.path / "helper.py").string();
    // lets go: the helper's script in its own work folder
    if (!shell::writeFileSafely(script, kHelper)) throw OfficeError(OfficeError::NotWritten, "作業ファイルを書けません。");
    const std::string profile = "file://" + (work.path / "profile").string();
    const std::string secretsFile = (work.path / "in").string();
    {
        // Written with mode 0600 inside the 0700 folder; read by the helper as its standard input.
        const int fd = shell::createFile(secretsFile, O_WRONLY | O_EXCL, 0600);
        if (fd < 0) throw OfficeError(OfficeError::NotWritten, "作業ファイルを書けません。");
        const bool ok = ::write(fd, secrets.data(), secrets.size()) == ssize_t(secrets.size());
        ::close(fd);
        if (!ok) throw OfficeError(OfficeError::NotWritten, "作業ファイルを書けません。");
    }
    std::vector<std::string> args = {kPython, script, profile, source, target, filter, kEngine, sourceFilter};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, secretsFile.c_str(), O_RDONLY, 0);
    // The log made before the helper opens it: only the routines of the shell layer make files.
    const std::string log = (work.path / "log").string();
    // lets go: the helper's log in its own work folder
    if (const int fd = shell::createFile(log, O_WRONLY | O_TRUNC, 0600); fd >= 0) ::close(fd);
    // lets go: the helper's log in its own work folder
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    // The engine reads HOME for nothing we need; it keeps its profile where we say.
    pid_t pid = 0;
    // lets go: the spreadsheet helper, which converts within its own work folder
    const int rc = posix_spawn(&pid, kPython, &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The helper holds its standard input open: the passwords leave the disk at once, whatever
    // happens to either program later.
    ::unlink(secretsFile.c_str());  // lets go: the passwords' file in the helper's own work folder
    if (rc != 0) throw OfficeError(OfficeError::NotInstalled, "表計算エンジンを起動できません。");

    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(1, timeoutSeconds));
    int status = 0;
    bool done = false;
    while (std::chrono::steady_clock::now() < until) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) { done = true; break; }
        if (r < 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(-pid, SIGKILL);  // the helper's group: whatever of the engine is still running
    if (!done) {
        waitpid(pid, &status, 0);
        throw OfficeError(OfficeError::TimedOut, "表計算エンジンが" + std::to_string(timeoutSeconds) +
                                                     "秒以内に終わりませんでした。");
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void throwFor(int code, const std::string& source, bool needsPassword) {
    const std::string name = fs::path(source).filename().string();
    switch (code) {
    case 0: return;
    case 3:
        if (needsPassword)
            throw OfficeError(OfficeError::Password, "ブック「" + name + "」のパスワードが違うか、指定されていません。");
        throw OfficeError(OfficeError::Unreadable, "ブック「" + name + "」を開けません。");
    case 4: throw OfficeError(OfficeError::NotWritten, "ブックを保存できませんでした。");
    case 5: throw OfficeError(OfficeError::NotInstalled, "表計算エンジンが起動しませんでした。");
    default: throw OfficeError(OfficeError::NotWritten, "表計算エンジンが異常終了しました。");
    }
}

}  // namespace

std::string newPipeName() {
    unsigned char bytes[16] = {};
    std::ifstream random("/dev/urandom", std::ios::binary);
    random.read(reinterpret_cast<char*>(bytes), sizeof bytes);
    if (!random) throw OfficeError(OfficeError::NotWritten, "作業用の名前を作れません。");
    std::string name = "merovin_office_";
    static const char* hex = "0123456789abcdef";
    for (unsigned char b : bytes) {
        name += hex[b >> 4];
        name += hex[b & 15];
    }
    return name;
}

bool officeAvailable() {
    std::error_code ec;
    return fs::exists(kPython, ec) && fs::exists(kBridge, ec) && fs::exists(kEngine, ec);
}

void convertWorkbook(const std::string& source, const std::string& sourcePassword, const std::string& target,
                     const std::string& targetPassword, int timeoutSeconds) {
    removeStaleWorkFolders();
    if (!officeAvailable())
        throw OfficeError(OfficeError::NotInstalled, "表計算エンジン（LibreOffice）がインストールされていません。");
    const std::string src = shell::resolveCase(source);
    if (!shell::isFile(src)) throw OfficeError(OfficeError::Unreadable, "ブック「" + source + "」が見つかりません。");
    const char* filter = filterFor(target);
    WorkFolder work;
    // Written inside the private folder first, so a failed or partial result never reaches the target.
    const std::string staged = (work.path / ("out" + lower(fs::path(target).extension().string()))).string();
    const std::string secrets = "{\"open\":" + jsonString(sourcePassword) + ",\"save\":" + jsonString(targetPassword) +
                                ",\"pipe\":" + jsonString(newPipeName()) + "}";
    // The source is read as the format its name says, so a file that is no workbook is refused rather
    // than imported as text.
    const std::string srcExt = lower(fs::path(src).extension().string());
    const char* sourceFilter = (srcExt == ".xls" || srcExt == ".xlsx" || srcExt == ".ods") ? filterFor(src) : "-";
    const int code = runHelper(work, fs::absolute(src).string(), staged, filter, sourceFilter, secrets, timeoutSeconds);
    throwFor(code, source, code == 3 && workbookNeedsPassword(src));
    if (!shell::isFile(staged)) throw OfficeError(OfficeError::NotWritten, "ブックを保存できませんでした。");
    // A password asked for and not applied: nothing is written rather than an open workbook.
    if (!targetPassword.empty() && !workbookNeedsPassword(staged))
        throw OfficeError(OfficeError::NotWritten, "ブックをパスワード付きで保存できませんでした。保存していません。");
    if (std::string why; shell::replaceByCopy(staged, target, &why) != 0)
        throw OfficeError(OfficeError::NotWritten, "ブック「" + target + "」を書き込めません。" + why);
}

namespace {
bool isXls(const std::string& path) { return lower(fs::path(path).extension().string()) == ".xls"; }
}  // namespace

std::unique_ptr<Workbook> openWorkbook(const std::string& path, const std::string& password) {
    if (password.empty() && !isXls(path) && !workbookNeedsPassword(path)) return Workbook::open(path);
    WorkFolder work;
    const std::string plain = (work.path / "book.xlsx").string();
    convertWorkbook(path, password, plain, "");
    return Workbook::open(plain);
}

void saveWorkbook(Workbook& book, const std::string& path, const std::string& password) {
    if (password.empty() && !isXls(path)) {
        book.saveAs(path);
        return;
    }
    WorkFolder work;
    const std::string plain = (work.path / "book.xlsx").string();
    book.saveAs(plain);
    convertWorkbook(plain, "", path, password);
}

bool workbookNeedsPassword(const std::string& path) {
    std::string bytes;
    shell::readWholeFile(shell::resolveCase(path), bytes);
    static const std::string kCompound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (bytes.compare(0, kCompound.size(), kCompound) != 0) return false;  // a zip package or text: open
    // An encrypted Office Open XML workbook is a compound file with an "EncryptionInfo" stream.
    static const std::string kEncryptionInfo("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
    if (bytes.find(kEncryptionInfo) != std::string::npos) return true;
    // An encrypted Excel 97-2003 workbook: the record after the globals' BOF is FILEPASS (0x002F).
    static const std::string kGlobalsBof("\x09\x08\x10\x00\x00\x06\x05\x00", 8);
    const auto bof = bytes.find(kGlobalsBof);
    return bof != std::string::npos && bof + 22 <= bytes.size() && bytes[bof + 20] == '\x2F' && bytes[bof + 21] == '\0';
}

}  // namespace xlsx
