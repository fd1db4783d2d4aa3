/*
 * Remembers the text of cells the user typed and reports those that a screen's rules replace.
 * typed() records a cell under its column and row; work() drops stale entries, runs the rules,
 * compares again and shows the replacements in one message. A cell without a caption is not
 * remembered.
 */
#include "platform/forms/typed_cells.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

#include <vector>

namespace forms {

std::string TypedCells::captionOf(std::string t) {
    // Cuts at the first full-width bracket, then strips blanks from the end: "金額 （千円）" becomes
    // "金額".
    if (const auto unit = t.find("（"); unit != std::string::npos) t.erase(unit);
    for (;;) {
        if (!t.empty() && (t.back() == ' ' || t.back() == '\n')) t.pop_back();
        else if (t.size() >= 3 && t.compare(t.size() - 3, 3, "　") == 0) t.erase(t.size() - 3);
        else return t;
    }
}

std::string TypedCells::captionAt(const Grid& grid, int col, int row) const {
    if (caption_) return caption_(grid, col, row);
    const int t = grid.cellType(col, row);
    const bool figure = t == CellTypeFloat || t == CellTypeInteger || t == CellTypeNumber;
    // Row 0 holds the column titles. A cell type that is no figure gives an empty caption, which
    // keeps it out of held_.
    return figure ? captionOf(grid.GetText(col, 0)) : std::string();
}

void TypedCells::typed(const Grid& grid, int col, int row) {
    std::string now = grid.GetText(col, row);
    // An emptied cell is no longer the user's, so a rule may fill it without a message.
    if (now.empty() || captionAt(grid, col, row).empty()) held_.erase({col, row});
    else held_[{col, row}] = std::move(now);
}

void TypedCells::work(const Grid& grid, const std::string& from, const std::function<void()>& rules) {
    // Only what still stands as typed is the user's (a row moved or another sheet loaded since
    // leaves the memory behind).
    for (auto it = held_.begin(); it != held_.end();)
        it = grid.GetText(it->first.first, it->first.second) == it->second ? std::next(it) : held_.erase(it);
    // Each entry left matches its cell at this point, so a difference found below arose while the
    // rules ran.
    rules();
    std::string said;
    for (auto it = held_.begin(); it != held_.end();) {
        const auto [col, row] = it->first;
        const std::string now = grid.GetText(col, row);
        if (now == it->second) {
            ++it;
            continue;
        }
        said += (said.empty() ? "" : "\n") +
                replacedTypedMessage(captionAt(grid, col, row), it->second, from, now.empty() ? "空欄" : now);
        // The replaced figure is forgotten even when the message is held back below, so it is not
        // reported by a later change.
        it = held_.erase(it);
    }
    if (!said.empty() && !grid.form().isShowingRecord()) MsgBox(said, vbInformation);
}

}  // namespace forms
