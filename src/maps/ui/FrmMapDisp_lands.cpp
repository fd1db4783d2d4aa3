// FrmMapDisp: the standard lands of a document on the map: the subject row of a land from its survey
// sheet, registry and report pages, the walkers over a survey sheet's list, the registry and the
// opinion worksheet, the cases adopted on a report page or the income master, and the published
// points adopted on a standardisation page.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "maps/coordinates.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/forms/message_box.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

std::string landNumberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string landTrimBlanks(const std::string& s) { return KELMAR::TrimBlanks(s); }

// strtod has to consume the whole trimmed text: "13" passes, while "13a" stops at the "a" and
// fails. Blank text also fails, so a caller that accepts an unset value has to test for empty
// itself, as readSurveySheet does for KenCode.
bool landNumericText(const std::string& t) {
    const std::string s = KELMAR::TrimBlanks(t);
    if (s.empty()) return false;
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return end && *end == '\0';
}

// The value rows of one land in a page database: 実数, 文字 and メモ (p, v); nullopt when the row is
// missing, Null as 0 or "".
class landLandValues {
public:
    // Keeps a reference to the database, not a copy, so the database has to outlive this object.
    // Callers declare the landOneRead first and this object after it; locals are destroyed in
    // reverse order, so the recordsets go before the database is closed.
    landLandValues(dao::Database& db, std::string land) : db_(db), land_(std::move(land)) {}
    // Callers rely on the difference between nullopt and 0: nullopt leaves a grid cell untouched,
    // while a stored Null is shown as a zero.
    std::optional<double> number(int p, int v) {
        auto& rs = table(real_, "実数テーブル");
        // The index key is land, p, v in that order. The two numbers are passed as doubles, so
        // they are converted here rather than left as int.
        rs.Seek("=", {land_, static_cast<double>(p), static_cast<double>(v)});
        if (rs.NoMatch()) return std::nullopt;
        const dao::Variant x = rs["値"].value();
        return x.isNull() ? 0.0 : dao::vbVal(x.toText());
    }
    std::optional<std::string> text(int p, int v) { return textOf(text_, "文字テーブル", p, v); }
    std::optional<std::string> memo(int p, int v) { return textOf(memo_, "メモテーブル", p, v); }

private:
    // Opens a value table on first use and keeps it for later seeks. A page from which only
    // numbers are read never opens its text or memo table.
    dao::Recordset& table(std::optional<dao::Recordset>& rs, const char* name) {
        if (!rs) rs.emplace(db_.openTable(name, "IDX1"));
        return *rs;
    }
    // Shared by text() and memo(), which differ only in the table name and in the recordset slot
    // they keep open.
    std::optional<std::string> textOf(std::optional<dao::Recordset>& rs0, const char* name, int p, int v) {
        auto& rs = table(rs0, name);
        rs.Seek("=", {land_, static_cast<double>(p), static_cast<double>(v)});
        if (rs.NoMatch()) return std::nullopt;
        return rs["値"].value().toText();
    }
    dao::Database& db_;
    std::string land_;
    std::optional<dao::Recordset> real_, text_, memo_;
};

// One database opened for one step and closed on every way out.
class landOneRead {
public:
    // Throws with the path in the message when the database can't be opened; the reader's catch
    // block then shows it. As the constructor did not finish, the destructor does not run for a
    // failed open.
    explicit landOneRead(const std::string& path) {
        if (!KELMAR::OpenDatabase(db, path)) throw std::runtime_error(path + " を開けません。");
    }
    ~landOneRead() { KELMAR::CloseDatabase(db); }
    // Tells whether the main table has the land. The value tables are separate, so readers that
    // need a row in the main table ask this before they look at values.
    bool hasLand(const std::string& land) {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {land});
        return !head.NoMatch();
    }
    // A missing land and a Null field both come back as 0, so a test such as "算定方法 == 1" fails for
    // both without a separate check.
    double headNumber(const std::string& land, const char* field) {
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {land});
        if (head.NoMatch()) return 0;
        const dao::Variant x = head[field].value();
        return x.isNull() ? 0 : dao::vbVal(x.toText());
    }
    // Public because landLandValues and the registry walk work on the open database directly.
    dao::Database db;
};

// The survey-sheet value numbers of one land class.
struct landSurveyKind {
    const char* database;
    // Value numbers on page 1, except the two straight-distance units, which are looked up on page
    // 2. Texts and numbers live in different tables, so a number may occur twice in a row: in the
    // first row, 10 is both the text for line and the number for frontage. -1 means the class has
    // no such value.
    int zoning, lat, lon, line, station, stationStraight, stationStraightUnit, bus, busStraight, busStraightUnit,
        shape, frontage, depth, relation;
    // Index into landKSeries, so the order of that table must match these numbers.
    int series;  // 0 general, 1 large factory, 2 golf course
};
// The row position is the "kind" passed to readSurveySheet: land class 1 is row 0, and classes 5
// and 6 both use row 4. Inserting or reordering rows would send lands to the wrong sheet.
const landSurveyKind landKSurveyKinds[] = {
    {"SO_H1.MDB", 28, 20, 21, 10, 11, 14, 7, 12, 15, 9, 32, 10, 11, 33, 0},
    {"SO_H2.MDB", 28, 20, 21, 10, 11, 14, 7, 12, 15, 9, 32, 10, 11, 33, 0},
    {"SO_H3.MDB", 30, 23, 24, 10, 11, 16, 11, 12, 17, 13, 36, 12, 13, 37, 0},
    {"SO_H4.MDB", 31, 22, 23, 10, 11, 16, 11, 12, 17, 13, 37, 12, 13, 38, 1},
    {"SO_H5.MDB", 22, 20, 21, 9, 10, 13, 11, 11, 14, 7, -1, 9, 10, 35, 2}};

// The report pages of a series.
struct landSeries {
    // Each file name stands beside the page 1 value number that holds its price. For pages without
    // a number here the value numbers are the same in the three series and are written out in
    // readSurveySheet.
    const char* comparison;
    int comparisonValue;
    const char* income;
    int incomeValue;
    const char* cost;  // the golf series reads its cost page by method
    int costValue;
    const char* standardisation;
    const char* reconciliation;
    const char* appraised;
};
// Indexed by landSurveyKind::series. The 0 beside the third cost page is never looked up, because
// that series picks its value number from the method chosen on the page.
const landSeries landKSeries[] = {{"SO_03.MDB", 62, "SO_04.MDB", 22, "SO_05.MDB", 19, "SO_07.MDB", "SO_06.MDB", "SO_08.MDB"},
                          {"SO_17.MDB", 62, "SO_18.MDB", 19, "SO_19.MDB", 19, "SO_21.MDB", "SO_20.MDB", "SO_22.MDB"},
                          {"SO_34.MDB", 35, "SO_35.MDB", 9, "SO_32.MDB", 0, "SO_37.MDB", "SO_36.MDB", "SO_38.MDB"}};

// "中央線　国立駅": the line with "線", an ideographic space, the station with "駅".
std::string landStationText(const std::optional<std::string>& line, const std::optional<std::string>& station) {
    std::string t;
    // The suffix is added only to a filled line name, so a missing or empty one does not leave a
    // lone "線".
    if (line && !line->empty()) t = *line + "線";
    if (station && !station->empty()) {
        if (!t.empty()) t += "\u3000";
        // Trailing blanks are cut so that "駅" joins the name directly. The ideographic space is
        // three bytes in UTF-8, which is why it is compared and removed three bytes at a time.
        std::string s = *station;
        while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
        while (s.size() >= 3 && s.compare(s.size() - 3, 3, "\u3000") == 0) s.resize(s.size() - 3);
        t += s + "駅";
    }
    return t;
}

// "350m", "1.2km", "近接": the stored number and the unit chosen beside it.
std::string landDistanceText(const std::optional<double>& distance, const std::optional<double>& unit) {
    // Number and unit are independent of each other: 350 with unit 0 gives "350m", 1.2 with unit 1
    // gives "1.2km", and unit 2 without a number gives just "近接". With neither the result is
    // empty.
    std::string t;
    if (distance) t = landNumberText(*distance);
    if (unit) {
        static const char* const kUnits[] = {"m", "km", "近接", "接面"};
        const double u = *unit;
        // The unit is used as an array index, so it must be a whole number from 0 to 3 before the
        // cast. A stored 4 or 1.5 adds no unit and leaves the bare number.
        if (u >= 0 && u <= 3 && u == std::floor(u)) t += kUnits[static_cast<int>(u)];
    }
    return t;
}

}  // namespace

// ------------------------------------------------------------------ subject rows

bool FrmMapDisp::ReadSurveySheetH1(const std::string& land, int row) { return readSurveySheet(0, land, row); }
bool FrmMapDisp::ReadSurveySheetH2(const std::string& land, int row) { return readSurveySheet(1, land, row); }
bool FrmMapDisp::ReadSurveySheetH3(const std::string& land, int row) { return readSurveySheet(2, land, row); }
bool FrmMapDisp::ReadSurveySheetH4(const std::string& land, int row) { return readSurveySheet(3, land, row); }
bool FrmMapDisp::ReadSurveySheetH5(const std::string& land, int row) { return readSurveySheet(4, land, row); }

// Fills one grid row for a land from up to eight databases, each opened and closed in its own
// block. A page file that does not exist is passed over and its columns stay as they are. The kind
// is used as an index without a check and must be 0 to 4.
bool FrmMapDisp::readSurveySheet(int kind, const std::string& land, int row) {
    const landSurveyKind& k = landKSurveyKinds[kind];
    const landSeries& s = landKSeries[k.series];
    const int r = row <= 0 ? 1 : row;
    // Sets the row count to r rather than raising it to at least r. Callers that append therefore
    // pass the current count plus one and fill rows in ascending order.
    SpdList.setMaxRows(r);
    auto put = [&](int col, const std::string& t) { SetGridText(SpdList, r, col, t); };
    const std::string folder = valuationFolder() + "/";
    auto exists = [&](const char* file) { return QvGlobal::FileExists(folder + file); };
    try {
        // These cells are written before a database is touched, so the land has a labelled row
        // even if none of its pages exist yet.
        put(3, "対");
        put(1, "1");
        put(2, "対象地");
        // Shared with applySavedPositions, which builds the path of the saved position file from
        // it after the list is loaded.
        mainKey_ = JoinCaseLabel(land, "", "");
        put(5, land);

        // The land's survey sheet: a land the sheet does not list yet may still have its position
        // kept there (the registry map keeps a position it found or was moved to in the sheet of
        // the land's class), and is read on from the registry like a land without a sheet, so
        // that it can be looked up and shown.
        if (exists(k.database)) {
            landOneRead sheet(folder + k.database);
            landLandValues v(sheet.db, land);
            // A missing row leaves the cell alone, while a row holding an empty text writes that
            // empty text.
            auto putText = [&](int col, std::optional<std::string> t) {
                if (t) put(col, *t);
            };
            auto putPattern = [&](int col, std::optional<double> x, const char* pattern) {
                if (x) put(col, fStringNumberFormat(landNumberText(*x), pattern));
            };
            putText(39, v.text(1, k.zoning));
            // A coordinate goes into two columns, decimal degrees and degrees-minutes-seconds:
            // latitude into 26 and 24, longitude into 27 and 25. The same four columns are used by
            // the case and point readers, and SaveRowLatLon reads 26 and 27 back.
            for (const auto& [value, col, dms] : {std::tuple{k.lat, 26, 24}, std::tuple{k.lon, 27, 25}})
                if (auto x = v.number(1, value)) {
                    put(col, landNumberText(*x));
                    put(dms, MduMap::DegreesToDmsText(landNumberText(*x)));
                }
            putText(41, v.memo(1, 4));
            // Value numbers written out from here on are the same for the five classes; those that
            // differ between classes come from the table row k.
            putPattern(42, v.number(1, 2), "0.0m");
            putText(43, v.text(1, 6));
            putText(44, v.text(1, 5));
            put(45, landStationText(v.text(1, k.line), v.text(1, k.station)));
            // The unit of a distance sits on page 2 under a number of its own: the distance (1, 3)
            // goes with the unit (2, 1), and the distance (1, 4) further down with the unit (2,
            // 3).
            put(46, landDistanceText(v.number(1, 3), v.number(2, 1)));
            put(47, landDistanceText(v.number(1, k.stationStraight), v.number(2, k.stationStraightUnit)));
            putText(48, v.text(1, k.bus));
            put(49, landDistanceText(v.number(1, 4), v.number(2, 3)));
            put(50, landDistanceText(v.number(1, k.busStraight), v.number(2, k.busStraightUnit)));
            // The last table row has -1 here, so column 51 is not filled for classes 5 and 6.
            if (k.shape >= 0) putText(51, v.text(1, k.shape));
            putPattern(52, v.number(1, k.frontage), "0.0m");
            putPattern(53, v.number(1, k.depth), "0.0m");
            putText(54, v.text(1, k.relation));
        }

        if (exists("SO_02.MDB")) {
            // The registry is opened after the survey sheet's block has ended, so the two
            // databases are not open together here.
            landOneRead registry(folder + "SO_02.MDB");
            landLandValues v(registry.db, land);
            if (auto t = v.text(1, 1)) put(11, *t);
            if (auto t = v.text(1, 2)) put(12, *t);
            if (auto t = v.text(1, 3)) put(40, *t);
            if (auto x = v.number(1, 1)) put(13, fStringNumberFormat(landNumberText(*x), "0㎡"));
            // A missing or Null prefecture counts as 0 and falls back to the KenCode setting.
            // Fractions are cut off first, so 0.9 also falls back.
            double pref = std::trunc(v.number(1, 12).value_or(0));
            if (pref < 1) {
                const std::string setting = KELMAR::ReadKelmarIni("KenCode", "");
                // An empty setting is accepted and gives prefecture 0, which leaves columns 9 and
                // 10 unwritten. A setting that is not a number ends the read through the catch
                // block, with the cells written so far left in the row.
                if (!setting.empty() && !landNumericText(setting))
                    throw std::runtime_error("Kelmar.ini [KenCode] が数値ではありません。");
                pref = std::trunc(dao::vbVal(setting));
            }
            if (pref > 0) {
                put(9, MduMap::GetPrefectureName(pref));
                // The city is looked up with the prefecture as part of its key, so it is tried
                // only once a prefecture is known.
                const double city = std::trunc(v.number(1, 13).value_or(0));
                if (city > 0) put(10, MduMap::GetCityPrintName(pref, city));
            }
        }

        // As with the other helpers, a missing value leaves the cell alone instead of showing a
        // price of zero.
        auto price = [&](int col, std::optional<double> x, const char* unit) {
            if (x) put(col, fStringCurrencyFormat(landNumberText(*x), unit));
        };
        if (exists(s.comparison)) {
            landOneRead page(folder + s.comparison);
            landLandValues v(page.db, land);
            price(28, v.number(1, s.comparisonValue), "円／㎡");
        }
        if (exists(s.income)) {
            landOneRead page(folder + s.income);
            // The income price is shown only when the page's method field is 1. Other values, Null
            // and a land without a page leave column 29 unwritten.
            if (page.hasLand(land) && page.headNumber(land, "算定方法") == 1) {
                landLandValues v(page.db, land);
                price(29, v.number(1, s.incomeValue), "円／㎡");
            }
        }
        if (exists(s.cost)) {
            landOneRead page(folder + s.cost);
            // This series marks its method by values (3, 0) to (3, 3), where the chosen one is 1.
            // If several are set the last one wins. Methods 0, 1 and 2 take their price from
            // values 43, 60 and 78, so (3, 1) = 1 puts value 60 into column 30; method 3 gives no
            // price.
            if (k.series == 2) {
                if (page.hasLand(land)) {
                    landLandValues v(page.db, land);
                    int method = -1;
                    for (int m = 0; m <= 3; ++m)
                        if (auto o = v.number(3, m); o && *o == 1) method = m;
                    static const int kMethodValues[] = {43, 60, 78};
                    if (method >= 0 && method <= 2) price(30, v.number(1, kMethodValues[method]), "円／㎡");
                }
            } else if (page.hasLand(land) && page.headNumber(land, "算定方法") == 1) {
                landLandValues v(page.db, land);
                price(30, v.number(1, s.costValue), "円／㎡");
            }
        }
        if (exists(s.standardisation)) {
            landOneRead page(folder + s.standardisation);
            landLandValues v(page.db, land);
            // Values 8 and 33 are the prices of the two point slots that readStandardisationPoints
            // reads from the same pages.
            price(31, v.number(1, 8), "円／㎡");
            price(32, v.number(1, 33), "円／㎡");
        }
        if (exists(s.reconciliation)) {
            landOneRead page(folder + s.reconciliation);
            landLandValues v(page.db, land);
            price(21, v.number(1, 1), "円／㎡");
            if (auto x = v.number(1, 2)) put(55, fStringNumberFormat(landNumberText(*x), "#,##0円/㎡"));
        }
        if (exists(s.appraised)) {
            landOneRead page(folder + s.appraised);
            landLandValues v(page.db, land);
            if (auto x = v.number(1, 6)) put(36, landNumberText(*x));
            price(37, v.number(1, 8), "円／㎡");
            price(38, v.number(1, 7), "円");
        }
        return true;
    } catch (const std::exception& e) {
        // The error is reported here, so the walkers just stop on false and show no second
        // message.
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// ------------------------------------------------------------------ walkers

void FrmMapDisp::setPageCount(int rows) {
    // Rounds up to whole pages and never shows fewer than one. With 30 rows a page, 61 rows give
    // (61 + 29) / 30 = 3, and 0 rows give 1. A page size below 1 is taken as 30, which also keeps
    // the division from being by zero.
    const int n = rowsPerPage_ < 1 ? 30 : rowsPerPage_;
    lblMaxPage.setCaption(std::to_string(rows <= n ? 1 : (rows + n - 1) / n));
}

bool FrmMapDisp::LoadSurveySheetListH1() { return loadSurveySheetList(0); }
bool FrmMapDisp::LoadSurveySheetListH2() { return loadSurveySheetList(1); }
bool FrmMapDisp::LoadSurveySheetListH3() { return loadSurveySheetList(2); }
bool FrmMapDisp::LoadSurveySheetListH4() { return loadSurveySheetList(3); }
bool FrmMapDisp::LoadSurveySheetListH5() { return loadSurveySheetList(4); }

// Appends one row for each row of the caller's "Spd" grid, whose column 3 holds the land. The kind
// applies to the whole list, unlike LoadStandardLandRegistry, which picks a kind for each land.
bool FrmMapDisp::loadSurveySheetList(int kind) {
    // Without a caller, or when its "Spd" is not a grid, the pointer is null: no rows are added,
    // and the page count is still set from the rows already there.
    auto* sheetList = caller_ ? dynamic_cast<forms::Grid*>(caller_->find("Spd")) : nullptr;
    int next = SpdList.MaxRows() + 1;
    if (sheetList)
        for (int j = 1; j <= sheetList->MaxRows(); ++j) {
            if (!readSurveySheet(kind, GetGridText(*sheetList, j, 3), next)) return false;
            // Rows past the first page start hidden, so page one is showing when loading ends:
            // with 30 rows a page, row 31 is the first one hidden.
            if (next > rowsPerPage_) SpdList.setRowHiddenAt(next, true);
            ++next;
        }
    setPageCount(next - 1);
    return true;
}

bool FrmMapDisp::LoadStandardLandRegistry() {
    const std::string path = valuationFolder() + "/SO_02.MDB";
    const char* const kNoLands = "標準地のデータが存在しません！　『Step1：標準地登録』で先に標準地を入力して下さい。";
    // A missing registry and an empty one give the same message, since in both cases there is no
    // land to show.
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox(kNoLands, forms::vbExclamation);
        return false;
    }
    try {
        // The lands are copied out first and the registry is closed at the end of the block,
        // because readSurveySheet opens the same SO_02.MDB again for each land.
        std::vector<std::pair<std::string, int>> lands;
        {
            landOneRead registry(path);
            // This order becomes the row order of the grid.
            auto q = registry.db.openRecordset(" SELECT * From 主テーブル ORDER BY 整理番号, 標準地番号 ");
            for (; !q.Eof(); q.MoveNext()) {
                const dao::Variant kind = q["宅地区分"].value();
                // A class that is Null, empty or not convertible to a whole number becomes 0,
                // which the loop below leaves out.
                lands.emplace_back(q["標準地番号"].value().toText(),
                                   kind.isNull() || kind.toText().empty() ? 0 : text::wholeNumber<int>(dao::vbVal(kind.toText())).value_or(0));
            }
        }
        if (lands.empty()) {
            forms::MsgBox(kNoLands, forms::vbExclamation);
            return false;
        }
        int next = SpdList.MaxRows() + 1;
        for (const auto& [land, kind] : lands) {
            // A class outside 1-6 has no survey sheet to read: it gets no row at all, rather than an
            // empty one that would still count for the pages.
            const int reader = kind >= 1 && kind <= 4 ? kind - 1 : kind == 5 || kind == 6 ? 4 : -1;
            // Class 3 gives reader 2, classes 5 and 6 both give 4, and class 7 gives -1. Skipping
            // leaves next as it is, so the rows stay without gaps.
            if (reader < 0) continue;
            if (!readSurveySheet(reader, land, next)) return false;
            if (next > rowsPerPage_) SpdList.setRowHiddenAt(next, true);
            ++next;
        }
        setPageCount(next - 1);
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Fills the grid from row 1 instead of appending, so existing rows are overwritten. The worksheet
// row j and the grid row i drift apart as rows are skipped.
bool FrmMapDisp::ReadOpinionWorksheetRows() {
    // Looks for the worksheet as element 0 of a control array first and then as a single control.
    // If neither is a grid, the list stays as it is and the page count is set to 1.
    auto* sheet = caller_ ? dynamic_cast<forms::Grid*>(caller_->find("vaSpread1", 0)) : nullptr;
    if (!sheet) sheet = caller_ ? dynamic_cast<forms::Grid*>(caller_->find("vaSpread1")) : nullptr;
    int i = 0;
    if (sheet) {
        // Searches upwards for the last row with text outside column 1. Column 1 is left out
        // because it holds the selection mark, and a row with nothing but a mark would otherwise
        // count as data.
        int last = 0;
        for (int j = sheet->MaxRows(); j >= 1 && !last; --j)
            for (int c = 1; c <= sheet->MaxCols() && !last; ++c)
                if (c != 1 && !sheet->GetText(c, j).empty()) last = j;
        for (int j = 1; j <= last; ++j) {
            // A row is taken only if column 1 holds a number other than 0.
            if (dao::vbVal(sheet->GetText(1, j)) == 0) continue;
            const std::string lat = sheet->GetText(69, j), lon = sheet->GetText(70, j);
            // If either coordinate is missing or zero, the row is kept only when columns 4, 72 and
            // 74 are filled. These become the address, prefecture and city columns 11, 9 and 10,
            // so a row without a position still carries a full address.
            if (dao::vbVal(lat) == 0 || dao::vbVal(lon) == 0) {
                if (landTrimBlanks(sheet->GetText(4, j)).empty() || landTrimBlanks(sheet->GetText(72, j)).empty() ||
                    landTrimBlanks(sheet->GetText(74, j)).empty())
                    continue;
            }
            ++i;
            SpdList.setMaxRows(i);
            auto put = [&](int col, const std::string& t) { SetGridText(SpdList, i, col, t); };
            put(5, sheet->GetText(2, j));
            put(3, "対");
            put(1, "1");
            mainKey_ = JoinCaseLabel(sheet->GetText(2, j), "", "");
            put(9, sheet->GetText(72, j));
            put(10, sheet->GetText(74, j));
            put(11, sheet->GetText(4, j));
            put(26, lat);
            put(24, MduMap::DegreesToDmsText(lat));
            put(27, lon);
            put(25, MduMap::DegreesToDmsText(lon));
            // Worksheet column and unit, in the order of the grid columns from 39 on. The 25
            // entries fill 39 to 63, and 64 is written separately below, so one more entry would
            // collide with it.
            static const std::pair<int, const char*> kItems[] = {
                {5, ""},     {6, "千円"},  {7, "千円"}, {8, "%"},   {9, "%"},     {10, "%"},  {11, "%"},
                {12, "千円"}, {13, "%"},   {14, ""},    {15, ""},   {16, ""},     {17, "千円"}, {18, ""},
                {19, ""},    {20, ""},    {21, ""},    {22, "千円"}, {23, "%"},   {24, "%"},  {25, "千円"},
                {27, ""},    {28, "千円"}, {35, ""},    {36, "千円"}};
            int col = 39;
            for (const auto& [source, unit] : kItems) {
                const std::string t = sheet->GetText(source, j);
                // With a unit, zero or non-numeric text becomes blank and "1200" becomes "1200千円".
                // Without a unit the text is copied unchanged.
                put(col, *unit ? (dao::vbVal(t) == 0 ? std::string() : t + unit) : t);
                // Worksheet column 18 goes to two places: column 52 by its position in the table,
                // and column 8.
                if (source == 18) put(8, t);
                ++col;
            }
            // Keeps the worksheet row the grid row came from, which can't be worked out from i
            // once rows have been skipped.
            put(64, std::to_string(j));
            const std::string category = landTrimBlanks(sheet->GetText(18, j));
            // The category mark decides the layer name in column 2; a blank or other mark counts
            // as "対象地". applySavedPositions uses that name to find the saved file.
            put(2, category == "公" ? "公示地" : category == "基" ? "基準地" : category == "鑑" ? "鑑定地" : "対象地");
            if (i > rowsPerPage_) SpdList.setRowHiddenAt(i, true);
        }
    }
    setPageCount(i);
    return true;
}

// ------------------------------------------------------------------ adopted cases and points

bool FrmMapDisp::ReadAdoptedCasesSO03(const std::string& land) { return readAdoptedCases(0, land); }
bool FrmMapDisp::ReadAdoptedCasesSO17(const std::string& land) { return readAdoptedCases(1, land); }
bool FrmMapDisp::ReadAdoptedCasesSO34(const std::string& land) { return readAdoptedCases(2, land); }

// Adds one grid row for each filled case slot of the page. The series number also serves as the
// kind of transaction database, so series 0 reads its cases from SO_T01.MDB.
bool FrmMapDisp::readAdoptedCases(int series, const std::string& land) {
    static const char* const kPages[] = {"SO_03.MDB", "SO_17.MDB", "SO_34.MDB"};
    static const char* const kMarks[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
    // Width of one slot in the number table. With step 12, slot k = 1 has its case number at 13,
    // factor at 23 and price at 24; with step 11 they are at 12, 21 and 22. Names lie three apart
    // in the text table, so slot 1 has its name at 4 in either layout.
    const int slots = series == 2 ? 3 : 5, step = series == 2 ? 11 : 12;
    int counter = SpdList.MaxRows();
    const std::string path = valuationFolder() + "/" + kPages[series];
    // Shared state: the path is recorded even when the file turns out not to exist.
    core::openFile().CurrentMdbPath = path;
    // A missing page or a land without a row on it means no adopted cases, which is not an error.
    if (!QvGlobal::FileExists(path)) return true;
    try {
        landOneRead page(path);
        if (!page.hasLand(land)) return true;
        landLandValues v(page.db, land);
        for (int k = 0; k < slots; ++k) {
            const std::string name = v.text(1, 3 * k + 1).value_or("");
            const auto number = v.number(1, step * k + 1);
            // A slot needs both a name and a number other than zero. An empty slot takes no row,
            // but the mark follows the slot: if the second slot is empty, the row after "ａ" is
            // marked "ｃ".
            if (landTrimBlanks(name).empty() || number.value_or(0) == 0) continue;
            ++counter;
            SpdList.setMaxRows(counter);
            SetGridText(SpdList, counter, 3, kMarks[k]);
            if (auto f = v.number(1, step * k + step - 1)) SetGridText(SpdList, counter, 22, fStringNumberFormat(landNumberText(*f), "0.0"));
            if (auto p = v.number(1, step * k + step)) SetGridText(SpdList, counter, 23, fStringCurrencyFormat(landNumberText(*p), "円／㎡"));
            // Fills the rest of the same row while the page is still open. It does not touch
            // columns 3, 22 and 23 written above, and a case that is not found still returns true,
            // so the row stays with those three.
            if (!readTransactionCase(series, name, landNumberText(*number), counter)) return false;
        }
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Adds a row for each of up to three rental cases adopted in the income master under this name and
// number. A missing file or master entry adds nothing and counts as success.
bool FrmMapDisp::ReadAdoptedRentalCases(const std::string& name, const std::string& number) {
    int counter = SpdList.MaxRows();
    const std::string path = valuationFolder() + "/Qv_SO_S01.MDB";
    if (!QvGlobal::FileExists(path)) return true;
    try {
        landOneRead master(path);
        const double key = dao::vbVal(number);
        auto head = master.db.openTable("直接法１", "IDX1");
        head.Seek("=", {name, key});
        if (head.NoMatch()) return true;
        auto values = master.db.openTable("直接法２", "IDX1");
        // Looks up a value on page 2 of this master entry. A missing row gives nullopt, while a
        // stored Null comes back as a Null variant, and the loop below tells the two apart.
        auto value = [&](double v) -> std::optional<dao::Variant> {
            values.Seek("=", {name, key, 2.0, v});
            if (values.NoMatch()) return std::nullopt;
            return values["値"].value();
        };
        static const char* const kMarks[] = {"ａ", "ｂ", "ｃ"};
        for (int i = 1; i <= 3; ++i) {
            // Each case owns a block of 14 values: case 1 starts at 0, case 2 at 14, case 3 at 28.
            // The first value of a block is the case number, while the case name comes from the
            // numbered field of the head row.
            const double b = 14.0 * (i - 1);
            const dao::Variant field = head[std::string("㎡管理番号") + std::to_string(i)].value();
            const std::string caseName = field.isNull() ? std::string() : field.toText();
            const auto n = value(b);
            const double caseNumber = n && !n->isNull() ? dao::vbVal(n->toText()) : 0;
            if (landTrimBlanks(caseName).empty() || caseNumber == 0) continue;
            ++counter;
            // The row has to be made here, because ReadRentalCase sizes the grid only when it is
            // given a row of 0 or less.
            SpdList.setMaxRows(counter);
            SetGridText(SpdList, counter, 3, kMarks[i - 1]);
            if (!ReadRentalCase(caseName, landNumberText(caseNumber), counter)) return false;
            // Values 9 to 13 of the block go to columns 56 to 60, a gap ReadRentalCase leaves
            // free. The first three are factors and the last two prices, so for case 2 value 14 +
            // 12 = 26 is a price in column 59.
            for (int d = 9; d <= 13; ++d) {
                const auto x = value(b + d);
                if (!x) continue;
                // A Null is formatted as empty text instead of 0, while a missing row has already
                // been skipped.
                const std::string t = x->isNull() ? std::string() : landNumberText(dao::vbVal(x->toText()));
                SetGridText(SpdList, counter, 47 + d,
                            d <= 11 ? fStringNumberFormat(t, "0.0") : fStringCurrencyFormat(t, "円／㎡"));
            }
        }
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

bool FrmMapDisp::ReadStandardisationPointsK01(const std::string& land) { return readStandardisationPoints(0, land); }
bool FrmMapDisp::ReadStandardisationPointsK02(const std::string& land) { return readStandardisationPoints(1, land); }
bool FrmMapDisp::ReadStandardisationPointsK03(const std::string& land) { return readStandardisationPoints(2, land); }
bool FrmMapDisp::ReadStandardisationPointsK04(const std::string& land) { return readStandardisationPoints(3, land); }

// Adds the published points adopted in the two slots of the page. Kinds 0 and 1 share the page
// SO_07.MDB and differ in the point database searched, so a point belonging to the other kind may
// simply not be found.
bool FrmMapDisp::readStandardisationPoints(int kind, const std::string& land) {
    static const char* const kPages[] = {"SO_07.MDB", "SO_07.MDB", "SO_21.MDB", "SO_37.MDB"};
    const std::string path = valuationFolder() + "/" + kPages[kind];
    if (!QvGlobal::FileExists(path)) return true;
    try {
        struct Slot {
            std::string name;
            double number, factor, price;
        };
        // Both slots are copied out and the page is closed before the point databases are opened.
        std::vector<Slot> slots;
        {
            landOneRead page(path);
            if (!page.hasLand(land)) return true;
            landLandValues v(page.db, land);
            // Name, number, factor and price of the two slots. The name is in the text table and
            // the rest in the number table, so the two 1s in the first slot are different rows.
            for (const auto& [n, k, f, p] : {std::tuple{1, 1, 7, 8}, std::tuple{19, 26, 32, 33}})
                slots.push_back({v.text(1, n).value_or(""), std::trunc(v.number(1, k).value_or(0)),
                                 v.number(1, f).value_or(0), v.number(1, p).value_or(0)});
        }
        for (const Slot& s : slots) {
            int row = SpdList.MaxRows() + 1;
            if (!readPublishedPoint(kind, s.name, s.number, row)) return false;
            // readPublishedPoint extends the grid only when it finds the point. If the count is
            // still below row, there is no line for the factor and price; an empty slot that
            // matches no point ends here too.
            if (SpdList.MaxRows() != row) continue;
            SetGridText(SpdList, row, 22, fStringNumberFormat(landNumberText(s.factor), "0.0"));
            SetGridText(SpdList, row, 23, fStringCurrencyFormat(landNumberText(s.price), "円／㎡"));
        }
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

}  // namespace maps::ui
