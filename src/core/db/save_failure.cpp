#include "core/db/save_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/base/context.h"
#include "core/db/file_work.h"
#include "core/db/kelmar_db.h"
#include "platform/archive/archive.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/shell/read_file.h"
#include "platform/text/whole_number.h"

namespace core {

namespace {

FailureKind kindOfNumber(int number) {
    switch (number) {
    case dao::err::DiskFull: return FailureKind::DiskFull;
    case dao::err::ReadOnly: return FailureKind::ReadOnly;
    case dao::err::Locked:
    case dao::err::FileInUse: return FailureKind::InUse;
    default: return FailureKind::Other;
    }
}

const char* leadOf(FailureKind kind) {
    switch (kind) {
    case FailureKind::DiskFull: return "ディスクの空き容量が不足しています。";
    case FailureKind::ReadOnly: return "ファイルが読み取り専用か、書き込みが禁止されています。";
    case FailureKind::InUse: return "ファイルを他のプログラムが使用しています。";
    default: return "";
    }
}

std::string withFile(const std::string& lead, const std::string& file) {
    return file.empty() ? lead : lead + "\r\n[" + file + "]";
}

// The error's number (the database layer's, or the one a box was given) and the file it is
// about: the one the database layer names, else the one its text ends with (" [path]", or the
// quoted name of the layer's texts), as the boxes receive it.
struct ErrorAbout {
    int number = 0;
    std::string file;
};

std::string fileInText(const std::string& text) {
    if (!text.empty() && text.back() == ']') {
        const std::size_t open = text.rfind(" [");
        if (open != std::string::npos) return text.substr(open + 2, text.size() - open - 3);
    }
    const std::size_t close = text.rfind("' ");
    const std::size_t open = close == std::string::npos ? std::string::npos : text.rfind(" '", close);
    if (open != std::string::npos && close > open + 2) return text.substr(open + 2, close - open - 2);
    return {};
}

ErrorAbout aboutOf(const std::exception& e) {
    ErrorAbout a;
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e)) {
        a.number = d->number();
        a.file = d->item().empty() ? fileInText(d->description()) : d->item();
    } else {
        if (const auto* n = dynamic_cast<const forms::NumberedError*>(&e)) a.number = n->number();
        // A database error passed on as text keeps its number at the front ("3027 データベース…"),
        // as the boxes that take a number and a description are given it.
        const std::string text = e.what();
        if ((a.number == 0 || a.number == 5) && text.size() > 5 && text[4] == ' ' &&
            std::all_of(text.begin(), text.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
            a.number = text::leadingWholeNumber<int>(text.substr(0, 4)).value_or(0);
        a.file = fileInText(text);
    }
    if (a.file.find('/') == std::string::npos) a.file.clear();  // a field's or a table's name
    return a;
}

std::string parentOf(const std::string& file) {
    const std::size_t slash = file.find_last_of('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : file.substr(0, slash);
}

// Not to be written by this user: no permission, or no write bit at all (a file or folder marked
// read-only, which even an administrator's program should leave so).
bool notWritable(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return ::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

bool onReadOnlyDisk(const std::string& path) {
    struct statvfs vfs {};
    return ::statvfs(path.c_str(), &vfs) == 0 && (vfs.f_flag & ST_RDONLY) != 0;
}

std::string readOnlyInWords(const std::string& file) {
    std::error_code ec;
    if (file.empty())
        return "データベースが読み取り専用のため、書き込めません。\r\n"
               "ファイルとそのフォルダに書き込みの許可があるかを確かめてから、もう一度行ってください。";
    const bool exists = std::filesystem::exists(file, ec);
    const std::string folder = parentOf(file);
    if (onReadOnlyDisk(exists ? file : folder))
        return "「" + file + "」は書き込みのできないディスク（読み取り専用の場所）にあるため、書き込めません。\r\n"
               "書き込みのできる場所へ移すか、ディスクを書き込みのできる状態にしてから、もう一度行ってください。";
    if (exists && notWritable(file))
        return "「" + file + "」は読み取り専用のため、書き込めません。\r\n"
               "ファイルに書き込みの許可を与えてから（ファイルのプロパティで。ほかの利用者のファイルであれば、"
               "その利用者か管理者に頼んで）、もう一度行ってください。";
    if (notWritable(folder))
        return "「" + file + "」のあるフォルダ「" + folder + "」に書き込みの許可がないため、書き込めません。\r\n"
               "フォルダに書き込みの許可を与えてから（ほかの利用者のフォルダであれば、その利用者か管理者に頼んで）、"
               "もう一度行ってください。";
    return "「" + file + "」は読み取り専用のため、書き込めません。\r\n"
           "ファイルとそのフォルダに書き込みの許可があるかを確かめてから、もう一度行ってください。";
}

// The folder `file` lies in is `folder` or one below it.
bool inFolder(const std::string& file, const std::string& folder) {
    if (folder.empty()) return false;
    const std::string f = std::filesystem::path(folder).lexically_normal().generic_string();
    const std::string p = std::filesystem::path(file).lexically_normal().generic_string();
    auto lower = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    const std::string lf = lower(f.back() == '/' ? f : f + "/"), lp = lower(p);
    return lp.compare(0, lf.size(), lf) == 0;
}

// What the user does to have a damaged or emptied file back, by where it lies: the backup of its
// master folder or valuation file restored, the file list made anew by 再構築.
std::string mendOfDamaged(const std::string& file) {
    const Folders& f = folders();
    const std::string again = "から、もう一度行ってください。";
    auto restore = [&](const std::string& what, const std::string& menu, const std::string& command) {
        return what + "のバックアップがあれば、ファイル選択の ﾒﾝﾃﾅﾝｽ(M) →「" + menu + "」→「" + command + "」で戻して" + again;
    };
    const std::string name = std::filesystem::path(file).filename().string();
    auto upper = [](std::string t) {
        for (char& c : t) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return t;
    };
    if (upper(name) == "SO_FILE.MDB" && inFolder(file, f.ValuationRootFolder) &&
        !inFolder(std::filesystem::path(file).parent_path().string(), f.ValuationRootFolder))
        return "ファイル選択の一覧は、ファイル選択の ﾒﾝﾃﾅﾝｽ(M) →「再構築」で各評価ファイルから作り直せます。作り直して" + again;
    if (inFolder(file, openFile().BaseDataFolder)) return restore("基本マスタ", "基本マスタ", "基本マスタ復元...");
    if (inFolder(file, f.CaseMasterFolder)) return restore("事例マスタ", "事例マスタ", "事例マスタ復元...");
    if (inFolder(file, f.UnifiedCodeFolder)) return restore("国土交通省統一コード", "国土交通省統一コード", "国土交通省統一コード復元...");
    if (inFolder(file, f.SentenceMasterFolder)) return restore("文章マスタ", "文章マスタ", "文章マスタ復元...");
    if (inFolder(file, f.MasterFolder)) return restore("マスタ", "マスタ", "マスタ復元...");
    if (inFolder(file, f.ValuationRootFolder))
        return "この評価ファイルのバックアップがあれば、ファイル選択の ﾌｧｲﾙ(F) →「復元...」で戻して" + again;
    return "このファイルのバックアップがあれば、それを戻して" + again;
}

bool readable(const std::string& path) { return ::faccessat(AT_FDCWD, path.c_str(), R_OK, AT_EACCESS) == 0; }

// A database the engine refused as no database of its format, or as damaged: a file of the older
// program's format (to be converted, not mended) is none of them.
bool refusedAsDamaged(const ErrorAbout& a) {
    switch (a.number) {
    case dao::err::CannotOpen: return true;
    case dao::err::UnrecognizedFormat: {
        const std::string head = shell::readFileHead(a.file, 20);
        return head.size() < 19 || (head.compare(4, 15, "Standard Jet DB") != 0 && head.compare(4, 15, "Standard ACE DB") != 0);
    }
    // Refused under the key without the look of another key's work: bytes of no database.
    case dao::err::InvalidPassword: return !dao::looksEncrypted(a.file);
    default: return false;
    }
}

}  // namespace

std::string FolderInFilesPlaceText(const std::string& path) {
    return "「" + path + "」の場所に、ファイルではなくフォルダがあります。\r\n"
           "このフォルダを別の場所へ移すか名前を変えてから、もう一度行ってください。";
}

std::string CauseInWords(const std::exception& e) {
    const ErrorAbout a = aboutOf(e);
    // A shared folder reached where its locks do not reach another member: what to do is said
    // in the refusal itself (how to reach the folder), never as an error to report.
    if (a.number == dao::err::Locked) {
        const auto* d = dynamic_cast<const dao::DaoError*>(&e);
        std::string said = d ? d->description() : std::string(e.what());
        if (!d && said.size() > 5 && said.compare(0, 5, "3218 ") == 0) said.erase(0, 5);
        if (said.find("ロックが、このプログラムまで届いていません") != std::string::npos) return said;
    }
    std::error_code ec;
    if (!a.file.empty()) {
        switch (a.number) {
        case dao::err::DatabaseExists:
        case dao::err::FileNotFound:
        case dao::err::CannotOpen:
        case dao::err::UnrecognizedFormat:
        case dao::err::InvalidPath:
        case dao::err::InvalidPassword:
        case dao::err::DiskError:
        case dao::err::ReadOnly:
        case dao::err::FileInUse:
        case 3051:
            if (std::filesystem::is_directory(a.file, ec))
                return FolderInFilesPlaceText(a.file);
            break;
        default: break;
        }
        struct stat st {};
        const bool file = ::stat(a.file.c_str(), &st) == 0 && S_ISREG(st.st_mode);
        if (file && a.number != dao::err::ReadOnly && a.number != dao::err::DiskFull && !readable(a.file))
            return "「" + a.file + "」を読む許可がないため、読み込めません。\r\n"
                   "ファイルに読み取りの許可を与えてから（ほかの利用者のファイルであれば、その利用者か管理者に頼んで）、"
                   "もう一度行ってください。";
        if (a.number == dao::err::InvalidPassword && file && dao::looksEncrypted(a.file)) return KELMAR::OtherPasswordText(a.file);
        if (file && st.st_size == 0 && (refusedAsDamaged(a) || a.number == 3051))
            return "「" + a.file + "」は中身のない空のファイルになっているため、読み込めません。\r\n" + mendOfDamaged(a.file);
        if (file && refusedAsDamaged(a))
            return "「" + a.file + "」は壊れているため、読み込めません。\r\n" + mendOfDamaged(a.file);
        // A sound database without the table read from it: another file under its name.
        if (file && a.number == dao::err::TableNotFound)
            return "「" + a.file + "」には読み込む表がないため、読み込めません（別のファイルが置かれているか、古い版のファイルです）。\r\n" +
                   mendOfDamaged(a.file);
    }
    if (a.number == dao::err::ReadOnly) return readOnlyInWords(a.file);
    return {};
}

FailureKind FailureKindOfErrno(int err) {
    switch (err) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return FailureKind::DiskFull;
    case EROFS:
    case EACCES:
    case EPERM: return FailureKind::ReadOnly;
    case EBUSY:
    case ETXTBSY:
    case EAGAIN: return FailureKind::InUse;
    default: return FailureKind::Other;
    }
}

FailureKind FailureKindOf(const std::exception& e) {
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e)) return kindOfNumber(d->number());
    if (const auto* n = dynamic_cast<const forms::NumberedError*>(&e)) return kindOfNumber(n->number());
    if (const auto* a = dynamic_cast<const archives::ArchiveError*>(&e)) return FailureKindOfErrno(a->systemError());
    if (const auto* w = dynamic_cast<const FileWorkError*>(&e)) return FailureKindOfErrno(w->systemError());
    if (const auto* s = dynamic_cast<const std::system_error*>(&e))
        if (s->code().category() == std::generic_category() || s->code().category() == std::system_category())
            return FailureKindOfErrno(s->code().value());
    return FailureKind::Other;
}

std::string FailureCauseOfErrno(int err, const std::string& file) {
    const FailureKind kind = FailureKindOfErrno(err);
    if (kind != FailureKind::Other) return withFile(leadOf(kind), file);
    return withFile("ファイルの読み書きでエラーが発生しました（" + std::error_code(err, std::generic_category()).message() + "）。", file);
}

std::string FailureCause(const std::exception& e) {
    if (const auto* s = dynamic_cast<const SaveError*>(&e)) return s->cause();
    const FailureKind kind = FailureKindOf(e);
    std::string file;
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e)) {
        // A commit refused by a guard says why in its own words (the program holding the folder).
        if (d->number() == dao::err::Locked && d->description() != dao::errorText(dao::err::Locked, d->item()))
            return d->description();
        if (kind == FailureKind::Other) return d->description();
        file = d->item();
    } else if (const auto* w = dynamic_cast<const FileWorkError*>(&e)) {
        // Its own text names the file and what it was doing.
        return kind == FailureKind::Other ? std::string(w->what()) : std::string(leadOf(kind)) + "\r\n" + w->what();
    }
    if (kind == FailureKind::Other) return e.what();
    return withFile(leadOf(kind), file);
}

std::string UnpackFailureCause(const std::exception& e) {
    if (FailureKindOf(e) != FailureKind::Other) return FailureCause(e);
    return std::string("書庫が壊れているか、パスワードが違います。\r\n") + e.what();
}

bool IsValueRefusal(const std::exception& e) {
    int number = 0;
    if (const auto* d = dynamic_cast<const dao::DaoError*>(&e)) number = d->number();
    else if (const auto* n = dynamic_cast<const forms::NumberedError*>(&e)) number = n->number();
    switch (number) {
    case dao::err::FieldTooSmall:
    case dao::err::NumericOverflow:
    case dao::err::ConversionError:
    case dao::err::TypeMismatch:
    case dao::err::ZeroLengthString: return true;
    default: return false;
    }
}

SaveError::SaveError(std::string item, std::string cause)
    : std::runtime_error("「" + item + "」を保存できませんでした。\r\n" + cause), item_(std::move(item)), cause_(std::move(cause)) {}

std::string StoppedRunText(const SaveError& error, int stored, const std::string& what) {
    return std::string(error.what()) + "\r\n\r\n処理を中止しました。" + std::to_string(stored) + "件の" + what + "を保存しました。";
}

}  // namespace core
