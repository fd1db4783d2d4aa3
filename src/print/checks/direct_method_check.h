// The check of one stored direct-method income record before a report prints: the record is read
// from "Qv_SO_S01.MDB", its adopted rental cases refreshed from "SO_S05.MDB" (a case that is gone is
// reported and loses its key), the whole net-income calculation run on it, and the record written
// back in one transaction, committed before the call returns. Problems become rows of the message
// list (frmMsgList); nothing else is shown.
//
//   SO_KEISAN::CheckChokusetsuData("A01", 3);             // rows in SO_KEISAN::CheckMessages()
#pragma once

#include <array>
#include <map>
#include <string>

#include "cases/direct_method_calc.h"

class frmMsgList;

namespace SO_KEISAN {

// The record of one direct-method case as the check holds it: the calculation's values (numbers,
// grid, classes) and the texts and pick codes it carries unchanged.
struct ChokusetsuRecord {
    cases::DirectMethodValues values;
    std::map<std::string, std::string> texts;  // 直接法１ text fields by name, right-trimmed
    std::array<double, 17> codes{};            // 直接法３ page 1, 1-16
    int largeKind = 0;                         // 一般大規模区分
    int landKind = 0;                          // 宅地区分 as stored (1-3)
};

void CheckChokusetsuData(const std::string& name, double number);
void CheckChokusetsuData(frmMsgList& list, const std::string& name, double number);
// Calls the check when the key is not empty.
void CheckChokusetsuDataIfKey(const std::string& name, double number);

// The record emptied for a new check (its pages have fixed bounds).
void RedimSheetValuePages(ChokusetsuRecord& pages);
// The three steps: false when the record's 直接法１ row is missing (rental messages may be added
// either way); the recalculation in place; the write (false only when the file is missing).
bool ReadChokusetsuRecord(frmMsgList& list, const std::string& name, double number, ChokusetsuRecord& pages);
void RecalcChokusetsuRecord(ChokusetsuRecord& pages);
bool WriteChokusetsuRecord(const std::string& name, double number, const ChokusetsuRecord& pages);

// "[" + key + "-" + number + "] " + text as the list's new last row (errors ignored).
void AddCheckMessageNumbered(frmMsgList& list, const std::string& key, double number, const std::string& text);

}  // namespace SO_KEISAN
