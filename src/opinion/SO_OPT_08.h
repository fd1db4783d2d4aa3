// SO_OPT_08 (精通者意見価格調書(宅地用)): the older form of the expert-opinion price list, one grid
// row of 14 columns per standard land of the tax office (this year's opinion price, leasehold ratio,
// the half-year and annual variation rates, the predicted sale price, a branch land's figures),
// kept in SO_OPT_08.MDB with its two options in the valuation folder's Kelmar.ini [SO_OPT_08].
// Document code 8 and the main menu's 旧意見価格調書 open it; it hands back to the document
// navigation when it closes.
//
// The files: SO_OPT_08.cpp (layout, life cycle, store, commands, import from SO_OPT_04),
// SO_OPT_08_calc.cpp (row arithmetic, predicted prices, colours and the list OPT-08-OLD).
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "opinion/older_worksheets.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace masters::ui {
class frmListBox;
}

class SO_OPT_08 : public forms::Form {
public:
    static constexpr int kCols = 14;
    static constexpr int kMinRows = 100;

    forms::Label Label3{*this, "Label3"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 署
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 最大行, 1 予想売買価格の率
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};     // 3 行追加, 6 予想売買価格を計算
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // 変動率計算モード
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};  // 予想売買価格の端数
    forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};  // ｶｰｿﾙの移動
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};        // 0 範囲指定モード
    forms::Grid vaSpread1{*this, "vaSpread1", 0};
    forms::Grid vaSpread2{*this, "vaSpread2"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};

    SO_OPT_08();
    ~SO_OPT_08() override;

    bool FormActivated = false;
    bool SkipSaveOnUnload = false;
    bool ListOpen = false;

    // --- store ---
    void DATA_CLA();
    void DATA_GET();
    // False (after a message) when the list could not be written; the stored one is then kept.
    bool DATA_PUT();

    // --- arithmetic and display ---
    void KEISAN(int row);
    void Disp_Color();
    // The rates and the branch price a row works out take no typing while its figures give them (a
    // figure typed there would be replaced as the cell is left): set as the cursor enters the row
    // and as it changes.
    void LockWorkedCells(int row);
    void PredictedPrices();  // 予想売買価格を計算
    void pr_fmListBox_ListEnter(const std::string& text);
    void HidePicker();

    // --- commands ---
    void RunToolCommand(const std::string& id);
    void ImportStatement();  // ID_評定根基等明細書より取込
    void RowCountButton();
    void ApplyRangeMode();

    // --- print (1 printer, 2 preview, 3 PDF) ---
    void PrintList(int mode);
    // The list's pages of the marked rows, run once as its print check's rehearsal and then for real.
    void listPages(int mode, const std::vector<int>& rows);

    double c(int col, int row) const;
    std::string text(int col, int row) const { return vaSpread1.GetText(col, row); }
    std::string trimmed(int col, int row) const;
    void put(int col, int row, double v);
    int lastDataRow() const;
    int rateMode() const;        // Option1 index
    int saleRounding() const;    // Option3 index

private:
    // The ratios (column 14) as the user typed them and the prices left them, by row: a price
    // typed after that works such a ratio out again says which figure it replaced.
    std::unordered_map<int, std::string> typedRatios_;
    void readStore();
    opinion::ShownSheet asLoaded_;
    void buildToolbar();
    void buildGrid();
    void buildLayout();
    void firstActivation();
    void cellChanged(int col, int row);
    void ratio(int row);
    void keyDown(int& keyCode);
    void jump(int target);
    void endEdit();
    void sortOn(int col, bool descending);

    std::unique_ptr<masters::ui::frmListBox> picker_;
};
