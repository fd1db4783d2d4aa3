/*
 * Keeps one callback slot per exchange dialog and forwards the worksheet's call to whatever was
 * registered there. Five dialogs get identical functions from a macro and receive the worksheet
 * form; the sixth is written out because its callback takes no argument.
 */
#include "exchange/opinion_exchange.h"

#include <string>

#include "platform/forms/backend.h"

// The header undefines its own one-argument macro of this name, so this two-argument one can be
// defined. Each expansion sits in its own namespace and so has its own slot.
#define MEROVIN_OPINION_EXCHANGE_DIALOG(Name, What)                                                   \
    namespace Name {                                                                                \
    namespace {                                                                                     \
    std::function<void(forms::Form&)>& routine() {                                                  \
        static std::function<void(forms::Form&)> r;                                                 \
        return r;                                                                                   \
    }                                                                                               \
    }                                                                                               \
    bool Available() { return static_cast<bool>(routine()); }                                       \
    void RegisterDialog(std::function<void(forms::Form&)> dialog) { routine() = std::move(dialog); } \
    void Disp(forms::Form& worksheet) {                                                             \
        if (!routine()) throw forms::NumberedError(5, std::string(What) + "の画面はまだありません。"); \
        routine()(worksheet);                                                                       \
    }                                                                                               \
    }

MEROVIN_OPINION_EXCHANGE_DIALOG(SO_OPT_TXTCOPY, "ファイル複写")
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_OPT_TXTREST, "ファイル復元")
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_IN, "意見価格調書CSV取込")
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_OUT, "意見価格調書Excel作成(宅地)")
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_OUTN, "意見価格調書Excel作成(農地)")

namespace SO_OPT_11_CsvImp {
namespace {
std::function<void()>& routine() {
    // Built on the first call, so even a registration made during static initialisation finds a
    // constructed slot.
    static std::function<void()> r;
    return r;
}
}  // namespace
bool Available() { return static_cast<bool>(routine()); }
// A later registration replaces the earlier one; an empty function makes Available() false again.
void RegisterDialog(std::function<void()> dialog) { routine() = std::move(dialog); }
void Disp() {
    // Tested first because calling an empty std::function would throw std::bad_function_call,
    // without this number and message.
    if (!routine()) throw forms::NumberedError(5, "外部CSV取込の画面はまだありません。");
    routine()();
}
}  // namespace SO_OPT_11_CsvImp
