/*
 * Shared machinery for the screens that print case cards: it builds the two-tab layout, fills the
 * land grid and the case grid, keeps the options in the ini file and runs the printing. What
 * differs between screens arrives as a CardTable and as callbacks, so the code here decides order,
 * marks, page parity and output files while the screen draws the cards. Marks live in the grids as
 * the text "1" or "0", and a run reads them from there. A run goes over its marked cards twice,
 * first as a rehearsal without output that may end in a stop, then for real, so anything the loops
 * change must be reset or guarded by Rehearsing(). The print mode is 0 for the printer, 1 for the
 * preview and 2 for PDF, and it must be set before the run starts.
 */
#include "print/cases/card_screen_parts.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <optional>

#include "caselist/adopted_slots.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_rehearsal.h"
#include "output/print_v7_text.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/shell/files.h"
#include "platform/text/decimal_text.h"
#include "print/cases/listed_lands.h"
#include "print/checks/page_checks.h"
#include "print/mark_columns.h"
#include "print/tool_commands.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace print {

using namespace card_cols;

namespace {

constexpr forms::Color kCardPartsGrey = forms::rgb(224, 224, 224);

// Text of a number without decimals, so a case number held as the double 12.0 shows as "12". The
// case grid's number column is written this way and read back as a number when the case is
// printed.
std::string cardPartsWhole(double v) {
    return text::FixedDecimals(v, 0);
}

// A check cell counts as marked on the exact text "1", so an empty cell is the same as "0".
bool cardMarked(const forms::Grid& g, int col, int row) { return g.GetText(col, row) == "1"; }

bool cardLocked(const forms::Grid& g, int col, int row) { return g.cellLong(col, row, forms::CellProp::Lock) != 0; }

// The marked cells of columns first … last, with the progress line set up; none beeps and asks for a
// mark.
int cardMarksToPrint(const CardControls& c, const CardTable& t, const forms::Grid& g, int first, int last) {
    // The caption is set before counting and cleared again when nothing is marked, so a refused
    // run leaves no "preparing" text behind. A return of 0 means the user has already been told,
    // and the callers stop without a further message.
    c.Text1.setCaption("ただ今、印刷準備中・・・");
    c.CSMeter1.setValue(0);
    int total = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int col = first; col <= last; ++col)
            if (cardMarked(g, col, r)) ++total;
    if (total == 0) {
        forms::Beep();
        c.Text1.setCaption("");
        forms::MsgBox("印刷したい様式に印をつけて下さい。", t.noMarkIcon);
    }
    return total;
}

// Returns false so that a run can tell the user and give up in one return statement.
bool cardRefuseOpenFile(const std::string& path) {
    forms::MsgBox(path + "が開いています！閉じて再度実行してください。", forms::vbInformation);
    return false;
}

// A run that failed: the job it opened is given up, the reason said.
bool cardRunFailed(const CardControls& c, int printMode, const std::exception& e) {
    // A job exists only once a page has been opened, so the failure may have come before there was
    // anything to end. An error raised while ending the job is swallowed, because the user should
    // see the reason for the first failure and not the one that followed from it.
    if (MduPrint_V7::ReportControlLoaded()) {
        try {
            MduPrint_V7::EndPrintJob(printMode, 1, 1);
        } catch (const std::exception&) {
        }
    }
    c.Text1.setCaption("");
    forms::MsgBox("印刷できませんでした。\n" + forms::errorWords(e), forms::vbExclamation);
    return false;
}

// The meter is filled by hand because it advances per printed card while its range is the number
// of marks. With 5 marks of which 2 lie in columns that print no card, the loop leaves it at 3 of
// 5.
void cardRunFinished(const CardControls& c, int mode) {
    c.Text1.setCaption("");
    c.Text1.setCaption(MduPrint_V7::FinishedRunText(mode));
    c.CSMeter1.setValue(c.CSMeter1.max());  // finished: the meter is full, also where a column printed nothing
}

// The print check of a card run, before anything goes out: the run's cards made once without output
// (`cards`), what the sheets found on the way (a case gone from its master) and what their pages would
// print blank or too narrow to read put on the list, with このまま出力 and 中止. False: stopped.
bool cardCheckBeforeOutput(const CardControls& c, const std::function<void()>& cards) {
    // Findings are gathered in a list shared with the card routines, so a fresh check run is
    // started before the rehearsal adds to it.
    SO_KEISAN::StartCheckRun();
    auto& list = SO_KEISAN::CheckMessages();
    {
        // The rehearsal object lives just for this block. Its findings are read while it still
        // exists, and it is gone before the user is asked and before the real run, which must not
        // count as rehearsing.
        MduPrint_V7::Rehearsal rehearsal;
        try {
            cards();
        } catch (const std::exception&) {
            // The run for real says why.
        }
        for (const auto& f : MduPrint_V7::RehearsalFindings(rehearsal, c.form.caption())) list.AddMessage(f.key, f.message);
    }
    c.Text1.setCaption("");
    c.CSMeter1.setValue(0);
    // The question comes after the caption and the meter are reset, since the rehearsal moved both
    // and the real run starts them again from zero.
    const bool goOn = list.ConfirmBeforeOutput(c.form.name());
    // The run for real names what it meets again; what the user went on with is not put again after it.
    SO_KEISAN::StartCheckRun();
    return goOn;
}

// Shows what the real run itself put on the list. When there is nothing to show, a list window
// that is still loaded is unloaded instead of staying behind hidden.
void cardShowFindings(const CardControls& c) {
    auto& list = SO_KEISAN::CheckMessages();
    if (!list.ShowFindings(c.form.name()) && list.isLoaded()) list.Unload();
}

// Wraps a control for the rows whose items are collected in a vector, where the length of the row
// is not known in advance.
forms::LayoutItem cardPartsItem(forms::Control& c) {
    forms::LayoutItem item;
    item.control = &c;
    return item;
}

}  // namespace

// Creates the controls, places them and connects their events; it fills no rows, which is left to
// the load callbacks. Array elements must be added before they are placed or given a parent, so
// the order of the blocks matters: the panels come first, then their contents, then the rows of
// the form itself.
void BuildCardScreen(const CardScreenControls& c, const std::vector<CardColumn>& columns,
                     const std::vector<const char*>& legend, int lastColumn, const CardLook& look,
                     const CardScreenEvents& on) {
    auto& f = c.form;
    f.setMdiChild(true);
    f.setWindowState(2);
    f.setSize(15000, 10500);
    // Panel 0 of this array carries the two tab buttons. It is placed beside the title line near
    // the end, when the form's own rows are laid out.
    auto& top = c.SSPanel2.add(0);
    c.ImText2.add(0).setLocked(true);
    c.ImText2[0].setMultiLine(true);
    c.ImText2[0].setSize(9000, 560);
    c.ImText2[0].setParent(&c.Picture3);
    f.row({&c.ImText2[0], forms::stretch()}, &c.Picture3);
    const char* tabs[] = {"標準地ごと一覧", "事例ごと一覧"};
    for (int i = 0; i < 2; ++i) {
        auto& b = c.SSCommand1.add(i);
        b.setCaption(tabs[i]);
        b.setSize(2000, 420);
        b.setParent(&top);
    }
    c.SSCommand1.onClick(on.selectTab);
    f.row({forms::stretch(), &c.SSCommand1[0], &c.SSCommand1[1]}, &top);

    for (int i = 0; i < 2; ++i) c.SSPanel1.add(i);
    auto& p0 = c.SSPanel1[0];
    auto& p1 = c.SSPanel1[1];

    // The land grid.
    auto& g = c.vaSpread1;
    g.setParent(&p0);
    g.setMaxCols(lastColumn);
    g.setMaxRows(0);
    g.setDisplayRowHeaders(false);
    // The columns up to the class column stay in view while the card columns scroll, so a mark can
    // still be matched to its land.
    g.setColsFrozen(kColClass);
    const char* heads[] = {"", "印", "印", "整理番号", "標　準　地　番　号", "区分", "評価"};
    for (int col = 1; col <= kColClass; ++col) g.SetText(col, 0, heads[col]);
    // Card headings come from the screen's column list by column number. The list need not be in
    // grid order, and a card column that is missing from it keeps an empty heading.
    for (const auto& col : columns) g.SetText(col.col, 0, col.head);
    g.setColWidth(kColOn, 3.5);
    g.setColWidth(kColOff, 3.5);
    g.setColWidth(kColSeq, 6);
    g.setColWidth(kColNumber, 16);
    g.setColWidth(kColKind, 7);
    g.setColWidth(kColClass, 4);
    for (int col = kColFirstCard; col <= lastColumn; ++col) g.setColWidth(col, 7);
    g.setRowHeight(0, 26);
    // The callback is copied into the handler, because the event bundle is a parameter and may be
    // gone by the time a click arrives.
    g.onButtonClicked = [landClick = on.landClick](int col, int row, bool) { landClick(col, row); };
    // Locked cells raise no button event: their refusals come from the plain click.
    g.onCellClick = [&g, on](int col, int row) {
        if (col >= kColFirstCard && row >= 1 && row <= g.MaxRows() && on.locked(col, row)) on.landClick(col, row);
    };

    const char* landButtons[] = {"", "", "全On", "全Off", "", "列選択On", "列選択OFF"};
    // Numbers 2, 3, 5 and 6 belong to the land tab and 0, 1 and 4 to the case tab. Both sets share
    // one control array and one click handler, so PressCardButton tells them apart by these
    // indexes.
    for (int i : {2, 3, 5, 6}) {
        c.CSCmdBtn1.add(i).setCaption(landButtons[i]);
        c.CSCmdBtn1[i].setSize(1300, 380);
        c.CSCmdBtn1[i].setParent(&p0);
    }
    c.CSCmdBtn1[5].setToolTip("現在選択されている列をONします");
    c.CSCmdBtn1[6].setToolTip("現在選択されている列をOFFします");
    // The legend of the sheets.
    for (std::size_t i = 0; i < legend.size(); ++i) {
        auto& l = c.Label1.add(2 + static_cast<int>(i));
        l.setCaption(legend[i]);
        l.setParent(&p0);
        l.setSize(look.legendWidth, 300);
    }
    c.SSCheck10.setCaption("提出様式（一地点ごとに両面印刷）");
    c.SSCheck10.setParent(&c.Picture2);
    c.SSCheck10.setSize(3600, 380);
    auto& binding = c.Frame1();
    // Captures the two controls and not the parameter c, which does not outlive this function. The
    // binding direction matters for duplex output alone, so its frame follows the check box.
    c.SSCheck10.onClick = [&binding, &box = c.SSCheck10] { binding.setVisible(box.checked()); };
    binding.setCaption("とじ方向");
    binding.setParent(&c.Picture2);
    c.Option1.add(0).setCaption(look.bindings[0]);
    c.Option1.add(1).setCaption(look.bindings[1]);
    for (int i = 0; i < 2; ++i) c.Option1[i].setParent(&binding);
    c.Option1[0].setValue(true);
    f.row({&c.Option1[0], &c.Option1[1]}, &binding);
    c.Frame2.setCaption("PDFの画像圧縮の品質レベル");
    c.Frame2.setParent(&c.Picture2);
    c.quality.add(0).setFormat("0");
    // The accepted range matches the clamp in LoadCardOptions; if one changes, the other has to
    // follow.
    c.quality[0].setRange(0, 4);
    c.quality[0].setValue(2.0);
    c.quality[0].setParent(&c.Frame2);
    f.row({&c.quality[0], "（0:高～4:低）"}, &c.Frame2);

    f.row({forms::stretch(), &c.CSCmdBtn1[2], &c.CSCmdBtn1[3], &c.CSCmdBtn1[5], &c.CSCmdBtn1[6]}, &p0);
    f.row(std::vector<forms::LayoutItem>{forms::grow(g)}, &p0, true);
    // Legend labels go three to a row, and the last row takes what is left: five legends give a
    // row of three and a row of two. The trailing stretch keeps a short row at the left.
    std::vector<forms::LayoutItem> legendRow;
    for (std::size_t i = 0; i < legend.size(); ++i) {
        legendRow.push_back(cardPartsItem(c.Label1[2 + static_cast<int>(i)]));
        if (legendRow.size() == 3 || i + 1 == legend.size()) {
            legendRow.push_back(forms::stretch());
            f.row(legendRow, &p0);
            legendRow.clear();
        }
    }
    f.row({&c.SSCheck10, &binding, &c.Frame2, forms::stretch()}, &c.Picture2);

    // The case grid.
    c.Label1.add(0).setCaption("事例種類：");
    c.Label1.add(1).setCaption("事例種類を選択して、[呼出]ボタンを押してください。");
    c.Combo1.setStyle(2);
    c.Combo1.setSize(5200, 380);
    // On screens with this look the PDF image quality is offered for kinds whose caption begins
    // with 取引事例, for 賃貸, and while nothing is chosen. The rfind call with position 0 is a test for
    // a prefix. Screens without it leave the frame visible for every kind.
    if (look.qualityByKind)
        c.Combo1.onClick = [&combo = c.Combo1, &frame = c.Frame2] {
            const std::string k = combo.text();
            frame.setVisible(k.empty() || k.rfind("取引事例", 0) == 0 || k == "賃貸");
        };
    for (forms::Control* x : std::initializer_list<forms::Control*>{&c.Label1[0], &c.Label1[1], &c.Combo1}) x->setParent(&p1);
    const char* caseButtons[] = {"全Off", "全On", "", "", "呼出"};
    for (int i : {0, 1, 4}) {
        c.CSCmdBtn1.add(i).setCaption(caseButtons[i]);
        c.CSCmdBtn1[i].setSize(1300, 380);
        c.CSCmdBtn1[i].setParent(&p1);
    }
    auto& h = c.vaSpread2;
    h.setParent(&p1);
    h.setMaxCols(kCaseLast);
    h.setMaxRows(0);
    h.setDisplayRowHeaders(false);
    for (int col = 1; col <= kCaseLast; ++col)
        if (look.caseHeads[col]) h.SetText(col, 0, look.caseHeads[col]);
    h.setColWidth(1, 3.5);
    h.setColWidth(2, 3.5);
    h.setColWidth(kCaseLands, 30);
    // The last case column is hidden but still counts in MaxCols, which is why loops over the mark
    // columns ask colHidden before writing.
    h.setColHiddenAt(kCaseLast, true);
    h.onButtonClicked = [caseClick = on.caseClick](int col, int row, bool) { caseClick(col, row); };
    f.row({&c.Label1[0], &c.Combo1, &c.CSCmdBtn1[4], &c.Label1[1], forms::stretch(), &c.CSCmdBtn1[1], &c.CSCmdBtn1[0]},
          &p1);
    f.row(std::vector<forms::LayoutItem>{forms::grow(h)}, &p1, true);
    c.CSCmdBtn1.onClick(on.button);

    c.Text1.setParent(&c.Picture1);
    c.CSMeter1.setParent(&c.Picture1);
    c.Text1.setSize(9000, 300);
    f.row({&c.Text1, forms::stretch(), &c.CSMeter1}, &c.Picture1);

    auto& tb = c.SSActiveToolBars1;
    // The column's label serves as both the tool's id part and its caption. RunCardCommand
    // rebuilds the ids from the same labels, so a changed label stays in step as long as both take
    // it from the column list.
    std::vector<ColumnTool> columnTools;
    for (const auto& col : columns) columnTools.push_back({col.label, col.label});
    AddPrintToolBar(tb,
                    {{"ID_戻る", "戻る"},
                     {"ID_用紙設定", "印刷設定"},
                     {"ID_印刷開始", "印刷開始"},
                     {"ID_PDF出力", "PDF出力"},
                     {"ID_プレビュー", "プレビュー"}},
                    columnTools);
    // An exception from a command is shown here and goes no further, so it does not escape into
    // the toolbar's event code.
    tb.onCommand = [command = on.command](const std::string& id) {
        try {
            command(id);
        } catch (const std::exception& e) {
            forms::showEventError(e);
        }
    };

    f.row({&c.SSActiveToolBars1});
    f.row({&c.Picture3, forms::stretch(), &top});
    // One row for both tabs: the hidden panel gives the shown one all the spare height.
    f.row(std::vector<forms::LayoutItem>{forms::grow(c.SSPanel1[0]), forms::grow(c.SSPanel1[1])}, nullptr, true);
    f.row({&c.Picture2});
    f.row({&c.Picture1});
}

// The kind is found by exact comparison with the combo text. Null means the caption is not in the
// table, and callers must test for it; the pointer refers into the table and lives as long as the
// table does.
const CardKind* CardKindOf(const CardTable& t, const std::string& caption) {
    for (const auto& k : t.kinds)
        if (caption == k.kind) return &k;
    return nullptr;
}

void WireCardScreen(forms::Form& f, bool& activatedOnce, std::function<void()> load, std::function<void()> lands,
                    std::function<void()> unload) {
    // Loading and filling are split: load runs with the form's load event, while the lands wait
    // for the first activation. The flag is held by reference, so it must live as long as the form
    // does.
    f.onLoad = [&f, load = std::move(load)] {
        frmMsgList::ForgetFindings(f.name());
        load();
    };
    f.onActivate = [&activatedOnce, lands = std::move(lands)] {
        // Coming back from another window activates the form again. Without this test the land
        // grid would be rebuilt and the user's marks lost.
        if (activatedOnce) return;
        activatedOnce = true;
        lands();
    };
    f.onUnload = std::move(unload);
}

bool CardSlotKey(const std::string& page, const std::string& land, int text, int number, std::string& name,
                 double& caseNumber, int* method) {
    // Both outputs are reset first, so a caller never sees the key of an earlier slot. The return
    // value says whether the land has a row on the page, not whether the slot is filled: true with
    // an empty name means the page exists but adopts no case there.
    name.clear();
    caseNumber = 0;
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!QvGlobal::FileExists(path)) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    bool found = false;
    try {
        // The calculation method column is named in the query only when the caller asks for it, so
        // pages whose table has no such column can be read with a null method.
        auto head = db.openRecordset(std::string("SELECT 標準地番号") + (method ? ", 算定方法" : "") +
                                         " FROM 主テーブル WHERE 標準地番号 = ?",
                                     {land});
        if (!head.Eof()) {
            found = true;
            if (method) *method = text::wholeNumber<int>(KELMAR::NullToZero(head["算定方法"].value()).toDouble()).value_or(0);
            // Slot values are stored one per row, texts and numbers in separate tables, keyed by
            // land, page and value number. A missing row leaves the reset value in place. The name
            // and the number are looked up independently of each other.
            auto t = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                      {land, double(text)});
            if (!t.Eof()) name = KELMAR::NullToText(t["値"].value()).toText();
            auto n = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                      {land, double(number)});
            if (!n.Eof()) caseNumber = KELMAR::NullToZero(n["値"].value()).toDouble();
        }
    } catch (const std::exception&) {
        // After a failed read the answer is false even if the name was already filled, so callers
        // must go by the return value.
        found = false;
    }
    KELMAR::CloseDatabase(db);
    return found;
}

int CardCaseDivision(const std::string& path, const std::string& name, double number) {
    // Three outcomes are kept apart: -1 when the file cannot be opened, the query fails or the
    // case is not in the master, 0 when the case exists with an empty or unusable division, and
    // otherwise the stored division.
    if (!QvGlobal::FileExists(path)) return -1;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return -1;
    int division = -1;
    try {
        auto rs = db.openRecordset("SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
        if (!rs.Eof()) division = text::wholeNumber<int>(KELMAR::NullToZero(rs["土地区分"].value()).toDouble()).value_or(0);
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    return division;
}

void LoadCardOptions(const CardControls& c, const CardTable& t) {
    const std::string q = KELMAR::ReadKelmarIni(t.section, "imNumber2(0)");
    // A missing entry gives the default 2, and a stored value outside the range is pulled back in,
    // so "7" becomes 4 and "-1" becomes 0.
    c.quality.setValue(q.empty() ? 2.0 : std::clamp(QvGlobal::LeadingNumber(q), 0.0, 4.0));
    c.SSCheck10.setChecked(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni(t.section, "SSCheck10")) != 0);
    c.binding.setVisible(c.SSCheck10.checked());
    // Anything but "1", a missing entry included, selects the first binding direction, so exactly
    // one option is switched on.
    c.Option1[KELMAR::ReadKelmarIni(t.section, "Option1") == "1" ? 1 : 0].setValue(true);
}

void SaveCardOptions(const CardControls& c, const CardTable& t) {
    // The quality is stored without decimals. The check box is stored as "-1" or "0", and the
    // reader accepts any value other than zero as checked.
    KELMAR::WriteKelmarIni(t.section, "imNumber2(0)", cardPartsWhole(c.quality.value()));
    KELMAR::WriteKelmarIni(t.section, "SSCheck10", c.SSCheck10.checked() ? "-1" : "0");
    KELMAR::WriteKelmarIni(t.section, "Option1", c.Option1[1].value() ? "1" : "0");
}

void SelectCardTab(forms::ControlArray<forms::Panel>& SSPanel1, forms::ControlArray<forms::Button>& SSCommand1, int index,
                   forms::Color colour) {
    constexpr forms::Color white = 0xFFFFFF, black = 0;
    // Both panels share one row of the form, so exactly one may be visible for an index of 0 or 1;
    // the shown one then takes the whole height.
    for (int i = 0; i < 2; ++i) {
        SSPanel1[i].setVisible(i == index);
        SSCommand1[i].setForeColor(i == index ? white : black);
        SSCommand1[i].setBackColor(i == index ? colour : white);
    }
}

// ---------------------------------------------------------------------------------------------
// The land grid

void LoadCardLands(const CardControls& c, const CardTable& t,
                   const std::function<void(const std::vector<std::string>& numbers)>& lock) {
    auto& g = c.vaSpread1;
    // The grid is emptied before the lands are read, so a failed read leaves no rows of an earlier
    // list that could still be marked and printed.
    g.setMaxRows(0);
    const auto read = ReadListedLands(t.kindMin, t.kindMax);
    if (!read) return;
    const std::vector<ListedLand>& lands = *read;
    if (lands.empty()) {
        g.setActiveCell(1, 1);
        return;
    }
    const int n = static_cast<int>(lands.size());
    g.setMaxRows(n);
    for (int y = 1; y <= n; ++y) {
        const ListedLand& l = lands[static_cast<std::size_t>(y - 1)];
        g.SetText(kColSeq, y, cardPartsWhole(l.seq));
        g.SetText(kColNumber, y, l.number);
        g.SetText(kColKind, y, SOU_SOUZO::LandKindShortWord(l.kind));
        g.SetText(kColClass, y, !t.showsClass ? "" : l.leasehold == 1 ? "Ａ" : l.leasehold == 2 ? "Ｉ" : "");
        g.setCellProp(kColOn, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        g.setCellProp(kColOn, y, forms::CellProp::ButtonText, std::string("On"));
        g.setCellProp(kColOff, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        g.setCellProp(kColOff, y, forms::CellProp::ButtonText, std::string("Off"));
        // The describing columns are locked because a run takes the land's number from the grid
        // text and uses it as the key for its cards.
        for (int col = kColSeq; col <= kColClass; ++col) g.setCellProp(col, y, forms::CellProp::Lock, 1L);
        for (int col = kColFirstCard; col <= t.lastColumn; ++col) {
            g.setCellProp(col, y, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            g.setCellProp(col, y, forms::CellProp::CheckCenter, 1L);
            g.SetText(col, y, "0");
        }
    }
    std::vector<std::string> numbers;
    for (const ListedLand& l : lands) numbers.push_back(l.number);
    // Called when every row exists and has its check cells, since the callback locks individual
    // cells among them. The numbers are in row order: element 0 belongs to row 1.
    lock(numbers);
    g.setActiveCell(1, 1);
}

void ClickCardLand(const CardControls& c, const CardTable& t, int col, int row,
                   const std::function<void(int col, int row)>& markCell,
                   const std::function<void(int col, int row)>& refuse) {
    auto& g = c.vaSpread1;
    if (row < 1 || row > g.MaxRows()) return;
    // On goes through markCell, so the screen decides for each cell whether a mark applies. Off
    // needs no such decision and writes "0" directly.
    if (col == kColOn) {
        for (int x = kColFirstCard; x <= t.lastColumn; ++x) markCell(x, row);
        return;
    }
    if (col == kColOff) {
        for (int x = kColFirstCard; x <= t.lastColumn; ++x) g.SetText(x, row, "0");
        return;
    }
    if (col < kColFirstCard || col > t.lastColumn) return;
    // A click on a card cell is handed to the screen, which decides whether the mark may stand.
    // This is reached from the check cell's own event and, for locked cells, from the plain click.
    refuse(col, row);
}

void ClickCardCase(const CardControls& c, int col, int row) {
    auto& h = c.vaSpread2;
    if (row < 1 || row > h.MaxRows() || (col != 1 && col != 2)) return;
    // On writes "0" and not "1" into a locked cell, so switching a row on cannot mark a case whose
    // sheet is locked.
    for (int x = kCaseFirstMark; x <= h.MaxCols(); ++x)
        if (!h.colHidden(x)) h.SetText(x, row, col == 1 && !cardLocked(h, x, row) ? "1" : "0");
}

void PressCardButton(const CardControls& c, const CardTable& t, int index,
                     const std::function<void(int col, int row)>& markCell, const std::function<void()>& callCases) {
    auto& g = c.vaSpread1;
    auto& h = c.vaSpread2;
    const int rows = g.MaxRows();
    switch (index) {
    case 2:
        for (int y = 1; y <= rows; ++y)
            for (int x = kColFirstCard; x <= t.lastColumn; ++x) markCell(x, y);
        break;
    case 3:
        for (int y = 1; y <= rows; ++y)
            for (int x = kColFirstCard; x <= t.lastColumn; ++x) g.SetText(x, y, "0");
        break;
    case 5:
    // Both buttons act on the columns selected in the grid, limited to the card columns. The flag
    // tells on from off, and markCell applies the same conditions as a single mark.
    case 6: MarkSelectedColumns(g, kColFirstCard, t.lastColumn, index == 5, markCell); break;
    case 4: callCases(); break;
    case 0:
    case 1:
        for (int y = 1; y <= h.MaxRows(); ++y)
            for (int x = kCaseFirstMark; x <= h.MaxCols(); ++x) {
                if (h.colHidden(x)) continue;
                h.SetText(x, y, index == 1 && !cardLocked(h, x, y) ? "1" : "0");
            }
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// Commands

void PreviewCards(int& printMode, forms::Label& Text1, const std::function<bool()>& main) {
    // The mode is held for the duration of the run and then returns to 0, the printer, which is
    // its resting state. The finished text is cleared after a successful preview; a refused run
    // keeps whatever caption it left.
    printMode = 1;
    if (main()) Text1.setCaption("");
    printMode = 0;
}

void RunCardCommand(forms::Form& f, const std::string& id, const CardCommands& k) {
    if (f.isRunning()) {  // a run is under way: it finishes first
        forms::Beep();
        return;
    }
    // Nothing may touch the form after the unload, so the handler returns at once.
    if (id == "ID_戻る") {
        f.Unload();
        return;
    }
    // The shared print tools are tried first and report whether the id was theirs. The print
    // callback sets the mode to 0 itself, so it does not depend on what the last command left.
    if (RunPrintToolCommand(id, {f, k.again, [&k] {
                                     k.printMode = 0;
                                     k.main();
                                 }}))
        return;
    if (id == "ID_プレビュー") {
        k.preview();
        return;
    }
    if (id == "ID_PDF出力") {
        k.printMode = 2;
        // The file (the case tab) or the folder (the land tab) is asked for once the print check lets
        // the run go on.
        MduPrint_V7::OutputFileAfterCheck file([&] {
            // Runs in the middle of k.main(), after the check and before the first file is opened.
            // The land tab's choice is written into pdfKbn and pdfFolder, which is why the run
            // reads both again afterwards. On the case tab an empty path means the user cancelled
            // the dialog.
            if (k.tab != 1) return AskPdfFolder(f, k.pdfKbn, k.pdfFolder);
            const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(&f);
            MduPrint_V7::printGlobals().PdfOutputPath = path;
            return !path.empty();
        });
        // The object above must still be alive during this call, as it supplies the destination.
        k.main();
        k.printMode = 0;
        return;
    }
    // Ids are put together the way the toolbar made them: a column labelled X answers to
    // ID_X全てﾁｪｯｸOn and ID_X全てﾁｪｯｸOff. An id that matches no column is ignored.
    for (const auto& c : k.columns) {
        const std::string base = std::string("ID_") + c.label + "全てﾁｪｯｸ";
        if (id == base + "On") k.markColumn(c.col, true);
        else if (id == base + "Off") k.markColumn(c.col, false);
    }
}

bool CardRowHasMark(const CardControls& c, const CardTable& t, int row) {
    for (int col = kColFirstCard; col <= t.lastColumn; ++col)
        if (cardMarked(c.vaSpread1, col, row)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The case grid

void SetCaseHeads(forms::Grid& h, const CardKind* kind) {
    // Kinds with cards are identified by three parts, so column 7 is shown with the heading 号.
    // Other kinds have two parts and hide it, though LoadAdoptedCases still writes an empty text
    // there.
    const bool cards = kind && kind->cards;
    const char* heads[] = {"管理", "番号", cards ? "宅地" : "事例", cards ? "番" : "番号", cards ? "号" : "番号2", "土地区分"};
    for (int c = 3; c <= 8; ++c) h.SetText(c, 0, heads[c - 3]);
    h.setColHiddenAt(6, false);
    h.setColHiddenAt(7, !cards);
    h.setColHiddenAt(8, false);
    if (kind) h.SetText(kCaseFirstMark, 0, kind->head);
    h.SetText(kCaseLast, 0, "");
    h.setColHiddenAt(kCaseLast, true);
}

void LoadAdoptedCases(const CardControls& c, const CardTable& t, const std::string& kind) {
    auto& h = c.vaSpread2;
    // Old rows go first, so each early return below leaves an empty list and not the cases of the
    // kind shown before.
    h.setMaxRows(0);
    std::vector<std::string> names;
    std::vector<double> numbers;
    // The adopted cases and the lands adopting each, every page read once.
    std::map<std::pair<std::string, double>, std::string> lands;
    // Names and numbers are parallel arrays of length count, and the map gives the adopting lands
    // under the same pair of name and number.
    const int count = Sou_jirei::GetAdoptedJireiWithLands(kind, names, numbers, lands);
    if (count <= 0) {
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        return;
    }
    const CardKind* k = CardKindOf(t, kind);
    if (!k) {
        forms::MsgBox("事例の種類を選択してください！", forms::vbInformation);
        return;
    }
    const std::string path = caselist::adoptionFolder() + k->master;
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("事例マスタのデータが存在しません！\n", forms::vbInformation);
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    struct Row {
        std::string name;
        double number;
        std::vector<std::string> values;  // columns 3 on
    };
    std::vector<Row> found;
    try {
        // One query for the kind's master; the adopted keys pick their rows from it.
        std::map<std::pair<std::string, double>, Row> byKey;
        // The second case number is selected only for kinds with cards, and it is read further
        // down under the same condition. Asking for it elsewhere would depend on a column that the
        // master may not have.
        auto rs = db.openRecordset(std::string("SELECT 管理名, 管理番号, 事例名, 事例番号, ") + (k->cards ? "事例番号２, " : "") +
                                   "土地区分 FROM 主テーブル");
        for (; !rs.Eof(); rs.MoveNext()) {
            Row r;
            r.name = KELMAR::NullToText(rs["管理名"].value()).toText();
            r.number = KELMAR::NullToZero(rs["管理番号"].value()).toDouble();
            const int cls = text::wholeNumber<int>(KELMAR::NullToZero(rs["土地区分"].value()).toDouble()).value_or(0);
            // The order is the column order from kCaseName on: index 0 goes to column 3 and index
            // 6, left blank, to column 9. The adopting lands are appended later as index 7 and so
            // land in column 10, kCaseLands. Adding or removing a value here shifts everything
            // after it.
            r.values = {r.name,
                        cardPartsWhole(r.number),
                        KELMAR::NullToText(rs["事例名"].value()).toText(),
                        KELMAR::NullToText(rs["事例番号"].value()).toText(),
                        k->cards ? KELMAR::NullToText(rs["事例番号２"].value()).toText() : std::string(),
                        k->cards ? (cls == 2 ? "基準地" : "公示地") : (cls == 2 ? "借地権等" : "更地等"),
                        std::string()};
            // If the master holds the same key twice, the first row read is kept.
            byKey.emplace(std::make_pair(r.name, r.number), r);
        }
        // An adopted case that is no longer in the master is left out, so the grid can have fewer
        // rows than count.
        for (int i = 0; i < count; ++i) {
            const auto it = byKey.find({names[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(i)]});
            if (it != byKey.end()) found.push_back(it->second);
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    // Sorts by name and then by number as a number, so case 9 comes before case 10.
    std::stable_sort(found.begin(), found.end(), [](const Row& a, const Row& b) {
        return a.name != b.name ? a.name < b.name : a.number < b.number;
    });
    h.setMaxRows(static_cast<int>(found.size()));
    for (int y = 1; y <= static_cast<int>(found.size()); ++y) {
        Row& r = found[static_cast<std::size_t>(y - 1)];
        const auto named = lands.find({r.name, r.number});
        r.values.push_back(named == lands.end() ? std::string() : named->second);
        h.setCellProp(1, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        h.setCellProp(1, y, forms::CellProp::ButtonText, std::string("On"));
        h.setCellProp(2, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        h.setCellProp(2, y, forms::CellProp::ButtonText, std::string("Off"));
        for (std::size_t i = 0; i < r.values.size(); ++i) h.SetText(kCaseName + static_cast<int>(i), y, r.values[i]);
        for (int col = kCaseName; col <= kCaseLands; ++col) h.setCellProp(col, y, forms::CellProp::Lock, 1L);
        for (int col = kCaseFirstMark; col <= t.caseLastMark; ++col) {
            h.setCellProp(col, y, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            h.setCellProp(col, y, forms::CellProp::CheckCenter, 1L);
            h.SetText(col, y, "0");
        }
    }
    h.setActiveCell(2, 1);
}

// ---------------------------------------------------------------------------------------------
// The runs

void PrintBlankCardPage(int printMode, int duplex) {
    // Prints an empty landscape A4 page through the same template calls as a card, so it takes its
    // place in the job and counts as the back of a sheet.
    MduPrint_V7::Page page;
    long bx = 500, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙横.crf"), printMode, bx, by, duplex, 0, true, true,
                                  "", 0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, printMode);
}

bool RunCardPrint(const CardControls& c, const CardTable& t, int tab, const CardRun& run) {
    // The run lets events through between cards, so it can be asked to start again while it is
    // still going; the second request is refused here.
    if (c.form.isRunning()) return false;
    const int printMode = run.printMode;
    const int duplex = c.SSCheck10.checked() ? 1 : 0;
    const int binding = c.Option1[1].value() ? 1 : 0;
    auto& pdfPath = MduPrint_V7::printGlobals().PdfOutputPath;
    if (tab == 1) {
        if (c.Combo1.text().empty()) {
            forms::MsgBox("事例種類を選択して下さい！", forms::vbExclamation);
            return false;
        }
        // The case tab has its own loop. For PDF it is told to check that the chosen file can be
        // replaced.
        return RunCaseCardPrint(c, t, run, printMode == 2);
    }
    auto& g = c.vaSpread1;
    const int rows = g.MaxRows();
    // Where the files go is known once the print check let the run go on (the folder may be asked for then).
    std::string folder = FolderWithSlash(run.pdfFolder);
    // The land's number names its file; the name stays inside the chosen folder whatever it holds.
    std::optional<shell::DistinctFileNames> pdfNames;
    // This first set of names serves the rehearsal; it is built again once the destination is
    // settled.
    pdfNames.emplace(folder, "の事例.pdf");
    auto pdfOf = [&](const std::string& land) { return pdfNames->pathFor(land); };
    const int total = cardMarksToPrint(c, t, g, kColFirstCard, t.lastColumn);
    if (total == 0) return false;
    // Marks the form as running through the rehearsal, the question and the real run, and releases
    // it on every way out, exceptions included.
    forms::Form::RunGuard guard(c.form);
    c.CSMeter1.setRange(0, total);
    bool perLand = printMode == 2 && run.pdfKbn == 0;
    int printed = 0, previousPages = 0;
    std::string landsWithFiles;
    auto lands = [&] {
        // The loop runs once as rehearsal and once for real, so its counters start over here. What
        // it captures by reference, perLand and the file names among them, may change between the
        // two passes.
        printed = 0;
        previousPages = 0;
        landsWithFiles.clear();
        if (t.restartsPageCount) PRINT_V7::MarkPrintRunStart();
        for (int r = 1; r <= rows; ++r) {
            // Rows without marks are passed over before previousPages is touched, so it keeps
            // describing the last land that had a mark. Example: a land of 3 pages gets a blank
            // fourth page before the next land. If that land then prints nothing, previousPages is
            // 0 and the land after it starts on page 5, again a front, without a second blank.
            if (!CardRowHasMark(c, t, r)) continue;
            const std::string land = g.GetText(kColNumber, r);
            // Each land starts on the front of a sheet: a blank page after a land of an odd number of
            // pages (pages, not marks: a leasehold case prints two sheets, a missing case none).
            if (duplex == 1 && printed < total && previousPages % 2 == 1 &&
                (printMode == 1 || (printMode == 2 && run.pdfKbn == 1)))
                run.blank(duplex);
            // Must be set before the land's first card opens a page, since the output goes to the
            // path found at that time.
            if (perLand) pdfPath = pdfOf(land);
            MduPrint_V7::printGlobals().PrintPageCount = 0;
            MduPrint_V7::SetPrintKey(land);  // what the land's cards would print blank is named by the land
            int pages = 0;
            for (int col = kColFirstCard; col <= t.lastColumn; ++col) {
                if (cardMarked(g, col, r)) {
                    // Columns that print no card keep their marks.
                    if (const auto status = run.landStatus(col, r)) {
                        c.Text1.setCaption("ただ今、「" + land + *status + "」印刷中・・・");
                        pages += run.printLand(col, r, land, duplex, binding);
                        // Printed marks are cleared on the printer only, so after a failure the
                        // marks that remain are the cards not yet printed. The rehearsal must
                        // leave them alone, or the real run would find nothing to do.
                        if (printMode == 0 && !MduPrint_V7::Rehearsing()) g.SetText(col, r, "0");
                        c.CSMeter1.setValue(++printed);
                        if (run.between && !MduPrint_V7::Rehearsing()) run.between();
                    }
                }
                // Events are let through after each column, marked or not, so the window keeps
                // repainting during a long run.
                forms::DoEvents();
            }
            // On the printer a land with an odd number of pages ends the job, and the next land
            // starts a new one on a fresh sheet; no blank page is needed. With one PDF per land
            // the job is closed after each land that printed, which completes its file.
            if (printMode == 0 && duplex == 1 && pages % 2 == 1) {
                MduPrint_V7::EndPrintJob(0, 1, 0);
            } else if (perLand && pages > 0) {
                MduPrint_V7::EndPrintJob(2, 1, 1);
                // Collects the lands that received a file. It is used after the run to decide
                // whether there is a folder worth offering to open.
                landsWithFiles += landsWithFiles.empty() ? land : "," + land;
            }
            // A land whose marked columns printed nothing sets this to 0, which counts as even.
            previousPages = pages;
        }
    };
    if (!cardCheckBeforeOutput(c, lands)) return false;
    MduPrint_V7::CheckedOutput checked;
    // The folder and the choice between one file and one per land may have been made during the
    // check, so all three values are taken again. They are assigned and not redeclared, because
    // the lambdas above hold references to these same variables.
    folder = FolderWithSlash(run.pdfFolder);
    pdfNames.emplace(folder, "の事例.pdf");
    perLand = printMode == 2 && run.pdfKbn == 0;
    if (printMode == 2 && run.pdfKbn == 1) {
        pdfPath = folder + "事例.pdf";
        // The old file stays until the new one replaces it whole: a print that fails keeps it.
        if (!mdlFileOperaiotn::CanReplaceFile(pdfPath)) return cardRefuseOpenFile(pdfPath);
    }
    if (printMode == 2 && run.pdfKbn == 0)
        for (int r = 1; r <= rows; ++r) {
            // Every target file is tested before the first is written. If the third land's file is
            // open in a viewer, the run stops before any land is printed, and not with two files
            // already made.
            if (!CardRowHasMark(c, t, r)) continue;
            const std::string path = pdfOf(g.GetText(kColNumber, r));
            if (!mdlFileOperaiotn::CanReplaceFile(path)) return cardRefuseOpenFile(path);
        }
    try {
        lands();
        cardRunFinished(c, printMode);
        // A run whose slots held no case opened no page: no job to end, no empty file to offer.
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(printMode, 1, perLand ? 1 : 0);
    } catch (const std::exception& e) {
        return cardRunFailed(c, printMode, e);
    }
    // Offered only when at least one land produced a file; a run whose cards were all missing does
    // not send the user to an unchanged folder.
    if (perLand && !landsWithFiles.empty() &&
        forms::MsgBox("PDFの作成が完了しました。\n\n" + run.pdfFolder + "を開きますか？",
                      forms::vbOKCancel | forms::vbInformation) == forms::vbOK)
        mdlFileOperaiotn::ExploreFolder(&c.form, run.pdfFolder);
    cardShowFindings(c);
    return true;
}

bool RunCaseCardPrint(const CardControls& c, const CardTable& t, const CardRun& run, bool replacesPdf) {
    const std::string kind = c.Combo1.text();
    if (kind.empty()) return false;
    // Null when the combo text is not in the table; the print condition below tests it before the
    // kind is used.
    const CardKind* k = CardKindOf(t, kind);
    auto& h = c.vaSpread2;
    // The count includes the mark columns up to MaxCols, while printing takes the first one alone.
    // Both agree because the hidden column never carries a mark.
    const int total = cardMarksToPrint(c, t, h, kCaseFirstMark, h.MaxCols());
    if (total == 0) return false;
    forms::Form::RunGuard guard(c.form);
    c.CSMeter1.setRange(0, total);
    int printed = 0;
    auto cases = [&] {
        // Reset for the same reason as in the land run: the lambda is called for the rehearsal and
        // again for the output.
        printed = 0;
        if (t.restartsPageCount) PRINT_V7::MarkPrintRunStart();
        for (int r = 1; r <= h.MaxRows(); ++r) {
            const std::string name = h.GetText(kCaseName, r);
            // The key is read back from the grid text. The number was written there without
            // decimals, so a whole case number returns unchanged and finds its master record.
            const double number = QvGlobal::LeadingNumber(h.GetText(kCaseNumber, r));
            const std::string lands = h.GetText(kCaseLands, r);
            for (int col = kCaseFirstMark; col <= h.MaxCols(); ++col) {
                // Only the first mark column prints: the hidden one after it never takes a mark.
                if (col == kCaseFirstMark && k && cardMarked(h, col, r)) {
                    c.Text1.setCaption("ただ今、「" + name + "－" + h.GetText(kCaseNumber, r) + run.caseStatus(*k) +
                                       "」印刷中・・・");
                    // What this case would print blank is listed under its name and number, where
                    // the land run uses the land's number.
                    MduPrint_V7::SetPrintKey(name + "－" + h.GetText(kCaseNumber, r));
                    run.printCase(*k, r, name, number, lands);
                    if (run.printMode == 0 && !MduPrint_V7::Rehearsing()) h.SetText(col, r, "0");
                    c.CSMeter1.setValue(++printed);
                    if (run.between && !MduPrint_V7::Rehearsing()) run.between();
                }
                forms::DoEvents();
            }
        }
    };
    if (!cardCheckBeforeOutput(c, cases)) return false;
    MduPrint_V7::CheckedOutput checked;
    // A reference and not a copy: the path may be chosen during the check just above, and the test
    // must see that choice.
    auto& pdfPath = MduPrint_V7::printGlobals().PdfOutputPath;
    if (replacesPdf && !mdlFileOperaiotn::CanReplaceFile(pdfPath)) return cardRefuseOpenFile(pdfPath);
    try {
        cases();
        cardRunFinished(c, run.printMode);
        // Cases that could not be printed open no page, and then there is no job to end.
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(run.printMode, 1, 0);
    } catch (const std::exception& e) {
        return cardRunFailed(c, run.printMode, e);
    }
    cardShowFindings(c);
    return true;
}

}  // namespace print
