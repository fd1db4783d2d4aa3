// Where a page may go: the profile shared by every page view, the scheme that serves each view's
// page folder, and the filter that passes only that scheme and the view's tile host.
#pragma once

#include <QString>
#include <QUrl>

class QWebEngineProfile;

namespace browser {
struct TileSource;
}

namespace browser::qt {

inline constexpr const char* kPageScheme = "merovin-page";
// Registers the page scheme with the engine, once; before the engine starts (its first page).
void registerPageScheme();

// The profile of page views (in memory: nothing of a page is kept on the disk).
QWebEngineProfile* pageProfile();

// Gives a page folder its own address for a view: merovin-page://v<n>/ serves the files under
// `folder`, with the view's tile service. Answers the address of `file` inside it.
QUrl servePage(int viewId, const QString& folder, const QString& file, const TileSource& tiles);
// The view no longer shows a page: its address serves nothing any more.
void stopServing(int viewId);

// The origin ("scheme://host:port") and path start of a tile address template; empty when it is no
// http(s) address.
struct TileOrigin {
    QString scheme;
    QString host;
    int port = -1;
    QString pathStart;
    bool valid() const { return !host.isEmpty(); }
};
TileOrigin tileOrigin(const QString& urlTemplate);
// True when `url` is a request a page of that tile service may make.
bool tileRequestAllowed(const TileOrigin& origin, const QUrl& url);

}  // namespace browser::qt
