// The tax office's expert-opinion CSV of residential standard lands (CP932, one title line, then one
// principal land per line with its branch lands), as far as the land-number change reads it: the
// principal land's number (field 4, F_SHUYO_HYOJUNTI_BANGO) and location (field 7, F_SHUYO_SHOZAI).
#pragma once

#include <string>
#include <vector>

namespace core {

struct TaxOfficeLand {
    std::string number;    // F_SHUYO_HYOJUNTI_BANGO
    std::string location;  // F_SHUYO_SHOZAI
};

struct TaxOfficeLandFile {
    bool ok = false;
    std::string error;                // Japanese, naming the line, when !ok
    std::vector<TaxOfficeLand> lands; // lines with an empty number are passed over
};

// From the file's bytes. Not ok (nothing kept) for an empty file or a line that is not CP932 text.
TaxOfficeLandFile ReadTaxOfficeLands(std::string cp932Bytes);
// From a file; not ok with a message naming the file when it cannot be read.
TaxOfficeLandFile ReadTaxOfficeLandFile(const std::string& path);

}  // namespace core
