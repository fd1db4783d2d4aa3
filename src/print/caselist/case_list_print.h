// The case list print joins the program: the case list's "ID_一覧印刷" reaches the dialog through
// SOU_JireiPrn2::Disp once this has run (the main menu runs it at start).
#pragma once

namespace print {

void RegisterCaseListPrint();

}  // namespace print
