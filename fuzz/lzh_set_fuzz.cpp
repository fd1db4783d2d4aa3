// Any bytes as an LZH backup set in a folder: the descriptor "Qv_KAN_MAP_Bk.LST" (the text before the
// first NUL byte) and the rest cut into one to three pieces ".000" onwards (the first byte says how
// many). The set is restored as the program restores it - the descriptor's count of pieces, each
// piece asked for and copied, the pieces joined, the archive extracted - with every question
// answered: the pieces are there, no retry. Whatever the set holds, nothing lands outside the
// target folder and no link or device is made in it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/base/context.h"
#include "core/db/backup_sets.h"
#include "fuzz_files.h"
#include "platform/archive/archive.h"
#include "platform/forms/message_box.h"

namespace fs = std::filesystem;

namespace {

// The user who has every piece at hand and never retries a failed step.
class Answers : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& request) override {
        if (request.prompt.find("継続しますか") != std::string::npos) return forms::vbCancel;
        return forms::vbOK;
    }
};

void prepare() {
    static const bool done = [] {
        forms::setMessageBoxBackend(std::make_shared<Answers>());
        archives::ExtractLimits limits;
        limits.maxTotalBytes = 32ull << 20;
        limits.ratioFloorBytes = 1ull << 20;
        limits.maxEntries = 256;
        archives::setExtractLimits(limits);
        return true;
    }();
    (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    prepare();
    fuzzing::clearScratch();
    const fs::path box = fuzzing::scratch();
    // Files the restore trashes go to a trash of the scratch folder.
    ::setenv("XDG_DATA_HOME", (box / "data").c_str(), 1);
    core::folders().ProgramFolder = (box / "program").string();
    fs::create_directories(box / "program");
    const int pieces = 1 + data[0] % 3;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t nul = rest.find('\0');
    const std::string_view descriptor = rest.substr(0, nul);
    const std::string_view archive = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    fuzzing::writeScratch("set/Qv_KAN_MAP_Bk.LST", reinterpret_cast<const std::uint8_t*>(descriptor.data()), descriptor.size());
    const std::size_t piece = archive.size() / static_cast<std::size_t>(pieces) + 1;
    for (int k = 0; k < pieces; ++k) {
        const std::size_t at = std::min(archive.size(), static_cast<std::size_t>(k) * piece);
        const std::string_view part = archive.substr(at, piece);
        fuzzing::writeScratch("set/Qv_KAN_MAP_Bk.00" + std::to_string(k), reinterpret_cast<const std::uint8_t*>(part.data()),
                              part.size());
    }
    fs::create_directories(box / "target");
    (void)Sou_jirei::ExtractLzhBackup((box / "set").string(), (box / "target" / "inner").string(), "Qv_KAN_MAP_Bk", true);
    for (const auto& e : fs::directory_iterator(box)) {
        const std::string name = e.path().filename().string();
        if (name != "set" && name != "target" && name != "program" && name != "data") std::abort();
    }
    for (const auto& e : fs::directory_iterator(box / "target"))
        if (e.path().filename() != "inner") std::abort();
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(box / "target", ec)) {
        const auto st = fs::symlink_status(e.path());
        if (!fs::is_regular_file(st) && !fs::is_directory(st)) std::abort();
    }
    return 0;
}
