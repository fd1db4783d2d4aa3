// Any bytes through ClsCsvReader: no crash, no hang, and every field it hands out is UTF-8.
// The first byte chooses the mode: bit 0 lenient, bit 1 header row, bit 2 ReadToEnd.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/common/cls_csv_reader.h"
#include "platform/text/cp932.h"

namespace {

void check(const core::CsvRecord& r) {
    for (const std::string& f : r.Fields())
        if (!text::isValidUtf8(f)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    core::ClsCsvReader reader;
    reader.setIgnoreError(mode & 1);
    reader.OpenBytes(bytes);
    if (mode & 2) {
        try {
            check(reader.ReadHeader());
        } catch (const core::CsvError&) {
        }
    }
    if (mode & 4) {
        try {
            for (const core::CsvRecord& r : reader.ReadToEnd()) check(r);
        } catch (const core::CsvError&) {
        }
    } else {
        // Each ReadLine consumes at least one line, so this ends.
        std::size_t guard = bytes.size() + 2;
        while (!reader.EndOfStream() && guard-- > 0) {
            try {
                const core::CsvRecord r = reader.ReadLine();
                check(r);
                if (r.HasKeys())
                    for (std::size_t i = 1; i <= r.Count(); ++i) (void)r.Item(i);
            } catch (const core::CsvError&) {
            }
        }
        if (!reader.EndOfStream()) std::abort();
    }
    // The parser on its own, over the decoded text.
    bool open = false;
    try {
        for (const std::string& f : core::ClsCsvReader::ParseRecord(text::fromCp932(bytes), mode & 1, open))
            if (!text::isValidUtf8(f)) std::abort();
    } catch (const core::CsvError&) {
    }
    return 0;
}
