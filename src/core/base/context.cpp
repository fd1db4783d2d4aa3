#include "core/base/context.h"

#include "core/base/sheet_handover.h"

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

CaseHandOver& caseHandOver() {
    static CaseHandOver h;
    return h;
}

void resetContext() {
    folders() = Folders{};
    openFile() = OpenFile{};
    session() = Session{};
    timeAdjustment() = TimeAdjustmentContext{};
    caseHandOver() = CaseHandOver{};
}

}  // namespace core
