// Per-land settings of the direct-method card's worksheets, in the open valuation file's own
// "Kelmar.ini": the section is the form's name followed directly by the standard land's number, so
// land "1-1" of one valuation file never shows another file's values. Characters that would end or
// break a section header ("[", "]", "%", line breaks) are written as %XX, so a typed land number
// cannot reach another section.
//
//   cases::ui::WorksheetSettings ini("Qv_SO_IJIKANRI", land);
//   double unit = ini.number("ImNumber1(0)");
//   ini.write("ImNumber1(0)", box.text());
#pragma once

#include <string>

namespace cases::ui {

class WorksheetSettings {
public:
    WorksheetSettings(const std::string& formName, const std::string& landNumber);
    std::string text(const std::string& key) const;
    // The key's leading number; 0 for a missing or empty key.
    double number(const std::string& key) const;
    void write(const std::string& key, const std::string& value) const;
    void write(const std::string& key, double value) const;
    const std::string& section() const { return section_; }
    const std::string& file() const { return file_; }

private:
    std::string section_, file_;
};

// The section name of a form and land as written (the escaping above).
std::string WorksheetSection(const std::string& formName, const std::string& landNumber);

}  // namespace cases::ui
