// The two "比準表名" dialogs: SO_YOUTOHJN asks for the comparison-table set of the current land,
// SO_YOUTOHJN2 for its zone and set. They store nothing: the caller reads HijunName (and YotoName)
// after Disp answered true, then unloads the dialog. An empty name means the file's own setting.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_YOUTOHJN : public forms::Form {
public:
    SO_YOUTOHJN();

    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 1 the set name
    forms::ControlArray<forms::Button> Command1{*this, "Command1"}; // 0 OK, 1 キャンセル, 2 システム設定に戻す
    forms::ListBox List1{*this, "List1"};

    // Shows the dialog modally with the current name; true when confirmed.
    bool Disp(const std::string& currentName);
    std::string HijunName() const { return ImText1[1].text(); }
    void setHijunName(const std::string& name) { ImText1[1].setText(name); }
    // Empties box i and opens its list afresh (the box's drop-down request).
    void ClearAndList(int index);

protected:
    SO_YOUTOHJN(const std::string& name, bool withZone);
    virtual void confirm();
    void boxFocus(int index);
    void listChosen();
    bool result_ = false;
    bool firstActivation_ = false;
    int listTarget_ = -1;
    bool withZone_ = false;
};

class SO_YOUTOHJN2 : public SO_YOUTOHJN {
public:
    SO_YOUTOHJN2();
    bool Disp(const std::string& currentZone, const std::string& currentName);
    std::string YotoName() const { return ImText1[0].text(); }
    void setYotoName(const std::string& zone) { ImText1[0].setText(zone); }

protected:
    void confirm() override;
};
