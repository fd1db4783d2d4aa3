// The program's own version, major.minor.revision, as the build was configured. One generated
// source holds the numbers, so a build of another version compiles that source alone.
#pragma once

#include <string>

namespace core {

struct ProgramVersion {
    int majorPart = 0;
    int minorPart = 0;
    int revision = 0;
};

ProgramVersion programVersion();
// "2026.1.0": the three numbers as they are, with dots.
std::string programVersionText();

// The revision of the sources the program was built from ("r10822", the number its Debian package
// carries), which the program sets as it starts; "" when it is not known (a build outside a git
// checkout, the tests).
void setProgramRevision(std::string revision);
const std::string& programRevision();
// "2026.1.0+r10822" as the package's version says it, or the version alone without a revision.
std::string programReleaseText();

}  // namespace core
