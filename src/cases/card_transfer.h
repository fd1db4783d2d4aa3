// The generic transfer between a card form's controls and the value tables of its case: every
// number box of ImNumber1, text box of ImText1, three-dimensional check box, option button and grid
// cell is stored by its kind, name and index alone, so a card gains an input without a change here.
//
//   ImNumber1(i)          -> 実数テーブル, コントロール番号 i (Null for an empty box)
//   ImText1(i)            -> 文字テーブル (MaxLength 1-100) or メモテーブル (above 100), number i
//   three-dimensional check box (i) -> 実数テーブル, i + 200, 1 / 0
//   option button (i)     -> 実数テーブル, i + 300, 1 / 0
//   grid (i), rows and columns from 1: number cells (float, check, number) -> SS実数テーブル,
//   edit cells -> SS文字テーブル; the grids Spd and vaSpread2 are never stored.
//
// A text box without a length limit keeps its text in 文字テーブル while it fits the 100
// characters of that table and in メモテーブル beyond, so no text is cut or refused.
//
// The five tables of one transfer (the store's JireiRsSlots 1 to 5) are read once per call, the case's
// rows of the form by one query each, and written by prepared statements (store/owner_rows.h): no seek
// per control. The database in hand (JireiDbSlots slot 1) is the caller's.
#pragma once

#include <string>

namespace dao { class Database; }
namespace forms { class Form; }

// Writes every stored control of the form for the case, editing rows in place and adding the
// missing ones; never deletes. Callers run it inside the case's transaction (store/transaction.h). Asks and shows nothing. An error (a table missing from an old file, a
// grid text beyond 100 characters, a locked row) stops the walk and reaches the caller, whose
// transaction then leaves the case as it was.
void PutFormControls(dao::Database& db, forms::Form& form, const std::string& caseName, double caseNumber);

// Every value the form shows in its boxes, ticks, options, drop-downs and grids (the key boxes and
// the list pane aside), as one text: a card showing what it showed as its case was loaded has nothing to save.
std::string ShownValues(const forms::Form& form);

namespace Sou_jirei {

// Fills every stored control of the form from the case's rows. Rows are looked up under formName,
// which the call sets to the form's own name when it is empty (a form can be filled from rows another
// form saved: SO_T02_2 from "SO_T01_2"). Controls without a row keep what they hold. Nothing escapes:
// a missing table or a failing control leaves those controls as they are.
void GetFormControls(dao::Database& db, forms::Form& form, const std::string& caseName, double caseNumber,
                     std::string& formName);

}  // namespace Sou_jirei
