// The tool-bar commands the print screens handle alike: 用紙設定 shows the printer options and
// 印刷開始 prints, offering the preview and the PDF file when there is no printer. Each screen
// keeps its own preview, PDF and back commands; these two call back into it.
#pragma once

#include <functional>
#include <string>

namespace forms {
class Form;
}

namespace print {

struct PrintToolCommands {
    const forms::Form& screen;                        // names the printer options, captions the choice
    std::function<void(const std::string&)> command;  // the screen's own handler: ID_プレビュー, ID_PDF出力
    std::function<void()> print;                      // the run on the printer
};

// True when `id` was one of the shared commands (and it has been carried out).
bool RunPrintToolCommand(const std::string& id, const PrintToolCommands& commands);

// The PDF output dialog over `screen`; `kind` and `folder` receive what it returned. True when
// the user confirmed a folder.
bool AskPdfFolder(const forms::Form& screen, short& kind, std::string& folder);

}  // namespace print
