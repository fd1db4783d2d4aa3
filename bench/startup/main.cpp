// bench_startup: the first start of a new installation (the base data of Kihon installed into the
// data folders, the masters brought up to date) and a second start, beside a plain copy of the
// same base files (the floor of any installation) and a copy that flushes each file on its own;
// and a first start where every master is upgraded (base data without its stamps).
// Prints seconds for each.
//   bench_startup [program folder holding Kihon]   (default: the build's program folder)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "platform/forms/headless.h"
#include "platform/shell/files.h"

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

}  // namespace

int main(int argc, char** argv) {
    const fs::path program = argc > 1 ? fs::path(argv[1]) : fs::path(MEROVIN_BENCH_PROGRAM_DIR);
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
    std::error_code ec;
    fs::remove_all(base, ec);
    return first && second && upgraded ? 0 : 1;
}
