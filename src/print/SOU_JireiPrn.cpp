#include "print/SOU_JireiPrn.h"

#include "platform/forms/backend.h"

namespace SOU_JireiPrn {

namespace {

DispRoutine& dispRoutine() {
    static DispRoutine r;
    return r;
}

ScreenCheck& screenCheck() {
    static ScreenCheck c;
    return c;
}

}  // namespace

bool Available() { return bool(dispRoutine()); }

bool Available(const std::string& cardScreen) { return Available() && screenCheck() && screenCheck()(cardScreen); }

void Disp(forms::Form& card, const std::string& kindLabel, const std::string& databasePath, int listFlag,
          const std::string& caseName, double caseNumber, const std::string& landCategory, bool show) {
    if (!dispRoutine()) throw forms::NumberedError(5, "事例の印刷画面はまだありません。");
    dispRoutine()(card, kindLabel, databasePath, listFlag, caseName, caseNumber, landCategory, show);
}

void RegisterDialog(DispRoutine disp, ScreenCheck printsScreen) {
    dispRoutine() = std::move(disp);
    screenCheck() = std::move(printsScreen);
}

}  // namespace SOU_JireiPrn
