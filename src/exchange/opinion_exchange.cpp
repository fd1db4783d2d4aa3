#include "exchange/opinion_exchange.h"

#include <string>

#include "platform/forms/backend.h"

#define MEROVIN_OPINION_EXCHANGE_DIALOG(Name, What)                                                        \
    namespace Name {                                                                                     \
    bool Available() { return false; }                                                                   \
    void Disp(forms::Form&) { throw forms::NumberedError(5, std::string(What) + "の画面はまだありません。"); } \
    }

MEROVIN_OPINION_EXCHANGE_DIALOG(SO_OPT_TXTCOPY, "ファイル複写")
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_OPT_TXTREST, "ファイル復元")
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_IN, "意見価格調書CSV取込")
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_OUT, "意見価格調書Excel作成(宅地)")
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_OUTN, "意見価格調書Excel作成(農地)")

namespace SO_OPT_11_CsvImp {
bool Available() { return false; }
void Disp() { throw forms::NumberedError(5, "外部CSV取込の画面はまだありません。"); }
}  // namespace SO_OPT_11_CsvImp
