// "SO_MAP.txt", the drawing register rows of a case backup: a first record (tag "SO2023" and the
// count), then one line per backed-up case, in the order of the kind's text: kind label, 管理名,
// 管理番号, 0, 位置図, 地形図 and an empty item. Record r belongs to row r of the restore list.
#pragma once

#include <string>
#include <vector>

namespace forms {
class Grid;
class Label;
class ProgressMeter;
}  // namespace forms

namespace backup {

struct DrawingRow {
    std::string kind;      // 事例区分
    std::string name;      // 管理番号 (the case's 管理名)
    double number = 0;     // 管理番号１
    double number2 = 0;    // 管理番号２
    std::string drawings[2];  // 位置図, 地形図
};

bool writeDrawingDump(const std::string& path, const std::vector<DrawingRow>& rows, std::string* why = nullptr);
// The first `rows` records (trailing blanks removed with trim). A dump that ends before: with
// cutShort the records read so far and the reason there, else T_sisan::TextRecordError.
std::vector<DrawingRow> readDrawingDump(const std::string& path, int rows, bool trim, std::string* cutShort = nullptr);

// The drawings of the rows still ticked in a restore list, from the dump unpacked in the program
// folder's "TMP": each row's register row (事例区分 from the dump, or kindOverride) and its images
// into the open valuation file; the rows are unticked as they are done.
void restoreDrawings(forms::Grid& list, const std::string& kindOverride, bool trim, forms::ProgressMeter& meter,
                     forms::Label& status);

}  // namespace backup
