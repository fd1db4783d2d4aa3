// KAN_MAP: layout, opening and closing, the panel and list buttons, the list's keys and the pickers.
#include "maps/ui/KAN_MAP.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/list_helpers.h"
#include "core/grid/kelmar_controls.h"
#include "maps/ui/FrmDlgScanOpt.h"
#include "maps/ui/KAN_MAP_Disp.h"
#include "masters/pickers.h"
#include "platform/forms/message_box.h"
#include "store/aux_databases.h"
#include "store/file_list.h"
#include "store/navigation.h"

namespace maps::ui {

namespace {

constexpr const char* kSection = "KAN_MAP";
constexpr const char* kFilter = "*.BMP,*.JPG,*.JPEG,*.PNG";

const forms::Color kGrey = forms::rgb(192, 192, 192);
const forms::Color kOrange = forms::rgb(255, 128, 0);

// The two capture commands wait for the capture windows; every other tool runs here.
bool toolBuilt(const std::string& id) {
    return (id != "ID_地図表示" && id != "ID_賃貸(大)地図表示") || CaptureAvailable();
}

}  // namespace

KAN_MAP& KAN_MAP::open() {
    static KAN_MAP* window = nullptr;
    if (!window) window = new KAN_MAP();  // lives for the program run, reloaded for each use
    if (!window->isLoaded()) window->Load();
    return *window;
}

KAN_MAP::KAN_MAP() : Form("KAN_MAP", "事例地の図面設定") {
    setSize(15360, 10000);
    setWindowState(2);  // the list and the drawings side by side need the whole screen
    layoutWindow();
    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onResize = [this] { ArrangeControls(); };
    onUnload = [this] { formUnload(); };
    onQueryUnload = [this](bool& cancel, int) {
        // The register is the only record of the assignments: a failed save keeps the window
        // open unless the user chooses to leave without it.
        if (!DATA_SAVE() &&
            forms::MsgBox("図面の設定を保存せずに閉じますか？", forms::vbQuestion | forms::vbYesNo) != forms::vbYes)
            cancel = true;
        else
            LoadedKind.clear();  // saved (or given up): the unload does not write again
    };
}

KAN_MAP::~KAN_MAP() = default;

void KAN_MAP::dropPreviews() {
    for (int i = 0; i < 2; ++i)
        if (previews_ && Pic.exists(i) && Pic[i].imagePath().rfind(previews_->path() + "/", 0) == 0) Pic[i].Cls();
    previews_.reset();
}

void KAN_MAP::layoutWindow() {
    ImText2.add(0).setLocked(true);
    ImText2[0].setMultiLine(true);
    ImText2[0].setSize(0, 600);
    for (int i = 0; i < 2; ++i) PanelBody.add(i);

    for (const DrawingKind& k : drawingKinds())
        if (k.family != 1) Combo1.AddItem(k.label);
    Combo1.setStyle(0);
    Combo1.setSize(3600, 0);
    const char* captions[] = {"全呼出", "ON", "OFF", "ｸﾘｱ", "評価員呼出", "参照", "採用呼出", "作業ﾌｫﾙﾀﾞを表示"};
    for (int i = 0; i < 8; ++i) Command1.add(i).setCaption(captions[i]);
    FraCursor.setCaption("ｶｰｿﾙ移動");
    Option1.add(0).setCaption("↓");
    Option1.add(1).setCaption("→");
    Option1[0].setValue(true);
    for (int i = 0; i < 2; ++i) Option1[i].setParent(&FraCursor);
    ImNumber1.add(0).setFormat("#0");
    ImNumber1[0].setRange(0, 99);
    ImNumber1[0].setSize(600, 0);
    ImText1.add(0).setMaxLength(20);
    List1.setVisible(false);
    List1.setBackColor(forms::rgb(0, 128, 128));
    setupGrid();

    CsCmdChange.add(0).setCaption("図面選択");
    CsCmdChange.add(1).setCaption("図面表示");
    for (int i = 0; i < 2; ++i) SSPanel2.add(i);
    SSPanel3.add(0).setCaption("読み込み中");
    SSPanel3[0].setVisible(false);

    // File panel.
    Combo2.setStyle(0);
    for (const char* f : {kFilter, "*.BMP", "*.JPG,*.JPEG", "*.TIF,*.TIFF", "*.PNG"}) Combo2.AddItem(f);
    Combo2.setText(kFilter);
    Combo2.setSize(3000, 0);
    cmdFolderParent.setCaption("↑");
    cmdFolderParent.setToolTip("1つ上のフォルダへ");
    ListView1.setView(forms::lvwReport);
    ListView1.addColumn("名前", 30 * 120);
    ListView1.addColumn("種類", 14 * 120);
    ListView1.addColumn("ｻｲｽﾞ", 10 * 120, forms::Align::Right);
    ListView1.addColumn("更新日時", 18 * 120);
    ListView1.setIcons(&imgIco);
    ListView1.setSmallIcons(&imgIcoSmall);
    ListView1.setFullRowSelect(true);
    ListView1.setHideSelection(false);
    imgIcoSmall.setImageSize(16);
    Picture1.setVisible(false);

    // Buttons of both panels carry their words as caption and tool tip: each says what it does.
    const std::pair<int, const char*> buttons[] = {
        {0, "プロパティ"}, {1, "再表示"}, {2, "レポート"}, {3, "リスト"}, {4, "小さいアイコン"}, {5, "大きいアイコン"},
        {8, "ｱﾌﾟﾘｹｰｼｮﾝから開く"}, {9, "ｱﾌﾟﾘｹｰｼｮﾝから開く"}, {10, "再表示"}, {11, "再表示"},
        {13, "スキャン"}, {14, "スキャン"}, {15, "イメージ貼付"}, {16, "イメージ貼付"}, {17, "図面を切り取る"},
        {18, "賃貸事例大　図面を切り取る"}, {19, "図面を切り取る"}, {20, "ｱﾌﾟﾘｹｰｼｮﾝから開く"}, {23, "ゴミ箱へ削除"}};
    for (const auto& [i, text] : buttons) {
        Command2.add(i).setCaption(text);
        Command2[i].setToolTip(text);
    }

    for (int i = 0; i < 2; ++i) {
        Pic.add(i);
        SSPanel1.add(i).setCaption("このファイルは表示できません");
        SSPanel1[i].setVisible(false);
    }
    Pic[0].setSize(3500, 5000);
    Pic[1].setSize(3500, 2505);
    LabelMap1Size.setCaption("縦12㎝×横6.0㎝");
    J_Name.setCaption(" 事例番号：");
    J_SYOZAI.setCaption(" 所 在 地：");
    SSPanelMap2.setVisible(false);
    FraPrintArea.setCaption("印刷範囲");
    const char* area[] = {"位置図(取引事例他)", "縦10㎝×横14.5㎝", "地形図(取引事例他)", "縦9.5㎝×横14.5㎝",
                          "位置図(賃貸事例)",   "縦18.8㎝×横15.3㎝"};
    for (int i = 0; i < 6; ++i) {
        LabelPrintArea.add(i).setCaption(area[i]);
        LabelPrintArea[i].setParent(&FraPrintArea);
    }

    auto& tb = SSActiveToolBars1;
    const std::pair<const char*, const char*> tools[] = {
        {"ID_戻る", "戻る"},
        {"ID_スキャナー設定", "スキャナー設定"},
        {"ID_未設定ファイルの削除", "未設定ファイルの削除"},
        {"ID_FD複写", "ﾌｧｲﾙ複写"},
        {"ID_FD復元", "ﾌｧｲﾙ復元"},
        {"ID_地図表示", "位置表示"},
        {"ID_賃貸(大)地図表示", "賃貸(大)位置表示"},
        {"ID_JAREA取込", "JAREA取込"},
        {"ID_BMPをJPGへ", "BMPをJPGへ"},
        {"ID_JPGをBMPへ", "JPGをBMPへ"},
        {"ID_TIFFをBMPへ", "TIFFをBMPへ"},
        {"ID_TIFFをJPGへ", "TIFFをJPGへ"},
        {"ID_PNGをJPGへ", "PNGをJPGへ"},
        {"ID_図面名変更", "図面名変更"},
        {"ID_図面ﾌｧｲﾙｻｲｽﾞ縮小", "図面ﾌｧｲﾙｻｲｽﾞ縮小"},
        {"ID_地図ｸﾞﾚｰｽｹｰﾙ", "地図白黒変換"},
        {"ID_位置図名と地形図名ｸﾘｱ", "位置図名と地形図名ｸﾘｱ"},
        {"ID_位置図名ｸﾘｱ", "位置図名ｸﾘｱ"},
        {"ID_地形図名ｸﾘｱ", "地形図名ｸﾘｱ"}};
    for (const auto& [id, caption] : tools) {
        tb.addTool(id, caption);
        tb.setToolEnabled(id, toolBuilt(id));
    }
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_未設定ファイルの削除", "ID_スキャナー設定", "", "ID_戻る"});
    tb.addMenu("ID_画像変換ﾂｰﾙ", "画像変換ﾂｰﾙ",
               {"ID_BMPをJPGへ", "", "ID_JPGをBMPへ", "", "ID_TIFFをBMPへ", "ID_TIFFをJPGへ", "", "ID_PNGをJPGへ", "",
                "ID_図面名変更", "", "ID_図面ﾌｧｲﾙｻｲｽﾞ縮小", "", "ID_地図ｸﾞﾚｰｽｹｰﾙ"});
    tb.addMenu("ID_図面名ｸﾘｱ", "図面名ｸﾘｱ", {"ID_位置図名と地形図名ｸﾘｱ", "", "ID_位置図名ｸﾘｱ", "", "ID_地形図名ｸﾘｱ"});
    tb.addBand("MenuBar", {"ID_ﾌｧｲﾙ", "ID_画像変換ﾂｰﾙ", "ID_図面名ｸﾘｱ"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "", "ID_スキャナー設定", "", "ID_FD複写", "", "ID_FD復元", "ID_地図表示", "",
                            "ID_賃貸(大)地図表示", "", "ID_JAREA取込"});
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };

    // Events.
    Command1.onClick([this](int i) { Command1_Click(i); });
    CsCmdChange.onClick([this](int i) { CsCmdChange_Click(i); });
    Command2.onClick([this](int i) { Command2_Click(i); });
    Combo1.onChange = [this] { UpdateToolAvailability(); };
    Combo1.onClick = [this] { UpdateToolAvailability(); };
    // A path typed into the folder box is listed when it is finished (Enter, or the box is left):
    // its first characters name other folders ("/", the system's temporary folder), and each of
    // them listed with its folders' totals would keep the window busy and show the wrong folder.
    ImTxtDrive.onChange = [this] {
        if (ImTxtDrive.hasFocus()) {
            folderTyped_ = true;
            return;
        }
        folderTyped_ = false;
        FillFileList();
    };
    ImTxtDrive.onLostFocus = [this] { listTypedFolder(); };
    ImTxtDrive.onKeyDown = [this](int& key, int) {
        if (key == forms::vbKeyReturn) listTypedFolder();
    };
    Combo2.onChange = [this] {
        ListedFolder.clear();
        FillFileList();
    };
    Combo2.onClick = Combo2.onChange;
    cmdFolderParent.onClick = [this] { goParentFolder(); };
    ListView1.onDblClick = [this] { onFileDblClick(); };
    // Every header click turns the order round, also when it moves the sort to another column; an
    // empty list or a header without a caption keeps the sort as it is.
    ListView1.onColumnClick = [this](int column) {
        if (ListView1.items().empty() || ListView1.column(column).text.empty()) return;
        ListView1.setSortKey(column - 1);
        ListView1.setSortOrder(ListView1.sortOrder() == forms::lvwAscending ? forms::lvwDescending : forms::lvwAscending);
        ListView1.setSorted(true);
    };
    for (int i = 0; i < 2; ++i)
        Pic[i].onFilesDropped = [this, i](const std::vector<std::string>& files, int) {
            try {
                if (files.empty()) {
                    forms::MsgBox("ファイルがドロップされていません。", forms::vbExclamation);
                    return;
                }
                SetPicFile(files.front(), i + 1);
            } catch (const std::exception&) {
                forms::MsgBox("対応できない画像形式です。\r\n指定できる画像形式は「BMP」、「JPG」「PNG」です。\r\n"
                              "「JAREA Zip」ファイルは、[JAREA取込]するか、解凍してPNGファイルをドラッグ＆ドロップしてください。。",
                              forms::vbExclamation);
            }
        };
    ImNumber1.onGotFocus([this](int) { openPrefecturePicker(); });
    ImText1.onGotFocus([this](int) { openAppraiserPicker(); });
    ImText1.onLostFocus([this](int) { List1.setVisible(false); });
    List1.onClick = [this] { onListClick(); };
    vaSpread1.onCellChange = [this](int col, int row) {
        if (col == 4 || col == 5) {
            Map_Disp(0, 0);
            SelectAssignedFile(col, row);
        }
    };
    vaSpread1.onLeaveCell = [this](int col, int row, int newCol, int newRow, bool&) {
        onLeaveCell(col, row, newCol, newRow);
    };
    vaSpread1.onKeyDown = [this](int& key, int) {
        if (key == 13) {
            const int r = vaSpread1.ActiveRow(), c = vaSpread1.ActiveCol();
            if (r >= 1 && r <= vaSpread1.MaxRows() && (c == 4 || c == 5)) {
                onEnterKey();
                key = 0;
            }
        }
    };
    SSSplitter1.onMove = [this] { ArrangeControls(); };

    // Layout: the title strip, then the two panes side by side.
    row({&ImText2[0]}, &Picture2);
    row({&Picture2});
    row({&SSActiveToolBars1});
    SSSplitter1.addPane(PanelBody[0], 6750);
    SSSplitter1.addPane(PanelBody[1], 8600);
    row(std::vector<forms::LayoutItem>{forms::grow(SSSplitter1)}, nullptr, true);
    auto* left = &PanelBody[0];
    PanelBody[0].setCaption("STEP 1 事例選択");
    row({&Combo1, &Command1[0], &Command1[6], forms::stretch()}, left);
    row({"県ｺｰﾄﾞ", &ImNumber1[0], "評価員", &ImText1[0], &Command1[4], forms::stretch()}, left);
    row({&Option1[0], &Option1[1]}, &FraCursor);
    row({&FraCursor, &Command1[1], &Command1[2], &Command1[3], forms::stretch()}, left);
    row({&List1}, left);
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, left, true);
    auto* right = &PanelBody[1];
    row({&CsCmdChange[0], &CsCmdChange[1], &SSPanel3[0], forms::stretch()}, right);
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel2[0])}, right, true);
    row(std::vector<forms::LayoutItem>{forms::grow(SSPanel2[1])}, right, true);
    auto* files = &SSPanel2[0];
    SSPanel2[0].setCaption("STEP2 図面フォルダ指定");
    row({&ImTxtDrive, &Command1[5], &cmdFolderParent, &Command1[7]}, files);
    row({"STEP3 図形ファイル選択", &Combo2, &Command2[1], &Command2[2], &Command2[3], &Command2[4], &Command2[5],
         forms::stretch()},
        files);
    row(std::vector<forms::LayoutItem>{forms::grow(ListView1)}, files, true);
    row({&Command2[0], &Command2[20], &Command2[23], forms::stretch()}, files);
    auto* pics = &SSPanel2[1];
    row({&J_Name, forms::stretch()}, pics);
    row({&J_SYOZAI, forms::stretch()}, pics);
    row({"位置図", &J_Map1, &LabelMap1Size, forms::stretch()}, &SSPanelMap1);
    row({&Pic[0], &SSPanel1[0], &Command2[13], &Command2[15], &Command2[17], &Command2[18], &Command2[8], &Command2[10],
         forms::stretch()},
        &SSPanelMap1);
    row({&SSPanelMap1}, pics);
    row({"地形図", &J_Map2, forms::stretch()}, &SSPanelMap2);
    row({&Pic[1], &SSPanel1[1], &Command2[14], &Command2[16], &Command2[19], &Command2[9], &Command2[11], forms::stretch()},
        &SSPanelMap2);
    row({&SSPanelMap2}, pics);
    row({&LabelPrintArea[0], &LabelPrintArea[1]}, &FraPrintArea);
    row({&LabelPrintArea[2], &LabelPrintArea[3]}, &FraPrintArea);
    row({&LabelPrintArea[4], &LabelPrintArea[5]}, &FraPrintArea);
    row({&FraPrintArea, forms::stretch()}, pics);
    SSPanel2[1].setVisible(false);
}

void KAN_MAP::setupGrid() {
    auto& g = vaSpread1;
    g.setMaxCols(13);
    g.setMaxRows(0);
    const char* headers[] = {"印", "管　理", "番号", "位置図", "地形図", "事　　例", "番号", "所在及び地番", "作成者",
                             "緯度", "経度", "位置図縮尺", "地形図縮尺"};
    const double widths[] = {3, 12, 6, 22, 22, 14, 6, 24, 10, 11, 11, 8, 8};
    for (int c = 1; c <= 13; ++c) {
        g.SetText(c, 0, headers[c - 1]);
        g.setColWidth(c, widths[c - 1]);
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(c == 1 ? forms::CellTypeCheckBox : forms::CellTypeEdit);
        if (c == 4 || c == 5) {
            g.setTypeMaxEditLen(60);
            g.setTypeMaxEditLenChars(true);
        }
        g.setLock(c != 1 && c != 4 && c != 5);
    }
    g.setColHiddenAt(5, true);
    // The list keeps the left pane's width and scrolls sideways, so the right pane stays in view.
    g.setSize(6600, 6000);
}

// --- life cycle ----------------------------------------------------------------------------------

void KAN_MAP::formLoad() {
    SSPanel3[0].setVisible(false);
    try {
        KELMAR::MakeFileTitleLine(1, core::openFile().CurrentFileNumber, 1);
    } catch (...) {
    }
    ImText2[0].setText(core::openFile().FileTitleLine);
    WorkFolder = GetWorkFolder();
    const std::string mapDb = WorkFolder + "/SO_MAP.MDB";
    if (!QvGlobal::FileExists(mapDb) && QvGlobal::FolderExists(WorkFolder)) SOU_SOUZO::CreateDrawingDatabase(mapDb);
    std::string folder = QvGlobal::ReadIni(kSection, "イメージ保存パス", WorkFolder + "/Kelmar.ini");
    if (folder.empty()) folder = WorkFolder;
    SkipSameFolderOnce = false;
    ListedFolder = folder;
    ScanAddedFile = false;
    ImTxtDrive.setText(folder);
    const double width = QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni(kSection, "PanPicWidth"));
    SSSplitter1.setPaneSize(0, width < 6750 ? 6750 : static_cast<int>(width));
    SSSplitter1.setPaneSize(1, 8600);
    LoadGridLayout();
    activated_ = false;
    ListLoading = false;
    LoadedKind.clear();
    CallerForm = nullptr;
}

void KAN_MAP::formActivate() {
    if (CallerForm || activated_) return;
    CsCmdChange_Click(0);
    vaSpread1.setMaxRows(0);
    SetPicSizeIni();
    SkipSameFolderOnce = true;
    ListedFolder.clear();
    ScanAddedFile = false;
    FillFileList();
    activated_ = true;
}

void KAN_MAP::formUnload() {
    if (cropTool && cropTool->isLoaded()) cropTool->Unload();
    dropPreviews();
    DATA_SAVE();  // nothing left to write after the query above; kept for an unload from code
    QvGlobal::WriteIni(kSection, "イメージ保存パス", WorkFolder + "/Kelmar.ini", ImTxtDrive.text());
    char width[32];
    std::snprintf(width, sizeof width, "%g", static_cast<float>(SSSplitter1.paneSizes().empty() ? 6750 : SSSplitter1.paneSizes()[0]));
    KELMAR::WriteKelmarIni(kSection, "PanPicWidth", width);
    SaveGridLayout();
    forms::Form* caller = CallerForm;
    CallerForm = nullptr;
    if (caller)
        caller->Show();
    else
        SOU_SOUZO::ShowMainMenu(true);
}

void KAN_MAP::Disp(forms::Form* obFrm, const std::string& szName, long lnCode) {
    if (!isLoaded()) Load();
    // Opened again for another caller while open: the list so far is saved and its caller shown
    // again, so no card stays hidden with nothing to bring it back.
    if (CallerForm && CallerForm != obFrm && isVisible()) {
        DATA_SAVE();
        CallerForm->Show();
    }
    CallerForm = obFrm;
    if (obFrm) {
        CallerCaseName = szName;
        CallerCaseNumber = lnCode;
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode));
        SkipSameFolderOnce = true;
        ListedFolder.clear();
        ScanAddedFile = false;
        const std::string& screen = obFrm->name();
        for (const DrawingKind& k : drawingKinds())
            if (screen == k.screen) LoadedKind = k.label;
        Combo1.setText(LoadedKind);
        if (!szName.empty() || lnCode != 0) JIREI_LOAD_WithMap(szName, lnCode);
    }
    Show();
    UpdateToolAvailability();
}

// --- panels and buttons --------------------------------------------------------------------------

void KAN_MAP::CsCmdChange_Click(int index) {
    for (int i = 0; i < 2; ++i) {
        CsCmdChange[i].setBackColor(kGrey);
        CsCmdChange[i].setForeColor(forms::Color(0));
        SSPanel2[i].setVisible(false);
    }
    const int i = index == 1 ? 1 : 0;
    CsCmdChange[i].setBackColor(kOrange);
    CsCmdChange[i].setForeColor(forms::Color(0xFFFFFF));
    SSPanel2[i].setVisible(true);
    const std::string kind = KELMAR::TrimBlanks(Combo1.text());
    Command2[18].setEnabled(kind == "賃貸" || kind == "造成");
    if (i == 0) {
        SkipSameFolderOnce = ScanAddedFile;
        ScanAddedFile = false;
        FillFileList();
    } else {
        Map_Disp(0, 0);
    }
}

void KAN_MAP::Command1_Click(int index) {
    auto& g = vaSpread1;
    switch (index) {
    case 0:
    case 4:
        QvGlobal::FocusControl(*this, g);
        DATA_SAVE();
        JIREI_LOAD(Combo1.text(), index == 4 ? ImText1[0].text() : std::string());
        DATA_LOAD();
        SelectAssignedFile(g.ActiveCol(), g.ActiveRow());
        break;
    case 1:
    case 2:
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, index == 1 ? "1" : "0");
        break;
    case 3:
        if (forms::MsgBox("印の入っている事例の位置図と地形図をクリアしても良いですか？", forms::vbQuestion | forms::vbYesNo) !=
            forms::vbYes)
            return;
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (g.GetText(1, r) != "1") continue;
            g.SetText(1, r, "0");
            g.SetText(4, r, "");
            g.SetText(5, r, "");
            for (int i = 0; i < 2; ++i) {
                Pic[i].Cls();
                Pic[i].setImagePath("");
                drawn_[i] = {0, 0};
            }
        }
        SelectAssignedFile(g.ActiveCol(), g.ActiveRow());
        break;
    case 5: {
        const std::string chosen = QvGlobal::BrowseFolderFrom(this, "", ImTxtDrive.text(), 1);
        if (!chosen.empty()) ImTxtDrive.setText(chosen);
        break;
    }
    case 6:
        DATA_SAVE();
        JIREI_LOAD_SAIYO(Combo1.text(), "");
        DATA_LOAD();
        break;
    case 7:
        ShowWorkFolder();
        break;
    default:
        break;
    }
}

void KAN_MAP::SelectAssignedFile(int col, int row) {
    if ((col != 4 && col != 5) || row == 0 || row > vaSpread1.MaxRows()) return;
    const std::string text = vaSpread1.GetText(col, row);
    if (text.empty()) return;
    ListView1.clearSelection();
    for (int i = 1; i <= ListView1.count(); ++i) {
        if (ListView1.item(i).text == text) {
            ListView1.setSelected(i, true);
            ListView1.ensureVisible(i);
            return;
        }
    }
}

void KAN_MAP::ShowWorkFolder() {
    if (ImTxtDrive.text() != WorkFolder)
        ImTxtDrive.setText(WorkFolder);
    else
        FillFileList();
    SelectAssignedFile(vaSpread1.ActiveCol(), vaSpread1.ActiveRow());
}

void KAN_MAP::onLeaveCell(int, int, int newCol, int newRow) {
    if (newRow <= 0) return;
    Map_Disp(0, newRow);
    SelectAssignedFile(newCol, newRow);
}

void KAN_MAP::onEnterKey() {
    auto& g = vaSpread1;
    const int r = g.ActiveRow(), c = g.ActiveCol();
    const bool down = Option1[0].value();
    int nc = c, nr = r;
    if (c == 4) {
        if (down) nr = r + 1; else nc = 5;
    } else {
        nr = r + 1;
        nc = down ? 5 : 4;
    }
    if (nr > g.MaxRows()) nr = g.MaxRows();
    g.moveTo(nc, nr);
}

void KAN_MAP::ArrangeControls() {
    // The layout rows place the panes and the list and follow the splitter by themselves; the
    // preview boxes keep their twips size, so there is nothing to move by hand.
}

void KAN_MAP::SaveGridLayout() {
    auto& g = vaSpread1;
    KELMAR::WriteKelmarIni(kSection, "MaxCols", std::to_string(g.MaxCols()));
    for (int c = 1; c <= g.MaxCols(); ++c) {
        char text[48];
        std::snprintf(text, sizeof text, "%s,%g", g.colHidden(c) ? "1" : "0", g.ColWidth(c));
        KELMAR::WriteKelmarIni(kSection, "Col" + std::to_string(c), text);
    }
}

void KAN_MAP::LoadGridLayout() {
    auto& g = vaSpread1;
    if (QvGlobal::LeadingInt(KELMAR::ReadKelmarIni(kSection, "MaxCols")) != g.MaxCols()) return;
    for (int c = 1; c <= g.MaxCols(); ++c) {
        const std::string v = KELMAR::ReadKelmarIni(kSection, "Col" + std::to_string(c));
        if (v.empty()) continue;
        const auto comma = v.find(',');
        g.setColHiddenAt(c, v.substr(0, comma) == "1");
        if (comma != std::string::npos) g.setColWidth(c, QvGlobal::LeadingNumber(v.substr(comma + 1)));
    }
}

void KAN_MAP::UpdateToolAvailability() {
    const std::string kind = KELMAR::TrimBlanks(Combo1.text());
    const int r = vaSpread1.ActiveRow();
    const bool rowOk = r >= 1 && r <= vaSpread1.MaxRows();
    const bool mapKind = kind == "取引事例(一般の標準地)" || kind == "取引事例(大規模工場用地)" ||
                         kind == "取引事例(ゴルフ場用地)" || kind == "賃貸" || kind == "造成";
    SSActiveToolBars1.setToolEnabled("ID_地図表示", toolBuilt("ID_地図表示") && rowOk && mapKind);
    SSActiveToolBars1.setToolEnabled("ID_賃貸(大)地図表示", toolBuilt("ID_賃貸(大)地図表示") && kind == "賃貸");
}

// --- search pickers ------------------------------------------------------------------------------

void KAN_MAP::openPrefecturePicker() {
    List1.setVisible(false);
    pickerMode_ = 100;
    List1.setSize(1200, 4700);
    List1.Clear();
    List1.setVisible(true);
    KELMAR::FillMasterPicker(2, List1);
    const int code = QvGlobal::LeadingInt(core::openFile().DefaultPrefectureCode);
    if (ImNumber1[0].value() == 0 && code != 0 && code - 1 < List1.ListCount()) List1.setListIndex(code - 1);
}

void KAN_MAP::openAppraiserPicker() {
    List1.setVisible(false);
    pickerMode_ = 0;
    List1.setSize(1900, 4700);
    List1.Clear();
    List1.setVisible(true);
    char file[32];
    std::snprintf(file, sizeof file, "MST_004_%02d.MDB", static_cast<int>(ImNumber1[0].value()));
    KELMAR::FillPickerList(List1, QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + file, 0, 20);
}

void KAN_MAP::onListClick() {
    const int i = List1.ListIndex();
    if (i >= 0) {
        const std::string line = List1.List(i);
        const std::string tail = line.size() >= 5 ? line.substr(line.size() - 5) : line;
        if (pickerMode_ == 100) {
            ImNumber1[0].setValue(QvGlobal::LeadingNumber(KELMAR::TrimBlanks(tail)));
            QvGlobal::FocusControl(*this, ImText1[0]);
        } else {
            ImText1[0].setText(QvGlobal::MidSjisBytes(line, 1, 20));
            AppraiserCode = KELMAR::TrimBlanks(tail);
        }
    }
    List1.setVisible(false);
}

}  // namespace maps::ui
