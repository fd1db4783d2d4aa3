/*
 * Ties form names to the factories that build them and keeps two replaceable hooks, one for the
 * key-change dialog and one for the comparison sheet. RegisterOpinionWindows has to run before a
 * form is asked for by name; it also installs the comparison sheet, whereas the key-change dialog
 * has to be supplied through SetKeyChangeDialog. Opening either one while its hook is empty throws
 * a numbered error.
 */
#include "opinion/opinion_windows.h"
#include "opinion/SO_OPT_01.h"
#include "opinion/SO_OPT_02.h"
#include "opinion/SO_OPT_03.h"
#include "opinion/SO_OPT_04.h"
#include "opinion/SO_OPT_08.h"
#include "opinion/SO_OPT_06.h"
#include "opinion/SO_OPT_12.h"
#include "opinion/SO_OPT_13.h"

#include <memory>

#include "opinion/KAN_KENCNV.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_1.h"
#include "opinion/SO_OPT_11_H.h"
#include "opinion/SO_OPT_11_dialogs.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"

namespace opinion {

namespace {
// The hook is a local static, built on first use, so it can be set from another file's start-up
// code without depending on initialisation order. The setter and the opener share it through the
// returned reference.
std::function<void(int)>& keyChange() {
    static std::function<void(int)> f;
    return f;
}
ComparisonSheetHook& comparisonSheet() {
    static ComparisonSheetHook f;
    return f;
}
}  // namespace

void RegisterOpinionWindows() {
    // Each call of a factory builds a new form and hands its ownership to the caller, so two
    // requests never share one instance.
    forms::registerForm("SO_OPT_11", [] { return std::unique_ptr<forms::Form>(new SO_OPT_11()); });
    forms::registerForm("SO_OPT_11_1", [] { return std::unique_ptr<forms::Form>(new SO_OPT_11_1()); });
    // The older worksheet forms (document codes 4 and 8, the main menu's 旧評定根基等明細書 and 旧意見価格調書).
    forms::registerForm("SO_OPT_04", [] { return std::unique_ptr<forms::Form>(new SO_OPT_04()); });
    forms::registerForm("SO_OPT_08", [] { return std::unique_ptr<forms::Form>(new SO_OPT_08()); });
    forms::registerForm("SO_OPT_04_1", [] { return std::unique_ptr<forms::Form>(new SO_OPT_04_1()); });
    forms::registerForm("SO_OPT_11_Hendo", [] { return std::unique_ptr<forms::Form>(new SO_OPT_11_Hendo()); });
    forms::registerForm("SO_OPT_11_Search", [] { return std::unique_ptr<forms::Form>(new SO_OPT_11_Search()); });
    forms::registerForm("KAN_KENCNV", [] { return std::unique_ptr<forms::Form>(new KAN_KENCNV()); });
    forms::registerForm("SO_OPT_11_HELP", [] { return std::unique_ptr<forms::Form>(new SO_OPT_11_HELP()); });
    // The comparison sheet is loaded by the worksheet's command, shown modally and unloaded after.
    SetComparisonSheet([](SO_OPT_11& worksheet, const std::string& principal, const std::string& land) {
        SO_OPT_11_H sheet(worksheet);
        sheet.Load();
        // The answer is kept in a local because the sheet must still be unloaded before returning.
        // The sheet lives on the stack and refers to the caller's worksheet, which must exist for
        // the whole call.
        const bool result = sheet.Disp(principal, land);
        sheet.Unload();
        return result;
    });
    // The tax-office documents (menu buttons 15 to 18, document codes 21, 22, 23 and 3).
    RegisterTaxOfficeDocument<SO_OPT_02>("SO_OPT_02");
    RegisterTaxOfficeDocument<SO_OPT_022>("SO_OPT_022");
    RegisterTaxOfficeDocument<SO_OPT_023>("SO_OPT_023");
    RegisterTaxOfficeDocument<SO_OPT_03>("SO_OPT_03");
    // Menu button 10, document code 1.
    RegisterTaxOfficeDocument<SO_OPT_01>("SO_OPT_01");
    // Menu button 20, document code 5, and its two other layouts.
    RegisterTaxOfficeDocument<SO_OPT_12>("SO_OPT_12");
    RegisterTaxOfficeDocument<SO_OPT_05>("SO_OPT_05");
    RegisterTaxOfficeDocument<SO_OPT_09>("SO_OPT_09");
    // Menu buttons 21, 22 and 26, document codes 6, 7 and 26.
    RegisterTaxOfficeDocument<SO_OPT_06>("SO_OPT_06");
    RegisterTaxOfficeDocument<SO_OPT_07>("SO_OPT_07");
    RegisterTaxOfficeDocument<SO_OPT_13>("SO_OPT_13");
}

// Replaces any earlier dialog; passing an empty function removes it, and OpenKeyChange throws
// again.
void SetKeyChangeDialog(std::function<void(int)> dialog) { keyChange() = std::move(dialog); }

void OpenKeyChange(int mode) {
    // Calling an empty std::function would throw std::bad_function_call; the test gives an error
    // with a readable message instead.
    if (!keyChange()) throw forms::NumberedError(5, "標準宅地番号置換の画面がありません。");
    keyChange()(mode);
}

// The last hook set wins, so a replacement has to be set after RegisterOpinionWindows, which would
// otherwise overwrite it.
void SetComparisonSheet(ComparisonSheetHook sheet) { comparisonSheet() = std::move(sheet); }

// Lets a caller find out beforehand whether OpenComparisonSheet would throw for want of a hook.
bool ComparisonSheetAvailable() { return static_cast<bool>(comparisonSheet()); }

bool OpenComparisonSheet(SO_OPT_11& worksheet, const std::string& principal, const std::string& land) {
    if (!comparisonSheet()) throw forms::NumberedError(5, "比準計算の画面がありません。");
    // The hook's answer is passed on unchanged; with the one registered above it is the result of
    // the sheet's Disp.
    return comparisonSheet()(worksheet, principal, land);
}

}  // namespace opinion
