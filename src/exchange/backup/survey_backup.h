// The survey-sheet backup SO_H_TXTCOPY and its restores SO_H_TXTREST_Zip (from the zip archive) and
// SO_H_TXTREST (from a plain text in a folder): the ticked standard lands of one land class, each
// as its registry row of "SO_02.MDB" followed by every stored value of its survey sheet, one line
// per land in "SO_H<n>.TXT", delivered as "SO_H<n>.zip" with the database password.
//
//   SO_H<n>.TXT: "SO2023_1",count / per land: 整理番号, 標準地番号, 宅地区分, 借地権, 利害関係, 13
//   registry numbers, 10 registry texts, then the sheet part of the class, and an empty item.
//
// A restore lists every record in file order and stores the ticked ones: the registry row with the
// backup's 整理番号 (shared with another land where it falls so), and the sheet as a sheet form of
// the class stores itself after being cleared and filled from the record. That form is the run's
// own, never the open sheet, which then shows the last land restored read from the store. A land
// the open file holds under another land class is not restored.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/grid.h"

namespace dao {
class Database;
}
namespace T_sisan {
class TextRecordWriter;
class TextRecordReader;
}  // namespace T_sisan

namespace backup {

// One segment of a sheet part: the control array, its indexes, the first tag that carries it.
struct SurveySegment {
    char array;  // 'K' the key (ImText1(0)), 'N' ImNumber1, 'C' Combo1, 'S' SSCheck1, 'T' ImText1
    std::vector<int> indexes;
    const char* since = "";  // "" every tag
};
// The sheet part of land class 1-5 in file order, as the current tag writes it.
const std::vector<SurveySegment>& surveySheetLayout(int landClass);
// Items of a sheet part of that tag (72, 71, 87, 76, 82 for "SO2023_1").
int surveySheetItems(int landClass, const std::string& tag);
// The tag of a survey file's first item: "H20" (with the item as the count) below "H25".
bool surveyTagged(const std::string& firstItem);
// The position in a list of `listCount` entries that a list item of a record names (its whole part);
// nullopt for one the list lacks, however large.
std::optional<int> surveyListIndex(const std::string& item, int listCount);

struct SurveyRegistry {
    double sequence = 0;       // 整理番号
    std::string number;        // 標準地番号
    double kind = 0, leasehold = 0, conflict = 0;
    std::vector<double> numbers;     // 実数テーブル 頁番号 1, 値番号 1 ..
    std::vector<std::string> texts;  // 文字テーブル 頁番号 1, 値番号 1 ..
};
struct SurveyRecord {
    SurveyRegistry registry;
    std::vector<std::string> sheet;  // the sheet part's items as read
};
// One record of the tag, read and checked whole (numbers where numbers stand, the end item).
SurveyRecord readSurveyRecord(int landClass, T_sisan::TextRecordReader& in, const std::string& tag);

class SO_H_TXTCOPY : public forms::Form {
public:
    forms::Label Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Button cmdExp{*this, "cmdExp"};
    forms::ControlArray<forms::CheckBox> Check2{*this, "Check2"};
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> SSOption1{*this, "SSOption1"};
    forms::Label lblTxtName{*this, "lblTxtName"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};

    SO_H_TXTCOPY();

    // Shows the dialog modally for land class 1-5 (the lands ticked in SO_TAKU).
    void Disp(int nTAKU_KUBUN);
    void COPY_START();
    bool H1_TXT() { return writeClass(1); }
    bool H2_TXT() { return writeClass(2); }
    bool H3_TXT() { return writeClass(3); }
    bool H4_TXT() { return writeClass(4); }
    bool H5_TXT() { return writeClass(5); }
    // The registry part of one land onto the backup text.
    void SO_02_TXT(const std::string& number, T_sisan::TextRecordWriter& out);

    int doneCount() const { return done_; }

private:
    bool writeClass(int landClass);
    void pack();
    int class_ = 1;
    int done_ = 0;
    std::string destination_;
    // The plain text delivered with the archive as one set (the industrial class), "" for none.
    std::string plainText_;
};

class SO_H_TXTREST_Zip : public forms::Form {
public:
    forms::Label Label1Note{*this, "Label2"};
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};
    forms::ControlArray<forms::Button> Command1{*this, "Command1"};
    forms::Button cmdExp{*this, "cmdExp"};
    forms::Label lblTxtName{*this, "lblTxtName"};
    forms::Grid vaSpread1{*this, "vaSpread1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};
    forms::Label Text1{*this, "Text1"};
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};

    SO_H_TXTREST_Zip() : SO_H_TXTREST_Zip(false) {}

    // Shows the dialog modally for land class 1-5.
    void Disp(int nTAKU_KUBUN);
    void Disp_Data();
    void REST_START();
    // The registry part of the next record into list row `row`.
    void LOAD_SO_02(int row, const SurveyRecord& record);
    // The sheet part of the next record, read past (the list) and into the sheet form (the restore).
    void DISP_SO_H1(T_sisan::TextRecordReader& in, const std::string& tag) { readPast(1, in, tag); }
    void DISP_SO_H2(T_sisan::TextRecordReader& in, const std::string& tag) { readPast(2, in, tag); }
    void DISP_SO_H3(T_sisan::TextRecordReader& in, const std::string& tag) { readPast(3, in, tag); }
    void DISP_SO_H4(T_sisan::TextRecordReader& in, const std::string& tag) { readPast(4, in, tag); }
    void DISP_SO_H5(T_sisan::TextRecordReader& in, const std::string& tag) { readPast(5, in, tag); }
    void LOAD_SO_H1_TXT(const SurveyRecord& r, const std::string& tag, forms::Form& sheet) { fillSheet(1, r, tag, sheet); }
    void LOAD_SO_H2_TXT(const SurveyRecord& r, const std::string& tag, forms::Form& sheet) { fillSheet(2, r, tag, sheet); }
    void LOAD_SO_H3_TXT(const SurveyRecord& r, const std::string& tag, forms::Form& sheet) { fillSheet(3, r, tag, sheet); }
    void LOAD_SO_H4_TXT(const SurveyRecord& r, const std::string& tag, forms::Form& sheet) { fillSheet(4, r, tag, sheet); }
    void LOAD_SO_H5_TXT(const SurveyRecord& r, const std::string& tag, forms::Form& sheet) { fillSheet(5, r, tag, sheet); }
    // The registry part of a record into "SO_02.MDB" (within the run's transaction).
    void SAVE_SO_S02_TXT(const std::string& number, const SurveyRecord& record, const std::string& tag);

    int landClass() const { return class_; }
    std::string textFile() const;

protected:
    explicit SO_H_TXTREST_Zip(bool folderMode);

private:
    void readPast(int landClass, T_sisan::TextRecordReader& in, const std::string& tag);
    void fillSheet(int landClass, const SurveyRecord& r, const std::string& tag, forms::Form& sheet);
    void pickSource();
    bool unpack();
    std::string workFolder() const;
    int class_ = 1;
    bool folderMode_ = false;
    bool listed_ = false;
    int anchorRow_ = 0;
    std::string startFolder_;
    dao::Database* registry_ = nullptr;  // the registry a restore run writes into
    struct RunHeads;
    RunHeads* heads_ = nullptr;  // its head rows, read once for the run
    std::vector<std::pair<char, forms::Control*>>* fillTargets_ = nullptr;  // the sheet's controls of the run
};

class SO_H_TXTREST : public SO_H_TXTREST_Zip {
public:
    SO_H_TXTREST();
};

}  // namespace backup
