/*
 * Scans pages from a SANE device on a detached worker thread and hands them to the caller's thread
 * as images. run() starts work() once, then loops: it takes finished pages from the shared State,
 * passes them to onPage, pumps the window's events and watches for a cancel or a silent device.
 * work() opens the device, sets mode, source, resolution and area in that order, then reads frame
 * after frame into the page queue. The worker holds State through its own shared_ptr, so run() can
 * give up and return while the worker is still inside a SANE call.
 */
#include "platform/imaging/scanner.h"

#include "platform/forms/backend.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace imaging {

namespace {

using Clock = std::chrono::steady_clock;

// SANE is set up once per process and never torn down: a worker of a device that stopped
// answering may still be inside it when the program goes on.
std::mutex& saneMutex() {
    static std::mutex m;
    return m;
}

// The first call runs sane_init under the lock and the result is kept, so a failed start is not
// tried again in this process. The error text is written on each failing call, not just the first.
bool saneReady(std::string* error) {
    static bool tried = false, ok = false;
    std::lock_guard<std::mutex> lock(saneMutex());
    if (!tried) {
        tried = true;
        SANE_Int version = 0;
        ok = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    if (!ok && error) *error = "スキャナの機能を初期化できませんでした。";
    return ok;
}

// Lowers A-Z alone and leaves other bytes as they are, so multi-byte text comes through unchanged.
std::string lowerText(std::string s) {
    for (auto& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

// Options of an open device by name.
struct Device {
    SANE_Handle h = nullptr;

    // Option 0 holds the number of options, itself included, so the real ones run from 1 to count
    // - 1. An inactive or read-only option counts as missing (-1). The lookup is repeated at each
    // use, which matters because setting one option, such as the mode, can switch others on or
    // off.
    int find(const std::string& name) const {
        SANE_Int count = 0;
        if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD) return -1;
        for (int i = 1; i < count; ++i) {
            const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
            if (d && d->name && name == d->name && SANE_OPTION_IS_ACTIVE(d->cap) && SANE_OPTION_IS_SETTABLE(d->cap))
                return i;
        }
        return -1;
    }
    const SANE_Option_Descriptor* desc(int i) const { return sane_get_option_descriptor(h, i); }

    std::vector<std::string> strings(const std::string& name) const {
        std::vector<std::string> out;
        int i = find(name);
        if (i < 0) return out;
        const auto* d = desc(i);
        if (d->type == SANE_TYPE_STRING && d->constraint_type == SANE_CONSTRAINT_STRING_LIST)
            for (const SANE_String_Const* s = d->constraint.string_list; s && *s; ++s) out.emplace_back(*s);
        return out;
    }

    bool setString(const std::string& name, const std::string& value) {
        int i = find(name);
        if (i < 0) return false;
        const auto* d = desc(i);
        if (d->type != SANE_TYPE_STRING) return false;
        // The buffer has at least the option's declared size, because a backend may write the
        // value it really took back into it. The zero fill also supplies the terminator that the
        // copy below leaves out.
        std::vector<char> buf(static_cast<std::size_t>(std::max<SANE_Int>(d->size, static_cast<SANE_Int>(value.size() + 1))), '\0');
        std::memcpy(buf.data(), value.c_str(), value.size());
        return sane_control_option(h, i, SANE_ACTION_SET_VALUE, buf.data(), nullptr) == SANE_STATUS_GOOD;
    }

    // The value clamped into the option's range or word list; nullopt when there is no such option.
    bool range(const std::string& name, double& lo, double& hi) const {
        int i = find(name);
        if (i < 0) return false;
        const auto* d = desc(i);
        auto val = [&](SANE_Word w) { return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w); };
        if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            lo = val(d->constraint.range->min);
            hi = val(d->constraint.range->max);
            return true;
        }
        // Word 0 of a SANE word list is its length and the values start at 1. They need not be
        // sorted, so all are compared: {3, 300, 75, 150} gives lo 75 and hi 300. When the result
        // is false, lo and hi are left untouched.
        if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list[0] > 0) {
            lo = hi = val(d->constraint.word_list[1]);
            for (int k = 1; k <= d->constraint.word_list[0]; ++k) {
                lo = std::min(lo, val(d->constraint.word_list[k]));
                hi = std::max(hi, val(d->constraint.word_list[k]));
            }
            return true;
        }
        return false;
    }

    // Sets a number option, clamped to its range (a word list: the nearest entry); the value set.
    std::optional<double> setNumber(const std::string& name, double value) {
        int i = find(name);
        if (i < 0) return std::nullopt;
        const auto* d = desc(i);
        if (d->type != SANE_TYPE_INT && d->type != SANE_TYPE_FIXED) return std::nullopt;
        auto val = [&](SANE_Word w) { return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w); };
        double v = value;
        if (d->constraint_type == SANE_CONSTRAINT_RANGE) {
            v = std::clamp(v, val(d->constraint.range->min), val(d->constraint.range->max));
        } else if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list[0] > 0) {
            // The strict comparison keeps the earlier entry on a tie. With 75, 150 and 300 on
            // offer, 200 picks 150 (50 away against 100), and 225, equally far from 150 and 300,
            // picks 150 too.
            double best = val(d->constraint.word_list[1]);
            for (int k = 1; k <= d->constraint.word_list[0]; ++k)
                if (std::fabs(val(d->constraint.word_list[k]) - value) < std::fabs(best - value)) best = val(d->constraint.word_list[k]);
            v = best;
        }
        SANE_Word w = d->type == SANE_TYPE_FIXED ? SANE_FIX(v) : static_cast<SANE_Word>(std::lround(v));
        if (d->size > static_cast<SANE_Int>(sizeof(SANE_Word))) return std::nullopt;  // vectors are not ours to set
        SANE_Int info = 0;
        if (sane_control_option(h, i, SANE_ACTION_SET_VALUE, &w, &info) != SANE_STATUS_GOOD) return std::nullopt;
        // The backend may replace w with the value it really took, so the answer is read from w
        // and not from v. The resolution and area reported in the outcome rest on this.
        return d->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : static_cast<double>(w);
    }

    bool isPixelUnit(const std::string& name) const {
        int i = find(name);
        return i >= 0 && desc(i)->unit == SANE_UNIT_PIXEL;
    }

    // Sets an option from text whatever its type (the request's device options).
    bool setFromText(const std::string& name, const std::string& text) {
        int i = find(name);
        if (i < 0) return false;
        const auto* d = desc(i);
        if (d->type == SANE_TYPE_STRING) return setString(name, text);
        if (d->type == SANE_TYPE_BOOL) {
            const std::string t = lowerText(text);
            // Text other than these four words switches the option off; it is not treated as an
            // error.
            SANE_Word w = (t == "yes" || t == "true" || t == "1" || t == "on") ? SANE_TRUE : SANE_FALSE;
            return sane_control_option(h, i, SANE_ACTION_SET_VALUE, &w, nullptr) == SANE_STATUS_GOOD;
        }
        // std::stod throws on text without a leading number or out of range, which becomes a plain
        // false here. Trailing text is ignored: "300 dpi" sets 300.
        try {
            return setNumber(name, std::stod(text)).has_value();
        } catch (...) {
            return false;
        }
    }
};

// The order of `wanted` decides before the order of the list: with "lineart" ahead of "black", a
// device offering "Black" and then "Lineart" yields "Lineart". An entry containing an unwanted
// word is passed over, so "Color Lineart" is skipped when "color" is unwanted. The device's own
// spelling is returned, as it must be sent back unchanged; empty means no match.
std::string pick(const std::vector<std::string>& list, std::initializer_list<const char*> wanted,
                 std::initializer_list<const char*> unwanted = {}) {
    for (const char* w : wanted)
        for (const auto& s : list) {
            const std::string l = lowerText(s);
            bool bad = false;
            for (const char* u : unwanted) bad = bad || l.find(u) != std::string::npos;
            if (!bad && l.find(w) != std::string::npos) return s;
        }
    return {};
}

}  // namespace

// SANE statuses and the kScan codes share one number here, so a new kScan code must not equal a
// SANE status. Numbers not listed get the general message.
std::string scanErrorText(int n) {
    switch (n) {
    case SANE_STATUS_UNSUPPORTED: return "この操作はスキャナが対応していません。";
    case SANE_STATUS_CANCELLED: return "スキャンが中止されました。";
    case SANE_STATUS_DEVICE_BUSY: return "スキャナが使用中です。";
    case SANE_STATUS_INVAL: return "スキャナの設定が正しくありません。";
    case SANE_STATUS_JAMMED: return "用紙が詰まりました。";
    case SANE_STATUS_NO_DOCS: return "原稿がセットされていません。";
    case SANE_STATUS_COVER_OPEN: return "スキャナのカバーが開いています。";
    case SANE_STATUS_IO_ERROR: return "スキャナとの通信でエラーが発生しました。";
    case SANE_STATUS_NO_MEM: return "メモリが足りません。";
    case SANE_STATUS_ACCESS_DENIED: return "スキャナを使用する権限がありません。";
    case kScanStalled: return "スキャナが応答しません。接続と電源を確認してください。";
    case kScanNoDevice: return "スキャナが見つかりません。";
    case kScanBadPicture: return "スキャナから受け取った画像の形式に対応していません。";
    default: return "スキャンに失敗しました。";
    }
}

std::vector<ScanDevice> listScanners(std::string* error) {
    std::vector<ScanDevice> out;
    if (!saneReady(error)) return out;
    const SANE_Device** list = nullptr;
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list) {
        if (error) *error = scanErrorText(kScanNoDevice);
        return out;
    }
    // The list belongs to SANE, ends with a null pointer and holds only until the next device
    // query, so its strings are copied out; a null one becomes empty.
    for (const SANE_Device** d = list; *d; ++d)
        out.push_back({(*d)->name ? (*d)->name : "", (*d)->vendor ? (*d)->vendor : "", (*d)->model ? (*d)->model : "",
                       (*d)->type ? (*d)->type : ""});
    if (out.empty() && error) *error = scanErrorText(kScanNoDevice);
    return out;
}

// `m` guards pages, done and outcome, and `cv` is signalled for a new page and for the end. `req`
// is filled before the worker starts and only read afterwards, so it needs no lock.
struct ScanJob::State {
    ScanRequest req;
    std::mutex m;
    std::condition_variable cv;
    std::deque<Image> pages;
    bool done = false;
    bool started = false;
    ScanOutcome outcome;
    std::atomic<bool> cancelRequested{false};
    // Milliseconds of the steady clock, compared with the same clock in run(), so a change of the
    // system time cannot look like a stall.
    std::atomic<long long> lastProgressMs{0};
    std::atomic<SANE_Handle> handle{nullptr};

    void touch() {
        lastProgressMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
    }
    void finish(ScanOutcome o) {
        std::lock_guard<std::mutex> lock(m);
        // A job already given up keeps the outcome its caller saw.
        if (!done) outcome = std::move(o);
        done = true;
        cv.notify_all();
    }
    void deliver(Image img) {
        std::lock_guard<std::mutex> lock(m);
        pages.push_back(std::move(img));
        cv.notify_all();
    }
};

namespace {

// `base` carries over what is already known, such as the pages delivered and the area set, so a
// scan that breaks off midway still reports them.
ScanOutcome failure(int number, ScanOutcome base = {}) {
    base.ok = false;
    base.errorNumber = number;
    base.errorText = scanErrorText(number);
    base.cancelled = number == SANE_STATUS_CANCELLED;
    return base;
}

// One frame read whole: the image, or the status that ended it.
SANE_Status readFrame(ScanJob::State& st, SANE_Handle h, double dpi, Image& out) {
    SANE_Parameters p{};
    SANE_Status s = sane_get_parameters(h, &p);
    if (s != SANE_STATUS_GOOD) return s;
    // Colour sent as three separate frames is refused; only grey and interleaved RGB pass. The
    // kScan code travels inside a SANE_Status and regains its meaning in scanErrorText().
    if (p.format != SANE_FRAME_GRAY && p.format != SANE_FRAME_RGB) return static_cast<SANE_Status>(kScanBadPicture);
    if (p.depth != 1 && p.depth != 8 && p.depth != 16) return static_cast<SANE_Status>(kScanBadPicture);
    if (p.bytes_per_line <= 0 || p.pixels_per_line <= 0) return static_cast<SANE_Status>(kScanBadPicture);
    std::vector<unsigned char> data;
    // SANE gives -1 for the lines when the height is not known beforehand. The number therefore
    // only sizes the reservation, and the real height is worked out from the bytes received.
    if (p.lines > 0) data.reserve(static_cast<std::size_t>(p.bytes_per_line) * static_cast<std::size_t>(p.lines));
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        if (st.cancelRequested) sane_cancel(h);
        SANE_Int got = 0;
        s = sane_read(h, buf.data(), static_cast<SANE_Int>(buf.size()), &got);
        // Bytes are kept before the status is looked at. Only arriving data counts as progress, so
        // a device that keeps answering with empty reads still runs into the stall limit.
        if (got > 0) {
            data.insert(data.end(), buf.begin(), buf.begin() + got);
            st.touch();
        }
        if (s == SANE_STATUS_EOF) break;
        if (s != SANE_STATUS_GOOD) return s;
    }
    // The division drops an unfinished last row: 1000 bytes at 300 a row make 3 lines. Less than
    // one row is reported as an I/O error.
    const int lines = static_cast<int>(data.size() / static_cast<std::size_t>(p.bytes_per_line));
    if (lines <= 0) return SANE_STATUS_IO_ERROR;
    const bool color = p.format == SANE_FRAME_RGB;
    int stride = p.bytes_per_line;
    if (p.depth == 16) {
        // 16-bit samples in the machine's byte order: keep the high byte.
        const int samples = p.pixels_per_line * (color ? 3 : 1);
        // The device's rows may be padded while the converted ones are packed, so input advances
        // by bytes_per_line and output by samples, which then becomes the stride. A sample of
        // 0xABCD turns into 0xAB.
        std::vector<unsigned char> eight(static_cast<std::size_t>(samples) * static_cast<std::size_t>(lines));
        for (int y = 0; y < lines; ++y) {
            const auto* row = reinterpret_cast<const std::uint16_t*>(data.data() + static_cast<std::size_t>(y) * p.bytes_per_line);
            for (int x = 0; x < samples; ++x) eight[static_cast<std::size_t>(y) * samples + x] = static_cast<unsigned char>(row[x] >> 8);
        }
        data.swap(eight);
        stride = samples;
    }
    out = Image::fromRows(data.data(), p.pixels_per_line, lines, p.depth == 1 ? 1 : 8, stride, color, dpi);
    return SANE_STATUS_GOOD;
}

void work(std::shared_ptr<ScanJob::State> st) {
    const ScanRequest& r = st->req;
    ScanOutcome o;
    std::string why;
    if (!saneReady(&why)) {
        st->finish(failure(kScanNoDevice));
        return;
    }
    std::string name = r.device;
    if (name.empty()) {
        auto list = listScanners();
        if (list.empty()) {
            st->finish(failure(kScanNoDevice));
            return;
        }
        name = list.front().name;
    }
    SANE_Handle h = nullptr;
    SANE_Status s = sane_open(name.c_str(), &h);
    if (s != SANE_STATUS_GOOD || !h) {
        // SANE answers INVAL for a device name it does not know, so this is reported as a missing
        // scanner and not as a wrong setting.
        st->finish(failure(s == SANE_STATUS_INVAL ? kScanNoDevice : s));
        return;
    }
    st->handle = h;
    Device dev{h};

    // Mode: line art from the device when it has it, else grey made black and white here.
    const auto modes = dev.strings(SANE_NAME_SCAN_MODE);
    // `binarise` and `palette` mark work left for after the read. A device offering just "Gray"
    // and "Color" scans a black-and-white request in grey, and each page then goes through
    // toBlackWhite() with the request's threshold.
    bool binarise = false, palette = false;
    std::string mode;
    switch (r.kind) {
    case ColorKind::BlackWhite:
        mode = pick(modes, {"lineart", "binary", "black"}, {"color"});
        if (mode.empty()) {
            mode = pick(modes, {"gray", "grey"});
            binarise = true;
        }
        break;
    case ColorKind::Gray: mode = pick(modes, {"gray", "grey"}); break;
    case ColorKind::Palette:
    case ColorKind::Color:
        mode = pick(modes, {"color", "colour", "rgb"}, {"lineart", "halftone"});
        palette = r.kind == ColorKind::Palette;
        break;
    }
    if (!mode.empty()) dev.setString(SANE_NAME_SCAN_MODE, mode);
    if (dev.find(SANE_NAME_BIT_DEPTH) >= 0) {
        const bool lineart = r.kind == ColorKind::BlackWhite && !binarise;
        dev.setNumber(SANE_NAME_BIT_DEPTH, lineart ? 1 : 8);
    }

    // Source.
    const auto sources = dev.strings(SANE_NAME_SCAN_SOURCE);
    std::string source;
    if (r.source == ScanSource::Flatbed) source = pick(sources, {"flatbed", "platen", "normal"});
    else if (r.source == ScanSource::FeederDuplex) source = pick(sources, {"duplex"});
    // A duplex request without a duplex source falls back to the one-sided feeder. A flatbed
    // request without a match leaves the device's current source alone.
    if (source.empty() && r.source != ScanSource::Flatbed) source = pick(sources, {"adf", "feeder", "automatic"}, {"duplex"});
    if (!source.empty()) dev.setString(SANE_NAME_SCAN_SOURCE, source);
    // Decides whether the loop below goes on after the first page. A feeder request with no
    // matching source, or one whose source name also contains "flatbed", gets a single page.
    const bool feeder = r.source != ScanSource::Flatbed && !source.empty() && lowerText(source).find("flatbed") == std::string::npos;

    // Resolution.
    double dpi = 0;
    if (r.dpi > 0) {
        if (auto v = dev.setNumber(SANE_NAME_SCAN_RESOLUTION, r.dpi)) dpi = *v;
    }
    // With no resolution requested, or none accepted, the device's current value is used. If that
    // cannot be read either, dpi stays 0 and pixel-based areas cannot be converted.
    if (dpi <= 0) {
        int i = dev.find(SANE_NAME_SCAN_RESOLUTION);
        if (i >= 0) {
            SANE_Word w = 0;
            if (sane_control_option(h, i, SANE_ACTION_GET_VALUE, &w, nullptr) == SANE_STATUS_GOOD)
                dpi = dev.desc(i)->type == SANE_TYPE_FIXED ? SANE_UNFIX(w) : w;
        }
    }
    o.dpi = static_cast<int>(std::lround(dpi));

    // Area from the top left, clamped to what the bed covers.
    auto setEdge = [&](const char* name, double mm) -> double {
        double lo = 0, hi = 0;
        if (!dev.range(name, lo, hi)) return 0;
        if (dev.isPixelUnit(name)) {
            double px = dpi > 0 ? mm / 25.4 * dpi : hi;
            auto v = dev.setNumber(name, mm > 0 ? px : hi);
            return v && dpi > 0 ? *v / dpi * 25.4 : 0;
        }
        auto v = dev.setNumber(name, mm > 0 ? mm : hi);
        return v ? *v : 0;
    };
    dev.setNumber(SANE_NAME_SCAN_TL_X, 0);
    dev.setNumber(SANE_NAME_SCAN_TL_Y, 0);
    o.widthMm = setEdge(SANE_NAME_SCAN_BR_X, r.widthMm);
    o.heightMm = setEdge(SANE_NAME_SCAN_BR_Y, r.heightMm);

    // Zero leaves the device's own brightness or contrast in place.
    if (r.brightness != 0) dev.setNumber(SANE_NAME_BRIGHTNESS, r.brightness);
    if (r.contrast != 0) dev.setNumber(SANE_NAME_CONTRAST, r.contrast);
    if (r.kind == ColorKind::BlackWhite && !binarise) dev.setNumber(SANE_NAME_THRESHOLD, r.threshold);
    // Applied after the settings above, so an entry naming the same option replaces the value
    // chosen there.
    for (const auto& [k, v] : r.options) dev.setFromText(k, v);

    int pages = 0;
    SANE_Status end = SANE_STATUS_GOOD;
    while (!st->cancelRequested && pages < r.maxPages) {
        st->touch();
        s = sane_start(h);
        // Running out of paper is the normal end only once a page has been read: three sheets give
        // three pages, the fourth start finds none, and `end` stays GOOD. On the first start it is
        // an error.
        if (s == SANE_STATUS_NO_DOCS && feeder && pages > 0) break;  // the feeder is empty
        if (s != SANE_STATUS_GOOD) {
            end = s;
            break;
        }
        Image img;
        s = readFrame(*st, h, dpi, img);
        if (s != SANE_STATUS_GOOD) {
            end = s;
            break;
        }
        try {
            if (binarise) img = img.toBlackWhite(r.threshold);
            else if (palette) img = img.toPalette();
        } catch (const ImageError&) {
            end = SANE_STATUS_NO_MEM;
            break;
        }
        ++pages;
        st->deliver(std::move(img));
        if (!feeder) break;
    }
    // A device stopped by cancel may end its read with any error.
    if (st->cancelRequested) end = SANE_STATUS_CANCELLED;
    // SANE expects this call to end a scan even when the pages were read to the end; it is not a
    // sign of failure here.
    sane_cancel(h);
    st->handle = nullptr;
    sane_close(h);
    o.pages = pages;
    if (end == SANE_STATUS_GOOD) {
        o.ok = true;
        st->finish(o);
    } else {
        st->finish(failure(end, o));
    }
}

}  // namespace

ScanJob::ScanJob(ScanRequest request) : s_(std::make_shared<State>()) { s_->req = std::move(request); }

// Does not wait for the worker, which keeps State alive by itself and may take long to come back
// from the device.
ScanJob::~ScanJob() { cancel(); }

void ScanJob::cancel() {
    // The flag goes first: if the worker has not published its handle yet, there is nothing to
    // interrupt, but its page loop will still see the flag.
    s_->cancelRequested = true;
    // sane_cancel may be called while another thread reads: it makes that read end.
    if (SANE_Handle h = s_->handle.load()) sane_cancel(h);
}

ScanOutcome ScanJob::run(const std::function<void(const Image&, int)>& onPage, const std::function<bool()>& keepGoing) {
    {
        std::lock_guard<std::mutex> lock(s_->m);
        // A second run() does not start a second worker. The progress time is set before the
        // thread exists, since its initial 0 would look like a very long silence.
        if (!s_->started) {
            s_->started = true;
            s_->touch();
            std::thread(work, s_).detach();
        }
    }
    int delivered = 0;
    long long cancelledAt = 0;
    constexpr long long kCancelGraceMs = 3000;
    const auto stallMs = static_cast<long long>(s_->req.stallSeconds * 1000);
    for (;;) {
        std::deque<Image> ready;
        bool done = false;
        {
            std::unique_lock<std::mutex> lock(s_->m);
            // The short timeout keeps the loop turning for window events and the checks below even
            // when no page comes. Swapping the queue out lets onPage run without the lock, so the
            // worker can deliver meanwhile.
            s_->cv.wait_for(lock, std::chrono::milliseconds(30), [&] { return s_->done || !s_->pages.empty(); });
            ready.swap(s_->pages);
            done = s_->done;
        }
        for (auto& page : ready)
            if (onPage) onPage(page, ++delivered);
        if (done) {
            // The outcome is returned only with the queue empty, so no page still waiting is lost
            // behind it.
            std::lock_guard<std::mutex> lock(s_->m);
            if (s_->pages.empty()) return s_->outcome;
            continue;
        }
        forms::DoEvents();
        const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
        if (keepGoing && !keepGoing() && !s_->cancelRequested) {
            cancel();
            cancelledAt = now;
        }
        // The grace is counted from the moment keepGoing asked to stop: after a cancel at 10000
        // ms, the wait still holds at 13000 and ends beyond it. Setting `done` with the outcome
        // makes the worker's later finish() keep this result.
        if (cancelledAt > 0 && now - cancelledAt > kCancelGraceMs) {
            // Cancelled, but the device does not confirm: the window is not held for it.
            ScanOutcome o = failure(SANE_STATUS_CANCELLED);
            o.pages = delivered;
            std::lock_guard<std::mutex> lock(s_->m);
            s_->outcome = o;
            s_->done = true;
            return o;
        }
        // The worker renews the time before each page start and whenever data arrives. Opening the
        // device and setting its options fall between two renewals, so stallSeconds must be long
        // enough for them as well.
        if (now - s_->lastProgressMs.load() > stallMs) {
            // The device stopped answering: give it up and let the worker end when it can.
            cancel();
            ScanOutcome o = failure(kScanStalled);
            o.pages = delivered;
            std::lock_guard<std::mutex> lock(s_->m);
            s_->outcome = o;
            s_->done = true;
            return o;
        }
    }
}

}  // namespace imaging
