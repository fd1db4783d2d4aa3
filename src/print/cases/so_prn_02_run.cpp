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

std::string prn02Slash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

// Whether the direct-method master the card saves ("Qv_SO_S01.MDB") holds the record.
bool inDirectMaster(const std::string& name, double number) {
    const std::string path = store::valuationFilePath("Qv_SO_S01.MDB");
    if (!QvGlobal::FileExists(path)) return false;
    cases::OpenCaseDatabase open(path);
    return cases::flatCaseExists(open.db(), cases::directMethodLayout(), {name, number});
}

// The case key a land's report page keeps in a slot: 文字(1, text) and 実数(1, number); with method,
// also the page's 算定方法. False when the page database or the land's row is missing.
bool slotKey(const std::string& page, const std::string& land, int text, int number, std::string& name,
             double& caseNumber, int* method = nullptr) {
    name.clear();
    caseNumber = 0;
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!QvGlobal::FileExists(path)) return false;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return false;
    bool found = false;
    try {
        auto head = db.openRecordset(std::string("SELECT 標準地番号") + (method ? ", 算定方法" : "") +
                                         " FROM 主テーブル WHERE 標準地番号 = ?",
                                     {land});
        if (!head.Eof()) {
            found = true;
            if (method) *method = static_cast<int>(KELMAR::NullToZero(head["算定方法"].value()).toDouble());
            auto t = db.openRecordset("SELECT 値 FROM 文字テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                      {land, double(text)});
            if (!t.Eof()) name = KELMAR::NullToText(t["値"].value()).toText();
            auto n = db.openRecordset("SELECT 値 FROM 実数テーブル WHERE 標準地番号 = ? AND 頁番号 = 1 AND 値番号 = ?",
                                      {land, double(number)});
            if (!n.Eof()) caseNumber = KELMAR::NullToZero(n["値"].value()).toDouble();
        }
    } catch (const std::exception&) {
        found = false;
    }
    KELMAR::CloseDatabase(db);
    return found;
}

// 土地区分 of a general transaction case, -1 when the master or the case is missing.
int transactionDivision(const std::string& name, double number) {
    const std::string path = caselist::adoptionFolder() + "SO_T01.MDB";
    if (!QvGlobal::FileExists(path)) return -1;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return -1;
    int division = -1;
    try {
        auto rs = db.openRecordset("SELECT 土地区分 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, number});
        if (!rs.Eof()) division = static_cast<int>(KELMAR::NullToZero(rs["土地区分"].value()).toDouble());
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    return division;
}

// The marked cells of columns first … last over rows 1 … rows, with the progress line set up; none
// beeps and asks for a mark.
int marksToPrint(SO_PRN_02& f, const forms::Grid& g, int first, int last, int rows) {
    f.Text1.setCaption("ただ今、印刷準備中・・・");
    f.CSMeter1.setValue(0);
    int total = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = first; c <= last; ++c)
            if (f.Marked(g, c, r)) ++total;
    if (total == 0) {
        forms::Beep();
        f.Text1.setCaption("");
        forms::MsgBox("印刷したい様式に印をつけて下さい。", forms::vbInformation);
    }
    return total;
}

}  // namespace

bool SO_PRN_02::rowHasMark(int row) const {
    for (int c = kColFirstCard; c <= kColLastCard; ++c)
        if (Marked(vaSpread1, c, row)) return true;
    return false;
}

int SO_PRN_02::PRN_AS_1_1(const std::string& land, int col, int duplex, int longEdge) {
    const int i = col - 6;
    std::string name;
    double number = 0;
    if (!slotKey("SO_03", land, 3 * i - 2, 12 * i - 11, name, number)) return 0;
    const int before = SO_JRI_PRN::SheetPagesPrinted();
    const int quality = static_cast<int>(ImNumber2[0].value());
    const char* letter = kSlotLetters[i - 1];
    SO_JRI_PRN::PrintAS11(this, name, number, land, letter, PrintMode, 1, quality, duplex, true, longEdge);
    if ((!name.empty() || number != 0) && transactionDivision(name, number) == 2)
        SO_JRI_PRN::PrintAS12(this, name, number, land, letter, PrintMode, duplex, true, longEdge);
    return SO_JRI_PRN::SheetPagesPrinted() - before;
}

int SO_PRN_02::PRN_AS_1_2(const std::string& land, int col, int duplex, int longEdge) {
    const int i = col - 11;
    std::string name;
    double number = 0;
    if (!slotKey("SO_11", land, 3 * i - 2, 11 * i - 10, name, number)) return 0;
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
    if (!slotKey(page, land, direct ? 1 : 2, direct ? 1 : 10, name, number, &method)) return false;
    return method == (direct ? 1 : 2) && !(name.empty() && number == 0);
}

int SO_PRN_02::PRN_AS_2(const std::string& land, int col) {
    const bool direct = col == 15 || col == 16;
    const char* page = col == 15 || col == 17 ? "SO_04" : "SO_12";
    std::string name;
    double number = 0;
    int method = 0;
    if (!slotKey(page, land, direct ? 1 : 2, direct ? 1 : 10, name, number, &method)) return 0;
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

void SO_PRN_02::PRN_NULL(int duplex) {
    MduPrint_V7::Page page;
    long bx = 500, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙横.crf"), PrintMode, bx, by, duplex, 0, true, true,
                                  "", 0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, PrintMode);
}

bool SO_PRN_02::PRN_MAIN() {
    if (isRunning()) return false;
    const int duplex = SSCheck10.checked() ? 1 : 0;
    const int longEdge = Option1[1].value() ? 1 : 0;
    auto& pdfPath = MduPrint_V7::printGlobals().PdfOutputPath;
    if (tab_ == 1) {
        if (Combo1.text().empty()) {
            forms::MsgBox("事例種類を選択して下さい！", forms::vbExclamation);
            return false;
        }
        if (PrintMode == 2 && !mdlFileOperaiotn::DeleteFileIfExists(pdfPath)) {
            forms::MsgBox(pdfPath + "が開いています！閉じて再度実行してください。", forms::vbInformation);
            return false;
        }
        return PRN_MAIN2();
    }
    const int rows = vaSpread1.MaxRows();
    const std::string folder = prn02Slash(pu_sPdfFolderPath);
    // The land's number names its file; the name stays inside the chosen folder whatever it holds.
    shell::DistinctFileNames pdfNames(folder, "の事例.pdf");
    auto pdfOf = [&](const std::string& land) { return pdfNames.pathFor(land); };
    if (PrintMode == 2 && pu_iPdfKbn == 1) {
        pdfPath = folder + "事例.pdf";
        if (!mdlFileOperaiotn::DeleteFileIfExists(pdfPath)) {
            forms::MsgBox(pdfPath + "が開いています！閉じて再度実行してください。", forms::vbInformation);
            return false;
        }
    }
    if (PrintMode == 2 && pu_iPdfKbn == 0)
        for (int r = 1; r <= rows; ++r) {
            if (!rowHasMark(r)) continue;
            const std::string path = pdfOf(vaSpread1.GetText(kColNumber, r));
            if (!mdlFileOperaiotn::DeleteFileIfExists(path)) {
                forms::MsgBox(path + "が開いています！閉じて再度実行してください。", forms::vbInformation);
                return false;
            }
        }
    const int total = marksToPrint(*this, vaSpread1, kColFirstCard, kColLastCard, rows);
    if (total == 0) return false;
    RunGuard guard(*this);
    CSMeter1.setRange(0, total);
    SO_KEISAN::StartCheckRun();

    const bool perLand = PrintMode == 2 && pu_iPdfKbn == 0;
    int printed = 0, allPages = 0, previousPages = 0;
    std::string landsWithFiles;
    try {
        for (int r = 1; r <= rows; ++r) {
            if (!rowHasMark(r)) continue;
            const std::string land = vaSpread1.GetText(kColNumber, r);
            // Each land starts on the front of a sheet: a blank page after a land of an odd number of
            // pages (pages, not cards: a leasehold case prints two).
            if (duplex == 1 && previousPages % 2 == 1 && (PrintMode == 1 || (PrintMode == 2 && pu_iPdfKbn == 1))) {
                PRN_NULL(duplex);
                ++allPages;
            }
            if (perLand) pdfPath = pdfOf(land);
            MduPrint_V7::printGlobals().PrintPageCount = 0;
            int pages = 0;
            for (int c = kColFirstCard; c <= kColLastCard; ++c) {
                if (!Marked(vaSpread1, c, r)) continue;
                const std::string kindWord = vaSpread1.GetText(kColKind, r);
                const std::string sheet = c <= 11   ? " 【ＡＳ－１－１】 "
                                          : c <= 14 ? " 【ＡＳ－１－２】 "
                                          : c <= 16 ? " 【ＡＳ－２－１,２】 "
                                          : c <= 18 ? " 【ＡＳ－３－１,２】 "
                                                    : " 【ＡＳ－４－１】 " + kindWord;
                Text1.setCaption("ただ今、「" + land + sheet + "」印刷中・・・");
                if (c <= 11) pages += PRN_AS_1_1(land, c, duplex, longEdge);
                else if (c <= 14) pages += PRN_AS_1_2(land, c, duplex, longEdge);
                else if (c <= 18) pages += PRN_AS_2(land, c);
                else pages += PRN_AS_4_1(land, kindWord, duplex, longEdge);
                if (PrintMode == 0) vaSpread1.SetText(c, r, "0");
                CSMeter1.setValue(++printed);
                forms::DoEvents();
                if (onBetweenCards) onBetweenCards();
            }
            allPages += pages;
            if (PrintMode == 0 && duplex == 1 && pages % 2 == 1) MduPrint_V7::EndPrintJob(0, 1, 0);
            else if (perLand && pages > 0) {
                MduPrint_V7::EndPrintJob(2, 1, 1);
                landsWithFiles += landsWithFiles.empty() ? land : "," + land;
            }
            previousPages = pages;
        }
    } catch (const std::exception& e) {
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(PrintMode, 1, 1);
        Text1.setCaption("");
        forms::MsgBox("印刷できませんでした。\n" + std::string(e.what()), forms::vbExclamation);
        return false;
    }
    Text1.setCaption("");
    Text1.setCaption("印刷終了しました！");
    CSMeter1.setValue(CSMeter1.max());  // finished: the meter is full, also where a column printed nothing
    // A run whose slots held no case opened no page: no job to end, no empty file to offer.
    if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(PrintMode, 1, perLand ? 1 : 0);
    if (perLand && !landsWithFiles.empty() &&
        forms::MsgBox("PDFの作成が完了しました。\n\n" + pu_sPdfFolderPath + "を開きますか？",
                      forms::vbOKCancel | forms::vbInformation) == forms::vbOK)
        mdlFileOperaiotn::ExploreFolder(this, pu_sPdfFolderPath);
    auto& list = SO_KEISAN::CheckMessages();
    if (!list.ShowFindings(name()) && list.isLoaded()) list.Unload();
    return true;
}

bool SO_PRN_02::PRN_MAIN2() {
    const std::string kind = Combo1.text();
    if (kind.empty()) return false;
    const int total = marksToPrint(*this, vaSpread2, kCaseMark, vaSpread2.MaxCols(), vaSpread2.MaxRows());
    if (total == 0) return false;
    RunGuard guard(*this);
    CSMeter1.setRange(0, total);
    SO_KEISAN::StartCheckRun();
    int printed = 0;
    try {
        for (int r = 1; r <= vaSpread2.MaxRows(); ++r) {
            const std::string name = vaSpread2.GetText(kCaseName, r);
            const double number = QvGlobal::LeadingNumber(vaSpread2.GetText(kCaseNumber, r));
            const std::string lands = vaSpread2.GetText(kCaseLands, r);
            for (int c = kCaseMark; c <= vaSpread2.MaxCols(); ++c) {
                if (!Marked(vaSpread2, c, r)) continue;
                if (c == kCaseMark && CaseKindBuilt(kind)) {
                    const std::string landKind = kind == "(一般)公示地・基準地カード(住宅地・商業地)" ? "住宅地"
                                                 : kind == "(一般)公示地・基準地カード(工業地)"       ? "工業地"
                                                                                                      : "";
                    Text1.setCaption("ただ今、「" + name + "－" + vaSpread2.GetText(kCaseNumber, r) +
                                     (landKind.empty() ? " 【ＡＳ－１－１】 " : " 【ＡＳ－４－１】 ") + "」印刷中・・・");
                    if (!landKind.empty()) PRN2_AS_4_1(name, number, lands, landKind);
                    else PRN2_AS_1_1(name, number, lands);
                }
                if (PrintMode == 0) vaSpread2.SetText(c, r, "0");
                CSMeter1.setValue(++printed);
                forms::DoEvents();
                if (onBetweenCards) onBetweenCards();
            }
        }
    } catch (const std::exception& e) {
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(PrintMode, 1, 1);
        Text1.setCaption("");
        forms::MsgBox("印刷できませんでした。\n" + std::string(e.what()), forms::vbExclamation);
        return false;
    }
    Text1.setCaption("");
    Text1.setCaption("印刷終了しました！");
    CSMeter1.setValue(CSMeter1.max());  // finished: the meter is full, also where a column printed nothing
    if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(PrintMode, 1, 0);
    auto& list = SO_KEISAN::CheckMessages();
    if (!list.ShowFindings(name()) && list.isLoaded()) list.Unload();
    return true;
}

}  // namespace print
