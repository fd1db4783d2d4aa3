/*
 * Runs a modal tick list of grade names and writes the ticked ones into the editor's grid as row
 * titles and matching column headings. Disp builds the form, fills the list from the item's master
 * and then shows it, so the list is complete before a button can be pressed. The buttons change
 * only the tick column until OK, when Set_Data rewrites the editor's grid through the reference in
 * editor_, which must outlive the dialog. Grid calls take the column first, then the row, and row
 * 0 holds the headings.
 */
#include "tables/SO_HJN_4.h"

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/message_box.h"
#include "tables/SO_HJN_1.h"
#include "tables/hjn_rounding.h"

namespace {
constexpr int kHjn4Rows = 150;
}

SO_HJN_4::SO_HJN_4(SO_HJN_1& editor) : Form("SO_HJN_4", "行ﾀｲﾄﾙ設定  (入力項目)"), editor_(editor) {
    setDialog(true);
    forms::Grid& g = vaSpread1;
    g.setMaxCols(2);
    g.setMaxRows(kHjn4Rows);
    g.SetText(1, 0, "印");
    g.SetText(2, 0, "項　目");
    g.setColWidth(0, 4);
    g.setColWidth(1, 4);
    g.setColWidth(2, 30);
    g.setCellProp(1, -1, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
    g.setCellProp(2, -1, forms::CellProp::CellType, long(forms::CellTypeStaticText));
    g.setSize(5400, 6000);
    static const char* const captions[] = {"全ON", "全OFF", "OK", "ｷｬﾝｾﾙ"};
    for (int i = 0; i < 4; ++i) Command1.add(i).setCaption(captions[i]);
    Command1[3].setCancel(true);
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, nullptr, true);
    row({&Command1[0], &Command1[1], forms::stretch(), &Command1[2], &Command1[3]});
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        QvGlobal::CenterForm(*this);
    };
    Command1.onClick([this](int i) {
        forms::Grid& g = vaSpread1;
        switch (i) {
        case 0:
            // Blank rows stay unticked, since Set_Data takes each ticked row and would add an
            // empty title.
            for (int r = 1; r <= g.MaxRows(); ++r)
                if (!g.GetText(2, r).empty()) g.SetText(1, r, "1");
            break;
        case 1:
            for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, "0");
            break;
        case 2: Set_Data(); break;
        default: Unload(); break;
        }
    });
}

void SO_HJN_4::Disp(SO_HJN_1& editor) {
    SO_HJN_4 dialog(editor);
    dialog.Load();
    dialog.Get_SI_MST();
    dialog.Show(true);
    if (dialog.isLoaded()) dialog.Unload();
}

void SO_HJN_4::Get_SI_MST() {
    const std::string item = editor_.ImText1[2].text();
    const std::string path = T_sisan::GetItemMasterPath(item);
    if (path.empty()) return;
    forms::Grid& g = vaSpread1;
    if (!QvGlobal::FileExists(path)) {
        // With no rows left, OK finds nothing ticked and closes without touching the editor.
        g.setMaxRows(0);
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        // rs lives inside the try block, so it is destroyed before either CloseDatabase runs.
        auto rs = db.openTable(item == "道路の種別" ? "コード表" : "主テーブル", "IDX1");
        g.setMaxRows(static_cast<int>(rs.RecordCount()));
        int r = 0;
        for (; !rs.Eof(); rs.MoveNext()) g.SetText(2, ++r, KELMAR::NullToText(rs["内容"]).toText());
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

void SO_HJN_4::Set_Data() {
    forms::Grid& g = vaSpread1;
    std::vector<std::string> chosen;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (g.GetText(1, r) == "1") chosen.push_back(g.GetText(2, r));
    if (chosen.empty()) {
        Unload();
        return;
    }
    // Either answer replaces the titles: No clears column 1 alone and keeps the figures by
    // position, Yes clears every column.
    const bool all = forms::MsgBox("比準表の格差もクリアしますか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes;
    forms::Grid& e = editor_.SS1;
    const bool redraw = e.ReDraw();
    e.setReDraw(false);
    for (int r = 1; r <= e.MaxRows(); ++r)
        for (int c = 1; c <= (all ? e.MaxCols() : 1); ++c) e.SetText(c, r, "");
    // Column 1 has no heading: a blank keeps the grid from showing a column letter there.
    e.SetText(1, 0, " ");
    for (int c = 2; c <= e.MaxCols(); ++c) e.SetText(c, 0, "");
    e.SetText(2, 0, "格差");
    for (std::size_t i = 0; i < chosen.size() && static_cast<int>(i) < e.MaxRows(); ++i) {
        const int row = static_cast<int>(i) + 1;
        e.SetText(1, row, chosen[i]);
        // Columns 1 and 2 hold the title and the differential, so title n heads column n + 2: the
        // third ticked grade goes to row 3 and heads column 5.
        if (row + 2 <= e.MaxCols()) e.SetText(row + 2, 0, chosen[i]);
    }
    e.setReDraw(redraw);
    Unload();
}
