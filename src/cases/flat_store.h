// The flat case kinds (direct-method income, rental and development cases) keep a case as one row of
// fixed fields (table 1, and the development kind's correction table) and numbered value rows keyed
// (管理１, 管理２, 頁番号, 値番号): table 2 for the card's number boxes and grid cells, table 3 for the
// codes picked with its text boxes. This header is the one description of such a file and of the
// moves between its rows and a card that the three kinds share:
//
//   FlatLayout   the tables and fields of a kind's file (the creator builds the file from it)
//   FlatCase     one case's rows in memory: its fields, value rows and code rows
//   NumberGroup  a number-box array stored as value rows (頁番号, index)
//   TextBinding  a text box stored in a field
//
//   auto c = cases::readFlatCase(db, layout, key);          // everything of the case, or nothing
//   cases::putNumbers(card, groups, *c);                     // value rows into their boxes
//   cases::writeFlatCase(db, layout, c, fields);             // inside the save's transaction
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cases/case_state.h"
#include "platform/dao/variant.h"
#include "store/layouts.h"

namespace dao { class Database; }
namespace forms { class Form; }

namespace cases {

// The tables of a flat kind's file. Every table starts with 管理１ (text 40) and 管理２; the value tables
// are (管理１, 管理２, 頁番号, 値番号, 値) with IDX1 over the first four.
struct FlatLayout {
    std::string caseTable;   // 直接法１, 賃貸事例１, 造成１
    std::string valueTable;  // 直接法２ ..
    std::string codeTable;   // 直接法３ ..
    std::string sideTable;   // 造成補正, or empty
    std::vector<store::FieldLayout> caseFields;  // after the two key fields
    std::vector<store::FieldLayout> sideFields;  // after the two key fields

    // The whole file: the case table, the side table when there is one, then the two value tables.
    store::DatabaseLayout database(const std::string& name) const;
};

using ValueKey = std::pair<double, double>;  // (頁番号, 値番号)

// One case's rows. Fields are by their names in the layout; a value row missing from the file is
// missing from the map (readers leave its control as it is).
struct FlatCase {
    CaseKey key;
    std::map<std::string, dao::Variant> fields;
    std::optional<std::map<std::string, dao::Variant>> side;  // nothing: the file has no such row
    std::map<ValueKey, dao::Variant> values;
    std::map<ValueKey, dao::Variant> codes;

    // The field's value; Null when the row lacks it (an older file).
    dao::Variant field(const std::string& name) const;
    // A field as text: Null gives "", trailing blanks removed when asked.
    std::string text(const std::string& name, bool trimTrailing = true) const;
    // A value row as a number: nothing when the row is missing or its value is no number, Null reads 0.
    std::optional<double> value(double page, double number) const;
    std::optional<double> code(double page, double number) const;
};

// Everything of the case, or nothing when its table-1 row does not exist. Errors of the database
// (a table missing, a damaged file) reach the caller.
std::optional<FlatCase> readFlatCase(dao::Database& db, const FlatLayout& layout, const CaseKey& key);
// Only the value and code rows of the key (the rows of a case whose table-1 row may not exist).
void readFlatValues(dao::Database& db, const FlatLayout& layout, FlatCase& c);
bool flatCaseExists(dao::Database& db, const FlatLayout& layout, const CaseKey& key);

// Writes the case under c.key: its table-1 row with the named fields (the others keep what they hold),
// the side row when c.side is set, and every value and code row, each looked up and then edited or
// added. Rows outside the case's maps are not touched. Runs inside the caller's transaction.
void writeFlatCase(dao::Database& db, const FlatLayout& layout, const FlatCase& c,
                   const std::vector<std::string>& fieldsWritten);

// Copies the rows of case `from` under `to` in every table of the layout, in one transaction; the named
// fields of the new table-1 row stay empty and Null values of the value rows are written as 0. Nothing
// for an empty source name. False, with nothing copied, when the copy fails (rows of the new key that
// exist already).
bool copyFlatCase(dao::Database& db, const FlatLayout& layout, const CaseKey& from, const CaseKey& to,
                  const std::set<std::string>& leftEmpty);

// Previous (1) or next (2) case in the key order (管理１ in the file's collation, then 管理２), among the
// cases whose 一般大規模区分 is `largeFactoryKind` when given.
struct FlatStep {
    enum Outcome { Empty, Moved, AtStart, AtEnd } outcome = Empty;
    CaseKey key;  // Moved: the key moved to; AtStart / AtEnd: the key kept
};
FlatStep stepFlatCase(dao::Database& db, const FlatLayout& layout, const CaseKey& current, int direction,
                      std::optional<int> largeFactoryKind);
// True when the table (or the kind's part of it) holds any case.
bool flatKindHasCases(dao::Database& db, const FlatLayout& layout, std::optional<int> largeFactoryKind);

// --- moves between a card and the rows --------------------------------------------------------------

// A number-box array stored as value rows (page, first) .. (page, last).
struct NumberGroup {
    double page;
    const char* array;
    int first;
    int last;
};
// A text box stored in a field of table 1.
struct TextBinding {
    const char* field;
    const char* array;
    int index;
};

// The size in characters of a text field of table 1 or of the side table (0: not a sized text
// field, a memo takes any).
int flatFieldSize(const FlatLayout& layout, const std::string& field);
// Each bound text box takes no more characters than its field holds.
void fitTextBoxesToFields(forms::Form& card, const std::vector<TextBinding>& bindings, const FlatLayout& layout);
// Before a save: a bound box holding more than its field takes (a text put there by a command)
// stops the save with the box named as the user sees it ("「郵便番号 検索文字（半角ｶﾅ）」は6文字まで
// です。"), so the message says which box to shorten; nothing is written.
void checkTextsFitFields(forms::Form& card, const std::vector<TextBinding>& bindings, const FlatLayout& layout);

// Number boxes from the value rows; a box without a row keeps its value.
void putNumbers(forms::Form& card, const std::vector<NumberGroup>& groups, const FlatCase& c);
// Number boxes into value rows (an empty box as 0).
void takeNumbers(forms::Form& card, const std::vector<NumberGroup>& groups, FlatCase& c);
// Text boxes from fields (trailing blanks removed when asked; a field the row lacks leaves the box).
void putTexts(forms::Form& card, const std::vector<TextBinding>& bindings, const FlatCase& c, bool trimTrailing);
// Text boxes into fields, as the boxes hold them; returns the field names written.
void takeTexts(forms::Form& card, const std::vector<TextBinding>& bindings, FlatCase& c,
               std::vector<std::string>& written);

// A code group: rows (page, first) .. (page, last) of table 3 <-> TextCodes(index, page).
struct CodeGroup {
    double page;
    int first;
    int last;
};
void putCodes(TextCodeTable& codes, const std::vector<CodeGroup>& groups, const FlatCase& c);
void takeCodes(const TextCodeTable& codes, const std::vector<CodeGroup>& groups, FlatCase& c);

// Control helpers of the flat cards (no control of that name and index: nothing happens, 0 / "").
void setFlatText(forms::Form& f, const char* array, int index, const std::string& text);
std::string flatText(forms::Form& f, const char* array, int index);
void setFlatNumber(forms::Form& f, const char* array, int index, double value);
double flatNumber(forms::Form& f, const char* array, int index);
void setFlatOption(forms::Form& f, const char* array, int index, bool on);
bool flatOption(forms::Form& f, const char* array, int index);
void setFlatCheck(forms::Form& f, const char* array, int index, bool on);
bool flatCheck(forms::Form& f, const char* array, int index);
// Clearing a card: the number boxes first..last to 0 (negative numbers no longer in their colour),
// the text boxes first..last emptied.
void zeroFlatNumbers(forms::Form& f, const char* array, int first, int last);
void emptyFlatTexts(forms::Form& f, const char* array, int first, int last);

// The question asked for a key that is not stored: name, "－", the number as "######", and the rest.
std::string flatMissingCaseQuestion(const CaseKey& key);

// The number a grid cell's text begins with (0 for an empty cell or one without a number).
double leadingNumber(const std::string& text);
// A number as a cell shows it: the empty text for 0.
std::string cellTextOf(double value);

}  // namespace cases
