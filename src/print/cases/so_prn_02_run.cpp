// The print run of the case-card screen: the marked slots of the land grid (or the marked cases of
// the case grid) to the preview, PDF files or the printer, each land starting on a front page when
// duplex printing is on.
#include <exception>
#include <string>

#include "caselist/adopted_slots.h"
#include "cases/case_db.h"
#include "cases/flat_layouts.h"
#include "cases/flat_store.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_settings.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/shell/files.h"
#include "print/cases/SO_PRN_02.h"
#include "print/cases/case_sheets.h"
#include "print/cases/income_sheets.h"
#include "print/checks/direct_method_check.h"
#include "print/income/old_direct_check.h"
#include "print/checks/page_checks.h"
#include "store/creator.h"
#include "store/page_databases.h"

namespace print {

namespace {

const char* const kSlotLetters[] = {"ａ", "ｂ", "ｃ", "ｄ", "ｅ"};

// Whether the direct-method master the card saves ("Qv_SO_S01.MDB") holds the record.
bool inDirectMaster(const std::string& name, double number) {
    const std::string path = store::valuationFilePath("Qv_SO_S01.MDB");
    if (!QvGlobal::FileExists(path)) return false;
    cases::OpenCaseDatabase open(path);
    return cases::flatCaseExists(open.db(), cases::directMethodLayout(), {name, number});
}

// 土地区分 of a general transaction case, -1 when the master or the case is missing.
int transactionDivision(const std::string& name, double number) {
    return CardCaseDivision(caselist::adoptionFolder() + "SO_T01.MDB", name, number);
}

}  // namespace

int SO_PRN_02::PRN_AS_1_1(const std::string& land, int col, int duplex, int longEdge) {
    const int i = col - 6;
    std::string name;
    double number = 0;
    if (!CardSlotKey("SO_03", land, 3 * i - 2, 12 * i - 11, name, number)) return 0;
    const int quality = static_cast<int>(ImNumber2[0].value());
    const char* letter = kSlotLetters[i - 1];
    return SO_JRI_PRN::SheetPagesAdded([&] {
        SO_JRI_PRN::PrintAS11(this, name, number, land, letter, PrintMode, 1, quality, duplex, true, longEdge);
        if ((!name.empty() || number != 0) && transactionDivision(name, number) == 2)
            SO_JRI_PRN::PrintAS12(this, name, number, land, letter, PrintMode, duplex, true, longEdge);
    });
}

int SO_PRN_02::PRN_AS_1_2(const std::string& land, int col, int duplex, int longEdge) {
    const int i = col - 11;
    std::string name;
    double number = 0;
    if (!CardSlotKey("SO_11", land, 3 * i - 2, 11 * i - 10, name, number)) return 0;
    const int before = SO_JRI_PRN::SheetPagesPrinted();
    const int quality = static_cast<int>(ImNumber2[0].value());
    const char* letter = kSlotLetters[i - 1];
    SO_JRI_PRN::PrintAS11(this, name, number, land, letter, PrintMode, 2, quality, duplex, true, longEdge);
    const int division = (!name.empty() || number != 0) ? transactionDivision(name, number) : -1;
    if (division == 2 || division == 3)
        SO_JRI_PRN::PrintAS12(this, name, number, land, letter, PrintMode, duplex, true, longEdge);
    return SO_JRI_PRN::SheetPagesPrinted() - before;
}

// Columns 15/16: the direct-method case of SO_04 / SO_12 at (1, 1); 17/18: the indirect-method case at
// 文字(1, 2), 実数(1, 10). A page holds the case of the method it uses, so the other slot is not read.
bool SO_PRN_02::IncomeColumnPrints(const std::string& land, int col) {
    const bool direct = col == 15 || col == 16;
    const char* page = col == 15 || col == 17 ? "SO_04" : "SO_12";
    std::string name;
    double number = 0;
    int method = 0;
    if (!CardSlotKey(page, land, direct ? 1 : 2, direct ? 1 : 10, name, number, &method)) return false;
    return method == (direct ? 1 : 2) && !(name.empty() && number == 0);
}

int SO_PRN_02::PRN_AS_2(const std::string& land, int col) {
    const bool direct = col == 15 || col == 16;
    const char* page = col == 15 || col == 17 ? "SO_04" : "SO_12";
    std::string name;
    double number = 0;
    int method = 0;
    if (!CardSlotKey(page, land, direct ? 1 : 2, direct ? 1 : 10, name, number, &method)) return 0;
    if (method != (direct ? 1 : 2) || (name.empty() && number == 0)) return 0;
    if (direct) {
        // The income page adopts records of the master the card saves: such a record is brought up
        // to date there; only a record the old-format file alone holds is checked in "SO_S01.MDB".
        if (inDirectMaster(name, number)) {
            SO_KEISAN::CheckChokusetsuData(name, number);
            return printDirectSheets(name, number, land);
        }
        return PRN2_AS_2(name, number, land);
    }
    const int before = SO_JRI_PRN::SheetPagesPrinted();
    SO_JRI_PRN::PrintAS31(this, name, number, land, PrintMode);
    SO_JRI_PRN::PrintAS32(this, name, number, land, PrintMode);
    return SO_JRI_PRN::SheetPagesPrinted() - before;
}

int SO_PRN_02::PRN2_AS_2(const std::string& caseName, double caseNumber, const std::string& lands) {
    // The sheets print the rental comparison as it stands in the rental masters now.
    SO_KEISAN::CheckShuekiForPrint(this, caseName, caseNumber);
    return printDirectSheets(caseName, caseNumber, lands);
}

int SO_PRN_02::printDirectSheets(const std::string& caseName, double caseNumber, const std::string& lands) {
    const int before = SO_JRI_PRN::SheetPagesPrinted();
    SO_JRI_PRN::PrintAS21(this, caseName, caseNumber, lands, PrintMode);
    SO_JRI_PRN::PrintAS22(this, caseName, caseNumber, lands, PrintMode);
    return SO_JRI_PRN::SheetPagesPrinted() - before;
}

int SO_PRN_02::PRN2_AS_1_1(const std::string& caseName, double caseNumber, const std::string& lands) {
    const int before = SO_JRI_PRN::SheetPagesPrinted();
    const int quality = static_cast<int>(ImNumber2[0].value());
    SO_JRI_PRN::PrintAS11(this, caseName, caseNumber, lands, "", PrintMode, 0, quality, 0, true, 0);
    if (transactionDivision(caseName, caseNumber) == 2)
        SO_JRI_PRN::PrintAS12(this, caseName, caseNumber, lands, "", PrintMode, 0, true, 0);
    return SO_JRI_PRN::SheetPagesPrinted() - before;
}

void SO_PRN_02::PRN_NULL(int duplex) { PrintBlankCardPage(PrintMode, duplex); }

CardRun SO_PRN_02::run() {
    CardRun r{PrintMode, pu_iPdfKbn, pu_sPdfFolderPath, onBetweenCards, {}, {}, {}, {}, {}};
    r.landStatus = [this](int c, int row) -> std::optional<std::string> {
        if (c <= 11) return " 【ＡＳ－１－１】 ";
        if (c <= 14) return " 【ＡＳ－１－２】 ";
        if (c <= 16) return " 【ＡＳ－２－１,２】 ";
        if (c <= 18) return " 【ＡＳ－３－１,２】 ";
        return " 【ＡＳ－４－１】 " + vaSpread1.GetText(kColKind, row);
    };
    r.printLand = [this](int c, int row, const std::string& land, int duplex, int longEdge) {
        if (c <= 11) return PRN_AS_1_1(land, c, duplex, longEdge);
        if (c <= 14) return PRN_AS_1_2(land, c, duplex, longEdge);
        if (c <= 18) return PRN_AS_2(land, c);
        return PRN_AS_4_1(land, vaSpread1.GetText(kColKind, row), duplex, longEdge);
    };
    // The published-price kinds print AS-4-1 for their land kind, the transaction kind AS-1-1.
    r.caseStatus = [](const CardKind& k) { return std::string(k.landKind ? " 【ＡＳ－４－１】 " : " 【ＡＳ－１－１】 "); };
    r.printCase = [this](const CardKind& k, int, const std::string& name, double number, const std::string& lands) {
        if (k.landKind) PRN2_AS_4_1(name, number, lands, k.landKind);
        else PRN2_AS_1_1(name, number, lands);
    };
    r.blank = [this](int duplex) { PRN_NULL(duplex); };
    return r;
}

bool SO_PRN_02::PRN_MAIN() { return RunCardPrint(controls(), table(), tab_, run()); }

bool SO_PRN_02::PRN_MAIN2() { return RunCaseCardPrint(controls(), table(), run()); }

}  // namespace print
