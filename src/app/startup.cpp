#include "app/startup.h"
#include "exchange/backup/backup_dialogs.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <set>
#include <thread>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/backup/KAN_BAKREST.h"
#include "app/shipped_base_files.h"
#include "app/sou_start.h"
#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/version.h"
#include "core/db/database_password.h"
#include "core/db/kelmar_db.h"
#include "core/db/save_failure.h"
#include "core/db/tool_lock.h"
#include "core/db/work_files.h"
#include "masters/prefectures.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/shell/digest.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "upgrade/data_upgrades.h"
#include "upgrade/folder_work.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderIni = "SETFOLDER.Ini";
constexpr const char* kFolderSection = "KAN_SETFOLDER";
constexpr const char* kStampSection = "ﾊﾞｰｼﾞｮﾝ";
// Beside a sub-folder's stamp: the version whose installation is still to be finished.
constexpr const char* kUnfinishedSuffix = "_準備中";
// What a start holds the folder's password lock as, and how long another start waits for it.
constexpr const char* kStartLockName = "起動";
constexpr auto kOtherStartWait = std::chrono::minutes(3);
constexpr const char* kRoomHint = "ディスクの空き容量が足りないか、書き込みが許されていません。";

struct FolderKey {
    const char* key;
    const char* defaultSub;  // nullptr: the program folder itself
    std::string core::Folders::*field;
};

const FolderKey kFolderKeys[] = {
    {"ルートパス", nullptr, &core::Folders::RootFolder},
    {"相続データパス", "SOUZO", &core::Folders::ValuationRootFolder},
    {"マスタパス", "MST", &core::Folders::MasterFolder},
    {"文章マスタパス", "BUN", &core::Folders::SentenceMasterFolder},
    {"統一コードパス", "CODE", &core::Folders::UnifiedCodeFolder},
    {"事例マスタパス", "MST_KAN", &core::Folders::CaseMasterFolder},
};

std::string programFolder() { return core::folders().ProgramFolder; }

std::string folderIniPath() { return QvGlobal::AddPathSeparator(programFolder()) + kFolderIni; }

std::string defaultFolder(const FolderKey& k) {
    if (!k.defaultSub) return programFolder();
    return QvGlobal::AddPathSeparator(programFolder()) + k.defaultSub;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// The folder a "Kihon" sub-folder installs into, by its name without regard to case.
std::string targetFolderFor(const std::string& name) {
    const auto& f = core::folders();
    std::string n = upper(name);
    if (n == "CODE") return f.UnifiedCodeFolder;
    if (n == "SOUZO\\KIHON" || n == "SOUZO/KIHON") return QvGlobal::AddPathSeparator(f.ValuationRootFolder) + "Kihon";
    if (n == "MST") return f.MasterFolder;
    if (n == "MST_KAN") return f.CaseMasterFolder;
    if (n == "COR_V8") return QvGlobal::AddPathSeparator(programFolder()) + "COR_V8";
    if (n == "KAKAKU") return QvGlobal::AddPathSeparator(programFolder()) + "Kakaku";
    return {};
}

// Files of older installations that a newer base data replaces: a file of the rule's names is
// one only when it holds exactly what a version below the rule's threshold shipped under its name
// (ShippedBaseFiles). Nothing else is known by a name or a stamp: a file the user typed into, one
// this version made (the municipalities registered, the base comparison tables), one of the older
// program or one the stamp cannot vouch for (a folder copied without it) stays as it is.
struct StaleFiles {
    const char* target;  // upper-cased source name
    const char* below;   // shipped by a version below this; nullptr: below the running version
    std::initializer_list<const char*> files;
};

const StaleFiles kStaleFiles[] = {
    {"MST", "201200110027", {"mst_121.mdb"}},
    {"MST", "201900110015", {"Mst_021.MDB", "Mst_090.MDB", "Mst_002.MDB", "Mst_026.MDB"}},
    {"MST", "202000100024", {"Mst_118.MDB"}},
    {"MST", "202200090008", {"mst_003_*.mdb"}},
    {"MST_KAN", "201700110001", {"yuu_*.mdb"}},
    {"MST_KAN", "201400110006", {"mst_005_*.mdb"}},
    {"MST_KAN", "201900110015", {"Mst_001.MDB"}},
    {"MST_KAN", "202200090008", {"mst_003_*.mdb"}},
    {"SOUZO\\KIHON", "201200110029", {"*.mdb"}},
    {"KAKAKU", "202500020005", {"令和05*.mdb", "令和06*.mdb"}},
    {"CODE", "201900110015",
     {"CODE_017.MDB", "CODE_026_010107.MDB", "CODE_026_010206.MDB", "CODE_026_020102.MDB", "CODE_026_020204.MDB",
      "CODE_026_030104.MDB", "CODE_026_030204.MDB", "CODE_107.MDB", "CODE_088.MDB", "CODE_089.MDB"}},
    {"CODE", "202200090008", {"CODE_024.MDB"}},
};
// A master folder without its stamp file: the prefectures' municipalities of an earlier version.
const StaleFiles kUnstampedMasters = {"MST", nullptr, {"mst_003_*.mdb"}};

// A stamp read back: as a number and back to text, so " 0202500020001" reads as "202500020001";
// empty or missing reads as "0".
std::string normaliseStamp(const std::string& raw) {
    std::string digits;
    size_t i = raw.find_first_not_of(' ');
    if (i == std::string::npos) return "0";
    for (; i < raw.size() && std::isdigit(static_cast<unsigned char>(raw[i])); ++i) digits += raw[i];
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    return digits.empty() ? "0" : digits;
}

bool hasInstalledExtension(const std::string& name) {
    std::string ext = upper(QvGlobal::GetExtension(name));
    return ext == "MDB" || ext == "CRF" || ext == "INI";
}

// The files of the rules that hold exactly what an earlier version shipped under their names go to
// the trash in one step (the installation then copies this version's); every other file stays.
void setAsideStaleBaseFiles(const std::string& source, const std::string& target, const std::string& targetName,
                            const std::vector<const StaleFiles*>& rules, const std::string& running) {
    std::set<std::string> stale;
    for (const StaleFiles* rule : rules) {
        const std::string below = rule->below ? rule->below : running;
        for (const char* pattern : rule->files)
            for (const std::string& path : shell::expandPattern(QvGlobal::AddPathSeparator(target) + pattern)) {
                const std::string name = fs::path(path).filename().string();
                struct stat st {};
                if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || shell::isTemporaryName(name)) continue;
                const auto held = shell::fileDigest(path);
                if (!held) continue;
                // What this version ships is current, whichever version shipped it first.
                const auto shipped = shell::fileDigest(shell::resolveCase(QvGlobal::AddPathSeparator(source) + name));
                if (shipped && shipped->hex == held->hex) continue;
                const std::string version = MduMAStartup::ShippedVersionOf(targetName, name, held->hex);
                if (!version.empty() && version < below) stale.insert(name);
            }
    }
    if (stale.empty()) return;
    shell::Replacement r(target);
    if (!r.ok()) return;
    for (const auto& name : stale) r.remove(name);
    // One that cannot go stays as it is: it holds nothing but what was shipped.
    r.commit();
}

long timeOfDayHhmmss() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm.tm_hour * 10000L + tm.tm_min * 100L + tm.tm_sec;
}

}  // namespace

namespace KELMAR {

bool ReadFolderSettings() {
    std::string ini = folderIniPath();
    auto& f = core::folders();
    for (const auto& k : kFolderKeys) {
        std::string v = QvGlobal::ReadIni(kFolderSection, k.key, ini);
        f.*k.field = v.empty() ? defaultFolder(k) : v;
    }
    // Every screen and the case store read the code databases from the folders in force.
    f.UniCodeLoadFolder = f.UnifiedCodeFolder;
    f.PubCodeLoadFolder = f.MasterFolder;
    return QvGlobal::FileExists(ini);
}

void WriteDefaultFolderSettings() {
    std::string ini = folderIniPath();
    for (const auto& k : kFolderKeys) QvGlobal::WriteIni(kFolderSection, k.key, ini, defaultFolder(k));
}

}  // namespace KELMAR

namespace MduMAStartup {

std::string ProgramVersionStamp() {
    const core::ProgramVersion v = core::programVersion();
    return QvGlobal::FormatVersionStamp(v.majorPart, v.minorPart, v.revision);
}

bool CreateDataFolders() {
    const auto& f = core::folders();
    bool ok = true;
    for (const std::string* folder :
         {&f.RootFolder, &f.ValuationRootFolder, &f.MasterFolder, &f.SentenceMasterFolder, &f.UnifiedCodeFolder}) {
        if (QvGlobal::FolderExists(*folder)) continue;
        std::string path = *folder;
        if (!mdlFileOperaiotn::MakeFolderPath(path)) ok = false;
    }
    return ok;
}

int CopyMissingFiles(const std::string& source, const std::string& target, ProgressSink* progress) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(source, ec)) {
        std::string name = entry.path().filename().string();
        // The base folder's stamps are taken over file by file below, never copied whole.
        if (hasInstalledExtension(name) && upper(name) != upper(upgrade::kStampFile)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());  // a stable listing order
    // In bulk: every missing file is copied under a temporary name first, then all are flushed
    // to the disk together and take their names. One flush after another per file made a first
    // start wait many seconds; a start cut short leaves only temporaries, which the next start
    // removes, and nothing half-written under an installed name. In an office's shared data folder
    // the copies are the group's.
    std::vector<std::pair<std::string, std::string>> copies;
    const size_t n = names.size();
    for (size_t i = 0; i < n; ++i) {
        std::string to = QvGlobal::AddPathSeparator(target) + names[i];
        // Installed files are never overwritten, nor stood beside under another spelling of their
        // name (which would hide the user's from the screens that ask for this one).
        if (fs::exists(shell::resolveCase(to), ec)) continue;
        copies.push_back({QvGlobal::AddPathSeparator(source) + names[i], std::move(to)});
        if (progress)
            progress->DispMsg("只今準備中です・・・(" + names[i] + ":" + std::to_string(i + 1) + "/" +
                              std::to_string(n) + ")");
    }
    // A file that cannot be written or flushed is not installed (the next start tries again); one
    // that appeared meanwhile stays as it is.
    std::vector<std::string> installed;
    // Each installed database is a file of its own: none shares the identity of the base copy, of
    // another installation's or of the one deleted before it (a batch's record of that one never
    // takes it for its file).
    const std::vector<int> copied = shell::copyFilesSafely(copies, false, [](const std::string& temporary, const std::string& target) {
        if (!upgrade::isDatabaseFileName(fs::path(target).filename().string())) return 0;
        try {
            dao::giveOwnIdentity(temporary);
            return 0;
        } catch (const std::exception&) {
            return EIO;
        }
    });
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (copied[i] != 0) continue;
        // The user's to write, whatever the package gave the base copy.
        fs::permissions(copies[i].second, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        installed.push_back(fs::path(copies[i].second).filename().string());
    }
    // Base databases made with today's layouts need no upgrade: their stamps come with them, written
    // only once the files are in place (a start cut short before leaves them to the upgrade steps).
    const bool stamped = upgrade::TakeOverBaseDataStamps(source, target, installed);
    int missing = 0;
    for (const std::string& name : names)
        if (!fs::exists(shell::resolveCase(QvGlobal::AddPathSeparator(target) + name), ec)) ++missing;
    return missing == 0 && !stamped ? -1 : missing;
}

int InstallBaseDataFolder(const std::string& source, const std::string& name, ProgressSink* progress,
                          std::vector<std::string>* incomplete) {
    const std::string v0 = ProgramVersionStamp();
    std::string sourceFolder = QvGlobal::AddPathSeparator(source) + name;
    std::replace(sourceFolder.begin(), sourceFolder.end(), '\\', '/');
    if (!QvGlobal::FolderExists(sourceFolder)) {
        forms::MsgBox("『" + sourceFolder + "』が存在しません。\nH24年以降のMerovinがインストールされていません。\n"
                      "これ以上動作できませんので処理を終了してください。",
                      forms::vbExclamation);
        return 0;
    }
    std::string target = targetFolderFor(name);
    if (target.empty()) return 0;
    if (!QvGlobal::FolderExists(target)) {
        std::string path = target;
        if (!mdlFileOperaiotn::MakeFolderPath(path)) {
            forms::MsgBox("『" + target + "』の作成に失敗しました。\nパソコンを再起動してもう一度実行してみてください。\n"
                          "これ以上動作できませんので処理を終了してください。",
                          forms::vbExclamation);
            return 0;
        }
    }
    const std::string stampFile = QvGlobal::AddPathSeparator(target) + "QvSystem.ini";
    const std::string targetName = upper(name) == "SOUZO/KIHON" ? "SOUZO\\KIHON" : upper(name);
    // The stamp says what is installed, so it is written only once every file is in place. An
    // installation that could not finish (a full disk) notes its version apart: the next start
    // copies what is still missing without removing again what this one installed.
    const std::string unfinishedKey = name + kUnfinishedSuffix;
    const bool hasStampFile = QvGlobal::FileExists(stampFile);
    const bool resumed = hasStampFile && normaliseStamp(QvGlobal::ReadIni(kStampSection, unfinishedKey, stampFile)) == v0;
    if (hasStampFile && normaliseStamp(QvGlobal::ReadIni(kStampSection, name, stampFile)) == v0 && !resumed) return -1;
    if (!resumed) {
        std::vector<const StaleFiles*> rules;
        for (const auto& stale : kStaleFiles)
            if (targetName == stale.target) rules.push_back(&stale);
        if (!hasStampFile && targetName == kUnstampedMasters.target) rules.push_back(&kUnstampedMasters);
        setAsideStaleBaseFiles(sourceFolder, target, targetName, rules, v0);
        QvGlobal::WriteIni(kStampSection, unfinishedKey, stampFile, v0);
    }
    const int missing = CopyMissingFiles(sourceFolder, target, progress);
    if (missing != 0 || !QvGlobal::WriteIni(kStampSection, name, stampFile, v0)) {
        const std::string what =
            "『" + target + "』（" + (missing > 0 ? std::to_string(missing) + "個のファイル" : std::string("版の記録")) + "）";
        if (incomplete) incomplete->push_back(what);
        else
            forms::MsgBox(what + "の基本データを準備できませんでした。\n" + kRoomHint, forms::vbExclamation);
        return 0;
    }
    QvGlobal::WriteIni(kStampSection, unfinishedKey, stampFile, "");
    return -1;
}

bool InstallBaseData(ProgressSink* progress) {
    std::string kihon = QvGlobal::AddPathSeparator(programFolder()) + "Kihon";
    if (!QvGlobal::FolderExists(kihon)) {
        forms::MsgBox("『" + kihon + "』が存在しません。\nH18年以降のMerovinがインストールされていません。\n"
                      "これ以上動作できませんので処理を終了します。",
                      forms::vbExclamation);
        return false;
    }
    std::vector<std::string> incomplete;
    for (const char* name : {"Mst", "Kakaku", "CODE", "MST_KAN", "SOUZO\\kihon"})
        InstallBaseDataFolder(kihon, name, progress, &incomplete);
    if (!incomplete.empty()) {
        std::string where;
        for (const std::string& w : incomplete) where += "\n" + w;
        forms::MsgBox("基本データを準備できなかったフォルダがあります。" + where + "\n\n" + kRoomHint +
                          "\n次の起動で続きを準備します。",
                      forms::vbExclamation);
    }
    return true;
}

namespace {

// The folder on the way to `folder` (or the folder itself) that keeps this user out, with its
// status; "" when the user may enter and write it, or when it does not exist yet (made later, or
// said when it cannot be).
std::string keptOutBy(const std::string& folder, struct stat& st) {
    std::string level;
    const fs::path path = fs::path(folder).lexically_normal();
    for (const auto& part : path) {
        level = level.empty() ? part.string() : (fs::path(level) / part).string();
        const bool last = fs::path(level) == path;
        if (::stat(level.c_str(), &st) != 0) return errno == EACCES ? fs::path(level).parent_path().string() : std::string();
        if (!S_ISDIR(st.st_mode)) return {};
        if (::access(level.c_str(), last ? R_OK | W_OK | X_OK : X_OK) != 0 && (errno == EACCES || errno == EPERM)) return level;
    }
    return {};
}

std::string groupName(gid_t gid) {
    if (const group* g = ::getgrgid(gid)) return g->gr_name;
    return std::to_string(gid);
}

}  // namespace

void UseDefaultsForFoldersOutOfReach() {
    auto& f = core::folders();
    std::string lines, groups, group;
    for (const auto& k : kFolderKeys) {
        std::string& folder = f.*k.field;
        const std::string fallback = defaultFolder(k);
        if (folder.empty() || folder == fallback) continue;
        struct stat st {};
        const std::string blocked = keptOutBy(folder, st);
        if (blocked.empty()) continue;
        lines += std::string("\n") + k.key + "：" + folder;
        if (blocked != folder) lines += "（その上のフォルダ「" + blocked + "」）";
        // A folder its group may use: the office's, shared with the group the user lacks.
        if ((st.st_mode & S_IRWXG) == S_IRWXG) {
            const std::string name = groupName(st.st_gid);
            lines += "　グループ「" + name + "」のフォルダ";
            if (groups.find("「" + name + "」") == std::string::npos) {
                group = groups.empty() ? name : std::string();
                groups += (groups.empty() ? "" : "、") + ("「" + name + "」");
            }
        }
        folder = fallback;
    }
    if (lines.empty()) return;
    f.UniCodeLoadFolder = f.UnifiedCodeFolder;
    f.PubCodeLoadFolder = f.MasterFolder;
    const std::string user = shell::userNameOf(::geteuid());
    forms::MsgBox("設定されているデータフォルダを、利用者 " + user + " は使えません（入る権限や書き込む権限がありません）。" + lines +
                      "\n\n" +
                      (groups.empty() ? std::string("フォルダの権限を確かめてください。")
                                      : "事務所の共有フォルダであれば、管理者にグループ" + groups + "へ加えてもらい（sudo usermod -a -G " +
                                            (group.empty() ? std::string("グループ名") : group) + " " + user +
                                            "）、ログインし直してから起動してください。") +
                      "\nこの起動では、そのフォルダの代わりにプログラムフォルダの既定のフォルダを使います（フォルダの設定は変えていません）。",
                  forms::vbExclamation);
}

void TellPersonalDataMastersProtected(const std::vector<std::string>& files) {
    if (files.empty()) return;
    std::string list;
    for (const std::string& f : files) list += "\n" + f;
    forms::MsgBox("個人情報（鑑定評価員の住所・電話番号など）を含むマスタを、評価書のデータと同じようにデータベースのパスワードで保護しました"
                  "（暗号化し、この利用者だけが読み書きできるようにしました）。" + list,
                  forms::vbInformation);
}

bool PrepareDataFolders(ProgressSink* progress) {
    UseDefaultsForFoldersOutOfReach();
    if (!CreateDataFolders()) {
        forms::MsgBox("設定されているフォルダが作成できません。\n規定値に戻します。", forms::vbCritical);
        KELMAR::WriteDefaultFolderSettings();
        KELMAR::ReadFolderSettings();
        CreateDataFolders();
    }
    if (!InstallBaseData(progress)) return false;
    const auto& f = core::folders();
    upgrade::progressHook() = [progress](const std::string& step, int, int) {
        if (progress && !step.empty()) progress->DispMsg("只今データを更新しています・・・(" + step + ")");
    };
    KELMAR::UpgradeMasterDatabases("");
    KELMAR::UpgradeCaseMasterDatabases("");
    TellPersonalDataMastersProtected(KELMAR::ProtectPersonalDataMasters());
    KELMAR::UpgradeSentenceDatabases();
    // The base data as installed ("Kihon"), found whatever the case of its name.
    KELMAR::UpgradeComparisonDatabases(
        QvGlobal::AddPathSeparator(shell::resolveCase(QvGlobal::AddPathSeparator(f.ValuationRootFolder) + "Kihon")), 0, -1);
    KELMAR::UpgradeBaseFactorTables();
    upgrade::progressHook() = {};
    return true;
}

namespace {

// The folder the running executable lies in (the installed folder, when it was run directly).
bool isExecutablesFolder(const std::string& folder) {
    std::error_code ec;
    const fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) return false;
    const fs::path real = fs::canonical(folder, ec);
    return !ec && real == exe.parent_path();
}

}  // namespace

bool ProgramFolderUsable() {
    const std::string folder = programFolder();
    const int error = shell::folderWriteError(folder);
    // Another user's folder is theirs even where it lets this user write.
    const bool another = shell::ownedByAnotherUser(folder);
    if (error == 0 && !another) {
        const std::string link = shell::linkOfAnotherUser(folder);
        if (link.empty()) return true;
        forms::MsgBox("プログラムフォルダの「" + link + "」は他の利用者が置いたリンクです。\n"
                      "設定がそのリンク先から読まれ、書き込まれてしまいます。リンクを消してから起動し直してください。",
                      forms::vbExclamation);
        return false;
    }
    if (isExecutablesFolder(folder)) {
        // The installed program, run without the folder its launcher gives it.
        forms::MsgBox("Merovin はメニューの「Merovin」か merovin コマンドで起動してください。\n"
                      "インストールされたフォルダ「" + folder + "」ではなく、利用者ごとのプログラムフォルダで起動します。",
                      forms::vbExclamation);
    } else if (another) {
        forms::MsgBox("プログラムフォルダ「" + folder + "」は他の利用者のものです。\n"
                      "ご自分のプログラムフォルダで起動し直してください。",
                      forms::vbExclamation);
    } else {
        forms::MsgBox("プログラムフォルダ「" + folder + "」に書き込めません（" +
                          (error == EROFS ? std::string("書き込みできないファイルシステムです")
                           : error == ENOENT ? std::string("フォルダがありません")
                                             : std::string("書き込みの権限がありません")) +
                          "）。\n書き込めるプログラムフォルダで起動し直してください。",
                      forms::vbExclamation);
    }
    return false;
}

bool SetAsideUnreadablePasswordFile() {
    const std::string file = KELMAR::DatabasePasswordFile();
    const std::string cannot = "データベースのパスワード設定ファイル（" + file + "）を読めません。\n";
    // Its change's recovery needs the password it held: nothing is moved then.
    if (QvGlobal::FileExists(KELMAR::DatabasePasswordJournal())) {
        forms::MsgBox(cannot + "前回のパスワードの変更も終わっていないため、起動できません。\nプログラムを終了します。", forms::vbCritical);
        return false;
    }
    // A sound file whose key is not taken as it stands: that is mended, the file kept.
    if (const std::string key = dao::sealingKeyProblem(file); !key.empty()) {
        forms::MsgBox(cannot + key + "\nプログラムを終了します。", forms::vbCritical);
        return false;
    }
    const std::string question =
        cannot +
        "このファイルは、この利用者の鍵（KelmarSeal.key）で封じられていないか、壊れています。"
        "パスワードの設定ファイルは、他の利用者やパソコンから写しても使えません。\n\n"
        "「はい」：このファイルを別の名前で残し、既定のパスワードで起動します。起動したら、事務所のパスワードを"
        "ファイル選択の ﾒﾝﾃﾅﾝｽ(M) →「データベースのパスワード設定...」で入力してください。\n"
        "「いいえ」：プログラムを終了します。";
    if (forms::MsgBox(question, forms::vbYesNo | forms::vbExclamation | forms::vbDefaultButton2) != forms::vbYes) return false;
    if (!KELMAR::SetAsideUnreadablePasswordFile().empty()) return true;
    forms::MsgBox(cannot + "別の名前にすることもできませんでした。\nプログラムを終了します。", forms::vbCritical);
    return false;
}

void RecoverInterruptedWork(bool onlyRun) {
    // A replacement a crash cut short outside the data folders (a backup's target, an export's folder).
    shell::recoverNotedReplacements();
    KELMAR::RemoveStaleTemporaries();
    if (onlyRun) KELMAR::RemoveLeftWorkFolders();
    KAN_BAKREST_RecoverInterruptedRestore();
    backup::TellInterruptedCaseRestores();
    TellRecoveredWork();
}

void TellRecoveredWork() {
    const std::vector<shell::RecoveredWork> work = shell::takeRecoveredWork();
    if (work.empty()) return;
    std::string text = "前回、次の作業の途中でプログラムが終了していました。\n";
    for (const shell::RecoveredWork& w : work)
        text += "\n・" + w.what +
                (w.end == shell::RecoveredWork::End::Finished ? "：この起動で最後まで済ませました。"
                                                              : "：取り消しました。ファイルは作業の前のままです。") +
                "\n　[" + w.folder + "]";
    forms::MsgBox(text, forms::vbInformation);
}

bool SplashWaitOver(long startHhmmss, long nowHhmmss) {
    return nowHhmmss > startHhmmss + 1 || nowHhmmss < startHhmmss;
}

bool Main(bool showSplash) {
    // A write past a file-size limit (a quota, a limit set for the program) must fail as on a full
    // disk, which every saver reports, rather than end the program by its signal.
    std::signal(SIGXFSZ, SIG_IGN);
    // The user's own, whatever bits it carries: nothing made in it is the group's.
    shell::setOwnFolder(programFolder());
    KELMAR::KeepWorkFoldersPrivate();
    KELMAR::InstallCausesInWords();
    KELMAR::InstallWaitingShown();
    try {
        // A program folder the user may not write holds nothing of theirs to start with: said as
        // it is, before its locks could be mistaken for another program's, and before anything of
        // the start is written (the instance lock, the user's settings).
        if (!ProgramFolderUsable()) return false;
        const bool onlyRun = QvGlobal::AcquireInstanceLock();
        mdlFileOperaiotn::SaveAppSetting("Merovin", "AppPath", programFolder());

        SOU_START splash;
        const long splashStart = timeOfDayHhmmss();
        const auto splashShown = std::chrono::steady_clock::now();
        if (showSplash) splash.Show(false);
        // The splash stays about a second; the start's own work (the base data of a first start
        // above all) runs while it shows, so the wait is only what is left of that second.
        auto waitForSplash = [&] {
            if (!showSplash) return;
            // Bounded as well, so a clock set back can never keep the splash up. The window keeps
            // painting while it waits (it may be uncovered or moved).
            for (int i = 0; i < 40 && !SplashWaitOver(splashStart, timeOfDayHhmmss()) &&
                            std::chrono::steady_clock::now() - splashShown < std::chrono::seconds(1);
                 ++i) {
                forms::DoEvents();
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
        };
        // Before any file is opened the base-table commands look here.
        core::openFile().BaseDataFolder = QvGlobal::AddPathSeparator(core::folders().RootFolder) + "Kihon/";
        KELMAR::ReadFolderSettings();
        core::InstallToolWriteGuard();
        // A password change running in another program: its password and its journal are its own
        // until it ends. Held while the password is read and a broken change recovered, so no change
        // starts in between.
        core::LockHolder holder;
        auto passwordLock = core::ToolLock::acquire(KELMAR::DatabasePasswordLock(), kStartLockName, &holder);
        // Another start of the same folder holds it for its start alone: this one waits for it, and
        // then goes on as a later start would (the file list tells a second program of the user).
        const auto waitUntil = std::chrono::steady_clock::now() + kOtherStartWait;
        while (!passwordLock && holder.what == kStartLockName && std::chrono::steady_clock::now() < waitUntil) {
            if (showSplash) forms::DoEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            passwordLock = core::ToolLock::acquire(KELMAR::DatabasePasswordLock(), kStartLockName, &holder);
        }
        if (!passwordLock) {
            forms::MsgBox(holder.what == kStartLockName
                              ? "他のMerovinが起動の途中のまま終わりません。\n" + core::HolderText(holder) +
                                    "\nそのプログラムが起動するか終わるのを待ってから、起動し直してください。"
                              : "他のプログラムがデータベースのパスワードを変更しています。\n" + core::HolderText(holder) +
                                    "\n変更が終わってから起動し直してください。",
                          forms::vbExclamation + forms::vbSystemModal);
            return false;
        }
        // The installation's database password before any database is opened; a change that a
        // crash interrupted is finished or undone first, then what killed processes left goes.
        if (!KELMAR::LoadDatabasePassword() && !SetAsideUnreadablePasswordFile()) return false;
        KELMAR::RecoverDatabasePasswordChange();
        RecoverInterruptedWork(onlyRun);
        KELMAR::TellUntrustedFiles();
        KELMAR::LoadArchiveLimits();
        if (!PrepareDataFolders(showSplash ? &splash : nullptr)) return false;
        if (!QvGlobal::FolderExists(core::folders().MasterFolder)) {
            std::string path = core::folders().MasterFolder;
            mdlFileOperaiotn::MakeFolderPath(path);
        }
        KELMAR::LoadPrefectureNames();
        waitForSplash();
        splash.Unload();
        return true;
    } catch (const std::exception& e) {
        ReportStartError(e);
        return false;
    }
}

void ReportStartError(const std::exception& e) {
    const int number = forms::errorNumber(e);
    if (number == 32755 || forms::toldOtherwise(e)) return;  // a cancelled common dialog, or said its own way
    // The file system's own words are English: what it could not do is said in the user's.
    if (const auto* fe = dynamic_cast<const fs::filesystem_error*>(&e)) {
        forms::MsgBox(core::FailureCauseOfErrno(fe->code().value(), fe->path1().string()), forms::vbOKOnly);
        return;
    }
    forms::MsgBox("ｴﾗｰ番号：" + std::to_string(number) + " " + forms::errorWords(e), forms::vbOKOnly);
}

}  // namespace MduMAStartup
