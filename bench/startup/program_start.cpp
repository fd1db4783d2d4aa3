#include "startup/program_start.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMdiArea>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace bench_startup {

namespace {

long long monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

}  // namespace

ProgramStart runProgram(const std::string& executable, const std::vector<std::string>& arguments,
                        const std::string& home, const std::string& probeFolder) {
    ProgramStart result;
    const fs::path report = fs::path(home) / "probe.txt", times = fs::path(home) / "times.txt";
    const fs::path run = fs::path(home) / "run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    fs::remove(report);
    fs::remove(times);

    // The caller's environment, with the probe and folders of this start's own.
    std::vector<std::string> env;
    const auto ours = [](const std::string& v) {
        for (const char* name : {"XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "XDG_DATA_HOME=", "QT_PLUGIN_PATH=",
                                 "QT_QPA_GENERIC_PLUGINS=", "MEROVIN_START_PROBE"})
            if (v.rfind(name, 0) == 0) return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!ours(*e)) env.emplace_back(*e);
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) env.push_back("QT_QPA_PLATFORM=offscreen");
    env.push_back("XDG_CONFIG_HOME=" + home + "/config");
    env.push_back("XDG_DATA_HOME=" + home + "/share");
    env.push_back("XDG_RUNTIME_DIR=" + run.string());
    env.push_back("QT_PLUGIN_PATH=" + probeFolder);
    env.push_back("QT_QPA_GENERIC_PLUGINS=merovinstartprobe");
    env.push_back("MEROVIN_START_PROBE=" + report.string());
    env.push_back("MEROVIN_START_PROBE_TIMES=" + times.string());
    std::vector<char*> envp;
    const long long exec = monotonicNs();
    env.push_back("MEROVIN_START_PROBE_EXEC=" + std::to_string(exec));
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> args{executable};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        ::execve(executable.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (pid < 0) return result;
    int status = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > limit) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(times);
    std::string line;
    double splashShown = -1, frameShown = -1;
    while (std::getline(in, line)) {
        result.steps.push_back(line);
        std::istringstream s(line);
        double ms = 0;
        std::string step, text;
        s >> ms >> step;
        std::getline(s, text);
        if (!text.empty() && text[0] == ' ') text.erase(0, 1);
        if (step == "probe" && result.toolkitMs == 0) result.toolkitMs = ms;
        if (step == "shown" && result.firstShownMs == 0) result.firstShownMs = ms;
        if (step == "shown" && text == "Merovin") (splashShown < 0 ? splashShown : frameShown) = ms;
        if (step == "shown" && text.rfind("ファイル選択", 0) == 0 && result.listShownMs == 0) result.listShownMs = ms;
        if (step == "usable") {
            result.usableMs = ms;
            result.ok = true;
        }
    }
    if (splashShown >= 0 && frameShown >= 0) result.splashMs = frameShown - splashShown;
    result.ok = result.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return result;
}

int bareWindow(int argc, char** argv) {
    // A frame with one dialog inside it, as the program's list stands in its frame: what the
    // toolkit costs before any of the program's own work.
    QApplication app(argc, argv);
    QMainWindow frame;
    auto* mdi = new QMdiArea(&frame);
    frame.setCentralWidget(mdi);
    auto* list = new QDialog;
    list->setWindowTitle(QStringLiteral("ファイル選択 [bare]"));
    mdi->addSubWindow(list);
    frame.resize(1024, 720);
    frame.show();
    list->show();
    return app.exec();
}

SilentServer::SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 16) != 0) return;
    socklen_t len = sizeof a;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    if (::pipe(stop_) != 0) return;
    thread_ = std::thread([this] {
        std::vector<int> held;
        for (;;) {
            pollfd p[2] = {{fd_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
            if (::poll(p, 2, -1) < 0 || p[1].revents) break;
            if (p[0].revents) {
                const int c = ::accept(fd_, nullptr, nullptr);
                if (c >= 0) held.push_back(c);  // read nothing, answer nothing
            }
        }
        for (int c : held) ::close(c);
    });
}

SilentServer::~SilentServer() {
    if (stop_[1] >= 0) (void)::write(stop_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    for (int f : {fd_, stop_[0], stop_[1]})
        if (f >= 0) ::close(f);
}

}  // namespace bench_startup
