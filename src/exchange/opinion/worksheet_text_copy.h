// The worksheet text copies (WorksheetTextCopy): "SO_OPT_11.TXT" (first record "SO2025" and the
// count, then one record per copied row: its cells from column 2 by cell type, ending with an empty
// item), "SO_OPT_11_H.TXT" (the land's location-differential data of SO_OPT_11_H.MDB, one record
// per copied row with a number) and "SO_OPT_04.TXT" (first record "H21", the older worksheet's
// rows). CP932, comma-separated, texts in double quotes (a quote inside becomes ”), numbers plain.
//
// Readers take every version the copies were written in: a first item sorting before "H21" is
// the count itself (the oldest copies), "H21" to "H27" the older row layout, "H28" and later the
// current one. A record is read to its line's end, so a short or long record never shifts the next.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace forms {
class Grid;
}
namespace T_sisan {
class TextRecordWriter;
class TextRecordReader;
}  // namespace T_sisan

namespace opinion_exchange {

inline constexpr char kCopyTag[] = "SO2025";
inline constexpr char kOlderCopyTag[] = "H21";

// How a cell travels: a number (float, integer, check box and number cells), a text (edit and
// drop-down cells) or not at all (buttons, static texts).
enum class CellItem { None, Number, Text };
CellItem ItemOf(const forms::Grid& grid, int col, int row);

// How every column of a worksheet grid travels. The worksheets type whole columns (only their
// button column varies by row, between a button and a static text, which travel alike), so the
// layout of one row serves every row.
std::vector<CellItem> ColumnItems(const forms::Grid& grid, int row = 1);

// The row record of a grid row: columns 2 to the grid's last, then the empty final item.
void WriteRowRecord(T_sisan::TextRecordWriter& out, const forms::Grid& grid, int row);
void WriteRowRecord(T_sisan::TextRecordWriter& out, const forms::Grid& grid, int row, const std::vector<CellItem>& columns);

// The factor data of lands, read from SO_OPT_11_H.MDB of the open valuation file while it lives.
class FactorSource {
public:
    FactorSource();
    ~FactorSource();
    FactorSource(const FactorSource&) = delete;
    FactorSource& operator=(const FactorSource&) = delete;
    // One factor record of the land (nothing for an empty number); the 17 default items when the
    // database or the land's row is missing.
    void WriteFactorRecord(T_sisan::TextRecordWriter& out, const std::string& land);

private:
    struct Impl;
    Impl* impl_;
};

struct CopyHead {
    std::string tag;  // "H20" for a copy whose first item is the count
    long count = 0;
    bool current = false;  // "H28" or later: the current row layout
};
// Reads the first record (the tag and the count) to its line's end.
CopyHead ReadCopyHead(T_sisan::TextRecordReader& in);

// Reads one row record into a row of a list grid laid out like the worksheet: columns 2 to
// lastCol by the list cell's type, number-type cells (13) only when withNumberType, then the rest
// of the line. False when the file ended before the record.
bool ReadRowRecord(T_sisan::TextRecordReader& in, forms::Grid& list, int row, int lastCol, bool withNumberType);
bool ReadRowRecord(T_sisan::TextRecordReader& in, forms::Grid& list, int row, int lastCol, const std::vector<CellItem>& columns);
// The columns a record of that layout carries: ColumnItems of the list, the number-type columns
// left out unless withNumberType.
std::vector<CellItem> RecordItems(const forms::Grid& list, bool withNumberType);

// The items of the next line (the enclosing quotes of text items removed); empty at the end.
std::vector<std::string> ReadLineItems(T_sisan::TextRecordReader& in);

}  // namespace opinion_exchange
