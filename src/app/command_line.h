// The program's command line and the environment it sets itself before the toolkit starts.
//
//   merovin                          the program, its program folder beside the executable
//   merovin --program-folder DIR     the program with DIR as its program folder (the launcher of the
//                                    package passes each user's own folder this way)
//   merovin --message TEXT           TEXT in a message window, then the end (the launcher's errors
//                                    for a user who started it from the desktop's menu)
//   merovin --help | --version       an answer on standard output, without a window
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace command_line {

struct Request {
    enum class Kind { Run, Help, Version, Message, Refused };
    Kind kind = Kind::Run;
    std::string programFolder;  // Run: empty for the folder of the executable
    std::string text;           // Message: what to show; Refused: why, for standard error
};

// The arguments after the program's name. "--name value" and "--name=value" are the same.
Request parse(const std::vector<std::string>& args);

// What --help and --version print (each ends with a line break).
std::string helpText();
std::string versionText();

// The locale settings the program puts in its environment so that the toolkit's own windows (the
// file dialog's dates, sizes and texts) are Japanese whatever the system's language, also where
// no Japanese locale is installed: the toolkit reads these names, not the C library's data. Each
// pair is a name and the value to set; `current` reads the environment (nullptr when unset).
std::vector<std::pair<std::string, std::string>> japaneseLocale(const std::function<const char*(const char*)>& current);

}  // namespace command_line
