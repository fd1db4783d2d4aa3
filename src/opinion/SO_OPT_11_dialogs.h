// The worksheet's three small dialogs: 変動率代入 (how the half-year rates are assigned in bulk),
// 検索 (a land number searched again and again through the worksheet's SearchValue) and the fixed
// text of the working procedure (作成の手順).
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_OPT_11;

class SO_OPT_11_Hendo : public forms::Form {
public:
    forms::ControlArray<forms::OptionButton> SSOpt{*this, "SSOpt"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    SO_OPT_11_Hendo();
    // 1 OK, 2 cancel. lowerPriority: the worksheet's "変動率は、下期を優先にする。".
    int Disp(bool lowerPriority);
    int CalcType() const;
    void setCalcType(int v);
    double Wari1() const { return ImNumber1[0].value(); }
    void setWari1(double v) { ImNumber1[0].setValue(v); }
    double Wari2() const { return ImNumber1[1].value(); }
    void setWari2(double v) { ImNumber1[1].setValue(v); }
    int CALCFG() const;
    void setCALCFG(int v);
    void ClearControls();
    static std::string PriorityHalfWord(bool lowerPriority) { return lowerPriority ? "下期" : "上期"; }
    void ReadSettings();
    void WriteSettings();
    bool CheckInput();

private:
    int result_ = 2;
};

class SO_OPT_11_Search : public forms::Form {
public:
    forms::ControlArray<forms::OptionButton> SSOpt{*this, "SSOpt"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::Label Label1{*this, "Label1"};
    forms::TextBox ImTxt{*this, "ImTxt"};
    forms::Button cmdOK{*this, "cmdOK"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    SO_OPT_11_Search();
    // 2 at first and after 閉じる, 1 after a search.
    int Disp(SO_OPT_11& obFrm, int lnKBN, const std::string& szName);
    std::string SearchString() const { return ImTxt.text(); }
    void Prepare(int lnKBN, const std::string& szName);
    void ClearControls();

private:
    SO_OPT_11* caller_ = nullptr;
    int result_ = 2;
    bool activated_ = false;
};

class SO_OPT_11_HELP : public forms::Form {
public:
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::ControlArray<forms::Panel> SSPanelBody{*this, "SSPanelBody"};
    forms::ControlArray<forms::Label> Label4{*this, "Label4"};
    forms::ControlArray<forms::Label> Label5{*this, "Label5"};
    forms::Panel sspBottom{*this, "sspBottom"};
    forms::Button cmdOK{*this, "cmdOK"};

    SO_OPT_11_HELP();
    int Disp(forms::Form& obFrm);
    void ZpfResize() {}

private:
    forms::Form* caller_ = nullptr;
};
