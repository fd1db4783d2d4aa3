// The value type of the database layer: a field's value, or a screen's value before it is stored.
// Kinds: Empty (never assigned), Null (a database Null), Boolean, Long (any integer, 64-bit),
// Double, Currency (int64 scaled by 10,000), Date (OLE day number: days since 1899-12-30),
// Text (UTF-8). Conversions are those the stored files and the screens rely on: toText gives the text
// a number is stored and shown as, toDouble throws error 13 on a text that is not a number, toLong
// rounds half to even.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dao {

struct NullTag {};
inline constexpr NullTag Null{};

class Variant {
public:
    enum class Kind : std::uint8_t { Empty, Null, Boolean, Long, Double, Currency, Date, Text };

    Variant() = default;
    Variant(NullTag) : kind_(Kind::Null) {}
    Variant(bool b) : kind_(Kind::Boolean), i_(b ? -1 : 0) {}
    Variant(int v) : kind_(Kind::Long), i_(v) {}
    Variant(long v) : kind_(Kind::Long), i_(v) {}
    Variant(long long v) : kind_(Kind::Long), i_(v) {}
    Variant(unsigned v) : kind_(Kind::Long), i_(v) {}
    Variant(unsigned long v) : kind_(Kind::Long), i_(static_cast<std::int64_t>(v)) {}
    Variant(double v) : kind_(Kind::Double), d_(v) {}
    Variant(float v) : kind_(Kind::Double), d_(v) {}
    Variant(const char* s) : kind_(Kind::Text), s_(s ? s : "") {}
    Variant(std::string s) : kind_(Kind::Text), s_(std::move(s)) {}
    Variant(std::string_view s) : kind_(Kind::Text), s_(s) {}

    // Currency from its scaled value (12.5 -> 125000) or from a number (rounded to 4 decimals, half to even).
    static Variant currencyScaled(std::int64_t scaled);
    static Variant currency(double value);
    // Date from an OLE day number, or from a calendar date and time.
    static Variant date(double oleDays);
    static Variant date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    Kind kind() const noexcept { return kind_; }
    bool isEmpty() const noexcept { return kind_ == Kind::Empty; }
    bool isNull() const noexcept { return kind_ == Kind::Null; }
    bool isText() const noexcept { return kind_ == Kind::Text; }
    // True for Boolean, Long, Double, Currency and Date (a stored number).
    bool isNumber() const noexcept;
    // A number, or a text that toDouble accepts.
    bool isNumeric() const;

    // Null gives "" (not an error), Empty "", True "True", numbers in up to 15 significant digits
    // (1E+20 and 1E-05 beyond), dates "yyyy/mm/dd" (with " h:mm:ss" when there is a time).
    std::string toText() const;
    // Null and Empty give 0. A text that is not a number throws DaoError 13.
    double toDouble() const;
    // 64-bit, rounded half to even. Null and Empty give 0.
    std::int64_t toLong() const;
    int toInt() const { return static_cast<int>(toLong()); }
    // Non-zero is true; "True"/"False" texts accepted.
    bool toBool() const;
    // Currency scaled by 10,000, the nearest four-decimal value.
    std::int64_t toCurrencyScaled() const;
    // Date as OLE day number (texts "yyyy/mm/dd[ hh:mm[:ss]]" and "yyyy-mm-dd" accepted).
    double toDate() const;

    // The stored text (only for Kind::Text; empty otherwise) without conversion.
    const std::string& text() const noexcept { return s_; }
    // Becomes this text, in the room its previous text took where that is enough.
    void setText(std::string_view s) {
        kind_ = Kind::Text;
        i_ = 0;
        d_ = 0;
        s_.assign(s.data(), s.size());
    }

    // Same kind and value (Null == Null). To compare values of mixed kinds use looseEquals.
    bool operator==(const Variant& o) const;
    // Numbers by value, texts by text, number vs numeric text by value; Null never equal.
    bool looseEquals(const Variant& o) const;

private:
    Kind kind_ = Kind::Empty;
    std::int64_t i_ = 0;   // Boolean, Long, Currency (scaled)
    double d_ = 0;         // Double, Date
    std::string s_;
};

// Dates as OLE day numbers (days since 1899-12-30), the form Date columns store.
double makeOleDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
void splitOleDate(double oleDays, int& year, int& month, int& day, int& hour, int& minute, int& second);

// Parses a number text ("1,234.5", " -3 ", "1E3"; "&H1F" not accepted). False when not a number.
bool parseNumber(std::string_view text, double& out);

}  // namespace dao
