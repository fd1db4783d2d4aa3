/*
 * Pages a document kept in one database, showing one page at a time. The number box ImN1(0) says
 * which page a load or save works on, while pageCount_ holds the highest page number, read as the
 * form loads and then adjusted by add and delete. Moving and adding commit the edits and save the
 * page on screen first, and go no further if that save fails; deleting skips the save. The free
 * functions at the top do the SQL and know nothing of the screen.
 */
#include "opinion/document_pages.h"

#include <exception>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "platform/dao/database.h"
#include "platform/forms/message_box.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace opinion {

namespace {
const char* const kPageTables[] = {"主テーブル", "実数テーブル", "文字テーブル", "メモテーブル", "オプションテーブル"};

// The page box gives a double: a whole 3.0 becomes "3", where std::to_string on the double would
// give "3.000000".
std::string pageText(double p) {
    if (p == static_cast<double>(static_cast<long long>(p))) return std::to_string(static_cast<long long>(p));
    return std::to_string(p);
}
}  // namespace

void DeleteDocumentPage(dao::Database& db, double page) {
    store::Transaction t(db);
    const std::vector<dao::Variant> p{dao::Variant(page)};
    for (const char* table : kPageTables)
        if (db.hasTable(table)) db.execute(std::string("DELETE FROM ") + table + " WHERE 頁番号 = ?", p);
    // Through negative numbers, so that no row takes a number another still holds under the
    // tables' unique keys, whatever order the rows are updated in.
    for (const char* table : kPageTables) {
        if (!db.hasTable(table)) continue;
        // Deleting page 2 of 4 turns 3 and 4 into -2 and -3 here, and the next statement makes
        // them 2 and 3. With a page of 1 or more, each moved row lands on -1 or below, so the sign
        // test finds it.
        db.execute(std::string("UPDATE ") + table + " SET 頁番号 = -(頁番号 - 1) WHERE 頁番号 > ?", p);
        db.execute(std::string("UPDATE ") + table + " SET 頁番号 = -頁番号 WHERE 頁番号 < 0");
    }
    t.commit();
}

int HighestDocumentPage(dao::Database& db) {
    auto rs = db.openRecordset("SELECT MAX(頁番号) AS AF_頁番号 FROM 主テーブル");
    if (rs.Eof()) return 0;
    const auto v = rs["AF_頁番号"];
    // MAX over an empty table still returns one row, holding NULL, so this null test and not Eof()
    // is what catches a table without pages.
    return v.isNull() ? 0 : text::wholeNumber<int>(v.toDouble()).value_or(0);
}

PagedDocument::PagedDocument(std::string windowName, std::string caption)
    : TaxOfficeDocument(std::move(windowName), std::move(caption)) {
    auto& box = ImN1.add(0);
    box.setFormat("######");
    box.setRange(0, 999999);
    // The commands work on the page this box shows: only they set it.
    box.setLocked(true);
    box.setTabStop(false);
    lblMax.setCaption("／ 1 ページ");
    // The capture copies the base handler before the assignment replaces it; calling onLoad from
    // inside would call this lambda again.
    onLoad = [this, base = onLoad] {
        base();
        ReadPageCount();
    };
}

void PagedDocument::PageCount(int count) {
    pageCount_ = count;
    lblMax.setCaption("／ " + std::to_string(count) + " ページ");
}

// A missing file, an empty table and a failed read all end as one page, so the count is never 0
// after this.
void PagedDocument::ReadPageCount() {
    int count = 1;
    try {
        if (QvGlobal::FileExists(databasePath())) {
            dao::Database db = dao::Database::open(databasePath());
            count = HighestDocumentPage(db);
            db.close();
        }
    } catch (const std::exception& e) {
        forms::MsgBox(databaseFile() + " を読めません。\n" + forms::errorWords(e), forms::vbExclamation);
        count = 1;
    }
    PageCount(count == 0 ? 1 : count);
}

void PagedDocument::DATA_GET(double page) {
    // The number goes into the box before the load, because currentPage() reads it from there.
    ImN1[0].setValue(page);
    TaxOfficeDocument::DATA_GET();
}

// The box lends its number to the save: it shows `page` for the call and gets its old value back
// whether the save succeeded or not. Page 0 reports true, so a caller with nothing to save goes
// on.
bool PagedDocument::DATA_PUT(double page) {
    if (page == 0) return true;
    const double shown = ImN1[0].value();
    ImN1[0].setValue(page);
    const bool ok = TaxOfficeDocument::saveDocument();
    ImN1[0].setValue(shown);
    return ok;
}

bool PagedDocument::saveDocument() {
    if (shownPage() == 0) return true;
    return TaxOfficeDocument::saveDocument();
}

void PagedDocument::MovePage(int direction) {
    commitEdits();
    const double p = shownPage();
    // The save precedes the range checks, so asking for the next page on page 3 of 3 stores page
    // 3, then shows the message and stays.
    if (!DATA_PUT(p)) return;
    if (direction == 1) {
        if (p <= 1) {
            forms::MsgBox("最初のページです。", forms::vbInformation);
            return;
        }
        DATA_GET(p - 1);
    } else if (direction == 2) {
        if (p >= pageCount_) {
            forms::MsgBox("最後のページです。", forms::vbInformation);
            return;
        }
        DATA_GET(p + 1);
    }
}

void PagedDocument::AddPage() {
    commitEdits();
    if (!DATA_PUT(shownPage())) return;
    // With 3 pages the count becomes 4, the controls are cleared and the box shows 4. No save of
    // page 4 is called here; that is left to the next move, add or document save.
    PageCount(pageCount_ + 1);
    DATA_CLA(0);
    ImN1[0].setValue(pageCount_);
}

void PagedDocument::DeletePage() {
    const double p = shownPage();
    const std::string ask = "[ " + pageText(p) + " ]ページのデータを削除します。\r\nよろしいですか？";
    // The second button, Cancel, is the default, so pressing Enter deletes nothing.
    if (forms::MsgBox(ask, forms::vbOKCancel | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbOK) return;
    // The only page is cleared on screen instead of being removed, which keeps the count from
    // falling to 0.
    if (p == 1 && pageCount_ == 1) {
        DATA_CLA(0);
        return;
    }
    if (QvGlobal::FileExists(databasePath())) {
        try {
            dao::Database db = dao::Database::open(databasePath());
            DeleteDocumentPage(db, p);
            db.close();
        } catch (const std::exception& e) {
            // Nothing was deleted: the pages stay as they were, and so does the screen.
            forms::MsgBox("ページを削除できません。\n" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
    }
    // The old count is kept because the next line changes pageCount_. Of 4 pages, deleting 2 loads
    // 2 again, now the former 3; deleting 4 loads 3.
    const int before = pageCount_;
    PageCount(pageCount_ - 1);
    DATA_GET(p != before ? p : p - 1);
}

std::vector<std::pair<std::string, std::string>> PagedDocument::pageTools() {
    return {{"ID_新規ページ", "新規ページ(&N)"}, {"ID_前へ", "前ページへ"}, {"ID_次へ", "次ページへ"}};
}

// True means the id was one of the page commands, not that the page changed; false leaves the id
// to the caller.
bool PagedDocument::pageCommand(const std::string& id) {
    if (id == "ID_前へ")
        MovePage(1);
    else if (id == "ID_次へ")
        MovePage(2);
    else if (id == "ID_新規ページ")
        AddPage();
    else if (id == "ID_ページ削除")
        DeletePage();
    else
        return false;
    return true;
}

}  // namespace opinion
