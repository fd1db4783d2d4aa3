/*
 * Reads a case's memo texts and grid cells from the sheet's database when a sheet asks for them. A
 * grid's first request loads its number and text cells into two maps, and later cell requests are
 * answered from memory, while each memo request runs its own query. A failed read is swallowed
 * here, so the sheet still prints with empty or zero values.
 */
#include "print/cases/income_sheet_values.h"

#include "core/common/print_v7_number.h"
#include "core/db/kelmar_db.h"
#include "output/print_engine.h"
#include "platform/dao/database.h"
#include "platform/text/whole_number.h"

namespace SO_JRI_PRN::income {

namespace {

// Changes ASCII letters only. Loading and lookup both pass screen names through here, so "So_k01"
// and "SO_K01" reach the same cells.
std::string incomeScreenKey(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return s;
}

}  // namespace

std::string IncomeValues::memo(const char* screen, int n) {
    std::string v;
    try {
        auto rs = sheet_.database().openRecordset(
            "SELECT 値 FROM メモテーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
            {sheet_.args().caseName, sheet_.args().caseNumber, std::string(screen), n});
        if (!rs.Eof()) v = KELMAR::NullToText(rs[0].value()).toText();
    } catch (...) {
        // A memo that cannot be read prints empty.
    }
    return v;
}

void IncomeValues::readGrid(const char* screen) {
    const std::string key = incomeScreenKey(screen);
    // An unknown key starts as false. The flag is set before reading, so a grid that failed to
    // load is not queried again by this object.
    if (gridsRead_[key]) return;
    gridsRead_[key] = true;
    // Each table has its own try, so a failure in one still lets the other load.
    for (const bool numbers : {true, false}) {
        const char* table = numbers ? "SS実数テーブル" : "SS文字テーブル";
        try {
            auto rs = sheet_.database().openRecordset(
                std::string("SELECT フォーム名, 行番号, 列番号, 値 FROM ") + table +
                    " WHERE 管理名 = ? AND 管理番号 = ? AND コントロール番号 = 1",
                {sheet_.args().caseName, sheet_.args().caseNumber});
            for (; !rs.Eof(); rs.MoveNext()) {
                // The query returns the cells of all the case's screens; the case-blind match on
                // フォーム名 happens here.
                if (incomeScreenKey(rs[0].value().toText()) != key) continue;
                const auto cell = std::make_tuple(key, text::wholeNumber<int>(rs[1].value().toDouble()).value_or(0), text::wholeNumber<int>(rs[2].value().toDouble()).value_or(0));
                if (numbers)
                    numbers_[cell] = KELMAR::NullToZero(rs[3].value()).toDouble();
                else
                    texts_[cell] = KELMAR::NullToText(rs[3].value()).toText();
            }
        } catch (...) {
            // An unreadable grid prints empty cells.
        }
    }
}

// A missing cell gives 0, the same as a stored zero.
double IncomeValues::gridNumber(const char* screen, int row, int col) {
    readGrid(screen);
    const auto it = numbers_.find({incomeScreenKey(screen), row, col});
    return it == numbers_.end() ? 0 : it->second;
}

std::string IncomeValues::gridText(const char* screen, int row, int col) {
    readGrid(screen);
    const auto it = texts_.find({incomeScreenKey(screen), row, col});
    return it == texts_.end() ? std::string() : it->second;
}

void caseNameHeader(CaseSheet& s) {
    if (!s.args().standardLand.empty()) return;
    s.item("標準地番号1", KELMAR::NullToText(s.mainField("事例名")).toText());
    try {
        MduPrint_V7::CrObjects(s.page(), "標準地番号1").Alignment(2);
    } catch (...) {
        // A template without the header item prints without it.
    }
}

std::string plainNumber(double v) { return PRINT_V7::FormatNumber(v, std::string_view("0.##########")); }

}  // namespace SO_JRI_PRN::income
