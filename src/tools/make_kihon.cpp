// make_kihon <folder>: writes the base data the program folder's "Kihon" ships - the masters'
// base copies and the default settings - with the program's own creators. The build runs it into
// the program folder. Each run writes the folders anew (what an earlier run wrote goes first), so
// the same program writes the same bytes: a database updated in place would count its changes in
// its header, and two packages of one commit would differ.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <vector>
#include <string>

#include "core/base/context.h"
#include "masters/base_data.h"
#include "platform/dao/database.h"
#include "store/file_settings_store.h"
#include "upgrade/folder_work.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_kihon <Kihon folder>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path kihon(argv[1]);
    // The shipped files are the same whichever build makes them; each tool has a seed of its own, so
    // that no file of one takes the identity of a file of the other.
    dao::setBuildIdentitySeed("merovin base data: masters and settings");
    try {
        for (const char* sub : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO/kihon"}) fs::create_directories(kihon / sub);
        // CODE is written whole by the code lists' own step.
        for (const char* sub : {"Mst", "Kakaku", "MST_KAN", "SOUZO/kihon"})
            for (const auto& e : fs::directory_iterator(kihon / sub))
                if (!e.is_directory()) fs::remove(e.path());
        // Settings the creators read (the database password) come from this folder, not a user's.
        core::folders().ProgramFolder = kihon.parent_path().string();
        const auto databases = [&](const char* sub) {
            std::set<std::string> names;
            for (const auto& e : fs::directory_iterator(kihon / sub))
                if (e.is_regular_file() && upgrade::isDatabaseFileName(e.path().filename().string())) names.insert(e.path().filename().string());
            return names;
        };
        masters::writeMasterBaseCopies(kihon.string());
        const fs::path settings = kihon / "Mst" / "SO_SET01.MDB";
        if (!fs::exists(settings)) SOU_SOUZO::CreateSettingsTemplate(settings.string());
        // What was made here has today's layouts: stamped, so a new installation does not rebuild it.
        for (const char* sub : {"Mst", "MST_KAN"}) {
            const std::set<std::string> names = databases(sub);
            const std::vector<std::string> made(names.begin(), names.end());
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
