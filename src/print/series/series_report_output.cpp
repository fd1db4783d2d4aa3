// The print run of the series, the page output the page printers share, the land's pages read once
// per land, and the cover readers GET_SO_01 and GET_SO_02 (the value readers are print::ReportSlots).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "cases/time_adjustment.h"
#include "core/common/cls_date.h"
#include "core/base/context.h"
#include "output/so_prn_opt.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/file_settings.h"
#include "core/common/kelmar_era.h"
#include "core/common/width.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "output/mdu_output.h"
#include "output/print_rehearsal.h"
#include "output/print_settings.h"
#include "print/checks/page_status.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/xlsx/xlsx.h"
#include "print/series/report_text.h"
#include "print/checks/page_checks.h"
#include "print/series/series_report_screen.h"
#include "maps/address.h"
#include "print/series/case_cards.h"
#include "core/common/print_v7_number.h"
#include "store/file_settings_store.h"
#include "store/open_file_context.h"
#include "print/series/report_run.h"
#include "store/page_databases.h"
#include "print/checks/sheet_values.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/store_helpers.h"
#include "store/title_page.h"
#include "platform/text/whole_number.h"

namespace print {

namespace {

using print::reportText::blank;
using print::reportText::plain;
using print::reportText::trim;

}  // namespace

// ---------------------------------------------------------------------------------------------
// The run

std::string SeriesReportScreen::ExcelPathOf(const std::string& standardLandNumber) {
    if (!excelNames_) excelNames_.emplace(NewExcelPath, SO_PRN_OPT::WorkbookExtension(name()));
    return excelNames_->pathFor(standardLandNumber);
}

bool SeriesReportScreen::excelKind2() const { return ExcelFlag && MduOutput::outputGlobals().ExcelOutputKind == 2; }

void SeriesReportScreen::CheckSurveySheet(const std::string& number, const std::vector<int>& rows) {
    if (config_.surveyColumn == 0) return;
    int row = 0;
    for (const int r : rows)
        if (Marked(config_.surveyColumn, r)) {
            row = r;
            break;
        }
    if (row == 0) return;
    std::string database = config_.surveyDatabase;
    if (!config_.surveyDatabaseByKind.empty()) {
        database.clear();
        const std::string kind = trim(vaSpread1.GetText(kColKind, row));
        for (const auto& [word, page] : config_.surveyDatabaseByKind)
            if (kind == word) database = page;
    }
    // The sheet's reader writes nothing for a land without a row: its page would go out blank.
    bool found = false;
    const std::string path = database.empty() ? std::string() : SOU_SOUZO::PageDatabasePath(database);
    if (!path.empty() && QvGlobal::FileExists(path)) {
        dao::Database db;
        if (KELMAR::OpenDatabase(db, path)) {
            // A sheet opened and left holds nothing entered: as good as none.
            found = SO_KEISAN::RowCounts(database, store::loadPage(db, number, false));
            KELMAR::CloseDatabase(db);
        }
    }
    if (!found)
        SO_KEISAN::AddCheckMessage(SO_KEISAN::CheckMessages(), number,
                                   std::string("の標準宅地調書が入力されていません（") + config_.surveyForm +
                                       "は空欄で印刷されます）。確認して下さい！");
}

std::string CheckSheetAnswerLine(const SeriesCheckItem& item, int n, bool answered) {
    auto oneLine = [](std::string text) {
        for (std::size_t at; (at = text.find('\n')) != std::string::npos;) text.erase(at, 1);
        return text;
    };
    std::string question = oneLine(item.question);
    for (const char* stop : {"。", "｡"})
        if (question.size() >= std::strlen(stop) && question.compare(question.size() - std::strlen(stop), std::string::npos, stop) == 0)
            question.erase(question.size() - std::strlen(stop));
    // The form the item asks of: the first line of its section ("様式Ｆ－１－２").
    std::string form = item.section;
    form = form.substr(0, form.find('\n'));
    return "のチェックシート項目" + std::to_string(n) + "（" + form + "）：" + question +
           (answered ? "（答えは「" + oneLine(item.no) + "」）" : std::string("（答えがありません）")) + "。確認して下さい！";
}

void SeriesReportScreen::CheckSheetAnswers(const std::string& number) {
    // The check sheet's own answers: each item its sheets print that it would answer "no" to, or
    // leave unanswered, is named before the output, so the check and the sheet in the same report
    // never disagree (an item that does not apply to the land's leasehold is struck, not named).
    const auto answers = PageStatus(number);
    for (const CheckListSheet& sheet : config_.checkSheets)
        for (int n = sheet.first; n <= sheet.last && n <= static_cast<int>(config_.checks.size()); ++n) {
            const int answer = answers[static_cast<std::size_t>(n)];
            if (answer != SO_KEISAN::kPageStatusNo && answer != SO_KEISAN::kPageStatusNone) continue;
            SO_KEISAN::AddCheckMessage(SO_KEISAN::CheckMessages(), number,
                                       CheckSheetAnswerLine(config_.checks[static_cast<std::size_t>(n - 1)], n,
                                                            answer == SO_KEISAN::kPageStatusNo));
        }
}

void SeriesReportScreen::setUpRun(ReportRun& run, bool workbook) {
    for (const auto& p : config_.pages) run.columns.push_back({p.col, p.status});
    run.printMode = PrintMode;
    run.workbook = workbook;
    run.pdfKind = pu_iPdfKbn;
    run.pdfFolder = pu_sPdfFolderPath;
    run.duplex = SSCheck10.checked() ? 1 : 0;
    run.baseWorkbook = BaseExcelPath;
    run.readPassword = ExcelPass;
    run.updateOnly = ExcelUpdateFlag;
    run.rehearseAsPages = [this, workbook](bool asPages) { ExcelFlag = workbook && !asPages; };
    run.marked = [this](int col, int row) { return Marked(col, row); };
    // The two-page check list counts two toward its land's duplex parity even when it prints none.
    run.parityPages = [this](int col, int out) { return col == config_.twoPageColumn ? 2 : out; };
    run.clearMark = [this](int col, int row) { vaSpread1.SetText(col, row, "0"); };
    run.checkLands = [this](const std::vector<std::string>& lands) {
        const SO_KEISAN::PrintRunChecks options({SSCheck7Value() == "1"});
        // Each land's rows of the list, found in one pass over it rather than one a land.
        std::unordered_map<std::string, std::vector<int>> rowsOf;
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r) rowsOf[vaSpread1.GetText(kColNumber, r)].push_back(r);
        auto screenChecks = [this, &rowsOf](const std::string& number) {
            static const std::vector<int> none;
            const auto it = rowsOf.find(number);
            const std::vector<int>& rows = it == rowsOf.end() ? none : it->second;
            CheckSurveySheet(number, rows);
            CheckSheetAnswers(number);
        };
        // The lands' chains in a row, as the check-sheet tab runs them: a land that cannot be checked
        // through is listed with the findings instead of ending the run.
        if (config_.checkLands) {
            config_.checkLands(this, lands, screenChecks);
        } else {
            for (const std::string& number : lands) {
                CheckLand(number);
                screenChecks(number);
            }
        }
        if (onLandsChecked) onLandsChecked();
    };
    run.blankPage = [this](int duplex) { PRN_NULL(duplex, true); };
    run.book = &book_;
    excelNames_.reset();
    run.workbookPathOf = [this](const std::string& number) { return ExcelPathOf(number); };
    run.betweenPages = [this] {
        if (onBetweenForms) onBetweenForms();
    };
    run.printChecked = [this] {
        if (onPrintChecked) onPrintChecked();
    };
    run.pdfTarget = [this](short& kind, std::string& folder) {
        kind = pu_iPdfKbn;
        folder = pu_sPdfFolderPath;
    };
    run.printPage = [this](int col, int row, const std::string& number, int duplex) {
        printingLand_ = number;  // what the check names its pages' blanks under
        const int pages = PrintColumn(col, row, number, duplex);
        printingLand_.clear();
        return pages;
    };
}

bool SeriesReportScreen::PRN_MAIN(bool workbook) {
    if (isRunning()) return false;
    ExcelFlag = workbook;
    SO_KEISAN::StartCheckRun();
    ReportRun run(*this, vaSpread1, kColNumber, Text1, CSMeter1, SO_KEISAN::CheckMessages());
    setUpRun(run, workbook);
    workbookPending_ = false;
    run.workbookDone = [this](const std::string& number) {
        if (workbookPending_) saveLandWorkbook(number);
    };
    // A land's page databases are read once for all its pages (its check has run by then), and the
    // lands' files under locks kept from land to land, given up with the last land (before the run's
    // closing messages); not in a workbook run, which may stop a land for a message.
    std::optional<dao::ReadScope> runFiles;
    run.landStarts = [this, &runFiles](const std::string& number) {
        if (!ExcelFlag && !runFiles) runFiles.emplace();
        BeginLandReads(number);
    };
    run.landEnds = [this] { EndLandReads(); };
    run.landsDone = [this, &runFiles] {
        EndLandReads();
        runFiles.reset();
    };
    bool ok = false;
    try {
        const RunUnderWay underWay(*this, run, true);
        ok = run.run();
    } catch (...) {
        EndLandReads();
        ExcelFlag = false;
        throw;
    }
    EndLandReads();
    book_.reset();
    sheet_ = MduOutput::Worksheet{};
    ExcelFlag = false;
    return ok;
}

void SeriesReportScreen::saveLandWorkbook(const std::string& number) {
    workbookPending_ = false;
    // One that cannot be saved is named at the end of the run.
    if (!MduOutput::SaveWorkbookAs(book_, ExcelPathOf(number), ExcelSavePass)) {
        const std::string why = MduOutput::WorkbookError();
        forms::MsgBox("更新後のファイルを閉じて、再実行を行ってください。" + (why.empty() ? std::string() : "\n" + why),
                      forms::vbExclamation);
        if (run_) run_->workbookNotSaved(number);
    }
}

void SeriesReportScreen::BeginLandReads(const std::string& number) {
    reads_.clear();
    readsGrids_.clear();
    readsSet01_.clear();
    readsLand_ = number;
    readsOn_ = true;
    // Every file the land's pages read (the registry, the settings, the case master, the page
    // databases) under one lock each for the land instead of one a statement; inside a run the
    // run's scope holds them, renewed here once held long enough for another program's save to wait
    // no longer. A workbook's save may stop the land for a message: no lock is held across it.
    readScope_.reset();
    if (ExcelFlag) return;
    dao::ReadScope::renew(kRunHeldReadMs);
    readScope_ = std::make_unique<dao::ReadScope>();
}

void SeriesReportScreen::EndLandReads() {
    readsOn_ = false;
    reads_.clear();
    readsGrids_.clear();
    readsSet01_.clear();
    readScope_.reset();
}

bool SeriesReportScreen::openPage(const std::string& templateName, const std::string& sheetName, int duplex) {
    if (ExcelFlag) {
        if (!book_ || !MduOutput::GetWorksheet(book_, sheet_, sheetName)) {
            forms::MsgBox(sheetName + "が開けませんでした。", forms::vbExclamation);
            return false;
        }
        return true;
    }
    // The paper settings (size, scale, duplex) are read by the template's opening, for every page.
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page_, MduPrint_V7::TemplatePath(templateName + ".crf"), PrintMode, bx, by, duplex, 0,
                                  true, true, "", 0, 0);
    MduPrint_V7::SetDefaultPageFont(page_);
    MduPrint_V7::SetPrintKey(page_, printingLand_);
    // The check names what the page would print blank by its form, every item the page shows.
    MduPrint_V7::SetPrintForm(page_, templateName.rfind("Qv_", 0) == 0 ? templateName.substr(3) : templateName);
    return true;
}

int SeriesReportScreen::endPage(const std::string& number) {
    if (ExcelFlag) {
        // Within a run the land's workbook is written once, after its last page (each save of an
        // .xls with its password goes through the spreadsheet engine); a page printed on its own
        // saves at once.
        if (run_ && savesWithLastPage_) workbookPending_ = true;
        else saveLandWorkbook(number);
        return 0;
    }
    if (onPageFilled && (!MduPrint_V7::Rehearsing() || MduPrint_V7::RehearsingForPreview())) onPageFilled(*page_);
    MduPrint_V7::DrawLayer(page_, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page_, PrintMode);
    return 1;
}

int SeriesReportScreen::PRN_NULL(int duplex, bool) {
    MduPrint_V7::Page page;
    long bx = 500, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙.crf"), PrintMode, bx, by, duplex, 0, true, true, "",
                                  0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, PrintMode);
    return 1;
}

void SeriesReportScreen::put(const std::string& item, const dao::Variant& value) {
    MduOutput::PutOutputValue(ExcelFlag ? nullptr : &page_, ExcelFlag ? &sheet_ : nullptr, ExcelFlag ? -1 : PrintMode,
                              item, value);
}

void SeriesReportScreen::putCheck(const std::string& item, bool on) {
    // On the page a tick is drawn only for "on"; the workbook's check box is set either way.
    if (!ExcelFlag && !on) return;
    MduOutput::PutOutputCheck(ExcelFlag ? nullptr : &page_, ExcelFlag ? &sheet_ : nullptr, ExcelFlag ? -1 : PrintMode,
                              item, on ? -1 : 0);
}

void SeriesReportScreen::putFigure(const std::string& item, const reportText::Figure& figure, const char* pattern) {
    put(item, reportText::figureText(figure, pattern));
    noteFigure(item, figure.entered);
}

void SeriesReportScreen::putFigure(const std::string& item, const store::PageValues& pv, std::string_view page, double value,
                                   const char* pattern, double group) {
    putFigure(item, reportText::figureOf(pv, page, group, value), pattern);
}

void SeriesReportScreen::noteFigure(const std::string& item, bool entered) {
    if (!ExcelFlag && page_) page_->noteFigure(item, entered);
}

void SeriesReportScreen::leaveBlank(std::initializer_list<std::string> items) {
    if (ExcelFlag || !page_) return;
    for (const auto& item : items) page_->leaveBlank(item);
}

void SeriesReportScreen::nameBlank(const std::string& what) {
    if (!ExcelFlag && page_) page_->noteValue(what, "", false);
}

void SeriesReportScreen::nameUnchosen(const std::string& what, const std::string& markedWord) {
    if (!ExcelFlag && page_) page_->noteValue(what, "", false, {}, "「" + markedWord + "」の印");
}

void SeriesReportScreen::visible(const std::string& item, bool on) {
    if (!ExcelFlag) MduPrint_V7::CrObjects(page_, item).Visible(on);
}

MduPrint_V7::CrObject SeriesReportScreen::object(const std::string& item) { return MduPrint_V7::CrObjects(page_, item); }

std::shared_ptr<const store::LoadedPage> SeriesReportScreen::landPage(const std::string& page, const std::string& number,
                                                                     bool withGrids) {
    // `known`: the land's page read before without its grids, to which only the grids are added.
    auto readFile = [&](const store::LoadedPage* known = nullptr) -> std::shared_ptr<const store::LoadedPage> {
        const std::string path = SOU_SOUZO::PageDatabasePath(page);
        core::openFile().CurrentMdbPath = path;
        if (!QvGlobal::FileExists(path)) return nullptr;
        dao::Database db;
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return nullptr;
        std::shared_ptr<store::LoadedPage> lp;
        try {
            if (known) {
                lp = std::make_shared<store::LoadedPage>(*known);
                store::loadPageGrids(db, number, *lp);
            } else {
                lp = std::make_shared<store::LoadedPage>(store::loadPage(db, number, withGrids));
            }
        } catch (const std::exception&) {
            lp.reset();
        }
        KELMAR::CloseDatabase(db);
        // A row nobody entered anything on prints as the page never opened.
        if (!lp || !SO_KEISAN::RowCounts(page, *lp)) return nullptr;
        return lp;
    };
    if (!readsOn_ || readsLand_ != number) return readFile();
    auto it = reads_.find(page);
    // A page read without its grids gets them for a reader that needs them; its values are not read again.
    if (it != reads_.end() && withGrids && !readsGrids_[page]) {
        it->second = it->second ? readFile(it->second.get()) : readFile();
        readsGrids_[page] = true;
        return it->second;
    }
    if (it == reads_.end()) {
        it = reads_.emplace(page, readFile()).first;
        readsGrids_[page] = withGrids;
    }
    return it->second;
}

double SeriesReportScreen::landNumber(const std::string& page, const std::string& number, double value, double group) {
    // While the land's pages are read once for all of them, the figure comes from its page (read now
    // when no page before needed it); a figure without the page's head row is looked up on its own.
    if (readsOn_ && readsLand_ == number)
        if (const auto loaded = landPage(page, number, false)) return loaded->values.number({group, value});
    return ReadPageFigure(page, number, value, group);
}

double SeriesReportScreen::landSet01(int n) {
    if (!readsOn_) return KELMAR::GetSet01Value(n);
    auto it = readsSet01_.find(n);
    if (it == readsSet01_.end()) it = readsSet01_.emplace(n, KELMAR::GetSet01Value(n)).first;
    return it->second;
}

// ---------------------------------------------------------------------------------------------
// The cover readers

void SeriesReportScreen::putRegistryCover(const RegistryLand& reg, const std::string& number) {
    auto str = [&](int v) { return reg.text(v); };
    auto dates = [&](const char* prefix, int eraNo, int y, int m, int d) { putRegistryDate(reg, prefix, eraNo, y, m, d); };
    if (!blank(str(9))) put("発行番号1", str(9));
    if (!blank(str(5))) put("発行番号2", str(5));
    if (!blank(KELMAR::ReadLotText6(number))) dates("発行", 6, 5, 6, 7);
    dates("実地", 7, 9, 10, 11);
    dates("鑑定", 4, 2, 3, 4);
    putRegistryConflict(reg);
    put("実地調査を行った不動産鑑定士", str(14));
    put("立会人の氏名及び職業", str(11));
    put("実地調査を行った範囲", str(12));
    put("実地調査の一部を実施", str(13));
    if (SOU_SOUZO::SurveyCoveredWholeLand(str(12))) leaveBlank({"実地調査の一部を実施"});  // no part left out
    if (!ExcelFlag) {
        auto item = object("標準地番号");
        item.Alignment(core::fileSettings().Set01Options[56] == 1 ? 0 : 2);
        if (QvGlobal::SjisByteLength(number) > 14) {
            item.Alignment(0);
            item.ZenFontWidth(300);
            item.HanFontWidth(150);
        }
    }
    put("標準地番号", number);
    put("所在地番", MduMap::AddMissingAddressPart(str(10), str(1), ""));
    put("住居表示", SOU_SOUZO::ResidenceInBrackets(str(2)));
    put("地積", PRINT_V7::FormatNumber(reg.number(1), std::string_view(SSCheck3.checked() ? "#,##0.00" : "#,###.##")));
}

void SeriesReportScreen::putRegistryDate(const RegistryLand& reg, const char* prefix, int eraNo, int year, int month,
                                         int day) {
    const std::string p = prefix;
    put(p + "和暦", reg.text(eraNo));
    put(p + "年", KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(reg.number(year)).value_or(0), "##"));
    put(p + "月", PRINT_V7::FormatNumber(reg.number(month), std::string_view("##")));
    put(p + "日", PRINT_V7::FormatNumber(reg.number(day), std::string_view("##")));
}

void SeriesReportScreen::putRegistryConflict(const RegistryLand& reg) {
    if (!reg.found && !config_.conflictForUnlisted) return;
    put("利害関係の有無", reg.conflict == 1 ? "有" : "無");
    if (reg.conflict == 1) put("利害内容", reg.text(8));
    else leaveBlank({"利害内容"});
}

void SeriesReportScreen::putCaseNumber(const std::string& k, const std::string& name, double number,
                                       const std::string& cardName, const std::string& cardNumber) {
    const std::string option = SSCheck7Value();
    std::string label;
    double shown = 0;
    // By the cards' own numbers a case gone from its master has none left to print: its column prints
    // blank, as the other columns whose cards have none (the check names it, and the gone case).
    if (option == "1") {
        label = cardName;
        shown = QvGlobal::LeadingNumber(cardNumber);
    } else if (option != "2") {
        label = name;
        shown = number;
    }
    if (ExcelFlag && shown != 0) label += " - " + PRINT_V7::FormatNumber(shown, std::string_view("####"));
    if (option == "2") leaveBlank({"事例番号" + k, "番号" + k});  // 空欄: the numbers are left to the user
    put("事例番号" + k, label);
    put("番号" + k, PRINT_V7::FormatNumber(shown, std::string_view("####")));
}

void SeriesReportScreen::putFromCard(bool gone, const std::string& item, const dao::Variant& value) {
    if (!gone) put(item, value);
}

void SeriesReportScreen::putTransactionDate(const std::string& n, bool byDay, bool eraLetter, const std::string& cardEra,
                                            double cardYear, double cardMonth, double cardDay, const std::string& pageEra,
                                            double pageYear, double pageMonth, bool gone) {
    if (!eraLetter) leaveBlank({"取引和暦" + n});  // the era's letter prints only where the settings ask
    if (gone) return;
    double month = pageMonth;
    // A card without a date leaves the page's own year and month, which the page took from the card
    // when it adopted it.
    const std::string date = byDay ? Sou_jirei::WarekiToSeirekiText(cardEra, cardYear, cardMonth, cardDay) : std::string();
    if (!date.empty()) {
        if (eraLetter) put("取引和暦" + n, KELMAR::FormatEraDate(date, "g", 0));
        put("取引年" + n, KELMAR::FormatEraDate(date, "e", -1));
        month = QvGlobal::LeadingNumber(date.substr(date.find('/') + 1));
    } else {
        if (eraLetter && !blank(pageEra)) put("取引和暦" + n, core::ClsDate().GetEraMark(pageEra));
        put("取引年" + n, KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(pageYear).value_or(0), "##"));
    }
    // An empty date's month prints empty: "##" gives nothing for 0.
    put("取引月" + n, PRINT_V7::FormatNumber(month, std::string_view("##")));
}

void SeriesReportScreen::GET_SO_02(const std::string& templateName, const std::string& number) {
    const std::string path = SOU_SOUZO::RegistryPath();
    if (config_.readersNameTheirFile) core::openFile().CurrentMdbPath = path;
    if (!QvGlobal::FileExists(path)) return;
    const bool cover = templateName == CoverTemplate();
    const bool leaseCover = *LeaseholdCoverTemplate() != 0 && templateName == LeaseholdCoverTemplate();
    if (!cover && !leaseCover) return;
    const auto reg = ReadRegistryLand(number);
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    auto figures = [&](const std::vector<RegistryFigure>& list) {
        for (const auto& f : list) {
            // A page never made prints its figure blank as a land without its row does, in its place
            // among the others (the check names them in the order they are written).
            if (!QvGlobal::FileExists(SOU_SOUZO::PageDatabasePath(f.page))) {
                put(f.item, std::string());
                continue;
            }
            // A figure the user typed on its page prints as typed, 0 among them, and is no blank.
            const auto row = landPage(f.page, number, false);
            const reportText::Figure figure = row ? reportText::figureOf(row->values, f.page, 1, f.value) : reportText::Figure{};
            if (f.ratio) {
                // Values without their page's head row (another writer's) read by how they look.
                store::PageValues alone;
                if (!row)
                    if (const auto v = ReadStoredPageFigure(f.page, number, f.value)) alone.numbers[{1, f.value}] = *v;
                put(f.item, reportText::leaseholdRatioText(row ? row->values : alone, f.page, f.value));
                noteFigure(f.item, figure.entered);
                continue;
            }
            if (f.pattern) {
                putFigure(f.item, {landNumber(f.page, number, f.value), figure.entered}, f.pattern);
                continue;
            }
            put(f.item, SOU_SOUZO::FormatOneDecimal(landNumber(f.page, number, f.value)));
        }
    };
    if (cover) {
        putRegistryCover(reg, number);
        figures(config_.coverFigures);
        return;
    }
    auto str = [&](int v) { return reg.text(v); };
    auto dbl = [&](int v) { return reg.number(v); };
    auto eraYear = [&](int v) { return KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(dbl(v)).value_or(0), "##"); };
    auto dates = [&](const char* prefix, int eraNo, int y, int m, int d) { putRegistryDate(reg, prefix, eraNo, y, m, d); };
    auto compositeDate = [&](int eraNo, int y, int m, int d) {
        if (blank(str(eraNo)) && dbl(y) == 0 && dbl(m) == 0 && dbl(d) == 0) return std::string();  // no date entered
        return str(eraNo) + (config_.compositeEraYear ? eraYear(y) : plain(dbl(y))) + "年" + plain(dbl(m)) + "月" +
               plain(dbl(d)) + "日";
    };
    dates("実地", 7, 9, 10, 11);
    if (excelKind2()) put("実地調査日", compositeDate(7, 9, 10, 11));
    dates("鑑定", 4, 2, 3, 4);
    if (excelKind2()) put("鑑定評価日", compositeDate(4, 2, 3, 4));
    putRegistryConflict(reg);
    put("実地調査を行った不動産鑑定士", str(14));
    put("立会人の氏名及び職業", str(11));
    put("実地調査を行った範囲", str(12));
    put("実地調査の一部を実施", str(13));
    if (SOU_SOUZO::SurveyCoveredWholeLand(str(12))) leaveBlank({"実地調査の一部を実施"});  // no part left out
    put("標準地番号", number);
    put("所在地番", MduMap::AddMissingAddressPart(str(10), str(1), ""));
    const std::string area = PRINT_V7::FormatNumber(dbl(1), std::string_view(SSCheck3.checked() ? "#,##0.00" : "#,###.##"));
    put("地積", ExcelFlag ? area : area + "㎡");
    if (area.empty()) nameBlank("地積");  // the unit alone says no area
    if (!reg.found) return;
    if (reg.leasehold == 1) {
        visible("Line鑑定評価", false);
        visible("Line調査報告", true);
        put("鑑定区分", "鑑定評価");
        figures(config_.appraisedFigures);
        leaveBlank({"借地権価格", "借地権割合-調査報告"});  // the surveyed block, struck
    } else if (reg.leasehold == 2) {
        visible("Line鑑定評価", true);
        visible("Line調査報告", false);
        put("鑑定区分", "調査報告");
        figures(config_.surveyedFigures);
        leaveBlank({"標準価格", "鑑定評価額", "借地権割合-鑑定評価"});  // the appraised block, struck
    }
}

void SeriesReportScreen::GET_SO_01(const std::string& templateName, const std::string& number) {
    (void)number;
    const std::string path = SOU_SOUZO::TitlePagePath();
    if (config_.readersNameTheirFile) core::openFile().CurrentMdbPath = path;
    if (!QvGlobal::FileExists(path)) return;
    const bool cover = templateName == CoverTemplate();
    const bool leaseCover = *LeaseholdCoverTemplate() != 0 && templateName == LeaseholdCoverTemplate();
    if (!cover && !leaseCover) return;
    KELMAR::OpenDatabase(db_[1], path);
    if (!db_[1].isOpen()) return;
    struct Close {
        SeriesReportScreen& f;
        ~Close() { f.closeSlots(); }
    } close{*this};
    rs_[1] = db_[1].openTable("主テーブル", "IDX1");
    rs_[2] = db_[1].openTable("実数テーブル", "IDX1");
    rs_[1].Seek("=", {1});
    if (rs_[1].NoMatch()) return;
    auto text = [&](const char* field) { return KELMAR::NullToText(rs_[1][field].value()).toText(); };
    if (!ExcelFlag) MduPrint_V7::SetDefaultPageFont(page_);
    const std::string era = text("価格和暦");
    const std::string year = KELMAR::FormatEraYear(text::wholeNumber<std::int32_t>(GET_DATA_DBL(2, "", 1, 0)).value_or(0), "##");
    if (cover) {
        const std::string dept2 = trim(text("担当部署2"));
        put("担当部署", dept2.empty() ? text("担当部署1") : trim(text("担当部署1")) + " " + dept2);
        put("不動産鑑定業者の所在地", text("所在地1") + text("所在地2"));
        if (!ExcelFlag && core::fileSettings().Set01Options[76] == 1)
            put("不動産鑑定業者名", text("名称1") + "\r\n" + text("名称2"));
        else
            put("不動産鑑定業者名", text("名称1") + text("名称2"));
        put("ＴＥＬ番号", core::toNarrow(trim(text("電話番号"))));
        put("ＦＡＸ番号", core::toNarrow(trim(text("ＦＡＸ"))));
        const double assistant = KELMAR::NullToZero(rs_[1]["不動産鑑定士"].value()).toDouble();
        put("不動産鑑定士資格", assistant == 2 ? "不動産鑑定士（補）" : "不動産鑑定士");
        if (SSCheck11.checked()) {
            put("不動産鑑定士名", text("評価員名"));  // named blank where 表題入力 has none
        } else {
            // The screen prints no name: said, so that a cover never goes out without one unknowingly.
            leaveBlank({"不動産鑑定士名"});
            if (!ExcelFlag && page_)
                page_->noteSaid("不動産鑑定士名は、印刷条件「" + SSCheck11.caption() +
                                "」にチェックがないため印刷されません（空欄で印刷されます）");
        }
        if (!ExcelFlag) MduPrint_V7::SetPageFont(page_, 350, 350);
        put("価格和暦", era);
        put("価格年", year);
        put("価格月", 1.0);
        put("価格日", 1.0);
    } else {
        put("価格和暦", era);
        put("価格年", year);
        put("価格月", 1.0);
        put("価格日", 1.0);
        if (excelKind2()) put("価格時点", era + year + "年" + "1月" + "1日");
    }
}

}  // namespace print
