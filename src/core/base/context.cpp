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

Session& session() {
    static Session s;
    return s;
}

void resetContext() {
    folders() = Folders{};
    openFile() = OpenFile{};
    session() = Session{};
}

}  // namespace core
