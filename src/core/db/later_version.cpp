/*
 * Reads the stamps in a folder's SouzoFile.ini and compares them with the stamp built from the
 * running program's version. The check runs in layers: the refusal shows a message, the message is
 * built from a section name, and an empty string at either stage means the folder is let through.
 */
#include "core/db/later_version.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

#include "core/base/version.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/read_file.h"

namespace KELMAR {

namespace {

// Stops at one character, so a root "/" survives while "/data//" becomes "/data".
std::string folderWithoutSeparator(std::string folder) {
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
    return folder;
}

constexpr std::uint64_t kMaxStampFile = 1024 * 1024;

std::string stampFile(const std::string& folder) { return shell::resolveCase(folderWithoutSeparator(folder) + "/SouzoFile.ini"); }

// Upper-cases only the key, so `name` must be passed in capitals; blanks before the key are not
// trimmed.
bool sameKey(std::string key, const char* name) {
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return key == name;
}

}  // namespace

// The remainders cap the parts at 4, 2 and 2 digits, so version 5, 3, 12 gives "00050312".
std::string ProgramDataStamp() {
    char stamp[16];
    const core::ProgramVersion v = core::programVersion();
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d", v.majorPart % 10000, v.minorPart % 100, v.revision % 100);
    return stamp;
}

std::string LaterVersionSection(const std::string& folder) {
    if (folder.empty()) return {};
    std::string bytes;
    if (!shell::readWholeFile(stampFile(folder), bytes, nullptr, kMaxStampFile)) return {};
    std::istringstream in(bytes);
    const std::string running = ProgramDataStamp();
    std::string line, section, found;
    while (std::getline(in, line)) {
        // getline leaves the CR of a CRLF ending, which would make the value one character too
        // long for the size test below.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            const auto close = line.find(']');
            section = line.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            continue;
        }
        const auto eq = line.find('=');
        if (eq == std::string::npos || !sameKey(line.substr(0, eq), "VER")) continue;
        std::string v = line.substr(eq + 1);
        while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.pop_back();
        // With equal lengths and digits only, text order is numeric order: "00050401" >
        // "00050312". Other values are ignored, and the last later stamp in the file wins.
        if (v.size() == running.size() && std::all_of(v.begin(), v.end(), ::isdigit) && v > running) found = section;
    }
    return found;
}

std::string LaterVersionRefusal(const std::string& folder) {
    const std::string section = LaterVersionSection(folder);
    if (section.empty()) return {};
    return "このファイルは新しいバージョンのプログラムで更新されています。\n"
           "このバージョンでは開けないため、ファイルには手を加えません。\n[" +
           folderWithoutSeparator(folder) + "/SouzoFile.ini] [" + section + "]";
}

bool RefuseLaterVersionFolder(const std::string& folder) {
    const std::string message = LaterVersionRefusal(folder);
    if (message.empty()) return false;
    forms::MsgBox(message, forms::vbExclamation);
    return true;
}

}  // namespace KELMAR
