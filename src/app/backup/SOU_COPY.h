// SOU_COPY ("データの複写"): copies one valuation file to another row of the valuation-file list:
// every file of the source row's folder into the target row's folder, and the source row's title
// and price time into the target row of "SO_FILE.MDB". Opened by the file list's "ID_ﾃﾞｰﾀ複写".
//
// The copy is made whole first: the files go into a new folder beside the target, and only when
// every one of them is there do the target's old files step aside under work names and the new
// ones take their place; the old ones go to the trash last. A copy or a move that fails halfway
// leaves the target as it was.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace forms {
class Grid;
}

class SOU_COPY : public forms::Form {
public:
    forms::Label Kubun{*this, "Kubun"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};

    SOU_COPY();

    // The list's grid whose target row shows the copied title (the caller's vaSpread1).
    forms::Grid* listGrid = nullptr;

    // Shows the dialog modally: kind text, source row, target row (0: none yet).
    void Disp(const std::string& kindText, int sourceRow, int targetRow);
    // The copy after its question; true when the target received the source.
    bool DATA_COPY(int sourceRow, int targetRow);

    // Called before the n-th of the new files takes its name (0-based); a throw counts as that
    // move failing. For the tests of a failure at each move.
    std::function<void(std::size_t)> beforeMove;

private:
    void start();
};
