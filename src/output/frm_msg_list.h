// The print check message list (frmMsgList, "印刷チェックメッセージ"): the messages of the
// pre-print check, one per row, which the user can print (to the printer, the preview or a PDF).
// Before a report run outputs anything it comes up with the question whether to go on
// (ConfirmBeforeOutput); after a run it shows what the output itself added (ShowFindings).
#pragma once

#include <string>
#include <unordered_set>

#include "platform/forms/forms.h"

class frmMsgList : public forms::Form {
public:
    frmMsgList();

    forms::Label lblBeforeOutput{*this, "lblBeforeOutput"};
    forms::Grid SSErr_Mess{*this, "SSErr_Mess"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Button cmdGoOn{*this, "cmdGoOn"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    // Adds "[" + key + "] " + message as the new last row (what the pre-print check does), unless
    // the list already holds that line: a value two pages print is named once.
    void AddMessage(const std::string& key, const std::string& message);

    // After a run of a print screen (`screen`, its name): the list shown modally when it holds
    // findings other than those the user closed after that screen's last run, so the same list
    // does not come back after every preview and PDF and take the next click. False when it was
    // not shown (no findings, or only the ones put before).
    bool ShowFindings(const std::string& screen);
    // Before a print screen (`screen`, its name) outputs anything: the list shown modally with the
    // choice to go on (このまま出力, the default) or to stop (中止, also Escape and the close box),
    // unless it holds no findings, or the output is a preview (its rehearsal's pages were all the
    // preview's, MduPrint_V7::TakeRehearsalForPreview) and they are only those the user went on with
    // at that screen's last run.
    // True: go on. `shown` (when given) tells whether the list came up. Going on, the output file the
    // print's command left to ask after its check is asked then (MduPrint_V7::OutputFileAfterCheck):
    // none chosen is no output.
    bool ConfirmBeforeOutput(const std::string& screen, bool* shown = nullptr);
    // A print screen opened afresh shows its first run's findings whatever it showed before.
    static void ForgetFindings(const std::string& screen);

private:
    bool confirmFindings(const std::string& screen, bool* shown);
    void printList();
    // The lines of the list's rows, as many as `linesOf_` rows (the rows may be emptied from outside).
    std::unordered_set<std::string> lines_;
    int linesOf_ = 0;
    // Shown as the question before output (true) or as the list after a run (false).
    void askMode(bool on);
    bool goOn_ = true;
};
