// KELMAR.WaitForDrive: waits, asking the user, until the drive or folder of the backup screens
// is ready. The readiness test is KELMAR::SetPathTextAndCheck (it writes the path into the box).
#pragma once

#include "core/common/kelmar_text.h"
#include "platform/forms/message_box.h"

#include <string>

namespace KELMAR {

// The question shown while the drive is not ready.
inline std::string DriveNotReadyPrompt(const std::string& drive) {
    return "『" + drive + "』 より\nデータを読み込みます\n準備がよければ『OK』ﾎﾞﾀﾝを押してください。\n"
           "処理を中断する場合は『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。\n";
}

// Mode 1: asks (OK / Cancel) until the drive is ready or the user cancels. Mode 2: tests once.
// Nothing for an empty drive text. Callers look at the box and the folder afterwards.
template <class TextControl>
void WaitForDrive(TextControl& driveBox, const std::string& drive, int mode) {
    if (drive.empty()) return;
    if (mode == 1) {
        while (SetPathTextAndCheck(driveBox, drive) != -1) {
            if (forms::MsgBox(DriveNotReadyPrompt(drive), forms::vbOKCancel | forms::vbQuestion) == forms::vbCancel)
                break;
        }
    } else if (mode == 2) {
        SetPathTextAndCheck(driveBox, drive);
    }
}

}  // namespace KELMAR
