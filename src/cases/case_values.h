// The value tables of the key-value case databases and the single-value lookups the whole program
// reads cases through. A case card's inputs are rows keyed by (管理名, 管理番号, フォーム名,
// コントロール番号[, 行番号, 列番号]); a flat kind's value tables key a value by (管理１, 管理２,
// 頁番号, 値番号). Every lookup is one indexed seek on a recordset the caller opened once.
//
//   auto rs = db.openTable("文字テーブル");
//   std::string place = Sou_jirei::GetTableValue(rs, name, number, "SO_T01_1", 2).toText();
#pragma once

#include <optional>
#include <string>

#include "platform/dao/variant.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao

// CreateEavTables: lays the five value tables into an open database (the kind's creator makes the
// database and its 主テーブル). A table that exists already fails at once and creates none of them;
// the error reaches the caller. The database stays open.
void CreateEavTables(dao::Database& db);

namespace Sou_jirei {

// Seeks IDX1 on the key parts given: 1-2 when part 3 is the empty text, 1-3 when part 4 is, 1-4 when
// part 5 is, else 1-6 (no five-part seek; part 6 defaults to 0). A part is absent only as the empty
// text: a numeric 0 is present. No row: "" for a Text or Memo 値, else the integer 0. A row: its text
// with Null as "" and blanks trimmed, or the stored value itself (Null stays Null). The recordset is
// left on the row found. Errors (no IDX1, a key of the wrong type) reach the caller.
dao::Variant GetTableValue(dao::Recordset& rs, const dao::Variant& part1, const dao::Variant& part2,
                           const dao::Variant& part3 = "", const dao::Variant& part4 = "",
                           const dao::Variant& part5 = "", const dao::Variant& part6 = 0);

// The number of one control of a case: 0 without a row, Null or the empty text read as 0.
double GetCardNumberValue(dao::Recordset& rs, const std::string& caseName, double caseNumber,
                          const std::string& formName, double controlNumber);

// A flat kind's value: a closed recordset gives no value (Empty). Seeks 3 parts without 値番号, 4
// without the fifth part, else 5. No row or a Null 値: "" for a Text or Memo 値, else 0; otherwise
// 値 unchanged (text not trimmed).
dao::Variant GetPageValue(dao::Recordset& rs, const std::string& key1, double key2, double pageNumber,
                          std::optional<double> valueNumber = std::nullopt,
                          std::optional<dao::Variant> part5 = std::nullopt);

// The address of a case as the lists show it: the address text unchanged, whatever the codes.
std::string GetMasterPrintText(int flag, double prefectureCode, double municipalityCode, const std::string& address);

}  // namespace Sou_jirei
