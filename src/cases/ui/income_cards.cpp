/*
 * Opens the direct-method and development master cards for a calling form. Disp is given only the
 * caller and the series, so an opener first puts the record's key into caseState(): the
 * report-page openers take it from core::caseHandOver(), the menu openers clear it. The caller's
 * form name selects the large-factory series for report pages, while the menu passes the series
 * itself.
 */
#include "cases/ui/income_cards.h"

#include "cases/case_state.h"
#include "cases/development/Qv_SO_Z01.h"
#include "cases/ui/Qv_SO_S01.h"
#include "core/grid/kelmar_controls.h"
#include "platform/forms/message_box.h"
#include "core/base/sheet_handover.h"
#include "platform/forms/form.h"
#include "cases/store_cards.h"

namespace cases::ui {

namespace {

// The one card of the program: the loaded one, else a new one.
Qv_SO_S01& directCard() {
    // The cast is to a reference, so a stored card of another form type throws std::bad_cast
    // instead of giving null.
    return dynamic_cast<Qv_SO_S01&>(cases::storeCard<cases::DirectMethodCard>("Qv_SO_S01", "収益還元マスタ（直接法）").cardForm());
}

}  // namespace

bool DirectMethodCardAvailable() { return true; }
bool DevelopmentCardAvailable() { return true; }

bool OpenDirectMethodCard(forms::Form& caller) {
    const auto& h = core::caseHandOver();
    caseState().CurrentCaseS01 = {h.DirectCaseKey.name, h.DirectCaseKey.number};
    const bool large = caller.name() == "SO_18" || caller.name() == "SO_27";
    directCard().Disp(&caller, 0, large ? 1 : 0);
    return true;
}

bool OpenDirectMethodCardFromMenu(forms::Form* caller, int largeFactory) {
    caseState().CurrentCaseS01 = {};
    directCard().Disp(caller, 0, largeFactory);
    return true;
}

bool OpenDevelopmentCard(forms::Form& caller) {
    const auto& h = core::caseHandOver();
    // A name of blanks counts as none, but a nonzero number alone is enough to open the card.
    if (KELMAR::TrimBlanks(h.DevelopmentCaseKey.name).empty() && h.DevelopmentCaseKey.number == 0) {
        forms::MsgBox("先に管理番号を代入してください。", forms::vbExclamation);
        return false;
    }
    caseState().CurrentCaseZ01 = {h.DevelopmentCaseKey.name, h.DevelopmentCaseKey.number};
    // The large-factory series' cost page opens the card in its own series.
    const bool large = caller.name() == "SO_19";
    Qv_SO_Z01::instance().Disp(&caller, large ? 1 : 0);
    return true;
}

bool OpenDevelopmentCardFromMenu(forms::Form* caller, int largeFactory) {
    caseState().CurrentCaseZ01 = {};
    Qv_SO_Z01::instance().Disp(caller, largeFactory);
    return true;
}

std::function<void(forms::Form&, const std::string&)>& incomeCheckOpener() {
    // The function is empty until something assigns it, and calling an empty std::function throws,
    // so callers test it first.
    static std::function<void(forms::Form&, const std::string&)> open;
    return open;
}

}  // namespace cases::ui
