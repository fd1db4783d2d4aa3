// SO_07_G: "（公）（基）事例データ一覧", the modal list from which page 5 adopts a published land-price
// point (公示地 or 基準地) into a slot. The page sets PublishedPickKind before showing it; a double
// click on a row puts the point's key into the key of its card (K01CardKey / K02CardKey) and sets
// PublishedPicked to 1.
#pragma once

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace sheets {

// The hand-over between page 5 and its pick list (PublishedPickKind, PublishedPicked).
struct PublishedPickState {
    int PublishedPickKind = 0;   // 0-3, sheets/published_points.h
    int PublishedPicked = 0;     // 1 after a pick
};
PublishedPickState& publishedPick();

class SO_07_G : public forms::Form {
public:
    SO_07_G();

    forms::Panel SSPanel2{*this, "SSPanel2"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // (0) "閉じる"
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};          // (0) the hint
    forms::Grid vaSpread1{*this, "vaSpread1"};

    // Fill the grid with the points of 土地区分 (1 公示地, 2 基準地) of SO_K01.MDB / SO_K02.MDB.
    // False when the list has nothing to show and closes (after its message).
    bool LOAD_SO_K01(int landClass);
    bool LOAD_SO_K02(int landClass);
    // The large-factory cards of SO_K03.MDB (the list SO_21_G).
    bool LOAD_SO_K03(int landClass);
    // The golf-course cards of SO_K04.MDB (the list SO_37_G).
    bool LOAD_SO_K04(int landClass);
    // Fills the grid by PublishedPickKind once (the first activation does it when nobody did).
    // False when there is nothing to pick and the list has closed.
    bool Fill();

protected:
    explicit SO_07_G(const char* name);

private:
    bool fill(int card, int landClass);
    void pick(int row);

    bool filled_ = false;
};

// SO_21_G: the same list for the large-factory page SO_21, on the cards of SO_K03.MDB (土地区分 1
// 公示地 for slot 0, 2 基準地 for slot 1); the pick goes to K03CaseKeyName / K03CaseKeyNumber
// (cases::caseState().CurrentCaseK03), PublicCasePickKind / PublicCasePicked are publishedPick().
class SO_21_G : public SO_07_G {
public:
    SO_21_G() : SO_07_G("SO_21_G") {}
};

// SO_37_G: the same list for the golf page SO_37, on the cards of SO_K04.MDB (土地区分 1 公示地 for
// side 0, 2 基準地 for side 1); the pick goes to PublishedCardKey (cases::caseState().CurrentCaseK04),
// StandardisationPickSide / StandardisationPicked are publishedPick().
class SO_37_G : public SO_07_G {
public:
    SO_37_G() : SO_07_G("SO_37_G") {}
};

// SO_33_G2: the same list for the golf development approach page SO_33, on the cards of SO_K04.MDB
// (its PublishedPickKind 1 標準地 → 公示地, 2 基準地 → 基準地); the pick goes to PublishedCardKey
// (cases::caseState().CurrentCaseK04) and sets PublishedPicked.
class SO_33_G2 : public SO_07_G {
public:
    SO_33_G2() : SO_07_G("SO_33_G2") {}
};

}  // namespace sheets
