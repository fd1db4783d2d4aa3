// SO_HJN_1 (比準表作成): the comparison-table editor. One table at a time: the key panel (zone,
// set name, condition, item and their numbers), the option groups (row-title kind, display digits,
// rounding), and the grid SS1(1): column 1 the grades' titles, column 2 their own differentials
// ("格差"), columns 3..102 the matrix of target grade (column) against base grade (row).
//
// Every change of table (another key, 前, 次, 抽出, closing) first saves the table on screen through
// T_sisan::SaveHjn, so no edit is lost; 画面クリア and 表クリア do not save.
//
//   tables::hjnState().CurrentHjnKey = {};                      // the main menu: no key
//   core::openFile().CurrentFileFolder = folder;                // with trailing separator
//   SO_HJN_1::Disp(&menu, "", "", "", "");
#pragma once

#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace core {
class ClsIME;
}

class SO_HJN_1 : public forms::Form {
public:
    // Which field the pick list serves (ListTarget).
    enum ListFor { kListNone = -1, kListZone = 0, kListCondition = 1, kListItem = 2, kListSetName = 3, kListTitles = 100 };

    SO_HJN_1();
    ~SO_HJN_1() override;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};   // key panel
    forms::Panel SSPanel2{*this, "SSPanel2"};   // option panel
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};       // 0 用途区域, 1 条件, 2 項目名, 3 比準表名
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"}; // 0 用途区域番号, 1 条件番号
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};    // 0 抽出, 1 前, 2 次, 3 保存
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};           // 0 ｶﾃｺﾞﾘｰﾀｲﾌﾟ, 1 表示桁数, 2 端数処理
    forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};  // 1 文字, 2 数値(未満)
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};  // 1 整数, 2 小数１位, 3 小数２位
    forms::ControlArray<forms::OptionButton> Option4{*this, "Option4"};  // 1 切り捨て, 2 切り上げ, 3 四捨五入, 4 丸め計算
    forms::CheckBox Check1{*this, "Check1"};                              // 範囲指定編集モード
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Picture Picture1{*this, "Picture1"};  // corner legend over the grid's top left
    forms::Grid SS1{*this, "SS1", 1};
    forms::ListBox List1{*this, "List1"};

    // Opens the editor modally on CurrentFileFolder and CurrentHjnKey (a key fixes the table: the key
    // fields and 抽出/前/次 are disabled); the grades move the active cell on the first activation.
    static void Disp(forms::Form* caller, const std::string& rowGrade, const std::string& columnGrade,
                     const std::string& rowValue, const std::string& columnValue);
    // The same on an editor the caller loaded.
    void DispOn(const std::string& rowGrade, const std::string& columnGrade, const std::string& rowValue,
                const std::string& columnValue);

    // Recalculations and reversal of the matrix from the differentials ("[積]", "[差]", patterns 1, 2).
    void Calc_HJN();
    void Calc_HJN2();
    void Calc_HANTEN(int pattern);
    // The heading of matrix column row + 2 from the title of the row; row 0: every heading from rows 1..100.
    void Set_Midasi(int row = 0);
    // The row-title master list of the item, shown when the active cell enters column 1.
    void Set_SO_MSTList();
    // Takes the chosen entry of the pick list into the field it serves.
    void List1_DblClick();
    // Opens the row-title dialog of the item (SO_HJN_4 for items with a grade master, else SO_HJN_2).
    void Dsp_SO_HJN_2();
    // Row insertion and deletion at the active row (ID_行挿入, ID_行削除).
    void InsertGradeRow();
    void DeleteGradeRow();
    // Tool-bar and menu commands by tool id.
    void ToolCommand(const std::string& id);
    // 前 (-1) / 次 (+1).
    void StepTable(int direction);
    // 抽出: saves, then opens the list of stored tables.
    void OpenTableList();

    // The option chosen in each group (0 when none).
    int categoryIndex() const;
    int digitsIndex() const;
    int roundingIndex() const;
    void selectOptions(int category, int digits, int rounding);
    // The grid's extent: the highest row / column holding any text (0 for none).
    int LastDataRow() const;
    int LastDataCol() const;
    // The numeric value of a cell's text (empty or not a number: 0).
    double cellNumber(int col, int row) const;
    void setCellNumber(int col, int row, double value);

    int ListTarget = kListNone;

private:
    void buildLayout();
    void formLoad();
    void formActivate();
    void formUnload();
    void keyTextEnter(int index);
    void keyNumberEnter(int index);
    void keyFieldFocus(bool number, int index);
    void showKeyList(ListFor kind, forms::Control& below);
    void hideList();
    void loadTable();
    void applyCategory();
    void applyDigits();
    void clearRowCells(int row, int lastCol);
    void prepareMatrix();

    std::string grades_[4];
    bool activated_ = false;
    double numberOnFocus_[2] = {0, 0};
    std::unique_ptr<core::ClsIME> ime_;
};
