// The ministry master-data import wizard (KAN_WizMST1) belongs to the exchange work, which builds
// on the masters; the master screens reach it by its form name through this interface.
#pragma once

namespace masters {

class MasterImportWizard {
public:
    virtual ~MasterImportWizard() = default;
    // Shows the wizard modally for a prefecture (0: the default one) and a master: 3, 4 or 5 ticks
    // that kind and opens on the source step; 0 ticks the three kinds and opens on the first step.
    virtual void Disp(double prefectureCode, int masterNumber) = 0;
};

// True when the wizard is part of this program.
bool masterImportWizardAvailable();
// Shows it and unloads it afterwards; false when it is not available.
bool showMasterImportWizard(double prefectureCode, int masterNumber);

}  // namespace masters
