#include "platform/text/cp932.h"
#include "platform/text/cp932_into.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <iconv.h>

#include "platform/text/utf8.h"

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

// Table-driven conversion for the common case, with the same results as iconv: each table entry is
// what iconv gives for that one character, filled the first time a character of its block occurs
// (256 code points, or the 256 trail bytes of one lead byte). A text with anything the tables do
// not answer (an invalid sequence, a character without a form, beyond the BMP) goes through iconv
// whole, so errors, offsets and replacements stay iconv's.
constexpr std::uint16_t kNoForm = 0xFFFF;

struct EncodeTables {
    std::array<std::unique_ptr<std::array<std::uint16_t, 256>>, 256> pages;
    int asciiSame = -1;  // 1 when iconv keeps every ASCII character as its own byte
    bool asciiIdentity() {
        if (asciiSame < 0) {
            std::string all;
            for (int c = 1; c < 0x80; ++c) all += static_cast<char>(c);
            bool bad = false;
            const std::string b = toCp932Converter().run(all, [&](size_t, std::string&) -> size_t {
                bad = true;
                return 0;
            });
            asciiSame = !bad && b == all ? 1 : 0;
        }
        return asciiSame == 1;
    }
    const std::array<std::uint16_t, 256>& page(unsigned hi) {
        const auto& p = pages[hi];
        if (p) [[likely]]
            return *p;
        return build(hi);
    }
    [[gnu::noinline]] const std::array<std::uint16_t, 256>& build(unsigned hi) {
        auto& p = pages[hi];
        {
            p = std::make_unique<std::array<std::uint16_t, 256>>();
            for (unsigned lo = 0; lo < 256; ++lo) {
                const char32_t cp = (hi << 8) | lo;
                std::uint16_t v = kNoForm;
                if (cp >= 0x80 && (cp < 0xD800 || cp > 0xDFFF)) {
                    std::string u;
                    if (cp < 0x800) {
                        u += static_cast<char>(0xC0 | (cp >> 6));
                    } else {
                        u += static_cast<char>(0xE0 | (cp >> 12));
                        u += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                    }
                    u += static_cast<char>(0x80 | (cp & 0x3F));
                    bool bad = false;
                    const std::string b = toCp932Converter().run(u, [&](size_t, std::string&) -> size_t {
                        bad = true;
                        return 0;
                    });
                    if (!bad && b.size() == 1) v = static_cast<unsigned char>(b[0]);
                    if (!bad && b.size() == 2)
                        v = static_cast<std::uint16_t>((static_cast<unsigned char>(b[0]) << 8) | static_cast<unsigned char>(b[1]));
                }
                (*p)[lo] = v;
            }
        }
        return *p;
    }
};

struct DecodeTables {
    bool singleBuilt = false;
    std::array<char32_t, 256> single{};  // 0: a lead byte or no character
    std::array<std::unique_ptr<std::array<char32_t, 256>>, 256> leads;
    static char32_t decodeOne(const std::string& bytes) {
        bool bad = false;
        const std::string u = fromCp932Converter().run(bytes, [&](size_t, std::string&) -> size_t {
            bad = true;
            return 0;
        });
        if (bad || u.empty()) return 0;
        std::size_t i = 0;
        const char32_t cp = utf8::next(u, i);
        return i == u.size() && cp != 0 ? cp : 0;
    }
    const std::array<char32_t, 256>& singles() {
        if (!singleBuilt) {
            for (unsigned b = 1; b < 256; ++b)
                single[b] = isCp932LeadByte(static_cast<unsigned char>(b)) ? 0 : decodeOne(std::string(1, static_cast<char>(b)));
            singleBuilt = true;
        }
        return single;
    }
    const std::array<char32_t, 256>& lead(unsigned b) {
        auto& p = leads[b];
        if (!p) {
            p = std::make_unique<std::array<char32_t, 256>>();
            for (unsigned t = 0; t < 256; ++t)
                (*p)[t] = t < 0x40 ? 0 : decodeOne(std::string{static_cast<char>(b), static_cast<char>(t)});
        }
        return *p;
    }
};

EncodeTables& encodeTables() {
    thread_local EncodeTables t;
    return t;
}
DecodeTables& decodeTables() {
    thread_local DecodeTables t;
    return t;
}

// False when the tables cannot answer every character (the caller then converts through iconv).
// Appends the CP932 form of `in` at `o` (room for in.size() bytes); nullptr when the tables
// cannot answer a character.
char* encodeFast(EncodeTables& tables, std::string_view in, char* o) {
    const auto* s = reinterpret_cast<const unsigned char*>(in.data());
    const auto* const e = s + in.size();
    while (s < e) {
        const unsigned b = *s;
        char32_t cp;
        // Three-byte sequences first: they are most characters of a Japanese text.
        if ((b & 0xF0) == 0xE0) {
            if (e - s < 3) return nullptr;
            const unsigned b1 = s[1], b2 = s[2];
            if (((b1 ^ 0x80) | (b2 ^ 0x80)) & 0xC0) return nullptr;
            cp = ((b & 0x0F) << 12) | ((b1 & 0x3F) << 6) | (b2 & 0x3F);
            if (cp < 0x800) return nullptr;  // overlong
            s += 3;
        } else if (b < 0x80) {
            // ASCII is its own byte: eight at a time while none of them has its high bit.
            *o++ = static_cast<char>(b);
            ++s;
            while (e - s >= 8) {
                std::uint64_t w;
                std::memcpy(&w, s, 8);
                if (w & 0x8080808080808080ull) break;
                std::memcpy(o, &w, 8);
                s += 8;
                o += 8;
            }
            while (s < e && *s < 0x80) *o++ = static_cast<char>(*s++);
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            if (e - s < 2 || (s[1] & 0xC0) != 0x80) return nullptr;
            cp = (static_cast<char32_t>(b & 0x1F) << 6) | (s[1] & 0x3F);
            if (cp < 0x80) return nullptr;  // overlong
            s += 2;
        } else {
            return nullptr;
        }
        const std::uint16_t v = tables.page(cp >> 8)[cp & 0xFF];
        if (v == kNoForm) return nullptr;
        // One byte or two; the second is written either way (the input consumed leaves room for it).
        const bool two = v >= 0x100;
        o[0] = static_cast<char>(two ? v >> 8 : v);
        o[1] = static_cast<char>(v & 0xFF);
        o += two ? 2 : 1;
    }
    return o;
}

// False when the tables cannot answer every character (the caller then converts through iconv).
bool fastToCp932(std::string_view in, std::string& out) {
    auto& tables = encodeTables();
    if (!tables.asciiIdentity()) return false;
    // No character takes more bytes in CP932 than in UTF-8: the room is made once and cut at the end.
    out.resize(in.size());
    char* end = encodeFast(tables, in, out.data());
    if (!end) return false;
    out.resize(static_cast<std::size_t>(end - out.data()));
    return true;
}

bool fastFromCp932(std::string_view in, std::string& out) {
    out.clear();
    out.reserve(in.size() * 3 / 2);
    auto& tables = decodeTables();
    const auto& single = tables.singles();
    for (std::size_t i = 0; i < in.size();) {
        const auto b = static_cast<unsigned char>(in[i]);
        char32_t cp;
        if (b < 0x80 && single[b] == b) {
            std::size_t j = i + 1;
            while (j < in.size() && static_cast<unsigned char>(in[j]) < 0x80 && single[static_cast<unsigned char>(in[j])] == static_cast<unsigned char>(in[j]))
                ++j;
            out.append(in.data() + i, j - i);
            i = j;
            continue;
        }
        if (isCp932LeadByte(b)) {
            if (i + 1 >= in.size()) return false;
            cp = tables.lead(b)[static_cast<unsigned char>(in[i + 1])];
            i += 2;
        } else {
            cp = single[b];
            ++i;
        }
        if (cp == 0) return false;
        utf8::append(out, cp);
    }
    return true;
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

std::size_t utf8CharCount(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < s.size(); ++count) {
        if (s.size() - pos >= 8) {
            std::uint64_t w;
            std::memcpy(&w, s.data() + pos, 8);
            if (!(w & 0x8080808080808080ull)) {
                pos += 8;
                count += 7;
                continue;
            }
        }
        pos += static_cast<unsigned char>(s[pos]) < 0x80 ? 1 : utf8CharLength(s, pos);
    }
    return count;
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
    if (std::string fast; fastToCp932(utf8, fast)) return fast;
    return toCp932Converter().run(utf8, [&](size_t offset, std::string& out) {
        out.push_back('?');
        return utf8CharLength(utf8, offset);
    });
}

std::string toCp932Strict(std::string_view utf8) {
    if (std::string fast; fastToCp932(utf8, fast)) return fast;
    return toCp932Converter().run(utf8, [&](size_t offset, std::string&) -> size_t {
        throw EncodingError("text cannot be written in Shift-JIS at byte " + std::to_string(offset));
    });
}

char* writeCp932Fast(std::string_view utf8, char* out) {
    auto& tables = encodeTables();
    if (!tables.asciiIdentity()) return nullptr;
    return encodeFast(tables, utf8, out);
}

Cp932FastWriter::Cp932FastWriter() {
    auto& tables = encodeTables();
    if (tables.asciiIdentity()) tables_ = &tables;
}

char* Cp932FastWriter::write(std::string_view utf8, char* out) const {
    if (!tables_) return nullptr;
    return encodeFast(*static_cast<EncodeTables*>(tables_), utf8, out);
}

bool appendCp932Fast(std::string_view utf8, std::string& out) {
    auto& tables = encodeTables();
    if (!tables.asciiIdentity()) return false;
    const std::size_t at = out.size();
    out.resize(at + utf8.size());
    char* end = encodeFast(tables, utf8, out.data() + at);
    if (!end) {
        out.resize(at);
        return false;
    }
    out.resize(static_cast<std::size_t>(end - out.data()));
    return true;
}

bool toCp932StrictInto(std::string_view utf8, std::string& out) {
    if (fastToCp932(utf8, out)) return true;
    try {
        out = toCp932Strict(utf8);
        return true;
    } catch (const EncodingError&) {
        return false;
    }
}

void fromCp932Into(std::string_view cp932, std::string& out) {
    if (!fastFromCp932(cp932, out)) out = fromCp932(cp932);
}

std::string fromCp932(std::string_view cp932) {
    if (std::string fast; fastFromCp932(cp932, fast)) return fast;
    return fromCp932Converter().run(cp932, [&](size_t offset, std::string& out) -> size_t {
        out += "\xEF\xBF\xBD";
        auto b = static_cast<unsigned char>(cp932[offset]);
        return (isCp932LeadByte(b) && offset + 1 < cp932.size()) ? 2 : 1;
    });
}

std::string fromCp932Strict(std::string_view cp932) {
    if (std::string fast; fastFromCp932(cp932, fast)) return fast;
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
    auto& tables = encodeTables();
    const bool fast = tables.asciiIdentity();
    while (pos < utf8.size()) {
        std::size_t n = utf8CharLength(utf8, pos);
        std::size_t w = 1;
        if (n == 2 || n == 3) {
            // The width from the conversion table (a character without a form counts as its '?').
            const auto b = static_cast<unsigned char>(utf8[pos]);
            char32_t cp = n == 2 ? (b & 0x1F) : (b & 0x0F);
            for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[pos + k]) & 0x3F);
            const bool overlong = (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800);
            if (fast && !overlong) {
                const std::uint16_t v = tables.page(cp >> 8)[cp & 0xFF];
                w = v == kNoForm || v < 0x100 ? 1 : 2;
            } else {
                w = sjisLength(utf8.substr(pos, n));
            }
        } else if (n > 1) {
            w = sjisLength(utf8.substr(pos, n));
        }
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
