/*
 * Sizes, shows and collapses the left-hand list pane, and removes one case's rows from a list.
 * ShowListPane chooses by the row count, then leaves the widths to SetListPaneWidth, which gives
 * the second pane the rest of the screen. DropListRows does not touch the pane, so a list it
 * empties stays shown until ShowListPane runs again.
 */
#include "core/grid/list_pane.h"

#include <algorithm>

#include "core/base/settings.h"
#include "platform/forms/backend.h"
#include "platform/forms/controls.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace KELMAR {

void SetListPaneWidth(const ListPane& p, bool show) {
    if (show) {
        p.splitter.setPaneSize(0, kListPaneWidth);
        // A saved width of 0 leaves the default set just above.
        const int saved = QvGlobal::LeadingInt(ReadKelmarIni(p.iniSection, "PanLeftWidth"));
        if (saved != 0) p.splitter.setPaneSize(0, saved);
        if (p.wholeColumns > 0) {
            int last = 0, seen = 0;
            // Hidden and zero-width columns do not count: widths 5, 0, 8 with wholeColumns 2 give
            // last = 3.
            for (int c = 1; c <= p.list.MaxCols() && seen < p.wholeColumns; ++c)
                if (!p.list.colHidden(c) && p.list.ColWidth(c) > 0) last = c, ++seen;
            if (last > 0) {
                int x = 0, y = 0, w = 0, h = 0;
                p.list.GetCellPos(last, 0, x, y, w, h);
                // The frame, the row numbers' own margin and the vertical scroll bar.
                constexpr int kChrome = 600;
                // A column at 2400 that is 900 wide needs 3900, more than the default 3600.
                const int least = x + w + kChrome;
                const auto sizes = p.splitter.paneSizes();
                if (sizes.empty() || sizes[0] < least) p.splitter.setPaneSize(0, least);
            }
        }
    } else if (p.pane.visible() || (!p.splitter.paneSizes().empty() && p.splitter.paneSizes()[0] > 50)) {
        p.splitter.setPaneSize(0, 0);
    }
    // The work pane takes what the list leaves of the screen (a pane of size 0 is hidden).
    const int left = p.splitter.paneSizes().empty() ? 0 : p.splitter.paneSizes()[0];
    p.splitter.setPaneSize(1, std::max(3000, forms::ui().screenWidthTwips() - left));
}

void DropListRows(forms::Grid& list, const std::string& name, double number) {
    auto trim = [](std::string s) {
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
        std::size_t i = 0;
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        return s.substr(i);
    };
    const std::string key = trim(name);
    // Goes from the bottom up, because a deletion moves the rows below it.
    for (int r = list.MaxRows(); r >= 1; --r) {
        if (trim(list.GetText(2, r)) != key || QvGlobal::LeadingNumber(list.GetText(3, r)) != number) continue;
        list.setRow(r);
        list.Action(forms::ActionDeleteRow);
        list.setMaxRows(list.MaxRows() - 1);
    }
}

void ShowListPane(const ListPane& p, bool collapsed) {
    if (p.list.MaxRows() > 0) {
        // A pane already shown keeps its width and tools.
        if (p.pane.visible()) return;
        p.splitter.setPaneVisible(0, true);
        p.tools.setToolVisible("ID_一覧表示", collapsed);
        p.tools.setToolVisible("ID_一覧非表示", !collapsed);
        SetListPaneWidth(p, !collapsed);
        p.pane.setVisible(true);
    } else {
        p.tools.setToolVisible("ID_一覧表示", false);
        p.tools.setToolVisible("ID_一覧非表示", false);
        SetListPaneWidth(p, false);
        p.pane.setVisible(false);
        p.splitter.setPaneVisible(0, false);
    }
}

}  // namespace KELMAR
