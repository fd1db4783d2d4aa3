#include "print/SOU_JireiPrn.h"

#include "platform/forms/backend.h"

namespace SOU_JireiPrn {

bool Available() { return false; }

void Disp(forms::Form&, const std::string&, const std::string&, int, const std::string&, double, const std::string&,
          bool) {
    throw forms::NumberedError(5, "事例の印刷画面はまだありません。");
}

}  // namespace SOU_JireiPrn
