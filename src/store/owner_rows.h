// The value rows of one owner in a table keyed on IDX1 by the owner's fields and then the value's own
// (a case's form: 管理名, 管理番号, フォーム名, then コントロール番号 and for a grid cell 行番号, 列番号).
// The owner's rows are read with one query at the first write; each put then edits the row in place,
// adds the missing one, or leaves one that already holds the value, by statements prepared once per
// connection: no seek and no recordset per value. Keys compare as IDX1 compares them (texts without
// regard to width and letter case); a row found under another spelling takes the given one.
//
//   store::OwnerRows numbers(db, "実数テーブル", {"管理名", "管理番号", "フォーム名"}, {name, no, form},
//                            {"コントロール番号"}, "値");
//   numbers.put({12.0}, 3.5);   // same result as a Seek on IDX1, then Edit or AddNew, then Update
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/dao/database.h"
#include "platform/dao/variant.h"

namespace store {

class OwnerRows {
public:
    // 3078 when the table is missing, 3265 when it lacks a field.
    OwnerRows(dao::Database& db, const std::string& table, const std::vector<std::string>& ownerFields,
              std::vector<dao::Variant> owner, const std::vector<std::string>& itemFields, const std::string& valueField);

    void put(const std::vector<dao::Variant>& item, const dao::Variant& value);
    // Goes on with another owner of the same table, the statements kept: its rows are read at the
    // next write.
    void moveTo(std::vector<dao::Variant> owner);
    // The owner is known to have no rows yet (its table held none before this run's writes): the
    // first write reads nothing.
    void startEmpty();
    // Deletes the item's row, when there is one.
    void drop(const std::vector<dao::Variant>& item);
    // Deletes the owner's rows whose item keys meet the test (as stored).
    void dropIf(const std::function<bool(const std::vector<dao::Variant>&)>& test);

private:
    struct Less {
        bool operator()(const std::vector<dao::Variant>& a, const std::vector<dao::Variant>& b) const;
    };
    struct Row {
        std::int64_t rowid = 0;
        bool spelledAsGiven = true;   // its key fields read exactly as the given ones
        dao::Variant value;
    };
    void load();
    std::vector<dao::Variant> keyParams(const std::vector<dao::Variant>& item) const;

    dao::Database& db_;
    dao::Statement add_, change_;  // prepared at their first use; the owner bound once
    std::vector<dao::Variant> owner_;
    std::string select_, insert_, updateValue_, updateKeys_, deleteRow_;
    std::size_t items_ = 0;
    bool loaded_ = false;
    std::map<std::vector<dao::Variant>, Row, Less> rows_;
};

}  // namespace store
