// The tool-bar commands the print screens handle alike: 用紙設定 shows the printer options and
// 印刷開始 prints, offering the preview and the PDF file when there is no printer. Each screen
// keeps its own preview, PDF and back commands; these two call back into it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace forms {
class Form;
class Toolbar;
}

namespace print {

struct PrintToolCommands {
    const forms::Form& screen;                        // names the printer options, captions the choice
    std::function<void(const std::string&)> command;  // the screen's own handler: ID_プレビュー, ID_PDF出力
    std::function<void()> print;                      // the run on the printer
};

// True when `id` was one of the shared commands (and it has been carried out).
bool RunPrintToolCommand(const std::string& id, const PrintToolCommands& commands);

// One column command of a print screen's 個別チェック menu: "ID_" + key + "全てﾁｪｯｸOn" / "Off",
// captioned caption + " 全てﾁｪｯｸOn" / "Off".
struct ColumnTool {
    const char* key;
    const char* caption;
};
// The print screens' tool bar: the band of the screen's tools (id, caption) with a gap between each
// two, and the file menu holding the 個別チェック menu of the column commands.
void AddPrintToolBar(forms::Toolbar& tb, const std::vector<std::pair<const char*, const char*>>& tools,
                     const std::vector<ColumnTool>& columns);

// The PDF output dialog over `screen`; `kind` and `folder` receive what it returned. True when
// the user confirmed a folder.
bool AskPdfFolder(const forms::Form& screen, short& kind, std::string& folder);
// The folder the dialog returned, ready for a file name: "/" added unless it ends in "/" or "\";
// the empty folder stays empty.
std::string FolderWithSlash(const std::string& folder);

}  // namespace print
