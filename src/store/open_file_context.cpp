/*
 * Turns the era name and era year stored on the title page into a western year or month, and
 * fetches one text from the registry. The price time readers take the stored values from
 * readTitleRow, have PriceTimeWesternDate build a "yyyymmdd" text and let part cut the number out
 * of it, so an empty date ends as 0. Reading the title row or the registry also leaves that
 * database's path in core::openFile().CurrentMdbPath.
 */
#include "store/open_file_context.h"

#include <cstdio>
#include <cstdlib>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/cls_date.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/controls.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "platform/text/whole_number.h"

namespace KELMAR {

namespace {

// What the title page holds of the price time.
struct TitleRow {
    bool pageExists = false;
    bool rowFound = false;
    std::string era;
    double eraYear = 0;
};

TitleRow readTitleRow() {
    TitleRow t;
    auto& o = core::openFile();
    o.CurrentMdbPath = store::valuationFilePath("SO_01.MDB");
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return t;
    t.pageExists = true;
    dao::Database db;
    // A file that exists but does not open leaves pageExists true and rowFound false, so callers
    // treat it as a title page without a row.
    if (!OpenDatabase(db, o.CurrentMdbPath)) return t;
    // The recordsets live inside the try block, so they are gone before the database is closed on
    // either path.
    try {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {1});
        if (!head.NoMatch()) {
            t.rowFound = true;
            t.era = NullToTrimmedText(head["価格和暦"]);
            auto values = db.openTable("実数テーブル", "IDX1");
            values.Seek("=", {1, 0});
            if (!values.NoMatch()) t.eraYear = NullToZero(values["値"]).toDouble();
        }
    } catch (const std::exception&) {
        CloseDatabase(db);
        throw;
    }
    CloseDatabase(db);
    return t;
}

// A date too short for the piece gives 0, the empty date included; of "20050101", (0, 4) gives
// 2005 and (4, 2) gives 1.
int part(const std::string& date, std::size_t from, std::size_t length) {
    if (date.size() < from + length) return 0;
    return text::leadingWholeNumber<int>(date.substr(from, length)).value_or(0);
}

}  // namespace

std::string PriceTimeWesternDate(const std::string& era, double eraYear) {
    if (eraYear < 0 || eraYear >= 100) return {};
    core::ClsDate d;
    d.setEra(era);
    char buf[16];
    // Era year 17 becomes "170101"; the fixed 0101 is why the month read back is 1.
    std::snprintf(buf, sizeof buf, "%02d0101", text::wholeNumber<int>(eraYear).value_or(0));
    d.setWarekiDate(buf);
    d.GetSeireki();
    return d.SeirekiDate();
}

void LoadPriceTimeYear() {
    auto& o = core::openFile();
    // Cleared first, so each early return below leaves 0 and not an earlier year.
    o.PriceTimeYear = 0;
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_01.MDB"))) {
        forms::MsgBox("表題入力にて価格時点を入力してください。", forms::vbInformation);
        return;
    }
    const TitleRow t = readTitleRow();
    if (t.era.empty() || t.eraYear == 0) return;
    o.PriceTimeYear = part(PriceTimeWesternDate(t.era, t.eraYear), 0, 4);
}

double GetPriceTimePart(const std::string& partName) {
    const TitleRow t = readTitleRow();
    if (!t.rowFound) return 0;
    if (partName == "価格年") return part(PriceTimeWesternDate(t.era, t.eraYear), 0, 4);
    if (partName == "価格月") return 1;
    return 0;
}

double GetPriceTimeMonth() {
    if (!QvGlobal::FileExists(store::valuationFilePath("SO_01.MDB"))) {
        forms::MsgBox("表題入力で、価格時点を入力して下さい！", forms::vbExclamation);
        return 0;
    }
    const TitleRow t = readTitleRow();
    if (!t.rowFound) return 0;
    return part(PriceTimeWesternDate(t.era, t.eraYear), 4, 2);
}

int CheckPriceTimeBefore2005(forms::CheckBox& check) {
    const TitleRow t = readTitleRow();
    if (!t.pageExists) {
        check.setValue(0);
        return -1;
    }
    if (!t.rowFound) return -1;
    // A date that cannot be built gives year 0 and so ends at -1, with the check box left as it
    // was.
    const int year = part(PriceTimeWesternDate(t.era, t.eraYear), 0, 4);
    if (year >= 2005) {
        check.setValue(0);
        return 0;
    }
    return -1;
}

std::string ReadLotText6(const std::string& number) {
    auto& o = core::openFile();
    o.CurrentMdbPath = store::valuationFilePath("SO_02.MDB");
    if (!QvGlobal::FileExists(o.CurrentMdbPath)) return {};
    dao::Database db;
    if (!OpenDatabase(db, o.CurrentMdbPath)) return {};
    std::string out;
    try {
        auto rs = db.openTable("文字テーブル", "IDX1");
        rs.Seek("=", {number, 1, 6});
        if (!rs.NoMatch()) out = NullToText(rs["値"]).toText();
    } catch (const std::exception&) {
        CloseDatabase(db);
        throw;
    }
    CloseDatabase(db);
    return out;
}

}  // namespace KELMAR
