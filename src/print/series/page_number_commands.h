// The page-number tab's buttons of the report print screens of the three series: 8 保存, 9 呼出,
// 10 クリア of the page numbers (SO_Page.MDB), and 0 行単位番号計算 / 11 連番計算, which number the
// pages again, asking whether the published-price cards get numbers too, while every land keeps
// the pages marked for it. What the series differ in is data (`PageNumberCommands`).
#pragma once

#include <functional>
#include <vector>

namespace forms {
class CheckBox;
class Grid;
}

namespace print {

struct PageNumberCommands {
    forms::Grid& lands;        // the land list with its marks
    forms::Grid& numbers;      // the page numbers
    forms::CheckBox& saved;    // ticked once the numbers are saved
    int numberColumn;          // the standard land's number in the land list
    std::vector<int> markColumns;
    const char* cardQuestion;  // "AS-4-1　公示価格・基準地価格カード": the cards the question names
    const char* lineBreak;     // the line break of the messages
    // Reads the lands again and numbers their pages: the cards numbered too, one run of numbers
    // across the lands.
    std::function<void(bool numberCards, bool runningNumbers)> renumber;
};

// The button `index`; others do nothing.
void RunPageNumberCommand(int index, const PageNumberCommands& commands);

}  // namespace print
