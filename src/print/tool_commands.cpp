/*
 * Carries out the print commands that screens share, builds their tool bar and asks for the PDF
 * folder. A false return from RunPrintToolCommand leaves the id to the caller. Nothing is kept
 * between calls: the two dialogs are locals, loaded, shown and unloaded within one function.
 */
#include "print/tool_commands.h"

#include "output/frm_output_pdf.h"
#include "output/print_target.h"
#include "output/printer_opt.h"
#include "platform/forms/form.h"
#include "platform/forms/toolbar.h"

namespace print {

bool RunPrintToolCommand(const std::string& id, const PrintToolCommands& c) {
    if (id == "ID_用紙設定") {
        PrinterOpt opt;
        opt.Load();
        opt.Disp(c.screen.name());
        if (opt.isLoaded()) opt.Unload();
        return true;
    }
    if (id == "ID_印刷開始") {
        // No printer: the choice of the preview and the PDF file, never a failed run.
        if (output::PrinterOrCommands(c.screen.caption(), [&c] { c.command("ID_プレビュー"); },
                                      [&c] { c.command("ID_PDF出力"); }))
            c.print();
        return true;
    }
    return false;
}

void AddPrintToolBar(forms::Toolbar& tb, const std::vector<std::pair<const char*, const char*>>& tools,
                     const std::vector<ColumnTool>& columns) {
    std::vector<std::string> band;
    for (const auto& [id, caption] : tools) {
        tb.addTool(id, caption);
        band.push_back(id);
        band.push_back("");
    }
    // The loop puts an empty entry after each id, so tools A and B give A, gap, B, gap, and the
    // last gap is dropped here. `tools` must not be empty, since pop_back on an empty vector is
    // undefined.
    band.pop_back();
    std::vector<std::string> columnTools;
    for (const auto& c : columns)
        for (const char* state : {"On", "Off"}) {
            const std::string id = std::string("ID_") + c.key + "全てﾁｪｯｸ" + state;
            tb.addTool(id, std::string(c.caption) + " 全てﾁｪｯｸ" + state);
            columnTools.push_back(id);
        }
    tb.addMenu("ID_個別チェック", "個別チェック", columnTools);
    tb.addMenu("ID_ﾌｧｲﾙ", "ﾌｧｲﾙ(&F)", {"ID_個別チェック"});
    tb.addBand("ﾒﾆｭｰﾊﾞｰ", {"ID_ﾌｧｲﾙ"}, true);
    tb.addBand("ToolBar1", band);
}

bool AskPdfFolder(const forms::Form& screen, short& kind, std::string& folder) {
    FrmOutputPdf dialog;
    dialog.Load();
    const int answer = dialog.Disp(&screen, 0);
    // Both outputs are overwritten even when the user cancels or leaves the folder empty, so the
    // caller must go by the return value.
    kind = dialog.pu_iPdfKbn;
    folder = dialog.pu_sPdfFolderPath;
    if (dialog.isLoaded()) dialog.Unload();
    return answer == 1 && !folder.empty();
}

std::string FolderWithSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder;
    return folder + "/";
}

}  // namespace print
