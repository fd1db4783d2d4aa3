#include "store/page_entries.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <type_traits>
#include <unordered_map>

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

bool recHasRecordTable(dao::Database& db) { return db.hasOwnTable(kEntryRecordTable); }

// Made only where it is missing: a save of a file that has it changes no schema.
void recMakeRecordTable(dao::Database& db) {
    if (recHasRecordTable(db)) return;
    db.execute("CREATE TABLE IF NOT EXISTS " + kRecQuoted +
               " (標準地番号 VARCHAR(255) COLLATE JAPANESE PRIMARY KEY, 記録 LONGTEXT)");
}

// --- the record as text: one line per box, its fields parted by tabs -------------------------------

void recAppendEscaped(std::string& out, const std::string& s) {
    for (char c : s) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

std::optional<std::string> recUnescaped(std::string_view s) {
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

// A figure as "%.17g" writes it; a whole number below 10^15 (every key, most figures) is its
// digits, which is what "%.17g" writes for it.
void recAppendFigure(std::string& out, double v) {
    char buf[40];
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        if (v == 0) {
            out += std::signbit(v) ? "-0" : "0";
            return;
        }
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(v)).ptr;
        out.append(buf, end);
        return;
    }
    const int n = std::snprintf(buf, sizeof buf, "%.17g", v);
    out.append(buf, static_cast<std::size_t>(std::max(0, n)));
}

// A figure the whole field gives, as strtod reads it.
std::optional<double> recFigureOfText(std::string_view s) {
    if (s.empty()) return std::nullopt;
    // A whole number of up to 15 digits (every key, most figures) is the double strtod gives.
    if (const bool negative = s[0] == '-'; s.size() - negative <= 15) {
        std::size_t i = negative ? 1 : 0;
        long long whole = 0;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) whole = whole * 10 + (s[i] - '0');
        if (i == s.size() && s.size() > (negative ? 1u : 0u)) return negative ? -static_cast<double>(whole) : static_cast<double>(whole);
    }
    char small[64];
    std::string large;
    const char* text = small;
    if (s.size() < sizeof small) {
        s.copy(small, s.size());
        small[s.size()] = '\0';
    } else {
        large.assign(s);
        text = large.c_str();
    }
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end != text + s.size()) return std::nullopt;
    return v;
}

void recAppendKey(std::string& out, const BoxKey& k) {
    out += static_cast<char>(k.table);
    auto figures = [&](std::initializer_list<double> list) {
        for (double x : list) {
            out += '\t';
            recAppendFigure(out, x);
        }
    };
    switch (k.table) {
    case BoxKey::Table::Head:
        out += '\t';
        recAppendEscaped(out, k.field);
        return;
    case BoxKey::Table::Number:
    case BoxKey::Table::Text:
    case BoxKey::Table::Memo: figures({k.group, k.index}); return;
    case BoxKey::Table::GridNumber:
    case BoxKey::Table::GridText: figures({k.group, k.grid, k.row, k.col}); return;
    }
}

// A line's fields parted by tabs, read in place; a line of more fields than any line of a record
// has is none.
struct RecFields {
    static constexpr std::size_t kMost = 8;
    std::array<std::string_view, kMost> f;
    std::size_t n = 0;
    bool tooMany = false;

    explicit RecFields(std::string_view line) {
        for (std::size_t start = 0;;) {
            const std::size_t at = line.find('\t', start);
            if (n == kMost) {
                tooMany = true;
                return;
            }
            f[n++] = line.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
            if (at == std::string_view::npos) return;
            start = at + 1;
        }
    }
    std::size_t size() const { return n; }
    std::string_view operator[](std::size_t i) const { return f[i]; }
};

// A key from its fields (after the mark); the fields it took.
std::optional<BoxKey> recKeyOf(const RecFields& f, std::size_t& used) {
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
        auto field = recUnescaped(f[2]);
        if (!field) return std::nullopt;
        k.field = std::move(*field);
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
    std::string out;
    out.reserve(32 * (r.entered.size() + r.shown.size()));
    auto line = [&](char mark, const BoxKey& k, const dao::Variant& v, bool withValue) {
        out += mark;
        out += '\t';
        recAppendKey(out, k);
        if (withValue) {
            if (v.isNumber()) {
                out += "\tn\t";
                recAppendFigure(out, v.toDouble());
            } else {
                out += "\ts\t";
                recAppendEscaped(out, v.toText());
            }
        }
        out += '\n';
    };
    for (const auto& [k, v] : r.entered) line('+', k, v, !v.isEmpty());
    for (const auto& [k, v] : r.shown) line('-', k, v, true);
    return out;
}

std::optional<EntryRecord> EntryRecordOfText(const std::string& textIn) {
    EntryRecord r;
    const std::string_view text(textIn);
    // A line that cannot be read (damaged, cut short) is passed over: its box reads by its look, the
    // boxes of the lines that read as the record says. Only a text none of whose lines reads is none.
    bool anyLine = false, anyRead = false;
    // Read in place, line by line; the lines come in the record's order, each key after the last.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t at = text.find('\n', start);
        const std::string_view line = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        start = at == std::string_view::npos ? text.size() + 1 : at + 1;
        if (line.empty()) continue;
        anyLine = true;
        const RecFields f(line);
        if (f.tooMany) continue;
        std::size_t used = 0;
        auto key = recKeyOf(f, used);
        if (!key) continue;
        auto value = [&]() -> std::optional<dao::Variant> {
            if (f[used] == "n") {
                const auto v = recFigureOfText(f[used + 1]);
                if (v) return dao::Variant(*v);
            } else if (f[used] == "s") {
                auto v = recUnescaped(f[used + 1]);
                if (v) return dao::Variant(std::move(*v));
            }
            return std::nullopt;
        };
        if (f[0] == "+" && f.size() == used) {
            r.entered.try_emplace(r.entered.end(), std::move(*key));
        } else if ((f[0] == "+" || f[0] == "-") && f.size() == used + 2) {
            auto v = value();
            if (!v) continue;
            auto& into = f[0] == "+" ? r.entered : r.shown;
            into.insert_or_assign(into.end(), std::move(*key), std::move(*v));
        } else {
            continue;
        }
        anyRead = true;
    }
    if (anyLine && !anyRead) return std::nullopt;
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

namespace {

// A record's text read into its record, the texts read lately kept with what they read as: the
// pages of a run (its check, then its print) load each land's rows again and again.
std::optional<EntryRecord> recReadRecord(std::string text) {
    thread_local std::unordered_map<std::string, std::optional<EntryRecord>> read;
    if (const auto it = read.find(text); it != read.end()) return it->second;
    if (read.size() >= 512) read.clear();
    std::optional<EntryRecord> record = EntryRecordOfText(text);
    read.emplace(std::move(text), record);
    return record;
}

}  // namespace

std::optional<EntryRecord> LoadEntryRecord(dao::Database& db, const std::string& land) {
    if (!recHasRecordTable(db)) return std::nullopt;
    static const std::string sql = "SELECT 記録 FROM " + kRecQuoted + " WHERE 標準地番号 = ?";
    dao::Statement rs = db.prepare(sql);
    rs.bind(1, dao::Variant(land));
    if (!rs.step()) return std::nullopt;
    return recReadRecord(rs.column(0).toText());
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
    const dao::Variant key(land), text(EntryRecordText(record));
    // The land's record in place where it is stored under this very spelling: its row and the
    // key's index stay where they are.
    static const std::string update =
        "UPDATE " + kRecQuoted + " SET 記録 = ? WHERE 標準地番号 = ? AND CAST(標準地番号 AS BLOB) = CAST(? AS BLOB)";
    if (db.execute(update, {text, key, key}) == 0) {
        // A land stored in another spelling (width, letter case) is the same land to the key.
        static const std::string remove = "DELETE FROM " + kRecQuoted + " WHERE 標準地番号 = ?";
        static const std::string insert = "INSERT INTO " + kRecQuoted + " (標準地番号, 記録) VALUES (?, ?)";
        db.execute(remove, {key});
        db.execute(insert, {key, text});
    }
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
