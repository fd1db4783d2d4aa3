#include "platform/text/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace text {
namespace {

// One iconv descriptor per direction and thread: opening one costs more than most conversions.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw EncodingError(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Converter() { iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; on an invalid or unconvertible sequence calls onBad(offset)
    // which appends a replacement and returns how many input bytes to skip (0 = stop, throw).
    template <typename OnBad>
    std::string run(std::string_view in, OnBad onBad) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        out.reserve(in.size() * 2 + 8);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buf[1024];
        while (srcLeft > 0) {
            char* dst = buf;
            size_t dstLeft = sizeof buf;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buf, static_cast<size_t>(dst - buf));
            if (r != static_cast<size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL (truncated sequence at the end)
            size_t offset = in.size() - srcLeft;
            size_t skip = onBad(offset, out);
            if (skip == 0 || skip > srcLeft) skip = srcLeft;
            src += skip;
            srcLeft -= skip;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t cd_;
};

Converter& toCp932Converter() {
    thread_local Converter c("CP932", "UTF-8");
    return c;
}
Converter& fromCp932Converter() {
    thread_local Converter c("UTF-8", "CP932");
    return c;
}

}  // namespace

std::size_t utf8CharLength(std::string_view s, std::size_t pos) {
    if (pos >= s.size()) return 0;
    auto b = static_cast<unsigned char>(s[pos]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (pos + n > s.size()) return 1;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
    return n;
}

bool isValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = utf8CharLength(s, i);
        if (n == 1 && b >= 0x80) return false;
        i += n;
    }
    return true;
}

std::string toCp932(std::string_view utf8) {
    return toCp932Converter().run(utf8, [&](size_t offset, std::string& out) {
        out.push_back('?');
        return utf8CharLength(utf8, offset);
    });
}

std::string toCp932Strict(std::string_view utf8) {
    return toCp932Converter().run(utf8, [&](size_t offset, std::string&) -> size_t {
        throw EncodingError("text cannot be written in Shift-JIS at byte " + std::to_string(offset));
    });
}

std::string fromCp932(std::string_view cp932) {
    return fromCp932Converter().run(cp932, [&](size_t offset, std::string& out) -> size_t {
        out += "\xEF\xBF\xBD";
        auto b = static_cast<unsigned char>(cp932[offset]);
        return (isCp932LeadByte(b) && offset + 1 < cp932.size()) ? 2 : 1;
    });
}

std::string fromCp932Strict(std::string_view cp932) {
    return fromCp932Converter().run(cp932, [&](size_t offset, std::string&) -> size_t {
        throw EncodingError("invalid Shift-JIS bytes at offset " + std::to_string(offset));
    });
}

std::size_t sjisLength(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if (c < 0x80) ++n;
    if (n == utf8.size()) return n;  // plain ASCII
    return toCp932(utf8).size();
}

std::string sjisLeft(std::string_view utf8, std::size_t maxBytes) {
    // No character takes more Shift-JIS bytes than UTF-8 bytes, so a text this short fits whole.
    if (utf8.size() <= maxBytes) return std::string(utf8);
    std::size_t bytes = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t n = utf8CharLength(utf8, pos);
        std::size_t w = n == 1 ? 1 : sjisLength(utf8.substr(pos, n));
        if (bytes + w > maxBytes) break;
        bytes += w;
        pos += n;
    }
    return std::string(utf8.substr(0, pos));
}

std::string_view cp932Left(std::string_view cp932, std::size_t maxBytes) {
    std::size_t pos = 0;
    while (pos < cp932.size()) {
        std::size_t w = isCp932LeadByte(static_cast<unsigned char>(cp932[pos])) ? 2 : 1;
        if (pos + w > maxBytes || pos + w > cp932.size()) break;
        pos += w;
    }
    return cp932.substr(0, pos);
}

}  // namespace text
