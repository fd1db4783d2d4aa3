#include "core/db/backup_sets.h"

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/version.h"
#include "core/db/kelmar_db.h"
#include "core/db/save_failure.h"
#include "core/db/work_files.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/faults.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/digest.h"
#include "platform/shell/disk.h"
#include "platform/shell/files.h"
#include "platform/shell/found_file.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/trash.h"
#include "platform/text/cp932.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace core {

namespace {

constexpr const char* kDefaultBackupName = "Qv_KAN_MAP_Bk";
constexpr const char* kCancelled = "処理がｷｬﾝｾﾙされました。";

std::string backupPieceSuffix(int index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", index);
    return buf;
}

// The path as it is spelt on disk, whatever the letter case given.
std::string backupPathOnDisk(const std::string& path) { return shell::resolveCase(path); }

void copyBackupPiece(const std::string& from, const std::string& to) {
    const std::string src = backupPathOnDisk(from);
    if (!QvGlobal::FolderExists(mdlFileOperaiotn::GetFolderPart(to))) throw BackupStepError(71, "disk not ready");
    if (!shell::isFile(src)) throw BackupStepError(53, "バックアップファイルが見つかりません。\r\n[" + src + "]");
    // lets go: a piece copied into the restore's own folder, where it is joined
    if (mdlFileOperaiotn::ShellCopy(src, to, mdlFileOperaiotn::kShellNoConfirmation) != 0)
        throw BackupStepError(75, "バックアップファイルを複写できません。\r\n[" + src + "] → [" + to + "]");
}

std::string backupListText(const std::string& fileType, int diskCount, bool paddedVersion,
                           const std::vector<shell::FileDigest>& pieces = {}, const std::string& identity = {});
std::string newSetIdentity();

// The set a run of several disks writes: its pieces, what each holds, and the identity its list gives it.
struct SetOfDisks {
    std::vector<std::string> pieces;
    std::vector<shell::FileDigest> digests;
    std::string identity;
};

// Whether a file of the set's name on a disk is of the very set being written (a disk put in again,
// or the one drive given for every disk): its list carries the set's identity, a piece holds what
// that piece of the set holds.
bool ofTheSetBeingWritten(const std::string& file, const std::string& name, const SetOfDisks& set) {
    const std::string leaf = file.substr(file.rfind('/') + 1);
    if (leaf.size() != name.size() + 4) return false;
    const std::string ext = leaf.substr(name.size() + 1);
    if (std::equal(ext.begin(), ext.end(), "LST", [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; })) {
        const auto list = readBackupSetList(file);
        return list && !set.identity.empty() && list->identity == set.identity;
    }
    if (ext.find_first_not_of("0123456789") != std::string::npos) return false;
    const auto k = text::leadingWholeNumber<std::size_t>(ext);
    if (!k || *k >= set.digests.size()) return false;
    const auto d = shell::fileDigest(file);
    return d && d->size == set.digests[*k].size && d->hex == set.digests[*k].hex;
}

// One disk of a set of several: its piece (and on the first disk the list naming every piece of the
// set) replaces whatever of an older set the disk held, as a whole; what the disk holds of this set
// already stays.
void deliverDisk(const std::string& dst, const std::string& name, int index, SetOfDisks& set, const std::string& fileType) {
    const std::string& piece = set.pieces[static_cast<std::size_t>(index)];
    const std::string leaf = piece.substr(piece.rfind('/') + 1);
    shell::Replacement disk(dst);
    disk.tellAtStart("バックアップ（" + name + "）");
    if (!disk.copy(piece, leaf)) throw BackupStepError(75, "バックアップファイルを複写できません。\r\n[" + dst + leaf + "]\r\n" + disk.errorText());
    if (set.digests.empty()) {
        for (const std::string& p : set.pieces) {
            const auto d = shell::fileDigest(p);
            if (!d) throw BackupStepError(75, FailureCauseOfErrno(errno, p));
            set.digests.push_back(*d);
        }
        set.identity = newSetIdentity();
    }
    if (index == 0)
        disk.write(name + ".LST", shell::FileAccess::OwnerOnly)
            .write(backupListText(fileType, static_cast<int>(set.pieces.size()), false, set.digests, set.identity));
    for (const std::string& old : shell::expandPattern(dst + name + ".*")) {
        const std::string oldLeaf = old.substr(old.rfind('/') + 1);
        if (shell::isFile(old) && !disk.has(oldLeaf) && !ofTheSetBeingWritten(old, name, set)) disk.remove(oldLeaf);
    }
    if (!disk.commit())
        throw BackupStepError(75, "バックアップファイルを複写できません。\r\n[" + dst + leaf + "]\r\n" + disk.errorText());
}

std::uint64_t backupFreeSpace(const std::string& folder) { return shell::freeBytes(folder).value_or(0); }

}  // namespace

std::string BackupAppVersion(bool padded) {
    char buf[64];
    const core::ProgramVersion v = core::programVersion();
    if (padded) std::snprintf(buf, sizeof buf, "%04d.%04d.%04d", v.majorPart, v.minorPart, v.revision);
    else std::snprintf(buf, sizeof buf, "%d.%d.%d", v.majorPart, v.minorPart, v.revision);
    return buf;
}

namespace {

constexpr const char* kIdentityKey = "SetIdentity = ";

std::string pieceKey(int index) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "Piece%03d = ", index);
    return buf;
}

// A set's identity: 32 hexadecimal digits no other set shares.
std::string newSetIdentity() {
    std::random_device rd;
    shell::Digest d;
    const std::string seed = std::to_string(rd()) + "-" + std::to_string(rd()) + "-" + std::to_string(::getpid()) + "-" +
                             std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    d.add(seed);
    return d.hex().substr(0, 32);
}

std::string backupListText(const std::string& fileType, int diskCount, bool paddedVersion,
                           const std::vector<shell::FileDigest>& pieces, const std::string& identity) {
    std::string text = "AppTitle = " + forms::programTitle() + "\r\n";
    text += "AppVersion = " + BackupAppVersion(paddedVersion) + "\r\n";
    text += "FileType = " + fileType + "\r\n";
    text += "BackUpDiskCount = " + std::to_string(diskCount) + "\r\n";
    if (!pieces.empty()) {
        text += kIdentityKey + (identity.empty() ? newSetIdentity() : identity) + "\r\n";
        for (std::size_t i = 0; i < pieces.size(); ++i)
            text += pieceKey(static_cast<int>(i)) + std::to_string(pieces[i].size) + " " + pieces[i].hex + "\r\n";
    }
    return text::toCp932(text);
}

void writeListText(const std::string& path, const std::string& text) {
    std::string why;
    // Private as the pieces it describes are.
    // lets go for its callers
    if (!shell::writeFileSafely(path, text, &why, shell::FileAccess::OwnerOnly)) throw std::runtime_error(why);
}

}  // namespace

void writeBackupListFile(const std::string& path, const std::string& fileType, const std::vector<std::string>& pieces,
                         bool paddedVersion) {
    std::vector<shell::FileDigest> digests;
    for (const std::string& piece : pieces) {
        const auto d = shell::fileDigest(piece);
        if (!d) throw std::runtime_error(FailureCauseOfErrno(errno, piece));
        digests.push_back(*d);
    }
    // lets go for its callers
    writeListText(path, backupListText(fileType, static_cast<int>(pieces.size()), paddedVersion, digests));
}

void writeBackupListFile(const std::string& path, const std::string& fileType, int diskCount, bool paddedVersion) {
    const std::string stem = path.size() > 4 ? path.substr(0, path.size() - 4) : path;
    std::vector<std::string> pieces;
    for (int k = 0; k < diskCount; ++k) {
        const std::string piece = backupPathOnDisk(stem + "." + backupPieceSuffix(k));
        if (!shell::isFile(piece)) {
            writeListText(path, backupListText(fileType, diskCount, paddedVersion));  // lets go for its callers
            return;
        }
        pieces.push_back(piece);
    }
    writeBackupListFile(path, fileType, pieces, paddedVersion);  // lets go for its callers
}

std::optional<int> readBackupDiskCount(const std::string& path) {
    const auto list = readBackupSetList(path);
    if (!list) return std::nullopt;
    return list->pieces;
}

std::optional<BackupSetList> readBackupSetList(const std::string& path) {
    std::string bytes;
    if (!shell::readWholeFile(backupPathOnDisk(path), bytes, nullptr, 1024 * 1024)) return std::nullopt;
    std::istringstream in(bytes);
    std::string line;
    for (int i = 0; i < 4; ++i)
        if (!std::getline(in, line)) return std::nullopt;
    const auto eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    // The whole number at the start of the value, as the older programs read it.
    std::size_t i = eq + 1;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    long long n = 0;
    bool digits = false;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && n <= kMaxBackupPieces) {
        n = n * 10 + (line[i] - '0');
        digits = true;
        ++i;
    }
    if (!digits || n < 1 || n > kMaxBackupPieces) return std::nullopt;
    BackupSetList list;
    list.pieces = static_cast<int>(n);
    // The lines this program adds; anything else after the fourth line is not read.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(kIdentityKey, 0) == 0) {
            list.identity = line.substr(std::strlen(kIdentityKey));
            continue;
        }
        if (line.rfind(pieceKey(static_cast<int>(list.checks.size())), 0) != 0) continue;
        std::istringstream value(line.substr(pieceKey(0).size()));
        BackupPieceCheck check;
        std::string size;
        if (!(value >> size >> check.digest) || check.digest.size() != 64) continue;
        const auto bytesOf = text::leadingWholeNumber<std::uint64_t>(size);
        if (!bytesOf) continue;
        check.size = *bytesOf;
        list.checks.push_back(check);
    }
    if (list.identity.empty() || static_cast<int>(list.checks.size()) != list.pieces) list.checks.clear();
    return list;
}

std::string BackupPieceMismatch(const BackupSetList& list, int index, const std::string& path) {
    if (!list.vouches() || index < 0 || index >= list.pieces) return {};
    const auto d = shell::fileDigest(path);
    if (!d) return FailureCauseOfErrno(errno, path);
    const BackupPieceCheck& want = list.checks[static_cast<std::size_t>(index)];
    if (d->size == want.size && d->hex == want.digest) return {};
    return "バックアップファイルが、一覧ファイルに記録されたこのバックアップのものではありません（" +
           std::string(d->size != want.size ? "大きさ" : "内容") + "が違います）。\r\n[" + path + "]";
}

bool TakeSetItsListCannotVouchFor(const BackupSetList& list, const std::string& listPath) {
    if (list.vouches()) return true;
    return forms::MsgBox("一覧ファイル [" + listPath +
                             "] には、各バックアップファイルの大きさと内容の記録がありません（以前のプログラムで作成されたバックアップです）。\r\n"
                             "ファイルがすべて同じバックアップのものか確かめられません。\r\n\r\n"
                             "このまま復元しますか？",
                         forms::vbOKCancel | forms::vbQuestion) == forms::vbOK;
}

bool RunBackupStep(const std::function<void()>& step) {
    for (;;) {
        int number = 0;
        std::string cause;
        try {
            step();
            return true;
        } catch (const BackupStepError& e) {
            number = e.number();
            cause = e.what();
        } catch (const std::exception& e) {
            number = 75;
            cause = e.what();
        }
        forms::Beep();
        // The number alone tells the user nothing: what failed goes with it.
        std::string prompt = number == 71 || number == 52
                                 ? std::string("ディスクがセットされていません！")
                                 : "エラー番号" + std::to_string(number) + "が発生しました。" +
                                       (cause.empty() ? std::string() : "\r\n\r\nエラー内容：" + cause + "\r\n\r\n");
        prompt += " 継続しますか？";
        if (forms::MsgBox(prompt, forms::vbOKCancel | forms::vbQuestion, "オープンエラー") != forms::vbOK) return false;
    }
}

namespace {

// The entry at a set's name: its spelling on the disk, and why it is no file of the set ("" when it
// is one, or missing).
struct SetEntry {
    std::string path;
    bool present = false;
    std::string refusal;
};

SetEntry setEntry(const std::string& folder, const std::string& fileName, bool descriptor) {
    SetEntry e;
    e.path = backupPathOnDisk(QvGlobal::AddPathSeparator(folder) + fileName);
    struct stat st {};
    if (::lstat(e.path.c_str(), &st) != 0) return e;
    e.present = true;
    if (!S_ISREG(st.st_mode)) e.refusal = shell::typeRefusal(st.st_mode);
    else if (st.st_uid != ::geteuid()) e.refusal = shell::userNameOf(st.st_uid) + "のファイルです";
    else if (descriptor && !readBackupDiskCount(e.path)) e.refusal = "バックアップの一覧ファイルではありません";
    return e;
}

constexpr std::size_t kDeliveryBlock = 1u << 20;

SetDelivery endedBy(SetDelivery::End end, const std::string& message, int systemError = 0) {
    SetDelivery d;
    d.end = end;
    d.message = message;
    d.systemError = systemError;
    return d;
}

std::string keptAsItWas(const std::string& cause) { return cause + "\r\nバックアップ先のファイルは元のままです。"; }

}  // namespace

std::vector<std::string> BackupSetObstacles(const std::string& folder, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& [ext, descriptor] : {std::pair{".000", false}, std::pair{".LST", true}}) {
        const SetEntry e = setEntry(folder, name + ext, descriptor);
        if (!e.refusal.empty()) out.push_back(e.path + "（" + e.refusal + "）");
    }
    return out;
}

SetDelivery DeliverBackupSet(const std::string& piece, const std::string& folder, const std::string& name,
                             const DeliveryOptions& options) {
    using End = SetDelivery::End;
    const std::string dst = QvGlobal::AddPathSeparator(folder);
    if (!QvGlobal::FolderExists(dst))
        return endedBy(End::Failed, keptAsItWas("バックアップ先のフォルダがありません。\r\n[" + dst + "]"), ENOENT);
    const auto obstacles = BackupSetObstacles(dst, name);
    if (!obstacles.empty()) {
        std::string text = "バックアップ先に、このプログラムのバックアップではないものが同じ名前であるため、バックアップできません。";
        for (const auto& o : obstacles) text += "\r\n" + o;
        return endedBy(End::Blocked, text + "\r\nそのままにしました。名前を変えるか、別のバックアップ先を指定してください。");
    }
    auto keepGoing = [&] { return !options.keepGoing || options.keepGoing(); };
    const SetEntry oldPiece = setEntry(dst, name + ".000", false), oldList = setEntry(dst, name + ".LST", true);
    const std::string leaf = [](const std::string& path) { return path.substr(path.rfind('/') + 1); }(oldPiece.path);
    const std::string listLeaf = oldList.path.substr(oldList.path.rfind('/') + 1);

    std::error_code ec;
    const std::uint64_t total = fs::file_size(piece, ec);
    if (ec) return endedBy(End::Failed, keptAsItWas(FailureCauseOfErrno(ec.value(), piece)), ec.value());
    const int in = shell::openToRead(piece);
    if (in < 0) {
        const int err = errno;
        return endedBy(End::Failed, keptAsItWas(FailureCauseOfErrno(err, piece)), err);
    }
    struct Close {
        int fd;
        ~Close() { shell::closeReadFile(fd); }
    } closeIn{in};
    // The new set beside the old one, which it replaces whole.
    shell::Replacement set(dst);
    auto failed = [&](int err, const std::string& file) {
        if (err == 0) err = EIO;
        set.discard();
        // A full or read-only disk is said as such; anything else in the replacement's own words.
        return endedBy(End::Failed,
                       keptAsItWas(set.errorText().empty() || FailureKindOfErrno(err) != FailureKind::Other ? FailureCauseOfErrno(err, file)
                                                                                                              : set.errorText()),
                       err);
    };
    if (!set.ok()) return failed(set.error(), dst);
    // A start that finds it cut short by a kill finishes or undoes it, and says so.
    set.tellAtStart("バックアップ（" + name + "）");
    shell::SafeWriter& w = set.write(leaf, shell::FileAccess::OwnerOnly);
    if (!w.ok()) return failed(w.error(), dst + leaf);
    std::string block(kDeliveryBlock, '\0');
    std::uint64_t done = 0;
    for (;;) {
        if (!keepGoing()) {
            set.discard();
            return endedBy(End::Stopped, "");
        }
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0) {
            const int err = errno;
            set.discard();
            return endedBy(End::Failed, keptAsItWas(FailureCauseOfErrno(err, piece)), err);
        }
        if (n == 0) break;
        if (!w.write(block.data(), static_cast<std::size_t>(n))) return failed(w.error(), dst + leaf);
        done += static_cast<std::uint64_t>(n);
        if (options.progress) options.progress(done, total);
    }
    shell::SafeWriter& list = set.write(listLeaf, shell::FileAccess::OwnerOnly);
    if (!list.write(backupListText(options.fileType, 1, options.paddedVersion, {{done, w.digest()}})))
        return failed(list.error(), dst + listLeaf);
    // The old set's further pieces go with the same step.
    if (oldList.present)
        for (int k = 1; k < readBackupDiskCount(oldList.path).value_or(1); ++k) {
            const SetEntry e = setEntry(dst, name + "." + backupPieceSuffix(k), false);
            if (e.present && e.refusal.empty()) set.remove(e.path.substr(e.path.rfind('/') + 1));
        }
    if (!keepGoing()) {
        set.discard();
        return endedBy(End::Stopped, "");
    }
    if (!set.commit()) {
        const std::string file = set.failedFile().find('/') == std::string::npos ? dst + set.failedFile() : set.failedFile();
        return failed(set.error(), file);
    }
    return endedBy(End::Delivered, "");
}

}  // namespace core

namespace SO_TXT_COPY {

bool PackLzhBackup(const std::string& sourceFolder, const std::string& destinationFolder, const std::string& nameIn,
                   const core::BackupProgress& progress, const PackOptions& options) {
    const std::string name = nameIn.empty() ? core::kDefaultBackupName : nameIn;
    auto status = [&](const std::string& s) {
        if (progress.status) progress.status(s);
    };
    auto meter = [&](int v, int max) {
        if (progress.meter) progress.meter(v, max);
    };
    if (destinationFolder.empty()) {
        forms::MsgBox("『参照』ﾎﾞﾀﾝを押してﾊﾞｯｸｱｯﾌﾟ先を指定してください。", forms::vbExclamation);
        return false;
    }
    const std::string src = QvGlobal::AddPathSeparator(sourceFolder);
    const std::string dst = QvGlobal::AddPathSeparator(destinationFolder);
    auto missing = [&](const std::string& path) {
        forms::MsgBox("ﾊﾞｯｸｱｯﾌﾟ対象ﾌｧｲﾙが存在しません。\r\n画面を閉じてﾊﾞｯｸｱｯﾌﾟする行を選択しなおしてください。\r\n【Path】： " + path,
                      forms::vbExclamation);
    };
    if (sourceFolder.empty() || !QvGlobal::FolderExists(src)) {
        missing(src);
        return false;
    }
    // What an earlier run left in the work folder goes, never to the trash: copies of the user's
    // data, in a folder of the program's own.
    for (const std::string& left : shell::expandPattern(src + name + ".*"))
        if (shell::isFile(left)) ::unlink(left.c_str());  // lets go: the archive and pieces an earlier run left in the run's work folder

    status("ただ今、ファイルの最適化中・・・");
    {
        std::error_code ec;
        dao::releaseIdleConnections();
        for (const auto& de : fs::directory_iterator(src, ec)) {
            if (!de.is_regular_file(ec)) continue;
            try {
                KELMAR::RepairDatabaseFile(de.path().string());
            } catch (...) {
                // Files that are no database pass unchanged.
            }
        }
    }
    status("");

    const std::string archive = src + name + ".lzh";
    std::string output;
    // lets go: the archive packed in the run's work folder
    const int rc = archives::Unlha("a -n1 -d1 \"" + archive + "\" \"" + src + "*.*\"", output, 255);
    forms::setScreenPointer(forms::vbHourglass);
    struct NormalPointer {
        ~NormalPointer() { forms::setScreenPointer(forms::vbDefault); }
    } normal;
    if (rc != 0) {
        forms::setScreenPointer(forms::vbDefault);
        forms::MsgBox("バックアップに失敗しました。", forms::vbCritical);
        meter(0, 1);
        status("");
        return false;
    }
    if (!QvGlobal::FileExists(archive)) {
        missing(archive);
        return false;
    }
    if (options.beforeCopy) {
        forms::setScreenPointer(forms::vbDefault);
        if (!options.beforeCopy(dst)) return false;
        forms::setScreenPointer(forms::vbHourglass);
    }
    int count = 0;
    for (;;) {
        const std::uint64_t free = core::backupFreeSpace(dst);
        double pieceSize = static_cast<double>(free) * 0.9;
        int mode = 2;
        std::string folder = src;
        count = 0;
        // lets go: the pieces cut in the run's work folder, beside their archive
        int r = pieceSize > 0 ? QvGlobal::SplitFileToPieces(archive, folder, mode, pieceSize, count) : -3;
        if (r == -4) {
            // The one piece beside its archive in the run's own folder, never over a file there.
            if (shell::copyFilesSafely({{archive, src + name + ".000"}}, false).front() != 0) count = 0;
            else count = 1;
        }
        if (count > core::kMaxBackupPieces) count = 0;  // the piece names end at .999
        if (count > 0) break;
        const int answer = forms::MsgBox(
            "フロッピーディスクが認識できないか空き容量がありません。\r\nフロッピーディスクを交換して[OK]をクリックして下さい。\r\n"
            "処理を中断する場合は[ｷｬﾝｾﾙ]をクリックして下さい。",
            forms::vbOKCancel | forms::vbQuestion);
        if (answer != forms::vbOK) {
            forms::MsgBox(core::kCancelled, forms::vbExclamation);
            return false;
        }
    }
    meter(0, count);
    if (count == 1) {
        // One piece: written beside the set the destination holds, which it replaces once it
        // stands there whole (core::DeliverBackupSet).
        forms::DoEvents();
        status("1枚中 1 枚目を " + dst + " にｺﾋﾟｰしています．．．");
        const std::string piece = src + name + ".000";
        for (;;) {
            if (!core::RunBackupStep([&] {
                    if (!QvGlobal::FolderExists(dst)) throw core::BackupStepError(71, "");
                }))
                return false;
            std::error_code ec;
            if (core::backupFreeSpace(dst) >= fs::file_size(piece, ec)) break;
            const int answer = forms::MsgBox(dst + "ドライブの空き容量が足りません。\r\n別のディスクを挿入して[OK]ボタンをクリックして下さい。",
                                             forms::vbOKCancel | forms::vbExclamation);
            if (answer != forms::vbOK) return false;
        }
        core::DeliveryOptions delivery;
        delivery.fileType = options.fileType;
        delivery.keepGoing = options.keepGoing;
        const core::SetDelivery d = core::DeliverBackupSet(piece, dst, name, delivery);
        status("");
        if (d.end == core::SetDelivery::End::Stopped) {
            forms::setScreenPointer(forms::vbDefault);
            forms::MsgBox("処理を中止しました。\r\n複写先のファイルは元のままです。", forms::vbExclamation);
            meter(0, 1);
            return false;
        }
        if (!d.delivered()) {
            forms::setScreenPointer(forms::vbDefault);
            forms::MsgBox(d.end == core::SetDelivery::End::Blocked ? d.message : "バックアップに失敗しました。\r\n" + d.message,
                          d.end == core::SetDelivery::End::Blocked ? forms::vbExclamation : forms::vbCritical);
            meter(0, 1);
            return false;
        }
        meter(1, 1);
        return true;
    }
    core::SetOfDisks set;
    for (int k = 0; k < count; ++k) set.pieces.push_back(src + name + "." + core::backupPieceSuffix(k));
    for (int i = 1; i <= count; ++i) {
        if (i > 1) {
            const int answer = forms::MsgBox(dst + "に\r\n\r\n" + std::to_string(i) +
                                                 "枚目\r\n\r\nのディスクをセットして[OK]をクリックして下さい。\r\n"
                                                 "処理を中断する場合は[ｷｬﾝｾﾙ]をクリックして下さい。",
                                             forms::vbOKCancel | forms::vbQuestion);
            if (answer != forms::vbOK) {
                forms::MsgBox(core::kCancelled, forms::vbExclamation);
                return false;
            }
        }
        forms::DoEvents();
        if (options.keepGoing && !options.keepGoing()) {
            forms::MsgBox(i == 1 ? std::string("処理を中止しました。\r\n複写先のファイルは元のままです。")
                                 : "処理を中止しました。\r\n" + std::to_string(i - 1) + "枚目までのディスクには書き込みました。",
                          forms::vbExclamation);
            return false;
        }
        status(std::to_string(count) + "枚中 " + std::to_string(i) + " 枚目を " + dst + " にｺﾋﾟｰしています．．．");
        const std::string piece = src + name + "." + core::backupPieceSuffix(i - 1);
        for (;;) {
            // The disk's old files of the set stay until its new piece stands beside them.
            std::error_code ec;
            const auto need = fs::file_size(piece, ec);
            if (core::backupFreeSpace(dst) >= need) break;
            const int answer = forms::MsgBox(dst + "ドライブの空き容量が足りません。\r\n別のディスクを挿入して[OK]ボタンをクリックして下さい。",
                                             forms::vbOKCancel | forms::vbExclamation);
            if (answer != forms::vbOK) return false;
        }
        if (!core::RunBackupStep([&] {
                if (!QvGlobal::FolderExists(dst)) throw core::BackupStepError(71, "disk not ready");
                core::deliverDisk(dst, name, i - 1, set, options.fileType);
            }))
            return false;
        meter(i, count);
    }
    status("");
    return true;
}

}  // namespace SO_TXT_COPY

namespace Sou_jirei {

namespace {

// An archive that does not extract is said so (the callers would find no files and not know why).
bool lzhExtracted(int result) {
    if (result == 0) return true;
    forms::MsgBox(result == archives::kLhaNoFiles ? "バックアップファイルに復元するファイルがありません。"
                                                  : "バックアップファイルを展開できません。ファイルが壊れているか、すべてのディスクがそろっていません。",
                  forms::vbExclamation);
    return false;
}

}  // namespace

bool ExtractLzhBackup(const std::string& sourceFolder, const std::string& targetFolder, const std::string& nameIn,
                      bool report) {
    std::string name = nameIn.empty() ? core::kDefaultBackupName : nameIn;
    if (sourceFolder.empty()) {
        if (report) forms::MsgBox("『参照』ﾎﾞﾀﾝを押して復元元を指定してください。", forms::vbExclamation);
        return false;
    }
    const std::string src = QvGlobal::AddPathSeparator(sourceFolder);
    const std::string dst = QvGlobal::AddPathSeparator(targetFolder);
    if (!QvGlobal::FolderExists(src)) {
        if (report) forms::MsgBox("指定先にはファイルが存在しません。『参照』ﾎﾞﾀﾝを押して復元元を指定してください。", forms::vbExclamation);
        return false;
    }
    const std::string noBackup = src + "にはバックアップファイルは存在しないか、１枚目のディスクではありません！";
    std::string descriptor = core::backupPathOnDisk(src + name + ".LST");
    if (!shell::isFile(descriptor)) {
        name = core::kDefaultBackupName;
        descriptor = core::backupPathOnDisk(src + name + ".LST");
    }
    if (!shell::isFile(descriptor)) {
        if (report) forms::MsgBox(noBackup, forms::vbExclamation);
        return false;
    }
    const auto list = core::readBackupSetList(descriptor);
    if (!list) {
        if (report) forms::MsgBox(noBackup, forms::vbExclamation);
        return false;
    }
    const std::optional<int> count = list->pieces;
    if (!core::TakeSetItsListCannotVouchFor(*list, descriptor)) return false;

    std::string target = dst;
    if (!QvGlobal::FolderExists(target)) QvGlobal::CreateFolderPath(target);
    // The target's previous content is kept in "restbak" before the target is emptied.
    // (An empty target keeps nothing: no empty "restbak" is left in the program folder.)
    const std::string keep = QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "restbak";
    // The earlier safety copies stay until the new ones stand whole (an empty target keeps none of
    // them); the target is emptied only then.
    std::vector<std::string> files;
    std::error_code ec;
    if (QvGlobal::FolderHoldsData(dst))
        for (const auto& e : fs::directory_iterator(dst, ec))
            if (std::error_code fec; e.is_regular_file(fec)) files.push_back(e.path().string());
    if (!files.empty() || QvGlobal::FolderExists(keep)) {
        if (!QvGlobal::FolderExists(keep)) QvGlobal::CreateFolderPath(keep);
        if (std::string why; !KELMAR::ReplaceSafetyCopies(files, keep, &why)) {
            if (report) forms::MsgBox("復元先のファイルの控えを作れません。\r\n" + why, forms::vbExclamation);
            return false;
        }
    }
    if (QvGlobal::FolderHoldsData(dst)) {
        // lets go: the program's work folder (TMP) the restore unpacks into, once its files are kept in restbak
        mdlFileOperaiotn::ShellDelete(dst + "*.*", mdlFileOperaiotn::kShellToTrash);
    } else {
        // lets go: the restore's safety folder, only when it is empty
        if (fs::is_directory(keep, ec) && fs::is_empty(keep, ec)) fs::remove(keep, ec);
    }

    std::string output;
    // A set of one piece is extracted where it lies: a copy first would only read it twice.
    if (*count == 1) {
        std::string piece;
        if (!core::RunBackupStep([&] {
                piece = core::backupPathOnDisk(src + name + ".000");
                if (!shell::isFile(piece)) throw core::BackupStepError(53, "バックアップファイルが見つかりません。\r\n[" + piece + "]");
                if (const std::string why = core::BackupPieceMismatch(*list, 0, piece); !why.empty()) throw core::BackupStepError(75, why);
            }))
            return false;
        // lets go: unpacked into the program's work folder (TMP)
        return lzhExtracted(archives::Unlha("e -+ -n1 -a1 -x0 -c1 -f0 -jp1 -jyo1 \"" + piece + "\" \"" + dst + "\" *.*", output, 2048));
    }
    // The pieces and the archive they join into are collected in a folder of the run's own inside
    // the target: only what the archive holds reaches the target, and a run that dies leaves only
    // a temporary that the next start removes.
    std::unique_ptr<shell::TemporaryFolder> run;
    if (!core::RunBackupStep([&] {
            run = std::make_unique<shell::TemporaryFolder>(dst, "restore");
            if (!run->ok()) throw core::BackupStepError(75, "作業フォルダを作成できません。\r\n[" + dst + "]");
        }))
        return false;
    for (int k = 1; k <= *count; ++k) {
        const int answer = forms::MsgBox(src + "に " + std::to_string(k) + "枚目のディスクをセットして[OK]をクリックして下さい。",
                                         forms::vbOKCancel | forms::vbInformation);
        if (answer != forms::vbOK) return false;
        const std::string piece = name + "." + core::backupPieceSuffix(k - 1);
        if (!core::RunBackupStep([&] {
                core::copyBackupPiece(src + piece, run->file(piece));
                const std::string why = core::BackupPieceMismatch(*list, k - 1, core::backupPathOnDisk(src + piece));
                if (!why.empty()) throw core::BackupStepError(75, why);
            }))
            return false;
    }

    const std::string archive = run->file(name + ".lzh");
    bool joined = false;
    if (!core::RunBackupStep([&] {
            // lets go: the archive joined in the restore's own folder
            if (!QvGlobal::JoinFilePieces(archive, run->file(name + ".000"))) throw core::BackupStepError(75, "バックアップファイルをつなげられません。\r\n[" + archive + "]");
            joined = true;
        }))
        return false;
    // lets go: unpacked into the program's work folder (TMP)
    return joined && lzhExtracted(archives::Unlha("e -+ -n1 -a1 -x0 -c1 -f0 -jp1 -jyo1 \"" + archive + "\" \"" + dst + "\" *.*", output, 2048));
}

}  // namespace Sou_jirei
