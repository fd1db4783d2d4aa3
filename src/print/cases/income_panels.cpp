// The old income kinds on the card print dialog: which panel a case list kind opens, and the sheets
// each panel prints.
#include "print/cases/income_sheets.h"
#include "print/income/old_direct_check.h"

namespace SO_JRI_PRN {

namespace {

struct IncomePanel {
    int panel;
    const char* kind;
    void (*front)(forms::Form*, const std::string&, double, const std::string&, int);
    void (*back)(forms::Form*, const std::string&, double, const std::string&, int);
};
const IncomePanel kIncomePanels[] = {
    {4, "(一般)純収益算定・直接法", &PrintAS21, &PrintAS22},
    {5, "(一般)収益事例マスタ(間接法)", &PrintAS31, &PrintAS32},
    {6, "(大規模工業用地)純収益算定・直接法", &PrintAF21, &PrintAF22},
    {7, "(大規模工場用地)収益事例マスタ(間接法)", &PrintAF31, &PrintAF32},
};

}  // namespace

int IncomePanelOfKind(const std::string& kindLabel) {
    for (const auto& p : kIncomePanels)
        if (kindLabel == p.kind) return p.panel;
    return 0;
}

bool PrintIncomePanel(int panel, const std::function<bool(int)>& chosen, forms::Form* form,
                      const std::string& caseName, double caseNumber, int printMode) {
    for (const auto& p : kIncomePanels) {
        if (p.panel != panel) continue;
        const int option = 10 + 4 * (panel - 4);  // その１; その２ is option + 2
        const bool front = chosen(option), back = chosen(option + 2);
        if (panel == 4 && (front || back)) SO_KEISAN::CheckShuekiForPrint(form, caseName, caseNumber);
        if (front) p.front(form, caseName, caseNumber, "", printMode);
        if (back) p.back(form, caseName, caseNumber, "", printMode);
        return true;
    }
    return false;
}

}  // namespace SO_JRI_PRN
