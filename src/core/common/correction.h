// The price a chain of percentage corrections gives, with the one rule the whole system follows for
// a correction beyond -100 %.
//
// A correction rate is 100-based (100 = no correction) and is formed from percentages: 100 + x for a
// single correction, 100 + the sum or 100 x the product of (1 + x/100) for a total of several. A formed
// rate below 0 would turn the price negative: there is no price to give, so the corrected price is 0 -
// never a negative price and never a division by zero. The rate itself is shown as it was formed.
// A rate of exactly 0 is where the screens differ, each as its description has it: where a box
// reading 0 counts as no correction (the transaction cards' circumstance, lease conditions and
// standardisation, page 1's slot boxes, page 5's totals; the expert-opinion worksheet's row and its
// comparison sheet write 100 for a location correction of 0) the *Box variants take 0 as no correction
// and apply the rule to a rate below 0, which no empty box can hold; where 0 corrects the price
// away (page 6's individual-factor rate, the older statement's second price) divideBy /
// multiplyBy give the price 0.
//
//   core::CorrectedPrice p(100000);
//   p.divideByBox(100 + circumstance).multiplyByBox(timeRate).divideByBox(standardisation);
//   card.estimate = p.rounded();            // 0 when any of them was below 0
//
// A figure solved back from such a total (an environment differential from the location correction,
// a half-year rate from an annual one) divides by it too: test CorrectionUsable first and leave the
// figure empty when it fails, rather than divide by zero.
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
