// The program's web engine, loaded on demand (see engine_on_demand.cpp): where its module lies.
#pragma once

#include <string>

namespace browser::qt {

// The module's file name, and the folder it is loaded from: the executable's folder unless set
// (a test that is not the program sets the program folder of the build).
inline constexpr const char* kWebEngineModule = "merovin-web.so";
void setWebEngineFolder(const std::string& folder);
// Whether the module was loaded (by a web page shown, or by this call when `load` is true).
bool webEngineLoaded(bool load = false);

}  // namespace browser::qt
