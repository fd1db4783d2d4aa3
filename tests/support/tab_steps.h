// A Tab (or Shift+Tab) pressed in a field of a screen and the field the focus goes to: the screens'
// Tab-order tables run through one walker.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/form.h"

namespace testing_support {

struct TabStep {
    forms::Control* from;
    bool back;  // Shift+Tab
    forms::Control* to;
};

inline void expectTabSteps(forms::Form& f, const std::vector<TabStep>& steps) {
    for (const TabStep& s : steps) {
        SCOPED_TRACE(s.from->displayName() + (s.back ? " Shift+Tab" : " Tab"));
        s.from->setFocus();
        s.from->pressKey(forms::vbKeyTab, s.back ? forms::vbShiftMask : 0);
        forms::Control* at = f.activeControl();
        EXPECT_EQ(at, s.to) << "went to " << (at ? at->displayName() : "(none)") << ", not " << s.to->displayName();
    }
}

}  // namespace testing_support
