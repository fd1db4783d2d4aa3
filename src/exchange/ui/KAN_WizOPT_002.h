// KAN_WizOPT_002: the wizard that copies the income-approach figures settings files
// ("KAN_OPT_002_*.ini") out of the valuation file's folder or restores them into it. Only its
// entry point is here: the wizard is not built yet, so Available() is false, the commands that open
// it stay disabled, and Disp refuses with an error rather than pretend a copy.
#pragma once

namespace KAN_WizOPT_002 {

// True once the wizard can be shown.
bool Available();

// Shows the wizard modally: mode 1 copies the marked settings files out, 0 restores them.
void Disp(int mode);

}  // namespace KAN_WizOPT_002
