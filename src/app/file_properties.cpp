/*
 * Collects the facts of one path as display texts and shows them in a read-only dialog. Disp loads
 * the form, has Read gather the texts without touching any control, then fills the boxes and shows
 * the dialog modally. The labels, the boxes and the values in Disp are matched by index alone, so
 * their orders must change together.
 */
#include "app/file_properties.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/KAN_EXP.h"
#include "platform/text/decimal_text.h"

namespace fs = std::filesystem;

namespace {

const char* const kLabels[] = {"名前：", "種類：", "場所：", "サイズ：", "更新日時：", "所有者：", "アクセス権："};

// 1234567 -> "1,234,567"
std::string grouped(std::uintmax_t n) {
    std::string digits = std::to_string(n), out;
    // A comma goes in where the digits still to come are a multiple of three. For 1234567 that is
    // before index 1 (six left) and index 4 (three left).
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string sizeText(std::uintmax_t bytes) {
    if (bytes < 1024) return grouped(bytes) + " バイト";
    const char* unit = "KB";
    double v = bytes / 1024.0;
    // The steps run in sequence, each dividing the result of the one before: 5368709120 bytes
    // become 5242880 KB, 5120 MB and then 5.0 GB. Larger sizes stay in GB.
    if (v >= 1024) v /= 1024, unit = "MB";
    if (v >= 1024) v /= 1024, unit = "GB";
    return text::FixedDecimals(v, 1) + " " + unit + " (" + grouped(bytes) + " バイト)";
}

std::string accessText(mode_t m) {
    const char* flags = "rwxrwxrwx";
    std::string out;
    // The mask starts at the owner's read bit and moves right one bit per letter, so 0644 gives
    // "rw-r--r--". File type and set-id bits are not shown.
    for (int i = 0; i < 9; ++i) out += (m & (0400 >> i)) ? flags[i] : '-';
    return out;
}

}  // namespace

FileProperties::FileProperties() : Form("FileProperties", "プロパティ") {
    setDialog(true);
    for (int i = 0; i < 7; ++i) {
        auto& t = ImText1.add(i);
        t.setLocked(true);
        field(kLabels[i], {forms::grow(t)});
    }
    cmdClose.setCaption("閉じる(&C)");
    cmdClose.setDefault(true);
    cmdClose.setCancel(true);
    row({forms::stretch(), &cmdClose});
    cmdClose.onClick = [this] { Unload(); };
}

FileProperties::Facts FileProperties::Read(const std::string& path) {
    Facts f;
    const fs::path p(path);
    std::error_code ec;
    const bool folder = fs::is_directory(p, ec);
    f.name = p.filename().string();
    // A path ending in a slash has an empty filename, so "/home/data/" takes its name "data" from
    // the parent path.
    if (f.name.empty()) f.name = p.parent_path().filename().string();
    f.kind = KAN_EXP::TypeName(path, folder);
    f.place = p.parent_path().string();
    struct stat st {};
    // When the path cannot be examined, name, kind and place are still returned and the rest stays
    // empty. stat follows symbolic links, so size, time, owner and access are those of the target.
    if (::stat(path.c_str(), &st) != 0) return f;
    if (!folder) f.size = sizeText(static_cast<std::uintmax_t>(st.st_size));
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
    f.modified = buf;
    const passwd* user = ::getpwuid(st.st_uid);
    const group* grp = ::getgrgid(st.st_gid);
    // An id without an entry in the user or group database is shown as its number.
    f.owner = std::string(user ? user->pw_name : std::to_string(st.st_uid)) + " / " +
              (grp ? grp->gr_name : std::to_string(st.st_gid));
    f.access = accessText(st.st_mode);
    return f;
}

void FileProperties::Disp(const std::string& path) {
    Load();
    const Facts f = Read(path);
    const std::string* values[] = {&f.name, &f.kind, &f.place, &f.size, &f.modified, &f.owner, &f.access};
    for (int i = 0; i < 7; ++i) ImText1[i].setText(*values[i]);
    setCaption(f.name + " のプロパティ");
    Show(true);
}
