// SO_WizHijunFDAll (比準表・要因項目ファイル授受ウィザード, the main menu's "比準表・要因項目ﾌｧｲﾙ授受"):
// "テータ複写" writes the open valuation file's comparison tables and regional-factor formats into
// "SO_HJN.TXT" / "SO_YOU_4.TXT", packs each into a zip archive protected with the database password
// ("SO_HJN.zip", "SO_YOU_4.zip") and delivers it to the chosen folder; "データ復元（取込）" unpacks
// those archives from a folder and writes every entry they hold into the open valuation file.
// Panels: 0 data kinds, 1 processing and folder, 2 filters (the copy only), 3 ready.
//
// Choices made:
// - A text is made in memory and written whole, its header counting the records it holds; a stopped
//   or failed writing delivers nothing, so the destination keeps its previous archive.
// - The new archive reaches the destination under a temporary name and takes the old one's place
//   only when whole; the old one goes to the trash then. The password goes to the archiver
//   directly: it appears in no command line, message or status text.
// - A kind whose list is empty writes, packs and delivers nothing.
// - An archive is unpacked all or nothing into the emptied work folder "ZIP", never outside it; a
//   record that does not read (cut short, counts beyond the lines or beyond the editor's 100
//   grades) ends that kind after the entries before it, with a message naming the record.
// - The restore also answers "中止(&X)" between entries.
#pragma once

#include <memory>

#include "exchange/comparison_tables/hijun_exchange.h"

namespace exchange::comparison {

class SO_WizHijunFDAll : public HijunExchange {
public:
    SO_WizHijunFDAll();
    ~SO_WizHijunFDAll() override;

    forms::Label lblFolder{*this, "lblFolder"};
    forms::Button cmdBrowse{*this, "cmdBrowse"};
    forms::Label lblNote{*this, "lblNote"};

    // caller: the main menu; mode -1 all kinds, 0-3 one fixed kind.
    void Disp(forms::Form* caller, int mode);
    void Prepare(forms::Form* caller, int mode);

    void GoToStep(int panel) { ShowStep(panel); }
    bool ValidateStep(int panel);
    void ResolveFolders() override;
    void RunExchange() override { RunFileCopy(); }
    void chooseOption(int index);

    // The copy job and its pieces.
    void RunFileCopy();
    bool ClearZipWorkFolder();
    // false when the writing was stopped; *written = records in the text (0: no text written).
    bool WriteTableTextFile(int* written = nullptr);
    bool WriteFormatTextFile(int* written = nullptr);
    // True when the archive reached the folder.
    bool PackAndCopyArchive(const std::string& name);
    // The restore job of one kind ("SO_HJN" or "SO_YOU") and its pieces.
    void REST_START(const std::string& kind);
    void Disp_Data(const std::string& kind);
    bool UnpackArchive(const std::string& kind);
    void LOAD_HJN(const std::string& fileName);
    void LOAD_YOU_4(const std::string& fileName);

    std::string zipWorkFolder() const;
    int stepNumber() const { return stepNumber_; }
    int restoredCount() const { return restored_; }

protected:
    std::vector<std::string> dropDownItems(int box) override;
    void enterStep(int n) override;
    void runJob() override;
    bool finalMessage() const override { return !closeAfterRun_; }
    std::string doneMessage() const override;
    std::string nothingDoneMessage() const override;
    void afterJob() override;

private:
    void next();
    void back();
    void browse();
    void closing();
    void listAll();
    // The hidden format editor of the run's own.
    SO_YOU_4& formatEditor();

    forms::Form* caller_ = nullptr;
    int stepNumber_ = 1;
    bool closeAfterRun_ = false;
    int restored_ = 0;
    // The copy job: records written into a text, and archives delivered to the folder.
    int written_ = 0;
    int delivered_ = 0;
    // The restore's parsed tables (row j = record j) and the text its formats are read from.
    std::vector<T_sisan::HjnTable> tables_;
    std::string listedText_;
    std::string listFailure_;
    std::unique_ptr<SO_YOU_4> formatEditor_;
};

}  // namespace exchange::comparison
