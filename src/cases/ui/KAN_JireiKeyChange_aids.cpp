// The number replacement dialog's conversion start, its public-format and renumbering aids, the
// sort, the table print and the edit menu of the change columns.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "cases/ui/KAN_JireiKeyChange.h"
#include "cases/ui/KAN_JireiKeyChange_run.h"
#include "cases/case_kinds.h"
#include "core/base/context.h"
#include "core/base/paths.h"
#include "core/base/dialogs.h"
#include "core/base/general.h"
#include "core/base/settings.h"
#include "core/db/archive_password.h"
#include "core/db/work_files.h"
#include "core/filter/FrmSort.h"
#include "exchange/pubformat/clsPubFmt2025.h"
#include "output/grid_print.h"
#include "output/print_target.h"
#include "platform/archive/archive.h"
#include "platform/forms/backend.h"
#include "platform/forms/message_box.h"
#include "platform/forms/pointer.h"
#include "platform/text/decimal_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kArchivePattern = "*SOUZOKU_ZOKUSEI_2025*.ptf";
constexpr const char* kRecordFile = "PTF.TXT";

std::string plainNumber(double v) {
    return text::FixedDecimals(v, 0);
}

}  // namespace

// --- conversion --------------------------------------------------------------------------------

void KAN_JireiKeyChange::startConversion() {
    if (!anyMarked()) {
        forms::MsgBox("変換可能な番号はありませんでした。", forms::vbExclamation);
        return;
    }
    if (!Check1[3].checked() &&
        forms::MsgBox("■評価書も連動するに、印が付いていません。\r\nこのまま変更をすると、評価書で採用した事例の紐切れが起きます。\r\n"
                      "本当に実行しても良いですか？\r\n",
                      forms::vbYesNo | forms::vbQuestion | forms::vbDefaultButton2) != forms::vbYes)
        return;
    if (forms::MsgBox("印のついている宅地のみ変換しても良いですか？", forms::vbYesNo | forms::vbQuestion) != forms::vbYes) return;
    if (kindRow_ && kindRow_->flat) Henkan_Qv();
    else Henkan();
}

int KAN_JireiKeyChange::Henkan() { return convert(); }

int KAN_JireiKeyChange::Henkan_Qv() { return convert(); }

int KAN_JireiKeyChange::convert() {
    using namespace cases::keychange;
    if (!kindRow_ || !QvGlobal::FileExists(databasePath_)) {
        forms::MsgBox("事例ファイルが存在しません！", forms::vbInformation);
        return 0;
    }
    auto& g = vaSpread1[0];
    std::vector<Row> rows;
    for (int r = 1; r <= g.MaxRows(); ++r) {
        if (g.GetText(kMark, r) != "1") continue;
        Row row;
        row.gridRow = r;
        row.from = {g.GetText(kName, r), QvGlobal::LeadingNumber(g.GetText(kNumber, r))};
        row.to = {g.GetText(kNewName, r), QvGlobal::LeadingNumber(g.GetText(kNewNumber, r))};
        row.caseText = g.GetText(kNewCaseName, r);
        row.caseValue = QvGlobal::LeadingNumber(g.GetText(kNewCaseNumber, r));
        row.newCaseNumber = !row.caseText.empty() || row.caseValue != 0;
        rows.push_back(std::move(row));
    }
    Options o;
    o.folder = Sou_jirei::GetYearDataPath();
    o.pages = Check1[3].checked();
    o.drawingFiles = Check1[2].checked();
    o.largeClass = largeClass_;
    Hooks hooks;
    hooks.refused = [](const Row&, const std::string& message) { forms::MsgBox(message, forms::vbExclamation); };
    Result result;
    {
        forms::BusyPointer busy;
        result = Convert(*kindRow_, rows, o, hooks);
    }
    if (result.failed) {
        // Nothing was changed: the list stays as the user left it.
        forms::MsgBox("番号を変換できませんでした。どのファイルも変更していません。\r\n" + result.failure, forms::vbCritical);
        return 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d", result.converted);
    std::string done = std::string(text) + "件変換しました。";
    if (result.unchanged > 0)
        done += "\r\n（印の付いた行のうち" + std::to_string(result.unchanged) +
                "件は、変更する番号が今の番号と同じか事例がないため、そのままにしました。）";
    if (!result.untrashedFiles.empty()) {
        // The run stands; what it could not put in the trash is said, and where it waits.
        done += "\r\n\r\n次のファイルはごみ箱へ移動できなかったため、同じフォルダに隠しファイルとして残しました。"
                "次回の起動時にもう一度ごみ箱へ移動します（移動できないときは元のフォルダに戻します）。";
        for (const std::string& f : result.untrashedFiles) done += "\r\n" + f;
    }
    forms::MsgBox(done, result.untrashedFiles.empty() ? forms::vbInformation : forms::vbExclamation);
    ImText1[0].setText("");
    Kensaku("", false);
    return result.converted;
}

// --- public-format numbers ---------------------------------------------------------------------

std::string KAN_JireiKeyChange::WorkFolder() { return KELMAR::RunWorkFolder("TMP"); }

std::string KAN_JireiKeyChange::FindExtractedFile(const std::string& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return {};
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::string n = e.path().filename().string(), lower = n;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.size() >= 4 && lower.compare(lower.size() - 4, 4, ".zip") == 0) continue;
        names.insert(n);
    }
    return names.empty() ? std::string() : *names.begin();
}

void KAN_JireiKeyChange::LoadPublicFormatNumbers(const std::string& archivePath) {
    using namespace cases::keychange;
    if (!kindRow_ || !isTransactionKind(*kindRow_)) return;
    std::string path = archivePath;
    if (path.empty()) {
        std::string filter = std::string("ptfﾌｧｲﾙ(") + kArchivePattern + ")";
        filter.push_back('\0');
        filter += kArchivePattern;
        filter.push_back('\0');
        path = mdlFileOperaiotn::ShowOpenDialog(this, filter, "", "読込元ファイルを指定して下さい。");
        if (path.empty()) return;
    }
    const std::string folder = WorkFolder();
    if (!KELMAR::PrepareWorkFolder(folder)) return;  // lets go: the dialog's own work folder
    try {
        // The password goes to the archive reader in the process, never into a command text.
        // lets go: unpacked into the dialog's own work folder, emptied above
        const auto unpacked = archives::extract(path, folder, KELMAR::ArchivePassword());
        if (!unpacked.refused.empty()) {
            forms::MsgBox("書庫に作業フォルダの外を指す項目があるため、読み込みを中止しました。\r\n" + unpacked.refused.front(),
                          forms::vbExclamation);
            return;
        }
    } catch (const std::exception& e) {
        forms::MsgBox(std::string("書庫を展開できませんでした。\r\n書庫が壊れているか、パスワードが違います。\r\n") + forms::errorWords(e),
                      forms::vbExclamation);
        return;
    }
    const std::string name = FindExtractedFile(folder);
    const std::string record = folder + "/" + name;
    if (name.empty() || !QvGlobal::FileExists(record)) {
        forms::MsgBox(std::string("指定したフォルダには") + kRecordFile + "が存在しません。", forms::vbExclamation);
        return;
    }
    auto& g = vaSpread1[0];
    int count = 0;
    {
        exchange::clsPubFmt2025 rec;
        rec.InitClass(0, 3);
        rec.FileReadOpenText(record);
        forms::BusyPointer busy;
        g.setReDraw(false);
        while (!rec.FileEOFText()) {
            const int read = rec.FileReadExJIREI();
            if (read == -2) break;
            if (read != 0) continue;
            const std::string collected = rec.COLDATA("[収集用事例番号][収集用事例番号1]").toText();
            const double collectedNo = QvGlobal::LeadingNumber(rec.COLDATA("[収集用事例番号][収集用事例番号2]").toText());
            const std::string caseText = rec.COLDATA("[取引事例番号][取引事例番号1]").toText();
            const double caseNo = QvGlobal::LeadingNumber(rec.COLDATA("[取引事例番号][取引事例番号2]").toText());
            for (int r = 1; r <= g.MaxRows(); ++r) {
                if (g.GetText(kCaseName, r) != collected || QvGlobal::LeadingNumber(g.GetText(kCaseNumber, r)) != collectedNo)
                    continue;
                if (g.GetText(kName, r) != caseText || QvGlobal::LeadingNumber(g.GetText(kNumber, r)) != caseNo) {
                    g.SetText(kNewName, r, caseText);
                    g.SetText(kNewNumber, r, plainNumber(caseNo));
                    MarkChangedRow(r);
                    ++count;
                }
                break;
            }
        }
        rec.FileCloseText();
        g.setReDraw(true);
    }
    if (count == 0) forms::MsgBox("管理番号が異なるデータはありませんでした。", forms::vbInformation);
    else forms::MsgBox(std::to_string(count) + "件のデータを取得しました。", forms::vbInformation);
}

// --- renumbering -------------------------------------------------------------------------------

void KAN_JireiKeyChange::Renumber() {
    auto& g = vaSpread1[0];
    int c1 = g.ActiveCol(), c2 = c1, r1 = g.ActiveRow(), r2 = r1;
    if (g.hasSelection()) {
        c1 = g.SelBlockCol(), c2 = g.SelBlockCol2(), r1 = g.SelBlockRow(), r2 = g.SelBlockRow2();
        if (r1 == -1 || r2 == -1) r1 = 1, r2 = g.MaxRows();
    }
    if (c1 != c2 || c1 == -1) {
        forms::MsgBox("複数の列を選択できません! 番号の列のみ範囲指定をしてください。", forms::vbInformation);
        return;
    }
    if (r1 > r2) std::swap(r1, r2);
    double value = QvGlobal::LeadingNumber(g.GetText(c1, r1));
    const std::string shown = value == 0 ? std::string() : plainNumber(value);
    if (forms::MsgBox("「" + shown + "」から自動的に番号を振りなおしてもよいですか？", forms::vbOKCancel | forms::vbQuestion) !=
        forms::vbOK)
        return;
    for (int r = r1 + 1; r <= r2; ++r) {
        value += 1;
        if (value <= 999999) g.SetText(c1, r, plainNumber(value));
    }
}

// --- sort and print ----------------------------------------------------------------------------

void KAN_JireiKeyChange::SortGrid() {
    static const std::pair<const char*, int> kItems[] = {{"管理番号", kName},     {"管理番号の番号", kNumber},
                                                         {"事例番号", kCaseName}, {"事例番号の番号", kCaseNumber},
                                                         {"所在及び地番", kPlace}, {"区域区分", kZone},
                                                         {"評価員", kAppraiser}};
    std::vector<std::string> items;
    for (const auto& [item, col] : kItems) items.emplace_back(item);
    const std::string ini = core::folders().ProgramFolder + "/QvSystem.ini";
    std::vector<core::SortKey> keys;
    {
        core::FrmSort dialog;
        dialog.Load();
        if (dialog.Disp(items, core::ReadSortKeys(ini, name())) != 1) {
            dialog.Unload();
            return;
        }
        keys = dialog.SortKeys();
        dialog.Unload();
    }
    core::WriteSortKeys(ini, name(), keys);
    std::vector<int> cols;
    std::vector<bool> descending;
    for (const core::SortKey& k : keys)
        for (const auto& [item, col] : kItems)
            if (k.item == item) {
                cols.push_back(col);
                descending.push_back(!k.ascending);
            }
    auto& g = vaSpread1[0];
    if (!cols.empty() && g.MaxRows() > 0) g.sortRows(1, g.MaxRows(), cols, descending);
}

void KAN_JireiKeyChange::printTable() {
    output::ChooseCheckedPrintTarget("表を印刷しますか？", "スプレッドシート.pdf", [this](int mode) { printTableTo(mode); });
}

void KAN_JireiKeyChange::printTableTo(int mode) {
    output::GridPrintOptions o;
    o.jobName = "スプレッドシート";
    o.header = caption();
    o.border = o.colHeaders = o.rowHeaders = o.gridLines = true;
    // Twips of the sheet's own margins: 500 above and below, none at the sides.
    o.marginTop = o.marginBottom = 500;
    o.marginLeft = o.marginRight = 0;
    output::PrintGridSheet(vaSpread1[0], o, mode);
}

// --- edit menu ---------------------------------------------------------------------------------

namespace {

void blockOf(const forms::Grid& g, int& c1, int& r1, int& c2, int& r2) {
    if (!g.hasSelection()) {
        c1 = c2 = g.ActiveCol();
        r1 = r2 = g.ActiveRow();
        return;
    }
    c1 = g.SelBlockCol() == -1 ? 1 : g.SelBlockCol();
    c2 = g.SelBlockCol2() == -1 ? g.MaxCols() : g.SelBlockCol2();
    r1 = g.SelBlockRow() == -1 ? 1 : g.SelBlockRow();
    r2 = g.SelBlockRow2() == -1 ? g.MaxRows() : g.SelBlockRow2();
    if (c1 > c2) std::swap(c1, c2);
    if (r1 > r2) std::swap(r1, r2);
}

void showMenuError(const std::exception& e) {
    if (forms::toldOtherwise(e)) return;  // a cause the user can put right, said in its words
    forms::MsgBox("エラー番号：" + std::to_string(forms::errorNumber(e)) + " " + forms::errorWords(e), forms::vbCritical);
}

}  // namespace

void KAN_JireiKeyChange::menuCopy() {
    auto& g = vaSpread1[0];
    try {
        if (g.EditMode()) {
            forms::ui().setClipboardText(g.editSelText());
            return;
        }
        int c1, r1, c2, r2;
        blockOf(g, c1, r1, c2, r2);
        forms::ui().setClipboardText(g.blockText(c1, r1, c2, r2));
    } catch (const std::exception& e) {
        showMenuError(e);
    }
}

void KAN_JireiKeyChange::menuClear() {
    auto& g = vaSpread1[0];
    try {
        if (g.EditMode()) {
            g.setEditSelText("");
            return;
        }
        int c1, r1, c2, r2;
        blockOf(g, c1, r1, c2, r2);
        for (int r = r1; r <= r2; ++r) {
            for (int c = c1; c <= c2; ++c)
                if (c >= kNewName && c <= kNewCaseNumber) g.SetText(c, r, "");
            MarkChangedRow(r);
        }
    } catch (const std::exception& e) {
        showMenuError(e);
    }
}

void KAN_JireiKeyChange::menuPaste() {
    auto& g = vaSpread1[0];
    if (!forms::ui().clipboardHasText()) {
        forms::MsgBox("データの型が一致しません！", forms::vbExclamation);
        return;
    }
    try {
        std::string clip = forms::ui().clipboardText();
        g.setReDraw(false);
        if (g.EditMode()) {
            g.setEditSelText(clip);
        } else {
            int c1, r1, c2, r2;
            blockOf(g, c1, r1, c2, r2);
            // Only the change columns take pasted text.
            c1 = std::max(c1, static_cast<int>(kNewName));
            c2 = std::min(c2, static_cast<int>(kNewCaseNumber));
            const bool lines = clip.find_first_of("\r\n") != std::string::npos;
            for (int r = r1; r <= r2; ++r) {
                if (r1 == r2 && !lines) {
                    for (int c = c1; c <= c2; ++c)
                        if (c >= kNewName && c <= kNewCaseNumber) g.SetText(c, r, clip);
                } else {
                    g.pasteText(c1, r, c2, r, clip);
                }
                MarkChangedRow(r);
            }
        }
        g.setReDraw(true);
    } catch (const std::exception& e) {
        g.setReDraw(true);
        showMenuError(e);
    }
}
