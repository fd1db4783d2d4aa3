// Errors of the database layer. Each carries the Jet/DAO error number that callers test for
// (3022 duplicate key, 3021 no current record, 3343/3049 unreadable file ...), so screen code can
// keep its "If Err.Number = 3022" branches as `catch (const dao::DaoError& e) { if (e.number() == 3022) ... }`.
#pragma once

#include <stdexcept>
#include <string>

namespace dao {

// Jet error numbers used by this layer.
namespace err {
inline constexpr int TypeMismatch = 13;            // 型が一致しません。
inline constexpr int InvalidPattern = 93;          // パターン文字列が不正です。
inline constexpr int InvalidArgument = 3001;
inline constexpr int TableExists = 3010;
inline constexpr int NoCurrentIndex = 3019;
inline constexpr int UpdateWithoutEdit = 3020;
inline constexpr int NoCurrentRecord = 3021;
inline constexpr int DuplicateKey = 3022;
inline constexpr int FileNotFound = 3024;
inline constexpr int DiskFull = 3026;              // no room left (a full disk, a quota, a file-size limit)
inline constexpr int ReadOnly = 3027;
inline constexpr int InvalidPassword = 3031;
inline constexpr int DiskError = 3043;             // the disk or the network failed a read or write
inline constexpr int InvalidPath = 3044;
inline constexpr int FileInUse = 3045;
inline constexpr int CannotOpen = 3049;            // damaged file
inline constexpr int TooFewParameters = 3061;      // unknown column name in SQL
inline constexpr int SyntaxError = 3075;
inline constexpr int TableNotFound = 3078;
inline constexpr int FieldTooSmall = 3163;         // Text(n) overflow
inline constexpr int FieldNotUpdatable = 3164;
inline constexpr int FieldDefinedTwice = 3191;
inline constexpr int DatabaseExists = 3204;
inline constexpr int Locked = 3218;
inline constexpr int OperationNotSupported = 3251;
inline constexpr int ItemNotFound = 3265;          // field or index not in collection
inline constexpr int FieldInIndex = 3280;
inline constexpr int FieldRequired = 3314;
inline constexpr int ZeroLengthString = 3315;
inline constexpr int UnrecognizedFormat = 3343;
inline constexpr int NumericOverflow = 3349;
inline constexpr int ObjectInvalid = 3420;          // database closed under a recordset
inline constexpr int ConversionError = 3421;
inline constexpr int NotAnIndex = 3800;
}  // namespace err

class DaoError : public std::runtime_error {
public:
    // `item`: the object the error is about when the layer knows it (for file errors, the file).
    DaoError(int number, std::string description, std::string item = {});
    int number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }
    const std::string& item() const noexcept { return item_; }

private:
    int number_;
    std::string description_;
    std::string item_;
};

// Throws DaoError with the number's standard Japanese text; `item` fills the object name the text names.
[[noreturn]] void raise(int number, const std::string& item = {});
// The standard Japanese text of a number (with `item` in place of the name).
std::string errorText(int number, const std::string& item = {});

}  // namespace dao
