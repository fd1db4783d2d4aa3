#include "store/master_databases.h"

#include "core/db/kelmar_db.h"
#include "platform/dao/errors.h"
#include "store/creator.h"
#include "store/layouts.h"

namespace KELMAR {

bool CreateMasterDatabase(int layout, int length, const std::string& path) {
    (void)length;
    store::DatabaseLayout db;
    if (!store::masterDatabase(layout, db)) return false;
    store::createDatabase(path, db);
    // The appraiser register holds the office's personal data: protected as a valuation file is.
    if (IsPersonalDataMaster(path)) ProtectPersonalDataMaster(path);
    return true;
}

bool CreatePrefectureMasterDatabase(int layout, int length, const std::string& path) {
    store::DatabaseLayout db;
    if (!store::prefectureMasterDatabase(layout, length, db)) return false;
    if (layout != 2 && (length < 1 || length > 255))
        throw dao::DaoError(3259, "フィールドのサイズが正しくありません。");
    store::createDatabase(path, db);
    // The prefectures' appraisers with their addresses and telephones: protected as a valuation file is.
    if (IsPersonalDataMaster(path)) ProtectPersonalDataMaster(path);
    return true;
}

void CreateSentenceDatabase(const std::string& path) { store::createDatabase(path, store::sentenceDatabase()); }

}  // namespace KELMAR
