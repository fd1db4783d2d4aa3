/*
 * Starts programs with posix_spawn and builds on that to hand documents, folders and URLs to
 * xdg-open and property requests to dbus-send. Targets first go through desktopArgument, which
 * keeps URLs and absolute paths and puts the rest under a base folder; files are then checked with
 * stat before anything is started. A child is either waited for, which yields its exit status, or
 * left to a detached thread that collects it. Apart from this, splitParameters cuts a parameter
 * string into arguments.
 */
#include "platform/shell/launch.h"
#include "platform/shell/trash.h"

#include <cerrno>
#include <climits>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace shell {
namespace {

std::string currentFolder() {
    char buf[PATH_MAX];
    // getcwd fails when, for instance, the current folder was removed; "/" keeps the result
    // absolute and never empty.
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

int waitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal has no exit code and gives -1, the same as a failed wait.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

LaunchResult startProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingDir, bool wait) {
    LaunchResult r;
    std::vector<std::string> argvText;
    argvText.push_back(program);
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // Pointers are taken only once argvText is complete: growing it could move the strings and
    // leave them dangling. It must also outlive the spawn call.
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change happens in the child before the program is run, so a relative program path
    // containing a slash is looked up from workingDir. The caller's own folder stays as it is.
    if (!workingDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingDir.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // The child starts with default signal handling, whatever the program set for itself.
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigdefault(&attr, &all);
    // A signal mask survives exec, so signals blocked in the calling thread would stay blocked in
    // the child without this empty one.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    // Both sets are ignored unless their flags are set here.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    pid_t pid = 0;
    // lets go for its callers
    int rc = program.find('/') == std::string::npos
                 ? ::posix_spawnp(&pid, program.c_str(), &actions, &attr, argv.data(), environ)
                 : ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    // The spawn functions return the error number itself; errno is not the place to look.
    if (rc != 0) {
        r.error = rc;
        return r;
    }
    r.started = true;
    if (wait) {
        r.exitStatus = waitFor(pid);
        // posix_spawn reports a failed exec as exit status 127.
        if (r.exitStatus == 127) {
            r.started = false;
            r.error = ENOENT;
        }
    } else {
        // Somebody has to wait for the child, or it stays a zombie until this program ends. pid is
        // captured by value because the thread outlives this call.
        std::thread([pid] { waitFor(pid); }).detach();
    }
    return r;
}

bool looksLikeUrl(const std::string& t) {
    if (t.rfind("mailto:", 0) == 0) return true;
    std::size_t colon = t.find("://");
    if (colon == std::string::npos || colon < 2) return false;
    auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!alpha(t[0])) return false;
    for (std::size_t i = 1; i < colon; ++i) {
        char c = t[i];
        if (!(alpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) return false;
    }
    return true;
}

std::string desktopArgument(const std::string& target, const std::string& baseDir) {
    if (looksLikeUrl(target)) return target;
    if (!target.empty() && target.front() == '/') return target;
    // A relative baseDir hangs under the current folder: "plan.txt" with "docs" in "/home/u"
    // becomes "/home/u/docs/plan.txt". In each case base is non-empty, which back() below needs.
    std::string base = baseDir.empty() || baseDir.front() != '/' ? currentFolder() + (baseDir.empty() ? "" : "/" + baseDir)
                                                                 : baseDir;
    if (base.back() != '/') base.push_back('/');
    return base + target;
}

LaunchResult openWithDesktop(const std::string& target, const std::string& baseDir, bool wait) {
    if (target.empty()) return LaunchResult{false, ENOENT, -1};
    // The result starts with a slash or a URL scheme, so a file called "-x" cannot be read as an
    // option by the opener.
    std::string arg = desktopArgument(target, baseDir);
    if (!looksLikeUrl(arg)) {
        struct stat st {};
        if (::stat(arg.c_str(), &st) != 0) return LaunchResult{false, ENOENT, -1};
    }
    // lets go: the desktop's opener, given a document, folder or address to show in the program the
    // user has for it
    return startProgram("xdg-open", {arg}, {}, wait);
}

// Expects an absolute path: in a relative one the first part would stand where a URL has its host.
std::string fileUrl(const std::string& path) { return "file://" + trashPathEncode(path); }

LaunchResult showItemProperties(const std::string& path, const std::string& baseDir) {
    if (path.empty() || looksLikeUrl(path)) return LaunchResult{false, ENOENT, -1};
    std::string abs = desktopArgument(path, baseDir);
    struct stat st {};
    if (::stat(abs.c_str(), &st) != 0) return LaunchResult{false, ENOENT, -1};
    // dbus-send splits array items at commas: the URL encodes them. The reply is awaited (a few
    // seconds at most) so the caller learns whether a file manager took the request.
    // lets go: the file manager asked over the session bus to show a file's properties
    LaunchResult r = startProgram("dbus-send",
                                  {"--session", "--print-reply", "--reply-timeout=3000", "--type=method_call",
                                   "--dest=org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                   "org.freedesktop.FileManager1.ShowItemProperties", "array:string:" + fileUrl(abs),
                                   "string:"},
                                  {}, true);
    // A non-zero exit means the request was not taken, so a caller need only test `started`;
    // exitStatus keeps the code.
    if (r.started && r.exitStatus != 0) r.started = false;
    return r;
}

std::vector<std::string> splitParameters(const std::string& s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        // An argument begins at any non-blank character, quotes included, so a bare "" yields an
        // empty argument instead of nothing.
        std::string arg;
        bool quoted = false;
        while (i < s.size() && (quoted || (s[i] != ' ' && s[i] != '\t'))) {
            if (s[i] == '\\') {
                // Backslashes are special only in a run that ends at a quote; elsewhere, as in
                // C:\dir\x, they are kept as written.
                std::size_t n = 0;
                while (i < s.size() && s[i] == '\\') ++n, ++i;
                if (i < s.size() && s[i] == '"') {
                    arg.append(n / 2, '\\');
                    // Three backslashes and a quote give one backslash and a literal quote. With
                    // two, one backslash is added and the quote is left for the next round, where
                    // it opens or closes quoting.
                    if (n % 2) {
                        arg.push_back('"');
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (s[i] == '"') {
                // Inside quotes a doubled quote stands for one and quoting goes on: "a""b" becomes
                // a"b.
                if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    arg.push_back('"');
                    i += 2;
                } else {
                    // A quote that is never closed makes the argument run to the end of the
                    // string, blanks included.
                    quoted = !quoted;
                    ++i;
                }
            } else {
                arg.push_back(s[i++]);
            }
        }
        out.push_back(std::move(arg));
    }
    return out;
}

}  // namespace shell
