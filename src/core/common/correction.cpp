/*
 * Keeps a running price and a flag that the first unusable rate turns off for good, so value() and
 * rounded() give 0 whatever steps follow.
 */
#include "core/common/correction.h"

#include <cmath>

#include "core/common/calclib.h"

namespace core {

bool CorrectionUsable(double formedRate) { return std::isfinite(formedRate) && formedRate > 0; }

CorrectedPrice::CorrectedPrice(double price) : value_(price), defined_(std::isfinite(price)) {}

CorrectedPrice& CorrectedPrice::divideBy(double formedRate) {
    // An unusable rate leaves value_ alone. Otherwise 100000 with a rate of 125 gives 80000.
    if (!CorrectionUsable(formedRate)) defined_ = false;
    else value_ = value_ * 100 / formedRate;
    return *this;
}

CorrectedPrice& CorrectedPrice::multiplyBy(double formedRate) {
    if (!CorrectionUsable(formedRate)) defined_ = false;
    else value_ = value_ * formedRate / 100;
    return *this;
}

CorrectedPrice& CorrectedPrice::divideByBox(double rate) { return rate == 0 ? *this : divideBy(rate); }

CorrectedPrice& CorrectedPrice::multiplyByBox(double rate) { return rate == 0 ? *this : multiplyBy(rate); }

// Tested again because usable rates can still make the price overflow.
bool CorrectedPrice::defined() const { return defined_ && std::isfinite(value_); }

double CorrectedPrice::value() const { return defined() ? value_ : 0.0; }

double CorrectedPrice::rounded() const {
    return defined() ? CALCLIB::RoundByMode(value_, CALCLIB::ModeHalfUp, 0) : 0.0;
}

}  // namespace core
