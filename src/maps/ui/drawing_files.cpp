#include "maps/ui/drawing_files.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>

#include <dirent.h>
#include <sys/stat.h>

#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"

namespace fs = std::filesystem;

namespace maps::ui {

namespace {

std::string timeText(std::time_t tt) {
    std::tm tm{};
    localtime_r(&tt, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    return buf;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::uintmax_t folderTotal(const fs::path& folder) {
    std::uintmax_t total = 0;
    std::error_code ec;
    // Links are not followed: a link back to a parent would never end.
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        if (it->is_symlink(e2)) {
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(e2)) {
            const auto s = it->file_size(e2);
            if (!e2) total += s;
        }
    }
    return total;
}

}  // namespace

std::vector<std::string> ListWorkFolderFiles(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code e2;
        if (it->is_regular_file(e2)) out.push_back(it->path().filename().string());
    }
    return out;
}

std::vector<std::string> FilterExtensions(const std::string& filter) {
    if (filter == "*.BMP,*.JPG,*.JPEG,*.PNG") return {"BMP", "JPG", "JPEG", "PNG"};
    if (filter == "*.BMP") return {"BMP"};
    if (filter == "*.JPG,*.JPEG") return {"JPG", "JPEG"};
    if (filter == "*.TIF,*.TIFF") return {"TIF", "TIFF"};
    if (filter == "*.PNG") return {"PNG"};
    return {};
}

std::vector<FolderEntry> ListFolderEntries(const std::string& folder, const std::string& filter) {
    const std::vector<std::string> exts = FilterExtensions(filter);
    std::vector<FolderEntry> folders, files;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return {};
    // One stat an entry gives its kind, size and time; a folder is totalled without following links.
    while (const dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) continue;  // unreadable or a broken link
        FolderEntry entry;
        entry.name = name;
        entry.modified = timeText(st.st_mtime);
        if (S_ISDIR(st.st_mode)) {
            entry.folder = true;
            struct stat lst {};
            if (::lstat(path.c_str(), &lst) == 0 && !S_ISLNK(lst.st_mode)) entry.size = folderTotal(path);
            folders.push_back(std::move(entry));
            continue;
        }
        if (name.find('.') == std::string::npos) continue;
        const std::string ext = upper(mdlFileOperaiotn::GetExtensionPart(name));
        if (std::find(exts.begin(), exts.end(), ext) == exts.end()) continue;
        entry.size = static_cast<std::uintmax_t>(st.st_size);
        files.push_back(std::move(entry));
    }
    ::closedir(d);
    folders.insert(folders.end(), std::make_move_iterator(files.begin()), std::make_move_iterator(files.end()));
    return folders;
}

std::string SizeText(std::uintmax_t bytes) {
    if (bytes == 0) return "0KB";
    if (bytes < 1024) return "1KB";
    const auto kb = static_cast<unsigned long long>(std::llround(static_cast<double>(bytes) / 1024.0));
    std::string digits = std::to_string(kb), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out + "KB";
}

bool TrashDrawingFile(const std::string& path) {
    if (path.find_first_of("*?[") != std::string::npos) return false;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    // lets go: the drawings' one way to the trash, for drawings the user removed or replaced, after the new one stands
    return mdlFileOperaiotn::ShellDelete(path, mdlFileOperaiotn::kShellToTrash) == 0;
}

bool DrawingNameFits(const std::string& name) {
    size_t chars = 0;
    for (unsigned char c : name)
        if ((c & 0xC0) != 0x80) ++chars;
    return chars <= 60;
}

void StoreScaleValue(dao::Database& db, const std::string& table, const std::string& name, double number, int page,
                     int item, double value) {
    const std::string where = " WHERE 管理１ = ? AND 管理２ = ? AND 頁番号 = ? AND 値番号 = ?";
    auto rs = db.openRecordset("SELECT 値 FROM [" + table + "]" + where, {name, number, page, item});
    if (rs.Eof())
        db.execute("INSERT INTO [" + table + "] (管理１, 管理２, 頁番号, 値番号, 値) VALUES (?, ?, ?, ?, ?)",
                   {name, number, page, item, value});
    else
        db.execute("UPDATE [" + table + "] SET 値 = ?" + where, {value, name, number, page, item});
}

void RunFewAtOnce(std::size_t count, const std::function<void(std::size_t)>& work) {
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < count;) work(i);
    };
    std::vector<std::thread> threads;
    for (std::size_t t = 1; t < std::min<std::size_t>(4, count); ++t) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
}

std::string FoldCase(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string UpperExtension(const std::string& name) {
    std::string ext = name.find('.') == std::string::npos ? std::string() : mdlFileOperaiotn::GetExtensionPart(name);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext;
}

bool AskRetryDrawingStep(int number, const std::string& description) {
    forms::Beep();
    const std::string prompt = number == 71 ? std::string("ディスクがセットされていません！ 継続しますか？")
                                            : "エラー番号" + std::to_string(number) + "が発生しました。\r\n\r\nエラー内容：" +
                                                  description + "\r\n\r\n 継続しますか？";
    return forms::MsgBox(prompt, forms::vbOKCancel | forms::vbQuestion, "オープンエラー") == forms::vbOK;
}

}  // namespace maps::ui
