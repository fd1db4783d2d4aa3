// Any bytes as lines of the tax office's expert-opinion CSV: no crash, no hang, the UTF-8 test
// answers a line of the text, and fields quoted and joined again split back to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/opinion_csv_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    long lines = 1;
    for (char c : bytes) lines += c == '\n';
    const long at = exchange::Utf8TextLine(bytes);
    if (at < 0 || at > lines) std::abort();
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const auto fields = exchange::SplitOpinionCsvLine(bytes.substr(start, end - start));
        if (fields.empty()) std::abort();
        std::string joined;
        for (std::size_t i = 0; i < fields.size(); ++i) joined += (i ? "," : "") + exchange::QuoteOpinionCsvText(fields[i]);
        if (exchange::SplitOpinionCsvLine(joined) != fields) std::abort();
        start = end + 1;
    }
    return 0;
}
