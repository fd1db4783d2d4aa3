// bench_lzh_sets: a backup set of about 50 MB of drawings (half repetitive bitmaps, half noise)
// packed by the archiver command line ("a -n1 -d1 ...") and by the whole backup (pack, cut into
// pieces, copy with the descriptor), beside raw createLzh of the same files. Prints seconds and ratios.
//   bench_lzh_sets [megabytes]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "core/db/backup_sets.h"
#include "platform/archive/archive.h"

namespace fs = std::filesystem;

namespace {

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    const int mb = argc > 1 ? std::atoi(argv[1]) : 50;
    const fs::path base = fs::temp_directory_path() / ("merovin-bench-lzh-" + std::to_string(::getpid()));
    const fs::path work = base / "TMP";
    fs::create_directories(work);
    std::mt19937 g(7);
    const int files = mb * 4;  // 256 KB each
    for (int i = 0; i < files; ++i) {
        std::string bytes(256 * 1024, '\0');
        if (i % 2 == 0) {
            for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>((k / 97) % 7 == 0 ? 0 : 255);
        } else {
            for (auto& c : bytes) c = static_cast<char>(g() & 0xFF);
        }
        writeBytes(work / ("東京-" + std::to_string(i) + "_SOT01位.bmp"), bytes);
    }
    std::printf("set: %d files, %d MB\n", files, mb);

    auto t = std::chrono::steady_clock::now();
    archives::createLzh((base / "raw.lzh").string(), archives::filesOf(work.string(), "*.*"));
    const double raw = since(t);

    t = std::chrono::steady_clock::now();
    std::string out;
    const int rc = archives::Unlha("a -n1 -d1 \"" + (work / "cmd.lzh").string() + "\" \"" + work.string() + "/*.*\"", out, 255);
    const double cmd = since(t);
    fs::remove(work / "cmd.lzh");

    fs::create_directories(base / "drive");
    t = std::chrono::steady_clock::now();
    SO_TXT_COPY::PackLzhBackup(work.string(), (base / "drive").string(), "Qv_SO_MAPT01_Bk");
    const double set = since(t);

    std::printf("raw createLzh: %.2f s (%.1f MB)\n", raw, fs::file_size(base / "raw.lzh") / 1048576.0);
    std::printf("Unlha a -n1 -d1: %.2f s (%.2fx) rc=%d\n", cmd, cmd / raw, rc);
    std::printf("PackLzhBackup (pack, pieces, copy): %.2f s (%.2fx)\n", set, set / raw);
    fs::remove_all(base);
    return 0;
}
