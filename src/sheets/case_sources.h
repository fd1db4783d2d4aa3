// What the income and cost pages read of the case stores: the direct-method income masters
// (Qv_SO_S01.MDB), the old-format income cases (SO_S01.MDB, SO_S02.MDB) and the development cases
// (Qv_SO_Z01.MDB) of the open valuation file, and the fixed-width lines of their pick lists. Each
// read opens its file for the one call; a missing file is told apart from a key that is not stored,
// since the pages leave their boxes alone for the first and clear the key for the second.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cases/flat_store.h"

namespace sheets {

enum class SourceState { NoFile, NotFound, Found };

// A direct-method master or a development case: the case's rows when Found.
struct FlatSource {
    SourceState state = SourceState::NoFile;
    cases::FlatCase c;
};

// GET_Qv_SO_S01 / GET_QV_SO_Z01: the master or case of that key in the valuation file.
FlatSource readDirectMaster(const std::string& name, double number);
FlatSource readDevelopmentCase(const std::string& name, double number);

// An old-format indirect-method income case of SO_S02.MDB: the fields of its 主テーブル row and its
// card values by (フォーム名, コントロール番号), only the rows that exist.
struct IndirectCase {
    SourceState state = SourceState::NoFile;
    std::map<std::string, double> fields;  // 純収益, 修正後純収益率, 修正後純収益, 事情補正, 時点修正, 標準化補正
    std::map<std::pair<std::string, double>, double> values;
    std::optional<double> value(const std::string& form, double control) const;
};
IndirectCase readIndirectCase(const std::string& name, double number);

// LOAD_Qv_SO_S01: one line per general-land direct-method master whose 宅地区分 is one of `landKinds`
// and that has the four value rows (1, 2), (1, 3), (1, 4), (1, 5); nothing when the file is missing.
// A line holds 宅地番号 in bytes 1-20, 管理名 in bytes 23-62 and 管理番号 in bytes 65-70.
// `largeFactory` 1 lists the large-factory masters (一般大規模区分 1) instead.
std::optional<std::vector<std::string>> directMasterListLines(const std::set<int>& landKinds, int largeFactory = 0);

// LOAD_Qv_SO_Z01 (kind): one line per development case of 一般大規模区分 = kind; nothing when the file
// is missing. 管理１ in bytes 1-40, 管理２ in bytes 43-48.
std::optional<std::vector<std::string>> developmentListLines(int kind);

// The key of a picked list line.
struct PickedKey {
    std::string landNumber;  // the direct-method lines only
    std::string name;
    double number = 0;
};
// A list line with the whole key of its master: a key read back from the line's fixed byte columns
// loses what the columns cut (a long 宅地番号 or 管理名, a character split at the column's end).
struct DirectMasterEntry {
    std::string line;
    PickedKey key;
};
std::optional<std::vector<DirectMasterEntry>> directMasterListEntries(const std::set<int>& landKinds, int largeFactory);
PickedKey directMasterLineKey(const std::string& line);
PickedKey developmentLineKey(const std::string& line);

// A text padded with blanks or cut to exactly `bytes` Shift-JIS bytes.
std::string fitSjisBytes(const std::string& text, long bytes);
// The number as "######" (blank for 0), right-aligned in `width` characters; a longer text keeps only
// its last `width` characters.
std::string rightAlignedNumber(double value, const char* pattern, std::size_t width);

// One row of the income case lists SO_04_G / SO_12_G.
struct IncomeCaseRow {
    std::string caseLabel;   // column 1
    std::string price;       // column 2, empty when the case has no such value
    std::string unitPrice;   // column 3
    std::string name;        // column 4, 管理名
    double number = 0;       // column 5, 管理番号
};
enum class IncomeListOutcome { NoFile, EmptyMaster, NoCaseOfKind, Rows };
struct IncomeCaseList {
    IncomeListOutcome outcome = IncomeListOutcome::NoFile;
    std::vector<IncomeCaseRow> rows;
};
// LOAD_SO_S01 (kind 0, SO_S01.MDB, 収益価格１ and 収益価格２) and LOAD_SO_S02 (kind 1, SO_S02.MDB, values 9 and
// 10 of "SO_S02_6"): the cases whose 土地区分 is one of `landKinds`, in key order.
IncomeCaseList LOAD_SO_S01(const std::set<int>& landKinds);
IncomeCaseList LOAD_SO_S02(const std::set<int>& landKinds);
// The large-factory lists SO_18_G / SO_27_G: LOAD_SO_S03 (SO_S03.MDB, as kind 0) and LOAD_SO_S04
// (SO_S04.MDB, values 21 and 22 of "SO_S04_6").
IncomeCaseList LOAD_SO_S03(const std::set<int>& landKinds);
IncomeCaseList LOAD_SO_S04(const std::set<int>& landKinds);

}  // namespace sheets
