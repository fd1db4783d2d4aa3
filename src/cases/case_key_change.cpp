#include "cases/case_key_change.h"

#include <memory>

#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "store/transaction.h"

namespace Sou_jirei {

namespace {

// The tables of a key-value case database that hold rows keyed by 管理名 and 管理番号.
const char* const kKeyedTables[] = {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル",
                                    "SS文字テーブル"};

std::string keyChangeAllocationFile(const std::string& kind) {
    if (kind == cases::kKindT01) return GetYearDataPath() + "/SO_T01_DENTAKU.MDB";
    if (kind == cases::kKindT02) return GetYearDataPath() + "/SO_T02_DENTAKU.MDB";
    if (kind == cases::kKindT03) return GetYearDataPath() + "/SO_T03_DENTAKU.MDB";
    return {};
}

struct SideChange {
    std::unique_ptr<cases::OpenCaseDatabase> open;
    std::unique_ptr<store::Transaction> transaction;
    explicit SideChange(const std::string& path)
        : open(std::make_unique<cases::OpenCaseDatabase>(path)),
          transaction(std::make_unique<store::Transaction>(open->db())) {}
};

}  // namespace

cases::KeyChange ChangeCaseKey(const std::string& kind, const std::string& databasePath, const cases::CaseKey& from,
                               const cases::CaseKey& to) {
    if (to.isNoKey() || from.isNoKey() || (from.name == to.name && from.number == to.number)) return cases::KeyChange::Same;
    cases::OpenCaseDatabase caseDb(databasePath);
    dao::Database& db = caseDb.db();
    auto taken = db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = ?1 AND 管理番号 = ?2", {to.name, to.number});
    if (taken[0].toLong() > 0) return cases::KeyChange::Taken;

    store::Transaction caseTx(db);
    for (const char* t : kKeyedTables)
        if (db.hasTable(t))
            db.execute(std::string("UPDATE ") + t + " SET 管理名 = ?1, 管理番号 = ?2 WHERE 管理名 = ?3 AND 管理番号 = ?4",
                       {to.name, to.number, from.name, from.number});

    // The drawings and the allocation sheet follow the case; opened before anything is committed.
    std::unique_ptr<SideChange> drawings;
    const std::string mapPath = GetYearDataPath() + "/SO_MAP.MDB";
    if (QvGlobal::FileExists(mapPath)) {
        drawings = std::make_unique<SideChange>(mapPath);
        if (drawings->open->db().hasTable("図形１"))
            drawings->open->db().execute(
                "UPDATE 図形１ SET 管理番号 = ?1, 管理番号１ = ?2 WHERE 事例区分 = ?3 AND 管理番号 = ?4 AND 管理番号１ = ?5 "
                "AND 管理番号２ = 0",
                {to.name, to.number, kind, from.name, from.number});
    }
    std::unique_ptr<SideChange> allocation;
    const std::string allocationPath = keyChangeAllocationFile(kind);
    if (!allocationPath.empty() && QvGlobal::FileExists(allocationPath)) {
        allocation = std::make_unique<SideChange>(allocationPath);
        for (const char* t : {"文字テーブル", "数値テーブル", "SS文字テーブル", "SS数値テーブル"})
            if (allocation->open->db().hasTable(t))
                allocation->open->db().execute(
                    std::string("UPDATE ") + t +
                        " SET 番号1 = ?1, 番号2 = ?2 WHERE 項目 = '配分法計算表' AND 番号1 = ?3 AND 番号2 = ?4 AND 番号3 = ?5",
                    {to.name, to.number, from.name, from.number, static_cast<double>(GetTorihikiKindNo(kind))});
    }
    caseTx.commit();
    if (drawings) drawings->transaction->commit();
    if (allocation) allocation->transaction->commit();
    return cases::KeyChange::Changed;
}

bool SetCaseNumber(const std::string& databasePath, const cases::CaseKey& key, const std::string& caseName,
                   double caseNumber) {
    cases::OpenCaseDatabase caseDb(databasePath);
    dao::Database& db = caseDb.db();
    auto rs = db.openRecordset("SELECT COUNT(*) FROM 主テーブル WHERE 管理名 = ?1 AND 管理番号 = ?2", {key.name, key.number});
    if (rs[0].toLong() == 0) return false;
    db.execute("UPDATE 主テーブル SET 事例名 = ?1, 事例番号 = ?2 WHERE 管理名 = ?3 AND 管理番号 = ?4",
               {caseName, caseNumber, key.name, key.number});
    return true;
}

}  // namespace Sou_jirei
