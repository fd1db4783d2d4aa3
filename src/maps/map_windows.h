// The entry points of the map windows that the case cards, sheets and menus open: the
// nearest-facility search, the case-drawing window, the map window and its settings dialog. The
// windows live above the cards (maps/ui) and install their openers here; until one is installed its
// Available() is false and a call refuses with an error rather than pretend a result.
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace frmPointMap1 {

// What the user took in the nearest-facility window.
struct Selection {
    double row = 0;            // SelectRow: 0 none, 1 with one row, else the active row
    std::string name, name2;   // SelectName, SelectName2
    std::string rosen;         // SelectRosen: the line of a station
    double road = 0;           // SelectDKyori, metres
    double straight = 0;       // SelectCKyori, metres
    std::string kenName, sikuName;
};
// The window: shows modally and fills the selection; true when the user took a row.
using Window = std::function<bool(const std::string& kind, double prefectureCode, double cityCode,
                                  const std::string& address, double latitude, double longitude, int mode,
                                  Selection& taken)>;

// True once the nearest-facility window is installed.
bool Available();
// Shows the nearest-facility search modally for a facility kind ("駅", "バス停", "公共施設",
// "商業施設", "その他", "圏域の中心", "幹線道路", "空港"; empty: "駅") around the case: prefecture and
// municipality codes, address, latitude and longitude; mode 0 from a card or sheet, 1 on its own,
// 2 with the kind list open. True when the user took a facility.
bool ShowNearestSearch(const std::string& kind, double prefectureCode, double cityCode, const std::string& address,
                       double latitude, double longitude, int mode);
// The facility taken last: its name, its line (stations), the road and the straight-line distance
// in metres, and the rest of the selection.
std::string SelectName();
std::string SelectName2();
std::string SelectRosen();
double SelectDKyori();
double SelectCKyori();
double SelectRow();
std::string KenName();
std::string SikuName();
// Installs the window (an empty one takes it away again).
void RegisterWindow(Window window);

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
// a screen it lists nothing for keeps its map commands disabled.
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
