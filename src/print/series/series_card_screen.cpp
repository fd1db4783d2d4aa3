/*
 * Runs a card print screen made of two lists, lands by page column and cases by kind, whose
 * columns, kinds and captions come from a configuration. Shared card functions do most of the
 * work; the methods here hand them this screen's controls, the table built from the configuration
 * and callbacks into the class. Loading reads the saved options and selects the first tab, and
 * unloading saves them again. PRN_MAIN gives the current tab and a fresh run to the shared print
 * function.
 */
#include "print/series/series_card_screen.h"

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

constexpr forms::Color kCardGrey = forms::rgb(224, 224, 224);


}  // namespace

// The land list is not filled here or in formLoad: LOAD_SO_02 is handed over as a callback of its
// own, beside the activatedOnce_ flag. The callbacks hold this, so the screen must stay at its
// address while they can be called.
SeriesCardScreen::SeriesCardScreen(const SeriesCardConfig& config)
    : Form(config.window, config.caption),
      config_(config),
      table_{config.window, config.lastColumn, config.kinds, kCaseLast, forms::vbExclamation, true,
             config.kindMin, config.kindMax, config.kindMin == 4} {
    buildLayout();
    WireCardScreen(
        *this, activatedOnce_, [this] { formLoad(); }, [this] { LOAD_SO_02(); }, [this] { formUnload(); });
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
    // Refills the kind combo, empties the case list and goes back to the first tab, so each load
    // starts from there.
    FORM_INIT();
}

void SeriesCardScreen::LOAD_INI() { LoadCardOptions(controls(), table_); }

CardControls SeriesCardScreen::controls() {
    return {*this, vaSpread1, vaSpread2, Combo1, SSCheck10, Frame1, Option1, imNumber2[0], Text1, CSMeter1};
}

void SeriesCardScreen::FORM_INIT() {
    Combo1.Clear();
    // These names come back as the kind in JIREI_CALL and are looked up in table_, which is built
    // from the same configured kinds.
    for (const auto& k : config_.kinds) Combo1.AddItem(k.kind);
    vaSpread2.setMaxRows(0);
    SelectTab(0);
}

void SeriesCardScreen::formUnload() {
    SaveCardOptions(controls(), table_);
    SOU_SOUZO::ShowMainMenu(true);
}

void SeriesCardScreen::SelectTab(int index) {
    // TOOL_CLICK and PRN_MAIN hand this index on later, so it has to follow each switch of the
    // panel.
    tab_ = index;
    PANEL_RESIZE();
    SelectCardTab(SSPanel1, SSCommand1, index, config_.buttonColour);
}

int SeriesCardScreen::quality() const { return static_cast<int>(imNumber2[0].value()); }

// Only the exact text "1" is a mark; "0", an empty cell and other texts count as unmarked.
bool SeriesCardScreen::Marked(const forms::Grid& g, int col, int row) const { return g.GetText(col, row) == "1"; }

bool SeriesCardScreen::Locked(int col, int row) const { return vaSpread1.cellLong(col, row, forms::CellProp::Lock) != 0; }

void SeriesCardScreen::lockCell(int col, int row) {
    vaSpread1.setCellProp(col, row, forms::CellProp::Lock, 1L);
    vaSpread1.setCellProp(col, row, forms::CellProp::BackColor, long(kCardGrey));
    // Drops a mark set before the lock; otherwise Marked would still answer true for the locked
    // cell.
    vaSpread1.SetText(col, row, "0");
}

std::string SeriesCardScreen::GET_DATA_STR(dao::Database& db, const char* table, const std::string& land, double page,
                                           double value) {
    // A table name cannot be a query parameter, so it is joined into the text and has to be a
    // fixed name from the code; land, page and value are bound in the order of the question marks.
    // No row and a null both give an empty text.
    auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                               {land, page, value});
    return rs.Eof() ? std::string() : KELMAR::NullToText(rs["値"].value()).toText();
}

double SeriesCardScreen::GET_DATA_DBL(dao::Database& db, const char* table, const std::string& land, double page,
                                      double value) {
    // An empty land drops the land condition instead of comparing with an empty text. A 0 may mean
    // a stored 0, a null or no row.
    auto rs = land.empty() ? db.openRecordset(std::string("SELECT 値 FROM ") + table + " WHERE 頁番号 = ? AND 値番号 = ?",
                                              {page, value})
                           : db.openRecordset(std::string("SELECT 値 FROM ") + table +
                                                  " WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                              {land, page, value});
    return rs.Eof() ? 0.0 : KELMAR::NullToZero(rs["値"].value()).toDouble();
}

bool SeriesCardScreen::slotKey(const std::string& page, const std::string& land, int text, int number, std::string& name,
                               double& caseNumber) {
    return CardSlotKey(page, land, text, number, name, caseNumber);
}

bool SeriesCardScreen::columnSlotKey(const std::string& page, const int (*slots)[2], int count, int first, int col,
                                     const std::string& land, std::string& name, double& caseNumber) {
    // The slots array holds one pair per column, starting at first. With first 12 and count 3, col
    // 13 reads slots[1], while col 15 answers false and leaves name and caseNumber as they were.
    if (col < first || col >= first + count) return false;
    const int* slot = slots[col - first];
    return slotKey(page, land, slot[0], slot[1], name, caseNumber);
}

// ---------------------------------------------------------------------------------------------
// The per-land list

void SeriesCardScreen::LOAD_SO_02() {
    LoadCardLands(controls(), table_, [this](const std::vector<std::string>& numbers) { lockLandCells(numbers); });
}

void SeriesCardScreen::vaSpread1_Click(int col, int row) {
    ClickCardLand(
        controls(), table_, col, row, [this](int c, int y) { SET_CELL_ON(c, y); },
        [this](int c, int y) {
            // A refusal takes the mark back by writing "0", which Marked reads as unmarked.
            if (refuseClick(c, y)) vaSpread1.SetText(c, y, "0");
        });
}

void SeriesCardScreen::CSCmdBtn1_Click(int index) {
    PressCardButton(
        controls(), table_, index, [this](int c, int y) { SET_CELL_ON(c, y); }, [this] { JIREI_CALL(); });
}

// ---------------------------------------------------------------------------------------------
// The per-case list

void SeriesCardScreen::vaSpread2_Click(int col, int row) { ClickCardCase(controls(), col, row); }

void SeriesCardScreen::JIREI_CALL() {
    vaSpread2.setVisible(true);
    // Heads and cases both follow the combo's present text, so the columns and the rows loaded
    // under them belong to the same kind.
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
    PreviewCards(PrintMode, Text1, [this] { return PRN_MAIN(); });
}

void SeriesCardScreen::TOOL_CLICK(const std::string& id) {
    // TOOL_CLICK is passed in as a callback to itself, so one command can start another by its id.
    RunCardCommand(*this, id,
                   {PrintMode, pu_iPdfKbn, pu_sPdfFolderPath, tab_, config_.columns,
                    [this](const std::string& c) { TOOL_CLICK(c); }, [this] { return PRN_MAIN(); },
                    [this] { PRN_PREVIEW(); }, [this](int col, bool on) { SET_COL_CHECK(col, on); }});
}

// ---------------------------------------------------------------------------------------------
// The runs

int SeriesCardScreen::PRN_NULL(int duplex, bool) {
    PrintBlankCardPage(PrintMode, duplex);
    return 1;
}

CardRun SeriesCardScreen::run() {
    // The values go in by position, so their order must match the members of CardRun. The five
    // empty places are the callbacks assigned below.
    CardRun r{PrintMode, pu_iPdfKbn, pu_sPdfFolderPath, onBetweenCards, {}, {}, {}, {}, {}};
    r.landStatus = [this](int col, int) -> std::optional<std::string> {
        const char* status = landStatus(col);
        // A missing status goes on as nullopt, which differs from an empty text; building a
        // std::string from the null pointer would be undefined. The row plays no part: the status
        // depends on the column alone.
        if (!status) return std::nullopt;
        return std::string(status);
    };
    r.printLand = [this](int col, int row, const std::string& land, int duplex, int binding) {
        return printLandCell(col, row, land, duplex, binding);
    };
    r.caseStatus = [this](const CardKind& k) { return std::string(caseStatus(k)); };
    r.printCase = [this](const CardKind& k, int row, const std::string& name, double number, const std::string& lands) {
        printCase(k, row, name, number, lands);
    };
    r.blank = [this](int duplex) { PRN_NULL(duplex, true); };
    return r;
}

// The run is built anew for each print, so the mode, PDF kind and folder have to be set before
// this call.
bool SeriesCardScreen::PRN_MAIN() { return RunCardPrint(controls(), table_, tab_, run()); }

// Takes no account of the tab: unlike PRN_MAIN it does not hand tab_ over, and goes straight to
// the case cards.
bool SeriesCardScreen::PRN_MAIN2() { return RunCaseCardPrint(controls(), table_, run()); }

}  // namespace print
