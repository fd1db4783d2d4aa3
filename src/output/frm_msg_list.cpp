#include "output/frm_msg_list.h"

#include <ctime>

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "output/grid_print.h"
#include "output/print_rehearsal.h"
#include "output/print_target.h"
#include "platform/text/cp932.h"

frmMsgList::frmMsgList() : Form("frmMsgList", "印刷チェックメッセージ") {
    // Room for the title and a screenful of messages; the column grows with the longest one.
    // Resizable, but neither minimised nor maximised: it stays a list in front of the print screen.
    setSize(10800, 6000);
    setDialog(true);
    SSErr_Mess.setMaxCols(1);
    SSErr_Mess.setMaxRows(0);
    SSErr_Mess.setColWidth(1, 80);
    // The lines are the check's findings: read and printed as found, never typed over.
    SSErr_Mess.setCellProp(1, -1, forms::CellProp::Lock, 1L);
    // The one column is named, not lettered.
    SSErr_Mess.SetText(1, 0, "メッセージ");
    CSCmdBtn1.add(1).setCaption("印刷");
    cmdGoOn.setCaption("このまま出力(&Y)");
    cmdCancel.setCaption("閉じる(&Q)");
    cmdCancel.setCancel(true);
    lblBeforeOutput.setCaption("印刷チェックで次の項目が見つかりました。このまま出力しますか？");
    lblBeforeOutput.setForeColor(forms::rgb(255, 0, 0));
    row(std::vector<forms::LayoutItem>{{&lblBeforeOutput}});
    row(std::vector<forms::LayoutItem>{{&SSErr_Mess}}, nullptr, true);
    row(std::vector<forms::LayoutItem>{forms::stretch(), {&CSCmdBtn1[1]}, {&cmdGoOn}, {&cmdCancel}});
    askMode(false);
    CSCmdBtn1.onClick([this](int) { printList(); });
    cmdGoOn.onClick = [this] {
        goOn_ = true;
        Hide();
    };
    cmdCancel.onClick = [this] {
        goOn_ = false;
        Unload();
    };
    onQueryUnload = [this](bool&, int mode) {
        if (mode == 0) goOn_ = false;  // the close box stops as 中止 does
    };
}

void frmMsgList::askMode(bool on) {
    lblBeforeOutput.setVisible(on);
    cmdGoOn.setVisible(on);
    cmdGoOn.setDefault(on);
    cmdCancel.setCaption(on ? "中止(&Q)" : "閉じる(&Q)");
}

void frmMsgList::AddMessage(const std::string& key, const std::string& message) {
    std::string line = "[" + key + "] " + message;
    if (SSErr_Mess.MaxRows() != linesOf_) {
        lines_.clear();
        for (int r = 1; r <= SSErr_Mess.MaxRows(); ++r) lines_.insert(SSErr_Mess.GetText(1, r));
    }
    if (!lines_.insert(line).second) return;
    const int row = SSErr_Mess.MaxRows() + 1;
    linesOf_ = row;
    SSErr_Mess.setMaxRows(row);
    SSErr_Mess.SetText(1, row, line);
    // Column widths count half-width characters, as Shift-JIS bytes do. The column grows with the
    // longest line as far as a small screen has room for; a longer line wraps onto further lines of
    // its row rather than run past the window's edge.
    constexpr double kWidest = 110;
    const double bytes = static_cast<double>(text::sjisLength(line)) + 2;
    const double wanted = std::min(kWidest, bytes);
    if (wanted > SSErr_Mess.ColWidth(1)) SSErr_Mess.setColWidth(1, wanted);
    if (bytes > kWidest) {
        SSErr_Mess.setCellProp(1, row, forms::CellProp::TextWordWrap, 1L);
        const double lines = std::ceil(bytes / (kWidest - 6));
        SSErr_Mess.setRowHeight(row, SSErr_Mess.RowHeight(row) * lines);
    }
}

namespace {
std::map<std::string, std::vector<std::string>>& findingsShown() {
    static std::map<std::string, std::vector<std::string>> seen;
    return seen;
}
}  // namespace

void frmMsgList::ForgetFindings(const std::string& screen) { findingsShown().erase(screen); }

bool frmMsgList::ShowFindings(const std::string& screen) {
    auto& seen = findingsShown();
    std::vector<std::string> rows;
    for (int r = 1; r <= SSErr_Mess.MaxRows(); ++r) rows.push_back(SSErr_Mess.GetText(1, r));
    if (rows.empty()) return false;
    auto& last = seen[screen];
    // Findings all of which were put before (the output met again what its check named) are not
    // put again.
    const std::unordered_set<std::string_view> before(last.begin(), last.end());
    if (std::all_of(rows.begin(), rows.end(), [&](const std::string& r) { return before.contains(r); })) return false;
    last = rows;
    Show(true);
    return true;
}

bool frmMsgList::ConfirmBeforeOutput(const std::string& screen, bool* shown) {
    // The output file, where the print's command left its question, is asked only once the check lets
    // the output go on.
    const bool goOn = confirmFindings(screen, shown);
    if (!goOn) MduPrint_V7::DropPendingOutputFile();
    return goOn && MduPrint_V7::AskPendingOutputFile();
}

bool frmMsgList::confirmFindings(const std::string& screen, bool* shown) {
    if (shown) *shown = false;
    // An output that leaves the program (a file, paper, a workbook) is checked every time; a preview
    // again only with findings the user has not gone on with.
    const bool preview = MduPrint_V7::TakeRehearsalForPreview();
    std::vector<std::string> rows;
    for (int r = 1; r <= SSErr_Mess.MaxRows(); ++r) rows.push_back(SSErr_Mess.GetText(1, r));
    if (rows.empty()) return true;
    auto& last = findingsShown()[screen];
    if (preview && rows == last) return true;
    if (shown) *shown = true;
    askMode(true);
    goOn_ = true;
    Show(true);
    const bool goOn = goOn_;
    askMode(false);
    // Answered, the list goes: its rows stay for the run to compare after the output.
    if (isLoaded()) Unload();
    // The findings the user went on with do not come back at the next run; stopped, they do.
    if (goOn) last = rows;
    return goOn;
}

void frmMsgList::printList() {
    const int mode = output::ChoosePrintTarget("表示されている内容を印刷しますか？", "印刷チェックメッセージ.pdf");
    if (mode == output::kNoOutput) return;
    dispatch([this, mode] {
        // The list printed as the other grid prints are: rows on A4, date and time at the top right.
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::strftime(stamp, sizeof stamp, "%Y/%m/%d %H:%M:%S", std::localtime(&now));
        output::GridPrintOptions o;
        o.jobName = caption();
        o.header = caption();
        o.headerRight = stamp;
        o.landscape = false;
        o.rowHeaders = false;
        // The check list's own print has no list but itself to name its findings on.
        o.checkFirst = false;
        MduPrint_V7::QuietCopy asShown;
        output::PrintGridSheet(SSErr_Mess, o, mode);
    });
}
