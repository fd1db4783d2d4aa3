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

}  // namespace core
