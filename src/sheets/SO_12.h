// Page 9 of the general series, 土地残余法により求める収益価格 (SO_12): the income price of the
// leasehold by the land-residual method, from the leasehold figures of the direct-method master that
// the income-approach page adopted (taken over on every load), or an old indirect-method income case
// picked from SO_12_G, or recorded as 算定不可能. The income page of the series table (`IncomePage`).
#pragma once

#include <string>

#include "sheets/income_page.h"

namespace sheets {

class SO_12 : public IncomePage {
public:
    SO_12();

    void KEISAN_SO_12_1() { Calculate(); }
    void KEISAN_SO_12_2(int) { ShowImpliedFactor(); }
    void GET_SO_04(const std::string& number) { TakeIncomePage(number); }
    void GET_SO_S02(int, const std::string& name, double number) { GetIndirectCase(name, number); }
    void LockAdoptedSlots() { LockCopiedValues(); }
    void LockLinkedValues() { LockCopiedValues(); }
};

}  // namespace sheets
