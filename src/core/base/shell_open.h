// Opening documents, folders and URLs with the desktop's handler, and starting programs with
// parameters (KELMAR.ShellOpen, mdlFileOperaiotn.ShellOpenFile, ExploreFolder). Nothing goes
// through a shell: paths reach the handler as one argument, made absolute.
#pragma once

#include <string>

namespace KELMAR {

// The file (or URL) opens with its desktop handler; a relative file is taken in the program folder.
// Returns 0.
int ShellOpen(const std::string& file);
// With empty parameters the same; with parameters the file is started as a program with them (split
// as a Windows command line). A relative file is taken in the directory, the program folder when the
// directory is empty. Returns 0.
int ShellOpen(const std::string& file, const std::string& parameters, const std::string& directory = {});

}  // namespace KELMAR

namespace mdlFileOperaiotn {

// Above 32 when the handler was started; 2 when the file does not exist; 31 when no handler
// could be started.
int ShellOpenFile(const void* owner, const std::string& file, int showCommand = 5);
void ExploreFolder(const void* owner, const std::string& folder);
// The file manager's property window of the file; 0 when a file manager showed it, else 1.
int ShowFileProperties(const void* owner, const std::string& file);

}  // namespace mdlFileOperaiotn
