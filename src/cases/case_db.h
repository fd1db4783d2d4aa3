// Opening a case database for one operation: through KELMAR::OpenDatabase (password, one repair
// retry), closed again on every path by the guard's destructor.
#pragma once

#include <optional>
#include <string>

#include "cases/case_state.h"

#include "platform/dao/database.h"

namespace cases {

class OpenCaseDatabase {
public:
    // Opens the file; when KELMAR::OpenDatabase has already shown why it could not, throws
    // forms::CancelledError so the caller stops without a second box.
    explicit OpenCaseDatabase(const std::string& path);
    ~OpenCaseDatabase();
    OpenCaseDatabase(const OpenCaseDatabase&) = delete;
    OpenCaseDatabase& operator=(const OpenCaseDatabase&) = delete;

    dao::Database& db() { return db_; }

private:
    dao::Database db_;
};

// Inside a catch block: a database error while reading or writing a case file, thrown again as a
// NumberedError whose text names the file ("事例データ「SO_S05.MDB」を読み込めません。" + the reason);
// a cancelled or already numbered error passes unchanged.
[[noreturn]] void rethrowCaseFileError(const std::string& path, const char* what);

// The overwrite question of a save whose caller asked for it (`ask` given) when the case exists:
// msg1 with "管理番号 <name> - <number>のﾃﾞｰﾀが既に存在します。上書きしても良いですか？", answered
// without asking while OverwriteAnswer is 2 ("すべて上書き"). Saved means go on; Skipped and Cancelled
// mean nothing may be written.
SaveResult confirmOverwrite(const CaseKey& key, bool exists, std::optional<int> ask);

}  // namespace cases
