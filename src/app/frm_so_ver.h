// SO_VER: the version dialog "ﾊﾞｰｼﾞｮﾝ情報" with the program's version and the revision it was
// built from (the package's), the supplier's contact lines and the update check on request.
//
// The contact lines are settings in the program folder's Kelmar.ini, section "Contact": for up to
// three offices "Office1".."Office3" (name), "Tel1".."Tel3", "Fax1".."Fax3"; "Url" (web address),
// "Mail" (mail address) and "MapPermit" (the permit line for the background map data). A line
// whose value is not set is not shown.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SO_VER : public forms::Form {
public:
    forms::Panel Panel1{*this, "Panel1"};
    forms::Label lblProduct{*this, "lblProduct"};
    forms::ControlArray<forms::Label> lblVersion{*this, "lblVersion"};
    forms::ControlArray<forms::Label> lblContact{*this, "lblContact"};  // office lines
    forms::Label lblUrl{*this, "lblUrl"};
    forms::Label lblMail{*this, "lblMail"};
    forms::Label lblPermit{*this, "lblPermit"};
    forms::Button Command1{*this, "Command1"};
    forms::Button Command2{*this, "Command2"};

    SO_VER();
    // "Version " + major + "." + minor + "." + revision, plain numbers (Version 2025.2.1).
    static std::string VersionLine();
    // The line below it: the revision of the sources as the package's version says it
    // ("ビルド 2026.1.0+r10822"); "" when the program does not know it.
    static std::string BuildLine();

private:
    void formLoad();
    std::string url_, mail_;
};
