#include "exchange/ui/KAN_WizOPT_002.h"

#include "platform/forms/backend.h"

namespace KAN_WizOPT_002 {

bool Available() { return false; }

void Disp(int) { throw forms::NumberedError(5, "設定値ファイルの複写・復元ウィザードはまだありません。"); }

}  // namespace KAN_WizOPT_002
