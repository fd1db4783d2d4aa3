/*
 * Reads a zip package whole into memory and writes it back through libzip. read copies the entries
 * one after another into parts_ and order_, within the limits from archives::extractLimits, and
 * throws for the whole package at the first entry that is damaged or passes a limit. get and
 * remove then work on these two containers, which must name the same parts. write builds the new
 * archive in a memory buffer and passes the finished bytes to shell::replaceFile, so the target is
 * not touched until the zip is complete.
 */
#include "platform/xlsx/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/archive/archive.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/xlsx/xlsx.h"
#include "platform/shell/replacement.h"

namespace xlsx {

namespace {

// Integer division drops the fraction: 1,572,864 bytes give "1 MB".
std::string megabytes(std::uint64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

}  // namespace

ZipPackage ZipPackage::read(const std::string& pathGiven) {
    const std::string path = shell::resolveCase(pathGiven);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) throw XlsxError("\"" + path + "\" is not a readable zip package");
    // A package is unpacked into memory: the sizes its directory records are a claim of the file,
    // so what it may expand to is bounded as an archive's extraction is, and each entry is read in
    // pieces rather than into room made for its claimed size.
    const archives::ExtractLimits limits = archives::extractLimits();
    std::error_code ec;
    const std::uint64_t packageSize = std::filesystem::file_size(path, ec);
    // The handle is a plain pointer, so a refusal after zip_open has to go through here to discard
    // it before the throw.
    auto fail = [&](const std::string& why) {
        zip_discard(z);
        throw XlsxError(why);
    };
    const zip_int64_t n = zip_get_num_entries(z, 0);
    // A limit of 0 switches its check off, here and in the loop below.
    if (limits.maxEntries && n > 0 && std::uint64_t(n) > limits.maxEntries)
        fail("ブックのファイル数が多すぎるため、読み込みません: " + path);
    ZipPackage pkg;
    // Counts the bytes of all entries together, so many small entries reach the limits just as one
    // large entry does.
    std::uint64_t total = 0;
    std::vector<char> piece(65536);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) continue;
        // The name belongs to the archive handle: copied before anything can close it.
        const std::string name = st.name;
        // The recorded size is compared only when libzip reports it as known; otherwise the entry
        // ends where zip_fread returns 0.
        const bool sized = st.valid & ZIP_STAT_SIZE;
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) fail("\"" + path + "\": entry " + name + " cannot be read");
        std::string bytes;
        std::string failure;
        for (;;) {
            const zip_int64_t got = zip_fread(f, piece.data(), piece.size());
            if (got < 0) {
                failure = "\"" + path + "\": entry " + name + " is damaged";
                break;
            }
            if (got == 0) break;
            total += std::uint64_t(got);
            if (limits.maxTotalBytes && total > limits.maxTotalBytes) {
                failure = "展開すると " + megabytes(total) + " を超えるため、読み込みません（上限 " +
                          megabytes(limits.maxTotalBytes) + "）: " + path;
                break;
            }
            // Small packages may expand freely up to the floor. Above it, with a ratio of 100, a
            // 50,000-byte package is refused once total passes 5,000,000. A size of 0 counts as 1
            // byte.
            if (limits.maxRatio > 0 && total > limits.ratioFloorBytes &&
                double(total) > limits.maxRatio * double(std::max<std::uint64_t>(packageSize, 1))) {
                failure = "ブックの大きさに比べて展開後が大きすぎるため、読み込みません: " + path;
                break;
            }
            bytes.append(piece.data(), std::size_t(got));
            // Stops as soon as an entry outgrows its recorded size; one that ends short is caught
            // after the loop.
            if (sized && bytes.size() > st.size) {
                failure = "\"" + path + "\": entry " + name + " is damaged";
                break;
            }
        }
        // The loop only notes a failure, so the entry is closed here on each way out, before fail
        // discards the archive it belongs to.
        zip_fclose(f);
        if (failure.empty() && sized && bytes.size() != st.size) failure = "\"" + path + "\": entry " + name + " is damaged";
        if (!failure.empty()) fail(failure);
        // A repeated entry name keeps its first place in the order and takes the later bytes.
        pkg.put(name, std::move(bytes));
    }
    zip_discard(z);
    return pkg;
}

const std::string& ZipPackage::get(const std::string& name) const {
    auto it = parts_.find(name);
    if (it == parts_.end()) throw XlsxError("the package has no part " + name);
    return it->second;
}

// Both containers must lose the name: write looks up each name of order_ with at(), which would
// throw for one left behind. An unknown name changes nothing.
void ZipPackage::remove(const std::string& name) {
    parts_.erase(name);
    order_.erase(std::remove(order_.begin(), order_.end(), name), order_.end());
}

void ZipPackage::write(const std::string& path) const {
    // Built in memory, then written through the safe-write helper: a failed save leaves the
    // previous workbook as it was.
    zip_error_t zerr;
    zip_error_init(&zerr);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &zerr);
    if (!buffer) throw XlsxError("\"" + path + "\" cannot be written");
    // Once this succeeds the archive owns the source; on failure it is still ours to free.
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (!z) {
        zip_source_free(buffer);
        throw XlsxError("\"" + path + "\" cannot be written");
    }
    // The extra reference keeps the buffer alive after zip_close or zip_discard drops the
    // archive's own, so the result can be read back below.
    zip_source_keep(buffer);
    auto fail = [&](const std::string& what) {
        zip_discard(z);
        zip_source_free(buffer);
        throw XlsxError(what);
    };
    for (const auto& name : order_) {
        const std::string& bytes = parts_.at(name);
        // The source points at the part's bytes without copying them. They are read only in
        // zip_close, so parts_ must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            // zip_file_add takes the source over only when it succeeds.
            if (src) zip_source_free(src);
            fail("\"" + path + "\": part " + name + " cannot be written");
        }
    }
    // A failed zip_close leaves the archive open, so fail may still discard it. After a success z
    // is gone, and later errors free only the buffer.
    if (zip_close(z) != 0) fail("\"" + path + "\" cannot be written");
    std::string bytes;
    zip_stat_t st;
    if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) {
        zip_source_free(buffer);
        throw XlsxError("\"" + path + "\" cannot be written");
    }
    bytes.resize(st.size);
    const zip_int64_t got = st.size ? zip_source_read(buffer, bytes.data(), st.size) : 0;
    zip_source_close(buffer);
    zip_source_free(buffer);
    if (got != zip_int64_t(st.size)) throw XlsxError("\"" + path + "\" cannot be written");
    std::string why;
    if (shell::replaceFile(path, bytes, &why) != 0)
        throw XlsxError("\"" + path + "\" cannot be replaced (is it open elsewhere?) " + why);
}

}  // namespace xlsx
