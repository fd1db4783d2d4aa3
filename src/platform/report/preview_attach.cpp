#include "platform/report/preview_attach.h"

#include <map>

namespace report {

namespace {
std::map<const void*, PreviewDocument*>& table() {
    static std::map<const void*, PreviewDocument*> t;
    return t;
}
}  // namespace

void attachPreview(const void* control, PreviewDocument* document) {
    if (document) table()[control] = document;
    else table().erase(control);
}

PreviewDocument* attachedPreview(const void* control) {
    auto it = table().find(control);
    return it == table().end() ? nullptr : it->second;
}

}  // namespace report
