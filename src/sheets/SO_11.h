// SO_11: page 8 of the general series, "比　準　価　格" of the leasehold. Up to three transaction cases
// a-c whose cards carry a leasehold chain give, with the regional factors typed here, one trial price
// each; the mean of them sits beside the comparison price the appraiser decides, with its reasons.
//
// Slot k (0..2) keeps its controls at fixed indexes: ImText1 3k+1 (管理名), 3k+2 (所在), 3k+3 (era),
// 11+k (card location); ImNumber1 11k+1 (管理番号) .. 11k+11 (試算価格); SSCheck1 2k, 2k+1.
#pragma once

#include <memory>
#include <string>

#include "sheets/case_slots.h"


namespace sheets {

// What the leasehold comparison page of a series differs in: its window and page database, the case
// master (in the year's data folder) and the card whose text control holds the card location, the
// card kind OpenCaseCard opens, and the case kind the selection dialog offers.
struct LeaseholdComparisonTwin {
    const char* page = "SO_11";
    Series series = Series::General;
    const char* caseDatabase = "SO_T01.MDB";
    const char* cardForm = "SO_T01_1";
    int cardLocationControl = 59;
    int cardKind = 1;
    const char* caseKind = "取引事例(一般の標準地)";
    // The page's own captions (an empty one is left out): the adopt button, the slot's rows of
    // price and correction factors, the regional differentials, the trial price and the card's
    // location.
    struct Captions {
        const char* adopt = "事例抽出";
        const char* price = "借地権価格";
        const char* priceUnit = "円/㎡";
        const char* circumstances = "事情";
        const char* time = "時点";
        const char* standardisation = "";
        const char* individual = "a個別";
        const char* lease = "b借地";
        const char* regional = "地域格差";
        const char* regionalArea = "a地域";
        const char* regionalLease = "b借地";
        const char* trial = "試算価格";
        const char* card = "";
        const char* location = "所在地";
    } captions;
};

class SO_11 : public CaseSlotPage {
public:
    SO_11();
    ~SO_11() override;

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // 0 文章, 1..3 事例クリア
    forms::ControlArray<forms::Button> CSCmdBtn2{*this, "CSCmdBtn2"};   // 5 事例を呼び出します
    forms::ControlArray<forms::Button> cmdOpen{*this, "cmdOpen"};       // 1..3 the case card
    forms::Label SetLabel{*this, "SetLabel"};                          // "※税務署エクセル仕様で実行中"

    // Copies case (name, number) of the case master into slot k (0..2); a case no longer there empties
    // the slot's key, card location and price (so its trial price leaves the mean). A missing database
    // leaves the slot as it is.
    void GET_SO_T01(int k, const std::string& caseName, double caseNumber);
    // Trial prices of the slots, their check boxes and the mean.
    void KEISAN_SO_11_1();
    // The a地域条件 implied by a trial price typed into box 11, 22 or 33, in Label2(k).
    void KEISAN_SO_11_2(int index);
    // Empties slot j (1..3): factors 100, then the arithmetic and the lock pass.
    void ClearCaseSlot(int j);
    // The copied boxes of adopted slots read-only.
    void LockAdoptedSlots();
    void LockAdoptedCases() { LockAdoptedSlots(); }
    // "事例を呼び出します。": adopts cases into a-c through KAN_JireiSelect.
    void AdoptCases();

    const LeaseholdComparisonTwin& twin() const { return twin_; }

protected:
    explicit SO_11(const LeaseholdComparisonTwin& twin);
    void setDefaults() override;
    void lockPass() override { LockAdoptedSlots(); }
    void copyAdoptedCases() override;
    void recalculate() override { KEISAN_SO_11_1(); }
    void beforePut() override { KEISAN_SO_11_1(); }
    void numberEnter(int index) override;
    void checkClicked(int index) override;

private:
    void buildLayout();
    LeaseholdComparisonTwin twin_;
};

}  // namespace sheets
