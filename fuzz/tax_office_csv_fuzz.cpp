// Any bytes as the tax office's CSV of land numbers: no crash, no hang, UTF-8 out, and a refusal
// keeps nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/common/tax_office_csv.h"
#include "platform/text/cp932.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::TaxOfficeLandFile f =
        core::ReadTaxOfficeLands(std::string(reinterpret_cast<const char*>(data), size));
    if (!f.ok && (!f.lands.empty() || f.error.empty())) std::abort();
    for (const auto& land : f.lands)
        if (land.number.empty() || !text::isValidUtf8(land.number) || !text::isValidUtf8(land.location))
            std::abort();
    return 0;
}
