// The database password command of the file list's maintenance menu, driven through the headless
// forms: refusals, a change that re-keys the databases, and a return to the default.
#include "app/frm_db_password.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/base/context.h"
#include "core/db/database_password.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

TEST(DbPasswordDialog, Refusals) {
    // An empty refusal marks a pair that must be accepted; otherwise the text is a part of the
    // expected message. The seven half-width kana take 21 bytes in UTF-8, so a length counted in
    // bytes would wrongly let them through. The pair that differs just in the case of its last
    // letter must count as a mismatch.
    struct Case { const char* password; const char* confirmation; const char* refusal; } cases[] = {
        {"", "", "入力してください"},
        {"short", "short", "8文字以上"},
        {"ｱｲｳｴｵｶｷ", "ｱｲｳｴｵｶｷ", "8文字以上"},         // seven characters, counted as characters
        {"tab\there!", "tab\there!", "制御文字"},
        {"longenough", "longenougH", "一致しません"},
        {"事務所の新しい鍵です", "事務所の新しい鍵です", ""},
    };
    for (const auto& c : cases) {
        const std::string r = FrmDbPassword::Refusal(c.password, c.confirmation);
        if (*c.refusal == 0) EXPECT_TRUE(r.empty()) << c.password << ": " << r;
        else EXPECT_NE(r.find(c.refusal), std::string::npos) << c.password << ": " << r;
    }
    // The length has an upper limit too: 65 characters are refused even though both entries agree.
    EXPECT_FALSE(FrmDbPassword::Refusal(std::string(65, 'x'), std::string(65, 'x')).empty());
}

TEST(DbPasswordDialog, ChangesTheDatabasesAndReturnsToTheDefault) {
    testing_support::TempDir dir;
    core::resetContext();
    auto& f = core::folders();
    f.ProgramFolder = dir.file("prog");
    f.ValuationRootFolder = dir.file("SOUZO");
    fs::create_directories(f.ProgramFolder);
    fs::create_directories(dir.path() / "SOUZO" / "0001");
    // The password is held for the whole process, so the test sets the default first; the database
    // below is then created under a known key.
    dao::setDatabasePassword(dao::defaultDatabasePassword());
    const std::string db = dir.file("SOUZO/0001/SO_01.MDB");
    {
        auto d = dao::Database::create(db, {.encrypted = true});
        d.createTable({"T", {dao::FieldDef::text("v", 5)}, {}});
    }
    // The block above has closed its handle; this also drops the connection kept for reuse, so the
    // later password checks meet the file itself.
    dao::releaseIdleConnections();
    ASSERT_TRUE(KELMAR::LoadDatabasePassword());

    forms::HeadlessUi ui;
    auto& dialog = ui.load<FrmDbPassword>();
    dialog.ImText1[0].setText("office-key-1");
    dialog.ImText1[1].setText("office-key-2");
    // A part of the message is enough to match the box. The two keys differ in their last
    // character, so the change must end here.
    ui.answerMsgBox("一致しません", forms::vbOK);
    dialog.Command1[0].click();
    EXPECT_TRUE(dao::opensWithPassword(db, dao::defaultDatabasePassword())) << "a refusal changes nothing";

    dialog.ImText1[1].setText("office-key-1");
    // The boxes are answered in the order they come: first the question whether to change, then
    // the notice that it is done.
    ui.answerMsgBox("パスワードを変更します", forms::vbYes);
    ui.answerMsgBox("パスワードを変更しました", forms::vbOK);
    dialog.Command1[0].click();
    EXPECT_TRUE(ui.pending().empty());
    EXPECT_TRUE(dao::opensWithPassword(db, "office-key-1"));
    EXPECT_TRUE(KELMAR::HasOwnDatabasePassword());
    // The new password must not appear in the text of a message shown so far.
    for (const auto& m : ui.messages()) EXPECT_EQ(m.prompt.find("office-key-1"), std::string::npos);

    auto& again = ui.load<FrmDbPassword>();
    ui.answerMsgBox("既定値に戻します", forms::vbYes);
    ui.answerMsgBox("パスワードを変更しました", forms::vbOK);
    // The second button needs no typed password. Besides giving the databases their default key
    // again, it must remove the file that kept the office's own one.
    again.Command1[1].click();
    EXPECT_TRUE(dao::opensWithPassword(db, dao::defaultDatabasePassword()));
    EXPECT_FALSE(fs::exists(KELMAR::DatabasePasswordFile()));
    // Lets go of the database file before the temporary folder is removed at the end of the test.
    dao::releaseIdleConnections();
    core::resetContext();
}

}  // namespace
