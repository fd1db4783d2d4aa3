// The restore of the sibling product's comparison-table backups (Brontalの比準表データ復元ウィザード),
// opened by the comparison-table editor: KAN_HI_TXT_REST_Zip reads one zip archive
// ("*QvBk_HI00*.zip", "鑑定ﾌｧｲﾙ復元"), KAN_HI_TXT_REST the older form, a folder with the descriptor
// "QvBk_HI00.LST" and the LZH pieces "QvBk_HI00.000", ".001" … ("旧形式鑑定ﾌｧｲﾙ復元"). Both unpack
// HI_HJN.TXT into the work folder "TMP", list its tables (STEP 1), map the sibling's use zones onto
// this system's (STEP 2) and write the ticked tables into the open file's "SO_HJN.MDB" (STEP 3).
//
// Choices made:
// - The text is read once, record by record (a quoted item keeps its commas); each listed row holds
//   its table whole, so the restore writes what the list shows. A record that does not read ends
//   the list there, with a message naming it.
// - "TMP" is emptied before an archive is unpacked, all or nothing and never outside it; a failed
//   extraction lists nothing (no table of an earlier extraction is ever shown).
// - The pieces of an older backup are joined whole, in order, before the archive is extracted.
// - Tables are written as values; the editor that opened the wizard is emptied after a run.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "exchange/ui/step_wizard.h"
#include "tables/hjn_store.h"

namespace exchange::comparison {

class KAN_HI_TXT_REST : public exchange::ui::StepWizard {
public:
    KAN_HI_TXT_REST() : KAN_HI_TXT_REST(false) {}
    ~KAN_HI_TXT_REST() override;

    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};  // 0 source, 1 table name
    forms::Button cmdRef{*this, "cmdRef"};                          // "参照"
    forms::Button cmdDisp{*this, "cmdDisp"};                        // "表示"
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};  // 0 全印 On, 1 全印 Oｆｆ
    forms::Label lblNote{*this, "lblNote"};
    forms::Label lblTxtName{*this, "lblTxtName"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};  // (6) the tables
    forms::ControlArray<forms::Label> lblNotes{*this, "lblNotes"};
    forms::Grid Spd{*this, "Spd"};
    forms::ListBox List1{*this, "List1"};

    // Loads the wizard (the editor then shows it modally and unloads it).
    void Prepare();

    std::string ArchiveBaseName() const;
    void Disp_Data();
    bool Restor_Folder(const std::string& sourceFolder, const std::string& workFolder, const std::string& baseName);
    void LOAD_HJN(const std::string& fileName);
    void REST_START();
    bool ValidateStep(int step);
    std::string MapZone(const std::string& zone) const;
    double ZoneNumber(const std::string& zone) const;
    std::string TableNameFor(const std::string& name) const;
    int FindZoneRow(const std::string& zone) const;

    forms::Grid& tableGrid() { return vaSpread1[6]; }
    bool zipForm() const { return zip_; }
    bool loaded() const { return loaded_; }
    int restoredCount() const { return restored_; }
    std::string workFolder() const;

protected:
    explicit KAN_HI_TXT_REST(bool zip);
    void enterStep(int n) override;
    void runJob() override { REST_START(); }

private:
    void InitWizard();
    void SetupZoneGrid();
    void LoadZoneList();
    void next();
    void pickSource();
    void showTableNames();
    void closing();
    // A step of the load: the "オープンエラー" question after a run-time failure (OK repeats it).
    bool retried(const std::function<void()>& step, bool beep);

    bool zip_ = false;
    bool loaded_ = false;
    int restored_ = 0;
    int anchorRow_ = 0;
    std::vector<T_sisan::HjnTable> tables_;
    std::map<std::string, double> zones_;
    std::string zoneItems_;
};

class KAN_HI_TXT_REST_Zip : public KAN_HI_TXT_REST {
public:
    KAN_HI_TXT_REST_Zip() : KAN_HI_TXT_REST(true) {}
};

}  // namespace exchange::comparison
