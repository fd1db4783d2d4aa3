// The list pane the cards and the report pages share.
#include <gtest/gtest.h>

#include "core/base/context.h"
#include "core/base/settings.h"
#include "core/grid/list_pane.h"
#include "platform/forms/forms.h"
#include "platform/forms/headless.h"
#include "support/temp_dir.h"

namespace {

class Window : public forms::Form {
public:
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::Splitter Spt{*this, "Spt"};
    forms::Panel PanLeft{*this, "PanLeft"};
    forms::Panel PanRight{*this, "PanRight"};
    forms::Grid Spd{*this, "Spd"};
    Window() : Form("Window") {
        Spt.addPane(PanLeft, 0);
        Spt.addPane(PanRight, 20000);
        SSActiveToolBars1.addTool("ID_一覧表示", "一覧表示");
        SSActiveToolBars1.addTool("ID_一覧非表示", "一覧非表示");
        // Hidden at the start, so a pane that is visible afterwards was shown by ShowListPane.
        PanLeft.setVisible(false);
    }
    KELMAR::ListPane pane(const std::string& section) { return {Spt, PanLeft, Spd, SSActiveToolBars1, section}; }
};

}  // namespace

TEST(ListPane, ShownWithRowsAtTheSavedWidthCollapsedOrHidden) {
    testing_support::TempDir dir;
    core::resetContext();
    // Has to come before WriteKelmarIni, so that the width is written to the temporary folder.
    core::folders().ProgramFolder = dir.str();
    forms::HeadlessUi ui;
    KELMAR::WriteKelmarIni("SO_T01_1", "PanLeftWidth", "4800");
    // With no rows the pane and both tools are hidden. With rows exactly one tool shows, the one
    // that leads to the other state: hide while the pane is open, show while it is collapsed. A
    // collapsed pane still counts as visible, with width 0.
    struct Case {
        const char* section;
        int rows;
        bool collapsed;
        bool shown;
        int width;       // pane 0 when shown
        bool showTool;   // "ID_一覧表示"
        bool hideTool;   // "ID_一覧非表示"
    } cases[] = {
        {"SO_T01_1", 3, false, true, 4800, false, true},                      // the card's saved width
        {"Hyoka", 3, false, true, KELMAR::kListPaneWidth, false, true},       // no saved width
        {"Hyoka", 3, true, true, 0, true, false},                             // collapsed by setting 55
        {"Hyoka", 0, false, false, 0, false, false},                          // an empty list: no pane
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " rows " + std::to_string(c.rows));
        // Made afresh for each case, so that neither pane sizes nor tool states carry over.
        Window w;
        w.Spd.setMaxRows(c.rows);
        KELMAR::ShowListPane(w.pane(c.section), c.collapsed);
        EXPECT_EQ(w.PanLeft.visible(), c.shown);
        // The width is compared only for a shown pane; the 0 in the last case is just a filler.
        if (c.shown) EXPECT_EQ(w.Spt.paneSizes()[0], c.width);
        EXPECT_EQ(w.SSActiveToolBars1.toolVisible("ID_一覧表示"), c.showTool);
        EXPECT_EQ(w.SSActiveToolBars1.toolVisible("ID_一覧非表示"), c.hideTool);
    }
    core::resetContext();
}
