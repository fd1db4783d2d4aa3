// The appraiser register, general master 1 (MST_001.MDB in the master folder): fifty lines,
// each with the appraiser's name, registration number, qualification and the firm's details.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace masters {

constexpr int kAppraiserLines = 50;

struct AppraiserLine {
    // 所在地１, 所在地２, 名称１, 名称２, 電話番号, ＦＡＸ, 評価員番号: ImText1(0) to ImText1(6).
    std::array<std::string, 7> details;
    int qualification = 0;  // 不動産鑑定士: 0 none, 1-3 the three options
    std::string name;       // 評価員名: ImText1(7)
    bool operator==(const AppraiserLine&) const = default;
};

// The field names of `details`, in order.
const std::array<const char*, 7>& appraiserDetailFields();

// The register's path, and the register created (with its folder) when missing.
std::string appraiserRegisterPath();
void ensureAppraiserRegister();

// Line 1-50; nullopt when the line has no row.
std::optional<AppraiserLine> readAppraiser(int line);
// The 評価員名 of every line (index 0 = line 1), "" for lines without a row.
std::array<std::string, kAppraiserLines> readAppraiserNames();
// Adds or replaces the row of a line.
void writeAppraiser(int line, const AppraiserLine& data);
// Deletes the row of a line; false when it had none.
bool deleteAppraiser(int line);

}  // namespace masters
