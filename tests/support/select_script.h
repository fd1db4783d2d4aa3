// Scripts the case selection dialog as a user works it: 全呼出 in the condition dialog, then each
// slot filled from a list row through the right-click menu (row 0: the slot's ｸﾘｱ), then 採用.
#pragma once

#include <string>
#include <vector>

#include "caselist/ui/KAN_JireiSearch.h"
#include "caselist/ui/KAN_JireiSelect.h"
#include "platform/forms/headless.h"

namespace testsupport {

// The condition dialog's 全呼出 (the dialog opens it first).
inline void listAllCases(forms::HeadlessUi& ui) {
    ui.onModal("KAN_JireiSearch", [](forms::Form& f) {
        static_cast<caselist::ui::KAN_JireiSearch&>(f).SSActiveToolBars1.run("ID_全呼出");
    });
}

// Row `row` of the list into slot `slot` (0-4) by the right-click menu.
inline void putRowInSlot(forms::HeadlessUi& ui, caselist::ui::KAN_JireiSelect& d, int row, int slot) {
    ui.answerPopup("Menu01_01(" + std::to_string(2 * slot + 1) + ")");
    d.vaSpread1.rightClickCell(2, row);
}

inline void adoptRows(forms::HeadlessUi& ui, std::vector<int> rows) {
    listAllCases(ui);
    ui.onModal("KAN_JireiSelect", [&ui, rows](forms::Form& f) {
        auto& d = static_cast<caselist::ui::KAN_JireiSelect&>(f);
        for (int slot = 0; slot < static_cast<int>(rows.size()); ++slot) {
            if (rows[slot] == 0) d.cmdClear[slot].click();
            else putRowInSlot(ui, d, rows[slot], slot);
        }
        d.CSCmdBtn1[6].click();
    });
}

}  // namespace testsupport
