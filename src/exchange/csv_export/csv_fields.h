// The field writers of the CSV exports: the quoted style (texts between double quotes, numbers and
// empty fields bare; the title-items and map-information exports) and the plain style (every field
// bare; the V-LOT export). Each field is followed by "," or ends its line (CR LF). A record is
// built whole in memory and reaches the file only when its line is ended, so a record that fails
// half-way never leaves half a line behind; the file is written in Shift-JIS once the run ends.
//
//   CsvFieldWriter out;
//   out.WriteTextField("所在地", 255, false);
//   out.WriteNumberField(1200, 1, true);      // "所在地",1200 CR LF
//   out.saveCp932(path);
//
// Choices made: a double quote inside a quoted text is doubled, so a reader finds the text whole; a
// "," inside a plain text becomes "，", so it cannot add a column; a text cut to its byte limit is
// cut before a character that would not fit whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace dao {
class Recordset;
class Variant;
}  // namespace dao

namespace exchange::csv {

class CsvFieldWriter {
public:
    // Quoted style. mode 0: a negative value is written as 0; 2: 0 gives an empty field; 1: as it is.
    void WriteNumberField(double value, int mode, bool isLast);
    void WriteTextField(const std::string& text, int maxChars, bool isLast);
    // A code zero-padded to `digits` between quotes; Null or an empty value gives an empty field.
    void WriteCodeField(const dao::Variant& value, int digits, bool isLast);
    void WriteEmptyField(bool isLast);
    // Plain style.
    void WritePlainNumberField(double value, int mode, bool isLast);
    void WritePlainTextField(const std::string& text, int maxChars, bool isLast);
    // A line end with no field before it (the title-items export ends its records so).
    void EndLine();

    // Drops the fields of the record in hand (after a failure half-way through it).
    void DiscardRecord() { used_ = ended_; }
    // The lines ended so far.
    std::string_view utf8() const { return {buf_.get(), ended_}; }
    std::size_t lines() const { return lines_; }
    // Writes everything written so far, and the record in hand, as one Shift-JIS file through the
    // safe writer; false with the reason on failure.
    bool saveCp932(const std::string& path, std::string* why = nullptr) const;

    // The texts of the writers, for tests and the raw yardsticks.
    static std::string NumberText(double value, int mode);
    static std::string CleanText(const std::string& text, int maxChars);
    static std::string CleanPlainText(const std::string& text, int maxChars);

private:
    // Room for n more bytes: where they go. end(at) takes what was written up to `at`.
    char* room(std::size_t n) { return size_ - used_ >= n ? buf_.get() + used_ : grow(n); }
    char* grow(std::size_t n);
    void end(char* at, bool isLast);

    struct Free {
        void operator()(char* p) const;
    };
    // The ended lines (the first ended_ bytes), then the record in hand: UTF-8.
    std::unique_ptr<char, Free> buf_;
    std::size_t size_ = 0, used_ = 0, ended_ = 0;
    std::size_t lines_ = 0;
};

// NLCnvA: the named field of the recordset's current record; Text and Memo give "" for Null, at
// the end, after a seek that found nothing or when the field cannot be read; other types give 0
// then, and for an empty text.
dao::Variant NLCnvA(dao::Recordset& rs, const std::string& field);

}  // namespace exchange::csv
