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

TimeAdjustmentContext& timeAdjustment() {
    static TimeAdjustmentContext t;
    return t;
}

void resetContext() {
    folders() = Folders{};
    openFile() = OpenFile{};
    session() = Session{};
    timeAdjustment() = TimeAdjustmentContext{};
}

}  // namespace core
