#include "app/backup/KAN_BAKREST.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <optional>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "app/FrmSet01MakeMsg.h"
#include "app/KAN_EXP.h"
#include "app/startup.h"
#include "calc/rate_files/rate_file_dialogs.h"
#include "exchange/ui/step_wizard.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/backup_sets.h"
#include "core/db/jet_folders.h"
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "core/db/save_failure.h"
#include "core/db/tool_lock.h"
#include "core/db/work_files.h"
#include "masters/personal_data.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/faults.h"
#include "platform/dao/jet_file.h"
#include "core/common/kelmar_era.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/disk.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"
#include "platform/shell/digest.h"
#include "platform/shell/found_file.h"
#include "platform/shell/safe_file.h"
#include "store/file_list.h"
#include "store/file_settings_store.h"
#include "platform/text/whole_number.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* bak_kBackup = "バックアップ";
constexpr const char* bak_kRestore = "復 元";
constexpr const char* bak_kMigrate = "移行ツール";
constexpr const char* bak_kLockName = shell::kFolderLockName;
constexpr const char* bak_kNoTarget = "『参照』ﾎﾞﾀﾝを押してﾊﾞｯｸｱｯﾌﾟ先を指定してください。";
constexpr const char* bak_kNoSource = "『参照』ﾎﾞﾀﾝを押して復元元を指定してください。";
constexpr const char* bak_kFileType = "相続税バックアップファイル";

std::string bak_fourDigits(long n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04ld", n);
    return buf;
}

std::string bak_sep(const std::string& folder) { return QvGlobal::AddPathSeparator(folder); }

std::string bak_trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string bak_programWork(const std::string& name) { return bak_sep(core::folders().ProgramFolder) + name; }

struct bak_KindRow {
    const char* kind;
    const char* name;
    const char* olderName;
    const char* title;
};
const bak_KindRow bak_kKinds[] = {
    {"SO_FILE", "Merovin_Bk", "Qv_So_Bk", ""},
    {"KIHON", "Merovin_khn_Bk", "Qv_SO_khn_Bk", "基本マスタ"},
    {"MST", "Merovin_Mst_Bk", "Qv_SO_Mst_Bk", "マスタ"},
    {"MST_KAN", "Merovin_MSTKAN_Bk", "Qv_SO_MSTKAN_Bk", "事例マスタ"},
    {"CODE", "Merovin_CODE_Bk", "Qv_SO_CODE_Bk", "国土交通省　統一コード"},
    {"BUN", "Merovin_BUN_Bk", "Qv_SO_BUN_Bk", "文章マスタ"},
    {"ALL", "", "", "全マスタ"},
};

struct bak_MasterSet {
    std::string folder;
    const char* name;
    const char* olderName;
};
// A set's folder as it is spelt on disk (the names were written for a file system that ignores
// case: the base data lie in "Kihon"), with a trailing separator.
std::string bak_setFolder(const std::string& folder) { return bak_sep(shell::resolveCase(folder)); }
std::string bak_baseDataFolder() { return bak_setFolder(bak_sep(core::folders().ValuationRootFolder) + "Kihon"); }

std::vector<bak_MasterSet> bak_allMasterSets() {
    const auto& f = core::folders();
    return {{bak_baseDataFolder(), "Merovin_khn_Bk", "Qv_SO_khn_Bk"},
            {bak_setFolder(f.MasterFolder), "Merovin_Mst_Bk", "Qv_SO_Mst_Bk"},
            {bak_setFolder(f.CaseMasterFolder), "Merovin_MSTKAN_Bk", "Qv_SO_MSTKAN_Bk"},
            {bak_setFolder(f.SentenceMasterFolder), "Merovin_Bun_Bk", "Qv_SO_Bun_Bk"},
            {bak_setFolder(f.UnifiedCodeFolder), "Merovin_CODE_Bk", "Qv_SO_CODE_Bk"}};
}

std::string bak_upper(std::string s) {
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// The plain entries of a folder, without the tool lock.
std::vector<fs::path> bak_entriesOf(const std::string& folder, bool withFolders) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& de : fs::directory_iterator(folder, ec)) {
        if (de.path().filename() == bak_kLockName) continue;
        if (!withFolders && de.is_directory(ec)) continue;
        out.push_back(de.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The archiver's operands that pack the valuation file's own data: its databases, settings and
// drawings. The program's own files stay out: its hidden lock, work record and temporaries, the
// protection record "KelmarLock.Ini" (written again where the set is restored), the work files
// it recorded (an export's archive, a text copy) and this backup's own archive and pieces.
// With `noImages` the drawings are left out as well.
std::string bak_ownDataOperands(const std::string& folder, const std::string& archiveBase, bool noImages) {
    std::string operands;
    for (const auto& p : bak_entriesOf(folder, true)) {
        const std::string name = p.filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (bak_upper(name) == "KELMARLOCK.INI") continue;
        if (KELMAR::IsRecordedWorkFile(folder, name)) continue;
        if (bak_upper(p.stem().string()) == bak_upper(archiveBase)) continue;
        std::error_code ec;
        if (noImages && !fs::is_directory(p, ec)) {
            const std::string u = bak_upper(QvGlobal::GetExtension(name));
            if (u == "BMP" || u == "TIF" || u == "JPG" || u == "JPEG") continue;
        }
        operands += " \"" + bak_sep(folder) + name + "\"";
    }
    return operands;
}

// Whether a master set's folder holds anything to keep: the program's records of its versions
// (QvSystem.ini, SouzoFile.ini) alone are no data. The base data as the program installs them hold
// only those until the user makes base comparison tables or factor formats there.
bool bak_holdsData(const std::string& folder, const std::string& archiveBase) {
    const std::string packed = bak_ownDataOperands(folder, archiveBase, false);
    for (const auto& p : bak_entriesOf(folder, true)) {
        const std::string name = p.filename().string();
        if (bak_upper(name) == "QVSYSTEM.INI" || bak_upper(name) == "SOUZOFILE.INI") continue;
        if (packed.find(" \"" + bak_sep(folder) + name + "\"") != std::string::npos) return true;
    }
    return false;
}

// The archive and its piece of one backup are made in a folder of the run's own inside the data
// folder: the set's files are not left in the data folder (where the next backup of another name
// would pack them), and a run that dies leaves only a temporary that the next start removes.
struct bak_RunFolder : shell::TemporaryFolder {
    explicit bak_RunFolder(const std::string& dataFolder) : TemporaryFolder(dataFolder, "backup") {}
};

// A restore in progress keeps a journal in its staged set, so that the next start (or the next
// restore) finishes or undoes a restore whose program died: "staging" (the data folder not touched
// yet: undone), "replacing" (the restored set taking the folder's place as one replacement, which
// is finished or undone first: the folder's files then say which), "listing" (the files in place;
// the file list's row and the passwords left). An older program's journal may say "clearing" (its
// old files going to the work folder and the trash) or "moving" (the restored files going in):
// from "clearing" on, finished.
constexpr const char* bak_kJournal = shell::kRestoreJournalName;

struct bak_Journal {
    std::string phase;
    std::string target;
    int row = 0;
    bool made = false;  // the restore made the data folder: an undone restore takes it away again
    // The restored set as it must stand in the data folder once in place: name, size and digest.
    std::vector<std::pair<std::string, shell::FileDigest>> files;
};

void bak_step(const std::string& step) {
    if (KAN_BAKREST::restoreStep) KAN_BAKREST::restoreStep(step);
}

std::string bak_journalText(const std::string& phase, const std::string& target, int row, bool made, const std::string& setLines) {
    return "phase=" + phase + "\ntarget=" + target + "\nrow=" + std::to_string(row) + "\n" + (made ? "made=1\n" : "") + setLines;
}

// A line of the journal naming a file of the restored set.
std::string bak_setLine(const std::string& name, const shell::FileDigest& d) {
    return "file=" + std::to_string(d.size) + " " + d.hex + " " + name + "\n";
}

// The staged set's folder made anew, its journal in it from the first moment (made under a
// temporary's name, which a start removes once its program is gone, and then given its name).
bool bak_beginJournal(const std::string& staged, const std::string& target, int row, bool made) {
    std::error_code ec;
    // lets go: the restore's staging folder an earlier run left (its journal and the pieces it joined)
    fs::remove_all(staged, ec);
    const std::string parent = fs::path(staged).parent_path().string();
    if (!shell::createFolders(parent)) return false;
    int err = 0;
    const std::string fresh = shell::createTemporaryFolder(parent, "restnew", &err);
    if (fresh.empty()) return false;
    if (!shell::writeFileSafely(bak_sep(fresh) + bak_kJournal, bak_journalText("staging", target, row, made, {})) ||  // lets go: the restore's journal in its staging folder, made new under a temporary's name
        ::rename(fresh.c_str(), staged.c_str()) != 0) {  // lets go: the staging folder made under a temporary's name takes its name, the earlier one cleared above
        fs::remove_all(fresh, ec);  // lets go: the staging folder made under a temporary's name, when it cannot take its name
        return false;
    }
    shell::syncFolder(parent);
    bak_step("staging");
    return true;
}

std::optional<bak_Journal> bak_readJournal(const std::string& staged) {
    const shell::FoundFile journal = shell::openFoundFile(staged, bak_kJournal, {shell::FoundOwner::ThisUser});
    if (!journal.ok()) return std::nullopt;
    std::istringstream in(journal.readAll());
    bak_Journal j;
    std::string line;
    while (std::getline(in, line)) {
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "phase") j.phase = value;
        else if (key == "target") j.target = value;
        else if (key == "row") j.row = text::leadingWholeNumber<int>(value).value_or(0);
        else if (key == "made") j.made = value == "1";
        else if (key == "file") {
            std::istringstream f(value);
            shell::FileDigest d;
            std::string name;
            if (f >> d.size >> d.hex && std::getline(f >> std::ws, name) && !name.empty() && name.find('/') == std::string::npos)
                j.files.emplace_back(name, d);
        }
    }
    if (j.phase.empty() || j.target.empty()) return std::nullopt;
    return j;
}

// A set a later version wrote would be refused by this version once restored: asked before
// anything of its folder changes (the set named when a run restores several). False: not restored.
bool bak_laterVersionSetWanted(const std::string& files, const std::string& setName) {
    if (KELMAR::LaterVersionSection(files).empty()) return true;
    return forms::MsgBox((setName.empty() ? std::string() : "[" + setName + "]\r\n") +
                             "このバックアップは新しいバージョンのプログラムで作成されています。\r\n"
                             "復元しても、このバージョンでは開けません。\r\n復元しますか？",
                         forms::vbOKCancel | forms::vbExclamation | forms::vbDefaultButton2) == forms::vbOK;
}

// Moves the restored files of the staged set into the data folder (what is left of them).
bool bak_moveStagedIn(const std::string& staged, const std::string& folder) {
    bool ok = true;
    for (const auto& p : bak_entriesOf(bak_sep(staged) + "files", true)) {
        std::error_code ec;
        const fs::path to = fs::path(folder) / p.filename();
        // lets go: an older program's interrupted restore, finished as it began (its staged files into the folder it was restoring)
        fs::rename(p, to, ec);
        // Staged in the program folder: in an office's shared folder the restored files are the group's.
        if (!ec) shell::shareTreeWithFolder(to.string());
        // lets go: an older program's interrupted restore, finished as it began (its staged files into the folder it was restoring)
        else ok = mdlFileOperaiotn::ShellMove(p.string(), folder, mdlFileOperaiotn::kShellNoConfirmation) == 0 && ok;
        bak_step("moved");
    }
    return ok;
}

// Whether every file of the restored set stands in the folder as its journal names it (an older
// program's: as it was staged).
bool bak_holdsStagedSet(const bak_Journal& j, const std::string& staged, const std::string& folder) {
    if (!j.files.empty()) {
        for (const auto& [name, want] : j.files) {
            const auto d = shell::fileDigest(bak_sep(folder) + name);
            if (!d || d->size != want.size || d->hex != want.hex) return false;
        }
        return true;
    }
    for (const auto& p : bak_entriesOf(bak_sep(staged) + "files", false)) {
        const auto a = shell::fileDigest(p.string());
        const auto b = shell::fileDigest(bak_sep(folder) + p.filename().string());
        if (!a || !b || a->hex != b->hex) return false;
    }
    return true;
}

// A set carries no protection record of its own: the databases it brought, which this
// installation opened before they came in, are recorded as protected here.
void bak_recordProtection(const std::string& folder) {
    // What a backup brought back is the user's data, kept in a private backup: it stays private
    // whatever the umask gave the extracted files (their owner's alone, or in an office's shared
    // folder the group's as well).
    for (const auto& p : bak_entriesOf(folder, false))
        if (p.filename().string()[0] != '.') shell::keepPrivate(p.string());
    // A later version's set is restored as it came: nothing of this program's is added to it.
    if (!KELMAR::LaterVersionSection(folder).empty()) return;
    for (const auto& p : bak_entriesOf(folder, false)) {
        if (bak_upper(p.extension().string()) != ".MDB" || dao::isPlainDatabaseFile(p.string())) continue;
        QvGlobal::WriteIni(p.filename().string(), "Ver", bak_sep(folder) + "KelmarLock.Ini", KELMAR::kProtectionStamp);
    }
}

// The row of the file list from the title page of the row's valuation file (File_Put).
void bak_putFileListRow(int row, forms::Grid* grid) {
    const auto& f = core::folders();
    const std::string titleDb = bak_sep(f.ValuationRootFolder) + bak_fourDigits(row) + "/SO_01.MDB";
    const std::string fileListDb = bak_sep(f.ValuationRootFolder) + "SO_file.MDB";
    if (row <= 0 || !QvGlobal::FileExists(titleDb)) return;
    SOU_SOUZO::FileListRow r;
    try {
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, titleDb)) return;
        auto rs = db.openTable("主テーブル", "IDX1");
        rs.Seek("=", {1.0});
        if (!rs.NoMatch()) {
            r.title = KELMAR::NullToTrimmedText(rs["タイトル"]);
            r.era = KELMAR::NullToTrimmedText(rs["価格和暦"]);
            auto rv = db.openTable("実数テーブル", "IDX1");
            rv.Seek("=", {1.0, 0.0});
            if (!rv.NoMatch() && !rv["値"].isNull()) r.year = rv["値"].toDouble();
        }
        KELMAR::CloseDatabase(db);
    } catch (const std::exception&) {
        return;
    }
    if (!QvGlobal::FileExists(fileListDb)) return;
    try {
        SOU_SOUZO::WriteFileListRow(row, r);
    } catch (const std::exception&) {
        return;
    }
    if (grid) {
        grid->SetText(1, row, r.title);
        grid->SetText(2, row, r.year == 0 ? std::string() : r.era + KELMAR::FormatEraYear(text::wholeNumber<int>(r.year).value_or(0), "##") + "年");
    }
}

// The first database of the folder that this installation cannot open (another installation's
// password, damaged); empty when every one opens.
std::string bak_unreadableDatabase(const std::string& folder) {
    for (const auto& p : bak_entriesOf(folder, false)) {
        if (bak_upper(p.extension().string()) != ".MDB") continue;
        try {
            auto db = dao::Database::open(p.string(), dao::OpenOptions{false, true});
            (void)db.tableNames();
        } catch (const std::exception&) {
            return p.filename().string();
        }
    }
    return {};
}

std::string bak_mibText(std::uintmax_t bytes) {
    const double mib = static_cast<double>(bytes) / 1024.0 / 1024.0;
    return std::to_string(static_cast<long long>(std::nearbyint(mib)) + 1);
}

}  // namespace

KAN_BAKREST::KAN_BAKREST() : Form("KAN_BAKREST", "ﾊﾞｯｸｱｯﾌﾟと復元") {
    setDialog(true);
    setSize(9000, 4800);
    Label3.setFont("ＭＳ ゴシック", 15.75, true);
    for (int i = 0; i < 3; ++i) SSPanel3.add(i);
    lblCaption.add(0).setCaption("複写先：");
    lblCaption.add(1).setCaption("復元元：");
    for (int i = 0; i < 2; ++i) {
        ImTxtDrive.add(i);
        cmdExp.add(i).setCaption("ﾌｫﾙﾀﾞ");
        cmdExp[i].setToolTip("フォルダ／ドライブの内容を表示します");
    }
    const char* const captions[] = {"バックアップ開始", "キャンセル", "復元開始", "キャンセル", "参照", "参照",
                                    "移行開始", "キャンセル", "参照"};
    for (int i = 0; i < 9; ++i) Command1.add(i).setCaption(captions[i]);
    Check1.add(0).setCaption("ファイルの拡張子が画像ファイル(BMP/TIF/JPG/JPEG)の場合はバックアップしない。");
    SSPanel4.add(0);
    SSPanel5.add(0);
    for (int i = 0; i < 3; ++i) {
        lblRow.add(i).setFont("", 12, true);
        lblRow[i].setForeColor(0x0000C0);
    }
    lblRowText.add(0).setCaption("行目のデータをバックアップします。");
    lblRowText.add(1).setCaption("行目にデータを復元します。");
    lblRowText.add(2).setCaption("行目にデータを移行します。");
    for (int i = 1; i < 3; ++i) {
        lblWarn.add(i).setCaption("慎重に行ってください・・・・・");
        lblWarn[i].setForeColor(0x0000FF);
    }
    lblMsg1.setCaption("容量の大きいHDやUSBへのバックアップをお勧めします！");
    lblMsg1.setVisible(false);
    CheckKelmar.setCaption("旧ｼｽﾃﾑ(\\Kelmar_v1)で作成したデータを復元する。");
    Frame1.add(0).setCaption("評価書データ");
    Frame1.add(1).setCaption("マスタ関連(最初だけ)");
    Combo1.add(1).setStyle(2);
    KanDataCheck.add(0).setCaption("評価書データを移行する");
    KanMstCheck.add(0).setCaption("マスタ一式");
    KanMstCheck.add(1).setCaption("文章一式");
    KanMstCheck.add(2).setCaption("事例ﾏｽﾀ一式");
    lblPath.setCaption("旧システムのパス：");
    layoutWindow();

    Command1.onClick([this](int i) {
        // A run closes the window once it is over and its guard gone. A backup's キャンセル stays
        // usable while it runs: it and the close box ask the run to stop.
        auto run = [this](void (KAN_BAKREST::*job)(), int start, bool stoppable) {
            {
                std::vector<const forms::Control*> stops;
                if (stoppable) stops.push_back(&Command1[1]);
                forms::Form::RunGuard guard(*this, stops);
                // While it runs its start button is grey: the run is under way.
                struct Running {
                    KAN_BAKREST& w;
                    forms::Button& start;
                    Running(KAN_BAKREST& form, forms::Button& button, bool on) : w(form), start(button) {
                        w.stoppable_ = on;
                        w.stopAsked_ = false;
                        start.setEnabled(false);
                    }
                    ~Running() {
                        w.stoppable_ = w.stopAsked_ = false;
                        start.setEnabled(true);
                    }
                } running(*this, Command1[start], stoppable);
                (this->*job)();
            }
            if (closeAfterRun_) {
                closeAfterRun_ = false;
                close();
            }
        };
        switch (i) {
        case 0: run(kind_ == "ALL" ? &KAN_BAKREST::COPY_START_ALL : &KAN_BAKREST::COPY_START, 0, true); break;
        case 2: run(kind_ == "ALL" ? &KAN_BAKREST::RESTOR_START_ALL : &KAN_BAKREST::RESTOR_START, 2, false); break;
        case 1:
        case 3:
        case 7: close(); break;
        case 4:
        case 5: {
            auto& box = ImTxtDrive[i - 4];
            const std::string answer = QvGlobal::BrowseFolderFrom(this, "", box.text(), 0);
            if (!answer.empty()) box.setText(answer);
            break;
        }
        case 6: run(&KAN_BAKREST::IKOU_START, 6, false); break;
        case 8: {
            const std::string start = bak_trimmed(ImTxtPath.text());
            const std::string answer = !start.empty() && QvGlobal::FolderExists(start)
                                           ? QvGlobal::BrowseFolderFrom(this, "", start, 0)
                                           : QvGlobal::BrowseFolder(this);
            if (!answer.empty()) ImTxtPath.setText(answer);
            break;
        }
        default: break;
        }
        forms::setScreenPointer(forms::vbDefault);
    });
    cmdExp.onClick([this](int i) {
        KAN_EXP viewer;
        viewer.Disp(ImTxtDrive[i].text());
    });
    CheckKelmar.onClick = [this] { zpfGetName(kind_); };
    ImTxtPath.onChange = [this] { LoadOldFileList(); };
    onActivate = [this] {
        if (activated_) return;
        activated_ = true;
        const std::string last = KELMAR::LoadLastDrive();
        ImTxtDrive[0].setText(last);
        ImTxtDrive[1].setText(last);
    };
    onUnload = [this] { formUnload(); };
    onCloseDuringRun = [this] {
        if (stoppable_) stopAsked_ = true;
        else forms::Beep();
    };
}

void KAN_BAKREST::layoutWindow() {
    row({&Label3, forms::caption("", 300), &LabelBackName, forms::stretch()}, &SSPanelTop);
    // Backup.
    row({&lblCaption[0], &ImTxtDrive[0], &cmdExp[0], &Command1[4]}, &SSPanel3[0]);
    row({&Check1[0]}, &SSPanel3[0]);
    row({&lblRow[0], &lblRowText[0], forms::stretch()}, &SSPanel4[0]);
    row({&SSPanel4[0]}, &SSPanel3[0]);
    row({&lblMsg1}, &SSPanel3[0]);
    row({forms::stretch(), &Command1[0], &Command1[1]}, &SSPanel3[0]);
    // Restore.
    row({&lblCaption[1], &ImTxtDrive[1], &cmdExp[1], &Command1[5]}, &SSPanel3[1]);
    row({&lblRow[1], &lblRowText[1], forms::stretch()}, &SSPanel5[0]);
    row({&SSPanel5[0]}, &SSPanel3[1]);
    row({&lblWarn[1]}, &SSPanel3[1]);
    row({&CheckKelmar}, &KelmarPanel);
    row({&KelmarPanel}, &SSPanel3[1]);
    row({forms::stretch(), &Command1[2], &Command1[3]}, &SSPanel3[1]);
    // Migration.
    row({&Combo1[1]}, &Frame1[0]);
    row({&KanDataCheck[0]}, &Frame1[0]);
    row({&KanMstCheck[0], &KanMstCheck[1], &KanMstCheck[2]}, &Frame1[1]);
    row({&Frame1[0], &Frame1[1]}, &SSPanel3[2]);
    row({&lblRow[2], &lblRowText[2], forms::stretch()}, &SSPanel3[2]);
    row({&lblWarn[2]}, &SSPanel3[2]);
    row({&lblPath, &ImTxtPath, &Command1[8]}, &SSPanel3[2]);
    row({forms::stretch(), &Command1[6], &Command1[7]}, &SSPanel3[2]);
    row({&CSMeter1}, &SSPanelButtom);
    row({&lblMsg, forms::stretch()}, &SSPanelButtom);
    row({&SSPanelTop});
    row({&SSPanel3[0]});
    row({&SSPanel3[1]});
    row({&SSPanel3[2]});
    row({&SSPanelButtom});
}

void KAN_BAKREST::setStatus(const std::string& text) {
    lblMsg.setCaption(text);
    forms::DoEvents();
}

void KAN_BAKREST::Disp(const std::string& mode, const std::string& kind) {
    Load();
    mode_ = mode;
    for (int i = 0; i < 3; ++i) SSPanel3[i].setVisible(false);
    if (mode == bak_kBackup) SSPanel3[0].setVisible(true);
    else if (mode == bak_kRestore) SSPanel3[1].setVisible(true);
    else if (mode == bak_kMigrate) SSPanel3[2].setVisible(true);
    Label3.setCaption(mode);
    zpfGetName(kind);
    for (int i = 0; i < 3; ++i) lblRow[i].setCaption(std::to_string(row_));
    lblMsg.setCaption("");
    Check1[0].setValue(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KAN_BAKREST", "Check1(0)")) != 0 ? 1 : 0);
    if (mode == bak_kMigrate) {
        setCaption(bak_kMigrate);
        LabelBackName.setVisible(false);
        std::string path = KELMAR::ReadKelmarIni("旧ｼｽﾃﾑﾊﾟｽ", "ImTxtPath");
        if (bak_trimmed(path).empty()) path = "C:\\KELMAR_V1";
        ImTxtPath.setText(path);
        LoadOldFileList();
    }
    Show(true);
}

void KAN_BAKREST::zpfGetName(const std::string& kind) {
    kind_ = kind;
    const auto& f = core::folders();
    const bool older = CheckKelmar.value() != 0;
    const bak_KindRow* k = &bak_kKinds[0];
    for (const auto& r : bak_kKinds)
        if (kind == r.kind) k = &r;
    archiveName_ = older ? k->olderName : k->name;
    workFolder_ = bak_programWork("restbak");
    titleDb_.clear();
    fileListDb_.clear();
    row_ = 0;
    if (kind == "SO_FILE") {
        row_ = listRow_;
        dataFolder_ = bak_sep(f.ValuationRootFolder) + bak_fourDigits(row_) + "/";
        workFolder_ = bak_sep(f.ValuationRootFolder) + "restbak";
        titleDb_ = bak_sep(f.ValuationRootFolder) + bak_fourDigits(row_) + "/SO_01.MDB";
        fileListDb_ = bak_sep(f.ValuationRootFolder) + "SO_file.MDB";
    } else {
        if (kind == "KIHON") dataFolder_ = bak_baseDataFolder();
        else if (kind == "MST") dataFolder_ = bak_setFolder(f.MasterFolder);
        else if (kind == "MST_KAN") dataFolder_ = bak_setFolder(f.CaseMasterFolder);
        else if (kind == "CODE") dataFolder_ = bak_setFolder(f.UnifiedCodeFolder);
        else if (kind == "BUN") dataFolder_ = bak_setFolder(f.SentenceMasterFolder);
        else dataFolder_.clear();
        SSPanel4[0].setCaption(k->title);
        SSPanel5[0].setCaption(k->title);
        for (int i = 0; i < 2; ++i) {
            lblRow[i].setVisible(false);
            lblRowText[i].setVisible(false);
        }
        if (kind == "ALL") lblMsg1.setVisible(true);
    }
    LabelBackName.setCaption(archiveName_);
}

// ---------------------------------------------------------------------------------------------
// Backup

bool KAN_BAKREST::keepGoing() {
    forms::DoEvents();
    if (!stopAsked_) return true;
    stopAsked_ = false;
    return forms::MsgBox("処理を中止します。よろしいですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes;
}

KAN_BAKREST::SetRun KAN_BAKREST::packAndDeliver(const std::string& P, const std::string& name, bool noImages,
                                                const std::string& target, const std::string& status, std::string& output,
                                                std::string& why, bool& stopped) {
    stopped = false;
    struct ClearStatus {
        KAN_BAKREST& w;
        ~ClearStatus() { w.setStatus(""); }
    } clear{*this};
    const bak_RunFolder run(P);
    const std::string archive = run.file(name + ".lzh");
    if (!run.ok()) {
        why = core::FailureCauseOfErrno(EACCES, P);
        return SetRun::Failed;
    }
    const std::string operands = bak_ownDataOperands(P, name, noImages);
    int rc = 0;
    if (!operands.empty()) {
        // The packing lets the window's stop through between files.
        archives::PackingPoll poll([this] { return keepGoing(); });
        dao::faults::noteWrite(archive);
        // lets go: the archive packed in the run's own folder
        rc = archives::Unlha("a -n1 -d1 \"" + archive + "\"" + operands, output, 255);
    }
    if (rc == archives::kLhaStopped) {
        stopped = true;
        return SetRun::Failed;
    }
    if (rc != 0) {
        why = (rc == archives::kLhaDiskFull ? core::FailureCauseOfErrno(ENOSPC, P) : output) +
              "\r\nバックアップ先のファイルは元のままです。";
        return SetRun::Failed;
    }
    if (!QvGlobal::FileExists(archive)) {
        forms::MsgBox("ﾊﾞｯｸｱｯﾌﾟ対象ﾌｧｲﾙが存在しません。\r\n画面を閉じてﾊﾞｯｸｱｯﾌﾟする行を選択しなおしてください。\r\n【Path】： " + P + name + ".lzh",
                      forms::vbExclamation);
        why = "ﾊﾞｯｸｱｯﾌﾟ対象ﾌｧｲﾙが存在しません。";
        return SetRun::Skipped;
    }
    std::error_code ec;
    const auto size = fs::file_size(archive, ec);
    const auto free = shell::freeBytes(target).value_or(0);
    if (free != 0 && static_cast<double>(size) > static_cast<double>(free) * 0.9) {
        forms::MsgBox("バックアップ先の空き容量が足りません。\r\n【 " + bak_mibText(size) + "MB 】以上の容量が必要です。\r\n",
                      forms::vbCritical);
        why = "バックアップ先の空き容量が足りません。";
        return SetRun::Skipped;
    }
    CSMeter1.setRange(0, 100);
    CSMeter1.setValue(0);
    setStatus(status);
    core::DeliveryOptions options;
    options.fileType = bak_kFileType;
    options.paddedVersion = kind_ == "ALL";
    options.keepGoing = [this] { return keepGoing(); };
    options.progress = [this](std::uint64_t done, std::uint64_t total) {
        CSMeter1.setValue(total == 0 ? 100 : static_cast<double>(done * 100 / total));
    };
    core::SetDelivery d;
    bool declined = false;
    for (;;) {
        d = core::DeliverBackupSet(archive, target, name, options);
        // A set of the all-masters run asks whether to try again, naming what failed; キャンセル
        // stops the run.
        if (d.end != core::SetDelivery::End::Failed || kind_ != "ALL") break;
        if (!QvGlobal::AskRetryFileStep(QvGlobal::FileStepErrorNumber(d.systemError, target), {"オープンエラー"}, d.message)) {
            declined = true;
            break;
        }
    }
    if (d.end == core::SetDelivery::End::Stopped || declined) stopped = true;
    if (!d.delivered()) {
        why = d.message;
        CSMeter1.setValue(0);
        return SetRun::Failed;
    }
    CSMeter1.setValue(100);
    return SetRun::Done;
}

namespace {
constexpr const char* bak_kStopped = "処理を中止しました。\r\nバックアップ先のファイルは元のままです。";
}  // namespace

void KAN_BAKREST::COPY_START() {
    const std::string box = ImTxtDrive[0].text();
    if (box.empty() || !QvGlobal::FolderExists(box)) {
        forms::MsgBox(bak_kNoTarget, forms::vbExclamation);
        return;
    }
    const std::string target = bak_sep(box);
    const std::string P = dataFolder_;
    if (P.empty() || !QvGlobal::FolderExists(P)) {
        forms::MsgBox("ﾊﾞｯｸｱｯﾌﾟ対象ﾌｧｲﾙが存在しません。\r\n画面を閉じてﾊﾞｯｸｱｯﾌﾟする行を選択しなおしてください。\r\n【Path】： " + P,
                      forms::vbExclamation);
        return;
    }
    // A valuation file a later version wrote is neither packed nor given the run's files.
    if (kind_ == "SO_FILE" && KELMAR::RefuseLaterVersionFolder(P)) return;
    if (kind_ != "SO_FILE" && !bak_holdsData(P, archiveName_)) {
        forms::MsgBox(SSPanel4[0].caption() + "のフォルダには、バックアップするデータがありません（版の記録のほかにファイルがありません）。\r\n【Path】： " +
                          P + "\r\nバックアップ先のファイルは元のままです。",
                      forms::vbExclamation);
        return;
    }
    core::LockHolder holder;
    const auto lock = core::ToolLock::acquire(core::FolderLockFile(P), "バックアップ", &holder);
    if (!lock) {
        forms::MsgBox(core::LockRefusedText("他のプログラムがこのフォルダで処理を行っているため、バックアップできません。", holder, "\r\n"),
                      forms::vbExclamation);
        return;
    }
    if (!shell::expandPattern(P + archiveName_ + ".*").empty())
        // lets go: the set files an older run left in the data folder (the backup now packs in a folder of its own), to the trash
        mdlFileOperaiotn::ShellDelete(P + archiveName_ + ".*", mdlFileOperaiotn::kShellToTrash);
    setStatus("ただ今、ファイルの最適化中・・・");
    // Connections kept open for quick reopening are released so every database is read whole.
    dao::releaseIdleConnections();
    try {
        KELMAR::SaveLastDrive(box);
    } catch (const std::exception&) {
    }
    forms::BusyPointer busy;
    std::string output, why;
    bool stopped = false;
    setStatus("ただ今、バックアップの準備中・・・");
    const SetRun r = packAndDeliver(P, archiveName_, Check1[0].value() != 0, target,
                                    "1枚中 1 枚目を " + target + " にｺﾋﾟｰしています．．．", output, why, stopped);
    if (stopped) {
        forms::MsgBox(bak_kStopped, forms::vbExclamation);
        closeAfterRun_ = true;
        return;
    }
    if (r == SetRun::Skipped) return;  // said already, as the target is left
    if (r == SetRun::Failed) {
        forms::MsgBox("バックアップに失敗しました。\r\n" + why, forms::vbCritical);
        return;
    }
    forms::MsgBox("バックアップしました。\r\n\r\n" + output, forms::vbInformation);
    closeAfterRun_ = true;
}

KAN_BAKREST::SetRun KAN_BAKREST::COPY_START_SINGLE(const std::string& P, const std::string& name, std::string& why) {
    const std::string box = ImTxtDrive[0].text();
    if (box.empty() || !QvGlobal::FolderExists(P)) return SetRun::Skipped;
    // A folder with nothing but the program's records has nothing to back up: no set, and the target keeps its own.
    if (!bak_holdsData(P, name)) return SetRun::Empty;
    const std::string target = bak_sep(box);
    core::LockHolder holder;
    const auto lock = core::ToolLock::acquire(core::FolderLockFile(P), "バックアップ", &holder);
    if (!lock) {
        why = core::LockRefusedText("他のプログラムがこのフォルダで処理を行っているため、バックアップできません。", holder, "\r\n");
        return SetRun::Failed;
    }
    // lets go: the set files an older run left in the data folder (the backup now packs in a folder of its own), to the trash
    mdlFileOperaiotn::ShellDelete(P + name + ".*", mdlFileOperaiotn::kShellToTrash);
    setStatus("ただ今、バックアップの準備中・・・");
    dao::releaseIdleConnections();
    std::string output;
    bool stopped = false;
    SetRun r = packAndDeliver(P, name, false, target, "1枚中 1 枚目を " + target + "にｺﾋﾟｰしています．．．", output, why, stopped);
    if (stopped) throw forms::CancelledError();
    // A set the Part's own box spoke of (no archive, no room) is not saved either.
    return r == SetRun::Skipped ? SetRun::Failed : r;
}

void KAN_BAKREST::COPY_START_ALL() {
    const std::string box = ImTxtDrive[0].text();
    if (box.empty() || !QvGlobal::FolderExists(box)) {
        forms::MsgBox(bak_kNoTarget, forms::vbExclamation);
        return;
    }
    forms::BusyPointer busy;
    int found = 0, done = 0;
    std::string failures, empty;
    bool stopped = false;
    for (const auto& s : bak_allMasterSets()) {
        std::string why;
        SetRun r = SetRun::Skipped;
        try {
            r = COPY_START_SINGLE(s.folder, s.name, why);
        } catch (const forms::CancelledError&) {
            stopped = true;
            break;
        }
        if (r == SetRun::Empty) empty += "\r\n[" + std::string(s.name) + "]";
        if (r == SetRun::Skipped || r == SetRun::Empty) continue;
        ++found;
        if (r == SetRun::Done) ++done;
        else failures += "\r\n\r\n[" + std::string(s.name) + "]\r\n" + why;
    }
    try {
        KELMAR::SaveLastDrive(box);
    } catch (const std::exception&) {
    }
    setStatus("");
    if (stopped) {
        forms::MsgBox("処理を中止しました。\r\n" + std::to_string(done) + "件のマスタをバックアップしました。\r\n"
                      "バックアップしていないマスタのバックアップ先のファイルは元のままです。",
                      forms::vbExclamation);
        closeAfterRun_ = true;
        return;
    }
    const std::string nothing =
        empty.empty() ? std::string() : "\r\n\r\n次のマスタはフォルダにバックアップするデータがないため、バックアップしていません。" + empty;
    if (done < found) {
        forms::MsgBox(std::to_string(found) + "件中 " + std::to_string(done) +
                          "件のマスタをバックアップしました。\r\nバックアップできなかったマスタのバックアップ先のファイルは元のままです。" +
                          failures + nothing,
                      forms::vbExclamation);
        return;
    }
    forms::MsgBox("バックアップしました。" + nothing, forms::vbInformation);
    closeAfterRun_ = true;
}

// ---------------------------------------------------------------------------------------------
// Restore

bool KAN_BAKREST::stageSet(const std::string& source, const std::string& name, int pieces, const std::string& staged,
                           const std::string& filesFolder, const std::function<std::string(int)>& question, std::string& output,
                           bool reportFailure) {
    const std::string S = bak_sep(staged);
    setStatus("ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙをＨＤにコピー中・・・");
    std::string archive = S + name + ".lzh";
    // A set is taken only when its list vouches for every piece, or the user takes it knowing it cannot.
    const std::string listPath = shell::resolveCase(bak_sep(source) + name + ".LST");
    const auto list = core::readBackupSetList(listPath);
    if (!list || !core::TakeSetItsListCannotVouchFor(*list, listPath)) return false;
    for (int k = 1; k <= pieces; ++k) {
        if (forms::MsgBox(question(k), forms::vbOKCancel | forms::vbInformation) != forms::vbOK) return false;
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "%03d", k - 1);
        const std::string piece = name + "." + suffix;
        const bool ok = core::RunBackupStep([&] {
            const std::string from = shell::resolveCase(bak_sep(source) + piece);
            if (!QvGlobal::FolderExists(source)) throw core::BackupStepError(71, "");
            if (!shell::isFile(from)) throw core::BackupStepError(53, "バックアップファイルが見つかりません。\r\n[" + from + "]");
            // A set of one piece is read where it lies: a copy first would only read it twice.
            if (pieces == 1) archive = from;
            // lets go: a piece copied into the restore's own staging folder, emptied before
            else if (!QvGlobal::CopyFile(from, S + piece))
                throw core::BackupStepError(75, "バックアップファイルを複写できません。\r\n[" + from + "]");
            if (const std::string why = core::BackupPieceMismatch(*list, k - 1, from); !why.empty())
                throw core::BackupStepError(75, why);
        });
        // キャンセル at 「継続しますか？」: the user stops the run, every set after this one too.
        if (!ok) {
            restoreStopped_ = true;
            return false;
        }
        CSMeter1.setValue(CSMeter1.value() + 1);
    }
    setStatus("ただ今、解凍中・・・");
    if (pieces > 1) {
        // The pieces are joined in order into the whole archive.
        // lets go: the archive joined in the restore's own staging folder
        const bool ok = QvGlobal::JoinFilePieces(archive, S + name + ".000");
        for (int k = 0; k < pieces; ++k) {
            char suffix[8];
            std::snprintf(suffix, sizeof suffix, "%03d", k);
            // lets go: the pieces joined in the restore's own staging folder
            std::remove((S + name + "." + suffix).c_str());
        }
        if (!ok) return false;
    }
    // Extracted once, into the replacement's own work folder: each file is written where it takes
    // its name from.
    const std::string files = bak_sep(filesFolder);
    extractedDigests_.clear();
    // lets go: the set unpacked into the replacement's own work folder, from where it takes its place through the routine
    const int result = archives::Unlha("e -+ -n1 -a1 -x0 -c1 -f0 -jp1 \"" + archive + "\" \"" + files + "\" \"*.*\"", output, 2048,
                                       &extractedDigests_);
    CSMeter1.setValue(CSMeter1.value() + 1);
    if (result != 0) {
        if (reportFailure)
            forms::MsgBox(result == archives::kLhaDiskFull
                              ? "バックアップファイルを展開できません。\r\nディスクの空き容量が不足しています。\r\n[" + files + "]"
                              : std::string("バックアップファイルが壊れているため、展開できません。"),
                          forms::vbCritical);
        return false;
    }
    std::error_code ec;
    // lets go: the lock file a set carried, in the restore's own staging folder
    fs::remove(files + bak_kLockName, ec);
    // Sets of the older generation hold Jet databases: they become store databases here (and are
    // read back as they are then).
    // lets go: the set's older-generation databases, converted in the replacement's own work folder
    for (const std::string& converted : KELMAR::ConvertJetFolder(files).converted) extractedDigests_.erase(converted);
    const std::string bad = bak_unreadableDatabase(files);
    if (!bad.empty()) {
        if (reportFailure)
            forms::MsgBox("復元するデータベース [" + bad +
                              "] を開けません。\r\n別のパスワードで保護されているか、壊れています。",
                          forms::vbCritical);
        return false;
    }
    return true;
}

void KAN_BAKREST::writeRestoreJournal(const std::string& staged, const std::string& phase) {
    // lets go: the restore's journal in its own staging folder
    shell::writeFileSafely(bak_sep(staged) + bak_kJournal, bak_journalText(phase, restoreTarget_, restoreRow_, restoreMade_, restoreSetLines_));
    bak_step(phase);
}

bool KAN_BAKREST::replaceFolderContent(const std::string& folder, const std::string& staged, const std::string& files,
                                       const std::string& keep, shell::Replacement& set) {
    setStatus("ただ今、旧データを仮フォルダへ移動中・・・");
    if (!QvGlobal::FolderExists(keep)) QvGlobal::CreateFolderPath(keep);
    const auto old = bak_entriesOf(folder, false);
    // The safety copies of the files about to be replaced take the place of the previous restore's
    // whole: those stay until every new copy stands, and a copy that cannot be made stops the
    // restore before anything of the folder changes.
    std::vector<std::string> kept;
    for (const auto& p : old)
        if (p.filename().string()[0] != '.') kept.push_back(p.string());
    if (std::string why; !KELMAR::ReplaceSafetyCopies(kept, keep, &why)) {
        restoreFailure_ = "復元前のファイルの控えを作れません。\r\n" + why;
        return false;
    }
    setStatus("ただ今、ごみ箱へ移動中・・・");
    // The restored files replace the folder's as one set: extracted into its work folder beside
    // them, read back, then all take their names, the old ones going to the trash only then. A
    // failure at any step, or a crash, leaves the folder as it was or restored whole.
    std::set<std::string> restored;
    restoreSetLines_.clear();
    for (const auto& p : bak_entriesOf(files, false)) {
        const std::string name = p.filename().string();
        restored.insert(name);
        // Read back against what the extraction wrote (a file converted since, as it now stands).
        const auto written = extractedDigests_.find(name);
        if (!set.take(name, p.string(), written == extractedDigests_.end() ? std::string() : written->second)) break;
        std::error_code ec;
        restoreSetLines_ += bak_setLine(name, {static_cast<std::uint64_t>(fs::file_size(p, ec)), set.digestOf(name)});
        bak_step("moved");
    }
    // The program's hidden housekeeping (records of who has a file open) is no part of the set.
    for (const auto& p : old)
        if (!restored.count(p.filename().string()) && p.filename().string()[0] != '.') set.remove(p.filename().string());
    // From here on the folder's files say how far it came: the journal names the set they must be.
    writeRestoreJournal(staged, "replacing");
    const bool ok = set.commit();
    if (!ok) {
        restoreFailure_ = set.errorText();
        writeRestoreJournal(staged, "staging");
        return false;
    }
    bak_recordProtection(folder);
    writeRestoreJournal(staged, "listing");
    // A restore into an empty folder kept nothing: no empty safety folder stays behind.
    std::error_code ec;
    // lets go: the empty safety folder a restore into an empty folder made
    if (old.empty() && fs::is_directory(keep, ec) && fs::is_empty(keep, ec)) fs::remove(keep, ec);
    return true;
}

void KAN_BAKREST::RESTOR_START() {
    const std::string box = ImTxtDrive[1].text();
    if (box.empty() || !QvGlobal::FolderExists(box)) {
        forms::MsgBox(bak_kNoSource, forms::vbExclamation);
        return;
    }
    if (bak_entriesOf(box, true).empty()) {
        forms::MsgBox("指定先にはファイルが存在しません。『参照』ﾎﾞﾀﾝを押して復元元を指定してください。", forms::vbExclamation);
        return;
    }
    try {
        KELMAR::SaveLastDrive(box);
    } catch (const std::exception&) {
    }
    const std::string source = bak_sep(box);
    const auto pieces = core::readBackupDiskCount(source + archiveName_ + ".LST");
    if (!pieces) {
        forms::MsgBox(source + "にはバックアップファイルは存在しないか、１枚目のディスクではありません！", forms::vbExclamation);
        return;
    }
    // A restore an earlier program left unfinished is finished or undone first.
    KAN_BAKREST_RecoverInterruptedRestore();
    const std::string P = dataFolder_;
    // A folder made for the restore goes again when nothing came into it.
    const bool made = !QvGlobal::FolderExists(P);
    const std::string staged = bak_sep(mdlFileOperaiotn::GetFolderPart(workFolder_)) + "restnew";
    restoreTarget_ = P;
    restoreRow_ = row_;
    restoreMade_ = made;
    restoreSetLines_.clear();
    restoreFailure_.clear();
    restoreStopped_ = false;
    // Its journal comes first: a kill from here on is undone or finished by the next start.
    if (!bak_beginJournal(staged, P, row_, made)) {
        forms::MsgBox("復元の作業用のフォルダを作成できません。\r\n[" + staged + "]\r\n復元先は元のままです。", forms::vbCritical);
        return;
    }
    if (made) QvGlobal::CreateFolderPath(P);
    core::LockHolder holder;
    auto lock = core::ToolLock::acquire(core::FolderLockFile(P), "復元", &holder);
    auto dropMadeFolder = [&] {
        lock.reset();
        std::error_code ec;
        // lets go: the empty folder the restore made for its row
        if (made && fs::is_directory(P, ec) && fs::is_empty(P, ec)) fs::remove(P, ec);
        // lets go: the restore's own staging folder (its journal)
        fs::remove_all(staged, ec);
    };
    if (!lock) {
        forms::MsgBox(core::LockRefusedText("他のプログラムがこのフォルダで処理を行っているため、復元できません。", holder, "\r\n"),
                      forms::vbExclamation);
        dropMadeFolder();
        return;
    }
    bak_step("locked");
    setStatus("ただ今、準備中・・・");
    CSMeter1.setRange(0, *pieces + 1);
    CSMeter1.setValue(0);
    dao::releaseIdleConnections();
    std::string output;
    bool ok = false;
    {
        shell::Replacement set(P);
        set.keepReplacedInTrash();
        int err = 0;
        const std::string files = set.ok() ? shell::createTemporaryFolder(set.workFolder(), "set", &err) : std::string();
        if (files.empty()) restoreFailure_ = set.ok() ? core::FailureCauseOfErrno(err, P) : set.errorText();
        const bool staged_ok = !files.empty() && stageSet(
            source, archiveName_, *pieces, staged, files,
            [&](int k) { return source + "に " + std::to_string(k) + "枚目のディスクをセットして[OK]をクリックして下さい。"; },
            output, true);
        if (staged_ok && !bak_laterVersionSetWanted(files, "")) {
            set.discard();
            setStatus("");
            CSMeter1.setValue(0);
            dropMadeFolder();
            return;
        }
        ok = staged_ok && replaceFolderContent(P, staged, files, workFolder_, set);
        set.discard();
        if (staged_ok) {
            File_Put(row_);
            KELMAR::ProtectFolderDatabases(P);
        }
    }
    std::error_code ec;
    // lets go: the restore's own staging folder
    fs::remove_all(staged, ec);
    setStatus("");
    if (ok) {
        forms::MsgBox("復元しました！\r\n\r\n" + output, forms::vbInformation);
        closeAfterRun_ = true;
    } else {
        dropMadeFolder();
        // Before the set was staged whole nothing of the row's folder was touched, and a set that
        // could not take its place left it as it was.
        forms::MsgBox("復元に失敗しました。\r\n" + (restoreFailure_.empty() ? std::string() : restoreFailure_ + "\r\n") + "復元先は元のままです。",
                      forms::vbCritical);
        CSMeter1.setValue(0);
    }
}

KAN_BAKREST::SetRun KAN_BAKREST::RESTOR_START_SINGLE(const std::string& P, const std::string& name) {
    const std::string source = bak_sep(ImTxtDrive[1].text());
    const auto pieces = core::readBackupDiskCount(source + name + ".LST");
    if (!pieces) return SetRun::Skipped;
    forms::BusyPointer busy(*this);
    KAN_BAKREST_RecoverInterruptedRestore();
    const bool made = !QvGlobal::FolderExists(P);
    const std::string staged = bak_programWork("restnew");
    restoreTarget_ = P;
    restoreRow_ = 0;
    restoreMade_ = made;
    restoreSetLines_.clear();
    restoreStopped_ = false;
    // Its journal comes first: a kill from here on is undone or finished by the next start.
    if (!bak_beginJournal(staged, P, 0, made)) return SetRun::Failed;
    if (made) QvGlobal::CreateFolderPath(P);
    auto lock = core::ToolLock::acquire(core::FolderLockFile(P), "復元");
    // A folder made for the set goes again when nothing came into it.
    struct DropMade {
        std::unique_ptr<core::ToolLock>& lock;
        const std::string& folder;
        const std::string& staged;
        bool made;
        ~DropMade() {
            lock.reset();
            std::error_code ec;
            // lets go: the empty folder the restore made for its set
            if (made && fs::is_directory(folder, ec) && fs::is_empty(folder, ec)) fs::remove(folder, ec);
            // lets go: the restore's own staging folder (its journal)
            fs::remove_all(staged, ec);
        }
    } dropMade{lock, P, staged, made};
    if (!lock) return SetRun::Failed;
    CSMeter1.setRange(0, *pieces + 1);
    CSMeter1.setValue(0);
    dao::releaseIdleConnections();
    std::string output;
    shell::Replacement set(P);
    set.keepReplacedInTrash();
    const std::string files = set.ok() ? shell::createTemporaryFolder(set.workFolder(), "set") : std::string();
    bool ok = !files.empty() && stageSet(
        source, name, *pieces, staged, files,
        [&](int k) {
            return source + "に [" + name + "]" + std::to_string(k) + "枚目のディスクをセットして[OK]をクリックして下さい。";
        },
        output, true);
    if (ok && !bak_laterVersionSetWanted(files, name)) ok = false;
    else if (ok) ok = replaceFolderContent(P, staged, files, workFolder_, set);
    set.discard();
    CSMeter1.setValue(CSMeter1.max());
    if (restoreStopped_) return SetRun::Stopped;
    return ok ? SetRun::Done : SetRun::Failed;
}

void KAN_BAKREST::RESTOR_START_ALL() {
    const std::string box = ImTxtDrive[1].text();
    if (box.empty() || !QvGlobal::FolderExists(box)) {
        forms::MsgBox(bak_kNoSource, forms::vbExclamation);
        return;
    }
    try {
        KELMAR::SaveLastDrive(box);
    } catch (const std::exception&) {
    }
    const std::string source = bak_sep(box);
    int found = 0, done = 0;
    bool stopped = false;
    for (const auto& s : bak_allMasterSets()) {
        // A set made by this program's all-masters backup, else one of the older generation.
        std::string name = s.name;
        if (!core::readBackupDiskCount(source + name + ".LST")) name = s.olderName;
        if (!core::readBackupDiskCount(source + name + ".LST")) continue;
        ++found;
        const SetRun r = RESTOR_START_SINGLE(s.folder, name);
        if (r == SetRun::Done) ++done;
        // キャンセル at 「継続しますか？」 stops the run, not only its set.
        if (r == SetRun::Stopped) {
            stopped = true;
            break;
        }
    }
    // The masters that hold the office's personal data come back protected, as the sets of one master
    // folder do, whatever the backup held.
    if (done > 0) KELMAR::ProtectPersonalDataMasters();
    CSMeter1.setValue(CSMeter1.max());
    setStatus("");
    if (stopped) {
        forms::MsgBox("処理を中止しました。\r\n" + std::to_string(done) + "件のマスタを復元しました。\r\n復元していないマスタは元のままです。",
                      forms::vbExclamation);
        return;
    }
    if (found == 0) {
        forms::MsgBox(source + "にはバックアップファイルは存在しないか、１枚目のディスクではありません！", forms::vbExclamation);
        return;
    }
    if (done < found) {
        forms::MsgBox(std::to_string(found) + "件中 " + std::to_string(done) + "件のマスタを復元しました。\r\n復元できなかったマスタは元のままです。",
                      forms::vbExclamation);
        return;
    }
    forms::MsgBox("復元しました！", forms::vbInformation);
    closeAfterRun_ = true;
}

void KAN_BAKREST::File_Put(int row) {
    if (titleDb_.empty()) return;
    bak_putFileListRow(row, listGrid_);
}

// ---------------------------------------------------------------------------------------------
// Migration

void KAN_BAKREST::LoadOldFileList() {
    auto& list = Combo1[1];
    list.Clear();
    list.AddItem("（ファイルを選択してください）", 0L, -1);
    list.setListIndex(0);
    const std::string path = shell::resolveCase(bak_sep(bak_trimmed(ImTxtPath.text())) + "SOUZO/SO_FILE.MDB");
    if (!QvGlobal::FileExists(path)) return;
    auto add = [&](dao::Recordset& rs) {
        for (; !rs.Eof(); rs.MoveNext()) {
            const double n = rs["行番号"].toDouble();
            if (n <= 0) continue;
            const std::string title = KELMAR::NullToTrimmedText(rs["タイトル"]);
            const double year = rs["年"].isNull() ? 0 : rs["年"].toDouble();
            const std::string eraYear =
                year == 0 ? std::string()
                          : "［" + KELMAR::NullToTrimmedText(rs["和暦"]) + KELMAR::FormatEraYear(text::wholeNumber<int>(year).value_or(0), "##") + "年］";
            if (title.empty() && eraYear.empty()) continue;
            list.AddItem(bak_fourDigits(static_cast<long>(n)) + " " + title + eraYear, static_cast<long>(n), -1);
        }
    };
    try {
        if (dao::isJetFile(path)) {
            auto jet = dao::JetFile::open(path);
            auto rs = jet.openTable("ファイル選択", "IDX1");
            add(rs);
        } else {
            auto db = dao::Database::open(path, dao::OpenOptions{false, true});
            auto rs = db.openTable("ファイル選択", "IDX1");
            add(rs);
        }
    } catch (const std::exception&) {
    }
}

bool KAN_BAKREST::IKOU_Copy(const std::string& source, const std::string& target) {
    setStatus("ただ今、移行中・・・");
    if (!QvGlobal::FolderExists(target)) QvGlobal::CreateFolderPath(target);
    bool ok = true;
    for (const auto& p : bak_entriesOf(source, false)) {
        const std::string name = p.filename().string();
        if (!name.empty() && name[0] == '.') continue;  // hidden files stay behind
        if (!T_sisan::CopyFileChecked(p.string(), bak_sep(target) + name, false)) ok = false;
    }
    // The older installation's Jet databases become store databases in their new place.
    // lets go: 移行: the older installation's databases just copied here, converted in place (their originals stay where they came from)
    const auto converted = KELMAR::ConvertJetFolder(target);
    if (!converted.failed.empty()) ok = false;
    setStatus("移行しました。");
    return ok;
}

void KAN_BAKREST::zpfConvert() { File_Put(row_); }

void KAN_BAKREST::IKOU_START() {
    const std::string oldPath = bak_trimmed(ImTxtPath.text());
    if (oldPath.empty() || !QvGlobal::FolderExists(oldPath)) {
        forms::MsgBox(bak_kNoSource, forms::vbExclamation);
        return;
    }
    const auto& f = core::folders();
    constexpr const char* kBadSource = "読込元が指定されていないか、正しくありません。";
    struct MasterCopy {
        int box;
        std::string source, target;
    };
    const std::vector<MasterCopy> masters = {{0, bak_sep(oldPath) + "MST", f.MasterFolder},
                                             {1, bak_sep(oldPath) + "BUN", f.SentenceMasterFolder},
                                             {2, bak_sep(oldPath) + "MST_KAN", f.CaseMasterFolder}};
    // Every chosen master source is checked before anything is copied, so a missing one never
    // leaves the masters half migrated.
    for (const auto& m : masters) {
        if (KanMstCheck[m.box].value() != 0 && !QvGlobal::FolderExists(shell::resolveCase(m.source))) {
            forms::MsgBox(kBadSource, forms::vbExclamation);
            return;
        }
    }
    int migratedRow = 0;
    if (KanDataCheck[0].value() != 0) {
        const int li = Combo1[1].ListIndex();
        const long d = li < 0 ? 0 : Combo1[1].ItemData(li);
        const std::string source = shell::resolveCase(bak_sep(oldPath) + "SOUZO/" + bak_fourDigits(d));
        const std::string target = bak_sep(f.ValuationRootFolder) + bak_fourDigits(row_) + "/";
        if (!QvGlobal::FolderExists(source)) {
            forms::MsgBox(kBadSource, forms::vbExclamation);
            return;
        }
        if (row_ < 1 || mdlFileOperaiotn::HasSubfolders(target)) {
            forms::MsgBox("復元先には既にデータが入っています。\r\n以下のいずれかの方法をとって復元しなおしてください。処理を中断します。\r\n\r\n"
                          "1.データが入っていない場所を復元先とする。\r\n2.現在指定の行を [ﾃﾞｰﾀ削除] する。",
                          forms::vbExclamation);
            return;
        }
        if (bak_sep(source) == target) {
            forms::MsgBox("コピー先とコピー元が同じです。", forms::vbExclamation);
            return;
        }
        const std::string q = "旧 " + std::to_string(d) + "行目のデーターを、" + std::to_string(row_) +
                              "行目にデーターを移行しても良いですか？";
        if (forms::MsgBox(q, forms::vbOKCancel | forms::vbQuestion) == forms::vbOK) {
            const auto lock = core::ToolLock::acquire(core::FolderLockFile(target), "移行");
            if (!IKOU_Copy(source, target))
                forms::MsgBox("一部のファイルを移行できませんでした。", forms::vbExclamation);
            zpfConvert();
            KELMAR::ProtectFolderDatabases(target);
            migratedRow = row_;
        }
    }
    for (const auto& m : masters) {
        if (KanMstCheck[m.box].value() == 0) continue;
        if (!IKOU_Copy(shell::resolveCase(m.source), m.target))
            forms::MsgBox("一部のファイルを移行できませんでした。", forms::vbExclamation);
        if (m.box == 2) {
            const std::string kihon = bak_programWork("Kihon");
            if (MduMAStartup::InstallBaseDataFolder(kihon, "Mst", nullptr) == 0) return;
            if (MduMAStartup::InstallBaseDataFolder(kihon, "Mst_KAN", nullptr) == 0) return;
            KELMAR::ClearAppraiserPersonalData(false);
        }
    }
    // The older installation's masters holding the office's personal data are protected here.
    KELMAR::ProtectPersonalDataMasters();
    // The settings of the migrated file (never those of another file) start afresh.
    if (migratedRow > 0) {
        const std::string path = bak_sep(f.ValuationRootFolder) + bak_fourDigits(migratedRow) + "/SO_SET01.MDB";
        // Asked first: the migrated settings go only with the answer, and the preset, a file of its own,
        // takes their place whole (they go to the trash once it stands).
        FrmSet01MakeMsg note;
        const int answer = note.Disp(this);
        note.Unload();
        const std::string preset = bak_sep(f.MasterFolder) + "SO_SET01.MDB";
        if (answer == 1 && QvGlobal::FileExists(preset)) {
            shell::Replacement settings(fs::path(path).parent_path().string());
            settings.keepReplacedInTrash();
            if (!settings.copy(preset, "SO_SET01.MDB", shell::Replacement::Presence::Either, dao::ownIdentityChange) ||
                !settings.commit())
                forms::MsgBox("システム設定を初期設定に置き換えられませんでした。移行したシステム設定のままです。", forms::vbExclamation);
        } else if (mdlFileOperaiotn::IsFile(path)) {
            // lets go: 移行: the migrated file's settings, which the migration starts afresh, to the trash after the note
            mdlFileOperaiotn::ShellDelete(path, mdlFileOperaiotn::kShellToTrash);
        }
        try {
            SOU_SOUZO::LoadFileSettings(false, path, SOU_SOUZO::SettingsStyle{});
        } catch (const std::exception&) {
        }
    }
    setStatus("");
    forms::MsgBox("移行処理は終了しました。\r\n\r\n評価書（宅地）－収益還元法は、書式変更に伴い\r\n旧データはクリアされます。\r\n\r\n"
                  "『収益事例（直接法）カード』の手直しを行ってから、\r\n再度評価書と連結してください。\r\n\r\n",
                  forms::vbExclamation);
}

void KAN_BAKREST::formUnload() {
    KELMAR::WriteKelmarIni("KAN_BAKREST", "Check1(0)", Check1[0].value() != 0 ? "1" : "0");
    if (mode_ == bak_kMigrate) KELMAR::WriteKelmarIni("旧ｼｽﾃﾑﾊﾟｽ", "ImTxtPath", ImTxtPath.text());
    KELMAR::CleanWorkFiles("", true);
}

bool KAN_BAKREST_RecoverInterruptedRestore(forms::Grid* grid) {
    const auto& f = core::folders();
    bool found = false;
    for (const std::string& base : {f.ValuationRootFolder, f.ProgramFolder}) {
        if (base.empty()) continue;
        const std::string staged = bak_sep(base) + "restnew";
        const auto j = bak_readJournal(staged);
        if (!j) continue;
        std::error_code ec;
        const bool there = fs::is_directory(j->target, ec);
        const std::string lockFile = core::FolderLockFile(j->target);
        if (there && core::LiveHolder(lockFile)) continue;  // its program still runs
        std::unique_ptr<core::ToolLock> lock;
        if (there) {
            lock = core::ToolLock::acquire(lockFile, "復元");
            if (!lock) continue;
        } else if (j->phase != "staging") {
            continue;  // a folder taken away since: its restore waits for it
        }
        found = true;
        dao::releaseIdleConnections();
        // A restore into an empty folder kept nothing: no empty safety folder stays behind it,
        // finished or undone.
        auto dropEmptySafetyFolder = [&] {
            const std::string keep = bak_sep(base) + "restbak";
            // lets go: the empty safety folder of a restore a dead program left, holding nothing
            if (fs::is_directory(keep, ec) && fs::is_empty(keep, ec)) fs::remove(keep, ec);
        };
        auto undone = [&] {
            // What the dead run made in the folder goes (its replacement's work folder; the folder
            // itself when the restore made it and it holds nothing else).
            if (there) shell::recoverReplacements(j->target);
            // lets go: the staging folder of a restore a dead program left (its journal)
            fs::remove_all(staged, ec);
            lock.reset();
            // lets go: the empty folder a dead restore made for its row, once its set is undone
            if (j->made && fs::is_directory(j->target, ec) && fs::is_empty(j->target, ec)) fs::remove(j->target, ec);
            dropEmptySafetyFolder();
            forms::MsgBox("前回の復元が途中で終わっていたため、取り消しました。\r\n復元先は復元の前のままです。\r\n[" + j->target + "]",
                          forms::vbInformation);
        };
        // A set taking the folder's place: its replacement is finished or undone first; which of the
        // two it came to, the folder's files say.
        if (j->phase == "replacing") {
            shell::recoverReplacements(j->target);
            if (!bak_holdsStagedSet(*j, staged, j->target)) {
                undone();
                continue;
            }
            bak_recordProtection(j->target);
        }
        if (j->phase == "staging") {
            // The data folder was not touched yet.
            undone();
            continue;
        }
        if (j->phase == "clearing")
            for (const auto& p : bak_entriesOf(j->target, false))
                // lets go: an older program's interrupted restore, finished as it began (the folder's files to the trash before its staged ones)
                if (p.filename() != bak_kJournal) mdlFileOperaiotn::ShellDelete(p.string(), mdlFileOperaiotn::kShellToTrash);
        bool whole = true;
        if (j->phase == "clearing" || j->phase == "moving") {
            whole = bak_moveStagedIn(staged, j->target);
            if (whole) bak_recordProtection(j->target);
        }
        if (!whole) {
            forms::MsgBox("前回の途中で終わった復元を完了できませんでした。\r\n復元するデータは [" + staged + "] に残っています。\r\n[" +
                              j->target + "]",
                          forms::vbCritical);
            continue;
        }
        if (j->row > 0) bak_putFileListRow(j->row, grid);
        KELMAR::ProtectFolderDatabases(bak_sep(j->target));
        // lets go: the staging folder of a restore a dead program left
        fs::remove_all(staged, ec);
        dropEmptySafetyFolder();
        forms::MsgBox("前回の復元が途中で終わっていたため、完了させました。\r\n[" + j->target + "]", forms::vbInformation);
    }
    return found;
}

bool KAN_BAKREST_RunListCommand(const std::string& id, int activeRow, forms::Grid* grid) {
    struct Command {
        const char* id;
        const char* mode;
        const char* kind;
    };
    static const Command kCommands[] = {
        {"ID_ﾊﾞｯｸｱｯﾌﾟ", bak_kBackup, "SO_FILE"},
        {"ID_復元", bak_kRestore, "SO_FILE"},
        {"ID_基本マスタバックアップ", bak_kBackup, "KIHON"},
        {"ID_基本マスタ復元", bak_kRestore, "KIHON"},
        {"ID_マスタバックアップ", bak_kBackup, "MST"},
        {"ID_マスタ復元", bak_kRestore, "MST"},
        {"ID_事例マスタバックアップ", bak_kBackup, "MST_KAN"},
        {"ID_事例マスタ復元", bak_kRestore, "MST_KAN"},
        {"ID_国土交通省統一コードバックアップ", bak_kBackup, "CODE"},
        {"ID_国土交通省統一コード復元", bak_kRestore, "CODE"},
        {"ID_文章マスタバックアップ", bak_kBackup, "BUN"},
        {"ID_文章マスタ復元", bak_kRestore, "BUN"},
        {"ID_全マスタバックアップ", bak_kBackup, "ALL"},
        {"ID_全マスタ復元", bak_kRestore, "ALL"},
        {"ID_旧システム移行ツール", bak_kMigrate, "SO_FILE"},
    };
    for (const auto& c : kCommands) {
        if (id != c.id) continue;
        if (id == "ID_復元") {
            const std::string folder = bak_sep(core::folders().ValuationRootFolder) + bak_fourDigits(activeRow);
            // A restore a killed program left is finished or undone, and the lock file a dead program
            // left in the folder is no data.
            KAN_BAKREST_RecoverInterruptedRestore(grid);
            if (activeRow >= 1) core::ClearStaleLock(folder);
            if (activeRow < 1 || mdlFileOperaiotn::HasSubfolders(folder)) {
                forms::MsgBox("復元先には既にデータが入っています。\r\n以下のいずれかの方法をとって復元しなおしてください。処理を中断します。\r\n\r\n"
                              "1.データが入っていない場所を復元先とする。\r\n2.現在指定の行を [ﾃﾞｰﾀ削除] する。",
                              forms::vbExclamation);
                return true;
            }
        }
        KAN_BAKREST window;
        window.setFileList(activeRow, grid);
        window.Disp(c.mode, c.kind);
        return true;
    }
    return false;
}

namespace {
// The wizards' folder buttons open the program's folder and drive viewer.
const bool bak_viewerSet = [] {
    auto viewer = [](const std::string& path) {
        KAN_EXP window;
        window.Disp(path);
    };
    exchange::ui::StepWizard::folderViewer() = viewer;
    rate_files::RateFileDialog::folderViewer() = viewer;
    return true;
}();
}  // namespace
