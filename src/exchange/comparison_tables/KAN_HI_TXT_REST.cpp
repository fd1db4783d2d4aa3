#include "exchange/comparison_tables/KAN_HI_TXT_REST.h"

#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/backup_sets.h"
#include "core/db/kelmar_db.h"
#include "core/db/save_failure.h"
#include "core/db/work_files.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/comparison_tables/hijun_exchange.h"
#include "exchange/comparison_tables/table_support.h"
#include "platform/archive/archive.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "tables/SO_HJN_1.h"
#include "tables/hjn_state.h"
#include "tables/hjn_text.h"

namespace fs = std::filesystem;

namespace exchange::comparison {

namespace {

constexpr forms::Color kPickColour = forms::rgb(0, 128, 128);

// A failure of the load that names its run-time error number (71: no disk in the drive).
class LoadFailure : public std::runtime_error {
public:
    LoadFailure(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

SO_HJN_1* openEditor() {
    for (forms::Form* f : forms::loadedForms())
        if (auto* e = dynamic_cast<SO_HJN_1*>(f)) return e;
    return nullptr;
}

}  // namespace

KAN_HI_TXT_REST::KAN_HI_TXT_REST(bool zip)
    : StepWizard(zip ? "KAN_HI_TXT_REST_Zip" : "KAN_HI_TXT_REST", "Brontalの比準表データ復元ウィザード",
                 {"対象データの種類を選択します。", "鑑定の用途区分を相続の用途区分に変更します。", "準備完了！"}),
      zip_(zip) {
    setSize(9600, 8160);
    lblTitle[0].setCaption("Brontalの比準計算で作成したデータ復元");
    lblStep[2].setCaption("STEP 4 準備完了！");

    // STEP 1
    Label1.add(0).setCaption("復元元：");
    ImText1.add(0).setSize(6000, 0);
    cmdRef.setCaption("参照");
    cmdDisp.setCaption("表示");
    CSCmdBtn1.add(0).setCaption("全印 On");
    CSCmdBtn1.add(1).setCaption("全印 Oｆｆ");
    lblNote.setForeColor(forms::rgb(0, 0, 255));
    auto& g = vaSpread1.add(6);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[0], &ImText1[0], &cmdRef, &cmdDisp, &lblNote, &lblTxtName,
                                                                  &CSCmdBtn1[0], &CSCmdBtn1[1], &g})
        c->setParent(&PanWiz[0]);
    row({&lblStep[0]}, &PanWiz[0]);
    row({&Label1[0], &ImText1[0], &cmdRef, forms::stretch()}, &PanWiz[0]);
    row({&lblTxtName, forms::stretch()}, &PanWiz[0]);
    row({&lblNote, forms::stretch()}, &PanWiz[0]);
    row({&cmdDisp, forms::caption("", 300), &CSCmdBtn1[0], &CSCmdBtn1[1], forms::stretch()}, &PanWiz[0]);
    {
        forms::LayoutItem item;
        item.control = &g;
        row(std::vector<forms::LayoutItem>{item}, &PanWiz[0], true);
    }
    core::ClaSpread spd;
    spd.StartObject(g);
    g.setMaxCols(5);
    g.setMaxRows(0);
    static const char* const titles[] = {" ", "用途区域", "比準表名", "条　件", "項　目　名"};
    static const double widths[] = {4, 14, 16, 12, 18};
    for (int c = 1; c <= 5; ++c) {
        spd.CellValue(c, 0, titles[c - 1]);
        spd.ColWidth(c, widths[c - 1]);
    }
    spd.CellLock(-1, -1, true);
    spd.CellLock(1, -1, false);
    spd.EndObject();
    g.setVisible(false);

    // STEP 2
    Label1.add(1).setCaption("変更する");
    Label1.add(2).setCaption("比準表名");
    ImText1.add(1).setMaxLength(100, forms::LengthUnit::Chars);
    ImText1[1].setSize(3600, 0);
    lblNotes.add(0).setCaption("※空白の場合は取り込み元の比凖表名を使用します。");
    lblNotes.add(1).setCaption("※相続の用途区分に、指定されたデータのみ取り込みます。");
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Label1[1], &Label1[2], &ImText1[1], &lblNotes[0], &lblNotes[1], &Spd, &List1})
        c->setParent(&PanWiz[1]);
    for (auto& l : lblNotes) l.setForeColor(forms::rgb(0, 0, 255));
    row({&lblStep[1]}, &PanWiz[1]);
    row({&Label1[1], forms::stretch()}, &PanWiz[1]);
    row({&Label1[2], &ImText1[1], forms::stretch()}, &PanWiz[1]);
    row({forms::caption("", 800), &List1, forms::stretch()}, &PanWiz[1]);
    row({&lblNotes[0]}, &PanWiz[1]);
    row({&lblNotes[1]}, &PanWiz[1]);
    {
        forms::LayoutItem item;
        item.control = &Spd;
        row(std::vector<forms::LayoutItem>{item}, &PanWiz[1], true);
    }
    List1.setVisible(false);
    List1.setBackColor(kPickColour);
    List1.setForeColor(forms::rgb(255, 255, 255));
    List1.setSize(3600, 1800);

    row({&lblStep[2]}, &PanWiz[2]);
    finishLayout();

    cmdRef.onClick = [this] { pickSource(); };
    cmdDisp.onClick = [this] { Disp_Data(); };
    CSCmdBtn1.onClick([this](int i) {
        if (tableGrid().MaxRows() > 0) setAllChecks(tableGrid(), i == 0);
    });
    g.onButtonClicked = [this](int col, int row, bool) {
        if (col != 1 || row < 1) return;
        if (forms::ShiftPressed() && anchorRow_ >= 1) {
            for (int r = anchorRow_; r <= row; ++r) tableGrid().SetText(1, r, "1");
        }
    };
    g.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (newRow >= 1 && newRow != row) anchorRow_ = row >= 1 ? row : newRow;
    };
    g.onCellClick = [this](int col, int row) {
        if (col == 1 && row >= 1 && !forms::ShiftPressed()) anchorRow_ = row;
    };
    ImText1.onGotFocus([this](int i) {
        if (i == 1) showTableNames();
        else List1.setVisible(false);
    });
    List1.onClick = [this] {
        if (isLoading() || List1.ListIndex() < 0) return;
        ImText1[1].setText(List1.List(List1.ListIndex()));
        List1.setVisible(false);
        Spd.setFocus();
    };
    Spd.onGotFocus = [this] { List1.setVisible(false); };
    CmdNext.onClick = [this] { next(); };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        setPosition((forms::ui().screenWidthTwips() - width()) / 2, (forms::ui().screenHeightTwips() - height()) / 2);
        InitWizard();
        if (!zip_) ImText1[0].setText(QvGlobal::ReadIni("FD", "Path", QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Sisan.ini"));
    };
    onUnload = [this] { closing(); };
}

KAN_HI_TXT_REST::~KAN_HI_TXT_REST() = default;

std::string KAN_HI_TXT_REST::workFolder() const {
    return KELMAR::RunWorkFolder("TMP");
}

std::string KAN_HI_TXT_REST::ArchiveBaseName() const {
    // The data kind: 0 for the comparison-table editor, the only opener.
    return "QvBk_HI00";
}

void KAN_HI_TXT_REST::InitWizard() {
    for (auto& p : PanWiz) p.setVisible(false);
    SetupZoneGrid();
    LoadZoneList();
    const std::string base = ArchiveBaseName();
    if (zip_) {
        lblNote.setCaption("※" + base + ".000の復元はﾒﾆｭｰﾊﾞｰの［ﾃﾞｰﾀ］-［旧形式鑑定ﾌｧｲﾙ復元］にて行ってください。");
        lblTxtName.setCaption(base + "*.zip");
    } else {
        lblNote.setVisible(false);
        lblTxtName.setVisible(false);
    }
}

void KAN_HI_TXT_REST::SetupZoneGrid() {
    core::ClaSpread spd;
    spd.StartObject(Spd);
    Spd.setMaxCols(2);
    Spd.setMaxRows(0);
    spd.CellValue(1, 0, "鑑定の用途区分");
    spd.CellValue(2, 0, "変更する相続の用途区分");
    spd.ColWidth(1, 15);
    spd.ColWidth(2, 15);
    spd.EndObject();
}

void KAN_HI_TXT_REST::LoadZoneList() { ReadBaseUseZones(zones_, zoneItems_); }

void KAN_HI_TXT_REST::Prepare() {
    Load();
    ShowStep(0);
}

// --- steps ------------------------------------------------------------------------------------------

void KAN_HI_TXT_REST::enterStep(int n) {
    List1.setVisible(false);
    // The older form loads at once when the remembered folder holds the descriptor.
    if (n == 0 && !loaded_ && !zip_) {
        const std::string src = Trimmed(ImText1[0].text());
        if (!src.empty() && shell::isFile(shell::resolveCase(QvGlobal::AddPathSeparator(src) + ArchiveBaseName() + ".LST")))
            Disp_Data();
    }
}

void KAN_HI_TXT_REST::next() {
    List1.setVisible(false);
    const int n = currentStep();
    if (!ValidateStep(n)) return;
    if (n < stepCount() - 1) ShowStep(n + 1);
}

bool KAN_HI_TXT_REST::ValidateStep(int step) {
    auto warn = [](const char* text) {
        forms::MsgBox(text, forms::vbExclamation);
        return false;
    };
    if (step == 0) {
        const std::string src = ImText1[0].text();
        if (src.empty()) return warn(zip_ ? "取込元が指定されていません。" : "取込元フォルダが指定されていません。");
        if (zip_ ? !shell::isFile(src) : !QvGlobal::FolderExists(src))
            return warn(zip_ ? "取込元が存在しません。" : "取込元フォルダが存在しません。");
        if (!tableGrid().visible() || checkedRows(tableGrid()) == 0) return warn("データが選択されていません。");
    }
    if (step == 1) {
        for (int r = 1; r <= Spd.MaxRows(); ++r)
            if (!Trimmed(Spd.GetText(2, r)).empty()) return true;
        return warn("少なくとも1つは「変更する相続の用途区分」を選択してください。");
    }
    return true;
}

void KAN_HI_TXT_REST::pickSource() {
    if (!zip_) {
        std::string start = ImText1[0].text();
        std::string chosen = QvGlobal::BrowseFolderFrom(this, "フォルダを指定してください。", start, 0);
        while (chosen.size() > 1 && chosen.back() == '/') chosen.pop_back();
        if (!chosen.empty()) ImText1[0].setText(chosen);
        return;
    }
    const std::string base = ArchiveBaseName();
    std::string filter = "Zipﾌｧｲﾙ(*" + base + "*.zip)";
    filter += '\0';
    filter += "*" + base + "*.zip";
    filter += '\0';
    std::string start = ImText1[0].text().empty() ? KELMAR::ReadKelmarIni("KAN_HI_TXT_REST_Zip", "復元先")
                                                  : mdlFileOperaiotn::GetFolderPart(ImText1[0].text());
    const std::string picked = mdlFileOperaiotn::ShowOpenDialog(this, filter, start, "Zip圧縮ファイルを指定して下さい。");
    if (picked.empty()) return;
    ImText1[0].setText(picked);
    Disp_Data();
}

void KAN_HI_TXT_REST::showTableNames() {
    {
        Form::Loading quiet(*this);
        List1.Clear();
        try {
            for (const auto& n : DistinctValues(QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) +
                                                    T_sisan::kHjnFileName,
                                                "比準表名", {}, "比準表名"))
                List1.AddItem(n);
        } catch (const std::exception&) {
        }
    }
    List1.setVisible(true);
}

// --- loading the backup ---------------------------------------------------------------------------

bool KAN_HI_TXT_REST::retried(const std::function<void()>& step, bool beep) {
    for (;;) {
        int number = 0;
        std::string description;
        try {
            step();
            return true;
        } catch (const LoadFailure& e) {
            number = e.number();
            description = e.what();
        } catch (const std::exception& e) {
            number = RunErrorNumber(e);
            description = e.what();
        }
        if (beep) forms::Beep();
        const std::string prompt =
            number == 71 ? std::string("ディスクがセットされていません！")
                         : "エラー番号" + std::to_string(number) + "が発生しました。\n\nエラー内容：" + description + "\n\n";
        if (forms::MsgBox(prompt + " 継続しますか？", forms::vbOKCancel | forms::vbQuestion, "オープンエラー") != forms::vbOK)
            return false;
    }
}

void KAN_HI_TXT_REST::Disp_Data() {
    const std::string work = workFolder();
    // Nothing of an earlier load stays listed when this one fails.
    loaded_ = false;
    tables_.clear();
    tableGrid().setMaxRows(0);
    tableGrid().setVisible(false);
    if (zip_) {
        if (!KELMAR::MakeEmptyWorkFolder(work)) {  // lets go: the restore's own work folder
            forms::MsgBox("作業フォルダが作成できないので作業を続行できません。", forms::vbCritical);
            return;
        }
        bool extracted = false;
        if (!retried(
                [&] {
                    const std::string archive = ImText1[0].text();
                    if (!shell::isFile(archive)) throw LoadFailure(53, "ファイルが見つかりません。");
                    try {
                        // lets go: unpacked into the restore's own work folder, emptied before
                        archives::extract(archive, work, dao::databasePassword());
                        extracted = true;
                    } catch (const archives::ArchiveError& e) {
                        // A damaged archive, one of another password or a full disk: said, and
                        // nothing is listed.
                        forms::MsgBox("バックアップファイルを展開できません。\r\n" + core::UnpackFailureCause(e), forms::vbCritical);
                    }
                },
                false))
            return;
        if (!extracted) return;
    } else {
        if (!Restor_Folder(ImText1[0].text(), work, ArchiveBaseName())) return;
    }
    const std::string text = shell::resolveCase(QvGlobal::AddPathSeparator(work) + "HI_HJN.txt");
    if (!shell::isFile(text)) {
        if (zip_) forms::MsgBox("バックアップファイルに比準表のデータ（HI_HJN.TXT）がありません。", forms::vbExclamation);
        return;
    }
    LOAD_HJN(fs::path(text).filename().string());
    if (isLoaded() && tableGrid().MaxRows() > 0) setAllChecks(tableGrid(), true);
}

bool KAN_HI_TXT_REST::Restor_Folder(const std::string& sourceFolder, const std::string& workFolderPath,
                                    const std::string& baseName) {
    std::string src = sourceFolder;
    while (src.size() > 1 && src.back() == '/') src.pop_back();
    const std::string noBackup = src + " にはバックアップファイルは存在しないか、１枚目のディスクではありません！";
    const std::string from = QvGlobal::AddPathSeparator(src);
    const std::string work = QvGlobal::AddPathSeparator(workFolderPath);
    std::optional<int> count;
    bool found = false;
    if (!retried(
            [&] {
                const std::string lst = shell::resolveCase(from + baseName + ".LST");
                found = shell::isFile(lst);
                if (found) count = core::readBackupDiskCount(lst);
            },
            true))
        return false;
    if (!found || !count) {
        forms::MsgBox(noBackup, forms::vbExclamation);
        return false;
    }
    const std::string keep = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "restbak";
    if (!retried(
            [&] {
                if (!QvGlobal::CreateFolderPath(work) || !QvGlobal::CreateFolderPath(keep)) throw LoadFailure(76, "path");
                // The earlier safety copies stay until the new ones stand whole.
                std::vector<std::string> files;
                std::error_code ec;
                for (const auto& e : fs::directory_iterator(work, ec))
                    if (e.is_regular_file()) files.push_back(e.path().string());
                if (std::string why; !KELMAR::ReplaceSafetyCopies(files, keep, &why)) throw LoadFailure(75, why);
                // lets go: the restore's own work folder
                if (!KELMAR::MakeEmptyWorkFolder(work)) throw LoadFailure(70, "作業フォルダを空にできません。");
            },
            true))
        return false;
    for (int k = 1; k <= *count; ++k) {
        if (k >= 2 &&
            forms::MsgBox(src + ":ドライブに " + std::to_string(k) + "枚目のディスクをセットして[OK]をクリックして下さい。",
                          forms::vbOKCancel | forms::vbInformation) != forms::vbOK) {
            forms::MsgBox("復元に失敗しました。", forms::vbCritical);
            return false;
        }
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%03d", k - 1);
        const std::string piece = baseName + "." + suffix;
        if (!retried(
                [&] {
                    const std::string at = shell::resolveCase(from + piece);
                    if (!shell::isFile(at)) throw LoadFailure(71, "disk");
                    std::string why;
                    // lets go: a piece copied into the restore's own work folder
                    if (shell::copyFileSafely(at, work + piece, &why) != 0) throw LoadFailure(57, why);
                },
                true))
            return false;
    }
    const std::string archive = work + baseName + ".lzh";
    bool joined = false;
    if (!retried(
            [&] {
                std::error_code ec;
                fs::remove(archive, ec);  // lets go: the archive joined in the restore's own work folder
                if (*count == 1) {
                    // lets go: the archive joined in the restore's own work folder
                    fs::rename(work + baseName + ".000", archive);
                // lets go: the archive joined in the restore's own work folder
                } else if (!QvGlobal::JoinFilePieces(archive, work + baseName + ".000")) {
                    throw LoadFailure(75, "join");
                }
                joined = true;
            },
            true))
        return false;
    std::string output;
    // lets go: unpacked into the restore's own work folder
    const int result = archives::Unlha("e -+ -n1 -a1 -x0 -c1 -f0 -jp1 \"" + work + baseName + ".LZH\" \"" + work + "\" *.*", output, 2048);
    if (result != 0) {
        forms::MsgBox("復元に失敗しました。", forms::vbCritical);
        return false;
    }
    return joined;
}

void KAN_HI_TXT_REST::LOAD_HJN(const std::string& fileName) {
    const std::string path = QvGlobal::AddPathSeparator(workFolder()) + fileName;
    std::vector<T_sisan::HjnTable> tables;
    std::string failure;
    double count = 0;
    try {
        auto in = T_sisan::TextRecordReader::fromCp932File(path);
        const T_sisan::TextField first = in.field();
        // The first record: a version tag and the count, or the count alone (version H10).
        const bool tagged = zip_ ? (first.quoted && first.text >= "H11") : first.text == "H11";
        count = tagged ? QvGlobal::LeadingNumber(in.field().text) : QvGlobal::LeadingNumber(first.text);
        for (int i = 1; i <= count && !in.atEnd(); ++i) {
            try {
                tables.push_back(T_sisan::ReadHjnTableText(in, 1));
            } catch (const std::exception& e) {
                failure = std::to_string(i) + "件目のデータ：" + e.what();
                break;
            }
        }
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (count <= 0) {
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        Unload();
        return;
    }
    forms::Grid& g = tableGrid();
    core::ClaSpread spd;
    spd.StartObject(g);
    g.setMaxRows(static_cast<int>(tables.size()));
    g.setVisible(true);
    SetupZoneGrid();
    core::ClaSpread zone;
    zone.StartObject(Spd);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const auto& t = tables[static_cast<std::size_t>(r) - 1];
        spd.SetupCellTypeCheck(1, r, true, "");
        g.SetText(2, r, t.key.zone);
        g.SetText(3, r, t.key.setName);
        g.SetText(4, r, t.key.condition);
        g.SetText(5, r, t.key.item);
        if (!t.key.zone.empty() && FindZoneRow(t.key.zone) == 0) {
            const int z = Spd.MaxRows() + 1;
            Spd.setMaxRows(z);
            zone.SetupCellTypeEdit(1, z, 0, 100, 0, 0, false);
            zone.CellLock(1, z, true);
            zone.SetupCellTypeComboBox(2, z, true);
            zone.CellCboData(2, z, zoneItems_);
            Spd.SetText(1, z, t.key.zone);
        }
    }
    g.setActiveCell(1, g.MaxRows() > 0 ? 1 : 0);
    tables_ = std::move(tables);
    loaded_ = true;
    if (!failure.empty()) forms::MsgBox("復元するファイルを最後まで読み込めません。\n" + failure, forms::vbExclamation);
}

int KAN_HI_TXT_REST::FindZoneRow(const std::string& zone) const {
    for (int r = 1; r <= Spd.MaxRows(); ++r)
        if (Spd.GetText(1, r) == zone) return r;
    return 0;
}

// --- the restore ----------------------------------------------------------------------------------

std::string KAN_HI_TXT_REST::MapZone(const std::string& zone) const {
    const int r = FindZoneRow(zone);
    return r ? Spd.GetText(2, r) : std::string();
}

double KAN_HI_TXT_REST::ZoneNumber(const std::string& zone) const {
    const auto it = zones_.find(zone);
    return it != zones_.end() ? it->second : 0;
}

std::string KAN_HI_TXT_REST::TableNameFor(const std::string& name) const {
    const std::string box = Trimmed(ImText1[1].text());
    return box.empty() ? name : box;
}

void KAN_HI_TXT_REST::REST_START() {
    forms::Grid& g = tableGrid();
    const int n = g.MaxRows();
    meter().setValue(0);
    const int t = static_cast<int>(checkedRows(g));
    if (t == 0) return;
    meter().setRange(0, t);
    const std::string path = QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + T_sisan::kHjnFileName;
    int restored = 0;
    std::string failure;
    try {
        if (!QvGlobal::FileExists(path)) T_sisan::CreateHjnDatabase(path);
        dao::Database db = dao::Database::open(path);
        for (int i = 1; i <= n && i <= static_cast<int>(tables_.size()); ++i) {
            T_sisan::HjnTable table = tables_[static_cast<std::size_t>(i) - 1];
            table.key.zone = MapZone(table.key.zone);
            table.key.setName = TableNameFor(table.key.setName);
            table.key.zoneNumber = ZoneNumber(table.key.zone);
            if (!table.key.complete() || QvGlobal::LeadingNumber(g.GetText(1, i)) == 0) continue;
            SetStatusText("ただ今、「" + g.GetText(2, i) + "－" + g.GetText(3, i) + "－" + g.GetText(4, i) + "－" + g.GetText(5, i) +
                          "」復元中・・・");
            T_sisan::WriteHjnTable(db, table);
            g.SetText(1, i, "0");
            meter().setValue(++restored);
            forms::DoEvents();
        }
        KELMAR::CloseDatabase(db);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    restored_ += restored;
    // The open table editor may show a table the restore replaced: it starts empty.
    ::tables::hjnState().CurrentHjnKey = {};
    if (SO_HJN_1* ed = openEditor()) {
        {
            Form::Loading quiet(*ed);
            for (int i : {0, 1, 2, 3}) ed->ImText1[i].setText("");
            for (int i : {0, 1}) ed->ImNumber1[i].setValue(0.0);
        }
        T_sisan::ClearHjnEditor(false, ed);
    }
    SetStatusText("");
    char num[16];
    std::snprintf(num, sizeof num, "%d", restored);
    if (restored > 0) noteWritten(std::string(num) + "件の比準表（" + path + "）");
    if (!failure.empty()) noteFailure("復元を途中で中止しました。\n" + failure);
    else forms::MsgBox(std::string(num) + "件データを復元しました。", forms::vbInformation);
}

void KAN_HI_TXT_REST::closing() {
    if (!zip_) {
        QvGlobal::WriteIni("FD", "Path", QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Sisan.ini", ImText1[0].text());
    } else if (!ImText1[0].text().empty()) {
        KELMAR::WriteKelmarIni("KAN_HI_TXT_REST_Zip", "復元先", mdlFileOperaiotn::GetFolderPart(ImText1[0].text()));
    }
    KELMAR::CleanWorkFiles("", true);
}

}  // namespace exchange::comparison
