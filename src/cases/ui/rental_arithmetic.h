// The arithmetic of the rental case card and its worksheets on plain values, shared by the card
// Qv_SO_S05, its batch conversion (SetChinKoho), the real-rent worksheet KAN_CHINTAI, the rental-case
// difference table Qv_SO_S01_H and pane 1 of the direct-method master.
//
//   cases::rental::RentalNumbers v;  v.n1[10] = 55.5;  v.n1[17] = 100000;
//   cases::rental::CalcS05Card(v);   // v.n1[18] == 1802
#pragma once

#include <array>
#include <string>

namespace cases::rental {

// ImN_S05_1(0..32) and ImN_S05_3(0..5) of the rental card.
struct RentalNumbers {
    std::array<double, 33> n1{};
    std::array<double, 6> n3{};
};

// What a recalculation shows besides the values.
struct RentalShown {
    bool paidCandidatePanel = false;       // PanelChin1_S05_1 (never shown)
    bool effectiveCandidatePanel = false;  // PanelChin2_S05_1
};

// The first n characters of a UTF-8 text (a text field's limit counted in characters).
std::string LeftChars(const std::string& text, int n);

// Whole-number rounding of the card: cut to four decimals, then half up.
double RoundWhole(double v);

// SO_KEISAN.CalcS05Card on values: amounts per ㎡, the circumstance denominator, the copies into the
// correction block and the two rent candidates. With a let area, an amount of 0 gives a per-㎡
// value of 0 (a stale figure would otherwise reach the income master and the print).
RentalShown CalcS05Card(RentalNumbers& v);

// The candidate assignment of the two buttons and of SetChinKoho: "支払賃料候補値代入" or
// "支払実質候補値代入"; false (nothing changed) for any other kind.
bool AssignRentCandidate(RentalNumbers& v, const std::string& kind);

// 補正後価格 of the correction block: v x 100/a x b/100 x 100/c, a factor of 0 counting as none.
double CorrectedRent(double v, double a, double b, double c);

// KAN_CHINTAI: ImNumber1(0..10) = A, A/㎡, C, C/㎡, D, D/㎡, r, n, area, B, B/㎡. A yield of 0
// computes no effective rent: B stays as it is, and B/㎡ follows it. As on the card, with a let
// area an amount of 0 gives a per-㎡ value of 0.
void ChintaiKeisan(std::array<double, 11>& f);

// Qv_SO_S01_H.Keika_KEISAN: "13年9ケ月" and the like; empty for 0 months and for an end that is no
// year/month date (a month of 13).
std::string KeikaKeisan(double y1, double m1, double y2, double m2);

// One case row of the difference table (columns 5 to 14 of vaSpread1) and its group sums.
struct DifferenceRow {
    double effective = 0, paid = 0;                      // columns 5, 6
    double circumstance = 0, time = 0, standardise = 0;  // columns 7, 8, 9
    double building = 100, regional = 100, floor = 100;  // columns 10, 11, 12
    double trialEffective = 0, trialPaid = 0;            // columns 13, 14
};
// KEISAN: the three group sums (rounded to one decimal) into columns 10-12, the neighbourhood mark
// (regional factor 0 while it holds), and the trial rents.
void DifferenceKeisan(DifferenceRow& row, double buildingSum, double regionalSum, double floorSum, bool neighbourhood);
// The mean of the non-zero values, rounded to a whole number (0 when there is none).
double NonZeroMean(const double* values, int count);

// DISP_Kijyunkai: "※基準階 3 F  【月額支払賃料 2,500 円/㎡】".
std::string KijunkaiCaption(double floorsUp, double floorsDown, double paidRent);
// The same words without the rent, as the difference table shows them.
std::string KijunkaiFloors(double floorsUp, double floorsDown);

}  // namespace cases::rental
