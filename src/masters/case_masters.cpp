/*
 * Creates, reads and edits the case-master files by a built-in catalogue that gives each master's
 * text length and whether it keeps readings. Reading, storing and deleting make sure the file
 * exists, then open it for that one call; base copies are only looked up, not created. Unused or
 * unknown master numbers are stopped by caseRowOf, which throws before a file is made for them.
 */
#include "masters/case_masters.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "core/base/context.h"
#include "masters/db_access.h"
#include "masters/pick_rows.h"
#include "platform/dao/database.h"
#include "platform/text/cp932.h"
#include "store/creator.h"
#include "store/layouts.h"

namespace masters {

namespace {

// row, 項目, Byte, third column, カナ, listed
constexpr std::array<CaseMasterRow, kCaseMasterRows> kCaseMasterCatalogue{{
    {1, "建物用途（直接法）", 24, 0, 0, true},
    {2, "収益事例番号", 20, 1, 0, true},
    {3, "その他の収入摘要", 60, 0, 0, false},
    {4, "公租公課算出根拠", 40, 0, 0, true},
    {5, "貸倒れ準備金算出根拠", 40, 0, 0, false},
    {6, "その他費用算出根拠", 40, 0, 0, true},
    {7, "所在及び地番", 60, 1, 0, true},
    {8, "建物用途（間接法）", 36, 0, 0, false},
    {9, "入居状況", 36, 0, 0, false},
    {10, "事情の内容", 18, 0, 0, false},
    {11, "付近の目標物", 30, 1, 0, true},
    {12, "地域の特性", 100, 0, 0, true},
    {13, "道路名", 24, 0, 0, true},
    {14, "最寄駅幹線", 20, 1, 1, true},
    {15, "最寄駅名", 20, 1, 1, true},
    {16, "最寄りバス停", 20, 1, 1, true},
    {17, "最寄り公共施設", 20, 0, 1, true},
    {18, "最寄り商業施設", 20, 0, 1, true},
    {19, "その他施設", 28, 0, 1, true},
    {20, "危険・嫌悪施設", 20, 0, 0, true},
    {21, "環境条件その他", 100, 0, 0, true},
    {22, "画地条件その他", 32, 0, 0, false},
    {23, "支払時期", 20, 0, 0, false},
    {24, "総収益内訳用途（様式１）", 14, 0, 0, false},
    {25, "取引事例番号", 20, 0, 0, false},
    {26, "現況地目", 16, 1, 0, true},
    {27, "樹種", 20, 0, 0, false},
    {28, "最寄り集落", 28, 0, 0, false},
    {29, "最寄り市場", 28, 0, 0, false},
    {30, "造成事例番号", 20, 0, 0, true},
    {31, "造成主要接続道路名", 30, 0, 0, true},
    {32, "造成地の周辺土地利用", 70, 0, 0, true},
    {33, "周辺地域の状況", 60, 0, 0, true},
    {34, "市街化進行の程度", 60, 0, 0, true},
    {35, "造成画地その他", 26, 0, 0, true},
    {36, "直接工事費項目", 18, 0, 0, true},
    {37, "間接工事費項目", 18, 0, 0, true},
    {38, "付帯費用項目", 18, 0, 0, true},
    {39, "標準化補正の内訳", 24, 0, 0, true},
    {40, "敷地利用の状況", 36, 0, 0, false},
    {41, "周辺の土地利用状況", 44, 0, 0, false},
    {42, "主要な交通施設", 40, 0, 0, false},
    {43, "標準的使用", 44, 0, 0, false},
    {44, "最有効使用（宅地）", 54, 0, 0, false},
    {45, "原価法不適用理由", 80, 0, 0, false},
    {46, "基準地の敷地利用の現況宅地", 48, 0, 0, false},
    {47, "基準地の周辺の土地利用現況", 64, 0, 0, false},
    {48, "基準地の利用の現況・見込地", 46, 0, 0, false},
    {49, "基準地の利用の現況・林地", 48, 0, 0, false},
    {50, "搬出地点までの搬出方法", 24, 0, 0, false},
    {51, "搬出地点の道路の状況", 16, 0, 0, false},
    {52, "最寄駅", 28, 0, 0, false},
    {53, "最寄集落", 22, 0, 0, false},
    {54, "地域の特性", 12, 0, 0, false},
    {55, "最有効使用（見込地・林地）", 50, 0, 0, false},
    {56, "標準地の敷地利用の現況宅地", 36, 0, 0, false},
    {57, "標準地の周辺の土地利用現況", 44, 0, 0, false},
    {58, "間取り　（賃貸事例）", 14, 0, 0, false},
    {59, "間取り（Ｈ１１賃貸事例）", 16, 1, 0, true},
    {60, "事情の内容（Ｈ１１賃貸事例）", 18, 1, 0, true},
    {61, "用途（Ｈ１１賃貸事例）", 36, 1, 0, true},
    {62, "取引価格その他特記事項", 64, 0, 0, false},
    {63, "備考欄その他特記事項", 100, 0, 0, false},
    {64, "維持管理の状態", 6, 0, 0, false},
    {65, "タイプ商業系", 16, 0, 0, false},
    {66, "タイプ住宅系", 16, 0, 0, false},
    {67, "建物品等", 6, 0, 0, false},
    {68, "維持管理の状態", 6, 0, 0, false},
    {69, "費用項目名", 24, 0, 0, false},
    {70, "空調設備", 26, 0, 0, false},
    {71, "セキュリティ", 26, 0, 0, false},
    {72, "テナントの状況", 26, 0, 0, false},
    {73, "間取り（収益取引）", 26, 0, 0, false},
    {74, "管理人", 26, 0, 0, false},
    {75, "購入目的", 20, 0, 0, false},
    {76, "用途（利回り事例）", 16, 0, 0, false},
    {77, "", 0, 0, 0, false},
    {78, "", 0, 0, 0, false},
    {79, "", 0, 0, 0, false},
    {80, "総収益内訳用途", 24, 0, 0, true},
    {81, "共益費の算出根拠", 64, 0, 0, true},
    {82, "貸倒れ損失の算出根拠", 46, 0, 0, true},
}};

const char* const kCaseMastersTable = "マスタ";
// Serves both as the size of the field in INIT_MST and as the limit in putCaseMasterText, so the
// check and the files stay in step. Files already created keep the size they were made with.
constexpr std::size_t kReadingLength = 100;  // 内容２, in characters

// Rows 77 to 79 (masters 84 to 86) hold no master.
const CaseMasterRow& caseRowOf(int n) {
    // The length 0 marks an unused row; refusing it here keeps ensureCaseMaster from creating a
    // file whose text field has no length.
    const CaseMasterRow* row = caseMasterRow(n);
    if (!row || row->bytes == 0) throw std::out_of_range("no case master " + std::to_string(n));
    return *row;
}

std::string fileName(int n) {
    char buf[32];
    // Pads to three digits, so 8 gives "mst_008.MDB".
    std::snprintf(buf, sizeof buf, "mst_%03d.MDB", n);
    return buf;
}

// Counts code points by skipping UTF-8 continuation bytes (binary 10xxxxxx): "カナ" is six bytes and
// counts as 2.
std::size_t characters(const std::string& utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

std::span<const CaseMasterRow> CaseMasterCatalogue() { return kCaseMasterCatalogue; }

const CaseMasterRow* caseMasterRow(int n) {
    if (n < kFirstCaseMaster || n > kLastCaseMaster) return nullptr;
    // Master 8 is index 0 and master 89 index 81. The position alone identifies the row, so the
    // catalogue must stay in order without gaps, which is why the unused rows remain in it. The
    // pointer refers to static data and stays valid.
    return &kCaseMasterCatalogue[static_cast<std::size_t>(n - kFirstCaseMaster)];
}

bool isReadingCaseMaster(int n) {
    const CaseMasterRow* row = caseMasterRow(n);
    return row && row->kana == 1;
}

// An existing file is answered under the name it has on disk; otherwise the standard name is
// returned, ready for creation.
std::string caseMasterPath(int n) {
    const std::string path = joinPath(core::folders().CaseMasterFolder, fileName(n));
    const std::string found = findFile(path);
    return found.empty() ? path : found;
}

// Only builds the name; readCaseMaster looks for the file itself and reports it when it is
// missing.
std::string caseMasterBaseCopyPath(int n) {
    return joinPath(joinPath(joinPath(core::folders().ProgramFolder, "KIHON"), "MST_KAN"), fileName(n));
}

void INIT_MST(int kind, int length, const std::string& path) {
    // Checked before anything is created, so a wrong kind leaves no file behind.
    if (kind != 4 && kind != 6) throw std::invalid_argument("case masters are made in kinds 4 and 6");
    // The primary index on 内容 is what keeps the texts distinct, and putCaseMasterText and
    // deleteCaseMasterTexts seek by it.
    store::TableLayout t{kCaseMastersTable, {store::Txt("内容", length)}, {store::Primary({"内容"})}};
    if (kind == 6) t.fields.push_back(store::Txt("内容２", static_cast<int>(kReadingLength)));
    store::createDatabase(path, store::DatabaseLayout{"case-master", {std::move(t)}, false, false});
}

int ensureCaseMaster(int n) {
    // Taken first so that a number without a master throws before the folder or file is created.
    const CaseMasterRow& row = caseRowOf(n);
    ensureFolder(core::folders().CaseMasterFolder);
    const std::string path = caseMasterPath(n);
    // An existing file is not compared with the catalogue, so a changed length in the catalogue
    // reaches new files only.
    if (!fileExists(path)) INIT_MST(row.kana == 1 ? 6 : 4, row.bytes, path);
    return row.bytes;
}

std::vector<MasterEntry> readCaseMaster(int n, bool fromBaseCopy) {
    std::string path;
    if (fromBaseCopy) {
        // Called only for its exception on a number without a master; the other branch gets the
        // same check through ensureCaseMaster.
        caseRowOf(n);
        path = findFile(caseMasterBaseCopyPath(n));
        if (path.empty()) throw std::runtime_error("基本マスタが見つかりません。\r\n" + caseMasterBaseCopyPath(n));
        // The shipped copy may carry a read-only attribute.
        std::error_code ec;
        // The error code form does not throw, so a failure to change the attribute is passed over
        // and the open below decides whether the copy can be read.
        std::filesystem::permissions(path, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, ec);
    } else {
        ensureCaseMaster(n);
        path = caseMasterPath(n);
    }
    auto db = openMasterDatabase(path);
    std::vector<MasterEntry> out;
    // Reading order needs a sorted query because the index runs by 内容; the other masters simply
    // follow the index and get an empty reading.
    if (isReadingCaseMaster(n)) {
        for (auto rs = db.openRecordset("SELECT 内容, 内容２ FROM マスタ ORDER BY 内容２, 内容"); !rs.Eof(); rs.MoveNext())
            out.push_back({rs["内容"].toText(), rs["内容２"].toText()});
    } else {
        for (auto rs = db.openTable(kCaseMastersTable, "IDX1"); !rs.Eof(); rs.MoveNext()) out.push_back({rs["内容"].toText(), {}});
    }
    return out;
}

// The number and the lengths are checked before the file is created or opened. A blank text
// returns quietly, but only after the number has been checked.
void putCaseMasterText(int n, const std::string& text, const std::string& reading) {
    const CaseMasterRow& row = caseRowOf(n);
    if (trimBlanks(text).empty()) return;
    const bool withReading = row.kana == 1;
    // The text is measured in Shift-JIS bytes and the reading in characters. Master 71 allows 6
    // bytes, so three full-width characters fit and four, at 8 bytes, throw. The reading is not
    // measured for a master that keeps none, as it is not stored.
    if (static_cast<int>(text::sjisLength(text)) > row.bytes || (withReading && characters(reading) > kReadingLength))
        throw TextTooLong(registrationFailedMessage());
    ensureCaseMaster(n);
    auto db = openMasterDatabase(caseMasterPath(n));
    auto rs = db.openTable(kCaseMastersTable, "IDX1");
    // The text is sought and stored as given; blanks were trimmed only for the test above.
    rs.Seek("=", {text});
    if (rs.NoMatch()) rs.AddNew();
    else rs.Edit();
    rs["内容"] = text;
    // Replaces the reading of an existing entry even when the new one is empty, so a call without
    // the reading argument clears it.
    if (withReading) rs["内容２"] = reading;
    rs.Update();
}

std::vector<std::string> deleteCaseMasterTexts(int n, const std::vector<std::string>& texts) {
    std::vector<std::string> deleted;
    // An empty list ends here before the number is checked or a file is created.
    if (texts.empty()) return deleted;
    ensureCaseMaster(n);
    auto db = openMasterDatabase(caseMasterPath(n));
    auto rs = db.openTable(kCaseMastersTable, "IDX1");
    for (const auto& t : texts) {
        rs.Seek("=", {t});
        // A text that is not found is left out of the answer. One given twice is reported once,
        // because its row is gone by the second seek.
        if (rs.NoMatch()) continue;
        rs.Delete();
        deleted.push_back(t);
    }
    return deleted;
}

}  // namespace masters
