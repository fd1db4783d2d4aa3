#include "exchange/case_exchange_dialogs.h"

#include "platform/forms/backend.h"

namespace KAN_WizCRD {

namespace {
DispRoutine& routine() {
    static DispRoutine r;
    return r;
}
}  // namespace

bool Available() { return static_cast<bool>(routine()); }

void RegisterDialog(DispRoutine disp) { routine() = std::move(disp); }

void Disp(const std::string& cardName, const std::string& kindLabel, int daikiboKbn, int source) {
    if (!routine()) throw forms::NumberedError(5, "データ授受の画面はまだありません。");
    routine()(cardName, kindLabel, daikiboKbn, source);
}

}  // namespace KAN_WizCRD

namespace SO_TXT_REST_Zip {

namespace {
DispRoutine& routine() {
    static DispRoutine r;
    return r;
}
ScreenCheck& screens() {
    static ScreenCheck c;
    return c;
}
}  // namespace

bool Available() { return static_cast<bool>(routine()); }

bool Available(const std::string& screen) { return routine() && screens() && screens()(screen); }

void RegisterDialog(DispRoutine disp, ScreenCheck restoresScreen) {
    routine() = std::move(disp);
    screens() = std::move(restoresScreen);
}

void Disp(int largeFactory, int mode) {
    if (!routine()) throw forms::NumberedError(5, "ファイル復元の画面はまだありません。");
    routine()(largeFactory, mode);
}

}  // namespace SO_TXT_REST_Zip

namespace SO_TXT_REST {

namespace {
DispRoutine& routine() {
    static DispRoutine r;
    return r;
}
}  // namespace

bool Available() { return static_cast<bool>(routine()); }

void RegisterDialog(DispRoutine disp) { routine() = std::move(disp); }

void Disp(int largeFactory, int mode) {
    if (!routine()) throw forms::NumberedError(5, "旧形式ファイル復元の画面はまだありません。");
    routine()(largeFactory, mode);
}

}  // namespace SO_TXT_REST

namespace SO_KAN_REST_Zip {

namespace {
DispRoutine& routine() {
    static DispRoutine r;
    return r;
}
}  // namespace

bool Available() { return static_cast<bool>(routine()); }

void RegisterDialog(DispRoutine disp) { routine() = std::move(disp); }

void Disp(const std::string& cardName, int mode) {
    if (!routine()) throw forms::NumberedError(5, "鑑定ファイル復元の画面はまだありません。");
    routine()(cardName, mode);
}

}  // namespace SO_KAN_REST_Zip
