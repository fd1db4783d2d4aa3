// The routine itself: what it does is not judged, but its one-file form that may rename over a
// name is, where it is called.
#include <cstdio>
#include <string>

namespace shell {

bool commitWork(const std::string& work, const std::string& target) { return std::rename(work.c_str(), target.c_str()) == 0; }

int putInPlace(const std::string& temporary, const std::string& target, bool replace) {
    if (replace) return std::rename(temporary.c_str(), target.c_str());  // lets go for its callers
    return temporary == target ? 0 : 17;
}

// A writer's opening on the file whose name it takes when committed (its commit is marked as judged
// there): the check judges every call of it.
class SafeWriter {
public:
    [[gnu::noinline]] bool openFor(const std::string& target);
    std::string target_;
};

bool SafeWriter::openFor(const std::string& target) {
    target_ = target;
    return !target.empty();
}

}  // namespace shell
