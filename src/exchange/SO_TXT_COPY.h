// SO_TXT_COPY: the backup copy of ticked cases to a zip archive (mode 0, ﾌｧｲﾙ複写) or to a
// MerovinZip archive with a PDF per case (mode 1), for the kind named by CurrentSheetName. The
// dialog lives above the case cards and the table editors (exchange/backup) and registers itself
// here at start; until it has, Available() is false and the commands that open it stay disabled.
#pragma once

#include <functional>
#include <string>

namespace SO_TXT_COPY {

bool Available();
// The calling window's name, its 大規模区分 and the mode.
void Disp(const std::string& callerName, int daikiboKbn, int mode);

using DispRoutine = std::function<void(const std::string& callerName, int daikiboKbn, int mode)>;
void RegisterDialog(DispRoutine disp);

}  // namespace SO_TXT_COPY
