// A fresh context whose folders all lie in a test's own folder, with valuation file 2 open in
// SOUZO/0002: what the screens of one valuation file need to open.
#pragma once

#include <filesystem>

#include "core/base/context.h"
#include "support/temp_dir.h"

namespace testing_support {

inline void openValuationFileTwo(const TempDir& dir) {
    core::resetContext();
    auto& f = core::folders();
    f.ProgramFolder = dir.str();
    f.MasterFolder = dir.file("MST");
    f.CaseMasterFolder = dir.file("MST_KAN");
    f.ValuationRootFolder = dir.file("SOUZO");
    core::openFile().CurrentFileNumber = 2;
    std::filesystem::create_directories(dir.path() / "SOUZO" / "0002");
}

}  // namespace testing_support
