// The entry points of the map windows that the case cards open. The nearest-facility search is not
// built yet: its Available() is false, the commands that open it stay disabled, and the calls refuse
// with an error rather than pretend a result. The case-drawing window and the map window live above
// the cards (maps/ui) and install their openers here.
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace frmPointMap1 {

// True once the nearest-facility window exists.
bool Available();
// Shows the nearest-facility search modally for a facility kind ("駅", "バス停", "公共施設",
// "商業施設", "幹線道路", "その他") around the case: prefecture and municipality codes, address,
// latitude and longitude; mode 0. True when the user took a facility.
bool ShowNearestSearch(const std::string& kind, double prefectureCode, double cityCode, const std::string& address,
                       double latitude, double longitude, int mode);
// The facility taken: its name, its line (stations) and the road distance in metres.
std::string SelectName();
std::string SelectRosen();
double SelectDKyori();
// The straight-line distance in metres to the facility taken.
double SelectCKyori();

}  // namespace frmPointMap1

namespace KAN_MAP {

// True once the case-drawing window is installed.
bool Available();
// Opens the drawing window of the card's case (the card hides itself; the window shows it again).
void Disp(forms::Form& card, const std::string& caseName, long caseNumber);
// Installs the window's opener (an empty one takes it away again).
void RegisterWindow(std::function<void(forms::Form&, const std::string&, long)> open);

}  // namespace KAN_MAP

namespace KELMAR {

// True once the map window is installed and lists the points of the calling screen (its form name);
// the screens whose map list is not built yet keep their map commands disabled.
bool MapWindowAvailable(const std::string& callerName);
// ShowMapWindow: the map window for a calling screen; modal unloads an open map window first.
void ShowMapWindow(forms::Form& card, int flag, forms::Form* second, bool modal);
// Installs the map window: its opener and the callers it serves (empty ones take it away again).
void RegisterMapWindow(std::function<void(forms::Form&, int, forms::Form*, bool)> open,
                       std::function<bool(const std::string&)> serves);
// An open map window lists its caller's points again and redraws (after the caller saved them).
void RefreshOpenMapWindow();
void RegisterMapRefresh(std::function<void()> refresh);

}  // namespace KELMAR

namespace frmMapSetting {

// True once the map settings dialog is installed.
bool Available();
// Shows the map settings dialog modally for the form that opens the map; true when the user
// cancelled (blnCancel), false after OK or the close box.
bool Disp(forms::Form& owner);
// Installs the dialog (an empty one takes it away again).
void RegisterDialog(std::function<bool(forms::Form&)> show);

}  // namespace frmMapSetting
