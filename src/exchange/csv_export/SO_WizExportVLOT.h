// SO_WizExportVLOT (V-LOT用CSV作成ウィザード, the main menu's "Ｖ－ＬＯＴ　ＣＳＶ出力"): the ticked standard
// lands of the open valuation file as "V-Lot相続_yyyymmdd_hhnnss.CSV" for the V-LOT map product:
// number, municipality code, address, road width, last and current prices, change rate, area, the
// nearest transport facility and its distance, latitude and longitude, 17 columns in the plain
// style. The file is written in the valuation file's folder and copied to the output folder.
// Steps: 1 the output folder, 2 the lands, 3 ready.
//
// Choices made:
// - A "," inside a text becomes "，", so no text adds a column.
// - A name already taken in the file's folder or the output folder gets "_2", "_3" … before its
//   extension: two runs in one second keep both files.
// - An output folder that is the file's folder gets no copy (the work file is already there).
// - A record that fails half-way is left out whole.
// - The values of the run are read with one open per database.
#pragma once

#include <string>

#include "exchange/csv_export/csv_fields.h"
#include "exchange/csv_export/export_wizard.h"
#include "platform/forms/grid.h"

namespace exchange::csv {

class PageReads;

class SO_WizExportVLOT : public CsvExportWizard {
public:
    SO_WizExportVLOT();
    ~SO_WizExportVLOT() override;

    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 全On, 1 全Off
    forms::Grid vaSpread1{*this, "vaSpread1"};

    void Disp(const std::string& baseFolder);
    // Disp without the modal show: loads the window and fills the grid (tests, pictures).
    void Prepare(const std::string& baseFolder);
    void LOAD_SO_02();

    bool CheckStartInputs();
    void ExportVlotCsv();

    // Value readers of the open file's databases (read once for the run).
    dao::Variant Get_Data(const std::string& path, const std::string& table, const std::string& land, double page,
                          double valueNo);
    double Get_Data9(const std::string& path, const std::string& table, const std::string& land, double page, double valueNo);
    static double VlotDistance(double distance, double unitFlag);

    // The work file and the copy the last run made.
    const std::string& workFile() const { return workFile_; }
    const std::string& copiedFile() const { return copiedFile_; }
    // The clock of the file name (tests fix it): "yyyymmdd_hhnnss".
    std::string (*stamp)() = nullptr;
    // Whether the first activation found no registry and closed the window.
    bool refused() const { return refused_; }

protected:
    bool checkStart() override;
    void runJob() override { ExportVlotCsv(); }

private:
    void WriteVlotCsvHeader(CsvFieldWriter& out);
    void WriteVlotRecord(CsvFieldWriter& out, int gridRow);
    void WriteVlotAddress(CsvFieldWriter& out, const std::string& land);
    void WriteVlotKindColumns(CsvFieldWriter& out, const std::string& land, const std::string& kindWord);
    void firstActivation();
    std::string fileFolder() const;

    std::string baseFolder_;
    PageReads* reads_ = nullptr;
    std::string workFile_, copiedFile_;
    int anchorRow_ = 0;
    bool activated_ = false;
    bool refused_ = false;
};

}  // namespace exchange::csv
