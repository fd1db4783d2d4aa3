/*
 * Keeps the registered list dialog in one function-local static: RegisterDialog sets it, Available
 * tests it, and Disp forwards its arguments unchanged or throws error 5 while it is empty.
 */
#include "print/SOU_JireiPrn2.h"

#include "platform/forms/backend.h"

namespace SOU_JireiPrn2 {

namespace {

DispRoutine& listDispRoutine() {
    static DispRoutine r;
    return r;
}

}  // namespace

bool Available() { return bool(listDispRoutine()); }

void Disp(forms::Form& list, const std::string& kindLabel, const std::string& databasePath, bool ticked,
          const std::string& caseName, double caseNumber, const std::string& text, bool show) {
    // Tested first, since calling an empty std::function would throw bad_function_call instead.
    if (!listDispRoutine()) throw forms::NumberedError(5, "事例一覧の印刷画面はまだありません。");
    listDispRoutine()(list, kindLabel, databasePath, ticked, caseName, caseNumber, text, show);
}

void RegisterDialog(DispRoutine disp) { listDispRoutine() = std::move(disp); }

}  // namespace SOU_JireiPrn2
