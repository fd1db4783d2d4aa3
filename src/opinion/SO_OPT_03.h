// SO_OPT_03 (鑑 定 標 準 地 の 価 格 一 覧 表): the price list of the appraised standard lands. Every
// registered land is one row of the list grid, the highest standard residential land the one row of
// the reference grid; the cells are kept per land in "SO_OPT_03.MDB" (標準地番号, 頁番号 1, column;
// the reference row under "最高標準宅地", 頁番号 2). Columns 8 to 10 are what the appraised-value pages
// read (SO_08.DATA_GET_SO_OPT_03). Files: SO_OPT_03.cpp (window, store, arithmetic, tools),
// SO_OPT_03_import.cpp (report pages, provisional reports, survey sheets), SO_OPT_03_print.cpp.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "opinion/document_frame.h"
#include "store/page_values.h"
#include "platform/forms/grid.h"
#include "platform/forms/typed_cells.h"

namespace opinion {

class SO_OPT_03 : public TaxOfficeDocument {
public:
    static constexpr int kCols = 36;
    static constexpr int kRefCols = 31;
    static constexpr const char* kReferenceKey = "最高標準宅地";

    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};  // (0) the list, (1) the reference row
    forms::Grid vaSpread2{*this, "vaSpread2"};                        // the ticked rows of a print
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};  // ｶｰｿﾙの移動
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};  // 対前年比表示形式
    forms::ControlArray<forms::OptionButton> Option4{*this, "Option4"};  // 様式
    forms::ControlArray<forms::OptionButton> Option5{*this, "Option5"};  // 指数桁数
    forms::ControlArray<forms::OptionButton> Option6{*this, "Option6"};  // 価格小数点
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Panel SSPanelBottom{*this, "SSPanelBottom"};

    SO_OPT_03();
    ~SO_OPT_03() override;

    int AppraiserNumberKind = 0;
    int ListGridIndex = 0;

    forms::Grid& list() { return vaSpread1[0]; }
    forms::Grid& reference() { return vaSpread1[1]; }

    // --- store and rows ---
    void DATA_CLA(int flag = 2) override;
    void DATA_GET() override;
    // False when the registry is missing or holds no land (the window is closed).
    bool LOAD_SO_02();
    void LOAD_SO_01();
    void SortRows();
    void InitDisplayOrder();
    // --- arithmetic and display ---
    void KEISAN(int grid, long row);
    void KeisanAll();
    void Keisan_Color();
    void ApplyIndexFormat();
    // --- zoning texts ---
    static std::string KUIKI_Get(const std::string& area);
    static std::string Yototiiki_Get(const std::string& area, const std::string& zoning);
    static std::string KenpeiYoseki_Get(std::string zoning, double coverage, double floorRatio, double coverage2,
                                        double floorRatio2, const std::string& area = {});
    // --- imports and the transfer ---
    void Data_IN();
    void DATA_IN_GAIHOU();
    void LOAD_SO_H();
    void LOAD_SO_H2();
    void Data_EXP();
    // --- tools and print ---
    void RunToolCommand(const std::string& id) { ToolCommand(id); }
    void PrintPriceList(int mode) { PrintDocument(mode); }
    void pr_fmListBox_ListEnter(const std::string& text) override;

    // A cell's number (an empty cell is 0) and text.
    double num(int grid, int col, int row);
    std::string text(int grid, int col, int row);
    void putNumber(int grid, int col, int row, double value);
    bool ticked(int row) { return text(0, 1, row) == "1"; }
    int formIndex() const;

protected:
    void firstActivation() override;
    bool saveDocument() override;
    void beforeUnload() override;
    bool documentCommand(const std::string& id) override;
    // The ticked rows into vaSpread2 (the rows of a print); false, with a message, when none is.
    bool readyToPrint() override;
    std::vector<BlankBox> blanksBeforePrint() override;
    void printPages(int mode) override;

private:
    // The figures the user typed into the list (0) and the reference row (1).
    forms::TypedCells typedCells_[2];
    void buildGrids();
    void buildLayout();
    void loadSurveySheets(bool typicalLand);
    void enterInGrid(int grid);
    // 記憶, 貼り付け, クリア and マスタに登録 of the grids' context menus.
    void gridMenuCommand(const std::string& id);
    void cellEntered(int grid, int col, int row);
    std::string settingsFile() const;
    bool closedByLoad_ = false;
    std::vector<int> printRows_;
    // Each 標準地番号 of the list's rows as LOAD_SO_02 wrote them: its place in the registry's
    // order, the list row less one (the first row of a number two lands share).
    std::unordered_map<std::string, std::size_t> landRows_;
    store::ShownValues shown_;
};

}  // namespace opinion
