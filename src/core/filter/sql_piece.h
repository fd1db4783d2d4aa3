// A piece of an SQL condition together with the values of its placeholders.
//   core::SqlPiece where{"(1 = 1)", {}};
//   where += filter.GetSQLCaseString("所在");
//   auto rs = db.openRecordset("SELECT * FROM t WHERE " + where.text, where.params);
// Pieces are appended to a WHERE clause one after another: the text joins, and so do the values,
// in the same order, so the "?" placeholders keep matching their values. A user's value is never
// written into the text.
#pragma once

#include <string>
#include <vector>

#include "platform/dao/variant.h"

namespace core {

// The value bound to one "?" of a piece: what dao::Database::openRecordset takes.
using SqlParam = dao::Variant;

struct SqlPiece {
    std::string text;               // empty: no condition
    std::vector<SqlParam> params;   // one per "?" in text, in order

    bool empty() const { return text.empty(); }

    SqlPiece& operator+=(const SqlPiece& other) {
        text += other.text;
        params.insert(params.end(), other.params.begin(), other.params.end());
        return *this;
    }
    friend SqlPiece operator+(SqlPiece a, const SqlPiece& b) { return a += b; }
};

}  // namespace core
