// What the page readers of the series read in one go: a land's registry values (SO_02 頁番号 1 and
// its head row), a figure of one of its pages, and the card of a case in a case master (the head row, the card's number and text
// controls). Missing files, lands or cases read as empty; nothing is ever created.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/database.h"

namespace print {

struct RegistryLand {
    bool found = false;  // the land has a head row in 主テーブル
    int conflict = 0;    // 利害関係
    int leasehold = 0;   // 借地権
    std::map<int, std::string> texts;
    std::map<int, double> numbers;
    std::string text(int v) const;
    double number(int v) const;
};
RegistryLand ReadRegistryLand(const std::string& number);
// 実数(group, value) of a land on a page database ("SO_06"), straight from its value table; 0 when
// the file, the database or the row is missing.
double ReadPageFigure(const std::string& page, const std::string& number, double value, double group = 1);
// The same as stored: empty where it is missing or Null (nobody entered it).
std::optional<double> ReadStoredPageFigure(const std::string& page, const std::string& number, double value, double group = 1);
// A page's 算定方法 (the head field of the income and leasehold pages); 0 when it has none.
double PageMethod(const std::map<std::string, dao::Variant>& head);

struct CaseCard {
    bool found = false;
    std::map<std::string, dao::Variant> fields;  // by folded name
    std::map<int, double> numbers;               // 実数テーブル of the card form, by control number
    std::map<int, std::string> texts;            // 文字テーブル of the card form
    double number(int control) const;
    std::string text(int control) const;
    // A head field as text (Null and a missing field read as empty).
    std::string field(const std::string& name) const;
    double fieldNumber(const std::string& name) const;
};

// The case master of the open valuation file, open while the reader lives (when the file is there).
class CaseCardReader {
public:
    CaseCardReader(const std::string& fileName, std::string formName);
    ~CaseCardReader();
    bool isOpen() const { return db_.isOpen(); }
    CaseCard read(const std::string& caseName, double caseNumber);
    // The cards of several cases (管理名, 管理番号) in one read per table, in the order asked.
    std::vector<CaseCard> readAll(const std::vector<std::pair<std::string, double>>& keys);
    CaseCardReader(const CaseCardReader&) = delete;
    CaseCardReader& operator=(const CaseCardReader&) = delete;

private:
    dao::Database db_;
    std::string form_;
};

}  // namespace print
