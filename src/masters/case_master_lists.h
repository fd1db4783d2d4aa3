// The rows of the case-master pick list (frmListBox_KAN) by list type: the case and prefecture
// masters of the case-master folder (table マスタ), the code tables (CODE_nnn.MDB, table
// コード表), the appraisers of a prefecture, the management names of the case databases and the
// standard-land numbers of the open valuation file. A missing file gives no rows. Code tables
// are read in 行番号 order through the code databases' own reader (masters/codes).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "masters/factor_groups.h"

namespace masters {

struct CaseMasterListRequest {
    std::string path;            // the database the caller names
    int type = 0;                // list type: 0-11, 1000, 1010, 1020, 2010, 2020, 2050, 2060, 3010, 9000
    int width = 0;               // width of the text column in Shift-JIS bytes
    double bunkakai = 0;         // types 0 and 10: only this 分科会コード when not 0
    std::string readingPrefix;   // type 6 on a reading case master: readings starting with it
    int largeFactory = 0;        // types 2010, 3010, 9000: 0 general, otherwise large-factory land
};

std::vector<std::string> caseMasterListRows(const CaseMasterListRequest& request);

// The row of a pick list that a word typed into its box stands for: the first of `rows` whose text,
// as a pick of it writes it into the box (`shown`), is the word, blanks at both ends left out.
// Nothing for an empty word or a word no row holds. A box that keeps a code beside its word takes
// the code of that row, as a pick would: what a card stores then means what its words say.
using PickedText = std::function<std::string(const std::string& row)>;
std::optional<std::string> rowOfTypedWord(const std::vector<std::string>& rows, const std::string& word,
                                          const PickedText& shown);
// The same over the rows of a case-master list (its file read for the call; a list that cannot be
// read holds nothing).
std::optional<std::string> rowOfTypedWord(const CaseMasterListRequest& list, const std::string& word,
                                          const PickedText& shown);

// List type 11 lists the six factor groups, kFactorGroups (masters/factor_groups.h).

}  // namespace masters
