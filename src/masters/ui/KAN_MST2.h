// KAN_MST2 (事例マスタメンテナンス): the case masters 8 to 89 of the case-master folder. The left
// grid lists the catalogue (row r = master r + 7); the right side shows the entries of the master
// chosen there with a mark column, and two entry boxes for a new text and, for the reading
// masters 21 to 26, its reading. Enter stores the boxes as an entry; moving to another master or
// closing stores them into the master left.
#pragma once

#include <string>

#include "masters/ui/reading_proposal.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {

class KAN_MST2 : public forms::Form {
public:
    KAN_MST2();

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::TextBox ImText1{*this, "ImText1"};
    forms::TextBox ImText2{*this, "ImText2"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};

    // Shows the screen modally on catalogue row `row` (master row + 7; below 1: master 8).
    void Disp(int row);
    // A tool-bar command by its id.
    void Tool_Menu(const std::string& id);

    int kan_mst2_init(int n);
    // Shows master n's entries (bKihon: the shipped base copy's). False when the base copy is
    // missing (after its message); the screen is then as it was.
    bool kan_mst2_get(int n, bool bKihon);
    // Stores one entry; false when nothing was stored because the master refused it.
    bool kan_mst2_put(int n, const std::string& text, const std::string& reading, bool reload);
    void kan_mst2_del(int n);
    void kan_mst2_sp_init(int length, int readingFlag);

    // The master on show (0 before the first activation).
    int currentMaster() const { return master_; }
    // The master on show against the list's row (row i lists case master i + 7).
    std::optional<RecordOnScreen> recordOnScreen() const override {
        if (master_ == 0) return std::nullopt;
        return RecordOnScreen{std::to_string(master_), std::to_string(vaSpread1.ActiveRow() + 7)};
    }
    // True while the base copy's entries are on show.
    bool showingBaseCopy() const { return baseShown_; }

private:
    void buildLayout();
    void firstActivation();
    void readingCommand();
    void markAll(bool on);

    int first_ = 8;
    int master_ = 0;
    bool activated_ = false;
    bool baseShown_ = false;
    int rowLeft_ = 0;
    int rowEntered_ = 0;
    ReadingProposal readings_{ImText1, ImText2};
};

}  // namespace masters::ui
