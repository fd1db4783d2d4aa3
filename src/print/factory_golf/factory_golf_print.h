// The large-factory and golf-course print screens join the navigation: menus 221/311 (reports) and
// 222/312 (case cards), and the pages' "ID_印刷", "ID_F-2-1印刷", "ID_G-2-2印刷" find the report
// screens by their window names.
#pragma once

namespace print {

void RegisterFactoryGolfPrint();

}  // namespace print
