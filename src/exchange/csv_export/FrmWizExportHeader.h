// FrmWizExportHeader (表題項目CSVエクスポートウィザード, the file list's "CSV出力"): writes "SoCsv.csv",
// one record per standard land of the valuation files named by the row-range text: the title-page
// items, the registry items, the eight prices of the report and the latitude and longitude, 25
// columns under a title line of 25, each field followed by ","; a record ends before the coordinates
// when its land has no survey sheet of the general series (23 fields) and before the prices when its
// land has no kind (15). Steps: 1 the row range, 2 the output folder, 3 ready.
//
// Choices made:
// - A valuation file without a title page is read as an empty one; the export creates nothing in
//   the files it reads.
// - A record that fails half-way is left out whole (the fatal-error box says why); the next record
//   starts its own line.
// - Each database of a row is opened once and read with one query per value table.
#pragma once

#include "exchange/csv_export/csv_fields.h"
#include "exchange/csv_export/export_wizard.h"

namespace exchange::csv {

class PageReads;

class FrmWizExportHeader : public CsvExportWizard {
public:
    FrmWizExportHeader();
    ~FrmWizExportHeader() override;
    // The title page's items of one valuation file.
    struct TitlePage;

    // baseFolder: empty for the program folder (kept, not used); rows: the list's current row as text.
    void Disp(const std::string& baseFolder, const std::string& rows);
    void Prepare(const std::string& baseFolder, const std::string& rows);

    bool CheckStartInputs();
    void ExportTitleCsv();
    // The path of the file the last run wrote ("SoCsv.csv" in the output folder).
    std::string csvPath() const { return outputFolder() + "SoCsv.csv"; }
    int recordCount() const { return records_; }

    // The record columns of one land, into the writer (public for the tests and the benchmark).
    void WriteTitleCsvHeader(CsvFieldWriter& out);
    void WriteFileRowRecords(CsvFieldWriter& out, long row);

protected:
    bool checkStart() override;
    void runJob() override { ExportTitleCsv(); }

private:
    // Columns 2-9 from the row's title page, read once for the row.
    void WriteTitlePageColumns(CsvFieldWriter& out, const TitlePage& title, const std::string& land, const std::string& issue);
    void WriteRegistryColumns(CsvFieldWriter& out, PageReads& r, const std::string& land, double kind, double lease);
    void WritePriceColumns(CsvFieldWriter& out, PageReads& r, const std::string& land, int kind);
    void WriteCoordinateColumns(CsvFieldWriter& out, PageReads& r, const std::string& land, int kind);
    void ZpfExportSO_KIN1(CsvFieldWriter& out, PageReads& r, const std::string& land);
    void ZpfExportSO_KIN2(CsvFieldWriter& out, PageReads& r, const std::string& land);
    void ZpfExportSO_KIN3(CsvFieldWriter& out, PageReads& r, const std::string& land);
    void ZpfExportSO_H1(CsvFieldWriter& out, PageReads& r, const std::string& land);
    void ZpfExportSO_H2(CsvFieldWriter& out, PageReads& r, const std::string& land);
    void ZpfExportSO_H3(CsvFieldWriter& out, PageReads& r, const std::string& land);

    std::string baseFolder_;
    std::string prefectureName_;
    int records_ = 0;
};

}  // namespace exchange::csv
