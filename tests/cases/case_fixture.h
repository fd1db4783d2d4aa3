// Shared set-up of the case store tests: a valuation-file folder (number 7) under a fresh root, the
// program folder beside it, and all program state reset before and after.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cases/case_state.h"
#include "core/base/context.h"
#include "core/common/file_settings.h"
#include "support/temp_dir.h"

class CaseStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        core::folders().ValuationRootFolder = dir.str();
        core::folders().ProgramFolder = (dir.path() / "program").string();
        core::openFile().CurrentFileNumber = 7;
        std::filesystem::create_directories(dir.path() / "0007");
        std::filesystem::create_directories(dir.path() / "program");
    }
    void TearDown() override { resetAll(); }

    static void resetAll() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }

    std::string fileFolder() const { return (dir.path() / "0007").string(); }
    std::string inFile(const std::string& name) const { return fileFolder() + "/" + name; }

    testing_support::TempDir dir;
};
