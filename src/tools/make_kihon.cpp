// make_kihon <folder>: writes the base data the program folder's "Kihon" ships - the masters'
// base copies and the default settings - with the program's own creators. The build runs it into
// the program folder; running it again changes nothing that is already there.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>
#include <string>

#include "core/base/context.h"
#include "masters/base_data.h"
#include "store/file_settings_store.h"
#include "upgrade/folder_work.h"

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
        const auto databases = [&](const char* sub) {
            std::set<std::string> names;
            for (const auto& e : fs::directory_iterator(kihon / sub))
                if (e.is_regular_file() && upgrade::isDatabaseFileName(e.path().filename().string())) names.insert(e.path().filename().string());
            return names;
        };
        const std::set<std::string> hadMst = databases("Mst"), hadCaseMst = databases("MST_KAN");
        masters::writeMasterBaseCopies(kihon.string());
        const fs::path settings = kihon / "Mst" / "SO_SET01.MDB";
        if (!fs::exists(settings)) SOU_SOUZO::CreateSettingsTemplate(settings.string());
        // What was made here has today's layouts: stamped, so a new installation does not rebuild it.
        for (const auto& [sub, had] : {std::pair{"Mst", &hadMst}, std::pair{"MST_KAN", &hadCaseMst}}) {
            std::vector<std::string> made;
            for (const auto& name : databases(sub))
                if (!had->count(name)) made.push_back(name);
            if (!upgrade::StampBaseData((kihon / sub).string(), made)) {
                std::fprintf(stderr, "make_kihon: cannot write the stamps of %s\n", sub);
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_kihon: %s\n", e.what());
        return 1;
    }
    return 0;
}
