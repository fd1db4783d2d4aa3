// Page 2 of the general series, 収益還元法 (SO_04): the income value of the standard land by the direct
// method from a direct-method income master (its freehold figures, copied afresh on every load and
// recomputed), with the indirect-method block of an old income case, or the approach marked
// 算定不可能 with its reasons. The income page of the series table (`IncomePage`).
#pragma once

#include <string>

#include "sheets/income_page.h"

namespace sheets {

class SO_04 : public IncomePage {
public:
    SO_04();

    void KEISAN_SO_04_1() { Calculate(); }
    void KEISAN_SO_04_2() { ShowImpliedFactor(); }
    void GET_SO_S02(int, const std::string& name, double number) { GetIndirectCase(name, number); }
    void LockAdoptedSlots() { LockCopiedValues(); }
    void LockLinkedValues() { LockCopiedValues(); }
};

}  // namespace sheets
