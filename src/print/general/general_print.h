// The general report print screen joins the navigation: menu 123 "評 価 書 印 刷" and the report
// sheets' "ID_印刷" / "ID_S-2-1印刷" find it by its window name "SO_PRN_01".
#pragma once

namespace print {

void RegisterGeneralPrint();

}  // namespace print
