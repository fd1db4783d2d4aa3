#include "core/base/drive_wait.h"
#include "core/base/list_helpers.h"

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/headless.h"
#include "platform/forms/message_box.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

class AnswerBoxes : public forms::MessageBoxBackend {
public:
    int show(const forms::MessageBoxRequest& r) override {
        prompts.push_back(r.prompt);
        styles.push_back(r.style);
        if (onAsk) onAsk();
        if (answers.empty()) return forms::vbCancel;
        int a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<int> answers;  // then Cancel
    std::vector<std::string> prompts;
    std::vector<int> styles;
    std::function<void()> onAsk;
};

struct Box {
    std::string text;
    void setText(const std::string& t) { text = t; }
};

TEST(ListHelpers, ComboSelections) {
    forms::Form f("F");
    forms::ComboBox c(f, "Combo1");
    c.AddItem("一", 1, -1);
    c.AddItem("三", 3, -1);
    QvGlobal::SelectComboItemData(c, "03");
    EXPECT_EQ(QvGlobal::SelectedListText(c), "三");
    EXPECT_EQ(QvGlobal::SelectedItemData(c), 3);
    QvGlobal::SelectComboItemData(c, "");
    EXPECT_EQ(c.ListIndex(), -1);
    EXPECT_EQ(QvGlobal::SelectedItemData(c), 0);
    QvGlobal::SelectComboText(c, "一");
    EXPECT_EQ(c.ListIndex(), 0);
    QvGlobal::SelectComboText(c, "二");
    EXPECT_EQ(c.ListIndex(), -1);
    QvGlobal::FillSearchRangeList(c);
    ASSERT_EQ(c.ListCount(), 2);
    EXPECT_EQ(c.List(0), "現在の列");
    EXPECT_EQ(c.ItemData(1), 1);
}

TEST(ListHelpers, DropDownListOpensTheFocusedCombo) {
    forms::HeadlessUi ui;
    QvGlobal::DropDownList();  // no window: nothing happens
    forms::Form f("F");
    forms::ComboBox c(f, "Combo1");
    forms::TextBox t(f, "Text1");
    int keys = 0;
    t.onKeyDown = [&](int& code, int shift) { keys += code == forms::vbKeyDown && shift == forms::vbAltMask; };
    f.Show();
    c.focus();
    QvGlobal::DropDownList();
    EXPECT_TRUE(c.droppedDown());
    // Another field gets the keys as it would get them from the keyboard.
    t.focus();
    QvGlobal::DropDownList();
    EXPECT_EQ(keys, 1);
    f.Unload();
}

TEST(DriveWait, AsksUntilReadyOrCancelled) {
    testing_support::TempDir t;
    auto boxes = std::make_shared<AnswerBoxes>();
    auto previous = forms::setMessageBoxBackend(boxes);
    Box box;

    // Ready at once: no question.
    KELMAR::WaitForDrive(box, t.str() + "  ", 1);
    EXPECT_EQ(box.text, t.str());
    EXPECT_TRUE(boxes->prompts.empty());

    // Not ready: asked; the user cancels.
    KELMAR::WaitForDrive(box, t.file("usb"), 1);
    ASSERT_EQ(boxes->prompts.size(), 1u);
    EXPECT_EQ(boxes->prompts[0], KELMAR::DriveNotReadyPrompt(t.file("usb")));

    EXPECT_EQ(boxes->styles[0], forms::vbOKCancel | forms::vbQuestion);

    // Not ready: the user inserts the medium and presses OK.
    boxes->answers = {forms::vbOK};
    boxes->onAsk = [&] { std::filesystem::create_directory(t.file("usb")); };
    KELMAR::WaitForDrive(box, t.file("usb"), 1);
    EXPECT_EQ(boxes->prompts.size(), 2u);
    boxes->onAsk = nullptr;

    // Mode 2 tests once and never asks.
    KELMAR::WaitForDrive(box, t.file("usb2"), 2);
    EXPECT_EQ(box.text, t.file("usb2"));
    EXPECT_EQ(boxes->prompts.size(), 2u);
    forms::setMessageBoxBackend(previous);
}

}  // namespace
