/*
 * Turns values into display text and categories, reads which way the Enter key moves in a grid,
 * and wraps the open and save dialogs. The formatting and classifying helpers depend on their
 * arguments alone and answer unknown input with a default instead of an error. Both dialog helpers
 * start from one shared request, add their own settings and return a path, or an empty string when
 * there is none.
 */
#include "store/store_helpers.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "platform/forms/grid.h"
#include "platform/shell/dialogs.h"
#include "platform/profile/ini_file.h"
#include "platform/text/width.h"

namespace SOU_SOUZO {

bool IsReadingSortedCaseMaster(int n) { return n >= 21 && n <= 26; }

std::string FormatOneDecimal(double value) {
    if (value == 0) return "0";
    // One decimal, half away from zero as the print format rounds; the empty decimal is dropped.
    const double tenths = std::round(std::fabs(value) * 10.0);
    // The text is built from whole tenths: 12.34 gives 123 and "12.3", 12.96 gives 130 and "13".
    // -0.04 gives 0 tenths, and the sign is then left out so that it prints "0" and not "-0".
    const long long t = static_cast<long long>(tenths);
    char buf[48];
    if (t % 10 != 0)
        std::snprintf(buf, sizeof buf, "%s%lld.%lld", value < 0 ? "-" : "", t / 10, t % 10);
    else
        std::snprintf(buf, sizeof buf, "%s%lld", (value < 0 && t != 0) ? "-" : "", t / 10);
    std::string s = buf;
    return s;
}

std::string ClassifyDestination(const std::string& t) {
    auto has = [&](const char* part) { return t.find(part) != std::string::npos; };
    // The first match wins, so the order of the tests matters. 駅 comes last because it also occurs
    // inside names of other places: "駅前商店街" is 商業施設 and "駅前バス停" is バス停.
    if (has("バス")) return "バス停";
    if (has("幹線") || has("Ｉ．Ｃ")) return "幹線道路";
    if (has("空港")) return "空港";
    if (has("圏域")) return "圏域の中心";
    if (has("商業") || has("都心") || has("商店街")) return "商業施設";
    if (has("公共")) return "公共施設";
    if (has("駅")) return "駅";
    return "その他";
}

std::string PrefixCaseFileName(const std::string& name, int kind) {
    switch (kind) {
    case 1: return "KO_" + name;
    case 2: return "CO_" + name;
    case 3: return "SO_" + name;
    default: return "CRD_" + name;
    }
}

double DistanceInMetres(double value, const std::string& unit) {
    // Case and width do not matter: "km", "ＫＭ", "Km".
    const std::string u = text::foldCaseWidth(unit);
    // Any other unit, an empty one included, leaves the value as it is: 1.5 with "km" gives 1500,
    // 300 with "m" stays 300.
    if (u == "KM" || u == "㎞") return value * 1000.0;
    return value;
}

std::string FactorGroupFullName(const std::string& s) {
    if (s == "街路") return "街路条件";
    if (s == "交通接近") return "交通接近条件";
    if (s == "環境") return "環境条件";
    if (s == "行政") return "行政的条件";
    if (s == "画地") return "画地条件";
    if (s == "その他") return "その他条件";
    // An unknown name comes back unchanged, so a name that is already full, such as "街路条件", can be
    // passed again.
    return s;
}

int EnterDirectionAction(const std::string& section, const std::string& key) {
    // The setting is read on every call and not kept. Any text but exactly "右" means down.
    return profile::readString(QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "Kelmar.ini", section, key) == "右" ? EnterActionRight : EnterActionDown;
}

void ApplyEnterDirection(const std::string& section, const std::string& key, forms::Grid& grid) {
    grid.setEditEnterAction(EnterDirectionAction(section, key));
}

namespace {

// "desc|pattern|desc|pattern" as the common dialog control took its filter.
std::vector<shell::FileFilter> parsePipeFilter(const std::string& filter) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<shell::FileFilter> filters;
    // Takes the parts in pairs; a last description without a pattern is dropped, so "a|b|c" gives
    // the one filter a, b.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) filters.push_back({parts[i], parts[i + 1]});
    return filters;
}

shell::FileDialogRequest fileRequest(const std::string& title, const std::string& folder, const std::string& filter) {
    shell::FileDialogRequest r;
    // An empty title, folder or filter is replaced by its default here; the kind of dialog is left
    // to the caller.
    r.title = title.empty() ? "ファイルを指定して下さい。" : title;
    r.startFolder = folder.empty() ? core::folders().ProgramFolder : folder;
    r.filters = parsePipeFilter(filter.empty() ? "すべてのﾌｧｲﾙ(*.*)|*.*" : filter);
    return r;
}

}  // namespace

std::string ShowOpenFileDialog(const std::string& title, const std::string& initialFolder, const std::string& filter,
                               const std::string& fileName) {
    try {
        shell::FileDialogRequest r = fileRequest(title, initialFolder, filter);
        r.kind = shell::FileDialogRequest::Kind::Open;
        r.defaultName = fileName;
        r.fileMustExist = true;
        const std::string path = shell::chooseFile(r);
        std::error_code ec;
        // The error_code form reports a failed check as false instead of throwing. A cancelled
        // dialog, a path that is no regular file and an exception all end in the same empty
        // answer.
        if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
    } catch (...) {
    }
    return {};
}

std::string ShowSaveFileDialog(const std::string& title, const std::string& initialFolder, const std::string& filter) {
    try {
        shell::FileDialogRequest r = fileRequest(title, initialFolder, filter);
        r.kind = shell::FileDialogRequest::Kind::Save;
        // The path may name a file that does not exist yet, so it is returned without the check
        // the open dialog makes.
        r.overwritePrompt = true;
        return shell::chooseFile(r);
    } catch (...) {
    }
    return {};
}

}  // namespace SOU_SOUZO
