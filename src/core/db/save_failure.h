// Why a write did not land, said the same way everywhere: a full disk (a quota or a file-size limit
// counts as full), a file that may not be written, a file another program holds, else the error's
// own text. Savers pass every failure up; a run stops at the first one, names the case and the
// cause, and says how many cases it stored.
//
//   try { ... save ... } catch (const std::exception& e) {
//       if (core::IsValueRefusal(e)) ...the value is passed over, the case goes on...
//       else throw core::SaveError("港区－3", core::FailureCause(e));
//   }
//   ... the run: forms::MsgBox(core::StoppedRunText(error, stored, "事例"), forms::vbCritical);
#pragma once

#include <exception>
#include <stdexcept>
#include <string>

namespace core {

enum class FailureKind { DiskFull, ReadOnly, InUse, Other };

// What kind of failure an error of the database layer, a file operation or a work set is.
FailureKind FailureKindOf(const std::exception& e);
// The same for a system error number (errno) of a file operation.
FailureKind FailureKindOfErrno(int err);

// The cause in the user's words, the file on a line of its own when the error names one.
std::string FailureCause(const std::exception& e);
std::string FailureCauseOfErrno(int err, const std::string& file = {});

// What stands in the way of an error the user can put right, and what to do, in the user's words:
// a file protected with another database password (how to set the office's), a folder standing
// where the file belongs, a file, folder or disk that may not be written, a damaged or emptied file
// or one without the table read from it (what restores it). Empty for any other error (a fault
// of the program): its own box says it. The error boxes reach this
// through forms::toldOtherwise, so every route says these causes the same way.
std::string CauseInWords(const std::exception& e);
// A folder standing where a file of ours belongs, said with what the user can do.
std::string FolderInFilesPlaceText(const std::string& path);

// Why an archive would not unpack: a full disk or a work folder that may not be written as above,
// else "書庫が壊れているか、パスワードが違います。" with the archive layer's own words.
std::string UnpackFailureCause(const std::exception& e);

// A value the store refused for its own sake (a text longer than its field, a number the field
// cannot hold, a text where a number belongs): the other values of the case can still be stored.
bool IsValueRefusal(const std::exception& e);

// A case (or land, table, record) that could not be stored; `item` names it as the user knows it.
class SaveError : public std::runtime_error {
public:
    SaveError(std::string item, std::string cause);
    const std::string& item() const noexcept { return item_; }
    const std::string& cause() const noexcept { return cause_; }

private:
    std::string item_;
    std::string cause_;
};

// A run stopped by a failure: "「item」を保存できませんでした。" with the cause, then how many it stored
// ("2件の事例を保存しました。"); `what` names the things stored ("事例", "標準地", "表").
std::string StoppedRunText(const SaveError& error, int stored, const std::string& what);

}  // namespace core
