// The value readers of the report print screens of the three series (SO_PRN_01, SO_PRN_03,
// SO_PRN_05): the page readers open a land's databases and recordsets into numbered slots (DATRECNO)
// and read each value by its key. An absent slot, key or value reads as 0 or an empty text.
#pragma once

#include <array>
#include <string>

#include "platform/dao/database.h"

namespace print {

class ReportSlots {
public:
    // 値 of a page database's 実数/文字テーブル row: (page, value) for a land-less table, else
    // (number, page, value), with (row, col) for a grid cell.
    double GET_DATA_DBL(int slot, const std::string& number, double page, double value, double row = 0, double col = 0);
    std::string GET_DATA_STR(int slot, const std::string& number, double page, double value);
    // 値 of a case's control (name, number, form, control), or of its page value (name, number,
    // page, value).
    double GET_JIREI_DBL(int slot, const std::string& name, double number, const std::string& form, double control);
    std::string GET_JIREI_STR(int slot, const std::string& name, double number, const std::string& form, double control);
    double GET_JireiData(int slot, const std::string& name, double number, double page, double value);
    // A field of a case's 主テーブル row; empty for no field or no case.
    std::string GET_JIREIMAIN_DATA(int slot, const std::string& name, double number, const std::string& field);
    // Whether the case master of the slot holds the case (false too when the slot is not open).
    bool JireiMainFound(int slot, const std::string& name, double number);
    // Every slot closed: recordsets first, then their databases.
    void closeSlots();

    std::array<dao::Database, 4> db_;
    std::array<dao::Recordset, 11> rs_;
};

}  // namespace print
