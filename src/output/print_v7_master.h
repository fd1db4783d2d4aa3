// The print name of a municipality (PRINT_V7.GetMasterPrintText), from the prefecture's municipality
// master "MST_003_nn.MDB" in the case-master folder.
#pragma once

#include <string>

namespace PRINT_V7 {

// The master's 印刷内容 of the municipality joined in front of `text` (KELMAR::JoinMunicipality:
// nothing of it that the text already holds; the last matching row wins);
// `text` alone when flag is 0, a code is 0, the master is missing or the code is not listed. Adds
// the field 印刷内容 (Text 30) to a master that lacks it.
std::string GetMasterPrintText(int flag, int prefectureCode, long municipalityCode, const std::string& text);

}  // namespace PRINT_V7
