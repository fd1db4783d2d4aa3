#include "core/base/settings.h"

#include "core/base/context.h"
#include "platform/profile/ini_file.h"
#include "platform/profile/user_settings.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/shell/read_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <stdexcept>

namespace {

std::string inProgramFolder(const std::string& name) {
    std::string f = core::folders().ProgramFolder;
    if (f.empty() || f.back() != '/') f += '/';
    return f + name;
}

std::string plainNumberText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

constexpr std::size_t kSectionBuffer = 32765;

}  // namespace

namespace QvGlobal {

std::string ReadIni(const std::string& section, const std::string& key, const std::string& file) {
    return profile::readString(file, section, key);
}

int WriteIni(const std::string& section, const std::string& key, const std::string& file, const std::string& value) {
    return profile::writeString(file, section, key, value) ? 1 : 0;
}

int WriteIniSection(const std::string& section, const std::string& file, const std::string& data) {
    // Each item becomes one line as it stands: "key=value", or a text without "=" (the code file's lines).
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\0', pos);
        if (end == std::string::npos) end = data.size();
        std::string item = data.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) break;  // a double NUL ends the data
        lines.push_back(std::move(item));
    }
    return profile::writeSectionLines(file, section, lines) ? 1 : 0;
}

std::string ReadIniSection(const std::string& section, const std::string& file) {
    try {
        std::string out;
        std::size_t bytes = 0;
        for (const std::string& line : profile::readSectionLines(file, section)) {
            // What fits in a section buffer of kSectionBuffer bytes, whole entries only (each with its
            // NUL, plus the final NUL), as every reader of the section sees it.
            std::size_t len = text::sjisLength(line) + 1;
            if (bytes + len + 1 > kSectionBuffer) break;
            bytes += len;
            if (!out.empty()) out += '\0';
            out += line;
        }
        return out;
    } catch (...) {
        return {};
    }
}

std::string ReadSpreadDirect(const std::string& key) {
    return ReadIni("SpreadDirect", key, inProgramFolder("QvSystem.ini"));
}

void WriteSpreadDirect(const std::string& key, int direction) {
    WriteIni("SpreadDirect", key, inProgramFolder("QvSystem.ini"), std::to_string(direction));
}

double LeadingNumber(const std::string& text) { return profile::leadingNumber(text); }
int LeadingInt(const std::string& text) { return profile::leadingInt(text); }

}  // namespace QvGlobal

namespace KELMAR {

std::string KelmarIniPath() { return inProgramFolder("Kelmar.ini"); }

std::string ReadKelmarIni(const std::string& section, const std::string& key, bool) {
    return QvGlobal::ReadIni(section, key, KelmarIniPath());
}

void WriteKelmarIni(const std::string& section, const std::string& key, const std::string& value, bool) {
    QvGlobal::WriteIni(section, key, KelmarIniPath(), value);
}

std::string ReadKelmarIniValue(const std::string& section, const std::string& key) {
    return QvGlobal::ReadIni(section, key, KelmarIniPath());
}

void WriteKelmarIniValue(const std::string& section, const std::string& key, const std::string& value) {
    QvGlobal::WriteIni(section, key, KelmarIniPath(), value);
}

void SaveGridColumns(const std::vector<GridColumnState>& columns, const std::string& section, const std::string& prefix) {
    // One read and one safe write for the whole layout rather than one per column.
    const std::string file = KelmarIniPath();
    profile::IniDocument doc = profile::IniDocument::load(file);
    doc.set(section, prefix + "_MaxCols", std::to_string(columns.size()));
    for (std::size_t i = 0; i < columns.size(); ++i)
        doc.set(section, prefix + "_Col" + std::to_string(i + 1),
                std::string(columns[i].hidden ? "1" : "0") + "," + plainNumberText(columns[i].width));
    // lets go: a grid's columns written into the settings file as it stands (its other keys kept): an edit of values
    doc.save(file);
}

void SaveGridColumns(const GridColumns& grid, const std::string& section, const std::string& prefix) {
    std::vector<GridColumnState> cols;
    for (int i = 1; i <= grid.MaxCols(); ++i) cols.push_back({grid.ColHidden(i), grid.ColWidth(i)});
    SaveGridColumns(cols, section, prefix);
}

std::optional<std::vector<std::optional<GridColumnState>>> ReadGridColumns(const std::string& section,
                                                                           const std::string& prefix, int maxCols) {
    const std::string file = KelmarIniPath();
    profile::IniDocument doc = profile::IniDocument::load(file);
    auto count = doc.value(section, prefix + "_MaxCols");
    if (!count || profile::leadingNumber(*count) != maxCols) return std::nullopt;
    std::vector<std::optional<GridColumnState>> out(static_cast<std::size_t>(std::max(maxCols, 0)));
    for (int i = 1; i <= maxCols; ++i) {
        auto v = doc.value(section, prefix + "_Col" + std::to_string(i));
        if (!v || v->empty()) continue;
        std::size_t comma = v->find(',');
        // Only the "hidden,width" form that SaveGridColumns writes is applied.
        if (comma == std::string::npos) continue;
        std::string rest = v->substr(comma + 1);
        std::string widthText = rest.substr(0, rest.find(','));
        out[static_cast<std::size_t>(i - 1)] = GridColumnState{v->substr(0, comma) == "1", profile::leadingNumber(widthText)};
    }
    return out;
}

bool RestoreGridColumns(GridColumns& grid, const std::string& section, const std::string& prefix) {
    auto saved = ReadGridColumns(section, prefix, grid.MaxCols());
    if (!saved) return false;
    for (std::size_t i = 0; i < saved->size(); ++i) {
        if (!(*saved)[i]) continue;
        int col = static_cast<int>(i) + 1;
        grid.SetColHidden(col, (*saved)[i]->hidden);
        grid.SetColWidth(col, (*saved)[i]->width);
    }
    return true;
}

void SaveLastDrive(const std::string& drive) {
    std::string v = drive;
    while (!v.empty() && v.back() == ' ') v.pop_back();
    std::string bytes = text::toCp932(v) + "\r\n";
    // lets go: the program's own note of the last drive, in the program folder
    if (!shell::writeFileSafely(inProgramFolder("Drive.txt"), bytes))
        throw std::runtime_error("Drive.txt を書き込めません。");
}

std::string LoadLastDrive() {
    std::string bytes;
    if (!shell::readWholeFile(inProgramFolder("Drive.txt"), bytes, nullptr, 64 * 1024)) return {};
    std::string line = bytes.substr(0, bytes.find('\n'));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return text::fromCp932(line);
}

}  // namespace KELMAR

namespace mdlFileOperaiotn {

namespace {
std::string appName() {
    const std::string& n = core::folders().ProgramName;
    return n.empty() ? "merovin" : n;
}
}  // namespace

void SaveAppSetting(const std::string& section, const std::string& key, const std::string& value) {
    profile::saveUserSetting(appName(), section, key, value);
}

std::string GetAppSetting(const std::string& section, const std::string& key, const std::string& defaultValue) {
    return profile::getUserSetting(appName(), section, key, defaultValue);
}

}  // namespace mdlFileOperaiotn
