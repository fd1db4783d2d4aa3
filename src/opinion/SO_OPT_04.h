// SO_OPT_04 (精通者意見価格調書(宅地用)の評定根基等明細書): the older form of the expert-opinion
// worksheet, kept for worksheets held in its layout. One grid of 56 columns, one row per standard
// land (principal lands priced from a published price, branch lands by a location correction),
// kept in SO_OPT_04.MDB; files stamped before "20041201" are read in the earlier ten-column layout.
// Settings in the valuation folder's Kelmar.ini [SO_OPT_04]. Document code 4 and the main menu's
// 旧評定根基等明細書 open it; it hands back to the document navigation when it closes.
//
// The files: SO_OPT_04.cpp (layout, life cycle, store, display, keys), SO_OPT_04_calc.cpp (row
// arithmetic and published prices), SO_OPT_04_commands.cpp (tool bar, import from SO_OPT_08),
// SO_OPT_04_print.cpp (statement OPT-04 and its list).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "opinion/older_worksheets.h"
#include "opinion/yearly_prices.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox;
}
namespace core {
class frmReplace;
}

class SO_OPT_04 : public forms::Form {
public:
    static constexpr int kCols = 56;
    static constexpr int kMinRows = 100;

    forms::Label Label3{*this, "Label3"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::Label> Label2{*this, "Label2"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 署
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 最大行
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};     // 3 行追加
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};  // 意見価格の端数処理
    forms::ControlArray<forms::OptionButton> Option4{*this, "Option4"};  // 場所的修正
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};        // 0 場所的修正計算端数処理
    forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};  // ｶｰｿﾙの移動
    forms::ControlArray<forms::OptionButton> Option5{*this, "Option5"};  // １頁スタイル
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::Grid vaSpread1{*this, "vaSpread1", 0};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};

    SO_OPT_04();
    ~SO_OPT_04() override;

    // The 56 columns as designed (titles, cell types, limits, widths, colours), for any grid laid
    // out like this worksheet's.
    static void SetupColumns(forms::Grid& grid);

    // --- form state ---
    bool FormActivated = false;
    bool SkipSaveOnUnload = false;
    bool PasteInProgress = false;
    int PickerTarget = -1;
    std::string KoujiNumberList, KijunNumberList;
    opinion::YearlyPriceFiles PriceFiles;  // Kakaku_FileChck

    // --- store ---
    void DATA_CLA();
    void DATA_GET();
    void DATA_GET_OLD();
    // False (after a message) when the worksheet could not be written; the stored one is then kept.
    bool DATA_PUT();
    // Whether SO_OPT_04.MDB carries the earlier ten-column layout (stamped before "20041201").
    static bool StoredInEarlierLayout();

    // --- display ---
    void Disp_Col();
    void Disp_Color();
    void ColorPrincipalPrice(int row);
    void ColorBranchPrice(int row);
    // The cells a row works out take no typing while its figures give them (a figure typed there
    // would be replaced as the cell is left): set as the cursor enters the row and as it changes.
    void LockWorkedCells(int row);
    // Opens them again, for a paste that carries rows as they were copied.
    void OpenWorkedCells(int row);
    void ApplyRangeMode();
    void pr_fmListBox_ListEnter(const std::string& text);
    void HidePicker();
    std::string Oya_Combo() const;

    // --- arithmetic and published prices ---
    void KEISAN(int row);
    void Keisan2(int row);
    void Keisan3(int row);
    bool Oya_Kakaku_Get(int row);
    void Oya_Kakaku_Chenge(int row);
    std::string Oya_Name_Get(int row, const std::string& principal) const;
    void Kakaku_FileChck();
    bool Kakaku_Get(int row, const std::string& kind, double prefecture, const std::string& name, double division,
                    double serial);
    void Kakaku_ReCalc();
    void LOAD_MST_003();
    // ID_再計算 after its question.
    void RecalculateAll();

    // --- commands ---
    void RunToolCommand(const std::string& id);
    void ImportOpinionList();
    void CreatePriceFile();
    void RowCountButton();

    // --- prints (1 printer, 2 preview) ---
    void PrintBasis(int mode);
    void PrintBasisList(int mode);

    // Cell helpers: the number of a cell's text, its text, trimmed, and writes.
    double c(int col, int row) const;
    std::string text(int col, int row) const { return vaSpread1.GetText(col, row); }
    std::string trimmed(int col, int row) const;
    void put(int col, int row, double v);
    int lastDataRow() const;
    int roundingOption() const;  // Option3 index
    int locationMode() const;    // Option4 index

private:
    void readStore();
    opinion::ShownSheet asLoaded_;
    void buildToolbar();
    void buildGrid();
    void buildLayout();
    void firstActivation();
    void readSettings();
    void writeSettings();
    void cellChanged(int col, int row);
    void buttonClicked(int col, int row);
    void leaveCell(int newCol, int newRow);
    void keyDown(int& keyCode);
    void enterKey();
    void comboClicked();
    void jump(int target);
    void endEdit();
    void selectedBlock(int& c1, int& r1, int& c2, int& r2) const;
    bool collectPrintRows();
    // The two prints' pages, run once as their print check's rehearsal and then for real.
    void basisPages(int mode);
    void basisListPages(int mode);

    std::unique_ptr<masters::ui::frmListBox> picker_;
    std::unique_ptr<core::frmReplace> replace_;
    // While Kakaku_ReCalc walks the rows the two yearly files stay open.
    opinion::PublishedPriceReader* prices_ = nullptr;
    std::vector<int> printRows_;
};
