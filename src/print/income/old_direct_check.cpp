/*
 * Refreshes one stored direct-method income record before it is printed and puts what goes wrong
 * into a message list. The print hook passes a record key to the check, which sizes the record,
 * reads it from the year's database, copies in current figures of the adopted rentals, recomputes
 * the assessed rents with their averages, and writes the result back. Values travel as optional
 * slots indexed by control number, an empty slot meaning that no row was found. Sizing has to come
 * before reading, because the reader fills just the slots that exist.
 */
#include "print/income/old_direct_check.h"

#include <cmath>
#include <exception>

#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/paths.h"
#include "core/common/calclib.h"
#include "core/common/print_v7_number.h"
#include "output/frm_msg_list.h"
#include "output/print_v7_master.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "print/checks/direct_method_check.h"
#include "print/checks/page_checks.h"
#include "platform/text/whole_number.h"

namespace SO_KEISAN {

namespace old_direct_check {

constexpr const char* kForm = "SO_S01_2";
// Per rental slot a, b, c: where its name, location text and 事例番号 stand among the texts.
constexpr int kNameText[] = {0, 2, 5};
// The order is irregular, so positions must be looked up: slot b has its name in text 2 and its
// place in text 1. The three tables together use texts 0 to 8 once each.
constexpr int kPlaceText[] = {4, 1, 3};
constexpr int kCaseNumberText[] = {6, 7, 8};

// Strips ASCII spaces and tabs only, so full-width spaces stay. An all-blank string comes back
// empty.
std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    return s.substr(i);
}

// The upper bound is inclusive, so 47 gives 48 slots and -1 gives none. Earlier contents are
// dropped.
template <class T>
void sized(std::vector<std::optional<T>>& a, int upper) {
    a.assign(upper < 0 ? 0 : upper + 1, std::nullopt);
}

}  // namespace old_direct_check

// An index out of range and an empty slot both give 0, so callers cannot tell them from a stored
// zero.
double OldChokusetsuRecord::number(int i) const {
    return i >= 0 && i < int(numbers.size()) && numbers[i] ? *numbers[i] : 0;
}

std::string OldChokusetsuRecord::text(int i) const {
    return i >= 0 && i < int(texts.size()) && texts[i] ? *texts[i] : std::string();
}

void RedimOldChokusetsuRecord(OldChokusetsuRecord& r) {
    using old_direct_check::sized;
    sized(r.texts, 8);
    sized(r.memos, 8);
    sized(r.numbers, 47);
    sized(r.checks, 2);
    sized(r.options, -1);
}

// Returns false, leaving the record untouched, when the file or the main-table row is absent. A
// slot without a row keeps what it held, while a row holding null becomes 0 or an empty string.
bool ReadOldChokusetsuRecord(const std::string& path, const std::string& name, double number,
                             const std::string& formName, OldChokusetsuRecord& r) {
    if (path.empty() || !QvGlobal::FileExists(path)) return false;
    cases::OpenCaseDatabase open(path);
    auto& db = open.db();
    if (db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number}).Eof())
        return false;
    auto readNumbers = [&](std::vector<std::optional<double>>& a, int offset) {
        for (int i = 0; i < int(a.size()); ++i) {
            auto rs = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND "
                                       "コントロール番号 = ?",
                                       {name, number, formName, double(offset + i)});
            if (!rs.Eof()) a[i] = rs["値"].isNull() ? 0.0 : rs["値"].toDouble();
        }
    };
    auto readTexts = [&](std::vector<std::optional<std::string>>& a, const char* table) {
        for (int i = 0; i < int(a.size()); ++i) {
            auto rs = db.openRecordset(std::string("SELECT 値 FROM ") + table +
                                           " WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?",
                                       {name, number, formName, double(i)});
            if (!rs.Eof()) a[i] = rs["値"].isNull() ? std::string() : rs["値"].toText();
        }
    };
    // Numbers, checks and options share one table and are told apart by offset: check 2 is control
    // 202. The number slots must therefore stay below 200.
    readNumbers(r.numbers, 0);
    readNumbers(r.checks, 200);
    readNumbers(r.options, 300);
    readTexts(r.texts, "文字テーブル");
    readTexts(r.memos, "メモテーブル");
    return true;
}

// Returns false if the file is absent; a database error is thrown on to the caller after the
// rollback. Empty slots are skipped, so rows already stored for them remain as they are.
bool WriteOldChokusetsuRecord(const std::string& path, const std::string& name, double number,
                              const std::string& formName, const OldChokusetsuRecord& r) {
    if (path.empty() || !QvGlobal::FileExists(path)) return false;
    cases::OpenCaseDatabase open(path);
    auto& db = open.db();
    auto upsert = [&](const char* table, int control, const dao::Variant& value) {
        const std::string where = " WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = ? AND コントロール番号 = ?";
        // The insert runs only when the update touched no row, which keeps one row per control
        // however often the record is written.
        if (db.execute(std::string("UPDATE ") + table + " SET 値 = ?" + where, {value, name, number, formName, double(control)}) == 0)
            db.execute(std::string("INSERT INTO ") + table + " (管理名, 管理番号, フォーム名, コントロール番号, 値) VALUES (?, ?, ?, ?, ?)",
                       {name, number, formName, double(control), value});
    };
    // All values or none: a record half rewritten would print figures that disagree.
    db.beginTrans();
    try {
        if (db.openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number}).Eof())
            db.execute("INSERT INTO 主テーブル (管理名, 管理番号, 土地区分) VALUES (?, ?, 0)", {name, number});
        auto numbers = [&](const std::vector<std::optional<double>>& a, int offset) {
            for (int i = 0; i < int(a.size()); ++i)
                if (a[i]) upsert("実数テーブル", offset + i, *a[i]);
        };
        numbers(r.numbers, 0);
        numbers(r.checks, 200);
        numbers(r.options, 300);
        for (int i = 0; i < int(r.texts.size()); ++i)
            if (r.texts[i]) upsert("文字テーブル", i, *r.texts[i]);
        for (int i = 0; i < int(r.memos.size()); ++i)
            if (r.memos[i]) upsert("メモテーブル", i, *r.memos[i]);
        db.commitTrans();
    } catch (...) {
        db.rollback();
        throw;
    }
    return true;
}

void CheckOldChokusetsuData(frmMsgList& list, const std::string& name, double number) {
    using namespace old_direct_check;
    const std::string folder = Sou_jirei::GetYearDataPath();
    const std::string path = folder + "/SO_S01.MDB";
    OldChokusetsuRecord r;
    RedimOldChokusetsuRecord(r);
    // A missing file is reported like a missing record; printing does not leave an empty file behind.
    if (!ReadOldChokusetsuRecord(path, name, number, kForm, r)) {
        AddCheckMessageNumbered(list, name, number, "の収益直接法データが存在しません。");
        return;
    }
    const std::string rentals = folder + "/SO_S05.MDB";
    // Without the rental file the refresh is skipped and the calculation below works from the
    // figures already in the record.
    if (QvGlobal::FileExists(rentals)) {
        cases::OpenCaseDatabase open(rentals);
        for (int s = 0; s < 3; ++s) {
            // Each rental slot takes a block of 14 numbers, so slots a, b and c start at 0, 14 and
            // 28.
            const int o = 14 * s;
            const std::string caseName = r.text(kNameText[s]);
            const double caseNumber = r.number(o);
            if (caseName.empty() && caseNumber == 0) continue;
            const auto rental = cases::readFlatCase(open.db(), cases::rentalLayout(), {caseName, caseNumber});
            if (!rental) {
                // Gone since its adoption: the record keeps its key and its figures, named at every print.
                AddCheckMessageNumbered(list, name, number,
                                        "で採用している、" + trimmed(caseName) + "－" +
                                            PRINT_V7::FormatPattern(caseNumber, "######") +
                                            "の事例が、賃貸事例マスタの中に存在しません。確認をしてください！");
                continue;
            }
            // A value the rental lacks becomes 0 and replaces the record's old figure.
            auto value = [&](double page, double n) { return rental->value(page, n).value_or(0); };
            r.texts[kPlaceText[s]] = PRINT_V7::GetMasterPrintText(1, text::wholeNumber<int>(value(1, 2)).value_or(0), text::wholeNumber<long>(value(1, 3)).value_or(0),
                                                                  rental->text("所在地番", false));
            r.texts[kCaseNumberText[s]] = rental->text("事例番号", false);
            // Offsets 9 and 10 are not copied from the rental; those two factors stay as the
            // record holds them.
            r.numbers[o + 3] = value(1, 4);
            r.numbers[o + 4] = value(3, 0);
            r.numbers[o + 5] = value(3, 1);
            r.numbers[o + 6] = value(3, 2);
            r.numbers[o + 7] = value(3, 4);
            r.numbers[o + 8] = value(3, 5);
        }
    }
    double sums[2] = {0, 0};
    int counts[2] = {0, 0};
    for (int s = 0; s < 3; ++s) {
        const int o = 14 * s;
        // Factors are percentages, and 0 counts as not entered and leaves the rent unchanged. For
        // 120, the inverse form gives 100/120 and the direct form 1.2.
        auto factor = [](double x, bool inverse) { return x == 0 ? 1.0 : inverse ? 100.0 / x : x / 100.0; };
        const double f = factor(r.number(o + 6), true) * factor(r.number(o + 7), false) * factor(r.number(o + 8), true) *
                         factor(r.number(o + 9), true) * factor(r.number(o + 10), true);
        r.checks[s] = r.number(o + 10) == 0 ? 1.0 : 0.0;
        for (int k = 0; k < 2; ++k) {
            const double rent = r.number(o + 4 + k);
            // With a rent of 2000, 90 at offset 7, 120 at offset 10 and the other factors 100,
            // this is 2000 × 0.9 × 100/120 = 1500 before rounding.
            const double assessed = rent == 0 ? 0 : CALCLIB::RoundByMode(rent * f, 1, 0);
            r.numbers[o + 12 + k] = assessed;
            if (assessed != 0) {
                sums[k] += assessed;
                ++counts[k];
            }
        }
        // Must follow the assignment above, which sets the check whenever offset 10 is 0, even for
        // a slot with no rents.
        if (r.number(o + 4) == 0 && r.number(o + 5) == 0) r.checks[s] = 0.0;
    }
    // Averages only the nonzero assessed rents: 1500, 0 and 1700 give 1600, not a third of the
    // sum. A nonzero sum implies a count of at least one, so the division is defined.
    for (int k = 0; k < 2; ++k) r.numbers[46 + k] = sums[k] == 0 ? 0 : CALCLIB::RoundByMode(sums[k] / counts[k], 1, 0);
    // A write-back that fails is reported: the sheets would otherwise print figures the check did
    // not leave in the file.
    try {
        WriteOldChokusetsuRecord(path, name, number, kForm, r);
    } catch (const std::exception& e) {
        AddCheckMessageNumbered(list, name, number, "の収益直接法データを書き込めません。" + std::string(e.what()));
    }
}

void CheckOldChokusetsuData(const std::string& name, double number) { CheckOldChokusetsuData(CheckMessages(), name, number); }

// An empty name with number 0 means no record is chosen, so nothing is checked or reported.
void CheckShuekiForPrint(forms::Form*, const std::string& name, double number) {
    if (!name.empty() || number != 0) CheckOldChokusetsuData(name, number);
}

}  // namespace SO_KEISAN
