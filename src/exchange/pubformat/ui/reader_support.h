// What the public-format readers and savers share: the record read by long name, the code lists,
// code files and prefecture masters asked once per run, era dates, the writer of a case's card
// values (each value stored on its own: one that the store refuses for its own sake, a text longer
// than its field, is passed over and the case named at the end of the run; any other failure of a
// write is the case's failure and passes up), and the run's write batch (RunBatch).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/db/save_failure.h"
#include "exchange/pubformat/ui/transaction_reader.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/dao/variant.h"
#include "output/print_v7_master.h"
#include <tuple>
#include <initializer_list>

namespace forms {
class Grid;
}
namespace masters {
class clsUniCode2011;
}

namespace exchange {
class clsPubFmt2025;
}

namespace exchange::pubformat::reading {

// Format(n, "######"): the digits alone, nothing for 0.
std::string caseNumberText(double v);
// A column of the record as text (numbers in their general form) and as a number (a text by the
// number it begins with).
std::string textOf(const clsPubFmt2025& rec, std::string_view longName);
double numberOf(const clsPubFmt2025& rec, std::string_view longName);
std::string readerTrimmed(const std::string& s);
std::string readerRightTrimmed(std::string s);
// The import's case database, made first when it is missing (a file of another letter case, written
// by an older installation, is the same one); false with the user's message in `failure`.
bool openImportDatabase(dao::Database& db, const std::string& path, const std::string& name,
                        const std::function<void(const std::string&)>& create, std::string& failure);
// The unified code lists of a run; reset at the start of each run.
std::unique_ptr<masters::clsUniCode2011>& unifiedLists();
const masters::clsUniCode2011& uniCodes();
// The name of a code in a shared code list (the code as the line holds it, else by its value).
std::string codeName(int list, const std::string& code);
std::string codeNameOf(int list, const clsPubFmt2025& rec, const std::string& longName);
// Code files of a run, each code asked once.
std::map<std::tuple<std::string, int, std::string>, std::string>& codeFileAnswers();
std::string codeFileContent(const std::string& path, int mode, const std::string& code);
// A value of a code file of the unified code folder (mode 3 内容, 4 官報公示, 5 評価書).
std::string codeFileValue(const char* file, int mode, const std::string& code);
// The era master's codes of a run, by era name; emptied with the rental run's other answers.
std::map<std::string, double>& eraCodeAnswers();
void ClearRentalRunAnswers();

struct EraDate {
    std::string era;
    double year = 0, month = 0, day = 0;
};

// A western date "yyyymmdd" (padded with zeros) as an era date.
EraDate eraDateOf(const std::string& western);
// A year alone ("yyyy") as the era in force at its end: 2019 is 令和1, not 平成31, as the year of a
// route price is named.
EraDate eraOfYear(const std::string& year);

// The unit of a distance the format gives in metres, as the cards' unit list spells it.
inline constexpr const char* kMetres = "ｍ";

// A text cut into `count` pieces of at most `bytes` Shift-JIS bytes each, on whole characters (the
// lines of a card's multi-line box); what does not fit the last piece is left out.
std::vector<std::string> boxLines(const std::string& text, long bytes, int count);

std::string prefectureFile(const char* stem, double prefecture);
// A field of the master row whose コード equals the code; nullopt when the master or the row is missing.
std::optional<std::string> masterRow(const char* stem, double prefecture, double code, const char* field);

// The cases of one run meet the same few appraisers and cities again and again.
class MasterLookups {
public:
    // nullopt when the appraiser is not in the prefecture's master.
    const std::optional<std::string>& appraiserRow(double pref, double code) {
        const auto key = std::make_pair(pref, code);
        auto it = appraisers_.find(key);
        if (it == appraisers_.end()) it = appraisers_.emplace(key, masterRow("MST_004_", pref, code, "評価員")).first;
        return it->second;
    }
    std::string appraiser(double pref, double code) {
        if (code == 0) return {};
        return appraiserRow(pref, code).value_or(std::string());
    }
    std::string city(double pref, double code) {
        const auto key = std::make_pair(pref, code);
        auto it = cities_.find(key);
        if (it == cities_.end()) it = cities_.emplace(key, masterRow("MST_003_", pref, code, "内容").value_or(std::string())).first;
        return it->second;
    }
    std::string cityPrint(double pref, double code) {
        const auto key = std::make_pair(pref, code);
        auto it = prints_.find(key);
        if (it == prints_.end())
            it = prints_.emplace(key, PRINT_V7::GetMasterPrintText(1, static_cast<int>(pref), static_cast<long>(code), "")).first;
        return it->second;
    }
    void clear() {
        appraisers_.clear();
        cities_.clear();
        prints_.clear();
    }

private:
    std::map<std::pair<double, double>, std::optional<std::string>> appraisers_;
    std::map<std::pair<double, double>, std::string> cities_, prints_;
};

MasterLookups& lookups();

// The case as the user knows it: 管理名 + "－" + 管理番号 ("######").
std::string caseLabel(const std::string& name, double number);

// The cases of a run stored with a value passed over (each named once, in the order met); reset at
// the start of each run.
std::vector<std::string>& passedOver();
void notePassedOver(const std::string& label);
// The note of the end message naming them (the first ten, then the count); "" when none.
std::string PassedOverNote();

// Runs a write of a case's values: a value the store refuses for its own sake is passed over and
// noted; any other failure passes up.
template <typename Write>
void storeValue(const std::string& label, Write&& write) {
    try {
        write();
    } catch (const std::exception& e) {
        if (!core::IsValueRefusal(e)) throw;
        notePassedOver(label);
    }
}

// A saver's failure as the case's: its transaction is undone and a core::SaveError naming the case
// and the cause passes up (one already made passes as it is).
[[noreturn]] void failCase(dao::Database& db, const std::string& label);

// One table of a case's values: the case key's two fields, the table's own key fields and 値.
struct ValueTable {
    ValueTable(const char* table, const char* caseName, const char* caseNumber, std::initializer_list<const char*> keys);
    std::string name;    // the table's
    std::string insert;  // binds (case name, case number, keys..., 値) by number
    std::string update;  // the same parameters: 値 set on the row of the key
};

// What an import of one line stores for a case the master does not hold yet, worked out without
// storing anything: the export works it out for each of its lines before the delivery, so that its
// question names every value that would come back otherwise than it left. While a PreviewScope
// lives, the savers ask nothing, begin no transaction and write nothing; what they would store
// lands here.
// One value row of a case as a saver gives it: its table and the parameters of the table's
// statements (the case key, the table's own key fields, 値).
struct CaseRow {
    const ValueTable* table;
    std::vector<dao::Variant> params;
};
// The slot of a row: its table and the key after the case key, its parts compared where they
// stand (in the row's parameters, or in the key a caller looks up): a text part equals the same
// text, any other part the same number.
struct RowSlot {
    RowSlot(const ValueTable* table, const dao::Variant* key, std::size_t count);
    const ValueTable* table;
    const dao::Variant* key;
    std::size_t count;
    std::size_t hash;  // of the table and the parts, made once
    bool operator==(const RowSlot& o) const;
};
struct RowSlotHash {
    std::size_t operator()(const RowSlot& s) const { return s.hash; }
};
using RowSlots = std::unordered_map<RowSlot, std::size_t, RowSlotHash>;  // slot -> index of its row
// The slot of a row of `table` whose parameters are (case key, key..., 値).
inline RowSlot rowSlotOf(const CaseRow& row) {
    return {row.table, row.params.data() + 2, row.params.size() - 3};
}

class ImportPreview {
public:
    // A value row by the key parts after the case key (form and control; form, 0, row and column;
    // page and value number); nullptr when the import stores none.
    const dao::Variant* value(const std::string& table, std::initializer_list<dao::Variant> key) const;
    // A field of a main row ("主テーブル", "賃貸事例１"); nullptr when the import sets none.
    const dao::Variant* field(const std::string& table, const std::string& name) const;
    void put(const std::string& table, const std::vector<dao::Variant>& key, const dao::Variant& v);
    void putField(const std::string& table, const std::string& name, const dao::Variant& v);
    // The rows a saver's store would write, taken as they are.
    void adopt(std::vector<CaseRow>&& rows, RowSlots&& slots);
    // Forgets what the savers gave; the room their rows took is kept for the next case's rows (a
    // preview kept for a run lends it out through takeParams and takeSlot).
    void clear();
    // An empty parameter list, with the room of an earlier row when there is one.
    std::vector<dao::Variant> takeParams();
    // The node of an earlier row's slot to be filled again; an empty one when there is none.
    RowSlots::node_type takeSlot();

private:
    struct Batch {
        std::vector<CaseRow> rows;
        RowSlots slots;
    };
    std::vector<Batch> batches_;
    std::vector<std::vector<dao::Variant>> spareParams_;
    std::vector<RowSlots::node_type> spareSlots_;
    std::unordered_map<std::string, const ValueTable*> tables_;  // by name, as the rows name them
    std::unordered_map<std::string, dao::Variant> fields_;        // "<table>\x1e<field>"
};

// The preview the savers of this thread fill, while the scope lives.
class PreviewScope {
public:
    explicit PreviewScope(ImportPreview& preview);
    ~PreviewScope();
    PreviewScope(const PreviewScope&) = delete;
    PreviewScope& operator=(const PreviewScope&) = delete;

private:
    ImportPreview* outer_;
};
ImportPreview* activePreview();

// Before the previews of a run: the code lists the import reads loaded, the masters asked afresh.
void PrepareImportPreviews();
// What the import stores for the record's line (layout 0 transaction, 1 rental), the line written
// and read back as the import reads it, through `store` (a saver) in a preview; false when the
// line would not read back or the saver failed.
bool PreviewImport(clsPubFmt2025& rec, int layout, ImportPreview& preview,
                   const std::function<void(clsPubFmt2025& line)>& store);
// The same for a line already made (ComposeLine's CP932 bytes, with their line end).
bool PreviewImportLine(const std::string& cp932Line, int layout, ImportPreview& preview,
                       const std::function<void(clsPubFmt2025& line)>& store);
clsPubFmt2025& previewLine(int layout);

// The values of one case, gathered while its saver works them out (a value given twice keeps the
// last) and stored together by store(), each on its own (storeValue). A new case's rows are only
// added: should the case fail, the run's write batch takes them back by deleting them, without the
// page copies that changing rows in place needs. An existing case's rows are changed where they
// are, and added where it has none.
class CaseRows {
public:
    CaseRows(dao::Database& db, std::string name, double number, bool newCase)
        : db_(db), name_(std::move(name)), number_(number), newCase_(newCase), label_(caseLabel(name_, number_)) {
        rows_.reserve(kRowsOfACase);
        slots_.reserve(kRowsOfACase);
    }
    // `key`: the table's own key fields (after the case key's two).
    void put(const ValueTable& table, std::initializer_list<dao::Variant> key, dao::Variant value);
    // The value given for the key since the last store(), if any.
    const dao::Variant* given(const ValueTable& table, std::initializer_list<dao::Variant> key) const;
    void store();
    const std::string& label() const { return label_; }

private:
    static constexpr std::size_t kRowsOfACase = 320;  // a card's values, about: room made once
    using Row = CaseRow;
    dao::Database& db_;
    std::string name_;
    double number_;
    bool newCase_;
    std::string label_;
    std::vector<Row> rows_;
    RowSlots slots_;  // table and key -> index in rows_
};

// The summary row (主テーブル) of a transaction case, its fields set one by one (storeValue): the
// row the master holds, or a new one with the case key (and an empty 所在 when `emptyPlace`). In a
// preview no row is opened and the fields land in the preview.
class MainRowWriter {
public:
    MainRowWriter(dao::Database& db, const std::string& name, double number, bool emptyPlace);
    void set(const char* field, const dao::Variant& v);
    // The value the row holds now (empty in a preview).
    dao::Variant held(const char* field);
    void update();

private:
    std::string label_;
    ImportPreview* preview_;
    std::optional<dao::Recordset> row_;
};

// The card values of a transaction case (forms, controls, grid cells), stored by store().
class CardWriter {
public:
    CardWriter(dao::Database& db, std::string name, double number, std::string form, bool newCase)
        : db_(db), rows_(db, name, number, newCase), name_(std::move(name)), number_(number), form_(std::move(form)) {}
    void form(const char* f) { form_ = f; }
    void num(int control, double v) { rows_.put(numbers(), {form_, control}, v); }
    void text(int control, const std::string& v) { rows_.put(texts(), {form_, control}, v); }
    void memo(int control, const std::string& v) { rows_.put(memos(), {form_, control}, v); }
    void gridText(int row, int col, const std::string& v) { rows_.put(gridTexts(), {form_, 0, row, col}, v); }
    void gridNum(int row, int col, double v) { rows_.put(gridNumbers(), {form_, 0, row, col}, v); }
    // A number of this case on the form: the one given here, else the stored one (0 without a row).
    double stored(int control);
    void store() { rows_.store(); }
    const std::string& label() const { return rows_.label(); }

private:
    static const ValueTable& numbers();
    static const ValueTable& texts();
    static const ValueTable& memos();
    static const ValueTable& gridTexts();
    static const ValueTable& gridNumbers();
    dao::Database& db_;
    CaseRows rows_;
    std::string name_;
    double number_;
    std::string form_;
};

// The cases of a run held in one write batch: the master keeps one transaction open and each case's
// own transaction is a part of it, so the run pays one commit and disk flush, not one a case. What
// is held is committed before every question to the user (commitBeforeQuestion), after a case the
// user was asked about (so no held case was ever asked about), every so many cases and at the end.
// A commit that fails has put the master back as it was at the last commit: the cases it held are
// then stored again one by one from their lines, each committed on its own, up to the first that
// cannot be stored; that one ends the run, as it would have with a commit a case: its row and the
// later ones ticked again, the cases before it counted.
class RunBatch {
public:
    // Stores a held case again from its line (the run's saver with the run's mode and options).
    using Store = std::function<int(clsPubFmt2025& rec, const std::string& key1, double key2)>;
    // `layout`: the record layout of the text (0 transaction cases, 1 rental cases).
    RunBatch(forms::Grid& list, ImportResult& result, std::string textPath, int layout, Store store);
    ~RunBatch();
    RunBatch(const RunBatch&) = delete;
    RunBatch& operator=(const RunBatch&) = delete;

    // A case stored into the batch from row `row` (line `line` of the text): its row unticked, the
    // case counted; then committed with what is held when the user was asked about it or enough
    // cases are held. False when the run must stop (result.error says why).
    bool stored(int row, long line, const std::string& key1, double key2, bool asked);
    // The number of questions asked so far in the run (commitBeforeQuestion).
    int questions() const { return questions_; }
    // Commits what is held; false when the run must stop: result.error names the first case that
    // could not be stored, and the rows of the cases not stored are ticked again.
    bool commit();

private:
    friend void commitBeforeQuestion();
    struct Held {
        int row;
        long line;
        std::string key1;
        double key2;
    };
    bool storeOneByOne(std::vector<Held> cases, const std::string& cause);
    void notStored(const std::vector<Held>& cases, std::size_t from, core::SaveError error);

    dao::WriteBatch batch_;
    forms::Grid& list_;
    ImportResult& result_;
    std::string textPath_;
    int layout_;
    Store store_;
    std::vector<Held> held_;
    int questions_ = 0;
    bool replaying_ = false;
    RunBatch* outer_ = nullptr;
};

// Before a question to the user while a run holds cases: they are committed first, so nothing waits
// uncommitted on the user; core::SaveError (the run's error) when they could not all be stored.
// Outside a run it commits this thread's write batch, if any.
void commitBeforeQuestion();

// The 土地区分 a line is stored with: the one its plot type gives (2 leasehold, else 3), but an
// existing case of 1 or 3 keeps its own when the line is not leasehold.
int KeptDivision(int fromPlotType, double stored);
// The land kinds the cards pick (list 136 of the general masters) and the list wording each goes
// out as; CardLandKind turns a wording of the public code list back into the card's.
inline constexpr const char* kCardLandKinds[] = {"住宅地 (優良)",   "住宅地 (標準)",   "住宅地 (混在)",   "住宅地 (農家集落)",
                                                 "商業地 (高度)",   "商業地 (準高度)", "商業地 (普通)",   "商業地 (近隣)",
                                                 "商業地 (路線)",   "工業地 (大工場)", "工業地 (中小工場)"};
std::string ExportLandKindWording(const std::string& stored);
std::string CardLandKind(const std::string& listName);
// 地番, その他の地番等, 住居表示 and 仮換地番号 come with the collecting office's first data only (the
// attribute data that this program writes leaves them empty): they are taken in a first import
// when the line gives them, and an update never changes them.
bool LotColumnTaken(int mode, const std::string& value);
// The collector's name: the prefecture's appraiser master's for the line's number, else the name
// the line gives (an appraiser the master lacks, or a line without a number).
std::string CollectorName(const clsPubFmt2025& rec, MasterLookups& masters);
// The 類型 of the line's 宅地類型 in the card's own word (the shared code list's, which spells
// 貸家建付地 as the card does), else the unified code file's.
std::string PlotTypeWord(const clsPubFmt2025& rec);
// The words of 土地の利用の現況 a new case gets from the building of its line: the building text
// made of its structure and storeys, else its use, else "建物" when the line has any building
// figure, followed by "の敷地"; "更地" only when the line has no building at all.
std::string LandUseWords(const clsPubFmt2025& rec, const std::string& building);
// The width of each line of the cards' 画地条件その他 boxes.
inline constexpr long kPlotOtherBytes = 30;

// Whether a file's bytes are Shift-JIS text (a UTF-8 file sent by mistake is not).
bool isShiftJisText(const std::string& path);

std::string mapOr(const std::string& name, std::initializer_list<std::pair<const char*, const char*>> table);
bool rowTicked(const forms::Grid& g, int row);

}  // namespace exchange::pubformat::reading
