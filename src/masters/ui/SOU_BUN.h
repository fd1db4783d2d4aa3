// SOU_BUN (文章メンテナンス): the boilerplate sentences of one library. Opened modally by a screen
// with a sentence button after it has set masters::sentencePick(); lists the library's sentences
// by title, calls one up into a box of the target's size, registers, deletes, reorders and prints
// them, and on closing puts the sentence into the target box.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {

class SOU_BUN : public forms::Form {
public:
    SOU_BUN();

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Panel SSPanel1{*this, "SSPanel1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};  // the print list (hidden)
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 title, 1 sentence
    forms::ScrollPanel SSScroll1{*this, "SSScroll1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};

    void SPREAD_INIT();
    void BUN_LOAD();
    // Registers the title and sentence boxes; false when nothing was written.
    bool BUN_SAVE();
    void BUN_DEL();
    void BUN_PRN();
    void ROW_SAVE();

    // The box the sentence goes into when the window closes (nullptr when the caller has none).
    forms::TextBox* target() const;
    // Where BUN_PRN prints: 1 preview (the default), 2 PDF, anything else the printer.

private:
    void buildLayout();
    void formLoad();
    void onCommand(const std::string& id);
    void callUp(int row);
    void move(int delta);
    void markAll(bool on);
    std::vector<std::string> titles() const;

    std::string key_;
    int maxLength_ = 0;
    bool chars_ = false;  // the target counts characters rather than Shift-JIS bytes
    int closeMode_ = 0;  // 0 戻る (ask), -1 代入して閉じる
};

}  // namespace masters::ui
