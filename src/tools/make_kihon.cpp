// make_kihon <folder>: writes the base data the program folder's "Kihon" ships - the masters'
// base copies and the default settings - with the program's own creators. The build runs it into
// the program folder; running it again changes nothing that is already there.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "core/base/context.h"
#include "masters/base_data.h"
#include "store/file_settings_store.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_kihon <Kihon folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path kihon(argv[1]);
    try {
        for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"}) fs::create_directories(kihon / sub);
        // Settings the creators read (the database password) come from this folder, not a user's.
        core::folders().ProgramFolder = kihon.parent_path().string();
        masters::writeMasterBaseCopies(kihon.string());
        const fs::path settings = kihon / "Mst" / "SO_SET01.MDB";
        if (!fs::exists(settings)) SOU_SOUZO::CreateSettingsTemplate(settings.string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_kihon: %s\n", e.what());
        return 1;
    }
    return 0;
}
