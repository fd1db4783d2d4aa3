/*
 * Translates between cell addresses such as "$AB$12" and one-based row and column numbers,
 * accepting either letter case and optional dollar signs but no other text.
 */
#include <cctype>

#include "platform/xlsx/xlsx.h"

namespace xlsx {

std::optional<CellRef> parseCellRef(const std::string& text) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '$') ++i;
    int col = 0, letters = 0;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        // Letters are digits 1 to 26, with no zero: "AB" gives 1 * 26 + 2 = 28. The three-letter
        // limit keeps this small.
        col = col * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
        ++i;
        if (++letters > 3) return std::nullopt;
    }
    if (letters == 0) return std::nullopt;
    if (i < text.size() && text[i] == '$') ++i;
    long row = 0;
    int digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        row = row * 10 + (text[i] - '0');
        ++i;
        if (++digits > 7) return std::nullopt;
    }
    if (digits == 0 || i != text.size() || row < 1 || row > 1048576 || col > 16384) return std::nullopt;
    return CellRef{int(row), col};
}

std::string cellName(int row, int col) {
    std::string letters;
    // Subtracting 1 allows for the missing zero: 28 gives 'B', then 1 gives 'A'.
    for (int c = col; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

}  // namespace xlsx
