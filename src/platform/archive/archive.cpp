#include "platform/archive/archive.h"
#include "platform/shell/digest.h"

#include "platform/shell/files.h"
#include "platform/shell/read_file.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <optional>
#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <unordered_set>
#include <unistd.h>
#include <clocale>
#include <filesystem>
#include <fnmatch.h>
#include <locale.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace archives {

namespace {

// libarchive converts names through the thread's locale; a UTF-8 one makes that the same
// whatever locale the program runs under.
class Utf8Locale {
public:
    Utf8Locale() {
        loc_ = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
        if (loc_) old_ = uselocale(loc_);
    }
    ~Utf8Locale() {
        if (loc_) {
            uselocale(old_);
            freelocale(loc_);
        }
    }
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t loc_ = static_cast<locale_t>(nullptr);
    locale_t old_ = static_cast<locale_t>(nullptr);
};

struct ReadHandle {
    struct archive* a = archive_read_new();
    int fd = -1;  // the archive's file, ours to close
    ~ReadHandle() {
        archive_read_free(a);
        shell::closeReadFile(fd);
    }
};

struct WriteHandle {
    struct archive* a = archive_write_new();
    ~WriteHandle() { archive_write_free(a); }
};

std::string errorOf(struct archive* a) {
    const char* s = archive_error_string(a);
    return s ? s : "unknown error";
}

constexpr const char* kRawNames = "ISO-8859-1";

// Names read through ISO-8859-1 arrive as one code point per byte: their bytes back.
std::string latin1Bytes(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < utf8.size()) {
            out.push_back(static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3F)));
        } else {
            out.push_back('?');
        }
    }
    return out;
}

// CP932 bytes as UTF-8, each byte that does not decode replaced by "_".
std::string substituteName(const std::string& raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        unsigned char b = static_cast<unsigned char>(raw[i]);
        std::size_t n = text::isCp932LeadByte(b) && i + 1 < raw.size() ? 2 : 1;
        try {
            out += text::fromCp932Strict(std::string_view(raw).substr(i, n));
            i += n;
        } catch (const text::EncodingError&) {
            out.push_back('_');
            i += 1;
        }
    }
    return out;
}

// An LZH name: CP932 as the archives that installations exchange carry it, else UTF-8 (LHa for UNIX),
// else a substitute.
std::string decodeRawName(const std::string& raw, bool& substituted) {
    substituted = false;
    try {
        return text::fromCp932Strict(raw);
    } catch (const text::EncodingError&) {
    }
    if (text::isValidUtf8(raw)) return raw;
    substituted = true;
    return substituteName(raw);
}

// Names without a UTF-8 mark are CP932, as Japanese Windows archivers write them; with
// `rawNames` every name comes as its bytes (zip names with the UTF-8 mark excepted).
void openForRead(ReadHandle& r, const std::string& path, const std::string& password, bool rawNames) {
    archive_read_support_format_zip(r.a);
    archive_read_support_format_lha(r.a);
    archive_read_support_filter_none(r.a);
    archive_read_set_options(r.a, rawNames ? "zip:hdrcharset=ISO-8859-1" : "zip:hdrcharset=CP932");
    // libarchive's own CP932 conversion of LZH names gives up on the whole archive at the first
    // name that does not decode: the bytes are decoded here instead.
    archive_read_set_options(r.a, (std::string("lha:hdrcharset=") + kRawNames).c_str());
    if (!password.empty()) archive_read_add_passphrase(r.a, password.c_str());
    // Never a named pipe or a link another user put under the archive's name.
    std::string why;
    r.fd = shell::openToRead(path, &why);
    if (r.fd < 0) {
        if (why.empty() || errno == EISDIR) throw ArchiveError("書庫が見つかりません: " + path);
        throw ArchiveError("書庫を開けません: " + why);
    }
    if (archive_read_open_fd(r.a, r.fd, 65536) != ARCHIVE_OK)
        throw ArchiveError("書庫を開けません: " + path + " (" + errorOf(r.a) + ")");
}

bool isLzh(struct archive* a) { return (archive_format(a) & ARCHIVE_FORMAT_BASE_MASK) == ARCHIVE_FORMAT_LHA; }

struct Scanned {
    std::string name;          // UTF-8
    bool substituted = false;  // the name did not decode
    bool sizeSet = false;
    std::uint64_t size = 0;
    unsigned type = 0;         // AE_IF*
    bool encrypted = false;
};

struct Scan {
    std::vector<Scanned> entries;
    bool lzh = false;
};

// Walks LZH headers from the first one to the end mark; `read(offset, n)` gives up to n bytes.
template <class Read>
bool walkLzh(std::uint64_t size, Read read) {
    auto looksLikeHeader = [](const std::string& h) {
        return h.size() >= 22 && h[2] == '-' && h[3] == 'l' && h[6] == '-' && static_cast<unsigned char>(h[20]) <= 3;
    };
    std::uint64_t pos = 0;
    if (!looksLikeHeader(read(0, 28))) {
        // A self-extracting stub: the first header is where a method name stands in a header's place.
        const std::string head = read(0, 1 << 20);
        std::size_t p = 0;
        bool found = false;
        while ((p = head.find("-l", p)) != std::string::npos) {
            if (p >= 2 && looksLikeHeader(head.substr(p - 2, 28))) {
                pos = p - 2;
                found = true;
                break;
            }
            ++p;
        }
        if (!found) return false;
    }
    auto u16 = [](const std::string& h, std::size_t at) {
        return static_cast<std::uint64_t>(static_cast<unsigned char>(h[at])) |
               static_cast<std::uint64_t>(static_cast<unsigned char>(h[at + 1])) << 8;
    };
    auto u32 = [&](const std::string& h, std::size_t at) { return u16(h, at) | u16(h, at + 2) << 16; };
    while (pos < size) {
        const std::string h = read(pos, 28);
        if (h.empty()) return false;
        if (h[0] == 0) return true;  // the end mark
        if (!looksLikeHeader(h)) return false;
        const std::uint64_t packed = u32(h, 7);
        std::uint64_t total = 0;
        switch (static_cast<unsigned char>(h[20])) {
        case 0:
        case 1: total = 2 + static_cast<unsigned char>(h[0]) + packed; break;  // level 1 counts its extensions as data
        case 2: total = u16(h, 0) + packed; break;
        default:
            if (h.size() < 28) return false;
            total = u32(h, 24) + packed;
            break;
        }
        if (total == 0) return false;
        pos += total;
    }
    return false;  // ran out of bytes before the end mark
}

bool lzhFileHasEndMark(const std::string& path) {
    const int fd = shell::openToRead(path);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        shell::closeReadFile(fd);
        return false;
    }
    const bool marked = walkLzh(static_cast<std::uint64_t>(st.st_size), [&](std::uint64_t at, std::size_t n) {
        std::string buf(n, '\0');
        const ssize_t got = ::pread(fd, buf.data(), n, static_cast<off_t>(at));
        buf.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        return buf;
    });
    shell::closeReadFile(fd);
    return marked;
}

// The headers of the archive, with names decoded: zip names through libarchive's CP932 reading,
// the few that do not decode (and every LZH name) from their bytes.
Scan scan(const std::string& path, const std::string& password) {
    Scan out;
    std::vector<std::size_t> undecoded;
    {
        ReadHandle r;
        openForRead(r, path, password, false);
        struct archive_entry* e;
        int rc;
        while ((rc = archive_read_next_header(r.a, &e)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
            out.lzh = isLzh(r.a);
            Scanned s;
            const char* name = archive_entry_pathname(e);
            if (out.lzh) {
                s.name = decodeRawName(latin1Bytes(name ? name : ""), s.substituted);
            } else if (name) {
                s.name = name;
            } else {
                undecoded.push_back(out.entries.size());
            }
            s.sizeSet = archive_entry_size_is_set(e);
            s.size = s.sizeSet ? static_cast<std::uint64_t>(archive_entry_size(e)) : 0;
            s.type = archive_entry_filetype(e);
            s.encrypted = archive_entry_is_encrypted(e);
            out.entries.push_back(std::move(s));
            archive_read_data_skip(r.a);
        }
        if (rc != ARCHIVE_EOF) throw ArchiveError("書庫が壊れています: " + path + " (" + errorOf(r.a) + ")");
    }
    if (!undecoded.empty()) {
        ReadHandle r;
        openForRead(r, path, password, true);
        struct archive_entry* e;
        std::size_t i = 0, next = 0;
        int rc;
        while (next < undecoded.size() && ((rc = archive_read_next_header(r.a, &e)) == ARCHIVE_OK || rc == ARCHIVE_WARN)) {
            if (i == undecoded[next]) {
                const char* name = archive_entry_pathname(e);
                Scanned& s = out.entries[i];
                s.name = substituteName(latin1Bytes(name ? name : ""));
                s.substituted = true;
                ++next;
            }
            ++i;
            archive_read_data_skip(r.a);
        }
        if (next < undecoded.size()) throw ArchiveError("書庫が壊れています: " + path);
    }
    if (out.lzh && !lzhFileHasEndMark(path))
        throw ArchiveError("書庫が壊れています（終わりの印がありません）: " + path);
    return out;
}

bool globMatch(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*" || pattern == "*") return true;  // 7-Zip's "*.*" takes names without a dot too
    return fnmatch(pattern.c_str(), name.c_str(), 0) == 0;
}

void addTree(const fs::path& root, const fs::path& dir, std::vector<Entry>& out) {
    std::vector<fs::directory_entry> items;
    for (const auto& de : fs::directory_iterator(dir)) items.push_back(de);
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const auto& de : items) {
        if (de.is_directory()) addTree(root, de.path(), out);
        else if (de.is_regular_file()) out.push_back({de.path().string(), fs::relative(de.path(), root).generic_string()});
    }
}

}  // namespace

bool isSafeEntryName(const std::string& nameIn) {
    if (nameIn.empty()) return false;
    std::string name = nameIn;
    std::replace(name.begin(), name.end(), '\\', '/');
    if (name[0] == '/') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // "C:..." drive
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        std::string part = name.substr(start, end - start);
        if (part == "..") return false;
        start = end + 1;
    }
    return name.find('\0') == std::string::npos;
}

std::vector<Entry> filesOf(const std::string& folder, const std::string& pattern) {
    std::vector<Entry> out;
    fs::path base(folder);
    std::error_code ec;
    if (fs::is_regular_file(base / pattern, ec)) {
        out.push_back({(base / pattern).string(), fs::path(pattern).filename().string()});
        return out;
    }
    if (pattern.empty() && fs::is_directory(base, ec)) {
        addTree(base, base, out);
        return out;
    }
    if (!fs::is_directory(base, ec)) return out;
    std::vector<fs::directory_entry> items;
    for (const auto& de : fs::directory_iterator(base, ec)) items.push_back(de);
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
    for (const auto& de : items) {
        std::string name = de.path().filename().string();
        if (!globMatch(pattern, name)) continue;
        if (de.is_directory()) addTree(base, de.path(), out);
        else if (de.is_regular_file()) out.push_back({de.path().string(), name});
    }
    return out;
}

void createZip(const std::string& archivePath, const std::vector<Entry>& entries, const std::string& password) {
    Utf8Locale utf8;
    WriteHandle w;
    archive_write_set_format_zip(w.a);
    archive_write_set_options(w.a, "zip:compression=deflate");
    archive_write_set_options(w.a, "zip:compression-level=9");
    archive_write_set_options(w.a, "zip:hdrcharset=CP932");
    if (!password.empty()) {
        if (archive_write_set_options(w.a, "zip:encryption=zipcrypt") != ARCHIVE_OK ||
            archive_write_set_passphrase(w.a, password.c_str()) != ARCHIVE_OK)
            throw ArchiveError("暗号化できません (" + errorOf(w.a) + ")");
    }
    // An archive carries a user's cases (backups, exports): for its owner only, also when replaced.
    shell::SafeWriter out(archivePath, shell::FileAccess::OwnerOnly);  // lets go for its callers
    if (!out.ok()) throw ArchiveError("書庫を作成できません: " + out.errorText());
    // libarchive writes to our exclusive temporary; closing it stays ours, for the checked fsync.
    if (archive_write_open_fd(w.a, out.fd()) != ARCHIVE_OK)
        throw ArchiveError("書庫を作成できません: " + archivePath + " (" + errorOf(w.a) + ")");
    auto fail = [&](const std::string& what) {
        archive_write_close(w.a);
        out.discard();
        throw ArchiveError(what);
    };
    std::vector<char> buf(65536);
    for (const auto& e : entries) {
        std::string why;
        const int in = shell::openToRead(e.sourcePath, &why);
        struct stat sb {};
        if (in < 0 || ::fstat(in, &sb) != 0) {
            shell::closeReadFile(in);
            fail("ファイルを読めません: " + (why.empty() ? e.sourcePath : why));
        }
        struct Closed {
            int fd;
            ~Closed() { shell::closeReadFile(fd); }
        } closed{in};
        struct archive_entry* ae = archive_entry_new();
        archive_entry_set_pathname(ae, e.name.c_str());
        archive_entry_set_size(ae, sb.st_size);
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_set_perm(ae, 0644);
        archive_entry_set_mtime(ae, sb.st_mtime, 0);
        int rc = archive_write_header(w.a, ae);
        archive_entry_free(ae);
        if (rc < ARCHIVE_WARN) fail("書庫に書き込めません: " + e.name + " (" + errorOf(w.a) + ")");
        for (;;) {
            const ssize_t got = ::read(in, buf.data(), buf.size());
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) fail("ファイルを読めません: " + e.sourcePath);
            if (got == 0) break;
            if (archive_write_data(w.a, buf.data(), static_cast<size_t>(got)) < 0)
                fail("書庫に書き込めません: " + e.name + " (" + errorOf(w.a) + ")");
        }
    }
    if (archive_write_close(w.a) != ARCHIVE_OK) fail("書庫を閉じられません (" + errorOf(w.a) + ")");
    if (!out.commit()) throw ArchiveError("書庫を作成できません: " + out.errorText());
}

std::vector<EntryInfo> list(const std::string& archivePath, const std::string& password) {
    Utf8Locale utf8;
    std::vector<EntryInfo> out;
    for (const Scanned& s : scan(archivePath, password).entries) {
        EntryInfo info;
        info.name = s.name;
        info.size = s.size;
        info.directory = s.type == AE_IFDIR;
        info.encrypted = s.encrypted;
        out.push_back(std::move(info));
    }
    return out;
}

std::string readEntry(const std::string& archivePath, const std::string& name, const std::string& password,
                      std::uint64_t maxBytes) {
    Utf8Locale utf8;
    if (maxBytes == 0) maxBytes = extractLimits().maxTotalBytes;
    ReadHandle r;
    openForRead(r, archivePath, password, false);
    struct archive_entry* e;
    int rc;
    while ((rc = archive_read_next_header(r.a, &e)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        const char* entry = archive_entry_pathname(e);
        if (!entry || name != entry) {
            archive_read_data_skip(r.a);
            continue;
        }
        std::string out;
        if (archive_entry_size_is_set(e)) out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(archive_entry_size(e), maxBytes)));
        char buf[65536];
        la_ssize_t n;
        while ((n = archive_read_data(r.a, buf, sizeof buf)) > 0) {
            if (maxBytes && out.size() + static_cast<std::uint64_t>(n) > maxBytes)
                throw ArchiveError("書庫の項目が大きすぎます: " + name + " (" + archivePath + ")");
            out.append(buf, static_cast<std::size_t>(n));
        }
        if (n < 0) throw ArchiveError("書庫が壊れています: " + archivePath + " (" + errorOf(r.a) + ")");
        return out;
    }
    if (rc != ARCHIVE_EOF) throw ArchiveError("書庫が壊れています: " + archivePath + " (" + errorOf(r.a) + ")");
    throw ArchiveError("書庫に " + name + " がありません: " + archivePath);
}

bool isSafeFileEntryName(const std::string& nameIn) {
    if (!isSafeEntryName(nameIn)) return false;
    std::string name = nameIn;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string last = name.substr(name.rfind('/') == std::string::npos ? 0 : name.rfind('/') + 1);
    return !last.empty() && last != "." && last != "..";
}

bool lzhHasEndMark(std::string_view bytes) {
    return walkLzh(bytes.size(), [&](std::uint64_t at, std::size_t n) {
        if (at >= bytes.size()) return std::string();
        return std::string(bytes.substr(static_cast<std::size_t>(at), n));
    });
}

namespace {

std::mutex g_limitsMutex;
ExtractLimits g_limits;

// Where the entries go: a temporary folder inside the target, moved into place when all is read.
class Staging {
public:
    explicit Staging(const fs::path& root) : root_(root) {
        int err = 0;
        dir_ = shell::createTemporaryFolder(root.string(), "extract", &err);
        if (dir_.empty() && err == EBUSY && !shell::createRefusal().empty()) throw ArchiveError(shell::createRefusal());  // its own words, not a file in use
        if (dir_.empty()) throw ArchiveError("展開先に書き込めません: " + root.string() + " (" + std::strerror(err) + ")", err);
    }
    ~Staging() {
        rollback();
        std::error_code ec;
        fs::remove_all(dir_, ec);  // lets go: the extraction's own staging folder
    }
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    fs::path staged(const std::string& rel) const { return fs::path(dir_) / "e" / rel; }

    // Moves every staged file into the target, keeping what it replaces until all have moved.
    void commit(const std::vector<std::string>& files, const std::vector<std::string>& folders) {
        for (const auto& rel : folders) makeFolders(root_ / rel);
        int n = 0;
        for (const auto& rel : files) {
            const fs::path target = root_ / rel;
            makeFolders(target.parent_path());
            Moved m{target, {}};
            struct stat st {};
            if (::lstat(target.c_str(), &st) == 0) {
                if (S_ISDIR(st.st_mode)) throw ArchiveError("同じ名前のフォルダがあります: " + target.string());
                m.backup = fs::path(dir_) / ("b" + std::to_string(n++));
                if (::rename(target.c_str(), m.backup.c_str()) != 0)  // lets go for its callers
                    throw ArchiveError("ファイルを置き換えられません: " + target.string() + " (" + std::strerror(errno) + ")", errno);
            }
            if (::rename(staged(rel).c_str(), target.c_str()) != 0) {  // lets go for its callers
                int err = errno;
                // lets go: the old file put back when the new one cannot take its name
                if (!m.backup.empty()) ::rename(m.backup.c_str(), target.c_str());
                throw ArchiveError("ファイルを書き込めません: " + target.string() + " (" + std::strerror(err) + ")", err);
            }
            // Staged in a private folder: in a shared target it becomes the group's as made there.
            shell::shareWithFolder(target.string());
            moved_.push_back(std::move(m));
        }
        moved_.clear();  // done: what was replaced goes with the staging folder
        created_.clear();
        shell::syncFolder(root_.string());
    }

private:
    struct Moved {
        fs::path target, backup;
    };

    // Creates the missing levels below the root; a level that is a link or a file stops it.
    void makeFolders(const fs::path& folder) {
        const fs::path rel = folder.lexically_relative(root_);
        fs::path cur = root_;
        for (const auto& part : rel) {
            if (part.empty() || part == ".") continue;
            cur /= part;
            struct stat st {};
            if (::lstat(cur.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode)) throw ArchiveError("フォルダを作成できません: " + cur.string());
                continue;
            }
            if (const int err = shell::createFolder(cur.string()); err != 0)
                throw ArchiveError("フォルダを作成できません: " + cur.string() + " (" + std::strerror(err) + ")");
            created_.push_back(cur);
        }
    }

    void rollback() noexcept {
        for (auto it = moved_.rbegin(); it != moved_.rend(); ++it) {
            if (it->backup.empty()) ::unlink(it->target.c_str());  // lets go: the extraction's rollback: what it added goes
            // lets go: the extraction's rollback: the old file back under its name
            else ::rename(it->backup.c_str(), it->target.c_str());
        }
        moved_.clear();
        // lets go: the extraction's rollback: the folders it made, when empty
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) ::rmdir(it->c_str());
        created_.clear();
    }

    fs::path root_;
    std::string dir_;
    std::vector<Moved> moved_;
    std::vector<fs::path> created_;
};

std::string sizeText(std::uint64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

// The extracted files' flushes to the disk, overlapped: each file's writing out starts as soon as it
// is written, and it is waited for (fsync) a few files later, so the disk writes one file while the
// next is unpacked and one journal commit covers many files, instead of one wait per file.
class FlushWindow {
public:
    FlushWindow() = default;
    FlushWindow(const FlushWindow&) = delete;
    FlushWindow& operator=(const FlushWindow&) = delete;
    ~FlushWindow() {
        for (const Pending& p : pending_) ::close(p.fd);
    }
    // Takes `fd` (closed here); throws when an earlier file cannot be flushed.
    void add(int fd, std::string shown) {
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
        pending_.push_back({fd, std::move(shown)});
        if (pending_.size() > kWindow) flushOldest();
    }
    void finish() {
        while (!pending_.empty()) flushOldest();
    }

private:
    static constexpr std::size_t kWindow = 64;  // well below the usual limit of open files
    struct Pending {
        int fd;
        std::string shown;
    };
    void flushOldest() {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        const bool synced = ::fsync(p.fd) == 0;
        const int err = synced ? 0 : errno;
        const bool closed = ::close(p.fd) == 0;
        if (!synced || !closed) throw ArchiveError("ファイルを書き込めません: " + p.shown, err != 0 ? err : errno);
    }
    std::deque<Pending> pending_;
};

}  // namespace

void setExtractLimits(const ExtractLimits& limits) {
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    g_limits = limits;
}

ExtractLimits extractLimits() {
    std::lock_guard<std::mutex> lock(g_limitsMutex);
    return g_limits;
}

ExtractResult extract(const std::string& archivePath, const std::string& folder, const std::string& password) {
    return extract(archivePath, folder, password, extractLimits());  // lets go for its callers
}

ExtractResult extract(const std::string& archivePath, const std::string& folder, const std::string& password,
                      const ExtractLimits& limits, bool digests) {
    Utf8Locale utf8;
    const Scan headers = scan(archivePath, password);
    std::error_code ec;
    const std::uint64_t archiveSize = fs::file_size(archivePath, ec);
    auto overLimit = [&](std::uint64_t total) -> std::string {
        if (limits.maxTotalBytes && total > limits.maxTotalBytes)
            return "展開すると " + sizeText(total) + " を超えるため、展開しません（上限 " +
                   sizeText(limits.maxTotalBytes) + "）: " + archivePath;
        if (limits.maxRatio > 0 && total > limits.ratioFloorBytes &&
            static_cast<double>(total) > limits.maxRatio * static_cast<double>(std::max<std::uint64_t>(archiveSize, 1)))
            return "書庫の大きさに比べて展開後が大きすぎるため、展開しません: " + archivePath;
        return {};
    };
    if (limits.maxEntries && headers.entries.size() > limits.maxEntries)
        throw ArchiveError("書庫のファイル数が多すぎるため、展開しません: " + archivePath);
    std::uint64_t declared = 0;
    for (const Scanned& s : headers.entries) declared += s.sizeSet ? s.size : 0;
    if (std::string why = overLimit(declared); !why.empty()) throw ArchiveError(why);

    if (!shell::createFolders(folder)) throw ArchiveError("展開先を作成できません: " + folder);
    const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    Staging staging(root);
    // What a private archive holds (one with a password, or one only its owner may read: a backup,
    // a record set of cases) stays private when extracted.
    struct stat archiveStat {};
    const bool privateArchive = !password.empty() || (::stat(archivePath.c_str(), &archiveStat) == 0 &&
                                                      (archiveStat.st_mode & (S_IRWXG | S_IRWXO)) == 0);
    const mode_t entryMode = privateArchive ? 0600 : 0666;

    ReadHandle r;
    openForRead(r, archivePath, password, true);
    ExtractResult result;
    std::vector<std::string> files, folders;
    std::unordered_set<std::string> seen;
    std::map<std::string, std::string> writtenDigests;  // by the file's path in the folder
    std::vector<char> buf(65536);
    std::uint64_t total = 0;
    std::size_t index = 0;
    FlushWindow flushes;
    struct archive_entry* e;
    int rc;
    while ((rc = archive_read_next_header(r.a, &e)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        if (index >= headers.entries.size()) throw ArchiveError("書庫が壊れています: " + archivePath);
        const Scanned& head = headers.entries[index++];
        std::string name = head.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        const auto type = archive_entry_filetype(e);
        const bool safe = type == AE_IFDIR ? isSafeEntryName(name) : type == AE_IFREG && isSafeFileEntryName(name);
        fs::path rel = fs::path(name).lexically_normal();
        // A folder already in the target that links elsewhere must not carry us out either.
        const fs::path parent = fs::weakly_canonical((root / rel).parent_path(), ec);
        const fs::path up = parent.lexically_relative(root);
        if (!safe || up.empty() || *up.begin() == "..") {
            result.refused.push_back(name);
            archive_read_data_skip(r.a);
            continue;
        }
        std::string relText = rel.generic_string();
        while (!relText.empty() && relText.back() == '/') relText.pop_back();
        if (type == AE_IFDIR) {
            if (!relText.empty() && relText != ".") folders.push_back(relText);
            archive_read_data_skip(r.a);
            continue;
        }
        const fs::path staged = staging.staged(relText);
        shell::createFolders(staged.parent_path().string());
        // lets go: a member staged in the extraction's own staging folder
        int fd = shell::createFile(staged.string(), O_WRONLY | O_TRUNC, entryMode);
        if (fd < 0 && errno == EBUSY && !shell::createRefusal().empty()) throw ArchiveError(shell::createRefusal());
        if (fd < 0) throw ArchiveError("ファイルを書き込めません: " + (root / rel).string() + " (" + std::strerror(errno) + ")");
        std::uint64_t written = 0;
        std::string failure;
        int failureErrno = 0;
        std::optional<shell::Digest> digest;
        if (digests) digest.emplace();
        la_ssize_t n;
        while (failure.empty() && (n = archive_read_data(r.a, buf.data(), buf.size())) > 0) {
            if (digest) digest->add(buf.data(), static_cast<std::size_t>(n));
            written += static_cast<std::uint64_t>(n);
            total += static_cast<std::uint64_t>(n);
            if (head.sizeSet && written > head.size) {
                failure = "書庫が壊れています（" + name + " が記録された大きさを超えています）: " + archivePath;
                break;
            }
            if (std::string why = overLimit(total); !why.empty()) {
                failure = why;
                break;
            }
            for (const char* p = buf.data(); n > 0;) {
                ssize_t w = ::write(fd, p, static_cast<std::size_t>(n));
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    failureErrno = w < 0 ? errno : ENOSPC;
                    failure = "ファイルを書き込めません: " + (root / rel).string() + " (" + std::strerror(failureErrno) + ")";
                    break;
                }
                p += w;
                n -= w;
            }
        }
        if (failure.empty() && n < 0) failure = "展開できません: " + name + " (" + errorOf(r.a) + ")";
        if (failure.empty() && head.sizeSet && written != head.size)
            failure = "書庫が壊れています（" + name + " が短すぎます）: " + archivePath;
        if (!failure.empty()) {
            ::close(fd);
            throw ArchiveError(failure, failureErrno);
        }
        // Every extracted file is on the disk when extract returns, scratch or not: callers may give it a
        // second name in place of a copy (shell::placeFilesSafely).
        flushes.add(fd, (root / rel).string());
        if (archive_entry_mtime_is_set(e)) {
            struct timespec times[2];
            times[0].tv_sec = times[1].tv_sec = archive_entry_mtime(e);
            times[0].tv_nsec = times[1].tv_nsec = 0;
            ::utimensat(AT_FDCWD, staged.c_str(), times, 0);
        }
        if (digest) writtenDigests[relText] = digest->hex();
        if (seen.insert(relText).second) {
            files.push_back(relText);
            result.extracted.push_back(name);
            if (head.substituted) result.substituted.push_back(name);
        }
    }
    if (rc != ARCHIVE_EOF) throw ArchiveError("書庫が壊れています: " + archivePath + " (" + errorOf(r.a) + ")");
    flushes.finish();
    staging.commit(files, folders);  // lets go for its callers
    // A name given twice is the file its last entry wrote.
    if (digests)
        for (std::size_t i = 0; i < files.size() && i < result.extracted.size(); ++i)
            result.digests[result.extracted[i]] = writtenDigests[files[i]];
    return result;
}

}  // namespace archives
