#include "support/store_dump.h"

#include <algorithm>
#include <iterator>

#include "platform/dao/database.h"
#include "platform/dao/recordset.h"

namespace testing_support {
namespace {

bool isDatabase(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mdb";
}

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
        const std::string name = path.lexically_relative(folder).generic_string();
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        dao::OpenOptions ro;
        ro.readOnly = true;
        auto db = dao::Database::open(path.string(), ro);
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
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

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
        if (lines.size() > limit) out += std::string(mark) + "... " + std::to_string(lines.size() - limit) + " more\n";
    };
    put(changes.removed, "- ");
    put(changes.added, "+ ");
    return out;
}

std::vector<std::string> linesOf(const std::vector<std::string>& lines, const std::string& file,
                                 const std::string& table) {
    const std::string prefix = file + "\t" + (table.empty() ? "" : table + "\t");
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    }
    return out;
}

}  // namespace testing_support
