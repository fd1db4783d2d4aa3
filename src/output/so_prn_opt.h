// The spreadsheet output dialog (SO_PRN_OPT, "エクセル出力条件"): the distributed base workbook,
// the output folder and the workbook kind. Paths and kind are kept per calling screen in
// ExcelOutput.ini of the open valuation file's folder. The two password boxes stay hidden and
// their contents are never written to that file (see README.md).
#pragma once

#include <string>

#include "platform/forms/forms.h"

class SO_PRN_OPT : public forms::Form {
public:
    SO_PRN_OPT();

    forms::ControlArray<forms::TextBox> imTxt{*this, "imTxt"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Frame Frame1{*this, "Frame1"};  // エクセルの種類
    forms::OptionButton Option2{*this, "Option2"};  // 【正式版】計算式無し
    forms::OptionButton Option1{*this, "Option1"};  // 【参考版】計算式入り
    forms::CheckBox Check1{*this, "Check1"};  // update only (hidden)
    forms::Label LabelBase{*this, "LabelBase"};  // what the base workbook is and where it comes from
    forms::Label LabelName{*this, "LabelName"};  // the name the workbooks get (.xls or .xlsx by the caller)
    forms::Button CmdOK{*this, "CmdOK"};
    forms::Button CmdCancel{*this, "CmdCancel"};

    // 1 OK, 2 cancelled.
    int Disp(const forms::Form* caller);
    const std::string& GetBaseExcelPath() const { return basePath_; }
    const std::string& GetNewExcelPath() const { return newPath_; }
    const std::string& GetExcelPass() const { return readPass_; }
    const std::string& GetExcelSavePass() const { return writePass_; }
    bool GetUpdateFlg() const { return updateOnly_; }

    // ExcelOutput.ini of the open valuation file.
    static std::string SettingsPath();
    // The extension of the workbooks a print screen writes: ".xlsx" for the general report, ".xls"
    // for the large-factory and golf-course reports (with their password).
    static std::string WorkbookExtension(const std::string& callerName);

private:
    void ok();
    void saveSettings();
    std::string caller_;
    int result_ = 2;
    std::string basePath_, newPath_, readPass_, writePass_;
    bool updateOnly_ = false;
};
