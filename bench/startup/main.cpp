// bench_startup: the first start of a new installation (the base data of Kihon installed into the
// data folders, the masters brought up to date) and a second start, beside a plain copy of the
// same base files (the floor of any installation) and a copy that flushes each file on its own;
// and a first start where every master is upgraded (base data without its stamps).
// Then, in alternating rounds beside that first start, the real program started as a user starts
// it, timed by the start probe from just before it is started to its file list on the screen and
// taking input: a first start, a second start, a second start whose update server takes the
// connection and never answers, and a bare toolkit window in a frame (the floor of any start of a
// Qt program). Medians of the rounds; the load average before and after.
//   bench_startup [program folder holding Kihon and merovin] [rounds (default 5)]
//   (default, also for an empty first argument: the build's program folder; set DISPLAY or QT_QPA_PLATFORM to choose the window
//   system, offscreen when neither is set)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "platform/forms/headless.h"
#include "platform/shell/files.h"
#include "startup/program_start.h"
#include "support/bench_support.h"

namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

int countFiles(const fs::path& p) {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(p))
        if (e.is_regular_file()) ++n;
    return n;
}

using bench::loadAverage;

// A program folder as the build makes it, without the data folders a start adds.
void copyProgramFolder(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const char* name : {"Kihon", "Cor_V8", "Map", "Template"})
        if (fs::exists(from / name)) fs::copy(from / name, to / name, fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(from))
        if (e.is_regular_file()) fs::copy_file(e.path(), to / e.path().filename());
}

// The alternating rounds of the real program's starts beside the bench's own first start.
int programRounds(const fs::path& program, const fs::path& base, int rounds, const std::string& self) {
    const fs::path exe = program / "merovin";
    const std::string probe = MEROVIN_BENCH_PROBE_DIR;
    if (!fs::exists(exe) || !fs::exists(fs::path(probe) / "generic")) {
        std::printf("(no program or start probe to time: build merovin and merovin_start_probe)\n");
        return 0;
    }
    std::vector<double> own, first, firstSplash, firstShown, second, secondSplash, silent, bare;
    // Exec to the toolkit up and to the first window on the screen: the program's second start (its
    // splash) beside the bare program's (its frame).
    std::vector<double> toolkit, splashShown, bareToolkit, bareShown;
    bool allOk = true;
    bench_startup::SilentServer server;
    for (int r = 0; r < rounds; ++r) {
        const fs::path round = base / ("round" + std::to_string(r));
        // The bench's own first start, in this process.
        const fs::path installed = round / "own";
        fs::create_directories(installed);
        fs::copy(program / "Kihon", installed / "Kihon", fs::copy_options::recursive);
        core::resetContext();
        core::folders().ProgramFolder = installed.string();
        core::folders().ProgramName = "merovin";
        bench::Stopwatch t;
        allOk = MduMAStartup::Main(false) && allOk;
        own.push_back(t.seconds() * 1000);
        QvGlobal::ReleaseInstanceLock();

        // The program: a first start in a new program folder, then a second start there.
        const fs::path folder = round / "program";
        copyProgramFolder(program, folder);
        const auto note = [&](const char* what, const bench_startup::ProgramStart& s) {
            if (s.ok) return;
            allOk = false;
            std::printf("%s (round %d) did not reach the list:\n", what, r + 1);
            for (const auto& l : s.steps) std::printf("  %s\n", l.c_str());
        };
        auto s = bench_startup::runProgram((folder / "merovin").string(), {}, (round / "home1").string(), probe);
        note("first start", s);
        first.push_back(s.usableMs), firstSplash.push_back(s.splashMs), firstShown.push_back(s.listShownMs);
        // The probe answered the map question No: the next start would ask first. As after a
        // check that succeeded, it checks without asking.
        const auto checkWithoutAsking = [&] {
            std::ofstream(folder / "Connect.ini") << "[接続確認]\r\n接続=0\r\n";
        };
        checkWithoutAsking();
        s = bench_startup::runProgram((folder / "merovin").string(), {}, (round / "home2").string(), probe);
        note("second start", s);
        second.push_back(s.usableMs), secondSplash.push_back(s.splashMs);
        toolkit.push_back(s.toolkitMs), splashShown.push_back(s.firstShownMs);

        // A second start whose update server never answers.
        checkWithoutAsking();
        {
            std::ofstream ini(folder / "Kelmar.ini", std::ios::app);
            ini << "[Update]\r\nServer=http://127.0.0.1:" << server.port() << "/\r\n";
        }
        s = bench_startup::runProgram((folder / "merovin").string(), {}, (round / "home3").string(), probe);
        note("start with a silent update server", s);
        silent.push_back(s.usableMs);

        // The floor: the toolkit's own start with one window.
        s = bench_startup::runProgram(self, {"--bare-window"}, (round / "home4").string(), probe);
        note("bare window", s);
        bare.push_back(s.usableMs);
        bareToolkit.push_back(s.toolkitMs), bareShown.push_back(s.firstShownMs);
        std::error_code ec;
        fs::remove_all(round, ec);
    }
    const auto m = [](const std::vector<double>& v) { return bench::median(v) / 1000; };
    std::printf("\n%d alternating rounds, medians, exec to the file list taking input:\n", rounds);
    std::printf("bench's own first start (in process, no window):         %.3f s\n", m(own));
    std::printf("program, first start:                                    %.3f s (list shown %.3f s; splash %.3f s of it)\n",
                m(first), m(firstShown), m(firstSplash));
    std::printf("program, second start:                                   %.3f s (splash %.3f s of it)\n", m(second),
                m(secondSplash));
    std::printf("program, second start, update server never answering:    %.3f s\n", m(silent));
    std::printf("bare toolkit window in a frame (floor of a Qt start):    %.3f s\n", m(bare));
    std::printf("exec to the toolkit up (its platform loaded): program %.3f s, bare %.3f s (%.2fx)\n", m(toolkit),
                m(bareToolkit), bench::median(toolkit) / bench::median(bareToolkit));
    std::printf("exec to the first window shown: program's splash %.3f s, bare frame %.3f s (%.2fx)\n", m(splashShown),
                m(bareShown), bench::median(splashShown) / bench::median(bareShown));
    return allOk ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--bare-window") return bench_startup::bareWindow(argc, argv);
    std::printf("load average at start: %s\n", loadAverage().c_str());
    const fs::path program = argc > 1 && argv[1][0] ? fs::path(argv[1]) : fs::path(MEROVIN_BENCH_PROGRAM_DIR);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const fs::path kihon = program / "Kihon";
    if (!fs::exists(kihon)) {
        std::fprintf(stderr, "no Kihon folder in %s\n", program.c_str());
        return 1;
    }
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-startup-" + std::to_string(::getpid()));
    const fs::path run = base / "run";
    fs::create_directories(run);
    fs::permissions(run, fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (base / "share").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", run.c_str(), 1);

    // A new installation: the program folder with its base data and nothing installed yet.
    const fs::path installed = base / "program";
    fs::create_directories(installed);
    fs::copy(kihon, installed / "Kihon", fs::copy_options::recursive);
    const int files = countFiles(kihon);

    forms::HeadlessUi ui;
    core::resetContext();
    core::folders().ProgramFolder = installed.string();
    core::folders().ProgramName = "merovin";
    auto t = std::chrono::steady_clock::now();
    const bool first = MduMAStartup::Main(false);
    const double firstStart = since(t);
    QvGlobal::ReleaseInstanceLock();

    core::resetContext();
    core::folders().ProgramFolder = installed.string();
    core::folders().ProgramName = "merovin";
    t = std::chrono::steady_clock::now();
    const bool second = MduMAStartup::Main(false);
    const double secondStart = since(t);
    QvGlobal::ReleaseInstanceLock();

    // The same start where the masters must all be upgraded: base data without its stamps, as
    // the masters of an older installation are found.
    const fs::path older = base / "older";
    fs::create_directories(older);
    fs::copy(kihon, older / "Kihon", fs::copy_options::recursive);
    for (const char* sub : {"Mst", "MST_KAN"}) fs::remove(older / "Kihon" / sub / "SouzoFile.ini");
    core::resetContext();
    core::folders().ProgramFolder = older.string();
    core::folders().ProgramName = "merovin";
    t = std::chrono::steady_clock::now();
    const bool upgraded = MduMAStartup::Main(false);
    const double upgradeStart = since(t);
    QvGlobal::ReleaseInstanceLock();

    t = std::chrono::steady_clock::now();
    fs::copy(kihon, base / "plain", fs::copy_options::recursive);
    const double plainCopy = since(t);

    t = std::chrono::steady_clock::now();
    for (const auto& e : fs::recursive_directory_iterator(kihon)) {
        const fs::path to = base / "flushed" / fs::relative(e.path(), kihon);
        if (e.is_directory()) fs::create_directories(to);
        else if (e.is_regular_file()) shell::copyFile(e.path().string(), to.string());
    }
    const double flushedCopy = since(t);

    std::printf("base files: %d\n", files);
    std::printf("first start:  %.3f s%s\n", firstStart, first ? "" : " (failed)");
    std::printf("second start: %.3f s%s\n", secondStart, second ? "" : " (failed)");
    std::printf("first start upgrading every master (base data without stamps): %.3f s%s\n", upgradeStart,
                upgraded ? "" : " (failed)");
    std::printf("plain copy of the base files:             %.3f s\n", plainCopy);
    std::printf("copy flushing each base file on its own:  %.3f s\n", flushedCopy);
    const int programs = programRounds(fs::absolute(program), base, rounds, fs::canonical("/proc/self/exe").string());
    std::printf("load average at the end: %s\n", loadAverage().c_str());
    std::error_code ec;
    fs::remove_all(base, ec);
    return first && second && upgraded && programs == 0 ? 0 : 1;
}
