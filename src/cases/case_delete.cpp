#include "cases/case_delete.h"

#include <memory>
#include <vector>

#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "core/base/paths.h"
#include "store/transaction.h"

namespace Sou_jirei {

namespace {

// The six tables of a key-value case database, in the order they are cleared.
const char* const kKeyValueTables[] = {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "SS実数テーブル",
                                       "SS文字テーブル"};

// Kinds whose drawings stay when the case goes.
bool keepsDrawings(const std::string& kind) {
    static const char* const kinds[] = {
        "(一般)純収益算定・直接法", "(大規模工業用地)純収益算定・直接法", "(新書式)純収益算定・直接法",
        "(一般)公示地・基準地カード(住宅地・商業地)", "(一般)公示地・基準地カード(工業地)",
        "(大規模工業用地)公示地・基準地カード", "(ゴルフ場用地)公示地・基準地カード"};
    for (const char* k : kinds)
        if (kind == k) return true;
    return false;
}

// The rows of a case in the tables (first key field name, second), in one transaction.
void deleteRows(dao::Database& db, const std::vector<std::string>& tables, const char* nameField,
                const char* numberField, const std::string& caseName, double caseNumber) {
    for (const auto& t : tables)
        db.execute("DELETE FROM " + t + " WHERE " + nameField + " = ? AND " + numberField + " = ?",
                   {caseName, caseNumber});
}

// Tables 1-3 of a flat kind and its correction table, so no row of the case is left behind.
std::vector<std::string> flatTables(const cases::JireiKindInfo& k) {
    std::vector<std::string> t = {k.tables[0], k.tables[1], k.tables[2]};
    if (*k.tables[3]) t.push_back(k.tables[3]);
    return t;
}

// Deletes a flat case from the tables of its kind; throws on failure with nothing changed.
bool deleteFlat(const std::string& path, const std::string& kind, const std::string& caseName, double caseNumber) {
    if (cases::IsNoKey(caseName, caseNumber) || !QvGlobal::FileExists(path)) return false;
    cases::OpenCaseDatabase open(path);
    store::Transaction t(open.db());
    deleteRows(open.db(), flatTables(*cases::findJireiKind(kind)), "管理１", "管理２", caseName, caseNumber);
    t.commit();
    return true;
}

std::string allocationDatabase(const std::string& kind) {
    if (kind == cases::kKindT01) return GetYearDataPath() + "/SO_T01_DENTAKU.MDB";
    if (kind == cases::kKindT02) return GetYearDataPath() + "/SO_T02_DENTAKU.MDB";
    if (kind == cases::kKindT03) return GetYearDataPath() + "/SO_T03_DENTAKU.MDB";
    return {};
}

// A side database (drawings, allocation sheet) opened with its deletion under way, committed later.
struct PendingDelete {
    std::unique_ptr<cases::OpenCaseDatabase> open;
    std::unique_ptr<store::Transaction> transaction;
    explicit PendingDelete(const std::string& path)
        : open(std::make_unique<cases::OpenCaseDatabase>(path)),
          transaction(std::make_unique<store::Transaction>(open->db())) {}
    dao::Database& db() { return open->db(); }
};

void deleteAllocation(dao::Database& db, const std::string& item, const std::string& key1, double key2, double key3) {
    for (const char* t : {"文字テーブル", "数値テーブル", "SS文字テーブル", "SS数値テーブル"})
        db.execute(std::string("DELETE FROM ") + t + " WHERE 項目 = ? AND 番号1 = ? AND 番号2 = ? AND 番号3 = ?",
                   {item, key1, key2, key3});
}

}  // namespace

bool DeleteJirei(const std::string& databasePath, const std::string& caseName, double caseNumber,
                 const std::string& kind) {
    if (cases::IsNoKey(caseName, caseNumber) || !QvGlobal::FileExists(databasePath)) return false;

    // Every database is opened and its rows deleted before anything is committed, so a failure
    // anywhere leaves the case whole.
    cases::OpenCaseDatabase caseDb(databasePath);
    store::Transaction caseTx(caseDb.db());
    const cases::JireiKindInfo* info = cases::findJireiKind(kind);
    if (info && info->family == cases::KindFamily::Flat)
        deleteRows(caseDb.db(), flatTables(*info), "管理１", "管理２", caseName, caseNumber);
    else
        deleteRows(caseDb.db(), {std::begin(kKeyValueTables), std::end(kKeyValueTables)}, "管理名", "管理番号",
                   caseName, caseNumber);

    std::unique_ptr<PendingDelete> drawings;
    const std::string mapPath = GetYearDataPath() + "/SO_MAP.MDB";
    if (!keepsDrawings(kind) && QvGlobal::FileExists(mapPath)) {
        drawings = std::make_unique<PendingDelete>(mapPath);
        drawings->db().execute(
            "DELETE FROM 図形１ WHERE 事例区分 = ? AND 管理番号 = ? AND 管理番号１ = ? AND 管理番号２ = 0",
            {kind, caseName, caseNumber});
    }

    std::unique_ptr<PendingDelete> allocation;
    const std::string allocationPath = allocationDatabase(kind);
    if (!allocationPath.empty() && QvGlobal::FileExists(allocationPath)) {
        allocation = std::make_unique<PendingDelete>(allocationPath);
        deleteAllocation(allocation->db(), "配分法計算表", caseName, caseNumber, GetTorihikiKindNo(kind));
    }

    // The case first: should a later commit fail, what remains are rows of a case that is gone.
    caseTx.commit();
    if (drawings) drawings->transaction->commit();
    if (allocation) allocation->transaction->commit();
    return true;
}

bool DeleteChintaiCase(const std::string& databasePath, const std::string& caseName, double caseNumber) {
    return deleteFlat(databasePath, "賃貸", caseName, caseNumber);
}

bool DeleteChokusetsuCase(const std::string& databasePath, const std::string& caseName, double caseNumber) {
    return deleteFlat(databasePath, "(新書式)純収益算定・直接法", caseName, caseNumber);
}

bool DeleteZouseiCase(const std::string& databasePath, const std::string& caseName, double caseNumber) {
    return deleteFlat(databasePath, "造成", caseName, caseNumber);
}

void DeleteCaseAllocationSheet(const std::string& caseName, double caseNumber, const std::string& kind) {
    const std::string path = allocationDatabase(kind);
    if (path.empty()) return;
    DeleteAllocationRows(path, "配分法計算表", caseName, caseNumber, GetTorihikiKindNo(kind));
}

void DeleteAllocationRows(const std::string& databasePath, const std::string& item, const std::string& key1,
                          double key2, double key3) {
    if (!QvGlobal::FileExists(databasePath)) return;
    cases::OpenCaseDatabase open(databasePath);
    store::Transaction t(open.db());
    deleteAllocation(open.db(), item, key1, key2, key3);
    t.commit();
}

}  // namespace Sou_jirei
