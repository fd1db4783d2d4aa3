/*
 * Creates the wizard by its registered form name and drives it through the MasterImportWizard
 * interface, so the screen class itself is not needed here.
 */
#include "masters/import_wizard.h"

#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"

namespace masters {

namespace {
const char* const kWizard = "KAN_WizMST1";
}

bool masterImportWizardAvailable() { return forms::isFormRegistered(kWizard); }

bool showMasterImportWizard(double prefectureCode, int masterNumber) {
    std::unique_ptr<forms::Form> form = forms::createForm(kWizard);
    auto* wizard = dynamic_cast<MasterImportWizard*>(form.get());
    if (!wizard) return false;
    form->Load();
    wizard->Disp(prefectureCode, masterNumber);
    // Disp may return with the form already unloaded, hence the check.
    if (form->isLoaded()) form->Unload();
    return true;
}

}  // namespace masters
