#include "cases/case_db.h"

#include "core/db/kelmar_db.h"
#include "platform/forms/backend.h"

namespace cases {

OpenCaseDatabase::OpenCaseDatabase(const std::string& path) {
    if (!KELMAR::OpenDatabase(db_, path)) throw forms::CancelledError();
}

OpenCaseDatabase::~OpenCaseDatabase() { KELMAR::CloseDatabase(db_); }

}  // namespace cases
