// Any bytes as a public-format file: the first byte picks the layout (PTF, PCF or PRF) and whether
// the rest is the record set itself or a format archive holding it (a zip with the archive
// password, unpacked as the import unpacks it). Every
// line is read into the record and its values taken as the import takes them, then the line is
// written again from them, with and without its codes; a line that cannot be read or written is
// refused, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/db/archive_password.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "fuzz_files.h"
#include "platform/archive/archive.h"

namespace {

void readRecords(int layout, const std::string& path) {
    exchange::clsPubFmt2025 rec;
    if (!rec.InitClass(layout, 3)) std::abort();
    if (!rec.FileReadOpenText(path)) return;
    for (int line = 0; line < 200; ++line) {
        const int r = rec.FileReadExJIREI(0);
        if (r == -2) break;
        if (r != 0) continue;
        for (int c = 1; c <= rec.DataCnt(); ++c) {
            const dao::Variant v = rec.COLDATA(c);
            (void)v.toText();
            if (v.isNumeric()) (void)v.toDouble();
        }
        std::string out;
        for (bool codes : {true, false})
            if (!rec.ComposeLine(line % 2 == 0, out, codes) && rec.lastWriteProblem().empty()) std::abort();
    }
    rec.FileCloseText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const bool limited = [] {
        archives::ExtractLimits limits;
        limits.maxTotalBytes = 64ull << 20;
        limits.ratioFloorBytes = 1ull << 20;
        archives::setExtractLimits(limits);
        return true;
    }();
    (void)limited;
    const int layout = data[0] % 3;
    const bool archive = data[0] & 0x80;
    fuzzing::clearScratch();
    if (!archive) {
        readRecords(layout, fuzzing::writeScratch("in.txt", data + 1, size - 1));
        return 0;
    }
    const std::string path = fuzzing::writeScratch("in.ptf", data + 1, size - 1);
    const std::filesystem::path work = fuzzing::scratch() / "work";
    try {
        const auto result = archives::extract(path, work.string(), KELMAR::ArchivePassword());
        for (const std::string& name : result.extracted) {
            const std::filesystem::path file = work / name;
            if (std::filesystem::is_regular_file(file)) readRecords(layout, file.string());
        }
    } catch (const archives::ArchiveError&) {
    }
    return 0;
}
