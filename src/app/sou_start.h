// SOU_START: the splash window shown while the program prepares its data folders: frameless,
// centred, painted before any work starts.
#pragma once

#include "app/startup.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

class SOU_START : public forms::Form, public MduMAStartup::ProgressSink {
public:
    forms::Picture Picture1{*this, "Picture1"};
    forms::Label lblStarting{*this, "Label1"};
    forms::Label lblProduct{*this, "Label2"};
    forms::Label lblMsg{*this, "lblMsg"};
    // Kept hidden: the splash goes by itself once the start is done.
    forms::Label lblClose{*this, "lblClose"};
    forms::Label lblMessage{*this, "lblMessage"};

    SOU_START();
    // Sets the message line and lets it paint at once.
    void DispMsg(const std::string& text) override;
};
