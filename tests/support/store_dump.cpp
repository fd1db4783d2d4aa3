/*
 * Turns stored databases into sorted text lines and works on those lines. A test dumps a folder
 * before and after a tool runs, hands both lists to storeChanges(), then prints the difference
 * with describe() or narrows it with linesOf() and fieldsOf(). The comparison depends on both
 * lists being sorted, which the dump functions see to themselves. Dumping opens the databases
 * read-only; fillEveryField() alone writes, through a database its caller has opened.
 */
#include "support/store_dump.h"

#include <algorithm>
#include <iterator>

#include "platform/dao/database.h"
#include "platform/dao/names.h"
#include "platform/dao/recordset.h"

namespace testing_support {
namespace {

bool isDatabase(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mdb";
}

// Quotes go round texts only, so a stored text <Null> cannot be taken for a real Null.
std::string shown(const dao::Variant& v) {
    using K = dao::Variant::Kind;
    switch (v.kind()) {
    case K::Empty:
    case K::Null: return "<Null>";
    case K::Text: return "\"" + v.text() + "\"";
    default: return v.toText();
    }
}

}  // namespace

std::vector<std::string> dumpStore(const std::filesystem::path& folder, const std::vector<std::string>& skip) {
    std::vector<std::string> lines;
    if (!std::filesystem::exists(folder)) return lines;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (e.is_regular_file() && isDatabase(e.path())) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        // Forward slashes on any platform, such as 0002/A.mdb; an entry of `skip` must match this
        // form exactly, letter case included.
        const std::string name = path.lexically_relative(folder).generic_string();
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        for (std::string& line : dumpDatabase(path, name)) lines.push_back(std::move(line));
    }
    // Path order is not line order: a/b.mdb sorts before a.mdb as a path but after it as text.
    // storeChanges() needs text order, so the joined list is sorted again.
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string identityOf(const std::filesystem::path& file) {
    dao::OpenOptions ro;
    ro.readOnly = true;
    auto db = dao::Database::open(file.string(), ro);
    auto rs = db.openRecordset("SELECT sql FROM sqlite_master WHERE name = '~merovin'");
    return rs.Eof() ? std::string() : rs[0].toText();
}

std::vector<std::string> dumpDatabase(const std::filesystem::path& file, const std::string& name) {
    std::vector<std::string> lines;
    dao::OpenOptions ro;
    ro.readOnly = true;
    auto db = dao::Database::open(file.string(), ro);
    for (const std::string& table : db.tableNames()) {
        auto rs = db.openTable(table);
        const int n = rs.fieldCount();
        for (; !rs.Eof(); rs.MoveNext()) {
            std::string line = name + "\t" + table;
            const auto& row = rs.row();
            for (int i = 0; i < n; ++i) line += "\t" + rs.field(i).name + "=" + shown(row[i]);
            lines.push_back(std::move(line));
        }
    }
    // The program's own records beside the rows (what a page's user typed or chose) are stored
    // fields too; the file's identity is not.
    for (auto t = db.openRecordset("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE '~merovin %'"); !t.Eof();
         t.MoveNext()) {
        // The space in the pattern keeps out the bare ~merovin, whose definition identityOf()
        // reads.
        const std::string table = t[0].toText();
        for (auto rs = db.openRecordset("SELECT * FROM \"" + table + "\""); !rs.Eof(); rs.MoveNext()) {
            std::string line = name + "\t" + table;
            for (int i = 0; i < rs.fieldCount(); ++i) line += "\t" + rs.field(i).name + "=" + shown(rs[i].value());
            lines.push_back(std::move(line));
        }
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// Both lists must be sorted. A changed row comes out as one removed and one added line, and
// repeats are counted: a line held twice before and once after is removed once.
StoreChanges storeChanges(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    StoreChanges c;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(c.removed));
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(c.added));
    return c;
}

std::string describe(const StoreChanges& changes, std::size_t limit) {
    std::string out;
    auto put = [&](const std::vector<std::string>& lines, const char* mark) {
        for (std::size_t i = 0; i < lines.size() && i < limit; ++i) out += std::string(mark) + lines[i] + "\n";
        // The limit holds for each list apart: 43 removed lines at limit 40 give 40 lines and "-
        // ... 3 more".
        if (lines.size() > limit) out += std::string(mark) + "... " + std::to_string(lines.size() - limit) + " more\n";
    };
    put(changes.removed, "- ");
    put(changes.added, "+ ");
    return out;
}

std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& file,
                                 const std::string& table) {
    // The closing tab makes the names match whole, so table A does not bring in the lines of table
    // AB. Without a table, every line of the file matches.
    const std::string prefix = file + "\t" + (table.empty() ? "" : table + "\t");
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    }
    return out;
}

void fillEveryField(dao::Database& db, const std::string& table, const std::vector<std::pair<std::string, dao::Variant>>& given,
                    int seed) {
    const dao::TableInfo info = db.table(table);
    std::string names, marks;
    std::vector<dao::Variant> values;
    int place = 0;
    for (const dao::FieldDef& f : info.fields) {
        // Counted for given and counter fields too, so a field's made-up value does not depend on
        // what `given` holds.
        ++place;
        dao::Variant v;
        auto it = std::find_if(given.begin(), given.end(), [&](const auto& g) { return dao::sameName(g.first, f.name); });
        if (it != given.end()) {
            v = it->second;
        } else if (f.autoIncrement) {
            continue;
        } else {
            // Seed 2 at place 3 gives 203, so a Long holds 203, a Date day 40203 and a type
            // without a case of its own 203.25. The remainders below keep Byte under 200 and
            // Integer under 30000, within what those types hold.
            const double n = seed * 100 + place;
            switch (f.type) {
            case dao::DataType::Boolean: v = dao::Variant(seed % 2 == 1); break;
            case dao::DataType::Byte: v = dao::Variant((seed + place) % 200); break;
            case dao::DataType::Integer: v = dao::Variant((seed * 100 + place) % 30000); break;
            case dao::DataType::Long: v = dao::Variant(static_cast<long long>(n)); break;
            case dao::DataType::Date: v = dao::Variant::date(40000 + n); break;
            case dao::DataType::Text:
            case dao::DataType::Memo: {
                // "<seed>-<field>" repeated as long as the field takes, counted in characters.
                const std::string t = std::to_string(seed) + "-" + f.name;
                std::vector<std::string> chars;
                for (std::size_t i = 0; i < t.size();) {
                    const unsigned char c = static_cast<unsigned char>(t[i]);
                    // The first byte of a UTF-8 character tells its length. Splitting by character
                    // keeps the cut at the field's limit from leaving half a character.
                    const std::size_t len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                    chars.push_back(t.substr(i, len));
                    i += len;
                }
                const std::size_t limit = f.type == dao::DataType::Text ? static_cast<std::size_t>(f.size > 0 ? f.size : 255) : 300;
                std::string out;
                // Starts over when the pattern runs out: seed 2, field AB and size 6 give
                // "2-AB2-".
                for (std::size_t i = 0; i < limit; ++i) out += chars[i % chars.size()];
                v = dao::Variant(out);
                break;
            }
            default: v = dao::Variant(n + 0.25); break;
            }
        }
        names += (names.empty() ? "" : ", ") + std::string("[") + f.name + "]";
        marks += marks.empty() ? "?" : ", ?";
        // Added in step with `names` and `marks`, since each ? takes its value by position; a
        // skipped counter is in none of the three.
        values.push_back(v);
    }
    db.execute("INSERT INTO [" + table + "] (" + names + ") VALUES (" + marks + ")", values);
}

std::vector<std::pair<std::string, std::string>> fieldsOf(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t at = line.find('\t');
    // Moves to the tab after the table name. The check matters because npos + 1 wraps to 0 and
    // would start the search from the line's beginning again.
    at = at == std::string::npos ? at : line.find('\t', at + 1);
    while (at != std::string::npos) {
        const std::size_t next = line.find('\t', at + 1);
        const std::string field = line.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
        // The first = ends the name, so a value with = in it stays whole: "F=a=b" gives F and
        // "a=b".
        const std::size_t eq = field.find('=');
        out.emplace_back(field.substr(0, eq), eq == std::string::npos ? std::string() : field.substr(eq + 1));
        at = next;
    }
    return out;
}

}  // namespace testing_support
