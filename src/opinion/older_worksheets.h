// What the two older worksheet forms (SO_OPT_04, SO_OPT_08) share: their grid kept in SS実数テーブル
// (number and check-box cells) and SS文字テーブル (every other cell) under (頁番号 1, SS番号 0, 行番号,
// 列番号), the head row of 主テーブル (署, 最大行), the save of the whole grid in one transaction, and
// the version stamp of a database in the valuation folder's SouzoFile.ini.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace dao {
class Database;
}
namespace forms {
class Grid;
}

namespace opinion {

// Clears the text of every cell of rows 1..MaxRows, columns 1..cols; cell types, formats and
// colours stay (a check box becomes unticked).
void ClearGridText(forms::Grid& grid, int cols);

// The number a cell's text gives (thousands separators ignored; 0 for an empty or other text).
double CellNumber(const std::string& text);

struct OlderSheetHead {
    bool found = false;
    std::string office;
    double maxRow = 0;
};
OlderSheetHead ReadSheetHead(dao::Database& db);

// Puts the stored cells of rows 1..rows and columns 1..cols into the grid, cleared before: number
// cells from SS実数テーブル (0 stays empty), the others from SS文字テーブル.
void LoadSheetCells(dao::Database& db, forms::Grid& grid, int rows, int cols);

// A column of a layout stored before the current one: where it stood, which table holds it, and
// the grid column it goes to.
struct StoredColumn {
    int stored;
    bool number;
    int gridCol;
};
void LoadSheetColumns(dao::Database& db, forms::Grid& grid, int rows, std::span<const StoredColumn> columns);

// True when every text cell of rows 1..rows fits the 100 characters the store holds; otherwise a
// message names the first that does not, that cell becomes active, and false.
bool TextsFitStore(forms::Grid& grid, int rows, int cols, const std::function<std::string(int col)>& title);

// Writes 主テーブル row 1 and every cell of rows 1..rows, columns 1..cols (empty ones as 0 or "")
// in one transaction: a failure throws and leaves the stored worksheet as it was.
void SaveSheet(dao::Database& db, const std::string& office, double maxRow, const forms::Grid& grid, int rows, int cols);

// What a worksheet showed of its store as it loaded (the tax office, the row count and every cell's
// text): a worksheet left as it loaded is not written again, so opening and leaving it stores
// nothing, not even a first row of a worksheet never stored.
class ShownSheet {
public:
    void take(const std::string& office, double rows, const forms::Grid& grid, int cols);
    bool same(const std::string& office, double rows, const forms::Grid& grid, int cols) const;
    // Nothing taken: the next save writes (a worksheet read from an earlier layout is written anew).
    void forget() { taken_.reset(); }

private:
    static std::string shown(const std::string& office, double rows, const forms::Grid& grid, int cols);
    std::optional<std::string> taken_;
};

// "Ver" of the database's section in the open valuation folder's SouzoFile.ini ("" when none).
// None where the record stands but cannot be read (a folder in its place, no permission, emptied):
// what version the data is cannot be told, and no conversion is made on a guess.
std::optional<std::string> StoredVersionStamp(const std::string& databaseFile);
// Stamps are eight digits (year, month, day or the program version), so their text order is their
// order; a file without a stamp was written before stamps existed and counts as older.
// False for a stamp that could not be read.
bool StampBelow(const std::optional<std::string>& stamp, const std::string& threshold);

}  // namespace opinion
