/*
 * Shows one note object modally twice, each time with a scripted user, and checks that Disp
 * returns 1 after OK and 2 after a plain close.
 */
#include "app/FrmSet01MakeMsg.h"

#include <gtest/gtest.h>

#include "core/base/context.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

TEST(SettingsMigrationNote, OkGivesOneAnyCloseGivesTwo) {
    testing_support::TempDir dir;
    core::resetContext();
    core::folders().ProgramFolder = dir.str();
    forms::HeadlessUi ui;
    FrmSet01MakeMsg note;
    ui.onModal("FrmSet01MakeMsg", [](forms::Form& f) {
        auto& n = static_cast<FrmSet01MakeMsg&>(f);
        EXPECT_EQ(n.caption(), "システム設定作成確認");
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(n.Text1.text().rfind("旧システムで設定していた「システム設定」は、破棄され、\r\n", 0), 0u);
        EXPECT_NE(n.Text1.text().find("●税務署エクセル仕様に変更を行ってください。\r\n"), std::string::npos);
        EXPECT_FALSE(n.cmdCancel.visible());
        n.cmdOK.click();
    });
    EXPECT_EQ(note.Disp(nullptr), 1);
    ui.onModal("FrmSet01MakeMsg", [](forms::Form& f) {
        f.close();
        EXPECT_TRUE(f.isLoaded()) << "a close request only hides the note";
        EXPECT_FALSE(f.isVisible());
    });
    // The same object gave 1 before, so a result left over from that showing would fail here.
    EXPECT_EQ(note.Disp(nullptr), 2);
    note.Unload();
    core::resetContext();
}
