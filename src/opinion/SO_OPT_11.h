// SO_OPT_11 (精通者意見価格調書(宅地用)の評定根基等明細書): the expert-opinion price worksheet of the
// valuation file. One grid of 74 columns, one row per standard land the appraiser gives an opinion on
// (principal lands and their branches), kept in SO_OPT_11.MDB; every edit recomputes the row and the
// rows based on it; the tool bar carries the roll-forward, marking, sorting, search, price-file and
// print commands. The settings page is kept in the valuation folder's Kelmar.ini [SO_OPT_11].
//
// The files: SO_OPT_11.cpp (layout, life cycle, store, settings), SO_OPT_11_calc.cpp (row
// arithmetic), SO_OPT_11_display.cpp (views, colours, cursor), SO_OPT_11_commands.cpp (the tool bar,
// bulk assignments, sorts, search), SO_OPT_11_prices.cpp (yearly price files), SO_OPT_11_print.cpp.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "opinion/older_worksheets.h"
#include "opinion/worksheet_columns.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/toolbar.h"
#include "platform/forms/typed_cells.h"

namespace masters::ui {
class frmListBox;
class frmListBox_KAN;
}
namespace dao {
class Recordset;
}
namespace opinion::rowcalc {
struct Options;
}
namespace core {
class frmReplace;
}
class SO_OPT_11_Search;

class SO_OPT_11 : public forms::Form {
public:
    static constexpr int kCols = 74;
    static constexpr int kMinRows = 300;

    // Top panel.
    forms::Panel SSPanelTop{*this, "SSPanelTop"};
    forms::Label Label3{*this, "Label3"};
    forms::ControlArray<forms::Frame> Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> Option8{*this, "Option8"};  // シート表示
    forms::ControlArray<forms::OptionButton> Option2{*this, "Option2"};  // ｶｰｿﾙの移動
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};        // 0 署
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 最大行, 1 予想売買の率
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};     // 3 行追加
    forms::Button CSCmd_MAP{*this, "CSCmd_MAP"};
    forms::Button CSCmdBtn2{*this, "CSCmdBtn2"};
    forms::ControlArray<forms::Button> SSCommand1{*this, "SSCommand1"};   // 0 データシート, 1 設定事項
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    // Body.
    forms::Grid vaSpread1{*this, "vaSpread1", 0};
    forms::ControlArray<forms::Panel> SSPanelBody{*this, "SSPanelBody"};  // 1 settings page
    forms::ControlArray<forms::OptionButton> Option3{*this, "Option3"};   // 意見価格の端数処理
    forms::ControlArray<forms::OptionButton> Option4{*this, "Option4"};   // 場所的修正
    forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};         // 0 場所的修正計算端数処理
    forms::ControlArray<forms::OptionButton> Option7{*this, "Option7"};   // 予想売買価格の端数
    forms::ControlArray<forms::OptionButton> Option9{*this, "Option9"};   // 計算モード
    forms::ControlArray<forms::OptionButton> Option5{*this, "Option5"};   // 印刷スタイル
    forms::Panel SSPanelButton{*this, "SSPanelButton"};
    forms::Label LabelComment{*this, "LabelComment"};
    forms::Panel SSPanelEda{*this, "SSPanelEda"};
    // Progress panel of the long commands.
    forms::Panel SSMsg{*this, "SSMsg"};
    forms::ControlArray<forms::Label> lblMsg{*this, "lblMsg"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Button cmdBreak{*this, "cmdBreak"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};
    // Hidden helpers of the prints.
    forms::Grid PrnSpread{*this, "PrnSpread"};
    forms::ListBox List1{*this, "List1"};

    SO_OPT_11();
    ~SO_OPT_11() override;

    // --- form state ---
    bool FormActivated = false;
    bool SkipSaveOnUnload = false;
    // The grid's columns as the sheet first showed them: only columns the user changed since are kept.
    std::string shownColumns_;
    bool SettingsLoading = false;
    bool CancelRequested = false;
    bool PasteInProgress = false;
    int PickerBoxIndex = -1;
    int SheetView = 0;
    int CalcModeIndex = 0;
    std::string AppraiserName;
    std::string KoujiNumberList, KijunNumberList;
    // Yearly price files (Kakaku_FileChck).
    std::string KoujiFilePath, ChousaFilePath, KoujiYearText, ChousaYearText;
    bool KoujiFileExists = false, ChousaFileExists = false;

    // A modeless screen another subsystem opens over the sheet (外部CSV取込): it binds the sheet's
    // grid, so it goes when the sheet goes.
    std::unique_ptr<forms::Form> CompanionScreen;

    // --- public members other screens call ---
    void vaSpread1Change(int gridIndex, int col, int row);
    void InsertRow(long row);
    void AddMaxrow();
    long GetHyojuntiRow(const std::string& number, bool newRow);
    long GetOyaRow(const std::string& number, bool withOthers);
    void FDCopy();
    void ReCALC();
    void zpfClearHonNen(bool wizard);

    // --- store and settings ---
    void DATA_CLA();
    void DATA_GET();
    // False (after a message) when the worksheet could not be written; the stored one is then kept.
    bool DATA_PUT();
    void DATA_GET_INI();
    void DATA_PUT_INI();
    void LOAD_SO_01();
    void Disp_Body(int page);
    void ZpfResize();
    void RowCountButton();

    // --- row arithmetic ---
    void KEISAN(int col, int row);
    void KEISAN_1(int col, int row);
    void KEISAN_2(int col, int row);
    void KEISAN_3(int col, int row);
    void KEISAN_4(int col, int row);
    void KEISAN_5(int col, int row);
    void KEISAN_HonNenRitu(int col, int row);
    void KEISAN_UCHIWAKE(int row);
    void KEISAN_KANKYOU(int row);
    double KEISAN_HenNen(int row);
    double KEISAN_HenSita(int row);
    double KEISAN_HenUe(int row);
    bool LOCK_IKENKIN(int tick, int row) const;
    std::string Oya_Kubun_Check(int row) const;
    bool Oya_Kakaku_Get(int row);
    void Oya_Kakaku_Chenge(int row);
    void ReCALC_Kankyou();
    void KEISAN_1_BAK(int row);
    void KEISAN_HYOUJYUN(int row);
    void KEISAN_HenAve(int row) {}
    void ComboRecalc();

    // --- display ---
    void Disp_Col();
    void Disp_Row();
    void Disp_Color();
    void Disp_Color_Row(int row);
    void Disp_Color_Lock(int tick, int row);
    void KEISAN_KAKAKU_CHECK(int row);
    void EnterCell(int oldCol, int oldRow, int newCol, int newRow);
    void zpfSSKeyPress();
    // The cells a row works out take no typing while its figures give them (a figure typed there
    // would be replaced as the cell is left): ① unless ①手入力 is ticked, ② unless ②手入力 is,
    // the rates, the expected sale price and its ratio, the branch price, the comparison price and
    // the location correction by the mode. Set as the cursor enters the row and as the row changes.
    void LockWorkedCells(int row);
    // Opens them again, for a paste that carries rows as they were copied.
    void OpenWorkedCells(int row);
    std::string Oya_Combo() const;
    void ApplyRangeMode();
    void zpfOption9Mode(int index);

    // --- commands ---
    void ToolCommand(const std::string& id);
    void SetupLocationColumns(long row);
    long MarkAllRows();
    bool IsPrincipalKind(long row) const;
    std::string zpfGet_Syurui(int col, int row) const;
    void zpfComment(int col, int row);
    void HidePickers();
    bool CheckCancel();
    void OpenHijunSheet(long row);
    void zpfMoveHonNen();
    void zpfMoveIkenHonNen();
    void AssignHalfYearRates();
    void AssignChildRates();
    void OldDataConvert();
    // The tax office's expert-opinion CSV (ID_CSV読み込み, ID_CSV作成).
    void CSV_Read();
    void CSV_Write();
    // Location data of the marked rows.
    void KenShiku_BatchSet();
    void LatLon_Get();
    void LatLon_Clear();
    void ShowLandsOnMap();
    void pr_fmListBox_ListEnter(const std::string& text);
    void pr_fmListBox_KAN_ListEnter(const std::string& text);

    // --- sorting and search ---
    void zpfSortBangou(bool wizard);
    void zpfSortBangouNum(bool wizard);
    void zpfSortKubunBangou(bool wizard);
    void zpfSortHijunBangou(bool wizard);
    void ShowNumberSearch(int kind);
    void SearchValue(SO_OPT_11_Search& dialog, int kind);

    // --- yearly price files ---
    void Kakaku_FileChck();
    bool Kakaku_Get(long row, const std::string& kind, double prefecture, const std::string& name, double use,
                    double serial);
    void Kakaku_ReCalc(bool wizard);
    struct PriceTable;
    void Kakaku_Factors_Put(long row, PriceTable& table);
    static std::string Kakaku_Factor_Text(const std::string& item, const std::string& value);
    void Kakaku_File_Create();
    void LOAD_MST_003();

    // --- printing (mode 1 printer, 2 preview, 3 PDF) ---
    void PRN_Hyotei(int mode);
    void PRN_HyoteiList(int mode);
    void PRN_3(int mode);
    void PRN_4(int mode);
    std::string PRN_Oya_Name_Get(long row, const std::string& base) const;
    // The template items the prints have written since the program started, by template file.
    static std::set<std::string> ItemsWritten(const std::string& templateName);

    // Cell helpers: c(n) of the Parts (the number a cell's text begins with) and writes.
    double c(int col, int row) const;
    std::string text(int col, int row) const;
    std::string trimmed(int col, int row) const;
    void put(int col, int row, double v);
    void putText(int col, int row, const std::string& t);
    // A cell's fore or back colour (the row arithmetic's colours go through here).
    void cellColour(int col, int row, bool back, long colour);
    // The highest row holding any value.
    int lastDataRow() const;
    // The row of the land a row names as its base (column 27): -1 when it names none, 0 when no
    // row holds that land.
    int baseRow(int row) const;
    int opinionRounding() const;   // Option3 index
    int locationMode() const;      // Option4 index
    int saleRounding() const;      // Option7 index
    int viewIndex() const;         // Option8 index

private:
    void readStore();
    opinion::ShownSheet asLoaded_;
    void buildLayout();
    void buildGrid();
    void buildToolbar();
    void buildSettings();
    void cellChanged(int col, int row);
    void workOutChange(int col, int row);
    void buttonClicked(int col, int row);
    void keyDown(int& keyCode);
    void showProgress(const std::string& caption, int max);
    void hideProgress();
    bool needsMarks();
    long markedRows() const;
    void clearBlock(int col, int row, int col2, int row2);
    void sortOn(const std::vector<int>& keys, const std::vector<bool>& descending, bool withKeyColumn);
    void jump(int target);
    std::string settingsFile() const;
    // A print job over the marked rows (statements: principal rows only).
    bool buildPrintList(bool statements);
    // The four prints' pages, run once as their print check's rehearsal and then for real.
    void statementPages(int mode, bool withName);
    void statementListPages(int mode);
    void summaryPages(int mode);
    void opinionListPages(int mode);

    // The cell choosing a comparison base put the cursor on (column, row; 0 when none): the Enter or
    // Tab that took the choice has moved already and moves no further.
    int baseCursorCol_ = 0, baseCursorRow_ = 0;
    // The figures the user typed into the sheet: a rule of the row that works one out again (a
    // rate from the prices, the rates from a land) says which figure it replaced.
    forms::TypedCells typedCells_{[](const forms::Grid& g, int col, int row) {
        return opinion::IsFigureCell(g, col, row) ? opinion::ColumnCaption(col) : std::string();
    }};

    std::unique_ptr<masters::ui::frmListBox> picker_;
    std::unique_ptr<masters::ui::frmListBox_KAN> pickerKan_;
    std::unique_ptr<core::frmReplace> replace_;  // modeless: it stays beside the sheet
    // The row arithmetic (worksheet_row_calc.h) over the grid for an edit, through the cell helpers
    // (GridCells), and for ReCALC over plain numbers held beside the grid (WalkState): kept between
    // walks while the grid is unchanged, and only the cells that changed are written back.
    struct GridCells;
    struct WalkCells;
    struct WalkState;
    std::unique_ptr<WalkState> walk_;
    opinion::rowcalc::Options calcOptions() const;
    // Reads the walk's rows from the grid (values, and with `styles` the cell rules and colours).
    void gatherWalk(WalkState& w, int last, bool styles);
    void writeWalk(WalkState& w);
    // While Kakaku_ReCalc walks the sheet: the two yearly files and the site-factor store stay open.
    struct PriceSession;
    std::unique_ptr<PriceSession> prices_;
    std::vector<int> printRows_;
    std::vector<std::string> printBases_;
    int printMode_ = 0;
};
