// Any bytes as a JAREA package ("<key>-<n>.zip", a folder with "-05.png", "-06.png" and "-04.csv"):
// extracted inside its folder within the archive limits, then every picture in it turned into a
// JPEG, re-encoded at a lower quality and made grey as the drawing import does; a file that is no
// picture is refused with an ImageError, nothing lands outside the folder, no crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_files.h"
#include "platform/archive/archive.h"
#include "platform/imaging/image.h"
#include "platform/shell/safe_file.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        archives::ExtractLimits limits;
        limits.maxTotalBytes = 32ull << 20;
        limits.ratioFloorBytes = 1ull << 20;
        limits.maxEntries = 64;
        archives::setExtractLimits(limits);
        shell::addScratchFolder(fuzzing::scratch().string());
        return true;
    }();
    (void)prepared;
    fuzzing::clearScratch();
    const std::string package = fuzzing::writeScratch("A-1.zip", data, size);
    const fs::path work = fuzzing::scratch() / "TMP";
    try {
        const auto result = archives::extract(package, work.string());
        for (const std::string& name : result.extracted) {
            const fs::path file = work / name;
            if (imaging::formatOf(file.string()) == imaging::Format::Unknown) continue;
            const std::string jpeg = fs::path(file).replace_extension("jpg").string();
            try {
                imaging::convertFile(file.string(), jpeg, imaging::Format::Jpeg, 100);
                imaging::convertFile(jpeg, jpeg, imaging::Format::Jpeg, 70);
                imaging::makeFileGray(jpeg);
            } catch (const imaging::ImageError&) {
            }
        }
    } catch (const archives::ArchiveError&) {
    }
    for (const auto& e : fs::directory_iterator(fuzzing::scratch()))
        if (e.path().filename() != "A-1.zip" && e.path().filename() != "TMP") std::abort();
    return 0;
}
