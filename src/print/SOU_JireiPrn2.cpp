#include "print/SOU_JireiPrn2.h"

#include "platform/forms/backend.h"

namespace SOU_JireiPrn2 {

bool Available() { return false; }

void Disp(forms::Form&, const std::string&, const std::string&, bool, const std::string&, double, const std::string&,
          bool) {
    throw forms::NumberedError(5, "事例一覧の印刷画面はまだありません。");
}

}  // namespace SOU_JireiPrn2
