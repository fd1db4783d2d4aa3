/*
 * Keeps one process-wide map from control address to shared document; an entry keeps its document
 * alive until a null attach erases it or another document replaces it.
 */
#include "platform/report/preview_attach.h"

#include <map>

namespace report {

namespace {
std::map<const void*, std::shared_ptr<PreviewDocument>>& table() {
    static std::map<const void*, std::shared_ptr<PreviewDocument>> t;
    return t;
}
}  // namespace

void attachPreview(const void* control, std::shared_ptr<PreviewDocument> document) {
    if (document) table()[control] = std::move(document);
    else table().erase(control);
}

std::shared_ptr<PreviewDocument> attachedPreview(const void* control) {
    auto it = table().find(control);
    return it == table().end() ? nullptr : it->second;
}

}  // namespace report
