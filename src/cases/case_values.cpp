#include "cases/case_values.h"

#include "cases/case_layouts.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "store/creator.h"

void CreateEavTables(dao::Database& db) { store::createTables(db, cases::caseValueTables()); }

namespace Sou_jirei {

namespace {

bool absent(const dao::Variant& v) { return v.isText() && v.text().empty(); }

bool textValue(dao::Recordset& rs) {
    const auto t = rs["値"].type();
    return t == dao::DataType::Text || t == dao::DataType::Memo;
}

std::string trimBlanks(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

dao::Variant GetTableValue(dao::Recordset& rs, const dao::Variant& part1, const dao::Variant& part2,
                           const dao::Variant& part3, const dao::Variant& part4, const dao::Variant& part5,
                           const dao::Variant& part6) {
    rs.Index("IDX1");
    if (absent(part3)) rs.Seek("=", {part1, part2});
    else if (absent(part4)) rs.Seek("=", {part1, part2, part3});
    else if (absent(part5)) rs.Seek("=", {part1, part2, part3, part4});
    else rs.Seek("=", {part1, part2, part3, part4, part5, part6});
    const bool text = textValue(rs);
    if (rs.NoMatch()) return text ? dao::Variant("") : dao::Variant(0);
    const dao::Variant v = rs["値"].value();
    if (text) return dao::Variant(trimBlanks(v.isNull() ? std::string() : v.toText()));
    return v;
}

double GetCardNumberValue(dao::Recordset& rs, const std::string& caseName, double caseNumber,
                          const std::string& formName, double controlNumber) {
    rs.Index("IDX1");
    rs.Seek("=", {caseName, caseNumber, formName, controlNumber});
    if (rs.NoMatch()) return 0;
    const dao::Variant v = rs["値"].value();
    if (v.isNull() || v.isEmpty() || (v.isText() && v.text().empty())) return 0;
    return v.toDouble();
}

dao::Variant GetPageValue(dao::Recordset& rs, const std::string& key1, double key2, double pageNumber,
                          std::optional<double> valueNumber, std::optional<dao::Variant> part5) {
    if (!rs.isOpen()) return {};
    rs.Index("IDX1");
    if (!valueNumber) rs.Seek("=", {key1, key2, pageNumber});
    else if (!part5) rs.Seek("=", {key1, key2, pageNumber, *valueNumber});
    else rs.Seek("=", {key1, key2, pageNumber, *valueNumber, *part5});
    const bool text = textValue(rs);
    if (rs.NoMatch()) return text ? dao::Variant("") : dao::Variant(0);
    const dao::Variant v = rs["値"].value();
    if (v.isNull()) return text ? dao::Variant("") : dao::Variant(0);
    return v;
}

std::string GetMasterPrintText(int, double, double, const std::string& address) { return address; }

}  // namespace Sou_jirei
