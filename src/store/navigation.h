// Moving between the windows of a report series and of the tax-office documents. A window never
// opens its successor itself: it sets core::openFile().PageJumpTarget and PageJumpPending, unloads,
// and its unload handler calls the navigator of its series, which opens the target for the same
// standard land or, with nothing pending, shows the main menu again.
//
// The windows are created by name from the forms registry (platform/forms/form_registry.h): a page,
// survey sheet, print window or document joins the navigation by registering its form under its
// window name, and by deriving from the interface below that fits it. The program registers every
// window; one a program does not register (a test that links a single page) counts as missing: its
// page tool stays disabled (page_menu.h) and the main menu's button for it too; a jump that names it
// anyway returns to the main menu.
//
//   // a report page (SO_03.cpp)
//   static forms::FormRegistration<SO_03> reg("SO_03");
//   class SO_03 : public forms::Form, public SOU_SOUZO::SeriesWindow { void Disp(forms::Form* prev) override; ... };
//   // its unload handler
//   SOU_SOUZO::NavigateGeneralSeries(int(ImNumber1[0].value()), ImText1[0].text(), this);
//
// The navigation keeps the windows it created; each lives until a later navigation finds it
// unloaded and no longer named as the previous window of an open one.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace forms {
class Form;
}

namespace SOU_SOUZO {

struct SheetSeries;

// What the navigators need of a page or survey sheet: Disp keeps the previous window and shows the
// page (a page whose land list is empty unloads itself again). The header boxes ImNumber1(0) and
// ImText1(0) and the label LabelTop are found by name.
class SeriesWindow {
public:
    virtual ~SeriesWindow() = default;
    virtual void Disp(forms::Form* previousWindow) = 0;
};

// What they need of a series' print window: Disp with its caller, previewing DirectPrintPage at once
// when asked.
class SeriesPrintWindow {
public:
    virtual ~SeriesPrintWindow() = default;
    virtual void Disp(forms::Form* caller, bool previewAtOnce) = 0;
};

// True when a window of that name is registered in this program.
bool IsWindowBuilt(std::string_view window);

// A new instance of the named window, loaded and not shown, kept by the navigation; nullptr when the
// window is not registered.
forms::Form* OpenWindow(std::string_view window);

// Unloads every window the navigation keeps (without navigating on) and lets them go: the program or
// the valuation file closes. False when a window refused to close (it stays open, unsaved work kept).
bool CloseAllWindows();

// The main menu. The menu installs how it is shown (true = refresh its title line first) while it is
// loaded; without one, showing the menu does nothing.
void SetMainMenu(std::function<void(bool refreshTitle)> show);
void ShowMainMenu(bool refreshTitle);

// Aims the next navigation at the page of the named window: both globals are cleared, then, for a
// report page of one of the three series (SO_03 ... SO_39; not the survey sheets nor the print
// windows), PageJumpTarget = its page number and PageJumpPending = 1.
void SetNavigationTarget(const std::string& windowName);

// The series navigators, called last in the unload handler of every window of their series.
// seiriNumber and number come from the unloading window's header; previousWindow is the unloading
// page itself, the window that opened a print window, or nullptr (title page, registry screen).
void NavigateGeneralSeries(int seiriNumber, const std::string& number, forms::Form* previousWindow);
void NavigateLargeFactorySeries(int seiriNumber, const std::string& number, forms::Form* previousWindow);
void NavigateGolfSeries(int seiriNumber, const std::string& number, forms::Form* previousWindow);
// The navigator of the tax-office documents and of the lists SO_TOOL_01 and SO_TOOL_02 (the argument
// is not used).
void NavigateTaxOfficeDocuments(int ignored = 0);

// The main menu's buttons: opens a page or survey sheet with the menu as its previous window
// (Disp(menu)); nullptr when the window is not registered.
forms::Form* OpenPageFromMenu(std::string_view window, forms::Form& menu);

}  // namespace SOU_SOUZO
