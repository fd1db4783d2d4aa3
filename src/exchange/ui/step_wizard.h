// The step wizard frame of the exchange wizards, in its panel-start layout: a title strip, one
// panel per step (only the current one shows), a ready step whose panel holds Start ("開始(&G)")
// and Stop ("中止(&X)"), and a button bar with Back, Next, Cancel, a status line and a meter.
// A wizard derives from it, fills its panels and gives its checks and its job.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace exchange::ui {

class StepWizard : public forms::Form {
public:
    forms::Panel picTitle{*this, "picTitle"};
    forms::ControlArray<forms::Label> lblTitle{*this, "lblTitle"};  // 0 title, 1 note
    forms::ControlArray<forms::Panel> PanWiz{*this, "PanWiz"};
    forms::ControlArray<forms::Label> lblStep{*this, "lblStep"};  // one per panel
    forms::Label lblReady{*this, "lblReady"};
    forms::Button CmdOK{*this, "CmdOK"};
    forms::Button cmdBreak{*this, "cmdBreak"};
    forms::Panel PanCtl{*this, "PanCtl"};
    forms::Button CmdBack{*this, "CmdBack"};
    forms::Button CmdNext{*this, "CmdNext"};
    forms::Button CmdCancel{*this, "CmdCancel"};
    forms::TextBox Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    void ShowStep(int n);
    int currentStep() const { return step_; }
    int stepCount() const { return steps_; }
    void SetStatusText(const std::string& text);
    // The stop poll of a running job: true when the user asked to stop and confirmed it.
    bool CheckStop();
    bool stopRequested() const { return stop_; }

protected:
    // name: the form's name; title: the caption before "　 Step n/N"; instructions: one per step.
    StepWizard(const std::string& name, std::string title, const std::vector<std::string>& instructions);
    // The last layout rows: what each step panel holds (rows added to PanWiz[i]).
    void finishLayout();

    // Checks of the steps in order at Start; false after the wizard's own message.
    virtual bool checkStep(int n) { return true; }
    // Runs when step n is shown.
    virtual void enterStep(int n) {}
    // The job Start runs.
    virtual void runJob() = 0;
    // Whether the job ends with the frame's final message.
    virtual bool finalMessage() const { return true; }
    // A stop the job itself decides on (the user cancelled one of its questions).
    void requestStop() { stop_ = true; }
    bool running() const { return running_; }

private:
    void start();

    std::string title_;
    int steps_ = 0;
    int step_ = 0;
    bool stop_ = false;
    bool running_ = false;
};

}  // namespace exchange::ui
