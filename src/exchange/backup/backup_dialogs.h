// The backup dialog SO_TXT_COPY (ﾌｧｲﾙ複写 / MerovinZip複写) and the archive restore SO_TXT_REST_Zip
// (ファイル復元 / MerovinZip復元) of the case kinds, and their registration with the entry points
// the case list and the cards call (exchange/SO_TXT_COPY.h, exchange/case_exchange_dialogs.h).
//
// A backup loads each ticked case of the calling list onto a hidden card of a cases::CardRun, writes
// its record (case_records.h) into the kind's text in the work folder "ZIP" of the program folder,
// and delivers the folder as one zip archive protected with the database password. A restore
// unpacks such an archive into the work folder "Zip" (all or nothing, nothing outside it), lists
// every record in file order, and saves the ticked ones under their keys through the record store,
// asking before it overwrites. A kind without a record layout (no card or list passes one) is
// refused with a message.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace backup {

// Registers both dialogs with their entry points (program start, tests).
void RegisterBackupDialogs();

// The kinds whose records are built: "SO_T01" .. "SO_T03".
bool kindBuilt(const std::string& kindKey);

// A case restore whose drawings follow its cases (ﾌｧｲﾙ復元 with 位置図も復元する) puts the cards and
// their sheets in as one batch, then the drawings' register and the drawings as one set: a program
// that died between the two left the cases without them. Its note in the program folder says so at
// the next start (once, naming the valuation folder); a restore that ended by itself said what it
// did. True when one was told.
bool TellInterruptedCaseRestores();

class SO_TXT_COPY : public forms::Form {
public:
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> imText1{*this, "imText1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Button cmdExp{*this, "cmdExp"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::Label lblTxtName{*this, "lblTxtName"};
    forms::ControlArray<forms::Label> Label4{*this, "Label4"};
    forms::ControlArray<forms::Label> lblYoshi{*this, "lblYoshi"};
    forms::ControlArray<forms::CheckBox> Check2{*this, "Check2"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label Text1{*this, "Text1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};

    SO_TXT_COPY();
    ~SO_TXT_COPY() override;

    // The case list (or table list) whose ticked rows are copied; found by the caller's name.
    void Disp(const std::string& callerName, int largeFactoryFlag, int mode);
    void COPY_START();
    // The writer steps of the kinds: the ticked rows of the calling list into the kind's text.
    bool T01_TXT() { return writeTransactions(1); }
    bool T02_TXT() { return writeTransactions(2); }
    bool T03_TXT() { return writeTransactions(3); }
    bool K01_TXT() { return writeTransactions(11); }
    bool K02_TXT() { return writeTransactions(12); }
    bool K03_TXT() { return writeTransactions(13); }
    bool K04_TXT() { return writeTransactions(14); }
    bool S05_TXT() { return writeTransactions(21); }
    bool Qv_SO_Z01_TXT() { return writeTransactions(22); }
    bool Qv_SO_S01_TXT() { return writeTransactions(23); }
    bool HJN_TXT() { return writeTables(1); }
    bool YOU_4_TXT() { return writeTables(2); }
    // The old income kinds: their texts hold the first record only (no case of theirs is read).
    bool S01_TXT() { return writeOldIncome(1); }
    bool S02_TXT() { return writeOldIncome(2); }
    bool S03_TXT() { return writeOldIncome(3); }
    bool S04_TXT() { return writeOldIncome(4); }
    // The drawings of the cases the text holds: "SO_MAP.txt" and the images as an LZH set in the
    // work folder (kinds with a kind label only).
    void WriteDrawingBackup();
    bool PrepareBackupFolders();
    void PackZipBackup(const std::string& workFolder, const std::string& destinationFolder);

    // The run's clock for the archive stamp (tests fix it).
    std::string (*stamp)() = nullptr;

    const std::string& archiveBase() const { return archiveBase_; }
    int doneCount() const { return done_; }
    // Seconds the drawing step of the last run took (0 without drawings).
    double drawingSeconds() const { return drawingSeconds_; }

private:
    bool writeTransactions(int kind);
    bool writeTables(int table);
    bool writeOldIncome(int kind);
    void closeDialog();
    forms::Grid* sourceGrid() const;

    int mode_ = 0;
    int largeFactory_ = 0;
    std::string kindKey_;
    std::string kindLabel_;
    std::string callerName_;
    std::string workFolder_;
    std::string pdfFolder_;
    std::string archiveBase_;
    int done_ = 0;
    bool delivered_ = false;
    std::vector<int> writtenRows_;  // the list rows whose records the text holds, in file order
    // The ticks the run clears (a list's grid and row): cleared once the archive is delivered.
    std::vector<std::pair<forms::Grid*, int>> untickWhenDelivered_;
    bool drawingsLeftOut_ = false;  // the drawing step was given up
    double drawingSeconds_ = 0;
};

class SO_TXT_REST_Zip : public forms::Form {
public:
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::ControlArray<forms::Button> cmdExp{*this, "cmdExp"};
    forms::ControlArray<forms::CheckBox> Check1{*this, "Check1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::ControlArray<forms::Grid> vaSpread1{*this, "vaSpread1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::Label Text1{*this, "Text1"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::Label lblTxtName{*this, "lblTxtName"};
    forms::Label Label20{*this, "Label20"};

    SO_TXT_REST_Zip() : SO_TXT_REST_Zip(false) {}
    ~SO_TXT_REST_Zip() override;

    void Disp(int largeFactoryFlag, int mode);
    // Unpacks the archive of the path box and lists the kind's records.
    void Disp_Data();
    void SPREAD_INIT();
    void LOAD_T01() { loadTransactions(1); }
    void LOAD_T02() { loadTransactions(2); }
    void LOAD_T03() { loadTransactions(3); }
    void LOAD_K01() { loadTransactions(11); }
    void LOAD_K02() { loadTransactions(12); }
    void LOAD_K03() { loadTransactions(13); }
    void LOAD_K04() { loadTransactions(14); }
    void LOAD_S05() { loadTransactions(21); }
    void LOAD_Qv_SO_Z01() { loadTransactions(22); }
    void LOAD_Qv_SO_S01() { loadTransactions(23); }
    // The old income kinds list nothing.
    void LOAD_S01() {}
    void LOAD_S02() {}
    void LOAD_S03() {}
    void LOAD_S04() {}
    void REST_START();
    // Unpacks the kind's drawing set from the source into the program folder's "TMP".
    bool LOAD_DATA();
    // The drawings of the rows still ticked after a restore run.
    void cnv_main();

    void LOAD_HJN() { loadTables(1); }
    void LOAD_YOU_4() { loadTables(2); }

    // The grid in use: 6 comparison tables, 9 factor formats, 0 the case kinds.
    forms::Grid& grid() { return vaSpread1[gridIndex_]; }
    std::string workFolder() const;
    // Where the kind's text is looked for: the work folder, or the folder of the path box.
    std::string sourceFolder() const;
    // The expected archive name ("SO_T01.zip", "MerovinZip_取引一般.zip").
    std::string expectedName() const;

protected:
    // folderMode: the folder restore SO_TXT_REST (a folder holding the text, read in place).
    explicit SO_TXT_REST_Zip(bool folderMode);

private:
    void loadTransactions(int kind);
    void loadTables(int table);
    void restoreTables(int table);
    void pickSource();
    void noData();
    bool unpack();
    void closeDialog();
    std::string copyPdf(const std::string& caseName, double caseNumber, const std::string& pdfFolder);

    int mode_ = 0;
    int largeFactory_ = 0;
    std::string kindKey_;
    std::string kindLabel_;
    std::string listedFile_;  // the kind's text the list came from
    bool listed_ = false;
    bool shownBefore_ = false;  // a list stood in the grid when the listing began
    bool folderMode_ = false;
    int gridIndex_ = 0;
    int anchorRow_ = 0;  // the row of the last plain click in the tick column
};

// SO_TXT_REST: the folder restore of the table editors' 旧形式ﾌｧｲﾙ復元 (the text read where it lies).
class SO_TXT_REST : public SO_TXT_REST_Zip {
public:
    SO_TXT_REST();
};

}  // namespace backup
