/*
 * Keeps the callbacks through which lower layers open the map windows without depending on them.
 * Each window is registered once as a function object held in a function-local static, and the
 * open calls go through it. Opening an unregistered window throws error 5 with a message for the
 * user, so callers can test availability first. The nearest-facility search also keeps its last
 * selection, which the small getters read afterwards.
 */
#include "maps/map_windows.h"

#include "platform/forms/backend.h"
#include "platform/forms/form.h"

namespace frmPointMap1 {

namespace {
// A static inside the function is created on first use, so registering works even during the
// start-up of other static objects.
Window& nearestWindow() {
    static Window w;
    return w;
}
Selection& lastSelection() {
    static Selection s;
    return s;
}
}  // namespace

bool Available() { return bool(nearestWindow()); }

bool ShowNearestSearch(const std::string& kind, double prefectureCode, double cityCode, const std::string& address,
                       double latitude, double longitude, int mode) {
    if (!nearestWindow()) throw forms::NumberedError(5, "最寄施設の検索画面はまだありません。");
    // The window fills a fresh selection, so fields it leaves alone are zero or empty rather than
    // left over from an earlier search.
    Selection taken;
    const bool ok = nearestWindow()(kind, prefectureCode, cityCode, address, latitude, longitude, mode, taken);
    // Stored whatever the window returned, so after false the getters give what the window left in
    // it, not the previous facility. If the window throws, the earlier selection stays.
    lastSelection() = taken;
    return ok;
}

std::string SelectName() { return lastSelection().name; }
std::string SelectName2() { return lastSelection().name2; }
std::string SelectRosen() { return lastSelection().rosen; }
double SelectDKyori() { return lastSelection().road; }
double SelectCKyori() { return lastSelection().straight; }
double SelectRow() { return lastSelection().row; }
std::string KenName() { return lastSelection().kenName; }
std::string SikuName() { return lastSelection().sikuName; }

void RegisterWindow(Window window) { nearestWindow() = std::move(window); }

}  // namespace frmPointMap1

namespace KAN_MAP {

namespace {
std::function<void(forms::Form&, const std::string&, long)>& opener() {
    static std::function<void(forms::Form&, const std::string&, long)> f;
    return f;
}
}  // namespace

bool Available() { return bool(opener()); }

void Disp(forms::Form& card, const std::string& caseName, long caseNumber) {
    if (!opener()) throw forms::NumberedError(5, "図面設定の画面はまだありません。");
    opener()(card, caseName, caseNumber);
}

void RegisterWindow(std::function<void(forms::Form&, const std::string&, long)> open) { opener() = std::move(open); }

}  // namespace KAN_MAP

namespace KELMAR {

namespace {
struct MapWindow {
    std::function<void(forms::Form&, int, forms::Form*, bool)> open;
    std::function<bool(const std::string&)> serves;
};
MapWindow& mapWindow() {
    static MapWindow w;
    return w;
}
}  // namespace

bool MapWindowAvailable(const std::string& callerName) {
    // Both callbacks must be set before the caller's name is asked about, because calling an empty
    // function object throws.
    return mapWindow().open && mapWindow().serves && mapWindow().serves(callerName);
}

void ShowMapWindow(forms::Form& card, int flag, forms::Form* second, bool modal) {
    // Uses the form's own name, so a screen the installed window does not serve gets the same
    // error as a missing window.
    if (!MapWindowAvailable(card.name())) throw forms::NumberedError(5, "この画面の地図はまだありません。");
    mapWindow().open(card, flag, second, modal);
}

namespace {
std::function<void()>& mapRefresh() {
    static std::function<void()> f;
    return f;
}
}  // namespace

void RefreshOpenMapWindow() {
    // Silently does nothing without a registered callback, unlike the open calls, so a save can
    // call it whether or not a map is in use.
    if (mapRefresh()) mapRefresh()();
}

void RegisterMapRefresh(std::function<void()> refresh) { mapRefresh() = std::move(refresh); }

void RegisterMapWindow(std::function<void(forms::Form&, int, forms::Form*, bool)> open,
                       std::function<bool(const std::string&)> serves) {
    // Replaces both callbacks in one step, so an opener is never paired with the previous window's
    // list of callers.
    mapWindow() = {std::move(open), std::move(serves)};
}

}  // namespace KELMAR

namespace frmMapSetting {

namespace {
std::function<bool(forms::Form&)>& dialog() {
    static std::function<bool(forms::Form&)> f;
    return f;
}
}  // namespace

bool Available() { return bool(dialog()); }

bool Disp(forms::Form& owner) {
    if (!dialog()) throw forms::NumberedError(5, "地図の設定画面はまだありません。");
    return dialog()(owner);
}

void RegisterDialog(std::function<bool(forms::Form&)> show) { dialog() = std::move(show); }

}  // namespace frmMapSetting
