#include "core/common/record_value.h"

#include <cmath>
#include <cstdio>

namespace core {

RecordValue RecordValue::null() {
    RecordValue v;
    v.kind_ = Kind::Null;
    return v;
}

RecordValue RecordValue::boolean(bool b) {
    RecordValue v;
    v.kind_ = Kind::Boolean;
    v.bool_ = b;
    return v;
}

RecordValue RecordValue::number(double d) {
    RecordValue v;
    v.kind_ = Kind::Number;
    v.number_ = d;
    return v;
}

RecordValue RecordValue::currency(Currency c) {
    RecordValue v;
    v.kind_ = Kind::Currency;
    v.currency_ = c;
    v.number_ = c.toDouble();
    return v;
}

RecordValue RecordValue::text(std::string s) {
    RecordValue v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(s);
    return v;
}

RecordValue RecordValue::date(int year, int month, int day, int hour, int minute, int second) {
    RecordValue v;
    v.kind_ = Kind::Date;
    const int parts[6] = {year, month, day, hour, minute, second};
    for (int i = 0; i < 6; ++i) v.dateParts_[i] = parts[i];
    return v;
}

std::string writtenNumber(double v) {
    if (!std::isfinite(v)) return "0";
    if (v == 0) return "0";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s(buf);
    const std::size_t e = s.find('e');
    if (e != std::string::npos) {
        // Stored texts read 1E+20 and 1E-20: mantissa, sign, at least two exponent digits.
        std::string mant = s.substr(0, e);
        std::string exp = s.substr(e + 1);
        const char sign = exp[0];
        exp.erase(0, 1);
        while (exp.size() > 2 && exp[0] == '0') exp.erase(0, 1);
        s = mant + "E" + sign + exp;
    }
    return s;
}

std::string RecordValue::written() const {
    char buf[64];
    switch (kind_) {
    case Kind::Empty: return "";
    case Kind::Null: return "#NULL#";
    case Kind::Boolean: return bool_ ? "#TRUE#" : "#FALSE#";
    case Kind::Number: return writtenNumber(number_);
    case Kind::Currency: return currency_.toString();
    case Kind::Text: {
        std::string out = "\"";
        for (char c : text_) {
            if (c == '"') out += "\"\"";
            else out.push_back(c);
        }
        return out + "\"";
    }
    case Kind::Date:
        std::snprintf(buf, sizeof buf, "#%04d-%02d-%02d", dateParts_[0], dateParts_[1], dateParts_[2]);
        if (dateParts_[3] || dateParts_[4] || dateParts_[5]) {
            std::string s(buf);
            std::snprintf(buf, sizeof buf, " %02d:%02d:%02d#", dateParts_[3], dateParts_[4], dateParts_[5]);
            return s + buf;
        }
        return std::string(buf) + "#";
    }
    return "";
}

}  // namespace core
