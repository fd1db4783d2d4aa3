// The provisional-value reports (概報評価額調書), one window per land group: SO_OPT_02 general
// (宅地区分 1-3), SO_OPT_022 large factory (4), SO_OPT_023 golf course and prospective land (5, 6).
// One row per registered land of the group, rebuilt from the registry at every opening; what the
// appraiser types is kept per land (標準地番号, 1, column) in the window's own database, so it follows
// its land through re-sorting and comes back when a reclassified land returns. The rows exchange
// their values with the report pages (評価書より読込 / 評価書へ転送) and print on up to seven layouts.
//
// The three windows are one class with a table of their differences (ProvisionalTraits).
#pragma once

#include <string>
#include <vector>

#include "opinion/document_frame.h"
#include "store/page_values.h"
#include "platform/forms/grid.h"

namespace opinion {

struct ProvisionalTraits {
    const char* window;
    const char* caption;
    std::vector<int> kinds;         // 宅地区分 of the group
    bool general;                   // SO_OPT_02: 11 columns, 備考 check, 備考文章, 「鑑定評価額」 option
    const char* pricePage;          // 標準価格 (1, 1)
    const char* leaseholdA;         // 借地権割合 (1, 2) for "Ａ" ("" none)
    const char* leaseholdI;         // for "Ｉ"
    // The layouts by Option3 index: caption, template, lines, first line y, pitch, header band a.
    struct Layout {
        const char* caption;
        const char* file;
        int lines, y0, pitch;
        bool bandA;
        int edition;  // 0, 26 (H26様式), 30 (H30様式)
    };
    std::vector<Layout> layouts;
    int designLayout;               // the style on at design time
    const char* note;               // the note of the H26 and H30 layouts ("" none)
};

class ProvisionalReport : public TaxOfficeDocument {
public:
    forms::Grid vaSpread1{*this, "vaSpread1", 0};
    forms::Grid vaSpread2{*this, "vaSpread2"};  // the ticked rows of a print
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::Frame> Frame2{*this, "Frame2"};
    forms::ControlArray<forms::Frame> Frame3{*this, "Frame3"};
    forms::ControlArray<forms::Frame> Frame4{*this, "Frame4"};
    forms::ControlArray<forms::Frame> Frame5{*this, "Frame5"};
    forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};
    forms::ControlArray<forms::OptionButton> Option4{*this, "Option4"};
    forms::ControlArray<forms::OptionButton> Option5{*this, "Option5"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};

    const ProvisionalTraits& traits() const { return traits_; }
    int columns() const { return traits_.general ? 11 : 10; }
    int seiriColumn() const { return traits_.general ? 11 : 10; }
    int userColumn() const { return traits_.general ? 10 : 9; }
    bool registryColumn(int col) const;

    void DATA_CLA(int flag = 0) override;
    void DATA_GET() override;
    // Fills the rows from the registry; false when the registry is missing (the window is closed).
    bool LOAD_SO_02();
    void SortRows();
    void FillRowOrderList();
    void Data_IN();
    void Data_OUT();
    void TransferToReport() { Data_OUT(); }
    void PrintReport(int mode) { PrintDocument(mode); }
    // The index of the chosen Option3 button (0 when none is on).
    int layoutIndex() const;

protected:
    explicit ProvisionalReport(const ProvisionalTraits& traits);
    void firstActivation() override;
    bool saveDocument() override;
    void beforeUnload() override;
    bool documentCommand(const std::string& id) override;
    // The ticked rows into vaSpread2 (the rows of a print); false, with a message, when none is.
    bool readyToPrint() override;
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;

private:
    void buildGrid();
    void buildLayout();
    std::string settingsFile() const;
    double cellNumber(int col, int row) const;
    bool ticked(int row) const { return vaSpread1.GetText(1, row) == "1"; }
    const ProvisionalTraits& traits_;
    bool registryMissing_ = false;
    store::ShownTexts shownTexts_;
    std::vector<int> printRows_;
};

class SO_OPT_02 : public ProvisionalReport {
public:
    SO_OPT_02();
};
class SO_OPT_022 : public ProvisionalReport {
public:
    SO_OPT_022();
};
class SO_OPT_023 : public ProvisionalReport {
public:
    SO_OPT_023();
};

}  // namespace opinion
