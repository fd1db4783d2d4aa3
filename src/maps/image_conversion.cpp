/*
 * Converts picture files in process by loading a whole image and saving it in the format named by
 * a short code. ConvertImage checks that the source exists, then passes LoadBitmap's result
 * straight to SaveBitmap. A failed load travels as a null image, which SaveBitmap refuses, so
 * unreadable sources and failed writes end in the same message box.
 */
#include "maps/image_conversion.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/forms/message_box.h"
#include "platform/imaging/image.h"

namespace MduConvImage {

namespace {

// The code is taken by value, so upper-casing leaves the caller's string alone. "jpg" gives JPEG,
// while an unlisted code such as "JPEG" falls through to BMP.
imaging::Format formatOf(std::string code) {
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (code == "JPG") return imaging::Format::Jpeg;
    if (code == "GIF") return imaging::Format::Gif;
    if (code == "TIF") return imaging::Format::Tiff;
    if (code == "PNG") return imaging::Format::Png;
    return imaging::Format::Bmp;
}

}  // namespace

bool IsExistingFile(const std::string& path) {
    // The error_code overload reports a failed query as false instead of throwing.
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

imaging::Image LoadBitmap(const std::string& path) {
    try {
        return imaging::Image::load(path);
    } catch (const imaging::ImageError&) {
        return {};
    }
}

bool SaveBitmap(const imaging::Image& bitmap, const std::string& path, const std::string& format, long quality) {
    if (bitmap.isNull()) return false;
    const imaging::Format f = formatOf(format);
    // The sign is dropped before the cap: -80 becomes 80 and 250 becomes 100.
    long q = std::labs(quality);
    if (q > 100) q = 100;
    try {
        bitmap.save(path, f, f == imaging::Format::Jpeg ? static_cast<int>(q) : 100);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ConvertImage(const std::string& source, const std::string& destination, const std::string& format, long quality) {
    if (!IsExistingFile(source)) {
        forms::MsgBox("指定された画像ファイルが存在しません。", forms::vbCritical);
        return;
    }
    // The source is read whole first, so the destination may be the source itself.
    if (!SaveBitmap(LoadBitmap(source), destination, format, quality))
        forms::MsgBox("画像の保存に失敗しました。", forms::vbCritical);
}

}  // namespace MduConvImage
