// The KELMAR routines that look a code up in a master or code database of the data folders.
// Neither raises: a missing or unreadable database gives the "nothing found" answer.
#pragma once

#include <cstdint>
#include <string>

namespace KELMAR {

// CheckLandKindCodeWith over table コード表 of CODE_106.MDB in the unified-code folder: a code that
// the table does not hold is an earlier code; without the file every code counts as in force.
std::int32_t CheckLandKindCode(const std::string& code, const std::string& family);

// The コード of the era named in table マスタ (field 内容) of MST_001.MDB in the case-master folder;
// 0 for an empty name, a missing file or row.
std::int32_t GetEraCode(const std::string& eraName);

}  // namespace KELMAR
