// 緯度経度取得: the ticked cases' latitude and longitude from the web map's geocoding service, asked
// with the address their list row shows, stored with the case.
#include <optional>
#include <string>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "maps/address.h"
#include "maps/geocode.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"

namespace KAN_JireiIchiran {

using namespace caselist::batch;

namespace {

// Where a kind keeps the position, and the list cells its address is made of.
struct PositionKind {
    // Compared as a whole with the listed kind, so it must match that text exactly.
    const char* caption;
    const char* form;  // nullptr: 賃貸事例２ (頁番号 1)
    // These are コントロール番号 in 実数テーブル when form is set, and 値番号 in 賃貸事例２ when it is nullptr.
    int latitude, longitude;
    // Grid columns, handed to GetText as its first argument; the row comes second.
    int prefecture, city, residence, location;
};
// The order matters: the FetchLatLon functions at the end pick their entry by index 0 to 3, so a
// new kind belongs at the end.
const PositionKind kPositionKinds[] = {
    {"取引事例(一般の標準地)", "SO_T01_1", 62, 63, 42, 43, 44, 12},
    {"取引事例(大規模工場用地)", "SO_T02_1", 69, 70, 45, 46, 47, 12},
    {"取引事例(ゴルフ場用地)", "SO_T03_1", 58, 59, 35, 36, 37, 12},
    {"賃貸", nullptr, 31, 32, 39, 40, 41, 9},
};
// Gives nullptr for a kind without an entry, such as 造成, and the caller has to test for it.
const PositionKind* positionKind(const std::string& caption) {
    for (const PositionKind& k : kPositionKinds)
        if (caption == k.caption) return &k;
    return nullptr;
}

// nullopt means there is no row and 0 that the row is empty or holds zero; fetchLatLon takes both
// as no known position.
std::optional<double> storedPosition(dao::Database& db, const PositionKind& p, const Key& k, int control) {
    auto rs = p.form ? db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                                        {k.name, k.number, std::string(p.form), control})
                     : db.openRecordset("SELECT 値 FROM 賃貸事例２ WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = 1 AND 値番号 = ?",
                                        {k.name, k.number, control});
    if (rs.Eof()) return std::nullopt;
    return KELMAR::NullToZero(rs[0].value()).toDouble();
}

// The row is updated first and added when the update touched none. It would thus also create rows
// for a deleted case, which is why caseStored has to be asked beforehand.
void storePosition(dao::Database& db, const PositionKind& p, const Key& k, int control, double v) {
    if (p.form) {
        if (db.execute("UPDATE 実数テーブル SET 値 = ? WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                       {v, k.name, k.number, std::string(p.form), control}) == 0)
            db.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                       {k.name, k.number, std::string(p.form), control, v});
    } else if (db.execute("UPDATE 賃貸事例２ SET 値 = ? WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = 1 AND 値番号 = ?",
                          {v, k.name, k.number, control}) == 0) {
        db.execute("INSERT INTO 賃貸事例２ (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, 1, ?, ?)", {k.name, k.number, control, v});
    }
}

// The main row stands for the whole case: 主テーブル for the transaction cards, 賃貸事例１ for rental.
bool caseStored(dao::Database& db, const PositionKind& p, const Key& k) {
    auto rs = p.form ? db.openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {k.name, k.number})
                     : db.openRecordset("SELECT 1 FROM 賃貸事例１ WHERE 管理１ = ? AND 管理２ = ?", {k.name, k.number});
    return !rs.Eof();
}

// p says where positions are stored, but the address columns come from BuildRowGeocodeAddress,
// which looks the kind up by itself in the window state. p must therefore be the entry of the kind
// now listed.
void fetchLatLon(Window& w, const PositionKind& p) {
    if (!listDatabaseThere()) return;
    // One geocoder serves the whole walk instead of one per case.
    MduMap::Geocoder geocoder;
    auto& g = w.vaSpread1;
    std::vector<Key> stored;
    int failed = 0;
    std::string firstError;
    {
        // The busy pointer ends with this block, before the message boxes wait for the user.
        forms::BusyPointer busy;
        cases::OpenCaseDatabase open(state().szListDbPath);
        dao::Database& db = open.db();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r, true);
            if (k.empty()) continue;  // keeps its tick
            const std::string address = BuildRowGeocodeAddress(w, r, g);
            // A case deleted since the listing gets no rows of a case that is gone.
            if (!address.empty() && caseStored(db, p, k)) {
                const MduMap::GeocodeResult res = geocoder.lookup(address);
                // The break jumps over the untick, so this case and the ticked ones after it keep
                // their ticks and can be run again. Positions stored so far stay, and the reload
                // and closing message still follow.
                if (res.outcome == MduMap::GeocodeOutcome::Stopped) break;
                if (res.outcome == MduMap::GeocodeOutcome::Failed) {
                    // The count is compared before it is raised, so the first failure alone sets
                    // the text. After three failures the message says 3 and shows the first error,
                    // or the status where the error is empty.
                    if (failed++ == 0) firstError = res.error.empty() ? res.status : res.error;
                } else if (!res.latitude.empty() && !res.longitude.empty()) {
                    // An address the service does not know leaves a position the case already has:
                    // 0 and 0 would replace a known place by none.
                    const auto lat0 = storedPosition(db, p, k, p.latitude), lon0 = storedPosition(db, p, k, p.longitude);
                    // One coordinate other than 0 is enough: a stored 35.6 and 0 is a known
                    // position, while 0 and 0 or two missing rows are not.
                    const bool known = (lat0 && *lat0 != 0) || (lon0 && *lon0 != 0);
                    // A found address replaces whatever is stored; any other outcome that gets
                    // this far is written only over an unknown position.
                    if (res.outcome == MduMap::GeocodeOutcome::Found || !known) {
                        // Latitude and longitude are committed together, so a case does not end up
                        // with a new latitude beside an old longitude.
                        db.beginTrans();
                        storePosition(db, p, k, p.latitude, QvGlobal::LeadingNumber(res.latitude));
                        storePosition(db, p, k, p.longitude, QvGlobal::LeadingNumber(res.longitude));
                        db.commitTrans();
                        stored.push_back(k);
                    }
                }
            }
            // Cleared after a failed lookup, an empty address or a deleted case too.
            untick(g, r);
        }
    }
    // The cards are reloaded after the connection's block has ended, and for just those cases
    // whose position was written.
    for (const Key& k : stored) {
        reloadTransactionCaller(w, k);
        reloadFlatCaller(w, k);
    }
    if (failed > 0)
        forms::MsgBox(std::to_string(failed) + "件の緯度経度を取得できませんでした。\n" + firstError, forms::vbExclamation);
    forms::MsgBox("終了しました。", forms::vbInformation);
}

}  // namespace

std::string BuildRowGeocodeAddress(Window&, int row, const forms::Grid& grid) {
    const PositionKind* p = positionKind(state().szListKubun);
    // An empty address tells fetchLatLon that there is nothing to ask for this row.
    if (!p) return {};
    return MduMap::BuildGeocodeAddress(grid.GetText(p->prefecture, row), grid.GetText(p->city, row), grid.GetText(p->residence, row),
                                       grid.GetText(p->location, row));
}

void FetchLatLonT01(Window& w) { fetchLatLon(w, kPositionKinds[0]); }
void FetchLatLonT02(Window& w) { fetchLatLon(w, kPositionKinds[1]); }
void FetchLatLonT03(Window& w) { fetchLatLon(w, kPositionKinds[2]); }
void FetchLatLonRental(Window& w) { fetchLatLon(w, kPositionKinds[3]); }

void FetchLatLonForChecked(Window& w) {
    const std::string kind = state().szListKubun;
    if (kind == "取引事例(一般の標準地)") FetchLatLonT01(w);
    else if (kind == "取引事例(大規模工場用地)") FetchLatLonT02(w);
    else if (kind == "取引事例(ゴルフ場用地)") FetchLatLonT03(w);
    else if (kind == "賃貸") FetchLatLonRental(w);
    else if (kind != "造成" && !IsCardKind(kind)) return;
    // The list is extracted again whatever the fetch did, even if it stored no position.
    w.RerunLastExtraction();
}

}  // namespace KAN_JireiIchiran
