// The prose of the other-methods pages: the leasehold pages' placeholders filled from the stored
// pages of the same land, since these pages show no figures of their own.
#include <cstdio>
#include <string>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "print/SO_Bun_Prev.h"

namespace {

// Takes the page name without its extension. The empty test must precede back(), which is
// undefined on an empty string.
std::string leaseFilePath(const std::string& page) {
    std::string root = core::folders().ValuationRootFolder;
    if (root.empty() || (root.back() != '/' && root.back() != '\\')) root += '/';
    char number[16];
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    return root + number + "/" + page + ".MDB";
}

// 実数(1, value) of a land on a page; 0 when the database, the row or the value is missing.
double leaseStoredNumber(const std::string& page, const std::string& land, int value) {
    const std::string path = leaseFilePath(page);
    if (!QvGlobal::FileExists(path)) return 0;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path) || !db.isOpen()) return 0;
    // Declared outside the try block so that a failed read still reaches CloseDatabase below. The
    // recordset lives inside the block and is gone before the database closes.
    double v = 0;
    try {
        dao::Recordset rs = db.openTable("実数テーブル", "IDX1");
        v = SO_Bun_Prev::GET_DATA_DBL(rs, land, 1, value);
    } catch (const std::exception&) {
        v = 0;
    }
    KELMAR::CloseDatabase(db);
    return v;
}

// The rate and value per ㎡ of the leasehold decision page, read only when the land has its row.
void leaseDecision(const std::string& page, const std::string& land, int rateAt, int perM2At, double& rate,
                   double& perM2) {
    // Cleared first, so each early return and a failed read leave the caller with zeros rather
    // than old figures.
    rate = perM2 = 0;
    const std::string path = leaseFilePath(page);
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path) || !db.isOpen()) return;
    try {
        dao::Recordset head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {land});
        // Figures left behind for a land without a main row are ignored here, whereas
        // leaseStoredNumber reads a figure without asking for that row.
        if (!head.NoMatch()) {
            dao::Recordset rs = db.openTable("実数テーブル", "IDX1");
            rate = SO_Bun_Prev::GET_DATA_DBL(rs, land, 1, rateAt);
            perM2 = SO_Bun_Prev::GET_DATA_DBL(rs, land, 1, perM2At);
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
}

// What differs between the two leasehold sheets: the pages to read, the value numbers on them, the
// rounding settings and the treatment of a zero rate. The tables below fill it by position, so a
// member added or moved here must be moved there too. Value numbers common to both sheets stand in
// leaseExpand.
struct LeaseSources {
    const char *standard, *ratio, *comparative, *residual, *rentDiff, *appraised, *decision, *registry;
    int residualAt, rentDiffAt, rateAt, perM2At;
    std::int16_t item, series;
    bool zeroRateIs100;
};

// Reads every source before looking at the text, even if no placeholder occurs in it. With all
// files present that is nine database openings, so it should not be called in a tight loop.
std::string leaseExpand(const LeaseSources& s, const std::string& land, const std::string& text) {
    double rate = 0, perM2 = 0;
    leaseDecision(s.decision, land, s.rateAt, s.perM2At, rate, perM2);
    const double standard = leaseStoredNumber(s.standard, land, 1);
    const double ratio = leaseStoredNumber(s.ratio, land, 2);
    // The same page as the ratio: value 1 holds this amount, value 2 the ratio.
    const double leaseStandard = leaseStoredNumber(s.ratio, land, 1);
    const double comparative = leaseStoredNumber(s.comparative, land, 35);
    const double residual = leaseStoredNumber(s.residual, land, s.residualAt);
    const double rentDiff = leaseStoredNumber(s.rentDiff, land, s.rentDiffAt);
    const double appraised = leaseStoredNumber(s.appraised, land, 8);
    const double area = leaseStoredNumber(s.registry, land, 1);
    // Worked out from the stored value per ㎡ and the area, not from the rate: 50,000 × 120.5 gives
    // 6,025,000 before rounding. A missing area reads as 0 and gives a total of 0.
    const double total = area == 0 ? 0 : CALCLIB::RoundBySettings(perM2 * area, s.item, s.series);
    // A missing decision page also reads as 0 and so prints as 100. The total above does not use
    // the rate and is not affected.
    if (s.zeroRateIs100 && rate == 0) rate = 100;
    return SO_Bun_Prev::ExpandPlaceholders(text, {{"＄Ｈ", standard, SO_Bun_Prev::kWhole},
                                                  {"＄Ｗ", ratio, SO_Bun_Prev::kOnePlain},
                                                  {"＄Ｙ", leaseStandard, SO_Bun_Prev::kWhole},
                                                  {"＄Ｊ", comparative, SO_Bun_Prev::kWhole},
                                                  {"＄Ｔ", residual, SO_Bun_Prev::kWhole},
                                                  {"＄Ｃ", rentDiff, SO_Bun_Prev::kWhole},
                                                  {"＄Ｎ", appraised, SO_Bun_Prev::kWhole},
                                                  {"＄Ｒ", rate, SO_Bun_Prev::kOneGrouped},
                                                  {"＄Ｋ", perM2, SO_Bun_Prev::kWhole},
                                                  {"＄Ｍ", area, SO_Bun_Prev::kTwoGrouped},
                                                  {"＄Ｚ", total, SO_Bun_Prev::kWhole}});
}

}  // namespace

std::string SO_Bun_Prev::SO_14_Bun_Conv(const std::string& LOADNAME, const std::string& strBefore) {
    // The numbers are, in order, the value numbers of the residual, rent difference, rate and
    // value per ㎡, then the rounding item and series.
    static const LeaseSources general{"SO_06", "SO_15", "SO_11", "SO_12", "SO_13", "SO_08", "SO_16", "SO_02",
                                      24,      13,      6,       7,       5,       0,       true};
    return leaseExpand(general, LOADNAME, strBefore);
}

std::string SO_Bun_Prev::SO_29_Bun_Conv(const std::string& LOADNAME, const std::string& strBefore) {
    // The same placeholders filled from the factory pages. A zero rate stays 0 here, and only the
    // registry page is shared with the general table.
    static const LeaseSources factory{"SO_20", "SO_30", "SO_26", "SO_27", "SO_28", "SO_22", "SO_31", "SO_02",
                                      11,      11,      9,       1,       11,      1,       false};
    return leaseExpand(factory, LOADNAME, strBefore);
}
