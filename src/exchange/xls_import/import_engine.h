// The wizard's engine: workbooks opened once per run (an .xls or any workbook the patcher cannot
// take is converted by the spreadsheet engine once and the copy kept for the scan and the import),
// the survey-sheet scan of a workbook, and the two passes over its sheets that dispatch each sheet
// to its writers.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "output/mdu_output.h"

namespace xls_import {

class WorkbookCache {
public:
    WorkbookCache();
    ~WorkbookCache();
    WorkbookCache(const WorkbookCache&) = delete;
    WorkbookCache& operator=(const WorkbookCache&) = delete;

    // Opens the workbook with an empty password; false (with `error` set) when it cannot be opened,
    // also when it asks for a password or the engine does not answer within the time limit.
    bool open(const std::string& path, MduOutput::Workbook& book, std::string& error);
    // Seconds the engine may take for one conversion.
    int timeoutSeconds = 120;
    // Conversions made so far (for the benchmark and the tests).
    int conversions() const { return conversions_; }
    // True while a conversion of this program is under way.
    static bool converting();

private:
    std::string folder_;
    std::map<std::string, std::string> converted_;  // source path + stamp -> private .xlsx
    int conversions_ = 0;
};

// The sheet id of a sheet name: its first letter half-width ("Ｆ-2-1" -> "F-2-1").
std::string SheetId(const std::string& sheetName);
// 種類 of a survey sheet ("一般の標準地", "大規模工場", "ゴルフ場用地"); empty for other sheets.
std::string SurveyKindOf(const std::string& sheetName);
// 宅地区分 of a 標準地区分 text: 住宅地 1, 商業地 2, 工業地 3, 大工場 4, ゴルフ 6, else 0.
int LandKindCode(const std::string& landUse);

struct ScanRow {
    std::string kind;     // 種類
    std::string number;   // 標準地番号
    std::string landUse;  // proposed 標準地区分
    std::string sheet;    // the survey sheet
};
// One row per survey sheet of the workbook, in sheet order. `sheetFailed` gets the name of a
// listed sheet that cannot be fetched.
std::vector<ScanRow> ScanWorkbook(const MduOutput::Workbook& book,
                                  const std::function<void(const std::string&)>& sheetFailed);

// Imports one workbook under `number` and `landUse` (the grid row): pass 1 the survey sheet, pass 2
// every sheet in workbook order. Uses run(); errors reach the caller.
void ImportWorkbook(const MduOutput::Workbook& book, const std::string& number, const std::string& landUse,
                    const std::function<void(const std::string&)>& sheetFailed);

// ImportWorkbook as one change of the valuation file: its writes are kept only when the whole
// workbook was read (a failure undoes them and removes the databases it created, and reaches the
// caller). Within a run (ImportRun::BeginRun ... EndRun) the run commits them at its end; outside
// one the workbook is a run of its own.
void ImportWorkbookWhole(const MduOutput::Workbook& book, const std::string& number, const std::string& landUse,
                         const std::function<void(const std::string&)>& sheetFailed);

}  // namespace xls_import
