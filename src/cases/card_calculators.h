// The small calculators of the transaction cards, as pure functions over values, so the dialogs,
// the cards and the importers compute alike:
// - the unit-price rounding settings of a valuation file ("JireiOpt.ini", section "Calc");
// - the tax-exclusive price of a tax-inclusive one;
// - the comparable unit price (SO_KEISAN.CalcHijunTanka);
// - the base floor-area ratio from road width, distance to a specified road and zone (KAN_TOKU).
//
//   SO_KEISAN::CalcHijunTanka(100000, 105, 102, 98, 110);          // 90114
//   cases::TaxExclusivePrice(123456, 10, cases::TaxRounding::Cut);  // 112232
//   cases::ComputeFloorAreaRatio(8, 35, "１住居", 300).result;       // 300 (designated first)
#pragma once

#include <string>

namespace SO_KEISAN {

// The case's unit price corrected by its circumstance, time, standardisation and regional factors:
// price x 100/事情補正 x 時点修正/100 x 100/標準化補正 x 100/地域格差, half up to whole yen.
// A factor of 0 counts as no correction.
double CalcHijunTanka(double price, double jijouHosei, double jitenShuusei, double hyoujunkaHosei,
                      double chiikiKakusa);

}  // namespace SO_KEISAN

namespace cases {

// --- rounding settings of the unit prices --------------------------------------------------------

// "JireiOpt.ini" of the open valuation file.
std::string CalcSettingsFile();
// A setting as the settings dialog reads it: the whole number the text starts with, 0 for a text
// that is no number. Values outside 0-4 are kept (the dialog then chooses no option).
int ParseRoundingSetting(const std::string& text);
// "Tochi" (land) and "Tatemono" (building) of section "Calc"; an absent key or file reads as 0.
struct RoundingSettings {
    int land = 0;
    int building = 0;
};
RoundingSettings ReadRoundingSettings(const std::string& file);
void WriteRoundingSettings(const std::string& file, const RoundingSettings& settings);

// --- tax-exclusive price -------------------------------------------------------------------------

enum class TaxRounding { Cut, HalfUp };
// price / (1 + rate / 100) to whole yen; 0 for a rate of -100 % or an amount that overflows.
double TaxExclusivePrice(double taxIncluded, double ratePercent, TaxRounding rounding);

// --- base floor-area ratio -----------------------------------------------------------------------

// The numerator (in tenths) of the statutory multiplier of a zone: 4 for the residential zones, 6 for
// every other zone, 0 for no zone (the base then stays 0 until a zone is set).
int ZoneMultiplierNumerator(const std::string& zone);

struct FloorAreaRatio {
    bool wideRoad = false;       // a front road of 12 m or more: the designated ratio is the ratio
    double alpha = 0;            // the specified-road addition, two decimals
    long base = 0;               // (W + alpha) x numerator / 10 x 100, cut to a whole number
    long result = 0;             // the base floor-area ratio
    bool designatedFirst = false;  // the designated ratio is smaller than the base and wins
    std::string resultLabel;     // the caption before the result
    std::string frameCaption;    // the caption of the calculator's frame
};
// The base floor-area ratio of a site on a front road of `width` metres at `distance` metres from a
// specified road, in zone numerator `numerator` (ZoneMultiplierNumerator), with designated ratio
// `designated` (0 = none). Widths and distances out of range give no addition; nothing throws.
FloorAreaRatio ComputeFloorAreaRatio(double width, double distance, int numerator, int designated);

}  // namespace cases
