/*
 * Common part of the comparison-table wizards: it builds their panels, resolves a source and a
 * destination folder, lists what the source holds in one grid, and copies the ticked rows. Control
 * runs from option_ and the file-row list through ResolveFolders to source_ and dest_, then a
 * listing routine fills vaSpread1, and a copy routine walks those same rows. The grid is the only
 * link between listing and copying, so it must be listed for the kind about to be copied.
 * siblingSource() switches file names, field names and zone mapping throughout. The free functions
 * at the end read zones and distinct values from any such file.
 */
#include "exchange/comparison_tables/hijun_exchange.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/jet_folders.h"
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "core/db/work_files.h"
#include "core/grid/cla_spread.h"
#include "exchange/comparison_tables/table_support.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/jet_file.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "store/factor_items.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/you4_store.h"
#include "platform/text/whole_number.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"

namespace fs = std::filesystem;

namespace exchange::comparison {

namespace {

constexpr forms::Color kListColour = forms::rgb(0, 128, 128);

// Keeps the open file's database path as it was, whatever a copy does on the way.
class KeepMdbPath {
public:
    KeepMdbPath() : path_(core::openFile().CurrentMdbPath) {}
    ~KeepMdbPath() { core::openFile().CurrentMdbPath = path_; }
    // Copying is barred because a second guard would put the path back once more at the end of its
    // own life, possibly over a later change.
    KeepMdbPath(const KeepMdbPath&) = delete;
    KeepMdbPath& operator=(const KeepMdbPath&) = delete;

private:
    std::string path_;
};

// The tick is read back as a number from column 1, where the listing routines write "1"; a text
// that yields 0 leaves the row out of the copy.
bool ticked(const forms::Grid& g, int r) { return QvGlobal::LeadingNumber(g.GetText(1, r)) != 0; }

}  // namespace

// Builds the controls and their handlers but places nothing: the derived wizard calls
// buildKindStep and buildFilterStep for the panels where they belong. Control indexes carry
// meaning here, since Check1, ImText1 and Command2 are addressed by fixed numbers in the rest of
// the class.
HijunExchange::HijunExchange(const std::string& name, const std::string& title, const std::vector<std::string>& instructions,
                             const std::string& boxArray)
    : StepWizard(name, title, instructions), ImText1(*this, boxArray) {
    static const char* const kinds[] = {"比準表", "地域格差", "個性率", "地域格差比準項目"};
    fraKind.setCaption("対象データ");
    for (int i = 0; i < 4; ++i) {
        Check1.add(i).setCaption(kinds[i]);
        Check1[i].setValue(1);
        Check1[i].setParent(&fraKind);
    }
    Check1[1].setVisible(false);
    Check1[2].setVisible(false);
    Command2.add(0).setCaption("比準表");
    Command2.add(1).setCaption("要因項目");
    for (auto& b : Command2) b.setParent(&fraKind);
    pop1.setCaption("pop1");
    pop1.setVisible(false);
    pop1_1.add(0).setCaption("チェックON");
    pop1_1.add(1).setCaption("チェックOFF");
    for (auto& m : pop1_1) m.setParent(&pop1);
    // Both group buttons open the same popup menu, so groupButton_ has to be set before PopupMenu:
    // the menu's handler looks there to learn which group to switch.
    Command2.onClick([this](int i) {
        hideDropDown();
        groupButton_ = i;
        PopupMenu(pop1);
    });
    pop1_1.onClick([this](int i) {
        const int v = i == 0 ? 1 : 0;
        if (groupButton_ == 0) {
            Check1[0].setValue(v);
        } else {
            // The second group covers boxes 1 to 3, including the two hidden above, so hidden
            // boxes follow the menu as well.
            for (int k = 1; k <= 3; ++k) Check1[k].setValue(v);
        }
    });

    Frame1.setCaption("処理");
    lblSource.setCaption("読み込み元：");
    Combo1.add(1).setStyle(2);
    for (int i : {2, 3}) {
        ImText1.add(i).setMaxLength(100, forms::LengthUnit::Chars);
        ImText1[i].setSize(3600, 0);
    }
    Label1.add(2).setCaption("用途区分");
    Label1.add(3).setCaption("比準表名");
    cmdExtract.setCaption("抽出　");
    cmdList.add(0).setCaption("全ON");
    cmdList.add(1).setCaption("全OFF");
    cmdList.add(2).setCaption("全表示");
    List1.setVisible(false);
    List1.setBackColor(kListColour);
    List1.setForeColor(forms::rgb(255, 255, 255));
    List1.setSize(3600, 2000);
    // A click on the list and the focus events below work as a pair: focus on a text box opens its
    // list, focus on the grid closes it, and a click takes the entry into the box.
    List1.onClick = [this] { dropDownChosen(); };
    setupSelectionGrid();
    vaSpread1.onGotFocus = [this] { hideDropDown(); };
    ImText1.onGotFocus([this](int i) { showDropDown(i); });
}

HijunExchange::~HijunExchange() = default;

void HijunExchange::buildKindStep(int panel) {
    fraKind.setParent(&PanWiz[panel]);
    row({&lblStep[panel]}, &PanWiz[panel]);
    row({&fraKind, forms::stretch()}, &PanWiz[panel]);
    row({&Command2[0], forms::caption("", 300), &Check1[0], forms::stretch()}, &fraKind);
    // Boxes 1 and 2 get their places here although the constructor hides them, so making them
    // visible needs no new layout.
    row({&Command2[1], forms::caption("", 300), &Check1[1], &Check1[2], &Check1[3], forms::stretch()}, &fraKind);
}

// Moves the shared filter controls onto the given panel and lays them out. The controls exist once
// per wizard, so they belong to the panel named in the latest call.
void HijunExchange::buildFilterStep(int panel, bool withGridArea, forms::Control* zoneNote) {
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[2], &ImText1[2], &Label1[3], &ImText1[3], &cmdExtract,
                                                                  &cmdList[0], &cmdList[1], &cmdList[2], &lblPath, &vaSpread1})
        c->setParent(&PanWiz[panel]);
    row({&lblStep[panel]}, &PanWiz[panel]);
    if (zoneNote) row({&Label1[2], &ImText1[2], forms::caption("", 200), zoneNote, forms::stretch()}, &PanWiz[panel]);
    else row({&Label1[2], &ImText1[2], forms::stretch()}, &PanWiz[panel]);
    row({&Label1[3], &ImText1[3], forms::caption("", 200), &cmdExtract, forms::stretch()}, &PanWiz[panel]);
    // The boxes' list opens under them (hidden, it takes no room).
    List1.setParent(&PanWiz[panel]);
    row({forms::caption("", 800), &List1, forms::stretch()}, &PanWiz[panel]);
    // Without the grid area the list buttons, path label and grid still belong to this panel, but
    // get no row of their own.
    if (!withGridArea) return;
    row({&cmdList[0], &cmdList[1], &cmdList[2], forms::stretch()}, &PanWiz[panel]);
    lblPath.setWordWrap(true);
    row({&lblPath}, &PanWiz[panel]);
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, &PanWiz[panel], true);
}

// Sets up the column layout that listing and copying both depend on: 1 tick, 2 zone, 3 table or
// format name, 4 condition, 5 item, 6 and 7 the sort numbers. A column moved here must also move
// in the SetText calls of both listing routines and the GetText calls of both copy routines.
void HijunExchange::setupSelectionGrid() {
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxCols(7);
    vaSpread1.setMaxRows(0);
    static const char* const titles[] = {"印", "用途区域", "比準表名", "条　件", "項　目　名", "用途区域番号", "条件番号"};
    static const double widths[] = {4, 14, 16, 12, 18, 8, 8};
    for (int c = 1; c <= 7; ++c) {
        spd.CellValue(c, 0, titles[c - 1]);
        spd.ColWidth(c, widths[c - 1]);
    }
    // The whole grid is locked first and column 1 freed afterwards, so only the tick can be
    // edited. In the opposite order the general lock would close column 1 again.
    spd.CellLock(-1, -1, true);
    spd.CellLock(1, -1, false);
    spd.EndObject();
    // The numbers are kept for the list's order; the copy reads columns 1-5 only.
    vaSpread1.setColHiddenAt(6, true);
    vaSpread1.setColHiddenAt(7, true);
}

void HijunExchange::clearSelection() {
    vaSpread1.setMaxRows(0);
    // An empty grid can also be the result of a listing that found nothing; this flag tells that
    // case from a grid not listed yet.
    listLoaded_ = false;
}

// --- options and checks -----------------------------------------------------------------------------

void HijunExchange::resolveOwnFolders() {
    source_.clear();
    dest_.clear();
    fileRow_ = 0;
    lblPath.setCaption("");
    const auto& o = core::openFile();
    const std::string base = core::openFile().BaseDataFolder;
    const forms::ComboBox& c = Combo1[1];
    // Entry 0 of the list is the prompt, so only an index above 0 carries a file row.
    const long row = c.ListIndex() > 0 ? c.ItemData(c.ListIndex()) : 0;
    switch (option_) {
    case 0:
        source_ = base;
        dest_ = o.CurrentFileFolder;
        break;
    case 1:
        source_ = o.CurrentFileFolder;
        dest_ = base;
        break;
    case 2:
        if (row > 0) {
            char num[16];
            // File folders are named by their row number, padded to four digits: row 12 gives
            // "0012" under the valuation root folder.
            std::snprintf(num, sizeof num, "%04ld", row);
            source_ = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num;
        }
        dest_ = o.CurrentFileFolder;
        break;
    default:
        return;
    }
    // The separator is added only to a folder that was found, because the empty string stands for
    // "not resolved" in the checks that follow. With the separator in place, the other routines
    // can append a file name directly.
    if (!source_.empty()) source_ = QvGlobal::AddPathSeparator(source_);
    if (!dest_.empty()) dest_ = QvGlobal::AddPathSeparator(dest_);
    lblPath.setCaption(source_);
}

// Checks one panel before the wizard leaves it; the first failed check shows its message and
// returns false. Panels without a check here pass.
bool HijunExchange::ValidateOwnStep(int panel) {
    auto warn = [](const char* text) {
        forms::MsgBox(text, forms::vbExclamation);
        return false;
    };
    if (panel == 0) {
        for (int i = 0; i < 4; ++i)
            if (Check1[i].value() == 1) return true;
        return warn("対象データが選択されていません。");
    }
    if (panel == 1) {
        if (option_ < 0) return warn("処理が選択されていません。");
        if (option_ == 2 && Combo1[1].ListIndex() <= 0) return warn("読み込み元のファイル選択行が指定されていません。");
        // The folders are resolved anew at this point, since the option or the chosen row may have
        // changed since the last call; the checks below would otherwise judge old values.
        ResolveFolders();
        if (source_.empty() || !QvGlobal::FolderExists(source_)) return warn("コピー元フォルダが存在しません。");
        if (dest_.empty() || !QvGlobal::FolderExists(dest_)) return warn("コピー先フォルダが存在しません。");
        // This comes after both existence checks, so SameFolder can compare the real folders and
        // not just their spelling. Copying a file onto itself is thereby ruled out before a
        // database is opened.
        if (SameFolder(source_, dest_)) return warn("コピー先とコピー元が同じです。");
        // Another valuation file that a later version wrote is not read.
        if (option_ == 2 && KELMAR::RefuseLaterVersionFolder(source_)) return false;
    }
    // A run over all kinds does not need ticks at this point, so the selection counts only when a
    // single kind is copied.
    if (panel == 2 && !allKinds() && checkedRows(vaSpread1) == 0) return warn("データが選択されていません。");
    return true;
}

// --- the file-row list --------------------------------------------------------------------------------

void HijunExchange::FillSourceFileList(const std::string& listPath) {
    forms::ComboBox& c = Combo1[1];
    {
        // The guard marks the form as loading while the box is refilled, for handlers that test
        // isLoading(). Its block ends before the message boxes below can appear.
        Form::Loading quiet(*this);
        c.Clear();
        c.AddItem("（ファイルを選択してください）", 0L, -1);
        c.setListIndex(0);
    }
    if (listPath.empty()) return;
    if (!QvGlobal::FileExists(listPath)) {
        forms::MsgBox("ファイルが見つかりません。\n[" + listPath + "]", forms::vbExclamation);
        return;
    }
    std::vector<SiblingRow> rows;
    try {
        rows = ReadRows(listPath, "ファイル選択", {"タイトル", "和暦"}, {"行番号", "年"});
    } catch (const std::exception& e) {
        forms::MsgBox("ファイルが読み込めません。\n[" + listPath + "]\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    // The map sorts the rows by number and keeps the last one where a number occurs twice. It
    // holds pointers into rows, so rows must not grow or be reordered from here on. A number that
    // does not convert becomes 0 and is skipped below.
    std::map<long, SiblingRow*> byNumber;
    for (auto& r : rows) byNumber[text::wholeNumber<long>(r.number["行番号"]).value_or(0)] = &r;
    Form::Loading quiet(*this);
    for (auto& [n, r] : byNumber) {
        if (n <= 0) continue;
        const std::string title = r->text["タイトル"];
        const double year = r->number["年"];
        // A year of 0 means no date, and the era name is dropped with it; a row that then has
        // neither title nor era is taken as unused and gets no entry.
        const std::string era = year == 0 ? std::string() : r->text["和暦"];
        if (title.empty() && era.empty()) continue;
        char num[16];
        std::snprintf(num, sizeof num, "%04ld", n);
        // Row 7 with title "A", era "令和" and year 5 reads "0007 A令和5"; with year 0 it reads "0007
        // A". The row number also goes in as item data, which resolveOwnFolders uses in place of
        // the text.
        std::string text = std::string(num) + " " + title + era;
        if (year != 0) text += std::to_string(text::wholeNumber<long>(year).value_or(0));
        c.AddItem(text, n, -1);
    }
}

// --- the drop-down list --------------------------------------------------------------------------------

void HijunExchange::showDropDown(int box) {
    hideDropDown();
    if (!ImText1.exists(box) || running()) return;
    std::vector<std::string> items;
    try {
        items = dropDownItems(box);
    } catch (const std::exception&) {
        // A database that cannot be read leaves the list as far as it got: here, empty.
    }
    forms::ListBox& list = dropDownList(box);
    {
        // Filling the list must not pass for a choice by the user: dropDownChosen returns at once
        // while the form is loading.
        Form::Loading quiet(*this);
        list.Clear();
        for (auto& i : items) list.AddItem(i);
    }
    list.setVisible(true);
    // Set last, once the list is filled and shown; from here on a click is credited to this box.
    listBox_ = box;
}

void HijunExchange::hideDropDown() {
    List1.setVisible(false);
    // A derived wizard may give a box a list other than List1, so the list belonging to the open
    // box is hidden too, before listBox_ forgets which one it was.
    if (listBox_ >= 0) dropDownList(listBox_).setVisible(false);
    listBox_ = -1;
}

void HijunExchange::dropDownChosen() {
    if (isLoading() || listBox_ < 0) return;
    forms::ListBox& list = dropDownList(listBox_);
    if (list.ListIndex() < 0) return;
    // The entry and the box number are copied before hideDropDown, which resets listBox_ to -1.
    const std::string item = list.List(list.ListIndex());
    const int box = listBox_;
    hideDropDown();
    takeDropDownItem(box, item);
}

// Puts the entry into its box and moves the user on: from the table name (3) to the zone (2),
// whose focus handler opens the next list, and from the zone to the next button. A table name also
// fills box 0 in wizards that have one.
void HijunExchange::takeDropDownItem(int box, const std::string& item) {
    if (box == 2) {
        ImText1[2].setText(item);
        CmdNext.setFocus();
    } else if (box == 3) {
        ImText1[3].setText(RightTrimmed(item));
        if (ImText1.exists(0)) ImText1[0].setText(RightTrimmed(item));
        ImText1[2].setFocus();
    } else if (box == 0) {
        ImText1[0].setText(item);
    }
}

// --- listing --------------------------------------------------------------------------------------------

HijunExchange::ListCondition HijunExchange::BuildListCondition(int) const {
    // The 比準表名 box names the 比準表名 of tables and sibling formats, and the 書式名 of own formats:
    // the listing routines apply it to the field their kind has.
    return {ImText1[3].text(), ImText1[2].text()};
}

// Fills the grid with the comparison tables of the source, ticked from the start. It returns false
// when the file is missing or does not open, and true for a readable file even if no table
// matches. Errors while reading are passed on after the database is closed.
bool HijunExchange::ListComparisonTables(const ListCondition& cond) {
    // Set before the checks, so a listing that failed also counts as done until clearSelection is
    // called.
    listLoaded_ = true;
    vaSpread1.setMaxRows(0);
    const std::string path = source_ + (siblingSource() ? "HI_HJN.MDB" : T_sisan::kHjnFileName);
    lblPath.setCaption(path);
    if (source_.empty() || !QvGlobal::FileExists(path)) {
        forms::MsgBox("比準表ファイルが存在しません。\n" + path, forms::vbExclamation);
        return false;
    }
    std::string sql = "SELECT 用途区域, 比準表名, 条件, 項目名, 用途区域番号, 条件番号 FROM 主テーブル";
    std::vector<dao::Variant> params;
    std::string where;
    // Conditions and parameters are added in the same order, because the question marks are filled
    // by position. With name "A" and zone "B" the text becomes "WHERE 比準表名=? AND 用途区域=?" with the
    // values A, B; an empty filter adds nothing. The zone is compared as the source spells it,
    // before mapping.
    if (!cond.setName.empty()) {
        where += " 比準表名=?";
        params.emplace_back(cond.setName);
    }
    if (!cond.zone.empty()) {
        where += std::string(where.empty() ? "" : " AND") + " 用途区域=?";
        params.emplace_back(cond.zone);
    }
    if (!where.empty()) sql += " WHERE" + where;
    sql += " ORDER BY 比準表名, 用途区域番号, 条件番号, 項目名";
    struct Row {
        std::string zone, name, condition, item;
        double zoneNumber, conditionNumber;
    };
    // The rows are collected first and the database closed before the grid is touched, so the row
    // count is known after the filtering in code and the source file is not held open while the
    // user makes a selection.
    std::vector<Row> rows;
    {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return false;
        try {
            auto rs = db.openRecordset(sql, params);
            auto text = [&](const char* f) { return KELMAR::NullToText(rs[f]).toText(); };
            for (; !rs.Eof(); rs.MoveNext()) {
                Row r{text("用途区域"), text("比準表名"), text("条件"), text("項目名"),
                      KELMAR::NullToZero(rs["用途区域番号"]).toDouble(), KELMAR::NullToZero(rs["条件番号"]).toDouble()};
                // Sibling tables of an unmapped zone are left out; the file copy leaves out blank zones.
                if (siblingSource() && MapUseZone(r.zone).empty()) continue;
                if (!listBlankZones_ && Trimmed(r.zone).empty()) continue;
                rows.push_back(std::move(r));
            }
        } catch (...) {
            // Closes the file on an error too, then lets the same error go on to the caller.
            KELMAR::CloseDatabase(db);
            throw;
        }
        KELMAR::CloseDatabase(db);
    }
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxRows(static_cast<int>(rows.size()));
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        const Row& x = rows[static_cast<std::size_t>(r) - 1];
        spd.SetupCellTypeCheck(1, r, true, "");
        // Rows start ticked, so going on without a change copies everything listed.
        vaSpread1.SetText(1, r, "1");
        vaSpread1.SetText(2, r, x.zone);
        vaSpread1.SetText(3, r, x.name);
        vaSpread1.SetText(4, r, x.condition);
        vaSpread1.SetText(5, r, x.item);
        vaSpread1.SetText(6, r, TableNumberText(x.zoneNumber));
        vaSpread1.SetText(7, r, TableNumberText(x.conditionNumber));
    }
    return true;
}

// The same listing for factor formats. Columns 4, 5 and 7 stay empty, as a format is identified by
// zone and name alone.
bool HijunExchange::ListFactorFormats(int kind, const ListCondition& cond) {
    listLoaded_ = true;
    vaSpread1.setMaxRows(0);
    // Kind 3 is read from the ordinary format file even when the source is a sibling; the other
    // kinds of a sibling have one file each, so kind 2 gives "HI_YOU_2.MDB". CopyFactorFormats
    // repeats this test and must agree with it, or it would look for the listed rows in another
    // file.
    const bool sibling = siblingSource() && kind != 3;
    const std::string path = source_ + (sibling ? "HI_YOU_" + std::to_string(kind) + ".MDB" : T_sisan::kYou4FileName);
    lblPath.setCaption(path);
    if (source_.empty() || !QvGlobal::FileExists(path)) {
        forms::MsgBox("要因項目ファイルが存在しません。\n" + path, forms::vbExclamation);
        return false;
    }
    const std::string nameField = sibling ? "比準表名" : "書式名";
    // A field name cannot be bound as a parameter, so it is joined into the text; it is one of the
    // two literals above and does not come from input. The filter values are bound.
    std::string sql = "SELECT 用途区域, " + nameField + ", 用途区域番号 FROM 主テーブル";
    std::vector<dao::Variant> params;
    std::string where;
    if (!cond.setName.empty()) {
        where += " " + nameField + "=?";
        params.emplace_back(cond.setName);
    }
    if (!cond.zone.empty()) {
        where += std::string(where.empty() ? "" : " AND") + " 用途区域=?";
        params.emplace_back(cond.zone);
    }
    if (!where.empty()) sql += " WHERE" + where;
    sql += " ORDER BY " + nameField + ", 用途区域番号";
    struct Row {
        std::string zone, name;
        double zoneNumber;
    };
    std::vector<Row> rows;
    {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return false;
        try {
            auto rs = db.openRecordset(sql, params);
            for (; !rs.Eof(); rs.MoveNext())
                rows.push_back({KELMAR::NullToText(rs[0]).toText(), KELMAR::NullToText(rs[1]).toText(),
                                KELMAR::NullToZero(rs[2]).toDouble()});
        } catch (...) {
            KELMAR::CloseDatabase(db);
            throw;
        }
        KELMAR::CloseDatabase(db);
    }
    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxRows(static_cast<int>(rows.size()));
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        const Row& x = rows[static_cast<std::size_t>(r) - 1];
        spd.SetupCellTypeCheck(1, r, true, "");
        vaSpread1.SetText(1, r, "1");
        vaSpread1.SetText(2, r, x.zone);
        vaSpread1.SetText(3, r, x.name);
        vaSpread1.SetText(6, r, TableNumberText(x.zoneNumber));
    }
    return true;
}

// --- copying --------------------------------------------------------------------------------------------

bool HijunExchange::askReadError(const std::exception& e) {
    forms::Beep();
    const int number = RunErrorNumber(e);
    const std::string numbered = "エラー番号" + std::string(spacedErrorNumber_ ? " " : "") + std::to_string(number) + "が発生しました。";
    const std::string prompt = (number == 71 ? std::string("ディスクがセットされていません！") : numbered) + " 継続しますか？";
    if (forms::MsgBox(prompt, forms::vbOKCancel | forms::vbQuestion, "読込エラー") == forms::vbOK) return true;
    noteFailure((number == 71 ? std::string("ディスクがセットされていません。") : numbered) + " 処理は中断しました。");
    return false;
}

void HijunExchange::meterRange(int n) {
    // With no rows the range is 0 to 1, so it never has zero length.
    meter().setRange(0, n > 0 ? n : 1);
    meter().setValue(0);
}

void HijunExchange::meterValue(int v) {
    if (v <= meter().max()) meter().setValue(v);
}

// Picks the sort number for a copied table's zone. A zone known from the base data takes the
// number given there; otherwise a sibling's table takes the one the destination already uses, and
// a table from an ordinary file keeps its own.
double HijunExchange::zoneNumberFor(const std::string& zone, double loaded, const std::string& destinationPath) const {
    if (auto it = zoneNumbers_.find(zone); it != zoneNumbers_.end()) return it->second;
    return siblingSource() ? DestinationZoneNumber(zone, destinationPath) : loaded;
}

void HijunExchange::tellCopies(const char* what, const std::string& to, int copied, int vanished) {
    // Zero counts add no line to the closing report.
    if (copied > 0) noteWritten(std::to_string(copied) + "件の" + what + "（" + to + "）");
    if (vanished > 0) noteNotWritten(std::to_string(vanished) + "件の" + what + "（コピー元にありません）");
}

// Copies the ticked tables one row at a time. It returns true when the walk reached the last row
// or there was nothing listed, and false when it was stopped or given up after an error. Rows
// copied before that stay in the destination.
bool HijunExchange::CopyComparisonTables() {
    const int n = vaSpread1.MaxRows();
    if (n == 0) return true;
    meterRange(n);
    const std::string from = source_ + (siblingSource() ? "HI_HJN.MDB" : T_sisan::kHjnFileName);
    const std::string to = dest_ + T_sisan::kHjnFileName;
    // Reports the outcome in its destructor, so all the exits below are covered, early returns
    // included. The counters run on across several copies of one job, hence the difference:
    // copied_ at 12 before and 15 after reports 3. It refers to the path declared above it, which
    // therefore has to outlive it.
    struct Tell {
        HijunExchange& w;
        const std::string& to;
        int copied0, vanished0;
        ~Tell() { w.tellCopies("比準表", to, w.copied_ - copied0, w.vanished_ - vanished0); }
    } tell{*this, to, copied_, vanished_};
    dao::Database src, dst;
    // Closes before opening, so the same step serves the first row and a fresh start after an
    // error. The destination is created when missing, which must happen before it is opened.
    auto open = [&] {
        KELMAR::CloseDatabase(src);
        KELMAR::CloseDatabase(dst);
        if (!QvGlobal::FileExists(to)) T_sisan::CreateHjnDatabase(to);
        src = dao::Database::open(from);
        dst = dao::Database::open(to);
    };
    bool opened = false;
    int row = 1;
    while (row <= n) {
        forms::DoEvents();
        if (CheckStop()) break;
        try {
            // Opening takes place inside the try, so a failure to open leads to the same question
            // as a failed row. The error handler clears the flag, and the retry then works on new
            // connections.
            if (!opened) {
                open();
                opened = true;
            }
            if (ticked(vaSpread1, row)) {
                ::tables::HjnKey key;
                key.zone = vaSpread1.GetText(2, row);
                key.setName = vaSpread1.GetText(3, row);
                key.condition = vaSpread1.GetText(4, row);
                key.item = vaSpread1.GetText(5, row);
                SetStatusText("比準表 " + key.zone + "-" + key.setName + "-" + key.condition + "-" + key.item + " をコピー中...");
                forms::DoEvents();
                // The lookup uses the key as the source spells it; zone and name are mapped only
                // in the table that was read. Mapping the key first would search the source for
                // names it does not have.
                if (auto t = T_sisan::ReadHjnTable(src, key)) {
                    t->key.zone = MapUseZone(key.zone);
                    t->key.setName = MapTableName(key.setName);
                    if (allKinds()) t->key.zoneNumber = zoneNumberFor(t->key.zone, t->key.zoneNumber, to);
                    T_sisan::WriteHjnTable(dst, *t);
                    // The table is moved away here, after it was written, so it must not be used
                    // further down.
                    lastTable_ = std::move(*t);
                    ++copied_;
                } else {
                    // The row was listed but is no longer in the source. It is counted for the
                    // report and the copy goes on.
                    ++vanished_;
                }
            }
            meterValue(row);
            if (onRowDone) onRowDone(row);
            // Advanced only when the row is finished. An exception jumps over this line, so
            // "continue" in askReadError repeats the row that failed.
            ++row;
        } catch (const forms::CancelledError&) {
            // A cancellation raised inside a call is treated as the user's stop: no question is
            // asked, and the request is recorded for the rest of the job.
            KELMAR::CloseDatabase(src);
            KELMAR::CloseDatabase(dst);
            requestStop();
            return false;
        } catch (const std::exception& e) {
            opened = false;
            KELMAR::CloseDatabase(src);
            KELMAR::CloseDatabase(dst);
            if (!askReadError(e)) return false;
        }
    }
    KELMAR::CloseDatabase(src);
    KELMAR::CloseDatabase(dst);
    return !stopRequested();
}

// Copies the ticked formats, with the same return values and retry rule as CopyComparisonTables.
// Formats from the ordinary file are read and written directly; those of a sibling pass through a
// hidden editor and the program-wide current key and path.
bool HijunExchange::CopyFactorFormats(int kind) {
    const int n = vaSpread1.MaxRows();
    if (n == 0) return true;
    meterRange(n);
    const bool sibling = siblingSource() && kind != 3;
    const std::string from = source_ + (sibling ? "HI_YOU_" + std::to_string(kind) + ".MDB" : T_sisan::kYou4FileName);
    const std::string to = dest_ + T_sisan::kYou4FileName;
    struct Tell {
        HijunExchange& w;
        const std::string& to;
        int copied0, vanished0;
        ~Tell() { w.tellCopies("要因項目", to, w.copied_ - copied0, w.vanished_ - vanished0); }
    } tell{*this, to, copied_, vanished_};
    // The sibling branch changes the current database path and the current format key, which
    // belong to the file the user has open. This guard and the one below put both back on every
    // way out, exceptions included.
    KeepMdbPath keep;
    const ::tables::You4Key you4Key = ::tables::you4State().CurrentYou4Key;
    struct RestoreKey {
        ::tables::You4Key key;
        ~RestoreKey() { ::tables::you4State().CurrentYou4Key = key; }
    } restoreKey{you4Key};
    // The editor is created at the first sibling copy and kept for later ones.
    if (sibling && !factorEditor_) factorEditor_ = std::make_unique<SO_YOU_4>();
    int row = 1;
    while (row <= n) {
        forms::DoEvents();
        if (CheckStop()) break;
        try {
            // Checked inside the try for each row, so a failed creation can also be retried after
            // the question.
            if (!QvGlobal::FileExists(to)) T_sisan::CreateYou4Database("SO_YOU", 0, to);
            if (ticked(vaSpread1, row)) {
                const std::string zone = vaSpread1.GetText(2, row), name = vaSpread1.GetText(3, row);
                SetStatusText("要因項目 " + kindCaption(3) + " " + zone + "-" + name + " をコピー中...");
                forms::DoEvents();
                if (!sibling) {
                    if (auto f = T_sisan::ReadYou4Format(from, zone, name)) {
                        // Only the zone is mapped; the format keeps its name, unlike a comparison
                        // table, whose name goes through MapTableName.
                        f->zone = MapUseZone(zone);
                        T_sisan::WriteYou4Format(to, *f);
                        lastFormat_.emplace(f->zone, f->name);
                        ++copied_;
                    } else {
                        ++vanished_;
                    }
                } else {
                    SO_YOU_4& ed = *factorEditor_;
                    auto& st = ::tables::you4State();
                    const std::string target = MapUseZone(zone);
                    st.CurrentYou4Key = {zone, name, 0};
                    // The current path points to the source for the load and is turned to the
                    // destination only afterwards, before the save. These assignments must stay
                    // around their calls, because neither call is given the path as an argument.
                    core::openFile().CurrentMdbPath = from;
                    T_sisan::LoadYou4Factors(target, &ed);
                    // An unmapped zone saves nothing: the save wants a zone.
                    st.CurrentYou4Key.zone = target;
                    {
                        // The zone is put into the editor under the loading mark, so that the
                        // change is not handled like typing.
                        Form::Loading quiet(ed);
                        ed.ImText1[0].setText(target);
                    }
                    core::openFile().CurrentMdbPath = to;
                    if (!target.empty()) {
                        T_sisan::SaveYou4(&ed);
                        lastFormat_.emplace(target, name);
                        ++copied_;
                    }
                }
            }
            meterValue(row);
            if (onRowDone) onRowDone(row);
            ++row;
        } catch (const forms::CancelledError&) {
            requestStop();
            return false;
        } catch (const std::exception& e) {
            if (!askReadError(e)) return false;
        }
    }
    return !stopRequested();
}

// --- the sibling work copy and the use zones -----------------------------------------------------------

bool HijunExchange::PrepareWorkCopy(const std::string& folder) {
    if (folder.empty() || !QvGlobal::FolderExists(folder)) {
        noteFailure("コピー元フォルダ[" + folder + "]が存在しません。");
        return false;
    }
    const std::string work = KELMAR::RunWorkFolder("TMP");
    // With an error code the file operations do not throw. Deletion is not checked file by file;
    // the test after it looks at the result instead.
    std::error_code ec;
    if (fs::exists(work, ec)) {
        // lets go: the program's work folder (TMP)
        for (const auto& e : fs::directory_iterator(work, ec)) fs::remove_all(e.path(), ec);
    } else {
        shell::createFolders(work);
    }
    // A file left over from an earlier run would be mixed with the new copies and converted with
    // them, so the work stops unless the folder exists and is empty.
    if (!QvGlobal::FolderExists(work) || !fs::is_empty(work, ec)) {
        noteFailure("作業フォルダ(\\tmp)が作成できないので作業を続行できません。");
        return false;
    }
    // The sibling's files are only read: the copies in TMP are converted and upgraded.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        // Only the files directly in the folder are taken; subfolders are left out.
        if (!e.is_regular_file()) continue;
        std::string why;
        // lets go: a copy into the program's work folder (TMP), emptied above
        if (shell::copyFileSafely(e.path().string(), (fs::path(work) / e.path().filename()).string(), &why) != 0) {
            // The first file that fails ends the preparation, so a partial set of copies is not
            // converted.
            noteFailure("作業フォルダ(\\tmp)へ複写できないので作業を続行できません。\n" + why);
            return false;
        }
    }
    KELMAR::ConvertJetFolder(work, false);  // lets go: the work copy in the program's work folder (TMP), converted in place
    return true;
}

void HijunExchange::LoadUseZoneChoices() { ReadBaseUseZones(zoneNumbers_, zoneItems_); }

// Reads the zones of the base data's table file into a map and a tab-separated list, both in one
// pass. Both are emptied first, so a missing file or one that does not open leaves them empty, and
// an error midway keeps what was read so far.
void ReadBaseUseZones(std::map<std::string, double>& numbers, std::string& items) {
    numbers.clear();
    items.clear();
    const std::string path = QvGlobal::AddPathSeparator(core::openFile().BaseDataFolder) + T_sisan::kHjnFileName;
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        auto rs = db.openRecordset("SELECT 用途区域, 用途区域番号 FROM 主テーブル GROUP BY 用途区域, 用途区域番号 ORDER BY 用途区域番号");
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string zone = KELMAR::NullToText(rs[0]).toText();
            const double number = KELMAR::NullToZero(rs[1]).toDouble();
            // The rows come in number order, so a zone with several numbers keeps its lowest. Rows
            // A 1, B 2, A 5 give A=1, B=2 and the list "A", tab, "B".
            if (numbers.count(zone)) continue;
            numbers[zone] = number;
            items += (items.empty() ? "" : "\t") + zone;
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
}

// Returns the lowest number the destination gives this zone. The answer is 0 if the file is
// missing, cannot be read or does not have the zone, so 0 does not tell these cases apart.
double DestinationZoneNumber(const std::string& zone, const std::string& destinationPath) {
    if (!QvGlobal::FileExists(destinationPath)) return 0;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, destinationPath)) return 0;
    double n = 0;
    try {
        auto rs = db.openRecordset("SELECT 用途区域番号 FROM 主テーブル WHERE 用途区域=? ORDER BY 用途区域番号", {zone});
        if (!rs.Eof()) n = KELMAR::NullToZero(rs[0]).toDouble();
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    return n;
}

// Zones are mapped for sibling sources only. An empty result means the zone has no counterpart;
// the listing leaves such tables out and the format copy does not save them.
std::string HijunExchange::MapUseZone(const std::string& zone) const { return siblingSource() ? mappedZone(zone) : zone; }

std::string HijunExchange::MapTableName(const std::string& name) const {
    if (!siblingSource()) return name;
    // A name typed by the user replaces the source's, without the plain spaces around it: " A "
    // gives "A". A box holding only spaces counts as empty and keeps the name from the source.
    // Full-width spaces are not removed.
    std::string box = mappingTableName();
    while (!box.empty() && box.front() == ' ') box.erase(box.begin());
    while (!box.empty() && box.back() == ' ') box.pop_back();
    return box.empty() ? name : box;
}

std::string HijunExchange::UseZoneNumber(const std::string& zone) const {
    auto it = zoneNumbers_.find(zone);
    // An unknown zone gives an empty text, which keeps it distinct from a zone whose number is 0.
    return it == zoneNumbers_.end() ? std::string() : TableNumberText(it->second);
}

// --- reading a table of any file ------------------------------------------------------------------------

std::vector<SiblingRow> ReadRows(const std::string& path, const std::string& table, const std::vector<std::string>& texts,
                                 const std::vector<std::string>& numbers) {
    // Reads the named fields of a table from either kind of file; nulls become "" and 0. A
    // database that does not open gives an empty result, the same as a table without rows, while
    // errors during reading reach the caller.
    std::vector<SiblingRow> out;
    // Both branches below share this loop, so a field is converted alike whichever reader supplies
    // the rows.
    auto take = [&](dao::Recordset& rs) {
        for (; !rs.Eof(); rs.MoveNext()) {
            SiblingRow r;
            for (const auto& f : texts) r.text[f] = KELMAR::NullToText(rs[f]).toText();
            for (const auto& f : numbers) r.number[f] = KELMAR::NullToZero(rs[f]).toDouble();
            out.push_back(std::move(r));
        }
    };
    if (dao::isJetFile(path)) {
        auto f = dao::JetFile::open(path);
        auto rs = f.openTable(table);
        take(rs);
        return out;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return out;
    try {
        auto rs = db.openRecordset("SELECT * FROM " + db.tableName(table));
        take(rs);
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return out;
}

}  // namespace exchange::comparison

namespace exchange::comparison {

bool SameFolder(const std::string& a, const std::string& b) {
    // Two empty paths count as the same folder, an empty and a filled one as different.
    if (a.empty() || b.empty()) return a == b;
    std::error_code ec;
    // Existing folders are compared as file system objects, so two spellings of one folder match.
    // If either is missing only the text is compared, with the separator added so that a trailing
    // one makes no difference.
    if (fs::exists(a, ec) && fs::exists(b, ec)) return fs::equivalent(a, b, ec);
    return QvGlobal::AddPathSeparator(a) == QvGlobal::AddPathSeparator(b);
}

// Lists the different non-blank values of a field, ordered by the smallest orderField value found
// with each. Pass the same name for both to sort by the value itself. The two branches are meant
// to give one result, so a change to one has to be made in the other.
std::vector<std::string> DistinctValues(const std::string& path, const std::string& field,
                                        const std::vector<std::pair<std::string, std::string>>& equal,
                                        const std::string& orderField) {
    std::vector<std::string> out;
    if (!QvGlobal::FileExists(path)) return out;
    if (dao::isJetFile(path)) {
        auto f = dao::JetFile::open(path);
        dao::JetConditions where;
        for (const auto& [k, v] : equal) where.emplace_back(k, dao::Variant(v));
        auto rs = f.openTable("主テーブル", where);
        // Does by hand what GROUP BY and MIN do in the query below, keeping the smallest order for
        // each value. Rows B 2, A 3, A 1 leave A=1 and B=2, so A comes before B.
        std::map<std::string, double> first;
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string v = KELMAR::NullToText(rs[field]).toText();
            if (Trimmed(v).empty()) continue;
            const double o = orderField == field ? 0 : KELMAR::NullToZero(rs[orderField]).toDouble();
            auto it = first.find(v);
            if (it == first.end() || o < it->second) first[v] = o;
        }
        // Sorting pairs with the order first places equal orders by value, matching "o, field" in
        // the query.
        std::vector<std::pair<double, std::string>> sorted;
        for (auto& [v, o] : first) sorted.emplace_back(o, v);
        std::sort(sorted.begin(), sorted.end());
        for (auto& [o, v] : sorted) out.push_back(v);
        return out;
    }
    std::string sql = "SELECT " + field + (orderField == field ? "" : ", MIN(" + orderField + ") AS o") + " FROM 主テーブル";
    std::vector<dao::Variant> params;
    // The first condition opens with WHERE and later ones join with AND. Field names go into the
    // text as they are, so they must be names fixed in the code; the values are bound in the same
    // order.
    for (std::size_t i = 0; i < equal.size(); ++i) {
        sql += (i ? " AND " : " WHERE ") + equal[i].first + "=?";
        params.emplace_back(equal[i].second);
    }
    sql += " GROUP BY " + field + " ORDER BY " + (orderField == field ? field : "o, " + field);
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return out;
    try {
        auto rs = db.openRecordset(sql, params);
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string v = KELMAR::NullToText(rs[0]).toText();
            if (!Trimmed(v).empty()) out.push_back(v);
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return out;
}

}  // namespace exchange::comparison
