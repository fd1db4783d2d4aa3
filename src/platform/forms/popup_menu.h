// Pop-up menus at the pointer: menus built on the form (MenuItem controls such as Menu01 with
// Menu01_01(1..12)) and the pop-up groups of a tool bar
// (Toolbar::popup). The backend shows the menu and answers the entry chosen; headless tests
// script it with HeadlessUi::answerPopup.
//
//   forms::MenuItem Menu01{*this, "Menu01"};
//   forms::ControlArray<forms::MenuItem> Menu01_01{*this, "Menu01_01"};
//   Menu01_01.add(1).setCaption("コピー");  Menu01_01[1].setParent(&Menu01);
//   Menu01_01.onClick([this](int i) { ... });
//   vaSpread1.onMouseUp = [this](int button, int, int, int) {
//       if (button == forms::vbRightButton) PopupMenu(Menu01);
//   };
#pragma once

#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

// One entry of a pop-up menu as the backend shows it. An entry with an empty id and caption is a
// separator; an entry with children is a sub-menu.
struct PopupEntry {
    std::string id;       // what the backend answers: a tool id, or a menu item's "Menu01_01(3)"
    std::string caption;
    bool enabled = true;
    bool checked = false;
    std::vector<PopupEntry> children;
    bool isSeparator() const { return id.empty() && caption.empty(); }
};

// A menu or menu entry of the form. Entries belong to a menu through setParent; a caption "-"
// is a separator. It has no window of its own: menus show through Form::PopupMenu.
class MenuItem : public Control {
public:
    MenuItem(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "Menu"; }
    bool canFocus() const override { return false; }
    bool checked() const { return checked_; }
    void setChecked(bool on);
    // The entries under this one, in declaration order.
    std::vector<MenuItem*> items() const;
    // The entries a pop-up shows: visible ones, sub-menus with their own entries.
    std::vector<PopupEntry> popupEntries() const;
    // The user chooses the entry: Click fires. The entry itself must be visible and enabled; the
    // menu above it is usually a hidden one that only pops up.
    void choose();

private:
    bool checked_ = false;
};

// Finds an entry by id, or by caption when no id matches; nullptr when none.
const PopupEntry* findPopupEntry(const std::vector<PopupEntry>& entries, const std::string& idOrCaption);

}  // namespace forms
