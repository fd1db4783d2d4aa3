#include "calc/KAN_HENDO.h"

#include "platform/forms/backend.h"

namespace KAN_HENDO {

bool Available() { return false; }

bool Disp(int, const std::string&, const std::string&) {
    throw forms::NumberedError(5, "月率変動率マスタはまだありません。");
}

double HendoRitu() { return 0; }
std::string ChiikiName() { return {}; }

}  // namespace KAN_HENDO
