// The income-approach page of the general report (SO_04) and of the large-factory report (SO_18): the
// adopted direct-method case brought up to date and copied onto the page, the page recomputed.
#include <cmath>
#include "core/base/paths.h"

#include "cases/case_db.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "cases/income_master_sync.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "print/checks/direct_method_check.h"
#include "print/checks/page_checks.h"
#include "print/checks/sheet_values.h"
#include "sheets/income_arithmetic.h"
#include "store/creator.h"
#include "store/page_databases.h"
#include "store/registry.h"

namespace SO_KEISAN {

namespace {

void incomeNote(const std::string& number, const std::string& message) {
    AddCheckMessage(CheckMessages(), number, message);
}

// Where the two pages keep the figures copied from the case, and the case's (頁番号, 値番号); the
// old income database of the indirect case the page shows, and how its absence is said.
struct IncomeLayout {
    const char* page;
    int gross, expenses, net, building, land, alpha, corrected, perM2, r, g, rg, total, price;
    const char* indirectMaster;
    const char* goneIndirect;
};
constexpr IncomeLayout kIncomeGeneral{"SO_04", 2, 3, 4, 5, 6, 7, 8, 9, 19, 20, 21, 23, 22,
                                      "SO_S02.MDB", "の収益（間接）事例が、事例マスタの中に存在しません。確認をしてください！"};
constexpr IncomeLayout kIncomeFactory{"SO_18", 4, 5, 6, 7, 8, 20, 21, -1, 22, 23, 18, 24, 19,
                                      "SO_S04.MDB", "の事例が、収益間接事例マスタの中に存在しません。確認をしてください！"};

// Step 5: the adopted case re-checked in the master and its figures copied.
void copyAdoptedCase(const IncomeLayout& l, SheetValues& r, const std::string& number) {
    const std::string name = r.text(1);
    const double caseNumber = r.num1(1);
    if (name.empty() && caseNumber == 0) return;
    const std::string master = store::valuationFilePath("Qv_SO_S01.MDB");
    if (!QvGlobal::FileExists(master)) {
        incomeNote(number, "収益事例マスタ（直接）のファイルが存在しません。");
        return;
    }
    bool found = false;
    {
        cases::OpenCaseDatabase open(master);
        found = cases::flatCaseExists(open.db(), cases::directMethodLayout(), {name, caseNumber});
    }
    if (!found) {
        // Gone since its adoption: the page keeps its key and its figures, worked out again.
        NoteGoneCase(number, name, caseNumber, "の事例が、収益直接事例マスタの中に存在しません。確認をしてください！");
        return;
    }
    r.Text[1] = name;
    r.Num1[1] = caseNumber;
    CheckChokusetsuData(name, caseNumber);
    cases::OpenCaseDatabase open(master);
    const auto c = cases::readFlatCase(open.db(), cases::directMethodLayout(), {name, caseNumber});
    if (!c) return;
    const auto six = [&](int v) { return c->value(6, v).value_or(0.0); };
    r.Num1[l.gross] = six(0);
    r.Num1[l.expenses] = six(1);
    r.Num1[l.net] = six(2);
    r.Num1[l.building] = six(3);
    r.Num1[l.land] = six(4);
    r.Num1[l.alpha] = six(6);
    r.Num1[l.corrected] = six(5);
    if (l.perM2 >= 0) r.Num1[l.perM2] = six(18);
    if (const auto x = c->value(4, 0)) r.Num1[l.r] = *x;
    if (const auto x = c->value(4, 4)) r.Num1[l.g] = *x;
    if (const auto x = c->value(1, 17)) r.Num2[0] = *x;
    r.Num1[l.total] = six(9);
    r.Num1[l.price] = six(10);
    r.Num1[l.rg] = l.perM2 >= 0 ? r.num1(l.r) - r.num1(l.g) : six(8);
}

sheets::IncomeMethod incomeMethod(const SheetValues& r) {
    const double m = SafeUBound(r.Method) >= 0 && r.Method[0] ? *r.Method[0] : 0;
    return m == 1 ? sheets::IncomeMethod::Direct
           : m == 2 ? sheets::IncomeMethod::Indirect
           : m == 3 ? sheets::IncomeMethod::NotComputable
                    : sheets::IncomeMethod::None;
}

// The general page through the page's own arithmetic, so screen and check agree.
void recomputeGeneralIncome(SheetValues& r) {
    sheets::IncomeNumbers v;
    for (int k = 1; k <= 23; ++k) v.n[k] = r.num1(k);
    v.area = r.num2(0);
    sheets::KEISAN_SO_04_1(v, incomeMethod(r), false);
    for (int k = 2; k <= 23; ++k) r.Num1[k] = v.n[k];
}

// The large-factory page through its page's arithmetic, so screen and check agree.
void recomputeFactoryIncome(SheetValues& r) {
    sheets::FactoryIncomeNumbers v;
    for (int k = 1; k <= 24; ++k) v.n[k] = r.num1(k);
    v.area = r.num2(0);
    sheets::KEISAN_SO_18_1(v, incomeMethod(r), false);
    for (int k = 2; k <= 24; ++k) r.Num1[k] = v.n[k];
}

void checkIncomePage(const IncomeLayout& l, const std::string& number) {
    const std::string path = SOU_SOUZO::PageDatabasePath(l.page);
    if (!PageFileThere(path)) SOU_SOUZO::CreatePageDatabase(l.page, path);
    SheetValues r;
    RedimSheetValueArrays(r, 3, 3, l.perM2 >= 0 ? 23 : 24, 0, -1, 0, -1, -1);
    if (!LoadSheetValues(path, number, r)) {
        incomeNote(number, NoPageData(l.page, "の収益還元法データが存在しません。"));
        return;
    }
    if (l.perM2 >= 0) SyncChokusetsuForLandKind(SOU_SOUZO::GetSeriesLandKind(number), number);
    else SyncChokusetsuFromH4(number);
    try {
        copyAdoptedCase(l, r, number);
        // The indirect case the page shows enters nothing here; one gone since its adoption is named.
        NameCaseIfGone(store::valuationFilePath(l.indirectMaster), number, r.text(2), r.num1(10), l.goneIndirect);
    } catch (const std::exception&) {
        // The master could not be read (its opening said why): the page is recomputed as it stands.
    }
    if (core::fileSettings().Set01Options[65] != 1) {
        if (l.perM2 >= 0) recomputeGeneralIncome(r);
        else recomputeFactoryIncome(r);
    }
    if (!SaveSheetValues(path, number, r)) incomeNote(number, "の収益還元法データを保存できませんでした。");
}

}  // namespace

void CheckPage_SO_04(forms::Form*, const std::string& number) { checkIncomePage(kIncomeGeneral, number); }
void CheckPage_SO_18(forms::Form*, const std::string& number) { checkIncomePage(kIncomeFactory, number); }

}  // namespace SO_KEISAN
