/*
 * Asks for a new database password twice, checks it and has all databases re-encrypted with it.
 * Both the change button and the reset button end in change(), which confirms, runs the job with a
 * progress bar and reports the outcome. An empty password passed to change() means the built-in
 * default, so Refusal must turn away an empty entry before it gets there.
 */
#include "app/frm_db_password.h"

#include "core/db/database_password.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"

namespace {

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. "あa" is four
// bytes but counts as 2, so the length limits mean the same for Japanese and Latin text.
std::size_t characters(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

FrmDbPassword::FrmDbPassword() : Form("FrmDbPassword", "データベースのパスワード設定") {
    setDialog(true);
    setSize(9000, 2700);
    Label1.setCaption(
        "すべての評価ファイルとマスタのデータベースを、新しいパスワードで暗号化し直します。\n"
        "他の事務所とファイルをやり取りする場合は、同じパスワードを設定してください。");
    Label1.setWordWrap(true);
    Label1.setSize(8700, 560);
    for (int i : {0, 1}) {
        ImText1.add(i).setPassword(true);
        ImText1[i].setMaxLength(kMaxLength, forms::LengthUnit::Chars);
        ImText1[i].setSize(3600, 330);
    }
    Command1.add(0).setCaption("変更");
    Command1.add(1).setCaption("既定値に戻す");
    Command1.add(2).setCaption("キャンセル");
    for (int i : {0, 1, 2}) Command1[i].setSize(1500, 420);
    Command1[0].setDefault(true);
    Command1[2].setCancel(true);
    Progress.setVisible(false);
    row({&Label1});
    row({&LabelState, forms::stretch()});
    row({forms::caption("新しいパスワード：", 2200), &ImText1[0], forms::stretch()});
    row({forms::caption("確認のため再入力：", 2200), &ImText1[1], forms::stretch()});
    row({&Progress});
    row({forms::stretch(), &Command1[0], &Command1[1], &Command1[2]});
    Command1.onClick([this](int i) {
        if (i == 0) {
            const std::string refusal = Refusal(ImText1[0].text(), ImText1[1].text());
            if (!refusal.empty()) {
                forms::MsgBox(refusal, forms::vbExclamation);
                return;
            }
            change(ImText1[0].text());
        } else if (i == 1) {
            // With the default already in use there is nothing to re-encrypt, so the run is not
            // started.
            if (!KELMAR::HasOwnDatabasePassword()) {
                forms::MsgBox("既定のパスワードを使用しています。", forms::vbInformation);
                return;
            }
            change("");
        } else {
            Unload();
        }
    });
}

void FrmDbPassword::Disp() {
    showState();
    Show(true);
}

void FrmDbPassword::showState() {
    LabelState.setCaption(KELMAR::HasOwnDatabasePassword() ? "現在：この事務所のパスワードを使用しています。"
                                                           : "現在：既定のパスワードを使用しています。");
}

// The checks run in a fixed order and the first failure is the one reported, so a short password
// that also differs from its repetition gets the length message.
std::string FrmDbPassword::Refusal(const std::string& password, const std::string& confirmation) {
    if (password.empty()) return "新しいパスワードを入力してください。";
    const std::size_t n = characters(password);
    if (n < static_cast<std::size_t>(kMinLength) || n > static_cast<std::size_t>(kMaxLength))
        return "パスワードは" + std::to_string(kMinLength) + "文字以上" + std::to_string(kMaxLength) + "文字以内で入力してください。";
    // The bytes are read as unsigned: in a signed char the bytes of Japanese text would be
    // negative, fall below 0x20 and be refused as control characters.
    for (unsigned char c : password)
        if (c < 0x20 || c == 0x7F) return "パスワードに制御文字は使用できません。";
    if (password != confirmation) return "確認のため再入力したパスワードが一致しません。";
    return {};
}

void FrmDbPassword::change(const std::string& password) {
    const std::string question = password.empty()
        ? "すべてのデータベースのパスワードを既定値に戻します。\nよろしいですか？"
        : "すべての評価ファイルとマスタのデータベースのパスワードを変更します。\n"
          "変更中は他のパソコンからデータを使用しないでください。\nよろしいですか？";
    if (forms::MsgBox(question, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes) return;
    // The progress callback calls DoEvents, which lets clicks through during the run. The buttons
    // are disabled so that a second change or an unload cannot be started from them meanwhile.
    for (int i : {0, 1, 2}) Command1[i].setEnabled(false);
    Progress.setVisible(true);
    Progress.setValue(0);
    const auto result = KELMAR::ChangeDatabasePassword(password, [this](int done, int total) {
        Progress.setRange(0, total);
        Progress.setValue(done);
        forms::DoEvents();
    });
    Progress.setVisible(false);
    for (int i : {0, 1, 2}) Command1[i].setEnabled(true);
    // Both entries are cleared on success and on failure, so after a failure the dialog stays open
    // and the password has to be typed again.
    ImText1[0].setText("");
    ImText1[1].setText("");
    if (!result.done) {
        forms::MsgBox("パスワードを変更できませんでした。データベースは変更していません。\n" + result.message,
                      forms::vbCritical);
        return;
    }
    showState();
    forms::MsgBox("パスワードを変更しました。（データベース " + std::to_string(result.databases) + " 件）",
                  forms::vbInformation);
    Unload();
}
