/*
 * Keeps the price list of the standard lands: a list grid with one row per registered land, and a
 * single reference row whose prices are the base of the indices. Opening builds the rows from the
 * registry, lays the stored cells over them by land number and only then sorts. A change of a
 * price, of the reference row or of a display option runs through KEISAN, which works out the
 * ratios and locks their cells. Saving goes back by land number and is compared with what loading
 * noted in shown_, so the load has to come first. The commands of the bar tick rows, exchange
 * prices with the other documents and copy columns.
 */
#include "opinion/SO_OPT_03.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>
#include <unordered_map>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/common/date_boxes.h"
#include "core/common/kelmar_era.h"
#include "core/common/print_v7_number.h"
#include "core/common/width.h"
#include "core/grid/kelmar_controls.h"
#include "masters/lookups.h"
#include "masters/ui/frmListBox.h"
#include "opinion/document_lands.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/page_values.h"
#include "store/transaction.h"
#include "upgrade/data_upgrades.h"
#include "platform/text/whole_number.h"
#include "store/registry.h"

namespace opinion {

namespace {

constexpr long kRegistryBack = 0xF2F2F2;
constexpr long kRegistryFore = 0xFF0000;

// The kind settles the cell type, and through numericCell also the table a value is stored in:
// ticks and numbers share the number table, texts have the other.
enum ListKind { ListCheck, ListText, ListNumber };
// One column of the design. length has two meanings, a limit of characters for a text and the
// decimals for a number; max counts for numbers only and is used on both sides of zero.
struct ListColumn {
    const char* title;
    ListKind kind;
    int length;     // text length (characters), or decimals of a number
    double max;     // number range ±max
    bool separator;
    double width;
};

// The list grid's 36 columns as designed (index = column).
const std::vector<ListColumn>& listColumns() {
    // Entry 0 is a filler so that the index equals the column number. That number is also the 値番号
    // the cell is stored under, and it is written out in the calculations and menus below; a
    // column inserted in the middle would attach stored values to other columns.
    static const std::vector<ListColumn> c = {
        {"", ListText, 0, 0, false, 0},
        {"印", ListCheck, 0, 0, false, 4},
        {"整理番号", ListText, 24, 0, false, 7},
        {"鑑定評価員番号", ListText, 10, 0, false, 9},
        {"標準地番号", ListText, 30, 0, false, 11},
        {"所在及び地番(住居表示)", ListText, 100, 0, false, 28},
        {"利用者名", ListText, 60, 0, false, 14},
        {"地区区分", ListText, 24, 0, false, 10},
        {"土地価格本年（千円）", ListNumber, 1, 99999999.9, true, 11},
        {"土地価格前年（千円）", ListNumber, 1, 99999999.9, true, 11},
        {"対前年比(％)", ListNumber, 1, 999.9, false, 8},
        {"指数（本年）", ListNumber, 1, 999.9, false, 8},
        {"指数（前年）", ListNumber, 1, 999.9, false, 8},
        {"前年分基準額（千円）", ListNumber, 1, 99999999.9, true, 11},
        {"指数(％)", ListNumber, 1, 999.9, false, 8},
        {"借地権割合(％)", ListNumber, 1, 999.9, false, 8},
        {"標準地の地積", ListNumber, 2, 99999999.99, true, 11},
        {"標準地の形状", ListText, 60, 0, false, 12},
        {"標準地の利用の現況", ListText, 60, 0, false, 14},
        {"標準地の周辺の土地の利用の現況", ListText, 90, 0, false, 18},
        {"標準地の前面道路の状況", ListText, 60, 0, false, 14},
        {"標準地の公共処理施設", ListText, 60, 0, false, 14},
        {"標準地の主要交通施設", ListText, 60, 0, false, 18},
        {"標準地に係る都市計画法", ListText, 60, 0, false, 18},
        {"宅地区分", ListNumber, 0, 9, false, 5},
        {"住居表示", ListText, 100, 0, false, 16},
        {"区分", ListText, 60, 0, false, 5},
        {"印刷用標準地番号", ListText, 30, 0, false, 11},
        {"印刷用所在及び地番(住居表示)", ListText, 60, 0, false, 20},
        {"印刷用利用者名", ListText, 60, 0, false, 14},
        {"鑑定評価員意見(摘要)", ListText, 60, 0, false, 18},
        {"標準地の地積等（ｍ:㎡）※1", ListText, 60, 0, false, 14},
        // No limit of their own in the design; the store holds 255 characters, so they take no more.
        {"鑑定標準地番号", ListText, 255, 0, false, 11},
        {"標準地の位置等", ListText, 255, 0, false, 16},
        {"新設", ListText, 255, 0, false, 6},
        {"借地権割合（前年）", ListText, 60, 0, false, 8},
        {"(標宅) 整理番号", ListNumber, 0, 999999, false, 7},
    };
    return c;
}

// The list's columns that show the registry (never loaded from the document's store).
constexpr int kRegistryColumns[] = {4, 5, 6, 24, 25, 26, 36};

// Asked both when the list's columns are locked and when stored cells are loaded, so a column
// shown from the registry cannot be typed in, nor be overwritten by an old stored text.
bool registryColumn(int col) {
    return std::find(std::begin(kRegistryColumns), std::end(kRegistryColumns), col) != std::end(kRegistryColumns);
}

// The stored cells that can fill a cell of the two grids: the list's (頁番号 1) but the registry's
// columns, the reference row's (頁番号 2) but its fixed captions.
std::string loadableCells() {
    // Gives "4, 5, 6, 24, 25, 26, 36" for the list's part. The outer brackets of the result are
    // needed because the caller joins it with AND: AND binds tighter than OR, and without them the
    // reference row's cells would escape the test on 値.
    std::string list;
    for (int c : kRegistryColumns) list += (list.empty() ? "" : ", ") + std::to_string(c);
    return "((頁番号 = 1 AND 値番号 NOT IN (" + list + ")) OR (頁番号 = 2 AND 値番号 NOT IN (2, 3)))";
}

// Loading and saving both ask this, so a cell is looked for in the table it was written to.
// Changing a column between text and number makes the load pass over what was stored under the
// former kind.
bool numericCell(int type) {
    return type == forms::CellTypeFloat || type == forms::CellTypeInteger || type == forms::CellTypeCheckBox ||
           type == forms::CellTypeNumber;
}

// The commands that overwrite prices ask with No as the default button, so a hasty Enter changes
// nothing.
constexpr int kYesNoDefaultNo = forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2;

}  // namespace

// The grids and boxes must exist before the handlers and the Enter order refer to them. The
// default options are also set in buildLayout, before the click handlers are attached here.
SO_OPT_03::SO_OPT_03() : TaxOfficeDocument("SO_OPT_03", "鑑 定 標 準 地 の 価 格 一 覧 表") {
    Bounds = {1, 2, -1, -1, 4, -1};
    buildGrids();
    buildLayout();
    addDocumentBar({{"ID_全ON", "全ON"},
                    {"ID_全OFF", "全OFF"},
                    {"ID_宅地ON", "宅地ON"},
                    {"ID_大規模ON", "大規模ON"},
                    {"ID_ゴルフON", "ゴルフON"},
                    {"", ""},
                    {"ID_地積複写", "地積複写"},
                    {"ID_標準宅地調書(対象地の画地条件)より読込", "標準宅地調書(対象地の画地条件)より読込"},
                    {"ID_標準宅地調書(標準的な土地)より読込", "標準宅地調書(標準的な土地)より読込"},
                    {"ID_評価書より土地価格取込", "評価書より土地価格取込"},
                    {"ID_評価書へ土地価格転送", "評価書へ土地価格転送"},
                    {"ID_本年を前年に複写", "本年を前年に複写"},
                    {"ID_概報より土地価格を取込", "概報より土地価格を取込"}});
    // The grid's context menus (【マスタ】 on the columns with a master list, 【編集】 elsewhere).
    auto& tb = SSActiveToolBars1;
    tb.addTool("ID_マスタに登録", "マスタに登録");
    tb.addTool("ID_記憶", "記憶");
    tb.addTool("ID_貼り付け", "貼り付け");
    tb.addTool("ID_クリア", "クリア");
    tb.addMenu("ID_【マスタ】", "【マスタ】", {"ID_マスタに登録", "", "ID_記憶", "ID_貼り付け", "ID_クリア"});
    tb.addMenu("ID_【編集】", "【編集】", {"ID_記憶", "ID_貼り付け", "ID_クリア"});
    setPickList(0, 109, &ImText1[1], true);
    setPickList(1, 2, &ImNumber1[0], false);
    setEnterNext(ImText1[0], ImText1[1]);
    setEnterNext(ImText1[1], ImNumber1[0]);
    setEnterNext(ImNumber1[0], ImNumber1[1]);
    setEnterNext(ImNumber1[1], ImNumber1[2]);
    setEnterNext(ImNumber1[2], ImText1[2]);
    // Through the margin note beneath to the list: straight to the list, Enter never came to it.
    setEnterNext(ImText1[2], ImText1[3]);
    setEnterNext(ImText1[3], list());
    ImNumber1.onDblClick([this](int i) {
        HidePickList();
        // Only the year box answers the double click, and only while it holds 0, so a year already
        // typed is kept.
        if (i != 0 || ImNumber1[0].value() != 0) return;
        // The first ten characters of the current time are its date; an era year formatted as 06
        // goes into the box as the number 6.
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(KELMAR::FormatEraDate(QvGlobal::NowText().substr(0, 10), "ee")));
    });
    Combo1[0].onClick = [this] { SortRows(); };
    // The display of the change and the digits of the index work every row out again however they
    // are chosen: the mouse (also on the button already chosen) or the keys; a choice that reached
    // no row would be stored and printed beside figures of the other.
    Option3.onClick([this](int) {
        if (ScreenActivated != 0) KeisanAll();
    });
    for (auto* arr : {&Option3, &Option5}) arr->onGotFocus([this](int) { HidePickList(); });
    // The cell format comes first, so that the index columns already have the chosen decimals when
    // KeisanAll puts the new figures into them.
    Option5.onClick([this](int) {
        ApplyIndexFormat();
        HidePickList();
        if (ScreenActivated != 0) KeisanAll();
    });
    for (auto* arr : {&Option2, &Option4, &Option6}) arr->onGotFocus([this](int) { HidePickList(); });
    // The handler set by the base class is copied into base before this one replaces it, and runs
    // first. Without the copy its work would be lost.
    onLoad = [this, base = onLoad] {
        base();
        KELMAR::SeedMaster110();
        // An older file gets the header fields added on opening.
        try {
            if (QvGlobal::FileExists(databasePath())) {
                dao::Database db = dao::Database::open(databasePath());
                KELMAR::AddOpt03Fields(db);
            }
        } catch (const std::exception&) {
            // The load reads what the file holds.
        }
        // Has to fill the combo before DATA_GET, whose final sort reads the chosen text.
        InitDisplayOrder();
    };
}

SO_OPT_03::~SO_OPT_03() = default;

// Builds both grids from the one table of columns. The list starts without rows, since LOAD_SO_02
// sets their number; the reference grid has its single row from the start. Only the titles of
// columns 1, 3 and 5 differ between them.
void SO_OPT_03::buildGrids() {
    vaSpread1.add(0);
    vaSpread1.add(1);
    const auto& cols = listColumns();
    for (int gi = 0; gi <= 1; ++gi) {
        forms::Grid& g = vaSpread1[gi];
        const int n = gi == 0 ? kCols : kRefCols;
        g.setMaxCols(n);
        g.setMaxRows(gi == 0 ? 0 : 1);
        g.setReDraw(false);
        for (int c = 1; c <= n; ++c) {
            const ListColumn& d = cols[static_cast<std::size_t>(c)];
            std::string title = d.title;
            if (gi == 1 && c == 1) title = "印刷";
            if (gi == 1 && c == 3) title = "最高標準宅地";
            if (gi == 1 && c == 5) title = "所在及び地番";
            g.SetText(c, 0, title);
            g.setCol(c);
            // Row -1 addresses the whole column, so the settings that follow also hold for rows
            // added later.
            g.setRow(-1);
            switch (d.kind) {
            case ListCheck: g.setCellType(forms::CellTypeCheckBox); break;
            case ListText:
                g.setCellType(forms::CellTypeEdit);
                g.setTypeMaxEditLen(d.length);
                g.setTypeMaxEditLenChars(true);
                break;
            case ListNumber:
                // Columns without decimals get another cell type than those with them; numericCell
                // has to know both.
                g.setCellType(d.length == 0 ? forms::CellTypeNumber : forms::CellTypeFloat);
                g.setTypeFloatMin(-d.max);
                g.setTypeFloatMax(d.max);
                g.setTypeFloatDecimalPlaces(d.length);
                g.setTypeFloatSeparator(d.separator);
                break;
            }
            // Only the list locks these columns. The reference row is not a registered land, so
            // its place and user are typed by hand.
            if (gi == 0 && registryColumn(c)) {
                g.setLock(true);
                g.setBackColor(kRegistryBack);
                g.setForeColor(kRegistryFore);
            }
            g.setColWidth(c, d.width);
        }
        // These two cells hold the fixed captions DATA_CLA writes; loadableCells leaves them out
        // as well.
        if (gi == 1)
            for (int c : {2, 3}) {
                g.setCol(c);
                g.setRow(-1);
                g.setLock(true);
            }
        g.setReDraw(true);
        // A price or index changed in the list affects its own row only. A price in the reference
        // row is the divisor for all rows, so there the colours and the whole list are worked out
        // again.
        g.onCellChange = [this, gi](int col, int row) {
            // A figure the user typed in either grid that the list works out again is said.
            typedCells_[gi].typed(vaSpread1[gi], col, row);
            const std::string from = forms::TypedCells::captionOf(vaSpread1[gi].GetText(col, 0)) + "から求めた";
            // Both grids are wrapped because KeisanAll writes into both, whichever of them the
            // change came from.
            typedCells_[0].work(list(), from, [&] {
                typedCells_[1].work(reference(), from, [&] {
                    if (gi == 0 && col >= 8 && col <= 14) {
                        KEISAN(0, row);
                    } else if (gi == 1 && (col == 8 || col == 9 || col == 10 || col == 13 || col == 14)) {
                        Keisan_Color();
                        KeisanAll();
                    }
                });
            });
        };
        // Headers and a move out of the grid give a column or row that is not positive, and there
        // no pick list is opened.
        g.onLeaveCell = [this, gi](int, int, int newCol, int newRow, bool&) {
            if (newCol > 0 && newRow > 0) cellEntered(gi, newCol, newRow);
        };
        g.onGotFocus = [this, gi] {
            vaSpread1[gi].setImeOpen(false);
        };
        g.onCellDblClick = [this](int, int) { HidePickList(); };
        // ListGridIndex is set before the menu opens because registering in the master reads the
        // cell from that grid. Columns 7, 17, 18 and 19 must stay the same as in the maps of
        // cellEntered and gridMenuCommand.
        g.onRightClick = [this, gi](int col, int row) {
            if (row <= 0) return;
            ListGridIndex = gi;
            if (col == 7 || col == 17 || col == 18 || col == 19)
                SSActiveToolBars1.popup("ID_【マスタ】", &vaSpread1[gi]);
            else if (!(col == 1 || col == 4 || col == 5 || col == 6 || col == 24 || col == 25 || col == 26))
                SSActiveToolBars1.popup("ID_【編集】", &vaSpread1[gi]);
        };
        // 13 is Enter and 113 is F2. Setting the key to 0 consumes it, so the grid does not move
        // or act on it a second time.
        g.onKeyDown = [this, gi](int& key, int) {
            if (key == 13) {
                key = 0;
                enterInGrid(gi);
            } else if (key == 113) {
                if (!vaSpread1[gi].EditMode()) vaSpread1[gi].setEditMode(true);
                key = 0;
            }
        };
    }
    vaSpread2.setVisible(false);
    vaSpread2.setMaxCols(1);
    vaSpread2.setMaxRows(0);
}

// Creates the controls first, then gives them their frames, then places them row by row in the
// order of the screen.
void SO_OPT_03::buildLayout() {
    ImText1.add(0).setMaxLength(20, forms::LengthUnit::Bytes);
    ImText1.add(1).setMaxLength(4, forms::LengthUnit::Bytes);
    ImText1.add(2).setMaxLength(10, forms::LengthUnit::Bytes);
    ImText1.add(3).setMaxLength(120, forms::LengthUnit::Bytes);
    for (int i = 0; i <= 2; ++i) {
        auto& b = ImNumber1.add(i);
        b.setFormat("##");
        b.setRange(0, 99);
    }
    // The position in this list plus one is stored as 市区町村区分: 市 is 1 and ○ﾅｼ is 6, with 0 for no
    // choice. The order must therefore stay as it is.
    const char* const kinds[] = {"市", "区", "町", "村", "署", "○ﾅｼ"};
    for (int i = 0; i < 6; ++i) Option1.add(i).setCaption(kinds[i]);
    Option2.add(0).setCaption("右に移動");
    Option2.add(1).setCaption("下に移動");
    Option3.add(0).setCaption("％表示");
    Option3.add(1).setCaption("±表示");
    // The index of the chosen form is kept in the settings file, so a form inserted in the middle
    // would shift the saved choices.
    const char* const forms4[] = {"標準2枚様式",       "簡易1枚様式(宅地)", "簡易1枚様式(大規模)",   "簡易1枚様式(ゴルフ)",
                                  "関東信越国税局様式", "東京国税局様式",    "沖縄国税事務所様式"};
    for (int i = 0; i < 7; ++i) Option4.add(i).setCaption(forms4[i]);
    Option5.add(0).setCaption("小数点第1位(.0ｶｯﾄ)");
    Option5.add(1).setCaption("小数点第2位");
    Option5.add(2).setCaption("小数点第1位(.0表示)");
    Option6.add(0).setCaption("10万未満のみ\".0\"まで印字");
    Option6.add(1).setCaption("すべて\".0\"表示");
    // This array begins at 1, so the loops that read and write the check boxes run from 1 to 3.
    Check1.add(1).setCaption("2枚目標準地の地積の欄は※1欄を印刷する");
    Check1.add(2).setCaption("様式番号は印刷しない");
    Check1.add(3).setCaption("標準様式の［秘]は印刷しない");
    Combo1.add(0);
    const char* const frames[] = {"市区町村", "ｶｰｿﾙの移動", "対前年比表示形式", "様式", "指数桁数", "価格小数点", "印刷"};
    for (int i = 0; i < 7; ++i) Frame1.add(i).setCaption(frames[i]);
    for (auto& o : Option1) o.setParent(&Frame1[0]);
    for (auto& o : Option2) o.setParent(&Frame1[1]);
    for (auto& o : Option3) o.setParent(&Frame1[2]);
    for (auto& o : Option4) o.setParent(&Frame1[3]);
    for (auto& o : Option5) o.setParent(&Frame1[4]);
    for (auto& o : Option6) o.setParent(&Frame1[5]);
    for (auto& c : Check1) c.setParent(&Frame1[6]);
    // The state before any settings are read; firstActivation falls back to the same indices for
    // options 3, 4 and 5 when the file has no entry.
    Option2[0].setValue(true);
    Option3[1].setValue(true);
    Option4[0].setValue(true);
    Option5[0].setValue(true);
    Option6[0].setValue(true);
    Label1.add(0).setCaption("鑑 定 標 準 地 の 価 格 一 覧 表");
    Label1[0].setFont("", 14, true);

    using forms::stretch;
    row({&SSActiveToolBars1});
    row({&Label1[0], stretch(), "表示順 ：", &Combo1[0]});
    row({"市区町村", &ImText1[0], &Option1[0], &Option1[1], &Option1[2], &Option1[3], &Option1[4], &Option1[5]}, &Frame1[0]);
    row({&Frame1[0], &ImText1[1], &ImNumber1[0], "年", &ImNumber1[1], "月", &ImNumber1[2], "日作成", "鑑定評価員",
         &ImText1[2], stretch()});
    core::CheckDateBoxes({&ImText1[1], &ImNumber1[0], &ImNumber1[1], &ImNumber1[2]});
    row({"欄外記載事項：", forms::grow(ImText1[3])});
    row({&Option2[0], &Option2[1]}, &Frame1[1]);
    row({&Option3[0], &Option3[1]}, &Frame1[2]);
    row({&Option4[0], &Option4[1], &Option4[2], &Option4[3]}, &Frame1[3]);
    row({&Option4[4], &Option4[5], &Option4[6]}, &Frame1[3]);
    row({&Option5[0], &Option5[1], &Option5[2]}, &Frame1[4]);
    row({&Option6[0], &Option6[1]}, &Frame1[5]);
    row({&Check1[1]}, &Frame1[6]);
    row({&Check1[2], &Check1[3]}, &Frame1[6]);
    row({&Frame1[1], &Frame1[2], &Frame1[4], &Frame1[5], stretch()});
    row({&Frame1[3], &Frame1[6], stretch()});
    row(std::vector<forms::LayoutItem>{forms::Cell(&list()).item}, nullptr, true);
    row({&reference()}, &SSPanelBottom);
    row({&SSPanelBottom});
}

std::string SO_OPT_03::settingsFile() const { return store::valuationFilePath("Kelmar.ini"); }

// An empty cell and a 0 both count as 0 here. Where the difference matters, as in DATA_GET, the
// stored text of the cell has to be asked.
double SO_OPT_03::num(int grid, int col, int row) {
    return LeadingAmount(vaSpread1[grid].GetText(col, row));
}
std::string SO_OPT_03::text(int grid, int col, int row) { return vaSpread1[grid].GetText(col, row); }
void SO_OPT_03::putNumber(int grid, int col, int row, double v) { vaSpread1[grid].SetText(col, row, NumberText(v)); }

// Falls back to 0, the standard two-page form, when no button is on.
int SO_OPT_03::formIndex() const {
    for (auto& o : Option4)
        if (o.value()) return o.index();
    return 0;
}

// The choice is saved as its caption, and SortRows compares that caption. A missing entry or a
// plain 整理番号順 is read as (標宅)整理番号順; renaming an item needs the same change in SortRows.
void SO_OPT_03::InitDisplayOrder() {
    auto& c = Combo1[0];
    c.Clear();
    c.AddItem("(標宅)整理番号順");
    c.AddItem("標準宅地番号順");
    std::string saved = QvGlobal::ReadIni("SO_OPT_03", "Combo1", settingsFile());
    if (saved.empty() || saved == "整理番号順") saved = "(標宅)整理番号順";
    c.setText(saved);
}

// The other number breaks ties, and any text but 標準宅地番号順 sorts by 整理番号 first. After a sort the
// positions in landRows_ no longer match the rows of the grid, so nothing may look up rows through
// it from then on.
void SO_OPT_03::SortRows() {
    auto& g = list();
    if (g.MaxRows() < 1) return;
    if (Combo1[0].text() == "標準宅地番号順")
        g.sortRowsByCellType(1, g.MaxRows(), {4, 36});
    else
        g.sortRowsByCellType(1, g.MaxRows(), {36, 4});
}

// The saved options and the index format come before the data, because DATA_GET writes into the
// index columns and needs their decimals in place. The colours come last, since they depend on the
// reference prices just loaded.
void SO_OPT_03::firstActivation() {
    const std::string file = settingsFile();
    auto read = [&](const char* key) { return QvGlobal::ReadIni("SO_OPT_03", key, file); };
    auto choose = [](forms::ControlArray<forms::OptionButton>& arr, const std::string& v, int fallback) {
        const int i = v.empty() ? fallback : QvGlobal::LeadingInt(v);
        // An index in the settings file without a button is ignored, and the choice set in
        // buildLayout stays.
        if (arr.exists(i)) arr[i].setValue(true);
    };
    choose(Option3, read("Option3"), 1);
    choose(Option4, read("Option4"), 0);
    choose(Option5, read("Option5"), 0);
    for (int i = 1; i <= 3; ++i) Check1[i].setValue(read(("Check" + std::to_string(i)).c_str()) == "1" ? 1 : 0);
    ApplyIndexFormat();
    DATA_GET();
    // The load has already closed the window, so nothing more may be done with its controls.
    if (closedByLoad_) return;
    const std::string o6 = read("Option6");
    if (o6 == "0" || o6 == "1") Option6[o6 == "1" ? 1 : 0].setValue(true);
    Keisan_Color();
}

// Writes the index of the button that is on under the name of its array; those names must match
// the keys firstActivation reads.
void SO_OPT_03::beforeUnload() {
    const std::string file = settingsFile();
    auto write = [&](const char* key, const std::string& v) { QvGlobal::WriteIni("SO_OPT_03", key, file, v); };
    for (auto* arr : {&Option3, &Option4, &Option5, &Option6})
        for (auto& o : *arr)
            if (o.value()) write(arr->name().c_str(), std::to_string(o.index()));
    for (int i = 1; i <= 3; ++i) write(("Check" + std::to_string(i)).c_str(), Check1[i].checked() ? "1" : "0");
    write("Combo1", Combo1[0].text());
}

// flag chooses the grids to empty: 0 the list, 1 the reference row, 2 both. The fixed cells of the
// reference row are written after the clearing, which would otherwise wipe them.
void SO_OPT_03::DATA_CLA(int flag) {
    forms::Form::Loading quiet(*this);
    for (int i = 0; i <= 1; ++i) ImText1[i].setText("");
    for (int i = 0; i <= 2; ++i) {
        ImNumber1[i].setValue(0.0);
        ImNumber1[i].setFont("ＭＳ ゴシック", 11, false);
    }
    for (int i = 0; i <= 4; ++i) Option1[i].setValue(false);
    auto clear = [](forms::Grid& g) {
        for (int r = 1; r <= g.MaxRows(); ++r)
            for (int c = 1; c <= g.MaxCols(); ++c) g.SetText(c, r, "");
    };
    if (flag == 0 || flag == 2) clear(list());
    if (flag == 1 || flag == 2) clear(reference());
    auto& ref = reference();
    ref.SetText(2, 1, "(参考)");
    ref.SetText(3, 1, "最高標準宅地");
    // The reference row is the base of the indices, so its own are 100: a price divided by itself,
    // times 100.
    for (int c : {11, 12, 14}) ref.SetText(c, 1, "100");
}

// Only the heading of column 3 depends on the title page. Kinds 0 and 1 are both taken as 1; with
// no title page or another kind, the designed heading stays.
void SO_OPT_03::LOAD_SO_01() {
    const TitlePageData t = ReadTitlePage();
    if (!t.found) return;
    if (t.numberKind == 0 || t.numberKind == 1) {
        list().SetText(3, 0, "鑑定評価員番号");
        AppraiserNumberKind = 1;
    } else if (t.numberKind == 2) {
        list().SetText(3, 0, "登録番号");
        AppraiserNumberKind = 2;
    }
}

// Fills the registry's columns and settles the number of rows. False means the window has already
// been told to close, so the callers must stop at once.
bool SO_OPT_03::LOAD_SO_02() {
    auto refuse = [this](const char* message) {
        forms::MsgBox(message, forms::vbOKOnly);
        // Nothing was loaded: the close must neither store the cleared window nor come back here.
        closedByLoad_ = true;
        SkipSaveOnUnload = true;
        core::openFile().PageJumpPending = 0;
        Unload();
        return false;
    };
    landRows_.clear();
    auto lands = ReadRegisteredLands(&landRows_);
    // No result at all means there is no registry; an empty one, tested further down, means it
    // holds no land. The two get different messages.
    if (!lands) return refuse("標準地の登録を先に行ってください");
    auto& g = list();
    forms::Form::Loading quiet(*this);
    g.setReDraw(false);
    g.setMaxRows(static_cast<int>(lands->size()));
    g.reserveCells();
    int r = 0;
    for (const RegisteredLand& l : *lands) {
        ++r;
        g.SetText(4, r, l.number);
        g.SetText(24, r, NumberText(l.kind));
        g.SetText(36, r, NumberText(l.seiri));
        g.SetText(5, r, l.location());
        g.SetText(25, r, l.addressInBrackets());
        g.SetText(6, r, l.user);
        // Ａ stands for 1 and Ｉ for 2; a null or any other value leaves the cell empty.
        g.SetText(26, r, l.leaseholdNull ? std::string() : l.leasehold == 1 ? "Ａ" : l.leasehold == 2 ? "Ｉ" : "");
    }
    g.setActiveCell(1, 1);
    g.setReDraw(true);
    g.Refresh();
    // Tested only after drawing is switched on again, so that a refusal does not leave the grid
    // with its drawing off.
    if (lands->empty()) return refuse("対象の宅地が存在しません");
    return true;
}

// Clears, builds the rows from the registry, reads the header, then the cells, and sorts at the
// very end. The rows must keep the registry's order until then, because landRows_ gives positions
// in that order.
void SO_OPT_03::DATA_GET() {
    // Forgets what an earlier load noted; otherwise a save could take a cell for unchanged against
    // old values.
    shown_.clear();
    DATA_CLA(2);
    if (!LOAD_SO_02()) return;
    LOAD_SO_01();
    // Without a stored document the rows stay as the registry gave them.
    if (!QvGlobal::FileExists(databasePath())) return;
    forms::Form::Loading quiet(*this);
    dao::Database db = dao::Database::open(databasePath());
    {
        const store::ReadBurst burst(db);
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {dao::Variant(1.0)});
        if (!head.NoMatch()) {
            auto t = [&](const char* f) { return head[f].isNull() ? std::string() : head[f].toText(); };
            auto n = [&](const char* f) { return head[f].isNull() ? 0.0 : head[f].toDouble(); };
            ImText1[0].setText(t("市区町村"));
            const int kind = text::wholeNumber<int>(n("市区町村区分")).value_or(0);
            // 1 to 6 choose buttons 0 to 5. Zero, or a number that is not a whole one in range,
            // chooses none.
            if (kind >= 1 && kind <= 6) Option1[kind - 1].setValue(true);
            ImText1[1].setText(t("提出和暦"));
            ImNumber1[0].setValue(n("提出年"));
            ImNumber1[1].setValue(n("提出月"));
            ImNumber1[2].setValue(n("提出日"));
            ImText1[2].setText(t("鑑定評価員名"));
            ImText1[3].setText(t("欄外記載事項"));
        }
        // Every stored cell in one pass per table: the rows by their key (the list's rows are the
        // registry's lands in its order). The cells of one land follow each other, so the row
        // found for the last key mostly serves the next one too.
        auto& g = list();
        // Whether a column takes numbers, read once per column: the cell types are set by column.
        std::vector<bool> numericColumn[2];
        for (int gi = 0; gi <= 1; ++gi) {
            numericColumn[gi].assign(static_cast<std::size_t>(kCols + 1), false);
            if (vaSpread1[gi].MaxRows() < 1) continue;
            for (int c = 1; c <= vaSpread1[gi].MaxCols(); ++c)
                numericColumn[gi][static_cast<std::size_t>(c)] = numericCell(vaSpread1[gi].cellType(c, 1));
        }
        // Numbers and texts lie in separate tables, so the same loop runs once for the real
        // numbers and once for the texts.
        for (int pass = 0; pass < 2; ++pass) {
            const bool numeric = pass == 0;
            // Only what can fill a cell leaves the database: most stored cells are empty (every
            // cell is saved) and the registry's columns come from the registry. The loop below
            // still decides; this only spares the rows it would pass over.
            auto rs = db.openRecordset(std::string("SELECT 標準地番号, 頁番号, 値番号, 値 FROM ") +
                                       (numeric ? "実数テーブル WHERE (値 <> 0 OR 値 IS NULL)" : "文字テーブル WHERE length(値) > 0") +
                                       " AND " + loadableCells());
            std::string lastKey;
            int lastRow = -1;  // the list row of lastKey, 0 when it has none
            for (; !rs.Eof(); rs.MoveNext()) {
                // The cheap tests first: what the cell is, then whether it holds anything (most
                // stored cells are empty, every cell being saved; an empty one changes nothing here,
                // the rows being new and the reference row's fixed cells never loaded), the land last.
                const std::vector<dao::Variant>& fields = rs.row();
                const double page = fields[1].toDouble();
                // A column number that is not a whole number becomes 0 and fails the range test
                // below.
                const int col = text::wholeNumber<int>(fields[2].toDouble()).value_or(0);
                const int grid = page == 1 ? 0 : page == 2 ? 1 : -1;
                if (grid < 0 || col < 1 || col > (grid == 0 ? kCols : kRefCols)) continue;
                if (grid == 0 ? registryColumn(col) : col == 2 || col == 3) continue;
                // A value from the table that does not fit the column's present type is left out
                // rather than put into the cell.
                if (numericColumn[grid][static_cast<std::size_t>(col)] != numeric) continue;
                const dao::Variant& v = fields[3];
                const double x = numeric && !v.isNull() ? v.toDouble() : 0;
                // A Null figure shows as an empty cell, which is stored as 0: it is noted as shown.
                if (!numeric && (v.isNull() || (v.isText() && v.text().empty()))) continue;
                const dao::Variant& key = fields[0];
                if (key.isNull()) continue;
                int row = 1;
                if (grid == 0) {
                    // The land is looked up only when the key changes. lastRow is -1 before the
                    // first lookup and 0 for a land not in the list; the map counts from 0 and the
                    // grid from 1, so position 4 is row 5.
                    if (lastRow < 0 || !key.isText() || key.text() != lastKey) {
                        lastKey = key.isText() ? key.text() : key.toText();
                        auto it = landRows_.find(lastKey);
                        lastRow = it == landRows_.end() ? 0 : static_cast<int>(it->second) + 1;
                    }
                    if (lastRow == 0) continue;
                    row = lastRow;
                } else if (key.toText() != kReferenceKey) {
                    continue;
                }
                const std::string land = grid == 0 ? lastKey : std::string(kReferenceKey);
                if (numeric) {
                    if (x != 0) vaSpread1[grid].SetText(col, row, NumberText(x));
                    // The figure is read back from the cell and noted beside the stored one, since
                    // the cell may show fewer decimals. Comparing the stored figure alone would
                    // make an untouched cell look edited.
                    shown_.note(land, {page, double(col)}, std::optional<double>(LeadingAmount(vaSpread1[grid].GetText(col, row))),
                                v.isNull() ? std::nullopt : std::optional<double>(x));
                } else {
                    vaSpread1[grid].SetText(col, row, v.isText() ? v.text() : v.toText());
                    shown_.note(land, {page, double(col)}, vaSpread1[grid].GetText(col, row));
                }
            }
        }
        // A ratio is shown as 0 where both prices are given and it is not (an empty cell is no price).
        auto given = [&](int col, int r) {
            const std::string* v = g.storedValue(col, r);
            return v && !v->empty() && num(0, col, r) != 0;
        };
        // Needed because zeros are left out by the query: with ± display, equal prices of 100 in
        // both years give a change of 0, and the cell would come up empty.
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (given(8, r) && given(9, r) && num(0, 10, r) == 0) g.SetText(10, r, "0");
    }
    db.close();
    SortRows();
}

// Checks all texts, then writes the header and both grids in one transaction. False leaves the
// document unsaved, after a message.
bool SO_OPT_03::saveDocument() {
    if (closedByLoad_) return true;
    // The store holds 255 characters a text: a longer cell is refused, never cut.
    for (int gi = 0; gi <= 1; ++gi) {
        forms::Grid& g = vaSpread1[gi];
        for (int r = 1; r <= g.MaxRows(); ++r)
            for (int c = 1; c <= g.MaxCols(); ++c)
                if (!numericCell(g.cellType(c, r)) && CharCount(g.GetText(c, r)) > 255) {
                    forms::MsgBox("「" + g.GetText(c, 0) + "」の文字数が255文字を超えているため保存できません。\n文字数を少なくしてください。",
                                  forms::vbExclamation);
                    // The cursor goes to the offending cell. Nothing has been written at this
                    // point, as the whole check runs before the database is opened.
                    g.setActiveCell(c, r);
                    return false;
                }
    }
    // A land another program deleted meanwhile keeps no row; the others are saved.
    std::vector<std::string> keys;
    for (int r = 1; r <= vaSpread1[0].MaxRows(); ++r) keys.push_back(vaSpread1[0].GetText(4, r));
    const std::set<std::string> gone = SOU_SOUZO::RefuseSaveOfGoneLands(keys);
    try {
        dao::Database db = dao::Database::open(databasePath());
        store::Transaction t(db);
        store::DocumentValues head;
        head.head["市区町村"] = ImText1[0].text();
        // Stays 0 when no button is on, which the load reads as no choice.
        double kind = 0;
        for (int i = 0; i <= 5; ++i)
            if (Option1[i].value()) kind = i + 1;
        head.head["市区町村区分"] = kind;
        head.head["提出和暦"] = ImText1[1].text();
        head.head["提出年"] = ImNumber1[0].value();
        head.head["提出月"] = ImNumber1[1].value();
        head.head["提出日"] = ImNumber1[2].value();
        head.head["鑑定評価員名"] = ImText1[2].text();
        head.head["欄外記載事項"] = ImText1[3].text();
        store::saveDocumentPage(db, 1, head);
        std::vector<std::pair<std::string, store::PageValues>> lands;
        for (int gi = 0; gi <= 1; ++gi) {
            forms::Grid& g = vaSpread1[gi];
            for (int r = 1; r <= g.MaxRows(); ++r) {
                const std::string key = gi == 0 ? g.GetText(4, r) : std::string(kReferenceKey);
                // The reference row has a fixed key and no land behind it, so only the list's rows
                // are tested.
                if (gi == 0 && gone.count(key)) continue;
                // The reference points into the vector and holds only until the next emplace_back,
                // so it must not be kept beyond this row.
                store::PageValues& v = lands.emplace_back(key, store::PageValues{}).second;
                for (int c = 1; c <= g.MaxCols(); ++c) {
                    // Page 1 is the list and page 2 the reference row: column 8 of the list is
                    // stored under {1, 8}. DATA_GET decodes the same pair.
                    const store::ValueKey k{double(gi + 1), double(c)};
                    if (numericCell(g.cellType(c, r)))
                        v.numbers[k] = LeadingAmount(g.GetText(c, r));
                    else
                        v.texts[k] = g.GetText(c, r);
                }
                shown_.dropUnchanged(key, v);
            }
        }
        store::saveManyLandValues(db, lands);
        t.commit();
        db.close();
        // Noted only after the commit. If the save fails, shown_ still describes the stored state,
        // and the next attempt writes the changes again.
        for (const auto& [key, v] : lands) shown_.written(key, v);
    } catch (const std::exception& e) {
        forms::MsgBox("SO_OPT_03.MDB に保存できません。\n" + forms::errorWords(e), forms::vbExclamation);
        return false;
    }
    return true;
}

// Works out the ratios of one row in either grid. Prices 105 this year and 100 last year give 5 in
// the ± display and 105 in the ％ display. A price of 120 against a reference of 150 gives the
// index 80.
void SO_OPT_03::KEISAN(int grid, long row) {
    if (row <= 0) return;
    const int r = static_cast<int>(row);
    const double R8 = num(1, 8, 1), R9 = num(1, 9, 1), R13 = num(1, 13, 1);
    const double P8 = num(grid, 8, r), P9 = num(grid, 9, r), P13 = num(grid, 13, r);
    forms::Form::Loading quiet(*this);
    // A ratio the row's figures give is worked out, and its cell is locked: a figure typed there
    // would be replaced as the row is left. Without them the cell is the user's to type.
    forms::Grid& g = vaSpread1[grid];
    // setCol and setRow move the grid's current cell, which the surrounding code may be using, so
    // it is put back at the end.
    const int keptCol = g.Col(), keptRow = g.Row();
    // The value comes as a function and is called only when given holds. Each condition includes
    // the divisor, so no division by zero is reached.
    const auto worked = [&](int col, bool given, auto value) {
        g.setCol(col);
        g.setRow(r);
        g.setLock(given);
        if (given) putNumber(grid, col, r, value());
    };
    worked(10, P8 != 0 && P9 != 0, [&] {
        const double ratio = Option3[1].value() ? (P8 / P9 - 1) * 100 : P8 / P9 * 100;
        return CALCLIB::RoundByMode(ratio, 1, -1);
    });
    // Follows the chosen digits and applies to the three indices only; the year-on-year ratio
    // above is rounded with a fixed -1.
    const std::int16_t d = Option5[2].value() ? -1 : Option5[1].value() ? -2 : 0;
    worked(11, R8 != 0 && P8 != 0, [&] { return CALCLIB::RoundByMode(P8 / R8 * 100, 1, d); });
    worked(12, R9 != 0 && P9 != 0, [&] { return CALCLIB::RoundByMode(P9 / R9 * 100, 1, d); });
    worked(14, R13 != 0 && P13 != 0, [&] { return CALCLIB::RoundByMode(P13 / R13 * 100, 1, d); });
    g.setCol(keptCol);
    g.setRow(keptRow);
}

void SO_OPT_03::KeisanAll() {
    for (int r = 1; r <= list().MaxRows(); ++r) {
        KEISAN(0, r);
        KEISAN(1, r);
    }
}

// Marks the index columns whose figures come from the reference row: while its price in column 8
// is not 0, column 11 is red. With 0 there the index is typed by hand and shown black. Columns 9
// and 13 do the same for 12 and 14.
void SO_OPT_03::Keisan_Color() {
    auto& g = list();
    for (auto [refCol, col] : {std::pair{8, 11}, std::pair{9, 12}, std::pair{13, 14}}) {
        g.setCol(col);
        g.setRow(-1);
        g.setForeColor(num(1, refCol, 1) != 0 ? kRed : kBlack);
    }
}

// The range is wider than the 999.9 of the column table because a small reference price gives
// large indices: 900 against 50 is 1800. Only the second button gives two decimals.
void SO_OPT_03::ApplyIndexFormat() {
    const bool two = Option5[1].value();
    auto& g = list();
    for (int col : {11, 12, 14}) {
        g.setCol(col);
        g.setRow(-1);
        g.setCellType(forms::CellTypeFloat);
        g.setTypeFloatDecimalPlaces(two ? 2 : 1);
        g.setTypeFloatMin(two ? -9999.99 : -9999.9);
        g.setTypeFloatMax(two ? 9999.99 : 9999.9);
    }
}

// Enter goes down or right as Option2 says. To the right it passes over cells that are not typed:
// from 3 to 7 and from 23 to 27 past the registry's columns, and from 13 to 15 when the reference
// price makes column 14 a worked figure. Column 31 leads on to column 2 of the next row.
void SO_OPT_03::enterInGrid(int gi) {
    forms::Grid& g = vaSpread1[gi];
    int col = g.ActiveCol(), row = g.ActiveRow();
    if (Option2[1].value()) {
        if (row < g.MaxRows()) ++row;
    } else if (gi == 0) {
        if (col == 3) col = 7;
        else if (col == 9) {
            const bool r8 = num(1, 8, 1) != 0, r9 = num(1, 9, 1) != 0;
            col = r8 && r9 ? 13 : r9 ? 12 : r8 ? 11 : 10;
        } else if (col == 13) col = num(1, 13, 1) != 0 ? 15 : 14;
        else if (col == 23) col = 27;
        else if (col == 31) {
            col = 2;
            if (row < g.MaxRows()) ++row;
        } else if (col < g.MaxCols()) ++col;
    } else {
        // In the reference row the worked columns 10 to 12 and 14 are passed over, and column 31
        // returns to column 2 of the same row.
        if (col == 9) col = 13;
        else if (col == 13) col = 15;
        else if (col == 31) col = 2;
        else if (col < g.MaxCols()) ++col;
    }
    g.setActiveCell(col, row);
    if (gi == 0) cellEntered(0, col, row);
}

void SO_OPT_03::cellEntered(int gi, int col, int row) {
    HidePickList();
    ListGridIndex = gi;
    // Column to target and master: column 7 shows master 106 and records target 107. The targets
    // must agree with columnOf in pr_fmListBox_ListEnter, which turns them back into columns.
    static const std::map<int, std::pair<int, int>> lists = {{7, {107, 106}}, {17, {117, 25}}, {18, {118, 51}}, {19, {119, 110}}};
    auto it = lists.find(col);
    if (it == lists.end() || !pickList()) return;
    int c = col, r = row;
    pickList()->SetPos(vaSpread1[gi], false, c, r);
    // Recorded when the list is shown, so that the text chosen later finds its column.
    ListTargetIndex = it->second.first;
    pickList()->GET_MST(it->second.second);
}

// The chosen text goes to the active row of the grid entered last. Targets that are not in the
// map, such as the header boxes, are left to the base class.
void SO_OPT_03::pr_fmListBox_ListEnter(const std::string& t) {
    static const std::map<int, int> columnOf = {{107, 7}, {117, 17}, {118, 18}, {119, 19}};
    if (auto it = columnOf.find(ListTargetIndex); it != columnOf.end()) {
        forms::Grid& g = vaSpread1[ListGridIndex];
        QvGlobal::FocusControl(*this, g);
        if (g.ActiveRow() >= 1) g.SetText(it->second, g.ActiveRow(), KELMAR::TrimBlanks(t));
        return;
    }
    TaxOfficeDocument::pr_fmListBox_ListEnter(t);
}

// Returns true for a known command even if the user declines its question, and false only for an
// id it does not know.
bool SO_OPT_03::documentCommand(const std::string& id) {
    auto& g = list();
    // Takes over a cell still being typed first, so that the command works with what the user
    // sees.
    commitEdits();
    // Sets every row, not only the matching ones: with 宅地区分 2, 4 and 5, 大規模ON leaves the ticks 0,
    // 1, 0.
    auto tickBy = [&](auto pred) {
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, pred(text::wholeNumber<int>(num(0, 24, r)).value_or(0)) ? "1" : "0");
    };
    if (id == "ID_全ON") tickBy([](int) { return true; });
    else if (id == "ID_全OFF") tickBy([](int) { return false; });
    else if (id == "ID_宅地ON") tickBy([](int k) { return k >= 1 && k <= 3; });
    else if (id == "ID_大規模ON") tickBy([](int k) { return k == 4; });
    else if (id == "ID_ゴルフON") tickBy([](int k) { return k == 5 || k == 6; });
    else if (id == "ID_地積複写") {
        if (forms::MsgBox("印のついている標準地の地積を標準地の地積等※1欄に複写しても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
            forms::vbYes)
            return true;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(r)) continue;
            const double area = num(0, 16, r);
            // Column 31 is a text column, so it takes the formatted figure: 1234.5 becomes
            // 1,234.50. An area of 0 clears the cell instead of writing 0.00.
            g.SetText(31, r, area == 0 ? std::string() : PRINT_V7::FormatNumber(area, std::string_view("###,###,###,##0.00")));
        }
    } else if (id == "ID_標準宅地調書(対象地の画地条件)より読込") {
        LOAD_SO_H();
    } else if (id == "ID_標準宅地調書(標準的な土地)より読込") {
        LOAD_SO_H2();
    } else if (id == "ID_評価書より土地価格取込") {
        if (forms::MsgBox("評価書より印のついている宅地の土地価格を取り込みますか？\n", kYesNoDefaultNo) != forms::vbYes) return true;
        Data_IN();
        // The import brings prices, so the ratios and locks of all rows are brought into line with
        // them afterwards.
        for (int r = 1; r <= g.MaxRows(); ++r) KEISAN(0, r);
    } else if (id == "ID_評価書へ土地価格転送") {
        if (forms::MsgBox("印のついている宅地の土地価格を評価書の標準価格へ転送しますか？\n", kYesNoDefaultNo) != forms::vbYes) return true;
        Data_EXP();
    } else if (id == "ID_本年を前年に複写") {
        if (forms::MsgBox("本年の価格と指数を、前年に複写しても良いですか？\n", kYesNoDefaultNo) != forms::vbYes) return true;
        // Runs over all rows, ticked or not. Both copies come before KEISAN, which then compares
        // equal prices: the change is 0, or 100 in the ％ display, until a new price is typed.
        for (int r = 1; r <= g.MaxRows(); ++r) {
            g.SetText(9, r, g.GetText(8, r));
            g.SetText(12, r, g.GetText(11, r));
            KEISAN(0, r);
        }
    } else if (id == "ID_概報より土地価格を取込") {
        if (forms::MsgBox("概報で入力した土地価格と借地権を、取り込んでも良いですか？\n", kYesNoDefaultNo) != forms::vbYes) return true;
        DATA_IN_GAIHOU();
        for (int r = 1; r <= g.MaxRows(); ++r) KEISAN(0, r);
    } else if (id == "ID_記憶" || id == "ID_貼り付け" || id == "ID_クリア" || id == "ID_マスタに登録") {
        gridMenuCommand(id);
    } else {
        return false;
    }
    return true;
}

void SO_OPT_03::gridMenuCommand(const std::string& id) {
    // The menus act on the list grid's selection reduced to its first column.
    auto& g = list();
    g.setEditMode(false);
    int col = g.ActiveCol(), r1 = g.ActiveRow(), r2 = g.ActiveRow();
    if (g.hasSelection()) {
        col = std::max(1, g.SelBlockCol());
        // A block dragged upwards has its end before its start, so the smaller row is taken first;
        // the lower limit of 1 keeps the heading out.
        r1 = std::max(1, std::min(g.SelBlockRow(), g.SelBlockRow2()));
        r2 = std::max(g.SelBlockRow(), g.SelBlockRow2());
    }
    if (r1 < 1 || col < 1) return;
    if (id == "ID_記憶") {
        std::string clip;
        // No line break after the last row, so pasting the text splits it into the same number of
        // lines.
        for (int r = r1; r <= r2; ++r) clip += g.GetText(col, r) + (r < r2 ? "\r\n" : "");
        forms::ui().setClipboardText(clip);
    } else if (id == "ID_貼り付け") {
        if (!forms::ui().clipboardHasText()) return;
        const std::string clip = forms::ui().clipboardText();
        std::vector<std::string> lines;
        std::size_t at = 0;
        // Splits at line feeds and drops a carriage return before them. Even an empty text yields
        // one line, so the remainder taken below never divides by zero.
        while (at <= clip.size()) {
            const auto end = clip.find('\n', at);
            std::string l = clip.substr(at, end == std::string::npos ? std::string::npos : end - at);
            if (!l.empty() && l.back() == '\r') l.pop_back();
            lines.push_back(l);
            if (end == std::string::npos) break;
            at = end + 1;
        }
        // With one row selected, all lines are pasted downwards from it. With several, exactly
        // those rows are filled and the lines repeat: a and b over five rows give a, b, a, b, a.
        // Neither goes past the last row.
        for (int r = r1, i = 0; r <= std::min(r2 == r1 ? r1 + int(lines.size()) - 1 : r2, g.MaxRows()); ++r, ++i)
            g.SetText(col, r, lines[static_cast<std::size_t>(i) % lines.size()]);
    } else if (id == "ID_クリア") {
        for (int r = r1; r <= r2; ++r) g.SetText(col, r, "");
    } else if (id == "ID_マスタに登録") {
        forms::Grid& src = vaSpread1[ListGridIndex];
        std::string t = src.GetText(src.ActiveCol(), src.ActiveRow());
        if (KELMAR::TrimBlanks(t).empty()) return;
        static const std::map<int, int> masters = {{7, 106}, {17, 25}, {18, 51}, {19, 110}};
        auto it = masters.find(src.ActiveCol());
        if (it == masters.end()) return;
        // The text for this master is held to 24 Shift-JIS bytes, 12 full-width characters, the
        // same figure as the limit of column 7.
        if (it->second == 106 && QvGlobal::SjisByteLength(t) > 24) t = QvGlobal::MidSjisBytes(t, 1, 24);
        KELMAR::RegisterMasterText(it->second, t);
        // Reads the master again so that the open pick list shows the new entry.
        if (pickList()) pickList()->GET_MST(it->second);
    }
}

// --- zoning texts ---

std::string SO_OPT_03::KUIKI_Get(const std::string& area) {
    // 市街化 needs no mark and gives an empty text. A name not listed here comes back unchanged.
    if (area == "市街化") return "";
    if (area == "未線引" || area == "非線引") return "(都)";
    if (area == "市街化調整") return "｢調区｣";
    if (area == "都市計画区域外") return "都計外";
    return area;
}

std::string SO_OPT_03::Yototiiki_Get(const std::string& area, const std::string& zoning) {
    std::string z = zoning;
    while (!z.empty() && z.back() == ' ') z.pop_back();
    // 無 counts as no zoning even with blanks after it; any other text is kept as it came,
    // including its trailing blanks.
    if (z == "無") z.clear();
    else z = zoning;
    // Inside 市街化区域 the zoning stands alone. Elsewhere the mark of the area goes in front: 市街化調整
    // with 無 gives ｢調区｣.
    if (area.find("市街化区域") != std::string::npos) return z;
    return KUIKI_Get(area) + z;
}

// Builds the bracketed text of the two ratios; each falls back to its second figure when the first
// is 0. 60 and 200 give (60,200), 0 and 200 give (200). Fractions are cut off by the conversion to
// whole numbers.
std::string SO_OPT_03::KenpeiYoseki_Get(std::string zoning, double coverage, double floorRatio, double coverage2,
                                        double floorRatio2, const std::string& area) {
    const long a = static_cast<long>(coverage != 0 ? coverage : coverage2);
    const long b = static_cast<long>(floorRatio != 0 ? floorRatio : floorRatio2);
    if (!area.empty()) {
        const std::string t = KELMAR::TrimBlanks(area);
        const std::string z = KELMAR::TrimBlanks(zoning);
        // In these areas a missing zoning is treated as 専, which makes the text keep both places
        // below.
        if ((t == "「調区」" || t == "（都）" || t == "市街化調整区域" || t == "未線引都市計画区域" || t == "非線引都市計画区域") &&
            (z.empty() || z == "無"))
            zoning = "専";
    }
    // Widened before the comparison because the names in the list have full-width digits; 1低専
    // typed with a half-width digit would not match otherwise.
    zoning = KELMAR::TrimBlanks(core::toWide(zoning));
    auto n = [](long v) { return v == 0 ? std::string("  ") : std::to_string(v); };
    // For these zonings both places are kept even when one figure is missing, with two blanks for
    // a 0: 0 and 100 give (  ,100) instead of (100).
    for (const char* z : {"専", "１低専", "２低専", "１中専", "２中専", "１住専", "２住専", "工専"})
        if (zoning == z) return "(" + n(a) + "," + n(b) + ")";
    if (a != 0 && b != 0) return "(" + std::to_string(a) + "," + std::to_string(b) + ")";
    if (b != 0) return "(" + std::to_string(b) + ")";
    return "";
}

}  // namespace opinion
