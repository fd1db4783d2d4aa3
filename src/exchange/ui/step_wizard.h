// The step wizard frame of the exchange wizards. Panel-start layout: a title strip, one panel per
// step (only the current one shows), a ready step whose panel holds Start ("開始(&G)") and Stop
// ("中止(&X)"), and a button bar with Back, Next, Cancel, a status line and a meter. Bar-start
// layout (setBarStart before finishLayout): Start and Stop sit in the bar beside Back and Next,
// Start is enabled on the last step only, Next checks and leaves the current step, the bar stays
// usable during a job, and the window's place and size are kept in "WindowPos.ini".
// A wizard derives from it, fills its panels and gives its checks and its job; the folder boxes
// and check grids of its steps use the pickers and check-all helpers below.
//
// The job tells the frame what it wrote and what it did not (noteWritten, noteNotWritten,
// noteFailure; an exception out of the job is a failure too). The run's last message is the
// frame's: its headline (「完了しました。」 or the wizard's own, 「処理を中止しました。」 after a stop,
// what failed after a failure, what happened when nothing was written, never 「完了」 then),
// followed by what was written and what was not.
// After a bar-start run that did its job the bar stays full and the status line says it was done,
// while that message is read and after, until the user moves to another step or a run starts again
// (a start given up at its check or question keeps it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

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
    // The bar-start layout's status panel and progress bar (in place of Text1 and CSMeter1).
    forms::Panel sspMsg{*this, "sspMsg"};
    forms::ProgressMeter PBar{*this, "PBar"};

    void ShowStep(int n);
    int currentStep() const { return step_; }
    int stepCount() const { return steps_; }
    void SetStatusText(const std::string& text);
    // The stop poll of a running job: true when the user asked to stop and confirmed it.
    bool CheckStop();
    bool stopRequested() const { return stop_; }
    bool barStart() const { return barStart_; }

    // Progress of a job: the range (a negative low end counts as 0, a high end not above the low
    // end as low + 1, a value outside as the low end) and one step.
    void SetProgressRange(double low, double high, double value);
    void StepProgress();
    // The meter of the layout in use.
    forms::ProgressMeter& meter() { return barStart_ ? PBar : CSMeter1; }

    // "参照...": the folder browser, at the box's folder when it names one; an answer replaces the
    // box text, a cancel leaves it.
    void browseFolderInto(forms::TextBox& box);
    // A folder the wizard's mode fixes: read-only, out of the tab order, its buttons hidden.
    // "表示": the program's folder viewer at the box's folder (the file manager when none is set).
    void showFolderOf(const forms::TextBox& box);
    static void fixFolderBox(forms::TextBox& box, forms::Button* browse, forms::Button* viewer);
    // Check-all of column 1 (mode 1 checks every row, 2 clears), and the ticked rows.
    static void setAllChecks(forms::Grid& grid, bool on);
    static long checkedRows(forms::Grid& grid);
    // The folder and drive viewer the "フォルダ／ドライブの内容を表示します" buttons open (set by the
    // program; without it those buttons stay hidden).
    static std::function<void(const std::string&)>& folderViewer();

protected:
    // name: the form's name; title: the caption before "　 Step n/N"; instructions: one per step.
    StepWizard(const std::string& name, std::string title, const std::vector<std::string>& instructions);
    // The last layout rows: what each step panel holds (rows added to PanWiz[i]).
    void finishLayout();

    // Switches to the bar-start layout (before finishLayout).
    void setBarStart() { barStart_ = true; }

    // Checks of the steps in order at Start; false after the wizard's own message.
    virtual bool checkStep(int n) { return true; }
    // The check when step n is left by Next (false after the wizard's own message: the step stays);
    // bar-start: what leaving it does.
    virtual bool checkLeave(int n) { return true; }
    virtual void leaveStep(int n) {}
    // Bar-start: the input check and the confirmation question at Start; false ends there.
    virtual bool checkStart() { return true; }
    // Runs when step n is shown.
    virtual void enterStep(int n) {}
    // The job Start runs.
    virtual void runJob() = 0;
    // Whether the job ends with the frame's final message.
    virtual bool finalMessage() const { return true; }
    // The final message of a job that ran to its end, and of one stopped.
    virtual std::string doneMessage() const { return "完了しました。"; }
    virtual std::string stoppedMessage() const { return "処理を中止しました。"; }
    // The final message of a job that ran to its end without writing anything (every file skipped,
    // nothing to take): never 「完了」, which would say it did what it was asked.
    virtual std::string nothingDoneMessage() const { return "処理を終えましたが、書き込んだものはありません。"; }
    // Runs once the job has ended and the buttons are back (a job that decided to close the window).
    virtual void afterJob() {}
    // A stop the job itself decides on (the user cancelled one of its questions).
    void requestStop() { stop_ = true; }
    bool running() const { return running_; }

public:
    // What the run wrote (a file, a count of records with where they went).
    void noteWritten(const std::string& what);
    // What the run left out on purpose, with why (a file of a later version, a row without its code).
    void noteNotWritten(const std::string& what);
    // A write that failed, with why: the run did not do what it was asked.
    void noteFailure(const std::string& why);
    bool runFailed() const { return !notes_.failures.empty(); }
    // A run that ended by itself (no stop, no failure) and noted nothing written.
    bool wroteNothing() const;
    // The last message of a run as the frame composes it from its headline and the notes.
    struct RunNotes {
        std::vector<std::string> written, notWritten, failures;
    };
    static std::string RunMessage(const std::string& headline, const RunNotes& notes);
    const RunNotes& runNotes() const { return notes_; }

private:
    void start();
    void runNoted();
    void tell();
    RunNotes notes_;

    std::string title_;
    int steps_ = 0;
    int step_ = 0;
    bool stop_ = false;
    bool running_ = false;
    bool barStart_ = false;
    bool shownDone_ = false;  // the meter and the status line show the end of a run that did its job
};

}  // namespace exchange::ui
