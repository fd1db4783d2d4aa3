// The price a chain of percentage corrections gives, with the one rule the whole system follows for
// a correction of -100 % or beyond.
//
// A correction rate is 100-based (100 = no correction) and is formed from percentages: 100 + x for a
// single correction, 100 + the sum or 100 x the product of (1 + x/100) for a total of several. A formed
// rate of 0 or below means the price is corrected away (-100 %) or past nothing: there is no price to
// give, so the corrected price is 0 - never the uncorrected price, never a division by zero and never a
// negative price. The rate itself is shown as it was formed. A rate box that nobody filled (an empty
// box reading 0) is not a formed rate: the *Box variants take 0 as no correction and apply the rule
// to a box below 0, which no empty box can hold.
//
//   core::CorrectedPrice p(100000);
//   p.divideBy(100 + circumstance).multiplyBy(timeRate).divideBy(standardisation);
//   card.estimate = p.rounded();            // 0 when any of them was 0 or below
//
// Every page that divides or multiplies by a total of gradings goes through this, the pages still
// to come included (the cost-approach and published-price pages of the large-factory series, the
// golf series' published-price adoption). Their descriptions take "a total of 0" as a factor of 1;
// such a total is formed (100 + the sum, or 100 x the product of the grades), so 0 there means
// -100 %: divideBy / multiplyBy give the price 0, never the uncorrected price. Only a rate box that
// nobody filled is "no correction" (divideByBox / multiplyByBox). The expert-opinion worksheet's
// row and its comparison sheet are the exception their own rules make: a location correction of 0
// corrects nothing there (the row writes 100 in its place). A figure solved back from such a total
// (an environment differential from the location correction, a half-year rate from an annual one)
// divides by it too: test CorrectionUsable first and leave the figure empty when it fails, rather
// than divide by zero.
#pragma once

namespace core {

// Whether a formed correction rate can correct a price (above 0 and a number).
bool CorrectionUsable(double formedRate);

class CorrectedPrice {
public:
    explicit CorrectedPrice(double price);
    // price x 100 / rate (事情, 標準化, 地域格差 and the like).
    CorrectedPrice& divideBy(double formedRate);
    // price x rate / 100 (時点修正 and the like).
    CorrectedPrice& multiplyBy(double formedRate);
    // The same for a rate box where 0 means nothing entered.
    CorrectedPrice& divideByBox(double rate);
    CorrectedPrice& multiplyByBox(double rate);
    // False once a rate was 0 or below, or the price stopped being a number.
    bool defined() const;
    // The corrected price, unrounded; 0 when not defined.
    double value() const;
    // The corrected price half up to whole yen (CALCLIB::RoundByMode mode 1); 0 when not defined.
    double rounded() const;

private:
    double value_;
    bool defined_ = true;
};

}  // namespace core
