/*
 * Holds a form's tools by id and the bands that show them, and runs their commands. Bands and menu
 * headings name tools by id only, and those ids are not checked when they are added. State setters
 * go through get(), which throws UserActionError for an unknown id, and then notify that the items
 * changed. run() passes a series of checks before it reaches onCommand.
 */
#include "platform/forms/toolbar.h"

#include "platform/forms/form.h"

namespace forms {

Toolbar::Toolbar(Form& form, std::string name, int index)
    : Control(form, ControlKind::Toolbar, std::move(name), index) {
    setTabStop(false);
}

Tool& Toolbar::addTool(const std::string& id, const std::string& caption, const std::string& toolTip) {
    // Finds the tool or creates it. Defining an id again keeps its enabled, visible and checked
    // state but replaces caption and tool tip, even by an empty one. std::map keeps the returned
    // reference valid while other tools are added.
    Tool& t = tools_[id];
    t.id = id;
    t.caption = caption;
    t.toolTip = toolTip;
    notify(Prop::Items);
    return t;
}

Tool& Toolbar::addToggle(const std::string& id, const std::string& caption) {
    Tool& t = addTool(id, caption);
    t.toggle = true;
    return t;
}

Tool& Toolbar::addMenu(const std::string& id, const std::string& caption, std::vector<std::string> children) {
    Tool& t = addTool(id, caption);
    t.children = std::move(children);
    return t;
}

void Toolbar::addBand(const std::string& name, std::vector<std::string> ids, bool menuBar) {
    bands_.push_back({name, std::move(ids), menuBar});
    notify(Prop::Items);
}

std::vector<std::string> Toolbar::toolIds() const {
    std::vector<std::string> ids;
    ids.reserve(tools_.size());
    for (const auto& [id, t] : tools_) ids.push_back(id);
    return ids;
}

const Tool& Toolbar::tool(const std::string& id) const {
    auto it = tools_.find(id);
    if (it == tools_.end()) throw UserActionError(displayName() + " has no tool \"" + id + "\"");
    return it->second;
}

// The cast only takes off the const that tool() adds; the lookup and its error stay in one place.
Tool& Toolbar::get(const std::string& id) { return const_cast<Tool&>(tool(id)); }

void Toolbar::setToolEnabled(const std::string& id, bool on) {
    get(id).enabled = on;
    notify(Prop::Items);
}

void Toolbar::setToolVisible(const std::string& id, bool on) {
    get(id).visible = on;
    notify(Prop::Items);
}

void Toolbar::setToolChecked(const std::string& id, bool on) {
    get(id).checked = on;
    notify(Prop::Items);
}

void Toolbar::setToolCaption(const std::string& id, const std::string& caption) {
    get(id).caption = caption;
    notify(Prop::Items);
}

void Toolbar::run(const std::string& id) {
    requireUsable("run a tool of");
    Tool& t = get(id);
    if (!t.visible || !t.enabled)
        throw UserActionError("tool \"" + id + "\" of " + form().name() + " is " + (t.visible ? "disabled" : "hidden"));
    // Refusals come before any change: a command turned away here or by commitEdits() leaves the
    // check mark as it was.
    if (form().refuseDuringRun(this, id)) return;
    // A text a cell cannot keep as typed stops the command (the user was told; the editor keeps it).
    if (!form().commitEdits()) return;
    // Flipped before the dispatch, so that the handler reads the new state through toolChecked().
    if (t.toggle) {
        t.checked = !t.checked;
        notify(Prop::Items);
    }
    if (onCommand) form().dispatch([&] { onCommand(id); });
}

}  // namespace forms
