// FrmMapCapture: the point list (the case of the drawing window or the nearest search's point), its
// geocoding, the position written back into a transaction case, the layer file and the pane.
#include <cstdio>
#include <optional>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_address.h"
#include "core/db/kelmar_db.h"
#include "maps/address.h"
#include "maps/coordinates.h"
#include "maps/geocode.h"
#include "maps/kml_layer.h"
#include "maps/map_page.h"
#include "maps/ui/FrmMapCapture.h"
#include "masters/lookups.h"
#include "platform/dao/val.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

// Fore colour for list rows that stay without a position. Its three colour bytes are equal, so it
// is the same grey whichever end red is stored at.
constexpr long kCaptureGreyText = 0x808080;

// Where a transaction database keeps the case's texts and numbers (card value records).
struct CaptureCaseSource {
    // captureSourceOf upper-cases the name it looks for before comparing, so this entry has to be
    // written in upper case to be found.
    const char* database;
    const char* form;
    int location, lot, display;      // 文字テーブル: location and lot joined, 住居表示
    int lat, lon, prefecture, city;  // 実数テーブル
};
// The form name and a control number together pick one value record. For SO_T01.MDB the latitude
// is the record of fnm3_ with フォーム名 SO_T01_1 and コントロール番号 62, and the location text is number 59
// of fnm2_. LoadCaseRow reads through these numbers and WritePositionToCase writes through the
// same ones, so one change here moves both.
const CaptureCaseSource kCaptureSources[] = {{"SO_T01.MDB", "SO_T01_1", 59, 94, 96, 62, 63, 64, 65},
                                             {"SO_T02.MDB", "SO_T02_1", 37, 102, 104, 69, 70, 71, 72},
                                             {"SO_T03.MDB", "SO_T03_1", 63, 97, 99, 58, 59, 60, 61}};

using CaseSourceRef = const CaptureCaseSource*;
// Also serves as the test for the table layout: nullptr means a flat rental or development
// database, which has other key columns and no position records to write. The pointer leads into
// the constant table, so it stays valid after the call.
const CaptureCaseSource* captureSourceOf(const std::string& fid) {
    std::string f = fid;
    // Only the bytes a to z are shifted, so "so_t01.mdb" finds SO_T01.MDB and digits, dots and
    // other bytes stay as they are.
    for (auto& c : f) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    for (const CaptureCaseSource& s : kCaptureSources)
        if (f == s.database) return &s;
    return nullptr;
}

std::string captureNoBlanks(const std::string& s) {
    std::string out = s;
    // The full-width space takes several bytes, hence the erase by b.size(). The search goes on
    // from the same place, because the text behind the erased blank has moved up to it; two blanks
    // in a row are both removed.
    for (const std::string& b : {std::string(" "), std::string("\u3000")})
        for (auto p = out.find(b); p != std::string::npos; p = out.find(b, p)) out.erase(p, b.size());
    return out;
}

// Trims spaces and tabs at the right end only; leading blanks and full-width spaces stay.
std::string captureTrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Writes up to 15 significant digits without trailing zeros: 12.0 gives "12" and 35.681236 gives
// "35.681236". Case numbers and coordinates therefore read back through vbVal without a stray
// ".0".
std::string captureNumberText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// The case key of a database's tables: 管理名 and 管理番号 of the transaction cases, 管理１ and 管理２
// of the flat (rental, development) ones.
struct CaptureKey {
    const char* name;
    const char* number;
};
CaptureKey captureKeyOf(bool transaction) {
    return transaction ? CaptureKey{"管理名", "管理番号"} : CaptureKey{"管理１", "管理２"};
}

// The value of a card value record; nothing when there is none.
std::optional<dao::Variant> captureValue(dao::Database& db, const std::string& table, CaptureKey key,
                                         const std::string& key3name, const std::string& key4name,
                                         const std::string& name, double number, const dao::Variant& k3, double k4) {
    // Table and column names cannot be bound as parameters, so they are built into the text, while
    // the four key values are bound and need no quoting. k3 is a variant because the third key is
    // a form name in transaction databases and a page number in the flat ones.
    auto rs = db.openRecordset("SELECT 値 FROM [" + table + "] WHERE [" + key.name + "] = ? AND [" + key.number +
                                   "] = ? AND [" + key3name + "] = ? AND [" + key4name + "] = ?",
                               {name, number, k3, k4});
    // No record and a record holding null are different answers here: nullopt against a null
    // variant. The lambdas in LoadCaseRow turn both into an empty text or 0.
    if (rs.Eof()) return std::nullopt;
    return rs[0].value();
}

// The pane of a capture row: what its list row carries.
struct CapturePaneRow {
    const char* label;
    // 0 means that no list column carries the item: ShowRowProperties shows an empty text for it
    // and fCreateXml leaves it out of the layer file.
    int column;  // -1: the point's label
    // True gives the row a check box whose state is kept in the settings file; false makes column
    // 1 plain text.
    bool check;
};
// The position in this table, counted from 1 and written with three digits, is the item's key in
// the settings file and in the layer file: 所在及び地番 is "004". Inserting or reordering rows would
// attach saved check marks to other items. fCreateXml also relies on index 1 being the label row.
const CapturePaneRow kCapturePane[] = {{"区分", 2, false},        {"番号", -1, false},   {"用途地域", 0, true},
                                       {"所在及び地番", 11, true}, {"住居表示", 12, true}, {"緯度", 26, false},
                                       {"経度", 27, false}};

}  // namespace

// The caller's name chooses the loader: KAN_MAP loads its case in each kind of window, the nearest
// search only in the base window. Another caller gets an empty list and still true; false comes
// only from a loader that failed.
bool FrmMapCapture::LoadPointList() {
    SpdList.setMaxRows(0);
    bool ok = true;
    if (callerName_ == "KAN_MAP") {
        // Neither loader fills column 3, so it is hidden.
        SpdList.setColHiddenAt(3, true);
        ok = LoadCaseRow(kanri1_, captureNumberText(kanri2_));
    } else if (kind_ == Kind::Base && callerName_ == "frmPointMap1") {
        SpdList.setColHiddenAt(3, true);
        ok = LoadNearestRow();
    }
    if (!ok) return false;
    Jirei_SelectMark();
    return true;
}

// Fills at most one row. A missing file name, file or case leaves the list empty and counts as
// success; false means that the database could not be opened or that reading it threw.
bool FrmMapCapture::LoadCaseRow(const std::string& kanri1, const std::string& kanri2) {
    SpdList.setMaxRows(0);
    const std::string path = QvGlobal::AddPathSeparator(valuationFolder()) + fid_;
    if (fid_.empty() || !QvGlobal::FileExists(path)) return true;
    const double number = dao::vbVal(kanri2);
    dao::Database db;
    try {
        if (!KELMAR::OpenDatabase(db, path)) return false;
        const CaseSourceRef source = captureSourceOf(fid_);
        // The database decides the key columns: 管理名 and 管理番号 where captureSourceOf knows it, 管理１
        // and 管理２ otherwise.
        const CaptureKey key = captureKeyOf(source != nullptr);
        auto head = db.openRecordset("SELECT * FROM [" + fnm1_ + "] WHERE [" + key.name + "] = ? AND [" + key.number + "] = ?",
                                     {kanri1, number});
        if (head.Eof()) {
            KELMAR::CloseDatabase(db);
            return true;
        }
        SpdList.setMaxRows(1);
        auto put = [&](int col, const std::string& t) { SetGridText(SpdList, 1, col, t); };
        // A column that the main table lacks reads as empty, just like a null. This lets one piece
        // of code ask both table layouts for their fields.
        auto field = [&](const char* n) {
            if (head.fieldIndex(n) < 0) return std::string();
            const dao::Variant v = head[n].value();
            return v.isNull() ? std::string() : v.toText();
        };
        // The row starts unchecked; fCreateXml sets "1" once the row goes into the layer as a
        // marker.
        put(1, "0");
        put(2, "取引事例");
        // Columns 5 and 6 are more than display: WritePositionToCase takes the case key back from
        // them, and they form the marker's label. A number 0 is shown blank and reads back as 0.
        put(5, kanri1);
        put(6, BlankIfZero(kanri2));
        put(64, captureTrimRight(field("事例番号")));
        double prefecture = 0, city = 0;
        if (const CaptureCaseSource* s = source) {
            auto text = [&](int control) {
                auto v = captureValue(db, fnm2_, key, "フォーム名", "コントロール番号", kanri1, number, std::string(s->form), control);
                return v && !v->isNull() ? v->toText() : std::string();
            };
            auto num = [&](int control) {
                auto v = captureValue(db, fnm3_, key, "フォーム名", "コントロール番号", kanri1, number, std::string(s->form), control);
                return v && !v->isNull() ? dao::vbVal(v->toText()) : 0.0;
            };
            // Location and lot are two records but one address: "本町 " and "12-3" become "本町12-3".
            put(11, captureNoBlanks(text(s->location) + text(s->lot)));
            put(12, captureNoBlanks(text(s->display)));
            const double lat = num(s->lat), lon = num(s->lon);
            // A zero coordinate stays blank. fAddressToLatLon looks up rows whose columns 26 and
            // 27 both read as 0, so this is what sends a case without position to the geocoder.
            if (lat != 0) put(26, captureNumberText(lat));
            if (lon != 0) put(27, captureNumberText(lon));
            prefecture = num(s->prefecture);
            city = num(s->city);
        } else {
            // Rental and development cases keep no position: each opening finds it from the address.
            put(11, captureNoBlanks(field("所在地番")));
            put(12, captureNoBlanks(field("住居表示")));
            // In the flat layout the codes lie on page 1 of fnm2_, value 2 for the prefecture and
            // value 3 for the city.
            auto code = [&](double v) {
                auto x = captureValue(db, fnm2_, key, "頁番号", "値番号", kanri1, number, 1.0, v);
                return x && !x->isNull() ? dao::vbVal(x->toText()) : 0.0;
            };
            prefecture = code(2);
            city = code(3);
        }
        KELMAR::CloseDatabase(db);
        // Names come from the codes, not from the case's own text. They stand in columns 9 and 10,
        // from which fAddressToLatLon builds the front of its address.
        put(9, KELMAR::GetPrefectureName(prefecture));
        put(10, KELMAR::GetMunicipalityField(prefecture, city, "印刷内容"));
        put(4, city == 0 ? std::string() : captureNumberText(city));
        return true;
    } catch (const std::exception& e) {
        // Reached for errors after a successful open as well, so the database is closed before the
        // message is shown.
        KELMAR::CloseDatabase(db);
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Builds the single row from searchPoint instead of a database. Columns 5 to 7 stay unfilled, and
// the text 最寄検索 in column 2 keeps WritePositionToCase from storing anything for it. A position
// handed over by the search is used as it is, without a lookup.
bool FrmMapCapture::LoadNearestRow() {
    try {
        SpdList.setMaxRows(1);
        auto put = [&](int col, const std::string& t) { SetGridText(SpdList, 1, col, t); };
        put(1, "0");
        put(2, "最寄検索");
        put(11, searchPoint.address);
        if (searchPoint.latitude != 0) put(26, captureNumberText(searchPoint.latitude));
        if (searchPoint.longitude != 0) put(27, captureNumberText(searchPoint.longitude));
        put(9, KELMAR::GetPrefectureName(searchPoint.prefectureCode));
        put(4, searchPoint.cityCode == 0 ? std::string() : captureNumberText(searchPoint.cityCode));
        put(10, KELMAR::GetMunicipalityField(searchPoint.prefectureCode, searchPoint.cityCode, "印刷内容"));
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Gives the visible rows a position and leaves the last one handled in pu_lat and pu_lon for the
// caller. Both returns restore the grid's redraw state. False means the geocoder was stopped; rows
// finished before that keep their results.
bool FrmMapCapture::fAddressToLatLon() {
    const bool redraw = SpdList.ReDraw();
    SpdList.setReDraw(false);
    auto zero = [this](int r, int c) { return dao::vbVal(GetGridText(SpdList, r, c)) == 0; };
    for (int r = 1; r <= SpdList.MaxRows(); ++r) {
        if (SpdList.rowHidden(r)) continue;
        SpdList.setActiveCell(1, r);
        const std::string P = GetGridText(SpdList, r, 9), C = GetGridText(SpdList, r, 10);
        const std::string D = GetGridText(SpdList, r, 12), location = GetGridText(SpdList, r, 11);
        const std::string L = KELMAR::FirstLotOnly(location);
        // a is the address by 住居表示 and b the one by location with the lot text reduced by
        // FirstLotOnly. Each is empty when its own part is missing, so a bare prefecture and city
        // never pass for a full address in them.
        const std::string a = D.empty() ? std::string() : P + C + D;
        const std::string b = location.empty() ? std::string() : P + C + L;
        const std::string first = !a.empty() ? a : !b.empty() ? b : P + C;
        // Set before the test below, so a row with a stored position hands it to the caller
        // although no lookup is made.
        pu_lat = dao::vbVal(GetGridText(SpdList, r, 26));
        pu_lon = dao::vbVal(GetGridText(SpdList, r, 27));
        // One non-zero coordinate is enough to leave the row alone; a lookup needs both at 0 and
        // some address text.
        if (first.empty() || !zero(r, 26) || !zero(r, 27)) continue;
        std::string query = MduMap::BuildGeocodeAddress(P, C, D, location);
        for (int attempt = 0; attempt < 2; ++attempt) {
            const MduMap::GeocodeResult g = geocoder().lookupRow(query);
            if (g.outcome == MduMap::GeocodeOutcome::Stopped) {
                SpdList.setReDraw(redraw);
                return false;
            }
            if (g.outcome == MduMap::GeocodeOutcome::Found && !g.latitude.empty() && !g.longitude.empty()) {
                const std::string la = MduMap::PositionText(g.latitude);
                const std::string lo = MduMap::PositionText(g.longitude);
                // A result of 0 from either check is stored as "0" in place of the service's text.
                // The row then counts as having no position and is greyed below.
                const double lat = MduMap::LatitudeInJapan(dao::vbVal(la)), lon = MduMap::LongitudeInJapan(dao::vbVal(lo));
                pu_lat = lat;
                pu_lon = lon;
                SetGridText(SpdList, r, 24, MduMap::DegreesToDmsText(lat == 0 ? "0" : la));
                SetGridText(SpdList, r, 25, MduMap::DegreesToDmsText(lon == 0 ? "0" : lo));
                SetGridText(SpdList, r, 26, lat == 0 ? "0" : la);
                SetGridText(SpdList, r, 27, lon == 0 ? "0" : lo);
                // Must follow the four cell writes, because the stored values are read from
                // columns 26 and 27.
                WritePositionToCase(r);
                break;
            }
            // Only an address the service does not know tries the second address and then reads NOT
            // DATA; a refusal or a rate limit that outlasted the row's tries stores nothing.
            const bool unknown = g.status == "ZERO_RESULTS";
            if (unknown && attempt == 0) {
                query = b;
                continue;
            }
            // Reached with ZERO_RESULTS on the second try, after b was asked as well.
            if (unknown) {
                SetGridText(SpdList, r, 24, "NOT DATA");
                SetListCellForeColor(SpdList, r, -1, kCaptureGreyText);
            }
            break;
        }
        // Catches each way of ending without a position, including a coordinate stored as "0": the
        // row is unchecked and grey.
        if (zero(r, 26) || zero(r, 27)) {
            SetGridText(SpdList, r, 1, "0");
            SetListCellForeColor(SpdList, r, -1, kCaptureGreyText);
        }
    }
    if (SpdList.MaxRows() > 0) SpdList.setSelection(0, 0, 0, 0);
    SpdList.setReDraw(redraw);
    return true;
}

// Reads the key and the position from the list row, not from members, so the cells must be up to
// date before the call. It does nothing for flat databases, for rows of another layer or when the
// file is missing.
void FrmMapCapture::WritePositionToCase(int row) {
    // With an empty list this gives 1, which the next line rejects because MaxRows is 0.
    const int r = row < 1 ? (SpdList.ActiveRow() < 1 ? 1 : SpdList.ActiveRow()) : row;
    if (r < 1 || r > SpdList.MaxRows()) return;
    const CaptureCaseSource* s = captureSourceOf(fid_);
    if (!s || GetGridText(SpdList, r, 2) != "取引事例") return;
    const std::string path = QvGlobal::AddPathSeparator(valuationFolder()) + fid_;
    if (!QvGlobal::FileExists(path)) return;
    const std::string name = GetGridText(SpdList, r, 5);
    const double number = dao::vbVal(GetGridText(SpdList, r, 6));
    const double lat = dao::vbVal(GetGridText(SpdList, r, 26)), lon = dao::vbVal(GetGridText(SpdList, r, 27));
    dao::Database db;
    try {
        if (!KELMAR::OpenDatabase(db, path)) return;
        // Only the records the card holds take the position: a case whose card never stored a
        // latitude or longitude keeps none (the position reaches the caller all the same).
        store::Transaction both(db);
        auto rs = db.openTable(fnm3_, "IDX1");
        for (const auto& [control, value] : {std::pair{s->lat, lat}, std::pair{s->lon, lon}}) {
            // The key values go in the order name, number, form, control number. The control
            // number is passed as a double, like the case number.
            rs.Seek("=", {name, number, std::string(s->form), static_cast<double>(control)});
            if (rs.NoMatch()) continue;
            rs.Edit();
            rs["値"] = value;
            rs.Update();
        }
        rs.Close();
        // Latitude and longitude are committed together, so an exception while writing the second
        // does not commit the first alone.
        both.commit();
    } catch (const std::exception& e) {
        // The transaction object belongs to the try block and is already destroyed here, before
        // its database is closed.
        KELMAR::CloseDatabase(db);
        QvGlobal::ShowFatalError(5, std::string("位置を保存できませんでした。") + e.what());
        return;
    }
    KELMAR::CloseDatabase(db);
}

// Writes the layer file for one layer and returns its page address in scriptFile. An empty
// scriptFile with true means that the list has no row of that layer. Rows that are hidden or lack
// a coordinate get no placemark.
bool FrmMapCapture::fCreateXml(const std::string& layer, const std::string& icon, std::string& scriptFile) {
    scriptFile.clear();
    try {
        bool any = false;
        for (int r = 1; r <= SpdList.MaxRows() && !any; ++r) any = GetGridText(SpdList, r, 2) == layer;
        if (!any) return true;
        MduMap::KmlLayer kml{layer, {{"SYM01_Symbol", icon}}, {}};
        for (int r = 1; r <= SpdList.MaxRows(); ++r) {
            if (SpdList.rowHidden(r) || GetGridText(SpdList, r, 2) != layer) continue;
            const std::string lat = GetGridText(SpdList, r, 26), lon = GetGridText(SpdList, r, 27);
            if (dao::vbVal(lat) == 0 || dao::vbVal(lon) == 0) continue;
            const std::string label = JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6), GetGridText(SpdList, r, 7));
            MduMap::KmlPlacemark p{label, layer, GetGridText(SpdList, r, 11), {{"Feature", "Feature", label, ""}}, "SYM01_Symbol",
                                   lon, lat};
            // The pane's label items, shown as its check boxes stand.
            for (int i = 0; i < static_cast<int>(std::size(kCapturePane)); ++i) {
                const CapturePaneRow& row = kCapturePane[i];
                // Besides the check box rows only index 1, the label, goes into the file, so 区分,
                // 緯度 and 経度 are left out.
                if (i != 1 && !row.check) continue;
                char key[8];
                // The key counts from 1 as in the pane: index 3 gives "004".
                std::snprintf(key, sizeof key, "%03d", i + 1);
                const std::string value = row.column < 0 ? label : row.column == 0 ? std::string() : GetGridText(SpdList, r, row.column);
                if (value.empty()) continue;
                const bool shown = QvGlobal::LeadingNumber(ReadMapIni(layer, key)) == 1;
                p.items.push_back({key, row.label, value, shown ? "1" : "0"});
            }
            kml.placemarks.push_back(std::move(p));
            SetGridText(SpdList, r, 1, "1");
        }
        const std::string path = GetLayerXmlPath("Xml", name(), layer);
        std::string why;
        if (!MduMap::WriteKmlLayer(path, kml, &why)) {
            QvGlobal::ShowFatalError(5, why);
            return false;
        }
        // Built from the same window name and layer as the path above; the two must change
        // together or the page would ask for another file.
        scriptFile = "./Xml/" + name() + "_" + layer + ".xml";
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

bool FrmMapCapture::ShowRowProperties(int r) {
    // Hidden while it is rebuilt. The early returns below leave it hidden, so old values are never
    // seen beside a new row.
    SpdProp.setVisible(false);
    SpdProp.setMaxRows(0);
    if (SpdList.MaxRows() < 1 || r < 1 || r > SpdList.MaxRows()) return true;
    const std::string layer = GetGridText(SpdList, r, 2);
    // Published points have no pane here: the pane stays empty.
    if (layer != "取引事例" && layer != "最寄検索") return true;
    if (!BuildNearestPane()) return false;
    const std::string label = JoinCaseLabel(GetGridText(SpdList, r, 5), GetGridText(SpdList, r, 6), GetGridText(SpdList, r, 7));
    for (int i = 1; i <= static_cast<int>(std::size(kCapturePane)); ++i) {
        const int c = kCapturePane[i - 1].column;
        // The grid's SetText takes column before row, while GetGridText takes row before column.
        SpdProp.SetText(4, i, c < 0 ? label : c == 0 ? std::string() : GetGridText(SpdList, r, c));
    }
    // The section of the row's layer keeps its label items.
    for (int i = 1; i <= static_cast<int>(std::size(kCapturePane)); ++i) {
        // BuildNearestPane has ticked the boxes from the 最寄検索 section. This pass sets them again,
        // to "0" as well as "1", from the section of the row's own layer.
        if (!kCapturePane[i - 1].check) continue;
        char key[8];
        std::snprintf(key, sizeof key, "%03d", i);
        SpdProp.SetText(1, i, QvGlobal::LeadingNumber(ReadMapIni(layer, key)) == 1 ? "1" : "0");
    }
    SpdProp.setVisible(true);
    FitPropertyPane();
    for (int i = 1; i <= SpdList.MaxRows(); ++i) {
        const std::string li = GetGridText(SpdList, i, 2);
        const std::string idi = JoinCaseLabel(GetGridText(SpdList, i, 5), GetGridText(SpdList, i, 6), GetGridText(SpdList, i, 7));
        // Walks the whole list so that the chosen marker alone is active; the marker chosen before
        // is switched off on the way.
        const bool ok = i == r ? MduMap::ActivateMarker(WebKokudo, li, idi) : MduMap::DeactivateMarker(WebKokudo, li, idi);
        if (!ok) return false;
    }
    return MduMap::LayerRedraw(WebKokudo, layer);
}

// Lays out the pane: check box, hidden key, label, value. The values themselves are filled in by
// ShowRowProperties.
bool FrmMapCapture::BuildNearestPane() {
    try {
        const int n = static_cast<int>(std::size(kCapturePane));
        SpdProp.setMaxRows(n);
        SpdProp.setColWidth(1, 3);
        SpdProp.setColWidth(3, 13);
        SpdProp.setColWidth(4, 60);
        // The hidden column holds the "001" style key that SetLabelItem needs when a box is
        // clicked.
        SpdProp.setColHiddenAt(2, true);
        for (int i = 1; i <= n; ++i) {
            const CapturePaneRow& p = kCapturePane[i - 1];
            char key[8];
            std::snprintf(key, sizeof key, "%03d", i);
            SpdProp.SetText(2, i, key);
            SpdProp.SetText(3, i, p.label);
            SpdProp.setCol(1);
            SpdProp.setRow(i);
            SpdProp.setCellType(p.check ? forms::CellTypeCheckBox : forms::CellTypeStaticText);
            // Locks key, label and value, and leaves column 1 open for the check box.
            for (int c = 2; c <= 4; ++c) {
                SpdProp.setCol(c);
                SpdProp.setLock(true);
            }
            SpdProp.setCol(3);
            SpdProp.setBackColor(0x8000000F);
            SpdProp.setCol(4);
            SpdProp.setBackColor(0xFFFFFF);
            if (p.check && QvGlobal::LeadingNumber(ReadMapIni("最寄検索", key)) == 1) SpdProp.SetText(1, i, "1");
        }
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Only the check boxes in column 1 steer markers; a click elsewhere or outside the rows counts as
// done.
bool FrmMapCapture::ShowHideMarker(int row, int col, bool state) {
    if (col != 1 || row < 1 || row > SpdList.MaxRows()) return true;
    const std::string layer = GetGridText(SpdList, row, 2);
    const std::string id = JoinCaseLabel(GetGridText(SpdList, row, 5), GetGridText(SpdList, row, 6), GetGridText(SpdList, row, 7));
    return MduMap::DisplayFeature(WebKokudo, layer, id, state ? 1 : 0);
}

bool FrmMapCapture::SetLabelItem(int row, int col) {
    if (col != 1 || SpdList.MaxRows() < 1) return true;
    // row is a row of the pane; the layer comes from the active row of the list, or from row 1
    // when none is active.
    const int active = SpdList.ActiveRow() < 1 ? 1 : SpdList.ActiveRow();
    const std::string layer = GetGridText(SpdList, active, 2);
    const std::string key = SpdProp.GetText(2, row);
    const long value = text::wholeNumber<long>(dao::vbVal(SpdProp.GetText(1, row))).value_or(0);
    // Saved before the page is told, so the choice is kept even when the page call fails.
    WriteMapIni(layer, key, std::to_string(value));
    return MduMap::SetLabel(WebKokudo, layer, key, value);
}

void FrmMapCapture::MarkListCase(const std::string&, int) {
    // The capture windows have no case slots to mark.
}

}  // namespace maps::ui
