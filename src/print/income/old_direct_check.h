// The check of an old-format direct-method record ("SO_S01.MDB") just before the case sheets of a
// standard land print: the three adopted rental cases are looked up in "SO_S05.MDB" and their
// current figures copied in, the assessed rents and their averages recomputed, and the record
// written back, so that the sheets show current figures. Problems become rows of the message list.
//
//   SO_KEISAN::CheckShuekiForPrint(nullptr, "A01", 3);   // rows in SO_KEISAN::CheckMessages()
#pragma once

#include <optional>
#include <string>
#include <vector>

class frmMsgList;
namespace forms {
class Form;
}

namespace SO_KEISAN {

// One old-format record's values of one form, by コントロール番号: texts (文字テーブル i), memos
// (メモテーブル i), numbers (実数テーブル i), check values (実数テーブル 200 + i) and option values
// (実数テーブル 300 + i). An entry without a value is neither read into nor written back.
struct OldChokusetsuRecord {
    std::vector<std::optional<std::string>> texts, memos;
    std::vector<std::optional<double>> numbers, checks, options;

    double number(int i) const;
    std::string text(int i) const;
};

// Texts and memos 0..8, numbers 0..47, check values 0..2, no option values.
void RedimOldChokusetsuRecord(OldChokusetsuRecord& r);

// False for an empty path, a missing file or a record without its 主テーブル row.
bool ReadOldChokusetsuRecord(const std::string& path, const std::string& name, double number,
                             const std::string& formName, OldChokusetsuRecord& r);
// Every entry with a value upserted in one transaction (the 主テーブル row added when missing);
// false for an empty path or a missing file. Database errors reach the caller.
bool WriteOldChokusetsuRecord(const std::string& path, const std::string& name, double number,
                              const std::string& formName, const OldChokusetsuRecord& r);

// The check itself, its messages into the list.
void CheckOldChokusetsuData(frmMsgList& list, const std::string& name, double number);
void CheckOldChokusetsuData(const std::string& name, double number);
// Runs the check when the key is not empty (name or number); the caller form is not used.
void CheckShuekiForPrint(forms::Form* caller, const std::string& name, double number);

}  // namespace SO_KEISAN
