// The subcommittee and appraiser (KAN_BUNKAKAI) and the drawing scales (KAN_SYUKUSYAKUCNV) of the
// ticked rental, direct-method and development cases, straight in the stored rows; nothing is
// created for a case that lacks a row.
#include <optional>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_BUNKAKAI.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "cases/flat_layouts.h"
#include "core/db/kelmar_db.h"
#include "maps/KAN_SYUKUSYAKUCNV.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace KAN_JireiIchiran {

using namespace caselist::batch;

namespace {

// main carries text columns such as 分科会 and 評価員, while second and third hold number rows addressed
// by 頁番号 and 値番号. A value's place is therefore its table plus that pair, such as (1, 4) in third.
struct Tables {
    std::string main, second, third;
};
// Whatever is neither 賃貸 nor 造成 ends at the direct-method tables, an unknown kind included, so the
// caller must not come here with a kind that is stored elsewhere.
Tables kindTables(const std::string& kind) {
    if (kind == "賃貸") return {"賃貸事例１", "賃貸事例２", "賃貸事例３"};
    if (kind == "造成") return {"造成１", "造成２", "造成３"};
    return {"直接法１", "直接法２", "直接法３"};
}

// 値 of a flat number row, or nothing.
std::optional<double> flatValue(dao::Database& db, const std::string& table, const Key& k, int page, int index) {
    // A table name cannot be bound as a parameter, so it is joined into the statement; it has to
    // be a name fixed in the program, as the ones from kindTables are, and not text from a cell.
    auto rs = db.openRecordset("SELECT 値 FROM " + table + " WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?",
                               {k.name, k.number, page, index});
    // A missing row and a stored Null are told apart here: the first gives nullopt, the second 0.
    // The prefecture test in BatchConvertSubcommittee depends on that difference.
    if (rs.Eof()) return std::nullopt;
    return KELMAR::NullToZero(rs[0].value()).toDouble();
}

// An UPDATE that matches no row changes nothing, and the count is not looked at. This is how a
// case without the row stays without it.
void setFlatValue(dao::Database& db, const std::string& table, const Key& k, int page, int index, double v) {
    db.execute("UPDATE " + table + " SET 値 = ? WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?",
               {v, k.name, k.number, page, index});
}

// The scales of one kind: rental 賃貸事例２ (2, 23) and (2, 24); development 造成２ (3, 15) and (3, 16).
void setScales(Window& w, bool rental) {
    KAN_SYUKUSYAKUCNV dialog;
    dialog.Load();
    // Leaving the dialog without confirming ends the tool before a row is read; each way out
    // unloads the dialog first.
    if (!dialog.Disp("公示", rental ? "賃貸事例" : "造成事例")) {
        dialog.Unload();
        return;
    }
    if (!listDatabaseThere()) {
        dialog.Unload();
        return;
    }
    const cases::DrawingScaleRows& rows = *cases::drawingScaleRows(rental ? "賃貸" : "造成");
    const std::string table = rows.table;
    const int page = rows.page, location = rows.location, plot = rows.plot;
    // The two boxes act separately: with just Check1[0] ticked the location scale is replaced and
    // the plot scale stays as stored. Both choices are read once, so the same values go to all
    // ticked cases.
    const bool changeLocation = dialog.Check1[0].checked(), changePlot = dialog.Check1[1].checked();
    const double locationScale = dialog.ImNum[0].value(), plotScale = dialog.ImNum[1].value();
    auto& g = w.vaSpread1;
    std::vector<Key> written;
    {
        // The inner block ends the life of this connection before the cards are reloaded further
        // down.
        cases::OpenCaseDatabase open(state().szListDbPath);
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r);
            if (!k.empty()) {
                if (changeLocation) setFlatValue(open.db(), table, k, page, location, locationScale);
                if (changePlot) setFlatValue(open.db(), table, k, page, plot, plotScale);
                written.push_back(k);
            }
            // A row without a key is unticked too, though nothing is written for it.
            untick(g, r);
        }
    }
    dialog.Unload();
    for (const Key& k : written) reloadFlatCaller(w, k);
    forms::MsgBox("設定終了しました。", forms::vbInformation);
}

}  // namespace

void BatchSetDrawingScaleRental(Window& w) { setScales(w, true); }
void BatchSetDrawingScaleDevelopment(Window& w) { setScales(w, false); }

void BatchConvertSubcommittee(Window& w) {
    KAN_BUNKAKAI dialog;
    dialog.Load();
    if (!dialog.Disp()) {
        dialog.Unload();
        return;
    }
    if (!listDatabaseThere()) {
        dialog.Unload();
        return;
    }
    const Tables t = kindTables(state().szListKubun);
    const int pref = dialog.KenCode();
    auto& g = w.vaSpread1;
    std::vector<Key> written;
    {
        cases::OpenCaseDatabase open(state().szListDbPath);
        dao::Database& db = open.db();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r);
            // This is the same (1, 2) row that takes pref below. With 13 picked, a case holding 27
            // is passed over, one holding 13 is converted, and so is one that has no such row.
            const std::optional<double> casePref = k.empty() ? std::nullopt : flatValue(db, t.second, k, 1, 2);
            // A case recorded for another prefecture keeps its values.
            if (!k.empty() && !(casePref && *casePref != pref)) {
                // One transaction per case keeps its texts and codes in step, and cases already
                // committed stay so if a later one fails.
                db.beginTrans();
                // An empty text or a code of 0 means no choice was made and leaves the stored
                // value. Picking a subcommittee but no appraiser changes 分科会 and (1, 4), while 評価員
                // and (1, 3) stay.
                if (!dialog.Bunkakai().empty())
                    db.execute("UPDATE " + t.main + " SET 分科会 = ? WHERE 管理１ = ? AND 管理２ = ?", {dialog.Bunkakai(), k.name, k.number});
                if (!dialog.Hyokain().empty())
                    db.execute("UPDATE " + t.main + " SET 評価員 = ? WHERE 管理１ = ? AND 管理２ = ?", {dialog.Hyokain(), k.name, k.number});
                if (dialog.BunkakaiCode() != 0) setFlatValue(db, t.third, k, 1, 4, dialog.BunkakaiCode());
                if (dialog.HyokainCode() != 0) setFlatValue(db, t.third, k, 1, 3, dialog.HyokainCode());
                setFlatValue(db, t.second, k, 1, 2, pref);
                db.commitTrans();
                written.push_back(k);
            }
            // Cases passed over for their prefecture lose their tick as well, so a cleared tick
            // does not prove that a case was converted.
            untick(g, r);
        }
    }
    dialog.Unload();
    // The direct-method and rental cards reload a case they show; the development card is left.
    const std::string card = callerName(w);
    if (card == "Qv_SO_S01" || card == "Qv_SO_S05")
        for (const Key& k : written) reloadFlatCaller(w, k);
    listByNameBox(w);
    forms::MsgBox("変換終了しました。", forms::vbInformation);
}

}  // namespace KAN_JireiIchiran
