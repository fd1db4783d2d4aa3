#include "cases/ui/worksheet_settings.h"

#include <cstdio>

#include "core/base/settings.h"
#include "store/creator.h"

namespace cases::ui {

std::string WorksheetSection(const std::string& formName, const std::string& land) {
    std::string out = formName;
    for (unsigned char ch : land) {
        if (ch == '[' || ch == ']' || ch == '%' || ch == '\r' || ch == '\n' || ch == '\0') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

WorksheetSettings::WorksheetSettings(const std::string& formName, const std::string& land)
    : section_(WorksheetSection(formName, land)), file_(store::valuationFilePath("Kelmar.ini")) {}

std::string WorksheetSettings::text(const std::string& key) const { return QvGlobal::ReadIni(section_, key, file_); }

double WorksheetSettings::number(const std::string& key) const { return QvGlobal::LeadingNumber(text(key)); }

void WorksheetSettings::write(const std::string& key, const std::string& value) const {
    QvGlobal::WriteIni(section_, key, file_, value);
}

void WorksheetSettings::write(const std::string& key, double value) const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    write(key, std::string(buf));
}

}  // namespace cases::ui
