#include "exchange/pubformat/clsPubFmt2025.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/pubformat/pub_fmt_layouts.h"
#include "platform/dao/val.h"
#include "platform/text/cp932.h"
#include "platform/text/cp932_into.h"
#include "platform/text/utf8.h"
#include "platform/text/whole_number.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/read_file.h"

namespace exchange {

namespace pubformat {

double leadingValue(std::string_view text) {
    // Plain numbers ("-12", "3.5") are read directly; anything else the general way.
    const char* b = text.data();
    const char* e = b + text.size();
    if (b != e) {
        const char* p = b + (*b == '-' ? 1 : 0);
        bool plain = p != e;
        for (const char* q = p; q != e; ++q)
            if ((*q < '0' || *q > '9') && *q != '.') plain = false;
        double v = 0;
        if (plain && std::from_chars(b, e, v).ptr == e) return std::isfinite(v) ? v : 0;
    }
    const double v = dao::vbVal(text);
    return std::isfinite(v) ? v : 0;
}

std::string generalNumber(double v) {
    std::string out;
    appendGeneralNumber(out, v);
    return out;
}

namespace {

// writeGeneralNumber, of this file alone so that the line writer has it inline.
inline char* putGeneralNumber(char* o, double v) {
    if (v == 0) {  // also -0
        *o++ = '0';
        return o;
    }
    if (v == std::trunc(v) && std::fabs(v) < 1e15) return std::to_chars(o, o + 24, static_cast<long long>(v)).ptr;
    // The shortest form that reads back as the number, when it has at most 15 significant digits,
    // is what rounding to 15 digits gives; in the range %G writes without an exponent it is the same text.
    const double a = std::fabs(v);
    // Most values carry a few decimals (rates, areas, prices): the fewest decimals that read back
    // as the number are that shortest form, and are written without the general conversion.
    if (a < 1e11) {
        static constexpr double kScale[] = {1, 10, 100, 1000, 10000};
        static constexpr long long kScaleInt[] = {1, 10, 100, 1000, 10000};
        for (int k = 1; k <= 4; ++k) {
            const auto n = static_cast<long long>(a * kScale[k] + 0.5);
            if (static_cast<double>(n) / kScale[k] != a) continue;
            if (v < 0) *o++ = '-';
            o = std::to_chars(o, o + 24, n / kScaleInt[k]).ptr;
            *o++ = '.';
            long long frac = n % kScaleInt[k];
            for (int d = k - 1; d >= 0; --d, frac /= 10) o[d] = static_cast<char>('0' + frac % 10);
            return o + k;
        }
    }
    char buf[kGeneralNumberRoom];
    if (a >= 1e-4 && a < 1e15) {
        const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        int significant = 0;
        bool leading = true;
        for (const char* p = buf; p != r.ptr; ++p) {
            if (*p < '0' || *p > '9') continue;
            if (leading && *p == '0') continue;
            leading = false;
            ++significant;
        }
        if (significant <= 15) {
            std::memcpy(o, buf, static_cast<std::size_t>(r.ptr - buf));
            return o + (r.ptr - buf);
        }
    }
    // Up to 15 significant digits, a fraction's trailing zeros dropped; exponent form ("1E+16") beyond, as the format's readers expect.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
    for (char* p = buf; p != r.ptr; ++p) *o++ = *p == 'e' ? 'E' : *p;
    return o;
}

}  // namespace

void appendGeneralNumber(std::string& out, double v) {
    char buf[kGeneralNumberRoom];
    out.append(buf, putGeneralNumber(buf, v));
}

char* writeGeneralNumber(char* o, double v) { return putGeneralNumber(o, v); }

}  // namespace pubformat

namespace {

const char* const kTokQuote = "()@@@@@()";
const char* const kTokComma = "??@@@@@??";
const char* const kTokRightDq = "$$@@@@@$$";
const char* const kTokLeftDq = "##@@@@@##";
const char* const kTokWideComma = "!!@@@@@!!";
const char* const kRightDq = "\xE2\x80\x9D";    // ”
const char* const kLeftDq = "\xE2\x80\x9C";     // “
const char* const kWideComma = "\xEF\xBC\x8C";  // ，

std::int16_t nextFileNumber() {
    static std::int16_t n = 0;
    n = static_cast<std::int16_t>(n % 511 + 1);
    return n;
}

bool startsAt(const std::string& s, std::size_t i, const char* what) {
    return s.compare(i, std::strlen(what), what) == 0;
}

void replaceAll(std::string& s, const char* from, const char* to) {
    const std::size_t fl = std::strlen(from), tl = std::strlen(to);
    for (std::size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + tl)) s.replace(p, fl, to);
}

bool isEmptyValue(const dao::Variant& v) { return v.isEmpty() || v.isNull() || (v.isText() && v.text().empty()); }

// The text of a value as a text column takes it.
std::string valueText(const dao::Variant& v) { return v.isEmpty() || v.isNull() ? std::string() : v.toText(); }

// Format(value, "000..0"): a whole number (halves away from zero) with at least `width` digits.
void appendPadded(std::string& out, double v, int width) {
    const double r = std::round(v);
    // Room for every digit of the largest double (309) with its whole-number digits written out.
    char buf[320];
    char* end;
    if (std::fabs(r) < 1e18) {
        end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(std::fabs(r))).ptr;
    } else {
        const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(r), std::chars_format::fixed, 0);
        end = written.ec == std::errc() ? written.ptr : buf;
    }
    if (r < 0) out += '-';
    const int digits = static_cast<int>(end - buf);
    if (digits < width) out.append(static_cast<std::size_t>(width - digits), '0');
    out.append(buf, end);
}

// Whether a text holds a double quote, CR, LF or TAB. Eight bytes at a time: a word with no byte
// below 0x23 holds none of them (UTF-8 bytes of other characters are all 0x80 or above).
bool hasMarks(std::string_view t) {
    const char* p = t.data();
    std::size_t n = t.size();
    constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        if (((w - kOnes * 0x23) & ~w & kHigh) == 0) continue;
        for (int k = 0; k < 8; ++k)
            if (p[k] == '"' || p[k] == '\r' || p[k] == '\n' || p[k] == '\t') return true;
    }
    for (; n > 0; ++p, --n)
        if (*p == '"' || *p == '\r' || *p == '\n' || *p == '\t') return true;
    return false;
}

// The first character of the text that CP932 has no form for; empty when there is none.
std::string firstUnwritable(const std::string& utf8) {
    for (const std::string& c : text::utf8::chars(utf8)) {
        try {
            text::toCp932Strict(c);
        } catch (const text::EncodingError&) {
            return c;
        }
    }
    return {};
}

}  // namespace

clsPubFmt2025::clsPubFmt2025() = default;

clsPubFmt2025::~clsPubFmt2025() {
    if (file_) std::fclose(file_);
}

// --- columns and keys ---

std::int32_t clsPubFmt2025::GetIndexFromLongName(std::string_view szKey) const {
    const pubformat::Layout* l = pubformat::layoutOf(layout_);
    if (!l || mUniFmtData.empty()) return 0;
    if (auto it = l->exact.find(szKey); it != l->exact.end()) return it->second;
    if (auto it = l->folded.find(pubformat::foldLongName(std::string(szKey))); it != l->folded.end()) return it->second;
    return 0;
}

const dao::Variant* clsPubFmt2025::valueOfLongName(std::string_view longName) const {
    // As COLDATA reads a key: a long name starts with "[".
    if (longName.empty() || longName[0] != '[') {
        const UniFmtData* c = column(dao::Variant(std::string(longName)));
        return c ? &c->value : nullptr;
    }
    const UniFmtData* c = at(GetIndexFromLongName(longName));
    return c ? &c->value : nullptr;
}

std::int32_t clsPubFmt2025::resolve(const dao::Variant& key) const {
    if (mUniFmtData.empty()) return 0;
    double pos = 0;
    if (key.isNumber()) {
        pos = key.toDouble();
    } else if (key.isText()) {
        const std::string& k = key.text();
        if (!k.empty() && k[0] == '[') return GetIndexFromLongName(k);
        if (key.isNumeric()) {
            pos = key.toDouble();
        } else {
            if (k.size() < 9 || k.compare(0, 7, "COLDATA") != 0) return 0;
            for (std::size_t i = 7; i < k.size(); ++i)
                if (k[i] < '0' || k[i] > '9') return 0;
            const long n = text::leadingWholeNumber<long>(k.substr(7)).value_or(0);
            if (n < 1 || n > DataCnt() || mUniFmtData[static_cast<std::size_t>(n - 1)].FieldName != k) return 0;
            return static_cast<std::int32_t>(n);
        }
    } else {
        return 0;
    }
    if (!std::isfinite(pos)) return 0;
    const double r = std::nearbyint(pos);  // halves to even
    if (r < 1 || r > DataCnt()) return 0;
    return static_cast<std::int32_t>(r);
}

UniFmtData* clsPubFmt2025::at(std::int32_t pos) {
    return pos >= 1 && pos <= DataCnt() ? &mUniFmtData[static_cast<std::size_t>(pos - 1)] : nullptr;
}
const UniFmtData* clsPubFmt2025::at(std::int32_t pos) const {
    return pos >= 1 && pos <= DataCnt() ? &mUniFmtData[static_cast<std::size_t>(pos - 1)] : nullptr;
}

const UniFmtData* clsPubFmt2025::column(const dao::Variant& szKey) const { return at(resolve(szKey)); }

dao::Variant clsPubFmt2025::COLDATA(const dao::Variant& szKey) const {
    const UniFmtData* c = column(szKey);
    return c ? c->value : dao::Variant(std::string());
}

void clsPubFmt2025::setCOLDATA(const dao::Variant& szKey, dao::Variant vValue) {
    if (UniFmtData* c = at(resolve(szKey))) c->value = std::move(vValue);
}

std::string clsPubFmt2025::LongName(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->LongName : std::string();
}
std::string clsPubFmt2025::FieldName(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->FieldName : std::string();
}
std::string clsPubFmt2025::ColName(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->ColName : std::string();
}
std::string clsPubFmt2025::MaxValue(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->MaxValue : std::string();
}
std::string clsPubFmt2025::MinValue(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->MinValue : std::string();
}
std::int32_t clsPubFmt2025::NaviNo(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->NaviNo : 0;
}
std::int32_t clsPubFmt2025::Length(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->Length : 0;
}
std::int32_t clsPubFmt2025::SmallNum(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->SmallNum : 0;
}
std::string clsPubFmt2025::FieldType(const dao::Variant& k) const {
    const auto* c = column(k);
    return c ? c->FieldType : std::string("0");
}

bool clsPubFmt2025::InitClass(int nFmtType, std::int32_t nStartColNo) {
    switch (nFmtType) {
    case 0: InitPTF(); break;
    case 1: InitPCF(); break;
    case 2: InitPRF(); break;
    default: return false;
    }
    layout_ = nFmtType;
    startColNo_ = nStartColNo;
    return true;
}

void clsPubFmt2025::appendColumns(int layout, std::int32_t& counter, std::int32_t last) {
    const auto& columns = pubformat::layoutOf(layout)->columns;
    mUniFmtData.reserve(columns.size());
    while (counter < last) mUniFmtData.push_back(columns[static_cast<std::size_t>(counter++)]);
}

void clsPubFmt2025::InitPTF() {
    mUniFmtData.clear();
    std::int32_t counter = 0;
    InitPTF1(counter);
}

void clsPubFmt2025::InitPTF1(std::int32_t& counter) {
    appendColumns(0, counter, 203);
    InitPTF2(counter);
}

void clsPubFmt2025::InitPTF2(std::int32_t& counter) { appendColumns(0, counter, 292); }

void clsPubFmt2025::InitPCF() {
    mUniFmtData.clear();
    std::int32_t counter = 0;
    appendColumns(1, counter, 130);
}

void clsPubFmt2025::InitPRF() {
    mUniFmtData.clear();
    std::int32_t counter = 0;
    appendColumns(2, counter, 12);
}

bool clsPubFmt2025::ClearData() {
    for (UniFmtData& c : mUniFmtData) c.value = c.isText() ? dao::Variant(std::string()) : dao::Variant(0.0);
    return true;
}

// --- lines ---

bool clsPubFmt2025::ComposeLine(bool bNomalEnd, std::string& cp932Line, bool codes) {
    std::string_view line;
    if (!composeCp932(bNomalEnd, codes, line)) return false;
    cp932Line.assign(line.data(), line.size());
    return true;
}

bool clsPubFmt2025::composeCp932(bool bNomalEnd, bool codes, std::string_view& cp932Line) {
    problem_.clear();
    // Straight into CP932: numbers and marks are the same bytes either way and each text converts
    // as it is appended. A text the conversion tables cannot answer sends the line the long way,
    // whole in UTF-8 and then converted, so that what cannot be written is named.
    const int direct = composeInto(bNomalEnd, codes, true);
    if (direct >= 0) {
        cp932Line = std::string_view(line_.data(), lineLength_);
        return direct == 1;
    }
    if (composeInto(bNomalEnd, codes, false) != 1) return false;
    if (text::toCp932StrictInto(std::string_view(line_.data(), lineLength_), out_)) {
        cp932Line = out_;
        return true;
    }
    // Name the column and the character, so the user can mend the case.
    for (const UniFmtData& c : mUniFmtData) {
        if (!c.isText()) continue;
        const std::string bad = firstUnwritable(valueText(c.value));
        if (!bad.empty()) {
            problem_ = "「" + c.ColName + "」に Shift-JIS で書けない文字「" + bad + "」があります。";
            return false;
        }
    }
    problem_ = "Shift-JIS で書けない文字があります。";
    return false;
}

namespace {

// The characters of a UTF-8 text, counted as text::utf8CharLength steps through it.
std::size_t countChars(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n; ++count) {
        const unsigned b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        const std::size_t len = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
        bool whole = i + len <= n;
        for (std::size_t k = 1; whole && k < len; ++k) whole = (p[i + k] & 0xC0) == 0x80;
        i += whole ? len : 1;
    }
    return count;
}

// A lower bound of countChars, equal to it for valid UTF-8: the bytes that are no continuation
// byte. Where the two differ the text is not valid UTF-8, which the direct conversion refuses.
std::size_t countLeadBytes(std::string_view s) {
    const char* p = s.data();
    std::size_t n = s.size();
    std::size_t continuation = 0;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        // A byte 10xxxxxx: bit 7 set, bit 6 clear; the marks of the eight bytes summed in the top byte.
        continuation += static_cast<std::size_t>((((w & ~(w << 1) & kHigh) >> 7) * kOnes) >> 56);
    }
    for (; n > 0; ++p, --n) continuation += (static_cast<unsigned char>(*p) & 0xC0) == 0x80;
    return s.size() - continuation;
}

// Format(value, "000..0") of a text of digits alone (as codes are mostly kept), at most 15 of them:
// the digits without their leading zeros, padded with zeros to the width.
char* writePaddedDigits(char* o, std::string_view digits, int width) {
    std::size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0') ++lead;
    digits.remove_prefix(lead);
    for (int k = static_cast<int>(digits.size()); k < width; ++k) *o++ = '0';
    std::memcpy(o, digits.data(), digits.size());
    return o + digits.size();
}

bool allDigits(std::string_view t) {
    if (t.empty() || t.size() > 15) return false;
    for (char ch : t)
        if (ch < '0' || ch > '9') return false;
    return true;
}

}  // namespace

char* clsPubFmt2025::room(char* at, std::size_t n) {
    const std::size_t used = static_cast<std::size_t>(at - line_.data());
    if (used + n > line_.size()) line_.resize((used + n) * 2);
    return line_.data() + used;
}

int clsPubFmt2025::composeInto(bool bNomalEnd, bool codes, bool direct) {
    // The line is made in line_, whose room is kept from line to line: `o` is where the next byte
    // goes, `lim` the end of the room. Room for every field that is no free text (each has a bound)
    // is made at the start; a free text makes room for itself and that bound again.
    const pubformat::Layout& layout = *pubformat::layoutOf(layout_);
    const std::size_t fixedRoom = layout.fixedRoom;
    if (line_.size() < fixedRoom + 4096) line_.resize(fixedRoom + 4096);
    char* o = line_.data();
    char* lim = o + line_.size();
    auto ensure = [&](std::size_t n) {
        if (static_cast<std::size_t>(lim - o) < n) {
            o = room(o, n);
            lim = line_.data() + line_.size();
        }
    };
    const text::Cp932FastWriter cp932;
    // A text: copied as it stands (UTF-8), or converted as it is written (CP932); room for it is made.
    auto putText = [&](std::string_view t) {
        if (!direct) {
            std::memcpy(o, t.data(), t.size());
            o += t.size();
            return true;
        }
        char* end = cp932.write(t, o);
        if (!end) return false;
        o = end;
        return true;
    };
    std::string scratch;  // padded codes of values that are not plain digits
    const pubformat::ColumnTraits* traits = layout.traits.data();
    const UniFmtData* columns = mUniFmtData.data();
    const std::size_t count = mUniFmtData.size();
    for (std::size_t i = 0; i < count; ++i) {
        const pubformat::ColumnTraits t = traits[i];
        const dao::Variant& v = columns[i].value;
        // The column records are large: the values a few columns on are fetched while this one is written.
        __builtin_prefetch(&columns[i + 4 < count ? i + 4 : i].value);
        if (!t.text) {
            double d = 0;
            const auto kind = v.kind();
            if (kind == dao::Variant::Kind::Double || kind == dao::Variant::Kind::Long || v.isNumber()) {
                d = v.toDouble();
            } else if (!isEmptyValue(v)) {
                if (!v.isNumeric()) {
                    problem_ = "「" + columns[i].ColName + "」の値「" + v.toText() + "」は数値ではありません。";
                    return 0;
                }
                d = v.toDouble();
            }
            if (!std::isfinite(d)) {
                problem_ = "「" + columns[i].ColName + "」の値が数値として扱えません。";
                return 0;
            }
            if (t.plusOnly && d < 0) d = 0;
            o = pubformat::putGeneralNumber(o, d);
        } else if (codes && t.codePad != 0) {
            double d = 0;
            if (isEmptyValue(v)) {
                *o++ = '"';
                if (t.codePad == 2) {
                    std::memset(o, '0', static_cast<std::size_t>(t.length));
                    o += t.length;
                }
                *o++ = '"';
            } else if (v.isText() && allDigits(v.text())) {
                *o++ = '"';
                o = writePaddedDigits(o, v.text(), t.length);
                *o++ = '"';
            } else if (v.isNumeric() && std::isfinite(d = v.toDouble())) {
                scratch.clear();
                appendPadded(scratch, d, t.length);
                ensure(scratch.size() + 8 + fixedRoom);
                *o++ = '"';
                std::memcpy(o, scratch.data(), scratch.size());
                o += scratch.size();
                *o++ = '"';
            } else {
                const std::string text = valueText(v);
                ensure(text.size() + 8 + fixedRoom);
                *o++ = '"';
                if (!putText(text)) return -1;
                *o++ = '"';
            }
        } else {
            // Free text: read in place; a copy only when a mark must be replaced or the text cut.
            std::string owned;
            std::string_view sv;
            if (v.isText()) {
                sv = v.text();
            } else {
                owned = valueText(v);
                sv = owned;
            }
            // One scan tells the common text, with no mark to replace or drop, from the rest.
            const bool marks = hasMarks(sv);
            if (marks && codes && sv.find('"') != std::string_view::npos) {
                if (owned.empty() || sv.data() != owned.data()) owned.assign(sv);
                replaceAll(owned, "\"", kRightDq);
                sv = owned;
            }
            // The direct way counts lead bytes: a text they undercount is no valid UTF-8 and goes the
            // long way, which counts as the cut always has.
            if (sv.size() > static_cast<std::size_t>(t.length) &&
                (direct ? countLeadBytes(sv) : countChars(sv)) > static_cast<std::size_t>(t.length)) {
                owned = text::sjisLeft(sv, static_cast<std::size_t>(t.length) * 2);
                sv = owned;
            }
            while (!sv.empty() && sv.back() == ' ') sv.remove_suffix(1);
            if (marks && sv.find_first_of("\r\n\t") != std::string_view::npos) {
                std::string kept;
                for (char ch : sv)
                    if (ch != '\r' && ch != '\n' && ch != '\t') kept += ch;
                owned = std::move(kept);
                sv = owned;
            }
            ensure(sv.size() + 8 + fixedRoom);
            *o++ = '"';
            if (!putText(sv)) return -1;
            *o++ = '"';
        }
        *o++ = ',';
    }
    // The last column ends the line instead of its comma.
    if (bNomalEnd) {
        if (count > 0) --o;
        *o++ = '\r';
        *o++ = '\n';
    }
    lineLength_ = static_cast<std::size_t>(o - line_.data());
    return 1;
}

int clsPubFmt2025::FileWrite_JireiH23(bool bNomalEnd) {
    if (!file_ || reading_) {
        problem_ = "ファイルが開かれていません。";
        return -1;
    }
    std::string_view line;
    if (!composeCp932(bNomalEnd, true, line)) return -1;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        writeFailed_ = true;
        problem_ = "ファイルに書き込めません。";
        return -1;
    }
    return 0;
}

int clsPubFmt2025::FileWriteLine(std::string_view line) {
    if (!file_ || reading_) {
        problem_ = "ファイルが開かれていません。";
        return -1;
    }
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        writeFailed_ = true;
        problem_ = "ファイルに書き込めません。";
        return -1;
    }
    return 0;
}

int clsPubFmt2025::FileWrite(bool bNomalEnd) {
    if (!file_ || reading_) {
        problem_ = "ファイルが開かれていません。";
        return -1;
    }
    std::string_view line;
    if (!composeCp932(bNomalEnd, false, line)) return -1;
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
        writeFailed_ = true;
        problem_ = "ファイルに書き込めません。";
        return -1;
    }
    return 0;
}

int clsPubFmt2025::ParseLine(const std::string& in) {
    // Without an "@" no protection token can arise from the data, and protecting then restoring
    // gives back each mark as it stood: the fields are split off in one pass.
    if (in.find('@') == std::string::npos) {
        if (in.empty()) return DataCnt() == 0 ? 0 : -3;
        const std::int32_t cnt = DataCnt();
        std::int32_t count = 0;
        std::string& f = field_;
        f.clear();
        auto store = [&] {
            ++count;
            if (count > cnt) return;
            UniFmtData& c = mUniFmtData[static_cast<std::size_t>(count - 1)];
            if (c.text)
                c.value = dao::Variant(std::string_view(f));
            else
                c.value = dao::Variant(pubformat::leadingValue(f));
            f.clear();
        };
        bool inside = false;
        const char* s = in.data();
        const std::size_t n = in.size();
        std::size_t i = 0;
        while (i < n) {
            std::size_t j = i;
            while (j < n && s[j] != '"' && s[j] != ',') ++j;
            f.append(s + i, j - i);
            if (j == n) break;
            if (s[j] == '"') {
                if (inside && j + 1 < n && s[j + 1] != ',') f += '"';
                else inside = !inside;
            } else if (inside) {
                f += ',';
            } else {
                store();
                if (count >= cnt + 1) return -3;
            }
            i = j + 1;
        }
        store();
        return count == cnt ? 0 : -3;
    }
    // Protect the quotation marks and commas inside quoted parts, and the full-width marks anywhere.
    std::string p;
    p.reserve(in.size() + 16);
    bool inside = false;
    bool hasTokens = false;
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n;) {
        const char ch = in[i];
        if (ch == '"') {
            if (inside && i + 1 < n && in[i + 1] != ',') {
                p += kTokQuote;
                hasTokens = true;
            } else {
                inside = !inside;
                p += '"';
            }
            ++i;
        } else if (ch == ',') {
            if (inside) {
                p += kTokComma;
                hasTokens = true;
            } else {
                p += ',';
            }
            ++i;
        } else if (static_cast<unsigned char>(ch) >= 0x80 && startsAt(in, i, kRightDq)) {
            p += kTokRightDq, i += 3, hasTokens = true;
        } else if (static_cast<unsigned char>(ch) >= 0x80 && startsAt(in, i, kLeftDq)) {
            p += kTokLeftDq, i += 3, hasTokens = true;
        } else if (static_cast<unsigned char>(ch) >= 0x80 && startsAt(in, i, kWideComma)) {
            p += kTokWideComma, i += 3, hasTokens = true;
        } else {
            if (ch == '@') hasTokens = true;  // a token written in the data reads back too
            p += ch;
            ++i;
        }
    }
    // Drop the remaining quotation marks and split at every comma; an empty line has no field.
    std::int32_t count = 0;
    if (!p.empty()) {
        std::string field;
        auto store = [&](std::string& f) {
            ++count;
            if (count > DataCnt()) return;
            if (hasTokens && f.find("@@@@@") != std::string::npos) {
                replaceAll(f, kTokQuote, "\"");
                replaceAll(f, kTokComma, ",");
                replaceAll(f, kTokRightDq, kRightDq);
                replaceAll(f, kTokLeftDq, kLeftDq);
                replaceAll(f, kTokWideComma, kWideComma);
            }
            UniFmtData& c = mUniFmtData[static_cast<std::size_t>(count - 1)];
            if (c.isText())
                c.value = dao::Variant(f);  // a copy: the field keeps its room for the next one
            else
                c.value = dao::Variant(pubformat::leadingValue(f));
            f.clear();
        };
        for (char ch : p) {
            if (ch == '"') continue;
            if (ch == ',') {
                store(field);
                if (count >= DataCnt() + 1) break;
                continue;
            }
            field += ch;
        }
        if (count < DataCnt() + 1) store(field);
    }
    return count == DataCnt() ? 0 : -3;
}

// --- the text file ---

bool clsPubFmt2025::FileWriteOpenText(const std::string& szPath, bool bOpenOutPut) {
    if (file_) FileCloseText();
    textFileNo_ = nextFileNumber();
    writeFailed_ = false;
    if (bOpenOutPut) {
        // The record sets carry the user's cases: created for their owner only, also over an old file.
        // In an office's shared folder the group has the owner's share, as of every file made there.
        const int fd = shell::createFile(szPath, O_WRONLY | O_TRUNC, 0600);  // lets go for its callers
        const std::size_t slash = szPath.rfind('/');
        const bool mine = fd >= 0 && ::fchmod(fd, 0600) == 0;
        if (mine) shell::shareWithFolder(fd, slash == std::string::npos ? "." : szPath.substr(0, slash));
        if (fd >= 0 && (!mine || !(file_ = ::fdopen(fd, "wb")))) ::close(fd);
    } else {
        const int fd = shell::createFile(szPath, O_WRONLY | O_APPEND);  // lets go for its callers
        if (fd >= 0 && !(file_ = ::fdopen(fd, "ab"))) ::close(fd);
    }
    reading_ = false;
    if (!file_) return false;
    static thread_local char buffer[1 << 16];
    std::setvbuf(file_, buffer, _IOFBF, sizeof buffer);
    return true;
}

bool clsPubFmt2025::FileReadOpenText(const std::string& szPath) {
    if (file_) FileCloseText();
    textFileNo_ = nextFileNumber();
    writeFailed_ = false;
    // Never a named pipe or another user's link under the file's name.
    if (const int fd = shell::openToRead(szPath); fd >= 0 && !(file_ = ::fdopen(fd, "rb"))) ::close(fd);
    reading_ = true;
    rbuf_.clear();
    rpos_ = 0;
    return file_ != nullptr;
}

bool clsPubFmt2025::FileCloseText() {
    bool ok = !writeFailed_;
    if (file_) {
        if (!reading_ && std::fflush(file_) != 0) ok = false;
        if (std::fclose(file_) != 0) ok = false;
        file_ = nullptr;
    }
    textFileNo_ = 0;
    writeFailed_ = false;
    return ok;
}

bool clsPubFmt2025::fill() const {
    if (rpos_ < rbuf_.size()) return true;
    if (!file_ || !reading_) return false;
    rbuf_.resize(1 << 16);
    const std::size_t got = std::fread(rbuf_.data(), 1, rbuf_.size(), file_);
    rbuf_.resize(got);
    rpos_ = 0;
    return got > 0;
}

bool clsPubFmt2025::FileEOFText() const { return !fill(); }

int clsPubFmt2025::FileReadExJIREI(std::int16_t) {
    if (!file_ || !reading_) return -1;
    if (!fill()) return std::ferror(file_) ? -1 : -2;
    std::string& raw = raw_;
    raw.clear();
    for (;;) {
        const std::size_t nl = rbuf_.find('\n', rpos_);
        if (nl != std::string::npos) {
            raw.append(rbuf_, rpos_, nl - rpos_);
            rpos_ = nl + 1;
            break;
        }
        raw.append(rbuf_, rpos_, std::string::npos);
        rpos_ = rbuf_.size();
        if (!fill()) break;
    }
    if (std::ferror(file_)) return -1;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    try {
        text::fromCp932Into(raw, utf8_);
        return ParseLine(utf8_);
    } catch (...) {
        return -1;
    }
}

// --- paths ---

namespace {
std::size_t lastSeparator(const std::string& s) { return s.find_last_of("\\/"); }
}  // namespace

std::string clsPubFmt2025::GetExistSimbolNameFromFileName(const std::string& szFileName) {
    const auto dot = szFileName.rfind('.');
    return dot == std::string::npos ? szFileName : szFileName.substr(0, dot);
}

std::string clsPubFmt2025::GetFileName(const std::string& szFullPath) {
    const auto sep = lastSeparator(szFullPath);
    return sep == std::string::npos ? szFullPath : szFullPath.substr(sep + 1);
}

std::string clsPubFmt2025::GetDirName(const std::string& szFullPath) {
    const auto sep = lastSeparator(szFullPath);
    return sep == std::string::npos ? std::string() : szFullPath.substr(0, sep);
}

}  // namespace exchange
