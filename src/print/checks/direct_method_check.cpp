/*
 * Rechecks one stored direct-method record: CheckChokusetsuData reads it into a ChokusetsuRecord,
 * recalculates that record in place and writes it back. The read also lays the current figures of
 * the adopted rental cases over the stored copies, so the calculation works on those. The
 * recalculation sets the class and rule flags before it calculates, and the write stores whatever
 * the record then holds, so the three steps must run in this order. A failed read ends the check
 * before anything is written, and problems become rows of the message list.
 */
#include "print/checks/direct_method_check.h"

#include <cstdio>
#include <exception>

#include "cases/case_db.h"
#include "cases/case_kinds.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/paths.h"
#include "core/common/file_settings.h"
#include "core/common/print_v7_number.h"
#include "output/frm_msg_list.h"
#include "print/checks/page_checks.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "platform/text/whole_number.h"

namespace SO_KEISAN {

namespace direct_check {

// The read files each text in pages.texts under its field name and the write puts every entry back
// by that name, so these strings must match the database fields exactly.
const char* const kTexts1[] = {"KEY和暦", "宅地番号", "評価員", "分科会", "用途１", "用途２", "構造１", "構造２",
                               "区域区分", "用途地域", "地域地区", "その他地域地区", "防火区分", "道路種類",
                               "最有効使用の判定", "有効率の理由"};
const char* const kOtherTexts[] = {"㎡管理番号１", "事例番号１", "㎡管理番号２", "事例番号２", "㎡管理番号３", "事例番号３",
                                   "その他収入", "共益費の算出根拠", "貸倒損失の算出根拠", "公租公課", "貸倒れ準備金",
                                   "その他費用", "備考"};
const char* const kSlashes[] = {"地域スラッシュ１", "地域スラッシュ２", "地域スラッシュ３"};
// These names also stand in kOtherTexts, so the adopted keys are already in pages.texts when the
// rental loop looks them up.
const char* const kRentalNames[] = {"㎡管理番号１", "㎡管理番号２", "㎡管理番号３"};
const char* const kRentalNumbers[] = {"事例番号１", "事例番号２", "事例番号３"};

// n must be 0 to 9, as it indexes the digit table directly; digitName("算出区分", 3) gives "算出区分３".
std::string digitName(const char* base, int n) {
    static const char* const digits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
    return std::string(base) + digits[n];
}

// Up to 15 significant digits without trailing zeros: 3.0 gives "3" and 2.5 gives "2.5".
std::string plainNumber(double n) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", n);
    return buf;
}

// Only ASCII spaces are cut; a full-width space at the end stays.
std::string rightTrimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The page's number array and the stored range of each page (page 2 from 48 and page 6 from 24 are
// the card's own and stay as stored).
struct PageRange {
    int page, first, last;
};
// Both ends are inclusive, and page 1 alone starts at 1. Read and write loop over this same table,
// so a number added here is both loaded and stored, and the array behind it in cellOf must be long
// enough.
constexpr PageRange kRanges[] = {{1, 1, 22}, {2, 0, 47}, {3, 0, 31}, {4, 0, 22}, {5, 0, 30}, {6, 0, 23}};

// There is no bounds check, and any page other than 1 to 5 lands in n6, so callers keep to
// kRanges.
double* cellOf(cases::DirectMethodValues& v, int page, int i) {
    switch (page) {
    case 1: return &v.n1[i];
    case 2: return &v.n2[i];
    case 3: return &v.n3[i];
    case 4: return &v.n4[i];
    case 5: return &v.n5[i];
    default: return &v.n6[i];
    }
}

// Workbook mode and the manual settings, read as the card reads them.
void applySettings(cases::DirectMethodValues& v) {
    v.workbook = core::fileSettings().Set01Options[65] == 1;
    // Zeros stand in when the settings cannot be read: the lease yield is then not manual and both
    // rules are 0.
    std::vector<double> set(7, 0.0);
    try {
        set = KELMAR::GetSet01Values({31, 32, 33, 34, 35, 58, 59});
    } catch (...) {
    }
    auto setting = [&](int n) {
        // Must list the same numbers in the same order as the GetSet01Values call above, since the
        // position found here indexes its result: setting(58) is set[5].
        static const int kOrder[] = {31, 32, 33, 34, 35, 58, 59};
        for (int i = 0; i < 7; ++i)
            if (kOrder[i] == n) return set[i];
        return 0.0;
    };
    v.leaseYieldManual = setting(31) == 1;
    // The first setting equal to 1 wins, in the order 33, 32, 58. With 32 and 33 both on the rule
    // is 33; with none on it is 0.
    v.investmentRule = setting(33) == 1 ? 33 : setting(32) == 1 ? 32 : setting(58) == 1 ? 58 : 0;
    v.buildingTaxRule = setting(35) == 1 ? 35 : setting(34) == 1 ? 34 : setting(59) == 1 ? 59 : 0;
}

std::string masterPath() { return store::valuationFilePath("Qv_SO_S01.MDB"); }

}  // namespace direct_check

void AddCheckMessageNumbered(frmMsgList& list, const std::string& key, double number, const std::string& text) {
    try {
        list.AddMessage(key + "-" + direct_check::plainNumber(number), text);
    } catch (...) {
        // The message list is a report; a failure to add to it does not stop the check.
    }
}

void RedimSheetValuePages(ChokusetsuRecord& pages) { pages = ChokusetsuRecord{}; }

// Returns whether the main record was found; the rental part runs either way. An empty kind field
// or a missing rental figure throws.
bool ReadChokusetsuRecord(frmMsgList& list, const std::string& name, double number, ChokusetsuRecord& pages) {
    using namespace direct_check;
    RedimSheetValuePages(pages);
    bool found = false;
    {
        cases::OpenCaseDatabase open(masterPath());
        const auto c = cases::readFlatCase(open.db(), cases::directMethodLayout(), {name, number});
        if (c) {
            found = true;
            auto& v = pages.values;
            auto intField = [&](const char* f) {
                const dao::Variant x = c->field(f);
                // A null kind stops the check here, so the stored record is not overwritten with
                // results based on a guessed class.
                if (x.isNull()) throw std::runtime_error(std::string("「") + f + "」が空です。");
                return text::wholeNumber<int>(x.toDouble()).value_or(0);
            };
            pages.largeKind = intField("一般大規模区分");
            pages.landKind = intField("宅地区分");
            for (const char* f : kTexts1) pages.texts[f] = c->text(f, true);
            for (const char* f : kOtherTexts) pages.texts[f] = c->text(f, true);
            for (int s = 0; s < 3; ++s) {
                const dao::Variant x = c->field(kSlashes[s]);
                v.regionalStruck[s] = !x.isNull() && x.toDouble() == 1;
            }
            for (int r = 1; r <= 7; ++r) {
                v.gridClass[r] = c->text(digitName("算出区分", r).c_str(), true);
                pages.texts[digitName("収益用途", r)] = c->text(digitName("収益用途", r).c_str(), false);
            }
            // A number without a stored value becomes 0, and the write later stores that 0.
            for (const PageRange& range : kRanges)
                for (int i = range.first; i <= range.last; ++i) *cellOf(v, range.page, i) = c->value(range.page, i).value_or(0);
            // Must follow the range loop, which has just put 0 here for a missing value. A stored
            // 0 counts as present and is kept.
            if (!c->value(3, 18)) v.n3[18] = c->value(5, 14).value_or(0);
            for (int r = 1; r <= 8; ++r)
                for (int col = 1; col <= 15; ++col) {
                    if (col == 2 || col == 5) continue;
                    // Grid cells are numbered row * 100 + column, so row 3, column 8 is value 308
                    // of page 3.
                    const auto x = c->value(3, r * 100 + col);
                    // Columns 1 and 8 are flags: only a stored 1 in rows 1 to 7 counts, and row 8
                    // is always 0.
                    if (col == 1 || col == 8) v.grid[r][col] = r <= 7 && x && *x == 1 ? 1 : 0;
                    else v.grid[r][col] = x.value_or(0);
                }
            for (int i = 1; i <= 16; ++i) pages.codes[i] = c->code(1, i).value_or(0);
        }
    }
    // The adopted rental cases as they stand now.
    const std::string rentals = Sou_jirei::GetYearDataPath() + "/SO_S05.MDB";
    if (!QvGlobal::FileExists(rentals)) return found;
    cases::OpenCaseDatabase open(rentals);
    constexpr std::pair<double, double> kCopied[] = {{1, 2}, {1, 3}, {1, 4}, {3, 0}, {3, 1}, {3, 2}, {3, 4}, {3, 5}};
    for (int s = 0; s < 3; ++s) {
        // Each rental case has 14 slots in n2, starting at 0, 14 and 28. Slot o holds the case
        // number and o + 1 to o + 8 take the kCopied values in order; the remaining five stay as
        // stored.
        const int o = 14 * s;
        std::string& caseName = pages.texts[kRentalNames[s]];
        double& caseNumber = pages.values.n2[o];
        const cases::CaseKey key{caseName, caseNumber};
        const auto rental = key.isNoKey() ? std::nullopt : cases::readFlatCase(open.db(), cases::rentalLayout(), key);
        if (!rental) {
            // Gone since its adoption: the card keeps its key and its figures, named at every print.
            if (!key.isNoKey())
                AddCheckMessageNumbered(list, name, number,
                                        "で採用している、" + rightTrimmed(caseName) + "－" +
                                            PRINT_V7::FormatPattern(caseNumber, "######") +
                                            "の事例が、賃貸事例マスタの中に存在しません。確認をしてください！");
            continue;
        }
        pages.texts[kRentalNumbers[s]] = rental->text("事例番号", true);
        for (int i = 0; i < 8; ++i) {
            const auto x = rental->value(kCopied[i].first, kCopied[i].second);
            // Slots filled before the throw change only the record in memory, since the caller
            // then skips the write.
            if (!x) throw std::runtime_error("賃貸事例 " + rightTrimmed(caseName) + "－" + PRINT_V7::FormatPattern(caseNumber, "######") +
                                             " の値が欠けています。");
            pages.values.n2[o + 1 + i] = *x;
        }
    }
    return found;
}

void RecalcChokusetsuRecord(ChokusetsuRecord& pages) {
    auto& v = pages.values;
    v.landClass = pages.landKind == 1 ? 0 : pages.landKind == 2 ? 1 : 2;
    v.large = pages.largeKind != 0;
    direct_check::applySettings(v);
    cases::CalcChokusetsuhou(v);
}

bool WriteChokusetsuRecord(const std::string& name, double number, const ChokusetsuRecord& pages) {
    using namespace direct_check;
    const std::string path = masterPath();
    if (!QvGlobal::FileExists(path)) return false;
    const auto& v = pages.values;
    cases::FlatCase c;
    c.key = {name, number};
    std::vector<std::string> written;
    auto put = [&](const std::string& field, const dao::Variant& x) {
        // Value and name are collected together, so the list given to writeFlatCase names exactly
        // the fields set here.
        c.fields[field] = x;
        written.push_back(field);
    };
    put("一般大規模区分", pages.largeKind);
    put("宅地区分", pages.landKind);
    for (const auto& [field, text] : pages.texts) put(field, text);
    for (int s = 0; s < 3; ++s) put(kSlashes[s], v.regionalStruck[s] ? 1 : 0);
    for (int r = 1; r <= 7; ++r) put(digitName("算出区分", r), v.gridClass[r]);
    auto& values = c.values;
    for (const PageRange& range : kRanges)
        for (int i = range.first; i <= range.last; ++i)
            values[{double(range.page), double(i)}] = *cellOf(const_cast<cases::DirectMethodValues&>(v), range.page, i);
    for (int r = 1; r <= 8; ++r)
        for (int col = 1; col <= 15; ++col) {
            dao::Variant x;
            // The read skips columns 2 and 5, so they are written as Null rather than as a figure.
            if (col == 2 || col == 5) x = dao::Null;
            else if (col == 1 || col == 8) x = r <= 7 && v.grid[r][col] == 1 ? 1 : 0;
            else x = v.grid[r][col];
            values[{3, double(r * 100 + col)}] = x;
        }
    for (int i = 1; i <= 16; ++i) c.codes[{1, double(i)}] = pages.codes[i];
    cases::OpenCaseDatabase open(path);
    auto& db = open.db();
    // All rows or none: a record half written would disagree with itself.
    db.beginTrans();
    try {
        cases::writeFlatCase(db, cases::directMethodLayout(), c, written);
        db.commitTrans();
    } catch (...) {
        db.rollback();
        // Passed on after the rollback so that CheckChokusetsuData can report the reason.
        throw;
    }
    return true;
}

void CheckChokusetsuData(frmMsgList& list, const std::string& name, double number) {
    if (!QvGlobal::FileExists(direct_check::masterPath())) return;
    ChokusetsuRecord pages;
    try {
        // Stopping here keeps an empty record from being calculated and written under this key.
        if (!ReadChokusetsuRecord(list, name, number, pages)) {
            AddCheckMessageNumbered(list, name, number, "の収益直接法データが存在しません。");
            return;
        }
    } catch (const std::exception& e) {
        AddCheckMessageNumbered(list, name, number, "の収益直接法データを読み込めません。" + std::string(e.what()));
        return;
    }
    RecalcChokusetsuRecord(pages);
    try {
        WriteChokusetsuRecord(name, number, pages);
    } catch (const std::exception& e) {
        AddCheckMessageNumbered(list, name, number, "の収益直接法データを書き込めません。" + std::string(e.what()));
    }
}

void CheckChokusetsuData(const std::string& name, double number) { CheckChokusetsuData(CheckMessages(), name, number); }

void CheckChokusetsuDataIfKey(const std::string& name, double number) {
    // Either half makes a key: an empty name with number 5 is checked, an empty name with 0 is
    // skipped.
    if (!name.empty() || number != 0) CheckChokusetsuData(name, number);
}

}  // namespace SO_KEISAN
