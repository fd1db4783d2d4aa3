// SO_27 (土地残余法により求める収益価格): page 10 of the large-factory report, an appraisal page
// (借地権 1). Page 2's (SO_18) method and adopted master are taken on every load, the leasehold column
// of that master (直接法２ 頁番号 6) is copied, and the chain gives the leasehold's income price in total
// (22) and per ㎡ (11, read by pages 13 and 14). A master of 宅地区分 1 (no leasehold column) makes the
// page 算定不可能. The income page of the series table (`IncomePage`) with its own value map.
#pragma once

#include <string>

#include "sheets/income_page.h"

namespace sheets {

class SO_27 : public IncomePage {
public:
    SO_27();

    void KEISAN_SO_27_1() { Calculate(); }
    void GET_SO_18(const std::string& number) { TakeIncomePage(number); }
    void ClearIncomeValues() { ClearDirectMethod(); }
    void LockMasterValues() { LockCopiedValues(); }
};

}  // namespace sheets
