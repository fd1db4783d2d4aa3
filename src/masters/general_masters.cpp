/*
 * Creates, reads and edits the general master databases, with the catalogue deciding the line
 * count, byte length and layout of each. Reading and writing call ensureGeneralMaster before
 * opening a master's own file, so a missing one is made first. Lined masters are keyed by line
 * number and rewritten whole in one transaction; the others are keyed by the text itself and
 * changed row by row.
 */
#include "masters/general_masters.h"

#include <filesystem>

#include "core/base/context.h"
#include "masters/db_access.h"
#include "masters/master_catalogue.h"
#include "masters/pick_rows.h"
#include "platform/dao/database.h"
#include "platform/dao/like.h"
#include "platform/text/cp932.h"

namespace masters {

namespace {

const char* const kGeneralMastersTable = "主テーブル";

const MasterCatalogueRow& catalogueRowOf(int n) {
    const MasterCatalogueRow* row = catalogueRow(n);
    // Numbers below 2 are refused even if the catalogue has a row for them.
    if (!row || n < 2) throw std::out_of_range("no general master " + std::to_string(n));
    return *row;
}

void checkLength(int n, const std::string& text) {
    const int bytes = catalogueRowOf(n).bytes;
    // The limit counts Shift_JIS bytes, not characters: a length of 30 takes 15 full-width
    // characters. A text of exactly the limit passes.
    if (static_cast<int>(text::sjisLength(text)) > bytes) throw TextTooLong(registrationFailedMessage());
}

}  // namespace

std::string registrationFailedMessage() {
    return "マスタの登録に失敗しました。\r\n文字数を少なくして再度行って下さい。";
}

int ensureGeneralMaster(int n) {
    const MasterCatalogueRow& row = catalogueRowOf(n);
    ensureFolder(core::folders().MasterFolder);
    const std::string path = masterPath(n);
    if (!fileExists(path)) createMasterFile(static_cast<int>(layoutOf(n)), path);
    return row.bytes;
}

std::string baseCopyPath(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "mst_%03d.MDB", n);
    return joinPath(joinPath(joinPath(core::folders().ProgramFolder, "KIHON"), "MST"), name);
}

bool hasBaseCopy(int n) { return !findFile(baseCopyPath(n)).empty(); }

std::vector<std::string> readLinedMaster(int n, bool fromBaseCopy) {
    const MasterCatalogueRow& row = catalogueRowOf(n);
    std::vector<std::string> lines(static_cast<std::size_t>(row.lines));
    std::string path;
    if (fromBaseCopy) {
        path = findFile(baseCopyPath(n));
        // The vector already has its full size, so a caller without a base copy still gets
        // row.lines empty strings.
        if (path.empty()) return lines;
        // The shipped copy may carry a read-only attribute.
        std::error_code ec;
        // The error code overload does not throw for a failed change, and opening is tried
        // regardless.
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
    } else {
        ensureGeneralMaster(n);
        path = masterPath(n);
    }
    auto db = openMasterDatabase(path);
    auto rs = db.openTable(kGeneralMastersTable, "IDX1");
    for (int i = 1; i <= row.lines; ++i) {
        // Seeking each number keeps gaps in place: with rows 1 and 3 stored, lines[1] stays empty
        // and row 3 still lands in lines[2].
        rs.Seek("=", {static_cast<double>(i)});
        if (!rs.NoMatch()) lines[i - 1] = rs["内容"].toText();
    }
    return lines;
}

std::vector<MasterEntry> readFreeMaster(int n, const std::string& readingPrefix) {
    ensureGeneralMaster(n);
    auto db = openMasterDatabase(masterPath(n));
    std::vector<MasterEntry> out;
    if (layoutOf(n) == MasterLayout::Reading) {
        std::string sql = "SELECT 内容, 内容２ FROM 主テーブル";
        std::vector<dao::Variant> params;
        if (!readingPrefix.empty()) {
            sql += " WHERE VBLIKE(内容２, ?)";
            // Escaping makes wildcard characters in the prefix literal, leaving the appended
            // asterisk as the only pattern.
            params.emplace_back(dao::likeEscape(readingPrefix) + "*");
        }
        sql += " ORDER BY 内容２, 内容";
        for (auto rs = db.openRecordset(sql, params); !rs.Eof(); rs.MoveNext())
            out.push_back({rs["内容"].toText(), rs["内容２"].toText()});
    } else {
        for (auto rs = db.openTable(kGeneralMastersTable, "IDX1"); !rs.Eof(); rs.MoveNext())
            out.push_back({rs["内容"].toText(), {}});
    }
    return out;
}

void writeLinedMaster(int n, const std::vector<std::string>& lines) {
    const MasterCatalogueRow& row = catalogueRowOf(n);
    // Each line passed in is checked, including any beyond row.lines that would not be stored, so
    // one long surplus line refuses the whole call.
    for (const auto& l : lines) checkLength(n, l);
    ensureGeneralMaster(n);
    auto db = openMasterDatabase(masterPath(n));
    // The lines are replaced together or not at all. The recordset lives inside the try block, so
    // it is gone before the handler rolls back.
    db.beginTrans();
    try {
        auto rs = db.openTable(kGeneralMastersTable, "IDX1");
        for (int i = 1; i <= row.lines; ++i) {
            rs.Seek("=", {static_cast<double>(i)});
            if (rs.NoMatch()) rs.AddNew();
            else rs.Edit();
            rs["行番号"] = static_cast<double>(i);
            rs["内容"] = static_cast<std::size_t>(i) <= lines.size() ? lines[i - 1] : std::string();
            rs.Update();
        }
        rs.Close();
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
}

void putMasterText(int n, const std::string& text, const std::string& reading) {
    // This test comes before the layout test, so a blank text returns quietly even for a lined
    // master.
    if (trimBlanks(text).empty()) return;
    if (layoutOf(n) == MasterLayout::Lined) throw std::logic_error("a lined master takes whole lines");
    checkLength(n, text);
    ensureGeneralMaster(n);
    auto db = openMasterDatabase(masterPath(n));
    auto rs = db.openTable(kGeneralMastersTable, "IDX1");
    rs.Seek("=", {text});
    if (rs.NoMatch()) rs.AddNew();
    else rs.Edit();
    rs["内容"] = text;
    // An over-long reading is cut, whereas an over-long text throws. An empty reading replaces the
    // one stored.
    if (layoutOf(n) == MasterLayout::Reading) rs["内容２"] = text::sjisLeft(reading, 200);
    rs.Update();
}

std::vector<std::string> deleteMasterTexts(int n, const std::vector<std::string>& texts) {
    std::vector<std::string> deleted;
    if (texts.empty()) return deleted;
    ensureGeneralMaster(n);
    auto db = openMasterDatabase(masterPath(n));
    auto rs = db.openTable(kGeneralMastersTable, "IDX1");
    for (const auto& t : texts) {
        rs.Seek("=", {t});
        // Texts without a row are passed over, so the answer may be shorter than the request. Each
        // deletion stands on its own, without a transaction.
        if (rs.NoMatch()) continue;
        rs.Delete();
        deleted.push_back(t);
    }
    return deleted;
}

}  // namespace masters
