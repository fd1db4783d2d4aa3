// What an import makes of a delivered line, told against what the case holds: before the export
// delivers, each line is stored by the import's own savers into a preview (nothing written, see
// reading::ImportPreview) and the boxes named here are compared with the case. A box that would come
// back otherwise (a word outside its code list, a word a wording table of the import turns into
// another, a value the import works out again from other columns) becomes one line of the
// question asked before the delivery: "管理名－番号：box「stored」→「back」".
//
//   reading::ImportPreview preview;
//   ... the saver run in a reading::PreviewScope on the line ...
//   for (auto& n : TransactionChanges(1, preview, held)) changes.push_back(label + "：" + n);
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace exchange::pubformat {

namespace reading {
class ImportPreview;
}

// What the case holds, as the writer read it (texts trimmed, a missing value as 0 or "").
struct HeldValues {
    std::function<std::string(int control, bool second)> text;   // the card's text box (second form)
    std::function<double(int control, bool second)> number;      // the card's number box
    std::function<std::string(int row, int col)> gridText;       // the factor grid
    std::function<std::string(const char* field)> mainField;     // 主テーブル / 賃貸事例１
    std::function<double(int page, int value)> rentalNumber;     // 賃貸事例２
};

// The boxes of a transaction card (kind 1 general, 2 large factory, 3 golf course) that come back
// otherwise than they left, as notes "box「stored」→「back」".
std::vector<std::string> TransactionChanges(int kind, const reading::ImportPreview& preview, const HeldValues& held);
// The same for a rental case.
std::vector<std::string> RentalChanges(const reading::ImportPreview& preview, const HeldValues& held);

// A box the question may name (kind 1 general, 2 large factory, 3 golf course, 4 rental): where the
// case keeps it and the name the question gives it. Grid cells (rows 1 to 12) are named with their
// row ("標準化補正（項目）3行目").
struct AskedBox {
    std::string table;  // "文字テーブル", "実数テーブル", "SS文字テーブル", "主テーブル", "賃貸事例１", "賃貸事例２"
    std::string form;   // the form; the field of a main row; the page of 賃貸事例２
    int control = 0;    // the control; the grid's column; the value number of 賃貸事例２
    std::string name;
};
std::vector<AskedBox> AskedBoxes(int kind);

}  // namespace exchange::pubformat
