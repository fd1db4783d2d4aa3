/*
 * Unpacks a transaction-case archive, lists the records of its text, and stores the ticked ones in
 * a case database. Listing notes the line of each record; the import later reads the same text
 * forward and uses that line to find a row's record again. Each case is turned into card values,
 * gathered in a CardWriter, and a summary row, both written in one transaction. Code names and
 * master rows come from caches that are emptied when a run starts. Cases are committed in batches,
 * and the batch must be committed before a question is put to the user.
 */
#include "exchange/pubformat/ui/transaction_reader.h"
#include "exchange/pubformat/ui/reader_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <tuple>
#include <set>
#include <utility>

#include "caselist/code_text.h"
#include "cases/card_arithmetic.h"
#include "cases/card_calculators.h"
#include "cases/card_support.h"
#include "cases/card_wordings.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/frm_msg.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/common/cls_date.h"
#include "core/common/kelmar_address.h"
#include "core/common/kelmar_land.h"
#include "core/db/archive_password.h"
#include "core/db/kelmar_db.h"
#include "core/db/save_failure.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "maps/e7_degrees.h"
#include "masters/codes/mdu_code.h"
#include "masters/codes/uni_code.h"
#include "masters/db_access.h"
#include "output/print_v7_master.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/recordset.h"
#include "platform/dao/val.h"
#include "platform/forms/backend.h"
#include "platform/forms/grid.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/text/cp932.h"
#include "platform/text/decimal_text.h"
#include "platform/text/utf8.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"

namespace fs = std::filesystem;

namespace exchange::pubformat {

namespace {

// Control numbers count per form: number 7 is the unit price on the first form and the land size
// on the second.
const char* const kCardForm = "SO_T01_1";
const char* const kSupplementForm = "SO_T01_2";

}  // namespace

namespace reading {

// Format(n, "######"): the digits alone, nothing for 0.
std::string caseNumberText(double v) {
    if (v == 0) return {};
    return text::FixedDecimals(v, 0);
}

// ---- reading the record ----

std::string textOf(const clsPubFmt2025& rec, std::string_view longName) {
    // A name the layout lacks reads as COLDATA gives it: an empty text.
    const dao::Variant* p = rec.valueOfLongName(longName);
    if (!p) return {};
    const dao::Variant& v = *p;
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isText()) return v.text();
    return generalNumber(v.toDouble());
}

// A missing column, a null and an empty value read as 0, the same as a stored 0. The savers below
// therefore take 0 as "not given".
double numberOf(const clsPubFmt2025& rec, std::string_view longName) {
    const dao::Variant* p = rec.valueOfLongName(longName);
    if (!p) return 0;
    const dao::Variant& v = *p;
    if (v.isNull() || v.isEmpty()) return 0;
    if (v.isText()) return leadingValue(v.text());
    return v.toDouble();
}

// Strips plain spaces and tabs only; full-width spaces stay. For " 12\t" the first kept index is 1
// and the last 2, which gives "12".
std::string readerTrimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// On false, `failure` holds the text for the user. A missing file is created first, and an error
// there ends the attempt before anything is opened.
bool openImportDatabase(dao::Database& db, const std::string& path, const std::string& name,
                        const std::function<void(const std::string&)>& create, std::string& failure) {
    if (!masters::fileExists(path)) {
        try {
            create(path);
        } catch (const std::exception& e) {
            failure = "事例データベース「" + name + "」を作成できません。\r\n" + e.what();
            return false;
        }
    }
    if (KELMAR::OpenDatabase(db, path)) return true;
    failure = "事例データベース「" + name + "」を開けません。";
    return false;
}

std::string readerRightTrimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// The unified code lists of a run (the export codes its wordings by them).
std::unique_ptr<masters::clsUniCode2011>& unifiedLists() {
    static std::unique_ptr<masters::clsUniCode2011> lists;
    return lists;
}
const masters::clsUniCode2011& uniCodes() {
    // Made when first asked for and kept until the next run resets it. The folder is set before
    // the object is built.
    auto& lists = unifiedLists();
    if (!lists) {
        core::folders().UniCodeLoadFolder = core::folders().UnifiedCodeFolder;
        lists = std::make_unique<masters::clsUniCode2011>();
    }
    return *lists;
}

// The name of a code in a shared code list: the code as the line holds it, else by its value (the
// format pads codes with zeros, the lists keep them bare); a list the code file does not hold (the
// area divisions) is answered by the unified list of the same number, which the export codes by.
std::string codeName(int list, const std::string& code) {
    // "007" is looked up as it stands, then as "7"; "000" is looked up as "0". A code with a
    // character other than a digit stops after the first try. If the shared list exists but lacks
    // the code, the empty name is returned and the unified list is not asked.
    const std::string c = readerTrimmed(code);
    if (c.empty()) return {};
    std::string name = MduCode::CodeText(list, c);
    if (!name.empty()) return name;
    if (c.find_first_not_of("0123456789") != std::string::npos) return {};
    const auto nz = c.find_first_not_of('0');
    name = MduCode::CodeText(list, nz == std::string::npos ? "0" : c.substr(nz));
    if (!name.empty() || !MduCode::CodeLists(list).empty()) return name;
    return uniCodes().GetCode2Name(list, text::wholeNumber<std::int32_t>(dao::vbVal(c)).value_or(0));
}

std::string codeNameOf(int list, const clsPubFmt2025& rec, const std::string& longName) {
    return codeName(list, textOf(rec, longName));
}

// The code files' answers of one run: each file is opened once per code asked, not once per case.
std::map<std::tuple<std::string, int, std::string>, std::string>& codeFileAnswers() {
    static std::map<std::tuple<std::string, int, std::string>, std::string> answers;
    return answers;
}

std::string codeFileContent(const std::string& path, int mode, const std::string& code) {
    // The mode is part of the key because one code file gives different columns by mode. An empty
    // answer is kept too, so an unknown code does not open the file again.
    auto key = std::make_tuple(path, mode, code);
    auto& answers = codeFileAnswers();
    auto it = answers.find(key);
    if (it == answers.end())
        it = answers.emplace(std::move(key), Sou_jirei::GetCodeContent(path, static_cast<std::int16_t>(mode), 0, code)).first;
    return it->second;
}

// A value of a code file of the unified code folder (mode 3 内容, 4 官報公示, 5 評価書).
std::string codeFileValue(const char* file, int mode, const std::string& code) {
    const std::string c = readerTrimmed(code);
    if (c.empty()) return {};
    return codeFileContent(masters::joinPath(core::folders().UnifiedCodeFolder, file), mode, c);
}

// The text is filled up on the right to eight digits. The era date is read in pairs, so "060315"
// gives year 6, month 3, day 15; a shorter answer leaves the three numbers at their defaults and
// keeps the era.
EraDate eraDateOf(const std::string& western) {
    EraDate e;
    core::ClsDate d;
    d.setSeirekiDate(PAD_ZERO(western, 8));
    d.GetWareki();
    e.era = d.Era();
    const std::string w = d.WarekiDate();
    if (w.size() >= 6) {
        e.year = dao::vbVal(w.substr(0, 2));
        e.month = dao::vbVal(w.substr(2, 2));
        e.day = dao::vbVal(w.substr(4, 2));
    }
    return e;
}

EraDate eraOfYear(const std::string& year) {
    const std::string y = readerTrimmed(year);
    // A bare year is taken at its last day, so a year in which the era changed gets the later one:
    // 2019 becomes 20191231, which lies in 令和.
    return eraDateOf(y.size() >= 4 ? y.substr(0, 4) + "1231" : y);
}

// Cuts on whole characters and returns exactly `count` lines, which must be at least 1. With 4
// bytes to a line, "あいう" gives "あい" and "う", as each character takes 2. Text beyond the last line
// is dropped.
std::vector<std::string> boxLines(const std::string& text, long bytes, int count) {
    std::vector<std::string> lines(static_cast<std::size_t>(count));
    std::size_t line = 0;
    long used = 0;
    for (const std::string& ch : text::utf8::chars(text)) {
        const long width = QvGlobal::SjisByteLength(ch);
        if (used + width > bytes) {
            if (++line == lines.size()) break;
            used = 0;
        }
        lines[line] += ch;
        used += width;
    }
    return lines;
}

// ---- the masters of the case-master folder ----

std::string prefectureFile(const char* stem, double prefecture) {
    // The prefecture is written with two digits, so 7 gives a name ending in "07.MDB". An empty
    // path means that there is no such file.
    const std::string file = stem + text::PaddedWhole(prefecture, 2) + ".MDB";
    return masters::findFile(masters::joinPath(core::folders().CaseMasterFolder, file));
}

// A field of the master row whose コード equals the code; nullopt when the master or the row is missing.
std::optional<std::string> masterRow(const char* stem, double prefecture, double code, const char* field) {
    // A null field gives an empty text, while nullopt says that the master or row was not found or
    // could not be read. The column name becomes part of the statement, since it cannot be a
    // parameter; the code is bound.
    const std::string path = prefectureFile(stem, prefecture);
    if (path.empty()) return std::nullopt;
    dao::Database db;
    std::optional<std::string> out;
    try {
        if (!KELMAR::OpenDatabase(db, path)) return std::nullopt;
        auto rs = db.openRecordset(std::string("SELECT ") + field + " FROM マスタ WHERE コード = ?", {code});
        if (!rs.Eof()) {
            const dao::Variant v = rs[0].value();
            out = readerRightTrimmed(v.isNull() || v.isEmpty() ? std::string() : v.toText());
        }
    } catch (const std::exception&) {
        out.reset();
    }
    KELMAR::CloseDatabase(db);
    return out;
}

MasterLookups& lookups() {
    static MasterLookups l;
    return l;
}

std::string caseLabel(const std::string& name, double number) { return name + "－" + caseNumberText(number); }

std::vector<std::string>& passedOver() {
    static std::vector<std::string> cases;
    return cases;
}

void notePassedOver(const std::string& label) {
    auto& cases = passedOver();
    // Several refused values of one case name it once.
    if (std::find(cases.begin(), cases.end(), label) == cases.end()) cases.push_back(label);
}

std::string PassedOverNote() {
    const auto& cases = passedOver();
    if (cases.empty()) return {};
    std::string note = "※ 次の事例は、欄に入りきらない値など一部の値を取り込んでいません。\r\n";
    // Ten cases are named and the rest counted: with 13 cases, ten lines are followed by 他3件.
    for (std::size_t i = 0; i < cases.size() && i < 10; ++i) note += "　" + cases[i] + "\r\n";
    if (cases.size() > 10) note += "　他" + std::to_string(cases.size() - 10) + "件\r\n";
    return note;
}

// Must be called from inside a catch block, because it rethrows the exception being handled to
// learn its type. It does not return. A SaveError already names its case and a cancel is not a
// failure, so both pass unchanged; other standard exceptions are wrapped with the label.
void failCase(dao::Database& db, const std::string& label) {
    auto undo = [&] {
        try {
            // A rollback that fails is swallowed, so the caller sees the first error and not this
            // one.
            if (db.inTransaction()) db.rollback();
        } catch (const std::exception&) {
        }
    };
    try {
        throw;
    } catch (const core::SaveError&) {
        undo();
        throw;
    } catch (const forms::CancelledError&) {
        undo();
        throw;
    } catch (const std::exception& e) {
        undo();
        throw core::SaveError(label, core::FailureCause(e));
    }
}

// A name outside the table gives an empty text. Most callers then write nothing, which leaves an
// existing case's value as it is.
std::string mapOr(const std::string& name, std::initializer_list<std::pair<const char*, const char*>> table) {
    for (const auto& [from, to] : table)
        if (name == from) return to;
    return {};
}

bool rowTicked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return !(t.empty() || t == "0" || t == "False");
}

bool isShiftJisText(const std::string& path) {
    std::string bytes;
    shell::readWholeFile(path, bytes);
    bool high = false;
    for (unsigned char c : bytes)
        if (c >= 0x80) {
            high = true;
            break;
        }
    try {
        text::fromCp932Strict(bytes);
    } catch (const text::EncodingError&) {
        return false;
    }
    // Some UTF-8 text also decodes as Shift-JIS: the six bytes of "あい" read as three Shift-JIS
    // characters. Text with high bytes that is valid UTF-8 is therefore refused although the
    // strict decoding passed; plain ASCII is accepted.
    return !(high && text::isValidUtf8(bytes));
}

// With 3 stored and 1 from the line the result is 3; with 2 stored and 1 from the line it is 1. A
// new case has 0 stored and takes the line's value.
int KeptDivision(int fromPlotType, double stored) {
    // The format tells only leasehold (2) from the rest: a case here as 更地等 (1) or
    // 更地+借地権等 (3) keeps that when the line is not leasehold.
    if (fromPlotType != 2 && (stored == 1 || stored == 3)) return static_cast<int>(stored);
    return fromPlotType;
}

// Runs the export's wording backwards: the card word whose export form equals the list name is
// returned. A name without such a word is kept as it is.
std::string CardLandKind(const std::string& listName) {
    for (const char* card : kCardLandKinds)
        if (ExportLandKindWording(card) == listName) return card;
    return listName;
}

// Lot columns are written in mode 0 and only when they hold something, so a blank column does not
// wipe a value and mode 1 leaves them alone.
bool LotColumnTaken(int mode, const std::string& value) { return mode == 0 && !readerTrimmed(value).empty(); }

std::string CollectorName(const clsPubFmt2025& rec, MasterLookups& masters) {
    // The appraiser master is asked by prefecture and number together. The name written in the
    // line is the fallback when there is no number or no such row.
    const double code = numberOf(rec, "[収集者][評価員番号]");
    if (code != 0)
        if (const auto& row = masters.appraiserRow(numberOf(rec, "[市区町村][都道府県コード]"), code)) return *row;
    return readerTrimmed(textOf(rec, "[収集者][評価員名]"));
}

std::string PlotTypeWord(const clsPubFmt2025& rec) {
    const std::string card = codeNameOf(52, rec, "[土地][宅地類型]");
    return card.empty() ? codeFileValue("CODE_052.MDB", 3, textOf(rec, "[土地][宅地類型]")) : card;
}

// Takes the first that is known: the structure and floors, the use text, then the bare word 建物 if
// an area, price or building year is given. "木造2階建" becomes "木造2階建の敷地"; with nothing known the
// land is 更地.
std::string LandUseWords(const clsPubFmt2025& rec, const std::string& building) {
    std::string words = building;
    if (words.empty()) words = readerTrimmed(textOf(rec, "[建物][用途]"));
    if (words.empty()) {
        for (const char* ln : {"[建物][延床面積]", "[建物][建築面積]", "[取引価格][建物総額]", "[建物][建築時期・年]"})
            if (numberOf(rec, ln) != 0) words = "建物";
    }
    return words.empty() ? "更地" : words + "の敷地";
}

}  // namespace reading

using namespace reading;

// ---- conversions ----

std::string PAD_ZERO(const std::string& text, int length) {
    // Zeros go on the right, so "2024" at length 8 becomes "20240000". A text already long enough
    // is returned unchanged.
    std::string s = text;
    while (static_cast<int>(s.size()) < length) s += '0';
    return s;
}

FactorGroup CODE_YOUIN(double code) {
    struct Range {
        int from, to;
        const char* group;
        const char* file;
    };
    static const Range kRanges[] = {
        {1111, 1120, "街路", "CODE_026_010101.MDB"},     {1121, 1130, "交通接近", "CODE_026_010102.MDB"},
        {1131, 1140, "環境", "CODE_026_010103.MDB"},     {1141, 1160, "画地", "CODE_026_010104.MDB"},
        {1161, 1170, "行政", "CODE_026_010107.MDB"},     {1171, 1210, "その他", "CODE_026_010106.MDB"},
        {2111, 2120, "画地", "CODE_026_020101.MDB"},     {2121, 2130, "行政", "CODE_026_020102.MDB"},
        {2131, 2210, "その他", "CODE_026_020103.MDB"},   {3111, 3120, "交通接近", "CODE_026_030101.MDB"},
        {3121, 3130, "自然", "CODE_026_030102.MDB"},     {3131, 3140, "宅地化", "CODE_026_030103.MDB"},
        {3141, 3150, "行政", "CODE_026_030104.MDB"},     {3151, 3210, "その他", "CODE_026_030105.MDB"},
    };
    // Both ends of a range count, so 1120 is 交通接近's neighbour 街路 and 1121 is 交通接近. A code in a
    // gap, such as 1500, or 0 gives an empty group and file, which GET_YOUIN takes as no item to
    // look up.
    for (const Range& r : kRanges)
        if (code >= r.from && code <= r.to) return {r.group, masters::joinPath(core::folders().UnifiedCodeFolder, r.file)};
    return {};
}

double GET_YOUIN(const clsPubFmt2025& obTFormat, bool bHouiCut, std::vector<SO_KEISAN::HoseiRow>& rows,
                 SO_KEISAN::HoseiTotals& totals) {
    const clsPubFmt2025& rec = obTFormat;
    // The rows are rebuilt on each call, so nothing of the previous record remains. Row index 0
    // holds 詳細項目01 and index 11 holds 詳細項目12.
    rows.assign(12, SO_KEISAN::HoseiRow{});
    for (int i = 1; i <= 12; ++i) {
        char nn[8];
        std::snprintf(nn, sizeof nn, "%02d", i);
        const std::string base = std::string("[標準化補正率][詳細項目") + nn;
        SO_KEISAN::HoseiRow& r = rows[static_cast<std::size_t>(i - 1)];
        r.otherText = textOf(rec, base + "文言]");
        const double code = numberOf(rec, base + "コード]");
        // The range is checked before the cast, because converting a double that does not fit into
        // the integer is undefined. Such a code becomes 0 and finds no group.
        r.code = std::isfinite(code) && std::fabs(code) < 2e9 ? static_cast<std::int32_t>(code) : 0;
        r.percent = numberOf(rec, base + "率]");
        const FactorGroup g = CODE_YOUIN(r.code);
        r.condition = g.group;
        if (!g.codeFile.empty() && r.code != 0) r.item = codeFileContent(g.codeFile, 7, std::to_string(r.code));
    }
    totals = {};
    return SO_KEISAN::SumHoseiByJouken(rows, 12, bHouiCut, totals);
}

// ---- listing ----

int ListingErrorNumber(const std::exception& e) {
    // The types are tried from the most telling to the least: a database error's own number, the
    // system error inside an archive error, then 75 for a file system error. A general number 5 is
    // also reported as 75.
    if (auto* d = dynamic_cast<const dao::DaoError*>(&e)) return d->number();
    // A write that failed as the archive was unpacked (a full disk) has the number of its cause.
    if (auto* a = dynamic_cast<const archives::ArchiveError*>(&e); a && a->systemError() != 0)
        return QvGlobal::FileStepErrorNumber(a->systemError());
    if (dynamic_cast<const std::filesystem::filesystem_error*>(&e)) return 75;
    const int n = forms::errorNumber(e);
    return n == 5 ? 75 : n;
}

// An empty return means success; otherwise it is the text to show. `stop` is set only when
// extraction failed and was not retried, so the caller can tell that from a wrong path or a
// refused archive.
std::string PTF_UNZIP(const std::string& archive, const std::string& folder, const ListingHooks& hooks, bool* stop) {
    if (archive.empty()) return "『参照』ﾎﾞﾀﾝを押して復元元を指定してください。";
    std::error_code ec;
    if (!fs::is_regular_file(archive, ec)) return "ファイルが存在しません。『参照』ﾎﾞﾀﾝを押して復元元を指定してください。";
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
        fs::remove(folder, ec);  // lets go: a file standing where the import's own work folder goes
        if (ec) return folder + "フォルダが作成できません。";
    }
    if (fs::is_directory(folder, ec))
        // lets go: the import's own work folder, emptied
        for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
    shell::createFolders(folder);
    for (;;) {
        try {
            // lets go: unpacked into the import's own work folder, emptied above
            const auto r = archives::extract(archive, folder, KELMAR::ArchivePassword());
            // An entry that points outside the work folder ends the reading without a retry
            // question, as the same archive would be refused again.
            if (!r.refused.empty()) return "書庫に作業フォルダの外を指す項目があるため、読み込みを中止しました。\r\n" + r.refused.front();
            return {};
        } catch (const std::exception& e) {
            // A wrong password, a damaged archive, one that writes beyond the limits, a medium gone.
            const int number = !shell::isFile(archive) || !fs::is_directory(folder, ec) ? 71 : ListingErrorNumber(e);
            // What failed goes with the question as with the last word: a write that failed (a full
            // disk) is told as such, anything else as the archive it is.
            const auto* a = dynamic_cast<const archives::ArchiveError*>(&e);
            const std::string cause = a && a->systemError() != 0
                                          ? core::FailureCauseOfErrno(a->systemError(), folder)
                                          : "書庫が壊れているか、パスワードが違います。\r\n[" + archive + "]\r\n" + e.what();
            // The hook's answer decides: true extracts again, while false or a missing hook gives
            // up with the cause in the message.
            if (hooks.retry && hooks.retry(number, true, cause)) continue;
            if (stop) *stop = true;
            return "復元に失敗しました。\r\n" + cause;
        }
    }
}

std::string GET_PTF_NAME(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {};
    // The set sorts the names, so the choice does not depend on the order in which the directory
    // is read. Subfolders are not entered, and names ending in .zip, in upper or lower case, are
    // left out.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file()) continue;
        const std::string n = e.path().filename().string();
        std::string lower = n;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".zip") == 0) continue;
        names.insert(n);
    }
    return names.empty() ? std::string() : *names.begin();
}

std::string ListingStatusText(long rows) { return "ただ今、　" + std::to_string(rows) + "　件　呼出中・・・"; }

// The record stays loaded while the question is open, so a retry lists the same line. False tells
// the caller to end the listing.
bool ListOneRow(const std::function<void()>& list, const ListingHooks& hooks, Listing& out) {
    for (;;) {
        try {
            list();
            if (hooks.row) hooks.row(static_cast<long>(out.rows.size()));
            return true;
        } catch (const std::exception& e) {
            if (!hooks.retry || !hooks.retry(ListingErrorNumber(e), false, e.what())) return false;
        }
    }
}

void takeCollector(const clsPubFmt2025& rec, ListedCase& c, MasterLookups& appraisers, std::set<double>& unregistered,
                   Listing& out) {
    c.appraiser = numberOf(rec, "[収集者][評価員番号]");
    c.prefecture = numberOf(rec, "[市区町村][都道府県コード]");
    c.city = numberOf(rec, "[市区町村][市区町村コード]");
    // A record without an appraiser number is not reported as unregistered.
    if (c.appraiser == 0) return;
    const auto& row = appraisers.appraiserRow(c.prefecture, c.appraiser);
    c.creator = row.value_or(std::string());
    if (row) return;
    c.unregistered = true;
    // Each number is counted once, however many cases carry it.
    if (!unregistered.insert(c.appraiser).second) return;
    ++out.unregisteredCount;
    // The first ten numbers are listed, then a single 他, and later ones only raise the count. With
    // 12 unknown numbers the list holds 11 entries and the count is 12.
    if (out.unregistered.size() < 10) out.unregistered.push_back(generalNumber(c.appraiser));
    else if (out.unregistered.size() == 10) out.unregistered.push_back("他");
}

Listing ListTransactionArchive(const std::string& archive, const std::string& workFolder, const masters::clsPubCode2013& pub,
                               const ListingHooks& hooks) {
    Listing out;
    const std::string why = PTF_UNZIP(archive, workFolder, hooks, &out.failureIsStop);
    if (!why.empty()) {
        out.failure = why;
        return out;
    }
    const std::string name = GET_PTF_NAME(workFolder);
    if (name.empty()) {
        out.failure = "取引事例（宅地・見込地）のデータが存在しません！";
        return out;
    }
    out.textPath = masters::joinPath(workFolder, name);
    // A text that is not Shift-JIS would be stored garbled: a UTF-8 file sent by mistake is refused.
    if (!isShiftJisText(out.textPath)) {
        out.failure = "「" + name + "」は Shift-JIS のテキストではないため、読み込めません。";
        // The path is cleared so that a refused text is not carried on into the import.
        out.textPath.clear();
        return out;
    }
    clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    if (!rec.FileReadOpenText(out.textPath)) {
        out.failure = "取引事例（宅地・見込地）のデータが存在しません！";
        return out;
    }
    std::set<double> unregistered;
    MasterLookups appraisers;
    long line = 0;
    for (;;) {
        const int r = rec.FileReadExJIREI(0);
        if (r == -2) break;
        ++line;
        if (r != 0) continue;
        const auto list = [&] {
            ListedCase c;
            c.line = line;
            c.collection1 = textOf(rec, "[収集用事例番号][収集用事例番号1]");
            c.collection2 = numberOf(rec, "[収集用事例番号][収集用事例番号2]");
            c.case1 = textOf(rec, "[取引事例番号][取引事例番号1]");
            c.case2 = numberOf(rec, "[取引事例番号][取引事例番号2]");
            c.postal = textOf(rec, "[郵便番号]");
            c.place = textOf(rec, "[所在及び地番][所在地]") + textOf(rec, "[所在及び地番][地番]");
            takeCollector(rec, c, appraisers, unregistered, out);
            c.area = textOf(rec, "[行政条件][区域区分]");
            c.landCode = textOf(rec, "[土地][土地の種別]");
            c.landName = pub.GetCode2Name(136, text::wholeNumber<std::int32_t>(leadingValue(c.landCode)).value_or(0));
            // A blank code reads as 0 in the lookup above, so the name found for it is taken away.
            if (readerTrimmed(c.landCode).empty()) c.landName.clear();
            // The reader is overwritten by the next record, so the first one listed is copied
            // column by column, counting from 1, to outlast the loop.
            if (!out.sample) {
                out.sample = std::make_shared<clsPubFmt2025>();
                out.sample->InitClass(0, 3);
                for (int k = 1; k <= rec.DataCnt(); ++k) out.sample->setCOLDATA(k, rec.COLDATA(k));
            }
            out.rows.push_back(std::move(c));
        };
        if (!ListOneRow(list, hooks, out)) break;
    }
    rec.FileCloseText();
    out.ok = true;
    return out;
}

std::string UnregisteredMessage(const Listing& listing) {
    if (listing.unregisteredCount == 0) return {};
    std::string m = "登録されていない評価員番号があります。\r\n\r\n";
    for (const std::string& n : listing.unregistered) m += n + "\r\n";
    m += "\r\n全" + std::to_string(listing.unregisteredCount) + "件\r\n\r\n";
    m += "Brontalメインメニューの\r\n県別マスタ－4.鑑定評価員画面にて\r\n評価員マスタの登録を行ってください｡\r\n\r\n";
    m += "詳細は、ＳＴＥＰ４の事例一覧画面にて「赤」で表示されます。";
    return m;
}

// ---- storing ----

bool GET_KANRINO(dao::Database& db, const std::string& JName1, double JName2, std::string& key1, double& key2) {
    const std::string& name = JName1;
    const double number = JName2;
    // With neither name nor number there is nothing to search by, and the key is left untouched.
    if (name.empty() && number == 0) return false;
    try {
        auto rs = db.openRecordset("SELECT 管理名, 管理番号 FROM 主テーブル WHERE 事例名 = ? AND 事例番号 = ?", {name, number});
        // A case not yet in the master gets the searched name and number as its key. One that is
        // there gives its own key, which may differ from them.
        if (rs.Eof()) {
            key1 = name;
            key2 = number;
        } else {
            const dao::Variant a = rs[0].value(), b = rs[1].value();
            key1 = a.isNull() || a.isEmpty() ? std::string() : a.toText();
            key2 = b.isNull() || b.isEmpty() ? 0 : b.toDouble();
        }
    } catch (const std::exception&) {
        // The key stays as it was.
    }
    return !key1.empty() || key2 != 0;
}

namespace {

// Reads what the master holds, asks about overwriting, then gathers the card values and writes
// them and the summary row in one transaction. Returns 1 when stored and 0 when the user declined.
// In a preview the same path runs, but nothing is read from or written to the case tables.
int storeGeneralCase(dao::Database& db, clsPubFmt2025& obTFormat, const std::string& JName1, double JName2, int nMode,
                     bool bHouiCut, const ImportOptions& options) {
    clsPubFmt2025& rec = obTFormat;
    const std::string& name = JName1;
    const double number = JName2;
    const int mode = nMode;
    const bool houiCut = bHouiCut;
    auto T = [&](const std::string& ln) { return textOf(rec, ln); };
    auto N = [&](const std::string& ln) { return numberOf(rec, ln); };
    MasterLookups& masters = lookups();

    // 1. The existing case (a preview takes the case as new).
    const std::string label = caseLabel(name, number);
    auto& session = core::session();
    ImportPreview* const preview = activePreview();
    bool exists = false;
    std::string storedPlace;
    double storedDivision = 0;
    if (!preview) {
        auto rs = db.openRecordset("SELECT 所在, 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
        if (!rs.Eof()) {
            exists = true;
            const dao::Variant v = rs[0].value(), d = rs[1].value();
            storedPlace = v.isNull() || v.isEmpty() ? std::string() : v.toText();
            storedDivision = d.isNumeric() ? d.toDouble() : 0;
        }
    }
    // Mode 1 changes cases without asking. The choice lives in the session, so 2 skips the
    // question for later cases as well; 1 and 3 leave this case, and 3 also makes the run stop.
    if (exists && mode != 1 && session.OverwriteChoice != 2) {
        commitBeforeQuestion();
        session.OverwritePromptText = name + "－" + caseNumberText(number) + "の事例は既に存在しています。上書きしても良いですか？";
        msg1 question;
        question.Show(true);
        if (session.OverwriteChoice == 1 || session.OverwriteChoice == 3) return 0;
    }

    // Begun after the question, so a declined case has no transaction to undo.
    if (!preview) db.beginTrans();
    CardWriter w(db, name, number, kCardForm, !exists);

    // The summary values.
    const double ruikei = N("[土地][宅地類型]");
    const int division = KeptDivision(Sou_jirei::TochiKubunFromRuikei(dao::Variant(ruikei)), storedDivision);
    // A leasehold case carries the leasehold chain only; any other case the land chain only.
    const bool leasehold = division == 2;
    const double pref = N("[市区町村][都道府県コード]"), city = N("[市区町村][市区町村コード]");
    std::string address = T("[所在及び地番][所在地]");
    if (options.chomeDigits) address = KELMAR::ChomeNumeralsToDigits(address);
    std::string place = storedPlace;
    // A place already in the master is kept. A new one joins the municipality's print name, looked
    // up only when both codes are given, to the address from the line.
    if (storedPlace.empty()) {
        const std::string print = pref != 0 && city != 0 ? readerRightTrimmed(masters.cityPrint(pref, city)) : std::string();
        place = KELMAR::JoinMunicipality(print, T("[所在及び地番][所在地]"));
        if (options.chomeDigits) place = KELMAR::ChomeNumeralsToDigits(place);
    }
    const std::string landKindCode = readerTrimmed(T("[土地][土地の種別]"));
    std::string landKind;
    if (!landKindCode.empty()) {
        core::folders().PubCodeLoadFolder = QvGlobal::AddPathSeparator(core::folders().MasterFolder);
        // Built once, at the first case with a land kind, and kept for the life of the program;
        // the folder must be set before that.
        static const masters::clsPubCode2013 pub;
        landKind = CardLandKind(pub.GetCode2Name(136, text::wholeNumber<std::int32_t>(leadingValue(landKindCode)).value_or(0)));
    }
    EraDate deal;
    // The contract date wins over the registration date. With neither, the era stays empty.
    if (N("[取引時点][契約日]") != 0) deal = eraDateOf(T("[取引時点][契約日]"));
    else if (N("[取引時点][登記原因日]") != 0) deal = eraDateOf(T("[取引時点][登記原因日]"));
    const double measured = N("[画地条件][規模・実測]");
    // The measured size is preferred to the registered one and the private road comes off either:
    // 200 measured with 20 of road gives 180.
    const double size = (measured != 0 ? measured : N("[画地条件][規模・公簿]")) - N("[画地条件][うち私道]");
    const double unitPrice = N("[取引価格][土地単価]");
    const double vacant = N("[更地価格等補正]");
    const double price = vacant != 0 ? vacant : unitPrice;
    const double circumstance = N("[取引の事情][事情補正率]");
    const double timeRate = N("[時点修正率]");
    const std::string ruikeiName = codeNameOf(52, rec, "[土地][宅地類型]");
    // A vacant plot has no building to discount for, so a rate in the line is ignored.
    const double builtOn = ruikeiName == "更地" ? 0 : N("[建付減価][補正率]");
    double standard = N("[標準化補正率]");
    // A rate of 0 means no correction and counts as 1. The circumstance, built-on and standard
    // rates divide, the time rate multiplies: 100,000 with circumstance 110, time 98, built-on 0
    // and standard 105 gives 100,000 × 100/110 × 0.98 × 100/105, about 84,848 before rounding.
    auto e = [](double x) { return x == 0 ? 1.0 : 100.0 / x; };
    auto t = [](double x) { return x == 0 ? 1.0 : x / 100.0; };
    double estimate = CALCLIB::RoundByMode(price * e(circumstance) * t(timeRate) * e(builtOn) * e(standard), 1, 0);

    // Kind and browsing keys.
    w.num(300, division == 1 ? 1 : 0);
    w.num(301, division == 2 ? 1 : 0);
    w.num(302, division == 3 ? 1 : 0);
    // The browsing keys are written in mode 0 only; in mode 1 those already on the card stay.
    if (mode == 0) {
        const double browser = N("[閲覧情報][評価員番号]");
        w.num(70, browser);
        w.text(89, masters.appraiser(pref, browser));
        const double browsed = N("[閲覧情報][閲覧日]");
        const EraDate b = browsed != 0 ? eraDateOf(T("[閲覧情報][閲覧日]")) : EraDate{};
        w.text(90, b.era);
        w.num(66, b.year > 0 ? b.year : 0);
        w.num(67, b.month > 0 ? b.month : 0);
        w.num(68, b.day > 0 ? b.day : 0);
        w.text(91, T("[閲覧情報][閲覧ログ番号]"));
        w.text(92, T("[収集用事例番号][収集用事例番号1]"));
        w.num(69, N("[収集用事例番号][収集用事例番号2]"));
        w.text(93, T("[システム識別][識別コード]"));
    }

    // Location.
    w.text(60, CollectorName(rec, masters));
    w.num(64, pref);
    w.num(65, city);
    w.text(88, masters.city(pref, city));
    w.text(98, T("[郵便番号]"));
    w.text(59, address);
    auto lot = [&](int control, const char* longName, bool memo) {
        if (!LotColumnTaken(mode, T(longName))) return;
        if (memo) w.memo(control, T(longName));
        else w.text(control, T(longName));
    };
    lot(94, "[所在及び地番][地番]", false);
    lot(95, "[所在及び地番][その他の地番等]", true);
    w.text(2, place);
    lot(96, "[住居表示]", false);
    lot(97, "[仮換地番号]", false);
    // A coordinate of 0 means no position, and the control is then left as it is.
    if (N("[位置情報（世界測地系）][緯度]") != 0) w.num(62, dao::vbVal(MduMap::E7ToDegreesText(T("[位置情報（世界測地系）][緯度]"))));
    if (N("[位置情報（世界測地系）][経度]") != 0) w.num(63, dao::vbVal(MduMap::E7ToDegreesText(T("[位置情報（世界測地系）][経度]"))));
    w.num(71, N("[位置情報（世界測地系）][標高]"));

    // Land type (混在, 見込地 and その他 have no column: they stay as the case has them).
    w.text(3, landKind);
    w.text(61, PlotTypeWord(rec));
    w.text(62, T("[土地][宅地類型その他]"));
    w.text(9, ruikeiName == "底地" ? "底地" : ruikeiName == "借地権" ? "借地権単独" : "");

    // Building text.
    {
        const std::string structure =
            Sou_jirei::StructureWordOrOther(codeNameOf(6, rec, "[建物][構造・区分]"), T("[建物][構造・その他]"));
        const double above = N("[建物][階数・地上]"), below = N("[建物][階数・地下]");
        auto fmt = [](double v) { return text::FixedDecimals(v, 0); };
        std::string floors;
        // 5 above and 1 below ground gives "地上5地下1階建", 5 above alone "5階建", and 1 below alone
        // "地下1階建".
        if (above != 0 && below != 0) floors = "地上" + fmt(above) + "地下" + fmt(below);
        else if (above != 0) floors = fmt(above);
        else if (below != 0) floors = "地下" + fmt(below);
        if (!floors.empty()) floors += "階建";
        // The format has no column for the land's use: a case already here keeps its own.
        if (!exists) w.text(7, LandUseWords(rec, readerRightTrimmed(structure) + floors));
    }

    // Transaction date, size and prices.
    w.text(8, deal.era);
    w.num(2, deal.year);
    w.num(3, deal.month);
    w.num(4, deal.day);
    w.num(10, size);
    w.num(28, N("[建物][延床面積]"));
    w.num(6, N("[取引価格][土地総額]"));
    w.num(7, unitPrice);
    w.num(0, price);
    w.num(8, N("[取引価格][建物総額]"));
    w.num(9, N("[取引価格][建築単価]"));
    w.num(1, N("[取引価格][その他総額]"));
    // The total as the card makes it: land, building and the rest.
    const double total = N("[取引価格][土地総額]") + N("[取引価格][建物総額]") + N("[取引価格][その他総額]");
    w.num(5, total);

    // Circumstances.
    const std::string withCircumstance = codeNameOf(64, rec, "[取引の事情][事情の有無]");
    const std::string circumstanceKind = codeNameOf(54, rec, "[取引の事情][事情内容]");
    // The kind, its direction and the その他 text come in the format; the contract kind (10),
    // the leasehold ratio (11) and the reason (14, but with a 限定価格) stay as the case has them.
    for (int c : {11, 12, 13}) w.text(c, "");
    if (circumstanceKind == "限定価格") {
        w.text(13, "限定価格");
        w.text(14, T("[取引の事情][その他]"));
    } else {
        w.text(13, T("[取引の事情][その他]"));
    }
    if (withCircumstance == "無") {
        w.text(11, "事情なし");
    } else if (withCircumstance == "有") {
        if (circumstanceKind == "買進み" || circumstanceKind == "売急ぎ") w.text(11, circumstanceKind);
        // Exactly 100 is neutral and gets no direction.
        if (circumstance > 100) w.text(12, "高い");
        else if (circumstance < 100) w.text(12, "低い");
    }
    // Stores the distance from 100: both 110 and 90 give 10. A missing rate stays 0 and does not
    // turn into 100.
    w.num(12, circumstance == 0 ? 0 : std::fabs(circumstance - 100));

    // Building time.
    const double builtEra = N("[建物][建築時期・年号]");
    const std::string builtEraName = builtEra == 1 ? "昭和" : builtEra == 2 ? "平成" : builtEra == 3 ? "令和" : "";
    w.text(104, builtEraName);
    w.num(96, N("[建物][建築時期・年]"));
    w.num(97, N("[建物][建築時期・月]"));

    // Route prices.
    struct Route {
        EraDate era;
        bool given = false;
        double price = 0;
    } routes[3];
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        const double year = N("[路線価][相続路線価年" + n + "]");
        // The year decides whether an entry counts as given. Without it, era and year are written
        // as empty and 0, while the price is still passed on.
        routes[i].given = year != 0;
        if (routes[i].given) routes[i].era = eraOfYear(T("[路線価][相続路線価年" + n + "]"));
        routes[i].price = N("[路線価][相続路線価" + n + "]");
    }
    auto eraYear = [](const Route& r) { return r.given && r.era.year > 0 ? r.era.year : 0.0; };
    w.text(99, routes[0].given ? routes[0].era.era : "");
    w.num(72, eraYear(routes[0]));
    w.num(73, routes[0].price);
    // Division 1 fills the land block, 2 the leasehold block, and 3 passes both conditions and
    // fills both.
    if (options.routePriceToLevel && division != 2) {
        w.text(102, routes[0].given ? routes[0].era.era : "");
        w.num(78, eraYear(routes[0]));
        w.num(79, routes[0].given ? 1 : 0);
        w.num(81, routes[0].price);
    }
    if (options.routePriceToLevel && division != 1) {
        w.text(103, routes[0].given ? routes[0].era.era : "");
        w.num(87, eraYear(routes[0]));
        w.num(88, routes[0].given ? 1 : 0);
        w.num(90, routes[0].price);
    }
    if (options.levelRate && division != 2) w.num(82, options.rate);
    if (options.levelRate && division != 1) w.num(91, options.rate);
    w.text(100, routes[1].given ? routes[1].era.era : "");
    w.num(74, eraYear(routes[1]));
    w.num(75, routes[1].price);
    w.text(101, routes[2].given ? routes[2].era.era : "");
    w.num(76, eraYear(routes[2]));
    w.num(77, routes[2].price);

    // Front road and street.
    w.text(63, codeFileValue("CODE_007.MDB", 4, T("[画地条件][前面道方位]")));
    // The flag is set when the line gives no direction for the front road.
    w.num(200, N("[画地条件][前面道方位]") == 0 ? 1 : 0);
    w.num(13, N("[画地条件][前面道幅員]"));
    w.text(64, codeFileValue("CODE_009.MDB", 3, T("[街路条件][駅前区分]")));
    w.text(65, codeFileValue("CODE_064.MDB", 3, T("[画地条件][歩道の状態]")));
    {
        const std::string paved = codeNameOf(82, rec, "[画地条件][前面道舗装]");
        // Any other surface name, and a missing code, count as unpaved.
        w.text(15, paved == "アスファルト" || paved == "コンクリート" || paved == "他" ? "有" : "無");
    }
    w.text(16, codeNameOf(10, rec, "[画地条件][前面道種類]"));
    w.text(17, T("[街路条件][道路名]"));
    {
        const std::string s = mapOr(codeNameOf(83, rec, "[街路条件][系統連続性]"),
                                    {{"優", "良"}, {"良", "良"}, {"劣", "劣"}, {"否", "劣"}, {"行き止まり", "劣"}, {"階段", "劣"}, {"普通", "普通"}});
        // An unlisted name writes nothing, so the card keeps its value.
        if (!s.empty()) w.text(18, s);
    }

    // Traffic and access, by the assignment of STEP 4.
    for (const auto& [label, source] : options.traffic) {
        if (source.empty()) continue;
        const std::string v = T(source);
        const double n = N(source);
        // The unit goes with the distance: it is written beside a distance and cleared when that
        // is 0, so no unit stands alone.
        auto metres = [&](int unit) { w.text(unit, n != 0 ? kMetres : ""); };
        if (label == "最寄駅路線名") w.text(22, v);
        else if (label == "最寄駅駅名") w.text(23, v);
        else if (label == "最寄駅近接区分") w.text(66, codeFileValue("CODE_015.MDB", 3, v));
        else if (label == "最寄駅方位") w.text(67, codeFileValue("CODE_007.MDB", 4, v));
        else if (label == "最寄駅距離") w.num(17, n), metres(24);
        else if (label == "バス停社名") w.text(25, v);
        else if (label == "バス停路線") w.text(26, v);
        else if (label == "バス停停留所") w.text(27, v);
        else if (label == "バス停方位") w.text(86, codeFileValue("CODE_007.MDB", 4, v));
        else if (label == "バス停道路距離") w.num(44, n);
        else if (label == "都心名") w.text(28, v);
        else if (label == "都心への距離") w.num(18, n), metres(29);
        else if (label == "最寄り公共施設名") w.text(87, v);
        else if (label == "最寄り公共施設距離") w.num(61, n);
        else if (label == "商業中心名") w.text(30, v);
        else if (label == "商業中心距離") w.num(19, n), metres(31);
        else if (label == "交通その他1名") w.text(32, v);
        else if (label == "交通その他1距離") w.num(35, n), metres(55);
        else if (label == "交通その他2") w.text(33, v);
        else if (label == "交通その他3") w.text(34, v);
    }

    // Environment.
    auto presence = [&](int list, const char* ln) {
        const std::string name = codeNameOf(list, rec, ln);
        // Three outcomes: no known code leaves the control empty, 無 stays 無, and any other name
        // becomes 有.
        return name.empty() ? std::string() : name == "無" ? "無" : "有";
    };
    w.text(35, presence(60, "[環境条件][供給施設・水道]"));
    w.text(36, presence(62, "[環境条件][供給施設・下水道]"));
    w.text(37, presence(110, "[環境条件][供給施設・ガス]"));
    // Trimmed before the comparison, so a padded "1" still counts.
    const bool hazard = readerTrimmed(T("[環境条件][危険嫌悪施設有無]")) == "1";
    w.text(38, hazard ? "有" : "無");
    // A facility named without a distance (as the export writes it) is still the case's.
    w.text(39, N("[環境条件][危険嫌悪施設距離]") == 0 && !hazard ? "" : T("[環境条件][危険嫌悪施設名]"));

    // Administrative conditions.
    {
        const std::string area = readerTrimmed(T("[行政条件][区域区分]"));
        // A blank code must stay blank, as turning it into a number would make it "0". A padded
        // "01" becomes "1" before it is mapped.
        const std::string mappedArea = KELMAR::MapAreaDivisionCode(area.empty() ? area : generalNumber(leadingValue(area)));
        // Written back into the record, so whoever reads this column from the same record
        // afterwards gets the mapped code. The record must therefore not be const.
        rec.setCOLDATA("[行政条件][区域区分]", mappedArea);
        const std::string a = mapOr(codeName(41, mappedArea), {{"市街化区域", "市街化"},
                                                                {"未線引都市計画区域", "非線引"},
                                                                {"非線引都市計画区域", "非線引"},
                                                                {"市街化調整区域", "調整"},
                                                                {"都市計画区域外", "都計外"},
                                                                {"準都市計画区域", "準都計"}});
        if (!a.empty()) w.text(46, a);
        const std::string z = mapOr(codeNameOf(17, rec, "[行政条件][用途地域]"),
                                    {{"第１種低層住居専用地域", "１低専"}, {"第２種低層住居専用地域", "２低専"},
                                     {"第１種中高層住居専用地域", "１中専"}, {"第２種中高層住居専用地域", "２中専"},
                                     {"第１種住居地域", "１住居"},         {"第２種住居地域", "２住居"},
                                     {"準住居地域", "準住居"},             {"田園住居地域", "田園住"},
                                     {"近隣商業地域", "近商"},             {"商業地域", "商業"},
                                     {"準工業地域", "準工業"},             {"工業地域", "工業"},
                                     {"工業専用地域", "工専"},             {"第１種住居専用地域", "１住専"},
                                     {"第２種住居専用地域", "２住専"},     {"住居地域", "住居"},
                                     {"記載無し", "指定無"}});
        if (!z.empty()) w.text(47, z);
        w.num(21, N("[行政条件][指定建蔽率]"));
        w.num(45, N("[行政条件][基準建蔽率]"));
        w.num(22, N("[行政条件][指定容積率]"));
        w.num(23, N("[行政条件][基準容積率]"));
        const std::string f = mapOr(codeNameOf(18, rec, "[行政条件][防火地域]"),
                                    {{"防火", "防火"}, {"防火地域", "防火"}, {"準防", "準防火"}, {"準防火地域", "準防火"}, {"無指定", "無"}});
        if (!f.empty()) w.text(48, f);
        bool height = false;
        double heightValue = 0;
        // Each district takes three text and two number controls: the first has texts 68 to 70 and
        // numbers 46 and 47, the third texts 74 to 76 and numbers 50 and 51. If several are 高度地区,
        // the last one's height goes to control 24.
        for (int d = 0; d < 3; ++d) {
            const std::string g = "[行政条件][地区" + std::to_string(d + 1);
            w.text(68 + 3 * d, codeFileValue("CODE_107.MDB", 5, T(g + "コード名]")));
            w.text(69 + 3 * d, T(g + "その他]"));
            w.num(46 + 2 * d, N(g + "高度種]"));
            w.text(70 + 3 * d, codeFileValue("CODE_020.MDB", 3, T(g + "高度区分]")));
            w.num(47 + 2 * d, N(g + "高度]"));
            if (codeNameOf(19, rec, g + "コード名]") == "高度地区") {
                height = true;
                heightValue = N(g + "高度]");
            }
        }
        w.text(49, height ? "有" : "無");
        w.num(24, heightValue);
    }

    // Plot conditions.
    w.num(25, size);
    w.num(26, N("[画地条件][間口]"));
    w.num(27, N("[画地条件][奥行]"));
    // Passing the code through a number drops its padding, so "03" is looked up as "3".
    w.text(53, Sou_jirei::NormalizeKakuchiKeijou(codeName(4, generalNumber(N("[画地条件][形状]")))));
    {
        const std::string s = codeNameOf(84, rec, "[画地条件][接面関係][接面状況]");
        const std::string m = mapOr(s, {{"準角地", "準角地"}, {"一方路", "一方路地"}, {"二方路", "二方路地"}, {"三方路", "三方路地"}, {"四方路", "四方路地"}});
        // A contact name without a card wording of its own is written as it stands.
        w.text(54, m.empty() ? s : m);
    }
    // The step matches the controls: the first side road has texts 77 to 79 and number 52, the
    // third texts 83 to 85 and number 54.
    for (int s = 0; s < 3; ++s) {
        const std::string g = "[画地条件][側道" + std::to_string(s + 1);
        w.text(77 + 3 * s, codeFileValue("CODE_007.MDB", 4, T(g + "方位]")));
        w.num(52 + s, N(g + "幅員]"));
        w.text(78 + 3 * s, codeFileValue("CODE_008.MDB", 3, T(g + "舗装]")));
        w.text(79 + 3 * s, codeFileValue("CODE_010.MDB", 4, T(g + "種類]")));
    }
    {
        const auto lines = boxLines(T("[画地条件][画地条件・その他]"), kPlotOtherBytes, 3);
        for (int part = 0; part < 3; ++part) w.text(56 + part, lines[static_cast<std::size_t>(part)]);
    }

    // Correction factors and factor rows.
    std::vector<SO_KEISAN::HoseiRow> rows;
    SO_KEISAN::HoseiTotals totals;
    const double overall = GET_YOUIN(rec, houiCut, rows, totals);
    // With the direction share cut, the line's own standard rate no longer fits, so the sum of the
    // factor rows replaces it and the estimate is worked out again. This must come before controls
    // 33 and 34 and the summary row, which use both values.
    if (houiCut) {
        standard = overall;
        estimate = SO_KEISAN::CalcHijunTanka(price, circumstance, timeRate, builtOn, standard);
    }
    w.num(29, price);
    w.num(30, circumstance);
    if (!leasehold) {
        w.num(42, N("[月率変動率]"));
        w.num(31, timeRate);
        w.num(32, builtOn);
        w.num(33, standard);
        w.num(34, estimate);
        // The six group totals go to controls 55 to 60.
        for (int g = 0; g < 6; ++g) w.num(55 + g, totals.groups[static_cast<std::size_t>(g)]);
        for (int i = 1; i <= 12; ++i) {
            // Grid rows count from 1 and the vector from 0. All 12 rows are written, so empty ones
            // overwrite what an earlier import left there.
            const SO_KEISAN::HoseiRow& r = rows[static_cast<std::size_t>(i - 1)];
            w.gridText(i, 1, r.condition);
            w.gridText(i, 3, r.item);
            w.gridText(i, 4, r.otherText);
            w.gridNum(i, 2, r.code);
            w.gridNum(i, 5, r.percent);
        }
    }

    // Leasehold values: the circumstance is the one rate of both chains; the leasehold case's
    // time rate, monthly rate and corrected price are the leasehold chain's. The other links of
    // the chain (price, individual and contract conditions) have no column.
    w.num(40, circumstance);
    const double leaseEstimate = N("[補正後価格]");
    if (leasehold) {
        w.num(36, leaseEstimate);
        w.num(39, timeRate);
        w.num(43, N("[月率変動率]"));
    }

    // Price level.
    if (options.routePriceToLevel || options.levelRate) {
        auto k = [](double v) { return v == 0 ? 1.0 : v / 100.0; };
        // Reads back values put above, or those the case already holds, so it must follow controls
        // 34, 36, 81, 82, 90 and 91 and come before the form is switched. With 200,000 in 81, 1.25
        // in 82 and 0 in 84, control 85 gets 250,000.
        const double v85 = CALCLIB::RoundByMode(w.stored(81) * w.stored(82) * k(w.stored(84)), 1, 0);
        w.num(85, v85);
        // The estimate divided by the level: 300,000 over 250,000 gives 1.2. A level of 0 gives 0
        // and avoids the division.
        w.num(86, v85 == 0 ? 0 : CALCLIB::RoundByMode(w.stored(34) / v85, 1, -2));
        const double v94 = CALCLIB::RoundByMode(w.stored(90) * w.stored(91) * k(w.stored(93)), 1, 0);
        w.num(94, v94);
        w.num(95, v94 == 0 ? 0 : CALCLIB::RoundByMode(w.stored(36) / v94, 1, -2));
    }

    // The leasehold supplement.
    w.form(kSupplementForm);
    w.num(7, size);
    w.num(3, N("[建物][階数・地上]"));
    // Keeps at most 24 Shift-JIS bytes, counted from the first.
    w.text(21, QvGlobal::MidSjisBytes(T("[建物][用途]"), 1, 24));
    w.num(4, N("[建物][建築面積]"));
    w.text(2, builtEraName);
    w.num(5, N("[建物][建築時期・年]"));
    w.num(6, N("[建物][建築時期・月]"));
    w.text(14, ruikeiName == "区分地上権" ? "地上権" : ruikeiName == "借地権" ? "借地権" : "");
    if (withCircumstance == "無") w.text(10, "事情なし");
    else if (withCircumstance == "有" && (circumstanceKind == "買進み" || circumstanceKind == "売急ぎ")) w.text(10, circumstanceKind);
    w.num(22, circumstance == 0 ? 0 : std::fabs(circumstance - 100));
    {
        // The total in thousands and its unit price, as the card works them out.
        const double thousands = CALCLIB::RoundByMode(total / 1000, 1, 0);
        w.num(25, thousands);
        // The unit price is made from the rounded thousands, not the exact total: 12,345 thousand
        // over a size of 100 gives 123,450. Without a total or a size the control is not written.
        if (thousands != 0 && size != 0) w.num(2, CALCLIB::RoundByMode(thousands * 1000 / size, 1, 0));
    }

    // The gathered card values go to the database here, inside the transaction begun above.
    w.store();

    // The summary row: each field on its own, one refused for its own sake keeps what the row holds.
    {
        // Opened after the card values are stored. 事例名 and 事例番号 take the collection number, and
        // these are the columns GET_KANRINO searches to find the case again.
        MainRowWriter row(db, name, number, false);
        auto set = [&](const char* field, const dao::Variant& v) { row.set(field, v); };
        set("土地区分", static_cast<double>(division));
        set("事例名", T("[収集用事例番号][収集用事例番号1]"));
        set("事例番号", N("[収集用事例番号][収集用事例番号2]"));
        set("所在", place);
        set("種別", landKind);
        set("取引年号", deal.era);
        set("取引年", deal.year);
        set("取引月", deal.month);
        set("取引日", deal.day);
        set("土地規模", size);
        set("土地単価", unitPrice);
        set("土地取引価格", price);
        set("土地事情補正", circumstance);
        // The summary follows the card: the chain the format carries is written, the other stays.
        if (!leasehold) {
            set("土地時点修正", timeRate);
            set("土地建付減価", builtOn);
            set("土地建付ハイホン", builtOn == 0 ? 1.0 : 0.0);
            set("土地標準化補正", standard);
            set("土地推定価格", estimate);
        }
        set("借地事情補正", circumstance);
        // A land case leaves these two leasehold fields as they were, just as a leasehold case
        // leaves the land chain.
        if (leasehold) {
            set("借地時点修正", timeRate);
            set("借地推定価格", leaseEstimate);
        }
        row.update();
    }
    if (!preview) db.commitTrans();
    return 1;
}

}  // namespace

// A failure is the case's: its writes are undone and the failure passes up naming the case; only a
// value refused for its own sake is passed over (and the case named at the end of the run).
int SAVE_SO_T01(dao::Database& db, clsPubFmt2025& obTFormat, const std::string& JName1, double JName2, int nMode,
                bool bHouiCut, const ImportOptions& options) {
    try {
        return storeGeneralCase(db, obTFormat, JName1, JName2, nMode, bHouiCut, options);
    } catch (...) {
        // failCase leaves by an exception, so no return value is needed after it.
        failCase(db, caseLabel(JName1, JName2));
    }
}

namespace {

// The reader of one target master: how it is made when missing, its saver and its status word.
struct ReaderTarget {
    // Called only when the database file is missing.
    void (*create)(const std::string& path);
    // Returns 1 for a stored case; another value leaves the row ticked and the source archive in
    // place.
    int (*save)(dao::Database&, clsPubFmt2025&, const std::string&, double, int, bool, const ImportOptions&);
    const char* status;
};

// Walks the list once from top to bottom while reading the text alongside. A problem before the
// first row sets `failure` and returns at once; a later one sets `stopped`, and cases already
// committed stay.
ImportResult ReadTransactionCases(const ReaderTarget& target, const std::string& folder, const std::string& databaseName,
                                  ImportRun& run) {
    ImportResult result;
    lookups().clear();  // the masters may have changed since the last run
    unifiedLists().reset();
    codeFileAnswers().clear();
    forms::Grid& list = *run.list;
    const bool cut = run.options.directionCut;
    if (run.progress) run.progress(0, run.tickedCount);
    const std::string dbPath = masters::joinPath(folder, databaseName);
    core::openFile().CurrentMdbPath = dbPath;
    dao::Database db;
    if (!openImportDatabase(db, dbPath, databaseName, target.create, result.failure)) return result;
    clsPubFmt2025 rec;
    rec.InitClass(0, 3);
    if (!rec.FileReadOpenText(run.textPath)) {
        KELMAR::CloseDatabase(db);
        result.failure = "一部データが不正です。処理は終了します。";
        return result;
    }
    auto& session = core::session();
    // The text is read forward only, so ticked rows must stand in the order of their lines.
    long at = 0;  // lines read so far
    int handled = 0;
    bool everyTickedStored = true;
    // The cases go into one write batch, committed before every question and at the end; a case
    // counts as stored once it is committed (RunBatch).
    RunBatch batch(list, result, run.textPath, 0, [&](clsPubFmt2025& again, const std::string& k1, double k2) {
        // A replay gets the key the case was stored under, so the lookup that mode 1 makes before
        // saving is not repeated.
        return target.save(db, again, k1, k2, run.mode, cut, run.options);
    });
    auto stopWith = [&] {
        result.stopped = true;
        everyTickedStored = false;
    };
    for (int i = 1; i <= list.MaxRows(); ++i) {
        try {
            if (run.stop && run.stop()) {
                result.stopped = true;
                break;
            }
        } catch (const core::SaveError&) {
            stopWith();  // the cases held before the stop question could not be stored
            break;
        }
        list.setActiveCell(1, i);
        if (!rowTicked(list, i)) continue;
        std::string key1 = list.GetText(5, i);
        double key2 = dao::vbVal(list.GetText(6, i));
        if (run.status) run.status(" " + std::to_string(i) + target.status + key1 + "－" + caseNumberText(key2) + "読込中・・");
        // The row's own line: lines before it (also those the listing left out) are passed over.
        const long line = text::wholeNumber<long>(dao::vbVal(list.GetText(kLineColumn, i))).value_or(0);
        int r = 0;
        while (at < line) {
            r = rec.FileReadExJIREI(0);
            if (r == -2) break;
            ++at;
        }
        if (at != line || r != 0) {
            everyTickedStored = false;
            // The held cases are committed before either message below appears, so they do not
            // wait for the user's answer.
            if (!batch.commit()) {
                stopWith();
                break;
            }
            // The text ended before the row's line, so later rows cannot be found either and the
            // run stops. A line that was found but could not be read concerns this case alone, and
            // the user may go on.
            if (at != line) {
                forms::MsgBox("一部データが不正です。処理は終了します。", forms::vbExclamation);
                result.stopped = true;
                break;
            }
            const std::string ask = "『" + key1 + "-" + caseNumberText(key2) + "』\r\n\r\nは取り込めません。\r\nこのまま処理を継続しますか？\r\n";
            if (forms::MsgBox(ask, forms::vbYesNo | forms::vbCritical) != forms::vbYes) {
                result.stopped = true;
                break;
            }
            continue;
        }
        // A case that cannot be stored stops the run there: the cases held before it are committed
        // first (or named, should they fail), and the source is kept.
        int saved = 0;
        // Remembered so that a question raised during this save can be noticed afterwards; such a
        // case is committed at once.
        const int questions = batch.questions();
        try {
            if (run.mode == 0) {
                saved = target.save(db, rec, key1, key2, 0, cut, run.options);
            } else {
                const std::string c1 = list.GetText(3, i);
                const double c2 = dao::vbVal(list.GetText(4, i));
                // Mode 1 replaces the key from the list by the one the master holds for the
                // collection number. Without such a number, the list's key is used.
                if (!c1.empty() || c2 != 0) GET_KANRINO(db, c1, c2, key1, key2);
                saved = target.save(db, rec, key1, key2, 1, cut, run.options);
            }
        } catch (const core::SaveError& e) {
            // If the held cases fail here as well, commit has already set their error and it
            // stays; this case's own error is recorded only when they went in and none is set.
            if (batch.commit() && !result.error) result.error = e;
            stopWith();
            break;
        }
        // The value 3 from either dialog ends the run. The cases held so far are still committed,
        // and the current row keeps its tick.
        if (session.ConfirmChoice == 3 || session.OverwriteChoice == 3) {
            everyTickedStored = false;
            if (!batch.commit()) {
                stopWith();
                break;
            }
            forms::Beep();
            result.stopped = true;
            result.cancelled = true;
            break;
        }
        // Counts declined cases too, so the progress reaches the number of ticked rows.
        ++handled;
        if (run.progress) run.progress(handled, run.tickedCount);
        if (saved != 1) {
            everyTickedStored = false;
        } else if (!batch.stored(i, line, key1, key2, batch.questions() != questions)) {
            stopWith();
            break;
        }
    }
    // Commits the last, partly filled batch, which must happen while the database is still open.
    if (!batch.commit()) stopWith();
    rec.FileCloseText();
    KELMAR::CloseDatabase(db);
    if (list.MaxRows() >= 1) list.setActiveCell(1, 1);
    // A first import hands the source archive to the trash once every ticked case is in the master.
    result.everyTickedStored = everyTickedStored && !result.stopped;
    std::error_code ec;
    // The source is moved only in mode 0. A declined, unreadable or failed case, or a stopped run,
    // keeps it where it is.
    if (run.mode == 0 && !result.stopped && everyTickedStored && !run.sourcePath.empty() &&
        fs::is_regular_file(run.sourcePath, ec))
        // lets go: the .ptf import's source, to the trash once every ticked case is stored (as the user chose)
        result.sourceTrashed = mdlFileOperaiotn::ShellDelete(run.sourcePath, mdlFileOperaiotn::kShellToTrash) == 0;
    return result;
}

}  // namespace

// The three entry points share one run and differ in the database they create, the saver they call
// and the words of the status line.
ImportResult JIREI_T01(const std::string& szPath, const std::string& szDBName, ImportRun& run) {
    return ReadTransactionCases({Sou_jirei::CreateT01Database, SAVE_SO_T01, "ただいま、取引事例（宅地）"}, szPath, szDBName, run);
}

ImportResult JIREI_T02(const std::string& szPath, const std::string& szDBName, ImportRun& run) {
    return ReadTransactionCases({Sou_jirei::CreateT02Database, SAVE_SO_T02, "ただいま、取引事例（大規模）"}, szPath, szDBName, run);
}

ImportResult JIREI_T03(const std::string& szPath, const std::string& szDBName, ImportRun& run) {
    return ReadTransactionCases({Sou_jirei::CreateT03Database, SAVE_SO_T03, "ただいま、取引事例（ゴルフ場）"}, szPath, szDBName, run);
}

}  // namespace exchange::pubformat
