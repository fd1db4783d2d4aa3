// Any bytes as a page template (our JSON form of the .crf files): parsed into a template or refused
// with an error, never a crash.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/report/template.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        (void)report::parseTemplate(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
    }
    return 0;
}
