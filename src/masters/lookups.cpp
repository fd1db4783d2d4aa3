/*
 * Turns codes into names from the reference databases, fills picker lists and adds typed texts to
 * masters. The single-field lookups go through fieldByCode, which answers failures with an empty
 * text, while the prefecture-based list fillers and the text registrations report theirs in
 * message boxes. Several functions put their path in core::openFile().CurrentMdbPath, and
 * AddToCurrentMaster writes to whatever path stands there, so the order of calls matters. The last
 * part reduces a typed postal code to its digits and attaches that to a text box.
 */
#include "masters/lookups.h"

#include <cmath>
#include <cstdio>

#include "core/base/context.h"
#include "masters/db_access.h"
#include "masters/general_masters.h"
#include "masters/master_catalogue.h"
#include "masters/master_spec.h"
#include "masters/pick_rows.h"
#include "masters/prefecture_masters.h"
#include "platform/dao/database.h"
#include "platform/dao/like.h"
#include "platform/forms/controls.h"
#include "platform/forms/message_box.h"
#include "platform/text/cp932.h"
#include "platform/text/decimal_text.h"

namespace KELMAR {

namespace {

using masters::trimBlanks;

// Adds the text to a free-text master's table unless it is already there.
void addTextIfMissing(dao::Database& db, const std::string& table, const std::string& text) {
    auto rs = db.openTable(table, "IDX1");
    // The match is on the text as given; it is neither trimmed nor cut here, so callers check
    // blankness and length first.
    rs.Seek("=", {text});
    if (!rs.NoMatch()) return;
    rs.AddNew();
    rs["内容"] = text;
    rs.Update();
}

std::string twoDigits(double code) {
    // Code 5 becomes "05", the form used in the database file names and at the front of the postal
    // tables' local code.
    return text::PaddedWhole(code, 2);
}

std::string municipalityPath(double pref) {
    return masters::joinPath(core::folders().CaseMasterFolder, "MST_003_" + twoDigits(pref) + ".MDB");
}

// The first マスタ row (コード order) with that code, as one field; empty when anything is missing.
std::string fieldByCode(const std::string& path, double code, const std::string& field) {
    const std::string file = masters::findFile(path);
    if (file.empty()) return {};
    // Any failure while opening or reading ends as an empty text, so a caller cannot tell a
    // damaged file from a missing row.
    try {
        auto db = masters::openMasterDatabase(file);
        auto rs = db.openRecordset("SELECT * FROM マスタ WHERE コード = ? ORDER BY コード", {code});
        if (rs.Eof()) return {};
        return rs[field].toText();
    } catch (const std::exception&) {
        return {};
    }
}

// Both the first postal query and the skip in the second loop compare with this text, so they must
// keep using the same constant.
const std::string kCatchAll = "ｲｶﾆｹｲｻｲｶﾞﾅｲﾊﾞｱｲ";

}  // namespace

std::string GetMasterFieldByCode(const std::string& path, const std::string& code, const std::string& field) {
    // The code text is compared by its number, so "05" finds the row with code 5.
    return fieldByCode(path, masters::leadingNumber(code), field);
}

// The temporary object lives until its name has been copied into the result, but its cache and
// open database go with it; loops should keep one PrefectureNames instead.
std::string GetPrefectureName(double code) { return PrefectureNames()(code); }

PrefectureNames::PrefectureNames() = default;
// Defined here because the header only forward-declares dao::Database, and destroying the
// unique_ptr needs the complete type.
PrefectureNames::~PrefectureNames() = default;

const std::string& PrefectureNames::operator()(double code) {
    // The code as its two-digit text reads back (GetMasterFieldByCode's key).
    const double key = masters::leadingNumber(twoDigits(code));
    // The entry is inserted empty before the lookup. A missing row or a failed read leaves it so,
    // and the same code is not queried again. References handed out stay valid, as later
    // insertions into a std::map do not move its elements.
    auto [it, fresh] = names_.try_emplace(key);
    if (!fresh) return it->second;
    if (!opened_) {
        // Set before the attempt, so a failed open is not repeated for each further code; db_ then
        // stays null and new codes read as empty.
        opened_ = true;
        try {
            // The prefecture master is generated base data: made (with its 47 rows) when missing.
            masters::seedPrefectureMaster();
            const std::string file = masters::findFile(masters::prefectureMasterPath(2));
            if (!file.empty()) db_ = std::make_unique<dao::Database>(masters::openMasterDatabase(file));
        } catch (const std::exception&) {
            db_.reset();
        }
    }
    if (!db_) return it->second;
    try {
        auto rs = db_->openRecordset("SELECT * FROM マスタ WHERE コード = ? ORDER BY コード", {key});
        if (!rs.Eof()) it->second = rs["内容"].toText();
    } catch (const std::exception&) {
    }
    return it->second;
}

std::string GetMunicipalityField(double pref, double city, const std::string& field) {
    return fieldByCode(municipalityPath(pref), city, field.empty() ? "印刷内容" : field);
}

std::string GetCityLandNumberLabel(double pref, double city, const std::string& kind) {
    if (pref == 0 || city == 0) return {};
    const std::string k = trimBlanks(kind);
    if (k == "標準地") return fieldByCode(municipalityPath(pref), city, "標準地番号");
    if (k == "基準地") return fieldByCode(municipalityPath(pref), city, "基準地番号");
    return {};
}

masters::PickerFill FillMunicipalityList(double pref) {
    masters::PickerFill fill;
    if (pref == 0) {
        fill.visible = false;
        return fill;
    }
    const std::string path = municipalityPath(pref);
    // The path and the pick state are set before the file is looked for, so they name this
    // prefecture even when the answer is a hidden fill. Prefecture 0 returns earlier and leaves
    // them alone.
    core::openFile().CurrentMdbPath = path;
    masters::pickState().MasterKind = 1;
    masters::pickState().MasterTextLength = 30;
    const std::string file = masters::findFile(path);
    if (file.empty()) {
        // Looked up, never made: a prefecture's municipalities are registered in their own window.
        fill.visible = false;
        forms::MsgBox("対象のファイルが存在しません！", forms::vbExclamation);
        return fill;
    }
    fill.backColor = masters::kTeal;
    auto db = masters::openMasterDatabase(file);
    auto rs = db.openTable("マスタ", "IDX1");
    double last = 0;
    if (!rs.Eof()) {
        rs.MoveLast();
        last = rs["行番号"].toDouble();
    }
    for (int n = 1; n <= last; ++n) {
        rs.Seek("=", {static_cast<double>(n)});
        if (rs.NoMatch()) continue;
        // The master's unused lines (no name) are no municipality: they would list as bare "0".
        if (rs["内容"].toText().find_first_not_of(" ") == std::string::npos) continue;
        fill.rows.push_back(text::FixedDecimals(rs["コード"].toDouble(), 0) + rs["内容"].toText());
    }
    return fill;
}

masters::PickerFill ShowPostalCodeList(double pref, double city, const std::string& kana) {
    masters::PickerFill fill;
    const std::string path = masters::joinPath(core::folders().CaseMasterFolder, "YUU_" + twoDigits(pref) + ".MDB");
    core::openFile().CurrentMdbPath = path;
    if (!masters::fileExists(path)) {
        fill.visible = false;
        forms::MsgBox("対象の郵便番号ファイルが見つかりません！", forms::vbExclamation);
        return fill;
    }
    fill.backColor = masters::kTeal;
    // Prefecture 13 and municipality 101 give "13101", the value compared with フィールド1.
    const std::string local = twoDigits(pref) + text::PaddedWhole(city, 3);
    auto db = masters::openMasterDatabase(path);
    for (auto rs = db.openRecordset("SELECT フィールド3, フィールド9 FROM KEN_ALL WHERE フィールド1 = ? AND "
                                    "フィールド6 = ? ORDER BY フィールド6",
                                    {std::string(local), kCatchAll});
         !rs.Eof(); rs.MoveNext())
        fill.rows.push_back(rs["フィールド3"].toText() + rs["フィールド9"].toText());
    // Only trailing blanks go. An empty prefix leaves the pattern "*", which lists all towns of
    // the municipality.
    const std::string prefix = masters::rtrimBlanks(kana);
    for (auto rs = db.openRecordset("SELECT フィールド3, フィールド6, フィールド9 FROM KEN_ALL WHERE フィールド1 = ? "
                                    "AND VBLIKE(フィールド6, ?) ORDER BY フィールド6",
                                    {std::string(local), dao::likeEscape(prefix) + "*"});
         !rs.Eof(); rs.MoveNext()) {
        // The prefix can match the catch-all reading as well; those rows were listed by the first
        // query and would otherwise appear twice.
        if (trimBlanks(rs["フィールド6"].toText()) == kCatchAll) continue;
        fill.rows.push_back(rs["フィールド3"].toText() + rs["フィールド9"].toText());
    }
    if (fill.rows.empty()) fill.visible = false;
    return fill;
}

bool RegisterMasterText(int number, const std::string& text) {
    const std::string path = masters::masterPath(number);
    core::openFile().CurrentMdbPath = path;
    // Must run before the tests below, which read the kind and length from the shared pick state.
    // Path and state are therefore changed even when the text is then turned down.
    SetMasterSpec(number);
    if (trimBlanks(text).empty()) return false;
    if (masters::pickState().MasterKind != 3) return false;
    // An over-long text is thrown into the same handler as file errors, so one message serves both
    // and the exception's own wording is not shown.
    try {
        // Longer than the list shows: it would come back cut when picked.
        if (static_cast<int>(text::sjisLength(text)) > masters::pickState().MasterTextLength)
            throw masters::TextTooLong("too long");
        masters::ensureGeneralMaster(number);
        auto db = masters::openMasterDatabase(path);
        addTextIfMissing(db, "主テーブル", text);
        return true;
    } catch (const std::exception&) {
        forms::MsgBox(masters::registrationFailedMessage(), forms::vbExclamation);
        return false;
    }
}

bool AddToCurrentMaster(int length, const std::string& text) {
    // The target is whichever path an earlier call left in the shared state, so that call must
    // come first.
    const std::string path = core::openFile().CurrentMdbPath;
    if (trimBlanks(text).empty()) return false;
    try {
        if (static_cast<int>(text::sjisLength(text)) > length) throw masters::TextTooLong("too long");
        masters::ensureFolder(core::folders().MasterFolder);
        // The length shapes the file only when it is created; for an existing file it serves just
        // as the limit tested above.
        if (!masters::fileExists(path)) masters::createPrefectureMasterFile(4, length, path);
        auto db = masters::openMasterDatabase(path);
        addTextIfMissing(db, "マスタ", text);
        return true;
    } catch (const std::exception&) {
        forms::MsgBox(masters::registrationFailedMessage(), forms::vbExclamation);
        return false;
    }
}

void SeedMaster110() {
    const std::string path = masters::masterPath(110);
    core::openFile().CurrentMdbPath = path;
    SetMasterSpec(110);
    if (masters::fileExists(path)) return;
    // Master 110 is created before 107 is looked for. Without 107 it stays empty, and later calls
    // stop at the existence test above.
    masters::ensureGeneralMaster(110);
    const std::string from = masters::findFile(masters::masterPath(107));
    if (from.empty()) return;
    const int length107 = masters::catalogueRow(107)->bytes;
    std::vector<std::string> texts;
    {
        // The texts are collected first, and this block closes master 107 before 110 is opened for
        // writing.
        auto src = masters::openMasterDatabase(from);
        for (auto rs = src.openTable("主テーブル"); !rs.Eof(); rs.MoveNext())
            texts.push_back(masters::rtrimBlanks(text::sjisLeft(rs["内容"].toText(), length107)));
    }
    auto db = masters::openMasterDatabase(path);
    auto rs = db.openTable("主テーブル", "IDX1");
    for (const auto& t : texts) {
        // 内容 is the key: a text that two rows of 107 share after the cut is added once.
        rs.Seek("=", {t});
        if (!rs.NoMatch()) continue;
        rs.AddNew();
        rs["内容"] = t;
        rs.Update();
    }
}

masters::PickerFill FillManagementNameList(const std::string& path) {
    masters::PickerFill fill;
    fill.backColor = masters::kTeal;
    const std::string file = masters::findFile(path);
    // A missing file gives an empty list without a message, and the fill is not hidden here.
    if (file.empty()) return fill;
    auto db = masters::openMasterDatabase(file);
    for (auto rs = db.openRecordset("SELECT 管理名 FROM 主テーブル GROUP BY 管理名 ORDER BY 管理名"); !rs.Eof();
         rs.MoveNext()) {
        std::string t = rs["管理名"].toText();
        if (!t.empty()) fill.rows.push_back(t);
    }
    return fill;
}

}  // namespace KELMAR

namespace masters {

std::string postalCodeDigits(const std::string& typed) {
    std::string digits;
    // Walks the UTF-8 bytes and is all or nothing: the first character that is neither digit nor
    // accepted separator returns the typed text untouched. "〒154-0017" skips three bytes, takes
    // 154, skips the hyphen and ends as "1540017". The number of digits is not checked, so "12-3"
    // gives "123".
    for (std::size_t i = 0; i < typed.size();) {
        const unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c >= '0' && c <= '9') {
            digits += static_cast<char>(c);
            ++i;
        } else if (c == '-' || c == ' ') {
            ++i;
        } else if (i + 2 < typed.size() && typed.compare(i, 2, "\xEF\xBC") == 0) {
            // Full-width: digits EF BC 90-99, hyphen-minus EF BC 8D.
            const unsigned char d = static_cast<unsigned char>(typed[i + 2]);
            // A third byte of 0x95 gives 0x95 - 0x90 = 5, so '5'. Other characters sharing these
            // two lead bytes, such as full-width letters, return the text as typed.
            if (d >= 0x90 && d <= 0x99) digits += static_cast<char>('0' + (d - 0x90));
            else if (d != 0x8D) return typed;
            i += 3;
        } else if (typed.compare(i, 3, "\xE3\x80\x92") == 0 || typed.compare(i, 3, "\xE3\x83\xBC") == 0 ||
                   typed.compare(i, 3, "\xE2\x80\x90") == 0 || typed.compare(i, 3, "\xE2\x88\x92") == 0 ||
                   typed.compare(i, 3, "\xE3\x80\x80") == 0) {
            i += 3;  // 〒, ー, ‐, −, the full-width space
        } else {
            return typed;
        }
    }
    return digits;
}

void takePostalCodeWithHyphen(forms::TextBox& box) { box.setTypedTextFilter(postalCodeDigits); }

}  // namespace masters
