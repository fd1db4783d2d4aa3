#include "platform/xlsx/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/xlsx/xlsx.h"

namespace xlsx {

ZipPackage ZipPackage::read(const std::string& pathGiven) {
    const std::string path = shell::resolveCase(pathGiven);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (!z) throw XlsxError("\"" + path + "\" is not a readable zip package");
    ZipPackage pkg;
    const zip_int64_t n = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(z, zip_uint64_t(i), 0, &st) != 0) continue;
        std::string bytes(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        if (!f) {
            zip_close(z);
            throw XlsxError("\"" + path + "\": entry " + st.name + " cannot be read");
        }
        const zip_int64_t got = st.size ? zip_fread(f, bytes.data(), st.size) : 0;
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) {
            zip_close(z);
            throw XlsxError("\"" + path + "\": entry " + st.name + " is damaged");
        }
        pkg.put(st.name, std::move(bytes));
    }
    zip_discard(z);
    return pkg;
}

const std::string& ZipPackage::get(const std::string& name) const {
    auto it = parts_.find(name);
    if (it == parts_.end()) throw XlsxError("the package has no part " + name);
    return it->second;
}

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
    zip_t* z = zip_open_from_source(buffer, ZIP_TRUNCATE, &zerr);
    if (!z) {
        zip_source_free(buffer);
        throw XlsxError("\"" + path + "\" cannot be written");
    }
    zip_source_keep(buffer);
    auto fail = [&](const std::string& what) {
        zip_discard(z);
        zip_source_free(buffer);
        throw XlsxError(what);
    };
    for (const auto& name : order_) {
        const std::string& bytes = parts_.at(name);
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!src || zip_file_add(z, name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
            if (src) zip_source_free(src);
            fail("\"" + path + "\": part " + name + " cannot be written");
        }
    }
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
    if (!shell::writeFileSafely(path, bytes, &why))
        throw XlsxError("\"" + path + "\" cannot be replaced (is it open elsewhere?) " + why);
}

}  // namespace xlsx
