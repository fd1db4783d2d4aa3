/*
 * Answers two code questions from Access databases, each opened read-only for a single query and
 * only if its file exists. The land-kind check reduces the lookup to held, not held or unknown and
 * leaves the verdict to CheckLandKindCodeWith, while the era lookup returns the stored code
 * itself. An exception during the lookup ends as unknown or 0.
 */
#include "core/common/kelmar_codes.h"

#include <cmath>
#include <exception>
#include <optional>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/kelmar_land.h"
#include "platform/dao/database.h"

namespace KELMAR {

namespace {

// The leading number of a text (blanks skipped); 0 when there is none.
double leadingNumber(const std::string& s) {
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    std::size_t j = i;
    if (j < s.size() && (s[j] == '-' || s[j] == '+')) ++j;
    while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == '.')) ++j;
    // A lone sign or dot reaches stod as no number and makes it throw, as does a value out of
    // range.
    try {
        return std::stod(s.substr(i, j - i));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

std::int32_t CheckLandKindCode(const std::string& code, const std::string& family) {
    std::optional<bool> inForce;
    const std::string path = QvGlobal::AddPathSeparator(core::folders().UnifiedCodeFolder) + "CODE_106.MDB";
    if (QvGlobal::FileExists(path)) {
        try {
            dao::OpenOptions ro;
            ro.readOnly = true;
            dao::Database db = dao::Database::open(path, ro);
            const double v = leadingNumber(code);
            // A whole number is bound as an integer, so "14" looks up 14 and "14.5" a double;
            // below 1e15 the cast is exact.
            const dao::Variant key = v == std::floor(v) && std::fabs(v) < 1e15 ? dao::Variant(static_cast<long long>(v))
                                                                              : dao::Variant(v);
            dao::Recordset rs = db.openRecordset("SELECT コード FROM コード表 WHERE コード = ?", {key});
            inForce = !rs.Eof();
        } catch (const std::exception&) {
            inForce.reset();   // an unreadable list marks nothing
        }
    }
    // An empty code was looked up as 0, which has no effect: the callee returns -3 before it reads
    // inForce.
    return CheckLandKindCodeWith(code, family, inForce);
}

std::int32_t GetEraCode(const std::string& eraName) {
    if (eraName.empty()) return 0;
    const std::string path = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder) + "MST_001.MDB";
    if (!QvGlobal::FileExists(path)) return 0;
    try {
        dao::OpenOptions ro;
        ro.readOnly = true;
        dao::Database db = dao::Database::open(path, ro);
        dao::Recordset rs = db.openRecordset("SELECT コード FROM マスタ WHERE 内容 = ?", {dao::Variant(eraName)});
        if (rs.Eof()) return 0;
        return static_cast<std::int32_t>(rs.value("コード").toLong());
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace KELMAR
