// What the case list's batch tools share: the ticked rows and their case keys, the card that opened
// the list and whether it shows a case, the card reloads after a tool changed a stored case, and
// the list refresh by the name box.
#pragma once

#include <string>

namespace forms {
class Form;
class Grid;
}  // namespace forms
namespace caselist::ui {
class KAN_JireiIchiran;
}

namespace caselist::batch {

using Window = caselist::ui::KAN_JireiIchiran;

bool ticked(const forms::Grid& grid, int row);
void untick(forms::Grid& grid, int row);

// The case key of a list row: column 2 text, column 3 numeric value (whole: rounded).
struct Key {
    std::string name;
    double number = 0;
    bool empty() const;
};
Key rowKey(const forms::Grid& grid, int row, bool whole = false);

// The form name of the card that opened the list ("" for none).
std::string callerName(const Window& w);
// True when the card's key boxes (text array element 0, number array element 0) hold the key.
bool cardShows(const forms::Form* card, const char* textArray, const char* numberArray, const Key& key);
// The flat card that opened the list (Qv_SO_S01, Qv_SO_S05, Qv_SO_Z01) reloads its case from the
// store when it shows the key, without saving what it showed first (the store now holds more
// recent values of that case).
void reloadFlatCaller(Window& w, const Key& key);
// The same for a flat card wherever it is loaded (nullptr: nothing).
void reloadFlatCard(forms::Form* card, const Key& key);
// The loaded form of that name (the user's card), or nullptr.
forms::Form* loadedCard(const std::string& name);
// The transaction card (SO_T01_1 .. SO_T03_1) that opened the list reloads the case it shows when it
// is the key, without saving first.
void reloadTransactionCaller(Window& w, const Key& key);

// The name box holds a name: the cases of that name (呼出); otherwise all cases (全呼出).
void listByNameBox(Window& w);

// The list's database exists.
bool listDatabaseThere();

// A number as plain text ("12", "0.5").
std::string plain(double v);

}  // namespace caselist::batch
