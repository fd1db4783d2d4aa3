/*
 * Restores transaction and rental cases from a sibling product's zip archive onto this system's
 * case files. Disp sets the dialog up for its caller, Disp_Data unpacks the archive into a work
 * folder and fills a grid with one row per record, and REST_START reads the same text file again
 * and saves the ticked rows. The two readings are tied by position: grid row r stands for record r
 * of the file. After the saves, the rows still ticked choose which cases get their drawings, and
 * PDF prints are copied beside the archive. A failed record ends the run, but the cases before it
 * are still committed and reported.
 */
#include "exchange/backup/sibling_restore.h"
#include "platform/dao/database.h"
#include "core/db/save_failure.h"

#include <optional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "cases/card_clear.h"
#include "cases/card_support.h"
#include "cases/case_state.h"
#include "cases/rental_cases.h"
#include "cases/store_cards.h"
#include "cases/transaction_card.h"
#include "cases/transaction_cases.h"
#include "cases/ui/Qv_SO_T01_SAR.h"
#include "cases/ui/transaction_card_screen.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/common/kelmar_land.h"
#include "cases/flat_cards.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/base/shell_open.h"
#include "core/base/window_pos.h"
#include "core/common/cls_text_file.h"
#include "core/common/print_v7_number.h"
#include "core/db/backup_sets.h"
#include "core/db/save_failure.h"
#include "core/db/work_files.h"
#include "core/grid/kelmar_controls.h"
#include "cases/development/case_map_images.h"
#include "exchange/backup/backup_internal.h"
#include "exchange/backup/drawing_dump.h"
#include "exchange/backup/sibling_records.h"
#include "exchange/case_exchange_dialogs.h"
#include "platform/dao/database.h"
#include "platform/archive/archive.h"
#include "platform/dao/security.h"
#include "platform/forms/backend.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "platform/shell/safe_file.h"
#include "platform/text/cp932.h"
#include "tables/hjn_text.h"
#include "platform/text/whole_number.h"
#include "platform/shell/read_file.h"
#include "platform/shell/replacement.h"

namespace backup {

namespace {

const std::string kLine = "\r\n";

// The label does more than show the kind: its beginning "取引事例" decides elsewhere whether the
// transaction options apply, "賃貸" selects the rental drawings, and the text goes to
// restoreDrawings as the register's kind. Changing a wording here therefore changes behaviour. An
// unknown key gives an empty label, and LOAD_DATA then restores no drawings.
std::string kindLabelOf(const std::string& key) {
    if (key == "SO_T01") return "取引事例(一般の標準地)";
    if (key == "SO_T02") return "取引事例(大規模工場用地)";
    if (key == "SO_T03") return "取引事例(ゴルフ場用地)";
    if (key == "SO_S02") return "(一般)収益事例マスタ(間接法)";
    if (key == "SO_S04") return "(大規模工場用地)収益事例マスタ(間接法)";
    if (key == "SO_S05") return "賃貸";
    return {};
}

// The companion's layout: its tag from "H31KO1" on and more than 70 items in its first record.
bool allocationLayoutFlag(const std::string& path) {
    std::string bytes;
    shell::readWholeFile(path, bytes);
    // The text is converted before it is searched because in CP932 the second byte of a character
    // can equal an ASCII character, although not a quote or a comma.
    const std::string all = text::fromCp932(bytes);
    std::istringstream lines(all);
    std::string line;
    if (!std::getline(lines, line)) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string tag = line.substr(0, line.find(','));
    // The tag is compared without its quotes: "H31KO1" with quotes is 8 characters long, and
    // substr(1, 6) leaves the 6 between them. A tag without a leading quote is taken as it stands.
    const std::string unquoted = tag.size() >= 2 && tag.front() == '"' ? tag.substr(1, tag.size() - 2) : tag;
    std::string joined;
    // A record may run over several lines, so lines are joined until one ends in a quote and a
    // comma, which is taken as the end of the first record. A file without such a line is joined
    // to its end.
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        joined += line;
        if (line.size() >= 2 && line.compare(line.size() - 2, 2, "\",") == 0) break;
    }
    // The count is one more than the commas, including a comma that ends the line: 69 commas give
    // 70 pieces and the flag stays false, 70 commas give 71 and it can become true.
    std::size_t pieces = 1;
    for (char c : joined)
        if (c == ',') ++pieces;
    // The tags are compared as text, byte by byte, so "H31KO2" and "KO2022" both sort above
    // "H31KO1", while "H30KO" sorts below it.
    return unquoted >= "H31KO1" && pieces > 70;
}

}  // namespace

// Builds the controls, their layout and their handlers once. What depends on the caller (captions,
// visible options, stored settings) is left to Disp, because neither the caller nor the mode is
// known here.
SO_KAN_REST_Zip::SO_KAN_REST_Zip() : Form("SO_KAN_REST_Zip", "Brontalよりデータ復元") {
    setDialog(true);
    setSize(12000, 8200);
    imText1.add(0);
    Command1.add(0).setCaption("参照(&R)...");
    cmdExp.add(0).setCaption("...");
    cmdExp[0].setToolTip("フォルダ／ドライブの内容を表示します");
    Label1.add(3);
    Label1.add(2).setCaption("ファイル名：");
    Label2.setCaption("『Brontal』の『ﾌｧｲﾙ複写』のデータを使用してください。");
    Label3.setCaption("※独自事例のみ表示");
    Label5.setParent(&SSPanelJAREA);
    Label5.setWordWrap(true);
    Label5.setCaption("事例番号（国土管理番号）がある事例は、ＲＥＡ－ＮＥＴより取得し、【メインメニュー】－【ＪＡＲＥＡ授受】－【事例取込】にて取り込んでください。");
    Check1.add(0).setCaption("標準化補正の方位補正はカットする");
    Check1.add(1).setCaption("位置図も復元する");
    Check1.add(2).setCaption("配分法も復元する");
    Check1[0].setVisible(false);
    Check1[0].setValue(0);
    Check1[1].setValue(1);
    CSCmdBtn1.add(0).setCaption("全印 On");
    CSCmdBtn1.add(1).setCaption("全印 Oｆｆ");
    CSCmdBtn1.add(2).setCaption("表示");
    CSCmdBtn1.add(3).setCaption("開始(&G)");
    CSCmdBtn1.add(4).setCaption("閉じる");
    CSCmdBtn1[4].setCancel(true);
    for (int i = 0; i <= 4; ++i) vaSpread1.add(i).setVisible(false);

    row({&Label1[3], forms::stretch()});
    row({&Label2, forms::stretch()});
    row({forms::caption("復元元：", 900), forms::grow(imText1[0]), &Command1[0], &cmdExp[0]});
    row({&Label1[2], &lblTxtName, forms::stretch(), &Label3});
    row({forms::grow(Label5)}, &SSPanelJAREA);
    row({&SSPanelJAREA});
    row({&Check1[1], &Check1[2], forms::stretch()});
    row({&CSCmdBtn1[0], &CSCmdBtn1[1], &CSCmdBtn1[2], forms::stretch()});
    {
        // The five grids share one row of the layout and start hidden. A listing makes just the
        // grid in use visible, so the others must stay hidden for it to have the row to itself.
        std::vector<forms::LayoutItem> grids;
        for (int i = 0; i <= 4; ++i) {
            forms::LayoutItem g;
            g.control = &vaSpread1[i];
            grids.push_back(g);
        }
        row(grids, nullptr, true);
    }
    row({forms::grow(Text1)});
    row({forms::grow(CSMeter1)});
    row({forms::stretch(), &CSCmdBtn1[3], &CSCmdBtn1[4]});

    Command1.onClick([this](int) { pickSource(); });
    cmdExp.onClick([this](int) { mdlFileOperaiotn::ExploreFolder(this, mdlFileOperaiotn::GetFolderPart(imText1[0].text())); });
    CSCmdBtn1.onClick([this](int i) {
        forms::Grid& g = grid();
        switch (i) {
        case 0:
            // Hidden rows are passed over, since they hold cases with a national number, which are
            // not offered here. Ticking them would make REST_START save cases the user can't see.
            for (int r = 1; r <= g.MaxRows(); ++r)
                if (!g.rowHidden(r)) g.SetText(1, r, "1");
            break;
        case 1:
            for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(1, r, "0");
            break;
        case 2: Disp_Data(); break;
        case 3:
            // Each start puts the overwrite choice back to 0, so that a choice left in the session
            // by an earlier run does not carry over into this one.
            core::session().OverwriteChoice = 0;
            REST_START();
            break;
        default: hideDialog(); break;
        }
    });
    // The cells are locked by SPREAD_INIT, so a mark changes through this handler: a click in
    // column 1 flips "1" and "0". Row 0 holds the titles and is left out by row >= 1.
    for (int i : {2, 3})
        vaSpread1[i].onCellClick = [this, i](int col, int row) {
            if (col == 1 && row >= 1) vaSpread1[i].SetText(1, row, vaSpread1[i].GetText(1, row) == "1" ? "0" : "1");
        };
    onLoad = [this] {
        KELMAR::DisableNumberSpins(*this);
        MduWnd::RestoreWindowPos(*this, true);
        mode_ = 0;
        core::session().BatchRunning = 1;
        for (auto& g : vaSpread1) g.setVisible(false);
    };
    // Stores the folder and the two options for the next opening. Mode 1 puts "1" before its keys,
    // so the two modes keep separate values. The folder is also kept by caller, while the options
    // are shared by the callers of a mode. An empty source path leaves the stored folder as it
    // was.
    onUnload = [this] {
        MduWnd::SaveWindowPos(*this, true);
        const std::string prefix = mode_ == 1 ? "1" : "";
        if (!imText1[0].text().empty())
            KELMAR::WriteKelmarIni("SO_KAN_REST_Zip", prefix + "imText1(0)-" + caller_, mdlFileOperaiotn::GetFolderPart(imText1[0].text()));
        KELMAR::WriteKelmarIni("位置図もバックアップする", prefix, Check1[1].value() == 1 ? "1" : "0");
        KELMAR::WriteKelmarIni("配分法もバックアップする", prefix, Check1[2].value() == 1 ? "1" : "0");
        core::session().BatchRunning = 0;
        KELMAR::CleanWorkFiles("", true);
    };
}

// Prepares the dialog for one caller and shows it. Load has to come before mode_ is set, because
// the load handler puts mode_ back to 0. The stored options are read after the defaults are set,
// so a stored value wins over a default and a missing one leaves the default standing.
void SO_KAN_REST_Zip::Disp(const std::string& callerName, int mode) {
    if (!isLoaded()) Load();
    caller_ = callerName;
    mode_ = mode;
    rental_ = callerName == "Qv_SO_S05" || callerName == "Qv_KAN_S05";
    kindKey_ = KELMAR::CaseKindFromFormName(core::openFile().CurrentSheetName);
    kindLabel_ = kindLabelOf(kindKey_);
    // rfind with position 0 asks whether the label begins with the word, which holds for the
    // general, the large-factory and the golf-course kinds alike.
    const bool transaction = kindLabel_.rfind("取引事例", 0) == 0;
    Check1[2].setVisible(transaction);
    Check1[2].setValue(transaction ? 1 : 0);
    SSPanelJAREA.setVisible(!rental_);
    Label3.setVisible(!rental_);
    const std::string prefix = mode_ == 1 ? "1" : "";
    startFolder_ = KELMAR::ReadKelmarIni("SO_KAN_REST_Zip", prefix + "imText1(0)-" + caller_);
    // An empty setting means nothing was stored, and the tick stays as it is. Text that does not
    // start with a number counts as 0 and clears the tick.
    if (const std::string v = KELMAR::ReadKelmarIni("位置図もバックアップする", prefix); !v.empty())
        Check1[1].setValue(text::leadingWholeNumber<int>(v).value_or(0) != 0 ? 1 : 0);
    if (const std::string v = KELMAR::ReadKelmarIni("配分法もバックアップする", prefix); !v.empty() && transaction)
        Check1[2].setValue(text::leadingWholeNumber<int>(v).value_or(0) != 0 ? 1 : 0);
    Label1[3].setCaption(mode_ == 1 ? " BrontalZip圧縮ﾌｧｲﾙ復元\r\n(Tovalen形式複写＋画像＋PDF)" : " Brontalﾌｧｲﾙ復元(Tovalen形式)");
    cmdExp[0].setVisible(mode_ != 1);
    lblTxtName.setCaption(expectedName() + ".zip");
    Show(true);
    // The load handler set this flag to 1. It is put back once Show returns, and again at unload,
    // so that it does not stay set after the dialog has closed.
    core::session().BatchRunning = 0;
}

// The archive name without its extension, by kind and mode. It is shown as the expected file and
// narrows the open dialog. General and large-factory cases share one name because both come from
// the same T01 file. A kind without a name gives an empty text.
std::string SO_KAN_REST_Zip::expectedName() const {
    if (kindKey_ == "SO_S05") return mode_ == 1 ? "QvZip_賃貸事例" : "S05";
    if (kindKey_ == "SO_T01" || kindKey_ == "SO_T02") return mode_ == 1 ? "QvZip_取引宅地" : "T01";
    if (kindKey_ == "SO_T03") return mode_ == 1 ? "QvZip_取引宅地" : "";
    return {};
}

std::string SO_KAN_REST_Zip::workFolder() const { return KELMAR::RunWorkFolder("ZIP"); }

void SO_KAN_REST_Zip::hideDialog() { Hide(); }

// The filter is a description and a pattern, each ended by a null character, so the nulls are
// appended one at a time: in a literal they would end the text early. For the name "T01" the
// pattern is "T01*.zip". The dialog starts in the folder of the path already entered, else in the
// one stored last time. Cancelling leaves the path unchanged.
void SO_KAN_REST_Zip::pickSource() {
    const std::string name = expectedName();
    std::string filter = "Zipﾌｧｲﾙ(" + name + "*.zip)";
    filter += '\0';
    filter += name + "*.zip";
    filter += '\0';
    const std::string start = imText1[0].text().empty() ? startFolder_ : mdlFileOperaiotn::GetFolderPart(imText1[0].text());
    const std::string picked = mdlFileOperaiotn::ShowOpenDialog(this, filter, start, "Zip圧縮ファイルを指定して下さい。");
    if (!picked.empty()) imText1[0].setText(picked);
}

// Empties the work folder first and then unpacks the chosen archive into it, so nothing of an
// earlier archive can be listed with this one. An empty path returns false without a message; the
// other failures tell the user before returning false.
bool SO_KAN_REST_Zip::unpack() {
    if (!KELMAR::MakeEmptyWorkFolder(workFolder())) {  // lets go: the restore's own work folder
        forms::MsgBox("作業フォルダが作成できないので作業を続行できません。", forms::vbCritical);
        return false;
    }
    const std::string archive = imText1[0].text();
    if (archive.empty()) return false;
    if (!QvGlobal::FileExists(archive)) {
        forms::MsgBox("指定先にはファイルが存在しません。『参照』ﾎﾞﾀﾝを押して読込元を指定してください。", forms::vbExclamation);
        return false;
    }
    try {
        // lets go: unpacked into the restore's own work folder, emptied before
        archives::extract(archive, workFolder(), dao::databasePassword());
        return true;
    } catch (const std::exception& e) {
        // A beep alone would leave the user guessing: the archive is another installation's or damaged.
        forms::Beep();
        forms::MsgBox("ファイルを展開できません。\r\nこの環境のパスワードで作成されたファイルではないか、ファイルが壊れています。\r\n" +
                          forms::errorWords(e),
                      forms::vbExclamation);
        return false;
    }
}

// Sets the columns, titles and cell types for the kind and blanks the rows. The row count must be
// set before the call, since without rows it returns at once, and the data must be written after
// it, since it sets column 1 to "0" and the other columns to empty.
void SO_KAN_REST_Zip::SPREAD_INIT() {
    forms::Grid& g = grid();
    if (g.MaxRows() < 1) return;
    struct Col {
        const char* title;
        int type;
        double width;
    };
    std::vector<Col> cols;
    if (rental_)
        cols = {{"印", forms::CellTypeCheckBox, 3},          {"管　　理", forms::CellTypeStaticText, 20},
                {"番号", forms::CellTypeStaticText, 6},      {"用　途", forms::CellTypeStaticText, 12},
                {"事　例", forms::CellTypeStaticText, 10},   {"番号", forms::CellTypeStaticText, 7},
                {"郵便番号", forms::CellTypeStaticText, 8},  {"評価員", forms::CellTypeStaticText, 10},
                {"評価員ｺｰﾄﾞ", forms::CellTypeStaticText, 7}, {"初期行番号", forms::CellTypeStaticText, 6}};
    else
        cols = {{"印", forms::CellTypeCheckBox, 3},         {"管　　理", forms::CellTypeStaticText, 20},
                {"番号", forms::CellTypeStaticText, 6},     {"事　例", forms::CellTypeStaticText, 10},
                {"番号", forms::CellTypeStaticText, 7},     {"所在及び地番", forms::CellTypeStaticText, 40}};
    // Grid columns count from 1 and the table from 0, hence cols[c - 1]. Row 0 takes the title.
    g.setMaxCols(static_cast<int>(cols.size()));
    for (int c = 1; c <= g.MaxCols(); ++c) {
        g.SetText(c, 0, cols[c - 1].title);
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(cols[c - 1].type);
        if (c == 1) g.setTypeCheckCenter(true);
        // Marks change by a click on the cell and the two buttons only.
        g.setLock(true);
        g.setColWidth(c, cols[c - 1].width);
        for (int r = 1; r <= g.MaxRows(); ++r) g.SetText(c, r, c == 1 ? "0" : "");
    }
}

void SO_KAN_REST_Zip::Disp_Data() {
    // The flag falls before anything can fail, so REST_START refuses to run until a listing has
    // been completed. Otherwise ticks of an old list could be applied to a newly unpacked file.
    listed_ = false;
    for (auto& g : vaSpread1) g.setVisible(false);
    if (!unpack()) return;
    const std::string file = QvGlobal::AddPathSeparator(workFolder()) + (rental_ ? "S05.TXT" : "T01.TXT");
    if (!QvGlobal::FileExists(file)) {
        forms::MsgBox(rental_ ? "収益事例カード（賃貸事例）の復元するファイルが存在しません！"
                              : "取引事例カード（取引宅地）の復元するファイルが存在しません！",
                      forms::vbExclamation);
        return;
    }
    if (rental_) loadRental();
    else LOAD_T01();
}

// Lists the transaction records. All of them are read into rows before the grid is touched, so a
// file that fails halfway shows no partial list. An empty backup closes the dialog, whereas an
// unreadable one leaves it open for another choice.
void SO_KAN_REST_Zip::LOAD_T01() {
    std::vector<SiblingListRow> rows;
    try {
        T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(QvGlobal::AddPathSeparator(workFolder()) + "T01.TXT");
        // The file has two possible beginnings. A first item "H20" is the tag and the next item
        // the count, with 415 items to a record. A first item "12" sorts below "H11", so it is
        // itself the count, the tag is taken as "H10" and a record has 385 items.
        const T_sisan::TextField first = in.field();
        const bool tagged = siblingTransactionTagged(first.text);
        listTag_ = tagged ? first.text : "H10";
        const double count = T_sisan::RecordCount(tagged ? in.field().text : first.text, "T01.TXT");
        if (count <= 0) {
            forms::Beep();
            cases::caseState().CurrentCaseT01 = {};
            forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
            hideDialog();
            return;
        }
        for (int r = 1; r <= static_cast<int>(count); ++r) {
            try {
                rows.push_back(siblingTransactionRow(readSiblingRecord(in, siblingTransactionItems(listTag_)), listTag_));
            } catch (const std::exception& e) {
                // The record number is added to the message, and the error ends the whole listing
                // rather than skipping the record: records have no marker between them, so the
                // next one can be found only by reading this one in full.
                throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
            }
        }
    } catch (const std::exception& e) {
        forms::MsgBox("復元するファイルを読み込めません。\r\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    forms::Grid& g = grid();
    g.setMaxRows(static_cast<int>(rows.size()));
    SPREAD_INIT();
    g.setVisible(true);
    int shown = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const SiblingListRow& x = rows[static_cast<std::size_t>(r - 1)];
        // Columns 2 and 3 hold the case name and number in both the transaction and the rental
        // grid. REST_START reads the key of the case back from them, so they must keep these
        // places.
        g.SetText(2, r, x.caseName);
        g.SetText(3, r, PRINT_V7::FormatPattern(x.caseNumber, "#"));
        g.SetText(4, r, x.caseText);
        g.SetText(5, r, PRINT_V7::FormatPattern(x.caseTextNo, "#"));
        g.SetText(6, r, x.location);
        // Cases with a national case number come by the JAREA import: only the own cases are offered.
        const bool national = !x.caseText.empty() || x.caseTextNo != 0;
        g.setRowHiddenAt(r, national);
        if (!national) ++shown;
    }
    listed_ = true;
    if (shown == 0) forms::MsgBox("独自事例が存在しません！", forms::vbExclamation);
    g.setActiveCell(1, 0);
}

// The rental counterpart of LOAD_T01. Here the tag and the count are always read as two items, and
// no row is hidden.
void SO_KAN_REST_Zip::loadRental() {
    std::vector<SiblingListRow> rows;
    try {
        T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(QvGlobal::AddPathSeparator(workFolder()) + "S05.TXT");
        listTag_ = in.field().text;
        const double count = T_sisan::RecordCount(in.field().text, "S05.TXT");
        if (count <= 0) {
            forms::Beep();
            cases::caseState().CurrentCaseS05 = {};
            forms::MsgBox("対象データが存在しません！", forms::vbExclamation);
            hideDialog();
            return;
        }
        for (int r = 1; r <= static_cast<int>(count); ++r) {
            try {
                rows.push_back(siblingRentalRow(readSiblingRecord(in, siblingRentalItems(listTag_)), listTag_));
            } catch (const std::exception& e) {
                throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
            }
        }
    } catch (const std::exception& e) {
        forms::MsgBox("復元するファイルを読み込めません。\r\n" + forms::errorWords(e), forms::vbExclamation);
        return;
    }
    forms::Grid& g = grid();
    g.setMaxRows(static_cast<int>(rows.size()));
    SPREAD_INIT();
    g.setVisible(true);
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const SiblingListRow& x = rows[static_cast<std::size_t>(r - 1)];
        g.SetText(2, r, x.caseName);
        g.SetText(3, r, PRINT_V7::FormatPattern(x.caseNumber, "#"));
        g.SetText(4, r, x.use);
        g.SetText(5, r, x.caseText);
        g.SetText(6, r, PRINT_V7::FormatPattern(x.caseTextNo, "#"));
        g.SetText(7, r, x.postalCode);
        g.SetText(8, r, x.appraiser);
        g.SetText(9, r, PRINT_V7::FormatPattern(x.appraiserCode, "#"));
    }
    listed_ = true;
    g.setActiveCell(1, 0);
}

// Takes one record from the reader and puts it on the general card, from which the following save
// takes it. The record is read whole before the card is asked for, and the reader then stands at
// the start of the next record.
void SO_KAN_REST_Zip::LOAD_SO_T01_TXT(const std::string& tag, T_sisan::TextRecordReader& in) {
    const auto items = readSiblingRecord(in, siblingTransactionItems(tag));
    cases::TransactionCard& tc = cases::transactionCard(1);
    applySiblingTransaction(1, items, tag, tc.cardForm(), tc.supplementForm());
}

void SO_KAN_REST_Zip::LOAD_SO_T02_TXT(const std::string& tag, T_sisan::TextRecordReader& in) {
    const auto items = readSiblingRecord(in, siblingTransactionItems(tag));
    cases::TransactionCard& tc = cases::transactionCard(2);
    applySiblingTransaction(2, items, tag, tc.cardForm(), tc.supplementForm());
}

// Depends on cutLotNumber_, which REST_START sets from the user's answer before the first record
// is read.
void SO_KAN_REST_Zip::LOAD_SO_S05_TXT(const std::string& tag, T_sisan::TextRecordReader& in) {
    const auto items = readSiblingRecord(in, siblingRentalItems(tag));
    applySiblingRental(items, tag, cases::rentalCard().cardForm(), cutLotNumber_);
}

// Unpacks the drawings archive from the work folder into a second one, "TMP". The transaction
// kinds share one archive name and rentals have another. For the remaining kinds the word is empty
// and nothing is unpacked.
bool SO_KAN_REST_Zip::LOAD_DATA() {
    const std::string word = kindLabel_.rfind("取引事例", 0) == 0 ? "取引(宅地・見込地)" : kindLabel_ == "賃貸" ? "賃貸事例" : "";
    if (word.empty()) return false;
    return Sou_jirei::ExtractLzhBackup(workFolder(), KELMAR::RunWorkFolder("TMP"), Sou_jirei::GetMapBackupName(word), false);
}

// Restores drawings for the rows still ticked. REST_START clears the ticks of cases that were kept
// or not reached, so this must run after its loop. Without a ticked row the drawings archive is
// not even opened.
void SO_KAN_REST_Zip::cnv_main() {
    int marked = 0;
    for (int r = 1; r <= grid().MaxRows(); ++r)
        if (detail::ticked(grid(), r)) ++marked;
    if (marked == 0 || !LOAD_DATA()) return;
    // The register rows take this system's kind label; the keys come from the sibling's dump.
    restoreDrawings(grid(), kindLabel_, true, CSMeter1, Text1);
}

// Saves the ticked cases in one run, then restores drawings and prints and reports the result. It
// works on the files Disp_Data unpacked and does not open the archive again.
void SO_KAN_REST_Zip::REST_START() {
    forms::Grid& g = grid();
    if (!listed_ || !g.visible()) return;
    int marked = 0;
    for (int r = 1; r <= g.MaxRows(); ++r) marked += detail::ticked(g, r) ? 1 : 0;
    if (marked == 0) return;
    CSMeter1.setRange(0, marked);
    CSMeter1.setValue(0);
    cutLotNumber_ = true;
    if (rental_) {
        // The question comes before any record is read, so cancelling here changes no case. Yes
        // cuts the lot number from the location in each rental of the run, No leaves it in.
        const int answer = forms::MsgBox("※確認\r\n所在の番地は自動的にカットしてもよろしいですか？\r\n", forms::vbYesNoCancel | forms::vbQuestion);
        if (answer == forms::vbCancel) return;
        cutLotNumber_ = answer == forms::vbYes;
    }
    const int kind = caller_ == "SO_T02_1" ? 2 : 1;
    const std::string work = QvGlobal::AddPathSeparator(workFolder());
    int saved = 0, kept = 0, done = 0, reached = 0;
    std::string failure;
    std::vector<std::string> shortened;  // records whose texts longer than their fields were left out
    {
        cases::CardRun run;
        // The run's saves are one transaction per file, committed together at the end (and before
        // any question): a case and its companion rows land in all their files or in none.
        std::optional<dao::WriteBatch> batch(std::in_place);
        try {
            // The reader is opened anew and must be brought to the first record before the loop,
            // as in the listing: past the tag and the count, or past the count alone when the file
            // has no tag.
            T_sisan::TextRecordReader in = T_sisan::TextRecordReader::fromCp932File(work + (rental_ ? "S05.TXT" : "T01.TXT"));
            std::string tag;
            if (rental_) {
                tag = in.field().text;
                in.field();
            } else {
                const T_sisan::TextField first = in.field();
                const bool tagged = siblingTransactionTagged(first.text);
                tag = tagged ? first.text : "H10";
                if (tagged) in.field();
            }
            core::ClsTextFile sheets;
            bool withSheets = !rental_ && Check1[2].value() == 1 && QvGlobal::FileExists(work + "T01_DENTAKU.TXT");
            bool layoutFlag = false;
            if (withSheets) {
                // The layout is found by a separate pass over the file, before it is opened for
                // the reading that goes along with the cases.
                layoutFlag = allocationLayoutFlag(work + "T01_DENTAKU.TXT");
                withSheets = detail::openAllocationCompanion(sheets, work + "T01_DENTAKU.TXT");
            }
            // Unticked and hidden rows are read too. Records follow one another without an index,
            // so skipping the reading of row 2 would put record 2 on the card for row 3.
            for (int r = 1; r <= g.MaxRows(); ++r) {
                reached = r;
                // A rental text longer than its field reaches the check below whole.
                std::optional<cases::RentalTextsWhole> whole;
                if (rental_) whole.emplace();
                try {
                    if (rental_) LOAD_SO_S05_TXT(tag, in);
                    else if (kind == 2) LOAD_SO_T02_TXT(tag, in);
                    else LOAD_SO_T01_TXT(tag, in);
                    // The allocation sheet is read for each case before the tick is looked at, for
                    // the same reason: its file has to advance in step with the case records.
                    if (withSheets) {
                        auto* screen = dynamic_cast<cases::TransactionCardScreen*>(&cases::transactionCard(kind));
                        if (Qv_SO_T01_SAR* sheet = screen ? screen->allocationSheet() : nullptr)
                            sheet->LOAD_SO_DENTAKU_TXT(tag, sheets, layoutFlag);
                    }
                } catch (const std::exception& e) {
                    throw T_sisan::TextRecordError(std::to_string(r) + "件目のデータ：" + e.what());
                }
                // An unticked record ends here. It has been on the card but is not saved, and the
                // next record clears the card before filling it.
                if (!detail::ticked(g, r)) continue;
                const std::string name = g.GetText(2, r);
                const double number = detail::numberText(g.GetText(3, r));
                const std::string label = name + "－" + PRINT_V7::FormatPattern(number, "######");
                Text1.setCaption("ただ今、「" + label + "」復元中・・・");
                cases::SaveResult res = cases::SaveResult::NoKey;
                // A case and its companion rows land together: a case that fails is taken back from
                // every file and stops the run, the ones before it stay.
                try {
                    dao::BatchUnit unit;
                    if (rental_) {
                        cases::caseState().CurrentCaseS05 = {name, number};
                        const std::string db = QvGlobal::AddPathSeparator(detail::fileFolder()) + "SO_S05.MDB";
                        // A text longer than its field is left out, the rest of the record restored
                        // and the record named at the end.
                        const std::vector<std::string> dropped = Sou_jirei::DropRentalTextsTooLong(db);
                        // The whole texts are needed until the length check above has run and are
                        // let go before the save.
                        whole.reset();
                        core::openFile().CurrentMdbPath = db;
                        // An existing rental case is overwritten only when the user says so.
                        res = Sou_jirei::SaveS05(1);
                        if (res == cases::SaveResult::Saved) {
                            core::openFile().CurrentMdbPath = db;
                            Sou_jirei::NormalizeTochiShubetsu(db, "賃貸", name, number);
                            if (!dropped.empty()) {
                                std::string fields;
                                for (const std::string& f : dropped) fields += (fields.empty() ? "" : "、") + f;
                                shortened.push_back(std::to_string(r) + "件目（" + label + "）の" + fields);
                            }
                        }
                    } else {
                        res = kind == 2 ? Sou_jirei::SaveT02(name, number, 1) : Sou_jirei::SaveT01(name, number, 1);
                    }
                    unit.keep();
                } catch (const forms::CancelledError&) {
                    throw;
                } catch (const std::exception& e) {
                    throw core::SaveError(std::to_string(r) + "件目（" + label + "）", core::FailureCause(e));
                }
                // A result other than Saved is counted as kept, without being an error, and the
                // run goes on.
                if (res == cases::SaveResult::Saved) ++saved;
                else ++kept;
                // The rows left ticked get their drawings: a case kept as it was keeps its drawings too.
                if (Check1[1].value() != 1 || res != cases::SaveResult::Saved) g.SetText(1, r, "0");
                CSMeter1.setValue(++done);
                forms::DoEvents();
            }
            sheets.CloseText();
        } catch (const forms::CancelledError&) {
            failure = "中止しました。";
        } catch (const std::exception& e) {
            failure = e.what();
        }
        try {
            // The commit also follows a failed or cancelled run, so the cases completed before the
            // stop are written. If the commit itself fails, the count and the list of shortened
            // texts are emptied, since the report must not name cases that are not there.
            batch->commit();
        } catch (const std::exception& e) {
            // Nothing of the run landed, in any file.
            failure = "復元したデータを書き込めませんでした。" + kLine + core::FailureCause(e);
            saved = 0;
            shortened.clear();
        }
        batch.reset();
        if (Check1[1].value() == 1) {
            // When record 4 of 10 fails, rows 4 to 10 lose their ticks and get no drawings. If the
            // failure comes before the first record, reached is still 0 and max makes the clearing
            // start at row 1.
            if (!failure.empty())
                for (int r = std::max(reached, 1); r <= g.MaxRows(); ++r) g.SetText(1, r, "0");
            cnv_main();
        }
    }
    // The PDF prints, into the folder named like the archive (nothing it holds is removed).
    std::string pdfFolder;
    const std::string pdfSource = work + "PDF";
    if (QvGlobal::FolderExists(pdfSource)) {
        // An archive "C:\data\T01.zip" gives the folder "C:\data\T01", and the prints go into its
        // subfolder "PDF".
        const std::string target = QvGlobal::RemoveExtension(imText1[0].text());
        if (!QvGlobal::CreateFolderPath(target + "/PDF")) {
            forms::MsgBox("PDFフォルダが作成できないので作業を続行できません。", forms::vbCritical);
        } else {
            // One set: the prints of the same names stay as they were until every new one stands.
            shell::Replacement prints(target + "/PDF");
            bool all = prints.ok();
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(pdfSource, ec))
                if (all && e.is_regular_file(ec)) all = prints.copy(e.path().string(), e.path().filename().string());
            if (all && prints.commit()) pdfFolder = target;
        }
    }
    // The user's card showed a case the restore may have replaced: it starts empty.
    if (rental_) {
        cases::caseState().CurrentCaseS05 = {};
        if (detail::loadedForm("Qv_SO_S05")) Sou_jirei::ClearS05Card();
    } else {
        if (kind == 2) cases::caseState().CurrentCaseT02 = cases::CaseKey{};
        else cases::caseState().CurrentCaseT01 = cases::CaseKey{};
        if (cases::TransactionCard* user = cases::loadedTransactionCard(kind))
            cases::ClearTransactionCard(kind, user->cardForm(), user->supplementForm(), 0);
    }
    Text1.setCaption("");
    std::string msg = PRINT_V7::FormatPattern(saved, "###0") + "件データを復元しました。";
    if (kept > 0) msg += kLine + PRINT_V7::FormatPattern(kept, "###0") + "件は既にあるデータをそのまま残しました。";
    if (!pdfFolder.empty()) msg += kLine + kLine + "PDFファイルは[" + pdfFolder + "]に復元しました！";
    if (!shortened.empty()) {
        msg += kLine + kLine + "次のデータは、欄に入りきらない項目を除いて復元しました。";
        for (const std::string& s : shortened) msg += kLine + "　" + s;
    }
    // The counts are shown after a failure as well, so the user learns how many cases were
    // restored before the stop.
    if (!failure.empty()) forms::MsgBox("復元を途中で中止しました。" + kLine + failure + kLine + kLine + msg, forms::vbExclamation);
    else forms::MsgBox(msg, forms::vbInformation);
    CSMeter1.setValue(0);
}

void RegisterSiblingRestore() {
    forms::registerForm("SO_KAN_REST_Zip", [] { return std::unique_ptr<forms::Form>(new SO_KAN_REST_Zip()); });
    ::SO_KAN_REST_Zip::RegisterDialog([](const std::string& caller, int mode) {
        SO_KAN_REST_Zip dialog;
        dialog.Load();
        if (dialog.isLoaded()) dialog.Disp(caller, mode);
        if (dialog.isLoaded()) dialog.Unload();
    });
}

}  // namespace backup
