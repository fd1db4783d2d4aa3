// The failure sweep: the failure paths swept as the gestures are. Every form of the list the entry
// walk opens is opened over the filled valuation file (the gesture fuzz's desk, as the program's
// first start leaves it) while every file the program goes to read is heard (shell::setReadWatcher:
// the databases opened, the settings files, templates and other files read); the clicks-only hand
// and the keys run over it, and the gestures so made are replayed once to see where each file is
// first read. Then each file read is made unreadable in turn, each way a file can be (damaged
// bytes, a folder in its place, another database password, no permission to read it, an empty
// file), and the form is opened again and gestures are replayed: for a file a gesture reads (a
// click on a list's row, a button), every gesture up to that one, so that each of its trials reads
// it; for one read as the form opens, a part of the gestures each time, so that its trials together
// play them all. Every message box is answered one way for the trial (Enter, Escape, the close box,
// in turn from trial to trial): every form × every file × every way is tried once. After each trial:
//   - no stored field, setting or file of any folder is changed or created beyond what the form
//     writes when nothing fails, seen in a replay of the same gestures answered the same way (its
//     window's place and the like), and the unreadable file is left as it was;
//   - the file was reached (opened, or named by a box): a folder in a file's place is never taken
//     for no file;
//   - the form is still shown, or it went away whole (no form left loaded and hidden, the window
//     it came from, the main menu, asked for);
//   - each box that speaks of the failure (it names the file, or holds an engine number or text)
//     names the real cause in words (a damaged or empty file is not another password) with what
//     mends it where something does (a backup's restore, 再構築), never an engine number or the
//     engine's text; a box does not come back within one gesture.
// Nothing is excused: a finding fails the shard.
// The forms are dealt to shards (`Shards/FailureSweep.EveryFileAFormReadsMadeUnreadable/<n>`).
// By hand: MEROVIN_SWEEP_ONLY=KAN_MST1,SO_04 (those forms), MEROVIN_SWEEP_LIST=1 (each form, the
// files it reads and the trials' times), MEROVIN_SWEEP_KINDS=damaged,folder (those ways only).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "fuzz_desk.h"
#include "platform/dao/errors.h"
#include "platform/dao/security.h"
#include "platform/shell/read_file.h"
#include "store/navigation.h"
#include "support/folder_state.h"
#include "support/store_dump.h"

namespace failure_sweep {

using namespace gesture_fuzz;

constexpr int kSweepShards = 12;
// The gestures of a form's clean visit, and how many of them each trial plays.
constexpr std::size_t kCleanGestures = 8;
constexpr std::size_t kTrialGestures = 2;

// The ways a file is made unreadable.
enum class Kind { Damaged, Folder, OtherPassword, NoPermission, Empty };
constexpr Kind kKinds[] = {Kind::Damaged, Kind::Folder, Kind::OtherPassword, Kind::NoPermission, Kind::Empty};

const char* nameOf(Kind k) {
    switch (k) {
    case Kind::Damaged: return "damaged";
    case Kind::Folder: return "folder";
    case Kind::OtherPassword: return "password";
    case Kind::NoPermission: return "permission";
    case Kind::Empty: return "empty";
    }
    return "";
}

bool isDatabase(const std::string& rel) {
    if (rel.size() < 4) return false;
    std::string ext = rel.substr(rel.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".MDB";
}

bool isSettings(const std::string& rel) {
    if (rel.size() < 4) return false;
    std::string ext = rel.substr(rel.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".INI" || ext == ".TXT";
}

// While it stands, this thread (the one the screens read on) is held to the files' modes as any
// user is, root too: a file of no permission is one it may not read.
class HeldToModes {
public:
    HeldToModes() {
        if (::geteuid() != 0) return;
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct less[2] = {saved_[0], saved_[1]};
        less[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = ::syscall(SYS_capset, &header_, less) == 0;
    }
    ~HeldToModes() {
        if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    }
    HeldToModes(const HeldToModes&) = delete;
    HeldToModes& operator=(const HeldToModes&) = delete;

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

// The file made unreadable the way asked; false where the way does not apply to it.
bool makeUnreadable(const fs::path& file, Kind kind, std::uint64_t seed) {
    std::error_code ec;
    dao::releaseIdleConnections();
    switch (kind) {
    case Kind::Damaged: {
        std::string bytes = testing_support::readFile(file);
        if (bytes.empty()) return false;
        std::mt19937_64 rng(seed);
        // 200 random bytes from offset 100, as a disk's fault leaves them; a short file from its middle.
        const std::size_t from = bytes.size() > 300 ? 100 : bytes.size() / 3;
        const std::size_t to = std::min(bytes.size(), from + 200);
        for (std::size_t i = from; i < to; ++i) bytes[i] = static_cast<char>(rng() & 0xFF);
        testing_support::writeFile(file, bytes);
        return true;
    }
    case Kind::Folder:
        fs::remove(file, ec);
        return fs::create_directory(file, ec);
    case Kind::OtherPassword: {
        if (!isDatabase(file.string())) return false;
        const std::string own = dao::databasePassword();
        if (dao::looksEncrypted(file.string())) {
            const std::string copy = dao::prepareRekeyedCopy(file.string(), "another-office-key");
            fs::rename(copy, file, ec);
            return !ec;
        }
        dao::setDatabasePassword("another-office-key");
        try {
            dao::encryptDatabaseFile(file.string());
        } catch (const std::exception&) {
            dao::setDatabasePassword(own);
            return false;
        }
        dao::setDatabasePassword(own);
        dao::releaseIdleConnections();
        return true;
    }
    case Kind::NoPermission: fs::permissions(file, fs::perms::none, ec); return !ec;
    case Kind::Empty:
        if (fs::file_size(file, ec) == 0) return false;
        fs::resize_file(file, 0, ec);
        return !ec;
    }
    return false;
}

// How a trial answers every box: its default button (Enter), its Escape button, its close box
// (which the program's boxes answer as Escape does).
enum class Way { Enter, Escape, CloseBox };
const char* nameOf(Way w) { return w == Way::Enter ? "Enter" : w == Way::Escape ? "Esc" : "×"; }

// The answer of a box of `style` to a way, as the program's boxes on the screen give it.
int answerOf(int style, Way way) {
    std::vector<int> answers;
    switch (style & 7) {
    case forms::vbOKCancel: answers = {forms::vbOK, forms::vbCancel}; break;
    case forms::vbAbortRetryIgnore: answers = {forms::vbAbort, forms::vbRetry, forms::vbIgnore}; break;
    case forms::vbYesNoCancel: answers = {forms::vbYes, forms::vbNo, forms::vbCancel}; break;
    case forms::vbYesNo: answers = {forms::vbYes, forms::vbNo}; break;
    case forms::vbRetryCancel: answers = {forms::vbRetry, forms::vbCancel}; break;
    default: answers = {forms::vbOK}; break;
    }
    std::size_t def = (style & forms::vbDefaultButton3) ? 2 : (style & forms::vbDefaultButton2) ? 1 : 0;
    if (def >= answers.size()) def = 0;
    std::size_t esc = answers.size() - 1;
    for (std::size_t i = 0; i < answers.size(); ++i)
        if (answers[i] == forms::vbCancel) esc = i;
    return way == Way::Enter ? answers[def] : answers[esc];
}

// The boxes of a trial, answered at once (no window system's time taken), each kept with the step
// it came in (0: as the form opened, n: after the n-th gesture).
class AnsweringBoxes : public forms::MessageBoxBackend {
public:
    struct Shown {
        std::string prompt;
        int style;
        int step;
        unsigned long action;  // the user's action it came in (forms::OneUserAction), 0 for none
    };
    Way way = Way::Escape;
    int step = 0;
    std::vector<Shown> shown;
    int show(const forms::MessageBoxRequest& r) override {
        int same = 0;
        for (const Shown& s : shown) same += s.step == step && s.prompt == r.prompt;
        shown.push_back({r.prompt, r.style, step, forms::OneUserAction::current()});
        // A box that keeps coming back to Enter (a retry that fails again) is given up on.
        return answerOf(r.style, same >= 2 ? Way::Escape : way);
    }
};

// The engine's own texts: what a box must never show of an error (its fixed parts, the item left out).
const std::vector<std::string>& engineFragments() {
    static const std::vector<std::string> fragments = [] {
        std::vector<std::string> out;
        for (int n = 1; n < 4000; ++n) {
            const std::string text = dao::errorText(n, std::string(1, '\x01'));
            if (text == "\x01" || text == "データベース エラーです。") continue;
            std::size_t from = 0;
            for (std::size_t at; from <= text.size(); from = at + 1) {
                at = text.find('\x01', from);
                if (at == std::string::npos) at = text.size();
                std::string part = text.substr(from, at - from);
                // Quotes, brackets and blanks round the item are no words of their own.
                while (!part.empty() && std::string("' []()").find(part.front()) != std::string::npos) part.erase(0, 1);
                while (!part.empty() && std::string("' []()").find(part.back()) != std::string::npos) part.pop_back();
                // Of eight characters or more: a word alone ("ファイル") is everyone's.
                const auto chars = std::count_if(part.begin(), part.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
                if (chars >= 8 && std::find(out.begin(), out.end(), part) == out.end()) out.push_back(part);
            }
        }
        for (const char* sqlite : {"malformed", "not a database", "no such table", "no such column", "unable to open",
                                   "SQLITE", "disk I/O error", "file is encrypted", "ｴﾗｰ番号"})
            out.push_back(sqlite);
        return out;
    }();
    return fragments;
}

// An engine number as the engine gives it, at the front of its text ("3049 データベース…").
bool holdsEngineNumber(const std::string& prompt) {
    for (std::size_t i = 0; i + 5 <= prompt.size(); ++i)
        if (prompt[i] == '3' && std::isdigit(static_cast<unsigned char>(prompt[i + 1])) &&
            std::isdigit(static_cast<unsigned char>(prompt[i + 2])) && std::isdigit(static_cast<unsigned char>(prompt[i + 3])) &&
            prompt[i + 4] == ' ' && (i == 0 || !std::isdigit(static_cast<unsigned char>(prompt[i - 1]))))
            return true;
    return false;
}

std::string engineTextIn(const std::string& prompt) {
    if (holdsEngineNumber(prompt)) return "an engine number";
    for (const std::string& f : engineFragments())
        if (prompt.find(f) != std::string::npos) return "the engine's text \"" + f + "\"";
    return {};
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// What mends a damaged or empty file of a folder, as its words must name it ("" where nothing the
// program has does).
std::string mendOf(const std::string& rel) {
    const std::string u = upper(rel);
    if (u == "SOUZO/SO_FILE.MDB") return "再構築";
    if (u.rfind("SOUZO/KIHON/", 0) == 0) return "基本マスタ復元";
    if (u.rfind("SOUZO/", 0) == 0 && isDatabase(rel)) return "復元";
    if (u.rfind("MST_KAN/", 0) == 0) return "事例マスタ復元";
    if (u.rfind("MST/", 0) == 0) return "マスタ復元";
    if (u.rfind("BUN/", 0) == 0) return "文章マスタ復元";
    if (u.rfind("CODE/", 0) == 0) return "統一コード復元";
    return {};
}

// What a box that speaks of the file's failure lacks of its cause's words, "" when nothing.
std::string causeMissing(const std::string& prompt, Kind kind, const std::string& rel) {
    auto has = [&](const char* w) { return prompt.find(w) != std::string::npos; };
    switch (kind) {
    case Kind::Damaged:
    case Kind::Empty: {
        if (has("パスワード")) return "a damaged file told as another password";
        if (!has("壊れ") && !has("空")) return "the damage is not said";
        const std::string mend = mendOf(rel);
        if (isDatabase(rel) && !mend.empty() && !has(mend.c_str())) return "what mends it (" + mend + ") is not named";
        return {};
    }
    case Kind::Folder: return has("フォルダ") ? std::string() : "the folder in the file's place is not said";
    case Kind::OtherPassword: return has("パスワード") ? std::string() : "another password is not said";
    case Kind::NoPermission: return has("許可") ? std::string() : "the missing permission is not said";
    }
    return {};
}

// The same file, its bytes as they were, with permissions only taken away.
bool tightenedOnly(const testing_support::FileState& was, const testing_support::FileState& is) {
    return !was.folder && !is.folder && was.size == is.size && was.digest == is.digest && was.changedAt == is.changedAt &&
           was.inode == is.inode &&
           (is.mode & ~was.mode) == 0;
}

// Changes of the folder as lines ("SOUZO/0001/SO_03.MDB: + <row>", "program/Kelmar.ini: + [S] k=v",
// "MST/x: + file"), against the pristine copy for what changed since `before`.
class Changes {
public:
    Changes(fs::path root, fs::path pristine) : root_(std::move(root)), pristine_(std::move(pristine)) {}
    std::vector<std::string> since(const testing_support::FolderState& before, const std::string& unreadable, bool readableKind) {
        readableKind_ = readableKind;
        dao::releaseIdleConnections();
        const auto now = testing_support::folderState(root_, {}, false);
        std::vector<std::string> out;
        std::set<std::string> touched;
        for (const auto& [name, was] : before)
            if (auto it = now.find(name); it == now.end() || !(it->second == was)) touched.insert(name);
        for (const auto& [name, is] : now)
            if (!before.count(name)) touched.insert(name);
        for (const std::string& name : touched) {
            const bool was = before.count(name) > 0, is = now.count(name) > 0;
            if (name == unreadable || (!unreadable.empty() && name.rfind(unreadable + "/", 0) == 0)) {
                // Kept from the group and the others (a valuation file's databases are the user's
                // own) is not written: the same bytes under the same name, no permission added.
                if (was && is && tightenedOnly(before.at(name), now.at(name))) continue;
                // A settings file of damaged lines or none is written as any is (what it held
                // kept); one that could not be read, or a folder in its place, never.
                if (!(isSettings(name) && readableKind_) || !is)
                    out.push_back(name + ": the unreadable file was " + (is ? "written" : "removed"));
                continue;
            }
            if (!is) {
                out.push_back(name + ": - file");
                continue;
            }
            if (now.at(name).folder) {
                if (!was) out.push_back(name + ": + folder");
                continue;
            }
            if (!was) out.push_back(name + ": + file");
            std::vector<std::string> old, cur;
            if (isDatabase(name)) {
                old = pristineLines(name, true);
                try {
                    cur = testing_support::dumpDatabase(root_ / name, name);
                } catch (const std::exception& e) {
                    out.push_back(name + ": unreadable after the trial");
                    continue;
                }
            } else if (isSettings(name)) {
                old = pristineLines(name, false);
                cur = linesOf(root_ / name);
            } else {
                out.push_back(name + ": ~ bytes");
                continue;
            }
            const auto c = testing_support::storeChanges(old, cur);
            for (const auto& l : c.removed) out.push_back(name + ": - " + l);
            for (const auto& l : c.added) out.push_back(name + ": + " + l);
        }
        return out;
    }

private:
    static std::vector<std::string> linesOf(const fs::path& p) {
        std::vector<std::string> lines;
        std::istringstream in(testing_support::readFile(p));
        std::string section;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line.front() == '[') section = line;
            else if (!line.empty()) lines.push_back(section + " " + line);
        }
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    const std::vector<std::string>& pristineLines(const std::string& name, bool database) {
        auto it = lines_.find(name);
        if (it == lines_.end()) {
            std::error_code ec;
            std::vector<std::string> l;
            if (fs::is_regular_file(pristine_ / name, ec)) l = database ? testing_support::dumpDatabase(pristine_ / name, name) : linesOf(pristine_ / name);
            it = lines_.emplace(name, std::move(l)).first;
        }
        return it->second;
    }
    fs::path root_, pristine_;
    std::map<std::string, std::vector<std::string>> lines_;
    bool readableKind_ = false;
};

// The work folder put back as the pristine copy holds it, file by file where a trial changed it.
void putBack(const fs::path& root, const fs::path& pristine, testing_support::FolderState& clean) {
    dao::releaseIdleConnections();
    const auto now = testing_support::folderState(root, {}, false);
    std::error_code ec;
    std::vector<std::string> gone, back;
    for (const auto& [name, is] : now)
        if (!clean.count(name)) gone.push_back(name);
    for (const auto& [name, was] : clean)
        if (auto it = now.find(name); it == now.end() || !(it->second == was)) back.push_back(name);
    std::sort(gone.rbegin(), gone.rend());  // what lies inside first
    for (const std::string& name : gone) {
        fs::permissions(root / name, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root / name, ec);
    }
    for (const std::string& name : back) {
        const fs::path at = root / name;
        fs::permissions(at, fs::perms::owner_all, fs::perm_options::add, ec);
        if (clean.at(name).folder) {
            if (!fs::is_directory(at, ec)) {
                fs::remove_all(at, ec);
                fs::create_directories(at, ec);
            }
            fs::permissions(at, static_cast<fs::perms>(clean.at(name).mode), ec);
            continue;
        }
        if (fs::is_directory(at, ec)) fs::remove_all(at, ec);
        fs::copy_file(pristine / name, at, fs::copy_options::overwrite_existing, ec);
        fs::permissions(at, static_cast<fs::perms>(clean.at(name).mode), ec);
    }
    if (!gone.empty() || !back.empty()) clean = testing_support::folderState(root, {}, false);
}

std::string relativeTo(const fs::path& root, const std::string& path) {
    const std::string r = root.string() + "/";
    if (path.rfind(r, 0) != 0) return {};
    std::string rel = path.substr(r.size());
    // "a/./b", "a//b" as the program may spell them.
    return fs::path(rel).lexically_normal().generic_string();
}

struct Trial {
    std::string form, file;
    Kind kind;
    Way way;
};

class FailureSweep : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override {
        shell::setReadWatcher(nullptr);
        forms::setCauseDescriber({});
        core::resetContext();
    }
};

TEST_P(FailureSweep, EveryFileAFormReadsMadeUnreadable) {
    const int shard = GetParam();
    const char* only = std::getenv("MEROVIN_SWEEP_ONLY");
    const char* kindsAsked = std::getenv("MEROVIN_SWEEP_KINDS");
    const bool list = !qEnvironmentVariableIsEmpty("MEROVIN_SWEEP_LIST");
    QElapsedTimer clock;
    clock.start();
    const auto all = everyFormByName();
    Desk desk(true);
    // The program's words for the causes a user can put right, as its start installs them.
    KELMAR::InstallCausesInWords();
    const fs::path root = desk.dir().path();
    desk.restore();
    // The data folder as the program's first start leaves it: its once-only passes over every
    // valuation file (work files cleaned, databases protected) done and stamped, so that the file
    // list reads at each visit what it reads at every start. The sweep's own copy of it is what a
    // trial puts back.
    every_form::pointAtValuationFile(desk.dir());
    KELMAR::CleanAllFileFoldersOnce();
    KELMAR::ProtectAllFileFoldersOnce();
    dao::releaseIdleConnections();
    const testing_support::TempDir kept;
    const fs::path pristine = kept.path() / "desk";
    fs::copy(root, pristine, fs::copy_options::recursive);
    testing_support::FolderState clean = testing_support::folderState(root, {}, false);
    Changes changes(root, pristine);
    // The page a form gives way to when it cannot show: the main menu, asked for.
    bool menuAsked = false;
    SOU_SOUZO::SetMainMenu([&](bool) { menuAsked = true; });
    std::vector<std::string> problems;
    int trials = 0, formsSwept = 0;
    std::uint64_t trialSeed = 0;

    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::string& name = all[i].first;
        if (only ? !listed(only, name) : static_cast<int>(i % kSweepShards) != shard) continue;
        const every_form::Factory& factory = all[i].second;

        // One visit: the folder put back, the file made unreadable (none for the clean visit),
        // the form opened as the program opens it, the gestures played (made and kept where asked,
        // else those given from `from`, `count` of them) with the keys after them, every box
        // answered `way`, everything left.
        struct Visit {
            bool opened = false;     // loaded and shown once opened
            std::string lost;        // how the screen was lost after the failure ("" when not)
            std::map<std::string, int> read;  // each file read, with the step it was first read in
            std::vector<AnsweringBoxes::Shown> boxes;
            std::vector<std::string> changes;
            bool applies = true;     // the way applies to the file
        };
        auto visit = [&](std::vector<gestures::Gesture>& gestures, bool make, std::size_t from, std::size_t count, Way way,
                         const std::string& unreadable, Kind kind, std::uint64_t seed) {
            Visit v;
            putBack(root, pristine, clean);
            for (const auto& e : fs::directory_iterator(desk.home().path())) fs::remove_all(e.path());
            QApplication::clipboard()->clear();
            every_form::pointAtValuationFile(desk.dir());
            if (!unreadable.empty() && !makeUnreadable(root / unreadable, kind, seed)) {
                v.applies = false;
                return v;
            }
            dao::releaseIdleConnections();
            const testing_support::FolderState before = testing_support::folderState(root, {}, false);
            auto boxes = std::make_shared<AnsweringBoxes>();
            boxes->way = way;
            const auto shownBefore = forms::setMessageBoxBackend(boxes);
            shell::setReadWatcher([&](const std::string& path) {
                const std::string rel = relativeTo(root, path);
                if (!rel.empty()) v.read.emplace(rel, boxes->step);
            });
            menuAsked = false;
            std::unique_ptr<forms::Form> form;
            {
                std::optional<HeldToModes> held;
                if (kind == Kind::NoPermission && !unreadable.empty()) held.emplace();
                {
                    // Opened as one action, as the click that opens it in the program opens it.
                    const forms::OneUserAction opening;
                    try {
                        form = factory();
                        if (form) {
                            form->Load();
                            if (form->isLoaded()) {
                                if (auto* page = dynamic_cast<SOU_SOUZO::SeriesWindow*>(form.get())) page->Disp(nullptr);
                                else form->Show(false);
                            }
                        }
                    } catch (const std::exception& e) {
                        // As the handler that opened it says it (the menu's, the list's).
                        forms::showEventError(e);
                    }
                }
                // What the window system brings after (its activation) is another action.
                on_screen::settle();
                v.opened = form && form->isLoaded() && form->isVisible();
                // The screen after the failure: the form shown, or gone whole, or the main menu asked.
                auto screenLost = [&]() -> std::string {
                    if (!form || menuAsked) return {};
                    if (form->isLoaded() && !form->isVisible()) {
                        for (forms::Form* f : forms::loadedForms())
                            if (f->isVisible()) return {};
                        return "left loaded and hidden, no window shown";
                    }
                    return {};
                };
                if (v.lost.empty()) v.lost = screenLost();
                auto stillShown = [&] {
                    for (forms::Form* f : forms::loadedForms())
                        if (f->isVisible()) return true;
                    return false;
                };
                if (v.opened) {
                    // Played one per turn of the event loop, as the gesture fuzz plays them: a menu or
                    // a window a gesture opens takes the next ones, and is put away at the end.
                    gestures::Maker maker(seed, gestures::Hand::Clicks, clicks_hand::takes);
                    std::size_t k = from, made = 0;
                    int keys = 0;
                    gestures::Run run(
                        [&]() -> std::optional<gestures::Gesture> {
                            if (make && made < count) {
                                ++made;
                                gestures.push_back(maker.next());
                                return gestures.back();
                            }
                            while (!make && k < from + count && k < gestures.size())
                                if (const gestures::Gesture& g = gestures[k++]; clicks_hand::takes(g)) return g;
                            // Then the keys that move and enter nothing.
                            static const int kKeys[] = {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Backtab};
                            if (keys >= 3) return std::nullopt;
                            gestures::Gesture g;
                            g.kind = gestures::Gesture::Key;
                            g.key = kKeys[keys++];
                            return g;
                        },
                        [&](const gestures::Gesture&) { ++boxes->step; });
                    run.play([&] { return stillShown() || QApplication::activeModalWidget() != nullptr; });
                    if (v.lost.empty()) v.lost = screenLost();
                }
                // Left as a user leaves, each try a gesture of its own (a window whose save failed stays,
                // and is closed again).
                for (int n = 0; n < 30 && !forms::loadedForms().empty(); ++n) {
                    ++boxes->step;
                    try {
                        forms::loadedForms().back()->Unload();
                    } catch (const std::exception&) {
                    }
                    on_screen::settle();
                }
                ++boxes->step;
                desk.leaveEverything();
                form.reset();
                for (int k = 0; k < 3; ++k) QApplication::processEvents();
            }
            shell::setReadWatcher(nullptr);
            forms::setMessageBoxBackend(shownBefore);
            v.boxes = boxes->shown;
            v.changes = changes.since(before, unreadable, kind == Kind::Damaged || kind == Kind::Empty);
            return v;
        };

        // The clean visit: the gestures made as they are played, nothing failing.
        QElapsedTimer formClock;
        formClock.start();
        std::vector<gestures::Gesture> gestures;
        const std::uint64_t seed = [&] {
            std::uint64_t h = 1469598103934665603ull;
            for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
            return h;
        }();
        const Visit cleanVisit = visit(gestures, true, 0, kCleanGestures, Way::Escape, "", Kind::Damaged, seed);
        if (!cleanVisit.opened) continue;
        ++formsSwept;
        // What the form writes and says when nothing fails, played as a trial plays it (the same
        // gestures, every box answered the same way): each such replay once, when a trial asks.
        std::map<std::tuple<std::size_t, std::size_t, Way>, Visit> replays;
        auto cleanReplay = [&](std::size_t from, std::size_t count, Way way) -> const Visit& {
            const auto key = std::make_tuple(from, count, way);
            auto it = replays.find(key);
            if (it == replays.end()) it = replays.emplace(key, visit(gestures, false, from, count, way, "", Kind::Damaged, seed)).first;
            return it->second;
        };
        // What the form says when nothing fails is none of the failure's words.
        std::set<std::string> cleanPrompts;
        for (const AnsweringBoxes::Shown& b : cleanVisit.boxes) cleanPrompts.insert(b.prompt);
        // Where each file is first read, as a replay of all the gestures reads it (the gestures a
        // trial plays are replayed, and a replay may differ from the visit that made them).
        const Visit& whole = cleanReplay(0, gestures.size(), Way::Escape);
        for (const AnsweringBoxes::Shown& b : whole.boxes) cleanPrompts.insert(b.prompt);
        std::vector<std::string> files;
        for (const auto& [rel, step] : whole.read) {
            std::error_code ec;
            if (fs::is_regular_file(pristine / rel, ec)) files.push_back(rel);
        }
        if (list) {
            std::fprintf(stderr, "SWEEP %s: %zu files read, %zu gestures, %lld ms\n", name.c_str(), files.size(), gestures.size(),
                         static_cast<long long>(formClock.elapsed()));
            for (const auto& [rel, step] : whole.read) std::fprintf(stderr, "  reads %s at step %d\n", rel.c_str(), step);
            for (const std::string& c : whole.changes) std::fprintf(stderr, "  writes when nothing fails %s\n", c.c_str());
        }
        std::size_t next = 0;
        for (const std::string& file : files) {
            // A file first read after the form opened (by a click on a list's row, a button, the keys
            // or the leaving after them) is read in each of its trials: the gestures up to that one, or
            // all of them, are played. One read as the form opens is read in any, and its trials play
            // a part of the gestures each, so that together they play them all.
            const int readAt = whole.read.at(file);
            const bool byGesture = readAt >= 1;
            for (Kind kind : kKinds) {
                if (kindsAsked && !listed(kindsAsked, nameOf(kind))) continue;
                const Way way = static_cast<Way>(trials % 3);
                std::size_t from = 0, count = std::min(static_cast<std::size_t>(readAt), gestures.size());
                if (!byGesture) {
                    from = gestures.empty() ? 0 : next % gestures.size();
                    count = kTrialGestures;
                    next += kTrialGestures;
                }
                QElapsedTimer trialClock;
                trialClock.start();
                const std::uint64_t thisSeed = seed ^ (++trialSeed * 0x9E3779B97F4A7C15ull);
                const Visit v = visit(gestures, false, from, count, way, file, kind, thisSeed);
                if (!v.applies) continue;
                ++trials;
                const std::string where = name + " with " + file + " " + nameOf(kind) + " (boxes answered " + nameOf(way) + ")";
                auto note = [&](const std::string& finding) { problems.push_back(where + ": " + finding); };
                std::vector<std::string> changed;
                for (const std::string& c : v.changes)
                    if (c.rfind("program/WindowPos.ini:", 0) != 0) changed.push_back(c);
                const Visit* replay = nullptr;
                if (!changed.empty() || !v.lost.empty()) replay = &cleanReplay(from, count, way);
                if (!v.lost.empty() && v.lost != cleanVisit.lost && v.lost != replay->lost) note(v.lost);
                if (replay) {
                    const std::set<std::string> cleanWrites(replay->changes.begin(), replay->changes.end());
                    for (const std::string& c : changed)
                        if (!cleanWrites.count(c)) note("changed " + c);
                }
                const std::string base = upper(fs::path(file).filename().string());
                // Reached: opened, or refused by name before its opening.
                auto reaches = [&](const Visit& t) {
                    return t.read.count(file) > 0 || std::any_of(t.boxes.begin(), t.boxes.end(), [&](const AnsweringBoxes::Shown& b) {
                               return upper(b.prompt).find(base) != std::string::npos;
                           });
                };
                // Where a click lands can depend on when the window system placed what it aims at, so a
                // trial that misses the file is played again, failing and then with nothing failing:
                // only a file the same gestures reach when nothing fails and miss twice when it fails
                // was lost by the failure.
                if (!reaches(v) && !reaches(visit(gestures, false, from, count, way, file, kind, thisSeed)) &&
                    reaches(visit(gestures, false, from, count, way, "", Kind::Damaged, seed)))
                    note("the trial never reached the file it reads when nothing fails (taken for no file, or a gesture before lost its way)");
                // A box comes back when one action of the user's shows it again.
                std::map<std::pair<unsigned long, std::string>, int> inAction;
                for (const AnsweringBoxes::Shown& b : v.boxes) {
                    if (cleanPrompts.count(b.prompt)) continue;
                    const std::string engine = engineTextIn(b.prompt);
                    const bool about = !engine.empty() || upper(b.prompt).find(base) != std::string::npos;
                    if (!engine.empty()) note("a box shows " + engine + ": \"" + b.prompt + "\"");
                    else if (about)
                        if (const std::string missing = causeMissing(b.prompt, kind, file); !missing.empty())
                            note(missing + ": \"" + b.prompt + "\"");
                    const bool retry = (b.style & 7) == forms::vbRetryCancel || (b.style & 7) == forms::vbAbortRetryIgnore;
                    if (about && !retry && b.action != 0 && ++inAction[{b.action, b.prompt}] == 2)
                        note("the box comes back: \"" + b.prompt + "\"");
                }
                if (list) {
                    std::fprintf(stderr, "  %s %s %s (gestures %zu-%zu): %zu boxes, %lld ms\n", file.c_str(), nameOf(kind), nameOf(way), from,
                                 from + count, v.boxes.size(), static_cast<long long>(trialClock.elapsed()));
                    for (const AnsweringBoxes::Shown& b : v.boxes) std::fprintf(stderr, "    [%d/%lu] %s\n", b.step, b.action, b.prompt.c_str());
                    for (const std::string& c : changed) std::fprintf(stderr, "    changed %s\n", c.c_str());
                    for (const auto& [rel, step] : v.read) std::fprintf(stderr, "    read %s at step %d\n", rel.c_str(), step);
                }
            }
        }
    }
    std::fprintf(stderr, "failure sweep shard %d: %d forms, %d trials, %lld ms\n", shard, formsSwept, trials,
                 static_cast<long long>(clock.elapsed()));
    putBack(root, pristine, clean);
    std::string failed;
    for (const std::string& p : problems) failed += p + "\n";
    EXPECT_TRUE(problems.empty()) << failed;
}

INSTANTIATE_TEST_SUITE_P(Shards, FailureSweep, ::testing::Range(0, kSweepShards));

}  // namespace failure_sweep
