// GIF files written with libgif: Qt reads GIF but has no writer for it.
#include "platform/imaging/image.h"

#include <QImage>

#include <gif_lib.h>

#include <string>
#include <vector>

namespace imaging {

namespace {

// Output callback of libgif: UserData is the string given to EGifOpen. The return value is the
// count of bytes taken; a smaller one would count as a write error.
int appendBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::string*>(gif->UserData);
    out->append(reinterpret_cast<const char*>(data), static_cast<std::size_t>(length));
    return length;
}

}  // namespace

// Returns the whole GIF file as bytes, or throws ImageError; a partly written result is never
// returned.
std::string encodeGif(const QImage& source) {
    // At most 256 colours; a picture with more is reduced by Qt's palette conversion.
    QImage img = source.format() == QImage::Format_Indexed8 ? source
                                                            : source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    if (img.isNull()) throw ImageError("GIF 形式に変換できません。");
    QList<QRgb> table = img.colorTable();
    // An empty table still needs an entry to build the map from; black stands in.
    if (table.isEmpty()) table.push_back(qRgb(0, 0, 0));
    // Five colours give a map of 8, 200 give 256; the entries past the table stay black.
    int size = 2;  // a GIF colour map holds a power of two entries
    while (size < table.size()) size *= 2;
    std::vector<GifColorType> colors(static_cast<std::size_t>(size), GifColorType{0, 0, 0});
    for (qsizetype i = 0; i < table.size(); ++i)
        colors[static_cast<std::size_t>(i)] = {static_cast<GifByteType>(qRed(table[i])),
                                               static_cast<GifByteType>(qGreen(table[i])),
                                               static_cast<GifByteType>(qBlue(table[i]))};
    std::string out;
    int err = 0;
    // libgif keeps the address of out, so the string must stay in place until EGifCloseFile.
    GifFileType* gif = EGifOpen(&out, appendBytes, &err);
    if (!gif) throw ImageError("GIF 形式で書き込めません。");
    ColorMapObject* map = GifMakeMapObject(size, colors.data());
    // A failed step skips the rest. The image has no colour map of its own (nullptr) and uses the
    // screen's; it is not interlaced.
    bool ok = map && EGifPutScreenDesc(gif, img.width(), img.height(), 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, img.width(), img.height(), false, nullptr) == GIF_OK;
    // EGifPutLine takes a writable buffer, so each row is copied rather than exposing the
    // picture's shared pixels.
    std::vector<GifPixelType> line(static_cast<std::size_t>(img.width()));
    for (int y = 0; ok && y < img.height(); ++y) {
        const uchar* row = img.constScanLine(y);
        std::copy(row, row + img.width(), line.begin());
        ok = EGifPutLine(gif, line.data(), img.width()) == GIF_OK;
    }
    // libgif made its own copy of the map with the screen description, so this one is freed here
    // on success and failure alike.
    if (map) GifFreeMapObject(map);
    // Must run after a failure too, as it releases gif. It also writes the end of the file, so its
    // result counts.
    if (EGifCloseFile(gif, &err) != GIF_OK) ok = false;
    if (!ok) throw ImageError("GIF 形式で書き込めません。");
    return out;
}

}  // namespace imaging
