// One value of a comma-separated text record in the Write # form: texts quoted (inner quotes
// doubled), numbers bare with "." as the point, #TRUE# / #FALSE#, #yyyy-mm-dd[ hh:mm:ss]#, #NULL#,
// and nothing at all for an empty value.
#pragma once

#include <string>

#include "core/common/currency.h"

namespace core {

class RecordValue {
public:
    enum class Kind { Empty, Null, Boolean, Number, Currency, Text, Date };

    RecordValue() = default;
    static RecordValue null();
    static RecordValue boolean(bool b);
    static RecordValue number(double v);
    static RecordValue currency(Currency c);
    static RecordValue text(std::string s);
    // A date (and time of day); nothing checks the calendar here.
    static RecordValue date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    Kind kind() const { return kind_; }
    const std::string& textValue() const { return text_; }
    double numberValue() const { return number_; }

    // The value as the Write # form writes it.
    std::string written() const;

private:
    Kind kind_ = Kind::Empty;
    double number_ = 0;
    Currency currency_;
    bool bool_ = false;
    int dateParts_[6] = {0, 0, 0, 0, 0, 0};
    std::string text_;
};

// A number as Write # writes it: no leading blank, "." as the point, up to 15 significant digits.
std::string writtenNumber(double v);

}  // namespace core
