// The batch tools not built yet: the tool bar keeps them disabled (BatchToolAvailable) and a call
// refuses with an error rather than pretend a result.
#include "caselist/ui/list_batch_tools.h"

#include "platform/forms/backend.h"

namespace KAN_JireiIchiran {

namespace {
[[noreturn]] void pendingTool() { throw forms::NumberedError(5, "この一括処理はまだありません。"); }
}  // namespace

void BatchConvertValues(Window&) { pendingTool(); }

}  // namespace KAN_JireiIchiran
