// The rows of each zone's regional-factor grid, shared row for row by every screen that shows or
// reads a zone's regional factors: the format editor SO_YOU_4, its print and the correction inputs.
// The row number is the 行番号 under which "SO_YOU_4.MDB" keeps the row, so this layout must not move.
//
//   const auto& g = tables::You4Layout(T_sisan::GetYotoNo("商業地"));   // grid 2, 73 rows
//   for (int r = 3; r <= g.rows; ++r) if (g.row(r).kind == tables::You4RowKind::Fixed) ... g.row(r).item;
//
// Grid indexes are 1 住宅地, 2 商業地, 3 工業地, 4 大規模工場用地, 6 宅地見込地 and ゴルフ場 (no 5).
#pragma once

#include <string>
#include <vector>

namespace tables {

enum class You4RowKind {
    Heading,    // rows 1 and 2
    Fixed,      // a built-in factor item (column 2 a label)
    Free,       // an item of the user's own (column 2 editable)
    Separator,  // the row that closes a group: "条件格差"
};

struct You4Row {
    You4RowKind kind = You4RowKind::Heading;
    int group = -1;           // 0 街路, 1 交通接近, 2 環境, 3 行政, 4 その他; -1 for rows 1 and 2
    bool groupStart = false;  // the group's first row: its name stands in column 1
    std::string item;         // column 2 of a fixed row; "条件格差" on a separator
    std::string publicItem;   // column 8: the factor's name in the published land-price survey
};

struct You4GridLayout {
    int index = 1;
    int rows = 0;
    std::string title;  // heading of column 2
    std::vector<You4Row> rowList;  // rowList[r - 1] is row r
    const You4Row& row(int r) const { return rowList.at(static_cast<std::size_t>(r - 1)); }
};

// The group names of column 1, by group number.
const char* You4GroupName(int group);
// The layout of a grid index; any index other than 2, 3, 4 and 6 gives grid 1.
const You4GridLayout& You4Layout(int gridIndex);
// The fixed pick list of column 5, 6 or 7 for a group of a grid, after its leading empty entry;
// empty for その他 and other columns.
const std::vector<std::string>& You4LinkedList(int gridIndex, int column, int group);

}  // namespace tables
