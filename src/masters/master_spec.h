// Master kinds and text lengths by list number, and the shared pick-list state.
#pragma once

#include <string>

namespace masters {

// The pick-list globals that screens set before they open a list and read in its handler.
struct PickState {
    int MasterKind = 0;        // list kind of the master in hand (0: unknown number)
    int MasterTextLength = 0;  // bytes to which list texts are cut or padded
    int PickListTarget = 0;    // which field the open list of a screen serves
};

PickState& pickState();
void resetPickState();

// Kind and width of a list number without touching the globals.
struct MasterSpec {
    int kind = 0;
    int length = 0;
};
MasterSpec masterSpecOf(int listNumber);

// List numbers whose source is a case database of the open valuation file (case names).
bool isCaseNameList(int listNumber);
// File and title of a case-name list ("SO_T01.MDB", "取引事例一般マスタ"); empty for other numbers.
std::string caseNameListFile(int listNumber);
std::string caseNameListTitle(int listNumber);

}  // namespace masters

namespace KELMAR {

// Sets MasterKind and MasterTextLength for a list number: 1 gives kind 1 and 30; masters
// 2-136 kind 2 (lined) or 3 with their catalogue length (111 listed as kind 3; 72 at 14);
// 141-146 and the case-name lists their own number as kind; 902 kind 4 and 4; else 0 and 0.
void SetMasterSpec(int listNumber);

}  // namespace KELMAR
