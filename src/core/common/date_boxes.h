// The boxes (or a grid's cells) in which a screen takes a date: an era box (明治 ... 令和) with the
// era year, or a western year alone; the month and the day where the date has them. Each box refuses, as it is
// left, what would make a date that does not exist, and its message gives what the box takes: an
// era not in the era list, a month or day of 0, a month past 12, a day past the last of its month
// (2月30日), a change of the year, era or month that leaves the day typed before outside its
// month (2月29日 of a year that has none), and a date that holds no day of its era as far as it is
// given (昭和64年1月8日, 令和元年4月, 平成32年: era_days.h), the era's first and last day in the
// message. What no date has in a part (13月, an era the list lacks) is refused as the part is
// left; what the parts make together (令和元年4月30日, 2月30日) is judged as the date is left: the
// boxes are one whole (forms::EntryWhole), so the user may go to another part and put that right
// first, and a part held so is taken as soon as the parts make a day. An empty box is a part not
// known yet, and what the screen puts into the boxes (a stored date loaded) is not checked as it
// is put there; a box typed into then answers for the date the boxes make.
//
// Deliberately not refused here: a year of 0 (the title page notes it, as it notes any price time
// outside its era: a price time is 1 January of its year, and its year box takes 令和1).
#pragma once

#include <string>

namespace forms {
class Grid;
class NumberBox;
class TextBox;
}  // namespace forms

namespace core {

struct DateBoxes {
    forms::TextBox* era = nullptr;  // none: the year is a western year
    forms::NumberBox* year = nullptr;
    forms::NumberBox* month = nullptr;
    forms::NumberBox* day = nullptr;
};

void CheckDateBoxes(const DateBoxes& date);

// What is wrong with the date the boxes hold as they stand (a stored date loaded into them): the
// message of DateDoesNotExist (era_days.h), the date named in it; empty when it exists as far as it
// is given, or has no era.
std::string DateBoxesProblem(const DateBoxes& date);

// A date in the cells of a grid (an era cell and number cells beside it): each cell refuses what the
// boxes refuse, and the cells are one whole as the boxes are (Grid::addCellWholeCheck): a part the
// other cells leave outside its month or era waits while the user puts another cell right.
struct DateCells {
    struct Cell {
        int col = 0, row = 0;  // 0: the date has no such part
        explicit operator bool() const { return col > 0; }
        bool operator==(const Cell& o) const { return col == o.col && row == o.row; }
    };
    Cell era, year, month, day;
};

void CheckDateCells(forms::Grid& grid, const DateCells& date);

}  // namespace core
