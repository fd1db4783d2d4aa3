// The folders a case card works in, under a test's own folder: the valuation root with file 0007's
// folder, the program folder and the masters'.
#pragma once

#include <filesystem>
#include <initializer_list>

#include "core/base/context.h"
#include "support/temp_dir.h"

namespace testing_support {

inline void prepareCaseFolders(const TempDir& dir, std::initializer_list<const char*> more = {}) {
    auto& f = core::folders();
    f.ValuationRootFolder = dir.str();
    f.ProgramFolder = dir.file("program");
    f.RootFolder = dir.file("program");
    f.MasterFolder = dir.file("MST");
    f.CaseMasterFolder = dir.file("MST_KAN");
    f.UnifiedCodeFolder = dir.file("CODE");
    f.SentenceMasterFolder = dir.file("BUN");
    for (const char* d : {"0007", "program", "MST", "MST_KAN", "CODE", "BUN"}) std::filesystem::create_directories(dir.path() / d);
    for (const char* d : more) std::filesystem::create_directories(dir.path() / d);
    core::openFile().CurrentFileNumber = 7;
}

}  // namespace testing_support
