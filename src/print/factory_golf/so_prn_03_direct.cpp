// The large-factory series' direct-method pages: the case adopted by a large-factory land on F-2-3
// (building, gross income, rental comparison), F-2-4 (expenses, return on the building, land income)
// and the leasehold page F-4-2, from the valuation file's Qv_SO_S01.MDB.
#include "print/factory_golf/SO_PRN_03.h"
#include "print/series/series_direct_method.h"

namespace {

const print::DirectMethodSeries kFactoryDirectMethod{
    "Qv_F-2-3", "Qv_F-2-4", "Qv_F-4-2",
    // Read afresh for each page.
    &print::ReadDirectMethodCase,
    /*secondDistrict=*/false,
    /*areaInKind2BookOnly=*/true,
    /*totalsRateAsRows=*/true,
    /*annualRentZeroShown=*/true,
    /*upkeepRatePattern=*/"0.0",
    /*equipmentZeroAsText=*/false,
    /*framePartZeroEmpty=*/true,
    /*designFeeTwiceInKind2Book=*/false,
};

}  // namespace

void SO_PRN_03::LOAD_Qv_S01(const std::string& templateName, const std::string& caseName, double caseNumber) {
    PutDirectMethodCase(kFactoryDirectMethod, templateName, caseName, caseNumber);
}
