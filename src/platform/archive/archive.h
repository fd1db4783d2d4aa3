// Zip and LZH archives on libarchive, with our own LZH (lh5) writer, and files split into pieces.
//
//   archives::createZip("/d/DATA.zip", archive::filesOf("/d/work", "*.*"), password);  // ZipCrypto when a password is given
//   auto r = archives::extract("/d/DATA.zip", "/d/out", password);                      // zip (ZipCrypto, AES) or LZH
//   if (!r.refused.empty()) ...                                                        // entries that would leave /d/out
//
// Entry names are UTF-8 inside the program; zip and LZH files carry them in CP932, as the archives
// installations exchange hold them (UTF-8-flagged zip names are read as UTF-8). A name that does not decode is
// extracted under a substitute ("_" for each undecodable byte) and reported. Extraction never
// writes outside its target folder: absolute names, drive letters, ".." parts, file entries named
// "." or ending in "/", links and devices are refused.
//
// What a private archive holds (one with a password, or one only its owner may read) is extracted
// for its owner only (0600); other entries get 0666 less the umask.
//
// Extraction is all-or-nothing: entries are written into a temporary folder inside the target and
// moved into place only when every one of them was read whole; a failure (damaged data, wrong
// password, full disk, a limit) leaves the target folder as it was. Limits (ExtractLimits) bound
// what one archive may write, and an entry longer than its own size field stops the extraction.
// An LZH archive must end with its end mark: one cut at an entry boundary is damaged.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace archives {

class ArchiveError : public std::runtime_error {
public:
    // `systemError`: the errno of a write that failed (a full disk is ENOSPC or EFBIG), 0 otherwise.
    explicit ArchiveError(const std::string& what, int systemError = 0) : std::runtime_error(what), systemError_(systemError) {}
    int systemError() const noexcept { return systemError_; }

private:
    int systemError_;
};

// A packing stopped by its poll (PackingPoll).
class ArchiveStopped : public ArchiveError {
public:
    using ArchiveError::ArchiveError;
};

// While one lives, the packing of LZH archives on this thread asks `keepGoing` between entries and
// after every megabyte of a large one (a window lets its stop button through there): false stops it
// with ArchiveStopped, and nothing of the archive is written.
class PackingPoll {
public:
    explicit PackingPoll(std::function<bool()> keepGoing);
    ~PackingPoll();
    PackingPoll(const PackingPoll&) = delete;
    PackingPoll& operator=(const PackingPoll&) = delete;

private:
    std::function<bool()> keepGoing_;
    const std::function<bool()>* previous_;
};

struct Entry {
    std::string sourcePath;  // file on disk
    std::string name;        // name inside the archive, '/' between folders
};

struct EntryInfo {
    std::string name;
    std::uint64_t size = 0;
    bool directory = false;
    bool encrypted = false;
};

struct ExtractResult {
    std::vector<std::string> extracted;    // names written
    std::vector<std::string> refused;      // names that would land outside the folder, links, devices
    std::vector<std::string> substituted;  // substitute names of entries whose names did not decode
    // Asked for (extract's `digests`): the SHA-256 of each file's bytes as they were written, by name.
    std::map<std::string, std::string> digests;
};

// What one extraction may write. A limit of 0 is no limit.
struct ExtractLimits {
    std::uint64_t maxTotalBytes = 16ull << 30;    // all entries together
    std::uint64_t maxEntries = 200000;
    // Written bytes per byte of archive, checked once the total passes ratioFloorBytes (small
    // archives of empty databases compress far, and are harmless).
    double maxRatio = 200;
    std::uint64_t ratioFloorBytes = 64ull << 20;
};

// The limits every extract() without its own uses (the program sets them from its settings at start).
void setExtractLimits(const ExtractLimits& limits);
ExtractLimits extractLimits();

// The files a 7-Zip style pattern names: "folder/*.*", "folder/*.txt", "folder/file.mdb" or a folder.
// Folders matched by a wildcard come with their whole content. Names are relative to the folder.
std::vector<Entry> filesOf(const std::string& folder, const std::string& pattern);

// Writes a zip archive at maximum compression; with a password every entry is ZipCrypto-encrypted.
// Replaces an existing file. Throws ArchiveError.
void createZip(const std::string& archivePath, const std::vector<Entry>& entries, const std::string& password = {});

// Writes an LZH archive (level-2 headers, -lh5- compression; stored when that does not shrink a file).
// A write that fails throws ArchiveError with its errno.
void createLzh(const std::string& archivePath, const std::vector<Entry>& entries);

// Lists a zip or LZH archive.
std::vector<EntryInfo> list(const std::string& archivePath, const std::string& password = {});

// The whole content of the entry named (decrypted and unpacked, its checksum checked as it is
// read), into memory: a writer reads back what it delivered. Throws ArchiveError when the entry is
// missing or does not read back whole, and past maxBytes (0: the extraction limit of all entries).
std::string readEntry(const std::string& archivePath, const std::string& name, const std::string& password = {},
                      std::uint64_t maxBytes = 0);

// Extracts everything into `folder` (created when missing), overwriting files of the same name.
// Throws ArchiveError when the archive cannot be read (missing, damaged, wrong password), when a
// limit is passed or a file cannot be written; nothing has changed in the folder then.
ExtractResult extract(const std::string& archivePath, const std::string& folder, const std::string& password = {});
ExtractResult extract(const std::string& archivePath, const std::string& folder, const std::string& password,
                      const ExtractLimits& limits, bool digests = false);

// True when a name stays inside the target folder (relative, no "..", no drive, no device).
bool isSafeEntryName(const std::string& name);
// The same for a file entry, which must also name a file: not ".", nor a name ending in "/" or "/.".
bool isSafeFileEntryName(const std::string& name);

// True when the LZH bytes walk header by header to the end mark (a zero byte where the next header
// would start). Self-extracting stubs before the first header are skipped.
bool lzhHasEndMark(std::string_view bytes);

// The LZH archiver's command lines (UnLHA32's syntax), run in process. Words are separated by
// blanks; a double-quoted word keeps its blanks; "\\" and "/" both separate folders.
//   a [-d1] [-n1] archive folder/*.* [folder/*.ext ...]   add files (-d1: with sub-folders); an
//                                                          existing archive keeps its other entries
//   e [switches] archive folder/ [patterns]               extract every matching entry into the folder
//                                                          itself, without its folder names
//   x [switches] archive folder/ [patterns]               extract with folder names
//   l archive                                              list
// Other switches (-n1 -a1 -x0 -c1 -f0 -jp1 -jyo1 -+ ...) ask for what is always done: no window,
// overwrite without asking. The archive being written is never packed into itself. Returns 0 on
// success, else one of the codes below; `output` receives the log (one line per entry, then a
// summary), cut to bufferSize - 1 bytes. Extraction refuses entries that would leave the folder.
inline constexpr int kLhaCommandError = 1;  // unknown command or switch, missing operand
inline constexpr int kLhaArchiveError = 2;  // missing, damaged or unwritable archive
inline constexpr int kLhaNoFiles = 3;       // nothing matched the patterns
inline constexpr int kLhaRefused = 4;       // an entry would land outside the folder
inline constexpr int kLhaDiskFull = 5;      // the folder has no room for what the archive holds
inline constexpr int kLhaStopped = 6;       // a PackingPoll stopped the packing
// `digests`, for an extraction: the SHA-256 of each file it put into the folder as it wrote it, by
// the file's name there (what a replacement reads the file back against).
int Unlha(const std::string& commandLine, std::string& output, std::size_t bufferSize = 2048,
          std::map<std::string, std::string>* digests = nullptr);

// LHA's CRC-16 (polynomial 0xA001), as the LZH headers carry it.
std::uint16_t crc16(const void* data, std::size_t size, std::uint16_t crc = 0);

}  // namespace archives
