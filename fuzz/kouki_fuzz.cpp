// Any bytes as a public land-price data package (Kouki.mdb): the price rows of both kinds are read and
// checked without a crash or an undefined conversion; a file it cannot read gives a DaoError only,
// and every row listed has a valid price date.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cases/published_ui/kouki_rows.h"
#include "platform/dao/errors.h"
#include "platform/dao/jet_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto file = dao::JetFile::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
        for (bool published : {true, false}) {
            try {
                const auto read = cases::kouki::ReadPriceRows(file, published, 0, {});
                for (const auto& r : read.rows)
                    if (r.date.size() != 10) std::abort();
            } catch (const dao::DaoError&) {
            }
        }
    } catch (const dao::DaoError&) {
    }
    return 0;
}
