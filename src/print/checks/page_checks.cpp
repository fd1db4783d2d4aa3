#include "print/checks/page_checks.h"
#include "platform/text/decimal_text.h"
#include "store/sheet_series.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include "core/base/paths.h"
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "cases/case_kinds.h"
#include "cases/time_adjustment.h"
#include "core/common/calclib.h"
#include "core/common/cls_date.h"
#include "core/common/era_days.h"
#include "core/common/file_settings.h"
#include "core/db/kelmar_db.h"
#include "output/frm_msg_list.h"
#include "output/print_rehearsal.h"
#include "platform/dao/database.h"
#include "platform/dao/errors.h"
#include "platform/shell/lock_holder.h"
#include "print/checks/sheet_values.h"
#include "sheets/report_check.h"
#include "sheets/sheet_values.h"
#include "sheets/sales_comparison_arithmetic.h"
#include "store/creator.h"
#include "store/open_file_context.h"
#include "store/page_databases.h"
#include "store/page_values.h"
#include "store/registry.h"
#include "store/title_page.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace SO_KEISAN {

namespace {

std::unique_ptr<frmMsgList>& messageList() {
    static std::unique_ptr<frmMsgList> list;
    return list;
}

void note(const std::string& number, const std::string& message) {
    AddCheckMessage(CheckMessages(), number, message);
}

std::string trimSpaces(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string trimRight(const std::string& s) {
    const auto e = s.find_last_not_of(' ');
    return e == std::string::npos ? std::string() : s.substr(0, e + 1);
}

// The run's writes are committed together, at most this long (seconds) after the first of them: a
// commit (and its flushes to the disk) per page file and stretch of lands rather than per land, far
// inside the wait of another program's save for our write lock (dao::kDefaultBusyWaitMs), even
// where a loaded machine or a network share stretches a commit many times over.
constexpr double kLongestBatchHold = 0.1;
// A save that read before it writes is refused at once while we hold the file's write lock (the
// engine would not wait on a lock it may deadlock with): while other programs have lately written
// the pages, each land's writes are committed with it, as short as they can be, and no read is
// held from one land into the next.
constexpr double kOthersActiveFor = 5.0;

struct LandScopeState {
    int depth = 0;
    bool run = false;            // a CheckRunScope is held
    bool landUnchecked = false;  // the land now checked was not checked through
    std::optional<double> priceYear;
    // What the title page lacks, read once for a run (every land's check says it).
    std::optional<std::vector<std::string>> titleFindings;
    // The leasehold of the land now checked, from its registry row as the registry's check read it.
    std::optional<std::pair<std::string, int>> leasehold;
};
LandScopeState& landScope() {
    static LandScopeState state;
    return state;
}
// The case masters another program kept from the run (named once).
std::set<std::string>& refusedMasters() {
    static std::set<std::string> paths;
    return paths;
}
bool inCheckRun() { return landScope().run; }

std::string fieldText(dao::Recordset& rs, const char* field) { return KELMAR::NullToText(rs[field].value()).toText(); }

}  // namespace

std::string NoPageData(const std::string& page, const std::string& message) {
    const SOU_SOUZO::SheetSeries* series = SOU_SOUZO::SheetSeriesOfWindow(page);
    const SOU_SOUZO::SheetPage* p = series ? series->pageOfWindow(page) : nullptr;
    if (!p) return message;
    static const std::string stop = "。";
    std::string m = message;
    if (m.size() >= stop.size() && m.compare(m.size() - stop.size(), stop.size(), stop) == 0) m.erase(m.size() - stop.size());
    return m + "（" + std::to_string(p->number) + "頁）" + stop;
}

bool LoadCheckedPage(const char* page, const std::string& number, SheetValues& r, const char* missing) {
    const std::string path = SOU_SOUZO::PageDatabasePath(page);
    if (!PageFileThere(path)) SOU_SOUZO::CreatePageDatabase(page, path);
    if (LoadSheetValues(path, number, r)) return true;
    note(number, NoPageData(page, missing));
    return false;
}

std::string AdoptedCaseLabel(const std::string& name, double number) {
    const std::string digits = number != 0 ? text::FixedDecimals(number, 0) : std::string();
    return "で採用している、" + trimSpaces(name) + "－" + digits;
}

void NoteGoneCase(const std::string& number, const std::string& name, double caseNumber, const std::string& ending) {
    note(number, AdoptedCaseLabel(name, caseNumber) + ending);
}

bool NameCaseIfGone(const std::string& path, const std::string& number, const std::string& name, double caseNumber,
                    const std::string& ending) {
    if (trimSpaces(name).empty() && caseNumber == 0) return true;
    CaseMaster master(path);
    dao::Database* db = master.open();
    if (!db) return true;
    try {
        if (!db->openRecordset("SELECT 管理名 FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, caseNumber}).Eof())
            return true;
    } catch (const std::exception&) {
        MarkLandUnchecked();
        return true;
    }
    NoteGoneCase(number, name, caseNumber, ending);
    return false;
}

const char* EmptyPrintLocationNote() {
    return "の事例の印刷用所在地が入力されていません（所在が空欄で印刷されます）。確認して下さい！";
}

bool PrintLocationBlank(dao::Recordset& rs) { return trimSpaces(fieldText(rs, "所在")).empty(); }

std::string UnpricedCaseNote() { return std::string("の") + sheets::NoCasePriceNote(); }

namespace {
PrintRunOptions& printRunOptions() {
    static PrintRunOptions options;
    return options;
}
}  // namespace

PrintRunChecks::PrintRunChecks(PrintRunOptions options) : before_(printRunOptions()) { printRunOptions() = options; }
PrintRunChecks::~PrintRunChecks() { printRunOptions() = before_; }

std::string BlankCardNumberNote(dao::Recordset& rs) {
    if (!printRunOptions().caseNumbersFromCards || !trimSpaces(fieldText(rs, "事例名")).empty()) return {};
    return "の事例カードに事例番号がないため、事例番号が空欄で印刷されます。確認して下さい！";
}

std::string ImpossibleCaseDateNote(dao::Recordset& rs) {
    try {
        const auto part = [&](const char* field) {
            const dao::Variant v = rs[field].value();
            return v.isNull() ? 0 : text::wholeNumber<int>(v.toDouble()).value_or(-1);
        };
        const std::string wrong =
            core::DateDoesNotExist(trimSpaces(fieldText(rs, "取引年号")), part("取引年"), part("取引月"), part("取引日"));
        if (!wrong.empty()) return "の取引事例の取引時点が正しくありません！" + wrong;
    } catch (const std::exception&) {
        // A master without the day of the date: nothing to say of it.
    }
    return {};
}

void AdoptedCaseRow::text(int v, const char* field) const {
    const dao::Variant x = rs[field].value();
    if (!x.isNull()) r.Text[v] = KELMAR::NullToTrimmedText(x);
}

void AdoptedCaseRow::num(int v, const char* field) const {
    const dao::Variant x = rs[field].value();
    if (!x.isNull()) r.Num1[v] = x.toDouble();
}

CaseMaster::CaseMaster(std::string path) : path_(std::move(path)) {}

CaseMaster::~CaseMaster() {
    if (state_ == 1) KELMAR::CloseDatabase(db_);
}

bool CaseMaster::exists() {
    if (exists_ < 0) exists_ = QvGlobal::FileExists(path_) ? 1 : 0;
    return exists_ == 1;
}

dao::Database* CaseMaster::open() {
    if (state_ == 0) state_ = exists() && (inCheckRun() ? openInRun() : KELMAR::OpenDatabase(db_, path_)) ? 1 : -1;
    return state_ == 1 ? &db_ : nullptr;
}

// In a run a master another program holds is named once, with its holder, rather than in an error
// box for every land; the lands that needed it are not checked through.
bool CaseMaster::openInRun() {
    auto& refused = refusedMasters();
    if (refused.count(path_)) {
        MarkLandUnchecked();
        return false;
    }
    try {
        db_ = dao::Database::open(path_);
        return true;
    } catch (const dao::DaoError& e) {
        refused.insert(path_);
        MarkLandUnchecked();
        const long holder = shell::fileLockHolder(path_);
        const std::string who =
            holder > 0 ? "他のプログラム（" + shell::processDescription(holder) + "）" : std::string("他のプログラム");
        const bool busy = e.number() == dao::err::FileInUse || e.number() == dao::err::Locked;
        AddCheckMessage(CheckMessages(), std::filesystem::path(path_).filename().string(),
                        (busy ? "は" + who + "が使用しているため" : "を開けないため（" + e.description() + "）") +
                            "、採用事例を読み直せませんでした。使用が終わってから、もう一度チェックしてください。");
        return false;
    }
}

void RecopyAdoptedCases(SheetValues& r, const std::string& masterPath, int stride,
                        const std::function<void(const std::string&)>& note,
                        const std::function<void(int k, const AdoptedCaseRow& row, dao::Database& db)>& copy) {
    CaseMaster master(masterPath);
    for (int k = 0; k < 3; ++k) {
        const int t = 3 * k, n = stride * k;
        const std::string name = r.text(t + 1);
        const double caseNumber = r.num1(n + 1);
        if (name.empty() && caseNumber == 0) continue;
        if (!master.exists()) {
            note("取引事例マスタのファイルが存在しません。");
            continue;
        }
        dao::Database* opened = master.open();
        if (!opened) continue;
        dao::Database& db = *opened;
        try {
            auto rs = db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, caseNumber});
            if (rs.Eof()) {
                // Gone since its adoption: its key and its figures stay, named at every check.
                note(AdoptedCaseLabel(name, caseNumber) + "の事例が、取引事例マスタの中に存在しません。確認をしてください！");
            } else {
                r.Text[t + 1] = name;
                r.Num1[n + 1] = caseNumber;
                if (const std::string blank = BlankCardNumberNote(rs); !blank.empty())
                    note(AdoptedCaseLabel(name, caseNumber) + blank);
                if (const std::string wrong = ImpossibleCaseDateNote(rs); !wrong.empty())
                    note(AdoptedCaseLabel(name, caseNumber) + wrong);
                copy(k, AdoptedCaseRow{r, rs}, db);
            }
        } catch (const std::exception&) {
            // An unreadable master: the case keeps the page's figures, and the land is not checked through.
            MarkLandUnchecked();
        }
    }
}

namespace {

void reportFailedCommits() {
    std::set<std::string> said;
    for (const std::string& path : TakeFailedPageCommits()) {
        if (!said.insert(path).second) continue;
        MarkLandUnchecked();
        const long holder = path.empty() ? 0 : shell::fileLockHolder(path);
        note(std::filesystem::path(path).filename().string(),
             holder > 0 ? "は他のプログラム（" + shell::processDescription(holder) +
                              "）が使用しているため、チェック結果を保存できませんでした。もう一度チェックしてください。"
                        : std::string("にチェック結果を保存できませんでした。もう一度チェックしてください。"));
    }
}

}  // namespace

void MarkLandUnchecked() {
    if (landScope().run) landScope().landUnchecked = true;
}

CheckLandScope::CheckLandScope() {
    if (landScope().depth++ == 0) BeginPageSnapshots();
}

CheckLandScope::~CheckLandScope() {
    if (--landScope().depth > 0) {
        // Within a run the pages' read transactions go on into the next land, each ended once held
        // long enough for another program's save to wait no longer (or before the run's writes
        // commit); while other programs are writing the pages they end with every land.
        if (SecondsSincePagesWrittenElsewhere() < kOthersActiveFor) CommitHeldPageWrites();
        reportFailedCommits();
        return;
    }
    landScope().priceYear.reset();
    landScope().leasehold.reset();
    EndPageSnapshots();
    reportFailedCommits();
}

CheckRunScope::CheckRunScope() {
    if (landScope().depth++ == 0) {
        BeginPageSnapshots(true);
        landScope().run = true;
        refusedMasters().clear();
    }
}

CheckRunScope::~CheckRunScope() {
    if (--landScope().depth > 0) return;
    landScope().priceYear.reset();
    landScope().titleFindings.reset();
    EndPageSnapshots();
    reportFailedCommits();
    landScope().run = false;
    refusedMasters().clear();
}

namespace {

// Commits the run's held writes; a file that refuses them keeps what it held before, is named in the
// check messages and makes the run answer that not every land was checked through.
bool commitRunWrites(dao::WriteBatch& batch) {
    const std::vector<std::string> batched = BatchedPagePaths();
    try {
        batch.commit();
        return true;
    } catch (const dao::DaoError& e) {
        ForgetPageSnapshots();
        bool named = false;
        for (const std::string& path : batched) {
            if (e.description().find(path) == std::string::npos) continue;
            note(std::filesystem::path(path).filename().string(),
                 "にチェック結果を保存できませんでした。もう一度チェックしてください。");
            named = true;
        }
        if (!named) note(std::string(), "チェック結果を保存できませんでした。もう一度チェックしてください。（" + e.description() + "）");
        return false;
    }
}

bool checkLands(void (*report)(forms::Form*, const std::string&), forms::Form* caller,
                const std::vector<std::string>& lands, const std::function<void(const std::string&)>& afterLand) {
    const CheckRunScope run;
    dao::WriteBatch batch;
    // The files the chains only read (the title page, the registry, the case masters) under one
    // lock each for a stretch of lands rather than one a statement; renewed as the page reads are.
    const dao::ReadScope reads;
    auto stretchBegan = std::chrono::steady_clock::now();
    bool all = true;
    for (const std::string& number : lands) {
        dao::ReadScope::renew(SecondsSincePagesWrittenElsewhere() < kOthersActiveFor ? 0 : int(1000 * kLongestBatchHold));
        landScope().landUnchecked = false;
        try {
            report(caller, number);
        } catch (const std::exception& e) {
            note(number, std::string("のチェックを終えられませんでした。もう一度チェックしてください。（") + e.what() + "）");
            landScope().landUnchecked = true;
        }
        if (landScope().landUnchecked) all = false;
        if (afterLand) afterLand(number);
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - stretchBegan).count() > kLongestBatchHold ||
            SecondsSincePagesWrittenElsewhere() < kOthersActiveFor) {
            CommitHeldPageWrites();
            if (!commitRunWrites(batch)) all = false;
            stretchBegan = std::chrono::steady_clock::now();
        }
    }
    CommitHeldPageWrites();
    if (!commitRunWrites(batch)) all = false;
    return all;
}
}  // namespace

bool CheckLandsIppan(forms::Form* caller, const std::vector<std::string>& lands,
                     const std::function<void(const std::string&)>& afterLand) {
    return checkLands(&CheckReportIppan, caller, lands, afterLand);
}
bool CheckLandsDaikibo(forms::Form* caller, const std::vector<std::string>& lands,
                       const std::function<void(const std::string&)>& afterLand) {
    return checkLands(&CheckReportDaikibo, caller, lands, afterLand);
}
bool CheckLandsGolf(forms::Form* caller, const std::vector<std::string>& lands,
                    const std::function<void(const std::string&)>& afterLand) {
    return checkLands(&CheckReportGolf, caller, lands, afterLand);
}

double CheckPriceTimeYear() {
    auto& s = landScope();
    if (s.depth == 0) return KELMAR::GetPriceTimePart("価格年");
    if (!s.priceYear) s.priceYear = KELMAR::GetPriceTimePart("価格年");
    return *s.priceYear;
}

double CheckPageNumber(const std::string& page, const std::string& number, double value, double group) {
    // The registry keys its head row otherwise than the pages: always read as the sheets read it.
    if (landScope().depth > 0 && page != "SO_02" && !number.empty()) {
        const store::LoadedPage* kept = KeptPage(SOU_SOUZO::PageDatabasePath(page), number);
        if (kept && kept->found) {
            const auto it = kept->values.numbers.find({group, value});
            return it == kept->values.numbers.end() || !it->second ? 0.0 : *it->second;
        }
    }
    return sheets::ReadPageNumber(page, number, value, group);
}

frmMsgList& CheckMessages() {
    auto& list = messageList();
    if (!list) list = std::make_unique<frmMsgList>();
    return *list;
}

void StartCheckRun() { CheckMessages().SSErr_Mess.setMaxRows(0); }

void AddCheckMessage(frmMsgList& list, const std::string& key, const std::string& message) {
    list.AddMessage(key, message);
}

bool ConfirmPrintCheck(const std::string& screen, const std::string& documentKey, const std::function<void()>& makePages) {
    StartCheckRun();
    auto& list = CheckMessages();
    {
        MduPrint_V7::Rehearsal rehearsal;
        makePages();
        for (const auto& f : MduPrint_V7::RehearsalFindings(rehearsal, documentKey)) list.AddMessage(f.key, f.message);
    }
    return list.ConfirmBeforeOutput(screen);
}

int GetShakuchiken(const std::string& standardLandNumber) {
    if (standardLandNumber.empty()) return 0;
    const auto& known = landScope().leasehold;
    if (landScope().depth > 0 && known && known->first == standardLandNumber) return known->second;
    return SOU_SOUZO::ReadLandModes(standardLandNumber).leasehold;
}

const std::vector<CheckStep>& CheckChain() {
    static const std::vector<CheckStep> chain{
        {1, 0, &CheckPage_SO_01, &CheckPage_SO_01, &CheckPage_SO_01},
        {2, 0, &CheckPage_SO_02, &CheckPage_SO_02, &CheckPage_SO_02},
        {3, 0, &CheckPage_SO_03, &CheckPage_SO_17, &CheckPage_SO_32},
        {3, 0, nullptr, nullptr, &NameGoneCases_SO_33},
        {4, 0, &CheckPage_SO_04, &CheckPage_SO_18, &CheckPage_SO_34},
        {5, 0, &CheckPage_SO_05, &CheckPage_SO_19, &CheckPage_SO_35},
        {6, 0, &CheckPage_SO_07, &CheckPage_SO_21, &CheckPage_SO_37},
        {7, 0, &CheckPage_SO_08, &CheckPage_SO_22, &CheckPage_SO_38},
        {8, 2, &CheckPage_SO_10, &CheckPage_SO_25, nullptr},
        {9, 1, &CheckPage_SO_11, &CheckPage_SO_26, nullptr},
        {10, 1, &CheckPage_SO_12, &CheckPage_SO_27, nullptr},
        {11, 1, &CheckPage_SO_13, &CheckPage_SO_28, nullptr},
        {12, 1, &CheckPage_SO_15, &CheckPage_SO_30, nullptr},
        {13, 1, &CheckPage_SO_16, &CheckPage_SO_31, nullptr},
    };
    return chain;
}

namespace {

enum class Series { General, LargeFactory, Golf };

void runChain(Series series, forms::Form* caller, const std::string& number) {
    if (number.empty()) return;
    const CheckLandScope scope;
    landScope().leasehold.reset();
    std::optional<int> mode;   // read once, on the first leasehold step
    for (const CheckStep& s : CheckChain()) {
        const PageCheck check =
            series == Series::General ? s.general : series == Series::LargeFactory ? s.largeFactory : s.golf;
        if (!check) continue;
        if (s.leaseholdMode != 0) {
            if (series == Series::Golf) continue;
            if (!mode) mode = GetShakuchiken(number);
            if (*mode != s.leaseholdMode) continue;
        }
        check(caller, number);
    }
}

}  // namespace

void CheckReportIppan(forms::Form* caller, const std::string& n) { runChain(Series::General, caller, n); }
void CheckReportDaikibo(forms::Form* caller, const std::string& n) { runChain(Series::LargeFactory, caller, n); }
void CheckReportGolf(forms::Form* caller, const std::string& n) { runChain(Series::Golf, caller, n); }

void InstallSheetLoadCheck() {
    // The chain of the page's own series: the large-factory and golf pages read their own pages.
    sheets::SetReportCheck([](forms::Form& page, const std::string& number) {
        const SOU_SOUZO::SheetSeries* series = SOU_SOUZO::SheetSeriesOfWindow(page.name());
        if (series == &SOU_SOUZO::LargeFactorySheetSeries()) CheckReportDaikibo(&page, number);
        else if (series == &SOU_SOUZO::GolfSheetSeries()) CheckReportGolf(&page, number);
        else CheckReportIppan(&page, number);
    });
}

// --- lookups -------------------------------------------------------------------------------------

namespace {

std::optional<dao::Variant> seekValue(dao::Recordset& rs, const dao::Variant& k1, const dao::Variant& k2,
                                      const dao::Variant& k3) {
    std::vector<dao::Variant> keys{k1};
    if (!k2.isEmpty()) keys.push_back(k2);
    if (!k3.isEmpty()) keys.push_back(k3);
    rs.Seek("=", keys);
    if (rs.NoMatch()) return std::nullopt;
    return rs["値"].value();
}

}  // namespace

double SeekValueNumber(dao::Recordset& rs, const dao::Variant& k1, const dao::Variant& k2, const dao::Variant& k3) {
    const auto v = seekValue(rs, k1, k2, k3);
    return v ? KELMAR::NullToZero(*v).toDouble() : 0.0;
}

std::string SeekValueText(dao::Recordset& rs, const dao::Variant& k1, const dao::Variant& k2, const dao::Variant& k3) {
    const auto v = seekValue(rs, k1, k2, k3);
    return v ? KELMAR::NullToText(*v).toText() : std::string();
}

// --- title page and registry -----------------------------------------------------------------------

namespace {

// A stored date (era text, parts as stored) that names a day that never was: what it is; empty when
// it exists as far as it is given, and where no date is given.
std::string storedDateProblem(const std::string& era, double year, double month, double day) {
    auto whole = [](double v) { return text::wholeNumber<int>(v).value_or(-1); };
    return core::DateDoesNotExist(trimSpaces(era), whole(year), whole(month), whole(day));
}

// What the title page lacks, as the check says it of a land; nothing when the file cannot be opened.
std::optional<std::vector<std::string>> titleFindings() {
    const std::string path = SOU_SOUZO::TitlePagePath();
    if (!QvGlobal::FileExists(path)) return std::vector<std::string>{"の表題データが存在しません。"};
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return std::nullopt;
    struct Close {
        dao::Database& db;
        ~Close() { KELMAR::CloseDatabase(db); }
    } close{db};
    auto head = db.openTable("主テーブル", "IDX1");
    head.Seek("=", {1});
    if (head.NoMatch()) return std::vector<std::string>{"の表題が入力されていません！"};
    std::vector<std::string> found;
    const auto f = [&](const char* name) { return fieldText(head, name); };
    if (trimSpaces(f("担当部署1")).empty() && trimSpaces(f("担当部署2")).empty())
        found.push_back("の表題入力[担当部署]が入力されていません！");
    if ((f("所在地１") + f("所在地２")).empty()) found.push_back("の表題入力[不動産鑑定業者の所在地]が入力されていません！");
    if ((f("名称１") + f("名称２")).empty()) found.push_back("の表題入力[不動産鑑定業者の名称]が入力されていません！");
    if (f("電話番号").empty()) found.push_back("の表題入力[不動産鑑定業者の電話番号]が入力されていません！");
    if (f("ＦＡＸ").empty()) found.push_back("の表題入力[不動産鑑定業者のＦＡＸ番号]が入力されていません！");
    if (f("評価員名").empty()) found.push_back("の表題入力[不動産鑑定業者の鑑定評価員]が入力されていません！");
    auto values = db.openTable("実数テーブル", "IDX1");
    if (f("価格和暦").empty() || SeekValueNumber(values, 1, 0) == 0) found.push_back("の表題入力[価格時点]が入力されていません！");
    // The submission and issue dates are printed as they are stored: one that does not exist is named.
    const struct {
        const char* name;
        const char* era;
        int year;
    } dates[] = {{"提出日", "提出和暦", 1}, {"発行年月日", "発行和暦", 4}};
    for (const auto& d : dates) {
        const std::string wrong = storedDateProblem(f(d.era), SeekValueNumber(values, 1, d.year), SeekValueNumber(values, 1, d.year + 1),
                                                    SeekValueNumber(values, 1, d.year + 2));
        if (!wrong.empty()) found.push_back(std::string("の表題入力[") + d.name + "]が正しくありません！" + wrong);
    }
    return found;
}

}  // namespace

void CheckPage_SO_01(forms::Form*, const std::string& number) {
    auto& scope = landScope();
    std::optional<std::vector<std::string>> found;
    if (scope.run) {
        if (!scope.titleFindings) scope.titleFindings = titleFindings();
        found = scope.titleFindings;
    } else {
        found = titleFindings();
    }
    if (found)
        for (const std::string& m : *found) note(number, m);
}

namespace {
void checkRegistryEntries(dao::Database& db, const std::string& number);
}  // namespace

void CheckPage_SO_02(forms::Form*, const std::string& number) {
    const std::string path = SOU_SOUZO::RegistryPath();
    if (!QvGlobal::FileExists(path)) {
        note(number, "の標準地登録が存在しません。");
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    checkRegistryEntries(db, number);
    KELMAR::CloseDatabase(db);
}

namespace {

// The land's values of 頁番号 1 in one table, by 値番号: of two rows of one 値番号 the first in the
// index's order, the one a seek of it finds.
std::map<double, dao::Variant> registryValues(dao::Database& db, const char* table, const std::string& number) {
    std::map<double, dao::Variant> out;
    dao::Statement rows = db.prepare(std::string("SELECT 値番号, 値 FROM ") + table +
                                     " WHERE 標準地番号 = ? AND 頁番号 = 1 ORDER BY 標準地番号, 頁番号, 値番号, rowid");
    rows.bind(1, number);
    while (rows.step()) out.emplace(rows.column(0).toDouble(), rows.column(1));
    return out;
}

void checkRegistryEntries(dao::Database& db, const std::string& number) {
    const store::ReadBurst reads(db);
    auto head = db.openTable("主テーブル", "IDX1");
    const std::map<double, dao::Variant> numbers = registryValues(db, "実数テーブル", number);
    const std::map<double, dao::Variant> texts = registryValues(db, "文字テーブル", number);
    const auto t = [&](int v) {
        const auto it = texts.find(v);
        return it == texts.end() ? std::string() : KELMAR::NullToText(it->second).toText();
    };
    const auto n = [&](int v) {
        const auto it = numbers.find(v);
        return it == numbers.end() ? 0.0 : KELMAR::NullToZero(it->second).toDouble();
    };
    const auto dateMissing = [&](int era, int y, int m, int d) { return t(era).empty() || n(y) == 0 || n(m) == 0 || n(d) == 0; };
    // A date stored that does not exist (brought in, or stored before the boxes refused it) is named
    // as what it is: it would print as a day that never was.
    const auto dateCheck = [&](const char* name, int era, int y, int m, int d) {
        if (dateMissing(era, y, m, d)) {
            note(number, std::string("の標準地登録[") + name + "]が入力されていません！");
            return;
        }
        const std::string wrong = storedDateProblem(t(era), n(y), n(m), n(d));
        if (!wrong.empty()) note(number, std::string("の標準地登録[") + name + "]が正しくありません！" + wrong);
    };
    if (trimSpaces(t(9) + t(5)).empty()) note(number, "の標準地登録[発行番号]が入力されていません！");
    dateCheck("発行年月日", 6, 5, 6, 7);
    head.Seek("=", {number});
    if (!head.NoMatch() && landScope().depth > 0) {
        // The chain asks for the land's leasehold next: read here as the registry's reader reads it.
        const dao::Variant v = head["借地権"].value();
        landScope().leasehold.emplace(number, v.isNull() ? 0 : text::wholeNumber<int>(v.toDouble()).value_or(0));
    }
    if (!head.NoMatch() && KELMAR::NullToZero(head["利害関係"].value()).toDouble() == 1 && trimSpaces(t(8)).empty())
        note(number, "の標準地登録[利害関係の内容]が入力されていません！");
    dateCheck("鑑定評価日", 4, 2, 3, 4);
    dateCheck("実地調査日", 7, 9, 10, 11);
    if (t(14).empty()) note(number, "の標準地登録[実地調査を行った不動産鑑定士]が入力されていません！");
    if (t(11).empty()) note(number, "の標準地登録[立会人の氏名及び職業]が入力されていません！");
    if (t(12).empty()) note(number, "の標準地登録[実地調査を行った範囲]が入力されていません！");
}

}  // namespace

// --- time-adjustment cross-check ------------------------------------------------------------------

namespace {

struct CardColumns {
    int landRate;
    int leaseRate;   // -1: the card has none
    bool roundRate;  // the monthly rate is rounded to two decimals under "months only"
};

std::optional<CardColumns> cardColumns(const std::string& card) {
    if (card == "SO_T01_1") return CardColumns{42, 43, true};
    if (card == "SO_T02_1") return CardColumns{24, 44, true};
    if (card == "SO_T03_1") return CardColumns{36, -1, false};
    return std::nullopt;
}

// The card's figures of the given controls (the first row of each); a control without a row is missing.
std::map<int, double> cardValues(dao::Database& db, const std::string& card, const std::string& name, double number,
                                 const std::vector<int>& controls) {
    std::string marks;
    std::vector<dao::Variant> params{name, number, card};
    for (int c : controls) {
        marks += marks.empty() ? "?" : ", ?";
        params.emplace_back(double(c));
    }
    auto rs = db.openRecordset("SELECT コントロール番号, 値 FROM 実数テーブル WHERE 管理名 = ? AND 管理番号 = ? AND "
                               "フォーム名 = ? AND コントロール番号 IN (" + marks + ")",
                               params);
    std::map<int, double> out;
    for (; !rs.Eof(); rs.MoveNext())
        out.emplace(text::wholeNumber<int>(KELMAR::NullToZero(rs[0].value()).toDouble()).value_or(0), KELMAR::NullToZero(rs[1].value()).toDouble());
    return out;
}

// The case's head fields the cross-check compares.
struct CaseTimeFields {
    double storedLand = 0;
    double storedLease = 0;
    std::string era;
};

bool checkTimeAdjustment(dao::Database& db, const CardColumns& columns, const std::string& cardForm, bool leasehold,
                         const std::string& caseName, double caseNumber, const CaseTimeFields& head,
                         double valuationYear) {
    std::vector<int> controls{2, 3, 4, columns.landRate};
    if (leasehold && columns.leaseRate >= 0) controls.push_back(columns.leaseRate);
    const std::map<int, double> card = cardValues(db, cardForm, caseName, caseNumber, controls);
    const auto value = [&](int control) -> std::optional<double> {
        const auto it = card.find(control);
        return it == card.end() ? std::nullopt : std::optional<double>(it->second);
    };

    std::string eraText;
    for (int c = 2; c <= 4; ++c) {
        if (const auto v = value(c)) {
            eraText += text::PaddedWhole(*v, 2);
        }
    }
    core::ClsDate date;
    date.setEra(head.era);
    date.setWarekiDate(eraText);
    date.GetSeireki();
    const std::string western = date.SeirekiDate();
    const auto part = [&](std::size_t at, std::size_t len) {
        return western.size() >= at + len ? std::atof(western.substr(at, len).c_str()) : 0.0;
    };
    const double year = part(0, 4), month = part(4, 2);
    double day = part(6, 2);

    const bool monthsOnly = core::fileSettings().Set01Options[61] == 1;
    const auto monthly = [&](double rate) {
        return monthsOnly && columns.roundRate ? CALCLIB::RoundByMode(rate, CALCLIB::ModeHalfUp, -2) : rate;
    };
    const double landRate = monthly(value(columns.landRate).value_or(0));
    if (monthsOnly) day = 1;
    const auto recompute = [&](double rate) {
        return std::atof(Sou_jirei::CalcJitenSyuuseiRitsu(rate, year, month, day, valuationYear, 1, 1, "一括").c_str());
    };
    if (!leasehold || columns.leaseRate < 0) return head.storedLand == recompute(landRate);

    const auto leaseCard = value(columns.leaseRate);
    const double leaseRate = leaseCard ? monthly(*leaseCard) : landRate;
    return head.storedLease == recompute(leaseRate);
}

CaseTimeFields caseTimeFields(dao::Recordset& head, bool withLease) {
    CaseTimeFields f;
    f.storedLand = KELMAR::NullToZero(head["土地時点修正"].value()).toDouble();
    if (withLease) f.storedLease = KELMAR::NullToZero(head["借地時点修正"].value()).toDouble();
    f.era = trimRight(fieldText(head, "取引年号"));
    return f;
}

// The cross-check of a case whose head row is at hand (the recopy has just read it).
bool checkReadCase(dao::Database& db, const std::string& cardForm, const std::string& caseName, double caseNumber,
                   dao::Recordset& head) {
    const auto columns = cardColumns(cardForm);
    if (!columns) return true;
    const double valuationYear = CheckPriceTimeYear();
    if (valuationYear == 0) return true;
    return checkTimeAdjustment(db, *columns, cardForm, false, caseName, caseNumber, caseTimeFields(head, false), valuationYear);
}

}  // namespace

bool CheckJitenSyuuseiRitsu(dao::Database& db, const std::string& cardForm, bool leasehold, const std::string& caseName,
                            double caseNumber) {
    const auto columns = cardColumns(cardForm);
    if (!columns) return true;
    // Read quietly: a file without a price time gets the title page's message, not a box per case.
    const double valuationYear = CheckPriceTimeYear();
    if (valuationYear == 0) return true;
    auto head = db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {caseName, caseNumber});
    if (head.Eof()) return true;
    return checkTimeAdjustment(db, *columns, cardForm, leasehold, caseName, caseNumber,
                               caseTimeFields(head, leasehold && columns->leaseRate >= 0), valuationYear);
}

// --- sales comparison page ---------------------------------------------------------------------------

namespace {

struct SalesTwin {
    const char* page;
    const char* master;
    const char* card;
    const char* missingMaster;
    const char* missingCase;
};

constexpr SalesTwin kGeneralSales{"SO_03", "SO_T01.MDB", "SO_T01_1", "取引事例マスタ（宅地・見込地）のファイルが存在しません。",
                                  "の事例が、取引事例マスタの中に存在しません。確認して下さい！"};
constexpr SalesTwin kFactorySales{"SO_17", "SO_T02.MDB", "SO_T02_1", "取引事例マスタのファイルが存在しません。",
                                  "の事例が、取引事例マスタの中に存在しません。確認をしてください！"};

// Copies a master field into a page value; a Null field leaves the value as it was.
void copyNumber(SheetValues& r, int v, dao::Recordset& rs, const char* field) {
    const dao::Variant x = rs[field].value();
    if (!x.isNull()) r.Num1[v] = x.toDouble();
}
void copyText(SheetValues& r, int v, dao::Recordset& rs, const char* field) {
    const dao::Variant x = rs[field].value();
    if (!x.isNull()) r.Text[v] = trimRight(x.toText());
}

// Step 3: the adopted cases from the master. A case gone from the master is named at every check
// and keeps its name, its number and its figures, which still enter the average.
void recopyCases(const SalesTwin& twin, SheetValues& r, const std::string& number) {
    CaseMaster master(Sou_jirei::GetYearDataPath() + "/" + twin.master);
    // A master read that another program keeps out leaves the remaining cases' figures as the page
    // holds them, listed, as for the other pages' adopted cases: never an error box in the run.
    try {
        for (int i = 1; i <= 5; ++i) {
            const std::string name = r.text(3 * i - 2);
            const double caseNumber = r.num1(12 * i - 11);
            if (name.empty() && caseNumber == 0) continue;
            if (!master.exists()) {
                note(number, twin.missingMaster);
                continue;
            }
            dao::Database* opened = master.open();
            if (!opened) continue;
            dao::Database& db = *opened;
            auto rs = db.openRecordset("SELECT * FROM 主テーブル WHERE 管理名 = ? AND 管理番号 = ?", {name, caseNumber});
            if (rs.Eof()) {
                NoteGoneCase(number, name, caseNumber, twin.missingCase);
                continue;
            }
            r.Text[3 * i - 2] = name;
            r.Num1[12 * i - 11] = caseNumber;
            copyText(r, 3 * i - 1, rs, "所在");
            if (PrintLocationBlank(rs)) note(number, AdoptedCaseLabel(name, caseNumber) + EmptyPrintLocationNote());
            if (const std::string blank = BlankCardNumberNote(rs); !blank.empty())
                note(number, AdoptedCaseLabel(name, caseNumber) + blank);
            if (const std::string wrong = ImpossibleCaseDateNote(rs); !wrong.empty())
                note(number, AdoptedCaseLabel(name, caseNumber) + wrong);
            copyText(r, 3 * i, rs, "取引年号");
            copyNumber(r, 12 * i - 10, rs, "土地規模");
            copyNumber(r, 12 * i - 9, rs, "取引年");
            copyNumber(r, 12 * i - 8, rs, "取引月");
            copyNumber(r, 12 * i - 7, rs, "土地取引価格");
            // A case without a price enters no average and prints an empty column: said.
            if (r.num1(12 * i - 7) == 0) note(number, AdoptedCaseLabel(name, caseNumber) + UnpricedCaseNote());
            copyNumber(r, 12 * i - 6, rs, "土地事情補正");
            copyNumber(r, 12 * i - 5, rs, "土地時点修正");
            copyNumber(r, 12 * i - 4, rs, "土地建付減価");
            copyNumber(r, 12 * i - 3, rs, "土地標準化補正");
            copyNumber(r, 12 * i - 2, rs, "土地推定価格");
            r.Num2[2 * i - 2] = KELMAR::NullToZero(rs["土地建付ハイホン"].value()).toDouble() == 1 ? 1.0 : 0.0;
            const bool timeOk = checkReadCase(db, twin.card, name, caseNumber, rs);
            rs.Close();
            if (!timeOk)
                note(number, AdoptedCaseLabel(name, caseNumber) + "の取引事例の時点修正率が、システム設定による計算値と違います。確認して下さい！");
        }
    } catch (const std::exception& e) {
        MarkLandUnchecked();
        note(number, std::string("の採用事例を取引事例マスタから読み直せませんでした。もう一度チェックしてください。（") + e.what() + "）");
    }
}

// Step 4 with the page's own arithmetic. A price that cannot be worked out is stored as 0 and listed,
// never left at the old figure.
void recompute(SheetValues& r, const std::string& number) {
    const bool roundToYen = core::fileSettings().Set01Options[13] == 1;
    std::array<double, 5> trials{};
    for (int i = 1; i <= 5; ++i) {
        const int w = 12 * i - 7;
        if (r.num1(w) == 0) {
            // A slot without a price keeps its factors as the page holds them (100 where it shows
            // them); only its prices are cleared.
            for (int v : {w, w + 5, w + 7}) r.Num1[v] = 0.0;
            r.Num2[2 * i - 2] = 0.0;
            r.Num2[2 * i - 1] = 0.0;
            continue;
        }
        sheets::SalesSlotInput in;
        in.price = r.num1(w);
        in.situation = r.num1(w + 1);
        in.time = r.num1(w + 2);
        in.buildingOnLand = r.num1(w + 3);
        in.standardisation = r.num1(w + 4);
        in.regional = r.num1(w + 6);
        const sheets::SalesSlotResult out = sheets::SalesComparisonSlot(in, roundToYen);
        r.Num2[2 * i - 2] = in.buildingOnLand == 0 ? 1.0 : 0.0;
        r.Num2[2 * i - 1] = in.regional == 0 ? 1.0 : 0.0;
        const bool finite = out.computed && std::isfinite(out.estimated) && std::isfinite(out.trial);
        r.Num1[w + 5] = finite ? out.estimated : 0.0;
        r.Num1[w + 7] = finite ? out.trial : 0.0;
        if (!finite) {
            const char* slot[] = {"a", "b", "c", "d", "e"};
            note(number, std::string("の取引事例比較法の事例") + slot[i - 1] + "の価格が計算できないため、0 としました。確認して下さい！");
        }
        trials[i - 1] = r.num1(w + 7);
    }
    r.Num1[61] = sheets::SalesComparisonAverage(trials);
}

void checkSalesPage(const SalesTwin& twin, const std::string& number) {
    const std::string path = SOU_SOUZO::PageDatabasePath(twin.page);
    if (!PageFileThere(path)) SOU_SOUZO::CreatePageDatabase(twin.page, path);
    SheetValues r;
    RedimSheetValueArrays(r, 16, 16, 62, 9, -1, -1, -1, -1);
    if (!LoadSheetValues(path, number, r)) {
        note(number, NoPageData(twin.page, "の取引事例比較法データが存在しません。"));
        return;
    }
    recopyCases(twin, r, number);
    recompute(r, number);
    if (!SaveSheetValues(path, number, r)) note(number, "の取引事例比較法データを保存できませんでした。");
}

}  // namespace

void CheckPage_SO_03(forms::Form*, const std::string& number) { checkSalesPage(kGeneralSales, number); }
void CheckPage_SO_17(forms::Form*, const std::string& number) { checkSalesPage(kFactorySales, number); }

}  // namespace SO_KEISAN
