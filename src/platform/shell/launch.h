// Starting outside programs: always with an argument list (posix_spawn), never through a shell,
// so blanks, quotes, "$", ";" or a leading "-" in a path reach the program as they are.
// Documents, folders and URLs open with the desktop's handler, xdg-open.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct LaunchResult {
    bool started = false;
    int error = 0;       // errno when not started
    int exitStatus = -1; // with wait: the program's exit status (-1 when it did not exit normally)
};

// Runs program (looked up on PATH when it holds no "/") with args as argv[1..], in workingDir when
// not empty. Without wait the child is reaped in the background.
LaunchResult startProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::string& workingDir = {}, bool wait = false);

// True for a URL with a scheme of two or more letters followed by "://", or "mailto:".
bool looksLikeUrl(const std::string& target);

// The argument xdg-open receives for a target: a URL unchanged; a path made absolute against
// baseDir (or the current folder), so it can never be read as an option.
std::string desktopArgument(const std::string& target, const std::string& baseDir = {});

// Opens a document, folder or URL with xdg-open. A path that does not exist is not started
// (error ENOENT).
LaunchResult openWithDesktop(const std::string& target, const std::string& baseDir = {}, bool wait = false);

// A file:// URL of an absolute path, every byte but unreserved characters and "/" percent-encoded.
std::string fileUrl(const std::string& absolutePath);

// Asks the file manager (org.freedesktop.FileManager1 over the session bus, through dbus-send)
// to show the item's properties; waits for its answer (3 s at most). Not started when the item is
// missing or no file manager answered.
LaunchResult showItemProperties(const std::string& path, const std::string& baseDir = {});

// Splits a Windows-style parameter text into arguments (blanks separate, double quotes group,
// backslashes escape a quote), for the few calls that pass parameters to a program.
std::vector<std::string> splitParameters(const std::string& parameters);

}  // namespace shell
