// The standard lands of the registry "SO_02.MDB" as the registry screen and its tools work on them:
// the whole list with the values of its columns, and the tools that act on many lands at once.
// A land's own save and load are store::savePage / store::loadPage (page 1 of the value tables).
// Every write here is one transaction: it changes every land it names or none.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dao {
class Database;
}

namespace store {

// A land as the registry list shows it: the head row and the page-1 values that exist.
struct RegistryListRow {
    std::string number;                   // 標準地番号 as stored
    std::optional<double> seiri;          // 整理番号
    int kind = 0;                         // 宅地区分 (Null as 0)
    int leasehold = 0;                    // 借地権
    std::map<int, double> numbers;        // 実数テーブル page 1, value n
    std::map<int, std::string> texts;     // 文字テーブル page 1, value n
};

// Every land in print order (整理番号, ties by 標準地番号), with its values: three queries, whatever
// the number of lands.
std::vector<RegistryListRow> readRegistryList(dao::Database& db);

// Removes the lands with every row they own in the registry: the head row and the rows of all five
// value tables (the print windows' remarks in メモテーブル included).
void deleteRegistryLands(dao::Database& db, const std::vector<std::string>& numbers);

// 整理番号 1, 2, 3 ... in the order of 標準地番号 as text (so "10" before "2"); the number of lands.
int renumberRegistry(dao::Database& db);

// The items the registry's "他の宅地へ複写" copies from the loaded land (issue date onwards).
struct RegistryCopyItems {
    std::map<int, std::string> texts;     // text values 6, 8, 4, 7, 14, 11, 12, 13
    std::map<int, double> numbers;        // number values 5, 6, 7, 2, 3, 4, 9, 10, 11
    int interest = 0;                     // 利害関係
};
// Writes the items into each target land, each value only where the land already has its row (a
// missing row is not added); 利害関係 into the head row. Answers the number of targets.
int copyToRegistryLands(dao::Database& db, const std::vector<std::string>& targets, const RegistryCopyItems& items);

}  // namespace store
