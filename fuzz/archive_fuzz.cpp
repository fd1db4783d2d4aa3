// Any bytes as a zip or LZH archive, extracted: no crash, no hang, and nothing lands outside the
// target folder: afterwards the sandbox holds only the archive and the target, and the target
// only plain files and folders (no links, no devices). A failed extraction leaves the target empty.
// Run it with TMPDIR on a tmpfs (/dev/shm): every extraction syncs what it writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/archive/archive.h"

namespace fs = std::filesystem;

namespace {

const fs::path& sandbox() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("merovin-archive-fuzz-" + std::to_string(::getpid()));
        fs::remove_all(d);
        fs::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(fs::temp_directory_path() / ("merovin-archive-fuzz-" + std::to_string(::getpid())), ec);
        });
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& box = sandbox();
    const fs::path archive = box / "in.arc";
    const fs::path target = box / "out" / "inner";
    {
        std::ofstream out(archive, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    fs::create_directories(target);
    archives::ExtractLimits limits;
    limits.maxTotalBytes = 4 << 20;
    limits.maxEntries = 2000;
    bool failed = false;
    try {
        (void)archives::list(archive.string());
    } catch (const archives::ArchiveError&) {
    }
    try {
        (void)archives::extract(archive.string(), target.string(), "", limits);
    } catch (const archives::ArchiveError&) {
        failed = true;
    }
    for (const auto& e : fs::directory_iterator(box)) {
        const std::string name = e.path().filename().string();
        if (name != "in.arc" && name != "out") std::abort();
    }
    for (const auto& e : fs::directory_iterator(box / "out"))
        if (e.path().filename() != "inner") std::abort();
    std::size_t entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(target)) {
        ++entries;
        const auto st = fs::symlink_status(e.path());
        if (!fs::is_regular_file(st) && !fs::is_directory(st)) std::abort();
    }
    if (failed && entries != 0) std::abort();
    fs::remove_all(box / "out");
    return 0;
}
