/*
 * Shows one prefecture's postal codes in a grid and writes the edited rows back to that
 * prefecture's database. Disp prepares the lists and the filter but leaves the grid hidden until
 * LoadRows fills it, for all rows or the filtered ones. An edit sets a hidden flag on its row, and
 * Save writes the flagged rows, finding their records by the hidden code column. kenCode_ selects
 * both the database and the list of municipality names, so the names must be reloaded whenever it
 * changes. The last row is kept blank for new entries and carries "*" as its header, which sorting
 * and deleting look for.
 */
#include "masters/ui/FrmPost.h"
#include "masters/lookups.h"

#include <algorithm>
#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/filter/FrmSort.h"
#include "core/filter/cls_filter.h"
#include "core/filter/sort_keys.h"
#include "masters/db_access.h"
#include "masters/pick_rows.h"
#include "masters/row_objects.h"
#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"
#include "platform/text/decimal_text.h"

namespace masters::ui {

namespace {

forms::FormRegistration<FrmPost> registrationOfFrmPost("FrmPost");

const char* const kPostTitle = "郵便番号編集";
const char* const kLoading = "ただ今データを表示中です・・・";
const char* const kNotFound = "検索文字列は見付かりませんでした。";
constexpr int kDefaultEnterAction = 5;

// Prefecture 7 gives "07", as the database file names need it.
std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// A postal code as seven digits: a number shorter than that gets its leading zeros back.
std::string sevenDigits(const std::string& text) {
    // "154-0017" as it is written on letters is the code 1540017.
    const std::string t = masters::postalCodeDigits(trimBlanks(text));
    // Text that is not purely digits, or has seven or more characters, passes unchanged so that
    // validPostalCode can refuse it. "600000" becomes "0600000"; an empty text stays empty and is
    // not turned into seven zeros.
    if (t.empty() || t.size() >= 7 || t.find_first_not_of("0123456789") != std::string::npos) return t;
    return std::string(7 - t.size(), '0') + t;
}

bool validPostalCode(const std::string& text) {
    return text.size() == 7 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Gives a code as plain text whether the database holds text or a number: 12.0 becomes "12". Empty
// and null values become an empty text, which Save and deleteMarked take to mean a row without a
// record.
std::string wholeText(const dao::Variant& v) {
    if (v.isEmpty() || v.isNull()) return {};
    if (v.isText()) return v.text();
    return text::FixedDecimals(v.toDouble(), 0);
}

}  // namespace

FrmPost::FrmPost()
    : forms::Form("FrmPost", kPostTitle), filter_(std::make_unique<core::ClsFilter>()), work_(std::make_unique<ClsTPost>()) {
    setMdiChild(true);
    setControlBox(false);
    setSize(15000, 9600);
    buildToolbar();
    buildGrid();
    LabelTitle.setCaption(kPostTitle);
    LabelTitle.setFont("ＭＳ ゴシック", 14, true);
    LabelGuide.setCaption("※『印』にﾁｪｯｸを入れた行は［行削除］で削除されます。変更した行は［保存］で書き込まれます。");
    LabelHint.setCaption("データを表示するには『全件表示』または『絞込み』を使って表示させてください。");
    buildLayout();

    onLoad = [this] {
        // The other forms' own settings come first; the grid's Enter movement is this window's.
        vaSpread1.setEditEnterAction(kDefaultEnterAction);
    };
    onQueryUnload = [this](bool& cancel, int) { closing(cancel); };
    // The Enter direction is stored only here, so a choice made in chooseCursor lasts beyond this
    // window once it is unloaded. The form that opened this one is then shown again, if there was
    // one.
    onUnload = [this] {
        QvGlobal::WriteSpreadDirect("FrmPost", vaSpread1.EditEnterAction());
        if (opener_) opener_->Show();
    };

    vaSpread1.onCellChange = [this](int col, int row) {
        // Only the four data columns count as an edit, which relies on their being adjacent.
        // Ticking the mark column or writing the hidden flag and code does not flag a row for
        // saving.
        if (col < ColPostal || col > ColTown || row < 1) return;
        vaSpread1.SetText(ColEdited, row, "1");
        // An edit in the blank last row turns it into a data row, so a new blank row goes below it
        // and the "*" header moves down.
        if (row == vaSpread1.MaxRows()) {
            appendRow(nullptr);
            renumber();
        }
    };
    vaSpread1.onGotFocus = [this] {
        vaSpread1.setEditMode(false);
        vaSpread1.setEditModePermanent(false);
        vaSpread1.setImeOpen(false);
    };
    vaSpread1.onLostFocus = [this] { vaSpread1.setEditModePermanent(true); };
    vaSpread1.onLeaveCell = [this](int, int, int, int, bool&) { vaSpread1.setEditModePermanent(false); };
    vaSpread1.onKeyDown = [this](int& key, int) {
        // F2 keeps the active cell in edit mode.
        if (key != forms::vbKeyF1 + 1) return;  // F2
        const int c = vaSpread1.ActiveCol(), r = vaSpread1.ActiveRow();
        if (!vaSpread1.cellLong(c, r, forms::CellProp::Lock) && !vaSpread1.EditModePermanent())
            vaSpread1.setEditModePermanent(true);
    };
}

// Defined here because the unique_ptr members need the complete types of the filter and the work
// record to delete them.
FrmPost::~FrmPost() = default;

void FrmPost::buildToolbar() {
    auto& tb = SSActiveToolBars1;
    struct T {
        const char* id;
        const char* caption;
        const char* tip;
    };
    for (const T& t : std::initializer_list<T>{
             {"ID_FILE_HOME", "戻る(&H)...", "ﾒﾆｭｰに戻ります。"},
             {"ID_FILE_SAVE", "保存(&S)", "ﾃﾞｰﾀ保存を実行します。(戻るﾎﾞﾀﾝでも自動的に保存されます。)"},
             {"ID_EDIT_INSERT_ROWEX", "行挿入(指定)(&S)...", "行数指定の挿入を行います。追加は現在ｶｰｿﾙがある行です。"},
             {"ID_EDIT_INSERT_ROW", "行挿入(&I)", ""},
             {"ID_EDIT_DELETE_ROW", "行削除(&D)", "『印』にﾁｪｯｸを入れた行の削除を実行します。"},
             {"ID_EDIT_FIND", "検索(&F)...", "文字列の検索を行います。"},
             {"ID_EDIT_SELECT", "すべて選択(&A)", "『印』を全ての行に対してﾁｪｯｸONします。"},
             {"ID_EDIT_SELECTAS", "選択の切り替え(&I)",
              "『印』にﾁｪｯｸONされているものをﾁｪｯｸOFFに、ﾁｪｯｸOFFされているものをﾁｪｯｸONします。"},
             {"ID_EDIT_SELECTCLA", "選択の解除(&E)", "『印』を全ての行に対してﾁｪｯｸOFFします。"},
             {"ID_DATA_ALLDISP", "全件表示(&A)", ""},
             {"ID_DATA_FILTER", "絞込み(&F)...", "表示方法の絞込みを行います。"},
             {"ID_DATA_SORT", "ｿｰﾄ(&S)...", "指定ﾃﾞｰﾀの並び替えを行います。"},
             {"ID_DATA_CURSOR", "ｶｰｿﾙ(&C)...", "[Enter]押下後のｶｰｿﾙ方向を設定します。"}})
        tb.addTool(t.id, t.caption, t.tip);
    tb.addMenu("ID_FILE", "ﾌｧｲﾙ(&F)", {"ID_FILE_HOME", "ID_FILE_SAVE"});
    tb.addMenu("ID_EDIT", "編集(&E)",
               {"ID_EDIT_INSERT_ROWEX", "ID_EDIT_INSERT_ROW", "ID_EDIT_DELETE_ROW", "", "ID_EDIT_FIND", "", "ID_EDIT_SELECT",
                "ID_EDIT_SELECTAS", "ID_EDIT_SELECTCLA"});
    tb.addMenu("ID_DATA", "ﾃﾞｰﾀ(&D)", {"ID_DATA_ALLDISP", "ID_DATA_FILTER", "ID_DATA_SORT", "ID_DATA_CURSOR"});
    tb.addBand("menu", {"ID_FILE", "ID_EDIT", "ID_DATA"}, true);
    tb.addBand("edit", {"ID_FILE_HOME", "ID_FILE_SAVE", "", "ID_EDIT_INSERT_ROWEX", "ID_EDIT_INSERT_ROW",
                        "ID_EDIT_DELETE_ROW", "", "ID_EDIT_FIND"});
    tb.addBand("data", {"ID_DATA_ALLDISP", "ID_DATA_FILTER", "ID_DATA_SORT", "ID_DATA_CURSOR"});
    // The command set's other entries: nothing is bound to them here.
    for (const char* id : {"ID_FILE_EXIT", "ID_FILE_PRINT", "ID_FILE_PREVIEW", "ID_DATA_CELLLOCK", "ID_EDIT_REPLACE",
                           "ID_TOOL_IMPORT"}) {
        // These tools get their id as caption, which is never seen because they are hidden at
        // once.
        tb.addTool(id, id);
        tb.setToolVisible(id, false);
    }
    for (const char* id : {"ID_VIEW", "ID_WINDOW", "ID_HELP", "ID_TOOL"}) {
        tb.addMenu(id, id, {});
        tb.setToolVisible(id, false);
    }
    // Each tool leads to onCommand by its id. A tool added above also needs a branch there, or
    // choosing it ends in the message that the command does not exist.
    tb.onCommand = [this](const std::string& id) { onCommand(id); };
}

void FrmPost::buildGrid() {
    auto& g = vaSpread1;
    g.setMaxCols(8);
    g.setMaxRows(0);
    const char* heads[8] = {"ｺｰﾄﾞ", "ｿｰﾄ用作業領域", "編集", "印", "郵便番号(-無しで)", "市区町村名", "所在ｶﾅ(半角ｶﾅ)", "所在"};
    // The headings are more than labels: sortRows offers them as sort items and finds the columns
    // again by comparing these texts.
    for (int c = 1; c <= 8; ++c) g.SetText(c, 0, heads[c - 1]);
    g.setColWidth(0, 6);
    g.setRowHeight(0, 40);
    // Selects a whole column, row -1 standing for all its rows; the settings that follow apply to
    // that selection, so this call must come before them. The grid has no rows yet at this point.
    auto column = [&](int c) {
        g.setCol(c);
        g.setRow(-1);
    };
    column(ColCode);
    g.setCellType(forms::CellTypeEdit);
    g.setTypeMaxEditLen(60);
    g.setLock(true);
    column(ColSortWork);
    g.setCellType(forms::CellTypeEdit);
    g.setTypeMaxEditLen(1000);
    g.setLock(true);
    column(ColEdited);
    g.setCellType(forms::CellTypeCheckBox);
    g.setLock(true);
    // The three hidden columns carry the state of a row: its record code, a work area and the
    // edited flag. They move with the row when rows are inserted, removed or sorted.
    for (int c : {ColCode, ColSortWork, ColEdited}) g.setColHiddenAt(c, true);
    column(ColMark);
    g.setCellType(forms::CellTypeCheckBox);
    g.setTypeCheckCenter(true);
    g.setColWidth(ColMark, 4);
    column(ColPostal);
    g.setCellType(forms::CellTypeEdit);
    g.setTypeMaxEditLen(8);  // seven digits, or the same written with its hyphen
    g.setTypeEditCharSet(3);
    g.setTypeHAlign(1);
    g.setColWidth(ColPostal, 17);  // the heading whole
    column(ColCity);
    g.setCellType(forms::CellTypeComboBox);
    g.setTypeComboBoxEditable(false);
    g.setColWidth(ColCity, 18);
    column(ColKana);
    g.setCellType(forms::CellTypeEdit);
    g.setTypeMaxEditLen(100);
    g.setColWidth(ColKana, 20);
    column(ColTown);
    g.setCellType(forms::CellTypeEdit);
    g.setTypeMaxEditLen(100);
    g.setColWidth(ColTown, 30);
    for (int c = 1; c <= 8; ++c) {
        column(c);
        g.setForeColor(0);
    }
}

void FrmPost::buildLayout() {
    LabelTitle.setParent(&SSPanelTitle);
    row({&LabelTitle, forms::stretch()}, &SSPanelTitle);
    LabelGuide.setParent(&SSPanelGuide);
    row({&LabelGuide, forms::stretch()}, &SSPanelGuide);
    LabelHint.setParent(&SSPanelHint);
    row({forms::stretch(), &LabelHint, forms::stretch()}, &SSPanelHint);
    row({&SSActiveToolBars1});
    row({&SSPanelTitle});
    row({&SSPanelGuide});
    // The hint stands where the grid will be: one of the two shows at a time.
    row({&vaSpread1, &SSPanelHint});
    // This takes the row added last, so it must directly follow the row of grid and hint for that
    // one to get the spare height.
    layout().rows.back().expand = true;
    row({&StatusBar1, forms::stretch()});
}

void FrmPost::Disp(forms::Form* obFrm, const std::string& szPath, int nDefaultKenCode) {
    opener_ = obFrm;
    settingsFolder_ = szPath;
    kenCode_ = nDefaultKenCode;
    if (!isLoaded()) Load();
    for (auto* c : controls())
        if (c->kind() == forms::ControlKind::NumberBox) static_cast<forms::NumberBox*>(c)->setSpinEnabled(false);
    setWindowState(2);
    // Both lists must be loaded before buildFilter, which copies its prefecture and municipality
    // choices from them.
    loadPrefectures();
    loadMunicipalities();
    vaSpread1.setMaxRows(0);
    StatusBar1.setCaption("");
    buildFilter();
    // The rows wait for 全件表示 or 絞込み.
    vaSpread1.setVisible(false);
    SSPanelHint.setVisible(true);
    // The stored direction is read after Load, because the load handler sets the default and would
    // overwrite it. A blank setting gives the default again; otherwise the number at its start is
    // used, clamped to the range of int.
    const std::string direct = QvGlobal::ReadSpreadDirect("FrmPost");
    vaSpread1.setEditEnterAction(trimBlanks(direct).empty() ? kDefaultEnterAction
                                                            : profile::clampToInt(leadingNumber(direct)));
    Show();
}

// ------------------------------------------------------------------------- reference lists

void FrmPost::loadPrefectures() {
    prefectures_.clear();
    dao::Database db;
    const std::string path = findFile(joinPath(core::folders().CaseMasterFolder, "mst_002.MDB"));
    // A missing or unopenable master only leaves the list empty; the window still opens, with no
    // prefecture to choose in the filter.
    if (path.empty() || !KELMAR::OpenDatabase(db, path)) return;
    try {
        for (auto rs = db.openRecordset("SELECT * FROM マスタ WHERE コード <> 0 ORDER BY コード"); !rs.Eof(); rs.MoveNext()) {
            ClsTKen k;
            k.RsToObj(rs);
            prefectures_.push_back(k);
        }
    } catch (const std::exception&) {
        // An unreadable prefecture master leaves the list empty.
    }
    KELMAR::CloseDatabase(db);
}

// Reads the municipalities of the prefecture in kenCode_ and joins their print names with tabs
// into printNames_, the form in which a grid cell takes its list of choices. Call it after each
// change of kenCode_. If reading fails partway, the names read so far remain.
void FrmPost::loadMunicipalities() {
    municipalities_.clear();
    printNames_.clear();
    dao::Database db;
    const std::string path = findFile(joinPath(core::folders().CaseMasterFolder, "mst_003_" + twoDigits(kenCode_) + ".MDB"));
    if (!path.empty() && KELMAR::OpenDatabase(db, path)) {
        try {
            for (auto rs = db.openRecordset("SELECT * FROM マスタ WHERE コード <> 0 ORDER BY コード"); !rs.Eof();
                 rs.MoveNext()) {
                ClsTShi s;
                s.RsToObj(rs);
                municipalities_.push_back(s);
            }
        } catch (const std::exception&) {
        }
        KELMAR::CloseDatabase(db);
    }
    for (std::size_t i = 0; i < municipalities_.size(); ++i) {
        // The tab goes before each name but the first, so the list has no empty choice at its end.
        if (i) printNames_ += "\t";
        printNames_ += municipalities_[i].COLDATA("印刷内容").toText();
    }
}

// Describes the filter dialog's five items. Each block begins by naming its item under index 0 and
// then sets it up by its own number, 1 to 5, so blocks cannot be reordered without renumbering
// them. Other methods address the items by field name.
void FrmPost::buildFilter() {
    core::ClsFilter& f = *filter_;
    f.StartObject(false);
    f.Clear();
    const ClsTPost post;
    // The prefecture is no condition on the rows: it selects the database file, and LoadRows
    // leaves it out of the query.
    f.ColName(0, "F_KEN_NAME");
    f.ColType(1, "String");
    f.ColTitle(1, "都道府県");
    f.FieldLength(1, 255);
    f.MaxValue(1, 0);
    f.MinValue(1, 0);
    f.DecimalPlaces(1, 0);
    f.Money(1, false);
    f.Comma(1, false);
    // Just the first of the three entries is enabled, since the rows come from one prefecture's
    // database at a time.
    for (long k = 1; k <= 3; ++k) f.Enable(1, k, k == 1);
    f.ComboEdit(1, 1, false);
    std::string currentName;
    for (std::size_t i = 0; i < prefectures_.size(); ++i) {
        const std::string name = prefectures_[i].COLDATA("内容").toText();
        // Choices are numbered from 1 while the vector starts at 0, so the first prefecture
        // becomes choice 1.
        f.CboData(1, static_cast<long>(i) + 1, name);
        if (prefectures_[i].COLDATA("コード").toLong() == kenCode_) currentName = name;
    }
    f.COLDATA(1, 1, currentName);
    f.Match(1, core::kMatchYes);

    f.ColName(0, "フィールド3");
    f.ColType(2, "Long");
    f.ColTitle(2, "郵便番号(-無しで)");
    f.FieldLength(2, 7);
    f.MaxValue(2, 9999888);
    f.MinValue(2, 0);
    f.DecimalPlaces(2, 0);
    f.Money(2, false);
    f.Comma(2, false);
    // This item is set up as a number, so an upper bound left blank can come back as 0; filterRows
    // clears it before the query is built.
    f.Coded(2, true);

    f.ColName(0, "フィールド8");
    f.ColType(3, post.ColType("フィールド8"));
    f.ColTitle(3, "市区町村名");
    f.FieldLength(3, post.FieldLength("フィールド8"));
    f.MaxValue(3, 0);
    f.MinValue(3, 0);
    f.DecimalPlaces(3, 0);
    f.Money(3, false);
    f.Comma(3, false);
    f.Century(3, true);
    f.DateFormatKbn(3, 0);
    f.Separator(3, "");
    for (std::size_t i = 0; i < municipalities_.size(); ++i)
        f.CboData(3, static_cast<long>(i) + 1, municipalities_[i].COLDATA("印刷内容").toText());

    f.ColName(0, "フィールド6");
    f.ColType(4, post.ColType("フィールド6"));
    f.ColTitle(4, "所在ｶﾅ(半角ｶﾅ)");
    f.FieldLength(4, post.FieldLength("フィールド6"));
    f.MaxValue(4, 999999);
    f.MinValue(4, 0);
    f.DecimalPlaces(4, 0);
    f.Money(4, false);
    f.Comma(4, false);

    f.ColName(0, "フィールド9");
    f.ColType(5, post.ColType("フィールド9"));
    f.ColTitle(5, "所在");
    f.FieldLength(5, post.FieldLength("フィールド9"));
    f.MaxValue(5, 0);
    f.MinValue(5, 0);
    f.DecimalPlaces(5, 0);
    f.Money(5, false);
    f.Comma(5, false);
    f.Century(5, true);
    f.DateFormatKbn(5, 0);
    f.Separator(5, "");
}

// Fits the municipality choices of the given filter to the prefecture now named in it, so that
// names of another prefecture are not offered.
void FrmPost::FilterShiReload(core::ClsFilter& obFilter) {
    const std::string name = obFilter.COLDATA("F_KEN_NAME", 1);
    // Starting from 0 keeps the former prefecture from staying in force when the name matches none
    // in the list.
    kenCode_ = 0;
    for (const auto& k : prefectures_)
        if (k.COLDATA("内容").toText() == name) kenCode_ = static_cast<int>(k.COLDATA("コード").toLong());
    loadMunicipalities();
    // The municipality choices are the new prefecture's, and nothing else.
    obFilter.ClearCboData("フィールド8");
    for (std::size_t i = 0; i < municipalities_.size(); ++i)
        obFilter.CboData("フィールド8", static_cast<long>(i) + 1, municipalities_[i].COLDATA("印刷内容").toText());
}

// ---------------------------------------------------------------------------------- rows

std::string FrmPost::databasePath() const {
    const std::string path = joinPath(core::folders().CaseMasterFolder, "yuu_" + twoDigits(kenCode_) + ".mdb");
    const std::string found = findFile(path);
    // Falls back to the path as built, so that openDatabase has a full path to test and to show.
    // Prefecture 7 leads to yuu_07.mdb.
    return found.empty() ? path : found;
}

bool FrmPost::openDatabase(dao::Database& db) {
    const std::string path = databasePath();
    // A missing file is reported here with the prefecture code, so callers need no message of
    // their own for that case.
    if (!fileExists(path)) {
        forms::MsgBox("県ｺｰﾄﾞ = " + std::to_string(kenCode_) + "が存在しません。\r\nﾏｽﾀを確認してもう一度実行してください。\r\n"
                                                                  "処理を中断します。",
                      forms::vbExclamation);
        return false;
    }
    setCaption(std::string(kPostTitle) + " [" + path + "]");
    return KELMAR::OpenDatabase(db, path);
}

FrmPost::GridRow FrmPost::rowAt(int r) const {
    GridRow row;
    // Column 0 is the row header and is copied too, so a moved row brings its old number along
    // until renumber runs or the caller replaces it.
    for (int c = 0; c <= 8; ++c) row.texts[static_cast<std::size_t>(c)] = vaSpread1.GetText(c, r);
    // The choices are read per row because they can differ: appendRow adds a stored name the
    // common list lacks to its own row only.
    for (const auto& item : vaSpread1.comboItems(ColCity, r)) row.choices += (row.choices.empty() ? "" : "\t") + item;
    return row;
}

void FrmPost::putRow(int r, const GridRow& row) {
    // The choices first: a municipality cell keeps only a text its list offers.
    vaSpread1.setCellProp(ColCity, r, forms::CellProp::ComboList, row.choices);
    for (int c = 0; c <= 8; ++c) vaSpread1.SetText(c, r, row.texts[static_cast<std::size_t>(c)]);
}

FrmPost::GridRow FrmPost::emptyRow() const {
    GridRow row;
    // Flag and mark start at "0" because the code compares them with "1" as text. The code column
    // stays empty, which tells Save that there is no record yet.
    row.texts[ColEdited] = "0";
    row.texts[ColMark] = "0";
    row.choices = printNames_;
    return row;
}

// Adds a row at the bottom and returns its number; a null pointer gives the blank entry row. The
// headers are left to the caller, who must call renumber once the rows are in place.
int FrmPost::appendRow(const ClsTPost* post) {
    auto& g = vaSpread1;
    const int r = g.MaxRows() + 1;
    g.setMaxRows(r);
    GridRow row = emptyRow();
    if (post) {
        row.texts[ColCode] = wholeText(post->COLDATA("F_CODE"));
        row.texts[ColPostal] = sevenDigits(post->COLDATA("フィールド3").toText());
        // The search below wraps both the list and the name in tabs so that only a whole name
        // matches: in a list of AB and C, the name A is not taken as present.
        const std::string city = post->COLDATA("フィールド8").toText();
        row.texts[ColCity] = city;
        // A stored name the list lacks stays offered on its own row, so it is shown and kept.
        if (!city.empty() && ("\t" + printNames_ + "\t").find("\t" + city + "\t") == std::string::npos)
            row.choices = printNames_.empty() ? city : printNames_ + "\t" + city;
        row.texts[ColKana] = post->COLDATA("フィールド6").toText();
        row.texts[ColTown] = post->COLDATA("フィールド9").toText();
    }
    putRow(r, row);
    return r;
}

void FrmPost::insertRows(int at, int count) {
    auto& g = vaSpread1;
    if (count <= 0) return;
    const int old = g.MaxRows();
    g.setMaxRows(old + count);
    // Rows are moved from the bottom up so that none is overwritten before it is copied. With 3
    // rows, at = 2 and count = 1, row 3 goes to 4 and row 2 to 3, after which row 2 is blanked.
    for (int r = old + count; r >= at + count; --r) putRow(r, rowAt(r - count));
    for (int r = at; r < at + count; ++r) putRow(r, emptyRow());
}

void FrmPost::removeRow(int at) {
    auto& g = vaSpread1;
    // Here the copying runs downwards: each row takes the content of the next, and the last, now a
    // duplicate, is cut off. Removing row 2 of 4 copies 3 to 2 and 4 to 3.
    for (int r = at; r < g.MaxRows(); ++r) putRow(r, rowAt(r + 1));
    g.setMaxRows(g.MaxRows() - 1);
}

// Numbers the headers and gives the last row "*". It does not check that the last row is blank, so
// callers add the blank row first.
void FrmPost::renumber() {
    auto& g = vaSpread1;
    for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(0, r, r == g.MaxRows() ? "*" : std::to_string(r));
}

// Replaces the content of the grid with the rows of the current prefecture. Unsaved edits are lost
// here, which is why both callers run Save first and stop when it fails.
void FrmPost::LoadRows(bool filtered) {
    auto& g = vaSpread1;
    if (SSPanelHint.visible()) {
        g.setVisible(true);
        SSPanelHint.setVisible(false);
    }
    g.setMaxRows(0);
    g.setReDraw(false);
    StatusBar1.setCaption(kLoading);
    dao::Database db;
    bool complete = false;
    if (openDatabase(db)) {
        try {
            // The base condition gives the filter's pieces something to be joined to. Their values
            // travel as parameters beside the text, in the order in which the pieces are added.
            core::SqlPiece where{"F_CODE > 0", {}};
            if (filtered)
                for (const char* field : {"フィールド3", "フィールド8", "フィールド6", "フィールド9"})
                    where += filter_->GetSQLCaseString(field);
            auto rs = db.openRecordset("SELECT * FROM KEN_ALL WHERE " + where.text + " ORDER BY フィールド3, フィールド6",
                                       where.params);
            for (; !rs.Eof(); rs.MoveNext()) {
                work_->RsToObj(rs);
                const int r = appendRow(work_.get());
                StatusBar1.setCaption(std::string(kLoading) + "(" + std::to_string(r) + ")");
            }
            complete = true;
        } catch (const std::exception& e) {
            forms::MsgBox("郵便番号データを読み込めませんでした。\r\n" + forms::errorWords(e), forms::vbExclamation);
        }
    }
    if (complete || g.MaxRows() == 0) {
        // Reached after a complete read or when no row came in, so the grid is never left without
        // a row. After a failure partway, the rows already read stay and no blank row is added.
        work_->Clear();
        appendRow(nullptr);
    }
    renumber();
    KELMAR::CloseDatabase(db);
    StatusBar1.setCaption("");
    g.setReDraw(true);
}

// Returns true when no edit is left unsaved; reloading, filtering and closing go on only then.
// Rows are written one by one, so those stored before or after a failing row stay stored.
bool FrmPost::Save() {
    auto& g = vaSpread1;
    // Row numbers are collected first and stay valid throughout, because saving neither adds nor
    // removes grid rows.
    std::vector<int> changed;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (g.GetText(ColEdited, r) == "1") changed.push_back(r);
    // A postal code that is not seven digits is refused before anything is written.
    for (int r : changed) {
        // The check uses the normalised code: "154-0017" passes as 1540017, while eight digits are
        // refused. An empty code is accepted. The first bad row gets the cursor and nothing has
        // been written yet.
        const std::string code = sevenDigits(g.GetText(ColPostal, r));
        if (!code.empty() && !validPostalCode(code)) {
            forms::MsgBox("郵便番号は7桁の数字で入力してください。（" + std::to_string(r) + "行目）", forms::vbExclamation);
            g.setActiveCell(ColPostal, r);
            g.Action(forms::ActionGotoCell);
            return false;
        }
    }
    StatusBar1.setCaption("ただ今更新作業中です・・・");
    dao::Database db;
    if (!openDatabase(db)) {
        StatusBar1.setCaption("");
        // With nothing to write, an unavailable database does not count as a failure, so the
        // window can still be closed.
        return changed.empty();
    }
    int saved = 0;
    int firstFailed = 0;
    int failed = 0;
    for (int r : changed) {
        ClsTPost& w = *work_;
        const std::string code = trimBlanks(g.GetText(ColCode, r));
        bool stored = false;
        // A row with a code first reads its record into the work object, and the four edited
        // fields are then set on top of it.
        if (!code.empty() && leadingNumber(code) != 0) {
            w.COLDATA("F_CODE", dao::Variant(static_cast<long>(profile::clampToInt(leadingNumber(code)))));
            stored = w.ReadPrimary(db);
        }
        bool ok = true;
        if (!stored) {
            // Reached for a new row and also when the record of a known code could not be read.
            // Clearing keeps values of the row saved before it out of the new record.
            w.Clear();
            ok = w.InsertRec(db);
            // The new code goes into the grid before the fields are written. If the update below
            // fails, the next Save finds this record by its code and does not insert a second one.
            if (ok) g.SetText(ColCode, r, wholeText(w.COLDATA("F_CODE")));
        }
        if (ok) {
            // The database gets the normalised seven digits, while the cell keeps the text as it
            // was typed.
            w.COLDATA("フィールド3", sevenDigits(g.GetText(ColPostal, r)));
            w.COLDATA("フィールド8", g.GetText(ColCity, r));
            w.COLDATA("フィールド6", g.GetText(ColKana, r));
            w.COLDATA("フィールド9", g.GetText(ColTown, r));
            ok = w.UpdateRec(db);
        }
        if (ok) {
            // The flag is cleared only after the update succeeded, so a second Save skips this row
            // and tries just the failed ones.
            g.SetText(ColEdited, r, "0");
            ++saved;
        } else {
            // The row stays marked as changed, to be saved again.
            ++failed;
            if (!firstFailed) firstFailed = r;
        }
        StatusBar1.setCaption(std::to_string(saved) + "/" + std::to_string(changed.size()));
    }
    KELMAR::CloseDatabase(db);
    StatusBar1.setCaption("");
    if (failed) {
        forms::MsgBox("保存できなかった行があります。（" + std::to_string(failed) + "件、最初は" + std::to_string(firstFailed) +
                          "行目）\r\n入力内容とﾃﾞｰﾀﾍﾞｰｽを確認してもう一度保存してください。",
                      forms::vbExclamation);
        g.setActiveCell(ColPostal, firstFailed);
        return false;
    }
    return true;
}

void FrmPost::deleteMarked() {
    auto& g = vaSpread1;
    int count = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (g.GetText(ColMark, r) == "1") ++count;
    if (count == 0) {
        forms::MsgBox("削除する行に印を入れてください。", forms::vbExclamation);
        return;
    }
    // The second button, No, is the default, so pressing Enter by reflex deletes nothing.
    if (forms::MsgBox("印を入れた" + std::to_string(count) + "件のﾃﾞｰﾀを削除してもよろしいですか？",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    dao::Database db;
    if (!openDatabase(db)) return;
    StatusBar1.setCaption("ただ今削除実行中です・・・");
    g.setReDraw(false);
    int n = 0, failed = 0;
    // There is no step in the loop header: after a removal the next row has moved up to r and must
    // be looked at there. Only rows that stay advance r.
    for (int r = 1; r <= g.MaxRows();) {
        if (g.GetText(ColMark, r) != "1") {
            ++r;
            continue;
        }
        const std::string code = trimBlanks(g.GetText(ColCode, r));
        // A row without a code was never stored, so it skips the database and just leaves the
        // grid.
        if (!code.empty() && leadingNumber(code) != 0) {
            work_->COLDATA("F_CODE", dao::Variant(static_cast<long>(profile::clampToInt(leadingNumber(code)))));
            if (!work_->DeleteRec(db)) {
                // Kept on show, still marked: the database did not let it go.
                ++failed;
                ++r;
                continue;
            }
        }
        // The remaining rows move up with their edited flags, so changes not yet saved survive a
        // deletion.
        removeRow(r);
        StatusBar1.setCaption(std::to_string(++n) + "/" + std::to_string(count));
    }
    KELMAR::CloseDatabase(db);
    if (g.MaxRows() == 0) {
        appendRow(nullptr);
        g.setActiveCell(ColPostal, 1);
    } else if (g.GetText(0, g.MaxRows()) != "*" || !trimBlanks(g.GetText(ColCode, g.MaxRows())).empty()) {
        // This happens, for example, when the blank last row was marked too, as marking all rows
        // does, and was removed with the others. A new blank row is added, and the cursor goes to
        // the row above it.
        const int last = g.MaxRows();
        appendRow(nullptr);
        g.setActiveCell(ColPostal, last);
    }
    renumber();
    g.setReDraw(true);
    StatusBar1.setCaption("");
    if (failed)
        forms::MsgBox("削除できなかった行があります。（" + std::to_string(failed) + "件）", forms::vbExclamation);
}

// 1 marks all rows, 0 clears them and any other value inverts each one. The blank last row is
// included.
void FrmPost::setMarks(int how) {
    auto& g = vaSpread1;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const bool on = g.GetText(ColMark, r) == "1";
        g.SetText(ColMark, r, how == 1 ? "1" : how == 0 ? "0" : (on ? "0" : "1"));
    }
}

void FrmPost::sortRows() {
    auto& g = vaSpread1;
    std::vector<std::string> items;
    for (int c = ColPostal; c <= ColTown; ++c) items.push_back(g.GetText(c, 0));
    const std::string ini = joinPath(settingsFolder_, "QvSystem.ini");
    core::FrmSort dialog;
    dialog.Load();
    // The keys used last for this form are offered again; they are kept under the form's name in
    // the settings folder.
    const int answer = dialog.Disp(items, core::ReadSortKeys(ini, name()));
    if (answer != 1) {
        dialog.Unload();
        return;
    }
    const std::vector<core::SortKey> keys = dialog.SortKeys();
    dialog.Unload();
    core::WriteSortKeys(ini, name(), keys);
    std::vector<std::pair<int, bool>> cols;
    // Keys are matched to columns by heading, in the order chosen. A key whose heading is not in
    // the grid is dropped, and with no key left the rows keep their order.
    for (const auto& k : keys)
        for (int c = ColPostal; c <= ColTown; ++c)
            if (g.GetText(c, 0) == k.item) cols.emplace_back(c, k.ascending);
    int last = g.MaxRows();
    // The blank entry row is left out so that it stays at the bottom whatever the direction.
    if (last > 0 && g.GetText(0, last) == "*") --last;
    std::vector<GridRow> rows;
    for (int r = 1; r <= last; ++r) rows.push_back(rowAt(r));
    // Columns are compared in key order, and a later one decides only when the earlier ones are
    // equal. With city ascending and then postal code descending, rows of one city run from the
    // highest code down. The stable sort keeps rows equal in all keys in their present order.
    std::stable_sort(rows.begin(), rows.end(), [&](const GridRow& a, const GridRow& b) {
        for (const auto& [c, asc] : cols) {
            const int d = dao::compareJapanese(a.texts[static_cast<std::size_t>(c)], b.texts[static_cast<std::size_t>(c)]);
            if (d != 0) return asc ? d < 0 : d > 0;
        }
        return false;
    });
    // Whole rows move; the row headers stay where they are.
    for (int r = 1; r <= last; ++r) {
        GridRow row = rows[static_cast<std::size_t>(r - 1)];
        row.texts[0] = g.GetText(0, r);
        putRow(r, row);
    }
    if (g.MaxRows() == 0 || g.GetText(0, g.MaxRows()) != "*") {
        appendRow(nullptr);
        renumber();
    }
}

void FrmPost::chooseCursor() {
    core::FrmSpreadCursor dialog;
    if (dialog.Disp(vaSpread1.EditEnterAction()) == 1) vaSpread1.setEditEnterAction(dialog.CursorDirect());
    dialog.Unload();
}

void FrmPost::find() {
    core::FrmFind dialog;
    dialog.Load();
    dialog.Disp(*this, settingsFolder_);
    dialog.Unload();
}

void FrmPost::DispHighlightBar() {
    vaSpread1.setEditModePermanent(false);
    vaSpread1.setEditMode(false);
}

// The search covers only the four data columns, so the hidden code and flag can never be a hit.
void FrmPost::SearchValue(core::FrmFind& obFrm) { core::SearchGrid(vaSpread1, obFrm, ColPostal, ColTown, true); }

void FrmPost::filterRows() {
    // The rows will be replaced, so edits are saved first; if that fails, the filter dialog does
    // not open.
    if (!Save()) return;
    core::FrmFilter dialog;
    dialog.Load();
    const int answer = dialog.Disp(*this, *filter_);
    dialog.Unload();
    if (answer != 1) return;
    // The dialog writes an empty upper postal code as 0, which would bound the range by 0000000 and
    // find nothing: no upper bound was meant.
    if (leadingNumber(filter_->COLDATA("フィールド3", 2)) == 0) filter_->COLDATA("フィールド3", 2, "");
    const std::string name = filter_->COLDATA("F_KEN_NAME", 1);
    // The prefecture named in the filter decides which database LoadRows opens. A name that
    // matches none leaves 0, and the file is then looked for as yuu_00.mdb.
    kenCode_ = 0;
    for (const auto& k : prefectures_)
        if (k.COLDATA("内容").toText() == name) kenCode_ = static_cast<int>(k.COLDATA("コード").toLong());
    // This must come before LoadRows, because appendRow gives each row the names held in
    // printNames_.
    loadMunicipalities();
    LoadRows(true);
}

void FrmPost::onCommand(const std::string& id) {
    auto& g = vaSpread1;
    if (id == "ID_FILE_HOME") {
        close();
    } else if (id == "ID_FILE_SAVE") {
        Save();
    } else if (id == "ID_EDIT_INSERT_ROW" || id == "ID_EDIT_INSERT_ROWEX") {
        const int at = g.ActiveRow();
        // Without an active row inside the grid, for example before any rows are shown, there is
        // no place to insert.
        if (at < 1 || at > g.MaxRows()) return;
        if (id == "ID_EDIT_INSERT_ROW") {
            insertRows(at, 1);
        } else {
            core::FrmRow dialog;
            const bool ok = dialog.Disp() == 1;
            const long count = dialog.EntryRow();
            dialog.Unload();
            if (!ok || count <= 0) return;
            StatusBar1.setCaption("追加作業中です・・・");
            g.setReDraw(false);
            for (long i = 1; i <= count; ++i) {
                // Inserting singly at the same row gives the same result as one call with the
                // whole count, but lets the status bar show progress.
                insertRows(at, 1);
                StatusBar1.setCaption(std::to_string(i) + "/" + std::to_string(count));
            }
            g.setReDraw(true);
            StatusBar1.setCaption("");
        }
        // The insertion copies headers along with the rows and leaves the new ones without any, so
        // all are numbered again.
        renumber();
    } else if (id == "ID_EDIT_DELETE_ROW") {
        deleteMarked();
    } else if (id == "ID_EDIT_FIND") {
        find();
    } else if (id == "ID_EDIT_SELECT") {
        setMarks(1);
    } else if (id == "ID_EDIT_SELECTCLA") {
        setMarks(0);
    } else if (id == "ID_EDIT_SELECTAS") {
        setMarks(-1);
    } else if (id == "ID_DATA_ALLDISP") {
        // Rows that cannot be saved stay on show, with the cursor on the one to correct, and
        // nothing is reloaded.
        if (Save()) LoadRows(false);
    } else if (id == "ID_DATA_FILTER") {
        filterRows();
    } else if (id == "ID_DATA_SORT") {
        sortRows();
    } else if (id == "ID_DATA_CURSOR") {
        chooseCursor();
    } else if (id != "ID_FILE" && id != "ID_EDIT" && id != "ID_DATA" && id != "ID_TOOL") {
        // The ids of the menus themselves are passed over in silence because they carry no action;
        // any other id without a branch above is reported.
        forms::MsgBox("[ " + id + " ] が存在しません！", forms::vbCritical);
    }
}

void FrmPost::closing(bool& cancel) {
    // The rows go into the database first; rows that cannot be saved keep the window open.
    if (!Save()) cancel = true;
}

}  // namespace masters::ui
