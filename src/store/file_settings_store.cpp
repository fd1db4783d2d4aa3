#include "store/file_settings_store.h"

#include <filesystem>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "platform/profile/ini_file.h"
#include "store/creator.h"
#include "store/layouts.h"
#include "store/transaction.h"

namespace SOU_SOUZO {

namespace {

const char* const kTables[] = {"実数テーブル", "文字テーブル", "SS文字テーブル", "SS数値テーブル"};

bool isBlank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

// Upsert of one row on IDX1 with every key field set.
void put(dao::Recordset& rs, const std::vector<const char*>& keys, const std::vector<dao::Variant>& key,
         const char* valueField, const dao::Variant& value) {
    rs.Seek("=", key);
    if (rs.NoMatch()) rs.AddNew();
    else rs.Edit();
    for (std::size_t i = 0; i < keys.size(); ++i) rs[keys[i]] = key[i];
    rs[valueField] = value;
    rs.Update();
}

// The same, leaving a row that holds the value already as it is (a load that finds the file as it
// leaves it writes nothing).
void putChanged(dao::Recordset& rs, const std::vector<const char*>& keys, const std::vector<dao::Variant>& key,
                const char* valueField, double value) {
    rs.Seek("=", key);
    if (!rs.NoMatch() && !rs[valueField].value().isNull() && rs[valueField].toDouble() == value) return;
    put(rs, keys, key, valueField, value);
}

const std::vector<const char*> kValueKey{"頁番号", "値番号"};
const std::vector<const char*> kGridKey{"頁番号", "インデックス番号", "行番号", "列番号"};


std::string programKelmarIni() {
    return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Kelmar.ini";
}

std::string settingNumberText(double v) {
    if (v == static_cast<long long>(v)) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

}  // namespace

std::string SettingsPath() { return store::valuationFilePath("SO_SET01.MDB"); }

dao::Database CreateSettingsDatabase(const std::string& path) {
    return store::createDatabase(path, store::settingsDatabase());
}

void CreateSettingsTable(dao::Database& db, const std::string& tableName) {
    store::TableLayout table;
    if (store::settingsTable(tableName, table)) store::createTable(db, table);
}

void AddMissingSettingsGridTables(dao::Database& db) {
    for (const char* t : {"SS文字テーブル", "SS数値テーブル"})
        if (!db.hasTable(t)) CreateSettingsTable(db, t);
}

void AddMissingSettingsTables(dao::Database& db) {
    for (const char* t : kTables)
        if (!db.hasTable(t)) CreateSettingsTable(db, t);
}

void WriteDefaultSettings(dao::Database& db, const SettingsStyle& style, double prefectureCode) {
    const auto options = defaultOptionValues(style, prefectureCode);
    const auto flags = defaultKindFlags(style);
    store::Transaction t(db);
    {
        dao::Recordset rs = db.openTable("実数テーブル", "IDX1");
        for (int n = 0; n <= 88; ++n) put(rs, kValueKey, {1.0, n}, "値", options[n]);
        for (int n = 200; n <= 217; ++n) put(rs, kValueKey, {1.0, n}, "値", flags[n - 200]);
    }
    {
        dao::Recordset methods = db.openTable("SS文字テーブル", "IDX1");
        dao::Recordset digits = db.openTable("SS数値テーブル", "IDX1");
        for (int column = 0; column <= 2; ++column) {
            for (int gc = 2; gc <= 7; ++gc) put(methods, kGridKey, {1.0, column, 1.0, gc}, "データ", "四捨五入");
            for (int gc = 2; gc <= 7; ++gc)
                for (int row = 2; row <= 12; ++row)
                    put(digits, kGridKey, {1.0, column, row, gc}, "データ", defaultDigits(row - 1));
        }
    }
    t.commit();
}

void CreateSettingsTemplate(const std::string& path) {
    store::DatabaseLayout layout = store::settingsDatabase();
    layout.protect = false;
    layout.keepOpen = true;
    dao::Database db = store::createDatabase(path, layout);
    WriteDefaultSettings(db, SettingsStyle{}, 0);
    // The mark follows the prefecture of the installation that uses the file.
    db.execute("DELETE FROM 実数テーブル WHERE 頁番号 = 1 AND 値番号 BETWEEN 14 AND 17");
    db.close();
}

void LoadFileSettings(bool forceDefaults, const std::string& givenPath, const SettingsStyle& style) {
    const std::string path = isBlank(givenPath) ? SettingsPath() : givenPath;

    if (!QvGlobal::FileExists(path) || forceDefaults) {
        dao::Database db = QvGlobal::FileExists(path) ? dao::Database::open(path) : CreateSettingsDatabase(path);
        AddMissingSettingsTables(db);
        WriteDefaultSettings(db, style, CurrentPrefectureCode());
        db.close();
    }

    // Nothing of the file loaded before may survive a row this file lacks.
    core::resetFileSettings();
    core::openFile().CurrentHijunName = "標準";

    {
        dao::Database db = dao::Database::open(path);
        AddMissingSettingsTables(db);
        auto& settings = core::fileSettings();
        dao::Recordset values = db.openTable("実数テーブル", "IDX1");
        for (int n = 0; n <= 88; ++n) {
            values.Seek("=", {1.0, n});
            if (!values.NoMatch()) settings.Set01Options[n] = values["値"].toDouble();  // Null gives 0
        }
        dao::Recordset texts = db.openTable("文字テーブル", "IDX1");
        texts.Seek("=", {1.0, 100});
        if (!texts.NoMatch()) {
            const std::string name = texts["値"].toText();
            if (!name.empty()) core::openFile().CurrentHijunName = name;
        }
        texts.Seek("=", {1.0, 101});
        if (!texts.NoMatch()) {
            const std::string basis = texts["値"].toText();
            if (!basis.empty()) settings.Set01Texts[1] = basis;
        }
    }

    LoadRoundingSettings();
    ForceFixedSettings();
}

void ResetRoundingRules() { core::fileSettings().RoundingRules.ResetToDefaults(); }

void LoadRoundingSettings() {
    ResetRoundingRules();
    const std::string path = SettingsPath();
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db = dao::Database::open(path);
    auto& rules = core::fileSettings().RoundingRules;
    if (db.hasTable("実数テーブル")) {
        dao::Recordset values = db.openTable("実数テーブル", "IDX1");
        for (int kind = 1; kind <= 18; ++kind) {
            values.Seek("=", {1.0, 199 + kind});
            if (!values.NoMatch()) rules.Flags[kind] = static_cast<std::int16_t>(values["値"].toLong());
        }
    }
    if (!db.hasTable("SS文字テーブル") || !db.hasTable("SS数値テーブル")) return;
    dao::Recordset methods = db.openTable("SS文字テーブル", "IDX1");
    dao::Recordset digits = db.openTable("SS数値テーブル", "IDX1");
    for (int column = 0; column <= 2; ++column) {
        for (int gc = 2; gc <= 7; ++gc) {
            methods.Seek("=", {1.0, column, 1.0, gc});
            if (!methods.NoMatch()) rules.Method[column][gc - 1] = methods["データ"].toText();
        }
        for (int gc = 2; gc <= 7; ++gc) {
            for (int row = 2; row <= 12; ++row) {
                digits.Seek("=", {1.0, column, row, gc});
                if (!digits.NoMatch()) rules.Digits[column][gc - 1][row - 1] = digits["データ"].toDouble();
            }
        }
    }
}

void ForceFixedSettings() {
    const std::string path = SettingsPath();
    if (!QvGlobal::FileExists(path)) return;
    dao::Database db = dao::Database::open(path);
    if (!db.hasTable("実数テーブル")) return;
    // The tax office's forms fix these two groups; the slots already read stay as they were.
    store::Transaction t(db);
    {
        dao::Recordset rs = db.openTable("実数テーブル", "IDX1");
        for (auto [n, value] : {std::pair{38, 1.0}, std::pair{39, 0.0}, std::pair{80, 1.0}, std::pair{81, 0.0}})
            putChanged(rs, kValueKey, {1.0, n}, "値", value);
    }
    {
        // A file without a mark (made from the shipped default settings) takes its prefecture's.
        dao::Recordset rs = db.openTable("実数テーブル", "IDX1");
        auto chosen = [&](int n) {
            rs.Seek("=", {1.0, n});
            return !rs.NoMatch() && rs["値"].toDouble() == 1;
        };
        if (!chosen(14) && !chosen(15) && !chosen(16) && !chosen(17)) {
            const auto marks = defaultOptionValues(SettingsStyle{}, CurrentPrefectureCode());
            auto& options = core::fileSettings().Set01Options;
            for (int n = 14; n <= 17; ++n) {
                put(rs, kValueKey, {1.0, n}, "値", marks[n]);
                options[n] = marks[n];
            }
        }
    }
    t.commit();
}

void LoadDefaultOfficeCodes() {
    const std::string ini = programKelmarIni();
    auto& f = core::openFile();
    f.DefaultPrefectureCode = settingNumberText(profile::leadingNumber(profile::readString(ini, "KenCode", "")));
    f.DefaultPrefectureName = profile::readString(ini, "KenName", "");
    f.DefaultAppraiserCode = settingNumberText(profile::leadingNumber(profile::readString(ini, "HyoukainCode", "")));
    f.DefaultAppraiserName = profile::readString(ini, "HyoukainName", "");
}

double CurrentPrefectureCode() { return profile::leadingNumber(core::openFile().PrefectureCodeSetting); }

}  // namespace SOU_SOUZO

namespace KELMAR {

double GetSet01Value(int n) {
    const std::string path = SOU_SOUZO::SettingsPath();
    if (!QvGlobal::FileExists(path)) return 0;
    dao::Database db = dao::Database::open(path);
    if (!db.hasTable("実数テーブル")) return 0;
    dao::Recordset rs = db.openTable("実数テーブル", "IDX1");
    rs.Seek("=", {1.0, n});
    if (rs.NoMatch()) return 0;
    return rs["値"].toDouble();
}

std::vector<double> GetSet01Values(const std::vector<int>& numbers) {
    std::vector<double> out(numbers.size(), 0.0);
    const std::string path = SOU_SOUZO::SettingsPath();
    if (!QvGlobal::FileExists(path)) return out;
    dao::Database db = dao::Database::open(path);
    if (!db.hasTable("実数テーブル")) return out;
    dao::Recordset rs = db.openTable("実数テーブル", "IDX1");
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        rs.Seek("=", {1.0, numbers[i]});
        if (!rs.NoMatch()) out[i] = rs["値"].toDouble();
    }
    return out;
}

}  // namespace KELMAR
