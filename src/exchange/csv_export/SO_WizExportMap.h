// SO_WizExportMap (QvMap情報CSVエクスポートウィザード, the file list's "QvMap情報出力"): one CSV file of
// 63-column land records for the QvMap map information, for the standard lands (対象地, "SO") or the
// expert-opinion lands (精通者, "SS") of the valuation files the row-range text names. Steps: 1 the
// rows, the prefecture and the appraiser (with their pick lists), 2 the land kind, 3 the output
// folder and the title line, 4 ready. The record layout is map_csv.cpp.
//
// Choices made:
// - Every value of a row is read with one open per database for the row (Get_Data and Get_Data9
//   answer from what that read), not one open per value.
// - A valuation file without a title page reads as an empty one ("00", year 0); nothing is created.
// - A record that fails half-way is left out whole, so no line lacks its end.
// - Row numbers above 9999 are refused at Start (no 16-bit overflow, no endless run).
// - "出力ファイル名：" shows the name the run will use.
#pragma once

#include <string>
#include <vector>

#include "exchange/csv_export/csv_fields.h"
#include "exchange/csv_export/export_wizard.h"

namespace exchange::csv {

class PageReads;

class SO_WizExportMap : public CsvExportWizard {
public:
    SO_WizExportMap();
    ~SO_WizExportMap() override;

    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};  // 0 県ｺｰﾄﾞ
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Label lblFileName{*this, "lblFileName"};
    forms::Frame fraKind{*this, "fraKind"};
    forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};  // 0 対象地, 1 精通者
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};        // 1 the title line
    forms::ListBox List1{*this, "List1"};

    void Disp(const std::string& baseFolder, const std::string& rows);
    void Prepare(const std::string& baseFolder, const std::string& rows);

    bool CheckStartInputs();
    void ExportMapCsv();

    // The record layout (map_csv.cpp).
    void WriteMapCsvHeader(CsvFieldWriter& out);
    void WriteStandardLandRecords(CsvFieldWriter& out, long row);
    void WriteExpertOpinionRecords(CsvFieldWriter& out, long row);
    std::string MapCsvFileName(long row);
    std::string EraYearText(long row);
    double WesternYear(long row);
    static int RegionCode(double prefectureCode);
    static int AreaCode(const std::string& area);

    // The value readers of a row's databases: Get_Data the value as stored (text "" or 0 when
    // missing), Get_Data9 its number.
    dao::Variant Get_Data(const std::string& file, const std::string& table, const std::string& land, double page,
                          double valueNo);
    double Get_Data9(const std::string& file, const std::string& table, const std::string& land, double page, double valueNo);

    // What the last run did.
    int recordCount() const { return records_; }
    int skippedCount() const { return skipped_; }
    const std::string& skippedList() const { return skippedList_; }
    std::string csvPath() const { return path_; }

    // The pick lists: which box the list serves (0 none, 1 prefecture, 2 appraiser).
    int listTarget() const { return listTarget_; }
    void listChosen();

protected:
    bool checkLeave(int n) override;
    void leaveStep(int n) override;
    bool checkStart() override;
    void runJob() override { ExportMapCsv(); }
    void enterStep(int n) override;

private:
    void WriteLocationColumns(CsvFieldWriter& out, const std::string& land);
    void WriteSurveySheetColumns(CsvFieldWriter& out, const std::string& land, int landClass);
    void WriteAppraiserColumns(CsvFieldWriter& out);
    void WriteWesternYear(CsvFieldWriter& out, long row);
    bool HasPrefectureAndCity(const std::string& land);
    void skip(const std::string& land);
    void showPrefectureList();
    void showAppraiserList();
    void hideList();
    void loadSettings();
    void saveSettings();
    std::string settingsFile() const;
    void wantRow(PageReads& r);
    void updateFileName();

    std::string baseFolder_;
    PageReads* reads_ = nullptr;
    long row_ = 0;
    std::string eraYear_;
    double westernYear_ = 0;
    int records_ = 0;
    int skipped_ = 0;
    std::string skippedList_;
    std::string path_;
    int listTarget_ = 0;
};

}  // namespace exchange::csv
