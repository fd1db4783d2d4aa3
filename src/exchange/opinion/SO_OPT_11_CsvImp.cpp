/*
 * Imports a CSV file into the opinion-price worksheet through a column mapping the user sets up on
 * this screen. The left grid, Spd[0], lists the targets: first the worksheet columns, then from
 * firstFactorRow_ on the location-correction items found in SO_YOU_4.MDB. The right grid, Spd[1],
 * lists the fields of the source's first record, and Assign links one to the other. Disp has to
 * run first, since it supplies the worksheet and fills both grids. RunImport then reads the whole
 * file before writing, and for each record fills a worksheet row and stores its factor texts in
 * SO_OPT_11_H.MDB. Mappings can be kept as ini templates.
 */
#include "exchange/opinion/SO_OPT_11_CsvImp.h"

#include <algorithm>
#include <array>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <system_error>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/window_pos.h"
#include "core/common/calclib.h"
#include "core/common/cls_csv_reader.h"
#include "core/db/kelmar_db.h"
#include "core/db/save_failure.h"
#include "opinion/SO_OPT_11.h"
#include "opinion/worksheet_columns.h"
#include "platform/dao/database.h"
#include "platform/dao/recordset.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/shell/replacement.h"
#include "platform/shell/files.h"
#include "platform/shell/trash.h"
#include "store/page_databases.h"
#include "store/creator.h"
#include "store/transaction.h"
#include "platform/text/whole_number.h"

namespace opinion_exchange {

namespace {

namespace fs = std::filesystem;

constexpr char kCsvImpSection[] = "SO_OPT_11_CsvImp";
constexpr long kCsvImpBlue = 0xFF0000;         // RGB(0, 0, 255)
// Colour numbers carry blue in the highest byte: C0 is blue 192, E0 green 224 and FF red 255.
constexpr long kCsvImpKeyBack = 0xC0E0FF;      // RGB(255, 224, 192)

// The worksheet columns of mapping rows 1-35, in order; the key first.
constexpr int kTargetColumns[SO_OPT_11_CsvImp::kWorksheetTargets] = {
    2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 18, 19, 20, 21, 22, 23, 24, 25, 27, 28, 30, 31, 32, 33, 34, 35, 36,
    38, 69, 70, 71, 72, 73, 74};

// Columns in yen in the source and in thousands of yen on the worksheet.
bool isPriceColumn(int col) {
    switch (col) {
    case 6: case 7: case 12: case 22: case 25: case 28: case 36: return true;
    default: return false;
    }
}

// Strips only spaces and tabs; text made of nothing else comes back empty.
std::string trimBlank(const std::string& s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
    return s.substr(b, e - b);
}

// A template name names one file in the template folder: no folder part, no reserved character.
bool isTemplateName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The loop variable is unsigned so that the bytes of Japanese characters, 0x80 and above, do
    // not turn negative and get rejected as control characters.
    for (unsigned char ch : name)
        if (ch < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(ch)) != std::string_view::npos) return false;
    return true;
}

constexpr char kBadNameMessage[] = "設定リスト名に使えない文字（\\ / : * ? \" < > |）が含まれています。";

// The condition group of a factor row of SO_YOU_4 by its use and row (empty: none).
std::string factorGroup(const std::string& use, long row) {
    // The four numbers are the last rows of the first four groups, inclusive; what lies beyond is
    // その他. For 住宅地, row 30 is 交通接近, row 31 is 環境 and row 62 is その他.
    static const std::map<std::string, std::array<long, 4>> limits = {
        {"住宅地", {16, 30, 47, 61}}, {"商業地", {16, 29, 48, 62}}, {"工業地", {16, 33, 53, 68}}};
    static const char* const groups[] = {"街路", "交通接近", "環境", "行政", "その他"};
    const auto it = limits.find(use);
    if (it == limits.end()) return {};
    for (int i = 0; i < 4; ++i)
        if (row <= it->second[static_cast<std::size_t>(i)]) return groups[i];
    return groups[4];
}

int groupOrder(const std::string& group) {
    static const char* const groups[] = {"街路", "交通接近", "環境", "行政", "その他"};
    for (int i = 0; i < 5; ++i)
        if (group == groups[i]) return i;
    // An unknown group sorts behind the five known ones.
    return 5;
}

// The path is worked out on each call, so the heading flag belongs to whichever file folder is
// current at that moment.
std::string sisanIni() { return QvGlobal::AddPathSeparator(core::openFile().CurrentFileFolder) + "Sisan.ini"; }

}  // namespace

SO_OPT_11_CsvImp::SO_OPT_11_CsvImp() : Form("SO_OPT_11_CsvImp", "外部CSV取込") { build(); }

SO_OPT_11_CsvImp::~SO_OPT_11_CsvImp() = default;

void SO_OPT_11_CsvImp::build() {
    setSize(17600, 9600);
    forms::Toolbar& tb = SSActiveToolBars1;
    tb.addTool("ID_戻る", "戻る");
    tb.addBand("tools", {"ID_戻る"});
    tb.onCommand = [this](const std::string& id) {
        List1.setVisible(false);
        if (id == "ID_戻る") closeScreen();
    };
    Label1.add(0).setCaption("①取込元ﾌｧｲﾙ");
    Label1.add(1).setCaption("②設定リスト");
    Label1.add(2).setCaption("※設定内容変更後は設定リストの「保存」を行なって下さい。");
    Label1[2].setForeColor(0x0000FF);
    imTxt.add(0);
    Cbo.add(0).setStyle(0);
    // A caption's position is the button's index, and the switch in Cmd.onClick relies on it;
    // reorder the two together.
    static const char* const captions[] = {"参照", "削除", "保存", "設定出力", "全てｸﾘｱ", "選択行ｸﾘｱ", "④取込開始", "閉じる", "設定取込"};
    for (int i = 0; i < 9; ++i) Cmd.add(i).setCaption(captions[i]);
    CSCmd.add(0).setCaption("③　←    選択");
    Spd.add(0);
    Spd.add(1);
    Chk.add(0).setCaption("先頭行を見出しとする（1行目は取り込まない）");
    List1.setVisible(false);

    row({&Label1[0], forms::stretch()});
    row({forms::grow(imTxt[0]), &Cmd[0]});
    row({&Label1[1], forms::stretch()});
    row({forms::grow(Cbo[0]), &Cmd[8], &Cmd[1], &Cmd[2], &Cmd[3]});
    row({&Label1[2], forms::stretch()});
    row(std::vector<forms::LayoutItem>{forms::grow(Spd[0]), forms::Cell(&CSCmd[0]).item, forms::Cell(&Spd[1]).item}, nullptr, true);
    row({&Chk[0], forms::stretch(), &Cmd[4], &Cmd[5]});
    row({forms::stretch(), &Cmd[6], &Cmd[7]});
    row({&List1});

    Cmd.onClick([this](int i) {
        List1.setVisible(false);
        switch (i) {
        case 0: BrowseSource(); break;
        case 1: SaveOrDeleteTemplate(true); break;
        case 2: SaveOrDeleteTemplate(false); break;
        case 3: CopyTemplateFile(true); break;
        case 4: Clear(true); break;
        case 5: Clear(false); break;
        case 6: RunImport(); break;
        case 7: closeScreen(); break;
        case 8: CopyTemplateFile(false); break;
        default: break;
        }
    });
    CSCmd.onClick([this](int) {
        List1.setVisible(false);
        Assign();
    });
    // A path typed (or pasted) into the box is read as 参照 reads a chosen one, once the box is left
    // or Enter is pressed: the source's columns are listed for the mapping.
    imTxt[0].onLostFocus = [this] { previewTypedSource(); };
    imTxt[0].onKeyDown = [this](int& key, int) {
        if (key == forms::vbKeyReturn) previewTypedSource();
    };
    Cbo[0].onClick = [this] {
        List1.setVisible(false);
        if (!trimBlank(Cbo[0].text()).empty()) LoadTemplate();
    };
    // Each handler assigned earlier is kept in previous and still called, so this loop has to come
    // after the controls and their handlers are set up. List1 is left out because it would
    // otherwise hide itself on receiving the focus.
    for (forms::Control* c : controls())
        if (c != &List1) {
            auto previous = c->onGotFocus;
            c->onGotFocus = [this, previous] {
                List1.setVisible(false);
                if (previous) previous();
            };
        }
    onLoad = [this] { MduWnd::RestoreWindowPos(*this, true); };
    onResize = [this] { FitGrids(); };
    onQueryUnload = [this](bool& cancel, int mode) {
        // The close box puts the screen away like 閉じる; the worksheet keeps it for the next time.
        if (mode == 0 && isVisible()) {
            cancel = true;
            closeScreen();
        }
    };
    // Stores the same state as closeScreen, for the case where the form is really unloaded and not
    // just hidden.
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, true);
        QvGlobal::WriteIni(kCsvImpSection, "TitleFlg", sisanIni(), std::to_string(Chk[0].value()));
        sheet_ = nullptr;
    };
}

// The form is only hidden and stays alive, but it lets go of the worksheet; the next Disp supplies
// it again.
void SO_OPT_11_CsvImp::closeScreen() {
    MduWnd::SaveWindowPos(*this, true);
    QvGlobal::WriteIni(kCsvImpSection, "TitleFlg", sisanIni(), std::to_string(Chk[0].value()));
    sheet_ = nullptr;
    Hide();
}

void SO_OPT_11_CsvImp::Disp(SO_OPT_11& worksheet) {
    // Set before InitScreen, which takes the column titles from this worksheet.
    sheet_ = &worksheet;
    InitScreen();
    Show();
}

// Compares addresses only and never dereferences sheet_, so it gives an answer even when the
// worksheet form has been closed in the meantime.
bool SO_OPT_11_CsvImp::worksheetLoaded() const {
    if (!sheet_) return false;
    for (forms::Form* f : forms::loadedForms())
        if (f == sheet_) return true;
    return false;
}

std::string SO_OPT_11_CsvImp::TemplateFolder() {
    return QvGlobal::AddPathSeparator(core::folders().RootFolder) + "CsvTemplate/Imp";
}

// Runs on every Disp and rebuilds both grids from zero rows, so a mapping not saved as a template
// is gone when the screen is opened again.
void SO_OPT_11_CsvImp::InitScreen() {
    FillTemplateList();
    auto setup = [](forms::Grid& g, const std::vector<std::pair<const char*, double>>& cols, bool hideFirst) {
        g.setReDraw(false);
        g.setMaxRows(0);
        g.setMaxCols(static_cast<int>(cols.size()));
        g.setOperationMode(0);
        for (int c = 1; c <= g.MaxCols(); ++c) {
            g.SetText(c, 0, cols[static_cast<std::size_t>(c - 1)].first);
            g.setColWidth(c, cols[static_cast<std::size_t>(c - 1)].second);
            g.setCol(c);
            g.setRow(-1);
            g.setCellType(forms::CellTypeEdit);
            g.setTypeMaxEditLen(c == 5 ? 200 : 60);
            g.setTypeMaxEditLenChars(true);
            g.setLock(true);
            g.setForeColor(kCsvImpBlue);
        }
        g.setRowHeight(0, 24);
        g.setRowHeight(-1, 12);
        if (hideFirst) g.setColHiddenAt(1, true);
        g.setReDraw(true);
    };
    setup(Spd[0], {{"F_CODE", 6}, {"取込先 項目", 25}, {"取込先 詳細", 25}, {"対象列番号", 8}, {"対象文字列", 20}}, true);
    setup(Spd[1], {{"取込元列番号", 8}, {"取込元 文字列", 41}}, false);
    // The order matters: the worksheet targets must take the first rows, because FillFactorTargets
    // starts at whatever row comes next.
    FillWorksheetTargets();
    FillFactorTargets();
    imTxt[0].setText("");
    Chk[0].setValue(0);
    Cbo[0].setListIndex(-1);
    Cbo[0].setText("");
    imTxt[0].setText(mdlFileOperaiotn::GetAppSetting(kCsvImpSection, "CsvPath"));
    const std::string flag = QvGlobal::ReadIni(kCsvImpSection, "TitleFlg", sisanIni());
    // Without a stored flag the first line counts as a heading. A stored "0" stays 0, while a
    // number outside 0 to 2, such as 7, becomes 0.
    const int v = trimBlank(flag).empty() ? 1 : QvGlobal::LeadingInt(flag);
    Chk[0].setValue(v >= 0 && v <= 2 ? v : 0);
    FitGrids();
    // Forgets the path read last time, so that the file is not taken for one already listed.
    previewed_.clear();
    PreviewSource();
    PreviewSource();
}

void SO_OPT_11_CsvImp::FitGrids() {
    // The layout gives both grids the height between the template row and the buttons below them.
}

void SO_OPT_11_CsvImp::FillTemplateList(const std::string& select) {
    const fs::path folder = fs::path(TemplateFolder());
    std::error_code ec;
    shell::createFolders(folder.string());
    std::vector<std::string> names;
    // The error_code forms end the loop on a folder that cannot be read, giving a shorter or empty
    // list instead of an exception.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        names.push_back(it->path().stem().string());
    std::sort(names.begin(), names.end());
    forms::ComboBox& c = Cbo[0];
    c.Clear();
    for (auto& n : names) c.AddItem(n);
    // A name that is not in the list is still shown as text in the box.
    if (!select.empty()) {
        const int i = c.findText(select);
        if (i >= 0) c.setListIndex(i);
        else c.setText(select);
    }
    Cmd[1].setEnabled(c.ListCount() > 0);
}

// Appends to the grid and expects it to be empty: grid row i + 1 must stand for kTargetColumns[i],
// because ImportWorksheetRow finds the target column by row number alone.
void SO_OPT_11_CsvImp::FillWorksheetTargets() {
    forms::Grid& g = Spd[0];
    const forms::Grid* w = sheet_ ? &sheet_->vaSpread1 : nullptr;
    for (int i = 0; i < kWorksheetTargets; ++i) {
        const int r = g.MaxRows() + 1;
        g.setMaxRows(r);
        const int col = kTargetColumns[i];
        g.SetText(1, r, std::to_string(col));
        g.SetText(2, r, w ? w->GetText(col, 0) : opinion::ColumnTitle(col));
    }
    for (int c = 2; c <= 5; ++c) g.setCellProp(c, 1, forms::CellProp::BackColor, kCsvImpKeyBack);
}

void SO_OPT_11_CsvImp::FillFactorTargets() {
    forms::Grid& g = Spd[0];
    // Set before the early returns, so with no factor database the loops from firstFactorRow_ to
    // MaxRows simply do nothing. With the 35 worksheet targets in place it is 36.
    firstFactorRow_ = g.MaxRows() + 1;
    const std::string path = store::valuationFilePath("SO_YOU_4.MDB");
    if (!QvGlobal::FileExists(path)) return;
    struct Item {
        int order;
        long row;
        std::string group, name;
    };
    std::vector<Item> items;
    dao::Database db;
    try {
        KELMAR::OpenDatabase(db, path);
        if (!db.isOpen()) return;
        for (auto rs = db.openRecordset(
                 "SELECT 用途区域, 行番号, 項目名 FROM サブテーブル1 WHERE 用途区域 IN ('住宅地', '商業地', '工業地') AND 行番号 >= 3");
             !rs.Eof(); rs.MoveNext()) {
            const std::string name = KELMAR::NullToText(rs["項目名"].value()).toText();
            // Rows without a name and the 条件格差 rows are not offered as targets.
            if (name.empty() || name == "条件格差") continue;
            const long row = text::wholeNumber<long>(KELMAR::NullToZero(rs["行番号"].value()).toDouble()).value_or(0);
            std::string group = factorGroup(KELMAR::NullToText(rs["用途区域"].value()).toText(), row);
            // The braces evaluate from left to right, so groupOrder reads the group before
            // std::move empties it.
            items.push_back({groupOrder(group), row, std::move(group), name});
        }
        db.close();
    } catch (const std::exception&) {
        // A factor database that cannot be read gives no location-correction rows.
        if (db.isOpen()) db.close();
        items.clear();
    }
    // Mixes the items of the three land uses into one list, by group and then by row number; the
    // stable sort keeps the order read when both are equal.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.order != b.order ? a.order < b.order : a.row < b.row; });
    // An item that occurs under several land uses with the same group and name is offered once, at
    // its first place.
    std::set<std::pair<std::string, std::string>> seen;
    for (const auto& it : items) {
        if (!seen.emplace(it.group, it.name).second) continue;
        const int r = g.MaxRows() + 1;
        g.setMaxRows(r);
        // "0" marks a row without a worksheet column. The group and item name in columns 2 and 3
        // are more than display: ImportFactorContents uses them as keys in the database.
        g.SetText(1, r, "0");
        g.SetText(2, r, it.group);
        g.SetText(3, r, it.name);
    }
}

void SO_OPT_11_CsvImp::PreviewSource() {
    const std::string path = trimBlank(imTxt[0].text());
    if (path.empty() || !QvGlobal::FileExists(imTxt[0].text())) return;
    // Remembered before the file is opened, so previewTypedSource does not keep retrying a file
    // that failed.
    previewed_ = path;
    core::ClsCsvReader reader;
    forms::Grid& g = Spd[1];
    try {
        if (!reader.OpenStream(imTxt[0].text())) return;
        // Cleared only once the file is open; a file that does not open leaves the earlier list
        // standing. The row count reached here later decides which records RunImport accepts.
        g.setMaxRows(0);
        if (!reader.EndOfStream()) {
            const core::CsvRecord first = reader.ReadLine();
            for (std::size_t i = 1; i <= first.Count(); ++i) {
                const int r = static_cast<int>(i);
                g.setMaxRows(r);
                        g.SetText(1, r, std::to_string(i));
                g.SetText(2, r, first.Item(i));
            }
        }
    } catch (const std::exception&) {
        // What was read stays listed; the import expects that many fields.
    }
    reader.CloseStream();
}

// Enter followed by leaving the box triggers this twice; the comparison with previewed_ keeps the
// second call from reading the file again.
void SO_OPT_11_CsvImp::previewTypedSource() {
    const std::string path = trimBlank(imTxt[0].text());
    if (path.empty() || path == previewed_) return;
    if (!QvGlobal::FileExists(path)) return;
    PreviewSource();
}

void SO_OPT_11_CsvImp::BrowseSource() {
    const std::string current = imTxt[0].text();
    const std::string start = trimBlank(current).empty() ? core::folders().ProgramFolder : current;
    const std::string file = mdlFileOperaiotn::ShowOpenDialog(
        this, std::string("TXTﾌｧｲﾙ(*.CSV;*.txt)\0*.CSV;*.txt\0すべてのﾌｧｲﾙ(*.*)\0*.*\0", 56), start,
        "CSVファイルを指定して下さい。");
    // Cancelling leaves the box and the remembered path as they were.
    if (file.empty() || !QvGlobal::FileExists(file)) return;
    imTxt[0].setText(file);
    mdlFileOperaiotn::SaveAppSetting(kCsvImpSection, "CsvPath", file);
    PreviewSource();
}

void SO_OPT_11_CsvImp::Assign() {
    forms::Grid& m = Spd[0];
    forms::Grid& s = Spd[1];
    const int r = m.ActiveRow(), k = s.ActiveRow();
    // Either grid may have no active row, for instance when no source is listed; nothing is
    // assigned then.
    if (r < 1 || r > m.MaxRows() || k < 1 || k > s.MaxRows()) return;
    m.SetText(4, r, s.GetText(1, k));
    m.SetText(5, r, s.GetText(2, k));
    // Both cursors move on, so repeated clicks map consecutive fields: after target 1 and field 1
    // the next click links target 2 with field 2. On the last row a cursor stays where it is.
    if (r < m.MaxRows()) m.setActiveCell(2, r + 1);
    if (k < s.MaxRows()) s.setActiveCell(s.ActiveCol() < 1 ? 1 : s.ActiveCol(), k + 1);
}

void SO_OPT_11_CsvImp::Clear(bool allRows) {
    forms::Grid& m = Spd[0];
    const char* q = allRows ? "全設定内容をクリアしても良いですか？" : "選択している行の内容をクリアしても良いですか？";
    if (forms::MsgBox(q, forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes) return;
    const int from = allRows ? 1 : m.ActiveRow(), to = allRows ? m.MaxRows() : m.ActiveRow();
    // With no active row, from and to are both 0; the loop then starts at 1 and ends at once,
    // clearing nothing.
    for (int r = std::max(1, from); r <= to && r <= m.MaxRows(); ++r) {
        m.SetText(4, r, "");
        m.SetText(5, r, "");
    }
}

void SO_OPT_11_CsvImp::LoadTemplate() {
    const std::string name = trimBlank(Cbo[0].text());
    if (!isTemplateName(name)) return;
    // The template's name is both the file name and the section name inside it, so the two have to
    // agree for anything to load.
    const std::string section = QvGlobal::ReadIniSection(name, QvGlobal::AddPathSeparator(TemplateFolder()) + name + ".ini");
    if (section.empty()) return;
    forms::Grid& m = Spd[0];
    const forms::Grid& s = Spd[1];
    std::size_t pos = 0;
    // The section is a run of "row=field" entries separated by NUL characters. "1=3", NUL, "2="
    // puts 3 into row 1 and empties row 2. Pieces without an equals sign, such as the empty one
    // after the last NUL, are skipped.
    while (pos <= section.size()) {
        std::size_t end = section.find('\0', pos);
        if (end == std::string::npos) end = section.size();
        const std::string entry = section.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        const int r = QvGlobal::LeadingInt(entry.substr(0, eq));
        const std::string value = entry.substr(eq + 1);
        // A template saved when more factor items were listed can name rows this grid does not
        // have.
        if (r < 1 || r > m.MaxRows()) continue;
        m.SetText(4, r, value);
        // The heading text is not stored in the template but taken from the source listed now. An
        // empty field number clears it; a number beyond the listed fields leaves the text as it
        // stands.
        const int n = trimBlank(value).empty() ? 0 : QvGlobal::LeadingInt(value);
        if (n >= 1 && n <= s.MaxRows()) m.SetText(5, r, s.GetText(2, n));
        else if (n < 1) m.SetText(5, r, "");
    }
}

void SO_OPT_11_CsvImp::SaveOrDeleteTemplate(bool remove) {
    const std::string name = trimBlank(Cbo[0].text());
    if (name.empty()) {
        forms::MsgBox("設定リストを指定して下さい。", forms::vbInformation);
        return;
    }
    if (!isTemplateName(name)) {
        forms::MsgBox(kBadNameMessage, forms::vbExclamation);
        return;
    }
    const std::string path = QvGlobal::AddPathSeparator(TemplateFolder()) + name + ".ini";
    if (remove) {
        // Deleted at once, as asked, but into the trash: a template clicked away by mistake can come back.
        std::string why;
        // A folder of the template's name is not the template: it stays where it is.
        if (QvGlobal::FolderExists(path)) {
            forms::MsgBox("設定ファイルを削除できませんでした。\n[" + path + "]は同じ名前のフォルダです。", forms::vbExclamation);
            return;
        }
        // lets go: the template the user asked to delete, into the trash
        if (QvGlobal::FileExists(path) && !shell::moveToTrash(path, &why)) {
            forms::MsgBox("設定ファイルを削除できませんでした。\n" + why, forms::vbExclamation);
            return;
        }
    } else {
        if (forms::MsgBox("設定された内容を保存します。\nよろしいですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
        std::string data;
        const forms::Grid& m = Spd[0];
        // Fields are stored by grid row number, so changing the order of kTargetColumns or of the
        // factor rows changes what existing templates mean. Unmapped rows are written too, as
        // "5=", so that loading the template clears them.
        for (int r = 1; r <= m.MaxRows(); ++r) {
            data += std::to_string(r) + "=" + trimBlank(m.GetText(4, r));
            data += '\0';
        }
        shell::createFolders(TemplateFolder());
        if (!QvGlobal::WriteIniSection(name, path, data)) {
            forms::MsgBox("設定ファイルを保存できませんでした。", forms::vbExclamation);
            return;
        }
    }
    // After a deletion nothing is selected; after a save the saved name is.
    FillTemplateList(remove ? std::string() : name);
}

namespace {

// A template of the same name in the target is replaced only when the user says so, whole and read
// back (the replaced one to the trash): false when it stays as it was (*declined when by the answer).
bool copyTemplate(const std::string& source, const std::string& target, bool& declined) {
    std::error_code ec;
    // When the target does not exist yet, this overload returns false instead of throwing and the
    // copy goes on.
    if (fs::equivalent(source, target, ec)) return true;  // the file itself: a copy onto it would empty it
    if (QvGlobal::FileExists(target) &&
        forms::MsgBox("[" + fs::path(target).filename().string() + "]は既に存在します。\n上書きしてもよろしいですか？",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes) {
        declined = true;
        return false;
    }
    return shell::replaceByCopy(source, target, nullptr, /*trashOld=*/true) == 0;
}

}  // namespace

// With out set, the selected template goes to a folder the user picks; otherwise a picked ini file
// comes into the template folder under its own file name. Cancelling either dialog ends without a
// message.
void SO_OPT_11_CsvImp::CopyTemplateFile(bool out) {
    std::string name;
    bool copied = false;
    bool declined = false;
    if (out) {
        name = trimBlank(Cbo[0].text());
        if (name.empty()) {
            forms::MsgBox("設定リストを指定して下さい。", forms::vbInformation);
            return;
        }
        if (!isTemplateName(name)) {
            forms::MsgBox(kBadNameMessage, forms::vbExclamation);
            return;
        }
        const std::string folder = QvGlobal::ChooseFolder(this);
        if (folder.empty()) return;
        const std::string source = QvGlobal::AddPathSeparator(TemplateFolder()) + name + ".ini";
        const std::string target = QvGlobal::AddPathSeparator(folder) + name + ".ini";
        // A name typed into the box without a saved template behind it ends up in the failure
        // message.
        copied = QvGlobal::FileExists(source) && copyTemplate(source, target, declined);
    } else {
        const std::string file = mdlFileOperaiotn::ShowOpenDialog(
            this, std::string("iniﾌｧｲﾙ(*.ini)\0*.ini\0すべてのﾌｧｲﾙ(*.*)\0*.*\0", 39), core::folders().ProgramFolder,
            "iniファイルを指定して下さい。");
        if (file.empty()) return;
        const fs::path chosen(file);
        name = chosen.stem().string();
        shell::createFolders(TemplateFolder());
        const std::string target = QvGlobal::AddPathSeparator(TemplateFolder()) + chosen.filename().string();
        copied = copyTemplate(file, target, declined);
    }
    // Has to be tested before copied, which is false after a refusal as well.
    if (declined) {
        forms::MsgBox("設定ファイルはコピーしませんでした。", forms::vbInformation);
        return;
    }
    if (!copied) {
        forms::MsgBox("設定ファイルのコピーに失敗しました。");
        return;
    }
    forms::MsgBox("設定ファイルのコピーが完了しました。", forms::vbInformation);
    FillTemplateList(name);
}

int SO_OPT_11_CsvImp::targetColumn(int row) const {
    return QvGlobal::LeadingInt(Spd[0].GetText(1, row));
}

// 0 stands for a target that is not mapped; the import steps skip rows with a result below 1.
int SO_OPT_11_CsvImp::sourceColumn(int row) const {
    const std::string t = trimBlank(Spd[0].GetText(4, row));
    return t.empty() ? 0 : QvGlobal::LeadingInt(t);
}

std::string SO_OPT_11_CsvImp::field(const core::CsvRecord& record, int n) const {
    // A column number beyond the record (a template of another file) reads as an empty field.
    if (n < 1 || static_cast<std::size_t>(n) > record.Count()) return {};
    return record.Item(static_cast<std::size_t>(n));
}

// Maps the text in worksheet column 2 to its row, so that records need not search the sheet one by
// one. Rows with an empty key cell are left out.
void SO_OPT_11_CsvImp::indexRows() {
    rows_.clear();
    const forms::Grid& g = sheet_->vaSpread1;
    for (int r = g.MaxRows(); r >= 1; --r) {
        const std::string* v = g.storedValue(2, r);
        if (v && !v->empty()) rows_[*v] = r;  // walked upwards: the first row of a number wins
    }
    rowsIndexed_ = true;
}

// Builds the index on first use and again whenever rowsIndexed_ has been reset. Returns 0 when no
// row has the key, as grid rows start at 1.
int SO_OPT_11_CsvImp::rowOfKey(const std::string& key) {
    if (!rowsIndexed_) indexRows();
    const auto it = rows_.find(key);
    return it == rows_.end() ? 0 : it->second;
}

void SO_OPT_11_CsvImp::RunImport() {
    imported_ = 0;
    const std::string path = imTxt[0].text();
    if (trimBlank(path).empty() || !QvGlobal::FileExists(path)) {
        forms::MsgBox("CSVファイルを指定して下さい。", forms::vbInformation);
        return;
    }
    // Mapping row 1 is the key column; without it no record could be matched to a worksheet row.
    if (sourceColumn(1) == 0) {
        Spd[0].setActiveCell(2, 1);
        forms::MsgBox("必須項目が設定されていません。", forms::vbInformation);
        return;
    }
    // From here on sheet_ is dereferenced, so a worksheet closed while this screen was open has to
    // be caught first.
    if (!worksheetLoaded()) {
        forms::MsgBox("意見価格調書が開かれていません。", forms::vbExclamation);
        return;
    }
    if (forms::MsgBox("取込を開始します。よろしいですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    std::vector<core::CsvRecord> records;
    core::ClsCsvReader reader;
    {
        forms::BusyPointer busy;
        try {
            if (!reader.OpenStream(path)) throw core::CsvError(53, "ClsCsvReader", "ファイルを開けません。");
            records = reader.ReadToEnd();
        } catch (const std::exception& e) {
            // Everything is read before the first record is written: the worksheet is as it was.
            reader.CloseStream();
            forms::MsgBox("CSVファイルを読み込めません。何も取り込みませんでした。\n" + forms::errorWords(e), forms::vbExclamation);
            return;
        }
    }
    // The factor database is opened, and created if missing, only when at least one factor row is
    // mapped.
    bool anyFactor = false;
    for (int r = firstFactorRow_; r <= Spd[0].MaxRows() && !anyFactor; ++r) anyFactor = sourceColumn(r) > 0;
    dao::Database db;
    failedLands_.clear();
    failure_.clear();
    rowsIndexed_ = false;
    {
        forms::BusyPointer busy;
        forms::Grid& g = sheet_->vaSpread1;
        g.setReDraw(false);
        try {
            if (anyFactor) {
                const std::string h = store::valuationFilePath("SO_OPT_11_H.MDB");
                if (!QvGlobal::FileExists(h)) SOU_SOUZO::CreateOpt11HDatabase(h);
                KELMAR::OpenDatabase(db, h);
                if (db.isOpen()) factors_ = &db;
                else failure_ = "SO_OPT_11_H.MDB を開けません。";
            }
            // The number of fields listed in the preview is the measure: with 12 listed, a record
            // of 11 or 13 fields is passed over and not counted.
            const std::size_t fields = static_cast<std::size_t>(Spd[1].MaxRows());
            for (std::size_t i = 0; i < records.size(); ++i) {
                if (i == 0 && Chk[0].value() == 1) continue;
                if (records[i].Count() != fields) continue;
                ImportWorksheetRow(records[i]);
                ImportFactorContents(records[i]);
                ++imported_;
            }
        } catch (const core::SaveError& e) {
            // Only ImportFactorContents raises this on purpose, when writing itself has failed.
            // Records handled before it stay imported, and the message below gives their number.
            stoppedBy_ = e.what();
        } catch (const std::exception& e) {
            failure_ = e.what();
        }
        // factors_ points at the local db and must not outlive it.
        factors_ = nullptr;
        if (db.isOpen()) db.close();
        g.setReDraw(true);
        // The user can edit the worksheet after the import, so the index is not kept for the next
        // run.
        rows_.clear();
        rowsIndexed_ = false;
    }
    reader.CloseStream();
    if (!stoppedBy_.empty()) {
        forms::MsgBox("取込を途中で中止しました。\n" + stoppedBy_ + "\n\n" + std::to_string(imported_) + "件を取り込みました。",
                      forms::vbCritical);
        stoppedBy_.clear();
        return;
    }
    std::string done = "完了しました。(" + std::to_string(imported_) + "件)";
    if (!failedLands_.empty()) {
        done += "\n\n場所的修正の内訳を SO_OPT_11_H.MDB に書き込めなかった標準地：" + std::to_string(failedLands_.size()) + "件";
        // At most five keys are listed: with 7 failures the message shows the total, five keys and
        // "…".
        for (std::size_t i = 0; i < failedLands_.size() && i < 5; ++i) done += "\n  " + failedLands_[i];
        if (failedLands_.size() > 5) done += "\n  …";
        if (!failure_.empty()) done += "\n(" + failure_ + ")";
    } else if (!failure_.empty()) {
        done += "\n\n" + failure_;
    }
    forms::MsgBox(done, failedLands_.empty() && failure_.empty() ? forms::vbInformation : forms::vbExclamation);
}

// Finds the record's row by key or adds one, then writes just the mapped columns; unmapped cells
// keep their contents.
void SO_OPT_11_CsvImp::ImportWorksheetRow(const core::CsvRecord& record) {
    const std::string key = trimBlank(field(record, sourceColumn(1)));
    if (key.empty()) return;
    forms::Grid& g = sheet_->vaSpread1;
    int row = rowOfKey(key);
    if (row == 0) {
        // The new row goes below the existing data, so the row numbers already in the index stay
        // right. It enters the index itself when its key cell is written in the loop.
        row = sheet_->lastDataRow() + 1;
        sheet_->InsertRow(row);
    }
    for (int t = 1; t <= kWorksheetTargets; ++t) {
        const int n = sourceColumn(t);
        if (n < 1) continue;
        const int col = kTargetColumns[t - 1];
        const std::string v = field(record, n);
        // The cell's type is asked first, so a price column is converted only where its cell is
        // not a plain edit cell.
        const int type = g.cellType(col, row);
        if (type == forms::CellTypeEdit) {
            if (col == 2) {
                // The key cell takes the field as it stands; the index follows it.
                const std::string old = g.GetText(2, row);
                g.SetText(col, row, v);
                // The lookup used the trimmed key but the cell gets the raw field, so "5-1" can
                // turn into "5-1 ". If the index pointed to this row under the old text, it is
                // dropped and rebuilt at the next lookup.
                if (!old.empty() && old != v) {
                    const auto it = rows_.find(old);
                    if (it != rows_.end() && it->second == row) rowsIndexed_ = false;
                }
                if (!v.empty() && rowsIndexed_) {
                    auto [it, added] = rows_.emplace(v, row);
                    // Keeps the rule of indexRows that the topmost row wins when a key occurs
                    // twice.
                    if (!added && it->second > row) it->second = row;
                }
            } else {
                g.SetText(col, row, v);
            }
            // Edit cells are finished here; vaSpread1Change below is called only for the other
            // cell types.
            continue;
        }
        if (isPriceColumn(col)) {
            // An empty price field is written as 0, not skipped. 125000 yen goes into the rounding
            // as 125.
            const double yen = trimBlank(v).empty() ? 0 : QvGlobal::LeadingNumber(v);
            g.SetText(col, row, opinion::NumberText(CALCLIB::RoundByMode(yen / 1000.0, CALCLIB::ModeHalfUp, -1)));
        } else if (type == forms::CellTypeComboBox) {
            g.SetText(col, row, v);
        } else {
            g.SetText(col, row, opinion::NumberText(trimBlank(v).empty() ? 0 : QvGlobal::LeadingNumber(v)));
        }
        // The change handler is called by hand because the value was set from code and not typed
        // by the user.
        sheet_->vaSpread1Change(0, col, row);
    }
}

// Stores the mapped factor texts of one land, found by the same trimmed key as its worksheet row.
void SO_OPT_11_CsvImp::ImportFactorContents(const core::CsvRecord& record) {
    const std::string key = trimBlank(field(record, sourceColumn(1)));
    if (key.empty()) return;
    forms::Grid& g = sheet_->vaSpread1;
    if (rowOfKey(key) == 0 && sheet_->lastDataRow() >= g.MaxRows()) sheet_->InsertRow(g.MaxRows() + 1);
    // Null when no factor row is mapped or the database did not open.
    if (!factors_) return;
    dao::Database& db = *factors_;
    const forms::Grid& m = Spd[0];
    bool any = false;
    try {
        store::Transaction t(db);
        for (int r = firstFactorRow_; r <= m.MaxRows(); ++r) {
            const int n = sourceColumn(r);
            if (n < 1) continue;
            const std::string v = field(record, n);
            // An empty field leaves a text stored earlier untouched; it does not erase it.
            if (v.empty()) continue;
            // The land's main record is made sure of once, at its first non-empty item, so a land
            // without any factor text gets no record.
            if (!any) {
                // execute returns the number of rows changed; 0 means the land is not there yet
                // and is inserted. This way a repeated import does not add it twice.
                if (db.execute("UPDATE 主テーブル SET 行番号 = 0 WHERE 標準地番号 = ?", {key}) == 0)
                    db.execute("INSERT INTO 主テーブル (標準地番号, 行番号) VALUES (?, 0)", {key});
                any = true;
            }
            const std::string group = m.GetText(2, r), item = m.GetText(3, r);
            // Same update-then-insert step per item. An existing item gets a new text but keeps
            // its 格差 and 比準格差, which start at 0 only for an inserted one.
            if (db.execute("UPDATE サブテーブル SET 行番号 = 0, 内容 = ? WHERE 標準地番号 = ? AND 条件 = ? AND 項目名 = ?",
                           {v, key, group, item}) == 0)
                db.execute("INSERT INTO サブテーブル (標準地番号, 行番号, 条件, 項目名, 内容, 格差, 比準格差) VALUES (?, 0, ?, ?, ?, 0, 0)",
                           {key, group, item, v});
        }
        t.commit();
    } catch (const std::exception& e) {
        // The land's items are written together or not at all. A write that failed (a full disk,
        // a file another program holds) ends the import there; a value the store refused for its
        // own sake leaves that land out and the import goes on with the next record.
        if (!core::IsValueRefusal(e)) throw core::SaveError(key + "の場所的修正の内訳", core::FailureCause(e));
        failedLands_.push_back(key);
        // Keeps the first cause only; later refusals just add their key to the list.
        if (failure_.empty()) failure_ = e.what();
    }
}

}  // namespace opinion_exchange
