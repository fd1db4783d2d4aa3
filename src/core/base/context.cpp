#include "core/base/context.h"

namespace core {

Folders& folders() {
    static Folders f;
    return f;
}

OpenFile& openFile() {
    static OpenFile f;
    return f;
}

void resetContext() {
    folders() = Folders{};
    openFile() = OpenFile{};
}

}  // namespace core
