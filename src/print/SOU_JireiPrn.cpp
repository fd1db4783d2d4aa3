/*
 * Holds the registered case card dialog and its screen check in two function-local statics, which
 * RegisterDialog fills and Available and Disp consult. CardScreen is independent of them and works
 * before registration.
 */
#include "print/SOU_JireiPrn.h"

#include "platform/forms/backend.h"

#include <utility>

namespace SOU_JireiPrn {

namespace {

// Built on first use, so registration does not depend on the order in which source files are
// initialised.
DispRoutine& dispRoutine() {
    static DispRoutine r;
    return r;
}

ScreenCheck& screenCheck() {
    static ScreenCheck c;
    return c;
}

}  // namespace

std::string CardScreen(const std::string& kindLabel) {
    static const std::pair<const char*, const char*> screens[] = {
        {"取引事例(一般の標準地)", "SO_T01_1"},
        {"取引事例(大規模工場用地)", "SO_T02_1"},
        {"取引事例(ゴルフ場用地)", "SO_T03_1"},
        {"(一般)公示地・基準地カード(住宅地・商業地)", "SO_K01_1"},
        {"(一般)公示地・基準地カード(工業地)", "SO_K02_1"},
        {"(大規模工業用地)公示地・基準地カード", "SO_K03_1"},
        {"(ゴルフ場用地)公示地・基準地カード", "SO_K04_1"},
    };
    // The whole label must match, brackets included.
    for (const auto& [kind, screen] : screens)
        if (kindLabel == kind) return screen;
    return {};
}

bool Available() { return bool(dispRoutine()); }

// The order matters: calling an empty std::function would throw, so the check is tested before it
// is called.
bool Available(const std::string& cardScreen) { return Available() && screenCheck() && screenCheck()(cardScreen); }

void Disp(forms::Form& card, const std::string& kindLabel, const std::string& databasePath, int listFlag,
          const std::string& caseName, double caseNumber, const std::string& landCategory, bool show) {
    if (!dispRoutine()) throw forms::NumberedError(5, "事例の印刷画面はまだありません。");
    dispRoutine()(card, kindLabel, databasePath, listFlag, caseName, caseNumber, landCategory, show);
}

// Replaces both together; an empty disp makes Available() false again.
void RegisterDialog(DispRoutine disp, ScreenCheck printsScreen) {
    dispRoutine() = std::move(disp);
    screenCheck() = std::move(printsScreen);
}

}  // namespace SOU_JireiPrn
