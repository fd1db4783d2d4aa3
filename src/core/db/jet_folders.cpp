/*
 * Rewrites the Jet databases of a folder in place and sorts their names by outcome. A flat or
 * recursive walk hands regular files to one per-file step, which filters by extension and content.
 * That step turns an exception into an entry in the failed list, so one bad file does not end the
 * walk. A folder that is missing gives an empty result.
 */
#include "core/db/jet_folders.h"

#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/dao/jet_file.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace KELMAR {

namespace {

bool hasMdbExtension(const fs::path& p) {
    std::string e = p.extension().string();
    // Folds ASCII capitals only, so ".MDB" and ".Mdb" both match whatever the locale.
    for (auto& c : e) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return e == ".mdb";
}

void convertOneJetFile(const fs::path& file, const std::string& shown, JetFolderResult& out) {
    // A file turned away here enters none of the lists; it is not a failure.
    if (!hasMdbExtension(file) || !dao::isJetFile(file.string())) return;
    try {
        dao::JetConvertOptions options;
        options.replaceExisting = true;
        // Source and target are the same path, hence replaceExisting above.
        auto report = dao::convertJetDatabase(file.string(), file.string(), options);  // lets go for its callers
        out.converted.push_back(shown);
        for (const auto& w : report.widened) out.widened.push_back(shown + ": " + w);
    } catch (const std::exception&) {
        out.failed.push_back(shown);
    }
}

}  // namespace

JetFolderResult ConvertJetFolder(const std::string& folder, bool withSubfolders) {
    JetFolderResult out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    // Connections kept for quick reopening must not hold a file that is about to be replaced.
    dao::releaseIdleConnections();
    if (withSubfolders) {
        for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_symlink(ec)) {
                // A linked folder is not descended into, so the walk stays inside the folder
                // given.
                if (it->is_directory(ec)) it.disable_recursion_pending();
                continue;
            }
            // lets go for its callers
            if (it->is_regular_file(ec)) convertOneJetFile(it->path(), fs::relative(it->path(), folder, ec).generic_string(), out);
        }
    } else {
        for (const auto& de : fs::directory_iterator(folder, ec))
            // lets go for its callers
            if (de.is_regular_file(ec) && !de.is_symlink(ec)) convertOneJetFile(de.path(), de.path().filename().string(), out);
    }
    return out;
}

}  // namespace KELMAR
