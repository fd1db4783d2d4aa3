// The drop-down pick lists that screens keep beside a grid cell or box (their own list box
// `List1`): filled from a master by master number, or by list kind from a master, a code list
// or the values in use in a case database. The fills answer the rows, the visibility and the
// colour; apply() puts them into a list box.
#pragma once

#include <string>
#include <vector>

namespace forms {
class ListBox;
}

namespace masters {

// List colours (&HBBGGRR): teal for lined and coded lists, navy for free-text lists.
constexpr long kTeal = 0x808000;
constexpr long kNavy = 0x800000;

struct PickerFill {
    bool visible = true;
    long backColor = -1;  // -1: left as it was
    std::vector<std::string> rows;
};

// Clears the list box, then sets its rows, colour and visibility.
void apply(const PickerFill& fill, forms::ListBox& list);

// What a case-database kind needs of the caller (kinds 21-27 of FillPickerList).
struct CaseSource {
    std::string caseDatabase;  // path of the case database
    std::string valueTable;    // 文字テーブル, 賃貸事例２, 直接法２, 造成２ (kinds 21-25)
    double key = 0;            // prefecture code (kinds 22, 24, 25)
    std::string mainTable;     // 賃貸事例１, 直接法１, 造成１ (kinds 25-27)
    std::string caseKind;      // case-kind caption (kinds 21, 22)
};

}  // namespace masters

namespace KELMAR {

// Fills from master `number` (kinds by SetMasterSpec); `path` empty = the master folder's file.
// A missing general master of the master folder is created (and lists nothing yet); any other
// missing file hides the list and shows "対象のファイルが存在しません！".
masters::PickerFill FillMasterPicker(int number, const std::string& path = {});
void FillMasterPicker(int number, forms::ListBox& list, const std::string& path = {});

// Fills by list kind 0-10 from `masterPath`, or 21-27 from the values in use in a case database.
// A missing master hides the list without a word; nothing is made.
masters::PickerFill FillPickerList(const std::string& masterPath, int listKind, int textLength,
                                   const masters::CaseSource& source = {});
void FillPickerList(forms::ListBox& list, const std::string& masterPath, int listKind, int textLength,
                    const masters::CaseSource& source = {});

}  // namespace KELMAR
