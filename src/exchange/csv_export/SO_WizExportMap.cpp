#include "exchange/csv_export/SO_WizExportMap.h"

#include <cstdio>

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/list_helpers.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "exchange/csv_export/page_reads.h"
#include "masters/codes/mdu_code.h"
#include "masters/pickers.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/text/cp932.h"
#include "platform/text/decimal_text.h"

namespace exchange::csv {

namespace {

constexpr forms::Color kMapListColour = forms::rgb(0, 128, 128);

std::string mapTrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

// "####0": right-aligned in five characters.
std::string fiveWide(double v) {
    return text::PaddedWhole(v, 5, ' ');
}

}  // namespace

SO_WizExportMap::SO_WizExportMap()
    : CsvExportWizard("SO_WizExportMap", "QvMap情報CSVエクスポートウィザード",
                      {"Step1:対象ファイルを選択します", "STEP 2 作成する宅地種類を選択します。",
                       "STEP 3 作成先（フォルダ等）の場所を指定します。", "STEP 4 準備完了！"}) {
    setSize(9600, 7200);
    lblTitle[0].setCaption("QvMap情報を作成します");
    buildRangeStep(0);
    Label1.add(0).setCaption("出力ファイル名：");
    Label1.add(1).setCaption("県ｺｰﾄﾞ");
    Label1.add(2).setCaption("評価員");
    Label1.add(3).setCaption("分科会");
    ImNumber1.add(0).setFormat("#0");
    ImNumber1[0].setRange(0, 99);
    ImNumber1[0].setSize(900, 0);
    for (int i : {3, 4, 5, 6}) ImText1.add(i);
    ImText1[5].setSize(1100, 0);
    ImText1[6].setSize(3600, 0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &lblFileName, &Label1[1], &ImNumber1[0], &Label1[2],
                                                                  &ImText1[6], &ImText1[5], &Label1[3], &ImText1[4], &ImText1[3], &List1})
        c->setParent(&PanWiz[0]);
    // The subcommittee boxes only carry their saved values into column 60.
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[3], &ImText1[4], &ImText1[3]}) c->setVisible(false);
    row({&Label1[0], &lblFileName, forms::stretch()}, &PanWiz[0]);
    row({&Label1[1], &ImNumber1[0], forms::stretch()}, &PanWiz[0]);
    row({&Label1[2], &ImText1[6], &ImText1[5], forms::stretch()}, &PanWiz[0]);
    row({forms::caption("", 800), &List1, forms::stretch()}, &PanWiz[0]);
    List1.setVisible(false);
    List1.setBackColor(kMapListColour);
    List1.setForeColor(forms::rgb(255, 255, 255));
    List1.setSize(3600, 2000);

    fraKind.setCaption("宅地種類");
    fraKind.setParent(&PanWiz[1]);
    Option1.add(0).setCaption("対象地　（評価書の標準地）");
    Option1.add(1).setCaption("精通者　（精通者意見の宅地）");
    for (auto& o : Option1) o.setParent(&fraKind);
    Option1[0].setValue(true);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&fraKind, forms::stretch()}, &PanWiz[1]);
    row({&Option1[0]}, &fraKind);
    row({&Option1[1]}, &fraKind);

    buildFolderStep(2, "");
    Check1.add(1).setCaption("１行目に項目名を出力する");
    Check1[1].setValue(1);
    Check1[1].setParent(&PanWiz[2]);
    row({&Check1[1], forms::stretch()}, &PanWiz[2]);
    row({&lblStep[3]}, &PanWiz[3]);
    finishExportLayout();

    cmdFolder.onClick([this](int) { browseOutput(false); });
    ImNumber1.onGotFocus([this](int) { showPrefectureList(); });
    ImText1.onGotFocus([this](int i) {
        if (i == 6) showAppraiserList();
        else hideList();
    });
    ImText1.onChange([this](int i) {
        if (i == 0 || i == 5) updateFileName();
    });
    ImNumber1.onChange([this](int) { updateFileName(); });
    Option1.onClick([this](int) { updateFileName(); });
    List1.onClick = [this] { listChosen(); };
    auto load = onLoad;
    onLoad = [this, load] {
        if (load) load();
        loadSettings();
    };
    auto unload = onUnload;
    onUnload = [this, unload] {
        if (unload) unload();
        saveSettings();
    };
}

SO_WizExportMap::~SO_WizExportMap() = default;

std::string SO_WizExportMap::settingsFile() const {
    const std::string folder = core::openFile().CurrentFileFolder;
    return folder.empty() ? QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Kelmar.ini"
                          : QvGlobal::AddPathSeparator(folder) + "Kelmar.ini";
}

void SO_WizExportMap::loadSettings() {
    const std::string file = settingsFile();
    const std::string pref = QvGlobal::ReadIni("SO_WizExportMap", "ImNumber1(0)", file);
    if (!pref.empty()) ImNumber1[0].setValue(QvGlobal::LeadingNumber(pref));
    for (int i : {3, 4, 6, 5}) {
        const std::string v = QvGlobal::ReadIni("SO_WizExportMap", "ImText1(" + std::to_string(i) + ")", file);
        if (!v.empty()) ImText1[i].setText(v);
    }
}

void SO_WizExportMap::saveSettings() {
    const std::string file = settingsFile();
    if (!QvGlobal::FolderExists(mdlFileOperaiotn::GetFolderPart(file))) return;
    QvGlobal::WriteIni("SO_WizExportMap", "ImNumber1(0)", file, ImNumber1[0].text());
    for (int i : {3, 4, 6, 5}) QvGlobal::WriteIni("SO_WizExportMap", "ImText1(" + std::to_string(i) + ")", file, ImText1[i].text());
}

void SO_WizExportMap::Prepare(const std::string& baseFolder, const std::string& rows) {
    baseFolder_ = baseFolder.empty() ? core::folders().ProgramFolder : baseFolder;
    Load();
    const auto& o = core::openFile();
    ImText1[0].setText(rows);
    ImNumber1[0].setValue(QvGlobal::LeadingNumber(o.DefaultPrefectureCode));
    const double code = QvGlobal::LeadingNumber(o.DefaultAppraiserCode);
    ImText1[5].setText(mapTrim(fiveWide(code)));
    ImText1[6].setText(o.DefaultAppraiserName);
    updateFileName();
    ShowStep(0);
}

void SO_WizExportMap::Disp(const std::string& baseFolder, const std::string& rows) {
    Prepare(baseFolder, rows);
    Show(true);
}

void SO_WizExportMap::updateFileName() {
    if (isLoading()) return;
    const auto items = ReadRowRanges(NormaliseRowRangeText(ImText1[0].text()));
    lblFileName.setCaption(items.empty() ? std::string() : MapCsvFileName(items.back().first));
}

// --- steps ------------------------------------------------------------------------------------------

void SO_WizExportMap::enterStep(int n) {
    if (n == 0) updateFileName();
}

bool SO_WizExportMap::checkLeave(int n) {
    hideList();
    if (n == 0 && mapTrim(ImText1[5].text()).empty()) {
        forms::MsgBox("評価員を選択してください。", forms::vbInformation);
        return false;
    }
    return true;
}

void SO_WizExportMap::leaveStep(int) { hideList(); }

bool SO_WizExportMap::CheckStartInputs() {
    if (!CheckRowRange()) return false;
    if (!Option1[0].value() && !Option1[1].value()) {
        forms::MsgBox("宅地種類が指定されていません。", forms::vbExclamation);
        return false;
    }
    return CheckOutputFolder();
}

bool SO_WizExportMap::checkStart() {
    if (!CheckStartInputs()) return false;
    return forms::MsgBox("指定ファイルのCSVを作成します。よろしいですか？", forms::vbOKCancel | forms::vbQuestion) == forms::vbOK;
}

// --- pick lists ---------------------------------------------------------------------------------------

void SO_WizExportMap::hideList() {
    List1.setVisible(false);
    listTarget_ = 0;
}

void SO_WizExportMap::showPrefectureList() {
    hideList();
    const std::string master = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_002.MDB";
    {
        Form::Loading quiet(*this);
        KELMAR::FillPickerList(List1, master, 2, 8);
    }
    List1.setVisible(true);
    listTarget_ = 1;
    const double fallback = QvGlobal::LeadingNumber(core::openFile().DefaultPrefectureCode);
    if (ImNumber1[0].value() == 0 && fallback > 0 && fallback - 1 < List1.ListCount()) {
        List1.setListIndex(static_cast<int>(fallback) - 1);
    }
}

void SO_WizExportMap::showAppraiserList() {
    hideList();
    char name[32];
    std::snprintf(name, sizeof name, "MST_004_%02d.MDB", static_cast<int>(ImNumber1[0].value()));
    const std::string path = shell::resolveCase(QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + name);
    auto& o = core::openFile();
    o.CurrentSheetName = "SO_WizExportMap";
    o.CurrentMdbPath = path;
    {
        Form::Loading quiet(*this);
        List1.Clear();
        if (shell::isFile(path)) {
            dao::Database db;
            if (KELMAR::OpenDatabase(db, path)) {
                try {
                    auto rs = db.openRecordset("SELECT * From マスタ");
                    for (; !rs.Eof(); rs.MoveNext()) {
                        const std::string who = NLCnvA(rs, "評価員").toText();
                        if (mapTrim(who).empty()) continue;
                        const dao::Variant code = NLCnvA(rs, "コード");
                        std::string padded = QvGlobal::MidSjisBytes(who + std::string(20, ' '), 1, 20);
                        List1.AddItem(padded + "\t\t" + fiveWide(code.isNull() ? 0 : code.toDouble()));
                    }
                } catch (const std::exception&) {
                }
                KELMAR::CloseDatabase(db);
            }
        }
    }
    List1.setVisible(true);
    listTarget_ = 2;
}

void SO_WizExportMap::listChosen() {
    if (List1.ListIndex() < 0 || listTarget_ == 0) return;
    const std::string line = List1.List(List1.ListIndex());
    const std::string last5 = line.size() >= 5 ? line.substr(line.size() - 5) : line;
    if (listTarget_ == 1) {
        ImNumber1[0].setValue(QvGlobal::LeadingNumber(mapTrim(last5)));
    } else {
        ImText1[6].setText(QvGlobal::MidSjisBytes(line, 1, 20));
        ImText1[5].setText(text::PaddedWhole(QvGlobal::LeadingNumber(mapTrim(last5)), 2));
        QvGlobal::FocusControl(*this, CmdNext);
    }
    hideList();
}

// --- the run ----------------------------------------------------------------------------------------

void SO_WizExportMap::ExportMapCsv() {
    QvGlobal::CreateFolderPath(outputFolder());
    records_ = skipped_ = 0;
    skippedList_.clear();
    path_.clear();
    MduCode::LoadPrefectureNames();
    const auto items = rowItems();
    SetProgressRange(0, static_cast<double>(CoveredRowCount(items)), 0);
    if (items.empty()) return;
    path_ = outputFolder() + MapCsvFileName(items.back().first);
    if (!MayWriteCsv(path_)) return;
    CsvFieldWriter out;
    if (Check1[1].value() == 1) WriteMapCsvHeader(out);
    bool stopped = false;
    for (const auto& item : items) {
        for (long row = item.first; row <= item.last; ++row) {
            forms::DoEvents();
            if (CheckStop()) {
                stopped = true;
                break;
            }
            char label[16];
            std::snprintf(label, sizeof label, "%06ld", row);
            SetStatusText(std::string(label) + "のCSVを作成中...");
            StepProgress();
            if (Option1[1].value()) WriteExpertOpinionRecords(out, row);
            else WriteStandardLandRecords(out, row);
            if (onRowDone) onRowDone(row);
        }
        if (stopped) break;
    }
    SaveCsv(out, path_, records_, stopped);
    if (skipped_ > 0) {
        char count[32];
        std::snprintf(count, sizeof count, "%d", skipped_);
        std::string n = count;
        for (int at = static_cast<int>(n.size()) - 3; at > 0; at -= 3) n.insert(static_cast<std::size_t>(at), ",");
        noteNotWritten(n + "件のデータが、県・市区町村コードが入っていないため出力できませんでした。\r\n" + skippedList_);
    }
    TellLaterVersionRows();
    SetProgressRange(0, 100, 0);
    SetStatusText("");
}

}  // namespace exchange::csv
