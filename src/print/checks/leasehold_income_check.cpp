// The leasehold comparison page (SO_11 / SO_26: three leasehold transaction cases copied again from
// the case master and their trial prices worked out again) and the land-residual income page (SO_12 /
// SO_27: the adopting method and the direct-method case taken over from the income page, the case's
// figures refreshed, the page recomputed), with the pages' own arithmetic.
#include <cmath>
#include <cstdio>
#include "core/base/paths.h"
#include <span>

#include "cases/case_kinds.h"
#include "cases/case_db.h"
#include "cases/income_master_sync.h"
#include "core/common/calclib.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "print/checks/direct_method_check.h"
#include "print/checks/page_checks.h"
#include "print/checks/sheet_values.h"
#include "sheets/case_sources.h"
#include "sheets/income_arithmetic.h"
#include "sheets/leasehold_arithmetic.h"
#include "store/creator.h"
#include "store/file_settings_store.h"
#include "store/page_databases.h"
#include "store/registry.h"
#include "platform/text/whole_number.h"

namespace SO_KEISAN {

namespace {

// The comparison pages report through this as well as the residual ones.
void residualNote(const std::string& number, const std::string& message) {
    AddCheckMessage(CheckMessages(), number, message);
}

// --- leasehold comparison ---------------------------------------------------------------------------

struct ComparisonTwin {
    const char* page;
    const char* master;
    // Passed to CheckJitenSyuuseiRitsu as the card whose time correction is checked; it has to
    // belong to the same report as master.
    const char* card;
};
constexpr ComparisonTwin kComparisonGeneral{"SO_11", "SO_T01.MDB", "SO_T01_1"};
constexpr ComparisonTwin kComparisonFactory{"SO_26", "SO_T02.MDB", "SO_T02_1"};

// Works through RecopyAdoptedCases, which calls the lambda for a case with its row and the open
// master. Only the fields named below are overwritten: values n + 9 and n + 10, the two regional
// factors, are the page's own and stay.
void copyLeaseholdCases(const ComparisonTwin& twin, SheetValues& r, const std::string& number) {
    // A Null field leaves the page's value as it was (and the trial price works with it); a case gone
    // from the master keeps its figures, its trial price worked out again from them.
    RecopyAdoptedCases(
        r, Sou_jirei::GetYearDataPath() + "/" + twin.master, 11, [&](const std::string& line) { residualNote(number, line); },
        [&](int j, const AdoptedCaseRow& row, dao::Database& db) {
            // A case takes three texts and eleven numbers, its name and number first. For j = 2, t
            // is 6 and n is 22: the name is text 7, the case number value 23, the transaction
            // price value 26 and the estimated price value 33.
            const int t = 3 * j, n = 11 * j;
            row.text(t + 2, "所在");
            row.text(t + 3, "取引年号");
            row.num(n + 2, "取引年");
            row.num(n + 3, "取引月");
            row.num(n + 4, "借地取引価格");
            row.num(n + 5, "借地事情補正");
            row.num(n + 6, "借地時点修正");
            row.num(n + 7, "借地個別条件");
            row.num(n + 8, "借地借地条件");
            row.num(n + 11, "借地推定価格");
            // The recordset is closed before the same database goes to the time-correction check,
            // so no field can be read through row after this. The key is therefore taken from the
            // page's values.
            row.rs.Close();
            const std::string name = r.text(t + 1);
            const double caseNumber = r.num1(n + 1);
            // A mismatch is only reported; the correction copied into n + 6 stays as the master
            // gave it.
            if (!CheckJitenSyuuseiRitsu(db, twin.card, true, name, caseNumber))
                residualNote(number, AdoptedCaseLabel(name, caseNumber) +
                                         "の取引事例の時点修正率(借地権)が、システム設定による計算値と違います。確認して下さい！");
        });
}

// Copies the cases first, then unpacks the page into three slots, lets the arithmetic work on them
// and packs them back. Unpacking and packing have to use the same value numbers, or a figure moves
// to another box.
void checkComparisonPage(const ComparisonTwin& twin, const std::string& number) {
    SheetValues r;
    // Three cases of eleven numbers fill values 1 to 33, and value 34 takes the page's result. The
    // second number array runs from 0 to 5, two box settings a case.
    RedimSheetValueArrays(r, 10, 10, 35, 5, -1, -1, -1, -1);
    if (!LoadCheckedPage(twin.page, number, r, "の借地権比準価格データが存在しません。")) return;
    copyLeaseholdCases(twin, r, number);
    std::array<sheets::LeaseholdComparisonSlot, 3> caseSlots;
    for (int k = 0; k < 3; ++k) {
        const int n = 11 * k;
        auto& slot = caseSlots[k];
        slot.price = r.num1(n + 4);
        // Filled by position. The write-back below names the order: circumstances, time,
        // individual, lease, regional, regionalLease. For k = 1, n is 11, so these are values 16
        // to 21.
        slot.factors = {r.num1(n + 5), r.num1(n + 6), r.num1(n + 7), r.num1(n + 8), r.num1(n + 9), r.num1(n + 10)};
        slot.trial = r.num1(n + 11);
        // The boxes are stored as doubles but used as integers; where wholeNumber yields nothing,
        // the slot starts at 0.
        slot.regionalBox = text::wholeNumber<int>(r.num2(2 * k)).value_or(0);
        slot.leaseBox = text::wholeNumber<int>(r.num2(2 * k + 1)).value_or(0);
    }
    // The return value goes to value 34. The slots are read again afterwards because the call may
    // have changed prices, factors, trial prices or boxes.
    r.Num1[34] = sheets::CheckLeaseholdComparison(caseSlots, core::fileSettings().Set01Options[13] == 1);
    for (int k = 0; k < 3; ++k) {
        const int n = 11 * k;
        const auto& slot = caseSlots[k];
        // From here the slot's figures are stored as plain numbers, so a field that was Null on
        // loading is no longer Null when saved.
        r.Num1[n + 4] = slot.price;
        const double f[] = {slot.factors.circumstances, slot.factors.time,     slot.factors.individual,
                            slot.factors.lease,         slot.factors.regional, slot.factors.regionalLease};
        for (int i = 0; i < 6; ++i) r.Num1[n + 5 + i] = f[i];
        r.Num1[n + 11] = slot.trial;
        r.Num2[2 * k] = slot.regionalBox;
        r.Num2[2 * k + 1] = slot.leaseBox;
    }
    if (!SaveSheetValues(SOU_SOUZO::PageDatabasePath(twin.page), number, r))
        residualNote(number, "の借地権比準価格データを保存できませんでした。");
}

// --- land-residual income ---------------------------------------------------------------------------

struct ResidualTwin {
    const char* page;
    const char* incomePage;
    // Also serves as the mark of the general page: clearDirect, copyDirectCase and
    // checkResidualPage compare it with 9. Giving SO_12 another value would send it down the
    // large-factory branches.
    int clearLast;   // 算定方法 3 clears values 1 … clearLast (the general page also 21 … 25)
};
constexpr ResidualTwin kResidualGeneral{"SO_12", "SO_04", 9};
constexpr ResidualTwin kResidualFactory{"SO_27", "SO_18", 22};

// A missing or Null method reads as 0, which checkResidualPage turns into IncomeMethod::None.
double methodOf(const SheetValues& r) { return !r.Method.empty() && r.Method[0] ? *r.Method[0] : 0.0; }

// Empties the direct case's key and figures but leaves the method to the caller. On the general
// page values 10 to 20 and text 2 survive, so the indirect case's key is kept and copyIndirectCase
// can still run. With the key gone, copyDirectCase returns at once.
void clearDirect(const ResidualTwin& twin, SheetValues& r) {
    r.Text[1] = std::string();
    for (int v = 1; v <= twin.clearLast; ++v) r.Num1[v] = 0.0;
    if (twin.clearLast == 9)
        for (int v = 21; v <= 25; ++v) r.Num1[v] = 0.0;
    r.Num2[0] = 0.0;
}

// Steps 4 and 5: the method and the adopted case of the income page.
void takeOverIncomePage(const ResidualTwin& twin, SheetValues& r, const std::string& number) {
    const std::string path = SOU_SOUZO::PageDatabasePath(twin.incomePage);
    SheetValues income;
    // Sized for just what is taken over: the case name, the case number and the method.
    RedimSheetValueArrays(income, 1, -1, 1, -1, -1, 0, -1, -1);
    // Without an income page file or a record for this number, the page keeps its own stored
    // method and case.
    if (PageFileThere(path) && LoadSheetValues(path, number, income)) {
        const double m = methodOf(income);
        // The income page's method replaces the stored one even when it is Null there, which gives
        // 0. With method 2 nothing else is taken over, and the old direct key stays on the page.
        r.Method[0] = m;
        if (m == 1) {
            if (income.Num1[1]) r.Num1[1] = *income.Num1[1];
            if (income.Text[1]) r.Text[1] = *income.Text[1];
        } else if (m == 3) {
            clearDirect(twin, r);
        }
    }
    // Tests the page's method rather than m, so a stored method 1 is checked too when no income
    // page was found. Clearing and setting 3 here means the recomputation runs as NotComputable.
    if (methodOf(r) == 1 && GetChokusetsuTakuchiKubun(store::valuationFileFolder(), r.text(1), r.num1(1)) == 1) {
        // The case's land has no leasehold.
        clearDirect(twin, r);
        r.Method[0] = 3.0;
    }
}

void copyDirectCase(const ResidualTwin& twin, SheetValues& r, const std::string& number) {
    const std::string name = r.text(1);
    const double caseNumber = r.num1(1);
    if (name.empty() && caseNumber == 0) return;
    // The large-factory page has one key slot, text 1 and value 1, for both kinds of case; unless
    // the method is 1 it does not name a direct case. The general page has separate slots and
    // copies whatever the method.
    if (twin.clearLast != 9 && methodOf(r) != 1) return;
    sheets::FlatSource src = sheets::readDirectMaster(name, caseNumber);
    if (src.state == sheets::SourceState::NoFile) {
        residualNote(number, "収益事例マスタ（直接）のファイルが存在しません。");
        return;
    }
    if (src.state == sheets::SourceState::NotFound) {
        NoteGoneCase(number, name, caseNumber, "の事例が、収益直接事例マスタの中に存在しません。確認をしてください！");
        return;
    }
    r.Text[1] = name;
    r.Num1[1] = caseNumber;
    CheckChokusetsuData(name, caseNumber);
    // Read a second time so that the figures come from the master as it stands after
    // CheckChokusetsuData; the first read only settles whether the case exists.
    src = sheets::readDirectMaster(name, caseNumber);
    if (src.state != sheets::SourceState::Found) return;
    // Pairs of card row and page value. The order is not parallel throughout: row 17 goes to value
    // 7 and row 16 to value 8, and rows 20 and 21 go to values 25 and 24.
    static const std::pair<int, int> kGeneralRows[] = {{11, 2}, {12, 3}, {13, 4},  {14, 5},  {15, 6},  {17, 7}, {16, 8},
                                                       {18, 9}, {22, 21}, {23, 22}, {19, 23}, {20, 25}, {21, 24}};
    static const std::pair<int, int> kFactoryRows[] = {{11, 12}, {12, 13}, {13, 14}, {14, 15}, {15, 16}, {17, 17},
                                                       {16, 18}, {22, 19}, {23, 20}, {19, 21}, {20, 22}, {21, 11}};
    const bool general = twin.clearLast == 9;
    // A row the card has not written reads 0, as on the page: no figure of an earlier copy stays.
    for (const auto& [row, v] : general ? std::span<const std::pair<int, int>>(kGeneralRows) : std::span<const std::pair<int, int>>(kFactoryRows))
        r.Num1[v] = src.c.value(6, row).value_or(0.0);
    // Unlike the rows above, a missing area does not become 0: the page's area stays.
    if (const auto area = src.c.value(1, 17)) r.Num2[0] = *area;
}

// SO_S02 (general) or SO_S04 (large factory) control values of the indirect case.
void copyIndirectCase(bool general, SheetValues& r, const std::string& number) {
    // The general page keeps the indirect key apart from the direct one, in text 2 and value 10.
    // The large-factory page uses text 1 and value 1 for either, so the caller must make sure the
    // method is 2 first.
    const std::string name = r.text(general ? 2 : 1);
    const double caseNumber = r.num1(general ? 10 : 1);
    if (name.empty() && caseNumber == 0) return;
    if (general) {
        const sheets::IndirectCase c = sheets::readIndirectCase(name, caseNumber);
        if (c.state == sheets::SourceState::NoFile) {
            residualNote(number, "収益（間接）事例マスタのファイルが存在しません。");
            return;
        }
        if (c.state == sheets::SourceState::NotFound) {
            NoteGoneCase(number, name, caseNumber, "の収益（間接）事例が、事例マスタの中に存在しません。確認をしてください！");
            return;
        }
        r.Text[2] = name;
        r.Num1[10] = caseNumber;
        static const std::pair<int, int> kControls[] = {{32, 11}, {35, 12}, {36, 13}, {33, 14}, {34, 15}, {11, 16}, {18, 17}};
        // Control 32 goes to value 11, control 35 to value 12, and so on. A control without a
        // value leaves the page's figure, whereas copyDirectCase would put 0.
        for (const auto& [control, v] : kControls)
            if (const auto x = c.value("SO_S02_6", control)) r.Num1[v] = *x;
        // The leasehold cap rate typed by hand (file setting 31) keeps r and g.
        if (KELMAR::GetSet01Value(31) != 1) {
            if (const auto x = c.value("SO_S02_4", 0)) r.Num1[21] = *x;
            if (const auto x = c.value("SO_S02_4", 4)) r.Num1[22] = *x;
        }
        // Worked out whether r and g were copied or kept, so the three values agree: 5.5 in value
        // 21 and 0.5 in value 22 give 5.0.
        r.Num1[23] = r.num1(21) - r.num1(22);
        return;
    }
    const std::string path = store::valuationFilePath("SO_S04.MDB");
    if (!QvGlobal::FileExists(path)) {
        residualNote(number, "収益間接事例マスタのファイルが存在しません。");
        return;
    }
    cases::OpenCaseDatabase open(path);
    // The main table is asked first, so that a case that is gone is told apart from one that
    // merely lacks some controls.
    auto head = open.db().openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, caseNumber});
    if (head.Eof()) {
        NoteGoneCase(number, name, caseNumber, "の事例が、収益間接事例マスタの中に存在しません。確認をしてください！");
        return;
    }
    r.Text[1] = name;
    r.Num1[1] = caseNumber;
    static const std::pair<int, int> kControls[] = {{29, 2}, {30, 3}, {31, 4}, {11, 5}, {18, 6}, {4, 10}};
    for (const auto& [control, v] : kControls) {
        auto rs = open.db().openRecordset(
            "SELECT 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND フォーム名 = 'SO_S04_6' AND コントロール番号 = ?",
            {name, caseNumber, double(control)});
        // A missing row leaves the page's value, while a row holding Null sets it to 0.
        if (!rs.Eof()) r.Num1[v] = KELMAR::NullToZero(rs["値"].value()).toDouble();
    }
}

void checkResidualPage(const ResidualTwin& twin, const std::string& number) {
    const bool general = twin.clearLast == 9;
    SheetValues r;
    RedimSheetValueArrays(r, general ? 2 : 1, general ? 2 : 1, general ? 25 : 22, 0, -1, 0, -1, -1);
    if (!LoadCheckedPage(twin.page, number, r, "の土地残余法により求める収益価格データが存在しません。")) return;
    // Brings the direct cases into step before the copies below read them. It stands outside the
    // try, so an exception here ends the check before anything is saved.
    if (general) SyncChokusetsuForLandKind(SOU_SOUZO::GetSeriesLandKind(number), number);
    else SyncChokusetsuFromH4(number);
    try {
        // The order matters: the takeover settles the method and key that both copies depend on.
        takeOverIncomePage(twin, r, number);
        copyDirectCase(twin, r, number);
        // On the general page the indirect copy runs last whatever the method, so its values 21 to
        // 23 replace those of the direct case when both are present.
        if (general || methodOf(r) == 2) copyIndirectCase(general, r, number);
    } catch (const std::exception&) {
        // A master could not be read (its opening said why): the page is recomputed as it stands.
    }
    // With option 65 at 1 the arithmetic is skipped, but the copied figures are still saved.
    if (core::fileSettings().Set01Options[65] != 1) {
        const double m = methodOf(r);
        const auto method = m == 1   ? sheets::IncomeMethod::Direct
                            : m == 2 ? sheets::IncomeMethod::Indirect
                            : m == 3 ? sheets::IncomeMethod::NotComputable
                                     : sheets::IncomeMethod::None;
        if (general) {
            sheets::ResidualNumbers v;
            for (int k = 1; k <= 25; ++k) v.n[k] = r.num1(k);
            v.area = r.num2(0);
            sheets::KEISAN_SO_12_1(v, method, false);
            // Only these results are taken back; the remaining values stay as loaded or copied,
            // whatever the arithmetic left in v.
            for (int k : {4, 6, 7, 8, 9, 13, 20, 23, 24, 25}) r.Num1[k] = v.n[k];
        } else {
            // The page's own chain (SO_27).
            sheets::FactoryResidualNumbers v;
            for (int k = 1; k <= 22; ++k) v.n[k] = r.num1(k);
            v.area = r.num2(0);
            sheets::KEISAN_SO_27_1(v, method, false);
            for (int k : {11, 14, 16, 17, 18, 21, 22})
                if (v.n[k] != r.num1(k)) r.Num1[k] = v.n[k];
        }
    }
    // Reached also after a master could not be read or a case was gone, so the method taken over
    // and any figures already copied are stored.
    if (!SaveSheetValues(SOU_SOUZO::PageDatabasePath(twin.page), number, r))
        residualNote(number, "の土地残余法により求める収益価格データを保存できませんでした。");
}

}  // namespace

void CheckPage_SO_11(forms::Form*, const std::string& number) { checkComparisonPage(kComparisonGeneral, number); }
void CheckPage_SO_26(forms::Form*, const std::string& number) { checkComparisonPage(kComparisonFactory, number); }
void CheckPage_SO_12(forms::Form*, const std::string& number) { checkResidualPage(kResidualGeneral, number); }
void CheckPage_SO_27(forms::Form*, const std::string& number) { checkResidualPage(kResidualFactory, number); }

}  // namespace SO_KEISAN
