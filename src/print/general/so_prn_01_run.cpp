// The print run of the general report: marked forms of marked lands to the preview, PDF files, the
// printer or workbooks, with the pre-print check of each land first.
#include <exception>
#include <optional>
#include "platform/xlsx/xlsx.h"

#include "core/base/context.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/shell_open.h"
#include "output/frm_msg_list.h"
#include "output/print_settings.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "print/checks/page_checks.h"
#include "print/general/SO_PRN_01.h"
#include "platform/report/page.h"

namespace {

struct RunColumn {
    int col;
    const char* status;
};
const RunColumn kRunColumns[] = {{7, " 【Ｓ-１-１】 "},  {8, " 【Ｓ-１-２】 "}, {9, " 【Ｓ-２-１】 "},  {10, " 【Ｓ-２-２】 "},
                                 {11, " 【Ｓ-２-３】 "}, {12, " 【Ｓ-２-４】 "}, {13, " 【Ｓ-３】 "},     {14, " 【Ｓ-４-１】 "},
                                 {15, " 【Ｓ-４-２】 "}, {16, " 【Ｓ-４-３】 "}, {17, " 【Ｓ-４-４】 "}, {18, " 【Ｓ-４-５】 "},
                                 {19, " 【Ｓ-５】 "}};

std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

}  // namespace

std::string SO_PRN_01::ExcelPathOf(const std::string& standardLandNumber) {
    if (!excelNames_) excelNames_.emplace(NewExcelPath, ".xlsx");
    return excelNames_->pathFor(standardLandNumber);
}

bool SO_PRN_01::rowHasMark(int row) const {
    for (int c = kColFirstForm; c <= kColLastForm; ++c)
        if (Marked(c, row)) return true;
    return false;
}

// The paper settings (size, scale, duplex) are read by the template's opening, for every page.
bool SO_PRN_01::openPage(const std::string& templateName, const std::string& sheetName, int duplex) {
    if (ExcelFlag) {
        if (!book_ || !MduOutput::GetWorksheet(book_, sheet_, sheetName)) {
            forms::MsgBox(sheetName + "が開けませんでした。", forms::vbExclamation);
            return false;
        }
        return true;
    }
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page_, MduPrint_V7::TemplatePath(templateName + ".crf"), PrintMode, bx, by, duplex, 0,
                                  true, true, "", 0, 0);
    MduPrint_V7::SetDefaultPageFont(page_);
    return true;
}

int SO_PRN_01::endPage(const std::string& number) {
    if (ExcelFlag) {
        const std::string path = ExcelPathOf(number);
        // A workbook that cannot be saved (open elsewhere, or a password that cannot be applied) is
        // never written without it; the reason follows the message.
        if (!MduOutput::SaveWorkbookAs(book_, path, ExcelSavePass)) {
            const std::string why = MduOutput::WorkbookError();
            forms::MsgBox("更新後のファイルを閉じて、再実行を行ってください。" + (why.empty() ? std::string() : "\n" + why),
                          forms::vbExclamation);
        }
        return 0;
    }
    if (onPageFilled) onPageFilled(*page_);
    MduPrint_V7::DrawLayer(page_, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page_, PrintMode);
    return 1;
}

int SO_PRN_01::PRN_S_1_1(const std::string& number, int duplex, bool) {
    if (!openPage("Qv_S-1-1", "S-1-1", duplex)) return 0;
    put("ヘッダ標準地番号", number);
    GET_SO_01("Qv_S-1-1", number);
    GET_SO_02("Qv_S-1-1", number);
    return endPage(number);
}

int SO_PRN_01::PRN_S_2_1(const std::string& number, int duplex, bool) {
    if (!openPage("Qv_S-2-1", "S-2-1", duplex)) return 0;
    put("ヘッダ標準地番号", number);
    GET_SO_03("Qv_S-2-1", number);
    return endPage(number);
}

int SO_PRN_01::PRN_S_4_1(const std::string& number, int duplex, bool) {
    if (!openPage("Qv_S-4-1", "S-4-1", duplex)) return 0;
    put("ヘッダ標準地番号", number);
    GET_SO_01("Qv_S-4-1", number);
    GET_SO_02("Qv_S-4-1", number);
    return endPage(number);
}

void SO_PRN_01::PRN_NULL(int duplex, bool) {
    MduPrint_V7::Page page;
    long bx = 0, by = 0;
    MduPrint_V7::OpenTemplatePage(page, MduPrint_V7::TemplatePath("A4白紙.crf"), PrintMode, bx, by, duplex, 0, true, true, "",
                                  0, 0);
    MduPrint_V7::SetDefaultPageFont(page);
    MduPrint_V7::DrawLayer(page, "レイヤ1", 0, 0, 0);
    MduPrint_V7::EndTemplatePage(page, PrintMode);
}

void SO_PRN_01::closeWorkbook() {
    sheet_ = MduOutput::Worksheet{};
    book_.reset();
}

bool SO_PRN_01::PRN_MAIN(bool excel) {
    if (isRunning()) return false;
    ExcelFlag = excel;
    const int duplex = SSCheck10.checked() ? 1 : 0;
    auto& list = SO_KEISAN::CheckMessages();
    SO_KEISAN::StartCheckRun();
    Text1.setCaption("ただ今、印刷準備中・・・");
    CSMeter1.setValue(0);
    const int rows = vaSpread1.MaxRows();
    int total = 0;
    for (int r = 1; r <= rows; ++r)
        for (int c = kColFirstForm; c <= kColLastForm; ++c)
            if (Marked(c, r)) ++total;
    if (total == 0) {
        forms::Beep();
        Text1.setCaption("");
        forms::MsgBox("印刷したい様式に印をつけて下さい。", forms::vbInformation);
        ExcelFlag = false;
        return false;
    }
    // The user's commands wait until the run is over; the run lets events through between forms.
    RunGuard guard(*this);
    CSMeter1.setRange(0, total);

    const std::string folder = withSlash(pu_sPdfFolderPath);
    shell::DistinctFileNames pdfNames(folder, "の評価書.pdf");
    auto pdfOf = [&](const std::string& number) { return pdfNames.pathFor(number); };
    if (PrintMode == 2 && pu_iPdfKbn == 1) {
        MduPrint_V7::printGlobals().PdfOutputPath = folder + "評価書.pdf";
        if (!mdlFileOperaiotn::DeleteFileIfExists(MduPrint_V7::printGlobals().PdfOutputPath)) {
            forms::MsgBox(MduPrint_V7::printGlobals().PdfOutputPath + "が開いています！閉じて再度実行してください。",
                          forms::vbInformation);
            ExcelFlag = false;
            return false;
        }
    }
    if (PrintMode == 2 && pu_iPdfKbn == 0) {
        for (int r = 1; r <= rows; ++r) {
            if (!rowHasMark(r)) continue;
            const std::string path = pdfOf(vaSpread1.GetText(kColNumber, r));
            if (!mdlFileOperaiotn::DeleteFileIfExists(path)) {
                forms::MsgBox(path + "が開いています！閉じて再度実行してください。", forms::vbInformation);
                ExcelFlag = false;
                return false;
            }
        }
    }
    if (excel) MduOutput::ClearFailedWrites();
    excelNames_.reset();

    int printed = 0;
    int previousPages = 0;
    bool jobOpen = false;
    bool ok = true;
    try {
        // The lands' files under locks kept from land to land; not for a workbook run, which may stop
        // a land for a message.
        std::optional<GeneralRunReads> runReads;
        if (!excel) runReads.emplace();
        for (int r = 1; r <= rows && ok; ++r) {
            const std::string number = vaSpread1.GetText(kColNumber, r);
            const bool marked = rowHasMark(r);
            // Each land's check runs just before its pages (not all lands first): the first page of a
            // long run comes at once, and every page still prints its land's recomputed values.
            if (marked) SO_KEISAN::CheckReportIppan(this, number);
            if (excel && marked) {
                const std::string update = ExcelPathOf(number);
                const std::string source = ExcelUpdateFlag && QvGlobal::FileExists(update) ? update : BaseExcelPath;
                if (!MduOutput::OpenExcelWorkbook(book_, source, ExcelPass)) {
                    forms::MsgBox("更新元のエクセルファイルが開けませんでした。", forms::vbExclamation);
                    Text1.setCaption("");
                    ok = false;
                    break;
                }
            }
            // Each land starts on the front of a sheet: a blank page after a land of odd page count.
            if (!excel && marked && printed < total && previousPages % 2 == 1 &&
                ((PrintMode == 1 && duplex == 1) || (PrintMode == 2 && pu_iPdfKbn == 1 && SSCheck10.checked()))) {
                PRN_NULL(duplex, true);
                jobOpen = true;
            }
            if (PrintMode == 2 && pu_iPdfKbn == 0) MduPrint_V7::printGlobals().PdfOutputPath = pdfOf(number);
            // TemplatePageCounter (the engine's PrintPageCount): every land starts on a front page.
            MduPrint_V7::printGlobals().PrintPageCount = 0;
            int pages = 0;
            const GeneralLandReads reads(number);
            for (const auto& rc : kRunColumns) {
                if (!Marked(rc.col, r)) continue;
                Text1.setCaption("ただ今、「" + number + rc.status + "」印刷中・・・");
                int out = 0;
                if (rc.col == 7) out = PRN_S_1_1(number, duplex, true);
                else if (rc.col == 8) out = PRN_S_1_2(number, duplex, true);
                else if (rc.col == 9) out = PRN_S_2_1(number, duplex, true);
                else if (rc.col == 10) out = PRN_S_2_2(number, duplex, true);
                else if (rc.col == 11) out = PRN_S_2_3(number, duplex, true);
                else if (rc.col == 12) out = PRN_S_2_4(number, duplex, true);
                else if (rc.col == 13) out = PRN_S_3(vaSpread1.GetText(kColKind, r), number, duplex, true);
                else if (rc.col == 14) out = PRN_S_4_1(number, duplex, true);
                else if (rc.col == 15) out = PRN_S_4_2(number, duplex, true);
                else if (rc.col == 16) out = PRN_S_4_3(number, duplex, true);
                else if (rc.col == 17) out = PRN_S_4_4(number, duplex, true);
                else if (rc.col == 18) out = PRN_S_4_5(number, duplex, true);
                else if (rc.col == 19) {
                    if (PRN_S_5(number, duplex, true) > 0) jobOpen = true;
                    out = 2;  // S-5 counts two pages even when nothing was printed
                }
                pages += out;
                if (out > 0 && rc.col != 19) jobOpen = true;
                if (PrintMode == 0) vaSpread1.SetText(rc.col, r, "0");
                ++printed;
                CSMeter1.setValue(printed);
                forms::DoEvents();
                if (onBetweenForms) onBetweenForms();
            }
            if (!excel && PrintMode == 2 && pu_iPdfKbn == 0 && pages > 0) {
                MduPrint_V7::EndPrintJob(2, 1, 1);
                jobOpen = false;
            }
            if (!excel && PrintMode == 0 && duplex == 1 && pages % 2 == 1) {
                MduPrint_V7::EndPrintJob(0, 1, 0);
                jobOpen = false;
            }
            if (excel && marked) closeWorkbook();
            if (marked) previousPages = pages;
        }
    } catch (const std::exception& e) {
        closeWorkbook();
        if (jobOpen) {
            try {
                MduPrint_V7::EndPrintJob(PrintMode, 1, 1);
            } catch (const std::exception&) {
            }
        }
        Text1.setCaption("");
        forms::MsgBox("印刷できませんでした。\n" + std::string(e.what()), forms::vbExclamation);
        ExcelFlag = false;
        return false;
    }
    if (!ok) {
        closeWorkbook();
        if (jobOpen) MduPrint_V7::EndPrintJob(PrintMode, 1, 1);
        ExcelFlag = false;
        return false;
    }
    Text1.setCaption("印刷終了しました！");
    if (excel) {
        closeWorkbook();
        // Items the layout file could not write are named, never passed over.
        const auto& failed = MduOutput::FailedWrites();
        if (!failed.empty()) {
            std::string text = "エクセルに出力できなかった項目があります。";
            for (std::size_t i = 0; i < failed.size() && i < 20; ++i) text += "\n" + failed[i];
            forms::MsgBox(text, forms::vbExclamation);
        }
    } else if (PrintMode == 2 && pu_iPdfKbn == 0) {
        if (forms::MsgBox("PDFの作成が完了しました。\n\n" + pu_sPdfFolderPath + "を開きますか？",
                          forms::vbOKCancel | forms::vbInformation) == forms::vbOK)
            mdlFileOperaiotn::ExploreFolder(this, pu_sPdfFolderPath);
    } else if (jobOpen || MduPrint_V7::ReportControlLoaded()) {
        MduPrint_V7::EndPrintJob(PrintMode, 1, 0);
    }
    ExcelFlag = false;
    if (list.SSErr_Mess.MaxRows() > 0) list.Show(true);
    return true;
}
