// FrmMapDisp: the draw cycle, the geocoding pass over the list, the layer files and the layout.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/cls_date.h"
#include "core/common/kelmar_address.h"
#include "core/common/width.h"
#include "maps/address.h"
#include "maps/coordinates.h"
#include "maps/geocode.h"
#include "maps/kml_layer.h"
#include "maps/location_services.h"
#include "maps/map_page.h"
#include "maps/map_settings.h"
#include "maps/ui/FrmMapDisp.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/pointer.h"

namespace maps::ui {

namespace {

constexpr long kGrayText = 0x808080;

const std::pair<const char*, const char*> kPictures[] = {
    {"対象地", "./Image/対象地.png"}, {"取引事例", "./Image/取引.png"}, {"公示地", "./Image/公示地.png"},
    {"基準地", "./Image/基準地.png"}, {"賃貸事例", "./Image/賃.png"},   {"鑑定地", "./Image/鑑定地.png"}};

// A layer with no entry in the table gives an empty path. Names are matched whole, so the layer
// text must be spelled exactly as in the table.
std::string pictureOf(const std::string& layer) {
    for (const auto& [l, p] : kPictures)
        if (layer == l) return p;
    return {};
}

bool isAmong(const std::string& s, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (s == n) return true;
    return false;
}

// A file name part made of record texts: a "/" or a ".." would put the layer file outside its
// folder, so such characters are replaced; everything else is kept as it stands.
std::string fileNamePart(const std::string& text) {
    // Works byte by byte and keeps the length: "a/../b" becomes "a____b". A single dot stays. Two
    // dots are consumed together, so "..." becomes "__.".
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/' || c == '\\' || c == '\0') out += '_';
        else if (c == '.' && i + 1 < text.size() && text[i + 1] == '.') {
            out += "__";
            ++i;
        } else out += c;
    }
    return out;
}

}  // namespace

// Runs one whole draw: fills in missing positions, sends the label and line settings to the page,
// empties the layers, then writes and loads one file per layer of this caller. The geocoding must
// come first, because fCreateXml leaves out rows whose position is still 0. The first step that
// returns false ends the draw through `fail`, so layers loaded up to then stay as they are.
bool FrmMapDisp::fTimerTimer(int /*startRow*/) {
    forms::BusyPointer wait;
    // Common exit for failed steps. It hides the panel shown for the duration of the draw and
    // returns false, so a caller can write `return fail()`. A new early return has to go through
    // it, or the panel stays up.
    auto fail = [this] {
        lblMessage.setCaption("エラーが発生したので処理を中断しました。再表示を押してください。");
        DouleClickPanel.setVisible(false);
        return false;
    };
    try {
        DouleClickPanel.setVisible(true);
        lblMessage.setCaption("住所を緯度経度に変換中・・・");
        pump();
        if (!fAddressToLatLon()) return fail();
        pump();
        const auto label = ::frmMapSetting::GetLabelProperty();
        if (!MduMap::SetLabelProperty(WebKokudo, label.fontName, label.fontSize, label.bold, label.italic,
                                      label.strikethrough, label.underline, label.color))
            return fail();
        const auto line = ::frmMapSetting::GetLineProperty();
        if (!MduMap::SetLineProperty(WebKokudo, line.fontName, line.fontSize, line.bold, line.italic, line.strikethrough,
                                     line.underline, line.color, line.lineColor, line.lineVisible))
            return fail();
        // Only this window's own files are replaced: another window or program instance drawing at
        // the same time keeps the layers it is loading.
        const std::string folder = MapFolder() + "/Xml";
        QvGlobal::CreateFolderPath(folder);
        // Clears the layers by fixed name and not by layersForCaller(), so that one of them which
        // has no row in this draw does not keep markers from the draw before.
        for (const char* l : {"対象地", "公示地", "基準地", "取引事例", "賃貸事例", "対象地までの距離"})
            if (!MduMap::ClearLayer(WebKokudo, l)) return fail();
        if (!MduMap::InitLayer(WebKokudo)) return fail();
        for (const std::string& layer : layersForCaller()) {
            lblMessage.setCaption(layer + "を出力中・・・");
            // `icon` and `script` are both in/out arguments, so each layer gets fresh ones. An
            // empty `script` after a successful call means the list has no row of that layer.
            // There is then nothing to load, and its tool is not switched on here.
            std::string icon = pictureOf(layer), script;
            if (!fCreateXml("Xml", mainKey_, layer, icon, script, 0)) return fail();
            if (script.empty()) continue;
            if (!MduMap::LoadLayer(WebKokudo, script, layer, 1)) return fail();
            if (layer != "鑑定地") toolState("ID_" + layer, true);
        }
        lblMessage.setCaption("地図を表示中です・・・");
        pump();
        if (!MduMap::AttachEventLayer(WebKokudo, callerName_)) return fail();
        if (isAmong(callerName_, {"SO_03", "SO_17", "SO_34", "SO_07", "SO_21", "SO_37", "Qv_SO_S01"}))
            toolState("ID_標準地図", true);
        toolState("ID_選択地に移動", true);
        pump();
        // The geocoding pass moves the active cell down the list, so the pane is filled from row 1
        // explicitly and not from the active row.
        if (!ShowRowProperties(1)) return fail();
        lblMessage.setCaption("表示しました。");
        DouleClickPanel.setVisible(false);
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return fail();
    }
}

// Looks up visible rows that have an address but no position, writes the result into columns 24-27
// and stores it at once, row by row. A false return stops the whole pass, yet rows saved before
// that keep their positions and are skipped next time.
bool FrmMapDisp::fAddressToLatLon() {
    // The destructor closes the held databases on every way out, exceptions included. It is set up
    // before holdDatabases(true), so a failure while opening is covered as well.
    struct PassDatabases {
        FrmMapDisp& w;
        ~PassDatabases() { w.holdDatabases(false); }
    } pass{*this};
    holdDatabases(true);
    // The earlier redraw state is put back, not simply true, because a caller may already have
    // switched redrawing off. Each return below has to restore it.
    const bool redraw = SpdList.ReDraw();
    SpdList.setReDraw(false);
    // Blanks are removed after the narrowing, so any plain blanks the narrowing itself produces go
    // too.
    auto halfNoBlanks = [](const std::string& s) {
        std::string h = core::toNarrow(s), out;
        for (char c : h)
            if (c != ' ') out += c;
        return out;
    };
    auto zero = [this](int r, int c) { return dao::vbVal(GetGridText(SpdList, r, c)) == 0; };
    auto grey = [this](int r) { SetGridForeColor(SpdList, r, -1, kGrayText); };
    for (int r = 1; r <= SpdList.MaxRows(); ++r) {
        if (SpdList.rowHidden(r)) continue;
        SpdList.setActiveCell(1, r);
        const std::string P = GetGridText(SpdList, r, 9), C = GetGridText(SpdList, r, 10);
        const std::string D = GetGridText(SpdList, r, 12), L = KELMAR::FirstLotOnly(GetGridText(SpdList, r, 11));
        // Prefecture and city are joined only when the row has a 住居表示 or a lot of its own. An
        // empty `display` or `lot` therefore means "no such address", and the second try below
        // never falls back to the bare city name.
        const std::string display = D.empty() ? std::string() : halfNoBlanks(P + C + D);
        const std::string lot = L.empty() ? std::string() : halfNoBlanks(P + C + L);
        // Prefecture and city alone are still enough for a lookup. Only a row without any address
        // text is skipped, and it also misses the greying at the end of the loop.
        if (display.empty() && lot.empty() && (P + C).empty()) continue;
        // A lookup happens only while both coordinates are 0. One non-zero value is enough to
        // leave the row untouched, so stored positions are not overwritten.
        if (!zero(r, 26) || !zero(r, 27)) continue;
        std::string query = MduMap::BuildGeocodeAddress(P, C, D, GetGridText(SpdList, r, 11));
        // At most two lookups per row. If the service does not know the built address, the first
        // round swaps in the lot address; if that is unknown too, the second round writes NOT DATA
        // into column 24 and leaves 26/27 at 0.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const MduMap::GeocodeResult g = geocoder().lookupRow(query);
            // Stopped ends the pass for all remaining rows, not just this one, and fTimerTimer
            // then reports the draw as interrupted.
            if (g.outcome == MduMap::GeocodeOutcome::Stopped) {
                SpdList.setReDraw(redraw);
                return false;
            }
            if (g.outcome == MduMap::GeocodeOutcome::Found && !g.latitude.empty() && !g.longitude.empty()) {
                const std::string la = MduMap::PositionText(g.latitude);
                const std::string lo = MduMap::PositionText(g.longitude);
                // A coordinate is kept only if the range function hands back the same number;
                // otherwise it becomes "0", which the rest of the window treats as no position.
                // Latitude and longitude are tested separately, so one can be kept while the other
                // is zeroed.
                const std::string las = dao::vbVal(la) == MduMap::LatitudeInJapan(dao::vbVal(la)) ? la : "0";
                const std::string los = dao::vbVal(lo) == MduMap::LongitudeInJapan(dao::vbVal(lo)) ? lo : "0";
                // Columns 24/25 hold the text for reading, 26/27 the decimal value. The zero tests
                // and the layer files use 26/27, so the two pairs must be written together.
                SetGridText(SpdList, r, 24, MduMap::DegreesToDmsText(las));
                SetGridText(SpdList, r, 25, MduMap::DegreesToDmsText(los));
                SetGridText(SpdList, r, 26, las);
                SetGridText(SpdList, r, 27, los);
                // The grid already shows the new position when the save fails. The pass stops here
                // so that one storage problem does not repeat its message for each further row.
                try {
                    SaveRowLatLon(r);
                } catch (const std::exception& e) {
                    SpdList.setReDraw(redraw);
                    QvGlobal::ShowFatalError(5, std::string("位置を保存できませんでした。") + e.what());
                    return false;
                }
                break;
            }
            // Only an address the service does not know tries the lot address and then reads NOT DATA; a
            // refusal or a rate limit that outlasted the row's tries stores nothing for the next draw.
            const bool unknown = g.status == "ZERO_RESULTS";
            // The comparison with `query` avoids asking twice for the same text when the built
            // address was already the lot address.
            if (unknown && attempt == 0 && !lot.empty() && lot != query) {
                query = lot;
                continue;
            }
            if (unknown) SetGridText(SpdList, r, 24, "NOT DATA");
            break;
        }
        // Either coordinate at 0 makes the row undrawable: its 表示 mark goes to "0" and the whole
        // row turns grey. fCreateXml sets the mark to "1" for the rows it draws.
        if (zero(r, 26) || zero(r, 27)) {
            SetGridText(SpdList, r, 1, "0");
            grey(r);
        }
    }
    SpdList.setReDraw(redraw);
    return true;
}

// Writes one layer's placemarks from the list and hands back the page's address of the file. True
// with an empty `scriptFile` means the layer has no row and no file was written; false means an
// exception or a failed write. It also sets the 表示 mark of the rows it draws, so it changes the
// list.
bool FrmMapDisp::fCreateXml(const std::string& folder, const std::string& mainKey, const std::string& layer,
                            std::string& icon, std::string& scriptFile, int startRow) {
    scriptFile.clear();
    try {
        // Without a settings file the labels take the usual choices; a file that exists holds
        // what the user saved, so a key it lacks is off (no choice).
        const std::string vu = valuationFolder() + "/VuRedAduriva.ini";
        const bool haveFile = QvGlobal::FileExists(vu);
        auto flag = [&](const char* section, const char* key, bool def) {
            return haveFile ? QvGlobal::LeadingNumber(QvGlobal::ReadIni(section, key, vu)) != 0 : def;
        };
        auto number = [&](const char* section, const char* key, int def) {
            return haveFile ? QvGlobal::LeadingInt(QvGlobal::ReadIni(section, key, vu)) : def;
        };
        const bool subjectNo = flag("TaisyouchiSetting", "TAISYOU_VISIBLE_NO", true);
        // The price settings are choices, not switches. For subject rows 2 takes column 37 and 3
        // takes column 38; for cases 6, 7 and 8 take columns 16, 21 and 23; published points use
        // 10, rentals 13 or 14. Any other number, such as the 0 of an absent key, gives no price
        // label.
        labelPriceSubject_ = number("TaisyouchiSetting", "TAISYOU_VISIBLE_KAKAKU", 2);
        // The sense is reversed compared with the other flags: a non-zero value suppresses the
        // road price, for subject and case rows alike.
        const bool noRoute = flag("TaisyouchiSetting", "TAISYOU_VISIBLE_ROSEN", false);
        const bool caseNo = flag("ToriJireiSetting", "TORI_VISIBLE_NO", true);
        labelPriceCase_ = number("ToriJireiSetting", "TORI_VISIBLE_KAKAKU", 6);
        const bool ruikei = flag("ToriJireiSetting", "TORI_VISIBLE_RUIKEI", false);
        const bool kibo = flag("ToriJireiSetting", "TORI_VISIBLE_KIBO", false);
        const bool jiten = flag("ToriJireiSetting", "TORI_VISIBLE_JITEN", false);
        const bool pubNo = flag("KoukichiSetting", "KOUKI_VISIBLE_NO", true);
        labelPricePublished_ = number("KoukichiSetting", "KOUKI_VISIBLE_KAKAKU", 10);
        const bool rentNo = flag("ChintaiSetting", "CHINTAI_VISIBLE_NO", true);
        labelPriceRental_ = number("ChintaiSetting", "CHINTAI_VISIBLE_KAKAKU", 13);

        bool any = false;
        // Hidden rows and rows without a position count here too. A layer made up only of such
        // rows still gets a file, just one without placemarks.
        for (int r = 1; r <= SpdList.MaxRows() && !any; ++r) any = GetGridText(SpdList, r, 2) == layer;
        if (!any) return true;

        MduMap::KmlLayer kml{layer, {}, {}};
        // For these callers the picture depends on the case slot in column 3, so each row needs
        // its own style. Elsewhere one style with the layer's picture serves all rows.
        const bool perRow = isAmong(callerName_, {"SO_03", "SO_17", "SO_34", "SO_07", "SO_21", "SO_37", "Qv_SO_S01",
                                                  "KAN_JireiSelect"}) &&
                            (layer == "取引事例" || layer == "賃貸事例");
        // Grid rows start at 1, hence the extra element; index 0 is unused. Rows passed over below
        // keep the default style.
        std::vector<std::string> rowStyle(SpdList.MaxRows() + 1, "SYM01_Symbol");
        if (perRow) {
            static const char* const kMarks[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};
            static const char* const kLetters[] = {"a", "b", "c", "d", "e"};
            for (int r = 1; r <= SpdList.MaxRows(); ++r) {
                const std::string mark = GetGridText(SpdList, r, 3);
                if (isAmong(mark, {"対", "公", "基"})) continue;
                const bool rental = GetGridText(SpdList, r, 2) == "賃貸事例";
                std::string id = "SYM01_Symbol", href = rental ? "./Image/賃.png" : "./Image/取引.png";
                // Cases have five slots, rentals three. A case marked ｂ gets style SYM01_Symbol_b
                // with ./Image/b.png, a rental marked ｂ gets ./Image/賃b.png, and a rental marked ｄ
                // keeps the plain picture.
                for (int m = 0; m < (rental ? 3 : 5); ++m)
                    if (mark == kMarks[m]) {
                        id = std::string("SYM01_Symbol_") + kLetters[m];
                        href = std::string(rental ? "./Image/賃" : "./Image/") + kLetters[m] + ".png";
                    }
                kml.styles.push_back({id, href});
                rowStyle[r] = id;
                icon = href;
            }
        } else {
            kml.styles.push_back({"SYM01_Symbol", icon});
        }

        auto text = [this](int r, int c) { return GetGridText(SpdList, r, c); };
        // Column 42 is added only when it is a non-zero number: "120000" with "95" gives
        // "120000(95)", with "0" just "120000".
        auto withBracket = [&](int r) {
            std::string v = text(r, 41);
            const std::string b = text(r, 42);
            if (!b.empty() && dao::vbVal(b) != 0) v += "(" + b + ")";
            return v;
        };
        int unmarked = 0;
        // Only visible rows without a slot mark use up the page allowance, whatever their layer.
        // Marked rows do not count, so adopted cases do not push others off the map.
        for (int r = startRow <= 0 ? 1 : startRow; r <= SpdList.MaxRows() && unmarked <= rowsPerPage_; ++r) {
            if (SpdList.rowHidden(r)) continue;
            const std::string rowLayer = text(r, 2);
            const std::string lat = text(r, 26), lon = text(r, 27);
            // A position of 0 is no position (a place not found, or outside Japan): no marker at sea.
            if (rowLayer == layer && !lat.empty() && !lon.empty() && dao::vbVal(lat) != 0 && dao::vbVal(lon) != 0) {
                const std::string label = JoinCaseLabel(text(r, 5), text(r, 6), text(r, 7));
                // The initialiser is positional: longitude comes before latitude, the reverse of
                // the list's column order.
                MduMap::KmlPlacemark p{label, layer, text(r, 11), {{"Feature", "Feature", label, ""}}, rowStyle[r], lon, lat};
                // `value` is taken by copy because fNewNode changes the string it is given.
                auto item = [&](const char* key, const char* name, std::string value) {
                    p.items.push_back(fNewNode(key, name, value, "1"));
                };
                const bool opinion = callerName_ == "SO_OPT_11";
                if (layer == "対象地" && !opinion) {
                    if (subjectNo) item("002", "番号", label);
                    if (labelPriceSubject_ == 2) item("016", "１㎡当たり価格", text(r, 37));
                    else if (labelPriceSubject_ == 3) item("017", "鑑定評価額", text(r, 38));
                    if (!noRoute && dao::vbVal(text(r, 55)) != 0) item("015", "相続税路線価", "(路:" + text(r, 55) + ")");
                } else if (layer == "対象地") {
                    if (subjectNo) item("002", "番号", label);
                    item("008", "本年意見価格", withBracket(r));
                    // Column 60 "12" with column 62 "3" gives "比準する番号：12(3)". With only column 62
                    // filled the text is "(3)", and with neither the item is left out.
                    std::string basis = text(r, 60).empty() ? std::string() : "比準する番号：" + text(r, 60);
                    if (!text(r, 62).empty()) basis += "(" + text(r, 62) + ")";
                    if (!basis.empty()) item("024", "比準する標準地番号", basis);
                } else if (layer == "取引事例") {
                    if (caseNo) item("002", "番号", label);
                    if (labelPriceCase_ == 6) item("010", "更地補正後価格", text(r, 16));
                    else if (labelPriceCase_ == 7) item("015", "推定価格", text(r, 21));
                    else if (labelPriceCase_ == 8) item("022", "査定価格", text(r, 23));
                    if (!noRoute && dao::vbVal(text(r, 73)) != 0) item("023", "相続路線価", "(路:" + text(r, 73) + ")");
                    if (ruikei) item("038", "類型", text(r, 74));
                    // The size is the list's 地積 (column 45 of a case row is its leasehold condition).
                    if (kibo) item("024", "規模", text(r, 13));
                    if (jiten) {
                        std::string era;
                        // The slashes go before the conversion, so "2019/05/01" is passed as
                        // "20190501". An empty date is not converted, but the item is still added
                        // with an empty value.
                        std::string ymd = text(r, 14);
                        ymd.erase(std::remove(ymd.begin(), ymd.end(), '/'), ymd.end());
                        if (!ymd.empty()) era = core::ClsDate().GetWarekiEx(ymd);
                        item("008", "取引時点", era);
                    }
                } else if (layer == "公示地" || layer == "基準地") {
                    if (pubNo) item("002", "番号", label);
                    if (opinion) item("008", "本年意見価格", withBracket(r));
                    else if (labelPricePublished_ == 10) item("008", "取引価格", text(r, 15));
                } else if (layer == "賃貸事例") {
                    if (rentNo) item("002", "番号", label);
                    if (labelPriceRental_ == 13) item("011", "実質賃料", text(r, 50));
                    else if (labelPriceRental_ == 14) item("012", "支払賃料", text(r, 51));
                } else if (layer == "鑑定地") {
                    item("002", "番号", label);
                    if (opinion) item("008", "本年意見価格", withBracket(r));
                }
                kml.placemarks.push_back(std::move(p));
                SetGridText(SpdList, r, 1, "1");
            }
            if (text(r, 3).empty()) ++unmarked;
        }
        // The cleaned key is used for both the file path and the page address below. Using the raw
        // key in one of them would make the page ask for a different name.
        const std::string key = fileNamePart(mainKey);
        const std::string path = GetLayerXmlPath(folder, key, layer);
        std::string why;
        if (!MduMap::WriteKmlLayer(path, kml, &why)) return false;
        // Set only after the file is written, so a failed write leaves the address empty.
        scriptFile = "./" + folder + "/" + key + "_" + layer + ".xml";
        return true;
    } catch (const std::exception& e) {
        QvGlobal::ShowFatalError(5, e.what());
        return false;
    }
}

// Writes the subject and case layers into a folder numbered after the open file, for example
// SaveXml/0012 for file 12. It neither geocodes nor loads anything into the page: it uses the
// positions already in the list, and a layer without rows simply produces no file.
bool FrmMapDisp::fSaveXml() {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    const std::string folder = std::string("SaveXml/") + number;
    if (!QvGlobal::CreateFolderPath(MapFolder() + "/" + folder)) return false;
    for (const auto& [layer, picture] : {std::pair<const char*, const char*>{"対象地", "./Image/対象地.png"},
                                         std::pair<const char*, const char*>{"取引事例", "./Image/取引.png"}}) {
        lblMessage.setCaption(std::string(layer) + "を出力中・・・");
        std::string icon = picture, script;
        if (!fCreateXml(folder, mainKey_, layer, icon, script, 0)) return false;
    }
    lblMessage.setCaption("保存しました。");
    return true;
}

void FrmMapDisp::ArrangeControls() {
    // The layout rows place the panels; the pane is fitted to its panel again.
    FitPropertyPane();
}

// Adjusts only row 20 of the pane, and only while the active list row (row 1 if none is active) is
// a subject row.
bool FrmMapDisp::FitPropertyPane() {
    if (SpdProp.MaxRows() < 1) return true;
    const int active = SpdList.ActiveRow();
    if (SpdList.MaxRows() > 0 && GetGridText(SpdList, active < 1 ? 1 : active, 2) == "対象地" && SpdProp.MaxRows() >= 20) {
        const std::string v = SpdProp.GetText(4, 20);
        // Estimates one line per 90 bytes of text: 89 bytes give 1 line and a height of 15, 200
        // bytes give 3 lines and 39.
        const int lines = 1 + static_cast<int>(v.size() / 90);
        SpdProp.setRowHeight(20, 12.0 * lines + 3);
    }
    return true;
}

}  // namespace maps::ui
