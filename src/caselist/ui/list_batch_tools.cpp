// The frame of the list's batch tools: which tools are built, the land-use ticks, the row reload
// after the position display and the swap of the two floor-area ratios.
#include "caselist/ui/list_batch_tools.h"

#include <map>
#include <set>
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist/row_fillers.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/batch_support.h"
#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/registry.h"

namespace KAN_JireiIchiran {

using namespace caselist::batch;

bool BatchToolsAvailable() { return true; }

// Each id except the income check counts as built. That one is looked up at every call, so the
// answer turns true as soon as an opener has been assigned to IncomeCheckOpener.
bool BatchToolAvailable(const std::string& toolId) {
    return toolId != "ID_収益チェック" || static_cast<bool>(IncomeCheckOpener());
}

// The function-local static is built on the first call, so code that registers while other static
// objects are still being set up finds it ready. The returned reference lets the settings window
// assign its opener straight into it.
std::function<void(forms::Form&, const std::string&)>& IncomeCheckOpener() {
    static std::function<void(forms::Form&, const std::string&)> opener;
    return opener;
}

std::string LandUseWord(int use) {
    switch (use) {
    case 1: return "住宅";
    case 2: return "商業";
    case 3: return "工業";
    case 4: return "大規模";
    case 6: return "ゴルフ場";
    default: return {};
    }
}

// The search ends at the first ticked row; ticked rows below it do not count. Without a tick the
// answer is 1, which LandUseWord turns into 住宅.
int FirstCheckedLandUse(Window& w) {
    for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r)
        if (ticked(w.vaSpread1, r)) return SOU_SOUZO::GetLandKind(w.vaSpread1.GetText(6, r));
    return 1;
}

// Sets the tick of each row both ways: a row of another use loses a tick the user had set.
void CheckRowsByLandUse(Window& w, int use) {
    auto& g = w.vaSpread1;
    // One registry look-up per standard land, not per row.
    std::map<std::string, int> uses;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const std::string land = g.GetText(6, r);
        auto it = uses.find(land);
        if (it == uses.end()) it = uses.emplace(land, SOU_SOUZO::GetLandKind(land)).first;
        g.SetText(1, r, it->second == use ? "1" : "0");
    }
}

namespace {

// Picks the row writer from the list's kind: transaction kinds first, then kinds known by exact
// name, then cards, then income kinds. A kind that fits none leaves the row as it is.
void writeRow(dao::Database& db, int row, const std::string& name, double number, forms::Grid& grid) {
    const std::string& kind = state().szListKubun;
    switch (transactionKind(kind)) {
    case 1: return Jirei_Data_Disp_T01(db, row, name, number, grid);
    case 2: return Jirei_Data_Disp_T02(db, row, name, number, grid);
    case 3: return Jirei_Data_Disp_T03(db, row, name, number, grid);
    default: break;
    }
    if (kind == "賃貸") return Jirei_Data_Disp_S05(db, row, name, number, grid);
    if (kind == "(新書式)純収益算定・直接法") return Jirei_Data_Disp_Qv_S01(db, row, name, number, grid);
    if (kind == "造成") return Jirei_Data_Disp_Qv_Z01(db, row, name, number, grid);
    if (IsCardKind(kind)) return Jirei_Data_Disp_K01(db, row, name, number, grid);
    switch (incomeKind(kind)) {
    case 1: return Jirei_Data_Disp_S01(db, row, name, number, grid);
    case 2: return Jirei_Data_Disp_S02(db, row, name, number, grid);
    case 3: return Jirei_Data_Disp_S03(db, row, name, number, grid);
    case 4: return Jirei_Data_Disp_S04(db, row, name, number, grid);
    default: break;
    }
}

}  // namespace

// Takes a database that is already open, so that a loop over many rows can share one connection.
void reloadListRow(Window& w, dao::Database& db, int row, const std::string& name, double number) {
    writeRow(db, row, name, number, w.vaSpread1);
    reloadFlatCaller(w, {name, number});
}

void ReloadListRow(Window& w, int row, const std::string& name, double number) {
    if (!listDatabaseThere()) return;
    cases::OpenCaseDatabase db(state().szListDbPath);
    reloadListRow(w, db.db(), row, name, number);
}

// Opens the database once for all ticked rows. A ticked row without a case key is passed over, and
// without a list database nothing happens.
void ReloadCheckedRows(Window& w) {
    if (!listDatabaseThere()) return;
    cases::OpenCaseDatabase db(state().szListDbPath);
    for (int r = 1; r <= w.vaSpread1.MaxRows(); ++r) {
        if (!ticked(w.vaSpread1, r)) continue;
        const Key k = rowKey(w.vaSpread1, r);
        if (!k.empty()) reloadListRow(w, db.db(), r, k.name, k.number);
    }
}

void Youseki_Chengi(Window& w) {
    auto& open = core::openFile();
    // The path goes into the shared open-file state before the check below and stays there after
    // the return, even when the file is missing.
    open.CurrentMdbPath = Sou_jirei::GetYearDataPath() + "/SO_T01.MDB";
    if (!QvGlobal::FileExists(open.CurrentMdbPath)) return;
    auto& g = w.vaSpread1;
    std::vector<Key> swapped;
    {
    // The surrounding block ends this object's life before the card reload further down starts.
    cases::OpenCaseDatabase db(open.CurrentMdbPath);
    auto& d = db.db();
    auto ratio = [&](const Key& k, int control) {
        auto rs = d.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_T01_1' "
                                  "AND コントロール番号 = ?",
                                  {k.name, k.number, control});
        return rs.Eof() ? 0.0 : KELMAR::NullToZero(rs[0].value()).toDouble();
    };
    // A ratio row the case lacks counts as 0 and is added, so that the swap is its own inverse.
    auto put = [&](const Key& k, int control, double v) {
        if (d.execute("UPDATE 実数テーブル SET 値 = ? WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_T01_1' AND "
                      "コントロール番号 = ?",
                      {v, k.name, k.number, control}) == 0)
            d.execute("INSERT INTO 実数テーブル (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, 'SO_T01_1', ?, ?)",
                      {k.name, k.number, control, v});
    };
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!ticked(g, r)) continue;
        const Key k = rowKey(g, r);
        // Without this look-up, put would insert ratio rows for a key that has no main record.
        auto found = d.openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {k.name, k.number});
        if (!found.Eof()) {
            found.Close();
            // Both values are read before either is written. With 200 in control 22 and 160 in 23,
            // they end as 160 and 200; reading 22 again after the first put would leave 160 in
            // both.
            const double legal = ratio(k, 22), effective = ratio(k, 23);
            d.beginTrans();
            put(k, 22, effective);
            put(k, 23, legal);
            d.commitTrans();
            swapped.push_back(k);
        }
        // A row whose case was not found loses its tick as well. For the swapped ones this matters
        // because a second run over them would turn the values back.
        untick(g, r);
    }
    }
    g.Refresh();
    // The general card the user has open shows the stored ratios of its case.
    if (callerName(w) == "SO_T01_1")
        for (const Key& k : swapped) reloadTransactionCaller(w, k);
    forms::MsgBox("処理は修了しました。", forms::vbInformation);
}

}  // namespace KAN_JireiIchiran
