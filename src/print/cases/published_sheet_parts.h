// What the published land-price card sheets share: the point number, the option marks and the
// texts their template lists change to, whichever page layout places them.
#pragma once

#include <initializer_list>
#include <string>

namespace SO_JRI_PRN {

class CaseSheet;

namespace published {

bool isAny(const std::string& v, std::initializer_list<const char*> words);
std::string trimBlanks(std::string v);

// The area list before the mark ("準都計" replaces 都計外); `abbreviated` the golf sheet's 市・調 list.
std::string areaList(const std::string& area, bool abbreviated = false);
// The word of the area list the value marks: 0 市街化, 1 調整, 2 非線引, 3 the fourth word; -1 none.
int areaWord(const std::string& area);

// The frontage list before the mark, and the numeral a one- to four-way value draws ("" none).
const char* frontageList(const std::string& front);
const char* frontageWays(const std::string& front);

// The point number of the card: the name (with the prefecture mark for a 基準地, kind 2), the use code
// and the serial.
std::string pointNumber(CaseSheet& s, int kind);
// The access rows of the two-column sheets, from the station row at y: the line and station (narrowed
// over 24 bytes) with its distance, three distances 400 apart below it, then two text rows. Texts start
// at textX, numbers end at numberX, units start at unitX.
void accessRows(CaseSheet& s, const char* card, long textX, long numberX, long unitX, long y);
// The case symbol, right-aligned at (x, y); 0 prints nothing.
void caseSymbol(CaseSheet& s, double symbol, long x, long y);

}  // namespace published
}  // namespace SO_JRI_PRN
