/*
 * Runs a card-printing window with two lists, one of lands and one of adopted cases, where the
 * user marks cells and then prints, previews or writes a PDF. Loading restores the saved options,
 * and the first activation fills the land list from the registry. Toolbar commands set PrintMode
 * and reach PRN_MAIN, which passes the controls, the table description and the callbacks built by
 * run() to the shared print run. Those callbacks lead back to the printers and status texts that a
 * derived screen supplies, as do marking a cell and refusing a click.
 */
#include "print/factory_golf/series_card_screen.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "caselist/adopted_slots.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_v7_text.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/shell/files.h"
#include "print/cases/case_sheets.h"
#include "print/checks/page_checks.h"
#include "print/mark_columns.h"
#include "print/tool_commands.h"
#include "store/file_list.h"
#include "store/navigation.h"
#include "store/page_databases.h"
#include "store/registry.h"

namespace print {

namespace {

// Where the large-factory and golf screens look alike and the general one differs.
const CardLook kSeriesCardLook{5200,
                               {"長辺", "短辺"},
                               {"", "印", "印", "管理", "番号", "事例", "番号1", "番号2", "区分", "事例記号", "宅地番号",
                                "AS-1-1 (Ａ）", "AS-1-1 （Ｂ）"},
                               true};

constexpr forms::Color kCardWhite = 0xFFFFFF;
constexpr forms::Color kCardBlack = 0;
constexpr forms::Color kCardGrey = forms::rgb(224, 224, 224);

// Rounds to a whole number without separators, so 12.0 becomes "12" and 12.6 becomes "13".
std::string cardWhole(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

}  // namespace

SeriesCardScreen::SeriesCardScreen(const SeriesCardConfig& config)
    : Form(config.window, config.caption),
      config_(config),
      table_{config.window, config.lastColumn, config.kinds, kCaseLast, forms::vbExclamation, true} {
    // The handlers set up from here on capture this and run after construction, when the derived
    // screen exists. A virtual call such as SET_CELL_ON made directly in this constructor would
    // not reach the derived override.
    buildLayout();
    onLoad = [this] {
        frmMsgList::ForgetFindings(name());
        formLoad();
    };
    // A window can be activated many times. The flag keeps the land list from being reloaded,
    // which would wipe the user's marks; formLoad resets it so that a newly loaded window fills
    // its list again.
    onActivate = [this] {
        if (activatedOnce_) return;
        activatedOnce_ = true;
        LOAD_SO_02();
    };
    onUnload = [this] { formUnload(); };
}

SeriesCardScreen::~SeriesCardScreen() = default;

void SeriesCardScreen::buildLayout() {
    BuildCardScreen({*this, Picture3, SSPanel2, ImText2, SSCommand1, SSPanel1, vaSpread1, vaSpread2, Label1, Combo1,
                     CSCmdBtn1, SSCheck10, [this]() -> forms::Frame& { return Frame1; }, Option1, Frame2, imNumber2,
                     Picture2, Picture1, Text1, CSMeter1, SSActiveToolBars1},
                    config_.columns, config_.legend, config_.lastColumn, kSeriesCardLook,
                    {[this](int i) { SelectTab(i); }, [this](int col, int row) { vaSpread1_Click(col, row); },
                     [this](int col, int row) { vaSpread2_Click(col, row); }, [this](int i) { CSCmdBtn1_Click(i); },
                     [this](int col, int row) { return Locked(col, row); },
                     [this](const std::string& id) { TOOL_CLICK(id); }});
}

void SeriesCardScreen::formLoad() {
    KELMAR::DisableNumberSpins(*this);
    LOAD_INI();
    KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
    ImText2[0].setText(core::openFile().FileTitleLine);
    activatedOnce_ = false;
    FORM_INIT();
}

void SeriesCardScreen::LOAD_INI() { LoadCardOptions(controls(), table_); }

// Gathers the controls in one place, so that loading and saving options, listing cases and
// printing all work on the same set.
CardControls SeriesCardScreen::controls() {
    return {*this, vaSpread1, vaSpread2, Combo1, SSCheck10, Frame1, Option1, imNumber2[0], Text1, CSMeter1};
}

// The case list starts with no rows; JIREI_CALL fills it for the kind then chosen in Combo1.
void SeriesCardScreen::FORM_INIT() {
    Combo1.Clear();
    for (const auto& k : config_.kinds) Combo1.AddItem(k.kind);
    vaSpread2.setMaxRows(0);
    SelectTab(0);
}

void SeriesCardScreen::formUnload() {
    SaveCardOptions(controls(), table_);
    SOU_SOUZO::ShowMainMenu(true);
}

// tab_ does more than choose the visible panel: PRN_MAIN passes it to the run, and the PDF command
// uses it to decide between asking for a file and asking for a folder.
void SeriesCardScreen::SelectTab(int index) {
    tab_ = index;
    PANEL_RESIZE();
    for (int i = 0; i < 2; ++i) {
        SSPanel1[i].setVisible(i == index);
        SSCommand1[i].setForeColor(i == index ? kCardWhite : kCardBlack);
        SSCommand1[i].setBackColor(i == index ? config_.buttonColour : kCardWhite);
    }
}

int SeriesCardScreen::quality() const { return static_cast<int>(imNumber2[0].value()); }

// A mark is exactly the text "1"; "0" and an empty cell both count as unmarked.
bool SeriesCardScreen::Marked(const forms::Grid& g, int col, int row) const { return g.GetText(col, row) == "1"; }

bool SeriesCardScreen::Locked(int col, int row) const { return vaSpread1.cellLong(col, row, forms::CellProp::Lock) != 0; }

// Locking also clears the cell. With the lock and the grey colour alone, an earlier "1" would stay
// behind and Marked would still report it.
void SeriesCardScreen::lockCell(int col, int row) {
    vaSpread1.setCellProp(col, row, forms::CellProp::Lock, 1L);
    vaSpread1.setCellProp(col, row, forms::CellProp::BackColor, long(kCardGrey));
    vaSpread1.SetText(col, row, "0");
}

// Takes the first matching record; a missing one gives empty text. The table name is joined into
// the statement because a placeholder can stand for a value but not for a table.
std::string SeriesCardScreen::GET_DATA_STR(dao::Database& db, const char* table, const std::string& land, double page,
                                           double value) {
    auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                               {land, page, value});
    return rs.Eof() ? std::string() : KELMAR::NullToText(rs["値"].value()).toText();
}

// With an empty land the 標準地番号 condition is dropped and the first record for the page and value
// number is taken. A missing record gives 0, so the caller cannot tell it from a stored 0.
double SeriesCardScreen::GET_DATA_DBL(dao::Database& db, const char* table, const std::string& land, double page,
                                      double value) {
    auto rs = land.empty() ? db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 頁番号 = ? AND 値番号 = ?",
                                              {page, value})
                           : db.openRecordset(std::string("SELECT 値 FROM ") + table +
                                                  " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                              {land, page, value});
    return rs.Eof() ? 0.0 : KELMAR::NullToZero(rs["値"].value()).toDouble();
}

// Reads the case name and number that a land holds in one slot of a page database. The answer says
// whether the land has a record in 主テーブル, not whether the slot is filled: an empty slot can answer
// true with an empty name and number 0. Use the two outputs only after a true answer.
bool SeriesCardScreen::slotKey(const std::string& page, const std::string& land, int text, int number, std::string& name,
                               double& caseNumber) {
    name.clear();
    caseNumber = 0;
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!QvGlobal::FileExists(path)) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    bool found = false;
    try {
        if (!db.openRecordset("SELECT 標準地番号 FROM 主テーブル WHERE 標準地番号 = ?", {land}).Eof()) {
            found = true;
            name = GET_DATA_STR(db, "文字テーブル", land, 1, text);
            caseNumber = GET_DATA_DBL(db, "実数テーブル", land, 1, number);
        }
    } catch (const std::exception&) {
        // The exception stops here so that the database is still closed below; the caller sees the
        // same false as for a land that is not there.
        found = false;
    }
    KELMAR::CloseDatabase(db);
    return found;
}

// ---------------------------------------------------------------------------------------------
// The per-land list

void SeriesCardScreen::LOAD_SO_02() {
    auto& o = core::openFile();
    o.CurrentMdbPath = SOU_SOUZO::RegistryPath();
    // The rows go before the checks, so a missing registry leaves an empty list and not the lands
    // shown before.
    vaSpread1.setMaxRows(0);
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) {
        forms::MsgBox("先に標準地登録を行ってください。", forms::vbInformation);
        return;
    }
    struct Land {
        double seq;
        std::string number;
        int kind, leasehold;
    };
    // The lands are collected first, so the database is closed before the grid is filled and the
    // row count is known in advance.
    std::vector<Land> lands;
    {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
        // Both bounds are included: with 4 and 5, lands of kinds 4 and 5 are listed. A land whose
        // 借地権 is NULL does not appear at all.
        auto rs = db.openRecordset(
            "SELECT 整理番号, 標準地番号, 宅地区分, 借地権 FROM 主テーブル WHERE 宅地区分 >= ? AND 宅地区分 <= ? "
            "AND 借地権 IS NOT NULL ORDER BY 整理番号, 標準地番号",
            {double(config_.kindMin), double(config_.kindMax)});
        for (; !rs.Eof(); rs.MoveNext())
            lands.push_back({KELMAR::NullToZero(rs["整理番号"].value()).toDouble(),
                             KELMAR::NullToTrimmedText(rs["標準地番号"].value()),
                             static_cast<int>(KELMAR::NullToZero(rs["宅地区分"].value()).toDouble()),
                             static_cast<int>(KELMAR::NullToZero(rs["借地権"].value()).toDouble())});
        KELMAR::CloseDatabase(db);
    }
    if (lands.empty()) {
        vaSpread1.setActiveCell(1, 1);
        return;
    }
    const int n = static_cast<int>(lands.size());
    vaSpread1.setMaxRows(n);
    for (int y = 1; y <= n; ++y) {
        // Grid rows count from 1 and the vector from 0, so row 1 shows lands[0].
        const Land& l = lands[static_cast<std::size_t>(y - 1)];
        vaSpread1.SetText(kColSeq, y, cardWhole(l.seq));
        vaSpread1.SetText(kColNumber, y, l.number);
        vaSpread1.SetText(kColKind, y, l.kind == 4 ? "大工場" : l.kind == 5 ? "見込地" : l.kind == 6 ? "ゴルフ" : "");
        // The golf-course list shows no 評価.
        vaSpread1.SetText(kColClass, y, config_.kindMin != 4 ? "" : l.leasehold == 1 ? "Ａ" : l.leasehold == 2 ? "Ｉ" : "");
        vaSpread1.setCellProp(kColOn, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(kColOn, y, forms::CellProp::ButtonText, std::string("On"));
        vaSpread1.setCellProp(kColOff, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        vaSpread1.setCellProp(kColOff, y, forms::CellProp::ButtonText, std::string("Off"));
        for (int c = kColSeq; c <= kColClass; ++c) vaSpread1.setCellProp(c, y, forms::CellProp::Lock, 1L);
        for (int c = kColFirstCard; c <= config_.lastColumn; ++c) {
            vaSpread1.setCellProp(c, y, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            vaSpread1.setCellProp(c, y, forms::CellProp::CheckCenter, 1L);
            vaSpread1.SetText(c, y, "0");
        }
    }
    std::vector<std::string> numbers;
    for (const Land& l : lands) numbers.push_back(l.number);
    // This needs the finished rows. The numbers are in row order, so numbers[0] belongs to row 1;
    // sorting or filtering them here would lock cells of the wrong land.
    lockLandCells(numbers);
    vaSpread1.setActiveCell(1, 1);
}

void SeriesCardScreen::vaSpread1_Click(int col, int row) {
    // Row 0 and below are not lands, so clicks there are ignored.
    if (row < 1 || row > vaSpread1.MaxRows()) return;
    if (col == kColOn) {
        // On goes through SET_CELL_ON, where the derived screen decides about the cell, while Off
        // writes "0" directly. Writing "1" here would bypass that decision.
        for (int c = kColFirstCard; c <= config_.lastColumn; ++c) SET_CELL_ON(c, row);
        return;
    }
    if (col == kColOff) {
        for (int c = kColFirstCard; c <= config_.lastColumn; ++c) vaSpread1.SetText(c, row, "0");
        return;
    }
    if (col < kColFirstCard || col > config_.lastColumn) return;
    // A refused click is taken back by writing "0" into the cell. SO_PRN_06 refuses none.
    if (refuseClick(col, row)) vaSpread1.SetText(col, row, "0");
}

// Buttons 2 and 3 mark and clear the whole land list, 5 and 6 work on its selected columns, 4
// lists the adopted cases, and 1 and 0 mark and clear the case list.
void SeriesCardScreen::CSCmdBtn1_Click(int index) {
    const int rows = vaSpread1.MaxRows();
    switch (index) {
    case 2:
        for (int y = 1; y <= rows; ++y)
            for (int c = kColFirstCard; c <= config_.lastColumn; ++c) SET_CELL_ON(c, y);
        break;
    case 3:
        for (int y = 1; y <= rows; ++y)
            for (int c = kColFirstCard; c <= config_.lastColumn; ++c) vaSpread1.SetText(c, y, "0");
        break;
    case 5:
    case 6:
        MarkSelectedColumns(vaSpread1, kColFirstCard, config_.lastColumn, index == 5,
                            [this](int c, int y) { SET_CELL_ON(c, y); });
        break;
    case 4: JIREI_CALL(); break;
    case 0:
    case 1:
        // Marking skips hidden columns, but clearing includes them, so no mark stays behind in a
        // column the user cannot see.
        for (int y = 1; y <= vaSpread2.MaxRows(); ++y)
            for (int c = kCaseColumn; c <= vaSpread2.MaxCols(); ++c)
                if (index == 0 || !vaSpread2.colHidden(c)) vaSpread2.SetText(c, y, index == 1 ? "1" : "0");
        break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The per-case list

void SeriesCardScreen::vaSpread2_Click(int col, int row) {
    // Column 1 marks the row's visible card columns and column 2 clears them all, hidden ones
    // included, as the buttons do for the whole list.
    if (row < 1 || row > vaSpread2.MaxRows() || (col != 1 && col != 2)) return;
    for (int c = kCaseColumn; c <= vaSpread2.MaxCols(); ++c)
        if (col == 2 || !vaSpread2.colHidden(c)) vaSpread2.SetText(c, row, col == 1 ? "1" : "0");
}

void SeriesCardScreen::JIREI_CALL() {
    vaSpread2.setVisible(true);
    JIREI_HEAD_SET(Combo1.text());
    JIREI_LOAD_SAIYO(Combo1.text());
}

void SeriesCardScreen::JIREI_HEAD_SET(const std::string& kind) { SetCaseHeads(vaSpread2, CardKindOf(table_, kind)); }

void SeriesCardScreen::JIREI_LOAD_SAIYO(const std::string& kind, const std::string&) {
    LoadAdoptedCases(controls(), table_, kind);
}

// ---------------------------------------------------------------------------------------------
// Commands

void SeriesCardScreen::PRN_PREVIEW() {
    // run() reads PrintMode, so it must be set before PRN_MAIN. It goes back to 0 afterwards
    // whether or not the run succeeded; otherwise the mode would stay on preview.
    PrintMode = 1;
    if (PRN_MAIN()) Text1.setCaption("");
    PrintMode = 0;
}

void SeriesCardScreen::TOOL_CLICK(const std::string& id) {
    if (isRunning()) {  // a run is under way: it finishes first
        forms::Beep();
        return;
    }
    if (id == "ID_戻る") {
        Unload();
        return;
    }
    // The shared commands are tried first, and a true answer ends the handling. Plain printing
    // comes back through the second callback, which sets PrintMode to 0 before the run.
    if (RunPrintToolCommand(id, {*this, [this](const std::string& c) { TOOL_CLICK(c); }, [this] {
                                     PrintMode = 0;
                                     PRN_MAIN();
                                 }}))
        return;
    if (id == "ID_プレビュー") {
        PRN_PREVIEW();
        return;
    }
    if (id == "ID_PDF出力") {
        PrintMode = 2;
        // The case tab asks for one file, whose path goes into the print globals; the land tab
        // asks for a folder and how to divide the output. If the choice gives nothing, no run
        // starts, and PrintMode still returns to 0.
        if (tab_ == 1) {
            const std::string path = mdlFileOperaiotn::ChoosePdfSavePath(this);
            MduPrint_V7::printGlobals().PdfOutputPath = path;
            if (!path.empty()) PRN_MAIN();
        } else {
            if (AskPdfFolder(*this, pu_iPdfKbn, pu_sPdfFolderPath)) PRN_MAIN();
        }
        PrintMode = 0;
        return;
    }
    // The command names are built from the column labels, so changing a label in the configuration
    // also changes the id the toolbar must send. The loop does not stop at a match: columns with
    // the same label are switched together.
    for (const auto& c : config_.columns) {
        const std::string base = std::string("ID_") + c.label + "全てﾁｪｯｸ";
        if (id == base + "On") SET_COL_CHECK(c.col, true);
        else if (id == base + "Off") SET_COL_CHECK(c.col, false);
    }
}

// ---------------------------------------------------------------------------------------------
// The runs

int SeriesCardScreen::PRN_NULL(int duplex, bool) {
    // A blank sheet counts as one page, in line with the other printers, which answer the pages
    // they added.
    PrintBlankCardPage(PrintMode, duplex);
    return 1;
}

// The callbacks capture this, so the CardRun must not outlive the screen. PrintMode and the PDF
// choices have to be set before this is called.
CardRun SeriesCardScreen::run() {
    CardRun r{PrintMode, pu_iPdfKbn, pu_sPdfFolderPath, onBetweenCards, {}, {}, {}, {}, {}};
    // A null status becomes nullopt, because a std::string must not be built from a null pointer;
    // an empty text remains a status of its own. The second argument is ignored, so the status
    // depends on the column alone.
    r.landStatus = [this](int col, int) -> std::optional<std::string> {
        const char* status = landStatus(col);
        if (!status) return std::nullopt;
        return std::string(status);
    };
    r.printLand = [this](int col, int row, const std::string& land, int duplex, int binding) {
        return printLandCell(col, row, land, duplex, binding);
    };
    // There is no null case here, unlike landStatus: an override of caseStatus has to answer a
    // real string.
    r.caseStatus = [this](const CardKind& k) { return std::string(caseStatus(k)); };
    r.printCase = [this](const CardKind& k, int row, const std::string& name, double number, const std::string& lands) {
        printCase(k, row, name, number, lands);
    };
    r.blank = [this](int duplex) { PRN_NULL(duplex, true); };
    return r;
}

bool SeriesCardScreen::PRN_MAIN() { return RunCardPrint(controls(), table_, tab_, run()); }

// Runs the case cards whichever tab is showing, while PRN_MAIN follows tab_.
bool SeriesCardScreen::PRN_MAIN2() { return RunCaseCardPrint(controls(), table_, run()); }

}  // namespace print
