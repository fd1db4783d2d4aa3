// The routine itself: what it does is not judged here, but its one-file form that may rename over
// a name is.
#include <cstdio>

namespace shell {

bool Replacement::commit() {
    ::rename(work_.c_str(), folder_.c_str());
    return ::unlink(old_.c_str()) == 0;
}

int putInPlace(const std::string& temporary, const std::string& target, bool replace) {
    if (replace) return ::rename(temporary.c_str(), target.c_str());  // lets go for its callers
    return renameNoReplace(temporary, target) ? 0 : 17;
}

}  // namespace shell
