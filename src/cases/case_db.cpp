#include "cases/case_db.h"

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/frm_msg.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/errors.h"
#include "platform/forms/backend.h"

namespace cases {

OpenCaseDatabase::OpenCaseDatabase(const std::string& path) {
    if (!KELMAR::OpenDatabase(db_, path)) throw forms::CancelledError();
}

OpenCaseDatabase::~OpenCaseDatabase() { KELMAR::CloseDatabase(db_); }

void rethrowCaseFileError(const std::string& path, const char* what) {
    const std::string file = mdlFileOperaiotn::GetFileNamePart(path);
    try {
        throw;
    } catch (const forms::CancelledError&) {
        throw;
    } catch (const forms::NumberedError&) {
        throw;
    } catch (const dao::DaoError& e) {
        throw forms::NumberedError(e.number(), "事例データ「" + file + "」" + what + e.description());
    }
}

SaveResult confirmOverwrite(const CaseKey& key, bool exists, std::optional<int> ask) {
    auto& session = core::session();
    if (!exists || !ask || session.OverwriteChoice == 2) return SaveResult::Saved;
    dao::commitWriteBatch();  // a run's held saves are not kept from other programs while the user decides
    session.OverwritePromptText = "管理番号 " + key.name + " - " + dao::Variant(key.number).toText() +
                                  "のﾃﾞｰﾀが既に存在します。上書きしても良いですか？";
    msg1 question;
    question.Show(true);
    if (session.OverwriteChoice == 1) return SaveResult::Skipped;
    if (session.OverwriteChoice == 3) return SaveResult::Cancelled;
    return SaveResult::Saved;
}

}  // namespace cases
