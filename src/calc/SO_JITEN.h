// SO_JITEN: the time-adjustment rate table (時点修正率計算表) of the rate tables. Only its entry
// point is here: the table itself is not built yet, so Available() is false, the
// card buttons that open it stay disabled, and Disp refuses with an error rather than pretend a
// result.
#pragma once

namespace SO_JITEN {

// Its inputs (JitenInputs) are core::timeAdjustment(), set by the caller first; the table writes
// what it adopts into the caller's boxes named by CurrentSheetName ("SO_T01_1-1" .. "SO_T03_1").

// True once the table can be shown.
bool Available();

// Shows the table modally; true when the user adopted a rate.
bool Disp();

}  // namespace SO_JITEN
