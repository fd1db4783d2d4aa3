// A fresh program folder with master, case-master and valuation folders for each test; the
// headless forms driver answers message boxes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/base/context.h"
#include "masters/master_spec.h"
#include "platform/dao/database.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace masters_test {

class MastersTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::resetContext();
        masters::resetPickState();
        auto& f = core::folders();
        f.ProgramFolder = dir.str();
        f.MasterFolder = dir.file("MST");             // not created: the masters make it
        f.CaseMasterFolder = dir.file("MST_KAN");     // not created either
        f.ValuationRootFolder = dir.file("DATA");
    }
    void TearDown() override { core::resetContext(); }

    std::string master(const std::string& name) const { return dir.file("MST/" + name); }
    std::string caseMaster(const std::string& name) const { return dir.file("MST_KAN/" + name); }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};

}  // namespace masters_test
