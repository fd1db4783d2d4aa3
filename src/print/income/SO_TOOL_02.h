// SO_TOOL_02 (収益価格算定内訳一覧表): one row per direct-method income record of the open valuation
// file — the land, its areas and buildings, income and cost totals, the income price, the expected
// price the appraiser types or reads from the report, and three ratios — rebuilt from
// "Qv_SO_S01.MDB" at each opening; the land-kind word, the structures typed over "その他", the
// expected prices and the header are kept in "SO_TOOL_02.MDB". Ticked rows are checked by the income
// check and printed nine to a page ("Tool-02.crf").
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"

namespace report {
class Page;
}

class SO_TOOL_02 : public forms::Form {
public:
    static constexpr int kCols = 34;
    static constexpr int kRowsPerPage = 9;
    static constexpr int kFirstScreenRows = 40;  // rows shown before the rest of a long list is read

    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};  // (0) the file's title line
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // (0) 県ｺｰﾄﾞ
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // (0) 所属分科会, (1) 評価員名
    forms::Frame Frame1{*this, "Frame1"};                             // 印刷区分
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // (4) 再読込, (5) 見込欄に1㎡価格を読込
    forms::Label Label1{*this, "Label1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label Text1{*this, "Text1"};

    SO_TOOL_02();
    ~SO_TOOL_02() override;

    void LOAD_DATA();
    void LOAD_SO_02();
    void KUBUN_CHAK();
    void LOAD_SO_01();
    void LOAD_SO_06();
    void KEISAN(int row);
    void DATA_CLA();
    void SO_TOOL_02_LOAD(int keepMasterStructures);
    bool SO_TOOL_02_SAVE();
    void RunToolCommand(const std::string& id);
    int MarkAdoptedRows();
    void ArrangeLayout();
    // 0 printer, 1 preview, 2 PDF (the file asked for after the ticks and the print check).
    void PRN_MAIN(int mode);
    // The list's pages of the ticked lands, run once as the print check's rehearsal and then for real.
    void printPages(int mode);
    // "印刷したい宅地に印をつけて下さい" and false when no land is ticked.
    bool CheckTickedLands();
    void PRN_1(int row, bool firstPage);

    double number(int col, int row) const;
    int pagesPrinted() const { return pages_; }
    // Called when a long list's first screen of rows is complete and shown (the rest still to come).
    std::function<void(int rows)> onFirstScreen;

private:
    // Reads the records into sorted rows; with firstScreen, a long list's first rows are complete
    // (firstScreen fills in what else they show) and shown before the rest are read.
    void loadRows(const std::function<void(int rows)>& firstScreen);
    void applySaved(int keepMasterStructures, int from, int to, bool header);
    void landKindWords(int from, int to);
    void markKinds(int from, int to);
    void reload();
    void readExpectedPrices();
    int chosenOption() const;

    bool activated_ = false;
    // The list and what is kept of it were read whole as the window first showed: only then is
    // what it shows saved as it closes (a list that could not be read holds nothing of the user's).
    bool readWhole_ = false;
    bool reloading_ = false;
    int kindRows_ = 0;  // while the first screen is filled: the rows KUBUN_CHAK ticks
    std::string eraText_;
    double eraYear_ = 0;
    std::unique_ptr<report::Page> page_;
    int pageRows_ = 0;
    int pages_ = 0;
    int printMode_ = 0;
};
