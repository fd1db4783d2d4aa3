/*
 * Copies the viewing details of transaction cases (appraiser, viewing date, log number and the
 * like) from another valuation file into the same cases of the open one. Prepare turns the kind
 * label into kind_, which selects the kKinds entry that the queries take their database, form name
 * and control numbers from. ResolvePaths derives source_ and target_ and has to run before the
 * list or the job uses them. LoadList fills the grid, the user or MarkAdopted marks rows in column
 * 1, and COPY_START writes the marked rows in one transaction. A source case is read by its
 * management name and number but found in the open file by case name and case number.
 */
#include "exchange/viewing_info/SO_WizEturan.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "cases/case_kinds.h"
#include "cases/case_state.h"
#include "cases/transaction_cases.h"
#include "cases/transaction_databases.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/cls_date.h"
#include "core/db/kelmar_db.h"
#include "core/db/later_version.h"
#include "core/db/save_failure.h"
#include "core/grid/cla_spread.h"
#include "core/grid/kelmar_controls.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/text/decimal_text.h"
#include "store/store_helpers.h"
#include "store/upserter.h"
#include "tables/hjn_state.h"
#include "upgrade/data_upgrades.h"
#include "platform/text/whole_number.h"

namespace exchange::viewing {

namespace {

// The ten values of one kind's card: control numbers of 実数テーブル (N) and 文字テーブル (T).
struct KindSpec {
    const char* label;
    const char* database;  // after "SO_"
    const char* form;
    // These are plain integers that nothing tells apart, so each kKinds entry has to keep this
    // order. appraiser, year, month, day and collection2 belong to 実数テーブル, the other five to
    // 文字テーブル; in the first entry 70 is the appraiser's number and 89 the name.
    int appraiser, name, era, year, month, day, log, collection, collection2, ident;
    // Page databases with the slots in which a page can name a case. In each pair the first is the
    // value number of the management name in 文字テーブル, the second that of the management number in
    // 実数テーブル.
    std::vector<std::pair<const char*, std::vector<std::pair<int, int>>>> pages;
};

// The slots repeat at fixed distances: names lie 3 apart in each list, numbers 12 apart here, 11
// apart in kThreeSlots and 10 apart in kGolfSlots.
const std::vector<std::pair<int, int>> kFiveSlots{{1, 1}, {4, 13}, {7, 25}, {10, 37}, {13, 49}};
const std::vector<std::pair<int, int>> kThreeSlots{{1, 1}, {4, 12}, {7, 23}};
const std::vector<std::pair<int, int>> kGolfSlots{{1, 1}, {4, 11}, {7, 21}};

// The position is the kind: specOf(1) is the first entry. LoadList and COPY_START also choose
// their T01, T02 and T03 functions by that number, so entries must not change places.
const KindSpec kKinds[] = {
    {"取引事例(一般の標準地)", "T01.MDB", "SO_T01_1", 70, 89, 90, 66, 67, 68, 91, 92, 69, 93,
     {{"SO_03.MDB", kFiveSlots}, {"SO_11.MDB", kThreeSlots}}},
    {"取引事例(大規模工場用地)", "T02.MDB", "SO_T02_1", 68, 96, 97, 64, 65, 66, 98, 99, 67, 100,
     {{"SO_17.MDB", kFiveSlots}, {"SO_26.MDB", kThreeSlots}}},
    {"取引事例(ゴルフ場用地)", "T03.MDB", "SO_T03_1", 57, 91, 92, 53, 54, 55, 93, 94, 56, 95,
     {{"SO_32.MDB", kGolfSlots}, {"SO_34.MDB", kThreeSlots}}},
};

// Gives null for kind 0, the state after an unknown label, so callers test the result before using
// it.
const KindSpec* specOf(int kind) { return kind >= 1 && kind <= 3 ? &kKinds[kind - 1] : nullptr; }

// With textControls this is the full set of values a run reads and writes. A control number added
// to KindSpec is copied only once it is in one of the two lists, and the list decides its table.
std::vector<int> numberControls(const KindSpec& k) { return {k.appraiser, k.year, k.month, k.day, k.collection2}; }
std::vector<int> textControls(const KindSpec& k) { return {k.name, k.era, k.log, k.collection, k.ident}; }

std::string fourDigits(long n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04ld", n);
    return buf;
}

// Strips ASCII blanks from both ends; a full-width blank stays.
std::string trimmedText(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

std::string numberCell(double v) {
    return text::FixedDecimals(v, 0);
}

// inList(3) gives "?,?,?". Each mark needs its own parameter, appended in the same order after
// those of the conditions before it.
std::string inList(std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += i ? ",?" : "?";
    return s;
}

}  // namespace

// The block of one source case: the numbers and the texts by control number.
struct SO_WizEturan::Viewing {
    std::map<int, double> numbers;
    std::map<int, std::string> texts;
};

SO_WizEturan::SO_WizEturan()
    : StepWizard("SO_WizEturan", "閲覧情報取込ウィザード", {"処理を選択します。", "事例を選択します。", "準備完了！"}) {
    setSize(11175, 9500);
    SSOption1.add(0).setCaption("Merovin（Merovin）から読込");
    SSOption1[0].setParent(&PanWiz[0]);
    picFile.setParent(&PanWiz[0]);
    lblFilePrompt.setCaption("読み込み元：閲覧情報の入った事例が、存在する行を指定してください。");
    lblFilePrompt.setParent(&picFile);
    Combo1.add(1).setStyle(2);
    Combo1[1].setSize(6000, 0);
    Combo1[1].setParent(&picFile);
    row({&lblStep[0]}, &PanWiz[0]);
    row({&SSOption1[0], forms::stretch()}, &PanWiz[0]);
    row({&picFile}, &PanWiz[0]);
    row({&lblFilePrompt}, &picFile);
    row({&Combo1[1], forms::stretch()}, &picFile);

    lblNote.setCaption("マッチングした事例のみ表示されます。");
    cmdLoadList.setCaption("全表示　");
    static const char* const buttons[] = {"全印 ON", "全印 OFF", "選択の反転", "採用 ON"};
    for (int i = 0; i < 4; ++i) CSCmdBtn1.add(i).setCaption(buttons[i]);
    auto& g = vaSpread1.add(0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblNote, &lblFullPath, &cmdLoadList, &g, &CSCmdBtn1[0],
                                                                  &CSCmdBtn1[1], &CSCmdBtn1[2], &CSCmdBtn1[3]})
        c->setParent(&PanWiz[1]);
    lblFullPath.setWordWrap(true);
    row({&lblStep[1]}, &PanWiz[1]);
    row({&lblNote}, &PanWiz[1]);
    row({&lblFullPath}, &PanWiz[1]);
    row({&cmdLoadList, forms::stretch(), &CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[2], &CSCmdBtn1[3]}, &PanWiz[1]);
    forms::LayoutItem item;
    item.control = &g;
    row(std::vector<forms::LayoutItem>{item}, &PanWiz[1], true);
    row({&lblStep[2]}, &PanWiz[2]);
    finishLayout();
    setupGrid();

    SSOption1.onClick([this](int) {
        grid().setMaxRows(0);
        ResolvePaths();
        picFile.setVisible(true);
        FillFileList();
    });
    Combo1[1].onClick = [this] { fileChosen(); };
    cmdLoadList.onClick = [this] { LoadList(); };
    CSCmdBtn1.onClick([this](int i) {
        // The buttons pass modes 1, 2 and 3 to the check column: 1 marks each row, 2 clears them.
        // The fourth button works out its marks from the open file instead.
        if (i <= 2) KELMAR::SetCheckColumn(grid(), i + 1, 1);
        else MarkAdopted();
    });
    g.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        // Remembers the row being left as the start of a shift-click range; a move within the same
        // row does not change it.
        if (row >= 1 && newRow != row) anchorRow_ = row;
    };
    g.onCellClick = [this](int col, int row) {
        if (col != 1 || row < 1) return;
        if (forms::ShiftPressed()) {
            // After a click on row 3, a shift-click on row 7 marks rows 3 to 7.
            if (anchorRow_ >= 1)
                for (int r = anchorRow_; r <= row; ++r) grid().SetText(1, r, "1");
        } else {
            anchorRow_ = row;
        }
    };
    // Replaces the handler the frame's constructor set, so checkLeave is not called in this
    // wizard; next() makes its own check.
    CmdNext.onClick = [this] { next(); };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        setPosition((forms::ui().screenWidthTwips() - width()) / 2, (forms::ui().screenHeightTwips() - height()) / 2);
        ::tables::WizardBatchFlag() = 1;
        SSOption1[0].setValue(true);
        grid().setMaxRows(0);
        ResolvePaths();
        FillFileList();
    };
    // Takes back the 1 that onLoad set; without it the flag would outlive the wizard.
    onUnload = [this] { ::tables::WizardBatchFlag() = 0; };
}

SO_WizEturan::~SO_WizEturan() = default;

void SO_WizEturan::setupGrid() {
    forms::Grid& g = grid();
    core::ClaSpread spd;
    spd.StartObject(g);
    g.setMaxCols(9);
    g.setMaxRows(0);
    static const char* const titles[] = {"印", "管　理", "番号", "事例(スキーム)", "番号", "閲覧", "評価員名", "閲覧日", "閲覧ログ番号"};
    static const double widths[] = {3, 18, 6, 16, 6, 6, 16, 8, 15};
    for (int c = 1; c <= 9; ++c) {
        spd.CellValue(c, 0, titles[c - 1]);
        spd.ColWidth(c, widths[c - 1]);
    }
    spd.RowHeight(0, 20);
    // Locks the whole grid first and then frees column 1. In the other order the marks would be
    // locked too.
    spd.CellLock(-1, -1, true);
    spd.CellLock(1, -1, false);
    spd.EndObject();
    // Columns 2 and 3 hold the source's management name and number. They are hidden but needed:
    // sortList orders by them and COPY_START reads the source case with them.
    g.setColHiddenAt(2, true);
    g.setColHiddenAt(3, true);
}

// The label has to equal a kKinds label exactly; otherwise kind_ stays 0 and the list stays empty.
// kind_ is set before Load because the load handler resolves paths that depend on it.
void SO_WizEturan::Prepare(const std::string& kindLabel) {
    label_ = kindLabel;
    kind_ = 0;
    for (int k = 1; k <= 3; ++k)
        if (kindLabel == kKinds[k - 1].label) kind_ = k;
    Load();
    const std::string kindText = kind_ ? label_ : std::string();
    lblTitle[0].setCaption(kindText + "閲覧情報取込ウィザード");
    setCaption(kindText + "閲覧情報取込ウィザード");
    ShowStep(0);
}

void SO_WizEturan::Disp(const std::string& kindLabel) {
    Prepare(kindLabel);
    Show(true);
}

// --- paths and the file list --------------------------------------------------------------------------

std::string SO_WizEturan::caseDatabase() const {
    // Empty without a kind; a path built with it is then the folder alone.
    const KindSpec* k = specOf(kind_);
    return k ? SOU_SOUZO::PrefixCaseFileName(k->database, 3) : std::string();
}

// Entry 0 of the box is the prompt and gives an empty source_, which the other methods read as
// "nothing chosen". A file with the number 12 gives the folder 0012 under the valuation root. Both
// paths end with a separator, so file names are appended directly.
void SO_WizEturan::ResolvePaths() {
    const forms::ComboBox& c = Combo1[1];
    const long n = c.ListIndex() > 0 ? c.ItemData(c.ListIndex()) : 0;
    source_ = n > 0 ? QvGlobal::AddPathSeparator(QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + fourDigits(n))
                    : std::string();
    target_ = QvGlobal::AddPathSeparator(Sou_jirei::GetYearDataPath());
    lblFullPath.setCaption(source_.empty() ? std::string() : source_ + caseDatabase());
}

void SO_WizEturan::FillFileList() {
    forms::ComboBox& c = Combo1[1];
    {
        // Marks the form as loading while the box changes, so that fileChosen ignores the
        // selection made here. The block ends before the message box and the database work below.
        Form::Loading quiet(*this);
        c.Clear();
        c.AddItem("（ファイルを選択してください）", 0L, -1);
        c.setListIndex(0);
    }
    const std::string path = QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + "SO_FILE.MDB";
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("ファイルが見つかりません。\n[" + path + "]", forms::vbExclamation);
        return;
    }
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    std::vector<std::pair<std::string, long>> items;
    try {
        auto rs = db.openRecordset("SELECT 行番号, タイトル, 和暦, 年 FROM ファイル選択 ORDER BY 行番号");
        for (; !rs.Eof(); rs.MoveNext()) {
            // A row number that is null, not a usable whole number or below 1 cannot name a
            // folder, so its row is skipped.
            const long n = text::wholeNumber<long>(KELMAR::NullToZero(rs[0]).toDouble()).value_or(0);
            if (n <= 0) continue;
            const std::string title = KELMAR::NullToText(rs[1]).toText();
            const double year = KELMAR::NullToZero(rs[3]).toDouble();
            std::string yearText;
            if (year != 0) {
                yearText = "［" + KELMAR::NullToText(rs[2]).toText() + text::FixedDecimals(year, 0) + "年］";
            }
            if (title.empty() && yearText.empty()) continue;
            // Row 12 with the title A, the era 令和 and the year 6 is listed as "0012 A［令和6年］". The
            // bare number is kept as item data, from which ResolvePaths builds the folder.
            items.emplace_back(fourDigits(n) + " " + title + yearText, n);
        }
    } catch (const std::exception&) {
    }
    // A read error ends the list early without a message; the files read up to then are still
    // offered.
    KELMAR::CloseDatabase(db);
    Form::Loading quiet(*this);
    for (auto& [text, n] : items) c.AddItem(text, n, -1);
}

void SO_WizEturan::fileChosen() {
    if (isLoading() || Combo1[1].ListIndex() <= 0) return;
    // The old rows belong to the file chosen before. Emptying the grid also makes enterStep load
    // the list again.
    grid().setMaxRows(0);
    ResolvePaths();
    try {
        // The grid lies on the second step's panel, which may be hidden at this moment, so a focus
        // that cannot be given is ignored.
        grid().setFocus();
    } catch (const std::exception&) {
    }
}

// --- steps ------------------------------------------------------------------------------------------

void SO_WizEturan::enterStep(int n) {
    setCaption("閲覧情報取込ウィザード　 Step " + std::to_string(n + 1) + "/3");
    // Loads only into an empty grid, so going back and forth between the steps keeps the user's
    // marks.
    if (n == 1 && grid().MaxRows() == 0) LoadList();
}

// Only the source is checked on leaving the first step. Missing marks and the target folder are
// left to checkStep, which runs at Start.
void SO_WizEturan::next() {
    const int n = currentStep();
    if (n == 0) {
        ResolvePaths();
        if (source_.empty() || !QvGlobal::FolderExists(source_)) {
            forms::MsgBox("読込元が指定されていないか、正しくありません。", forms::vbExclamation);
            return;
        }
        // Another valuation file that a later version wrote is not read.
        if (KELMAR::RefuseLaterVersionFolder(source_)) return;
    }
    if (n < stepCount() - 1) ShowStep(n + 1);
}

// Start calls this for each step in order. The paths are resolved again for step 0, so the job
// works with the choice as it stands now; the last step has no check of its own.
bool SO_WizEturan::checkStep(int n) {
    auto warn = [](const char* text) {
        forms::MsgBox(text, forms::vbExclamation);
        return false;
    };
    if (n == 0) {
        ResolvePaths();
        if (!SSOption1[0].value()) return warn("処理が選択されていません。");
        if (source_.empty() || !QvGlobal::FolderExists(source_)) return warn("読込元が指定されていないか、正しくありません。");
        if (target_.empty() || !QvGlobal::FolderExists(target_)) return warn("コピー先が指定されていないか、正しくありません。");
        if (source_ == target_) return warn("コピー先とコピー元が同じです。");
        // Another valuation file that a later version wrote is not read.
        if (KELMAR::RefuseLaterVersionFolder(source_)) return false;
    }
    if (n == 1 && checkedRows(grid()) == 0) return warn("事例が選択されていません。");
    return true;
}

// --- the list ---------------------------------------------------------------------------------------

void SO_WizEturan::LoadList() {
    ResolvePaths();
    switch (kind_) {
    case 1: LIST_SO_T01_ETSURAN(); break;
    case 2: LIST_SO_T02_ETSURAN(); break;
    case 3: LIST_SO_T03_ETSURAN(); break;
    default: return;
    }
    // The list functions fill the rows; the order is set here for all three kinds.
    sortList();
    // An empty list says why, so that it is not taken for a list still to come.
    if (grid().MaxRows() == 0 && !source_.empty()) {
        // Tells two causes of an empty list apart: the source has no case database of this kind,
        // or it has one in which no case carries viewing details.
        if (!shell::isFile(shell::resolveCase(source_ + caseDatabase())))
            forms::MsgBox("読込元にこの種類の取引事例がありません。\r\n[" + source_ + caseDatabase() + "]", forms::vbInformation);
        else
            forms::MsgBox("読込元に閲覧情報の入った事例がありません。\r\n"
                          "（閲覧の評価員番号と閲覧ログ番号のある事例が表示されます。）",
                          forms::vbInformation);
    }
    try {
        grid().setFocus();
    } catch (const std::exception&) {
    }
}

// Reads the cases and both value tables into memory, joins them there and closes the database
// before the grid is filled. A kind that is not set, a source not chosen, a failed upgrade or a
// missing database leaves the grid empty.
void SO_WizEturan::listCases() {
    forms::Grid& g = grid();
    g.setMaxRows(0);
    const KindSpec* k = specOf(kind_);
    if (!k || source_.empty()) return;
    const forms::ComboBox& c = Combo1[1];
    const long fileNumber = c.ListIndex() > 0 ? c.ItemData(c.ListIndex()) : 0;
    // The source's databases in today's layout before they are read.
    if (fileNumber > 0 && !KELMAR::UpgradeDataFolder(static_cast<int>(fileNumber))) return;
    const std::string path = shell::resolveCase(source_ + caseDatabase());
    if (!shell::isFile(path)) return;
    struct Row {
        std::string name;
        double number;
        std::string caseName;
        double caseNumber;
        Viewing v;
    };
    std::vector<Row> rows;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return;
    try {
        // Leads from a case's management name and number to its index in rows, so that the value
        // records below find their case without a query for each.
        std::map<std::pair<std::string, double>, std::size_t> at;
        auto main = db.openRecordset("SELECT 管理名, 管理番号, 事例名, 事例番号 FROM 主テーブル ORDER BY 管理名, 管理番号");
        for (; !main.Eof(); main.MoveNext()) {
            Row r{KELMAR::NullToText(main[0]).toText(), KELMAR::NullToZero(main[1]).toDouble(),
                  KELMAR::NullToText(main[2]).toText(), KELMAR::NullToZero(main[3]).toDouble(), {}};
            at[{r.name, r.number}] = rows.size();
            rows.push_back(std::move(r));
        }
        // The same query runs once per table. The form name comes first in the parameters, then
        // one control number for each mark that inList wrote.
        for (const auto& [table, controls] : {std::pair{"実数テーブル", numberControls(*k)}, std::pair{"文字テーブル", textControls(*k)}}) {
            std::vector<dao::Variant> params{std::string(k->form)};
            for (int n : controls) params.emplace_back(static_cast<double>(n));
            auto rs = db.openRecordset(std::string("SELECT 管理名, 管理番号, コントロール番号, 値 FROM ") + table +
                                           " WHERE フォーム名=? AND コントロール番号 IN (" + inList(controls.size()) + ")",
                                       params);
            for (; !rs.Eof(); rs.MoveNext()) {
                auto it = at.find({KELMAR::NullToText(rs[0]).toText(), KELMAR::NullToZero(rs[1]).toDouble()});
                // A value whose case is not in 主テーブル belongs to no row and is passed over.
                if (it == at.end()) continue;
                const int control = text::wholeNumber<int>(rs[2].toDouble()).value_or(0);
                Viewing& v = rows[it->second].v;
                if (std::string(table) == "実数テーブル") v.numbers[control] = KELMAR::NullToZero(rs[3]).toDouble();
                else v.texts[control] = KELMAR::NullToText(rs[3]).toText();
            }
        }
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    core::ClaSpread spd;
    spd.StartObject(g);
    for (Row& r : rows) {
        const double appraiser = r.v.numbers[k->appraiser];
        const std::string log = r.v.texts[k->log];
        // Only cases with both a log number and an appraiser number count as viewed. A value the
        // tables lack reads as 0 or an empty text from the maps, so such a case drops out here.
        if (log.empty() || appraiser == 0) continue;
        const int row = g.MaxRows() + 1;
        g.setMaxRows(row);
        spd.SetupCellTypeCheck(1, row, true, "");
        g.SetText(2, row, r.name);
        g.SetText(3, row, numberCell(r.number));
        g.SetText(4, row, r.caseName);
        g.SetText(5, row, numberCell(r.caseNumber));
        g.SetText(6, row, numberCell(appraiser));
        g.SetText(7, row, r.v.texts[k->name]);
        // The viewing date: year, month and day as "yymmdd" in the era, then as western digits.
        const std::string ymd = text::PaddedWhole(r.v.numbers[k->year], 2) + text::PaddedWhole(r.v.numbers[k->month], 2) +
                                text::PaddedWhole(r.v.numbers[k->day], 2);
        std::string date = "0";
        // Year 6, month 3 and day 5 give "060305". A part with more than two digits makes the text
        // longer than six, and the cell then keeps "0", as it does without a year or month.
        if (r.v.numbers[k->year] != 0 && r.v.numbers[k->month] != 0 && std::string(ymd).size() == 6) {
            core::ClsDate d;
            // The era and the date have to be set before GetSeireki, which converts them; an empty
            // result leaves "0" in the cell.
            d.setEra(trimmedText(r.v.texts[k->era]));
            d.setWarekiDate(ymd);
            d.GetSeireki();
            if (!d.SeirekiDate().empty()) date = numberCell(QvGlobal::LeadingNumber(d.SeirekiDate()));
        }
        g.SetText(8, row, date);
        g.SetText(9, row, log);
    }
}

void SO_WizEturan::sortList() {
    forms::Grid& g = grid();
    struct R {
        std::vector<std::string> cells;
    };
    // The rows are copied out as text, sorted and written back over the same cells, so the mark in
    // column 1 moves with its case.
    std::vector<R> rows;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        R x;
        for (int c = 1; c <= 9; ++c) x.cells.push_back(g.GetText(c, r));
        rows.push_back(std::move(x));
    }
    // cells counts from 0, so cells[1] is column 2 and cells[2] column 3. The numbers are compared
    // as numbers: 9 comes before 10, which a text comparison would reverse.
    std::stable_sort(rows.begin(), rows.end(), [](const R& a, const R& b) {
        if (a.cells[1] != b.cells[1]) return a.cells[1] < b.cells[1];
        return QvGlobal::LeadingNumber(a.cells[2]) < QvGlobal::LeadingNumber(b.cells[2]);
    });
    for (int r = 1; r <= g.MaxRows(); ++r)
        for (int c = 1; c <= 9; ++c) g.SetText(c, r, rows[static_cast<std::size_t>(r) - 1].cells[static_cast<std::size_t>(c) - 1]);
}

// --- 採用 ON ------------------------------------------------------------------------------------------

int SO_WizEturan::MarkAdopted() {
    forms::Grid& g = grid();
    int count = 0;
    const KindSpec* k = specOf(kind_);
    if (g.MaxRows() > 0 && k) {
        // Clears the marks first, so that afterwards only adopted cases are marked, whatever the
        // user had ticked.
        KELMAR::SetCheckColumn(g, 2, 1);
        const std::string registry = shell::resolveCase(target_ + "SO_02.MDB");
        const std::string cases = shell::resolveCase(target_ + caseDatabase());
        if (shell::isFile(registry) && shell::isFile(cases)) {
            // Filled from the page databases first and looked up afterwards. The same case appears
            // once for each land and slot that names it.
            std::vector<std::pair<std::string, std::pair<std::string, double>>> adopted;  // land, case key
            for (const auto& [page, slots] : k->pages) {
                const std::string path = shell::resolveCase(target_ + page);
                if (!shell::isFile(path)) continue;
                dao::Database db;
                if (!KELMAR::OpenDatabase(db, path)) continue;
                try {
                    std::string sql;
                    std::vector<dao::Variant> params;
                    // Each slot adds one SELECT, so a page with five slots makes five joined by
                    // UNION ALL, and the ORDER BY added at the end sorts them together.
                    for (const auto& [t, n] : slots) {
                        if (!sql.empty()) sql += " UNION ALL ";
                        sql += "SELECT s.標準地番号 AS 標準地番号, s.値 AS 管理名, r.値 AS 管理番号 FROM 文字テーブル s LEFT JOIN 実数テーブル r "
                               "ON r.標準地番号 = s.標準地番号 AND r.頁番号 = 1 AND r.値番号 = ? WHERE s.頁番号 = 1 AND s.値番号 = ?";
                        // The number slot goes in before the name slot, because the mark in the
                        // join condition stands before the one in WHERE.
                        params.emplace_back(static_cast<double>(n));
                        params.emplace_back(static_cast<double>(t));
                    }
                    auto rs = db.openRecordset(sql + " ORDER BY 管理名, 管理番号", params);
                    for (; !rs.Eof(); rs.MoveNext())
                        adopted.push_back({KELMAR::NullToText(rs[0]).toText(),
                                           {KELMAR::NullToText(rs[1]).toText(), KELMAR::NullToZero(rs[2]).toDouble()}});
                } catch (const std::exception&) {
                }
                // Reached after a read error too: the records read before it stay in adopted, and
                // the next page database is tried.
                KELMAR::CloseDatabase(db);
            }
            dao::Database reg, caseDb;
            if (KELMAR::OpenDatabase(reg, registry) && KELMAR::OpenDatabase(caseDb, cases)) {
                try {
                    for (const auto& [land, key] : adopted) {
                        // A page counts only when its land number is registered in the open file's
                        // SO_02.MDB.
                        auto l = reg.openRecordset("SELECT 1 FROM 主テーブル WHERE 標準地番号=?", {land});
                        if (l.Eof()) continue;
                        auto c = caseDb.openRecordset("SELECT 事例名, 事例番号 FROM 主テーブル WHERE 管理名=? AND 管理番号=?",
                                                      {key.first, key.second});
                        // An empty slot, or one naming a deleted case, finds nothing here and is
                        // passed over.
                        if (c.Eof()) continue;
                        const std::string caseName = KELMAR::NullToText(c[0]).toText();
                        const double caseNumber = KELMAR::NullToZero(c[1]).toDouble();
                        // The grid shows the source's cases, whose management keys need not agree
                        // with the open file's, so the comparison uses case name and case number.
                        // Only the first matching row is taken.
                        for (int r = 1; r <= g.MaxRows(); ++r) {
                            if (g.GetText(4, r) != caseName || QvGlobal::LeadingNumber(g.GetText(5, r)) != caseNumber) continue;
                            // A row already marked is not counted again, so a case adopted for
                            // three lands adds 1 to the count.
                            if (QvGlobal::LeadingNumber(g.GetText(1, r)) == 0) {
                                g.SetText(1, r, "1");
                                ++count;
                            }
                            break;
                        }
                    }
                } catch (const std::exception&) {
                }
            }
            KELMAR::CloseDatabase(reg);
            KELMAR::CloseDatabase(caseDb);
        }
    }
    forms::MsgBox(count > 0 ? std::to_string(count) + "件の該当しました。" : std::string("該当事例はありません。"), forms::vbInformation);
    return count;
}

// --- the run ----------------------------------------------------------------------------------------

std::vector<std::pair<std::string, double>> SO_WizEturan::findTargets(const std::string& name, double number) {
    // Gives the management keys of all the open file's cases with this case name and number; there
    // may be several. A missing or unopenable database gives an empty list, just like no match,
    // while a failed query throws after the database is closed.
    std::vector<std::pair<std::string, double>> out;
    const std::string path = shell::resolveCase(target_ + caseDatabase());
    if (!shell::isFile(path)) return out;
    dao::Database db;
    if (!KELMAR::OpenDatabase(db, path)) return out;
    try {
        auto rs = db.openRecordset("SELECT 管理名, 管理番号 FROM 主テーブル WHERE 事例名=? AND 事例番号=? ORDER BY 管理名, 管理番号",
                                   {name, number});
        for (; !rs.Eof(); rs.MoveNext()) out.emplace_back(KELMAR::NullToText(rs[0]).toText(), KELMAR::NullToZero(rs[1]).toDouble());
    } catch (...) {
        KELMAR::CloseDatabase(db);
        throw;
    }
    KELMAR::CloseDatabase(db);
    return out;
}

bool SO_WizEturan::copyCase(const std::string& name, double number) {
    // Dropped before the tests, so that after a false result held_ cannot still carry the values
    // of the case before. The caller has to have opened sourceDb_.
    held_.reset();
    if (name.empty() && number == 0) return false;
    const KindSpec* k = specOf(kind_);
    if (!k || !sourceDb_) return false;
    dao::Database& db = *sourceDb_;
    auto main = db.openRecordset("SELECT 1 FROM 主テーブル WHERE 管理名=? AND 管理番号=?", {name, number});
    if (main.Eof()) return false;
    // Each of the ten control numbers gets an entry up front. COPY_START writes what is in the
    // maps, so an old value in the open file is replaced even where the source has no record.
    auto v = std::make_unique<Viewing>();
    // A value the source lacks arrives as an empty text or 0.
    for (int n : numberControls(*k)) v->numbers[n] = 0;
    for (int n : textControls(*k)) v->texts[n] = "";
    for (const auto& [table, controls] : {std::pair{"実数テーブル", numberControls(*k)}, std::pair{"文字テーブル", textControls(*k)}}) {
        std::vector<dao::Variant> params{name, number, std::string(k->form)};
        for (int n : controls) params.emplace_back(static_cast<double>(n));
        try {
            auto rs = db.openRecordset(std::string("SELECT コントロール番号, 値 FROM ") + table +
                                           " WHERE 管理名=? AND 管理番号=? AND フォーム名=? AND コントロール番号 IN (" +
                                           inList(controls.size()) + ")",
                                       params);
            for (; !rs.Eof(); rs.MoveNext()) {
                const int control = text::wholeNumber<int>(rs[0].toDouble()).value_or(0);
                if (std::string(table) == "実数テーブル") v->numbers[control] = KELMAR::NullToZero(rs[1]).toDouble();
                else v->texts[control] = KELMAR::NullToText(rs[1]).toText();
            }
        } catch (const std::exception&) {
            // A value that cannot be read is left out (its default stays).
        }
    }
    // Handed over only once complete; held_ stays valid until the next call.
    held_ = std::move(v);
    return true;
}

// Relies on the counters COPY_START leaves behind, so it gives the right text only after a run.
// written_ counts cases of the open file, unmatched_ counts marked rows.
std::string SO_WizEturan::doneMessage() const {
    // Rows whose case the open file does not have stay marked: the message says how many and why.
    if (unmatched_ == 0) return StepWizard::doneMessage();
    return std::string(written_ == 0 ? "取り込んだ事例はありません。" : "完了しました。") + "\r\n開いている評価ファイルに同じ事例名・番号の事例がないため、" +
           std::to_string(unmatched_) + "件は取り込んでいません（印を残しています）。";
}

// With unmatched rows doneMessage is reused, because it already begins with 取り込んだ事例はありません。 when
// written_ is 0 and adds the reason.
std::string SO_WizEturan::nothingDoneMessage() const {
    return unmatched_ == 0 ? "取り込んだ事例はありません。" : doneMessage();
}

void SO_WizEturan::COPY_START() {
    forms::Grid& g = grid();
    // Both counters are reset before the early returns, so the closing message never uses those of
    // an earlier run.
    written_ = 0;
    unmatched_ = 0;
    const long marked = checkedRows(g);
    meter().setRange(0, marked > 0 ? static_cast<double>(marked) : 1);
    meter().setValue(0);
    if (marked == 0) return;
    const KindSpec* k = specOf(kind_);
    if (!k) return;
    const std::string sourcePath = shell::resolveCase(source_ + caseDatabase());
    std::string targetPath = target_ + caseDatabase();
    QvGlobal::CreateFolderPath(target_);
    // A target database made here holds no cases yet, so the marked rows then count as unmatched
    // and keep their marks.
    if (!shell::isFile(shell::resolveCase(targetPath))) {
        if (kind_ == 1) Sou_jirei::CreateT01Database(targetPath);
        else if (kind_ == 2) Sou_jirei::CreateT02Database(targetPath);
        else Sou_jirei::CreateT03Database(targetPath);
    }
    // Resolved once more, because the file may only just have been created.
    targetPath = shell::resolveCase(targetPath);
    // Keeps a copy of the values for each written case, since held_ is replaced with the next row;
    // the open cards are refreshed from it at the end.
    std::vector<std::pair<std::pair<std::string, double>, Viewing>> writtenKeys;
    // The rows whose marks were cleared, kept so that they can be marked again if the transaction
    // is rolled back.
    std::vector<int> doneRows;
    try {
        sourceDb_ = std::make_unique<dao::Database>();
        // Without a usable source sourceDb_ is null; copyCase then returns false for each row, and
        // the rows keep their marks.
        if (!shell::isFile(sourcePath) || !KELMAR::OpenDatabase(*sourceDb_, sourcePath)) sourceDb_.reset();
        dao::Database target;
        if (!KELMAR::OpenDatabase(target, targetPath)) {
            noteFailure("[" + targetPath + "]を開けないため、閲覧情報を書き込めません。");
            return;
        }
        // One transaction covers the whole run, so an error in a late row also undoes the rows
        // before it.
        target.beginTrans();
        try {
            // The key columns are listed in the order in which put receives its key values below:
            // name, number, form, control number.
            store::Upserter numbers(target, "実数テーブル", {"管理名", "管理番号", "フォーム名", "コントロール番号"}, "値");
            store::Upserter texts(target, "文字テーブル", {"管理名", "管理番号", "フォーム名", "コントロール番号"}, "値");
            int done = 0;
            for (int r = 1; r <= g.MaxRows(); ++r) {
                // Lets a click on Stop be handled before the poll that follows.
                forms::DoEvents();
                // A confirmed stop leaves the loop without an exception, so the commit below keeps
                // the rows finished so far.
                if (CheckStop()) break;
                if (QvGlobal::LeadingNumber(g.GetText(1, r)) == 0) continue;
                const std::string caseName = g.GetText(4, r);
                const double caseNumber = QvGlobal::LeadingNumber(g.GetText(5, r));
                SetStatusText("ただ今、「" + caseName + "－" + text::FixedDecimals(caseNumber, 0) + "」読込中・・・");
                std::vector<std::pair<std::string, double>> keys;
                {
                    auto rs = target.openRecordset(
                        "SELECT 管理名, 管理番号 FROM 主テーブル WHERE 事例名=? AND 事例番号=? ORDER BY 管理名, 管理番号", {caseName, caseNumber});
                    for (; !rs.Eof(); rs.MoveNext())
                        keys.emplace_back(KELMAR::NullToText(rs[0]).toText(), KELMAR::NullToZero(rs[1]).toDouble());
                }
                if (keys.empty()) ++unmatched_;
                // Columns 2 and 3 give the key in the source, while keys holds those in the open
                // file. A row that fails here keeps its mark but does not count as unmatched.
                if (!keys.empty() && copyCase(g.GetText(2, r), QvGlobal::LeadingNumber(g.GetText(3, r)))) {
                    for (const auto& key : keys) {
                        for (const auto& [control, value] : held_->numbers)
                            numbers.put({key.first, key.second, std::string(k->form), static_cast<double>(control)}, value);
                        for (const auto& [control, value] : held_->texts)
                            texts.put({key.first, key.second, std::string(k->form), static_cast<double>(control)}, value);
                        // Each matching case is added, so one marked row that fits two cases of
                        // the open file adds 2 to written_.
                        writtenKeys.push_back({key, *held_});
                    }
                    g.SetText(1, r, "0");
                    doneRows.push_back(r);
                }
                // Advances for each marked row, copied or not, so the meter reaches its end, which
                // was set from the number of marks.
                meter().setValue(++done);
                forms::DoEvents();
                if (onRowDone) onRowDone(r);
            }
            target.commitTrans();
        } catch (...) {
            // Undoes the writes before the database is closed, then lets the outer handler restore
            // the marks and note the failure.
            target.rollback();
            KELMAR::CloseDatabase(target);
            throw;
        }
        KELMAR::CloseDatabase(target);
    } catch (const std::exception& e) {
        // Nothing of the run was kept: its rows are marked again.
        for (int r : doneRows) g.SetText(1, r, "1");
        // The values never reached the file, so they must not be shown on a card or counted;
        // written_ is still 0 at this point.
        writtenKeys.clear();
        sourceDb_.reset();
        SetStatusText("");
        noteFailure("閲覧情報を書き込めません。何も書き込んでいません。\n" + core::FailureCause(e));
        return;
    }
    sourceDb_.reset();
    // Set only after the commit, so the count and the note never cover rolled-back writes.
    written_ = static_cast<int>(writtenKeys.size());
    if (written_ > 0) noteWritten(std::to_string(written_) + "件の事例の閲覧情報（" + targetPath + "）");
    // A card that shows a case the run wrote shows its new values (its other boxes stay as typed).
    const cases::CaseKey shown = kind_ == 1 ? cases::CurrentKeyT01() : kind_ == 2 ? cases::CurrentKeyT02() : cases::CurrentKeyT03();
    for (forms::Form* f : forms::loadedForms()) {
        // Only the card form of this kind is touched, and only when the case it shows was written.
        // If two marked rows wrote the same case, the later values are applied last, as in the
        // database.
        if (f->name() != k->form) continue;
        for (const auto& [key, values] : writtenKeys)
            if (key.first == shown.name && key.second == shown.number) showOnCard(*f, values);
    }
    SetStatusText("");
}

// The control numbers are also the indexes of the card's ImNumber1 and ImText1 boxes. An index
// without a box of the expected type is skipped, and the card counts as loading while the values
// are set.
void SO_WizEturan::showOnCard(forms::Form& card, const Viewing& v) {
    forms::Form::Loading quiet(card);
    for (const auto& [control, value] : v.numbers)
        if (auto* n = dynamic_cast<forms::NumberBox*>(card.find("ImNumber1", control))) n->setValue(value);
    for (const auto& [control, value] : v.texts)
        if (auto* t = dynamic_cast<forms::TextBox*>(card.find("ImText1", control))) t->setText(value);
}

}  // namespace exchange::viewing
