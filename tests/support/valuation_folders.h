// The folders of a test of a tool over the valuation files alone: the program folder "prog" and the
// data root "data" with its valuation root "data/Souzo" under a test's own folder, no masters.
#pragma once

#include <filesystem>

#include "core/base/context.h"
#include "support/temp_dir.h"

namespace testing_support {

inline void valuationFoldersOnly(const TempDir& dir) {
    auto& f = core::folders();
    f.ProgramFolder = dir.file("prog");
    f.RootFolder = dir.file("data");
    f.ValuationRootFolder = dir.file("data/Souzo");
    f.MasterFolder.clear();
    f.SentenceMasterFolder.clear();
    f.UnifiedCodeFolder.clear();
    f.CaseMasterFolder.clear();
}

}  // namespace testing_support
