/*
 * Reads, converts and writes pictures through Qt, with GIF output handed to encodeGif(). An Image
 * points to a State around a QImage; copies share it, so a change builds a new State or, through
 * wrap(), a new Image. Files are classed by their first bytes or, separately, by their extension.
 * Loading, converting and saving report failure as ImageError, while infoOf() and clipboardImage()
 * turn a failed decoding into an empty result.
 */
#include "platform/imaging/image.h"

#include "platform/forms/backend.h"
#include "platform/shell/safe_file.h"
#include "platform/shell/read_file.h"
#include "platform/shell/replacement.h"

#include <QBuffer>
#include <QFile>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace imaging {

// GIF writing lives in gif_writer.cpp (libgif).
std::string encodeGif(const QImage& image);

// Shared between copies of an Image, so it must not be changed once a second Image may hold it.
struct Image::State {
    QImage img;
};

namespace {

constexpr double kInchPerMeter = 0.0254;

// Qt keeps the resolution in whole dots per metre: 300 dpi is 11811.02, stored as 11811.
int dotsPerMeter(double dpi) { return static_cast<int>(std::lround(dpi / kInchPerMeter)); }

// GIF has no name here and gives nullptr; encode() must branch off to encodeGif() before asking.
const char* qtFormat(Format f) {
    switch (f) {
    case Format::Bmp: return "BMP";
    case Format::Jpeg: return "JPEG";
    case Format::Png: return "PNG";
    case Format::Tiff: return "TIFF";
    default: return nullptr;
    }
}

// Changes ASCII letters only, whatever the locale, so the bytes of a UTF-8 name stay intact.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return s;
}

std::string readHead(const std::string& path, std::size_t n) { return shell::readFileHead(path, n); }

}  // namespace

Format formatOfBytes(const std::string& b) {
    // Compares as unsigned: a plain char may be signed, and 0xFF would then never match.
    auto at = [&](std::size_t i) { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u; };
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return Format::Bmp;
    if (b.size() >= 3 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return Format::Jpeg;
    if (b.size() >= 4 && at(0) == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G') return Format::Png;
    // TIFF comes in two byte orders: "II" stores the number 42 low byte first, "MM" high byte
    // first.
    if (b.size() >= 4 && ((b[0] == 'I' && b[1] == 'I' && at(2) == 42 && at(3) == 0) ||
                          (b[0] == 'M' && b[1] == 'M' && at(2) == 0 && at(3) == 42)))
        return Format::Tiff;
    if (b.size() >= 6 && b.compare(0, 3, "GIF") == 0) return Format::Gif;
    return Format::Unknown;
}

// Eight bytes are enough: the longest check above, for GIF, asks for six.
Format formatOf(const std::string& path) { return formatOfBytes(readHead(path, 8)); }

Format formatOfExtension(const std::string& path) {
    const auto dot = path.rfind('.');
    const auto slash = path.find_last_of("/\\");
    // A dot before the last slash belongs to a folder: "a.b/scan" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return Format::Unknown;
    const std::string e = lower(path.substr(dot + 1));
    if (e == "bmp") return Format::Bmp;
    if (e == "jpg" || e == "jpeg" || e == "jpe") return Format::Jpeg;
    if (e == "png") return Format::Png;
    if (e == "tif" || e == "tiff") return Format::Tiff;
    if (e == "gif") return Format::Gif;
    return Format::Unknown;
}

std::string extensionOf(Format f) {
    switch (f) {
    case Format::Bmp: return "bmp";
    case Format::Jpeg: return "jpg";
    case Format::Png: return "png";
    case Format::Tiff: return "tif";
    case Format::Gif: return "gif";
    default: return {};
    }
}

// Even an empty Image owns a State, so the methods can read s_ without a check.
Image::Image() : s_(std::make_shared<State>()) {}
Image::~Image() = default;
Image::Image(const Image&) = default;
Image& Image::operator=(const Image&) = default;
// Moving leaves the source without a State; after that it may only be assigned to or destroyed.
Image::Image(Image&&) noexcept = default;
Image& Image::operator=(Image&&) noexcept = default;

// Puts a QImage into a new Image by writing through the const pointer. This is sound only because
// out was just made and shares its State with no other Image.
static Image wrap(QImage q) {
    Image out;
    *static_cast<QImage*>(const_cast<void*>(out.qimage())) = std::move(q);
    return out;
}

Image Image::blank(int width, int height, ColorKind kind, double dpi) {
    if (width <= 0 || height <= 0) throw ImageError("画像の大きさが正しくありません。");
    QImage q(width, height, QImage::Format_RGB32);
    if (q.isNull()) throw ImageError("画像を作成するためのメモリが足りません。");
    q.fill(Qt::white);
    // Set before the conversions below, which carry the resolution over to their result.
    q.setDotsPerMeterX(dotsPerMeter(dpi));
    q.setDotsPerMeterY(dotsPerMeter(dpi));
    Image out = wrap(std::move(q));
    switch (kind) {
    case ColorKind::BlackWhite: return out.toBlackWhite();
    case ColorKind::Gray: return out.toGray();
    case ColorKind::Palette: return out.toPalette();
    case ColorKind::Color: return out;
    }
    return out;
}

Image Image::fromBytes(const std::string& bytes) {
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf);
    // An orientation stored in the file is not applied: width and height are those of the stored
    // pixels. The other readers here do the same, so that sizes agree.
    reader.setAutoTransform(false);
    QImage q = reader.read();
    if (q.isNull()) throw ImageError("画像として読み込めません: " + reader.errorString().toStdString());
    return wrap(std::move(q));
}

Image Image::load(const std::string& path) {
    // Read straight from the file: drawings run to tens of megabytes, and a copy in memory first
    // costs more than the decoding.
    std::string why;
    const int fd = shell::openToRead(path, &why);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        // open() did not take over the descriptor, so it is still ours to close.
        if (fd >= 0) shell::closeReadFile(fd);
        throw ImageError("画像ファイルを開けません: " + (why.empty() ? path : why));
    }
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    QImage q = reader.read();
    if (q.isNull()) {
        // Tells a failing read of the file from contents that cannot be decoded.
        if (file.error() != QFileDevice::NoError) throw ImageError("画像ファイルを読めません: " + path);
        throw ImageError("画像ファイルとして読み込めません: " + path);
    }
    return wrap(std::move(q));
}

// Copies raw rows into a new picture, so data may be freed afterwards. It must hold height rows of
// bytesPerLine bytes. One bit per pixel wins over color; otherwise a pixel is one grey byte, or
// three bytes in the order red, green, blue. A dpi of 0 or less leaves Qt's default resolution.
Image Image::fromRows(const unsigned char* data, int width, int height, int bitsPerPixel, int bytesPerLine,
                      bool color, double dpi) {
    if (width <= 0 || height <= 0) throw ImageError("画像の大きさが正しくありません。");
    QImage q;
    if (bitsPerPixel == 1) {
        q = QImage(width, height, QImage::Format_Mono);
        if (q.isNull()) throw ImageError("画像を作成するためのメモリが足りません。");
        // Scanner line art marks black with a set bit; the picture's index 0 is white.
        q.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
        // Ten pixels take two bytes. Rows are copied one at a time because QImage pads its lines
        // to four bytes, which need not match bytesPerLine.
        const int n = (width + 7) / 8;
        for (int y = 0; y < height; ++y) std::copy(data + y * bytesPerLine, data + y * bytesPerLine + n, q.scanLine(y));
    } else if (!color) {
        q = QImage(width, height, QImage::Format_Grayscale8);
        if (q.isNull()) throw ImageError("画像を作成するためのメモリが足りません。");
        for (int y = 0; y < height; ++y)
            std::copy(data + y * bytesPerLine, data + y * bytesPerLine + width, q.scanLine(y));
    } else {
        q = QImage(width, height, QImage::Format_RGB888);
        if (q.isNull()) throw ImageError("画像を作成するためのメモリが足りません。");
        for (int y = 0; y < height; ++y)
            std::copy(data + y * bytesPerLine, data + y * bytesPerLine + width * 3, q.scanLine(y));
    }
    if (dpi > 0) {
        q.setDotsPerMeterX(dotsPerMeter(dpi));
        q.setDotsPerMeterY(dotsPerMeter(dpi));
    }
    return wrap(std::move(q));
}

bool Image::isNull() const { return s_->img.isNull(); }
int Image::width() const { return s_->img.width(); }
int Image::height() const { return s_->img.height(); }

ColorKind Image::colorKind() const {
    const QImage& q = s_->img;
    switch (q.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return ColorKind::BlackWhite;
    case QImage::Format_Grayscale8:
    case QImage::Format_Grayscale16: return ColorKind::Gray;
    // An indexed picture counts as gray when Qt finds its palette to be a grey one.
    case QImage::Format_Indexed8: return q.isGrayscale() ? ColorKind::Gray : ColorKind::Palette;
    default: return ColorKind::Color;
    }
}

// Follows from the colour kind, not from Qt's storage: a picture kept in 32 bits reports 24.
int Image::bitsPerPixel() const {
    switch (colorKind()) {
    case ColorKind::BlackWhite: return 1;
    case ColorKind::Gray:
    case ColorKind::Palette: return 8;
    case ColorKind::Color: return 24;
    }
    return 24;
}

// Rounding to two decimals undoes the loss in dotsPerMeter(): 11811 * 0.0254 = 299.9994 reads as
// 300.
double Image::dpiX() const { return std::round(s_->img.dotsPerMeterX() * kInchPerMeter * 100) / 100; }
double Image::dpiY() const { return std::round(s_->img.dotsPerMeterY() * kInchPerMeter * 100) / 100; }

void Image::setDpi(double x, double y) {
    // Works on a copy of the State, so other Images that shared it keep their resolution.
    auto s = std::make_shared<State>(*s_);
    s->img.setDotsPerMeterX(dotsPerMeter(x));
    s->img.setDotsPerMeterY(dotsPerMeter(y));
    s_ = std::move(s);
}

std::uint32_t Image::pixel(int x, int y) const {
    // Outside the picture, and for a null picture everywhere, the answer is white rather than an
    // error.
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0xFFFFFF;
    // Drops the alpha byte and leaves 0xRRGGBB.
    return s_->img.pixel(x, y) & 0xFFFFFFu;
}

// Returns the finished file as bytes; quality matters for JPEG only.
std::string Image::encode(Format format, int quality) const {
    if (isNull()) throw ImageError("書き込む画像がありません。");
    if (format == Format::Gif) return encodeGif(s_->img);
    const char* fmt = qtFormat(format);
    if (!fmt) throw ImageError("この形式では保存できません。");
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, fmt);
    if (format == Format::Jpeg) {
        // Standard Huffman tables: optimised ones save a few percent of the file at several times
        // the work at high qualities, and batch tools convert hundreds of drawings.
        writer.setQuality(std::clamp(quality, 1, 100));
    }
    QImage out = s_->img;
    // BMP and JPEG keep no alpha; flatten onto white as a paint program would.
    if (out.hasAlphaChannel() && format != Format::Png && format != Format::Tiff) {
        QImage flat(out.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        // A new QImage starts with Qt's default resolution, so the picture's own is carried over.
        flat.setDotsPerMeterX(out.dotsPerMeterX());
        flat.setDotsPerMeterY(out.dotsPerMeterY());
        QPainter p(&flat);
        p.drawImage(0, 0, out);
        // The painter must let go of flat before it is handed on as the result.
        p.end();
        out = flat;
    }
    // JPEG has no one-bit form; eight-bit grey keeps a line drawing from being written as colour.
    if (format == Format::Jpeg && out.format() == QImage::Format_Mono) out = out.convertToFormat(QImage::Format_Grayscale8);
    if (!writer.write(out)) {
        // A missing TIFF plugin gets its own message, since the picture is not the cause.
        if (format == Format::Tiff && !QImageWriter::supportedImageFormats().contains("tiff"))
            throw ImageError("TIFF 形式を書き込めません（画像形式プラグインがありません）。");
        throw ImageError("画像を書き込めません: " + writer.errorString().toStdString());
    }
    return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

void Image::save(const std::string& path, Format format, int quality) const {
    // Encoded in full before the target is touched, so a failure here leaves an existing file as
    // it was.
    const std::string bytes = encode(format, quality);
    std::string why;
    if (shell::replaceFile(path, bytes, &why) != 0) throw ImageError(why.empty() ? "画像ファイルを書き込めません: " + path : why);
}

// The result always has the size asked for; parts of the rectangle outside the picture stay white.
// Resolution is kept.
Image Image::crop(const Rect& r) const {
    if (r.width <= 0 || r.height <= 0) throw ImageError("切り取る範囲がありません。");
    QImage out(r.width, r.height, QImage::Format_RGB32);
    if (out.isNull()) throw ImageError("画像を作成するためのメモリが足りません。");
    out.fill(Qt::white);
    out.setDotsPerMeterX(s_->img.dotsPerMeterX());
    out.setDotsPerMeterY(s_->img.dotsPerMeterY());
    // Only the part that lies inside the picture is read.
    const QRect inside = QRect(r.x, r.y, r.width, r.height).intersected(s_->img.rect());
    if (!inside.isEmpty()) {
        QPainter p(&out);
        // With r.x = -10 the part inside starts at 0 and is drawn at 0 - (-10) = 10, leaving ten
        // white columns on the left.
        p.drawImage(inside.topLeft() - QPoint(r.x, r.y), s_->img, inside);
    }
    Image img = wrap(std::move(out));
    // Drawing was done in 32 bits, so black-and-white and gray sources are converted back. A
    // palette picture comes out in full colour.
    switch (colorKind()) {
    case ColorKind::BlackWhite: return img.toBlackWhite();
    case ColorKind::Gray: return img.toGray();
    default: return img;
    }
}

Image Image::toGray() const {
    QImage q = s_->img.convertToFormat(QImage::Format_Grayscale8);
    q.setDotsPerMeterX(s_->img.dotsPerMeterX());
    q.setDotsPerMeterY(s_->img.dotsPerMeterY());
    return wrap(std::move(q));
}

// Pixels at or above the threshold turn white. The value is held to 0..255: 0 makes everything
// white, and 300 acts as 255, where only pure white stays white.
Image Image::toBlackWhite(int threshold) const {
    const QImage grey = s_->img.convertToFormat(QImage::Format_Grayscale8);
    QImage q(grey.size(), QImage::Format_Mono);
    if (q.isNull()) throw ImageError("画像を作成するためのメモリが足りません。");
    // Index 0 is black here but white in fromRows(). Code that reads the bits directly must look
    // at the colour table.
    q.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    const int t = std::clamp(threshold, 0, 255);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = q.scanLine(y);
        // QImage does not clear new memory and the loop only sets bits, so the line has to start
        // at zero. Pixel 10 sets bit 0x80 >> 2 = 0x20 of byte 1.
        std::fill(out, out + q.bytesPerLine(), 0);
        for (int x = 0; x < grey.width(); ++x)
            if (in[x] >= t) out[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7));
    }
    q.setDotsPerMeterX(s_->img.dotsPerMeterX());
    q.setDotsPerMeterY(s_->img.dotsPerMeterY());
    return wrap(std::move(q));
}

Image Image::toPalette() const {
    // ThresholdDither maps to near colours without scattering dots, which keeps flat areas flat.
    QImage q = s_->img.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    q.setDotsPerMeterX(s_->img.dotsPerMeterX());
    q.setDotsPerMeterY(s_->img.dotsPerMeterY());
    return wrap(std::move(q));
}

Image Image::toColor() const {
    QImage q = s_->img.convertToFormat(QImage::Format_RGB888);
    q.setDotsPerMeterX(s_->img.dotsPerMeterX());
    q.setDotsPerMeterY(s_->img.dotsPerMeterY());
    return wrap(std::move(q));
}

// Fits the picture into the box at its own proportions, enlarging small ones too: 100 by 50 in 400
// by 400 becomes 400 by 200. A null picture or an empty box returns the picture unchanged.
Image Image::scaledToFit(int maxWidth, int maxHeight) const {
    if (isNull() || maxWidth <= 0 || maxHeight <= 0) return *this;
    QImage q = s_->img.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return wrap(std::move(q));
}

// The pointer stays valid only while an Image holds this State; setDpi() or an assignment may end
// that.
const void* Image::qimage() const {
    // Copy-on-write: a caller that writes through this pointer (wrap) owns the only state.
    return &s_->img;
}

// Gives nothing for a file whose first bytes match no known format or that cannot be decoded.
std::optional<ImageInfo> infoOf(const std::string& path) {
    const Format f = formatOf(path);
    if (f == Format::Unknown) return std::nullopt;
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid()) {
        // A reader that cannot tell the size from the header: decode once.
        try {
            Image img = Image::load(path);
            return ImageInfo{f, img.width(), img.height(), img.dpiX(), img.dpiY()};
        } catch (const ImageError&) {
            return std::nullopt;
        }
    }
    ImageInfo info{f, size.width(), size.height(), 0, 0};
    // The resolution lives in the header too, but Qt hands it out with the image only: read a
    // one-pixel-high strip for it where the format allows, else the whole picture.
    reader.setClipRect(QRect(0, 0, 1, 1));
    // Only the strip's resolution is used; the size in info stays the one from the header.
    QImage strip = reader.read();
    if (strip.isNull()) {
        // A reader that fails on the clipped read gets a second try with the whole picture.
        try {
            Image img = Image::load(path);
            info.dpiX = img.dpiX();
            info.dpiY = img.dpiY();
        } catch (const ImageError&) {
            return std::nullopt;
        }
    } else {
        info.dpiX = std::round(strip.dotsPerMeterX() * kInchPerMeter * 100) / 100;
        info.dpiY = std::round(strip.dotsPerMeterY() * kInchPerMeter * 100) / 100;
    }
    return info;
}

// Reads a picture at no more than the given size and never enlarges it, unlike scaledToFit().
Image loadForView(const std::string& path, int maxWidth, int maxHeight) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(false);
    // Asked before decoding, so that a large picture can be reduced while it is read: 8000 by 4000
    // for a box of 1000 by 1000 is read as 1000 by 500.
    const QSize full = reader.size();
    if (full.isValid() && maxWidth > 0 && maxHeight > 0 && (full.width() > maxWidth || full.height() > maxHeight))
        reader.setScaledSize(full.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio));
    QImage q = reader.read();
    if (q.isNull()) throw ImageError("画像ファイルとして読み込めません: " + path);
    // Catches pictures whose reader could not tell the size beforehand and so came in unreduced.
    if (q.width() > maxWidth || q.height() > maxHeight) q = q.scaled(maxWidth, maxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return wrap(std::move(q));
}

void convertFile(const std::string& source, const std::string& target, Format format, int quality) {
    // The source is decoded in full before the target is written; one that cannot be read leaves
    // the target alone.
    Image img = Image::load(source);
    img.save(target, format, quality);
}

void makeFileGray(const std::string& path, int quality) {
    // The format comes from the contents, not the name: a PNG called "a.jpg" is written back as
    // PNG.
    Format f = formatOf(path);
    if (f == Format::Unknown) throw ImageError("画像ファイルではありません: " + path);
    Image::load(path).toGray().save(path, f, quality);
}

bool clipboardHasImage() { return forms::ui().clipboardHasImage(); }

Image clipboardImage() {
    // No picture and one that cannot be decoded both give a null Image, so callers test isNull()
    // instead of catching ImageError.
    if (!forms::ui().clipboardHasImage()) return Image();
    const std::string png = forms::ui().clipboardImage();
    try {
        return Image::fromBytes(png);
    } catch (const ImageError&) {
        return Image();
    }
}

// PNG loses no pixels and keeps transparency. A null image throws ImageError in encode(), before
// the clipboard is changed.
void setClipboardImage(const Image& image) { forms::ui().setClipboardImage(image.encode(Format::Png)); }

}  // namespace imaging
