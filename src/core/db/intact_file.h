// Before a tool writes into a database another failure may have damaged (a bulk copy, an import):
// the file's own check first, so that a damaged file is never written into and made worse.
#pragma once

#include <string>

namespace KELMAR {

// True when the file is missing (it will be made) or its check finds it sound; otherwise the user is
// told, with the file named, that nothing is written into it, and the answer is false. A file another
// program holds is not judged here (the write itself then says so).
bool CheckFileBeforeWriting(const std::string& path);

}  // namespace KELMAR
