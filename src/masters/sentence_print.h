// The printed list of sentences of SOU_BUN ("シート印刷"): title and sentence of each chosen row,
// wrapped to the width of an A4 page, through the print engine (1 preview, 2 PDF, else printer).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace masters {

struct SentencePrintRow {
    std::string title;
    std::string text;
};

// The lines a text takes at `bytes` Shift-JIS bytes a line: its own line breaks kept, long lines
// broken between characters.
std::vector<std::string> wrapSentenceLines(const std::string& text, int bytes);

// Prints the rows; answers the number of pages. quiet (PDF only): no offer to open the file.
int printSentences(const std::string& key, const std::vector<SentencePrintRow>& rows, int mode, int quiet = 0);

}  // namespace masters
