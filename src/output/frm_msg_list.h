// The print check message list (frmMsgList, "印刷チェックメッセージ"): the messages of the
// pre-print check, one per row, which the user can print.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/forms.h"

namespace report {
class Device;
}

class frmMsgList : public forms::Form {
public:
    frmMsgList();

    forms::Grid SSErr_Mess{*this, "SSErr_Mess"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Button cmdCancel{*this, "cmdCancel"};

    // Adds "[" + key + "] " + message as the new last row (what the pre-print check does).
    void AddMessage(const std::string& key, const std::string& message);

    // Where the printed list goes; unset: the default printer.
    std::function<std::unique_ptr<report::Device>()> openPrinter;

private:
    void printList();
};
