// A piece of an SQL condition together with the values of its placeholders.
// Pieces are appended to a WHERE clause one after another: the text joins, and so do the values,
// in the same order, so the "?" placeholders keep matching their values. A user's value is never
// written into the text.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace core {

// The value bound to one "?" of a piece: a text or a number.
using SqlParam = std::variant<std::string, double>;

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
