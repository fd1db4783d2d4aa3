// The date tools of the case list: the price date (価格時点) and the survey date (調査年月日) of the
// ticked cases set from the dialog KAN_YEAR, straight in the stored rows.
#include <functional>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_YEAR.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace KAN_JireiIchiran {

using namespace caselist::batch;

namespace {

struct FlatTables {
    const char* main;
    const char* second;
    const char* third;
    const char* card;
};
FlatTables flatTables(const std::string& kind) {
    if (kind == "賃貸") return {"賃貸事例１", "賃貸事例２", "賃貸事例３", "Qv_SO_S05"};
    if (kind == "造成") return {"造成１", "造成２", "造成３", "Qv_SO_Z01"};
    return {"直接法１", "直接法２", "直接法３", "Qv_SO_S01"};
}

bool flatMainRow(dao::Database& db, const FlatTables& t, const Key& k) {
    auto rs = db.openRecordset(std::string("SELECT 1 FROM ") + t.main + " WHERE 管理１ = ? AND 管理２ = ?", {k.name, k.number});
    return !rs.Eof();
}

// A number row (頁番号, 値番号) of a flat second or third table: edited when present; added when
// `add`; reports whether the row is there afterwards.
void putFlatNumber(dao::Database& db, const char* table, const Key& k, int page, int index, double v, bool add) {
    const long long n = db.execute(std::string("UPDATE ") + table + " SET 値 = ? WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?",
                                   {v, k.name, k.number, page, index});
    if (n == 0 && add)
        db.execute(std::string("INSERT INTO ") + table + " (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?, ?)",
                   {k.name, k.number, page, index, v});
}

// A card value row (管理名, 管理番号, フォーム名, コントロール番号) of 文字テーブル or 実数テーブル, edited or added.
void putCardValue(dao::Database& db, const char* table, const Key& k, const std::string& form, int control, const dao::Variant& v) {
    if (db.execute(std::string("UPDATE ") + table + " SET 値 = ? WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                   {v, k.name, k.number, form, control}) == 0)
        db.execute(std::string("INSERT INTO ") + table + " (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                   {k.name, k.number, form, control, v});
}

// The common walk: the dialog, the database, each ticked case written by `write`, the card reload.
template <class Write>
bool dateWalk(Window& w, const std::string& title, int mode, Write write, const std::function<void(const Key&)>& reload) {
    KAN_YEAR dialog;
    dialog.Load();
    if (!dialog.Disp(title, mode)) {
        dialog.Unload();
        return false;
    }
    if (!listDatabaseThere()) {
        dialog.Unload();
        return false;
    }
    auto& g = w.vaSpread1;
    std::vector<Key> written;
    {
        cases::OpenCaseDatabase open(state().szListDbPath);
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r);
            if (!k.empty() && write(open.db(), k, dialog)) written.push_back(k);
            untick(g, r);
        }
    }
    dialog.Unload();
    for (const Key& k : written) reload(k);
    forms::MsgBox("変換終了しました。", forms::vbInformation);
    return true;
}

// The price date of the rental and development cases: main row KEY和暦; (1, 1) year and the era
// code, created when the case's main row is there.
void priceDateFlat(Window& w, const std::string& kind) {
    const FlatTables t = flatTables(kind);
    const bool direct = kind == "(新書式)純収益算定・直接法";
    dateWalk(
        w, "価格時点", 0,
        [&](dao::Database& db, const Key& k, KAN_YEAR& d) {
            const bool main = flatMainRow(db, t, k);
            // A case deleted since the listing gets nothing: no rows of a case that is gone.
            if (!main) return false;
            db.beginTrans();
            db.execute(std::string("UPDATE ") + t.main + " SET KEY和暦 = ? WHERE 管理１ = ? AND 管理２ = ?", {d.Era(), k.name, k.number});
            putFlatNumber(db, t.second, k, 1, 1, d.Year(), !direct);
            putFlatNumber(db, t.third, k, 1, 1, d.EraCode(), !direct);
            db.commitTrans();
            return true;
        },
        [&](const Key& k) { reloadFlatCard(loadedCard(t.card), k); });
}

}  // namespace

void BatchConvertPriceDateRental(Window& w) { priceDateFlat(w, "賃貸"); }
void BatchConvertPriceDateDevelopment(Window& w) { priceDateFlat(w, "造成"); }
void BatchConvertPriceDateDirect(Window& w) { priceDateFlat(w, "(新書式)純収益算定・直接法"); }

void BatchConvertPriceDateCards(Window& w) {
    const std::string kind = state().szListKubun;
    const std::string form = kind == "(一般)公示地・基準地カード(住宅地・商業地)" ? "SO_K01_1"
                             : kind == "(一般)公示地・基準地カード(工業地)"         ? "SO_K02_1"
                             : kind == "(大規模工業用地)公示地・基準地カード"       ? "SO_K03_1"
                                                                                    : "SO_K04_1";
    const bool first = form == "SO_K01_1";
    const bool done = dateWalk(
        w, "価格時点", 2,
        [&](dao::Database& db, const Key& k, KAN_YEAR& d) {
            auto rs = db.openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {k.name, k.number});
            if (rs.Eof()) return false;
            rs.Close();
            db.beginTrans();
            putCardValue(db, "文字テーブル", k, form, first ? 58 : 60, d.Era());
            putCardValue(db, "実数テーブル", k, form, first ? 36 : 33, d.Year());
            putCardValue(db, "実数テーブル", k, form, first ? 37 : 34, d.Month());
            db.commitTrans();
            return true;
        },
        [](const Key&) {});
    if (done) w.CSCmdBtn1_Click(0);
}

void BatchConvertSurveyDate(Window& w) {
    const std::string kind = state().szListKubun;
    if (kind != "賃貸" && kind != "造成") return;
    const FlatTables t = flatTables(kind);
    const bool done = dateWalk(
        w, "調査年月日", 1,
        [&](dao::Database& db, const Key& k, KAN_YEAR& d) {
            if (!flatMainRow(db, t, k)) return false;
            db.beginTrans();
            db.execute(std::string("UPDATE ") + t.main + " SET 調査和暦 = ? WHERE 管理１ = ? AND 管理２ = ?", {d.Era(), k.name, k.number});
            putFlatNumber(db, t.third, k, 1, 5, d.EraCode(), false);
            putFlatNumber(db, t.second, k, 1, 5, d.Year(), false);
            putFlatNumber(db, t.second, k, 1, 6, d.Month(), false);
            putFlatNumber(db, t.second, k, 1, 7, d.Day(), false);
            db.commitTrans();
            return true;
        },
        [&](const Key& k) {
            if (callerName(w) == t.card) reloadFlatCaller(w, k);
        });
    if (done) listByNameBox(w);
}

}  // namespace KAN_JireiIchiran
