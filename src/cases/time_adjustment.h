// Time adjustment: the one rule that turns a monthly rate of land prices and two dates into the
// time-adjustment rate (時点修正率, 100 = no change), the card operation that applies it to every
// time-adjustment section of a case card, and the month in which a case counts.
//
//   Sou_jirei::CalcJitenSyuuseiRitsu(0.5, 2020, 3, 16, 2021, 1, 1, "一括")   // "104.5"
#pragma once

#include <string>

namespace forms { class Form; }

namespace Sou_jirei {

// JitenSyuuseiRule: the rate for a monthly rate (percent per month) from the transaction date to the
// valuation date (western year, month, day). A date counts in the following month from day 16 (from
// day 15 in February); the months between the two counted months times the monthly rate are added to
// 100, rounded half away from zero to one decimal; a rate of 1000 or more (or -1000 or less) becomes
// 0. A date without a year or month counts 0 months.
double JitenSyuuseiRule(double monthlyRate, double transactionYear, double transactionMonth, double transactionDay,
                        double valuationYear, double valuationMonth, double valuationDay);

// What a card says beside a candidate no price can take ("" for none): a rate below 0, a fall of more
// than 100 % (the corrected price is then none), or one beyond ±1000 that the rule gives as 0.
std::string JitenSyuuseiNote(double monthlyRate, double transactionYear, double transactionMonth, double transactionDay,
                             double valuationYear, double valuationMonth, double valuationDay);

// The rule as text "##0.0" with the mode "一括", else the candidate text "(候補= 104.5 )". Never fails.
std::string CalcJitenSyuuseiRitsu(double monthlyRate, double transactionYear, double transactionMonth,
                                  double transactionDay, double valuationYear, double valuationMonth,
                                  double valuationDay, const std::string& mode);

// Applies the rule to the card's time-adjustment sections: section 0 all, 1-4 that one (the rental
// card's one section whatever the number). Each section's candidate label shows the candidate text;
// with writeFlag 1 its time-adjustment box takes the rate. Cards: SO_T01_1 (sections 1-4), SO_T02_1
// (1-4), SO_T03_1 (1 and 3), Qv_SO_Z01 (1-3), Qv_SO_S05 (1); any other card is left as it is.
// Transaction cards date by era conversion and value at 1 January of PriceTimeYear, honouring the
// file's setting "月数は月まで(日を考慮しない)" (Set01Options slot 61); the rental and development
// cards add the era's base year to the era year and value at 1 January of their own price time.
void CalcJitenSyuusei(forms::Form& card, int writeFlag, int section);

// The card's time-adjustment boxes are worked out of the dates and the monthly rates while the
// file's "事例カード時点修正率" is "自動計算" (writeFlag 1): grey then, the user's to type otherwise.
void LockTimeAdjustments(forms::Form& card, int writeFlag);

// The month in which a case dated by era, era year, month and day counts, as "YYYY/MM" (from day 16,
// in February from day 15, the following month); "" for an empty era, a 0 part or an unknown era.
std::string WarekiToSeirekiText(const std::string& era, double year, double month, double day);

}  // namespace Sou_jirei
