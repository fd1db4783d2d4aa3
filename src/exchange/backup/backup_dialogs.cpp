/*
 * Copies ticked cases or tables into a zip archive and restores them from such an archive or from
 * a plain folder. The copy dialog writes the kind's text into the run's work folder, packs that
 * folder and delivers the archive, and only then takes the ticks off the list. The restore dialog
 * lists the text first, then reads the same text again from its start and saves the ticked
 * records. Both look up their kind in kKinds. Much of the work goes through shared state, the
 * current keys and CurrentMdbPath, which must be set before a loader or saver that is not passed
 * them.
 */
#include "exchange/backup/backup_dialogs.h"
#include "exchange/backup/backup_internal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "cases/allocation_store.h"
#include "cases/card_clear.h"
#include "cases/case_state.h"
#include "cases/published_cases.h"
#include "cases/development/Qv_SO_Z01_P01.h"
#include "cases/development_cases.h"
#include "cases/direct_method_cases.h"
#include "cases/rental_cases.h"
#include "cases/ui/Qv_SO_S05_P01.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/transaction_card_screen.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/common/cls_text_file.h"
#include "core/common/kelmar_land.h"
#include "core/common/print_v7_number.h"
#include "core/db/work_files.h"
#include "core/db/save_failure.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/SO_TXT_COPY.h"
#include "exchange/backup/case_records.h"
#include "exchange/backup/sibling_restore.h"
#include "exchange/backup/survey_backup.h"
#include "exchange/case_exchange_dialogs.h"
#include "platform/archive/archive.h"
#include "platform/dao/database.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "print/cases/SOU_JireiPrn_form.h"
#include "platform/text/cp932.h"
#include "tables/SO_HJN_1.h"
#include "tables/SO_YOU_4.h"
#include "tables/hjn_state.h"
#include "tables/hjn_store.h"
#include "tables/hjn_text.h"
#include "tables/you4_store.h"
#include "platform/shell/replacement.h"
#include "platform/shell/digest.h"
#include "platform/shell/found_file.h"
#include "platform/text/whole_number.h"
#include "platform/shell/replacement.h"

namespace backup {

namespace detail {

std::string programFolder() { return core::folders().ProgramFolder; }

// The folder of the open valuation file: its number, padded to four digits, below the valuation
// root. File 12 has the folder "0012". The case databases are looked for here.
std::string fileFolder() {
    char number[8];
    std::snprintf(number, sizeof number, "%04d", core::openFile().CurrentFileNumber);
    return QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + number;
}

// The tick is read as text, and four spellings count as ticked. Any other text, an empty cell
// included, counts as not ticked.
bool ticked(const forms::Grid& g, int row) {
    const std::string t = g.GetText(1, row);
    return t == "1" || t == "-1" || t == "True" || t == "true";
}

// Takes out commas and blanks before atof, so "1,234" gives 1234. Text that does not begin with a
// number gives 0, which writeTransactions uses to recognise a row without a case number.
double numberText(const std::string& text) {
    std::string s;
    for (char ch : text)
        if (ch != ',' && ch != ' ') s += ch;
    return std::atof(s.c_str());
}

// Asks whether to go on after a failed step. OK gives true and the caller's loop tries again; any
// other answer gives false and the caller gives up.
bool askRetry(const std::string& what) {
    forms::Beep();
    return forms::MsgBox(what + "\r\n\r\n 継続しますか？", forms::vbOKCancel | forms::vbQuestion, "オープンエラー") == forms::vbOK;
}

std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// The one-file form of deliverCopies; why and left are filled in the same way.
bool deliverCopy(const std::string& from, const std::string& folder, const std::string& name, std::string& why,
                 std::vector<std::string>& left) {
    return deliverCopies({{from, name}}, folder, why, left);
}

// Copies a set of files into the folder as one replacement: every copy is made first, and commit
// then puts them in place together. On failure it returns false with the cause in why, and adds to
// left the work folder that discard could not clear away. why is not touched on success.
bool deliverCopies(const std::vector<std::pair<std::string, std::string>>& files, const std::string& folder, std::string& why,
                   std::vector<std::string>& left) {
    if (!QvGlobal::CreateFolderPath(folder)) {
        // errno is read directly after the failed call. Should it be 0, EACCES stands in, so that
        // there is a cause to put into words.
        why = core::FailureCauseOfErrno(errno != 0 ? errno : EACCES, folder);
        return false;
    }
    shell::Replacement copy(folder);
    bool done = true;
    // Once done is false the remaining files are not copied, and the commit below is passed over
    // for the same reason.
    for (const auto& [from, name] : files) done = done && copy.copy(from, name);
    done = done && copy.commit();
    if (!done) {
        // The text is fetched before discard runs, so it tells of the copy or commit that failed
        // and not of the clearing up.
        why = copy.errorText();
        copy.discard();
        if (!copy.leftWork().empty()) left.push_back(copy.leftWork());
    }
    return done;
}

// Names the noted work folders that still exist at this moment, so one cleared in the meantime is
// not mentioned, and one already named is not named again. The result is empty when none is left.
std::string workLeftText(const std::vector<std::string>& left) {
    std::string standing;
    for (const std::string& work : left)
        if (shell::isFolder(work) && standing.find(work) == std::string::npos) standing += "\r\n[" + work + "]";
    return standing.empty() ? std::string() : "複写先に作業用のフォルダが残っています。次回の起動時に削除します。" + standing;
}

// The message for a copy given up: the plain one, or, when work folders still stand at the
// destination, one that names them.
std::string notDelivered(const std::vector<std::string>& left) {
    const std::string standing = workLeftText(left);
    if (standing.empty()) return kNothingDelivered;
    return "複写を中止しました。複写先のファイルは元のままです。\r\n" + standing;
}

// Looks through the loaded forms and returns the first of that name, or nullptr. The pointer is
// not owned and holds only while the form lives.
forms::Form* loadedForm(const std::string& name) {
    for (forms::Form* f : forms::loadedForms())
        if (f->name() == name) return f;
    return nullptr;
}

// Turns what stands in the path box into the path of one archive. An existing file is returned as
// it is, whatever its name. A folder is searched with the pattern and must hold exactly one
// matching file. Nothing found, several found or a path that does not exist all end in a message
// and an empty string, which the caller takes as giving up.
std::string archiveNamedBy(const std::string& given, const std::string& pattern) {
    const std::string choose = "『参照』ﾎﾞﾀﾝを押して読込元を指定してください。";
    if (!QvGlobal::FolderExists(given) && QvGlobal::FileExists(given)) return given;
    if (!QvGlobal::FolderExists(given)) {
        forms::MsgBox("指定先にはファイルが存在しません。" + choose, forms::vbExclamation);
        return {};
    }
    std::vector<std::string> found;
    for (const std::string& p : shell::expandPattern(QvGlobal::AddPathSeparator(given) + pattern))
        if (shell::isFile(p)) found.push_back(p);
    if (found.size() == 1) return found.front();
    std::string names;
    for (const std::string& p : found) names += "\r\n　" + mdlFileOperaiotn::GetFileNamePart(p);
    forms::MsgBox(found.empty() ? "指定されたフォルダには復元する圧縮ファイル（" + pattern + "）がありません。\r\n" + choose
                                : "指定されたフォルダには復元する圧縮ファイルが複数あります。" + names + "\r\n" + choose,
                  forms::vbExclamation);
    return {};
}

// The note of a case restore whose drawings follow its cases, in the user's program folder
// (".merovin-case-restore/<a temporary's name of this process>"): "cases" while its batch commits,
// "drawings" once the cases stand and their drawings are being put in place; gone when the run
// ends by itself.
class CaseRestoreNote {
public:
    // Writes the note before the first case is saved. Without a program folder, or when the notes'
    // folder cannot be made, path_ stays empty; every later write then does nothing and the
    // restore runs without a note.
    CaseRestoreNote(const std::string& folder, const std::string& kind) : folder_(folder), kind_(kind) {
        const std::string notes = notesFolder();
        if (notes.empty() || !shell::createFolders(notes)) return;
        path_ = QvGlobal::AddPathSeparator(notes) + shell::newTemporaryName("caserestore");
        write("cases");
    }
    // Runs at the normal end of a restore and also when an exception unwinds it. A process that is
    // killed never gets here, and that is how its note stays behind for
    // TellInterruptedCaseRestores.
    ~CaseRestoreNote() {
        if (!path_.empty()) ::unlink(path_.c_str());  // lets go: the case restore's own note, gone once the restore ends
    }
    CaseRestoreNote(const CaseRestoreNote&) = delete;
    CaseRestoreNote& operator=(const CaseRestoreNote&) = delete;
    // The register as it stands before the drawings' set goes in: the next start tells by it whether
    // the set went in (a set its journal carried through) or not.
    void casesStand() { write("drawings", "\nregister=" + registerState(folder_)); }
    // Size and digest of the drawings' register as one text, to be compared with an earlier one. A
    // register that gives no digest is written as "none", so one that was missing then and is
    // missing now counts as unchanged.
    static std::string registerState(const std::string& folder) {
        const auto d = shell::fileDigest(shell::resolveCase(QvGlobal::AddPathSeparator(folder) + "SO_MAP.MDB"));
        return d ? std::to_string(d->size) + " " + d->hex : std::string("none");
    }

    static constexpr const char* kIdentity = "MEROVIN-CASE-RESTORE";
    static std::string notesFolder() {
        const std::string own = programFolder();
        return own.empty() ? std::string() : QvGlobal::AddPathSeparator(own) + shell::kCaseRestoreNotesName;
    }

private:
    // Replaces the whole note, so that it holds one phase at a time. The first line carries the
    // identity and the note's own file name, which the reader checks before it believes the rest.
    // A failed write empties path_, and the restore goes on without further notes.
    void write(const std::string& phase, const std::string& more = {}) {
        if (path_.empty()) return;
        const std::string leaf = path_.substr(path_.rfind('/') + 1);
        // lets go: the case restore's own note in the program folder
        if (!shell::writeFileSafely(path_, std::string(kIdentity) + " " + leaf + "\nphase=" + phase + "\nfolder=" + folder_ +
                                               "\nkind=" + kind_ + more + "\n",
                                    nullptr, shell::FileAccess::OwnerOnly))
            path_.clear();
    }
    std::string folder_, kind_, path_;
};

}  // namespace detail

// Reads the notes that ended restores left in the program folder, tells the user how far each had
// come and removes them. Notes of running programs, files not opened as this user's and files
// without the right first line are passed over and stay. The result is true when at least one note
// still had a phase to report.
bool TellInterruptedCaseRestores() {
    const std::string notes = detail::CaseRestoreNote::notesFolder();
    const shell::FoundFolder found = shell::openChosenFolder(notes);
    if (notes.empty() || !found.ok()) return false;
    bool told = false;
    for (const std::string& leaf : found.names()) {
        // A note of a program that still runs is its own.
        if (!shell::isStaleTemporary(leaf)) continue;
        const shell::FoundFile note = shell::openFoundFile(found, leaf, {shell::FoundOwner::ThisUser});
        if (!note.ok()) continue;
        std::istringstream in(note.readAll());
        std::string line, phase, folder, kind, before;
        if (!std::getline(in, line) || line != std::string(detail::CaseRestoreNote::kIdentity) + " " + leaf) continue;
        while (std::getline(in, line)) {
            // The line is split at its first equals sign, so a folder path may contain one itself.
            // Lines without the sign and unknown keys are ignored.
            const auto eq = line.find('=');
            if (eq == std::string::npos) continue;
            const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
            if (key == "phase") phase = value;
            else if (key == "folder") folder = value;
            else if (key == "kind") kind = value;
            else if (key == "register") before = value;
        }
        // The drawings' set carried through by its journal since: the restore stands whole.
        if (phase == "drawings" && !folder.empty() && detail::CaseRestoreNote::registerState(folder) != before) phase.clear();
        // A note whose kind line is empty is spoken of as cases in general.
        const std::string what = kind.empty() ? std::string("事例") : "「" + kind + "」の事例";
        if (phase == "drawings")
            forms::MsgBox("前回の" + what + "の復元は、図面を復元する前に終わっていました。\r\n"
                          "事例（カードと配分法の内容）は復元されていますが、図面台帳と図面は元のままです。\r\n"
                          "図面が必要な場合は、もう一度［ﾌｧｲﾙ復元］で同じ事例を上書きして復元してください。\r\n[" + folder + "]",
                          forms::vbExclamation);
        else if (phase == "cases")
            forms::MsgBox("前回の" + what + "の復元は、事例を書き込んでいる途中で終わっていました。\r\n"
                          "事例は途中まで復元されているか、元のままです（一件の事例が途中まで書き込まれることはありません）。図面台帳と図面は元のままです。\r\n[" +
                              folder + "]",
                          forms::vbExclamation);
        ::unlinkat(found.fd(), leaf.c_str(), 0);  // lets go: a case restore's note of its own in the program folder, once the start has told of it
        // A phase cleared above, because the register has changed since the note was written,
        // shows no message and does not count as told. Its note is removed all the same.
        told = told || !phase.empty();
    }
    ::rmdir(notes.c_str());  // lets go: the folder of the case restores' notes, only when it is empty
    return told;
}

using detail::askRetry;
using detail::kNothingDelivered;
using detail::loadedForm;
using detail::fileFolder;
using detail::numberText;
using detail::programFolder;
using detail::ticked;

namespace {

const std::string kCrLf = "\r\n";
// The tag that heads the texts written now. Readers compare tags as plain text, so "SO2023" counts
// as later than "H25" because S sorts after H. A new tag must keep to that order.
const char* const kTag = "SO2023";

// One row of the kind table. The initialisers in kKinds go by position, so a new member belongs at
// the end with a default; otherwise the existing rows would shift. The defaults let a row stop at
// the last member it needs.
struct KindInfo {
    const char* key;
    const char* label;     // the kind label (drawings, PDF prints)
    const char* file;      // the text's base name
    const char* zipWord;   // the archive word of mode 1 ("" none)
    int transaction;       // 1-3, 0 for the other kinds
    int table;             // 1 comparison tables, 2 factor formats, 0 cases
    const char* tag;       // the tag written now
    const char* missing;   // the restore's message when the source lacks the text
    int published = 0;     // 1-4 the published-price kinds
    bool rental = false;
    bool development = false;
    const char* fileLarge = nullptr;     // the text's base name with the large-factory flag
    const char* zipWordLarge = nullptr;  // the archive word with the flag
    const char* db = nullptr;            // the case database when not <file>.MDB
    bool direct = false;                 // the direct-method income cases
    int oldIncome = 0;                   // 1-4 the old income kinds SO_S01 .. SO_S04
};

// Searched by key. An empty label means the kind has no drawings to copy, and an empty archive
// word means that mode 1 is refused. The development and direct-method rows name a second text for
// the large-factory flag while both variants share one database.
const KindInfo kKinds[] = {
    {"SO_T01", "取引事例(一般の標準地)", "SO_T01", "MerovinZip_取引一般", 1, 0, "SO2023", "取引事例カードの復元するファイルが存在しません！"},
    {"SO_T02", "取引事例(大規模工場用地)", "SO_T02", "MerovinZip_取引大規模", 2, 0, "SO2023", "取引事例カードの復元するファイルが存在しません！"},
    {"SO_T03", "取引事例(ゴルフ場用地)", "SO_T03", "MerovinZip_取引ゴルフ", 3, 0, "SO2023", "取引事例カードの復元するファイルが存在しません！"},
    {"SO_K01", "", "SO_K01", "", 0, 0, "SO2023", "公示地・基準地カード（住宅・商業）の復元するファイルが存在しません！", 1},
    {"SO_K02", "", "SO_K02", "", 0, 0, "SO2023", "公示地・基準地カード（工業）の復元するファイルが存在しません！", 2},
    {"SO_K03", "", "SO_K03", "", 0, 0, "SO2023", "公示地・基準地カードの復元するファイルが存在しません！", 3},
    {"SO_K04", "", "SO_K04", "", 0, 0, "SO2023", "公示地・基準地カード（ゴルフ場）の復元するファイルが存在しません！", 4},
    {"SO_S05", "賃貸", "SO_S05", "MerovinZip_賃貸事例", 0, 0, "SO2023", "賃貸事例データの復元するファイルが存在しません！", 0, true},
    {"Qv_SO_Z01", "造成", "SO_Z01", "MerovinZip_造成一般", 0, 0, "SO2023", "造成事例カードの復元するファイルが存在しません！", 0, false,
     true, "SO_Z02", "MerovinZip_造成大規模", "Qv_SO_Z01.MDB"},
    {"Qv_SO_S01", "", "SO_S01", "", 0, 0, "SO2023", "収益事例カード（直接法）の復元するファイルが存在しません！", 0, false,
     false, "SO_S02", nullptr, "Qv_SO_S01.MDB", true},
    {"SO_S01", "", "SO_S01", "", 0, 0, "SO2023", "収益事例の復元するファイルが存在しません！", 0, false, false, nullptr, nullptr,
     nullptr, false, 1},
    {"SO_S02", "(一般)収益事例マスタ(間接法)", "SO_S02", "", 0, 0, "", "収益事例の復元するファイルが存在しません！", 0, false, false,
     nullptr, nullptr, nullptr, false, 2},
    {"SO_S03", "", "SO_S03", "", 0, 0, "", "収益事例の復元するファイルが存在しません！", 0, false, false, nullptr, nullptr,
     nullptr, false, 3},
    {"SO_S04", "(大規模工場用地)収益事例マスタ(間接法)", "SO_S04", "", 0, 0, "", "収益事例の復元するファイルが存在しません！", 0, false,
     false, nullptr, nullptr, nullptr, false, 4},
    {"SO_HJN", "", "SO_HJN", "", 0, 1, "SO2023", "比準表の復元するファイルが存在しません！"},
    {"SO_YOU", "", "SO_YOU_4", "", 0, 2, "SO2025", "地域格差 比準項目の復元するファイルが存在しません！"},
};

// The record kind of case_records.h: 1-3 transactions, 11-14 published prices, 0 the tables.
int recordKind(const KindInfo& k) {
    // Gives the number by which the record readers and writers are chosen. Published kinds are
    // moved up by ten, so published 2 becomes 12, which keeps them apart from transactions 1 to 3.
    if (k.development) return kDevelopmentKind;
    if (k.direct) return kDirectKind;
    return k.transaction ? k.transaction : k.published ? 10 + k.published : k.rental ? kRentalKind : 0;
}

// The kind's text base name, archive word and database, by the large-factory flag.
std::string fileOf(const KindInfo& k, int large) { return large && k.fileLarge ? k.fileLarge : k.file; }
// The flag matters only where the row has a second word: the development kind changes from
// MerovinZip_造成一般 to MerovinZip_造成大規模, and the others keep their one word.
std::string zipWordOf(const KindInfo& k, int large) { return large && k.zipWordLarge ? k.zipWordLarge : k.zipWord; }
// The file name serves as the database name unless the row gives another, so SO_T01 leads to
// SO_T01.MDB. The large-factory flag plays no part here.
std::string databaseOf(const KindInfo& k) { return k.db ? std::string(k.db) : std::string(k.file) + ".MDB"; }

// nullptr for a key that is not in the table. The result points into the static table and stays
// valid for the whole run.
const KindInfo* kindInfo(const std::string& key) {
    for (const KindInfo& k : kKinds)
        if (key == k.key) return &k;
    return nullptr;
}

// Depends on CurrentSheetName at the moment of the call. The copy dialog asks in Disp and the
// restore dialog while loading; afterwards both keep the answer in kindKey_.
std::string currentKindKey() { return KELMAR::CaseKindFromFormName(core::openFile().CurrentSheetName); }

// The paper the MerovinZip form's PDF prints of the kind use, as the rental print screen keeps it
// (shown only: the prints take their own settings).
std::string archivePaperText(const std::string& kindKey) {
    // Only the rental kind has a choice of paper. An unset or unexpected setting is shown as A4,
    // as are the other kinds.
    if (kindKey != "SO_S05") return "A4";
    const std::string paper = KELMAR::ReadKelmarIni("Qv_SO_S05_P01", "SSOptPaperSize");
    if (paper == "1") return "B4(ｶｰﾄﾞ・位置図を1頁)";
    if (paper == "2") return "A3(ｶｰﾄﾞ・位置図を1頁)";
    if (paper == "3") return "A4(ｶｰﾄﾞ・位置図を1頁)";
    return "A4";
}

std::string plainNumber(double v) { return core::writtenNumber(v); }

// A case's PDF: 管理名-管理番号.PDF, the name made safe for a file inside the folder.
std::string pdfName(const std::string& caseName, double caseNumber) {
    // The copy names its PDFs with this and copyPdf looks for the same name in an unpacked
    // archive. After a change to the rule, the PDFs in archives already made would no longer be
    // found.
    return shell::fileNameFor(caseName + "-" + plainNumber(caseNumber), ".PDF");
}

// Local time from the year down to the minute: twelve digits, which fit the buffer with their end
// mark. Two mode 1 archives of one kind made within the same minute get the same name, so at the
// same destination the second replaces the first.
std::string localStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M", &tm);
    return buf;
}

// One Input # item of an allocation companion file.
class OneItem : public core::TableFormat {
public:
    long ItemCount() const override { return 1; }
    std::string ColType(long) const override { return "String"; }
    std::string ColTitle(long) const override { return "item"; }
    core::RecordValue ColumnValue(long) const override { return core::RecordValue::text(text); }
    void ClearColumns() override { text.clear(); }
    // Items are counted from 1 and there is just one, so any other index is refused.
    bool SetColumnFromText(long i, const std::string& t) override {
        if (i != 1) return false;
        text = t;
        return true;
    }
    std::string text;
};

}  // namespace

// Opens the companion and reads past its two leading items, the tag and the count that
// writeTransactions puts there. On success the file stands at the first sheet; false comes back
// when the opening or either read fails.
bool detail::openAllocationCompanion(core::ClsTextFile& file, const std::string& path) {
    OneItem item;
    return file.ReadOpenText(path) && file.FileRead(item) == 0 && file.FileRead(item) == 0;
}

// The allocation sheet belonging to the transaction card of this kind. It is nullptr when the card
// is not a TransactionCardScreen, so callers have to test it.
Qv_SO_T01_SAR* allocationSheetOf(int kind) {
    auto* screen = dynamic_cast<cases::TransactionCardScreen*>(&cases::transactionCard(kind));
    return screen ? screen->allocationSheet() : nullptr;
}

namespace {

// The table editors' store follows the tool's key and database while it runs; the keys in hand
// come back afterwards.
class TableBatch {
public:
    // The initialisers take the mode and both keys before the body changes BatchMode. A run may
    // therefore set the current keys freely for each table.
    TableBatch()
        : mode_(tables::hjnState().BatchMode), hjn_(tables::hjnState().CurrentHjnKey), you_(tables::you4State().CurrentYou4Key) {
        tables::hjnState().BatchMode = 1;
    }
    // Puts the three values back on every way out of the block, early returns and exceptions
    // included. Keys that are to be empty after a run must therefore be cleared after this object
    // is gone.
    ~TableBatch() {
        tables::hjnState().BatchMode = mode_;
        tables::hjnState().CurrentHjnKey = hjn_;
        tables::you4State().CurrentYou4Key = you_;
    }
    TableBatch(const TableBatch&) = delete;
    TableBatch& operator=(const TableBatch&) = delete;

private:
    int mode_;
    tables::HjnKey hjn_;
    tables::You4Key you_;
};

// The user's editor of that name, never the hidden one of a run.
template <class Editor>
Editor* userEditor(const char* name, const forms::Form* hidden) {
    // A form is accepted only when its name and its class both fit and it is not the one passed as
    // hidden. nullptr means that the user has no such editor open.
    for (forms::Form* f : forms::loadedForms())
        if (f != hidden && f->name() == name)
            if (auto* e = dynamic_cast<Editor*>(f)) return e;
    return nullptr;
}

void saveSetting(const std::string& section, const std::string& key, const std::string& value) {
    KELMAR::WriteKelmarIni(section, key, value);
}

}  // namespace

namespace {

// The first record: the tag and the count; published-price files written before "H25" start with
// the count alone (their tag is then taken as "H20").
void readFirstRecord(int kind, T_sisan::TextRecordReader& in, std::string& tag, double& count, const std::string& file) {
    const std::string name = mdlFileOperaiotn::GetFileNamePart(file);
    // The first field is either the tag or, in untagged files, already the count. In the second
    // case no further field may be read here, since it would be the first item of record 1.
    const T_sisan::TextField first = in.field();
    // A quoted field is text and cannot be a count. It gives 0, which loadTransactions reports as
    // no data.
    auto countOf = [&](const T_sisan::TextField& f) { return f.quoted ? 0 : T_sisan::RecordCount(f.text, name); };
    if (kind == kDirectKind) {
        const std::string& t = first.text;
        // Everything from "H25" upwards in text order is a tag, "SO2023" included. The older tags
        // sort below it and have to be named one by one. Any other first field means the untagged
        // layout, which is read as "H10".
        const bool tagged = first.quoted && (t >= "H25" || t == "H23" || t == "H22CO" || t == "H23KO" || t == "H22" || t == "H11");
        if (!tagged) {
            tag = "H10";
            count = countOf(first);
            return;
        }
    }
    if (kind == kDevelopmentKind && !(first.quoted && first.text >= "H25")) {
        tag = "H10";
        count = countOf(first);
        return;
    }
    if (kind == kRentalKind && !(first.quoted && first.text >= "H20")) {
        tag = "H19";
        count = countOf(first);
        return;
    }
    if (kind >= 11 && kind <= 14 && !(first.quoted && first.text >= "H25")) {
        tag = "H20";
        count = countOf(first);
        return;
    }
    // The transaction kinds arrive here, as do tagged files of the other kinds: the count is the
    // second field.
    tag = first.text;
    count = T_sisan::RecordCount(in.field().text, name);
}

// Returns a reference into the shared case state, so assigning an empty key through it clears the
// current case of that kind. Kinds not named in the switch get the rental key.
cases::CaseKey& currentKey(int kind) {
    auto& s = cases::caseState();
    switch (kind) {
    case 1: return s.CurrentCaseT01;
    case 2: return s.CurrentCaseT02;
    case 3: return s.CurrentCaseT03;
    case 11: return s.CurrentCaseK01;
    case 12: return s.CurrentCaseK02;
    case 13: return s.CurrentCaseK03;
    case 14: return s.CurrentCaseK04;
    case kDevelopmentKind: return s.CurrentCaseZ01;
    case kDirectKind: return s.CurrentCaseS01;
    default: return s.CurrentCaseS05;
    }
}

}  // namespace

// True for each key in the table. That does not mean that every mode works: Disp still refuses
// mode 1 for a kind without an archive word.
bool kindBuilt(const std::string& kindKey) { return kindInfo(kindKey) != nullptr; }

// ---------------------------------------------------------------------------------------------
// SO_TXT_COPY

SO_TXT_COPY::SO_TXT_COPY() : Form("SO_TXT_COPY", "ファイル複写") {
    setDialog(true);
    setSize(7800, 5400);
    Label1.add(1).setCaption(" ファイル複写(Tovalen形式)");
    imText1.add(0);
    Command1.add(0).setCaption("参照(&R)...");
    cmdExp.setCaption("...");
    cmdExp.setToolTip("フォルダ／ドライブの内容を表示します");
    Check1.add(0).setCaption("位置図もバックアップする");
    Check1.add(1).setCaption("配分法もバックアップする");
    Frame1.setCaption("ファイル形式");
    // The radio buttons get the frame as parent, so hiding Frame1 in Disp takes the whole choice
    // off the screen.
    for (int i = 0; i < 3; ++i) SSOption1.add(i).setParent(&Frame1);
    SSOption1[0].setCaption("H20");
    SSOption1[1].setCaption("H19");
    SSOption1[2].setCaption("SO2023");
    Label4.add(4).setCaption("用紙設定：");
    lblYoshi.add(4);
    Check2.add(0).setCaption("分割する");
    ImNumber1.add(2);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&Check2[0], &ImNumber1[2]}) {
        c->setVisible(false);
        c->setEnabled(false);
    }
    CSCmdBtn1.add(0).setCaption("開始(&G)");
    CSCmdBtn1.add(1).setCaption("キャンセル");
    CSCmdBtn1[1].setCancel(true);

    row({&Label1[1], forms::stretch()});
    row({forms::caption("複写先：", 900), forms::grow(imText1[0]), &Command1[0], &cmdExp});
    row({&Check1[0], &Check1[1], forms::stretch()});
    row({&SSOption1[0], &SSOption1[1], &SSOption1[2]}, &Frame1);
    row({&Frame1});
    row({forms::caption("ファイル名：", 900), &lblTxtName, forms::stretch()});
    row({&Label4[4], &lblYoshi[4], forms::stretch()});
    row({&Text1, forms::stretch()});
    row({&CSMeter1});
    row({forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1]});

    Command1.onClick([this](int) {
        // Browsing starts in the folder already entered if it exists, otherwise with the plain
        // chooser. An empty answer leaves the entered path as it was.
        const std::string cur = imText1[0].text();
        std::string chosen = !cur.empty() && QvGlobal::FolderExists(cur) ? QvGlobal::BrowseFolderFrom(this, "", cur, 1)
                                                                        : QvGlobal::ChooseFolder(this);
        if (!chosen.empty()) imText1[0].setText(chosen);
    });
    cmdExp.onClick = [this] { mdlFileOperaiotn::ExploreFolder(this, imText1[0].text()); };
    CSCmdBtn1.onClick([this](int i) {
        if (i == 0) COPY_START();
        else closeDialog();
    });
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        // Stays set as long as the dialog is loaded, not just while a copy runs; onUnload puts it
        // back.
        core::session().BatchRunning = 1;
    };
    onUnload = [this] {
        core::session().BatchRunning = 0;
        // However the dialog closes (its button, the close box, the program ending), the work
        // folders go: the records and the drawings' pieces packed into the archive stay nowhere.
        KELMAR::CleanWorkFiles("", true);
    };
}

SO_TXT_COPY::~SO_TXT_COPY() = default;

// The caller's list is looked up by name on each call. A caller that is no longer loaded, or that
// has no grid of that name, gives nullptr, which the writing steps treat like a list without
// ticks.
forms::Grid* SO_TXT_COPY::sourceGrid() const {
    forms::Form* caller = loadedForm(callerName_);
    return caller ? dynamic_cast<forms::Grid*>(caller->find("vaSpread1")) : nullptr;
}

// Fixes the caller, mode, flag and kind for the run, fills the fields from the saved settings and
// then shows the dialog. For a kind that cannot be copied it shows a message and returns without
// showing the window; the routine that called it then unloads the dialog.
void SO_TXT_COPY::Disp(const std::string& callerName, int largeFactoryFlag, int mode) {
    callerName_ = callerName;
    mode_ = mode;
    largeFactory_ = largeFactoryFlag;
    kindKey_ = currentKindKey();
    const KindInfo* k = kindInfo(kindKey_);
    if (!k || (mode == 1 && zipWordOf(*k, largeFactoryFlag).empty())) {
        forms::MsgBox("この事例の種類の複写はまだできません。", forms::vbExclamation);
        return;
    }
    kindLabel_ = k->label;
    Check1[1].setVisible(k->transaction != 0);
    // Only kinds with a kind label have drawings.
    Check1[0].setVisible(!kindLabel_.empty());
    // Both boxes start ticked. The settings read below change them only when something was saved,
    // so a first run includes drawings and allocation sheets.
    Check1[0].setValue(1);
    Check1[1].setValue(1);

    // The two modes keep separate settings: mode 1 under "1", mode 0 under the empty key.
    // closeDialog uses the same keys.
    const std::string key = mode == 1 ? "1" : "";
    std::string dest = mode == 1 ? KELMAR::ReadKelmarIni("1", "imText1(0)") : KELMAR::ReadKelmarIni("Path", "BackupRestore");
    // Only mode 0 falls back on the last drive used. In mode 1 an unset destination stays empty,
    // and PackZipBackup asks for one.
    if (mode == 0 && dest.empty()) dest = KELMAR::LoadLastDrive();
    if (mode == 0 && !dest.empty()) dest = QvGlobal::AddPathSeparator(dest);
    imText1[0].setText(dest);
    const std::string alloc = KELMAR::ReadKelmarIni("配分法もバックアップする", key);
    // Text that does not begin with a whole number counts as 0 and unticks the box.
    if (!alloc.empty()) Check1[1].setValue(text::leadingWholeNumber<int>(alloc).value_or(0) != 0 ? 1 : 0);
    const std::string maps = KELMAR::ReadKelmarIni("位置図もバックアップする", key);
    if (!maps.empty()) Check1[0].setValue(text::leadingWholeNumber<int>(maps).value_or(0) != 0 ? 1 : 0);

    Label1[1].setCaption(mode == 1 ? " MerovinZip複写(Tovalen形式複写＋画像＋PDF)" : " ファイル複写(Tovalen形式)");
    lblYoshi[4].setCaption(archivePaperText(kindKey_));
    Label4[4].setVisible(mode == 1);
    lblYoshi[4].setVisible(mode == 1);
    // The old general direct-method kind may still write the two older first records.
    SSOption1[0].setVisible(k->oldIncome == 1);
    SSOption1[1].setVisible(k->oldIncome == 1);
    // Chosen anew each time the dialog is shown. writeOldIncome writes the tag only while this
    // choice is on.
    SSOption1[2].setValue(true);
    // Hidden for old income kinds 2 to 4, whose text starts with the count alone, so there is no
    // format to choose.
    Frame1.setVisible(k->oldIncome < 2);
    lblTxtName.setCaption((mode == 1 ? zipWordOf(*k, largeFactoryFlag) : fileOf(*k, largeFactoryFlag)) + ".zip");
    Show(true);
}

// Empties the run's work folder and fixes the archive's base name. The emptying matters because
// PackZipBackup packs what it finds in that folder, and a file left from before would travel
// along. Mode 1 adds a time to the name. Mode 0 does not, so a new copy replaces the archive of
// the same kind at the same destination.
bool SO_TXT_COPY::PrepareBackupFolders() {
    workFolder_ = KELMAR::RunWorkFolder("ZIP");
    if (!KELMAR::MakeEmptyWorkFolder(workFolder_)) {  // lets go: the run's own work folder
        forms::MsgBox("作業フォルダが作成できないので作業を続行できません。", forms::vbCritical);
        return false;
    }
    const KindInfo* k = kindInfo(kindKey_);
    if (!k) return false;
    if (mode_ == 1) {
        if (zipWordOf(*k, largeFactory_).empty()) return false;
        // stamp, when it is set, supplies the time text in place of the clock.
        archiveBase_ = zipWordOf(*k, largeFactory_) + (stamp ? stamp() : localStamp());
        // Lies inside the work folder, because copyPdf looks for the prints in a "PDF" folder of
        // the unpacked archive.
        pdfFolder_ = QvGlobal::AddPathSeparator(workFolder_) + "PDF";
        if (!KELMAR::MakeEmptyWorkFolder(pdfFolder_)) {  // lets go: the run's own folder of PDF prints
            forms::MsgBox("作業フォルダ(\\PDF)が作成できないので作業を続行できません。", forms::vbCritical);
            return false;
        }
    } else {
        archiveBase_ = fileOf(*k, largeFactory_);
        pdfFolder_.clear();
    }
    return true;
}

// Runs the whole copy after the user agrees: prepare the folders, write the texts, add the
// drawings, pack and deliver. A step that fails reports it and ends the run before any tick is
// removed, so the same selection can be tried again.
void SO_TXT_COPY::COPY_START() {
    const std::string dest = imText1[0].text();
    if (forms::MsgBox("『" + dest + "』に複写しても良いですか？", forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) return;
    // While the run lets events through, キャンセル and the close box wait for its end: closing
    // would empty the work folders under it.
    forms::Form::RunGuard running(*this);
    if (!KELMAR::PrepareWorkFolder("")) return;  // lets go: the program's work folder (TMP)
    // The dialog can run several copies while it is open. Rows noted by an earlier run that was
    // not delivered must be forgotten here, or this run's success would untick them too.
    done_ = 0;
    delivered_ = false;
    drawingsLeftOut_ = false;
    writtenRows_.clear();
    untickWhenDelivered_.clear();
    CSMeter1.setValue(0);
    if (!PrepareBackupFolders()) return;
    const KindInfo* k = kindInfo(kindKey_);
    if (!k) return;
    // The old income kinds must be tested first: recordKind gives 0 for them, and that would send
    // them to writeTables.
    const bool written = k->oldIncome ? writeOldIncome(k->oldIncome)
                         : recordKind(*k) ? writeTransactions(recordKind(*k))
                                          : writeTables(k->table);
    if (!written) {
        Text1.setCaption("");
        return;
    }
    drawingSeconds_ = 0;
    if (Check1[0].value() == 1) {
        const auto start = std::chrono::steady_clock::now();
        WriteDrawingBackup();
        drawingSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    PackZipBackup(workFolder_, dest);
    Text1.setCaption("");
    // PackZipBackup sets this once the archive is in place. Without it, the ticks stay and no
    // count is reported; the reason has been shown already.
    if (!delivered_) return;
    // The ticks go for what reached the destination, and only once it stands there whole.
    for (const auto& [grid, row] : untickWhenDelivered_)
        if (row >= 1 && row <= grid->MaxRows()) grid->SetText(1, row, "0");
    untickWhenDelivered_.clear();
    char count[16];
    std::snprintf(count, sizeof count, "%d", done_);
    // A backup without the drawings asked for says so.
    const std::string note = drawingsLeftOut_ ? kCrLf + "（図面は複写していません。）" : std::string();
    if (forms::MsgBox(std::string(count) + "件のデータを複写しました。" + note + kCrLf + kCrLf + "フォルダを開きますか？",
                      forms::vbOKCancel | forms::vbInformation) == forms::vbOK)
        mdlFileOperaiotn::ExploreFolder(this, dest);
}

// Loads each ticked case into the shared card state and appends its record to a text in memory.
// The work folder then holds the kind's text, the _DENTAKU companion when sheets travel, and in
// mode 1 a PDF for each case. On false the user has been told why and the run must not go on to
// packing.
bool SO_TXT_COPY::writeTransactions(int kind) {
    forms::Grid* g = sourceGrid();
    std::vector<int> rows;
    // A rental row without a key is no case.
    if (g)
        for (int r = 1; r <= g->MaxRows(); ++r)
            if (ticked(*g, r) && (kind < kRentalKind || !g->GetText(2, r).empty() || numberText(g->GetText(3, r)) != 0))
                rows.push_back(r);
    // A caller that is no longer loaded ends here too, since it yields no rows.
    if (rows.empty()) {
        forms::MsgBox("印欄にチェックの入れてください", forms::vbExclamation);
        return false;
    }
    writtenRows_ = rows;
    CSMeter1.setRange(0, static_cast<double>(rows.size()));
    const KindInfo& k = *kindInfo(kindKey_);
    const bool published = kind >= 11 && kind <= 14;
    // The general kind's allocation sheets travel when asked; the other transaction kinds' always.
    const bool withSheets = kind <= 3 && (kind != 1 || Check1[1].value() == 1);
    const std::string dbPath = QvGlobal::AddPathSeparator(fileFolder()) + databaseOf(k);

    // The records are made in memory and the files written once every case is in, so a file's
    // count is always the number of records it holds.
    T_sisan::TextRecordWriter records;
    std::string sheets;
    core::ClsTextFile sheetFile;
    const std::string sheetPath = QvGlobal::AddPathSeparator(workFolder_) + fileOf(k, largeFactory_) + "_DENTAKU.TXT";
    // lets go: the allocation sheets' text in the run's own work folder
    if (withSheets && !sheetFile.WriteOpenText(sheetPath, true, true)) {
        forms::MsgBox(sheetFile.LastError(), forms::vbCritical);
        return false;
    }
    if (withSheets) {
        // The tag and the count come first, the two items that openAllocationCompanion reads past
        // on the way back.
        sheetFile.FileWriteNonObj(core::RecordValue::text(kTag), false);
        sheetFile.FileWriteNonObj(core::RecordValue::number(static_cast<double>(rows.size())), true);
    }
    {
        cases::CardRun run;
        // Archive mode prints every case to its own PDF with the print dialog, loaded unseen.
        std::unique_ptr<print::SOU_JireiPrn> printer;
        std::unique_ptr<cases::ui::Qv_SO_S05_P01> rentalPrinter;
        if (mode_ == 1 && kind == kRentalKind) {
            // Created and loaded once before the row loop and then used for every case of the run.
            rentalPrinter = std::make_unique<cases::ui::Qv_SO_S05_P01>();
            rentalPrinter->Load();
        }
        // Unloads the print dialog on each way out of the block, the return from a cancelled run
        // included. It is declared after the pointer it refers to, so it is destroyed first, while
        // the dialog still exists. The two guards below work the same way and depend on the same
        // order.
        struct UnloadRental {
            std::unique_ptr<cases::ui::Qv_SO_S05_P01>& p;
            ~UnloadRental() {
                if (p && p->isLoaded()) p->Unload();
            }
        } unloadRental{rentalPrinter};
        std::unique_ptr<Qv_SO_Z01_P01> developmentPrinter;
        if (mode_ == 1 && kind == kDevelopmentKind) {
            developmentPrinter = std::make_unique<Qv_SO_Z01_P01>();
            developmentPrinter->Load();
        }
        struct UnloadDevelopment {
            std::unique_ptr<Qv_SO_Z01_P01>& p;
            ~UnloadDevelopment() {
                if (p && p->isLoaded()) p->Unload();
            }
        } unloadDevelopment{developmentPrinter};
        // Transactions, rental and development cases are the kinds with a printer. Published and
        // direct-method cases need none, because they have no archive word and Disp refuses mode 1
        // for them.
        if (mode_ == 1 && kind <= 3) {
            printer = std::make_unique<print::SOU_JireiPrn>();
            printer->Load();
            printer->Disp(cases::transactionCard(kind).cardForm(), k.label, dbPath, false, "", 0, "", false);
        }
        struct Unload {
            std::unique_ptr<print::SOU_JireiPrn>& p;
            ~Unload() {
                if (p && p->isLoaded()) p->Unload();
            }
        } unloadPrinter{printer};
        const int total = static_cast<int>(rows.size());
        for (int r : rows) {
            // Counted before the work, so the progress text starts at 1 and names the case in
            // hand.
            ++done_;
            const std::string name = g->GetText(2, r);
            const double number = numberText(g->GetText(3, r));
            Text1.setCaption(PRINT_V7::FormatPattern(done_, "####") + "／" + PRINT_V7::FormatPattern(total, "####") +
                             "件 ただ今、「" + name + "－" + PRINT_V7::FormatPattern(number, "######") + "」複写中・・・");
            for (;;) {
                try {
                    // Kinds 1 to 3 and 11 to 14 are passed the key and the database. The other
                    // loaders are passed neither, so their branches set the current key and
                    // CurrentMdbPath first. In each branch the writer takes no key, since it
                    // writes what the load just before it left in the shared state.
                    switch (kind) {
                    case 1: Sou_jirei::LoadT01(name, number, dbPath, false); Sou_jirei::WriteT01Record(records, kTag); break;
                    case 2: Sou_jirei::LoadT02(name, number, dbPath, false); Sou_jirei::WriteT02Record(records, kTag); break;
                    case 3: Sou_jirei::LoadT03(name, number, dbPath, false); Sou_jirei::WriteT03Record(records, kTag); break;
                    case 11: Sou_jirei::LoadK01(name, number, dbPath, false); Sou_jirei::WriteK01Record(records); break;
                    case 12: Sou_jirei::LoadK02(name, number, dbPath, false); Sou_jirei::WriteK02Record(records); break;
                    case 13: Sou_jirei::LoadK03(name, number, dbPath, false); Sou_jirei::WriteK03Record(records); break;
                    case 14: Sou_jirei::LoadK04(name, number, dbPath, false); Sou_jirei::WriteK04Record(records); break;
                    case kDirectKind: {
                        cases::caseState().CurrentCaseS01 = {name, number};
                        core::openFile().CurrentMdbPath = dbPath;
                        int notice = 1;
                        Sou_jirei::LoadS01(0, largeFactory_ ? 1 : 0, notice);
                        Sou_jirei::WriteDirectIncomeRecord(records, kTag);
                        break;
                    }
                    case kDevelopmentKind: {
                        cases::caseState().CurrentCaseZ01 = {name, number};
                        core::openFile().CurrentMdbPath = dbPath;
                        int addressFlag = 0;
                        Sou_jirei::LoadZ01(0, largeFactory_ ? 1 : 0, addressFlag);
                        Sou_jirei::WriteDevelopmentRecord(records, kTag);
                        break;
                    }
                    default:
                        cases::caseState().CurrentCaseS05 = {name, number};
                        core::openFile().CurrentMdbPath = dbPath;
                        Sou_jirei::LoadS05(0);
                        Sou_jirei::WriteS05Record(records, kTag);
                        break;
                    }
                    if (withSheets) {
                        // On the way back one sheet is read for each case record, so both files
                        // have to keep the same order of cases.
                        Qv_SO_T01_SAR* sheet = allocationSheetOf(kind);
                        if (!sheet || !sheet->SaveStoredRecord(sheetFile))
                            throw std::runtime_error("配分法シートを書き込めません。" + sheetFile.LastError());
                    }
                    if (developmentPrinter)
                        developmentPrinter->CreatePDF(QvGlobal::AddPathSeparator(pdfFolder_) + pdfName(name, number));
                    if (rentalPrinter) rentalPrinter->CreatePDF(QvGlobal::AddPathSeparator(pdfFolder_) + pdfName(name, number));
                    if (printer)
                        printer->CreatePDF(QvGlobal::AddPathSeparator(pdfFolder_) + pdfName(name, number), name, number,
                                           g->GetText(6, r));
                    break;
                } catch (const std::exception& e) {
                    // Giving up delivers nothing: a backup missing cases must not look whole. A
                    // store that has shown why already (CancelledError) is not asked about again.
                    const bool shown = dynamic_cast<const forms::CancelledError*>(&e) != nullptr;
                    // Evaluated from the left: after an error the user has already seen, no second
                    // question appears.
                    if (shown || !askRetry(e.what())) {
                        // The companion is closed before it is removed. The removal reports
                        // through ec, so a failure there cannot throw out of this handler.
                        sheetFile.CloseText();
                        std::error_code ec;
                        // lets go: the allocation sheet's copy this run has just written in its own work folder
                        std::filesystem::remove(sheetPath, ec);
                        forms::MsgBox("複写を中止しました。ファイルは作成していません。", forms::vbExclamation);
                        return false;
                    }
                }
            }
            // The published-price rows written are unticked in the list, once the archive is delivered.
            if (published) untickWhenDelivered_.emplace_back(g, r);
            // Moves only after a case has gone through completely, so the bar never runs ahead of
            // the records.
            CSMeter1.setValue(done_);
            forms::DoEvents();
        }
    }
    // The first record is made last and set in front of the others when the file is written. The
    // text goes out in CP932, the encoding in which the restore reads it.
    T_sisan::TextRecordWriter header;
    header.text(kTag);
    header.number(static_cast<double>(rows.size()));
    header.endRecord();
    std::string why;
    const std::string textPath = QvGlobal::AddPathSeparator(workFolder_) + fileOf(k, largeFactory_) + ".TXT";
    // lets go: the run's text in its own work folder
    bool ok = shell::writeFileSafely(textPath, text::toCp932(header.utf8() + records.utf8()), &why, shell::FileAccess::OwnerOnly);
    // The close is checked like a write, and its error takes the place of an earlier one in the
    // message.
    if (withSheets && !sheetFile.CloseText()) {
        ok = false;
        why = sheetFile.LastError();
    }
    if (!ok) {
        forms::MsgBox("バックアップファイルを書き込めません。" + kCrLf + why, forms::vbCritical);
        return false;
    }
    return true;
}

// The run for old income kinds 1 to 4: one text without allocation sheets or PDFs. The loaders are
// passed just the key, no database path, and the writers take the record from what was loaded.
bool SO_TXT_COPY::writeOldIncome(int kind) {
    forms::Grid* g = sourceGrid();
    std::vector<int> rows;
    if (g)
        for (int r = 1; r <= g->MaxRows(); ++r)
            if (ticked(*g, r)) rows.push_back(r);
    if (rows.empty()) {
        forms::MsgBox("印欄にチェックの入れてください", forms::vbExclamation);
        return false;
    }
    writtenRows_ = rows;
    CSMeter1.setRange(0, static_cast<double>(rows.size()));
    T_sisan::TextRecordWriter records;
    const int total = static_cast<int>(rows.size());
    for (int r : rows) {
        ++done_;
        const std::string name = g->GetText(2, r);
        const double number = numberText(g->GetText(3, r));
        Text1.setCaption(PRINT_V7::FormatPattern(done_, "####") + "／" + PRINT_V7::FormatPattern(total, "####") + "件 ただ今、「" +
                         name + "－" + PRINT_V7::FormatPattern(number, "######") + "」複写中・・・");
        switch (kind) {
        case 1: Sou_jirei::LoadOldS01(name, number); Sou_jirei::WriteOldS01Record(records); break;
        case 2: Sou_jirei::LoadOldS02(name, number); Sou_jirei::WriteOldS02Record(records); break;
        case 3: Sou_jirei::LoadOldS03(name, number); Sou_jirei::WriteOldS03Record(records); break;
        default: Sou_jirei::LoadOldS04(name, number); Sou_jirei::WriteOldS04Record(records); break;
        }
        // Rows of kinds 2 and 4 are not noted here, so they keep their ticks after a successful
        // delivery.
        if (kind == 1 || kind == 3) untickWhenDelivered_.emplace_back(g, r);
        CSMeter1.setValue(done_);
        forms::DoEvents();
    }
    // The first record: "SO2023" and the count for the general direct-method kind in its current
    // format, the count alone otherwise.
    T_sisan::TextRecordWriter header;
    if (kind == 1 && SSOption1[2].value()) header.text(kTag);
    header.number(static_cast<double>(rows.size()));
    header.endRecord();
    std::string why;
    const KindInfo& k = *kindInfo(kindKey_);
    // lets go: the run's text in its own work folder
    if (!shell::writeFileSafely(QvGlobal::AddPathSeparator(workFolder_) + k.file + ".TXT",
                                text::toCp932(header.utf8() + records.utf8()), &why, shell::FileAccess::OwnerOnly)) {
        forms::MsgBox("バックアップファイルを書き込めません。" + kCrLf + why, forms::vbCritical);
        return false;
    }
    return true;
}

// Takes its rows from the table list window, SO_HJN_0 or SO_YOU_0, whichever window opened the
// dialog. Without that window loaded, the run ends like one without ticks.
bool SO_TXT_COPY::writeTables(int table) {
    forms::Form* list = loadedForm(table == 1 ? "SO_HJN_0" : "SO_YOU_0");
    forms::Grid* g = list ? dynamic_cast<forms::Grid*>(list->find("vaSpread1")) : nullptr;
    std::vector<int> rows;
    if (g)
        for (int r = 1; r <= g->MaxRows(); ++r)
            if (ticked(*g, r)) rows.push_back(r);
    if (rows.empty()) {
        forms::MsgBox("印欄にチェックの入れてください", forms::vbExclamation);
        return false;
    }
    const KindInfo& k = *kindInfo(kindKey_);
    CSMeter1.setRange(0, static_cast<double>(rows.size()));
    T_sisan::TextRecordWriter records;
    {
        // Declared before the two hidden editors and therefore destroyed after them, so the user's
        // keys come back once the editors are gone.
        TableBatch batch;
        // Hidden editors of the run's own, never loaded: the user's editor keeps what it shows.
        SO_HJN_1 hjn;
        SO_YOU_4 you;
        const int total = static_cast<int>(rows.size());
        for (int r : rows) {
            ++done_;
            std::string shown = g->GetText(2, r) + " " + g->GetText(3, r);
            if (table == 1) shown += " " + g->GetText(4, r) + " " + g->GetText(5, r);
            Text1.setCaption(PRINT_V7::FormatPattern(done_, "####") + "／" + PRINT_V7::FormatPattern(total, "####") +
                             "件 ただ今、「" + shown + "」複写中・・・");
            for (;;) {
                try {
                    if (table == 1) {
                        // The list row carries the complete key: four texts in columns 2 to 5 and
                        // two numbers in columns 6 and 7. Tables that differ only in a number need
                        // those two columns to be told apart.
                        tables::HjnKey key;
                        key.zone = g->GetText(2, r);
                        key.setName = g->GetText(3, r);
                        key.condition = g->GetText(4, r);
                        key.item = g->GetText(5, r);
                        key.zoneNumber = numberText(g->GetText(6, r));
                        key.conditionNumber = numberText(g->GetText(7, r));
                        tables::hjnState().CurrentHjnKey = key;
                        core::openFile().CurrentMdbPath = T_sisan::HjnPath();
                        // One hidden editor serves all rows, so it is emptied before each load;
                        // otherwise cells of the previous table could be left in it.
                        T_sisan::ClearHjnEditor(false, &hjn);
                        T_sisan::LoadHjn(&hjn);
                        T_sisan::WriteHjnText(records, &hjn);
                    } else {
                        tables::you4State().CurrentYou4Key = {g->GetText(2, r), g->GetText(3, r), 0};
                        core::openFile().CurrentMdbPath = T_sisan::You4Path();
                        T_sisan::LoadYou4(&you);
                        T_sisan::WriteYou4Text(records, &you);
                    }
                    break;
                } catch (const std::exception& e) {
                    const bool shown = dynamic_cast<const forms::CancelledError*>(&e) != nullptr;
                    // There is no half-written file to remove here, because the text is written
                    // only after the loop has ended.
                    if (shown || !askRetry(e.what())) {
                        forms::MsgBox("複写を中止しました。ファイルは作成していません。", forms::vbExclamation);
                        return false;
                    }
                }
            }
            untickWhenDelivered_.emplace_back(g, r);
            CSMeter1.setValue(done_);
            forms::DoEvents();
        }
    }
    T_sisan::TextRecordWriter header;
    // Uses the row's own tag instead of kTag, since the factor formats are written as "SO2025".
    // tableListRows decides by that tag whether a group has eight texts or seven, so the tag and
    // the record layout must change together.
    header.text(k.tag);
    header.number(static_cast<double>(rows.size()));
    header.endRecord();
    std::string why;
    // lets go: the run's text in its own work folder
    if (!shell::writeFileSafely(QvGlobal::AddPathSeparator(workFolder_) + k.file + ".TXT",
                                text::toCp932(header.utf8() + records.utf8()), &why, shell::FileAccess::OwnerOnly)) {
        forms::MsgBox("バックアップファイルを書き込めません。" + kCrLf + why, forms::vbCritical);
        return false;
    }
    return true;
}

// Packs the work folder into an archive inside that folder and then copies the archive to the
// destination. Each early return has shown its reason and leaves delivered_ false. An empty
// destination is refused here, after the texts were written, so it costs the whole run.
void SO_TXT_COPY::PackZipBackup(const std::string& workFolder, const std::string& destinationFolder) {
    if (destinationFolder.empty()) {
        forms::MsgBox("『参照』ﾎﾞﾀﾝを押してﾊﾞｯｸｱｯﾌﾟ先を指定してください。", forms::vbExclamation);
        return;
    }
    const std::string work = QvGlobal::AddPathSeparator(workFolder);
    const std::string dest = QvGlobal::AddPathSeparator(destinationFolder);
    auto missing = [&](const std::string& path) {
        forms::MsgBox("ﾊﾞｯｸｱｯﾌﾟ対象ﾌｧｲﾙが存在しません。" + kCrLf + "画面を閉じてﾊﾞｯｸｱｯﾌﾟする行を選択しなおしてください。" +
                          kCrLf + "【Path】： " + path,
                      forms::vbExclamation);
    };
    if (!QvGlobal::FolderExists(workFolder)) {
        missing(work);
        return;
    }
    const std::string zip = work + archiveBase_ + ".zip";
    // The archive is created in the folder it packs. An archive of the same name has to go first,
    // or it would be listed as content of the new one. The new one is not in its own list, because
    // filesOf is evaluated before createZip starts.
    mdlFileOperaiotn::DeleteFileIfExists(zip);  // lets go: the archive of an earlier run in the program's work folder
    Text1.setCaption("ただ今、ファイルを圧縮中・・・");
    // Each retry lists the folder again and builds the archive anew. The password given here is
    // the one unpack uses to open it.
    for (;;) {
        try {
            // lets go: the archive packed in the program's work folder
            archives::createZip(zip, archives::filesOf(workFolder, "*.*"), dao::databasePassword());
            break;
        } catch (const std::exception& e) {
            if (!askRetry(std::string("圧縮できません。") + e.what())) {
                Text1.setCaption("");
                forms::MsgBox(kNothingDelivered, forms::vbExclamation);
                return;
            }
        }
    }
    Text1.setCaption("");
    if (!QvGlobal::FileExists(zip)) {
        missing(zip);
        return;
    }
    CSMeter1.setRange(0, 1);
    CSMeter1.setValue(0);
    Text1.setCaption("1枚中 1 枚目を " + dest + " にｺﾋﾟｰしています．．．");
    // What a copy here that a kill cut short left beside its target goes first.
    if (QvGlobal::FolderExists(destinationFolder)) shell::removeStaleTemporaries(destinationFolder);
    // Kept outside the loop, so the closing message can also name work folders left by earlier
    // tries.
    std::vector<std::string> left;
    for (;;) {
        std::string why;
        // The old archive of the same name is replaced only once the new one is whole and read back.
        if (detail::deliverCopy(zip, destinationFolder, archiveBase_ + ".zip", why, left)) break;
        if (!askRetry("複写先に書き込めません。" + kCrLf + why)) {
            Text1.setCaption("");
            forms::MsgBox(detail::notDelivered(left), forms::vbExclamation);
            return;
        }
    }
    CSMeter1.setValue(1);
    Text1.setCaption("");
    // Reached only through the successful delivery above; COPY_START removes the ticks on the
    // strength of it.
    delivered_ = true;
}

// Saves the destination and both boxes for the mode in use and then unloads. The names must match
// those read in Disp, and the restore dialog reads the two box settings as well.
void SO_TXT_COPY::closeDialog() {
    const std::string key = mode_ == 1 ? "1" : "";
    if (mode_ == 1) saveSetting("1", "imText1(0)", imText1[0].text());
    else saveSetting("Path", "BackupRestore", imText1[0].text());
    saveSetting("位置図もバックアップする", key, Check1[0].value() == 1 ? "1" : "0");
    saveSetting("配分法もバックアップする", key, Check1[1].value() == 1 ? "1" : "0");
    Unload();
}

// ---------------------------------------------------------------------------------------------
// SO_TXT_REST_Zip

SO_TXT_REST_Zip::SO_TXT_REST_Zip(bool folderMode)
    : Form(folderMode ? "SO_TXT_REST" : "SO_TXT_REST_Zip", "ファイル復元"), folderMode_(folderMode) {
    // One class serves two windows. With folderMode it reads texts straight from a folder; without
    // it, it unpacks an archive into the work folder first.
    setDialog(true);
    setSize(11000, 7800);
    ImText1.add(0);
    Command1.add(0).setCaption("参照(&R)...");
    cmdExp.add(0).setCaption("...");
    cmdExp[0].setToolTip("フォルダ／ドライブの内容を表示します");
    Check1.add(0).setCaption("位置図も復元する");
    Check1.add(1).setCaption("配分法も復元する");
    CSCmdBtn1.add(0).setCaption("全印 On");
    CSCmdBtn1.add(1).setCaption("全印 Oｆｆ");
    CSCmdBtn1.add(2).setCaption("一覧");
    CSCmdBtn1.add(3).setCaption(folderMode ? "復元開始" : "開始(&G)");
    CSCmdBtn1.add(4).setCaption("キャンセル");
    CSCmdBtn1[4].setCancel(true);
    for (int i : {0, 5, 6, 9}) vaSpread1.add(i).setVisible(false);
    Label1.add(2).setCaption("ファイル復元");
    Label1.add(3).setCaption("ファイル名：");
    Label1.add(4);
    Label20.setCaption(folderMode ? "※変更する場合は『参照』でフォルダを選択してください。"
                                  : "※変更する場合は『参照』でZIPファイルを選択してください。");

    row({&Label1[2], forms::stretch()});
    row({forms::caption("復元元：", 900), forms::grow(ImText1[0]), &Command1[0], &cmdExp[0]});
    row({&Label20, forms::stretch()});
    row({&Label1[3], &lblTxtName, forms::stretch()});
    row({&Label1[4], forms::stretch()});
    row({&Check1[0], &Check1[1], forms::stretch()});
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[2], forms::stretch()});
    {
        std::vector<forms::LayoutItem> grids;
        for (int i : {0, 5, 6, 9}) {
            forms::LayoutItem g;
            g.control = &vaSpread1[i];
            grids.push_back(g);
        }
        row(grids, nullptr, true);
    }
    row({&Text1, forms::stretch()});
    row({&CSMeter1});
    row({forms::stretch(), &CSCmdBtn1[3], &CSCmdBtn1[4]});

    Command1.onClick([this](int) { pickSource(); });
    cmdExp.onClick([this](int) {
        const std::string path = ImText1[0].text();
        // In archive mode the box holds a file, so the folder around it is opened.
        mdlFileOperaiotn::ExploreFolder(this, folderMode_ ? path : mdlFileOperaiotn::GetFolderPart(path));
    });
    CSCmdBtn1.onClick([this](int i) {
        forms::Grid& g = grid();
        switch (i) {
        case 0:
        case 1:
            for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, i == 0 ? "1" : "0");
            break;
        case 2: Disp_Data(); break;
        case 3:
            // Set back before each run, so that no choice from an earlier restore carries over
            // into this one.
            core::session().OverwriteChoice = 0;
            REST_START();
            break;
        default: closeDialog(); break;
        }
    });
    // The archive restore ticks a range with Shift: after the click has toggled the row, a plain
    // click sets the anchor, a Shift-click ticks every row from the anchor down to this one.
    for (int i : {0, 5, 6, 9})
        vaSpread1[i].onButtonClicked = [this](int col, int row, bool) {
            // Only clicks in the tick column of a data row count. Folder mode has no ticking of
            // ranges.
            if (folderMode_ || col != 1 || row < 1) return;
            if (!forms::ShiftPressed()) {
                anchorRow_ = row;
                return;
            }
            // Without an earlier plain click there is no anchor, and a Shift-click changes no
            // other row.
            if (anchorRow_ < 1) return;
            // Anchor 3 and a Shift-click on row 6 tick rows 3 to 6. A click above the anchor
            // leaves the loop without a turn, and the anchor stays where it was.
            for (int r = anchorRow_; r <= row; ++r) grid().SetText(1, r, "1");
        };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        // The kind is settled while the form loads. Disp uses kindKey_ without setting it, so Load
        // has to come before Disp.
        kindKey_ = currentKindKey();
        const KindInfo* k = kindInfo(kindKey_);
        kindLabel_ = k ? k->label : "";
        // One of the four grids is used for each kind: 6 for comparison tables, 9 for factor
        // formats, 5 for development cases and 0 for the rest, an unknown kind included.
        gridIndex_ = k && k->table == 1 ? 6 : k && k->table == 2 ? 9 : k && k->development ? 5 : 0;
        // Drawings come back for the kinds that carry them.
        const bool drawings = k && !kindLabel_.empty() && !k->oldIncome;
        Check1[0].setVisible(drawings);
        // A hidden box is also set to 0, because parts of REST_START look at the value without
        // asking whether the box is visible.
        Check1[0].setValue(drawings ? 1 : 0);
        Check1[1].setVisible(k && k->transaction);
        Check1[1].setValue(k && k->transaction ? 1 : 0);
        core::session().BatchRunning = 1;
        grid().setVisible(false);
    };
    onUnload = [this] {
        core::session().BatchRunning = 0;
        KELMAR::CleanWorkFiles("", true);  // however the dialog closes: no unpacked archive stays
    };
}

SO_TXT_REST_Zip::~SO_TXT_REST_Zip() = default;

SO_TXT_REST::SO_TXT_REST() : SO_TXT_REST_Zip(true) {}

std::string SO_TXT_REST_Zip::workFolder() const { return KELMAR::RunWorkFolder("ZIP"); }

// Folder mode reads the texts where the user points. Archive mode reads the unpacked copies, never
// the archive itself.
std::string SO_TXT_REST_Zip::sourceFolder() const { return folderMode_ ? ImText1[0].text() : workFolder(); }

// The file name the dialog asks for: SO_HJN.TXT in folder mode, SO_T01.zip in mode 0,
// MerovinZip_取引一般.zip in mode 1. pickSource and unpack cut off the last four characters to make a
// search pattern, so every result for a known kind must end in a three-letter extension with its
// dot.
std::string SO_TXT_REST_Zip::expectedName() const {
    const KindInfo* k = kindInfo(kindKey_);
    if (!k) return ".zip";
    if (folderMode_) return fileOf(*k, largeFactory_) + ".TXT";
    return (mode_ == 1 ? zipWordOf(*k, largeFactory_) : fileOf(*k, largeFactory_)) + ".zip";
}

void SO_TXT_REST_Zip::pickSource() {
    if (folderMode_) {
        const std::string cur = ImText1[0].text();
        const std::string chosen = !cur.empty() && QvGlobal::FolderExists(cur) ? QvGlobal::BrowseFolderFrom(this, "", cur, 1)
                                                                               : QvGlobal::ChooseFolder(this);
        if (!chosen.empty()) ImText1[0].setText(chosen);
        return;
    }
    const std::string expected = expectedName();
    const std::string base = expected.substr(0, expected.size() - 4);
    // The filter is a caption and a pattern, each closed by a null character, as the Windows open
    // dialog takes them. The nulls are added as single characters, since a null inside a literal
    // would end the text there. The star after the base also finds names with a time in them.
    std::string filter = "Zipﾌｧｲﾙ(*" + base + "*.zip)";
    filter += '\0';
    filter += "*" + base + "*.zip";
    filter += '\0';
    // Starts beside the archive already entered. With an empty box it starts in the folder that
    // closeDialog saved for this sheet and mode.
    std::string start = mdlFileOperaiotn::GetFolderPart(ImText1[0].text());
    if (ImText1[0].text().empty())
        start = KELMAR::ReadKelmarIni("SO_TXT_REST_Zip", std::string(mode_ == 1 ? "1" : "") + "imText1(0)-" +
                                                              core::openFile().CurrentSheetName);
    const std::string picked = mdlFileOperaiotn::ShowOpenDialog(this, filter, start, "Zip圧縮ファイルを指定して下さい。");
    if (picked.empty()) return;
    ImText1[0].setText(picked);
    // A newly chosen archive is listed at once. In folder mode the function has returned before
    // this, and the list waits for its button.
    Disp_Data();
}

// Needs a loaded dialog, as onLoad has found the kind. A kind that cannot be restored is reported
// and the dialog unloads itself, so the caller must ask isLoaded before using it again. Folder
// mode is for the two table kinds and always runs as mode 0.
void SO_TXT_REST_Zip::Disp(int largeFactoryFlag, int mode) {
    mode_ = folderMode_ ? 0 : mode;
    largeFactory_ = largeFactoryFlag;
    const KindInfo* k = kindInfo(kindKey_);
    if (!k || (folderMode_ && !k->table) || (mode_ == 1 && zipWordOf(*k, largeFactory_).empty())) {
        forms::MsgBox("この事例の種類の復元はまだできません。", forms::vbExclamation);
        Unload();
        return;
    }
    const std::string key = mode_ == 1 ? "1" : "";
    if (folderMode_) {
        std::string folder = KELMAR::ReadKelmarIni("Path", "BackupRestore");
        if (folder.empty()) folder = KELMAR::LoadLastDrive();
        ImText1[0].setText(folder.empty() ? folder : QvGlobal::AddPathSeparator(folder));
    }
    // Reads the settings that the copy dialog uses as well, so the two share one choice per mode.
    // A hidden box is passed over; otherwise a saved setting could switch on drawings or sheets
    // for a kind that has none.
    const std::string alloc = KELMAR::ReadKelmarIni("配分法もバックアップする", key);
    if (!alloc.empty() && Check1[1].visible()) Check1[1].setValue(text::leadingWholeNumber<int>(alloc).value_or(0) != 0 ? 1 : 0);
    const std::string maps = KELMAR::ReadKelmarIni("位置図もバックアップする", key);
    if (!maps.empty() && Check1[0].visible()) Check1[0].setValue(text::leadingWholeNumber<int>(maps).value_or(0) != 0 ? 1 : 0);
    Label1[2].setCaption(mode_ == 1 ? " MerovinZip復元(Tovalen形式複写＋画像＋PDF)" : " ファイル復元(Tovalen形式)");
    cmdExp[0].setVisible(mode_ != 1);
    Label1[4].setVisible(!folderMode_ && mode_ != 1);
    Label1[4].setCaption("※" + fileOf(*k, largeFactory_) + ".txtの復元はﾒﾆｭｰﾊﾞｰの［ﾃﾞｰﾀ］-［旧形式ﾌｧｲﾙ復元］にて行ってください。");
    lblTxtName.setCaption(expectedName());
    Show(true);
}

// Finds the archive and unpacks it into the work folder. An empty path box returns false without a
// message, and the list simply stays hidden.
bool SO_TXT_REST_Zip::unpack() {
    if (ImText1[0].text().empty()) return false;
    const std::string expected = expectedName();
    // The pattern has a star on both sides of the base, such as "*SO_T01*.zip", so archives with
    // words or a time around the name are found too.
    const std::string archive = detail::archiveNamedBy(ImText1[0].text(), "*" + expected.substr(0, expected.size() - 4) + "*.zip");
    if (archive.empty()) return false;
    // The archive taken from a folder is the one the restore reads again.
    ImText1[0].setText(archive);
    for (;;) {
        try {
            // lets go: unpacked into the restore's own work folder, emptied before
            archives::extract(archive, workFolder(), dao::databasePassword());
            return true;
        } catch (const std::exception& e) {
            // OK tries the same archive again; Cancel ends the listing.
            if (!askRetry("ファイルを展開できません。" + kCrLf + core::UnpackFailureCause(e))) return false;
        }
    }
}

// Builds the list afresh from the source: it empties the work folder, unpacks, looks for the
// kind's text and hands it to a loader. Only a loader that gets to its end sets listed_. After
// every early return it is false and REST_START refuses to run.
void SO_TXT_REST_Zip::Disp_Data() {
    // A listing that fails leaves no list behind whose source is gone.
    shownBefore_ = listed_ && grid().visible();
    listed_ = false;
    grid().setVisible(false);
    if (!folderMode_) {
        // Emptied before unpacking, so that a text from an archive opened earlier cannot be taken
        // for one of this archive.
        if (!KELMAR::MakeEmptyWorkFolder(workFolder())) {  // lets go: the restore's own work folder
            forms::MsgBox("作業フォルダが作成できないので作業を続行できません。", forms::vbCritical);
            return;
        }
        if (!unpack()) return;
    }
    const KindInfo* k = kindInfo(kindKey_);
    if (!k) return;
    const std::string file = QvGlobal::AddPathSeparator(sourceFolder()) + fileOf(*k, largeFactory_) + ".TXT";
    if (!QvGlobal::FileExists(file)) {
        forms::MsgBox(k->missing, forms::vbExclamation);
        return;
    }
    // REST_START reads this same file again. It must stay in place and unchanged between the
    // listing and the restore, since grid row r stands for record r.
    listedFile_ = file;
    if (recordKind(*k)) loadTransactions(recordKind(*k));
    else loadTables(k->table);
}

// Shows the grid and lays out its columns for the kind. The number of rows must be set beforehand,
// because the loop at the end clears just the rows that exist, setting the ticks to "0" and the
// other cells to empty text.
void SO_TXT_REST_Zip::SPREAD_INIT() {
    forms::Grid& g = grid();
    g.setVisible(true);
    struct Col {
        const char* title;
        int type;
        double width;
    };
    std::vector<Col> cols;
    if (gridIndex_ == 6)
        cols = {{"印", forms::CellTypeCheckBox, 2.88}, {"用途区域", forms::CellTypeStaticText, 9},
                {"比準表名", forms::CellTypeStaticText, 19}, {"条　件", forms::CellTypeStaticText, 12},
                {"項　目　名", forms::CellTypeStaticText, 23.25}};
    else if (gridIndex_ == 9)
        cols = {{"印", forms::CellTypeCheckBox, 2.87}, {"用途区域", forms::CellTypeStaticText, 7.87},
                {"比　準　表　名", forms::CellTypeStaticText, 22.12}, {"様式", forms::CellTypeStaticText, 4.25}};
    else if (gridIndex_ == 5)
        cols = {{"印", forms::CellTypeCheckBox, 2.87},       {"管　　理", forms::CellTypeStaticText, 15.75},
                {"番号", forms::CellTypeStaticText, 5.62},   {"事例番号", forms::CellTypeStaticText, 11},
                {"", forms::CellTypeStaticText, 5},          {"所在及び地番", forms::CellTypeStaticText, 26.5}};
    else if (kindInfo(kindKey_) && kindInfo(kindKey_)->rental)
        cols = {{"印", forms::CellTypeCheckBox, 3},          {"管 理 番 号", forms::CellTypeStaticText, 26},
                {"番号", forms::CellTypeStaticText, 6},      {"用途", forms::CellTypeStaticText, 10},
                {"土地の所在", forms::CellTypeStaticText, 60}};
    else if (kindInfo(kindKey_) && kindInfo(kindKey_)->published)
        cols = {{"印", forms::CellTypeCheckBox, 3},          {"管 理 番 号", forms::CellTypeStaticText, 20},
                {"番号", forms::CellTypeStaticText, 6},      {"公示地・基準地番号", forms::CellTypeStaticText, 10},
                {"", forms::CellTypeStaticText, 6},          {"", forms::CellTypeStaticText, 6},
                {"土地区分", forms::CellTypeStaticText, 6},  {"用途地域", forms::CellTypeStaticText, 7}};
    else
        cols = {{"印", forms::CellTypeCheckBox, 3},          {"管 理 番 号", forms::CellTypeStaticText, 24},
                {"番号", forms::CellTypeStaticText, 6},      {"事例番号", forms::CellTypeStaticText, 11},
                {"番号", forms::CellTypeStaticText, 6},      {"土地区分", forms::CellTypeStaticText, 11},
                {"所在", forms::CellTypeStaticText, 30}};
    g.setMaxCols(static_cast<int>(cols.size()));
    for (int c = 1; c <= static_cast<int>(cols.size()); ++c) {
        g.SetText(c, 0, cols[c - 1].title);
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(cols[c - 1].type);
        if (c == 1) g.setTypeCheckCenter(true);
        // The rows show the backup as it is: the restore takes the keys from them.
        if (c > 1) g.setLock(true);
        g.setColWidth(c, cols[c - 1].width);
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(c, r, c == 1 ? "0" : "");
    }
}

// Reports that there is nothing to list and closes the dialog. The form is unloaded on return, so
// callers must leave without touching it further.
void SO_TXT_REST_Zip::noData() {
    forms::Beep();
    forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
    closeDialog();
}

// Reads the complete text into memory before the grid is changed. A damaged record therefore shows
// its message and leaves no partial list on the screen.
void SO_TXT_REST_Zip::loadTransactions(int kind) {
    std::vector<TransactionRecord> rows;
    try {
        T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(listedFile_);
        std::string tag;
        double count = 0;
        readFirstRecord(kind, in, tag, count, listedFile_);
        if (count <= 0) {
            currentKey(kind) = cases::CaseKey{};
            noData();
            return;
        }
        for (int r = 1; r <= static_cast<int>(count); ++r) {
            try {
                rows.push_back(readTransactionRecord(kind, in, tag));
            } catch (const std::exception& e) {
                // Adds the record's number to the cause, as the reader's own message does not know
                // which case it was in.
                throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
            }
        }
    } catch (const std::exception& e) {
        forms::MsgBox("復元するファイルを読み込めません。" + kCrLf + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    forms::Grid& g = grid();
    g.setMaxRows(static_cast<int>(rows.size()));
    SPREAD_INIT();
    // The condition in each loop's head selects the one that fits the kind. Whatever else the
    // layouts show, columns 2 and 3 hold the case name and number, because REST_START takes the
    // key from there.
    for (int r = 1; r <= static_cast<int>(rows.size()) && kind == kDirectKind; ++r) {
        const DirectListRow x = directListRowOf(rows[r - 1]);
        g.SetText(2, r, x.caseName);
        g.SetText(3, r, PRINT_V7::FormatPattern(x.caseNumber, "#"));
        g.SetText(4, r, x.use);
        g.SetText(5, r, x.lotNumber);
        g.SetText(6, r, PRINT_V7::FormatPattern(x.number4, "#"));
        g.SetText(7, r, PRINT_V7::FormatPattern(x.number5, "#"));
    }
    if (kind == kDirectKind)
        for (int c : {6, 7}) g.setColHiddenAt(c, true);
    // Files of the old layout are listed with a word on what a restore of them gives.
    if (kind == kDirectKind && !rows.empty() && rows.front().oldLayout)
        forms::MsgBox("このデータは、旧書式のデータです。\r\n\r\n復元後、必ず新書式で再入力を行ってください。\r\n\r\n", forms::vbInformation);
    for (int r = 1; r <= static_cast<int>(rows.size()) && kind == kDevelopmentKind; ++r) {
        const DevelopmentListRow x = developmentListRowOf(rows[r - 1]);
        g.SetText(2, r, x.caseName);
        g.SetText(3, r, PRINT_V7::FormatPattern(x.caseNumber, "#"));
        g.SetText(4, r, x.caseText);
        g.SetText(5, r, PRINT_V7::FormatPattern(x.number, "#"));
        g.SetText(6, r, x.location);
    }
    for (int r = 1; r <= static_cast<int>(rows.size()) && kind == kRentalKind; ++r) {
        const RentalListRow x = rentalListRowOf(rows[r - 1]);
        g.SetText(2, r, x.caseName);
        g.SetText(3, r, PRINT_V7::FormatPattern(x.caseNumber, "#"));
        g.SetText(4, r, x.use);
        g.SetText(5, r, x.location);
    }
    for (int r = 1; r <= static_cast<int>(rows.size()) && kind >= 11 && kind <= 14; ++r) {
        const PublishedListRow x = publishedListRowOf(rows[r - 1]);
        g.SetText(2, r, x.caseName);
        g.SetText(3, r, PRINT_V7::FormatPattern(x.caseNumber, "#"));
        g.SetText(4, r, x.placeName);
        g.SetText(5, r, PRINT_V7::FormatPattern(x.number1, "#"));
        g.SetText(6, r, PRINT_V7::FormatPattern(x.number2, "#"));
        g.SetText(7, r, x.flag == 1 ? "公示地" : "基準地");
        g.SetText(8, r, x.zoning);
    }
    for (int r = 1; r <= static_cast<int>(rows.size()) && kind < 11; ++r) {
        const TransactionListRow x = listRowOf(rows[r - 1]);
        g.SetText(2, r, x.caseName);
        g.SetText(3, r, PRINT_V7::FormatPattern(x.caseNumber, "#"));
        g.SetText(4, r, x.caseText);
        g.SetText(5, r, PRINT_V7::FormatPattern(x.caseTextNo, "#"));
        g.SetText(6, r, landClassWord(kind, x.landClass));
        g.SetText(7, r, x.location);
    }
    listed_ = true;
}

namespace {

// The keys of the table records, read and checked item by item without an editor.
std::vector<std::vector<std::string>> tableListRows(int table, T_sisan::TextRecordReader& in, const std::string& tag,
                                                    int count) {
    // A text item must be quoted; an unquoted field passes only when it is empty. This catches a
    // text whose items have shifted.
    auto text = [&] {
        const T_sisan::TextField f = in.field();
        if (!f.quoted && !f.text.empty()) throw T_sisan::TextRecordError("文字の項目に文字以外のデータがあります（" + f.text + "）。");
        return f.text;
    };
    // strtod has to use up the whole field and give a finite value, so "12a", an empty field and
    // "inf" are all refused, as is a number in quotes.
    auto number = [&] {
        const T_sisan::TextField f = in.field();
        char* end = nullptr;
        const double v = std::strtod(f.text.c_str(), &end);
        if (f.quoted || f.text.empty() || !end || *end != '\0' || !std::isfinite(v))
            throw T_sisan::TextRecordError("数値の項目に数値以外のデータがあります（" + f.text + "）。");
        return v;
    };
    std::vector<std::vector<std::string>> rows;
    for (int r = 1; r <= count; ++r) {
        try {
            if (table == 1) {
                // The calls in a braced list run from left to right, so the four texts are read in
                // the order of the file. As arguments of an ordinary function call they would have
                // no such order.
                std::vector<std::string> key = {text(), text(), text(), text()};
                double n[8];
                for (double& v : n) v = number();
                // The last two of the eight numbers are the table's rows and columns, and as many
                // cells follow. They must be read past to reach the next record: 3 rows and 4
                // columns skip 12 fields. The limits are checked first, so a wrong size cannot
                // send the loop through the rest of the file.
                const double rowsOf = n[6], colsOf = n[7];
                if (rowsOf < 0 || colsOf < 0 || rowsOf > T_sisan::kHjnRows || colsOf > T_sisan::kHjnCols)
                    throw T_sisan::TextRecordError("表の大きさが正しくありません。");
                for (int i = 0; i < static_cast<int>(rowsOf * colsOf); ++i) in.field();
                rows.push_back(key);
            } else {
                std::vector<std::string> key = {text(), text()};
                number();
                const double groups = number();
                if (groups < 0 || groups > 1000) throw T_sisan::TextRecordError("行数が正しくありません。");
                // From "SO2025" a group has eight texts, before that seven: three groups mean 24
                // fields or 21. A wrong figure here would put every later record out of step.
                const int per = tag >= "SO2025" ? 8 : 7;
                for (int i = 0; i < static_cast<int>(groups) * per; ++i) text();
                rows.push_back(key);
            }
        } catch (const std::exception& e) {
            throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
        }
    }
    return rows;
}

}  // namespace

void SO_TXT_REST_Zip::loadTables(int table) {
    std::vector<std::vector<std::string>> rows;
    try {
        T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(listedFile_);
        const T_sisan::TextField tag = in.field();
        // Formats from before "H21" carry no count: there is nothing to list.
        const bool old = table == 2 && (!tag.quoted || tag.text < "H21");
        // For a format without a count no second field is read; 0 leads straight to the message
        // about missing data.
        const double count = old ? 0 : T_sisan::RecordCount(in.field().text, mdlFileOperaiotn::GetFileNamePart(listedFile_));
        if (count <= 0) {
            if (table == 1) tables::hjnState().CurrentHjnKey = {};
            else tables::you4State().CurrentYou4Key = {};
            noData();
            return;
        }
        rows = tableListRows(table, in, tag.text, static_cast<int>(count));
    } catch (const std::exception& e) {
        forms::MsgBox("復元するファイルを読み込めません。" + kCrLf + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    forms::Grid& g = grid();
    // Listing the same tables again keeps the ticks already set.
    const bool keepTicks = shownBefore_ && g.MaxRows() == static_cast<int>(rows.size());
    // The ticks are copied out before SPREAD_INIT clears column 1. They go back by row number, and
    // the test for the same tables is that the number of rows is equal.
    std::vector<std::string> ticks;
    if (keepTicks)
        for (int r = 1; r <= g.MaxRows(); ++r) ticks.push_back(g.GetText(1, r));
    g.setMaxRows(static_cast<int>(rows.size()));
    SPREAD_INIT();
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
        // Key items count from 0 and the ticks have column 1, so item 0 goes to column 2.
        for (std::size_t c = 0; c < rows[r - 1].size(); ++c) g.SetText(static_cast<int>(c) + 2, r, rows[r - 1][c]);
        if (keepTicks) g.SetText(1, r, ticks[r - 1]);
    }
    listed_ = true;
}

// Copies one case's PDF from the unpacked archive into pdfFolder and returns that folder, or an
// empty string when nothing was copied. A missing PDF or a failed copy does not stop the restore;
// the closing message names the folder if at least one copy succeeded.
std::string SO_TXT_REST_Zip::copyPdf(const std::string& caseName, double caseNumber, const std::string& pdfFolder) {
    if (mode_ != 1 || (caseName.empty() && caseNumber == 0) || pdfFolder.empty()) return {};
    // The name comes from the backup: it stays a plain file name inside the PDF folders.
    const std::string name = pdfName(caseName, caseNumber);
    const std::string from = QvGlobal::AddPathSeparator(workFolder()) + "PDF/" + name;
    if (!QvGlobal::FileExists(from)) return {};
    return shell::replaceByCopy(from, QvGlobal::AddPathSeparator(pdfFolder) + name) == 0 ? pdfFolder : std::string();
}

// Restores the ticked rows. Tables go to restoreTables. Cases are read and saved in one pass over
// the text, then committed, then followed by their drawings, and at the end cards that are open
// are emptied and the result is told. A run that fails midway still goes through the commit and
// the closing message.
void SO_TXT_REST_Zip::REST_START() {
    if (!listed_ || !grid().visible()) {
        forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
        return;
    }
    forms::Grid& g = grid();
    int tickedRows = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) tickedRows += ticked(g, r) ? 1 : 0;
    // Without ticks it returns silently, before any folder is touched.
    if (tickedRows == 0) return;
    const KindInfo* k = kindInfo(kindKey_);
    if (!k) return;
    CSMeter1.setRange(0, tickedRows);
    CSMeter1.setValue(0);
    if (!folderMode_) KELMAR::PrepareWorkFolder("");  // lets go: the program's work folder (TMP)
    if (k->table) {
        restoreTables(k->table);
        return;
    }
    const int kind = recordKind(*k);
    // The PDFs go beside the archive, into the folder of its name; only in mode 1, and only the
    // restored cases' files are written there (nothing the folder held is removed).
    std::string pdfFolder;
    if (mode_ == 1) {
        pdfFolder = QvGlobal::RemoveExtension(ImText1[0].text());
        if (!QvGlobal::CreateFolderPath(pdfFolder)) {
            forms::MsgBox("PDFフォルダが作成できないので作業を続行できません。", forms::vbCritical);
            return;
        }
    }

    int saved = 0, skipped = 0, done = 0, reached = 0, refused = 0;
    bool refusedRecord = false;
    std::string pdfCopied, failure;
    {
        cases::CardRun run;
        // The drawings follow the cases as a set of their own: a program that dies before they stand
        // is told of at the next start.
        const bool withDrawings = Check1[0].value() == 1 && Check1[0].visible();
        std::optional<detail::CaseRestoreNote> note;
        // Made before the first save and kept until this block ends, so the note covers the cases
        // and the drawings. Without drawings to follow there is no note.
        if (withDrawings) note.emplace(fileFolder(), kindLabel_);
        // The run's saves are one transaction per file, made durable together at the end: cases saved
        // before a failure stay all the same.
        std::optional<dao::WriteBatch> batch(std::in_place);
        try {
            T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(listedFile_);
            std::string tag;
            double count = 0;
            readFirstRecord(kind, in, tag, count, listedFile_);
            core::ClsTextFile sheetFile;
            const std::string sheetPath = QvGlobal::AddPathSeparator(workFolder()) + fileOf(*k, largeFactory_) + "_DENTAKU.TXT";
            // Sheets are restored when the kind has them, the box is ticked and the companion is
            // present and opens. If one of these is missing, the cases are restored without
            // sheets.
            const bool withSheets = kind <= 3 && Check1[1].value() == 1 && QvGlobal::FileExists(sheetPath) &&
                                    detail::openAllocationCompanion(sheetFile, sheetPath);
            // Every record is read, ticked or not, because the text has no index and the next
            // record begins where the last one ended. The test for the tick must therefore stay
            // behind the reading.
            for (int r = 1; r <= g.MaxRows(); ++r) {
                reached = r;
                refusedRecord = false;
                try {
                    switch (kind) {
                    case 1: Sou_jirei::ReadT01Record(in, tag); break;
                    case 2: Sou_jirei::ReadT02Record(in, tag); break;
                    case 3: Sou_jirei::ReadT03Record(in, tag); break;
                    case 11: Sou_jirei::ReadK01Record(in, tag); break;
                    case 12: Sou_jirei::ReadK02Record(in, tag); break;
                    case 13: Sou_jirei::ReadK03Record(in, tag); break;
                    case 14: Sou_jirei::ReadK04Record(in, tag); break;
                    case kDevelopmentKind: Sou_jirei::ReadDevelopmentRecord(in, tag); break;
                    case kDirectKind:
                        if (!Sou_jirei::ReadDirectIncomeRecord(in, tag)) refusedRecord = true;
                        break;
                    default: Sou_jirei::ReadS05Record(in, tag); break;
                    }
                    // The case file's tag decides the companion's layout.
                    if (withSheets && tag >= "SO2020") {
                        // Read for unticked rows as well, so that the companion stays in step with
                        // the case text.
                        if (Qv_SO_T01_SAR* sheet = allocationSheetOf(kind)) sheet->LOAD_SO_DENTAKU_TXT(tag, sheetFile, true);
                    } else if (withSheets) {
                        Sou_jirei::ReadOldAllocationRecord(kind, sheetFile, tag);
                    }
                } catch (const std::exception& e) {
                    throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
                }
                if (!ticked(g, r)) continue;
                // A record of an older direct-method tag: the row is passed over, said once.
                if (refusedRecord) {
                    // The count is tested before it goes up, so the message comes with the first
                    // refused record alone.
                    if (refused++ == 0) {
                        dao::commitWriteBatch();  // not held from other programs while the message waits
                        forms::MsgBox("古いバージョンのファイルは読み込めません。", forms::vbCritical);
                    }
                    g.SetText(1, r, "0");
                    CSMeter1.setValue(++done);
                    continue;
                }
                // The key comes from the list row, while the content is what was just read into
                // the shared state. The two belong together only because rows and records run in
                // the same order.
                const std::string name = g.GetText(2, r);
                const double number = numberText(g.GetText(3, r));
                const std::string label = name + "－" + PRINT_V7::FormatPattern(number, "######");
                Text1.setCaption("ただ今、「" + label + "」復元中・・・");
                // Wraps the choice of saver, so the unit below surrounds a single call. The
                // direct, development and rental savers are passed no key, hence the current key
                // and database path set before them.
                auto save = [&]() -> cases::SaveResult {
                    switch (kind) {
                    case 1: return Sou_jirei::SaveT01(name, number, 1);
                    case 2: return Sou_jirei::SaveT02(name, number, 1);
                    case 3: return Sou_jirei::SaveT03(name, number, 1);
                    case 11: return Sou_jirei::SaveK01(name, number, 1);
                    case 12: return Sou_jirei::SaveK02(name, number, 1);
                    case 13: return Sou_jirei::SaveK03(name, number, 1);
                    case 14: return Sou_jirei::SaveK04(name, number, 1);
                    case kDirectKind:
                        cases::caseState().CurrentCaseS01 = {name, number};
                        core::openFile().CurrentMdbPath = QvGlobal::AddPathSeparator(fileFolder()) + "Qv_SO_S01.MDB";
                        return Sou_jirei::SaveS01(1);
                    case kDevelopmentKind:
                        cases::caseState().CurrentCaseZ01 = {name, number};
                        core::openFile().CurrentMdbPath = QvGlobal::AddPathSeparator(fileFolder()) + "Qv_SO_Z01.MDB";
                        return Sou_jirei::SaveZ01(1);
                    default:
                        cases::caseState().CurrentCaseS05 = {name, number};
                        core::openFile().CurrentMdbPath = QvGlobal::AddPathSeparator(fileFolder()) + "SO_S05.MDB";
                        return Sou_jirei::SaveS05(1);
                    }
                };
                // A case and its companion rows (the allocation sheet) land together: a case that
                // fails is taken back from every file and stops the run, the ones before it stay.
                cases::SaveResult res = cases::SaveResult::NoKey;
                try {
                    dao::BatchUnit unit;
                    res = save();
                    // Reached whenever the saver returns, whatever its result. An exception jumps
                    // past it, and the unit ends without being kept.
                    unit.keep();
                } catch (const forms::CancelledError&) {
                    // Passed on as it is, so that the outer handler can tell a cancelled run from
                    // a failed one. The general handler below would turn it into a save error.
                    throw;
                } catch (const std::exception& e) {
                    throw core::SaveError(label, core::FailureCause(e));
                }
                // Any result other than Saved is counted as a case left as it was, and the closing
                // message reports it so.
                if (res == cases::SaveResult::Saved) ++saved;
                else ++skipped;
                if (const std::string f = copyPdf(name, number, pdfFolder); !f.empty()) pdfCopied = f;
                // The rows left ticked get their drawings: a case kept as it was keeps its drawings too.
                if (Check1[0].value() != 1 || res != cases::SaveResult::Saved) g.SetText(1, r, "0");
                CSMeter1.setValue(++done);
                forms::DoEvents();
            }
            sheetFile.CloseText();
        } catch (const forms::CancelledError&) {
            failure = "中止しました。";
        } catch (const std::exception& e) {
            failure = e.what();
        }
        try {
            // Also reached after a failure or a cancel in the loop, so cases saved before it are
            // written. The note moves on to its drawings phase only once the commit has returned.
            batch->commit();
            if (note) note->casesStand();
        } catch (const std::exception& e) {
            // Nothing of the run landed, in any file.
            failure = "復元したデータを書き込めませんでした。" + kCrLf + core::FailureCause(e);
            // The closing message takes its number from here, so it must not count cases that were
            // not written.
            saved = 0;
        }
        // Ends the batch before the drawings are restored, so that step does not run inside it.
        batch.reset();
        // The drawings of the cases restored (a run stopped early: of those saved before).
        if (withDrawings) {
            if (!failure.empty())
                for (int r = std::max(reached, 1); r <= g.MaxRows(); ++r) g.SetText(1, r, "0");
            cnv_main();
        }
    }
    // The card the user has open showed a case the restore may have replaced: it starts empty.
    if (kind <= 3) {
        // Only a card that is already loaded is emptied; a restore does not open one. The branches
        // below ask for their windows in the same way.
        if (cases::TransactionCard* user = cases::loadedTransactionCard(kind))
            cases::ClearTransactionCard(kind, user->cardForm(), user->supplementForm(), 1);
    } else if (kind == kDirectKind) {
        if (loadedForm("Qv_SO_S01")) Sou_jirei::ClearS01Card(largeFactory_ ? 1 : 0);
    } else if (kind == kDevelopmentKind) {
        // Also the development card: it may show a case the restore replaced.
        if (loadedForm("Qv_SO_Z01")) Sou_jirei::ClearZ01Card(largeFactory_ ? 1 : 0);
    } else if (kind == kRentalKind) {
        if (loadedForm("Qv_SO_S05")) Sou_jirei::ClearS05Card();
    } else if (forms::Form* user = loadedForm("SO_K0" + std::to_string(kind - 10) + "_1")) {
        // Subtracting 10 turns kinds 11 to 14 back into the number in the window's name: kind 12
        // looks for "SO_K02_1".
        Sou_jirei::ClearCardForm(*user, 1);
    }
    // The run went through the shared state, so the kind is left without a current case.
    currentKey(kind) = cases::CaseKey{};
    Text1.setCaption("");
    std::string msg = PRINT_V7::FormatPattern(saved, "###0") + "件データを復元しました。";
    if (skipped > 0) msg += kCrLf + PRINT_V7::FormatPattern(skipped, "###0") + "件は既にあるデータをそのまま残しました。";
    if (refused > 0) msg += kCrLf + PRINT_V7::FormatPattern(refused, "###0") + "件は古いバージョンのデータのため復元していません。";
    if (!pdfCopied.empty()) msg += kCrLf + kCrLf + "PDFファイルは[" + pdfCopied + "]に復元しました！";
    if (!failure.empty()) {
        // The cause is set in front and the counts stay below it, because cases restored before
        // the stop remain and the user needs to know how many.
        msg = "復元を途中で中止しました。" + kCrLf + failure + kCrLf + kCrLf + msg;
        forms::MsgBox(msg, forms::vbExclamation);
    } else {
        forms::MsgBox(msg, forms::vbInformation);
    }
    CSMeter1.setValue(0);
}

// The counterpart for tables: each record is read into a hidden editor and, if its row is ticked,
// saved from there. There is no common batch as there is for cases; each table is stored by its
// own call.
void SO_TXT_REST_Zip::restoreTables(int table) {
    forms::Grid& g = grid();
    int saved = 0, done = 0;
    std::string failure;
    // Declared outside the inner block, because userEditor needs their addresses afterwards to
    // tell them from the user's own editor.
    SO_HJN_1 hjn;
    SO_YOU_4 you;
    {
        TableBatch batch;
        try {
            T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(listedFile_);
            const std::string tag = in.field().text;
            // Reads past the count. The grid already has that many rows from the listing, and the
            // loop goes by them.
            in.field();
            for (int r = 1; r <= g.MaxRows(); ++r) {
                // Each record starts on an empty editor, so an older record takes nothing from the last.
                try {
                    if (table == 1) {
                        T_sisan::ClearHjnEditor(false, &hjn);
                        T_sisan::ReadHjnText(in, tag, &hjn);
                    } else {
                        for (auto& grid : you.SS1) T_sisan::ResetYou4Grid(grid.index(), false, &you);
                        T_sisan::ReadYou4Text(in, tag, &you);
                    }
                } catch (const std::exception& e) {
                    throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
                }
                // Comes after the reading, since unticked records have to be read past too.
                if (!ticked(g, r)) continue;
                std::string shown = g.GetText(2, r) + "-" + g.GetText(3, r);
                if (table == 1) shown += "-" + g.GetText(4, r) + "-" + g.GetText(5, r);
                Text1.setCaption("ただ今、「" + shown + "」復元中・・・");
                // A table that cannot be stored stops the run, named with the cause; the ones
                // before it stay.
                try {
                    if (table == 1) {
                        core::openFile().CurrentMdbPath = T_sisan::HjnPath();
                        T_sisan::SaveHjn(&hjn);
                    } else {
                        core::openFile().CurrentMdbPath = T_sisan::You4Path();
                        T_sisan::SaveYou4(&you);
                    }
                } catch (const forms::CancelledError&) {
                    // Keeps a cancel apart from an error, as in REST_START, so it is reported as a
                    // stop without a cause.
                    throw;
                } catch (const std::exception& e) {
                    throw core::SaveError(shown, core::FailureCause(e));
                }
                ++saved;
                // Unticked as soon as it is saved. After a stop, the ticks that remain show which
                // tables are still to be restored.
                g.SetText(1, r, "0");
                CSMeter1.setValue(++done);
                forms::DoEvents();
            }
        } catch (const forms::CancelledError&) {
            failure = "中止しました。";
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // The editor the user has open showed a table the restore may have replaced: it starts empty.
    if (table == 1) {
        // Cleared after the block above has ended. Inside it, the end of TableBatch would put the
        // earlier key back.
        tables::hjnState().CurrentHjnKey = {};
        if (SO_HJN_1* ed = userEditor<SO_HJN_1>("SO_HJN_1", &hjn)) {
            {
                forms::Form::Loading quiet(*ed);
                for (int i : {0, 1, 2, 3}) ed->ImText1[i].setText("");
                for (int i : {0, 1}) ed->ImNumber1[i].setValue(0.0);
            }
            T_sisan::ClearHjnEditor(false, ed);
        }
    } else {
        tables::you4State().CurrentYou4Key = {};
        if (SO_YOU_4* ed = userEditor<SO_YOU_4>("SO_YOU_4", &you)) {
            {
                forms::Form::Loading quiet(*ed);
                ed->ImText1[0].setText("");
                ed->ImText1[3].setText("");
                ed->ImNumber1[0].setValue(0.0);
            }
            T_sisan::ResetYou4Grid(T_sisan::GetYotoNo(""), false, ed);
        }
    }
    Text1.setCaption("");
    std::string msg = PRINT_V7::FormatPattern(saved, "###0") + "件データを復元しました。";
    if (!failure.empty()) {
        forms::MsgBox("復元を途中で中止しました。" + kCrLf + failure + kCrLf + kCrLf + msg, forms::vbExclamation);
    } else {
        forms::MsgBox(msg, forms::vbInformation);
    }
    CSMeter1.setValue(0);
}

// Folder mode saves its path under the name that the copy dialog uses in mode 0, so the two follow
// each other, and leaves the box settings alone. Archive mode saves the folder of the archive, not
// its name, separately for each sheet and mode, where pickSource looks for it.
void SO_TXT_REST_Zip::closeDialog() {
    const std::string prefix = mode_ == 1 ? "1" : "";
    if (folderMode_) {
        saveSetting("Path", "BackupRestore", ImText1[0].text());
        Unload();
        return;
    }
    if (!ImText1[0].text().empty())
        saveSetting("SO_TXT_REST_Zip", prefix + "imText1(0)-" + core::openFile().CurrentSheetName,
                    mdlFileOperaiotn::GetFolderPart(ImText1[0].text()));
    saveSetting("位置図もバックアップする", prefix, Check1[0].value() == 1 ? "1" : "0");
    saveSetting("配分法もバックアップする", prefix, Check1[1].value() == 1 ? "1" : "0");
    Unload();
}

// ---------------------------------------------------------------------------------------------

void RegisterBackupDialogs() {
    // Makes the dialogs known in two ways: by form name in the registry, and as routines behind
    // the calls that other code uses to open them. Inside this namespace SO_TXT_COPY is the dialog
    // class; the leading colons on the calls below pick the outer namespace of the same name.
    RegisterSiblingRestore();
    forms::registerForm("SO_TXT_COPY", [] { return std::unique_ptr<forms::Form>(new SO_TXT_COPY()); });
    forms::registerForm("SO_TXT_REST_Zip", [] { return std::unique_ptr<forms::Form>(new SO_TXT_REST_Zip()); });
    forms::registerForm("SO_TXT_REST", [] { return std::unique_ptr<forms::Form>(new SO_TXT_REST()); });
    forms::registerForm("SO_H_TXTCOPY", [] { return std::unique_ptr<forms::Form>(new SO_H_TXTCOPY()); });
    forms::registerForm("SO_H_TXTREST_Zip", [] { return std::unique_ptr<forms::Form>(new SO_H_TXTREST_Zip()); });
    forms::registerForm("SO_H_TXTREST", [] { return std::unique_ptr<forms::Form>(new SO_H_TXTREST()); });
    ::SO_TXT_REST::RegisterDialog([](int largeFactory, int mode) {
        SO_TXT_REST dialog;
        dialog.Load();
        // The dialog can unload itself, for instance when the kind cannot be restored or there is
        // no data. That is why isLoaded is asked before each further step.
        if (dialog.isLoaded()) dialog.Disp(largeFactory, mode);
        if (dialog.isLoaded()) dialog.Unload();
    });
    ::SO_TXT_COPY::RegisterDialog([](const std::string& caller, int largeFactory, int mode) {
        SO_TXT_COPY dialog;
        dialog.Load();
        // Disp may return without having shown the window; the line after it unloads the dialog in
        // that case.
        dialog.Disp(caller, largeFactory, mode);
        if (dialog.isLoaded()) dialog.Unload();
    });
    ::SO_TXT_REST_Zip::RegisterDialog(
        [](int largeFactory, int mode) {
            SO_TXT_REST_Zip dialog;
            dialog.Load();
            if (dialog.isLoaded()) dialog.Disp(largeFactory, mode);
            if (dialog.isLoaded()) dialog.Unload();
        },
        [](const std::string& screen) { return kindBuilt(KELMAR::CaseKindFromFormName(screen)); });
}

}  // namespace backup

void Sou_jirei::ReadOldAllocationRecord(int kind, core::ClsTextFile& file, const std::string&) {
    // Hands the companion to the kind's allocation sheet to read one record of the old layout.
    // Without a sheet nothing is read and the file stays where it was. The tag parameter is left
    // unnamed, as the reading does not depend on it.
    if (Qv_SO_T01_SAR* sheet = backup::allocationSheetOf(kind)) sheet->LOAD_OLD_DENTAKU_TXT(file);
}
