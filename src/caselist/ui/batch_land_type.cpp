// 土地の種別一括置換: after the listing of the cases with an old land type, each ticked case's land
// type and code replaced by the new land type picked per old type in KAN_SHUBETU.
#include <vector>

#include "caselist/KAN_JireiIchiran.h"
#include "caselist/flat_kinds.h"
#include "caselist/ui/KAN_JireiIchiran.h"
#include "caselist/ui/KAN_SHUBETU.h"
#include "caselist/ui/batch_support.h"
#include "caselist/ui/list_batch_tools.h"
#include "cases/case_db.h"
#include "core/base/settings.h"
#include "core/common/kelmar_codes.h"
#include "core/db/kelmar_db.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"

namespace KAN_JireiIchiran {

// The declaration has to stand outside the unnamed namespace: inside it, the name would mean a
// separate function local to this file, and the link to the real one would fail.
void reloadListRow(Window& w, dao::Database& db, int row, const std::string& name, double number);

using namespace caselist::batch;

namespace {

// Redrawing is off while the grid is filled and Combo1_Click runs, so the user does not see the
// steps between. Search mode 3 is set just when the search found at least one row; otherwise the
// former mode stays.
void listOldLandTypes(Window& w) {
    w.vaSpread1.setReDraw(false);
    Jirei_Kensaku_Shubetu(w.vaSpread1);
    w.Combo1_Click();
    w.vaSpread1.setReDraw(true);
    if (w.vaSpread1.MaxRows() >= 1) state().nSearchMode = 3;
}

}  // namespace

void BatchReplaceLandType(Window& w) {
    const std::string kind = state().szListKubun;
    // Land types are replaced for these two kinds alone; another kind returns without a message.
    if (kind != "賃貸" && kind != "造成") return;
    if (forms::MsgBox("続けて、土地の種別を一括置換しますか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    auto& g = w.vaSpread1;
    KELMAR::SetCheckColumn(g, 1, 1);
    KAN_SHUBETU dialog;
    dialog.Load();
    if (!dialog.Disp(state().szListDbPath, kind, "")) {
        dialog.Unload();
        return;
    }
    if (!listDatabaseThere()) {
        dialog.Unload();
        return;
    }
    // The code row follows the kind (the rental card's 12, the development card's 8).
    const bool rental = kind == "賃貸";
    const std::string main = rental ? "賃貸事例１" : "造成１", third = rental ? "賃貸事例３" : "造成３";
    const int index = rental ? 12 : 8;
    {
        cases::OpenCaseDatabase open(state().szListDbPath);
        dao::Database& db = open.db();
        for (int r = 1; r <= g.MaxRows(); ++r) {
            if (!ticked(g, r)) continue;
            const Key k = rowKey(g, r);
            if (k.empty()) {
                // The early continue skips the untick at the foot of the loop, so it is done here,
                // and again below for a case whose main row is gone.
                untick(g, r);
                continue;
            }
            auto m = db.openRecordset("SELECT 土地の種別 FROM " + main + " WHERE 管理１ = ? AND 管理２ = ?", {k.name, k.number});
            if (m.Eof()) {
                untick(g, r);
                continue;
            }
            // Blanks are trimmed so that a text of nothing but blanks counts as empty, which also
            // leaves oldCode empty below.
            const std::string oldText = KELMAR::TrimBlanks(KELMAR::NullToText(m[0].value()).toText());
            m.Close();
            auto c = db.openRecordset("SELECT 値 FROM " + third + " WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = 1 AND 値番号 = ?",
                                      {k.name, k.number, index});
            // Kept in a variable because the recordset is closed before the update, where it
            // decides whether there is a code row to change.
            const bool codeRow = !c.Eof();
            // The old code counts only together with a land type text: without the text, or
            // without the code row, it is empty. A row holding Null is read as 0.
            const std::string oldCode =
                codeRow && !oldText.empty() ? plain(KELMAR::NullToZero(c[0].value()).toDouble()) : std::string();
            c.Close();
            // Only a case whose old code the grid offers is converted: a code no row holds gets nothing.
            if (KELMAR::CheckLandKindCode(oldCode, kind) != 0 && dialog.GetRow(oldCode) != "0") {
                const std::string newName = dialog.NewShubetu(oldCode), newCode = dialog.NewShubetuCode(oldCode);
                // If the pick equals what is stored, there is no transaction and no reload of the
                // row. A difference in either the name or the code is enough to write both.
                if (newName != oldText || newCode != oldCode) {
                    db.beginTrans();
                    db.execute("UPDATE " + main + " SET 土地の種別 = ? WHERE 管理１ = ? AND 管理２ = ?", {newName, k.name, k.number});
                    // The code is changed only where its row exists, since this tool adds none.
                    // newCode is text and becomes a number for the 値 column.
                    if (codeRow)
                        db.execute("UPDATE " + third + " SET 値 = ? WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = 1 AND 値番号 = ?",
                                   {QvGlobal::LeadingNumber(newCode), k.name, k.number, index});
                    db.commitTrans();
                    // Called after the commit and inside the loop, because it needs both the grid
                    // row r and the open database.
                    reloadListRow(w, db, r, k.name, k.number);
                }
            }
            untick(g, r);
        }
    }
    dialog.Unload();
    forms::MsgBox("変換終了しました。", forms::vbInformation);
    // The search runs again once the connection's block has ended, so the list is built from the
    // land types as they are now stored.
    listOldLandTypes(w);
}

}  // namespace KAN_JireiIchiran
