// msg1 and msg2: the small answer dialogs of the copy and import functions. The caller sets the
// prompt (core::session().OverwritePromptText / ConfirmPromptText) and, for msg1, the caption,
// shows the dialog modally and reads the answer index (OverwriteChoice / ConfirmChoice).
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

// 0 上書き, 1 無視, 2 すべて上書き, 3 ｷｬﾝｾﾙ. Callers asking about many items ask again only while
// the answer is not 2.
class msg1 : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    msg1();
};

// 0 はい, 1 いいえ, 2 すべて上書き, 3 中止.
class msg2 : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    msg2();
};
