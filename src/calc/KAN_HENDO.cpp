#include "calc/KAN_HENDO.h"

#include "platform/forms/backend.h"

namespace KAN_HENDO {

bool Available() { return false; }

bool Disp(int, const std::string&, const std::string&) {
    throw forms::NumberedError(5, "月率変動率マスタはまだありません。");
}

}  // namespace KAN_HENDO
