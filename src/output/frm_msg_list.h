// The print check message list (frmMsgList, "印刷チェックメッセージ"): the messages of the
// pre-print check, one per row, which the user can print (to the printer, the preview or a PDF).
#pragma once

#include <string>

#include "platform/forms/forms.h"

class frmMsgList : public forms::Form {
public:
    frmMsgList();

    forms::Grid SSErr_Mess{*this, "SSErr_Mess"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    // Adds "[" + key + "] " + message as the new last row (what the pre-print check does).
    void AddMessage(const std::string& key, const std::string& message);

private:
    void printList();
};
