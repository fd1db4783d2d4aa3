// KAN_MAP_rest: the drawing restore window, its listing and its restore.
#include "maps/ui/KAN_MAP_rest.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <utility>
#include <vector>
#include <stdexcept>

#include "core/grid/kelmar_controls.h"
#include "cases/development/case_map_images.h"
#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/general.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/common/cls_text_file.h"
#include "core/db/backup_sets.h"
#include "core/db/kelmar_db.h"
#include "core/db/work_files.h"
#include "maps/ui/KAN_MAP_copy.h"
#include "maps/ui/drawing_files.h"
#include "platform/dao/database.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/shell/files.h"
#include "store/creator.h"
#include "platform/shell/safe_file.h"
#include "store/aux_databases.h"
#include "store/drawing_restore.h"
#include "platform/text/whole_number.h"

namespace maps::ui {

namespace {

// The seven fields of a drawing-text line, trailing blanks removed.
struct MapLine {
    std::string kind, name;
    double number = 0, number2 = 0;
    std::string drawings[2];
};

bool readLine(core::ClsTextFile& in, MapLine& line) {
    if (in.FileReadExNonObj(false) != 0) return false;
    auto field = [&](int i) { return KELMAR::TrimBlanks(in.COLDATA(i)); };
    line.kind = field(1);
    line.name = field(2);
    line.number = QvGlobal::LeadingNumber(field(3));
    line.number2 = QvGlobal::LeadingNumber(field(4));
    line.drawings[0] = field(5);
    line.drawings[1] = field(6);
    return true;
}

}  // namespace

KAN_MAP_rest::KAN_MAP_rest() : Form("KAN_MAP_rest", "事例地の図面ファィル読込") {
    setSize(12000, 7600);
    Label1.add(1).setCaption("読込元：");
    for (const char* kind : {"取引事例(一般の標準地)", "取引事例(大規模工場用地)", "取引事例(ゴルフ場用地)",
                             "(一般)収益事例マスタ(間接法)", "(大規模工場用地)収益事例マスタ(間接法)", "賃貸"})
        Combo1.AddItem(kind);
    const std::pair<int, const char*> buttons[] = {{0, "表示"}, {1, "読込開始"}, {2, "全ON"}, {3, "全OFF"}, {4, "キャンセル"}, {5, "参照"}};
    for (const auto& [i, caption] : buttons) CSCmdBtn1.add(i).setCaption(caption);
    ImText2.add(1);
    List1.setVisible(false);
    auto& g = vaSpread1;
    g.setMaxCols(6);
    g.setMaxRows(0);
    const char* headers[] = {"印", "事例区分", "管　理", "番号", "位置図", "地形図"};
    const double widths[] = {3, 20, 12, 6, 21, 21};
    for (int c = 1; c <= 6; ++c) {
        g.SetText(c, 0, headers[c - 1]);
        g.setColWidth(c, widths[c - 1]);
        g.setCol(c);
        g.setRow(-1);
        g.setCellType(c == 1 ? forms::CellTypeCheckBox : forms::CellTypeEdit);
        g.setLock(c != 1);
    }
    CSCmdBtn1.onClick([this](int i) {
        List1.setVisible(false);
        switch (i) {
        case 0: LOAD_DATA(); break;
        case 1: cnv_main(); break;
        case 2:
        case 3:
            for (int r = 1; r <= vaSpread1.MaxRows(); ++r) vaSpread1.SetText(1, r, i == 2 ? "1" : "0");
            break;
        case 4: Unload(); break;
        case 5: browse(); break;
        default: break;
        }
    });
    g.onGotFocus = [this] { List1.setVisible(false); };
    g.onCellClick = [this](int col, int row) { gridClick(col, row); };
    g.onLeaveCell = [this](int, int row, int, int newRow, bool&) {
        if (row >= 1 && newRow >= 1 && row != newRow && !forms::ShiftPressed()) anchorRow_ = row;
    };
    row({&Label1[1], forms::grow(FD_Path), &CSCmdBtn1[5]});
    row({&Combo1, &CSCmdBtn1[0], &CSCmdBtn1[2], &CSCmdBtn1[3], forms::stretch()});
    row(std::vector<forms::LayoutItem>{forms::grow(vaSpread1)}, nullptr, true);
    row({forms::grow(CSMeter1), &ImText2[1]});
    row({forms::stretch(), &CSCmdBtn1[1], &CSCmdBtn1[4]});
    onUnload = [this] {
        KELMAR::WriteKelmarIni("FD", "Path", FD_Path.text());
        KELMAR::CleanWorkFiles("", true);
        shell::removeScratchFolder(DrawingWorkFolder());
    };
}

void KAN_MAP_rest::Disp() {
    if (!isLoaded()) Load();
    // The unpacked backup is scratch: its files need no flush of their own.
    shell::addScratchFolder(DrawingWorkFolder());
    FD_Path.setText(KELMAR::ReadKelmarIni("FD", "Path"));
    Show(true);
}

void KAN_MAP_rest::browse() {
    const std::string chosen = QvGlobal::BrowseFolderFrom(this, "", FD_Path.text(), 0);
    if (!chosen.empty()) FD_Path.setText(chosen);
}

void KAN_MAP_rest::gridClick(int col, int row) {
    KELMAR::ShiftClickTicks(vaSpread1, anchorRow_, col, row);
}

int KAN_MAP_rest::ARCHIVE_REST(const std::string& source, const std::string& work) {
    const std::string kind = KELMAR::TrimBlanks(Combo1.text());
    if (kind.empty()) {
        forms::MsgBox("事例の種類を選択してください。", forms::vbInformation);
        return 0;
    }
    const std::string name = Sou_jirei::GetMapBackupFolder(kind);
    if (name.empty()) {
        forms::MsgBox("事例情報がありませんでした。", forms::vbInformation);
        return 0;
    }
    const std::string src = QvGlobal::AddPathSeparator(source);
    if (!QvGlobal::FolderExists(src)) {
        forms::MsgBox("指定先にはファイルが存在しません。『参照』ﾎﾞﾀﾝを押して復元元を指定してください。", forms::vbExclamation);
        return 0;
    }
    const bool mine = shell::isFile(shell::resolveCase(src + name + ".LST"));
    if (!mine && !shell::isFile(shell::resolveCase(src + "Qv_KAN_MAP_Bk.LST"))) {
        forms::MsgBox(src + "にはバックアップファイルは存在しないか、１枚目のディスクではありません！", forms::vbExclamation);
        return 0;
    }
    // Collects the pieces disk by disk, joins and extracts them into the work folder; a missing
    // piece or a cancelled disk ends with the folder holding no drawing text.
    Sou_jirei::ExtractLzhBackup(src, work, name, true);
    return -1;
}

void KAN_MAP_rest::LOAD_DATA() {
    if (FD_Path.text().empty()) {
        forms::MsgBox("復元するファイルが存在しません", forms::vbExclamation);
        browse();
        return;
    }
    // The kind first: the question is asked only of a reading that can go ahead.
    if (KELMAR::TrimBlanks(Combo1.text()).empty()) {
        forms::MsgBox("事例の種類を選択してください。", forms::vbInformation);
        return;
    }
    if (forms::MsgBox(QvGlobal::AddPathSeparator(FD_Path.text()) + "より読み込んでも良いですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    const std::string work = DrawingWorkFolder();
    if (ARCHIVE_REST(FD_Path.text(), work) == 0) return;
    const std::string text = Sou_jirei::FindMapBackupFile(work);
    if (text.empty()) {
        forms::MsgBox("ファイルが存在しません！", forms::vbExclamation);
        return;
    }
    core::ClsTextFile in;
    for (;;) {
        if (in.ReadOpenText(text)) break;
        if (!AskRetryDrawingStep(75, in.LastError().empty() ? "ファイルを開けません。" : in.LastError())) return;
    }
    in.FileReadExNonObj(false);
    const long declared = text::wholeNumber<long>(QvGlobal::LeadingNumber(in.COLDATA(2))).value_or(0);
    auto& g = vaSpread1;
    std::vector<MapLine> lines;
    MapLine line;
    while (static_cast<long>(lines.size()) < declared && readLine(in, line)) lines.push_back(line);
    in.CloseText();
    // Rows and lines stay in step: the grid shows what the text holds, not more than it says.
    g.setMaxRows(static_cast<int>(lines.size()));
    for (int r = 1; r <= g.MaxRows(); ++r) {
        const MapLine& l = lines[static_cast<std::size_t>(r - 1)];
        char number[32] = "";
        if (l.number != 0) std::snprintf(number, sizeof number, "%.15g", l.number);
        g.SetText(2, r, l.kind);
        g.SetText(3, r, l.name);
        g.SetText(4, r, number);
        g.SetText(5, r, l.drawings[0]);
        g.SetText(6, r, l.drawings[1]);
    }
    g.setActiveCell(1, 0);
    char count[16] = "";
    if (!lines.empty()) std::snprintf(count, sizeof count, "%zu", lines.size());
    forms::MsgBox(std::string(count) + "件のデータを表示しました！", forms::vbInformation);
}

void KAN_MAP_rest::cnv_main() {
    auto& g = vaSpread1;
    int marked = 0;
    for (int r = 1; r <= g.MaxRows(); ++r)
        if (QvGlobal::LeadingNumber(g.GetText(1, r)) != 0) ++marked;
    if (marked == 0) {
        forms::MsgBox("取り込みたい宅地にチェックして下さい！", forms::vbExclamation);
        return;
    }
    CSMeter1.setRange(0, marked);
    CSMeter1.setValue(0);
    const std::string folder = store::valuationFileFolder();
    const std::string work = QvGlobal::AddPathSeparator(DrawingWorkFolder());
    const std::string text = Sou_jirei::FindMapBackupFile(work);
    if (text.empty()) {
        forms::MsgBox("ファイルが存在しません！", forms::vbExclamation);
        return;
    }
    core::ClsTextFile in;
    if (!in.ReadOpenText(text)) {
        forms::MsgBox("ファイルが存在しません！", forms::vbExclamation);
        return;
    }
    in.FileReadExNonObj(false);
    int refused = 0;
    std::vector<store::RestoredDrawing> restored;
    std::vector<int> rows;
    MapLine line;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (!readLine(in, line)) break;
        if (QvGlobal::LeadingNumber(g.GetText(1, r)) == 0) continue;
        // Names are register names of the valuation folder: one that would leave it is not taken.
        bool outside = false;
        for (const std::string& d : line.drawings)
            if (!d.empty() && !SO_JRI_PRN::DrawingNameInFolder(d)) outside = true;
        if (outside) {
            ++refused;
            continue;
        }
        restored.push_back({line.kind, line.name, line.number, line.number2, {line.drawings[0], line.drawings[1]}});
        rows.push_back(r);
        CSMeter1.setValue(static_cast<double>(rows.size()));
    }
    in.CloseText();
    // The register rows and their drawings go in as one set: a failure leaves both, and the ticks, as they were.
    std::string why;
    if (!store::PlaceRestoredDrawings(folder, work, restored, why)) {
        CSMeter1.setValue(0);
        ImText2[1].setText("");
        forms::MsgBox("図面を読み込めませんでした。図面台帳と図面は元のままです。\r\n" + why, forms::vbExclamation);
        return;
    }
    for (int r : rows) g.SetText(1, r, "0");
    ImText2[1].setText("終了しました。");
    if (refused > 0)
        forms::MsgBox(std::to_string(refused) + "件の図面名がフォルダの外を指しているため、読み込みませんでした。", forms::vbExclamation);
}

}  // namespace maps::ui
