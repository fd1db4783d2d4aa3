// What KAN_CODE1 (general lists) and KAN_CODE2 (factor lists) share: the maintenance of the code
// databases of the unified-code folder. The left grid lists the databases, the right grid edits
// the 50 rows of the one chosen (コード, 内容, 鑑定評価書等, 官報公示).
//
// Viewing never writes. A list whose database is missing shows its built-in rows; a list is
// saved - the database made when missing - only when its rows differ from what was shown, or
// after 基本マスタから読込. A save that fails keeps the user on the list with the edits in the grid.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/grid/cls_focus.h"
#include "masters/codes/code_databases.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace dao {
class Database;
}

namespace masters::ui {

class CodeTableScreen : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::Panel SSPanel3{*this, "SSPanel3"};  // the note above the editor
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};

    // The row of the list grid whose list the editor shows (`no`; 0 before the first load).
    int currentList() const { return no_; }
    // The list on show against the list grid's row.
    std::optional<RecordOnScreen> recordOnScreen() const override {
        if (no_ == 0) return std::nullopt;
        return RecordOnScreen{std::to_string(no_), std::to_string(vaSpread1.ActiveRow())};
    }
    // The database a row of the list grid edits.
    std::string workingPath(int no) const;
    // The base copy of that database in the program folder's Kihon/CODE.
    std::string basePath(int no) const;

    // Creates a code database (INITFLG 1) and closes `db`; TYPFLG is not read.
    static void INIT_CODE(int INITFLG, int TYPFLG, const std::string& DBNAME, dao::Database& db);

protected:
    struct Widths {
        double code, text, hyoka, kanpo;
    };
    CodeTableScreen(std::string name, std::string title, int firstRow, Widths widths);

    // The file name of the database of a list-grid row and the rows built in for it.
    virtual std::string fileName(int no) const = 0;
    virtual std::vector<codes::CodeTableRow> builtInRows(int no) const = 0;

    // Shows list `no` (from its base copy when bKihon).
    void get(int no, bool bKihon);
    // Creates the folder and the database of list `no` when missing.
    void init(int no);
    // Saves list `no` when its rows changed; false when the save failed (a message was shown).
    bool put(int no);
    void RunToolCommand(const std::string& id);
    // Both grids take the room of their panels through the layout; nothing to place by hand.
    void ResizeGrids() {}

    // The form events. Form_Load differs between the twins; Form_Unload saves the current list
    // (cancel = true keeps the window when that failed and the user does not let the edits go).
    virtual void Form_Load() = 0;
    void Form_Activate();
    void Form_Resize() { ResizeGrids(); }
    void Form_Unload(bool& cancel);

    // KAN_CODE1 hands the focus back to the editor after the list changed.
    bool refocusEditor_ = false;
    std::string title_;

private:
    using GridRows = std::vector<std::array<std::string, 4>>;
    void buildLayout();
    GridRows gridRows() const;
    void showRows(const std::vector<codes::CodeTableRow>& rows);
    void shiftRows(int from, int by);
    void confirmRowsChanged();

    int firstRow_ = 1;
    int no_ = 0;
    bool activated_ = false;
    bool forceSave_ = false;   // rows from the base copy become the list's at the next save
    GridRows shown_;           // the rows as loaded, to tell a change
    core::ClsIME ime_;
};

}  // namespace masters::ui
