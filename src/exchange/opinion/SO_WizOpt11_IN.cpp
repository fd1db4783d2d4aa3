/*
 * Walks the user through seven steps that bring a CP932 CSV into the opinion worksheet of the
 * calling window. vaSpread1 is the hub: row 1 holds the target of a column, the rows below hold
 * the CSV lines, and column 1 holds the ticks. A template or the user fills row 1, and
 * templateInUse_ decides both whether the prefix page is shown and which of two importers
 * RunImport starts. Both importers find or add worksheet rows through rows_ and lastRow_, so
 * indexRows has to run before rowOf. Afterwards the worksheet is tidied, recalculated and sorted,
 * and closing the wizard writes its choices to Kelmar.ini.
 */
#include "exchange/opinion/SO_WizOpt11_IN.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/base/context.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/version.h"
#include "core/base/window_pos.h"
#include "core/grid/kelmar_controls.h"
#include "exchange/opinion_csv_line.h"
#include "exchange/opinion_csv_record.h"
#include "masters/pickers.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/older_worksheets.h"
#include "opinion/opinion_windows.h"
#include "opinion/worksheet_columns.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/files.h"
#include "platform/text/cp932.h"
#include "store/store_helpers.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"

namespace opinion_exchange {

namespace {

// Used twice: as the section of the wizard's own settings and as the FileType mark of a template.
// Changing it loses the saved settings and makes ApplyTemplate refuse the templates saved so far.
constexpr char kSection[] = "SO_WizOpt11_IN";
// The text in row 1 that marks the key column. KeyColumn and ImportByMapping compare it exactly,
// and SaveTemplate writes it into the template as a field name.
constexpr char kKey[] = "★標準地番号";
constexpr char kProgramTitle[] = "Merovin";

// The position in this list is the zero-based page number that PanWiz, next, back and checkStep
// work with. A title put in between shifts the numbers after it.
const std::vector<std::string> kSteps = {"既存のデータをバックアップします。", "取り込み元CSVファイルを選択します。",
                                         "取込方法を選択します。",             "取込元を選択します。",
                                         "詳細設定を行います。",               "標準地番号を整理します。",
                                         "準備完了！"};

// Cuts ASCII blanks and tabs only; a full-width space at the end stays.
std::string trimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

// Changes a to z only, so the bytes of Japanese characters in a file name pass through untouched.
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// Null becomes 0, and text that is not numeric gives the number it starts with. A missing field
// and a real zero therefore look alike to the callers, which test for 0 where that matters.
double asNumber(const dao::Variant& v) { return v.isNull() ? 0 : v.isNumeric() ? v.toDouble() : QvGlobal::LeadingNumber(v.toText()); }
std::string asText(const dao::Variant& v) { return v.isNull() ? std::string() : v.toText(); }

// Right-aligned to three characters, so 7 becomes "  7" and 12 becomes " 12". ImportByMapping
// reads the column back from exactly these three characters, which holds for columns up to 999.
std::string label3(int col) {
    char b[8];
    std::snprintf(b, sizeof b, "%3d", col);
    return b;
}

}  // namespace

SO_WizOpt11_IN::SO_WizOpt11_IN() : StepWizard("SO_WizOpt11_IN", "ＣＳＶデータ取り込みウイザード", kSteps) { build(); }

SO_WizOpt11_IN::~SO_WizOpt11_IN() = default;

// The settings lie in the folder of the open data file, so another data folder brings its own last
// choices.
std::string SO_WizOpt11_IN::settingsFile() const {
    return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Kelmar.ini";
}

std::string SO_WizOpt11_IN::templateFolder() const {
    return shell::resolveCase(QvGlobal::AddPathSeparator(core::folders().ProgramFolder) + "Template");
}

// Creates the controls page by page and then attaches the handlers. The indexes given here are the
// ones the Command1 switch, chooseMethod, checkStep and the saved setting names rely on, so
// renumbering a control means changing all of those.
void SO_WizOpt11_IN::build() {
    setSize(9145, 8160);
    lblTitle[0].setCaption("CSV取り込みウイザード");
    for (int i = 0; i < stepCount(); ++i) row({&lblStep[i], forms::stretch()}, &PanWiz[i]);
    // Creates the label and hands back its address, so that a text can be created right inside the
    // row that places it.
    auto text = [&](int i, const char* t) {
        Label1.add(i).setCaption(t);
        return &Label1[i];
    };
    // Step 1
    forms::Label* s1[] = {text(0, "外部のＣＳＶデータを取り込む前に、"), text(1, "現時点での精通者データのバックアップを行うことをお勧め致します。"),
                          text(2, "（今から、新規にデータを作成する場合でのバックアップは不要です）")};
    Command1.add(1).setCaption("ﾌｧｲﾙ複写");
    for (auto* l : s1) row({l, forms::stretch()}, &PanWiz[0]);
    row({&Command1[1], forms::stretch()}, &PanWiz[0]);
    // Step 2
    Frame1.add(0).setCaption("種類");
    SSOption3.add(0).setCaption("宅地");
    SSOption3.add(1).setCaption("農地・山林");
    for (auto& o : SSOption3) o.setParent(&Frame1[0]);
    // Set before the click handlers further down are attached, so chooseMethod does not run while
    // the pages are still being built.
    SSOption3[0].setValue(true);
    ImText1.add(0);
    Command1.add(0).setCaption("参照(&R)...");
    row({&SSOption3[0], &SSOption3[1]}, &Frame1[0]);
    row({&Frame1[0], forms::stretch()}, &PanWiz[1]);
    row({text(3, "CSVファイルの指定："), forms::stretch()}, &PanWiz[1]);
    row({forms::grow(ImText1[0]), &Command1[0]}, &PanWiz[1]);
    row({text(4, "エクセルから出力した"), forms::stretch()}, &PanWiz[1]);
    row({text(5, "宅地[???_????T.csv]、農地・山林[???_????N.csv]を指定してください。"), forms::stretch()}, &PanWiz[1]);
    // Step 3
    Frame1.add(1).setCaption("取込方法");
    static const char* const methods[] = {"簡単取り込み", "テンプレートを使って取り込み", "テンプレートを使わずに、手動で取り込み"};
    static const char* const notes[] = {"エクセルから出力した、CSVデータを取り込む場合に選択してください。",
                                        "CSVデータ以外を取り込む際に選択してください。", "取込項目を選択しながらＣＳＶデータを取り込めます。"};
    for (int i = 0; i < 3; ++i) {
        SSOption2.add(i).setCaption(methods[i]);
        SSOption2[i].setParent(&Frame1[1]);
        row({&SSOption2[i]}, &Frame1[1]);
        row({forms::caption("", 300), text(6 + i, notes[i]), forms::stretch()}, &Frame1[1]);
    }
    Combo1.add(0).setStyle(0);
    row({&Frame1[1]}, &PanWiz[2]);
    row({text(9, "テンプレートファイル："), forms::grow(Combo1[0])}, &PanWiz[2]);
    // Step 4
    Command1.add(2).setCaption("全てON");
    Command1.add(3).setCaption("全てOFF");
    Command1.add(4).setCaption("ｷｰ指定");
    row({&Command1[2], &Command1[3], &Command1[4], forms::stretch()}, &PanWiz[3]);
    row(std::vector<forms::LayoutItem>{forms::Cell(&vaSpread1).item}, &PanWiz[3], true);
    row({text(10, "[ｷｰ指定]した列は標準地番号として、重複した場合は上書きします。"), forms::stretch()}, &PanWiz[3]);
    row({text(11, "税務署のＣＳＶデータを取り込む場合は、[次へ]をクリックしてください。"), forms::stretch()}, &PanWiz[3]);
    // Step 5
    Frame1.add(2).setCaption("公示地基準地番号");
    ImText1.add(1);
    ImText1.add(2);
    Frame1.add(3).setCaption("比準標準地番号の取得と生成");
    SSOption1.add(5).setCaption("行わない");
    SSOption1.add(6).setCaption("行う");
    for (int i : {5, 6}) SSOption1[i].setParent(&Frame1[3]);
    // Creating the rows of the base lands is the default; restoreState can replace it with the
    // saved choice.
    SSOption1[6].setValue(true);
    row({forms::caption("", 1400), text(12, "例)千代田"), forms::stretch()}, &Frame1[2]);
    row({forms::caption("標準地番号", 1400), &ImText1[1], text(13, "00－00"), forms::stretch()}, &Frame1[2]);
    row({forms::caption("基準地番号", 1400), &ImText1[2], text(14, "00－00"), forms::stretch()}, &Frame1[2]);
    row({&SSOption1[5], &SSOption1[6]}, &Frame1[3]);
    row({&Frame1[2]}, &PanWiz[4]);
    row({&Frame1[3]}, &PanWiz[4]);
    // The list appears when one of the two prefix boxes gets the focus and goes away after a pick
    // or a change of step.
    List1.setVisible(false);
    row({&List1}, &PanWiz[4]);
    // Step 6
    SSOption1.add(0).setCaption("既存のデータをクリアして新規にデータを取り込む");
    SSOption1.add(1).setCaption("既存のデータに上書きする　(前年のデータを複写した場合)");
    for (int i : {0, 1}) SSOption1[i].setParent(&PanWiz[5]);
    SSOption1[1].setValue(true);
    Command1.add(5).setCaption("標準地番号一括置換");
    row({&SSOption1[0], forms::stretch()}, &PanWiz[5]);
    row({&SSOption1[1], forms::stretch()}, &PanWiz[5]);
    row({&Command1[5], forms::stretch()}, &PanWiz[5]);
    row({text(15, "前年のデータに上書きを行う場合、主要標準地番号の"), forms::stretch()}, &PanWiz[5]);
    row({text(16, "変更が発生していませんか？"), forms::stretch()}, &PanWiz[5]);
    row({text(17, "標準地番号一括置換にて、今年の番号に置き換えを行ってください。"), forms::stretch()}, &PanWiz[5]);
    // Step 7
    Command1.add(6).setCaption("ﾃﾝﾌﾟﾚｰﾄの保存(&S)...");
    Command1[6].setParent(&PanWiz[6]);
    row({&Command1[6], forms::stretch()}, &PanWiz[6]);
    finishLayout();

    vaSpread1.setMaxCols(1);
    vaSpread1.setMaxRows(1);
    vaSpread1.SetText(0, 1, "取込先");
    // The preview scrolls inside the page: the window keeps its size whatever the file's width.
    vaSpread1.setSize(8800, 4400);

    Command1.onClick([this](int i) {
        switch (i) {
        case 0: chooseFile(); break;
        case 1:
            // sheet_ is null when the caller is not the worksheet window; the button then does
            // nothing.
            if (sheet_) sheet_->FDCopy();
            break;
        case 2:
        case 3:
            // Starts at row 2 because row 1 holds the targets and has no tick.
            for (int r = 2; r <= vaSpread1.DataRowCnt(); ++r) vaSpread1.SetText(1, r, i == 2 ? "1" : "0");
            break;
        case 4: SetKeyColumn(vaSpread1.ActiveCol()); break;
        case 5: opinion::OpenKeyChange(99); break;
        case 6: SaveTemplate(); break;
        default: break;
        }
    });
    // The order matters: the preview first sets the grid to the width of the new file, and
    // ApplyTemplate then labels the columns up to that width.
    ImText1[0].onChange = [this] {
        LoadCsvPreview();
        ApplyTemplate();
    };
    // Only the simple import derives its template from the kind of land, so only then does a
    // change of kind select the method again.
    SSOption3.onClick([this](int) {
        if (SSOption2[0].value()) chooseMethod(0);
    });
    SSOption2.onClick([this](int i) { chooseMethod(i); });
    // An empty name means mapping by hand. The flag is set before the template is applied, and the
    // same handler serves typing and picking from the list.
    Combo1[0].onChange = [this] {
        templateInUse_ = !Combo1[0].text().empty();
        ApplyTemplate();
    };
    Combo1[0].onClick = Combo1[0].onChange;
    ImText1.onGotFocus([this](int i) {
        if (i == 1 || i == 2) showPicker(i);
        else List1.setVisible(false);
    });
    // Enter jumps between the two prefix boxes. Setting key to 0 swallows the key press; in the
    // file box Enter keeps its normal effect.
    ImText1.onKeyPress([this](int i, int& key) {
        if (key != 13 || (i != 1 && i != 2)) return;
        key = 0;
        ImText1[i == 1 ? 2 : 1].setFocus();
    });
    // pickerBox_ names the box that opened the list, with -1 for none. The pick goes there without
    // its trailing blanks.
    List1.onClick = [this] {
        if (pickerBox_ > 0 && List1.ListIndex() >= 0) ImText1[pickerBox_].setText(trimRight(List1.text()));
        List1.setVisible(false);
        pickerBox_ = -1;
    };
    CmdNext.onClick = [this] { next(); };
    CmdBack.onClick = [this] { back(); };

    onLoad = [this] {
        templateInUse_ = false;
        // Stays set while the window is loaded. onUnload resets it, so the two handlers have to be
        // kept as a pair.
        core::session().BatchRunning = 1;
        MduWnd::RestoreWindowPos(*this, true);
    };
    onUnload = [this] {
        core::session().BatchRunning = 0;
        MduWnd::SaveWindowPos(*this, true);
        // caller_ is set in Disp. A wizard that was never displayed has no choices to keep and
        // must not write empty ones over the saved settings.
        if (caller_) SaveWizardState();
    };
}

// Keeps a plain pointer to the caller, which therefore has to outlive the wizard. If the caller is
// another kind of form, sheet_ is null and RunImport returns at once. The template list is filled
// before the saved state is restored and the first page is shown.
void SO_WizOpt11_IN::Disp(forms::Form& caller) {
    caller_ = &caller;
    sheet_ = dynamic_cast<SO_OPT_11*>(&caller);
    // The templates of the program's folder.
    Combo1[0].Clear();
    namespace fs = std::filesystem;
    // With the error code, a template folder that cannot be opened gives an empty list instead of
    // an exception.
    std::error_code ec;
    std::vector<std::string> templates;
    for (const auto& e : fs::directory_iterator(templateFolder(), ec))
        if (e.is_regular_file() && upper(e.path().filename().string()).size() > 4 &&
            upper(e.path().filename().string()).ends_with(".INI"))
            templates.push_back(e.path().string());
    // A directory is read in no defined order, so the names are sorted. The full path goes into
    // the list because ApplyTemplate and next use the text of the combo box as the file name.
    std::sort(templates.begin(), templates.end());
    for (const auto& t : templates) Combo1[0].AddItem(t);
    restoreState();
    ShowStep(0);
    Show(true);
}

void SO_WizOpt11_IN::restoreState() {
    restoring_ = true;
    const std::string file = settingsFile();
    auto read = [&](const std::string& key) { return QvGlobal::ReadIni(kSection, key, file); };
    ImText1[0].setText(read("CSVフルパス"));
    Combo1[0].setText(read("テンプレート名"));
    templateInUse_ = !Combo1[0].text().empty();
    // Without a saved choice the method is 0, the simple import. Selecting method 0 puts its own
    // template into Combo1 and method 2 empties it, so the template name restored above lasts only
    // with method 1.
    int method = 0;
    for (int i = 0; i < 3; ++i)
        if (read("SSOption2(" + std::to_string(i) + ")") == "1") method = i;
    SSOption2[method].setValue(true);  // fires the method selection
    // Only a stored "1" is applied; a missing setting leaves the default from build in place.
    for (int i : {0, 1, 5, 6})
        if (read("SSOption1(" + std::to_string(i) + ")") == "1") SSOption1[i].setValue(true);
    ImText1[1].setText(read("標準地番号"));
    ImText1[2].setText(read("基準地番号"));
    restoring_ = false;
}

// The key names have to match those read in restoreState letter for letter, index in brackets
// included.
void SO_WizOpt11_IN::SaveWizardState() {
    const std::string file = settingsFile();
    // WriteIni takes the file before the value, so the lambda swaps them to let the lines below
    // read as key and value.
    auto w = [&](const std::string& key, const std::string& v) { QvGlobal::WriteIni(kSection, key, file, v); };
    for (int i = 0; i < 3; ++i) w("SSOption2(" + std::to_string(i) + ")", SSOption2[i].value() ? "1" : "0");
    w("CSVフルパス", ImText1[0].text());
    w("テンプレート名", Combo1[0].text());
    for (int i : {0, 1, 5, 6}) w("SSOption1(" + std::to_string(i) + ")", SSOption1[i].value() ? "1" : "0");
    w("標準地番号", ImText1[1].text());
    w("基準地番号", ImText1[2].text());
}

// Changing the page closes the picker, so that a late pick cannot land in a box of the page just
// left.
void SO_WizOpt11_IN::enterStep(int) {
    List1.setVisible(false);
    pickerBox_ = -1;
}

// Moves on one page once the file, and for method 1 the template, exists. Without a template page
// 3 leads straight to page 5, because the prefixes asked for on page 4 are used by importLayout
// alone.
void SO_WizOpt11_IN::next() {
    const int n = currentStep();
    if (n >= stepCount() - 1) return;
    if (n == 1 && !QvGlobal::FileExists(ImText1[0].text())) {
        forms::MsgBox("CSVファイルが指定されていないか存在しません。", forms::vbExclamation);
        return;
    }
    if (n == 2 && SSOption2[1].value() && !QvGlobal::FileExists(Combo1[0].text())) {
        forms::MsgBox("テンプレートが指定されていないか存在しません。", forms::vbExclamation);
        return;
    }
    // The prefixes of step 5 belong to the layout methods only.
    ShowStep(n == 3 && !templateInUse_ ? 5 : n + 1);
}

// Mirrors the jump in next: without a template page 5 goes back to page 3, otherwise to page 4.
void SO_WizOpt11_IN::back() {
    const int n = currentStep();
    if (n == 0) return;
    ShowStep(n == 5 && !templateInUse_ ? 3 : n - 1);
}

void SO_WizOpt11_IN::chooseFile() {
    std::string title = "CSVファイルを指定して下さい。";
    std::string filter = "CSVﾌｧｲﾙ(*.CSV)|*.CSV|すべてのﾌｧｲﾙ(*.*)|*.*";
    // The simple import expects names ending in T for residential land and N for farmland, so its
    // filter offers only those first. The other methods list every CSV.
    if (SSOption2[0].value()) {
        if (residential()) title = "宅地CSVファイルを指定して下さい。", filter = "宅地CSVﾌｧｲﾙ(*T.CSV)|*T.CSV|すべてのﾌｧｲﾙ(*.*)|*.*";
        else title = "農地CSVファイルを指定して下さい。", filter = "農地CSVﾌｧｲﾙ(*N.CSV)|*N.CSV|すべてのﾌｧｲﾙ(*.*)|*.*";
    }
    const std::string path = SOU_SOUZO::ShowOpenFileDialog(title, "", filter, "");
    // An empty path or a file that is not there leaves the box, and with it the present preview,
    // as it was.
    if (!path.empty() && QvGlobal::FileExists(path)) ImText1[0].setText(path);
}

// Sets who fills row 1. Method 0 takes a fixed template for the kind of land, method 1 the one
// chosen in Combo1, method 2 none. The key button works only for method 2, since a template brings
// its own key column. Method 1 leaves templateInUse_ alone, because it already agrees with the
// text of Combo1 and the handlers of that box keep it so.
void SO_WizOpt11_IN::chooseMethod(int index) {
    if (index == 0) {
        Combo1[0].setEnabled(false);
        if (SSOption3[0].value() || SSOption3[1].value())
            Combo1[0].setText(QvGlobal::AddPathSeparator(templateFolder()) + (residential() ? "H22CSV.INI" : "SO2025CSV_N.ini"));
        Command1[4].setEnabled(false);
        templateInUse_ = !Combo1[0].text().empty();
        ApplyTemplate();
    } else if (index == 1) {
        Combo1[0].setEnabled(true);
        Command1[4].setEnabled(false);
    } else {
        Combo1[0].setEnabled(false);
        Combo1[0].setText("");
        templateInUse_ = false;
        Command1[4].setEnabled(true);
    }
}

// Shrinks the grid to a single empty cell before anything is checked, so a file that is refused
// leaves an empty preview and not the lines of the file before it.
void SO_WizOpt11_IN::LoadCsvPreview() {
    auto& g = vaSpread1;
    g.setReDraw(false);
    g.setMaxRows(1);
    g.setMaxCols(1);
    g.SetText(1, 1, "");
    // Painting is back on before the checks below, since any of them may leave the method.
    g.setReDraw(true);
    const std::string path = ImText1[0].text();
    if (path.empty() || !QvGlobal::FileExists(path)) return;
    std::string bytes, why;
    if (!shell::readWholeFile(path, bytes, &why)) {
        forms::MsgBox("ファイルを開けません: " + why, forms::vbExclamation);
        return;
    }
    std::string utf8;
    // Asked before decoding, because many UTF-8 byte sequences are also valid CP932 and would turn
    // into wrong characters without raising an error. The result is the line to report, with 0
    // meaning no objection.
    if (const long line = exchange::Utf8TextLine(bytes)) {
        forms::MsgBox(path + " はUTF-8のテキストです（" + std::to_string(line) + "行目）。\nShift-JIS(CP932)で保存したファイルを指定してください。",
                      forms::vbExclamation);
        return;
    }
    try {
        // The strict conversion throws on bytes that are not CP932, so a binary or foreign file is
        // turned away as a whole instead of being shown with gaps.
        utf8 = text::fromCp932Strict(bytes);
    } catch (const std::exception&) {
        forms::MsgBox(path + " はShift-JIS(CP932)のテキストではありません。", forms::vbExclamation);
        return;
    }
    g.setReDraw(false);
    // The target list of row 1: the worksheet's columns from 3 on, by their headers.
    std::string targets = kKey;
    // The choices are parted by tabs and look like "  7:" followed by the worksheet's header. If
    // the caller has no such grid, the key label is the only choice.
    if (caller_)
        if (auto* w = dynamic_cast<forms::Grid*>(caller_->find("vaSpread1", 0)))
            for (int c = 3; c <= w->MaxCols(); ++c) targets += "\t" + label3(c) + ":" + w->GetText(c, 0);
    std::size_t start = 0;
    int k = 0;
    std::vector<long> widths;
    // One record per line: the text is cut at the line feed and a carriage return before it is
    // dropped. A file ending in a line feed gets no extra empty row, because start then equals the
    // size and the loop ends.
    while (start < utf8.size()) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto fields = exchange::SplitOpinionCsvLine(line);
        // The first line fixes the number of columns. With 10 fields the grid gets 11 columns, the
        // tick column included.
        if (k == 0) {
            g.setMaxCols(static_cast<int>(fields.size()) + 1);
            widths.assign(fields.size(), 0);
            g.setCol(1);
            // Row -1 addresses the whole column, so rows added later have the same cell type.
            g.setRow(-1);
            g.setCellType(forms::CellTypeCheckBox);
            g.SetText(1, 0, "印");
            for (int c = 2; c <= g.MaxCols(); ++c) {
                g.setCol(c);
                g.setRow(-1);
                g.setCellType(forms::CellTypeEdit);
                g.setTypeMaxEditLen(255);
                // Row 1 becomes a combo box only after the column as a whole was made an edit
                // field; the other way round the column type would replace it.
                g.setCellProp(c, 1, forms::CellProp::CellType, static_cast<long>(forms::CellTypeComboBox));
                g.setCellProp(c, 1, forms::CellProp::ComboList, targets);
                g.setCellProp(c, 1, forms::CellProp::ComboEditable, 1L);
            }
        }
        g.setMaxRows(k + 2);
        // With a template the first line starts without a tick, so a heading is not taken as a
        // land. Mapped by hand it starts ticked, and the user has to clear a heading.
        g.SetText(1, k + 2, k == 0 && templateInUse_ ? "0" : "1");
        // Fields beyond the width of the first line are left out. The same bound keeps i inside
        // widths, which has one entry per field of that line.
        for (std::size_t i = 0; i < fields.size() && static_cast<int>(i) + 2 <= g.MaxCols(); ++i) {
            // The key is stored here without surrounding blanks; importLayout trims the number
            // from the file in the same way before it looks up the tick.
            const std::string f = KELMAR::TrimBlanks(fields[i]);
            g.SetText(static_cast<int>(i) + 2, k + 2, f);
            auto& w = widths[static_cast<std::size_t>(i)];
            // Counted in CP932 bytes, so a full-width character takes two places: 千代田 counts 6 and
            // asks for a column 7 wide. The limits below keep the width between 4 and 40.
            w = std::max(w, QvGlobal::SjisByteLength(f));
        }
        ++k;
    }
    // Each column as wide as its widest text.
    for (std::size_t i = 0; i < widths.size(); ++i)
        g.setColWidth(static_cast<int>(i) + 2, std::clamp(static_cast<double>(widths[i]) + 1, 4.0, 40.0));
    // The check box type was given to all of column 1; row 1 stands for no record, so its cell
    // becomes plain text again.
    g.setCellProp(1, 1, forms::CellProp::CellType, static_cast<long>(forms::CellTypeStaticText));
    g.setReDraw(true);
}

// Unlocks the targets first. Without a usable template name it stops there and keeps the labels in
// row 1, which is what mapping by hand needs.
void SO_WizOpt11_IN::ApplyTemplate() {
    auto& g = vaSpread1;
    for (int c = 2; c <= g.MaxCols(); ++c) g.setCellProp(c, 1, forms::CellProp::Lock, 0L);
    const std::string path = Combo1[0].text();
    if (path.empty() || !QvGlobal::FileExists(path)) return;
    // Emptied before the type of the file is checked, so a file that is not a template leaves no
    // targets of the previous one behind.
    for (int c = 2; c <= g.MaxCols(); ++c) g.SetText(c, 1, "");
    if (QvGlobal::ReadIni("Header", "FileType", path) != kSection) {
        forms::MsgBox(path + " このファイルはインポートのテンプレートファイルではありません。", forms::vbCritical);
        return;
    }
    // One template file can carry both kinds of land, each in its own section. SaveTemplate picks
    // the section by the same rule.
    const std::string section = SSOption3[0].value() ? "Cols" : SSOption3[1].value() ? "ColsN" : "Import";
    for (int c = 2; c <= g.MaxCols(); ++c) {
        // The number in the name is the grid column, not the CSV field: FieldName2 belongs to the
        // first field. A name missing from the template leaves the target empty, and the field is
        // then ignored by ImportByMapping.
        g.SetText(c, 1, QvGlobal::ReadIni(section, "FieldName" + std::to_string(c), path));
        g.setCellProp(c, 1, forms::CellProp::Lock, 1L);
    }
    // Runs after the labels are in place. If the label already sits in this column, SetKeyColumn
    // returns without a question; a missing KeyCol reads as 0, which it ignores.
    SetKeyColumn(text::wholeNumber<int>(QvGlobal::LeadingNumber(QvGlobal::ReadIni(section, "KeyCol", path))).value_or(0));
}

// The key column is not stored anywhere but read from the labels, so typing or clearing a label in
// row 1 changes it too. The leftmost match counts, and 0 means there is none.
int SO_WizOpt11_IN::KeyColumn() const {
    for (int c = 2; c <= vaSpread1.MaxCols(); ++c)
        if (vaSpread1.GetText(c, 1) == kKey) return c;
    return 0;
}

// Moves the key label so that one column carries it. Column 1 holds the ticks and is refused along
// with columns outside the grid.
void SO_WizOpt11_IN::SetKeyColumn(int col) {
    if (col <= 1 || col > vaSpread1.MaxCols()) return;
    const int old = KeyColumn();
    if (old == col) return;
    if (old != 0) {
        if (forms::MsgBox(std::to_string(old) + "列目がキー指定されています。\n解除して、選択中の列をキー指定します。\nよろしいですか？",
                          forms::vbOKCancel | forms::vbQuestion) != forms::vbOK)
            return;
        // The former key column ends up without a target, so its content is not imported until the
        // user chooses one.
        vaSpread1.SetText(old, 1, "");
    }
    vaSpread1.SetText(col, 1, kKey);
}

void SO_WizOpt11_IN::SaveTemplate() {
    const std::string path = SOU_SOUZO::ShowSaveFileDialog("テンプレートファイルを指定して下さい。", "",
                                                           "ﾃﾝﾌﾟﾚｰﾄﾌｧｲﾙ(*.ini)|*.ini|すべてのﾌｧｲﾙ(*.*)|*.*");
    if (path.empty()) return;
    QvGlobal::WriteIni("Header", "Application", path, kProgramTitle);
    QvGlobal::WriteIni("Header", "Version", path, core::programVersionText());
    // The mark ApplyTemplate looks for; without it the saved file would be rejected on loading.
    QvGlobal::WriteIni("Header", "FileType", path, kSection);
    QvGlobal::WriteIni("Header", "TemplateType", path, "H22");
    const std::string section = SSOption3[0].value() ? "Cols" : SSOption3[1].value() ? "ColsN" : "Import";
    QvGlobal::WriteIni(section, "KeyCol", path, std::to_string(KeyColumn()));
    for (int c = 2; c <= vaSpread1.MaxCols(); ++c) QvGlobal::WriteIni(section, "FieldName" + std::to_string(c), path, vaSpread1.GetText(c, 1));
}

// Remembers the box before the list is shown, since the click handler of the list has no other way
// to know where the pick belongs.
void SO_WizOpt11_IN::showPicker(int box) {
    pickerBox_ = box;
    KELMAR::FillMasterPicker(box == 1 ? 88 : 89, List1);
    List1.setVisible(true);
}

// Tells whether page n is complete and shows the reason if not. Pages without a condition of their
// own pass.
bool SO_WizOpt11_IN::checkStep(int n) {
    auto refuse = [](const char* why) {
        forms::MsgBox(why, forms::vbExclamation);
        return false;
    };
    if (n == 1 && !QvGlobal::FileExists(ImText1[0].text())) return refuse("取込元CSVファイルが指定されていないか存在しません。");
    if (n == 3) {
        if (KeyColumn() == 0) return refuse("[キー指定]されていません。");
        bool any = false;
        // The loop ends at the first tick found, as one line is enough to go on.
        for (int r = 2; r <= vaSpread1.MaxRows() && !any; ++r) any = vaSpread1.GetText(1, r) == "1";
        if (!any) return refuse("取込したい行に印をつけてください。");
    }
    // Only importLayout uses the prefixes, so mapping by hand passes without them. With a template
    // both are required, even if the file should hold only one kind of point.
    if (n == 4 && templateInUse_ && (KELMAR::TrimBlanks(ImText1[1].text()).empty() || KELMAR::TrimBlanks(ImText1[2].text()).empty()))
        return refuse("標準地番号／基準地番号を指定してください。");
    return true;
}

// --- the run ---

bool SO_WizOpt11_IN::AbortRequested() {
    // Lets waiting window messages run first, so that a click on stop can arrive before CheckStop
    // looks for it.
    forms::DoEvents();
    if (CheckStop()) {
        // Remains set until the next RunImport and keeps that method from starting the steps that
        // follow the import.
        aborted_ = true;
        return true;
    }
    return false;
}

void SO_WizOpt11_IN::indexRows() {
    // The worksheet's rows by number (the first row of each), and its last row with data.
    auto& g = sheet_->vaSpread1;
    rows_.clear();
    lastRow_ = sheet_->lastDataRow();
    // Runs upwards so that the topmost row overwrites the others: with the same number in rows 9
    // and 4, the map ends up with 4.
    for (int r = g.MaxRows(); r >= 1; --r) {
        const std::string n = g.GetText(2, r);
        if (!n.empty()) rows_[n] = r;
    }
}

// Gives the row of a number, or reserves the one below the last row with data. The new row is
// entered in the map at once, so asking again within the run gives the same row; writing the
// number into column 2 is left to the caller.
int SO_WizOpt11_IN::rowOf(const std::string& number) {
    if (auto it = rows_.find(number); it != rows_.end()) return it->second;
    auto& g = sheet_->vaSpread1;
    const int r = lastRow_ + 1;
    // The worksheet is extended as soon as the new row reaches its last one, before anything is
    // written there.
    if (r >= g.MaxRows()) sheet_->AddMaxrow();
    rows_[number] = r;
    lastRow_ = r;
    return r;
}

void SO_WizOpt11_IN::runJob() { RunImport(); }

std::string SO_WizOpt11_IN::doneMessage() const {
    return "ウイザードは、完了しました。\n比準標準地番号を生成した場合は、標準化補正/時点修正等を入力してください。\n\n"
           "※直前の状態に戻したい場合は、\nメニューの[ファイル]-[保存をせずに戻る]をクリックしてください。";
}

// The order is fixed: clear if asked, import, tidy the published columns, recalculate, sort.
// Sorting comes last because rows_ holds row numbers, which no longer fit once the rows have
// moved.
void SO_WizOpt11_IN::RunImport() {
    if (!sheet_) return;
    aborted_ = false;
    importedRows_ = 0;
    auto& g = sheet_->vaSpread1;
    forms::BusyPointer busy;
    SetStatusText("");
    SetProgressRange(0, 100, 0);
    // The destructor turns painting on again however the method is left, also by an exception.
    struct Repaint {
        forms::Grid& g;
        ~Repaint() { g.setReDraw(true); }
    } repaint{g};
    g.setReDraw(false);
    // A step that fails: OK tries it again, Cancel ends the run.
    auto step = [&](const std::function<void()>& work) {
        // A retry runs the whole step from its beginning. The importers call indexRows again each
        // time, so lands already written are found and overwritten instead of being added a second
        // time.
        for (;;) {
            try {
                work();
                return true;
            } catch (const std::exception& e) {
                forms::ui().beep();
                // An error number reads as one; any other cause is said in its own words.
                const std::string what = e.what();
                const bool number = !what.empty() && what.find_first_not_of("0123456789") == std::string::npos;
                const std::string error = number ? "エラー番号" + what + "が発生しました。"
                                                 : "エラーが発生しました。\r\n\r\nエラー内容：" + what + "\r\n\r\n";
                if (forms::MsgBox(error + " 継続しますか？", forms::vbOKCancel | forms::vbQuestion, "読込エラー") != forms::vbOK) {
                    noteFailure(number ? "エラー番号" + what + "が発生したため、処理は中断しました。"
                                       : what + "\r\n処理は中断しました。");
                    return false;
                }
            }
        }
    };
    bool ok = true;
    if (SSOption1[0].value()) ok = step([&] { opinion::ClearGridText(g, g.MaxCols()); });
    // The same flag that made next skip the prefix page selects the importer here.
    if (ok) ok = step([&] {
            if (templateInUse_) importLayout(residential());
            else ImportByMapping();
        });
    // ok alone is not enough: a file that cannot be read is reported through noteFailure and the
    // importer returns normally, so the step counts as done. runFailed catches that case.
    if (ok && !aborted_ && !runFailed()) {
        // Has to wait until all rows are in, because a land and the base it refers to may come
        // from different lines. The prices are worked out afterwards, on the cells as they are
        // then.
        ok = step([&] { ClearPublishedColumnsOfBasedRows(); }) && step([&] { sheet_->Kakaku_ReCalc(true); });
        // Only for overwriting an existing worksheet; after option 0 the run started from an empty
        // one.
        if (ok && SSOption1[1].value()) ok = step([&] { sheet_->zpfClearHonNen(true); });
        if (ok) ok = step([&] { sheet_->ReCALC(); }) && step([&] { sheet_->zpfSortKubunBangou(true); });
    }
    if (aborted_) requestStop();
    // What the run put into the worksheet is there to be saved (or left) from the worksheet.
    if (importedRows_ > 0)
        noteWritten("ワークシートへ" + std::to_string(importedRows_) + "件の標準地（保存はワークシートで行います）");
    SetStatusText(aborted_ ? "中止しました。" : "終了しました。");
    SetStatusText("");
}

// Reads the file again through the record class of its kind and takes just the ticks from the
// preview. A line can fill several rows: the land itself, the base it is compared with, and up to
// seven branches.
void SO_WizOpt11_IN::importLayout(bool residentialFile) {
    if (!sheet_) return;
    indexRows();
    auto& g = sheet_->vaSpread1;
    std::unique_ptr<exchange::OpinionCsvRecord> rec;
    if (residentialFile) rec = std::make_unique<clsTFmtOPT_11>();
    else rec = std::make_unique<clsTFmtOPT_11N>();
    if (!rec->ReadOpenText(ImText1[0].text())) {
        noteFailure(rec->LastError());
        return;
    }
    if (rec->EOFText() || rec->FileReadEx(true) != 0) {
        noteFailure("[" + ImText1[0].text() + "]に取り込めるデータがありません。");
        return;
    }
    // The two kinds of file name the ratio differently, yet both values go to column 14.
    const char* ratioName = residentialFile ? "F_SHAKUCHI_WARIAI" : "F_TAITAKUCHI_WARI";
    // Columns by name, looked up once for the whole file.
    std::unordered_map<std::string, long> columnOf;
    // Remembers the column of a name after the first request, as the same names are asked for on
    // every line. The value comes from the record read last, so call it only after a successful
    // read.
    auto field = [&](const std::string& name) {
        auto it = columnOf.find(name);
        if (it == columnOf.end()) it = columnOf.emplace(name, rec->ColIndex(name)).first;
        return rec->COLDATA(core::ColumnRef(it->second));
    };
    bool keepZeroRatio = false;
    // Asked only when overwriting, since a cleared worksheet has no earlier ratio to keep.
    if (!SSOption1[0].value()) {
        const std::string what = residentialFile ? "借地権割合" : "対宅地付近割合";
        const int a = forms::MsgBox("CSVの" + what + "が0ゼロの場合は\n" + what + "は更新せずに、\n既存の" + what + "を残しますか？\n\n",
                                    forms::vbYesNoCancel | forms::vbQuestion);
        // Cancel imports nothing; the worksheet is still cleaned up, priced and sorted.
        if (a == forms::vbCancel) return;
        keepZeroRatio = a == forms::vbYes;
    }
    // The preview's rows by key: the first row of a number decides for every line of it.
    std::unordered_map<std::string, bool> ticked;
    const int key = KeyColumn();
    for (int r = 2; r <= vaSpread1.MaxRows(); ++r) ticked.emplace(vaSpread1.GetText(key, r), vaSpread1.GetText(1, r) == "1");
    const std::string pubPrefix = ImText1[1].text(), surveyPrefix = ImText1[2].text();
    const bool bases = SSOption1[6].value();
    auto put = [&](int col, int row, double v) { g.SetText(col, row, opinion::NumberText(v)); };
    // Columns 19 to 22 of a published number: the prefix by its kind, its two parts, its price.
    auto published = [&](int row, const std::string& kind) {
        // A kind with neither 公 nor 基 gives an empty prefix, which also clears an older one in
        // column 19.
        std::string prefix;
        if (contains(kind, "公")) prefix = pubPrefix;
        if (contains(kind, "基")) prefix = surveyPrefix;
        g.SetText(19, row, prefix);
        const std::string number = asText(field("F_KOUKI_BANGO"));
        // "5-12" puts 5 into column 20 and 12 into column 21. A number without a hyphen leaves
        // both cells as they were.
        if (const auto dash = number.find('-'); dash != std::string::npos) {
            put(20, row, QvGlobal::LeadingNumber(number.substr(0, dash)));
            put(21, row, QvGlobal::LeadingNumber(number.substr(dash + 1)));
        }
        put(22, row, asNumber(field("F_SHUYO_KOUJI_KAKAKU")));
    };
    long lines = 0;
    while (!rec->EOFText()) {
        // Leaves the loop and not the method, so the file is still closed below. The rows written
        // so far stay in the worksheet.
        if (AbortRequested()) break;
        rec->Clear();
        // The exception reaches the step in RunImport, which shows the line number and offers
        // another try.
        if (rec->FileReadEx() != 0) throw std::runtime_error("ファイルの" + std::to_string(rec->LastLineNumber()) + "行目を読めません。");
        ++lines;
        const std::string number = asText(field("F_SHUYO_HYOJUNTI_BANGO"));
        const auto t = ticked.find(KELMAR::TrimBlanks(number));
        // Skips lines without a number, lines without a tick and numbers the preview does not
        // contain.
        if (number.empty() || t == ticked.end() || !t->second) continue;
        if (lines % 100 == 1) SetStatusText(std::to_string(lines) + "件目　「" + number + "」取込中・・・");
        const std::string kind = asText(field("F_SHUYO_HYOUJUNCHI_KUBUN"));
        const std::string base = asText(field("F_HIJUN_HYOJUNTI_BANGO"));
        const std::string pointNumber = asText(field("F_KOUKI_BANGO"));
        // The base land gets its own row even if the file has no line for it. If there is one,
        // rowOf leads that line to the same row.
        if (bases && !base.empty()) {
            const int b = rowOf(base);
            g.SetText(2, b, base);
            g.SetText(3, b, "");
            // Reduces a longer kind to its single mark. If the kind is blank, 鑑 is taken over when
            // the comparison kind contains it.
            std::string k = contains(kind, "公") ? "公" : contains(kind, "基") ? "基" : kind;
            if (KELMAR::TrimBlanks(k).empty() && contains(asText(field("F_HIJUN_KUBUN")), "鑑")) k = "鑑";
            g.SetText(18, b, k);
            published(b, kind);
        }
        const int r = rowOf(number);
        ++importedRows_;
        g.SetText(2, r, number);
        g.SetText(3, r, "");
        g.SetText(4, r, asText(field("F_SHUYO_SHOZAI")));
        put(6, r, asNumber(field("F_SHUYO_ZENNEN_IKEN_KAKAKU")));
        // A zero price is not written, so an opinion price already in column 7 survives; column 6
        // above is replaced in any case.
        if (const double v = asNumber(field("F_IKEN_KAKAKU")); v != 0) put(7, r, v);
        if (residentialFile) {
            put(9, r, asNumber(field("F_KAMIKI_CHIKA_HENDO")));
            put(10, r, asNumber(field("F_SHIMOKI_CHIKA_HENDO")));
        }
        put(11, r, asNumber(field("F_NENKAN_CHIKA_HENDO")));
        // Column 24 is filled only for lands without a base. Farmland and 公 take the yearly
        // change, 基 the later half-year's; a residential land of another kind keeps what the cell
        // had.
        if (base.empty()) {
            if (!residentialFile || contains(kind, "公")) put(24, r, asNumber(field("F_NENKAN_CHIKA_HENDO")));
            else if (contains(kind, "基")) put(24, r, asNumber(field("F_SHIMOKI_CHIKA_HENDO")));
        }
        put(12, r, asNumber(field("F_YOSO_BAIBAI_KAKAKU")));
        const double ratio = asNumber(field(ratioName));
        // Skipped only for a zero the user chose not to take over; every other ratio replaces the
        // old one.
        if (!(ratio == 0 && keepZeroRatio)) put(14, r, ratio);
        // The land is itself a published point when it has a point number and no base. With a
        // base, the point's data belong to the base row filled above.
        if (!pointNumber.empty() && base.empty()) {
            g.SetText(18, r, kind);
            published(r, kind);
        }
        // Written even when empty, which removes a link left from earlier data.
        // ClearPublishedColumnsOfBasedRows goes by this column.
        g.SetText(27, r, base);
        for (int j = 1; j <= 7; ++j) {
            const std::string n = std::to_string(j);
            const std::string branch = asText(field("F_EDA_HYOJUNTI_BANGO" + n));
            // Passes over an empty place instead of ending the loop, so branch 3 is found even if
            // branch 2 is missing.
            if (branch.empty()) continue;
            const int b = rowOf(branch);
            // The 1 in column 3 marks a branch; land and base rows have this cell emptied above.
            // Column 27 below ties the branch to the land of this line.
            put(3, b, 1);
            g.SetText(2, b, branch);
            g.SetText(4, b, asText(field("F_EDA_SHOZAI" + n)));
            put(15, b, asNumber(field("F_EDA_ZENNEN_KAKUSA" + n)));
            put(16, b, asNumber(field("F_EDA_KAKUSA" + n)));
            g.SetText(27, b, number);
        }
    }
    rec->CloseText();
}

// Copies the preview as it stands, cell by cell, into the column named at the start of each label.
// An empty cell is copied as well and clears what the worksheet had. If a number occurs in several
// ticked rows, the later row overwrites the earlier one.
void SO_WizOpt11_IN::ImportByMapping() {
    const int key = KeyColumn();
    if (key == 0) {
        noteFailure("キー指定されていません。");
        return;
    }
    if (!sheet_) return;
    indexRows();
    auto& g = sheet_->vaSpread1;
    for (int r = 2; r <= vaSpread1.MaxRows(); ++r) {
        if (AbortRequested()) return;
        const std::string number = vaSpread1.GetText(key, r);
        if (vaSpread1.GetText(1, r) != "1" || number.empty()) continue;
        const int target = rowOf(number);
        ++importedRows_;
        g.SetText(2, target, number);
        for (int j = 2; j <= vaSpread1.MaxCols(); ++j) {
            const std::string label = vaSpread1.GetText(j, 1);
            // The key itself was written to column 2 above, and a column without a target is left
            // out.
            if (label.empty() || label == kKey) continue;
            // "  7:" and a header give 7. A label that does not start with a number gives 0 and is
            // dropped by the range check, which matters because the user can type into these
            // boxes.
            const int col = text::wholeNumber<int>(QvGlobal::LeadingNumber(label.substr(0, 3))).value_or(0);
            if (col >= 1 && col <= g.MaxCols()) g.SetText(col, target, vaSpread1.GetText(j, r));
        }
    }
}

// Empties columns 18 to 25 of a row whose base in column 27 is a published point in another row.
// If row 12 names base 101 and row 3 is number 101 with 公, row 12 loses these cells and row 3
// keeps them.
void SO_WizOpt11_IN::ClearPublishedColumnsOfBasedRows() {
    auto& g = sheet_->vaSpread1;
    const int last = sheet_->lastDataRow();
    // Collected completely before anything is cleared, so a published row emptied on the way still
    // counts for the rows based on it. A list per number is needed because a number may stand in
    // several rows.
    std::unordered_map<std::string, std::vector<int>> published;
    for (int r = 1; r <= last; ++r) {
        const std::string k = g.GetText(18, r);
        if (contains(k, "公") || contains(k, "基")) published[g.GetText(2, r)].push_back(r);
    }
    for (int i = 1; i <= last; ++i) {
        const std::string base = g.GetText(27, i);
        if (base.empty()) continue;
        const auto it = published.find(base);
        if (it == published.end()) continue;
        // A row that names itself as its base keeps its values unless another published row has
        // the same number.
        if (std::any_of(it->second.begin(), it->second.end(), [&](int j) { return j != i; }))
            for (int c = 18; c <= 25; ++c) g.SetText(c, i, "");
    }
}

}  // namespace opinion_exchange
