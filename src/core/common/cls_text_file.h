// ClsTextFile: comma-separated text files in CP932 with CR LF, written in the Write # form and read
// back item by item (Input #) or line by line. Table-format objects (master rows, worksheet rows)
// take part through the TableFormat interface below.
//
// Bytes that are not valid CP932 never reach a caller as text: the reader answers -1 and
// LastError() says which line it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/record_value.h"

namespace shell {
class SafeWriter;
}

namespace core {

// What ClsTextFile needs of a table-format object. Columns are numbered from 1.
class TableFormat {
public:
    virtual ~TableFormat() = default;
    virtual long ItemCount() const = 0;
    // "Byte", "Integer", "Long", "Single", "Double", "Currency", "String", "Memo", "Date", "Boolean".
    virtual std::string ColType(long i) const = 0;
    virtual std::string ColTitle(long i) const = 0;
    // COLDATA(i) as a record value, for writing.
    virtual RecordValue ColumnValue(long i) const = 0;
    // Resets every column to the empty value of its type (MduClsTSub.ClearColumns).
    virtual void ClearColumns() = 0;
    // COLDATA(i) = the text converted to the column's type (MduClsTSub.TextToColumnValue); a text
    // that does not convert gives the type's empty value. False when there is no column i.
    virtual bool SetColumnFromText(long i, const std::string& text) = 0;
};

class ClsTextFile {
public:
    ClsTextFile();
    ~ClsTextFile();
    ClsTextFile(const ClsTextFile&) = delete;
    ClsTextFile& operator=(const ClsTextFile&) = delete;

    // Opens for reading; false when the file cannot be opened.
    bool ReadOpenText(const std::string& szFullPath);
    // Reads from bytes in memory (CP932) by the same rules; fullpath stays empty.
    void ReadOpenBytes(std::string bytes);
    // bOpenOutPut true creates or empties the file, false appends; false on failure. A file that
    // is emptied is in fact written beside it and takes its place at CloseText, so a failed write
    // (a full disk) leaves the previous file whole. `ownerOnly` (with bOpenOutPut): the file is
    // readable by its owner only (0600) whether new or replaced - a text that carries the user's cases.
    bool WriteOpenText(const std::string& szFullPath, bool bOpenOutPut, bool ownerOnly = false);
    // Closes the file; false (with LastError) when what was written could not be kept whole.
    bool CloseText();

    std::int16_t FileNo() const { return fileNo_; }
    const std::string& fullpath() const { return fullpath_; }
    std::int32_t ColCnt() const { return colCnt_; }
    // Field i of the last FileReadExNonObj line; empty outside 1..ColCnt.
    std::string COLDATA(std::int32_t lnIndex) const;

    // Result codes: 0 read (or skipped), -1 error (the object may be partly filled), -2 at the end.
    int FileRead(TableFormat& obTFmt);
    int FileReadEx(TableFormat& obTFmt, bool bSkipFlg);
    int FileReadExNonObj(bool bSkipFlg);
    // The next whole line; empty at the end of the file or on error.
    std::string FileReadGetLine();

    bool FileWrite(const TableFormat& obTFmt);
    bool FileTitleWrite(const TableFormat& obTFmt);
    // One value; bEnd ends the record. False when the file cannot take it.
    bool FileWriteNonObj(const RecordValue& vData, bool bEnd);

    // True when no file is open or the open file is at its end.
    bool EOFText() const;

    // Why the last call failed (Japanese, for a message box); empty after a success.
    const std::string& LastError() const { return lastError_; }

    // The fields of one line as the line readers split it (quotes protect commas; a doubled quote
    // inside quotes is one quote; a quote that does not close its field is kept).
    static std::vector<std::string> SplitLine(const std::string& line);

private:
    enum class Mode { Closed, Read, Write };
    // The next raw line (without its line end), a view into the file's bytes; false at the end.
    bool nextRawLine(std::string_view& line);
    bool decode(std::string_view raw, std::string& out);
    bool writeRaw(const std::string& bytes);
    // What is appended goes out in blocks; false (with LastError) when the file does not take it.
    bool flushAppended();
    // Reads one Input # item; false at the end of the file.
    bool readItem(std::string& item);

    Mode mode_ = Mode::Closed;
    std::int16_t fileNo_ = 0;
    std::string fullpath_;
    std::int32_t colCnt_ = 0;
    // The fields of the last FileReadExNonObj line: one text and the end offset of each field, so
    // a line of many empty fields costs a few bytes per field.
    std::string fieldText_;
    std::vector<std::uint32_t> fieldEnds_;
    std::string data_;            // the whole file while reading
    std::size_t pos_ = 0;
    long lineNo_ = 0;             // lines consumed so far, for messages
    int appendFd_ = -1;                         // appending
    std::string appended_;                      // not written out yet
    std::unique_ptr<shell::SafeWriter> safe_;   // replacing
    std::string lastError_;
};

}  // namespace core
