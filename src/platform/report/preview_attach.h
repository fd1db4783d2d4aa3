// Which control shows which preview document: the preview screen attaches its document to its
// surface control, and the forms Qt backend, creating the widget for that control, asks here and
// hosts a report::PreviewSurface (preview_surface.h) instead of a plain picture. Qt-free.
#pragma once

namespace report {

class PreviewDocument;

// nullptr detaches.
void attachPreview(const void* control, PreviewDocument* document);
PreviewDocument* attachedPreview(const void* control);

}  // namespace report
