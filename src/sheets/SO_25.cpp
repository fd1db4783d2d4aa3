/*
 * Sets the general grounds page SO_10 to work from SO_20 and SO_22; the lease condition text comes
 * unchanged from BuildConditionsTemplate.
 */
#include "sheets/SO_25.h"

#include "sheets/leasehold_arithmetic.h"

namespace sheets {

SO_25::SO_25()
    : SO_10(SurveyGroundsTwin{"SO_25", Series::LargeFactory, "SO_20", "SO_22", {{"ImNumber2", 2, "###,###,###,##0", 0}}}) {}

std::string SO_25::BuildLeaseConditionText() const { return BuildConditionsTemplate(); }

}  // namespace sheets
