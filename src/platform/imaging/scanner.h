// Scanning through SANE, off the user-interface thread.
//
//   imaging::ScanRequest r;
//   r.device = "test:0";  r.kind = imaging::ColorKind::BlackWhite;  r.dpi = 200;
//   r.widthMm = 210;  r.heightMm = 297;                       // clamped to what the device covers
//   imaging::ScanJob job(r);
//   auto out = job.run([&](const imaging::Image& page, int n) { page.save(...); });
//   if (!out.ok) MsgBox("画像の取込に失敗しました。ErrNo = " + std::to_string(out.errorNumber));
//
// The job reads on a thread of its own; run() waits on the calling thread, hands every page to
// the callback there, and lets pending input run in between (so a wait box's 中止 works: its
// keepGoing answer false cancels). A device that stops delivering data for stallSeconds is
// given up: run() returns with kScanStalled and never holds the window. Black and white is
// made here (at the threshold) when the device offers no line-art mode; a palette picture
// from a colour scan. A feeder delivers one image per page until it is empty.
//
// SANE reads its configuration once per process, from SANE_CONFIG_DIR when set (tests point it at
// a folder whose dll.conf names only the "test" backend).
#pragma once

#include "platform/imaging/image.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace imaging {

struct ScanDevice {
    std::string name;  // the device name a request gives ("test:0")
    std::string vendor;
    std::string model;
    std::string type;
};

// The devices SANE finds; empty (with a Japanese reason in *error) when none or SANE fails.
std::vector<ScanDevice> listScanners(std::string* error = nullptr);

enum class ScanSource { Flatbed, Feeder, FeederDuplex };

struct ScanRequest {
    std::string device;                        // empty: the first device found
    ColorKind kind = ColorKind::Color;
    int dpi = 0;                               // 0: the device's own
    double widthMm = 0;                        // the area from the top left; 0: the whole bed
    double heightMm = 0;
    ScanSource source = ScanSource::Flatbed;
    int threshold = 128;                       // black and white made here
    int brightness = 0;                        // passed when the device has the option; 0 leaves it
    int contrast = 0;
    double stallSeconds = 60;                  // no data for this long: given up
    int maxPages = 1000;                       // a feeder that never empties
    // Device options by name, set after the others ("test-picture" = "Color pattern").
    std::vector<std::pair<std::string, std::string>> options;
};

// Error numbers beyond SANE's status codes (1-11).
inline constexpr int kScanStalled = 101;    // the device stopped delivering data
inline constexpr int kScanNoDevice = 102;   // no such device, or none at all
inline constexpr int kScanBadPicture = 103; // a frame layout this service does not read

struct ScanOutcome {
    bool ok = false;
    bool cancelled = false;
    int pages = 0;
    int errorNumber = 0;    // SANE status or one of the numbers above
    std::string errorText;  // Japanese
    // What the device was asked for after clamping to its ranges.
    double widthMm = 0;
    double heightMm = 0;
    int dpi = 0;
};

// The Japanese text for a SANE status (or one of the numbers above).
std::string scanErrorText(int errorNumber);

class ScanJob {
public:
    explicit ScanJob(ScanRequest request);
    ~ScanJob();  // cancels a job still running; never waits for a device that does not answer
    ScanJob(const ScanJob&) = delete;
    ScanJob& operator=(const ScanJob&) = delete;

    // Starts (once) and waits for the end, calling onPage(page, number from 1) on this thread.
    // keepGoing is asked between waits (after pending input ran): false cancels the scan.
    ScanOutcome run(const std::function<void(const Image&, int)>& onPage,
                    const std::function<bool()>& keepGoing = {});
    // Asks the device to stop; run() then ends with cancelled set.
    void cancel();

    struct State;  // shared with the reading thread

private:
    std::shared_ptr<State> s_;
};

}  // namespace imaging
