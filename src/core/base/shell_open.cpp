#include "core/base/shell_open.h"

#include "core/base/context.h"
#include "platform/shell/files.h"
#include "platform/shell/launch.h"

namespace KELMAR {

// Kept apart from the form with parameters, which starts whatever program it is given: its callers
// answer for what they start, those of this one only open a page, a document or a folder.
int ShellOpen(const std::string& file) {
    shell::openWithDesktop(file, core::folders().ProgramFolder);
    return 0;
}

int ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory) {
    const std::string dir = directory.empty() ? core::folders().ProgramFolder : directory;
    if (parameters.find_first_not_of(' ') == std::string::npos) {
        shell::openWithDesktop(file, dir);
    } else {
        // A bare program name that is not in the directory is looked up on PATH.
        std::string program = shell::desktopArgument(file, dir);
        if (file.find('/') == std::string::npos && !shell::exists(program)) program = file;
        shell::startProgram(program, shell::splitParameters(parameters), dir);  // lets go for its callers
    }
    return 0;
}

}  // namespace KELMAR

namespace mdlFileOperaiotn {

int ShellOpenFile(const void*, const std::string& file, int) {
    const std::string dir = core::folders().ProgramFolder;
    if (!shell::looksLikeUrl(file) && !shell::exists(shell::desktopArgument(file, dir))) return 2;
    return shell::openWithDesktop(file, dir).started ? 33 : 31;
}

int ShowFileProperties(const void*, const std::string& file) {
    return shell::showItemProperties(file, core::folders().ProgramFolder).started ? 0 : 1;
}

void ExploreFolder(const void*, const std::string& folder) { shell::openWithDesktop(folder, core::folders().ProgramFolder); }

}  // namespace mdlFileOperaiotn
