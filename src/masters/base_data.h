// The base copies of the masters that the program folder's "Kihon" ships, made by the program's
// own creators from the catalogues: a build step writes them (src/tools/make_kihon.cpp), start-up
// installs them into the data folders, and the masters' "基本マスタから読込" commands read them.
#pragma once

#include <string>
#include <vector>

namespace masters {

// The era names of the era table, oldest first (明治 ... 令和).
std::vector<std::string> eraNames();

// The words the base copy of general master n ships (lines in order); empty for a master that
// starts empty (places, names, the user's own wording).
std::vector<std::string> baseWordsOf(int master);

// Writes into `kihon` (the program folder's "Kihon"):
// - Mst: the general masters 2-136 in their catalogue layouts; the era master 2 holds the era
//   names, the masters of baseWordsOf their words, the others are empty;
// - MST_KAN: the era master (mst_001: row n = the n-th era, its code the Western year before the
//   era's first year, 明治 1867 ... 令和 2018) and the prefecture master
//   (mst_002: row and code n = prefecture n).
// Files already there keep their content, except that the era lists and the word lists are
// written afresh.
void writeMasterBaseCopies(const std::string& kihon);

}  // namespace masters
