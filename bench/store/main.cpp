// bench_store: save and reload one page of 300 values for 200 standard lands, through the page store
// and directly on the SQLCipher C API. Prints seconds and per-land milliseconds for both.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "bench_common.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    bench::Workload w;
    if (argc > 1) w.lands = std::atoi(argv[1]);
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-store-" + std::to_string(::getpid()));
    fs::create_directories(base / "raw");
    fs::create_directories(base / "store");
    const bench::Timing raw = bench::runRaw((base / "raw" / "SO_03.MDB").string(), w);
    const bench::Timing st = bench::runStore((base / "store").string(), w);
    fs::remove_all(base);
    auto line = [&](const char* what, const bench::Timing& t) {
        std::printf("%-22s save %7.3f s (%6.2f ms/land)   reload %7.3f s (%6.2f ms/land)\n", what, t.saveSeconds,
                    1000 * t.saveSeconds / w.lands, t.loadSeconds, 1000 * t.loadSeconds / w.lands);
    };
    std::printf("%d lands x %d values (%d numbers, %d texts, %d memos), encrypted files\n", w.lands,
                w.numbers + w.texts + w.memos, w.numbers, w.texts, w.memos);
    line("raw SQLCipher C API", raw);
    line("page store", st);
    if (raw.checksum != st.checksum) {
        std::printf("checksums differ: %.3f vs %.3f\n", raw.checksum, st.checksum);
        return 1;
    }
    return 0;
}
