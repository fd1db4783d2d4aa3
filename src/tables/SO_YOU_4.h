// SO_YOU_4 (地域格差　　比準項目): the editor of the regional-factor formats of "SO_YOU_4.MDB" in
// CurrentFileFolder. One format at a time, named by a zone and a name (labelled 比準表名: a format is
// graded by the comparison-table set of the same name). One grid per zone (SS1(1), (2), (3), (4), (6);
// rows in tables::You4Layout), only the zone's grid visible. Columns: 1 group, 2 item, 3 比準表項目名,
// 4 比準方法, 5-7 linked items, 8 the published land-price factor name, 9 精通者比準.
//
// Every change of format (another key, 前, 次, 抽出, the restore tools, 初期値へ戻す, closing) first
// saves the format in hand through T_sisan::SaveYou4; 画面クリア does not save.
//
//   tables::you4State().CurrentYou4Key = {};              // the main menu: no zone, no name
//   SO_YOU_4::Disp("", "");
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

class SO_YOU_4 : public forms::Form {
public:
    // Which header field the pick list serves.
    enum ListFor { kListNone = -1, kListZone = 0, kListName = 3 };

    SO_YOU_4();
    ~SO_YOU_4() override;

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};      // 0 the top panel
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};          // 67 用途区域, 3 比準表名, 2 the note
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};      // 0 用途区域, 3 書式名
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};// 0 用途区域番号
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // 1 前, 0 抽出, 2 次, 3 保存
    forms::ListBox List1{*this, "List1"};
    forms::ControlArray<forms::Grid> SS1{*this, "SS1"};                 // 1, 2, 3, 4, 6

    // Opens the editor modally on CurrentFileFolder with a zone and a name (either may be empty).
    static void Disp(const std::string& zone, const std::string& name);
    void DispOn(const std::string& zone, const std::string& name);

    // The grid of You4GridIndex.
    forms::Grid& shownGrid();
    int shownGridIndex() const;

    // Fills the shown grid with the base format "標準" of BaseDataFolder and the built-in linked items.
    void SetDefault();
    // Rebuilds the list of column 4 (比準方法) of a row from the comparison table of its item.
    void Set_HijunTypeList(int row, const std::string& condition);
    // Rebuilds the list of column 3 (比準表項目名) of a row: the set's items of the row's condition.
    void Set_SSCombo(int row);
    // The reaction to a changed cell of column 3 or 4.
    void CheckItemCell(int grid, int col, int row);
    // 地価公示要因項目変更 and 精通者比準ON.
    void RenameToPublicItems();
    void MarkExpertItems();
    static bool IsExpertItem(const std::string& item);
    // Focus after Enter in a header field ("ImNumber1" 0, "ImText1" 0 or 3).
    void SO_SetFocus(const std::string& control, int index, int keyCode = 13);
    // CurrentMdbPath for a header field's list: 0 the prefecture master, 1 the format file.
    void mst_name(int index);
    // Loads the format named by the header fields, then enables 精通者比準ON for grids 1-3.
    void LoadScreenFormat();
    // Tool-bar and menu commands by tool id.
    void ToolCommand(const std::string& id);
    // 前 (-1) / 次 (+1).
    void StepFormat(int direction);
    // 抽出: saves, then opens the format list.
    void OpenFormatList();
    // Takes the clicked entry of the pick list into the field it serves.
    void List1_Click();

    int ListOwner = kListNone;

private:
    void buildLayout();
    void buildGrid(int index);
    void formLoad();
    void formUnload();
    void hideList();
    void showList(ListFor owner);
    void headerFocus(bool number, int index);
    void numberEnter();
    void enterCell(int grid, int col, int row);
    void updateExpertTool();
    std::string conditionOfRow(int row);

    double numberOnFocus_ = 0;
};
