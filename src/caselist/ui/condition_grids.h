// The eight condition grids of the extraction-condition dialog as data: for each grid its header,
// columns and rows; for each row its title, cells (per value column), unit labels and pick list.
// The row numbers are the extractions' row numbers.
#pragma once

#include <string>
#include <vector>

namespace caselist::ui {

enum class CondCell : char { Static, Text, Number, Ym, Ymd, Combo, Locked };

struct CondCellDef {
    CondCell type = CondCell::Static;
    int length = 0;          // text: characters
    int ints = 0, decs = 0;  // number: integer digits and decimals
    bool group = false;      // number: digit grouping
    std::string label;       // static: the unit label; combo: the choices joined by tabs
};

enum class PickKind : char {
    None,
    Fixed,              // the listed texts
    PrefInData,         // list kind 21
    CityInData,         // list kind 22
    AppraisersDefault,  // list kind 0 of MST_004_pp, pp the default prefecture
    AppraisersOfPref,   // list kind 0 of MST_004_pp, pp the grid's prefecture
    AppraisersInData,   // list kind 25
    Master,             // master by number
    DataMaster,         // masters 141-146: values found in the case data
    File,               // a master or code file by name and list kind
    MainStations,       // list kind 26
    MainBusStops,       // list kind 27
};

struct PickDef {
    PickKind kind = PickKind::None;
    int number = 0;          // master number; list kind for File
    int length = 0;          // text length a pick keeps (bytes); 0: the whole item
    int width = 1800;        // twips; 0: as the previous list had it
    std::string file;        // File: "CODE_052.MDB" (code files in the unified-code folder) or "MST_..."
    std::vector<std::string> fixed;
    std::vector<int> cols;   // the columns offering the list; empty: every value column
};

struct CondRowDef {
    std::string title;
    bool heading = false;
    std::vector<CondCellDef> cells;  // columns 2, 3, ... (missing: static, empty)
    PickDef pick;
};

struct CondGridDef {
    std::string header;
    int cols;        // columns of the grid (the last value column is 5, or 6 for the rental grid)
    int lastValueCol;
    int prefRow;     // the 県ｺｰﾄﾞ row; 0: none
    std::vector<CondRowDef> rows;  // row 1 first
    std::vector<int> codeRows;     // rows whose picks write a code
    int appraiserRow;              // the row whose picks write a name of at most 20 bytes; 0: none
};

// Grid 0 .. 7.
const CondGridDef& conditionGrid(int index);

}  // namespace caselist::ui
