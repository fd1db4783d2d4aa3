// The expert-opinion worksheet's exchange dialogs: text copy and restore, the CSV import wizard, the
// two Excel workbook wizards and the outside CSV import. Only their entry points are here: the
// dialogs live above the worksheet (exchange/opinion) and register themselves at start. Until one
// has, its Available() is false, the worksheet's command that opens it stays disabled, and Disp
// refuses with an error rather than pretend an exchange. While a wizard or exchange dialog is loaded
// the session's BatchRunning (the dialogs' WizardActiveFlag) is 1.
#pragma once

#include <functional>

namespace forms {
class Form;
}

#define MEROVIN_OPINION_EXCHANGE_DIALOG(Name)                        \
    namespace Name {                                                 \
    bool Available();                                                \
    void Disp(forms::Form& worksheet);                               \
    void RegisterDialog(std::function<void(forms::Form&)> dialog);   \
    }

MEROVIN_OPINION_EXCHANGE_DIALOG(SO_OPT_TXTCOPY)   // ファイル複写
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_OPT_TXTREST)   // ファイル復元
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_IN)   // 意見価格調書CSV取込
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_OUT)  // 意見価格調書Excel作成(宅地)
MEROVIN_OPINION_EXCHANGE_DIALOG(SO_WizOpt11_OUTN) // 意見価格調書Excel作成(農地)

#undef MEROVIN_OPINION_EXCHANGE_DIALOG

namespace SO_OPT_11_CsvImp {  // 外部CSV取込
bool Available();
void Disp();
void RegisterDialog(std::function<void()> dialog);
}
