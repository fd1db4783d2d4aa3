// What the CSV export wizards share (FrmWizExportHeader, SO_WizExportMap, SO_WizExportVLOT): the
// bar-start step frame, the row-range step, the output-folder step with its "参照" and note, the
// remembered folder of "Drive.txt", and the checks Start runs before its question.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "exchange/csv_export/csv_fields.h"
#include "exchange/csv_export/row_range.h"
#include "exchange/ui/step_wizard.h"

namespace exchange::csv {

class CsvExportWizard : public exchange::ui::StepWizard {
public:
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 the row range, 1 the output folder
    forms::ControlArray<forms::Button> cmdFolder{*this, "cmdFolder"};  // 0 "参照"
    forms::ControlArray<forms::Label> lblRange{*this, "lblRange"};
    forms::Label lblFolder{*this, "lblFolder"};
    forms::Label lblFolderNote{*this, "lblFolderNote"};

    // Called after each row a run has written (tests press 中止 there).
    std::function<void(long row)> onRowDone;

    // The run's output folder with its separator.
    std::string outputFolder() const;
    // The items of the (normalised) row-range text.
    std::vector<RowItem> rowItems() const { return ReadRowRanges(ImText1[0].text()); }

protected:
    CsvExportWizard(const std::string& name, const std::string& title, const std::vector<std::string>& headings);

    // finishLayout, then the folder box from and back to "Drive.txt" at load and unload.
    void finishExportLayout();
    // The row-range box and the labels that explain its grammar, on a panel.
    void buildRangeStep(int panel);
    // The output-folder box, "参照" and the note, on a panel.
    void buildFolderStep(int panel, const std::string& label);
    // The row-range check of Start: empty refused, then normalised into the box; bounds above the
    // last file number refused. False after its message.
    bool CheckRowRange();
    // The output folder given and existing. False after its message.
    bool CheckOutputFolder();
    // "参照": the browser at the box's folder when it exists; else the plain folder picker
    // (plainWhenMissing) or the browser without a start folder.
    void browseOutput(bool plainWhenMissing);
    // The row's folder: the valuation root + the number as "0000".
    static std::string rowFolder(long row);
    // A row whose file a later version wrote is not read: true (the row kept to be named) when the
    // row's folder is one.
    bool SkipLaterVersionRow(long row, const std::string& folder);
    // After a run: the rows skipped so, named in the run's last message.
    void TellLaterVersionRows();
    // The CSV file the run replaces: true when it is free to be written (asked first when it is
    // there; a no stops the run, a file that will not go is the run's failure).
    bool MayWriteCsv(const std::string& path);
    // The CSV file written at the end of a run, with its record count, into the run's notes. A run
    // stopped (中止) leaves a file that is there as it was, the lines written so far never taking its
    // place, and says so; where none was, they are written as the file.
    void SaveCsv(CsvFieldWriter& out, const std::string& path, long records, bool stopped);

    // Two folders the same (the same folder on the disk when both exist).
    static bool SameFolderPath(const std::string& a, const std::string& b);

private:
    void rememberFolder();
    std::vector<long> laterVersionRows_;
};

}  // namespace exchange::csv
