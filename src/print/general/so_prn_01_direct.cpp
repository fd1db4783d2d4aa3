// The general series' direct-method pages: the adopted case on S-2-3 (building, rent breakdown,
// gross income, rental comparison), S-2-4 (expenses, return on the building, land income) and the
// leasehold page S-4-2, from the valuation file's Qv_SO_S01.MDB.
#include "print/series/series_direct_method.h"
#include "print/general/SO_PRN_01.h"

namespace {

const print::DirectMethodSeries kGeneralDirectMethod{
    "Qv_S-2-3", "Qv_S-2-4", "Qv_S-4-2",
    // S-2-3 and S-2-4 of one land print the same case: read once for both.
    &GeneralLandReads::DirectMethodCase,
    /*secondDistrict=*/true,
    /*areaInKind2BookOnly=*/false,
    /*totalsRateAsRows=*/false,
    /*annualRentZeroShown=*/false,
    /*upkeepRatePattern=*/"#,#0.0",
    /*equipmentZeroAsText=*/true,
    /*framePartZeroEmpty=*/false,
    /*designFeeTwiceInKind2Book=*/true,
};

}  // namespace

void SO_PRN_01::LOAD_Qv_S01(const std::string& templateName, const std::string& caseName, double caseNumber) {
    PutDirectMethodCase(kGeneralDirectMethod, templateName, caseName, caseNumber);
}
