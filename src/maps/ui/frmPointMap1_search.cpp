// frmPointMap1: one search (own points in the box, the location services' records merged), the
// route distances, the sort, the route pane and the grid's buttons.
#include <cstdio>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/kelmar_text.h"
#include "core/db/kelmar_db.h"
#include "maps/location_services.h"
#include "maps/map_page.h"
#include "maps/point_map.h"
#include "maps/point_register.h"
#include "maps/ui/FrmMapDisp.h"
#include "maps/ui/frmPointMap1.h"
#include "maps/web_addresses.h"
#include "platform/dao/database.h"
#include "platform/dao/val.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/launch.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

constexpr long kNearestWhite = 0xFFFFFF;
constexpr long kNearestCyan = 0xFFFF00;  // RGB(0, 255, 255)

void nearestEraseAll(std::string& s, const std::string& what) {
    if (what.empty()) return;
    for (auto p = s.find(what); p != std::string::npos; p = s.find(what, p)) s.erase(p, what.size());
}

bool nearestStartsWith(const std::string& s, const std::string& head) {
    return !head.empty() && s.compare(0, head.size(), head) == 0;
}

// Clears the window's searching mark however the search ends.
struct NearestSearching {
    bool& flag;
    explicit NearestSearching(bool& f) : flag(f) { flag = true; }
    ~NearestSearching() { flag = false; }
};

}  // namespace

mduPointMap::SearchSettings frmPointMap1::searchSettings() {
    mduPointMap::SearchSettings s;
    s.kind = kind_;
    s.latitude = ImNumber2[0].value();
    s.longitude = ImNumber2[1].value();
    s.prefectureCode = ImNumber1[2].value();
    s.radius = Combo2[0].text();
    s.walk = Option1[0].value();
    s.car = Option1[1].value();
    for (int i = 2; i <= 5; ++i)
        if (Option1[i].value() && Option1[i].enabled()) s.priority = i;
    s.noToll = Check1[0].checked();
    s.straightAhead = Check1[1].checked();
    s.reversed = Check1[4].checked();
    s.facilityFrame = Frame1[2].visible();
    for (int i = 5; i <= 10; ++i) s.facility[i] = Check1[i].checked();
    s.zoom = zoom_;
    return s;
}

// ------------------------------------------------------------------ one search

bool frmPointMap1::ValidateSearch() {
    if (ImNumber1[2].value() == 0 || ImNumber1[3].value() == 0) {
        forms::MsgBox("県または市区町村が指定されていません！", forms::vbExclamation);
        return false;
    }
    if (ImNumber2[0].value() == 0 || ImNumber2[1].value() == 0) {
        forms::MsgBox("緯度経度が指定されていません！", forms::vbExclamation);
        return false;
    }
    if (radiusValue() == 0) {
        forms::MsgBox("半径を選択してください！", forms::vbExclamation);
        return false;
    }
    if (walking() && radiusValue() > 5000) forms::MsgBox("徒歩の場合は半径は5,000以下を入力してください！", forms::vbExclamation);
    return true;
}

bool frmPointMap1::RunSearch() {
    if (searching_) return false;
    ShowInputError();
    if (!ValidateSearch()) return false;
    forms::BusyPointer wait(*this);
    NearestSearching running(searching_);
    try {
        vaSpread1.setMaxRows(0);
        highlighted_ = 0;
        ShowBlankPage("該当なし");
        SearchLocalPoints();
        if (!Check1[2].checked()) {
            if (kind_ == "駅") SearchStationsOnline();
            else if (kind_ == "バス停") SearchBusStopsOnline();
            else SearchFacilitiesOnline();
        }
        ComputeRowDistances(0);
        SortResults();
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

bool frmPointMap1::SearchLocalPoints() {
    const std::string path = GetPointDatabasePath();
    const double lat = ImNumber2[0].value(), lon = ImNumber2[1].value(), radius = radiusValue();
    const double north = mduPointMap::OffsetLatitude(lat, radius), south = mduPointMap::OffsetLatitude(lat, -radius);
    const double east = mduPointMap::OffsetLongitude(lat, lon, radius), west = mduPointMap::OffsetLongitude(lat, lon, -radius);
    const bool sameCity = Check1[3].checked();
    try {
        const auto points = mduPointMap::PointsInBox(path, south, north, west, east, sameCity ? ImNumber1[2].value() : 0,
                                                     sameCity ? ImNumber1[3].value() : 0);
        putLocalPoints(points, true);
        return true;
    } catch (const std::exception& e) {
        vaSpread1.setReDraw(true);
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

void frmPointMap1::putLocalPoints(const std::vector<mduPointMap::LocalPoint>& points, bool normalised) {
    const bool redraw = vaSpread1.ReDraw();
    vaSpread1.setReDraw(false);
    int r = 0;
    for (const auto& p : points) {
        if (++r > vaSpread1.MaxRows()) vaSpread1.setMaxRows(r);
        setNumber(r, kColCode, p.code);
        setCell(r, kColLine, normalised ? mduPointMap::NormalizeRouteName(p.category) : p.category);
        setCell(r, kColName, normalised ? mduPointMap::CutAtStationSuffix(p.name) : p.name);
        setCell(r, kColName2, p.name2);
        setCell(r, kColAddress, p.address);
        setNumber(r, kColLat, p.latitude);
        setNumber(r, kColLon, p.longitude);
        setNumber(r, kColPref, p.prefectureCode);
        setNumber(r, kColCity, p.cityCode);
        setCell(r, kColOwn, "★");
    }
    vaSpread1.setReDraw(redraw);
}

bool frmPointMap1::ListLocalPointsOfCity() {
    try {
        const auto points = mduPointMap::PointsOfCity(GetPointDatabasePath(), ImNumber1[2].value(), ImNumber1[3].value());
        putLocalPoints(points, false);
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

std::string frmPointMap1::BuildSearchQuery(int facilityIndex) {
    std::string message;
    const std::string q = mduPointMap::NearestQuery(searchSettings(), facilityIndex, message);
    if (q.empty() && !message.empty()) forms::MsgBox(message, forms::vbExclamation);
    return q;
}

std::string frmPointMap1::BuildRouteUrl(int row, int mode) {
    const bool forMap = mode == -1;
    auto s = searchSettings();
    if (forMap) s.zoom = GetZoomLevel();
    std::string message;
    const std::string url = mduPointMap::RouteAddress(s, number(row, kColLat), number(row, kColLon), forMap, message);
    if (url.empty() && !message.empty()) forms::MsgBox(message, forms::vbExclamation);
    return url;
}

bool frmPointMap1::searchOnline(int lookup, int facilityIndex, bool station, bool interchange) {
    const std::string q = BuildSearchQuery(facilityIndex);
    if (q.empty()) return false;
    std::vector<mduPointMap::PointRecord> records;
    int count = 0;
    std::string status;
    if (!MduMap::FindPointsOnline(lookup, q, records, count, status) || status != "OK") return false;
    mergeRecords(records, station, interchange);
    return true;
}

void frmPointMap1::SearchStationsOnline() { searchOnline(0, 0, true, false); }

void frmPointMap1::SearchBusStopsOnline() { searchOnline(1, 0, false, false); }

void frmPointMap1::SearchFacilitiesOnline() {
    for (int i = 5; i <= 10; ++i)
        if (Check1[i].checked()) searchOnline(2, i, false, i == 7);
}

void frmPointMap1::appendRow() {
    vaSpread1.setMaxRows(vaSpread1.MaxRows() + 1);
}

void frmPointMap1::mergeRecords(const std::vector<mduPointMap::PointRecord>& records, bool station, bool interchange) {
    const bool redraw = vaSpread1.ReDraw();
    vaSpread1.setReDraw(false);
    for (const auto& rec : records) {
        // A point the services found no road to.
        if (rec.road == 0 && rec.straight != 0) continue;
        const std::string line = station ? mduPointMap::NormalizeRouteName(rec.line) : std::string();
        std::string name = mduPointMap::CutAtStationSuffix(rec.name);
        if (interchange) name = mduPointMap::ShortenInterchangeName(name);
        int r = FindResultRow(line, name, "", 0);
        if (r == 0) {
            appendRow();
            r = vaSpread1.MaxRows();
            setCell(r, kColOwn, "");
        }
        setCell(r, kColLine, line);
        setCell(r, kColName, name);
        setCell(r, kColName2, "");
        std::string address = rec.address;
        double prefecture = 0, city = 0;
        SplitAddressCodes(address, prefecture, city);
        // An own point of the same name keeps what it has; the record fills what it lacks.
        if (cell(r, kColAddress).empty()) setCell(r, kColAddress, address);
        if (number(r, kColStraight) == 0) setNumber(r, kColStraight, rec.straight);
        if (number(r, kColRoad) == 0) setNumber(r, kColRoad, rec.road);
        if (number(r, kColLat) == 0) setNumber(r, kColLat, rec.latitude);
        if (number(r, kColLon) == 0) setNumber(r, kColLon, rec.longitude);
        if (number(r, kColPref) == 0) setNumber(r, kColPref, prefecture);
        if (number(r, kColCity) == 0) setNumber(r, kColCity, city);
    }
    vaSpread1.setReDraw(redraw);
}

void frmPointMap1::SplitAddressCodes(std::string& address, double& prefectureCode, double& cityCode) {
    prefectureCode = ImNumber1[2].value();
    cityCode = ImNumber1[3].value();
    if (address.empty()) return;
    const std::string folder = QvGlobal::AddPathSeparator(core::folders().CaseMasterFolder);
    const std::string prefectures = folder + "MST_002.MDB";
    if (!QvGlobal::FileExists(prefectures)) return;
    dao::Database db;
    try {
        if (!KELMAR::OpenDatabase(db, prefectures)) return;
        for (auto rs = db.openRecordset("SELECT コード, 内容 FROM マスタ WHERE 内容 <> '' ORDER BY コード"); !rs.Eof(); rs.MoveNext()) {
            const std::string name = KELMAR::NullToTrimmedText(rs[1].value());
            if (!nearestStartsWith(address, name)) continue;
            prefectureCode = dao::vbVal(rs[0].value().toText());
            nearestEraseAll(address, name);
            break;
        }
        KELMAR::CloseDatabase(db);
        if (prefectureCode == 0) return;
        char file[32];
        std::snprintf(file, sizeof file, "MST_003_%02d.MDB", text::wholeNumber<int>(prefectureCode).value_or(0));
        if (!QvGlobal::FileExists(folder + file)) return;
        if (!KELMAR::OpenDatabase(db, folder + file)) return;
        for (auto rs = db.openRecordset("SELECT コード, 印刷内容, 内容 FROM マスタ WHERE 印刷内容 <> '' ORDER BY コード DESC");
             !rs.Eof(); rs.MoveNext()) {
            const std::string print = KELMAR::NullToTrimmedText(rs[1].value());
            const std::string plain = KELMAR::NullToTrimmedText(rs[2].value());
            const std::string matched = nearestStartsWith(address, print) ? print : nearestStartsWith(address, plain) ? plain : "";
            if (matched.empty()) continue;
            cityCode = dao::vbVal(rs[0].value().toText());
            nearestEraseAll(address, matched);
            break;
        }
    } catch (const std::exception&) {
        // A master of another layout names no area: the search's codes stay.
    }
    KELMAR::CloseDatabase(db);
}

void frmPointMap1::ComputeRowDistances(int row) {
    const bool redraw = vaSpread1.ReDraw();
    vaSpread1.setReDraw(false);
    const int first = row > 0 ? row : 1, last = row > 0 ? row : vaSpread1.MaxRows();
    const bool reversed = Check1[4].checked();
    try {
        for (int r = first; r <= last && r <= vaSpread1.MaxRows(); ++r) {
            if (number(r, kColLat) == 0 || number(r, kColLon) == 0) continue;
            if (cell(r, kColOwn) != "★" && !reversed) continue;
            const std::string url = BuildRouteUrl(r, 0);
            if (url.empty()) continue;
            double straight = 0, road = 0;
            std::string status;
            MduMap::RouteDistance(url, straight, road, status);
            if (status != "OK") continue;  // the row keeps what it had
            setNumber(r, kColStraight, KELMAR::RoundDistance(straight));
            setNumber(r, kColRoad, KELMAR::RoundDistance(road));
        }
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
    }
    vaSpread1.setReDraw(redraw);
}

void frmPointMap1::SortResults() {
    const std::string order = Combo1[0].text();
    if (order.empty()) return;
    int col = 0;
    for (int c = 2; c <= vaSpread1.MaxCols() && col == 0; ++c)
        if (vaSpread1.GetText(c, 0) == order) col = c;
    if (col == 0) return;
    if (vaSpread1.MaxRows() > 1) {
        if (col == kColName && !vaSpread1.colHidden(kColLine))
            vaSpread1.sortRowsByCellType(1, vaSpread1.MaxRows(), {kColName, kColLine, kColName2});
        else
            vaSpread1.sortRowsByCellType(1, vaSpread1.MaxRows(), {col});
    }
    if (vaSpread1.MaxRows() > 0) {
        HighlightRow(0, 1);
        vaSpread1.setActiveCell(kColName, 1);
        ShowRouteForRow(1);
    }
}

void frmPointMap1::HighlightRow(int oldRow, int newRow) {
    auto paint = [this](int r, long color) {
        vaSpread1.setCol(-1);
        vaSpread1.setRow(r);
        vaSpread1.setBackColor(color);
    };
    if (oldRow < 1)
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) paint(r, kNearestWhite);
    else if (oldRow <= vaSpread1.MaxRows())
        paint(oldRow, kNearestWhite);
    if (newRow >= 1 && newRow <= vaSpread1.MaxRows()) paint(newRow, kNearestCyan);
    highlighted_ = newRow;
}

void frmPointMap1::onRowChange(int newRow) {
    if (newRow < 1 || newRow > vaSpread1.MaxRows()) return;
    HighlightRow(highlighted_, newRow);
    ShowRouteForRow(newRow);
}

// ------------------------------------------------------------------ the route pane

void frmPointMap1::ShowRouteForRow(int row) {
    markerLat_ = number(row, kColLat);
    markerLon_ = number(row, kColLon);
    if (markerLat_ == 0) {
        markerLat_ = ImNumber2[0].value();
        markerLon_ = ImNumber2[1].value();
    }
    if (markerLat_ == 0) {
        ShowBlankPage("該当位置は検索できませんでした。");
        return;
    }
    view_ = {};
    view_.route = true;
    view_.lat1 = ImNumber2[0].value();
    view_.lon1 = ImNumber2[1].value();
    view_.lat2 = markerLat_;
    view_.lon2 = markerLon_;
    view_.start = "対象地";
    view_.goal = cell(row, kColName) + (cell(row, kColName2).empty() ? "" : " " + cell(row, kColName2));
    if (Check1[4].checked()) {
        std::swap(view_.lat1, view_.lat2);
        std::swap(view_.lon1, view_.lon2);
        std::swap(view_.start, view_.goal);
    }
    applyRouteView();
    mapShown_ = true;
}

void frmPointMap1::ShowBlankPage(const std::string& message) {
    view_ = {};
    view_.message = message;
    applyRouteView();
}

void frmPointMap1::applyRouteView() {
    if (!WebKokudo.isLoaded()) return;
    if (view_.route)
        WebKokudo.call("showRoute", {mduPointMap::FixedText(view_.lat1, 7), mduPointMap::FixedText(view_.lon1, 7),
                                     mduPointMap::FixedText(view_.lat2, 7), mduPointMap::FixedText(view_.lon2, 7),
                                     static_cast<std::int64_t>(QvGlobal::LeadingInt(zoom_)), view_.start, view_.goal});
    else
        WebKokudo.call("showMessage", {view_.message});
}

void frmPointMap1::onPageLoaded(const std::string& file) {
    if (file.empty()) return;
    applyRouteView();
}

std::string frmPointMap1::GetZoomLevel() {
    if (mapShown_ && WebKokudo.isLoaded() && MduMap::GetMapScale(WebKokudo)) {
        const std::string z = WebKokudo.takeField("boxZoom");
        if (QvGlobal::LeadingNumber(z) != 0) zoom_ = z;
    }
    return zoom_.empty() ? "12" : zoom_;
}

// ------------------------------------------------------------------ grid buttons

void frmPointMap1::onGridButton(int col, int row) {
    if (searching_ || row < 1 || row > vaSpread1.MaxRows()) return;
    if (activeRow() != row) {
        vaSpread1.setActiveCell(kColName, row);
        onRowChange(row);
    }
    try {
        if (col == kColTake) TakeResult(row);
        else if (col == kColChange) EditResultRow(row);
        else if (col == kColGoogle) OpenDirections(row);
        else if (col == kColTool) StartPointTool(row);
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
    }
}

void frmPointMap1::OpenDirections(int row) {
    char s[96], d[96];
    std::snprintf(s, sizeof s, "%s,%s", mduPointMap::FixedText(ImNumber2[0].value(), 7).c_str(),
                  mduPointMap::FixedText(ImNumber2[1].value(), 7).c_str());
    std::snprintf(d, sizeof d, "%s,%s", mduPointMap::FixedText(number(row, kColLat), 7).c_str(),
                  mduPointMap::FixedText(number(row, kColLon), 7).c_str());
    std::string start = s, goal = d;
    if (Check1[4].checked()) std::swap(start, goal);
    const std::string base = MduMap::WebServiceAddress("GoogleDirections", "https://www.google.co.jp/maps");
    MduMap::OpenWebPage(base + "?ie=UTF8&f=d&dirflg=t&saddr=" + start + "&daddr=" + goal, "経路検索の", "GoogleDirections");
}

bool frmPointMap1::PointToolConfigured() const {
    const std::string folder = ImText1[1].text();
    return !folder.empty() && QvGlobal::FileExists(QvGlobal::AddPathSeparator(folder) + "DuZovuzUre.exe");
}

void frmPointMap1::StartPointTool(int row) {
    const std::string program = QvGlobal::AddPathSeparator(ImText1[1].text()) + "DuZovuzUre.exe";
    if (!QvGlobal::FileExists(program)) {
        forms::MsgBox("[" + program + "]が存在しません！", forms::vbExclamation);
        return;
    }
    // Six arguments of their own: a name with a blank stays one argument.
    const std::vector<std::string> args = {cell(row, kColPref), cell(row, kColCity), kind_,
                                           cell(row, kColLine), cell(row, kColName), cell(row, kColName2)};
    shell::startProgram(program, args, ImText1[1].text());  // lets go: the point tool of the folder the user set, on the chosen row
}

}  // namespace maps::ui
