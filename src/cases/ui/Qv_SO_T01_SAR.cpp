/*
 * Runs the allocation worksheet that belongs to a transaction card: entries in a grid and a few
 * choices become land, building and other prices, which can be put back on the card. sheet_ is the
 * working copy between the controls and the functions of cases::allocation: capture copies the
 * controls into it, render copies it back, and recompute calculates and then renders. Code that
 * changes sheet_ captures first, or the next render would overwrite what was typed. rendering_
 * silences the change handlers while render writes. The owner's form name decides which card boxes
 * take part, and tookFromCard_ remembers what the card last supplied.
 */
#include "cases/ui/Qv_SO_T01_SAR.h"

#include <algorithm>
#include <ctime>

#include "cases/allocation_store.h"
#include "cases/case_kinds.h"
#include "cases/transaction_card.h"
#include "cases/ui/Qv_SO_T01_HAI.h"
#include "core/base/context.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/common/date_boxes.h"
#include "output/grid_print.h"
#include "output/print_target.h"
#include "cases/case_state.h"
#include "platform/forms/message_box.h"
#include "platform/shell/dialogs.h"
#include "platform/text/decimal_text.h"

using namespace cases::allocation;

namespace {

// The card's boxes the sheet reads and writes, per owner kind (1-3).
struct SheetCardBoxes {
    // buildEra is an index into the card's ImText1 array, while the year and month are indexes
    // into ImNumber1, so the three must not be looked up through the same helper.
    int buildEra, buildYear, buildMonth;  // 建築時期
    // PUT_KAN writes the land unit price twice, to box 7 and to this box.
    int unitCopy;                         // the copy of the land unit price
    int other;                            // その他
    // True lets PUT_KAN write box 9 as well; for the other kinds that box is left out of the list
    // altogether.
    bool buildingUnit;                    // 建物単価 (general card only)
};
// Indexed by kind - 1, so the order must follow ownerKind: SO_T02_1 is kind 2 and reads element 1,
// whose building year is in box 81.
const SheetCardBoxes kSheetBoxes[3] = {
    {104, 96, 97, 0, 1, true},
    {110, 81, 82, 45, 74, false},
    {105, 69, 70, 1, 11, false},
};

// Returns 0 for no owner or a form of another name. Callers must test for 0 before using
// kSheetBoxes, because kind - 1 would then be -1.
int ownerKind(const forms::Form* owner) {
    if (!owner) return 0;
    const std::string& n = owner->name();
    return n == "SO_T01_1" ? 1 : n == "SO_T02_1" ? 2 : n == "SO_T03_1" ? 3 : 0;
}

// A control that is missing or of another type reads as 0, which the caller cannot tell from a box
// holding 0.
double cardNumber(forms::Form& f, int i) {
    auto* b = dynamic_cast<forms::NumberBox*>(f.find("ImNumber1", i));
    return b ? b->value() : 0.0;
}
// As cardNumber, with an empty string in place of 0.
std::string cardText(forms::Form& f, int i) {
    auto* t = dynamic_cast<forms::TextBox*>(f.find("ImText1", i));
    return t ? t->text() : std::string();
}
const char* const kTemplateTitle = "テンプレートファイルを指定して下さい。";

std::vector<shell::FileFilter> templateFilters() { return {{"INIﾌｧｲﾙ(*.INI)", "*.INI"}, {"すべてのﾌｧｲﾙ(*.*)", "*.*"}}; }

// Decimals of a value cell's number.
int valueDecimals(int row, int k) {
    // The rows returning k follow the chosen precision of the rates; the others are fixed.
    // buildGrid passes 0 for k as a starting value, and render then sets the chosen precision on
    // the k rows itself, so a row moved into or out of that group must also change in render's
    // list.
    switch (row) {
    case 2:
    case 35: return 2;
    case 14:
    case 15:
    case 25:
    case 26:
    case 27:
    case 32:
    case 41:
    case 43: return 1;
    case 28:
    case 29:
    case 30:
    case 31:
    case 33:
    case 42:
    case 44: return k;
    default: return 0;
    }
}

}  // namespace

// The grid must be added before buildGrid fills it, and the array elements before buildLayout
// places them. Handlers are attached last, so filling the grid here does not reach cellChanged.
Qv_SO_T01_SAR::Qv_SO_T01_SAR() : Form("Qv_SO_T01_SAR", "配分法【第一式】") {
    vaSpread1.add(0);
    Combo1.setStyle(2);
    cmdMst.add(0).setCaption("マスタ編集");
    cmdMst.add(1).setCaption("読 込");
    Combo2.add(0).setStyle(2);
    Combo2.add(1).setStyle(2);
    Frame1.setCaption("その他特記事項");
    ImText1.add(2).setMultiLine(true);
    ImText1[2].setSize(5400, 2400);
    Check1.add(0).setCaption("アンケート回答を記載");
    Option1.add(0).setCaption("なし");
    Option1.add(1).setCaption("上書き");
    Option1.add(2).setCaption("追加");
    CSCmdBtn1.add(0).setCaption("事例カードへ代入");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);
    cmdClear.setCaption("クリア");
    cmdTemplate.add(0).setCaption("読込");
    cmdTemplate.add(1).setCaption("保存");
    cmdPrint.setCaption("印刷");
    cmdOption.add(0).setCaption("計算条件規定値読込");
    cmdOption.add(1).setCaption("計算条件規定値保存");
    Label1.add(0).setCaption("鑑定との違い　　①備考欄　　②［事例カードへ代入］で建物単価の代入");
    Label1.add(1).setCaption("を入力してください。");
    Label1.add(2).setCaption("↓改行は[Ctrl]+[Enter]");
    Label1.add(3).setCaption("\"建付地価格＝\"以降を置換");
    buildGrid();
    buildLayout();

    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box hides the sheet: it is unloaded only with its card.
        if (mode == 0) {
            // Cancelling the unload keeps the object and sheet_ alive behind the hidden window;
            // CancelSheet still saves the memos. Other modes go on to formUnload.
            cancel = true;
            CancelSheet();
        }
    };
    onUnload = [this] { formUnload(); };

    vaSpread1[0].onCellChange = [this](int col, int row) { cellChanged(col, row); };
    // The only button cell acted on is column 1 of row 3, which fetches the card's prices.
    vaSpread1[0].onButtonClicked = [this](int col, int row, bool) {
        if (col == 1 && row == 3) GetCardPrices();
    };
    vaSpread1[0].onKeyDown = [this](int& key, int) {
        if (key != forms::vbKeyReturn) return;
        // The key is cleared so that Enter counts as used up here and the move is decided by
        // MoveNextCell alone.
        key = 0;
        MoveNextCell();
    };
    vaSpread1[0].onGotFocus = [this] { vaSpread1[0].setImeOpen(false); };
    // Index 0, the precision of the rates, changes figures and needs a full calculation; index 1,
    // the money unit, changes only the wording of the remark. The guard matters because render
    // itself sets these combos, and without it a render could start another one from inside.
    Combo2.onClick([this](int i) {
        if (rendering_ || isLoading()) return;
        capture();
        if (i == 0) {
            CalcSheet();
        } else {
            // capture has just put the new unit into sheet_, so the remark is rebuilt from it; the
            // figures stay as they are.
            MakeTokkiText(sheet_);
            render();
        }
    });
    // The check box and the three options affect only how the remark is composed, so neither
    // handler recalculates.
    Check1.onClick([this](int) {
        if (rendering_ || isLoading()) return;
        capture();
        MakeTokkiText(sheet_);
        render();
    });
    Option1.onClick([this](int) {
        if (rendering_ || isLoading()) return;
        capture();
        MakeTokkiText(sheet_);
        render();
    });
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) PutToCard();
        else CancelSheet();
    });
    cmdClear.onClick = [this] { ClearCommand(); };
    cmdPrint.onClick = [this] { PrintCommand(); };
    cmdOption.onClick([this](int i) {
        if (i == 0) LoadConditionsCommand();
        else SaveConditionsCommand();
    });
    cmdTemplate.onClick([this](int i) {
        if (i == 0) LoadTemplateCommand();
        else SaveTemplateCommand();
    });
    cmdMst.onClick([this](int i) {
        if (i == 0) EditMasterCommand();
        else LoadMasterCommand();
    });
}

Qv_SO_T01_SAR::~Qv_SO_T01_SAR() = default;

// CellType decides what each cell is, and capture and render ask it again later, so the grid's
// cell types and the copying between grid and sheet_ rest on one definition.
void Qv_SO_T01_SAR::buildGrid() {
    forms::Grid& g = vaSpread1[0];
    g.setMaxCols(kCols);
    g.setMaxRows(kRows);
    g.setDisplayRowHeaders(false);
    g.setEditEnterAction(0);
    const char* heads[] = {"", "項目", "区分", "値", "単位・年", "月", "日", "計算式", "メモ"};
    for (int c = 1; c <= kCols; ++c) g.SetText(c, 0, heads[c]);
    const double widths[] = {0, 30, 11, 13, 20, 3, 8, 20, 10};
    for (int c = 1; c <= kCols; ++c) g.setColWidth(c, widths[c]);
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            const int type = CellType(col, row);
            g.setCellProp(col, row, forms::CellProp::CellType, static_cast<long>(type));
            if (type == kCombo) {
                std::string list;
                for (const auto& item : ComboItems(col, row)) list += (list.empty() ? "" : "\t") + item;
                g.setCellProp(col, row, forms::CellProp::ComboList, list);
            } else if (type == kNumber) {
                g.setCellProp(col, row, forms::CellProp::FloatMin, -99999999999.0);
                g.setCellProp(col, row, forms::CellProp::FloatMax, 99999999999.0);
                g.setCellProp(col, row, forms::CellProp::FloatSeparator, 1L);
                // Column 3 holds the values and takes its decimals by row; number cells in other
                // columns, such as years and months, are whole numbers.
                g.setCellProp(col, row, forms::CellProp::FloatDecimalPlaces,
                              static_cast<long>(col == 3 ? valueDecimals(row, 0) : 0));
                g.setCellProp(col, row, forms::CellProp::HAlign, 1L);
            } else if (type == kButton) {
                g.setCellProp(col, row, forms::CellProp::ButtonText, InitialText(col, row));
            } else if (type == kEdit && col == 8) {
                g.setCellProp(col, row, forms::CellProp::EditMultiLine, 1L);
                g.setCellProp(col, row, forms::CellProp::TextWordWrap, 1L);
            }
            if (type == kLabel || type == kButton) {
                g.SetText(col, row, InitialText(col, row));
                // Fixed texts go into sheet_ as well as the grid. capture skips labels but render
                // writes them, so a label missing from sheet_ would be blanked by the first
                // render.
                sheet_.at(col, row) = InitialText(col, row);
                if (col == 7 || col == 4) g.setCellProp(col, row, forms::CellProp::TextWordWrap, 1L);
            }
        }
    // 建築年月日 and 契約年月日: the era, then the year, month and day.
    for (int row : {16, 17}) core::CheckDateCells(g, {{3, row}, {4, row}, {5, row}, {6, row}});
}

// Rows given a parent are stacked inside that panel; the last row sets the grid, which takes the
// spare width, beside the filled right-hand panel.
void Qv_SO_T01_SAR::buildLayout() {
    row({"配分法マスタ：", Combo1, cmdMst[0], cmdMst[1], forms::stretch(), "現価率桁数：", Combo2[0]});
    row({Label1[0]});
    row({Label1[1]});
    row({CSCmdBtn1[0]}, &sspRight);
    row({CSCmdBtn1[1]}, &sspRight);
    row({cmdClear}, &sspRight);
    row({"テンプレート", cmdTemplate[0], cmdTemplate[1]}, &sspRight);
    row({cmdPrint}, &sspRight);
    row({cmdOption[0]}, &sspRight);
    row({cmdOption[1]}, &sspRight);
    row({Frame1}, &sspRight);
    row({Label1[2]}, &Frame1);
    row({ImText1[2]}, &Frame1);
    row({"金額単位：", Combo2[1]}, &Frame1);
    row({Check1[0]}, &Frame1);
    row({Option1[0], Option1[1], Option1[2]}, &Frame1);
    row({Label1[3]}, &Frame1);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1[0]), forms::Cell(sspRight).item}, nullptr, true);
}

// --- life cycle ----------------------------------------------------------------------------------

void Qv_SO_T01_SAR::formLoad() {
    // Until formActivate sets this again, the member CalcGenkaRitsu captures but does not
    // calculate.
    sheet_.activated = false;
    lastTemplate_.clear();
    const std::string folder = TemplateFolder(Formula::First);
    if (!QvGlobal::FolderExists(folder)) QvGlobal::CreateFolderPath(folder);
    // The lists are filled before SetFormulaKind and ClearData, whose render selects the entries
    // by their text.
    Combo2[0].Clear();
    Combo2[0].AddItem("整数");
    Combo2[0].AddItem("小数点1桁");
    Combo2[1].Clear();
    Combo2[1].AddItem("百万円");
    Combo2[1].AddItem("千円");
    Combo2[1].AddItem("１円");
    SetFormulaKind(false);
    ClearData();
    // The era table can come last because the two calls before it only render; eras_ is first
    // needed by recompute.
    LoadEraTable();
}

void Qv_SO_T01_SAR::LoadEraTable() { eras_ = cases::allocation::LoadEraTable(); }

void Qv_SO_T01_SAR::CalcGenkaRitsu() {
    capture();
    // Before activation the typed values are still taken over, but no rates are worked out or
    // shown.
    if (!sheet_.activated) return;
    // A blank 経過年数 is no age: the rates worked out of it stay blank.
    cases::allocation::CalcGenkaRitsu(sheet_, sheet_.at(3, 18).empty() ? std::nullopt
                                                                        : std::optional<double>(sheet_.number(18)));
    render();
}

void Qv_SO_T01_SAR::formActivate() {
    sheet_.activated = true;
    CalcSheet();
}

void Qv_SO_T01_SAR::formUnload() {
    capture();
    SaveMemos(sheet_);
}

// The formula has to be set before the caption, the hidden rows and the note of row 45 are derived
// from it; render then shows the note. The first capture keeps typed entries through that render.
void Qv_SO_T01_SAR::SetFormulaKind(bool bSogakuOnly) {
    capture();
    FillStructureList();
    sheet_.formula = bSogakuOnly ? Formula::Second : Formula::First;
    setCaption(FormulaCaption(sheet_.formula));
    forms::Grid& g = vaSpread1[0];
    for (int row : {41, 42, 43, 44}) g.setRowHiddenAt(row, RowHidden(sheet_, row));
    sheet_.at(7, 45) = Row45Note(sheet_.formula);
    eraOptions();
    render();
}

void Qv_SO_T01_SAR::eraOptions() {
    // The era cells stay text cells; their names come from the card.
}

// The order matters: the formula kind first, since the calculation in GET_KAN runs on it, then the
// card's facts, then the memos. rowHeights measures the memos in sheet_, so it must follow
// LoadMemos, and the window is shown once all of this stands.
void Qv_SO_T01_SAR::Disp(bool bSogakuOnly) {
    SetFormulaKind(bSogakuOnly);
    GET_KAN();
    capture();
    LoadMemos(sheet_);
    render();
    rowHeights();
    Show(true);
}

// --- values --------------------------------------------------------------------------------------

void Qv_SO_T01_SAR::capture() {
    // While render is part way through, the grid still holds old text in the cells not yet
    // written; capturing then would put that text back over the new values in sheet_.
    if (rendering_) return;
    forms::Grid& g = vaSpread1[0];
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            const int t = CellType(col, row);
            // Labels and buttons carry no input, so sheet_ stays the source of their text.
            if (t == kLabel || t == kButton) continue;
            sheet_.at(col, row) = g.GetText(col, row);
        }
    sheet_.remark = ImText1[2].text();
    // A stored choice the list no longer offers is kept as the list holds it.
    sheet_.digits = Combo2[0].text();
    sheet_.unit = Combo2[1].text();
    // -1 stands for no option chosen, and render turns it back into three unselected buttons.
    sheet_.option = -1;
    for (int i = 0; i < 3; ++i)
        if (Option1[i].value()) sheet_.option = i;
    sheet_.check = Check1[0].value();
}

void Qv_SO_T01_SAR::render() {
    // Set before the first write and cleared after the last, so the handlers return at once and
    // capture does nothing in between.
    rendering_ = true;
    forms::Grid& g = vaSpread1[0];
    const int k = sheet_.rateDecimals();
    // These are the rows for which valueDecimals returns k; the two lists must stay the same.
    for (int row : {28, 29, 30, 31, 33, 42, 44})
        g.setCellProp(3, row, forms::CellProp::FloatDecimalPlaces, static_cast<long>(k));
    for (int row = 1; row <= kRows; ++row)
        for (int col = 1; col <= kCols; ++col) {
            const int t = CellType(col, row);
            if (t == kButton) continue;
            // Only cells whose text differs are written, so an unchanged cell is not touched by
            // the many renders.
            if (g.GetText(col, row) != sheet_.at(col, row)) g.SetText(col, row, sheet_.at(col, row));
        }
    ImText1[2].setText(sheet_.remark);
    Combo2[0].setText(sheet_.digits);
    Combo2[1].setText(sheet_.unit);
    for (int i = 0; i < 3; ++i) Option1[i].setValue(sheet_.option == i);
    Check1[0].setValue(sheet_.check ? 1 : 0);
    // Locks depend on the selections in column 2, so they are reapplied on each render, still
    // under the flag.
    applyRowStates();
    rendering_ = false;
}

void Qv_SO_T01_SAR::applyRowStates() {
    forms::Grid& g = vaSpread1[0];
    // Computed value cells are locked; a selection of "手入力" opens its row for typing.
    auto state = [&](int row, bool manual) {
        g.setCellProp(3, row, forms::CellProp::Lock, manual ? 0L : 1L);
        g.setCellProp(3, row, forms::CellProp::BackColor, manual ? 0xC0FFFFL : 0xFFFFFFL);
        g.setCellProp(3, row, forms::CellProp::ForeColor, manual ? 0x000000L : 0xFF0000L);
    };
    state(18, sheet_.at(2, 18) == "手入力");
    state(33, sheet_.at(2, 33) == "手入力");
    // rowB asks the sheet which row this is, so it must not be replaced by a fixed number.
    state(sheet_.rowB(), sheet_.at(2, sheet_.rowB()) == "手入力");
    // These rows have no manual entry: they stay locked whatever column 2 says. Rows 18, 33 and
    // rowB are left out because the calls above decide them.
    for (int row : {19, 20, 21, 27, 28, 29, 30, 31, 34, 36, 37, 38, 39, 40, 45, 46, 47, 48, 49}) {
        g.setCellProp(3, row, forms::CellProp::Lock, 1L);
        g.setCellProp(3, row, forms::CellProp::ForeColor, 0xFF0000L);
    }
    g.setCellProp(6, 17, forms::CellProp::Lock, 1L);
}

void Qv_SO_T01_SAR::rowHeights() {
    forms::Grid& g = vaSpread1[0];
    for (int row = 1; row <= kRows; ++row) {
        const std::string& memo = sheet_.at(8, row);
        int lines = 1;
        for (char c : memo)
            if (c == '\n') ++lines;
        // Each line of a memo adds 12.6, with 18.75 as the least height of row 39. A memo with two
        // line breaks counts as three lines and gives 37.8; an empty one in row 39 gives 18.75,
        // and two lines there give 25.2.
        const double least = row == 39 ? 18.75 : 12.6;
        g.setRowHeight(row, std::max(least, 12.6 * lines));
    }
}

const Sheet& Qv_SO_T01_SAR::sheet() {
    // Callers get the entries as they stand in the controls now, not as of the last event. The
    // reference is to the live sheet_, which later edits change.
    capture();
    return sheet_;
}

void Qv_SO_T01_SAR::cellChanged(int col, int row) {
    if (rendering_ || isLoading()) return;
    capture();
    // Memos take no part in the figures: a change there only resizes the rows.
    if (col == 8) {
        rowHeights();
        return;
    }
    // CellChanged both reacts to the edit in sheet_ and tells whether the figures have to be
    // worked out again.
    if (CellChanged(sheet_, col, row)) recompute();
}

// For callers that have not touched sheet_ since the last capture; those that have must call
// recompute, because a capture here would replace their changes with the old grid text.
void Qv_SO_T01_SAR::CalcSheet() {
    capture();
    recompute();
}

void Qv_SO_T01_SAR::recompute() {
    // The full name is required: inside the class, plain CalcSheet would find the member, which
    // calls this method.
    cases::allocation::CalcSheet(sheet_, EraTableLookup(eras_));
    render();
}

int Qv_SO_T01_SAR::ZpfGetJireiKubunNo() const { return owner_ ? cases::allocation::ZpfGetJireiKubunNo(owner_->name()) : 0; }

void Qv_SO_T01_SAR::ClearData() {
    capture();
    ClearSheet(sheet_);
    // The saved default conditions go on top of the emptied sheet. Nothing is calculated here;
    // ClearCommand gets its calculation from the GET_KAN that follows.
    LoadCalcConditions(sheet_);
    render();
    vaSpread1[0].setActiveCell(3, 1);
}

// Lists, as text, the eight card values that GET_KAN copies, so two states of the card can be
// compared with one !=. A box added to GET_KAN must be added here too, or a change in it would go
// unnoticed.
std::vector<std::string> Qv_SO_T01_SAR::cardFacts() const {
    const int kind = ownerKind(owner_);
    if (kind == 0) return {};
    forms::Form& card = *owner_;
    const SheetCardBoxes& b = kSheetBoxes[kind - 1];
    std::vector<std::string> out{cardText(card, b.buildEra), cardText(card, 8)};
    for (int box : {b.buildYear, b.buildMonth, 2, 3, 28, 10}) out.push_back(NumberText(cardNumber(card, box)));
    return out;
}

void Qv_SO_T01_SAR::TakeChangedCardFacts() {
    // While the card is unchanged, values typed over its facts in the sheet survive. If the card
    // gave month 4 and the user typed 5 here, the 5 stays; once any of the eight facts changes on
    // the card, GET_KAN takes them all again.
    if (cardFacts() != tookFromCard_) GET_KAN();
}

void Qv_SO_T01_SAR::GET_KAN() {
    const int kind = ownerKind(owner_);
    if (kind == 0) return;
    capture();
    // Recorded together with the copying, so that TakeChangedCardFacts next compares against
    // exactly what was taken.
    tookFromCard_ = cardFacts();
    forms::Form& card = *owner_;
    const SheetCardBoxes& b = kSheetBoxes[kind - 1];
    // Rows 16 and 17 hold era, year and month in columns 3 to 5; the day in column 6 is not taken
    // from the card.
    sheet_.at(3, 16) = cardText(card, b.buildEra);
    sheet_.setNumber(4, 16, cardNumber(card, b.buildYear));
    sheet_.setNumber(5, 16, cardNumber(card, b.buildMonth));
    sheet_.at(3, 17) = cardText(card, 8);
    sheet_.setNumber(4, 17, cardNumber(card, 2));
    sheet_.setNumber(5, 17, cardNumber(card, 3));
    sheet_.setNumber(3, 35, cardNumber(card, 28));
    sheet_.setNumber(3, 2, cardNumber(card, 10));
    recompute();
}

void Qv_SO_T01_SAR::PUT_KAN() {
    const int kind = ownerKind(owner_);
    if (kind == 0) return;
    capture();
    forms::Form& card = *owner_;
    const SheetCardBoxes& b = kSheetBoxes[kind - 1];
    // Each figure comes with a flag telling whether the sheet worked it out, which separates a
    // real 0 from no result.
    const SheetResult r = Results(sheet_);
    // One card box to be filled: the first four members come from the sheet, and the last two
    // record the box before it is written, for the message afterwards.
    struct Put {
        int box;
        double value;
        bool worked;
        const char* caption;
        const char* cardRule = nullptr;  // what the card works the box out of afterwards, if it does
        std::string was = {};
        bool held = false;
    };
    std::vector<Put> puts = {{8, r.building, r.buildingWorked, "建物"}};
    if (b.buildingUnit) puts.push_back({9, r.buildingUnit, r.buildingUnitWorked, "建物単価"});
    puts.push_back({6, r.land, r.landWorked, "土地"});
    puts.push_back({7, r.landUnit, r.landUnitWorked, "土地単価"});
    puts.push_back({b.unitCopy, r.landUnit, r.landUnitWorked, "★ 更地価格等補正", "土地単価の"});
    puts.push_back({b.other, r.other, r.otherWorked, "その他"});
    // The total has a cardRule because the card may add it up again in pricesSet and end with a
    // different figure from the sheet's.
    puts.push_back({5, r.total, r.totalWorked, "総額", "土地、建物、その他の合計の"});
    auto boxOf = [&](int i) { return dynamic_cast<forms::NumberBox*>(card.find("ImNumber1", i)); };
    {
        // The card's own reactions wait until every figure stands as the sheet gives it; then the
        // card works out the rest once.
        forms::Form::BlockEvents quiet(card);
        // The blocker lasts until the end of this inner block, so the card's reactions are on
        // again by the time pricesSet runs.
        for (Put& p : puts) {
            forms::NumberBox* box = boxOf(p.box);
            if (!box) continue;
            // The old text must be read before setValue, since the messages below quote it.
            p.was = box->text();
            // A blank or zero box counts as holding nothing, so filling it is not reported.
            p.held = !p.was.empty() && box->value() != 0;
            if (!p.worked) continue;  // no price of the sheet's: what the card holds stays
            box->takeTypedOver();
            box->setValue(p.value);
        }
    }
    if (auto* tc = dynamic_cast<cases::TransactionCard*>(owner_)) tc->pricesSet();
    // One message after the question: every figure the card held that is replaced, by what, and
    // every one kept because the sheet did not work it out.
    std::vector<std::string> said;
    if (std::none_of(puts.begin(), puts.end(), [](const Put& p) { return p.worked; }))
        said.push_back("配分法計算表で求めた金額がないため、事例カードには何も代入していません。");
    // The boxes are read again after pricesSet, so the messages report what finally stands on the
    // card.
    for (const Put& p : puts) {
        forms::NumberBox* box = boxOf(p.box);
        if (!box || !p.held) continue;
        const std::string now = box->text();
        if (now == p.was) {
            if (!p.worked)
                said.push_back(std::string(p.caption) + "は配分法計算表で求めていないため、入力された " + p.was +
                               " のままにしました。");
            continue;
        }
        // Tells the sheet's figure from the card's own. If the total held 100, the sheet gave 120
        // and the box now shows 120, the sheet is named; if the card made it 130, the message
        // names the sum instead.
        const bool sheets = p.worked && box->value() == p.value;
        said.push_back(forms::replacedTypedMessage(p.caption, p.was, sheets || !p.cardRule ? "配分法計算表の" : p.cardRule,
                                                   now.empty() ? "空欄" : now));
    }
    if (!said.empty()) {
        std::string text;
        for (const std::string& line : said) text += (text.empty() ? "" : "\r\n") + line;
        forms::MsgBox(text, forms::vbInformation);
    }
}

void Qv_SO_T01_SAR::GetCardPrices() {
    const int kind = ownerKind(owner_);
    if (kind == 0) return;
    if (forms::MsgBox("現在の事例から総額と単価を取得します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    capture();
    forms::Form& card = *owner_;
    const SheetCardBoxes& b = kSheetBoxes[kind - 1];
    // The order is land, land unit price, building, other, total, read from the same boxes that
    // PUT_KAN fills.
    TakeCardPrices(sheet_, {cardNumber(card, 6), cardNumber(card, 7), cardNumber(card, 8), cardNumber(card, b.other),
                            cardNumber(card, 5)});
    recompute();
}

// --- the store -----------------------------------------------------------------------------------

void Qv_SO_T01_SAR::DATA_PUT(const std::string& caseName, double caseNumber) {
    // The key is kept even when the owner is of no known kind, because the print header and the
    // text records use it later.
    caseName_ = caseName;
    caseNumber_ = caseNumber;
    const int kind = ownerKind(owner_);
    capture();
    if (kind == 0) return;
    cases::allocation::DATA_PUT(sheet_, AllocationDatabasePath(kind), {caseName, caseNumber}, ZpfGetJireiKubunNo());
}

void Qv_SO_T01_SAR::DATA_GET(bool forceGeneral, const std::string& path) {
    const int kind = ownerKind(owner_);
    if (kind == 0) return;
    // The current case of the owner's kind supplies the key, which is also remembered for later
    // saves and prints.
    const cases::CaseKey& key = kind == 1   ? cases::caseState().CurrentCaseT01
                                : kind == 2 ? cases::caseState().CurrentCaseT02
                                            : cases::caseState().CurrentCaseT03;
    caseName_ = key.name;
    caseNumber_ = key.number;
    capture();
    const std::string file = path.empty() ? AllocationDatabasePath(kind) : path;
    // forceGeneral passes 11 in place of the number derived from the owner's name. The controls
    // are refreshed only when a record was read.
    if (cases::allocation::DATA_GET(sheet_, file, {key.name, key.number}, forceGeneral ? 11 : ZpfGetJireiKubunNo()))
        tookStoredSheet();
    // Marks the card's present facts as already taken, so the stored sheet is not overwritten by
    // them until the card changes.
    tookFromCard_ = cardFacts();
}

// Uses the key remembered by an earlier DATA_GET or DATA_PUT, so one of these must have run for
// the case first.
void Qv_SO_T01_SAR::DATA_GET_KAN(const std::string& path) {
    capture();
    if (cases::allocation::DATA_GET(sheet_, path, {caseName_, caseNumber_}, 0, true)) tookStoredSheet();
    tookFromCard_ = cardFacts();
}

void Qv_SO_T01_SAR::tookStoredSheet() {
    // render must come before capture: the other way round, the old contents of the controls would
    // replace the sheet just loaded.
    render();
    // The stored remark's lines of the figures are the sheet's to rewrite; the rest was typed.
    capture();
    RecogniseRemarkLines(sheet_);
}

bool Qv_SO_T01_SAR::SAVE_SO_DENTAKU_TXT(const std::string&, core::ClsTextFile& file) {
    capture();
    return cases::allocation::SAVE_SO_DENTAKU_TXT(sheet_, {caseName_, caseNumber_}, file);
}

// Writes the record as the database holds it, not as it is being edited. The work is done on a
// copy, so sheet_ and the screen keep their entries.
bool Qv_SO_T01_SAR::SaveStoredRecord(core::ClsTextFile& file) {
    capture();
    const int kind = ownerKind(owner_);
    cases::allocation::Sheet stored = sheet_;
    // The copy is brought to a blank sheet with the default conditions before reading, so current
    // edits cannot show through. With no known owner kind, that blank sheet is what gets written.
    ClearSheet(stored);
    stored.option = -1;
    LoadCalcConditions(stored);
    const cases::allocation::SheetKey key{caseName_, caseNumber_};
    if (kind != 0) cases::allocation::DATA_GET(stored, AllocationDatabasePath(kind), key, ZpfGetJireiKubunNo());
    return cases::allocation::SAVE_SO_DENTAKU_TXT(stored, key, file);
}

void Qv_SO_T01_SAR::LOAD_SO_DENTAKU_TXT(const std::string& szVer, core::ClsTextFile& file, bool bTextCell) {
    capture();
    cases::allocation::LOAD_SO_DENTAKU_TXT(sheet_, szVer, file, bTextCell);
    tookStoredSheet();
    // A sheet read from a record is its card's as it came: a save stores it so.
    tookFromCard_ = cardFacts();
}

void Qv_SO_T01_SAR::LOAD_OLD_DENTAKU_TXT(core::ClsTextFile& file) {
    capture();
    cases::allocation::LOAD_OLD_DENTAKU_TXT(sheet_, file);
    tookStoredSheet();
    tookFromCard_ = cardFacts();
}

// --- commands ------------------------------------------------------------------------------------

void Qv_SO_T01_SAR::PutToCard() {
    // The second button is the default, so pressing Enter straight away leaves the card as it is.
    if (forms::MsgBox("事例カードへ代入します。\r\nよろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    PUT_KAN();
    capture();
    SaveMemos(sheet_);
    Hide();
}

void Qv_SO_T01_SAR::CancelSheet() {
    capture();
    SaveMemos(sheet_);
    Hide();
}

void Qv_SO_T01_SAR::ClearCommand() {
    if (forms::MsgBox("クリアします。よろしいですか？", forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) !=
        forms::vbOK)
        return;
    // ClearData wipes the card's facts too, so GET_KAN has to follow to bring them back and
    // recalculate.
    ClearData();
    GET_KAN();
}

void Qv_SO_T01_SAR::PrintCommand() {
    // A PDF's file is asked for after the sheet's print check.
    output::ChooseCheckedPrintTarget("シートを印刷します。\r\nよろしいですか？", "配分法シート.pdf", [this](int mode) { PrintSheet(mode); });
}

void Qv_SO_T01_SAR::PrintSheet(int mode) {
    // The round trip takes in the latest typing and brings the grid, which is what gets printed,
    // into line with sheet_.
    capture();
    render();
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    // The stamp is 19 characters plus the terminator for a four-digit year, well within the 32
    // bytes.
    std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", std::localtime(&now));
    const std::string number = text::FixedDecimals(caseNumber_, 0);
    output::GridPrintOptions o;
    o.jobName = "配分法シート";
    o.header = "●" + caption() + "　" + caseName_ + "－" + number;
    o.headerRight = stamp;
    o.landscape = false;
    o.rowHeaders = false;
    o.colHeaders = true;
    o.scalePercent = 85;
    o.marginTop = 1000;
    o.marginBottom = 1000;
    o.marginLeft = 80;
    o.marginRight = 80;
    output::PrintGridSheet(vaSpread1[0], o, mode);
}

void Qv_SO_T01_SAR::SaveConditionsCommand() {
    if (forms::MsgBox("計算条件規定値として保存します。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    capture();
    SaveCalcConditions(sheet_);
}

void Qv_SO_T01_SAR::LoadConditionsCommand() {
    if (forms::MsgBox("計算条件規定値を読み込みます。\r\nよろしいですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    // Takes in unsaved typing first, as the render in recompute writes the whole sheet back.
    capture();
    LoadCalcConditions(sheet_);
    recompute();
}

void Qv_SO_T01_SAR::FillStructureList() {
    // The choice is remembered by name, not by index, because an edit of the master can move it to
    // another position.
    const std::string chosen = Combo1.ListIndex() >= 0 ? Combo1.List(Combo1.ListIndex()) : Combo1.text();
    Combo1.Clear();
    std::vector<std::string> names;
    try {
        // If the master cannot be read and this throws, names stays empty and the sheet opens with
        // an empty list instead of failing to load.
        names = MasterStructures(MasterFilePath());
    } catch (const std::exception&) {
    }
    for (const auto& n : names) Combo1.AddItem(n);
    Combo1.setListIndex(Combo1.findText(chosen));
}

void Qv_SO_T01_SAR::LoadMasterCommand() {
    const std::string path = MasterFilePath();
    const std::string structure = Combo1.ListIndex() >= 0 ? Combo1.List(Combo1.ListIndex()) : "";
    // With nothing selected the name is empty. The check comes before the question, so the user is
    // not asked about a structure the master lacks.
    if (!HasMasterStructure(path, structure)) return;
    if (forms::MsgBox("マスタを読み込みます。\r\nよろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    capture();
    CheckMasterFile(path);
    cases::allocation::LoadHaiMaster(sheet_, path, structure);
    recompute();
}

void Qv_SO_T01_SAR::EditMasterCommand() {
    // The editor lives only for this call and is unloaded before it goes out of scope. The list is
    // then refilled since structures may have changed; the figures in the sheet change only
    // through LoadMasterCommand.
    Qv_SO_T01_HAI editor;
    editor.Load();
    editor.Disp(owner_);
    KELMAR::UnloadQuietly(editor);
    FillStructureList();
}

std::string Qv_SO_T01_SAR::lastTemplateFolder() const {
    // Stays in the folder of the last template used since the form was loaded; before that, the
    // folder depends on the formula kind.
    if (!lastTemplate_.empty()) return mdlFileOperaiotn::GetFolderPart(lastTemplate_);
    return TemplateFolder(sheet_.formula);
}

void Qv_SO_T01_SAR::SaveTemplateCommand() {
    shell::FileDialogRequest r;
    r.kind = shell::FileDialogRequest::Kind::Save;
    r.owner = this;
    r.title = kTemplateTitle;
    r.startFolder = lastTemplateFolder();
    // The first save proposes an unused name in the folder; later ones propose the last template
    // again, where the overwrite prompt asks before replacing it.
    r.defaultName = lastTemplate_.empty() ? FirstFreeTemplateName(r.startFolder)
                                          : mdlFileOperaiotn::GetFileNamePart(lastTemplate_);
    r.filters = templateFilters();
    r.overwritePrompt = true;
    const std::string path = shell::chooseFile(r);
    if (path.empty()) return;
    lastTemplate_ = path;
    capture();
    SaveSheetTemplate(sheet_, path);
    forms::MsgBox("テンプレートを保存しました！", forms::vbInformation);
}

void Qv_SO_T01_SAR::LoadTemplateCommand() {
    shell::FileDialogRequest r;
    r.kind = shell::FileDialogRequest::Kind::Open;
    r.owner = this;
    r.title = kTemplateTitle;
    r.startFolder = lastTemplateFolder();
    r.filters = templateFilters();
    r.fileMustExist = true;
    const std::string path = shell::chooseFile(r);
    if (path.empty()) return;
    lastTemplate_ = path;
    capture();
    LoadSheetTemplate(sheet_, path);
    // A template brings in inputs, so the figures are worked out again from them.
    recompute();
}

void Qv_SO_T01_SAR::MoveNextCell() {
    forms::Grid& g = vaSpread1[0];
    const int col = g.ActiveCol(), row = g.ActiveRow();
    // A selection just made in column 2 must be in sheet_ before the two tests for manual entry
    // below.
    capture();
    const bool manual18 = sheet_.at(2, 18) == "手入力";
    const bool manual33 = sheet_.at(2, 33) == "手入力";
    // Column 0 means no rule matched and the cursor stays. In the chains below the first match
    // wins, so narrow cases must stand before the wide ranges.
    int nc = 0, nr = 0;
    // From the selection columns, Enter jumps over computed rows. On row 18 it goes to the value
    // cell of that row if it is manual, otherwise straight to row 22.
    if (col == 1 || col == 2) {
        if (row == 2 || row == 10) nc = 3, nr = row + 1;
        else if (row == 16) nc = 6, nr = 16;
        else if (row == 17) nc = 2, nr = 18;
        else if (row == 18) nc = 3, nr = manual18 ? 18 : 22;
        else if (row >= 19 && row <= 21) nc = 3, nr = 22;
        else if (row >= 26 && row <= 31) nc = 3, nr = 32;
        else if (row == 32) nc = 2, nr = 33;
        else if (row == 33) nc = manual33 ? 3 : 2, nr = manual33 ? 33 : 39;
        else if (row >= 34 && row <= 38) nc = 2, nr = 39;
        else if (row == 39 || row == 40) nc = 3, nr = 41;
        else if (row == 41) nc = 2, nr = 42;
        else if (row < 45) nc = 3, nr = row;
    } else if (col == 3) {
        // From the value column the last rule simply goes one row down: row 4 leads to row 5. Row
        // 44 and those below match nothing and stay.
        if (row == 1) nc = 3, nr = 3;
        else if (row == 6) nc = 1, nr = 7;
        else if (row >= 9 && row <= 11) nc = 3, nr = 12;
        else if (row == 15) nc = 6, nr = 16;
        else if (row >= 16 && row <= 21) nc = 3, nr = 22;
        else if (row >= 26 && row <= 31) nc = 3, nr = 32;
        else if (row == 32 || row == 41 || row == 43) nc = 2, nr = row + 1;
        else if (row >= 33 && row <= 38) nc = 2, nr = 39;
        else if (row < 44) nc = 3, nr = row + 1;
    } else if (col >= 4 && col <= 6) {
        // After the building date the contract date row is passed over and the cursor goes to the
        // selection in row 18.
        if (row == 16) nc = 2, nr = 18;
        else nc = 3, nr = row + 1;
    } else if (col == 8) {
        if (row < kRows) nc = 8, nr = row + 1;
    }
    if (nc == 0) return;
    // Rows the formula hides are passed over.
    while (nr <= kRows && g.rowHidden(nr)) ++nr;
    // The search for a visible row keeps the column. From column 2 of row 39 the target is row 41;
    // with 41 and 42 hidden it would be row 43. If no visible row is left, the cursor stays.
    if (nr > kRows) return;
    g.setActiveCell(nc, nr);
}

