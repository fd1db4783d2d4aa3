// Addresses of the web pages the program opens in the user's browser, kept as settings: the
// program folder's "Kelmar.ini", section "Web". A key holds either a whole http(s) address or a path
// that goes after the system's web service host, [Web] "Server".
#pragma once

#include <string>

namespace MduMap {

// True for an address that starts with "http://" or "https://".
bool IsWebAddress(const std::string& text);

// [Web] `key`, or `defaultValue` when the key is empty; a value that is not a whole address is put
// after [Web] "Server" (a "/" between them). Empty when no whole address comes out.
std::string WebServiceAddress(const std::string& key, const std::string& defaultValue);

// The one way a web page from a setting reaches the desktop's opener: an http(s) address opens in
// the browser; anything else (a file, a share, another scheme) is refused with
// `what` + "アドレスが正しくありません（Kelmar.ini [Web] " + key + "）。" and what to set. True when opened.
bool OpenWebPage(const std::string& address, const std::string& what, const std::string& key);

}  // namespace MduMap
