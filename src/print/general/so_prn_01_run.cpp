// The print run of the general report: marked forms of marked lands to the preview, PDF files, the
// printer or workbooks, with the pre-print check of each land first.
#include <exception>
#include <optional>
#include "platform/xlsx/xlsx.h"

#include "output/so_prn_opt.h"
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
#include "print/series/report_run.h"
#include "platform/report/page.h"

int SO_PRN_01::PRN_S_1_1(const std::string& number, int duplex, bool) {
    return printPage("Qv_S-1-1", "S-1-1", number, duplex, &SO_PRN_01::GET_SO_01, &SO_PRN_01::GET_SO_02);
}

int SO_PRN_01::PRN_S_2_1(const std::string& number, int duplex, bool) {
    return printPage("Qv_S-2-1", "S-2-1", number, duplex, &SO_PRN_01::GET_SO_03);
}

int SO_PRN_01::PRN_S_4_1(const std::string& number, int duplex, bool) {
    return printPage("Qv_S-4-1", "S-4-1", number, duplex, &SO_PRN_01::GET_SO_01, &SO_PRN_01::GET_SO_02);
}

int SO_PRN_01::PrintColumn(int col, int row, const std::string& number, int duplex) {
    switch (col) {
    case 7: return PRN_S_1_1(number, duplex, true);
    case 8: return PRN_S_1_2(number, duplex, true);
    case 9: return PRN_S_2_1(number, duplex, true);
    case 10: return PRN_S_2_2(number, duplex, true);
    case 11: return PRN_S_2_3(number, duplex, true);
    case 12: return PRN_S_2_4(number, duplex, true);
    case 13: return PRN_S_3(vaSpread1.GetText(kColKind, row), number, duplex, true);
    case 14: return PRN_S_4_1(number, duplex, true);
    case 15: return PRN_S_4_2(number, duplex, true);
    case 16: return PRN_S_4_3(number, duplex, true);
    case 17: return PRN_S_4_4(number, duplex, true);
    case 18: return PRN_S_4_5(number, duplex, true);
    case 19: return PRN_S_5(number, duplex, true);
    default: return 0;
    }
}

bool SO_PRN_01::PRN_MAIN(bool excel) {
    if (isRunning()) return false;
    ExcelFlag = excel;
    SO_KEISAN::StartCheckRun();
    print::ReportRun run(*this, vaSpread1, kColNumber, Text1, CSMeter1, SO_KEISAN::CheckMessages());
    // A land's workbook is saved with each of its pages.
    setUpRun(run, excel);
    run.noMarkIcon = forms::vbInformation;
    // A land's page databases are read once for all its forms, and the lands' files under locks kept
    // from land to land, from the first land on (the run's own questions come before it) until the
    // last land is done; not in a workbook run, which may stop a land for a message.
    std::optional<GeneralRunReads> runReads;
    std::optional<GeneralLandReads> reads;
    run.landStarts = [&](const std::string& number) {
        if (!excel && !runReads) runReads.emplace();
        reads.emplace(number);
    };
    run.landEnds = [&] { reads.reset(); };
    run.landsDone = [&] {
        reads.reset();
        runReads.reset();
    };
    run.parityPages = [](int col, int out) { return col == 19 ? 2 : out; };  // S-5 counts two pages even when nothing was printed
    bool ok = false;
    {
        const RunUnderWay underWay(*this, run, false);
        ok = run.run();
    }
    reads.reset();
    runReads.reset();
    sheet_ = MduOutput::Worksheet{};
    book_.reset();
    ExcelFlag = false;
    return ok;
}
