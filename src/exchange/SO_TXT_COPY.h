// SO_TXT_COPY: the backup copy of ticked cases to files (mode 0) or to an archive (mode 1), for the
// kind named by CurrentSheetName. Only its entry point is here: the dialog is not built yet, so
// Available() is false, the commands that open it stay disabled, and Disp refuses with an error
// rather than pretend a copy.
#pragma once

#include <string>

namespace SO_TXT_COPY {

bool Available();
// The calling window's name, its 大規模区分 and the mode.
void Disp(const std::string& callerName, int daikiboKbn, int mode);

}  // namespace SO_TXT_COPY
