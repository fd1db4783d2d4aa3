/*
 * Copies a master file from another product's folder over the program's own and keeps the old file
 * as a backup. brontalFolder gives the folder, brontalMasterFile finds the file in it, and
 * takeOverFile reads, backs up and then replaces, in that order.
 */
#include "masters/take_over.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "core/base/settings.h"
#include "masters/db_access.h"
#include "masters/pick_rows.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/files.h"
#include "platform/shell/read_file.h"
#include "platform/shell/replacement.h"

namespace fs = std::filesystem;

namespace masters {

namespace {

std::string readWhole(const std::string& path) {
    std::string bytes, why;
    if (!shell::readWholeFile(path, bytes, &why)) throw std::runtime_error("ファイルを読み込めません。\r\n" + (why.empty() ? path : why));
    return bytes;
}

// Local time to the second, so two calls within one second give the same text; takeOverFile
// numbers its backups for that case.
std::string stamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

std::string brontalFolder() {
    const std::string set = trimBlanks(KELMAR::ReadKelmarIni("DravikPath", ""));
    if (!set.empty()) return set;
    const char* home = std::getenv("HOME");
    // With HOME unset or empty the default becomes a path relative to the current directory.
    return joinPath(joinPath(home && *home ? home : ".", "Tovalen"), "Brontal");
}

void saveBrontalFolder(const std::string& folder) { KELMAR::WriteKelmarIni("DravikPath", "", folder); }

std::string brontalMasterFile(const std::string& folder, int number, int prefectureCode) {
    char name[32];
    // Number 3 and prefecture 7 give MST_003_07.mdb.
    std::snprintf(name, sizeof name, "MST_%03d_%02d.mdb", number, prefectureCode);
    return findFile(joinPath(joinPath(folder, "MST"), name));
}

std::string takeOverFile(const std::string& source, const std::string& target) {
    // The source is read whole before anything is written, so an unreadable source throws without
    // leaving a backup behind.
    const std::string bytes = readWhole(source);
    std::string backup;
    std::error_code ec;
    if (fs::is_regular_file(target, ec)) {
        const fs::path t(target);
        const fs::path folder = t.parent_path() / "Backup";
        shell::createFolders(folder.string());
        backup = (folder / (t.stem().string() + "_" + stamp() + t.extension().string())).string();
        // A second backup in the same second gets the ending _2, the next _3, until a name is
        // free.
        for (int n = 2; fs::exists(backup, ec); ++n)
            backup = (folder / (t.stem().string() + "_" + stamp() + "_" + std::to_string(n) + t.extension().string())).string();
        // lets go: the old file kept in the Backup folder under a name none has (stamped, numbered)
        if (!shell::writeFileSafely(backup, readWhole(target)))
            throw std::runtime_error("取込前のファイルを退避できませんでした。\r\n" + backup);
    }
    // Zero means success. When the replacement fails, the backup just made stays in its folder.
    if (shell::replaceFile(target, bytes) != 0)
        throw std::runtime_error("ファイルを取込めませんでした。\r\n" + target);
    return backup;
}

}  // namespace masters
