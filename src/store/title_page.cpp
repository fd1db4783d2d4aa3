#include "store/title_page.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/paths.h"
#include "core/common/kelmar_era.h"
#include "core/db/kelmar_db.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "platform/text/whole_number.h"

namespace SOU_SOUZO {

dao::Database CreateSO01Database(const std::string& path) {
    return store::createDatabase(path, store::titlePageDatabase());
}

std::string TitlePagePath() { return store::valuationFilePath("SO_01.MDB"); }

std::string GetValuationDate(int kind, const std::string& format) {
    const char* monthDay = kind == 1 ? "0101" : kind == 2 ? "0701" : nullptr;
    if (!monthDay) return {};
    const std::string path = TitlePagePath();
    if (!QvGlobal::FileExists(path)) return {};
    std::string era;
    double year = 0;
    {
        dao::Database db = dao::Database::open(path);
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        if (head.NoMatch()) return {};
        era = KELMAR::NullToTrimmedText(head["価格和暦"].value());
        auto values = db.openTable("実数テーブル", "IDX1");
        values.Seek("=", {1, 0});
        if (!values.NoMatch()) year = KELMAR::NullToZero(values["値"].value()).toDouble();
    }
    era.erase(0, era.find_first_not_of(' '));
    if (era.empty() || year == 0) return {};
    char eraDate[32];
    std::snprintf(eraDate, sizeof eraDate, "%d/01/01", text::wholeNumber<int>(year).value_or(0));
    const std::string western = KELMAR::FormatEraDate(era + eraDate, "YYYYMMDD");
    if (western.size() < 4) return {};
    const int previous = text::leadingWholeNumber<int>(western.substr(0, 4)).value_or(0) - 1;
    if (previous < 1) return {};
    char date[16];
    std::snprintf(date, sizeof date, "%04d%s", previous, monthDay);
    return KELMAR::FormatEraDate(date, format);
}

}  // namespace SOU_SOUZO
