// Which control shows which preview document: the preview screen attaches its document to its
// surface control, and the forms Qt backend, creating the widget for that control, asks here and
// hosts a report::PreviewSurface (preview_surface.h) instead of a plain picture. Qt-free.
// The table and the surface share the document, so neither outlives the pages it paints.
#pragma once

#include <memory>

namespace report {

class PreviewDocument;

// nullptr detaches.
void attachPreview(const void* control, std::shared_ptr<PreviewDocument> document);
std::shared_ptr<PreviewDocument> attachedPreview(const void* control);

}  // namespace report
