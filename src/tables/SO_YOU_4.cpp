/*
 * Edits one format, named by zone and set name, in one of five grids chosen by the zone. The
 * header boxes and their shared pick list settle the two names, and LoadScreenFormat then brings
 * the format onto the screen. Entering a grid cell refreshes its choices from the comparison
 * tables, and changing one runs CheckItemCell, unless a Loading guard marks the write as the
 * program's own. Stepping, opening the list, most tools and closing save the screen first. The
 * grid index and the current key live in tables::you4State(), shared with the list form.
 */
#include "tables/SO_YOU_4.h"

#include <algorithm>

#include "core/base/context.h"
#include "exchange/case_exchange_dialogs.h"
#include "exchange/wizard_entries.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "store/factor_items.h"
#include "tables/SO_YOU_0.h"
#include "tables/hjn_rounding.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_layout.h"
#include "tables/you4_store.h"
#include "platform/text/whole_number.h"

namespace {

constexpr int kYou4KeyAddOnPad = 107;  // the numeric pad's +
constexpr forms::Color kYou4Heading = forms::rgb(0xC0, 0xC0, 0xC0);
constexpr forms::Color kYou4Separator = forms::rgb(0x80, 0x80, 0xC0);
constexpr forms::Color kYou4White = forms::rgb(255, 255, 255);
// The indexes of the grids that exist, in layout order; there is no grid 5, so code that gets an
// index from elsewhere tests SS1.exists first.
const int kYou4Grids[] = {1, 2, 3, 4, 6};

forms::Color you4Grey(int index) {
    if (index == 2) return forms::rgb(0xE1, 0xE1, 0xE1);
    if (index == 4 || index == 6) return forms::rgb(0xEB, 0xEB, 0xEB);
    return forms::rgb(0xE7, 0xE7, 0xE7);
}

// Builds the tab-separated text that ComboList takes. {"", "A", "B"} gives "\tA\tB", whose leading
// tab makes the first choice blank; an empty vector gives an empty string.
std::string you4Joined(const std::vector<std::string>& items) {
    std::string s;
    for (std::size_t i = 0; i < items.size(); ++i) s += (i ? "\t" : "") + items[i];
    return s;
}

// One read of the comparison tables of the folder ("SO_HJN.MDB"), opened and closed per lookup.
template <typename Work>
void withYou4Hjn(Work work) {
    // When the file is missing or cannot be opened, work is not called at all, so callers set
    // their result to the "not found" value beforehand.
    const std::string path = T_sisan::HjnPath();
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        work(db);
    } catch (...) {
        // Closed here as well, so an error inside work does not leave the database open; the
        // caller still gets the error.
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
}

}  // namespace

SO_YOU_4::SO_YOU_4() : Form("SO_YOU_4", "地域格差　　比準項目") {
    setSize(19200, 10800);
    buildLayout();
    onLoad = [this] { formLoad(); };
    onUnload = [this] { formUnload(); };

    ImNumber1.onGotFocus([this](int i) { headerFocus(true, i); });
    ImText1.onGotFocus([this](int i) { headerFocus(false, i); });
    ImNumber1.onKeyDown([this](int, int& key, int) {
        // The pad's + is consumed with a message, so it does not reach the number field.
        if (key == kYou4KeyAddOnPad) {
            key = 0;
            forms::MsgBox("この項目は逆登録できません！", forms::vbExclamation);
            return;
        }
        if ((key == forms::vbKeyPageUp || key == forms::vbKeyPageDown) && List1.visible() && List1.ListCount() > 0) {
            // Page Up moves towards the end of the list, Page Down towards its start.
            const int at = List1.ListIndex();
            // Moves by 25 entries and stops at the ends. In a zone list of six with entry 2
            // selected, Page Up gives min(27, 5) = 5 and Page Down gives max(-23, 0) = 0.
            List1.setListIndex(key == forms::vbKeyPageUp ? std::min(at + 25, List1.ListCount() - 1) : std::max(at - 25, 0));
            key = 0;
            return;
        }
        if (key != forms::vbKeyReturn) return;
        key = 0;
        numberEnter();
    });
    ImText1.onKeyDown([this](int i, int& key, int) {
        if (key != forms::vbKeyReturn) return;
        key = 0;
        // Enter in either header box loads the format for the names as they now stand. From the
        // zone box the focus goes on to the name box, from the name box to the grid.
        LoadScreenFormat();
        if (i == 0) {
            QvGlobal::FocusControl(*this, ImText1[3]);
        } else {
            hideList();
            QvGlobal::FocusControl(*this, shownGrid());
        }
    });
    List1.onClick = [this] { List1_Click(); };
    CSCmdBtn1.onClick([this](int i) {
        // The pick list floats over the form, so it is closed before any button acts; the tools do
        // the same.
        hideList();
        switch (i) {
        case 0: OpenFormatList(); break;
        case 1: StepFormat(-1); break;
        case 2: StepFormat(1); break;
        case 3: T_sisan::SaveYou4(this); break;
        default: break;
        }
    });
    SSActiveToolBars1.onCommand = [this](const std::string& id) {
        hideList();
        ToolCommand(id);
    };
}

SO_YOU_4::~SO_YOU_4() = default;

void SO_YOU_4::buildLayout() {
    forms::Toolbar& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addTool("ID_画面クリア", "画面クリア");
    tb.addTool("ID_初期値へ戻す", "初期値へ戻す");
    tb.addTool("ID_データ復元", "ﾌｧｲﾙ復元");
    tb.addTool("ID_旧形式データ復元", "旧形式ﾌｧｲﾙ復元");
    tb.addTool("ID_データ授受", "データ授受...");
    tb.addTool("ID_地価公示要因項目変更", "地価公示要因項目変更");
    tb.addTool("ID_精通者比準ON", "精通者比準ON");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_データ授受", "", "ID_戻る"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_画面クリア", "ID_初期値へ戻す"});
    tb.addMenu("ID_データ", "データ(&D)", {"ID_データ復元", "ID_旧形式データ復元"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_データ"}, true);
    tb.addBand("tools", {"ID_戻る", "", "ID_画面クリア", "", "ID_データ復元", "", "ID_データ授受", "", "ID_初期値へ戻す", "",
                         "ID_地価公示要因項目変更", "", "ID_精通者比準ON"});
    // The exchange and the restores, when the program registers their wizards.
    tb.setToolEnabled("ID_データ授受", SO_WizHijun::Available());
    tb.setToolEnabled("ID_データ復元", SO_TXT_REST_Zip::Available("SO_YOU_4"));
    tb.setToolEnabled("ID_旧形式データ復元", SO_TXT_REST::Available());

    SSPanel1.add(0);
    Label1.add(67).setCaption("用途区域");
    Label1.add(3).setCaption("比準表名");
    Label1.add(2).setCaption("※背景が白以外は固定で、変更出来ません。");
    for (int i : {0, 3}) {
        auto& t = ImText1.add(i);
        t.setMaxLength(100, forms::LengthUnit::Chars);
        t.setImeMode(forms::ImeMode::On);
        t.setSize(3000, 0);
    }
    auto& n = ImNumber1.add(0);
    // ImNumber1[0] takes whole zone numbers from 0 to 99; 0 is treated as "no number" by
    // SO_SetFocus.
    n.setFormat("#0");
    n.setRange(0, 99);
    n.setImeMode(forms::ImeMode::Off);
    n.setSize(500, 0);
    CSCmdBtn1.add(1).setCaption("前");
    CSCmdBtn1.add(0).setCaption("抽出");
    CSCmdBtn1.add(2).setCaption("次");
    CSCmdBtn1.add(3).setCaption("保存");

    List1.setBackColor(forms::rgb(0, 128, 128));
    List1.setForeColor(forms::rgb(255, 255, 255));
    List1.setVisible(false);
    List1.setGeometry(1000, 900, 1890, 2500);

    // The grids have to exist before the last layout row below can refer to them.
    for (int k : kYou4Grids) buildGrid(k);

    forms::Panel& top = SSPanel1[0];
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[67], &ImNumber1[0], &ImText1[0], &Label1[3],
                                                                    &ImText1[3], &CSCmdBtn1[1], &CSCmdBtn1[0],
                                                                    &CSCmdBtn1[2], &CSCmdBtn1[3], &Label1[2]})
        c->setParent(&top);
    row({&Label1[67], &ImNumber1[0], &ImText1[0], &Label1[3], &ImText1[3], &CSCmdBtn1[1], &CSCmdBtn1[0], &CSCmdBtn1[2],
         &CSCmdBtn1[3], forms::stretch(), &Label1[2]},
        &top);
    row({&top});
    // One row holds the five grids; only the zone's grid is visible.
    std::vector<forms::LayoutItem> grids;
    for (int k : kYou4Grids) grids.push_back(forms::grow(SS1[k]));
    row(std::move(grids), nullptr, true);
}

// Sets up one grid from its layout table: size, headings, then colour, cell type and lock for each
// cell. The row kind decides what the user may edit, and the handlers capture the index so that
// they act on their own grid.
void SO_YOU_4::buildGrid(int index) {
    forms::Grid& g = SS1.add(index);
    const auto& lay = tables::You4Layout(index);
    g.setMaxCols(9);
    g.setMaxRows(lay.rows);
    // Columns 1 and 9 wide enough for 交通接近 and 精通者比準 to show whole in the program's font.
    static const double widths[] = {3.25, 8.5, 25.25, 23, 14, 23, 23, 23, 21.87, 9};
    // Ten widths for columns 0 to 9; column 0 is the row header. The headings below are nine, for
    // columns 1 to 9, hence the c - 1, and column 2 shows the layout's title instead.
    for (int c = 0; c <= 9; ++c) g.setColWidth(c, widths[c]);
    static const char* const heads[] = {" ", "", "比準表項目名", "比準方法", "標準宅地連動項目", "取引事例連動項目",
                                        "公基準地連動項目", "地価公示要因項目名", "精通者比準"};
    for (int c = 1; c <= 9; ++c) g.SetText(c, 0, c == 2 ? lay.title : heads[c - 1]);
    const forms::Color grey = you4Grey(index);
    for (int r = 1; r <= lay.rows; ++r) {
        const auto& row = lay.row(r);
        const bool data = row.kind == tables::You4RowKind::Fixed || row.kind == tables::You4RowKind::Free;
        for (int c = 1; c <= 9; ++c) {
            // White marks the cells that can be edited. In a Fixed row these are columns 3 to 7
            // and 9; a Free row adds column 2, where the user types the item's own name. Columns 1
            // and 8 stay grey in both.
            const bool white = data && ((c >= 3 && c <= 7) || c == 9 || (c == 2 && row.kind == tables::You4RowKind::Free));
            forms::Color back = white ? kYou4White : grey;
            // Heading and separator rows are not data rows, so white is false for them and the two
            // colours here replace plain grey.
            if (row.kind == tables::You4RowKind::Heading) back = kYou4Heading;
            if (row.kind == tables::You4RowKind::Separator) back = kYou4Separator;
            g.setCellProp(c, r, forms::CellProp::BackColor, long(back));
            long type = forms::CellTypeStaticText;
            if (white) {
                if (c == 2) type = forms::CellTypeEdit;
                else if (c == 9) type = forms::CellTypeCheckBox;
                else type = forms::CellTypeComboBox;
            }
            g.setCellProp(c, r, forms::CellProp::CellType, type);
            // The lock follows the same flag as the colour, which keeps the note on the form true:
            // what is not white cannot be changed.
            g.setCellProp(c, r, forms::CellProp::Lock, white ? 0L : 1L);
            // The item name and the lookup kind also take typed text; the linked items are picked.
            if (type == forms::CellTypeComboBox && c <= 4) g.setCellProp(c, r, forms::CellProp::ComboEditable, 1L);
            if (type == forms::CellTypeEdit) {
                g.setCellProp(c, r, forms::CellProp::MaxEditLen, 100L);
                g.setCellProp(c, r, forms::CellProp::MaxEditLenChars, 1L);
            }
            if (type == forms::CellTypeCheckBox) g.setCellProp(c, r, forms::CellProp::CheckCenter, 1L);
        }
        if (row.groupStart) g.SetText(1, r, tables::You4GroupName(row.group));
        // A Free row gets no text in column 2, since that cell belongs to the user.
        if (row.kind == tables::You4RowKind::Fixed || row.kind == tables::You4RowKind::Separator) g.SetText(2, r, row.item);
        if (!row.publicItem.empty()) g.SetText(8, r, row.publicItem);
        // The fixed lists of the linked items: every row of the four graded groups.
        if (data && row.group >= 0 && row.group <= 3)
            for (int c = 5; c <= 7; ++c) {
                // The blank first entry lets the user take a linked item away again.
                std::vector<std::string> items{""};
                const auto& list = tables::You4LinkedList(index, c, row.group);
                items.insert(items.end(), list.begin(), list.end());
                g.setCellProp(c, r, forms::CellProp::ComboList, you4Joined(items));
            }
    }
    // Written after the loop, so these texts stay in row 2 whatever the layout put there.
    g.SetText(1, 2, "条件");
    g.SetText(2, 2, "要因項目");
    // Grid 1 is the one shown at first.
    g.setVisible(index == 1);
    g.onGotFocus = [this] { hideList(); };
    g.onLeaveCell = [this, index](int, int, int newCol, int newRow, bool&) {
        hideList();
        // The new position can lie outside the cells, for example when the focus leaves the grid;
        // no choices are prepared then.
        if (newCol >= 1 && newRow >= 1) enterCell(index, newCol, newRow);
    };
    g.onCellChange = [this, index](int col, int row) {
        // Writes made under a Loading guard also arrive here and must not be checked as user
        // input.
        if (!isLoading()) CheckItemCell(index, col, row);
    };
}

// --- opening and closing ---------------------------------------------------------------------------

void SO_YOU_4::Disp(const std::string& zone, const std::string& name) {
    // The editor lives on the stack for the length of the modal call. Closing the window unloads
    // it, so the second unload is done just if it is still loaded.
    SO_YOU_4 editor;
    editor.Load();
    editor.DispOn(zone, name);
    if (editor.isLoaded()) editor.Unload();
}

// Prepares everything before the modal Show: first the folder, then the database inside it, then
// the header, the empty grid for the zone, and last the stored format. The load relies on the
// header boxes, so they are filled before it.
void SO_YOU_4::DispOn(const std::string& zone, const std::string& name) {
    auto& o = core::openFile();
    setCaption("地域格差　　比準項目 [" + o.CurrentFileFolder + "]");
    if (!QvGlobal::FolderExists(o.CurrentFileFolder)) QvGlobal::CreateFolderPath(o.CurrentFileFolder);
    T_sisan::SetHijunName("");
    o.CurrentMdbPath = T_sisan::You4Path();
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) T_sisan::CreateYou4Database("SO_YOU", 0, o.CurrentMdbPath);
    {
        // Filled under the guard so the two names do not count as user changes.
        Form::Loading loading(*this);
        ImText1[0].setText(zone);
        ImText1[3].setText(name);
    }
    T_sisan::ResetYou4Grid(T_sisan::GetYotoNo(zone), false, this);
    LoadScreenFormat();
    tables::hjnState().BatchMode = 0;
    Show(true);
}

void SO_YOU_4::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    ListOwner = kListNone;
    // The corner is set before the stored position is asked for, so a restored position has the
    // last word.
    setPosition(0, 0);
    MduWnd::RestoreWindowPos(*this, true);
}

void SO_YOU_4::formUnload() {
    try {
        // Closing the window saves the format without asking. A standard exception is shown
        // instead of passed on, so the rest of the unloading still runs.
        T_sisan::SaveYou4(this);
    } catch (const std::exception& e) {
        forms::showEventError(e);
    }
    auto& key = tables::you4State().CurrentYou4Key;
    // Emptied after the save, so the next editor does not start with this one's key in the shared
    // state.
    key.zone.clear();
    key.name.clear();
    try {
        // A window position that cannot be stored is ignored; it must not stop the form from
        // closing.
        MduWnd::SaveWindowPos(*this, true);
    } catch (...) {
    }
}

forms::Grid& SO_YOU_4::shownGrid() {
    const int i = tables::you4State().You4GridIndex;
    // An index that names no grid, such as 0 or 5, falls back to grid 1, so callers get a usable
    // reference.
    return SS1.exists(i) ? SS1[i] : SS1[1];
}

int SO_YOU_4::shownGridIndex() const {
    const int i = tables::you4State().You4GridIndex;
    return SS1.exists(i) ? i : 1;
}

void SO_YOU_4::updateExpertTool() {
    const int i = tables::you4State().You4GridIndex;
    // The expert tool is offered for grids 1 to 3 and greyed for 4 and 6. The index is shared
    // state, so this has to run after whatever may have switched the grid.
    SSActiveToolBars1.setToolEnabled("ID_精通者比準ON", i >= 1 && i <= 3);
}

void SO_YOU_4::LoadScreenFormat() {
    // Loads by the names in the header boxes. The tool is updated last, from the grid index as it
    // stands after both calls.
    T_sisan::LoadYou4(this);
    T_sisan::GetYotoNo(ImText1[0].text());
    updateExpertTool();
}

// --- header fields and their pick list ------------------------------------------------------------------

void SO_YOU_4::hideList() {
    List1.setVisible(false);
    // ListOwner must go back to kListNone together with the hiding, because headerFocus takes a
    // matching owner to mean that its list is already open.
    ListOwner = kListNone;
}

void SO_YOU_4::showList(ListFor owner) {
    List1.Clear();
    if (owner == kListZone) {
        // List1_Click cuts these entries by position: a blank, one digit, a bar, then the name
        // from offset 3. A two-digit number would shift the name.
        for (int i = 1; i <= 6; ++i) List1.AddItem(" " + std::to_string(i) + "|" + T_sisan::ZoneName(i));
        // Under the field it serves (the row places the fields; these are their places on the form).
        List1.setGeometry(1000, 900, 1890, 2500);
    } else {
        for (std::string& s : T_sisan::HjnSetNames(T_sisan::HjnPath())) List1.AddItem(std::move(s));
        List1.setGeometry(5550, 900, 3195, 2760);
    }
    ListOwner = owner;
    List1.setVisible(true);
}

// The number field and the zone box share one zone list; the name box has its own. Moving between
// fields with the same list keeps it open instead of rebuilding it, so its selection stays.
void SO_YOU_4::headerFocus(bool number, int index) {
    mst_name(number ? 0 : (index == 0 ? 0 : 1));
    if (number || index == 0) {
        // Remembered so that numberEnter can tell whether the number was changed since the focus
        // came.
        numberOnFocus_ = ImNumber1[0].value();
        if (ListOwner == kListZone) return;
        hideList();
        showList(kListZone);
        return;
    }
    if (ListOwner == kListName) return;
    hideList();
    // The set names come from this file; without it the name box simply has no list.
    if (QvGlobal::FileExists(T_sisan::HjnPath())) showList(kListName);
}

// Points the shared CurrentMdbPath at the database for the field: 0 the zone master, 1 the
// formats, anything else none.
void SO_YOU_4::mst_name(int index) {
    auto& o = core::openFile();
    if (index == 0) o.CurrentMdbPath = QvGlobal::AddPathSeparator(core::folders().MasterFolder) + "mst_002.MDB";
    else if (index == 1) o.CurrentMdbPath = T_sisan::You4Path();
    else o.CurrentMdbPath.clear();
}

void SO_YOU_4::numberEnter() {
    mst_name(0);
    const double v = ImNumber1[0].value();
    // Loads again just when the number differs from the one at focus time. After 1 is changed to
    // 2, the name of zone 2 goes into the box; a number without a name leaves the box as it was.
    // The focus moves on in either case.
    if (List1.visible() && v != numberOnFocus_) {
        const std::string name = T_sisan::ZoneName(static_cast<int>(v));
        if (!name.empty()) ImText1[0].setText(name);
        LoadScreenFormat();
    }
    SO_SetFocus("ImNumber1", 0);
}

// Moves the focus on from the field named by the caller. From the number it goes to the zone box
// if the number is 0, otherwise to the name box; from the name box it goes to the grid. Other
// names and indexes do nothing.
void SO_YOU_4::SO_SetFocus(const std::string& control, int index, int) {
    if (control == "ImNumber1" && index == 0) {
        QvGlobal::FocusControl(*this, ImNumber1[0].value() == 0 ? static_cast<forms::Control&>(ImText1[0]) : ImText1[3]);
    } else if (control == "ImText1" && index == 3) {
        hideList();
        QvGlobal::FocusControl(*this, shownGrid());
    }
}

void SO_YOU_4::List1_Click() {
    // Both are read before hideList, which resets ListOwner.
    const int owner = ListOwner;
    const std::string entry = List1.text();
    hideList();
    if (List1.ListIndex() < 0 || entry.empty()) return;
    if (owner == kListZone) {
        // For an entry built as " 2|" plus a name, substr(1, 1) is the digit 2 and substr(3) the
        // name, so number and name are set as a pair.
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(entry.substr(1, 1)));
        ImText1[0].setText(entry.size() > 3 ? entry.substr(3) : std::string());
        // Since the number is now set, this leads to the name box and so opens the list of set
        // names next.
        SO_SetFocus("ImNumber1", 0);
        LoadScreenFormat();
    } else if (owner == kListName) {
        ImText1[3].setText(entry);
        LoadScreenFormat();
        QvGlobal::FocusControl(*this, shownGrid());
    }
}

// --- buttons and tools -----------------------------------------------------------------------------------

void SO_YOU_4::OpenFormatList() {
    auto& st = tables::you4State();
    st.ListCallerForm = this;
    try {
        T_sisan::SaveYou4(this);
        SO_YOU_0::Disp();
    } catch (...) {
        // The editor is a local object in Disp, so the shared pointer to it is cleared on the
        // error path as well as on the normal one.
        st.ListCallerForm = nullptr;
        throw;
    }
    st.ListCallerForm = nullptr;
    // The list may have loaded a format of another zone, and with it another grid.
    updateExpertTool();
}

// Steps through the stored formats in the order ListYou4Formats returns them; direction is -1 or
// 1.
void SO_YOU_4::StepFormat(int direction) {
    const std::string path = T_sisan::You4Path();
    if (!QvGlobal::FileExists(path)) return;
    // Saved before the list is read, so that a format just entered can be found in it.
    T_sisan::SaveYou4(this);
    const auto rows = T_sisan::ListYou4Formats(path);
    const std::string zone = ImText1[0].text(), name = ImText1[3].text();
    int at = -1;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].zone == zone && rows[i].name == name) {
            at = static_cast<int>(i);
            break;
        }
    int next;
    if (at >= 0) {
        next = at + direction;
        // With three formats, at is 0 to 2: going back from 0 gives -1 and going on from 2 gives
        // 3, and both end in a message with the screen unchanged.
        if (next < 0) {
            forms::MsgBox("最初のデータです。", forms::vbInformation);
            return;
        }
        if (next >= static_cast<int>(rows.size())) {
            forms::MsgBox("最後のデータです。", forms::vbInformation);
            return;
        }
    } else {
        // Names that match no stored format are left alone. With both boxes empty, either button
        // shows the first format.
        if (!zone.empty() || !name.empty() || rows.empty()) return;
        next = 0;
    }
    {
        Form::Loading loading(*this);
        ImText1[0].setText(rows[static_cast<std::size_t>(next)].zone);
        ImText1[3].setText(rows[static_cast<std::size_t>(next)].name);
    }
    LoadScreenFormat();
}

void SO_YOU_4::ToolCommand(const std::string& id) {
    auto& st = tables::you4State();
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_画面クリア") {
        if (forms::MsgBox("画面をクリアしても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        {
            Form::Loading loading(*this);
            ImText1[0].setText("");
            ImText1[3].setText("");
            ImNumber1[0].setValue(0.0);
        }
        st.CurrentYou4Key = {};
        T_sisan::ResetYou4Grid(T_sisan::GetYotoNo(""), false, this);
        updateExpertTool();
    } else if (id == "ID_初期値へ戻す") {
        if (forms::MsgBox("連動項目初期値へ戻しても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        // Saved before the defaults overwrite the grid; the defaults themselves are written to the
        // screen and not saved here.
        T_sisan::SaveYou4(this);
        T_sisan::GetYotoNo(ImText1[0].text());
        SetDefault();
        forms::MsgBox("終了しました！", forms::vbInformation);
    } else if (id == "ID_データ復元" || id == "ID_旧形式データ復元") {
        // The format on screen is kept before a restore can replace it.
        T_sisan::SaveYou4(this);
        // The shared sheet name is set before either restore dialog is opened.
        core::openFile().CurrentSheetName = name();
        if (id == "ID_データ復元") SO_TXT_REST_Zip::Disp(0, 0);
        else SO_TXT_REST::Disp(0, 0);
    } else if (id == "ID_データ授受") {
        T_sisan::SaveYou4(this);
        SO_WizHijun::Disp(this, 3);
    } else if (id == "ID_地価公示要因項目変更") {
        RenameToPublicItems();
    } else if (id == "ID_精通者比準ON") {
        MarkExpertItems();
    }
}

// --- the grid's lists and reactions ---------------------------------------------------------------------

std::string SO_YOU_4::conditionOfRow(int row) { return T_sisan::GetJoukenOfRow(shownGrid(), row); }

// Refreshes the choices of the cell being entered, as they depend on the zone, the set name and
// the row. Columns other than 3 and 4 keep the lists they were built with.
void SO_YOU_4::enterCell(int grid, int col, int row) {
    if (!SS1.exists(grid)) return;
    forms::Grid& g = SS1[grid];
    if (col == 3) {
        g.setActiveCell(col, row);
        Set_SSCombo(row);
        return;
    }
    if (col != 4 || !QvGlobal::FileExists(T_sisan::HjnPath())) return;
    const std::string item = g.GetText(3, row);
    const std::string zone = ImText1[0].text();
    // With no item or no zone, both stay empty, so the cell loses its text and its choices.
    std::string keep;
    std::vector<std::string> list;
    if (!item.empty() && !zone.empty()) {
        g.setActiveCell(col, row);
        keep = g.GetText(4, row);
        int category = 0;
        withYou4Hjn([&](dao::Database& db) {
            auto rs = db.openRecordset(
                "SELECT カテゴリー FROM 主テーブル WHERE 用途区域=? AND 比準表名=? AND 項目名=? LIMIT 1",
                {zone, ImText1[3].text(), item});
            // No record, a Null or a value that is no whole number all count as category 0.
            if (!rs.Eof()) category = text::wholeNumber<int>(KELMAR::NullToZero(rs["カテゴリー"]).toDouble()).value_or(0);
        });
        // Category 1 offers one method and category 2 three; with anything else the list is empty.
        if (category == 1) list = {"マトリクス"};
        else if (category == 2) list = {"マトリクス", "リニア", "リニア差"};
    }
    g.setCellProp(4, row, forms::CellProp::ComboList, you4Joined(list));
    // The old text is written back after the list was replaced, even if the new list does not
    // contain it.
    g.SetText(4, row, keep);
}

// Offers the item names that the current zone and set have for this row's condition, after a blank
// entry. Without a condition or a zone the blank is the one choice. It works on the shown grid,
// not on a grid passed in.
void SO_YOU_4::Set_SSCombo(int row) {
    forms::Grid& g = shownGrid();
    const std::string keep = g.GetText(3, row);
    std::vector<std::string> items{""};
    const std::string condition = conditionOfRow(row);
    const std::string zone = ImText1[0].text();
    if (!condition.empty() && !zone.empty())
        withYou4Hjn([&](dao::Database& db) {
            auto rs = db.openRecordset("SELECT 項目名 FROM 主テーブル WHERE 用途区域=? AND 比準表名=? AND 条件=?",
                                       {zone, ImText1[3].text(), condition});
            for (; !rs.Eof(); rs.MoveNext()) {
                std::string n = KELMAR::NullToText(rs["項目名"]).toText();
                if (!n.empty()) items.push_back(std::move(n));
            }
        });
    g.setCellProp(3, row, forms::CellProp::ComboList, you4Joined(items));
    g.SetText(3, row, keep);
}

namespace {
bool you4TableExists(const std::string& zone, const std::string& set, const std::string& condition,
                     const std::string& item) {
    // Stays false when the comparison file is missing or cannot be opened, so such a table counts
    // as absent.
    bool found = false;
    withYou4Hjn([&](dao::Database& db) {
        auto rs = db.openRecordset(
            "SELECT 項目名 FROM 主テーブル WHERE 用途区域=? AND 比準表名=? AND 条件=? AND 項目名=? LIMIT 1",
            {zone, set, condition, item});
        found = !rs.Eof();
    });
    return found;
}
}  // namespace

// Sets the method choices after the item has changed: one entry if the table exists, none if it
// does not. The longer list by category is made by enterCell when the user moves into column 4.
void SO_YOU_4::Set_HijunTypeList(int row, const std::string& condition) {
    if (!QvGlobal::FileExists(T_sisan::HjnPath())) return;
    forms::Grid& g = shownGrid();
    const std::string item = g.GetText(3, row);
    const std::string zone = ImText1[0].text();
    if (item.empty() || zone.empty()) {
        g.SetText(4, row, "");
        return;
    }
    const std::string keep = g.GetText(4, row);
    const bool exists = you4TableExists(zone, ImText1[3].text(), condition, item);
    g.setCellProp(4, row, forms::CellProp::ComboList, exists ? std::string("マトリクス") : std::string());
    g.SetText(4, row, keep);
}

// Reacts to a change in column 3 or 4 and ignores the rest. A new item resets its method to fit; a
// typed method must be one of the choices in its cell.
void SO_YOU_4::CheckItemCell(int grid, int col, int row) {
    if (!SS1.exists(grid) || row < 1) return;
    forms::Grid& g = SS1[grid];
    Form::Loading loading(*this);  // the writes below are no user changes
    if (col == 3) {
        const std::string item = g.GetText(3, row);
        // An item and its method go together: clearing the item clears the method, and a new item
        // without a method starts with マトリクス.
        if (item.empty()) g.SetText(4, row, "");
        else if (g.GetText(4, row).empty()) g.SetText(4, row, "マトリクス");
        const std::string condition = T_sisan::GetJoukenOfRow(g, row);
        if (condition.empty()) return;
        // Must come before comboItems below, which reads back the list set here.
        Set_HijunTypeList(row, condition);
        const std::string zone = ImText1[0].text();
        const auto list = g.comboItems(4, row);
        if (!item.empty() && !zone.empty()) {
            // When the table exists, マトリクス is selected even if another method stood there before.
            // The selection is made by position, so a target missing from the list changes
            // nothing.
            const std::string target = you4TableExists(zone, ImText1[3].text(), condition, item) ? "マトリクス" : "";
            const auto it = std::find(list.begin(), list.end(), target);
            if (it != list.end()) g.setComboSel(4, row, static_cast<int>(it - list.begin()));
        } else {
            const auto it = std::find(list.begin(), list.end(), std::string());
            if (it != list.end()) g.setComboSel(4, row, static_cast<int>(it - list.begin()));
        }
        return;
    }
    if (col == 4) {
        const std::string text = g.GetText(4, row);
        if (text.empty()) return;
        const auto list = g.comboItems(4, row);
        if (std::find(list.begin(), list.end(), text) != list.end()) return;
        forms::MsgBox("リストと一致しないデータは入力できません！", forms::vbExclamation);
        // A refused text is replaced by the first choice, or removed when there are no choices.
        if (list.empty()) g.SetText(4, row, "");
        else g.setComboSel(4, row, 0);
    }
}

// Writes the default items into the grid for the zone in the header. The zone used for the lookup
// is the one in the shared key, not the text in the box.
void SO_YOU_4::SetDefault() {
    const int index = T_sisan::GetYotoNo(ImText1[0].text());
    if (!SS1.exists(index)) return;
    const std::string zone = tables::you4State().CurrentYou4Key.zone;
    // Reads the items from the base data folder first; FillDefaultFactorItems then works on the
    // same shared table, which is read afterwards.
    KELMAR::LoadFactorItems(zone, "標準", core::openFile().BaseDataFolder);
    KELMAR::FillDefaultFactorItems(zone, 0);
    const auto& t = KELMAR::FactorItemTable();
    forms::Grid& g = SS1[index];
    // Keeps CheckItemCell from running on each write, which would reset methods in column 4 to
    // マトリクス.
    Form::Loading loading(*this);
    // Slot i belongs to grid row i, and both start at 3, below the headings in row 2. The loop
    // ends at the shorter of the two.
    for (int i = 3; i <= g.MaxRows() && i < static_cast<int>(t.slots.size()); ++i) {
        const auto& s = t.slots[static_cast<std::size_t>(i)];
        g.SetText(3, i, s.compareItem);
        g.SetText(4, i, s.compareMethod);
        g.SetText(5, i, s.surveyItem);
        g.SetText(6, i, s.transactionItem);
        g.SetText(7, i, s.publishedItem);
        // Rows without a check box in column 9 have nothing to tick and are passed over.
        if (g.cellType(9, i) == forms::CellTypeCheckBox) g.SetText(9, i, s.expertItem ? "1" : "0");
    }
}

void SO_YOU_4::RenameToPublicItems() {
    const std::string zone = ImText1[0].text(), set = ImText1[3].text();
    // True for an empty text as well as for one made of half-width spaces; a full-width space does
    // not count as blank.
    auto blank = [](const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; };
    if (blank(zone) || blank(set)) {
        forms::MsgBox("変更する用途区分と比準表名を画面に呼び出してください。", forms::vbInformation);
        return;
    }
    if (forms::MsgBox("地価公示の要因項目名が存在した場合、\n比準表項目名を、地価公示の要因項目名に変更しても良いですか？",
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    if (!QvGlobal::FileExists(T_sisan::HjnPath())) return;
    const int index = shownGridIndex();
    forms::Grid& g = SS1[index];
    // Rows are collected first and changed after the database is closed, because CheckItemCell
    // opens the same file again for its own lookups. An error while collecting leaves the grid
    // unchanged.
    std::vector<int> rows;
    try {
        withYou4Hjn([&](dao::Database& db) {
            for (int i = 1; i <= g.MaxRows(); ++i) {
                const std::string name = g.GetText(8, i);
                if (blank(name)) continue;
                auto rs = db.openRecordset("SELECT COUNT(*) AS n FROM 主テーブル WHERE 用途区域=? AND 比準表名=? AND 項目名=?",
                                           {zone, set, name});
                if (!rs.Eof() && KELMAR::NullToZero(rs["n"]).toDouble() > 0) rows.push_back(i);
            }
        });
        for (int i : rows) {
            {
                // The guard suppresses the check that the write would trigger; it ends with this
                // block, and the check is then run once by hand.
                Form::Loading loading(*this);
                g.SetText(3, i, g.GetText(8, i));
            }
            CheckItemCell(index, 3, i);
        }
    } catch (...) {
        // The command ends quietly; the database is already closed.
    }
}

bool SO_YOU_4::IsExpertItem(const std::string& item) {
    // Names are compared exactly as written, so the last item is listed with both a half-width and
    // a full-width 1.
    static const char* const items[] = {"道路幅員", "最寄り駅の性格", "最寄り駅への接近性", "用途地域",
                                        "建蔽率（法定）", "容積率（法定）", "その他1", "その他１"};
    for (const char* s : items)
        if (item == s) return true;
    return false;
}

// Ticks the expert items by their name in column 2. Ticks already set on other rows stay, since
// nothing is cleared here, and rows without a check box are skipped.
void SO_YOU_4::MarkExpertItems() {
    const int index = T_sisan::GetYotoNo(ImText1[0].text());
    if (!SS1.exists(index)) return;
    forms::Grid& g = SS1[index];
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (g.cellType(9, r) == forms::CellTypeCheckBox && IsExpertItem(g.GetText(2, r))) g.SetText(9, r, "1");
}
