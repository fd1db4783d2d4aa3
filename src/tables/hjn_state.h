// The program state around the comparison-table editor that its callers and the store share: the
// key of the table in hand, the flag that skips the save before a load, and the batch flag of the
// backup, restore and exchange tools that drive the editor hidden. The set name in force is
// core::openFile().CurrentHijunName.
#pragma once

#include <string>

namespace tables {

// CurrentHjnKey: 用途区域, 比準表名, 条件, 項目名 (texts), 用途区域番号 and 条件番号.
struct HjnKey {
    std::string zone;        // 用途区域
    std::string setName;     // 比準表名
    std::string condition;   // 条件
    std::string item;        // 項目名
    double zoneNumber = 0;        // 用途区域番号
    double conditionNumber = 0;   // 条件番号

    // All four texts non-blank after trimming (the stored and sought texts stay untrimmed).
    bool complete() const;
    bool empty() const;  // four empty texts and both numbers 0
};

struct HjnState {
    HjnKey CurrentHjnKey;
    // 1: a load into the editor does not first save the table on screen.
    int HjnSkipSave = 0;
    // 1 while a backup, restore or exchange tool drives the editor hidden: the store takes the key
    // and CurrentMdbPath as the tool set them and saves nothing first.
    int BatchMode = 0;
};

HjnState& hjnState();
void resetHjnState();

// WizardBatchFlag: 1 while an exchange wizard is open (the BatchMode above).
inline int& WizardBatchFlag() { return hjnState().BatchMode; }

}  // namespace tables
