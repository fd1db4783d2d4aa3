// Build step: writes the base copies of the code databases into the program folder's Kihon/CODE
// from the lists built into the program: make_base_codes <folder>.
#include <cstdio>
#include <exception>

#include "masters/codes/code_databases.h"
#include "platform/dao/database.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // The shipped files are the same whichever build makes them; each tool has a seed of its own, so
    // that no file of one takes the identity of a file of the other.
    dao::setBuildIdentitySeed("merovin base data: code lists");
    try {
        const int written = masters::codes::writeBaseCodeDatabases(argv[1]);
        std::printf("%d code databases in %s\n", written, argv[1]);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
