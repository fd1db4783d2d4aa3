#include "maps/map_windows.h"

#include "platform/forms/backend.h"
#include "platform/forms/form.h"

namespace frmPointMap1 {

bool Available() { return false; }

bool ShowNearestSearch(const std::string&, double, double, const std::string&, double, double, int) {
    throw forms::NumberedError(5, "最寄施設の検索画面はまだありません。");
}

std::string SelectName() { return {}; }
std::string SelectRosen() { return {}; }
double SelectDKyori() { return 0; }
double SelectCKyori() { return 0; }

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
    return mapWindow().open && mapWindow().serves && mapWindow().serves(callerName);
}

void ShowMapWindow(forms::Form& card, int flag, forms::Form* second, bool modal) {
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
    if (mapRefresh()) mapRefresh()();
}

void RegisterMapRefresh(std::function<void()> refresh) { mapRefresh() = std::move(refresh); }

void RegisterMapWindow(std::function<void(forms::Form&, int, forms::Form*, bool)> open,
                       std::function<bool(const std::string&)> serves) {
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
