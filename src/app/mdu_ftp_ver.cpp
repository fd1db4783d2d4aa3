/*
 * Fetches a version file from the configured server, stores it in the program folder and compares
 * the version it names with the running program's own. StartVersionDownload sends the request;
 * FinishVersionDownload waits for it, stores the body and returns the result that
 * CompareWithPublished takes. UpdateCheck holds the request between these two halves and picks the
 * window to show. Two session flags are shared along the way, MapFunctionsEnabled and
 * VersionCheckFailed, and the second has to be cleared before a check starts. Errors inside the
 * download and the comparison come back as 0 rather than as exceptions.
 */
#include "app/mdu_ftp_ver.h"

#include <chrono>
#include <filesystem>

#include "app/frm_ver_check.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/version.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/net/http.h"
#include "platform/profile/ini_file.h"
#include "platform/shell/safe_file.h"
#include "platform/text/whole_number.h"

namespace fs = std::filesystem;

namespace MduFtpVer {

namespace {

constexpr const char* kSettingsSection = "Update";
constexpr const char* kCheckFolder = "MerovinVerCheck";
constexpr const char* kVersionFile = "MerovinVer.Ini";
constexpr std::size_t kBodyCap = 1000000;

// Gives an empty text when s holds nothing but blanks, so callers can test empty() for a missing
// setting; the early return keeps npos out of the substr arithmetic.
std::string trim(const std::string& s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string twoDigits(int n) {
    std::string s = std::to_string(n);
    return s.size() < 2 ? "0" + s : s;
}

// The numeric parts of a version text; empty when it is not one.
std::vector<long long> versionParts(const std::string& text) {
    std::vector<long long> parts;
    std::string t = trim(text);
    if (t.empty()) return {};
    size_t start = 0;
    while (true) {
        size_t dot = t.find('.', start);
        std::string part = t.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // An empty part makes the whole text no version, so "2025..1" and "2025." both give an
        // empty list. Nine digits at most keep each part well within long long.
        if (part.empty() || part.size() > 9) return {};
        for (char c : part)
            if (c < '0' || c > '9') return {};
        parts.push_back(text::leadingWholeNumber<long long>(part).value_or(0));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts;
}

net::HttpOptions requestOptions() {
    net::HttpOptions o;
    o.connectTimeoutMs = 10000;
    o.totalTimeoutMs = 30000;
    o.maxBodyBytes = kBodyCap;
    o.userAgent = "GetVerFile";
    return o;
}

}  // namespace

UpdateSettings Settings() {
    UpdateSettings s;
    s.Server = trim(KELMAR::ReadKelmarIni(kSettingsSection, "Server"));
    s.Edition = trim(KELMAR::ReadKelmarIni(kSettingsSection, "Edition"));
    if (s.Edition.empty()) s.Edition = "Merovin2025";
    s.HomePage = trim(KELMAR::ReadKelmarIni(kSettingsSection, "HomePage"));
    return s;
}

std::string VersionIniPath() { return QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + kVersionFile; }

std::string VersionFileUrl() {
    std::string base = Settings().Server;
    if (base.empty()) return {};
    if (base.back() != '/') base += '/';
    return base + "VerCheck/" + kCheckFolder + "/" + kVersionFile;
}

int CompareVersions(const std::string& a, const std::string& b, bool* ok) {
    std::vector<long long> pa = versionParts(a), pb = versionParts(b);
    if (ok) *ok = !pa.empty() && !pb.empty();
    // 0 here means not comparable, not equal; only ok tells the two apart.
    if (pa.empty() || pb.empty()) return 0;
    for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        // The shorter version is filled up with zeros: "2025.2" against "2025.2.0" gives 0,
        // against "2025.2.1" it gives -1.
        long long x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

bool VersionRequest::ready() const {
    // A request that was never sent counts as ready, so nobody waits for it. The zero time-out
    // only asks for the state and does not block.
    return !reply.valid() || reply.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

VersionRequest StartVersionDownload() {
    // Switched off before anything can fail, so each early return leaves them off until
    // FinishVersionDownload has stored an answer and looked into it.
    core::session().MapFunctionsEnabled = false;
    VersionRequest r;
    try {
        const std::string url = VersionFileUrl();
        if (url.empty()) return r;  // no server configured: no answer, no network access
        net::HttpOptions o = requestOptions();
        // The flag is shared with the caller's VersionRequest, so a store(true) there is seen
        // through this copy as well.
        o.cancel = r.cancel;
        r.reply = net::httpGetAsync(url, o);
    } catch (...) {
        // Nothing sent: the finish reports no answer.
    }
    return r;
}

int FinishVersionDownload(VersionRequest& request) {
    auto& session = core::session();
    try {
        // Also the way out of a second call: get() below leaves the future invalid, so a reply is
        // taken once.
        if (!request.reply.valid()) return 0;
        // The windows keep painting while the reply is awaited. Every wait ends: the request's
        // own time-outs bound it.
        while (!request.ready()) {
            forms::DoEvents();
            request.reply.wait_for(std::chrono::milliseconds(30));
        }
        net::HttpResult r = request.reply.get();
        if (!r.ok()) return 0;
        const std::string target = VersionIniPath();
        // lets go: the program's own copy of the version file it downloads
        if (!shell::writeFileSafely(target, r.body)) return 0;
        // Only a reply that is the version file counts as the server's answer: a portal's or
        // proxy's page must not switch the map functions on.
        session.MapFunctionsEnabled = profile::hasSection(target, Settings().Edition);
        return -1;
    } catch (...) {
        return 0;
    }
}

int DownloadVersionFile() {
    VersionRequest request = StartVersionDownload();
    return FinishVersionDownload(request);
}

std::string ReadVersionIni(const std::string& section, const std::string& key) {
    try {
        return QvGlobal::ReadIni(section, key, VersionIniPath());
    } catch (...) {
        return {};
    }
}

std::string GetExeVersionText(const std::string& path) {
    std::string name = lower(fs::path(path).filename().string());
    std::string own = lower(core::folders().ProgramName);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0) name.resize(name.size() - 4);
    // Only the name decides and the file is not opened, so a path without ".exe" is accepted too.
    // Both sides are in lower case by now.
    if (name.empty() || (name != "merovin" && name != own)) return {};
    const core::ProgramVersion v = core::programVersion();
    return std::to_string(v.majorPart) + "." + twoDigits(v.minorPart) + "." + twoDigits(v.revision);
}

int IsNewerVersionPublished(const std::string& section, const std::string& path, int k) {
    // Cleared before the download, because CompareWithPublished sets the flag but does not reset
    // it.
    core::session().VersionCheckFailed = false;
    return CompareWithPublished(DownloadVersionFile(), section, path, k);
}

int CompareWithPublished(int downloaded, const std::string& section, const std::string& path, int k) {
    auto& session = core::session();
    try {
        if (downloaded == 0) {
            session.VersionCheckFailed = true;
            return 0;
        }
        std::string published = trim(ReadVersionIni(section, k != 0 ? "2" : "1"));
        std::string own = trim(GetExeVersionText(path));
        // A missing published version or a foreign file is not a failed check: the flag stays
        // clear and the answer is simply not newer.
        if (published.empty() || own.empty()) return 0;
        bool ok = false;
        int c = CompareVersions(own, published, &ok);
        return ok && c < 0 ? -1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace MduFtpVer

namespace MduMAStartup {

void CheckForUpdate(int mode) {
    UpdateCheck check(mode);
    check.finish();
}

UpdateCheck::UpdateCheck(int mode) : mode_(mode) {
    core::session().VersionCheckFailed = false;
    request_ = MduFtpVer::StartVersionDownload();
}

UpdateCheck::~UpdateCheck() {
    // A request still running is ended rather than waited for (its thread is joined here).
    if (request_.reply.valid() && !request_.ready()) request_.cancel->store(true);
}

void UpdateCheck::cancel() {
    cancelled_ = true;
    request_.cancel->store(true);
}

void UpdateCheck::finish() {
    try {
        const int downloaded = MduFtpVer::FinishVersionDownload(request_);
        // Read after the wait, since window events handled during it may have called cancel().
        if (cancelled_) return;
        // The start-up check (mode 1) compares with key "1" of the edition's section, the dialog's
        // check with key "2".
        const int k = mode_ == 1 ? 0 : 1;
        const auto settings = MduFtpVer::Settings();
        const std::string exe =
            QvGlobal::AddPathSeparator(core::folders().ProgramFolder) +
            (core::folders().ProgramName.empty() ? std::string("merovin") : core::folders().ProgramName);
        const bool newer = MduFtpVer::CompareWithPublished(downloaded, settings.Edition, exe, k) != 0;
        if (!newer) {
            if (mode_ == 1) return;
            // A failed download and a version that is not newer both arrive here as not newer; the
            // flag tells them apart.
            if (!core::session().VersionCheckFailed) {
                FrmVerCheck dialog;
                dialog.Disp(9);
            } else {
                forms::MsgBox("確認がとれませんでした。\nしばらくして、再度確認をしてください。\n", forms::vbInformation);
            }
            return;
        }
        if (mode_ == 1) {
            // A stored ExeOpen of 1 keeps the start-up check silent even when a newer version is
            // published; the check from the dialog does not read it.
            if (QvGlobal::LeadingNumber(mdlFileOperaiotn::GetAppSetting("FrmVerCheck", "ExeOpen")) == 1) return;
            FrmVerCheck dialog;
            dialog.Disp(0);
            return;
        }
        FrmVerCheck dialog;
        dialog.Disp(k);
    } catch (...) {
        // Errors of the check are ignored: the program goes on without it.
    }
}

}  // namespace MduMAStartup
