#include "maps/web_addresses.h"

#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "platform/forms/message_box.h"

namespace MduMap {

bool IsWebAddress(const std::string& s) { return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0; }

bool OpenWebPage(const std::string& address, const std::string& what, const std::string& key) {
    if (!IsWebAddress(address)) {
        forms::MsgBox(what + "アドレスが正しくありません（Kelmar.ini [Web] " + key +
                          "）。\nhttp:// または https:// で始まるアドレスを設定してください。",
                      forms::vbExclamation);
        return false;
    }
    KELMAR::ShellOpen(address);
    return true;
}

std::string WebServiceAddress(const std::string& key, const std::string& defaultValue) {
    auto trimmed = [](std::string s) {
        s.erase(0, s.find_first_not_of(" \t"));
        s.erase(s.find_last_not_of(" \t") + 1);
        return s;
    };
    std::string value = trimmed(KELMAR::ReadKelmarIni("Web", key));
    if (value.empty()) value = defaultValue;
    if (!IsWebAddress(value)) {
        std::string server = trimmed(KELMAR::ReadKelmarIni("Web", "Server"));
        if (server.empty()) return {};
        if (server.back() != '/') server += '/';
        if (!value.empty() && value.front() == '/') value.erase(0, 1);
        value = server + value;
    }
    return IsWebAddress(value) ? value : std::string();
}

}  // namespace MduMap
