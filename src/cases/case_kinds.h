// Case kinds (JireiKind): the fixed Japanese labels by which every subsystem names a family of
// cases, with the database file and the tables of each, the folder of the open valuation file where
// the case databases live, and the previous/next step of the transaction and published-price cards.
//
//   Sou_jirei::SetJireiTables("賃貸");                     // JireiTableNames 1-3 = 賃貸事例１..３
//   auto path = Sou_jirei::GetYearDataPath() + "/" + Sou_jirei::GetJireiFileName(kind);
#pragma once

#include <string>
#include <vector>

namespace forms { class Form; }

namespace cases {

enum class KindFamily { KeyValue, OldIncome, Flat };

// One row of the kind table.
struct JireiKindInfo {
    const char* label;      // JireiKind, compared exactly (half-width parentheses)
    const char* file;       // database file in the valuation-file folder
    const char* tables[4];  // table names 1 main, 2 text, 3 number, 4 memo or correction ("" = none)
    KindFamily family;
    bool setsTable4;        // false for the three direct-method kinds: name 4 keeps its last value
};

// The 22 kinds, in the order SetJireiTables compares them.
const std::vector<JireiKindInfo>& jireiKinds();
// The row of a label; nullptr for an unknown label.
const JireiKindInfo* findJireiKind(const std::string& label);

// The three transaction kinds.
inline constexpr const char* kKindT01 = "取引事例(一般の標準地)";
inline constexpr const char* kKindT02 = "取引事例(大規模工場用地)";
inline constexpr const char* kKindT03 = "取引事例(ゴルフ場用地)";

// The database file of a transaction or published-price card form (SO_T01_1 -> "SO_T01.MDB",
// SO_K04_1 -> "SO_K04.MDB"); empty for any other form name.
std::string CardDatabaseFile(const std::string& formName);

}  // namespace cases

// Sou_jirei: the case record store's routines under the module name the screens call them by.
namespace Sou_jirei {

// The folder of the open valuation file: ValuationRootFolder with a separator and CurrentFileNumber
// as "0000" (no trailing separator). Nothing to do with a year despite the name.
std::string GetYearDataPath();
// The folder, a separator, "SO_" and the name ("T01.MDB" -> .../0007/SO_T01.MDB); "" for an empty name.
std::string GetSoFilePath(const std::string& fileName);
// The database file of a kind (no folder); "" for an unknown label.
std::string GetJireiFileName(const std::string& kind);
// Sets SearchColumnFirst = 1, SearchColumnLast = 5 and the kind's JireiTableNames; an unknown label
// leaves the names of the previous call.
void SetJireiTables(const std::string& kind);
// SetJireiTables(kind), then table name 1-4; "" for any other number.
std::string GetJireiTableName(const std::string& kind, int tableNumber);
// 11, 12, 13 for the three transaction kinds, 0 for any other label.
int GetTorihikiKindNo(const std::string& kind);
// The same number under the name the allocation sheet's store asks for it by.
inline int IsTorihikiKind(const std::string& kind) { return GetTorihikiKindNo(kind); }

// The previous ("LOAD_BACK") or next ("Load_Next") case of a transaction or published-price card
// (StepCardKey on the card's side): name and number carry the key in and the key found out, and the
// card's key boxes ImT1(0) and ImN1(0) receive it (some callers name these key boxes ImText1(0) and
// ImNumber1(0); the cards have them as ImT1 and ImN1). Loading the case is the caller's next step.
void StepCardCase(forms::Form& card, std::string& caseName, double& caseNumber, const std::string& direction);

}  // namespace Sou_jirei
