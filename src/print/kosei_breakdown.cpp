// "＄個性率内訳": the rows of the individual-factor breakdown of a decision page, read from the stored
// page, written out on one line.
#include <cstdio>
#include <string>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/db/kelmar_db.h"
#include "output/print_v7_text.h"
#include "platform/dao/database.h"
#include "print/SO_Bun_Prev.h"
#include "store/page_values.h"

namespace {

// Tells koseiBreakdown which value numbers hold a row's label, name and rate. The two layouts
// number the same six rows differently, so a key given the wrong one would print names beside
// other rows' rates.
enum class KoseiLayout { General, LargeFactoryLeasehold };

// The page database a sheet key reads, and its row layout; empty for keys that have no breakdown.
std::string koseiDatabaseName(const std::string& key, KoseiLayout& layout) {
    // Set before the keys are tested, because both callers pass an uninitialised variable.
    layout = KoseiLayout::General;
    if (key == "SO_08") return "SO_08.MDB";
    // Two keys may share one page: SO_14 takes its rows from the SO_16 database, and SO_29 below
    // from SO_31.
    if (key == "SO_16" || key == "SO_14") return "SO_16.MDB";
    if (key == "SO_22") return "SO_22.MDB";
    if (key == "SO_38") return "SO_38.MDB";
    if (key == "SO_31" || key == "SO_29") {
        layout = KoseiLayout::LargeFactoryLeasehold;
        return "SO_31.MDB";
    }
    return {};
}

std::string koseiFilePath(const std::string& fileName) {
    std::string root = core::folders().ValuationRootFolder;
    if (root.empty() || (root.back() != '/' && root.back() != '\\')) root += '/';
    char number[16];
    // Zero-padded to four digits, so file number 37 gives the folder "0037".
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    return root + number + "/" + fileName;
}

// Strips half-width spaces only; a full-width space stays. Text of blanks alone is emptied by the
// first erase, and the npos case below then has nothing left to cut.
std::string koseiTrim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    const auto e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    return s;
}

// The search runs over the source text and not over the output, so an inserted value that contains
// the symbol is not expanded again. The symbol must not be empty: the position would then never
// move on.
std::string koseiReplaceAll(const std::string& text, const std::string& symbol, const std::string& by) {
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(symbol, from)) != std::string::npos; from = at + symbol.size()) {
        out.append(text, from, at - from);
        out += by;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// A closed table, a missing row and a database error all come back as the same empty Variant, so
// callers cannot tell them apart.
dao::Variant koseiSeek(dao::Recordset& rs, const std::string& key, double page, double value) {
    if (!rs.isOpen()) return {};
    try {
        if (rs.Index() != "IDX1") rs.Index("IDX1");
        rs.Seek("=", {key, page, value});
        if (rs.NoMatch()) return {};
        return rs["値"].value();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::string SO_Bun_Prev::GET_DATA_STR(dao::Recordset& rs, const std::string& key, double page, double value) {
    return KELMAR::NullToText(koseiSeek(rs, key, page, value)).toText();
}

double SO_Bun_Prev::GET_DATA_DBL(dao::Recordset& rs, const std::string& key, double page, double value) {
    const dao::Variant v = KELMAR::NullToZero(koseiSeek(rs, key, page, value));
    // A value held as text is parsed from its start: "12.5%" gives 12.5, and text that does not
    // begin with a number gives 0.
    if (v.isNumeric()) return v.toDouble();
    try {
        return std::stod(v.toText());
    } catch (const std::exception&) {
        return 0;
    }
}

namespace {

// The breakdown's rows on one line, from the decision page's texts and figures of group 1.
template <class Text, class Number>
std::string koseiBreakdown(KoseiLayout layout, Text text, Number number) {
    std::string breakdown;
    for (int r = 1; r <= 6; ++r) {
        int labelAt, nameAt, rateAt;
        if (layout == KoseiLayout::LargeFactoryLeasehold) {
            // Row 1 reads label 8, name 2 and rate 3; row 6 reads label 13, name 7 and rate 8.
            labelAt = 7 + r, nameAt = r + 1, rateAt = r + 2;
        } else if (r <= 5) {
            // Name and rate may share a number because texts and figures are stored in separate
            // tables.
            labelAt = 8 + r, nameAt = r, rateAt = r;
        } else {
            // The sixth row does not continue the run of the first five, so it has its own
            // numbers.
            labelAt = 14, nameAt = 8, rateAt = 9;
        }
        const std::string label = koseiTrim(text(labelAt));
        const std::string name = koseiTrim(text(nameAt));
        const std::string rateText = PRINT_V7::FormatSignedNumber(number(rateAt), 1, "0.0");
        // The test uses the formatted rate, so a figure that prints as zero counts as zero. A row
        // is dropped only when its name is blank as well; a label alone does not keep it.
        if (name.empty() && std::stod(rateText) == 0) continue;
        // Depends on what has been written and not on the row number, so skipped leading rows
        // leave no stray separator. Two rows come out as "[A] x -1.0 ，[B] y 2.0".
        if (!breakdown.empty()) breakdown += " ，";
        if (!label.empty()) breakdown += "[" + label + "]";
        breakdown += " " + name + " " + rateText;
    }
    return breakdown;
}

const char kKoseiSymbol[] = "＄個性率内訳";

}  // namespace

std::string SO_Bun_Prev::Kosei_Bun_Conv(const std::string& strBefore, const std::string& strDBname,
                                        const std::string& strLoadName) {
    // Prose without the placeholder stays as it is: nothing to read.
    if (strBefore.find(kKoseiSymbol) == std::string::npos) return strBefore;
    KoseiLayout layout;
    const std::string fileName = koseiDatabaseName(strDBname, layout);
    if (fileName.empty()) return strBefore;
    const std::string path = koseiFilePath(fileName);
    if (!QvGlobal::FileExists(path)) return strBefore;

    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path) || !db.isOpen()) return strBefore;
    // Declared after the database and before the recordsets: on every way out the recordsets are
    // destroyed first, then the database is closed.
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } close{db};
    dao::Recordset head = db.openTable("主テーブル", "IDX1");
    dao::Recordset numbers = db.openTable("実数テーブル", "IDX1");
    dao::Recordset texts = db.openTable("文字テーブル", "IDX1");
    try {
        head.Seek("=", {strLoadName});
        // Without this test a land that has no record would read as six blank rows, and the
        // placeholder would be replaced by nothing instead of staying in the text.
        if (head.NoMatch()) return strBefore;
    } catch (const std::exception&) {
        return strBefore;
    }
    const std::string breakdown = koseiBreakdown(
        layout, [&](int at) { return GET_DATA_STR(texts, strLoadName, 1, at); },
        [&](int at) { return GET_DATA_DBL(numbers, strLoadName, 1, at); });
    return koseiReplaceAll(strBefore, kKoseiSymbol, breakdown);
}

std::string SO_Bun_Prev::Kosei_Bun_Conv(const std::string& strBefore, const std::string& strDBname,
                                        const store::PageValues& page) {
    if (strBefore.find(kKoseiSymbol) == std::string::npos) return strBefore;
    KoseiLayout layout;
    // The page's values are already in memory, so the name only selects the layout and rules out
    // keys without a breakdown; no file is opened.
    if (koseiDatabaseName(strDBname, layout).empty()) return strBefore;
    const std::string breakdown = koseiBreakdown(
        layout, [&](int at) { return page.text({1, double(at)}); }, [&](int at) { return page.number({1, double(at)}); });
    return koseiReplaceAll(strBefore, kKoseiSymbol, breakdown);
}
