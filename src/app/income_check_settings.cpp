/*
 * Defines the input cells of the check settings with their keys and starting values, and tests a
 * figure against a settings file. The keys built in buildCells and those RangeCheck puts together
 * must agree: an item name followed by "開始" or "終了", with a row number in between for the regional
 * rents. A key changed on one side only would read as a missing bound, which does not limit. The
 * remaining functions turn land classes, structures and cell texts into the forms used in file
 * names and keys.
 */
#include "app/income_check_settings.h"

#include <optional>

#include "platform/profile/ini_file.h"

namespace income_check {

namespace {

std::vector<SettingCell> buildCells() {
    std::vector<SettingCell> cells;
    auto add = [&](int grid, int row, int col, std::string key, std::string initial = {}) {
        cells.push_back({grid, row, col, std::move(key), std::move(initial)});
    };
    // Grid 0: the rent rows, then one row per item; single-value rows have only a start.
    add(0, 1, 1, "支払賃料開始", "500");
    add(0, 1, 3, "支払賃料終了", "2500");
    // Regional rents: besides the range, each row has a prefecture and a municipality, which
    // RangeCheck compares with the case. They start empty, so no region applies until one is
    // entered.
    for (int i = 2; i <= 5; ++i) {
        const std::string item = "支払賃料" + std::to_string(i);
        add(0, i, 1, item + "開始");
        add(0, i, 3, item + "終了");
        add(0, i, 4, item + "県");
        add(0, i, 5, item + "市区町村");
    }
    struct Item {
        const char* key;
        const char* start;
        const char* end;  // nullptr: a single value
    };
    const Item items[] = {{"敷金", "0", "2"},
                          {"権利金", "0", "1"},
                          {"一時金", "2", nullptr},
                          {"償却期間", "2", "2"},
                          {"修繕費", "0.3", "0.6"},
                          {"維持管理費有", "0", "0"},
                          {"維持管理費無", "3", "5"},
                          {"建物の課税割合非堅固", "50", nullptr},
                          {"建物の課税割合堅固", "60", nullptr},
                          {"空室率", "4", "15"},
                          {"基本利率", "5.2", nullptr},
                          {"賃料の変動率", "0", nullptr}};
    // The twelve items fill rows 6 to 17, so their order here fixes their place in the grid.
    int row = 6;
    for (const Item& it : items) {
        add(0, row, 1, std::string(it.key) + "開始", it.start);
        // Without an end cell RangeCheck finds only a start and asks for that exact value: "一時金"
        // with its initial "2" accepts 2 and nothing else.
        if (it.end) add(0, row, 3, std::string(it.key) + "終了", it.end);
        ++row;
    }
    // Grid 1: structure by structure, rows 1-7 of each.
    const char* const rows1[] = {"耐用年数躯体", "耐用年数仕上", "耐用年数設備", "割合躯体", "割合仕上", "割合設備", "未収入期間"};
    // Indexed by row, then structure in the order of Structures(), then start and end.
    const char* const initial1[7][5][2] = {
        {{"25", "30"}, {"25", "45"}, {"25", "45"}, {"45", "50"}, {"45", "50"}},
        {{"15", "18"}, {"15", "27"}, {"27", "30"}, {"27", "30"}, {"27", "30"}},
        {{"15", "15"}, {"15", "15"}, {"15", "15"}, {"15", "15"}, {"15", "15"}},
        {{"40", "45"}, {"40", "45"}, {"40", "45"}, {"40", "45"}, {"40", "45"}},
        {{"40", "45"}, {"40", "40"}, {"40", "40"}, {"40", "40"}, {"40", "40"}},
        {{"15", "20"}, {"15", "20"}, {"15", "20"}, {"15", "20"}, {"15", "20"}},
        {{"0.5", "1"}, {"0.5", "1"}, {"0.5", "1"}, {"1", "1"}, {"1.5", "1.5"}}};
    for (int g = 1; g <= 5; ++g) {
        const std::string& s = Structures()[static_cast<std::size_t>(g - 1)];
        for (int r = 1; r <= 7; ++r) {
            // Each structure takes three columns, start in the first and end in the third: W uses
            // 1 and 3, LS uses 4 and 6. The middle column has no cell here.
            add(1, r, 3 * g - 2, std::string(rows1[r - 1]) + s + "開始", initial1[r - 1][g - 1][0]);
            add(1, r, 3 * g, std::string(rows1[r - 1]) + s + "終了", initial1[r - 1][g - 1][1]);
        }
    }
    // Grid 2: structure by structure, rows 1, 3 and 4. The wooden buildings' unit price starts
    // at 100,000: their range ends at 140,000.
    const char* const priceStart[] = {"100000", "110000", "150000", "160000", "170000"};
    const char* const priceEnd[] = {"140000", "130000", "160000", "220000", "220000"};
    for (int c = 1; c <= 5; ++c) {
        const std::string& s = Structures()[static_cast<std::size_t>(c - 1)];
        add(2, 1, c, "建築単価" + s + "開始", priceStart[c - 1]);
        add(2, 3, c, "建築単価" + s + "終了", priceEnd[c - 1]);
        add(2, 4, c, "設計管理料率" + s + "開始", "2");
    }
    return cells;
}

// Absent and blank values both come back as nullopt, so a cleared cell means no bound. Read as a
// number it would be 0 and would act as a limit.
std::optional<std::string> present(const profile::IniDocument& doc, const std::string& key) {
    auto v = doc.value(kSection, key);
    if (!v) return std::nullopt;
    std::string t = *v;
    while (!t.empty() && t.back() == ' ') t.pop_back();
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    if (t.empty()) return std::nullopt;
    return t;
}

}  // namespace

const std::vector<std::string>& LandClasses() {
    static const std::vector<std::string> classes = {"住宅地", "商業地", "工業地", "大規模", "ゴルフ場"};
    return classes;
}

std::string ClassOfShortWord(const std::string& word) {
    if (word == "住宅") return "住宅地";
    if (word == "商業") return "商業地";
    if (word == "工業") return "工業地";
    if (word == "大規模" || word == "ゴルフ場") return word;
    return {};
}

std::string ClassOfLandKind(int landKind) {
    switch (landKind) {
    case 1: return "住宅地";
    case 2: return "商業地";
    case 3: return "工業地";
    case 4: return "大規模";
    case 5:
    case 6: return "ゴルフ場";
    default: return {};
    }
}

std::string SettingsFileName(const std::string& landClass) { return "KAN_OPT_002_" + landClass + ".ini"; }

// buildCells picks its initial values and grid columns by position in this list, so reordering it
// would give the structures each other's values.
const std::vector<std::string>& Structures() {
    static const std::vector<std::string> s = {"W", "LS", "S", "RC", "SRC"};
    return s;
}

std::string StructureOf(const std::string& structure2) {
    std::string s = structure2;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    // The cases spell these in full-width letters while the keys use half-width ones; only the
    // full-width spellings are matched.
    if (s == "ＬＳ") return "LS";
    if (s == "Ｓ") return "S";
    if (s == "ＲＣ") return "RC";
    if (s == "ＳＲＣ") return "SRC";
    return "W";
}

const std::vector<SettingCell>& SettingCells() {
    // Built on the first call and shared by all callers afterwards.
    static const std::vector<SettingCell> cells = buildCells();
    return cells;
}

double SettingNumber(const std::string& text) { return profile::leadingNumber(text); }

std::string SettingText(const std::string& cellText) {
    std::string t = cellText;
    // Only a text with a decimal point is shortened, otherwise "100" would become "1". "0.50"
    // gives "0.5", and "0.00" gives "0" because the loop stops at the point.
    if (t.find('.') != std::string::npos) {
        while (!t.empty() && t.back() == '0') t.pop_back();
        if (!t.empty() && t.back() == '.') t.pop_back();
    }
    return t;
}

bool RangeCheck(const std::string& settingsFile, const std::string& item, double value, double prefecture,
                double municipality) {
    const auto doc = profile::IniDocument::load(settingsFile);
    std::optional<std::string> start, end;
    // A prefecture or municipality of 0 counts as unknown and goes straight to the general range.
    if (item == "支払賃料" && prefecture != 0 && municipality != 0) {
        for (int i = 2; i <= 5; ++i) {
            const std::string row = item + std::to_string(i);
            const auto pref = present(doc, row + "県");
            const auto muni = present(doc, row + "市区町村");
            // Both codes must be set and equal as numbers. The first matching row ends the search,
            // so a later row for the same place has no effect.
            if (pref && muni && SettingNumber(*pref) == prefecture && SettingNumber(*muni) == municipality) {
                start = present(doc, row + "開始");
                end = present(doc, row + "終了");
                break;
            }
        }
    }
    // Used only when the regional row gave neither bound. A row with just one bound stands by
    // itself and is not completed from the general range.
    if (!start && !end) {
        start = present(doc, item + "開始");
        end = present(doc, item + "終了");
    }
    // A lone start is a fixed value, not a lower limit, so this must come before the range tests
    // below.
    if (start && !end) return value == SettingNumber(*start);
    if (start && value < SettingNumber(*start)) return false;
    // With "空室率" from 4 to 15, both 4 and 15 pass and 15.1 fails. With an end alone only the upper
    // limit holds, and with neither bound any value passes.
    if (end && value > SettingNumber(*end)) return false;
    return true;
}

}  // namespace income_check
