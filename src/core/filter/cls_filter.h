// ClsFilter: the narrowing conditions of a list screen. One descriptor per database field the user
// may filter on (1-based, in the order added = row order of the filter dialog), each with up to
// three condition values and a match mode. After the filter dialog the screen asks for the SQL piece
// of each field and appends it to the WHERE clause of its own SELECT.
//
// Pieces carry their values as bound parameters (see sql_piece.h): a value typed by the user never
// becomes part of the SQL text, so quotes need no doubling. Containment is Jet's Like through the
// database layer's VBLIKE(field, pattern) with the pattern "*" + value + "*", the value's own
// "*", "?", "#" and "[" bracketed so that every character of it matches itself. The wildcard style
// (StartObject) therefore selects the same rows either way: in the ADO style "*" is an ordinary
// character and "%" and "_" are bracketed, so those match themselves too.
//
// Properties come in read/write pairs, as the screens use them: Prop(ref) reads, Prop(ref, value) writes.
// A descriptor is addressed by a FilterRef: a number is the 1-based index, "[" + title selects by
// ColTitle, any other text selects by ColName (exact). Unknown descriptors and value indexes raise
// FilterRangeError, except for the writers whose callers go on past a bad index (COLDATA, CboData,
// Enable, ComboEdit): those ignore it.
#pragma once

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "core/filter/sql_piece.h"

namespace core {

class TableFormatObject;

// "インデックスが有効範囲にありません。" - the runtime's subscript error (number 9).
class FilterRangeError : public std::out_of_range {
public:
    FilterRangeError();
    int number() const { return 9; }
};

// "型が一致しません。" - a value that should be a number is not one (number 13).
class FilterTypeError : public std::invalid_argument {
public:
    FilterTypeError();
    int number() const { return 13; }
};

// Match modes offered by the filter dialog; any text other than the first selects the
// rows that do not match.
inline constexpr const char* kMatchYes = "に一致する";
inline constexpr const char* kMatchNo = "に一致しない";

// How a descriptor is addressed.
class FilterRef {
public:
    FilterRef(int index) : v_(static_cast<long>(index)) {}
    FilterRef(long index) : v_(index) {}
    FilterRef(const char* name) : v_(std::string(name)) {}
    FilterRef(std::string name) : v_(std::move(name)) {}
    const std::variant<long, std::string>& value() const { return v_; }

private:
    std::variant<long, std::string> v_;
};

struct FilterColumn {
    std::vector<std::string> COLDATA;      // condition values 1..n (index 0 = value 1); Null is ""
    bool EqualOrFromTo = true;             // single value: true = lower bound (>=), false = equality
    std::vector<std::string> CboData;      // choices
    std::vector<bool> Enable;              // per value cell
    std::vector<bool> ComboEdit;           // per value cell
    std::string ColTitle;
    std::string ColType;
    long FieldLength = 0;
    std::string ColName;
    long FieldDBLength = 0;
    bool Coded = false;
    bool WildCard = true;
    double MaxValue = 0;
    double MinValue = 0;
    int DecimalPlaces = 0;
    bool Money = false;
    bool Comma = true;
    bool Century = false;
    int DateFormatKbn = 0;
    std::string Separator;
    std::string Match;
    bool MatchSelectEnable = true;

    // A descriptor that the list skipped over when it grew: zero values throughout.
    static FilterColumn zero();
};

// Number of condition values that a field type gets: 3 for texts, 2 for dates and numbers, else 1.
int FilterValueCount(const std::string& colType);
// The numeric types: "Byte", "Integer", "Long", "Single", "Double", "Currency".
bool ColumnKind(const std::string& colType);

class ClsFilter {
public:
    // true = ADO style (wildcard "%"), false = DAO style (wildcard "*"). ADO on creation.
    void StartObject(bool bADO) { ado_ = bADO; }
    bool IsADO() const { return ado_; }
    void Clear() { cols_.clear(); }
    long ItemCount() const { return static_cast<long>(cols_.size()); }
    // Index of a descriptor; ItemCount() + 1 when nothing matches.
    long ColIndex(const FilterRef& ref) const;

    // SQL pieces; each starts " AND (" or " AND NOT (" by Match and is empty when Match is empty.
    SqlPiece GetSQLCaseString(const FilterRef& field);
    // Alternatives for values that the caller supplies (every entry is used; empty ones skipped).
    SqlPiece GetSQLCaseStringPattern01(const FilterRef& field, const std::vector<std::string>& szValue,
                                       bool bNumeric);
    SqlPiece GetSQLCaseDate(const FilterRef& field);
    SqlPiece GetSQLCaseNumber(const FilterRef& field);

    // Writing with index 0 appends a descriptor; an index beyond ItemCount grows the list to it.
    std::string ColName(const FilterRef& ref) const;
    void ColName(long lnIndex, const std::string& szColName);

    std::string ColType(const FilterRef& ref) const;
    void ColType(const FilterRef& ref, const std::string& szColType);  // resizes the value lists

#define MEROVIN_FILTER_PROP(Type, Name) \
    Type Name(const FilterRef& ref) const { return at(ref).Name; } \
    void Name(const FilterRef& ref, Type value) { at(ref).Name = std::move(value); }
    MEROVIN_FILTER_PROP(bool, EqualOrFromTo)
    MEROVIN_FILTER_PROP(std::string, ColTitle)
    MEROVIN_FILTER_PROP(long, FieldLength)
    MEROVIN_FILTER_PROP(double, MaxValue)
    MEROVIN_FILTER_PROP(double, MinValue)
    MEROVIN_FILTER_PROP(int, DecimalPlaces)
    MEROVIN_FILTER_PROP(bool, Money)
    MEROVIN_FILTER_PROP(bool, Comma)
    MEROVIN_FILTER_PROP(long, FieldDBLength)
    MEROVIN_FILTER_PROP(bool, Century)
    MEROVIN_FILTER_PROP(int, DateFormatKbn)
    MEROVIN_FILTER_PROP(std::string, Separator)
    MEROVIN_FILTER_PROP(bool, Coded)
    MEROVIN_FILTER_PROP(bool, WildCard)
    MEROVIN_FILTER_PROP(bool, MatchSelectEnable)
    MEROVIN_FILTER_PROP(std::string, Match)
#undef MEROVIN_FILTER_PROP

    // Condition value k (1..n). Reading out of range raises; writing ignores every error.
    std::string COLDATA(const FilterRef& ref, long lnArrayIndex) const;
    void COLDATA(const FilterRef& ref, long lnArrayIndex, const std::string& vData) noexcept;

    // Choice k; reading beyond the count gives ""; writing beyond it grows the list (errors ignored).
    std::string CboData(const FilterRef& ref, long lnArrayIndex) const;
    void CboData(const FilterRef& ref, long lnArrayIndex, const std::string& szData) noexcept;
    long CboCount(const FilterRef& ref) const;
    // Empties the choices (errors ignored), before a list is written anew.
    void ClearCboData(const FilterRef& ref) noexcept;
    // All choices joined by tabs (the grid's combo-list text).
    std::string SpdCboData(const FilterRef& ref) const;

    // Flags of value cell k; reading beyond n gives false; writing ignores errors.
    bool Enable(const FilterRef& ref, long lnArrayIndex) const;
    void Enable(const FilterRef& ref, long lnArrayIndex, bool bEnable) noexcept;
    bool ComboEdit(const FilterRef& ref, long lnArrayIndex) const;
    void ComboEdit(const FilterRef& ref, long lnArrayIndex, bool bComboEdit) noexcept;

    // Number of condition values of the descriptor (3, 2 or 1 after ColType; 0 before).
    long ValueCount(const FilterRef& ref) const { return static_cast<long>(at(ref).COLDATA.size()); }

    const FilterColumn& column(const FilterRef& ref) const { return at(ref); }

    // The filter as the target of the table-format copy routines (MduClsTSub.CopyColumns by
    // position, MduClsTSub.CopyColumnsExtra by ColName): each copied column value becomes the
    // first condition value of its descriptor, as text. Nothing else of the filter changes;
    // every error inside is ignored.
    void CopyData(const TableFormatObject& obTFmt) noexcept;
    void CopyDataETC(const TableFormatObject& obTFmt) noexcept;

private:
    FilterColumn& at(const FilterRef& ref);
    const FilterColumn& at(const FilterRef& ref) const;
    SqlPiece alternatives(const std::string& connector, const std::string& field,
                          const std::vector<std::string>& values, bool numeric, bool wildCard) const;

    std::vector<FilterColumn> cols_;
    bool ado_ = true;
};

}  // namespace core
