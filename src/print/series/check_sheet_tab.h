// The check-sheet tab of the report print screens of the three series: the land list (vaSpread3)
// beside the check items (vaSpread4), the land shown with its answers painted and a remark per
// check item kept in the registry as SO_02 メモ(1, n), and each land's "no" count. What the series
// differ in is data (`CheckSheetTable`): how many items, which ones the count takes, the grid row of
// an item and where the answers come from.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace forms {
class Grid;
}

namespace print {

using CheckSheetAnswerRow = std::array<std::int16_t, 27>;  // 0 not answered, 1 yes, 2 no, 3 not applicable

// A check item as the tab shows it: its form and section, the question, and the two answers.
struct CheckSheetItem {
    const char* section;
    const char* question;
    const char* yes;
    const char* no;
};

struct CheckSheetTable {
    int items = 24;    // check items 1 .. items, each with a remark
    int counted = 26;  // "不正数" counts the "no" answers of items 1 .. counted
    std::function<int(int item)> rowOf;
    std::function<CheckSheetAnswerRow(const std::string& standardLandNumber)> answersOf;
};

class CheckSheetTab {
public:
    // The land list's columns: the sequence number (made active) and the standard land's number.
    static constexpr int kColSeq = 3, kColNumber = 4;

    CheckSheetTab(forms::Grid& lands, forms::Grid& items, CheckSheetTable table);

    // The items grid of `rows` rows: its headings, every cell locked but the remarks, each heading
    // row across the grid (`headingHeight` 0: the row keeps its height), each item's texts on its
    // row, as high as its longer text.
    void buildItems(int rows, const std::vector<std::pair<int, const char*>>& headings, double headingHeight,
                    const std::vector<CheckSheetItem>& items);

    // The series' check run over lands, calling `afterLand` after each land's chain; true when every
    // land was checked through.
    using CheckLands = std::function<bool(const std::vector<std::string>& lands,
                                          const std::function<void(const std::string&)>& afterLand)>;
    // The tab shown: the first visit checks every land of `landList` and shows what it found at
    // once, keeping each land's answers for the count (a land another program kept from the check
    // is checked again at the next visit); then the land of the list's active row is shown and the
    // "no" of every land counted.
    void visit(forms::Grid& landList, const CheckLands& checkLands);

    // The remarks shown are stored under the land they were typed for (kept apart from the grid's
    // active row, which may already stand on another land), then the land of `row` is shown.
    void show(int row, bool storeOnly);
    // Every answer and remark taken off the items.
    void clear();
    // The land's answers and remarks into the items: nothing for a land the registry lacks.
    void load(const std::string& number);
    // The items' remarks stored for the land: all in one transaction or none.
    void store(const std::string& number);
    // The "no" count of every listed land, from the answers of the last check run where it kept them.
    void countFailures();

    // The land whose answers the items show (empty: none).
    const std::string& land() const { return land_; }
    // A new showing of the screen: no land shown, the next visit checks again.
    void reset() {
        land_.clear();
        checkedOnce_ = false;
    }
    // Answers kept by the first visit's check run, by land.
    std::map<std::string, CheckSheetAnswerRow> runAnswers;

private:
    forms::Grid& lands_;
    forms::Grid& items_;
    CheckSheetTable table_;
    std::string land_;
    bool checkedOnce_ = false;
};

}  // namespace print
