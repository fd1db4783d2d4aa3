// The forms layer: windows and controls as plain C++ objects, rendered by a backend.
//
// A screen is a class deriving from Form with its controls as members, its layout built in
// code and its handlers as methods. It works without a window (loaded hidden to print or
// convert); Show attaches a view through the installed backend (Qt on screen, headless in
// tests). Control arrays are sparse, by the indexes the screens name.
//
//   class FrmRow : public forms::Form {
//   public:
//       forms::ControlArray<forms::NumberBox> ImNum{*this, "ImNum"};
//       forms::Button CmdOK{*this, "CmdOK"};
//       FrmRow() : Form("FrmRow", "行数指定") {
//           ImNum.add(0).setFormat("###");
//           CmdOK.setCaption("OK(&O)");
//           CmdOK.setDefault(true);
//           row({"行数", ImNum[0], "行"});                  // layout: one row of the dialog
//           row({stretch(), CmdOK});
//           CmdOK.onClick = [this] { result = 1; Hide(); };
//           ImNum.onChange([this](int i) { if (!isLoading()) ... });
//       }
//       int Disp() { result = 2; Show(true); return result; }   // modal: returns when hidden
//       int result = 2;
//   };
//
// Tests drive it headless (headless.h):
//
//   forms::HeadlessUi ui;
//   auto& f = ui.load<FrmRow>();
//   ui.onModal("FrmRow", [](forms::Form& w) {
//       auto& d = static_cast<FrmRow&>(w);
//       d.ImNum[0].type("3");
//       d.CmdOK.click();
//   });
//   EXPECT_EQ(f.Disp(), 1);
//   ui.answerMsgBox("削除しても良いですか", forms::vbYes);   // the next box must say this
//
// Behaviour kept in the model: number boxes round to their format's decimals and stay in
// range (typing out of range is refused); text boxes cut at MaxLength Shift-JIS bytes;
// option buttons of one container exclude each other; setting a value from code fires
// Change (screens test isLoading() to skip reactions, or use Form::BlockEvents); Enter
// moves to the next control in tab order unless a KeyPress handler sets the key to 0;
// errors thrown by handlers are shown as "ｴﾗｰ番号：" + number + " " + description.
#pragma once

#include "platform/forms/backend.h"
#include "platform/forms/control.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/image_view.h"
#include "platform/forms/list_view.h"
#include "platform/forms/message_box.h"
#include "platform/forms/number_format.h"
#include "platform/forms/pointer.h"
#include "platform/forms/popup_menu.h"
#include "platform/forms/shapes.h"
#include "platform/forms/toolbar.h"
