/*
 * Each function runs one export window as a local object: Disp starts it, and a window still
 * loaded when Disp returns is unloaded before the object is destroyed.
 */
#include "exchange/csv_export/register.h"

#include "exchange/csv_export/FrmWizExportHeader.h"
#include "exchange/csv_export/SO_WizExportMap.h"
#include "exchange/csv_export/SO_WizExportVLOT.h"

namespace exchange::csv {

void OpenTitleCsvExport(const std::string& rows) {
    FrmWizExportHeader w;
    w.Disp("", rows);
    if (w.isLoaded()) w.Unload();
}

void OpenMapCsvExport(const std::string& rows) {
    SO_WizExportMap w;
    w.Disp("", rows);
    if (w.isLoaded()) w.Unload();
}

void OpenVlotCsvExport() {
    SO_WizExportVLOT w;
    w.Disp("");
    if (w.isLoaded()) w.Unload();
}

}  // namespace exchange::csv
