// Answers the next print check list (frmMsgList, what a print would leave blank or print too narrow
// to read, put before anything goes out) on the headless backend as a user who goes on (このまま出力)
// or stops (中止), keeping its lines ("[key] message") where the test reads them.
#pragma once

#include <string>
#include <vector>

#include "output/frm_msg_list.h"
#include "platform/forms/headless.h"

namespace testsupport {

struct CheckList {
    std::vector<std::string> lines;
    int shown = 0;
    std::string listed() const {
        std::string out;
        for (const auto& l : lines) out += "\n  " + l;
        return out;
    }
};

// `screen`: the print screen whose list it is, asked afresh (its last run's findings forgotten).
inline void answerCheckList(forms::HeadlessUi& ui, CheckList& list, const std::string& screen, bool stop = false) {
    frmMsgList::ForgetFindings(screen);
    ui.onModal("frmMsgList", [&list, stop](forms::Form& f) {
        auto& l = static_cast<frmMsgList&>(f);
        ++list.shown;
        list.lines.clear();
        for (int r = 1; r <= l.SSErr_Mess.MaxRows(); ++r) list.lines.push_back(l.SSErr_Mess.GetText(1, r));
        (stop ? l.cmdCancel : l.cmdGoOn).click();
    });
}

}  // namespace testsupport
