/*
 * Lays out the range and folder panels that the CSV export wizards share, and holds the checks and
 * messages around a run. ImText1 is the state the steps have in common: box 0 carries the row
 * range, box 1 the output folder, and the checks, the folder browser and the load and unload
 * handlers work on those boxes. MayWriteCsv asks before a run writes over a file, and SaveCsv puts
 * the finished text on disk and notes the outcome. Rows set aside by SkipLaterVersionRow gather in
 * a list until TellLaterVersionRows reports and empties it.
 */
#include "exchange/csv_export/export_wizard.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "core/base/context.h"
#include "core/base/dialogs.h"
#include "core/base/file_ops.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "platform/forms/message_box.h"
#include "core/db/later_version.h"

namespace exchange::csv {

CsvExportWizard::CsvExportWizard(const std::string& name, const std::string& title, const std::vector<std::string>& headings)
    : StepWizard(name, title, headings) {
    setBarStart();
    for (std::size_t i = 0; i < headings.size(); ++i) lblStep[static_cast<int>(i)].setCaption(headings[i]);
    ImText1.add(0).setSize(3600, 0);
    ImText1.add(1).setSize(6000, 0);
    cmdFolder.add(0).setCaption("参照");
    lblFolderNote.setCaption("※変更する場合は『参照』で変更してください。");
    lblFolderNote.setForeColor(forms::rgb(0, 0, 255));
}

void CsvExportWizard::finishExportLayout() {
    finishLayout();
    // The folder box starts from the last folder used and is remembered whatever it holds.
    auto load = onLoad;
    // The handler set earlier is captured by value and runs first, so the remembered folder wins
    // over whatever that handler put into the box.
    onLoad = [this, load] {
        if (load) load();
        const std::string last = KELMAR::LoadLastDrive();
        // With nothing remembered the box keeps the text it has.
        if (!last.empty()) ImText1[1].setText(last);
    };
    auto unload = onUnload;
    onUnload = [this, unload] {
        if (unload) unload();
        rememberFolder();
    };
}

void CsvExportWizard::buildRangeStep(int panel) {
    static const char* const texts[] = {"対象ファイル：",
                                        "連続する範囲は　1-100　のように半角ハイフン（－）で範囲指定",
                                        "飛び行の場合は　1,100　のように半角カンマ（，）で区切って指定",
                                        "例）　1行から10行、15、16行、20行から30行を指定する場合",
                                        "指定方法：",
                                        "1-10，15，16，20-30"};
    for (int i = 0; i < 6; ++i) {
        lblRange.add(i).setCaption(texts[i]);
        lblRange[i].setParent(&PanWiz[panel]);
    }
    lblRange[5].setForeColor(forms::rgb(255, 0, 0));
    ImText1[0].setParent(&PanWiz[panel]);
    row({&lblStep[panel]}, &PanWiz[panel]);
    row({&lblRange[0], &ImText1[0], forms::stretch()}, &PanWiz[panel]);
    row({&lblRange[1]}, &PanWiz[panel]);
    row({&lblRange[2]}, &PanWiz[panel]);
    row({&lblRange[3]}, &PanWiz[panel]);
    row({&lblRange[4], &lblRange[5], forms::stretch()}, &PanWiz[panel]);
}

void CsvExportWizard::buildFolderStep(int panel, const std::string& label) {
    lblFolder.setCaption(label);
    for (forms::Control* c : std::initializer_list<forms::Control*>{&lblFolder, &ImText1[1], &cmdFolder[0], &lblFolderNote})
        c->setParent(&PanWiz[panel]);
    row({&lblStep[panel]}, &PanWiz[panel]);
    // An empty label leaves lblFolder out of the row, so the box starts at the left edge; the
    // label still gets the panel as its parent.
    if (label.empty()) row({&ImText1[1], &cmdFolder[0], forms::stretch()}, &PanWiz[panel]);
    else row({&lblFolder, &ImText1[1], &cmdFolder[0], forms::stretch()}, &PanWiz[panel]);
    row({&lblFolderNote}, &PanWiz[panel]);
}

// Runs while the window unloads, so a failed save is dropped here instead of being thrown out of
// the closing window.
void CsvExportWizard::rememberFolder() {
    try {
        KELMAR::SaveLastDrive(ImText1[1].text());
    } catch (const std::exception&) {
    }
}

std::string CsvExportWizard::outputFolder() const { return QvGlobal::AddPathSeparator(ImText1[1].text()); }

bool CsvExportWizard::CheckRowRange() {
    if (ImText1[0].text().empty()) {
        forms::MsgBox("対象のファイル選択が指定されていません。", forms::vbExclamation);
        return false;
    }
    // The normalised text goes back into the box because rowItems() reads the box again later: the
    // run then uses the same text that was checked.
    ImText1[0].setText(NormaliseRowRangeText(ImText1[0].text()));
    if (OutOfRangeBound(ImText1[0].text())) {
        forms::MsgBox("対象のファイル選択が正しくありません。行番号は" + std::to_string(kLastFileRow) + "までです。",
                      forms::vbExclamation);
        return false;
    }
    return true;
}

bool CsvExportWizard::CheckOutputFolder() {
    if (ImText1[1].text().empty()) {
        forms::MsgBox("作成先が指定されていません。", forms::vbExclamation);
        return false;
    }
    if (!QvGlobal::FolderExists(ImText1[1].text())) {
        forms::MsgBox("作成先が存在しないか無効です。", forms::vbExclamation);
        return false;
    }
    return true;
}

void CsvExportWizard::browseOutput(bool plainWhenMissing) {
    // Only this copy is trimmed, to find a start folder; the box keeps its text unless a folder is
    // chosen.
    std::string now = ImText1[1].text();
    while (!now.empty() && now.back() == ' ') now.pop_back();
    while (!now.empty() && now.front() == ' ') now.erase(now.begin());
    std::string chosen;
    if (!now.empty() && QvGlobal::FolderExists(now)) chosen = QvGlobal::BrowseFolderFrom(this, "", now, 0);
    else if (plainWhenMissing) chosen = QvGlobal::ChooseFolder(this);
    else chosen = QvGlobal::BrowseFolderFrom(this, "", "", 0);
    // An empty answer means no folder was chosen and changes nothing.
    if (!chosen.empty()) ImText1[1].setText(chosen);
}

bool CsvExportWizard::SameFolderPath(const std::string& a, const std::string& b) {
    std::error_code ec;
    // When both exist the file system decides, so two spellings of one folder, or a link to it,
    // compare as the same. Otherwise the texts are compared, each with its end separator, so "/a"
    // and "/a/" still match.
    if (std::filesystem::exists(a, ec) && std::filesystem::exists(b, ec)) return std::filesystem::equivalent(a, b, ec);
    return QvGlobal::AddPathSeparator(a) == QvGlobal::AddPathSeparator(b);
}

bool CsvExportWizard::SkipLaterVersionRow(long row, const std::string& folder) {
    if (KELMAR::LaterVersionSection(folder).empty()) return false;
    // A row asked about twice is kept once, so the final message names it once.
    if (std::find(laterVersionRows_.begin(), laterVersionRows_.end(), row) == laterVersionRows_.end()) laterVersionRows_.push_back(row);
    return true;
}

void CsvExportWizard::TellLaterVersionRows() {
    if (laterVersionRows_.empty()) return;
    std::string rows;
    for (long row : laterVersionRows_) rows += (rows.empty() ? "" : "、") + std::to_string(row) + "行目";
    // Emptied before the note is made, so a second run in the same window does not name these rows
    // again.
    laterVersionRows_.clear();
    noteNotWritten("次のファイルは新しいバージョンのプログラムで更新されているため、出力しませんでした。\r\n"
                   "このバージョンでは開けないため、ファイルには手を加えません。\r\n" + rows);
}

bool CsvExportWizard::MayWriteCsv(const std::string& path) {
    if (!mdlFileOperaiotn::IsFile(path)) return true;
    if (forms::MsgBox("CSVファイル[" + path + "]がすでに存在します。上書きしてもよろしいですか？",
                      forms::vbOKCancel | forms::vbQuestion) != forms::vbOK) {
        // A refusal ends the whole run, not just this file, and is noted so that the closing
        // message accounts for it.
        requestStop();
        noteNotWritten("CSVファイル[" + path + "]（上書きしませんでした）");
        return false;
    }
    // The old file stays where it is until the new one replaces it whole (SaveCsv).
    return true;
}

void CsvExportWizard::SaveCsv(CsvFieldWriter& out, const std::string& path, long records, bool stopped) {
    // Taken before the save, since afterwards a file would be there in either case; both the
    // stopped case and the failure text depend on it.
    const bool existed = mdlFileOperaiotn::IsFile(path);
    if (stopped && existed) {
        noteNotWritten("CSVファイル[" + path + "]（中止したため書き込みませんでした。前からあったCSVファイルは元のままです）");
        return;
    }
    std::string why;
    if (out.saveCp932(path, &why))
        noteWritten("CSVファイル[" + path + "]（" + std::to_string(records) + "件" + (stopped ? "、中止するまでの分" : "") + "）");
    else
        noteFailure("CSVファイルを書き込めません。\n" + why +
                    (existed && mdlFileOperaiotn::IsFile(path) ? "\n前からあったCSVファイル[" + path + "]は元のままです。" : std::string()));
}

std::string CsvExportWizard::rowFolder(long row) {
    char num[16];
    // Pads to four digits: row 7 gives "0007", while 12345 keeps its five.
    std::snprintf(num, sizeof num, "%04ld", row);
    return QvGlobal::AddPathSeparator(QvGlobal::AddPathSeparator(core::folders().ValuationRootFolder) + num);
}

}  // namespace exchange::csv
