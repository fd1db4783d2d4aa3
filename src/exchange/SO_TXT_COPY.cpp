/*
 * Holds the one copy-dialog routine registered at start and passes each Disp call on to it, or
 * raises error 5 while there is none.
 */
#include "exchange/SO_TXT_COPY.h"

#include "platform/forms/backend.h"

namespace SO_TXT_COPY {

namespace {
DispRoutine& routine() {
    static DispRoutine r;
    return r;
}
}  // namespace

bool Available() { return static_cast<bool>(routine()); }

void RegisterDialog(DispRoutine disp) { routine() = std::move(disp); }

void Disp(const std::string& callerName, int daikiboKbn, int mode) {
    if (!routine()) throw forms::NumberedError(5, "事例の複写画面はまだありません。");
    routine()(callerName, daikiboKbn, mode);
}

}  // namespace SO_TXT_COPY
