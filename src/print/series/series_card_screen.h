// What the case-card print screens of the large-factory (SO_PRN_04) and the golf-course series
// (SO_PRN_06) share: the per-land list with a mark column per case slot of the series' report pages,
// the per-case list of one kind's adopted cases with the lands adopting each, the options kept in the
// program's Kelmar.ini [screen name], and the print runs PRN_MAIN / PRN_MAIN2 to the preview, one PDF
// ("事例.pdf" or "<標準地番号>の事例.pdf" per land) or the printer. Each screen adds its columns' rules
// and printers. The options, the case list and the runs are the routines the general series' SO_PRN_02
// shares (print/cases/card_screen_parts.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "print/cases/card_screen_parts.h"

namespace dao {
class Database;
}

namespace print {

struct SeriesCardConfig {
    const char* window;
    const char* caption;
    int kindMin, kindMax;
    int lastColumn;
    std::vector<CardColumn> columns;
    std::vector<CardKind> kinds;
    forms::Color buttonColour;
    std::vector<const char*> legend;
};

class SeriesCardScreen : public forms::Form {
public:
    explicit SeriesCardScreen(const SeriesCardConfig& config);
    ~SeriesCardScreen() override;

    forms::Panel Picture3{*this, "Picture3"};
    forms::ControlArray<forms::Panel> SSPanel2{*this, "SSPanel2"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::CheckBox SSCheck10{*this, "SSCheck10"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::Frame Frame2{*this, "Frame2"};
    forms::ControlArray<forms::NumberBox> imNumber2{*this, "imNumber2"};
    forms::Panel Picture2{*this, "Picture2"};
    forms::Panel Picture1{*this, "Picture1"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};

    static constexpr int kColOn = 1, kColOff = 2, kColSeq = 3, kColNumber = 4, kColKind = 5, kColClass = 6,
                         kColFirstCard = 7;
    static constexpr int kCaseName = 3, kCaseNumber = 4, kCaseClass = 8, kCaseMark = 9, kCaseLands = 10,
                         kCaseColumn = 11, kCaseLast = 12;
    const SeriesCardConfig& config() const { return config_; }

    void LOAD_SO_02();
    void JIREI_CALL();
    void JIREI_HEAD_SET(const std::string& kind);
    // The adopted cases of the kind; the second argument is not used.
    void JIREI_LOAD_SAIYO(const std::string& kind, const std::string& name = {});
    // Marks or clears one column in every row by the screen's rule.
    virtual void SET_COL_CHECK(int col, bool on) = 0;
    // Marks one cell by the screen's rule.
    virtual void SET_CELL_ON(int col, int row) = 0;
    void TOOL_CLICK(const std::string& id);
    void ToolCommand(const std::string& id) { TOOL_CLICK(id); }
    void PRN_PREVIEW();
    void CSCmdBtn1_Click(int index);
    void vaSpread1_Click(int col, int row);
    void vaSpread2_Click(int col, int row);
    void SelectTab(int index);
    void PANEL_RESIZE() {}
    int ShownTab() const { return tab_; }
    bool Marked(const forms::Grid& g, int col, int row) const;
    bool Locked(int col, int row) const;

    // The print runs (false when refused before printing) and the blank page.
    bool PRN_MAIN();
    bool PRN_MAIN2();
    int PRN_NULL(int duplex, bool start);

    // Print mode (0 printer, 1 preview, 2 PDF) and the PDF choice (1 one file, 0 one per land).
    int PrintMode = 0;
    short pu_iPdfKbn = 1;
    std::string pu_sPdfFolderPath;

    // Called after each printed cell (tests act between cards).
    std::function<void()> onBetweenCards;

protected:
    // The land list's cell: a refusal when it cannot take a mark (true: the click was refused).
    virtual bool refuseClick(int col, int row) = 0;
    // Locks the cells that take no mark, once the rows of the list (numbers, row 1 first) are written.
    virtual void lockLandCells(const std::vector<std::string>& numbers) { (void)numbers; }
    // Prints the card of a marked cell of a land; answers the pages it added.
    virtual int printLandCell(int col, int row, const std::string& number, int duplex, int binding) = 0;
    virtual const char* landStatus(int col) const = 0;
    // Prints the card of a marked case; answers the pages it added.
    virtual int printCase(const CardKind& kind, int row, const std::string& name, double number,
                          const std::string& lands) = 0;
    virtual const char* caseStatus(const CardKind& kind) const = 0;
    void lockCell(int col, int row);
    int quality() const;
    // The page's slot (文字(1, text), 実数(1, number)) of a land; false without the database or the land.
    static bool slotKey(const std::string& page, const std::string& land, int text, int number, std::string& name,
                        double& caseNumber);
    // The case of the land's slot for `col` in a group of `count` slots from column `first` on (each
    // slot's 文字 and 実数 value numbers); false for a column outside the group or a land without it.
    static bool columnSlotKey(const std::string& page, const int (*slots)[2], int count, int first, int col,
                              const std::string& land, std::string& name, double& caseNumber);

public:
    // The value of (標準地番号, 頁番号, 値番号) in a table of an open page database: "文字テーブル" through
    // GET_DATA_STR, "実数テーブル" through GET_DATA_DBL (an empty land looks up (頁番号, 値番号) alone).
    static std::string GET_DATA_STR(dao::Database& db, const char* table, const std::string& land, double page,
                                    double value);
    static double GET_DATA_DBL(dao::Database& db, const char* table, const std::string& land, double page, double value);

protected:

private:
    void buildLayout();
    void formLoad();
    void formUnload();
    void FORM_INIT();
    void LOAD_INI();
    CardRun run();

    CardControls controls();

    const SeriesCardConfig& config_;
    const CardTable table_;
    int tab_ = 0;
    bool activatedOnce_ = false;
};

}  // namespace print
