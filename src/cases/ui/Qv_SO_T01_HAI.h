// Qv_SO_T01_HAI (配分法マスタ): the allocation master editor, ten structures side by side, each a
// group of four grid columns with a worked example of the allocation arithmetic; and its exchange
// dialog Qv_SO_T01_HAI_TXT (データ授受), which copies the master file to another folder or
// restores it from there. The master is "更地等価格テンプレート.ini" (cases/allocation_store.h).
//
//   Qv_SO_T01_HAI editor;
//   editor.Load();
//   editor.Disp(&card);          // modal; "OK" saves, "キャンセル" leaves the file as it was
#pragma once

#include <string>
#include <vector>

#include "cases/allocation_store.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class Qv_SO_T01_HAI : public forms::Form {
public:
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 OK, 1 キャンセル
    forms::Button cmdClear{*this, "cmdClear"};
    forms::Button cmdFile{*this, "cmdFile"};
    forms::ControlArray<forms::Button> cmdCol{*this, "cmdCol"};        // 0 列挿入, 1 列削除, 2 列クリア

    Qv_SO_T01_HAI();

    // Disp: keeps the owning card, reads the master and shows the editor modally.
    void Disp(forms::Form* owner);
    // LoadData: the grid from the master file again (after a restore).
    void LoadData();
    // DATA_PUT: nothing is kept per case.
    void DATA_PUT() {}
    // CalcMaster(column): 0 every group, else the group beginning at the column.
    void CalcMaster(int column);
    // CalcGenkaRitsu(first column of a group): that group's rates; nothing before the first showing.
    void CalcGenkaRitsu(int column);
    // SaveTemplate: the master file from the grid; false (after saying why) when refused.
    bool SaveTemplate();
    // LoadTemplate: the grid from the master file (as LoadData).
    void LoadTemplate() { LoadData(); }
    // Commands.
    void OkCommand();
    void ClearCommand();
    void FileCommand();
    void ColumnCommand(int which);

    const cases::allocation::Master& master();
    forms::Form* OwnerForm() const { return owner_; }

private:
    void buildGrid();
    void clearGrid();
    void capture();
    void render();
    int groupStart(int col) const;

    cases::allocation::Master master_;
    std::vector<cases::allocation::EraEntry> eras_;
    forms::Form* owner_ = nullptr;
    bool rendering_ = false;
    bool activated_ = false;
};

class Qv_SO_T01_HAI_TXT : public forms::Form {
public:
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // 0 ファイル複写, 1 ファイル復元
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};       // 0 the other folder
    forms::ControlArray<forms::Button> cmdTool1{*this, "cmdTool1"};      // 0 参照
    forms::ControlArray<forms::Button> cmdExp{*this, "cmdExp"};          // 0 the folder browser
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};    // 0 start, 1 キャンセル
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};       // 0 progress

    explicit Qv_SO_T01_HAI_TXT(Qv_SO_T01_HAI* editor = nullptr);

    // Copy out (option 0) or restore (option 1) with the folder typed.
    void Start();

private:
    void optionChosen();
    Qv_SO_T01_HAI* editor_;
};
