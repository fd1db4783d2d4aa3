// File and folder dialogs with the defaults of mdlFileOperaiotn and QvGlobal, shown through the
// dialog backend of platform/shell. Each returns the empty text when the user cancels.
// owner is the owner window as the forms layer identifies it (may be null).
#pragma once

#include <string>

namespace mdlFileOperaiotn {

// filter: description, NUL, pattern, NUL, ... Title "ファイルを開く" when empty; start folder the
// program folder when empty or blank; the file must exist.
std::string ShowOpenDialog(const void* owner, const std::string& filter, const std::string& startFolder,
                           const std::string& title);
// Title "ファイルを保存する" when empty; asks before overwriting; no default extension.
std::string ShowSaveDialog(const void* owner, const std::string& filter, const std::string& startFolder,
                           const std::string& title, const std::string& defaultName);
// The PDF save dialog that remembers its folder in the per-user settings ("PDF保存場所"), and
// starts in the user's documents folder before that; the file name offered first is defaultName
// ("新しいﾌｧｲﾙ.pdf" when empty).
std::string ChoosePdfSavePath(const void* owner, const std::string& defaultName = {});

}  // namespace mdlFileOperaiotn

namespace QvGlobal {

std::string BrowseFolder(const void* owner, const std::string& title = {});
std::string BrowseFolderFrom(const void* owner, const std::string& title, const std::string& startFolder,
                             int newStyle);
std::string ChooseFolder(const void* owner);

}  // namespace QvGlobal
