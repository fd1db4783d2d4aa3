// The per-user settings store that stands in for the registry: one CP932 ini file per
// application name in $XDG_CONFIG_HOME/Tovalen/ (~/.config/Tovalen/ when the variable is unset
// or not absolute), sections and keys as the caller names them. Values are not capped.
#pragma once

#include <string>
#include <string_view>

namespace profile {

// The folder of the store, without a trailing separator. Read from the environment on each call;
// "" for a user without a home (nothing is then stored).
std::string userSettingsFolder();
// The file that holds one application's settings ("" as the folder).
std::string userSettingsFile(std::string_view appName);

// The stored text, or defaultValue when there is none.
std::string getUserSetting(std::string_view appName, std::string_view section, std::string_view key,
                           std::string_view defaultValue = {});
// Creates the folder when missing. False when the value could not be stored.
bool saveUserSetting(std::string_view appName, std::string_view section, std::string_view key, std::string_view value);
bool deleteUserSetting(std::string_view appName, std::string_view section, std::string_view key);

}  // namespace profile
