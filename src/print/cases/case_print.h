// The case card print dialog joins the program: the cards' "カード印刷" and the case list reach it
// through SOU_JireiPrn::Disp once this has run (the main menu runs it at start).
#pragma once

namespace print {

void RegisterCasePrint();

}  // namespace print
