// Any bytes as a text backup of comparison tables or factor formats (CP932 records): the record
// reader gives fields until the end, or a TextRecordError, and always moves on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/text/cp932.h"
#include "tables/hjn_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto in = T_sisan::TextRecordReader::fromUtf8(text::fromCp932(std::string(reinterpret_cast<const char*>(data), size)));
    std::size_t fields = 0;
    try {
        while (!in.atEnd()) {
            (void)in.field();
            if (++fields > size + 1) std::abort();  // every field takes at least one byte or ends the file
        }
    } catch (const T_sisan::TextRecordError&) {
    }
    return 0;
}
