#include "cases/case_state.h"

namespace cases {

bool IsNoKey(const std::string& name, double number) {
    return name.find_first_not_of(' ') == std::string::npos && number == 0;
}

bool CaseKey::isNoKey() const { return IsNoKey(name, number); }

CaseState& caseState() {
    static CaseState s;
    return s;
}

void resetCaseState() { caseState() = CaseState{}; }

}  // namespace cases
