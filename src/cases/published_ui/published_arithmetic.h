// The arithmetic of the published land-price cards: how the breakdown rows of a correction combine
// into its total under the rule word the file settings chose ("和", "積整", "積小"), and the
// estimated price from the published price and the two totals. Free functions: the cards read their
// boxes and rule labels and write the results back (SO_KEISAN::CalcK01Card .. CalcK04Card).
//
//   SO_KEISAN::PublishedTotal("積整", {2.5, -1.0});          // 101
//   SO_KEISAN::PublishedPrice(250000, 101, 101);              // 250000
#pragma once

#include <array>
#include <string>
#include <vector>

namespace SO_KEISAN {

// 100 plus the rows ("和"), or 100 times the product of (1 + row / 100) over the non-zero rows,
// rounded half up to a whole number ("積整") or to one decimal ("積小"); any other word gives 0.
double PublishedTotal(const std::string& rule, const std::vector<double>& rows);

// The published price carried by the time total (percent; 0 counts as no change) and divided by the
// individual-factor total (percent; 0 counts as no change), rounded half up to whole yen.
double PublishedPrice(double price, double timeTotal, double individualTotal);

// The two rule words of the file's option slots 0-5 (Set_Label): for each total, the word of the last
// of its three slots that holds 1, else the word it had.
std::array<std::string, 2> PublishedRuleWords(const std::array<double, 6>& slots, std::array<std::string, 2> current);

}  // namespace SO_KEISAN
