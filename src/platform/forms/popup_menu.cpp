/*
 * Turns menu controls and tool-bar groups into plain entry trees, has the backend show them, and
 * runs the entry chosen. Both paths take a snapshot of what is visible, wait for the backend's
 * answer, which is an id or nothing, and look that id up again in the live form or tool bar before
 * acting. An empty tree is never shown. Menu items then run through choose, tools through run.
 */
#include "platform/forms/popup_menu.h"

#include <algorithm>

#include "platform/forms/backend.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

namespace forms {

MenuItem::MenuItem(Form& form, std::string name, int index) : Control(form, ControlKind::Menu, std::move(name), index) {
    setTabStop(false);
}

// Setting the state it already has sends no notification, so the view is told of real changes
// only.
void MenuItem::setChecked(bool on) {
    if (checked_ == on) return;
    checked_ = on;
    notify(Prop::State);
}

void MenuItem::choose() {
    // A refused choice throws rather than passing silently; an item both disabled and hidden is
    // reported as disabled.
    if (!enabled() || !visible())
        throw UserActionError("cannot choose " + displayName() + " on " + form().name() + ": it is " +
                              (enabled() ? "hidden" : "disabled"));
    if (form().refuseDuringRun(this)) return;
    // An entry takes no focus: what is being typed is taken as a tool-bar command takes it.
    if (!form().commitEdits()) return;
    fire(onClick);
}

std::vector<MenuItem*> MenuItem::items() const {
    std::vector<MenuItem*> out;
    for (Control* c : form().controls())
        if (c->parent() == this && c->kind() == ControlKind::Menu) out.push_back(static_cast<MenuItem*>(c));
    // Sorted by serial, so the order shown does not rest on the order in which the form lists its
    // controls.
    std::sort(out.begin(), out.end(), [](const Control* a, const Control* b) { return a->serial() < b->serial(); });
    return out;
}

std::vector<PopupEntry> MenuItem::popupEntries() const {
    std::vector<PopupEntry> out;
    for (MenuItem* m : items()) {
        if (!m->visible()) continue;
        PopupEntry e;
        // A separator keeps its id and caption empty, which is what isSeparator tests; the "-"
        // itself never reaches the backend.
        if (m->caption() != "-") {
            e.id = m->displayName();
            e.caption = m->caption();
            e.enabled = m->enabled();
            e.checked = m->checked();
            e.children = m->popupEntries();
        }
        out.push_back(std::move(e));
    }
    return out;
}

// The result points into the given entries, so it is good only while that vector lives unchanged.
const PopupEntry* findPopupEntry(const std::vector<PopupEntry>& entries, const std::string& idOrCaption) {
    for (const PopupEntry& e : entries) {
        if (!e.isSeparator() && e.id == idOrCaption) return &e;
        if (const PopupEntry* inner = findPopupEntry(e.children, idOrCaption)) return inner;
    }
    for (const PopupEntry& e : entries) {
        if (!e.isSeparator() && e.caption == idOrCaption) return &e;
        if (const PopupEntry* inner = findPopupEntry(e.children, idOrCaption)) return inner;
    }
    return nullptr;
}

void Form::PopupMenu(MenuItem& menu) { popupMenuAt(menu, false, 0, 0); }
void Form::PopupMenu(MenuItem& menu, int x, int y) { popupMenuAt(menu, true, x, y); }

void Form::popupMenuAt(MenuItem& menu, bool placed, int x, int y) {
    const std::vector<PopupEntry> entries = menu.popupEntries();
    if (entries.empty()) return;
    PopupPlace place;
    if (placed) place = PopupPlace{this, nullptr, x, y};
    const std::optional<std::string> chosen = ui().popupMenu(entries, place);
    if (!chosen) return;
    for (Control* c : controls()) {
        if (c->kind() != ControlKind::Menu || c->displayName() != *chosen) continue;
        // Checked again because choose throws for a disabled or hidden item; here such an answer
        // does nothing.
        if (c->enabled() && c->visible()) static_cast<MenuItem*>(c)->choose();
        return;
    }
}

void Toolbar::popup(const std::string& groupId, const Control* below) {
    const Tool& group = tool(groupId);
    std::vector<PopupEntry> entries;
    // A std::function, since the lambda has to call itself for sub-menus. A hidden tool is left
    // out with everything below it.
    std::function<std::vector<PopupEntry>(const Tool&)> build = [&](const Tool& t) {
        std::vector<PopupEntry> out;
        for (const std::string& id : t.children) {
            if (id.empty()) {
                out.emplace_back();
                continue;
            }
            const Tool& child = tool(id);
            if (!child.visible) continue;
            PopupEntry e;
            e.id = child.id;
            e.caption = child.caption;
            e.enabled = child.enabled;
            e.checked = child.checked;
            e.children = build(child);
            out.push_back(std::move(e));
        }
        return out;
    };
    entries = build(group);
    if (entries.empty()) return;
    PopupPlace place;
    // The offset is 0 across and the control's own height down.
    if (below) place = PopupPlace{nullptr, below, 0, below->geometry().height};
    const std::optional<std::string> chosen = ui().popupMenu(entries, place);
    if (chosen && hasTool(*chosen)) run(*chosen);
}

}  // namespace forms
