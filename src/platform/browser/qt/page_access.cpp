/*
 * Gives each web view its own page address, answers requests to it, and blocks requests that are
 * neither for the view's own pages nor for its map tiles. servePage stores a record under the
 * view's number and puts that number into the address as its host; viewIdOf reads it back from
 * every request to find the record. PageRequestFilter decides first whether a request may go out,
 * then PageSchemeHandler answers those for the page scheme. Both are installed on the one profile
 * and share the record map, which is used under servedLock. A view has to be registered with
 * servePage before its address is loaded.
 */
#include "platform/browser/qt/page_access.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

#include <map>

#include "platform/browser/web_view.h"

namespace browser::qt {

namespace {

struct Served {
    QString root;  // canonical folder, with a trailing "/"
    QByteArray settings;
    TileOrigin tiles;
};

// Views and what they serve; the interceptor reads it on the engine's I/O thread.
QMutex servedLock;
// The caller holds servedLock for as long as it uses the map or an iterator into it.
std::map<int, Served>& served() {
    static std::map<int, Served> s;
    return s;
}

// A host of v12 gives 12. Another scheme, a host without the leading v or one without a number
// gives -1.
int viewIdOf(const QUrl& url) {
    if (url.scheme() != QLatin1String(kPageScheme)) return -1;
    const QString host = url.host();
    if (!host.startsWith('v')) return -1;
    bool ok = false;
    const int id = host.mid(1).toInt(&ok);
    return ok ? id : -1;
}

// Goes by the last extension only, in either case; an unknown one is sent as plain bytes.
QByteArray mimeOf(const QString& path) {
    const QString ext = QFileInfo(path).suffix().toLower();
    if (ext == "html" || ext == "htm") return "text/html";
    if (ext == "js") return "text/javascript";
    if (ext == "css") return "text/css";
    if (ext == "png") return "image/png";
    if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
    if (ext == "gif") return "image/gif";
    if (ext == "svg") return "image/svg+xml";
    if (ext == "xml" || ext == "kml") return "application/xml";
    if (ext == "json") return "application/json";
    return "application/octet-stream";
}

class PageSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        if (job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        const QUrl url = job->requestUrl();
        Served s;
        {
            QMutexLocker lock(&servedLock);
            auto it = served().find(viewIdOf(url));
            if (it == served().end()) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            // Copied so that the lock is free while files are read. A view that stops or changes
            // page meanwhile does not disturb this request.
            s = it->second;
        }
        const QString path = QDir::cleanPath(url.path());
        QByteArray data;
        QByteArray mime = mimeOf(path);
        // The two names under /merovin/ are answered before the folder is looked at, so files of
        // the same name in it are never served.
        if (path == "/merovin/settings.js") {
            data = s.settings;
        } else if (path == "/merovin/qwebchannel.js") {
            QFile f(":/qtwebchannel/qwebchannel.js");  // lets go: a resource built into the program, opened to read
            if (!f.open(QIODevice::ReadOnly)) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            data = f.readAll();
        } else {
            // Only files inside the page's folder, whatever the address or a link says.
            const QString file = QFileInfo(s.root + path.mid(1)).canonicalFilePath();
            // The canonical path has its links resolved and is empty when nothing is there. The
            // slash ending the root matters: without it a folder named page would also match its
            // neighbour page-old.
            if (file.isEmpty() || !file.startsWith(s.root) || !QFileInfo(file).isFile()) {
                job->fail(QWebEngineUrlRequestJob::UrlNotFound);
                return;
            }
            // Opened without waiting: a named pipe swapped in since the look holds no page up.
            const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            struct stat st {};
            QFile f;
            // The check is made on the opened descriptor rather than on the name, so it concerns
            // the very file that is read.
            if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
                // Once f is open it closes the descriptor itself; until then that is done here.
                if (fd >= 0 && !f.isOpen()) ::close(fd);
                job->fail(QWebEngineUrlRequestJob::RequestFailed);
                return;
            }
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            data = f.readAll();
        }
        // The reply is read after this method returns, so the buffer belongs to the job and goes
        // with it.
        auto* buffer = new QBuffer(job);
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        job->reply(mime, buffer);
    }
};

class PageRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QUrl url = info.requestUrl();
        const int page = viewIdOf(info.firstPartyUrl());
        if (url.scheme() == QLatin1String(kPageScheme)) {
            // A page reads its own folder only.
            const int target = viewIdOf(url);
            // A page of v3 asking for a file of v4 is blocked. Main-frame loads pass, as that is
            // how a view opens its page.
            if (page != target && info.resourceType() != QWebEngineUrlRequestInfo::ResourceTypeMainFrame)
                info.block(true);
            return;
        }
        QMutexLocker lock(&servedLock);
        auto it = served().find(page);
        const bool tile = it != served().end() && tileRequestAllowed(it->second.tiles, url);
        // Tiles load only as parts of a page; opening a tile address as the page itself is
        // blocked.
        if (!tile || info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame) info.block(true);
    }
};

}  // namespace

TileOrigin tileOrigin(const QString& urlTemplate) {
    // The template's placeholders are no part of the host; cut the address at the first one.
    const int brace = urlTemplate.indexOf('{');
    const QUrl url(brace < 0 ? urlTemplate : urlTemplate.left(brace));
    TileOrigin o;
    const QString scheme = url.scheme().toLower();
    // A template with a placeholder in the host has nothing left there after the cut, so the
    // origin stays invalid and no tile request passes.
    if ((scheme != "http" && scheme != "https") || url.host().isEmpty()) return o;
    o.scheme = scheme;
    o.host = url.host().toLower();
    // Filling in the default port makes an address that names it equal to one that leaves it out.
    o.port = url.port(scheme == "https" ? 443 : 80);
    o.pathStart = url.path();
    return o;
}

// The path is compared as a plain prefix: for /tiles/{z}/{x}.png it must begin with /tiles/. The
// host must match whole, so a subdomain does not pass.
bool tileRequestAllowed(const TileOrigin& origin, const QUrl& url) {
    if (!origin.valid()) return false;
    const QString scheme = url.scheme().toLower();
    return scheme == origin.scheme && url.host().toLower() == origin.host &&
           url.port(scheme == "https" ? 443 : 80) == origin.port && url.path().startsWith(origin.pathStart) &&
           url.userInfo().isEmpty();
}

// Made on the first call and then shared by all views. registerPageScheme must have run before,
// since the engine takes new schemes only before it starts.
QWebEngineProfile* pageProfile() {
    static QWebEngineProfile* profile = [] {
        auto* p = new QWebEngineProfile();  // no storage name: kept in memory only
        p->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->installUrlSchemeHandler(kPageScheme, new PageSchemeHandler(p));
        p->setUrlRequestInterceptor(new PageRequestFilter(p));
        return p;
    }();
    return profile;
}

QUrl servePage(int viewId, const QString& folder, const QString& file, const TileSource& tiles) {
    Served s;
    s.root = QFileInfo(folder).canonicalFilePath();
    if (!s.root.endsWith('/')) s.root += '/';
    s.tiles = tileOrigin(QString::fromStdString(tiles.urlTemplate));
    // The page reads this as a script. A template that gave no valid origin is passed on as an
    // empty address, in step with the filter, which would block its tiles.
    s.settings = QByteArray("window.MerovinSettings={\"tiles\":{\"url\":") +
                 QByteArray::fromStdString(jsonString(s.tiles.valid() ? tiles.urlTemplate : std::string())) +
                 ",\"attribution\":" + QByteArray::fromStdString(jsonString(tiles.attribution)) +
                 ",\"maxZoom\":" + QByteArray::number(tiles.maxZoom) + "}};\n";
    {
        QMutexLocker lock(&servedLock);
        // Replaces what the view served before, tile origin included.
        served()[viewId] = s;
    }
    QUrl url;
    url.setScheme(kPageScheme);
    url.setHost("v" + QString::number(viewId));
    // Only the file's own name is kept, so the page has to lie directly in the folder:
    // sub/map.html becomes /map.html.
    url.setPath("/" + QFileInfo(file).fileName());
    return url;
}

// Later requests find no record: page files are answered as not found and tiles are blocked.
void stopServing(int viewId) {
    QMutexLocker lock(&servedLock);
    served().erase(viewId);
}

}  // namespace browser::qt
