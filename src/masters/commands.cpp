/*
 * Opens the master screens on behalf of menus and lists. Most commands build the screen as a local
 * object, show it, and unload it before the object goes out of scope. Two leave a screen open
 * after returning and put its ownership with the caller: the postal-code editor as the returned
 * pointer, the factor-code screen through the holder reference. The sentence window takes its
 * parameters from the shared sentencePick() state, so that must be filled before showSentences
 * runs.
 */
#include "masters/commands.h"

#include "platform/forms/message_box.h"

#include "core/base/context.h"
#include "core/base/general.h"
#include "masters/ui/FrmPost.h"
#include "masters/ui/KAN_CODE1.h"
#include "masters/ui/KAN_CODE2.h"
#include "masters/ui/KAN_MST1.h"
#include "masters/ui/KAN_MST2.h"
#include "masters/ui/KAN_MST_003.h"
#include "masters/ui/MST_001.h"
#include "masters/ui/SOU_BUN.h"
#include "masters/sentences.h"
#include "masters/ui/SO_MST2.h"
#include "platform/forms/controls.h"
#include "platform/text/whole_number.h"

namespace masters {

void showPrefectureRegistration() {
    ui::KAN_MST_003 screen;
    screen.Show(true);
    screen.Unload();
}

void showMasterMaintenance(int first) {
    ui::SO_MST2 screen;
    screen.Disp(first);
    screen.Unload();
}

void showAppraiserRegistration() {
    ui::MST_001 screen;
    screen.Show(true);
    screen.Unload();
}

void showPrefectureMasters(int master, double code) {
    ui::KAN_MST1 screen;
    screen.Disp(master, code);
    screen.Unload();
}

void showSentences() {
    ui::SOU_BUN screen;
    screen.Show(true);
    screen.Unload();
}

void showSentencesFor(forms::Form& form, int index, const forms::TextBox& box, const std::string& key,
                      int maxLength) {
    auto& pick = sentencePick();
    pick.SentencePickKey = key;
    pick.SentencePickMaxLength = maxLength;
    // Only the address is stored, so the form must stay alive while the window is up.
    pick.SentencePickForm = &form;
    pick.SentencePickIndex = index;
    pick.SentencePickText = box.text();
    pick.SentencePickWidth = box.geometry().width;
    pick.SentencePickHeight = box.geometry().height;
    showSentences();
}

std::unique_ptr<forms::Form> openPostalCodeEditor(forms::Form& opener, double prefectureCode) {
    if (prefectureCode == 0) {
        forms::MsgBox("規定県ｺｰﾄﾞが設定されていません。\r\n規定県ｺｰﾄﾞを設定してから実行してください。\r\n"
                      "（ファイル選択画面の「規定県・評価員コード登録」ボタンで開く「県・市区町村登録」の画面で設定します。）", forms::vbExclamation);
        return nullptr;
    }
    opener.Hide();
    std::unique_ptr<forms::Form> form = QvGlobal::LoadFormByName("FrmPost");
    // The cast gives null both when no form was made and when it is of another class; either way
    // the hidden opener has to be shown again before returning.
    auto* editor = dynamic_cast<ui::FrmPost*>(form.get());
    if (!editor) {
        opener.Show();
        return nullptr;
    }
    editor->Disp(&opener, core::folders().CaseMasterFolder, text::wholeNumber<int>(prefectureCode).value_or(0));
    return form;
}

void showCaseMasters(int row) {
    ui::KAN_MST2 screen;
    screen.Disp(row);
    screen.Unload();
}

void showGeneralCodeMaintenance() {
    ui::KAN_CODE1 screen;
    screen.Show(true);
    screen.Unload();
}

void showFactorCodeMaintenance(std::unique_ptr<forms::Form>& holder) {
    // A holder may still own a screen that was closed, so owning one is not enough; it must also
    // be loaded.
    if (holder && holder->isLoaded()) {
        holder->Show();
        holder->activate();
        return;
    }
    // The assignment destroys a closed screen still held here.
    holder = std::make_unique<ui::KAN_CODE2>();
    holder->Show();
}

}  // namespace masters
