// SO_KAN_REST_Zip ("Brontalよりデータ復元"): the cases of the sibling appraisal product's file-copy
// backups taken over onto the general and large-factory transaction cards (from "T01.TXT") and
// the rental card (from "S05.TXT"), with their allocation sheets, drawings and PDF prints.
//
// Choices made:
// - Every record is read whole and checked before the card changes; a record that fails stops the
//   run there and is named; the cases saved before stay.
// - A case already stored is overwritten only when the user says so, on the rental card as on the
//   transaction cards; cases kept by 無視 / ｷｬﾝｾﾙ are counted apart in the closing message.
// - The PDF prints go into the folder named like the archive, created when missing; nothing the
//   folder already holds is removed.
// - An archive that does not open says why (another installation's password, a damaged file).
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace core {
class ClsTextFile;
}
namespace T_sisan {
class TextRecordReader;
}

namespace backup {

void RegisterSiblingRestore();

class SO_KAN_REST_Zip : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> imText1{*this, "imText1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::ControlArray<forms::Button> cmdExp{*this, "cmdExp"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Label lblTxtName{*this, "lblTxtName"};
    forms::Label Label2{*this, "Label2"};
    forms::Label Label3{*this, "Label3"};
    forms::Panel SSPanelJAREA{*this, "SSPanelJAREA"};
    forms::Label Label5{*this, "Label5"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label Text1{*this, "Text1"};

    SO_KAN_REST_Zip();

    // Shows the dialog modally for the calling card ("SO_T01_1", "SO_T02_1", "Qv_SO_S05"); mode 1 the
    // sibling's zip with images and PDF files.
    void Disp(const std::string& callerName, int mode);
    void Disp_Data();
    void REST_START();
    void SPREAD_INIT();
    void LOAD_T01();
    bool LOAD_DATA();
    void cnv_main();
    // The converters: the next record of the open file onto the card.
    void LOAD_SO_T01_TXT(const std::string& tag, T_sisan::TextRecordReader& in);
    void LOAD_SO_T02_TXT(const std::string& tag, T_sisan::TextRecordReader& in);
    void LOAD_SO_S05_TXT(const std::string& tag, T_sisan::TextRecordReader& in);

    forms::Grid& grid() { return vaSpread1[rental_ ? 2 : 3]; }
    std::string expectedName() const;
    std::string workFolder() const;

private:
    void loadRental();
    void pickSource();
    bool unpack();
    void hideDialog();

    std::string caller_;
    std::string kindKey_;
    std::string kindLabel_;
    int mode_ = 0;
    bool rental_ = false;
    bool listed_ = false;
    bool cutLotNumber_ = true;
    bool activated_ = false;
    std::string startFolder_;
    std::string listTag_;
};

}  // namespace backup
