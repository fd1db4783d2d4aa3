// FrmPointMap_Z: the editor of one own point ("地図表示", titled by the kind while open): its
// classification (the line of a station), names, address, codes and position, the position set by
// dragging the point's marker on the program's map page. The nearest search writes the point into
// the properties, calls Disp and reads the point back:
//
//   FrmPointMap_Z z; z.Load();
//   z.setKenCode(13); z.setIdo(35.68); ...
//   if (z.Disp("駅", false)) name = z.ShisetuName(), lat = z.Ido();
#pragma once

#include <string>

#include "platform/browser/web_view.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

namespace maps::ui {

class FrmPointMap_Z : public forms::Form {
public:
    forms::Toolbar ssToolBars{*this, "ssToolBars"};
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 2 prefecture, 3 city
    forms::Label SikuName{*this, "SikuName"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 category, 1 name, 2 second name, 3 address
    forms::ControlArray<forms::Button> CsCmd{*this, "CsCmd"};       // 0 確定, 1 キャンセル
    forms::Panel SSPanel_Map{*this, "SSPanel_Map"};
    browser::WebView WebKokudo{*this, "WebKokudo"};
    forms::ListBox List1{*this, "List1"};

    FrmPointMap_Z();

    // Shows the editor modally for the kind; with bNoClear the page stays as the user left it.
    // True when "確定" closed it.
    bool Disp(const std::string& szKomoku, bool bNoClear);

    // ---- the point
    std::string Bunrui2() const { return ImText1[0].text(); }
    void setBunrui2(const std::string& v) { ImText1[0].setText(v); }
    std::string ShisetuName() const { return ImText1[1].text(); }
    void setShisetuName(const std::string& v) { ImText1[1].setText(v); }
    std::string ShisetuName2() const { return ImText1[2].text(); }
    void setShisetuName2(const std::string& v) { ImText1[2].setText(v); }
    std::string Shozai() const { return ImText1[3].text(); }
    void setShozai(const std::string& v) { ImText1[3].setText(v); }
    double KenCode() const { return ImNumber1[2].value(); }
    void setKenCode(double v) { ImNumber1[2].setValue(v); }
    double SikuCode() const { return ImNumber1[3].value(); }
    void setSikuCode(double v) { ImNumber1[3].setValue(v); }
    // Writing 0 stores the default position (35.681382, 139.766084).
    double Ido() const { return ido_; }
    void setIdo(double v);
    double Keido() const { return keido_; }
    void setKeido(double v);

    // ---- the page, commands and pickers
    bool PreparePage();
    // The page prepared for a kind (what Disp does before it shows the window).
    bool PrepareFor(const std::string& szKomoku) {
        kind_ = szKomoku;
        return PreparePage();
    }
    void SetLabelsForKind();
    void Confirm();
    void Cancel();
    bool fssToolBarsToolClick(const std::string& strId);
    void showPicker(int owner);
    void pickerChosen();
    bool busy() const { return busy_; }
    const std::string& kind() const { return kind_; }

    // Formatting routines of the map window's kind.
    static std::string fStringHeadSpaceCreate(const std::string& strValue) { return strValue; }
    static std::string fStringCurrencyFormat(const std::string& strVal);
    static std::string fStringNumberFormat(const std::string& strVal, const std::string& strformat);

private:
    void layoutWindow();
    void placeList(forms::Control& field);
    void showCityName();
    void placePoint();
    bool pointPending_ = false;

    std::string kind_;
    bool result_ = false;
    bool busy_ = false;
    bool firstActivate_ = false;
    int listOwner_ = -1;
    double ido_ = 35.681382;
    double keido_ = 139.766084;
};

}  // namespace maps::ui
