// bench_cases: 1,000 general transaction cases of every control saved and loaded through the case
// store's generic card transfer, and 1,000 steps to the next case, beside the raw SQLCipher C API
// doing the same inserts and selects. Prints seconds and per-case milliseconds for both.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_common.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bench::Workload w;
    if (argc > 1) w.cases = std::atoi(argv[1]);
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-cases-" + std::to_string(::getpid()));
    fs::create_directories(base / "raw");
    fs::create_directories(base / "store");
    const bench::Timing raw = bench::runRaw((base / "raw" / "SO_T01.MDB").string(), w);
    const bench::Timing st = bench::runStore((base / "store").string(), w);
    fs::remove_all(base);
    auto line = [&](const char* what, const bench::Timing& t) {
        std::printf("%-22s save %6.2f s (%5.2f ms/case)  load %6.2f s (%5.2f ms/case)  step %6.2f s (%5.2f ms/step)\n",
                    what, t.saveSeconds, 1000 * t.saveSeconds / w.cases, t.loadSeconds, 1000 * t.loadSeconds / w.cases,
                    t.stepSeconds, 1000 * t.stepSeconds / w.cases);
    };
    std::printf("%d cases x 551 values and the summary row, encrypted files, one transaction per save\n", w.cases);
    line("raw SQLCipher C API", raw);
    line("case store (card)", st);
    std::printf("processor time: raw save %.2f s load %.2f s step %.2f s; store save %.2f s load %.2f s step %.2f s\n",
                raw.saveCpu, raw.loadCpu, raw.stepCpu, st.saveCpu, st.loadCpu, st.stepCpu);
    std::printf("ratio store/raw, wall clock: save %.2f  load %.2f  step %.2f\n", st.saveSeconds / raw.saveSeconds,
                st.loadSeconds / raw.loadSeconds, st.stepSeconds / raw.stepSeconds);
    std::printf("ratio store/raw, processor:  save %.2f  load %.2f  step %.2f\n", st.saveCpu / raw.saveCpu,
                st.loadCpu / raw.loadCpu, st.stepCpu / raw.stepCpu);
    if (raw.checksum != st.checksum) {
        std::printf("checksums differ: %.3f vs %.3f\n", raw.checksum, st.checksum);
        return 1;
    }
    return 0;
}
