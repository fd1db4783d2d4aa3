#include "exchange/comparison_tables/table_support.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/archive/archive.h"
#include "platform/dao/errors.h"
#include "platform/forms/backend.h"
#include "tables/hjn_text.h"

namespace exchange::comparison {

std::string TableNumberText(double v) {
    if (v == 0) v = 0;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

int RunErrorNumber(const std::exception& e) {
    if (auto* d = dynamic_cast<const dao::DaoError*>(&e)) return d->number();
    if (dynamic_cast<const T_sisan::TextRecordError*>(&e)) return 62;  // input past the end of the file
    if (dynamic_cast<const archives::ArchiveError*>(&e)) return 75;    // path/file access error
    if (dynamic_cast<const std::filesystem::filesystem_error*>(&e)) return 75;
    const int n = forms::errorNumber(e);
    return n ? n : 5;
}

std::string Trimmed(std::string s) {
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return RightTrimmed(std::move(s));
}

std::string RightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace exchange::comparison
