#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace forms {

class Grid;

// The figures a user typed into the cells of a grid whose rows the screen works out from other
// cells (or fills from a land or a case): what each cell held as typed, so that a rule of the
// screen that replaces one says which figure it replaced (replacedTypedMessage), all the figures
// of one change in one message. The cell box counterpart is NumberBox::replaceTyped.
class TypedCells {
public:
    // What a cell is called in the message; empty: the cell takes no figure of the user's. By
    // default a figure cell is called by its column's title (captionOf).
    using Caption = std::function<std::string(const Grid& grid, int col, int row)>;
    TypedCells() = default;
    explicit TypedCells(Caption caption) : caption_(std::move(caption)) {}

    // The user typed into (or pasted into) the cell: what it holds now is the user's.
    void typed(const Grid& grid, int col, int row);
    // Runs the screen's rules for a change; a figure typed before, still as typed, that they
    // change is said: "... を、<from> <new> に置き換えました。"
    void work(const Grid& grid, const std::string& from, const std::function<void()>& rules);
    // Another record or sheet is shown: nothing on it was typed.
    void clear() { held_.clear(); }
    // A column's title as a message names it: without its unit (" （千円）") and trailing blanks.
    static std::string captionOf(std::string title);

private:
    std::string captionAt(const Grid& grid, int col, int row) const;
    Caption caption_;
    std::map<std::pair<int, int>, std::string> held_;
};

}  // namespace forms
