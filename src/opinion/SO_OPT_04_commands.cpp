// The older worksheet's tool bar: leaving and document switching, marks, rows, clipboard, clearing,
// replace, the sort that saves first, the number change, recalculation, the price refresh, the
// prints, the import from the older opinion list (SO_OPT_08) and the maintainers' price-file command.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>

#include "core/base/context.h"
#include "output/print_target.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/db/kelmar_db.h"
#include "core/grid/find_dialogs.h"
#include "core/grid/kelmar_controls.h"
#include "opinion/SO_OPT_04.h"
#include "opinion/document_frame.h"
#include "opinion/older_worksheets.h"
#include "opinion/opinion_windows.h"
#include "opinion/worksheet_frame.h"
#include "opinion/worksheet_columns.h"
#include "output/printer_opt.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "store/creator.h"
#include "store/navigation.h"
#include "store/sheet_series.h"
#include "platform/text/whole_number.h"

namespace op = opinion;

namespace {

std::string fmt404(int v) { return std::to_string(v); }  // "####" prints no leading blanks

// This id is needed in three places, when the tool is added, when it is put on the band, and when
// RunToolCommand compares it, so the three cannot drift apart.
const char kImportTool04[] = "ID_精通者意見価格調書(宅地用)一覧表より取込";

}  // namespace

// Tools are registered first, then grouped by id into menus and bands, and clicks reach
// RunToolCommand through onCommand. A new tool therefore needs its id added here, listed in a menu
// or band, and matched by a branch in the dispatcher.
void SO_OPT_04::buildToolbar() {
    auto& tb = SSActiveToolBars1;
    auto add = [&](const char* id, const char* caption) { tb.addTool(id, caption); };
    add("ID_保存をせずに戻る", "保存をせずに戻る");
    add("ID_用紙設定", "印刷設定");
    add("ID_戻る", "戻る");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_保存をせずに戻る", "", "ID_用紙設定", "", "ID_戻る"});
    std::vector<std::string> docs;
    for (const auto& d : op::TaxOfficeDocumentJumps()) {
        // The caption is the id without its first three bytes, the length of the ID_ prefix. An id
        // shorter than that would make substr throw std::out_of_range.
        add(d.id, std::string(d.id).substr(3).c_str());
        // The dispatcher knows the current worksheet's id; the menu does not offer it.
        if (d.code != 25) docs.push_back(d.id);
    }
    tb.addMenu("ID_ﾒﾆｭｰ", "ﾒﾆｭｰ(&M)", docs);
    add("ID_行挿入", "行挿入");
    add("ID_行削除", "行削除");
    add("ID_記憶", "記憶");
    add("ID_貼り付け", "貼り付け");
    add("ID_置換", "置換(&R)...");
    add("ID_クリア", "クリア");
    add("ID_全クリア", "全クリア");
    add("ID_標準地番号順に並替", "標準地番号順に並替");
    add("ID_標準宅地番号置換", "標準宅地番号置換(&H)...");
    add("ID_価格ファイル作成", "価格ファイル作成");
    tb.addMenu("ID_編集", "編集(&E)",
               {"ID_行挿入", "ID_行削除", "", "ID_記憶", "ID_貼り付け", "", "ID_置換", "", "ID_クリア", "ID_全クリア", "",
                "ID_標準地番号順に並替", "", "ID_標準宅地番号置換", "ID_価格ファイル作成"});
    add("ID_再計算", "再計算");
    add("ID_公示地・基準地価格更新", "公示地・基準地価格更新");
    tb.addMenu("ID_計算", "計算(C)", {"ID_再計算", "", "ID_公示地・基準地価格更新", "ID_価格ファイル作成"});
    // A maintainers' tool: kept out of sight (it only makes an empty frame of a yearly file).
    tb.setToolVisible("ID_価格ファイル作成", false);
    add("ID_全ON", "全ON");
    add("ID_全OFF", "全OFF");
    add("ID_印刷開始", "印刷開始");
    add("ID_プレビュー", "プレビュー");
    add("ID_ﾘｽﾄﾌﾟﾚﾋﾞｭｰ", "ﾘｽﾄﾌﾟﾚﾋﾞｭｰ");
    add(kImportTool04, "精通者意見価格調書(宅地用) 一覧表より取込");
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_ﾒﾆｭｰ", "ID_編集", "ID_計算"}, true);
    tb.addBand("ToolBar1", {"ID_戻る", "ID_用紙設定", "", "ID_全ON", "ID_全OFF", "", "ID_印刷開始", "ID_プレビュー",
                            "ID_ﾘｽﾄﾌﾟﾚﾋﾞｭｰ", "", kImportTool04});
    // A document whose window the program does not register stays in the menu, not offered.
    for (const auto& d : op::TaxOfficeDocumentJumps()) {
        // The lookup may give null for a code, so the pointer is tested before its window name is
        // read. The result matters beyond the look of the menu, because RunToolCommand turns away
        // a tool that is disabled here.
        const auto* doc = SOU_SOUZO::TaxOfficeDocumentByNumber(d.code);
        tb.setToolEnabled(d.id, doc && SOU_SOUZO::IsWindowBuilt(doc->window));
    }
    tb.onCommand = [this](const std::string& id) { RunToolCommand(id); };
}

// The target and the pending flag are left in the shared open-file state before Unload, so they
// are already in place while the window closes. SkipSaveOnUnload is not touched, which keeps a
// jump apart from leaving without saving.
void SO_OPT_04::jump(int target) {
    auto& o = core::openFile();
    o.PageJumpTarget = static_cast<std::int16_t>(target);
    o.PageJumpPending = 1;
    Unload();
}

// Typed text is committed first, while the cell is still in edit mode. Commands that move, copy,
// clear or replace rows call this beforehand, so that a half-typed entry lands in the cell it was
// typed in.
void SO_OPT_04::endEdit() {
    commitEdits();
    vaSpread1.setEditModePermanent(false);
    vaSpread1.setEditMode(false);
}

// One chain of branches serves menu and tool bar alike. The enabled state is checked here again,
// so an id that arrives by another way than a click is held to it too. An id that is not a
// registered tool passes that check and simply has to match a branch.
void SO_OPT_04::RunToolCommand(const std::string& id) {
    HidePicker();
    auto& g = vaSpread1;
    if (SSActiveToolBars1.hasTool(id) && !SSActiveToolBars1.toolEnabled(id)) return;
    if (id == "ID_戻る") {
        Unload();
    } else if (id == "ID_保存をせずに戻る") {
        // The flag has to be up before Unload, since closing is when it is looked at.
        SkipSaveOnUnload = true;
        Unload();
    } else if (const int code = op::DocumentCodeOfTool(id)) {
        // A document code is non-zero here. Zero makes the condition false and hands the id on to
        // the branches below.
        jump(code);
    } else if (id == "ID_全ON") {
        // Rows whose land number in column 2 is blank get no mark. The mark is the text "1", which
        // is exactly what collectPrintRows compares with.
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (!trimmed(2, r).empty()) g.SetText(1, r, "1");
    } else if (id == "ID_全OFF") {
        // The test on the stored value keeps "0" from being written into rows that hold nothing in
        // column 1.
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (g.storedValue(1, r)) g.SetText(1, r, "0");
    } else if (id == kImportTool04) {
        ImportOpinionList();
    } else if (id == "ID_再計算") {
        if (forms::MsgBox("現在の設定で全データの再計算を行ってもよいですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes)
            RecalculateAll();
    } else if (id == "ID_公示地・基準地価格更新") {
        Kakaku_ReCalc();
    } else if (id == "ID_価格ファイル作成") {
        CreatePriceFile();
    } else if (id == "ID_用紙設定") {
        PrinterOpt::ShowFor("SO_OPT_04");
    } else if (id == "ID_印刷開始") {
        // A false answer ends the command before the question is asked. The callback passes mode
        // 2, the same as the preview command, while a confirmed print passes mode 1.
        if (!output::PrinterOrCommands(caption(), [this] { PrintBasis(2); }, {})) return;
        if (forms::MsgBox("印刷開始しても良いですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) PrintBasis(1);
    } else if (id == "ID_プレビュー") {
        PrintBasis(2);
    } else if (id == "ID_ﾘｽﾄﾌﾟﾚﾋﾞｭｰ") {
        PrintBasisList(2);
    } else if (id == "ID_行挿入") {
        endEdit();
        // The row count box goes along with the grid, so that the insertion can work with both.
        // Deleting a row takes the grid alone.
        opinion::InsertRowAtActive(g, ImNumber1[0]);
    } else if (id == "ID_行削除") {
        endEdit();
        opinion::DeleteActiveRow(g);
    } else if (id == "ID_記憶") {
        endEdit();
        g.Action(forms::ActionClipboardCopy);
    } else if (id == "ID_貼り付け") {
        endEdit();
        int c1, r1, c2, r2;
        selectedBlock(c1, r1, c2, r2);
        // The rows land as they were copied; each is worked out (and its cells locked) again.
        for (int r = r1; r <= r2; ++r) OpenWorkedCells(r);
        // The flag is raised around the paste because the callback runs cellChanged for pasted
        // cells while the block is still being filled. It comes down once PasteIntoBlock has
        // returned.
        PasteInProgress = true;
        opinion::PasteIntoBlock(g, c1, r1, c2, r2, [this](int col, int row) { cellChanged(col, row); });
        PasteInProgress = false;
    } else if (id == "ID_クリア") {
        endEdit();
        int c1, r1, c2, r2;
        selectedBlock(c1, r1, c2, r2);
        // Both ends of the block are included, so a single selected cell, with c1 = c2 and r1 =
        // r2, is cleared by one pass.
        for (int r = r1; r <= r2; ++r)
            for (int col = c1; col <= c2; ++col) g.SetText(col, r, "");
    } else if (id == "ID_全クリア") {
        if (forms::MsgBox("全てのデータをクリアします。\n\nもしも、処理後、1つ前の状態に戻したい場合は\n"
                          "メニューバーの[ファイル]－[保存をせずに終了]を\n選択し、一度メニューに戻ってください。\n\n\n"
                          "処理を行っても良いですか？",
                          forms::vbOKCancel) != forms::vbOK)
            return;
        endEdit();
        op::ClearGridText(g, kCols);
    } else if (id == "ID_置換") {
        // The replace window is built at its first use and kept in replace_, so later calls show
        // the same object again, started at the column that is active now.
        if (!replace_) replace_ = std::make_unique<core::frmReplace>();
        replace_->Disp(*this, g, g.ActiveCol());
    } else if (id == "ID_標準宅地番号置換") {
        op::OpenKeyChange(2);
    } else if (id == "ID_標準地番号順に並替") {
        if (forms::MsgBox("現時点のデータを一度保存して並替を行います。\n\nもしも、並替終了後、1つ前の状態に戻したい場合は\n"
                          "メニューバーの[ファイル]－[保存をせずに終了]を\n選択し、一度メニューに戻ってください。\n\n\n"
                          "並替を行っても良いですか？",
                          forms::vbOKCancel) != forms::vbOK)
            return;
        // The stored order is what 保存をせずに戻る returns to: no sort without it.
        if (!DATA_PUT()) return;
        // Column 2, the land number, is the single sort key, and the range covers all grid rows,
        // not just those with data.
        g.sortRows(1, g.MaxRows(), {2});
    }
    // Other ids (menu headings) do nothing.
}

// Compares the wanted count with the last row that holds data. With data down to row 30 and 20
// entered, the user is asked first, and Yes cuts the grid to 20 rows. With 30 entered nothing
// would be lost, so the grid is resized without a question.
void SO_OPT_04::RowCountButton() {
    const int n = static_cast<int>(ImNumber1[0].value());
    const int d = lastDataRow();
    if (d > n) {
        if (forms::MsgBox("すでに、" + fmt404(d) + "行のデータが入力されています。\n" + fmt404(n) +
                              "行以降のデータは削除されますが良いですか？",
                          forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) == forms::vbYes)
            vaSpread1.setMaxRows(n);
        else
            ImNumber1[0].setValue(vaSpread1.MaxRows());
        // After a refusal the box has been set back to the grid's own row count, so the two agree
        // again. Both answers end here, without the closing message.
        return;
    }
    vaSpread1.setMaxRows(n);
    forms::MsgBox(fmt404(n) + "行表示しました。", forms::vbInformation);
}

// Replaces the worksheet's rows with the lands of the opinion list. Everything is collected into a
// local vector first, and the grid is changed after the database has been closed. Number and price
// are taken over, and the other columns start out empty.
void SO_OPT_04::ImportOpinionList() {
    const std::string path = store::valuationFilePath("SO_OPT_08.MDB");
    if (!QvGlobal::FileExists(path)) {
        forms::MsgBox("精通者意見価格調書(宅地用) 一覧表を先に入力してください", forms::vbOKOnly);
        return;
    }
    if (forms::MsgBox("一度画面がクリアされます。取り込みを開始しても良いですか？\n\n"
                      "もしも、複写後に元に戻したい場合は、【ファイル】【保存せずに終了】を選択してください。",
                      forms::vbYesNo | forms::vbQuestion) != forms::vbYes)
        return;
    // The list is read whole before the grid changes: a list that cannot be read leaves the
    // worksheet as it was (and closing then keeps it).
    struct Land {
        std::string number;
        double price = 0;
    };
    std::vector<Land> lands;
    int m = 0;
    try {
        dao::Database db;
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) throw std::runtime_error("SO_OPT_08.MDB");
        // The row count comes from the list's own sheet head. A value that is not a whole number
        // becomes 0, in which case the loop below collects no land.
        m = text::wholeNumber<int>(op::ReadSheetHead(db).maxRow).value_or(0);
        // Maps keyed by row number keep a missing record apart from a stored zero. The branch test
        // below depends on that difference.
        std::map<int, double> branch, price;
        std::map<int, std::string> numbers;
        auto nums = db.openRecordset(
            "SELECT 行番号, 列番号, 値 FROM SS実数テーブル WHERE 頁番号 = 1 AND SS番号 = 0 AND 列番号 IN (5, 13) AND 行番号 <= ?",
            {static_cast<double>(m)});
        for (; !nums.Eof(); nums.MoveNext()) {
            const int r = text::wholeNumber<int>(nums[0].toDouble()).value_or(0);
            // A null value counts as 0. In column 13 that makes the row a land to import, in
            // column 5 a land without a price.
            const double v = KELMAR::NullToZero(nums[2].value()).toDouble();
            (nums[1].toDouble() == 13 ? branch : price)[r] = v;
        }
        auto texts = db.openRecordset(
            "SELECT 行番号, 値 FROM SS文字テーブル WHERE 頁番号 = 1 AND SS番号 = 0 AND 列番号 = 2 AND 行番号 <= ?",
            {static_cast<double>(m)});
        for (; !texts.Eof(); texts.MoveNext())
            numbers[text::wholeNumber<int>(texts[0].toDouble()).value_or(0)] = KELMAR::NullToText(texts[1].value()).toText();
        db.close();
        for (int i = 1; i <= m; ++i) {
            auto b = branch.find(i);
            // For example, row 3 with 0 in column 13 is taken, with 1 it is skipped, and with no
            // column 13 record at all it is skipped as well.
            if (b == branch.end() || b->second != 0) continue;  // no record, or a branch land
            Land land;
            // A land without a number or price record is still imported, with an empty number or a
            // price of 0.
            if (auto n = numbers.find(i); n != numbers.end()) land.number = n->second;
            if (auto p = price.find(i); p != price.end()) land.price = p->second;
            lands.push_back(land);
        }
    } catch (const std::exception& e) {
        forms::MsgBox("SO_OPT_08.MDB を読み込めません。画面はそのままです。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    auto& g = vaSpread1;
    endEdit();
    // Going through 0 rows drops the old contents. Setting m directly would keep whatever the
    // first m rows held. The grid then gets room for m lands, which is enough because each source
    // row yields at most one.
    g.setMaxRows(0);
    ImNumber1[0].setValue(m);
    g.setMaxRows(m);
    int k = 0;
    for (const Land& land : lands) {
        ++k;
        g.SetText(2, k, land.number);
        // A zero price is not entered, so the cell stays empty. Others go through put, unlike the
        // number, which is set as plain text.
        if (land.price != 0) put(22, k, land.price);
    }
    // Skipped rows leave spare room at the end, which is cut off here. With m = 40 and 25 lands
    // taken, box and grid both finish at 25.
    ImNumber1[0].setValue(k);
    g.setMaxRows(k);
}

// Builds a price database with one empty table and its key. A file that already exists is reported
// and left alone.
void SO_OPT_04::CreatePriceFile() {
    namespace fs = std::filesystem;
    const std::string folder = shell::resolveCase(QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "KAKAKU");
    const std::string path = folder + "/平成19地価公示.MDB";
    if (QvGlobal::FileExists(shell::resolveCase(path))) {
        forms::MsgBox(path + "は既に存在しました。", forms::vbOKOnly);
        return;
    }
    try {
        // A folder that cannot be made is thrown as an error, so it ends in the same message as a
        // failed database creation.
        if (!shell::createFolders(folder)) throw std::runtime_error(folder);
        dao::Database db = dao::Database::create(path);
        dao::TableDef t;
        t.name = "価格テーブル";
        using dao::DataType;
        t.fields = {dao::FieldDef::of("県ｺｰﾄﾞ", DataType::Double), dao::FieldDef::of("市区町村ｺｰﾄﾞ", DataType::Double),
                    dao::FieldDef::text("宅地番号", 255),          dao::FieldDef::of("区分", DataType::Double),
                    dao::FieldDef::of("番号", DataType::Double),     dao::FieldDef::of("価格", DataType::Double)};
        // The primary key allows one price for each combination of these four fields. The
        // municipality code is stored but is not part of the key, so it cannot tell two records
        // apart.
        dao::IndexDef idx;
        idx.name = "IDX1";
        idx.fields = {"県ｺｰﾄﾞ", "宅地番号", "区分", "番号"};
        idx.primary = true;
        t.indexes = {idx};
        db.createTable(t);
        // Closing belongs inside the try, so that an error raised by it is reported instead of
        // being followed by the success message.
        db.close();
    } catch (const std::exception& e) {
        forms::MsgBox(path + "を作成できません。\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    forms::MsgBox(path + "を作成しました。");
}
