// FrmMapDisp: the map list of the caller (case and published-point readers), the positions saved
// with ID_XML保存, and the write-back of a position into the database its point came from.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/cls_date.h"
#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "maps/address.h"
#include "maps/coordinates.h"
#include "maps/kml_layer.h"
#include "maps/ui/FrmMapDisp.h"
#include "maps/ui/FrmMapDisp_databases.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/text/decimal_text.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"

namespace maps::ui {

namespace {

// Up to 15 significant digits and no trailing zeros: a stored 35.0 becomes "35". Used for codes
// and coordinates as well as for the texts given to the format helpers.
std::string numberText(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

std::string trimRight(const std::string& s) {
    std::size_t e = s.find_last_not_of(" \t\u3000");
    // The ideographic space is three bytes: trim it as a unit.
    std::string t = s;
    // Checks both kinds of blank on every turn, so a mixed tail such as space, ideographic space,
    // space is removed whatever its order.
    while (!t.empty()) {
        if (t.back() == ' ' || t.back() == '\t') t.pop_back();
        else if (t.size() >= 3 && t.compare(t.size() - 3, 3, "\u3000") == 0) t.resize(t.size() - 3);
        else break;
    }
    (void)e;
    return t;
}

// The values of one card of a key-value case database: found or not, Null as "" or 0.
class CardValues {
public:
    // Opens both value tables at once and fixes the first three parts of the key: name, number and
    // form. The single lookups then supply just the item number.
    CardValues(dao::Database& db, std::string name, double number, std::string form)
        : texts_(db.openTable("文字テーブル", "IDX1")), numbers_(db.openTable("実数テーブル", "IDX1")),
          name_(std::move(name)), number_(number), form_(std::move(form)) {}
    // Text and number items are numbered separately. On the first transaction card, 63 is the
    // direction as a text and the longitude as a number.
    std::optional<std::string> text(int n) {
        texts_.Seek("=", {name_, number_, form_, static_cast<double>(n)});
        if (texts_.NoMatch()) return std::nullopt;
        return texts_["値"].value().toText();
    }
    // nullopt means the card has no such row, while a stored Null gives 0. Some callers write the
    // zero and others treat it as no value, so both cases have to stay apart here.
    std::optional<double> number(int n) {
        numbers_.Seek("=", {name_, number_, form_, static_cast<double>(n)});
        if (numbers_.NoMatch()) return std::nullopt;
        const dao::Variant v = numbers_["値"].value();
        return v.isNull() ? 0.0 : dao::vbVal(v.toText());
    }

private:
    dao::Recordset texts_, numbers_;
    std::string name_;
    double number_;
    std::string form_;
};

// Station text: line + "線", then "　" and the station + "駅".
std::string stationText(const std::optional<std::string>& line, const std::optional<std::string>& station) {
    std::string t;
    if (line && !line->empty()) t = *line + "線";
    if (station && !station->empty()) {
        if (!t.empty()) t += "\u3000";
        t += trimRight(*station) + "駅";
    }
    return t;
}

// Where each kind of transaction card keeps its items. Coordinates, area, route, vacant, bus
// distance, prefecture and city are number items; the rest are texts.
struct TransactionKind {
    const char* database;
    const char* form;
    // Item 0 is a real item on these cards, so only a negative value stands for "none"; testing
    // for zero would drop the vacant price of the first two kinds.
    int appraiser, location, lot, residence, lat, lon, area, route, vacant, direction, busStop, busDistance,
        prefecture, city, ruikei;
    // Says whether the head row is asked for the 借地 fields. It is false for the third kind, whose
    // columns 43 to 47 are left unwritten.
    bool leasehold;
};
// Card items of the three transaction kinds (-1: the kind has none).
const TransactionKind kTransactionKinds[] = {
    {"SO_T01.MDB", "SO_T01_1", 60, 59, 94, 96, 62, 63, 10, 73, 0, 63, 27, 44, 64, 65, 61, true},
    {"SO_T02.MDB", "SO_T02_1", 61, 37, 102, 104, 69, 70, 10, 76, 0, 66, 74, 47, 71, 72, -1, true},
    {"SO_T03.MDB", "SO_T03_1", 64, 63, 97, 99, 58, 59, -1, -1, 1, 67, 25, 0, 60, 61, -1, false}};

// Where each kind of published-point card keeps its items. The era is a text item and year and
// month are number items, which readPublishedPoint joins into one date.
struct PublishedKind {
    const char* database;
    const char* form;
    int location, residence, lat, lon, era, year, month, area, city;
};
// The row position is the kind number, 0 for K01 to 3 for K04. LoadMapList derives it from the
// caller's name, and the coordinate items are repeated in SaveRowLatLon, so the two tables have to
// change together.
const PublishedKind kPublishedKinds[] = {{"SO_K01.MDB", "SO_K01_1", 60, 61, 41, 42, 58, 36, 37, 40, 43},
                                    {"SO_K02.MDB", "SO_K02_1", 61, 62, 36, 37, 60, 33, 34, 35, 38},
                                    {"SO_K03.MDB", "SO_K03_1", 61, 62, 36, 37, 60, 33, 34, 35, 38},
                                    {"SO_K04.MDB", "SO_K04_1", 61, 62, 37, 38, 60, 33, 34, 36, 39}};

}  // namespace

// ------------------------------------------------------------------ loading

bool FrmMapDisp::LoadMapList() {
    // Starts from an empty grid, since several readers append after the last row and would
    // otherwise add to the previous list.
    SpdList.setMaxRows(0);
    lblMaxPage.setCaption("1");
    // Shows the columns that the branches below may hide, so that a choice made for an earlier
    // caller does not carry over.
    for (int c : {3, 6, 7, 8, 16, 71, 72}) SpdList.setColHiddenAt(c, false);
    const std::string& n = callerName_;
    // Reads an input of the calling form as text, whether it is a text box or a number box. A Null
    // number gives "0"; a missing caller or control, or one of another type, gives an empty text.
    auto box = [this](const char* array, int index) -> std::string {
        forms::Control* c = caller_ ? caller_->find(array, index) : nullptr;
        if (auto* t = dynamic_cast<forms::TextBox*>(c)) return t->text();
        if (auto* b = dynamic_cast<forms::NumberBox*>(c)) return !b->isNull() ? numberText(b->value()) : std::string("0");
        return {};
    };
    bool ok = true;
    try {
        if (n == "SO_T01_1" || n == "SO_T02_1" || n == "SO_T03_1") {
            SpdList.setColHiddenAt(3, true);
            // The sixth character of the caller's name is the kind digit: "SO_T03_1" has '3'
            // there, which gives kind 2.
            const int kind = n[5] - '1';
            // Row 0 stands for the first row, which is all a single card needs.
            ok = readTransactionCase(kind, box("ImT1", 0), box("ImN1", 0), 0);
        } else if (n == "Qv_SO_S05") {
            SpdList.setColHiddenAt(3, true);
            ok = ReadRentalCase(box("ImT_S05_1", 0), box("ImN_S05_1", 0), 0);
        } else if (n == "SO_K01_1" || n == "SO_K02_1" || n == "SO_K03_1" || n == "SO_K04_1") {
            for (int c : {3, 8, 16}) SpdList.setColHiddenAt(c, true);
            // 0 asks readPublishedPoint to choose the row itself. As the grid was just emptied,
            // that is row 1.
            int row = 0;
            ok = readPublishedPoint(n[5] - '1', box("ImT1", 0), dao::vbVal(box("ImN1", 0)), row);
        } else if (isDocumentCaller(n)) {
            ok = loadDocumentList();
        }
        // The readers return false for a failure, while a card that is not found is a success, so
        // marking and saved positions still run for it.
        if (!ok) return false;
        Jirei_SelectMark();
        // Must come after the readers: a saved position replaces the one from the database in the
        // same columns.
        applySavedPositions();
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Overwrites the positions of the listed rows with those saved for the current file number. A row
// with no file, no matching entry or an unreadable one keeps the position it has.
void FrmMapDisp::applySavedPositions() {
    char number[16];
    // Pads the file number to four digits for the folder name, so number 12 is looked for under
    // SaveXml/0012.
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    for (int r = 1; r <= SpdList.MaxRows(); ++r) {
        const std::string layer = GetGridText(SpdList, r, 2);
        // The entry is found by the label made from columns 5, 6 and 7, together with the address
        // text in column 11. Changing what a reader puts there would lose the link to positions
        // already saved.
        const std::string id = JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6), GetGridText(SpdList, r, 7));
        const std::string path = GetLayerXmlPath(std::string("SaveXml/") + number, mainKey_, layer);
        if (!QvGlobal::FileExists(path)) continue;
        std::string document;
        if (!shell::readWholeFile(path, document)) continue;
        const auto saved = MduMap::SavedCoordinates(document, id, GetGridText(SpdList, r, 11));
        if (!saved) continue;
        const std::string& coords = *saved;
        // The text has longitude first, as "139.45,35.70,0". The part before the first comma is
        // the longitude and the next one the latitude; a third part is cut off, and may also be
        // absent.
        const std::size_t comma = coords.find(',');
        if (comma == std::string::npos) continue;
        const std::string lon = KELMAR::TrimBlanks(coords.substr(0, comma));
        std::string rest = coords.substr(comma + 1);
        const std::string lat = KELMAR::TrimBlanks(rest.substr(0, rest.find(',')));
        // Decimal and degrees-minutes-seconds columns are written together so that they show the
        // same point.
        SetGridText(SpdList, r, 26, lat);
        SetGridText(SpdList, r, 24, MduMap::DegreesToDmsText(lat));
        SetGridText(SpdList, r, 27, lon);
        SetGridText(SpdList, r, 25, MduMap::DegreesToDmsText(lon));
    }
}

// ------------------------------------------------------------------ transaction cases

bool FrmMapDisp::ReadTransactionCaseT01(const std::string& name, const std::string& number, int row) {
    return readTransactionCase(0, name, number, row);
}
bool FrmMapDisp::ReadTransactionCaseT02(const std::string& name, const std::string& number, int row) {
    return readTransactionCase(1, name, number, row);
}
bool FrmMapDisp::ReadTransactionCaseT03(const std::string& name, const std::string& number, int row) {
    return readTransactionCase(2, name, number, row);
}

// Fills one row from a transaction card: the head row gives the prices and corrections, CardValues
// the remaining items. A missing file or card returns true, and false means a failure. The kind
// must be 0 to 2.
bool FrmMapDisp::readTransactionCase(int kind, const std::string& name, const std::string& numberTextIn, int row) {
    const TransactionKind& k = kTransactionKinds[kind];
    const int r = row <= 0 ? 1 : row;
    // Done before the lookup, so the row exists even when the file or the card does not.
    // readAdoptedCases depends on this row staying in place.
    SpdList.setMaxRows(r);
    const std::string path = valuationFolder() + "/" + k.database;
    if (!QvGlobal::FileExists(path)) return true;
    // Declared outside the try block so that the catch block can close it too.
    dao::Database db;
    try {
        if (!KELMAR::OpenDatabase(db, path)) return false;
        const double number = dao::vbVal(numberTextIn);
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {name, number});
        if (head.NoMatch()) {
            KELMAR::CloseDatabase(db);
            return true;
        }
        CardValues v(db, name, number, k.form);
        auto put = [&](int col, const std::string& t) { SetGridText(SpdList, r, col, t); };
        auto field = [&](const char* f) { return head[f].value(); };
        auto fieldNumber = [&](const char* f) {
            const dao::Variant x = field(f);
            return x.isNull() ? 0.0 : dao::vbVal(x.toText());
        };
        auto putText = [&](int col, int item) {
            if (item < 0) return;
            if (auto t = v.text(item)) put(col, *t);
        };
        auto putNumber = [&](int col, int item, const char* pattern) {
            if (item < 0) return;
            if (auto x = v.number(item)) put(col, fStringNumberFormat(numberText(*x), pattern));
        };
        put(1, "0");
        put(2, "取引事例");
        put(5, name);
        // Columns 5 and 6 hold the key of the card, and 71 and 72 the case name and number from
        // its head row. SaveRowLatLon takes the key from 5 and 6 again, so the two pairs must not
        // be swapped.
        put(6, BlankIfZero(numberTextIn));
        put(71, trimRight(field("事例名").toText()));
        put(72, numberText(fieldNumber("事例番号")));
        putText(8, k.appraiser);
        putText(39, 47);
        const auto location = v.text(k.location), lot = v.text(k.lot);
        if (location) put(40, *location);
        if (lot) put(41, *lot);
        // The address is the location followed directly by the lot, with a missing part counted as
        // empty. It also takes part in finding the saved position of the row.
        put(11, location.value_or("") + lot.value_or(""));
        if (auto t = v.text(k.residence)) {
            put(42, *t);
            put(12, *t);
        }
        // A stored 0 is treated as no position and leaves both columns of that coordinate
        // unwritten.
        for (const auto& [item, col, dms] : {std::tuple{k.lat, 26, 24}, std::tuple{k.lon, 27, 25}})
            if (auto x = v.number(item); x && *x != 0) {
                put(col, numberText(*x));
                put(dms, MduMap::DegreesToDmsText(numberText(*x)));
            }
        if (k.area >= 0)
            if (auto x = v.number(k.area)) put(13, PRINT_V7::FormatPattern(*x, "0.00㎡"));
        // A zero route price is left out instead of being shown as a price; the vacant price
        // further down is treated the same way.
        if (k.route >= 0)
            if (auto x = v.number(k.route); x && *x != 0) put(73, fStringCurrencyFormat(numberText(*x), "円／㎡"));
        put(14, MduMap::GetTransactionDateText(db, name, number, 2));
        put(15, fStringCurrencyFormat(numberText(fieldNumber("土地単価")), "円／㎡"));
        if (auto x = v.number(k.vacant); x && *x != 0) put(16, fStringCurrencyFormat(numberText(*x), "円／㎡"));
        put(17, fStringNumberFormat(numberText(fieldNumber("土地事情補正")), "0.0"));
        put(18, fStringNumberFormat(numberText(fieldNumber("土地時点修正")), "0.0"));
        put(19, fStringNumberFormat(numberText(fieldNumber("土地建付減価")), "0.0"));
        put(20, fStringNumberFormat(numberText(fieldNumber("土地標準化補正")), "0.0"));
        put(21, fStringCurrencyFormat(numberText(fieldNumber("土地推定価格")), "円／㎡"));
        // The leasehold fields are read by name from the head row, so this block is kept to the
        // kinds that are flagged for them.
        if (k.leasehold) {
            put(43, fStringNumberFormat(numberText(fieldNumber("借地事情補正")), "0.0"));
            put(44, fStringNumberFormat(numberText(fieldNumber("借地時点修正")), "0.0"));
            put(45, fStringNumberFormat(numberText(fieldNumber("借地個別条件")), "0.0"));
            put(46, fStringNumberFormat(numberText(fieldNumber("借地借地条件")), "0.0"));
            put(47, fStringCurrencyFormat(numberText(fieldNumber("借地推定価格")), "円／㎡"));
        }
        putText(48, k.direction);
        putNumber(49, 13, "0.0ｍ");
        putText(50, 16);
        putText(51, 15);
        putText(52, 17);
        put(53, stationText(v.text(22), v.text(23)));
        // The number and its unit are stored apart, as number item 17 and text item 24: 350 with
        // "m" gives "350m". A zero distance shows nothing, not even the unit.
        if (auto d = v.number(17)) put(54, *d == 0 ? std::string() : numberText(*d) + v.text(24).value_or(""));
        putText(55, k.busStop);
        // The third kind keeps the unit of the bus distance as text item 0 beside number item 0,
        // while the other two always use metres.
        if (kind == 2) {
            if (auto d = v.number(0)) put(56, *d == 0 ? std::string() : numberText(*d) + v.text(0).value_or(""));
        } else {
            putNumber(56, k.busDistance, "0ｍ");
        }
        putText(57, 53);
        putNumber(58, 26, "0.0ｍ");
        putNumber(59, 27, "0.0ｍ");
        putText(60, 54);
        putText(74, k.ruikei);
        double pref = v.number(k.prefecture).value_or(0);
        const double city = v.number(k.city).value_or(0);
        // A card without a prefecture falls back to the KenCode setting, and the city name below
        // is then looked up in that prefecture.
        if (pref < 1) pref = QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KenCode", ""));
        put(9, MduMap::GetPrefectureName(pref));
        put(10, MduMap::GetCityPrintName(pref, city));
        // The list's 市区町村ｺｰﾄﾞ of a case, as the card holds it.
        if (city != 0) put(4, numberText(city));
        KELMAR::CloseDatabase(db);
        return true;
    } catch (const std::exception& e) {
        KELMAR::CloseDatabase(db);
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// ------------------------------------------------------------------ rental cases

bool FrmMapDisp::ReadRentalCase(const std::string& name, const std::string& numberTextIn, int row) {
    // Only a row of 0 or less sizes the grid here; a caller that passes a row has to have made it
    // already.
    int r = row;
    if (r <= 0) {
        r = 1;
        SpdList.setMaxRows(1);
    }
    const double number = dao::vbVal(numberTextIn);
    const std::string path = Sou_jirei::GetSoFilePath("S05.MDB");
    if (!QvGlobal::FileExists(path)) return true;
    dao::Database db;
    try {
        if (!KELMAR::OpenDatabase(db, path)) return false;
        auto head = db.openTable("賃貸事例１", "IDX1");
        head.Seek("=", {name, number});
        if (head.NoMatch()) {
            KELMAR::CloseDatabase(db);
            return true;
        }
        auto two = db.openTable("賃貸事例２", "IDX1");
        auto three = db.openTable("賃貸事例３", "IDX1");
        // Looks up a value by page and value number in either of the two value tables, with
        // nullopt for a missing row and 0 for a Null.
        auto pair = [&](dao::Recordset& rs, double p, double v) -> std::optional<double> {
            rs.Seek("=", {name, number, p, v});
            if (rs.NoMatch()) return std::nullopt;
            const dao::Variant x = rs["値"].value();
            return x.isNull() ? 0.0 : dao::vbVal(x.toText());
        };
        auto f = [&](const char* n) { return head[n].value().toText(); };
        auto put = [&](int col, const std::string& t) { SetGridText(SpdList, r, col, t); };
        put(1, "0");
        put(2, "賃貸事例");
        put(5, name);
        put(6, BlankIfZero(numberTextIn.empty() ? "0" : numberTextIn));
        put(71, trimRight(f("事例番号")));
        if (auto x = pair(two, 1, 4)) put(72, numberText(*x));
        if (auto x = pair(three, 1, 3)) put(8, numberText(*x));
        put(39, trimRight(f("建物用途")));
        put(40, trimRight(f("所在地番")));
        put(11, trimRight(f("所在地番")));
        put(42, trimRight(f("住居表示")));
        put(12, trimRight(f("住居表示")));
        put(43, f("ビルアパート名"));
        auto eraDate = [&](const std::string& era, std::optional<double> y, std::optional<double> m, double d, bool month) {
            // Builds the six digits year, month, day that the date class takes: year 5, month 3,
            // day 7 give "050307".
            const std::string joined =
                text::PaddedWhole(y.value_or(0), 2) + text::PaddedWhole(m.value_or(0), 2) + text::PaddedWhole(d, 2);
            // Without a year or month there is no date to convert. The length test also drops
            // parts that need more than two digits, since the joined text would then be read at
            // the wrong places.
            if (y.value_or(0) == 0 || m.value_or(0) == 0 || joined.size() != 6) return std::string();
            core::ClsDate date;
            // Era and date have to be set before GetSeireki, which converts them.
            date.setEra(era);
            date.setWarekiDate(joined);
            date.GetSeireki();
            const std::string w = date.SeirekiDate();
            if (w.size() != 8) return std::string();
            // "20230307" becomes "2023/03/07", or "2023/03" when only the month is wanted.
            return w.substr(0, 4) + "/" + w.substr(4, 2) + (month ? "" : "/" + w.substr(6, 2));
        };
        if (auto y = pair(two, 1, 5); y && *y != 0)
            put(48, eraDate(f("調査和暦"), y, pair(two, 1, 6), pair(two, 1, 7).value_or(0), false));
        // The rent date stands on its own year, as the survey date does: (1, 17) is the monthly
        // paid rent, which a case with a rent date may lack.
        if (auto y = pair(two, 1, 11); y && *y != 0)
            put(49, eraDate(f("賃貸和暦"), y, pair(two, 1, 12), pair(two, 1, 13).value_or(0), false));
        if (auto x = pair(three, 3, 0)) put(50, fStringCurrencyFormat(numberText(*x), "円／㎡"));
        if (auto x = pair(three, 3, 1)) put(51, fStringCurrencyFormat(numberText(*x), "円／㎡"));
        // Values 2 to 5 go to columns 52 to 55. Columns 56 to 60 are not written here, because
        // ReadAdoptedRentalCases puts its factors and prices there.
        for (int i = 2; i <= 5; ++i)
            if (auto x = pair(three, 3, i)) put(50 + i, numberText(*x));
        put(61, f("土地の種別"));
        put(62, f("構造"));
        if (auto x = pair(two, 1, 10)) put(63, fStringNumberFormat(numberText(*x), "0.00㎡"));
        put(64, f("方位"));
        put(65, f("間取り"));
        put(66, f("契約用途"));
        put(67, f("契約賃貸"));
        // Adds the distance only when it is known and not zero, so 1200 gives the name followed by
        // "1,200ｍ" and otherwise the name stands alone.
        auto withDistance = [&](const std::string& name0, std::optional<double> d) {
            std::string t = name0;
            if (d && *d != 0) t += fStringNumberFormat(numberText(*d), "#,##0ｍ");
            return t;
        };
        put(68, withDistance(f("最寄り駅"), pair(two, 2, 9)));
        put(69, withDistance(f("最寄りバス停"), pair(two, 2, 10)));
        // The building date is known to the month only. Day 1 fills the six digits the conversion
        // needs, and the last argument keeps it out of the result.
        if (auto m = pair(two, 2, 4); m && *m != 0)
            put(70, eraDate(f("建築和暦"), pair(two, 2, 3), m, 1, true));
        // Values 31 and 32 of page 1 hold latitude and longitude; SaveRowLatLon writes back to the
        // same two.
        for (const auto& [v, col, dms] : {std::tuple{31.0, 26, 24}, std::tuple{32.0, 27, 25}})
            if (auto x = pair(two, 1, v); x && *x != 0) {
                put(col, numberText(*x));
                put(dms, MduMap::DegreesToDmsText(numberText(*x)));
            }
        const double pref = pair(two, 1, 2).value_or(0), city = pair(two, 1, 3).value_or(0);
        put(4, numberText(city));
        // The prefecture comes from the case alone, with no fallback to the KenCode setting, so
        // column 9 stays unwritten when it is zero.
        if (pref != 0) put(9, MduMap::GetPrefectureName(pref));
        const std::string cityName = MduMap::GetCityPrintName(pref, city);
        if (!cityName.empty()) put(10, cityName);
        KELMAR::CloseDatabase(db);
        return true;
    } catch (const std::exception& e) {
        KELMAR::CloseDatabase(db);
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// ------------------------------------------------------------------ published points

bool FrmMapDisp::ReadPublishedPointK01(const std::string& name, double number, int& row) {
    return readPublishedPoint(0, name, number, row);
}
bool FrmMapDisp::ReadPublishedPointK02(const std::string& name, double number, int& row) {
    return readPublishedPoint(1, name, number, row);
}
bool FrmMapDisp::ReadPublishedPointK03(const std::string& name, double number, int& row) {
    return readPublishedPoint(2, name, number, row);
}
bool FrmMapDisp::ReadPublishedPointK04(const std::string& name, double number, int& row) {
    return readPublishedPoint(3, name, number, row);
}

// The row is both input and output: 0 is replaced by the next free row, and another value is used
// as given. The grid grows only when the point is found, so a caller can compare the row count
// with the row to learn whether it was.
bool FrmMapDisp::readPublishedPoint(int kind, const std::string& name, double number, int& row) {
    const PublishedKind& k = kPublishedKinds[kind];
    const std::string path = valuationFolder() + "/" + k.database;
    core::openFile().CurrentMdbPath = path;
    // A missing file counts as "not found" and returns true, with the row unchanged.
    if (!QvGlobal::FileExists(path)) return true;
    dao::Database db;
    try {
        if (!KELMAR::OpenDatabase(db, path)) return false;
        if (row == 0) row = SpdList.MaxRows() + 1;
        auto head = db.openTable("主テーブル", "IDX1");
        head.Seek("=", {name, number});
        if (head.NoMatch()) {
            KELMAR::CloseDatabase(db);
            return true;
        }
        // Placed after the lookup on purpose: a row made earlier would stay behind empty for a
        // point that does not exist.
        SpdList.setMaxRows(row);
        CardValues v(db, name, number, k.form);
        const int r = row;
        auto put = [&](int col, const std::string& t) { SetGridText(SpdList, r, col, t); };
        auto fieldNumber = [&](const char* f) {
            const dao::Variant x = head[f].value();
            return x.isNull() ? 0.0 : dao::vbVal(x.toText());
        };
        put(1, "0");
        const int division = text::wholeNumber<int>(fieldNumber("土地区分")).value_or(0);
        // The first two kinds accept either card name as their own caller, while the others accept
        // just their own form name.
        const std::string own = kind <= 1 ? "SO_K01_1|SO_K02_1" : k.form;
        // Report pages get both the layer name and the short mark, taken from the division on the
        // card. A division other than 1 or 2 leaves these cells unwritten.
        if (callerName_ == "SO_03" || callerName_ == "SO_17" || callerName_ == "SO_34" || callerName_ == "SO_07" ||
            callerName_ == "SO_21" || callerName_ == "SO_37") {
            if (division == 1 || division == 2) {
                put(2, division == 1 ? "公示地" : "基準地");
                put(3, division == 1 ? "公" : "基");
            }
        } else if (callerName_ == "KAN_JireiIchiran") {
            // The case list gets the layer name but no mark in column 3.
            if (division == 1 || division == 2) put(2, division == 1 ? "公示地" : "基準地");
        } else if (own.find(callerName_) != std::string::npos && !callerName_.empty()) {
            // For the point's own card the form's flag decides between the two names, not the
            // division stored with the card.
            put(2, flag_ == 1 ? "公示地" : "基準地");
        }
        // Here 71 and 72 hold the key of the card and 5 to 7 the case name and numbers, the other
        // way round from transaction cases. This is why SaveRowLatLon reads the key of a published
        // point from 71 and 72.
        put(71, name);
        put(72, BlankIfZero(numberText(number)));
        put(5, head["事例名"].value().toText());
        put(6, head["事例番号"].value().toText());
        put(7, head["事例番号2"].value().toText());
        if (auto t = v.text(47)) put(39, trimRight(*t));
        if (auto t = v.text(k.location)) put(11, trimRight(*t));
        if (auto t = v.text(k.residence)) put(12, trimRight(*t));
        for (const auto& [item, col, dms] : {std::tuple{k.lat, 26, 24}, std::tuple{k.lon, 27, 25}})
            if (auto x = v.number(item)) {
                put(col, numberText(*x));
                put(dms, MduMap::DegreesToDmsText(numberText(*x)));
            }
        // Joins era, year and month as they are stored: "令和", 5 and 3 give "令和5年3月". A missing
        // year or month is left out together with its suffix.
        std::string date = v.text(k.era).value_or("");
        if (auto y = v.number(k.year)) date += numberText(*y) + "年";
        if (auto m = v.number(k.month)) date += numberText(*m) + "月";
        put(14, date);
        put(15, fStringCurrencyFormat(numberText(fieldNumber("公示価格")), "円／㎡"));
        put(18, fStringNumberFormat(numberText(fieldNumber("時点修正")), "0.0"));
        put(20, fStringNumberFormat(numberText(fieldNumber("個別補正")), "0.0"));
        if (auto t = v.text(16)) put(40, trimRight(*t));
        if (auto t = v.text(15)) put(41, trimRight(*t));
        put(42, stationText(v.text(22), v.text(23)));
        if (auto d = v.number(17); d && *d != 0) put(43, numberText(*d) + v.text(24).value_or(""));
        if (auto a = v.number(k.area)) put(44, PRINT_V7::FormatPattern(*a, "0.00㎡"));
        // Prefecture name and code both come from the settings; the card supplies only the city
        // code.
        put(9, KELMAR::ReadKelmarIni("KenName", ""));
        const double pref = QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni("KenCode", ""));
        const double city = v.number(k.city).value_or(0);
        put(10, MduMap::GetCityPrintName(pref, city));
        if (city != 0) put(4, numberText(city));
        KELMAR::CloseDatabase(db);
        return true;
    } catch (const std::exception& e) {
        KELMAR::CloseDatabase(db);
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// ------------------------------------------------------------------ write-back

void FrmMapDisp::holdDatabases(bool on) {
    if (on) {
        passDatabases_ = std::make_unique<OpenDatabases>();
        return;
    }
    if (!passDatabases_) return;
    // What the pass found is kept: its writes are committed together when it ends.
    for (auto& [path, db] : passDatabases_->byPath) {
        // Each database has its own try block, so a failed commit is reported with its path and
        // the remaining ones are still committed and closed.
        try {
            db.commitTrans();
        } catch (const std::exception& e) {
            QvGlobal::ShowFatalError(5, "位置を保存できませんでした。" + path + " " + e.what());
        }
        KELMAR::CloseDatabase(db);
    }
    // With the set gone, writeDatabase goes back to opening one database for each save.
    passDatabases_.reset();
}

// Returns an open database for writing, or null when it can't be opened. During a run the database
// belongs to passDatabases_ and the caller must not close it; otherwise the caller closes it after
// its write.
dao::Database* FrmMapDisp::writeDatabase(const std::string& path) {
    // Static so that the returned pointer stays valid after this function ends. The next call
    // outside a run closes and reuses it, so a pointer from an earlier call must not be kept.
    static thread_local dao::Database single;
    if (passDatabases_) {
        auto it = passDatabases_->byPath.find(path);
        if (it != passDatabases_->byPath.end()) return &it->second;
        dao::Database db;
        if (!KELMAR::OpenDatabase(db, path)) return nullptr;
        // The transaction starts when a database is first used in the run and is committed in
        // holdDatabases. Later rows for the same path take the branch above and join it.
        db.beginTrans();
        return &passDatabases_->byPath.emplace(path, std::move(db)).first->second;
    }
    KELMAR::CloseDatabase(single);
    if (!KELMAR::OpenDatabase(single, path)) return nullptr;
    return &single;
}

// Writes the position in columns 26 and 27 back to the card the row was read from. A row below 1
// means the active row, and a row outside the grid is ignored.
void FrmMapDisp::SaveRowLatLon(int row) {
    const int r = row < 1 ? SpdList.ActiveRow() : row;
    if (r < 1 || r > SpdList.MaxRows()) return;
    // Document lists are tried first; when that call reports the row as handled, the card targets
    // below are not considered.
    if (saveDocumentRow(r)) return;
    const std::string& n = callerName_;
    const std::string lat = GetGridText(SpdList, r, 26), lon = GetGridText(SpdList, r, 27);
    struct Target {
        const char* caller;
        const char* database;
        const char* form;
        int lat, lon;
        bool published;
    };
    // The item numbers for latitude and longitude repeat those in kTransactionKinds and
    // kPublishedKinds. They must stay equal, or a saved position would not be read back.
    static const Target kTargets[] = {
        {"SO_T01_1", "SO_T01.MDB", "SO_T01_1", 62, 63, false}, {"SO_T02_1", "SO_T02.MDB", "SO_T02_1", 69, 70, false},
        {"SO_T03_1", "SO_T03.MDB", "SO_T03_1", 58, 59, false}, {"SO_K01_1", "SO_K01.MDB", "SO_K01_1", 41, 42, true},
        {"SO_K02_1", "SO_K02.MDB", "SO_K02_1", 36, 37, true},  {"SO_K03_1", "SO_K03.MDB", "SO_K03_1", 36, 37, true},
        {"SO_K04_1", "SO_K04.MDB", "SO_K04_1", 37, 38, true}};
    // A zero in either coordinate means there is no full position, and nothing is written, so the
    // values already stored remain.
    const bool bothSet = dao::vbVal(lat) != 0 && dao::vbVal(lon) != 0;
    for (const Target& t : kTargets) {
        if (n != t.caller) continue;
        if (!bothSet) return;
        const std::string path = valuationFolder() + "/" + t.database;
        if (!QvGlobal::FileExists(path)) return;
        // The key columns differ by reader: published points keep their key in 71 and 72,
        // transaction cases in 5 and 6.
        const std::string name = GetGridText(SpdList, r, t.published ? 71 : 5);
        const double number = dao::vbVal(GetGridText(SpdList, r, t.published ? 72 : 6));
        dao::Database* open = writeDatabase(path);
        if (!open) return;
        dao::Database& db = *open;
        // Both coordinates or neither.
        store::Transaction both(db);
        auto rs = db.openTable("実数テーブル", "IDX1");
        for (const auto& [control, value] : {std::pair{t.lat, lat}, std::pair{t.lon, lon}}) {
            rs.Seek("=", {name, number, std::string(t.form), static_cast<double>(control)});
            // A card that never had a position has no row for the item yet, so one is added with
            // its full key. An existing row is edited, which keeps one row for each item.
            if (rs.NoMatch()) {
                rs.AddNew();
                rs["管理名"] = name;
                rs["管理番号"] = number;
                rs["フォーム名"] = std::string(t.form);
                rs["コントロール番号"] = static_cast<double>(control);
            } else {
                rs.Edit();
            }
            rs["値"] = dao::vbVal(value);
            rs.Update();
        }
        // The recordset is closed before the commit and before the database itself may be closed.
        rs.Close();
        both.commit();
        // Closed here only outside a run; during a run the next row is likely to need it, and
        // holdDatabases closes it at the end.
        if (!passDatabases_) KELMAR::CloseDatabase(db);
        return;
    }
    // Rental cases have a different key, with a page number instead of a form name, so they are
    // not in the target table.
    if (n == "Qv_SO_S05") {
        if (!bothSet) return;
        const std::string path = Sou_jirei::GetSoFilePath("S05.MDB");
        if (!QvGlobal::FileExists(path)) return;
        const std::string name = GetGridText(SpdList, r, 5);
        const double number = dao::vbVal(GetGridText(SpdList, r, 6));
        dao::Database* open = writeDatabase(path);
        if (!open) return;
        dao::Database& db = *open;
        store::Transaction both(db);
        auto rs = db.openTable("賃貸事例２", "IDX1");
        // The same page 1 values, 31 and 32, from which ReadRentalCase takes the position.
        for (const auto& [v, value] : {std::pair{31.0, lat}, std::pair{32.0, lon}}) {
            rs.Seek("=", {name, number, 1.0, v});
            // A missing value row is added with the four key fields that the Seek above uses, in
            // the same order.
            if (rs.NoMatch()) {
                rs.AddNew();
                rs["管理１"] = name;
                rs["管理２"] = number;
                rs["頁番号"] = 1.0;
                rs["値番号"] = v;
            } else {
                rs.Edit();
            }
            rs["値"] = dao::vbVal(value);
            rs.Update();
        }
        rs.Close();
        both.commit();
        if (!passDatabases_) KELMAR::CloseDatabase(db);
    }
}

}  // namespace maps::ui
