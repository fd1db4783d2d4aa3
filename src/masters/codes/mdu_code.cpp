/*
 * Keeps the code lists, the era table and the prefecture names in static tables shared by the
 * whole process, and answers lookups from them. LoadCodeIni fills the lists from Code.Ini, which
 * it first creates from the built-in lists when it is missing, and a section that cannot be used
 * is replaced by its built-in list with a message to the user. The same call rebuilds the era
 * table that SplitEraDate and JoinEraDate work from, while LoadPrefectureNames fills the
 * prefectures on its own. Before loading, or after ClearAll, lookups simply find nothing. The
 * tables have no locking.
 */
#include "masters/codes/mdu_code.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/cls_date.h"
#include "core/db/kelmar_db.h"
#include "masters/codes/builtin_lists.h"
#include "masters/prefecture_masters.h"
#include "platform/forms/message_box.h"
#include "platform/profile/ini_file.h"
#include "platform/text/cp932.h"
#include "platform/text/decimal_text.h"

namespace MduCode {

namespace {

// The two lists the module knows without built-in contents; every other section name comes with
// its built-in list.
constexpr std::pair<int, const char*> kListsWithoutContents[] = {{40, "区域区分事例"}, {41, "区域区分事例2010"}};

// What the platform's section reader held: the section and its NUL ends in 32765 bytes.
constexpr std::size_t kSectionBuffer = 32765;
// A character that no Shift-JIS byte sequence gives: the reader's mark for bytes it could not read.
constexpr std::string_view kUnreadable = "\xEF\xBF\xBD";

// Callers of CodeLists hold references into this map. Adding other lists does not move an existing
// vector, and ReleaseCodeList only empties one, so those references stay valid; ClearAll removes
// the entries and ends them.
std::map<std::int32_t, std::vector<CodeListRow>>& lists() {
    static std::map<std::int32_t, std::vector<CodeListRow>> l;
    return l;
}
std::vector<EraRow>& eras() {
    static std::vector<EraRow> e;
    return e;
}
std::vector<PrefectureRow>& prefectures() {
    static std::vector<PrefectureRow> p;
    return p;
}

// yyyymmdd of the day before a calendar date.
std::int32_t dayBefore(std::int32_t ymd) {
    int y = ymd / 10000, m = ymd / 100 % 100, d = ymd % 100;
    if (--d < 1) {
        if (--m < 1) {
            m = 12;
            --y;
        }
        // Starts at 31 and steps down to the first day that exists: 20190501 goes to month 4,
        // where 31 is refused and 30 accepted, giving 20190430. January 1 has already become month
        // 12 of the year before.
        d = 31;
        while (!core::IsCalendarDate(y, m, d)) --d;
    }
    return y * 10000 + m * 100 + d;
}

// The eras from 大正 on, each with the last day of the era before it, from the program's one era
// table (ClsDate): a date belongs to an era when it lies after that day.
void rebuildEraTable() {
    const core::ClsDate dates;
    auto& e = eras();
    e.clear();
    for (std::int32_t i = 2; i <= dates.TBLCnt(); ++i) e.push_back({dayBefore(dates.StartDateTBL(i)), dates.EraTBL(i)});
}

// The factor group is dropped, so the rows match what ParseCodeSection makes of a three-field
// line.
std::vector<CodeListRow> builtInRows(std::int32_t list) {
    std::vector<CodeListRow> rows;
    for (const auto& r : masters::codes::codeFileRows(list)) rows.push_back({std::string(r.code), std::string(r.text)});
    return rows;
}

std::size_t countCommas(const std::string& line) {
    std::size_t n = 0;
    // Counting bytes is enough, as no byte of a multi-byte UTF-8 character equals a comma.
    for (char c : line) n += c == ',';
    return n;
}

// Removes only the ASCII space; tabs and full-width blanks stay.
std::string trimBlanks(const std::string& s) {
    std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// The characters of a UTF-8 text, each as its bytes.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < s.size();) {
        // At least one byte is taken each time, so a length of 0 cannot make the loop endless.
        const std::size_t n = std::max<std::size_t>(1, text::utf8CharLength(s, i));
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

// Puts a NUL between lines and none after the last, the form ParseCodeSection splits again.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) text += '\0';
        text += lines[i];
    }
    return text;
}

// What is wrong with a section's lines, as the user will read it; empty when they can be used.
std::string sectionProblem(const std::vector<std::string>& lines) {
    // Starts at 1 for the NUL that closes the section; each line adds its own. The lines "1,abc"
    // and "2,de" make 1 + 6 + 5 = 12. Lengths are taken in Shift-JIS, since the limit is on those
    // bytes and not on UTF-8.
    std::size_t bytes = 1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(kUnreadable) != std::string::npos)
            return "Shift-JIS として読めない文字があります（" + std::to_string(i + 1) + "行目）。";
        bytes += text::sjisLength(lines[i]) + 1;
    }
    if (bytes > kSectionBuffer) return "区分が長すぎます（" + std::to_string(kSectionBuffer) + "バイトまで）。";
    // The first line sets how many commas every line needs, so the lines must not be empty;
    // readList returns before this for an empty section. After "1,a,b" a line "2,c" is refused,
    // while extra commas are accepted as part of the last field.
    const std::size_t k = countCommas(lines.front());
    std::set<std::string> codes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (k == 0 || countCommas(lines[i]) < k)
            return "「,」で区切られた項目が足りません（" + std::to_string(i + 1) + "行目）。";
        // Codes are compared as text, so "1" and "01" count as different.
        const std::string code = lines[i].substr(0, lines[i].find(','));
        if (!codes.insert(code).second)
            return "コード「" + code + "」が重複しています（" + std::to_string(i + 1) + "行目）。";
    }
    return {};
}

// Reads one list from a parsed file. A section that is missing or damaged gives the built-in list
// (empty for the two lists without one) and a line for the message.
void readList(const profile::IniDocument& doc, std::int32_t list, std::vector<std::string>& problems) {
    const std::string section = SectionName(list);
    // Numbers without a section are passed over silently, which lets LoadCodeIni ask for a whole
    // range with gaps in it.
    if (section.empty()) return;
    auto& rows = lists()[list];
    const bool builtIn = masters::codes::codeFileList(list) != nullptr;
    std::string problem;
    if (!doc.hasSection(section)) {
        // For a list without built-in contents a missing section is normal and is not reported.
        if (!builtIn) {
            rows.clear();
            return;
        }
        problem = "区分がありません。";
    } else {
        const std::vector<std::string> lines = doc.sectionLines(section);
        if (lines.empty()) {
            rows.clear();  // emptied on purpose
            return;
        }
        problem = sectionProblem(lines);
        if (problem.empty()) {
            ParseCodeSection(joinLines(lines), rows);
            return;
        }
    }
    // The built-in rows replace the whole list, so one bad line discards the section's good lines
    // too.
    rows = builtInRows(list);
    problems.push_back("・[" + section + "] " + problem + (builtIn ? "" : "空の一覧にします。"));
}

void reportProblems(const std::vector<std::string>& problems, const std::string& path) {
    if (problems.empty()) return;
    std::string text = "コードファイルの一部が正しく読めないため、組み込みの内容を使います。\n" + path + "\n";
    // Names at most ten problems and counts the rest: 13 problems give ten lines and "ほか3件".
    const std::size_t shown = std::min<std::size_t>(problems.size(), 10);
    for (std::size_t i = 0; i < shown; ++i) text += "\n" + problems[i];
    if (problems.size() > shown) text += "\nほか" + std::to_string(problems.size() - shown) + "件";
    forms::MsgBox(text, forms::vbExclamation);
}

// Loads from the file, or from the built-in lists when there is no file (the program folder
// could not be written).
void loadLists(const std::vector<std::int32_t>& numbers) {
    const std::string path = CodeFilePath();
    if (!QvGlobal::FileExists(path)) CreateCodeIni(path);
    std::vector<std::string> problems;
    // The second check decides, rather than the result of CreateCodeIni: whatever the reason, a
    // file that is still missing means the built-in rows are used.
    if (!QvGlobal::FileExists(path)) {
        for (std::int32_t n : numbers)
            if (IsKnownList(n)) lists()[n] = builtInRows(n);
    } else {
        const profile::IniDocument doc = profile::IniDocument::load(path);
        for (std::int32_t n : numbers) readList(doc, n, problems);
    }
    reportProblems(problems, path);
}

const std::vector<CodeListRow>& rowsOf(std::int32_t list) {
    // The shared empty vector gives callers something to refer to for a list that was not loaded,
    // and find() keeps a lookup from adding an entry.
    static const std::vector<CodeListRow> none;
    auto it = lists().find(list);
    return it == lists().end() ? none : it->second;
}

}  // namespace

bool IsKnownList(std::int32_t list) { return !SectionName(list).empty(); }

// An empty result marks an unknown list; IsKnownList and readList rely on that.
std::string SectionName(std::int32_t list) {
    if (const auto* l = masters::codes::codeFileList(list)) return std::string(l->section);
    for (const auto& [n, name] : kListsWithoutContents)
        if (n == list) return name;
    return {};
}

std::string CodeFilePath() { return AddPathSeparator(core::folders().ProgramFolder) + "Code.Ini"; }

std::string AddPathSeparator(const std::string& path) { return QvGlobal::AddPathSeparator(path); }

void LoadCodeIni(std::int32_t list) {
    std::vector<std::int32_t> numbers;
    // 0 stands for lists 1 to 98. Higher numbers, such as the factor lists from 1000, have to be
    // loaded one by one. ClearCodeLists uses the same range.
    if (list == 0)
        for (std::int32_t n = 1; n <= 98; ++n) numbers.push_back(n);
    else
        numbers.push_back(list);
    loadLists(numbers);
    rebuildEraTable();
}

bool CreateCodeIni(const std::string& path) {
    // Written whole at once: a file that exists holds every list.
    profile::IniDocument doc;
    for (int i = 0; i < masters::codes::codeFileListCount(); ++i) {
        const auto& l = masters::codes::codeFileListAt(i);
        std::vector<std::string> lines;
        for (const auto& r : masters::codes::codeFileRows(l.number)) lines.push_back(masters::codes::codeFileLine(r));
        doc.replaceSectionLines(l.section, lines);
    }
    return doc.save(path);  // lets go: the code lists' file, made whole from the program's own code tables
}

// Unlike LoadCodeIni this reads from any path, does not create the file and leaves the era table
// alone.
void ReadCodeList(std::int32_t list, const std::string& path) {
    if (!IsKnownList(list)) return;
    std::vector<std::string> problems;
    readList(profile::IniDocument::load(path), list, problems);
    reportProblems(problems, path);
}

std::string ReadIniSection(const std::string& section, const std::string& path) {
    return QvGlobal::ReadIniSection(section, path);
}

void ParseCodeSection(const std::string& text, std::vector<CodeListRow>& rows) {
    rows.clear();
    if (text.empty()) return;
    std::vector<std::string> lines;
    for (std::size_t pos = 0;;) {
        // Every NUL starts another line, so a text ending in one would give an extra row with an
        // empty code.
        std::size_t end = text.find('\0', pos);
        lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    const std::size_t k = countCommas(lines.front());
    for (const std::string& line : lines) {
        // The first k commas separate fields; the last field keeps any further comma.
        std::vector<std::string> fields;
        std::size_t pos = 0;
        for (std::size_t i = 0; i < k; ++i) {
            std::size_t comma = line.find(',', pos);
            if (comma == std::string::npos) break;
            fields.push_back(line.substr(pos, comma - pos));
            pos = comma + 1;
        }
        fields.push_back(line.substr(pos));
        // With two commas in the first line, "101,A,B,C" splits into 101, A and "B,C", and the
        // text is "B,C". With one comma the text is the second field. A line too short to reach
        // its text field gives an empty text.
        const std::size_t textField = k == 1 ? 1 : 2;
        rows.push_back({fields[0], textField < fields.size() ? fields[textField] : std::string()});
    }
}

void ReleaseCodeList(std::int32_t list) {
    auto it = lists().find(list);
    if (it != lists().end()) it->second.clear();
}

void ClearCodeLists(std::int32_t list) {
    if (list != 0) {
        ReleaseCodeList(list);
        return;
    }
    for (std::int32_t n = 1; n <= 98; ++n) ReleaseCodeList(n);
}

void ClearAll() {
    lists().clear();
    eras().clear();
    prefectures().clear();
}

// This is the row count, so the last row sits at the result minus 1.
long ListUpperBound(const std::vector<CodeListRow>& rows) { return static_cast<long>(rows.size()); }
long EraUpperBound(const std::vector<EraRow>& rows) { return static_cast<long>(rows.size()); }

std::string CodeText(std::int32_t list, const std::string& code) {
    for (const auto& r : rowsOf(list))
        if (r.Code == code) return r.Text;
    return {};
}

// An empty optional means no row has the text, which CodeOfText can no longer tell from code 0.
std::optional<std::string> FindCodeOfText(std::int32_t list, const std::string& text) {
    for (const auto& r : rowsOf(list))
        if (r.Text == text) return r.Code;
    return std::nullopt;
}

std::int32_t CodeOfText(std::int32_t list, const std::string& text) {
    const auto code = FindCodeOfText(list, text);
    return code ? QvGlobal::LeadingInt(*code) : 0;
}

bool HasText(std::int32_t list, const std::string& text) {
    // Outer blanks are ignored on both sides here, whereas FindCodeOfText compares exactly, so a
    // text can be present and still give no code.
    const std::string wanted = trimBlanks(text);
    for (const auto& r : rowsOf(list))
        if (trimBlanks(r.Text) == wanted) return true;
    return false;
}

void SplitEraDate(WarekiParts& parts) {
    parts.Era.clear();
    parts.WarekiDate.clear();
    long year = 0;
    const std::string& s = parts.SeirekiDate;
    const std::vector<std::string> chars = characters(s);
    if (chars.size() == 8) {
        const double value = QvGlobal::LeadingNumber(s);
        const auto& table = eras();
        // Goes from the newest era back and takes the first threshold before the date, which needs
        // the table in ascending order. With threshold 20190430, 20190501 gives year 2019 - 2019 +
        // 1 = 1 and "010501"; 20190430 itself still belongs to the era before.
        for (auto it = table.rbegin(); it != table.rend(); ++it) {
            if (it->Threshold < value) {
                year = QvGlobal::LeadingInt(s.substr(0, 4)) - it->Threshold / 10000 + 1;
                parts.EraStart = it->Threshold;
                parts.Era = it->Era;
                break;
            }
        }
    }
    char buf[32];
    // Without a matching era the year stays 0, so an eight-digit date before the first threshold
    // gives "00" and its month and day, with an empty era.
    std::snprintf(buf, sizeof buf, "%02ld", year);
    std::string rest;
    for (std::size_t i = 4; i < chars.size(); ++i) rest += chars[i];
    parts.WarekiDate = buf + rest;
}

void JoinEraDate(WarekiParts& parts) {
    parts.SeirekiDate.clear();
    if (parts.Era.empty() || parts.WarekiDate.size() != 6) return;
    for (const auto& e : eras()) {
        if (e.Era != parts.Era) continue;
        // The reverse of SplitEraDate: 2019 + 1 - 1 = 2019, so "010501" becomes "20190501". The
        // era's end is not checked; with threshold 19890107, "350101" gives "20230101".
        const long year = e.Threshold / 10000 + QvGlobal::LeadingInt(parts.WarekiDate.substr(0, 2)) - 1;
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04ld", year);
        parts.SeirekiDate = buf + parts.WarekiDate.substr(2);
        return;
    }
}

void LoadPrefectureNames() {
    auto& table = prefectures();
    table.clear();
    try {
        masters::seedPrefectureMaster();
    } catch (const std::exception&) {
        return;  // no case-master folder to make it in: the table stays empty
    }
    const std::string path = masters::prefectureMasterPath(2);
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        dao::Recordset rs = db.openTable("マスタ", "IDX1");
        for (; !rs.Eof(); rs.MoveNext()) {
            const std::string name = KELMAR::NullToText(rs.value("内容")).toText();
            // Rows with a blank name are left out, so a position in the table says nothing about
            // the code.
            if (trimBlanks(name).empty()) continue;
            const double code = KELMAR::NullToZero(rs.value("コード")).toDouble();
            table.push_back({text::FixedDecimals(std::trunc(code), 0), name});
        }
    } catch (const std::exception&) {
        // What was read stays; a damaged master gives the rows before the damage.
    }
    // Reached after a read error too, because the handler above swallows it; the recordset has
    // already gone out of scope.
    KELMAR::CloseDatabase(db);
}

std::string PrefectureName(const std::string& code) {
    const double value = QvGlobal::LeadingNumber(code);
    const auto& table = prefectures();
    // Codes are compared as numbers, so "01" finds "1". Only the first 47 rows are searched, and a
    // blank code gives no name whatever number it reads as.
    for (std::size_t i = 0; i < table.size() && i < 47; ++i)
        if (QvGlobal::LeadingNumber(table[i].Code) == value && !trimBlanks(code).empty()) return table[i].Name;
    return {};
}

const std::vector<CodeListRow>& CodeLists(std::int32_t list) { return rowsOf(list); }
const std::vector<EraRow>& EraTable() { return eras(); }
const std::vector<PrefectureRow>& PrefectureTable() { return prefectures(); }

}  // namespace MduCode
