// A general transaction card for the store's tests: the control arrays of the general card with its
// leasehold supplement, and the card services the store calls, recorded so tests can check them.
#pragma once

#include <string>
#include <vector>

#include "cases/transaction_card.h"
#include "test_cards.h"

class TestTransactionCard : public GeneralCardForm, public cases::TransactionCard {
public:
    explicit TestTransactionCard(std::string name = "SO_T01_1", bool withSupplement = true)
        : GeneralCardForm(std::move(name)) {
        if (withSupplement) {
            supplement_ = std::make_unique<SupplementForm>(this->name().substr(0, 6) + "_2");
        }
        onLoad = [this] {
            if (supplement_) supplement_->Load();
        };
        // A change handler as the cards have: silent while the store fills the card.
        ImNumber1.onChange([this](int) {
            if (isLoading()) return;
            ++changesOutsideLoading;
        });
    }

    forms::Form& cardForm() override { return *this; }
    forms::Form* supplementForm() override { return supplement_.get(); }
    SupplementForm& supplement() { return *supplement_; }

    void recalculate() override {
        ++recalculations;
        if (failRecalculation) throw std::runtime_error("計算できません");
    }
    void loadAllocationSheet(const std::string& path) override { allocationLoads.push_back(path); }
    void saveAllocationSheet(const std::string& name, double number) override {
        allocationSaves.push_back(name + "/" + std::to_string(static_cast<int>(number)));
    }
    void clearAllocationSheet() override { ++allocationClears; }

    int recalculations = 0;
    int allocationClears = 0;
    int changesOutsideLoading = 0;
    bool failRecalculation = false;
    std::vector<std::string> allocationLoads;
    std::vector<std::string> allocationSaves;

private:
    std::unique_ptr<SupplementForm> supplement_;
};
