// The boxes in which a screen takes a date: an era box (明治 ... 令和) with the era year, or a
// western year alone; the month and the day where the date has them. Each box refuses, as it is
// left, what would make a date that does not exist, and its message gives what the box takes: an
// era not in the era list, a year, month or day of 0, a month past 12, a day past the last of its
// month (2月30日), and a change of the year, era or month that leaves the day typed before outside
// its month (2月29日 of a year that has none). An empty box is a part not known yet, and what the
// screen puts into the boxes (a stored date loaded) is not checked.
//
// Deliberately not refused here, as ClsDate does not refuse them: an era year past the era's end
// (平成32, which stored dates use) and a month before the era began. The saves that check the
// whole date (IsValidEraDate) still do.
#pragma once

namespace forms {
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

}  // namespace core
