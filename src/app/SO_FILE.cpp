#include "app/SO_FILE.h"
#include "app/backup/SOU_COPY.h"
#include "app/backup/SO_import.h"
#include "app/default_codes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "app/KAN_EXP.h"
#include "app/backup/KAN_BAKREST.h"
#include "app/KAN_SETFOLDER.h"
#include "app/frmDlgFileRemake.h"
#include "app/frm_db_password.h"
#include "app/frm_so_ver.h"
#include "app/mdu_ftp_ver.h"
#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/base/version.h"
#include "core/common/kelmar_era.h"
#include "core/db/file_work.h"
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "core/db/save_failure.h"
#include "core/db/tool_lock.h"
#include "core/db/work_files.h"
#include "core/grid/cla_spread.h"
#include "exchange/csv_export/register.h"
#include "exchange/ui/KAN_WizMST1.h"
#include "maps/web_addresses.h"
#include "masters/commands.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/shell/presence.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "store/file_list.h"
#include "upgrade/data_upgrades.h"
#include "upgrade/folder_work.h"
#include "store/file_settings_store.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOU_4.h"
#include "tables/you4_store.h"
#include "tables/hjn_state.h"
#include "platform/text/whole_number.h"

namespace fs = std::filesystem;

namespace {

constexpr int kFileRows = 200;
constexpr const char* kFileTable = "ファイル選択";

std::string fourDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d", n);
    return buf;
}


std::string valuationFolder(int n) {
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + fourDigits(n);
}

std::string priceTimeText(const std::string& era, double year) {
    if (year == 0) return {};
    return era + KELMAR::FormatEraYear(text::wholeNumber<int>(year).value_or(0), "##") + "年";
}

constexpr const char* kListNote = "タイトル・価格時点の入力は、次画面の表題入力で入力します。";
constexpr const char* kOtherPasswordNote =
    "このデータフォルダのファイルは別のデータベースのパスワードで保護されているため、一覧を表示できません。"
    "ﾒﾝﾃﾅﾝｽ(M) →「データベースのパスワード設定...」で事務所のパスワードを設定してください。";

// The commands that act on the valuation files of the list (or bring files into its folder, as the
// migration of an older installation's file does).
const std::set<std::string> kFileCommands = {"ID_開く",       "ID_ﾃﾞｰﾀ複写", "ID_ﾃﾞｰﾀ結合",   "ID_ﾃﾞｰﾀ削除", "ID_再構築",
                                             "ID_FILEREMAKE", "ID_CSV出力",  "ID_Map情報出力", "ID_ﾊﾞｯｸｱｯﾌﾟ", "ID_復元",
                                             "ID_旧システム移行ツール"};

// The first database of the folder that opens only with another database password; "" for none.
std::string databaseOfAnotherPassword(const std::string& folder) {
    std::error_code ec;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
        std::string ext = e.path().extension().string();
        for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        std::error_code sec;
        if (ext == ".MDB" && !e.is_symlink(sec) && e.is_regular_file(sec)) names.push_back(e.path().string());
    }
    std::sort(names.begin(), names.end());
    for (const auto& path : names)
        if (KELMAR::OfAnotherPassword(path)) return path;
    return {};
}

// The file that keeps the list's folder from this installation: the list when it opens only with
// another database password; where there is no list, the first valuation file of a numbered folder
// that does (a list made anew there would put this installation's password into the office's
// folder). "" when the folder is this installation's to list.
std::string fileOfAnotherPassword(const std::string& list) {
    if (QvGlobal::FileExists(list)) return KELMAR::OfAnotherPassword(list) ? list : std::string();
    for (int n = 1; n <= kFileRows; ++n)
        if (const std::string folder = valuationFolder(n); QvGlobal::FolderExists(folder))
            if (std::string file = databaseOfAnotherPassword(folder); !file.empty()) return file;
    return {};
}

double kelmarNumber(const char* section) {
    return QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni(section, ""));
}

// The web pages of the list: settings key and default path under the server.
struct WebPageDefault {
    const char* key;
    const char* path;
};
const WebPageDefault kWebPages[] = {
    {"Inquiry", "KanteiInq/?Item=SOUZO"},
    {"MapSite", "~jirei/VeZur2024/QvMapLogin.html"},
    {"MapUploadSite", "~jirei/VeZur2024/QvMapImportLogin.html?type=2"},
};

}  // namespace

SO_FILE::SO_FILE() : Form("SO_FILE", "【相続税評価】　ファイル選択") {
    setMdiChild(true);
    setSize(15000, 9600);
    setWindowState(2);  // the list fills the main window
    buildToolbar();

    static const char* const menuCaptions[] = {"マスタ", "規定県・評価員コード登録", "業者マスタ",
                                               "CD取込ｳｲｻﾞｰﾄﾞ", "県別マスタ", "事例マスタ"};
    for (int i = 0; i < 6; ++i) SSMenu.add(i).setCaption(menuCaptions[i]);
    SSMenu.onClick([this](int i) {
        switch (i) {
        case 0: masters::showMasterMaintenance(); break;
        case 1: masters::showPrefectureRegistration(); Disp_SET(); break;
        case 2: masters::showAppraiserRegistration(); break;
        case 3: OpenMasterScreen(3); break;
        case 4: masters::showPrefectureMasters(1, QvGlobal::LeadingNumber(core::openFile().PrefectureCodeSetting)); break;
        case 5: masters::showCaseMasters(1); break;
        default: break;
        }
    });

    Label1.setCaption("※編集する行を【ダブルクリック】してください。");
    LabelMsg.add(0).setCaption("ただ今、データチェック中・・・");
    LabelMsg.add(1).setCaption("しばらくこのままでお待ちください・・・・");
    SSMsg.setVisible(false);
    for (auto& c : std::initializer_list<forms::Control*>{&LabelTitle, &LabelKen, &LabelName}) c->setParent(&SSPanelTop);
    for (int i = 0; i < 6; ++i) SSMenu[i].setParent(&SSPanelTab);
    Label1.setParent(&SSPanelBottom);
    for (int i = 0; i < 2; ++i) LabelMsg[i].setParent(&SSMsg);
    LabelTitle.setFont("", 14, true);

    core::ClaSpread spd;
    spd.StartObject(vaSpread1);
    vaSpread1.setMaxCols(2);
    vaSpread1.setMaxRows(kFileRows);
    spd.CellValue(1, 0, "タ  イ  ト  ル");
    spd.CellValue(2, 0, "価　格　時　点");
    spd.ColWidth(0, 5);
    spd.ColWidth(1, 70);
    spd.ColWidth(2, 18);
    spd.SetupCellTypeEdit(1, -1, 0, 40, 6, 1, false);
    vaSpread1.setCol(1);
    vaSpread1.setRow(-1);
    vaSpread1.setTypeMaxEditLenChars(true);  // タイトル holds 40 characters
    spd.SetupCellTypeEdit(2, -1, 2, 12, 6, 1, false);
    spd.CellLock(-1, -1, true);  // titles are entered on the title page, not here
    vaSpread1.onCellDblClick = [this](int col, int row) { OpenValuationFile(col, row); };
    // A right click on a row offers to copy the active row's file there.
    vaSpread1.onRightClick = [this](int, int row) {
        if (row < 1 || row > kFileRows) return;
        SOU_COPY dialog;
        dialog.listGrid = &vaSpread1;
        dialog.Disp("相続税評価", activeRow(), row);
        if (dialog.isLoaded()) dialog.Unload();
    };

    onLoad = [this] { formLoad(); };
    onActivate = [this] { formActivate(); };
    onResize = [this] { ArrangeControls(); };
    onQueryUnload = [this](bool& cancel, int) { formQueryUnload(cancel); };
    onUnload = [this] { formUnload(); };
}

// Top panel and tab panel across the full width, the grid below them taking the height that the
// bottom panel and the status bar leave. Declared once; the layout keeps it on every resize.
void SO_FILE::ArrangeControls() {
    if (findLayout(nullptr)) return;
    row({&LabelTitle}, &SSPanelTop);
    row({&LabelKen, forms::caption("", 600), &LabelName, forms::stretch()}, &SSPanelTop);
    row({&SSMenu[0], &SSMenu[1], &SSMenu[2], &SSMenu[3], &SSMenu[4], &SSMenu[5], forms::stretch()}, &SSPanelTab);
    row({&Label1, forms::stretch()}, &SSPanelBottom);
    row({&LabelMsg[0]}, &SSMsg);
    row({&LabelMsg[1]}, &SSMsg);
    row({&SSPanelTop});
    row({&SSPanelTab});
    forms::LayoutItem grid;
    grid.control = &vaSpread1;
    row(std::vector<forms::LayoutItem>{grid}, nullptr, true);
    row({&SSPanelBottom});
    row({&SSMsg});
    row({&StatusBar1, forms::stretch()});
}

void SO_FILE::buildToolbar() {
    auto& tb = SSActiveToolBars1;
    struct T { const char* id; const char* caption; };
    for (const T& t : std::initializer_list<T>{
             {"ID_開く", "開く"}, {"ID_ﾃﾞｰﾀ複写", "ﾃﾞｰﾀ複写"}, {"ID_ﾃﾞｰﾀ削除", "ﾃﾞｰﾀ削除"},
             {"ID_ﾊﾞｯｸｱｯﾌﾟ", "バックアップ..."}, {"ID_復元", "復元..."},
             {"ID_全マスタバックアップ", "全マスタバックアップ..."}, {"ID_全マスタ復元", "全マスタ復元..."},
             {"ID_ﾃﾞｰﾀ結合", "データ結合..."}, {"ID_CSV出力", "CSV出力..."},
             {"ID_CD取込ｳｨｻﾞｰﾄﾞ", "CD取込ｳｨｻﾞｰﾄﾞ..."}, {"ID_Map情報出力", "QvMap情報出力..."},
             {"ID_ｱｯﾌﾟﾛｰﾄﾞｻｲﾄ起動", "QvMapｱｯﾌﾟﾛｰﾄﾞｻｲﾄ起動..."}, {"ID_QvMapｻｲﾄ起動", "QvMapｻｲﾄ起動..."},
             {"ID_旧システム移行ツール", "移行ツール"}, {"ID_ﾌｫﾙﾀﾞ設定", "ﾃﾞｰﾀﾌｫﾙﾀﾞ設定"},
             {"ID_ﾊﾟｽﾜｰﾄﾞ設定", "データベースのパスワード設定..."},
             {"ID_再構築", "再構築"}, {"ID_画面の位置をリセット", "画面の位置をリセット"},
             {"ID_FILEREMAKE", "データベース(*.MDB)の再作成"}, {"ID_マスタコンバート", "マスタコンバート"},
             {"ID_終了", "終了"}, {"ID_検索", "タイトル検索(&F)"}, {"ID_ﾊﾞｰｼﾞｮﾝ情報", "バージョン情報"},
             {"ID_お問い合わせ", "お問い合わせ"}, {"ID_フォルダ表示", "フォルダ表示"},
             {"ID_マスタ", "マスタ(&M)..."}, {"ID_規定県・市区町村登録", "規定県・市区町村登録..."},
             {"ID_評価員登録", "評価員登録..."}, {"ID_マスタバックアップ", "マスタバックアップ..."},
             {"ID_マスタ復元", "マスタ復元..."}, {"ID_事例マスタ", "事例マスタ..."},
             {"ID_事例県別マスタ", "事例県別マスタ..."}, {"ID_事例マスタバックアップ", "事例マスタバックアップ..."},
             {"ID_事例マスタ復元", "事例マスタ復元..."},
             {"ID_国土交通省統一コード（一般）", "国土交通省統一コード（一般）..."},
             {"ID_国土交通省統一コード(要因)", "国土交通省統一コード(要因)..."},
             {"ID_国土交通省統一コードバックアップ", "国土交通省統一コードバックアップ..."},
             {"ID_国土交通省統一コード復元", "国土交通省統一コード復元..."},
             {"ID_文章マスタバックアップ", "文章マスタバックアップ..."}, {"ID_文章マスタ復元", "文章マスタ復元..."},
             {"ID_郵便番号マスタ", "郵便番号マスタ..."}, {"ID_比準表", "比準表..."},
             {"ID_地域格差比準項目", "地域格差比準項目..."}, {"ID_基本マスタバックアップ", "基本マスタバックアップ..."},
             {"ID_基本マスタ復元", "基本マスタ復元..."}})
        tb.addTool(t.id, t.caption);
    tb.addToggle("ID_SOCHECK", "重複起動チェックを行う");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)",
               {"ID_開く", "", "ID_ﾃﾞｰﾀ複写", "ID_ﾃﾞｰﾀ削除", "ID_ﾃﾞｰﾀ結合", "", "ID_ﾊﾞｯｸｱｯﾌﾟ", "ID_復元",
                "ID_全マスタバックアップ", "ID_全マスタ復元", "", "ID_CSV出力", "ID_Map情報出力", "", "ID_終了"});
    tb.addMenu("ID_編集", "編集(&E)", {"ID_検索"});
    tb.addMenu("ID_マスタメニュー", "マスタ", {"ID_マスタ", "ID_規定県・市区町村登録", "ID_評価員登録", "",
                                             "ID_マスタバックアップ", "ID_マスタ復元"});
    tb.addMenu("ID_事例マスタメニュー", "事例マスタ", {"ID_事例マスタ", "ID_事例県別マスタ", "ID_郵便番号マスタ", "",
                                                 "ID_事例マスタバックアップ", "ID_事例マスタ復元"});
    tb.addMenu("ID_国土交通省統一コード", "国土交通省統一コード",
               {"ID_国土交通省統一コード（一般）", "ID_国土交通省統一コード(要因)", "",
                "ID_国土交通省統一コードバックアップ", "ID_国土交通省統一コード復元"});
    tb.addMenu("ID_文章マスタ", "文章マスタ", {"ID_文章マスタバックアップ", "ID_文章マスタ復元"});
    tb.addMenu("ID_基本マスタ", "基本マスタ",
               {"ID_比準表", "ID_地域格差比準項目", "", "ID_基本マスタバックアップ", "ID_基本マスタ復元"});
    tb.addMenu("ID_ﾒﾝﾃﾅﾝｽ(M)", "ﾒﾝﾃﾅﾝｽ(&M)",
               {"ID_マスタメニュー", "ID_事例マスタメニュー", "ID_国土交通省統一コード", "ID_文章マスタ",
                "ID_基本マスタ", "", "ID_CD取込ｳｨｻﾞｰﾄﾞ", "ID_旧システム移行ツール", "ID_ﾌｫﾙﾀﾞ設定", "ID_ﾊﾟｽﾜｰﾄﾞ設定", "ID_再構築",
                "ID_FILEREMAKE", "ID_マスタコンバート", "ID_画面の位置をリセット", "ID_SOCHECK"});
    tb.addMenu("ID_ﾍﾙﾌﾟ", "ﾍﾙﾌﾟ(&H)", {"ID_ﾊﾞｰｼﾞｮﾝ情報", "ID_お問い合わせ", "ID_フォルダ表示",
                                        "ID_QvMapｻｲﾄ起動", "ID_ｱｯﾌﾟﾛｰﾄﾞｻｲﾄ起動"});
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_編集", "ID_ﾒﾝﾃﾅﾝｽ(M)", "ID_ﾍﾙﾌﾟ"}, true);
    tb.addBand("main", {"ID_開く", "", "ID_ﾃﾞｰﾀ複写", "ID_ﾃﾞｰﾀ削除", "", "ID_ﾊﾞｯｸｱｯﾌﾟ", "ID_復元", "",
                        "ID_検索", "ID_再構築", "", "ID_終了"});
    tb.onCommand = [this](const std::string& id) { RunCommand(id); };
}

int SO_FILE::activeRow() const { return vaSpread1.ActiveRow(); }

void SO_FILE::formLoad() {
    firstActivationDone_ = false;
    const bool check = KELMAR::ReadKelmarIni("SO_FILE", "SOCHECK") != "0";
    if (check && !QvGlobal::CheckPreviousInstance()) {
        mustEnd_ = true;
        return;
    }
    SSActiveToolBars1.setToolChecked("ID_SOCHECK", check);
    ArrangeControls();
    // Back at the list: the file opened before is no longer open in this program.
    core::NoteValuationFileClosed();
    const auto& f = core::folders();
    setCaption("ファイル選択 [" + f.ValuationRootFolder + "]");
    if (!QvGlobal::FolderExists(f.ValuationRootFolder)) QvGlobal::CreateFolderPath(f.ValuationRootFolder);
    core::openFile().CurrentMdbPath = SOU_SOUZO::FileListPath();
    if (QvGlobal::FileExists(core::openFile().CurrentMdbPath)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, core::openFile().CurrentMdbPath)) KELMAR::CloseDatabase(db);
    } else if (const std::string other = fileOfAnotherPassword(core::openFile().CurrentMdbPath); !other.empty()) {
        forms::MsgBox(KELMAR::OtherPasswordText(other), forms::vbExclamation);
    } else {
        // A list whose file cannot be made (a full disk) is said and shows empty: the program's
        // first window stays, and the user can make room and go on.
        try {
            SOU_SOUZO::CreateFileListDatabase("SO_FILE", core::openFile().CurrentMdbPath);
        } catch (const std::exception& e) {
            forms::showEventError(e);
        }
    }
    LabelTitle.setCaption(MduFtpVer::Settings().Edition + "ファイル選択");
    LOAD_SO_FILE();
    core::openFile().PrefectureCodeSetting = KELMAR::ReadKelmarIni("KenCode", "");
    Disp_SET();
    OpenMenuOnUnload = 1;
}

void SO_FILE::formActivate() {
    if (mustEnd_) return;
    // Files of another password (an office's folder, its password not set here) are left alone:
    // protecting them would put this installation's password on them.
    if (!firstActivationDone_ && !otherPassword_) {
        firstActivationDone_ = true;
        LabelMsg[0].setCaption("ただ今、データチェック中・・・");
        SSMsg.setVisible(true);
        forms::DoEvents();
        KELMAR::CleanAllFileFoldersOnce();
        KELMAR::ProtectAllFileFoldersOnce();
        SSMsg.setVisible(false);
    }
    int row = core::openFile().CurrentFileNumber;
    if (row == 0) row = vaSpread1.DataRowCnt();
    if (row < 1 || row > kFileRows) row = 1;
    vaSpread1.setActiveCell(1, row);
    vaSpread1.setFocus();
}

SO_FILE::~SO_FILE() {
    // A factor-code screen still open saves its list as it closes with the program.
    try {
        if (factorCodes_) factorCodes_->Unload();
    } catch (...) {
    }
}

// The unload that hands over to the main menu needs the default prefecture code; without it the list
// stays, the registration opens, and a later unload closes the list as usual.
void SO_FILE::formQueryUnload(bool& cancel) {
    if (mustEnd_ || OpenMenuOnUnload != 0) return;
    auto& o = core::openFile();
    o.PrefectureCodeSetting = KELMAR::ReadKelmarIni("KenCode", "");
    if (kelmarNumber("KenCode") != 0) return;
    SAVE_SO_FILE();
    SOU_SOUZO::LoadDefaultOfficeCodes();
    forms::MsgBox("先に、規定県コードを登録してください。", forms::vbInformation);
    cancel = true;
    OpenMenuOnUnload = 1;
    masters::showPrefectureRegistration();
    Disp_SET();
}

void SO_FILE::formUnload() {
    if (mustEnd_) return;
    SAVE_SO_FILE();
    SOU_SOUZO::LoadDefaultOfficeCodes();
    if (OpenMenuOnUnload != 0) return;
    UpgradeOpenFile();
    if (onFileOpened) onFileOpened();
}

void SO_FILE::UpgradeOpenFile() {
    // The file's databases are brought to this version with the message panel showing the step.
    struct PanelShown {
        SO_FILE& list;
        ~PanelShown() {
            upgrade::progressHook() = {};
            list.SSMsg.setVisible(false);
        }
    } shown{*this};
    LabelMsg[0].setCaption("ただ今、データを更新中です・・・");
    SSMsg.setVisible(true);
    forms::DoEvents();
    upgrade::progressHook() = [this](const std::string& step, int done, int total) {
        if (step.empty()) return;
        LabelMsg[0].setCaption("ただ今、データを更新中です・・・(" + step + "  " + std::to_string(done + 1) + "/" +
                               std::to_string(total) + ")");
        forms::DoEvents();
    };
    KELMAR::UpgradeDataFolder(core::openFile().CurrentFileNumber);
}

void SO_FILE::ConvertMasters() {
    const int answer = forms::MsgBox(
        "[マスタ]と[事例マスタ]を最新バージョンへコンバートします。\r\n\r\n"
        "この処理は通常は、実行する必要はありません。\r\n"
        "マスタ等でエラーがでる場合のみ実行してください。\r\n\r\n"
        "実行します。よろしいですか？",
        forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2);
    if (answer != forms::vbOK) return;
    // Without its stamps every step runs again; a failed pass leaves the masters as they were, so the
    // next start simply converts them again.
    const auto& f = core::folders();
    // A folder at the stamps' name is no stamps of ours: nothing converts and nothing goes.
    for (const std::string& folder : {f.MasterFolder, f.CaseMasterFolder})
        if (const std::string stamps = QvGlobal::AddPathSeparator(folder) + "SouzoFile.ini"; QvGlobal::FolderExists(stamps)) {
            forms::MsgBox(core::FolderInFilesPlaceText(stamps), forms::vbExclamation);
            return;
        }
    // lets go: the masters' version stamps, written again by the conversion the user started
    mdlFileOperaiotn::ShellDelete(QvGlobal::AddPathSeparator(f.MasterFolder) + "SouzoFile.ini", 80);
    const int masters = KELMAR::UpgradeMasterDatabases("");
    // lets go: the masters' version stamps, written again by the conversion the user started
    mdlFileOperaiotn::ShellDelete(QvGlobal::AddPathSeparator(f.CaseMasterFolder) + "SouzoFile.ini", 80);
    const int caseMasters = KELMAR::UpgradeCaseMasterDatabases("");
    if (masters == -1 && caseMasters == -1)
        forms::MsgBox("完了しました！", forms::vbInformation);
    else
        forms::MsgBox("コンバートに失敗しました。", forms::vbCritical);
}

void SO_FILE::Disp_SET() {
    // The prefecture registered a moment ago (on the way to opening a file) is the one a new
    // file's settings take their 基準地番号 mark from.
    core::openFile().PrefectureCodeSetting = KELMAR::ReadKelmarIni("KenCode", "");
    ShowDefaultOfficeCodes(LabelKen, LabelName);
}

void SO_FILE::LOAD_SO_FILE() {
    for (int r = 1; r <= kFileRows; ++r) {
        vaSpread1.SetText(1, r, "");
        vaSpread1.SetText(2, r, "");
    }
    auto& o = core::openFile();
    o.CurrentMdbPath = SOU_SOUZO::FileListPath();
    otherPasswordFile_ = fileOfAnotherPassword(o.CurrentMdbPath);
    otherPassword_ = !otherPasswordFile_.empty();
    StatusBar1.setCaption(otherPassword_ ? kOtherPasswordNote : kListNote);
    if (!QvGlobal::FileExists(o.CurrentMdbPath) || otherPassword_) {
        o.CurrentFileNumber = 1;
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, o.CurrentMdbPath)) return;
    try {
        auto rs = db.openTable(kFileTable, "IDX1");
        // Rows are read one by one: a damaged row leaves its line empty, the rest still show.
        for (; !rs.Eof(); rs.MoveNext()) {
            try {
                const double n = rs["行番号"].toDouble();
                if (n < 1 || n > kFileRows || n != std::floor(n)) continue;
                const int r = static_cast<int>(n);
                vaSpread1.SetText(1, r, KELMAR::NullToTrimmedText(rs["タイトル"]));
                vaSpread1.SetText(2, r, priceTimeText(KELMAR::NullToTrimmedText(rs["和暦"]), rs["年"].toDouble()));
            } catch (const std::exception&) {
            }
        }
        rs.Seek("=", {0});
        if (rs.NoMatch()) {
            o.CurrentFileNumber = 1;
        } else {
            o.CurrentFileNumber = QvGlobal::LeadingInt(KELMAR::NullToTrimmedText(rs["タイトル"]));
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
}

void SO_FILE::SAVE_SO_FILE() {
    if (!otherPassword_) SOU_SOUZO::WriteLastFileNumber(core::openFile().CurrentFileNumber);
}

bool SO_FILE::refusedForAnotherPassword(const std::string& folder) {
    std::string file = otherPasswordFile_;
    if (file.empty() && !folder.empty() && QvGlobal::FolderExists(folder)) file = databaseOfAnotherPassword(folder);
    if (file.empty()) return false;
    forms::MsgBox(KELMAR::OtherPasswordText(file), forms::vbExclamation);
    return true;
}

bool SO_FILE::refusedWhereLocksDoNotReach(int row, const std::string& folder) {
    // The data folder (the list, a new row's folder) and the row's own folder where it is there.
    std::vector<std::string> folders{core::folders().ValuationRootFolder};
    if (QvGlobal::FolderExists(folder)) folders.push_back(folder);
    for (const std::string& f : folders) {
        if (f.empty()) continue;
        const std::string why = shell::writeRefusal(f);
        if (why.empty()) continue;
        forms::MsgBox(std::to_string(row) + "行目のファイルは開きませんでした。\n" + why, forms::vbExclamation);
        return true;
    }
    return false;
}

bool SO_FILE::OpenValuationFile(int, int row) {
    if (row < 1) return false;
    std::string folder = valuationFolder(row);
    // Refused before anything of the file is opened or written: the list stays as it was.
    if (KELMAR::RefuseLaterVersionFolder(folder) || refusedForAnotherPassword(folder)) return false;
    // Each refusal says where the default is set: the window it opens next, and where an appraiser
    // the code needs is registered first.
    const char* refusal = nullptr;
    if (kelmarNumber("KenCode") == 0)
        refusal = "規定県コードを先に入力してください。\r\n"
                  "このあと開く「県・市区町村登録」の画面で、規定県コードを入力するか、左の県名の一覧から県をクリックしてください"
                  "（この画面は、ファイル選択画面の「規定県・評価員コード登録」ボタンでも開きます）。";
    else if (kelmarNumber("HyoukainCode") == 0)
        refusal = "規定評価員コードを先に入力してください。\r\n"
                  "このあと開く「県・市区町村登録」の画面で、規定評価員コードを入力するか、その欄に出る評価員の一覧からクリックしてください。"
                  "評価員がまだ登録されていない場合は、先にファイル選択画面の「県別マスタ」ボタンで「鑑定評価員」を選び、評価員を登録してください。";
    if (refusal) {
        forms::MsgBox(refusal, forms::vbInformation);
        masters::showPrefectureRegistration();
        Disp_SET();
        return false;
    }
    if (refusedWhereLocksDoNotReach(row, folder)) return false;
    auto& o = core::openFile();
    o.CurrentFileNumber = row;
    if (!QvGlobal::FolderExists(folder)) QvGlobal::CreateFolderPath(folder);
    o.CurrentFileFolder = folder + "/";
    o.BaseDataFolder = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "Kihon/";
    // Open in another program too (another user of a shared folder, another window): said with
    // who and where, so that neither writes over the other's work unknowingly.
    const auto others = core::OthersWithValuationFileOpen(folder);
    KELMAR::TellUntrustedFiles();
    if (!others.empty()) {
        if (forms::MsgBox(std::to_string(row) + "行目のファイルは、他のプログラムで開かれています。\n" +
                              core::OpenByOthersText(others) +
                              "\n\n同じ標準地を同時に変更すると、後から保存した内容が残ります。このまま開きますか？",
                          forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2) != forms::vbYes)
            return false;
    }
    core::NoteValuationFileOpen(folder);
    const std::string settings = folder + "/SO_SET01.MDB";
    if (!QvGlobal::FileExists(settings)) {
        const std::string tmpl = QvGlobal::AddPathSeparator(core::folders().MasterFolder) + "SO_SET01.MDB";
        // A file of its own, never over a settings file another program made meanwhile: a batch's record
        // of the template or of another file's copy never takes it.
        if (QvGlobal::FileExists(tmpl)) dao::copyAsOwnFile(tmpl, settings);
    }
    KELMAR::ProtectFolderDatabases(folder);
    SOU_SOUZO::LoadFileSettings(false, "", SOU_SOUZO::SettingsStyle{});
    KELMAR::MakeFileTitleLine(1, row, 0);
    // What of the folder's files was left alone (another member's link or pipe under a file's name).
    KELMAR::TellUntrustedFiles();
    OpenMenuOnUnload = 0;
    return Unload();
}

void SO_FILE::DeleteFile(int n) {
    if (n < 1 || n > kFileRows) return;
    char num[8];
    std::snprintf(num, sizeof num, "%d", n);
    if (forms::MsgBox(std::string(num) + "行目のデーターを全て削除しても良いですか？", forms::vbYesNo | forms::vbQuestion) !=
        forms::vbYes)
        return;
    if (forms::MsgBox("【再確認】　削除を行うとごみ箱へ移動されます。よろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion) == forms::vbCancel)
        return;
    const std::string folder = valuationFolder(n);
    if (QvGlobal::FolderExists(folder) &&
        // lets go: ﾃﾞｰﾀ削除: the valuation file the user confirmed twice to delete goes to the trash
        mdlFileOperaiotn::ShellDelete(folder, mdlFileOperaiotn::kShellToTrash) != 0) {
        // The folder is still there: the list keeps its line so nothing looks deleted that is not.
        forms::MsgBox("『" + folder + "』をごみ箱へ移動できませんでした。", forms::vbExclamation);
        return;
    }
    SOU_SOUZO::WriteFileListRow(n, SOU_SOUZO::FileListRow{});
    vaSpread1.SetText(1, n, "");
    vaSpread1.SetText(2, n, "");
}

void SO_FILE::ZpfReMake_SO_FILE() {
    if (forms::MsgBox("ファイル選択のタイトルを再構築します。\nよろしいですか？",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    const std::string path = SOU_SOUZO::FileListPath();
    // A later version's file is not opened: its row keeps what the list held for it.
    std::map<int, SOU_SOUZO::FileListRow> later;
    for (int n = 1; n <= vaSpread1.MaxRows(); ++n)
        if (!KELMAR::LaterVersionSection(valuationFolder(n)).empty())
            later[n] = SOU_SOUZO::ReadFileListRow(n).value_or(SOU_SOUZO::FileListRow{});
    // The new list is built beside the old one, which it replaces only once it is whole.
    std::optional<core::FileWorkSet> work;
    std::string fresh;
    try {
        work.emplace(core::folders().ValuationRootFolder, "ファイル選択の再構築");
        fresh = QvGlobal::FileExists(path) ? work->replacementOf(fs::path(shell::resolveCase(path)).filename().string())
                                           : work->newFileOf(fs::path(path).filename().string());
        SOU_SOUZO::CreateFileListDatabase("SO_FILE", fresh);
    } catch (const std::exception& e) {
        forms::MsgBox("ファイル選択のタイトルを再構築できません。\n" + core::FailureCause(e) + "\nファイル選択は元のままです。", forms::vbExclamation);
        return;
    }
    double year = 0;  // a title page without the year keeps the previous file's
    for (int n = 1; n <= vaSpread1.MaxRows(); ++n) {
        if (const auto it = later.find(n); it != later.end()) {
            SOU_SOUZO::WriteFileListRow(n, it->second, fresh);
            continue;
        }
        const std::string titlePage = valuationFolder(n) + "/SO_01.MDB";
        if (!QvGlobal::FileExists(titlePage)) continue;
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, titlePage)) continue;
        try {
            auto values = db.openTable("実数テーブル", "IDX1");
            values.Seek("=", {1, 0});
            if (!values.NoMatch()) year = values["値"].toDouble();
            auto head = db.openTable("主テーブル", "IDX1");
            head.Seek("=", {1});
            if (!head.NoMatch()) {
                SOU_SOUZO::FileListRow row;
                row.title = KELMAR::NullToTrimmedText(head["タイトル"]);
                row.era = KELMAR::NullToTrimmedText(head["価格和暦"]);
                row.year = year;
                SOU_SOUZO::WriteFileListRow(n, row, fresh);
            }
        } catch (const std::exception&) {
        }
        KELMAR::CloseDatabase(db);
    }
    try {
        dao::releaseIdleConnections();
        work->commit();
    } catch (const std::exception& e) {
        forms::MsgBox("ファイル選択のタイトルを再構築できません。\n" + core::FailureCause(e) + "\nファイル選択は元のままです。", forms::vbExclamation);
        LOAD_SO_FILE();
        return;
    }
    LOAD_SO_FILE();
    forms::MsgBox("処理は終了しました。");
}

void SO_FILE::OpenMasterScreen(int index) {
    switch (index) {
    case 0: masters::showMasterMaintenance(); break;
    case 1: masters::showPrefectureRegistration(); break;
    case 2: masters::showAppraiserRegistration(); break;
    case 3: {
        exchange::ui::KAN_WizMST1 wizard;
        wizard.Load();
        wizard.Disp(0, 0);
        if (wizard.isLoaded()) wizard.Unload();
        break;
    }
    default: break;
    }
}

void SO_FILE::ResetWindowPositions() {
    if (forms::MsgBox("全ての画面の位置をリセットします。よろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK)
        return;
    // lets go: the window positions the user asked to reset (the program's own settings file)
    mdlFileOperaiotn::DeleteFileIfExists(QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "WindowPos.ini");
    try {
        if (onMainWindowReset) onMainWindowReset();
    } catch (const std::exception&) {
    }
}

int SO_FILE::fMapUrlDisp(const std::string& url) {
    KELMAR::ShellOpen(url);
    return 0;
}

std::string SO_FILE::WebPageAddress(const std::string& page) {
    for (const auto& w : kWebPages)
        if (page == w.key) return MduMap::WebServiceAddress(page, w.path);
    return {};
}

void SO_FILE::openWebPage(const std::string& page, const std::string& suffix) {
    const std::string address = WebPageAddress(page);
    if (address.empty()) {
        forms::MsgBox("接続先のアドレスが設定されていません。", forms::vbExclamation);
        return;
    }
    fMapUrlDisp(address + suffix);
}

void SO_FILE::FindInList() {
    core::FrmFind dialog;
    dialog.Load();
    dialog.Disp(*this, core::folders().ValuationRootFolder);
    dialog.Unload();
}

void SO_FILE::SearchValue(core::FrmFind& dialog) { core::SearchGrid(vaSpread1, dialog, 1, 0, true); }

void SO_FILE::DispHighlightBar() {
    vaSpread1.setEditModePermanent(false);
    vaSpread1.setEditMode(false);
}

void SO_FILE::RunCommand(const std::string& id) {
    const int row = activeRow();
    // Files of a password not set here are neither read, nor written, nor brought in beside them.
    if (kFileCommands.count(id) && refusedForAnotherPassword()) return;
    if (KAN_BAKREST_RunListCommand(id, row, &vaSpread1)) {
        if (id == "ID_旧システム移行ツール" || id == "ID_復元") LOAD_SO_FILE();
    } else if (id == "ID_CSV出力") {
        // The addresses of the export begin with the default prefecture's name.
        if (KELMAR::ReadKelmarIni("KenName", "").empty()) {
            forms::MsgBox("規定県登録を確認してください。", forms::vbInformation);
            return;
        }
        exchange::csv::OpenTitleCsvExport(std::to_string(row));
    } else if (id == "ID_Map情報出力") {
        exchange::csv::OpenMapCsvExport(std::to_string(row));
    } else if (id == "ID_SOCHECK") {
        KELMAR::WriteKelmarIni("SO_FILE", "SOCHECK", SSActiveToolBars1.toolChecked("ID_SOCHECK") ? "1" : "0");
    } else if (id == "ID_再構築") {
        ZpfReMake_SO_FILE();
    } else if (id == "ID_画面の位置をリセット") {
        ResetWindowPositions();
    } else if (id == "ID_お問い合わせ") {
        openWebPage("Inquiry", "&Ver=" + core::programVersionText());
    } else if (id == "ID_QvMapｻｲﾄ起動") {
        openWebPage("MapSite");
    } else if (id == "ID_ｱｯﾌﾟﾛｰﾄﾞｻｲﾄ起動") {
        openWebPage("MapUploadSite");
    } else if (id == "ID_終了") {
        OpenMenuOnUnload = 1;
        if (onExitRequested) onExitRequested();
    } else if (id == "ID_開く") {
        OpenValuationFile(1, row);
    } else if (id == "ID_ﾃﾞｰﾀ複写") {
        SOU_COPY dialog;
        dialog.listGrid = &vaSpread1;
        dialog.Disp("相続税評価", row, 0);
        if (dialog.isLoaded()) dialog.Unload();
    } else if (id == "ID_ﾃﾞｰﾀ結合") {
        SO_import dialog;
        dialog.Disp(row);
        if (dialog.isLoaded()) dialog.Unload();
    } else if (id == "ID_ﾃﾞｰﾀ削除") {
        DeleteFile(row);
    } else if (id == "ID_比準表") {
        // The base set of comparison tables (Kihon under the valuation-file root).
        auto& o = core::openFile();
        if (o.BaseDataFolder.empty())
            o.BaseDataFolder = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "Kihon/";
        o.CurrentFileFolder = o.BaseDataFolder;
        tables::hjnState().CurrentHjnKey = {};
        SO_HJN_1::Disp(this, "", "", "", "");
    } else if (id == "ID_地域格差比準項目") {
        // The base set of factor formats (Kihon under the valuation-file root).
        auto& o = core::openFile();
        if (o.BaseDataFolder.empty())
            o.BaseDataFolder = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "Kihon/";
        o.CurrentFileFolder = o.BaseDataFolder;
        tables::you4State().CurrentYou4Key.zone.clear();
        tables::you4State().CurrentYou4Key.name.clear();
        SO_YOU_4::Disp("", "");
    } else if (id == "ID_検索") {
        FindInList();
    } else if (id == "ID_ﾌｫﾙﾀﾞ設定") {
        KAN_SETFOLDER dialog;
        dialog.Load();
        dialog.Disp();
        dialog.Unload();
        setCaption("ファイル選択 [" + core::folders().ValuationRootFolder + "]");
        Disp_SET();
        const std::string list = SOU_SOUZO::FileListPath();
        if (!QvGlobal::FileExists(list) && fileOfAnotherPassword(list).empty()) {
            if (!QvGlobal::FolderExists(core::folders().ValuationRootFolder))
                QvGlobal::CreateFolderPath(core::folders().ValuationRootFolder);
            SOU_SOUZO::CreateFileListDatabase("SO_FILE", list);
        }
        LOAD_SO_FILE();
    } else if (id == "ID_マスタコンバート") {
        ConvertMasters();
    } else if (id == "ID_FILEREMAKE") {
        core::openFile().CurrentFileNumber = row;
        frmDlgFileRemake dialog;
        dialog.Load();
        dialog.Disp();
        dialog.Unload();
    } else if (id == "ID_ﾊﾟｽﾜｰﾄﾞ設定") {
        const bool ofAnother = otherPassword_;
        const std::string before = dao::databasePassword();  // compared only, never shown
        FrmDbPassword dialog;
        dialog.Load();
        dialog.Disp();
        dialog.Unload();
        // With the office's password set the office's files are listed (a list the folder lacked
        // is made now, with that password); a password set that does not open them either (typed
        // otherwise than the office's) is said at once.
        if (ofAnother && !QvGlobal::FileExists(SOU_SOUZO::FileListPath()) && fileOfAnotherPassword(SOU_SOUZO::FileListPath()).empty())
            SOU_SOUZO::CreateFileListDatabase("SO_FILE", SOU_SOUZO::FileListPath());
        LOAD_SO_FILE();
        if (ofAnother && otherPassword_ && dao::databasePassword() != before)
            forms::MsgBox("設定したパスワードでも、このデータフォルダのファイル（" + otherPasswordFile_ +
                              "）は開けません。\n事務所のパスワードを確かめて、もう一度設定してください。",
                          forms::vbExclamation);
    } else if (id == "ID_ﾊﾞｰｼﾞｮﾝ情報") {
        SO_VER dialog;
        dialog.Load();
        dialog.Show(true);
        dialog.Unload();
    } else if (id == "ID_フォルダ表示") {
        KAN_EXP browser;
        browser.Load();
        browser.Disp(row >= 1 && row <= kFileRows ? valuationFolder(row) : std::string());
        browser.Unload();
    } else if (id == "ID_マスタ") {
        masters::showMasterMaintenance();
    } else if (id == "ID_規定県・市区町村登録") {
        masters::showPrefectureRegistration();
        Disp_SET();
    } else if (id == "ID_評価員登録") {
        masters::showAppraiserRegistration();
    } else if (id == "ID_CD取込ｳｨｻﾞｰﾄﾞ") {
        OpenMasterScreen(3);
    } else if (id == "ID_事例マスタ") {
        masters::showCaseMasters(1);
    } else if (id == "ID_郵便番号マスタ") {
        if (postalCodes_ && !postalCodes_->isLoaded()) postalCodes_.reset();
        if (!postalCodes_)
            postalCodes_ =
                masters::openPostalCodeEditor(*this, QvGlobal::LeadingNumber(core::openFile().PrefectureCodeSetting));
    } else if (id == "ID_事例県別マスタ") {
        masters::showPrefectureMasters(1, QvGlobal::LeadingNumber(core::openFile().PrefectureCodeSetting));
    } else if (id == "ID_国土交通省統一コード（一般）") {
        masters::showGeneralCodeMaintenance();
    } else if (id == "ID_国土交通省統一コード(要因)") {
        masters::showFactorCodeMaintenance(factorCodes_);
    }
}
