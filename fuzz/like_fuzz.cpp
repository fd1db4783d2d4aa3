// Any text and pattern through the Like operator: no crash, no hang, only DaoError 93 for a
// malformed pattern; and a text always matches "*", its own escaped form and that form with "*".
// The input is the pattern, a NUL byte, then the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/dao/errors.h"
#include "platform/dao/like.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find('\0');
    const std::string_view pattern = all.substr(0, cut);
    const std::string_view text = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
    for (bool fold : {true, false}) {
        try {
            (void)dao::like(text, pattern, fold);
        } catch (const dao::DaoError& e) {
            if (e.number() != dao::err::InvalidPattern) std::abort();
        }
        if (!dao::like(text, "*", fold)) std::abort();
        const std::string exact = dao::likeEscape(text);
        if (!dao::like(text, exact, fold)) std::abort();
        if (!dao::like(text, exact + "*", fold)) std::abort();
    }
    return 0;
}
