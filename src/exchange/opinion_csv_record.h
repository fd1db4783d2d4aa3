// The tax office's expert-opinion CSV: one record per principal standard land with up to seven
// branch lands. clsTFmtOPT_11 is the residential (宅地, "…T.csv") layout of 59 columns,
// clsTFmtOPT_11N the farmland and forest (農地・山林, "…N.csv") layout of 70. A record reads and
// writes one line at a time; the callers move values between it and the worksheet by column name.
//
//   clsTFmtOPT_11 in;
//   if (!in.ReadOpenText(path)) ...
//   in.FileReadEx(true);                         // the title line
//   while (!in.EOFText()) {
//       in.Clear();
//       if (in.FileReadEx() != 0) ...            // -1: not CP932, or a broken line
//       std::string key = in.COLDATA("F_SHUYO_HYOJUNTI_BANGO").toText();
//   }
//
// Files are CP932 with CR LF (a UTF-8 file is refused, naming its first line beyond ASCII). A line
// is split at commas outside double quotes; inside a quoted field a doubled quote is one quote and
// a lone quote stays a character when no comma follows it. A written line quotes every text (a
// quote inside doubled) and writes numbers as plain decimals.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/common/table_format.h"

namespace exchange {

class OpinionCsvRecord : public core::TableFormatRow {
public:
    ~OpinionCsvRecord() override;
    // A copy holds the values and the layout, not the open file.
    OpinionCsvRecord(const OpinionCsvRecord& other);
    OpinionCsvRecord& operator=(const OpinionCsvRecord& other);

    // Reading: the whole file is taken in and checked as CP932 at once; false when it cannot be
    // opened or is not CP932 text (LastError says which).
    bool ReadOpenText(const std::string& path);
    // Writing: the lines go to a temporary beside the file and replace it only at CloseText, so a
    // failed write leaves what was there. overwrite false appends to the file's text.
    bool WriteOpenText(const std::string& path, bool overwrite = true);
    // False when what was written could not be kept whole.
    bool CloseText();
    bool EOFText() const;

    // 0 read, -1 error, -2 at the end. skip consumes the line and leaves the columns alone.
    int FileReadEx(bool skip = false);
    // The number of fields of the last line read (a short line has fewer than ItemCount).
    long LastFieldCount() const { return lastFields_; }
    // The line number (from 1) of the last line read.
    long LastLineNumber() const { return lineNo_; }

    bool FileWrite();
    // As FileWrite, but a number whose write class is 2 is written as "" when it is 0.
    bool FileWriteLocal();
    bool FileWriteTitle();

    // The write class of a column: 1 always a number, 2 a zero may be written as "".
    long DBSIGN(const core::ColumnRef& ref) const;
    void DBSIGN(const core::ColumnRef& ref, long sign) noexcept;

    const std::string& LastError() const { return lastError_; }

    // The layout's fields split from one line (the reader's rule), for tests and tools.
    static std::vector<std::string> SplitLine(const std::string& line);

protected:
    OpinionCsvRecord(std::vector<core::ColumnDescriptor> columns, std::vector<long> signs);

private:
    bool writeLine(bool local);
    std::vector<long> signs_;
    std::string data_;
    std::size_t pos_ = 0;
    bool reading_ = false;
    long lastFields_ = 0;
    long lineNo_ = 0;
    struct Output;
    std::unique_ptr<Output> out_;
    std::string lastError_;
};

}  // namespace exchange

// 宅地: 24 main columns, then seven branch groups of five.
class clsTFmtOPT_11 : public exchange::OpinionCsvRecord {
public:
    clsTFmtOPT_11();
};

// 農地・山林: 21 main columns, then seven branch groups of seven.
class clsTFmtOPT_11N : public exchange::OpinionCsvRecord {
public:
    clsTFmtOPT_11N();
};
