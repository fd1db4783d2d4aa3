// MduCode: look-up data shared by the import and export screens: the numbered code lists of the
// code file "Code.Ini" beside the program, the era table that splits western dates into era
// dates, and the prefecture table read from the prefecture master.
//
//   MduCode::LoadCodeIni(0);                         // lists 1 to 98
//   std::string shape = MduCode::CodeText(4, "3");   // "長方形"
//   MduCode::WarekiParts d;
//   d.SeirekiDate = "20190501";
//   MduCode::SplitEraDate(d);                        // d.Era "令和", d.WarekiDate "010501"
//
// Nothing loads by itself: load a list before looking it up. The code file is written from the
// built-in lists when it is missing and is read as it stands afterwards. A section the file lacks,
// or one that is damaged (bytes that are no Shift-JIS, a duplicate code, a line without its
// fields, more than the section buffer holds), is replaced by the built-in list, and one message
// names what was replaced. An empty section is taken as the user left it: an empty list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace MduCode {

// One row of a code list: code and text as the file holds them (codes are texts: "00" is not "0").
struct CodeListRow {
    std::string Code;
    std::string Text;
};

// A date split into its parts: SplitEraDate reads SeirekiDate, JoinEraDate reads Era and WarekiDate.
struct WarekiParts {
    std::int32_t EraStart = 0;   // threshold of the era found (yyyymmdd)
    std::string Era;             // era name
    std::string WarekiDate;      // "YYMMDD": era year, month, day
    std::string SeirekiDate;     // "YYYYMMDD"
};

// An era: the last day of the era before it (yyyymmdd) and its name.
struct EraRow {
    std::int32_t Threshold = 0;
    std::string Era;
};

struct PrefectureRow {
    std::string Code;  // the prefecture number without leading zeros
    std::string Name;
};

// ---- Loading and releasing ----------------------------------------------------------------

// List 0 loads every known list numbered 1 to 98; any other number that list alone (unknown
// numbers change nothing). Writes the code file first when it is missing; rebuilds the era table.
void LoadCodeIni(std::int32_t list);
// Empties a list; 0 empties the lists numbered 1 to 98.
void ClearCodeLists(std::int32_t list);
// The name other screens know ClearCodeLists by: it empties and loads nothing.
inline void LoadCodeLists(std::int32_t list) { ClearCodeLists(list); }
// Fills the prefecture table from the prefecture master of the case-master folder (made from the
// prefecture table of the masters when missing).
void LoadPrefectureNames();
// Every list, the era table and the prefecture table empty, as at start.
void ClearAll();

// ---- Look-ups -------------------------------------------------------------------------------

// The text of the first row whose code equals `code` exactly; empty when none.
std::string CodeText(std::int32_t list, const std::string& code);
// The code, taken as a number, of the first row whose text equals `text` exactly; 0 when none.
std::int32_t CodeOfText(std::int32_t list, const std::string& text);
// The same as the code text of the file, nullopt when no row holds the text (a code 0 or "00"
// found is told apart from nothing found).
std::optional<std::string> FindCodeOfText(std::int32_t list, const std::string& text);
// True when a row's text equals `text`, both without leading and trailing blanks.
bool HasText(std::int32_t list, const std::string& text);
// The name of a prefecture code compared by value ("01", " 1" and "1" are one code); empty when unknown.
std::string PrefectureName(const std::string& code);

// ---- Era dates ------------------------------------------------------------------------------

// Sets Era and WarekiDate (and EraStart when an era is found) from SeirekiDate.
void SplitEraDate(WarekiParts& parts);
// Sets SeirekiDate from Era and WarekiDate; empty when they do not name a date of the table.
void JoinEraDate(WarekiParts& parts);

// ---- State ----------------------------------------------------------------------------------

// The rows of a list (empty for an unknown number or a list not loaded).
const std::vector<CodeListRow>& CodeLists(std::int32_t list);
const std::vector<EraRow>& EraTable();
const std::vector<PrefectureRow>& PrefectureTable();
// True for the 87 list numbers the module knows.
bool IsKnownList(std::int32_t list);
// The section of a known list ("資格", "CODE_JIREICODE82"); empty for other numbers.
std::string SectionName(std::int32_t list);
// "Code.Ini" in the program folder.
std::string CodeFilePath();

// ---- The steps the loading is made of ---------------------------------------------------------

// Writes the 85 built-in lists into the file, one section each, in their order. False when the
// file cannot be written (it is then left as it was).
bool CreateCodeIni(const std::string& path);
// Reads one list from the file (the built-in list where the section is missing or damaged).
void ReadCodeList(std::int32_t list, const std::string& path);
// The lines of a section joined by NUL characters; empty when missing, empty or unreadable.
std::string ReadIniSection(const std::string& section, const std::string& path);
// Lines separated by NUL, split as the first line is: code and text (two fields) or code,
// group and text (three fields), the last field taking the rest of the line.
void ParseCodeSection(const std::string& text, std::vector<CodeListRow>& rows);
void ReleaseCodeList(std::int32_t list);
// Number of rows (0 for an empty list).
long ListUpperBound(const std::vector<CodeListRow>& rows);
long EraUpperBound(const std::vector<EraRow>& rows);
// The path with a separator appended unless it already ends in one (QvGlobal::AddPathSeparator).
std::string AddPathSeparator(const std::string& path);

}  // namespace MduCode
