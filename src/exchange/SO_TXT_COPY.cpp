#include "exchange/SO_TXT_COPY.h"

#include "platform/forms/backend.h"

namespace SO_TXT_COPY {

bool Available() { return false; }

void Disp(const std::string&, int, int) { throw forms::NumberedError(5, "事例の複写画面はまだありません。"); }

}  // namespace SO_TXT_COPY
