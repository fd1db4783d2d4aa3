#include "store/navigation.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/base/context.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "store/registry.h"
#include "store/sheet_series.h"

namespace SOU_SOUZO {

namespace {

struct Host {
    std::vector<std::unique_ptr<forms::Form>> windows;
    // The previous window handed to each window's Disp: it must outlive the window.
    std::map<const forms::Form*, const forms::Form*> previousOf;
    std::function<void(bool)> menu;
    bool closing = false;
};

// Never destroyed: windows may still be alive when the program's statics go.
Host& host() {
    static Host* h = new Host;
    return *h;
}

// Lets go of the windows nobody can reach any more: unloaded, and not the previous window of a
// loaded one. Windows still loaded include the one whose unload handler is running.
void purge(const forms::Form* keep) {
    Host& h = host();
    std::set<const forms::Form*> needed;
    if (keep) needed.insert(keep);
    for (const auto& w : h.windows) {
        if (!w->isLoaded()) continue;
        needed.insert(w.get());
        if (auto it = h.previousOf.find(w.get()); it != h.previousOf.end()) needed.insert(it->second);
    }
    std::vector<std::unique_ptr<forms::Form>> gone;
    for (auto& w : h.windows)
        if (!needed.count(w.get())) gone.push_back(std::move(w));
    h.windows.erase(std::remove(h.windows.begin(), h.windows.end(), nullptr), h.windows.end());
    for (const auto& w : gone) h.previousOf.erase(w.get());
    // `gone` is destroyed here, after the table no longer names its windows.
}

void resetJump() {
    auto& o = core::openFile();
    o.PageJumpPending = 0;
    o.PageJumpTarget = 0;
}

// The header boxes as the navigators fill them: number box 0 = 整理番号, text box 0 = 標準地番号.
// Print windows keep the 整理番号 in a text box; both kinds are served.
void setHeader(forms::Form& w, int seiriNumber, const std::string& number) {
    if (forms::Control* c = w.find("ImNumber1", 0)) {
        if (auto* box = dynamic_cast<forms::NumberBox*>(c))
            box->setValue(static_cast<double>(seiriNumber));
        else if (auto* text = dynamic_cast<forms::TextBox*>(c))
            text->setText(std::to_string(seiriNumber));
    }
    if (auto* text = dynamic_cast<forms::TextBox*>(w.find("ImText1", 0))) text->setText(number);
}

void showWithPrevious(forms::Form& w, forms::Form* previousWindow) {
    auto* page = dynamic_cast<SeriesWindow*>(&w);
    if (!previousWindow || !page) {
        w.Show();
        return;
    }
    host().previousOf[&w] = previousWindow;
    page->Disp(previousWindow);
}

void navigateSeries(const SheetSeries& series, bool refreshTitle, int seiriNumber, const std::string& number,
                    forms::Form* previousWindow) {
    if (host().closing) return;
    auto& o = core::openFile();
    if (o.PageJumpPending != 1) {
        ShowMainMenu(refreshTitle);
        return;
    }
    const int target = o.PageJumpTarget;
    if (const SheetPage* page = series.page(target)) {
        purge(previousWindow);
        forms::Form* w = OpenWindow(page->window);
        if (!w) {
            resetJump();
            ShowMainMenu(false);
            return;
        }
        setHeader(*w, seiriNumber, number);
        LoadStandardLandHeader(*w, number);
        // PageJumpPending stays 1: the page loads the land on its first activation and clears it.
        showWithPrevious(*w, previousWindow);
        return;
    }
    if (target == 20 || target == 21) {
        purge(previousWindow);
        forms::Form* w = OpenWindow(series.printWindow);
        if (!w) {
            resetJump();
            ShowMainMenu(false);
            return;
        }
        setHeader(*w, seiriNumber, number);
        o.PageJumpPending = 0;
        // The print window returns to the page that opened it, so it is told which one that was.
        if (auto* print = dynamic_cast<SeriesPrintWindow*>(w)) {
            if (previousWindow) host().previousOf[w] = previousWindow;
            print->Disp(previousWindow, target == 21 && o.DirectPrintPage != 0);
        } else {
            w->Show();
        }
        return;
    }
    resetJump();
    ShowMainMenu(false);
}

}  // namespace

bool IsWindowBuilt(std::string_view window) { return forms::isFormRegistered(std::string(window)); }

forms::Form* OpenWindow(std::string_view window) {
    std::unique_ptr<forms::Form> w = forms::createForm(std::string(window));
    if (!w) return nullptr;
    forms::Form* raw = w.get();
    host().windows.push_back(std::move(w));
    raw->Load();
    // A window whose loading failed (said as it failed) is none to show: the caller stays where it was.
    if (!raw->isLoaded()) {
        purge(nullptr);
        return nullptr;
    }
    return raw;
}

bool CloseAllWindows() {
    Host& h = host();
    h.closing = true;
    std::vector<forms::Form*> open;
    for (const auto& w : h.windows)
        if (w->isLoaded()) open.push_back(w.get());
    bool all = true;
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        resetJump();
        if (!(*it)->Unload()) all = false;
    }
    h.closing = false;
    purge(nullptr);
    return all;
}

void SetMainMenu(std::function<void(bool refreshTitle)> show) { host().menu = std::move(show); }

void ShowMainMenu(bool refreshTitle) {
    if (host().menu) host().menu(refreshTitle);
}

void SetNavigationTarget(const std::string& windowName) {
    resetJump();
    const SheetSeries* series = SheetSeriesOfWindow(windowName);
    if (!series) return;
    const SheetPage* page = series->pageOfWindow(windowName);
    if (page->mark == PageMark::SurveySheet) return;
    auto& o = core::openFile();
    o.PageJumpTarget = static_cast<std::int16_t>(page->number);
    o.PageJumpPending = 1;
}

void NavigateGeneralSeries(int seiriNumber, const std::string& number, forms::Form* previousWindow) {
    navigateSeries(GeneralSheetSeries(), true, seiriNumber, number, previousWindow);
}

void NavigateLargeFactorySeries(int seiriNumber, const std::string& number, forms::Form* previousWindow) {
    navigateSeries(LargeFactorySheetSeries(), false, seiriNumber, number, previousWindow);
}

void NavigateGolfSeries(int seiriNumber, const std::string& number, forms::Form* previousWindow) {
    navigateSeries(GolfSheetSeries(), false, seiriNumber, number, previousWindow);
}

void NavigateTaxOfficeDocuments(int) {
    if (host().closing) return;
    auto& o = core::openFile();
    if (o.PageJumpPending != 1) {
        ShowMainMenu(false);
        return;
    }
    const DocumentPage* doc = TaxOfficeDocumentByNumber(o.PageJumpTarget);
    purge(nullptr);
    forms::Form* w = doc ? OpenWindow(doc->window) : nullptr;
    if (!w) {
        resetJump();
        ShowMainMenu(false);
        return;
    }
    // The document clears PageJumpPending when it first activates.
    w->Show();
}

forms::Form* OpenPageFromMenu(std::string_view window, forms::Form& menu) {
    // A menu launch is never a page jump. A page still open may have left the flag set (its tool
    // commands raise it before stepping lands), and the new page would then take its empty header
    // for the land to load instead of opening the first land of its list.
    resetJump();
    purge(nullptr);
    forms::Form* w = OpenWindow(window);
    if (w) showWithPrevious(*w, &menu);
    else ShowMainMenu(false);  // the menu the page was asked from, as it was
    return w;
}

}  // namespace SOU_SOUZO
