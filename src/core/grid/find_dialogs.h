// The grid dialogs: 検索 (FrmFind), 置換 (frmReplace), 行数指定 (FrmRow) and
// Enter押下後のｶｰｿﾙ方向設定 (FrmSpreadCursor). A screen loads one, opens it with Disp, reads
// the result members and unloads it (the replace dialog unloads itself).
#pragma once

#include <set>
#include <string>

#include "platform/forms/forms.h"

namespace core {

class FrmFind;

// What a screen offers the find dialog: it searches its own grid on each 次を検索.
class FindCaller {
public:
    virtual ~FindCaller() = default;
    virtual void SearchValue(FrmFind& dialog) = 0;
    // Takes the grid out of edit mode so the active cell shows highlighted.
    virtual void DispHighlightBar() = 0;
};

class FrmFind : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImTxt{*this, "ImTxt"};
    forms::ControlArray<forms::ComboBox> Cbo{*this, "Cbo"};
    forms::ControlArray<forms::CheckBox> Chk{*this, "Chk"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    FrmFind();
    // Shows the dialog modally over the owner; the last settings come from szPath's QvSystem.ini.
    int Disp(FindCaller& obFrm, const std::string& szPath);
    std::string SearchString() const;
    int SearchDirect() const;  // 1 down, 0 up
    int SearchArea() const;    // 0 the active column, 1 the whole sheet
    bool MatchJyoken() const;  // exact match

private:
    void restoreSettings();
    void saveSettings();
    FindCaller* owner_ = nullptr;
    std::string folder_;
    int result_ = 2;
    bool activated_ = false;
};

// The usual SearchValue of a screen: walks the grid from the active cell (never testing it)
// over columns firstCol..lastCol (0 = MaxCols) as the dialog says, wrapping at the ends; the
// hit becomes the active cell. lastRowWrapsEarly: going forward, a row whose successor would
// be MaxRows or beyond wraps to row 1. Shows "検索文字列は見付かりませんでした。" when the walk
// comes back to the start. True when found.
bool SearchGrid(forms::Grid& grid, const FrmFind& dialog, int firstCol = 1, int lastCol = 0,
                bool lastRowWrapsEarly = false);

class frmReplace : public forms::Form {
public:
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::Button cmdNext{*this, "cmdNext"};
    forms::ControlArray<forms::Button> cmdReplace{*this, "cmdReplace"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    frmReplace();
    // Opens the dialog (modeless) over column lnCol of the grid.
    void Disp(forms::Form& OwnerForm, forms::Grid& grid, long lnCol);
    // 次を検索: true when a row was found (it becomes the active cell).
    bool FindNext() { return findStep(true); }
    void ReplaceOne();
    void ReplaceAll();

private:
    bool findStep(bool announceEnd);
    bool matches(const std::string& cellText) const;
    forms::Grid* grid_ = nullptr;
    int col_ = 0;
};

class FrmRow : public forms::Form {
public:
    forms::ControlArray<forms::NumberBox> ImNum{*this, "ImNum"};
    forms::Label Label1{*this, "Label1"};
    forms::Button CmdOK{*this, "CmdOK"};
    forms::Button CmdCancel{*this, "CmdCancel"};

    FrmRow();
    int Disp();
    long EntryRow() const;

private:
    int result_ = 2;
};

class FrmSpreadCursor : public forms::Form {
public:
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> OptCur{*this, "OptCur"};
    forms::Button CmdOK{*this, "CmdOK"};
    forms::Button CmdCancel{*this, "CmdCancel"};

    FrmSpreadCursor();
    int Disp(int nDirect);
    int CursorDirect() const;

private:
    int result_ = 2;
};

}  // namespace core
