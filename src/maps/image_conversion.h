// MduConvImage: rewrites an image file in a chosen format (JPEG with a quality), in process. The
// drawings use it to turn a pasted, cut, captured or imported picture into a JPEG of the quality of
// the scanner settings; source and destination are often the same file. The new file replaces the
// destination only when it is whole, so a failure leaves the only copy as it was.
//
//   MduConvImage::ConvertImage(path, path, "JPG", 80);
#pragma once

#include <string>

#include "platform/imaging/image.h"

namespace MduConvImage {

// Reads the source and writes the destination in the format: "JPG", "GIF", "TIF", "PNG" (any
// letter case), anything else BMP. The quality counts for JPEG only: its absolute value, at most 100.
// Reports its own failures: "指定された画像ファイルが存在しません。", "画像の保存に失敗しました。".
void ConvertImage(const std::string& source, const std::string& destination, const std::string& format, long quality);

// The picture of an image file; a null picture when the file cannot be read as one.
imaging::Image LoadBitmap(const std::string& path);
// Writes the picture in the format (quality for JPEG); false when nothing was written.
bool SaveBitmap(const imaging::Image& bitmap, const std::string& path, const std::string& format, long quality);

// True when the path names an existing file (not a folder).
bool IsExistingFile(const std::string& path);

}  // namespace MduConvImage
