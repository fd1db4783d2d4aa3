// The LZH archiver's command lines, mapped onto createLzh, list and extract.
#include "platform/archive/archive.h"

#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "platform/text/line_cut.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <vector>


namespace fs = std::filesystem;

namespace archives {

namespace {

std::vector<std::string> lhaWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, any = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any || !cur.empty()) words.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur.push_back(c == '\\' ? '/' : c);
        }
    }
    if (any || !cur.empty()) words.push_back(cur);
    return words;
}

// "*.*" and "*" take every name, as the archiver has it; letter case is ignored.
bool lhaPatternMatches(const std::string& pattern, const std::string& name) {
    if (pattern == "*.*" || pattern == "*") return true;
    return shell::wildcardMatch(pattern, name);
}

struct LhaLog {
    std::string text;
    void line(const std::string& s) { text += s + "\r\n"; }
};

// The report as the caller's buffer of `bufferSize` ANSI (Shift-JIS) bytes takes it, its end mark
// included. Lines go whole or not at all: when the report does not fit, its last line (the count)
// stays and a line says how many of the lines before it were left out.
void cutLog(std::string& out, std::size_t bufferSize) {
    if (bufferSize == 0) {
        out.clear();
        return;
    }
    const std::size_t room = bufferSize - 1;
    out = text::cutLines(out, [room](const std::string& t) { return text::sjisLength(t) <= room; });
}

std::string canonical(const std::string& p) {
    std::error_code ec;
    auto c = fs::weakly_canonical(fs::path(p), ec);
    return ec ? fs::absolute(p).lexically_normal().string() : c.string();
}

int lhaAdd(const std::string& archive, const std::vector<std::string>& specs, bool withFolders, LhaLog& log) {
    const std::string self = canonical(archive);
    std::vector<Entry> entries;
    std::set<std::string> names;
    for (const auto& spec : specs) {
        const auto slash = spec.rfind('/');
        const std::string folder =
            shell::resolveCase(slash == std::string::npos ? "." : (slash == 0 ? "/" : spec.substr(0, slash)));
        const std::string pattern = slash == std::string::npos ? spec : spec.substr(slash + 1);
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        std::vector<fs::directory_entry> items;
        for (const auto& de : fs::directory_iterator(folder, ec)) items.push_back(de);
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.path() < b.path(); });
        for (const auto& de : items) {
            const std::string name = de.path().filename().string();
            if (!lhaPatternMatches(pattern.empty() ? "*" : pattern, name) || shell::isTemporaryName(name)) continue;
            std::vector<Entry> found;
            if (de.is_directory(ec)) {
                if (!withFolders) continue;
                for (auto& e : filesOf(de.path().string(), "")) found.push_back({e.sourcePath, name + "/" + e.name});
            } else if (de.is_regular_file(ec)) {
                found.push_back({de.path().string(), name});
            }
            for (auto& e : found) {
                if (canonical(e.sourcePath) == self) continue;  // never the archive into itself
                if (!names.insert(e.name).second) continue;
                entries.push_back(std::move(e));
            }
        }
    }
    if (entries.empty()) {
        log.line("圧縮するファイルが見つかりません。");
        return kLhaNoFiles;
    }
    // An archive already there keeps the entries that are not being replaced.
    std::string keep;
    std::error_code ec;
    if (fs::is_regular_file(archive, ec)) {
        const std::string parent = fs::path(archive).parent_path().string();
        int err = 0;
        keep = shell::createTemporaryFolder(parent.empty() ? "." : parent, "members", &err);
        if (keep.empty()) {
            log.line("作業フォルダを作成できません: " + archive);
            return kLhaArchiveError;
        }
        try {
            extract(archive, keep);  // lets go: unpacked into the archiver's own temporary folder
        } catch (const ArchiveError& e) {
            fs::remove_all(keep, ec);  // lets go: the archiver's own work folder
            log.line(e.what());
            return kLhaArchiveError;
        }
        for (auto& old : filesOf(keep, ""))
            if (!names.count(old.name)) entries.push_back(old);
    }
    int rc = 0;
    try {
        createLzh(archive, entries);  // lets go for its callers
        for (const auto& e : entries)
            if (names.count(e.name)) log.line("格納：" + e.name);
        log.line(std::to_string(names.size()) + " 個のファイルを格納しました。");
    } catch (const ArchiveStopped& e) {
        log.line(e.what());
        rc = kLhaStopped;
    } catch (const ArchiveError& e) {
        log.line(e.what());
        const int err = e.systemError();
        rc = err == ENOSPC || err == EFBIG || err == EDQUOT ? kLhaDiskFull : kLhaArchiveError;
    }
    if (!keep.empty()) fs::remove_all(keep, ec);  // lets go: the archiver's own work folder
    return rc;
}

int lhaExtract(const std::string& archive, std::string folder, const std::vector<std::string>& patterns, bool flat,
               LhaLog& log, std::map<std::string, std::string>* digests) {
    if (folder.empty()) folder = ".";
    std::error_code ec;
    shell::createFolders(folder);
    int err = 0;
    const std::string work = shell::createTemporaryFolder(folder, "lha", &err);
    if (work.empty()) {
        log.line("展開先のフォルダに書き込めません: " + folder);
        return kLhaArchiveError;
    }
    struct Cleanup {
        std::string dir;
        ~Cleanup() {
            std::error_code e;
            fs::remove_all(dir, e);  // lets go: the archiver's own work folder
        }
    } cleanup{work};
    ExtractResult r;
    try {
        r = extract(archive, work, {}, extractLimits(), digests != nullptr);  // lets go: unpacked into the archiver's own temporary folder
    } catch (const ArchiveError& e) {
        log.line(e.what());
        const int err = e.systemError();
        return err == ENOSPC || err == EFBIG || err == EDQUOT ? kLhaDiskFull : kLhaArchiveError;
    }
    for (const auto& n : r.refused) log.line("展開先のフォルダの外を指すため展開しません: " + n);
    int moved = 0;
    for (const auto& name : r.extracted) {
        const fs::path from = fs::path(work) / name;
        if (!fs::is_regular_file(from, ec)) continue;
        const std::string base = from.filename().string();
        bool wanted = patterns.empty();
        for (const auto& p : patterns) wanted = wanted || lhaPatternMatches(p, flat ? base : name) || lhaPatternMatches(p, base);
        if (!wanted) continue;
        const fs::path to = flat ? fs::path(folder) / base : fs::path(folder) / name;
        if (!flat) shell::createFolders(to.parent_path().string());
        if (fs::is_directory(to, ec)) {
            log.line("同じ名前のフォルダがあるため展開できません: " + to.string());
            return kLhaArchiveError;
        }
        fs::rename(from, to, ec);  // lets go for its callers
        if (ec) {
            log.line("ファイルを書き込めません: " + to.string());
            return kLhaArchiveError;
        }
        // Extracted into a private work folder: in a shared folder it becomes the group's.
        shell::shareWithFolder(to.string());
        if (digests) (*digests)[flat ? base : name] = r.digests[name];
        log.line("展開：" + (flat ? base : name));
        ++moved;
    }
    log.line(std::to_string(moved) + " 個のファイルを展開しました。");
    if (!r.refused.empty()) return kLhaRefused;
    return moved == 0 && !r.extracted.empty() && !patterns.empty() ? kLhaNoFiles : 0;
}

}  // namespace

int Unlha(const std::string& commandLine, std::string& output, std::size_t bufferSize, std::map<std::string, std::string>* digests) {
    LhaLog log;
    int rc = 0;
    const auto words = lhaWords(commandLine);
    std::vector<std::string> operands;
    bool withFolders = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w.size() > 1 && w[0] == '-') {
            if (w == "-d" || w == "-d1" || w == "-r2") withFolders = true;
            // Every other switch asks for what is done anyway: no window, overwrite, keep quiet.
        } else if (!w.empty()) {
            operands.push_back(w);
        }
    }
    const std::string cmd = words.empty() ? std::string() : words[0];
    // Names were written for a file system that ignores letter case ("X.LZH" for "X.lzh").
    if (!operands.empty()) operands[0] = shell::resolveCase(operands[0]);
    auto is = [&](const char* c) { return cmd.size() == 1 && (cmd[0] | 0x20) == c[0]; };
    if (operands.empty()) {
        log.line("書庫が指定されていません。");
        rc = kLhaCommandError;
    } else if (is("a") || is("u")) {
        std::vector<std::string> specs(operands.begin() + 1, operands.end());
        if (specs.empty()) {
            log.line("圧縮するファイルが指定されていません。");
            rc = kLhaCommandError;
        } else {
            rc = lhaAdd(operands[0], specs, withFolders, log);  // lets go for its callers
        }
    } else if (is("e") || is("x")) {
        // The folder is the operand that ends with a separator, or names a folder.
        std::string folder;
        std::vector<std::string> patterns;
        for (std::size_t k = 1; k < operands.size(); ++k) {
            std::error_code ec;
            const std::string& o = operands[k];
            if (folder.empty() && k == 1 && (o.back() == '/' || fs::is_directory(shell::resolveCase(o), ec)))
                folder = shell::resolveCase(o);
            else patterns.push_back(o);
        }
        if (folder.empty()) folder = fs::path(operands[0]).parent_path().string();
        rc = lhaExtract(operands[0], folder, patterns, is("e"), log, digests);  // lets go for its callers
    } else if (is("l") || is("v")) {
        try {
            for (const auto& e : list(operands[0])) log.line(e.name + "\t" + std::to_string(e.size));
        } catch (const ArchiveError& e) {
            log.line(e.what());
            rc = kLhaArchiveError;
        }
    } else {
        log.line("このコマンドは使用できません: " + cmd);
        rc = kLhaCommandError;
    }
    output = std::move(log.text);
    cutLog(output, bufferSize);
    return rc;
}

}  // namespace archives
