// KAN_MAP: the case-drawing window ("事例地の図面設定"). Each case of the case database can carry a
// location map (位置図, slot 1) and a plot map (地形図, slot 2): image files in the open valuation
// file's folder, registered by name in 図形１ of that folder's "SO_MAP.MDB". The window lists the cases
// of one kind, assigns files to them (file list double-click, drop on a preview), scans, pastes,
// crops and takes map captures; the register takes the list's names when the list is reloaded and
// when the window closes.
//
//   maps::ui::KAN_MAP& w = maps::ui::KAN_MAP::open();
//   w.Disp(&card, "東京", 12);          // from a card: that case, then the card again on closing
//
// Register names are file names inside the work folder: a name that would leave it (absolute, or
// with a ".." part) is never shown, trashed or written to. Names longer than the register's 60
// characters are refused with a message rather than stored cut (a cut name would name no file).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"
#include "platform/forms/list_view.h"
#include "platform/forms/toolbar.h"
#include "platform/shell/safe_file.h"

namespace maps::ui {

class KAN_MAP_Disp;

// The seven kinds that carry drawings.
struct DrawingKind {
    const char* label;     // 事例区分 and the kind selector's text
    const char* screen;    // calling card
    const char* database;  // case database in the work folder
    const char* code;      // code in standard drawing names
    int family;            // 0 transaction, 1 income, 2 rental / development (flat tables)
};
const std::vector<DrawingKind>& drawingKinds();
const DrawingKind* findDrawingKind(const std::string& label);

// What a map capture window hands back after it closed.
struct CaptureResult {
    double pu_lat = 0, pu_lon = 0;  // the case position, 0 when none
    int pu_zu1 = 0, pu_zu2 = 0;     // 1 when the location map, or the plot map, was captured
    double pu_zoom1 = 0, pu_zoom2 = 0;
};
// The capture window of the web map: (window name "FrmMapCapture", "FrmMapCaptureL" or
// "FrmMapCaptureS", caller, case name, case number, database file, three table names; the case flag
// lnJireiFlg is not passed). It shows modally and returns its public values once it has closed.
using CaptureWindow = std::function<CaptureResult(const std::string& window, forms::Form& caller,
                                                  const std::string& kanri1, double kanri2, const std::string& fid,
                                                  const std::string& fnm1, const std::string& fnm2,
                                                  const std::string& fnm3)>;
// Installed once the capture windows exist; until then the two capture commands stay off.
void RegisterCaptureWindow(CaptureWindow window);
bool CaptureAvailable();

class KAN_MAP : public forms::Form {
public:
    // Title strip and panes.
    forms::Panel Picture2{*this, "Picture2"};
    forms::ControlArray<forms::TextBox> ImText2{*this, "ImText2"};
    forms::Splitter SSSplitter1{*this, "SSSplitter1"};
    forms::ControlArray<forms::Panel> PanelBody{*this, "PanelBody"};
    // STEP 1: kind, list buttons, search boxes, the case list.
    forms::ComboBox Combo1{*this, "Combo1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Frame FraCursor{*this, "FraCursor"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ListBox List1{*this, "List1"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    // Panel buttons and the two panels.
    forms::ControlArray<forms::Button> CsCmdChange{*this, "CsCmdChange"};
    forms::ControlArray<forms::Panel> SSPanel2{*this, "SSPanel2"};
    // File panel.
    forms::TextBox ImTxtDrive{*this, "ImTxtDrive"};
    forms::ComboBox Combo2{*this, "Combo2"};
    forms::Button cmdFolderParent{*this, "cmdFolderParent"};
    forms::ListView ListView1{*this, "ListView1"};
    forms::ImageList imgIco{*this, "imgIco"};
    forms::ImageList imgIcoSmall{*this, "imgIcoSmall"};
    forms::Picture Picture1{*this, "Picture1"};
    // Drawing panel.
    forms::ControlArray<forms::Picture> Pic{*this, "Pic"};
    forms::ControlArray<forms::Panel> SSPanel1{*this, "SSPanel1"};
    forms::Panel SSPanelMap1{*this, "SSPanelMap1"};
    forms::Panel SSPanelMap2{*this, "SSPanelMap2"};
    forms::Label J_Name{*this, "J_Name"};
    forms::Label J_SYOZAI{*this, "J_SYOZAI"};
    forms::Label J_Map1{*this, "J_Map1"};
    forms::Label J_Map2{*this, "J_Map2"};
    forms::Label LabelMap1Size{*this, "LabelMap1Size"};
    forms::ControlArray<forms::Button> Command2{*this, "Command2"};
    forms::ControlArray<forms::Panel> SSPanel3{*this, "SSPanel3"};
    forms::Frame FraPrintArea{*this, "FraPrintArea"};
    forms::ControlArray<forms::Label> LabelPrintArea{*this, "LabelPrintArea"};
    forms::Toolbar SSActiveToolBars1{*this, "SSActiveToolBars1"};

    KAN_MAP();
    ~KAN_MAP() override;

    // The window of this run (loaded on first use).
    static KAN_MAP& open();

    // --- opening and list ---
    void Disp(forms::Form* obFrm, const std::string& szName, long lnCode);
    void JIREI_LOAD_WithMap(const std::string& szName, long lnCode);
    void JIREI_LOAD(const std::string& SYURUI, const std::string& szName);
    void JIREI_LOAD_SAIYO(const std::string& SYURUI, const std::string& szName);
    void JIREI_LOAD_DispByCode(const std::string& SYURUI, const std::string& szName, long lnCode);
    void CsCmdChange_Click(int index);
    void Command1_Click(int index);
    void SelectAssignedFile(int col, int row);
    void ShowWorkFolder();
    void ArrangeControls();
    void SaveGridLayout();
    void LoadGridLayout();
    void UpdateToolAvailability();

    // --- register ---
    std::string GetWorkFolder() const;
    void DATA_LOAD();
    // False when the register could not be written (the user was told; the list keeps its names).
    bool DATA_SAVE();
    void Map_Del();
    std::string GetPicName(int PicNo, int lnRow, const std::string& szEndName) const;
    static bool GetType_BMP();
    static void SetPicSizeIni();

    // --- files and preview ---
    void FillFileList();
    void SetPicFile(const std::string& szFileName, int PicNo);
    static double GetBairitu(double SourcePicWidth, double SourcePicHeight, double TransPicWidth,
                             double TransPicHeight);
    void Map_Disp(int Newcol, int NewRow);
    bool DrawScaledPicture(int index, const std::string& path);
    // The size a preview was drawn at (pixels), for each box; 0 x 0 when empty.
    std::pair<int, int> drawnSize(int index) const { return drawn_[index == 0 ? 0 : 1]; }

    // --- acquisition ---
    void Command2_Click(int index);
    void Scan_Start(int PicNo, const std::string& PicName);
    void Paist_Start(int PicNo, const std::string& PicName);
    // After a scan or a paste into the row's slot: puts the cell back as it was when no picture
    // was written.
    void keepOnlyAcquired(int slot, int row, const std::string& before);
    void ClipBrdCopy(int PicNo);
    void MapCapture(const std::string& id);

    // --- tool-bar commands and batch tools (ticked rows: column 1 "1") ---
    void ToolCommand(const std::string& id);
    void ZpfGrayScale();
    void Map_Del_Select();
    // The JAREA packages of the ticked rows (rental and development kinds).
    void ImportJarea();
    int TickedCount() const;
    bool IsTicked(int row) const;

    // --- state ---
    forms::Form* CallerForm = nullptr;
    std::string CallerCaseName;
    long CallerCaseNumber = 0;
    std::string WorkFolder;
    std::string LoadedKind;
    bool ListLoading = false;
    std::string ListedFolder;
    bool SkipSameFolderOnce = false;
    bool ScanAddedFile = false;
    int CurrentPicNo = 0;
    // The code of the appraiser picked into the appraiser box (the box's tag).
    std::string AppraiserCode;
    // The capture window used last: its values after it closed.
    CaptureResult CaptureForm;
    // The crop tool while it is open.
    std::unique_ptr<KAN_MAP_Disp> cropTool;

    // The work folder path of a register name; empty when the name would leave the folder.
    std::string drawingPath(const std::string& name) const;

private:
    void layoutWindow();
    void setupGrid();
    void formLoad();
    void formActivate();
    void formUnload();
    void onLeaveCell(int col, int row, int newCol, int newRow);
    void onEnterKey();
    void onListClick();
    void openPrefecturePicker();
    void openAppraiserPicker();
    void onFileDblClick();
    void goParentFolder();
    const DrawingKind* commonStart(const std::string& kind, bool fullLoad);
    void afterFill(bool showFilePanel);
    void scanButton(int slot);
    void pasteButton(int slot);
    void cropButton(int frameKind, int slot);
    void openButton(int slot);
    std::string slotCell(int slot, int row) const;
    int activeRow() const;
    void reduceSize();
    void convertFormat(int kind);
    void renameToCaseKey();
    void clearNames(const std::string& id);
    void startBackup();
    void startRestore();
    void leave();
    void storeCapturedScales();
    void reloadCaller();
    void openInApplication();
    void showFileProperties();
    void afterBatch(bool redraw);

    bool activated_ = false;
    int pickerMode_ = 0;
    std::pair<int, int> drawn_[2] = {{0, 0}, {0, 0}};
    // The previews drawn from the pictures: a private folder of the program folder's, gone when
    // the window closes (a run that dies leaves it to the next start's clean-up of temporaries).
    std::unique_ptr<shell::TemporaryFolder> previews_;
    void dropPreviews();
    // A folder path typed into the folder box that is not listed yet (it is listed once finished).
    bool folderTyped_ = false;
    // A listing is under way; a request that comes in meanwhile is kept for after it.
    bool listing_ = false;
    bool relistAfter_ = false;
    void listTypedFolder();
    void listFolder(const std::string& folder);
    // The files a rename to the case key copied under their new names: they go to the trash once the
    // names are saved (DATA_SAVE), unless a record of the register still names them.
    std::vector<std::string> renamedAway_;
    void trashRenamedAway();
};

}  // namespace maps::ui
