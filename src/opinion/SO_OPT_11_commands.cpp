// The worksheet's tool bar: one dispatcher (ToolCommand) and the commands it carries out itself -
// leaving and saving, document switching, marks, rows, clipboard, replace, the bulk assignments of
// this year's prices and rates, the four sorts and the number search.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>

#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/calclib.h"
#include "core/grid/find_dialogs.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/opinion_exchange.h"
#include "maps/map_windows.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/SO_OPT_11_1.h"
#include "opinion/SO_OPT_11_dialogs.h"
#include "opinion/document_frame.h"
#include "opinion/opinion_windows.h"
#include "opinion/worksheet_frame.h"
#include "opinion/worksheet_columns.h"
#include "output/printer_opt.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "store/creator.h"
#include "store/navigation.h"
#include "upgrade/data_upgrades.h"

using namespace opinion;

namespace {

const char kNoMarks[] = "『印』にﾁｪｯｸされていません。\n対象の行をチェックして当処理を行ってください。\n";

// The commands whose window belongs to a part of the system still to come: shown, not offered.
bool offered(const std::string& id) {
    // An id not named here counts as offered, so a new tool needs a line only if its window can be
    // absent. Both the tool bar and ToolCommand ask this function.
    if (id == "ID_FD複写") return SO_OPT_TXTCOPY::Available();
    if (id == "ID_FD復元") return SO_OPT_TXTREST::Available();
    if (id == "ID_CSV取込ｳｨｻﾞｰﾄﾞ") return SO_WizOpt11_IN::Available();
    if (id == "ID_CSV作成ｳｨｻﾞｰﾄﾞ") return SO_WizOpt11_OUT::Available();
    if (id == "ID_意見価格調書Excel作成(農地)") return SO_WizOpt11_OUTN::Available();
    if (id == "ID_外部CSV取込") return SO_OPT_11_CsvImp::Available();
    if (id == "ID_地図表示") return KELMAR::MapWindowAvailable("SO_OPT_11");
    return true;
}

// Counts characters, not bytes, so kana and kanji keys come out as wide as plain digits. For
// example "12" padded to 5 gives "12" and three blanks, and a longer text is cut after the fifth
// character.
std::string padded(const std::string& t, std::size_t chars) {
    // P(t): t followed by blanks, cut to `chars` characters.
    std::string out;
    std::size_t n = 0, i = 0;
    while (i < t.size() && n < chars) {
        const unsigned char ch = static_cast<unsigned char>(t[i]);
        // The first byte of a UTF-8 character tells its length. "公" is three bytes long and is
        // counted once; stepping byte by byte would cut it in half.
        const std::size_t len = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
        out += t.substr(i, len);
        i += len;
        ++n;
    }
    // The loop stops at `chars`, so n never exceeds it and this unsigned subtraction cannot wrap.
    out.append(chars - n, ' ');
    return out;
}

}  // namespace

// The ids are the contract: ToolCommand compares the same strings, so changing one here without
// changing it there leaves a tool that does nothing. Captions can be reworded freely; several ids
// already differ from theirs.
void SO_OPT_11::buildToolbar() {
    auto& tb = SSActiveToolBars1;
    auto add = [&](const char* id, const char* caption) { tb.addTool(id, caption); };
    add("ID_保存をせずに戻る", "保存をせずに戻る");
    add("ID_用紙設定", "印刷設定");
    add("ID_FD複写", "ﾌｧｲﾙ複写...");
    add("ID_FD復元", "ﾌｧｲﾙ復元...");
    add("ID_保存", "保存");
    add("ID_外部CSV取込", "外部CSV取込...");
    add("ID_旧データコンバート", "旧データコンバート");
    add("ID_戻る", "戻る");
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)",
               {"ID_保存をせずに戻る", "", "ID_用紙設定", "", "ID_FD複写", "", "ID_FD復元", "", "ID_保存", "", "ID_外部CSV取込",
                "", "ID_旧データコンバート", "", "ID_戻る"});
    std::vector<std::string> docs;
    // The document tools are not fixed here. Their ids come from this list, and ToolCommand turns
    // them back into a document code with DocumentCodeOfTool.
    for (const auto& d : opinion::TaxOfficeDocumentJumps()) {
        add(d.id, d.caption);
        docs.push_back(d.id);
    }
    tb.addMenu("ID_ﾒﾆｭｰ", "ﾒﾆｭｰ(&M)", docs);
    add("ID_価格ファイル作成", "価格ファイル作成");
    add("ID_行挿入", "行挿入");
    add("ID_行削除", "行削除");
    add("ID_印行削除", "印行削除");
    add("ID_記憶", "コピー");
    add("ID_貼り付け", "貼り付け");
    add("ID_置換", "置換(&R)...");
    add("ID_クリア", "クリア");
    add("ID_全クリア", "全クリア");
    add("ID_主要標準地から比準する標準地へジャンプ", "主要標準地から比準する標準地へ検索");
    add("ID_比準する標準地から主要標準地へジャンプ", "比準する標準地から主要標準地へ検索");
    tb.addMenu("ID_編集", "編集(&E)",
               {"ID_価格ファイル作成", "ID_行挿入", "", "ID_行削除", "", "ID_印行削除", "", "ID_記憶", "", "ID_貼り付け", "",
                "ID_置換", "", "ID_クリア", "", "ID_全クリア", "", "ID_主要標準地から比準する標準地へジャンプ", "",
                "ID_比準する標準地から主要標準地へジャンプ"});
    add("ID_再計算", "再計算");
    add("ID_本年意見価格で環境条件を逆算する", "本年意見価格で環境条件を逆算する");
    add("ID_上期下期変動率代入", "変動率（上期・下期）代入");
    add("ID_主要標準地の年間変動率より(子)を逆算する", "主要標準地の年間変動率より(子)を逆算する");
    tb.addMenu("ID_計算", "計算(&C)",
               {"ID_再計算", "", "ID_本年意見価格で環境条件を逆算する", "", "ID_上期下期変動率代入", "",
                "ID_主要標準地の年間変動率より(子)を逆算する", "", "ID_価格ファイル作成"});
    add("ID_標準宅地番号置換", "標準宅地番号置換(&H)...");
    add("ID_本年を前年へ複写", "本年意見価格を前年意見価格へ複写");
    add("ID_本年意見価格をクリアする", "本年意見価格をクリアする");
    add("ID_公示地・基準地価格更新", "公示地・基準地価格・要因更新");
    add("ID_②意見価格を本年価格へ", "②意見価格を本年価格へ");
    add("ID_緯度経度取得", "緯度経度取得");
    add("ID_県市区町村一括設定", "県市区町村一括設定");
    add("ID_地図表示", "位置表示");
    add("ID_緯度経度ｸﾘｱ", "緯度経度ｸﾘｱ");
    tb.addMenu("ID_ﾂｰﾙ", "ﾂｰﾙ(&T)",
               {"ID_標準宅地番号置換", "", "ID_本年を前年へ複写", "", "ID_本年意見価格をクリアする", "",
                "ID_公示地・基準地価格更新", "", "ID_②意見価格を本年価格へ", "", "ID_緯度経度取得", "", "ID_県市区町村一括設定",
                "", "ID_地図表示", "", "ID_緯度経度ｸﾘｱ"});
    add("ID_CSV取込ｳｨｻﾞｰﾄﾞ", "意見価格調書CSV取込...");
    add("ID_CSV作成ｳｨｻﾞｰﾄﾞ", "意見価格調書Excel作成(宅地)...");
    add("ID_意見価格調書Excel作成(農地)", "意見価格調書Excel作成(農地)...");
    tb.addMenu("ID_精通者CSV", "Excel拡張機能(Z)",
               {"ID_CSV取込ｳｨｻﾞｰﾄﾞ", "", "ID_CSV作成ｳｨｻﾞｰﾄﾞ", "ID_意見価格調書Excel作成(農地)"});
    add("ID_標準地番号順に並替", "標準地番号順に並替");
    add("ID_標準地番号(数字)順に並替", "標準地番号(数字)順に並替");
    add("ID_主要標準地区分＋標準地番号順に並替", "主要標準地区分＋標準地番号順に並替");
    add("ID_比準する主要標準地番号順に並替", "比準する主要標準地番号順に並替");
    tb.addMenu("ID_並替", "並替(&S)",
               {"ID_標準地番号順に並替", "ID_標準地番号(数字)順に並替", "", "ID_主要標準地区分＋標準地番号順に並替", "",
                "ID_比準する主要標準地番号順に並替"});
    add("ID_意見調書一覧表プレビュー", "プレビュー");
    add("ID_意見調書一覧表PDF出力", "PDF出力");
    add("ID_意見調書一覧表印刷開始", "印刷開始");
    tb.addMenu("ID_意見調書一覧表印刷", "意見調書一覧表",
               {"ID_意見調書一覧表プレビュー", "ID_意見調書一覧表PDF出力", "ID_意見調書一覧表印刷開始"});
    add("ID_意見調書プレビュー", "プレビュー");
    add("ID_意見調書PDF出力", "PDF出力");
    add("ID_意見調書印刷開始", "印刷開始");
    tb.addMenu("ID_意見調書印刷", "意見調書総括表",
               {"ID_意見調書プレビュー", "", "ID_意見調書PDF出力", "", "ID_意見調書印刷開始"});
    add("ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ", "ﾘｽﾄﾌﾟﾚﾋﾞｭｰ");
    add("ID_評定根基プレビュー", "プレビュー");
    add("ID_評定根基PDF出力", "PDF出力");
    add("ID_評定根基印刷開始", "印刷開始");
    tb.addMenu("ID_評定根基印刷", "評定根基",
               {"ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ", "", "ID_評定根基プレビュー", "", "ID_評定根基PDF出力", "", "ID_評定根基印刷開始"});
    // The entries here are themselves menus, added just above, so the print menu opens into three
    // submenus.
    tb.addMenu("ID_印刷(P)", "印刷(&P)", {"ID_意見調書一覧表印刷", "ID_意見調書印刷", "ID_評定根基印刷"});
    add("ID_作成手順", "作成手順...");
    tb.addMenu("ID_ﾍﾙﾌﾟ", "ﾍﾙﾌﾟ(&H)", {"ID_作成手順"});
    add("ID_比準ON", "比準ON");
    add("ID_選択ON", "選択ON");
    add("ID_全ON", "全ON");
    add("ID_全OFF", "全OFF");
    tb.addBand("menu", {"ID_ﾌｧｲﾙ", "ID_ﾒﾆｭｰ", "ID_編集", "ID_計算", "ID_ﾂｰﾙ", "ID_精通者CSV", "ID_並替", "ID_印刷(P)", "ID_ﾍﾙﾌﾟ"},
               true);
    tb.addBand("ToolBar1",
               {"ID_戻る", "ID_保存", "ID_保存をせずに戻る", "", "ID_比準ON", "ID_選択ON", "ID_全ON", "ID_全OFF", "", "ID_行挿入",
                "ID_行削除", "", "ID_標準地番号順に並替", "ID_主要標準地区分＋標準地番号順に並替", "ID_比準する主要標準地番号順に並替",
                "", "ID_県市区町村一括設定", "ID_緯度経度取得", "ID_地図表示", "ID_緯度経度ｸﾘｱ", "", "ID_上期下期変動率代入",
                "ID_再計算"});
    // Has to come after the last addTool, because it walks the tools registered so far; a tool
    // added below it would stay enabled even when its window is absent.
    for (const std::string& id : tb.toolIds())
        if (!offered(id)) tb.setToolEnabled(id, false);
    tb.onCommand = [this](const std::string& id) { ToolCommand(id); };
}

// A row is marked when column 1 holds exactly "1"; "0" and an empty cell both count as unmarked.
// Rows below the last data row are not looked at.
long SO_OPT_11::markedRows() const {
    long n = 0;
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r)
        if (text(1, r) == "1") ++n;
    return n;
}

// Shows the message itself, so a caller has only to return when it gets false.
bool SO_OPT_11::needsMarks() {
    if (markedRows() > 0) return true;
    forms::MsgBox(kNoMarks, forms::vbOKOnly | forms::vbExclamation);
    return false;
}

// The target and the pending flag are stored before Unload, so they are already in place for
// whatever runs while the window closes. The code is narrowed to 16 bits and must fit.
void SO_OPT_11::jump(int target) {
    auto& o = core::openFile();
    o.PageJumpTarget = static_cast<std::int16_t>(target);
    o.PageJumpPending = 1;
    Unload();
}

// Both corners are included and must be in ascending order; with r1 above r2 or c1 above c2
// nothing is cleared. It writes straight to the grid and does not work the rows out again.
void SO_OPT_11::clearBlock(int c1, int r1, int c2, int r2) {
    for (int r = r1; r <= r2; ++r)
        for (int col = c1; col <= c2; ++col) vaSpread1.SetText(col, r, "");
}

// One chain of comparisons in which the first match wins. Commands that change much data ask
// first, either here or in the method they call, and a refusal leaves the sheet as it was.
void SO_OPT_11::ToolCommand(const std::string& id) {
    // Repeats the test that disabled the tool, so a command that arrives by another way than a
    // click on the bar is refused as well.
    if (!offered(id) && SSActiveToolBars1.hasTool(id)) return;
    auto& g = vaSpread1;
    // The second button, No, is the default, so pressing Enter by habit does not start the
    // command.
    auto yesNo = [](const std::string& q, int icon = forms::vbQuestion) {
        return forms::MsgBox(q, forms::vbYesNo | forms::vbDefaultButton2 | icon) == forms::vbYes;
    };
    // The pending entry is committed before edit mode is switched off, so the command that follows
    // works on what the user has just typed.
    auto endEdit = [&] {
        commitEdits();
        g.setEditMode(false);
    };
    // Gives a block with ascending corners. Without a selection it is the active cell alone, so a
    // command can always loop from r1 to r2.
    auto block = [&](int& c1, int& r1, int& c2, int& r2) {
        if (g.hasSelection()) {
            c1 = g.SelBlockCol(), r1 = g.SelBlockRow(), c2 = g.SelBlockCol2(), r2 = g.SelBlockRow2();
            // A start below 1 stands for whole rows or whole columns and is widened to the full
            // span. A selection of rows 3 to 5 with column -1 becomes columns 1 to kCols of rows 3
            // to 5. This comes before the swap, which would otherwise put the -1 to use as a
            // corner.
            if (c1 < 1) c1 = 1, c2 = kCols;
            if (r1 < 1) r1 = 1, r2 = g.MaxRows();
            if (c1 > c2) std::swap(c1, c2);
            if (r1 > r2) std::swap(r1, r2);
        } else {
            c1 = c2 = g.ActiveCol(), r1 = r2 = g.ActiveRow();
        }
    };
    // Leaving, saving and settings.
    if (id == "ID_戻る") {
        // Clears a true that an earlier leave-without-saving may have left behind, so the ordinary
        // way out does not skip the save.
        SkipSaveOnUnload = false;
        Unload();
    } else if (id == "ID_保存") {
        DATA_PUT();
    } else if (id == "ID_旧データコンバート") {
        OldDataConvert();
    } else if (id == "ID_保存をせずに戻る") {
        if (forms::MsgBox("現在のデータを保存しないで、強制終了しても良いですか？",
                          forms::vbYesNo | forms::vbDefaultButton2 | forms::vbExclamation) != forms::vbYes)
            return;
        // Must be set before Unload, since the closing itself is what looks at it.
        SkipSaveOnUnload = true;
        Unload();
    } else if (id == "ID_用紙設定") {
        PrinterOpt::ShowFor("SO_OPT_11");
    } else if (id == "ID_作成手順") {
        SO_OPT_11_HELP help;
        help.Load();
        help.Disp(*this);
        // The window may already be gone when Disp returns, hence the test before unloading; the
        // other dialogs of this class are handled the same way.
        if (help.isLoaded()) help.Unload();
    } else if (const int code = opinion::DocumentCodeOfTool(id)) {
        // A code of 0 means the id is no document's and the chain goes on, so a document cannot
        // have the code 0.
        jump(code);
    } else if (id == "ID_比準ON") {
        if (!yesNo("比準している②意見価格が入っている標準地に、印をつけても良いですか？", forms::vbInformation)) return;
        // Writes the mark of each row both ways: a row with 0 in column 36 loses a mark it had.
        // The selection command below only adds marks.
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, c(36, r) != 0 ? "1" : "0");
    } else if (id == "ID_選択ON") {
        if (!yesNo("選択している行に、印をつけても良いですか？", forms::vbInformation)) return;
        int c1, r1, c2, r2;
        block(c1, r1, c2, r2);
        // Just the rows of the block matter here; its columns are ignored, and marks outside the
        // block stay.
        for (int r = r1; r <= r2; ++r) g.SetText(1, r, "1");
    } else if (id == "ID_全ON") {
        MarkAllRows();
    } else if (id == "ID_全OFF") {
        for (int r = 1; r <= g.MaxRows(); ++r)
            if (text(1, r) == "1") g.SetText(1, r, "0");
    } else if (id == "ID_行挿入") {
        InsertRow(g.ActiveRow());
    } else if (id == "ID_行削除") {
        if (!yesNo("現在の行を削除しても良いですか？")) return;
        // The edit is ended before the row goes; a value still being typed would otherwise be
        // pending on a cell that now belongs to another land.
        endEdit();
        const int r = g.ActiveRow();
        g.setRow(r);
        g.Action(forms::ActionDeleteRow);
        // After the deletion the row that followed has moved up to r, so columns 2 to 7 are
        // painted again in the colour of the current row.
        if (r > 1)
            for (int col = 2; col <= 7; ++col) g.setCellProp(col, r, forms::CellProp::BackColor, kCurrentRow);
    } else if (id == "ID_印行削除") {
        if (!yesNo("印のついている行を削除しても良いですか？")) return;
        endEdit();
        // The count is taken once, before rows disappear, and limits the loop to one look at each
        // original row.
        const int count = g.MaxRows();
        // r moves on only past an unmarked row, because a deletion brings the next row to the same
        // place. With rows 2 and 3 of 4 marked, r goes 1, 2, 2, 2: old row 3 and then old row 4
        // arrive at row 2. Stepping r each time would leave old row 3 standing.
        for (int r = 1, seen = 0; seen < count; ++seen) {
            if (text(1, r) == "1") {
                g.setRow(r);
                g.Action(forms::ActionDeleteRow);
            } else {
                ++r;
            }
        }
        if (g.MaxRows() >= 1 && g.ActiveRow() >= 1)
            for (int col = 2; col <= 7; ++col) g.setCellProp(col, g.ActiveRow(), forms::CellProp::BackColor, kCurrentRow);
    } else if (id == "ID_記憶") {
        endEdit();
        g.Action(forms::ActionClipboardCopy);
    } else if (id == "ID_貼り付け") {
        endEdit();
        int c1, r1, c2, r2;
        block(c1, r1, c2, r2);
        // The rows land as they were copied; each is worked out (and its cells locked) again.
        for (int r = r1; r <= r2; ++r) OpenWorkedCells(r);
        // The flag is up while the pasted cells are passed to cellChanged, which lets a paste be
        // told from typing. It has to come down again before the user's next entry.
        PasteInProgress = true;
        opinion::PasteIntoBlock(g, c1, r1, c2, r2, [this](int col, int row) { cellChanged(col, row); });
        PasteInProgress = false;
    } else if (id == "ID_クリア") {
        endEdit();
        int c1, r1, c2, r2;
        block(c1, r1, c2, r2);
        clearBlock(c1, r1, c2, r2);
    } else if (id == "ID_全クリア") {
        if (forms::MsgBox("全てのデータをクリアします。\n\nもしも、処理後、1つ前の状態に戻したい場合は\n"
                          "メニューバーの[ファイル]－[保存をせずに終了]を\n選択し、一度メニューに戻ってください。\n\n\n"
                          "処理を行っても良いですか？",
                          forms::vbOKCancel | forms::vbDefaultButton2) != forms::vbOK)
            return;
        endEdit();
        // Starts at column 1, so the marks go too. The number of rows stays the same.
        clearBlock(1, 1, kCols, g.MaxRows());
    } else if (id == "ID_置換") {
        // Created at the first use and kept by the window, unlike the dialogs that are built anew
        // for each call.
        if (!replace_) replace_ = std::make_unique<core::frmReplace>();
        replace_->Disp(*this, g, g.ActiveCol());
    } else if (id == "ID_標準宅地番号置換") {
        opinion::OpenKeyChange(11);
    } else if (id == "ID_再計算") {
        if (yesNo("現在の設定で全データの再計算を行ってもよいですか？")) ReCALC();
    } else if (id == "ID_本年意見価格で環境条件を逆算する") {
        if (yesNo("本年意見価格で環境条件を逆算しても良いですか？")) ReCALC_Kankyou();
    } else if (id == "ID_FD複写") {
        endEdit();
        if (!needsMarks()) return;
        SO_OPT_TXTCOPY::Disp(*this);
    } else if (id == "ID_FD復元") {
        endEdit();
        // Three ways on: Cancel stops, Yes saves first and stops if the save fails, No goes on
        // with the unsaved changes given up to the restore.
        const int a = forms::MsgBox("現在のデータを保存しますか？", forms::vbYesNoCancel | forms::vbQuestion);
        if (a == forms::vbCancel) return;
        if (a == forms::vbYes && !DATA_PUT()) return;
        SO_OPT_TXTREST::Disp(*this);
        if (yesNo("このまま、再計算を行ってもよいですか？")) ReCALC();
    } else if (id == "ID_CSV取込ｳｨｻﾞｰﾄﾞ") {
        endEdit();
        SO_WizOpt11_IN::Disp(*this);
    } else if (id == "ID_CSV作成ｳｨｻﾞｰﾄﾞ" || id == "ID_意見価格調書Excel作成(農地)") {
        endEdit();
        if (!needsMarks()) return;
        if (id == "ID_CSV作成ｳｨｻﾞｰﾄﾞ") SO_WizOpt11_OUT::Disp(*this);
        else SO_WizOpt11_OUTN::Disp(*this);
    } else if (id == "ID_外部CSV取込") {
        endEdit();
        SO_OPT_11_CsvImp::Disp();
    } else if (id == "ID_CSV読み込み") {
        endEdit();
        CSV_Read();
    } else if (id == "ID_CSV作成") {
        endEdit();
        CSV_Write();
    } else if (id == "ID_県市区町村一括設定") {
        endEdit();
        KenShiku_BatchSet();
        // The same call the save command makes follows at once, without a question, so these
        // values do not wait for the user to save.
        DATA_PUT();
    } else if (id == "ID_緯度経度取得") {
        endEdit();
        if (!needsMarks()) return;
        LatLon_Get();
        DATA_PUT();
    } else if (id == "ID_緯度経度ｸﾘｱ") {
        if (!needsMarks()) return;
        LatLon_Clear();
    } else if (id == "ID_地図表示") {
        // Availability is tested first, so a user without the map window is not told to mark rows
        // for nothing.
        if (!KELMAR::MapWindowAvailable(name()) || !needsMarks()) return;
        ShowLandsOnMap();
    } else if (id == "ID_上期下期変動率代入" || id == "ID_主要標準地の年間変動率より(子)を逆算する") {
        if (!needsMarks()) return;
        const std::string tail = "現在のデータを保存しますか？\n\n実行後、元に戻したい場合は、ファイルメニューの\n"
                                 "［保存せずに終了］でメニューに戻ってください。\n";
        // Two commands share the question about saving; this flag picks the longer wording and,
        // after it, the method to run.
        const bool child = id != "ID_上期下期変動率代入";
        const std::string q = child ? "印のついている選択行が対象です。\n\n主要標準地の［変動率（年間）］を、\n"
                                      "比準する標準地（子）の［←前年×率］に代入し、\n子の本年意見価格を逆算します。\n\n" +
                                          tail
                                    : tail;
        const int a = forms::MsgBox(q, forms::vbYesNoCancel | forms::vbQuestion);
        if (a == forms::vbCancel) return;
        // Yes means the assignment starts only from a saved sheet. That is what makes leaving
        // without saving, as the question describes, a way back to the present values.
        if (a == forms::vbYes && !DATA_PUT()) return;
        if (child) AssignChildRates();
        else AssignHalfYearRates();
    } else if (id == "ID_本年を前年へ複写") {
        zpfMoveHonNen();
    } else if (id == "ID_本年意見価格をクリアする") {
        zpfClearHonNen(false);
    } else if (id == "ID_②意見価格を本年価格へ") {
        // The question is asked here because zpfMoveIkenHonNen starts at once; zpfMoveHonNen and
        // zpfClearHonNen ask their own.
        if (yesNo("②意見価格を本年価格へ複写しても良いですか？", forms::vbInformation)) zpfMoveIkenHonNen();
    } else if (id == "ID_公示地・基準地価格更新") {
        Kakaku_ReCalc(false);
    } else if (id == "ID_価格ファイル作成") {
        Kakaku_File_Create();
    } else if (id == "ID_評定根基印刷開始") {
        // The number passed to the PRN_ methods is the way out: 1 prints, 2 previews, 3 makes a
        // PDF. Only printing asks first.
        if (forms::MsgBox("評定根基等明細書を印刷開始しても良いですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes)
            PRN_Hyotei(1);
    } else if (id == "ID_評定根基プレビュー") {
        PRN_Hyotei(2);
    } else if (id == "ID_評定根基PDF出力") {
        PRN_Hyotei(3);
    } else if (id == "ID_評定根基ﾘｽﾄﾌﾟﾚﾋﾞｭｰ") {
        PRN_HyoteiList(2);
    } else if (id == "ID_意見調書印刷開始") {
        if (forms::MsgBox("意見価格調書（宅地）を印刷開始しても良いですか？", forms::vbYesNo | forms::vbQuestion) ==
            forms::vbYes)
            PRN_3(1);
    } else if (id == "ID_意見調書プレビュー") {
        PRN_3(2);
    } else if (id == "ID_意見調書PDF出力") {
        PRN_3(3);
    } else if (id == "ID_意見調書一覧表印刷開始") {
        if (forms::MsgBox("意見価格調書一覧表（宅地）を印刷開始しても良いですか？", forms::vbYesNo | forms::vbQuestion) ==
            forms::vbYes)
            PRN_4(1);
    } else if (id == "ID_意見調書一覧表プレビュー") {
        PRN_4(2);
    } else if (id == "ID_意見調書一覧表PDF出力") {
        PRN_4(3);
    } else if (id == "ID_標準地番号順に並替") {
        zpfSortBangou(false);
    } else if (id == "ID_標準地番号(数字)順に並替") {
        zpfSortBangouNum(false);
    } else if (id == "ID_主要標準地区分＋標準地番号順に並替") {
        zpfSortKubunBangou(false);
    } else if (id == "ID_比準する主要標準地番号順に並替") {
        zpfSortHijunBangou(false);
    } else if (id == "ID_比準する標準地から主要標準地へジャンプ") {
        ShowNumberSearch(0);
    } else if (id == "ID_主要標準地から比準する標準地へジャンプ") {
        ShowNumberSearch(1);
    }
    // Other ids (menu headings, tools that stand on no bar) do nothing.
}

void SO_OPT_11::OldDataConvert() {
    if (forms::MsgBox("現在のデータを破棄します。\n\n旧バージョンで入力した、評定根気と意見調書を\n取り込みますか？\n",
                      forms::vbYesNo | forms::vbDefaultButton2 | forms::vbInformation) != forms::vbYes)
        return;
    // What the user has entered is saved before the rebuild, because the current sheet is what
    // remains if the conversion fails. A failed save ends the command before anything is replaced.
    if (!DATA_PUT()) return;
    // The worksheet is built again beside the current one, which goes to the trash only once the
    // new one stands whole and read back: a failure or a kill leaves the current one as it is (or,
    // past the point of no return, the new one whole), and the next start says which.
    std::string why;
    if (!KELMAR::RebuildTaxOfficeDocuments(core::openFile().CurrentFileNumber, &why)) {
        // A failure of the work itself has been said with its cause; a conversion that made nothing is said here.
        if (!why.empty()) forms::MsgBox("旧データを変換できませんでした。現在のデータはそのままです。" + why, forms::vbExclamation);
        return;
    }
    // FormActivated is down while the settings and then the rows are read, and up again before the
    // display is laid out. The settings come first, as on them depends how the sheet is shown.
    FormActivated = false;
    DATA_GET_INI();
    DATA_GET();
    FormActivated = true;
    // The view as the settings keep it: the display is laid out again, the choice left alone.
    Disp_Col();
    Disp_Row();
}

// Marks the rows that have a number in column 2 and returns how many. Rows without a number keep
// the mark they have. An exception ends the loop quietly, and the rows marked up to then stay
// marked and counted.
long SO_OPT_11::MarkAllRows() {
    long n = 0;
    try {
        for (int r = 1; r <= vaSpread1.MaxRows(); ++r)
            if (!trimmed(2, r).empty()) {
                vaSpread1.SetText(1, r, "1");
                ++n;
            }
    } catch (const std::exception&) {
    }
    return n;
}

// Looks for any of the four characters anywhere in column 18, so "公示" counts as well as "公". Row 0
// and below are refused, which keeps the heading row out.
bool SO_OPT_11::IsPrincipalKind(long row) const {
    if (row <= 0) return false;
    const std::string k = text(18, static_cast<int>(row));
    for (const char* w : {"公", "基", "鑑", "他"})
        if (k.find(w) != std::string::npos) return true;
    return false;
}

std::string SO_OPT_11::zpfGet_Syurui(int, int row) const { return text(18, row); }

// Finds the first row from the top that has this number and is of a principal kind. A row with the
// same number but another kind is passed over: with "5" in row 3 without a kind and in row 7 as
// "基", the answer is 7. The comparison is exact, blanks included. 0 means not found, and callers
// must test for it, since row 0 is the heading.
long SO_OPT_11::GetOyaRow(const std::string& number, bool withOthers) {
    if (number.empty()) return 0;
    const int last = lastDataRow();
    for (int r = 1; r <= last; ++r) {
        if (text(2, r) != number) continue;
        const std::string k = text(18, r);
        auto has = [&](const char* w) { return k.find(w) != std::string::npos; };
        if (has("公") || has("基") || (withOthers && (has("鑑") || has("他")))) return r;
    }
    return 0;
}

// Row 0 sets up the column 29 cells of the whole sheet, another value those of that one row.
// Hiding and showing columns acts on the whole sheet either way.
void SO_OPT_11::SetupLocationColumns(long row) {
    auto& g = vaSpread1;
    // These columns are kept out of sight in each mode; buttonClicked passes their range to the
    // breakdown dialog.
    for (int col = 39; col <= 68; ++col) g.setColHiddenAt(col, true);
    if (viewIndex() == 2) return;
    const int first = row == 0 ? 1 : static_cast<int>(row);
    const int last = row == 0 ? g.MaxRows() : static_cast<int>(row);
    auto button = [&](int r, const char* caption, long colour) {
        g.setCellProp(29, r, forms::CellProp::CellType, static_cast<long>(forms::CellTypeButton));
        // A negative colour leaves the button's colour as it is.
        g.setCellProp(29, r, forms::CellProp::ButtonText, std::string(caption));
        if (colour >= 0) g.setCellProp(29, r, forms::CellProp::ButtonColor, colour);
    };
    const int mode = locationMode();
    switch (mode) {
    case 2:
    case 3:
        for (int r = first; r <= last; ++r) button(r, "内訳", -1);
        // Modes 2 and 3 differ only here: the button cells are made in both, but mode 3 hides
        // their column.
        g.setColHiddenAt(29, mode == 3);
        for (int col = 30; col <= 34; ++col) g.setColHiddenAt(col, false);
        break;
    case 4: {
        g.setColHiddenAt(29, false);
        // The comparison sheet opens from this button where one is installed.
        const bool sheet = opinion::ComparisonSheetAvailable();
        // Rows that are not principal are set to plain text explicitly, so a row whose kind has
        // changed loses the button it had.
        for (int r = first; r <= last; ++r) {
            if (sheet && IsPrincipalKind(r)) button(r, "比準", 0x8000000F);
            else g.setCellProp(29, r, forms::CellProp::CellType, static_cast<long>(forms::CellTypeStaticText));
        }
        break;
    }
    default:
        for (int col = 29; col <= 34; ++col) g.setColHiddenAt(col, true);
        break;
    }
}

// Clicks on the heading are ignored. Whatever the button opened, the row is worked out again
// before its cells are locked, because the values it depends on may have changed.
void SO_OPT_11::buttonClicked(int col, int row) {
    if (row < 1) return;
    if (col == 29) {
        if (locationMode() == 4) {
            OpenHijunSheet(row);
        } else {
            SO_OPT_11_1 dialog;
            dialog.Load();
            dialog.Disp(vaSpread1, row, Combo1[0].text(), 39, 68, 30);
        }
        KEISAN(29, row);
        LockWorkedCells(row);
    } else if (col == 26 || col == 37) {
        // The clicked column decides the pair to colour and lock, 1 for column 26 and 2 for column
        // 37, before the calculation runs.
        Disp_Color_Lock(col == 26 ? 1 : 2, row);
        KEISAN(col, row);
        LockWorkedCells(row);
    }
}

void SO_OPT_11::OpenHijunSheet(long row) {
    const int r = static_cast<int>(row);
    std::string base = trimmed(27, r);
    // A row that names no base in column 27 is taken as its own base, so a principal land opens
    // its own sheet.
    if (base.empty()) base = trimmed(2, r);
    // The wider search covers the same four kinds for which IsPrincipalKind gives a row its
    // button; the narrow one would miss "鑑" and "他".
    const long p = GetOyaRow(base, true);
    // Without a principal row there is no sheet to open: the heading row is no land.
    if (p == 0) {
        forms::MsgBox("比準する主要標準地が見つかりません。\n主要標準地区分と番号を確認してください。", forms::vbExclamation);
        return;
    }
    opinion::OpenComparisonSheet(*this, text(2, static_cast<int>(p)), text(2, r));
}

void SO_OPT_11::InsertRow(long row) {
    auto& g = vaSpread1;
    const int r = static_cast<int>(row);
    // Read before anything moves: EnterCell needs the position that was left as well as the new
    // one, and setActiveCell overwrites it.
    const int oldCol = g.ActiveCol(), oldRow = g.ActiveRow();
    commitEdits();
    g.setEditMode(false);
    // The sheet grows before the insertion, so the rows pushed down have room. The row count box
    // is kept equal to it.
    g.setMaxRows(g.MaxRows() + 1);
    ImNumber1[0].setValue(g.MaxRows());
    // The highlight is taken off before the row is pushed down; otherwise it would travel along to
    // r + 1.
    if (r > 1)
        for (int col = 2; col <= 7; ++col) g.setCellProp(col, r, forms::CellProp::BackColor, kWhite);
    g.setRow(r);
    g.Action(forms::ActionInsertRow);
    // The inserted row has no column 29 cell of its own yet, so the layout is run for that row
    // alone.
    SetupLocationColumns(r);
    g.setActiveCell(2, r);
    EnterCell(oldCol, oldRow, 2, r);
}

// DoEvents lets a click on the stop button be handled during a loop. A No clears the request and
// the loop goes on; a Yes leaves CancelRequested true, which the callers read afterwards to choose
// their closing message.
bool SO_OPT_11::CheckCancel() {
    forms::DoEvents();
    if (!CancelRequested) return false;
    if (forms::MsgBox("処理を中止します。よろしいですか？", forms::vbYesNo | forms::vbQuestion) == forms::vbYes) return true;
    CancelRequested = false;
    return false;
}

void SO_OPT_11::showProgress(const std::string& caption, int max) {
    lblMsg[0].setCaption(caption);
    lblMsg[1].setCaption("");
    // The upper end is at least 1, so an empty sheet still gives the meter a range.
    CSMeter1.setRange(0, std::max(1, max));
    CSMeter1.setValue(0);
    SSMsg.setVisible(true);
    // Without this a stop confirmed in an earlier run would end the new one at its first row.
    CancelRequested = false;
}

void SO_OPT_11::hideProgress() { SSMsg.setVisible(false); }

// --- bulk assignments ---

void SO_OPT_11::zpfClearHonNen(bool wizard) {
    // The argument changes the wording of the question and nothing else.
    const std::string q = wizard ? "本年意見価格欄に入っている値は\n今年の意見価格を再入力するので\nクリアしても良いですか？\n\n\n"
                                 : "本年意見価格をクリアしても良いですか？\n\n\n";
    if (forms::MsgBox(q, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes) return;
    // Covers all rows, marked or not. The rate in column 8 goes together with the price in column
    // 7, since the price can be worked out from it.
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        putText(7, r, "");
        putText(8, r, "");
    }
}

void SO_OPT_11::zpfMoveHonNen() {
    if (forms::MsgBox("前回の評価書を複写した場合、一度だけ使う機能です。\n\n\n精通者意見価格調書の\n\n　本年価格→前回価格\n"
                      "　(枝)主要標準地との格差→前回格差\n\n　へ複写しても良いですか？\n\n\n",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    // Runs over all rows and copies blanks too: an empty column 7 empties column 6. KEISAN comes
    // after both copies, so the row is worked out from the new values.
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        putText(6, r, text(7, r));
        putText(15, r, text(16, r));
        KEISAN(0, r);
    }
}

void SO_OPT_11::zpfMoveIkenHonNen() {
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        // A row with 0 in column 36 keeps the price it has in column 7; copying without the test
        // would wipe it. KEISAN runs for the row either way.
        if (c(36, r) != 0) putText(7, r, text(36, r));
        KEISAN(0, r);
    }
}

void SO_OPT_11::AssignHalfYearRates() {
    SO_OPT_11_Hendo dialog;
    dialog.Load();
    // The dialog's answers are read out before it is unloaded. A result of 2 is the cancel, tested
    // only after the dialog has been put away.
    const int result = dialog.Disp(Check1[11].checked());
    const int kind = dialog.CalcType();
    // A percentage turned into a fraction: 50 becomes 0.5.
    const double share = dialog.Wari1() / 100;
    const int rounding = dialog.CALCFG();
    if (dialog.isLoaded()) dialog.Unload();
    if (result == 2) {
        forms::MsgBox("処理を中止しました。", forms::vbInformation);
        return;
    }
    const int rows = vaSpread1.MaxRows();
    showProgress("上期・下期の変動率を代入しています...", rows);
    {
        // While the loop lets events through, the window cannot be closed under it.
        RunGuard guard(*this, {&cmdBreak});
        // Read once before the loop. Events are handled between rows, so reading the box each time
        // could switch the target column halfway through.
        const bool lower = Check1[11].checked();
        for (int r = 1; r <= rows; ++r) {
            if (CheckCancel()) break;
            CSMeter1.setValue(r);
            if (text(1, r) != "1" || c(11, r) == 0) continue;
            if (kind == 1) {
                // The share applies to the change, not to the whole rate, which has 100 as no
                // change. With 104 in column 11 and a share of 0.5 the half-year rate is (104 -
                // 100) * 0.5 + 100 = 102, then rounded in the chosen mode.
                const double v = CALCLIB::RoundByMode((c(11, r) - 100) * share + 100, static_cast<std::int16_t>(rounding), -1);
                put(lower ? 10 : 9, r, v);
            } else {
                // The other kind takes the same column from the principal row, looking only among
                // "公" and "基". A row that is its own base, or has none, keeps its value but is
                // still worked out again.
                const long b = GetOyaRow(text(27, r), false);
                if (b != 0 && b != r) putText(lower ? 10 : 9, r, text(lower ? 10 : 9, static_cast<int>(b)));
            }
            KEISAN(0, r);
        }
    }
    // CancelRequested is still true after a confirmed stop. The rows handled before it keep their
    // new rates.
    forms::MsgBox(CancelRequested ? "処理を中止しました。" : "終了しました。", forms::vbInformation);
    hideProgress();
}

void SO_OPT_11::AssignChildRates() {
    if (locationMode() != 1) {
        forms::MsgBox("[設定事項]-[場所的修正]が<意見価格より計算>の時のみ有効です。", forms::vbInformation);
        return;
    }
    const int rows = vaSpread1.MaxRows();
    showProgress("子の[←前年×率]を代入しています...", rows);
    {
        // The guard lasts for this block only, so it has been released by the time the closing
        // message appears.
        RunGuard guard(*this, {&cmdBreak});
        for (int r = 1; r <= rows; ++r) {
            if (CheckCancel()) break;
            CSMeter1.setValue(r);
            if (text(1, r) != "1") continue;
            // Here "鑑" and "他" count as bases as well, unlike in AssignHalfYearRates.
            const long b = GetOyaRow(text(27, r), true);
            if (b == 0 || b == r) continue;
            // The base's yearly rate becomes the child's rate on last year's price: a child in row
            // 8 whose base stands in row 3 gets column 11 of row 3 in its column 8. The price is
            // then worked out from that rate, the rest of the row from the price, and the check
            // comes last.
            putText(8, r, text(11, static_cast<int>(b)));
            KEISAN_HonNenRitu(8, r);
            KEISAN(0, r);
            KEISAN_KAKAKU_CHECK(r);
        }
    }
    forms::MsgBox(CancelRequested ? "処理を中止しました。" : "終了しました。", forms::vbInformation);
    hideProgress();
}

// --- sorting and search ---

void SO_OPT_11::sortOn(const std::vector<int>& keys, const std::vector<bool>& descending, bool) {
    auto& g = vaSpread1;
    // The sheet is cut to its last data row first, so the empty rows at the bottom take no part in
    // the sort.
    const int n = lastDataRow();
    g.setMaxRows(n);
    ImNumber1[0].setValue(n);
    // The two lists go together by position, one direction for each key.
    g.sortRowsByCellType(1, n, keys, descending);
}

namespace {
bool askSort(const std::string& first) {
    return forms::MsgBox(first + "\n\nに並替を行っても良いですか？\n", forms::vbOKCancel) == forms::vbOK;
}

// The key column of the two sorts that compute theirs: added for the sort and dropped after it.
class KeyColumn {
public:
    // Row -1 addresses the whole column. The sort goes by cell type, so the column is made text;
    // the keys built here rely on character order. The longest of them has 90 characters, well
    // within the limit of 300.
    explicit KeyColumn(forms::Grid& g) : g_(g) {
        g_.setMaxCols(75);
        g_.setCol(75);
        g_.setRow(-1);
        g_.setCellType(forms::CellTypeEdit);
        g_.setTypeMaxEditLen(300);
    }
    // Dropping the column in the destructor removes it however the sort ends, an exception
    // included.
    ~KeyColumn() { g_.setMaxCols(74); }

private:
    forms::Grid& g_;
};
}  // namespace

void SO_OPT_11::zpfSortBangou(bool) {
    if (!askSort("「標準地番号順」に")) return;
    sortOn({2}, {false}, false);
}

void SO_OPT_11::zpfSortBangouNum(bool) {
    if (!askSort("「標準地番号（数字）順」に")) return;
    // Made only after the user has agreed, so a refusal leaves the sheet untouched, and it lives
    // until the sort below is done.
    KeyColumn key(vaSpread1);
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        if (text(2, r).empty()) continue;
        // Zeros in front make character order agree with numeric order. 9 and 12 become
        // 30-character keys ending in "09" and "12", so 9 comes first; as plain text "12" would
        // come before "9".
        std::string k = std::string(30, '0') + NumberText(QvGlobal::LeadingNumber(text(2, r)));
        vaSpread1.SetText(75, r, k.substr(k.size() - 30));
    }
    sortOn({75}, {false}, true);
}

void SO_OPT_11::zpfSortKubunBangou(bool) {
    if (!askSort("「主要標準地区分」＋「標準地番号順」")) return;
    // The kind in column 18 is sorted descending; the columns after it, down to the number in
    // column 2, ascending.
    sortOn({18, 19, 20, 21, 2}, {true, false, false, false, false}, false);
}

void SO_OPT_11::zpfSortHijunBangou(bool) {
    if (!askSort("「比準する比準標準地番号順」\n（同じ公示地から比準するものをまとめる）\n")) return;
    KeyColumn key(vaSpread1);
    // Builds keys of 30-character parts so that a base is followed by its children. Base A1 gets
    // "A1" and blanks, its child A2 gets "A1" + "A2". If A21 hangs on A2 and has a value in column
    // 3, it gets "A1" + "A2" + "A21". Blanks sort before characters, so the order is A1, A2, A21.
    for (int r = 1; r <= vaSpread1.MaxRows(); ++r) {
        const std::string n = text(2, r), b = text(27, r);
        if (KELMAR::TrimBlanks(n).empty() && KELMAR::TrimBlanks(b).empty()) continue;
        std::string k;
        if (KELMAR::TrimBlanks(b).empty()) {
            k = padded(n, 30) + std::string(30, ' ');
        } else if (c(3, r) != 0) {
            const long br = GetHyojuntiRow(b, true);
            // A row past the end of the sheet means there is no base to read, and the first part
            // is filled with blanks.
            k = padded(br <= vaSpread1.MaxRows() ? text(27, static_cast<int>(br)) : std::string(), 30) + padded(b, 30) +
                padded(n, 30);
        } else {
            k = padded(b, 30) + padded(n, 30);
        }
        vaSpread1.SetText(75, r, k);
    }
    sortOn({75}, {false}, true);
}

void SO_OPT_11::ShowNumberSearch(int kind) {
    const int r = vaSpread1.ActiveRow();
    // The search starts from the number at the other end of the link: kind 0 goes from the base
    // named in column 27 to the land that bears it in column 2, kind 1 the opposite way.
    const std::string start = r >= 1 ? text(kind == 0 ? 27 : 2, r) : std::string();
    SO_OPT_11_Search dialog;
    dialog.Load();
    dialog.Disp(*this, kind, start);
    if (dialog.isLoaded()) dialog.Unload();
}

void SO_OPT_11::SearchValue(SO_OPT_11_Search& dialog, int kind) {
    auto& g = vaSpread1;
    const int col = kind == 0 ? 2 : 27;
    const std::string sought = dialog.SearchString();
    // The row is raised to at least 1, and both old values are kept for EnterCell, because a hit
    // moves the active cell.
    const int r0 = std::max(1, g.ActiveRow()), oldCol = g.ActiveCol();
    auto hit = [&](int r) {
        if (text(col, r) != sought) return false;
        g.setActiveCell(col, r);
        EnterCell(oldCol, r0, col, r);
        return true;
    };
    // Starts below the active row and then wraps round, so repeating the search walks through the
    // matches. From row 5 of 8 the order is 6, 7, 8, 1 to 5; the starting row comes last and is
    // found if it is the only match.
    for (int r = r0 + 1; r <= g.MaxRows(); ++r)
        if (hit(r)) return;
    for (int r = 1; r <= r0 && r <= g.MaxRows(); ++r)
        if (hit(r)) return;
    forms::MsgBox("検索番号は見付かりませんでした。", forms::vbExclamation);
}
