// The four small dialogs that carry a valuation file's rate data through an outside folder:
// KAN_HENDO_EXP / KAN_HENDO_IMP copy the monthly change-rate files ("KAN_HENDO_<key>.ini", whole)
// of the regions marked in the monthly-rate master out of the file's folder and back in;
// KAN_JITEN_EXP / KAN_JITEN_IMP write the time-adjustment editor's rows into "SO_JITEN.ini" and
// copy it out, and read such a file back into the editor's grid.
//
// Choices made: a rate file whose region name cannot stand in a file name (a path separator, "..",
// a character a file name cannot hold) is never read or written; the rows of "SO_JITEN.ini" are
// the records the file really holds, whatever its first record counts; the closing counts of the
// monthly-rate dialogs count the files copied (skipped and missing files are not counted) and a
// failed copy keeps its mark.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

class SO_JITEN;
namespace KAN_HENDO {
class Window;
}

namespace rate_files {

// The shared layout: title, the folder box with its picker and viewer, status box, meter, buttons.
class RateFileDialog : public forms::Form {
public:
    forms::Label lblTitle{*this, "lblTitle"};
    forms::Label lblFolder{*this, "lblFolder"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> cmdTool1{*this, "cmdTool1"};
    forms::ControlArray<forms::Button> cmdExp{*this, "cmdExp"};
    forms::TextBox Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};

    void Disp();
    // The folder and drive viewer of the program (without it the viewer button stays hidden).
    static std::function<void(const std::string&)>& folderViewer();

protected:
    RateFileDialog(const std::string& name, const std::string& title, bool restore);
    virtual void start() = 0;
    virtual void list() {}
    std::string folder() const;

    bool restore_;
};

class KAN_HENDO_EXP : public RateFileDialog {
public:
    explicit KAN_HENDO_EXP(KAN_HENDO::Window& master);

private:
    void start() override;
    KAN_HENDO::Window& master_;
};

class KAN_HENDO_IMP : public RateFileDialog {
public:
    KAN_HENDO_IMP();

private:
    void start() override;
    void list() override;
};

class KAN_JITEN_EXP : public RateFileDialog {
public:
    explicit KAN_JITEN_EXP(SO_JITEN& editor);

private:
    void start() override;
    SO_JITEN& editor_;
};

class KAN_JITEN_IMP : public RateFileDialog {
public:
    explicit KAN_JITEN_IMP(SO_JITEN& editor);
    // The editor row a name goes to: the row holding it, else the row after the data, else 0.
    int FindJitenRow(const std::string& name) const;

private:
    void start() override;
    void list() override;
    SO_JITEN& editor_;
};

}  // namespace rate_files
