/*
 * Loads registry lands, single page figures and case cards from their databases into plain values
 * that stay usable after the database is closed. The free functions open and close a database on
 * each call, while a CaseCardReader keeps one open for its lifetime and serves single or batched
 * reads. Missing files, rows and nulls do not raise errors: they become empty text, zero, an empty
 * optional or a cleared found flag. Errors during a query are swallowed too, so a result may be
 * partly filled.
 */
#include "print/series/case_cards.h"

#include <exception>

#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "platform/dao/names.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace print {

std::string RegistryLand::text(int v) const {
    // Uses find because operator[] would insert an entry and cannot be called on a const map.
    const auto it = texts.find(v);
    return it == texts.end() ? std::string() : it->second;
}

double RegistryLand::number(int v) const {
    const auto it = numbers.find(v);
    return it == numbers.end() ? 0.0 : it->second;
}

// Check found before trusting the values: it is set only by a main row, yet the texts and numbers
// are read even when there is none.
RegistryLand ReadRegistryLand(const std::string& number) {
    RegistryLand land;
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) return land;
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return land;
    try {
        for (auto rs = db.openRecordset("SELECT 利害関係, 借地権 FROM 主テーブル WHERE 標準地番号 = ?", {number}); !rs.Eof();
             rs.MoveNext()) {
            land.found = true;
            // Null becomes 0, and so does a figure for which wholeNumber gives no value.
            land.conflict = text::wholeNumber<int>(KELMAR::NullToZero(rs[0].value()).toDouble()).value_or(0);
            land.leasehold = text::wholeNumber<int>(KELMAR::NullToZero(rs[1].value()).toDouble()).value_or(0);
        }
        for (auto rs = db.openRecordset("SELECT 値番号, 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
             !rs.Eof(); rs.MoveNext())
            land.texts[rs[0].toInt()] = KELMAR::NullToText(rs[1].value()).toText();
        for (auto rs = db.openRecordset("SELECT 値番号, 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1", {number});
             !rs.Eof(); rs.MoveNext())
            land.numbers[rs[0].toInt()] = KELMAR::NullToZero(rs[1].value()).toDouble();
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    return land;
}

// The name is looked up exactly as spelled, unlike CaseCard::field, which folds it first.
double PageMethod(const std::map<std::string, dao::Variant>& head) {
    const auto it = head.find("算定方法");
    return it == head.end() ? 0 : KELMAR::NullToZero(it->second).toDouble();
}

// A stored 0 and a missing figure look the same here; call ReadStoredPageFigure when the
// difference matters.
double ReadPageFigure(const std::string& page, const std::string& number, double value, double group) {
    return ReadStoredPageFigure(page, number, value, group).value_or(0);
}

// The value number comes before the group in the arguments, but the query binds the group first,
// as the page number.
std::optional<double> ReadStoredPageFigure(const std::string& page, const std::string& number, double value, double group) {
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!QvGlobal::FileExists(path)) return std::nullopt;
    dao::Database db;
    KELMAR::OpenDatabase(db, path);
    if (!db.isOpen()) return std::nullopt;
    std::optional<double> out;
    try {
        auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = ? AND 値番号 = ?",
                                   {number, group, value});
        // Only the first row counts. A row holding null is treated like no row, so the caller gets
        // no value rather than 0.
        if (!rs.Eof() && !rs[0].value().isNull()) out = rs[0].value().toDouble();
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    return out;
}

double CaseCard::number(int control) const {
    const auto it = numbers.find(control);
    return it == numbers.end() ? 0.0 : it->second;
}

std::string CaseCard::text(int control) const {
    const auto it = texts.find(control);
    return it == texts.end() ? std::string() : it->second;
}

std::string CaseCard::field(const std::string& name) const {
    // The readers store field names folded, so the name asked for must be folded too or the lookup
    // would miss.
    const auto it = fields.find(dao::foldText(name));
    return it == fields.end() ? std::string() : KELMAR::NullToText(it->second).toText();
}

double CaseCard::fieldNumber(const std::string& name) const {
    const auto it = fields.find(dao::foldText(name));
    return it == fields.end() ? 0.0 : KELMAR::NullToZero(it->second).toDouble();
}

// When the file is missing the database simply stays unopened, and both read functions then return
// cards with found unset.
CaseCardReader::CaseCardReader(const std::string& fileName, std::string formName) : form_(std::move(formName)) {
    const std::string path = store::valuationFilePath(fileName);
    if (QvGlobal::FileExists(path)) KELMAR::OpenDatabase(db_, path);
}

CaseCardReader::~CaseCardReader() { KELMAR::CloseDatabase(db_); }

CaseCard CaseCardReader::read(const std::string& caseName, double caseNumber) {
    CaseCard card;
    if (!db_.isOpen()) return card;
    try {
        for (auto rs = db_.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {caseName, caseNumber});
             !rs.Eof(); rs.MoveNext()) {
            card.found = true;
            // Keyed by folded name; of two fields that fold to the same key the later one wins.
            for (int i = 0; i < rs.fieldCount(); ++i) card.fields[dao::foldText(rs.field(i).name)] = rs[i].value();
        }
        // The card's values in two reads rather than one seek per control.
        for (auto rs = db_.openRecordset("SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND "
                                         "フォーム名 = ?",
                                         {caseName, caseNumber, form_});
             !rs.Eof(); rs.MoveNext())
            card.numbers[rs[0].toInt()] = KELMAR::NullToZero(rs[1].value()).toDouble();
        for (auto rs = db_.openRecordset("SELECT コントロール番号, 値 FROM 文字テーブル WHERE 管理名 = ? AND 管理番号 = ? AND "
                                         "フォーム名 = ?",
                                         {caseName, caseNumber, form_});
             !rs.Eof(); rs.MoveNext())
            card.texts[rs[0].toInt()] = KELMAR::NullToText(rs[1].value()).toText();
    } catch (const std::exception&) {
    }
    return card;
}

// Card i always belongs to key i, and the result has as many cards as there are keys, even when
// nothing could be read. A repeated key gets a full card at each of its positions, because rows
// are matched back by index.
std::vector<CaseCard> CaseCardReader::readAll(const std::vector<std::pair<std::string, double>>& keys) {
    std::vector<CaseCard> cards(keys.size());
    if (!db_.isOpen() || keys.empty()) return cards;
    std::string asked;
    std::vector<dao::Variant> params;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Two keys give "(0, ?, ?), (1, ?, ?)" with four parameters: name and number of the first,
        // then of the second. The index is written into the text, the key values are bound.
        asked += std::string(i ? ", " : "") + "(" + std::to_string(i) + ", ?, ?)";
        params.emplace_back(keys[i].first);
        params.emplace_back(keys[i].second);
    }
    const std::string with = "WITH c(i, n, no) AS (VALUES " + asked + ") ";
    std::vector<std::string> folded;
    try {
        for (auto rs = db_.openRecordset(with + "SELECT c.i, m.* FROM c JOIN 主テーブル m ON m.管理名 = c.n AND m.管理番号 = c.no",
                                         params);
             !rs.Eof(); rs.MoveNext()) {
            // The head's many field names folded once for all the cards.
            if (folded.empty())
                for (int f = 0; f < rs.fieldCount(); ++f) folded.push_back(dao::foldText(rs.field(f).name));
            // Column 0 is the index from the key list and says which card the row belongs to; the
            // order of the rows does not matter.
            CaseCard& card = cards[static_cast<std::size_t>(rs[0].toInt())];
            card.found = true;
            // Starts at 1 to leave out that index. The folded names include it at position 0,
            // which keeps both lists in step.
            for (int f = 1; f < rs.fieldCount(); ++f) card.fields[folded[f]] = rs[f].value();
        }
        // Appended only now: the head query has no place for the form name, while both value
        // queries expect it as their last parameter.
        params.emplace_back(form_);
        // The table name is joined into the query because a parameter cannot stand for one; pass
        // literals only. Values are matched without regard to the head, so a card may hold numbers
        // or texts while found is unset.
        auto values = [&](const char* table, auto&& into) {
            for (auto rs = db_.openRecordset(with + "SELECT c.i, v.コントロール番号, v.値 FROM c JOIN " + table +
                                                 " v ON v.管理名 = c.n AND v.管理番号 = c.no AND v.フォーム名 = ?",
                                             params);
                 !rs.Eof(); rs.MoveNext())
                into(cards[static_cast<std::size_t>(rs[0].toInt())], rs[1].toInt(), rs[2].value());
        };
        values("実数テーブル", [](CaseCard& card, int control, const dao::Variant& v) {
            card.numbers[control] = KELMAR::NullToZero(v).toDouble();
        });
        values("文字テーブル", [](CaseCard& card, int control, const dao::Variant& v) {
            card.texts[control] = KELMAR::NullToText(v).toText();
        });
    } catch (const std::exception&) {
    }
    // After an error the cards keep what was read up to that point, for instance heads and numbers
    // but no texts.
    return cards;
}

}  // namespace print
