#include "calc/SO_JITEN.h"

#include "platform/forms/backend.h"

namespace SO_JITEN {

bool Available() { return false; }

bool Disp() { throw forms::NumberedError(5, "時点修正率計算表はまだありません。"); }

}  // namespace SO_JITEN
