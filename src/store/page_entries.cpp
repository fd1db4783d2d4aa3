#include "store/page_entries.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <type_traits>

#include "platform/dao/database.h"
#include "store/sheet_series.h"
#include "store/transaction.h"

namespace store {

const char* const kEntryRecordTable = "~merovin entries";

namespace {

// The pages that keep the half-year land-price changes (the published-price pages of the three
// series), whose appraised-value pages edit them too.
bool recKeepsHalfYearRates(std::string_view page) {
    static constexpr std::array<std::string_view, 3> pages{"SO_07", "SO_21", "SO_37"};
    return std::find(pages.begin(), pages.end(), page) != pages.end();
}

// Nothing but blanks and line ends (a full-width recBlank among them).
bool recBlank(std::string s) {
    for (std::size_t at; (at = s.find("\xE3\x80\x80")) != std::string::npos;) s.erase(at, 3);
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

bool recTextValue(const dao::Variant& v) { return !v.isNull() && !v.isEmpty() && !recBlank(v.toText()); }

std::optional<double> recFigureOf(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty() || !v.isNumeric()) return std::nullopt;
    return v.toDouble();
}

template <class T>
dao::Variant recVariantOf(const std::optional<T>& v) {
    return v ? dao::Variant(*v) : dao::Variant(dao::Null);
}

// The same value as one the record kept: figures by value, texts by text.
bool recSameValue(const dao::Variant& kept, const dao::Variant& now) {
    if (kept.isNull() || kept.isEmpty() || now.isNull() || now.isEmpty())
        return (kept.isNull() || kept.isEmpty()) == (now.isNull() || now.isEmpty());
    if (kept.isNumber() && now.isNumber()) return kept.toDouble() == now.toDouble();
    return kept.toText() == now.toText();
}

const std::string kRecQuoted = std::string("\"") + kEntryRecordTable + "\"";

bool recHasRecordTable(dao::Database& db) {
    return !db.openRecordset("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {dao::Variant(kEntryRecordTable)})
                .Eof();
}

void recMakeRecordTable(dao::Database& db) {
    db.execute("CREATE TABLE IF NOT EXISTS " + kRecQuoted +
               " (標準地番号 VARCHAR(255) COLLATE JAPANESE PRIMARY KEY, 記録 LONGTEXT)");
}

// --- the record as text: one line per box, its fields parted by tabs -------------------------------

std::string recEscaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

std::optional<std::string> recUnescaped(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

std::string recFigureText(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

std::optional<double> recFigureOfText(const std::string& s) {
    if (s.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return std::nullopt;
    return v;
}

std::string recKeyText(const BoxKey& k) {
    std::string out(1, static_cast<char>(k.table));
    switch (k.table) {
    case BoxKey::Table::Head: return out + "\t" + recEscaped(k.field);
    case BoxKey::Table::Number:
    case BoxKey::Table::Text:
    case BoxKey::Table::Memo: return out + "\t" + recFigureText(k.group) + "\t" + recFigureText(k.index);
    case BoxKey::Table::GridNumber:
    case BoxKey::Table::GridText:
        return out + "\t" + recFigureText(k.group) + "\t" + recFigureText(k.grid) + "\t" + recFigureText(k.row) + "\t" +
               recFigureText(k.col);
    }
    return out;
}

std::vector<std::string> recSplit(const std::string& s, char by) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t at; (at = s.find(by, start)) != std::string::npos; start = at + 1) out.push_back(s.substr(start, at - start));
    out.push_back(s.substr(start));
    return out;
}

// A key from its fields (after the mark); the fields it took.
std::optional<BoxKey> recKeyOf(const std::vector<std::string>& f, std::size_t& used) {
    if (f.size() < 3 || f[1].size() != 1) return std::nullopt;
    BoxKey k;
    const char t = f[1][0];
    auto figure = [&](std::size_t i, double& into) {
        const auto v = i < f.size() ? recFigureOfText(f[i]) : std::nullopt;
        if (v) into = *v;
        return v.has_value();
    };
    switch (t) {
    case 'H': {
        k.table = BoxKey::Table::Head;
        const auto field = recUnescaped(f[2]);
        if (!field) return std::nullopt;
        k.field = *field;
        used = 3;
        return k;
    }
    case 'N':
    case 'T':
    case 'M':
        k.table = static_cast<BoxKey::Table>(t);
        if (!figure(2, k.group) || !figure(3, k.index)) return std::nullopt;
        used = 4;
        return k;
    case 'n':
    case 't':
        k.table = static_cast<BoxKey::Table>(t);
        if (!figure(2, k.group) || !figure(3, k.grid) || !figure(4, k.row) || !figure(5, k.col)) return std::nullopt;
        used = 6;
        return k;
    default: return std::nullopt;
    }
}

}  // namespace

std::string EntryRecordText(const EntryRecord& r) {
    auto valueText = [](const dao::Variant& v) {
        return v.isNumber() ? "n\t" + recFigureText(v.toDouble()) : "s\t" + recEscaped(v.toText());
    };
    std::string out;
    for (const auto& [k, v] : r.entered) out += "+\t" + recKeyText(k) + (v.isEmpty() ? "" : "\t" + valueText(v)) + "\n";
    for (const auto& [k, v] : r.shown) out += "-\t" + recKeyText(k) + "\t" + valueText(v) + "\n";
    return out;
}

std::optional<EntryRecord> EntryRecordOfText(const std::string& text) {
    EntryRecord r;
    for (const std::string& line : recSplit(text, '\n')) {
        if (line.empty()) continue;
        const std::vector<std::string> f = recSplit(line, '\t');
        std::size_t used = 0;
        const auto key = recKeyOf(f, used);
        if (!key) return std::nullopt;
        auto value = [&]() -> std::optional<dao::Variant> {
            if (f[used] == "n") {
                const auto v = recFigureOfText(f[used + 1]);
                if (v) return dao::Variant(*v);
            } else if (f[used] == "s") {
                const auto v = recUnescaped(f[used + 1]);
                if (v) return dao::Variant(*v);
            }
            return std::nullopt;
        };
        if (f[0] == "+" && f.size() == used) {
            r.entered[*key];
        } else if ((f[0] == "+" || f[0] == "-") && f.size() == used + 2) {
            const auto v = value();
            if (!v) return std::nullopt;
            (f[0] == "+" ? r.entered : r.shown)[*key] = *v;
        } else {
            return std::nullopt;
        }
    }
    return r;
}

bool KeepsEntryRecords(std::string_view page) {
    const SOU_SOUZO::SheetSeries* series = SOU_SOUZO::SheetSeriesOfWindow(page);
    return series && series->pageOfWindow(page);
}

std::string PageOfDatabase(const dao::Database& db) {
    std::string stem = std::filesystem::path(db.path()).stem().string();
    std::transform(stem.begin(), stem.end(), stem.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return stem;
}

bool HoldsValue(const dao::Variant& v) {
    if (v.isNull() || v.isEmpty()) return false;
    return v.isNumber() || !recBlank(v.toText());
}

std::optional<dao::Variant> FindValue(const PageValues& v, const BoxKey& k) {
    auto in = [](const auto& map, const auto& key) -> std::optional<dao::Variant> {
        const auto it = map.find(key);
        if (it == map.end()) return std::nullopt;
        if constexpr (std::is_same_v<std::decay_t<decltype(it->second)>, dao::Variant>) return it->second;
        else return recVariantOf(it->second);
    };
    switch (k.table) {
    case BoxKey::Table::Head: return in(v.head, k.field);
    case BoxKey::Table::Number: return in(v.numbers, ValueKey{k.group, k.index});
    case BoxKey::Table::Text: return in(v.texts, ValueKey{k.group, k.index});
    case BoxKey::Table::Memo: return in(v.memos, ValueKey{k.group, k.index});
    case BoxKey::Table::GridNumber: return in(v.gridNumbers, CellKey{k.group, k.grid, k.row, k.col});
    case BoxKey::Table::GridText: return in(v.gridTexts, CellKey{k.group, k.grid, k.row, k.col});
    }
    return std::nullopt;
}

dao::Variant ValueOf(const PageValues& v, const BoxKey& k) { return FindValue(v, k).value_or(dao::Variant(dao::Null)); }

bool LooksEntered(std::string_view page, const BoxKey& k, const dao::Variant& value) {
    const bool rates = recKeepsHalfYearRates(page);
    switch (k.table) {
    case BoxKey::Table::Head:
        if (value.isNull() || value.isEmpty()) return false;
        return value.isNumeric() ? value.toDouble() != 0 : !recBlank(value.toText());
    case BoxKey::Table::Number: {
        const std::optional<double> x = recFigureOf(value);
        if (rates && k.group == 1 && (k.index == 25 || k.index == 50)) return x.has_value();
        // The half-years' years, as each load takes them from the title page.
        if (rates && k.group == 1 && (k.index == 24 || k.index == 49)) return false;
        // The golf survey sheet starts with "市街地" ticked.
        if (page == "SO_H5" && k.group == 3 && k.index == 0) return false;
        if (!x) return false;
        return k.group == 1 ? *x != 0 && *x != 100 : *x != 0;
    }
    case BoxKey::Table::Text:
        if (rates && k.group == 1 && (k.index == 18 || k.index == 36)) return false;  // the half-years' eras
        return recTextValue(value);
    case BoxKey::Table::Memo: return recTextValue(value);
    case BoxKey::Table::GridNumber: {
        const std::optional<double> x = recFigureOf(value);
        return x && *x != 0;
    }
    case BoxKey::Table::GridText: return recTextValue(value);
    }
    return false;
}

namespace {

bool recEnteredIn(std::string_view page, const EntryRecord& r, const BoxKey& k, const dao::Variant& value) {
    if (const auto it = r.entered.find(k); it != r.entered.end()) {
        // Written since by another hand (a 0 of a tool that clears, a restore): as it looks.
        if (!it->second.isEmpty() && !recSameValue(it->second, value)) return LooksEntered(page, k, value);
        return HoldsValue(value);
    }
    if (const auto it = r.shown.find(k); it != r.shown.end() && recSameValue(it->second, value)) return false;
    // Written since by another hand, or never spoken for: as it looks.
    return LooksEntered(page, k, value);
}

bool recIsEntry(std::string_view page, const PageValues& v, const BoxKey& k, const dao::Variant& value) {
    // The half-years' periods are the title page's, taken again at every load: a year typed over one
    // is none of the user's.
    if (recKeepsHalfYearRates(page) && k.group == 1 &&
        ((k.table == BoxKey::Table::Number && (k.index == 24 || k.index == 49)) ||
         (k.table == BoxKey::Table::Text && (k.index == 18 || k.index == 36))))
        return false;
    return v.entries ? recEnteredIn(page, *v.entries, k, value) : LooksEntered(page, k, value);
}

// Calls f(key, value) on every stored value of the row until it answers true.
template <class F>
bool recAnyValue(const PageValues& v, F f) {
    for (const auto& [name, value] : v.head)
        if (f(BoxKey::head(name), value)) return true;
    for (const auto& [k, x] : v.numbers)
        if (f(BoxKey::number(k), recVariantOf(x))) return true;
    for (const auto& [k, t] : v.texts)
        if (f(BoxKey::text(k), recVariantOf(t))) return true;
    for (const auto& [k, t] : v.memos)
        if (f(BoxKey::memo(k), recVariantOf(t))) return true;
    for (const auto& [k, x] : v.gridNumbers)
        if (f(BoxKey::gridNumber(k), recVariantOf(x))) return true;
    for (const auto& [k, t] : v.gridTexts)
        if (f(BoxKey::gridText(k), recVariantOf(t))) return true;
    return false;
}

}  // namespace

bool EnteredBox(std::string_view page, const PageValues& values, const BoxKey& box) {
    return recIsEntry(page, values, box, ValueOf(values, box));
}

std::optional<double> StoredFigure(const PageValues& values, ValueKey key) {
    const auto it = values.numbers.find(key);
    if (it == values.numbers.end() || !it->second) return std::nullopt;
    if (!values.entries) return it->second;
    // The record's page need not be known: a figure it names is the user's or none; any other one
    // reads as stored.
    const BoxKey box = BoxKey::number(key);
    if (values.entries->entered.count(box)) return it->second;
    if (const auto s = values.entries->shown.find(box); s != values.entries->shown.end() && recSameValue(s->second, *it->second))
        return std::nullopt;
    return it->second;
}

bool HoldsEntries(std::string_view page, const PageValues& v) {
    if (!KeepsEntryRecords(page)) return true;
    return recAnyValue(v, [&](const BoxKey& k, const dao::Variant& value) { return recIsEntry(page, v, k, value); });
}

bool HoldsEntries(std::string_view page, const LoadedPage& row) { return row.found && HoldsEntries(page, row.values); }

// --- the table ------------------------------------------------------------------------------------------

std::optional<EntryRecord> LoadEntryRecord(dao::Database& db, const std::string& land) {
    if (!recHasRecordTable(db)) return std::nullopt;
    auto rs = db.openRecordset("SELECT 記録 FROM " + kRecQuoted + " WHERE 標準地番号 = ?", {dao::Variant(land)});
    if (rs.Eof()) return std::nullopt;
    return EntryRecordOfText(rs[0].toText());
}

std::vector<std::pair<std::string, EntryRecord>> LoadEntryRecords(dao::Database& db) {
    std::vector<std::pair<std::string, EntryRecord>> out;
    if (!recHasRecordTable(db)) return out;
    for (auto rs = db.openRecordset("SELECT 標準地番号, 記録 FROM " + kRecQuoted); !rs.Eof(); rs.MoveNext())
        if (auto r = EntryRecordOfText(rs[1].toText())) out.emplace_back(rs[0].toText(), std::move(*r));
    return out;
}

void WriteEntryRecord(dao::Database& db, const std::string& land, const EntryRecord& record) {
    Transaction t(db);
    recMakeRecordTable(db);
    // A land stored in another spelling (width, letter case) is the same land to the key.
    db.execute("DELETE FROM " + kRecQuoted + " WHERE 標準地番号 = ?", {dao::Variant(land)});
    db.execute("INSERT INTO " + kRecQuoted + " (標準地番号, 記録) VALUES (?, ?)",
               {dao::Variant(land), dao::Variant(EntryRecordText(record))});
    t.commit();
}

std::optional<EntryRecord> UpdatedEntryRecord(std::string_view page, const std::optional<EntryRecord>& stored,
                                              const PageValues& values, const EntryUpdate& update, bool rowWasThere) {
    switch (update.by) {
    case EntryUpdate::By::Page: {
        EntryRecord r = stored.value_or(EntryRecord{});
        for (const BoxKey& k : update.covers) {
            r.entered.erase(k);
            r.shown.erase(k);
        }
        for (const auto& [k, v] : update.record.entered) r.entered[k] = v;
        for (const auto& [k, v] : update.record.shown) r.shown[k] = v;
        return r;
    }
    case EntryUpdate::By::Code: {
        // A row of an earlier version keeps reading as it reads.
        if (!stored && rowWasThere) return std::nullopt;
        EntryRecord r = stored.value_or(EntryRecord{});
        recAnyValue(values, [&](const BoxKey& k, const dao::Variant& value) {
            // What the user entered stays so, with what the code worked into it.
            if (const auto e = r.entered.find(k); e != r.entered.end()) {
                if (HoldsValue(value)) {
                    e->second = value;
                    return false;
                }
                r.entered.erase(e);
            }
            if (LooksEntered(page, k, value)) r.shown[k] = value;
            else r.shown.erase(k);
            return false;
        });
        return r;
    }
    case EntryUpdate::By::User: {
        EntryRecord r = stored.value_or(EntryRecord{});
        recAnyValue(values, [&](const BoxKey& k, const dao::Variant& value) {
            r.shown.erase(k);
            if (HoldsValue(value)) r.entered[k] = value;
            else r.entered.erase(k);
            return false;
        });
        return r;
    }
    }
    return stored;
}

bool EntriesDiffer(std::string_view page, const std::optional<EntryRecord>& stored, const EntryUpdate& update,
                   const PageValues& held) {
    // What each box reads as now (by the record, else by its look) against what the update says.
    for (const BoxKey& k : update.covers) {
        const dao::Variant value = ValueOf(held, k);
        const bool now = stored ? recEnteredIn(page, *stored, k, value) : LooksEntered(page, k, value);
        if (now != (update.record.entered.count(k) != 0)) return true;
    }
    return false;
}

EntryUpdate PageEntryUpdate(std::string_view page, const PageValues& held, const std::function<bool(const BoxKey&)>& entered) {
    EntryUpdate u;
    u.by = EntryUpdate::By::Page;
    recAnyValue(held, [&](const BoxKey& k, const dao::Variant& value) {
        u.covers.insert(k);
        if (entered(k) && HoldsValue(value)) u.record.entered[k] = value;
        else if (LooksEntered(page, k, value)) u.record.shown[k] = value;
        return false;
    });
    return u;
}

void RenameEntryRecord(dao::Database& db, const std::string& from, const std::string& to) {
    if (!recHasRecordTable(db)) return;
    Transaction t(db);
    db.execute("DELETE FROM " + kRecQuoted + " WHERE 標準地番号 = ? AND 標準地番号 <> ?", {dao::Variant(to), dao::Variant(from)});
    db.execute("UPDATE " + kRecQuoted + " SET 標準地番号 = ? WHERE 標準地番号 = ?", {dao::Variant(to), dao::Variant(from)});
    t.commit();
}

void DeleteEntryRecords(dao::Database& db, const std::vector<std::string>& lands) {
    if (lands.empty() || !recHasRecordTable(db)) return;
    Transaction t(db);
    for (const std::string& land : lands) db.execute("DELETE FROM " + kRecQuoted + " WHERE 標準地番号 = ?", {dao::Variant(land)});
    t.commit();
}

void CopyEntryRecord(dao::Database& from, dao::Database& to, const std::string& land) {
    const std::optional<EntryRecord> r = LoadEntryRecord(from, land);
    if (r) WriteEntryRecord(to, land, *r);
    else DeleteEntryRecords(to, {land});
}

}  // namespace store
