// Settings access shared by every screen: the profile reads and writes of QvGlobal, the
// Kelmar.ini shortcuts, grid column layouts and the last-drive file of KELMAR, and the per-user
// settings of mdlFileOperaiotn. Files live in the folders of core::folders().
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace QvGlobal {

// The value, or the empty text when the file, section or key is missing (at most 254 Shift-JIS bytes).
std::string ReadIni(const std::string& section, const std::string& key, const std::string& file);
// Note the order: the file comes before the value. Nonzero on success.
int WriteIni(const std::string& section, const std::string& key, const std::string& file, const std::string& value);
// Replaces the whole section with data: entries "key=value", each ended by a NUL character.
int WriteIniSection(const std::string& section, const std::string& file, const std::string& data);
// The section's entries joined by NUL characters (no trailing NUL); empty when missing or on any error.
std::string ReadIniSection(const std::string& section, const std::string& file);

// QvSystem.ini of the program folder, section "SpreadDirect".
std::string ReadSpreadDirect(const std::string& key);
void WriteSpreadDirect(const std::string& key, int direction);

// Lenient number of a text: its leading number, 0 when none.
double LeadingNumber(const std::string& text);
// The leading number as an int, clamped to the int range (never an out-of-range cast).
int LeadingInt(const std::string& text);

}  // namespace QvGlobal

namespace KELMAR {

// Kelmar.ini in the program folder. The flag has no effect (the callers that pass it read and write
// the same file).
std::string ReadKelmarIni(const std::string& section, const std::string& key, bool flag = false);
void WriteKelmarIni(const std::string& section, const std::string& key, const std::string& value, bool flag = false);
std::string ReadKelmarIniValue(const std::string& section, const std::string& key);
void WriteKelmarIniValue(const std::string& section, const std::string& key, const std::string& value);

// Path of Kelmar.ini in the program folder.
std::string KelmarIniPath();

// A grid's columns as the layout routines see them; columns are numbered from 1.
class GridColumns {
public:
    virtual ~GridColumns() = default;
    virtual int MaxCols() const = 0;
    virtual bool ColHidden(int col) const = 0;
    virtual double ColWidth(int col) const = 0;
    virtual void SetColHidden(int col, bool hidden) = 0;
    virtual void SetColWidth(int col, double width) = 0;
};

struct GridColumnState {
    bool hidden = false;
    double width = 0;
};

// Writes prefix + "_MaxCols" and prefix + "_Col" + i = "1"/"0" + "," + width under the section.
void SaveGridColumns(const GridColumns& grid, const std::string& section, const std::string& prefix);
// Applies the saved layout when its column count equals grid.MaxCols(); returns whether it did.
bool RestoreGridColumns(GridColumns& grid, const std::string& section, const std::string& prefix);

// The same on plain data: columns[0] is column 1.
void SaveGridColumns(const std::vector<GridColumnState>& columns, const std::string& section, const std::string& prefix);
// nullopt when the saved count differs from maxCols (or is missing); otherwise one entry per
// column, nullopt for a column with no saved entry (it keeps its current layout).
std::optional<std::vector<std::optional<GridColumnState>>> ReadGridColumns(const std::string& section,
                                                                           const std::string& prefix, int maxCols);

// "Drive.txt" in the program folder: the drive or folder last used by the backup screens.
// SaveLastDrive throws std::runtime_error when the file cannot be written.
void SaveLastDrive(const std::string& drive);
std::string LoadLastDrive();

}  // namespace KELMAR

namespace mdlFileOperaiotn {

// Per-user settings under the program's application name (core::folders().ProgramName), kept in
// $XDG_CONFIG_HOME/Tovalen/<application name>.ini.
void SaveAppSetting(const std::string& section, const std::string& key, const std::string& value);
std::string GetAppSetting(const std::string& section, const std::string& key, const std::string& defaultValue = {});

}  // namespace mdlFileOperaiotn
