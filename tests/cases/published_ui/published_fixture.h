// Shared set-up of the published land-price card tests: a valuation file (number 7) under a fresh
// root with its folders, the headless forms backend, and helpers to type into a card by Enter.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cases/case_state.h"
#include "cases/published_ui/published_cards.h"
#include "cases/store_cards.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "platform/forms/headless.h"
#include "support/case_folders.h"
#include "support/temp_dir.h"

class PublishedCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        testing_support::prepareCaseFolders(dir);
        core::openFile().DefaultPrefectureCode = "13";
    }

    void TearDown() override {
        for (int k = 1; k <= 4; ++k)
            if (auto* c = loadedCard(k); c && c->isLoaded()) c->Unload();
        cases::releaseStoreCards();
        resetAll();
    }

    static void resetAll() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }

    static cases::published::CardScreen* loadedCard(int kind) {
        const std::string name = "SO_K0" + std::to_string(kind) + "_1";
        return dynamic_cast<cases::published::CardScreen*>(
            cases::loadedStoreCard(name, [](forms::Form& f) { return dynamic_cast<cases::published::CardScreen*>(&f) != nullptr; }));
    }

    // The card of the kind opened as the main menu opens it (no case).
    cases::published::CardScreen& openFromMenu(int kind) {
        cases::published::OpenPublishedCard(kind, nullptr);
        return cases::published::publishedCard(kind);
    }

    std::string fileFolder() const { return dir.file("0007"); }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
};
