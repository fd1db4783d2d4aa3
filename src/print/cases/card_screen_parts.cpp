#include "print/cases/card_screen_parts.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>

#include "caselist/adopted_slots.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "output/print_engine.h"
#include "output/print_v7_text.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/report/page.h"
#include "platform/shell/files.h"
#include "print/checks/page_checks.h"

namespace print {

using namespace card_cols;

namespace {

constexpr forms::Color kCardPartsGrey = forms::rgb(224, 224, 224);

std::string cardPartsWhole(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
}

std::string cardPartsSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

bool cardMarked(const forms::Grid& g, int col, int row) { return g.GetText(col, row) == "1"; }

// The marked cells of columns first … last, with the progress line set up; none beeps and asks for a
// mark.
int cardMarksToPrint(const CardControls& c, const CardTable& t, const forms::Grid& g, int first, int last) {
    c.Text1.setCaption("ただ今、印刷準備中・・・");
    c.CSMeter1.setValue(0);
    int total = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int col = first; col <= last; ++col)
            if (cardMarked(g, col, r)) ++total;
    if (total == 0) {
        forms::Beep();
        c.Text1.setCaption("");
        forms::MsgBox("印刷したい様式に印をつけて下さい。", t.noMarkIcon);
    }
    return total;
}

bool cardRefuseOpenFile(const std::string& path) {
    forms::MsgBox(path + "が開いています！閉じて再度実行してください。", forms::vbInformation);
    return false;
}

// A run that failed: the job it opened is given up, the reason said.
bool cardRunFailed(const CardControls& c, int printMode, const std::exception& e) {
    if (MduPrint_V7::ReportControlLoaded()) {
        try {
            MduPrint_V7::EndPrintJob(printMode, 1, 1);
        } catch (const std::exception&) {
        }
    }
    c.Text1.setCaption("");
    forms::MsgBox("印刷できませんでした。\n" + std::string(e.what()), forms::vbExclamation);
    return false;
}

void cardRunFinished(const CardControls& c) {
    c.Text1.setCaption("");
    c.Text1.setCaption("印刷終了しました！");
    c.CSMeter1.setValue(c.CSMeter1.max());  // finished: the meter is full, also where a column printed nothing
}

void cardShowFindings(const CardControls& c) {
    auto& list = SO_KEISAN::CheckMessages();
    if (!list.ShowFindings(c.form.name()) && list.isLoaded()) list.Unload();
}

}  // namespace

const CardKind* CardKindOf(const CardTable& t, const std::string& caption) {
    for (const auto& k : t.kinds)
        if (caption == k.kind) return &k;
    return nullptr;
}

void LoadCardOptions(const CardControls& c, const CardTable& t) {
    const std::string q = KELMAR::ReadKelmarIni(t.section, "imNumber2(0)");
    c.quality.setValue(q.empty() ? 2.0 : std::clamp(QvGlobal::LeadingNumber(q), 0.0, 4.0));
    c.SSCheck10.setChecked(QvGlobal::LeadingNumber(KELMAR::ReadKelmarIni(t.section, "SSCheck10")) != 0);
    c.binding.setVisible(c.SSCheck10.checked());
    c.Option1[KELMAR::ReadKelmarIni(t.section, "Option1") == "1" ? 1 : 0].setValue(true);
}

void SaveCardOptions(const CardControls& c, const CardTable& t) {
    KELMAR::WriteKelmarIni(t.section, "imNumber2(0)", cardPartsWhole(c.quality.value()));
    KELMAR::WriteKelmarIni(t.section, "SSCheck10", c.SSCheck10.checked() ? "-1" : "0");
    KELMAR::WriteKelmarIni(t.section, "Option1", c.Option1[1].value() ? "1" : "0");
}

bool CardRowHasMark(const CardControls& c, const CardTable& t, int row) {
    for (int col = kColFirstCard; col <= t.lastColumn; ++col)
        if (cardMarked(c.vaSpread1, col, row)) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// The case grid

void SetCaseHeads(forms::Grid& h, const CardKind* kind) {
    const bool cards = kind && kind->cards;
    const char* heads[] = {"管理", "番号", cards ? "宅地" : "事例", cards ? "番" : "番号", cards ? "号" : "番号2", "土地区分"};
    for (int c = 3; c <= 8; ++c) h.SetText(c, 0, heads[c - 3]);
    h.setColHiddenAt(6, false);
    h.setColHiddenAt(7, !cards);
    h.setColHiddenAt(8, false);
    if (kind) h.SetText(kCaseFirstMark, 0, kind->head);
    h.SetText(kCaseLast, 0, "");
    h.setColHiddenAt(kCaseLast, true);
}

void LoadAdoptedCases(const CardControls& c, const CardTable& t, const std::string& kind) {
    auto& h = c.vaSpread2;
    h.setMaxRows(0);
    std::vector<std::string> names;
    std::vector<double> numbers;
    // The adopted cases and the lands adopting each, every page read once.
    std::map<std::pair<std::string, double>, std::string> lands;
    const int count = Sou_jirei::GetAdoptedJireiWithLands(kind, names, numbers, lands);
    if (count <= 0) {
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        return;
    }
    const CardKind* k = CardKindOf(t, kind);
    if (!k) {
        forms::MsgBox("事例の種類を選択してください！", forms::vbInformation);
        return;
    }
    const std::string path = caselist::adoptionFolder() + k->master;
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("事例マスタのデータが存在しません！\n", forms::vbInformation);
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    struct Row {
        std::string name;
        double number;
        std::vector<std::string> values;  // columns 3 on
    };
    std::vector<Row> found;
    try {
        // One query for the kind's master; the adopted keys pick their rows from it.
        std::map<std::pair<std::string, double>, Row> byKey;
        auto rs = db.openRecordset(std::string("SELECT 管理名, 管理番号, 事例名, 事例番号, ") + (k->cards ? "事例番号２, " : "") +
                                   "土地区分 FROM 主テーブル");
        for (; !rs.Eof(); rs.MoveNext()) {
            Row r;
            r.name = KELMAR::NullToText(rs["管理名"].value()).toText();
            r.number = KELMAR::NullToZero(rs["管理番号"].value()).toDouble();
            const int cls = static_cast<int>(KELMAR::NullToZero(rs["土地区分"].value()).toDouble());
            r.values = {r.name,
                        cardPartsWhole(r.number),
                        KELMAR::NullToText(rs["事例名"].value()).toText(),
                        KELMAR::NullToText(rs["事例番号"].value()).toText(),
                        k->cards ? KELMAR::NullToText(rs["事例番号２"].value()).toText() : std::string(),
                        k->cards ? (cls == 2 ? "基準地" : "公示地") : (cls == 2 ? "借地権等" : "更地等"),
                        std::string()};
            byKey.emplace(std::make_pair(r.name, r.number), r);
        }
        for (int i = 0; i < count; ++i) {
            const auto it = byKey.find({names[static_cast<std::size_t>(i)], numbers[static_cast<std::size_t>(i)]});
            if (it != byKey.end()) found.push_back(it->second);
        }
    } catch (const std::exception&) {
    }
    KELMAR::CloseDatabase(db);
    std::stable_sort(found.begin(), found.end(), [](const Row& a, const Row& b) {
        return a.name != b.name ? a.name < b.name : a.number < b.number;
    });
    h.setMaxRows(static_cast<int>(found.size()));
    for (int y = 1; y <= static_cast<int>(found.size()); ++y) {
        Row& r = found[static_cast<std::size_t>(y - 1)];
        const auto named = lands.find({r.name, r.number});
        r.values.push_back(named == lands.end() ? std::string() : named->second);
        h.setCellProp(1, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        h.setCellProp(1, y, forms::CellProp::ButtonText, std::string("On"));
        h.setCellProp(2, y, forms::CellProp::CellType, long(forms::CellTypeButton));
        h.setCellProp(2, y, forms::CellProp::ButtonText, std::string("Off"));
        for (std::size_t i = 0; i < r.values.size(); ++i) h.SetText(kCaseName + static_cast<int>(i), y, r.values[i]);
        for (int col = kCaseName; col <= kCaseLands; ++col) h.setCellProp(col, y, forms::CellProp::Lock, 1L);
        for (int col = kCaseFirstMark; col <= t.caseLastMark; ++col) {
            h.setCellProp(col, y, forms::CellProp::CellType, long(forms::CellTypeCheckBox));
            h.setCellProp(col, y, forms::CellProp::CheckCenter, 1L);
            h.SetText(col, y, "0");
        }
    }
    h.setActiveCell(2, 1);
}

// ---------------------------------------------------------------------------------------------
// The runs

void PrintBlankCardPage(int printMode, int duplex) {
    MduPrint_V7::Page page;
    long bx = 500, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙横.crf"), printMode, bx, by, duplex, 0, true, true,
                                  "", 0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, printMode);
}

bool RunCardPrint(const CardControls& c, const CardTable& t, int tab, const CardRun& run) {
    if (c.form.isRunning()) return false;
    const int printMode = run.printMode;
    const int duplex = c.SSCheck10.checked() ? 1 : 0;
    const int binding = c.Option1[1].value() ? 1 : 0;
    auto& pdfPath = MduPrint_V7::printGlobals().PdfOutputPath;
    if (tab == 1) {
        if (c.Combo1.text().empty()) {
            forms::MsgBox("事例種類を選択して下さい！", forms::vbExclamation);
            return false;
        }
        if (printMode == 2 && !mdlFileOperaiotn::DeleteFileIfExists(pdfPath)) return cardRefuseOpenFile(pdfPath);
        return RunCaseCardPrint(c, t, run);
    }
    auto& g = c.vaSpread1;
    const int rows = g.MaxRows();
    const std::string folder = cardPartsSlash(run.pdfFolder);
    // The land's number names its file; the name stays inside the chosen folder whatever it holds.
    shell::DistinctFileNames pdfNames(folder, "の事例.pdf");
    auto pdfOf = [&](const std::string& land) { return pdfNames.pathFor(land); };
    if (printMode == 2 && run.pdfKbn == 1) {
        pdfPath = folder + "事例.pdf";
        if (!mdlFileOperaiotn::DeleteFileIfExists(pdfPath)) return cardRefuseOpenFile(pdfPath);
    }
    if (printMode == 2 && run.pdfKbn == 0)
        for (int r = 1; r <= rows; ++r) {
            if (!CardRowHasMark(c, t, r)) continue;
            const std::string path = pdfOf(g.GetText(kColNumber, r));
            if (!mdlFileOperaiotn::DeleteFileIfExists(path)) return cardRefuseOpenFile(path);
        }
    const int total = cardMarksToPrint(c, t, g, kColFirstCard, t.lastColumn);
    if (total == 0) return false;
    forms::Form::RunGuard guard(c.form);
    c.CSMeter1.setRange(0, total);
    SO_KEISAN::StartCheckRun();
    if (t.restartsPageCount) PRINT_V7::MarkPrintRunStart();
    const bool perLand = printMode == 2 && run.pdfKbn == 0;
    int printed = 0, previousPages = 0;
    std::string landsWithFiles;
    try {
        for (int r = 1; r <= rows; ++r) {
            if (!CardRowHasMark(c, t, r)) continue;
            const std::string land = g.GetText(kColNumber, r);
            // Each land starts on the front of a sheet: a blank page after a land of an odd number of
            // pages (pages, not marks: a leasehold case prints two sheets, a missing case none).
            if (duplex == 1 && printed < total && previousPages % 2 == 1 &&
                (printMode == 1 || (printMode == 2 && run.pdfKbn == 1)))
                run.blank(duplex);
            if (perLand) pdfPath = pdfOf(land);
            MduPrint_V7::printGlobals().PrintPageCount = 0;
            int pages = 0;
            for (int col = kColFirstCard; col <= t.lastColumn; ++col) {
                if (cardMarked(g, col, r)) {
                    // Columns that print no card keep their marks.
                    if (const auto status = run.landStatus(col, r)) {
                        c.Text1.setCaption("ただ今、「" + land + *status + "」印刷中・・・");
                        pages += run.printLand(col, r, land, duplex, binding);
                        if (printMode == 0) g.SetText(col, r, "0");
                        c.CSMeter1.setValue(++printed);
                        if (run.between) run.between();
                    }
                }
                forms::DoEvents();
            }
            if (printMode == 0 && duplex == 1 && pages % 2 == 1) {
                MduPrint_V7::EndPrintJob(0, 1, 0);
            } else if (perLand && pages > 0) {
                MduPrint_V7::EndPrintJob(2, 1, 1);
                landsWithFiles += landsWithFiles.empty() ? land : "," + land;
            }
            previousPages = pages;
        }
        cardRunFinished(c);
        // A run whose slots held no case opened no page: no job to end, no empty file to offer.
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(printMode, 1, perLand ? 1 : 0);
    } catch (const std::exception& e) {
        return cardRunFailed(c, printMode, e);
    }
    if (perLand && !landsWithFiles.empty() &&
        forms::MsgBox("PDFの作成が完了しました。\n\n" + run.pdfFolder + "を開きますか？",
                      forms::vbOKCancel | forms::vbInformation) == forms::vbOK)
        mdlFileOperaiotn::ExploreFolder(&c.form, run.pdfFolder);
    cardShowFindings(c);
    return true;
}

bool RunCaseCardPrint(const CardControls& c, const CardTable& t, const CardRun& run) {
    const std::string kind = c.Combo1.text();
    if (kind.empty()) return false;
    const CardKind* k = CardKindOf(t, kind);
    auto& h = c.vaSpread2;
    const int total = cardMarksToPrint(c, t, h, kCaseFirstMark, h.MaxCols());
    if (total == 0) return false;
    forms::Form::RunGuard guard(c.form);
    c.CSMeter1.setRange(0, total);
    SO_KEISAN::StartCheckRun();
    if (t.restartsPageCount) PRINT_V7::MarkPrintRunStart();
    int printed = 0;
    try {
        for (int r = 1; r <= h.MaxRows(); ++r) {
            const std::string name = h.GetText(kCaseName, r);
            const double number = QvGlobal::LeadingNumber(h.GetText(kCaseNumber, r));
            const std::string lands = h.GetText(kCaseLands, r);
            for (int col = kCaseFirstMark; col <= h.MaxCols(); ++col) {
                // Only the first mark column prints: the hidden one after it never takes a mark.
                if (col == kCaseFirstMark && k && cardMarked(h, col, r)) {
                    c.Text1.setCaption("ただ今、「" + name + "－" + h.GetText(kCaseNumber, r) + run.caseStatus(*k) +
                                       "」印刷中・・・");
                    run.printCase(*k, r, name, number, lands);
                    if (run.printMode == 0) h.SetText(col, r, "0");
                    c.CSMeter1.setValue(++printed);
                    if (run.between) run.between();
                }
                forms::DoEvents();
            }
        }
        cardRunFinished(c);
        if (MduPrint_V7::ReportControlLoaded()) MduPrint_V7::EndPrintJob(run.printMode, 1, 0);
    } catch (const std::exception& e) {
        return cardRunFailed(c, run.printMode, e);
    }
    cardShowFindings(c);
    return true;
}

}  // namespace print
