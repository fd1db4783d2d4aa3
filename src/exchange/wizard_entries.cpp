/*
 * Holds one handler slot per wizard and forwards a Disp call to it. RegisterDialog fills or
 * replaces the slot, Available tests it, and Disp throws numbered error 5 with a user-readable
 * text while it is empty.
 */
#include "exchange/wizard_entries.h"

#include "platform/forms/backend.h"

namespace {

// A function-local static is built on first use, so a registration made during another unit's
// static initialisation still finds a constructed slot.
std::function<void()>& hiZip() {
    static std::function<void()> r;
    return r;
}
std::function<void()>& hiOld() {
    static std::function<void()> r;
    return r;
}
std::function<void(forms::Form*, int)>& hijun() {
    static std::function<void(forms::Form*, int)> r;
    return r;
}
std::function<void(const std::string&)>& eturan() {
    static std::function<void(const std::string&)> r;
    return r;
}

}  // namespace

namespace KAN_HI_TXT_REST_Zip {
bool Available() { return static_cast<bool>(hiZip()); }
void RegisterDialog(std::function<void()> disp) { hiZip() = std::move(disp); }
void Disp() {
    if (!hiZip()) throw forms::NumberedError(5, "鑑定ファイル復元の画面はまだありません。");
    hiZip()();
}
}  // namespace KAN_HI_TXT_REST_Zip

namespace KAN_HI_TXT_REST {
bool Available() { return static_cast<bool>(hiOld()); }
// Registering an empty function empties the slot again, after which Available() returns false.
void RegisterDialog(std::function<void()> disp) { hiOld() = std::move(disp); }
void Disp() {
    if (!hiOld()) throw forms::NumberedError(5, "旧形式鑑定ファイル復元の画面はまだありません。");
    hiOld()();
}
}  // namespace KAN_HI_TXT_REST

namespace SO_WizHijun {
bool Available() { return static_cast<bool>(hijun()); }
void RegisterDialog(std::function<void(forms::Form*, int)> disp) { hijun() = std::move(disp); }
// The caller pointer and the mode reach the handler as given, with no null or range check here.
void Disp(forms::Form* caller, int mode) {
    if (!hijun()) throw forms::NumberedError(5, "データ授受の画面はまだありません。");
    hijun()(caller, mode);
}
}  // namespace SO_WizHijun

namespace SO_WizEturan {
bool Available() { return static_cast<bool>(eturan()); }
void RegisterDialog(std::function<void(const std::string&)> disp) { eturan() = std::move(disp); }
void Disp(const std::string& kindLabel) {
    if (!eturan()) throw forms::NumberedError(5, "閲覧情報取込の画面はまだありません。");
    eturan()(kindLabel);
}
}  // namespace SO_WizEturan
