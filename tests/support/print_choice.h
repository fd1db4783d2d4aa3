// Answers the next print choice (output::FrmPrintTarget) on the headless backend: mode 0 the
// printer, 1 the preview, 2 a PDF file (answer the file dialog after it), -1 キャンセル. A question
// given is checked against the dialog's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "output/print_target.h"
#include "platform/forms/headless.h"

namespace testsupport {

inline void choosePrint(forms::HeadlessUi& ui, int mode, const std::string& question = {}) {
    ui.onModal("FrmPrintTarget", [mode, question](forms::Form& f) {
        auto& d = static_cast<output::FrmPrintTarget&>(f);
        if (!question.empty()) EXPECT_EQ(d.Label1.caption(), question);
        d.Command1[mode < 0 ? 3 : mode].click();
    });
}

}  // namespace testsupport
