// SO_HJN_3 (一括コピー): copies the entries ticked in a list window to a new key in the same database.
// From the comparison-table list SO_HJN_0: each ticked table of "SO_HJN.MDB" (head row, grades and
// matrix) under a new 用途区域 and/or 比準表名. From the format list SO_YOU_0 (serving the editor
// SO_YOU_4): each ticked format of "SO_YOU_4.MDB" with its rows under a new 書式名, same zone.
// An existing target is overwritten only after msg1's question; each entry is copied in one
// transaction with INSERT … SELECT, so an entry is copied whole or not at all. The run's overwrite
// answer (OverwritePromptAnswer) is core::session().OverwriteChoice, which msg1 sets.
#pragma once

#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace dao {
class Database;
}

class SO_HJN_3 : public forms::Form {
public:
    SO_HJN_3();

    forms::Panel SSPanel1{*this, "SSPanel1"};  // 変更先
    forms::ControlArray<forms::Label> Label1{*this, "Label1"};          // 67 用途区域, 1 比準表名, 2 the note
    forms::ControlArray<forms::NumberBox> ImNumber1{*this, "ImNumber1"};// 0 target zone number
    forms::ControlArray<forms::TextBox> ImText1{*this, "ImText1"};      // 0 target zone, 3 target name
    forms::Label Text1{*this, "Text1"};                                 // progress text
    forms::ProgressMeter CSMeter1{*this, "CSMeter1"};
    forms::ControlArray<forms::Button> CSCmdBtn1{*this, "CSCmdBtn1"};   // 0 コピー開始, 1 キャンセル
    forms::ListBox List1{*this, "List1"};

    // Opens the window modally over a list window (SO_HJN_0, or SO_YOU_0 with its editor).
    static void Disp(forms::Form& list, forms::Form* editor);
    void DispOn(forms::Form& list, forms::Form* editor);

    // The runs over the ticked rows, and the copy of one entry (false: nothing written).
    void Copy_MAIN_Hjn();
    void Copy_MAIN_You(const std::string& fileName);
    bool Copy_Hjn(const std::string& zone, const std::string& setName, const std::string& item,
                  const std::string& targetZone, const std::string& targetSet, const std::string& condition,
                  double targetZoneNumber);
    bool Copy_you(const std::string& fileName, const std::string& zone, const std::string& name, double zoneNumber,
                  const std::string& targetZone, const std::string& targetName, double targetZoneNumber);
    // CurrentMdbPath for a field's pick list: 0 the prefecture master, 3 the comparison tables.
    void mst_name(int index);

private:
    bool forFormats() const;
    bool askOverwrite(const std::string& what);
    void showList(int field);
    void listChosen();
    void zoneNumberEnter();
    forms::Form* list_ = nullptr;
    forms::Form* editor_ = nullptr;
    int listFor_ = -1;
    double numberOnFocus_ = 0;
};

namespace T_sisan {

// The copy of one stored comparison table to another zone and set name, inside the caller's
// transaction: 主テーブル, grades 1-100 and matrix cells (rows 1-100, columns 3-102). False when the
// source is missing.
bool CopyHjnRows(dao::Database& db, const std::string& zone, const std::string& setName, const std::string& condition,
                 const std::string& item, const std::string& targetZone, const std::string& targetSet,
                 double targetZoneNumber);
// The copy of one stored format to another name (rows 0..count), inside the caller's transaction.
bool CopyYou4Rows(dao::Database& db, const std::string& zone, const std::string& name, const std::string& targetName);

}  // namespace T_sisan
