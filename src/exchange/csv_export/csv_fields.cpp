#include "exchange/csv_export/csv_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "exchange/pubformat/clsPubFmt2025.h"
#include "platform/dao/recordset.h"
#include "platform/dao/variant.h"
#include "platform/shell/files.h"
#include "platform/shell/replacement.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_into.h"
#include "platform/text/decimal_text.h"

namespace exchange::csv {

namespace {

// A number's field is at most 63 characters (its fixed form is cut there).
constexpr std::size_t kNumberRoom = 64;
static_assert(kNumberRoom >= pubformat::kGeneralNumberRoom);

// The number in the fields' form: up to 15 significant digits, never an exponent. The general form
// is the public format's; where that takes an exponent (beyond 1e15, below 1e-4) the fixed form
// with its trailing zeros dropped. mode 0: a negative value is 0; 2: 0 is nothing; 1: as it is.
char* putNumber(char* o, double value, int mode) {
    if (mode == 0 && value < 0) value = 0;
    if (mode == 2 && value == 0) return o;
    if (value == 0 || !std::isfinite(value)) {
        *o++ = '0';
        return o;
    }
    char* const end = pubformat::writeGeneralNumber(o, value);
    // Only a number that rounds to 1e15 or more, or one below 1e-4, can take an exponent.
    const double a = std::fabs(value);
    if ((a >= 1e-4 && a < 9e14) || !std::memchr(o, 'E', static_cast<std::size_t>(end - o))) return end;
    const std::string fixed = text::FixedDecimals(value, 15);
    std::size_t n = std::min(fixed.size(), kNumberRoom - 1);
    if (fixed.find('.') < n) {
        while (n > 0 && fixed[n - 1] == '0') --n;
        if (n > 0 && fixed[n - 1] == '.') --n;
    }
    std::memcpy(o, fixed.data(), n);
    return o + n;
}

// The text cut to 2 x maxChars Shift-JIS bytes when it has more than maxChars characters, never
// before half a character; then without its trailing half-width blanks. `cut` holds a cut text.
std::string_view cutAndTrimmed(std::string_view text, int maxChars, std::string& cut) {
    // No text has more characters than bytes.
    if (maxChars > 0 && text.size() > static_cast<std::size_t>(maxChars) &&
        text::utf8CharCount(text) > static_cast<std::size_t>(maxChars)) {
        cut = text::sjisLeft(text, 2 * static_cast<std::size_t>(maxChars));
        text = cut;
    }
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The text without its CR LF pairs, each double quote doubled when `doubled` (room: 2 x its size).
char* putQuotedText(char* o, std::string_view s, bool doubled) {
    const char* p = s.data();
    const char* const e = p + s.size();
    // The bytes to look at, eight at a time: a CR, or a double quote when quotes are doubled.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    const std::uint64_t quote = doubled ? 0x22 * kOnes : 0x0D * kOnes;
    while (p < e) {
        const char* run = p;
        while (e - p >= 8) {
            std::uint64_t w;
            std::memcpy(&w, p, 8);
            const std::uint64_t cr = w ^ (0x0D * kOnes), dq = w ^ quote;
            if (((cr - kOnes) & ~cr & kHigh) | ((dq - kOnes) & ~dq & kHigh)) break;
            p += 8;
        }
        while (p < e && *p != '\r' && !(doubled && *p == '"')) ++p;
        std::memcpy(o, run, static_cast<std::size_t>(p - run));
        o += p - run;
        if (p == e) break;
        if (*p == '"') {
            *o++ = '"';
            *o++ = '"';
            ++p;
        } else if (p + 1 < e && p[1] == '\n') {
            p += 2;
        } else {
            *o++ = *p++;
        }
    }
    return o;
}

// The plain text: no CR, LF or TAB, each "," as "，" (room: 3 x its size).
char* putPlainText(char* o, std::string_view s) {
    for (const char c : s) {
        if (c == '\r' || c == '\n' || c == '\t') continue;
        if (c == ',') {
            std::memcpy(o, "\xEF\xBC\x8C", 3);
            o += 3;
        } else {
            *o++ = c;
        }
    }
    return o;
}

}  // namespace

void CsvFieldWriter::Free::operator()(char* p) const { std::free(p); }

char* CsvFieldWriter::grow(std::size_t n) {
    // realloc: a large block grows by remapping its pages rather than copying them.
    const std::size_t size = std::max({size_ * 2, used_ + n, std::size_t{1} << 16});
    char* buf = static_cast<char*>(std::realloc(buf_.get(), size));
    if (!buf) throw std::bad_alloc();
    (void)buf_.release();
    buf_.reset(buf);
    size_ = size;
    return buf + used_;
}

void CsvFieldWriter::end(char* at, bool isLast) {
    if (isLast) {
        *at++ = '\r';
        *at++ = '\n';
        used_ = ended_ = static_cast<std::size_t>(at - buf_.get());
        ++lines_;
    } else {
        *at++ = ',';
        used_ = static_cast<std::size_t>(at - buf_.get());
    }
}

std::string CsvFieldWriter::NumberText(double value, int mode) {
    char buf[kNumberRoom];
    return std::string(buf, putNumber(buf, value, mode));
}

std::string CsvFieldWriter::CleanText(const std::string& text, int maxChars) {
    std::string cut;
    const std::string_view s = cutAndTrimmed(text, maxChars, cut);
    std::string out(s.size(), '\0');
    out.resize(static_cast<std::size_t>(putQuotedText(out.data(), s, false) - out.data()));
    return out;
}

std::string CsvFieldWriter::CleanPlainText(const std::string& text, int maxChars) {
    std::string cut;
    const std::string_view s = cutAndTrimmed(text, maxChars, cut);
    std::string out(3 * s.size(), '\0');
    out.resize(static_cast<std::size_t>(putPlainText(out.data(), s) - out.data()));
    return out;
}

void CsvFieldWriter::EndLine() { end(room(2), true); }

void CsvFieldWriter::WriteNumberField(double value, int mode, bool isLast) {
    char* o = room(kNumberRoom + 2);
    end(putNumber(o, value, mode), isLast);
}

void CsvFieldWriter::WritePlainNumberField(double value, int mode, bool isLast) { WriteNumberField(value, mode, isLast); }

void CsvFieldWriter::WriteTextField(const std::string& text, int maxChars, bool isLast) {
    std::string cut;
    const std::string_view s = cutAndTrimmed(text, maxChars, cut);
    char* o = room(2 * s.size() + 4);
    if (!s.empty()) {
        // A text of nothing but line breaks is a text: it is written quoted, even with nothing left.
        *o++ = '"';
        o = putQuotedText(o, s, true);
        *o++ = '"';
    }
    end(o, isLast);
}

void CsvFieldWriter::WritePlainTextField(const std::string& text, int maxChars, bool isLast) {
    std::string cut;
    const std::string_view s = cutAndTrimmed(text, maxChars, cut);
    end(putPlainText(room(3 * s.size() + 2), s), isLast);
}

void CsvFieldWriter::WriteCodeField(const dao::Variant& value, int digits, bool isLast) {
    if (value.isNull() || value.isEmpty() || (value.isText() && value.text().empty())) {
        WriteEmptyField(isLast);
        return;
    }
    const double r = std::round(value.isText() ? std::atof(value.text().c_str()) : value.toDouble());
    // The code is at most 63 characters (Format's text is cut there).
    char* o = room(68);
    *o++ = '"';
    if (digits >= 0 && digits <= 63 && std::fabs(r) < 1e15 && !(r == 0 && std::signbit(r))) {
        // Format "%0*.0f" of a whole number: the sign, then zeros up to the width.
        const long long n = static_cast<long long>(r);
        char digitsOf[24];
        const char* const last = std::to_chars(digitsOf, digitsOf + sizeof digitsOf, n < 0 ? -n : n).ptr;
        const int length = static_cast<int>(last - digitsOf) + (n < 0 ? 1 : 0);
        if (n < 0) *o++ = '-';
        for (int k = length; k < digits; ++k) *o++ = '0';
        std::memcpy(o, digitsOf, static_cast<std::size_t>(last - digitsOf));
        o += last - digitsOf;
    } else {
        const std::string whole = text::PaddedWhole(r, digits);
        const std::size_t n = std::min<std::size_t>(whole.size(), 63);
        std::memcpy(o, whole.data(), n);
        o += n;
    }
    *o++ = '"';
    end(o, isLast);
}

void CsvFieldWriter::WriteEmptyField(bool isLast) { end(room(2), isLast); }

bool CsvFieldWriter::saveCp932(const std::string& path, std::string* why) const {
    // Converted and written a piece at a time, each ending on an ASCII byte (so on a whole
    // character): the pieces convert as the whole text would, through a small buffer.
    constexpr std::size_t kPiece = std::size_t{1} << 17;
    const std::string_view all(buf_.get(), used_);
    // An export of the user's cases: for its owner only. A file there is replaced only once the
    // new one stands beside it whole and read back (a crash leaves nothing the next start misses).
    const std::string target = shell::resolveCase(path);
    const auto slash = target.rfind('/');
    shell::Replacement replacement(slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash));
    shell::SafeWriter& w = replacement.write(target.substr(slash + 1), shell::FileAccess::OwnerOnly);
    std::string cp932;
    for (std::size_t at = 0; at < all.size() && w.ok();) {
        std::size_t n = std::min(kPiece, all.size() - at);
        if (at + n < all.size()) {
            std::size_t cut = n;
            while (cut > 0 && static_cast<unsigned char>(all[at + cut - 1]) >= 0x80) --cut;
            if (cut == 0)
                while (at + n < all.size() && static_cast<unsigned char>(all[at + n - 1]) >= 0x80) ++n;
            else
                n = cut;
        }
        const std::string_view piece = all.substr(at, n);
        // No character takes more bytes in Shift-JIS than in UTF-8.
        if (cp932.size() < n) cp932.resize(std::max(n, kPiece));
        if (const char* end = text::writeCp932Fast(piece, cp932.data()))
            w.write(cp932.data(), static_cast<std::size_t>(end - cp932.data()));
        else
            w.write(text::toCp932(piece));
        at += n;
    }
    const std::string failure = w.ok() ? std::string() : w.errorText();
    const bool done = replacement.commit();
    if (!done && why) *why = failure.empty() ? replacement.errorText() : failure;
    return done;
}

dao::Variant NLCnvA(dao::Recordset& rs, const std::string& field) {
    bool textual = true;
    try {
        const int i = rs.fieldIndex(field);
        if (i >= 0) textual = rs.field(i).type == dao::DataType::Text || rs.field(i).type == dao::DataType::Memo;
    } catch (const std::exception&) {
    }
    const dao::Variant none = textual ? dao::Variant(std::string()) : dao::Variant(0);
    try {
        if (rs.Eof() || rs.Bof() || rs.NoMatch() || rs.fieldIndex(field) < 0) return none;
        const dao::Variant v = rs[field];
        if (textual) return v.isNull() ? none : v;
        if (v.isNull() || (v.isText() && v.toText().empty())) return none;
        return v;
    } catch (const std::exception&) {
        return none;
    }
}

}  // namespace exchange::csv
