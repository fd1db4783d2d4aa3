// Shared set-up of the card tests: a valuation file (number 7) under a fresh root with its folders,
// the factor code lists the grid needs, the headless forms backend, and a card loaded on it (the
// general card in CardTest; CardFileTest<Card> for any other).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cases/case_state.h"
#include "cases/flat_store.h"
#include "cases/transaction_card.h"
#include "cases/ui/SO_T01_1.h"
#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "masters/codes/code_databases.h"
#include "platform/forms/controls.h"
#include "platform/forms/headless.h"
#include "support/case_folders.h"
#include "support/temp_dir.h"

template <class Card>
class CardFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetAll();
        testing_support::prepareCaseFolders(dir);
        core::openFile().CurrentFileNumber = 7;
        core::openFile().PriceTimeYear = 2021;
        // A file with its rounding settings: the card asks for them only on a file without any.
        QvGlobal::WriteIni("Calc", "Tochi", inFile("JireiOpt.ini"), "0");
        QvGlobal::WriteIni("Calc", "Tatemono", inFile("JireiOpt.ini"), "0");
        card = &ui.load<Card>();
    }

    void TearDown() override {
        if (card && card->isLoaded()) card->Unload();
        cases::releaseTransactionCards();
        resetAll();
    }

    static void resetAll() {
        core::resetContext();
        core::resetFileSettings();
        cases::resetCaseState();
    }

    // The factor code lists of the grid's item column (street and site conditions).
    void writeFactorCodes() {
        for (const char* key : {"010101", "010104"})
            masters::codes::writeCodeRows(dir.file(std::string("CODE/CODE_026_") + key + ".MDB"),
                                          masters::codes::builtInFactorRows(key));
    }

    std::string fileFolder() const { return dir.file("0007"); }
    std::string inFile(const std::string& name) const { return fileFolder() + "/" + name; }
    // The rounding settings of the unit prices in "JireiOpt.ini".
    void setRounding(const std::string& land, const std::string& building) {
        QvGlobal::WriteIni("Calc", "Tochi", inFile("JireiOpt.ini"), land);
        QvGlobal::WriteIni("Calc", "Tatemono", inFile("JireiOpt.ini"), building);
        card->ReadCalcSettings();
    }

    testing_support::TempDir dir;
    forms::HeadlessUi ui;
    Card* card = nullptr;
};

using CardTest = CardFileTest<SO_T01_1>;

// A new case under its key typed on a card, as the user starts one (the question whether to look
// for it answered no); the card saves the case in hand first.
inline void startNewCase(forms::HeadlessUi& ui, cases::TransactionCardScreen& card, const std::string& name,
                         const std::string& number) {
    card.ImT1[0].focus();
    card.ImT1[0].type(name);
    card.ImT1[0].pressEnter();
    card.ImN1[0].type(number);
    ui.answerMsgBox("のデータは存在しません", forms::vbNo);
    card.ImN1[0].pressEnter();
}

// Cuts each text box a card stores in a field of its case table to what that field keeps (its
// length in characters): a box may take more than its field, the store keeps no more.
inline void holdToTheirFields(forms::Form& card, const std::vector<cases::TextBinding>& bindings,
                              const std::vector<store::FieldLayout>& fields) {
    for (const auto& b : bindings)
        for (const auto& f : fields)
            if (f.name == b.field)
                if (auto* box = dynamic_cast<forms::TextBox*>(card.find(b.array, b.index)); box && f.size > 0) {
                    // The first f.size characters (UTF-8: a character starts at each byte that is
                    // not a continuation byte).
                    const std::string text = box->text();
                    std::size_t end = 0;
                    for (int n = 0; end < text.size(); ++end)
                        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80 && n++ == f.size) break;
                    if (end < text.size()) box->setText(text.substr(0, end));
                }
}
