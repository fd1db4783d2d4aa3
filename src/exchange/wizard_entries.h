// Entry points of the exchange wizards that screens below this folder open: the table editors'
// sibling-product restores (KAN_HI_TXT_REST_Zip, KAN_HI_TXT_REST) and their single-kind exchange
// (SO_WizHijun), the transaction cards' viewing-information import (SO_WizEturan). The wizards
// live above the editors and cards (exchange/comparison_tables, exchange/viewing_info) and
// register themselves at start; until then Available() is false, the commands stay disabled and a
// call refuses with an error.
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace KAN_HI_TXT_REST_Zip {
bool Available();
// The sibling product's comparison-table restore from its zip backup, modal over the editor.
void Disp();
void RegisterDialog(std::function<void()> disp);
}  // namespace KAN_HI_TXT_REST_Zip

namespace KAN_HI_TXT_REST {
bool Available();
// The same from the older backup form (descriptor and LZH pieces in a folder).
void Disp();
void RegisterDialog(std::function<void()> disp);
}  // namespace KAN_HI_TXT_REST

namespace SO_WizHijun {
bool Available();
// The single-kind exchange: mode 0 comparison tables (SO_HJN_1), 3 factor formats (SO_YOU_4).
void Disp(forms::Form* caller, int mode);
void RegisterDialog(std::function<void(forms::Form*, int)> disp);
}  // namespace SO_WizHijun

namespace SO_WizEturan {
bool Available();
// The viewing-information import for a transaction kind label ("取引事例(一般の標準地)" ...).
void Disp(const std::string& kindLabel);
void RegisterDialog(std::function<void(const std::string&)> disp);
}  // namespace SO_WizEturan
