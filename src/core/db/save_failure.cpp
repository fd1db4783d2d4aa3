#include "core/db/save_failure.h"

#include <cerrno>
#include <system_error>

#include "core/db/file_work.h"
#include "platform/archive/archive.h"
#include "platform/dao/errors.h"
#include "platform/forms/backend.h"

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

}  // namespace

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
