#include "core/db/work_files.h"
#include "platform/shell/replacement.h"

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_text.h"
#include "core/db/file_work.h"
#include "core/db/later_version.h"
#include "platform/dao/database.h"
#include "platform/archive/archive.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/replacement.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace KELMAR {

namespace {

constexpr const char* kWorkRecord = shell::kWorkFileListName;  // one file name a line, in the folder it names
constexpr const char* kCleanStamp = "20220818";

// A 7-Zip command line split into words; a double-quoted part keeps its blanks, "" inside is one ".
std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool inQuotes = false, any = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (inQuotes) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    cur.push_back('"');
                    ++i;
                } else inQuotes = false;
            } else cur.push_back(c);
        } else if (c == '"') {
            inQuotes = true;
            any = true;
        } else if (c == ' ') {
            if (any || !cur.empty()) words.push_back(cur);
            cur.clear();
            any = false;
        } else cur.push_back(c);
    }
    if (any || !cur.empty()) words.push_back(cur);
    return words;
}

std::string toLower(std::string s) {
    for (auto& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

int fail(const std::string& message) {
    forms::MsgBox(message);
    return 2;  // 7-Zip's "fatal error"
}

// The folder's list of work files, the group's in a shared folder; only a file is one (what else
// is under its name is named and read as an empty list).
std::set<std::string> readRecord(const std::string& folder) {
    std::set<std::string> names;
    const shell::FoundFile record = shell::openFoundFile(folder, kWorkRecord, {shell::FoundOwner::AnyWriter, 1u << 20});
    std::istringstream in(record.readAll());
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) names.insert(line);
    return names;
}

void writeRecord(const std::string& folder, const std::set<std::string>& names) {
    const std::string path = folder + "/" + kWorkRecord;
    std::error_code ec;
    // A link or a pipe under the list's name is never written through: its name goes first.
    struct stat st {};
    // lets go: a link or a pipe under the name of the program's own list of its work files
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) ::unlink(path.c_str());
    if (names.empty()) {
        fs::remove(path, ec);  // lets go: the program's own list of its work files, once it names none
        return;
    }
    std::string text;
    for (const auto& n : names) text += n + "\n";
    shell::writeFileSafely(path, text);  // lets go: the program's own list of its work files
}

bool matchesWorkPattern(const std::string& name) {
    std::string ext = toLower(mdlFileOperaiotn::GetExtensionPart(name));
    if (ext == "txt" || ext == "csv" || ext == "zip" || ext == "lzh" || ext == "lst" || ext == "ptf") return true;
    if (ext.size() == 3 && std::all_of(ext.begin(), ext.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return text::leadingWholeNumber<int>(ext).value_or(0) <= 10;
    return false;
}

// The run's own folder in each work folder of the program folder, by that folder's path; a child
// process is a run of its own.
std::mutex g_runMutex;
std::map<std::string, std::string> g_runLeaves;
pid_t g_runOwner = 0;

std::string firstLineOf(const char* path) {
    std::string text;
    if (!shell::readWholeFile(path, text, nullptr, 1u << 16)) return {};
    return text.substr(0, text.find('\n'));
}

// The computer's own (its machine identity), which two computers of the same name do not share.
std::string machinePart() {
    static const std::string part = [] {
        const std::string id = firstLineOf("/etc/machine-id");
        return id.size() >= 8 ? id.substr(0, 8) : std::string("00000000");
    }();
    return part;
}

// Which process of that number `pid` is, unchanged while it runs: the computer's, the boot's and
// its start's (ticks since the boot), "" when that cannot be read; no clock of the day is asked.
std::string processIdentity(long pid) {
    const std::string boot = firstLineOf("/proc/sys/kernel/random/boot_id");
    const std::string stat = firstLineOf(("/proc/" + std::to_string(pid) + "/stat").c_str());
    const std::size_t nameEnd = stat.rfind(')');
    if (boot.size() < 8 || nameEnd == std::string::npos) return {};
    std::istringstream fields(stat.substr(nameEnd + 1));
    std::string field;
    for (int n = 3; n <= 22 && fields >> field; ++n)  // the 22nd: its start
        if (n == 22) return machinePart() + boot.substr(0, 8) + "x" + field;
    return {};
}

// The identity a run folder's name carries (".~run_<identity>.<computer>-<pid>-..."), "" for none.
std::string identityInName(const std::string& leaf) {
    constexpr std::string_view prefix = ".~run_";
    if (leaf.compare(0, prefix.size(), prefix) != 0) return {};
    const std::size_t end = leaf.find('.', prefix.size());
    const std::string id = end == std::string::npos ? std::string() : leaf.substr(prefix.size(), end - prefix.size());
    return id.size() > 17 && id[16] == 'x' ? id : std::string();
}

// Whether a folder in the work folders is that of a run that is gone: a run of this computer
// (another computer's under the same name stays, whether it runs cannot be seen here) whose
// process no longer runs, or whose number another process took since.
bool runGone(const std::string& leaf) {
    if (!shell::isTemporaryOfThisMachine(leaf)) return false;
    const std::string named = identityInName(leaf);
    if (named.empty()) return shell::isStaleTemporary(leaf);
    if (named.compare(0, 8, machinePart()) != 0) return false;
    const std::size_t dash = leaf.rfind('-'), before = dash == std::string::npos ? dash : leaf.rfind('-', dash - 1);
    if (before == std::string::npos) return false;
    const long pid = text::leadingWholeNumber<long>(leaf.substr(before + 1, dash - before - 1)).value_or(0);
    if (shell::isStaleTemporary(leaf)) return true;
    const std::string live = pid > 0 ? processIdentity(pid) : std::string();
    return !live.empty() && live != named;
}

// This run's own folder's name: this process, and no other computer's of the same name.
bool ownRun(const std::string& leaf) {
    if (!shell::isTemporaryOfThisProcess(leaf)) return false;
    const std::string named = identityInName(leaf);
    return named.empty() || named == processIdentity(::getpid());
}

std::string runLeaf(const std::string& base) {
    std::lock_guard<std::mutex> lock(g_runMutex);
    if (g_runOwner != ::getpid()) {
        g_runLeaves.clear();
        g_runOwner = ::getpid();
    }
    std::string& leaf = g_runLeaves[base];
    if (leaf.empty()) {
        const std::string identity = processIdentity(::getpid());
        leaf = shell::newTemporaryName(identity.empty() ? "run" : "run_" + identity);
    }
    return leaf;
}

bool isProgramWorkFolderName(const std::string& name) {
    const std::string lower = toLower(name);
    return lower == "tmp" || lower == "zip";
}

// Where `folder` lies among the program folder's work folders (whatever their letter case): the
// work folder and the first name below it ("" for the work folder itself); nothing elsewhere.
std::optional<std::pair<fs::path, std::string>> workPlaceOf(const std::string& folder) {
    const std::string program = core::folders().ProgramFolder;
    if (program.empty()) return std::nullopt;
    std::error_code ec;
    // By the path as written and as resolved: a work folder that is a link (to a larger disk)
    // holds the runs' folders all the same.
    const fs::path base = fs::absolute(program, ec).lexically_normal(), at = fs::absolute(folder, ec).lexically_normal();
    for (const auto& [b, a] : {std::make_pair(base, at), std::make_pair(fs::weakly_canonical(base, ec), fs::weakly_canonical(at, ec))}) {
        if (b.empty() || a.empty()) continue;
        const fs::path rel = a.lexically_relative(b);
        auto part = rel.begin();
        if (rel.empty() || part == rel.end() || !isProgramWorkFolderName(part->string())) continue;
        const fs::path work = base / *part;
        return std::make_pair(work, ++part == rel.end() ? std::string() : part->string());
    }
    return std::nullopt;
}

// Whether `folder` lies in one of the program folder's work folders anywhere but in this run's own
// folder there: the shared folder itself, or another run's.
bool inOthersWorkFolder(const std::string& folder) {
    const auto place = workPlaceOf(folder);
    return place && !ownRun(place->second);
}

// This run's own folder of the work folder `folder` lies in, made for its owner only with the work
// folder where missing; nothing for a folder elsewhere.
void makeRunFolderOf(const std::string& folder) {
    const auto place = workPlaceOf(folder);
    if (!place || !ownRun(place->second)) return;
    const std::string work = place->first.string(), own = (place->first / place->second).string();
    // Another run removes the shared folder once it finds it empty: made again when it went in between.
    for (int attempt = 0; attempt < 3 && !mdlFileOperaiotn::FolderExists(own); ++attempt) {
        if (!mdlFileOperaiotn::FolderExists(work)) {
            if (!mdlFileOperaiotn::FolderExists(place->first.parent_path().string())) shell::createFolders(place->first.parent_path().string());
            shell::createFolder(work, 0700);
        }
        if (shell::createFolder(own, 0700) != ENOENT) break;
    }
}

// Every work folder of that name in the program folder, whatever its letter case ("Zip" beside
// "ZIP": the screens spell it both ways), cleared of all but the folders of other runs that are
// alive (a second program of the user, one on another computer), and removed once that leaves it
// empty. Files loose in it (an older version's staging, whose run cannot be seen) go only with
// `loose`: at a start that is the only run.
void clearProgramWorkFolder(const std::string& name, bool loose) {
    const std::string program = core::folders().ProgramFolder;
    if (program.empty()) return;
    std::error_code ec;
    std::vector<fs::path> found;
    // A link of the user's in the work folder's place (to a larger disk) loses only the runs'
    // folders there: what else it reaches is not the program's. Another user's is not followed.
    std::vector<bool> linked;
    for (const auto& e : fs::directory_iterator(program, ec)) {
        if (toLower(e.path().filename().string()) != toLower(name)) continue;
        struct stat st {};
        if (::lstat(e.path().c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
        if (S_ISDIR(st.st_mode) || (S_ISLNK(st.st_mode) && e.is_directory(ec))) {
            found.push_back(e.path());
            linked.push_back(S_ISLNK(st.st_mode));
        }
    }
    for (std::size_t k = 0; k < found.size(); ++k) {
        const fs::path& f = found[k];
        std::vector<fs::path> gone;
        for (const auto& e : fs::directory_iterator(f, ec)) {
            const std::string leaf = e.path().filename().string();
            if (shell::isTemporaryName(leaf) && !ownRun(leaf) && !runGone(leaf)) continue;
            if ((!loose || linked[k]) && !shell::isTemporaryName(leaf)) continue;
            // Another user's (a member sharing the folder) is theirs to clear, whatever its name says.
            struct stat st {};
            if (::lstat(e.path().c_str(), &st) != 0 || st.st_uid != ::geteuid()) continue;
            gone.push_back(e.path());
        }
        // lets go: the program's own work files in its work folder, this run's and what runs that are gone left
        for (const auto& g : gone) fs::remove_all(g, ec);
        if (!linked[k]) fs::remove(f, ec);  // lets go: the program's own work folder, only once it is empty
    }
}

}  // namespace

bool ZipFiles(const std::string& files, const std::string& archivePath, const std::string& password) {
    std::string cmd = "a -tzip -mx9 -hide ";
    if (!password.empty()) cmd += "-P" + password + " ";
    cmd += QuoteText(archivePath) + " " + QuoteText(files);
    return RunSevenZip(cmd) == 0;  // lets go for its callers
}

bool UnzipFiles(const std::string& folder, const std::string& archivePath, const std::string& password) {
    std::string cmd = "X -hide -aoa ";
    if (!password.empty()) cmd += "-P" + password + " ";
    cmd += QuoteText(archivePath) + " -o" + QuoteText(folder);
    return RunSevenZip(cmd) == 0;  // lets go for its callers
}

int RunSevenZip(const std::string& commandLine) {
    auto words = splitCommandLine(commandLine);
    if (words.empty()) return fail("コマンドが指定されていません。");
    const std::string command = toLower(words[0]);
    std::string password, outFolder, type = "zip";
    std::vector<std::string> operands;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() > 1 && w[0] == '-') {
            std::string sw = toLower(w.substr(1, 1));
            if (sw == "p") password = w.substr(2);
            else if (sw == "o") outFolder = w.substr(2);
            else if (sw == "t") type = toLower(w.substr(2));
            // -mx9, -hide, -aoa: maximum compression, no window, overwrite: what we always do
        } else operands.push_back(w);
    }
    try {
        if (command == "a") {
            if (type != "zip") return fail("この形式の書庫は作成できません: " + type);
            if (operands.size() < 2) return fail("書庫またはファイルが指定されていません。");
            const std::string archivePath = operands[0];
            std::vector<archives::Entry> entries;
            for (size_t k = 1; k < operands.size(); ++k) {
                std::string spec = operands[k];
                std::replace(spec.begin(), spec.end(), '\\', '/');
                auto slash = spec.rfind('/');
                std::string folder = slash == std::string::npos ? "." : spec.substr(0, slash);
                std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
                auto found = archives::filesOf(folder, pattern);
                entries.insert(entries.end(), found.begin(), found.end());
            }
            if (entries.empty()) return fail("圧縮するファイルが見つかりません。");
            // "a" adds to an archive that is already there: keep its members not being replaced.
            fs::path keep;
            std::error_code ec;
            if (fs::is_regular_file(archivePath, ec)) {
                const std::string parent = fs::path(archivePath).parent_path().string();
                int err = 0;
                keep = shell::createTemporaryFolder(parent.empty() ? "." : parent, "members", &err);
                if (keep.empty()) return fail("作業フォルダを作成できません: " + archivePath);
                // lets go: unpacked into the temporary folder made above
                archives::extract(archivePath, keep.string(), password);
                std::set<std::string> names;
                for (const auto& e : entries) names.insert(e.name);
                for (const auto& old : archives::filesOf(keep.string(), ""))
                    if (!names.count(old.name)) entries.push_back(old);
            }
            try {
                archives::createZip(archivePath, entries, password);  // lets go for its callers
            } catch (...) {
                // lets go: the temporary folder made above for the archive's members
                if (!keep.empty()) fs::remove_all(keep, ec);
                throw;
            }
            if (!keep.empty()) fs::remove_all(keep, ec);  // lets go: the temporary folder made above for the archive's members
            return 0;
        }
        if (command == "x" || command == "e") {
            if (operands.empty()) return fail("書庫が指定されていません。");
            std::string folder = outFolder.empty() ? "." : outFolder;
            std::replace(folder.begin(), folder.end(), '\\', '/');
            auto result = archives::extract(operands[0], folder, password);  // lets go for its callers
            if (command == "e") {
                // Without paths: every file lands in the folder itself.
                for (const auto& name : result.extracted) {
                    fs::path from = fs::path(folder) / name;
                    fs::path to = fs::path(folder) / fs::path(name).filename();
                    std::error_code ec;
                    if (from != to) fs::rename(from, to, ec);  // lets go for its callers
                }
            }
            if (!result.refused.empty())
                return fail("展開先のフォルダの外を指すファイル名があるため、展開しませんでした: " + result.refused.front());
            if (!result.substituted.empty()) {
                std::string names;
                for (const auto& n : result.substituted) names += "\n" + n;
                forms::MsgBox("次のファイルは名前を読めなかったため、別の名前で展開しました。" + names, forms::vbInformation);
            }
            return 0;
        }
        return fail("このコマンドは使用できません: " + words[0]);
    } catch (const archives::ArchiveError& e) {
        return fail(e.what());
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

void RecordWorkFile(const std::string& path) {
    fs::path p(path);
    std::string folder = p.has_parent_path() ? p.parent_path().string() : ".";
    auto names = readRecord(folder);
    names.insert(p.filename().string());
    writeRecord(folder, names);
}

bool IsRecordedWorkFile(const std::string& folder, const std::string& name) {
    const auto names = readRecord(folder);
    return names.count(name) != 0 && matchesWorkPattern(name);
}

bool CleanWorkFiles(const std::string& folderIn, bool alsoProgramWorkFolders) {
    std::string folder = folderIn;
    if (folder.empty()) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
        folder = core::folders().ValuationRootFolder + "/" + number;
    }
    try {
        if (mdlFileOperaiotn::FolderExists(folder)) {
            auto names = readRecord(folder);
            std::set<std::string> kept;
            for (const auto& name : names) {
                std::error_code ec;
                const fs::path file = fs::path(folder) / name;
                if (name.find('/') != std::string::npos || name == ".." || !matchesWorkPattern(name)) {
                    kept.insert(name);  // not ours to judge: leave it alone
                    continue;
                }
                // Only a file of this user's own goes: another member's work file is theirs to clean.
                struct stat st {};
                if (::lstat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
                // lets go: the work files the program recorded as its own, of this user's
                if (st.st_uid != ::geteuid() || !fs::remove(file, ec)) kept.insert(name);  // theirs, or in use: next time
            }
            writeRecord(folder, kept);
        }
    } catch (const std::exception&) {
    }
    if (alsoProgramWorkFolders) {
        clearProgramWorkFolder("TMP", false);
        clearProgramWorkFolder("ZIP", false);
    }
    return true;
}

std::string RunWorkFolder(const std::string& name) {
    const std::string base = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + name;
    return base + "/" + runLeaf(base);
}

bool MakeEmptyWorkFolder(const std::string& folderIn) {
    std::string folder = folderIn;
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    if (folder.empty()) return false;
    // Another run's staging (a second program of the user) is never emptied under it.
    if (inOthersWorkFolder(folder)) return false;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
        // lets go for its callers
        for (const auto& de : fs::directory_iterator(folder, ec)) fs::remove_all(de.path(), ec);
        ::fchmodat(AT_FDCWD, folder.c_str(), 0700, AT_SYMLINK_NOFOLLOW);
        return fs::is_empty(folder, ec);
    }
    makeRunFolderOf(folder);
    std::string parent = fs::path(folder).parent_path().string();
    if (!parent.empty() && !mdlFileOperaiotn::FolderExists(parent) && !mdlFileOperaiotn::MakeFolderPath(parent)) return false;
    if (const int err = shell::createFolder(folder, 0700); err != 0 && err != EEXIST) return false;
    return fs::is_directory(folder, ec);
}

bool PrepareWorkFolder(const std::string& folderIn) {
    std::string folder = folderIn.empty() ? RunWorkFolder("TMP") : folderIn;
    // Another run's folder is never handed out as this run's, emptied or not.
    if ((!MakeEmptyWorkFolder(folder) && !mdlFileOperaiotn::FolderExists(folder)) || inOthersWorkFolder(folder)) {  // lets go for its callers
        forms::MsgBox("作業フォルダ[" + folder + "]が作成できないので作業を続行できません。", forms::vbCritical);
        return false;
    }
    return true;
}

void CleanAllFileFoldersOnce() {
    const std::string root = core::folders().ValuationRootFolder;
    const std::string ini = root + "/QvSystem.ini";
    if (QvGlobal::ReadIni("ﾊﾞｰｼﾞｮﾝ", "Data", ini) >= kCleanStamp) return;
    bool first = true;
    for (int n = 1; n <= 200; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", n);
        const std::string folder = root + "/" + number;
        // A later version's folder is not this program's to change.
        if (!mdlFileOperaiotn::FolderExists(folder) || !LaterVersionSection(folder).empty()) continue;
        CleanWorkFiles(folder, first);
        first = false;
    }
    QvGlobal::WriteIni("ﾊﾞｰｼﾞｮﾝ", "Data", ini, kCleanStamp);
}

void LoadArchiveLimits() {
    archives::ExtractLimits limits;
    const double mb = QvGlobal::LeadingNumber(ReadKelmarIni("Archive", "MaxExtractMB"));
    const double ratio = QvGlobal::LeadingNumber(ReadKelmarIni("Archive", "MaxExtractRatio"));
    const double files = QvGlobal::LeadingNumber(ReadKelmarIni("Archive", "MaxExtractFiles"));
    if (mb > 0 && mb < 1e9) limits.maxTotalBytes = static_cast<std::uint64_t>(mb * 1024 * 1024);
    if (ratio > 0) limits.maxRatio = ratio;
    if (files > 0 && files < 1e12) limits.maxEntries = static_cast<std::uint64_t>(files);
    archives::setExtractLimits(limits);
}

void RemoveLeftWorkFolders() {
    clearProgramWorkFolder("TMP", true);
    clearProgramWorkFolder("ZIP", true);
}

void KeepWorkFoldersPrivate() {
    const std::string program = core::folders().ProgramFolder;
    if (!program.empty()) shell::setPrivateWorkFolders({program + "/TMP", program + "/ZIP", program + "/Zip"});
}

void RemoveStaleTemporaries() {
    const auto& f = core::folders();
    std::vector<std::string> folders;
    // The work folders' runs that are gone go with their folders there.
    for (const std::string& folder : {f.ProgramFolder, f.ProgramFolder + "/TMP", f.ProgramFolder + "/ZIP", f.ProgramFolder + "/Zip", f.RootFolder,
                                      f.ValuationRootFolder, f.MasterFolder, f.SentenceMasterFolder,
                                      f.UnifiedCodeFolder, f.CaseMasterFolder})
        if (!folder.empty() && folder != "/TMP" && folder != "/ZIP" && folder != "/Zip") folders.push_back(folder);
    // The base-data folder is upgraded in place at every start as well.
    const std::string kihon = QvGlobal::AddPathSeparator(f.ValuationRootFolder) + "KIHON";
    if (!f.ValuationRootFolder.empty() && QvGlobal::FolderExists(kihon)) folders.push_back(kihon);
    if (!f.ValuationRootFolder.empty())
        for (int n = 1; n <= 200; ++n) {
            char number[8];
            std::snprintf(number, sizeof number, "%04d", n);
            folders.push_back(QvGlobal::AddPathSeparator(f.ValuationRootFolder) + number);
        }
    // Work files a run makes in these are found here; anywhere else they are noted as they are made.
    shell::setFoldersClearedAtStart(folders);
    for (const std::string& folder : folders)
        if (QvGlobal::FolderExists(folder)) {
            // A file-wide change a crash interrupted is finished before its work folder could go,
            // and a commit of several files a crash cut short is put back.
            core::RecoverFileWork(folder);
            dao::recoverInterruptedCommits(folder);
            // The work folders' runs are judged by what their folders' names tell of them.
            if (folder != f.ProgramFolder + "/TMP" && folder != f.ProgramFolder + "/ZIP" && folder != f.ProgramFolder + "/Zip")
                shell::removeStaleTemporaries(folder);
        }
    if (!f.ProgramFolder.empty()) {
        clearProgramWorkFolder("TMP", false);
        clearProgramWorkFolder("ZIP", false);
    }
}

void TellUntrustedFiles() {
    const std::vector<std::string> found = shell::untrustedFilesToTell();
    if (found.empty()) return;
    constexpr std::size_t kShown = 20;
    std::string text = "データフォルダや設定のフォルダに、このプログラムのファイルとして使えないものがあったため、使わずにそのままにしました。\n"
                       "他の利用者が置いたものでないか確かめてください。\n";
    for (std::size_t i = 0; i < found.size() && i < kShown; ++i) text += "\n" + found[i];
    if (found.size() > kShown) text += "\nほか " + std::to_string(found.size() - kShown) + " 件";
    forms::MsgBox(text, forms::vbExclamation);
}

}  // namespace KELMAR

namespace QvGlobal {

namespace {
constexpr std::size_t kBlock = 10000;

std::string pieceName(const std::string& folder, const std::string& base, int number) {
    char ext[16];
    std::snprintf(ext, sizeof ext, "%03d", number);
    return folder + base + "." + ext;
}

void recyclePiece(const std::string& path) {
    // lets go for its callers
    if (mdlFileOperaiotn::IsFile(path)) mdlFileOperaiotn::ShellDelete(path, mdlFileOperaiotn::kShellToTrash);
}
}  // namespace

int SplitFileToPieces(const std::string& source, std::string& folder, int& mode, double& pieceSize, int& pieceCount) {
    if (!FileExists(source)) return -1;
    if (!FolderExists(folder)) return -2;
    if (mode == 0) mode = 1;
    const double length = static_cast<double>(fs::file_size(source));
    if (mode == 2 && pieceSize == 0) return -3;
    if (mode == 2 && pieceSize > length) {
        pieceCount = 1;
        return -4;
    }
    if (mode == 1) pieceSize = length / 2;
    folder = AddPathSeparator(folder);
    std::string base = fs::path(source).filename().string();
    base = base.substr(0, base.find('.'));

    int number = 0;
    std::string why;
    const int in = shell::openToRead(source, &why);
    if (in < 0) throw std::runtime_error("ファイルを分割できません: " + (why.empty() ? source : why));
    struct Closed {
        int fd;
        ~Closed() { shell::closeReadFile(fd); }
    } closed{in};
    // Each piece appears whole or not at all.
    auto startPiece = [&](shell::SafeWriter& out) {
        // lets go: a piece of an earlier cut of the same name, beside the file being cut, to the trash
        recyclePiece(pieceName(folder, base, number));
        // lets go for its callers
        if (!out.open(pieceName(folder, base, number), shell::FileAccess::OwnerOnly)) throw std::runtime_error("ファイルを分割できません: " + out.errorText());
    };
    auto endPiece = [&](shell::SafeWriter& out) {
        if (!out.commit()) throw std::runtime_error("ファイルを分割できません: " + out.errorText());
    };
    shell::SafeWriter out;
    startPiece(out);
    std::vector<char> buf(kBlock);
    double written = 0;
    for (;;) {
        const ssize_t got = ::read(in, buf.data(), buf.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw std::runtime_error("ファイルを読めません: " + source);
        if (got == 0) break;
        if (written >= pieceSize) {
            endPiece(out);
            ++number;
            startPiece(out);
            written = 0;
        }
        out.write(buf.data(), static_cast<std::size_t>(got));
        written += static_cast<double>(got);
    }
    endPiece(out);
    pieceCount = number + 1;
    return 0;
}

bool JoinFilePieces(const std::string& destination, const std::string& firstPiece) {
    if (!FileExists(firstPiece)) return false;
    // Every piece in number order, not the first alone: a backup spread over several pieces
    // comes back whole.
    std::vector<std::string> pieces{firstPiece};
    const std::string ext = GetExtension(firstPiece);
    if (ext.size() >= 3 && std::all_of(ext.begin(), ext.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (ext.size() > 9) return false;  // not a piece number this program writes
        const std::string stem = firstPiece.substr(0, firstPiece.size() - ext.size());
        const int width = static_cast<int>(ext.size());
        for (long long n = text::leadingWholeNumber<long long>(ext).value_or(0) + 1; n < 1000000000LL; ++n) {
            char num[16];
            std::snprintf(num, sizeof num, "%0*lld", width, n);
            if (!FileExists(stem + num)) break;
            pieces.push_back(stem + num);
        }
    }
    std::uint64_t expected = 0;
    for (const auto& p : pieces) {
        std::error_code ec;
        const auto size = fs::file_size(p, ec);
        if (ec) return false;
        expected += size;
    }
    // Pieces and what they join into are backups: for their owner only.
    shell::SafeWriter out(destination, shell::FileAccess::OwnerOnly);  // lets go for its callers
    std::vector<char> buf(1 << 16);
    for (const auto& p : pieces) {
        const int in = shell::openToRead(p);
        if (in < 0) return false;
        bool good = true;
        for (;;) {
            const ssize_t got = ::read(in, buf.data(), buf.size());
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0 || !out.write(buf.data(), static_cast<std::size_t>(got))) {
                good = got == 0;
                break;
            }
        }
        shell::closeReadFile(in);
        if (!good) return false;
    }
    // A piece that changed while it was read must not pass for a whole file.
    if (out.bytesWritten() != expected) return false;
    return out.commit();
}

}  // namespace QvGlobal

namespace T_sisan {

namespace {

// The disk errors the copy names, as the error numbers of the file system: the text of each and
// whether the user may try again.
struct CopyErrorText {
    int vbNumber;
    const char* text;
};

CopyErrorText copyErrorText(int err) {
    switch (err) {
    case EIO: return {57, "デバイス I/O エラーです。\r\n・フロッピーが破損している可能性があります。\r\n・ドライブが破損している可能性があります。"};
    case EEXIST: return {58, "既に同名のファイルが存在しています。\r\n上書きしても良い場合は継続してください。"};
    case ENXIO:
    case ENODEV: return {68, "デバイスが準備されていません。"};
    case EACCES:
    case EPERM:
    case EROFS: return {70, "書き込みできません。\r\n書込禁止にしている可能性があります。"};
    case ENOMEDIUM: return {71, "ディスクが準備されていません。\r\nフロッピーが挿入されていない可能性があります。"};
    case EINVAL:
    case ENAMETOOLONG: return {75, "パス名が無効です。"};
    case ENOENT:
    case ENOTDIR: return {76, "パスが見つかりません。"};
    default: return {0, nullptr};
    }
}

}  // namespace

bool CopyFileChecked(const std::string& source, const std::string& target, bool askBeforeOverwrite) {
    return CopyFileAsked(source, target, askBeforeOverwrite) == CopyOutcome::Copied;
}

CopyOutcome CopyFileAsked(const std::string& source, const std::string& target, bool askBeforeOverwrite) {
    // A copy into this folder that a kill or a power cut ended left its temporary beside the target:
    // it goes now (only this user's, of processes of this machine that no longer run).
    if (const std::size_t slash = target.rfind('/'); slash != std::string::npos && slash > 0)
        shell::removeStaleTemporaries(target.substr(0, slash));
    for (;;) {
        // A copy onto a folder would land inside it under another name: the file asked for is
        // not written (nor asked for as a file of the same name).
        if (struct stat st {}; !target.empty() && ::stat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            forms::MsgBox("複写先[" + target + "]は同じ名前のフォルダのため、複写できません。", forms::vbCritical, "複写エラー");
            return CopyOutcome::Failed;
        }
        // A folder or a link to nothing under the source's name (others write the data folder too)
        // is no file to copy: said before anything is asked, the target left as it is.
        if (struct stat st {}; !source.empty() && QvGlobal::FileExists(source) &&
                               (::stat(source.c_str(), &st) != 0 || S_ISDIR(st.st_mode))) {
            const bool folder = ::stat(source.c_str(), &st) == 0;
            forms::MsgBox("複写元[" + source + "]は" + (folder ? "同じ名前のフォルダ" : "リンク先のないリンク") +
                              "のため、複写できません。",
                          forms::vbCritical, "複写エラー");
            return CopyOutcome::Failed;
        }
        if (askBeforeOverwrite && QvGlobal::FileExists(target)) {
            int answer = forms::MsgBox("既に同名のファイルが存在しています。\r\n上書きしても良いですか？",
                                       forms::vbYesNo | forms::vbQuestion, "複写確認");
            if (answer == forms::vbNo) {
                forms::MsgBox(" 処理は中断します。", forms::vbCritical, "複写中止");
                return CopyOutcome::Declined;
            }
        }
        if (source.empty() || target.empty()) return CopyOutcome::Failed;
        // The copy takes the target's name only when whole and read back, so a copy cut short (a
        // full or removed disk) never stays as the target, and a kill leaves nothing the next start
        // does not finish or undo.
        const int err = QvGlobal::FileExists(source) ? shell::replaceByCopy(source, target) : shell::kNoMatch;
        if (err == 0) return CopyOutcome::Copied;
        const CopyErrorText e = copyErrorText(err == shell::kNoMatch && QvGlobal::FileExists(source) ? ENOENT : err);
        if (!e.text) {
            const bool full = err == ENOSPC || err == EFBIG || err == EDQUOT;
            const std::string why = full ? "ディスクの空き容量不足" : "書き込みエラー（番号 " + std::to_string(err) + "）";
            forms::MsgBox(why + "が発生しました。", forms::vbCritical, "複写エラー");
            return CopyOutcome::Failed;
        }
        if (forms::MsgBox(std::string(e.text) + " 継続しますか？", forms::vbYesNo | forms::vbQuestion, "複写エラー") !=
            forms::vbYes) {
            forms::MsgBox(" 正常に複写できませんでした。", forms::vbCritical, "複写エラー");
            return CopyOutcome::Failed;
        }
    }
}

}  // namespace T_sisan
