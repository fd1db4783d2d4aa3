// File and folder dialogs with the defaults of mdlFileOperaiotn and QvGlobal, shown through the
// dialog backend of platform/shell. Each returns the empty text when the user cancels.
// owner is the owner window as the forms layer identifies it (may be null).
#pragma once

#include <string>

namespace forms {
class Form;
}

namespace mdlFileOperaiotn {

// filter: description, NUL, pattern, NUL, ... Title "ファイルを開く" when empty; start folder the
// program folder when empty or blank; the file must exist.
std::string ShowOpenDialog(const void* owner, const std::string& filter, const std::string& startFolder,
                           const std::string& title);
// Title "ファイルを保存する" when empty; asks before overwriting; no default extension.
std::string ShowSaveDialog(const void* owner, const std::string& filter, const std::string& startFolder,
                           const std::string& title, const std::string& defaultName);
// The PDF save dialog. It offers the document's name as the file's ("価格一覧表.pdf"; without one
// the print screen's caption, else "新しいﾌｧｲﾙ.pdf"), in the folder the screen's last PDF went to
// (per-user settings, section "PDF保存場所", key the screen's name), else the last PDF's folder of
// any screen (key "PDF保存場所"), else the user's documents folder; it remembers both.
std::string ChoosePdfSavePath(const forms::Form* owner, const std::string& documentName = {});
// The file name the PDF save dialog offers for the document.
std::string PdfDocumentFileName(const forms::Form* owner, const std::string& documentName);

}  // namespace mdlFileOperaiotn

namespace QvGlobal {

std::string BrowseFolder(const void* owner, const std::string& title = {});
std::string BrowseFolderFrom(const void* owner, const std::string& title, const std::string& startFolder,
                             int newStyle);
std::string ChooseFolder(const void* owner);

}  // namespace QvGlobal
