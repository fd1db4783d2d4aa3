#include "exchange/case_exchange_dialogs.h"

#include "platform/forms/backend.h"

namespace KAN_WizCRD {

bool Available() { return false; }

void Disp(const std::string&, const std::string&, int, int) {
    throw forms::NumberedError(5, "データ授受の画面はまだありません。");
}

}  // namespace KAN_WizCRD

namespace SO_TXT_REST_Zip {

bool Available() { return false; }

void Disp(int, int) { throw forms::NumberedError(5, "ファイル復元の画面はまだありません。"); }

}  // namespace SO_TXT_REST_Zip

namespace SO_KAN_REST_Zip {

bool Available() { return false; }

void Disp(const std::string&, int) { throw forms::NumberedError(5, "鑑定ファイル復元の画面はまだありません。"); }

}  // namespace SO_KAN_REST_Zip
