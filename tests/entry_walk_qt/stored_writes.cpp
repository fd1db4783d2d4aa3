/*
 * Decides which changes to a folder's files are excused for a form and reports the database rows
 * that changed without an excuse. The table built by allowedWrites is the single source of
 * excuses, and allowedAs walks it with the file, the changed line and the form's name.
 * StoreAgainstCopy first takes the state of the folder in mark; changes then finds the files that
 * differ from that state, dumps the databases among them and compares their rows with the pristine
 * copy. Each differing row goes through allowedAs, and what no entry excuses is returned. The mark
 * has to be taken while the folder still equals the copy, because rows are compared with the copy
 * and not with the mark.
 */
#include "stored_writes.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "platform/dao/database.h"
#include "support/store_dump.h"

namespace stored_writes {

namespace fs = std::filesystem;

namespace {

// Stands for every row a run adds for a land whose head row it adds as well.
constexpr const char* kNewLand = "+ <a land's first rows>";

// One reason shared by the entries that name single cells by 頁番号 and 値番号. A changed cell with
// another number is not covered by them and needs some other entry to let it through.
constexpr const char* kRegistryCells =
    "the provisional reports and the price list store every cell of their lists as they close, the registry's columns as the registry has them";

}  // namespace

// The table is a function-local static, built at the first call and kept until the program ends,
// so the entry pointers that allowedAs hands out stay valid. Order matters only for which reason
// is reported: where two entries fit, allowedAs returns the earlier one.
const std::vector<Allowed>& allowedWrites() {
    // The line part is searched as plain text anywhere in the changed line, so its edges matter.
    // The tabs around "\t値番号=2\t" keep it from also matching 値番号=24, and the "] " closing a
    // section name keeps it from matching a longer one. Entries left open, such as "[KAN_", take
    // in every section whose name begins that way. An empty part fits any line of the file. The
    // trailing flags are firstUse, then made.
    static const std::vector<Allowed> allowed = {
        // Settings a screen keeps for the next time as it closes: not stored data of the file.
        {"program/WindowPos.ini", "", "a window keeps its place and size (and a dialog it opened its own) as it closes"},
        {"program/Kelmar.ini", "[<form>] ", "a screen keeps its options, its grid's columns and its panes under its own section as it closes"},
        {"program/Kelmar.ini", "[Hyoka] ", "the report pages and survey sheets keep the width of their land list and its columns as they close"},
        {"SOUZO/0001/Kelmar.ini", "[<form>] ", "a wizard or print dialog keeps its choices for this valuation file as it closes"},
        {"SOUZO/0001/Kelmar.ini", "[<form>1] ", "the table exchange wizard keeps its folders per mode as it closes"},
        {"program/Kelmar.ini", "[frmListBox", "the pick lists keep their size and sort as they close"},
        {"program/Kelmar.ini", "[MAP_SINSEI_NO] ", "the map permit number is kept for every drawing screen as one closes"},
        {"program/Kelmar.ini", "[Path] ", "the backup and restore screens keep the folder last used"},
        {"program/Kelmar.ini", "[FD] ", "the backup screens keep the drive last used"},
        {"program/Kelmar.ini", "[DravikPath] ", "the municipality registration keeps the sibling product's folder as it closes"},
        {"program/Kelmar.ini", "[KenCode] ", "the municipality registration keeps the default prefecture as it closes"},
        {"program/Kelmar.ini", "[KenName] ", "the municipality registration keeps the default prefecture as it closes"},
        {"program/Kelmar.ini", "[HyoukainCode] ", "the municipality registration keeps the default appraiser as it closes"},
        {"program/Kelmar.ini", "[HyoukainName] ", "the municipality registration keeps the default appraiser as it closes"},
        {"program/Kelmar.ini", "[PRNINFO] ", "the tax-office document fills its print format key when it is empty"},
        {"program/Kelmar.ini", "[SPREAD] ", "the tax-office document fills its cursor key when it is empty"},
        {"program/Kelmar.ini", "[位置図", "the case backup keeps whether it backs up the drawings"},
        {"program/Kelmar.ini", "[配分法", "the case backup keeps whether it backs up the allocation sheets"},
        {"program/Kelmar.ini", "[地形図", "the drawing screens keep their map options"},
        {"program/Kelmar.ini", "[SO_TAKU] ", "the survey land list keeps its columns as it closes"},
        {"program/Kelmar.ini", "[SO_PREV] ", "the preview keeps its zoom as it closes"},
        {"program/Kelmar.ini", "[SO_PRN_0", "the print dialogs keep their choices as they close"},
        {"program/Kelmar.ini", "[SOU_JireiPrn", "the case print dialogs keep their choices as they close"},
        {"program/Kelmar.ini", "[Qv_SO_", "the rental, development and direct-method cards and their print dialogs keep their options as they close"},
        {"program/Kelmar.ini", "[SO_T0", "the transaction cards keep their list's columns as they close"},
        {"program/Kelmar.ini", "[KAN_", "the case tools keep their options as they close"},
        {"program/Kelmar.ini", "[frmDlgTax] ", "the tax-exclusive price dialog keeps its choice as it closes"},
        {"program/Kelmar.ini", "[Hyotaku] ", "the survey sheets keep their list's columns as they close"},
        {"SOUZO/0001/Kelmar.ini", "[FrmNo] ", "the number dialog keeps its texts for this valuation file"},
        {"SOUZO/0001/Kelmar.ini", "[KAN_", "the case tools keep their choices for this valuation file as they close"},
        {"SOUZO/0001/Kelmar.ini", "[SO_", "the print dialogs, wizards and worksheet tools keep their choices for this valuation file as they close"},
        {"SOUZO/0001/Kelmar.ini", "[Qv_SO_IJIKANRI] ", "the maintenance-cost worksheet keeps its figures for this valuation file"},
        {"SOUZO/0001/SO_WizOpt11_OUT.key", "", "the workbook wizard keeps the password last used sealed (afresh, so its bytes change) as it closes"},
        {"SOUZO/0001/SO_WizOpt11_OUTN.key", "", "the workbook wizard keeps the password last used sealed (afresh, so its bytes change) as it closes"},
        {"program/Drive.txt", "", "the backup, copy and export screens keep the drive or folder last used"},
        {"program/KousoTochi.ini", "", "the public-charges sheet keeps its residential-land criteria"},
        {"program/DuZovuzUre.ini", "", "the point tool keeps its search options as it closes"},
        {"program/Qv_SO_T01_SAR.Ini", "", "the allocation sheet keeps its notes"},
        {"program/QvSystem.ini", "", "the public-format import, the postal-code list and the cursor dialog keep their choices, sort and Enter direction"},
        {"program/Sisan.ini", "", "the worksheet CSV import keeps its drive"},
        {"SOUZO/0001/Sisan.ini", "", "the worksheet CSV import keeps its heading choice for this valuation file"},
        {"SOUZO/0001/SO_Navi.Ini", "", "the re-valuation navigator keeps the steps done"},
        {"SOUZO/0001/ExcelImport.ini", "", "the workbook import keeps its choices for this valuation file"},
        {"SOUZO/0001/ExcelOutput.ini", "", "the workbook output keeps its choices for this valuation file"},
        // Every cell of the grid documents is stored, the registry's columns as the registry gives
        // them now.
        {"SOUZO/0001/SO_OPT_02*", "\t頁番号=1\t値番号=2\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_02*", "\t頁番号=1\t値番号=3\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_02*", "\t頁番号=1\t値番号=7\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_02*", "\t頁番号=1\t値番号=8\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_02*", "\t頁番号=1\t値番号=9\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_02*", "\t頁番号=1\t値番号=10\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_02*", "\t頁番号=1\t値番号=11\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=1\t値番号=4\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=1\t値番号=5\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=1\t値番号=6\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=1\t値番号=24\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=1\t値番号=25\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=1\t値番号=26\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=1\t値番号=36\t", kRegistryCells},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=2\t値番号=2\t", "the price list stores its reference row's fixed captions as it closes"},
        {"SOUZO/0001/SO_OPT_03.MDB", "\t頁番号=2\t値番号=3\t", "the price list stores its reference row's fixed captions as it closes"},

        // The first time a screen opens over the file it makes what it keeps and finds missing.
        {"SOUZO/0001/KelmarLock.Ini", "", "a database made is recorded as protected with the database password", true},
        {"SOUZO/0001/SouzoFile.ini", ".MDB] Ver=", "a database made is stamped with the version that made it, so the next open of the file finds it current", true},
        {"SOUZO/0001/Kelmar.ini", "+ file", "a screen that keeps its choices for this valuation file makes the file's settings file", true},
        {"SOUZO/0001/SO_OPT_*", "\t主テーブル\t", "a tax-office document stores its head row the first time it is left over the file", true},
        {"SOUZO/0001/SO_OPT_01.MDB", "\t値番号=7\t値=\"鑑定評価等送付書\"", "the covering letter stores the title it starts from the first time it is left", true},
        {"SOUZO/0001/SO_OPT_01.MDB", "\t値番号=100\t値=\"様\"", "the covering letter stores the honorific it starts from the first time it is left", true},
        {"MST/MST_109.MDB", "", "the opinion worksheet makes its master when missing", true, true},
        {"SOUZO/0001/SO_TOOL_01.MDB", "\tメモテーブル\t", "the income worksheet stores the number and kind of each land it lists the first time it closes", true},
        {"SOUZO/0001/SO_01.MDB", "\t主テーブル\t", "the title page stores its head as it shows it the first time it is left (texts nobody typed empty, its options at their defaults)", true},
        {"SOUZO/0001/SouzoFile.ini", "[MDB] Ver=", "the title page stamps the file's data version as it is left", true},
        {"SOUZO/SO_FILE.MDB", "", "the title page keeps the file's title and price time in the file list as it is left (the list made when missing)", true},
        {"SOUZO/KelmarLock.Ini", "", "the file list made is recorded as protected with the database password", true},
        {"MST/MST_110.MDB", "", "the price list makes its master from master 107 when missing", true, true},
        {"SOUZO/QvSystem.ini", "", "the file list stamps the one-time passes over the valuation files as done", true},
        {"SOUZO/SO_FILE.MDB", "\tファイル選択\t行番号=0\t", "the file list keeps the number of the file last opened in its row 0", true},
        {"SOUZO/0001/.merovin-open-*", "", "the file list marks the file open here (who and where), for another program that opens it", true},
        {"SOUZO/0001/SO_MENU1.MDB", "", "the main menu makes its database with its one row", true, true},
        {"SOUZO/0001/SO_SET01.MDB", "\t文字テーブル\t", "the file's settings screen stores each of its texts as it closes (a text without a row gets one)", true},
        {"SOUZO/0001/SO_JITEN.MDB", "", "the time-adjustment table is made with its regions when missing", true, true},
        {"SOUZO/0001/SO_CHIN3.MDB", "", "the real-rent worksheet's master is made with its regions when missing", true, true},
        {"SOUZO/0001/SO_MAP.MDB", "", "the drawing settings make the drawing database when missing", true, true},
        {"MST/MST_001.MDB", "", "the appraiser master is made with its first row when missing", true, true},
        {"MST/KelmarLock.Ini", "", "the appraiser master made, which holds the office's personal data, is recorded as protected with the database password", true},
        {"MST_KAN/mst_001.MDB", "", "the prefecture master screen makes its master with its rows when missing", true, true},
        {"MST_KAN/mst_008.MDB", "", "the case master screen makes its master when missing", true, true},
        {"program/Template*", "", "the allocation sheet makes its template folders when missing", true},
        {"SOUZO/0001/SO_*", "+ file", "a page or the pre-print check makes the page's database, empty, when missing", true},
        {"SOUZO/0001/SO_*", kNewLand, "a page shown over a land it holds no row for makes the land's rows as it is left: its defaults and what it works out from the other pages", true},
    };
    return allowed;
}

namespace {

// Puts the form's name in for every "<form>": with SO_01, "[<form>] " becomes "[SO_01] ". A
// pattern without the placeholder comes back unchanged.
std::string withForm(const char* pattern, const std::string& form) {
    std::string out = pattern;
    // The search starts again from the beginning after each replacement, so the form's name must
    // not itself contain "<form>", or the loop would not end. The 6 is the length of the
    // placeholder.
    for (std::size_t at; (at = out.find("<form>")) != std::string::npos;) out.replace(at, 6, form);
    return out;
}

// Compares whole paths, or with a closing "*" only the part before it: "SOUZO/0001/SO_OPT_02*"
// fits "SOUZO/0001/SO_OPT_02.MDB". A "*" anywhere else is an ordinary character, and the
// comparison is case-sensitive.
bool fileMatches(const std::string& pattern, const std::string& file) {
    if (!pattern.empty() && pattern.back() == '*') return file.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    return pattern == file;
}

// The 標準地番号 a dump line names ("" for none).
std::string landOf(const std::string& line) {
    // The leading tab and the "=" are part of the search, so a field whose name merely ends in
    // 標準地番号 is not taken for it.
    const std::string field = "\t標準地番号=";
    const std::size_t at = line.find(field);
    if (at == std::string::npos) return {};
    // The value runs to the next tab, or to the end of the line when the field is the last one.
    // From "\t標準地番号=工業地-1\t借地権=1" this gives 工業地-1.
    const std::size_t from = at + field.size(), to = line.find('\t', from);
    return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Goes by the last four bytes of the name in upper case, so ".mdb" counts as well as ".MDB".
bool isDatabase(const std::string& name) {
    // A shorter name would make the start position below wrap around, and substr would throw.
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of a Japanese file name can be where char is signed.
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".MDB";
}

}  // namespace

// Returns the first entry whose flags, file and line all fit. The flags only narrow: with first
// false the firstUse entries drop out, and with made false the made entries do, while an entry
// with neither flag applies in both cases.
const Allowed* allowedAs(const std::string& file, const std::string& line, const std::string& form, bool first, bool made) {
    // For form SO_01 and the line "[SO_01] Width=5" in program/Kelmar.ini, the entry "[<form>] "
    // becomes "[SO_01] " and is found. The same line checked for form SO_03 is not excused by that
    // entry.
    for (const Allowed& a : allowedWrites())
        if ((first || !a.firstUse) && (made || !a.made) && fileMatches(withForm(a.file, form), file) && line.find(withForm(a.line, form)) != std::string::npos)
            return &a;
    return nullptr;
}


// Only keeps the two paths; no file is read yet. Names are relative to the folder, so one name
// finds a file under both roots.
StoreAgainstCopy::StoreAgainstCopy(fs::path root, fs::path pristine) : root_(std::move(root)), pristine_(std::move(pristine)) {}

// Until this has run the marked state is empty, and changes would take every file for one made
// since, with all its rows as additions.
void StoreAgainstCopy::mark() {
    // Idle connections are released here and again in changes, so both states of the folder are
    // taken under the same condition.
    dao::releaseIdleConnections();
    marked_ = testing_support::folderState(root_, {}, false);
}

// Dumps a database of the copy at its first use and keeps the result for the life of the object,
// so the copy must not change meanwhile. The returned reference stays good when further dumps are
// added, since a map does not move its elements.
const std::vector<std::string>& StoreAgainstCopy::pristineDump(const std::string& name) {
    auto it = dumps_.find(name);
    if (it == dumps_.end()) {
        // With an error code the check reports a failure as "not there" instead of throwing. A
        // file missing from the copy is kept as an empty dump, which makes all its present rows
        // additions.
        std::error_code ec;
        const bool there = fs::is_regular_file(pristine_ / name, ec);
        it = dumps_.emplace(name, there ? testing_support::dumpDatabase(pristine_ / name, name) : std::vector<std::string>{}).first;
    }
    return it->second;
}

// Compares with the last mark and does not renew it, so a second call without a new mark reports
// the earlier changes again, judged for the form given then.
std::vector<std::string> StoreAgainstCopy::changes(const std::string& form) {
    dao::releaseIdleConnections();
    const auto now = testing_support::folderState(root_, {}, false);
    // Collects files that are gone, differ from the mark or are new. A file that equals its mark
    // is not dumped. The set keeps names in order, so the report comes out in the same order for
    // the same changes.
    std::set<std::string> touched;
    for (const auto& [name, was] : marked_)
        if (auto it = now.find(name); it == now.end() || !(it->second == was)) touched.insert(name);
    for (const auto& [name, is] : now)
        if (!marked_.count(name)) touched.insert(name);
    std::vector<std::string> out;
    for (const std::string& name : touched) {
        // Settings files can be among the touched names too, but only databases are dumped and
        // reported here.
        if (!isDatabase(name)) continue;
        // A folder can bear a database's name, so it counts as no file on either side.
        const bool before = marked_.count(name) && !marked_.at(name).folder, after = now.count(name) && !now.at(name).folder;
        // What a form may make where a file is missing it may not write into one that is there.
        auto note = [&](const std::string& name, const std::string& line) {
            // Passing first as true admits the firstUse entries on every call, whichever visit it
            // is. The made entries are admitted only when the database was not there at the mark:
            // MST/MST_109.MDB may be filled when new, but a changed row in an existing one is
            // reported.
            if (!allowedAs(name, line, form, true, !before)) out.push_back(name + ": " + line);
        };
        // A database made empty holds no field yet: only its rows count.
        if (before && !after) note(name, "- file");
        // A database as it stood when marked is the copy's (the folder was made from it).
        const auto was = before ? pristineDump(name) : std::vector<std::string>{};
        const auto is = after ? testing_support::dumpDatabase(root_ / name, name) : std::vector<std::string>{};
        // A file whose state differs but whose rows are the same gives no changes, so a mere
        // rewrite is not reported.
        const auto c = testing_support::storeChanges(was, is);
        // The lands whose head row the run added, where it removed none.
        std::set<std::string> newLands, headsGone;
        // A land with a removed head line had a head before, so its added head line is a change to
        // an existing land. Gathering these first is what lets the next loop tell new lands from
        // altered ones.
        for (const auto& l : c.removed)
            if (l.find("\t主テーブル\t") != std::string::npos) headsGone.insert(landOf(l));
        // Lines that name no land are kept out; otherwise an empty name in the set would excuse
        // every added line without a 標準地番号 below.
        for (const auto& l : c.added)
            if (l.find("\t主テーブル\t") != std::string::npos && !headsGone.count(landOf(l)) && !landOf(l).empty())
                newLands.insert(landOf(l));
        // Removed lines get no allowance for new lands: each one needs an entry of its own.
        for (const auto& l : c.removed) note(name, "- " + l);
        for (const auto& l : c.added) {
            // If the head row of 工業地-1 was added and none of its head lines removed, its other
            // added lines in that database pass together, provided an entry accepts kNewLand for
            // the file. The set is built anew for each database, so a head added in one excuses
            // nothing in another.
            if (newLands.count(landOf(l)) && allowedAs(name, kNewLand, form, true)) continue;
            note(name, "+ " + l);
        }
    }
    return out;
}

}  // namespace stored_writes
