// Toolbar: the tool bars and the menu bar of a form, with commands by id ("ID_戻る").
// Every tool and menu entry runs onCommand(id); pop-up groups are entries with children.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace forms {

struct Tool {
    std::string id;
    std::string caption;
    std::string toolTip;
    std::string picture;      // icon name or file; empty for text only
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    bool toggle = false;      // a check tool: running it flips `checked` first
    std::vector<std::string> children;  // a menu heading or pop-up group
};

class Toolbar : public Control {
public:
    Toolbar(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "SSActiveToolBars"; }
    bool canFocus() const override { return false; }

    // Defines a tool (or changes its caption when it exists).
    Tool& addTool(const std::string& id, const std::string& caption, const std::string& toolTip = {});
    Tool& addToggle(const std::string& id, const std::string& caption);
    // A menu heading or pop-up group holding the given ids ("" = a separator).
    Tool& addMenu(const std::string& id, const std::string& caption, std::vector<std::string> children);
    // A tool bar band: the ids shown in a row ("" = a separator). The first band may be the menu bar.
    void addBand(const std::string& name, std::vector<std::string> ids, bool menuBar = false);

    bool hasTool(const std::string& id) const { return tools_.count(id) != 0; }
    // Every tool, menu heading and group defined, in id order.
    std::vector<std::string> toolIds() const;
    const Tool& tool(const std::string& id) const;
    void setToolEnabled(const std::string& id, bool on);
    void setToolVisible(const std::string& id, bool on);
    void setToolChecked(const std::string& id, bool on);
    void setToolCaption(const std::string& id, const std::string& caption);
    bool toolEnabled(const std::string& id) const { return tool(id).enabled; }
    bool toolVisible(const std::string& id) const { return tool(id).visible; }
    bool toolChecked(const std::string& id) const { return tool(id).checked; }

    struct Band {
        std::string name;
        std::vector<std::string> ids;
        bool menuBar = false;
    };
    const std::vector<Band>& bands() const { return bands_; }

    // The screen's command handler.
    std::function<void(const std::string& id)> onCommand;
    // Pops up a group's entries at the pointer (or below a control, such as the button that
    // opens it) and runs the tool chosen; a dismissed menu runs nothing (popup_menu.cpp).
    void popup(const std::string& groupId, const Control* below = nullptr);

    // User action: runs a tool as a click would. Throws UserActionError for an unknown,
    // hidden or disabled tool.
    void run(const std::string& id);

private:
    Tool& get(const std::string& id);
    std::map<std::string, Tool> tools_;
    std::vector<Band> bands_;
};

}  // namespace forms
