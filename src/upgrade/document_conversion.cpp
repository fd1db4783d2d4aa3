// The two old expert-opinion documents (the statement SO_OPT_04.MDB and the survey SO_OPT_08.MDB)
// joined into the combined document SO_OPT_11.MDB, with their window options in "Kelmar.ini".
#include <algorithm>
#include <string>
#include <vector>

#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "store/page_databases.h"
#include "upgrade/data_upgrades.h"
#include "upgrade/folder_work.h"
#include "upgrade/steps.h"
#include "platform/text/whole_number.h"

namespace upgrade {

namespace {

// Cells of 頁番号 1, SS番号 0 of one open document, held in two tables: one for numbers, one for text.
// Both recordsets seek through IDX1 with its four keys in the order page, sheet, row, column, so
// each Seek must pass them in that order.
class DocumentCells {
public:
    explicit DocumentCells(dao::Database& db)
        : numbers_(db.openTable("SS実数テーブル", "IDX1")), texts_(db.openTable("SS文字テーブル", "IDX1")) {}

    // A cell with no row and a cell holding Null both come back as 0, so callers can compare and
    // copy without a Null test but cannot tell an absent cell from a zero.
    dao::Variant number(int row, int col) {
        numbers_.Seek("=", {1.0, 0.0, static_cast<double>(row), static_cast<double>(col)});
        if (numbers_.NoMatch()) return 0.0;
        const auto v = numbers_["値"].value();
        return v.isNull() ? dao::Variant(0.0) : v;
    }
    // As with number(), an absent cell and a Null one look the same here: both give empty text.
    std::string text(int row, int col) {
        texts_.Seek("=", {1.0, 0.0, static_cast<double>(row), static_cast<double>(col)});
        if (texts_.NoMatch()) return {};
        const auto v = texts_["値"].value();
        return v.isNull() ? std::string() : v.toText();
    }
    void setNumber(int row, int col, const dao::Variant& v) { put(numbers_, row, col, v); }
    void setText(int row, int col, const std::string& v) { put(texts_, row, col, v); }

private:
    // Edits the cell when it is there and otherwise adds it with its four key fields, so writing a
    // cell twice leaves one row with the last value.
    static void put(dao::Recordset& rs, int row, int col, const dao::Variant& v) {
        rs.Seek("=", {1.0, 0.0, static_cast<double>(row), static_cast<double>(col)});
        if (rs.NoMatch()) {
            rs.AddNew();
            rs["頁番号"] = 1.0;
            rs["SS番号"] = 0.0;
            rs["行番号"] = static_cast<double>(row);
            rs["列番号"] = static_cast<double>(col);
        } else {
            rs.Edit();
        }
        rs["値"] = v;
        rs.Update();
    }
    dao::Recordset numbers_, texts_;
};

// A lastRow of 0 means no rows to copy: the copying loops run from 1 to lastRow.
struct DocumentHead {
    std::string office;
    int lastRow = 0;
};

// A document without a page 1 row gives an empty office and 0. A Null 最大行, or one that
// text::wholeNumber gives no value for, also counts as 0.
DocumentHead readDocumentHead(dao::Database& db) {
    DocumentHead h;
    auto q = db.openRecordset("SELECT 署, 最大行 FROM 主テーブル WHERE 頁番号 = 1");
    if (!q.Eof()) {
        h.office = q[0].value().isNull() ? std::string() : q[0].toText();
        h.lastRow = q[1].value().isNull() ? 0 : text::wholeNumber<int>(q[1].toDouble()).value_or(0);
    }
    return h;
}

// Only these two fields are set, so whatever else an existing page 1 row holds stays.
void writeDocumentHead(dao::Database& db, const std::string& office, int lastRow) {
    auto rs = db.openTable("主テーブル", "IDX1");
    rs.Seek("=", {1.0});
    if (rs.NoMatch()) {
        rs.AddNew();
        rs["頁番号"] = 1.0;
    } else {
        rs.Edit();
    }
    rs["署"] = office;
    rs["最大行"] = static_cast<double>(lastRow);
    rs.Update();
}

double numberOf(const dao::Variant& v) { return v.isNull() ? 0.0 : v.toDouble(); }

// Row r keeps its number; only the columns move. Numbers 5-10 go to 20-25, 16-22 to 30-36, 55 to
// 26 and 56 to 37; texts 3 and 4 go to 18 and 19, 12 to 27 and 23 to 38. Cells absent from the old
// row are written as 0 or empty text, so the new row has a cell for every column of the map.
void copyStatementRow(DocumentCells& from, DocumentCells& to, int r) {
    to.setNumber(r, 1, from.number(r, 1));
    to.setText(r, 2, from.text(r, 2));
    to.setText(r, 18, from.text(r, 3));
    to.setText(r, 19, from.text(r, 4));
    for (int k = 0; k < 6; ++k) to.setNumber(r, 20 + k, from.number(r, 5 + k));
    to.setText(r, 27, from.text(r, 12));
    to.setNumber(r, 28, from.number(r, 15));
    for (int k = 0; k < 7; ++k) to.setNumber(r, 30 + k, from.number(r, 16 + k));
    to.setText(r, 38, from.text(r, 23));
    // The ten breakdown items keep their order: old columns 25-54 become 39-68 one for one (a step
    // of 9 would put items 5 to 10 past the worksheet's last column, where they are lost).
    for (int k = 0; k <= 9; ++k)
        for (int j = 0; j < 3; ++j) to.setText(r, 39 + 3 * k + j, from.text(r, 25 + 3 * k + j));
    to.setNumber(r, 26, from.number(r, 55));
    to.setNumber(r, 37, from.number(r, 56));
    // Column 7 takes old column 22 unless that is 0, then old column 10. With 22 = 0 and 10 = 1200
    // it becomes 1200; with 22 = 900 it becomes 900. Both sources are also kept in their own
    // columns, 36 and 25.
    const auto c22 = from.number(r, 22);
    to.setNumber(r, 7, numberOf(c22) != 0 ? c22 : from.number(r, 10));
}

// Here the row may change as well: r is the survey's row, target the combined one. On a row the
// statement has already filled, column 7 is overwritten with the survey's column 5, so the
// statement has to be copied first.
void copySurveyRow(DocumentCells& from, DocumentCells& to, int r, int target) {
    to.setText(target, 4, from.text(r, 3));
    to.setText(target, 5, from.text(r, 4));
    to.setNumber(target, 7, from.number(r, 5));
    // A nonzero old column 11 picks column 12 instead of 6 and marks column 3. With 11 = 1, 6 =
    // 500 and 12 = 650, column 14 gets 650 and column 3 gets 1; with 11 = 0, column 14 gets 500
    // and column 3 is not written.
    const bool eleven = numberOf(from.number(r, 11)) != 0;
    to.setNumber(target, 14, eleven ? from.number(r, 12) : from.number(r, 6));
    if (eleven) to.setNumber(target, 3, 1.0);
    for (int k = 0; k < 4; ++k) to.setNumber(target, 9 + k, from.number(r, 7 + k));
    to.setNumber(target, 13, from.number(r, 14));
    to.setNumber(target, 16, from.number(r, 11));
    to.setNumber(target, 17, from.number(r, 13));
}

}  // namespace

// Gives true only when a combined document was built in this work. False covers both a document
// that is left alone and one of the files that proved unreadable; other failures leave as
// UpgradeFailure.
bool taxOfficeDocuments(FolderWork& w, bool force, bool rebuild) {
    const std::string combined = w.nameOf("SO_OPT_11.MDB");
    const std::string statement = w.nameOf("SO_OPT_04.MDB");
    const std::string survey = w.nameOf("SO_OPT_08.MDB");
    const bool statementDue = w.exists(statement) && (force || below(w.stamp(statement), "20081101"));
    const bool surveyDue = w.exists(survey) && below(w.stamp(survey), "20081001");
    // A combined document that a conversion never finished (no stamp while the old documents still
    // wait for it) is built again; any other one is the user's and stays, unless the user asked for
    // it to be built again.
    if (w.exists(combined) && !rebuild && (!w.stamp(combined).empty() || !(statementDue || surveyDue) || w.isDamaged(combined)))
        return false;
    // The old documents are opened first: one that cannot be read leaves the combined one as it is.
    dao::Database oldStatement, oldSurvey;
    if (statementDue && !w.openForRead(statement, oldStatement)) return false;
    if (surveyDue && !w.openForRead(survey, oldSurvey)) return false;
    std::string target;
    if (!w.exists(combined)) {
        target = w.writePath(combined);
    } else {
        // replacementPath throws when the work already holds this file, so no earlier step of the
        // same work may have touched the combined document.
        target = w.replacementPath(combined);
        // An unfinished document, the other case that gets here, is replaced without this call.
        if (rebuild) w.keepReplacedInTrash(combined);
    }
    dao::Database db;
    // An unreadable-file error in this block drops the combined document from the work and gives
    // false; any other database error throws and ends the whole folder work.
    const bool done = w.guarded(combined, [&] {
        db = SOU_SOUZO::CreateOpt11Database(target);
        if (!db.isOpen()) db = dao::Database::open(target);
        db.beginTrans();
        DocumentCells to(db);
        // The statement goes in before the survey, whose rows look for their partners among the
        // column 2 texts written here. Both share one transaction.
        if (statementDue) {
            dao::Database& old = oldStatement;
            const auto head = readDocumentHead(old);
            writeDocumentHead(db, head.office, head.lastRow);
            DocumentCells from(old);
            for (int r = 1; r <= head.lastRow; ++r) copyStatementRow(from, to, r);
            old.close();
        }
        if (surveyDue) {
            dao::Database& old = oldSurvey;
            const auto head = readDocumentHead(old);
            // Reads what the statement left in the new document: its office wins, and the survey's
            // is used only where that is empty.
            const auto mine = readDocumentHead(db);
            writeDocumentHead(db, mine.office.empty() ? head.office : mine.office, std::max(mine.lastRow, head.lastRow));
            int lastUsed = mine.lastRow;
            DocumentCells from(old);
            for (int r = 1; r <= head.lastRow; ++r) {
                const std::string key = from.text(r, 2);
                int target = 0;
                // Joins on the text in column 2, the lowest row first when several share it. Rows
                // appended by this loop are found too, so two survey rows with the same new key
                // end on one row, the later values over the earlier. Null counts as empty text on
                // both sides.
                auto q = db.openRecordset(
                    "SELECT 行番号 FROM SS文字テーブル WHERE 頁番号 = 1 AND SS番号 = 0 AND 列番号 = 2 AND IFNULL(値, '') = ? "
                    "ORDER BY 行番号",
                    {key});
                if (!q.Eof()) {
                    target = text::wholeNumber<int>(q[0].toDouble()).value_or(0);
                } else {
                    // Unmatched keys go below the statement's rows: after a statement of 10 rows
                    // the first one takes row 11. The key is written at once so that the next
                    // search can find it.
                    target = ++lastUsed;
                    to.setText(target, 2, key);
                }
                copySurveyRow(from, to, r, target);
            }
            old.close();
        }
        db.commitTrans();
        db.close();
    });
    if (!done) return false;
    if (statementDue) {
        // The key names stay the same under the new section. An empty old value is skipped, so it
        // cannot blank a setting already there.
        for (const char* key : {"Option3", "Check1-1", "Check1-3", "Option4", "Option5", "Combo1-0", "Check1-4", "Check1-5"}) {
            const std::string v = w.readIni("Kelmar.ini", "SO_OPT_04", key);
            if (!v.empty()) w.writeIni("Kelmar.ini", "SO_OPT_11", key, v);
        }
    }
    if (surveyDue) {
        w.writeIni("Kelmar.ini", "SO_OPT_11", "Option9", "0");
        // The survey's Option3 becomes Option7, because Option3 of SO_OPT_11 already carries the
        // statement's setting.
        const std::string v = w.readIni("Kelmar.ini", "SO_OPT_08", "Option3");
        if (!v.empty()) w.writeIni("Kelmar.ini", "SO_OPT_11", "Option7", v);
    }
    // Comes last because the stamp is what marks the document as finished: an unstamped one is
    // built again while an old document is due. It is written at the commit, together with the
    // file.
    w.stampVersion(combined);
    return true;
}

}  // namespace upgrade

namespace KELMAR {

// Only -1 forces; any other value leaves the stamps to decide.
void UpgradeTaxOfficeDocuments(int fileNumber, int force) {
    upgrade::RunAlone(upgrade::valuationFolderOf(fileNumber),
                      [&](upgrade::FolderWork& w) { upgrade::taxOfficeDocuments(w, force == -1); });
}

// The outcome is told from three flags. A failure inside the work (ran, not done) has already been
// shown, so `why` is emptied. A work that ended without building lists the damaged files, or names
// the folder when there are none. A folder that is missing or of a later version never runs the
// body, and `why` names it too.
bool RebuildTaxOfficeDocuments(int fileNumber, std::string* why) {
    const std::string folder = upgrade::valuationFolderOf(fileNumber);
    bool ran = false, built = false;
    std::string damaged;
    const bool done = upgrade::RunAlone(folder, [&](upgrade::FolderWork& w) {
        ran = true;
        w.tellAtStart("旧データコンバート（評定根基等明細書・意見価格調書の取込）");
        built = upgrade::taxOfficeDocuments(w, true, true);
        // Copied out here because the FolderWork no longer exists once RunAlone returns.
        for (const auto& d : w.damaged()) damaged += "\n" + d.message;
    });
    if (done && built) return true;
    // A failure of the work itself has been said, with its cause.
    if (why) *why = ran && !done ? std::string() : damaged.empty() ? "\n[" + folder + "]" : damaged;
    return false;
}

}  // namespace KELMAR
