// The properties of a file or folder, shown by the folder browser when no file manager of the
// desktop answers the properties request: name, kind, place, size, times, owner and access.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class FileProperties : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // the values, read-only
    forms::Button cmdClose{*this, "cmdClose"};

    FileProperties();
    // Fills the dialog for `path` and shows it modally.
    void Disp(const std::string& path);

    // What the dialog shows, in the order of its rows: name, kind, place, size, modified, owner,
    // access. Missing entries give empty texts.
    struct Facts {
        std::string name, kind, place, size, modified, owner, access;
    };
    static Facts Read(const std::string& path);
};
