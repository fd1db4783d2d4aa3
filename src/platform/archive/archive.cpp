#include "platform/archive/archive.h"

#include "platform/text/cp932.h"

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fnmatch.h>
#include <fstream>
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
    ~ReadHandle() { archive_read_free(a); }
};

struct WriteHandle {
    struct archive* a = archive_write_new();
    ~WriteHandle() { archive_write_free(a); }
};

std::string errorOf(struct archive* a) {
    const char* s = archive_error_string(a);
    return s ? s : "unknown error";
}

// UTF-8 names as they are; names the archiver wrote in CP932 converted.
std::string entryName(struct archive_entry* e) {
    const char* raw = archive_entry_pathname(e);
    if (!raw) {
        const char* u = archive_entry_pathname_utf8(e);
        return u ? u : "";
    }
    std::string s = raw;
    if (text::isValidUtf8(s)) return s;
    return text::fromCp932(s);
}

void openForRead(ReadHandle& r, const std::string& path, const std::string& password) {
    archive_read_support_format_zip(r.a);
    archive_read_support_format_lha(r.a);
    archive_read_support_filter_none(r.a);
    // Names without a UTF-8 mark are CP932, as Japanese Windows archivers write them.
    archive_read_set_options(r.a, "zip:hdrcharset=CP932");
    archive_read_set_options(r.a, "lha:hdrcharset=CP932");
    if (!password.empty()) archive_read_add_passphrase(r.a, password.c_str());
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) throw ArchiveError("書庫が見つかりません: " + path);
    if (archive_read_open_filename(r.a, path.c_str(), 65536) != ARCHIVE_OK)
        throw ArchiveError("書庫を開けません: " + path + " (" + errorOf(r.a) + ")");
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
    const std::string tmp = archivePath + ".part";
    if (archive_write_open_filename(w.a, tmp.c_str()) != ARCHIVE_OK)
        throw ArchiveError("書庫を作成できません: " + archivePath + " (" + errorOf(w.a) + ")");
    auto fail = [&](const std::string& what) {
        archive_write_close(w.a);
        std::error_code ec;
        fs::remove(tmp, ec);
        throw ArchiveError(what);
    };
    std::vector<char> buf(65536);
    for (const auto& e : entries) {
        std::ifstream in(e.sourcePath, std::ios::binary);
        struct stat sb {};
        if (!in || ::stat(e.sourcePath.c_str(), &sb) != 0) fail("ファイルを読めません: " + e.sourcePath);
        struct archive_entry* ae = archive_entry_new();
        archive_entry_set_pathname(ae, e.name.c_str());
        archive_entry_set_size(ae, sb.st_size);
        archive_entry_set_filetype(ae, AE_IFREG);
        archive_entry_set_perm(ae, 0644);
        archive_entry_set_mtime(ae, sb.st_mtime, 0);
        int rc = archive_write_header(w.a, ae);
        archive_entry_free(ae);
        if (rc < ARCHIVE_WARN) fail("書庫に書き込めません: " + e.name + " (" + errorOf(w.a) + ")");
        while (in) {
            in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
            std::streamsize got = in.gcount();
            if (got > 0 && archive_write_data(w.a, buf.data(), static_cast<size_t>(got)) < 0)
                fail("書庫に書き込めません: " + e.name + " (" + errorOf(w.a) + ")");
        }
    }
    if (archive_write_close(w.a) != ARCHIVE_OK) fail("書庫を閉じられません (" + errorOf(w.a) + ")");
    std::error_code ec;
    fs::rename(tmp, archivePath, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw ArchiveError("書庫を作成できません: " + archivePath);
    }
}

std::vector<EntryInfo> list(const std::string& archivePath, const std::string& password) {
    Utf8Locale utf8;
    ReadHandle r;
    openForRead(r, archivePath, password);
    std::vector<EntryInfo> out;
    struct archive_entry* e;
    int rc;
    while ((rc = archive_read_next_header(r.a, &e)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        EntryInfo info;
        info.name = entryName(e);
        info.size = static_cast<std::uint64_t>(archive_entry_size(e));
        info.directory = archive_entry_filetype(e) == AE_IFDIR;
        info.encrypted = archive_entry_is_encrypted(e);
        out.push_back(std::move(info));
        archive_read_data_skip(r.a);
    }
    if (rc != ARCHIVE_EOF) throw ArchiveError("書庫が壊れています: " + archivePath + " (" + errorOf(r.a) + ")");
    return out;
}

ExtractResult extract(const std::string& archivePath, const std::string& folder, const std::string& password) {
    Utf8Locale utf8;
    ReadHandle r;
    openForRead(r, archivePath, password);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) throw ArchiveError("展開先を作成できません: " + folder);
    const fs::path root = fs::weakly_canonical(fs::path(folder), ec);
    ExtractResult result;
    struct archive_entry* e;
    int rc;
    std::vector<char> buf(65536);
    while ((rc = archive_read_next_header(r.a, &e)) == ARCHIVE_OK || rc == ARCHIVE_WARN) {
        std::string name = entryName(e);
        std::replace(name.begin(), name.end(), '\\', '/');
        auto type = archive_entry_filetype(e);
        if (!isSafeEntryName(name) || (type != AE_IFREG && type != AE_IFDIR)) {
            result.refused.push_back(name);
            archive_read_data_skip(r.a);
            continue;
        }
        fs::path target = root / fs::path(name).lexically_normal();
        // A folder already in the target that links elsewhere must not carry us out either.
        fs::path parent = fs::weakly_canonical(target.parent_path(), ec);
        auto rel = parent.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") {
            result.refused.push_back(name);
            archive_read_data_skip(r.a);
            continue;
        }
        if (type == AE_IFDIR) {
            fs::create_directories(target, ec);
            archive_read_data_skip(r.a);
            continue;
        }
        fs::create_directories(target.parent_path(), ec);
        if (fs::is_symlink(target, ec)) fs::remove(target, ec);  // never write through a link
        const fs::path tmp = target.string() + ".extract-part";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            if (!out) throw ArchiveError("ファイルを書き込めません: " + target.string());
            la_ssize_t n;
            while ((n = archive_read_data(r.a, buf.data(), buf.size())) > 0) out.write(buf.data(), n);
            if (n < 0) {
                out.close();
                fs::remove(tmp, ec);
                throw ArchiveError("展開できません: " + name + " (" + errorOf(r.a) + ")");
            }
            if (!out) {
                fs::remove(tmp, ec);
                throw ArchiveError("ファイルを書き込めません: " + target.string());
            }
        }
        fs::rename(tmp, target, ec);
        if (ec) {
            fs::remove(tmp, ec);
            throw ArchiveError("ファイルを書き込めません: " + target.string());
        }
        if (archive_entry_mtime_is_set(e)) {
            struct timespec times[2];
            times[0].tv_sec = times[1].tv_sec = archive_entry_mtime(e);
            times[0].tv_nsec = times[1].tv_nsec = 0;
            ::utimensat(AT_FDCWD, target.c_str(), times, 0);
        }
        result.extracted.push_back(name);
    }
    if (rc != ARCHIVE_EOF) throw ArchiveError("書庫が壊れています: " + archivePath + " (" + errorOf(r.a) + ")");
    return result;
}

}  // namespace archives
