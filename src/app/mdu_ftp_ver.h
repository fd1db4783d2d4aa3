// The update check: the version file "MerovinVer.Ini" fetched from the update server over HTTP
// (MduFtpVer), the comparison with the running program's version, and the check as the start-up
// and the version dialog run it (MduMAStartup::CheckForUpdate).
//
// Settings, in the program folder's Kelmar.ini, section "Update" (missing keys take the default):
//   "Server"   the update server's base address, e.g. "https://update.example.jp/"; empty (the
//              default) means no server is configured: the check fails at once, without network.
//   "Edition"  the section of the version file read for this edition; default "Merovin2025".
//   "HomePage" the maker's home page opened by the update dialog; empty disables its button.
#pragma once

#include <string>

#include "platform/net/http.h"

namespace MduFtpVer {

struct UpdateSettings {
    std::string Server;
    std::string Edition;
    std::string HomePage;
};
UpdateSettings Settings();

// Program folder + "MerovinVer.Ini".
std::string VersionIniPath();
// The address fetched: server + "VerCheck/MerovinVerCheck/MerovinVer.Ini" (empty without a server).
std::string VersionFileUrl();

// -1 when the published version (key "2" when k is non-zero, else "1") is newer than the file's
// own version; 0 otherwise, and 0 with session().VersionCheckFailed set when the file could not be fetched.
int IsNewerVersionPublished(const std::string& section, const std::string& path, int k);
// What IsNewerVersionPublished answers once the download has ended with `downloaded`
// (DownloadVersionFile's result).
int CompareWithPublished(int downloaded, const std::string& section, const std::string& path, int k);
// -1 when the version file was fetched (a complete 2xx reply of at most 1,000,000 bytes) and
// stored; 0 on anything else, and the previous copy is kept. The map functions are switched on
// only when the reply is a valid version file (it holds the edition's section). The request runs
// on its own thread while this thread keeps the windows painted.
int DownloadVersionFile();

// DownloadVersionFile in two halves, so the caller can go on while the request waits. The start
// switches the map functions off and sends the request on its own thread (none without a
// server); the finish waits for the reply if it has not come yet, keeping the windows painted,
// and stores it: DownloadVersionFile's result.
struct VersionRequest {
    std::future<net::HttpResult> reply;  // not valid: nothing was sent
    std::shared_ptr<std::atomic<bool>> cancel = std::make_shared<std::atomic<bool>>(false);
    bool ready() const;
};
VersionRequest StartVersionDownload();
int FinishVersionDownload(VersionRequest& request);
// The value from the stored version file; empty on any failure (at most 254 Shift-JIS bytes).
std::string ReadVersionIni(const std::string& section, const std::string& key);
// The version text of a file: for the program itself (named as the running program or
// "Merovin.exe"), its own version compiled in, e.g. "2025.02.01"; empty for any other file.
std::string GetExeVersionText(const std::string& path);

// Versions compared part by part as numbers ("2025.2.1" equals "2025.02.01"): negative, zero or
// positive as a is older, equal or newer than b. nullopt-like: false in ok when either is not a
// version (empty, or a part that is not a number).
int CompareVersions(const std::string& a, const std::string& b, bool* ok = nullptr);

}  // namespace MduFtpVer

namespace MduMAStartup {

// mode 1: the silent check at start-up; 0: the check asked for in the version dialog.
void CheckForUpdate(int mode);

// CheckForUpdate in two halves: the constructor sends the request, finish() (once ready(), or
// waiting for it with the windows painted) compares and shows what the mode shows. cancel() ends
// a request that is no longer wanted (the program is closing); finish() then shows nothing.
class UpdateCheck {
public:
    explicit UpdateCheck(int mode);
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;
    bool ready() const { return request_.ready(); }
    void finish();
    void cancel();

private:
    int mode_;
    MduFtpVer::VersionRequest request_;
    bool cancelled_ = false;
};

}  // namespace MduMAStartup
