#include "cases/case_db.h"

#include "core/base/file_ops.h"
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

}  // namespace cases
