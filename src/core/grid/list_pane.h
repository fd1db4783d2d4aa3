// The left-hand list pane that the transaction cards and the report pages share: shown while its
// list has rows, at the width the user left it (Kelmar.ini "PanLeftWidth" of the window's section)
// or collapsed to its tool "ID_一覧表示" when file setting 55 asks so; hidden with both tools when
// the list is empty.
#pragma once

#include <string>

namespace forms {
class Grid;
class Panel;
class Splitter;
class Toolbar;
}  // namespace forms

namespace KELMAR {

struct ListPane {
    forms::Splitter& splitter;  // Spt: pane 0 the list, pane 1 the window's work
    forms::Panel& pane;         // PanLeft
    forms::Grid& list;          // Spd
    forms::Toolbar& tools;      // "ID_一覧表示", "ID_一覧非表示"
    std::string iniSection;     // where "PanLeftWidth" is kept
    // When not 0: shown, the pane is never narrower than the row header and this many visible
    // columns of the list, whatever width was saved (a land list cut inside its 区分 column).
    int wholeColumns = 0;
};

inline constexpr int kListPaneWidth = 3600;  // twips, before the user moves the splitter

// ShowListPane: as the list has rows or not (collapsed: the pane starts at width 0 with "一覧表示").
void ShowListPane(const ListPane& p, bool collapsed);
// SetListPaneWidth: the saved (or default) width when shown, 0 when not; the work pane takes the rest.
void SetListPaneWidth(const ListPane& p, bool show);
// Removes the rows of one case (column 2 管理名, column 3 管理番号) from a list: a deleted case
// that a list kept as it was could never load again.
void DropListRows(forms::Grid& list, const std::string& name, double number);

}  // namespace KELMAR
