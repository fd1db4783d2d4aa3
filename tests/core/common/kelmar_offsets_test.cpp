/*
 * Checks how a control's position is summed through its containers. A small form holds a text box
 * in a frame in a scroll panel, plus a text box directly on the form, and the test compares the
 * offsets with sums of the geometry it set.
 */
#include <gtest/gtest.h>

#include "core/common/kelmar_offsets.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace {

struct ScrollForm : forms::Form {
    ScrollForm() : forms::Form("frmScroll") {}
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::TextBox Text1{*this, "Text1"};
    forms::TextBox Text2{*this, "Text2"};
};

TEST(ControlOffset, SumsContainersUpToTheScrollPanel) {
    ScrollForm f;
    f.SSScroll1.setGeometry(50, 60, 5000, 4000);
    f.SSScroll1.setHPosition(100);
    f.SSScroll1.setVPosition(200);
    f.Frame1.setParent(&f.SSScroll1);
    f.Frame1.setGeometry(300, 400, 2000, 2000);
    f.Text1.setParent(&f.Frame1);
    f.Text1.setGeometry(10, 20, 500, 300);
    f.Text2.setGeometry(5, 6, 500, 300);

    std::int32_t left = 0, top = 0;
    KELMAR::GetControlOffset(f.Text1, left, top);
    // The panel ends the walk: its scroll position 100 is added, but its own left edge of 50 is
    // not.
    EXPECT_EQ(left, 10 + 300 + 100);
    EXPECT_EQ(top, 20 + 400 + 200);
    EXPECT_EQ(KELMAR::ControlOffsetLeft(f.SSScroll1), 100);
    EXPECT_EQ(KELMAR::ControlOffsetTop(f.SSScroll1), 200);
    EXPECT_EQ(KELMAR::ControlOffsetLeft(f.Text2), 5);   // on the form itself
    EXPECT_EQ(KELMAR::ControlOffsetTop(f.Text2), 6);
}

}  // namespace
